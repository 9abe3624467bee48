# Wi-Fi screens and the phone information window.
target_sources(deskscreens PRIVATE
  ManuallyAddNw.cpp
  NwParameters.cpp
  PhoneStatus.cpp
  ScanNw.cpp
  ScanNwDelegate.cpp
  WiFiSetting.cpp
  WifiKit.cpp
)

phone_add_test(NAME deskscreens_wifi_tests
  SOURCES tests/PhoneStatusTest.cpp tests/FeatureWindowFixture.cpp tests/WiFiSettingTest.cpp tests/NwParametersTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit Qt6::Test
  LABELS gui integration
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskscreens_wifi_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskscreens_wifi_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py"
  DAEMON_PEER="$<TARGET_FILE:deskcall_daemon_peer>")
add_dependencies(deskscreens_wifi_tests deskcall_daemon_peer)

# Network settings (menu feature 195): the list window with the product
# MAC and the connection type, and its sub-windows; the static IP, DNS and
# server panels also serve the Wi-Fi network parameters.
target_sources(deskscreens PRIVATE
  network/NetworkKit.cpp
  network/StaticIP.cpp
  network/ServerSetting.cpp
  network/DNSSetting.cpp
  network/PPPoe.cpp
  network/VLANSetting.cpp
  network/MACCloning.cpp
  network/SpeedAndDuplexSettings.cpp
  network/NetworkSetting.cpp)
target_include_directories(deskscreens PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/network)

phone_add_test(NAME deskscreens_network_tests
  SOURCES tests/MainWindowFixture.cpp tests/PhoneSettingFixture.cpp network/tests/NetworkFixture.cpp
    network/tests/AddressPanelsTest.cpp network/tests/NetworkWindowTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit cfgstore Qt6::Test
  LABELS gui)
target_include_directories(deskscreens_network_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests
  ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_compile_definitions(deskscreens_network_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py"
  NWCNFG_READER="${CMAKE_CURRENT_SOURCE_DIR}/network/tests/nwcnfg_record.py")

# Call feature windows: one-number features and paging zones, account
# code, PIN dialling, selective port access; the kit the feature windows
# share.
target_sources(deskscreens PRIVATE
  FeatureWindowKit.cpp
  CallFeature.cpp
  AccountCodeScreen.cpp
  PinDialing.cpp
  SelectivePortAccess.cpp
)

phone_add_test(NAME deskscreens_callfeatures_tests
  SOURCES tests/FeatureWindowFixture.cpp tests/CallFeaturesTest.cpp ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui)
target_compile_definitions(deskscreens_callfeatures_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py"
  DAEMON_PEER="$<TARGET_FILE:deskcall_daemon_peer>")
add_dependencies(deskscreens_callfeatures_tests deskcall_daemon_peer)

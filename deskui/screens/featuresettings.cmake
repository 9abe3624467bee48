# Feature settings windows: call forwarding, department group call
# forward, do-not-disturb and SA mode with its day/night chooser.
target_sources(deskscreens PRIVATE CallForward.cpp CallForwardRequests.cpp CallForwardDetail.cpp DepGrpCallFwdScreen.cpp
  DoNotDisturbScreen.cpp SAModeScreen.cpp)

phone_add_test(NAME deskscreens_featuresettings_tests
  SOURCES tests/PersonalFeatureFixture.cpp tests/FeatureSettingsTest.cpp tests/CallForwardTest.cpp tests/DepGrpCallFwdTest.cpp ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui)
target_compile_definitions(deskscreens_featuresettings_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

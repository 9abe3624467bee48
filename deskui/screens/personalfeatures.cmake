# Personal feature windows: call pick-up and message wait, alarms and
# reminders, dynamic lock, dial-in conference, call park and retrieve.
target_sources(deskscreens PRIVATE
  FeatureWindowKit.cpp
  CallPickUpScreen.cpp
  AlarmAndReminder.cpp
  DynamicLockScreen.cpp
  DialInConference.cpp
  CallFeatureOptions.cpp
)

phone_add_test(NAME deskscreens_personalfeatures_tests
  SOURCES tests/PersonalFeatureFixture.cpp tests/PersonalFeaturesTest.cpp ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui)
target_compile_definitions(deskscreens_personalfeatures_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

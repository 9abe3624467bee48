# Phone settings' "Ringtones and Alerts" child with its ring tunes and
# notification tones windows.
target_sources(deskscreens PRIVATE
  phonesettings/Ringer.cpp
  phonesettings/RingerTune.cpp
  phonesettings/Notifications.cpp)

phone_add_test(NAME deskscreens_ringer_tests
  SOURCES tests/MainWindowFixture.cpp tests/PhoneSettingFixture.cpp tests/RingerTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit cfgstore Qt6::Test
  LABELS gui)
target_include_directories(deskscreens_ringer_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskscreens_ringer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py"
  RINGER_RECORD_READER="${CMAKE_CURRENT_SOURCE_DIR}/tests/ringer_record.py")

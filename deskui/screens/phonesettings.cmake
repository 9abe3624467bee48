# Phone settings (menu feature 194): the list with its language choice and
# the display, call answer, time format and headset, advanced audio and
# fixed transfer number children.
target_sources(deskscreens PRIVATE
  phonesettings/SettingsKit.cpp
  phonesettings/PhoneSetting.cpp
  phonesettings/DisplaySetting.cpp
  phonesettings/CallAnswerView.cpp
  phonesettings/AccessoriesView.cpp
  phonesettings/Advance.cpp
  phonesettings/OneTouchXfer.cpp)
target_include_directories(deskscreens PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/phonesettings)

phone_add_test(NAME deskscreens_phonesettings_tests
  SOURCES tests/MainWindowFixture.cpp tests/PhoneSettingFixture.cpp tests/PhoneSettingTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit cfgstore Qt6::Test
  LABELS gui)
target_include_directories(deskscreens_phonesettings_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskscreens_phonesettings_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

# Phone-wide and status models: phone settings with the language and the
# string table, status bar, system information.

target_sources(deskmodels PRIVATE
  Phone.cpp
  LanguageString.cpp
  StatusBar.cpp
  SystemInfo.cpp
)

phone_add_test(NAME deskmodels_phone_tests
  SOURCES
    tests/KitTest.cpp
    tests/PhoneTest.cpp
    tests/StatusTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_phone_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)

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

# Translation catalogues, compiled into the program's resources under
# :/Languages_TK430/.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
set(PHONE_CATALOGUES)
foreach(lang en fr gr sp pr it)
  list(APPEND PHONE_CATALOGUES ${CMAKE_CURRENT_SOURCE_DIR}/translations/Lang_${lang}.ts)
endforeach()
# The update target (update_translations) reads every text marked in deskui's
# code, not only the models', so an update keeps the screens' messages.
file(GLOB_RECURSE PHONE_MARKED_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/deskui/*.cpp ${CMAKE_SOURCE_DIR}/deskui/*.h)
list(FILTER PHONE_MARKED_SOURCES EXCLUDE REGEX "/(tests|testkit|fuzz|bench|tools)/")
qt_add_translations(deskmodels TS_FILES ${PHONE_CATALOGUES} RESOURCE_PREFIX /Languages_TK430
  SOURCES ${PHONE_MARKED_SOURCES}
  LUPDATE_OPTIONS -no-obsolete -locations none)

phone_add_script_test(NAME phone_catalogues_finished
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/catalogues_finished.sh ${CMAKE_CURRENT_SOURCE_DIR}/translations
  LABELS unit)

phone_add_test(NAME deskmodels_phone_peer_tests
  SOURCES
    tests/PhonePeerTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS integration)
target_include_directories(deskmodels_phone_peer_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskmodels_phone_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

phone_add_test(NAME deskmodels_glue_tests
  SOURCES
    tests/GlueTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels deskapp
  LABELS unit)
target_include_directories(deskmodels_glue_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)

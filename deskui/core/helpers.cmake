# GUI helpers: text lookups, input validators, multi-tap entry, date and
# time texts, the clock with its zones and daylight-saving rules.

add_library(deskhelpers STATIC
  TextLookup.cpp
  InputValidators.cpp
  MultiTap.cpp
  DateTimeFormat.cpp
  Clock.cpp
  DstRules.cpp
)
target_include_directories(deskhelpers PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(deskhelpers PUBLIC deskbase phonecommon Qt6::Core)

phone_add_test(NAME deskhelpers_tests
  SOURCES
    tests/HelperApp.cpp
    tests/ClockFixture.cpp
    tests/TextLookupTest.cpp
    tests/InputValidatorsTest.cpp
    tests/MultiTapTest.cpp
    tests/DateTimeFormatTest.cpp
    tests/ClockTest.cpp
    tests/DstRulesTest.cpp
  LIBS deskhelpers Qt6::Widgets
  LABELS unit)
target_compile_definitions(deskhelpers_tests PRIVATE
  TZ_ORACLE_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/tests/tz_oracle.py")

# List-based feature models: alarms and reminders (slot tables with their
# list models), the charges of the last calls, account codes, trunk
# reservations and auto-redial entries with the call-back and sync list.

target_sources(deskmodels PRIVATE
  Alarm.cpp
  Reminder.cpp
  CallCost.cpp
  AccountCode.cpp
  TrunkRes.cpp
  AutoRedial.cpp
)

phone_add_test(NAME deskmodels_lists_tests
  SOURCES
    tests/ListsTest.cpp
    tests/CallbackListsTest.cpp
    tests/DirectoryStandIn.h
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_lists_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/deskui/core/tests ${CMAKE_SOURCE_DIR}/common/tests/fixtures)
target_compile_definitions(deskmodels_lists_tests PRIVATE
  FEATURE_REQUESTS="${CMAKE_SOURCE_DIR}/common/tests/fixtures/feature_requests.txt")

phone_add_test(NAME deskmodels_lists_peer_tests
  SOURCES
    tests/ListsPeerTest.cpp
    tests/CallbackListsPeerTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS integration)
target_include_directories(deskmodels_lists_peer_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskmodels_lists_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

# Call logs, the directory model with its contact list, and the loading of
# the station and global directory files.

target_sources(deskmodels PRIVATE
  CallLogs.cpp
  ContactList.cpp
  Contact.cpp
)

phone_add_test(NAME deskmodels_contacts_tests
  SOURCES
    tests/CallLogsTest.cpp
    tests/ContactLoadTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_contacts_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/deskui/core/tests ${CMAKE_SOURCE_DIR}/common/tests/fixtures)

phone_add_test(NAME deskmodels_contacts_peer_tests
  SOURCES
    tests/ContactPeerTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS integration
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_contacts_peer_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskmodels_contacts_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

phone_add_fuzzer(NAME deskmodels_contacts_fuzz
  SOURCES fuzz/ContactsFuzz.cpp
  LIBS deskmodels
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/contacts)

add_executable(deskmodels_contacts_bench bench/ContactsBench.cpp)
target_link_libraries(deskmodels_contacts_bench PRIVATE deskmodels)

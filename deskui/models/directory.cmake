# The directory's search and look-ups, its requests to the daemon with the
# contact-file sync, the buddy list with presence, and the favourites.

target_sources(deskmodels PRIVATE
  ContactSearch.cpp
  ContactRequests.cpp
  ContactPresence.cpp
  ContactMerge.cpp
)

phone_add_test(NAME deskmodels_directory_tests
  SOURCES
    tests/DirectoryTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_directory_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)

phone_add_test(NAME deskmodels_buddy_daemon_tests
  SOURCES
    tests/BuddyDaemonTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
    ${CMAKE_SOURCE_DIR}/phonecore/core/pbx/tests/PbxHookRecorder.cpp
  LIBS deskmodels pbxcmd
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_buddy_daemon_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/deskui/core/tests ${CMAKE_SOURCE_DIR}/phonecore/core/pbx/tests)

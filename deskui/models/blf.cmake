# Door controller feature model (feature 189) and the BLF key table.

target_sources(deskmodels PRIVATE
  TolvaDoor.cpp
)

phone_add_test(NAME deskmodels_door_tests
  SOURCES
    tests/DoorTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_door_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/deskui/core/tests ${CMAKE_SOURCE_DIR}/common/tests/fixtures)
target_compile_definitions(deskmodels_door_tests PRIVATE
  FEATURE_REQUESTS="${CMAKE_SOURCE_DIR}/common/tests/fixtures/feature_requests.txt")

# BLF key table (IE 25) and its file blflist.xml.
target_sources(deskmodels PRIVATE
  BlfSubscription.cpp
  BlfKeyEditing.cpp
  BlfKeyQueries.cpp
  BlfStatus.cpp
  BlfListFile.cpp
)

phone_add_test(NAME deskmodels_blf_tests
  SOURCES
    tests/BlfTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_blf_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)

# The daemon's PBX BLF code and the key table in one program, and a round
# trip with the daemon peer on the real queue.
phone_add_test(NAME deskmodels_blf_peer_tests
  SOURCES
    tests/BlfPeerTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
    ${CMAKE_SOURCE_DIR}/phonecore/core/pbx/tests/PbxHookRecorder.cpp
  LIBS deskmodels pbxcmd Qt6::Test
  LABELS integration
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_blf_peer_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/deskui/core/tests ${CMAKE_SOURCE_DIR}/phonecore/core/pbx/tests)
target_compile_definitions(deskmodels_blf_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

phone_add_fuzzer(NAME deskmodels_blflist_fuzz
  SOURCES fuzz/BlfListFuzz.cpp
  LIBS deskmodels
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/blflist)

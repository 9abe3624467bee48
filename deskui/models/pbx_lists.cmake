# PBX list models: trunk names, paging zones, call pick-up groups and
# message waiting, each with its list.

target_sources(deskmodels PRIVATE
  TrunkName.cpp
  PageZone.cpp
  CallPickUp.cpp
  MessageWait.cpp
)

phone_add_test(NAME deskmodels_pbx_lists_tests
  SOURCES
    tests/PbxListsTest.cpp
    tests/DirectoryStandIn.h
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_pbx_lists_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/deskui/core/tests ${CMAKE_SOURCE_DIR}/common/tests/fixtures)
target_compile_definitions(deskmodels_pbx_lists_tests PRIVATE
  CFG_TEST_DIR="${CMAKE_SOURCE_DIR}/phonecore/config/tests")

phone_add_test(NAME deskmodels_pbx_lists_peer_tests
  SOURCES
    tests/PbxListsPeerTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS integration)
target_include_directories(deskmodels_pbx_lists_peer_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskmodels_pbx_lists_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

phone_add_fuzzer(NAME deskmodels_pbx_lists_fuzz
  SOURCES fuzz/PbxListsFuzz.cpp
  LIBS deskmodels
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/pbx_lists)

# Master response, server list file and the ordered server list.
target_sources(autocnfg PRIVATE autocnfg/AutoCnfgServer.cpp)

phone_add_test(NAME autocnfg_server_tests
  SOURCES tests/autocnfg/AutoCnfgServerTest.cpp
  LIBS autocnfg autocnfg_testkit)
target_compile_definitions(autocnfg_server_tests PRIVATE
  SERVER_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/autocnfg/fixtures/server")

phone_add_fuzzer(NAME mstrresp_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/MstrRespFuzz.cpp
  LIBS autocnfg autocnfg_testkit
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/mstrresp-corpus)

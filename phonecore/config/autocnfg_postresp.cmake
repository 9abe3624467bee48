# Feature change server reply: the PBX's verdict to the GUI.
target_sources(autocnfg PRIVATE autocnfg/AutoCnfgPostResp.cpp)

phone_add_test(NAME autocnfg_postresp_tests
  SOURCES tests/autocnfg/AutoCnfgPostRespTest.cpp
  LIBS autocnfg autocnfg_testkit)

phone_add_fuzzer(NAME postresp_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/PostRespFuzz.cpp
  LIBS autocnfg autocnfg_testkit
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/postresp-corpus)

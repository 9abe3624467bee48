# Feature change request file.
target_sources(autocnfg PRIVATE autocnfg/AutoCnfgReqFile.cpp)
phone_add_test(NAME autocnfg_reqfile_tests
  SOURCES tests/autocnfg/AutoCnfgReqFileTest.cpp
  LIBS autocnfg autocnfg_testkit)

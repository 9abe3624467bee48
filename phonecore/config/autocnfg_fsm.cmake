# Provisioning state machine and the received files' parsers and writers.
target_sources(autocnfg PRIVATE autocnfg/AutoCnfgFsm.cpp autocnfg/AutoCnfgFiles.cpp)

phone_add_test(NAME autocnfg_fsm_tests
  SOURCES tests/autocnfg/AutoCnfgFsmTest.cpp tests/autocnfg/AcPendingLinks.cpp
  LIBS autocnfg autocnfg_testkit)

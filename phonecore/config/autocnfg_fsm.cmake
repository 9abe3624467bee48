# Provisioning state machine and the received files' parsers and writers.
target_sources(autocnfg PRIVATE autocnfg/AutoCnfgFsm.cpp autocnfg/AutoCnfgFiles.cpp)

phone_add_test(NAME autocnfg_fsm_tests
  SOURCES tests/autocnfg/AutoCnfgFsmTest.cpp
  LIBS autocnfg autocnfg_testkit)

# Runs against the test web server.
phone_add_test(NAME autocnfg_fsm_run_tests
  SOURCES tests/autocnfg/AutoCnfgRunTest.cpp
  LIBS autocnfg autocnfg_testkit
  LABELS integration threads)
target_compile_definitions(autocnfg_fsm_run_tests PRIVATE
  AC_RUN_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/autocnfg/fixtures/run")

# Settings posts on a full disk: tmpfs mounts in a mount namespace of the
# test's own (skipped where namespaces are refused).
phone_add_test(NAME autocnfg_diskfull_tests
  SOURCES tests/autocnfg/DiskFullTest.cpp
  LIBS autocnfg autocnfg_testkit
  LABELS integration threads)
target_compile_definitions(autocnfg_diskfull_tests PRIVATE
  AC_RUN_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/autocnfg/fixtures/run")

# Feature change request file.
target_sources(autocnfg PRIVATE autocnfg/AutoCnfgReqFile.cpp)
phone_add_test(NAME autocnfg_reqfile_tests
  SOURCES tests/autocnfg/AutoCnfgReqFileTest.cpp
  LIBS autocnfg autocnfg_testkit)
target_compile_definitions(autocnfg_reqfile_tests PRIVATE
  FEATURE_REQUESTS="${CMAKE_SOURCE_DIR}/common/tests/fixtures/feature_requests.txt")
target_include_directories(autocnfg_reqfile_tests PRIVATE ${CMAKE_SOURCE_DIR}/common/tests/fixtures)

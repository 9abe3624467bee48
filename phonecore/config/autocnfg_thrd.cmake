# Provisioning HTTP worker and its test web server.
target_sources(autocnfg PRIVATE autocnfg/AutoCnfgThrd.cpp)
target_sources(autocnfg_testkit PRIVATE tests/autocnfg/AcHttpServer.cpp)

# A case moves some 90 MB through the python server: on a loaded machine
# it takes minutes.
phone_add_test(NAME autocnfg_thrd_tests
  SOURCES tests/autocnfg/AutoCnfgThrdTest.cpp
  LIBS autocnfg autocnfg_testkit
  LABELS integration threads
  TIMEOUT 300)
target_include_directories(autocnfg_thrd_tests PRIVATE ${CMAKE_SOURCE_DIR}/phonecore/core/tests)

# Provisioning HTTP worker and its test web server.
target_sources(autocnfg PRIVATE autocnfg/AutoCnfgThrd.cpp)
target_sources(autocnfg_testkit PRIVATE tests/autocnfg/AcHttpServer.cpp)
# Its stop fails the running test when a handler failed.
target_link_libraries(autocnfg_testkit PUBLIC GTest::gtest)

# A case moves some 90 MB through the python server: on a loaded machine
# it takes minutes. The helper's own case bounds its servers' start by
# seconds: a wait without its bound fails there alone.
phone_add_test(NAME autocnfg_thrd_tests
  SOURCES tests/autocnfg/AutoCnfgThrdTest.cpp tests/autocnfg/AcHttpServerTest.cpp
  LIBS autocnfg autocnfg_testkit
  LABELS integration threads
  TIMEOUT 300
  CASE_TIMEOUT AcHttpServerTest.ServerThatDoesNotStartFailsWithItsOutputAndLeavesNothing 60)
target_include_directories(autocnfg_thrd_tests PRIVATE ${CMAKE_SOURCE_DIR}/phonecore/core/tests)

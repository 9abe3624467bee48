# Provisioning client: one object library linked into phonecore; each module
# adds its sources and tests in its own autocnfg_*.cmake fragment.
find_package(CURL REQUIRED)
add_library(autocnfg OBJECT autocnfg/AutoCnfgCommon.cpp)
target_link_libraries(autocnfg PUBLIC cfgstore phonecorelib CURL::libcurl OpenSSL::Crypto)

# GUI queue reader and recording stand-ins of the phone state machine and
# the network library, for the provisioning tests.
add_library(autocnfg_testkit OBJECT tests/autocnfg/AcTestKit.cpp
  ${CMAKE_SOURCE_DIR}/phonecore/core/tests/PhoneFsmStandIns.cpp)
target_include_directories(autocnfg_testkit PUBLIC tests/autocnfg)
target_link_libraries(autocnfg_testkit PUBLIC autocnfg coreuiqueue)

phone_add_test(NAME autocnfg_common_tests
  SOURCES tests/autocnfg/AutoCnfgCommonTest.cpp
  LIBS autocnfg autocnfg_testkit)

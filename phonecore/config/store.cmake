find_package(OpenSSL REQUIRED)
# Configuration store: records, loaders, checkers, writers, XML parsers.
add_library(cfgstore STATIC
  store/CnfgLog.cpp
  store/CnfgStore.cpp
  store/CnfgXml.cpp
  store/ContactCnfgXml.cpp
  store/FeatureCnfgXml.cpp
  store/LanguageStrXml.cpp
  store/ListCnfgXml.cpp
  store/NwCnfgStore.cpp
  store/PhoneCnfgXml.cpp
  store/CnfgPswd.cpp
  store/CnfgStartup.cpp
  store/ContactCnfgStore.cpp
  store/DeviceCnfgStore.cpp
  store/FeatureCnfgStore.cpp
  store/LanguageStrStore.cpp
  store/ListCnfgStore.cpp
  store/PhoneCnfgStore.cpp
)
target_include_directories(cfgstore PUBLIC include)
target_link_libraries(cfgstore PUBLIC phonecommon phonesys cfgcrypto ezxml)


phone_add_test(NAME cfgstore_tests
  SOURCES
    tests/CnfgStoreTest.cpp
    tests/ContactCnfgTest.cpp
    tests/DeviceCnfgTest.cpp
    tests/FeatureCnfgTest.cpp
    tests/LanguageStrTest.cpp
    tests/ListCnfgTest.cpp
    tests/NwCnfgTest.cpp
    tests/PhoneCnfgTest.cpp
  LIBS cfgstore OpenSSL::Crypto)
target_compile_definitions(cfgstore_tests PRIVATE CFG_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")

# The parser fixtures are the fuzzer's seed corpus.
phone_add_fuzzer(NAME cnfgxml_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/CnfgXmlFuzz.cpp LIBS cfgstore
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/tests/fixtures)

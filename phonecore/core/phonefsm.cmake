# Phone state machine and its inputs, the IP-conflict monitor and packet
# capture (libpcap).
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCAP REQUIRED IMPORTED_TARGET libpcap)

# Parsers of outside text (watcher report, probe output, USB line), alone so
# the fuzz target needs nothing else.
add_library(phonefsm_parse STATIC PhoneFsmParse.cpp)
target_include_directories(phonefsm_parse PUBLIC include)
target_link_libraries(phonefsm_parse PUBLIC phonecommon)

add_library(phonefsm STATIC PhoneFsm.cpp PhoneFsmInputs.cpp IpMonitor.cpp Pcap.cpp)
target_include_directories(phonefsm PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(phonefsm PUBLIC phonefsm_parse phonecorelib siplib siptk cfgstore phonesys PkgConfig::PCAP)
list(APPEND PHONECORE_MODULES phonefsm)


phone_add_test(NAME phonefsm_tests
  SOURCES tests/FakeLinks.cpp tests/fsm/FsmFakes.cpp tests/fsm/PhoneFsmTest.cpp tests/fsm/PhoneFsmInputsTest.cpp
          tests/fsm/IpMonitorTest.cpp
  LIBS phonefsm coreuiqueue)
target_include_directories(phonefsm_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} tests/fsm)

# Capture on a loopback of the test's own (skips where the host lacks one).
phone_add_test(NAME phonefsm_pcap_tests
  SOURCES tests/FakeLinks.cpp tests/fsm/FsmFakes.cpp tests/fsm/PcapTest.cpp
  LIBS phonefsm coreuiqueue
  AS_USER "^PcapTest[.]")
target_include_directories(phonefsm_pcap_tests PRIVATE tests/fsm ${CMAKE_SOURCE_DIR}/tests/peers)

phone_add_fuzzer(NAME phonefsm_parse_fuzz SOURCES fuzz/PhoneFsmParseFuzz.cpp LIBS phonefsm_parse
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)

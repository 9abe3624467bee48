# Wi-Fi port: supplicant control, the scan worker, the GUI's Wi-Fi requests.
find_package(OpenSSL REQUIRED)
add_library(wifiport STATIC WiFiPort.cpp)
target_link_libraries(wifiport PUBLIC phonecorelib cfgstore phonesys OpenSSL::Crypto Threads::Threads)
list(APPEND PHONECORE_MODULES wifiport)
# Start-up and the GUI bridge call the port: whatever links the core's
# start-up gets the port too (unless it brings stand-ins of its own).
target_link_libraries(phonecorelib INTERFACE wifiport)

phone_add_test(NAME wifiport_tests
  SOURCES tests/WiFiPortTest.cpp tests/PhoneFsmStandIns.cpp
  LIBS wifiport coreuiqueue nwlib autocnfg
  LABELS unit threads)

phone_add_fuzzer(NAME wifiparse_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/WiFiParseFuzz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PhoneFsmStandIns.cpp
  LIBS wifiport nwlib autocnfg CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/wifi-corpus)

# Wi-Fi port: supplicant control, the scan worker, the GUI's Wi-Fi requests.
find_package(OpenSSL REQUIRED)
add_library(wifiport STATIC WiFiPort.cpp)
target_link_libraries(wifiport PUBLIC phonecorelib cfgstore phonesys OpenSSL::Crypto Threads::Threads)
list(APPEND PHONECORE_MODULES wifiport)

phone_add_test(NAME wifiport_tests
  SOURCES tests/WiFiPortTest.cpp
  LIBS wifiport coreuiqueue nwlib autocnfg
  LABELS unit threads)

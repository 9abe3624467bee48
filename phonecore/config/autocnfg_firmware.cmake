# Firmware installation of the provisioning client.
target_sources(autocnfg PRIVATE autocnfg/AutoCnfgFirmware.cpp)

phone_add_test(NAME autocnfg_firmware_tests
  SOURCES tests/autocnfg/AutoCnfgFirmwareTest.cpp
  LIBS autocnfg autocnfg_testkit)

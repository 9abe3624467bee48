# Wi-Fi screens and the phone information window.
target_sources(deskscreens PRIVATE PhoneStatus.cpp)

phone_add_test(NAME deskscreens_wifi_tests
  SOURCES tests/PhoneStatusTest.cpp
  LIBS deskscreens deskmodels guitestkit Qt6::Test
  LABELS gui
  ENV QT_QPA_PLATFORM=offscreen)

# Key events are delivered by qtinput.
target_link_libraries(deskcore PUBLIC Qt6::Gui qtinput)

phone_add_test(NAME deskcore_keydelivery_tests
  SOURCES tests/KeyDeliveryTest.cpp
  LIBS deskcore
  LABELS unit)

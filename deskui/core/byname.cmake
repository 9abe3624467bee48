# Reaching other parts by name, and the delivery of key events.
target_sources(deskcore PRIVATE ByName.cpp KeyDelivery.cpp)
target_link_libraries(deskcore PUBLIC Qt6::Gui)

phone_add_test(NAME deskcore_byname_tests
  SOURCES tests/ByNameTest.cpp
  LIBS deskcore
  LABELS unit)

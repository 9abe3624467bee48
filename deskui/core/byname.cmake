# Reaching other parts by name; key events are delivered by qtinput.
target_sources(deskcore PRIVATE ByName.cpp)
target_link_libraries(deskcore PUBLIC Qt6::Gui qtinput)

phone_add_test(NAME deskcore_byname_tests
  SOURCES tests/ByNameTest.cpp
  LIBS deskcore
  LABELS unit)

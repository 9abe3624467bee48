# On-screen keyboards: key cap, alphanumeric keyboard, numeric keypad, and
# the seam to their owners.
target_sources(deskwidgets PRIVATE
  QwertyButton.cpp
  KeyboardParts.cpp
  KeyboardHost.cpp
  QwertyAlphaNumeric.cpp
  QwertyPureNumeric.cpp
)

phone_add_test(NAME deskwidgets_keyboards_tests
  SOURCES tests/KeyboardsTest.cpp
  LIBS deskwidgets guitestkit
  LABELS gui)

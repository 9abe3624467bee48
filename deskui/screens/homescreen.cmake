# Home screen: pages of shortcuts and soft DSS keys, top bar with clock and
# notification bar, menu bar, option lists and the idle behaviour.
target_sources(deskscreens PRIVATE
  HomeScreen.cpp
  HomeScreen.h
  HomeIcons.cpp
  HomeDssKeys.cpp
  HomeIdle.cpp
  HomeLists.cpp
  HomeNotify.cpp
  KeypadLockScreen.cpp
  KeypadLockScreen.h
  LockScreen.cpp
  LockScreen.h
)

phone_add_test(NAME deskscreens_home_tests
  SOURCES tests/MainWindowFixture.cpp tests/HomeFixture.cpp tests/HomeScreenTest.cpp tests/HomeIdleTest.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui)

# Main window: screen tree, screen states, hardware keys, volume pop-up,
# power-on and inactivity.
target_sources(deskscreens PRIVATE MainWindow.cpp)

phone_add_test(NAME deskscreens_mainwindow_tests
  SOURCES tests/MainWindowFixture.cpp tests/MainWindowTest.cpp
  LIBS deskscreens deskapp guitestkit
  LABELS gui)

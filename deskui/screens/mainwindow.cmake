# Main window: screen tree and wiring (MainWindow.cpp), screen states,
# power-on and inactivity (States), the shared pop-ups' answers and the
# screens' reports (Popups), hardware keys and the volume pop-up (Keys); the
# screens' bases: what the window and the screens reach on each other.
target_sources(deskscreens PRIVATE MainWindow.cpp MainWindowStates.cpp MainWindowPopups.cpp MainWindowKeys.cpp
  ModelGlobals.cpp ModelGlobals.h MainWindowParts.h HomeScreenBase.h CallScreenBase.h MenuScreenBase.h MenuViewBase.h
  StartupBase.h KeypadLockScreenBase.h)

phone_add_test(NAME deskscreens_mainwindow_tests
  SOURCES tests/MainWindowFixture.cpp tests/MainWindowTest.cpp
  LIBS deskscreens deskapp guitestkit
  LABELS gui)

phone_add_test(NAME deskscreens_mainwindow_peer_tests
  SOURCES tests/MainWindowFixture.cpp tests/MainWindowPeerTest.cpp
  LIBS deskscreens deskapp deskmodels guitestkit simboardproc
  LABELS integration)
target_compile_definitions(deskscreens_mainwindow_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

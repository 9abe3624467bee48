# Menu view and feature-window host: the main menu and its groups, the one
# host of every feature window, programmable keys and action slots.
target_sources(deskscreens PRIVATE MenuView.cpp MenuScreen.cpp MenuWindowTable.cpp MenuKeyboardHandOff.cpp
  MenuShortcuts.cpp MenuWindowActions.cpp FeatureWindowBase.h)

phone_add_test(NAME deskscreens_menu_tests
  SOURCES tests/MainWindowFixture.cpp tests/MenuHostFixture.h tests/MenuHostTest.cpp tests/MenuViewTest.cpp
    tests/MenuWindowWiresTest.cpp tests/TrunkReservationTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui)
target_compile_definitions(deskscreens_menu_tests PRIVATE DAEMON_PEER="$<TARGET_FILE:deskcall_daemon_peer>")
add_dependencies(deskscreens_menu_tests deskcall_daemon_peer)

phone_add_test(NAME deskscreens_menu_peer_tests
  SOURCES tests/MainWindowFixture.cpp tests/MenuPeerTest.cpp ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS integration)
target_compile_definitions(deskscreens_menu_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

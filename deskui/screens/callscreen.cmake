# Call screen: container, active call box with its local displays, dial
# box, facility bar.
target_sources(deskscreens PRIVATE CallScreen.cpp CallScreenCalls.cpp CallScreenHandlerSlots.cpp
  CallScreenCallList.cpp CallScreenParts.h ActiveCallBox.cpp CallEditBox.cpp FacilityBar.cpp)

phone_add_test(NAME deskscreens_callscreen_tests
  SOURCES ${CMAKE_SOURCE_DIR}/deskui/call/tests/CallBytes.cpp tests/MainWindowFixture.cpp tests/CallScreenFixture.cpp tests/CallScreenTest.cpp tests/CallScreenDialTest.cpp tests/CallScreenStateTest.cpp tests/CallScreenBarTest.cpp
  LIBS deskscreens deskapp guitestkit
  LABELS gui)
target_compile_definitions(deskscreens_callscreen_tests PRIVATE DAEMON_PEER="$<TARGET_FILE:deskcall_daemon_peer>")
add_dependencies(deskscreens_callscreen_tests deskcall_daemon_peer)
target_include_directories(deskscreens_callscreen_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/call/tests
  ${CMAKE_SOURCE_DIR}/deskui/core/tests)

# The board's keypad through the main window's reader, the python daemon
# peer on the real queue.
phone_add_test(NAME deskscreens_callscreen_keypad_tests
  SOURCES ${CMAKE_SOURCE_DIR}/deskui/call/tests/CallBytes.cpp tests/MainWindowFixture.cpp tests/CallScreenFixture.cpp tests/CallScreenKeypadPeerTest.cpp
  LIBS deskscreens deskapp guitestkit simboardproc
  LABELS integration)
target_compile_definitions(deskscreens_callscreen_keypad_tests PRIVATE DAEMON_PEER="$<TARGET_FILE:deskcall_daemon_peer>"
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")
add_dependencies(deskscreens_callscreen_keypad_tests deskcall_daemon_peer simboard)
target_include_directories(deskscreens_callscreen_keypad_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/call/tests)

# Directory window with its row painter; call-log window with its row
# painter and edit pane.
target_sources(deskscreens PRIVATE Contacts.cpp ContactsBrowsing.cpp ContactsActions.cpp ContactDelegate.cpp RowPaint.cpp CallLog.cpp
  CallLogDelegate.cpp)

phone_add_test(NAME deskscreens_contacts_tests
  SOURCES tests/FeatureWindowFixture.cpp tests/ContactsTest.cpp tests/CallLogTest.cpp ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui)
target_include_directories(deskscreens_contacts_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskscreens_contacts_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py"
  DAEMON_PEER="$<TARGET_FILE:deskcall_daemon_peer>")
add_dependencies(deskscreens_contacts_tests deskcall_daemon_peer)

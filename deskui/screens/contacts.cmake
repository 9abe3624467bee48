# Directory window with its row painter; call-log window with its row
# painter and edit pane.
target_sources(deskscreens PRIVATE Contacts.cpp ContactsBrowsing.cpp ContactsActions.cpp ContactDelegate.cpp RowPaint.cpp CallLog.cpp
  CallLogDelegate.cpp)

phone_add_test(NAME deskscreens_contacts_tests
  SOURCES tests/FeatureWindowFixture.cpp tests/ContactsTest.cpp tests/CallLogTest.cpp tests/PresencePicturesTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui)
target_include_directories(deskscreens_contacts_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
# The status pictures are compared with the icon font's pictograms.
get_directory_property(PICTURE_ICON_FONT DIRECTORY ${CMAKE_SOURCE_DIR}/deskui/widgets DEFINITION PICTURE_ICON_FONT)
target_compile_definitions(deskscreens_contacts_tests PRIVATE
  ICON_FONT="${PICTURE_ICON_FONT}"
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py"
  DAEMON_PEER="$<TARGET_FILE:deskcall_daemon_peer>")
add_dependencies(deskscreens_contacts_tests deskcall_daemon_peer)

# The catalogues as the windows show them, every label drawn whole.
phone_add_test(NAME deskscreens_languages_tests
  SOURCES tests/FeatureWindowFixture.cpp tests/LanguagesTest.cpp tests/WindowTextTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui)
target_compile_definitions(deskscreens_languages_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py"
  DAEMON_PEER="$<TARGET_FILE:deskcall_daemon_peer>"
  TS_DIR="${CMAKE_SOURCE_DIR}/deskui/models/translations")
target_include_directories(deskscreens_languages_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/widgets/tests)
add_dependencies(deskscreens_languages_tests deskcall_daemon_peer)

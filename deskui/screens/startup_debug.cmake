# Start-up screen, debug settings screen and debug levels.
target_sources(deskscreens PRIVATE Startup.cpp Startup.h DebugSettings.cpp DebugSettings.h DebugLevel.cpp
  DebugLevel.h)

phone_add_test(NAME deskscreens_startup_tests
  SOURCES tests/StartupTest.cpp ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui integration)
target_compile_definitions(deskscreens_startup_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

phone_add_test(NAME deskscreens_debug_tests
  SOURCES tests/FeatureWindowFixture.cpp tests/DebugSettingsTest.cpp ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui)
target_compile_definitions(deskscreens_debug_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py"
  DAEMON_PEER="$<TARGET_FILE:deskcall_daemon_peer>")
add_dependencies(deskscreens_debug_tests deskcall_daemon_peer)

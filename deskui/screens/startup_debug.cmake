# Start-up screen, debug settings screen and debug levels.
target_sources(deskscreens PRIVATE Startup.cpp Startup.h)

phone_add_test(NAME deskscreens_startup_tests
  SOURCES tests/StartupTest.cpp ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui)

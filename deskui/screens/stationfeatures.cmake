# Station setting windows: hotline, follow me, walk-in class of service,
# user password.
target_sources(deskscreens PRIVATE
  HotlineScreen.cpp
  StationPasswordWindow.cpp
  UserPassword.cpp
)

phone_add_test(NAME deskscreens_stationfeatures_tests
  SOURCES tests/FeatureWindowFixture.cpp tests/StationFeaturesTest.cpp ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui)
target_include_directories(deskscreens_stationfeatures_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskscreens_stationfeatures_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py"
  DAEMON_PEER="$<TARGET_FILE:deskcall_daemon_peer>")
add_dependencies(deskscreens_stationfeatures_tests deskcall_daemon_peer)

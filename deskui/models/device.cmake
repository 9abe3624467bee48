# Device models: volume, ringer, display, accessories, wired network
# settings; the theme (a class nothing creates yet).

target_sources(deskmodels PRIVATE
  VolumeControl.cpp
  RingerControl.cpp
  DisplayControl.cpp
  Accessories.cpp
  NetworkSettings.cpp
  Theme.cpp
)

phone_add_test(NAME deskmodels_device_tests
  SOURCES
    tests/DeviceTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_device_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)

phone_add_test(NAME deskmodels_device_peer_tests
  SOURCES
    tests/DevicePeerTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS integration)
target_include_directories(deskmodels_device_peer_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskmodels_device_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

# The GUI's files on a full disk: a tmpfs in a mount namespace of the
# test's own (skipped where namespaces are refused).
phone_add_test(NAME deskmodels_diskfull_tests
  SOURCES
    tests/DiskFullTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS integration)
target_include_directories(deskmodels_diskfull_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)

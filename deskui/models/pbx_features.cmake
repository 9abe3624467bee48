# PBX feature models: the GUI-local ring-mute setting, SA mode, the Wi-Fi
# port and its scan list, the one-touch transfer number, department group
# call forward, and the favourites list and contact filter.

target_sources(deskmodels PRIVATE
  LocalConfig.cpp
  SAMode.cpp
  WiFiSettings.cpp
  ScanNwList.cpp
  OneTouchTransfer.cpp
  DepGrpCallFwd.cpp
  FavContact.cpp
)

phone_add_test(NAME deskmodels_pbx_features_tests
  SOURCES
    tests/PbxFeaturesTest.cpp
    tests/WiFiTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_pbx_features_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/deskui/core/tests ${CMAKE_SOURCE_DIR}/common/tests/fixtures)

phone_add_test(NAME deskmodels_wifi_peer_tests
  SOURCES
    tests/WiFiPeerTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS integration)
target_include_directories(deskmodels_wifi_peer_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskmodels_wifi_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

phone_add_fuzzer(NAME deskmodels_pbx_features_fuzz
  SOURCES fuzz/PbxFeaturesFuzz.cpp
  LIBS deskmodels
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/pbx_features)

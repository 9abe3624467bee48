# PBX feature models: the GUI-local ring-mute setting, SA mode, the
# one-touch transfer number, department group call forward, and the
# favourites list and contact filter.

target_sources(deskmodels PRIVATE
  LocalConfig.cpp
  SAMode.cpp
  OneTouchTransfer.cpp
  DepGrpCallFwd.cpp
  FavContact.cpp
)

phone_add_test(NAME deskmodels_pbx_features_tests
  SOURCES
    tests/PbxFeaturesTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_pbx_features_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/deskui/core/tests ${CMAKE_SOURCE_DIR}/common/tests/fixtures)

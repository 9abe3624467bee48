# Door controller feature model (feature 189).

target_sources(deskmodels PRIVATE
  TolvaDoor.cpp
)

phone_add_test(NAME deskmodels_door_tests
  SOURCES
    tests/DoorTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_door_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/deskui/core/tests ${CMAKE_SOURCE_DIR}/common/tests/fixtures)
target_compile_definitions(deskmodels_door_tests PRIVATE
  FEATURE_REQUESTS="${CMAKE_SOURCE_DIR}/common/tests/fixtures/feature_requests.txt")

# Call-feature models: the pattern (FeatureModel.h), call forwarding in
# three forms, cancel-all and the general settings.

target_sources(deskmodels PRIVATE
  CallFeatureKit.cpp
  CallFwd.cpp
  CallFwdScheduled.cpp
  CallFwdNotRegister.cpp
  CancelAllFeatures.cpp
  GeneralCnfg.cpp
)
target_link_libraries(deskmodels PUBLIC cfgcrypto)

phone_add_test(NAME deskmodels_callfeature_tests
  SOURCES
    tests/CallFeatureTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_callfeature_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/deskui/core/tests ${CMAKE_SOURCE_DIR}/phonecore/config/tests
  ${CMAKE_SOURCE_DIR}/common/tests/fixtures)
target_compile_definitions(deskmodels_callfeature_tests PRIVATE
  FEATURE_REQUESTS="${CMAKE_SOURCE_DIR}/common/tests/fixtures/feature_requests.txt"
  CFG_TEST_DIR="${CMAKE_SOURCE_DIR}/phonecore/config/tests")

phone_add_test(NAME deskmodels_callfeature_peer_tests
  SOURCES
    tests/CallFeaturePeerTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS integration)
target_include_directories(deskmodels_callfeature_peer_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskmodels_callfeature_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

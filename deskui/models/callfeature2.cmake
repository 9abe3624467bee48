# Call-feature models on the same pattern: hotline, dynamic lock, dial-in
# conference, do-not-disturb, presence and the call answer type.

target_sources(deskmodels PRIVATE
  Hotline.cpp
  DynamicLock.cpp
  ConferenceDialIn.cpp
  DoNotDisturb.cpp
  Presence.cpp
  CallAnswerType.cpp
)

phone_add_test(NAME deskmodels_callfeature2_tests
  SOURCES
    tests/CallFeature2Test.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(deskmodels_callfeature2_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/deskui/core/tests ${CMAKE_SOURCE_DIR}/common/tests/fixtures)
target_compile_definitions(deskmodels_callfeature2_tests PRIVATE
  FEATURE_REQUESTS="${CMAKE_SOURCE_DIR}/common/tests/fixtures/feature_requests.txt")

phone_add_test(NAME deskmodels_callfeature2_peer_tests
  SOURCES
    tests/CallFeature2PeerTest.cpp
    ${CMAKE_SOURCE_DIR}/deskui/core/tests/ModelFixture.cpp
  LIBS deskmodels Qt6::Test
  LABELS integration)
target_include_directories(deskmodels_callfeature2_peer_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
target_compile_definitions(deskmodels_callfeature2_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

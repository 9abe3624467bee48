# SDP offers and answers of the call and the negotiation of the peer's SDP.
find_package(OpenSSL 3 REQUIRED)
target_sources(siplib PRIVATE SipSdpLocal.cpp SipSdpRemote.cpp)
target_link_libraries(siplib PRIVATE OpenSSL::Crypto)

# Builders and negotiation on the toolkit engine.
phone_add_test(NAME siplib_sdp_tests
  SOURCES tests/SdpOfferTest.cpp tests/SdpNegotiationTest.cpp tests/SdpStoreTest.cpp tests/SdpCaptureTest.cpp
  LIBS siplib siptk phonesys)
target_include_directories(siplib_sdp_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# The attach operations on the toolkit fake (the engine's call legs come later).
phone_add_test(NAME siplib_sdp_attach_tests
  SOURCES tests/SdpAttachTest.cpp
  LIBS siplib siptk_fake phonesys)
target_include_directories(siplib_sdp_attach_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# Bodies recorded now from baresip and sipp, and the phone's bodies in tshark.
phone_add_test(NAME siplib_sdp_peer_tests
  SOURCES tests/SdpCaptureTest.cpp
  LIBS siplib siptk phonesys
  LABELS integration TIMEOUT 120)
target_include_directories(siplib_sdp_peer_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(siplib_sdp_peer_tests PRIVATE SDP_FRESH_CAPTURE)

phone_add_fuzzer(NAME siplib_sdp_fuzz SOURCES fuzz/SdpFuzz.cpp LIBS siplib siptk phonesys
  CORPUS ${CMAKE_SOURCE_DIR}/tests/peers/sdp)
if(TARGET siplib_sdp_fuzz)
  target_include_directories(siplib_sdp_fuzz PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()

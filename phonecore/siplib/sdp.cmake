# SDP offers and answers of the call and the negotiation of the peer's SDP.
find_package(OpenSSL 3 REQUIRED)
target_sources(siplib PRIVATE SipSdpLocal.cpp SipSdpRemote.cpp)
target_link_libraries(siplib PRIVATE OpenSSL::Crypto)

# Builders and negotiation on the toolkit engine.
phone_add_test(NAME siplib_sdp_tests
  SOURCES tests/SdpOfferTest.cpp tests/SdpNegotiationTest.cpp tests/SdpStoreTest.cpp
  LIBS siplib siptk phonesys)
target_include_directories(siplib_sdp_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# The attach operations on the toolkit fake (the engine's call legs come later).
phone_add_test(NAME siplib_sdp_attach_tests
  SOURCES tests/SdpAttachTest.cpp
  LIBS siplib siptk_fake phonesys)
target_include_directories(siplib_sdp_attach_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})

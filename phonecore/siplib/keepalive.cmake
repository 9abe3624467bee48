# NAT keep-alive (keep-alive requests and CRLFCRLF pings) and the transport handlers.
target_sources(siplib PRIVATE SipKeepAlive.cpp)

phone_add_test(NAME siplib_keepalive_tests SOURCES tests/KeepAliveTest.cpp LIBS siplib siptk_fake phonesys)
target_include_directories(siplib_keepalive_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# On the real toolkit: a registrar socket on 127.0.0.2 and kamailio over TCP.
phone_add_test(NAME siplib_keepalive_peer_tests SOURCES tests/KeepAlivePeerTest.cpp
  LIBS siplib siptk phonesys LABELS integration TIMEOUT 60)
target_include_directories(siplib_keepalive_peer_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/peers)

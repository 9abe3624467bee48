# TLS: the phone's certificates (made in-process), the toolkit's TLS engines
# with the trusted CAs, and the TLS handlers.
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)
target_sources(siplib PRIVATE SipTls.cpp)
target_link_libraries(siplib PRIVATE OpenSSL::Crypto Threads::Threads)

phone_add_test(NAME siplib_tls_tests SOURCES tests/TlsTest.cpp LIBS siplib siptk_fake phonesys OpenSSL::Crypto)
target_include_directories(siplib_tls_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/peers)

# Registration over TLS at kamailio, its certificate made by a test CA.
phone_add_test(NAME siplib_tls_kamailio_tests SOURCES tests/TlsKamailioTest.cpp
  LIBS siplib siptk phonesys OpenSSL::Crypto LABELS integration TIMEOUT 120)
target_include_directories(siplib_tls_kamailio_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/peers)

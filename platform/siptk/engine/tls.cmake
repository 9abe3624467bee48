# TLS engines and TLS sessions on stream connections (OpenSSL).
find_package(OpenSSL REQUIRED)
target_sources(siptk PRIVATE Tls.cpp)
target_link_libraries(siptk PRIVATE OpenSSL::SSL OpenSSL::Crypto)

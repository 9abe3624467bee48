# Stack, transports, DNS, messages, stand-alone transactions, SDP.
find_package(OpenSSL REQUIRED)
target_sources(siptk PRIVATE Stack.cpp Transport.cpp Dns.cpp Msg.cpp Transc.cpp Sdp.cpp)
target_link_libraries(siptk PRIVATE OpenSSL::Crypto)

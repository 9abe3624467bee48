# Stack, transports, DNS, messages, stand-alone transactions, SDP.
target_sources(siptk PRIVATE Stack.cpp Transport.cpp Dns.cpp Msg.cpp Transc.cpp Sdp.cpp)

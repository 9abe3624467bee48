# Registration clients and digest authentication.
target_sources(siptk PRIVATE RegClient.cpp Auth.cpp)

# Checks of received messages before transactions and call legs see them.
target_sources(siptk PRIVATE Check.cpp)

# Reading of the channel configuration and runtime commands.
target_sources(simdsp PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src/Commands.cpp)

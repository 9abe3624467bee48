# Media work of the channels: audio files, G.711, tones, digits, RTP.
target_sources(simdsp PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src/Audio.cpp ${CMAKE_CURRENT_LIST_DIR}/src/Media.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/Playout.cpp)
target_link_libraries(simdsp PUBLIC phonesys)

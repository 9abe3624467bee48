# Host port, rings, boot, device configuration echo, sync; firmware image.
target_sources(simdsp PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src/Dsp.cpp ${CMAKE_CURRENT_LIST_DIR}/src/Firmware.cpp)

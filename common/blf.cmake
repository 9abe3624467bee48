# BLF and presence records shared by the daemon and the GUI: compiled as C
# and as C++ so the layout checks run in both languages.
add_library(blf_headers_check OBJECT tests/BlfPresenceCheck.c tests/BlfPresenceCheck.cpp)
target_link_libraries(blf_headers_check PRIVATE phonecommon)

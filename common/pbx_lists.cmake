# PBX list records and file ids shared by the daemon and the GUI: compiled
# as C and as C++ so the layout checks run in both languages.
add_library(pbx_lists_headers_check OBJECT tests/PbxListsCheck.c tests/PbxListsCheck.cpp)
target_link_libraries(pbx_lists_headers_check PRIVATE phonecommon)

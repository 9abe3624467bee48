# Records of the PBX feature models shared with the daemon: compiled as C
# and as C++ so the layout checks run in both languages.
add_library(pbx_features_headers_check OBJECT tests/PbxFeaturesCheck.c tests/PbxFeaturesCheck.cpp)
target_link_libraries(pbx_features_headers_check PRIVATE phonecommon)

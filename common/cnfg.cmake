# Configuration record headers: compiled once as C and once as C++ so the
# layout checks run in both languages.
add_library(cnfg_headers_check OBJECT tests/CnfgHeadersCheck.c tests/CnfgHeadersCheck.cpp)
target_link_libraries(cnfg_headers_check PRIVATE phonecommon)

# UI message framing header: compiled as C to keep it usable from C.
add_library(uimsg_header_check OBJECT tests/UiMsgCheck.c)
target_link_libraries(uimsg_header_check PRIVATE phonecommon)

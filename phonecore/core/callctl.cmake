# Call control: call state machine, tones and audio paths, media glue, SIP
# glue. Built against the SIP and media libraries' headers; the program
# links the libraries themselves.
add_library(callctl STATIC
  callctl/CallFsm.cpp
  callctl/CallTone.cpp
  callctl/MediaGlue.cpp
  callctl/SipGlue.cpp
  callctl/PbxHooks.cpp
)
target_link_libraries(callctl PUBLIC phonecorelib pbxcmd cfgstore)
list(APPEND PHONECORE_MODULES callctl pbxcmd siplib siptk medialib)

# The core calls the call control (start-up, main loop, GUI bridge), which
# drives the SIP and media libraries.
target_link_libraries(phonecorelib INTERFACE callctl pbxcmd siplib siptk medialib)

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/callctl/tests/CMakeLists.txt)
  add_subdirectory(callctl/tests)
endif()

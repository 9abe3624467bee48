# Frame, stack, utilities, call events, connection checks, trunk records.
target_sources(siplib PRIVATE
  SipLibFrame.cpp
  SipStack.cpp
  SipUtil.cpp
  SipCallEvent.cpp
  SipConn.cpp
  SipTrunkRecords.cpp)

phone_add_test(NAME siplib_tests
  SOURCES
    tests/SipFrameTest.cpp
    tests/SipStackTest.cpp
    tests/SipUtilTest.cpp
    tests/SipCallEventTest.cpp
    tests/SipConnTest.cpp
  LIBS siplib siptk_fake phonesys)
target_include_directories(siplib_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})

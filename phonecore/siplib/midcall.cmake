# Mid-call requests: re-INVITE, PRACK, early media, redirect, divert, DTMF by INFO.
target_sources(siplib PRIVATE SipReinvite.cpp SipMidCall.cpp)

# The mid-call tables on the toolkit fake.
phone_add_test(NAME siplib_midcall_tests SOURCES tests/MidCallTest.cpp LIBS siplib siptk_fake phonesys)
target_include_directories(siplib_midcall_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# Mid-call exchanges against sipp as the PBX (sipp's fixed resources: one at a time).
phone_add_test(NAME siplib_midcall_sipp_tests SOURCES tests/MidCallSippTest.cpp
  LIBS siplib siptk phonesys LABELS integration TIMEOUT 180)
target_include_directories(siplib_midcall_sipp_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/peers)

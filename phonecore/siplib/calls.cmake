# The call: set-up, addressing, call-leg handlers and release.
target_sources(siplib PRIVATE SipCallSetup.cpp SipCallAddr.cpp SipCallLeg.cpp)

# The call tables on the toolkit fake.
phone_add_test(NAME siplib_call_tests SOURCES tests/SipCallTest.cpp LIBS siplib siptk_fake phonesys)
target_include_directories(siplib_call_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# The call against sipp as the PBX (sipp's fixed resources: one at a time).
phone_add_test(NAME siplib_call_sipp_tests SOURCES tests/CallSippTest.cpp tests/CallKamailioTest.cpp
  LIBS siplib siptk phonesys LABELS integration TIMEOUT 120)
target_include_directories(siplib_call_sipp_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/peers)

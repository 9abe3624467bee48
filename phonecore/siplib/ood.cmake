# Out-of-dialog requests: the PBX command texts as INFO both ways.
target_sources(siplib PRIVATE SipOutOfDialog.cpp)

phone_add_test(NAME siplib_ood_tests SOURCES tests/OutOfDialogTest.cpp LIBS siplib siptk_fake phonesys)
target_include_directories(siplib_ood_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# INFO both ways against sipp as the PBX (sipp's fixed resources: one at a time).
phone_add_test(NAME siplib_ood_sipp_tests SOURCES tests/OutOfDialogSippTest.cpp
  LIBS siplib siptk phonesys LABELS integration TIMEOUT 120)
target_include_directories(siplib_ood_sipp_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/peers)

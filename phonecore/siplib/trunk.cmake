# Registration trunk: setters, REGISTER building, the registration state
# machine and the authenticator handlers.
find_package(OpenSSL REQUIRED)
target_sources(siplib PRIVATE SipTrunk.cpp SipTrunkFsm.cpp SipAuth.cpp)
target_link_libraries(siplib PRIVATE OpenSSL::Crypto)

# The library on the real toolkit against kamailio on 127.0.0.1.
phone_add_test(NAME siplib_kamailio_tests SOURCES tests/TrunkKamailioTest.cpp
  LIBS siplib siptk phonesys LABELS integration TIMEOUT 120)
target_include_directories(siplib_kamailio_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/peers)

phone_add_test(NAME siplib_trunk_tests SOURCES tests/SipTrunkTest.cpp LIBS siplib siptk_fake phonesys)
target_include_directories(siplib_trunk_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# ... and against sipp registrars (sipp's fixed resources: one at a time).
phone_add_test(NAME siplib_sipp_tests SOURCES tests/TrunkSippTest.cpp
  LIBS siplib siptk phonesys LABELS integration TIMEOUT 120)
target_include_directories(siplib_sipp_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/peers)

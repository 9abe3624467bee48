# Call screen: pending-call strip with its tiles, conference page.
target_sources(deskscreens PRIVATE PendingCallView.cpp ConferenceCallView.cpp)
target_sources(deskscreens_callscreen_tests PRIVATE tests/CallScreenPendingTest.cpp)
target_link_libraries(deskscreens_callscreen_tests PRIVATE Qt6::Test)

# Call legs: INVITE dialogs, CANCEL, BYE, re-INVITE, PRACK, in-dialog requests.
target_sources(siptk PRIVATE Leg.cpp LegApi.cpp)

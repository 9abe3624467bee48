# Pop-ups: processing dialog, toast, alert, confirmation dialog and the
# volume pop-up.
target_sources(deskwidgets PRIVATE
  ProcessingDialog.cpp
  ToastNotification.cpp
  AlertNotification.cpp
  ConfirmationDialog.cpp
  SliderNotification.cpp
)

phone_add_test(NAME deskwidgets_popups_tests
  SOURCES tests/PopupsTest.cpp
  LIBS deskwidgets guitestkit
  LABELS gui)

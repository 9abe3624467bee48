# Personal feature windows: call pick-up and message wait, alarms and
# reminders, dynamic lock, dial-in conference, call park and retrieve.
target_sources(deskscreens PRIVATE
  FeatureWindowKit.cpp
  CallPickUpScreen.cpp
  AlarmAndReminder.cpp
  DynamicLockScreen.cpp
  DialInConference.cpp
  CallFeatureOptions.cpp
)

# Call feature windows: one-number features and paging zones, account
# code, PIN dialling, selective port access; the kit the feature windows
# share.
target_sources(deskscreens PRIVATE
  FeatureWindowKit.cpp
  CallFeature.cpp
  AccountCodeScreen.cpp
  PinDialing.cpp
  SelectivePortAccess.cpp
)

// What the main window's files share: its sizes, feature ids and states.
#pragma once

#include "UiStateInfo.h"

namespace mainwin {

const int kWidth = 480;
const int kHeight = 272;
const int kTitleBarHeight = 46;
const int kPowerOnCompleted = UiStateInfo::StateSystemIdle;
const int kNoFeature = 200;
const int kVoicemail = 47;
const int kPhoneSettings = 194;
const int kWifiSettings = 196;
const int kRinging = 3;
const int kQwertyNone = 3;

inline const char *Bool(bool value)
{
    return value ? "true" : "false";
}

}  // namespace mainwin

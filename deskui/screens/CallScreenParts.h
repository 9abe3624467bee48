// What the call screen's source files share: state values and small
// helpers.
#pragma once

#include <QString>

namespace callscreen {

constexpr int kNoScreen = 5;
constexpr int kNoCall = 255;
constexpr int kNoCallState = 23;

inline QString Bool(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// Feature ids of kind 1 (call features) of the feature kind table.
inline bool IsCallFeatureKind(int id)
{
    switch (id) {
    case 10: case 11: case 23: case 26: case 27: case 28: case 29: case 30: case 34: case 35: case 37: case 48:
    case 111:
        return true;
    default:
        return false;
    }
}

// Idle, held or a conference state: a new call may start from here.
inline bool IsIdleOrHeld(int state)
{
    return state == kNoCallState || state == 8 || state == 14 || state == 16;
}

void Toast(const QString &text);
void DialTone(bool on);
// The main window's screen state; -1 without a window.
int ScreenState();
// The host's open feature window (200: none); opens one; closes the one
// open when it is this feature's.
int OpenedFeature();
void OpenWindow(int featureId);
void CloseWindowOf(int featureId);

}  // namespace callscreen

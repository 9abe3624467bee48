// What the feature windows share: the host's open feature and focused row,
// the title bar, the alert and the toast, the numeric keypad hand-off and
// the trace lines.
#pragma once

#include <QString>

class BaseConfig;
class QObject;

namespace fwin {

// The host's open feature (200 none) and the row that takes the keypad's
// value (0 none).
int OpenedFeature();
int FocusPos();
void SetFocusPos(int row);

// One trace line while the function trace is on.
void Trace(const QString &line);
const char *Bool(bool value);

void Alert(const QString &text);
void Toast(const QString &text);

// The host's title bar: its text, and its width at its own height.
void SetTitle(const QString &title);
void SetTitleWidth(int width);
void ShowTitleBar(bool shown);

// The numeric keypad: whether it is the keyboard shown, and its focus.
bool NumericKeypadUp();
void FocusKeypad();
QString KeypadText();
int KeypadCursor();

struct KeypadSetup {
    QString title;
    int length = 0;
    QString value;
    bool password = false;
    bool star = false;
    bool hash = false;
    int featureId = 200;
    int editMode = 5;
    int cursor = 0;
};
// Fills the keypad, shows it, puts its cursor and gives it the focus.
void OpenKeypad(const KeypadSetup &setup);

// A model as the object its members are reached on.
QObject *ModelObject(BaseConfig *model);
// The call screen takes the request of a feature to the front.
void CallScreenTakes(int featureId);

}  // namespace fwin

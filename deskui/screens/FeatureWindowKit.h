// What the feature windows share: the host's open feature and focused row,
// the title bar, the alert and the toast, the numeric keypad hand-off and
// the trace lines; the host's request marks and gates, the shared drop-down
// list and pictures.
#pragma once

#include <QString>

class BaseConfig;
class QAbstractListModel;
class FieldValue;
class QListView;
class QObject;
class QWidget;

namespace fwin {

enum BackAnswer_e { HANDLE_LOCALLY = 1, NOT_HANDLE_LOCALLY = 2 };

// A picture of the set by file name.
QString Picture(const char *name);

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
// Shows or hides a window: nothing when unchanged; hidden, the title bar
// back to full width. True when the window has just been shown.
bool ShowWindow(QWidget *window, bool visible);

// The numeric keypad: whether it is the keyboard shown, and its focus.
bool NumericKeypadUp();
void FocusKeypad();
// Focus to the numeric keypad when it is shown; false when it is not.
bool KeypadTakesFocus();
QString KeypadText();
int KeypadCursor();

struct KeypadSetup {
    QString title;
    int length = 0;
    QString value;
    bool password = false;
    bool dot = false;
    // Keys: 1 enabled, 0 disabled, -1 left as the last user set them.
    int star = 0;
    int hash = 0;
    int plus = -1;
    int featureId = 200;
    int editMode = 5;
    int cursor = 0;
};
// A row's caption, length, value and cursor for the keypad.
KeypadSetup KeypadFor(const FieldValue *row, int featureId, int editMode);
// Fills the keypad, shows it, puts its cursor and gives it the focus.
void OpenKeypad(const KeypadSetup &setup);
// The keypad's text and cursor into a row.
void TakeKeypadValue(FieldValue *row);

// A window covering its parent (480 x 272 without one).
void FitToParent(QWidget *window);

// A list of rows drawn by its delegate over the window's background:
// no frame, no focus, no scroll bars of its own, scrolled by pixels.
void SetUpRowList(QListView *list);

// The shared drop-down list, opened for one owner with a single-tap choice.
void OpenDropDown(const QString &title, QAbstractListModel *model, int selected, const QString &owner);
void CloseDropDown();

// The host's pending request (200 none); marking makes a feature the
// processing and the blocking one (the busy box).
int ProcessingFeature();
void MarkProcessing(int featureId);
void CloseWindow(bool forced);

bool CosEnabled(int featureId);
bool KeypadLocked();
// The host's gate of a request a window sends itself: false after its
// refusal toast ("Not Allowed" also closes the window). 0 skips the class
// of service.
bool RequestGate(int cosFeatureId);

// A configuration model's list model.
QObject *ListModelOf(QObject *db);

// A model as the object its members are reached on.
QObject *ModelObject(BaseConfig *model);
// The call screen takes the request of a feature to the front.
void CallScreenTakes(int featureId);

}  // namespace fwin

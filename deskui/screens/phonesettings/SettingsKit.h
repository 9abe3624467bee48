// What the phone-settings windows share: the host's focused-field number,
// the menu title bar beside a Save button, the alert bar, the numeric
// keyboard hand-over and the models reached by name.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class BaseConfig;
class FieldValue;
class QRect;
class QScrollArea;
class QWidget;

namespace settings {

// The feature id every phone-settings keyboard reports.
const int kFeatureId = 194;
// Edit modes of the keyboard rows.
const quint8 kDigitsOnly = 5;
const quint8 kDigitsStarHash = 1;

// The host's number of the input row that has focus (0 none).
int FocusPos();
void SetFocusPos(int pos);

// Menu title bar: width (390 beside a Save button, 480 otherwise) and text.
void TitleWidth(int width);
void Title(const QString &text);

// A child's showing and hiding beside the list's Save button: nothing when
// unchanged; hidden, a 480 px title bar; shown, 390 px and the title.
// True when the child has just been shown.
bool ShowChild(QWidget *child, bool visible, const QString &title);
// The first steps of a child's focus rule: nothing when unchanged, focus
// cleared for false, the numeric keyboard first while it is shown. True
// when a row or the child still has to take the focus.
bool FocusChild(QWidget *child, bool focus);

// Red alert bar with the text.
void Alert(const QString &text);
// Host toast with the text.
void Toast(const QString &text);

// A frameless scroll area at geometry under parent showing body, with the
// lists' transparent palette.
QScrollArea *ListArea(QWidget *parent, QWidget *body, const QRect &geometry);

// The numeric keyboard is the one shown.
bool KeypadShown();
// The numeric keyboard takes focus; false when it is not shown.
bool FocusKeypad();
// Hands the row to the numeric keyboard: title, length and value of the
// row, the keys the mode allows, feature 194, shown, cursor, focus.
void OpenKeypad(FieldValue *row, quint8 editMode);
// The keyboard's text and cursor into the row.
void TakeKeypadValue(FieldValue *row);

// One '0' in front of each missing digit, for a text of 1 to width - 1
// characters; an empty or full text stays.
QString Padded(const QString &text, int width);

// A model member by exact signature (invalid when missing).
QVariant Model(BaseConfig *model, const char *signature, const QVariantList &args = {});

}  // namespace settings

// What the phone-settings windows share beyond the feature windows' kit:
// the children beside the list's Save button, the numeric keyboard's
// settings rules and the models the windows read and change.
#pragma once

#include "FeatureWindowKit.h"

#include <QString>

class Accessories;
class CallAnswerType;
class DisplayControl;
class FieldValue;
class OneTouchTransfer;
class Phone;
class QRect;
class QScrollArea;
class QWidget;
class RingerControl;
class VolumeControl;

namespace settings {

// The feature id every phone-settings keyboard reports.
const int kFeatureId = 194;
// Edit modes of the keyboard rows.
const quint8 kDigitsOnly = 5;
const quint8 kDigitsStarHash = 1;

using fwin::Alert;
using fwin::FocusPos;
using fwin::SetFocusPos;
using fwin::Toast;

// A child's showing and hiding beside the list's Save button: nothing when
// unchanged; hidden, a 480 px title bar; shown, 390 px and the title.
// True when the child has just been shown.
bool ShowChild(QWidget *child, bool visible, const QString &title);
// The first steps of a child's focus rule: nothing when unchanged, focus
// cleared for false, the numeric keyboard first while it is shown. True
// when a row or the child still has to take the focus.
bool FocusChild(QWidget *child, bool focus);

// A frameless scroll area at geometry under parent showing body, with the
// lists' transparent palette.
QScrollArea *ListArea(QWidget *parent, QWidget *body, const QRect &geometry);

// Hands the row to the numeric keyboard: title, length and value of the
// row, the keys the mode allows, feature 194, shown, cursor, focus.
void OpenKeypad(FieldValue *row, quint8 editMode);

// One '0' in front of each missing digit, for a text of 1 to width - 1
// characters; an empty or full text stays.
QString Padded(const QString &text, int width);

// The models by their classes; null when the run has none.
// The tune list closed: the ringer model ends its preview.
void TuneMenuClosed();

}  // namespace settings

/*
 * Helpers shared by the phone-settings windows, mostly thin layers over fwin. The showing and
 * focus functions first compare the wanted state with the widget's own, so a repeated call changes
 * nothing, and their result tells the caller whether its own follow-up steps are due. Nothing is
 * stored here: keyboard, title bar and ringer model are reached through fwin or a global.
 */
#include "SettingsKit.h"

#include "Accessories.h"
#include "CallAnswerType.h"
#include "DisplayControl.h"
#include "FieldValue.h"
#include "MainWindow.h"
#include "OneTouchTransfer.h"
#include "Phone.h"
#include "RingerControl.h"
#include "VolumeControl.h"

#include <QScrollArea>

namespace settings {

bool ShowChild(QWidget *child, bool visible, const QString &title)
{
    if (visible == child->isVisible())
        return false;
    child->setVisible(visible);
    // Read back from the widget, because a child of a hidden parent stays invisible even after
    // setVisible(true).
    if (!child->isVisible()) {
        fwin::SetTitleWidth(480);
        return false;
    }
    fwin::SetTitleWidth(390);
    fwin::SetTitle(title);
    return true;
}

bool FocusChild(QWidget *child, bool focus)
{
    if (focus == child->hasFocus())
        return false;
    if (!focus) {
        child->clearFocus();
        return false;
    }
    return !fwin::KeypadTakesFocus();
}

QScrollArea *ListArea(QWidget *parent, QWidget *body, const QRect &geometry)
{
    QScrollArea *area = new QScrollArea(parent);
    area->setGeometry(geometry);
    area->setWidget(body);
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(0x000009));
    palette.setColor(QPalette::Window, Qt::transparent);
    area->setPalette(palette);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

void OpenKeypad(FieldValue *row, quint8 editMode)
{
    fwin::KeypadSetup keypad = fwin::KeypadFor(row, kFeatureId, editMode);
    keypad.star = keypad.hash = editMode == kDigitsStarHash ? 1 : 0;
    fwin::OpenKeypad(keypad);
}

QString Padded(const QString &text, int width)
{
    if (text.isEmpty() || text.size() >= width)
        return text;
    // "7" at width 3 gets two zeros and becomes "007".
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

void TuneMenuClosed()
{
    if (RingerControl *ringer = gRingerControlDb)
        ringer->tuneMenuClosed();
}

}  // namespace settings

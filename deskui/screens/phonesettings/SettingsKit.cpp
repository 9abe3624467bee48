#include "SettingsKit.h"

#include "AlertNotification.h"
#include "BaseConfig.h"
#include "ByName.h"
#include "FieldValue.h"
#include "KeyboardHost.h"
#include "MainWindow.h"
#include "QwertyPureNumeric.h"
#include "TitleBar.h"

#include <QScrollArea>

namespace settings {

int FocusPos()
{
    return gMenuScreen != nullptr ? gMenuScreen->property("focusedFieldIndex").toInt() : 0;
}

void SetFocusPos(int pos)
{
    if (gMenuScreen != nullptr)
        gMenuScreen->setProperty("focusedFieldIndex", pos);
}

void TitleWidth(int width)
{
    if (gMenuTitleBar != nullptr)
        gMenuTitleBar->resize(width, 46);
}

void Title(const QString &text)
{
    if (gMenuTitleBar != nullptr)
        gMenuTitleBar->updateText(text);
}

bool ShowChild(QWidget *child, bool visible, const QString &title)
{
    if (visible == child->isVisible())
        return false;
    child->setVisible(visible);
    if (!child->isVisible()) {
        TitleWidth(480);
        return false;
    }
    TitleWidth(390);
    Title(title);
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
    return !FocusKeypad();
}

void Alert(const QString &text)
{
    if (AlertNotification *alert = qobject_cast<AlertNotification *>(gAlertNotification))
        alert->alertMessage(text);
}

void Toast(const QString &text)
{
    CallByName(gToastNotification, "addNotification(QString)", {text});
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

bool KeypadShown()
{
    return gMainWindow != nullptr && gMainWindow->getCurrentQwertytype() == 2;
}

bool FocusKeypad()
{
    if (!KeypadShown() || gPureNumQwertyComp == nullptr)
        return false;
    gPureNumQwertyComp->setFocus(Qt::OtherFocusReason);
    return true;
}

void OpenKeypad(FieldValue *row, quint8 editMode)
{
    QwertyPureNumeric *keypad = gPureNumQwertyComp;
    if (keypad == nullptr)
        return;
    const bool starHash = editMode == kDigitsStarHash;
    keypad->setFieldTitle(row->getFieldText());
    keypad->setFieldLength(row->getMaxLen());
    keypad->setFieldValue(row->getValueText());
    keypad->setPwdMode(false);
    keypad->dotFieldEnable(false);
    keypad->starFieldEnable(starHash);
    keypad->hashFieldEnable(starHash);
    keypad->setFeatureId(kFeatureId);
    keypad->setEditMode(editMode);
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(2);
    else if (KeyboardHost().changeCurrentQwertyType)
        KeyboardHost().changeCurrentQwertyType(2);
    keypad->setCurPos(row->getCurPos());
    keypad->setFocus(Qt::OtherFocusReason);
}

void TakeKeypadValue(FieldValue *row)
{
    if (gPureNumQwertyComp == nullptr)
        return;
    row->changevalueText(gPureNumQwertyComp->getFieldValueText());
    row->setCurPos(gPureNumQwertyComp->getCurPos());
}

QString Padded(const QString &text, int width)
{
    if (text.isEmpty() || text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

QVariant Model(BaseConfig *model, const char *signature, const QVariantList &args)
{
    return CallByName(model, signature, args);
}

}  // namespace settings

/*
 * Prepares the shared on-screen keyboards for a row, brings their text back and decides who gets
 * the focus in the network settings windows. Opening a keyboard copies the row's title, length,
 * text and cursor into it, and the caller's take-over function later copies the result back. The
 * feature id set on opening tells the two settings windows apart.
 */
#include "NetworkKit.h"

#include "BaseConfig.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "KeyboardHost.h"
#include "MainWindow.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "UiConstants.h"

namespace net {

bool WiFiOpen()
{
    return fwin::OpenedFeature() == kWiFiFeature;
}

int KeyboardFeature()
{
    return WiFiOpen() ? kWiFiFeature : kWiredFeature;
}

void Trace(const QString &line)
{
    if (gPrintFuncDebug)
        DebugMsg(line);
}

namespace {

// Goes through the main window when there is one, else through the host's callback if it is set.
// With neither, nothing is shown.
void ShowKeyboard(int type)
{
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(type);
    else if (KeyboardHost().changeCurrentQwertyType)
        KeyboardHost().changeCurrentQwertyType(type);
}

// The keypad is one object shared by many rows, so every option is set again on each opening; a
// setting left out here would carry over from the previous row.
void OpenKeypad(FieldValue *row, int featureId, bool dot, int editMode)
{
    QwertyPureNumeric *keypad = gPureNumQwertyComp;
    if (keypad == nullptr)
        return;
    keypad->setFeatureId(featureId);
    keypad->setFieldTitle(row->getFieldText());
    keypad->setFieldLength(row->getMaxLen());
    keypad->setFieldValue(row->getValueText());
    keypad->setPwdMode(false);
    keypad->dotFieldEnable(dot);
    keypad->starFieldEnable(false);
    keypad->hashFieldEnable(false);
    keypad->setEditMode(editMode);
    ShowKeyboard(2);
    // The cursor is set after the text and after the keypad is shown, and the focus comes last.
    keypad->setCurPos(row->getCurPos());
    keypad->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void OpenAddressKeypad(FieldValue *row, int featureId)
{
    OpenKeypad(row, featureId, true, 6);
}

void OpenDigitKeypad(FieldValue *row, int featureId)
{
    OpenKeypad(row, featureId, false, 5);
}

void OpenTextKeyboard(FieldValue *row, int featureId, bool numeric, bool password)
{
    QwertyAlphaNumeric *keyboard = gAlphaNumQwertyComp;
    if (keyboard == nullptr)
        return;
    keyboard->setFieldTitle(row->getFieldText());
    keyboard->setFieldLength(row->getMaxLen());
    // A password row displays stars, so the plain text has to be fetched separately or the user
    // would edit the stars.
    keyboard->setFieldValueText(password ? row->getActualValueText() : row->getValueText());
    keyboard->setPwdMode(password);
    keyboard->setNumbericMode(numeric);
    keyboard->setEditMode(row->getEditmode());
    keyboard->setFeatureId(featureId);
    ShowKeyboard(1);
    keyboard->setInputFieldCurPos(row->getCurPos());
    keyboard->setFocus(Qt::OtherFocusReason);
}

void TakeKeyboardValue(FieldValue *row, bool password)
{
    if (gAlphaNumQwertyComp == nullptr)
        return;
    // A password goes in through its own setter, so the row keeps the plain text and displays the
    // masked one.
    if (password)
        row->setAlphaNumPwd(gAlphaNumQwertyComp->getFieldValueText());
    else
        row->changevalueText(gAlphaNumQwertyComp->getFieldValueText());
    row->setCurPos(gAlphaNumQwertyComp->getInputFieldCurPos());
}

int KeyboardShown()
{
    return gMainWindow != nullptr ? gMainWindow->getCurrentQwertytype() : 3;
}

bool FocusShownKeyboard()
{
    const int shown = KeyboardShown();
    if (shown == 1 && gAlphaNumQwertyComp != nullptr) {
        gAlphaNumQwertyComp->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (shown == 2 && gPureNumQwertyComp != nullptr) {
        gPureNumQwertyComp->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void FocusPanel(QWidget *panel, bool focus, FieldValue *row)
{
    if (!focus) {
        panel->clearFocus();
        return;
    }
    // The numeric keypad comes first: if it takes the focus, neither the row nor the panel may
    // draw it away.
    if (fwin::KeypadTakesFocus())
        return;
    if (row != nullptr)
        row->setValueFocus(true);
    else
        panel->setFocus(Qt::OtherFocusReason);
}

quint32 Number(const QString &text)
{
    bool ok = false;
    // Base 10 is fixed, so "010" gives 10 and not 8. A sign as in "-5" or a value past the range
    // such as "4294967296" fails and gives 0.
    const quint32 value = text.toUInt(&ok, 10);
    return ok ? value : 0;
}

}  // namespace net

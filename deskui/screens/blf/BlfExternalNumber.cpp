/*
 * Shows a form with a name row and a number row, and hands typing over to one of two shared
 * on-screen keyboards. The row in use is remembered in gMenuScreen->focusedFieldIndex: the focus
 * slots write it, while changeFocus and setFieldValueFromQwerty read it to find the row. Opening a
 * keyboard copies the row's text and cursor out, and setFieldValueFromQwerty copies them back.
 * Save validates and emits sigSaveClicked; storing is a separate call to submitViewData, which
 * does not validate again, so validation has to come first.
 */
#include "BlfExternalNumber.h"

#include "AlertNotification.h"
#include "BlfSubscription.h"
#include "Button.h"
#include "FieldValue.h"
#include "HomeScreenParts.h"
#include "InputValidators.h"
#include "KeyboardHost.h"
#include "MainWindow.h"
#include "MenuScreenBase.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include <QDebug>

using namespace home;

namespace {

const int kFeature = 250;
// Both row numbers are nonzero, so the 0 that FocusedRow() returns without a menu screen matches
// neither row.
const int kNameRow = 1;
const int kNumberRow = 2;
// The edit mode is given to the row when it is built; the number row's mode is also passed to the
// keypad, so both follow the same typing rules.
const quint8 kLetters = 2;
const quint8 kDigitsMultiTapZero = 7;
const int kNameLength = 12;
const int kNumberLength = 16;

int FocusedRow()
{
    return gMenuScreen != nullptr ? gMenuScreen->focusedFieldIndex : 0;
}

void SetFocusedRow(int row)
{
    if (gMenuScreen != nullptr)
        gMenuScreen->focusedFieldIndex = row;
}

void ShowKeyboard(int type)
{
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(type);
    else
        KeyboardHost().changeCurrentQwertyType(type);
}

}  // namespace

BlfExternalNumber::BlfExternalNumber(QWidget *parent, bool visible) : FeatureWindowBase(parent), fieldArea(this)
{
    if (parent != nullptr)
        setGeometry(parent->x(), parent->y(), parent->width(), parent->height());
    else
        setGeometry(0, 0, 480, 272);
    setObjectName(QStringLiteral("Blf External Number"));
    setVisible(visible);
    saveButton = new Button(this, 390, 0, 90, 46, tr("Save"), QStringLiteral("#FFFFFF"));
    connect(saveButton, &Button::sigRectClicked, this, &BlfExternalNumber::slotSaveButtonClicked);
    // The rows sit below the 46-pixel title strip: 46 + 226 fills the 272-pixel height.
    fieldArea.setGeometry(x(), 46, width(), 226);
    nameField = new FieldValue(0, 0, tr("Name"), kLetters, kNameLength, &fieldArea, 0, QString(), false, false,
                               QString(), QString(), false);
    connect(nameField, &FieldValue::sigValueFocusChanged, this, &BlfExternalNumber::slotNameFieldValueFocusChanged);
    connect(nameField, &FieldValue::sigOpenQwerty, this, &BlfExternalNumber::slotNameFieldOpenQwerty);
    numberField = new FieldValue(0, 50, tr("Number"), kDigitsMultiTapZero, kNumberLength, &fieldArea, 0, QString(),
                                 false, false, QString(), QString(), false);
    connect(numberField, &FieldValue::sigValueFocusChanged, this,
            &BlfExternalNumber::slotNumberFieldValueFocusChanged);
    connect(numberField, &FieldValue::sigOpenQwerty, this, &BlfExternalNumber::slotNumberFieldOpenQwerty);
}

// Signals are cut first so that nothing emitted during the deletes can reach a half-destroyed
// window. A QObject deleted by hand leaves its parent's child list, so fieldArea, destroyed later
// as a member, does not delete the rows again.
BlfExternalNumber::~BlfExternalNumber()
{
    disconnect(saveButton, nullptr, this, nullptr);
    disconnect(nameField, nullptr, this, nullptr);
    disconnect(numberField, nullptr, this, nullptr);
    delete saveButton;
    delete nameField;
    delete numberField;
}

void BlfExternalNumber::changeVisibility(bool flag)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " BlfExternalNumber::changeVisibility >> show :" << flag;
    if (flag == isVisible())
        return;
    if (!flag) {
        hide();
        if (gMenuTitleBar != nullptr)
            gMenuTitleBar->resize(480, 46);
        return;
    }
    if (gMenuTitleBar != nullptr) {
        // The title bar gives up 90 pixels for the Save button, which starts at x = 390; hiding
        // the window restores the full 480.
        gMenuTitleBar->resize(390, 46);
        gMenuTitleBar->updateText(tr("External Number"));
    }
    show();
    // Both rows are emptied on each opening, so entries made for one key do not turn up on the
    // next.
    nameField->changevalueText(QString());
    numberField->changevalueText(QString());
    nameField->setValueFocus(true);
    // Written directly as well as through the focus slot, so the index is right even if the row
    // already had focus and emits no change.
    SetFocusedRow(kNameRow);
}

// Focus goes to the first match: the keyboard now showing (1 letters, 2 digits), then the
// remembered row, then the window itself.
void BlfExternalNumber::changeFocus(bool focus)
{
    if (focus == hasFocus())
        return;
    if (!focus) {
        clearFocus();
        return;
    }
    const int keyboard = gMainWindow != nullptr ? gMainWindow->getCurrentQwertytype() : 0;
    if (keyboard == 1 && gAlphaNumQwertyComp != nullptr)
        gAlphaNumQwertyComp->setFocus(Qt::OtherFocusReason);
    else if (keyboard == 2 && gPureNumQwertyComp != nullptr)
        gPureNumQwertyComp->setFocus(Qt::OtherFocusReason);
    else if (FocusedRow() == kNameRow)
        nameField->setValueFocus(true);
    else if (FocusedRow() == kNumberRow)
        numberField->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

// Losing focus is ignored on purpose: the index must still name this row while the keyboard holds
// the focus, or setFieldValueFromQwerty could not tell where the text belongs.
void BlfExternalNumber::slotNameFieldValueFocusChanged(bool focus)
{
    if (focus)
        SetFocusedRow(kNameRow);
}

void BlfExternalNumber::slotNumberFieldValueFocusChanged(bool focus)
{
    if (focus)
        SetFocusedRow(kNumberRow);
}

void BlfExternalNumber::slotNameFieldOpenQwerty()
{
    QwertyAlphaNumeric *keyboard = gAlphaNumQwertyComp;
    if (keyboard == nullptr)
        return;
    keyboard->setFieldTitle(nameField->getFieldText());
    keyboard->setFieldLength(nameField->getMaxLen());
    keyboard->setFieldValueText(nameField->getValueText());
    keyboard->setFeatureId(kFeature);
    ShowKeyboard(1);
    keyboard->setInputFieldCurPos(nameField->getCurPos());
    keyboard->setFocus(Qt::OtherFocusReason);
}

void BlfExternalNumber::slotNumberFieldOpenQwerty()
{
    QwertyPureNumeric *keypad = gPureNumQwertyComp;
    if (keypad == nullptr)
        return;
    keypad->setFieldTitle(numberField->getFieldText());
    keypad->setFieldLength(numberField->getMaxLen());
    keypad->setFieldValue(numberField->getValueText());
    // The keypad is shared with other users, so each mode and key is set explicitly here instead
    // of relying on whatever was left behind.
    keypad->setPwdMode(false);
    keypad->dotFieldEnable(false);
    keypad->starFieldEnable(true);
    keypad->hashFieldEnable(true);
    keypad->plusFieldEnable(true);
    keypad->setFeatureId(kFeature);
    keypad->setEditMode(kDigitsMultiTapZero);
    ShowKeyboard(2);
    keypad->setCurPos(numberField->getCurPos());
    keypad->setFocus(Qt::OtherFocusReason);
}

// The text is replaced before the cursor is placed, because the position refers to the new text.
// With no remembered row, or no keyboard object, both rows stay as they are.
void BlfExternalNumber::setFieldValueFromQwerty()
{
    if (FocusedRow() == kNameRow && gAlphaNumQwertyComp != nullptr) {
        nameField->changevalueText(gAlphaNumQwertyComp->getFieldValueText());
        nameField->setCurPos(gAlphaNumQwertyComp->getInputFieldCurPos());
    } else if (FocusedRow() == kNumberRow && gPureNumQwertyComp != nullptr) {
        numberField->changevalueText(gPureNumQwertyComp->getFieldValueText());
        numberField->setCurPos(gPureNumQwertyComp->getCurPos());
    }
}

// Returns 1 when the form may be saved and 0 at the first failure, so one alert appears at a time.
// The offending row takes focus even when there is no alert object to show the message.
int BlfExternalNumber::validateViewData()
{
    auto *alert = qobject_cast<AlertNotification *>(gAlertNotification);
    if (!isValidName(nameField->getValueText())) {
        if (alert != nullptr)
            alert->alertMessage(tr("Invalid name. <,>,\" and special characters are not allowed."));
        nameField->setValueFocus(true);
        return 0;
    }
    if (numberField->getValueText().isEmpty()) {
        if (alert != nullptr)
            alert->alertMessage(tr("Invalid Number"));
        numberField->setValueFocus(true);
        return 0;
    }
    return 1;
}

void BlfExternalNumber::slotSaveButtonClicked()
{
    if (validateViewData() == 1)
        emit sigSaveClicked();
}

bool BlfExternalNumber::submitViewData()
{
    // The mask turns an index of -1 into 255, the same value used when there is no menu screen.
    const quint8 key = gMenuScreen != nullptr ? quint8(gMenuScreen->dssSoftKeyIndex & 0xff) : 255;
    BlfSubscription *blf = gBlfSubscriptionDb;
    return blf != nullptr
           && blf->submitExternalContactSoftKey(key, nameField->getValueText(), numberField->getValueText());
}

// Labels were translated when the widgets were built, so each is translated again here; typed
// values are left alone.
void BlfExternalNumber::slotOnLanguageChanged()
{
    saveButton->changeButtonText(tr("Save"));
    nameField->changeFieldText(tr("Name"));
    numberField->changeFieldText(tr("Number"));
}

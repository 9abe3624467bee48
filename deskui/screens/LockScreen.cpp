/*
 * Runs the password row that guards two lock features. The row reports back through signals: one
 * opens the shared numeric keypad loaded with the row's text, one records the focus in the menu
 * screen, and one, raised when the text reaches its full length, starts the password check. A good
 * entry emits sigOkClicked and leaves the text in place for submitViewData() to send; a bad one
 * empties the row and focuses it again. setIsKeyPadLockScreen() has to be called before the window
 * is shown, since title, feature id and the default-password rule follow that flag.
 */
#include "LockScreen.h"

#include "AlertNotification.h"
#include "FieldValue.h"
#include "GeneralCnfg.h"
#include "HomeScreenParts.h"
#include "KeyboardHost.h"
#include "MainWindow.h"
#include "MenuScreenBase.h"
#include "QwertyPureNumeric.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include <QDebug>

using namespace home;

namespace {

const int kKeypadLock = 42;
const int kDynamicLock = 15;
const int kPasswordRow = 1;
const int kPasswordLength = 4;
// Serves both as the type of the row and as the keypad's edit mode, so a change here reaches both.
const quint8 kNumericPassword = 3;

}  // namespace

LockScreen::LockScreen(QWidget *parent, bool visible) : FeatureWindowBase(parent)
{
    qDebug().noquote() << " LockScreen >> Constructor";
    setGeometry(0, 0, 480, 272);
    // Plain setVisible() is used because changeVisibility() would clear and focus a row that does
    // not exist yet.
    setVisible(visible);
    isKeyPadLockScreen = false;
    fieldArea = new QWidget(this);
    fieldArea->setGeometry(0, 46, 480, 226);
    fieldArea->clearFocus();
    passwordField = new FieldValue(0, 0, tr("User Password"), kNumericPassword, kPasswordLength, fieldArea,
                                   kPasswordLength, QString(), false, false, QString(), QString(), false);
    connect(passwordField, &FieldValue::sigMatchLength, this, &LockScreen::slotonSigMatchLen);
    connect(passwordField, &FieldValue::sigOpenQwerty, this, &LockScreen::slotonSigOpenQwerty);
    connect(passwordField, &FieldValue::sigValueFocusChanged, this, &LockScreen::slotonValueFocusChanged);
}

LockScreen::~LockScreen()
{
    qDebug().noquote() << " LockScreen >> Destructor";
    // Cut first, so that nothing the row emits while it is torn down reaches this window.
    disconnect(passwordField, nullptr, this, nullptr);
    delete passwordField;
    delete fieldArea;
}

void LockScreen::setIsKeyPadLockScreen(bool flag)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " LockScreen::setIsKeyPadLockScreen >> flag :" << Bool(flag);
    isKeyPadLockScreen = flag;
}

// The index is kept in the menu screen, not here. Without a menu screen the result is 0, which
// does not match kPasswordRow.
int LockScreen::focusedField() const
{
    return gMenuScreen != nullptr ? gMenuScreen->focusedFieldIndex : 0;
}

void LockScreen::setFocusedField(int index)
{
    if (gMenuScreen != nullptr)
        gMenuScreen->focusedFieldIndex = index;
}

void LockScreen::clearAndFocus()
{
    passwordField->changevalueText(QString());
    passwordField->setValueFocus(true);
}

// Asking for the current state again does nothing, so a second show keeps the digits already
// typed. A real show sets the title and starts with an empty, focused row.
void LockScreen::changeVisibility(bool flag)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " LockScreen::changeVisibility >> flag :" << Bool(flag) << " isVisible :"
                           << Bool(isVisible());
    if (flag == isVisible())
        return;
    setVisible(flag);
    if (!flag)
        return;
    if (gMenuTitleBar != nullptr)
        gMenuTitleBar->updateText(isKeyPadLockScreen ? tr("Keypad Lock") : tr("Dynamic Lock"));
    clearAndFocus();
}

void LockScreen::slotonValueFocusChanged(bool flag)
{
    if (flag)
        setFocusedField(kPasswordRow);
}

// Focus goes to the numeric keypad while it is the current one (type 2), then to the row if the
// menu screen has it marked, else to the window itself.
void LockScreen::changeFocus(bool flag)
{
    if (!flag)
        return;
    if (gMainWindow != nullptr && gMainWindow->getCurrentQwertytype() == 2 && gPureNumQwertyComp != nullptr)
        gPureNumQwertyComp->setFocus(Qt::OtherFocusReason);
    else if (focusedField() == kPasswordRow)
        passwordField->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

void LockScreen::slotonSigOpenQwerty()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " LockScreen::slotonSigOpenQwerty";
    QwertyPureNumeric *keypad = gPureNumQwertyComp;
    if (keypad == nullptr)
        return;
    keypad->setFieldTitle(passwordField->getFieldText());
    keypad->setFieldLength(passwordField->getMaxLen());
    keypad->setFieldValue(passwordField->getValueText());
    keypad->setFeatureId(isKeyPadLockScreen ? kKeypadLock : kDynamicLock);
    keypad->setPwdMode(true);
    keypad->dotFieldEnable(false);
    keypad->starFieldEnable(true);
    keypad->hashFieldEnable(true);
    keypad->setEditMode(kNumericPassword);
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(2);
    else
        KeyboardHost().changeCurrentQwertyType(2);
    keypad->setCurPos(passwordField->getCurPos());
    keypad->setFocus(Qt::OtherFocusReason);
}

void LockScreen::setFieldValueFromQwerty()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " LockScreen::setFieldValueFromQwerty";
    if (focusedField() != kPasswordRow || gPureNumQwertyComp == nullptr)
        return;
    // Text before cursor: the position counts within the new text.
    passwordField->changevalueText(gPureNumQwertyComp->getFieldValueText());
    passwordField->setCurPos(gPureNumQwertyComp->getCurPos());
}

QString LockScreen::getKeypadPassword() const
{
    return passwordField->getValueText();
}

void LockScreen::slotonSigMatchLen()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " LockScreen::slotonSigMatchLen";
    processOKClicked();
}

// For Dynamic Lock the default password is refused even when it is the user's own: with both set
// to 1234, entering 1234 raises the default-password alert, passes the comparison below, but emits
// nothing and clears the row. For Keypad Lock the same entry is accepted. An empty user password
// matches no entry.
void LockScreen::processOKClicked()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " LockScreen::processOKClicked";
    AlertNotification *alert = qobject_cast<AlertNotification *>(gAlertNotification);
    const QString entered = passwordField->getValueText();
    bool refused = false;
    if (!isKeyPadLockScreen) {
        const QString standard = gGeneralCnfgDb != nullptr ? gGeneralCnfgDb->defaultUserPassword() : QString();
        if (!standard.isEmpty() && entered == standard) {
            refused = true;
            if (alert != nullptr)
                alert->alertMessage(tr("Default password %1 not allowed").arg(standard));
        }
    }
    const QString user = gGeneralCnfgDb != nullptr ? gGeneralCnfgDb->userPassword() : QString();
    if (user.isEmpty() || entered != user) {
        if (alert != nullptr)
            alert->alertMessage(tr("Wrong Password"));
    } else if (!refused) {
        emit sigOkClicked();
        return;
    }
    clearAndFocus();
}

bool LockScreen::submitViewData()
{
    GeneralCnfg *general = gGeneralCnfgDb;
    // Without a configuration object nothing is sent. The row is emptied only after a successful
    // send, so a failed one keeps the entry.
    const bool sent = general != nullptr && general->submitKeypadLockData(passwordField->getValueText());
    if (gPrintFuncDebug)
        qDebug().noquote() << " LockScreen::submitViewData >> return :" << Bool(sent);
    if (sent)
        passwordField->changevalueText(QString());
    return sent;
}

void LockScreen::slotOnLanguageChanged()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " LockScreen::slotOnLanguageChanged";
    passwordField->changeFieldText(tr("User Password"));
}

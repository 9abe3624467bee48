/*
 * Lets the user enter a Wi-Fi network by hand and submits it either to join or just to save. The
 * name and password rows are edited in the window's shared alphanumeric keyboard, and the security
 * mode is chosen from the shared drop-down list. The shared focus position ties these together: it
 * names the row that the keyboard's text is copied back to. The security mode decides whether a
 * password can be entered and how long it may be. Both buttons run through one path that checks
 * the entries, submits them and undoes the connecting dialog if a join is refused.
 */
#include "ManuallyAddNw.h"

#include "Button.h"
#include "ComboBoxListModel.h"
#include "EditBox.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "KeyboardHost.h"
#include "MainWindow.h"
#include "QwertyAlphaNumeric.h"
#include "UiConstants.h"
#include "WiFiSetting.h"
#include "WifiKit.h"

#include <QDebug>

using fwin::Bool;
using fwin::Trace;

namespace {

// The same id as kWifiSettings in the main window; the keyboard is given it as the feature it
// works for.
const int kFeatureId = 196;
// Focus positions of the two text rows. 0 is used for neither, so keyboard text is not copied
// anywhere.
const int kSsidRow = 1;
const int kPasswordRow = 2;

// The position in this table is the mode number used by setAuthMode and CheckKey: 0 Open, 1 WEP, 2
// WPA PSK, 3 WPA2 PSK. A new entry needs kModeCount raised too.
const char *const kModes[] = {
    QT_TRANSLATE_NOOP("ManuallyAddNw", "Open"),
    QT_TRANSLATE_NOOP("ManuallyAddNw", "WEP"),
    QT_TRANSLATE_NOOP("ManuallyAddNw", "WPA PSK"),
    QT_TRANSLATE_NOOP("ManuallyAddNw", "WPA2 PSK"),
};
const int kModeCount = 4;

// Indexed by the refusal CheckKey returns, so the order must follow wifi::KeyRefusal_e. The first
// two differ only by a space and are separate translation keys.
const char *const kKeyAlerts[] = {
    QT_TRANSLATE_NOOP("ManuallyAddNw", "Password must be 10 or 26 Hex (0-9, A-F) digits, or 5 or 13 characters"),
    QT_TRANSLATE_NOOP("ManuallyAddNw", "Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters"),
    QT_TRANSLATE_NOOP("ManuallyAddNw", "Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long"),
};

}  // namespace

ManuallyAddNw::ManuallyAddNw(QWidget *parent, bool visible)
    : QWidget(parent), container(this), contentPanel(&container)
{
    qDebug() << "Manually Add Network";
    setVisible(visible);
    setObjectName(QStringLiteral("Manually Add Network"));
    // -1 means no mode chosen yet. It lets the first setAuthMode(0) pass the unchanged-mode test
    // and fill in the row.
    authMode = -1;
    fwin::FitToParent(this);
    container.setGeometry(0, 0, width(), height());

    // The two 90-wide buttons fill 300 to 480 of the title row, which is why changeVisibility
    // narrows the title to 300.
    save = new Button(&container, 300, 0, 90, 46, tr("Save"), QStringLiteral("#FFFFFF"));
    connect(save, &Button::sigRectClicked, this, &ManuallyAddNw::slotOnSaveButtonClicked);
    join = new Button(&container, 390, 0, 90, 46, tr("Join"), QStringLiteral("#FFFFFF"));
    connect(join, &Button::sigRectClicked, this, &ManuallyAddNw::slotOnJoinButtonClicked);
    contentPanel.setGeometry(0, 46, 480, 226);

    ssidField = new FieldValue(0, 0, tr("SSID"), 2, 32, &contentPanel, 0, QString(), false, false, QString(),
                               QString(), false);
    connections << connect(ssidField, &FieldValue::sigValueFocusChanged, this,
                           &ManuallyAddNw::slotSsIdValueFocusChanged);
    connections << connect(ssidField, &FieldValue::sigOpenQwerty, this, &ManuallyAddNw::slotSsIdOpenQwerty);
    authModeField = new FieldComboIndicator(0, 50, QStringLiteral("ManuallyAddNw"), tr("Security Mode"),
                                            tr("Default"), true, true, &contentPanel, -1, false);
    connections << connect(authModeField, &FieldComboIndicator::sigClicked, this,
                           &ManuallyAddNw::slotAuthModeFieldClicked);
    connections << connect(authModeField, &FieldComboIndicator::sigIsActiveFocusChanged, this,
                           &ManuallyAddNw::slotAuthModeActiveFocusChanged);
    passwordField = new FieldValue(0, 100, tr("Password"), 4, 64, &contentPanel, 0, QString(), false, false,
                                   QString(), QString(), false);
    // Open is the mode the page starts with, and it takes no password.
    passwordField->changeEnable(false);
    connections << connect(passwordField, &FieldValue::sigValueFocusChanged, this,
                           &ManuallyAddNw::slotPwdFieldValueFocusChanged);
    connections << connect(passwordField, &FieldValue::sigOpenQwerty, this, &ManuallyAddNw::slotPwdFieldOpenQwerty);

    // Has no parent, so the destructor must delete it.
    optionsModel = new ComboBoxListModel(nullptr);
    fillOptions();
}

ManuallyAddNw::~ManuallyAddNw()
{
    // Cut first, so a field losing focus while it is deleted cannot call back into this
    // half-destroyed page. The deletes also take the children out of container and contentPanel,
    // so Qt does not delete them a second time.
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    delete join;
    delete save;
    delete ssidField;
    delete passwordField;
    delete authModeField;
    delete optionsModel;
}

// Runs again on a language change, so the old entries are cleared first. The entries keep the
// order of kModes, which makes a list index equal to a mode number.
void ManuallyAddNw::fillOptions()
{
    optionsModel->clearModel();
    for (const char *mode : kModes)
        optionsModel->addModelData(tr(mode), QString());
    optionsModel->refresh();
}

// Each showing starts with empty fields and Open; hiding only gives the title its full width back.
void ManuallyAddNw::changeVisibility(bool visible)
{
    Trace(QStringLiteral("ManuallyAddNw::changeVisibility  state : %1 %2").arg(Bool(visible), Bool(isVisible())));
    if (visible == isVisible())
        return;
    fwin::SetTitleWidth(visible ? 300 : 480);
    setVisible(visible);
    if (!visible)
        return;
    fwin::SetTitle(tr("Manually Add Network"));
    // Cleared and disabled here by hand, because setAuthMode(0) below returns early when the mode
    // was already Open.
    ssidField->changevalueText(QString());
    passwordField->changevalueText(QString());
    passwordField->changeActualvalueText(QString());
    passwordField->changeEnable(false);
    setAuthMode(0);
    authModeField->setIsActiveFocus(false);
}

// Accepts -1 to 3 and ignores the current mode, so choosing the same mode again keeps the password
// already typed.
void ManuallyAddNw::setAuthMode(int mode)
{
    Trace(QStringLiteral("ManuallyAddNw::setAuthMode Mode-- %1").arg(mode));
    if (mode == authMode || mode < -1 || mode >= kModeCount)
        return;
    authMode = mode;
    if (mode == -1)
        return;
    authModeField->changeValueText(tr(kModes[mode]));
    // 26 is the longest WEP entry, written in hex digits; the other modes allow the 64 hex digits
    // of a WPA key.
    passwordField->valueBox()->setMaxLen(mode == 1 ? 26 : 64);
    passwordField->changeEnable(mode != 0);
    // A password typed for the previous mode may not fit the new one. Both the shown and the
    // actual text have to go.
    passwordField->changevalueText(QString());
    passwordField->changeActualvalueText(QString());
}

void ManuallyAddNw::slotAuthModeFieldClicked()
{
    authModeField->setIsActiveFocus(true);
    // Position 0 keeps setQwertyFieldValue from writing into a text row while the drop-down is in
    // use.
    fwin::SetFocusPos(0);
    ssidField->setValueFocus(false);
    passwordField->setValueFocus(false);
    contentPanel.setFocus(Qt::OtherFocusReason);
}

void ManuallyAddNw::slotAuthModeActiveFocusChanged()
{
    if (authModeField->getIsActiveFocus())
        fwin::OpenDropDown(tr("Security Mode"), optionsModel, authMode, QStringLiteral("ManuallyAddNw"));
    else
        fwin::CloseDropDown();
}

// The first Back closes the open drop-down and is used up by it; with none open, the caller
// handles Back itself.
int ManuallyAddNw::procBackClicked()
{
    if (authModeField->getIsActiveFocus()) {
        authModeField->setIsActiveFocus(false);
        return fwin::HANDLE_LOCALLY;
    }
    return fwin::NOT_HANDLE_LOCALLY;
}

// --- Keyboard ---

void ManuallyAddNw::slotSsIdValueFocusChanged(bool focus)
{
    // Only gaining focus is recorded. When focus moves on to the keyboard, the position still
    // names the row being edited.
    if (focus)
        fwin::SetFocusPos(kSsidRow);
}

void ManuallyAddNw::slotPwdFieldValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(kPasswordRow);
}

// Hands a row over to the shared keyboard. All of the row's settings are loaded before the
// keyboard is shown, so it does not appear with another field's text.
void ManuallyAddNw::openKeyboard(FieldValue *row, bool password)
{
    QwertyAlphaNumeric *keyboard = gAlphaNumQwertyComp;
    if (keyboard == nullptr)
        return;
    keyboard->setFieldTitle(row->getFieldText());
    keyboard->setFieldLength(row->getMaxLen());
    // A password row shows something other than its real text, so the keyboard gets the actual
    // value.
    keyboard->setFieldValueText(password ? row->getActualValueText() : row->getValueText());
    keyboard->setFeatureId(kFeatureId);
    keyboard->setPwdMode(password);
    keyboard->setEditMode(row->getEditmode());
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(1);
    // The cursor is placed once the text is in and the keyboard is up, and focus moves there last.
    keyboard->setInputFieldCurPos(row->getCurPos());
    keyboard->setFocus(Qt::OtherFocusReason);
}

void ManuallyAddNw::slotSsIdOpenQwerty()
{
    openKeyboard(ssidField, false);
}

void ManuallyAddNw::slotPwdFieldOpenQwerty()
{
    openKeyboard(passwordField, true);
}

// The way back from openKeyboard: text and cursor go to the row named by the focus position. With
// position 0 or no keyboard, the caller is told that nothing was handled.
int ManuallyAddNw::setQwertyFieldValue()
{
    QwertyAlphaNumeric *keyboard = gAlphaNumQwertyComp;
    const int row = fwin::FocusPos();
    if (keyboard == nullptr || (row != kSsidRow && row != kPasswordRow))
        return fwin::NOT_HANDLE_LOCALLY;
    if (row == kSsidRow) {
        ssidField->changevalueText(keyboard->getFieldValueText());
        ssidField->setCurPos(keyboard->getInputFieldCurPos());
    } else {
        passwordField->setAlphaNumPwd(keyboard->getFieldValueText());
        passwordField->setCurPos(keyboard->getInputFieldCurPos());
    }
    return fwin::HANDLE_LOCALLY;
}

void ManuallyAddNw::changeFocus(bool focus)
{
    Trace(QStringLiteral("ManuallyAddNw::changeFocus Focus--and hasFocus %1 %2").arg(Bool(focus), Bool(hasFocus())));
    if (focus == hasFocus())
        return;
    if (!focus) {
        clearFocus();
        return;
    }
    // Returns to the row last edited: position 2 puts the cursor back in the password, 0 gives
    // focus to the page itself.
    const int row = fwin::FocusPos();
    if (row == kSsidRow)
        ssidField->setValueFocus(true);
    else if (row == kPasswordRow)
        passwordField->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

// --- Join and Save ---

bool ManuallyAddNw::validate()
{
    // The name is checked before the key, so one alert appears at a time and focus goes to the
    // field it is about.
    if (ssidField->getValueText().isEmpty()) {
        fwin::Alert(tr("Invalid SSID"));
        ssidField->setValueFocus(true);
        return false;
    }
    const wifi::KeyRefusal_e refusal = wifi::CheckKey(authMode, passwordField->getActualValueText());
    if (refusal == wifi::KEY_ACCEPTED)
        return true;
    // The refusal value doubles as the index of its message; the accepted case has returned above.
    fwin::Alert(tr(kKeyAlerts[refusal]));
    passwordField->setValueFocus(true);
    return false;
}

void ManuallyAddNw::sendRequest(quint8 event)
{
    Trace(QStringLiteral(" ManuallyAddNw::sendRequest evnt Type-- %1").arg(event));
    if (!validate())
        return;
    // The entries are good, so editing ends here. Position 0 also stops later keyboard text from
    // changing a row.
    fwin::SetFocusPos(0);
    container.setFocus(Qt::OtherFocusReason);
    ssidField->setValueFocus(false);
    passwordField->setValueFocus(false);
    const QString name = ssidField->getValueText();
    const QString key = passwordField->getActualValueText();
    // The connecting dialog goes up before the request is sent, so a refused join has to take it
    // down again below.
    if (event == wifi::JOIN) {
        ssId = name;
        if (gWifiSetting != nullptr)
            gWifiSetting->openConnectingDialog();
    }
    if (!wifi::SubmitNetwork(event, name, authMode, key)) {
        fwin::Toast(uiMsgCantServe);
        if (event == wifi::JOIN) {
            if (gSingleButtonConfirmDialog != nullptr)
                gSingleButtonConfirmDialog->hide();
            if (gWifiSetting != nullptr)
                gWifiSetting->wifiDialogType = WiFiSetting::NO_DIALOG;
        }
        return;
    }
    // A saved network closes the page through the Wi-Fi window's own Back. A join leaves the page
    // open under the connecting dialog.
    if (event == wifi::SAVE && gWifiSetting != nullptr)
        gWifiSetting->procBackClicked();
}

void ManuallyAddNw::slotOnJoinButtonClicked()
{
    sendRequest(wifi::JOIN);
}

void ManuallyAddNw::slotOnSaveButtonClicked()
{
    sendRequest(wifi::SAVE);
}

void ManuallyAddNw::slotLanguageChanged()
{
    Trace(QStringLiteral(" ManuallyAddNw::slotLanguageChanged"));
    // The texts change but the mode number stays, so the choice and the typed values survive a
    // language change.
    fillOptions();
    save->changeButtonText(tr("Save"));
    join->changeButtonText(tr("Join"));
    ssidField->changeFieldText(tr("SSID"));
    authModeField->changeFieldText(tr("Security Mode"));
    // -1 is not a valid index into kModes.
    if (authMode != -1)
        authModeField->changeValueText(tr(kModes[authMode]));
    passwordField->changeFieldText(tr("Password"));
    // The title bar is shared, so a hidden page must not put its name there.
    if (isVisible())
        fwin::SetTitle(tr("Manually Add Network"));
}

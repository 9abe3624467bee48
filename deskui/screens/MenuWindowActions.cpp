// The open window's actions: Call, Save, OK, Back and the number requests
// to the directory, each behind the gates its feature asks for.

#include "MenuScreen.h"

#include "AppMenu.h"
#include "CallHandler.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "FeatureKinds.h"
#include "FunctionKeys.h"
#include "Image.h"
#include "KeyboardHost.h"
#include "MainWindow.h"
#include "MenuScreenParts.h"
#include "MenuView.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QHash>

using namespace menuhost;

void MenuScreen::slotCallClicked()
{
    trace(QStringLiteral(" MenuScreen::slotCallClicked"));
    if (keypadLocked()) {
        toast(uiMsgKeypadLocked);
    } else if (ogProcessing()) {
        toast(uiMsgRequestPending);
    } else if (call(W_SELECTIVE_PORT, "processCallClicked()").toBool()) {
        closeFeature(true);
    } else {
        toast(uiMsgCantServe);
    }
}

// --- Action slots ---

bool MenuScreen::cosGate(int featureId)
{
    if (cosEnabled(featureId))
        return true;
    toast(uiMsgNotAllowed);
    closeWindow(true);
    return false;
}

bool MenuScreen::lockGate()
{
    if (!keypadLocked())
        return true;
    toast(uiMsgKeypadLocked);
    return false;
}

bool MenuScreen::pendingGate()
{
    if (processingFeature == kNone)
        return true;
    toast(uiMsgRequestPending);
    return false;
}

bool MenuScreen::callGate()
{
    if (!ogProcessing())
        return true;
    toast(uiMsgRequestPending);
    return false;
}

bool MenuScreen::windowResult(int w, const char *signature)
{
    return call(w, signature).toBool();
}

bool MenuScreen::submitted(int w, const char *signature, const QVariantList &args)
{
    if (call(w, signature, args).toBool())
        return true;
    toast(uiMsgCantServe);
    return false;
}

void MenuScreen::slotCallPickUpCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotCallPickUpCallClicked"));
    call(W_CALL_PICKUP, "processCallClicked()");
    closeFeature(true);
}

void MenuScreen::slotCallFeatureCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotCallFeatureCallClicked"));
    if (cosGate(openedFeature) && lockGate() && callGate() && submitted(W_CALL_FEATURE, "processCallClicked()"))
        closeFeature(true);
}

void MenuScreen::slotContactCallClicked(int keyEvent)
{
    trace(QStringLiteral("MenuScreen::slotContactCallClicked(int) : keyEvent%1").arg(keyEvent));
    if (cosGate(6) && lockGate() && callGate() && submitted(W_CONTACTS, "callClicked(int)", {keyEvent}))
        closeFeature(true);
}

void MenuScreen::slotDialInConferenceCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotDialInConferenceCallClicked"));
    if (cosGate(22) && lockGate() && callGate() && submitted(W_DIAL_IN_CONFERENCE, "processCallClicked()"))
        closeFeature(true);
}

void MenuScreen::slotCallLogCallClicked(int keyEvent)
{
    trace(QStringLiteral("MenuScreen::slotCallLogCallClicked(int) : keyEvent%1").arg(keyEvent));
    if (cosGate(7) && lockGate() && callGate() && submitted(W_CALL_LOG, "processCallClicked(int)", {keyEvent}))
        closeFeature(true);
}

void MenuScreen::slotCallFeatureOptionsCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotCallFeatureOptionsCallClicked"));
    if (openedFeature == 25 && !cosGate(25))
        return;
    if (lockGate() && callGate())
        call(W_CALL_FEATURE_OPTIONS, "processCallClicked()");
}

void MenuScreen::slotPinDialingCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotPinDialingCallClicked"));
    call(W_PIN_DIALING, "processCallClicked()");
    closeWindow(true);
}

void MenuScreen::slotAccoundCodeCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotAccoundCodeCallClicked"));
    call(W_ACCOUNT_CODE, "processCallClicked()");
    closeWindow(true);
}

// Save with gates C, K, P: processing feature and closeWindow(false).
#define SAVE_SLOT(slotName, feature, w)                                                                         \
    void MenuScreen::slotName()                                                                                 \
    {                                                                                                           \
        trace(QStringLiteral("MenuScreen::" #slotName));                                                        \
        if (!cosGate(feature) || !lockGate() || !pendingGate() || !submitted(w, "submitViewData()"))            \
            return;                                                                                             \
        changeProcessingFeature(feature);                                                                       \
        closeWindow(false);                                                                                     \
    }

SAVE_SLOT(slotHotlineSaveClicked, 16, W_HOTLINE)
SAVE_SLOT(slotFollowMeSaveClicked, 14, W_FOLLOW_ME)
SAVE_SLOT(slotWalkInCosSaveButtonClicked, 32, W_WALK_IN)
SAVE_SLOT(slotUserPasswordSaveClicked, 33, W_USER_PASSWORD)
SAVE_SLOT(slotDynamicLockOkClicked, 15, W_DYNAMIC_LOCK)
SAVE_SLOT(slotDialInConferenceOkClicked, 22, W_DIAL_IN_CONFERENCE)
#undef SAVE_SLOT

void MenuScreen::slotDndOkClicked()
{
    trace(QStringLiteral("MenuScreen::slotDndOkClicked"));
    if (!cosGate(21) || !lockGate() || !pendingGate() || !submitted(W_DND, "submitViewData()"))
        return;
    changeProcessingFeature(21);
    closeWindow(true);
}

void MenuScreen::slotCallFwdSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotCallFwdSaveClicked"));
    if (cosGate(12) && lockGate() && pendingGate())
        submitted(W_CALL_FORWARD, "submitViewData()");
}

void MenuScreen::slotSaModeSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotSaModeSaveClicked"));
    if (cosGate(132) && lockGate() && pendingGate())
        submitted(W_SA_MODE, "submitViewData()");
}

void MenuScreen::slotDepCallFwdSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotDepCallFwdSaveClicked"));
    if (!cosGate(131) || !lockGate() || !pendingGate() || !submitted(W_DEP_CALL_FWD, "submitViewData()"))
        return;
    const int sub = call(W_DEP_CALL_FWD, "getSubwindow()").toInt();
    if (sub == 0) {
        ChangeBlockingFeature(131);
    } else if (sub == 2 || sub == 3) {
        closeWindow(true);
        changeProcessingFeature(131);
    }
}

void MenuScreen::slotContactAddClicked()
{
    trace(QStringLiteral("MenuScreen::slotContactAddClicked"));
    if (!cosGate(6) || !lockGate() || !pendingGate() || !submitted(W_CONTACTS, "addClicked()"))
        return;
    changeProcessingFeature(6);
    ChangeBlockingFeature(6);
    call(W_CONTACTS, "setContactListIndex(int)", {-1});
    closeWindow(false);
    call(W_CONTACTS, "contactCountChanged()");
}

void MenuScreen::slotContactEditClicked()
{
    trace(QStringLiteral("MenuScreen::slotContactEditClicked"));
    if (!cosGate(6) || !lockGate() || !pendingGate() || !submitted(W_CONTACTS, "editClicked()"))
        return;
    changeProcessingFeature(6);
    ChangeBlockingFeature(6);
    call(W_CONTACTS, "setContactListIndex(int)", {-1});
    closeWindow(false);
}

void MenuScreen::slotContactDeleteClicked()
{
    trace(QStringLiteral("MenuScreen::slotContactDeleteClicked"));
    if (!cosGate(6) || !lockGate() || !pendingGate() || !submitted(W_CONTACTS, "deleteClicked()"))
        return;
    changeProcessingFeature(6);
    ChangeBlockingFeature(6);
}

void MenuScreen::slotKeyPadLockOkClicked()
{
    trace(QStringLiteral("MenuScreen::slotKeyPadLockOkClicked"));
    if (!call(W_LOCK_SCREEN, "getIsKeyPadLockScreen()").toBool()) {
        // The password step of Dynamic Lock; the password goes straight on.
        call(W_DYNAMIC_LOCK, "setKeypadPassword(QString)", {call(W_LOCK_SCREEN, "getKeypadPassword()")});
        call(W_LOCK_SCREEN, "changeVisibility(bool)", {false});
        call(W_LOCK_SCREEN, "changeFocus(bool)", {false});
        call(W_DYNAMIC_LOCK, "changeVisibility(bool)", {true});
        call(W_DYNAMIC_LOCK, "changeFocus(bool)", {true});
        return;
    }
    if (!cosGate(42) || !pendingGate() || !submitted(W_LOCK_SCREEN, "submitViewData()"))
        return;
    changeProcessingFeature(42);
    closeWindow(false);
}

void MenuScreen::slotPhoneSettingLanguageChanged()
{
    trace(QStringLiteral("MenuScreen::slotPhoneSettingLanguageChanged"));
    if (!lockGate() || !pendingGate() || !submitted(W_PHONE_SETTING, "submitLanguage()"))
        return;
    changeProcessingFeature(194);
    ChangeBlockingFeature(194);
    closeWindow(false);
}

void MenuScreen::slotBlfExternalNumSaveButtonClicked()
{
    trace(QStringLiteral("MenuScreen::slotBlfExternalNumSaveButtonClicked"));
    if (!lockGate() || !pendingGate() || !submitted(W_BLF_EXTERNAL, "submitViewData()"))
        return;
    if (gHomeScreen != nullptr)
        gHomeScreen->enableDisableDssSoftKey(dssSoftKeyIndex, true);
    dssSoftKeyIndex = -1;
    closeWindow(false);
}

void MenuScreen::slotBlfExtensionSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotBlfExtensionSaveClicked"));
    if (!lockGate() || !submitted(W_BLF_EXTENSION, "submitViewData()"))
        return;
    if (gHomeScreen != nullptr)
        gHomeScreen->enableDisableDssSoftKey(dssSoftKeyIndex, openedFeature != 103);
    dssSoftKeyIndex = -1;
    closeWindow(false);
}

void MenuScreen::slotBlfTrunkSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotBlfTrunkSaveClicked"));
    if (!lockGate() || !windowResult(W_BLF_TRUNK, "submitViewData()"))
        return;
    if (gHomeScreen != nullptr)
        gHomeScreen->enableDisableDssSoftKey(dssSoftKeyIndex, false);
    dssSoftKeyIndex = -1;
    closeWindow(false);
}

void MenuScreen::slotNwSettingSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotNwSettingSaveClicked"));
    submitted(W_NETWORK_SETTING, "submitViewData()");
    closeWindow(false);
}

void MenuScreen::slotOnSaveClickedForDebug()
{
    trace(QStringLiteral("MenuScreen::slotOnSaveClickedForDebug"));
    submitted(W_DEBUG, "submitViewData()");
    closeWindow(true);
}

void MenuScreen::slotAccoundCodeBackClicked()
{
    trace(QStringLiteral("MenuScreen::slotAccoundCodeBackClicked"));
    call(W_ACCOUNT_CODE, "closeAccountCodeName()");
}

void MenuScreen::slotDepCallFwdBackClicked()
{
    trace(QStringLiteral("MenuScreen::slotDepCallFwdBackClicked"));
    closeWindow(false);
}

void MenuScreen::slotContactBackClicked()
{
    trace(QStringLiteral("MenuScreen::slotContactBackClicked"));
    switch (screenState()) {
    case ScreenMenuView:
        if (gMainWindow != nullptr && gMainWindow->getUiState() < 34) {
            goToScreenState(ScreenStartUp);
            if (gMenuView != nullptr)
                gMenuView->setShortcutEditMode(false);
        } else if (gMenuView == nullptr || !gMenuView->closeGroupView()) {
            goToScreenState(ScreenHome);
        }
        break;
    case ScreenFeatureWindow:
        closeWindow(false);
        break;
    default:
        DebugMsg(QStringLiteral("menuscreen.qml: Non Menu state view try to call CloseWindow()"));
        break;
    }
}

// The window has set the hand-over variables; Contacts opens in pick mode.
#define REDIRECT_SLOT(slotName)                                                                                 \
    void MenuScreen::slotName()                                                                                 \
    {                                                                                                           \
        trace(QStringLiteral("MenuScreen::" #slotName));                                                        \
        openWindow(6);                                                                                          \
    }

REDIRECT_SLOT(slotCallPickUpRedirectToContact)
REDIRECT_SLOT(slotCallFeatureRedirectToContact)
REDIRECT_SLOT(slotHotlineRedirectToContact)
REDIRECT_SLOT(slotFollowMeRedirectToContact)
REDIRECT_SLOT(slotWalkInCosRedirectToContact)
REDIRECT_SLOT(slotPhoneSettingRedirectToContact)
REDIRECT_SLOT(slotCallFwdRedirectTocontact)
REDIRECT_SLOT(slotBlfExtensionRedirectToContact)
REDIRECT_SLOT(slotDepCallFwdRedirectToContact)
#undef REDIRECT_SLOT

void MenuScreen::slotContactBackToParentFeature()
{
    trace(QStringLiteral("MenuScreen::slotContactBackToParentFeature"));
    openWindow(fidOfRedirectedContact);
}


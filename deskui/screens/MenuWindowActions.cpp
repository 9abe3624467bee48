// The open window's actions: Call, Save, OK, Back and the number requests
// to the directory, each behind the gates its feature asks for.

#include "MenuScreen.h"

#include "AccountCodeScreen.h"
#include "CallLog.h"
#include "Contacts.h"
#include "DepGrpCallFwdScreen.h"
#include "DynamicLockScreen.h"
#include "LockScreen.h"
#include "MainWindow.h"
#include "MenuScreenParts.h"
#include "UiConstants.h"
#include "phonesettings/PhoneSetting.h"

#include <QDebug>

using namespace menuhost;

// Turns a button press in the open feature window into a guarded request. A typical slot runs
// cosGate and lockGate, then pendingGate for a save or callGate for a call, and last sends through
// the window itself inside submitted. The chains stop at the first refusal, so a later step never
// runs and the user sees one message. After a successful send many save slots pass their feature
// id to changeProcessingFeature and close the window. Several slots leave out some gates or ignore
// the result, so check each one before merging them.
void MenuScreen::slotCallClicked()
{
    trace(QStringLiteral(" MenuScreen::slotCallClicked"));
    // The order decides the message: with the keypad locked and a call request under way, the lock
    // message wins. A missing window and a call that did not go out both end in uiMsgCantServe.
    if (keypadLocked()) {
        toast(uiMsgKeypadLocked);
    } else if (ogProcessing()) {
        toast(uiMsgRequestPending);
    } else if (window(W_SELECTIVE_PORT) != nullptr && window(W_SELECTIVE_PORT)->processCallClicked()) {
        closeForCall();
    } else {
        toast(uiMsgCantServe);
    }
}

// --- Action slots ---

bool MenuScreen::cosGate(int featureId)
{
    if (cosEnabled(featureId))
        return true;
    // Unlike the other gates, this one also closes the window on refusal, so a caller must stop at
    // false and not go on working with it.
    toast(uiMsgNotAllowed);
    closeWindow(true);
    return false;
}

// A refusal leaves the window open, so the user can unlock and press again.
bool MenuScreen::lockGate()
{
    if (!keypadLocked())
        return true;
    toast(uiMsgKeypadLocked);
    return false;
}

// There is one processingFeature for all windows, so while it holds 16, a save for 14 is refused
// just like a second one for 16.
bool MenuScreen::pendingGate()
{
    if (processingFeature == kNone)
        return true;
    toast(uiMsgRequestPending);
    return false;
}

// Shows the same message as pendingGate but looks at ogProcessing instead. A pending save
// therefore does not hold back a call, nor a call request a save.
bool MenuScreen::callGate()
{
    if (!ogProcessing())
        return true;
    toast(uiMsgRequestPending);
    return false;
}

// False covers both a missing window and a refused submit. It shows no message itself; wrap it in
// submitted for that.
bool MenuScreen::submit(int w)
{
    return window(w) != nullptr && window(w)->submitViewData();
}

// The send happens while the argument is evaluated, so this must stand last in a chain of gates.
// Placed earlier, it would send before the later gates had been asked.
bool MenuScreen::submitted(bool sent)
{
    if (sent)
        return true;
    toast(uiMsgCantServe);
    return false;
}

// Call from the window; false when it is missing or nothing went out.
static bool CallFrom(FeatureWindowBase *window)
{
    return window != nullptr && window->processCallClicked();
}

void MenuScreen::slotCallPickUpCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotCallPickUpCallClicked"));
    // No gates here, and the result is dropped: the window closes even if no call went out.
    CallFrom(window(W_CALL_PICKUP));
    closeForCall();
}

void MenuScreen::slotCallFeatureCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotCallFeatureCallClicked"));
    // Gated by openedFeature rather than a fixed id, so the check follows whichever feature was
    // opened in this window.
    if (cosGate(openedFeature) && lockGate() && callGate() && submitted(CallFrom(window(W_CALL_FEATURE))))
        closeForCall();
}

void MenuScreen::slotContactCallClicked(int keyEvent)
{
    trace(QStringLiteral("MenuScreen::slotContactCallClicked(int) : keyEvent%1").arg(keyEvent));
    Contacts *contacts = own<Contacts>(W_CONTACTS);
    // callClicked returns a number, and anything but 0 counts as sent. The null test stands inside
    // submitted so that a missing contacts window gives the same message as a failed call.
    if (cosGate(6) && lockGate() && callGate()
        && submitted(contacts != nullptr && contacts->callClicked(keyEvent) != 0))
        closeForCall();
}

void MenuScreen::slotDialInConferenceCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotDialInConferenceCallClicked"));
    if (cosGate(22) && lockGate() && callGate() && submitted(CallFrom(window(W_DIAL_IN_CONFERENCE))))
        closeForCall();
}

void MenuScreen::slotCallLogCallClicked(int keyEvent)
{
    trace(QStringLiteral("MenuScreen::slotCallLogCallClicked(int) : keyEvent%1").arg(keyEvent));
    CallLog *log = own<CallLog>(W_CALL_LOG);
    if (cosGate(7) && lockGate() && callGate() && submitted(log != nullptr && log->processCallClicked(keyEvent) != 0))
        closeForCall();
}

void MenuScreen::slotCallFeatureOptionsCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotCallFeatureOptionsCallClicked"));
    // Only feature 25 is checked by cosGate; the window opened for another feature goes straight
    // to the lock and call gates. A failed call gives no message here, and the window stays open
    // after a good one.
    if (openedFeature == 25 && !cosGate(25))
        return;
    if (lockGate() && callGate())
        CallFrom(window(W_CALL_FEATURE_OPTIONS));
}

void MenuScreen::slotPinDialingCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotPinDialingCallClicked"));
    CallFrom(window(W_PIN_DIALING));
    closeWindow(true);
}

void MenuScreen::slotAccoundCodeCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotAccoundCodeCallClicked"));
    CallFrom(window(W_ACCOUNT_CODE));
    closeWindow(true);
}

// Save with gates C, K, P: processing feature and closeWindow(false).
#define SAVE_SLOT(slotName, feature, w)                                                                         \
    void MenuScreen::slotName()                                                                                 \
    {                                                                                                           \
        trace(QStringLiteral("MenuScreen::" #slotName));                                                        \
        if (!cosGate(feature) || !lockGate() || !pendingGate() || !submitted(submit(w)))                        \
            return;                                                                                             \
        changeProcessingFeature(feature);                                                                       \
        closeWindow(false);                                                                                     \
    }

// The one id serves both cosGate and changeProcessingFeature. For the first line that means
// cosGate(16), the lock and pending gates, submit(W_HOTLINE), then changeProcessingFeature(16) and
// closeWindow(false); a refusal returns before the last two.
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
    // The same chain as SAVE_SLOT, written out because the window is closed with true instead of
    // false.
    if (!cosGate(21) || !lockGate() || !pendingGate() || !submitted(submit(W_DND)))
        return;
    changeProcessingFeature(21);
    closeWindow(true);
}

void MenuScreen::slotCallFwdSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotCallFwdSaveClicked"));
    // submitted is called just for its message. The slot neither reports a processing feature nor
    // closes the window after a successful send.
    if (cosGate(12) && lockGate() && pendingGate())
        submitted(submit(W_CALL_FORWARD));
}

void MenuScreen::slotSaModeSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotSaModeSaveClicked"));
    if (cosGate(132) && lockGate() && pendingGate())
        submitted(submit(W_SA_MODE));
}

void MenuScreen::slotDepCallFwdSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotDepCallFwdSaveClicked"));
    if (!cosGate(131) || !lockGate() || !pendingGate() || !submitted(submit(W_DEP_CALL_FWD)))
        return;
    const DepGrpCallFwdScreen *fwd = own<DepGrpCallFwdScreen>(W_DEP_CALL_FWD);
    const int sub = fwd != nullptr ? fwd->getSubwindow() : 0;
    // The subwindow decides what follows a sent request: 0 blocks feature 131 and keeps the window
    // open, 2 and 3 close it and report the feature as processing, and other values do nothing
    // more. The number is read before closeWindow can run.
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
    Contacts *contacts = own<Contacts>(W_CONTACTS);
    // submitted passes only when contacts is not null, so the lines below use the pointer without
    // another test.
    if (!cosGate(6) || !lockGate() || !pendingGate() || !submitted(contacts != nullptr && contacts->addClicked() != 0))
        return;
    changeProcessingFeature(6);
    ChangeBlockingFeature(6);
    contacts->setContactListIndex(-1);
    closeWindow(false);
    // Called after closeWindow(false), so the Contacts object has to outlive the closing of its
    // window.
    contacts->contactCountChanged();
}

void MenuScreen::slotContactEditClicked()
{
    trace(QStringLiteral("MenuScreen::slotContactEditClicked"));
    Contacts *contacts = own<Contacts>(W_CONTACTS);
    // Follows the add path, except that contactCountChanged is not called, as an edit leaves the
    // number of contacts as it was.
    if (!cosGate(6) || !lockGate() || !pendingGate() || !submitted(contacts != nullptr && contacts->editClicked() != 0))
        return;
    changeProcessingFeature(6);
    ChangeBlockingFeature(6);
    contacts->setContactListIndex(-1);
    closeWindow(false);
}

void MenuScreen::slotContactDeleteClicked()
{
    trace(QStringLiteral("MenuScreen::slotContactDeleteClicked"));
    Contacts *contacts = own<Contacts>(W_CONTACTS);
    if (!cosGate(6) || !lockGate() || !pendingGate()
        || !submitted(contacts != nullptr && contacts->deleteClicked() != 0))
        return;
    // The window stays open after a delete, and the list index is not reset as it is after an add
    // or edit.
    changeProcessingFeature(6);
    ChangeBlockingFeature(6);
}

void MenuScreen::slotKeyPadLockOkClicked()
{
    trace(QStringLiteral("MenuScreen::slotKeyPadLockOkClicked"));
    LockScreen *lock = own<LockScreen>(W_LOCK_SCREEN);
    if (lock == nullptr || !lock->getIsKeyPadLockScreen()) {
        // The password step of Dynamic Lock; the password goes straight on.
        DynamicLockScreen *dynamicLock = own<DynamicLockScreen>(W_DYNAMIC_LOCK);
        if (lock != nullptr) {
            // The password is read before the lock screen is hidden and handed to the Dynamic Lock
            // window, which is shown next. Nothing is submitted on this path, so no gate is asked.
            if (dynamicLock != nullptr)
                dynamicLock->setKeypadPassword(lock->getKeypadPassword());
            lock->changeVisibility(false);
            lock->changeFocus(false);
        }
        if (dynamicLock != nullptr) {
            dynamicLock->changeVisibility(true);
            dynamicLock->changeFocus(true);
        }
        return;
    }
    // Here the lock screen serves feature 42 itself. lockGate is left out, while the other two
    // gates still apply.
    if (!cosGate(42) || !pendingGate() || !submitted(submit(W_LOCK_SCREEN)))
        return;
    changeProcessingFeature(42);
    closeWindow(false);
}

void MenuScreen::slotPhoneSettingLanguageChanged()
{
    trace(QStringLiteral("MenuScreen::slotPhoneSettingLanguageChanged"));
    PhoneSetting *settings = own<PhoneSetting>(W_PHONE_SETTING);
    // No cosGate on this path. A null settings pointer fails inside submitted, so the user still
    // gets a message.
    if (!lockGate() || !pendingGate() || !submitted(settings != nullptr && settings->submitLanguage()))
        return;
    changeProcessingFeature(194);
    ChangeBlockingFeature(194);
    closeWindow(false);
}

void MenuScreen::slotBlfExternalNumSaveButtonClicked()
{
    trace(QStringLiteral("MenuScreen::slotBlfExternalNumSaveButtonClicked"));
    if (!lockGate() || !pendingGate() || !submitted(submit(W_BLF_EXTERNAL)))
        return;
    // The key index must be used before it is reset to -1 below. The reset happens even without a
    // home screen, so an old index is not left for the next save.
    if (gHomeScreen != nullptr)
        gHomeScreen->enableDisableDssSoftKey(dssSoftKeyIndex, true);
    dssSoftKeyIndex = -1;
    closeWindow(false);
}

void MenuScreen::slotBlfExtensionSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotBlfExtensionSaveClicked"));
    if (!lockGate() || !submitted(submit(W_BLF_EXTENSION)))
        return;
    // The flag is false for feature 103 and true for the others, and openedFeature is read before
    // the window closes. This slot does not ask pendingGate, unlike the external number save.
    if (gHomeScreen != nullptr)
        gHomeScreen->enableDisableDssSoftKey(dssSoftKeyIndex, openedFeature != 103);
    dssSoftKeyIndex = -1;
    closeWindow(false);
}

void MenuScreen::slotBlfTrunkSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotBlfTrunkSaveClicked"));
    // Uses submit without submitted, so a failed save returns with no message and leaves the
    // window open.
    if (!lockGate() || !submit(W_BLF_TRUNK))
        return;
    if (gHomeScreen != nullptr)
        gHomeScreen->enableDisableDssSoftKey(dssSoftKeyIndex, false);
    dssSoftKeyIndex = -1;
    closeWindow(false);
}

void MenuScreen::slotNwSettingSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotNwSettingSaveClicked"));
    // The result only chooses whether a message appears; the window closes either way.
    submitted(submit(W_NETWORK_SETTING));
    closeWindow(false);
}

void MenuScreen::slotOnSaveClickedForDebug()
{
    trace(QStringLiteral("MenuScreen::slotOnSaveClickedForDebug"));
    submitted(submit(W_DEBUG));
    closeWindow(true);
}

void MenuScreen::slotAccoundCodeBackClicked()
{
    trace(QStringLiteral("MenuScreen::slotAccoundCodeBackClicked"));
    if (AccountCodeScreen *codes = own<AccountCodeScreen>(W_ACCOUNT_CODE))
        codes->closeAccountCodeName();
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
        // In the menu, a UI state below 34 leads back to start-up and ends shortcut editing.
        // Otherwise Back first tries to close an open group: from the settings group one press
        // returns to the main menu, and a further press, with no group left to close, goes home. A
        // missing menu view also goes home.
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

void MenuScreen::redirectToContact()
{
    trace(QStringLiteral("MenuScreen::redirectToContact from %1").arg(openedFeature));
    openWindow(6);
}

void MenuScreen::slotContactBackToParentFeature()
{
    trace(QStringLiteral("MenuScreen::slotContactBackToParentFeature"));
    // Depends on fidOfRedirectedContact already holding the parent's id; it is neither set nor
    // cleared here, and redirectToContact does not set it either.
    openWindow(fidOfRedirectedContact);
}


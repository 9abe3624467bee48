/*
 * Builds and owns the feature windows of the menu and decides which one is open, by feature id. A
 * request enters at openWindow, which turns it away, sends it as a toggle or passes it through
 * openInState3 to openFeature; closeWindow undoes this through closeFeature and then restores the
 * main window's screen state. The paths share openedFeature, processingFeature and
 * blockingFeature, and closeFeature mostly leaves openedFeature set because closeWindow still
 * reads it. Window factories must be registered before the constructor runs. A window that could
 * not be built leaves a null slot, which the helpers tolerate.
 */
#include "MenuScreen.h"

#include "AlarmAndReminder.h"
#include "AppMenu.h"
#include "AutoRedial.h"
#include "CallFeature.h"
#include "CallHandler.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "Contacts.h"
#include "DebugCnfg.h"
#include "DoNotDisturb.h"
#include "FeatureKinds.h"
#include "FeatureWindowKit.h"
#include "FunctionKeys.h"
#include "GeneralCnfg.h"
#include "Hotline.h"
#include "Image.h"
#include "KeyboardHost.h"
#include "LockScreen.h"
#include "MainWindow.h"
#include "MenuScreenParts.h"
#include "MenuView.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "SAModeScreen.h"
#include "TextLabel.h"
#include "TolvaDoor.h"
#include "TrunkRes.h"
#include "UiConstants.h"
#include "WiFiSetting.h"

#include <QDebug>
#include <QHash>

using namespace menuhost;

namespace {

// Hiding order of changeVisibility(false).
const HostWindow_e kHideOrder[] = {
    W_ALARM, W_DND, W_DYNAMIC_LOCK, W_DIAL_IN_CONFERENCE, W_CALL_FEATURE_OPTIONS, W_ACCOUNT_CODE, W_PIN_DIALING,
    W_HOTLINE, W_CALL_FEATURE, W_FOLLOW_ME, W_CALL_PICKUP, W_SELECTIVE_PORT, W_WALK_IN, W_USER_PASSWORD,
    W_PHONE_SETTING, W_NETWORK_SETTING, W_WIFI_SETTING, W_PHONE_STATUS, W_DEBUG, W_CONTACTS, W_LOCK_SCREEN,
    W_CALL_LOG, W_CALL_FORWARD, W_BLF_EXTENSION, W_BLF_TRUNK, W_BLF_EXTERNAL, W_DEP_CALL_FWD, W_SA_MODE,
};

QHash<int, MenuScreen::WindowFactory> &WindowFactories()
{
    // A local static is created on first use, so factories can be registered even while other
    // files' globals are still being initialised.
    static QHash<int, MenuScreen::WindowFactory> factories;
    return factories;
}

// The window that shows a feature id; -1 for none.
int FeatureWindowOf(int id)
{
    // Several ids can share a window, as 11, 28, 30, 34 and 35 do. Ids handled without a window,
    // such as 47, 52 or 60, give -1, so callers test for a negative result. For 15 this names only
    // the lock screen; openFeature and closeFeature treat its dynamic lock window separately.
    switch (id) {
    case 6: return W_CONTACTS;
    case 7: case 8: return W_CALL_LOG;
    case 9: case 45: return W_CALL_PICKUP;
    case 11: case 28: case 30: case 34: case 35: return W_CALL_FEATURE;
    case 12: return W_CALL_FORWARD;
    case 14: return W_FOLLOW_ME;
    case 15: case 42: return W_LOCK_SCREEN;
    case 16: return W_HOTLINE;
    case 17: case 19: return W_ALARM;
    case 21: return W_DND;
    case 22: return W_DIAL_IN_CONFERENCE;
    case 25: case 71: return W_CALL_FEATURE_OPTIONS;
    case 32: return W_WALK_IN;
    case 33: return W_USER_PASSWORD;
    case 37: return W_SELECTIVE_PORT;
    case 39: case 40: case 41: return W_ACCOUNT_CODE;
    case 48: case 103: case 249: return W_BLF_EXTENSION;
    case 104: return W_BLF_TRUNK;
    case 112: return W_PIN_DIALING;
    case 131: return W_DEP_CALL_FWD;
    case 132: return W_SA_MODE;
    case 194: return W_PHONE_SETTING;
    case 195: return W_NETWORK_SETTING;
    case 196: return W_WIFI_SETTING;
    case 197: return W_DEBUG;
    case 199: return W_PHONE_STATUS;
    case 250: return W_BLF_EXTERNAL;
    default: return -1;
    }
}

}  // namespace

void MenuScreen::setWindowFactory(HostWindow_e window, WindowFactory factory)
{
    // A second factory for the same window replaces the first. The constructor is what reads the
    // table, so a change does not touch windows already built.
    WindowFactories().insert(window, std::move(factory));
}

void MenuScreen::clearWindowFactories()
{
    WindowFactories().clear();
}

// --- Construction ---

MenuScreen::MenuScreen(QWidget *parent) : MenuScreenBase(parent)
{
    // Set before the windows are built, so that code they run while being made already finds this
    // host.
    gMenuScreen = this;
    setObjectName(QStringLiteral("MenuScreen"));
    if (parent != nullptr)
        setGeometry(0, 0, parent->width(), parent->height());
    qDebug() << "MenuScreen Constructor Start";
    openedFeature = blockingFeature = processingFeature = kNone;
    dssSoftKeyIndex = -1;
    focusedFieldIndex = 0;
    voiceMailOptionOpen = false;

    background = new Image(0, 0, imagePathPrefix + QStringLiteral("App_Background.png"), this, IMAGE_TOP_LEFT, 0,
                            true, true, true, false);
    // Created without a parent, so the destructor has to delete it.
    voiceMailOptionModel = new ComboBoxListModel(nullptr);
    fillVoiceMailOptions();

    for (int w = 0; w < W_COUNT; ++w) {
        const WindowSpec &spec = kWindows[w];
        // A missing entry, an empty factory and a factory that returns null all end the same way:
        // the slot stays null, the class name is noted and the loop goes on with the next window.
        const auto it = WindowFactories().constFind(w);
        FeatureWindowBase *made = (it != WindowFactories().constEnd() && *it) ? (*it)(this) : nullptr;
        windows[w] = made;
        if (made == nullptr) {
            unresolvedEnds.noteMissing(spec.className);
            continue;
        }
        // A window of the wrong class is reported but kept, so it can still be shown and hidden
        // through the base class. With expected class A and actual class B the note reads "A (not
        // a A: B)".
        if (spec.ofItsClass != nullptr && !spec.ofItsClass(made))
            unresolvedEnds.note(QStringLiteral("%1 (not a %1: %2)")
                                    .arg(QLatin1String(spec.className),
                                         QLatin1String(made->metaObject()->className())));
        if (spec.hideAtOnce)
            made->setVisible(false);
    }
    gAlarm = own<AlarmAndReminder>(W_ALARM);
    gCallFeature = own<CallFeature>(W_CALL_FEATURE);
    gSaMode = own<SAModeScreen>(W_SA_MODE);
    // Runs after the loop, when every slot is either filled or known to be missing, so the wiring
    // does not depend on the order of building.
    wireWindows();
    // Qt shows a child together with its parent unless the child was hidden explicitly. Without
    // this loop, showing the menu screen would bring up every window at once.
    for (FeatureWindowBase *w : windows)
        if (w != nullptr)
            w->setVisible(false);

    connections << connect(this, &MenuScreen::sigClosingQwerty, this, &MenuScreen::slotClosingQwerty);
    connections << connect(this, &MenuScreen::sigYesConfirmed, this, &MenuScreen::slotYesConfirmed);
    connections << connect(this, &MenuScreen::sigNoConfirmed, this, &MenuScreen::slotNoConfirmed);
    // Without the AppMenu model the menu still works, but nothing reports errors or the end of a
    // request to it.
    if (gAppMenuDb != nullptr) {
        connections << connect(gAppMenuDb, &AppMenu::sigLocalErrorReceived, this,
                               &MenuScreen::slotSigLocalErrorReceived);
        connections << connect(gAppMenuDb, &AppMenu::sigStopProcessing, this, &MenuScreen::slotSigStopProcessing);
        connections << connect(gAppMenuDb, &AppMenu::sigMaintenanceFeatureChanged, this,
                               &MenuScreen::slotSigMaintenanceFeatureChanged);
    }
    // The hook looks the host up on each call instead of capturing this, so it does nothing when
    // there is no menu screen.
    KeyboardHost().closingQwerty = [](int featureId) {
        if (MenuScreen *host = qobject_cast<MenuScreen *>(gMenuScreen))
            host->slotClosingQwerty(featureId);
    };
    // The cast keeps the low eight bits of the key value, so 300 would arrive as 44.
    FunctionKeys().accessDssKeyFeature = [](int keyValue) { accessDssKeyFeature((unsigned char)keyValue); };
    for (const QString &end : unresolvedEnds.entries())
        qWarning().noquote() << "MenuScreen: unresolved" << end;

    setVisible(false);
    qDebug() << "MenuScreen Constructor End";
}

MenuScreen::~MenuScreen()
{
    // Signals are cut first, so none can reach a slot while the windows below are being deleted.
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    KeyboardHost().closingQwerty = nullptr;
    FunctionKeys().accessDssKeyFeature = nullptr;
    delete background;
    // The loop takes each pointer by reference, so its slot is null as soon as the window is gone.
    // Deleting a child widget also removes it from its parent, so QWidget's destructor does not
    // delete it again.
    for (FeatureWindowBase *&w : windows) {
        delete w;
        w = nullptr;
    }
    delete voiceMailOptionModel;
    gAlarm = nullptr;
    gCallFeature = nullptr;
    gSaMode = nullptr;
    // A menu screen built later may have taken over the global, and then it must stay.
    if (gMenuScreen == this)
        gMenuScreen = nullptr;
}

// --- Helpers ---

void MenuScreen::trace(const QString &line) const
{
    if (gPrintFuncDebug)
        qDebug().noquote() << line;
}

void MenuScreen::showAndFocus(int w)
{
    FeatureWindowBase *win = window(w);
    if (win == nullptr)
        return;
    // isVisible is also false while a parent is hidden, so changeVisibility(true) may reach a
    // window that was shown before. Focus is given in either case.
    if (!win->isVisible())
        win->changeVisibility(true);
    win->changeFocus(true);
}

void MenuScreen::showAndSetFocus(int w)
{
    FeatureWindowBase *win = window(w);
    if (win == nullptr)
        return;
    if (!win->isVisible())
        win->changeVisibility(true);
    // Uses Qt's own focus instead of changeFocus. openFeature takes this way for 17, 21 and 199.
    win->setFocus(Qt::OtherFocusReason);
}

bool MenuScreen::ask(int w, bool isForcefully)
{
    // True means the window may close. A forced close or a missing window is not asked; otherwise
    // procBackClicked runs with all its effects, and any answer but kNotHandleLocally means the
    // window used the Back itself and stays.
    if (isForcefully || window(w) == nullptr)
        return true;
    return window(w)->procBackClicked() == kNotHandleLocally;
}

bool MenuScreen::hide(int w)
{
    if (FeatureWindowBase *win = window(w))
        win->changeVisibility(false);
    // Always true, a missing window included, so that closeFeature can return this call as its own
    // result.
    return true;
}

bool MenuScreen::visible(int w) const
{
    return window(w) != nullptr && window(w)->isVisible();
}

int MenuScreen::screenState() const
{
    return gMainWindow != nullptr ? gMainWindow->getCurrentScreenState() : ScreenStartUp;
}

void MenuScreen::goToScreenState(int state)
{
    if (gMainWindow == nullptr)
        return;
    // The current state has to be saved before it is overwritten, because closeWindow returns to
    // it. From ScreenHome to ScreenFeatureWindow, ScreenHome becomes the previous state.
    gMainWindow->setPreviousScreenState(gMainWindow->getCurrentScreenState());
    gMainWindow->setCurrentScreenState(state);
}

void MenuScreen::callScreenBehind()
{
    // The call screen's z value and the main window's flag are opposites and change together: 0
    // and 1 here, 1 and 0 in callScreenFront.
    if (gCallScreen != nullptr)
        gCallScreen->setZvalue(0);
    if (gMainWindow != nullptr)
        gMainWindow->setViewZChanged(1);
}

void MenuScreen::callScreenFront()
{
    if (gCallScreen != nullptr)
        gCallScreen->setZvalue(1);
    if (gMainWindow != nullptr)
        gMainWindow->setViewZChanged(0);
}

bool MenuScreen::keypadLocked() const
{
    const GeneralCnfg *general = gGeneralCnfgDb;
    // Without the configuration model the keypad counts as unlocked.
    return general != nullptr && general->keypadLockEnableflag();
}

bool MenuScreen::cosEnabled(int featureId) const
{
    // The range is checked before the cast because quint8 wraps: 277 would become 21 and give the
    // flag of another feature. Without the model the answer is false.
    return gAppMenuDb != nullptr && featureId >= 0 && featureId <= 255 && gAppMenuDb->getCosEnableFlag(quint8(featureId));
}

bool MenuScreen::setEnabled(int featureId) const
{
    return gAppMenuDb != nullptr && featureId >= 0 && featureId <= 255 && gAppMenuDb->getsetEnableFlag(quint8(featureId));
}

bool MenuScreen::ogProcessing() const
{
    return gCallScreen != nullptr && gCallScreen->getIsOGProcessing();
}

int MenuScreen::activeCallState() const
{
    // 23 stands in when there is no call screen. It is neither 21 nor 22, the states for which
    // closeFeature sends a facility.
    return gCallScreen != nullptr ? gCallScreen->getActiveCallState() : 23;
}

void MenuScreen::toast(const QString &text) const
{
    fwin::Toast(text);
}

// --- Opening ---

void MenuScreen::openWindow(int featureId)
{
    qDebug() << " openWindow for featureId" << featureId << " openedFeature " << openedFeature;
    if (OneOf(featureId, {29, 31, 36, 44})) {
        toast(uiMsgNotAllowed);
        return;
    }
    // While 39 is being processed, its companions 40 and 41 are dropped without a message.
    if ((featureId == 40 || featureId == 41) && processingFeature == 39)
        return;
    // A repeated request for the feature in progress is not sent again. It only ends a pending
    // contact redirect and puts the contact filter back to 2.
    if (featureId == processingFeature) {
        if (fidOfRedirectedContact != kNone) {
            fidOfRedirectedContact = kNone;
            typeFilterInContact = 2;
        }
        return;
    }
    // 52, 54 and a reserved trunk (60) show the home screen's call-back and
    // sync list, which holds their rows.
    const auto showCallBackAndSyncList = [this] {
        if (screenState() == ScreenCall)
            callScreenBehind();
        goToScreenState(ScreenHome);
        if (gHomeScreen != nullptr)
            gHomeScreen->openCallBackAndSyncList();
    };
    if (featureId == 52 || featureId == 54) {
        const GeneralCnfg *general = gGeneralCnfgDb;
        AutoRedial *autoRedial = gAutoRedialDb;
        // Each id has its own model and flag, and a missing model counts as not available. Unlike
        // 60 below, an unavailable 52 or 54 is dropped without a toast.
        const bool available = featureId == 52 ? general != nullptr && general->acbEnableFlag()
                                               : autoRedial != nullptr && autoRedial->list().getAutoRedialFlag();
        if (available)
            showCallBackAndSyncList();
        return;
    }
    if (featureId == 60) {
        TrunkRes *trunkRes = gTrunkResDb;
        if (trunkRes == nullptr || !trunkRes->list().trunkResEnableFlag())
            toast(uiMsgNotAllowed);
        else
            showCallBackAndSyncList();
        return;
    }
    if (featureId == 38) {
        if (screenState() == ScreenCall)
            callScreenBehind();
        goToScreenState(ScreenHome);
        if (gHomeScreen != nullptr)
            gHomeScreen->openPresenceList();
        return;
    }
    // On the call screen a pending redirect is given up. closeFeature is used instead of
    // closeWindow, so the screen state is left alone.
    if (screenState() == ScreenCall && fidOfRedirectedContact != kNone) {
        fidOfRedirectedContact = kNone;
        closeFeature(true);
    }
    // Asking again for the open feature just shows and focuses it, without passing the keypad and
    // permission checks below.
    if (featureId == openedFeature) {
        openInState3(featureId);
        return;
    }
    // Only one feature is open at a time. During a call just the window goes and the screen state
    // stays ScreenCall; elsewhere closeWindow also returns to the previous state.
    if (openedFeature != kNone) {
        if (screenState() == ScreenCall)
            closeFeature(true);
        else
            closeWindow(true);
    }
    // These ids open before the keypad lock and permission checks, so neither applies to them.
    if (OneOf(featureId, {48, 103, 104, 249, 250, 71})) {
        openInState3(featureId);
        return;
    }
    if (gMenuView != nullptr && gMenuView->openGroupView(featureId)) {
        if (gMainWindow != nullptr) {
            // Home is set explicitly, whatever was on screen before, so leaving the group view
            // does not lead back to a closed feature.
            gMainWindow->setPreviousScreenState(ScreenHome);
            gMainWindow->setCurrentScreenState(ScreenMenuView);
        }
        return;
    }
    // The listed ids still work on a locked keypad. Among them is 42, the lock screen itself.
    if (keypadLocked() && !OneOf(featureId, {42, 195, 196, 197, 198, 199})) {
        toast(tr("Keypad is locked"));
        return;
    }
    if (featureId == 39 && !keypadLocked()) {
        openInState3(featureId);
        return;
    }
    // True means the request is finished, even if it was refused with a toast. Toggles come before
    // the permission check below, so it does not stop them.
    if (processToogleFeature(featureId))
        return;
    if (!cosEnabled(featureId)) {
        toast(uiMsgNotAllowed);
        return;
    }
    if (featureId == 112) {
        openInState3(featureId);
        return;
    }
    if (FeatureKind(featureId) == 1) {
        processMenuCallFeature(featureId);
        return;
    }
    // While a contact is being fetched for another feature the field index is kept, so that the
    // field it is meant for stays the chosen one.
    if (fidOfRedirectedContact == kNone)
        focusedFieldIndex = 0;
    // Feature 47 has no window, so openInState3 would drop it. openFeature has a case for it.
    if (featureId == 47) {
        openFeature(47);
        return;
    }
    openInState3(featureId);
}

void MenuScreen::openInState3(int featureId)
{
    // An id without a window never leaves the user on an empty layer.
    const int w = FeatureWindowOf(featureId);
    if (w < 0 || window(w) == nullptr) {
        DebugMsg(QStringLiteral("openWindowFn -FeatureId has no window %1").arg(featureId));
        return;
    }
    goToScreenState(ScreenFeatureWindow);
    openFeature(featureId);
}

bool MenuScreen::processToogleFeature(int featureId)
{
    trace(QStringLiteral(" MenuScreen::processToogleFeature %1").arg(featureId));
    // Stays false when the model is missing or does not take the request; both end in the toast at
    // the bottom.
    bool sent = false;
    switch (featureId) {
    case 16:
        // With a redirect pending for 16, or its flag not set, false lets openWindow go on and
        // show the hotline window instead. Feature 32 follows the same rule.
        if (fidOfRedirectedContact == 16 || !setEnabled(16))
            return false;
        sent = gHotlineDb != nullptr && gHotlineDb->submitViewData();
        break;
    case 21:
        if (!setEnabled(21))
            return false;
        sent = gDoNotDisturbDb != nullptr && gDoNotDisturbDb->submitViewData();
        break;
    case 43:
        // Either flag alone is enough; the request is refused only when both are off.
        if (!cosEnabled(43) && !setEnabled(43)) {
            toast(uiMsgNotAllowed);
            return true;
        }
        sent = gGeneralCnfgDb != nullptr && gGeneralCnfgDb->submitViewData(43);
        break;
    case 32:
        if (fidOfRedirectedContact == 32 || !setEnabled(32))
            return false;
        sent = gGeneralCnfgDb != nullptr && gGeneralCnfgDb->submitViewData(32);
        break;
    case 189:
        sent = gTolvaDoorDb != nullptr && gTolvaDoorDb->submitViewData();
        break;
    case 198: {
        DebugCnfg *debugModel = gDebugCnfgDb;
        const bool running = debugModel != nullptr && debugModel->pcapEnableFlag();
        const WiFiSetting *wifi = qobject_cast<WiFiSetting *>(window(W_WIFI_SETTING));
        const bool wifiOn = wifi != nullptr && wifi->getWifiConnectivityFlag();
        // Only starting is blocked: with Wi-Fi on, connectionStatus has to be 7. A capture that is
        // already running can be stopped in any state.
        if (!running && wifiOn && connectionStatus != 7) {
            toast(tr("Can't start PCAP"));
            return true;
        }
        if (debugModel == nullptr || !debugModel->submitPcapData()) {
            toast(uiMsgCantServe);
            return true;
        }
        // The flag is read again after the submit, since running still holds the value from before
        // it.
        toast(debugModel->pcapEnableFlag() ? tr("PCAP Started") : tr("PCAP stopped"));
        return true;
    }
    default:
        return false;
    }
    // The id stays in processingFeature until slotSigStopProcessing gets the same id, a local
    // error arrives or a window is closed by force. After 21 is sent, pressing 21 again is
    // therefore ignored.
    if (sent)
        changeProcessingFeature(featureId);
    else
        toast(uiMsgCantServe);
    return true;
}

void MenuScreen::processMenuCallFeature(int featureId)
{
    // FeatureKind may give 1 for ids this method does not know; those are logged and go no
    // further.
    if (!OneOf(featureId, {11, 28, 30, 34, 35, 37})) {
        WarningMsg(QStringLiteral("processMenuCallFeatureFn FeatureId is not a call:%1").arg(featureId));
        return;
    }
    if (ogProcessing()) {
        toast(uiMsgRequestPending);
        return;
    }
    focusedFieldIndex = 0;
    openInState3(featureId);
}

void MenuScreen::openFeature(int featureId)
{
    qDebug() << " In openFeature featureId is " << featureId << " Prevoios Open Feature " << openedFeature;
    // Set before the window is shown, so code that runs during showing already sees the new
    // feature.
    openedFeature = featureId;
    if (gCallScreen != nullptr && gCallScreen->isVisible()) {
        if (gMainWindow != nullptr)
            gMainWindow->setViewZChanged(1);
        gCallScreen->setZvalue(0);
    }
    switch (featureId) {
    case 15:
        // Features 15 and 42 share the lock screen, so its mode has to be set before it is shown:
        // false here, true for 42.
        if (LockScreen *lock = own<LockScreen>(W_LOCK_SCREEN))
            lock->setIsKeyPadLockScreen(false);
        if (visible(W_DYNAMIC_LOCK))
            window(W_DYNAMIC_LOCK)->changeFocus(true);
        else
            showAndFocus(W_LOCK_SCREEN);
        return;
    case 17:
        showAndSetFocus(W_ALARM);
        return;
    case 21:
        showAndSetFocus(W_DND);
        return;
    case 199:
        showAndSetFocus(W_PHONE_STATUS);
        return;
    case 42:
        if (LockScreen *lock = own<LockScreen>(W_LOCK_SCREEN))
            lock->setIsKeyPadLockScreen(true);
        showAndFocus(W_LOCK_SCREEN);
        return;
    case 47:
        // With messages waiting, a call screen gives way to the home screen. With a count of 0 it
        // stays, and the voice mail feature opens in both cases.
        if (gGeneralCnfgDb != nullptr && gGeneralCnfgDb->msgWaitCount() != 0
            && screenState() == ScreenCall) {
            callScreenBehind();
            goToScreenState(ScreenHome);
        }
        openVoiceMailFeature();
        return;
    default:
        break;
    }
    const int w = FeatureWindowOf(featureId);
    if (w < 0) {
        DebugMsg(QStringLiteral("openFeatureFn -FeatureId not handle %1").arg(featureId));
        return;
    }
    showAndFocus(w);
}

// --- Closing ---

bool MenuScreen::closeFeature(bool isForcefully)
{
    qDebug() << "  MenuScreen::closeFeature isForcefully" << Bool(isForcefully) << " openedFeature "
             << openedFeature;
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    if (list != nullptr && list->isVisible()) {
        // While a preview plays, this call only clears the flag and returns false, even when
        // forced. The list and the feature stay for the next call.
        if (list->m_isPreviewPlaying) {
            list->m_isPreviewPlaying = false;
            return false;
        }
        list->visibleChanged(false);
    }
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(3);
    else if (KeyboardHost().changeCurrentQwertyType)
        KeyboardHost().changeCurrentQwertyType(3);

    // Copied because the cases for 38 and 47 reset openedFeature themselves.
    const int id = openedFeature;
    switch (id) {
    case 6:
    case 7:
    case 8: {
        const int w = id == 6 ? W_CONTACTS : W_CALL_LOG;
        // The dialog is hidden only after the window has agreed to close, so a refused Back leaves
        // it standing.
        if (!ask(w, isForcefully))
            return false;
        if (gConfirmationDialog != nullptr)
            gConfirmationDialog->setVisible(false);
        return hide(w);
    }
    case 9:
    case 45:
        return hide(W_CALL_PICKUP);
    case 11:
    case 28:
    case 30:
    case 35:
        return hide(W_CALL_FEATURE);
    case 15:
        // A forced close hides both possible windows without asking. Otherwise a visible dynamic
        // lock window is asked first, and only without it is the lock screen hidden.
        if (isForcefully) {
            hide(W_LOCK_SCREEN);
            return hide(W_DYNAMIC_LOCK);
        }
        if (visible(W_DYNAMIC_LOCK))
            return ask(W_DYNAMIC_LOCK, false) && hide(W_DYNAMIC_LOCK);
        return hide(W_LOCK_SCREEN);
    case 14:
        return hide(W_FOLLOW_ME);
    case 33:
        return hide(W_USER_PASSWORD);
    case 42:
        return hide(W_LOCK_SCREEN);
    case 25:
    case 71:
        hide(W_CALL_FEATURE);
        return hide(W_CALL_FEATURE_OPTIONS);
    case 38:
        // Feature 38 has no window here. The false makes closeWindow stop early, so openedFeature
        // has to be cleared at this point.
        openedFeature = kNone;
        return false;
    case 39:
    case 40:
    case 41:
        if (window(W_ACCOUNT_CODE) != nullptr)
            window(W_ACCOUNT_CODE)->procBackClicked();
        hide(W_ACCOUNT_CODE);
        // Sent only when the user leaves during call state 21, not on a forced close. Feature 112
        // does the same for state 22.
        if (!isForcefully && activeCallState() == 21 && gCallHandlerDb != nullptr)
            gCallHandlerDb->sendFacility(191);
        return true;
    case 47:
        if (list != nullptr)
            list->visibleChanged(false);
        openedFeature = kNone;
        voiceMailOptionOpen = false;
        return true;
    case 48:
    case 103:
    case 249:
        // Asked directly and not through ask(), so this window can refuse even a forced close.
        if (window(W_BLF_EXTENSION) != nullptr && window(W_BLF_EXTENSION)->procBackClicked() != kNotHandleLocally)
            return false;
        return hide(W_BLF_EXTENSION);
    case 112:
        hide(W_PIN_DIALING);
        if (!isForcefully && activeCallState() == 22 && gCallHandlerDb != nullptr)
            gCallHandlerDb->sendFacility(191);
        return true;
    case 250:
        dssSoftKeyIndex = -1;
        return hide(W_BLF_EXTERNAL);
    default:
        break;
    }
    const int w = FeatureWindowOf(id);
    if (w < 0) {
        DebugMsg(QStringLiteral("clsoeFeatureFn -FeatureId not handle %1").arg(id));
        return false;
    }
    // The hide runs only if the window agrees. On an ordinary Back in 16, the hotline window may
    // first leave an inner page, and then the result is false.
    return ask(w, isForcefully) && hide(w);
}

void MenuScreen::closeWindow(bool isForcefully)
{
    qDebug() << "  closeWindow isForcefully" << Bool(isForcefully) << " openedFeature " << openedFeature;
    // Processing ends first, so it is cleared even if the feature then refuses to close.
    if (isForcefully)
        changeProcessingFeature(kNone);
    if (!closeFeature(isForcefully))
        return;
    if (gMainWindow != nullptr) {
        MainWindow *mw = gMainWindow;
        // Feature 39 changes the screen only if its window layer is still the current state.
        // Coming from a call it returns to the call and sets the previous state to Home, so that
        // the next step back does not lead to the closed window.
        if (openedFeature == 39) {
            if (mw->getCurrentScreenState() == ScreenFeatureWindow) {
                if (mw->getPreviousScreenState() == ScreenCall) {
                    mw->setPreviousScreenState(ScreenHome);
                    mw->setCurrentScreenState(ScreenCall);
                    if (gCallScreen != nullptr)
                        gCallScreen->setFocus(Qt::OtherFocusReason);
                    callScreenFront();
                } else {
                    mw->setCurrentScreenState(mw->getPreviousScreenState());
                }
            }
        } else if (openedFeature == 112) {
            // If the call screen is already current, it only needs to come to the front. If the
            // window was opened from a call, or the call is still in state 22, the way back is
            // Home.
            if (mw->getCurrentScreenState() == ScreenCall) {
                mw->setPreviousScreenState(ScreenHome);
                if (gCallScreen != nullptr)
                    gCallScreen->setFocus(Qt::OtherFocusReason);
                callScreenFront();
            } else if (mw->getPreviousScreenState() == ScreenCall || activeCallState() == 22) {
                mw->setCurrentScreenState(ScreenHome);
            } else {
                mw->setCurrentScreenState(mw->getPreviousScreenState());
            }
        } else {
            // The usual way back. Opening 21 from Home stored Home as the previous state, so it
            // becomes current again here. If that state is the call screen, it is also raised.
            mw->setCurrentScreenState(mw->getPreviousScreenState());
            if (mw->getCurrentScreenState() == ScreenCall) {
                mw->setPreviousScreenState(ScreenHome);
                callScreenFront();
            }
        }
    }
    if (gMenuView != nullptr)
        gMenuView->currentViewChanged();
    // Cleared last, because the branches above choose by it.
    openedFeature = kNone;
    ChangeBlockingFeature(kNone);
}

// A window a call went out from is gone, not behind the call screen: no
// longer the open feature, it is neither refocused when the call screen
// leaves nor handed the keys typed on the screen under it. Where no call
// screen came up, the window closes as Back would have closed it.
void MenuScreen::closeForCall()
{
    qDebug() << "  closeForCall openedFeature " << openedFeature;
    if (screenState() != ScreenCall) {
        closeWindow(true);
        return;
    }
    // The result is ignored: the feature counts as closed even if its window refused. The screen
    // state and processingFeature stay as they are, since the call goes on.
    closeFeature(true);
    openedFeature = kNone;
}

void MenuScreen::changeVisibility(bool show)
{
    trace(QStringLiteral("MenuScreen::changeVisibility %1 %2").arg(Bool(show), Bool(isVisible())));
    if (show == isVisible())
        return;
    // The windows are hidden without being asked and before the host itself. openedFeature is not
    // changed.
    if (!show)
        for (HostWindow_e w : kHideOrder)
            hide(w);
    setVisible(show);
    emit sigVisibililtyChanged(show);
}

// --- Processing and blocking ---

void MenuScreen::changeProcessingFeature(int featureId)
{
    trace(QStringLiteral(" MenuScreen::changeProcessingFeature << feature :%1 processingFeature :%2")
              .arg(featureId)
              .arg(processingFeature));
    processingFeature = featureId;
    // The home screen handles the backlight only when processing ends, not when it starts.
    if (featureId == kNone && gHomeScreen != nullptr)
        gHomeScreen->processBackLight();
    emit sigProcessingFeatureChanged(featureId);
}

void MenuScreen::ChangeBlockingFeature(int featureId)
{
    trace(QStringLiteral(" MenuScreen::ChangeBlockingFeature : feature %1").arg(featureId));
    // Listeners hear only real changes, while changeProcessingFeature emits each time it is
    // called.
    if (featureId == blockingFeature)
        return;
    blockingFeature = featureId;
    emit sigBlockingFeatureChanged();
}

void MenuScreen::slotSigStopProcessing(quint8 featureId)
{
    trace(QStringLiteral("  MenuScreen::slotSigStopProcessing"));
    // A stop for another feature must not clear the one still in progress.
    if (featureId == processingFeature) {
        changeProcessingFeature(kNone);
        ChangeBlockingFeature(kNone);
    }
    // The contact count is refreshed whether or not 6 was the feature being processed.
    if (featureId == 6 && visible(W_CONTACTS))
        if (Contacts *contacts = own<Contacts>(W_CONTACTS))
            contacts->contactCountChanged();
}

void MenuScreen::slotSigLocalErrorReceived()
{
    trace(QStringLiteral(" MenuScreen::slotSigLocalErrorReceived"));
    toast(tr("Sorry! Can't serve your request right now"));
    // The signal carries no feature id, so whatever was in progress is ended.
    changeProcessingFeature(kNone);
    ChangeBlockingFeature(kNone);
}

void MenuScreen::slotSigMaintenanceFeatureChanged(quint8 feature, bool, bool, quint8)
{
    trace(QStringLiteral(" MenuScreen::slotSigMaintenanceFeatureChanged"));
    // Changes that arrive before power-on has completed are not announced, so start-up shows no
    // capture toast.
    if (feature != 198 || gMainWindow == nullptr || !gMainWindow->getPowerOnCompleted())
        return;
    // The state comes from the model; the signal's other arguments are not used.
    const bool running = gDebugCnfgDb != nullptr && gDebugCnfgDb->pcapEnableFlag();
    toast(running ? tr("PCAP Started") : tr("PCAP stopped"));
}


// Keyboard and pop-up hand-off: a keyboard's Done, the shared list's choice,
// the confirmation dialog and focus reach the open feature window.

#include "MenuScreen.h"

#include "CallForward.h"
#include "CallLog.h"
#include "ConfirmationDialog.h"
#include "Contacts.h"
#include "DoNotDisturbScreen.h"
#include "DynamicLockScreen.h"
#include "HotlineScreen.h"
#include "KeyboardHost.h"
#include "MainWindow.h"
#include "MenuScreenParts.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "SAModeScreen.h"
#include "SelectivePortAccess.h"
#include "UiConstants.h"
#include "WiFiSetting.h"
#include "blf/BlfTrunk.h"
#include "network/NetworkSetting.h"
#include "phonesettings/PhoneSetting.h"

#include <QDebug>

using namespace menuhost;

namespace {

// The window of a feature id: where a keyboard's Done goes, or whose
// focus follows the call screen.
struct Route {
    // Id in the same numbering as openedFeature. An id stands at most once in each table below,
    // while several ids may share one window.
    int featureId;
    HostWindow_e window;
};

// Ids 15 and 25 are left out on purpose, because slotClosingQwerty chooses their windows itself.
// Routes here must agree with the window openFeature shows for the id, or the text would land in a
// window the user is not looking at.
const Route kQwertyRoutes[] = {
    {6, W_CONTACTS},
    {7, W_CALL_LOG},
    {9, W_CALL_PICKUP},
    {45, W_CALL_PICKUP},
    {12, W_CALL_FORWARD},
    {14, W_FOLLOW_ME},
    {16, W_HOTLINE},
    {22, W_DIAL_IN_CONFERENCE},
    {28, W_CALL_FEATURE},
    {30, W_CALL_FEATURE},
    {34, W_CALL_FEATURE},
    {35, W_CALL_FEATURE},
    {32, W_WALK_IN},
    {33, W_USER_PASSWORD},
    {37, W_SELECTIVE_PORT},
    {39, W_ACCOUNT_CODE},
    {42, W_LOCK_SCREEN},
    {48, W_BLF_EXTENSION},
    {103, W_BLF_EXTENSION},
    {249, W_BLF_EXTENSION},
    {104, W_BLF_TRUNK},
    {112, W_PIN_DIALING},
    {131, W_DEP_CALL_FWD},
    {132, W_SA_MODE},
    {194, W_PHONE_SETTING},
    {195, W_NETWORK_SETTING},
    {196, W_WIFI_SETTING},
    {197, W_DEBUG},
    {250, W_BLF_EXTERNAL},
};

// The window whose focus follows the call screen, by open feature.
const Route kFocusRoutes[] = {
    {6, W_CONTACTS},          {7, W_CALL_LOG},         {8, W_CALL_LOG},
    {9, W_CALL_PICKUP},       {45, W_CALL_PICKUP},     {11, W_CALL_FEATURE},
    {28, W_CALL_FEATURE},     {30, W_CALL_FEATURE},    {34, W_CALL_FEATURE},
    {35, W_CALL_FEATURE},     {12, W_CALL_FORWARD},    {14, W_FOLLOW_ME},
    {16, W_HOTLINE},          {22, W_DIAL_IN_CONFERENCE}, {25, W_CALL_FEATURE_OPTIONS},
    {71, W_CALL_FEATURE_OPTIONS}, {32, W_WALK_IN},     {33, W_USER_PASSWORD},
    {37, W_SELECTIVE_PORT},   {39, W_ACCOUNT_CODE},    {40, W_ACCOUNT_CODE},
    {41, W_ACCOUNT_CODE},     {42, W_LOCK_SCREEN},     {48, W_BLF_EXTENSION},
    {103, W_BLF_EXTENSION},   {249, W_BLF_EXTENSION},  {104, W_BLF_TRUNK},
    {112, W_PIN_DIALING},     {131, W_DEP_CALL_FWD},   {132, W_SA_MODE},
    {194, W_PHONE_SETTING},   {195, W_NETWORK_SETTING}, {196, W_WIFI_SETTING},
    {197, W_DEBUG},           {250, W_BLF_EXTERNAL},
};

// Windows whose texts follow the language, in the order they are re-applied.
const HostWindow_e kLanguageOrder[] = {
    W_CALL_PICKUP, W_ALARM, W_DYNAMIC_LOCK, W_DND, W_DIAL_IN_CONFERENCE, W_ACCOUNT_CODE, W_PIN_DIALING, W_HOTLINE,
    W_FOLLOW_ME, W_SELECTIVE_PORT, W_WALK_IN, W_USER_PASSWORD, W_NETWORK_SETTING, W_WIFI_SETTING, W_DEBUG, W_CALL_LOG,
    W_CALL_FORWARD, W_CONTACTS, W_LOCK_SCREEN, W_BLF_EXTENSION, W_BLF_TRUNK, W_BLF_EXTERNAL, W_DEP_CALL_FWD,
    W_SA_MODE, W_PHONE_SETTING,
};

}  // namespace

// --- Routing of pop-up results ---

void MenuScreen::slotClosingQwerty(int featureId)
{
    trace(QStringLiteral(" MenuScreen::slotClosingQwerty :featureId -- %1").arg(featureId));
    // The main window switches the keyboard when there is one. Without it the KeyboardHost hook
    // does, if somebody has set it.
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(3);
    else if (KeyboardHost().changeCurrentQwertyType)
        KeyboardHost().changeCurrentQwertyType(3);
    // Password mode would otherwise stay on for the next field that opens this keyboard.
    if (gAlphaNumQwertyComp != nullptr)
        gAlphaNumQwertyComp->setPwdMode(false);
    // The text for 25 belongs to the call feature window, not to the options window
    // openFeature(25) would show. Returning here also leaves openedFeature as it was.
    if (featureId == 25) {
        if (window(W_CALL_FEATURE) != nullptr)
            window(W_CALL_FEATURE)->setFieldValueFromQwerty();
        return;
    }
    // Makes the feature the open one again and shows and focuses its window before the text is
    // handed over. For example, 103 opens W_BLF_EXTENSION, and the table then gives the same
    // window for setFieldValueFromQwerty.
    openFeature(featureId);
    int w = -1;
    // Feature 15 has two windows. openFeature(15) shows the lock screen unless the dynamic lock
    // window is already visible, so the choice has to come after that call.
    if (featureId == 15) {
        w = visible(W_LOCK_SCREEN) ? W_LOCK_SCREEN : W_DYNAMIC_LOCK;
    } else {
        // The loop needs no break, because an id has a single route.
        for (const Route &r : kQwertyRoutes)
            if (r.featureId == featureId)
                w = r.window;
    }
    if (window(w) != nullptr)
        window(w)->setFieldValueFromQwerty();
}

void MenuScreen::setSlectedOptionIndex(int index)
{
    // The index means whatever the open feature's list was showing, so openedFeature, and for some
    // features the sub-window too, decides who receives it. An index for a feature without a case
    // is dropped.
    trace(QStringLiteral("MenuScreen::setSlectedOptionIndex %1").arg(index));
    switch (openedFeature) {
    case 6:
        if (Contacts *contacts = own<Contacts>(W_CONTACTS))
            contacts->setOptionButtonSelectIndex(index);
        break;
    case 7:
        if (CallLog *log = own<CallLog>(W_CALL_LOG)) {
            // Going through -1 makes the second value differ from the one before it, even when the
            // same option is picked twice in a row.
            log->setCallLogOptionIndex(-1);
            log->setCallLogOptionIndex(index);
        }
        break;
    case 12:
        if (CallForward *forward = own<CallForward>(W_CALL_FORWARD))
            forward->setSelectedIndex(index);
        break;
    case 15:
        if (DynamicLockScreen *lock = own<DynamicLockScreen>(W_DYNAMIC_LOCK))
            lock->setLockLevelIndex(index);
        break;
    case 16:
        if (HotlineScreen *hotline = own<HotlineScreen>(W_HOTLINE))
            hotline->setSelectedIndex(index);
        break;
    case 21:
        if (DoNotDisturbScreen *dnd = own<DoNotDisturbScreen>(W_DND)) {
            // The same list serves two fields here, and the sub-window tells which one asked. In
            // any other sub-window the choice is ignored, though the close at the end still runs.
            if (dnd->getSubWindow() == 0)
                dnd->setDndForIndex(index);
            else if (dnd->getSubWindow() == 1)
                dnd->setDndMessageIndex(index);
        }
        break;
    case 37:
        if (SelectivePortAccess *port = own<SelectivePortAccess>(W_SELECTIVE_PORT))
            port->setSelectedIndex(index);
        break;
    case 47: selectOptionVoiceMail(index); break;
    case 104:
        if (BlfTrunk *trunk = own<BlfTrunk>(W_BLF_TRUNK)) {
            if (trunk->getSubwindow() == 1)
                trunk->setSelectedIndex(index);
            else if (trunk->getSubwindow() == 2)
                trunk->setCallAppeIndex(index);
        }
        break;
    case 132:
        if (SAModeScreen *saMode = own<SAModeScreen>(W_SA_MODE))
            saMode->setOptionSelected(index);
        break;
    case 194:
        if (PhoneSetting *settings = own<PhoneSetting>(W_PHONE_SETTING)) {
            if (settings->getSubwindow() == 0) {
                settings->ringerValue(index);
            } else if (settings->getSubwindow() == 5) {
                // The language choice returns early, so unlike the ringer choice it skips
                // closeFeature and this method leaves the list and the window as they are.
                settings->setLanguageValue(index);
                return;
            }
        }
        break;
    case 195:
        if (NetworkSetting *network = own<NetworkSetting>(W_NETWORK_SETTING)) {
            // Only sub-windows 0, 3 and 7 take a choice from the list.
            const int sub = network->getSubWindow();
            if (sub == 0)
                network->changeConnectType(index);
            else if (sub == 3)
                network->setDnsType(index);
            else if (sub == 7)
                network->setSpeedAndDuplexType(index);
        }
        break;
    case 196:
        if (WiFiSetting *wifi = own<WiFiSetting>(W_WIFI_SETTING))
            wifi->setComboListIndex(index);
        break;
    default: break;
    }
    // Hides the shared list and then acts like Back on the feature. A window whose procBackClicked
    // deals with Back itself stays open, one that answers kNotHandleLocally is hidden.
    closeFeature(false);
}

void MenuScreen::slotYesConfirmed()
{
    trace(QStringLiteral(" MenuScreen::slotYesConfirmed << openedFeature%1").arg(openedFeature));
    // The dialog does not say what it was asking, so the open feature gives the Yes its meaning.
    // Features 7 and 8 share the call log window and its delete.
    switch (openedFeature) {
    case 6:
        if (Contacts *contacts = own<Contacts>(W_CONTACTS))
            contacts->emitSigDeleteClicked();
        break;
    case 7:
    case 8:
        if (CallLog *log = own<CallLog>(W_CALL_LOG))
            log->deleteAllEntry();
        break;
    case 196:
        if (WiFiSetting *wifi = own<WiFiSetting>(W_WIFI_SETTING)) {
            // Only the scan question has an action behind its Yes. For the other dialog types Yes
            // just closes the dialog.
            if (wifi->getWifiDialogType() == WiFiSetting::SCAN_CONFIRM)
                wifi->accessScanView();
            wifi->closeDialog();
        }
        break;
    default: break;
    }
}

void MenuScreen::slotNoConfirmed()
{
    trace(QStringLiteral(" MenuScreen::slotYesConfirmed << slotNoConfirmed%1").arg(openedFeature));
    // Only the Wi-Fi window has something to do on No. For other features nothing was started that
    // needs taking back here.
    if (openedFeature != 196)
        return;
    WiFiSetting *wifi = own<WiFiSetting>(W_WIFI_SETTING);
    if (wifi == nullptr)
        return;
    // No on the connecting dialog calls off the attempt, so the cancel request goes out before the
    // dialog closes.
    if (wifi->getWifiDialogType() == WiFiSetting::CONNECTING)
        wifi->sendReqCancel();
    wifi->closeDialog();
}

void MenuScreen::slotContactOpenDialog()
{
    trace(QStringLiteral(" MenuScreen::slotContactOpenDialog"));
    // The global is cast to the dialog's own class to reach changeMessage. If there is no such
    // dialog, the question is not asked.
    ConfirmationDialog *dialog = qobject_cast<ConfirmationDialog *>(gConfirmationDialog);
    if (dialog == nullptr)
        return;
    dialog->setVisible(true);
    dialog->changeMessage(tr("Are you sure you want to delete the contact?"));
}

void MenuScreen::slotCallScreenVisibilityChanged(bool visibleNow)
{
    trace(QStringLiteral(" MenuScreen::slotCallScreenVisibilityChanged %1 openedFeature :%2")
              .arg(Bool(visibleNow))
              .arg(openedFeature));
    // Focus is the reverse of the call screen's visibility: when it appears, visibleNow is true
    // and a visible keyboard gets changeFocus(false). When it leaves, the keyboard gets focus
    // back.
    if (gPureNumQwertyComp != nullptr && gPureNumQwertyComp->isVisible())
        gPureNumQwertyComp->changeFocus(!visibleNow);
    if (gAlphaNumQwertyComp != nullptr && gAlphaNumQwertyComp->isVisible())
        gAlphaNumQwertyComp->changeFocus(!visibleNow);
    // Feature 15 is missing from kFocusRoutes because its window depends on which of the two is
    // showing. The lock screen is the fallback.
    if (openedFeature == 15) {
        if (FeatureWindowBase *w = window(visible(W_DYNAMIC_LOCK) ? W_DYNAMIC_LOCK : W_LOCK_SCREEN))
            w->changeFocus(!visibleNow);
        return;
    }
    for (const Route &r : kFocusRoutes) {
        if (r.featureId == openedFeature) {
            if (window(r.window) != nullptr)
                window(r.window)->changeFocus(!visibleNow);
            // Returns on a match even if the window was never built, so the message below is only
            // for ids without a route, such as 21 or 199.
            return;
        }
    }
    DebugMsg(QStringLiteral("No need to change Focus of features"));
}

void MenuScreen::slotLanguageChanged()
{
    trace(QStringLiteral(" MenuScreen::slotLanguageChanged"));
    // These option texts belong to the menu screen itself, so no window's slotOnLanguageChanged
    // would refresh them.
    fillVoiceMailOptions();
    for (HostWindow_e w : kLanguageOrder)
        if (window(w) != nullptr)
            window(w)->slotOnLanguageChanged();
}


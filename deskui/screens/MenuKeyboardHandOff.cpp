// Keyboard and pop-up hand-off: a keyboard's Done, the shared list's choice,
// the confirmation dialog and focus reach the open feature window.

#include "MenuScreen.h"

#include "AppMenu.h"
#include "CallHandler.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "ConfirmationDialog.h"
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

namespace {

// Where a keyboard's Done goes, by feature id.
struct Route {
    int featureId;
    HostWindow_e window;
    const char *member;
};

const Route kQwertyRoutes[] = {
    {6, W_CONTACTS, "setFieldValueFromQwerty()"},
    {7, W_CALL_LOG, "setFieldValueFromQwerty()"},
    {9, W_CALL_PICKUP, "setFieldValueFromQwerty()"},
    {45, W_CALL_PICKUP, "setFieldValueFromQwerty()"},
    {12, W_CALL_FORWARD, "setFieldValueFromQwerty()"},
    {14, W_FOLLOW_ME, "setFieldValueFromQwerty()"},
    {16, W_HOTLINE, "setFieldValueFromQwerty()"},
    {22, W_DIAL_IN_CONFERENCE, "setFieldValueFromQwerty()"},
    {28, W_CALL_FEATURE, "setFieldValueFromQwerty()"},
    {30, W_CALL_FEATURE, "setFieldValueFromQwerty()"},
    {34, W_CALL_FEATURE, "setFieldValueFromQwerty()"},
    {35, W_CALL_FEATURE, "setFieldValueFromQwerty()"},
    {32, W_WALK_IN, "setFieldValueFromQwerty()"},
    {33, W_USER_PASSWORD, "setFieldValueFromQwerty()"},
    {37, W_SELECTIVE_PORT, "setFieldValueFromQwerty()"},
    {39, W_ACCOUNT_CODE, "setFieldValueFromQwerty()"},
    {42, W_LOCK_SCREEN, "setFieldValueFromQwerty()"},
    {48, W_BLF_EXTENSION, "setFieldValueFromQwerty()"},
    {103, W_BLF_EXTENSION, "setFieldValueFromQwerty()"},
    {249, W_BLF_EXTENSION, "setFieldValueFromQwerty()"},
    {104, W_BLF_TRUNK, "setFieldValueFromQwerty()"},
    {112, W_PIN_DIALING, "setFieldValueFromQwerty()"},
    {131, W_DEP_CALL_FWD, "setFieldValueFromQwerty()"},
    {132, W_SA_MODE, "setFieldValueFromQwerty()"},
    {194, W_PHONE_SETTING, "setFieldValueFromQwerty()"},
    {195, W_NETWORK_SETTING, "setFieldValueFromQwerty()"},
    {196, W_WIFI_SETTING, "setQwertyFieldValue()"},
    {197, W_DEBUG, "setFieldValueFromQwerty()"},
    {250, W_BLF_EXTERNAL, "setFieldValueFromQwerty()"},
};

// The window whose focus follows the call screen, by open feature.
const Route kFocusRoutes[] = {
    {6, W_CONTACTS, nullptr},          {7, W_CALL_LOG, nullptr},         {8, W_CALL_LOG, nullptr},
    {9, W_CALL_PICKUP, nullptr},       {45, W_CALL_PICKUP, nullptr},     {11, W_CALL_FEATURE, nullptr},
    {28, W_CALL_FEATURE, nullptr},     {30, W_CALL_FEATURE, nullptr},    {34, W_CALL_FEATURE, nullptr},
    {35, W_CALL_FEATURE, nullptr},     {12, W_CALL_FORWARD, nullptr},    {14, W_FOLLOW_ME, nullptr},
    {16, W_HOTLINE, nullptr},          {22, W_DIAL_IN_CONFERENCE, nullptr}, {25, W_CALL_FEATURE_OPTIONS, nullptr},
    {71, W_CALL_FEATURE_OPTIONS, nullptr}, {32, W_WALK_IN, nullptr},     {33, W_USER_PASSWORD, nullptr},
    {37, W_SELECTIVE_PORT, nullptr},   {39, W_ACCOUNT_CODE, nullptr},    {40, W_ACCOUNT_CODE, nullptr},
    {41, W_ACCOUNT_CODE, nullptr},     {42, W_LOCK_SCREEN, nullptr},     {48, W_BLF_EXTENSION, nullptr},
    {103, W_BLF_EXTENSION, nullptr},   {249, W_BLF_EXTENSION, nullptr},  {104, W_BLF_TRUNK, nullptr},
    {112, W_PIN_DIALING, nullptr},     {131, W_DEP_CALL_FWD, nullptr},   {132, W_SA_MODE, nullptr},
    {194, W_PHONE_SETTING, nullptr},   {195, W_NETWORK_SETTING, nullptr}, {196, W_WIFI_SETTING, nullptr},
    {197, W_DEBUG, nullptr},           {250, W_BLF_EXTERNAL, nullptr},
};

// Language slots, in the order they are re-applied.
const Route kLanguageRoutes[] = {
    {0, W_CALL_PICKUP, "slotLanguageChanged()"},
    {0, W_ALARM, "slotOnLanguageChanged()"},
    {0, W_DYNAMIC_LOCK, "slotOnLanguageChanged()"},
    {0, W_DND, "slotOnLanguageChanged()"},
    {0, W_DIAL_IN_CONFERENCE, "slotLanguageChanged()"},
    {0, W_ACCOUNT_CODE, "slotOnLanguageChanged()"},
    {0, W_PIN_DIALING, "slotOnLanguageChanged()"},
    {0, W_HOTLINE, "slotOnLanguageChanged()"},
    {0, W_FOLLOW_ME, "slotOnLanguageChanged()"},
    {0, W_SELECTIVE_PORT, "slotOnLanguageChanged()"},
    {0, W_WALK_IN, "slotOnLanguageChanged()"},
    {0, W_USER_PASSWORD, "slotOnLanguageChanged()"},
    {0, W_NETWORK_SETTING, "slotLanguageChanged()"},
    {0, W_WIFI_SETTING, "slotLanguageChanged()"},
    {0, W_DEBUG, "slotOnLanguageChnaged()"},
    {0, W_CALL_LOG, "slotLanguageChanged()"},
    {0, W_CALL_FORWARD, "slotOnLanguageChanged()"},
    {0, W_CONTACTS, "slotLanguageChanged()"},
    {0, W_LOCK_SCREEN, "slotOnLanguageChanged()"},
    {0, W_BLF_EXTENSION, "slotLanguageChanged()"},
    {0, W_BLF_TRUNK, "slotLanguageChanged()"},
    {0, W_BLF_EXTERNAL, "slotLanguageChanged()"},
    {0, W_DEP_CALL_FWD, "slotOnLanguageChanged()"},
    {0, W_SA_MODE, "slotOnLanguageChanged()"},
    {0, W_PHONE_SETTING, "languageChanged()"},
};

}  // namespace

// --- Routing of pop-up results ---

void MenuScreen::slotClosingQwerty(int featureId)
{
    trace(QStringLiteral(" MenuScreen::slotClosingQwerty :featureId -- %1").arg(featureId));
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(3);
    else if (KeyboardHost().changeCurrentQwertyType)
        KeyboardHost().changeCurrentQwertyType(3);
    if (gAlphaNumQwertyComp != nullptr)
        gAlphaNumQwertyComp->setPwdMode(false);
    if (featureId == 25) {
        call(W_CALL_FEATURE, "setFieldValueFromQwerty()");
        return;
    }
    openFeature(featureId);
    if (featureId == 15) {
        call(visible(W_LOCK_SCREEN) ? W_LOCK_SCREEN : W_DYNAMIC_LOCK, "setFieldValueFromQwerty()");
        return;
    }
    for (const Route &r : kQwertyRoutes) {
        if (r.featureId == featureId) {
            call(r.window, r.member);
            return;
        }
    }
}

void MenuScreen::setSlectedOptionIndex(int index)
{
    trace(QStringLiteral("MenuScreen::setSlectedOptionIndex %1").arg(index));
    switch (openedFeature) {
    case 6: call(W_CONTACTS, "setOptionButtonSelectIndex(int)", {index}); break;
    case 7:
        call(W_CALL_LOG, "setCallLogOptionIndex(int)", {-1});
        call(W_CALL_LOG, "setCallLogOptionIndex(int)", {index});
        break;
    case 12: call(W_CALL_FORWARD, "setSelectedIndex(int)", {index}); break;
    case 15: call(W_DYNAMIC_LOCK, "setLockLevelIndex(int)", {index}); break;
    case 16: call(W_HOTLINE, "setSelectedIndex(int)", {index}); break;
    case 21: {
        const int sub = call(W_DND, "getSubWindow()").toInt();
        if (sub == 0)
            call(W_DND, "setDndForIndex(int)", {index});
        else if (sub == 1)
            call(W_DND, "setDndMessageIndex(int)", {index});
        break;
    }
    case 37: call(W_SELECTIVE_PORT, "setSelectedIndex(int)", {index}); break;
    case 47: selectOptionVoiceMail(index); break;
    case 104: {
        const int list = window(W_BLF_TRUNK) != nullptr ? window(W_BLF_TRUNK)->property("subwindow").toInt() : -1;
        if (list == 1)
            call(W_BLF_TRUNK, "setSelectedIndex(int)", {index});
        else if (list == 2)
            call(W_BLF_TRUNK, "setCallAppeIndex(int)", {index});
        break;
    }
    case 132: call(W_SA_MODE, "setOptionSelected(int)", {index}); break;
    case 194: {
        const int sub =
            window(W_PHONE_SETTING) != nullptr ? window(W_PHONE_SETTING)->property("subwindow").toInt() : -1;
        if (sub == 0) {
            call(W_PHONE_SETTING, "ringerValue(int)", {index});
        } else if (sub == 5) {
            call(W_PHONE_SETTING, "setLanguageValue(int)", {index});
            return;
        }
        break;
    }
    case 195: {
        const int sub = call(W_NETWORK_SETTING, "getSubWindow()").toInt();
        if (sub == 0)
            call(W_NETWORK_SETTING, "changeConnectType(int)", {index});
        else if (sub == 3)
            call(W_NETWORK_SETTING, "setDnsType(int)", {index});
        else if (sub == 7)
            call(W_NETWORK_SETTING, "setSpeedAndDuplexType(int)", {index});
        break;
    }
    case 196: call(W_WIFI_SETTING, "setComboListIndex(int)", {index}); break;
    default: break;
    }
    closeFeature(false);
}

void MenuScreen::slotYesConfirmed()
{
    trace(QStringLiteral(" MenuScreen::slotYesConfirmed << openedFeature%1").arg(openedFeature));
    switch (openedFeature) {
    case 6: call(W_CONTACTS, "emitSigDeleteClicked()"); break;
    case 7:
    case 8: call(W_CALL_LOG, "deleteAllEntry()"); break;
    case 196:
        if (window(W_WIFI_SETTING) != nullptr && window(W_WIFI_SETTING)->property("wifiDialogType").toInt() == 2)
            call(W_WIFI_SETTING, "accessScanView()");
        call(W_WIFI_SETTING, "closeDialog()");
        break;
    default: break;
    }
}

void MenuScreen::slotNoConfirmed()
{
    trace(QStringLiteral(" MenuScreen::slotYesConfirmed << slotNoConfirmed%1").arg(openedFeature));
    if (openedFeature != 196)
        return;
    if (window(W_WIFI_SETTING) != nullptr && window(W_WIFI_SETTING)->property("wifiDialogType").toInt() == 0)
        call(W_WIFI_SETTING, "sendReqCancel()");
    call(W_WIFI_SETTING, "closeDialog()");
}

void MenuScreen::slotContactOpenDialog()
{
    trace(QStringLiteral(" MenuScreen::slotContactOpenDialog"));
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
    if (gPureNumQwertyComp != nullptr && gPureNumQwertyComp->isVisible())
        gPureNumQwertyComp->changeFocus(!visibleNow);
    if (gAlphaNumQwertyComp != nullptr && gAlphaNumQwertyComp->isVisible())
        gAlphaNumQwertyComp->changeFocus(!visibleNow);
    if (openedFeature == 15) {
        call(visible(W_DYNAMIC_LOCK) ? W_DYNAMIC_LOCK : W_LOCK_SCREEN, "changeFocus(bool)", {!visibleNow});
        return;
    }
    for (const Route &r : kFocusRoutes) {
        if (r.featureId == openedFeature) {
            call(r.window, "changeFocus(bool)", {!visibleNow});
            return;
        }
    }
    DebugMsg(QStringLiteral("No need to change Focus of features"));
}

void MenuScreen::slotLanguageChanged()
{
    trace(QStringLiteral(" MenuScreen::slotLanguageChanged"));
    fillVoiceMailOptions();
    for (const Route &r : kLanguageRoutes)
        call(r.window, r.member);
}


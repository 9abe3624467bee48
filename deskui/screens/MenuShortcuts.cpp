// Shortcuts: the programmable keys and the voicemail key.

#include "MenuScreen.h"

#include "AlarmAndReminder.h"
#include "AppMenu.h"
#include "CallHandler.h"
#include "CallLog.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "FeatureKinds.h"
#include "FunctionKeys.h"
#include "GeneralCnfg.h"
#include "Image.h"
#include "KeyboardHost.h"
#include "LocalConfig.h"
#include "MainWindow.h"
#include "MenuScreenParts.h"
#include "MenuView.h"
#include "OneTouchTransfer.h"
#include "Phone.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QHash>

using namespace menuhost;

namespace {

// Features whose open drop-down list a programmable key closes.
const int kClosableListFeatures[] = {6,  7,  8,  9,  11, 12, 14,  15,  16,  17,  21,  22,  25,  28,
                                     30, 32, 33, 34, 35, 37, 39,  40,  41,  42,  45,  47,  48,  71,
                                     103, 104, 112, 131, 132, 194, 195, 196, 197, 199, 249, 250};

}  // namespace

// --- Voicemail key ---

void MenuScreen::fillVoiceMailOptions()
{
    voiceMailOptionModel->clearModel();
    // The row order is a contract with selectOptionVoiceMail: it takes index 1 as the message-wait
    // request and any other index as voicemail, so a new or moved row needs a change there too.
    voiceMailOptionModel->addModelData(tr("Voicemail"), QString());
    voiceMailOptionModel->addModelData(tr("Retrieve Message Wait"), QString());
    voiceMailOptionModel->refresh();
}

// With messages waiting, the shared list offers the two requests. With none, or without the
// settings store, feature 47 is sent straight away if its COS allows it.
void MenuScreen::openVoiceMailFeature()
{
    trace(QStringLiteral(" MenuScreen::openVoiceMailFeature"));
    const GeneralCnfg *general = gGeneralCnfgDb;
    const int waiting = general != nullptr ? general->msgWaitCount() : 0;
    if (waiting != 0) {
        if (voiceMailOptionOpen)
            return;
        if (gHomeScreen != nullptr)
            gHomeScreen->setIsOptionListBlf(false);
        // A missing list ends the method before voiceMailOptionOpen is set. Left up without a
        // list, the flag would make processDssKeyFeature ignore all keys but those of features 3
        // and 4.
        ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
        if (list == nullptr)
            return;
        list->m_titleLabel->changeText(tr("Select option"));
        list->SetModel(voiceMailOptionModel);
        list->setSelectedOptionIndex(-1);
        fillVoiceMailOptions();
        list->m_isDoubleClickMode = false;
        voiceMailOptionOpen = true;
        // Title, model and rows must be in place by now, since this call shows the list.
        list->visibleChanged(true);
        return;
    }
    if (cosEnabled(47))
        sendCallFeature(47);
    else
        toast(uiMsgNotAllowed);
    openedFeature = kNone;
}

// Carries out the picked row: index 1 asks for 46, any other index for 47, and a pending request
// refuses both.
void MenuScreen::selectOptionVoiceMail(int index)
{
    trace(QStringLiteral(" MenuScreen::selectOptionVoiceMail : selectedOptionIndex%1").arg(index));
    if (ogProcessing()) {
        toast(uiMsgRequestPending);
    } else if (index == 1) {
        // The count is read again because it can have dropped to zero while the list was open.
        if (gGeneralCnfgDb != nullptr && gGeneralCnfgDb->msgWaitCount() != 0)
            sendCallFeature(46);
        else
            toast(tr("No new messages"));
    } else if (cosEnabled(47)) {
        sendCallFeature(47);
    } else {
        toast(uiMsgNotAllowed);
    }
    openedFeature = kNone;
}

// Sends one feature request, refusing while another is pending. The call screen is told only once
// the handler has taken the request, so a failed send leaves that screen as it was.
void MenuScreen::sendCallFeature(int featureId)
{
    trace(QStringLiteral(" MenuScreen::sendCallFeature : fetureId %1").arg(featureId));
    if (ogProcessing()) {
        toast(uiMsgRequestPending);
        return;
    }
    if (gCallHandlerDb == nullptr || !gCallHandlerDb->sendCallFeature(quint8(featureId)))
        toast(uiMsgCantServe);
    else if (gCallScreen != nullptr)
        gCallScreen->makeCallFeature(featureId);
}

// --- Programmable keys ---

void MenuScreen::accessDssKeyFeature(unsigned char keyIndex)
{
    // The method is static and finds the host through the global. The cast gives null for another
    // MenuScreenBase, such as a test fake, and the key is then dropped.
    MenuScreen *host = qobject_cast<MenuScreen *>(gMenuScreen);
    if (gPrintFuncDebug)
        qDebug() << " MenuScreen::accessDssKeyFeature : keyIndex " << keyIndex << "openedFeature :"
                 << (host != nullptr ? host->openedFeature : kNone);
    if (host != nullptr)
        host->processDssKeyFeature(keyIndex);
}

// Runs a key in stages: features 3 and 4 work on any screen, the others need the home or call
// screen with no list open, and at the end a drop-down list still showing may be closed.
void MenuScreen::processDssKeyFeature(unsigned char keyIndex)
{
    const Phone *phone = gPhoneDb;
    // Without the phone store the key counts as unassigned and is ignored.
    int featureId = phone != nullptr ? phone->keyValueToFeatureId(keyIndex) : kNone;
    trace(QStringLiteral(" MenuScreen::processDssKeyFeature : keyIndex%1 processDssKeyFeature featureId %2")
              .arg(keyIndex)
              .arg(featureId));
    if (featureId == kNone)
        return;
    if (featureId == 3 || featureId == 4) {
        if (activeCallState() == 8)
            gCallScreen->defaultActiveCallState();
        // Feature 3 goes out as fixed key 2 and feature 4 as fixed key 1. The return that follows
        // also skips the drop-down handling.
        if (gCallHandlerDb == nullptr || !gCallHandlerDb->procFixedKey(featureId == 3 ? 2 : 1, keyIndex, 0))
            toast(uiMsgCantServe);
        return;
    }
    const int state = screenState();
    const bool homeListOpen =
        gHomeScreen != nullptr && (gHomeScreen->getIsPresenceListOpened() || gHomeScreen->getIsSyncOptionListOpend());
    if ((state != ScreenHome && state != ScreenCall) || homeListOpen || voiceMailOptionOpen)
        return;
    switch (featureId) {
    case 1:
        toast(uiMsgNotAllowed);
        break;
    case 2:
        if (gCallHandlerDb == nullptr || !gCallHandlerDb->procFixedKey(8, keyIndex, 0))
            toast(uiMsgCantServe);
        else if (gCallScreen != nullptr)
            gCallScreen->makeCallFeature(2);
        break;
    case 5:
        if (gCallHandlerDb == nullptr || !gCallHandlerDb->procFixedKey(3, keyIndex, 0))
            toast(uiMsgCantServe);
        break;
    case 8: {
        // The redial flag is up just while openWindow(7) runs, so a later opening of the log by
        // another way does not inherit it.
        CallLog *log = own<CallLog>(W_CALL_LOG);
        if (log != nullptr)
            log->setIsRedialAccess(true);
        openWindow(7);
        if (log != nullptr)
            log->setIsRedialAccess(false);
        break;
    }
    case 9:
    case 10:
    case 11:
        openWindow(9);
        featureId = 9;
        break;
    case 13:
    case 96:
        openWindow(12);
        featureId = 12;
        break;
    case 17:
    case 19:
        // Both keys open window 17, so the tab has to be chosen first: 17 gives tab 0 and 19 gives
        // tab 1.
        if (gAlarm != nullptr)
            gAlarm->setCurrentTab(featureId == 17 ? 0 : 1);
        openWindow(17);
        break;
    case 39:
    case 40:
    case 41:
        // The three ids share one window and one check, the presence of facility 39.
        if (gCallHandlerDb != nullptr && gCallHandlerDb->isFacilityPresent(39)) {
            openWindow(39);
            featureId = 39;
        } else {
            toast(uiMsgNotAllowed);
        }
        break;
    case 46:
    case 47:
        openWindow(47);
        // Key 46 becomes 47 here, which makes the check after the switch leave the drop-down list
        // open for both keys.
        featureId = 47;
        break;
    case 61:
    case 83:
        // A facility that is present is shown as a list on the call screen; otherwise the handler
        // is sent the facility under the same id.
        if (gCallHandlerDb != nullptr && gCallHandlerDb->isFacilityPresent(quint8(featureId))) {
            if (state == ScreenHome) {
                if (gCallScreen != nullptr)
                    gCallScreen->setZvalue(1);
                if (gMainWindow != nullptr)
                    gMainWindow->setViewZChanged(0);
            }
            goToScreenState(ScreenCall);
            if (gCallScreen != nullptr)
                gCallScreen->updateCallListModel(featureId);
        } else if (gCallHandlerDb != nullptr) {
            gCallHandlerDb->sendFacility(quint8(featureId));
        }
        break;
    case 71:
        if (gCallHandlerDb != nullptr && (gCallHandlerDb->isFacilityPresent(72) || gCallHandlerDb->isFacilityPresent(73)))
            openWindow(71);
        else
            toast(uiMsgNotAllowed);
        break;
    case 108:
        // The call screen is asked before the handler is checked. A refusal from it ends in the
        // same toast as a missing call screen or handler.
        if (gCallScreen != nullptr && gCallScreen->sendOneTouchRequest() && gCallHandlerDb != nullptr)
            gCallHandlerDb->sendoneTouchTransferRequest(
                gOneTouchTransferDb != nullptr
                    ? gOneTouchTransferDb->getOneTouchTramsferNum()
                    : QString());
        else
            toast(uiMsgNotAllowed);
        break;
    case 132:
        if (cosEnabled(132))
            openWindow(132);
        else
            toast(tr("SA Mode not allowed"));
        break;
    case 134:
        if (keypadLocked()) {
            toast(tr("Keypad is locked"));
            return;
        }
        if (gLocalConfigDb == nullptr || !gLocalConfigDb->submitRingMuteFlag())
            toast(uiMsgCantServe);
        break;
    default:
        // Ids past the kind table are programmable-key presses.
        if (FeatureKind(featureId) == 0)
            processDssCallFeature(keyIndex);
        else
            openWindow(featureId);
        break;
    }
    // The test uses openedFeature as the action left it, not the key's id. If it is 12, a visible
    // list is closed; if it is kNone, the list stays and a debug line is written.
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    if (list == nullptr || !list->isVisible() || featureId == 47)
        return;
    for (int id : kClosableListFeatures) {
        if (id == openedFeature) {
            if (gMainWindow != nullptr)
                gMainWindow->slotClosePopUpList();
            return;
        }
    }
    DebugMsg(QStringLiteral("ComboBox Not Handle%1").arg(openedFeature));
}

// Sends the key index itself instead of a feature id, which is why the call screen is given kNone.
void MenuScreen::processDssCallFeature(unsigned char keyIndex)
{
    trace(QStringLiteral(" MenuScreen::processDssCallFeature :  keyIndex :%1").arg(keyIndex));
    if (ogProcessing()) {
        toast(uiMsgRequestPending);
        return;
    }
    if (gCallHandlerDb == nullptr || !gCallHandlerDb->procDssKey(keyIndex))
        toast(uiMsgCantServe);
    else if (gCallScreen != nullptr)
        gCallScreen->makeCallFeature(kNone);
}

void MenuScreen::openBlfFeature(int selectedOptionIndex)
{
    trace(QStringLiteral(" MenuScreen::openBlfFeature :  selectedOptionIndex %1").arg(selectedOptionIndex));
    // The list closes even when the index proves to be out of range.
    if (ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList))
        list->visibleChanged(false);
    // The picked row indexes one of two tables, chosen by the COS of feature 48. Row 1 opens 48
    // with that right and 104 without it.
    static const int withIntercom[] = {103, 48, 104, 249, 250};
    // 250 stands twice so that both tables have five entries and the shared upper bound of 4 holds
    // for either.
    static const int withoutIntercom[] = {103, 104, 249, 250, 250};
    if (selectedOptionIndex < 0 || selectedOptionIndex > 4)
        return;
    openWindow(cosEnabled(48) ? withIntercom[selectedOptionIndex] : withoutIntercom[selectedOptionIndex]);
}


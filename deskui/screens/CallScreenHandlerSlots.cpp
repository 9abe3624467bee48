// What the call handler reports: model changes, time-outs, errors, the
// facility bar, account code and PIN, server connectivity.

#include "CallScreen.h"

#include "ActiveCallBox.h"
#include "CallEditBox.h"
#include "FacilityBar.h"

#include "BaseConfig.h"
#include "CallHandler.h"
#include "CallScreenListModel.h"
#include "CallScreenParts.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "ConferenceCallView.h"
#include "ConfirmationDialog.h"
#include "DigitMsgHandler.h"
#include "Image.h"
#include "MainWindow.h"
#include "PendingCallModel.h"
#include "PendingCallView.h"
#include "PopOverList.h"
#include "Rectangle.h"
#include "SliderNotification.h"
#include "TextLabel.h"
#include "TextLookup.h"
#include "UiConstants.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace callscreen;

// --- Call handler signals ---

void CallScreen::slotModelChanged(bool callProcessingFlag, bool isOnlyHoldCallPresent)
{
    DebugMsg(QStringLiteral(" Model changed -- CallCount : ") + QString::number(callCount)
             + QStringLiteral(" callProcessingFlag :") + Bool(callProcessingFlag)
             + QStringLiteral(" isOnlyHoldCallPresent :") + Bool(isOnlyHoldCallPresent));
    // Done before the early return below, so a model change ends the wait for a pending call even
    // while a local error is shown.
    changePendingProcessCallId(kNoCall);
    // A local error stays on display: the active call, its view and the processing flag are left
    // as they are.
    if (activeCallBox->getIsDisplayLocalError())
        return;
    // Kept because updateView needs the id of the call shown until now, and the next line
    // overwrites it.
    const int oldId = activeCallId;
    activeCallId = gCallHandlerDb != nullptr ? gCallHandlerDb->activeCallId() : kNoCall;
    localProcessingTmr.stop();

    DebugMsg(QStringLiteral("update active call view is called ") + QString::number(oldId));
    if (activeCallId == kNoCall) {
        activeCallBox->changeActiveCallState(kNoCallState);
        activeCallBox->speechTimerEnable(false);
        // Edit mode 1 makes processDigit put the next digits in the edit box again, ready for a
        // new number.
        activeCallBox->setCallEditMode(1);
        setIsDetailConferenceView(false);
        closePendingDetailView();
    } else {
        activeCallBox->changeVisibility(true);
        activeCallBox->updateView(oldId);
    }

    // callCount is the copy kept by slotCallCountChanged and is not read from the handler here, so
    // that slot must have run for this branch to see the last call go.
    if (callCount == 0 && !activeCallBox->getIsDisplayLocalError()) {
        setIsOGProcessing(callProcessingFlag);
        activeCallBox->changeActiveCallState(kNoCallState);
        return;
    }
    const int state = getActiveCallState();
    // isOGProcessing still holds the value from before this signal, since the new flag is stored
    // at the end. Moving that store up would change when the screen comes forward.
    if ((IsIdleOrHeld(state) || state == 3) && !isOGProcessing) {
        // When only held calls remain, another screen is current and homeButtonFlag is set, the
        // call screen doesn't push itself in front. If one of the three is missing, it does.
        const bool stayAway = isOnlyHoldCallPresent && ScreenState() != ScreenCall && homeButtonFlag;
        if (!stayAway) {
            if (ScreenState() != ScreenCall)
                bringToFront(true);
            else {
                // Already the current screen, so only the stacking order is restored and the
                // previous screen state is left alone.
                setZvalue(1);
                if (gMainWindow != nullptr)
                    gMainWindow->setViewZChanged(0);
            }
        }
    }
    updatePendingDetailView();
    setIsOGProcessing(callProcessingFlag);
}

void CallScreen::slotCallCountChanged()
{
    const int count = gCallHandlerDb != nullptr ? gCallHandlerDb->count() : 0;
    if (count == callCount)
        return;
    // Stored before the signal, so a directly connected slot that reads the count gets the new
    // value.
    callCount = count;
    emit sigCallCountChanged();
}

void CallScreen::slotResponseWaitTmrTimeout()
{
    // The old count is tested, so the first time-out sees 0 and does nothing. The second sees 1
    // and ends the wait if a call is being processed. The third sees 2 and gives the request up.
    const int tick = responseWaitCount++;
    if (tick == 1) {
        if (pendingProcessCallId() != kNoCall) {
            responseWaitTmr.stop();
            responseWaitCount = 0;
            changePendingProcessCallId(kNoCall);
        }
    } else if (tick == 2) {
        responseWaitTmr.stop();
        responseWaitCount = 0;
        if (gCallHandlerDb != nullptr) {
            // The handler's busy mark is cleared before the view update is asked for, so the
            // update starts from the ended request.
            gCallHandlerDb->setCallProcessing(false);
            gCallHandlerDb->updateCallView();
        }
        Toast(tr("Can't serve the request"));
        DebugMsg(QStringLiteral("3 sec responseWaitTmr stop- isOgProcessing") + Bool(isOGProcessing));
    }
}

void CallScreen::slotDisplayProceeding(bool callProcessingFlag)
{
    // A repeated report with the same flag neither restarts the timer nor brings the screen
    // forward again.
    if (callProcessingFlag == isOGProcessing)
        return;
    DebugMsg(QStringLiteral(" Display call proceeding in the CallScreen "));
    setIsOGProcessing(callProcessingFlag);
    if (isOGProcessing)
        activeCallBox->setDefaultData();
    // Started for a false flag as well, which does no harm: the time-out slot acts only while
    // isOGProcessing is set.
    localProcessingTmr.start();
    facilityBar->reloadFacility();
    bringToFront(true);
}

void CallScreen::slotLocalProcessingTmrTimeout()
{
    if (isOGProcessing)
        activeCallBox->displayLocalProceeding();
}

void CallScreen::slotGetErrorMsg(bool callProcessingFlag)
{
    activeCallBox->changeVisibility(true);
    // The error is shown only once processing has ended. While the flag is true, this slot just
    // makes the box visible and stores the flag.
    if (!callProcessingFlag) {
        // A held state is reset before the error is displayed, as startFeatureCall does before a
        // new call.
        if (getActiveCallState() == 8)
            defaultActiveCallState();
        localProcessingTmr.stop();
        activeCallBox->displayErrorMsg();
    }
    setIsOGProcessing(callProcessingFlag);
}

void CallScreen::slotFacilityBarChanged()
{
    DebugMsg(QStringLiteral(" Update facility in CallScreen"));
    facilityBar->reloadFacility();
    // State 4 is the one in which new facilities make the active call box check its one-touch icon
    // again.
    if (getActiveCallState() == 4)
        activeCallBox->isOneTouchTransferIconVisible();
    // Either facility 72 or 73 keeps the window of feature 71 open. When both are gone it is
    // closed; a window of another feature stays.
    const bool parked = gCallHandlerDb != nullptr
                        && (gCallHandlerDb->isFacilityPresent(72) || gCallHandlerDb->isFacilityPresent(73));
    if (!parked)
        CloseWindowOf(71);
}

void CallScreen::slotCallHandlerOpenAccountCode(bool forceAccCodeFlag)
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::slotCallHandlerOpenAccountCode : forceAccCodeFlag :")
                 + Bool(forceAccCodeFlag));
    if (forceAccCodeFlag)
        OpenWindow(39);
    else
        CloseWindowOf(39);
}

void CallScreen::slotOpenPinDialing(bool pinDialingFlag)
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::slotOpenPinDialing : PinDialingFlag :") + Bool(pinDialingFlag));
    if (pinDialingFlag)
        OpenWindow(112);
    else
        CloseWindowOf(112);
}

void CallScreen::slotOpenAccountCode()
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::slotOpenAccountCode"));
    OpenWindow(39);
}

void CallScreen::slotServerConnectivityFailed(bool failed)
{
    // The cast gives null both for a missing dialog and for one of another type, and either way
    // the report is dropped.
    ConfirmationDialog *dialog = qobject_cast<ConfirmationDialog *>(gSingleButtonConfirmDialog);
    if (dialog == nullptr)
        return;
    if (failed) {
        dialog->changeMessage(QStringLiteral("Server Connectivity Failed"));
        dialog->changeNoButtonText(tr("OK"));
        dialog->show();
        // Raised after being shown, so the message lies above its sibling widgets.
        dialog->raise();
    } else {
        dialog->hide();
    }
}

void CallScreen::slotNoConfirmed()
{
    if (gSingleButtonConfirmDialog != nullptr)
        gSingleButtonConfirmDialog->hide();
}

void CallScreen::slotActiveCallStateChanged()
{
    const int state = getActiveCallState();
    // The tone starts only while this screen has z value 1, the value it is given when it comes to
    // the front.
    if ((state == 1 || state == 18) && zValue == 1)
        DialTone(true);
    SliderNotification *volume =
        gMainWindow != nullptr ? qobject_cast<SliderNotification *>(gMainWindow->volumePopUp()) : nullptr;
    // Each state other than 3 takes the volume pop-up out of ringer mode; in state 3 the mode is
    // left as it was.
    if (state != 3 && volume != nullptr)
        volume->isRingerMode = false;
    if (gHomeScreen != nullptr)
        gHomeScreen->processDigitkeyTonePlayFlag();
}

// Passes the change on to the two child views that hold translated texts of their own.
void CallScreen::slotLanguageChanged()
{
    activeCallBox->slotLanguageChanged();
    conferenceCallView->slotLanguageChanged();
}

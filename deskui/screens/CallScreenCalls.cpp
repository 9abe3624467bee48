// Calls the GUI starts: by number, by feature, by digit and by key.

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
#include "Phone.h"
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

// --- Calls started by the GUI ---

// To the front for a call the GUI started: a feature window is not given
// back as the previous state.
void CallScreen::comeForward()
{
    if (gMainWindow != nullptr) {
        // Read before the state is set to ScreenCall below, otherwise the call screen would be
        // stored as its own previous screen.
        const int current = gMainWindow->getCurrentScreenState();
        gMainWindow->setPreviousScreenState(current == ScreenFeatureWindow ? ScreenHome : current);
        gMainWindow->setCurrentScreenState(ScreenCall);
    }
    setFocus(Qt::OtherFocusReason);
    setZvalue(1);
    if (gMainWindow != nullptr)
        gMainWindow->setViewZChanged(0);
}

void CallScreen::makeCall(QString name, QString number)
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::makeCall --> name : ") + name + QStringLiteral(" number : ") + number);
    // One outgoing request at a time: a second one gets the toast and leaves the name, number and
    // flags of the first untouched.
    if (isOGProcessing) {
        Toast(uiMsgRequestPending);
        return;
    }
    // Both the screen and the call handler are marked busy before the number is handed to the
    // active call box.
    setIsOGProcessing(true);
    if (gCallHandlerDb != nullptr)
        gCallHandlerDb->setCallProcessing(true);
    activeCallBox->setNameNumber(name, number);
    facilityBar->reloadFacility();
    comeForward();
}

// Shared start of a feature call for makeCallFeature, which has to check isOGProcessing first
// because nothing here does.
void CallScreen::startFeatureCall()
{
    activeCallBox->setDefaultData();
    setIsOGProcessing(true);
    // If the request is still pending when this timer runs out, slotLocalProcessingTmrTimeout
    // shows the local proceeding display.
    localProcessingTmr.start();
    if (getActiveCallState() == 8)
        defaultActiveCallState();
    if (gCallHandlerDb != nullptr)
        gCallHandlerDb->setCallProcessing(true);
    // When the call screen is already current, comeForward would record it as the previous screen
    // too, so it is skipped.
    if (ScreenState() == ScreenCall)
        return;
    comeForward();
}

// Returns 1 when the feature call was started. A 0 means either that a request was pending, or
// that the present call doesn't allow the feature; in the second case the call screen still comes
// forward.
int CallScreen::makeCallFeature(int featureId)
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::makeCallFeature : Feature :") + getMenuFeatureText(quint8(featureId)));
    if (isOGProcessing) {
        Toast(uiMsgRequestPending);
        return 0;
    }
    const int state = getActiveCallState();
    if (state == 8 || state == 14 || state == 16) {
        startFeatureCall();
        return 1;
    }
    if (state == kNoCallState) {
        // With no active call, the facility bar is put back to its fixed default before the start.
        facilityBar->defaultFixedFacility();
        startFeatureCall();
        return 1;
    }
    // For other displayed states the handler's own state of the active call decides. State 3 lets
    // any feature start; otherwise it must be a call feature. With handler state 4, feature 10
    // starts and returns 1, while 39 returns 0. Without a handler the state stays at kNoCallState,
    // so only the feature kind counts.
    int callState = kNoCallState;
    if (gCallHandlerDb != nullptr)
        callState = gCallHandlerDb->activeCallState(gCallHandlerDb->findlistIndexfromCallId(quint8(activeCallId)));
    if (callState == 3 || IsCallFeatureKind(featureId)) {
        startFeatureCall();
        return 1;
    }
    comeForward();
    return 0;
}

void CallScreen::processDigit(QString digit)
{
    if (isOGProcessing) {
        Toast(uiMsgRequestPending);
        return;
    }
    const int state = getActiveCallState();
    // Digits are taken when idle, held, in a conference state or in state 3; in other states they
    // are dropped without a toast.
    if (!IsIdleOrHeld(state) && state != 3)
        return;
    // A non-zero edit mode means the digit is text for the edit box, so the screen has to come
    // forward to show it. In mode 0 it goes to the digit handler and the current screen stays.
    if (activeCallBox->getCallEditMode() != 0) {
        if (gMainWindow != nullptr) {
            // Unlike comeForward, this keeps the current state as it is, even a feature window.
            gMainWindow->setPreviousScreenState(gMainWindow->getCurrentScreenState());
            gMainWindow->setCurrentScreenState(ScreenCall);
        }
        setFocus(Qt::OtherFocusReason);
        activeCallBox->setEditBox(digit);
        if (gCallHandlerDb != nullptr)
            gCallHandlerDb->setHookStatus(0);
        setZvalue(1);
        if (gMainWindow != nullptr)
            gMainWindow->setViewZChanged(0);
    } else if (gDigitMsgHandlerDb != nullptr) {
        gDigitMsgHandlerDb->sendDigitInNoneMode(digit);
    }
    facilityBar->reloadFacility();
}

void CallScreen::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    if (IsDialKeyText(t)) {
        event->accept();
        closeDetailViews();
        const int state = getActiveCallState();
        const int mode = activeCallBox->getCallEditMode();
        // State 3 is tested before the pending request, so keys still get through during such a
        // call; processDigit refuses them in the same situation.
        if (state == 3) {
            if (mode != 0)
                activeCallBox->setEditBox(t);
            else if (gDigitMsgHandlerDb != nullptr)
                gDigitMsgHandlerDb->sendDigitInNoneMode(t);
        } else if (isOGProcessing) {
            Toast(uiMsgRequestPending);
        } else if (IsIdleOrHeld(state)) {
            activeCallBox->setEditBox(t);
        } else if (mode == 0 && gDigitMsgHandlerDb != nullptr) {
            gDigitMsgHandlerDb->sendDigitInNoneMode(t);
        }
        return;
    }
    const Phone *phone = gPhoneDb;
    // Without a phone the id is 200, which matches neither exempt feature, so the detail views
    // close unless the key is F20.
    const int featureId =
        phone != nullptr ? phone->keyValueToFeatureId(phone->hwKeyToKeyValue(quint8(event->key() & 0xff))) : 200;
    if (featureId != 3 && featureId != 4 && event->key() != Qt::Key_F20)
        closeDetailViews();
    QWidget::keyPressEvent(event);
    // Ignored after the base handler has run, so the key goes on to the parent widget whatever
    // that handler decided.
    event->ignore();
}

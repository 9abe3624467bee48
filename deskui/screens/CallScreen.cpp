#include "CallScreen.h"

#include "ActiveCallBox.h"
#include "CallEditBox.h"
#include "FacilityBar.h"

#include "BaseConfig.h"
#include "ByName.h"
#include "CallHandler.h"
#include "CallScreenListModel.h"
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

namespace {

const int kNoScreen = 5;
const int kNoCall = 255;
const int kNoCallState = 23;

QString Bool(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// Feature ids of kind 1 (call features) of the feature kind table.
bool IsCallFeatureKind(int id)
{
    switch (id) {
    case 10: case 11: case 23: case 26: case 27: case 28: case 29: case 30: case 34: case 35: case 37: case 48:
    case 111:
        return true;
    default:
        return false;
    }
}

// Idle, held or a conference state: a new call may start from here.
bool IsIdleOrHeld(int state)
{
    return state == kNoCallState || state == 8 || state == 14 || state == 16;
}

void Toast(const QString &text)
{
    CallByName(gToastNotification, "addNotification(QString)", {text});
}

void DialTone(bool on)
{
    CallByName(gRingerControlDb, "sendDialTone(bool)", {on});
}

int ScreenState()
{
    return gMainWindow != nullptr ? gMainWindow->getCurrentScreenState() : -1;
}

}  // namespace

CallScreen *CallScreen::instance()
{
    return qobject_cast<CallScreen *>(gCallScreen);
}

CallScreen::CallScreen(QWidget *parent) : QWidget(parent)
{
    gCallScreen = this;
    setObjectName(QStringLiteral("CallScreen"));
    qDebug().noquote() << "Call Screen Constructor Start";
    resize(480, 272);
    setFocusPolicy(Qt::StrongFocus);

    backgroundImage = new Image(0, 0, imagePathPrefix + QStringLiteral("App_Background.png"), this, IMAGE_TOP_LEFT,
                                0, true, true, true, false);
    callCount = gCallHandlerDb != nullptr ? gCallHandlerDb->count() : 0;

    callViewContainer = new QWidget(this);
    callViewContainer->setGeometry(rect());
    activeCallBox = new ActiveCallBox(callViewContainer, 0, 52, callViewContainer->width(),
                                      callViewContainer->height() - 52, false);
    connect(activeCallBox, &ActiveCallBox::sigActiveCallStateChanged, this, &CallScreen::slotActiveCallStateChanged,
            Qt::UniqueConnection);
    facilityBar = new FacilityBar(callViewContainer, 0, 0, 480, callViewContainer->height());
    connect(facilityBar, &FacilityBar::sigOpenAccountcode, this, &CallScreen::slotOpenAccountCode,
            Qt::UniqueConnection);
    pendingCallView = new PendingCallView(callViewContainer);
    pendingCallView->changeVisibility(false);
    callViewContainer->setVisible(!isDetailConferenceView);

    oneTouchTransferIcon = new Image(466, activeCallBox->y() + 50,
                                     imagePathPrefix + QStringLiteral("One_Touch_Transfer.png"), this,
                                     IMAGE_TOP_RIGHT, 0, true, true, true, false);
    oneTouchTransferIcon->setOpacity(oneTouchTransferIcon->isEnabled() ? 1.0f : 0.3f);
    oneTouchTransferIcon->hide();
    connect(oneTouchTransferIcon, &Image::sigRelease, this, &CallScreen::slotOneTouchTransfereIconClicked,
            Qt::UniqueConnection);
    if (gCallHandlerDb != nullptr)
        connect(gCallHandlerDb, &CallHandler::sigResponseReceived, this, &CallScreen::slotResponseReceived,
                Qt::UniqueConnection);
    conferenceCallView = new ConferenceCallView(this, 480, 272, false);

    callListModel = new CallScreenListModel;
    callList = new ComboBoxList(this, QString(), callListModel, false, false, false, false, false, false, false);
    callList->hide();
    connect(callList, &ComboBoxList::sigOptionClicked, this, &CallScreen::slotOptionClicked, Qt::UniqueConnection);
    connect(callList, &ComboBoxList::sigClosePopUpList, this, &CallScreen::slotClosePopUpList, Qt::UniqueConnection);

    moreFacilityModel = new ComboBoxListModel;
    moreFacilityList = new PopOverList(this, 250, moreFacilityModel, nullptr, 130, 325, 0, 35, true, false, false);
    moreFacilityList->hide();
    // Opaque: the call details under it must not show through.
    moreFacilityList->background()->setOpacity(1.0f);
    connect(moreFacilityList, &PopOverList::sigVisibleChanged, facilityBar, &FacilityBar::slotListVisibleChanged,
            Qt::UniqueConnection);
    connect(moreFacilityList, &PopOverList::sigOptionClicked, facilityBar, &FacilityBar::slotOptionClicked,
            Qt::UniqueConnection);
    connect(moreFacilityList, &PopOverList::sigClosePopUpList, facilityBar, &FacilityBar::slotClosePopUpList,
            Qt::UniqueConnection);

    responseWaitTmr.setObjectName(QStringLiteral("responseWaitTmr"));
    responseWaitTmr.setInterval(1000);
    responseWaitTmr.setSingleShot(false);
    connect(&responseWaitTmr, &QTimer::timeout, this, &CallScreen::slotResponseWaitTmrTimeout,
            Qt::UniqueConnection);
    localProcessingTmr.setObjectName(QStringLiteral("localProcessingTmr"));
    localProcessingTmr.setInterval(1000);
    localProcessingTmr.setSingleShot(true);
    connect(&localProcessingTmr, &QTimer::timeout, this, &CallScreen::slotLocalProcessingTmrTimeout,
            Qt::UniqueConnection);
}

CallScreen::~CallScreen()
{
    responseWaitTmr.stop();
    localProcessingTmr.stop();
    disConnectCallScreenSignalSlot();
    if (gCallHandlerDb != nullptr)
        disconnect(gCallHandlerDb, &CallHandler::sigResponseReceived, this, &CallScreen::slotResponseReceived);
    disconnect(&responseWaitTmr, nullptr, this, nullptr);
    disconnect(&localProcessingTmr, nullptr, this, nullptr);
    // Children first, then the models they show.
    delete callList;
    callList = nullptr;
    delete moreFacilityList;
    moreFacilityList = nullptr;
    delete oneTouchTransferIcon;
    oneTouchTransferIcon = nullptr;
    delete pendingCallView;
    pendingCallView = nullptr;
    delete facilityBar;
    facilityBar = nullptr;
    delete activeCallBox;
    activeCallBox = nullptr;
    delete callViewContainer;
    callViewContainer = nullptr;
    delete backgroundImage;
    delete callListModel;
    delete moreFacilityModel;
    if (gCallScreen == this)
        gCallScreen = nullptr;
}

// --- Wiring ---

void CallScreen::connectCallScreenSignalSlot()
{
    CallHandler *call = gCallHandlerDb;
    if (call == nullptr)
        return;
    connect(call, &CallHandler::sigOpenAccountCode, this, &CallScreen::slotCallHandlerOpenAccountCode,
            Qt::UniqueConnection);
    connect(call, &CallHandler::sigOpenPinDialing, this, &CallScreen::slotOpenPinDialing, Qt::UniqueConnection);
    connect(call, &CallHandler::sigModelChanged, this, &CallScreen::slotModelChanged, Qt::UniqueConnection);
    connect(call, &CallHandler::sigFacilityBarChanged, this, &CallScreen::slotFacilityBarChanged,
            Qt::UniqueConnection);
    connect(call, &CallHandler::sigDisplayProceeding, this, &CallScreen::slotDisplayProceeding,
            Qt::UniqueConnection);
    connect(call, &CallHandler::sigGetErrorMsg, this, &CallScreen::slotGetErrorMsg, Qt::UniqueConnection);
    connect(call, &CallHandler::sigCountChanged, this, &CallScreen::slotCallCountChanged, Qt::UniqueConnection);
    connect(call, &CallHandler::sigServerConnectivityFalied, this, &CallScreen::slotServerConnectivityFailed,
            Qt::UniqueConnection);
}

void CallScreen::disConnectCallScreenSignalSlot()
{
    CallHandler *call = gCallHandlerDb;
    if (call == nullptr)
        return;
    disconnect(call, &CallHandler::sigOpenAccountCode, this, &CallScreen::slotCallHandlerOpenAccountCode);
    disconnect(call, &CallHandler::sigOpenPinDialing, this, &CallScreen::slotOpenPinDialing);
    disconnect(call, &CallHandler::sigModelChanged, this, &CallScreen::slotModelChanged);
    disconnect(call, &CallHandler::sigFacilityBarChanged, this, &CallScreen::slotFacilityBarChanged);
    disconnect(call, &CallHandler::sigDisplayProceeding, this, &CallScreen::slotDisplayProceeding);
    disconnect(call, &CallHandler::sigGetErrorMsg, this, &CallScreen::slotGetErrorMsg);
    disconnect(call, &CallHandler::sigCountChanged, this, &CallScreen::slotCallCountChanged);
    disconnect(call, &CallHandler::sigServerConnectivityFalied, this, &CallScreen::slotServerConnectivityFailed);
}

// --- Getters and small setters ---

int CallScreen::getActiveCallState() const
{
    return activeCallBox != nullptr ? activeCallBox->getActiveCallState() : kNoCallState;
}

void CallScreen::defaultActiveCallState()
{
    if (activeCallBox != nullptr)
        activeCallBox->changeActiveCallState(kNoCallState);
}

void CallScreen::setIsLocalEvent(bool value)
{
    if (value == isLocalEvent)
        return;
    isLocalEvent = value;
    emit sigLocalEventChanged();
}

void CallScreen::setIsDetailConferenceView(bool open)
{
    isDetailConferenceView = open;
    if (activeCallBox != nullptr)
        activeCallBox->isOneTouchTransferIconVisible();
    if (conferenceCallView != nullptr)
        conferenceCallView->changeVisibility(open);
    if (callViewContainer != nullptr)
        callViewContainer->setVisible(!open);
}

void CallScreen::closeDetailViews()
{
    setIsDetailConferenceView(false);
    closePendingDetailView();
    if (facilityBar != nullptr)
        facilityBar->setMoreFacilityListOpened(false);
}

void CallScreen::closePendingDetailView()
{
    if (pendingCallView != nullptr)
        pendingCallView->setIsDetailPendingCallView(false);
}

int CallScreen::pendingProcessCallId() const
{
    return pendingCallView != nullptr ? pendingCallView->getProcessCallId() : kNoCall;
}

void CallScreen::changePendingProcessCallId(int callId)
{
    if (pendingCallView != nullptr)
        pendingCallView->changeProcessCallId(callId);
}

void CallScreen::updatePendingDetailView()
{
    if (pendingCallView != nullptr)
        pendingCallView->updateDetailView();
}

void CallScreen::setIsOGProcessing(bool processing)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " CallScreen::setIsOGProcessing : " << Bool(processing);
    if (processing == isOGProcessing)
        return;
    isOGProcessing = processing;
    setIsLocalEvent(processing || (activeCallBox != nullptr && activeCallBox->getIsDisplayLocalError()));
    if (!processing) {
        responseWaitTmr.stop();
        responseWaitCount = 0;
    } else if (!IsIdleOrHeld(getActiveCallState())) {
        responseWaitTmr.start();
    }
}

// --- Stacking and visibility ---

void CallScreen::setZvalue(int z)
{
    if (z == zValue)
        return;
    if (z == 1) {
        show();
        setFocus(Qt::OtherFocusReason);
    } else {
        hide();
    }
    onZChanged(z);
}

void CallScreen::onZChanged(int z)
{
    zValue = quint8(z);
    const int state = getActiveCallState();
    const bool dialling = state == 1 || state == 18;
    if (z == 1 && isVisible()) {
        // The bar may have been reset while the screen was away.
        facilityBar->reloadFacility();
        CallByName(gHomeScreen, "removeDragIcon()");
        CallByName(gMenuView, "setPageOnCall()");
        homeButtonFlag = false;
        if (dialling)
            DialTone(true);
        CallEditBox *box = activeCallBox->callEditBox();
        if (box != nullptr && box->isVisible())
            box->changeFocus(true);
        return;
    }
    if (dialling)
        DialTone(false);
    switch (ScreenState()) {
    case ScreenFeatureWindow: {
        const int opened = gMenuScreen != nullptr ? gMenuScreen->property("openedFeature").toInt() : 200;
        if (opened == 200 || gMenuScreen == nullptr) {
            gMainWindow->setCurrentScreenState(ScreenHome);
            gMainWindow->setPreviousScreenState(ScreenHome);
        } else {
            CallByName(gMenuScreen, "openFeature(int)", {opened});
        }
        break;
    }
    case ScreenMenuView:
        if (gMenuView != nullptr)
            gMenuView->setFocus(Qt::OtherFocusReason);
        break;
    case ScreenHome:
        if (gHomeScreen != nullptr)
            gHomeScreen->setFocus(Qt::OtherFocusReason);
        break;
    case ScreenCall:
        gMainWindow->setCurrentScreenState(ScreenHome);
        gMainWindow->setPreviousScreenState(ScreenHome);
        break;
    default:
        break;
    }
    DebugMsg(QStringLiteral("callscreen visible false--- currentscreen ") + QString::number(ScreenState()));
}

void CallScreen::changeVisibility(bool visible)
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::changeVisibility : visible -->") + Bool(visible));
    const bool shown = visible && zValue == 1;
    setVisible(shown);
    if (shown)
        facilityBar->reloadFacility();
    if (!visible) {
        preToPreState = kNoScreen;
        activeCallBox->setCallEditMode(1);
        activeCallBox->callEditBox()->setDefaultData();
        activeCallBox->setIsDisplayLocalError(false);
        setIsDetailConferenceView(false);
        closePendingDetailView();
        facilityBar->defaultFixedFacility();
        if (gMainWindow != nullptr) {
            if (gMainWindow->getCurrentScreenState() == ScreenCall) {
                gMainWindow->setCurrentScreenState(gMainWindow->getPreviousScreenState());
                gMainWindow->setPreviousScreenState(ScreenHome);
            } else if (gMainWindow->getPreviousScreenState() == ScreenCall) {
                gMainWindow->setPreviousScreenState(ScreenHome);
            }
        }
        setZvalue(0);
        if (gMainWindow != nullptr)
            gMainWindow->setViewZChanged(0);
    }
    emit sigVisibleChanged(shown);
}

// Brings the call screen to the front after the screen-state steps of its
// caller.
void CallScreen::bringToFront(bool keepPreToPre)
{
    if (gMainWindow != nullptr) {
        if (keepPreToPre)
            preToPreState = gMainWindow->getPreviousScreenState();
        gMainWindow->setPreviousScreenState(gMainWindow->getCurrentScreenState());
        gMainWindow->setCurrentScreenState(ScreenCall);
    }
    setZvalue(1);
    if (gMainWindow != nullptr)
        gMainWindow->setViewZChanged(0);
}

// --- Calls started by the GUI ---

// To the front for a call the GUI started: a feature window is not given
// back as the previous state.
void CallScreen::comeForward()
{
    if (gMainWindow != nullptr) {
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
    if (isOGProcessing) {
        Toast(uiMsgRequestPending);
        return;
    }
    setIsOGProcessing(true);
    if (gCallHandlerDb != nullptr)
        gCallHandlerDb->setCallProcessing(true);
    activeCallBox->setNameNumber(name, number);
    facilityBar->reloadFacility();
    comeForward();
}

void CallScreen::startFeatureCall()
{
    activeCallBox->setDefaultData();
    setIsOGProcessing(true);
    localProcessingTmr.start();
    if (getActiveCallState() == 8)
        defaultActiveCallState();
    if (gCallHandlerDb != nullptr)
        gCallHandlerDb->setCallProcessing(true);
    if (ScreenState() == ScreenCall)
        return;
    comeForward();
}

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
        facilityBar->defaultFixedFacility();
        startFeatureCall();
        return 1;
    }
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
    if (!IsIdleOrHeld(state) && state != 3)
        return;
    if (activeCallBox->getCallEditMode() != 0) {
        if (gMainWindow != nullptr) {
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
    const QVariant keyValue = CallByName(gPhoneDb, "hwKeyToKeyValue(quint8)", {quint8(event->key() & 0xff)});
    const QVariant feature = CallByName(gPhoneDb, "keyValueToFeatureId(quint8)", {keyValue});
    const int featureId = feature.isValid() ? feature.toInt() : 200;
    if (featureId != 3 && featureId != 4 && event->key() != Qt::Key_F20)
        closeDetailViews();
    QWidget::keyPressEvent(event);
    event->ignore();
}

// --- Call handler signals ---

void CallScreen::slotModelChanged(bool callProcessingFlag, bool isOnlyHoldCallPresent)
{
    DebugMsg(QStringLiteral(" Model changed -- CallCount : ") + QString::number(callCount)
             + QStringLiteral(" callProcessingFlag :") + Bool(callProcessingFlag)
             + QStringLiteral(" isOnlyHoldCallPresent :") + Bool(isOnlyHoldCallPresent));
    changePendingProcessCallId(kNoCall);
    if (activeCallBox->getIsDisplayLocalError())
        return;
    const int oldId = activeCallId;
    activeCallId = gCallHandlerDb != nullptr ? gCallHandlerDb->activeCallId() : kNoCall;
    localProcessingTmr.stop();

    DebugMsg(QStringLiteral("update active call view is called ") + QString::number(oldId));
    if (activeCallId == kNoCall) {
        activeCallBox->changeActiveCallState(kNoCallState);
        activeCallBox->speechTimerEnable(false);
        activeCallBox->setCallEditMode(1);
        setIsDetailConferenceView(false);
        closePendingDetailView();
    } else {
        activeCallBox->changeVisibility(true);
        activeCallBox->updateView(oldId);
    }

    if (callCount == 0 && !activeCallBox->getIsDisplayLocalError()) {
        setIsOGProcessing(callProcessingFlag);
        activeCallBox->changeActiveCallState(kNoCallState);
        return;
    }
    const int state = getActiveCallState();
    if ((IsIdleOrHeld(state) || state == 3) && !isOGProcessing) {
        const bool stayAway = isOnlyHoldCallPresent && ScreenState() != ScreenCall && homeButtonFlag;
        if (!stayAway) {
            if (ScreenState() != ScreenCall)
                bringToFront(true);
            else {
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
    callCount = count;
    emit sigCallCountChanged();
}

void CallScreen::slotResponseWaitTmrTimeout()
{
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
            gCallHandlerDb->setCallProcessing(false);
            gCallHandlerDb->updateCallView();
        }
        Toast(tr("Can't serve the request"));
        DebugMsg(QStringLiteral("3 sec responseWaitTmr stop- isOgProcessing") + Bool(isOGProcessing));
    }
}

void CallScreen::slotDisplayProceeding(bool callProcessingFlag)
{
    if (callProcessingFlag == isOGProcessing)
        return;
    DebugMsg(QStringLiteral(" Display call proceeding in the CallScreen "));
    setIsOGProcessing(callProcessingFlag);
    if (isOGProcessing)
        activeCallBox->setDefaultData();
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
    if (!callProcessingFlag) {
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
    if (getActiveCallState() == 4)
        activeCallBox->isOneTouchTransferIconVisible();
    const bool parked = gCallHandlerDb != nullptr
                        && (gCallHandlerDb->isFacilityPresent(72) || gCallHandlerDb->isFacilityPresent(73));
    if (!parked && gMenuScreen != nullptr && gMenuScreen->property("openedFeature").toInt() == 71)
        CallByName(gMenuScreen, "closeWindow(bool)", {true});
}

void CallScreen::slotCallHandlerOpenAccountCode(bool forceAccCodeFlag)
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::slotCallHandlerOpenAccountCode : forceAccCodeFlag :")
                 + Bool(forceAccCodeFlag));
    if (forceAccCodeFlag)
        CallByName(gMenuScreen, "openWindow(int)", {39});
    else if (gMenuScreen != nullptr && gMenuScreen->property("openedFeature").toInt() == 39)
        CallByName(gMenuScreen, "closeWindow(bool)", {true});
}

void CallScreen::slotOpenPinDialing(bool pinDialingFlag)
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::slotOpenPinDialing : PinDialingFlag :") + Bool(pinDialingFlag));
    if (pinDialingFlag)
        CallByName(gMenuScreen, "openWindow(int)", {112});
    else if (gMenuScreen != nullptr && gMenuScreen->property("openedFeature").toInt() == 112)
        CallByName(gMenuScreen, "closeWindow(bool)", {true});
}

void CallScreen::slotOpenAccountCode()
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::slotOpenAccountCode"));
    CallByName(gMenuScreen, "openWindow(int)", {39});
}

void CallScreen::slotServerConnectivityFailed(bool failed)
{
    ConfirmationDialog *dialog = qobject_cast<ConfirmationDialog *>(gSingleButtonConfirmDialog);
    if (dialog == nullptr)
        return;
    if (failed) {
        dialog->changeMessage(QStringLiteral("Server Connectivity Failed"));
        dialog->changeNoButtonText(tr("OK"));
        dialog->show();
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
    if ((state == 1 || state == 18) && zValue == 1)
        DialTone(true);
    SliderNotification *volume =
        gMainWindow != nullptr ? qobject_cast<SliderNotification *>(gMainWindow->volumePopUp()) : nullptr;
    if (state != 3 && volume != nullptr)
        volume->isRingerMode = false;
    CallByName(gHomeScreen, "processDigitkeyTonePlayFlag()");
}

void CallScreen::slotLanguageChanged()
{
    activeCallBox->slotLanguageChanged();
    conferenceCallView->slotLanguageChanged();
}

// --- Call-target pop-up and one-touch transfer ---

void CallScreen::setPendingListCount(int count)
{
    pendingListCount = count;
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::setPendingListCount : ") + QString::number(count));
}

void CallScreen::updateCallListModel(int facility)
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::updateCallListModel Facility : ") + QString::number(facility));
    if (callListModel->rowCount() > 0)
        callListModel->clearModel();
    setPendingListCount(0);
    if (facility == 83) {
        callList->m_titleLabel->changeText(tr("Transfer to"));
        isConferenceList = false;
    } else if (facility == 61) {
        callList->m_titleLabel->changeText(tr("Conference with"));
        isConferenceList = true;
    }
    PendingCallModel *pending = gPendingCallModelDb;
    const int rows = pending != nullptr ? pending->listCount() : 0;
    int found = 0;
    for (int r = 0; r < rows; ++r) {
        const int state = pending->callState(quint8(r));
        if (state == 8 || state == 14 || state == 16)
            ++found;
    }
    setPendingListCount(found);
    if (found == 0) {
        if (gCallHandlerDb != nullptr)
            gCallHandlerDb->sendFacility(quint8(facility));
        return;
    }
    int built = 0;
    for (int r = 0; r < rows; ++r) {
        const int state = pending->callState(quint8(r));
        if (state == 8) {
            const QString name = pending->name(quint8(r));
            callListModel->insertModelData(pending->callId(quint8(r)), name.isEmpty() ? pending->number(quint8(r))
                                                                                      : name,
                                           8, built++);
        } else if (state == 14 || state == 16) {
            callListModel->insertModelData(kNoCall, QStringLiteral("Current conference"), state, 0);
            ++built;
        }
    }
    callListModel->insertModelData(kNoCall, QStringLiteral("New number"), kNoCallState, 0);
    callList->m_selectedOptionIndex = -1;
    setPendingListCount(pendingListCount + 1);
    callList->SetModel(callListModel);
    callList->m_optionCount = pendingListCount;
    callList->comboVisibleChanged(true);
    callList->visibleChanged(true);
    // Told once the list is up and takes touches.
    qDebug().noquote() << QStringLiteral("CallScreen: call list shown with %1 rows").arg(callListModel->rowCount());
}

void CallScreen::closeCallList()
{
    callList->visibleChanged(false);
    if (callListModel->rowCount() > 0)
        callListModel->clearModel();
}

void CallScreen::slotOptionClicked()
{
    const int row = callList->m_selectedOptionIndex;
    CallHandler *call = gCallHandlerDb;
    if (call != nullptr) {
        if (row == 0) {
            call->sendFeatureRequest(kNoCall, 83);
        } else if (row > 0 && row < callListModel->rowCount()) {
            const int state = callListModel->getCallState(row);
            if (state == 8)
                call->sendFeatureRequest(quint8(callListModel->getCallId(row)), isConferenceList ? 93 : 101);
            else if ((state == 14 || state == 16) && isConferenceList)
                call->sendFacility(102);
        }
    }
    closeCallList();
}

void CallScreen::slotClosePopUpList()
{
    closeCallList();
}

bool CallScreen::sendOneTouchRequest()
{
    return activeCallBox->getIsOneTouchVisible() && oneTouchTransferIcon->isEnabled();
}

void CallScreen::slotOneTouchTransfereIconClicked(int, QMouseEvent *event)
{
    if (event == nullptr || !oneTouchTransferIcon->contentsRect().contains(event->position().toPoint()))
        return;
    if (!sendOneTouchRequest() || gCallHandlerDb == nullptr)
        return;
    gCallHandlerDb->sendoneTouchTransferRequest(
        CallByName(gOneTouchTransferDb, "getOneTouchTramsferNum()").toString());
}

void CallScreen::slotResponseReceived(bool flag)
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::slotResponseReceived Enable : ") + Bool(flag));
    oneTouchTransferIcon->setEnabled(flag);
    oneTouchTransferIcon->setOpacity(flag ? 1.0f : 0.3f);
}

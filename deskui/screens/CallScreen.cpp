/*
 * Builds the in-call widgets, wires them together and moves the whole screen to the front or away
 * from it. bringToFront() records the screen states in gMainWindow and then calls setZvalue(1).
 * changeVisibility(false) is the way back: it resets the children, restores the earlier screen
 * state and calls setZvalue(0). Both reach onZChanged() when the z value really changes, and there
 * dial tone and keyboard focus change hands. Of the call handler's signals the constructor
 * connects only sigResponseReceived; the others wait for connectCallScreenSignalSlot().
 */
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
#include "FeatureWindowKit.h"
#include "Image.h"
#include "MainWindow.h"
#include "PendingCallModel.h"
#include "PendingCallView.h"
#include "PopOverList.h"
#include "Rectangle.h"
#include "RingerControl.h"
#include "SliderNotification.h"
#include "TextLabel.h"
#include "TextLookup.h"
#include "UiConstants.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>

namespace callscreen {

void Toast(const QString &text)
{
    fwin::Toast(text);
}

void DialTone(bool on)
{
    if (RingerControl *ringer = gRingerControlDb)
        ringer->sendDialTone(on);
}

// Gives -1 when there is no main window, so callers can switch on the result without a null check.
int ScreenState()
{
    return gMainWindow != nullptr ? gMainWindow->getCurrentScreenState() : -1;
}

// 200 is also the value onZChanged() takes as no open feature, so a missing menu screen is handled
// the same way.
int OpenedFeature()
{
    return gMenuScreen != nullptr ? gMenuScreen->openedFeature : 200;
}

void OpenWindow(int featureId)
{
    if (gMenuScreen != nullptr)
        gMenuScreen->openWindow(featureId);
}

// Closes the window only while featureId is the open one, so another feature's window stays
// untouched. For an id other than 200 a match also proves that gMenuScreen is set.
void CloseWindowOf(int featureId)
{
    if (OpenedFeature() == featureId)
        gMenuScreen->closeWindow(true);
}

}  // namespace callscreen

using namespace callscreen;

// qobject_cast passes null through, so callers get null before construction and again once the
// destructor has cleared gCallScreen.
CallScreen *CallScreen::instance()
{
    return qobject_cast<CallScreen *>(gCallScreen);
}

CallScreen::CallScreen(QWidget *parent) : CallScreenBase(parent)
{
    // Published before the children are built, so code running in their constructors can already
    // reach this screen. Members not built yet are still null at that point.
    gCallScreen = this;
    setObjectName(QStringLiteral("CallScreen"));
    qDebug().noquote() << "Call Screen Constructor Start";
    resize(480, 272);
    setFocusPolicy(Qt::StrongFocus);

    backgroundImage = new Image(0, 0, imagePathPrefix + QStringLiteral("App_Background.png"), this, IMAGE_TOP_LEFT,
                                0, true, true, true, false);
    // Seeded here because sigCountChanged is not connected until connectCallScreenSignalSlot()
    // runs.
    callCount = gCallHandlerDb != nullptr ? gCallHandlerDb->count() : 0;

    // Groups the normal call view, so that one setVisible() swaps it against the conference view.
    // The call box starts at y 52 and gets the rest of the height: 272 - 52 = 220.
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

    // Needs activeCallBox to exist, as its position is taken from it: 52 + 50 puts the icon at y
    // 102. Its parent is the screen and not callViewContainer, so hiding the container does not
    // hide the icon.
    oneTouchTransferIcon = new Image(466, activeCallBox->y() + 50,
                                     imagePathPrefix + QStringLiteral("One_Touch_Transfer.png"), this,
                                     IMAGE_TOP_RIGHT, 0, true, true, true, false);
    oneTouchTransferIcon->setOpacity(oneTouchTransferIcon->isEnabled() ? 1.0f : 0.3f);
    oneTouchTransferIcon->hide();
    connect(oneTouchTransferIcon, &Image::sigRelease, this, &CallScreen::slotOneTouchTransfereIconClicked,
            Qt::UniqueConnection);
    // Connected for the life of the screen; disConnectCallScreenSignalSlot() leaves this one in
    // place and the destructor removes it.
    if (gCallHandlerDb != nullptr)
        connect(gCallHandlerDb, &CallHandler::sigResponseReceived, this, &CallScreen::slotResponseReceived,
                Qt::UniqueConnection);
    conferenceCallView = new ConferenceCallView(this, 480, 272, false);

    // Created without a parent, so the destructor has to delete it, after the list that shows it.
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

    // Repeats every second until stopped, whereas localProcessingTmr below fires once per start.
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
    // Timers and signals are cut off first, so that no slot runs while the children it would use
    // are being deleted.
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
    // These three live inside callViewContainer and go before it. Deleting a child detaches it
    // from its parent, so the container does not delete it a second time. The pointers are nulled
    // because the null-checked methods may still be called during the teardown.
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
    // Cleared only if it still points here, so that a screen registered later is not lost.
    if (gCallScreen == this)
        gCallScreen = nullptr;
}

// --- Wiring ---

void CallScreen::connectCallScreenSignalSlot()
{
    // Qt::UniqueConnection makes a repeated call harmless: a connection that already exists is not
    // added again, and each slot still runs once per signal.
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

// Must mirror the list in connectCallScreenSignalSlot(); a signal added there and not here would
// keep arriving after this call.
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
    // The box is null while the constructor is still building and after the destructor has deleted
    // it; kNoCallState covers both.
    return activeCallBox != nullptr ? activeCallBox->getActiveCallState() : kNoCallState;
}

void CallScreen::defaultActiveCallState()
{
    if (activeCallBox != nullptr)
        activeCallBox->changeActiveCallState(kNoCallState);
}

// Emits only on a real change, so callers may set the same value repeatedly without waking the
// listeners.
void CallScreen::setIsLocalEvent(bool value)
{
    if (value == isLocalEvent)
        return;
    isLocalEvent = value;
    emit sigLocalEventChanged();
}

// The flag is stored before the children are told, so whatever reads it during these calls sees
// the new value. The conference view and callViewContainer get opposite values, keeping one in
// place of the other.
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

// kNoCall stands in when the strip does not exist.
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
    // A repeated true must not restart the running timer, which would push its next timeout back
    // by up to a second.
    if (processing == isOGProcessing)
        return;
    isOGProcessing = processing;
    // A local error keeps the local event on after processing ends: with processing false and an
    // error displayed, the value passed is still true.
    setIsLocalEvent(processing || (activeCallBox != nullptr && activeCallBox->getIsDisplayLocalError()));
    // The count is zeroed on the way out, not on the way in, so the next wait starts from 0 only
    // because this branch ran before it.
    if (!processing) {
        responseWaitTmr.stop();
        responseWaitCount = 0;
    } else if (!IsIdleOrHeld(getActiveCallState())) {
        // Not reached for an idle or held call; processing is then flagged but no response wait is
        // timed.
        responseWaitTmr.start();
    }
}

// --- Stacking and visibility ---

void CallScreen::setZvalue(int z)
{
    // An unchanged z does nothing at all: no show, no focus change and no dial tone. Code that
    // needs the bar reloaded while the screen is already in front cannot rely on this method.
    if (z == zValue)
        return;
    if (z == 1) {
        // Has to come before onZChanged(), which takes its front branch only if isVisible() is
        // true.
        show();
        setFocus(Qt::OtherFocusReason);
    } else {
        hide();
    }
    onZChanged(z);
}

// Does the side effects of a z change but neither shows nor hides the widget; setZvalue() does
// that first.
void CallScreen::onZChanged(int z)
{
    zValue = quint8(z);
    // Read once for both directions: the states that start dial tone when the screen comes forward
    // are those that stop it when it leaves.
    const int state = getActiveCallState();
    const bool dialling = state == 1 || state == 18;
    if (z == 1 && isVisible()) {
        // The bar may have been reset while the screen was away.
        facilityBar->reloadFacility();
        if (gHomeScreen != nullptr)
            gHomeScreen->removeDragIcon();
        if (gMenuView != nullptr)
            gMenuView->setPageOnCall();
        homeButtonFlag = false;
        if (dialling)
            DialTone(true);
        // Hands the keyboard on to the dial box, since setZvalue() has just focused the screen
        // itself.
        CallEditBox *box = activeCallBox->callEditBox();
        if (box != nullptr && box->isVisible())
            box->changeFocus(true);
        return;
    }
    if (dialling)
        DialTone(false);
    // Picks the layer that takes over. The cases use gMainWindow unchecked, which relies on -1
    // from ScreenState() matching none of the screen constants.
    switch (ScreenState()) {
    case ScreenFeatureWindow: {
        const int opened = OpenedFeature();
        // The state names a feature window but none is open, so both states fall back to home. Any
        // other value means gMenuScreen exists.
        if (opened == 200) {
            gMainWindow->setCurrentScreenState(ScreenHome);
            gMainWindow->setPreviousScreenState(ScreenHome);
        } else {
            gMenuScreen->openFeature(opened);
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
    // Reached when the state still names the call screen. If bringToFront() ran twice in a row,
    // the previous state is ScreenCall too; changeVisibility(false) then copies ScreenCall into
    // the current state, and this case ends the loop at home.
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
    // Asking for visible does not raise the screen: with zValue 0 it stays hidden, and
    // sigVisibleChanged reports false.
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
        // Takes ScreenCall out of the state history. With current ScreenCall and previous
        // ScreenMenuView the result is current ScreenMenuView and previous ScreenHome. If the user
        // has already moved on, only the previous state is replaced.
        if (gMainWindow != nullptr) {
            if (gMainWindow->getCurrentScreenState() == ScreenCall) {
                gMainWindow->setCurrentScreenState(gMainWindow->getPreviousScreenState());
                gMainWindow->setPreviousScreenState(ScreenHome);
            } else if (gMainWindow->getPreviousScreenState() == ScreenCall) {
                gMainWindow->setPreviousScreenState(ScreenHome);
            }
        }
        // Must follow the state changes above, because onZChanged() chooses the layer to focus
        // from the current screen state.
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
        // Saved before the next line overwrites it. From current ScreenFeatureWindow and previous
        // ScreenMenuView, preToPreState becomes ScreenMenuView, previous ScreenFeatureWindow and
        // current ScreenCall.
        if (keepPreToPre)
            preToPreState = gMainWindow->getPreviousScreenState();
        gMainWindow->setPreviousScreenState(gMainWindow->getCurrentScreenState());
        gMainWindow->setCurrentScreenState(ScreenCall);
    }
    // Does nothing if the screen is already in front, although the states above have been shifted
    // all the same.
    setZvalue(1);
    if (gMainWindow != nullptr)
        gMainWindow->setViewZChanged(0);
}

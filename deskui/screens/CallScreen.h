// The in-call surface: the active call box with its dial box, the facility
// bar, the pending-call strip, the conference view, the call-target pop-up
// and the one-touch transfer icon. Follows the call handler, comes to the
// front over the other layers while a call needs it, and turns dial keys
// into dial-box input or immediate digits.
#pragma once

#include "CallScreenBase.h"

#include <QTimer>
#include <QWidget>

class ActiveCallBox;
class CallScreenListModel;
class ComboBoxList;
class ComboBoxListModel;
class ConferenceCallView;
class FacilityBar;
class Image;
class PendingCallView;
class PopOverList;
class QKeyEvent;
class QMouseEvent;

// A zValue of 1 means in front and any other value means behind. After construction
// connectCallScreenSignalSlot() must be called before the screen follows call changes, and
// disConnectCallScreenSignalSlot() pauses that again.
class CallScreen : public CallScreenBase {
    Q_OBJECT
public:
    explicit CallScreen(QWidget *parent);
    ~CallScreen() override;

    // The one call screen (gCallScreen), null before it is built.
    static CallScreen *instance();

    // Answers from the cached count and does not ask the call handler.
    Q_INVOKABLE int getCallCount() const override { return callCount; }
    Q_INVOKABLE int getActiveCallId() const { return activeCallId; }
    Q_INVOKABLE bool getIsOGProcessing() const override { return isOGProcessing; }
    Q_INVOKABLE bool getIsDetailConferenceView() const { return isDetailConferenceView; }
    Q_INVOKABLE int getPreToPreState() const { return preToPreState; }
    Q_INVOKABLE bool getIsLocalEvent() const override { return isLocalEvent; }
    Q_INVOKABLE int getActiveCallState() const override;
    // This and the getters below hand out objects the screen keeps: callers must not delete them,
    // and should expect null from those the destructor has already deleted.
    ActiveCallBox *getActiveCallBox() const { return activeCallBox; }
    PendingCallView *getPendingCallView() const { return pendingCallView; }
    FacilityBar *getFacilityBar() const { return facilityBar; }
    Image *getOneTouchTranfer() const { return oneTouchTransferIcon; }
    PopOverList *getMoreFacilityList() const { return moreFacilityList; }
    ComboBoxListModel *getMoreFacilityModel() const { return moreFacilityModel; }
    ComboBoxList *getCallList() const { return callList; }
    CallScreenListModel *getCallListModel() const { return callListModel; }
    ConferenceCallView *getConferenceCallView() const { return conferenceCallView; }
    QWidget *getCallViewContainer() const { return callViewContainer; }
    // The address of a member, never null and valid only as long as the screen; it must not be
    // deleted.
    QTimer *getResponseWaitTmr() { return &responseWaitTmr; }
    QTimer *getLocalProcessingTmr() { return &localProcessingTmr; }
    int getResponseWaitCount() const { return responseWaitCount; }
    int getZvalue() const { return zValue; }
    bool getHomeButtonFlag() const { return homeButtonFlag; }
    int getPendingListCount() const { return pendingListCount; }

    Q_INVOKABLE void defaultActiveCallState() override;
    Q_INVOKABLE void setPreToPreState(int state) { preToPreState = state; }
    Q_INVOKABLE void setHomeButtonFlag(bool flag) { homeButtonFlag = flag; }
    Q_INVOKABLE void setIsLocalEvent(bool value);
    Q_INVOKABLE void setIsDetailConferenceView(bool open);
    // Also drives the local event flag and the one-second response timer, so set the state through
    // here and not through setIsLocalEvent() alone.
    Q_INVOKABLE void setIsOGProcessing(bool processing) override;
    Q_INVOKABLE void makeCall(QString name, QString number) override;
    Q_INVOKABLE int makeCallFeature(int featureId) override;
    Q_INVOKABLE void processDigit(QString digit) override;
    // Keep z within 0 to 255, as it is stored in a quint8: 256 would be kept as 0, and the check
    // for an unchanged value would then compare against 0.
    Q_INVOKABLE void setZvalue(int z) override;
    // False is a full reset of dial box, detail views and facility bar, not just a hide. True
    // shows the screen only if it is already at z 1.
    Q_INVOKABLE void changeVisibility(bool visible) override;
    Q_INVOKABLE void updateCallListModel(int facility) override;
    Q_INVOKABLE bool sendOneTouchRequest() override;
    Q_INVOKABLE void connectCallScreenSignalSlot() override;
    Q_INVOKABLE void disConnectCallScreenSignalSlot() override;

    // A key closes the conference and pending-call detail views and the
    // More list.
    void closeDetailViews();
    // The pending-call strip's detail view and processing call id.
    void closePendingDetailView();
    int pendingProcessCallId() const;
    void changePendingProcessCallId(int callId);

public slots:
    void slotActiveCallStateChanged();
    // Runs every second while responseWaitTmr is active, until setIsOGProcessing(false) stops it.
    void slotResponseWaitTmrTimeout();
    void slotLocalProcessingTmrTimeout();
    void slotOpenAccountCode();
    // Public, but a direct call changes zValue without showing or hiding anything; go through
    // setZvalue().
    void onZChanged(int z);
    void slotCallHandlerOpenAccountCode(bool forceAccCodeFlag);
    void slotOpenPinDialing(bool pinDialingFlag);
    void slotModelChanged(bool callProcessingFlag, bool isOnlyHoldCallPresent);
    void slotFacilityBarChanged();
    void slotDisplayProceeding(bool callProcessingFlag);
    void slotGetErrorMsg(bool callProcessingFlag);
    void slotCallCountChanged();
    void slotOptionClicked();
    void slotClosePopUpList();
    void slotLanguageChanged() override;
    void slotOneTouchTransfereIconClicked(int index, QMouseEvent *event);
    // Connected from the constructor on, so it can be called even while the other handler signals
    // are disconnected.
    void slotResponseReceived(bool flag);
    void slotServerConnectivityFailed(bool failed);
    void slotNoConfirmed() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // With keepPreToPre the older previous state is saved in preToPreState before it is
    // overwritten; otherwise that state is dropped.
    void bringToFront(bool keepPreToPre);
    void comeForward();
    void startFeatureCall();
    void setPendingListCount(int count);
    void closeCallList();
    void updatePendingDetailView();

    PopOverList *moreFacilityList = nullptr;
    ComboBoxListModel *moreFacilityModel = nullptr;
    ConferenceCallView *conferenceCallView = nullptr;
    Image *backgroundImage = nullptr;
    Image *oneTouchTransferIcon = nullptr;
    // Parent of the call box, the facility bar and the pending-call strip, so hiding it hides all
    // three.
    QWidget *callViewContainer = nullptr;
    PendingCallView *pendingCallView = nullptr;
    ActiveCallBox *activeCallBox = nullptr;
    FacilityBar *facilityBar = nullptr;
    CallScreenListModel *callListModel = nullptr;
    ComboBoxList *callList = nullptr;
    // Members that also have the screen as parent. They are destroyed before the QObject base and
    // leave its child list then, so they are not deleted twice.
    QTimer responseWaitTmr{this};
    QTimer localProcessingTmr{this};
    int callCount = 0;
    int activeCallId = 255;
    // Filled by bringToFront(true) and set to kNoScreen when changeVisibility(false) resets the
    // screen.
    int preToPreState = 5;
    int pendingListCount = 0;
    bool isOGProcessing = false;
    bool isDetailConferenceView = false;
    bool isLocalEvent = false;
    // Dropped each time the screen comes to the front, so a set flag lasts at most until then.
    bool homeButtonFlag = false;
    bool isConferenceList = false;
    // Goes back to 0 when outgoing processing ends.
    int responseWaitCount = 0;
    quint8 zValue = 0;
};

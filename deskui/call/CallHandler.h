// The GUI's call model: every call the daemon reports, the call in front
// (the active call) with its facility bar, and the pending and conference
// lists fed from them.
#pragma once

#include "CallData.h"
#include "ControllerLinks.h"
#include "CallLogEntry.h"
#include "ConferenceCallModel.h"
#include "PendingCallModel.h"

#include "common/UiFeature.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>

// Call IE numbers.
enum IeCall_e : quint8 {
    // The quint8 base gives these the width of the ie byte that IECallHandler takes. The numbers
    // are part of the message format, so new entries go at unused values and existing ones are not
    // renumbered.
    IE_CALL_DATA = 0,
    IE_CALL_RESPONSE = 1,
    IE_CALL_PROCESSING = 2,
    IE_CALL_SERVER_CONNECTIVITY = 3,
};

// The starting value of errorInfoValue, so errorInfo() begins at 3 and a reader must not take 0
// for "no error".
constexpr quint16 callErrorIdle = 3;
constexpr int heldCallListSize = 20;
// QTimer intervals are in milliseconds, so 60000 is one minute.
constexpr int heldCallSyncMs = 60000;
constexpr quint16 callResponseSuccess = 2;

// QObject has to stay the first base, because moc requires it in a class with several bases.
// CallLink is the abstract side: the members marked override are the ones reachable through it, so
// changing their signatures means changing CallLink too.
class CallHandler : public QObject, public CallLink
{
    Q_OBJECT
    Q_PROPERTY(quint8 count READ count NOTIFY sigCountChanged)
    Q_PROPERTY(QObject *pendingCallModel READ pendingCallModelObject CONSTANT)
    Q_PROPERTY(QObject *conferenceCallModel READ conferenceCallModelObject CONSTANT)

public:
    explicit CallHandler(QObject *parent = nullptr);
    ~CallHandler() override;

    static CallHandler *getInstant();

    // Backs the count property. QML bindings read it again only on sigCountChanged, so a change to
    // the number of calls that does not emit the signal leaves the old count on screen.
    Q_INVOKABLE quint8 count();
    Q_INVOKABLE quint16 errorInfo() { return errorInfoValue; }
    // This is a call id, callIdNone until one is set, and not a position in callList. The getters
    // below that take an index need a position, so the id must not be passed to them directly.
    Q_INVOKABLE quint8 activeCallId() { return activeCallIdValue; }
    Q_INVOKABLE quint8 getHookStatus() { return hookStatus; }
    Q_INVOKABLE quint8 getFacility(quint8 position);
    Q_INVOKABLE bool isFacilityPresent(quint8 facility);
    Q_INVOKABLE bool isFixedFacility(quint8 facility);
    Q_INVOKABLE quint8 findlistIndexfromCallId(quint8 callId);
    Q_INVOKABLE quint8 activeCallState(quint8 index);
    Q_INVOKABLE quint8 activeIcCallType(quint8 index);
    Q_INVOKABLE quint8 getAnswerMode(quint8 index);
    Q_INVOKABLE quint8 activeCallEditMode(quint8 index);
    Q_INVOKABLE bool getCLIPresent(quint8 index);
    Q_INVOKABLE QString activeCallName(quint8 index);
    Q_INVOKABLE QString activeCallNumber(quint8 index);
    Q_INVOKABLE QString activeCallRedirectPartyName(quint8 index);
    Q_INVOKABLE QString activeCallRedirectPartyNumber(quint8 index);
    Q_INVOKABLE QString activeCallProgressMsg(quint8 index);
    Q_INVOKABLE QString activeCallMessage(quint8 index);
    Q_INVOKABLE QString activeCallPlaceHolder(quint8 index);
    Q_INVOKABLE bool activeCallSpeechTimerEnable(quint8 index);
    Q_INVOKABLE bool activeCallScrolling(quint8 index);
    Q_INVOKABLE bool activeCallRecordStatus(quint8 index);
    Q_INVOKABLE bool activeCallChainingStatus(quint8 index);
    Q_INVOKABLE bool activeCallPagingStatus(quint8 index);
    Q_INVOKABLE int activeCallSpeechTimerValue(quint8 index);
    Q_INVOKABLE quint8 activeCallBusyStateType(quint8 index);
    Q_INVOKABLE QString activeCallBusyStateParty(quint8 index);

    quint8 getHighPriorityCallId();
    void deriveActiveCallId(quint8 callId);
    void setDefaultFacility();
    void removeCallFromList(quint8 position);
    void processCallLog(quint8 position, CallState_e previousState);
    bool processRejectFacility(quint8 position);
    // Sends the number into an active call waiting for digits (states 18
    // and 20); false when that does not apply.
    bool dialIntoActiveCall(quint8 *result, QString number);
    void fillCallLogEntry(quint8 position, CallLogCnfg_t *entry);
    void stopHeldCallSyncTimer();
    QTimer *getHeldCallSyncTimer() const { return heldCallSyncTimer; }
    // The conversion to QObject needs the complete model classes, which is why their headers are
    // included above instead of being forward declared. Callers of CallLink see plain QObject
    // pointers and need neither header.
    QObject *pendingCallModelObject() const override { return pendingCallModel; }
    QObject *conferenceCallModelObject() const override { return conferenceCallModel; }
    Connections connectRequests(QObject *context, const Requests &to) override;

    PendingCallModel *getPendingCallModel() { return pendingCallModel; }
    ConferenceCallModel *getConferenceCallModel() { return conferenceCallModel; }
    // Hands out the member array itself, not a copy: the contents change under the caller when the
    // bar is rewritten, the pointer is valid only as long as the handler, and reads must stay
    // below facilityBarSize.
    const Feature_e *getActiveFacilityBar() const { return activeFacilityBar; }
    bool getCallProcessing() const { return callProcessingFlag; }

public slots:
    // One Call IE; dataLen is the IE's data length, which bounds every read.
    void IECallHandler(unsigned char ie, unsigned char subIe, const void *data, quint16 dataLen) override;
    void updateCallView() override;
    void setCallProcessing(bool flag);
    // Stores the value and emits nothing, so code showing the hook status has to call
    // getHookStatus() again to notice a change.
    void setHookStatus(unsigned char status) override { hookStatus = status; }
    void procRemoveAllCallData() override;
    void procApplicationIdle();
    void procByeEvent(DataSysDisConnectType_e type) override;
    void procHeldCallSync();
    // The 20-byte list of held call ids the server no longer has.
    void removeHeldCallInfo(const void *data) override;
    QString getErrorCauseString(quint32 index);

    // Keys and calls the user places; true when the daemon link took the
    // request.
    bool procFixedKey(quint8 keyType, quint8 keyIndex, quint8 keyEvent);
    bool procDssKey(quint8 keyIndex);
    bool sendCallDataPinDialing(QString pin);
    bool sendCallFromAccountCode(QString code, quint16 index);
    bool sendCallFromSelectiveCallPickUp(QString refId, QString calledPartyNumber, QString callingPartyNumber);
    bool sendCallFromSelectedPort(quint8 portType, QString portNumber);
    bool sendCallJoinConference(quint8 conferenceNumber, QString password);
    bool sendBlfCallFeature(quint8 featureId, QString number, QString callingNumber, quint8 channelNumber,
                            quint16 portType, quint16 indexNumber);
    bool sendCallFromCallLogRedial(quint8 featureId, QString name, QString number, quint8 numberType, QString code,
                                   quint8 trunkPort, quint8 portRange, int numberIndex, quint8 keyEvent);
    bool sendCallFromContact(quint8 contactType, QString name, QString number, int index, quint8 keyEvent);
    bool sendCallEmergencyNo(QString number);

    // Feature and facility requests.
    bool sendCallFeature(quint8 featureId);
    bool sendCallFeatureData(quint8 featureId, QString value);
    bool sendFacility(quint8 facilityId);
    bool sendFeatureRequest(quint8 callId, quint8 featureId);
    // The daemon's one-touch-transfer response; the argument is not read.
    void oneTouchTransferResponseReceived(bool received) override;

public:
    // One one-touch transfer at a time: sent only while the flag is set.
    Q_INVOKABLE void sendoneTouchTransferRequest(QString number);
    Q_INVOKABLE void setOneTouchTransferResponseFlag();
    bool getOneTouchTransferResponseFlag() const { return oneTouchTransferResponseFlag; }

signals:
    void sigCountChanged();
    void sigModelChanged(bool callProcessingFlag, bool isOnlyHoldCallPresent);
    void sigDisplayProceeding(bool callProcessingFlag);
    void sigGetErrorMsg(bool callProcessingFlag);
    void sigFacilityBarChanged();
    void sigOpenAccountCode(bool forceAccCodeFlag);
    void sigOpenPinDialing(bool PinDialingFlag);
    void sigServerConnectivityFalied(bool failed);
    // data and voipApplFlag are raw pointers into the sender's storage. For the sender to find an
    // answer in voipApplFlag when emit returns, the slot must run through a direct connection; a
    // queued one would run later, when locals behind these pointers may be gone.
    void sigSubmitCallData(Feature_e featureId, SubIeFeature_e subIe, void *data, quint16 size, quint8 *voipApplFlag);
    // The entry travels by value, so the sender may build it in a local variable. A queued
    // connection would additionally need CallLogCnfg_t registered as a Qt metatype.
    void sigSendCallLogData(CallLogType_e type, CallLogCnfg_t entry);
    void sigSubmitSignalData(IeSignal_e ie, subIeSignal_e subIe, void *data, quint16 size, quint8 *voipApplFlag);
    void sigSubmitDssKeyData(IeDssKey_e ie, void *data, quint16 size, quint8 *voipApplFlag);
    // The non-const pName lets a directly connected slot write the name back. No buffer length is
    // passed, so both ends must agree on the size beforehand.
    void sigGetNameFromNumber(NumberType_e numbertype, char *pNumber, char *pName);
    void sigGlobalContactSync(NumberType_e numbertype, quint32 index, char *pNumber, char *pName);
    // True: a one-touch transfer may be requested; false: one is under way.
    void sigResponseReceived(bool flag);

private:
    CallData *at(quint8 index);
    void insertPending(CallData *call);
    void removePending(CallData *call);
    bool takeCallBar(CallData *call);
    // Takes data and size together because CallMsgDecode needs both to bound its reads.
    void procCallRecord(const void *data, size_t size);
    void insertCallRecord(const CallMsg_t *msg);
    // In a decoded message, a field whose presence bit is clear holds its default, not the call's
    // current value. Only the masks tell which fields an update carries; copying the others would
    // wipe what is already known about the call.
    void updateCallRecord(CallData *call, const CallMsg_t *msg);
    // Both party lists end at partyListEnd or, when full, after partyListSize entries without a
    // marker, so a walk needs both stop conditions.
    void applyPartyLists(CallData *call, const CallMsg_t *msg);
    QString tag() const;
    void startHeldCallSyncTimer();
    void resetCalls();
    bool activeCallHeld();
    void logRingingAsMissed(quint8 position);
    // Emits one Feature request; a taken request ends the off-hook wait
    // (hook status 0) and, with endHeldSync, the held-call sync timer.
    bool submitRequest(Feature_e featureId, SubIeFeature_e subIe, void *data, quint16 size, bool endHeldSync);
    bool sendCallId(Feature_e featureId, quint8 callId, quint8 *result);
    quint8 countInState(CallState_e state) const;

    // A QList of raw pointers does not delete its elements: taking a call out leaves the CallData
    // alive until it is deleted explicitly, and whatever else still holds the pointer must let go
    // of it first. Positions are passed around as quint8, so they only reach 255.
    QList<CallData *> callList;
    quint16 errorInfoValue = callErrorIdle;
    quint8 activeCallIdValue = callIdNone;
    // Has no initializer, unlike the fields around it, so it must be filled before getFacility or
    // getActiveFacilityBar is used.
    Feature_e activeFacilityBar[facilityBarSize];
    bool silentAnswerFlag = false;
    bool callProcessingFlag = false;
    // Starts at 1; a request taken through submitRequest brings it to 0, which ends the off-hook
    // wait.
    quint8 hookStatus = 1;
    quint8 conferenceCallId = callIdNone;
    QTimer *heldCallSyncTimer = nullptr;
    quint8 serverConnectivity = 0;
    // Starts false, and sendoneTouchTransferRequest sends only while it is set, so no transfer
    // goes out until something has set it.
    bool oneTouchTransferResponseFlag = false;
    // Neither model pointer has a default, so the constructor must assign both. Their properties
    // are CONSTANT, which lets QML keep the first pointer it reads, so the models may be refilled
    // but not replaced.
    PendingCallModel *pendingCallModel;
    ConferenceCallModel *conferenceCallModel;

    static CallHandler *instance;
};

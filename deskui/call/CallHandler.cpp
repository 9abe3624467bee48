/*
 * Turns call messages into a list of CallData objects, picks the active one among them and feeds
 * the rest to the pending and conference models. IECallHandler is the entry: call data goes
 * through procCallRecord, which inserts, updates or removes a call, while responses switch the
 * processing flag and refresh the view. The active id, the processing flag, the silent answer flag
 * and the last error value are shared by nearly all steps. The order matters: change the list
 * first, then let deriveActiveCallId choose the active call, then let updateCallView publish the
 * result. Log entries and outgoing requests leave as signals.
 */
#include "CallHandler.h"

#include "CallMsgDecode.h"
#include "UiConstants.h"
#include "common/UiMsg.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

CallHandler *CallHandler::instance = nullptr;

namespace {

// These calls survive procByeEvent and are the ones for which the sync timer runs.
bool IsHeldState(CallState_e state)
{
    return state == callStateHeld || state == callStateConfHeld || state == callStateConfHeld2;
}

// isFixedFacility searches this by value from front to back, so the order of the numbers has no
// effect.
const quint8 fixedFacilities[] = {45, 51, 53, 55, 61, 67, 68, 69, 78, 80, 81, 83,
                                  85, 86, 90, 91, 92, 95, 98, 99, 100, 108, 109};

// The party the call screen shows for the call.
void ShowParty(CallData *call, const char *name, const char *number)
{
    call->setName(CallFieldText(name, callPartyTextSize));
    call->setNumber(CallFieldText(number, callPartyTextSize));
}

} // namespace

// The models are created without a parent, so the destructor has to delete them. The latest
// handler constructed becomes the one getInstant returns.
CallHandler::CallHandler(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("CallHandler"));
    pendingCallModel = new PendingCallModel();
    conferenceCallModel = new ConferenceCallModel();
    std::fill(std::begin(activeFacilityBar), std::end(activeFacilityBar), facilityBarEnd);
    instance = this;
}

CallHandler::~CallHandler()
{
    // Stopped first, so that no timeout can reach the handler while its calls are being deleted.
    stopHeldCallSyncTimer();
    delete pendingCallModel;
    delete conferenceCallModel;
    qDeleteAll(callList);
    callList.clear();
    // A newer handler may have taken over the pointer, so it is cleared only if it still refers to
    // this one.
    if (instance == this)
        instance = nullptr;
}

Connections CallHandler::connectRequests(QObject *context, const Requests &to)
{
    Connections made;
    ConnectCall(made, this, &CallHandler::sigGetNameFromNumber, context, to.nameOfNumber);
    ConnectCall(made, this, &CallHandler::sigSubmitCallData, context, to.callData);
    ConnectCall(made, this, &CallHandler::sigSubmitDssKeyData, context, to.dssKeyData);
    ConnectCall(made, this, &CallHandler::sigSendCallLogData, context, to.callLog);
    ConnectCall(made, this, &CallHandler::sigGlobalContactSync, context, to.globalContact);
    ConnectCall(made, this, &CallHandler::sigSubmitSignalData, context, to.signalData);
    return made;
}

// Returns nullptr, with a debug line, when no handler exists, so callers have to check.
CallHandler *CallHandler::getInstant()
{
    if (!instance)
        qDebug() << "CallHandler :: Pointer Value is null";
    return instance;
}

QString CallHandler::tag() const
{
    return QStringLiteral("\"%1\" ").arg(objectName());
}

// Gate for the accessors used by the screen. In silent answer mode it hides the call by returning
// nullptr, and an index past the end does the same. Internal steps use callList.value instead,
// since they must still reach a call that is hidden.
CallData *CallHandler::at(quint8 index)
{
    if (silentAnswerFlag || index >= callList.size())
        return nullptr;
    return callList.at(index);
}

// Has to agree with at(): while that hides the calls, the count is 0.
quint8 CallHandler::count()
{
    return silentAnswerFlag ? 0 : quint8(callList.size());
}

// Only the low byte is returned. Past the end of the bar the result is the end mark, cut to the
// same width.
quint8 CallHandler::getFacility(quint8 position)
{
    return position < facilityBarSize ? quint8(activeFacilityBar[position] & 0xFF) : quint8(facilityBarEnd);
}

bool CallHandler::isFacilityPresent(quint8 facility)
{
    // Entries after the first end mark are leftovers, so the search ends there. The mark is tested
    // at full width, the facility by its low byte.
    for (Feature_e f : activeFacilityBar) {
        if (f == facilityBarEnd)
            return false;
        if (quint8(f) == facility)
            return true;
    }
    return false;
}

bool CallHandler::isFixedFacility(quint8 facility)
{
    return std::find(std::begin(fixedFacilities), std::end(fixedFacilities), facility) != std::end(fixedFacilities);
}

// Returns callIdNone for "not found". Many callers pass the result straight to callList.value,
// which gives nullptr for an index outside the list, so callIdNone must not be an index that is in
// use.
quint8 CallHandler::findlistIndexfromCallId(quint8 callId)
{
    if (callId == callIdNone)
        return callIdNone;
    for (int i = 0; i < callList.size(); ++i)
        if (callList.at(i)->getCallId() == callId)
            return quint8(i);
    qDebug().noquote() << tag() + QStringLiteral(":Invalid CallId to find the list index.") << callId;
    return callIdNone;
}

// These accessors share one pattern: at() finds the call, and a missing or hidden call gives a
// neutral value instead of an error, so the screen may ask with a stale index.
quint8 CallHandler::activeCallState(quint8 i) { CallData *c = at(i); return c ? quint8(c->getCallState()) : quint8(callStateNone); }
quint8 CallHandler::activeIcCallType(quint8 i) { CallData *c = at(i); return c ? quint8(c->getIcCallType()) : quint8(icCallTypeNone); }
quint8 CallHandler::getAnswerMode(quint8 i) { CallData *c = at(i); return c ? quint8(c->getAnswerMode()) : quint8(answerModeNone); }
// Falls back to 1, the edit mode CallMsgSetDefaults also starts with.
quint8 CallHandler::activeCallEditMode(quint8 i) { CallData *c = at(i); return c ? quint8(c->getEditMode()) : quint8(1); }
bool CallHandler::getCLIPresent(quint8 i) { CallData *c = at(i); return c && c->getCLIPresentation() == 0; }
QString CallHandler::activeCallName(quint8 i) { CallData *c = at(i); return c ? c->getName() : QString(); }
QString CallHandler::activeCallNumber(quint8 i) { CallData *c = at(i); return c ? c->getNumber() : QString(); }
QString CallHandler::activeCallProgressMsg(quint8 i) { CallData *c = at(i); return c ? c->getProgressMsg() : QString(); }
QString CallHandler::activeCallMessage(quint8 i) { CallData *c = at(i); return c ? c->getMessage() : QString(); }
QString CallHandler::activeCallPlaceHolder(quint8 i) { CallData *c = at(i); return c ? c->getPlaceHolderText() : QString(); }
bool CallHandler::activeCallSpeechTimerEnable(quint8 i) { CallData *c = at(i); return c && c->getSpeechTimerEnable(); }
bool CallHandler::activeCallScrolling(quint8 i) { CallData *c = at(i); return c && c->getScrollingFlag(); }
bool CallHandler::activeCallRecordStatus(quint8 i) { CallData *c = at(i); return c && c->getRecordingStatus(); }
bool CallHandler::activeCallChainingStatus(quint8 i) { CallData *c = at(i); return c && c->getChainingStatus(); }
bool CallHandler::activeCallPagingStatus(quint8 i) { CallData *c = at(i); return c && c->getPagingStatus(); }
int CallHandler::activeCallSpeechTimerValue(quint8 i) { CallData *c = at(i); return c ? c->getSpeechTimerValue() : 0; }
quint8 CallHandler::activeCallBusyStateType(quint8 i) { CallData *c = at(i); return c ? c->getBusyStateType() : quint8(0); }
QString CallHandler::activeCallBusyStateParty(quint8 i) { CallData *c = at(i); return c ? c->getBusyStateParty() : QString(); }

// The redirect texts are not trimmed. Reading up to the terminator works because CallCopyText has
// put one into the field.
QString CallHandler::activeCallRedirectPartyName(quint8 i)
{
    CallData *c = at(i);
    return c ? QString::fromLatin1(c->getRedirectPartyName()) : QString();
}

QString CallHandler::activeCallRedirectPartyNumber(quint8 i)
{
    CallData *c = at(i);
    return c ? QString::fromLatin1(c->getRedirectPartyNumber()) : QString();
}

QString CallHandler::getErrorCauseString(quint32 index)
{
    return CallServerText(quint16(index)).trimmed();
}

// The lowest rank wins, and since the comparison is strict the earlier call wins a tie: ranks 4,
// 2, 2 give the second call. Calls with answer mode 1 are passed over. If no call qualifies, the
// first call in the list is the answer, so callIdNone comes back for an empty list alone.
quint8 CallHandler::getHighPriorityCallId()
{
    if (callList.isEmpty())
        return callIdNone;
    quint8 result = callList.first()->getCallId();
    quint8 best = pendingIndexInvalid;
    for (CallData *c : callList) {
        if (c->getAnswerMode() == 1)
            continue;
        quint8 rank = PendingCallModel::calculatePriorityIndex(c->getCallState(), c->getPriority());
        if (rank < best) {
            best = rank;
            result = c->getCallId();
        }
    }
    return result;
}

// The row gets values, not a link to the call. After a change to the call, it has to be inserted
// again for the model to learn of it.
void CallHandler::insertPending(CallData *call)
{
    PendingCall p;
    p.callId = call->getCallId();
    p.name = call->getName();
    p.number = call->getNumber();
    p.callState = call->getCallState();
    p.callType = call->getIcCallType();
    p.priority = call->getPriority();
    p.cliPresent = call->getCLIPresentation() == 0;
    pendingCallModel->insertCallData(&p);
}

void CallHandler::removePending(CallData *call)
{
    pendingCallModel->removeCallData(call->getCallId(), call->getCallState());
}

// Chooses the active call by rank and moves calls between active and pending to match. callId
// names the call that was just inserted or updated, or is callIdNone when no particular call
// changed. Example: call 3 is active and call 5 arrives with a better rank; derived and target are
// both 5, so 3 goes to pending, 5 is taken out of it and becomes active.
void CallHandler::deriveActiveCallId(quint8 callId)
{
    // With no calls left the bar is emptied here, while the active id stays as it is until
    // updateCallView resets it.
    if (callList.isEmpty()) {
        std::fill(std::begin(activeFacilityBar), std::end(activeFacilityBar), facilityBarEnd);
        emit sigFacilityBarChanged();
        return;
    }
    quint8 derived = getHighPriorityCallId();
    CallData *derivedCall = callList.value(findlistIndexfromCallId(derived));
    // A lone call in silent answer mode must not become active, so the id is cleared and no model
    // is touched.
    if (callList.size() == 1 && callList.first()->getAnswerMode() == 1) {
        activeCallIdValue = callIdNone;
        qDebug().noquote() << tag() + QStringLiteral("In silent answer mode active CallId:") << callIdNone;
        return;
    }
    qDebug().noquote() << tag() + QStringLiteral("derived callId:") << derived;
    quint8 target = callId == callIdNone ? derived : callId;
    CallData *targetCall = callList.value(findlistIndexfromCallId(target));

    // The active call stays. If another call changed, its pending row is removed and written anew
    // to pick up the new values; a conference member gets no row, as it belongs to the conference
    // model.
    if (derived == activeCallIdValue) {
        if (target != derived && targetCall) {
            removePending(targetCall);
            if (targetCall->getCallState() != callStateConfMember)
                insertPending(targetCall);
        }
    } else {
        CallData *old = callList.value(findlistIndexfromCallId(activeCallIdValue));
        if (old) {
            if (!callProcessingFlag)
                removePending(old);
            bool oldInConf = old->getCallState() == callStateConfMember;
            // Normally the old active call becomes pending. If it is a conference member it gets
            // no row; then, when the changed call is not the new active one, that call is inserted
            // instead, unless it is a member too.
            if (target != derived) {
                if (oldInConf && targetCall && targetCall->getCallState() != callStateConfMember)
                    insertPending(targetCall);
                else if (!oldInConf)
                    insertPending(old);
            } else if (!oldInConf) {
                insertPending(old);
            }
        }
        // The new active call leaves the pending model, except in state callStateConfHeld, where
        // it keeps its row.
        if (derivedCall && derivedCall->getCallState() != callStateConfHeld)
            removePending(derivedCall);
        activeCallIdValue = derived;
        // While a request is being processed the active call is listed as pending too, as
        // setCallProcessing(true) arranges. A newly chosen one has to follow the same rule.
        if (callProcessingFlag && derivedCall)
            insertPending(derivedCall);
    }
    qDebug().noquote() << tag() + QStringLiteral("current activecall:") << activeCallIdValue;
}

// Compares and copies the whole array, including entries behind the end mark. True means the bar
// changed, and the caller then has to emit sigFacilityBarChanged.
bool CallHandler::takeCallBar(CallData *call)
{
    if (memcmp(activeFacilityBar, call->getFacilityBar(), sizeof(activeFacilityBar)) == 0)
        return false;
    memcpy(activeFacilityBar, call->getFacilityBar(), sizeof(activeFacilityBar));
    return true;
}

void CallHandler::setDefaultFacility()
{
    // An already empty bar returns here, so no change signal goes out when nothing changed.
    if (activeFacilityBar[0] == facilityBarEnd)
        return;
    for (Feature_e &f : activeFacilityBar) {
        // Clearing up to the old end mark is enough for readers that stop at the first one;
        // entries behind it are left alone.
        if (f == facilityBarEnd)
            break;
        f = facilityBarEnd;
    }
    qDebug().noquote() << tag() + QStringLiteral("setDefaultFacility ");
    emit sigFacilityBarChanged();
}

// Publishes the state of the list and has three outcomes: reset for an empty list, a hidden call
// for silent answer, or the full view. Call it after the list and the active id are settled.
void CallHandler::updateCallView()
{
    qDebug().noquote() << tag() + QStringLiteral("called from updateCallView");
    if (callList.isEmpty()) {
        stopHeldCallSyncTimer();
        errorInfoValue = callErrorIdle;
        conferenceCallId = callIdNone;
        activeCallIdValue = callIdNone;
        silentAnswerFlag = false;
        pendingCallModel->refresh();
        emit sigCountChanged();
        emit sigModelChanged(callProcessingFlag, false);
        return;
    }
    if (callList.size() == 1 && callList.first()->getAnswerMode() == 1) {
        // Set before the signal, because a receiver that reads count() in response must already
        // get 0.
        silentAnswerFlag = true;
        emit sigCountChanged();
        return;
    }
    silentAnswerFlag = false;
    emit sigCountChanged();
    bool onlyHeld = std::all_of(callList.begin(), callList.end(),
                                [](CallData *c) { return IsHeldState(c->getCallState()); });

    // An error value below 2 means a failed request is on display. The active call is then moved
    // to pending and no call is active, which also leads to the empty bar below.
    if (errorInfoValue < 2 && activeCallIdValue != callIdNone) {
        CallData *active = callList.value(findlistIndexfromCallId(activeCallIdValue));
        if (active) {
            insertPending(active);
            activeCallIdValue = callIdNone;
        }
        qDebug().noquote() << tag() + QStringLiteral("set active call id to INVALID due to request fail display")
                           << errorInfoValue;
    }
    emit sigModelChanged(callProcessingFlag, onlyHeld);

    // Without an active call, or during processing, there are no keys to offer. The conference
    // model keeps its content in this case.
    if (activeCallIdValue == callIdNone || callProcessingFlag) {
        setDefaultFacility();
    } else if (CallData *active = callList.value(findlistIndexfromCallId(activeCallIdValue))) {
        conferenceCallModel->clearList();
        if (active->getCallState() == callStateConfMember) {
            for (CallData *c : callList) {
                if (c->getCallState() != callStateConfMember)
                    continue;
                ConferenceCall member{c->getCallId(), c->getName(), c->getNumber(), c->getCLIPresentation() == 0};
                conferenceCallModel->insertCallData(&member);
                // Of all members, the one in conferenceCallId supplies the facility bar. With
                // members 2 and 4, active id 2 and conferenceCallId 4, call 4 becomes active and
                // its bar is taken below.
                if (c->getCallId() == conferenceCallId) {
                    activeCallIdValue = c->getCallId();
                    active = c;
                }
            }
            conferenceCallModel->setMultiPartyConfEnable(false);
        } else if (active->getCallState() == callStateMultiParty) {
            qDebug().noquote() << tag() + QStringLiteral("multiparty list count:") << active->getMultiPartyCount();
            // Here one call carries the whole conference, so the rows come from its party list and
            // hold party ids instead of call ids.
            for (quint8 i = 0; i < active->getMultiPartyCount(); ++i) {
                ConferenceCall member{active->getMultiPartyId(i), active->getMultiPartyName(i),
                                      active->getMultiPartyNumber(i), false};
                conferenceCallModel->insertCallData(&member);
            }
            conferenceCallModel->setMultiPartyConfEnable(true);
        }
        if (takeCallBar(active)) {
            qDebug().noquote() << tag() + QStringLiteral("update call view change facility");
            emit sigFacilityBarChanged();
        }
    }
    // Both models are refreshed last, after the active call and the rows are final.
    pendingCallModel->refresh();
    conferenceCallModel->refresh();
}

// On true the active call is shown as pending and the bar is emptied; on false both steps are
// undone and the call's own bar is taken back. A repeated value does nothing, so the row is not
// inserted twice.
void CallHandler::setCallProcessing(bool flag)
{
    qDebug().noquote() << tag() + QStringLiteral(": set call processing flag:") << flag
                       << "activecallId" << activeCallIdValue;
    if (flag == callProcessingFlag)
        return;
    // Stored even when there is no active call, because deriveActiveCallId and updateCallView read
    // it later.
    callProcessingFlag = flag;
    if (activeCallIdValue == callIdNone)
        return;
    quint8 pos = findlistIndexfromCallId(activeCallIdValue);
    CallData *active = callList.value(pos);
    if (!active)
        return;
    if (flag) {
        insertPending(active);
        setDefaultFacility();
        pendingCallModel->refresh();
    } else {
        removePending(active);
        pendingCallModel->refresh();
        if (takeCallBar(active)) {
            qDebug().noquote() << tag() + QStringLiteral("setCallProcessing facility change activeCallListIndex")
                               << pos;
            emit sigFacilityBarChanged();
        }
    }
}

// Deletes the call, so pointers to it are dead afterwards, and later positions move down by one.
// The caller still has to run updateCallView if the screen should follow.
void CallHandler::removeCallFromList(quint8 position)
{
    CallData *call = callList.value(position);
    if (!call)
        return;
    qDebug().noquote() << tag() + QStringLiteral(":Remove call Id:") << call->getCallId();
    // The pending row is looked up by the id and state of the call, so it has to go while the
    // object exists.
    removePending(call);
    callList.removeAt(position);
    // Read before the delete. The new active call is derived after the removal, so the old one
    // cannot be chosen again.
    bool wasActive = call->getCallId() == activeCallIdValue;
    delete call;
    if (wasActive)
        deriveActiveCallId(callIdNone);
}

// Handles a running timer. One that has fired is disposed of by procHeldCallSync.
void CallHandler::stopHeldCallSyncTimer()
{
    if (heldCallSyncTimer && heldCallSyncTimer->isActive()) {
        qDebug().noquote() << tag() + QStringLiteral("Stop heldCallSync timer");
        heldCallSyncTimer->stop();
        delete heldCallSyncTimer;
        heldCallSyncTimer = nullptr;
    }
}

void CallHandler::IECallHandler(unsigned char ie, unsigned char subIe, const void *data, quint16 dataLen)
{
    // A null pointer counts as length 0, so the length checks below cover it as well.
    const size_t size = data ? dataLen : 0;
    Q_UNUSED(subIe);
    switch (ie) {
    case IE_CALL_DATA:
        procCallRecord(data, size);
        break;
    // The first two bytes are the error value, low byte first: 0x02 0x01 gives 258. Processing
    // ends before sigGetErrorMsg, so receivers get the cleared flag. Only success with calls in
    // the list derives the active call again and redraws the view.
    case IE_CALL_RESPONSE: {
        if (size < 2) {
            WarningMsg(tag() + QStringLiteral("call response too short, dropped"));
            return;
        }
        stopHeldCallSyncTimer();
        const quint8 *p = static_cast<const quint8 *>(data);
        errorInfoValue = quint16(p[0] | p[1] << 8);
        setCallProcessing(false);
        emit sigGetErrorMsg(callProcessingFlag);
        if (errorInfoValue == callResponseSuccess && !callList.isEmpty()) {
            deriveActiveCallId(callIdNone);
            updateCallView();
        }
        break;
    }
    // The arrival of the element is the whole message; its data is not read.
    case IE_CALL_PROCESSING:
        setCallProcessing(true);
        emit sigDisplayProceeding(callProcessingFlag);
        break;
    case IE_CALL_SERVER_CONNECTIVITY:
        if (size < 1) {
            WarningMsg(tag() + QStringLiteral("server connectivity IE too short, dropped"));
            return;
        }
        serverConnectivity = *static_cast<const quint8 *>(data);
        emit sigServerConnectivityFalied(serverConnectivity != 0);
        break;
    default:
        break;
    }
}


// Resets ids and flags before emitting, so receivers see the idle state. The list and the models
// are not touched; callers empty them first.
void CallHandler::resetCalls()
{
    conferenceCallId = callIdNone;
    activeCallIdValue = callIdNone;
    errorInfoValue = callErrorIdle;
    callProcessingFlag = false;
    silentAnswerFlag = false;
    emit sigCountChanged();
    emit sigModelChanged(false, false);
}

// Drops all calls without writing log entries, unlike procApplicationIdle. With the list empty,
// updateCallView takes its reset path, which also stops the sync timer.
void CallHandler::procRemoveAllCallData()
{
    pendingCallModel->clearList();
    conferenceCallModel->clearList();
    while (!callList.isEmpty())
        delete callList.takeLast();
    updateCallView();
}

void CallHandler::procApplicationIdle()
{
    qDebug().noquote() << tag() + QStringLiteral("process application idle state");
    pendingCallModel->clearList();
    conferenceCallModel->clearList();
    while (!callList.isEmpty()) {
        // Logging needs the call to be in the list still, so it comes before takeLast.
        logRingingAsMissed(quint8(callList.size() - 1));
        delete callList.takeLast();
    }
    resetCalls();
    std::fill(std::begin(activeFacilityBar), std::end(activeFacilityBar), facilityBarEnd);
    qDebug().noquote() << tag() + QStringLiteral("procApplicationIdle facility change");
    emit sigFacilityBarChanged();
    emit sigGetErrorMsg(false);
}

// Ends all calls except the held ones. With call 1 held, 2 ringing and 3 answered, type 0 removes
// 3, logs 2 as missed and removes it, keeps 1 and starts the sync timer.
void CallHandler::procByeEvent(DataSysDisConnectType_e type)
{
    if (callList.isEmpty()) {
        resetCalls();
        return;
    }
    setCallProcessing(false);
    bool held = false;
    // Runs backwards because removeCallFromList shifts the positions behind the removed call.
    for (int i = callList.size() - 1; i >= 0; --i) {
        if (int(type) == 0)
            logRingingAsMissed(quint8(i));
        if (IsHeldState(callList.at(i)->getCallState()))
            held = true;
        else
            removeCallFromList(quint8(i));
    }
    if (held) {
        startHeldCallSyncTimer();
        qDebug().noquote() << tag() + QStringLiteral("Held Call sync timer start");
    }
    updateCallView();
}

// A timer already running is replaced, so the wait starts again from the full interval. It fires
// once.
void CallHandler::startHeldCallSyncTimer()
{
    delete heldCallSyncTimer;  // one sync timer at a time
    heldCallSyncTimer = new QTimer(this);
    connect(heldCallSyncTimer, &QTimer::timeout, this, &CallHandler::procHeldCallSync);
    heldCallSyncTimer->setSingleShot(true);
    heldCallSyncTimer->start(heldCallSyncMs);
}

bool CallHandler::activeCallHeld()
{
    CallData *active = callList.value(findlistIndexfromCallId(activeCallIdValue));
    return active && IsHeldState(active->getCallState());
}

void CallHandler::procHeldCallSync()
{
    if (heldCallSyncTimer) {
        // This slot is called by the timer itself, so the timer is deleted later, not while its
        // signal is still being handled.
        heldCallSyncTimer->deleteLater();
        heldCallSyncTimer = nullptr;
    }
    // The list may have changed while the timer ran, so the condition is tested again before
    // anything is sent.
    if (callList.isEmpty() || !activeCallHeld())
        return;
    // One place is needed for the end mark, so at most heldCallListSize - 1 ids fit.
    if (callList.size() >= heldCallListSize) {
        qWarning().noquote() << tag() + QStringLiteral("The held Call count is more than") << heldCallListSize;
        return;
    }
    // Each call in the list is written, followed by callIdNone; ids 4 and 7 give {4, 7,
    // callIdNone, 0, ...}. The record and the result are locals, so receivers must be done with
    // them before emit returns.
    quint8 record[heldCallListSize] = {};
    int n = 0;
    for (CallData *c : callList)
        record[n++] = c->getCallId();
    record[n] = callIdNone;
    qDebug().noquote() << tag() + QStringLiteral("send Held Call Status for sync on timer expired");
    quint8 result = 0;
    emit sigSubmitSignalData(IE_SIGNAL_TYPE_HELD_CALL_SYNC, SUB_IE_SIGNAL_TYPE_GENERAL, record,
                             heldCallListSize, &result);
}

// No length is passed: data has to hold heldCallListSize bytes or an earlier callIdNone.
void CallHandler::removeHeldCallInfo(const void *data)
{
    if (!data)
        return;
    const quint8 *ids = static_cast<const quint8 *>(data);
    for (int i = 0; i < heldCallListSize; ++i) {
        qDebug().noquote() << tag() + QStringLiteral(":received removed held call transaction ID:") << ids[i];
        if (ids[i] == callIdNone)
            break;
        // Looked up anew for each id, because every removal shifts the positions. Ids that are not
        // in the list are skipped.
        quint8 pos = findlistIndexfromCallId(ids[i]);
        if (pos != callIdNone)
            removeCallFromList(pos);
    }
    // As long as a held call stays active, another sync round is scheduled.
    if (activeCallHeld()) {
        startHeldCallSyncTimer();
        qDebug().noquote() << tag() + QStringLiteral("Held Call sync timer start");
    }
    updateCallView();
}

// Decodes one call message and decides by id and state: an unknown id is inserted, a known one is
// updated, and a known one that is released is removed. A message that cannot be decoded is
// dropped before any state changes.
void CallHandler::procCallRecord(const void *data, size_t size)
{
    CallMsg_t msg;
    int fields = 0;
    if (!CallMsgDecode(data, size, &msg, &fields)) {
        WarningMsg(tag() + QStringLiteral(": call IE of %1 bytes is shorter than its fields, dropped").arg(size));
        return;
    }
    qDebug().noquote() << tag() + QStringLiteral(": Received CallId = ") << msg.callId;

    // Only noted here and acted on at the end, so that setCallProcessing(false) works with the
    // active call this message leads to.
    bool endProcessing = false;
    bool hasState = msg.presenceMask & CALL_PRESENT_STATE;
    if (hasState) {
        // Both signals go out with every message that carries a state, with false for the other
        // states.
        emit sigOpenAccountCode(msg.callState == 21);
        emit sigOpenPinDialing(msg.callState == 22);
        if (callProcessingFlag) {
            // During processing a ringing call just stops the sync timer. Held and released states
            // let processing go on; any other state ends it.
            if (msg.callState == callStateRinging)
                stopHeldCallSyncTimer();
            else if (msg.callState != callStateHeld && msg.callState != callStateReleased)
                endProcessing = true;
        }
    }
    // Remembers which conference member sent a facility bar last; updateCallView uses the bar of
    // that call.
    if ((msg.presenceMask & CALL_PRESENT_FACILITY_BAR) && msg.callState == callStateConfMember)
        conferenceCallId = msg.callId;
    if (fields == 0) {
        qDebug().noquote() << tag() + QStringLiteral("No data received for update.");
        return;
    }
    qDebug().noquote() << tag() + QStringLiteral(": Receive CallMsg from Master") << msg.callId << msg.callState
                       << ((msg.presenceMask & CALL_PRESENT_FACILITY_BAR) ? 1 : 0);

    quint8 pos = findlistIndexfromCallId(msg.callId);
    if (pos == callIdNone) {
        // A release for an unknown call, or one without a state, must not create a new entry.
        if (msg.callState != callStateReleased && msg.callState != callStateNone)
            insertCallRecord(&msg);
    } else if (msg.callState == callStateReleased) {
        // logRingingAsMissed sets the released state itself, so just the other calls need it set
        // here.
        if (callList.at(pos)->getCallState() == callStateRinging)
            logRingingAsMissed(pos);
        else
            callList.at(pos)->setCallState(callStateReleased);
        removeCallFromList(pos);
    } else {
        updateCallRecord(callList.at(pos), &msg);
    }
    if (endProcessing)
        setCallProcessing(false);
}

// Additions run before removals, so an id that is new to the call and stands in both lists is gone
// at the end. Each list ends at partyListEnd or after partyListSize entries.
void CallHandler::applyPartyLists(CallData *call, const CallMsg_t *msg)
{
    if (msg->presenceMask & CALL_PRESENT_ADD_PARTY) {
        for (int i = 0; i < partyListSize && msg->addPartyList[i].partyId != partyListEnd; ++i)
            call->addParty(&msg->addPartyList[i]);
    }
    if (msg->presenceMask & CALL_PRESENT_REMOVE_PARTY) {
        for (int i = 0; i < partyListSize && msg->removePartyList[i] != partyListEnd; ++i)
            call->RemoveParty(msg->removePartyList[i]);
    }
}

void CallHandler::insertCallRecord(const CallMsg_t *msg)
{
    qDebug().noquote() << tag() + QStringLiteral(":Insert into CallHandler:") << msg->callId;
    CallData *call = new CallData(msg);
    const quint32 m = msg->presenceMask;
    if (m & (CALL_PRESENT_REDIRECT_NAME | CALL_PRESENT_REDIRECT_NUMBER)) {
        call->setRedirectPartyName(msg->redirectPartyName);
        call->setRedirectPartyNumber(msg->redirectPartyNumber);
    }
    // For a new call the connected party is shown first, then the called, then the calling one.
    // updateCallRecord uses the opposite order. A called party shown here also marks the call as
    // dialled, which processCallLog asks for.
    if (m & (CALL_PRESENT_CONNECTED_NAME | CALL_PRESENT_CONNECTED_NUMBER)) {
        ShowParty(call, msg->connectedPartyName, msg->connectedPartyNumber);
    } else if (m & (CALL_PRESENT_CALLED_NAME | CALL_PRESENT_CALLED_NUMBER)) {
        ShowParty(call, msg->calledPartyName, msg->calledPartyNumber);
        call->setDailedCallFlag(true);
    } else if (m & (CALL_PRESENT_CALLING_NAME | CALL_PRESENT_CALLING_NUMBER)) {
        ShowParty(call, msg->callingPartyName, msg->callingPartyNumber);
    }
    applyPartyLists(call, msg);
    // A call that is already held when it first appears is marked as logged, so processCallLog
    // skips it.
    if (call->getCallState() == callStateHeld)
        call->setCallLogStoredFlag(true);
    // The list owns the call from here on. It has to be in the list before the next two steps,
    // which find it by id and by position.
    callList.append(call);
    deriveActiveCallId(call->getCallId());
    // With callStateNone as the previous state, a new call can be logged as dialled, but not as
    // received or missed.
    processCallLog(quint8(callList.size() - 1), callStateNone);
}

// Changes the fields whose presence bit is set and keeps the others, except for the redirect
// party. State, call type and answer mode come before priority and facility bar, whose setters
// read them.
void CallHandler::updateCallRecord(CallData *call, const CallMsg_t *msg)
{
    qDebug().noquote() << tag() + QStringLiteral(":update call data in CallHandler") << msg->callId;
    const quint32 m = msg->presenceMask;
    const quint32 m2 = msg->presenceMask2;
    // Kept before the state is overwritten, because the log type depends on where the call came
    // from.
    const CallState_e previousState = call->getCallState();
    if (m & CALL_PRESENT_STATE) {
        // A new state makes the old progress text stale. Text sent in this same message is set
        // further down and so survives the clearing.
        if (msg->callState != call->getCallState()) {
            call->setCallState(msg->callState);
            call->setProgressMsg(QString());
        } else if (msg->callState == callStateAnswered) {
            call->setProgressMsg(QString());
        }
    }
    if (m & CALL_PRESENT_CALL_TYPE) call->setIcCallType(msg->icCallType);
    if (m & CALL_PRESENT_PRIORITY) call->setPriority(msg->priority);
    if (m & CALL_PRESENT_ANSWER_MODE) call->setAnswerMode(msg->answerMode);
    if (m & CALL_PRESENT_FACILITY_BAR) {
        call->setFacilityBar(msg->facilityBar);
        // Also covers a message with a bar but no state, for a call that is already a conference
        // member.
        if (call->getCallState() == callStateConfMember)
            conferenceCallId = call->getCallId();
    }
    if (m & CALL_PRESENT_EDIT_MODE) call->setEditMode(msg->editMode);
    if (m & CALL_PRESENT_SCROLLING) call->setScrollingFlag(msg->scrollingFlag != 0);
    if (m & CALL_PRESENT_NUMBER_TYPE) call->setNumberType(msg->numberType);
    if (m & CALL_PRESENT_TAC_CODE) call->setTACCode(msg->tacCode);
    if (m & CALL_PRESENT_CUG_CODE) call->setCUGCode(msg->cugCode);
    if (m2 & CALL_PRESENT2_NUMBER_INDEX) call->setNumberIndex(msg->numberIndex);
    if (m & CALL_PRESENT_TRUNK) call->setTrunkId(msg->trunkPort, msg->qrbTrunkPort, msg->portRange);
    if (m2 & CALL_PRESENT2_CLI_PRESENTATION) call->setCLIPresentation(msg->cliPresentation);

    if (m & (CALL_PRESENT_REDIRECT_NAME | CALL_PRESENT_REDIRECT_NUMBER)) {
        call->setRedirectPartyName(msg->redirectPartyName);
        call->setRedirectPartyNumber(msg->redirectPartyNumber);
    } else {
        // Unlike the other texts, the redirect party is cleared when a message does not repeat it.
        call->setRedirectPartyName("");
        call->setRedirectPartyNumber("");
    }

    // One party is taken per message: calling before called before connected. Either bit of a pair
    // writes both texts, so name and number on display come from the same message.
    if (m & (CALL_PRESENT_CALLING_NAME | CALL_PRESENT_CALLING_NUMBER)) {
        call->setCallingPartyName(msg->callingPartyName);
        call->setCallingPartyNumber(msg->callingPartyNumber);
        ShowParty(call, msg->callingPartyName, msg->callingPartyNumber);
    } else if (m & (CALL_PRESENT_CALLED_NAME | CALL_PRESENT_CALLED_NUMBER)) {
        call->setCalledPartyName(msg->calledPartyName);
        call->setCalledPartyNumber(msg->calledPartyNumber);
        ShowParty(call, msg->calledPartyName, msg->calledPartyNumber);
        call->setDailedCallFlag(true);
    } else if (m & (CALL_PRESENT_CONNECTED_NAME | CALL_PRESENT_CONNECTED_NUMBER)) {
        call->setConnectedPartyName(msg->connectedPartyName);
        call->setConnectedPartyNumber(msg->connectedPartyNumber);
        ShowParty(call, msg->connectedPartyName, msg->connectedPartyNumber);
    }

    if (m & CALL_PRESENT_SPEECH_TIMER) call->setSpeechTimer(msg->speechTimerEnable != 0, msg->speechTimerValue);
    if (m & (CALL_PRESENT_PROGRESS_INDEX | CALL_PRESENT_PROGRESS_TEXT))
        call->setProgressMsg(CallMsgDisplayText(msg, msg->progressMsg, CALL_PRESENT_PROGRESS_INDEX,
                                                CALL_PRESENT_PROGRESS_TEXT));
    if (m & (CALL_PRESENT_MESSAGE_INDEX | CALL_PRESENT_MESSAGE_TEXT))
        call->setMessage(CallMsgDisplayText(msg, msg->message, CALL_PRESENT_MESSAGE_INDEX,
                                            CALL_PRESENT_MESSAGE_TEXT));
    if (m & (CALL_PRESENT_PLACEHOLDER_INDEX | CALL_PRESENT_PLACEHOLDER_TEXT))
        call->setPlaceHolderText(CallMsgDisplayText(msg, msg->placeHolderText, CALL_PRESENT_PLACEHOLDER_INDEX,
                                                    CALL_PRESENT_PLACEHOLDER_TEXT));
    if (m & CALL_PRESENT_FEATURE_INFO)
        call->setFeatureInfo(msg->featureInfo);
    applyPartyLists(call, msg);
    if (m2 & CALL_PRESENT2_BUSY_STATE) call->setBusyStateInfo(msg->busyStateInfo);
    // Comes after all fields, because the rank uses state and priority and the pending row copies
    // the name and number.
    deriveActiveCallId(msg->callId);
    // The position is looked up again by id, and a message without a state cannot lead to a log
    // entry.
    if (m & CALL_PRESENT_STATE)
        processCallLog(findlistIndexfromCallId(msg->callId), previousState);
}

void CallHandler::logRingingAsMissed(quint8 position)
{
    CallData *call = callList.value(position);
    if (call && call->getCallState() == callStateRinging) {
        // processCallLog reads the current state to tell missed from received, so released must be
        // set first. It also keeps a second call of this method from logging again.
        call->setCallState(callStateReleased);
        processCallLog(position, callStateRinging);
    }
}

// Fills the values common to all log types; name and number depend on the direction and are set by
// processCallLog. A bad position leaves the entry as it was.
void CallHandler::fillCallLogEntry(quint8 position, CallLogCnfg_t *entry)
{
    CallData *call = callList.value(position);
    if (!call)
        return;
    entry->numberType = quint32(call->getNumberType());
    CallCopyText(entry->tacCode, call->getTACCode(), sizeof(entry->tacCode));
    CallCopyText(entry->cugCode, call->getCUGCode(), sizeof(entry->cugCode));
    entry->numberIndex = call->getNumberIndex();
    entry->cliRestricted = call->getCLIPresentation() == 0 ? 1 : 0;
    entry->trunkPort = call->getTrunkId()[0];
    entry->qrbTrunkPort = call->getTrunkId()[1];
    // Was widened from quint16 when stored, so nothing is lost here.
    entry->portRange = quint16(call->getTrunkId()[2]);
    const DateTimeInfo_t *t = call->getTimeInfo();
    entry->hour = t->hour;
    entry->minute = t->minute;
    entry->second = t->second;
    entry->day = t->day;
    entry->month = quint8(t->month & 0xFF);
    entry->year = t->year;
}

// Writes at most one log entry per call. A call of type 5 going from ringing to answered gives a
// received entry with the calling party; going to released gives a missed one. Calls that did not
// come from ringing can only become dialled entries.
void CallHandler::processCallLog(quint8 position, CallState_e previousState)
{
    CallData *call = callList.value(position);
    if (!call) {
        qDebug().noquote() << tag() + QStringLiteral("invalid listindex for process call log");
        return;
    }
    // Set after an entry was sent, or when the call is not to be logged at all.
    if (call->getCallLogStoredFlag())
        return;
    qDebug().noquote() << tag() + QStringLiteral("process calllog for callId:") << call->getCallId();
    CallLogCnfg_t entry;
    memset(&entry, 0, sizeof(entry));
    CallLogType_e type;
    const CallState_e state = call->getCallState();
    if (previousState == callStateRinging) {
        static const IcCallType_e logged[] = {0, 5, 7, 8, 15, 16, 19, 20};
        // A ringing call of a type outside the list is marked as done, so later states do not
        // bring it back here.
        if (std::find(std::begin(logged), std::end(logged), call->getIcCallType()) == std::end(logged)) {
            call->setCallLogStoredFlag(true);
            qDebug().noquote() << tag() + QStringLiteral("Not stored this call in CallLog:") << call->getCallId();
            return;
        }
        if (state == callStateAnswered)
            type = CALL_LOG_TYPE_RECEIVED;
        else if (state == callStateReleased)
            type = CALL_LOG_TYPE_MISSED;
        else
            return;
        CallCopyText(entry.name, call->getCallingPartyName(), sizeof(entry.name));
        CallCopyText(entry.number, call->getCallingPartyNumber(), sizeof(entry.number));
    } else {
        // A dialled entry needs one of these states and a called party seen earlier.
        if ((state != 2 && state != callStateAnswered && state != 11) || !call->getDailedCallFlag())
            return;
        // The stored flag stays clear, so the next message with a state tries again. State 2
        // without a number type sends nothing; answered with one sends the entry.
        if (call->getNumberType() == numberTypeNotReceived) {
            qDebug().noquote() << tag() + QStringLiteral("Number Type is not received yet");
            return;
        }
        type = CALL_LOG_TYPE_DIALLED;
        CallCopyText(entry.name, call->getCalledPartyName(), sizeof(entry.name));
        CallCopyText(entry.number, call->getCalledPartyNumber(), sizeof(entry.number));
    }
    fillCallLogEntry(position, &entry);
    call->setCallLogStoredFlag(true);
    emit sigSendCallLogData(type, entry);
}

// Returns false only when the request was not sent and the call is kept. A position without a call
// gives true, as there is nothing left to reject.
bool CallHandler::processRejectFacility(quint8 position)
{
    CallData *call = callList.value(position);
    if (!call) {
        qWarning().noquote() << tag() + QStringLiteral("No callId is present to send reject facility");
        return true;
    }
    RejectFacilityMsg_t msg = {};
    // Counted while this call still rings, so it is included: one ringing call gives 1, two give
    // 0.
    msg.singleRinging = countInState(callStateRinging) < 2 ? 1 : 0;
    msg.callId = call->getCallId();
    // Starts as failure, so with no receiver connected the call is kept. A receiver has to write
    // it before emit returns, because it is read right after.
    quint8 result = 0;
    emit sigSubmitCallData(FEATURE_ID_REJECT, SUB_IE_FEATURE_CALL, &msg, sizeof(msg), &result);
    if (result == 0) {
        // The call still rings at the server: keep it.
        WarningMsg(tag() + QStringLiteral("reject not sent, call kept"));
        return false;
    }
    qDebug().noquote() << tag() + QStringLiteral("process reject facility");
    // With this state processCallLog writes a received entry for the rejected call instead of a
    // missed one.
    call->setCallState(callStateAnswered);
    processCallLog(position, callStateRinging);
    // Deletes the call, so it comes after logging, which still needs the position.
    removeCallFromList(position);
    updateCallView();
    return true;
}

// Counts over the whole list, even while silent answer mode makes count() return 0.
quint8 CallHandler::countInState(CallState_e state) const
{
    return quint8(std::count_if(callList.begin(), callList.end(),
                                [state](CallData *c) { return c->getCallState() == state; }));
}

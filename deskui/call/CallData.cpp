/*
 * Builds one call object from a decoded call message, then lets later messages replace single
 * values in it. Fixed-size message texts come in through CallCopyText, which guarantees a
 * terminator, and go out to the display through CallFieldText, which trims them. A message text
 * may also hold an index, which CallMsgDisplayText resolves through the one lookup shared by the
 * whole program. Two setters depend on state stored earlier: setPriority reads the call type, and
 * setFacilityBar reads the call state and the answer mode, so those values have to be set first.
 */
#include "CallData.h"

#include "Clock.h"
#include "UiConstants.h"

#include <cstring>

namespace {
CallServerText_t serverTextLookup = nullptr;

// Rest of the bar from position from on set to the end mark, up to and
// including the first end mark of the copied bar.
void CutBar(Feature_e *bar, int from)
{
    // With from = 2, the bar {91, 95, 7, end, 8} becomes {91, 95, end, end, 8}: the 7 is wiped,
    // the old end mark stops the loop and the 8 stays. A bar without an end mark is wiped up to
    // its last entry.
    for (int i = from; i < facilityBarSize; ++i) {
        bool wasEnd = bar[i] == facilityBarEnd;
        bar[i] = facilityBarEnd;
        if (wasEnd)
            break;
    }
}
} // namespace

void CallSetServerTextLookup(CallServerText_t lookup)
{
    serverTextLookup = lookup;
}

QString CallServerText(quint16 index)
{
    return serverTextLookup ? serverTextLookup(index) : QString();
}

QString CallFieldText(const char *text, size_t size)
{
    // strnlen keeps the read inside the field when the text fills it completely and has no
    // terminator.
    return QString::fromLatin1(text, int(strnlen(text, size))).trimmed();
}

void CallMsgSetDefaults(CallMsg_t *msg)
{
    // Zero everything first, then set the fields whose "nothing received" value is listed below.
    // Kind 3 is one that setFeatureInfo refuses, so an untouched featureInfo changes no status.
    memset(msg, 0, sizeof(*msg));
    msg->callId = callIdNone;
    msg->callState = callStateNone;
    msg->icCallType = icCallTypeNone;
    msg->featureInfo.kind = 3;
    msg->answerMode = answerModeNone;
    msg->editMode = 1;
    msg->scrollingFlag = 1;
    msg->numberType = numberTypeNotReceived;
    msg->cliPresentation = cliPresentationDefault;
    for (Feature_e &f : msg->facilityBar)
        f = facilityBarEnd;
}

quint16 CallMsgTextIndex(const char *text)
{
    // Low byte first: the bytes 0x34 0x12 give 0x1234. The casts to quint8 stop a char of 0x80 or
    // more from being sign-extended into the high byte.
    return quint16(quint8(text[0]) | (quint8(text[1]) << 8));
}

void CallCopyText(char *dest, const char *src, size_t size)
{
    // At most size - 1 characters are taken, so the memset below has at least one byte left for
    // the terminator. A size of 4 turns "12345" into "123". The size must be at least 1, or size -
    // 1 wraps around.
    size_t n = strnlen(src, size - 1);
    memcpy(dest, src, n);
    memset(dest + n, 0, size - n);
}

QString CallMsgDisplayText(const CallMsg_t *msg, const char *field, quint32 indexBit, quint32 textBit)
{
    // The same field holds either an index or a text, so the bits decide how its bytes are read.
    // If both bits are set, the index wins.
    if (msg->presenceMask & indexBit)
        return CallServerText(CallMsgTextIndex(field)).trimmed();
    if (msg->presenceMask & textBit)
        return CallFieldText(field, callMsgTextSize);
    return QString();
}

CallData::CallData(const CallMsg_t *msg)
{
    // The time is taken once here and no setter changes it, so a log entry written later carries
    // the moment the object was made.
    mTime.GetUtcTime(&timeInfo);

    // State, call type and answer mode are copied before setPriority and setFacilityBar run,
    // because those two read them. The fields are taken without looking at the presence mask, so
    // an absent one gets whatever value the message holds for it.
    callId = msg->callId;
    callState = msg->callState;
    icCallType = msg->icCallType;
    setCallingPartyName(msg->callingPartyName);
    setCallingPartyNumber(msg->callingPartyNumber);
    setCalledPartyName(msg->calledPartyName);
    setCalledPartyNumber(msg->calledPartyNumber);
    setRedirectPartyName(msg->redirectPartyName);
    setRedirectPartyNumber(msg->redirectPartyNumber);
    setConnectedPartyName(msg->connectedPartyName);
    setConnectedPartyNumber(msg->connectedPartyNumber);
    answerMode = msg->answerMode;
    setSpeechTimer(msg->speechTimerEnable != 0, msg->speechTimerValue);
    editMode = msg->editMode;
    scrollingFlag = msg->scrollingFlag != 0;
    setPriority(msg->priority);
    numberType = msg->numberType;
    setTACCode(msg->tacCode);
    setCUGCode(msg->cugCode);
    numberIndex = msg->numberIndex;
    setTrunkId(msg->trunkPort, msg->qrbTrunkPort, msg->portRange);
    setFacilityBar(msg->facilityBar);
    cliPresentation = msg->cliPresentation;
    setBusyStateInfo(msg->busyStateInfo);

    progressMsg = CallMsgDisplayText(msg, msg->progressMsg, CALL_PRESENT_PROGRESS_INDEX,
                                     CALL_PRESENT_PROGRESS_TEXT);
    message = CallMsgDisplayText(msg, msg->message, CALL_PRESENT_MESSAGE_INDEX,
                                 CALL_PRESENT_MESSAGE_TEXT);
    placeHolderText = CallMsgDisplayText(msg, msg->placeHolderText, CALL_PRESENT_PLACEHOLDER_INDEX,
                                         CALL_PRESENT_PLACEHOLDER_TEXT);

    if ((msg->presenceMask & CALL_PRESENT_FEATURE_INFO) && !setFeatureInfo(msg->featureInfo))
        WarningMsg(QStringLiteral("invalid featureInfo is received"));
}

CallData::~CallData()
{
    multiPartyList.clear();
}

QString CallData::getBusyStateParty() const
{
    return QString::fromLatin1(busyStateParty, int(strnlen(busyStateParty, sizeof(busyStateParty))));
}

quint8 CallData::getMultiPartyId(quint8 i) const
{
    // An index past the end gives partyListEnd, the same value that ends the party lists in a
    // message.
    return i < multiPartyList.size() ? multiPartyList.at(i).partyId : partyListEnd;
}

QString CallData::getMultiPartyName(quint8 i) const
{
    if (i >= multiPartyList.size())
        return QString();
    return CallFieldText(multiPartyList.at(i).partyName, callPartyTextSize);
}

QString CallData::getMultiPartyNumber(quint8 i) const
{
    if (i >= multiPartyList.size())
        return QString();
    return CallFieldText(multiPartyList.at(i).partyNumber, callPartyTextSize);
}

void CallData::setSpeechTimer(bool enable, quint16 value)
{
    speechTimerEnable = enable;
    speechTimerValue = value;
}

void CallData::setPriority(quint8 value)
{
    priority = icCallType == icCallTypePriority9 ? 9 : value;
}

void CallData::setTrunkId(TrunkPort_e port, QRB_TrunkPort_e qrbPort, quint16 range)
{
    trunkId[0] = port;
    trunkId[1] = qrbPort;
    trunkId[2] = range;
}

void CallData::setBusyStateInfo(BusyStateInfo_t info)
{
    busyStateType = info.busyStateType;
    CallCopyText(busyStateParty, info.busyStateParty, sizeof(busyStateParty));
}

void CallData::setCUGCode(const char *code) { CallCopyText(cugCode, code, sizeof(cugCode)); }
void CallData::setTACCode(const char *code) { CallCopyText(tacCode, code, sizeof(tacCode)); }
void CallData::setCallingPartyName(const char *t) { CallCopyText(callingPartyName, t, callPartyTextSize); }
void CallData::setCallingPartyNumber(const char *t) { CallCopyText(callingPartyNumber, t, callPartyTextSize); }
void CallData::setCalledPartyName(const char *t) { CallCopyText(calledPartyName, t, callPartyTextSize); }
void CallData::setCalledPartyNumber(const char *t) { CallCopyText(calledPartyNumber, t, callPartyTextSize); }
void CallData::setRedirectPartyName(const char *t) { CallCopyText(redirectPartyName, t, callPartyTextSize); }
void CallData::setRedirectPartyNumber(const char *t) { CallCopyText(redirectPartyNumber, t, callPartyTextSize); }
void CallData::setConnectedPartyName(const char *t) { CallCopyText(connectedPartyName, t, callPartyTextSize); }
void CallData::setConnectedPartyNumber(const char *t) { CallCopyText(connectedPartyNumber, t, callPartyTextSize); }

void CallData::setFacilityBar(const Feature_e *bar)
{
    // The whole bar is copied, then certain states replace it with fixed keys. A ringing call with
    // answer mode 0 that receives {7, 8, 9, end} ends up with {91, 95, end, end}. CutBar is needed
    // because the fixed keys may overwrite the received end mark.
    memcpy(facilityBar, bar, sizeof(facilityBar));
    if (callState == callStateRinging && answerMode == 0) {
        facilityBar[0] = Feature_e(91);  // Answer
        facilityBar[1] = Feature_e(95);  // Reject
        CutBar(facilityBar, 2);
    } else if (callState == callStateHeld) {
        facilityBar[0] = Feature_e(92);  // Unhold
        CutBar(facilityBar, 1);
    } else if (callState == callStateConfHeld || callState == callStateConfHeld2) {
        facilityBar[0] = Feature_e(67);  // Rejoin conference
        CutBar(facilityBar, 1);
    }
}

bool CallData::setFeatureInfo(const CallFeatureInfo_t &info)
{
    bool on = info.status != 0;
    switch (info.kind) {
    case 0: chainingStatus = on; return true;
    case 1: recordingStatus = on; return true;
    case 2: pagingStatus = on; return true;
    default: return false;
    }
}

void CallData::addParty(const MultiPartyConfInfo_t *party)
{
    // The text fields may arrive completely filled, so the last byte of each is forced to a
    // terminator in the copy. An id that is already in the list is added a second time.
    MultiPartyConfInfo_t copy = *party;
    copy.partyName[callPartyTextSize - 1] = '\0';
    copy.partyNumber[callPartyTextSize - 1] = '\0';
    multiPartyList.append(copy);
}

void CallData::RemoveParty(quint8 partyId)
{
    for (int i = 0; i < multiPartyList.size(); ++i) {
        if (multiPartyList.at(i).partyId == partyId) {
            // Removes the first entry with this id and leaves at once, since the removal shifts
            // the later indexes. An unknown id changes nothing.
            multiPartyList.removeAt(i);
            return;
        }
    }
}

// One call as the GUI keeps it: built from a decoded call message and
// changed field by field by later messages for the same call id.
#pragma once

#include "CallTypes.h"
#include "common/DateTimeInfo.h"

#include <QList>
#include <QString>

// Server texts by index; set by the application once its language
// strings are loaded. Without a lookup an index gives "".
typedef QString (*CallServerText_t)(quint16 index);
// Passing nullptr switches the lookup off again. The pointer is kept for the whole program, not
// per call.
void CallSetServerTextLookup(CallServerText_t lookup);
QString CallServerText(quint16 index);

// Trimmed display copy of a fixed-size Latin-1 text.
QString CallFieldText(const char *text, size_t size);

// CallHandler creates these objects, keeps them in its list and deletes them. Most setters just
// store a value: a new state does not rebuild the facility bar, and a new call type does not
// recompute the priority. After such a change, the dependent setter has to be called again with
// fresh message data.
class CallData
{
public:
    // Takes over the message fields but not the add and remove party lists, nor the name and
    // number shown on screen. The handler fills those in after construction.
    explicit CallData(const CallMsg_t *msg);
    ~CallData();
    // Not copyable, so a call exists once and pointers to it stay the one way to reach it.
    CallData(const CallData &) = delete;
    CallData &operator=(const CallData &) = delete;

    quint8 getCallId() const { return callId; }
    CallState_e getCallState() const { return callState; }
    IcCallType_e getIcCallType() const { return icCallType; }
    AnswerMode_e getAnswerMode() const { return answerMode; }
    quint8 getPriority() const { return priority; }
    EditMode_e getEditMode() const { return editMode; }
    NumberType_e getNumberType() const { return numberType; }
    quint16 getNumberIndex() const { return numberIndex; }
    CLIPresentation_e getCLIPresentation() const { return cliPresentation; }

    bool getSpeechTimerEnable() const { return speechTimerEnable; }
    quint16 getSpeechTimerValue() const { return speechTimerValue; }
    bool getScrollingFlag() const { return scrollingFlag; }
    bool getChainingStatus() const { return chainingStatus; }
    bool getRecordingStatus() const { return recordingStatus; }
    bool getPagingStatus() const { return pagingStatus; }
    bool getCallLogStoredFlag() const { return callLogStoredFlag; }
    bool getDailedCallFlag() const { return dailedCallFlag; }

    // The text getters returning const char * point into the object. The text is terminated,
    // changes with the next setter call and is gone once the call is deleted.
    const char *getCallingPartyName() const { return callingPartyName; }
    const char *getCallingPartyNumber() const { return callingPartyNumber; }
    const char *getCalledPartyName() const { return calledPartyName; }
    const char *getCalledPartyNumber() const { return calledPartyNumber; }
    const char *getRedirectPartyName() const { return redirectPartyName; }
    const char *getRedirectPartyNumber() const { return redirectPartyNumber; }
    const char *getConnectedPartyName() const { return connectedPartyName; }
    const char *getConnectedPartyNumber() const { return connectedPartyNumber; }

    // Name and number of the party on display. They are chosen from the calling, called or
    // connected party and stored separately, so changing a party text does not change them.
    QString getName() const { return name; }
    QString getNumber() const { return number; }
    QString getProgressMsg() const { return progressMsg; }
    QString getMessage() const { return message; }
    QString getPlaceHolderText() const { return placeHolderText; }

    const char *getCUGCode() const { return cugCode; }
    const char *getTACCode() const { return tacCode; }
    // Points to facilityBarSize entries inside the object. Entries behind the first end mark may
    // still hold old values.
    const Feature_e *getFacilityBar() const { return facilityBar; }
    const quint32 *getTrunkId() const { return trunkId; }  // trunk port, QRB trunk port, port range
    const DateTimeInfo_t *getTimeInfo() const { return &timeInfo; }
    // Just the low byte is given out: a stored 0x0102 reads as 2.
    quint8 getBusyStateType() const { return quint8(busyStateType & 0xFF); }
    QString getBusyStateParty() const;

    quint8 getMultiPartyCount() const { return quint8(multiPartyList.size()); }
    // The three indexed party getters accept any i. Out of range, the id is partyListEnd and the
    // texts are empty.
    quint8 getMultiPartyId(quint8 i) const;
    QString getMultiPartyName(quint8 i) const;
    QString getMultiPartyNumber(quint8 i) const;

    // When a message brings both a state and a facility bar, set the state first, because
    // setFacilityBar picks its fixed keys by it.
    void setCallState(CallState_e state) { callState = state; }
    void setIcCallType(IcCallType_e type) { icCallType = type; }
    void setAnswerMode(AnswerMode_e mode) { answerMode = mode; }
    void setSpeechTimer(bool enable, quint16 value);
    // For call type icCallTypePriority9 the given value is ignored and 9 is stored, so set the
    // call type before the priority.
    void setPriority(quint8 value);
    void setChainingStatus(bool on) { chainingStatus = on; }
    void setRecordingStatus(bool on) { recordingStatus = on; }
    void setPagingStatus(bool on) { pagingStatus = on; }
    void setEditMode(EditMode_e mode) { editMode = mode; }
    void setScrollingFlag(bool on) { scrollingFlag = on; }
    void setNumberType(NumberType_e type) { numberType = type; }
    void setNumberIndex(quint16 index) { numberIndex = index; }
    void setTrunkId(TrunkPort_e port, QRB_TrunkPort_e qrbPort, quint16 range);
    void setCallLogStoredFlag(bool on) { callLogStoredFlag = on; }
    void setDailedCallFlag(bool on) { dailedCallFlag = on; }
    void setCLIPresentation(CLIPresentation_e cli) { cliPresentation = cli; }
    void setBusyStateInfo(BusyStateInfo_t info);
    void setCUGCode(const char *code);
    void setTACCode(const char *code);
    void setCallingPartyName(const char *text);
    void setCallingPartyNumber(const char *text);
    void setCalledPartyName(const char *text);
    void setCalledPartyNumber(const char *text);
    void setRedirectPartyName(const char *text);
    void setRedirectPartyNumber(const char *text);
    void setConnectedPartyName(const char *text);
    void setConnectedPartyNumber(const char *text);
    void setName(QString text) { name = text; }
    void setNumber(QString text) { number = text; }
    void setProgressMsg(QString text) { progressMsg = text; }
    void setMessage(QString text) { message = text; }
    void setPlaceHolderText(QString text) { placeHolderText = text; }
    // Expects a full array of facilityBarSize entries, as the whole of it is copied.
    void setFacilityBar(const Feature_e *bar);
    // Sets the in-call feature state that info names; false for an
    // unknown kind.
    bool setFeatureInfo(const CallFeatureInfo_t &info);
    // Stores its own copy, so the caller's record may go away afterwards.
    void addParty(const MultiPartyConfInfo_t *party);
    void RemoveParty(quint8 partyId);

private:
    // Has no setter: the id is fixed for the life of the object, and the handler finds the call by
    // it.
    quint8 callId = callIdNone;
    CallState_e callState = callStateNone;
    IcCallType_e icCallType = icCallTypeNone;
    quint8 priority = 0;
    char callingPartyName[callPartyTextSize] = {};
    char callingPartyNumber[callPartyTextSize] = {};
    char calledPartyName[callPartyTextSize] = {};
    char calledPartyNumber[callPartyTextSize] = {};
    char redirectPartyName[callPartyTextSize] = {};
    char redirectPartyNumber[callPartyTextSize] = {};
    char connectedPartyName[callPartyTextSize] = {};
    char connectedPartyNumber[callPartyTextSize] = {};
    // Set by the handler's ShowParty, already trimmed.
    QString name;
    QString number;
    AnswerMode_e answerMode = answerModeNone;
    bool speechTimerEnable = false;
    quint16 speechTimerValue = 0;
    QString progressMsg;
    QString message;
    QString placeHolderText;
    bool chainingStatus = false;
    bool recordingStatus = false;
    bool pagingStatus = false;
    Feature_e facilityBar[facilityBarSize] = {};
    EditMode_e editMode = 0;
    bool scrollingFlag = false;
    NumberType_e numberType = numberTypeNotReceived;
    char tacCode[callTacCodeSize] = {};
    char cugCode[callCugCodeSize] = {};
    quint16 numberIndex = 0;
    // Widened to 32 bits so that both ports and the range fit one array.
    quint32 trunkId[3] = {};
    QList<MultiPartyConfInfo_t> multiPartyList;
    DateTimeInfo_t timeInfo = {};
    // Set once the call log is finished with this call, either because an entry was sent or
    // because the call is not to be logged. It prevents a second entry.
    bool callLogStoredFlag = false;
    // Set when a called party arrives. A dialled log entry is written for no call without it.
    bool dailedCallFlag = false;
    CLIPresentation_e cliPresentation = cliPresentationDefault;
    quint32 busyStateType = 0;
    char busyStateParty[callBusyPartySize] = {};
};

// Text of one of the three 41-byte message texts: the server text of the
// index when indexBit is set, else the text when textBit is set, else "".
QString CallMsgDisplayText(const CallMsg_t *msg, const char *field, quint32 indexBit, quint32 textBit);

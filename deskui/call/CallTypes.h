// Records of one call as the daemon reports it: the decoded call message
// and the pieces it shares with the packed call IE.
#pragma once

#include "GuiTypes.h"
#include "common/UiSignal.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

typedef quint32 CallState_e;
typedef quint32 IcCallType_e;
typedef quint32 AnswerMode_e;
typedef quint32 EditMode_e;
typedef quint32 TrunkPort_e;
typedef quint32 QRB_TrunkPort_e;
typedef quint32 CLIPresentation_e;

// Kind of a disconnect (first byte of the call clean-up IE): 0 logs the
// ringing calls as missed before they are dropped.
enum DataSysDisConnectType_e : int;

constexpr quint8 callIdNone = 255;
constexpr CallState_e callStateReleased = 0;
constexpr CallState_e callStateRinging = 3;
constexpr CallState_e callStateAnswered = 4;
constexpr CallState_e callStateHeld = 8;
constexpr CallState_e callStateConfMember = 13;
constexpr CallState_e callStateConfHeld = 14;
constexpr CallState_e callStateMultiParty = 15;
constexpr CallState_e callStateConfHeld2 = 16;
constexpr CallState_e callStateNone = 23;
constexpr IcCallType_e icCallTypeNone = 26;
constexpr IcCallType_e icCallTypePriority9 = 10;
constexpr AnswerMode_e answerModeNone = 4;
constexpr NumberType_e numberTypeNotReceived = NumberType_e(4);
constexpr CLIPresentation_e cliPresentationDefault = 2;

constexpr int callPartyTextSize = 25;
constexpr int callMsgTextSize = 41;
constexpr int callTacCodeSize = 7;
constexpr int callCugCodeSize = 17;
constexpr int callBusyPartySize = 28;
constexpr int facilityBarSize = 100;
constexpr Feature_e facilityBarEnd = FEATURE_ID_NONE;
constexpr int partyListSize = 21;
constexpr quint8 partyListEnd = 21;

#pragma pack(push, 1)
struct MultiPartyConfInfo_t {
    quint8 partyId;  // 21 marks the end of a list
    char partyName[callPartyTextSize];
    char partyNumber[callPartyTextSize];
};
#pragma pack(pop)
static_assert(sizeof(MultiPartyConfInfo_t) == 51, "MultiPartyConfInfo_t size");
static_assert(offsetof(MultiPartyConfInfo_t, partyNumber) == 26, "partyNumber offset");

struct BusyStateInfo_t {
    quint32 busyStateType;  // low 8 bits used
    char busyStateParty[callBusyPartySize];
};
static_assert(sizeof(BusyStateInfo_t) == 32, "BusyStateInfo_t size");

struct CallFeatureInfo_t {
    quint32 kind;  // 0 chaining, 1 recording, 2 paging
    quint8 status;
    quint8 spare[3];
};

// Presence bits of the first mask.
enum CallPresence_e : quint32 {
    CALL_PRESENT_STATE = 0x2,
    CALL_PRESENT_CALL_TYPE = 0x4,
    CALL_PRESENT_PRIORITY = 0x8,
    CALL_PRESENT_CALLING_NAME = 0x10,
    CALL_PRESENT_CALLING_NUMBER = 0x20,
    CALL_PRESENT_CALLED_NAME = 0x40,
    CALL_PRESENT_CALLED_NUMBER = 0x80,
    CALL_PRESENT_REDIRECT_NAME = 0x100,
    CALL_PRESENT_REDIRECT_NUMBER = 0x200,
    CALL_PRESENT_CONNECTED_NAME = 0x400,
    CALL_PRESENT_CONNECTED_NUMBER = 0x800,
    CALL_PRESENT_ANSWER_MODE = 0x1000,
    CALL_PRESENT_SPEECH_TIMER = 0x2000,
    CALL_PRESENT_PROGRESS_INDEX = 0x4000,
    CALL_PRESENT_PROGRESS_TEXT = 0x8000,
    CALL_PRESENT_FEATURE_INFO = 0x10000,
    CALL_PRESENT_FACILITY_BAR = 0x20000,
    CALL_PRESENT_MESSAGE_INDEX = 0x40000,
    CALL_PRESENT_MESSAGE_TEXT = 0x80000,
    CALL_PRESENT_EDIT_MODE = 0x100000,
    CALL_PRESENT_SCROLLING = 0x200000,
    CALL_PRESENT_PLACEHOLDER_INDEX = 0x400000,
    CALL_PRESENT_PLACEHOLDER_TEXT = 0x800000,
    CALL_PRESENT_RESERVED_WORD = 0x1000000,
    CALL_PRESENT_REDIRECT_REASON = 0x2000000,
    CALL_PRESENT_NUMBER_TYPE = 0x4000000,
    CALL_PRESENT_TAC_CODE = 0x8000000,
    CALL_PRESENT_CUG_CODE = 0x10000000,
    CALL_PRESENT_TRUNK = 0x20000000,
    CALL_PRESENT_ADD_PARTY = 0x40000000,
    CALL_PRESENT_REMOVE_PARTY = 0x80000000,
};

// Presence bits of the second mask.
enum CallPresence2_e : quint32 {
    CALL_PRESENT2_NUMBER_INDEX = 0x1,
    CALL_PRESENT2_CLI_PRESENTATION = 0x2,
    CALL_PRESENT2_BUSY_STATE = 0x4,
};

// One decoded call message. The three 41-byte texts hold either a
// server-text index in their first two bytes or a NUL-terminated text.
struct CallMsg_t {
    quint8 callId;
    CallState_e callState;
    IcCallType_e icCallType;
    quint8 priority;
    char callingPartyName[callPartyTextSize];
    char callingPartyNumber[callPartyTextSize];
    char calledPartyName[callPartyTextSize];
    char calledPartyNumber[callPartyTextSize];
    char redirectPartyName[callPartyTextSize];
    char redirectPartyNumber[callPartyTextSize];
    char connectedPartyName[callPartyTextSize];
    char connectedPartyNumber[callPartyTextSize];
    AnswerMode_e answerMode;
    quint8 speechTimerEnable;
    quint8 spare0;
    quint16 speechTimerValue;
    char progressMsg[callMsgTextSize];
    CallFeatureInfo_t featureInfo;
    Feature_e facilityBar[facilityBarSize];
    char message[callMsgTextSize];
    EditMode_e editMode;
    quint8 scrollingFlag;
    quint8 spare1;
    char placeHolderText[callMsgTextSize];
    quint32 reservedWord;
    quint32 redirectReason;
    NumberType_e numberType;
    char tacCode[callTacCodeSize];
    char cugCode[callCugCodeSize];
    TrunkPort_e trunkPort;
    QRB_TrunkPort_e qrbTrunkPort;
    quint16 portRange;
    MultiPartyConfInfo_t addPartyList[partyListSize];
    quint8 removePartyList[partyListSize];
    quint16 numberIndex;
    CLIPresentation_e cliPresentation;
    BusyStateInfo_t busyStateInfo;
    quint32 presenceMask;
    quint32 presenceMask2;
};

// Fills a message with the intake's defaults.
void CallMsgSetDefaults(CallMsg_t *msg);

// Server-text index held in the first two bytes of a 41-byte text.
quint16 CallMsgTextIndex(const char *text);

// Copies a NUL-terminated text into a field of size bytes, always
// terminated; never reads more than size bytes of the source.
void CallCopyText(char *dest, const char *src, size_t size);

// Whether a list of count entries must be announced, given the count seen
// at the last announcement; records count when it must.
inline bool CallListRefreshDue(int count, quint8 *lastCount)
{
    if (count == 0 && *lastCount == 0)
        return false;
    *lastCount = quint8(count);
    return true;
}

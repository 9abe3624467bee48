/* The three stores that PBX texts fill for the GUI: calls, digits and
 * notifications. The packer (PrepareAndSendServerMsgToUI) sends them. */
#ifndef CORE_PBXSTORE_H
#define CORE_PBXSTORE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Three global tables of 20 fixed slots pass PBX data to the GUI packer, each slot marked by its
   inUse byte. Call and digit records also carry bit masks that tell which fields were received,
   because a zero or empty field can be a real value. Notification records have no such mask. */
#define MAX_CALL_MSG 20
#define MAX_DIGIT_MSG 20
#define MAX_NOTIFICATION_MSG 20
#define CALL_PARTY_LEN 25
#define CALL_TEXT_LEN 41
#define MAX_FACILITY 100
#define MAX_MEMBERS 21
/* Equal to MAX_MEMBERS, so it is one past the last valid index, 20, and must not be used to index
   the member arrays. */
#define MEMBER_NONE 21
#define DIGIT_TEXT_LEN 121

/* Presence bits of the call IE. */
enum {
    /* These bits belong in presenceA and reach the top bit, so keep them in an unsigned 32-bit
       value. 0x1000000 is not assigned here. */
    CALL_A_NAMED = 0x1, CALL_A_STATE = 0x2, CALL_A_TYPE = 0x4, CALL_A_PRIORITY = 0x8,
    CALL_A_CALLING_NAME = 0x10, CALL_A_CALLING_NUM = 0x20, CALL_A_CALLED_NAME = 0x40, CALL_A_CALLED_NUM = 0x80,
    CALL_A_REDIRECT_NAME = 0x100, CALL_A_REDIRECT_NUM = 0x200, CALL_A_CONNECTED_NAME = 0x400,
    CALL_A_CONNECTED_NUM = 0x800, CALL_A_ANSWER_MODE = 0x1000, CALL_A_SPEECH_TIMER = 0x2000,
    CALL_A_PROGRESS_INDEX = 0x4000, CALL_A_PROGRESS_TEXT = 0x8000, CALL_A_FACILITY_INFO = 0x10000,
    CALL_A_FACILITY_BAR = 0x20000, CALL_A_MESSAGE_INDEX = 0x40000, CALL_A_MESSAGE_TEXT = 0x80000,
    CALL_A_EDIT_MODE = 0x100000, CALL_A_SCROLLING = 0x200000, CALL_A_PLACEHOLDER_INDEX = 0x400000,
    CALL_A_PLACEHOLDER_TEXT = 0x800000, CALL_A_REDIRECT_REASON = 0x2000000, CALL_A_NUMBER_TYPE = 0x4000000,
    CALL_A_TRUNK_ACCESS = 0x8000000, CALL_A_CUG = 0x10000000, CALL_A_TRUNK = 0x20000000,
    CALL_A_MEMBERS_ADD = 0x40000000, CALL_A_MEMBERS_REMOVE = 0x80000000u,
};
/* Same value as FEATURE_NONE in Led.h; a separate name lets one source include both headers
   without redefining an enumerator. */
enum { FEATURE_NONE_ID = 200 };
enum { CALL_B_NUMBER_INDEX = 0x1, CALL_B_CLIP = 0x2, CALL_B_BUSY = 0x4 };

typedef struct {
    uint8_t id;
    char name[CALL_PARTY_LEN];
    char number[CALL_PARTY_LEN];
} CallMember_t;

typedef struct {
    uint8_t inUse;
    uint8_t callId;
    uint32_t callState;
    uint32_t callType;
    uint8_t priority;
    char callingName[CALL_PARTY_LEN];
    char callingNumber[CALL_PARTY_LEN];
    char calledName[CALL_PARTY_LEN];
    char calledNumber[CALL_PARTY_LEN];
    char redirectName[CALL_PARTY_LEN];
    char redirectNumber[CALL_PARTY_LEN];
    char connectedName[CALL_PARTY_LEN];
    char connectedNumber[CALL_PARTY_LEN];
    uint32_t answerMode;
    uint8_t speechTimerEnable;
    uint16_t speechTimer;
    /* CALL_A_PROGRESS_INDEX and CALL_A_PROGRESS_TEXT tell the two forms apart; an index read as
       text would be garbage. */
    char progressText[CALL_TEXT_LEN];   /* u16 index in the first bytes, or text */
    uint32_t facilityKind;
    uint8_t facilityStatus;
    /* Zero-filling a record does not empty this list, since an unused entry is 200 and not 0. */
    uint32_t facility[MAX_FACILITY];    /* Feature_e; 200 = none */
    char message[CALL_TEXT_LEN];
    uint32_t editMode;
    uint8_t scrolling;
    char placeHolder[CALL_TEXT_LEN];
    uint32_t ringCadence;
    uint32_t redirectReason;
    uint32_t numberType;
    char trunkAccessCode[7];
    char cugCode[17];
    uint32_t trunkPort;
    uint32_t trunkPortType9;
    uint16_t trunkPortRange;
    /* Each entry takes 51 bytes (1 + 25 + 25), 1071 for the array; removal needs only the ids. */
    CallMember_t addMember[MAX_MEMBERS];
    uint8_t removeMember[MAX_MEMBERS];
    uint16_t numberIndex;
    uint32_t clip;
    uint32_t busyState;
    char busyText[CALL_PARTY_LEN];
    uint32_t presenceA;
    /* Takes the CALL_B bits, whose values overlap the CALL_A ones: 0x2 is CALL_B_CLIP here but
       CALL_A_STATE in presenceA. */
    uint32_t presenceB;
} CallMsgInfo_t;

/* Combinable bits: 0x5 means a delete position together with new digits. */
enum { DIGIT_UPD_DELETE = 0x1, DIGIT_UPD_COLUMN = 0x2, DIGIT_UPD_DIGITS = 0x4, DIGIT_UPD_ACK = 0x8 };

typedef struct {
    uint8_t inUse;
    uint16_t deletePos;
    uint8_t column;
    uint8_t acknowledged;
    char digits[DIGIT_TEXT_LEN];
    uint8_t updateFlags;
    uint8_t reserved;
} DigitMsgInfo_t;

typedef struct {
    uint8_t inUse;
    uint16_t msgIndex;
    char msgText[CALL_TEXT_LEN];
    uint8_t reserved;
} NotificationMsgInfo_t;

extern CallMsgInfo_t callMsgInfo[MAX_CALL_MSG];
extern DigitMsgInfo_t digitMsgInfo[MAX_DIGIT_MSG];
extern NotificationMsgInfo_t notifciationMsgInfo[MAX_NOTIFICATION_MSG];

/* Bits of the stores-filled mask. */
enum { STORE_CALL = 1, STORE_NOTIFICATION = 2, STORE_DIGIT = 4 };

void FreeDigitMsg(void);
void FreeNotificationMsg(void);

#ifdef __cplusplus
}
#endif

#endif

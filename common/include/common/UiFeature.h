/* Records of the GUI's Feature requests (message type 7) and the digit
 * record of Digit IEs (message type 4). Wire records: little-endian, text
 * fields Latin-1, NUL-terminated inside their field and zero-filled. */
#ifndef COMMON_UIFEATURE_H
#define COMMON_UIFEATURE_H

#include "common/CnfgLayout.h"

/* Plain text records: PIN, emergency number, dialled number, one-touch
 * transfer number (sizes include the terminator). */
#define FEATURE_PIN_LEN 5
#define FEATURE_EMERGENCY_LEN 11
#define FEATURE_NUMBER_LEN 25
#define FEATURE_ONE_TOUCH_LEN 7

/* Account-code call: feature 40 (index only) or 41 (code text). */
typedef struct {
    char code[14];
    uint16_t index;
} AccountCodeMsg_t;
CNFG_SIZE(AccountCodeMsg_t, 16);
CNFG_OFFSET(AccountCodeMsg_t, index, 14);

/* Selective port access (feature 37). */
typedef struct {
    uint32_t portType;    /* TrunkPort_e, server types other than 9 */
    uint32_t qrbPortType; /* the same port for server type 9 */
    char portNumber[4];
} SelectedPortMsg_t;
CNFG_SIZE(SelectedPortMsg_t, 12);
CNFG_OFFSET(SelectedPortMsg_t, qrbPortType, 4);
CNFG_OFFSET(SelectedPortMsg_t, portNumber, 8);

/* Dial-in conference (feature 23). */
typedef struct {
    uint8_t conferenceNumber;
    char password[5];
} ConferenceJoinMsg_t;
CNFG_SIZE(ConferenceJoinMsg_t, 6);
CNFG_OFFSET(ConferenceJoinMsg_t, password, 1);

/* BLF key call (feature 190): one byte, the key's feature id, then this. */
typedef struct {
    char number[17];
    char name[25];
    char callingNumber[41];
    uint8_t channelNumber;
    uint32_t trunkPort;    /* server types other than 9 */
    uint32_t qrbTrunkPort; /* server type 9 */
    uint32_t contactIndex;
} BlfCallInfo_t;
CNFG_SIZE(BlfCallInfo_t, 96);
CNFG_OFFSET(BlfCallInfo_t, name, 17);
CNFG_OFFSET(BlfCallInfo_t, callingNumber, 42);
CNFG_OFFSET(BlfCallInfo_t, channelNumber, 83);
CNFG_OFFSET(BlfCallInfo_t, trunkPort, 84);
CNFG_OFFSET(BlfCallInfo_t, qrbTrunkPort, 88);
CNFG_OFFSET(BlfCallInfo_t, contactIndex, 92);
#define BLF_CALL_MSG_LEN (1 + (int)sizeof(BlfCallInfo_t))

/* Call-log or redial call (features 7, 8): one byte, the key event, then
 * this. */
typedef struct {
    uint8_t reserved;
    char name[25];
    char number[33];
    char tacCode[7];
    char cugCode[17];
    uint8_t reserved2;
    uint32_t numberType; /* NumberType_e */
    uint32_t trunkPort;
    uint32_t qrbTrunkPort;
    uint16_t portRange;
    uint16_t reserved3;
    uint16_t numberIndex;
    uint16_t reserved4;
} CallLogRedialMsg_t;
CNFG_SIZE(CallLogRedialMsg_t, 104);
CNFG_OFFSET(CallLogRedialMsg_t, name, 1);
CNFG_OFFSET(CallLogRedialMsg_t, number, 26);
CNFG_OFFSET(CallLogRedialMsg_t, tacCode, 59);
CNFG_OFFSET(CallLogRedialMsg_t, cugCode, 66);
CNFG_OFFSET(CallLogRedialMsg_t, numberType, 84);
CNFG_OFFSET(CallLogRedialMsg_t, trunkPort, 88);
CNFG_OFFSET(CallLogRedialMsg_t, qrbTrunkPort, 92);
CNFG_OFFSET(CallLogRedialMsg_t, portRange, 96);
CNFG_OFFSET(CallLogRedialMsg_t, numberIndex, 100);
#define CALL_LOG_REDIAL_MSG_LEN (1 + (int)sizeof(CallLogRedialMsg_t))

/* Directory contact call (feature 6); the index is sent only for a global
 * directory contact (38 bytes for a station contact, 40 else). */
typedef struct {
    uint8_t keyEvent;
    uint8_t contactType; /* 0 station, 1 global directory */
    char name[19];
    char number[17];
    uint16_t index;
} ContactCallMsg_t;
CNFG_SIZE(ContactCallMsg_t, 40);
CNFG_OFFSET(ContactCallMsg_t, name, 2);
CNFG_OFFSET(ContactCallMsg_t, number, 21);
CNFG_OFFSET(ContactCallMsg_t, index, 38);
#define CONTACT_CALL_STATION_LEN 38

/* Reject of a ringing call (feature 95, bound to a call). */
typedef struct {
    uint32_t singleRinging; /* 1 when at most one call rings */
    uint8_t callId;
    uint8_t spare[3];
} RejectFacilityMsg_t;
CNFG_SIZE(RejectFacilityMsg_t, 8);
CNFG_OFFSET(RejectFacilityMsg_t, callId, 4);

/* Presence flags of a digit record. */
#define DIGIT_PRESENT_DELETE 0x01u
#define DIGIT_PRESENT_INDEX 0x02u
#define DIGIT_PRESENT_DIGITS 0x04u
#define DIGIT_PRESENT_ACK 0x08u
#define DIGIT_TEXT_FIELD 121
#define DIGIT_INDEX_NONE_MODE 255u

/* The digit record: the GUI sends it whole as Digit IE 0; the daemon sends
 * its present fields packed. */
typedef struct {
    uint16_t deleteCount;
    uint8_t index;
    uint8_t reserved;
    char digits[DIGIT_TEXT_FIELD];
    uint8_t presence;
    uint8_t spare;
    uint8_t reserved2;
} DigitMsg_t;
CNFG_SIZE(DigitMsg_t, 128);
CNFG_OFFSET(DigitMsg_t, index, 2);
CNFG_OFFSET(DigitMsg_t, digits, 4);
CNFG_OFFSET(DigitMsg_t, presence, 125);
CNFG_OFFSET(DigitMsg_t, spare, 126);

#endif

/* PBX command texts: grammar, receiver, builders, BLF and presence. */
#ifndef PBX_PBXCMD_H
#define PBX_PBXCMD_H

#include <stdint.h>

#include "core/CoreLinks.h"
#include "core/PbxStore.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Size of a command text including its NUL. The builders format against this constant, not against
   a size from the caller, so a smaller buffer would be overrun. */
#define PBX_TEXT_MAX 1024

/* The message type is the first line of a text, written as three digits: a DSS key text starts
   with 103. */
typedef enum {
    MS_MSG_TYPE_CALL = 100,
    MS_MSG_TYPE_FEATURE = 101,
    MS_MSG_TYPE_DIGIT = 102,
    MS_MSG_TYPE_DSS_KEY = 103,
    MS_MSG_TYPE_ACK = 104,
    MS_MSG_TYPE_SYSTEM_INFO = 105,
    MS_MSG_TYPE_NOTIFICATION = 106,
    MS_MSG_TYPE_LED_INDICATION = 107,
    MS_MSG_TYPE_CONFIG_UPDATE = 108,
    MS_MSG_TYPE_NONE = 109,
} MsMsgType_e;

/* Each line after the first starts with one of these codes as three digits, with the value
   directly behind it and a newline at the end; key 7 is 03607. PbxSend.cpp writes many codes as
   literal strings such as 016 and 055, so a value changed here must be changed there too. */
typedef enum {
    CMD_TYPE_LED_MS = 1,
    CMD_TYPE_RING_CAD_MS = 2,
    CMD_TYPE_CPTG_MS = 3,
    CMD_TYPE_ANSWER_MODE_MS = 4,
    CMD_TYPE_EDIT_MODE_MS = 5,
    CMD_TYPE_SPEECH_TIMER_MS = 6,
    CMD_TYPE_MESSAGE_INDEX_MS = 7,
    CMD_TYPE_MESSAGE_STR_MS = 8,
    CMD_TYPE_PLACE_HOLDER_TXT_MS = 9,
    CMD_TYPE_PLACE_HOLDER_TXT_STR_MS = 10,
    CMD_TYPE_SCROLLING_MS = 11,
    /* The feature builder writes the id with at least two digits, so call 3 is 01203. */
    CMD_TYPE_CALL_ID_MS = 12,
    CMD_TYPE_CALL_STATE_MS = 13,
    CMD_TYPE_CALLING_PARTY_NUM_MS = 14,
    CMD_TYPE_CALLING_PARTY_NAME_MS = 15,
    CMD_TYPE_CALLED_PARTY_NUM_BOTH = 16,
    CMD_TYPE_CALLED_PARTY_NAME_BOTH = 17,
    CMD_TYPE_CONN_PARTY_NUM_MS = 18,
    CMD_TYPE_CONN_PARTY_NAME_MS = 19,
    CMD_TYPE_REDIRECT_PARTY_NUM_MS = 20,
    CMD_TYPE_REDIRECT_PARTY_NAME_MS = 21,
    CMD_TYPE_REDIRECT_REASON_MS = 22,
    CMD_TYPE_CALL_TYPE_MS = 23,
    CMD_TYPE_PRIORITY_MS = 24,
    /* In redial texts the value tells which line comes next: 1 a number index, 2 a TAC code or
       trunk, 3 a CUG code. Contact texts use 0 for no index and 1 for an index. */
    CMD_TYPE_NUMBER_TYPE_BOTH = 25,
    /* Two numbers with no separator: the port in at least two digits, then the port range in at
       least three. */
    CMD_TYPE_TRUNK_ID_BOTH = 26,
    CMD_TYPE_TAC_CODE_BOTH = 27,
    CMD_TYPE_CUG_CODE_BOTH = 28,
    CMD_TYPE_FEATURE_BOTH = 29,
    CMD_TYPE_FEATURE_ACCESS_SM = 30,
    CMD_TYPE_PROG_MSG_INDEX_MS = 31,
    CMD_TYPE_PROG_MSG_STR_MS = 32,
    CMD_TYPE_DIGIT_ACK_MS = 33,
    /* Left out of a digit text when the column is 255. */
    CMD_TYPE_COLUMN_SM = 34,
    CMD_TYPE_DIGIT_SM = 35,
    CMD_TYPE_KEY_SM = 36,
    CMD_TYPE_DELETE_DIGIT_MS = 37,
    CMD_TYPE_FILE_NAME_MS = 38,
    CMD_TYPE_FACILITY_INFO_MS = 39,
    CMD_TYPE_ACCOUNT_CODE_NAME_SM = 40,
    CMD_TYPE_ACCOUNT_CODE_NUM_SM = 41,
    CMD_TYPE_DATE_TIME_MS = 42,
    CMD_TYPE_RECONFIG_MS = 43,
    CMD_TYPE_ADD_PARTY_MS = 44,
    CMD_TYPE_REMOVE_PARTY_MS = 45,
    CMD_TYPE_USER_WORKING_STATUS_MS = 46,
    CMD_TYPE_UPDATE_DIGIT_MS = 47,
    CMD_TYPE_PORT_SM = 48,
    CMD_TYPE_DSS_CONNECT_MS = 49,
    CMD_TYPE_CALL_COST_MS = 50,
    CMD_TYPE_PARTY_ID_SM = 51,
    /* Written with three or four digits as PbxFourDigitIndex decides. */
    CMD_TYPE_NUMBER_INDEX_BOTH = 52,
    CMD_TYPE_HELD_CALL_STATUS_MS = 53,
    CMD_TYPE_REMOVE_HELD_CALL_MS = 54,
    /* Carries text or a number depending on the feature: a port number or PIN is copied as text,
       while features 27 and 34 format one byte as decimal. */
    CMD_TYPE_NUMBER_SM = 55,
    /* Its width follows the server type: at least one digit below type 5, at least two from there
       on. */
    CMD_TYPE_CONFERENCE_NUMBER_SM = 56,
    CMD_TYPE_CONFERENCE_PASSWORD_SM = 57,
    CMD_TYPE_CLI_PRESENTION_MS = 58,
    CMD_TYPE_BUDDY_LIST_SM = 59,
    CMD_TYPE_ADD_BUDDY_LIST_SM = 60,
    CMD_TYPE_REMOVE_BUDDY_LIST_SM = 61,
    CMD_TYPE_PRESENCE_NOTIFY_MS = 62,
    CMD_TYPE_PRESENCE_CLOSE_MS = 63,
    CMD_TYPE_BUSY_STATE_INFO_MS = 64,
    CMD_TYPE_CALL_MODE_BOTH = 65,
    CMD_TYPE_BLF_LIST_SM = 66,
    CMD_TYPE_ADD_BLF_LIST_SM = 67,
    CMD_TYPE_REMOVE_BLF_LIST_SM = 68,
    CMD_TYPE_BLF_NOTIFY_MS = 69,
    CMD_TYPE_BLF_CLOSE_MS = 70,
    /* Sent only for certain trunk ports, which differ between server type 9 and the others. */
    CMD_TYPE_CHANNEL_NUM_SM = 71,
    CMD_TYPE_REFERENCE_ID_SM = 72,
    CMD_TYPE_HANDOVER_REQUEST_ACK_MS = 73,
    CMD_TYPE_HANDOVER_CALL_STATUS_MS = 74,
    CMD_TYPE_HANDOVER_CELLULAR_NUM_SM = 75,
    CMD_TYPE_PRESENCE_OPEN_MS = 76,
    CMD_TYPE_BLF_OPEN_MS = 77,
    CMD_TYPE_ONE_TOUCH_TRANSFER_REQUEST_ACK_MS = 78,
    /* One past the last code, for use as a bound; it is not a command itself. */
    CMD_TYPE_MAX = 79,
} CommandType_e;

/* Name of a command code 1-78 or a message type 100-108; "" otherwise. */
const char *PbxCmdName(unsigned code);
const char *PbxMsgTypeName(unsigned type);

/* Receiver. */
int ProcRcvdCmdMsg(char *text, unsigned char *storesFilled, unsigned char unused);
void ProcRegRespCmdMsg(char *text);
/* Works on the call store, so call it after ProcRcvdCmdMsg has succeeded and set STORE_CALL in its
   mask. */
void ProcessCallMsg(unsigned char *verdict, unsigned char *ledFlag);
/* Counterpart of ProcessCallMsg for a text that failed or filled no call entry. */
void clearCallMsgUpdateInfo(void);
void FreeCallMsg(void);
void ResetCallMsgInfo(unsigned char index);

/* Builders: NUL-terminated text into buf (1024 bytes suffice). */
void PrepareDssKeyCmd(unsigned char key, char *buf);
/* digits must be shorter than 100 bytes; column 255 means no column. On bad arguments buf is left
   untouched. */
void PrepareDigitKeyCmd(unsigned char column, char *digits, char *buf);
/* buf is input as well as output: it must already hold the terminated value text, which ends up
   behind the header. */
void PrepareSysInfoCmd(CommandType_e code, char *buf);
/* With a subIe other than 0 or 1 the lines are appended to the text in buf, so buf must be
   initialised. */
void PrepareFeatureCmd(const FeatureEv_t *req, char *buf);

/* BLF and presence. */
typedef struct {
    char localNumber[41];
    char remoteNumber[41];
    char remoteName[26];
    uint32_t direction;
    uint32_t state;
    uint32_t rendering;
} BlfMasterStatus_t;

typedef struct {
    /* One byte wider than the 7-byte number entry of a buddy list, which leaves room for a NUL
       behind a full entry. */
    char number[8];
    uint32_t basicStatus;
    char tupleNote[104];
    uint32_t activity;
    char personNote[104];
} PresenceMasterStatus_t;

uint32_t GetBlfStatus(uint32_t direction, uint32_t state, uint32_t rendering);
uint32_t GetPresenceStatus(uint32_t basicStatus, uint32_t activity);
void UpdateBlfStatusToUi(BlfMasterStatus_t *s);
void UpdatePresenceStatusToUi(PresenceMasterStatus_t *p);
void SendBlfOpenMsgToUi(void);
void SendBlfCloseMsgToUi(void);
void SendBlfInfoMsgRespToUi(unsigned short sipCode);
void SendPresenceCloseMsgToUi(void);
void SendPresenceInfoMsgRespToUi(unsigned short sipCode);
/* Lists as the GUI sends them; a buddy list is a count byte, then 7-byte
 * number entries. */
void SendAddBlfListInfo(const BlfSubInfo_t *rec);
void SendRemoveBlfListInfo(const BlfSubInfo_t *rec);
/* Two buddies take 1 + 2 * 7 = 15 bytes, the second number starting at offset 8. */
void SendAddBuddyListInfo(const uint8_t *rec);
void SendRemoveBuddyListInfo(const uint8_t *rec);
void SendAllBuddyListInfo(void);
void PrepareBlfListInfo(const char *number, char *text);
void PrepareBuddyListInfo(const char *number, char *text);

/* What the PBX texts do outside this library. The daemon fills the hooks it
 * has; a null hook does nothing (getters return 0). */
typedef struct {
    /* Gets the finished line, not a format string. The builders log whole command texts, so
       dialled digits and conference passwords can pass through here. */
    void (*log)(uint32_t mask, const char *line);
    void (*sendToUi)(uint32_t msgType, uint8_t ie, uint8_t subIe, const void *data, uint16_t len);
    uint32_t (*getCallFsmState)(void);
    void (*setCallFsmProgressTone)(uint8_t tone);
    void (*setCallFsmCallType)(uint32_t type);
    void (*startTone)(uint8_t tone);
    void (*stopTone)(void);
    void (*setMuteMode)(uint8_t on);
    void (*setLedCadence)(uint8_t key, uint8_t cadence, uint8_t type);
    void (*procRecnfg)(uint8_t cmd);
    void (*setFileRequestFlag)(uint32_t file);
    uint32_t (*getAutoCnfgState)(void);
    void (*changeAutoCnfgState)(uint32_t state);
    void (*procAnswerMode)(uint8_t index, unsigned char *verdict, unsigned char *ledFlag);
    void (*updateRingerLed)(void);
    void (*updateWaitingTone)(void);
    /* Out-of-dialog INFO: kind 0 command, 1 presence, 2 BLF. */
    void (*sendSipInfo)(uint8_t kind, const char *text);
} PbxHooks_t;

/* One writable table shared by the whole process. Hooks can be set singly; the fuzz target sets
   just log and leaves the others as they are. */
extern PbxHooks_t pbxHooks;

/* The format attribute lets the compiler check the arguments against fmt, so keep it in step with
   the parameter positions. */
void PbxLog(uint32_t mask, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

/* Whether the configured server type numbers its indexes with four digits
 * (three otherwise). */
int PbxFourDigitIndex(void);

#ifdef __cplusplus
}
#endif

#endif

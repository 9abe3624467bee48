/* Call-feature records (raw images without header). */
#ifndef COMMON_FEATURECNFG_H
#define COMMON_FEATURECNFG_H

#include "common/CnfgLayout.h"
#include "common/PhoneCnfg.h"

#define FEATURE_DEST_NUM_LEN 17   /* up to 16 characters */

typedef struct {
    uint8_t enableFlag;
    uint8_t reserved1[3];
    int32_t type;                 /* forwarding type, counted from 1 */
    uint8_t trunkAccCode;         /* TAC id, 0 none */
    uint8_t reserved2[3];
    int32_t destType;             /* stored 0 when provisioned above 2 */
    char destNumber[FEATURE_DEST_NUM_LEN];
    uint8_t dualRingEnableFlag;
    uint8_t reserved3[2];
} CallFwdCnfg_t;
CNFG_SIZE(CallFwdCnfg_t, 36);
CNFG_OFFSET(CallFwdCnfg_t, type, 4);
CNFG_OFFSET(CallFwdCnfg_t, trunkAccCode, 8);
CNFG_OFFSET(CallFwdCnfg_t, destType, 12);
CNFG_OFFSET(CallFwdCnfg_t, destNumber, 16);
CNFG_OFFSET(CallFwdCnfg_t, dualRingEnableFlag, 33);

/* Entry 0 working hours, 1 break hours, 2 non-working hours. */
#define CALL_FWD_SCHEDULE_MAX 3
typedef struct {
    CallFwdCnfg_t entry[CALL_FWD_SCHEDULE_MAX];
} CallFwdScheduledCnfg_t;
CNFG_SIZE(CallFwdScheduledCnfg_t, 108);

typedef struct {
    uint8_t enableFlag;
    uint8_t trunkAccCode;
    uint8_t reserved1[2];
    int32_t destType;
    char destNumber[FEATURE_DEST_NUM_LEN];
    uint8_t reserved2[3];
} CallFwdNotRegisterEntry_t;
CNFG_SIZE(CallFwdNotRegisterEntry_t, 28);
CNFG_OFFSET(CallFwdNotRegisterEntry_t, trunkAccCode, 1);
CNFG_OFFSET(CallFwdNotRegisterEntry_t, destType, 4);
CNFG_OFFSET(CallFwdNotRegisterEntry_t, destNumber, 8);

/* Entry 0 always, 1 working hours, 2 break hours, 3 non-working hours. */
#define CALL_FWD_NOT_REGISTER_MAX 4
typedef struct {
    CallFwdNotRegisterEntry_t entry[CALL_FWD_NOT_REGISTER_MAX];
} CallFwdNotRegisterCnfg_t;
CNFG_SIZE(CallFwdNotRegisterCnfg_t, 112);

/* Requests of the forward models (Config IE 12 and 33, sub-IE 10): the
 * schedule or case index, then one entry. Packed: the board sends them
 * without padding after the index. */
#define CALL_FWD_SCHEDULE_ALL     4   /* cancel all: the index byte alone */
#define CALL_FWD_NOT_REGISTER_ALL 5   /* cancel all: the index, then a zero entry */

typedef struct __attribute__((packed)) {
    uint8_t scheduleIndex;        /* 0 working, 1 break, 2 non-working hours */
    CallFwdCnfg_t entry;
} CallFwdScheduledReq_t;
CNFG_SIZE(CallFwdScheduledReq_t, 37);
CNFG_OFFSET(CallFwdScheduledReq_t, entry, 1);

typedef struct __attribute__((packed)) {
    uint8_t caseIndex;            /* 0 always, 1-3 by working status */
    CallFwdNotRegisterEntry_t entry;
} CallFwdNotRegisterReq_t;
CNFG_SIZE(CallFwdNotRegisterReq_t, 29);
CNFG_OFFSET(CallFwdNotRegisterReq_t, entry, 1);

/* General-feature operations (Config IE 30), each led by its
 * ChildIeCnfg_e code. Passwords and numbers are NUL-terminated texts. */
#define GEN_REQ_PSWD_LEN    5     /* 4 characters */
#define GEN_REQ_STATION_LEN 7     /* 6 digits */

typedef struct {
    uint8_t childIe;              /* CHILD_IE_CNFG_ACB, sub-IE 9 */
    char acbNumber[GEN_ACB_NUMBER_LEN];
    char acbName[GEN_ACB_NAME_LEN];
} GenAcbReq_t;
CNFG_SIZE(GenAcbReq_t, 27);
CNFG_OFFSET(GenAcbReq_t, acbName, 8);

typedef struct {
    uint8_t childIe;              /* CHILD_IE_CNFG_FOLLOW_ME */
    char stationNumber[GEN_REQ_STATION_LEN];
    char stationPassword[GEN_REQ_PSWD_LEN];
} GenFollowMeReq_t;
CNFG_SIZE(GenFollowMeReq_t, 13);
CNFG_OFFSET(GenFollowMeReq_t, stationPassword, 8);

typedef struct {
    uint8_t childIe;              /* CHILD_IE_CNFG_KEYPAD_LOCK */
    uint8_t status;               /* 1 lock, 0 unlock */
    char userPassword[GEN_REQ_PSWD_LEN];
} GenKeypadLockReq_t;
CNFG_SIZE(GenKeypadLockReq_t, 7);
CNFG_OFFSET(GenKeypadLockReq_t, userPassword, 2);

typedef struct {
    uint8_t childIe;              /* CHILD_IE_CNFG_LCS, CHILD_IE_CNFG_CLIR, or walk-in off */
    uint8_t status;
} GenStatusReq_t;
CNFG_SIZE(GenStatusReq_t, 2);

typedef struct {
    uint8_t childIe;              /* CHILD_IE_CNFG_USER_PASSWORD */
    char oldPassword[GEN_REQ_PSWD_LEN];
    char newPassword[GEN_REQ_PSWD_LEN];
} GenUserPasswordReq_t;
CNFG_SIZE(GenUserPasswordReq_t, 11);
CNFG_OFFSET(GenUserPasswordReq_t, newPassword, 6);

typedef struct {
    uint8_t childIe;              /* CHILD_IE_CNFG_WALKIN */
    uint8_t status;
    char stationNumber[GEN_REQ_STATION_LEN];
    char stationPassword[GEN_REQ_PSWD_LEN];
} GenWalkInReq_t;
CNFG_SIZE(GenWalkInReq_t, 14);
CNFG_OFFSET(GenWalkInReq_t, stationNumber, 2);
CNFG_OFFSET(GenWalkInReq_t, stationPassword, 9);

#define FEATURE_MSG_MAX 10
#define FEATURE_MSG_LEN 17

typedef struct {
    char dndMsg[FEATURE_MSG_MAX][FEATURE_MSG_LEN];
    uint8_t enableFlag;
    uint8_t selectedMsgIndex;
    uint8_t dndFor;               /* DND_TYPE: which calls DND applies to */
    uint8_t dndType;              /* 1 when the provisioned file had DND_TYPE */
} DndCnfg_t;
CNFG_SIZE(DndCnfg_t, 174);
CNFG_OFFSET(DndCnfg_t, enableFlag, 170);
CNFG_OFFSET(DndCnfg_t, selectedMsgIndex, 171);
CNFG_OFFSET(DndCnfg_t, dndFor, 172);
CNFG_OFFSET(DndCnfg_t, dndType, 173);

typedef struct {
    uint8_t selectedIndex;
    char presenceStr[FEATURE_MSG_MAX][FEATURE_MSG_LEN];
} PresenceCnfg_t;
CNFG_SIZE(PresenceCnfg_t, 171);
CNFG_OFFSET(PresenceCnfg_t, presenceStr, 1);

/* Do-not-disturb request (Config IE 14, sub-IE 10). */
typedef struct {
    uint8_t enableFlag;           /* 1 on, 0 off */
    uint8_t selectedMsgIndex;     /* 0-9; sent only with DND on */
    uint8_t dndFor;               /* 0 all, 1 internal, 2 external calls */
} DndStatusReq_t;
CNFG_SIZE(DndStatusReq_t, 3);
CNFG_OFFSET(DndStatusReq_t, selectedMsgIndex, 1);
CNFG_OFFSET(DndStatusReq_t, dndFor, 2);

#define DYN_LOCK_LEVEL_MAX 6
#define DYN_LOCK_PSWD_LEN  27

typedef struct {
    /* 0-2: lock level in working, break, non-working hours;
     * 3-5: settings of lock levels 1, 2, 3 */
    int32_t lockLevel[DYN_LOCK_LEVEL_MAX];
    int32_t selectedLockLevel;
    uint8_t lockTimer;
    char userPassword[DYN_LOCK_PSWD_LEN];   /* encoded in the file */
} DynamicLockCnfg_t;
CNFG_SIZE(DynamicLockCnfg_t, 56);
CNFG_OFFSET(DynamicLockCnfg_t, selectedLockLevel, 24);
CNFG_OFFSET(DynamicLockCnfg_t, lockTimer, 28);
CNFG_OFFSET(DynamicLockCnfg_t, userPassword, 29);

/* Dynamic-lock request (Config IE 31, sub-IE 10): the record from its
 * selected level on, the password in plain text. */
typedef struct {
    int32_t selectedLockLevel;
    uint8_t lockTimer;
    char userPassword[DYN_LOCK_PSWD_LEN];
} DynamicLockReq_t;
CNFG_SIZE(DynamicLockReq_t, 32);
CNFG_OFFSET(DynamicLockReq_t, lockTimer, 4);
CNFG_OFFSET(DynamicLockReq_t, userPassword, 5);
CNFG_ASSERT(offsetof(DynamicLockCnfg_t, selectedLockLevel) + sizeof(DynamicLockReq_t) == sizeof(DynamicLockCnfg_t),
            "DynamicLockReq_t is the tail of DynamicLockCnfg_t");

/* Dial-in conference request (Config IE 32, sub-IE 7 schedule, 9 cancel). */
#define CONF_PSWD_LEN 5           /* 4 characters */
typedef struct {
    uint8_t conferenceNumber;
    char conferencePassword[CONF_PSWD_LEN];
} ConferenceDialInReq_t;
CNFG_SIZE(ConferenceDialInReq_t, 6);
CNFG_OFFSET(ConferenceDialInReq_t, conferencePassword, 1);

typedef struct {
    uint8_t enableFlag;
    uint8_t reserved1[3];
    int32_t type;                 /* HotlineType_e */
    uint8_t tacId;
    char destNumber[FEATURE_DEST_NUM_LEN];
    uint8_t timer;
    uint8_t reserved2;
} HotlineCnfg_t;
CNFG_SIZE(HotlineCnfg_t, 28);
CNFG_OFFSET(HotlineCnfg_t, type, 4);
CNFG_OFFSET(HotlineCnfg_t, tacId, 8);
CNFG_OFFSET(HotlineCnfg_t, destNumber, 9);
CNFG_OFFSET(HotlineCnfg_t, timer, 26);

#define TRUNK_RES_MAX          10
#define TRUNK_RES_PORT_NUM_LEN 7
#define TRUNK_RES_FREE_PORT    38   /* TrunkPort_e free mark */
#define TRUNK_RES_FREE_QRB_PORT 25  /* QRB_TrunkPort_e free mark */

typedef struct {
    uint32_t portType;            /* server types other than 9 */
    uint32_t qrbPortType;         /* server type 9 */
    char portNumber[TRUNK_RES_PORT_NUM_LEN];
    uint8_t reserved;
} TrunkResEntry_t;
CNFG_SIZE(TrunkResEntry_t, 16);
CNFG_OFFSET(TrunkResEntry_t, qrbPortType, 4);
CNFG_OFFSET(TrunkResEntry_t, portNumber, 8);

typedef struct {
    TrunkResEntry_t entry[TRUNK_RES_MAX];
} TrunkResCnfg_t;
CNFG_SIZE(TrunkResCnfg_t, 160);

#define CALL_PICKUP_MAX 10

typedef struct {
    char calledPartyName[25];
    char calledPartyNumber[41];
    char callingPartyName[25];
    char callingPartyNumber[41];
    char referenceId[13];
} CallPickUpEntry_t;
CNFG_SIZE(CallPickUpEntry_t, 145);
CNFG_OFFSET(CallPickUpEntry_t, calledPartyNumber, 25);
CNFG_OFFSET(CallPickUpEntry_t, callingPartyName, 66);
CNFG_OFFSET(CallPickUpEntry_t, callingPartyNumber, 91);
CNFG_OFFSET(CallPickUpEntry_t, referenceId, 132);

typedef struct {
    CallPickUpEntry_t entry[CALL_PICKUP_MAX];
} CallPickUpCnfg_t;
CNFG_SIZE(CallPickUpCnfg_t, 1450);

#endif

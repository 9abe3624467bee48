/* Phone, SIP and general records (phone.cnfg, sip.cnfg, general.cnfg). */
#ifndef COMMON_PHONECNFG_H
#define COMMON_PHONECNFG_H

#include "common/CnfgLayout.h"

/* Values index the first dimension of LanguageStrCnfg_t.str and LANGUAGE_MAX sizes it, so a
   seventh language would add 2000 * 41 = 82000 bytes to that record. */
typedef enum {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_FRENCH = 1,
    LANGUAGE_GERMAN = 2,
    LANGUAGE_SPANISH = 3,
    LANGUAGE_PORTUGUESE = 4,
    LANGUAGE_ITALIAN = 5,
    LANGUAGE_MAX = 6
} Language_e;

/* Working-status index of menuCos, globalDirProgEnableFlag, globalDirPart*. */
typedef enum {
    /* Break comes before non-working here, while dayNightMode in SaDayNightResp_t counts 1
       working, 2 non-working, 3 break. Subtracting 1 therefore does not convert between them: mode
       2 would become break hours. */
    USER_WORKING_STATUS_WORKING_HOURS = 0,
    USER_WORKING_STATUS_BREAK_HOURS = 1,
    USER_WORKING_STATUS_NON_WORKING_HOURS = 2,
    USER_WORKING_STATUS_MAX = 3
} UserWorkigStatus_e;

#define PHONE_MENU_COS_MAX        50
#define PHONE_KEY_MAP_MAX         86
#define PHONE_KEY_MAP_PROVISIONED 22
#define PHONE_EMERGENCY_NUM_MAX   10
#define PHONE_EMERGENCY_NUM_LEN   11
#define PHONE_TAC_MAX             6
#define PHONE_NO_FEATURE          200

typedef struct {
    uint8_t tacId;          /* n for entry n-1 */
    /* Six characters leave one byte for a terminator, and with tacId the entry fills 8 bytes, so
       six entries take 48. */
    char code[7];           /* dialling code, up to 6 characters */
} TrunkAccessCode_t;
CNFG_SIZE(TrunkAccessCode_t, 8);

/* The record has a fixed image of 1140 bytes: reserved members spell out the gaps that alignment
   would otherwise create, so a new field has to fit in reserved space or every later offset moves. */
typedef struct {
    /* Held as int32_t because the width of an enum type is the compiler's choice, while the record
       needs exactly 4 bytes. */
    int32_t language;                                   /* Language_e */
    int32_t serverType;
    /* Status first, then menu entry: each status takes 50 * 4 = 200 bytes, so the break-hours row
       starts at 8 + 200 = 208. */
    int32_t menuCos[USER_WORKING_STATUS_MAX][PHONE_MENU_COS_MAX];
    int32_t keyMap[PHONE_KEY_MAP_MAX];
    char emergencyNumber[PHONE_EMERGENCY_NUM_MAX][PHONE_EMERGENCY_NUM_LEN];
    /* The ten 11-byte numbers end at 952 + 110 = 1062; two bytes bring timeZone to 1064, a
       multiple of 4. */
    uint8_t reserved1[2];
    uint32_t timeZone;
    uint8_t dstEnbleFlg;
    uint8_t reserved2[3];
    int32_t cptType;
    /* Needed to hold the flags at 1077 and the access codes at 1080. Both are byte-aligned, so
       without it the compiler would add no padding and they would move down one byte. */
    uint8_t reserved3;
    uint8_t globalDirProgEnableFlag[USER_WORKING_STATUS_MAX];
    TrunkAccessCode_t trunkAccessCode[PHONE_TAC_MAX];
    uint8_t globalDirPart1[USER_WORKING_STATUS_MAX];
    uint8_t globalDirPart2[USER_WORKING_STATUS_MAX];
    uint8_t globalDirPart3[USER_WORKING_STATUS_MAX];
    uint8_t doorCos;                                    /* TOLVA_DOOR_COS */
    /* Rounds 1138 up to 1140, since the int32_t members make the record size a multiple of 4. */
    uint8_t reserved4[2];
} PhoneCnfg_t;
CNFG_SIZE(PhoneCnfg_t, 1140);
CNFG_OFFSET(PhoneCnfg_t, serverType, 4);
CNFG_OFFSET(PhoneCnfg_t, menuCos, 8);
CNFG_OFFSET(PhoneCnfg_t, keyMap, 608);
CNFG_OFFSET(PhoneCnfg_t, emergencyNumber, 952);
CNFG_OFFSET(PhoneCnfg_t, reserved1, 1062);
CNFG_OFFSET(PhoneCnfg_t, timeZone, 1064);
CNFG_OFFSET(PhoneCnfg_t, dstEnbleFlg, 1068);
CNFG_OFFSET(PhoneCnfg_t, cptType, 1072);
CNFG_OFFSET(PhoneCnfg_t, reserved3, 1076);
CNFG_OFFSET(PhoneCnfg_t, globalDirProgEnableFlag, 1077);
CNFG_OFFSET(PhoneCnfg_t, trunkAccessCode, 1080);
CNFG_OFFSET(PhoneCnfg_t, globalDirPart1, 1128);
CNFG_OFFSET(PhoneCnfg_t, globalDirPart2, 1131);
CNFG_OFFSET(PhoneCnfg_t, globalDirPart3, 1134);
CNFG_OFFSET(PhoneCnfg_t, doorCos, 1137);
CNFG_OFFSET(PhoneCnfg_t, reserved4, 1138);

#define SIP_USER_ID_LEN      7
#define SIP_NAME_LEN         19
#define SIP_AUTH_ID_LEN      7
#define SIP_AUTH_PSWD_LEN    48
/* Half of the 48-byte authPswd field, so a plain password of full length still leaves room for its
   terminator. */
#define SIP_AUTH_PSWD_MAX    24   /* plain characters */
#define SIP_REG_SERVER_LEN   41

typedef enum {
    SIP_TRANSPORT_UDP = 0,
    SIP_TRANSPORT_TCP = 1,
    SIP_TRANSPORT_TLS = 2
} SipTransport_e;

typedef struct {
    char userId[SIP_USER_ID_LEN];
    char name[SIP_NAME_LEN];
    char authId[SIP_AUTH_ID_LEN];
    char authPswd[SIP_AUTH_PSWD_LEN];   /* plain in memory, encoded in the file */
    /* The four text fields end at 7 + 19 + 7 + 48 = 81, and the 16-bit port needs an even offset. */
    uint8_t reserved1;
    uint16_t listenPort;
    int32_t transport;                  /* SipTransport_e */
    uint8_t srtpEnableFlag;
    uint8_t InviteTimer;
    uint8_t ProvisionalTimer;
    uint8_t GeneralRequestTimer;
    char regServerAddr[SIP_REG_SERVER_LEN];
    /* Same reason as reserved1: 92 + 41 = 133 is odd, and regServerPort goes at 134. */
    uint8_t reserved2;
    uint16_t regServerPort;
    uint8_t tos;                        /* SIP DSCP/TOS */
    uint8_t keepAliveEnableFlag;
    uint16_t keepAliveTimer;
    /* Four bytes at 140 that close the record at 144; this tos is separate from the SIP one at
       136. */
    struct {
        uint16_t port;                  /* first RTP port */
        uint8_t tos;
        uint8_t reserved;
    } rtp;
} SipCnfg_t;
CNFG_SIZE(SipCnfg_t, 144);
CNFG_OFFSET(SipCnfg_t, name, 7);
CNFG_OFFSET(SipCnfg_t, authId, 26);
CNFG_OFFSET(SipCnfg_t, authPswd, 33);
CNFG_OFFSET(SipCnfg_t, reserved1, 81);
CNFG_OFFSET(SipCnfg_t, listenPort, 82);
CNFG_OFFSET(SipCnfg_t, transport, 84);
CNFG_OFFSET(SipCnfg_t, srtpEnableFlag, 88);
CNFG_OFFSET(SipCnfg_t, InviteTimer, 89);
CNFG_OFFSET(SipCnfg_t, ProvisionalTimer, 90);
CNFG_OFFSET(SipCnfg_t, GeneralRequestTimer, 91);
CNFG_OFFSET(SipCnfg_t, regServerAddr, 92);
CNFG_OFFSET(SipCnfg_t, reserved2, 133);
CNFG_OFFSET(SipCnfg_t, regServerPort, 134);
CNFG_OFFSET(SipCnfg_t, tos, 136);
CNFG_OFFSET(SipCnfg_t, keepAliveEnableFlag, 137);
CNFG_OFFSET(SipCnfg_t, keepAliveTimer, 138);
CNFG_OFFSET(SipCnfg_t, rtp.port, 140);
CNFG_OFFSET(SipCnfg_t, rtp.tos, 142);

#define GEN_PASSWORD_LEN      26
#define GEN_FTP_PSWD_MAX      12  /* plain characters from provisioning */
#define GEN_USER_PSWD_MAX     4
#define GEN_ACB_NUMBER_LEN    7
#define GEN_ACB_NAME_LEN      19

/* Every member is byte-sized, so there is no padding and the odd size of 85 holds. A single
   uint16_t member would raise the alignment to 2 and round the size up to an even number. */
typedef struct {
    char ftpPassword[GEN_PASSWORD_LEN];  /* system password; encoded in the file */
    char userPassword[GEN_PASSWORD_LEN]; /* keypad-lock password; encoded in the file */
    uint8_t alarmType;
    uint8_t walkinStatus;
    uint8_t clirStatus;
    uint8_t lcsStatus;
    char acbNumber[GEN_ACB_NUMBER_LEN];
    char acbName[GEN_ACB_NAME_LEN];
    uint8_t vmsCount;
    uint8_t msgWaitCount;
    uint8_t keypadLock;
} GenCnfg_t;
CNFG_SIZE(GenCnfg_t, 85);
CNFG_OFFSET(GenCnfg_t, userPassword, 26);
CNFG_OFFSET(GenCnfg_t, alarmType, 52);
CNFG_OFFSET(GenCnfg_t, walkinStatus, 53);
CNFG_OFFSET(GenCnfg_t, clirStatus, 54);
CNFG_OFFSET(GenCnfg_t, lcsStatus, 55);
CNFG_OFFSET(GenCnfg_t, acbNumber, 56);
CNFG_OFFSET(GenCnfg_t, acbName, 63);
CNFG_OFFSET(GenCnfg_t, vmsCount, 82);
CNFG_OFFSET(GenCnfg_t, msgWaitCount, 83);
CNFG_OFFSET(GenCnfg_t, keypadLock, 84);

#endif

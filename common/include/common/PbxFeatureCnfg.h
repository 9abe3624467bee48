/* Records of the GUI's PBX feature models that cross programs or files:
 * the SA-mode requests and answer (Config IE 28) and the GUI-local
 * settings of localConfig.xml. */
#ifndef COMMON_PBXFEATURECNFG_H
#define COMMON_PBXFEATURECNFG_H

#include "common/CnfgLayout.h"

/* SA commands: the first data byte of every IE 28 request. */
#define SA_CMD_PASSWORD       0
#define SA_CMD_DAY_NIGHT_MODE 32
#define SA_PASSWORD_MIN       4
#define SA_PASSWORD_MAX       12

/* Password check (sub-IE 10). */
typedef struct {
    uint8_t saCommand;              /* SA_CMD_PASSWORD */
    char password[13];              /* NUL-terminated, zero-filled */
} SaPasswordReq_t;
CNFG_SIZE(SaPasswordReq_t, 14);
CNFG_OFFSET(SaPasswordReq_t, password, 1);

/* Day/night change (sub-IE 10) or status query (sub-IE 11): the command
 * byte, then the password (16 bytes) and the mode (u32, 5 in a query) at
 * data offsets 1 and 17. */
#define SA_DAY_NIGHT_QUERY 5
typedef struct {
    uint8_t saCommand;
    uint8_t block[20];              /* password[16], then the mode */
} SaDayNightReq_t;
CNFG_SIZE(SaDayNightReq_t, 21);
#define SA_DAY_NIGHT_PASSWORD_LEN 16
#define SA_DAY_NIGHT_MODE_OFFSET  16  /* within block */

/* The daemon's answer to a status query (sub-IE 3): the mode after 16
 * unused bytes. */
typedef struct {
    uint8_t spare[16];
    uint32_t dayNightMode;          /* 1 working, 2 non-working, 3 break, 4 time table */
} SaDayNightResp_t;
CNFG_SIZE(SaDayNightResp_t, 20);
CNFG_OFFSET(SaDayNightResp_t, dayNightMode, 16);

/* Department group call forward (Config IE 27): the set/cancel payload
 * (sub-IE 10) and the answer to a query (sub-IE 11, whose payload is the
 * group number alone). */
#define DEP_GRP_NUMBER_MAX      6
#define DEP_GRP_DEST_NUMBER_MAX 7
typedef struct {
    char depGrpNumber[DEP_GRP_NUMBER_MAX + 1];
    uint8_t enableFlag;
    uint32_t callFwdType;           /* 1 always, 2 busy, 3 no reply, 4 busy or no reply */
    uint32_t destType;              /* 0 voicemail, 1 a number */
    char destNumber[DEP_GRP_DEST_NUMBER_MAX + 1];
} DepGrpCallFwdCnfg_t;
CNFG_SIZE(DepGrpCallFwdCnfg_t, 24);
CNFG_OFFSET(DepGrpCallFwdCnfg_t, enableFlag, 7);
CNFG_OFFSET(DepGrpCallFwdCnfg_t, callFwdType, 8);
CNFG_OFFSET(DepGrpCallFwdCnfg_t, destType, 12);
CNFG_OFFSET(DepGrpCallFwdCnfg_t, destNumber, 16);

/* GUI-local settings (localConfig.xml). */
typedef struct {
    uint8_t ringMuteFlag;           /* 0 off, 1 on; 2 read as on */
} LocalCnfg_t;
CNFG_SIZE(LocalCnfg_t, 1);

#endif

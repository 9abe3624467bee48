/* List records (tables stored as raw images; page zones with a version
 * byte first). */
#ifndef COMMON_LISTCNFG_H
#define COMMON_LISTCNFG_H

#include "common/CnfgLayout.h"

#define ALARM_CNFG_MAX        999
#define REMINDER_CNFG_MAX     999
#define AUTO_REDIAL_CNFG_MAX  20
#define ACCOUNT_CODE_CNFG_MAX 1000
#define MESSAGE_WAIT_CNFG_MAX 99
#define PAGE_ZONE_CNFG_MAX    100
#define TRUNK_NAME_CNFG_MAX   504
#define LIST_ENTRY_UNUSED     3     /* alarm type/category, reminder category */

typedef struct {
    uint8_t hour;
    uint8_t minute;
    uint8_t reserved[2];
    int32_t type;                   /* AlarmType_e; 3 = unused entry */
    int32_t category;               /* AlarmCategory_e */
} AlarmCnfg_t;
CNFG_SIZE(AlarmCnfg_t, 12);
CNFG_OFFSET(AlarmCnfg_t, type, 4);
CNFG_OFFSET(AlarmCnfg_t, category, 8);

typedef struct {
    uint8_t day;
    uint8_t month;
    uint16_t year;
    uint8_t hour;
    uint8_t minute;
    uint8_t reserved[2];
    int32_t category;               /* ReminderCategory_e; 3 = unused entry */
} ReminderCnfg_t;
CNFG_SIZE(ReminderCnfg_t, 12);
CNFG_OFFSET(ReminderCnfg_t, year, 2);
CNFG_OFFSET(ReminderCnfg_t, hour, 4);
CNFG_OFFSET(ReminderCnfg_t, minute, 5);
CNFG_OFFSET(ReminderCnfg_t, category, 8);

typedef struct {
    char name[13];
    char number[17];
} AutoRedialCnfg_t;
CNFG_SIZE(AutoRedialCnfg_t, 30);
CNFG_OFFSET(AutoRedialCnfg_t, number, 13);

typedef struct {
    char name[13];
    uint8_t reserved;
    uint16_t number;                /* 1-999 in a used entry */
} AccountCodeCnfg_t;
CNFG_SIZE(AccountCodeCnfg_t, 16);
CNFG_OFFSET(AccountCodeCnfg_t, number, 14);

/* Charge of one call: pushed by the daemon (Config IE 10, sub-IE 10) with
 * the name empty; the GUI keeps the last ten. */
#define CALL_COST_CNFG_MAX 10
typedef struct {
    char name[13];                  /* up to 12 characters */
    char number[17];                /* up to 16 characters */
    char cost[10];                  /* up to 9 characters, as the PBX gave it */
} CallCostCnfg_t;
CNFG_SIZE(CallCostCnfg_t, 40);
CNFG_OFFSET(CallCostCnfg_t, number, 13);
CNFG_OFFSET(CallCostCnfg_t, cost, 30);

typedef struct {
    char number[7];
} MessageWaitCnfg_t;
CNFG_SIZE(MessageWaitCnfg_t, 7);

/* Set or cancel of one station's message-waiting indication (Config IE
 * 23, sub-IE 10). */
typedef struct {
    uint8_t setFlag;                /* 1 set, 0 cancel */
    char stationNumber[26];         /* up to 6 characters, zero-filled */
} MessageWaitSetCnfg_t;
CNFG_SIZE(MessageWaitSetCnfg_t, 27);
CNFG_OFFSET(MessageWaitSetCnfg_t, stationNumber, 1);

typedef struct {
    char name[17];
    uint8_t number;                 /* 1-99 in a used entry */
} PageZoneCnfg_t;
CNFG_SIZE(PageZoneCnfg_t, 18);
CNFG_OFFSET(PageZoneCnfg_t, number, 17);

typedef struct {
    char name[19];
    uint8_t reserved;
    uint16_t number;                /* 1-9999 in a used entry */
} TrunkNameCnfg_t;
CNFG_SIZE(TrunkNameCnfg_t, 22);
CNFG_OFFSET(TrunkNameCnfg_t, number, 20);

/* Groups of trunknamelist.cnfg, in file order. */
typedef enum {
    TRUNK_GROUP_CO = 0,
    TRUNK_GROUP_BRI,
    TRUNK_GROUP_T1E1,
    TRUNK_GROUP_ENM,
    TRUNK_GROUP_MOBILE,
    TRUNK_GROUP_SIP,
    TRUNK_GROUP_LD,
    TRUNK_GROUP_MAX
} TrunkGroup_e;

#endif

/* Directory records: station directory, global directory, buddy list. */
#ifndef COMMON_CONTACTCNFG_H
#define COMMON_CONTACTCNFG_H

#include "common/CnfgLayout.h"

#define STATION_CONTACT_CNFG_MAX   2743
#define GLOBAL_CONTACT1_CNFG_MAX   999
#define GLOBAL_CONTACT1_2_CNFG_MAX 1000
#define GLOBAL_CONTACT1_3_CNFG_MAX 400
#define GLOBAL_CONTACT2_CNFG_MAX   300
#define GLOBAL_CONTACT3_CNFG_MAX   300
#define BUDDY_LIST_CNFG_MAX        100

typedef struct {
    char name[19];
    char number[7];
    uint8_t reserved[2];
    uint32_t portType;              /* server types other than 9 */
    uint32_t qrbPortType;           /* server type 9 */
} StationContactCnfg_t;
CNFG_SIZE(StationContactCnfg_t, 36);
CNFG_OFFSET(StationContactCnfg_t, number, 19);
CNFG_OFFSET(StationContactCnfg_t, portType, 28);
CNFG_OFFSET(StationContactCnfg_t, qrbPortType, 32);

typedef struct {
    char name[19];
    char number[17];
    uint16_t index;                 /* INDEX_NUMBER */
} GlobalContactCnfg_t;
CNFG_SIZE(GlobalContactCnfg_t, 38);
CNFG_OFFSET(GlobalContactCnfg_t, number, 19);
CNFG_OFFSET(GlobalContactCnfg_t, index, 36);

/* buddyList.cnfg: version byte 1, then 100 entries. */
typedef struct {
    uint16_t stationIndex;          /* 1-based station contact index, 0 free */
    char number[8];                 /* empty in a free entry */
} BuddyListCnfg_t;
CNFG_SIZE(BuddyListCnfg_t, 10);
CNFG_OFFSET(BuddyListCnfg_t, number, 2);

#endif

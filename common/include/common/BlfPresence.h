/* Busy-lamp (BLF) and presence records between the daemon and the GUI:
 * the status of one monitored number, the subscribe/unsubscribe list and
 * the presence status of one buddy. */
#ifndef COMMON_BLFPRESENCE_H
#define COMMON_BLFPRESENCE_H

#include "common/CnfgLayout.h"

#define BLF_KEY_MAX        27  /* programmable soft keys, key indexes 0-26 */
#define BLF_SUB_NUMBER_LEN 17  /* one number of a subscribe list */
#define BLF_STATUS_NUMBER_LEN 41
#define BLF_STATUS_NONE    5   /* no status known yet */
#define BLF_KEY_INDEX_NONE 255

/* Kind of a programmable soft key. Int-sized: the GUI passes it by name. */
typedef enum {
    BLF_TYPE_EXTENSION = 0,
    BLF_TYPE_INTERCOM = 1,     /* extension with intercom */
    BLF_TYPE_TRUNK = 2,
    BLF_TYPE_CORPORATE = 3,    /* corporate-directory contact */
    BLF_TYPE_EXTERNAL = 4,     /* external number */
    BLF_TYPE_FREE = 5,         /* not programmed */
    BLF_TYPE_INT_RANGE = 0x7FFFFFFF
} BlfType_e;
CNFG_ASSERT(sizeof(BlfType_e) == 4, "BlfType_e size");

/* Answer to a subscribe or unsubscribe request. */
typedef enum {
    BLF_RESP_ACCEPTED = 0,     /* PBX answer 200 */
    BLF_RESP_REFUSED = 1,      /* 487 */
    BLF_RESP_FAILED = 2,       /* any other failure */
    BLF_RESP_IGNORED = 3,      /* 499, never passed on */
    BLF_RESP_INT_RANGE = 0x7FFFFFFF
} BlfResponseCode_e;
CNFG_ASSERT(sizeof(BlfResponseCode_e) == 4, "BlfResponseCode_e size");

/* Signal IE 19: the BLF status of one monitored number (extension number
 * or trunk dial string). */
typedef struct {
    char number[BLF_STATUS_NUMBER_LEN];
    char calledpartyNumber[BLF_STATUS_NUMBER_LEN]; /* other party, empty when none */
    uint8_t reserved[2];
    uint32_t status;          /* 0 idle, 1-4 call states, 5 none */
} BlfStatusInfo_t;
CNFG_SIZE(BlfStatusInfo_t, 88);
CNFG_OFFSET(BlfStatusInfo_t, calledpartyNumber, 41);
CNFG_OFFSET(BlfStatusInfo_t, status, 84);

/* Signal IE 17, sub-IEs 25/26: count, then NUL-terminated numbers. */
typedef struct {
    uint8_t count;
    char number[BLF_KEY_MAX][BLF_SUB_NUMBER_LEN];
} BlfSubInfo_t;
CNFG_SIZE(BlfSubInfo_t, 460);
CNFG_OFFSET(BlfSubInfo_t, number, 1);

/* Signal IE 17 (presence), add/remove buddy: count, then numbers of up to
 * six digits, each in a 7-byte slot. One list carries at most 99. */
#define BUDDY_NUMBER_LEN   7
#define BUDDY_LIST_SLOTS   100
#define BUDDY_LIST_MAX     99
typedef struct {
    uint8_t count;
    char number[BUDDY_LIST_SLOTS][BUDDY_NUMBER_LEN];
} BuddyNumberList_t;
CNFG_SIZE(BuddyNumberList_t, 701);
CNFG_OFFSET(BuddyNumberList_t, number, 1);

/* Signal IE 15: the presence of one buddy. */
typedef struct {
    char number[8];
    uint32_t status;          /* 0 absent ... 5 busy */
    char presenceMsg[104];
} PresenceStatusInfo_t;
CNFG_SIZE(PresenceStatusInfo_t, 116);
CNFG_OFFSET(PresenceStatusInfo_t, status, 8);
CNFG_OFFSET(PresenceStatusInfo_t, presenceMsg, 12);

#endif

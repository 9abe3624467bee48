/* The BLF and presence records: layout checked in C (and, through
 * BlfPresenceCheck.cpp, in C++). */
#include "common/BlfPresence.h"

CNFG_ASSERT(sizeof(((BlfSubInfo_t *)0)->number) == BLF_KEY_MAX * BLF_SUB_NUMBER_LEN, "BLF list entries");
CNFG_ASSERT(offsetof(BlfSubInfo_t, number[1]) == 1 + BLF_SUB_NUMBER_LEN, "BLF list entry stride");

int BlfPresenceCheck(void) { return (int)sizeof(BlfStatusInfo_t); }

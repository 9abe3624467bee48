/* The PBX list records and the file ids both programs send: layout and
 * values checked in C (and, through PbxListsCheck.cpp, in C++). */
#include "common/CnfgFileName.h"
#include "common/CnfgLayout.h"
#include "common/FeatureCnfg.h"
#include "common/ListCnfg.h"

CNFG_ASSERT(CNFG_FILE_CALL_PICKUP == 19, "call pick-up file id");
CNFG_ASSERT(CNFG_FILE_TRUNK_NAME == 20, "trunk name file id");
CNFG_ASSERT(sizeof(TrunkNameCnfg_t) * TRUNK_NAME_CNFG_MAX == 11088, "trunk name file size");
CNFG_ASSERT(sizeof(PageZoneCnfg_t) * PAGE_ZONE_CNFG_MAX == 1800, "page zone table size");
CNFG_ASSERT(sizeof(MessageWaitCnfg_t) * MESSAGE_WAIT_CNFG_MAX == 693, "message wait file size");

int PbxListsCheck(void) { return (int)sizeof(MessageWaitSetCnfg_t); }

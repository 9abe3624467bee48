/* The PBX feature records compiled as C. */
#include "common/NwCnfg.h"
#include "common/PbxFeatureCnfg.h"

int PbxFeaturesCheck(void) { return (int)sizeof(SaDayNightReq_t); }

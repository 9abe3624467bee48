#include "config/ContactCnfgStore.h"

#include "config/CnfgLog.h"
#include "config/CnfgStore.h"
#include "config/PhoneCnfgStore.h"

int WriteStationContactCnfg(StationContactCnfg_t *table, unsigned char staging)
{
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, STATION_CONTACT_CNFG_FILE, staging);
    return CnfgWriteImage(path, CNFG_NO_VERSION, table, sizeof(StationContactCnfg_t) * STATION_CONTACT_CNFG_MAX);
}

int ReadStationContactCnfg(void)
{
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, STATION_CONTACT_CNFG_FILE, 0);
    if (CnfgCheckImage(path, CNFG_NO_VERSION, sizeof(StationContactCnfg_t) * STATION_CONTACT_CNFG_MAX))
        return 1;
    CnfgLog(CNFG_LOG_ERR, "Contact Parameter Cnfg File Read Failed!\n");
    return 0;
}

namespace {
struct GlobalFile {
    const char *name;
    int entries;
};
const GlobalFile globalFiles[5] = {
    {GLOBAL_CONTACT1_CNFG_FILE, GLOBAL_CONTACT1_CNFG_MAX},
    {GLOBAL_CONTACT1_2_CNFG_FILE, GLOBAL_CONTACT1_2_CNFG_MAX},
    {GLOBAL_CONTACT1_3_CNFG_FILE, GLOBAL_CONTACT1_3_CNFG_MAX},
    {GLOBAL_CONTACT2_CNFG_FILE, GLOBAL_CONTACT2_CNFG_MAX},
    {GLOBAL_CONTACT3_CNFG_FILE, GLOBAL_CONTACT3_CNFG_MAX},
};
}  // namespace

static int GlobalDirHasExtraBlocks(int serverType)
{
    return serverType == 5 || serverType == 7 || serverType == 8 || serverType == 9;
}

int WriteGlobalContactCnfg(GlobalContactCnfg_t *part1, GlobalContactCnfg_t *part1_2, GlobalContactCnfg_t *part1_3,
                           GlobalContactCnfg_t *part2, GlobalContactCnfg_t *part3, unsigned char staging)
{
    GlobalContactCnfg_t *tables[5] = {part1, part1_2, part1_3, part2, part3};
    for (int i = 0; i < 5; i++) {
        if (tables[i] == nullptr)
            continue;
        char path[CNFG_PATH_LEN];
        CnfgBuildPath(path, globalFiles[i].name, staging);
        if (!CnfgWriteImage(path, CNFG_NO_VERSION, tables[i], sizeof(GlobalContactCnfg_t) * globalFiles[i].entries))
            return 0;
    }
    return 1;
}

int ReadGlobalContactCnfg(void)
{
    int extra = GlobalDirHasExtraBlocks(phoneCnfg.serverType);
    for (int i = 0; i < 5; i++) {
        if ((i == 1 || i == 2) && !extra)
            continue;
        char path[CNFG_PATH_LEN];
        CnfgBuildPath(path, globalFiles[i].name, 0);
        if (!CnfgCheckImage(path, CNFG_NO_VERSION, sizeof(GlobalContactCnfg_t) * globalFiles[i].entries)) {
            CnfgLog(CNFG_LOG_ERR, "Global Contact Parameter Cnfg File Read Failed!\n");
            return 0;
        }
    }
    return 1;
}

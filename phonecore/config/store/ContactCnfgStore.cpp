/*
 * Saves the station and global directories as unversioned table images and checks that the live
 * copies are complete. The global directory is split over five files whose names and row counts
 * sit in one array, which both the writer and the checker walk by index. Checking loads no rows
 * for the caller; it only reports whether the files can be read in full.
 */
#include "config/ContactCnfgStore.h"

#include "config/CnfgStore.h"
#include "config/PhoneCnfgStore.h"

int WriteStationContactCnfg(StationContactCnfg_t *table, unsigned char staging)
{
    return CnfgWriteFile(STATION_CONTACT_CNFG_FILE, staging, CNFG_NO_VERSION, table,
                         sizeof(StationContactCnfg_t) * STATION_CONTACT_CNFG_MAX);
}

int ReadStationContactCnfg(void)
{
    return CnfgCheckFile(STATION_CONTACT_CNFG_FILE, CNFG_NO_VERSION,
                         sizeof(StationContactCnfg_t) * STATION_CONTACT_CNFG_MAX,
                         "Contact Parameter Cnfg File Read Failed!\n");
}

namespace {
struct GlobalFile {
    const char *name;
    int entries;
};
// The order must match tables in WriteGlobalContactCnfg, and indexes 1 and 2 must stay the extra
// blocks that ReadGlobalContactCnfg may skip.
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
        // A null table leaves its file alone. A failed write ends the loop, but files written
        // before it stay.
        if (tables[i] == nullptr)
            continue;
        if (!CnfgWriteFile(globalFiles[i].name, staging, CNFG_NO_VERSION, tables[i],
                           sizeof(GlobalContactCnfg_t) * globalFiles[i].entries))
            return 0;
    }
    return 1;
}

int ReadGlobalContactCnfg(void)
{
    int extra = GlobalDirHasExtraBlocks(phoneCnfg.serverType);
    for (int i = 0; i < 5; i++) {
        // Server type 7 needs all five files, type 1 only those at indexes 0, 3 and 4.
        if ((i == 1 || i == 2) && !extra)
            continue;
        if (!CnfgCheckFile(globalFiles[i].name, CNFG_NO_VERSION, sizeof(GlobalContactCnfg_t) * globalFiles[i].entries,
                           "Global Contact Parameter Cnfg File Read Failed!\n"))
            return 0;
    }
    return 1;
}

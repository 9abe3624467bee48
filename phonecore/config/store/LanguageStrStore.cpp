#include "config/LanguageStrStore.h"

#include <cstring>
#include <memory>

#include "config/CnfgLog.h"
#include "config/CnfgStore.h"

LanguageStrCnfg_t languageStrCnfg;

int ReadLanguageStrCnfg(void)
{
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, LANGUAGE_STR_CNFG_FILE, 0);
    std::unique_ptr<LanguageStrCnfg_t> work(new LanguageStrCnfg_t);
    if (CnfgReadImage(path, CNFG_NO_VERSION, work.get(), sizeof(LanguageStrCnfg_t), CNFG_VER_MSG_FILER)) {
        memcpy(&languageStrCnfg, work.get(), sizeof languageStrCnfg);
        return 1;
    }
    CnfgLog(CNFG_LOG_ERR, "LanguageStr Cnfg File Read Failed!\n");
    memset(&languageStrCnfg, 0, sizeof languageStrCnfg);
    return 0;
}

int WriteLanguageStrCnfg(LanguageStrCnfg_t *table)
{
    if (table != &languageStrCnfg)
        memcpy(&languageStrCnfg, table, sizeof languageStrCnfg);
    if (CnfgWriteFile(LANGUAGE_STR_CNFG_FILE, 0, CNFG_NO_VERSION, &languageStrCnfg, sizeof languageStrCnfg))
        return 1;
    CnfgLog(CNFG_LOG_ERR, "LanguageStr Cnfg File Write Failed!\n");
    return 0;
}

/*
 * Holds the language table in one global and loads or saves it as a single block; both calls
 * return 1 on success and 0 on failure.
 */
#include "config/LanguageStrStore.h"

#include <cstring>

#include "config/CnfgLog.h"
#include "config/CnfgStore.h"

LanguageStrCnfg_t languageStrCnfg;

int ReadLanguageStrCnfg(void)
{
    if (CnfgLoadFile(LANGUAGE_STR_CNFG_FILE, CNFG_NO_VERSION, CNFG_VER_MSG_FILER, &languageStrCnfg,
                     sizeof languageStrCnfg, "LanguageStr Cnfg File Read Failed!\n"))
        return 1;
    memset(&languageStrCnfg, 0, sizeof languageStrCnfg);
    return 0;
}

int WriteLanguageStrCnfg(LanguageStrCnfg_t *table)
{
    // The global takes the new table first, and keeps it even if the write fails.
    if (table != &languageStrCnfg)
        memcpy(&languageStrCnfg, table, sizeof languageStrCnfg);
    if (CnfgWriteFile(LANGUAGE_STR_CNFG_FILE, 0, CNFG_NO_VERSION, &languageStrCnfg, sizeof languageStrCnfg))
        return 1;
    CnfgLog(CNFG_LOG_ERR, "LanguageStr Cnfg File Write Failed!\n");
    return 0;
}

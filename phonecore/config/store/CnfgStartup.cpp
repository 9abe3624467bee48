#include "config/CnfgStartup.h"

#include <cstring>

#include "config/CnfgLog.h"
#include "config/CnfgStore.h"
#include "config/ContactCnfgStore.h"
#include "config/FeatureCnfgStore.h"
#include "config/LanguageStrStore.h"
#include "config/ListCnfgStore.h"
#include "config/PhoneCnfgStore.h"

#define SERVER_MAC_LEN 18

int SetServerMacAddrCnfg(const char *text)
{
    char buf[SERVER_MAC_LEN];
    memset(buf, 0, sizeof buf);
    CnfgCopyText(buf, sizeof buf, SERVER_MAC_LEN - 1, text);
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, SERVER_MAC_CNFG_FILE, 0);
    if (CnfgWriteImage(path, CNFG_NO_VERSION, buf, sizeof buf))
        return 1;
    CnfgLog(CNFG_LOG_ERR, "Server Mac Address Cnfg File Write Failed!\n");
    return 0;
}

int ReadStoredCnfgChain(void)
{
    static int (*const chain[])(void) = {
        ReadLanguageStrCnfg, ReadAlarmCnfg,    ReadPhoneCnfg,      ReadGlobalContactCnfg,
        ReadStationContactCnfg, ReadActCodeCnfg, ReadSipCnfg,      ReadFeatureCnfg,
        ReadReminderCnfg,    ReadAutoRedialCnfg, ReadPageZoneCnfg, ReadMessageWaitCnfg,
    };
    for (auto read : chain) {
        if (!read()) {
            SetServerMacAddrCnfg("0");
            return 0;
        }
    }
    return 1;
}

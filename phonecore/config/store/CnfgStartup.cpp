/*
 * Keeps the server MAC address text in its own fixed 18-byte file and runs the start-up check of
 * the stored configuration. The read, write and remove routines share one path in the live
 * directory. When a reader in the start-up chain fails, the chain stops there and the stored
 * address is reset to "0".
 */
#include "config/CnfgStartup.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "config/AutoCnfg.h"
#include "config/CnfgLog.h"
#include "config/CnfgStore.h"
#include "config/ContactCnfgStore.h"
#include "config/FeatureCnfgStore.h"
#include "config/LanguageStrStore.h"
#include "config/ListCnfgStore.h"
#include "config/PhoneCnfgStore.h"
#include "phonesys/Path.h"

#define SERVER_MAC_LEN 18

static void ServerMacPath(char *path)
{
    CnfgBuildPath(path, SERVER_MAC_CNFG_FILE, 0);
}

int WriteServerMacAddrCnfg(const char *text)
{
    char buf[SERVER_MAC_LEN];
    memset(buf, 0, sizeof buf);
    // At most 17 characters are copied; the cleared buffer leaves the rest zero, so the file
    // length never varies.
    CnfgCopyText(buf, sizeof buf, SERVER_MAC_LEN - 1, text);
    return CnfgWriteFile(SERVER_MAC_CNFG_FILE, 0, CNFG_NO_VERSION, buf, sizeof buf);
}

int SetServerMacAddrCnfg(const char *text)
{
    if (WriteServerMacAddrCnfg(text))
        return 1;
    CnfgLog(CNFG_LOG_ERR, "Server Mac Address Cnfg File Write Failed!\n");
    return 0;
}

// text is both input and output and must hold 18 bytes: a good read replaces it, a failed one
// leaves it as it was.
void ReadServerMacAddrCnfg(char *text)
{
    char buf[SERVER_MAC_LEN];
    char path[CNFG_PATH_LEN];
    ServerMacPath(path);
    if (CnfgReadImage(path, CNFG_NO_VERSION, buf, sizeof buf, CNFG_VER_MSG_FILER)) {
        buf[SERVER_MAC_LEN - 1] = 0;
        memcpy(text, buf, SERVER_MAC_LEN);
        return;
    }
    CnfgLog(CNFG_LOG_ERR, "Server Mac Address Cnfg File Read Failed!\n");
    /* A missing file is created from the caller's text. */
    WriteServerMacAddrCnfg(text);
}

void RemoveServerMacAddrCnfg(void)
{
    char path[CNFG_PATH_LEN];
    char real[512];
    ServerMacPath(path);
    if (!SysPathResolve(path, real, sizeof real))
        return;
    // A file that is already gone counts as removed, so ENOENT is not logged.
    if (unlink(real) != 0 && errno != ENOENT)
        CnfgLog(CNFG_LOG_ERR, "Failed to remove '%s', ErrNo = %s\n", path, strerror(errno));
}

int ReadStoredCnfgChain(void)
{
    // ReadPhoneCnfg stands before ReadGlobalContactCnfg, which consults phoneCnfg.serverType to
    // decide which files it requires.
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

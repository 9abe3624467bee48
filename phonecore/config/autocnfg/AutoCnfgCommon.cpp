/* Records shared by the provisioning modules, file names and flags, the
 * system password, the status message and the encryption wrappers of the provisioning files
 * (system paths). */
#include <cstdio>
#include <cstring>

#include "config/AesCrypt.h"
#include "config/AutoCnfg.h"
#include "common/UiMsg.h"
#include "config/CnfgLog.h"
#include "core/UiBridge.h"
#include "phonesys/Path.h"

// Holds the state that the provisioning modules share, with the lookups and helpers around it. One
// table ties a file number to both its name and the place of its flag in the update record, so the
// two lookups agree on which numbers exist. The password prefix is chosen anew at each request:
// the one set by the program, then the key file, then the built-in one. The remaining helpers pass
// on a status code or map paths for the AES routines and turn their result into 1 for success.
AutoCnfg_t autoCnfg;
AutoCnfgUpdateInfo_t autoCnfgUpdateInfo;
AutoCnfgFallBackServerInfo_t autoCnfgFallBackServerInfo;
AutoCnfgDaemonPara_t autoCnfgDaemonPara;
AutoCnfgEvQueue_t autoCnfgEvQueue;
uint32_t autoCnfgState = AUTO_CNFG_IDLE;
// Starts equal to the current state, so no state change is pending at start.
uint32_t autoCnfgPrevState = AUTO_CNFG_IDLE;
uint32_t autoCnfgRetryWaitTmrId = 255;
uint32_t postIeCnfg = 44;
uint32_t postSubIeCnfg = 12;
uint32_t postChildIeCnfg = 10;
uint32_t saModeFeatureId = 171;

namespace {

struct FileEntry {
    const char *name;
    size_t flag; /* offset of the flag in AutoCnfgUpdateInfo_t */
};

#define FLAG(f) offsetof(AutoCnfgUpdateInfo_t, f)
// Indexed by file number, so the order of the rows is part of the interface: a row moved or
// inserted shifts the numbers after it. The row without a name keeps number 25 unused and
// ServerList.xml at 26.
const FileEntry kFiles[] = {
    { "PhoneCnfg.xml", FLAG(phoneFile) },
    { "LanguageStr.xml", FLAG(languageFile) },
    { "AlarmCnfg.xml", FLAG(alarmFile) },
    { "ReminderCnfg.xml", FLAG(reminderFile) },
    { "SipCnfg.aes", FLAG(sipFile) },
    { "StationContactCnfg.xml", FLAG(stationContactFile) },
    { "GlobalContactCnfg.xml", FLAG(globalContactFile) },
    { "AutoRedialCnfg.xml", FLAG(autoRedialFile) },
    { "AccountCodeCnfg.xml", FLAG(accountCodeFile) },
    { "FeatureCnfg.aes", FLAG(featureFile) },
    { "GeneralCnfg.aes", FLAG(generalFile) },
    { "CallFwdCnfg.xml", FLAG(callFwdFile) },
    { "CallFwdScheduledCnfg.xml", FLAG(callFwdScheduledFile) },
    { "DndCnfg.xml", FLAG(dndFile) },
    { "DynLockCnfg.xml", FLAG(dynamicLockFile) },
    { "HotlineCnfg.xml", FLAG(hotlineFile) },
    { "PresenceCnfg.xml", FLAG(presenceFile) },
    { "TrunkResCnfg.xml", FLAG(trunkResFile) },
    { "CallFwdNotRegCnfg.xml", FLAG(callFwdNotRegisterFile) },
    { "GroupCallPickup.xml", FLAG(callPickUpFile) },
    { "TrunkNames.xml", FLAG(trunkNameFile) },
    { "PageZoneNames.xml", FLAG(pageZoneFile) },
    { "MsgWaitSetCnfg.xml", FLAG(messageWaitFile) },
    { "GlobalContactCnfg2.xml", FLAG(globalContact2File) },
    { "GlobalContactCnfg3.xml", FLAG(globalContact3File) },
    { nullptr, 0 },
    { "ServerList.xml", FLAG(serverListFile) },
};
#undef FLAG

const char kDefaultPrefix[] = "KvProv#09";
// Ties the built-in prefix to the fixed length, so changing one without the other stops the build.
static_assert(sizeof kDefaultPrefix == AUTO_CNFG_PSWD_PREFIX_LEN + 1, "prefix length");
#define PSWD_KEY_FILE "/kolven/config/autocnfg.key"

// Zero at start, and an empty first character means that no prefix has been set.
char pswdPrefix[AUTO_CNFG_PSWD_PREFIX_LEN + 1];

const FileEntry *FindFile(uint32_t file)
{
    // Covers both numbers past the table and the unused row: 25 and 27 give nullptr, 26 gives the
    // server list.
    if (file >= sizeof kFiles / sizeof kFiles[0] || !kFiles[file].name)
        return nullptr;
    return &kFiles[file];
}

}  // namespace

const char *GetAutoCnfgFileName(uint32_t file)
{
    const FileEntry *f = FindFile(file);
    return f ? f->name : nullptr;
}

uint8_t *GetAutoCnfgFileFlag(AutoCnfgUpdateInfo_t *info, uint32_t file)
{
    const FileEntry *f = FindFile(file);
    // The offset is in bytes, so info is stepped as a byte pointer. The result points into the
    // caller's record and lives only as long as it does.
    return f ? reinterpret_cast<uint8_t *>(info) + f->flag : nullptr;
}

const AutoCnfgServer_t *GetAutoCnfgServerEntry(uint8_t index)
{
    // Any index from AUTO_CNFG_PRIMARY_INDEX upwards gives the primary server, so the array below
    // is only read under that limit.
    if (index >= AUTO_CNFG_PRIMARY_INDEX) {
        /* The primary fields share a server entry's layout. */
        return reinterpret_cast<const AutoCnfgServer_t *>(autoCnfgFallBackServerInfo.primaryAddr);
    }
    return &autoCnfgFallBackServerInfo.preferedServer[index];
}

const char *GetSystemPassword(void)
{
    // Points into the shared record, so a later change of the record shows through a pointer kept
    // by the caller.
    return autoCnfg.sysPassword;
}

void SetAutoCnfgPasswordPrefix(const char *prefix)
{
    // A null prefix drops the set one, and the next request falls back to the key file or the
    // built-in prefix.
    if (!prefix) {
        pswdPrefix[0] = 0;
        return;
    }
    // A prefix of the wrong length is refused and the one set before stays in force.
    if (strlen(prefix) != AUTO_CNFG_PSWD_PREFIX_LEN) {
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: password prefix must have %d characters\n", AUTO_CNFG_PSWD_PREFIX_LEN);
        return;
    }
    memcpy(pswdPrefix, prefix, sizeof pswdPrefix);
}

const char *GetAutoCnfgPasswordPrefix(void)
{
    if (pswdPrefix[0])
        return pswdPrefix;
    // Static because its address is returned; the next call that reads a valid key file overwrites
    // it.
    static char fromFile[AUTO_CNFG_PSWD_PREFIX_LEN + 1];
    char line[64] = "";
    FILE *fp = fopen(SysPath(PSWD_KEY_FILE).c_str(), "r");
    if (fp) {
        if (!fgets(line, sizeof line, fp))
            line[0] = 0;
        fclose(fp);
        // The line end must go before the length is compared, or a correct prefix would count one
        // or two characters too many.
        line[strcspn(line, "\r\n")] = 0;
        if (strlen(line) == AUTO_CNFG_PSWD_PREFIX_LEN) {
            // The length is known to match here, so the copy takes the prefix together with its
            // NUL.
            memcpy(fromFile, line, sizeof fromFile);
            return fromFile;
        }
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: ignoring %s: the prefix must have %d characters\n", PSWD_KEY_FILE,
                AUTO_CNFG_PSWD_PREFIX_LEN);
    }
    return kDefaultPrefix;
}

void SendAutoCnfgStatusToUI(uint32_t code)
{
    uint8_t data[4];
    UiMsgPutU32(data, code);
    SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_AUTO_CNFG, UI_IE_NO_SUB, data, sizeof data);
}

int AesEncryptSendFile(const char *inPath, const char *outPath, const char *password)
{
    // The AES routine reports success as 0, while callers of this wrapper test for 1.
    return mAesEncrypt(SysPath(inPath).c_str(), SysPath(outPath).c_str(), password) == 0 ? 1 : 0;
}

int AesDecryptRcvdFile(const char *inPath, const char *outPath, const char *password)
{
    return mAesDecrypt(SysPath(inPath).c_str(), SysPath(outPath).c_str(), password) == 0 ? 1 : 0;
}

/*
 * Writes, checks and defaults the call-feature records, which are stored as raw images without a
 * version byte. Writers take a staging flag that picks the directory, except the call-pickup one,
 * which checks text lengths and always writes to staging. ReadFeatureCnfg recovers the general
 * passwords into memory and then only tests the feature files, without loading them. The default
 * routines fill a caller's record and touch no file.
 */
#include "config/FeatureCnfgStore.h"

#include <cstring>

#include "common/PhoneCnfg.h"
#include "config/CnfgLog.h"
#include "config/CnfgPswd.h"
#include "config/CnfgStore.h"
#include "config/PhoneCnfgStore.h"

int WriteCallFwdCnfg(CallFwdCnfg_t *rec, unsigned char staging)
{
    return CnfgWriteFile(CALL_FWD_CNFG_FILE, staging, CNFG_NO_VERSION, rec, sizeof *rec);
}

int WriteCallFwdScheduledCnfg(CallFwdScheduledCnfg_t *rec, unsigned char staging)
{
    return CnfgWriteFile(CALL_FWD_SCHEDULED_CNFG_FILE, staging, CNFG_NO_VERSION, rec, sizeof *rec);
}

int WriteCallFwdNotRegisterCnfg(CallFwdNotRegisterCnfg_t *rec, unsigned char staging)
{
    return CnfgWriteFile(CALL_FWD_NOT_REGISTER_CNFG_FILE, staging, CNFG_NO_VERSION, rec, sizeof *rec);
}

int WriteDndCnfg(DndCnfg_t *rec, unsigned char staging)
{
    return CnfgWriteFile(DND_CNFG_FILE, staging, CNFG_NO_VERSION, rec, sizeof *rec);
}

int WriteDynamicLockCnfg(DynamicLockCnfg_t *rec, unsigned char staging)
{
    // Works on a copy so that the caller's record keeps its plain password while the file gets the
    // encoded one.
    DynamicLockCnfg_t image;
    memcpy(&image, rec, sizeof image);
    image.userPassword[DYN_LOCK_PSWD_LEN - 1] = '\0';
    // The encoded text may take 24 characters plus the NUL. A longer one stops the save before any
    // file is touched, and the log shows the mask in place of the password.
    if (!CnfgEncodePswd(image.userPassword, image.userPassword, 25)) {
        CnfgLog(CNFG_LOG_ERR, "Invalid userPassword-%s in WriteDynamicLockCnfg\n", CNFG_SECRET_MASK);
        return 0;
    }
    return CnfgWriteFile(DYNAMIC_LOCK_CNFG_FILE, staging, CNFG_NO_VERSION, &image, sizeof image);
}

int WriteHotlineCnfg(HotlineCnfg_t *rec, unsigned char staging)
{
    return CnfgWriteFile(HOTLINE_CNFG_FILE, staging, CNFG_NO_VERSION, rec, sizeof *rec);
}

int WritePresenceCnfg(PresenceCnfg_t *rec, unsigned char staging)
{
    return CnfgWriteFile(PRESENCE_CNFG_FILE, staging, CNFG_NO_VERSION, rec, sizeof *rec);
}

int WriteTrunkResCnfg(TrunkResCnfg_t *rec, unsigned char staging)
{
    return CnfgWriteFile(TRUNK_RES_CNFG_FILE, staging, CNFG_NO_VERSION, rec, sizeof *rec);
}

// Checks all CALL_PICKUP_MAX entries, unused ones included, so these must hold valid text too. One
// overlong text rejects the record and nothing is written.
int ValidateWriteCallPickUpCnfg(CallPickUpCnfg_t *rec)
{
    for (int i = 0; i < CALL_PICKUP_MAX; i++) {
        const CallPickUpEntry_t &e = rec->entry[i];
        // strnlen stays inside the field even when the NUL is missing. A 24-character name passes,
        // one measured at 25 fails.
        if (strnlen(e.calledPartyName, sizeof e.calledPartyName) > 24 ||
            strnlen(e.calledPartyNumber, sizeof e.calledPartyNumber) > 40 ||
            strnlen(e.callingPartyName, sizeof e.callingPartyName) > 24 ||
            strnlen(e.callingPartyNumber, sizeof e.callingPartyNumber) > 40 ||
            strnlen(e.referenceId, sizeof e.referenceId) > 12)
            return 0;
    }
    return CnfgWriteFile(CALL_PICKUP_CNFG_FILE, 1, CNFG_NO_VERSION, rec, sizeof *rec);
}

namespace {
struct FeatureFile {
    const char *name;
    size_t size;
    const char *summary;
};
// Checked in this order, and the first bad file ends the check. The not-registered forwarding and
// call-pickup files are not listed, so they do not affect the result.
const FeatureFile featureFiles[] = {
    {CALL_FWD_SCHEDULED_CNFG_FILE, sizeof(CallFwdScheduledCnfg_t), "Call Fwd Schedule Parameter Cnfg File Read Failed!\n"},
    {CALL_FWD_CNFG_FILE, sizeof(CallFwdCnfg_t), "Call Fwd Parameter Cnfg File Read Failed!\n"},
    {DND_CNFG_FILE, sizeof(DndCnfg_t), "DND Parameter Cnfg File Read Failed!\n"},
    {DYNAMIC_LOCK_CNFG_FILE, sizeof(DynamicLockCnfg_t), "Dynamic Lock Parameter Cnfg File Read Failed!\n"},
    {HOTLINE_CNFG_FILE, sizeof(HotlineCnfg_t), "HotLine Parameter Cnfg File Read Failed!\n"},
    {PRESENCE_CNFG_FILE, sizeof(PresenceCnfg_t), "Presence Parameter Cnfg File Read Failed!\n"},
    {TRUNK_RES_CNFG_FILE, sizeof(TrunkResCnfg_t), "Trunk Resv Parameter Cnfg File Read Failed!\n"},
};
}  // namespace

int ReadFeatureCnfg(void)
{
    // Done before the read, so that a failed read does not leave passwords from an earlier call in
    // place.
    ClearGenCnfgPasswords();
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, GEN_CNFG_FILE, 0);
    GenCnfg_t gen;
    if (!CnfgReadImage(path, CNFG_NO_VERSION, &gen, sizeof gen, CNFG_VER_MSG_FILER)) {
        CnfgLog(CNFG_LOG_ERR, "General Parameter Cnfg File Read Failed!\n");
        return 0;
    }
    // A stored field may lack its NUL, so both are terminated before the decoder treats them as
    // strings.
    gen.ftpPassword[GEN_PASSWORD_LEN - 1] = '\0';
    gen.userPassword[GEN_PASSWORD_LEN - 1] = '\0';
    CnfgDecodePswd(gen.ftpPassword, 25);
    CnfgDecodePswd(gen.userPassword, 25);
    RememberGenCnfgPasswords(gen.ftpPassword, gen.userPassword);
    memset(&gen, 0, sizeof gen);

    for (const FeatureFile &f : featureFiles) {
        if (!CnfgCheckFile(f.name, CNFG_NO_VERSION, f.size, f.summary))
            return 0;
    }
    return 1;
}

void DefaultCallFwdCnfg(CallFwdCnfg_t *rec)
{
    memset(rec, 0, sizeof *rec);
    rec->type = 1;
    // 4 cannot come from an XML file, because DestType in FeatureCnfgXml.cpp turns values above 2
    // into 0.
    rec->destType = 4;
}

void DefaultCallFwdScheduledCnfg(CallFwdScheduledCnfg_t *rec)
{
    for (CallFwdCnfg_t &e : rec->entry)
        DefaultCallFwdCnfg(&e);
}

void DefaultCallFwdNotRegisterCnfg(CallFwdNotRegisterCnfg_t *rec)
{
    memset(rec, 0, sizeof *rec);
    for (CallFwdNotRegisterEntry_t &e : rec->entry)
        e.destType = 4;
}

void DefaultHotlineCnfg(HotlineCnfg_t *rec)
{
    memset(rec, 0, sizeof *rec);
    rec->timer = 3;
}

void DefaultTrunkResCnfg(TrunkResCnfg_t *rec)
{
    memset(rec, 0, sizeof *rec);
    for (TrunkResEntry_t &e : rec->entry) {
        // The free marker must go into the field used for this server type, so phoneCnfg has to be
        // loaded before this runs.
        if (phoneCnfg.serverType == 9)
            e.qrbPortType = TRUNK_RES_FREE_QRB_PORT;
        else
            e.portType = TRUNK_RES_FREE_PORT;
    }
}

/*
 * Checks the phone, SIP and general configuration records and moves them between memory and their
 * files. A phone or SIP write runs validation, then logging, then the copy into phoneCnfg or
 * sipCnfg, then the file; a read fills the same globals. Passwords stay plain in memory and are
 * encoded in a separate image that goes to disk. For the general record just two passwords are
 * kept here, so that a later write can tell whether the system account must be updated.
 * RememberGenCnfgPasswords has to supply them before presetting or change detection can reflect
 * the stored values.
 */
#include "config/PhoneCnfgStore.h"

#include <cstring>
#include <string>

#include "config/CnfgLog.h"
#include "config/CnfgPswd.h"
#include "config/CnfgStore.h"
#include "phonesys/Tool.h"

// Replaced by a record that passed validation or by a successful load, and zeroed when the load
// fails.
PhoneCnfg_t phoneCnfg;
// Holds authPswd in plain form; ValidateWriteSipCnfg encodes a local copy for the file and
// ReadSipCnfg decodes before filling this.
SipCnfg_t sipCnfg;

// Last stored passwords of the general record, plain text.
static char rememberedFtpPassword[25];
static char rememberedUserPassword[25];

// The first empty slot ends the list, so the numbers must be packed from index 0: with "112", "",
// "9a" the third entry is not looked at and the result is 1. An empty list is valid too.
static int ValidateEmergencyNumbers(const PhoneCnfg_t *rec)
{
    for (int i = 0; i < PHONE_EMERGENCY_NUM_MAX && rec->emergencyNumber[i][0] != '\0'; i++) {
        const char *num = rec->emergencyNumber[i];
        // A number may fill its slot without a terminator, so both the length and the log output
        // are bounded by the slot size.
        size_t len = strnlen(num, PHONE_EMERGENCY_NUM_LEN);
        for (size_t k = 0; k < len; k++) {
            if (num[k] < '0' || num[k] > '9') {
                CnfgLog(CNFG_LOG_ERR, "Invalid number - %.*s in validateEmergencyNumber\n", static_cast<int>(len), num);
                return 0;
            }
        }
    }
    return 1;
}

// Stops at the first bad field and logs it. The record is not changed, so a rejected one can be
// corrected and passed in again.
static int ValidatePhoneCnfg(const PhoneCnfg_t *rec)
{
    if (rec->language > 6) {
        CnfgLog(CNFG_LOG_ERR, "Invalid language-%d in validatePhoneCnfg\n", rec->language);
        return 0;
    }
    // PHONE_NO_FEATURE is itself accepted, because PreparePhoneCnfg puts it in keys that have no
    // assignment. The whole table is checked, beyond the part that LogPhoneCnfg prints.
    for (int i = 0; i < PHONE_KEY_MAP_MAX; i++) {
        if (rec->keyMap[i] > PHONE_NO_FEATURE) {
            CnfgLog(CNFG_LOG_ERR, "Invalid Key-%d at index [%d]in ValidateKeyMapCnfg\n", rec->keyMap[i], i);
            CnfgLog(CNFG_LOG_ERR, "Invalid Key Map in validatePhoneCnfg\n");
            return 0;
        }
    }
    // Zero is out of range, so a record that was merely zeroed or prepared is refused until a time
    // zone has been set.
    if (rec->timeZone < 1 || rec->timeZone > 125) {
        CnfgLog(CNFG_LOG_ERR, "Invalid timeZone in validatePhoneCnfg\n");
        return 0;
    }
    if (rec->dstEnbleFlg > 1) {
        CnfgLog(CNFG_LOG_ERR, "Invalid dstEnbleFlg in validatePhoneCnfg\n");
        return 0;
    }
    if (rec->cptType > 39) {
        CnfgLog(CNFG_LOG_ERR, "Invalid cptType in validatePhoneCnfg\n");
        return 0;
    }
    if (rec->serverType > 10) {
        CnfgLog(CNFG_LOG_ERR, "Invalid Server Type in validatePhoneCnfg\n");
        return 0;
    }
    if (!ValidateEmergencyNumbers(rec)) {
        CnfgLog(CNFG_LOG_ERR, "Invalid Emergency Number in validatePhoneCnfg\n");
        return 0;
    }
    return 1;
}

// Relies on ValidatePhoneCnfg having passed. It prints the first PHONE_KEY_MAP_PROVISIONED keys,
// the same span the XML parser fills, and ends the emergency list at the first empty slot as the
// validator does.
static void LogPhoneCnfg(const PhoneCnfg_t *rec)
{
    CnfgLog(CNFG_LOG_INFO, "***********Phone Config*************\n");
    CnfgLog(CNFG_LOG_INFO, "language-%d \n", rec->language);
    CnfgLog(CNFG_LOG_INFO, "cptType-%d \n", rec->cptType);
    CnfgLog(CNFG_LOG_INFO, "*********TimeZone Cnfg ********\n");
    CnfgLog(CNFG_LOG_INFO, "timeZone-%u \n", rec->timeZone);
    CnfgLog(CNFG_LOG_INFO, "dstEnbleFlg-%d \n", rec->dstEnbleFlg);
    CnfgLog(CNFG_LOG_INFO, "*********KeyMap Cnfg ********\n");
    for (int i = 0; i < PHONE_KEY_MAP_PROVISIONED; i++)
        CnfgLog(CNFG_LOG_INFO, "key[%d] = [%d]\n", i, rec->keyMap[i]);
    for (int i = 0; i < PHONE_EMERGENCY_NUM_MAX && rec->emergencyNumber[i][0] != '\0'; i++)
        CnfgLog(CNFG_LOG_INFO, "EmergencyNumber[%d] = [%.*s]\n", i, PHONE_EMERGENCY_NUM_LEN,
                rec->emergencyNumber[i]);
}

// Returns 1 when the record is valid and stored. A rejected record leaves phoneCnfg alone, but the
// global is replaced before the file is written, so a 0 after a write failure comes with the new
// values already in memory.
int ValidateWritePhoneCnfg(PhoneCnfg_t *rec)
{
    if (!ValidatePhoneCnfg(rec))
        return 0;
    LogPhoneCnfg(rec);
    // Callers may edit phoneCnfg in place and pass its address; memcpy must not be given
    // overlapping source and destination.
    if (rec != &phoneCnfg)
        memcpy(&phoneCnfg, rec, sizeof phoneCnfg);
    if (CnfgWriteFile(PHONE_CNFG_FILE, 0, CNFG_NO_VERSION, &phoneCnfg, sizeof phoneCnfg))
        return 1;
    CnfgLog(CNFG_LOG_ERR, "Phone Parameter Cnfg File Write Failed!\n");
    return 0;
}

int ReadPhoneCnfg(void)
{
    if (CnfgLoadFile(PHONE_CNFG_FILE, CNFG_NO_VERSION, CNFG_VER_MSG_FILER, &phoneCnfg, sizeof phoneCnfg,
                     "Phone Parameter Cnfg File Read Failed!\n"))
        return 1;
    // Whatever a failed load left behind is cleared, so callers see zeros rather than a partial
    // record. Its timeZone of 0 would not pass ValidatePhoneCnfg.
    memset(&phoneCnfg, 0, sizeof phoneCnfg);
    return 0;
}

// Gives a record the defaults it needs before XML parsing, since the parser writes just the key
// and menu entries named in the file. The memset has to come first, as it would wipe the
// PHONE_NO_FEATURE markers.
void PreparePhoneCnfg(PhoneCnfg_t *rec)
{
    memset(rec, 0, sizeof *rec);
    for (int s = 0; s < USER_WORKING_STATUS_MAX; s++)
        for (int i = 0; i < PHONE_MENU_COS_MAX; i++)
            rec->menuCos[s][i] = PHONE_NO_FEATURE;
    for (int i = 0; i < PHONE_KEY_MAP_MAX; i++)
        rec->keyMap[i] = PHONE_NO_FEATURE;
}

// The limits are inclusive except for the two tos values, which must stay below 64: 63 passes and
// 64 fails. The name, authId, listenPort and srtpEnableFlag fields are not checked here. An
// all-zero record already fails on its empty userId.
static int ValidateSipCnfg(const SipCnfg_t *rec)
{
    if (rec->userId[0] == '\0') {
        CnfgLog(CNFG_LOG_ERR, "Invalid userId-%.*s in ValidateSipCnfgFn\n", SIP_USER_ID_LEN, rec->userId);
        return 0;
    }
    if (rec->transport > 2) {
        CnfgLog(CNFG_LOG_ERR, "Invalid transport-%d in ValidateSipCnfgFn\n", rec->transport);
        return 0;
    }
    if (rec->InviteTimer < 10 || rec->InviteTimer > 180) {
        CnfgLog(CNFG_LOG_ERR, "Invalid InviteTimer-%d in ValidateSipCnfgFn\n", rec->InviteTimer);
        return 0;
    }
    if (rec->ProvisionalTimer < 10 || rec->ProvisionalTimer > 180) {
        CnfgLog(CNFG_LOG_ERR, "Invalid ProvisionalTimer-%d in ValidateSipCnfgFn\n", rec->ProvisionalTimer);
        return 0;
    }
    if (rec->GeneralRequestTimer < 10 || rec->GeneralRequestTimer > 60) {
        CnfgLog(CNFG_LOG_ERR, "Invalid GeneralRequestTimer-%d in ValidateSipCnfgFn\n", rec->GeneralRequestTimer);
        return 0;
    }
    if (rec->regServerAddr[0] == '\0') {
        CnfgLog(CNFG_LOG_ERR, "Invalid regServerAddr-%.*s in ValidateSipCnfgFn\n", SIP_REG_SERVER_LEN,
                rec->regServerAddr);
        return 0;
    }
    if (rec->regServerPort < 1024 || rec->regServerPort > 65534) {
        CnfgLog(CNFG_LOG_ERR, "Invalid regServerPort-%d in ValidateSipCnfgFn\n", rec->regServerPort);
        return 0;
    }
    if (rec->tos >= 64) {
        CnfgLog(CNFG_LOG_ERR, "Invalid Qos-%d in ValidateSipCnfgFn\n", rec->tos);
        return 0;
    }
    if (rec->keepAliveEnableFlag > 1) {
        CnfgLog(CNFG_LOG_ERR, "Invalid keepAliveEnableFlag-%d in ValidateSipCnfgFn\n", rec->keepAliveEnableFlag);
        return 0;
    }
    if (rec->keepAliveTimer < 1 || rec->keepAliveTimer > 999) {
        CnfgLog(CNFG_LOG_ERR, "Invalid keepAliveTimer-%d in ValidateSipCnfgFn\n", rec->keepAliveTimer);
        return 0;
    }
    if (rec->rtp.port < 1024 || rec->rtp.port > 65534) {
        CnfgLog(CNFG_LOG_ERR, "Invalid port-%d in ValidateSipCnfgFn\n", rec->rtp.port);
        return 0;
    }
    if (rec->rtp.tos >= 64) {
        CnfgLog(CNFG_LOG_ERR, "Invalid Qos-%d in ValidateSipCnfgFn\n", rec->rtp.tos);
        return 0;
    }
    return 1;
}

// Text fields are printed with their field size as precision, so a missing terminator cannot make
// the log run past them. The password is replaced by a fixed mask.
static void LogSipCnfg(const SipCnfg_t *rec)
{
    CnfgLog(CNFG_LOG_INFO, "*********SIP Cnfg ********\n");
    CnfgLog(CNFG_LOG_INFO, "userId-%.*s \n", SIP_USER_ID_LEN, rec->userId);
    CnfgLog(CNFG_LOG_INFO, "authId-%.*s \n", SIP_AUTH_ID_LEN, rec->authId);
    CnfgLog(CNFG_LOG_INFO, "authPswd-%s \n", CNFG_SECRET_MASK);
    CnfgLog(CNFG_LOG_INFO, "listenPort-%d \n", rec->listenPort);
    CnfgLog(CNFG_LOG_INFO, "transport-%d \n", rec->transport);
    CnfgLog(CNFG_LOG_INFO, "InviteTimer-%d \n", rec->InviteTimer);
    CnfgLog(CNFG_LOG_INFO, "ProvisionalTimer-%d \n", rec->ProvisionalTimer);
    CnfgLog(CNFG_LOG_INFO, "GeneralRequestTimer-%d \n", rec->GeneralRequestTimer);
    CnfgLog(CNFG_LOG_INFO, "regServerAddr-%.*s \n", SIP_REG_SERVER_LEN, rec->regServerAddr);
    CnfgLog(CNFG_LOG_INFO, "regServerPort-%d \n", rec->regServerPort);
    CnfgLog(CNFG_LOG_INFO, "tos-%d \n", rec->tos);
    CnfgLog(CNFG_LOG_INFO, "keepAliveEnableFlag-%d \n", rec->keepAliveEnableFlag);
    CnfgLog(CNFG_LOG_INFO, "keepAliveTimer-%d \n", rec->keepAliveTimer);
    CnfgLog(CNFG_LOG_INFO, "*********RTP Cnfg ********\n");
    CnfgLog(CNFG_LOG_INFO, "port-%d \n", rec->rtp.port);
    CnfgLog(CNFG_LOG_INFO, "tos-%d \n", rec->rtp.tos);
}

// Keeps two forms of the record: rec and sipCnfg carry the plain password, image carries the
// encoded one and is what reaches the file. A failed check or encoding leaves sipCnfg unchanged; a
// failed write does not, because the global is updated first.
int ValidateWriteSipCnfg(SipCnfg_t *rec)
{
    if (!ValidateSipCnfg(rec))
        return 0;
    // The stored form must fit the field, else the file would hold a cut,
    // undecodable password.
    SipCnfg_t image;
    memcpy(&image, rec, sizeof image);
    // Bounds the text before it is encoded in place, with the same buffer as source and
    // destination.
    image.authPswd[SIP_AUTH_PSWD_LEN - 1] = '\0';
    if (!CnfgEncodePswd(image.authPswd, image.authPswd, SIP_AUTH_PSWD_LEN)) {
        CnfgLog(CNFG_LOG_ERR, "Invalid authPswd-%s in ValidateSipCnfgFn\n", CNFG_SECRET_MASK);
        return 0;
    }
    LogSipCnfg(rec);
    if (rec != &sipCnfg)
        memcpy(&sipCnfg, rec, sizeof sipCnfg);
    // Writing rec or sipCnfg here would put the plain password on disk, and ReadSipCnfg would then
    // try to decode text that was never encoded.
    if (CnfgWriteFile(SIP_CNFG_FILE, 0, CNFG_NO_VERSION, &image, sizeof image))
        return 1;
    CnfgLog(CNFG_LOG_ERR, "Sip Parameter Cnfg File Write Failed!\n");
    return 0;
}

// Loads into a local record and publishes it after decoding, so sipCnfg does not hold the encoded
// password at any point. It is zeroed up front and stays that way when the read fails.
int ReadSipCnfg(void)
{
    memset(&sipCnfg, 0, sizeof sipCnfg);
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, SIP_CNFG_FILE, 0);
    SipCnfg_t work;
    if (!CnfgReadImage(path, CNFG_NO_VERSION, &work, sizeof work, CNFG_VER_MSG_FILER)) {
        CnfgLog(CNFG_LOG_ERR, "Sip Parameter Cnfg File Read Failed!\n");
        return 0;
    }
    // The bytes come from a file, so the terminator is forced before the field is handled as a
    // string.
    work.authPswd[SIP_AUTH_PSWD_LEN - 1] = '\0';
    CnfgDecodePswd(work.authPswd, SIP_AUTH_PSWD_LEN);
    memcpy(&sipCnfg, &work, sizeof sipCnfg);
    return 1;
}

// Afterwards the next valid general write counts as a change, because ftpPassword may not be empty
// and so differs from the cleared copy.
void ClearGenCnfgPasswords(void)
{
    memset(rememberedFtpPassword, 0, sizeof rememberedFtpPassword);
    memset(rememberedUserPassword, 0, sizeof rememberedUserPassword);
}

// Call this with plain passwords, as the comparison in ValidateWriteGenCnfg is made against plain
// text. The limit passed is 24 characters, leaving one byte for the terminator.
void RememberGenCnfgPasswords(const char *ftpPassword, const char *userPassword)
{
    CnfgCopyText(rememberedFtpPassword, sizeof rememberedFtpPassword, sizeof rememberedFtpPassword - 1, ftpPassword);
    CnfgCopyText(rememberedUserPassword, sizeof rememberedUserPassword, sizeof rememberedUserPassword - 1,
                 userPassword);
}

// Run this before XmlParse_GenCnfg: a password missing from the file then keeps its remembered
// value and is not seen as changed.
void PresetGenCnfgPasswords(GenCnfg_t *rec)
{
    CnfgCopyText(rec->ftpPassword, sizeof rec->ftpPassword, sizeof rememberedFtpPassword - 1, rememberedFtpPassword);
    CnfgCopyText(rec->userPassword, sizeof rec->userPassword, sizeof rememberedUserPassword - 1,
                 rememberedUserPassword);
}

// A system password the account tool can take: not empty, printable
// 7-bit text without the characters the provisioning file format forbids.
static int IsValidSystemPassword(const char *pw, size_t fieldSize)
{
    size_t len = strnlen(pw, fieldSize);
    // A length equal to the field size means no terminator was found, which would make later
    // string use run past the field.
    if (len == 0 || len == fieldSize)
        return 0;
    for (size_t i = 0; i < len; i++) {
        unsigned char c = static_cast<unsigned char>(pw[i]);
        // The range below 0x20 includes the newline, which would otherwise end the "se:" line
        // early and start a second entry in the tool's input.
        if (c >= 128 || c < 0x20 || c == 0x7f || c == '&' || c == '<' || c == '>')
            return 0;
    }
    return 1;
}

// Sets the password of the system account "se"; the password goes to the
// tool on its standard input, never on a command line.
static int SetSystemPassword(const char *pw)
{
    const char *argv[] = {"chpasswd", nullptr};
    std::string input = std::string("se:") + pw + "\n";
    SysToolIo_t io;
    memset(&io, 0, sizeof io);
    // io points into the buffer of input, so input must stay alive and unmodified until SysRunTool
    // returns; the overwrite with zeros comes after that.
    io.stdinData = input.data();
    io.stdinLen = input.size();
    io.timeoutMs = 10000;
    int rc = SysRunTool(argv, &io);
    input.assign(input.size(), '\0');
    if (rc != 0) {
        CnfgLog(CNFG_LOG_ERR, "Failed to set the system password, status %d\n", rc);
        return 0;
    }
    return 1;
}

// The order is check, compare, encode, write the file, then set the system password. A return of 0
// can therefore mean that the file is already new while the account is not.
int ValidateWriteGenCnfg(GenCnfg_t *rec, unsigned char staging)
{
    if (!IsValidSystemPassword(rec->ftpPassword, sizeof rec->ftpPassword))
        return 0;
    // The user password needs a terminator but, unlike the FTP password, may be empty.
    if (memchr(rec->userPassword, '\0', sizeof rec->userPassword) == nullptr)
        return 0;

    // A difference in either password sets this, and the log names which one changed without
    // showing its text.
    int changing = 0;
    if (strncmp(rec->userPassword, rememberedUserPassword, sizeof rememberedUserPassword) != 0) {
        CnfgLog(CNFG_LOG_INFO, "userPassword changed \n");
        changing = 1;
    }
    if (strncmp(rec->ftpPassword, rememberedFtpPassword, sizeof rememberedFtpPassword) != 0) {
        CnfgLog(CNFG_LOG_INFO, "ftpPassword changed \n");
        changing = 1;
    }

    // Both stored forms must fit their 24 characters.
    GenCnfg_t image;
    memcpy(&image, rec, sizeof image);
    // Encodes from rec into image, so rec keeps the plain text needed below for the tool and the
    // remembered copies.
    if (!CnfgEncodePswd(rec->ftpPassword, image.ftpPassword, 25) ||
        !CnfgEncodePswd(rec->userPassword, image.userPassword, 25))
        return 0;
    if (!CnfgWriteFile(GEN_CNFG_FILE, staging, CNFG_NO_VERSION, &image, sizeof image))
        return 0;
    if (changing) {
        if (!SetSystemPassword(rec->ftpPassword))
            return 0;
        // Reached after the tool succeeded. If it failed, the old copies remain, so a repeated
        // call with the same record still finds a change and runs the tool again.
        RememberGenCnfgPasswords(rec->ftpPassword, rec->userPassword);
    }
    return 1;
}

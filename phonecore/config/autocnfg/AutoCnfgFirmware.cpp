/* Firmware installation: checks the downloaded package (MD5, archive
 * listing, size) before the application partition is touched, then erases
 * and remounts the partition, unpacks the package and runs its script. */
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "config/AutoCnfg.h"
#include "config/CnfgLog.h"
#include "phonesys/Path.h"
#include "phonesys/Tool.h"

// Works as a chain of steps that return 1 to go on and 0 to stop, with InstallAutoCnfgFirmware at
// its head. The package is read in full for its MD5 and listed twice by tar while the old
// application is still in place. The expected sum comes from the shared update record, which has
// to be filled before the call. Flash and archive work is done by outside tools, with a pause
// after each flash step, and a failure at any point ends in one failed status for the UI.
#define FIRMWARE_MOUNT_DIR     "/mnt"
#define FIRMWARE_SCRIPT        FIRMWARE_MOUNT_DIR "/firmupgrade.sh"
#define FIRMWARE_SCRIPT_NAME   "firmupgrade.sh"
#define FIRMWARE_MTD           "/dev/mtd5"
#define FIRMWARE_MTD_BLOCK     "/dev/mtdblock5"
#define FIRMWARE_ERASE_BLOCKS  "160"
#define FIRMWARE_PART_SIZE     AUTO_CNFG_MAX_IMAGE_BYTES
// Counts hex digits: an MD5 sum of 16 bytes gives 32 characters.
#define FIRMWARE_MD5_LEN       32
#define FIRMWARE_LIST_MAX      (1024 * 1024)

#define FIRMWARE_STATUS_INSTALLING 40u
#define FIRMWARE_STATUS_FAILED     42u

namespace {

int settleMs = 5000;

void SettleFlash(void)
{
    if (settleMs <= 0)
        return;
    // Splits milliseconds into seconds and nanoseconds: 5000 gives 5 s and 0 ns, 1500 gives 1 s
    // and 500000000 ns.
    struct timespec ts = { settleMs / 1000, (long)(settleMs % 1000) * 1000000L };
    // A signal ends the sleep early and leaves the remaining time in ts, so the loop sleeps only
    // for the rest.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

/* Lower-case hex MD5 of a system path; 0 when the file cannot be read. */
int Md5OfFile(const char *sysPath, char *hex)
{
    const std::string path = SysPath(sysPath);
    FILE *fp = fopen(path.c_str(), "rb");
    if (!fp) {
        // Saved at once, because a later library call may change errno.
        int err = errno;
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Failed to Open %s, error[%d] = %s\n", sysPath, err, strerror(err));
        return 0;
    }
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    int ok = ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1;
    unsigned char buf[8192];
    size_t n;
    while (ok && (n = fread(buf, 1, sizeof buf, fp)) > 0)
        ok = EVP_DigestUpdate(ctx, buf, n) == 1;
    // fread returns 0 both at the end of the file and on an error, and only ferror tells them
    // apart. Without this test a partly read file would yield a sum.
    if (ok && ferror(fp)) {
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: fread() failed reading md5 chksm frm %s\n", sysPath);
        ok = 0;
    }
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int mdLen = 0;
    if (ok)
        ok = EVP_DigestFinal_ex(ctx, md, &mdLen) == 1 && mdLen * 2 == FIRMWARE_MD5_LEN;
    EVP_MD_CTX_free(ctx);
    fclose(fp);
    if (!ok)
        return 0;
    // Writes two digits and a NUL per byte, each NUL overwritten by the next pair, so hex needs 33
    // bytes.
    for (unsigned int i = 0; i < mdLen; i++)
        snprintf(hex + i * 2, 3, "%02x", md[i]);
    return 1;
}

/* Runs a listing of the package; 0 when tar fails or the listing does not
 * fit the buffer. */
int ListPackage(const char *option, std::vector<std::string> &lines)
{
    std::vector<char> out(FIRMWARE_LIST_MAX);
    SysToolIo_t io;
    memset(&io, 0, sizeof io);
    io.outBuf = out.data();
    io.outSize = out.size();
    const char *const argv[] = { "tar", option, AUTO_CNFG_OUTPUT_FILE, nullptr };
    int rc = SysRunTool(argv, &io);
    if (rc != 0) {
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Package does not list (tar %s: %d)\n", option, rc);
        return 0;
    }
    // A full buffer is taken as a cut listing. Refusing it matters, as members beyond the cut
    // would go unchecked.
    if (io.outLen >= io.outSize - 1) {
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Package listing too long\n");
        return 0;
    }
    lines.clear();
    const char *p = out.data();
    while (*p) {
        const char *nl = strchr(p, '\n');
        size_t len = nl ? (size_t)(nl - p) : strlen(p);
        // Empty lines are dropped, so callers can rely on at least one character per entry. A last
        // line without a line feed is kept.
        if (len)
            lines.emplace_back(p, len);
        p += len + (nl ? 1 : 0);
    }
    return 1;
}

/* The member name without leading "./"; 0 when it is absolute or has a
 * ".." component. */
int MemberPathSafe(const std::string &name, std::string &rel)
{
    if (name.empty() || name[0] == '/')
        return 0;
    size_t start = 0;
    // Strips repeated prefixes too: "././firmupgrade.sh" becomes "firmupgrade.sh", which is the
    // form the script name is compared with.
    while (name.compare(start, 2, "./") == 0)
        start += 2;
    rel = name.substr(start);
    size_t pos = 0;
    // Walks the components between slashes. "a/../b" is refused at its second component, while
    // "a..b" passes because only a whole component equal to ".." counts.
    while (pos <= rel.size()) {
        size_t slash = rel.find('/', pos);
        size_t end = slash == std::string::npos ? rel.size() : slash;
        if (rel.compare(pos, end - pos, "..") == 0 && end - pos == 2)
            return 0;
        pos = end + 1;
    }
    return 1;
}

/* Splits at runs of blanks. */
std::vector<std::string> Fields(const std::string &text)
{
    std::vector<std::string> fields;
    size_t pos = 0;
    while ((pos = text.find_first_not_of(' ', pos)) != std::string::npos) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        fields.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

/* Checks the package before anything is erased: every member a plain file
 * or folder inside the unpack folder, the script at the top level, and the
 * unpacked size within the partition. The verbose listing ("MODE OWNER SIZE
 * DATE TIME NAME") is matched line by line with the plain name listing, so
 * an owner name with blanks or a link target cannot disguise a member. */
int CheckPackageMembers(void)
{
    std::vector<std::string> names, verbose;
    if (!ListPackage("-tzf", names) || !ListPackage("-tzvf", verbose))
        return 0;
    // The two listings are paired by index below, so their lengths have to agree.
    if (names.empty() || names.size() != verbose.size()) {
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Package listing unusable\n");
        return 0;
    }
    unsigned long long total = 0;
    int haveScript = 0;
    for (size_t i = 0; i < names.size(); i++) {
        const std::string &name = names[i];
        const std::string &line = verbose[i];
        std::string rel;
        if (!MemberPathSafe(name, rel)) {
            CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Package member outside the unpack folder: %s\n", name.c_str());
            return 0;
        }
        char type = line[0];
        // The first character of the mode gives the member type; links and device nodes have other
        // letters and are refused.
        if (type != '-' && type != 'd') {
            CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Package member is no plain file: %s\n", name.c_str());
            return 0;
        }
        const std::string tail = " " + name;
        // The size test comes first, as the subtraction would wrap for a line shorter than the
        // name. A link line ending in "-> target" would not match here either.
        if (line.size() <= tail.size() || line.compare(line.size() - tail.size(), tail.size(), tail) != 0) {
            CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Package listing unusable at %s\n", name.c_str());
            return 0;
        }
        // With the name cut off, exactly mode, owner, size, date and time must remain. An owner
        // name with a blank gives six fields and is refused, so f[2] is sure to be the size.
        std::vector<std::string> f = Fields(line.substr(0, line.size() - tail.size()));
        if (f.size() != 5 || f[2].empty() || f[2].find_first_not_of("0123456789") != std::string::npos ||
            f[2].size() > 15) {
            CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Package listing unusable at %s\n", name.c_str());
            return 0;
        }
        if (type == '-') {
            // At most 15 digits get this far, so the conversion itself stays well within 64 bits.
            total += strtoull(f[2].c_str(), nullptr, 10);
            // Only a plain file at the top level counts; a folder of that name or
            // "sub/firmupgrade.sh" does not.
            if (rel == FIRMWARE_SCRIPT_NAME)
                haveScript = 1;
        }
    }
    if (!haveScript) {
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Package has no %s\n", FIRMWARE_SCRIPT_NAME);
        return 0;
    }
    if (total > FIRMWARE_PART_SIZE) {
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Package needs %llu bytes, partition holds %llu\n", total,
                FIRMWARE_PART_SIZE);
        return 0;
    }
    return 1;
}

int VerifyPackage(void)
{
    const char *sum = autoCnfgUpdateInfo.checksum;
    // Bounded by the field size, so a checksum that fills the field without a NUL is not read past
    // its end.
    size_t len = strnlen(sum, sizeof autoCnfgUpdateInfo.checksum);
    if (len != FIRMWARE_MD5_LEN) {
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Invalid md5 Chksm len(%d): %.*s\n", (int)len, (int)len, sum);
        return 0;
    }
    char hex[FIRMWARE_MD5_LEN + 1];
    if (!Md5OfFile(AUTO_CNFG_OUTPUT_FILE, hex))
        return 0;
    // Compares characters, so the expected sum has to be in lower case like the one computed here.
    if (memcmp(hex, sum, FIRMWARE_MD5_LEN) != 0) {
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: MD5 mismatched, Upgrade Failed\n");
        return 0;
    }
    return CheckPackageMembers();
}

/* Runs one installation step; 0 when it did not exit with 0. */
int RunStep(const char *const argv[])
{
    int rc = SysRunTool(argv, nullptr);
    if (rc == 0)
        return 1;
    CnfgLog(CNFG_LOG_ERR, "ACFsmErr: %s failed (%d)\n", argv[0], rc);
    return 0;
}

// The order is fixed: the partition must be unmounted before it is erased and erased before it is
// mounted afresh. Once the erase has run the old application is gone, so the package has to be
// verified before this call.
int PrepareFlash(void)
{
    const char *const umountCmd[] = { "umount", FIRMWARE_MOUNT_DIR, nullptr };
    const char *const eraseCmd[] = { "flash_erase", FIRMWARE_MTD, "0", FIRMWARE_ERASE_BLOCKS, nullptr };
    const char *const mountCmd[] = { "mount", "-t", "jffs2", FIRMWARE_MTD_BLOCK, FIRMWARE_MOUNT_DIR, nullptr };
    if (!RunStep(umountCmd))
        return 0;
    SettleFlash();
    if (!RunStep(eraseCmd))
        return 0;
    SettleFlash();
    if (!RunStep(mountCmd))
        return 0;
    SettleFlash();
    return 1;
}

int UnpackAndRun(void)
{
    CnfgLog(CNFG_LOG_INFO, "ACFsmInfo: copying Upgrade Files...\n");
    const std::string from = SysPath(AUTO_CNFG_OUTPUT_FILE);
    const std::string to = SysPath(AUTO_CNFG_UPGRADE_FILE);
    // A rename does not copy, so both paths must be on the same file system. Afterwards the
    // package exists only under the upgrade name, which is the one tar unpacks.
    if (rename(from.c_str(), to.c_str()) != 0) {
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Failed to rename %s, ErrNo = %s\n", AUTO_CNFG_OUTPUT_FILE,
                strerror(errno));
        return 0;
    }
    const char *const tarCmd[] = { "tar", "-xzf", AUTO_CNFG_UPGRADE_FILE, "-C", FIRMWARE_MOUNT_DIR, nullptr };
    if (!RunStep(tarCmd))
        return 0;

    const std::string script = SysPath(FIRMWARE_SCRIPT);
    struct stat st;
    // lstat does not follow links, so the script itself has to be a plain file.
    if (lstat(script.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Failed to Open %s\n", FIRMWARE_SCRIPT);
        return 0;
    }
    /* The next run asks for every file again. */
    RemoveServerMacAddrCnfg();
    CnfgLog(CNFG_LOG_INFO, "ACFsmInfo: Executing Upgrade Script...\n");
    // Makes the script executable whatever mode the archive gave it, as it is started directly by
    // its path.
    if (chmod(script.c_str(), 0755) != 0) {
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: chmod %s failed, ErrNo = %s\n", FIRMWARE_SCRIPT, strerror(errno));
        return 0;
    }
    const char *const scriptCmd[] = { FIRMWARE_SCRIPT, nullptr };
    if (!RunStep(scriptCmd))
        return 0;
    CnfgLog(CNFG_LOG_INFO, "ACFsmInfo: Upgrade Script Executed...\n");
    return 1;
}

}  // namespace

void SetAutoCnfgFirmwareSettleMs(int ms)
{
    // Negative values become 0, which turns the pauses off; the setting holds for later
    // installations too.
    settleMs = ms < 0 ? 0 : ms;
}

int InstallAutoCnfgFirmware(void)
{
    CnfgLog(CNFG_LOG_INFO, "ACFsmInfo: Validating Received Firmware...\n");
    if (VerifyPackage()) {
        // Sent after the checks and before the first flash step, so the UI sees the installing
        // status only for a package that passed them.
        SendAutoCnfgStatusToUI(FIRMWARE_STATUS_INSTALLING);
        // The && keeps the package from being unpacked onto a partition that was not erased and
        // mounted.
        if (PrepareFlash() && UnpackAndRun())
            return 1;
    }
    SendAutoCnfgStatusToUI(FIRMWARE_STATUS_FAILED);
    CnfgLog(CNFG_LOG_ERR, "ACFsmErr: Firmware Chksm Mismatch !\n");
    return 0;
}

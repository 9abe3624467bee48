// Boot-loader environment tool.
#include "EnvPatch.h"

#include <errno.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "devio/DevIo.h"
#include "phonesys/Path.h"
#include "phonesys/Tool.h"

// As long as the MAC text that replaces it, so patching changes neither the size of the image nor
// the place of what follows.
const char kEnvPlaceholder[] = "00:79:cd:43:34:01";

namespace {

const char kInterface[] = "esw0";
const char kEnvImage[] = "/mnt/upgrade/tk420_env_final.bin";
// In the same folder as the image, so that KeepPatchedImage can put it in place with a rename,
// which does not work across file systems.
const char kPatchedImage[] = "/mnt/upgrade/tk420_env_final.bin.new";
const char kLogFile[] = "/kolven/config/ProductionTestReport/envpatchLog.txt";
const char kMarkerFile[] = "/kolven/config/ProductionTestReport/envpatch.txt";
const char kEnvPartition[] = "/dev/mtd3";
const char kApplPartition[] = "/dev/mtd5";
const char kApplMount[] = "/mnt";

// Filled by readProductMacAddr and used by ModifyEnvFile, so the address must be read first.
char productMacAddr[kEnvMacLen + 1];
uint8_t envFileBuff[kEnvImageMax + 1];
// Null while no log is open; DebugPrint then writes to standard output alone.
FILE *debugfd;

void SystemSleep(unsigned seconds)
{
    while (seconds > 0)
        seconds = sleep(seconds);
}

EnvSleep_t envSleep = SystemSleep;

void OpenLogFile()
{
    const std::string path = SysPath(kLogFile);
    unlink(path.c_str());
    debugfd = fopen(path.c_str(), "a");
    if (!debugfd) {
        // Saved at once, because the first printf may change errno before the second one uses it.
        int err = errno;
        printf("Failed to Reopen Local Debug file %s\n", kLogFile);
        printf("Err MSg: %s\n", strerror(err));
    }
}

void CloseLogFile()
{
    if (debugfd) {
        fclose(debugfd);
        // Cleared so that a second call does nothing instead of closing the same file twice.
        debugfd = nullptr;
    }
}

__attribute__((format(printf, 1, 2))) void DebugPrint(const char *fmt, ...)
{
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    // Longer messages are cut at 1023 characters.
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    // Each message is flushed on its own, so the log holds what happened up to a crash or reboot.
    if (debugfd && (fputs(text, debugfd) < 0 || fflush(debugfd) != 0)) {
        printf("fail to append debug\n: %s\n", strerror(errno));
        CloseLogFile();
        OpenLogFile();
    }
    fputs(text, stdout);
}

int readProductMacAddr()
{
    // The socket only serves as a handle for the ioctl; nothing is sent through it.
    int sock = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (sock < 0) {
        DebugPrint("Error: Failed to Create Socket for interface = %s\n", kInterface);
        return 0;
    }
    struct ifreq ifr;
    memset(&ifr, 0, sizeof ifr);
    // Copies the terminating zero too, five bytes in all, which fit into the name field of the
    // request.
    memcpy(ifr.ifr_name, kInterface, sizeof kInterface);
    if (ioctl(sock, SIOCGIFHWADDR, &ifr) < 0) {
        DebugPrint("Error: Failed to read MacAddr form interface = %s \n", kInterface);
        close(sock);
        return 0;
    }
    close(sock);
    // Read as unsigned: a byte such as 0xc3 would otherwise be sign-extended where char is signed
    // and print as ffffffc3. The format keeps leading zeros, so 0x0a becomes "0a" and the text
    // always has 17 characters.
    const unsigned char *a = reinterpret_cast<const unsigned char *>(ifr.ifr_hwaddr.sa_data);
    snprintf(productMacAddr, sizeof productMacAddr, "%2.2x:%2.2x:%2.2x:%2.2x:%2.2x:%2.2x", a[0], a[1], a[2], a[3],
             a[4], a[5]);
    DebugPrint("Info: productMacAddr: %s \n", productMacAddr);
    return 1;
}

// Repeats the write until everything is out, as one call may take only part. The count in written
// is also valid after a failure, when the caller reports it.
bool WriteAll(int fd, const uint8_t *data, size_t len, size_t &written)
{
    written = 0;
    while (written < len) {
        ssize_t n = write(fd, data + written, len - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as a failure too, or the loop could run for ever.
        if (n <= 0)
            return false;
        written += (size_t)n;
    }
    return true;
}

// Returns fewer bytes than asked only at the end of the file, and -1 on an error, even if some
// bytes had been read before it.
ssize_t ReadFull(int fd, uint8_t *buf, size_t len)
{
    size_t got = 0;
    while (got < len) {
        ssize_t n = read(fd, buf + got, len - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += (size_t)n;
    }
    return (ssize_t)got;
}

// Copies what follows the patched part (an image longer than the buffer)
// unchanged.
bool CopyRest(int from, int to)
{
    // Goes on from where the file position stands, so the caller must have read the patched part
    // from the same descriptor. An image that fitted into the buffer gives 0 on the first read,
    // and nothing is added.
    uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ReadFull(from, chunk, sizeof chunk);
        size_t written;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!WriteAll(to, chunk, (size_t)n, written))
            return false;
    }
}

// Patches the image: the first placeholder in its first 512 KiB becomes
// the MAC text. The result goes to a file of its own (kPatchedImage); the
// image itself stays unpatched until the flash has succeeded, so a failed
// run can be repeated.
int ModifyEnvFile()
{
    const std::string path = SysPath(kEnvImage);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        DebugPrint("Error: ModifyEnvFile %s file does not exist\n", kEnvImage);
        return 0;
    }
    memset(envFileBuff, 0, sizeof envFileBuff);
    ssize_t readSize = ReadFull(fd, envFileBuff, kEnvImageMax);
    // A read error is treated as an empty image: the search then finds no placeholder, and the
    // function fails before an output file is created.
    if (readSize < 0)
        readSize = 0;
    DebugPrint("Info: ModifyEnvFile readSize: %d \n", (int)readSize);
    long at = EnvPatchBuffer(envFileBuff, (size_t)readSize, productMacAddr);
    if (at < 0) {
        close(fd);
        DebugPrint("Error: Failed to verify Mac \n");
        return 0;
    }
    // The logged index is that of the last matched character, not the first: a match of 17
    // characters at offset 100 is logged as 116.
    DebugPrint("Info: Found %s in ModifyEnvFile at index %d\n", kEnvPlaceholder, (int)(at + kEnvMacLen - 1));

    const std::string patched = SysPath(kPatchedImage);
    // Takes over the permission bits of the image, less the umask, as this file later replaces it.
    int out = open(patched.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        close(fd);
        DebugPrint("Error: ModifyEnvFile cannot create %s: %s\n", kPatchedImage, strerror(errno));
        return 0;
    }
    size_t written = 0;
    bool ok = WriteAll(out, envFileBuff, (size_t)readSize, written);
    if (!ok || written != (size_t)readSize) {
        DebugPrint("Error: ModifyEnvFile Invalid Size write %d \n", (int)written);
    } else if (!CopyRest(fd, out) || fsync(out) != 0) {
        ok = false;
        DebugPrint("Error: ModifyEnvFile write of %s failed: %s\n", kPatchedImage, strerror(errno));
    }
    close(fd);
    // close can still report a write error. It is logged only if no earlier step has failed.
    if (close(out) != 0 && ok) {
        ok = false;
        DebugPrint("Error: ModifyEnvFile write of %s failed: %s\n", kPatchedImage, strerror(errno));
    }
    // An incomplete copy must not stay behind, since LoadEnvFile flashes whatever has this name.
    if (!ok)
        unlink(patched.c_str());
    return ok ? 1 : 0;
}

// The flashed image replaces the unpatched one.
int KeepPatchedImage()
{
    if (rename(SysPath(kPatchedImage).c_str(), SysPath(kEnvImage).c_str()) != 0) {
        DebugPrint("Error: cannot replace %s: %s\n", kEnvImage, strerror(errno));
        return 0;
    }
    return 1;
}

// Size of a flash partition from the kernel's partition table; 0 unknown.
unsigned long PartitionSize(const char *device)
{
    int fd = DevOpen("/proc/mtd", O_RDONLY);
    if (fd < 0)
        return 0;
    std::string table;
    char chunk[512];
    ssize_t n;
    while ((n = DevRead(fd, chunk, sizeof chunk)) > 0)
        table.append(chunk, (size_t)n);
    DevClose(fd);
    // Lines "mtd3: 00080000 00020000 "env"".
    const std::string name = std::string(device + strlen("/dev/")) + ":";
    for (size_t at = 0; at < table.size();) {
        size_t end = table.find('\n', at);
        std::string line = table.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.compare(0, name.size(), name) == 0)
            return strtoul(line.c_str() + name.size(), nullptr, 16);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return 0;
}

// The list must end with a null pointer, as the loop that builds the text for the log stops there.
// Returns 1 on success, so a tool's status 0 is turned round.
int RunStep(const char *const argv[])
{
    int rc = SysRunTool(argv, nullptr);
    if (rc != 0) {
        std::string cmd = argv[0];
        for (int i = 1; argv[i]; i++)
            cmd += std::string(" ") + argv[i];
        DebugPrint("Error: LoadEnvFile \"%s\" failed with status %d\n", cmd.c_str(), rc);
        return 0;
    }
    return 1;
}

// Flashes the image: the environment partition is erased and written, the
// application partition unmounted and erased. Each step must succeed; an
// image the partition cannot hold is refused before anything is erased.
int LoadEnvFile()
{
    struct stat st = {};
    unsigned long partSize = PartitionSize(kEnvPartition);
    // An unknown size is refused like one that is too small. A partition of 524288 bytes takes an
    // image of exactly that size, but not one byte more.
    if (stat(SysPath(kPatchedImage).c_str(), &st) != 0 || partSize == 0 || (unsigned long)st.st_size > partSize) {
        DebugPrint("Error: LoadEnvFile %s does not fit %s (%ld bytes, partition %lu bytes)\n", kPatchedImage,
                   kEnvPartition, (long)st.st_size, partSize);
        return 0;
    }
    DebugPrint("Info: Erase mtd3 partition\n");
    // Four blocks from the start. With blocks of 0x20000 bytes, as in the sample line at
    // PartitionSize, that is 0x80000 bytes, the whole partition.
    const char *const eraseEnv[] = { "flash_erase", kEnvPartition, "0", "4", nullptr };
    if (!RunStep(eraseEnv))
        return 0;
    DebugPrint("Info: LoadEnvFile mtd3 load with %s started \n", kPatchedImage);
    // With -p the last page is padded, since NAND flash is written in whole pages.
    const char *const write[] = { "nandwrite", "-p", kEnvPartition, kPatchedImage, nullptr };
    if (!RunStep(write))
        return 0;
    // Comes before the erase, so that no mounted file system loses its blocks while in use.
    const char *const umount[] = { "umount", kApplMount, nullptr };
    if (!RunStep(umount))
        return 0;
    DebugPrint("Info: Erase mtd5 partition\n");
    const char *const eraseAppl[] = { "flash_erase", kApplPartition, "0", "160", nullptr };
    if (!RunStep(eraseAppl))
        return 0;
    DebugPrint("Info: LoadEnvFile Successfully in mtd3\n");
    return 1;
}

int Fail()
{
    CloseLogFile();
    return 1;
}

int TouchMarker()
{
    int fd = open(SysPath(kMarkerFile).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    // The file is opened without truncation, so the contents of an existing marker stay; futimens
    // with null then sets its times to now.
    if (fd < 0 || futimens(fd, nullptr) != 0) {
        DebugPrint("Error: cannot create %s: %s\n", kMarkerFile, strerror(errno));
        if (fd >= 0)
            close(fd);
        return 0;
    }
    close(fd);
    return 1;
}

}  // namespace

long EnvFindPlaceholder(const uint8_t *buf, size_t len)
{
    if (!buf || len < kEnvMacLen)
        return -1;
    // memmem takes a length and does not stop at zero bytes, which a binary image may well
    // contain.
    const void *hit = memmem(buf, len, kEnvPlaceholder, kEnvMacLen);
    return hit ? (long)(static_cast<const uint8_t *>(hit) - buf) : -1;
}

long EnvPatchBuffer(uint8_t *buf, size_t len, const char *mac)
{
    long at = EnvFindPlaceholder(buf, len);
    // mac must supply kEnvMacLen characters. Its terminating zero is not copied, so the byte after
    // the placeholder stays as it was. Without a match the buffer is left untouched.
    if (at >= 0)
        memcpy(buf + at, mac, kEnvMacLen);
    return at;
}

void SetEnvPatchSleep(EnvSleep_t sleepFn)
{
    envSleep = sleepFn ? sleepFn : SystemSleep;
}

// Each stage needs the one before: the address, the patched copy, the flash, the rename and the
// marker. A failure ends the run with status 1 and no reboot, and the marker is set only after
// flashing and renaming have succeeded.
int EnvPatchMain(void)
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    OpenLogFile();
    DebugPrint("Info: envpatch Started Date: %s Time: %s \n", __DATE__, __TIME__);
    memset(productMacAddr, 0, sizeof productMacAddr);
    if (!readProductMacAddr() || !ModifyEnvFile())
        return Fail();
    if (!LoadEnvFile()) {
        // Only the patched copy is removed; the image still holds its placeholder, which another
        // run needs to find.
        unlink(SysPath(kPatchedImage).c_str());
        DebugPrint("Error: flashing failed, %s kept unpatched for another run\n", kEnvImage);
        return Fail();
    }
    if (!KeepPatchedImage() || !TouchMarker())
        return Fail();
    envSleep(5);
    DebugPrint("Info: Going to reboot system after updating mtd3 partition\n");
    // Closed before the reboot is requested, so the log is complete by then.
    CloseLogFile();
    const char *const reboot[] = { "reboot", nullptr };
    SysRunTool(reboot, nullptr);
    return 0;
}

/*
 * Checks and flashes a kernel image waiting on the file system, and reads the build date of the
 * running kernel. KernelUpgrade loads the image, has CheckKernelImage verify it and only then runs
 * the erase, write and reboot tools. GetKernelBuildDate reads one line from the version file and
 * leaves the splitting to ParseKernelBuildDate.
 */
#include "core/KernelInfo.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <string>

#include "core/DebugLog.h"
#include "core/PhoneMain.h"
#include "devio/DevIo.h"
#include "phonesys/Path.h"

namespace {

const uint32_t kImageMagic = 0x27051956;
const size_t kHeaderLen = 64;
const size_t kNameAt = 32, kNameLen = 32;
const uint8_t kTypeKernel = 2;

// Bitwise reflected CRC-32. The term 0 - (crc & 1) is all ones when the low bit is set and zero
// otherwise, so the polynomial is mixed in without a branch. The text "123456789" gives
// 0xCBF43926.
uint32_t Crc32(const uint8_t *p, size_t n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; i++) {
        crc ^= p[i];
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

uint32_t GetBe32(const uint8_t *p)
{
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

bool ReadWhole(const std::string &path, std::string &out)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buf[65536];
    size_t n;
    // A read error looks the same as the end of the file here; the size comparison in
    // CheckKernelImage catches an image that came up short.
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    fclose(f);
    return true;
}

// Empties the directory but leaves it in place; unlink does not remove subdirectories.
void RemoveKernelDir()
{
    std::string dir = SysPath(KERNEL_IMAGE_DIR);
    DIR *d = opendir(dir.c_str());
    if (!d)
        return;
    while (struct dirent *e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, ".."))
            continue;
        unlink((dir + "/" + e->d_name).c_str());
    }
    closedir(d);
}

const char *const kMonths[12] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

}  // namespace

extern "C" int CheckKernelImage(const uint8_t *img, size_t len)
{
    if (!img || len < kHeaderLen || GetBe32(img) != kImageMagic)
        return 0;
    uint8_t hdr[kHeaderLen];
    memcpy(hdr, img, kHeaderLen);
    uint32_t hcrc = GetBe32(hdr + 4);
    // The header's checksum is computed with its own field set to zero, so this is done on a copy
    // and the image stays untouched.
    memset(hdr + 4, 0, 4);
    if (Crc32(hdr, kHeaderLen) != hcrc)
        return 0;
    uint32_t size = GetBe32(img + 12);
    // The size must match exactly: a file of 2000064 bytes needs 2000000 in the header, after its
    // 64 bytes. This also keeps the CRC within the buffer.
    if (size != len - kHeaderLen || Crc32(img + kHeaderLen, size) != GetBe32(img + 24))
        return 0;
    if (img[30] != kTypeKernel)
        return 0;
    const char *name = (const char *)img + kNameAt;
    size_t nameLen = strnlen(name, kNameLen);
    // A length of 32 means the name has no terminator inside its field, so 1 to 31 characters are
    // accepted.
    return nameLen > 0 && nameLen < kNameLen;
}

// Returns 0 when there is no image to open, -1 when it is rejected or a tool fails, and 1 once it
// is written and the reboot has been requested. After a failure the image file stays, so a later
// call can try again.
extern "C" int KernelUpgrade(void)
{
    std::string path = SysPath(KERNEL_IMAGE_FILE);
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 0;
    close(fd);
    DebugPrint(DBG_SYS_ERR, "updating Kernel Image, Do not poweroff");
    std::string img;
    // Has to come before the erase, after which the old kernel is gone from the partition.
    if (!ReadWhole(path, img) || !CheckKernelImage((const uint8_t *)img.data(), img.size())) {
        DebugPrint(DBG_SYS_ERR, "Kernel image %s failed its header checks, not flashed\n", KERNEL_IMAGE_FILE);
        return -1;
    }
    const char *const erase[] = { "flash_erase", KERNEL_MTD, "0", "12", nullptr };
    if (RunPhoneTool(erase) != 0) {
        DebugPrint(DBG_SYS_ERR, "Failed to erase %s, kernel image kept\n", KERNEL_MTD);
        return -1;
    }
    const char *const write[] = { "nandwrite", "-p", KERNEL_MTD, KERNEL_IMAGE_FILE, nullptr };
    if (RunPhoneTool(write) != 0) {
        DebugPrint(DBG_SYS_ERR, "Failed to write %s, kernel image kept\n", KERNEL_MTD);
        return -1;
    }
    // Removed before the reboot; otherwise the next KernelUpgrade would find the image and flash
    // it again.
    RemoveKernelDir();
    const char *const reboot[] = { "reboot", nullptr };
    RunPhoneTool(reboot);
    return 1;
}

// Takes words 2, 3 and 6, counted from 0: "#1 Tue Mar  5 10:20:30 UTC 2013" gives day 5, month 3,
// year 2013. With fewer than seven words it returns 0 and writes nothing.
extern "C" int ParseKernelBuildDate(const char *line, uint8_t *day, uint8_t *month, uint16_t *year)
{
    const char *word[7] = {};
    size_t len[7] = {};
    const char *p = line;
    for (int w = 0; w < 7; w++) {
        if (!*p || *p == '\n')
            return 0;
        word[w] = p;
        while (*p && *p != ' ' && *p != '\n')
            p++;
        len[w] = (size_t)(p - word[w]);
        /* Words are apart by blanks; a one-digit day is padded with one. */
        while (*p == ' ')
            p++;
    }
    char m[4] = {}, d[3] = {}, y[5] = {};
    // Words are clipped to the buffers, whose last byte stays zero, so each copy is a terminated
    // string.
    memcpy(m, word[2], len[2] < 3 ? len[2] : 3);
    memcpy(d, word[3], len[3] < 2 ? len[3] : 2);
    memcpy(y, word[6], len[6] < 4 ? len[6] : 4);
    // Kept when no month name matches.
    uint8_t mon = 12;
    for (int i = 0; i < 12; i++)
        if (!strcasecmp(m, kMonths[i])) {
            mon = (uint8_t)(i + 1);
            break;
        }
    *month = mon;
    *day = (uint8_t)atoi(d);
    *year = (uint16_t)atoi(y);
    return 1;
}

extern "C" int GetKernelBuildDate(uint8_t *day, uint8_t *month, uint16_t *year)
{
    int fd = DevOpen(KERNEL_VERSION_FILE, O_RDONLY);
    if (fd < 0) {
        DebugPrint(DBG_SYS_ERR, "Kernel Version Read File Fail");
        return 0;
    }
    char line[64] = {};
    // Reads at most 63 bytes, leaving room for the terminator set below.
    ssize_t n = DevRead(fd, line, sizeof line - 1);
    DevClose(fd);
    if (n <= 0) {
        DebugPrint(DBG_SYS_ERR, "Kernel Version Read File Fail");
        return 0;
    }
    line[n] = 0;
    uint8_t d, m;
    uint16_t y;
    if (!ParseKernelBuildDate(line, &d, &m, &y))
        return 0;
    *day = d;
    *month = m;
    *year = y;
    return 1;
}

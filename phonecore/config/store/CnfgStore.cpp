/*
 * Reads and writes configuration records as raw file images, each optionally led by one version
 * byte. Writers fill a temporary beside the target and rename it into place, so a reader sees the
 * old image or the new one, not a half-written mix. Readers check the version and the length, and
 * CnfgLoadFile copies a record out only when both fit. CnfgLoadFile and CnfgCheckFile look in the
 * live directory alone.
 */
#include "config/CnfgStore.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/CnfgLog.h"
#include "phonesys/Path.h"

void CnfgBuildPath(char *path, const char *fileName, unsigned char staging)
{
    // Only staging equal to 1 picks the staging directory; 0 and 2 alike give the live one. path
    // must hold CNFG_PATH_LEN bytes.
    memset(path, 0, CNFG_PATH_LEN);
    snprintf(path, CNFG_PATH_LEN, "%s%s", staging == 1 ? CNFG_STAGING_DIR : CNFG_DIR, fileName);
}

static int WriteAll(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    // write may take fewer bytes than asked: if 60 of 100 are taken, the next turn sends the other
    // 40. An interrupted call is simply repeated.
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 1;
}

static int WriteImage(const char *path, int version, const void *data, size_t size, mode_t mode)
{
    std::string dir(path);
    // Keeps the text up to the last slash, so "/a/b.cfg" gives "/a/".
    dir.erase(dir.find_last_of('/') + 1);
    SysMakeDirs(dir.c_str());
    std::string host = SysPath(path);
    // One name per write: two threads writing the same file must not share
    // (and truncate) one temporary, or the second rename finds it gone.
    static std::atomic<unsigned> serial{0};
    std::string tmp = host + ".tmp" + std::to_string(getpid()) + "." + std::to_string(serial++);

    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        CnfgLog(CNFG_LOG_ERR, "Failed Open '%s' for write, ErrNo = %s\n", path, strerror(errno));
        return 0;
    }
    int ok = 1;
    if (version != CNFG_NO_VERSION) {
        unsigned char v = static_cast<unsigned char>(version);
        ok = WriteAll(fd, &v, 1);
    }
    if (ok)
        ok = WriteAll(fd, data, size);
    // The data must reach the disk before the rename, or a power loss could leave the final name
    // on an empty or partial file.
    if (ok)
        ok = fsync(fd) == 0;
    // Saved here because close may change errno; the log then names the step that failed first.
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = 0;
        err = errno;
    }
    if (ok && rename(tmp.c_str(), host.c_str()) != 0) {
        ok = 0;
        err = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        CnfgLog(CNFG_LOG_ERR, "Failed to Write '%s', ErrNo = %s\n", path, strerror(err));
    }
    return ok;
}

int CnfgWriteImage(const char *path, int version, const void *data, size_t size)
{
    return WriteImage(path, version, data, size, 0666);
}

// The mode is set when the temporary is created and survives the rename, so group and others get
// no access even while it is being written.
int CnfgWriteSecretImage(const char *path, int version, const void *data, size_t size)
{
    return WriteImage(path, version, data, size, 0600);
}

int CnfgWriteFile(const char *fileName, unsigned char staging, int version, const void *data, size_t size)
{
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, fileName, staging);
    return CnfgWriteImage(path, version, data, size);
}

int CnfgReadImage(const char *path, int version, void *buf, size_t size, CnfgVerMsg_e verMsg)
{
    FILE *fp = fopen(SysPath(path).c_str(), "r");
    if (fp == nullptr) {
        CnfgLog(CNFG_LOG_ERR, "Failed to Open '%s' for read, ErrNo = %s\n", path, strerror(errno));
        return 0;
    }
    int ok = 1;
    if (version != CNFG_NO_VERSION) {
        unsigned char v = 0;
        if (fread(&v, 1, 1, fp) != 1) {
            CnfgLog(CNFG_LOG_ERR, "Failed to Read Version of %s, ErrNo = %s\n", path, strerror(errno));
            ok = 0;
        } else if (v != static_cast<unsigned char>(version)) {
            CnfgLog(CNFG_LOG_ERR,
                    verMsg == CNFG_VER_MSG_FILE ? "File %s, version %d ErrNo = %s\n"
                                                : "Filer Version of %s, version %d ErrNo = %s\n",
                    path, v, strerror(errno));
            ok = 0;
        } else if (fseek(fp, 1, SEEK_SET) != 0) {
            CnfgLog(CNFG_LOG_ERR, "Failed to set offset for %s, ErrNo = %s\n", path, strerror(errno));
            ok = 0;
        }
    }
    // A short file fails here, while extra bytes after size are ignored. buf may be partly filled
    // on failure.
    if (ok && fread(buf, 1, size, fp) != size) {
        CnfgLog(CNFG_LOG_ERR, "Failed to Read '%s', ErrNo = %s\n", path, strerror(errno));
        ok = 0;
    }
    fclose(fp);
    return ok;
}

int CnfgCheckImage(const char *path, int version, size_t size)
{
    // Runs the real read into a throwaway buffer, so presence, version and minimum length are
    // tested but not the field values.
    std::vector<unsigned char> scratch(size);
    return CnfgReadImage(path, version, scratch.data(), size, CNFG_VER_MSG_FILER);
}

int CnfgLoadFile(const char *fileName, int version, CnfgVerMsg_e verMsg, void *rec, size_t size,
                 const char *summary)
{
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, fileName, 0);
    // Reading into scratch keeps rec untouched when the read stops midway, which lets callers keep
    // old values or set defaults.
    std::vector<unsigned char> scratch(size);
    if (CnfgReadImage(path, version, scratch.data(), size, verMsg)) {
        memcpy(rec, scratch.data(), size);
        return 1;
    }
    CnfgLog(CNFG_LOG_ERR, "%s", summary);
    return 0;
}

int CnfgCheckFile(const char *fileName, int version, size_t size, const char *summary)
{
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, fileName, 0);
    if (CnfgCheckImage(path, version, size))
        return 1;
    CnfgLog(CNFG_LOG_ERR, "%s", summary);
    return 0;
}

void CnfgCopyText(char *field, size_t fieldSize, size_t maxChars, const char *src)
{
    if (fieldSize == 0)
        return;
    // Leaves room for the NUL: a 17-byte field asked for 18 characters takes 16. Bytes after the
    // NUL keep their old content.
    if (maxChars > fieldSize - 1)
        maxChars = fieldSize - 1;
    size_t n = src ? strnlen(src, maxChars) : 0;
    if (n > 0)
        memcpy(field, src, n);
    field[n] = '\0';
}

#include "phonetest/PhoneRoot.h"

#include "common/UiMsg.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ipc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace phonetest {

namespace {

// The lock file that stands for a UI-queue key while a root holds it.
std::string KeyLockPath(key_t key)
{
    char name[40];
    snprintf(name, sizeof name, "phoneroot.key-%08x", (unsigned)key);
    return (fs::temp_directory_path() / name).string();
}

// The lock file at path as ./run's and the scripts' take it: 0644, read
// only when another user's (flock holds on it all the same), never opened
// with O_CREAT when it is there (a sticky folder refuses that for another
// user's file). -1 when it cannot be read: held, as far as we can tell.
int OpenKeyLock(const std::string &path)
{
    for (;;) {
        int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 || errno == EACCES)
            return fd;
        if (errno != ENOENT)
            throw std::runtime_error("cannot open " + path);
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            fchmod(fd, 0644);
            return fd;
        }
        if (errno != EEXIST)
            throw std::runtime_error("cannot make " + path);
    }
}

// Takes the lock of the file at path: the fd holding it, -1 when another
// root holds it. A file its holder unlinked while we opened it is
// left for the one now at path.
int TakeKeyLock(const std::string &path)
{
    for (;;) {
        const int fd = OpenKeyLock(path);
        if (fd < 0)
            return -1;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            return -1;
        }
        struct stat held {}, now {};
        if (fstat(fd, &held) == 0 && stat(path.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
            held.st_ino == now.st_ino)
            return fd;
        close(fd);
    }
}

}  // namespace

// The GUI's queue key is ftok of <root>/kolven/appl: 16 bits of its inode.
// Roots of tests running side by side can share a key, and one GUI would
// delete the other's queue at its start. So a root makes its queue folder
// first and holds a lock on that key for its life; a key another root
// holds gets a new folder (another inode). New folders can get a run of
// inodes whose keys live roots hold, as long as the run of those roots'
// own folders: the bound is the number of keys.
void TempPhoneRoot::reserveQueueKey(const QueueKeyOf &keyOf)
{
    const fs::path appl = fs::path(root_) / "kolven/appl";
    std::vector<fs::path> taken;
    for (int attempt = 0; attempt < 65536 && keyLock_ < 0; attempt++) {
        fs::create_directories(appl);
        const key_t key = keyOf(appl.string());
        if (key == -1)
            throw std::runtime_error("no key of " + appl.string());
        const std::string lock = KeyLockPath(key);
        keyLock_ = TakeKeyLock(lock);
        if (keyLock_ >= 0) {
            keyLockPath_ = lock;
            break;
        }
        // Held by another root: a new folder, the taken one kept aside
        // until then so the new one cannot reuse its inode.
        fs::path aside = appl.parent_path() / (".appl-taken-" + std::to_string(attempt));
        fs::rename(appl, aside);
        taken.push_back(aside);
    }
    // Removed, yet held open: a freed inode would go to the next root's
    // folder, with the same held key, and each root would try them all.
    for (const fs::path &dir : taken) {
        const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            takenDirs_.push_back(fd);
        fs::remove(dir);
    }
    if (keyLock_ < 0)
        throw std::runtime_error("no free UI queue key for " + root_);
}

TempPhoneRoot::TempPhoneRoot()
    : TempPhoneRoot([](const std::string &folder) { return ftok(folder.c_str(), UI_MSG_QUEUE_PROJ_ID); })
{
}

TempPhoneRoot::TempPhoneRoot(const QueueKeyOf &keyOf)
{
    if (const char *old = getenv("PHONE_ROOT")) {
        oldRoot_ = old;
        hadOldRoot_ = true;
    }
    std::string tmpl = (fs::temp_directory_path() / "phoneroot.XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    try {
        reserveQueueKey(keyOf);
    } catch (...) {
        std::error_code ec;
        fs::remove_all(root_, ec);
        throw;
    }
    setenv("PHONE_ROOT", root_.c_str(), 1);
}

TempPhoneRoot::~TempPhoneRoot()
{
    std::error_code ec;
    if (keyLock_ >= 0) {
        // Unlinked while held: a root that opened it meanwhile sees that
        // and takes the next file.
        unlink(keyLockPath_.c_str());
        close(keyLock_);
    }
    for (const int fd : takenDirs_)
        close(fd);
    fs::remove_all(root_, ec);
    if (hadOldRoot_)
        setenv("PHONE_ROOT", oldRoot_.c_str(), 1);
    else
        unsetenv("PHONE_ROOT");
}

std::string TempPhoneRoot::path(const std::string &sysPath) const
{
    return sysPath.empty() || sysPath[0] != '/' ? sysPath : root_ + sysPath;
}

void TempPhoneRoot::writeFile(const std::string &sysPath, const std::string &bytes) const
{
    fs::path p = path(sysPath);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempPhoneRoot::readFile(const std::string &sysPath) const
{
    std::ifstream in(path(sysPath), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempPhoneRoot::exists(const std::string &sysPath) const
{
    return fs::exists(path(sysPath));
}

std::vector<std::string> TempPhoneRoot::toolCalls() const
{
    std::vector<std::string> calls;
    std::ifstream in(root_ + "/.standin/tools.log");
    for (std::string line; std::getline(in, line);)
        calls.push_back(line);
    return calls;
}

}  // namespace phonetest

// phonetest-isolate PROGRAM [ARG...]: runs one test so that it leaves
// nothing behind, however it ends (passed, failed, Ctrl-C, killed at its
// time limit), and can write nothing but its own folders.
//
// Where it may (root: mount and IPC namespaces; another user: the same in
// a user namespace that maps only its own uid), the test gets a namespace
// in which every file system of the host is read-only but the build, a
// fresh /tmp (its TMPDIR, HOME and XDG folders) and a fresh /dev/shm, and
// message queues of its own. A test that leaves a file in its /dev/shm
// fails. Root's closed folders on the way to the checkout are opened for
// search there alone. Every process the test starts is ended with it (a
// child subreaper, a keeper for when the wrapper is killed outright).
// docs/test-isolation.md tells the whole of it.
#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <ftw.h>
#include <linux/landlock.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "IpcWatch.h"
#include "phonetest/HostRefusals.h"
#include "phonetest/UserNamespace.h"

namespace {

const char kMarkVar[] = "PHONE_TEST_RUN";
// What a process left at the test's end has to end after its SIGTERM.
const int kGraceMs = 2000;
// And after its SIGKILL (a process stuck in the kernel cannot be helped).
const int kKilledMs = 10000;

// The keeper (below): not one of the test's processes.
pid_t keeper = -1;

// A file of /proc/PID, empty when the process is gone (a read of a process
// that ended between open and read fails with ESRCH: no exception here).
std::string ProcFile(pid_t pid, const char *name)
{
    std::string text;
    const int fd = open(("/proc/" + std::to_string(pid) + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, (size_t)n);
    close(fd);
    return text;
}

// The start time of a process (clock ticks since boot), 0 when it is gone;
// its parent's pid in *ppid, whether it has ended (a zombie) in *ended.
unsigned long long StartTime(pid_t pid, pid_t *ppid = nullptr, bool *ended = nullptr)
{
    const std::string text = ProcFile(pid, "stat");
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long start = 0;
    for (int i = 3; fields >> field; i++) {
        if (i == 3 && ended)
            *ended = field == "Z";
        if (i == 4 && ppid)
            *ppid = (pid_t)std::stoll(field);
        if (i == 22) {
            start = std::stoull(field);
            break;
        }
    }
    return start;
}

bool Carries(pid_t pid, const std::string &mark)
{
    std::istringstream in(ProcFile(pid, "environ"));
    for (std::string entry; std::getline(in, entry, '\0');)
        if (entry == mark)
            return true;
    return false;
}

// The processes still running below this process (tree), or else those
// that carry the mark (only the keeper reads every environment).
std::set<pid_t> Left(const std::string &mark, bool tree)
{
    std::set<pid_t> found;
    std::set<std::pair<pid_t, pid_t>> links;  // (pid, parent)
    DIR *proc = opendir("/proc");
    if (!proc)
        return found;
    const pid_t self = getpid();
    while (dirent *e = readdir(proc)) {
        char *end = nullptr;
        const long pid = strtol(e->d_name, &end, 10);
        if (*end || pid <= 0 || pid == self || pid == keeper)
            continue;
        pid_t parent = 0;
        bool ended = false;
        if (!StartTime((pid_t)pid, &parent, &ended))
            continue;
        // (a zombie is reaped by its parent, or by this process once
        // its parent is gone)
        if (tree)
            links.insert({ (pid_t)pid, ended ? 0 : parent });
        else if (!ended && Carries((pid_t)pid, mark))
            found.insert((pid_t)pid);
    }
    closedir(proc);
    if (tree) {
        std::set<pid_t> below{ self };
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto &[pid, parent] : links)
                if (below.count(parent) && below.insert(pid).second)
                    grew = true;
        }
        below.erase(self);
        found = below;
    }
    return found;
}

void Signal(const std::set<pid_t> &pids, int sig)
{
    for (const pid_t pid : pids)
        kill(pid, sig);
}

long long NowMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// What is left once one of left ends or ms pass, woken by the kernel (a
// pidfd of each; at once when one is gone already; where a pidfd cannot be
// had for another reason, after 10 ms at most). What ended is reaped.
std::set<pid_t> AfterOneEnds(const std::set<pid_t> &left, long long ms, const std::string &mark, bool tree)
{
    std::vector<pollfd> fds;
    for (const pid_t pid : left) {
        const int fd = (int)syscall(SYS_pidfd_open, pid, 0);
        if (fd >= 0)
            fds.push_back({ fd, POLLIN, 0 });
        else
            ms = errno == ESRCH ? 0 : std::min(ms, 10LL);
    }
    poll(fds.data(), fds.size(), (int)std::max(ms, 0LL));
    for (const pollfd &p : fds)
        close(p.fd);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    return Left(mark, tree);
}

// Ends what is left: SIGTERM (and SIGCONT for a stopped one) and up to
// grace_ms for it to end, then SIGKILL until nothing is left (bounded: a
// process stuck in the kernel cannot be helped). Each wait is woken as one
// of them ends.
void EndLeft(const std::string &mark, bool tree, int grace_ms)
{
    std::set<pid_t> left = Left(mark, tree);
    if (grace_ms > 0 && !left.empty()) {
        Signal(left, SIGTERM);
        Signal(left, SIGCONT);
        const long long end = NowMs() + grace_ms;
        while (!left.empty() && NowMs() < end)
            left = AfterOneEnds(left, end - NowMs(), mark, tree);
    }
    const long long end = NowMs() + kKilledMs;
    while (!left.empty() && NowMs() < end) {
        // (again each turn: what one of them started meanwhile)
        Signal(left, SIGKILL);
        left = AfterOneEnds(left, end - NowMs(), mark, tree);
    }
}

// A keeper in a session of its own: once this process is gone (its end of
// the pipe closed), it kills whatever still carries the mark.
void StartKeeper(const std::string &mark, int *keepFd)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    keeper = fork();
    if (keeper == 0) {
        close(fds[1]);
        setsid();
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        char byte;
        while (read(fds[0], &byte, 1) < 0 && errno == EINTR) {
        }
        // (at once: what it ends was orphaned, with no one to wait for)
        EndLeft(mark, false, 0);
        _exit(0);
    }
    close(fds[0]);
    if (keeper < 0)
        close(fds[1]);
    else
        *keepFd = fds[1];
}

bool InTmp(const std::string &path) { return path.rfind("/tmp/", 0) == 0; }

// Mount and IPC namespaces of the test's own, their mounts not shared
// with the host; false where refused. Not root: inside a user namespace
// where this process keeps its uid and gid (and loses its rights more
// once it starts the test).
bool OwnNamespace()
{
    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNS | CLONE_NEWIPC) != 0)
            return false;
    } else {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWIPC) != 0)
            return false;
        if (!phonetest::MapToItself(uid, gid))
            return false;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Whether a fresh /tmp would hide the checkout or the build.
bool BuildInTmp() { return InTmp(PHONE_TEST_SOURCE_DIR "/") || InTmp(PHONE_TEST_BINARY_DIR "/"); }

// Opens a folder others cannot enter: a tmpfs over it with its owner and
// its mode plus search for all, each of its entries bound back (a symbolic
// link made anew). False, the folder as it was, where that fails.
bool OpenFolder(const std::string &dir, const struct stat &st)
{
    struct Entry {
        std::string name, link;
        int fd;
        bool isDir;
    };
    std::vector<Entry> entries;
    DIR *d = opendir(dir.c_str());
    if (!d)
        return false;
    while (dirent *e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, ".."))
            continue;
        struct stat es {};
        if (fstatat(dirfd(d), e->d_name, &es, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        Entry entry{ e->d_name, "", -1, S_ISDIR(es.st_mode) };
        if (S_ISLNK(es.st_mode)) {
            char target[4096];
            const ssize_t n = readlinkat(dirfd(d), e->d_name, target, sizeof target);
            if (n <= 0 || n == (ssize_t)sizeof target)
                continue;
            entry.link.assign(target, (size_t)n);
        } else if ((entry.fd = openat(dirfd(d), e->d_name, O_PATH | O_NOFOLLOW | O_CLOEXEC)) < 0) {
            continue;
        }
        entries.push_back(entry);
    }
    closedir(d);
    char options[80];
    snprintf(options, sizeof options, "mode=%o,uid=%u,gid=%u", (unsigned)((st.st_mode & 07777) | 0111),
             (unsigned)st.st_uid, (unsigned)st.st_gid);
    bool opened = mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
    for (const Entry &entry : entries) {
        const std::string path = dir + "/" + entry.name;
        if (opened && !entry.link.empty()) {
            opened = symlink(entry.link.c_str(), path.c_str()) == 0;
        } else if (opened) {
            const int made = entry.isDir ? mkdir(path.c_str(), 0700)
                                         : open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            if (!entry.isDir && made >= 0)
                close(made);
            const std::string source = "/proc/self/fd/" + std::to_string(entry.fd);
            opened = made >= 0 && mount(source.c_str(), path.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0;
        }
        if (entry.fd >= 0)
            close(entry.fd);
    }
    if (!opened)
        umount2(dir.c_str(), MNT_DETACH);
    return opened;
}

// Opens each folder on the way to path (itself too) that others cannot
// enter; false, said on stderr, where one stays closed.
bool OpenWayTo(const std::string &path)
{
    std::string dir;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty())
            continue;
        dir += "/" + part;
        struct stat st {};
        if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && !(st.st_mode & S_IXOTH) && !OpenFolder(dir, st)) {
            fprintf(stderr, "phonetest-isolate: cannot open %s to other users for the test: %s\n", dir.c_str(),
                    strerror(errno));
            return false;
        }
    }
    return true;
}

// "\040" in a mount point of /proc/self/mountinfo stands for a space.
std::string Unescape(const std::string &text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\\' && i + 3 < text.size() && isdigit((unsigned char)text[i + 1])) {
            plain += (char)std::stoi(text.substr(i + 1, 3), nullptr, 8);
            i += 3;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// The mounts of this mount namespace whose files a test could write (their
// ids and points): not those of the kernel's own views (a process's /proc
// files, ptys, the queues of its IPC namespace).
std::vector<std::pair<unsigned long long, std::string>> FileMounts()
{
    static const std::set<std::string> views{ "proc", "devpts", "mqueue", "nsfs", "autofs", "binfmt_misc" };
    std::vector<std::pair<unsigned long long, std::string>> points;
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point, field, type;
        fields >> id >> parent >> device >> root >> point;
        while (fields >> field && field != "-") {
        }
        fields >> type;
        if (!views.count(type))
            points.push_back({ std::stoull(id), Unescape(point) });
    }
    return points;
}

// Changes only this namespace's mount at point (a bind remount: the host's
// mount and its file system stay as they are), keeping the flags a user
// namespace may not drop.
bool Remount(const std::string &point, bool readOnly)
{
    struct statvfs st {};
    if (statvfs(point.c_str(), &st) != 0)
        return false;
    unsigned long flags = MS_BIND | MS_REMOUNT |
                          (st.f_flag & (ST_NOSUID | ST_NODEV | ST_NOEXEC | ST_NOATIME | ST_NODIRATIME | ST_RELATIME));
    if (readOnly)
        flags |= MS_RDONLY;
    return mount(nullptr, point.c_str(), nullptr, flags, nullptr) == 0;
}

// Whether the mount id is covered by another at its point, which then
// reaches no path of it (the test's working folder is found again once
// the mounts are made).
bool Covered(unsigned long long id, const std::string &point)
{
    const int error = errno;
    struct statx st {};
    const bool covered = statx(AT_FDCWD, point.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &st) == 0 &&
                         (st.stx_mask & STATX_MNT_ID) && st.stx_mnt_id != id;
    errno = error;
    return covered;
}

// Every file system of the host read-only in this namespace; false, said
// on stderr, where one that the test can reach stays writable.
bool ReadOnlyHost()
{
    bool all = true;
    for (const auto &[id, point] : FileMounts()) {
        if (Remount(point, true) || errno == EACCES || errno == ENOENT || Covered(id, point))
            continue;
        fprintf(stderr, "phonetest-isolate: cannot make %s read-only for the test: %s\n", point.c_str(),
                strerror(errno));
        all = false;
    }
    return all;
}

// A folder of the host the test may write: bound at its place, writable.
bool Writable(const std::string &path)
{
    if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0 && Remount(path, false))
        return true;
    fprintf(stderr, "phonetest-isolate: cannot keep %s writable for the test: %s\n", path.c_str(), strerror(errno));
    return false;
}

// The build's ctest folder (Testing: the log of the whole run that ctest
// writes as it runs) read-only to the test where ctest made one: a ctest
// a test runs in the build folder fails there instead of writing its own
// log over the run's.
bool CtestLogHeld()
{
    const std::string testing = PHONE_TEST_BINARY_DIR "/Testing";
    struct stat st {};
    if (stat(testing.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return true;
    if (mount(testing.c_str(), testing.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0 && Remount(testing, true))
        return true;
    fprintf(stderr, "phonetest-isolate: cannot make %s read-only for the test: %s\n", testing.c_str(), strerror(errno));
    return false;
}

// A fresh tmpfs at path, for this namespace alone.
bool FreshTmpfs(const char *path)
{
    if (mount("tmpfs", path, "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") == 0)
        return true;
    fprintf(stderr, "phonetest-isolate: cannot mount a fresh %s for the test: %s\n", path, strerror(errno));
    return false;
}

// ccache's folder, where one is there: kept for the builds a test makes
// (given by CCACHE_DIR, as the test's HOME is not the user's).
std::string CcacheDir()
{
    const char *home = getenv("HOME");
    const char *cache = getenv("XDG_CACHE_HOME");
    std::vector<std::string> places;
    if (const char *dir = getenv("CCACHE_DIR"))
        places.push_back(dir);
    if (cache && *cache)
        places.push_back(std::string(cache) + "/ccache");
    if (home && *home) {
        places.push_back(std::string(home) + "/.cache/ccache");
        places.push_back(std::string(home) + "/.ccache");
    }
    for (const std::string &place : places) {
        struct stat st {};
        if (!place.empty() && place[0] == '/' && stat(place.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return place;
    }
    return "";
}

// The test's HOME with its XDG folders (cache, configuration, data, state).
void MakeHome(const std::string &home)
{
    mkdir(home.c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    static const std::pair<const char *, const char *> xdg[] = {
        { "XDG_CACHE_HOME", "/.cache" },
        { "XDG_CONFIG_HOME", "/.config" },
        { "XDG_DATA_HOME", "/.local/share" },
        { "XDG_STATE_HOME", "/.local/state" },
    };
    mkdir((home + "/.local").c_str(), 0700);
    for (const auto &[var, dir] : xdg) {
        mkdir((home + dir).c_str(), 0700);
        setenv(var, (home + dir).c_str(), 1);
    }
}

#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)  // (ABI 3, newer than these headers)
#endif

// Without a namespace: Landlock refuses the test every write but beneath
// its own folders and to the files given (/dev/null). It sets no_new_privs,
// so a setuid program or a file capability raises no rights in the test.
// False where the kernel has no Landlock.
bool WritesOnlyTo(const std::vector<std::string> &folders, const std::vector<std::string> &files)
{
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return false;
    const uint64_t fileWrites = LANDLOCK_ACCESS_FS_WRITE_FILE | (abi >= 3 ? LANDLOCK_ACCESS_FS_TRUNCATE : 0);
    const uint64_t writes = fileWrites | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                            LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                            LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                            LANDLOCK_ACCESS_FS_MAKE_SYM | (abi >= 2 ? LANDLOCK_ACCESS_FS_REFER : 0);
    landlock_ruleset_attr ruleset {};
    ruleset.handled_access_fs = writes;
    const int rules = (int)syscall(SYS_landlock_create_ruleset, &ruleset, sizeof ruleset, 0);
    if (rules < 0)
        return false;
    bool added = true;
    auto allow = [&](const std::string &path, uint64_t access) {
        landlock_path_beneath_attr beneath {};
        beneath.allowed_access = access;
        beneath.parent_fd = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (beneath.parent_fd < 0)
            return;
        if (syscall(SYS_landlock_add_rule, rules, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0) != 0) {
            fprintf(stderr, "phonetest-isolate: cannot let the test write %s: %s\n", path.c_str(), strerror(errno));
            added = false;
        }
        close(beneath.parent_fd);
    };
    for (const std::string &folder : folders)
        allow(folder, writes);
    for (const std::string &file : files)
        allow(file, fileWrites);
    const bool restricted =
        added && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && syscall(SYS_landlock_restrict_self, rules, 0) == 0;
    close(rules);
    return restricted;
}

int RemoveEntry(const char *path, const struct stat *, int, FTW *)
{
    remove(path);
    return 0;
}

// What the test left in its own /dev/shm, named on stderr.
bool LeftInShm()
{
    bool left = false;
    if (DIR *d = opendir("/dev/shm")) {
        while (dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) {
                fprintf(stderr, "phonetest-isolate: the test left /dev/shm/%s: a test writes only in its own folders"
                                " (its TMPDIR, its HOME, the build)\n", e->d_name);
                left = true;
            }
        closedir(d);
    }
    return left;
}

// PHONE_TEST_AS_USER=1 (root's run alone): the test runs as kMappedUid in
// a user namespace the wrapper makes for it, mapped to root outside (it
// owns the build, as a user owns a user's) with no rights at all, so that
// the way a user's run takes through namespaces is walked in root's run
// too. Its status 77 (skipped) is for a user's run and for the host's
// refusal of a user namespace to a user alone.
const char kAsUserVar[] = "PHONE_TEST_AS_USER";
const uid_t kMappedUid = 1000;
const int kSkipped = 77;

// In a user namespace that is the test's, as kMappedUid there; false, said
// on stderr, where that fails (*refused where the host refuses it).
bool BecomeMappedUser(bool *refused)
{
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    auto failed = [&](const char *what) {
        *refused = phonetest::HostRefuses(errno);
        fprintf(stderr, "phonetest-isolate: %s %s: %s\n", *refused ? "the host refuses" : "cannot make", what,
                strerror(errno));
        return false;
    };
    if (unshare(CLONE_NEWUSER) != 0)
        return failed("a user namespace to root, to run the test as a mapped user");
    const std::string inside = std::to_string(kMappedUid) + " ";
    phonetest::WriteProcFile("/proc/self/setgroups", "deny");
    if (!phonetest::WriteProcFile("/proc/self/uid_map", inside + std::to_string(uid) + " 1\n") ||
        !phonetest::WriteProcFile("/proc/self/gid_map", inside + std::to_string(gid) + " 1\n"))
        return failed("the mapped user's uid and gid maps");
    // (its rights in the namespace it owns dropped: the test starts as a
    // user with none, as a user's test does)
    __user_cap_header_struct header{ _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct none[2] {};
    if (syscall(SYS_capset, &header, none) != 0)
        return failed("the mapped user's rights dropped");
    if (geteuid() != kMappedUid) {
        errno = EINVAL;
        return failed("the test's uid the mapped one");
    }
    // What a user is given here (a user namespace nested in this one, its
    // maps, and mount and network namespaces in it, as the test asks for
    // its own), tried: a refusal the host gives a user.
    const pid_t probe = fork();
    if (probe == 0)
        _exit(unshare(CLONE_NEWUSER) == 0 && phonetest::MapToItself(kMappedUid, kMappedUid) &&
                      unshare(CLONE_NEWNS | CLONE_NEWNET) == 0
                  ? 0
                  : errno);
    int status = 0;
    while (probe > 0 && waitpid(probe, &status, 0) < 0 && errno == EINTR) {
    }
    errno = probe < 0 ? errno : WIFEXITED(status) ? WEXITSTATUS(status) : EINTR;
    if (probe < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return failed("a user namespace to a user (as the mapped user)");
    return true;
}

// Why the test's process pid does not run as the mapped user ("" where it
// does): in a user namespace other than the wrapper's, as kMappedUid
// there alone, with no rights at all. Looked at from here, so that no
// way of the test's own start (its set-up skipped, a step left out) lets
// an as_user/ entry run as root.
std::string NotTheMappedUser(pid_t pid)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    char own[64] = "", its[64] = "";
    if (readlink("/proc/self/ns/user", own, sizeof own - 1) <= 0 ||
        readlink((proc + "/ns/user").c_str(), its, sizeof its - 1) <= 0)
        return std::string("its user namespace cannot be read: ") + strerror(errno);
    if (!strcmp(own, its))
        return "it runs in the wrapper's own user namespace, as " + std::string(geteuid() ? "this user" : "root");
    std::istringstream map(ProcFile(pid, "uid_map"));
    unsigned long inside = 0, outside = 0, count = 0;
    std::string rest;
    if (!(map >> inside >> outside >> count) || inside != kMappedUid || count != 1 || (map >> rest))
        return "its uid map is not the mapped user's alone: " + ProcFile(pid, "uid_map");
    std::istringstream status(ProcFile(pid, "status"));
    for (std::string line; std::getline(status, line);)
        for (const char *set : { "CapInh:", "CapPrm:", "CapEff:", "CapAmb:" })
            if (line.rfind(set, 0) == 0 && line.find_first_not_of("0 \t", strlen(set)) != std::string::npos)
                return "it holds rights (" + line + ")";
    return "";
}

void MakeRuntimeDir(const std::string &dir)
{
    mkdir(dir.c_str(), 0700);
    chmod(dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: phonetest-isolate PROGRAM [ARG...]\n");
        return 2;
    }
    const bool asUser = getenv(kAsUserVar) && !strcmp(getenv(kAsUserVar), "1");
    unsetenv(kAsUserVar);
    if (asUser && geteuid() != 0) {
        fprintf(stderr, "phonetest-isolate: skipped: nothing lacks here: an as_user/ entry walks its case as a"
                        " mapped user for root's run, and in this user's run (uid %u) the case's own entry runs it as"
                        " this user already\n",
                (unsigned)geteuid());
        return kSkipped;
    }
    const std::string mark = std::string(kMarkVar) + "=" + std::to_string(getpid()) + "-" +
                             std::to_string(StartTime(getpid()));
    signal(SIGCHLD, SIG_DFL);
    int keepFd = -1;
    StartKeeper(mark, &keepFd);
    setenv(kMarkVar, mark.c_str() + sizeof kMarkVar, 1);
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    // In a namespace of its own, the host read-only but for the test's
    // own folders; a set-up that fails there fails the test.
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) {
        fprintf(stderr, "phonetest-isolate: cannot tell the test's working folder: %s\n", strerror(errno));
        return 1;
    }
    const bool ownNamespace = OwnNamespace();
    const std::string ccache = CcacheDir();
    bool ownTmp = false, setUp = true;
    if (ownNamespace) {
        if (geteuid() == 0)
            setUp = OpenWayTo(PHONE_TEST_SOURCE_DIR) && OpenWayTo(PHONE_TEST_BINARY_DIR);
        setUp = setUp && ReadOnlyHost() && Writable(PHONE_TEST_BINARY_DIR) && CtestLogHeld() &&
                (ccache.empty() || Writable(ccache));
        if (setUp && BuildInTmp()) {
            setUp = Writable("/tmp");
        } else if (setUp) {
            setUp = ownTmp = FreshTmpfs("/tmp");
        }
        setUp = setUp && FreshTmpfs("/dev/shm");
        // The working folder found again through this namespace's mounts:
        // the one held since the start may lie on a mount now covered (a
        // checkout that is a mount of its own, below a closed folder
        // opened over it), which no remount above reached.
        if (setUp && chdir(cwd) != 0) {
            fprintf(stderr, "phonetest-isolate: cannot enter the test's working folder %s in its namespace: %s\n", cwd,
                    strerror(errno));
            setUp = false;
        }
    }
    if (!setUp) {
        fprintf(stderr, "phonetest-isolate: the test's namespace could not be set up: it does not run\n");
        if (keepFd >= 0)
            close(keepFd);
        return 1;
    }
    if (!ccache.empty())
        setenv("CCACHE_DIR", ccache.c_str(), 1);
    std::string ownHome;
    if (ownTmp) {
        setenv("TMPDIR", "/tmp", 1);
        setenv("PHONE_TEST_OWN_TMP", "1", 1);
        MakeRuntimeDir("/tmp/runtime");
        MakeHome("/tmp/home");
    } else {
        unsetenv("PHONE_TEST_OWN_TMP");
        MakeRuntimeDir(PHONE_TEST_BINARY_DIR "/test-runtime");
        char home[] = PHONE_TEST_BINARY_DIR "/test-home.XXXXXX";
        if (!mkdtemp(home)) {
            fprintf(stderr, "phonetest-isolate: cannot make the test's HOME %s: %s\n", home, strerror(errno));
            if (keepFd >= 0)
                close(keepFd);
            return 1;
        }
        MakeHome(ownHome = home);
    }
    // (what the test's processes may tell: whether the way to the checkout
    // was opened, whether the host is read-only to them)
    if (ownNamespace)
        setenv("PHONE_TEST_OWN_NAMESPACE", "1", 1);
    else
        unsetenv("PHONE_TEST_OWN_NAMESPACE");
    // No namespace: the test shares the host's /tmp and /dev/shm; Landlock
    // keeps its writes to the rest.
    if (!ownNamespace) {
        std::vector<std::string> folders{ PHONE_TEST_BINARY_DIR, "/tmp", "/proc", "/dev/pts" };
        if (const char *tmp = getenv("TMPDIR"))
            folders.push_back(tmp);
        if (!ccache.empty())
            folders.push_back(ccache);
        if (WritesOnlyTo(folders, { "/dev/null", "/dev/zero", "/dev/full", "/dev/tty", "/dev/ptmx", "/dev/urandom",
                                    "/dev/random" }))
            setenv("PHONE_TEST_WRITES_HELD", "1", 1);
        else
            unsetenv("PHONE_TEST_WRITES_HELD");
    }
    setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
    // No namespace: the SysV IPC objects it makes are noted.
    const bool ipcWatched = !ownNamespace && ipcwatch::Prepare();

    // A stop, or a child that ended, is taken as it comes.
    sigset_t stops, waited;
    sigemptyset(&stops);
    for (const int sig : { SIGINT, SIGTERM, SIGHUP, SIGQUIT })
        sigaddset(&stops, sig);
    waited = stops;
    sigaddset(&waited, SIGCHLD);
    sigset_t old;
    sigprocmask(SIG_BLOCK, &waited, &old);

    // (the mapped user's namespace made before the test starts, its
    // refusal told by a pipe: the test's pid stays the one waited for)
    int asUserFds[2] = { -1, -1 }, goFds[2] = { -1, -1 };
    if (asUser && (pipe2(asUserFds, O_CLOEXEC) != 0 || pipe2(goFds, O_CLOEXEC) != 0)) {
        fprintf(stderr, "phonetest-isolate: cannot make a pipe: %s\n", strerror(errno));
        if (keepFd >= 0)
            close(keepFd);
        return 1;
    }
    const pid_t test = fork();
    if (test == 0) {
        sigprocmask(SIG_SETMASK, &old, nullptr);
        if (asUser) {
            close(asUserFds[0]);
            bool refused = false;
            if (!BecomeMappedUser(&refused)) {
                const char answer = refused ? 'r' : 'f';
                (void)!write(asUserFds[1], &answer, 1);
                _exit(refused ? kSkipped : 1);
            }
            // (started once the wrapper has looked at who it is)
            const char ok = 'k';
            char go = 0;
            close(goFds[1]);
            if (write(asUserFds[1], &ok, 1) != 1 || read(goFds[0], &go, 1) != 1 || go != 'g')
                _exit(1);
            close(asUserFds[1]);
        }
        if (ipcWatched)
            ipcwatch::InChild();
        execvp(argv[1], argv + 1);
        fprintf(stderr, "phonetest-isolate: cannot start %s: %s\n", argv[1], strerror(errno));
        _exit(127);
    }
    if (ipcWatched && test > 0)
        ipcwatch::Start();
    bool notMapped = false;
    if (asUser) {
        close(asUserFds[1]);
        close(goFds[0]);
        char answer = 0;
        while (read(asUserFds[0], &answer, 1) < 0 && errno == EINTR) {
        }
        close(asUserFds[0]);
        if (answer == 'r')
            fprintf(stderr, "phonetest-isolate: skipped: the host refuses a user namespace to a user here: the case"
                            " does not run as a mapped user\n");
        // Whatever the test's process said (nothing: it started without
        // becoming the mapped user), it starts only as the mapped user.
        const std::string why = answer == 'r' || answer == 'f' || test <= 0 ? "" : NotTheMappedUser(test);
        if (!why.empty()) {
            fprintf(stderr, "phonetest-isolate: the as_user entry's test does not run as the mapped user: %s: it fails\n",
                    why.c_str());
            notMapped = true;
            kill(test, SIGKILL);
        } else if (answer == 'k') {
            const char go = 'g';
            (void)!write(goFds[1], &go, 1);
        }
        close(goFds[1]);
    }
    int status = 127 << 8;
    int stopped = 0;
    if (test < 0)
        fprintf(stderr, "phonetest-isolate: cannot start %s: %s\n", argv[1], strerror(errno));
    for (bool running = test > 0; running;) {
        const int sig = sigwaitinfo(&waited, nullptr);
        if (sigismember(&stops, sig)) {
            stopped = sig;
            break;
        }
        int st = 0;
        for (pid_t ended; (ended = waitpid(-1, &st, WNOHANG)) > 0;)
            if (ended == test) {
                status = st;
                running = false;
            }
    }
    // The test, if it still runs, and everything it started.
    EndLeft(mark, true, kGraceMs);
    if (keepFd >= 0)
        close(keepFd);
    if (!ownHome.empty())
        nftw(ownHome.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
    const bool leftInShm = ownNamespace && LeftInShm();
    const bool leftIpc = ipcWatched && ipcwatch::Left();
    if (notMapped)
        return 1;
    const int sig = stopped ? stopped : WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (sig) {
        signal(sig, SIG_DFL);
        sigprocmask(SIG_SETMASK, &old, nullptr);
        raise(sig);
    }
    if (leftInShm || leftIpc)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

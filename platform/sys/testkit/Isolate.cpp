// phonetest-isolate PROGRAM [ARG...]: runs one test so that it leaves
// nothing behind, however it ends (passed, failed, Ctrl-C, killed at its
// time limit).
//
// - Where it may, the test gets a /tmp of its own (a fresh tmpfs, TMPDIR
//   pointing there; PHONE_TEST_OWN_TMP=1 says so) and message queues of its
//   own: both vanish with its last process. Root gets mount and IPC
//   namespaces; a user who is not root gets them inside a user namespace
//   that maps only its own uid (it keeps its uid and has no rights more;
//   files of other users show as nobody's there). Where both are refused,
//   the test shares the host's /tmp and queues.
// - As root, every folder on the way to the checkout and the build that
//   others cannot enter (a 0700 home) is opened in that namespace alone: a
//   tmpfs over it (its owner, its mode with search for all) with each of
//   its entries bound back at its path. So a test that runs a program as
//   another user reaches the checkout wherever it lives; the host's folders
//   stay as they are.
// - Every process the test starts comes back to this process when orphaned
//   (a child subreaper), so while this process lives, what the test left is
//   the tree below it. When the test ends, or this process is told to stop,
//   what is left gets SIGTERM, a short grace, then SIGKILL.
// - Should this process be killed outright (SIGKILL to it alone), its
//   orphans go to init: a keeper it started in a session of its own then
//   kills whatever carries the test's mark (PHONE_TEST_RUN in the
//   environment, inherited by every process the test starts), at once.
// - Python writes no byte code into the checkout; Qt's runtime folder is
//   the test's own.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kMarkVar[] = "PHONE_TEST_RUN";
// What a process left at the test's end has to end after its SIGTERM.
const int kGraceMs = 2000;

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

// Ends what is left: SIGTERM (and SIGCONT for a stopped one) and up to
// grace_ms for it to end, then SIGKILL until nothing is left (bounded: a
// process stuck in the kernel cannot be helped).
void EndLeft(const std::string &mark, bool tree, int grace_ms)
{
    std::set<pid_t> left = Left(mark, tree);
    if (grace_ms > 0 && !left.empty()) {
        Signal(left, SIGTERM);
        Signal(left, SIGCONT);
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long end = now.tv_sec * 1000LL + now.tv_nsec / 1000000 + grace_ms;
        while (!left.empty() && now.tv_sec * 1000LL + now.tv_nsec / 1000000 < end) {
            usleep(10000);
            clock_gettime(CLOCK_MONOTONIC, &now);
            while (waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            left = Left(mark, tree);
        }
    }
    for (int round = 0; round < 1000 && !left.empty(); round++) {
        Signal(left, SIGKILL);
        usleep(10000);
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        left = Left(mark, tree);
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

bool WriteFile(const char *path, const std::string &text)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = write(fd, text.data(), text.size()) == (ssize_t)text.size();
    close(fd);
    return written;
}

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
        WriteFile("/proc/self/setgroups", "deny");
        if (!WriteFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
            !WriteFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
            return false;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A fresh /tmp, where it hides neither the checkout nor the build.
bool OwnTmp()
{
    if (InTmp(PHONE_TEST_SOURCE_DIR "/") || InTmp(PHONE_TEST_BINARY_DIR "/"))
        return false;
    return mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") == 0;
}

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

// Opens each folder on the way to path (itself too) that others cannot enter.
void OpenWayTo(const std::string &path)
{
    std::string dir;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty())
            continue;
        dir += "/" + part;
        struct stat st {};
        if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && !(st.st_mode & S_IXOTH) && !OpenFolder(dir, st))
            fprintf(stderr, "phonetest-isolate: cannot open %s to other users for the test\n", dir.c_str());
    }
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
    const std::string mark = std::string(kMarkVar) + "=" + std::to_string(getpid()) + "-" +
                             std::to_string(StartTime(getpid()));
    signal(SIGCHLD, SIG_DFL);
    int keepFd = -1;
    StartKeeper(mark, &keepFd);
    setenv(kMarkVar, mark.c_str() + sizeof kMarkVar, 1);
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    const bool ownNamespace = OwnNamespace();
    if (ownNamespace && geteuid() == 0) {
        OpenWayTo(PHONE_TEST_SOURCE_DIR);
        OpenWayTo(PHONE_TEST_BINARY_DIR);
    }
    if (ownNamespace && OwnTmp()) {
        setenv("TMPDIR", "/tmp", 1);
        setenv("PHONE_TEST_OWN_TMP", "1", 1);
        MakeRuntimeDir("/tmp/runtime");
    } else {
        unsetenv("PHONE_TEST_OWN_TMP");
        MakeRuntimeDir(PHONE_TEST_BINARY_DIR "/test-runtime");
    }
    setenv("PYTHONDONTWRITEBYTECODE", "1", 1);

    // A stop, or a child that ended, is taken as it comes.
    sigset_t stops, waited;
    sigemptyset(&stops);
    for (const int sig : { SIGINT, SIGTERM, SIGHUP, SIGQUIT })
        sigaddset(&stops, sig);
    waited = stops;
    sigaddset(&waited, SIGCHLD);
    sigset_t old;
    sigprocmask(SIG_BLOCK, &waited, &old);

    const pid_t test = fork();
    if (test == 0) {
        sigprocmask(SIG_SETMASK, &old, nullptr);
        execvp(argv[1], argv + 1);
        fprintf(stderr, "phonetest-isolate: cannot start %s: %s\n", argv[1], strerror(errno));
        _exit(127);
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
    const int sig = stopped ? stopped : WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (sig) {
        signal(sig, SIG_DFL);
        sigprocmask(SIG_SETMASK, &old, nullptr);
        raise(sig);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

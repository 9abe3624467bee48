// phonetest-isolate PROGRAM [ARG...]: runs one test so that it leaves
// nothing behind, however it ends (passed, failed, Ctrl-C, killed at its
// time limit).
//
// - Where it may (root, mount and IPC namespaces allowed), the test gets a
//   /tmp of its own (a fresh tmpfs, TMPDIR pointing there) and message
//   queues of its own: both vanish with its last process.
// - Every process the test starts carries its mark (PHONE_TEST_RUN in the
//   environment) and, orphaned, comes back to this process (a child
//   subreaper). When the test ends, or this process is told to stop, what
//   is left of them is killed. Should this process be killed outright, a
//   keeper it started in a session of its own kills the marked ones.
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
#include <set>
#include <sstream>
#include <string>

namespace {

const char kMarkVar[] = "PHONE_TEST_RUN";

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
// its parent's pid in *ppid.
unsigned long long StartTime(pid_t pid, pid_t *ppid = nullptr)
{
    const std::string text = ProcFile(pid, "stat");
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long start = 0;
    for (int i = 3; fields >> field; i++) {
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

// The processes that carry the mark, and (tree) those below this process.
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
        if (!StartTime((pid_t)pid, &parent))
            continue;
        links.insert({ (pid_t)pid, parent });
        if (Carries((pid_t)pid, mark))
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
        found.insert(below.begin(), below.end());
    }
    return found;
}

// Kills what is left until nothing is (bounded: a process stuck in the
// kernel cannot be helped).
void EndLeft(const std::string &mark, bool tree)
{
    for (int round = 0; round < 1000; round++) {
        const std::set<pid_t> left = Left(mark, tree);
        if (left.empty())
            return;
        for (const pid_t pid : left)
            kill(pid, SIGKILL);
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        usleep(10000);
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
        EndLeft(mark, false);
        _exit(0);
    }
    close(fds[0]);
    if (keeper < 0)
        close(fds[1]);
    else
        *keepFd = fds[1];
}

bool InTmp(const std::string &path) { return path.rfind("/tmp/", 0) == 0; }

// A /tmp and message queues of the test's own; false where refused (or
// where a fresh /tmp would hide the checkout or the build).
bool OwnTmp()
{
    if (InTmp(PHONE_TEST_SOURCE_DIR "/") || InTmp(PHONE_TEST_BINARY_DIR "/"))
        return false;
    if (geteuid() != 0 || unshare(CLONE_NEWNS | CLONE_NEWIPC) != 0)
        return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") == 0;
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

    if (OwnTmp()) {
        setenv("TMPDIR", "/tmp", 1);
        MakeRuntimeDir("/tmp/runtime");
    } else {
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
    EndLeft(mark, true);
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

// phonetest::EnterNamespaces as each run takes it: root's way in root's
// run, a user's (a user namespace nested in the test's) in a user's run
// and in root's run again as phonetest-isolate's mapped user (the as_user/
// entries). The namespaces asked for are entered with the rights to use
// them; only the kernel's refusals (EPERM, EACCES, ENOSPC, EUSERS) are the
// host's, any other error of unshare is a failure of ours.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "phonetest/Namespaces.h"

namespace {

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
#error "the seccomp filter below names this machine's architecture"
#endif

ino_t Namespace(const char *kind)
{
    struct stat st {};
    return stat((std::string("/proc/self/ns/") + kind).c_str(), &st) == 0 ? st.st_ino : 0;
}

// The kernel's answer to unshare replaced by error: every call, or only
// the one whose flags are just flags (the namespaces themselves, after a
// user's user namespace). In this process and its children, for good.
bool UnshareFails(int error, long flags = -1)
{
    std::vector<sock_filter> f{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_unshare, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    if (flags >= 0) {
        f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])));
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (unsigned)flags, 1, 0));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    }
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned)error));
    sock_fprog prog{ (unsigned short)f.size(), f.data() };
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

bool LoopbackUp()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq ifr{};
    strcpy(ifr.ifr_name, "lo");
    const bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &ifr) == 0 && (ifr.ifr_flags & IFF_UP);
    if (fd >= 0)
        close(fd);
    return up;
}

struct Entered {
    phonetest::NamespaceResult result;
    std::string wrong;  // what is not as asked once entered
};

// EnterNamespaces(flags) in a child of this (one-threaded) process, after
// prepare; what it answered and what of the namespaces is not as asked.
template <class Prepare>
Entered InChild(int flags, Prepare prepare)
{
    int fds[2];
    if (pipe(fds) != 0)
        return { { phonetest::NamespaceResult::Failed, strerror(errno) }, "" };
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string wrong;
        const uid_t uid = geteuid();
        const ino_t user = Namespace("user"), net = Namespace("net"), mnt = Namespace("mnt");
        if (!prepare())
            wrong += "the test's seccomp filter could not be set: " + std::string(strerror(errno)) + "; ";
        const phonetest::NamespaceResult r = phonetest::EnterNamespaces(flags);
        if (r.kind == phonetest::NamespaceResult::Entered) {
            if (geteuid() != uid)
                wrong += "uid " + std::to_string(uid) + " became " + std::to_string(geteuid()) + "; ";
            if ((Namespace("user") != user) != (uid != 0))
                wrong += uid ? "a user's user namespace not nested; " : "root in a user namespace; ";
            if ((Namespace("net") != net) != bool(flags & CLONE_NEWNET))
                wrong += "the network namespace not as asked; ";
            if ((flags & CLONE_NEWNET) && !LoopbackUp())
                wrong += "the new loopback down; ";
            if ((Namespace("mnt") != mnt) != bool(flags & CLONE_NEWNS))
                wrong += "the mount namespace not as asked; ";
            // (the right to mount there: what the cases use it for)
            char dir[] = "/tmp/ns-mount-XXXXXX";
            if ((flags & CLONE_NEWNS) && (!mkdtemp(dir) || mount("tmpfs", dir, "tmpfs", 0, "size=64k") != 0))
                wrong += "no tmpfs mounted in the new mount namespace: " + std::string(strerror(errno)) + "; ";
            if (flags & CLONE_NEWNS) {
                umount2(dir, MNT_DETACH);
                rmdir(dir);
            }
        }
        const std::string text = std::to_string((int)r.kind) + "\n" + r.why + "\n" + wrong;
        (void)!write(fds[1], text.data(), text.size());
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR);)
        if (n > 0)
            text.append(buf, (size_t)n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const size_t a = text.find('\n'), b = a == std::string::npos ? a : text.find('\n', a + 1);
    if (child < 0 || b == std::string::npos || !WIFEXITED(status))
        return { { phonetest::NamespaceResult::Failed, "the child ended without its answer (status " +
                                                         std::to_string(status) + "): " + text },
                 "" };
    return { { (phonetest::NamespaceResult::Kind)std::stoi(text.substr(0, a)), text.substr(a + 1, b - a - 1) },
             text.substr(b + 1) };
}

// The entry's user: the wrapper's mapped one (PHONE_TEST_MAPPED_USER, set
// by the as_user/ entries alone) runs with no rights at all, as a user.
TEST(EntryUser, IsTheOneTheEntryNames)
{
    std::ifstream status("/proc/self/status");
    std::string line, effective;
    while (std::getline(status, line))
        if (line.rfind("CapEff:", 0) == 0)
            effective = line.substr(line.find_first_not_of(" \t", 7));
    if (getenv("PHONE_TEST_MAPPED_USER")) {
        EXPECT_NE(geteuid(), 0u) << "an as_user/ entry runs as root";
        EXPECT_EQ(effective, "0000000000000000") << "an as_user/ entry holds rights";
    }
}

// A case that skips where its environment asks it to (PHONE_TEST_CASE_SKIPS):
// its as_user/ entry then fails (tests/suite/isolate_test.py).
TEST(EntryUser, SkipsWhereAsked)
{
    if (getenv("PHONE_TEST_CASE_SKIPS"))
        GTEST_SKIP() << "asked to skip";
}

struct Asked {
    const char *name;
    int flags;
};

class EnterNamespacesTest : public ::testing::TestWithParam<Asked> {};

TEST_P(EnterNamespacesTest, EntersWhatIsAskedWithTheRightsToUseIt)
{
    const Entered e = InChild(GetParam().flags, [] { return true; });
    if (e.result.kind == phonetest::NamespaceResult::Refused)
        GTEST_SKIP() << e.result.why;
    ASSERT_EQ(e.result.kind, phonetest::NamespaceResult::Entered) << e.result.why;
    EXPECT_EQ(e.wrong, "");
}

INSTANTIATE_TEST_SUITE_P(Flags, EnterNamespacesTest,
                         ::testing::Values(Asked{ "RightsAlone", 0 }, Asked{ "Mount", CLONE_NEWNS },
                                           Asked{ "Network", CLONE_NEWNET },
                                           Asked{ "MountAndNetwork", CLONE_NEWNS | CLONE_NEWNET }),
                         [](const auto &info) { return std::string(info.param.name); });

struct Answer {
    const char *name;
    int error;
    bool refusal;  // the host's, the case skipped; else a failure of ours
};

// Which unshare answers: every one (a user's first is its user namespace),
// or the namespaces' own after it.
enum class Which { Every, Namespaces };

class UnshareAnswerTest : public ::testing::TestWithParam<std::tuple<Answer, Which>> {};

TEST_P(UnshareAnswerTest, OnlyTheKernelsRefusalsAreTheHosts)
{
    const auto [answer, which] = GetParam();
    const int flags = CLONE_NEWNET;
    const Entered e = InChild(flags, [&] { return UnshareFails(answer.error, which == Which::Every ? -1 : flags); });
    ASSERT_EQ(e.wrong, "");
    const std::string said = answer.error == ENOSPC ? "its limit of namespaces" : strerror(answer.error);
    if (answer.refusal) {
        EXPECT_EQ(e.result.kind, phonetest::NamespaceResult::Refused) << e.result.why;
        EXPECT_NE(e.result.why.find("the host refuses"), std::string::npos) << e.result.why;
        EXPECT_NE(e.result.why.find("a network namespace"), std::string::npos) << e.result.why;
    } else {
        EXPECT_EQ(e.result.kind, phonetest::NamespaceResult::Failed) << e.result.why;
    }
    EXPECT_NE(e.result.why.find(said), std::string::npos) << e.result.why;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, UnshareAnswerTest,
    ::testing::Combine(::testing::Values(Answer{ "EPERM", EPERM, true }, Answer{ "EACCES", EACCES, true },
                                         Answer{ "ENOSPC", ENOSPC, true }, Answer{ "EUSERS", EUSERS, true },
                                         Answer{ "EINVAL", EINVAL, false }, Answer{ "ENOMEM", ENOMEM, false },
                                         Answer{ "EBUSY", EBUSY, false }),
                       ::testing::Values(Which::Every, Which::Namespaces)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Which::Every ? "_EveryUnshare" : "_TheNamespacesUnshare");
    });

}  // namespace

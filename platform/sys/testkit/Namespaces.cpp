// phonetest/Namespaces.h: a test's own namespaces, for root and a user.
#include "phonetest/Namespaces.h"
#include "phonetest/HostRefusals.h"
#include "phonetest/UserNamespace.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace phonetest {
namespace {

std::string Named(int flags)
{
    std::string names;
    if (flags & CLONE_NEWNS)
        names = "a mount namespace";
    if (flags & CLONE_NEWNET)
        names += std::string(names.empty() ? "" : " and ") + "a network namespace";
    return names.empty() ? "a user namespace" : names;
}

// ENOSPC from unshare means a namespace limit was hit; strerror would say "No space left on
// device" and send the reader to look at disks.
NamespaceResult Refused(const std::string &what, int error, int flags)
{
    const std::string why = error == ENOSPC ? "its limit of namespaces is reached: /proc/sys/user/max_*_namespaces"
                                            : strerror(error);
    return { NamespaceResult::Refused,
             "the host refuses " + what + " here (" + why + "): the test needs " + Named(flags) };
}

NamespaceResult Failed(const std::string &what, int error = 0)
{
    return { NamespaceResult::Failed, what + (error ? std::string(": ") + strerror(error) : std::string()) };
}

// Each thread has one entry in /proc/self/task, so the names not starting with a dot are counted.
// A folder that cannot be opened gives 0, which EnterNamespaces turns down just as it does 2.
int Threads()
{
    int n = 0;
    if (DIR *d = opendir("/proc/self/task")) {
        while (dirent *e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

// Every capability this process has, kept across the programs it starts
// (as ambient ones: they start as the user, not as root).
bool KeepCapabilities()
{
    __user_cap_header_struct header{ _LINUX_CAPABILITY_VERSION_3, 0 };
    // Version 3 of the capability call splits each 64-bit set into two 32-bit words, hence two
    // elements.
    __user_cap_data_struct data[2] {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // The kernel raises a capability to ambient only when it is both permitted and inheritable, so
    // this and the capset come before the loop.
    for (auto &d : data)
        d.inheritable = d.permitted;
    if (syscall(SYS_capset, &header, data) != 0)
        return false;
    for (int cap = 0; cap <= 63; cap++) {
        // Capability 38, for example, is word 1, bit 6.
        const bool held = data[cap / 32].permitted & (1u << (cap % 32));
        if (held && prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, cap, 0, 0) != 0)
            return false;
    }
    return true;
}

bool LoopbackUp()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq ifr{};
    strcpy(ifr.ifr_name, "lo");
    // SIOCSIFFLAGS writes the whole flag word, so the present flags are read first and IFF_UP is
    // added to them. A failed read stops before the write.
    const bool up = ioctl(fd, SIOCGIFFLAGS, &ifr) == 0 && (ifr.ifr_flags |= IFF_UP, ioctl(fd, SIOCSIFFLAGS, &ifr) == 0);
    close(fd);
    return up;
}

}  // namespace

NamespaceResult EnterNamespaces(int flags)
{
    // Root has the rights already and goes straight to the unshare of flags.
    if (geteuid() != 0) {
        // (tried first: the refusal the host gives a user is the line)
        const int threads = Threads();
        if (threads != 1)
            return Failed("the test runs " + std::to_string(threads) +
                          " threads before it asks for its namespaces: a user namespace takes one");
        // Both ids are read before the unshare: inside a user namespace that has no maps yet, they
        // would read as the overflow ids.
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER) != 0)
            return HostRefuses(errno) ? Refused("a user namespace to a user", errno, flags)
                                      : Failed("unshare(CLONE_NEWUSER)", errno);
        if (!MapToItself(uid, gid))
            return Failed("the user namespace's uid and gid maps", errno);
        // Comes after the unshare, since it is the new user namespace that gives the process its
        // full permitted set.
        if (!KeepCapabilities())
            return Failed("the capabilities kept for the test's programs", errno);
    }
    // With flags of 0 a user stops at the user namespace, and root changes nothing.
    if (flags && unshare(flags) != 0)
        return HostRefuses(errno) ? Refused(Named(flags) + (geteuid() != 0 ? " in a user's namespace" : ""), errno, flags)
                                  : Failed("unshare of " + Named(flags), errno);
    // The new namespace starts as a copy of the old one's mounts, and shared ones would still pass
    // mounts between the two. MS_REC reaches those below / too.
    if ((flags & CLONE_NEWNS) && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Failed("the new mount namespace's mounts made private", errno);
    if ((flags & CLONE_NEWNET) && !LoopbackUp())
        return Failed("the new network namespace's loopback up", errno);
    return {};
}

}  // namespace phonetest

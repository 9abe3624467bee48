// The test's msgget, semget and shmget reach this process through a
// seccomp listener. One that may make an object of a key (IPC_CREAT) goes
// on as asked, its key noted when no object had it yet; one of no key
// (IPC_PRIVATE) is made here, for the test, so that its id is known (but
// for a process of another user or IPC namespace than the wrapper's: its
// call goes on unnoted).
#include "IpcWatch.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/prctl.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ipcwatch {
namespace {

#if defined(__x86_64__)
const unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
const unsigned kArch = AUDIT_ARCH_AARCH64;
#else
const unsigned kArch = 0;
#endif

// Each kind: its get call, the argument of its flags, its name.
struct Kind {
    long nr;
    int flagsArg;
    const char *name;
};
const Kind kKinds[] = {
    { SYS_msgget, 1, "message queue" },
    { SYS_semget, 2, "semaphore set" },
    { SYS_shmget, 2, "shared memory segment" },
};

struct Made {
    const Kind *kind;
    key_t key;  // IPC_PRIVATE: id is the one made
    int id;
};

int channel[2] = { -1, -1 };
std::mutex lock;
std::vector<Made> made;

long Get(const Kind &kind, key_t key, unsigned long size, int flags)
{
    return kind.nr == SYS_msgget ? syscall(kind.nr, key, flags) : syscall(kind.nr, key, size, flags);
}

// The object's key where id is one of its kind, else -1 (none).
long long KeyOf(const Kind &kind, int id)
{
    if (kind.nr == SYS_msgget) {
        msqid_ds ds {};
        return msgctl(id, IPC_STAT, &ds) == 0 ? (long long)ds.msg_perm.__key : -1;
    }
    if (kind.nr == SYS_semget) {
        semid_ds ds {};
        return semctl(id, 0, IPC_STAT, &ds) == 0 ? (long long)ds.sem_perm.__key : -1;
    }
    shmid_ds ds {};
    return shmctl(id, IPC_STAT, &ds) == 0 ? (long long)ds.shm_perm.__key : -1;
}

void Remove(const Kind &kind, int id)
{
    if (kind.nr == SYS_msgget)
        msgctl(id, IPC_RMID, nullptr);
    else if (kind.nr == SYS_semget)
        semctl(id, 0, IPC_RMID);
    else
        shmctl(id, IPC_RMID, nullptr);
}

std::string Link(const std::string &path)
{
    char target[256];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    return n > 0 ? std::string(target, (size_t)n) : "";
}

bool SharesIpc(pid_t pid)
{
    return Link("/proc/" + std::to_string(pid) + "/ns/ipc") == Link("/proc/self/ns/ipc");
}

// Whether the process has the wrapper's user and group.
bool SameUser(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    unsigned real = 0, effective = 0;
    bool uid = false, gid = false;
    for (std::string line; std::getline(status, line);) {
        if (sscanf(line.c_str(), "Uid: %u %u", &real, &effective) == 2)
            uid = effective == geteuid();
        else if (sscanf(line.c_str(), "Gid: %u %u", &real, &effective) == 2)
            gid = effective == getegid();
    }
    return uid && gid;
}

void Answer(const seccomp_notif &call, seccomp_notif_resp &answer)
{
    answer.id = call.id;
    answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    const Kind *kind = nullptr;
    for (const Kind &k : kKinds)
        if (call.data.nr == k.nr)
            kind = &k;
    const int flags = kind ? (int)call.data.args[kind->flagsArg] : 0;
    if (!kind || !(flags & IPC_CREAT))
        return;
    const key_t key = (key_t)call.data.args[0];
    if (!SharesIpc((pid_t)call.pid))
        return;
    if (key != IPC_PRIVATE) {
        if (Get(*kind, key, 0, 0) < 0 && errno == ENOENT)
            made.push_back({ kind, key, -1 });
        return;
    }
    if (!SameUser((pid_t)call.pid))
        return;
    const long id = Get(*kind, key, call.data.args[1], flags);
    answer.flags = 0;
    if (id < 0) {
        answer.error = -errno;
        return;
    }
    answer.val = id;
    made.push_back({ kind, key, (int)id });
}

void Serve(int listener)
{
    for (;;) {
        pollfd p { listener, POLLIN, 0 };
        if (poll(&p, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (!(p.revents & POLLIN))
            break;  // (every process of the test is gone)
        seccomp_notif call {};
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0)
            continue;  // (the caller ended meanwhile)
        seccomp_notif_resp answer {};
        std::lock_guard<std::mutex> held(lock);
        Answer(call, answer);
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer) != 0 && answer.flags == 0 && answer.val >= 0 &&
            answer.error == 0) {
            // (ended before it had its id: removed here)
            Remove(*made.back().kind, made.back().id);
            made.pop_back();
        }
    }
    close(listener);
}

// One byte and room for a descriptor: how the listener passes over the
// channel from the test to the wrapper.
struct FdMessage {
    char byte = 0;
    iovec part { &byte, 1 };
    alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))] {};
    msghdr message {};
    FdMessage()
    {
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = space;
        message.msg_controllen = sizeof space;
    }
    FdMessage(const FdMessage &) = delete;
    FdMessage &operator=(const FdMessage &) = delete;
};

}  // namespace

bool Prepare()
{
    return kArch != 0 && socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channel) == 0;
}

void InChild()
{
    close(channel[0]);
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (unsigned)SYS_msgget, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (unsigned)SYS_semget, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (unsigned)SYS_shmget, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
    };
    sock_fprog program { (unsigned short)(sizeof code / sizeof code[0]), code };
    if (geteuid() != 0)
        prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    const int listener = (int)syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program);
    if (listener < 0) {
        fprintf(stderr, "phonetest-isolate: cannot note the SysV IPC objects the test makes (a seccomp listener: %s):"
                        " one it leaves stays on the host\n", strerror(errno));
        close(channel[1]);
        return;
    }
    FdMessage m;
    cmsghdr *rights = CMSG_FIRSTHDR(&m.message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    memcpy(CMSG_DATA(rights), &listener, sizeof listener);
    sendmsg(channel[1], &m.message, 0);
    close(listener);
    close(channel[1]);
}

void Start()
{
    close(channel[1]);
    FdMessage m;
    ssize_t n;
    while ((n = recvmsg(channel[0], &m.message, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
    }
    close(channel[0]);
    const cmsghdr *rights = n > 0 ? CMSG_FIRSTHDR(&m.message) : nullptr;
    if (!rights || rights->cmsg_type != SCM_RIGHTS)
        return;
    int listener;
    memcpy(&listener, CMSG_DATA(rights), sizeof listener);
    std::thread(Serve, listener).detach();
}

bool Left()
{
    std::lock_guard<std::mutex> held(lock);
    bool left = false;
    for (const Made &m : made) {
        const int id = m.key == IPC_PRIVATE ? m.id : (int)Get(*m.kind, m.key, 0, 0);
        if (id < 0 || KeyOf(*m.kind, id) != (long long)m.key)
            continue;
        fprintf(stderr, "phonetest-isolate: the test left the SysV %s of key 0x%08x (id %d): a test removes the IPC"
                        " objects it makes (removed now)\n", m.kind->name, (unsigned)m.key, id);
        Remove(*m.kind, id);
        left = true;
    }
    made.clear();
    return left;
}

}  // namespace ipcwatch

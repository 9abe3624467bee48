// The shared work queue, kernel UDP sockets (loopback only) and the check
// that nothing sleeps in timer, tasklet or spin-lock context.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>
#include <algorithm>

#include "KernelState.h"
extern "C" {
#include <linux/slab.h>
}

namespace simkernel {

// Layouts of the kernel headers' socket records (linux/socket.h, in.h).
struct KSocket {
    // The host UDP socket. Modules hold the whole record as an opaque struct socket pointer, which
    // the functions below cast back.
    int fd;
    int type;
};
struct KKvec {
    void *base;
    size_t len;
};
struct KMsghdr {
    void *name;
    int namelen;
    KKvec *iov;
    size_t iovlen;
    void *control;
    size_t controllen;
    unsigned flags;
};
struct KSockaddrIn {
    unsigned short family;
    // Port and address are in network byte order, so kernel_sendmsg copies them to the host
    // address unchanged.
    uint16_t port;
    uint32_t addr;
    unsigned char pad[8];
};
// kernel_sendmsg reads the caller's address through this type and checks namelen against its size.
static_assert(sizeof(KSockaddrIn) == 16, "sockaddr_in layout");

FileOp::~FileOp()
{
    // Only the outermost operation starts the work: going from depth 2 to 1 runs nothing, from 1
    // to 0 empties the queue.
    if (--K().fileOpDepth == 0)
        RunWork();
}

void RunWork()
{
    Kernel &k = K();
    // When one of these conditions holds, the items simply stay queued for a later call. The
    // workRunning test also stops a work function that schedules more work from nesting; the loop
    // below picks the new item up.
    if (k.timerDepth > 0 || k.bhDisabled > 0 || k.fileOpDepth > 0 || k.spinDepth > 0 || k.workRunning)
        return;
    k.workRunning = true;
    while (!k.work.empty()) {
        struct work_struct *w = k.work.front();
        k.work.pop_front();
        // The item leaves the queue and loses its pending mark before its function runs, so the
        // function can schedule the same item again. Nothing touches w after the call.
        w->pending = 0;
        pid_t saved = k.curPid;
        k.curPid = 0;
        w->func(w);
        k.curPid = saved;
    }
    k.workRunning = false;
}

// Reports and counts the call but doesn't stop it: the caller carries on.
void MightSleep(const char *what)
{
    Kernel &k = K();
    if (k.timerDepth == 0 && k.spinDepth == 0)
        return;
    k.contextViolations++;
    Logf("<3>BUG: sleeping function called from invalid context: %s (%s)\n", what,
         k.spinDepth > 0 ? "spin lock held" : "timer context");
    fprintf(stderr, "kernel: sleeping function called from invalid context: %s\n", what);
}

void ResetWork()
{
    Kernel &k = K();
    // The records outlive the queue, and schedule_work would refuse one still marked pending.
    for (auto *w : k.work)
        w->pending = 0;
    k.work.clear();
    k.workRunning = false;
    k.spinDepth = 0;
    k.contextViolations = 0;
    for (int fd : k.sockets)
        close(fd);
    k.sockets.clear();
}

}  // namespace simkernel

using namespace simkernel;

extern "C" {

// Returns 0 if the item is already queued. Otherwise the work may have run by the time this
// returns, when no condition in RunWork holds it back.
int schedule_work(struct work_struct *work)
{
    if (work->pending)
        return 0;
    work->pending = 1;
    K().work.push_back(work);
    RunWork();
    return 1;
}

// Finds only items still waiting; one whose function is running has already left the queue and
// gives 0.
int cancel_work_sync(struct work_struct *work)
{
    Kernel &k = K();
    for (auto it = k.work.begin(); it != k.work.end(); ++it)
        if (*it == work) {
            k.work.erase(it);
            work->pending = 0;
            return 1;
        }
    return 0;
}

void flush_scheduled_work(void) { RunWork(); }

unsigned long KernelContextViolations(void) { return K().contextViolations; }

__be32 in_aton(const char *str)
{
    struct in_addr a;
    if (!str || inet_pton(AF_INET, str, &a) != 1)
        return 0;
    // The result is in network byte order, ready for KSockaddrIn.
    return a.s_addr;
}

int sock_create_kern(int family, int type, int protocol, struct socket **res)
{
    *res = nullptr;
    if (family != AF_INET || type != SOCK_DGRAM || (protocol != 0 && protocol != IPPROTO_UDP))
        return -EAFNOSUPPORT;
    KSocket *s = static_cast<KSocket *>(kzalloc(sizeof(KSocket), GFP_KERNEL));
    if (!s)
        return -ENOMEM;
    s->fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s->fd < 0) {
        // errno is saved first because kfree might change it.
        int err = errno;
        kfree(s);
        return -err;
    }
    s->type = type;
    K().sockets.insert(s->fd);
    *res = reinterpret_cast<struct socket *>(s);
    return 0;
}

void sock_release(struct socket *sock)
{
    KSocket *s = reinterpret_cast<KSocket *>(sock);
    if (!s)
        return;
    // Closes only a descriptor still in the set. After ResetWork the number may belong to another
    // file.
    if (K().sockets.erase(s->fd))
        close(s->fd);
    kfree(s);
}

int kernel_sendmsg(struct socket *sock, struct msghdr *msg, struct kvec *vec, size_t num, size_t len)
{
    MightSleep("kernel_sendmsg");
    KSocket *s = reinterpret_cast<KSocket *>(sock);
    const KMsghdr *m = reinterpret_cast<const KMsghdr *>(msg);
    if (!s || !m || !m->name || m->namelen < (int)sizeof(KSockaddrIn))
        return -EINVAL;
    const KSockaddrIn *to = static_cast<const KSockaddrIn *>(m->name);
    if (to->family != AF_INET)
        return -EAFNOSUPPORT;
    // Only loopback: the simulated board never reaches other hosts.
    if ((ntohl(to->addr) >> 24) != 127)
        return -ENETUNREACH;
    struct sockaddr_in dest;
    memset(&dest, 0, sizeof dest);
    dest.sin_family = AF_INET;
    dest.sin_port = to->port;
    dest.sin_addr.s_addr = to->addr;
    std::vector<struct iovec> iov;
    const KKvec *kv = reinterpret_cast<const KKvec *>(vec);
    size_t total = 0;
    for (size_t i = 0; i < num && total < len; i++) {
        // The last piece is cut so that the total never passes len: pieces of 4 and 10 bytes with
        // len 8 send 4 and 4.
        size_t n = std::min(kv[i].len, len - total);
        iov.push_back({ kv[i].base, n });
        total += n;
    }
    struct msghdr hm;
    memset(&hm, 0, sizeof hm);
    hm.msg_name = &dest;
    hm.msg_namelen = sizeof dest;
    hm.msg_iov = iov.data();
    hm.msg_iovlen = iov.size();
    // MSG_DONTWAIT makes a full send buffer return an error at once and not stall the simulator.
    ssize_t n = sendmsg(s->fd, &hm, MSG_NOSIGNAL | MSG_DONTWAIT);
    return n < 0 ? -errno : (int)n;
}

}  // extern "C"

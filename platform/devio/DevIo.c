#define _GNU_SOURCE
#include "devio/DevIo.h"
#include "devio/DevWire.h"

#include <errno.h>
#include <linux/futex.h>
#include <poll.h>
#include <pthread.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include "phonesys/Path.h"

/* Replacement backend (tests); NULL: the board simulator. */
static const DevBackend_t *backend;

void DevSetBackend(const DevBackend_t *b)
{
    backend = b;
}

/* One connection per thread, so that a waiting read in one thread does not
 * hold up the others; reopened after a fork. */
static __thread int wireFd = -1;
static __thread pid_t wirePid;
/* The connection's status page and wake descriptor, once asked for. */
static __thread DevWirePage_t *wirePage;
static __thread int pageAsked;
static __thread int wakeFd = -1;
static __thread unsigned long wireCalls;
/* When the socket was last found quiet (LinkStands). */
static __thread uint64_t linkCheckedUs;

unsigned long DevWireCalls(void)
{
    return wireCalls;
}

/* This process's id, asked once and again in a forked child. */
static pid_t selfPid;
static pthread_once_t selfOnce = PTHREAD_ONCE_INIT;

static void SelfForked(void)
{
    __atomic_store_n(&selfPid, 0, __ATOMIC_RELAXED);
}

static void SelfWatchForks(void)
{
    pthread_atfork(NULL, NULL, SelfForked);
}

static pid_t SelfPid(void)
{
    pid_t pid = __atomic_load_n(&selfPid, __ATOMIC_RELAXED);
    if (pid == 0) {
        pthread_once(&selfOnce, SelfWatchForks);
        pid = getpid();
        __atomic_store_n(&selfPid, pid, __ATOMIC_RELAXED);
    }
    return pid;
}

/* 1 when this thread holds a connection made in this process. */
static int WireKept(void)
{
    return wireFd >= 0 && wirePid == SelfPid();
}

static void WireDrop(void)
{
    if (wireFd >= 0)
        close(wireFd);
    wireFd = -1;
    if (wirePage)
        munmap(wirePage, sizeof *wirePage);
    wirePage = NULL;
    pageAsked = 0;
    if (wakeFd >= 0)
        close(wakeFd);
    wakeFd = -1;
    linkCheckedUs = 0;
}

static int WireConnect(void)
{
    if (WireKept())
        return wireFd;
    if (wireFd >= 0)
        WireDrop();  /* our copies of the parent's, before a fork */
    struct sockaddr_un addr;
    memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (!SysPathResolve(DEVWIRE_SOCKET, addr.sun_path, sizeof addr.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, (struct sockaddr *)&addr, sizeof addr) != 0) {
        close(fd);
        errno = ENOENT;  /* no simulator: as if the device node were missing */
        return -1;
    }
    /* The simulator reads and writes our buffers; allow it where the host
     * restricts that to a declared tracer. */
    struct ucred cred;
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0)
        prctl(PR_SET_PTRACER, (unsigned long)cred.pid, 0, 0, 0);
    wireFd = fd;
    wirePid = SelfPid();
    return fd;
}


static int SendAll(int fd, const void *buf, size_t len)
{
    const char *p = buf;
    while (len > 0) {
        ssize_t n = send(fd, p, len, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        p += n;
        len -= (size_t)n;
    }
    return 1;
}

static int RecvAll(int fd, void *buf, size_t len, int *passedFd)
{
    char *p = buf;
    while (len > 0) {
        struct iovec iov = { p, len };
        char ctl[CMSG_SPACE(sizeof(int))];
        struct msghdr msg;
        memset(&msg, 0, sizeof msg);
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = ctl;
        msg.msg_controllen = sizeof ctl;
        ssize_t n = recvmsg(fd, &msg, MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        for (struct cmsghdr *cm = CMSG_FIRSTHDR(&msg); cm; cm = CMSG_NXTHDR(&msg, cm))
            if (cm->cmsg_level == SOL_SOCKET && cm->cmsg_type == SCM_RIGHTS) {
                int got;
                memcpy(&got, CMSG_DATA(cm), sizeof got);
                if (passedFd && *passedFd < 0)
                    *passedFd = got;
                else
                    close(got);
            }
        p += n;
        len -= (size_t)n;
    }
    return 1;
}

/* One request and its reply. Returns rc (>= 0) or -1 with errno. */
static long long WireCall(uint32_t op, int h, uint64_t a, uint64_t b, const void *payload, uint32_t payloadLen,
                          void *out, uint32_t outMax, int *passedFd)
{
    /* A kept connection may lead to a simulator that has gone (restarted):
     * then the request never ran, and it goes once more on a new one. */
    int fresh = !WireKept();
    int fd = WireConnect();
    if (fd < 0)
        return -1;
    DevWireRequest_t req;
    memset(&req, 0, sizeof req);
    req.op = op;
    req.h = h;
    req.a = a;
    req.b = b;
    req.payloadLen = payloadLen;
    DevWireReply_t rep;
    wireCalls++;
    if (!SendAll(fd, &req, sizeof req) || (payloadLen && !SendAll(fd, payload, payloadLen)) ||
        !RecvAll(fd, &rep, sizeof rep, passedFd)) {
        WireDrop();
        if (!fresh)
            return WireCall(op, h, a, b, payload, payloadLen, out, outMax, passedFd);
        errno = EIO;
        return -1;
    }
    if (rep.payloadLen) {
        char scratch[DEVWIRE_MAX_PAYLOAD];
        if (rep.payloadLen > DEVWIRE_MAX_PAYLOAD || !RecvAll(fd, scratch, rep.payloadLen, NULL)) {
            WireDrop();
            errno = EIO;
            return -1;
        }
        memcpy(out, scratch, rep.payloadLen < outMax ? rep.payloadLen : outMax);
    }
    if (rep.rc < 0) {
        errno = (int)-rep.rc;
        return -1;
    }
    return rep.rc;
}

/* With a replacement backend the call goes there: fail with ENOSYS where it
 * lacks the member. */
#define DEV_BACKEND(member, fail, ...)                         \
    do {                                                       \
        if (backend) {                                         \
            if (!backend->member) {                            \
                errno = ENOSYS;                                \
                return fail;                                   \
            }                                                  \
            return backend->member(backend->ctx, __VA_ARGS__); \
        }                                                      \
    } while (0)

static DevWirePage_t *PageMap(void);

/* The page of this thread's connection, asked for once per connection;
 * NULL without a simulator or one that has none. */
static DevWirePage_t *PageHere(void)
{
    if (WireKept() && (wirePage || pageAsked))
        return wirePage;
    if (WireConnect() < 0)
        return NULL;
    pageAsked = 1;
    return PageMap();
}

static uint64_t MonoUs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000u + (uint64_t)ts.tv_nsec / 1000u;
}

/* The socket is looked at for a stray byte at most this often. */
#define LINK_CHECK_US 100000u

/* The page speaks for the simulator only while the connection stands. A
 * simulator that went, or dropped this connection, leaves the page's
 * `alive` word without its owner (DevWire.h): seen at once, with no system
 * call. A stray byte on the socket (a simulator out of step) sends the call
 * across to find out; it is noticed within LINK_CHECK_US. */
static int LinkStands(void)
{
    if (!WireKept() || !wirePage)
        return 0;
    uint32_t alive = __atomic_load_n(&wirePage->alive.word, __ATOMIC_ACQUIRE);
    if ((alive & FUTEX_TID_MASK) == 0 || (alive & FUTEX_OWNER_DIED))
        return 0;
    uint64_t now = MonoUs();
    if (now - linkCheckedUs < LINK_CHECK_US)
        return 1;
    struct pollfd link = { wireFd, POLLIN, 0 };
    if (poll(&link, 1, 0) != 0)
        return 0;
    linkCheckedUs = now;
    return 1;
}

/* A read the page answers: the driver would find nothing. */
static int PageReadEmpty(int h, const void *buf, size_t len)
{
    DevWirePage_t *page = PageHere();
    if (!page || len == 0)
        return 0;
    const uint8_t *b = buf;
    for (int i = 0; i < DEVWIRE_PAGE_READS; i++) {
        DevWirePageRead_t *r = &page->read[i];
        if (!__atomic_load_n(&r->used, __ATOMIC_ACQUIRE) || r->h != h || len < r->minLen || b[0] != r->lead)
            continue;
        if (r->checkLen == 4) {
            uint32_t v;
            if (len < (size_t)r->checkOff + 4)
                continue;
            memcpy(&v, b + r->checkOff, 4);
            if (v != r->checkVal)
                continue;
        }
        if (!__atomic_load_n(&r->empty, __ATOMIC_ACQUIRE) || !LinkStands())
            return 0;
        __atomic_fetch_add(&r->taken, 1, __ATOMIC_ACQ_REL);
        return 1;
    }
    return 0;
}

/* This thread's stack, asked for once. */
static __thread uintptr_t stackLow, stackHigh;
static __thread int stackAsked;

/* Copies an ioctl argument of len bytes at arg; 0 where a driver would find
 * the address bad. An argument in the live part of this thread's stack
 * (above the caller's frame) is mapped for sure and read in place; any
 * other goes through the system, which checks it. */
static __attribute__((noinline)) int ArgReads(unsigned long arg, size_t len, uint8_t *out)
{
    if (!stackAsked) {
        stackAsked = 1;
        pthread_attr_t attr;
        void *low;
        size_t size;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            if (pthread_attr_getstack(&attr, &low, &size) == 0) {
                stackLow = (uintptr_t)low;
                stackHigh = stackLow + size;
            }
            pthread_attr_destroy(&attr);
        }
    }
    uintptr_t here = (uintptr_t)__builtin_frame_address(0);
    if (here > stackLow && here < stackHigh && arg >= here && len <= stackHigh - arg) {
        memcpy(out, (const void *)arg, len);
        return 1;
    }
    struct iovec local = { out, len }, remote = { (void *)arg, len };
    return process_vm_readv(SelfPid(), &local, 1, &remote, 1, 0) == (ssize_t)len;
}

/* An ioctl the page answers: the same pure state set as this connection's
 * last, which the driver still holds. */
static int PageSetHeld(int h, unsigned long cmd, unsigned long arg, int *rc)
{
    DevWirePage_t *page = PageHere();
    if (!page)
        return 0;
    uint8_t now[DEVWIRE_SET_MAX];
    for (int i = 0; i < DEVWIRE_PAGE_SETS; i++) {
        DevWirePageSet_t *s = &page->set[i];
        if (!__atomic_load_n(&s->valid, __ATOMIC_ACQUIRE) || s->h != h || s->cmd != cmd || s->len > DEVWIRE_SET_MAX)
            continue;
        if (!ArgReads(arg, s->len, now) || memcmp(now, s->arg, s->len) != 0)
            return 0;
        if (!__atomic_load_n(&s->valid, __ATOMIC_ACQUIRE) || !LinkStands())
            return 0;
        *rc = s->rc;
        return 1;
    }
    return 0;
}

int DevOpen(const char *path, int flags)
{
    DEV_BACKEND(open, -1, path, flags);
    if (!path) {
        errno = EFAULT;
        return -1;
    }
    size_t len = strlen(path) + 1;
    if (len > DEVWIRE_MAX_PAYLOAD) {
        errno = ENAMETOOLONG;
        return -1;
    }
    return (int)WireCall(DEVWIRE_OPEN, -1, (uint64_t)(unsigned)flags, 0, path, (uint32_t)len, NULL, 0, NULL);
}

ssize_t DevRead(int fd, void *buf, size_t len)
{
    DEV_BACKEND(read, -1, fd, buf, len);
    if (PageReadEmpty(fd, buf, len))
        return 0;
    return (ssize_t)WireCall(DEVWIRE_READ, fd, (uint64_t)(uintptr_t)buf, len, NULL, 0, NULL, 0, NULL);
}

ssize_t DevWrite(int fd, const void *buf, size_t len)
{
    DEV_BACKEND(write, -1, fd, buf, len);
    return (ssize_t)WireCall(DEVWIRE_WRITE, fd, (uint64_t)(uintptr_t)buf, len, NULL, 0, NULL, 0, NULL);
}

int DevIoctl(int fd, unsigned long cmd, unsigned long arg)
{
    DEV_BACKEND(ioctl, -1, fd, cmd, arg);
    int held;
    if (PageSetHeld(fd, cmd, arg, &held))
        return held;
    return (int)WireCall(DEVWIRE_IOCTL, fd, cmd, arg, NULL, 0, NULL, 0, NULL);
}

/* Maps this connection's status page; NULL where the simulator has none. */
static DevWirePage_t *PageMap(void)
{
    if (wirePage && WireKept())
        return wirePage;
    int memFd = -1;
    if (WireCall(DEVWIRE_PAGE, -1, 0, 0, NULL, 0, NULL, 0, &memFd) < 0 || memFd < 0) {
        if (memFd >= 0)
            close(memFd);
        return NULL;
    }
    void *p = mmap(NULL, sizeof(DevWirePage_t), PROT_READ | PROT_WRITE, MAP_SHARED, memFd, 0);
    close(memFd);
    if (p == MAP_FAILED)
        return NULL;
    if (((DevWirePage_t *)p)->magic != DEVWIRE_PAGE_MAGIC) {
        munmap(p, sizeof(DevWirePage_t));
        return NULL;
    }
    wirePage = p;
    return wirePage;
}

static DevWirePageSlot_t *PageSlot(DevWirePage_t *page, int h, short events)
{
    for (int i = 0; i < DEVWIRE_PAGE_SLOTS; i++) {
        DevWirePageSlot_t *s = &page->slot[i];
        if (__atomic_load_n(&s->events, __ATOMIC_ACQUIRE) == events && events != 0 && s->h == h)
            return s;
    }
    return NULL;
}

/* The board's jiffy count as the page tells it (DevWire.h). */
static uint64_t PageJiffies(const DevWirePage_t *page)
{
    uint64_t j = __atomic_load_n(&page->jiffies, __ATOMIC_ACQUIRE);
    uint64_t origin = __atomic_load_n(&page->originUs, __ATOMIC_ACQUIRE);
    if (origin != 0) {
        uint64_t now = MonoUs();
        if (now > origin && (now - origin) / DEVWIRE_JIFFY_US > j)
            j = (now - origin) / DEVWIRE_JIFFY_US;
    }
    return j;
}

/* Takes a slot's clock bits: raised once a jiffy has passed since the last
 * take. */
static uint16_t PageClockBits(const DevWirePage_t *page, DevWirePageSlot_t *s, uint16_t mask)
{
    uint16_t clock = s->clock & mask;
    if (clock == 0)
        return 0;
    uint64_t now = PageJiffies(page);
    uint64_t seen = __atomic_load_n(&s->seen, __ATOMIC_ACQUIRE);
    if (now <= seen || !__atomic_compare_exchange_n(&s->seen, &seen, now, 0, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        return 0;
    return clock;
}

/* The fast path: answers from the status page when every descriptor is
 * watched with these events and the connection still stands. Returns the
 * ready count, or -1 where the poll has to cross the socket. */
static int PagePoll(struct pollfd *fds, nfds_t nfds, int timeoutMs)
{
    DevWirePage_t *page = wirePage;
    if (!page || !WireKept() || nfds == 0 || nfds > DEVWIRE_PAGE_SLOTS)
        return -1;
    DevWirePageSlot_t *slots[DEVWIRE_PAGE_SLOTS];
    for (nfds_t i = 0; i < nfds; i++)
        if (!(slots[i] = PageSlot(page, fds[i].fd, fds[i].events)))
            return -1;
    if (!LinkStands())
        return -1;
    int ready = 0;
    for (nfds_t i = 0; i < nfds; i++) {
        uint16_t mask = (uint16_t)fds[i].events | POLLERR | POLLHUP | POLLNVAL;
        uint16_t bits = __atomic_fetch_and(&slots[i]->ready, (uint16_t)~mask, __ATOMIC_ACQ_REL);
        bits |= __atomic_load_n(&slots[i]->level, __ATOMIC_ACQUIRE);
        bits |= PageClockBits(page, slots[i], mask);
        fds[i].revents = (short)(bits & mask);
        ready += fds[i].revents != 0;
    }
    if (ready > 0 || timeoutMs == 0)
        return ready;
    return -1;
}

int DevPoll(struct pollfd *fds, nfds_t nfds, int timeoutMs)
{
    DEV_BACKEND(poll, -1, fds, nfds, timeoutMs);
    DevWirePollItem_t items[DEVWIRE_MAX_PAYLOAD / sizeof(DevWirePollItem_t)] = { { 0, 0, 0 } };
    if (nfds > sizeof items / sizeof items[0]) {
        errno = EINVAL;
        return -1;
    }
    int fast = PagePoll(fds, nfds, timeoutMs);
    if (fast >= 0)
        return fast;
    /* The poll that crosses sets up the watch; the page comes first. */
    PageHere();
    for (nfds_t i = 0; i < nfds; i++) {
        items[i].h = fds[i].fd;
        items[i].events = fds[i].events;
        items[i].revents = 0;
    }
    uint32_t bytes = (uint32_t)(nfds * sizeof items[0]);
    long long rc = WireCall(DEVWIRE_POLL, -1, nfds, (uint64_t)(int64_t)timeoutMs, items, bytes, items, bytes, NULL);
    if (rc < 0)
        return -1;
    for (nfds_t i = 0; i < nfds; i++)
        fds[i].revents = items[i].revents;
    return (int)rc;
}

int DevWakeFd(void)
{
    if (backend) {
        errno = ENOSYS;
        return -1;
    }
    if (wakeFd >= 0 && WireKept())
        return wakeFd;
    if (!PageHere()) {
        if (WireKept())
            errno = EOPNOTSUPP;  /* a simulator that serves no page */
        return -1;
    }
    int fd = -1;
    if (WireCall(DEVWIRE_WAKE, -1, 0, 0, NULL, 0, NULL, 0, &fd) < 0 || fd < 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    wakeFd = fd;
    return wakeFd;
}

int DevClose(int fd)
{
    DEV_BACKEND(close, -1, fd);
    return (int)WireCall(DEVWIRE_CLOSE, fd, 0, 0, NULL, 0, NULL, 0, NULL);
}

void *DevMmap(void *addr, size_t len, int prot, int flags, int fd, off_t offset)
{
    DEV_BACKEND(mmap, MAP_FAILED, addr, len, prot, flags, fd, offset);
    int memFd = -1;
    if (WireCall(DEVWIRE_MMAP, fd, 0, 0, NULL, 0, NULL, 0, &memFd) < 0 || memFd < 0) {
        if (memFd >= 0)
            close(memFd);
        if (errno == 0)
            errno = ENODEV;
        return MAP_FAILED;
    }
    void *p = mmap(addr, len, prot, flags, memFd, offset);
    int saved = errno;
    close(memFd);
    errno = saved;
    return p;
}

int DevMunmap(void *addr, size_t len)
{
    DEV_BACKEND(munmap, -1, addr, len);
    return munmap(addr, len);
}

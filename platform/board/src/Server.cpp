/*
 * Serves the simulated board to other processes over two Unix sockets, one for binary device
 * requests and one for text commands. run() is the single loop: it sleeps until a request or the
 * next due event, brings the board clock up to the wall clock, serves the clients that have input
 * and retries the parked calls. A device call that would block waits in parked_ without a reply
 * until it completes or its time runs out. The status pages handed to clients are refreshed before
 * a device reply or command answer goes out. Board time moves through advanceBy(), with the wall
 * clock or, when stepped_ is set, by commands.
 */
#include "Server.h"

#include <sys/epoll.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "phonesys/Path.h"
#include "phonesys/SysLog.h"
#include "common/Keys.h"
#include "PageRules.h"
#include "simkernel/Kernel.h"

namespace simhw {

namespace {

// Microseconds of the monotonic clock, so that setting the date does not move the board's time.
uint64_t WallUs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000 + (uint64_t)ts.tv_nsec / 1000;
}

// Returns a listening socket, or -1. The path must contain a slash: without one rfind() gives npos
// and erase() throws.
int Listen(const char *sysPath)
{
    std::string path = SysPath(sysPath);
    std::string dir(sysPath);
    dir.erase(dir.rfind('/'));
    if (!SysMakeDirs(dir.c_str()))
        return -1;
    struct sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // The >= leaves room for the terminating zero that is copied along with the path.
    if (path.size() >= sizeof addr.sun_path) {
        SysLog("simboard: socket path too long: %s", path.c_str());
        return -1;
    }
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // A socket file left by an earlier run would make bind() fail with "address in use".
    unlink(path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (bind(fd, (struct sockaddr *)&addr, sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        SysLog("simboard: cannot listen on %s: %s", path.c_str(), strerror(errno));
        close(fd);
        return -1;
    }
    chmod(path.c_str(), 0600);
    return fd;
}

// Blocks until len bytes are there, since a stream socket may deliver a request in pieces. False
// means an error or that the peer closed, even halfway through.
bool ReadFull(int fd, void *buf, size_t len)
{
    auto *p = static_cast<char *>(buf);
    while (len > 0) {
        ssize_t n = recv(fd, p, len, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        len -= (size_t)n;
    }
    return true;
}

bool WriteFull(int fd, const void *buf, size_t len)
{
    auto *p = static_cast<const char *>(buf);
    while (len > 0) {
        // MSG_NOSIGNAL turns a vanished peer into an error return; the SIGPIPE sent otherwise
        // would end simboard by default.
        ssize_t n = send(fd, p, len, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        len -= (size_t)n;
    }
    return true;
}

// The codes count down: 0 is level "4" and 3 is level "1". A code outside 0 to 3 is "raw", and a
// light that is off is "off" whatever its code.
const char *LevelName(int code, bool on)
{
    static const char *names[] = { "4", "3", "2", "1" };
    if (!on)
        return "off";
    return code >= 0 && code <= 3 ? names[code] : "raw";
}

// Adds a descriptor to the wait set (level-triggered, for input).
bool Watch(int epollFd, int fd)
{
    struct epoll_event ev {};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    return epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &ev) == 0;
}

// Waits for the set's descriptors at most *timeout (null: no limit).
int WaitSet(int epollFd, struct epoll_event *events, int max, const struct timespec *timeout)
{
    int n = epoll_pwait2(epollFd, events, max, timeout, nullptr);
    if (n >= 0 || errno != ENOSYS)
        return n;
    // An older kernel: whole milliseconds, rounded up.
    int ms = timeout ? (int)std::min<int64_t>(INT32_MAX, timeout->tv_sec * 1000 + (timeout->tv_nsec + 999999) / 1000000)
                     : -1;
    // A wait of 1.5 ms becomes 2 ms here; rounding down would wake the loop before the event is
    // due.
    return epoll_wait(epollFd, events, max, ms);
}

// Control commands that only look.
bool ReadOnlyCommand(const std::string &line)
{
    static const char *const looks[] = { "leds", "jiffies", "parked", "log", "fb", "dsp", "pinmux" };
    std::string cmd = line.substr(0, line.find(' '));
    for (const char *l : looks)
        if (cmd == l)
            return true;
    // A usb line with arguments can change the drive, so these two words count as a look only when
    // nothing follows them.
    return (cmd == "backlight" || cmd == "usb") && cmd == line;
}

}  // namespace

Server::Server(Board &board, bool stepped) : board_(board), stepped_(stepped) {}

// Each client's page goes before its sockets. The socket files are removed only where listening on
// them had succeeded.
Server::~Server()
{
    while (!clients_.empty()) {
        clients_.back().page.reset();
        close(clients_.back().fd);
        if (clients_.back().wakeFd >= 0)
            close(clients_.back().wakeFd);
        clients_.pop_back();
    }
    if (devFd_ >= 0) {
        close(devFd_);
        unlink(SysPath(proto::kDevSocket).c_str());
    }
    if (epollFd_ >= 0)
        close(epollFd_);
    if (ctlFd_ >= 0) {
        close(ctlFd_);
        unlink(SysPath(proto::kControlSocket).c_str());
    }
}

bool Server::listen()
{
    devFd_ = Listen(proto::kDevSocket);
    ctlFd_ = Listen(proto::kControlSocket);
    // The wall time at which the board clock read 0: with the board at 2 s and the wall clock at
    // 100 s this is 98 s. WallUs() - startWallUs_ is then directly comparable with KernelNowUs().
    startWallUs_ = WallUs() - KernelNowUs();
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    return devFd_ >= 0 && ctlFd_ >= 0 && epollFd_ >= 0 && Watch(epollFd_, devFd_) && Watch(epollFd_, ctlFd_);
}

// Null when no client has the descriptor. The pointer holds only until clients_ gains or loses an
// entry.
Server::Client *Server::find(int fd)
{
    for (auto &c : clients_)
        if (c.fd == fd)
            return &c;
    return nullptr;
}

void Server::accept(int listenFd, bool control)
{
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    // The kernel fills in these credentials, not the peer. The pid kept from them is what handle
    // ownership is checked against later.
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid()) {
        // Only processes of the same user may reach the board.
        close(fd);
        return;
    }
    if (!Watch(epollFd_, fd)) {
        close(fd);
        return;
    }
    clients_.push_back({ fd, cred.pid, control, {}, nullptr, -1 });
}

// Returns a descriptor for the page, which the caller must close after passing it on, or a
// negative error. A stepped board passes 0 as its start time, since its clock does not follow the
// wall clock.
int Server::makePage(Client &c)
{
    return StatusPage::Make(c.pid, board_.jiffies(), stepped_ ? 0 : startWallUs_, c.page);
}

// Merges the bits that the pages of all clients hold for this handle, not just those of the
// caller's page. One process may have several connections, each with a page of its own.
uint16_t Server::takeReady(int h, uint16_t mask)
{
    uint16_t bits = 0;
    for (auto &c : clients_)
        if (c.page)
            bits |= c.page->takeReady(h, mask);
    return bits;
}

void Server::unwatch(int h)
{
    for (auto &c : clients_)
        if (c.page)
            c.page->forget(h);
}

// Updates the kept arguments after a write or ioctl has finished. Calls that are going to be
// parked must not come here, as they have not taken effect yet.
void Server::noteWrite(Client &c, const proto::Request &req, int64_t rc)
{
    // Whatever a driver held for the others may have changed; a file
    // without a device (/proc, /sys) may reach any driver.
    unsigned long dev = KernelHandleDevice(req.h);
    for (auto &o : clients_)
        if (o.page)
            o.page->clearSets(dev);
    // This has to follow the clearing above, which also covers the caller's own page and would
    // drop the new entry again. A failed ioctl is not kept.
    if (req.op == proto::kIoctl && rc >= 0 && c.page)
        c.page->keepSet(req.h, (uint32_t)req.a, req.b, rc);
}

// Device 0 stands for any driver here, as it does for a write through a file without a device.
void Server::forgetSets()
{
    for (auto &c : clients_)
        if (c.page)
            c.page->clearSets(0);
}

// advanceBy() calls this before it moves the clock, so the pages' reads are dealt with at the time
// before the step.
void Server::replayPageReads()
{
    for (auto &c : clients_)
        if (c.page)
            c.page->replayReads();
}

// Brings every page to the current jiffy. A client gets a wake byte only if its page's refresh
// returns true and it has asked for a wake socket.
void Server::refresh()
{
    for (auto &c : clients_) {
        if (!c.page || !c.page->refresh(board_.jiffies()) || c.wakeFd < 0)
            continue;
        // Full when the reader has not drained it: it is awake anyway.
        const char one = 1;
        // MSG_DONTWAIT matters because this one thread serves everybody: a full socket must not
        // hold up the board.
        ssize_t n = send(c.wakeFd, &one, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        (void)n;
    }
}

// Sends the header and any poll items, with a descriptor attached if passFd is not negative. Send
// errors are not reported to the caller; a closed connection shows up as an event in run(), which
// drops the client.
void Server::reply(Client &c, int64_t rc, const std::vector<proto::PollItem> *items, int passFd)
{
    // The hot-plug handling follows the USB power switch before the caller
    // goes on, and so do the status pages.
    usb_.sync(board_.hw().usbPower());
    refresh();
    proto::Reply r {};
    r.rc = rc;
    r.payloadLen = items ? (uint32_t)(items->size() * sizeof(proto::PollItem)) : 0;
    std::string out((const char *)&r, sizeof r);
    if (items && !items->empty())
        out.append((const char *)items->data(), r.payloadLen);
    if (passFd >= 0) {
        struct iovec iov = { out.data(), out.size() };
        char ctl[CMSG_SPACE(sizeof(int))] = {};
        struct msghdr msg {};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = ctl;
        msg.msg_controllen = sizeof ctl;
        struct cmsghdr *cm = CMSG_FIRSTHDR(&msg);
        cm->cmsg_level = SOL_SOCKET;
        cm->cmsg_type = SCM_RIGHTS;
        cm->cmsg_len = CMSG_LEN(sizeof(int));
        // The receiver gets its own duplicate of the descriptor, so passFd stays open here and
        // remains the caller's to close.
        memcpy(CMSG_DATA(cm), &passFd, sizeof(int));
        sendmsg(c.fd, &msg, MSG_NOSIGNAL);
        return;
    }
    WriteFull(c.fd, out.data(), out.size());
}

// Tries a call once. True means that rc, and for a poll the items, hold the answer; false means
// that the call has to wait and be tried again. Both serveDev() and retryParked() rely on this, so
// an attempt that returns false must be repeatable.
bool Server::execute(Client &c, const proto::Request &req, std::vector<proto::PollItem> &items, int64_t &rc)
{
    // The kernel side works on behalf of this process until the current pid is set back to 0,
    // which each way out of this function must do.
    KernelSetCurrent(c.pid);
    bool owned = KernelHandleOwner(req.h) == c.pid;
    switch (req.op) {
    case proto::kRead:
        rc = owned ? KernelRead(req.h, (void *)(uintptr_t)req.a, (size_t)req.b) : -EBADF;
        if (owned && c.page)
            c.page->noteRead(req.h);
        break;
    case proto::kWrite:
        rc = owned ? KernelWrite(req.h, (const void *)(uintptr_t)req.a, (size_t)req.b) : -EBADF;
        // An interrupted call is tried again later, so its effect on the pages is noted only when
        // it finishes.
        if (rc != -KERNEL_ERESTARTSYS)
            noteWrite(c, req, rc);
        break;
    case proto::kIoctl:
        rc = owned ? KernelIoctl(req.h, (unsigned)req.a, (unsigned long)req.b) : -EBADF;
        if (rc != -KERNEL_ERESTARTSYS)
            noteWrite(c, req, rc);
        break;
    case proto::kPoll: {
        int ready = 0;
        for (auto &it : items) {
            if (KernelHandleOwner(it.h) == c.pid) {
                // What the refreshes found belongs to the page until taken.
                uint16_t mask = (uint16_t)it.events | POLLERR | POLLHUP | POLLNVAL;
                // The mask adds the error bits because poll() reports POLLERR, POLLHUP and
                // POLLNVAL whether or not they were asked for.
                uint16_t bits = (uint16_t)KernelPoll(it.h, it.events, nullptr);
                if (c.page)
                    bits = c.page->takeClock(it.h, (uint16_t)it.events, bits, board_.jiffies());
                it.revents = (int16_t)(takeReady(it.h, mask) | bits);
                if (c.page)
                    c.page->watch(it.h, it.events, board_.jiffies());
            } else {
                // A handle of another process is reported like a closed descriptor. That counts as
                // ready, so the poll returns at once.
                it.revents = POLLNVAL;
            }
            ready += it.revents != 0;
        }
        rc = ready;
        KernelSetCurrent(0);
        // A time-out of 0 only looks and finishes even with nothing ready. Any other value leaves
        // an empty poll to be parked.
        return ready > 0 || (int64_t)req.b == 0;
    }
    default:
        rc = -EINVAL;
        break;
    }
    KernelSetCurrent(0);
    return rc != -KERNEL_ERESTARTSYS;
}

// Reads and handles one request. False makes run() drop the client, so it is kept for a broken
// stream or an oversized payload; a refused call gets a negative rc and the connection goes on.
bool Server::serveDev(Client &c)
{
    proto::Request req;
    // The length is checked before the string is allocated, so a request cannot ask for more than
    // kMaxPayload bytes.
    if (!ReadFull(c.fd, &req, sizeof req) || req.payloadLen > proto::kMaxPayload)
        return false;
    std::string payload(req.payloadLen, '\0');
    if (req.payloadLen && !ReadFull(c.fd, payload.data(), payload.size()))
        return false;
    int64_t rc = 0;
    std::vector<proto::PollItem> items;
    switch (req.op) {
    case proto::kOpen: {
        // Going through c_str() ends the path at its first zero byte, whether or not the sender
        // counted one in the payload.
        std::string path(payload.c_str());
        KernelSetCurrent(c.pid);
        rc = KernelOpen(path.c_str(), (int)req.a);
        KernelSetCurrent(0);
        reply(c, rc, nullptr);
        return true;
    }
    case proto::kClose:
        if (KernelHandleOwner(req.h) != c.pid) {
            reply(c, -EBADF, nullptr);
            return true;
        }
        // The pages forget the handle while it still exists, before the kernel closes it.
        unwatch(req.h);
        rc = KernelClose(req.h);
        reply(c, rc, nullptr);
        return true;
    case proto::kMmap: {
        // Only the frame buffer can be mapped.
        bool fb = KernelHandleOwner(req.h) == c.pid && KernelHandleDevice(req.h) == (29u << 20);
        reply(c, fb ? 0 : -ENODEV, nullptr, fb ? board_.hw().fbFd() : -1);
        return true;
    }
    case proto::kPage: {
        int fd = makePage(c);
        reply(c, fd >= 0 ? 0 : fd, nullptr, fd);
        // The client has its own duplicate by now; keeping this one would leak a descriptor for
        // each page request.
        if (fd >= 0)
            close(fd);
        return true;
    }
    case proto::kWake: {
        // A socket pair: the reader's end also wakes when simboard goes.
        int pair[2] = { -1, -1 };
        // One wake socket per client: a second request finds wakeFd set, leaves pair at -1 and is
        // answered with -EBUSY.
        if (c.wakeFd < 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) == 0) {
            c.wakeFd = pair[0];
            // The server only writes to its end.
            shutdown(pair[0], SHUT_RD);
        }
        reply(c, pair[1] >= 0 ? 0 : -EBUSY, nullptr, pair[1]);
        if (pair[1] >= 0)
            close(pair[1]);
        return true;
    }
    case proto::kPoll:
        items.resize(req.a);
        if (payload.size() != req.a * sizeof(proto::PollItem)) {
            reply(c, -EINVAL, nullptr);
            return true;
        }
        memcpy(items.data(), payload.data(), payload.size());
        break;
    default:
        break;
    }
    if (execute(c, req, items, rc)) {
        reply(c, rc == -KERNEL_ERESTARTSYS ? -EINTR : rc, req.op == proto::kPoll ? &items : nullptr);
        return true;
    }
    // No reply goes out now, so the caller stays blocked. The wake-up count is stored so that
    // retryParked() can tell whether anything has been woken since.
    Parked p { c.fd, req, items, false, 0, KernelWakeups() };
    if (req.op == proto::kPoll && (int64_t)req.b > 0) {
        p.deadline = true;
        // Milliseconds to board microseconds: a time-out of 50 ends 50000 after now. A negative
        // one gets no deadline and waits without limit.
        p.deadlineUs = KernelNowUs() + (uint64_t)req.b * 1000;
    }
    parked_.push_back(p);
    return true;
}

// Tries the waiting calls again and answers those that finish. Reads, writes and ioctls are tried
// only when the wake-up count has moved or force is set; polls are tried each time.
void Server::retryParked(bool force)
{
    // The index moves on only past entries that stay, since erase() shifts the next entry into the
    // freed place.
    for (size_t i = 0; i < parked_.size();) {
        Parked &p = parked_[i];
        Client *c = find(p.fd);
        if (!c) {
            parked_.erase(parked_.begin() + (long)i);
            continue;
        }
        bool changed = force || KernelWakeups() != p.wakeups || p.req.op == proto::kPoll;
        int64_t rc = 0;
        if (changed && execute(*c, p.req, p.items, rc)) {
            reply(*c, rc, p.req.op == proto::kPoll ? &p.items : nullptr);
            parked_.erase(parked_.begin() + (long)i);
            continue;
        }
        // Noted after the attempt, so the next one waits for a wake-up later than this point.
        p.wakeups = KernelWakeups();
        // Only polls have a deadline. The attempt just made found nothing, so the items go back
        // with no events and a count of 0, as poll() does on a time-out.
        if (p.deadline && KernelNowUs() >= p.deadlineUs) {
            reply(*c, 0, p.req.op == proto::kPoll ? &p.items : nullptr);
            parked_.erase(parked_.begin() + (long)i);
            continue;
        }
        i++;
    }
}

void Server::drop(size_t index)
{
    Client &c = clients_[index];
    // A control connection never closes a process's files; a device connection does so only if no
    // other device connection has the same pid.
    bool last = !c.control;
    for (auto &o : clients_)
        if (&o != &c && !o.control && o.pid == c.pid)
            last = false;
    // A process's files close when its last connection goes.
    if (last)
        KernelCloseAll(c.pid);
    c.page.reset();
    // Closing the last copy of a descriptor also takes it out of the epoll set, so no removal call
    // is needed.
    close(c.fd);
    if (c.wakeFd >= 0)
        close(c.wakeFd);
    clients_.erase(clients_.begin() + (long)index);
}

// Moves the board clock up to the wall clock. With a jiffy of 10000 us, a board at 25000 and a
// wall clock at 47000, it stops at 30000, 40000 and 47000; the DSP is serviced here after the
// first two, and by run() after the last.
void Server::advanceRealTime()
{
    if (stepped_)
        return;
    // Jiffy by jiffy, the DSP serviced after each as when simboard woke for
    // every one.
    uint64_t wall = WallUs() - startWallUs_;
    // finishTap() can put the board ahead of the wall clock. The loop then does nothing until real
    // time has caught up.
    while (wall > KernelNowUs()) {
        uint64_t next = std::min(wall, (KernelNowUs() / kJiffyUs + 1) * kJiffyUs);
        advanceBy(next - KernelNowUs());
        if (KernelNowUs() < wall)
            board_.hw().dsp().service();
    }
}

// The board time at which run() must wake even without a request. It is always later than the
// present board time, because nextJiffy is the boundary after now and the result is never less
// than that.
uint64_t Server::nextWakeUs() const
{
    uint64_t now = KernelNowUs();
    uint64_t nextJiffy = (now / kJiffyUs + 1) * kJiffyUs;
    // The pollers run on every jiffy while they have something to find.
    if (!board_.pollersIdle() || now < settleUntilUs_ || liftAtUs_ != 0)
        return nextJiffy;
    uint64_t due = KernelNextDueUs(1);
    // With a jiffy of 10000 us, a deadline at 43210 is rounded up to 50000. One that has already
    // passed counts as the next jiffy.
    for (const auto &p : parked_) {
        // Time-outs end at the jiffy that passes them.
        if (p.deadline)
            due = std::min(due, std::max(nextJiffy, (p.deadlineUs + kJiffyUs - 1) / kJiffyUs * kJiffyUs));
        // Clock bits are raised on every jiffy, so a parked poll that asks for one cannot sleep
        // past the next.
        if (p.req.op == proto::kPoll)
            for (const auto &it : p.items)
                if (ClockBits(it.h) & it.events)
                    return nextJiffy;
    }
    return std::max(due, nextJiffy);
}

// Completes the previous tap before a new one by moving the board clock, not by waiting. If the
// lift is due in 30 ms and the gap is 50 ms, the clock goes 80 ms ahead: the first step sets
// liftedUs_, from which the second counts the gap.
void Server::finishTap()
{
    // A step of 0 still lifts an overdue finger, because advanceBy() compares liftAtUs_ with the
    // end of the step.
    if (liftAtUs_ != 0)
        advanceBy(liftAtUs_ > KernelNowUs() ? liftAtUs_ - KernelNowUs() : 0);
    if (liftedUs_ != 0 && liftedUs_ + kTapGapUs > KernelNowUs())
        advanceBy(liftedUs_ + kTapGapUs - KernelNowUs());
}

// Moves the board clock by us, in two parts if a tap ends on the way. With 100 ms to go and a lift
// due after 30, the kernel advances 30, the finger leaves, and the kernel advances the other 70.
void Server::advanceBy(uint64_t us)
{
    replayPageReads();
    // The end is fixed before anything moves, so that both parts together make exactly the
    // requested step.
    uint64_t until = KernelNowUs() + us;
    if (liftAtUs_ != 0 && liftAtUs_ <= until) {
        // A tap's finger leaves at its time, within the step.
        if (liftAtUs_ > KernelNowUs())
            KernelAdvanceUs(liftAtUs_ - KernelNowUs());
        board_.lift();
        liftAtUs_ = 0;
        liftedUs_ = KernelNowUs();
    }
    if (until > KernelNowUs())
        KernelAdvanceUs(until - KernelNowUs());
}

// Runs one control line and returns the answer without its final newline. Answers start with "ok"
// or "err", except for log, whose lines are followed by a lone ".".
std::string Server::command(const std::string &line)
{
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    std::ostringstream out;
    Hardware &hw = board_.hw();
    if (cmd == "hook") {
        std::string how;
        in >> how;
        if (how != "up" && how != "down")
            return "err usage: hook up|down";
        bool up = how == "up";
        hw.setHook(up);
        if (up)
            board_.pressKey(KEYPAD_HOOK);
        else
            board_.releaseKey(KEYPAD_HOOK);
        return "ok";
    }
    if (cmd == "key") {
        std::string code, how = "tap";
        in >> code >> how;
        uint32_t k;
        // A single character stands for its own code, so "5" is 53. Longer text is a number in C
        // notation: "0x05" is 5 and "010" is 8.
        if (code.size() == 1)
            k = (uint8_t)code[0];
        else {
            char *end = nullptr;
            k = (uint32_t)strtoul(code.c_str(), &end, 0);
            if (code.empty() || *end)
                return "err usage: key <char|code> [press|release|tap]";
        }
        // A tap takes both branches, the press before the release.
        if (how == "press" || how == "tap")
            board_.pressKey(k);
        if (how == "release" || how == "tap")
            board_.releaseKey(k);
        return "ok";
    }
    if (cmd == "touch" || cmd == "tap") {
        // The controller's 12-bit point; a tap lifts the finger by itself.
        int x = -1, y = -1;
        if (!(in >> x >> y) || x < 0 || y < 0 || x > 4095 || y > 4095)
            return "err usage: " + cmd + " <x> <y>";
        if (cmd == "tap")
            finishTap();
        board_.touch(x, y);
        // A plain touch also cancels a pending lift, so the finger then stays down until a
        // release.
        liftAtUs_ = cmd == "tap" ? KernelNowUs() + kTapUs : 0;
        return "ok";
    }
    if (cmd == "release") {
        board_.lift();
        liftAtUs_ = 0;
        // The next tap keeps its gap from this moment too, just as after a lift that came by
        // itself.
        liftedUs_ = KernelNowUs();
        return "ok";
    }
    if (cmd == "leds") {
        out << "ok";
        for (int r = 0; r < 4; r++) {
            char buf[8];
            snprintf(buf, sizeof buf, " %02x", hw.ledRegister(r));
            out << buf;
        }
        out << " active";
        for (int n = 0; n < 32; n++)
            if (hw.ledActive(n))
                out << " " << n;
        return out.str();
    }
    if (cmd == "backlight") {
        out << "ok code " << hw.dacCode() << " on " << (hw.backlightOn() ? 1 : 0) << " level "
            << LevelName(hw.dacCode(), hw.backlightOn());
        return out.str();
    }
    if (cmd == "usb") {
        std::string how, mode;
        in >> how >> mode;
        if (how == "insert" && (mode.empty() || mode == "readonly"))
            usb_.insert(mode == "readonly");
        else if (how == "remove" && mode.empty())
            usb_.remove();
        else if (!how.empty())
            return "err usage: usb [insert [readonly] | remove]";
        // The drive follows the current power state before it is reported, so the answer does not
        // show an outdated mount.
        usb_.sync(hw.usbPower());
        out << "ok " << (hw.usbPower() ? "on" : "off");
        if (usb_.inserted())
            out << " drive " << (usb_.readOnly() ? "readonly" : "inserted") << (usb_.mounted() ? " mounted" : "");
        return out.str();
    }
    if (cmd == "fb") {
        std::string path;
        in >> path;
        if (path.empty())
            return "err usage: fb <file.png>";
        return hw.writePng(path) ? "ok" : "err cannot write " + path;
    }
    if (cmd == "step") {
        uint64_t ms = 0;
        if (!(in >> ms))
            return "err usage: step <ms>";
        if (!stepped_)
            return "err the clock runs in real time";
        // The order counts: time passes, the DSP works on it, and then the parked calls are
        // retried, so calls that this step completes are answered before the step itself is.
        advanceBy(ms * 1000);
        hw.dsp().service();  // its media runs on the board clock
        retryParked(false);
        out << "ok jiffies " << board_.jiffies();
        return out.str();
    }
    if (cmd == "jiffies") {
        out << "ok " << board_.jiffies();
        return out.str();
    }
    if (cmd == "parked") {
        // Device calls that wait in simboard (polls and reads).
        out << "ok " << parked_.size();
        return out.str();
    }
    if (cmd == "gpio") {
        int pin = -1, level = -1;
        in >> pin;
        if (pin < 0 || pin >= (int)pins::kCount)
            return "err usage: gpio <pin> [level]";
        // With a level the command drives the pin as an input; without a number there it reports
        // the pin's state.
        if (in >> level) {
            hw.driveInput((unsigned)pin, level);
            return "ok";
        }
        const Gpio &g = hw.gpio((unsigned)pin);
        out << "ok " << hw.level((unsigned)pin) << " mode " << g.mode << " dir " << (g.direction ? "in" : "out");
        return out.str();
    }
    if (cmd == "pinmux") {
        std::string a;
        in >> a;
        char buf[32];
        // A missing argument, or one that is not a number, counts as 0.
        snprintf(buf, sizeof buf, "ok 0x%08x", hw.pinMux(strtoul(a.c_str(), nullptr, 0)));
        return buf;
    }
    if (cmd == "dsp") {
        // dsp <channel> <command name>: the DSP kept that command.
        // dsp <channel> path: the channel's speech path.
        // dsp last: the last command it read, the packets it took from the
        // host and the commands it refused so far.
        std::string first, name;
        in >> first >> name;
        // The DSP first works off what is waiting for it, so the answers below include the latest
        // commands.
        hw.dsp().service();
        if (first == "last") {
            const std::string &last = hw.dsp().lastCommand().name;
            out << "ok " << (last.empty() ? "-" : last) << " received " << hw.dsp().received().size() << " refused "
                << hw.dsp().refusedCommands();
            return out.str();
        }
        if (first == "timing") {
            // dsp timing: how late the DSP's ticks came (ms) and the frames
            // it skipped beyond its catch-up.
            const simdsp::Media::Timing &t = hw.dsp().media().timing();
            // The mean is given as 0 before the first tick, which avoids a division by zero.
            out << "ok ticks " << t.ticks << " late10 " << t.late10 << " late50 " << t.late50 << " max "
                << t.maxLateUs / 1000 << " mean " << (t.ticks ? t.sumLateUs / t.ticks / 1000.0 : 0.0) << " skipped "
                << t.skippedFrames;
            return out.str();
        }
        if (first == "log") {
            // dsp log: the DSP's last lines (late ticks, voice not heard),
            // on one line, " | " between them.
            out << "ok";
            const char *sep = " ";
            for (const auto &l : hw.dsp().media().log()) {
                out << sep << l;
                sep = " | ";
            }
            return out.str();
        }
        // The first character must be a digit, because atoi() gives 0 for other text and that
        // would pick channel 0.
        int ch = first.empty() || !isdigit((unsigned char)first[0]) ? -1 : atoi(first.c_str());
        if (ch >= 0 && name == "playout") {
            // dsp <channel> playout: the received voice's counters, samples
            // (cut: worked off while the playout ran behind).
            const simdsp::Playout::Stats s = hw.dsp().media().channel(ch).playout;
            out << "ok played " << s.played << " concealed " << s.concealed << " late " << s.late << " duplicate "
                << s.duplicate << " restarts " << s.restarts << " cut " << s.cut;
            return out.str();
        }
        if (ch >= 0 && name == "path") {
            // dsp <channel> path: whether the channel is open and where it
            // plays and listens ("none": no speech path).
            const simdsp::Media::ChannelView v = hw.dsp().media().channel(ch);
            out << "ok " << (v.open ? "open" : "closed") << " out " << simdsp::Media::PathName(v.out) << " mic "
                << simdsp::Media::PathName(v.mic);
            return out.str();
        }
        const simdsp::Command *c = ch >= 0 ? hw.dsp().command(ch, name) : nullptr;
        if (!c)
            return "err none";
        out << "ok " << c->name;
        return out.str();
    }
    if (cmd == "log") {
        for (const auto &l : board_.log())
            out << l << "\n";
        // This line marks the end for the reader: SimboardProcess::command() collects lines until
        // it meets a lone ".".
        out << ".";
        return out.str();
    }
    if (cmd == "load" || cmd == "unload") {
        std::string name, rest;
        in >> name;
        // The rest of the line stays in one piece: "load foo a=1 b=2" gives the name "foo" and the
        // text "a=1 b=2".
        std::getline(in, rest);
        size_t s = rest.find_first_not_of(' ');
        rest = s == std::string::npos ? "" : rest.substr(s);
        int rc = cmd == "load" ? board_.load(name, rest) : board_.unload(name);
        if (cmd == "load")
            board_.makeNodes();
        if (rc != 0)
            return "err " + std::string(strerror(-rc));
        return "ok";
    }
    if (cmd == "mknod") {
        std::string path, dev;
        unsigned minor = 0;
        in >> path >> dev >> minor;
        char *end = nullptr;
        // The device may be a major number or a registered driver name. "29" parses to its end and
        // is used as it is; "leddev" does not, so its major is looked up, and an unknown name ends
        // in the usage error.
        long major = strtol(dev.c_str(), &end, 10);
        if (dev.empty() || *end)
            major = KernelChrdevMajor(dev.c_str());
        if (path.empty() || major <= 0)
            return "err usage: mknod <path> <major|device name> [minor]";
        int rc = KernelMknod(path.c_str(), (unsigned)major, minor);
        return rc == 0 ? "ok" : "err " + std::string(strerror(-rc));
    }
    if (cmd == "quit") {
        // This only sets a flag, so the "ok" still reaches the client before run() leaves its
        // loop.
        quit_ = true;
        return "ok";
    }
    return "err unknown command: " + cmd;
}

// Takes one chunk of input and runs each complete line in it. A chunk may hold several lines or
// part of one; the remainder stays in c.in for the next call. False drops the client.
bool Server::serveControl(Client &c)
{
    char buf[512];
    ssize_t n = recv(c.fd, buf, sizeof buf, 0);
    if (n <= 0)
        return false;
    c.in.append(buf, (size_t)n);
    // Bounds what a client can pile up without ever sending a newline.
    if (c.in.size() > 65536)
        return false;
    size_t nl;
    while ((nl = c.in.find('\n')) != std::string::npos) {
        std::string line = c.in.substr(0, nl);
        c.in.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The kept arguments are dropped before the command runs. Until settleUntilUs_ passes,
        // nextWakeUs() wakes the board on every jiffy.
        if (!ReadOnlyCommand(line)) {
            forgetSets();  // it may change what a driver holds
            // and what the pollers find at their next jiffies.
            settleUntilUs_ = KernelNowUs() + kSettleUs;
        }
        std::string answer = command(line) + "\n";
        refresh();  // a reader sees what the command changed once it is answered
        if (!WriteFull(c.fd, answer.data(), answer.size()))
            return false;
    }
    return true;
}

// Runs until the quit command, a nonzero *stopFlag or a failed wait. stopFlag may be null. Each
// round goes in a fixed order: wait, clock, DSP, requests, new connections, parked calls, pages.
void Server::run(volatile sig_atomic_t *stopFlag)
{
    while (!quit_ && !(stopFlag && *stopFlag)) {
        // Asleep until a request or the board's next due event: one wait
        // set, so that a wake-up costs the same however many clients.
        struct timespec wait {};
        // Null means no limit. It stays so on a stepped board, whose clock does not move while the
        // loop sleeps, and when nothing is due.
        struct timespec *timeout = nullptr;
        // The board's next due event: woken later than it, the board did
        // not run meanwhile, whether it was held in its wait or before it
        // (its last round, from the clock it read on waking on).
        uint64_t wakeAt = UINT64_MAX;
        if (!stepped_) {
            uint64_t next = nextWakeUs();
            uint64_t wall = WallUs() - startWallUs_;
            wakeAt = next;
            if (next != UINT64_MAX) {
                // Both are microseconds since the board's zero: an event at 30000 with the wall
                // clock at 28500 gives 1500 us, or 1500000 ns. An overdue event gives a wait of 0.
                uint64_t us = next > wall ? next - wall : 0;
                wait.tv_sec = (time_t)(us / 1000000);
                wait.tv_nsec = (long)(us % 1000000) * 1000;
                timeout = &wait;
            }
        }
        struct epoll_event events[32];
        int n = WaitSet(epollFd_, events, 32, timeout);
        // A signal interrupts the wait with EINTR. The round then goes on with n at -1, handles no
        // events and tests stopFlag again.
        if (n < 0 && errno != EINTR)
            break;
        const uint64_t woke = WallUs() - startWallUs_;
        // Waking at 42000 for an event due at 30000 reports a stall of 12000 us. Waking early for
        // a request, or having had no due time, reports 0.
        board_.hw().dsp().media().boardStall(wakeAt != UINT64_MAX && woke > wakeAt ? woke - wakeAt : 0);
        // The clock catches up before any request is served, so that drivers see the present time
        // and not that of the last round.
        advanceRealTime();
        board_.hw().dsp().service();
        bool acceptDev = false, acceptCtl = false;
        for (int i = 0; i < n && !quit_; i++) {
            int fd = events[i].data.fd;
            if (fd == devFd_ || fd == ctlFd_) {
                (fd == devFd_ ? acceptDev : acceptCtl) = true;
                continue;
            }
            Client *c = find(fd);
            if (!c)
                continue;
            // An event without EPOLLIN is an error or hang-up with nothing left to read, and drops
            // the client.
            bool ok = (events[i].events & EPOLLIN) && (c->control ? serveControl(*c) : serveDev(*c));
            if (!ok) {
                for (size_t k = 0; k < clients_.size(); k++)
                    if (clients_[k].fd == fd) {
                        drop(k);
                        break;
                    }
            }
        }
        // New connections after this round's requests: a descriptor a drop
        // freed is not taken again within the round.
        if (acceptDev)
            accept(devFd_, false);
        if (acceptCtl)
            accept(ctlFd_, true);
        // Requests served in this round may have woken calls of other clients, so the parked ones
        // are tried after them.
        retryParked(false);
        refresh();
    }
}

}  // namespace simhw

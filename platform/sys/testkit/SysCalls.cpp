/*
 * Defines getpid, poll and several file and process-memory calls under libc's own names, so that
 * calls bound to these definitions are counted and then passed on with their arguments and result
 * unchanged. The counters are shared by the whole process and only grow. A SysCallWindow copies
 * them when it is made and later reports the difference, so windows can overlap and none needs a
 * reset.
 */
#include "phonetest/SysCalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>

namespace phonetest {

namespace {

// Static storage starts at zero, so calls made before main are counted properly.
std::atomic<unsigned long> counts[(int)SysCall::Count];

// RTLD_NEXT searches the objects after this one; an ordinary lookup could find the wrapper itself
// and recurse without end.
template <class F> F Next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

unsigned long Count(SysCall kind) { return counts[(int)kind].fetch_add(1, std::memory_order_relaxed); }

}  // namespace

unsigned long SysCalls(SysCall kind) { return counts[(int)kind].load(std::memory_order_relaxed); }

SysCallWindow::SysCallWindow()
{
    for (int i = 0; i < (int)SysCall::Count; i++)
        start_[i] = SysCalls((SysCall)i);
}

// A start of 5 and a count of 8 now give 3, calls from other threads included.
unsigned long SysCallWindow::operator[](SysCall kind) const { return SysCalls(kind) - start_[(int)kind]; }

}  // namespace phonetest

using phonetest::SysCall;

extern "C" {

pid_t getpid(void)
{
    // Looked up on the first call only; later calls reuse the pointer.
    static auto next = phonetest::Next<pid_t (*)(void)>("getpid");
    phonetest::Count(SysCall::GetPid);
    return next();
}

int poll(struct pollfd *fds, nfds_t n, int timeoutMs)
{
    static auto next = phonetest::Next<int (*)(struct pollfd *, nfds_t, int)>("poll");
    phonetest::Count(SysCall::Poll);
    return next(fds, n, timeoutMs);
}

ssize_t process_vm_readv(pid_t pid, const struct iovec *l, unsigned long ln, const struct iovec *r, unsigned long rn,
                         unsigned long flags)
{
    static auto next = phonetest::Next<decltype(&process_vm_readv)>("process_vm_readv");
    phonetest::Count(SysCall::ProcessVmReadv);
    return next(pid, l, ln, r, rn, flags);
}

ssize_t process_vm_writev(pid_t pid, const struct iovec *l, unsigned long ln, const struct iovec *r,
                          unsigned long rn, unsigned long flags)
{
    static auto next = phonetest::Next<decltype(&process_vm_writev)>("process_vm_writev");
    phonetest::Count(SysCall::ProcessVmWritev);
    return next(pid, l, ln, r, rn, flags);
}

ssize_t pwrite(int fd, const void *buf, size_t n, off_t at)
{
    static auto next = phonetest::Next<decltype(&pwrite)>("pwrite");
    // Counted before the call, so a failed or short write counts as one too.
    phonetest::Count(SysCall::Pwrite);
    return next(fd, buf, n, at);
}

int fallocate(int fd, int mode, off_t at, off_t len)
{
    static auto next = phonetest::Next<decltype(&fallocate)>("fallocate");
    phonetest::Count(SysCall::Fallocate);
    return next(fd, mode, at, len);
}

int ftruncate(int fd, off_t len)
{
    static auto next = phonetest::Next<decltype(&ftruncate)>("ftruncate");
    phonetest::Count(SysCall::Ftruncate);
    return next(fd, len);
}

}  // extern "C"

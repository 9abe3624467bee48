#include "devio/DevIo.h"

#include <errno.h>
#include <sys/mman.h>

/* Default backend: none until the simulator client is in place. */
static const DevBackend_t *backend;

void DevSetBackend(const DevBackend_t *b)
{
    backend = b;
}

#define DEV_CALL(member, fail, ...)                 \
    do {                                            \
        if (!backend || !backend->member) {         \
            errno = ENOSYS;                         \
            return fail;                            \
        }                                           \
        return backend->member(backend->ctx, __VA_ARGS__); \
    } while (0)

int DevOpen(const char *path, int flags) { DEV_CALL(open, -1, path, flags); }
ssize_t DevRead(int fd, void *buf, size_t len) { DEV_CALL(read, -1, fd, buf, len); }
ssize_t DevWrite(int fd, const void *buf, size_t len) { DEV_CALL(write, -1, fd, buf, len); }
int DevIoctl(int fd, unsigned long cmd, unsigned long arg) { DEV_CALL(ioctl, -1, fd, cmd, arg); }
int DevPoll(struct pollfd *fds, nfds_t nfds, int timeoutMs) { DEV_CALL(poll, -1, fds, nfds, timeoutMs); }
int DevClose(int fd) { DEV_CALL(close, -1, fd); }
void *DevMmap(void *addr, size_t len, int prot, int flags, int fd, off_t offset)
{
    DEV_CALL(mmap, MAP_FAILED, addr, len, prot, flags, fd, offset);
}
int DevMunmap(void *addr, size_t len) { DEV_CALL(munmap, -1, addr, len); }

/* Device-call layer: the programs' only way to /dev/... and /proc/...
 * On the board these are the plain system calls. On a PC they reach the
 * board simulator (simboard) over its UNIX socket under PHONE_ROOT.
 * Every call returns as the system call would: -1 with errno on failure. */
#ifndef DEVIO_DEVIO_H
#define DEVIO_DEVIO_H

#include <poll.h>
#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

int DevOpen(const char *path, int flags);
ssize_t DevRead(int fd, void *buf, size_t len);
ssize_t DevWrite(int fd, const void *buf, size_t len);
/* arg is a value or a pointer into the caller's memory, as for ioctl(2). */
int DevIoctl(int fd, unsigned long cmd, unsigned long arg);
/* Polls device descriptors returned by DevOpen. On a PC a poll that finds
 * nothing and does not wait is answered from the connection's status page
 * (see DevWire.h) once a poll of the same descriptors and events has
 * crossed to the simulator: idle polls cost no round trip. */
int DevPoll(struct pollfd *fds, nfds_t nfds, int timeoutMs);
/* A descriptor (this thread's) that becomes readable when a descriptor this
 * thread has polled may have become ready: drain it (read until EAGAIN),
 * then DevPoll. It reads end-of-file once the simulator has gone; the next
 * DevPoll finds that out and closes it. -1 with errno where there is none
 * (no simulator, or a replacement backend). */
int DevWakeFd(void);
int DevClose(int fd);
void *DevMmap(void *addr, size_t len, int prot, int flags, int fd, off_t offset);
int DevMunmap(void *addr, size_t len);

/* A replacement for the device side, for unit tests that record or script
 * what a device sees. NULL restores the default. Unset members fail with
 * ENOSYS. */
typedef struct DevBackend {
    int (*open)(void *ctx, const char *path, int flags);
    ssize_t (*read)(void *ctx, int fd, void *buf, size_t len);
    ssize_t (*write)(void *ctx, int fd, const void *buf, size_t len);
    int (*ioctl)(void *ctx, int fd, unsigned long cmd, unsigned long arg);
    int (*poll)(void *ctx, struct pollfd *fds, nfds_t nfds, int timeoutMs);
    int (*close)(void *ctx, int fd);
    void *(*mmap)(void *ctx, void *addr, size_t len, int prot, int flags, int fd, off_t offset);
    int (*munmap)(void *ctx, void *addr, size_t len);
    void *ctx;
} DevBackend_t;

void DevSetBackend(const DevBackend_t *backend);

#ifdef __cplusplus
}
#endif

#endif

/* Preloaded into simboard by a test: gettid() answers an id that is not
 * the calling thread's, so no mutex word the kernel keeps holds it. */
#define _GNU_SOURCE
#include <sys/syscall.h>
#include <unistd.h>

pid_t gettid(void)
{
    return (pid_t)syscall(SYS_gettid) + 1;
}

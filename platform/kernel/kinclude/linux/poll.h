#ifndef _LINUX_POLL_H
#define _LINUX_POLL_H

#include <linux/fs.h>
#include <linux/wait.h>

#ifndef POLLIN
#define POLLIN 0x0001
#define POLLPRI 0x0002
#define POLLOUT 0x0004
#define POLLERR 0x0008
#define POLLHUP 0x0010
#define POLLNVAL 0x0020
#define POLLRDNORM 0x0040
#define POLLRDBAND 0x0080
#define POLLWRNORM 0x0100
#define POLLWRBAND 0x0200
#endif

typedef struct poll_table_struct {
    int registered;     /* set when the handler called poll_wait */
    wait_queue_head_t *queues[8];
} poll_table;

#ifdef __cplusplus
extern "C" {
#endif
/* Marks that the caller would be woken by wq (a waiting poll is re-run
 * after wake_up on wq). */
void poll_wait(struct file *filp, wait_queue_head_t *wq, poll_table *p);
#ifdef __cplusplus
}
#endif

#endif

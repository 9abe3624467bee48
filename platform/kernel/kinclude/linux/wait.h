#ifndef _LINUX_WAIT_H
#define _LINUX_WAIT_H

#include <linux/list.h>
#include <linux/spinlock.h>

/* A wait queue. The kernel layer runs handlers one at a time, so a wait
 * does not block a thread: a handler that has to wait returns
 * -ERESTARTSYS from wait_event_interruptible and the kernel runs the whole
 * call again after wake_up on the queue (or fails it with EAGAIN for an
 * O_NONBLOCK file). */
typedef struct __wait_queue_head {
    unsigned long wakeups;  /* counts wake_up calls */
    int id;                 /* set by the kernel when first waited on */
} wait_queue_head_t;

#define __WAIT_QUEUE_HEAD_INITIALIZER(name) { 0, 0 }
#define DECLARE_WAIT_QUEUE_HEAD(name) wait_queue_head_t name = __WAIT_QUEUE_HEAD_INITIALIZER(name)

#ifdef __cplusplus
extern "C" {
#endif
void init_waitqueue_head(wait_queue_head_t *q);
void wake_up(wait_queue_head_t *q);
void __kwait_block(wait_queue_head_t *q);
#ifdef __cplusplus
}
#endif

#define wake_up_interruptible(q) wake_up(q)
#define wake_up_all(q) wake_up(q)
#define wake_up_interruptible_all(q) wake_up(q)

#define wait_event_interruptible(wq, condition) \
    ((condition) ? 0 : (__kwait_block(&(wq)), -ERESTARTSYS))
#define wait_event(wq, condition) ((void)wait_event_interruptible(wq, condition))

#endif

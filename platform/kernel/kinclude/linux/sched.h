#ifndef _LINUX_SCHED_H
#define _LINUX_SCHED_H

#include <linux/kernel.h>
#include <linux/jiffies.h>
#include <linux/wait.h>

struct task_struct {
    int pid;
    char comm[16];
};

#ifdef __cplusplus
extern "C" {
#endif
/* The process a file operation runs for (the caller of devio). */
struct task_struct *__kcurrent(void);
int signal_pending(struct task_struct *p);
/* Advances the virtual clock by the time-out (see msleep). */
signed long schedule_timeout(signed long timeout);
void schedule(void);
#ifdef __cplusplus
}
#endif

#define current (__kcurrent())
#define TASK_RUNNING 0
#define TASK_INTERRUPTIBLE 1
#define TASK_UNINTERRUPTIBLE 2
#define set_current_state(s) ((void)(s))
#define __set_current_state(s) ((void)(s))

#endif

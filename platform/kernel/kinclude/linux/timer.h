#ifndef _LINUX_TIMER_H
#define _LINUX_TIMER_H

#include <linux/types.h>
#include <linux/jiffies.h>
#include <linux/list.h>

/* A kernel timer: function(data) runs in timer context when jiffies
 * reaches expires. Timers fire as the virtual clock advances. */
struct timer_list {
    struct list_head entry;
    unsigned long expires;
    void (*function)(unsigned long);
    unsigned long data;
    int pending;        /* kernel bookkeeping */
    unsigned long seq;  /* kernel bookkeeping */
};

#define TIMER_INITIALIZER(fn, exp, d) { { NULL, NULL }, (exp), (fn), (d), 0, 0 }

#ifdef __cplusplus
extern "C" {
#endif
void init_timer(struct timer_list *timer);
void add_timer(struct timer_list *timer);
/* Re-arms for expires; returns 1 when the timer was pending. */
int mod_timer(struct timer_list *timer, unsigned long expires);
/* Returns 1 when the timer was pending. */
int del_timer(struct timer_list *timer);
/* As del_timer; also waits for a running handler (and stops a handler
 * that re-arms itself). */
int del_timer_sync(struct timer_list *timer);
#ifdef __cplusplus
}
#endif

static inline void setup_timer(struct timer_list *timer, void (*function)(unsigned long), unsigned long data)
{
    init_timer(timer);
    timer->function = function;
    timer->data = data;
}

static inline int timer_pending(const struct timer_list *timer) { return timer->pending; }

#endif

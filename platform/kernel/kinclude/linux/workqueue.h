#ifndef _LINUX_WORKQUEUE_H
#define _LINUX_WORKQUEUE_H

/* The shared work queue: items run in process context, one at a time and
 * in the order queued, once the timer or file operation that queued them
 * has returned (on the virtual clock: right after the tick). */
struct work_struct {
    void (*func)(struct work_struct *work);
    int pending; /* kernel bookkeeping */
};

#define __WORK_INITIALIZER(n, f) { (f), 0 }
#define DECLARE_WORK(n, f) struct work_struct n = __WORK_INITIALIZER(n, f)
#define INIT_WORK(w, f) do { (w)->func = (f); (w)->pending = 0; } while (0)

#ifdef __cplusplus
extern "C" {
#endif
/* 1 when queued, 0 when it was already pending. */
int schedule_work(struct work_struct *work);
/* Takes a pending item off the queue; 1 when it was pending. */
int cancel_work_sync(struct work_struct *work);
void flush_scheduled_work(void);
#ifdef __cplusplus
}
#endif

static inline int work_pending(const struct work_struct *w) { return w->pending; }

#endif

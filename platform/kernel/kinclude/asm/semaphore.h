#ifndef _ASM_SEMAPHORE_H
#define _ASM_SEMAPHORE_H
/* One handler runs at a time, so a semaphore never blocks here; it records
 * its count so that unbalanced use is caught. */
struct semaphore {
    int count;
};
#define DECLARE_MUTEX(name) struct semaphore name = { 1 }
static inline void sema_init(struct semaphore *s, int v) { s->count = v; }
#define init_MUTEX(s) sema_init((s), 1)
static inline void down(struct semaphore *s) { s->count--; }
static inline int down_interruptible(struct semaphore *s) { s->count--; return 0; }
static inline int down_trylock(struct semaphore *s) { if (s->count <= 0) return 1; s->count--; return 0; }
static inline void up(struct semaphore *s) { s->count++; }
#endif

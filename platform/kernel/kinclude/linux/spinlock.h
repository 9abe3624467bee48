/*
 * Maps the spin, reader-writer and interrupt lock names onto a held flag and a pair of calls that
 * turn bottom halves off and on. The _bh, _irq and _irqsave forms all come down to the same
 * sequence, so they differ in name only.
 */
#ifndef _LINUX_SPINLOCK_H
#define _LINUX_SPINLOCK_H

/* The kernel layer runs one handler or timer at a time (one CPU); a lock
 * records that it is held so that a double lock or an unlock of a free
 * lock is caught (panic). */
typedef struct {
    volatile int locked;
} spinlock_t;

typedef struct {
    volatile int locked;
} rwlock_t;

#define SPIN_LOCK_UNLOCKED ((spinlock_t){ 0 })
#define RW_LOCK_UNLOCKED ((rwlock_t){ 0 })
#define DEFINE_SPINLOCK(x) spinlock_t x = { 0 }
#define DEFINE_RWLOCK(x) rwlock_t x = { 0 }

#ifdef __cplusplus
extern "C" {
#endif
void __kspin_lock(volatile int *l, const char *what);
void __kspin_unlock(volatile int *l, const char *what);
void __klocal_bh_disable(void);
void __klocal_bh_enable(void);
#ifdef __cplusplus
}
#endif

/* Simply clears the flag, so running it on a held lock would lose the record that it is held. */
#define spin_lock_init(l) ((l)->locked = 0)
#define spin_lock(l) __kspin_lock(&(l)->locked, "spin_lock")
#define spin_unlock(l) __kspin_unlock(&(l)->locked, "spin_unlock")
/* Bottom halves go off before the lock is taken and, in spin_unlock_bh, come back on only after it
   is released, so the lock is never held by this pair with them enabled. */
#define spin_lock_bh(l) do { __klocal_bh_disable(); spin_lock(l); } while (0)
#define spin_unlock_bh(l) do { spin_unlock(l); __klocal_bh_enable(); } while (0)
#define spin_lock_irq(l) spin_lock_bh(l)
#define spin_unlock_irq(l) spin_unlock_bh(l)
/* No state is saved: flags is set to 0 and ignored on restore. The variable must still be an
   assignable integer. */
#define spin_lock_irqsave(l, flags) do { (flags) = 0; spin_lock_bh(l); } while (0)
#define spin_unlock_irqrestore(l, flags) do { (void)(flags); spin_unlock_bh(l); } while (0)
#define rwlock_init(l) ((l)->locked = 0)
/* Readers take the same exclusive flag as writers, so a nested read_lock on one lock counts as a
   double lock. */
#define read_lock(l) __kspin_lock(&(l)->locked, "read_lock")
#define read_unlock(l) __kspin_unlock(&(l)->locked, "read_unlock")
#define write_lock(l) __kspin_lock(&(l)->locked, "write_lock")
#define write_unlock(l) __kspin_unlock(&(l)->locked, "write_unlock")
#define local_bh_disable() __klocal_bh_disable()
#define local_bh_enable() __klocal_bh_enable()
#define local_irq_save(flags) do { (flags) = 0; __klocal_bh_disable(); } while (0)
#define local_irq_restore(flags) do { (void)(flags); __klocal_bh_enable(); } while (0)
#define local_irq_disable() __klocal_bh_disable()
#define local_irq_enable() __klocal_bh_enable()

#endif

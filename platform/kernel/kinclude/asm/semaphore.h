#ifndef _ASM_SEMAPHORE_H
#define _ASM_SEMAPHORE_H

/* Counting semaphores. One handler runs at a time, so a down that would
 * sleep cannot wait here: down_interruptible then returns -ERESTARTSYS
 * (return it from the file operation and the kernel runs the call again
 * after an up), and down logs the would-be sleep and goes on. */
struct semaphore {
    int count;
};

#define __SEMAPHORE_INITIALIZER(name, n) { n }
#define DECLARE_MUTEX(name) struct semaphore name = { 1 }
#define DECLARE_MUTEX_LOCKED(name) struct semaphore name = { 0 }

#ifdef __cplusplus
extern "C" {
#endif
void sema_init(struct semaphore *sem, int val);
void down(struct semaphore *sem);
int down_interruptible(struct semaphore *sem);
int down_trylock(struct semaphore *sem);
void up(struct semaphore *sem);
#ifdef __cplusplus
}
#endif

#define init_MUTEX(sem) sema_init((sem), 1)
#define init_MUTEX_LOCKED(sem) sema_init((sem), 0)

#endif

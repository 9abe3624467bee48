#ifndef _LINUX_DELAY_H
#define _LINUX_DELAY_H

/* Delays advance the virtual clock: timers due in between run (except
 * inside a timer handler or with bottom halves disabled). With a stepped
 * clock they cost no wall time. */
#ifdef __cplusplus
extern "C" {
#endif
void mdelay(unsigned long ms);
void udelay(unsigned long us);
void ndelay(unsigned long ns);
void msleep(unsigned int ms);
unsigned long msleep_interruptible(unsigned int ms);
#ifdef __cplusplus
}
#endif

#endif

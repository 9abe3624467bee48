#ifndef _LINUX_JIFFIES_H
#define _LINUX_JIFFIES_H

#include <linux/types.h>

/* The board's tick: 200 per second, one jiffy is 5 ms. */
#define HZ 200

#ifdef __cplusplus
extern "C" {
#endif
/* Ticks of the virtual clock since boot. */
extern volatile unsigned long jiffies;
unsigned int jiffies_to_msecs(unsigned long j);
unsigned long msecs_to_jiffies(unsigned int m);
#ifdef __cplusplus
}
#endif

#define time_after(a, b) ((long)((b) - (a)) < 0)
#define time_before(a, b) time_after(b, a)
#define time_after_eq(a, b) ((long)((a) - (b)) >= 0)
#define time_before_eq(a, b) time_after_eq(b, a)

#endif

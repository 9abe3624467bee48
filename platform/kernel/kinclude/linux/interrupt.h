#ifndef _LINUX_INTERRUPT_H
#define _LINUX_INTERRUPT_H

#include <linux/types.h>

typedef int irqreturn_t;
#define IRQ_NONE 0
#define IRQ_HANDLED 1
#define IRQ_RETVAL(x) ((x) != 0)
#define SA_INTERRUPT 0x20000000
#define SA_SHIRQ 0x04000000

struct pt_regs;

/* Tasklets run in softirq context when the virtual clock next advances or
 * the current file operation ends. */
struct tasklet_struct {
    struct tasklet_struct *next;
    unsigned long state;        /* 1 while scheduled */
    int count;                  /* disabled while not 0 */
    void (*func)(unsigned long);
    unsigned long data;
};

#define DECLARE_TASKLET(name, func, data) struct tasklet_struct name = { NULL, 0, 0, func, data }
#define DECLARE_TASKLET_DISABLED(name, func, data) struct tasklet_struct name = { NULL, 0, 1, func, data }

#ifdef __cplusplus
extern "C" {
#endif
void tasklet_init(struct tasklet_struct *t, void (*func)(unsigned long), unsigned long data);
void tasklet_schedule(struct tasklet_struct *t);
void tasklet_hi_schedule(struct tasklet_struct *t);
void tasklet_kill(struct tasklet_struct *t);
void tasklet_disable(struct tasklet_struct *t);
void tasklet_enable(struct tasklet_struct *t);

/* Interrupt lines are raised by the simulated hardware
 * (KernelRaiseIrq in simkernel/Kernel.h). */
int request_irq(unsigned int irq, irqreturn_t (*handler)(int, void *, struct pt_regs *), unsigned long flags,
                const char *devname, void *dev_id);
void free_irq(unsigned int irq, void *dev_id);
void disable_irq(unsigned int irq);
void enable_irq(unsigned int irq);
#ifdef __cplusplus
}
#endif

#define in_interrupt() 0

#endif

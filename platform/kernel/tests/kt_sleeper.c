/* Test module: takes a semaphore in its timer (a sleeping call in timer
 * context) and queues work from it that takes the same semaphore. */
#include <linux/module.h>
#include <linux/timer.h>
#include <linux/workqueue.h>
#include <asm/semaphore.h>

static struct timer_list sleeperTimer;
static struct work_struct sleeperWork;
static DECLARE_MUTEX(sleeperSem);
int sleeperWorkRuns;
EXPORT_SYMBOL(sleeperWorkRuns);
int sleeperMode; /* 0: work only, 1: semaphore in the timer */
module_param(sleeperMode, int, 0);

static void SleeperWork(struct work_struct *w)
{
    (void)w;
    down(&sleeperSem);
    sleeperWorkRuns++;
    up(&sleeperSem);
}

static void SleeperTick(unsigned long data)
{
    (void)data;
    if (sleeperMode == 1) {
        down(&sleeperSem);
        up(&sleeperSem);
    }
    schedule_work(&sleeperWork);
    mod_timer(&sleeperTimer, jiffies + 2);
}

static int __init SleeperInit(void)
{
    INIT_WORK(&sleeperWork, SleeperWork);
    setup_timer(&sleeperTimer, SleeperTick, 0);
    mod_timer(&sleeperTimer, jiffies + 2);
    return 0;
}

static void __exit SleeperExit(void)
{
    del_timer_sync(&sleeperTimer);
    cancel_work_sync(&sleeperWork);
}

module_init(SleeperInit);
module_exit(SleeperExit);
MODULE_LICENSE("GPL");

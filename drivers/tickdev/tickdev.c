/* /dev/tickdev: a poll flag raised every jiffy, and an inactivity timer
 * restarted by touch, key and hook activity of the other modules. */
#include <linux/module.h>
#include <linux/kernel.h>
#include <linux/fs.h>
#include <linux/errno.h>
#include <linux/poll.h>
#include <linux/spinlock.h>
#include <linux/timer.h>
#include <linux/jiffies.h>
#include <asm/uaccess.h>

#include "common/BoardIoctl.h"

#define INACTIVITY_PERIOD_JIFFIES 1000 /* 5 s */
/* Twelve periods of five seconds make one minute. */
#define INACTIVITY_PERIODS_PER_MINUTE 12

/* Activity flags owned by other modules, which must be loaded first. They are only read here, and
   only the value 1 counts as activity. */
extern unsigned char keyDetect;
extern unsigned char penDetect;
extern unsigned char hookswDetect;
extern int kolven_clean_rootfs(void);
extern int kolven_updated_rootfs(void);

static u8 appl5msTaskFlag;
static u8 inActiveTimerExpireFlag;
/* Stays 0 until the first accepted set has armed the timer, and keeps ReloadInActivityTmr() from
   arming one that has no handler yet. */
static u8 inActivityTimerStart;
/* In minutes. It is 0 until the first set, and as 0 is never accepted, that set cannot be mistaken
   for a repeat. */
static u32 inActivityTimerVal;
/* Timer runs still to pass before the one that expires. */
static u32 inActivityTimerExpireCount;
static struct timer_list timer;
static struct timer_list inActivityTimer;
/* Guards the count and the rearming of the inactivity timer, which the timer handlers and the
   ioctl calls both change. */
static DEFINE_SPINLOCK(incative_timer_lock);
static int tickdevMajorNo;

/* Expires on the run that finds the count at 0, one period after the full minutes: a value of 1
   loads 12, so the 13th run expires after 65 seconds. */
static void InActivityTimerTasklet(unsigned long data)
{
    (void)data;
    spin_lock(&incative_timer_lock);
    if (inActivityTimerExpireCount != 0) {
        inActivityTimerExpireCount--;
    } else {
        inActivityTimerExpireCount = inActivityTimerVal * INACTIVITY_PERIODS_PER_MINUTE;
        inActiveTimerExpireFlag = 1;
    }
    /* Rearmed on both paths, so expiries repeat until the module is unloaded. */
    mod_timer(&inActivityTimer, jiffies + INACTIVITY_PERIOD_JIFFIES);
    spin_unlock(&incative_timer_lock);
}

static void ReloadInActivityTmr(void)
{
    if (inActivityTimerStart == 0)
        return;
    /* The ioctl path runs in process context, so bottom halves must be off: a timer handler on the
       same CPU would otherwise spin on a lock its own CPU holds. */
    spin_lock_bh(&incative_timer_lock);
    /* An expiry that was not yet polled is dropped, since the activity came before anyone saw it. */
    inActiveTimerExpireFlag = 0;
    mod_timer(&inActivityTimer, jiffies + INACTIVITY_PERIOD_JIFFIES);
    inActivityTimerExpireCount = inActivityTimerVal * INACTIVITY_PERIODS_PER_MINUTE;
    spin_unlock_bh(&incative_timer_lock);
}

static void TmrTasklet(unsigned long data)
{
    (void)data;
    /* Tests the level and not a change, so a held key or pen pushes the expiry back on every
       jiffy. */
    if (penDetect == 1 || keyDetect == 1 || hookswDetect == 1)
        ReloadInActivityTmr();
    appl5msTaskFlag = 1;
    mod_timer(&timer, jiffies + 1);
}

static int tickdevOpen(struct inode *inode, struct file *file)
{
    (void)inode;
    (void)file;
    return 0;
}

static int tickdevClose(struct inode *inode, struct file *file)
{
    (void)inode;
    (void)file;
    return 0;
}

/* Samples and clears the flags without registering a wait queue. The flags are shared by all open
   files, so whoever polls first consumes them. */
static unsigned int tickdevPoll(struct file *file, struct poll_table_struct *wait)
{
    unsigned int mask = 0;

    (void)file;
    (void)wait;
    if (appl5msTaskFlag == 1) {
        mask |= POLLIN;
        appl5msTaskFlag = 0;
    }
    if (inActiveTimerExpireFlag == 1) {
        mask |= POLLOUT;
        inActiveTimerExpireFlag = 0;
    }
    return mask;
}

static int TickdevSetInactivity(unsigned long arg)
{
    u32 value = 0;

    if (copy_from_user(&value, (const void __user *)arg, sizeof(value)))
        return -EFAULT;
    if (value == 0 || value > TICKDEV_INACTIVITY_MAX_MINUTES) {
        printk("tickdev: sInvalid value received from user [%d] in INACTIVITY_TIMER_SET_IOCTL\n", (int)value);
        return -1;
    }
    /* Setting the same value again does not restart the running period; the reload command does
       that. */
    if (value == inActivityTimerVal)
        return 0;
    /* Stored before the reload below, which computes the new count from it. */
    inActivityTimerVal = value;
    if (inActivityTimerStart == 1) {
        ReloadInActivityTmr();
        return 0;
    }
    printk("Set the In Activity Timer value: %d\n", (int)value);
    spin_lock_bh(&incative_timer_lock);
    init_timer(&inActivityTimer);
    inActivityTimer.function = InActivityTimerTasklet;
    inActivityTimer.data = 0;
    inActivityTimer.expires = jiffies + INACTIVITY_PERIOD_JIFFIES;
    add_timer(&inActivityTimer);
    inActivityTimerExpireCount = value * INACTIVITY_PERIODS_PER_MINUTE;
    spin_unlock_bh(&incative_timer_lock);
    /* Set last: from here on TmrTasklet() may rearm the timer, so its handler and count must be in
       place. */
    inActivityTimerStart = 1;
    return 0;
}

static int tickdevIoctl(struct inode *inode, struct file *file, unsigned int cmd, unsigned long arg)
{
    (void)inode;
    (void)file;
    switch (cmd) {
    case TICKDEV_ROOTFS_CLEAN_IOCTL:
        kolven_clean_rootfs();
        return 0;
    case TICKDEV_ROOTFS_UPDATED_IOCTL:
        printk("tickdev: MARK_ROOTFS_CLEAN_IOCTL\n");
        kolven_updated_rootfs();
        return 0;
    case INACTIVITY_TIMER_SET_IOCTL:
        return TickdevSetInactivity(arg);
    case INACTIVITY_TIMER_RELOAD_IOCTL:
        if (inActivityTimerStart == 0) {
            printk("tickdev: Please first init inactivity timer with help of INACTIVITY_TIMER_SET_IOCTL\n");
            return -1;
        }
        ReloadInActivityTmr();
        return 0;
    default:
        printk("tickdev: ioctl method not supporting\n");
        return 0;
    }
}

static struct file_operations tickdevFops = {
    .owner = THIS_MODULE,
    .open = tickdevOpen,
    .release = tickdevClose,
    .poll = tickdevPoll,
    .ioctl = tickdevIoctl,
};

static int __init tickdevInit(void)
{
    int major;

    /* Major 0 asks the kernel for a free number, which is kept because the unload needs it. */
    major = register_chrdev(0, "tickdev", &tickdevFops);
    if (major < 0) {
        printk("tickdev Err: can't get major No\n");
        return major;
    }
    tickdevMajorNo = major;
    /* the inactivity timer is armed by the first set; set up here so that
     * unload can always delete it */
    init_timer(&inActivityTimer);
    init_timer(&timer);
    timer.function = TmrTasklet;
    timer.data = 0;
    timer.expires = jiffies + 1;
    add_timer(&timer);
    printk("tickdev Info: last Modified On %s at %s, MajorNo - %d\n", __DATE__, __TIME__, tickdevMajorNo);
    return 0;
}

static void __exit tickdevExit(void)
{
    /* The tick timer goes first because its handler can rearm the inactivity timer; in the other
       order that one could be pending again after its deletion. */
    del_timer_sync(&timer);
    del_timer_sync(&inActivityTimer);
    unregister_chrdev(tickdevMajorNo, "tickdev");
}

module_init(tickdevInit);
module_exit(tickdevExit);
MODULE_LICENSE("GPL");

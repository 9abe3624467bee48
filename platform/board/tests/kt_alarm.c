/* Test module: a one-shot alarm. ioctl KT_ALARM_ARM (arg: jiffies) arms
 * it; poll finds POLLIN once it fired; KT_ALARM_TIMES copies the jiffies at
 * which it was armed and fired (two unsigned longs) to the caller. */
#include <linux/module.h>
#include <linux/fs.h>
#include <linux/timer.h>
#include <linux/poll.h>
#include <linux/jiffies.h>
#include <linux/uaccess.h>
#include <asm/ioctl.h>

#define KT_ALARM_ARM _IO('A', 0)
#define KT_ALARM_TIMES _IO('A', 1)

static int major;
static struct timer_list alarm;
static unsigned long times[2];
static int fired;

static void kt_alarm_fire(unsigned long data)
{
    (void)data;
    times[1] = jiffies;
    fired = 1;
}

static unsigned int kt_alarm_poll(struct file *f, struct poll_table_struct *wait)
{
    (void)f;
    (void)wait;
    return fired ? POLLIN : 0;
}

static int kt_alarm_ioctl(struct inode *i, struct file *f, unsigned int cmd, unsigned long arg)
{
    (void)i;
    (void)f;
    switch (cmd) {
    case KT_ALARM_ARM:
        fired = 0;
        times[0] = jiffies;
        times[1] = 0;
        mod_timer(&alarm, jiffies + arg);
        return 0;
    case KT_ALARM_TIMES:
        return copy_to_user((void __user *)arg, times, sizeof times) ? -EFAULT : 0;
    default:
        return -EINVAL;
    }
}

static struct file_operations kt_alarm_fops = {
    .owner = THIS_MODULE,
    .poll = kt_alarm_poll,
    .ioctl = kt_alarm_ioctl,
};

static int __init kt_alarm_init(void)
{
    major = register_chrdev(0, "ktalarm", &kt_alarm_fops);
    if (major < 0)
        return major;
    setup_timer(&alarm, kt_alarm_fire, 0);
    return 0;
}

static void __exit kt_alarm_exit(void)
{
    del_timer_sync(&alarm);
    unregister_chrdev(major, "ktalarm");
}

module_init(kt_alarm_init);
module_exit(kt_alarm_exit);
MODULE_LICENSE("GPL");

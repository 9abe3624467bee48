/* Test module: a character device with read/write/ioctl/poll, a /proc
 * entry, a self-re-arming timer, and an exported flag. */
#include <linux/module.h>
#include <linux/fs.h>
#include <linux/proc_fs.h>
#include <linux/timer.h>
#include <linux/poll.h>
#include <linux/uaccess.h>
#include <linux/delay.h>
#include <linux/wait.h>
#include <linux/spinlock.h>
#include <linux/slab.h>
#include <asm/ioctl.h>

/* Set through ioctl 2 and read by kt_user. */
unsigned char ktFlag;
EXPORT_SYMBOL(ktFlag);

static int ticks;
static int step = 1;
module_param(step, int, 0);
static int major;
static struct timer_list timer;
static char stored[16];
static int storedLen;
static DECLARE_WAIT_QUEUE_HEAD(readq);
static DEFINE_SPINLOCK(lock);
static struct proc_dir_entry *dir;

static void kt_tick(unsigned long data)
{
    (void)data;
    ticks += step;
    /* A kernel timer fires once, so the handler arms it again; ticks thus grows by step every
       jiffy. */
    mod_timer(&timer, jiffies + 1);
}

static ssize_t kt_read(struct file *f, char __user *buf, size_t len, long long *pos)
{
    /* Sleeps until kt_write has stored something; a signal ends the wait with a nonzero code,
       which goes back to the caller. */
    int rc = wait_event_interruptible(readq, storedLen > 0);
    (void)f;
    (void)pos;
    if (rc)
        return rc;
    if (len > (size_t)storedLen)
        len = (size_t)storedLen;
    if (copy_to_user(buf, stored, len))
        return -EFAULT;
    /* One read uses up the message whatever its length: with 5 bytes stored, a read of 2 returns 2
       and the other 3 are gone. */
    storedLen = 0;
    return (ssize_t)len;
}

static ssize_t kt_write(struct file *f, const char __user *buf, size_t len, long long *pos)
{
    (void)f;
    (void)pos;
    /* Exactly 16 bytes still fit, because the length is kept apart and no terminator is stored. */
    if (len > sizeof stored)
        return -EINVAL;
    if (copy_from_user(stored, buf, len))
        return -EFAULT;
    /* Set before the wake-up, since a woken reader tests storedLen again and would go back to
       sleep on 0. */
    storedLen = (int)len;
    wake_up_interruptible(&readq);
    return (ssize_t)len;
}

static int kt_ioctl(struct inode *i, struct file *f, unsigned int cmd, unsigned long arg)
{
    int v;
    unsigned long flags;
    (void)i;
    (void)f;
    switch (cmd) {
    case _IO('K', 0): /* read an int, add the tick count, write it back */
        if (copy_from_user(&v, (void __user *)arg, sizeof v))
            return -EFAULT;
        /* The user copies stay outside the lock: they may fault and sleep, which is not allowed
           under a spinlock. */
        spin_lock_irqsave(&lock, flags);
        v += ticks;
        spin_unlock_irqrestore(&lock, flags);
        if (copy_to_user((void __user *)arg, &v, sizeof v))
            return -EFAULT;
        return 0;
    case _IO('K', 1):
        /* Busy-waits for arg milliseconds without giving up the CPU. */
        mdelay((unsigned long)arg);
        return (int)jiffies;
    case _IO('K', 2):
        ktFlag = (unsigned char)arg;
        return 0;
    default:
        printk("kt: bad ioctl %d\n", (int)cmd);
        return 0;
    }
}

static unsigned int kt_poll(struct file *f, poll_table *wait)
{
    /* Only registers the queue and does not sleep; testing storedLen afterwards means a write in
       between is not missed. */
    poll_wait(f, &readq, wait);
    return storedLen > 0 ? POLLIN : 0;
}

static struct file_operations fops = {
    .owner = THIS_MODULE,
    .read = kt_read,
    .write = kt_write,
    .ioctl = kt_ioctl,
    .poll = kt_poll,
};

static int kt_proc_read(char *page, char **start, off_t off, int count, int *eof, void *data)
{
    int len = sprintf(page, "ticks=%d\nstep=%d\n", ticks, step);
    (void)start;
    (void)off;
    (void)count;
    (void)data;
    *eof = 1;
    return len;
}

static int kt_proc_write(struct file *f, const char __user *buf, unsigned long count, void *data)
{
    char tmp[8] = { 0 };
    (void)f;
    (void)data;
    /* At most 7 characters, so the last zero of tmp still ends the string. */
    if (count >= sizeof tmp)
        return -EFAULT;
    if (copy_from_user(tmp, buf, count))
        return -EFAULT;
    /* Parsing stops at the first non-digit, so "5\n" gives 5; the next tick already adds the new
       step. */
    step = (int)simple_strtol(tmp, NULL, 10);
    return (int)count;
}

static int __init kt_init(void)
{
    struct proc_dir_entry *e;
    /* Major 0 asks for a free number, which comes back as the result and is needed again to
       unregister. */
    major = register_chrdev(0, "ktprov", &fops);
    if (major < 0)
        return major;
    dir = proc_mkdir("kt", NULL);
    e = create_proc_entry("state", 0644, dir);
    if (e) {
        e->read_proc = kt_proc_read;
        e->write_proc = kt_proc_write;
    }
    init_timer(&timer);
    timer.function = kt_tick;
    timer.expires = jiffies + 1;
    add_timer(&timer);
    printk(KERN_INFO "kt_provider: major %d step %d\n", major, step);
    return 0;
}

static void __exit kt_exit(void)
{
    /* The timer goes first, waiting out a running handler, so no tick touches the module's data
       after unloading; then the entry goes before its directory. */
    del_timer_sync(&timer);
    remove_proc_entry("state", dir);
    remove_proc_entry("kt", NULL);
    unregister_chrdev(major, "ktprov");
}

module_init(kt_init);
module_exit(kt_exit);
MODULE_LICENSE("GPL");

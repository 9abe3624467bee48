/* Keypad stand-in: key events from the board's key FIFO, read on the key
 * interrupt; the activity flag keyDetect and the event device
 * /dev/keypad/0 (8-byte events: 32-bit key code, 32-bit press flag). */
#include <linux/module.h>
#include <linux/fs.h>
#include <linux/poll.h>
#include <linux/timer.h>
#include <linux/interrupt.h>
#include <linux/uaccess.h>
#include <linux/wait.h>
#include <asm/io.h>

/* Both values repeat kKeyFifoReg and kKeyIrq of Hardware.h by hand, so a change on one side must
   be made on the other. */
#define KEY_FIFO_REG 0xA8610E00UL
#define KEY_IRQ 24
#define KEY_QUEUE 32
/* Ticks keyDetect stays 1 after the last key change with no key down. */
#define KEY_ACTIVITY_TICKS 2

struct keypad_event {
    u32 code;
    u32 press;
};

/* 1 from a key change until the activity ticks run out. Board::pollersIdle finds it by name
   through the exported symbol, so a rename would make the board look idle. */
unsigned char keyDetect;
EXPORT_SYMBOL(keyDetect);
/* DTMF code of the last dial key pressed (0-9, * 10, # 11), 0xFF when
 * none; read and cleared by its user. */
unsigned char keyTone = 0xFF;
EXPORT_SYMBOL(keyTone);

static int KeypadTone(u32 code)
{
    if (code >= '0' && code <= '9')
        return (int)(code - '0');
    if (code == '*')
        return 10;
    if (code == '#')
        return 11;
    return -1;
}

static int keypadMajor;
static struct keypad_event queue[KEY_QUEUE];
/* The ring's oldest event is at qHead, and the next free slot is (qHead + qLen) % KEY_QUEUE. */
static int qHead, qLen;
static int keysDown;
static int activityTicks;
static struct timer_list keyTimer;
static DECLARE_WAIT_QUEUE_HEAD(keyWait);
static struct fasync_struct *keyAsync;

/* Runs on each jiffy by rearming itself. A held key reloads the countdown; after the last release
   it goes 2, 1, 0, and keyDetect drops on the second tick. */
static void KeypadTick(unsigned long data)
{
    (void)data;
    if (keysDown > 0) {
        activityTicks = KEY_ACTIVITY_TICKS;
    } else if (activityTicks > 0 && --activityTicks == 0) {
        keyDetect = 0;
    }
    mod_timer(&keyTimer, jiffies + 1);
}

static irqreturn_t KeypadIrq(int irq, void *dev, struct pt_regs *regs)
{
    u32 v;
    (void)irq;
    (void)dev;
    (void)regs;
    /* Each read of the register takes one entry out of the FIFO, so v must be kept and decoded,
       not read again. A press of '5' arrives as 0x80010035: code 0x35, press 1, keyTone 5. An
       empty FIFO reads as 0 and ends the loop. */
    while ((v = readl(KEY_FIFO_REG)) & 0x80000000U) {
        struct keypad_event ev = { v & 0xffffU, (v >> 16) & 1U };
        if (ev.press) {
            keysDown++;
            if (KeypadTone(ev.code) >= 0)
                keyTone = (unsigned char)KeypadTone(ev.code);
        }
        else if (keysDown > 0)
            keysDown--;
        /* A full queue gives up its oldest event, so a slow reader still gets the latest 32. */
        if (qLen == KEY_QUEUE) {
            qHead = (qHead + 1) % KEY_QUEUE;
            qLen--;
        }
        queue[(qHead + qLen) % KEY_QUEUE] = ev;
        qLen++;
        keyDetect = 1;
        activityTicks = KEY_ACTIVITY_TICKS;
    }
    wake_up_interruptible(&keyWait);
    kill_fasync(&keyAsync, SIGIO, POLL_IN);
    return IRQ_HANDLED;
}

static ssize_t KeypadRead(struct file *f, char __user *buf, size_t len, long long *pos)
{
    size_t done = 0;
    int rc;
    (void)f;
    (void)pos;
    if (len < sizeof(struct keypad_event))
        return -EINVAL;
    rc = wait_event_interruptible(keyWait, qLen > 0);
    if (rc)
        return rc;
    /* Only whole events are handed out: a 20-byte buffer takes at most two, 16 bytes. */
    while (qLen > 0 && done + sizeof(struct keypad_event) <= len) {
        /* The event leaves the queue only after a successful copy. If an earlier one was already
           copied, the call reports those bytes instead of the error. */
        if (copy_to_user(buf + done, &queue[qHead], sizeof(struct keypad_event)))
            return done ? (ssize_t)done : -EFAULT;
        qHead = (qHead + 1) % KEY_QUEUE;
        qLen--;
        done += sizeof(struct keypad_event);
    }
    return (ssize_t)done;
}

static unsigned int KeypadPoll(struct file *f, poll_table *wait)
{
    poll_wait(f, &keyWait, wait);
    return qLen > 0 ? (POLLIN | POLLRDNORM) : 0;
}

static int KeypadFasync(int fd, struct file *f, int on)
{
    return fasync_helper(fd, f, on, &keyAsync);
}

static struct file_operations keypadFops = {
    .owner = THIS_MODULE,
    .read = KeypadRead,
    .poll = KeypadPoll,
    .fasync = KeypadFasync,
};

static int __init KeypadInit(void)
{
    int rc;
    keypadMajor = register_chrdev(0, "keypad", &keypadFops);
    if (keypadMajor < 0)
        return keypadMajor;
    rc = request_irq(KEY_IRQ, KeypadIrq, 0, "keypad", NULL);
    if (rc) {
        unregister_chrdev((unsigned)keypadMajor, "keypad");
        return rc;
    }
    setup_timer(&keyTimer, KeypadTick, 0);
    mod_timer(&keyTimer, jiffies + 1);
    printk("keypad: major %d\n", keypadMajor);
    return 0;
}

static void __exit KeypadExit(void)
{
    /* The timer rearms itself, so it has to be stopped for good before the module's code and data
       go away. */
    del_timer_sync(&keyTimer);
    free_irq(KEY_IRQ, NULL);
    unregister_chrdev((unsigned)keypadMajor, "keypad");
}

module_init(KeypadInit);
module_exit(KeypadExit);
MODULE_LICENSE("GPL");

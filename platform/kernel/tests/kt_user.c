/* Test module: imports kt_provider's flag; "leaky=1" leaves its timer armed. */
#include <linux/module.h>
#include <linux/timer.h>

extern unsigned char ktFlag;
static int leaky;
module_param(leaky, int, 0);
static struct timer_list timer;
static int seen;

static void kt_user_tick(unsigned long data)
{
    (void)data;
    /* The comparison adds 1 or 0, so seen counts the ticks that found the flag at exactly 1. */
    seen += ktFlag == 1;
    mod_timer(&timer, jiffies + 1);
}

static int __init kt_user_init(void)
{
    setup_timer(&timer, kt_user_tick, 0);
    mod_timer(&timer, jiffies + 1);
    return 0;
}

static void __exit kt_user_exit(void)
{
    /* kt_user_tick keeps re-arming itself, so only this call ends it, waiting for a handler still
       running. */
    if (!leaky)
        del_timer_sync(&timer);
    printk("kt_user: seen %d\n", seen);
}

module_init(kt_user_init);
module_exit(kt_user_exit);

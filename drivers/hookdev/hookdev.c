/* Hook switch on GPIO 32: sampled every jiffy for the activity pulse
 * hookswDetect; /dev/hooksw0 reports each change of the level once. */
#include <linux/module.h>
#include <linux/kernel.h>
#include <linux/string.h>
#include <linux/fs.h>
#include <linux/errno.h>
#include <linux/device.h>
#include <linux/platform_device.h>
#include <linux/slab.h>
#include <linux/timer.h>
#include <linux/jiffies.h>
#include <asm/uaccess.h>

#include "common/BoardIoctl.h"
#include "drivers/BoardModule.h"
#include <board/pal.h>

/* Follows the level of one input pin along two independent paths. A kernel timer that re-arms
   itself turns a level change into a short pulse in an exported byte, while the read handler
   compares the level with its own remembered value. Both keep the last level in a function-local
   static, so a change seen by one is still new to the other. Loading registers the platform
   device, the driver, the character device and the class in that order and starts the timer last;
   unloading stops the timer before it tears anything down. */
#define HOOKSW_GPIO 32
#define HOOKSW_NAME "hooksw"
/* Length of the pulse: a change at tick 0 loads the counter with 2, tick 1 lowers it to 1, and
   tick 2 reaches 0 and clears hookswDetect, which was thus 1 after ticks 0 and 1. */
#define HOOKSW_PULSE_TICKS 2

typedef struct hooksw_desc {
    /* Zero until register_chrdev has succeeded; HookswTeardown takes zero as "no major to give
       back". */
    dev_t devno;
    struct class_simple *hooksw_class;
    struct fasync_struct *async_queue;
} hooksw_desc_t;

unsigned char hookswDetect;
EXPORT_SYMBOL(hookswDetect);

static u32 hookswChangeCount;
static hooksw_desc_t *hooksw_desc;
static struct platform_device *hooksw_dev;
static struct timer_list hooksw_tmr;
static int hookswClassDevAdded;

static int hooksw_probe(struct device *dev)
{
    (void)dev;
    return 0;
}

static ssize_t hooksw_show_version(struct device_driver *drv, char *buf)
{
    (void)drv;
    return sprintf(buf, "0.1\n");
}

static DRIVER_ATTR(version, 0444, hooksw_show_version, NULL);

static struct device_driver hooksw_driver = {
    .name = HOOKSW_NAME,
    .probe = hooksw_probe,
};

/* Timer handler. A change that comes while a pulse is running reloads the counter, so a bouncing
   switch gives one longer pulse. */
static void HookswTasklet(unsigned long data)
{
    static u32 lastValue;
    u32 level;

    (void)data;
    level = PAL_sysGpioInBit(HOOKSW_GPIO);
    if (level != lastValue) {
        hookswDetect = 1;
        lastValue = level;
        hookswChangeCount = HOOKSW_PULSE_TICKS;
    } else if (hookswChangeCount != 0) {
        hookswChangeCount--;
        if (hookswChangeCount == 0)
            hookswDetect = 0;
    }
    /* A kernel timer fires once, so without this line the sampling would stop after the first run. */
    mod_timer(&hooksw_tmr, jiffies + 1);
}

static int ormel_hookswitch_open(struct inode *inode, struct file *file)
{
    (void)inode;
    file->private_data = hooksw_desc;
    return 0;
}

static ssize_t ormel_hookswitch_read(struct file *file, char __user *buf, size_t count, long long *ppos)
{
    /* One value for all open files: a change read through one descriptor is no longer new for
       another. It starts at 0, so a first read with the level at 1 returns 1. */
    static u32 lastValue;
    u32 level;
    u8 byte = HOOKSW_NO_CHANGE;

    (void)file;
    (void)ppos;
    /* Leaves before the pin is sampled, so an empty read does not use up a pending change. */
    if (count == 0)
        return 0;
    level = PAL_sysGpioInBit(HOOKSW_GPIO);
    if (level != lastValue) {
        lastValue = level;
        byte = (u8)level;
    }
    if (copy_to_user(buf, &byte, 1))
        return -EFAULT;
    return 1;
}

static int ormel_hookswitch_fasync(int fd, struct file *file, int on)
{
    hooksw_desc_t *desc = file->private_data;
    return fasync_helper(fd, file, on, &desc->async_queue);
}

static struct file_operations hooksw_fops = {
    .owner = THIS_MODULE,
    .open = ormel_hookswitch_open,
    .read = ormel_hookswitch_read,
    .fasync = ormel_hookswitch_fasync,
};

/* Undoes the load steps in reverse order; each step is undone only when
 * it was done. */
static void HookswTeardown(void)
{
    if (hookswClassDevAdded)
        class_simple_device_remove(hooksw_desc->devno);
    hookswClassDevAdded = 0;
    if (hooksw_desc != NULL && hooksw_desc->hooksw_class != NULL)
        class_simple_destroy(hooksw_desc->hooksw_class);
    if (hooksw_dev != NULL)
        ti_platform_device_unregister(hooksw_dev);
    hooksw_dev = NULL;
    ti_driver_remove_file(&hooksw_driver, &driver_attr_version);
    if (hooksw_desc != NULL && hooksw_desc->devno != 0)
        unregister_chrdev(MAJOR(hooksw_desc->devno), HOOKSW_NAME);
    ti_driver_unregister(&hooksw_driver);
    kfree(hooksw_desc);
    hooksw_desc = NULL;
}

static int __init ormel_hookswitch_dev_init(void)
{
    struct class_device *classDev;
    int major;

    BoardPinMuxChange(BOARD_PINMUX_640, 0x00C00000u, 0x00800000u);
    PAL_sysGpioCtrl(HOOKSW_GPIO, GPIO_PIN, GPIO_INPUT_PIN);

    hooksw_desc = kmalloc(sizeof(*hooksw_desc), GFP_KERNEL);
    if (hooksw_desc == NULL)
        return -ENOMEM;
    /* HookswTeardown tests the fields for zero and NULL, and kmalloc does not clear the memory. */
    memset(hooksw_desc, 0, sizeof(*hooksw_desc));

    hooksw_dev = ti_platform_device_register_simple(HOOKSW_NAME, -1, NULL, 0);
    if (IS_ERR(hooksw_dev)) {
        hooksw_dev = NULL;
        kfree(hooksw_desc);
        hooksw_desc = NULL;
        return -1;
    }

    hooksw_driver.bus = &platform_bus_type;
    /* Undone by hand here, because HookswTeardown would also remove the version file and the
       driver, which are not registered yet. */
    if (ti_driver_register(&hooksw_driver) != 0) {
        ti_platform_device_unregister(hooksw_dev);
        hooksw_dev = NULL;
        kfree(hooksw_desc);
        hooksw_desc = NULL;
        return -1;
    }
    ti_driver_create_file(&hooksw_driver, &driver_attr_version);

    major = register_chrdev(0, HOOKSW_NAME, &hooksw_fops);
    if (major < 0) {
        printk("could not register device for HookSwitch\n");
        HookswTeardown();
        return -1;
    }
    hooksw_desc->devno = MKDEV(major, 0);

    hooksw_desc->hooksw_class = class_simple_create(THIS_MODULE, HOOKSW_NAME);
    if (IS_ERR(hooksw_desc->hooksw_class)) {
        printk("could not create class for HookSwitch\n");
        /* An error pointer is not NULL, so it would pass the teardown's test and be handed to
           class_simple_destroy. */
        hooksw_desc->hooksw_class = NULL;
        HookswTeardown();
        return -1;
    }

    classDev = class_simple_device_add(hooksw_desc->hooksw_class, hooksw_desc->devno, &hooksw_dev->dev, "%s%d",
                                       HOOKSW_NAME, 0);
    if (IS_ERR(classDev)) {
        printk("class simple device add failed for HookSwitch\n");
        HookswTeardown();
        return -1;
    }
    hookswClassDevAdded = 1;

    /* Started after the last step that can fail, so no error path above has a timer to stop. */
    init_timer(&hooksw_tmr);
    hooksw_tmr.function = HookswTasklet;
    hooksw_tmr.data = 0;
    hooksw_tmr.expires = jiffies + 2;
    add_timer(&hooksw_tmr);
    return 0;
}

static void __exit ormel_hookswitch_dev_exit(void)
{
    /* Also waits for a handler that is running on another CPU; one firing after the unload would
       run code that is gone. */
    del_timer_sync(&hooksw_tmr);
    HookswTeardown();
}

module_init(ormel_hookswitch_dev_init);
module_exit(ormel_hookswitch_dev_exit);
MODULE_LICENSE("GPL");

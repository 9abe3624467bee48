/* Touch controller on I2C address 0x38: polled every jiffy, reported as
 * the absolute input device "touchdev"; penDetect flags touch activity. */
#include <linux/module.h>
#include <linux/kernel.h>
#include <linux/string.h>
#include <linux/errno.h>
#include <linux/slab.h>
#include <linux/timer.h>
#include <linux/jiffies.h>
#include <linux/delay.h>
#include <linux/i2c.h>
#include <linux/input.h>
#include <linux/proc_fs.h>
#include <asm/uaccess.h>

#include "common/BoardIoctl.h"
#include "drivers/BoardModule.h"
#include <board/pal.h>

#define TOUCH_RESET_GPIO 28
#define TOUCH_IRQ_GPIO 31
#define TOUCH_I2C_ADDR 0x38
#define TOUCH_FUNCTIONALITY 0x780001
#define TOUCH_REG_MODE 0
#define TOUCH_REG_STATUS 2
#define TOUCH_REG_POINT1 3
#define TOUCH_PRESSURE 200
#define TOUCH_WAIT_DEFAULT 10
#define TOUCH_PROC_MAX 4

MODULE_LICENSE("GPL");
MODULE_DESCRIPTION("Driver for touchdev touch screen controller");

/* Of the five coordinate pairs, the poll fills x1 and y1 alone; the other four stay at the zero
   that each poll's memset leaves. */
struct touchdev_event {
    u16 x1, y1, x2, y2, x3, y3, x4, y4, x5, y5;
    u16 pressure;
    u8 touch_point;
};

struct touchdev_data {
    struct i2c_client client;
    struct input_dev *input_dev;
    struct touchdev_event event;
};

/* The value 1 mirrors both axes in the poll; other values leave the coordinates as read.
   Permission 0 gives the parameter no sysfs file, so it is chosen when the module is loaded. */
static int coordinate;
module_param(coordinate, int, 0);

/* Becomes 1 when a point has been read, and goes back to 0 only once the release has been reported
   or the controller is detached. Short dropouts therefore don't show in it. */
unsigned char penDetect;
EXPORT_SYMBOL(penDetect);

/* The single attached controller, or NULL. touchdev_detect refuses a second one while this is set,
   and the proc read uses it to reach the last event. */
static struct touchdev_data *touchdevData;
static u8 readStatus;
static int waitCount = TOUCH_WAIT_DEFAULT;
static u8 releaseCount;
static struct timer_list timer;
static struct proc_dir_entry *touchProcDir;
static struct proc_dir_entry *touchProcStatus;

static unsigned short normal_i2c[] = { TOUCH_I2C_ADDR, I2C_CLIENT_END };
/* The terminator comes first, so the list has no entries. Used for the remaining fields of
   addr_data, it leaves TOUCH_I2C_ADDR as the one address to probe. */
static unsigned short empty_list[] = { I2C_CLIENT_END, I2C_CLIENT_END };
static struct i2c_client_address_data addr_data = {
    .normal_i2c = normal_i2c,
    .normal_i2c_range = empty_list,
    .probe = empty_list,
    .probe_range = empty_list,
    .ignore = empty_list,
    .ignore_range = empty_list,
    .force = empty_list,
};

static int touchdev_attach(struct i2c_adapter *adapter);
static int touchdev_detach(struct i2c_client *client);

/* I2C_DF_NOTIFY makes the i2c core call attach_adapter for each adapter, which is how
   touchdev_detect gets to run. */
static struct i2c_driver touchdev_driver = {
    .owner = THIS_MODULE,
    .name = "touchdev",
    .id = 0,
    .flags = I2C_DF_NOTIFY,
    .attach_adapter = touchdev_attach,
    .detach_client = touchdev_detach,
};

/* The first byte of buf is the register number and the values follow it, so writing one register
   takes len 2. */
static int touchctl_i2c_txdata(struct i2c_client *client, u8 *buf, int len)
{
    int ret = i2c_master_send(client, (char *)buf, len);
    if (ret < 0)
        printk("%s i2c write error: %d\n", "touchctl_i2c_txdata", ret);
    return ret;
}

/* Reads len bytes starting at buf[0]'s register into buf. Returns len,
 * or a negative error when the register write or the read failed. */
static int touchctl_i2c_rxdata(struct i2c_client *client, u8 *buf, int len)
{
    /* buf[0] must hold the register number on entry; the receive below then overwrites it with
       data. */
    int wret = i2c_master_send(client, (char *)buf, 1);
    int ret;

    if (wret < 0)
        printk("%s i2c write error: %d\n", "touchctl_i2c_rxdata", wret);
    ret = i2c_master_recv(client, (char *)buf, len);
    if (ret < 0)
        printk("%s i2c read error: %d\n", "touchctl_i2c_rxdata", ret);
    /* A short read counts as a failure, because the caller would otherwise decode bytes that never
       arrived. */
    if (ret >= 0 && ret != len)
        ret = -EIO;
    /* If the register write failed but the read went through, the bytes may belong to another
       register, so the write's error is returned. */
    return wret < 0 && ret >= 0 ? wret : ret;
}

static int touchctl_read_reg(struct i2c_client *client, u8 reg, u8 *val)
{
    /* One byte serves both directions. If the receive stores nothing, *val comes back as the
       register number: for TOUCH_REG_STATUS that is 2, whose bit 0 is clear, so the poll takes it
       as no touch. */
    u8 buf = reg;
    int ret;

    ret = i2c_master_send(client, (char *)&buf, 1);
    if (ret < 0)
        printk("msg %s i2c write error: %d\n", "touchctl_read_reg", ret);
    ret = i2c_master_recv(client, (char *)&buf, 1);
    if (ret < 0)
        printk("msg %s i2c read error: %d\n", "touchctl_read_reg", ret);
    *val = buf;
    return ret;
}

static void touchdev_report_touch(struct input_dev *dev, const struct touchdev_event *ev)
{
    input_report_abs(dev, ABS_X, ev->x1);
    input_report_abs(dev, ABS_Y, ev->y1);
    input_report_abs(dev, ABS_PRESSURE, ev->pressure);
    input_report_key(dev, BTN_TOUCH, 1);
    /* The sync closes the packet, so readers take position, pressure and button as one event. */
    input_sync(dev);
}

static void touchdev_report_release(struct input_dev *dev)
{
    input_report_abs(dev, ABS_PRESSURE, 0);
    input_report_key(dev, BTN_TOUCH, 0);
    input_sync(dev);
}

/* A poll without a touch: the release goes out after waitCount + 1 of
 * them in a row. */
static void touchdev_no_touch(struct touchdev_data *data)
{
    /* Without a reported touch there is nothing to release, so idle polls send no events and don't
       count. */
    if (penDetect != 1)
        return;
    releaseCount++;
    /* With the default of 10, ten empty polls pass silently and the eleventh brings releaseCount
       to 11 and sends the release. */
    if (waitCount < (int)releaseCount) {
        releaseCount = 0;
        penDetect = 0;
        touchdev_report_release(data->input_dev);
    }
}

/* Timer callback and the only source of input events. It reads the status, fetches the point if
   there is one, reports, and arms itself again. */
static void touchdev_wait_timer(unsigned long arg)
{
    struct touchdev_data *data = (struct touchdev_data *)arg;
    struct touchdev_event *ev = &data->event;
    /* point[0] carries the register number out to touchctl_i2c_rxdata and comes back as the first
       data byte. */
    u8 point[4] = { TOUCH_REG_POINT1, 0, 0, 0 };

    readStatus = 0;
    touchctl_read_reg(&data->client, TOUCH_REG_STATUS, &readStatus);
    memset(ev, 0, sizeof(*ev));
    /* Only bit 0 decides: a status of 0x03 is a touch, 0x02 is not. */
    ev->touch_point = readStatus & 1;

    if (ev->touch_point == 0) {
        touchdev_no_touch(data);
    } else if (touchctl_i2c_rxdata(&data->client, point, sizeof(point)) < 0) {
        /* the point could not be read: no coordinates, so no touch */
        ev->touch_point = 0;
        touchdev_no_touch(data);
    } else {
        penDetect = 1;
        /* Each coordinate has 12 bits: the low nibble of the first byte is the high part. Bytes
           0x81 and 0x2C give 0x12C, which is 300; the upper nibble is dropped. */
        ev->x1 = (u16)(((point[0] & 0x0F) << 8) | point[1]);
        ev->y1 = (u16)(((point[2] & 0x0F) << 8) | point[3]);
        ev->pressure = TOUCH_PRESSURE;
        if (coordinate == 1) {
            /* Mirroring turns a raw 0 into the axis maximum and the maximum into 0. */
            ev->x1 = (u16)(TOUCHDEV_X_MAX - ev->x1);
            ev->y1 = (u16)(TOUCHDEV_Y_MAX - ev->y1);
        }
        touchdev_report_touch(data->input_dev, ev);
        /* A good point restarts the count, so only consecutive empty polls lead to a release. */
        releaseCount = 0;
    }
    /* Re-arming comes last, so polls never overlap and the bus transfers add to the interval. */
    mod_timer(&timer, jiffies + 1);
}

/* Callback of i2c_probe for an address that answered. It builds the record, attaches the client,
   registers the input device and starts the poll, undoing the earlier steps if one of these fails. */
static int touchdev_detect(struct i2c_adapter *adapter, int address, int kind)
{
    struct touchdev_data *data;
    struct input_dev *input;
    u8 modeWrite[2] = { TOUCH_REG_MODE, 0 };
    u8 mode = 0;
    int ret;

    (void)kind;
    if (!i2c_check_functionality(adapter, TOUCH_FUNCTIONALITY))
        return -ENOSYS;
    /* one record and one poll: a second controller is not served */
    if (touchdevData != NULL)
        return -EBUSY;

    data = kmalloc(sizeof(*data), GFP_KERNEL);
    if (data == NULL)
        return -ENOMEM;
    /* Zeroing also supplies the terminator for the client name, since strncpy below copies at most
       one byte less than the field holds. */
    memset(data, 0, sizeof(*data));

    data->client.flags = 0;
    data->client.addr = (unsigned short)address;
    data->client.adapter = adapter;
    data->client.driver = &touchdev_driver;
    strncpy(data->client.name, "touchdev", sizeof(data->client.name) - 1);
    /* touchdev_detach gets the record back through this pointer. The client is embedded in the
       record, so one kfree releases both. */
    i2c_set_clientdata(&data->client, data);

    input = input_allocate_device();
    if (input == NULL) {
        printk("touchdev_register_driver 2a\n");
        kfree(data);
        return -ENODEV;
    }
    input->name = "touchdev";
    set_bit(EV_KEY, input->evbit);
    set_bit(EV_ABS, input->evbit);
    set_bit(BTN_TOUCH, input->keybit);
    input_set_abs_params(input, ABS_X, 0, TOUCHDEV_X_MAX, 0, 0);
    input_set_abs_params(input, ABS_Y, 0, TOUCHDEV_Y_MAX, 0, 0);
    input_set_abs_params(input, ABS_PRESSURE, 0, 255, 0, 0);
    input->private = data;
    data->input_dev = input;

    ret = i2c_attach_client(&data->client);
    if (ret != 0) {
        input_free_device(input);
        kfree(data);
        return ret;
    }
    touchdevData = data;

    printk(KERN_INFO "%s %s: registering input device\n",
           data->client.dev.driver != NULL ? data->client.dev.driver->name : "", data->client.dev.bus_id);
    ret = input_register_device(input);
    if (ret != 0) {
        /* From here the client is known to the i2c core, so it has to be detached before the
           record that contains it is freed. */
        i2c_detach_client(&data->client);
        input_free_device(input);
        touchdevData = NULL;
        kfree(data);
        return ret;
    }
    msleep(100);

    /* A failed mode write is only logged; the device stays registered and polling starts anyway. */
    ret = touchctl_i2c_txdata(&data->client, modeWrite, sizeof(modeWrite));
    if (ret < 0)
        printk("write reg failed! %#x ret: %d", TOUCH_REG_MODE, ret);
    touchctl_read_reg(&data->client, TOUCH_REG_MODE, &mode);
    printk("[FST] Device Mode = 0x%x\n", mode);

    /* The poll starts last because its callback uses both the attached client and the registered
       input device. */
    init_timer(&timer);
    timer.function = touchdev_wait_timer;
    timer.data = (unsigned long)data;
    timer.expires = jiffies + 1;
    add_timer(&timer);
    return 0;
}

static int touchdev_attach(struct i2c_adapter *adapter)
{
    return i2c_probe(adapter, &addr_data, touchdev_detect);
}

static int touchdev_detach(struct i2c_client *client)
{
    struct touchdev_data *data = i2c_get_clientdata(client);
    int ret;

    /* stop the poll before its input device goes away */
    del_timer_sync(&timer);
    input_unregister_device(data->input_dev);
    ret = i2c_detach_client(client);
    if (ret != 0)
        return ret;
    touchdevData = NULL;
    /* No poll is left to clear the flag, so a touch in progress must not leave it set for other
       modules. */
    penDetect = 0;
    kfree(data);
    return 0;
}

static int touchdev_proc_read_env(char *page, char **start, off_t off, int count, int *eof, void *data)
{
    struct touchdev_data *dev = touchdevData;
    int len;

    (void)start;
    (void)count;
    (void)data;
    /* The whole text goes out on the first read; a later offset gets end of file. */
    if (off > 0) {
        *eof = 1;
        return 0;
    }
    len = sprintf(page, "penDetect  = %d\n", penDetect);
    len += sprintf(page + len, "event->touch_point  = %d\n", dev != NULL ? dev->event.touch_point : 0);
    len += sprintf(page + len, "readStatus  = 0x%x\n", readStatus);
    *eof = 1;
    return len;
}

static int touchdev_proc_write_env(struct file *file, const char __user *buffer, unsigned long count, void *data)
{
    char text[TOUCH_PROC_MAX] = { 0 };

    (void)file;
    (void)data;
    /* At most three bytes are accepted, so text keeps a terminating zero. "10" with its newline
       fits; "100" with a newline is refused. */
    if (count >= TOUCH_PROC_MAX) {
        printk("Invalid Input in touchdev_proc_write_env\n");
        return -EFAULT;
    }
    if (copy_from_user(text, buffer, count)) {
        printk("fail to copy_from_user in touchdev_proc_write_env\n");
        return -EFAULT;
    }
    waitCount = BoardTextDecimal(text, 2);
    printk("waitCount %d \n", waitCount);
    return (int)count;
}

static void touchdev_remove_proc(void)
{
    /* The entry goes before the directory that holds it. The NULL checks let this run after a
       partly failed setup too. */
    if (touchProcStatus != NULL)
        remove_proc_entry("touchdev_status", touchProcDir);
    if (touchProcDir != NULL)
        remove_proc_entry("touchdev", NULL);
    touchProcStatus = NULL;
    touchProcDir = NULL;
}

static int __init touchdev_init(void)
{
    int ret;

    /* touchdev_exit deletes the timer even if no controller was ever attached, so it has to be
       initialised here and not just in touchdev_detect. */
    init_timer(&timer);
    PAL_sysGpioCtrl(TOUCH_RESET_GPIO, GPIO_PIN, GPIO_OUTPUT_PIN);
    /* The reset line is held low for 50 ms and then raised, before the driver is registered and
       anything talks to the controller. */
    PAL_sysGpioOutBit(TOUCH_RESET_GPIO, 0);
    mdelay(50);
    PAL_sysGpioOutBit(TOUCH_RESET_GPIO, 1);

    BoardPinMuxChange(BOARD_PINMUX_640, 0x00300000u, 0x00200000u);
    PAL_sysGpioCtrl(TOUCH_IRQ_GPIO, GPIO_PIN, GPIO_INPUT_PIN);

    touchProcDir = proc_mkdir("touchdev", NULL);
    if (touchProcDir == NULL)
        printk("Unable to create /proc/%s entry\n", "touchdev");
    touchProcStatus = create_proc_entry("touchdev_status", 0644, touchProcDir);
    if (touchProcStatus == NULL) {
        printk("Unable to create /proc/%s/%s entry\n", "touchdev", "touchdev_status");
    } else {
        touchProcStatus->read_proc = touchdev_proc_read_env;
        touchProcStatus->write_proc = touchdev_proc_write_env;
    }

    printk("touchdev_init:last Modified On %s at %s coordinate: %d\n", __DATE__, __TIME__, coordinate);
    /* Registering the driver can probe the bus at once, so this wait has to come before
       i2c_add_driver. */
    mdelay(2000);

    ret = i2c_add_driver(&touchdev_driver);
    if (ret != 0)
        touchdev_remove_proc();
    return ret;
}

static void __exit touchdev_exit(void)
{
    /* The poll stops first, then the proc entries go, because their read handler uses the record
       that touchdev_detach frees during i2c_del_driver. */
    del_timer_sync(&timer);
    touchdev_remove_proc();
    i2c_del_driver(&touchdev_driver);
}

module_init(touchdev_init);
module_exit(touchdev_exit);

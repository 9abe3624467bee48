/* Test module: a client of the touch controller through the I2C core, with
 * an input device. /proc/kt_i2c reads "status=<reg 2>" and takes "x y" to
 * report a touch at x, y. */
#include <linux/module.h>
#include <linux/i2c.h>
#include <linux/input.h>
#include <linux/proc_fs.h>
#include <linux/slab.h>
#include <linux/string.h>
#include <linux/uaccess.h>

/* Binds a client to address 0x38 and feeds touches written to /proc into an input device. Adding
   the driver makes the I2C core call kt_attach for an adapter; i2c_probe then calls kt_detect for
   the listed address, which fills the globals client and input. kt_read and kt_write work on these
   two, and kt_detach takes them down again. */
static unsigned short normal_i2c[] = { 0x38, I2C_CLIENT_END };
static struct i2c_client_address_data addr_data = { .normal_i2c = normal_i2c };
static struct i2c_client *client;
static struct input_dev *input;
/* Declared ahead of its initializer because kt_detect needs its address, while the initializer
   needs kt_attach, which needs kt_detect. */
static struct i2c_driver kt_driver;

static int kt_detect(struct i2c_adapter *adap, int address, int kind)
{
    (void)kind;
    if (!i2c_check_functionality(adap, I2C_FUNC_I2C | I2C_FUNC_SMBUS_BYTE_DATA))
        return -ENOSYS;
    client = kzalloc(sizeof *client, GFP_KERNEL);
    if (!client)
        return -ENOMEM;
    client->addr = (unsigned short)address;
    client->adapter = adap;
    client->driver = &kt_driver;
    strcpy(client->name, "kt_i2c");
    input = input_allocate_device();
    input->name = "kt_i2c";
    /* Event types, keys and ranges are set before the device is registered; the input core drops
       events a device has not declared. */
    set_bit(EV_KEY, input->evbit);
    set_bit(BTN_TOUCH, input->keybit);
    input_set_abs_params(input, ABS_X, 0, 470, 0, 0);
    input_set_abs_params(input, ABS_Y, 0, 272, 0, 0);
    i2c_attach_client(client);
    input_register_device(input);
    return 0;
}

static int kt_attach(struct i2c_adapter *adap) { return i2c_probe(adap, &addr_data, kt_detect); }

static int kt_detach(struct i2c_client *c)
{
    /* Comes first: if the core refuses, nothing has been freed and the client stays usable. */
    int rc = i2c_detach_client(c);
    if (rc)
        return rc;
    input_unregister_device(input);
    kfree(c);
    client = NULL;
    return 0;
}

static struct i2c_driver kt_driver = {
    .owner = THIS_MODULE,
    .name = "kt_i2c",
    .flags = I2C_DF_NOTIFY,
    .attach_adapter = kt_attach,
    .detach_client = kt_detach,
};

static int kt_read(char *page, char **start, off_t off, int count, int *eof, void *data)
{
    (void)start;
    (void)count;
    (void)data;
    *eof = 1;
    if (off)
        return 0;
    if (!client)
        return sprintf(page, "none\n");
    /* A failed transfer shows as a negative status, since the call returns the error in place of
       the byte. */
    return sprintf(page, "status=%d\n", (int)i2c_smbus_read_byte_data(client, 2));
}

static int kt_write(struct file *f, const char __user *buf, unsigned long count, void *data)
{
    char tmp[16] = { 0 };
    char *end;
    long x, y;
    (void)f;
    (void)data;
    /* At most 15 bytes are taken, so tmp keeps a terminating zero. */
    if (count >= sizeof tmp || copy_from_user(tmp, buf, count))
        return -EFAULT;
    x = simple_strtol(tmp, &end, 10);
    /* Skips the one separator: for "10 20", end is at the blank and y is parsed from "20". */
    y = simple_strtol(end + 1, NULL, 10);
    if (input) {
        input_report_abs(input, ABS_X, (int)x);
        input_report_abs(input, ABS_Y, (int)y);
        input_report_key(input, BTN_TOUCH, 1);
        input_sync(input);
    }
    return (int)count;
}

static int __init kt_init(void)
{
    struct proc_dir_entry *e = create_proc_entry("kt_i2c", 0644, NULL);
    if (e) {
        e->read_proc = kt_read;
        e->write_proc = kt_write;
    }
    return i2c_add_driver(&kt_driver);
}

static void __exit kt_exit(void)
{
    /* The core calls kt_detach for the attached client from here. */
    i2c_del_driver(&kt_driver);
    remove_proc_entry("kt_i2c", NULL);
}

module_init(kt_init);
module_exit(kt_exit);

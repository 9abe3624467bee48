/* Back-light level: a 3-bit DAC code on GPIO 1-3 and the back-light
 * enable on GPIO 29. /dev/dacdev takes a level, /proc/dac/writedac a raw
 * code. */
#include <linux/module.h>
#include <linux/kernel.h>
#include <linux/fs.h>
#include <linux/errno.h>
#include <linux/proc_fs.h>
#include <asm/uaccess.h>

#include "common/BoardIoctl.h"
#include "drivers/BoardModule.h"
#include <board/pal.h>

#define DAC_BIT0_GPIO 1
#define DAC_BIT1_GPIO 2
#define DAC_BIT2_GPIO 3
#define DAC_ENABLE_GPIO 29
#define DAC_CODE_OFF 8
#define DAC_LOAD_CODE 2
#define DAC_PROC_MAX 6

/* Chosen by the kernel at load and needed again to unregister the device. */
static int dacMajorNo;
/* Both entries stay NULL if their creation fails, which the exit function tests before removing
   them. */
static struct proc_dir_entry *dacProcDir;
static struct proc_dir_entry *dacProcWrite;

/* Code 0-7 sets the DAC and switches the back-light on, 8 switches it
 * off, anything above drives the three code lines low. */
static void SetDacVoltage(unsigned long code)
{
    if (code <= 7) {
        /* The code is spread over the lines from the lowest bit up: code 5 gives GPIO 1 high, GPIO
           2 low and GPIO 3 high. */
        PAL_sysGpioOutBit(DAC_BIT0_GPIO, code & 1);
        PAL_sysGpioOutBit(DAC_BIT1_GPIO, (code >> 1) & 1);
        PAL_sysGpioOutBit(DAC_BIT2_GPIO, (code >> 2) & 1);
        /* Enabled last, so the light comes on with the new code already on the lines. */
        PAL_sysGpioOutBit(DAC_ENABLE_GPIO, 1);
    } else if (code == DAC_CODE_OFF) {
        /* The code lines keep their last value while the light is off. */
        PAL_sysGpioOutBit(DAC_ENABLE_GPIO, 0);
    } else {
        /* The enable line is not touched here, so a light that is on stays on, at code 0. */
        PAL_sysGpioOutBit(DAC_BIT2_GPIO, 0);
        PAL_sysGpioOutBit(DAC_BIT0_GPIO, 0);
        PAL_sysGpioOutBit(DAC_BIT1_GPIO, 0);
    }
}

/* Brightness level 0 (off) to 4 (brightest); above 4 is brightest. */
static u16 DacLevelCode(u8 level)
{
    /* Indexed by level. The codes fall as brightness rises: level 1 gives code 3 and level 4 gives
       code 0. Codes 4 to 7 can be reached through /proc but not by a level. */
    static const u16 codes[] = { DAC_CODE_OFF, 3, 2, 1, 0 };
    return level < sizeof(codes) / sizeof(codes[0]) ? codes[level] : 0;
}

static int DacOpen(struct inode *inode, struct file *file)
{
    (void)inode;
    (void)file;
    return 0;
}

static int DacClose(struct inode *inode, struct file *file)
{
    (void)inode;
    (void)file;
    return 0;
}

static int DacIoctl(struct inode *inode, struct file *file, unsigned int cmd, unsigned long arg)
{
    u8 level;

    (void)inode;
    (void)file;
    if (cmd != DACDEV_IOCTL) {
        printk("DAC_ERR: Invalid dac_ioctl command.%d \n", (int)cmd);
        return 0;
    }
    /* The argument is a user-space pointer to one byte. If it cannot be read, the call fails
       before the DAC is changed. */
    if (copy_from_user(&level, (const void __user *)arg, 1))
        return -EFAULT;
    SetDacVoltage(DacLevelCode(level));
    return 0;
}

/* The owner field keeps the module from being unloaded while the device is open. */
static struct file_operations DacFops = {
    .owner = THIS_MODULE,
    .open = DacOpen,
    .release = DacClose,
    .ioctl = DacIoctl,
};

/* The entry reads as empty: no bytes are produced and end of file is reported at once. */
static int dac_proc_read_env(char *page, char **start, off_t off, int count, int *eof, void *data)
{
    (void)page;
    (void)start;
    (void)off;
    (void)count;
    (void)data;
    *eof = 1;
    return 0;
}

static int dac_proc_write_env(struct file *file, const char __user *buffer, unsigned long count, void *data)
{
    char text[DAC_PROC_MAX] = { 0 };
    unsigned long dacVoltage;

    (void)file;
    (void)data;
    if (BoardProcLine(text, sizeof(text), buffer, count))
        return -EFAULT;
    /* Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal. Text without a number
       gives 0, which is a valid code that switches the light on. */
    dacVoltage = simple_strtoul(text, NULL, 0);
    printk("dacVoltage [0x%x] \n", (unsigned int)dacVoltage);
    SetDacVoltage(dacVoltage);
    /* The whole count is reported as consumed, so the writer does not send a remainder again. */
    return (int)count;
}

static int __init DacInitModule(void)
{
    int major;

    /* Major number 0 asks the kernel to pick a free one. This comes first because a failure here
       can return with no pin or /proc entry to undo. */
    major = register_chrdev(0, "dacdev", &DacFops);
    if (major < 0) {
        printk("DAC_ERR: can't get major No for dac driver\n");
        return major;
    }
    BoardPinMuxChange(BOARD_PINMUX_62C, 0x0000033Fu, 0x0000022Au);
    BoardPinMuxChange(BOARD_PINMUX_628, 0x0000C000u, 0x00008000u);
    dacMajorNo = major;

    /* The four lines become outputs before the first level is driven at the end of this function. */
    PAL_sysGpioCtrl(DAC_BIT0_GPIO, GPIO_PIN, GPIO_OUTPUT_PIN);
    PAL_sysGpioCtrl(DAC_BIT1_GPIO, GPIO_PIN, GPIO_OUTPUT_PIN);
    PAL_sysGpioCtrl(DAC_BIT2_GPIO, GPIO_PIN, GPIO_OUTPUT_PIN);
    PAL_sysGpioCtrl(DAC_ENABLE_GPIO, GPIO_PIN, GPIO_OUTPUT_PIN);

    dacProcDir = proc_mkdir("dac", NULL);
    /* A failure is logged and loading goes on. With a NULL parent the next call creates the entry
       directly under /proc, and the exit function removes it with the same NULL parent. */
    if (dacProcDir == NULL)
        printk(KERN_ERR "ticfg: Unable to create /proc/%s entry\n", "dac");
    dacProcWrite = create_proc_entry("writedac", 0644, dacProcDir);
    if (dacProcWrite == NULL) {
        printk(KERN_ERR "TICFG: Unable to create /proc/%s/%s entry\n", "dac", "writedac");
    } else {
        dacProcWrite->read_proc = dac_proc_read_env;
        dacProcWrite->write_proc = dac_proc_write_env;
    }

    /* Code 2 drives GPIO 2 high and the other two code lines low with the light on, the same state
       as level 2. */
    SetDacVoltage(DAC_LOAD_CODE);
    printk("DAC_INFO: last Modified On %s at %s, MajorNo - %d\n", __DATE__, __TIME__, dacMajorNo);
    return 0;
}

static void __exit DacModuleExit(void)
{
    /* The entry goes before the directory that holds it. The GPIO lines are not changed, so the
       back-light keeps its last state after unloading. */
    if (dacProcWrite != NULL)
        remove_proc_entry("writedac", dacProcDir);
    if (dacProcDir != NULL)
        remove_proc_entry("dac", NULL);
    dacProcWrite = NULL;
    dacProcDir = NULL;
    unregister_chrdev(dacMajorNo, "dacdev");
}

module_init(DacInitModule);
module_exit(DacModuleExit);
MODULE_LICENSE("GPL");

/* LED lines and USB power switch: /dev/leddev and /proc/led/write.
 * 32 LED lines sit in four 8-bit latches; GPIO 33-36 enable the latches,
 * GPIO 37-44 are the shared data lines (driven low for an active line). */
#include <linux/module.h>
#include <linux/kernel.h>
#include <linux/fs.h>
#include <linux/errno.h>
#include <linux/proc_fs.h>
#include <asm/uaccess.h>

#include "common/BoardIoctl.h"
#include "drivers/BoardModule.h"
#include <board/pal.h>

/* Drives four LED latches over one shared set of data lines and switches USB power with a separate
   pin. Two patterns live side by side in memory: the device's ioctl commands edit LedColumnVal,
   the /proc text commands edit tmpLedColumnVal, and whichever was refreshed last is what the LEDs
   show. A command changes its pattern first and then has LedRefresh write all four rows to the
   latches. Loading claims the major number before it touches a pin, then sets up the pins, shows a
   start pattern and adds the /proc entry. */
#define LED_ENABLE_GPIO 33
#define LED_DATA_GPIO 37
#define LED_USB_POWER_GPIO 47
#define LED_ROWS 4
#define LED_PROC_MAX 6

static u32 LedColumnVal[LED_ROWS];
static u32 tmpLedColumnVal[LED_ROWS];
static u32 ringerLedValue;
static u32 speakerLedValue;
static int LedDriverMajorNo;

static struct proc_dir_entry *ledProcDir;
static struct proc_dir_entry *ledProcWrite;

/* Opens the row's latch with its enable line, puts the low 8 bits of value on the data lines
   inverted, and closes the latch to hold them. For 0x40 GPIO 43 goes low and the other seven data
   lines go high. Bits above 7 have no effect. */
static void LedUpdate(int row, u32 value)
{
    int b;

    PAL_sysGpioOutBit(LED_ENABLE_GPIO + row, 1);
    for (b = 0; b < 8; b++)
        PAL_sysGpioOutBit(LED_DATA_GPIO + b, (value >> b) & 1 ? 0 : 1);
    PAL_sysGpioOutBit(LED_ENABLE_GPIO + row, 0);
}

/* Writes the whole pattern twice; when logged is set, the rows are printed during the first pass
   only. */
static void LedRefresh(const u32 *pattern, int logged)
{
    int pass, row;

    for (pass = 0; pass < 2; pass++) {
        for (row = 0; row < LED_ROWS; row++) {
            LedUpdate(row, pattern[row]);
            if (logged && pass == 0)
                printk("row[%d] - 0x%x\n", row, pattern[row]);
        }
    }
}

/* Changes the pattern in memory only; the lines follow at the next LedRefresh of LedColumnVal. */
static void LedAllOff(void)
{
    LedColumnVal[0] = 0;
    LedColumnVal[1] = 0;
    LedColumnVal[2] = 0x40;
    LedColumnVal[3] = 0;
    ringerLedValue = 0;
    speakerLedValue = 0;
}

static int LedOpen(struct inode *inode, struct file *file)
{
    (void)inode;
    (void)file;
    return 0;
}

static int LedClose(struct inode *inode, struct file *file)
{
    (void)inode;
    (void)file;
    return 0;
}

/* Copies the byte argument into the low byte of *dst. */
static int LedCopyLowByte(u32 *dst, unsigned long arg)
{
    u8 byte;

    /* Read into a local first, so a failed copy leaves *dst as it was. */
    if (copy_from_user(&byte, (const void __user *)arg, 1))
        return -EFAULT;
    *dst = (*dst & ~0xFFu) | byte;
    return 0;
}

/* Commands that break out of the switch end in a refresh, even those that do not alter the
   pattern. A failed copy and an unknown command return before it; the unknown command still
   returns 0. */
static int LedIoctl(struct inode *inode, struct file *file, unsigned int cmd, unsigned long arg)
{
    u32 words[LED_ROWS];
    u8 usbEnableFlag;
    int i;

    (void)inode;
    (void)file;
    switch (cmd) {
    case LEDDEV_IOCTL_SET_PATTERN:
        /* Copied to the stack first, so an unreadable argument cannot leave LedColumnVal half
           updated. */
        if (copy_from_user(words, (const void __user *)arg, sizeof(words)))
            return -EFAULT;
        for (i = 0; i < LED_ROWS; i++)
            LedColumnVal[i] = words[i];
        break;
    case LEDDEV_IOCTL_ALL_ON:
        for (i = 0; i < LED_ROWS; i++)
            LedColumnVal[i] = 0xFFFFFFFFu;
        ringerLedValue = 1;
        speakerLedValue = 0;
        break;
    case LEDDEV_IOCTL_ALL_OFF:
        LedAllOff();
        break;
    case LEDDEV_IOCTL_RINGER:
        if (LedCopyLowByte(&ringerLedValue, arg))
            return -EFAULT;
        break;
    case LEDDEV_IOCTL_SPEAKER:
        if (LedCopyLowByte(&speakerLedValue, arg))
            return -EFAULT;
        break;
    case LEDDEV_IOCTL_USB_POWER:
        if (copy_from_user(&usbEnableFlag, (const void __user *)arg, 1))
            return -EFAULT;
        printk("LED_INFO: usb enable command usbEnableFlag [%d]\n", usbEnableFlag);
        /* The power line is active low: flag 0 drives GPIO 47 low and turns USB power on, any
           other value turns it off. */
        PAL_sysGpioOutBit(LED_USB_POWER_GPIO, usbEnableFlag ? 1 : 0);
        break;
    case LEDDEV_IOCTL_PIN_SETUP:
        /* Sets the four two-bit fields in bits 8-15 to 2 and keeps the rest: 0x12340012 becomes
           0x1234AA12. */
        BoardPinMuxChange(BOARD_PINMUX_62C, 0x0000FF00u, 0x0000AA00u);
        break;
    default:
        printk("LED_ERR: Invalid led_ioctl command.%d \n", (int)cmd);
        return 0;
    }
    LedRefresh(LedColumnVal, 0);
    return 0;
}

static struct file_operations LedFops = {
    .owner = THIS_MODULE,
    .open = LedOpen,
    .release = LedClose,
    .ioctl = LedIoctl,
};

static int led_proc_read_env(char *page, char **start, off_t off, int count, int *eof, void *data)
{
    (void)page;
    (void)start;
    (void)off;
    (void)count;
    (void)data;
    *eof = 1;
    return 0;
}

/* Edits one line of the /proc pattern; the caller guarantees code 0-31. Code 17 gives row 2, bit
   1. Value 1 sets the line and any other value clears it; clearing in row 2 prints nothing. */
static void LedProcSetLine(int code, int value)
{
    int row = code / 8;
    u32 bit = 1u << (code % 8);

    if (value == 1)
        tmpLedColumnVal[row] |= bit;
    else
        tmpLedColumnVal[row] &= ~bit;

    if (value == 1) {
        if (row == 0 || row == 1)
            printk("ledStatus 1 %d-%d [0x%x]\n", row * 8, row * 8 + 7, tmpLedColumnVal[row]);
        else
            printk("ledStatus 1 %d-%d\n", row * 8, row * 8 + 7);
    } else if (row != 2) {
        printk("ledStatus 0 %d-%d\n", row * 8, row * 8 + 7);
    }
}

static int led_proc_write_env(struct file *file, const char __user *buffer, unsigned long count, void *data)
{
    char text[LED_PROC_MAX] = { 0 };
    int code, value, pin;

    (void)file;
    (void)data;
    printk("\n led_proc_write_env Called \n");
    if (BoardProcLine(text, sizeof(text), buffer, count))
        return -EFAULT;

    code = BoardTextDecimal(text, 2);
    value = BoardTextDecimal(text + 2, 1);
    if (code < 32) {
        LedProcSetLine(code, value);
        LedRefresh(tmpLedColumnVal, 1);
    } else if (code < 34) {
        printk("LED_INFO: usb enable command \n");
        PAL_sysGpioOutBit(LED_USB_POWER_GPIO, 0);
        LedRefresh(tmpLedColumnVal, 1);
    } else if (code == 34) {
        printk("\n *** LED_INFO: Make All Pin Low *** \n");
        /* Ascending order matters: the enables (33-36) go low before the data lines (37-44), so
           the latches are closed and keep their contents. */
        for (pin = LED_ENABLE_GPIO; pin <= LED_DATA_GPIO + 7; pin++)
            PAL_sysGpioOutBit(pin, 0);
        printk("\n *** LED_INFO: Make All Pin Low End ***\n");
    } else {
        printk("\n *** LED_INFO: Make All Pin High *** \n");
        LedAllOff();
    }
    return (int)count;
}

static int __init LedInitModule(void)
{
    static const u32 startRegister3 = 0xFFFFFFBFu;
    int major;
    int pin;

    /* Comes first so that a refused major leaves pins and registers untouched. */
    major = register_chrdev(0, "leddev", &LedFops);
    if (major < 0) {
        printk("LED_DRV: Error: Failed to get MajorNumber \n");
        return major;
    }

    BoardPinMuxChange(BOARD_PINMUX_628, 0x000FF000u, 0x000AA000u);
    BoardPinMuxChange(BOARD_PINMUX_640, 0x3F000000u, 0x1A000000u);
    BoardPinMuxChange(BOARD_PINMUX_644, 0x0F00CCFCu, 0x0A008454u);
    BoardPinMuxChange(BOARD_PINMUX_644, 0x00300000u, 0x00200000u);

    LedDriverMajorNo = major;

    for (pin = LED_ENABLE_GPIO; pin < LED_ENABLE_GPIO + LED_ROWS; pin++)
        PAL_sysGpioCtrl(pin, GPIO_PIN, GPIO_OUTPUT_PIN);
    for (pin = LED_DATA_GPIO; pin < LED_DATA_GPIO + 8; pin++)
        PAL_sysGpioCtrl(pin, GPIO_PIN, GPIO_OUTPUT_PIN);

    LedColumnVal[0] = 0xFFFFFFAAu;
    LedColumnVal[1] = 0xFFFFFFAAu;
    LedColumnVal[2] = 0xFFFFFFBAu;
    LedColumnVal[3] = 0xFFFFFFAAu;
    speakerLedValue = 1;
    ringerLedValue = 1;
    LedRefresh(LedColumnVal, 0);
    /* Goes to the latch without being stored in LedColumnVal: row 3 shows 0xBF after the load, and
       the next device refresh brings back 0xAA. */
    LedUpdate(3, startRegister3);
    LedUpdate(3, startRegister3);

    ledProcDir = proc_mkdir("led", NULL);
    if (ledProcDir == NULL)
        printk(KERN_ERR "Unable to create /proc/%s entry\n", "led");
    /* With a NULL parent the entry is created directly under /proc. Neither /proc failure makes
       the load fail. */
    ledProcWrite = create_proc_entry("write", 0644, ledProcDir);
    if (ledProcWrite == NULL) {
        printk(KERN_ERR "Unable to create /proc/%s/%s entry\n", "led", "write");
    } else {
        ledProcWrite->read_proc = led_proc_read_env;
        ledProcWrite->write_proc = led_proc_write_env;
    }

    PAL_sysGpioCtrl(LED_USB_POWER_GPIO, GPIO_PIN, GPIO_OUTPUT_PIN);
    /* High is off, so USB has no power until a command asks for it. */
    PAL_sysGpioOutBit(LED_USB_POWER_GPIO, 1);

    printk("LED_DRV: Info: Registered Driver\n");
    printk("LED_DRV: Info: Last Modified Date %s at %s, MajorNo - %d\n", __DATE__, __TIME__, LedDriverMajorNo);
    return 0;
}

static void __exit LedModuleExit(void)
{
    LedAllOff();
    LedRefresh(LedColumnVal, 0);
    /* The entry goes before the folder that holds it. The USB power line is not driven here and
       keeps its level. */
    if (ledProcWrite != NULL)
        remove_proc_entry("write", ledProcDir);
    if (ledProcDir != NULL)
        remove_proc_entry("led", NULL);
    ledProcWrite = NULL;
    ledProcDir = NULL;
    unregister_chrdev(LedDriverMajorNo, "leddev");
    printk("LED_DRV: Info: UnRegistered Driver \n");
}

module_init(LedInitModule);
module_exit(LedModuleExit);
MODULE_LICENSE("GPL");

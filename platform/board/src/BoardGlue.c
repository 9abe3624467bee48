/*
 * Gives the simulated kernel the parts of the board that need kernel headers: an I2C adapter that
 * forwards transfers to a callback, a character device over the frame-buffer memory, and small
 * read-only text entries in /proc. The callback, its context and the frame-buffer geometry sit in
 * file-level variables, so a new registration replaces the previous one. The add functions expect
 * a freshly reset kernel, and the memory and context passed in remain the caller's and must
 * outlive their use here.
 */
#include "BoardGlue.h"

#include <linux/errno.h>
#include <linux/fs.h>
#include <linux/i2c.h>
#include <linux/kernel.h>
#include <linux/uaccess.h>

#include <stddef.h>
#include <string.h>

/* BoardMasterXfer casts the kernel's message array to BoardI2cMsg_t, so a difference in size or
   buffer offset has to stop the build. */
_Static_assert(sizeof(BoardI2cMsg_t) == sizeof(struct i2c_msg), "i2c_msg layout");
_Static_assert(offsetof(BoardI2cMsg_t, buf) == offsetof(struct i2c_msg, buf), "i2c_msg layout");

static BoardI2cXfer_t boardXfer;
static void *boardXferCtx;
static u32 boardFuncs;

static int BoardMasterXfer(struct i2c_adapter *adap, struct i2c_msg *msgs, int num)
{
    (void)adap;
    /* Before BoardI2cAdd has supplied a callback, transfers fail with -ENODEV. */
    return boardXfer ? boardXfer(boardXferCtx, (BoardI2cMsg_t *)msgs, num) : -ENODEV;
}

static u32 BoardFunctionality(struct i2c_adapter *adap)
{
    (void)adap;
    return boardFuncs;
}

static const struct i2c_algorithm boardAlgo = {
    .name = "simboard",
    .master_xfer = BoardMasterXfer,
    .functionality = BoardFunctionality,
};

static struct i2c_adapter boardAdapter = {
    .algo = &boardAlgo,
    .name = "simboard i2c",
};

uint32_t BoardI2cDefaultFunctionality(void)
{
    return I2C_FUNC_I2C | I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_BYTE | I2C_FUNC_SMBUS_BYTE_DATA |
           I2C_FUNC_SMBUS_WORD_DATA;
}

int BoardI2cAdd(BoardI2cXfer_t xfer, void *ctx)
{
    boardXfer = xfer;
    boardXferCtx = ctx;
    /* Starts from the default bits again, so a mask set through BoardI2cSetFunctionality does not
       carry over to the next board. */
    boardFuncs = BoardI2cDefaultFunctionality();
    /* Called on a freshly reset kernel. */
    return i2c_add_adapter(&boardAdapter);
}

void BoardI2cSetFunctionality(uint32_t funcs) { boardFuncs = funcs; }

/* ---- frame buffer ---- */

#define FB_MAJOR 29
#define FBIOGET_VSCREENINFO 0x4600
#define FBIOGET_FSCREENINFO 0x4602

static uint16_t *fbMem;
static unsigned int fbWidth, fbHeight;

/* Two bytes per pixel: 480 x 272 gives 261120 bytes. */
static size_t FbBytes(void) { return (size_t)fbWidth * fbHeight * 2; }

static ssize_t FbRead(struct file *f, char __user *buf, size_t len, long long *pos)
{
    (void)f;
    if (*pos < 0 || (size_t)*pos >= FbBytes())
        return 0;
    /* A read across the end is cut short: 100 bytes asked at position 261100 return 20. The next
       read starts at the end and returns 0. */
    if (len > FbBytes() - (size_t)*pos)
        len = FbBytes() - (size_t)*pos;
    if (copy_to_user(buf, (char *)fbMem + *pos, len))
        return -EFAULT;
    *pos += (long long)len;
    return (ssize_t)len;
}

static ssize_t FbWrite(struct file *f, const char __user *buf, size_t len, long long *pos)
{
    (void)f;
    /* Unlike a read, a write at or past the end is an error, unless it is empty. */
    if (*pos < 0 || (size_t)*pos >= FbBytes())
        return len ? -ENOSPC : 0;
    if (len > FbBytes() - (size_t)*pos)
        len = FbBytes() - (size_t)*pos;
    if (copy_from_user((char *)fbMem + *pos, buf, len))
        return -EFAULT;
    *pos += (long long)len;
    return (ssize_t)len;
}

/* Screen information records in the usual frame-buffer layout. */
static int FbIoctl(struct inode *inode, struct file *f, unsigned int cmd, unsigned long arg)
{
    (void)inode;
    (void)f;
    if (cmd == FBIOGET_VSCREENINFO) {
        /* Indexes count 32-bit words. Each colour takes three words (offset, length, msb_right),
           which is why red, green and blue start at 8, 11 and 14. Together they describe RGB565. */
        u32 var[40];
        memset(var, 0, sizeof var);
        var[0] = var[2] = fbWidth;              /* xres, xres_virtual */
        var[1] = var[3] = fbHeight;             /* yres, yres_virtual */
        var[6] = 16;                            /* bits_per_pixel */
        var[8] = 11, var[9] = 5;                /* red offset, length */
        var[11] = 5, var[12] = 6;               /* green */
        var[14] = 0, var[15] = 5;               /* blue */
        return copy_to_user((void __user *)arg, var, sizeof var) ? -EFAULT : 0;
    }
    if (cmd == FBIOGET_FSCREENINFO) {
        /* id[16], smem_start, smem_len, type, type_aux, visual, xpanstep,
         * ypanstep, ywrapstep, line_length, ... (host-width smem_start) */
        unsigned char fix[80];
        memset(fix, 0, sizeof fix);
        memcpy(fix, "simboard fb", 11);
        /* The offsets below assume an 8-byte smem_start at offset 16, which puts smem_len at 24,
           visual at 36 and line_length at 48. A line of 480 pixels is 960 bytes. */
        u32 len = (u32)FbBytes(), visual = 2, line = fbWidth * 2;
        memcpy(fix + 24, &len, 4);
        memcpy(fix + 36, &visual, 4);
        memcpy(fix + 48, &line, 4);
        return copy_to_user((void __user *)arg, fix, sizeof fix) ? -EFAULT : 0;
    }
    return -ENOTTY;
}

static const struct file_operations fbFops = {
    .read = FbRead,
    .write = FbWrite,
    .ioctl = FbIoctl,
};

int BoardFbAdd(uint16_t *mem, unsigned int width, unsigned int height)
{
    fbMem = mem;
    fbWidth = width;
    fbHeight = height;
    return register_chrdev(FB_MAJOR, "fb", &fbFops);
}

/* ---- fixed-text /proc entries ---- */

#include <linux/proc_fs.h>
#include <stdio.h>

/* The text is always placed from the start of the page and *start is left alone, so the return
   value counts from offset 0, not from off. Text beyond one page is cut. */
static int BoardProcRead(char *page, char **start, off_t off, int count, int *eof, void *data)
{
    const char *text = data;
    int len = (int)strlen(text);
    (void)start;
    (void)count;
    if (len > PAGE_SIZE)
        len = PAGE_SIZE;
    memcpy(page, text, (size_t)len);
    *eof = 1;
    return off >= len ? 0 : len;
}

int BoardProcText(const char *name, const char *text)
{
    /* The board's own few entries keep their text here. */
    static char texts[4][1024];
    static unsigned used;
    /* Slots are reused in turn, so at most four entries can keep their own text; a fifth call
       writes over the first one's. Text longer than 1023 characters is truncated. */
    char *copy = texts[used % 4];
    used++;
    snprintf(copy, sizeof texts[0], "%s", text);
    /* Folders on the way ("sys/kernel/version") are made here. */
    struct proc_dir_entry *dir = NULL;
    char part[64];
    const char *slash;
    /* For "sys/kernel/version" this makes "sys", then "kernel" inside it, and leaves "version" as
       the entry's name. An empty folder name or one of 64 or more characters gives -EINVAL, and
       folders already made stay. */
    while ((slash = strchr(name, '/')) != NULL) {
        size_t n = (size_t)(slash - name);
        if (n == 0 || n >= sizeof part)
            return -EINVAL;
        memcpy(part, name, n);
        part[n] = 0;
        dir = proc_mkdir(part, dir);
        if (!dir)
            return -EEXIST;
        name = slash + 1;
    }
    return create_proc_read_entry(name, 0444, dir, BoardProcRead, copy) ? 0 : -EEXIST;
}

/* Small helpers the board modules share: pin-multiplexing updates and the
 * parsing of the short texts that the shell's echo writes into /proc. */
#ifndef DRIVERS_BOARDMODULE_H
#define DRIVERS_BOARDMODULE_H

#include <linux/kernel.h>
#include <linux/errno.h>
#include <asm/io.h>
#include <asm/uaccess.h>

/* Uncached views of the board's pin-multiplexing registers. */
#define BOARD_PINMUX_628 0xA8611628UL
#define BOARD_PINMUX_62C 0xA861162CUL
#define BOARD_PINMUX_640 0xA8611640UL
#define BOARD_PINMUX_644 0xA8611644UL

/* Read, change and write back one pin-multiplexing register. */
static inline void BoardPinMuxChange(unsigned long addr, u32 clearMask, u32 setBits)
{
    u32 val = REG32_READ(addr);
    val &= ~clearMask;
    val |= setBits;
    REG32_WRITE(addr, val);
}

/* Copies what was written to a /proc entry into text[size] and ends it at
 * its last byte (the echo's newline). Returns 0, or -EFAULT with a log line
 * when the write does not fit or cannot be read. */
static inline int BoardProcLine(char *text, unsigned long size, const char __user *buffer, unsigned long count)
{
    if (count >= size) {
        printk("Invalid Input\n");
        return -EFAULT;
    }
    if (copy_from_user(text, buffer, count)) {
        printk("fail in function copy_from_user\n");
        return -EFAULT;
    }
    if (count > 0)
        text[count - 1] = '\0';
    return 0;
}

/* Decimal number in at most n bytes of text; stops at the first byte that
 * is not a digit; no digit gives 0. */
static inline int BoardTextDecimal(const char *text, int n)
{
    int val = 0;
    int i;
    for (i = 0; i < n && text[i] >= '0' && text[i] <= '9'; i++)
        val = val * 10 + (text[i] - '0');
    return val;
}

#endif

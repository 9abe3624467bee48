/*
 * Collects the general helpers of kernel code: logging with level prefixes, number parsing, panic,
 * and the structure, array and comparison macros.
 */
#ifndef _LINUX_KERNEL_H
#define _LINUX_KERNEL_H

#include <stdarg.h>
#include <linux/compiler.h>
#include <linux/stddef.h>
#include <linux/types.h>
#include <linux/errno.h>
#include <linux/bitops.h>

/* The levels are string literals that join the format next to them: KERN_ERR "bad" is "<3>bad". A
   comma between the two would make the message an argument instead. */
#define KERN_EMERG "<0>"
#define KERN_ALERT "<1>"
#define KERN_CRIT "<2>"
#define KERN_ERR "<3>"
#define KERN_WARNING "<4>"
#define KERN_NOTICE "<5>"
#define KERN_INFO "<6>"
#define KERN_DEBUG "<7>"
/* Lines without a "<n>" prefix are written at this level. */
#define DEFAULT_MESSAGE_LOGLEVEL 4

#ifdef __cplusplus
extern "C" {
#endif

/* Writes into the captured kernel log (see simkernel/Kernel.h). */
int printk(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int vprintk(const char *fmt, va_list args);
unsigned long simple_strtoul(const char *cp, char **endp, unsigned int base);
long simple_strtol(const char *cp, char **endp, unsigned int base);
void panic(const char *fmt, ...) __attribute__((format(printf, 1, 2), noreturn));

#ifdef __cplusplus
}
#endif

#include <stdio.h>

#ifndef container_of
#define container_of(ptr, type, member) ((type *)((char *)(ptr) - offsetof(type, member)))
#endif
/* Works only on a true array; a pointer, including an array parameter, would give the pointer's
   size divided by the element's. */
#define ARRAY_SIZE(a) (sizeof(a) / sizeof((a)[0]))
#ifndef min
/* The chosen argument is evaluated twice, so it must have no side effects such as i++. */
#define min(a, b) ((a) < (b) ? (a) : (b))
#define max(a, b) ((a) > (b) ? (a) : (b))
#endif
/* Converts both sides to t before comparing. min_t(int, -1, 1u) gives -1, while min(-1, 1u)
   compares as unsigned and picks 1. */
#define min_t(t, a, b) ((t)(a) < (t)(b) ? (t)(a) : (t)(b))
#define max_t(t, a, b) ((t)(a) > (t)(b) ? (t)(a) : (t)(b))
#define BUG() panic("BUG at %s:%d", __FILE__, __LINE__)
#define BUG_ON(c) do { if (c) BUG(); } while (0)

#endif

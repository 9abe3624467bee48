#ifndef _LINUX_UACCESS_H
#define _LINUX_UACCESS_H

#include <linux/types.h>
#include <linux/errno.h>

/* User memory is the memory of the calling process (current): a pointer
 * it passed is read and written there, so a bad pointer fails as on the
 * board. */
#define VERIFY_READ 0
#define VERIFY_WRITE 1

#ifdef __cplusplus
extern "C" {
#endif
/* Return the number of bytes NOT copied (0 on success). */
unsigned long copy_from_user(void *to, const void __user *from, unsigned long n);
unsigned long copy_to_user(void __user *to, const void *from, unsigned long n);
/* 1 when the range is a plausible user range (not the first page, no
 * wrap); the copy itself is the real check. */
int access_ok(int type, const void __user *addr, unsigned long size);
unsigned long clear_user(void __user *to, unsigned long n);
long strncpy_from_user(char *dst, const char __user *src, long count);
#ifdef __cplusplus
}
#endif

#define get_user(x, ptr)                                                          \
    ({                                                                            \
        __typeof__(*(ptr)) __gu_v;                                                \
        int __gu_r = copy_from_user(&__gu_v, (ptr), sizeof(__gu_v)) ? -EFAULT : 0; \
        (x) = __gu_r ? (__typeof__(*(ptr)))0 : __gu_v;                            \
        __gu_r;                                                                   \
    })
#define put_user(x, ptr)                                                       \
    ({                                                                         \
        __typeof__(*(ptr)) __pu_v = (x);                                       \
        copy_to_user((ptr), &__pu_v, sizeof(__pu_v)) ? -EFAULT : 0;             \
    })
#define __copy_from_user copy_from_user
#define __copy_to_user copy_to_user
#define __get_user get_user
#define __put_user put_user

#endif

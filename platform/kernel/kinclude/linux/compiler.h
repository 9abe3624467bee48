/*
 * Branch hints, where !! turns any nonzero value into the expected 1.
 */
#ifndef _LINUX_COMPILER_H
#define _LINUX_COMPILER_H
#define likely(x) __builtin_expect(!!(x), 1)
#define unlikely(x) __builtin_expect(!!(x), 0)
#define __user
#define __iomem
#endif

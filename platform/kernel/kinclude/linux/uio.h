/*
 * Describes one kernel-space buffer by its start address and byte length.
 */
#ifndef _LINUX_UIO_H
#define _LINUX_UIO_H

#include <linux/types.h>

struct kvec {
    void *iov_base;
    size_t iov_len;
};

#endif

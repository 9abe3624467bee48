/*
 * Declares a byte-count allocator and its matching free, with C linkage.
 */
#ifndef _LINUX_VMALLOC_H
#define _LINUX_VMALLOC_H
#include <linux/types.h>
#ifdef __cplusplus
extern "C" {
#endif
void *vmalloc(unsigned long size);
void vfree(void *addr);
#ifdef __cplusplus
}
#endif
#endif

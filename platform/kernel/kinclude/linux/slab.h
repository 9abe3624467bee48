#ifndef _LINUX_SLAB_H
#define _LINUX_SLAB_H

#include <linux/types.h>

#define GFP_KERNEL 0x10u
#define GFP_ATOMIC 0x20u
#define GFP_DMA 0x01u

#ifdef __cplusplus
extern "C" {
#endif
/* NULL when the size is 0 or when an allocation failure is injected
 * (simkernel/Kernel.h). */
void *kmalloc(size_t size, gfp_t flags);
void *kzalloc(size_t size, gfp_t flags);
void *kcalloc(size_t n, size_t size, gfp_t flags);
void kfree(const void *p);
#ifdef __cplusplus
}
#endif

#endif

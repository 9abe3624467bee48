#ifndef _ASM_IO_H
#define _ASM_IO_H

/* Register access. On the board modules read and write registers at fixed
 * addresses (e.g. the pin-mux register at 0xA8611640, the uncached view of
 * physical 0x08611640). Here every such access goes through these calls,
 * which the kernel maps to the simulated registers; an address nothing
 * maps is logged and reads 0. */
#include <linux/types.h>

#ifdef __cplusplus
extern "C" {
#endif
u32 __kreg_read32(unsigned long addr);
void __kreg_write32(unsigned long addr, u32 value);
u16 __kreg_read16(unsigned long addr);
void __kreg_write16(unsigned long addr, u16 value);
u8 __kreg_read8(unsigned long addr);
void __kreg_write8(unsigned long addr, u8 value);
void *ioremap(unsigned long phys, unsigned long size);
/* Block copies to and from register or window addresses, one byte at a
 * time through the accessors. */
void memcpy_toio(void *dst, const void *src, unsigned long n);
void memcpy_fromio(void *dst, const void *src, unsigned long n);
void memset_io(void *dst, int value, unsigned long n);
void *ioremap_nocache(unsigned long phys, unsigned long size);
void iounmap(void *addr);
#ifdef __cplusplus
}
#endif

#define readl(a) __kreg_read32((unsigned long)(a))
#define readw(a) __kreg_read16((unsigned long)(a))
#define readb(a) __kreg_read8((unsigned long)(a))
#define writel(v, a) __kreg_write32((unsigned long)(a), (u32)(v))
#define writew(v, a) __kreg_write16((unsigned long)(a), (u16)(v))
#define writeb(v, a) __kreg_write8((unsigned long)(a), (u8)(v))
#define __raw_readl readl
#define __raw_writel writel
#define __raw_readw readw
#define __raw_writew writew

/* Uncached (KSEG1) and cached (KSEG0) views of a physical address. */
#define KSEG0ADDR(a) (((unsigned long)(a) & 0x1fffffffUL) | 0x80000000UL)
#define KSEG1ADDR(a) (((unsigned long)(a) & 0x1fffffffUL) | 0xa0000000UL)
#define PHYSADDR(a) ((unsigned long)(a) & 0x1fffffffUL)

/* A 32-bit register at a board address, as an lvalue-free accessor pair:
 * REG32_READ(0xA8611640), REG32_WRITE(0xA8611640, v). */
#define REG32_READ(a) __kreg_read32((unsigned long)(a))
#define REG32_WRITE(a, v) __kreg_write32((unsigned long)(a), (u32)(v))

#endif

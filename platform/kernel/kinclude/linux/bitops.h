/*
 * Sets, clears and tests single bits in an array of longs, finding the word by division and the
 * bit by remainder: with 64-bit longs, bit 70 is bit 6 of word 1.
 */
#ifndef _LINUX_BITOPS_H
#define _LINUX_BITOPS_H

#define BITS_PER_LONG ((int)(8 * sizeof(long)))
#define BITS_TO_LONGS(n) (((n) + BITS_PER_LONG - 1) / BITS_PER_LONG)

static inline void set_bit(int nr, volatile unsigned long *addr)
{
    addr[nr / BITS_PER_LONG] |= 1UL << (nr % BITS_PER_LONG);
}
static inline void clear_bit(int nr, volatile unsigned long *addr)
{
    addr[nr / BITS_PER_LONG] &= ~(1UL << (nr % BITS_PER_LONG));
}
static inline int test_bit(int nr, const volatile unsigned long *addr)
{
    return (int)((addr[nr / BITS_PER_LONG] >> (nr % BITS_PER_LONG)) & 1UL);
}

#endif

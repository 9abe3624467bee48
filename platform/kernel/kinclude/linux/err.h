/*
 * Carries a negative errno inside a pointer: the top 4095 addresses count as errors, so -12 does
 * and NULL does not.
 */
#ifndef _LINUX_ERR_H
#define _LINUX_ERR_H

#define MAX_ERRNO 4095
#define IS_ERR_VALUE(x) ((unsigned long)(x) >= (unsigned long)-MAX_ERRNO)

static inline void *ERR_PTR(long error) { return (void *)error; }
static inline long PTR_ERR(const void *ptr) { return (long)ptr; }
static inline long IS_ERR(const void *ptr) { return IS_ERR_VALUE((unsigned long)ptr); }

#endif

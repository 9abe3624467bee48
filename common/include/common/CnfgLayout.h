/* Layout checks shared by the configuration record headers. Records are
 * the board's binary images: fixed-width little-endian fields, natural
 * 32-bit alignment, explicit padding, no pointers. */
#ifndef COMMON_CNFGLAYOUT_H
#define COMMON_CNFGLAYOUT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define CNFG_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define CNFG_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

#define CNFG_SIZE(type, size) CNFG_ASSERT(sizeof(type) == (size), #type " size")
#define CNFG_OFFSET(type, field, off) \
    CNFG_ASSERT(offsetof(type, field) == (off), #type "." #field " offset")

#endif

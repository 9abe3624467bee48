/* Date and time record exchanged between the daemon and the GUI (signal
 * IE 4) and kept in call records: UTC unless a field says otherwise.
 * Little-endian fields, the board's 32-bit alignment. */
#ifndef COMMON_DATETIMEINFO_H
#define COMMON_DATETIMEINFO_H

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DateTimeInfo {
    uint8_t second;    /* 0 to 59 */
    uint8_t minute;    /* 0 to 59 */
    uint8_t hour;      /* 0 to 23 */
    uint8_t reserved0;
    uint32_t weekDay;  /* 0 Sunday to 6 Saturday */
    uint8_t day;       /* 1 to 31 */
    uint8_t reserved1[3];
    uint32_t month;    /* 0 January to 11 December */
    uint16_t year;     /* full year */
    uint8_t reserved2[2];
} DateTimeInfo_t;

#ifdef __cplusplus
}
#endif

static_assert(sizeof(DateTimeInfo_t) == 20, "DateTimeInfo_t size");
static_assert(offsetof(DateTimeInfo_t, weekDay) == 4, "weekDay offset");
static_assert(offsetof(DateTimeInfo_t, day) == 8, "day offset");
static_assert(offsetof(DateTimeInfo_t, month) == 12, "month offset");
static_assert(offsetof(DateTimeInfo_t, year) == 16, "year offset");

#endif

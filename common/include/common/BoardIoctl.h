/* The board's device commands and the records that the programs and the
 * board modules share. The numbers are the board's own encoding,
 * 0x20000000 | type << 8 | nr, with no direction or size bits even when
 * the argument is a pointer; never build them with the host's _IO macros.
 * Plain C so that the modules (C11) and the programs (C++) include it. */
#ifndef COMMON_BOARDIOCTL_H
#define COMMON_BOARDIOCTL_H

#include <assert.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BOARD_IO(type, nr) (0x20000000u | ((uint32_t)(type) << 8) | (uint32_t)(nr))

/* ---- /dev/leddev ------------------------------------------------------ */
/* Argument of each command: see the comment beside it. */
typedef enum LEDDEV_IOCTL {
    LEDDEV_IOCTL_SET_PATTERN = 0x20004500, /* LedPattern_t (16 bytes) */
    LEDDEV_IOCTL_ALL_ON = 0x20004501,      /* none */
    LEDDEV_IOCTL_ALL_OFF = 0x20004502,     /* none */
    LEDDEV_IOCTL_RINGER = 0x20004503,      /* one byte */
    LEDDEV_IOCTL_SPEAKER = 0x20004504,     /* one byte */
    LEDDEV_IOCTL_USB_POWER = 0x20004505,   /* one byte: the USB power line level, 0 = power on */
    LEDDEV_IOCTL_PIN_SETUP = 0x20004506    /* none */
} LEDDEV_IOCTL;

#define LEDDEV_LINES 32
#define LEDDEV_WORDS 4

/* LED n is bit n % 8 of word n / 8; a set bit lights the LED. */
typedef struct LedPattern {
    uint32_t word[LEDDEV_WORDS];
} LedPattern_t;

/* ---- /dev/dacdev ------------------------------------------------------ */
/* Argument: a pointer to a byte holding the back-light level 0 (off) to 4. */
enum { DACDEV_IOCTL = 0x20004400 };

#define DACDEV_LEVEL_OFF 0
#define DACDEV_LEVEL_MAX 4

/* ---- /dev/tickdev ----------------------------------------------------- */
typedef enum TICKDEV_IOCTL {
    TICKDEV_ROOTFS_CLEAN_IOCTL = 0x20005402,    /* none */
    TICKDEV_ROOTFS_UPDATED_IOCTL = 0x20005403,  /* none */
    INACTIVITY_TIMER_SET_IOCTL = 0x20005404,    /* pointer to a uint32_t of minutes, 1..999 */
    INACTIVITY_TIMER_RELOAD_IOCTL = 0x20005405  /* none (pass 0) */
} TICKDEV_IOCTL;

#define TICKDEV_INACTIVITY_MAX_MINUTES 999

/* Bits of the tickdev poll result. */
#define TICKDEV_POLL_TICK 0x1u   /* POLLIN: at least one 5 ms tick since the last poll */
#define TICKDEV_POLL_EXPIRED 0x4u /* POLLOUT: the inactivity time ran out */

/* ---- /dev/hooksw0 ----------------------------------------------------- */
/* A read transfers one byte: the new hook level (0 or 1) once per change,
 * otherwise HOOKSW_NO_CHANGE. */
#define HOOKSW_NO_CHANGE 0xFFu

/* ---- /dev/keypad/0 ---------------------------------------------------- */
/* One key event: 8 bytes. */
typedef struct KeypadEvent {
    uint32_t keyCode;
    uint32_t pressed; /* non-zero for a press */
} KeypadEvent_t;

/* ---- board geometry of the touch input device ------------------------- */
#define TOUCHDEV_X_MAX 470
#define TOUCHDEV_Y_MAX 272

#ifdef __cplusplus
}
#endif

static_assert(sizeof(LedPattern_t) == 16, "LED pattern is 16 bytes");
static_assert(sizeof(KeypadEvent_t) == 8, "keypad event is 8 bytes");
static_assert(BOARD_IO('E', 5) == LEDDEV_IOCTL_USB_POWER, "board encoding");
static_assert(BOARD_IO('D', 0) == DACDEV_IOCTL, "board encoding");
static_assert(BOARD_IO('T', 4) == INACTIVITY_TIMER_SET_IOCTL, "board encoding");

#endif

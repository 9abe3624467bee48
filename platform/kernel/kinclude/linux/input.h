/*
 * Declares how an input driver describes its device and reports events. The driver fills in an
 * input_dev with its ids, capability bits and axis limits, then registers it to get an event node.
 * The input_report_ helpers and input_sync all funnel into input_event, differing only in the type
 * and code they pass. A driver reports the values that changed together and then calls input_sync,
 * which marks the end of that group for readers.
 */
#ifndef _LINUX_INPUT_H
#define _LINUX_INPUT_H

/* The input core. A registered device gets an event node
 * /dev/input/event<n>; reading it gives struct input_event records. */
#include <linux/types.h>
#include <linux/bitops.h>
#include <linux/device.h>
#include <linux/list.h>

/* Record read from an event node (the host's layout). */
struct input_event {
    long long tv_sec;
    long long tv_usec;
    u16 type;
    u16 code;
    s32 value;
};

#define EV_SYN 0x00
#define EV_KEY 0x01
#define EV_REL 0x02
#define EV_ABS 0x03
#define EV_MSC 0x04
#define EV_REP 0x14
#define EV_MAX 0x1f

#define SYN_REPORT 0
/* The reader's queue overflowed: what it had not read was dropped. */
#define SYN_DROPPED 3

#define ABS_X 0x00
#define ABS_Y 0x01
#define ABS_PRESSURE 0x18
#define ABS_MAX 0x3f

#define REL_X 0x00
#define REL_Y 0x01
#define REL_MAX 0x0f

#define BTN_MISC 0x100
#define BTN_0 0x100
#define BTN_MOUSE 0x110
#define BTN_LEFT 0x110
#define BTN_TOUCH 0x14a
#define KEY_MAX 0x1ff

#define BUS_I2C 0x18
#define BUS_HOST 0x19

/* Takes the highest bit number, not a bit count, and gives the longs needed to hold it. With
   64-bit longs NBITS(KEY_MAX) is 511 / 64 + 1 = 8, enough for bits 0 to 511. */
#define NBITS(x) (((x) / BITS_PER_LONG) + 1)
/* LONG picks the word and BIT the mask inside it. With 64-bit longs BTN_TOUCH (0x14a, 330) is in
   word 5 at bit 10. */
#define LONG(x) ((x) / BITS_PER_LONG)
#define BIT(x) (1UL << ((x) % BITS_PER_LONG))

struct input_id {
    u16 bustype;
    u16 vendor;
    u16 product;
    u16 version;
};

struct input_dev {
    void *private;
    const char *name;
    const char *phys;
    const char *uniq;
    struct input_id id;

    unsigned long evbit[NBITS(EV_MAX)];
    unsigned long keybit[NBITS(KEY_MAX)];
    unsigned long relbit[NBITS(REL_MAX)];
    unsigned long absbit[NBITS(ABS_MAX)];

    /* The axis arrays have ABS_MAX + 1 entries so that an ABS_ code can be used directly as the
       index. */
    int absmax[ABS_MAX + 1];
    int absmin[ABS_MAX + 1];
    int absfuzz[ABS_MAX + 1];
    int absflat[ABS_MAX + 1];
    int abs[ABS_MAX + 1];
    unsigned long key[NBITS(KEY_MAX)];

    int (*open)(struct input_dev *dev);
    void (*close)(struct input_dev *dev);
    int (*event)(struct input_dev *dev, unsigned int type, unsigned int code, int value);

    struct device *dev;
    int minor;          /* event node number, set at registration */
    int registered;     /* kernel bookkeeping */
    int allocated;      /* kernel bookkeeping */
};

#ifdef __cplusplus
extern "C" {
#endif
void init_input_dev(struct input_dev *dev);
/* A zero-filled device; NULL when an allocation failure is injected. */
struct input_dev *input_allocate_device(void);
void input_free_device(struct input_dev *dev);
int input_register_device(struct input_dev *dev);
void input_unregister_device(struct input_dev *dev);
void input_event(struct input_dev *dev, unsigned int type, unsigned int code, int value);
#ifdef __cplusplus
}
#endif

static inline void input_report_key(struct input_dev *dev, unsigned int code, int value)
{
    /* Any non-zero value becomes 1, so a driver can pass a raw masked register bit such as 0x80
       and still report a plain press. */
    input_event(dev, EV_KEY, code, !!value);
}
static inline void input_report_abs(struct input_dev *dev, unsigned int code, int value)
{
    input_event(dev, EV_ABS, code, value);
}
static inline void input_report_rel(struct input_dev *dev, unsigned int code, int value)
{
    input_event(dev, EV_REL, code, value);
}
static inline void input_sync(struct input_dev *dev) { input_event(dev, EV_SYN, SYN_REPORT, 0); }
static inline void input_set_abs_params(struct input_dev *dev, int axis, int min, int max, int fuzz, int flat)
{
    /* The axis indexes the arrays unchecked, so it must lie between 0 and ABS_MAX. */
    dev->absmin[axis] = min;
    dev->absmax[axis] = max;
    dev->absfuzz[axis] = fuzz;
    dev->absflat[axis] = flat;
    /* Both bits are needed: one declares that the device has absolute axes, the other which axis. */
    set_bit(EV_ABS, dev->evbit);
    set_bit(axis, dev->absbit);
}

#endif

/* Kernel-side glue of the simulated board, in C against the kernel headers:
 * the I2C adapter, the frame-buffer device and fixed-text /proc entries.
 * The kernel's reset takes them all away. */
#ifndef SIMBOARD_BOARDGLUE_H
#define SIMBOARD_BOARDGLUE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Same layout as the kernel's struct i2c_msg. */
typedef struct BoardI2cMsg {
    uint16_t addr;
    uint16_t flags;     /* 1: read */
    uint16_t len;
    uint8_t *buf;
} BoardI2cMsg_t;

typedef int (*BoardI2cXfer_t)(void *ctx, BoardI2cMsg_t *msgs, int num);

/* Adds the board's I2C bus 0 with the given transfer function. */
int BoardI2cAdd(BoardI2cXfer_t xfer, void *ctx);
/* Functionality bits the adapter reports (fault injection). */
void BoardI2cSetFunctionality(uint32_t funcs);
uint32_t BoardI2cDefaultFunctionality(void);

/* Registers /dev/fb0 (major 29) over the given memory. */
int BoardFbAdd(uint16_t *mem, unsigned int width, unsigned int height);

/* /proc/<name>: a read-only entry with fixed text (copied); the folders
 * of a name with slashes are made with it (they must be new). */
int BoardProcText(const char *name, const char *text);

#ifdef __cplusplus
}
#endif

#endif

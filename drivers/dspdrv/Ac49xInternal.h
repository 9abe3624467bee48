/* Helpers shared by the files of the DSP driver library. */
#ifndef DSPDRV_AC49X_INTERNAL_H
#define DSPDRV_AC49X_INTERNAL_H

#include <linux/types.h>

/* Keeps register and window accesses in program order. */
#define Ac49xBarrier() __asm__ __volatile__("" ::: "memory")

/* One device is served; any index maps to it. */
static inline int Ac49xDev(int device)
{
    return (device >= 0 && device < AC49X_NUMBER_OF_DEVICES) ? device : 0;
}

/* One 32-bit window access. The host port reverses the bytes of every
 * word, so source bytes land in DSP memory in their own order. Only
 * `avail` bytes (at most 4) are taken from or stored to host memory; the
 * rest of a partial word is padding. */
void Ac49xWriteWindowWord(unsigned long addr, const u8 *source, int avail);
void Ac49xReadWindowWord(unsigned long addr, u8 *destination, int avail);

/* Reads the boot status word (1 ms apart, bounded) until its byte 1 is
 * non-zero; returns byte 1. */
int Ac49xWaitBootStatus(int device);

/* Fills the packet-recording table (no observer). */
void Ac49xInitPacketRecordingTable(void);

/* Walks the program blocks of an image body. */
typedef struct {
    u32 address;      /* word address, bits 30-0 */
    int last;
    int external;
    const u8 *data;
    u32 bytes;
} Ac49xImageBlock;

/* Reads the block at *pos of an image body and moves *pos past it: 1, or
 * 0 when its header or data would run past the body. */
int Ac49xNextImageBlock(const u8 *body, u32 bodySize, u32 *pos, Ac49xImageBlock *block);
/* 1 when every block lies inside the body and one is marked last. */
int Ac49xImageWellFormed(const u8 *body, u32 bodySize);
/* Writes a block to the DSP's internal memory through the window, or to
 * external memory. */
void Ac49xWriteImageBlock(int device, const Ac49xImageBlock *block, int internal);

#endif

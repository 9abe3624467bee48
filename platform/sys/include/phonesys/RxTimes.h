/* When the daemon's RTP packets reached the host and how long they waited
 * in it: one slot per packet handed on to the DSP, in a small ring file
 * under the phone's root, which the simulated DSP reads to tell a packet
 * late on the way from one held in the host. Only a note beside the
 * packets: what goes to the DSP is untouched. */
#ifndef PHONESYS_RXTIMES_H
#define PHONESYS_RXTIMES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RX_TIMES_DIR "/tmp"
#define RX_TIMES_PATH RX_TIMES_DIR "/rtp_received"
#define RX_TIMES_SLOTS 4096u
#define RX_TIMES_MAGIC 0x52585431u

typedef struct {
    uint32_t ssrc;
    uint16_t seq;
    uint16_t channel;
    /* Kernel receive time (CLOCK_REALTIME, ns); 0: an empty slot. */
    int64_t receivedNs;
    /* From the kernel's receive to the hand-on, microseconds. */
    uint32_t waitUs;
    uint32_t timestamp; /* the packet's RTP timestamp */
    /* 0: handed on to the DSP; else the UDP port of a packet the daemon's
     * sender check dropped (it never reached the DSP). */
    uint16_t droppedPort;
} RxTime;

typedef struct {
    uint32_t magic;
    uint32_t slots;
    uint64_t next; /* slots written so far */
    RxTime slot[RX_TIMES_SLOTS];
} RxTimes;

/* The writer's side: notes an RTP packet (bytes from its header) of channel
 * received by the kernel at receivedNs, handed on now. Quiet when the file
 * cannot be made. */
void RxTimesNote(int channel, const uint8_t *rtp, uint32_t len, int64_t receivedNs);

/* The same for a packet the daemon read and dropped (its sender check did
 * not take the source at fromPort), so that the DSP can tell the phone's own
 * drops from packets lost on the way. */
void RxTimesNoteDropped(int channel, const uint8_t *rtp, uint32_t len, int64_t receivedNs, uint16_t fromPort);

/* The reader's side: the ring as the daemon wrote it (mapped read-only on
 * first use), NULL when there is none. */
const RxTimes *RxTimesMap(void);

#ifdef __cplusplus
}
#endif

#endif

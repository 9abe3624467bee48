/* Wire records between the device-call layer and the board simulator
 * (one request, one reply, on a UNIX stream socket under PHONE_ROOT).
 * Buffers and ioctl arguments travel as addresses in the caller's memory:
 * the simulator reads and writes them there. */
#ifndef DEVIO_DEVWIRE_H
#define DEVIO_DEVWIRE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* System paths of the simulator's sockets. */
#define DEVWIRE_SOCKET "/tmp/simboard/devio.sock"
#define DEVWIRE_CONTROL_SOCKET "/tmp/simboard/control.sock"

enum DevWireOp_e {
    DEVWIRE_OPEN = 1,   /* payload: path with its NUL; a = flags */
    DEVWIRE_READ,       /* h; a = buffer address, b = length */
    DEVWIRE_WRITE,      /* h; a = buffer address, b = length */
    DEVWIRE_IOCTL,      /* h; a = command, b = argument */
    DEVWIRE_POLL,       /* a = count, b = time-out in ms (signed); payload: DevWirePollItem_t[count] */
    DEVWIRE_CLOSE,      /* h */
    DEVWIRE_MMAP,       /* h; the reply carries a shared-memory descriptor */
};

typedef struct DevWireRequest {
    uint32_t op;
    int32_t h;
    uint64_t a;
    uint64_t b;
    uint32_t payloadLen;
    uint32_t pad;
} DevWireRequest_t;

typedef struct DevWirePollItem {
    int32_t h;
    int16_t events;
    int16_t revents;
} DevWirePollItem_t;

/* rc: the result, or a negative errno. For a poll the payload is the item
 * array with revents filled in. */
typedef struct DevWireReply {
    int64_t rc;
    uint32_t payloadLen;
    uint32_t pad;
} DevWireReply_t;

#define DEVWIRE_MAX_PAYLOAD 4096u

#ifdef __cplusplus
}
static_assert(sizeof(DevWireRequest_t) == 32, "request record");
static_assert(sizeof(DevWirePollItem_t) == 8, "poll record");
static_assert(sizeof(DevWireReply_t) == 16, "reply record");
#else
_Static_assert(sizeof(DevWireRequest_t) == 32, "request record");
_Static_assert(sizeof(DevWirePollItem_t) == 8, "poll record");
_Static_assert(sizeof(DevWireReply_t) == 16, "reply record");
#endif

#endif

/* Wire records between the device-call layer and the board simulator
 * (one request, one reply, on a UNIX stream socket under PHONE_ROOT).
 * Buffers and ioctl arguments travel as addresses in the caller's memory:
 * the simulator reads and writes them there. */
#ifndef DEVIO_DEVWIRE_H
#define DEVIO_DEVWIRE_H

#include <pthread.h>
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
    DEVWIRE_PAGE,       /* the reply carries the connection's status page (DevWirePage_t, shared memory) */
    DEVWIRE_WAKE,       /* once per connection: the reply carries a socket's end that gets a byte when a page flag rises */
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

/* The status page: lets a reader learn that nothing is pending without a
 * round trip. A poll that crosses the socket makes the simulator watch its
 * handles for this connection (a slot each, with the events asked). After
 * every change of the board (a timer, a request, a control command) and
 * before every reply the simulator polls each watched handle twice: what
 * the second poll still finds is the handle's state (`level`, replaced each
 * time); what only the first found was cleared by the poll itself, as the
 * tick device's flag, and is kept in `ready` until a reader takes it (an
 * atomic and-not). DevPoll answers from `level` and `ready`; only a poll
 * that finds nothing and is to wait crosses the socket. Either rising from
 * 0 sends a byte to the connection's wake descriptor (DEVWIRE_WAKE), if it
 * asked for one.
 * Bits a driver raises on every jiffy (the tick device's flag, `clock`) are
 * answered from the board clock instead: raised when the board's jiffy count
 * has passed `seen`, the jiffy at which the reader last took them. The count
 * is the larger of `jiffies` and, while the board clock runs in real time,
 * the jiffies of CLOCK_MONOTONIC since `originUs`; so the simulator need not
 * wake for every jiffy, and catches its timers up at its next wake-up. */
#define DEVWIRE_PAGE_MAGIC 0x64657672u
#define DEVWIRE_PAGE_SLOTS 32
#define DEVWIRE_JIFFY_US 5000u

typedef struct DevWirePageSlot {
    int32_t h;        /* watched handle; meaningful while events != 0 */
    int16_t events;   /* events of the poll that set the watch; 0: slot free */
    uint16_t ready;   /* revents a poll cleared, until the reader takes them (atomic) */
    uint16_t level;   /* revents that stand (atomic) */
    uint16_t clock;   /* revents raised on every jiffy, answered from the clock */
    uint64_t seen;    /* jiffy at which the clock bits were last taken (atomic) */
} DevWirePageSlot_t;

/* Reads that can find nothing: where a driver tells by its poll what a
 * read of some kind would find, the simulator sets up a rule on the
 * connection's first read of the handle, and keeps `empty` up to date with
 * every refresh. A read of this handle whose buffer has at least `minLen`
 * bytes, starts with the byte `lead` and (checkLen 4) holds checkVal at
 * checkOff is answered from the page with rc 0 while `empty` is set, as
 * the driver answers it; `taken` counts those answers, so that the
 * simulator can run a side effect the driver has for such a read (as the
 * DSP driver's host-event read feeding its watchdog). */
#define DEVWIRE_PAGE_READS 4

typedef struct DevWirePageRead {
    int32_t h;
    uint8_t used;      /* 1: the rule holds (atomic) */
    uint8_t empty;     /* 1: such a read finds nothing now (atomic) */
    uint8_t lead;
    uint8_t checkLen;  /* 0 or 4 */
    uint32_t minLen;
    uint32_t checkOff;
    uint32_t checkVal;
    uint32_t taken;    /* reads answered from the page (atomic) */
} DevWirePageRead_t;

/* Pure state sets: after an ioctl that only sets a driver's state to its
 * argument succeeded, the simulator keeps the argument here for the
 * connection that made it. The same ioctl with the same argument bytes on
 * the same handle returns `rc` from the page while `valid` stands; any other
 * write or ioctl to that device, from any connection, and any control
 * command clear it (a new simulator has no page at all). */
#define DEVWIRE_PAGE_SETS 2
#define DEVWIRE_SET_MAX 32

typedef struct DevWirePageSet {
    int32_t h;
    uint32_t valid;    /* 1: the driver still holds this state (atomic) */
    uint32_t cmd;
    uint32_t len;
    int32_t rc;
    uint32_t pad;
    uint8_t arg[DEVWIRE_SET_MAX];
} DevWirePageSet_t;

/* Whether the simulator behind a page still serves it, told without a
 * system call: it holds `alive`, a process-shared robust mutex, from the
 * page's making until it drops the connection (then it unlocks it). The
 * mutex's futex word is its first int and follows the kernel's robust-futex
 * rules: the owner's thread id while held; when the owner dies, however it
 * dies, the kernel clears the id and sets FUTEX_OWNER_DIED before the
 * process's sockets close. The simulator checks after locking that the word
 * holds its thread id; where it does not (a C library that keeps the mutex
 * otherwise) DEVWIRE_PAGE fails with EOPNOTSUPP and every call crosses. */
typedef union DevWireAlive {
    pthread_mutex_t mutex;
    uint32_t word;  /* the futex word (atomic) */
} DevWireAlive_t;

typedef struct DevWirePage {
    uint32_t magic;
    uint32_t pad;
    uint64_t jiffies; /* the board's tick count at the last refresh (atomic) */
    uint64_t originUs; /* CLOCK_MONOTONIC (us) of board time 0 while it runs in real time; 0: stepped */
    DevWireAlive_t alive;
    DevWirePageSlot_t slot[DEVWIRE_PAGE_SLOTS];
    DevWirePageRead_t read[DEVWIRE_PAGE_READS];
    DevWirePageSet_t set[DEVWIRE_PAGE_SETS];
} DevWirePage_t;

/* Requests this thread sent over the socket so far (tests count them). */
unsigned long DevWireCalls(void);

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

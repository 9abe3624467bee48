// Media library: RTP/RTCP port pairs, the poll set and the packet flow
// between the network and the DSP, no-RTP supervision.
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "MediaInt.h"
#include "devio/DevIo.h"
#include "phonesys/RxTimes.h"

#define LEARN_EVERY 11
// RTP kept from a pair not yet taken, per source, the newest when more
// came: EARLY_SOURCE_MAX (200 ms of 20 ms packets) of each source; the far
// end an SDP named keeps EARLY_RTP_MAX, 1.2 s of them (an ACK a second after
// the 200, a 200 sent again after T1, and margin), its older ones beyond
// its place in a keep of their own that no other source takes. None is
// kept longer than EARLY_RTP_MAX_TICKS (1.2 s).
#define EARLY_SOURCE_MAX 10
#define EARLY_RTP_MAX 60
#define EARLY_FAR_OLDER (EARLY_RTP_MAX - EARLY_SOURCE_MAX)
#define EARLY_RTP_MAX_TICKS 120
// Sources whose early RTP is kept apart: the far end and 8 others, so that
// up to 8 strangers push out none of the far end's packets before an SDP
// names it (the phone's own call, until the far end's 200); a ninth other
// takes the place of the one heard least recently. Once an SDP names the
// far end, the first place is its own and the others are shared by the rest.
#define EARLY_SOURCES 9
#define EARLY_FAR_END 0
// Reads at the connect to empty the socket's queue into the early keep.
#define CONNECT_DRAIN_PASSES 8
// A far end sending from its SDP's address but another port before its
// first packet came (asymmetric RTP): that port is taken after this many
// packets of one source in sequence over at least this many passes (10 ms
// each), unless a second other port of the address sent in the last
// RECENT_PASSES.
#define LATCH_PACKETS 5
#define LATCH_PASSES 10
#define RECENT_PASSES 50
// The far end's stream (RFC 3550): a packet of its source whose sequence
// number is at most SEQ_AHEAD past the highest heard, or SEQ_BEHIND short
// of it, goes on with the stream from whatever port of the SDP's address
// sent it and however bunched it came (a NAT that rebinds, a burst, a
// hold). Beyond that window it is taken after two in sequence (RFC 3550
// A.1: the far end's numbers jumped, a long outage).
#define SEQ_AHEAD 3000
#define SEQ_BEHIND 100
// Other ports of the SDP's address the far end's stream was taken at since
// the SDP named it: its own stream is heard from them whatever its numbers.
#define FAR_PORTS_KEPT 4
// Ports earlier SDPs of the call named, and the ports the far end was taken
// at then: never heard again in the call. A port the far end was taken at
// gives way first (the oldest of them), an SDP's port only to a newer SDP's
// once the list holds nothing else.
#define OLD_PORTS_KEPT 16
// The far end sending at the port it is taken at (or its SDP's) is never
// displaced: a packet from another port of its address that would be heard
// is held while the far end sent there in the last FAR_QUIET_PASSES (40
// ms, two 20 ms packets' time); a packet of the far end there drops what
// is held, and once it has gone quiet that long what is held is judged
// again, in order, and heard (a NAT that rebinds, a move). At most
// HELD_MAX packets, a burst's worth.
#define FAR_QUIET_PASSES 4
#define HELD_MAX 32
// Its source beyond the window from another port (a re-synchronisation)
// only once the far end has been quiet RESYNC_QUIET_PASSES (200 ms) where it
// sends: a far end that restarts its numbers from a new port went quiet for
// longer, and a copy of its source is not heard for a moment of the far
// end's own or the host's.
#define RESYNC_QUIET_PASSES 20
// A call's move lines: its first MOVE_LINES_FIRST moves, then every
// MOVE_LINE_EVERY th (a stream sent from two ports at once moves at each
// packet).
#define MOVE_LINES_FIRST 20
#define MOVE_LINE_EVERY 100
// A call's drop line: its first dropped packet, then every 500th.
#define DROP_LINE_EVERY 500
// Reads of one socket in one pass at most: more than its queue holds, so
// the queue is emptied each pass, yet a pass ends under any flood.
#define DRAIN_READS_MAX 512
#define RTP_BURST_READS 4
#define RTP_BURST_TICKS 200
// A far-end packet that waited in the socket longer than this: the passes
// came late (a starved host) and one read a pass would never work the queue
// off, so the pass reads on while the packets it takes are that old.
#define RTP_CATCH_UP_NS (60 * 1000000LL)
#define SUPERVISION_TICKS 100
// Room behind the largest packet for an SRTP trailer (index and tag).
#define SRTP_TRAILER_ROOM 14

typedef struct {
    int fd;
    uint8_t sessionId;
    uint32_t kind;
    uint8_t learn;
    uint8_t learnCount;
} MediaPollEntry_t;

typedef struct {
    MediaPollEntry_t entry[MEDIA_MAX_POLL];
    uint8_t count;
    uint8_t changed;
} MediaPollInfo_t;

// RTP that came on a pair opened for a coming call (its port is in an SDP
// already) before a session took it, kept per source: the far end's is
// played once the session has it, the rest dropped.
typedef struct {
    uint32_t pass;
    int64_t receivedNs;  // the kernel's receive time (0: not known)
    uint16_t len;
    uint8_t data[AC_MAX_NETWORK_PKT_LEN + SRTP_TRAILER_ROOM];
} MediaEarlyPkt_t;

typedef struct {
    struct sockaddr_in from;
    uint32_t heardPass;
    uint8_t count;
    uint8_t first;
    uint32_t older;  // its packets pushed out by its newer ones
    MediaEarlyPkt_t pkt[EARLY_SOURCE_MAX];
} MediaEarlySource_t;

typedef struct {
    MediaEarlySource_t src[EARLY_SOURCES];
    struct sockaddr_in farEnd;  // named by an SDP, else family 0
    uint32_t othersLost;        // packets of sources pushed out by another
    // The named far end's packets older than its place holds, in order.
    uint8_t farOlderCount;
    uint8_t farOlderFirst;
    MediaEarlyPkt_t farOlder[EARLY_FAR_OLDER];
    // Headers of the far end's packets the keep let go (full, too old),
    // noted for the DSP as dropped at the connect: the last EARLY_RTP_MAX.
    uint32_t lostCount;
    struct {
        uint8_t hdr[12];
        int64_t receivedNs;
    } lost[EARLY_RTP_MAX];
} MediaEarlyRtp_t;

// Kinds of dropped packets, each with a line at its first.
enum { DROP_STRANGER = 1, DROP_EARLY_OTHERS = 2, DROP_EARLY_THROWN = 4, DROP_EARLY_OLD = 8 };

// Another port of the far end's address heard, when it sent last.
typedef struct {
    uint16_t port;  // network order, 0: none
    uint32_t heardPass;
} MediaRxPort_t;

// The far end's stream as the call knows it: its source and the highest
// sequence number heard of it.
typedef struct {
    uint8_t known;
    uint32_t ssrc;
    uint16_t maxSeq;
} MediaRxStream_t;

// A port of an address (network order), 0: an empty place; an SDP named
// it (else the far end was taken at it), the order it was kept in.
typedef struct {
    uint32_t addr;
    uint16_t port;
    uint8_t sdp;
    uint32_t order;
} MediaRxPlace_t;

// Packets from another port of the far end's address held while the far
// end sends (FAR_QUIET_PASSES), in the order they came.
typedef struct {
    uint8_t count;
    uint16_t port;  // network order
    struct {
        struct sockaddr_in from;
        uint32_t pass;
        int64_t receivedNs;
        uint8_t authentic;  // authenticated and unprotected as it came
        uint16_t len;
        uint8_t data[AC_MAX_NETWORK_PKT_LEN + SRTP_TRAILER_ROOM];
    } pkt[HELD_MAX];
} MediaRxHeld_t;

// What a call's RTP receive knows of its far end, and its drop count.
typedef struct {
    uint32_t dropped;
    uint8_t kindsTold;       // DROP_ kinds whose first drop has its line
    uint8_t twoPortsTold;    // the "neither is taken" line is out
    uint32_t moves;          // the far end's moves from port to port, for the move lines
    uint32_t farHeardPass;   // when the far end sent last, for the move lines
    uint16_t takenPort;      // the port of the SDP's address it sends from now (network order), 0: the SDP's port
    uint16_t farPorts[FAR_PORTS_KEPT];  // other ports of the address its stream was taken at (network order)
    uint8_t farPortsNext;
    MediaRxStream_t stream;  // known from its first packet on
    uint8_t resync;          // a packet of its source came beyond the window: resyncSeq is the one after it
    uint16_t resyncSeq;
    MediaRxPort_t other;     // the port on probation (before the first packet)
    MediaRxPort_t rival;     // a second port heard beside it
    uint32_t otherSsrc;      // the source of the probation's run
    uint16_t nextSeq;        // the probation's run of packets in sequence
    uint8_t inSequence;
    uint32_t since;          // pass of the run's first packet
    MediaRxPlace_t old[OLD_PORTS_KEPT];  // ports of earlier SDPs (and taken then)
    uint32_t oldOrder;
    uint16_t strangerPort;   // the last other port of the address sending another stream (network order)
    uint32_t strangerPass;
} MediaRxGuard_t;

// What the guard makes of a packet (FromFarEnd); the first six are heard.
typedef enum {
    RX_FAR_END,       // its stream from the port it is taken at now (the SDP's port until another is taken)
    RX_NEW_STREAM,    // another source from that port or the SDP's: the far end starts its stream anew
    RX_MOVED,         // its stream from another of its ports, or going on in sequence from another port of the address
    RX_RESYNC,        // its source from another port of the address, the second in sequence beyond the window
    RX_TAKE,          // before its first packet, another port of the address whose probation this ends
    RX_AUTHENTIC,     // another port of the address in a call with SRTP, the packet authenticated
    RX_IF_AUTHENTIC,  // the same, not yet checked (Admit checks it)
    RX_BEYOND,        // its source from another port of the address beyond the window: the first of two
    RX_HOLD,          // from another port of the address, heard but for the far end sending at its port: held
    RX_PROBATION,     // before its first packet, another port of the address, not (yet) taken
    RX_TWO_PORTS,     // the same, while a second other port sends too: neither is taken
    RX_STRANGER       // another address, a port an earlier SDP named, or another stream than the far end's
} MediaRxVerdict_e;

MediaPortInfo_t mediaPortInfo[MEDIA_MAX_PORTS];
static MediaEarlyRtp_t earlyRtp[MEDIA_MAX_PORTS];
static MediaPollInfo_t rtpPollInfo;
static struct pollfd pollFds[MEDIA_MAX_POLL];
static uint8_t packetBuf[AC_MAX_NETWORK_PKT_LEN + SRTP_TRAILER_ROOM];
// The kernel's receive time of the datagram in packetBuf (0: not known).
static int64_t packetReceivedNs;
static uint8_t chnlPacketBuf[AC_MAX_NETWORK_PKT_LEN + SRTP_TRAILER_ROOM];
static uint32_t nwPollCount;
static uint32_t oversizeDrops;
static uint32_t maxNwPacketReceiveCount;
static MediaPortDrops_t drops;
static uint32_t drainPass;
static MediaRxGuard_t rxGuard[MEDIA_MAX_SESSIONS];
static MediaRxHeld_t rxHeld[MEDIA_MAX_SESSIONS];

static void ClearPollSet(void)
{
    memset(&rtpPollInfo, 0, sizeof(rtpPollInfo));
    for (int i = 0; i < MEDIA_MAX_POLL; i++)
        rtpPollInfo.entry[i].fd = -1;
    rtpPollInfo.changed = 1;
}

void Port_InitAll(void)
{
    for (int i = 0; i < MEDIA_MAX_PORTS; i++)
        Port_Release(i);
    ClearPollSet();
    nwPollCount = 0;
    maxNwPacketReceiveCount = 0;
    oversizeDrops = 0;
    memset(&drops, 0, sizeof(drops));
    memset(rxGuard, 0, sizeof(rxGuard));
    memset(rxHeld, 0, sizeof(rxHeld));
    drainPass = 0;
}

void Port_NewCall(uint8_t sessionId)
{
    memset(&rxGuard[sessionId], 0, sizeof(rxGuard[sessionId]));
    rxHeld[sessionId].count = 0;
}

// Where an earlier SDP had the far end (sdp), or it was taken then: never
// heard again in the call. A full list gives the place of its oldest port
// taken at, else (for an SDP's port) of its oldest SDP's port.
static void KeepOldPort(MediaRxGuard_t *g, uint32_t addr, uint16_t port, uint8_t sdp)
{
    if (port == 0)
        return;
    MediaRxPlace_t *to = NULL;
    for (int i = 0; i < OLD_PORTS_KEPT; i++) {
        MediaRxPlace_t *p = &g->old[i];
        if (p->port == port && p->addr == addr) {
            p->sdp |= sdp;
            return;
        }
        if (p->port == 0) {
            if (!to || to->port != 0)
                to = p;
        } else if (!to || (to->port != 0 && (to->sdp > p->sdp || (to->sdp == p->sdp && p->order < to->order)))) {
            to = p;
        }
    }
    if (to->port != 0 && to->sdp && !sdp)
        return;
    to->addr = addr;
    to->port = port;
    to->sdp = sdp;
    to->order = ++g->oldOrder;
}

static int Within(uint32_t pass, uint32_t before, uint32_t passes);

// The far end starts anew as at a call's start (its stream, where it is
// taken, the probation), its drop count and the old ports kept.
void Port_NewFarEnd(uint8_t sessionId, const struct sockaddr_in *was)
{
    MediaRxGuard_t *g = &rxGuard[sessionId];
    MediaRxGuard_t kept;
    memset(&kept, 0, sizeof(kept));
    kept.dropped = g->dropped;
    kept.moves = g->moves;
    memcpy(kept.old, g->old, sizeof(kept.old));
    kept.oldOrder = g->oldOrder;
    // Where the far end sent from until now is heard no more (the port the
    // SDP names now is the far end's whatever the list holds: its packets
    // are judged before the list is looked at).
    if (was->sin_addr.s_addr != 0) {
        KeepOldPort(&kept, was->sin_addr.s_addr, was->sin_port, 1);
        KeepOldPort(&kept, was->sin_addr.s_addr, g->takenPort, 0);
        for (int i = 0; i < FAR_PORTS_KEPT; i++)
            KeepOldPort(&kept, was->sin_addr.s_addr, g->farPorts[i], 0);
        // A stranger sending beside it until now stays one.
        if (Within(drainPass, g->strangerPass, RECENT_PASSES))
            KeepOldPort(&kept, was->sin_addr.s_addr, g->strangerPort, 0);
    }
    *g = kept;
    rxHeld[sessionId].count = 0;
}

// Counts n dropped packets of a kind for a call; whether a line is due: the
// kind's first in the call, then whenever the call's count passes a 500th.
static int CountDrops(uint8_t sessionId, uint32_t n, uint8_t kind)
{
    MediaRxGuard_t *g = &rxGuard[sessionId];
    uint32_t before = g->dropped;
    g->dropped = before + n;
    if (n == 0)
        return 0;
    int first = !(g->kindsTold & kind);
    g->kindsTold |= kind;
    return first || before / DROP_LINE_EVERY != g->dropped / DROP_LINE_EVERY;
}

static int OpenSocket(uint16_t port, int *fd, const char *kind)
{
    *fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (*fd < 0)
        return 1; // opening goes on without it
    fcntl(*fd, F_SETFL, fcntl(*fd, F_GETFL) | O_NONBLOCK);
#ifndef MEDIA_NO_HOST_SRTP
    if (fcntl(*fd, F_SETFD, FD_CLOEXEC) != 0)
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to set FD_CLOEXEC for %s \n", kind);
#else
    (void)kind;
#endif
    struct sockaddr_in a;
    memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (inet_pton(AF_INET, mediaInfo.ifaceIp, &a.sin_addr) != 1 ||
        bind(*fd, (struct sockaddr *)&a, sizeof(a)) != 0) {
        close(*fd);
        *fd = -1;
        return 0;
    }
    int tos = mediaInfo.rtpQos * 4;
    setsockopt(*fd, IPPROTO_IP, IP_TOS, &tos, sizeof(tos));
    int on = 1;
    setsockopt(*fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof(on));
    return 1;
}

int Media_OpenLocalPort(uint16_t rtpPort, uint16_t rtcpPort)
{
    // Opened already when its port went into an SDP: claimed as it is.
    if (Port_Find(rtpPort, rtcpPort) >= 0)
        return 1;
    int idx = -1;
    for (int i = 0; i < MEDIA_MAX_PORTS; i++)
        if (!mediaPortInfo[i].inUse) {
            idx = i;
            break;
        }
    if (idx < 0)
        return 0;
    MediaPortInfo_t *p = &mediaPortInfo[idx];
    p->rtpPort = rtpPort;
    p->rtcpPort = rtcpPort;
    if (!OpenSocket(rtpPort, &p->rtpSockFd, "RTP")) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to Bind rtpPort-%d in OpenMediaPortFn\n", rtpPort);
        return 0;
    }
    if (!OpenSocket(rtcpPort, &p->rtcpSockFd, "RTCP ")) {
        if (p->rtpSockFd >= 0)
            close(p->rtpSockFd);
        p->rtpSockFd = -1;
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to Bind rtcpPort-%d in OpenMediaPortFn\n", rtcpPort);
        return 0;
    }
    MediaDebugPrint(MEDIA_LOG_INFO, "RtpQos - %d is set in OpenMediaPortFn\n", mediaInfo.rtpQos * 4);
    p->inUse = 1;
    return 1;
}

int Port_Find(uint16_t rtpPort, uint16_t rtcpPort)
{
    for (int i = 0; i < MEDIA_MAX_PORTS; i++)
        if (mediaPortInfo[i].inUse && mediaPortInfo[i].rtpPort == rtpPort &&
            mediaPortInfo[i].rtcpPort == rtcpPort)
            return i;
    return -1;
}

void Port_Release(int idx)
{
    memset(&mediaPortInfo[idx], 0, sizeof(mediaPortInfo[idx]));
    mediaPortInfo[idx].rtpSockFd = -1;
    mediaPortInfo[idx].rtcpSockFd = -1;
    memset(&earlyRtp[idx], 0, sizeof(earlyRtp[idx]));
}

int Media_CloseLocalPort(uint16_t rtpPort, uint16_t rtcpPort)
{
    int idx = Port_Find(rtpPort, rtcpPort);
    if (idx < 0)
        return 0;
    if (mediaPortInfo[idx].rtpSockFd >= 0)
        close(mediaPortInfo[idx].rtpSockFd);
    if (mediaPortInfo[idx].rtcpSockFd >= 0)
        close(mediaPortInfo[idx].rtcpSockFd);
    Port_Release(idx);
    return 1;
}

static void Poll_Add(int fd, uint8_t sessionId, uint32_t kind)
{
    if (rtpPollInfo.count >= MEDIA_MAX_POLL)
        return;
    MediaPollEntry_t *e = &rtpPollInfo.entry[rtpPollInfo.count++];
    e->fd = fd;
    e->sessionId = sessionId;
    e->kind = kind;
    e->learn = sessionInfo[sessionId].learnRemoteAddr;
    e->learnCount = 0;
    rtpPollInfo.changed = 1;
}

void Poll_AddSession(uint8_t sessionId)
{
    Poll_Add(sessionInfo[sessionId].rtpSockFd, sessionId, AC_PKT_KIND_RTP);
    Poll_Add(sessionInfo[sessionId].rtcpSockFd, sessionId, AC_PKT_KIND_RTCP);
}

void Poll_RemoveSession(uint8_t sessionId)
{
    const MediaSessionInfo_t *s = &sessionInfo[sessionId];
    uint8_t kept = 0;
    for (uint8_t i = 0; i < rtpPollInfo.count; i++) {
        MediaPollEntry_t e = rtpPollInfo.entry[i];
        if (e.fd == s->rtpSockFd || e.fd == s->rtcpSockFd)
            continue;
        rtpPollInfo.entry[kept++] = e;
    }
    for (uint8_t i = kept; i < MEDIA_MAX_POLL; i++) {
        memset(&rtpPollInfo.entry[i], 0, sizeof(rtpPollInfo.entry[i]));
        rtpPollInfo.entry[i].fd = -1;
    }
    rtpPollInfo.count = kept;
    rtpPollInfo.changed = 1;
}

void Port_CloseSessionSockets(uint8_t sessionId, const char *fnName)
{
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    // The free path's line has no space before its newline.
    MediaDebugPrint(MEDIA_LOG_INFO,
                    strcmp(fnName, "FreeSession") == 0 ? "sessionId[%d]- rtpSockFd[%d], rtcpSockFd[%d] in %s\n"
                                                       : "sessionId[%d]- rtpSockFd[%d], rtcpSockFd[%d] in %s \n",
                    sessionId, s->rtpSockFd, s->rtcpSockFd, fnName);
    Poll_RemoveSession(sessionId);
    if (s->rtpSockFd >= 0 && close(s->rtpSockFd) != 0)
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to close rtpSockFd-%d in %s Err: %s \n", s->rtpSockFd, fnName,
                        strerror(errno));
    if (s->rtcpSockFd >= 0 && close(s->rtcpSockFd) != 0)
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to close rtcpSockFd-%d in %s Err: %s \n", s->rtcpSockFd, fnName,
                        strerror(errno));
    s->rtpSockFd = -1;
    s->rtcpSockFd = -1;
}

static int SameSource(const struct sockaddr_in *a, const struct sockaddr_in *b)
{
    return a->sin_addr.s_addr == b->sin_addr.s_addr && a->sin_port == b->sin_port;
}

// The kept packets of a source, a place made for a new one: the named far
// end has its own, which no other source takes.
static MediaEarlySource_t *EarlySource(MediaEarlyRtp_t *q, const struct sockaddr_in *from)
{
    int named = q->farEnd.sin_family != 0;
    if (named && SameSource(&q->farEnd, from)) {
        MediaEarlySource_t *e = &q->src[EARLY_FAR_END];
        if (e->count == 0)
            e->from = *from;
        return e;
    }
    const int first = named ? EARLY_FAR_END + 1 : 0;
    MediaEarlySource_t *oldest = &q->src[first];
    for (int i = first; i < EARLY_SOURCES; i++) {
        MediaEarlySource_t *e = &q->src[i];
        if (e->count > 0 && SameSource(&e->from, from))
            return e;
        if (e->count == 0 || (oldest->count > 0 && e->heardPass < oldest->heardPass))
            oldest = e;
    }
    drops.earlyOverwritten += oldest->count;
    q->othersLost += oldest->count;
    memset(oldest, 0, sizeof(*oldest));
    oldest->from = *from;
    return oldest;
}

// The far end of a pair's early keep: its own place from now on.
static void NameFarEnd(MediaEarlyRtp_t *q, const struct sockaddr_in *far)
{
    struct sockaddr_in a;
    memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_addr = far->sin_addr;
    a.sin_port = far->sin_port;
    if (q->farEnd.sin_family != 0 && !SameSource(&q->farEnd, &a)) {
        q->othersLost += q->farOlderCount;
        q->farOlderCount = 0;
    }
    q->farEnd = a;
    // What it sent already moves to its own place; that place's packets
    // go to the place of the one heard least recently.
    for (int i = 0; i < EARLY_SOURCES; i++) {
        if (i == EARLY_FAR_END || q->src[i].count == 0 || !SameSource(&q->src[i].from, &a))
            continue;
        MediaEarlySource_t t = q->src[EARLY_FAR_END];
        q->src[EARLY_FAR_END] = q->src[i];
        q->src[i] = t;
        break;
    }
    if (q->src[EARLY_FAR_END].count > 0 && !SameSource(&q->src[EARLY_FAR_END].from, &a)) {
        MediaEarlySource_t moved = q->src[EARLY_FAR_END];
        memset(&q->src[EARLY_FAR_END], 0, sizeof(q->src[EARLY_FAR_END]));
        MediaEarlySource_t *to = EarlySource(q, &moved.from);
        *to = moved;
    }
}

int Media_SetPortFarEnd(uint16_t rtpPort, uint16_t rtcpPort, const char *ip, uint16_t port)
{
    int idx = Port_Find(rtpPort, rtcpPort);
    struct sockaddr_in a;
    memset(&a, 0, sizeof(a));
    if (idx < 0 || !ip || inet_pton(AF_INET, ip, &a.sin_addr) != 1)
        return 0;
    a.sin_port = htons(port);
    NameFarEnd(&earlyRtp[idx], &a);
    return 1;
}

// One datagram into packetBuf, its kernel receive time into
// packetReceivedNs (0: not known): its length (MSG_TRUNC: its whole length
// even when cut), -1 for none.
static ssize_t Receive(int fd, struct sockaddr_in *from)
{
    struct iovec iov = { packetBuf, sizeof(packetBuf) };
    char control[CMSG_SPACE(sizeof(struct timespec))];
    struct msghdr m;
    memset(&m, 0, sizeof(m));
    m.msg_name = from;
    m.msg_namelen = sizeof(*from);
    m.msg_iov = &iov;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof(control);
    ssize_t len = recvmsg(fd, &m, MSG_DONTWAIT | MSG_TRUNC);
    packetReceivedNs = 0;
    if (len <= 0)
        return len;
    for (struct cmsghdr *c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            struct timespec ts;
            memcpy(&ts, CMSG_DATA(c), sizeof(ts));
            packetReceivedNs = (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
        }
    return len;
}

// The far end's oldest kept packet of older ones let go, its header kept.
static void LoseFarOlder(MediaEarlyRtp_t *q)
{
    const MediaEarlyPkt_t *p = &q->farOlder[q->farOlderFirst];
    if (p->len >= 12) {
        memcpy(q->lost[q->lostCount % EARLY_RTP_MAX].hdr, p->data, 12);
        q->lost[q->lostCount++ % EARLY_RTP_MAX].receivedNs = p->receivedNs;
    }
    q->farOlderFirst = (uint8_t)((q->farOlderFirst + 1) % EARLY_FAR_OLDER);
    q->farOlderCount--;
    q->src[EARLY_FAR_END].older++;
    drops.earlyOverwritten++;
}

// Keeps an RTP packet of a pair not yet taken, read into packetBuf; the
// source's oldest goes when full.
static void KeepEarlyRtp(int idx, const struct sockaddr_in *from, uint32_t len)
{
    MediaEarlyRtp_t *q = &earlyRtp[idx];
    MediaEarlySource_t *e = EarlySource(q, from);
    // The far end's keep of older ones: none older than the bound, the
    // oldest out when full.
    while (q->farOlderCount && drainPass - q->farOlder[q->farOlderFirst].pass > EARLY_RTP_MAX_TICKS)
        LoseFarOlder(q);
    if (e->count == EARLY_SOURCE_MAX) {
        if (e == &q->src[EARLY_FAR_END] && q->farEnd.sin_family != 0) {
            if (q->farOlderCount == EARLY_FAR_OLDER)
                LoseFarOlder(q);
            q->farOlder[(q->farOlderFirst + q->farOlderCount++) % EARLY_FAR_OLDER] = e->pkt[e->first];
        } else {
            e->older++;
            drops.earlyOverwritten++;
        }
        e->first = (uint8_t)((e->first + 1) % EARLY_SOURCE_MAX);
        e->count--;
    }
    int at = (e->first + e->count) % EARLY_SOURCE_MAX;
    memcpy(e->pkt[at].data, packetBuf, len);
    e->pkt[at].len = (uint16_t)len;
    e->pkt[at].pass = drainPass;
    e->pkt[at].receivedNs = packetReceivedNs;
    e->heardPass = drainPass;
    e->count++;
}

// Reads a socket's whole queue; RTP of a pair not yet taken is kept for the
// session that takes it, RTCP dropped. 1 when the queue was emptied.
static int DrainSocket(int idx, int fd, int rtp)
{
    for (int n = 0; n < DRAIN_READS_MAX; n++) {
        struct sockaddr_in from;
        memset(&from, 0, sizeof(from));
        const ssize_t len = Receive(fd, &from);
        if (len < 0)
            return 1;
        if (!rtp)
            continue;
        if (len == 0 || (size_t)len > sizeof(packetBuf)) {
            oversizeDrops++;
            continue;
        }
        KeepEarlyRtp(idx, &from, (uint32_t)len);
    }
    return 0;
}

// Pairs not taken yet.
static void DrainUnconnectedPorts(void)
{
    drainPass++;
    for (int i = 0; i < MEDIA_MAX_PORTS; i++) {
        if (!mediaPortInfo[i].inUse)
            continue;
        if (mediaPortInfo[i].rtpSockFd >= 0)
            DrainSocket(i, mediaPortInfo[i].rtpSockFd, 1);
        if (mediaPortInfo[i].rtcpSockFd >= 0)
            DrainSocket(i, mediaPortInfo[i].rtcpSockFd, 0);
    }
}

static void LearnSource(MediaSessionInfo_t *s, struct sockaddr_in *dest, char *remoteIp, uint16_t *remotePort,
                        const struct sockaddr_in *from, int logIt, uint8_t sessionId)
{
    if (from->sin_addr.s_addr != dest->sin_addr.s_addr) {
        dest->sin_addr = from->sin_addr;
        inet_ntop(AF_INET, &from->sin_addr, remoteIp, MEDIA_IP_LEN);
        if (logIt)
            MediaDebugPrint(MEDIA_LOG_INFO, "sessionId[%d]: RemoteIP-%s found changed in RtpReceiveData\n",
                            sessionId, remoteIp);
    }
    if (from->sin_port != dest->sin_port) {
        dest->sin_port = from->sin_port;
        *remotePort = ntohs(from->sin_port);
    }
    (void)s;
}

// One datagram into packetBuf: its length, 0 for none. A datagram longer
// than the DSP takes (with an SRTP trailer when protected) is dropped and
// counted, never cut.
static uint32_t ReadDatagram(int fd, const MediaSessionInfo_t *s, struct sockaddr_in *from, uint8_t sessionId)
{
    const ssize_t len = Receive(fd, from);
    if (len <= 0)
        return 0;
    uint32_t limit = AC_MAX_NETWORK_PKT_LEN + (MediaHostSrtp(s) ? SRTP_TRAILER_ROOM : 0);
    if ((size_t)len > limit) {
        oversizeDrops++;
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- packet of %d bytes dropped, %u so far\n", sessionId, (int)len,
                        (unsigned)oversizeDrops);
        return 0;
    }
    return (uint32_t)len;
}

uint32_t Port_OversizeDrops(void)
{
    return oversizeDrops;
}

const MediaPortDrops_t *Port_Drops(void)
{
    return &drops;
}

static uint32_t Ssrc(const uint8_t *pkt)
{
    return (uint32_t)pkt[8] << 24 | (uint32_t)pkt[9] << 16 | (uint32_t)pkt[10] << 8 | pkt[11];
}

static uint16_t Seq(const uint8_t *pkt)
{
    return (uint16_t)(pkt[2] << 8 | pkt[3]);
}

// How many numbers a sequence number is past another, over the wrap
// (65535 to 0 is one on); negative when short of it.
static int SeqAfter(uint16_t seq, uint16_t than)
{
    return (int16_t)(uint16_t)(seq - than);
}

// Whether a packet of the far end's source goes on with its stream: its
// sequence number within the window of the highest heard.
static int InWindow(const MediaRxStream_t *st, const uint8_t *pkt)
{
    const int d = SeqAfter(Seq(pkt), st->maxSeq);
    return d <= SEQ_AHEAD && d >= -SEQ_BEHIND;
}

static int IsOldPort(const MediaRxGuard_t *g, const struct sockaddr_in *from)
{
    for (int i = 0; i < OLD_PORTS_KEPT; i++)
        if (g->old[i].port != 0 && g->old[i].port == from->sin_port && g->old[i].addr == from->sin_addr.s_addr)
            return 1;
    return 0;
}

static int IsFarPort(const MediaRxGuard_t *g, uint16_t port)
{
    for (int i = 0; i < FAR_PORTS_KEPT; i++)
        if (port != 0 && g->farPorts[i] == port)
            return 1;
    return 0;
}

static void AddFarPort(MediaRxGuard_t *g, uint16_t port)
{
    if (port == 0 || IsFarPort(g, port))
        return;
    g->farPorts[g->farPortsNext] = port;
    g->farPortsNext = (uint8_t)((g->farPortsNext + 1) % FAR_PORTS_KEPT);
}

// Whether the call takes another port of its far end's address on
// probation: only while it may hear the far end (not in its own hold).
static int Learns(const MediaSessionInfo_t *s)
{
    return s->connMode == MEDIA_CONN_SEND_RECV || s->connMode == MEDIA_CONN_RECV_ONLY;
}

// Whether a pass is less than `passes` after another (a later one counts as
// after none: early packets are judged source by source).
static int Within(uint32_t pass, uint32_t before, uint32_t passes)
{
    return (int32_t)(pass - before) < (int32_t)passes;
}

static int HeardSince(const MediaRxPort_t *p, uint32_t pass, uint32_t passes)
{
    return p->port != 0 && Within(pass, p->heardPass, passes);
}

// The run of packets of one source in sequence of the port on probation
// with this packet.
static uint8_t RunWith(const MediaRxGuard_t *g, const struct sockaddr_in *from, const uint8_t *pkt, uint32_t len,
                       uint32_t pass, uint32_t *since)
{
    if (len >= 12 && from->sin_port == g->other.port && g->inSequence > 0 && Seq(pkt) == g->nextSeq &&
        Ssrc(pkt) == g->otherSsrc) {
        *since = g->since;
        return (uint8_t)(g->inSequence < 255 ? g->inSequence + 1 : 255);
    }
    *since = pass;
    return len >= 12;
}

// What a packet is to the call; changes nothing (GuardNote does). The far
// end is a stream (RFC 3550):
// - with the symmetric-RTP flag, anything from its SDP's address (the port
//   is learnt from the packets); RTCP from its SDP's address and port;
// - from the port it is taken at now (its SDP's until another is), and
//   from its SDP's port, any packet: one of another source is its stream
//   started anew;
// - from another port of its SDP's address that no earlier SDP named: with
//   SRTP, a packet that authenticates with the call's key; once its stream
//   is known, a packet of its source from a port its stream was taken at
//   since the SDP, or whose number goes on with the stream, or the second
//   of two in sequence beyond the window (RFC 3550 A.1) once the far end
//   has been quiet RESYNC_QUIET_PASSES where it sends; before its first
//   packet, while the call may hear it, a port is taken after a probation
//   (LATCH_PACKETS of one source in sequence over LATCH_PASSES after the
//   connect) as long as no second other port sent in the last
//   RECENT_PASSES; whatever it is, while the far end sent at the port it
//   is taken at (or its SDP's) in the last FAR_QUIET_PASSES, it is held,
//   as is a packet from its SDP's port while it is taken at another;
// - anything else is a stranger's.
// pass: when it came; early: kept from before the connect (only noted).
static MediaRxVerdict_e FromFarEnd(uint8_t sessionId, const struct sockaddr_in *from, int rtp, const uint8_t *pkt,
                                   uint32_t len, uint32_t pass, int early)
{
    const MediaSessionInfo_t *s = &sessionInfo[sessionId];
    const MediaRxGuard_t *g = &rxGuard[sessionId];
    const struct sockaddr_in *dest = rtp ? &s->rtpDest : &s->rtcpDest;
    if (s->learnRemoteAddr == 1)
        return from->sin_addr.s_addr == (rtp ? s->remoteRtpAddr : s->remoteRtcpAddr) ? RX_FAR_END : RX_STRANGER;
    const int sdpPort = SameSource(from, dest);
    if (!rtp || len < 12)
        return sdpPort ? RX_FAR_END : RX_STRANGER;
    if (!sdpPort && (from->sin_addr.s_addr != dest->sin_addr.s_addr || pkt[0] >> 6 != 2 || IsOldPort(g, from)))
        return RX_STRANGER;
    const uint16_t port = sdpPort ? 0 : from->sin_port;
    // Another port while the far end sends at its own: held (an early
    // packet, kept per source, cannot be: dropped).
    // Its SDP's port too, once it is taken at another: a stale SDP port
    // takes the far end's place only when it has gone quiet.
    const int displacing = port != g->takenPort && g->stream.known && Within(pass, g->farHeardPass, FAR_QUIET_PASSES);
    if (!sdpPort && MediaHostSrtp(s))
        return !displacing ? RX_IF_AUTHENTIC : early ? RX_STRANGER : RX_HOLD;
    if (sdpPort && displacing)
        return early ? RX_STRANGER : RX_HOLD;
    const int ours = g->stream.known && Ssrc(pkt) == g->stream.ssrc;
    if (sdpPort || port == g->takenPort)
        return g->stream.known && !ours ? RX_NEW_STREAM : port == g->takenPort ? RX_FAR_END : RX_MOVED;
    if (g->stream.known) {
        if (!ours)
            return RX_STRANGER;
        if (displacing)
            return early ? RX_STRANGER : RX_HOLD;
        if (IsFarPort(g, port) || InWindow(&g->stream, pkt))
            return RX_MOVED;
        if (Within(pass, g->farHeardPass, RESYNC_QUIET_PASSES))
            return RX_STRANGER;
        return g->resync && Seq(pkt) == g->resyncSeq ? RX_RESYNC : RX_BEYOND;
    }
    if (!Learns(s))
        return RX_STRANGER;
    if (early)
        return RX_PROBATION;
    if ((from->sin_port != g->other.port && HeardSince(&g->other, pass, RECENT_PASSES)) ||
        (from->sin_port != g->rival.port && HeardSince(&g->rival, pass, RECENT_PASSES)))
        return RX_TWO_PORTS;
    uint32_t since;
    if (RunWith(g, from, pkt, len, pass, &since) < LATCH_PACKETS || pass - since < LATCH_PASSES)
        return RX_PROBATION;
    return RX_TAKE;
}

// Whether the far end's packets of a verdict are heard.
static int Heard(MediaRxVerdict_e v)
{
    return v <= RX_AUTHENTIC;
}

// Notes another port of the far end's address heard before its first
// packet: the port on probation, or one beside it. Ports not heard lately
// are forgotten (the one beside moving up); a run in sequence counts only
// what came after the connect.
static void NotePort(MediaRxGuard_t *g, const struct sockaddr_in *from, const uint8_t *pkt, uint32_t len, uint32_t pass,
                     int early)
{
    if (!HeardSince(&g->rival, pass, RECENT_PASSES))
        memset(&g->rival, 0, sizeof(g->rival));
    if (!HeardSince(&g->other, pass, RECENT_PASSES)) {
        g->other = g->rival;
        memset(&g->rival, 0, sizeof(g->rival));
        g->inSequence = 0;
    }
    MediaRxPort_t *p = from->sin_port == g->other.port ? &g->other : &g->rival;
    if (from->sin_port != g->other.port && from->sin_port != g->rival.port) {
        p = g->other.port ? &g->rival : &g->other;
        p->port = from->sin_port;
        p->heardPass = pass;
    }
    if (!Within(pass, p->heardPass, 1))
        p->heardPass = pass;
    if (p == &g->other && !early) {
        g->inSequence = RunWith(g, from, pkt, len, pass, &g->since);
        g->nextSeq = len >= 12 ? (uint16_t)(Seq(pkt) + 1) : 0;
        g->otherSsrc = len >= 12 ? Ssrc(pkt) : 0;
    }
}

// The port the call takes the far end at now (host order).
static uint16_t TakenAt(const MediaRxGuard_t *g, const MediaSessionInfo_t *s)
{
    return g->takenPort ? ntohs(g->takenPort) : s->remoteRtpPort;
}

// A packet of the far end heard (judged `v`, RX_IF_AUTHENTIC resolved):
// the line it is due (a take, a new stream, a move), where the far end is
// taken now and its stream.
static void TakeFarEnd(MediaRxGuard_t *g, const MediaSessionInfo_t *s, uint8_t sessionId, MediaRxVerdict_e v,
                       const struct sockaddr_in *from, const uint8_t *pkt, uint32_t len, uint32_t pass)
{
    const uint16_t port = SameSource(from, &s->rtpDest) ? 0 : from->sin_port;
    const int newSource = len >= 12 && (!g->stream.known || Ssrc(pkt) != g->stream.ssrc);
    if (v == RX_TAKE || (v == RX_AUTHENTIC && !g->stream.known)) {
        MediaDropPrint(MEDIA_LOG_INFO, "sessionId[%d]- RTP of the far end %s taken from port %u: %sits SDP's port %u sent nothing\n",
                       sessionId, s->remoteRtpIp, ntohs(from->sin_port),
                       v == RX_AUTHENTIC ? "its packets authenticate with the call's key, " : "", s->remoteRtpPort);
    } else if (v == RX_NEW_STREAM || (v == RX_AUTHENTIC && newSource && port == g->takenPort)) {
        MediaDropPrint(MEDIA_LOG_INFO,
                       "sessionId[%d]- RTP of the far end %s:%u: a new stream (source 0x%08x, before 0x%08x)\n",
                       sessionId, s->remoteRtpIp, ntohs(from->sin_port), (unsigned)Ssrc(pkt), (unsigned)g->stream.ssrc);
    } else if (port != g->takenPort) {
        g->moves++;
        if (g->moves <= MOVE_LINES_FIRST || g->moves % MOVE_LINE_EVERY == 0) {
            char how[128];
            if (v == RX_AUTHENTIC)
                snprintf(how, sizeof(how), "its packets authenticate with the call's key");
            else
                snprintf(how, sizeof(how), "its stream (source 0x%08x) %s, sequence %u after %u", (unsigned)Ssrc(pkt),
                         v == RX_RESYNC ? "starts over, two in sequence beyond its window" : "goes on",
                         (unsigned)Seq(pkt), (unsigned)g->stream.maxSeq);
            MediaDropPrint(MEDIA_LOG_INFO,
                           "sessionId[%d]- RTP of the far end %s taken from port %u: %s; port %u sent last %u ms "
                           "before (the far end moved)\n",
                           sessionId, s->remoteRtpIp, ntohs(from->sin_port), how, TakenAt(g, s),
                           (unsigned)(pass - g->farHeardPass) * 10);
        }
    }
    if (len >= 12) {
        // The highest number heard: a new source's first, or one past it.
        // A packet beyond the window reaches here only from the far end's
        // own ports, or as the second of two in sequence: its numbers
        // jumped, and the stream is counted on from it (RFC 3550 A.1).
        if (newSource || SeqAfter(Seq(pkt), g->stream.maxSeq) > 0 || !InWindow(&g->stream, pkt))
            g->stream.maxSeq = Seq(pkt);
        if (newSource) {
            // The ports of the stream before are not the new one's.
            memset(g->farPorts, 0, sizeof(g->farPorts));
            g->stream.ssrc = Ssrc(pkt);
            g->stream.known = 1;
        }
    }
    g->takenPort = port;
    AddFarPort(g, port);
    g->farHeardPass = pass;
    g->resync = 0;
    memset(&g->other, 0, sizeof(g->other));
    memset(&g->rival, 0, sizeof(g->rival));
    g->inSequence = 0;
}

static void DropHeld(uint8_t sessionId);

// The one place the guard's state changes: what a packet judged `v` tells
// of the far end (RX_IF_AUTHENTIC resolved).
static void GuardNote(uint8_t sessionId, MediaRxVerdict_e v, const struct sockaddr_in *from, const uint8_t *pkt,
                      uint32_t len, uint32_t pass, int early)
{
    MediaRxGuard_t *g = &rxGuard[sessionId];
    const MediaSessionInfo_t *s = &sessionInfo[sessionId];
    if (Heard(v)) {
        // The far end sends where it is: what another port sent meanwhile
        // is not its.
        if (rxHeld[sessionId].count && from->sin_port != rxHeld[sessionId].port)
            DropHeld(sessionId);
        TakeFarEnd(g, s, sessionId, v, from, pkt, len, pass);
    } else if (v == RX_STRANGER && g->stream.known && from->sin_addr.s_addr == s->rtpDest.sin_addr.s_addr &&
               from->sin_port != s->rtpDest.sin_port && len >= 12 && Ssrc(pkt) != g->stream.ssrc) {
        g->strangerPort = from->sin_port;
        g->strangerPass = pass;
    } else if (v == RX_BEYOND) {
        g->resync = 1;
        g->resyncSeq = (uint16_t)(Seq(pkt) + 1);
    } else if (v == RX_PROBATION || v == RX_TWO_PORTS) {
        NotePort(g, from, pkt, len, pass, early);
        if (v == RX_TWO_PORTS && !g->twoPortsTold) {
            g->twoPortsTold = 1;
            MediaDropPrint(MEDIA_LOG_WARN,
                           "sessionId[%d]- RTP from ports %u and %u of the far end %s, its SDP's port %u silent: "
                           "neither is taken\n",
                           sessionId, ntohs(g->other.port), ntohs(g->rival.port), s->remoteRtpIp, s->remoteRtpPort);
        }
    }
}

// Holds a packet of another port while the far end sends (RX_HOLD): 0
// when it cannot be (a second port's, the hold full, or being released).
static int releasing;
static int heldAuthentic;  // the packet judged is held and authenticated already
static int Hold(uint8_t sessionId, const struct sockaddr_in *from, const uint8_t *pkt, uint32_t len, int authentic)
{
    MediaRxHeld_t *h = &rxHeld[sessionId];
    if (releasing || h->count >= HELD_MAX || (h->count && h->port != from->sin_port) || len > sizeof(h->pkt[0].data))
        return 0;
    h->port = from->sin_port;
    h->pkt[h->count].from = *from;
    h->pkt[h->count].receivedNs = packetReceivedNs;
    h->pkt[h->count].pass = drainPass;
    h->pkt[h->count].authentic = (uint8_t)authentic;
    h->pkt[h->count].len = (uint16_t)len;
    memcpy(h->pkt[h->count].data, pkt, len);
    h->count++;
    return 1;
}

// Judges a packet and notes it: ADMIT_HEARD when it is the far end's,
// ADMIT_HELD when it waits for the far end to go quiet. A packet that had
// to authenticate is unprotected in place when it did (*unprotected).
enum { ADMIT_DROP = 0, ADMIT_HEARD = 1, ADMIT_HELD = 2 };
static int Admit(uint8_t sessionId, const struct sockaddr_in *from, int rtp, uint8_t *pkt, uint32_t *len,
                 uint32_t pass, int early, int *unprotected)
{
    MediaRxVerdict_e v = FromFarEnd(sessionId, from, rtp, pkt, *len, pass, early);
    const MediaSessionInfo_t *s = &sessionInfo[sessionId];
    *unprotected = 0;
    if (v == RX_HOLD) {
        // With SRTP only what authenticates is held (a stranger's cannot
        // take the hold's place).
        const int srtp = MediaHostSrtp(s);
        if (srtp && !(s->chnlId < MEDIA_MAX_CHANNELS && Srtp_Authentic(s->chnlId, pkt, len)))
            return ADMIT_DROP;
        return Hold(sessionId, from, pkt, *len, srtp) ? ADMIT_HELD : ADMIT_DROP;
    }
    if (heldAuthentic) {
        // Unprotected when it was held (its SDP's port's packets too).
        *unprotected = 1;
        if (v == RX_IF_AUTHENTIC)
            v = RX_AUTHENTIC;
    } else if (v == RX_IF_AUTHENTIC) {
        // Read before the packet is unprotected (its header stays as it is).
        *unprotected = s->chnlId < MEDIA_MAX_CHANNELS && Srtp_Authentic(s->chnlId, pkt, len);
        v = *unprotected ? RX_AUTHENTIC : RX_STRANGER;
    }
    if (rtp)
        GuardNote(sessionId, v, from, pkt, *len, pass, early);
    return Heard(v);
}

// A packet not from the far end: dropped, counted, logged at the call's
// first drop (and the first after an SDP moved the far end), then at every
// 500th, naming the port the call takes the far end at; an RTP packet is
// noted for the DSP as the phone's own drop.
static void DropStranger(uint8_t sessionId, const struct sockaddr_in *from, int rtp, const uint8_t *pkt, uint32_t len,
                         int64_t receivedNs)
{
    drops.stranger++;
    const uint8_t chnl = sessionInfo[sessionId].chnlId;
    if (rtp && chnl < MEDIA_MAX_CHANNELS)
        RxTimesNoteDropped(chnl, pkt, len, receivedNs, ntohs(from->sin_port));
    if (!CountDrops(sessionId, 1, DROP_STRANGER))
        return;
    const MediaSessionInfo_t *s = &sessionInfo[sessionId];
    char ip[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &from->sin_addr, ip, sizeof(ip));
    MediaDropPrint(MEDIA_LOG_WARN, "sessionId[%d]- %s from %s:%u dropped: the far end is %s:%u (%u dropped so far)\n", sessionId,
                   rtp ? "RTP" : "RTCP", ip, ntohs(from->sin_port), rtp ? s->remoteRtpIp : s->remoteRtcpIp,
                   rtp ? TakenAt(&rxGuard[sessionId], s) : s->remoteRtcpPort, (unsigned)rxGuard[sessionId].dropped);
}

// After unprotecting, the packet must fit the DSP.
static int FitsDsp(uint32_t len, uint8_t sessionId)
{
    if (len <= AC_MAX_NETWORK_PKT_LEN)
        return 1;
    oversizeDrops++;
    MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- packet of %u bytes dropped, %u so far\n", sessionId,
                    (unsigned)len, (unsigned)oversizeDrops);
    return 0;
}

// One RTP packet of the session, in packetBuf, from its source.
static void TakeRtp(MediaPollEntry_t *e, uint8_t sessionId, const struct sockaddr_in *from, uint32_t len,
                    int unprotected)
{
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    if (e->learn == 1 && ++e->learnCount >= LEARN_EVERY) {
        e->learnCount = 0;
        LearnSource(s, &s->rtpDest, s->remoteRtpIp, &s->remoteRtpPort, from, 1, sessionId);
    }
    if (mediaInfo.noRtpTime != 0)
        s->noRtpCount = mediaInfo.noRtpTime;
    if (s->rtpRcvCount < MEDIA_PKT_COUNT_MAX)
        s->rtpRcvCount++;
    if (s->rtpSecServ.lifeTime != 0 && ++s->srtpPktCount > s->rtpSecServ.lifeTime) {
        MediaDebugPrint(MEDIA_LOG_INFO, "sessionId [%d]- Lifetime Over Event Posted: MEDIA_NO_RTP_EVENT\n",
                        sessionId);
        MediaPostEvent(MEDIA_NO_RTP_EVENT, sessionId, 0);
    }
    if (s->connMode == MEDIA_CONN_RECV_ONLY || s->connMode == MEDIA_CONN_INACTIVE)
        s->mohCount = mediaInfo.mohNoRtpTime;
    else
        s->mohCount = 0;
    s->waitForRemoteMedia = 0;
    if (s->connMode != MEDIA_CONN_RECV_ONLY && s->connMode != MEDIA_CONN_SEND_RECV)
        return;
    if (s->chnlId >= MEDIA_MAX_CHANNELS) {
        MediaDebugPrint(MEDIA_LOG_ERR,
                        "sessionId[%d]- Channel is not allocated on receiveing RTP packet in PollNwRtpRtcpSocketFn\n",
                        sessionId);
        return;
    }
    uint32_t pktLen = len;
    if (MediaHostSrtp(s) && !unprotected && !Srtp_UnProtectRtp(s->chnlId, packetBuf, &pktLen)) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Fail to UnProtect RTP Channel[%d]  \n", s->chnlId);
        return;
    }
    if (!FitsDsp(pktLen, sessionId))
        return;
    if (mediaChnlInfo[s->chnlId].state != CHNL_STATE_NETWORK)
        return;
    RxTimesNote(s->chnlId, packetBuf, pktLen, packetReceivedNs);
    AcWriteNetworkPkt(s->chnlId, packetBuf, (uint16_t)pktLen, AC_PKT_KIND_RTP);
}

// Whether the packet just read waited in the socket past RTP_CATCH_UP_NS.
static int WaitedLong(void)
{
    if (packetReceivedNs <= 0)
        return 0;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec - packetReceivedNs > RTP_CATCH_UP_NS;
}

static void ReleaseHeld(MediaPollEntry_t *e, uint8_t sessionId, const struct sockaddr_in *from);

// Takes up to `reads` of the far end's packets, more while those it takes
// waited long; what others sent before them is read and dropped, so a
// stranger neither is heard nor holds the far end's packets back.
static void ReceiveRtp(MediaPollEntry_t *e, uint8_t sessionId, int reads)
{
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    for (int n = 0, taken = 0; n < DRAIN_READS_MAX && taken < reads; n++) {
        struct sockaddr_in from;
        memset(&from, 0, sizeof(from));
        uint32_t len = ReadDatagram(e->fd, s, &from, sessionId);
        if (len == 0) {
            if (from.sin_family == 0)
                return;  // the queue is empty
            taken++;
            continue;
        }
        ReleaseHeld(e, sessionId, &from);
        int unprotected;
        const int admitted = Admit(sessionId, &from, 1, packetBuf, &len, drainPass, 0, &unprotected);
        if (admitted != ADMIT_HEARD) {
            if (admitted == ADMIT_DROP)
                DropStranger(sessionId, &from, 1, packetBuf, len, packetReceivedNs);
            continue;
        }
        taken++;
        const int late = WaitedLong();
        TakeRtp(e, sessionId, &from, len, unprotected);
        if (taken == reads && late)
            reads++;
    }
}

// What another port sent while the far end sent where it is: dropped.
static void DropHeld(uint8_t sessionId)
{
    MediaRxHeld_t *h = &rxHeld[sessionId];
    const uint8_t n = h->count;
    h->count = 0;
    for (uint8_t i = 0; i < n; i++)
        DropStranger(sessionId, &h->pkt[i].from, 1, h->pkt[i].data, h->pkt[i].len, h->pkt[i].receivedNs);
}

// What is held of a port that went quiet too: dropped (the far end and
// the copy beside it both ended). Quiet by the clock as well as by the
// passes: the passes a stalled daemon runs back to back after its stall
// are no time the held port had to send its next packet.
static void ForgetHeld(uint8_t sessionId)
{
    const MediaRxHeld_t *h = &rxHeld[sessionId];
    if (!h->count || Within(drainPass, h->pkt[h->count - 1].pass, FAR_QUIET_PASSES))
        return;
    const int64_t last = h->pkt[h->count - 1].receivedNs;
    if (last > 0) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        if ((int64_t)now.tv_sec * 1000000000 + now.tv_nsec - last < FAR_QUIET_PASSES * 10 * 1000000LL)
            return;
    }
    DropHeld(sessionId);
}

// A packet from the held port once the far end has gone quiet where it is
// (from: null at a pass's start, the far end quiet without the held port's
// next packet): what that port sent meanwhile is judged again first, in the
// order it came (the packet read stays in packetBuf).
static void ReleaseHeld(MediaPollEntry_t *e, uint8_t sessionId, const struct sockaddr_in *from)
{
    static uint8_t current[sizeof(packetBuf)];
    MediaRxHeld_t *h = &rxHeld[sessionId];
    if (h->count && !from)
        from = &h->pkt[0].from;
    if (h->count == 0 || from->sin_port != h->port || from->sin_addr.s_addr != h->pkt[0].from.sin_addr.s_addr ||
        Within(drainPass, rxGuard[sessionId].farHeardPass, FAR_QUIET_PASSES))
        return;
    memcpy(current, packetBuf, sizeof(current));
    const int64_t currentNs = packetReceivedNs;
    const uint8_t n = h->count;
    h->count = 0;
    releasing = 1;
    for (uint8_t i = 0; i < n; i++) {
        uint32_t len = h->pkt[i].len;
        memcpy(packetBuf, h->pkt[i].data, len);
        packetReceivedNs = h->pkt[i].receivedNs;
        int unprotected;
        heldAuthentic = h->pkt[i].authentic;
        const int admitted = Admit(sessionId, &h->pkt[i].from, 1, packetBuf, &len, drainPass, 0, &unprotected);
        heldAuthentic = 0;
        if (admitted == ADMIT_HEARD)
            TakeRtp(e, sessionId, &h->pkt[i].from, len, unprotected);
        else
            DropStranger(sessionId, &h->pkt[i].from, 1, packetBuf, len, packetReceivedNs);
    }
    releasing = 0;
    memcpy(packetBuf, current, sizeof(current));
    packetReceivedNs = currentNs;
}

void Port_PlayEarlyRtp(int idx, uint8_t sessionId)
{
    MediaEarlyRtp_t *q = &earlyRtp[idx];
    const MediaSessionInfo_t *s = &sessionInfo[sessionId];
    MediaPollEntry_t *e = NULL;
    for (uint8_t i = 0; i < rtpPollInfo.count; i++)
        if (rtpPollInfo.entry[i].fd == s->rtpSockFd)
            e = &rtpPollInfo.entry[i];
    // What waits in the socket goes through the keep first, the far end's
    // apart: what came before the connect is held to its newest 1.2 s
    // whatever the load.
    NameFarEnd(q, &s->rtpDest);
    if (mediaPortInfo[idx].rtpSockFd >= 0)
        for (int n = 0; n < CONNECT_DRAIN_PASSES && !DrainSocket(idx, mediaPortInfo[idx].rtpSockFd, 1); n++)
            ;
    uint32_t limit = AC_MAX_NETWORK_PKT_LEN + (MediaHostSrtp(s) ? SRTP_TRAILER_ROOM : 0);
    int play = e != NULL && mediaInfo.speechPath != MEDIA_SPEECH_DISABLE;
    uint32_t thrown = 0, old = 0, others = q->othersLost, played = 0, older = 0;
    // The far end's packets the keep let go, for the DSP to tell with the
    // stream's start.
    if (s->chnlId < MEDIA_MAX_CHANNELS)
        for (uint32_t i = q->lostCount > EARLY_RTP_MAX ? q->lostCount - EARLY_RTP_MAX : 0; i < q->lostCount; i++)
            RxTimesNoteDropped(s->chnlId, q->lost[i % EARLY_RTP_MAX].hdr, sizeof(q->lost[0].hdr),
                               q->lost[i % EARLY_RTP_MAX].receivedNs, ntohs(q->farEnd.sin_port));
    // Only what the far end sent in the last 1.2 s, and only while there is
    // a speech path, as for the packets that come later.
    for (int k = 0; k < EARLY_SOURCES; k++) {
        MediaEarlySource_t *src = &q->src[k];
        if (src->count > 0 || (k == EARLY_FAR_END && q->farOlderCount > 0))
            *(SameSource(&src->from, &s->rtpDest) ? &older : &others) += src->older;
        // The far end's older ones first, then its place.
        const int farOlder = k == EARLY_FAR_END ? q->farOlderCount : 0;
        for (int n = 0; n < farOlder + src->count; n++) {
            MediaEarlyPkt_t *pkt = n < farOlder ? &q->farOlder[(q->farOlderFirst + n) % EARLY_FAR_OLDER]
                                                : &src->pkt[(src->first + n - farOlder) % EARLY_SOURCE_MAX];
            uint32_t len = pkt->len;
            uint8_t *data = pkt->data;
            int unprotected;
            if (Admit(sessionId, &src->from, 1, data, &len, pkt->pass, 1, &unprotected) != ADMIT_HEARD) {
                others++;
                drops.stranger++;
                if (s->chnlId < MEDIA_MAX_CHANNELS)
                    RxTimesNoteDropped(s->chnlId, data, len, pkt->receivedNs, ntohs(src->from.sin_port));
                continue;
            }
            if (!play) {
                thrown++;
            } else if (drainPass - pkt->pass > EARLY_RTP_MAX_TICKS) {
                old++;
                if (s->chnlId < MEDIA_MAX_CHANNELS)
                    RxTimesNoteDropped(s->chnlId, data, len, pkt->receivedNs, ntohs(src->from.sin_port));
            } else if (len > limit) {
                oversizeDrops++;
            } else {
                memcpy(packetBuf, data, len);
                packetReceivedNs = pkt->receivedNs;
                TakeRtp(e, sessionId, &src->from, len, unprotected);
                played++;
            }
        }
        src->count = 0;
    }
    drops.earlyThrown += thrown + old;
    // Always told when early packets were dropped before the connect.
    if (others || older) {
        CountDrops(sessionId, others + older, DROP_EARLY_OTHERS);
        MediaDropPrint(MEDIA_LOG_WARN, "sessionId[%d]- early RTP: %u of the far end %s:%u played, %u older of it dropped, %u of other "
                       "sources dropped\n",
                       sessionId, (unsigned)played, s->remoteRtpIp, s->remoteRtpPort, (unsigned)older,
                       (unsigned)others);
    }
    if (CountDrops(sessionId, thrown, DROP_EARLY_THROWN))
        MediaDropPrint(MEDIA_LOG_WARN, "sessionId[%d]- %u early RTP packets thrown away: no speech path (%u dropped so far)\n",
                       sessionId, (unsigned)thrown, (unsigned)rxGuard[sessionId].dropped);
    if (CountDrops(sessionId, old, DROP_EARLY_OLD))
        MediaDropPrint(MEDIA_LOG_WARN, "sessionId[%d]- %u early RTP packets older than 1.2 s dropped (%u dropped so far)\n",
                       sessionId, (unsigned)old, (unsigned)rxGuard[sessionId].dropped);
    memset(q, 0, sizeof(*q));
}

static void ReceiveRtcp(MediaPollEntry_t *e, uint8_t sessionId)
{
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    struct sockaddr_in from;
    uint32_t len = ReadDatagram(e->fd, s, &from, sessionId);
    if (len == 0)
        return;
    int unprotected;
    if (Admit(sessionId, &from, 0, packetBuf, &len, drainPass, 0, &unprotected) != ADMIT_HEARD) {
        DropStranger(sessionId, &from, 0, packetBuf, len, packetReceivedNs);
        return;
    }
    if (e->learn == 1)
        LearnSource(s, &s->rtcpDest, s->remoteRtcpIp, &s->remoteRtcpPort, &from, 0, sessionId);
    if (s->chnlId >= MEDIA_MAX_CHANNELS) {
        MediaDebugPrint(MEDIA_LOG_ERR,
                        "sessionId[%d]- Channel is not allocated on receiveing RTCP packet in PollNwRtpRtcpSocketFn\n",
                        sessionId);
        return;
    }
    uint32_t pktLen = len;
    if (MediaHostSrtp(s) && !Srtp_UnProtectRtcp(s->chnlId, packetBuf, &pktLen)) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Fail to UnProtect RTCP Channel[%d]  \n", s->chnlId);
        return;
    }
    if (!FitsDsp(pktLen, sessionId))
        return;
    if (mediaChnlInfo[s->chnlId].state == CHNL_STATE_NETWORK)
        AcWriteNetworkPkt(s->chnlId, packetBuf, (uint16_t)pktLen, AC_PKT_KIND_RTCP);
}

static void PollNwRtpRtcpSocket(void)
{
    if (rtpPollInfo.count == 0)
        return;
    if (rtpPollInfo.changed) {
        for (int i = 0; i < MEDIA_MAX_POLL; i++) {
            pollFds[i].fd = i < rtpPollInfo.count ? rtpPollInfo.entry[i].fd : -1;
            pollFds[i].events = POLLIN;
        }
        rtpPollInfo.changed = 0;
    }
    for (int i = 0; i < MEDIA_MAX_POLL; i++)
        pollFds[i].revents = 0;
    if (poll(pollFds, MEDIA_MAX_POLL, 0) < 0)
        return;
    nwPollCount++;
    int rtpReads = (nwPollCount % RTP_BURST_TICKS == 0) ? RTP_BURST_READS : 1;
    for (uint8_t i = 0; i < rtpPollInfo.count; i++) {
        MediaPollEntry_t *e = &rtpPollInfo.entry[i];
        if (e->kind == AC_PKT_KIND_RTP) {
            // Heard once the far end has gone quiet, not at the held
            // port's next packet (a move's last burst: none follows).
            if (sessionInfo[e->sessionId].active && mediaInfo.speechPath != MEDIA_SPEECH_DISABLE)
                ReleaseHeld(e, e->sessionId, NULL);
            ForgetHeld(e->sessionId);
        }
        if (!(pollFds[i].revents & POLLIN))
            continue;
        if (!sessionInfo[e->sessionId].active) {
            MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- fd-%d InvalidSess in PollNwRtpRtcpSocketFn\n",
                            e->sessionId, e->fd);
            continue;
        }
        if (mediaInfo.speechPath == MEDIA_SPEECH_DISABLE)
            return;
        if (e->kind == AC_PKT_KIND_RTP)
            ReceiveRtp(e, e->sessionId, rtpReads);
        else
            ReceiveRtcp(e, e->sessionId);
    }
}

// Whether the session's packets go to the far end now.
static int Session_Sends(const MediaSessionInfo_t *s)
{
    if (s->loopBack)
        return 1;
    if (mediaInfo.speechPath == MEDIA_SPEECH_DISABLE)
        return 0;
    return s->connMode == MEDIA_CONN_SEND_RECV || s->connMode == MEDIA_CONN_SEND_ONLY;
}

// The DSP numbers every RTP packet it makes, also those not sent while the
// session does not send (hold): the numbers sent rise by one per packet.
// 0 when the packet is not sent. A stream the DSP protects keeps its numbers.
static int Session_NumberRtp(MediaSessionInfo_t *s, uint8_t *pkt, uint32_t len)
{
    if (len < 12 || (s->srtpEnableFlag && !MediaHostSrtp(s)))
        return 1;
    if (!Session_Sends(s)) {
        s->seqUnsent++;
        return 0;
    }
    uint16_t seq = (uint16_t)((pkt[2] << 8 | pkt[3]) - s->seqUnsent);
    pkt[2] = (uint8_t)(seq >> 8);
    pkt[3] = (uint8_t)seq;
    return 1;
}

static void Session_SendData(uint8_t sessionId, const uint8_t *pkt, uint32_t len, uint32_t kind)
{
    int rtp = kind == AC_PKT_KIND_RTP;
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    if (!s->active) {
        MediaDebugPrint(MEDIA_LOG_ERR, rtp ? "Invalid sessionId-%d in Session_SendRtpDataFn\n"
                                           : "Invalid sessionId-%d in Session_SendRtcpDataFn\n", sessionId);
        return;
    }
    if (s->loopBack) {
        if (s->chnlId < MEDIA_MAX_CHANNELS && mediaChnlInfo[s->chnlId].state == CHNL_STATE_NETWORK)
            AcWriteNetworkPkt(s->chnlId, pkt, (uint16_t)len, kind);
        return;
    }
    int fd = rtp ? s->rtpSockFd : s->rtcpSockFd;
    if (fd < 0) {
        MediaDebugPrint(MEDIA_LOG_ERR, rtp ? "sessionId[%d]- Invalid rtpSockFd in Session_SendRtpDataFn\n"
                                           : "sessionId[%d]- Invalid rtcpSockFd in Session_SendRtcpDataFn\n", sessionId);
        return;
    }
    if (!Session_Sends(s))
        return;
    const struct sockaddr_in *dest = rtp ? &s->rtpDest : &s->rtcpDest;
    ssize_t sent = sendto(fd, pkt, len, MSG_DONTWAIT, (const struct sockaddr *)dest, sizeof(*dest));
    if (sent < (ssize_t)len) {
        MediaDebugPrint(MEDIA_LOG_ERR, rtp ? "sessionId[%d]- Failed to send RTP data using  Session_SendRtpDataFn\n"
                                           : "sessionId[%d]- Failed to send RTCP data in Session_SendRtcpDataFn\n",
                        sessionId);
        return;
    }
    if (rtp && s->rtpSendCount < MEDIA_PKT_COUNT_MAX)
        s->rtpSendCount++;
}

// Reads the DSP's network packets and sends them; at most 250 per tick, the
// rest wait in the driver for the next tick.
void Port_PollDspNwPkt(void)
{
    if (acDrvFd < 0)
        return;
    uint32_t count = 0;
    while (count < MEDIA_MAX_READS_PER_TICK) {
        memset(chnlPacketBuf, 0, sizeof(chnlPacketBuf));
        AcNetworkPktReq_t req;
        memset(&req, 0, sizeof(req));
        req.req = AC_READ_NETWORK_PKT;
        req.buf = chnlPacketBuf;
        req.noWait = 1;
        if (DevRead(acDrvFd, &req, sizeof(req)) != 1)
            break;
        count++;
        int sid = Session_FindByChannel(req.chnl);
        if (sid < 0) {
            MediaDebugPrint(MEDIA_LOG_ERR, "Channel[%d] is not allocated to any session\n", req.chnl);
            continue;
        }
        MediaSessionInfo_t *s = &sessionInfo[sid];
        if (s->waitForRemoteMedia == 1)
            break;
        uint32_t len = req.length > AC_MAX_NETWORK_PKT_LEN ? AC_MAX_NETWORK_PKT_LEN : req.length;
        if (req.kind == AC_PKT_KIND_RTCP) {
            if (MediaHostSrtp(s) && !Srtp_ProtectRtcp(req.chnl, chnlPacketBuf, &len)) {
                MediaDebugPrint(MEDIA_LOG_ERR, "Fail to Protect RTCP Channel[%d]  \n", req.chnl);
                continue;
            }
        } else {
            if (!Session_NumberRtp(s, chnlPacketBuf, len))
                continue;
            if (MediaHostSrtp(s) && !Srtp_ProtectRtp(req.chnl, chnlPacketBuf, &len)) {
                MediaDebugPrint(MEDIA_LOG_ERR, "Fail to Protect RTP Channel[%d]  \n", req.chnl);
                continue;
            }
        }
        Session_SendData((uint8_t)sid, chnlPacketBuf, len, req.kind);
    }
    MediaNoteReadCount(count, &maxNwPacketReceiveCount, "nwPacketReceiveCount", "PollDspNwPktFn");
}

static void NoRtpSupervision(uint32_t tick)
{
    if (mediaInfo.noRtpTime == 0 || tick % SUPERVISION_TICKS != 0)
        return;
    for (uint8_t i = 0; i < MEDIA_MAX_SESSIONS; i++) {
        MediaSessionInfo_t *s = &sessionInfo[i];
        if (!s->active || s->connMode != MEDIA_CONN_SEND_RECV || s->noRtpCount == 0)
            continue;
        if (--s->noRtpCount == 0) {
            MediaDebugPrint(MEDIA_LOG_INFO, "sessionId [%d]- Event Posted: MEDIA_NO_RTP_EVENT\n", i);
            MediaPostEvent(MEDIA_NO_RTP_EVENT, i, 0);
        }
    }
}

void Port_Proc10ms(uint32_t tick)
{
    DrainUnconnectedPorts();
    PollNwRtpRtcpSocket();
    Port_PollDspNwPkt();
    NoRtpSupervision(tick);
}

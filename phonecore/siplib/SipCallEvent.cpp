// The call event queue: every event for the daemon's call state machine.
#include <string.h>

#include "SipLibInt.h"

// Carries call events from the SIP side to the daemon through one ring of fixed-size records.
// PostEvent, ProcReleaseConn and SendCallRelease build a record in the shared eventBuf and hand it
// to SipPostCallEvent, which copies it into the ring; the daemon takes it out with SipGetCallEvQ.
// When the ring is full, releases wait in a small side list that is flushed before a new event is
// put and around each take, while other events are dropped and counted. SipCallEvQueueTick closes
// the log entry of such a period. SipClearCallEvQ has to run first, because it sets the ring's
// size.
static_assert(sizeof(SIPLib_CallMsg_t) == 4 + SIPLIB_EVENT_PAYLOAD, "event record is 23556 bytes");
static_assert(sizeof(SIPLib_InfoMsgInd_t) <= SIPLIB_EVENT_PAYLOAD, "INFO text fits the payload");
static_assert(sizeof(SIPLib_InfoMsg_t) == 23604, "INFO request record");

// Both indexes name the slot last used, not the next one: equal indexes mean empty, and the write
// index standing one behind the read index means full. One slot therefore stays free, and the ring
// holds size - 1 events.
SIPLib_CallEvQueue_t sipCallEvQueue;

namespace {

// Release events that met a full queue wait here, in order, and enter the
// queue as soon as the daemon takes an event: a release is never lost. One
// waits per connection: while it waits nothing else enters, so a later
// release of that connection ends a call the daemon never heard offered
// and is folded into the waiting one.
const int kPendingReleases = 4;
SIPLib_CallMsg_t pendingRelease[kPendingReleases];
// Oldest waiting release; the others follow it in ring order, pendingCount in total.
int pendingHead;
int pendingCount;

// A full queue's stretch: its first line, then counts until the one-second
// tick finds room again.
struct Stretch {
    // Set from the first event that met a full queue until the tick reports room again; while set,
    // no further first line is logged.
    bool on;
    // Also set when a release is kept or folded, not just for a dropped event.
    bool droppedSinceTick;
    unsigned dropped, kept, folded;
} stretch;

// Stand-alone builder record; copied whole into the queue.
SIPLib_CallMsg_t eventBuf;

// Copies the record in, or returns 0 and changes nothing when the ring is full. The write index
// moves after the copy, so it names a filled slot. With size 8 and writeIndex 7, next becomes 8
// and wraps to 0. A ring still zeroed, with size 0, counts as full.
int QueuePut(SIPLib_CallEvQueue_t *q, const SIPLib_CallMsg_t *ev) {
    uint16_t next = static_cast<uint16_t>(q->writeIndex + 1);
    if (next >= q->size) next = 0;
    if (next == q->readIndex) return 0;
    memcpy(&q->slots[next], ev, sizeof *ev);
    q->writeIndex = next;
    return 1;
}

// Adding size before the subtraction keeps the result positive after a wrap: size 8, write 1, read
// 6 gives (1 + 8 - 6) % 8 = 3. The inner test avoids a division by zero before the queue has been
// cleared for the first time.
int QueueLength(const SIPLib_CallEvQueue_t *q) {
    return (q->writeIndex + q->size - q->readIndex) % (q->size ? q->size : 1);
}

// Moves waiting releases into the ring, oldest first, and stops at the first that finds no room;
// that one keeps its place at the head.
void FlushPendingReleases(void) {
    while (pendingCount > 0 && QueuePut(&sipCallEvQueue, &pendingRelease[pendingHead])) {
        pendingHead = (pendingHead + 1) % kPendingReleases;
        --pendingCount;
    }
}

// Walks the waiting entries from the oldest on. The pointer refers into the ring of waiting
// releases and goes stale once they are flushed.
SIPLib_CallMsg_t *PendingReleaseOf(uint8_t connId) {
    for (int i = 0; i < pendingCount; ++i) {
        SIPLib_CallMsg_t &r = pendingRelease[(pendingHead + i) % kPendingReleases];
        if (r.payload.release.connId == connId) return &r;
    }
    return nullptr;
}

void StartStretch(const char *first) {
    // Set before the early return, so that trouble later in the same stretch also keeps the tick
    // from ending it.
    stretch.droppedSinceTick = true;
    if (stretch.on) return;
    stretch.on = true;
    SipDebugPrint(SIP_LOG_CALL_ERR, "%s", first);
}

// Indexed by the event type's number, so the order has to follow the SIPLIB_CALLMSG_ values and
// there must be an entry for each type below SIPLIB_CALLMSG_INFO_RESP, the bound GetCallEventName
// tests.
const char *const kEventNames[] = {
    "SIPLIB_CALLMSG_INVITE",
    "SIPLIB_CALLMSG_INVITE_WITH_REPLACES",
    "SIPLIB_CALLMSG_IC_CALL_REJECT_INFO",
    "SIPLIB_CALLMSG_PROV",
    "SIPLIB_CALLMSG_RINGING",
    "SIPLIB_CALLMSG_EARLY_MEDIA",
    "SIPLIB_CALLMSG_DIVERT",
    "SIPLIB_CALLMSG_ACCEPT",
    "SIPLIB_CALLMSG_MEDIA_CONNECT",
    "SIPLIB_CALLMSG_MEDIA_UPDATE",
    "SIPLIB_CALLMSG_DTMF",
    "SIPLIB_CALLMSG_OUTOFF_DIALOG_INFOMSG",
    "SIPLIB_CALLMSG_REINVITE_RECEIVED",
    "SIPLIB_CALLMSG_REINVITE_CANCELLED",
    "SIPLIB_CALLMSG_REINVITE_ACCEPTED",
    "SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL",
    "SIPLIB_CALLMSG_REINVITE_MSG_SEND_FAIL",
    "SIPLIB_CALLMSG_RELEASE",
    "SIPLIB_CALLMSG_RELEASE_COMPLETE",
};

// Copies the negotiated media state of a connection into an event. The record is expected to be
// zeroed: without withBody the body field is not written and stays empty.
void FillMediaInfo(SIPLib_CallMediaInfo_t *m, const SipConnInfo_t &c, uint8_t connId, bool withBody) {
    m->connId = connId;
    // A connection without a valid trunk has no configuration to read and reports 0.
    m->symmetricRtp = c.trunkIndex < SIPLIB_MAX_TRUNK ? trunkCnfg[c.trunkIndex].symmetricRtp : 0;
    m->dtmfType = c.dtmfType;
    m->dtmfPayloadType = static_cast<uint8_t>(c.remoteDtmfPayload);
    m->vocoder = c.vocoder;
    m->g729AnnexB = c.g729AnnexB;
    m->g723LowRate = c.g723LowRate;
    m->connMode = c.connMode;
    m->sdpPresent = c.sdpPresent;
    m->remoteAddrDiffers = c.remoteAddrDiffers;
    m->localRtpPort = c.localRtpPort;
    m->localRtcpPort = c.localRtcpPort;
    SipCutText(m->localRtpAddr, sizeof m->localRtpAddr, c.localRtpAddr, "localRtpAddr");
    SipCutText(m->localRtcpAddr, sizeof m->localRtcpAddr, c.localRtcpAddr, "localRtcpAddr");
    m->localPayloadType = static_cast<uint8_t>(c.localPayloadType);
    m->remoteRtpPort = c.remoteRtpPort;
    m->remoteRtcpPort = c.remoteRtcpPort;
    SipCutText(m->remoteRtpAddr, sizeof m->remoteRtpAddr, c.remoteRtpAddr, "remoteRtpAddr");
    SipCutText(m->remoteRtcpAddr, sizeof m->remoteRtcpAddr, c.remoteRtcpAddr, "remoteRtcpAddr");
    m->remotePayloadType = static_cast<uint8_t>(c.remotePayloadType);
    if (withBody) SipCutText(m->body, sizeof m->body, c.body, "body");
    m->srtpActive = c.srtpActive;
    memcpy(m->remoteMasterKey, c.remoteMasterKey, sizeof m->remoteMasterKey);
    memcpy(m->localMasterKey, c.localMasterKey, sizeof m->localMasterKey);
    m->srtpCipher = c.srtpCipher;
    m->srtpAuth = c.srtpAuth;
    // The 64-bit lifetimes travel as two 32-bit halves: 2^48 gives low 0 and high 65536.
    m->srtpLifetimeLow = static_cast<uint32_t>(c.srtpLifetime);
    m->srtpLifetimeHigh = static_cast<uint32_t>(c.srtpLifetime >> 32);
    m->srtcpCipher = c.srtcpCipher;
    m->srtcpAuth = c.srtcpAuth;
    m->srtcpLifetimeLow = static_cast<uint32_t>(c.srtcpLifetime);
    m->srtcpLifetimeHigh = static_cast<uint32_t>(c.srtcpLifetime >> 32);
}

// Zeroes the shared record, so fields the caller leaves alone read as 0 or empty text. The pointer
// leads into eventBuf: fill it and post eventBuf before another event is built.
SIPLib_CallRelease_t *NewRelease(uint8_t connId) {
    memset(&eventBuf, 0, sizeof eventBuf);
    eventBuf.type = SIPLIB_CALLMSG_RELEASE;
    eventBuf.payload.release.connId = connId;
    return &eventBuf.payload.release;
}

}  // namespace

const char *GetCallEventName(uint32_t type) {
    return type < SIPLIB_CALLMSG_INFO_RESP ? kEventNames[type] : "SIPLIB_CALLMSG_MAX";
}

// Returns 1 when the event is queued, kept waiting or folded, and 0 when it is dropped. The flush
// comes first so that waiting releases get free slots ahead of the new event.
int SipPostCallEvent(const SIPLib_CallMsg_t *event) {
    FlushPendingReleases();
    // Nothing may overtake a release that is still waiting.
    if (pendingCount == 0 && QueuePut(&sipCallEvQueue, event)) return 1;
    char line[128];
    if (event->type == SIPLIB_CALLMSG_RELEASE) {
        const uint8_t connId = event->payload.release.connId;
        // Looked up before the free places are counted, so a repeated release of a waiting
        // connection takes no second place even when the list is full.
        if (PendingReleaseOf(connId)) {
            ++stretch.folded;
            StartStretch("Call event queue full: a release folded into the waiting one\n");
            return 1;
        }
        if (pendingCount < kPendingReleases) {
            // The new entry goes behind the youngest: with head 3 and count 2 it lands in (3 + 2)
            // % 4 = 1.
            memcpy(&pendingRelease[(pendingHead + pendingCount) % kPendingReleases], event, sizeof *event);
            ++pendingCount;
            ++stretch.kept;
            snprintf(line, sizeof line, "Call event queue full: release of connId[%d] kept pending\n", connId);
            StartStretch(line);
            return 1;
        }
    }
    ++stretch.dropped;
    snprintf(line, sizeof line, "Call event queue full: %s dropped\n", GetCallEventName(event->type));
    StartStretch(line);
    return 0;
}

// A stretch ends after a whole tick interval without trouble, with no release waiting and the ring
// at most half full. An event dropped between ticks 1 and 2 makes tick 2 clear the flag and
// return; tick 3 is the earliest that can report. The half-full limit keeps a queue hovering near
// full from logging again and again.
void SipCallEvQueueTick(void) {
    const bool quiet = !stretch.droppedSinceTick;
    stretch.droppedSinceTick = false;
    if (!stretch.on || !quiet || pendingCount > 0 || QueueLength(&sipCallEvQueue) > sipCallEvQueue.size / 2) return;
    SipDebugPrint(SIP_LOG_CALL_ERR,
                  "Call event queue has room again: %u events dropped, %u releases kept pending, %u folded\n",
                  stretch.dropped, stretch.kept, stretch.folded);
    memset(&stretch, 0, sizeof stretch);
}

// Returns 1 with a copy of the oldest event in out, or 0 when the queue is empty or a pointer is
// null. The waiting releases belong to sipCallEvQueue, so another queue passed in is read without
// flushing.
int SipGetCallEvQ(SIPLib_CallEvQueue_t *queue, SIPLib_CallMsg_t *out) {
    if (!queue || !out) return 0;
    if (queue == &sipCallEvQueue) FlushPendingReleases();
    if (queue->writeIndex == queue->readIndex) return 0;
    uint16_t next = static_cast<uint16_t>(queue->readIndex + 1);
    if (next >= queue->size) next = 0;
    memcpy(out, &queue->slots[next], sizeof *out);
    queue->readIndex = next;
    // The slot just freed goes to a waiting release at once.
    if (queue == &sipCallEvQueue) FlushPendingReleases();
    return 1;
}

// Resets the indexes and leaves the old records in their slots, which equal indexes make
// unreachable. For the daemon's queue, waiting releases and the counts are discarded too.
void SipClearCallEvQ(SIPLib_CallEvQueue_t *queue) {
    if (!queue) return;
    queue->size = SIPLIB_CALL_EVQ_SIZE;
    queue->writeIndex = 0;
    queue->readIndex = 0;
    if (queue == &sipCallEvQueue) {
        pendingHead = pendingCount = 0;
        memset(&stretch, 0, sizeof stretch);
    }
}

// Builds an event from the connection's current record and posts it. Returns 0 for a connection
// out of range, for a type not built here, such as a release, and for a dropped event. value is
// used for DTMF alone, as the digit.
int PostEvent(uint8_t connId, uint32_t type, uint8_t value) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    const SipConnInfo_t &c = sipConnInfo[connId];
    memset(&eventBuf, 0, sizeof eventBuf);
    eventBuf.type = type;
    switch (type) {
    case SIPLIB_CALLMSG_INVITE:
    case SIPLIB_CALLMSG_INVITE_WITH_REPLACES: {
        SIPLib_IcCallInfo_t &ic = eventBuf.payload.icCall;
        ic.connId = connId;
        SipCutText(ic.calledAddress, sizeof ic.calledAddress, c.calledAddress, "calledAddress");
        SipCutText(ic.callerAddress, sizeof ic.callerAddress, c.remoteAddress, "callerAddress");
        SipCutText(ic.callerName, sizeof ic.callerName, c.displayName, "callerName");
        SipCutText(ic.body, sizeof ic.body, c.body, "body");
        if (type == SIPLIB_CALLMSG_INVITE) {
            ic.trunkIndex = c.trunkIndex;
            SipCutText(ic.callerUser, sizeof ic.callerUser, c.remoteUser, "callerUser");
        }
        break;
    }
    case SIPLIB_CALLMSG_PROV:
    case SIPLIB_CALLMSG_RINGING:
    case SIPLIB_CALLMSG_REINVITE_CANCELLED:
    case SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL:
    case SIPLIB_CALLMSG_REINVITE_MSG_SEND_FAIL:
        eventBuf.payload.connId = connId;
        break;
    case SIPLIB_CALLMSG_EARLY_MEDIA:
    case SIPLIB_CALLMSG_ACCEPT:
    case SIPLIB_CALLMSG_REINVITE_RECEIVED:
        FillMediaInfo(&eventBuf.payload.media, c, connId, true);
        break;
    case SIPLIB_CALLMSG_MEDIA_CONNECT:
    case SIPLIB_CALLMSG_MEDIA_UPDATE:
    case SIPLIB_CALLMSG_REINVITE_ACCEPTED:
        FillMediaInfo(&eventBuf.payload.media, c, connId, false);
        break;
    case SIPLIB_CALLMSG_DTMF:
        eventBuf.payload.dtmf.connId = connId;
        eventBuf.payload.dtmf.digit = value;
        break;
    default:
        return 0;
    }
    SipDebugPrint(SIP_LOG_CALL_INFO, "ConnId[%d]- SIP Event Posted to Application %s\n", connId,
                  GetCallEventName(type));
    return SipPostCallEvent(&eventBuf);
}

// Tells the daemon that a call ended and then resets the connection. The redirect target and the
// error code are read from the connection's record, so they must be stored before this call, and
// InitConnInfo must stay last. Callers that still have to act on the leg do so beforehand.
void ProcReleaseConn(uint8_t connId, uint32_t reason, uint16_t statusCode) {
    SIPLib_CallRelease_t *r = NewRelease(connId);
    r->failCause = SIPLIB_FAIL_NONE;
    r->releaseReason = reason;
    r->statusCode = statusCode;
    if (connId < SIPLIB_MAX_CONN) {
        const SipConnInfo_t &c = sipConnInfo[connId];
        if (reason == SIPLIB_REL_REDIRECTED) {
            SipCutText(r->redirectUser, sizeof r->redirectUser, c.redirectUser, "redirectUser");
            SipCutText(r->redirectContact, sizeof r->redirectContact, c.redirectContact, "redirectContact");
        }
        if (reason == SIPLIB_REL_REJECTED) r->errorCode = c.errorCode;
    }
    SipDebugPrint(SIP_LOG_CALL_INFO, "ConnId[%d]- SIP Event Posted to Application %s\n", connId,
                  GetCallEventName(SIPLIB_CALLMSG_RELEASE));
    SipPostCallEvent(&eventBuf);
    InitConnInfo(connId);
}

// Reports a failure through failCause and leaves releaseReason at none, the reverse of
// ProcReleaseConn. It does not touch the connection's record.
void SendCallRelease(uint8_t connId, uint32_t failCause, const char *remoteNumber) {
    SIPLib_CallRelease_t *r = NewRelease(connId);
    r->failCause = failCause;
    r->releaseReason = SIPLIB_REL_NONE;
    if (remoteNumber) SipCutText(r->remoteNumber, sizeof r->remoteNumber, remoteNumber, "remoteNumber");
    SipPostCallEvent(&eventBuf);
}

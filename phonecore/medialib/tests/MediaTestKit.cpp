/*
 * Puts a recording fake under the library's device calls and starts the library on it. Writes pass
 * through FakeWrite into FakeDsp::writes, where tests look them up by code; reads are served from
 * queues the tests fill. SetUp installs the fake before startLib initialises the library, and
 * TearDown frees the sessions before taking it away. Log lines, events and LED states arrive
 * through callbacks into static vectors, which SetUp empties for the next test.
 */
#include "MediaTestKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "devio/DevIo.h"

namespace mediatest {

// Static because the callbacks set in startLib capture nothing and so have no fixture object to
// write to.
std::vector<std::string> MediaTest::logs;
std::vector<MediaEvent_t> MediaTest::events;
std::vector<uint32_t> MediaTest::leds;

static const int kDspFd = 7;

uint32_t Le32(const Bytes &b, size_t off)
{
    // The top byte is cast before its shift because a byte promotes to int, where 0x80 << 24 would
    // not fit. Bytes 78 56 34 12 give 0x12345678. The caller must make sure that off + 3 lies
    // inside the record.
    return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | ((uint32_t)b[off + 3] << 24);
}

uint16_t Le16(const Bytes &b, size_t off)
{
    return (uint16_t)(b[off] | (b[off + 1] << 8));
}

std::vector<uint8_t> FakeDsp::codes() const
{
    std::vector<uint8_t> c;
    for (const auto &w : writes)
        c.push_back(w.code());
    return c;
}

std::vector<Written> FakeDsp::ofCode(uint8_t code) const
{
    std::vector<Written> out;
    for (const auto &w : writes)
        if (w.code() == code)
            out.push_back(w);
    return out;
}

static int FakeOpen(void *ctx, const char *path, int)
{
    auto *d = static_cast<FakeDsp *>(ctx);
    if (d->openFails || strcmp(path, AC_DRV_DEVICE_PATH) != 0) {
        errno = ENOENT;
        return -1;
    }
    return kDspFd;
}

static ssize_t FakeWrite(void *ctx, int fd, const void *buf, size_t len)
{
    auto *d = static_cast<FakeDsp *>(ctx);
    if (fd != kDspFd)
        return -1;
    const uint8_t *p = static_cast<const uint8_t *>(buf);
    Written w;
    w.rec.assign(p, p + len);
    // Copy what the address fields point to, as the driver would.
    switch (p[0]) {
    case AC_DOWNLOAD_DSP_IMAGE_CMD: {
        auto *r = static_cast<const AcDownloadImageCmd_t *>(buf);
        w.payload.assign((const uint8_t *)r->image, (const uint8_t *)r->image + r->size);
        break;
    }
    case AC_WRITE_NETWORK_PKT_CMD: {
        auto *r = static_cast<const AcNetworkPktCmd_t *>(buf);
        w.payload.assign((const uint8_t *)r->packet, (const uint8_t *)r->packet + r->length);
        break;
    }
    case AC_FILE_PLAY_DATA_CMD: {
        auto *r = static_cast<const AcFileDataCmd_t *>(buf);
        w.payload.assign((const uint8_t *)r->data, (const uint8_t *)r->data + r->size);
        break;
    }
    default:
        break;
    }
    // Recorded before the result is decided, so a write that fails through failCodes still shows
    // up in writes.
    d->writes.push_back(w);
    if (AcDrvCmdSize(p[0]) == 0 || d->failCodes.count(p[0]))
        return -1;
    return 0;
}

static ssize_t FakeRead(void *ctx, int fd, void *buf, size_t)
{
    auto *d = static_cast<FakeDsp *>(ctx);
    if (fd != kDspFd)
        return -1;
    // The request code sits in the first byte of the buffer that also takes the reply, so it is
    // read before anything is copied over it.
    uint8_t req = *static_cast<uint8_t *>(buf);
    if (req == AC_READ_HOST_EVENT) {
        d->hostReads++;
        if (d->hostEvents.empty())
            return 0;
        memcpy(buf, &d->hostEvents.front(), sizeof(AcHostEventReq_t));
        d->hostEvents.pop_front();
        return 1;
    }
    if (req == AC_READ_NETWORK_PKT) {
        if (d->nwPackets.empty())
            return 0;
        auto *r = static_cast<AcNetworkPktReq_t *>(buf);
        const auto &pk = d->nwPackets.front();
        // The size is not checked against the reply buffer: a test must queue packets that fit it.
        memcpy(r->buf, pk.data.data(), pk.data.size());
        r->chnl = pk.chnl;
        r->kind = pk.kind;
        r->length = (uint16_t)pk.data.size();
        d->nwPackets.pop_front();
        return 1;
    }
    return -1;
}

static int FakeClose(void *, int)
{
    return 0;
}

// Static storage, since the device layer is handed its address; a later install() overwrites it,
// so one fake is active at a time.
static DevBackend_t backend;

void FakeDsp::install()
{
    memset(&backend, 0, sizeof(backend));
    backend.open = FakeOpen;
    backend.read = FakeRead;
    backend.write = FakeWrite;
    backend.close = FakeClose;
    backend.ctx = this;
    DevSetBackend(&backend);
}

void FakeDsp::uninstall()
{
    DevSetBackend(nullptr);
}


void MediaTest::SetUp()
{
    logs.clear();
    events.clear();
    leds.clear();
    dsp.install();
}

void MediaTest::TearDown()
{
    // Goes through all session ids, so a test need not release its own, and does so while the fake
    // still takes any resulting writes.
    for (uint8_t s = 0; s < MEDIA_MAX_SESSIONS; s++) {
        Media_FreeChannel(s);
        Media_FreeSession(s);
    }
    FakeDsp::uninstall();
}

void MediaTest::startLib(bool debug)
{
    MediaHandler_t h;
    h.logPrintFn = [](const char *line) { logs.push_back(line); };
    h.mediaEventFn = [](MediaEvent_t *ev) { events.push_back(*ev); };
    h.ringerLedFn = [](uint32_t on) { leds.push_back(on); };
    Media_Init(&h);
    Media_SetIntefaceIp("127.0.0.1");
    if (debug) {
        MediaDebugInfo_t d;
        memset(&d, 0, sizeof(d));
        d.errorFlag = 1;
        d.infoFlag = 1;
        Media_SetDebugLevel(&d);
    }
    // Drops the records and lines of the start itself; events and leds are kept.
    dsp.clear();
    logs.clear();
}

bool MediaTest::logged(const std::string &text) const
{
    for (const auto &l : logs)
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

uint8_t MediaTest::sessionWithChannel()
{
    // Starts out of range, so an allocation that leaves it untouched fails the check below.
    uint8_t sid = 0xFF;
    Media_AllocateSession(&sid);
    EXPECT_LT(sid, MEDIA_MAX_SESSIONS);
    EXPECT_EQ(Media_AllocateChannel(sid), 1);
    return sid;
}

sockaddr_in LoopbackAddr(uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

uint16_t MediaTest::freePortPair() { return FreePortPair(); }

uint16_t FreePortPair()
{
    // An even port whose odd neighbour is free too, on loopback.
    for (int tries = 0; tries < 50; tries++) {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = LoopbackAddr(0);
        bind(s, (sockaddr *)&a, sizeof(a));
        socklen_t l = sizeof(a);
        getsockname(s, (sockaddr *)&a, &l);
        // Rounds down to even: if the kernel picks 40123, the pair tried is 40122 and 40123.
        uint16_t p = ntohs(a.sin_port) & ~1u;
        // Must be closed before the probes, or its own port would make one of them fail.
        close(s);
        int ok = 1;
        for (uint16_t q : {p, (uint16_t)(p + 1)}) {
            int t = socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in b = LoopbackAddr(q);
            if (bind(t, (sockaddr *)&b, sizeof(b)) != 0)
                ok = 0;
            close(t);
        }
        if (ok && p > 1024)
            return p;
    }
    // No pair found in 50 tries; callers get 0, not an error.
    return 0;
}

MediaRtpInfo_t MediaTest::openedRequest(uint16_t rtpPort)
{
    MediaRtpInfo_t r;
    // Whatever is not set below stays zero, such as the SRTP, address-learning and wait-for-remote
    // flags, until a test sets it.
    memset(&r, 0, sizeof(r));
    r.dtmfType = MEDIA_DTMF_RFC2833;
    r.dtmfPayloadNum = 101;
    r.coder = MEDIA_CODER_ALAW;
    r.connMode = MEDIA_CONN_SEND_RECV;
    r.localRtpPort = rtpPort;
    r.localRtcpPort = rtpPort + 1;
    strcpy(r.localRtpIp, "127.0.0.1");
    strcpy(r.localRtcpIp, "127.0.0.1");
    r.localCoderPayloadNum = 8;
    r.remoteRtpPort = 40000;
    r.remoteRtcpPort = 40001;
    strcpy(r.remoteRtpIp, "127.0.0.1");
    strcpy(r.remoteRtcpIp, "127.0.0.1");
    r.remoteCoderPayloadNum = 8;
    // EXPECT, as gtest's ASSERT macros cannot be used in a function that returns a value; a failed
    // open is reported and the request still returned.
    EXPECT_EQ(Media_OpenLocalPort(rtpPort, rtpPort + 1), 1);
    return r;
}

} // namespace mediatest

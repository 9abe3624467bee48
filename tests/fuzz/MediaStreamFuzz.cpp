// The media library's rule of which RTP is the far end's, driven by a
// script of steps: packets from four ports of the SDP's address and two of
// another address, any source, sequence number and timestamp; passes of the
// 10 ms task; re-INVITEs naming another of those ports or the same one, and
// holds of either side between them. The DSP stands in as a device that
// takes every record; a packet of the other address (its own source, which
// no other sender uses) reaching the DSP is a fault.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "common/DspCmd.h"
#include "devio/DevIo.h"
#include "medialib/MediaLib.h"

namespace {

constexpr int kSenders = 6;           // the first four on the SDP's address
constexpr uint32_t kElsewhere = 0xe15e0001;  // the other address's source
constexpr uint32_t kSources[] = { 0x01020304, 0x0a0b0c0d, 0x5a5a0001 };

int DevOpenAny(void *, const char *, int) { return 7; }
ssize_t DevReadNone(void *, int, void *, size_t) { return 0; }
int DevCloseAny(void *, int) { return 0; }

ssize_t DevWriteChecked(void *, int, const void *buf, size_t len)
{
    if (len < sizeof(AcNetworkPktCmd_t) || static_cast<const uint8_t *>(buf)[0] != AC_WRITE_NETWORK_PKT_CMD)
        return 0;
    const auto *r = static_cast<const AcNetworkPktCmd_t *>(buf);
    const auto *p = static_cast<const uint8_t *>(r->packet);
    if (r->kind == AC_PKT_KIND_RTP && r->length >= 12 &&
        ((uint32_t)p[8] << 24 | (uint32_t)p[9] << 16 | (uint32_t)p[10] << 8 | p[11]) == kElsewhere)
        abort();  // a stranger of another address was heard
    return 0;
}

int Bound(const char *ip, uint16_t *port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, ip, &a.sin_addr);
    bind(fd, (sockaddr *)&a, sizeof a);
    socklen_t l = sizeof a;
    getsockname(fd, (sockaddr *)&a, &l);
    *port = ntohs(a.sin_port);
    return fd;
}

uint16_t FreePair()
{
    for (;;) {
        uint16_t p = 0;
        const int s = Bound("127.0.0.1", &p);
        close(s);
        p = (uint16_t)(p & ~1u);
        if (p > 1024 && p < 65000)
            return p;
    }
}

struct Rig {
    DevBackend_t backend{};
    uint8_t sid = MEDIA_INVALID_SESSION;
    uint16_t local = 0;
    int fd[kSenders] = {};
    uint16_t port[kSenders] = {};
    MediaRtpInfo_t request{};

    Rig()
    {
        backend.open = DevOpenAny;
        backend.write = DevWriteChecked;
        backend.read = DevReadNone;
        backend.close = DevCloseAny;
        DevSetBackend(&backend);
        Media_Init(nullptr);
        Media_SetIntefaceIp("127.0.0.1");
        Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
        for (int i = 0; i < kSenders; i++)
            fd[i] = Bound(i < 4 ? "127.0.0.1" : "127.0.0.2", &port[i]);
        Media_AllocateSession(&sid);
        Media_AllocateChannel(sid);
        local = FreePair();
        Media_OpenLocalPort(local, (uint16_t)(local + 1));
        MediaRtpInfo_t &r = request;
        r.coder = MEDIA_CODER_ALAW;
        r.connMode = MEDIA_CONN_SEND_RECV;
        r.localRtpPort = local;
        r.localRtcpPort = (uint16_t)(local + 1);
        r.remoteRtpPort = port[0];
        r.remoteRtcpPort = (uint16_t)(port[0] + 1);
        strcpy(r.localRtpIp, "127.0.0.1");
        strcpy(r.localRtcpIp, "127.0.0.1");
        strcpy(r.remoteRtpIp, "127.0.0.1");
        strcpy(r.remoteRtcpIp, "127.0.0.1");
        Media_ConnectRtp(sid, &r);
    }

    // A new call: what the last one knew of its far end is gone.
    void newCall()
    {
        Media_DisconnectRtp(sid);
        Media_FreeChannel(sid);
        Media_FreeSession(sid);
        Media_AllocateSession(&sid);
        Media_AllocateChannel(sid);
        request.remoteRtpPort = port[0];
        request.remoteRtcpPort = (uint16_t)(port[0] + 1);
        request.connMode = MEDIA_CONN_SEND_RECV;
        Media_OpenLocalPort(local, (uint16_t)(local + 1));
        Media_ConnectRtp(sid, &request);
    }

    void send(int from, const uint8_t *d, size_t n)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(local);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sendto(fd[from], d, n, 0, (sockaddr *)&a, sizeof a);
    }
};

Rig &TheRig()
{
    static Rig *rig = new Rig;
    return *rig;
}

}  // namespace

// Steps, each a byte and what it takes: 0-5 a packet from that sender
// (source pick, sequence, timestamp: 7 bytes), 6 a pass, 7 a re-INVITE (the
// port it names, the mode: 2 bytes), other values a few passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    Rig &r = TheRig();
    r.newCall();
    static const uint32_t modes[] = { MEDIA_CONN_SEND_RECV, MEDIA_CONN_SEND_ONLY, MEDIA_CONN_RECV_ONLY,
                                      MEDIA_CONN_INACTIVE };
    for (size_t at = 0; at < size;) {
        const uint8_t step = data[at++] & 0x0F;
        if (step < kSenders) {
            if (size - at < 7)
                break;
            const uint8_t *d = data + at;
            at += 7;
            uint32_t ssrc = step >= 4 ? kElsewhere : kSources[d[0] % 3];
            if (step < 4 && d[0] >= 0xF0)
                ssrc = (uint32_t)d[1] << 24 | (uint32_t)d[2] << 16 | (uint32_t)d[3] << 8 | d[4];
            if (ssrc == kElsewhere && step < 4)
                ssrc ^= 1;
            uint8_t p[12 + 160] = { 0x80, 8, d[1], d[2], d[3], d[4], d[5], d[6], (uint8_t)(ssrc >> 24),
                                    (uint8_t)(ssrc >> 16), (uint8_t)(ssrc >> 8), (uint8_t)ssrc };
            r.send(step, p, 12 + (size_t)(d[6] & 0x1F) * 5);
        } else if (step == 6) {
            Media_Proc10msTask();
        } else if (step == 7) {
            if (size - at < 2)
                break;
            r.request.remoteRtpPort = r.port[data[at] % 4];
            r.request.remoteRtcpPort = (uint16_t)(r.request.remoteRtpPort + 1);
            r.request.connMode = modes[data[at + 1] % 4];
            at += 2;
            Media_UpdateRtp(r.sid, &r.request);
        } else {
            for (int k = 0; k < (step & 3) + 1; k++)
                Media_Proc10msTask();
        }
    }
    // What is still in the socket is judged too.
    for (int k = 0; k < 4; k++)
        Media_Proc10msTask();
    return 0;
}

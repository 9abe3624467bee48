// Random datagrams into the media library's receive path: RTP and RTCP on
// the sockets of two calls, one with host SRTP and one without; with SRTP
// some inputs are protected with the far end's key first, so that they get
// past authentication. The DSP stands in as a device that takes every
// record.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <srtp2/srtp.h>

#include "common/DspCmd.h"
#include "devio/DevIo.h"
#include "medialib/MediaLib.h"
#include "../../../../tests/fuzz/FuzzRoot.h"

namespace {

// Sends each fuzz input as one UDP datagram to one of two open calls, then runs the library's 10
// ms task once to take it in. The Rig sets up the stub device, both calls and a far-end SRTP
// context on the first input and is kept for the whole process. Library state therefore carries
// over from input to input, and a result can depend on the ones before it. The stub reads deliver
// nothing, so the network is the only source of data.
int DevOpenAny(void *, const char *, int) { return 7; }
ssize_t DevWriteAny(void *, int, const void *, size_t) { return 0; }
ssize_t DevReadNone(void *, int, void *, size_t) { return 0; }
int DevCloseAny(void *, int) { return 0; }

// Lets the kernel choose a port and rounds it down to even, so that RTP is even and RTCP the next
// odd one: 50001 becomes 50000. The socket is closed again because the library must bind the port
// itself.
uint16_t FreePort()
{
    for (;;) {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, (sockaddr *)&a, sizeof a);
        socklen_t l = sizeof a;
        getsockname(s, (sockaddr *)&a, &l);
        close(s);
        uint16_t p = (uint16_t)(ntohs(a.sin_port) & ~1u);
        if (p > 1024 && p < 65000)
            return p;
    }
}

struct Rig {
    DevBackend_t backend{};
    int tx = -1;
    uint16_t port[2] = {};
    uint8_t key[MEDIA_SRTP_KEY_LEN];
    srtp_t far = nullptr;

    Rig()
    {
        backend.open = DevOpenAny;
        backend.write = DevWriteAny;
        backend.read = DevReadNone;
        backend.close = DevCloseAny;
        DevSetBackend(&backend);
        FuzzOwnRoot();
        Media_Init(nullptr);
        Media_SetIntefaceIp("127.0.0.1");
        Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
        // A fixed pattern (1, 4, 7, ...) keeps runs repeatable.
        for (size_t i = 0; i < sizeof key; i++)
            key[i] = (uint8_t)(3 * i + 1);
        // Call 0 uses SRTP and call 1 plain RTP; apart from ports the settings are the same.
        for (int k = 0; k < 2; k++) {
            uint8_t sid = MEDIA_INVALID_SESSION;
            Media_AllocateSession(&sid);
            Media_AllocateChannel(sid);
            port[k] = FreePort();
            Media_OpenLocalPort(port[k], (uint16_t)(port[k] + 1));
            MediaRtpInfo_t r;
            memset(&r, 0, sizeof r);
            r.coder = MEDIA_CODER_ALAW;
            r.connMode = MEDIA_CONN_SEND_RECV;
            r.localRtpPort = port[k];
            r.localRtcpPort = (uint16_t)(port[k] + 1);
            r.remoteRtpPort = 9;
            r.remoteRtcpPort = 10;
            strcpy(r.localRtpIp, "127.0.0.1");
            strcpy(r.localRtcpIp, "127.0.0.1");
            strcpy(r.remoteRtpIp, "127.0.0.1");
            strcpy(r.remoteRtcpIp, "127.0.0.1");
            r.learnRemoteAddr = 1;
            r.srtpEnableFlag = k == 0;
            // One key serves both directions, and the far-end context below uses it too, so what
            // that context protects passes the library's authentication.
            memcpy(r.rxKey, key, sizeof key);
            memcpy(r.txKey, key, sizeof key);
            r.rtpCipherType = r.rtcpCipherType = MEDIA_SRTP_CIPHER_AES_CM_128;
            r.rtpAuthType = r.rtcpAuthType = MEDIA_SRTP_AUTH_SHA1_80;
            Media_ConnectRtp(sid, &r);
        }
        srtp_policy_t p;
        memset(&p, 0, sizeof p);
        // The libsrtp defaults are AES-CM-128 with an 80-bit SHA1 tag, the same suite the call was
        // given above.
        srtp_crypto_policy_set_rtp_default(&p.rtp);
        srtp_crypto_policy_set_rtcp_default(&p.rtcp);
        // The SSRC comes from the fuzz data, so the context has to accept whichever value turns
        // up.
        p.ssrc.type = ssrc_any_outbound;
        p.key = key;
        // Inputs often repeat a sequence number; without this srtp_protect would refuse them and
        // they would never be sent.
        p.allow_repeat_tx = 1;
        srtp_create(&far, &p);
        tx = socket(AF_INET, SOCK_DGRAM, 0);
    }
};

// Built on first use and never deleted, so no teardown runs at exit.
Rig &TheRig()
{
    static Rig *rig = new Rig;
    return *rig;
}

}  // namespace

// Bit 0 of the first byte picks the call, bit 1 RTCP instead of RTP, and bit 2 asks for
// protection, which only call 0 honours. For example, 6 sends protected RTCP to call 0. The
// remaining bytes are the datagram.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 2000)
        return 0;
    Rig &r = TheRig();
    uint8_t sel = data[0];
    int session = sel & 1, rtcp = (sel >> 1) & 1;
    std::vector<uint8_t> pkt(data + 1, data + size);
    if (session == 0 && (sel & 4) && pkt.size() >= 12 && pkt.size() < 1500) {
        pkt[0] = (uint8_t)((pkt[0] & 0x3F) | 0x80);  // version 2
        int len = (int)pkt.size();
        // libsrtp works in place and appends its trailer, so the buffer needs the room beforehand;
        // it is cut to the real length afterwards.
        pkt.resize(pkt.size() + SRTP_MAX_TRAILER_LEN);
        // A header libsrtp rejects ends the input here, with nothing sent.
        if ((rtcp ? srtp_protect_rtcp(r.far, pkt.data(), &len) : srtp_protect(r.far, pkt.data(), &len)) != 0)
            return 0;
        pkt.resize((size_t)len);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)(r.port[session] + rtcp));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(r.tx, pkt.data(), pkt.size(), 0, (sockaddr *)&a, sizeof a);
    Media_Proc10msTask();
    return 0;
}

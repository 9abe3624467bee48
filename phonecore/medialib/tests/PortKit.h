// Test kit of the port tests: a far-end socket and a fixture with one call
// connected to it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "MediaTestKit.h"

namespace mediatest {

// A UDP socket on 127.0.0.1 (or another loopback address) standing for the
// far end or a stranger.
struct Peer {
    int fd = -1;
    uint16_t port = 0;
    explicit Peer(const char *ip = "127.0.0.1")
    {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = LoopbackAddr(0);
        inet_pton(AF_INET, ip, &a.sin_addr);
        bind(fd, (sockaddr *)&a, sizeof(a));
        socklen_t l = sizeof(a);
        getsockname(fd, (sockaddr *)&a, &l);
        port = ntohs(a.sin_port);
    }
    ~Peer() { close(fd); }
    void sendTo(uint16_t to, const Bytes &b) const
    {
        sockaddr_in a = LoopbackAddr(to);
        sendto(fd, b.data(), b.size(), 0, (sockaddr *)&a, sizeof(a));
    }
    std::vector<Bytes> drain() const
    {
        std::vector<Bytes> out;
        uint8_t buf[2000];
        ssize_t n;
        while ((n = recv(fd, buf, sizeof(buf), MSG_DONTWAIT)) > 0)
            out.emplace_back(buf, buf + n);
        return out;
    }
};

// The far end's source, and a stranger's (each stream has its own).
constexpr uint32_t kFarSsrc = 0x01020304, kStrangerSsrc = 0x5a5a0001;

inline Bytes RtpPkt(uint16_t seq, uint32_t ssrc = kFarSsrc)
{
    return Bytes({0x80, 8, (uint8_t)(seq >> 8), (uint8_t)seq, 0, 0, 0, 0, (uint8_t)(ssrc >> 24), (uint8_t)(ssrc >> 16),
                  (uint8_t)(ssrc >> 8), (uint8_t)ssrc});
}

// The RTP packets the DSP was given, in order.
inline std::vector<Bytes> HeardRtp(const FakeDsp &dsp)
{
    std::vector<Bytes> heard;
    for (const auto &w : dsp.ofCode(AC_WRITE_NETWORK_PKT_CMD))
        if (Le32(w.rec, offsetof(AcNetworkPktCmd_t, kind)) == AC_PKT_KIND_RTP)
            heard.push_back(w.payload);
    return heard;
}

inline std::vector<Bytes> RtpRun(uint16_t from, uint16_t to)
{
    std::vector<Bytes> v;
    for (uint16_t seq = from; seq <= to; seq++)
        v.push_back(RtpPkt(seq));
    return v;
}

class PortTest : public MediaTest {
protected:
    uint8_t sid = 0;
    uint16_t local = 0;
    Peer rtp, rtcp;
    MediaRtpInfo_t request{};
    bool debugFlags = true;  // the media debug flags as the library starts

    // Changes the request before it connects.
    virtual void shape(MediaRtpInfo_t &) {}
    void connect(uint32_t mode, uint8_t learn = 0, uint8_t waitRemote = 0)
    {
        startLib(debugFlags);
        Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
        sid = sessionWithChannel();
        local = freePortPair();
        MediaRtpInfo_t r = openedRequest(local);
        r.connMode = mode;
        r.remoteRtpPort = rtp.port;
        r.remoteRtcpPort = rtcp.port;
        r.learnRemoteAddr = learn;
        r.waitForRemoteMedia = waitRemote;
        shape(r);
        request = r;
        ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);
        dsp.clear();
    }
    // The pair opened as its port goes into an SDP, before a session has it.
    void openEarly()
    {
        startLib(debugFlags);
        Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
        sid = sessionWithChannel();
        local = freePortPair();
        ASSERT_EQ(Media_OpenLocalPort(local, local + 1), 1);
    }
    // The session takes the pair opened early (the ACK, the far end's 200).
    void takeEarly()
    {
        ASSERT_EQ(Media_OpenLocalPort(local, local + 1), 1);
        MediaRtpInfo_t r = openedRequest(local);
        r.remoteRtpPort = rtp.port;
        r.remoteRtcpPort = rtcp.port;
        request = r;
        ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);
    }
    void dspSends(int n, uint32_t kind = AC_PKT_KIND_RTP)
    {
        for (int i = 0; i < n; i++)
            dsp.nwPackets.push_back({0, kind, RtpPkt((uint16_t)i)});
    }
};

} // namespace mediatest

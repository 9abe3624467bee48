// Packets between loopback UDP peers and the DSP, and no-RTP supervision.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../MediaInt.h"
#include "PortKit.h"

using namespace mediatest;

TEST_F(PortTest, DspPacketsAreSentAtMost250PerTickNoneLost)
{
    connect(MEDIA_CONN_SEND_RECV);
    dspSends(300);
    Media_Proc10msTask();
    auto first = rtp.drain();
    EXPECT_EQ(first.size(), 250u);
    EXPECT_TRUE(logged("MEDIA_ERR: nwPacketReceiveCount 250 in PollDspNwPktFn \n"));
    Media_Proc10msTask();
    auto second = rtp.drain();
    ASSERT_EQ(first.size() + second.size(), 300u);
    first.insert(first.end(), second.begin(), second.end());
    for (size_t i = 0; i < first.size(); i++)
        EXPECT_EQ(first[i], RtpPkt((uint16_t)i)) << i;
}

TEST_F(PortTest, SendingFollowsModeAndSpeechPath)
{
    struct {
        const char *name;
        uint32_t mode;
        uint32_t path;
        size_t rtpOut, rtcpOut;
    } rows[] = {
        {"send and receive", MEDIA_CONN_SEND_RECV, MEDIA_SPEECH_HANDSET, 1, 1},
        {"send only", MEDIA_CONN_SEND_ONLY, MEDIA_SPEECH_HANDSET, 1, 1},
        {"receive only", MEDIA_CONN_RECV_ONLY, MEDIA_SPEECH_HANDSET, 0, 0},
        {"inactive", MEDIA_CONN_INACTIVE, MEDIA_SPEECH_HANDSET, 0, 0},
        {"no speech path", MEDIA_CONN_SEND_RECV, MEDIA_SPEECH_DISABLE, 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        connect(row.mode);
        Media_SetSpeechPath(row.path);
        dspSends(1);
        dspSends(1, AC_PKT_KIND_RTCP);
        Media_Proc10msTask();
        EXPECT_EQ(rtp.drain().size(), row.rtpOut);
        EXPECT_EQ(rtcp.drain().size(), row.rtcpOut);
        TearDown();
        SetUp();
    }
}

TEST_F(PortTest, ReceivedPacketsReachTheDsp)
{
    struct {
        const char *name;
        uint32_t mode;
        size_t rtpIn, rtcpIn;
    } rows[] = {
        {"send and receive", MEDIA_CONN_SEND_RECV, 1, 1},
        {"receive only", MEDIA_CONN_RECV_ONLY, 1, 1},
        {"send only plays RTCP only", MEDIA_CONN_SEND_ONLY, 0, 1},
        {"inactive plays RTCP only", MEDIA_CONN_INACTIVE, 0, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        connect(row.mode);
        rtp.sendTo(local, RtpPkt(7));
        rtcp.sendTo(local + 1, Bytes({0x81, 200, 0, 1}));
        Media_Proc10msTask();
        size_t rtpIn = 0, rtcpIn = 0;
        for (const auto &w : dsp.ofCode(AC_WRITE_NETWORK_PKT_CMD)) {
            uint32_t kind = Le32(w.rec, offsetof(AcNetworkPktCmd_t, kind));
            EXPECT_EQ(w.payload, kind == AC_PKT_KIND_RTP ? RtpPkt(7) : Bytes({0x81, 200, 0, 1}));
            (kind == AC_PKT_KIND_RTP ? rtpIn : rtcpIn)++;
        }
        EXPECT_EQ(rtpIn, row.rtpIn);
        EXPECT_EQ(rtcpIn, row.rtcpIn);
        TearDown();
        SetUp();
    }
}

TEST_F(PortTest, NoSpeechPathLeavesPacketsQueued)
{
    connect(MEDIA_CONN_SEND_RECV);
    Media_SetSpeechPath(MEDIA_SPEECH_DISABLE);
    rtp.sendTo(local, RtpPkt(1));
    Media_Proc10msTask();
    EXPECT_TRUE(dsp.ofCode(AC_WRITE_NETWORK_PKT_CMD).empty());
    Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
    Media_Proc10msTask();
    EXPECT_EQ(dsp.ofCode(AC_WRITE_NETWORK_PKT_CMD).size(), 1u);
}

TEST_F(PortTest, RemoteRtpSourceIsLearnedEveryEleventhPacket)
{
    connect(MEDIA_CONN_SEND_RECV, 1);
    Peer moved;
    for (int i = 1; i <= 11; i++) {
        moved.sendTo(local, RtpPkt((uint16_t)i));
        Media_Proc10msTask();
        dspSends(1);
        Media_Proc10msTask();
        size_t toOld = rtp.drain().size(), toNew = moved.drain().size();
        EXPECT_EQ(toNew, i == 11 ? 1u : 0u) << "after packet " << i;
        EXPECT_EQ(toOld, i == 11 ? 0u : 1u) << "after packet " << i;
    }
}

TEST_F(PortTest, WaitForRemoteMediaHoldsDspPackets)
{
    connect(MEDIA_CONN_SEND_RECV, 0, 1);
    dspSends(3);
    Media_Proc10msTask();
    EXPECT_TRUE(rtp.drain().empty());
    EXPECT_EQ(dsp.nwPackets.size(), 2u) << "the first is dropped, the rest wait";
    rtp.sendTo(local, RtpPkt(1));
    Media_Proc10msTask();
    EXPECT_EQ(rtp.drain().size(), 2u);
}

TEST_F(PortTest, NoRtpEventOnceAfterSilence)
{
    connect(MEDIA_CONN_SEND_RECV);
    Media_SetNoRtpTimer(2);
    // The count loads at connect or with the first packet.
    rtp.sendTo(local, RtpPkt(1));
    int firedAt = 0;
    for (int t = 1; t <= 600; t++) {
        Media_Proc10msTask();
        if (!events.empty() && !firedAt)
            firedAt = t;
    }
    EXPECT_EQ(firedAt, 200) << "two supervision seconds after the packet";
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, (uint32_t)MEDIA_NO_RTP_EVENT);
    EXPECT_EQ(events[0].sessionId, sid);
}

TEST_F(PortTest, UnusedPairIsDrainedAndClosable)
{
    startLib();
    uint16_t p = freePortPair();
    ASSERT_EQ(Media_OpenLocalPort(p, p + 1), 1);
    rtp.sendTo(p, RtpPkt(1));
    Media_Proc10msTask();
    EXPECT_TRUE(dsp.ofCode(AC_WRITE_NETWORK_PKT_CMD).empty());
    EXPECT_EQ(Media_CloseLocalPort(p, p + 1), 1);
    EXPECT_EQ(Media_CloseLocalPort(p, p + 1), 0);

    // A port that is taken already fails the bind.
    Peer busy;
    EXPECT_EQ(Media_OpenLocalPort(busy.port, p + 1), 0);
    EXPECT_TRUE(logged("Failed to Bind rtpPort-"));
}

// The pair is opened when its port goes into an SDP (the phone's 200 OK or
// INVITE); the far end may send before the session takes it (at the ACK, or
// at the far end's 200 OK). What it sent meanwhile reaches the DSP in order,
// first packet included, as soon as RTP is set up; what another source sent
// and early RTCP do not.
TEST_F(PortTest, RtpBeforeTheSessionTakesThePairIsPlayedFromTheFirstPacket)
{
    openEarly();
    Peer stranger;
    for (uint16_t seq = 1; seq <= 5; seq++) {
        rtp.sendTo(local, RtpPkt(seq));
        if (seq == 2)
            stranger.sendTo(local, RtpPkt(99, kStrangerSsrc));
        Media_Proc10msTask();
        Media_Proc10msTask();
    }
    rtcp.sendTo(local + 1, Bytes({0x81, 200, 0, 1}));
    Media_Proc10msTask();
    EXPECT_TRUE(dsp.ofCode(AC_WRITE_NETWORK_PKT_CMD).empty()) << "played before RTP was set up";

    // The ACK: the pair opened for the call is claimed, not bound again.
    takeEarly();
    rtp.sendTo(local, RtpPkt(6));
    Media_Proc10msTask();
    EXPECT_EQ(dsp.ofCode(AC_WRITE_NETWORK_PKT_CMD).size(), 6u) << "early RTCP played";
    EXPECT_EQ(HeardRtp(dsp), RtpRun(1, 6));
    EXPECT_FALSE(logged("Failed to Bind"));
}

// Only the far end the SDP names is heard: a stranger's RTP (another
// address; the far end's address with another port), before the session
// has the pair and during the call, is dropped and counted, and the far
// end's packets come through in order, each once.
TEST_F(PortTest, OnlyTheFarEndIsHeardBeforeAndDuringTheCall)
{
    struct {
        const char *name;
        const char *ip;
    } rows[] = {
        {"another address", "127.0.0.9"},
        {"the far end's address, another port", "127.0.0.1"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        openEarly();
        Peer stranger(row.ip);
        for (uint16_t seq = 1; seq <= 8; seq++) {
            rtp.sendTo(local, RtpPkt(seq));
            for (int k = 0; k < 3; k++)
                stranger.sendTo(local, RtpPkt((uint16_t)(900 + seq), kStrangerSsrc));
            stranger.sendTo(local + 1, Bytes({0x81, 200, 0, 1}));
            Media_Proc10msTask();
        }
        takeEarly();
        for (uint16_t seq = 9; seq <= 16; seq++) {
            for (int k = 0; k < 3; k++)
                stranger.sendTo(local, RtpPkt((uint16_t)(900 + seq), kStrangerSsrc));
            stranger.sendTo(local + 1, Bytes({0x81, 200, 0, 1}));
            rtp.sendTo(local, RtpPkt(seq));
            Media_Proc10msTask();
        }
        EXPECT_EQ(HeardRtp(dsp), RtpRun(1, 8 + 8)) << "the far end's packets, in order, once, none of the stranger's";
        EXPECT_TRUE(dsp.ofCode(AC_WRITE_NETWORK_PKT_CMD).size() == 16u) << "the stranger's RTCP reached the DSP";
        EXPECT_EQ(Port_Drops()->stranger, 10u + 8 * 3 + 8)
            << "the stranger's newest 10 kept before the call, its RTP and RTCP during it";
        EXPECT_TRUE(logged("RTP from " + std::string(row.ip) + ":" + std::to_string(stranger.port) +
                           " dropped: the far end is 127.0.0.1:" + std::to_string(rtp.port)));
        TearDown();
        SetUp();
    }
}

// Before the connect at most the far end's newest 200 ms are kept, whatever
// else comes: each pass empties the socket's queue, a flood of a stranger
// pushes none of the far end's out, and more than 10 of its packets leave
// the newest 10.
TEST_F(PortTest, BeforeTheConnectOnlyTheFarEndsNewest200MsArePlayed)
{
    openEarly();
    Peer stranger("127.0.0.9");
    for (uint16_t seq = 1; seq <= 30; seq++) {
        rtp.sendTo(local, RtpPkt(seq));
        for (int k = 0; k < 2; k++)
            stranger.sendTo(local, RtpPkt((uint16_t)(900 + k), kStrangerSsrc));
    }
    Media_Proc10msTask();
    takeEarly();
    Media_Proc10msTask();
    EXPECT_EQ(HeardRtp(dsp), RtpRun(21, 30)) << "the newest 10 of the far end, nothing queued before them";
    EXPECT_EQ(Port_Drops()->earlyOverwritten, 20u + 60u - 10u) << "the far end's 20 oldest, the stranger's all but 10";
}

// The kept packets leave only for newer ones: a read that brings nothing
// (an oversized datagram, an empty queue) drops none; what is older than
// 1.2 s at the connect is not played.
TEST_F(PortTest, EarlyRtpIsDroppedOnlyForNewerOrOlderThan1200Ms)
{
    openEarly();
    for (uint16_t seq = 1; seq <= 10; seq++)
        rtp.sendTo(local, RtpPkt(seq));
    Media_Proc10msTask();
    rtp.sendTo(local, Bytes(AC_MAX_NETWORK_PKT_LEN + 100, 0x80));
    Media_Proc10msTask();
    Media_Proc10msTask();
    takeEarly();
    EXPECT_EQ(HeardRtp(dsp), RtpRun(1, 10)) << "a failed read dropped a kept packet";
    TearDown();
    SetUp();

    openEarly();
    for (uint16_t seq = 1; seq <= 3; seq++)
        rtp.sendTo(local, RtpPkt(seq));
    for (int t = 0; t < 121; t++)
        Media_Proc10msTask();
    rtp.sendTo(local, RtpPkt(4));
    Media_Proc10msTask();
    takeEarly();
    EXPECT_EQ(HeardRtp(dsp), RtpRun(4, 4)) << "packets kept over 1.2 s";
    EXPECT_EQ(Port_Drops()->earlyThrown, 3u);
}

// Early RTP thrown away at the connect for want of a speech path is
// counted and logged.
TEST_F(PortTest, EarlyRtpThrownAwayWithoutSpeechPathIsCounted)
{
    openEarly();
    for (uint16_t seq = 1; seq <= 4; seq++)
        rtp.sendTo(local, RtpPkt(seq));
    Media_Proc10msTask();
    Media_SetSpeechPath(MEDIA_SPEECH_DISABLE);
    takeEarly();
    EXPECT_TRUE(HeardRtp(dsp).empty());
    EXPECT_EQ(Port_Drops()->earlyThrown, 4u);
    EXPECT_TRUE(logged("4 early RTP packets thrown away: no speech path"));
}

// An update that moves the far end is heard at once, while the old
// address keeps sending; the old one is dropped from then on.
TEST_F(PortTest, AnUpdateMovesTheFarEndAtOnce)
{
    connect(MEDIA_CONN_SEND_RECV);
    Peer moved("127.0.0.9");
    rtp.sendTo(local, RtpPkt(1));
    Media_Proc10msTask();
    MediaRtpInfo_t r = request;
    strcpy(r.remoteRtpIp, "127.0.0.9");
    strcpy(r.remoteRtcpIp, "127.0.0.9");
    r.remoteRtpPort = moved.port;
    ASSERT_EQ(Media_UpdateRtp(sid, &r), 1);
    for (uint16_t seq = 2; seq <= 6; seq++) {
        rtp.sendTo(local, RtpPkt((uint16_t)(900 + seq)));
        moved.sendTo(local, RtpPkt(seq));
        Media_Proc10msTask();
    }
    EXPECT_EQ(HeardRtp(dsp), RtpRun(1, 6));
    EXPECT_EQ(Port_Drops()->stranger, 5u);
}

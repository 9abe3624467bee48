// Packet recording to a debug host: datagrams on a UDP listener at
// 127.0.0.1:50000, sent by the timer's work item.
#include "DspDrvFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "simkernel/Kernel.h"

namespace {

// Plays the debug host: the test process holds the loopback UDP socket while the driver sends to
// it. A test turns recording on with Debug, writes commands, steps the board's clock so that the
// timer's work item sends, and then collects the result with Datagrams.
class RecordTest : public DspDrvTest {
protected:
    void SetUp() override
    {
        DspDrvTest::SetUp();
        sock = socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_GE(sock, 0);
        int on = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(50000);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(sock, (sockaddr *)&a, sizeof a), 0) << "port 50000 busy";
    }
    void TearDown() override { close(sock); }

    void Debug(const char *ip, uint8_t on = 1)
    {
        AcDebugCmd_t d{};
        d.cmd = AC_DEBUG_CMD;
        d.pktRecFlag = on;
        std::snprintf(d.pktRecIp, sizeof d.pktRecIp, "%s", ip);
        d.pktRecPort = 1234;  // not used
        ASSERT_EQ(Write(d), 0);
    }
    // Drains the socket without waiting, so the clock must be stepped first. MSG_DONTWAIT makes
    // recv return -1 once the queue is empty, which ends the loop. The 2048-byte buffer holds even
    // a 1506-byte datagram whole, so the size check on long packets sees true lengths.
    std::vector<std::vector<uint8_t>> Datagrams()
    {
        std::vector<std::vector<uint8_t>> out;
        uint8_t buf[2048];
        for (;;) {
            ssize_t n = recv(sock, buf, sizeof buf, MSG_DONTWAIT);
            if (n < 0)
                break;
            out.emplace_back(buf, buf + n);
        }
        return out;
    }
    // The number is big-endian in bytes 4 and 5: 0x01, 0x02 gives 258.
    static unsigned Seq(const std::vector<uint8_t> &d) { return (unsigned)(d[4] << 8 | d[5]); }

    int sock = -1;
};

TEST_F(RecordTest, CommandsGoOutAsDatagramsWithTheirHeader)
{
    Start();
    b.stepMs(20);
    Datagrams();
    Debug("127.0.0.1");
    EXPECT_TRUE(b.logHas("AcDrvWarn: packet recording on to 127.0.0.1:50000: call audio leaves the phone in clear"));
    b.stepMs(10);
    EXPECT_TRUE(Datagrams().empty()) << "an empty ring sends nothing";

    AcToneCmd_t stop{};
    stop.cmd = AC_STOP_TONE_CMD;
    ASSERT_EQ(Write(stop), 0);  // a 6-byte command
    b.stepMs(10);
    auto d = Datagrams();
    ASSERT_EQ(d.size(), 1u);
    // 16 header bytes plus the 6-byte command.
    ASSERT_EQ(d[0].size(), 22u);
    EXPECT_EQ(d[0][0] << 8 | d[0][1], 680);
    EXPECT_EQ(d[0][2], 6) << "sent to the DSP, sub-version 6";
    EXPECT_EQ(d[0][3], 0);
    // The OR is zero only if all six bytes are zero.
    EXPECT_EQ(d[0][6] | d[0][7] | d[0][12] | d[0][13] | d[0][14] | d[0][15], 0);
    unsigned first = Seq(d[0]);

    // SRTP keys never leave: the protection commands are not recorded.
    ASSERT_EQ(Write(Rtp(0, 0, 1)), 0);
    LetDspRun();
    ASSERT_NE(dsp().command(0, "RegularChannelSrtpProtectionConfiguration"), nullptr);
    b.stepMs(10);
    d = Datagrams();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(Seq(d[0]), first + 1);
    for (const auto &g : d) {
        ASSERT_GE(g.size(), 22u);
        // The recorded packet starts at byte 16, after the header. Its byte 5 holds two values: 23
        // << 2 | 1 = 0x5D matches both tests.
        bool protection = (g[16 + 3] & 0x3F) == 0 && (g[16 + 5] & 3) == 1 && (g[16 + 5] >> 2) == 23;
        EXPECT_FALSE(protection);
        // Slides a 30-byte window over the packet to find the key at any offset. A 22-byte
        // datagram is too short for one window, so the loop does not run for it.
        for (size_t i = 16; i + 30 <= g.size(); i++)
            EXPECT_FALSE(std::equal(g.begin() + (long)i, g.begin() + (long)i + 30, Rtp(0).rxKey)) << "key bytes";
    }
    EXPECT_EQ(KernelContextViolations(), 0u);
}

TEST_F(RecordTest, TheRingWrapsAfterFifteenAndLongPacketsAreSkipped)
{
    ASSERT_EQ(Download(simdsp::firmware::MakeImage()), 0);
    Debug("127.0.0.1");
    ASSERT_EQ(Write(SetupRecord()), 0);  // many packets in one write
    b.stepMs(10);
    auto d = Datagrams();
    // Nothing is sent during the write itself, so the ring has overwritten the older packets by
    // the time the clock is stepped.
    ASSERT_EQ(d.size(), 15u) << "the last fifteen";
    for (size_t i = 1; i < d.size(); i++)
        EXPECT_EQ(Seq(d[i]), Seq(d[i - 1]) + 1);
    unsigned last = Seq(d.back());

    // A received 1490-byte packet makes a 1506-byte datagram: skipped, but
    // counted.
    std::vector<uint8_t> p(1490, 0x33);
    p[0] = 0xA0;
    p[3] = 1;
    dsp().send({ p, true });
    LetDspRun();
    AcNetworkPktReq_t req{};
    std::vector<uint8_t> buf(2400);
    req.req = AC_READ_NETWORK_PKT;
    req.buf = buf.data();
    req.noWait = 1;
    ASSERT_EQ(Read(req), 1);
    AcToneCmd_t stop{};
    stop.cmd = AC_STOP_TONE_CMD;
    ASSERT_EQ(Write(stop), 0);
    b.stepMs(10);
    d = Datagrams();
    ASSERT_FALSE(d.empty());
    for (const auto &g : d)
        EXPECT_LT(g.size(), 1500u);
    // With one datagram its number is last + 2: one step for the skipped packet, one for the stop
    // command. Each further datagram adds one more.
    EXPECT_EQ(Seq(d.back()), last + 2 + (d.size() - 1)) << "the skipped packet took a number";
}

TEST_F(RecordTest, OnlyLoopbackHostsAreReached)
{
    Start();
    Debug("192.0.2.1");
    AcToneCmd_t stop{};
    stop.cmd = AC_STOP_TONE_CMD;
    ASSERT_EQ(Write(stop), 0);
    b.stepMs(10);
    EXPECT_TRUE(Datagrams().empty());
    Debug("0.0.0.0");
    ASSERT_EQ(Write(stop), 0);
    b.stepMs(10);
    EXPECT_TRUE(Datagrams().empty());
}

}  // namespace

// Which RTP the phone hears: a far end sending from another port of its
// SDP's address, strangers beside it (before the answer, in a hold, with the
// symmetric-RTP flag), a flood before the connect, and the lines that say
// what was dropped, all with the media debug flags off.
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "../MediaInt.h"
#include "PortKit.h"

using namespace mediatest;

// The wall clock moved on by the tests: the kernel's receive times of the
// packets in a socket then look as old as a starved host would leave them.
static int64_t wallClockAheadNs = 0;

extern "C" int clock_gettime(clockid_t id, struct timespec *t)
{
    int r = (int)syscall(SYS_clock_gettime, id, t);
    if (r == 0 && id == CLOCK_REALTIME && wallClockAheadNs) {
        int64_t ns = (int64_t)t->tv_sec * 1000000000 + t->tv_nsec + wallClockAheadNs;
        t->tv_sec = ns / 1000000000;
        t->tv_nsec = ns % 1000000000;
    }
    return r;
}

namespace {

size_t LinesWith(const std::vector<std::string> &lines, const std::string &text)
{
    return (size_t)std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string &l) { return l.find(text) != std::string::npos; });
}

class ReceiveGuardTest : public PortTest {
protected:
    void SetUp() override
    {
        PortTest::SetUp();
        debugFlags = false;
    }
    size_t linesWith(const std::string &text) const { return LinesWith(logs, text); }
};

// A sender's run of packets: seq from `first`, one each pass (or every
// other number when `skip`), or only every `every` passes.
struct Sender {
    const Peer *peer;
    uint16_t first;
    bool skip = false;
    int every = 1;
    Bytes next(int k) const { return RtpPkt((uint16_t)(first + (skip ? 2 * k : k))); }
};

// While its SDP's port sends nothing, the far end's packets from one other
// port of its address are heard after 5 in sequence over 100 ms, the take
// logged once; never while the SDP's port sends, never from another
// address, never two ports of that address at once, never out of sequence.
TEST_F(ReceiveGuardTest, AnotherPortOfTheFarEndsAddressIsTakenOnlyWhileItsSdpPortIsSilent)
{
    struct {
        const char *name;
        const char *ip;
        bool sdpPortSends;
        int secondPortEvery;  // 0: no second port
        bool outOfSequence;
        std::vector<Bytes> heard;
    } rows[] = {
        {"its SDP's port silent", "127.0.0.1", false, 0, false, RtpRun(11, 60)},
        {"its SDP's port sends", "127.0.0.1", true, 0, false, RtpRun(101, 160)},
        {"another address", "127.0.0.9", false, 0, false, {}},
        {"a second port of the address from the start", "127.0.0.1", false, 1, false, {}},
        {"a second port of the address now and then", "127.0.0.1", false, 20, false, {}},
        {"out of sequence", "127.0.0.1", false, 0, true, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        connect(MEDIA_CONN_SEND_RECV);
        Peer moved(row.ip), second;
        std::vector<Sender> senders;
        if (row.secondPortEvery)
            senders.push_back({&second, 501, false, row.secondPortEvery});
        senders.push_back({&moved, 1, row.outOfSequence});
        if (row.sdpPortSends)
            senders.push_back({&rtp, 101});
        for (int k = 0; k < 60; k++) {
            for (const Sender &s : senders)
                if (k % s.every == 0)
                    s.peer->sendTo(local, s.next(k));
            Media_Proc10msTask();
        }
        EXPECT_EQ(HeardRtp(dsp), row.heard);
        EXPECT_EQ(linesWith("taken from port"), row.heard.empty() || row.sdpPortSends ? 0u : 1u);
        if (!row.heard.empty() && !row.sdpPortSends) {
            EXPECT_EQ(linesWith("RTP of the far end 127.0.0.1 taken from port " + std::to_string(moved.port) +
                                ": its SDP's port " + std::to_string(rtp.port) + " sent nothing"),
                      1u);
        }
        TearDown();
        SetUp();
    }
}

// Another port of the far end's address is judged on what it sends after
// the connect: what came before is only noted. A stranger on that address
// sending from before the answer is never taken, nor the far end beside it;
// the far end alone is taken after its probation.
TEST_F(ReceiveGuardTest, APortHeardBeforeTheConnectIsOnlyNoted)
{
    struct {
        const char *name;
        bool strangerEarly;
        std::vector<Bytes> heard;
    } rows[] = {
        {"a stranger on the address from the start", true, {}},
        {"the far end alone", false, RtpRun(21, 40)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        openEarly();
        Peer moved, stranger;
        for (uint16_t seq = 1; seq <= 10; seq++) {
            (row.strangerEarly ? stranger : moved).sendTo(local, RtpPkt((uint16_t)(row.strangerEarly ? 500 + seq : seq)));
            Media_Proc10msTask();
        }
        takeEarly();
        for (uint16_t seq = 11; seq <= 40; seq++) {
            moved.sendTo(local, RtpPkt(seq));
            if (row.strangerEarly)
                stranger.sendTo(local, RtpPkt((uint16_t)(500 + seq)));
            Media_Proc10msTask();
        }
        EXPECT_EQ(HeardRtp(dsp), row.heard);
        EXPECT_EQ(linesWith("taken from port"), row.heard.empty() ? 0u : 1u);
        EXPECT_EQ(linesWith("neither is taken"), row.heard.empty() ? 1u : 0u);
        TearDown();
        SetUp();
    }
}

// Once the SDP's port sends, it alone is the far end: the port taken before
// is dropped, and no other port is taken again.
TEST_F(ReceiveGuardTest, TheSdpPortSendingEndsTheTake)
{
    connect(MEDIA_CONN_SEND_RECV);
    Peer moved;
    for (uint16_t seq = 1; seq <= 15; seq++) {
        moved.sendTo(local, RtpPkt(seq));
        Media_Proc10msTask();
    }
    for (uint16_t seq = 16; seq <= 40; seq++) {
        if (seq > 20)
            rtp.sendTo(local, RtpPkt((uint16_t)(100 + seq)));
        moved.sendTo(local, RtpPkt(seq));
        Media_Proc10msTask();
    }
    std::vector<Bytes> want = RtpRun(11, 20), sdp = RtpRun(121, 140);
    want.insert(want.end(), sdp.begin(), sdp.end());
    EXPECT_EQ(HeardRtp(dsp), want);
    EXPECT_EQ(linesWith("taken from port"), 1u);
}

// A hold (either side's) changes nothing: a stranger on another port of the
// far end's address, or on another address, sending in sequence while the
// far end is silent, is not heard then nor after the resume.
TEST_F(ReceiveGuardTest, AStrangerDuringAHoldIsNeverHeard)
{
    for (const char *ip : {"127.0.0.1", "127.0.0.9"}) {
        for (uint32_t mode : {MEDIA_CONN_RECV_ONLY, MEDIA_CONN_SEND_ONLY, MEDIA_CONN_INACTIVE}) {
            SCOPED_TRACE(std::string(ip) + " in mode " + std::to_string(mode));
            connect(MEDIA_CONN_SEND_RECV);
            Peer stranger(ip);
            uint16_t strangerSeq = 500;
            for (uint16_t seq = 1; seq <= 5; seq++) {
                rtp.sendTo(local, RtpPkt(seq));
                Media_Proc10msTask();
            }
            ASSERT_EQ(Media_UpdateConnModeRtp(sid, mode), 1);
            for (int k = 0; k < 40; k++) {
                stranger.sendTo(local, RtpPkt(strangerSeq++));
                Media_Proc10msTask();
            }
            ASSERT_EQ(Media_UpdateConnModeRtp(sid, MEDIA_CONN_SEND_RECV), 1);
            for (uint16_t seq = 6; seq <= 20; seq++) {
                stranger.sendTo(local, RtpPkt(strangerSeq++));
                rtp.sendTo(local, RtpPkt(seq));
                Media_Proc10msTask();
            }
            EXPECT_EQ(HeardRtp(dsp), RtpRun(1, 20));
            EXPECT_EQ(linesWith("taken from port"), 0u);
            TearDown();
            SetUp();
        }
    }
}

// With the symmetric-RTP flag the far end's address is the far end, its port
// learnt; another address is a stranger all the same, and its packets move
// neither what is heard nor where the phone sends.
TEST_F(ReceiveGuardTest, TheSymmetricFlagHearsNoOtherAddress)
{
    connect(MEDIA_CONN_SEND_RECV, 1);
    Peer stranger("127.0.0.9");
    for (uint16_t seq = 1; seq <= 30; seq++) {
        stranger.sendTo(local, RtpPkt((uint16_t)(900 + seq)));
        rtp.sendTo(local, RtpPkt(seq));
        Media_Proc10msTask();
    }
    EXPECT_EQ(HeardRtp(dsp), RtpRun(1, 30));
    dspSends(1);
    Media_Proc10msTask();
    EXPECT_EQ(rtp.drain().size(), 1u);
    EXPECT_TRUE(stranger.drain().empty());
    EXPECT_EQ(linesWith("RTP from 127.0.0.9:" + std::to_string(stranger.port) + " dropped"), 1u);
}

// Before the connect the far end an SDP named keeps its own packets however
// many others send and in whatever order they come: it is heard whole, in
// order, once, and a line says how many of the others' were dropped.
TEST_F(ReceiveGuardTest, StrangersBeforeTheConnectPushOutNoneOfTheFarEnds)
{
    struct {
        const char *name;
        int strangers;
        size_t farEndAt;  // its place among the senders of a pass
        int namedAfter;   // passes before the SDP names it
    } rows[] = {
        {"four others, the far end first", 4, 0, 0},
        {"four others, the far end last", 4, 4, 0},
        {"four others, the far end between", 4, 2, 0},
        {"eight others", 8, 3, 0},
        {"eight others, named after its first packets", 8, 8, 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        openEarly();
        std::vector<std::unique_ptr<Peer>> others;
        for (int i = 0; i < row.strangers; i++)
            others.push_back(std::make_unique<Peer>(i % 2 ? "127.0.0.9" : "127.0.0.1"));
        size_t othersSent = 0;
        for (uint16_t seq = 1; seq <= 10; seq++) {
            if (seq - 1 == row.namedAfter) {
                ASSERT_EQ(Media_SetPortFarEnd(local, local + 1, "127.0.0.1", rtp.port), 1);
            }
            // Before it is named, only two others send.
            const size_t sending = seq - 1 < row.namedAfter ? 2 : others.size();
            std::vector<const Peer *> order;
            for (size_t i = 0; i < sending; i++)
                order.push_back(others[i].get());
            order.insert(order.begin() + (long)std::min(row.farEndAt, sending), &rtp);
            othersSent += sending;
            for (const Peer *p : order)
                p->sendTo(local, RtpPkt(p == &rtp ? seq : (uint16_t)(900 + seq)));
            Media_Proc10msTask();
        }
        takeEarly();
        EXPECT_EQ(HeardRtp(dsp), RtpRun(1, 10));
        EXPECT_EQ(linesWith("early RTP: 10 of the far end 127.0.0.1:" + std::to_string(rtp.port) +
                            " played, 0 older of it dropped, " + std::to_string(othersSent) + " of other sources dropped"),
                  1u);
        TearDown();
        SetUp();
    }
}

// A flood of the far end that reached the socket after the last pass before
// the connect goes through the early keep at the connect: only its newest
// 200 ms (10 packets) play, then the call goes on.
TEST_F(ReceiveGuardTest, AFloodBeforeTheConnectPlaysOnlyItsNewest200Ms)
{
    openEarly();
    for (uint16_t seq = 1; seq <= 3; seq++) {
        rtp.sendTo(local, RtpPkt(seq));
        Media_Proc10msTask();
    }
    for (uint16_t seq = 4; seq <= 100; seq++)
        rtp.sendTo(local, RtpPkt(seq));
    takeEarly();
    for (uint16_t seq = 101; seq <= 110; seq++) {
        rtp.sendTo(local, RtpPkt(seq));
        Media_Proc10msTask();
    }
    EXPECT_EQ(HeardRtp(dsp), RtpRun(91, 110));
    EXPECT_EQ(linesWith("early RTP: 10 of the far end 127.0.0.1:" + std::to_string(rtp.port) +
                        " played, 90 older of it dropped, 0 of other sources dropped"),
              1u);
}

// Each call tells its own drops: its first, then every 500th, with its own
// count, through the drop line function when one is set.
TEST_F(ReceiveGuardTest, EachCallTellsItsOwnDrops)
{
    static std::vector<std::string> told;
    told.clear();
    Media_SetDropLogFn([](const char *line) { told.push_back(line); });
    connect(MEDIA_CONN_SEND_RECV);
    for (int call = 0; call < 2; call++) {
        SCOPED_TRACE(call);
        if (call == 1) {
            // The next call of the same phone on a new pair.
            Media_FreeChannel(sid);
            Media_FreeSession(sid);
            sid = sessionWithChannel();
            local = freePortPair();
            ASSERT_EQ(Media_OpenLocalPort(local, local + 1), 1);
            MediaRtpInfo_t r = request;
            r.localRtpPort = local;
            r.localRtcpPort = local + 1;
            ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);
        }
        Peer stranger("127.0.0.9");
        const int sent = call == 0 ? 1000 : 1;
        for (int k = 0; k < sent; k++) {
            stranger.sendTo(local, RtpPkt((uint16_t)k));
            if (k % 100 == 99 || k == sent - 1)
                Media_Proc10msTask();
        }
        const std::string from = "RTP from 127.0.0.9:" + std::to_string(stranger.port) + " dropped: the far end is ";
        EXPECT_EQ(LinesWith(told, from), call == 0 ? 3u : 1u);
        EXPECT_EQ(LinesWith(told, "(1 dropped so far)"), 1u);
        EXPECT_EQ(LinesWith(told, "(500 dropped so far)"), call == 0 ? 1u : 0u);
        EXPECT_EQ(LinesWith(told, "(1000 dropped so far)"), call == 0 ? 1u : 0u);
        EXPECT_EQ(LinesWith(logs, "dropped"), 0u) << "drop lines through the handler's log as well";
        told.clear();
    }
    Media_SetDropLogFn(nullptr);
}

} // namespace

// A pass reads one far-end packet, but packets that waited in the socket
// long (the passes came late: a starved host) are read on in the same pass,
// so the call's sound does not fall further and further behind.
TEST_F(ReceiveGuardTest, PacketsThatWaitedLongAreReadInOnePass)
{
    connect(MEDIA_CONN_SEND_RECV);
    for (uint16_t seq = 1; seq <= 3; seq++)
        rtp.sendTo(local, RtpPkt(seq));
    Media_Proc10msTask();
    EXPECT_EQ(HeardRtp(dsp), RtpRun(1, 1)) << "fresh packets: one a pass";
    Media_Proc10msTask();
    Media_Proc10msTask();
    for (uint16_t seq = 4; seq <= 30; seq++)
        rtp.sendTo(local, RtpPkt(seq));
    wallClockAheadNs = 300 * 1000000LL;
    Media_Proc10msTask();
    wallClockAheadNs = 0;
    EXPECT_EQ(HeardRtp(dsp), RtpRun(1, 30)) << "packets 300 ms old: all in one pass";
}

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

// The sequence numbers of packets in runs ("1-20 71-120"), to compare what
// was heard.
std::string Seqs(const std::vector<Bytes> &pkts)
{
    std::string out;
    int first = -2, last = -2;
    auto flush = [&] {
        if (first >= 0)
            out += (out.empty() ? "" : " ") + std::to_string(first) + (last > first ? "-" + std::to_string(last) : "");
    };
    for (const Bytes &b : pkts) {
        const int seq = b.size() >= 4 ? b[2] << 8 | b[3] : -1;
        if (seq != last + 1) {
            flush();
            first = seq;
        }
        last = seq;
    }
    flush();
    return out;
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
    uint32_t ssrc = kFarSsrc;
    Bytes next(int k) const { return RtpPkt((uint16_t)(first + (skip ? 2 * k : k)), ssrc); }
};

// Before the far end's first packet (an asymmetric far end), its packets
// from one other port of its address are heard after 5 in sequence over 100
// ms, the take logged once; another stream from another port never once the
// SDP's port sends, never from another address, never two ports of that
// address at once, never out of sequence.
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
            senders.push_back({&second, 501, false, row.secondPortEvery, kStrangerSsrc});
        senders.push_back({&moved, 1, row.outOfSequence, 1, row.sdpPortSends ? kStrangerSsrc : kFarSsrc});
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
            (row.strangerEarly ? stranger : moved)
                .sendTo(local, row.strangerEarly ? RtpPkt((uint16_t)(500 + seq), kStrangerSsrc) : RtpPkt(seq));
            Media_Proc10msTask();
        }
        takeEarly();
        for (uint16_t seq = 11; seq <= 40; seq++) {
            moved.sendTo(local, RtpPkt(seq));
            if (row.strangerEarly)
                stranger.sendTo(local, RtpPkt((uint16_t)(500 + seq), kStrangerSsrc));
            Media_Proc10msTask();
        }
        EXPECT_EQ(HeardRtp(dsp), row.heard);
        EXPECT_EQ(linesWith("taken from port"), row.heard.empty() ? 0u : 1u);
        EXPECT_EQ(linesWith("neither is taken"), row.heard.empty() ? 1u : 0u);
        TearDown();
        SetUp();
    }
}

// A new stream from the SDP's port is the far end starting anew, but it
// displaces no stream that sends where the far end is taken: it is heard
// once that one has gone quiet, from where it went quiet.
TEST_F(ReceiveGuardTest, ANewStreamFromTheSdpPortTakesOverOnceTheTakenPortIsQuiet)
{
    connect(MEDIA_CONN_SEND_RECV);
    Peer moved;
    const uint32_t renewed = 0x0a0b0c0d;
    for (uint16_t seq = 1; seq <= 15; seq++) {
        moved.sendTo(local, RtpPkt(seq));
        Media_Proc10msTask();
    }
    for (uint16_t seq = 16; seq <= 60; seq++) {
        if (seq > 20)
            rtp.sendTo(local, RtpPkt((uint16_t)(100 + seq), renewed));
        if (seq <= 40)
            moved.sendTo(local, RtpPkt(seq));
        Media_Proc10msTask();
    }
    for (int k = 0; k < 6; k++)
        Media_Proc10msTask();
    std::vector<Bytes> want = RtpRun(11, 40);
    for (uint16_t seq = 141; seq <= 160; seq++)
        want.push_back(RtpPkt(seq, renewed));
    EXPECT_EQ(HeardRtp(dsp), want);
    EXPECT_EQ(linesWith("taken from port"), 1u);
    EXPECT_EQ(linesWith("RTP of the far end 127.0.0.1:" + std::to_string(rtp.port) +
                        ": a new stream (source 0x0a0b0c0d, before 0x01020304)"),
              1u);
}

// A re-INVITE as the call control hands it on: the call's SDP with the far
// end's port and the mode it names.
void ReInvite(uint8_t sid, MediaRtpInfo_t &request, uint16_t farPort, uint32_t mode)
{
    request.remoteRtpPort = farPort;
    request.connMode = mode;
    ASSERT_EQ(Media_UpdateRtp(sid, &request), 1);
}

// A hold's re-INVITE (either side's) naming the same address and port
// changes nothing of what the call knows of its far end: the port taken for
// it stays taken, its stream stays known, so a stranger on its address (its
// own stream) is heard neither during the hold nor after the resume, one
// that starts in the hold, on the far end's address or another, neither.
TEST_F(ReceiveGuardTest, AHoldKeepsWhatTheCallKnowsOfItsFarEnd)
{
    for (uint32_t mode : {MEDIA_CONN_RECV_ONLY, MEDIA_CONN_SEND_ONLY, MEDIA_CONN_INACTIVE}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        connect(MEDIA_CONN_SEND_RECV);
        Peer far, stranger, late, elsewhere("127.0.0.9");
        uint16_t seq = 1, strangerSeq = 500, lateSeq = 900;
        std::vector<Bytes> want;
        // The far end from another port (its SDP's port silent), a stranger
        // beside it from its 30th packet.
        for (int k = 0; k < 60; k++, seq++) {
            far.sendTo(local, RtpPkt(seq));
            if (k >= 30)
                stranger.sendTo(local, RtpPkt(strangerSeq++, kStrangerSsrc));
            if (seq >= 11)
                want.push_back(RtpPkt(seq));
            Media_Proc10msTask();
        }
        ReInvite(sid, request, rtp.port, mode);
        // The far end sends on while the phone is held (music), not while
        // the phone holds it; the stranger and a late one send throughout.
        for (int k = 0; k < 100; k++) {
            if (mode == MEDIA_CONN_RECV_ONLY) {
                far.sendTo(local, RtpPkt(seq));
                want.push_back(RtpPkt(seq++));
            }
            stranger.sendTo(local, RtpPkt(strangerSeq++, kStrangerSsrc));
            late.sendTo(local, RtpPkt(lateSeq, kStrangerSsrc + 1));
            elsewhere.sendTo(local, RtpPkt(lateSeq++, kStrangerSsrc + 2));
            Media_Proc10msTask();
        }
        ReInvite(sid, request, rtp.port, MEDIA_CONN_SEND_RECV);
        for (int k = 0; k < 40; k++, seq++) {
            far.sendTo(local, RtpPkt(seq));
            stranger.sendTo(local, RtpPkt(strangerSeq++, kStrangerSsrc));
            late.sendTo(local, RtpPkt(lateSeq, kStrangerSsrc + 1));
            elsewhere.sendTo(local, RtpPkt(lateSeq++, kStrangerSsrc + 2));
            want.push_back(RtpPkt(seq));
            Media_Proc10msTask();
        }
        EXPECT_EQ(Seqs(HeardRtp(dsp)), Seqs(want));
        EXPECT_EQ(linesWith("taken from port"), 1u);
        TearDown();
        SetUp();
    }
}

// While the phone holds the call it hears nothing, and takes no port on
// probation: another port of the far end's address sending one source in
// sequence before the far end's first packet is judged from the resume on.
TEST_F(ReceiveGuardTest, ThePhonesHoldTakesNoPortOnProbation)
{
    for (uint32_t mode : {MEDIA_CONN_SEND_ONLY, MEDIA_CONN_INACTIVE}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        connect(MEDIA_CONN_SEND_RECV);
        Peer other;
        ReInvite(sid, request, rtp.port, mode);
        uint16_t seq = 1;
        for (int k = 0; k < 60; k++) {
            other.sendTo(local, RtpPkt(seq++));
            Media_Proc10msTask();
        }
        EXPECT_EQ(linesWith("taken from port"), 0u);
        ReInvite(sid, request, rtp.port, MEDIA_CONN_SEND_RECV);
        for (int k = 0; k < 30; k++) {
            other.sendTo(local, RtpPkt(seq++));
            Media_Proc10msTask();
        }
        EXPECT_EQ(Seqs(HeardRtp(dsp)), "71-90") << "its probation after the resume";
        EXPECT_EQ(linesWith("taken from port " + std::to_string(other.port) + ": its SDP's port"), 1u);
        TearDown();
        SetUp();
    }
}

// A sender's run for the tables below: from `from` to `to` pass (to
// excluded), seq numbers from `seq`, `perPass` packets each pass (a burst),
// of a source.
struct SendRun {
    int peer;  // 0: the SDP's port; then the table's peers
    int from, to;
    uint16_t seq;
    uint32_t ssrc = kFarSsrc;
    int perPass = 1;
};

constexpr uint32_t kRenewed = 0x0a0b0c0d;

// What a table's senders made the DSP hear: the packets of each run from
// its `heardFrom` pass on, in the order sent.
struct Case {
    const char *name;
    int peers;           // other ports of the far end's address
    std::vector<SendRun> runs;
    std::vector<int> heardFrom;  // per run: the pass from which it is heard, -1: never
    int moveAt;          // the pass at which a re-INVITE names peer 1 (-1: none)
    const char *takeLine;  // a line the case logs once, or nullptr
    size_t moves;        // lines saying the far end moved
    int moveAgainAt = -1;  // the pass at which a second re-INVITE names peer 2
};

class FarEndTableTest : public ReceiveGuardTest {
protected:
    void play(const Case &c)
    {
        connect(MEDIA_CONN_SEND_RECV);
        std::vector<std::unique_ptr<Peer>> peers;
        for (int i = 0; i < c.peers; i++)
            peers.push_back(std::make_unique<Peer>());
        int last = 0;
        for (const SendRun &r : c.runs)
            last = std::max(last, r.to);
        std::vector<Bytes> want;
        for (int pass = 0; pass < last; pass++) {
            if (pass == c.moveAt)
                ReInvite(sid, request, peers[0]->port, MEDIA_CONN_SEND_RECV);
            if (pass == c.moveAgainAt)
                ReInvite(sid, request, peers[1]->port, MEDIA_CONN_SEND_RECV);
            for (size_t i = 0; i < c.runs.size(); i++) {
                const SendRun &r = c.runs[i];
                if (pass < r.from || pass >= r.to)
                    continue;
                for (int k = 0; k < r.perPass; k++) {
                    const Bytes b = RtpPkt((uint16_t)(r.seq + (pass - r.from) * r.perPass + k), r.ssrc);
                    (r.peer == 0 ? rtp : *peers[(size_t)r.peer - 1]).sendTo(local, b);
                    if (c.heardFrom[i] >= 0 && pass >= c.heardFrom[i])
                        want.push_back(b);
                }
            }
            Media_Proc10msTask();
        }
        // What a burst left in the socket.
        for (int pass = 0; pass < 20; pass++)
            Media_Proc10msTask();
        EXPECT_EQ(Seqs(HeardRtp(dsp)), Seqs(want));
        EXPECT_EQ(linesWith("(the far end moved)"), c.moves);
        if (c.takeLine) {
            std::string line = c.takeLine;
            for (size_t i = 0; i < peers.size(); i++) {
                const std::string key = "<" + std::to_string(i + 1) + ">";
                for (size_t at; (at = line.find(key)) != std::string::npos;)
                    line.replace(at, key.size(), std::to_string(peers[i]->port));
            }
            for (size_t at; (at = line.find("<sdp>")) != std::string::npos;)
                line.replace(at, 5, std::to_string(rtp.port));
            EXPECT_EQ(linesWith(line), 1u) << line;
        }
    }
};

// The far end is a stream: its packets from another port of its SDP's
// address, its source going on in sequence, are taken once it has been
// quiet 40 ms where it sent (a NAT that rebinds, inside a burst, a last
// burst, back and forth), none lost, with a line saying it moved; while it
// sends there, a copy from another port is never heard;
// another stream from another port is never heard once the far end's first
// packet came, whatever its silence; a new stream is taken from the SDP's
// port alone; before the first packet another port is taken after its
// probation, never two at once.
TEST_F(FarEndTableTest, TheFarEndIsItsStream)
{
    const uint32_t S = kStrangerSsrc;
    std::vector<Case> cases = {
        {"moving from its SDP's port", 1, {{0, 0, 20, 1}, {1, 20, 120, 21}}, {0, 20}, -1,
         "RTP of the far end 127.0.0.1 taken from port <1>: its stream (source 0x01020304) goes on, sequence 21 after "
         "20; port <sdp> sent last 40 ms before (the far end moved)", 1},
        {"from a port taken before to a third", 2, {{1, 0, 40, 1}, {2, 40, 140, 41}}, {10, 40}, -1,
         "taken from port <2>: its stream (source 0x01020304) goes on, sequence 41 after 40; port <1> sent last 40 ms",
         1},
        {"inside a burst: the old port's last and the new port's first in one pass", 1,
         {{0, 0, 20, 1}, {0, 30, 31, 21, kFarSsrc, 10}, {1, 30, 31, 31, kFarSsrc, 10}, {1, 31, 100, 41}}, {0, 30, 30, 31},
         -1, "sequence 31 after 30; port <sdp> sent last ", 1},
        {"a move's one burst, nothing after it from the new port", 1, {{0, 0, 20, 1}, {1, 20, 21, 21, kFarSsrc, 5}},
         {0, 20}, -1, "sequence 21 after 20; port <sdp> sent last 40 ms before (the far end moved)", 1},
        {"a NAT alternating two ports", 1,
         {{0, 0, 20, 1}, {1, 20, 40, 21}, {0, 40, 60, 41}, {1, 60, 80, 61}, {0, 80, 100, 81}, {1, 100, 120, 101}},
         {0, 20, 40, 60, 80, 100}, -1, nullptr, 5},
        {"a stranger dropped while the far end sent", 1, {{0, 0, 40, 1}, {1, 10, 140, 501, S}}, {0, -1}, -1, nullptr, 0},
        {"a stranger's drop line after the far end moved, naming where it is taken", 2,
         {{0, 0, 20, 1}, {1, 20, 100, 21}, {2, 40, 100, 501, S}}, {0, 20, -1}, -1,
         "RTP from 127.0.0.1:<2> dropped: the far end is 127.0.0.1:<1> (1 dropped so far)", 1},
        {"a stranger starting in the far end's pause", 1, {{0, 0, 20, 1}, {1, 30, 200, 501, S}, {0, 170, 200, 21}},
         {0, -1, 170}, -1, nullptr, 0},
        {"a stranger with the far end's sequence numbers", 1, {{0, 0, 20, 1}, {1, 20, 120, 21, S}}, {0, -1}, -1, nullptr,
         0},
        // RFC 3550 A.1: a jump beyond the window, then two in sequence,
        // once the far end has been quiet 200 ms where it sent.
        {"the far end's source beyond its window, from another port", 1, {{0, 0, 20, 1}, {1, 20, 120, 4021}}, {0, 40},
         -1,
         "taken from port <1>: its stream (source 0x01020304) starts over, two in sequence beyond its window, sequence "
         "4041 after 20; port <sdp> sent last 210 ms before (the far end moved)",
         1},
        {"a sequence wrapping at the move", 1, {{0, 0, 20, 65516}, {1, 20, 120, 0}}, {0, 20}, -1,
         "taken from port <1>: its stream (source 0x01020304) goes on, sequence 0 after 65535", 1},
        {"a sequence wrapping after the move", 1, {{0, 0, 20, 65500}, {1, 20, 120, 65520}}, {0, 20}, -1,
         "goes on, sequence 65520 after 65519", 1},
        {"a new stream from its SDP's port", 0, {{0, 0, 20, 1}, {0, 20, 60, 7001, kRenewed}}, {0, 20}, -1,
         "RTP of the far end 127.0.0.1:<sdp>: a new stream (source 0x0a0b0c0d, before 0x01020304)", 0},
        {"a new stream from another port", 1, {{0, 0, 20, 1}, {1, 20, 120, 1, kRenewed}}, {0, -1}, -1, nullptr, 0},
        // The port the far end is taken at is its own as its SDP's port is.
        {"a new stream from the port it is taken at (asymmetric)", 1, {{1, 0, 40, 1}, {1, 40, 140, 9001, kRenewed}},
         {10, 40}, -1, "RTP of the far end 127.0.0.1:<1>: a new stream (source 0x0a0b0c0d, before 0x01020304)", 0},
        {"a new stream from the port it moved to (a NAT)", 1,
         {{0, 0, 20, 1}, {1, 20, 60, 21}, {1, 60, 160, 9001, kRenewed}}, {0, 20, 60},
         -1, "RTP of the far end 127.0.0.1:<1>: a new stream (source 0x0a0b0c0d, before 0x01020304)", 1},
        {"its stream from the port it is taken at, numbers jumped", 1, {{1, 0, 40, 1}, {1, 40, 140, 9001}}, {10, 40},
         -1, nullptr, 0},
        // A copy of its source from another port of its address, ahead of
        // it: the far end, where it is taken, is heard throughout, the copy
        // never.
        {"a copy 500 ahead beside it at its SDP's port", 1,
         {{0, 0, 200, 1}, {1, 40, 60, 541}}, {0, -1}, -1, nullptr, 0},
        {"a copy 500 ahead beside it at the port it is taken at", 2,
         {{1, 0, 200, 1}, {2, 40, 60, 541}}, {10, -1}, -1, nullptr, 0},
        {"a copy 3,000 ahead beside it at the port it moved to", 2,
         {{0, 0, 20, 1}, {1, 20, 200, 21}, {2, 40, 60, 3040}}, {0, 20, -1}, -1, nullptr, 1},
        {"a copy 500 ahead after the far end moved, the far end at its SDP's port again", 2,
         {{0, 0, 20, 1}, {1, 20, 40, 21}, {2, 40, 60, 541}, {0, 60, 200, 61}}, {0, 20, 40, 60}, -1, nullptr, 3},
        {"before its first packet, from another port", 1, {{1, 0, 60, 1}}, {10}, -1,
         "taken from port <1>: its SDP's port <sdp> sent nothing", 0},
        {"before its first packet, two ports at once", 2, {{1, 0, 140, 21}, {2, 0, 140, 501, S}}, {-1, -1}, -1,
         "neither is taken", 0},
        {"beside a second port that stopped long before", 2, {{1, 0, 10, 901, S}, {0, 60, 80, 1}, {2, 80, 180, 21}},
         {-1, 60, 80}, -1, "taken from port <2>: its stream", 1},
    };
    // Its stream from two ports by turns, five packets each: 119 moves, the
    // first 20 told and the 100th.
    Case turns = {"its stream from two ports by turns: its first 20 moves told, then every 100th", 1, {}, {}, -1, nullptr,
                  21};
    for (int k = 0; k < 120; k++) {
        turns.runs.push_back({k % 2, 5 * k, 5 * k + 5, (uint16_t)(1 + 5 * k)});
        turns.heardFrom.push_back(5 * k);
    }
    cases.push_back(turns);
    // Its stream from two ports at once, packet by packet: the port it is
    // taken at alone is heard (the other's last packet, after the far end's
    // last, once the far end has gone quiet: a move).
    Case both = {"its stream from two ports at once: the port it sends at alone", 1, {}, {}, -1, nullptr, 1};
    for (int k = 0; k < 120; k++) {
        both.runs.push_back({k % 2, k, k + 1, (uint16_t)(1 + k)});
        both.heardFrom.push_back(k % 2 && k < 119 ? -1 : k);
    }
    cases.push_back(both);
    // Its source beyond the window, every other number: never taken.
    Case skipping = {"the far end's source beyond its window, never two in sequence", 1, {{0, 0, 20, 1}}, {0}, -1,
                     nullptr, 0};
    for (int k = 0; k < 50; k++) {
        skipping.runs.push_back({1, 20 + k, 21 + k, (uint16_t)(4021 + 2 * k)});
        skipping.heardFrom.push_back(-1);
    }
    cases.push_back(skipping);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        play(c);
        TearDown();
        SetUp();
    }
}

// A copy of the far end's source from another port of its address, two
// packets back to back each pass 4,000 ahead (beyond the window, in
// sequence), while the far end sends: at its SDP's port, at the port it
// moved to, at the port it was taken at (asymmetric); the copy for half a
// second, to the call's end, or followed by a stream of its own source.
// None of the copy is heard, none of the far end's lost.
TEST_F(FarEndTableTest, ACopyOfItsStreamNeverDisplacesIt)
{
    struct Where {
        const char *name;
        std::vector<SendRun> far;
        std::vector<int> heardFrom;
        size_t moves;
    } wheres[] = {
        {"at its SDP's port", {{0, 0, 250, 1}}, {0}, 0},
        {"moved", {{0, 0, 20, 1}, {1, 20, 250, 21}}, {0, 20}, 1},
        {"asymmetric", {{1, 0, 250, 1}}, {10}, 0},
    };
    struct How {
        const char *name;
        std::vector<SendRun> copy;
    } hows[] = {
        {"for half a second", {{2, 40, 90, 4041, kFarSsrc, 2}}},
        {"to the call's end", {{2, 40, 250, 4041, kFarSsrc, 2}}},
        {"followed by its own source", {{2, 40, 90, 4041, kFarSsrc, 2}, {2, 90, 250, 7001, kStrangerSsrc}}},
    };
    for (const Where &w : wheres)
        for (const How &h : hows) {
            SCOPED_TRACE(std::string(w.name) + ", " + h.name);
            Case c = {"", 2, w.far, w.heardFrom, -1, nullptr, w.moves};
            for (const SendRun &r : h.copy) {
                c.runs.push_back(r);
                c.heardFrom.push_back(-1);
            }
            play(c);
            TearDown();
            SetUp();
        }
}

// A re-INVITE moving the far end: its old port (sending on), a port it was
// taken at before, a stranger on the address (eight, sixteen), none is
// heard while the new port is silent, however long; the new port is heard
// as soon as it sends, a new stream or the far end's own; the far end's
// stream going on from another port of the address is heard at once.
TEST_F(FarEndTableTest, AReInviteMoveHearsTheFarEndAlone)
{
    const uint32_t S = kStrangerSsrc;
    std::vector<Case> cases = {
        {"its old port sending on", 1, {{0, 0, 40, 1}, {0, 40, 250, 41}, {1, 150, 250, 301, kRenewed}}, {0, -1, 150}, 40,
         nullptr, 0},
        {"a port taken before sending on", 2, {{2, 0, 40, 1}, {2, 40, 250, 41}, {1, 150, 250, 301, kRenewed}},
         {10, -1, 150}, 40, nullptr, 0},
        {"two old ports sending its stream on after a second move", 2,
         {{0, 0, 40, 1}, {1, 40, 80, 41}, {0, 80, 250, 81}, {1, 80, 250, 81}, {2, 150, 250, 301, kRenewed}},
         {0, 40, -1, -1, 150}, 40, nullptr, 0, 80},
        {"a stranger dropped before", 2, {{0, 0, 40, 1}, {2, 10, 250, 501, S}, {1, 150, 250, 301, kRenewed}},
         {0, -1, 150}, 40, nullptr, 0},
        // The far end starts anew as at a call's start: another port of
        // its address is taken after the probation, whatever its stream.
        {"its stream going on from another port", 2, {{0, 0, 40, 1}, {2, 60, 250, 41}}, {0, 70}, 40,
         "taken from port <2>: its SDP's port <1> sent nothing", 0},
        {"a new stream from another port (asymmetric)", 2, {{0, 0, 40, 1}, {2, 60, 250, 301, kRenewed}}, {0, 70}, 40,
         "taken from port <2>: its SDP's port <1> sent nothing", 0},
        // Taken at five other ports of its address before the move: its
        // first SDP's port is an old port all the same.
        {"its first SDP's port after five moves", 6,
         {{0, 0, 20, 1}, {2, 20, 40, 21}, {3, 40, 60, 41}, {4, 60, 80, 61}, {5, 80, 100, 81}, {6, 100, 120, 101},
          {0, 130, 250, 131}},
         {0, 20, 40, 60, 80, 100, -1}, 120, nullptr, 5},
    };
    for (int strangers : {8, 16}) {
        Case c = {strangers == 8 ? "eight strangers" : "sixteen strangers", 1 + strangers,
                  {{0, 0, 40, 1}, {1, 150, 250, 41}}, {0, 150}, 40, nullptr, 0};
        for (int i = 0; i < strangers; i++) {
            c.runs.push_back({2 + i, 5 + i, 250, (uint16_t)(41 + 100 * i), S + (uint32_t)i});
            c.heardFrom.push_back(-1);
        }
        cases.push_back(c);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        play(c);
        TearDown();
        SetUp();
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
        stranger.sendTo(local, RtpPkt((uint16_t)(900 + seq), kStrangerSsrc));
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
        size_t before;    // others sending before it is named
    } rows[] = {
        {"four others, the far end first", 4, 0, 0, 0},
        {"four others, the far end last", 4, 4, 0, 0},
        {"four others, the far end between", 4, 2, 0, 0},
        {"eight others", 8, 3, 0, 0},
        {"eight others, named after its first packets", 8, 8, 2, 2},
        // The phone's own call: the far end's 200 names it.
        {"eight others all along, named after its first packets", 8, 4, 5, 8},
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
            const size_t sending = seq - 1 < row.namedAfter ? row.before : others.size();
            std::vector<const Peer *> order;
            for (size_t i = 0; i < sending; i++)
                order.push_back(others[i].get());
            order.insert(order.begin() + (long)std::min(row.farEndAt, sending), &rtp);
            othersSent += sending;
            for (const Peer *p : order)
                p->sendTo(local, p == &rtp ? RtpPkt(seq) : RtpPkt((uint16_t)(900 + seq), kStrangerSsrc));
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
// 1.2 s (60 packets) play, then the call goes on.
TEST_F(ReceiveGuardTest, AFloodBeforeTheConnectPlaysOnlyWhatTheKeepHolds)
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
    EXPECT_EQ(HeardRtp(dsp), RtpRun(41, 110));
    EXPECT_EQ(linesWith("early RTP: 60 of the far end 127.0.0.1:" + std::to_string(rtp.port) +
                        " played, 40 older of it dropped, 0 of other sources dropped"),
              1u);
}

// The far end an SDP named sends between its 200 and an ACK up to a second
// later (a 200 sent again after T1): 25 or 50 packets, 20 ms apart or
// bunched, beside 8 strangers sending as much: every one is heard, in
// order; what is older than 1.2 s at the connect is not.
TEST_F(ReceiveGuardTest, TheFarEndsEarlyPacketsAreKeptASecond)
{
    struct {
        const char *name;
        int packets, every, strangers;
        uint16_t heardFrom;
    } rows[] = {
        {"25, one a pass", 25, 1, 0, 1},
        {"50, one a pass", 50, 1, 0, 1},
        {"50 over a second", 50, 2, 0, 1},
        {"50 over a second beside 8 strangers", 50, 2, 8, 1},
        {"25 beside 8 strangers", 25, 1, 8, 1},
        {"70 over 1.4 s: the first 200 ms too old", 70, 2, 0, 11},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        openEarly();
        ASSERT_EQ(Media_SetPortFarEnd(local, local + 1, "127.0.0.1", rtp.port), 1);
        std::vector<std::unique_ptr<Peer>> others;
        for (int i = 0; i < row.strangers; i++)
            others.push_back(std::make_unique<Peer>(i % 2 ? "127.0.0.9" : "127.0.0.1"));
        for (int pass = 0; pass < row.packets * row.every; pass++) {
            if (pass % row.every == 0) {
                const uint16_t seq = (uint16_t)(1 + pass / row.every);
                for (const auto &o : others)
                    o->sendTo(local, RtpPkt((uint16_t)(900 + seq), kStrangerSsrc));
                rtp.sendTo(local, RtpPkt(seq));
            }
            Media_Proc10msTask();
        }
        takeEarly();
        EXPECT_EQ(Seqs(HeardRtp(dsp)), Seqs(RtpRun(row.heardFrom, (uint16_t)row.packets)));
        TearDown();
        SetUp();
    }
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
            stranger.sendTo(local, RtpPkt((uint16_t)k, kStrangerSsrc));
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

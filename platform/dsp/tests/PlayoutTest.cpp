// The simulated DSP's playout buffer: packets that come in order, late,
// out of order, twice or never, on a clock the test steps frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "phonetest/PhoneRoot.h"
#include "simdsp/Audio.h"
#include "simdsp/Firmware.h"
#include "simdsp/Media.h"
#include "simdsp/Playout.h"
#include "ToneBlocks.h"

namespace {

namespace fw = simdsp::firmware;

constexpr int kFrame = fw::kFrameSamples;      // 10 ms
constexpr int kPacket = fw::kPacketSamples;    // 20 ms, two frames
constexpr int kDepth = fw::kPlayoutDepthMs * 8;
constexpr int kLead = kDepth;                  // silence before the first packet

// Sample of a stream at timestamp t: unique over the test, never 0.
int16_t Code(uint32_t t) { return (int16_t)(1000 + t % 20000); }

std::vector<int16_t> Samples(uint32_t ts)
{
    std::vector<int16_t> s(kPacket);
    for (int i = 0; i < kPacket; i++)
        s[i] = Code(ts + i);
    return s;
}

struct Arrival {
    int packet;
    int frame;  // put before this frame is taken
};

struct PlayoutCase {
    const char *name;
    int packets;
    std::vector<Arrival> arrivals;
    std::set<int> missing;  // packets whose place is concealed
    uint64_t late, duplicate;
};

// Packet k sent every 20 ms (two frames), `delay` frames on its way.
std::vector<Arrival> Steady(int packets, int delay = 0)
{
    std::vector<Arrival> a;
    for (int k = 0; k < packets; k++)
        a.push_back({ k, 2 * k + delay });
    return a;
}

std::vector<Arrival> Without(std::vector<Arrival> a, int packet)
{
    std::vector<Arrival> out;
    for (const auto &x : a)
        if (x.packet != packet)
            out.push_back(x);
    return out;
}

std::vector<Arrival> Moved(std::vector<Arrival> a, int packet, int frame)
{
    for (auto &x : a)
        if (x.packet == packet)
            x.frame = frame;
    return a;
}

std::vector<Arrival> Plus(std::vector<Arrival> a, Arrival extra)
{
    a.push_back(extra);
    return a;
}

// After the first packet, the rest come in groups of three every 60 ms:
// the first of a group waits 40 ms for the last one.
std::vector<Arrival> Groups(int packets)
{
    std::vector<Arrival> a{ { 0, 0 } };
    for (int k = 1; k < packets; k++)
        a.push_back({ k, 2 * (3 * ((k - 1) / 3) + 3) });
    return a;
}

// Packets sent every 20 ms arriving 37 to 53 ms apart, two at a time.
std::vector<Arrival> Pairs(int packets)
{
    std::vector<Arrival> a;
    for (int k = 0; k < packets; k++) {
        int pair = (k + 1) / 2;
        a.push_back({ k, 4 * pair + pair % 2 });
    }
    return a;
}

void PrintTo(const PlayoutCase &c, std::ostream *os) { *os << c.name; }

class PlayoutTable : public ::testing::TestWithParam<PlayoutCase> {};

TEST_P(PlayoutTable, PlaysContinuouslyAndNothingTwice)
{
    const PlayoutCase &c = GetParam();
    simdsp::Playout jb(kDepth, kFrame);
    // Up to the last packet's place, counted from the first packet.
    int first = 0;
    for (const auto &a : c.arrivals)
        if (a.packet == 0)
            first = a.frame;
    int frames = first + kLead / kFrame + 2 * c.packets;
    std::vector<int16_t> out(frames * kFrame);
    for (int f = 0; f < frames; f++) {
        for (const auto &a : c.arrivals)
            if (a.frame == f) {
                auto s = Samples((uint32_t)(a.packet * kPacket));
                jb.put(0x1234, (uint32_t)(a.packet * kPacket), s.data(), s.size());
            }
        jb.take(&out[f * kFrame], kFrame);
    }
    // Silence for the lead, then every sample at its place, exactly once.
    const int lead = first * kFrame + kLead;
    for (int i = 0; i < lead; i++)
        ASSERT_EQ(out[i], 0) << c.name << " lead sample " << i;
    uint64_t played = 0;
    for (int k = 0; k < c.packets; k++) {
        bool missing = c.missing.count(k) != 0;
        for (int i = 0; i < kPacket; i++) {
            uint32_t t = (uint32_t)(k * kPacket + i);
            int16_t v = out[lead + t];
            if (missing) {
                ASSERT_NE(v, 0) << c.name << ": packet " << k << " concealed, not silent";
                ASSERT_NE(v, Code(t)) << c.name << ": packet " << k << " was not to be heard";
            } else {
                ASSERT_EQ(v, Code(t)) << c.name << ": packet " << k << " sample " << i;
                played++;
            }
        }
    }
    EXPECT_EQ(jb.stats().played, played) << c.name;
    EXPECT_EQ(jb.stats().late, c.late) << c.name;
    EXPECT_EQ(jb.stats().duplicate, c.duplicate) << c.name;
    EXPECT_EQ(jb.stats().restarts, 1u) << c.name;
    EXPECT_EQ(jb.stats().concealed, c.missing.size() * kPacket) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Dsp, PlayoutTable,
    ::testing::Values(PlayoutCase{ "InOrder", 30, Steady(30), {}, 0, 0 },
                      PlayoutCase{ "DelayedAlike", 30, Steady(30, 3), {}, 0, 0 },
                      PlayoutCase{ "InGroupsOfThree", 30, Groups(30), {}, 0, 0 },
                      PlayoutCase{ "TwoAtATime", 30, Pairs(30), {}, 0, 0 },
                      // Packet 5 after 6 and 7, still before its place.
                      PlayoutCase{ "Reordered", 30, Moved(Steady(30), 5, 14), {}, 0, 0 },
                      PlayoutCase{ "LateWithinDepth", 30, Moved(Steady(30), 5, 10 + 4), {}, 0, 0 },
                      PlayoutCase{ "LateByTheWholeDepth", 30, Moved(Steady(30), 5, 10 + kDepth / kFrame), {}, 0, 0 },
                      PlayoutCase{ "Lost", 30, Without(Steady(30), 5), { 5 }, 0, 0 },
                      PlayoutCase{ "TwoLost", 30, Without(Without(Steady(30), 5), 6), { 5, 6 }, 0, 0 },
                      // Its place was played 20 ms before it came.
                      PlayoutCase{ "LateBeyondDepth", 30, Moved(Steady(30), 5, 10 + 10), { 5 }, kPacket, 0 },
                      PlayoutCase{ "Twice", 30, Plus(Steady(30), { 5, 12 }), {}, 0, kPacket },
                      // Again after it was played: too late.
                      PlayoutCase{ "AgainAfterPlayed", 30, Plus(Steady(30), { 5, 20 }), {}, kPacket, 0 }),
    [](const auto &i) { return std::string(i.param.name); });

// A stream that went quiet and comes back with its timestamps where they
// were (no time passed for it) starts over at the depth; so does one that
// jumps far ahead, and a new source.
TEST(Playout, StartsOverWhenTheStreamLeavesItsPlace)
{
    simdsp::Playout jb(kDepth, kFrame);
    std::vector<int16_t> frame(kFrame);
    auto put = [&jb](uint32_t ssrc, uint32_t ts) {
        auto s = Samples(ts);
        jb.put(ssrc, ts, s.data(), s.size());
    };
    auto takeFrames = [&](int n) {
        for (int i = 0; i < n; i++)
            jb.take(frame.data(), kFrame);
    };
    put(1, 0);
    takeFrames(100);  // a second: played, concealed, then silence
    EXPECT_EQ(frame[0], 0);
    put(1, kPacket);  // wholly late and nothing waiting
    EXPECT_EQ(jb.stats().restarts, 2u);
    takeFrames(kLead / kFrame);
    jb.take(frame.data(), kFrame);
    EXPECT_EQ(frame[0], Code(kPacket)) << "heard after the lead";
    put(1, 1000000);
    EXPECT_EQ(jb.stats().restarts, 3u) << "a jump ahead";
    put(2, 1000160);
    EXPECT_EQ(jb.stats().restarts, 4u) << "a new source";
    EXPECT_EQ(jb.stats().late, 0u);
}

// What a late burst leaves waiting is worked off by cuts that are not heard:
// in a tone that matches itself a period on, a hum that never matches
// within a cut's length (each cut crossfaded into what follows), and quiet
// voice (cut like voice, never dropped whole as a pause); no step between
// two samples beyond the signal's own by more than a quarter of its level (a
// click), at most one cut's longest in any four frames (the voice sped up by
// a third at most), every frame holding the signal.
struct CutCase {
    const char *name;
    double hz, level;
};

void PrintTo(const CutCase &c, std::ostream *os) { *os << c.name; }

class PlayoutCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(PlayoutCut, IsNotHeard)
{
    const CutCase &c = GetParam();
    simdsp::Playout jb(kDepth, kFrame);
    auto packet = [&](int k) {
        std::vector<int16_t> s(kPacket);
        for (int i = 0; i < kPacket; i++)
            s[i] = (int16_t)std::lround(c.level * std::sin(2 * M_PI * c.hz * (k * kPacket + i) / 8000.0));
        return s;
    };
    double ownStep = 0;
    for (int k = 0; k < 2; k++) {
        const std::vector<int16_t> s = packet(k);
        for (int i = 1; i < kPacket; i++)
            ownStep = std::max(ownStep, (double)std::abs(s[i] - s[i - 1]));
    }
    const int before = 150, held = 10, after = 150;
    std::vector<int16_t> out;
    std::vector<uint64_t> cutAt;  // the samples cut by each frame
    auto frame = [&] {
        out.resize(out.size() + kFrame);
        jb.take(&out[out.size() - kFrame], kFrame);
        cutAt.push_back(jb.stats().cut);
    };
    auto put = [&](int k) {
        const std::vector<int16_t> s = packet(k);
        jb.put(1, (uint32_t)(k * kPacket), s.data(), s.size());
    };
    for (int k = 0; k < before; k++) {
        put(k);
        frame();
        frame();
    }
    for (int f = 0; f < 2 * held; f++)
        frame();
    const size_t resumed = out.size();
    for (int k = before; k < before + held; k++)
        put(k);
    for (int k = before + held; k < before + held + after; k++) {
        put(k);
        frame();
        frame();
    }
    ASSERT_GE(jb.stats().cut, 100u * 8) << "worked off";
    // From 100 ms after the burst to the last packet's coming.
    const size_t from = resumed + 100 * 8;
    int largest = 0;
    size_t at = 0;
    for (size_t i = from + 1; i < out.size(); i++)
        if (std::abs(out[i] - out[i - 1]) > largest) {
            largest = std::abs(out[i] - out[i - 1]);
            at = i;
        }
    EXPECT_LE(largest, ownStep + c.level / 4) << "a click " << (at - resumed) / 8 << " ms after the burst";
    for (size_t f = 4; f < cutAt.size(); f++)
        ASSERT_LE(cutAt[f] - cutAt[f - 4], 120u) << "cut in the four frames to " << (f * kFrame - resumed) / 8
                                                 << " ms after the burst";
    for (size_t f = from; f + kFrame <= out.size(); f += kFrame) {
        int loudest = 0;
        for (int i = 0; i < kFrame; i++)
            loudest = std::max(loudest, std::abs((int)out[f + i]));
        ASSERT_GT(loudest, c.level / 2) << "a frame without the signal " << (f - resumed) / 8 << " ms after the burst";
    }
}

INSTANTIATE_TEST_SUITE_P(Dsp, PlayoutCut,
                         ::testing::Values(CutCase{ "ToneThatMatches", 440, 4000 },
                                           CutCase{ "HumThatNeverMatches", 40, 8000 },
                                           CutCase{ "QuietVoice", 440, 300 }),
                         [](const auto &i) { return std::string(i.param.name); });

// Through the channel: RTP out of order reaches the earpiece in order.
TEST(Playout, TheChannelPlaysReorderedRtpInOrder)
{
    phonetest::TempPhoneRoot root;
    simdsp::Media media;
    media.setAudioDir(root.root());
    using tonetest::Cmd;
    media.command(Cmd("OpenChannelConfiguration", { { "param06", 1 } }));
    media.command(Cmd("CodecConfiguration", { { "param19", 1 } }));
    media.command(Cmd("ActivateRegularRtpChannelConfiguration",
                      { { "param07", 8 }, { "param08", 8 }, { "param15", 3 }, { "param16", 3 }, { "param12", 7 } }));
    auto rtp = [](uint16_t seq) {
        std::vector<uint8_t> p = { 0x80, 8, (uint8_t)(seq >> 8), (uint8_t)seq, 0, 0, 0, 0, 0, 0, 0, 9 };
        uint32_t ts = seq * kPacket;
        p[4] = (uint8_t)(ts >> 24);
        p[5] = (uint8_t)(ts >> 16);
        p[6] = (uint8_t)(ts >> 8);
        p[7] = (uint8_t)ts;
        // A level per packet, rising: heard out of order it would fall.
        uint8_t a = simdsp::AlawEncode((int16_t)(200 * (seq + 1)));
        p.insert(p.end(), kPacket, a);
        return p;
    };
    uint64_t now = 1000000;
    media.run(now);
    const int order[] = { 0, 2, 1, 3, 5, 4, 6, 7, 9, 8 };
    for (int k = 0; k < 10; k++) {
        media.network(0, 1, rtp((uint16_t)order[k]), now);
        now += 20000;
        media.run(now);
    }
    media.run(now + 200000);
    std::vector<int16_t> heard;
    ASSERT_TRUE(simdsp::ReadWav(root.root() + "/earpiece.wav", heard));
    std::vector<int> levels;
    for (int16_t v : heard)
        if (v != 0 && (levels.empty() || levels.back() != v))
            levels.push_back(v);
    ASSERT_GE(levels.size(), 10u) << "every packet heard";
    for (size_t i = 1; i < 10; i++)
        EXPECT_GT(levels[i], levels[i - 1]) << "level " << i;
    auto view = media.channel(0);
    EXPECT_EQ(view.playout.played, 10u * kPacket);
    EXPECT_EQ(view.playout.late + view.playout.duplicate, 0u);
}

// A channel playing to the earpiece, its RTP set up (A-law).
// Whether the earpiece holds sent whole from its first sound on, each
// sample at its place; at: where that first sound is in heard.
::testing::AssertionResult HeardWholeFromItsFirst(const std::vector<int16_t> &heard,
                                                  const std::vector<int16_t> &sent, long *at)
{
    const auto first = std::find_if(heard.begin(), heard.end(), [](int16_t v) { return v != 0; });
    *at = first - heard.begin();
    if (heard.end() - first < (long)sent.size())
        return ::testing::AssertionFailure() << "the stream's end not heard";
    size_t wrong = 0, firstWrong = sent.size();
    for (size_t i = 0; i < sent.size(); i++)
        if (first[(long)i] != sent[i]) {
            wrong++;
            firstWrong = std::min(firstWrong, i);
        }
    if (wrong)
        return ::testing::AssertionFailure() << wrong << " samples not at their place, the first " << firstWrong
                                             << " after the stream's start";
    return ::testing::AssertionSuccess();
}

struct EarpieceChannel {
    EarpieceChannel()
    {
        media.setAudioDir(root.root());
        media.command(tonetest::Cmd("OpenChannelConfiguration", { { "param06", 1 } }));
        media.command(tonetest::Cmd("CodecConfiguration", { { "param19", 1 } }));
        rtpSetUp("ActivateRegularRtpChannelConfiguration", 7);
        media.setReceiveTimes([this] { return kernel ? times.get() : nullptr; });
        media.run(now);
    }
    // The daemon's note of a packet: the kernel received it at receivedMs
    // (board clock), it waited waitedMs in the host.
    // droppedPort: the daemon's sender check dropped it, from that port.
    void received(const std::vector<uint8_t> &p, uint64_t receivedMs, uint64_t waitedMs, uint16_t droppedPort = 0)
    {
        RxTime &t = times->slot[times->next++ % RX_TIMES_SLOTS];
        t.droppedPort = droppedPort;
        t.ssrc = (uint32_t)p[8] << 24 | (uint32_t)p[9] << 16 | (uint32_t)p[10] << 8 | p[11];
        t.seq = (uint16_t)(p[2] << 8 | p[3]);
        t.timestamp = (uint32_t)p[4] << 24 | (uint32_t)p[5] << 16 | (uint32_t)p[6] << 8 | p[7];
        t.receivedNs = (int64_t)(receivedMs + 1) * 1000000;
        t.waitUs = (uint32_t)(waitedMs * 1000);
    }
    void rtpSetUp(const char *name, uint32_t ssrc)
    {
        media.command(tonetest::Cmd(name, { { "param07", 8 }, { "param08", 8 }, { "param15", 3 }, { "param16", 3 }, { "param12", ssrc } }));
    }
    // Packet seq of the far end's 440 Hz tone at ts; its samples as the
    // earpiece is to play them (A-law never decodes to 0).
    std::vector<uint8_t> tone(uint16_t seq, uint32_t ts, std::vector<int16_t> *decoded = nullptr, double level = 8000)
    {
        std::vector<uint8_t> p = { 0x80, 8, (uint8_t)(seq >> 8), (uint8_t)seq, (uint8_t)(ts >> 24), (uint8_t)(ts >> 16),
                                   (uint8_t)(ts >> 8), (uint8_t)ts, 0, 0, 0x12, 0x34 };
        for (int i = 0; i < kPacket; i++) {
            const uint8_t a = simdsp::AlawEncode((int16_t)std::lround(level * std::sin(2 * M_PI * 440 * (ts + i) / 8000.0)));
            p.push_back(a);
            if (decoded)
                decoded->push_back(simdsp::AlawDecode(a));
        }
        return p;
    }
    // The packet arrives, then the clock steps by ms.
    void send(const std::vector<uint8_t> &p, uint64_t ms)
    {
        received(p, now / 1000, 0);
        media.network(0, 1, p, now);
        step(ms);
    }
    void step(uint64_t ms)
    {
        now += ms * 1000;
        media.run(now);
    }
    std::vector<int16_t> earpiece() const
    {
        std::vector<int16_t> s;
        EXPECT_TRUE(simdsp::ReadWav(root.root() + "/earpiece.wav", s));
        return s;
    }
    std::string log() const
    {
        std::string all;
        for (const std::string &l : media.log())
            all += l + "\n";
        return all;
    }
    phonetest::TempPhoneRoot root;
    simdsp::Media media;
    // What the daemon noted of the packets' kernel receive times.
    std::unique_ptr<RxTimes> times = std::make_unique<RxTimes>();
    bool kernel = true;
    uint64_t now = 1000000;
};

// A stream through the channel on a stepped clock, from its first packet:
// every sample at its place after it, none missing, while the host sets up
// the channel's RTP again with new sources of its own (an update, then an
// activation): what the channel receives plays on.
TEST(Playout, TheChannelPlaysAStreamWholeFromItsFirstPacket)
{
    EarpieceChannel ch;
    const int packets = 50;
    std::vector<int16_t> sent;
    // The first packet comes 3 ms into a frame, the rest every 20 ms.
    ch.now += 3000;
    for (int k = 0; k < packets; k++) {
        ch.media.network(0, 1, ch.tone((uint16_t)k, 5000 + (uint32_t)k * kPacket, &sent), ch.now);
        if (k == 10)
            ch.rtpSetUp("UpdateRegularRtpChannelConfiguration", 8);
        if (k == 30)
            ch.rtpSetUp("ActivateRegularRtpChannelConfiguration", 9);
        ch.step(20);
    }
    ch.step(200);
    const std::vector<int16_t> heard = ch.earpiece();
    long first = 0;
    EXPECT_TRUE(HeardWholeFromItsFirst(heard, sent, &first));
    EXPECT_EQ(ch.media.channel(0).playout.restarts, 1u);
    EXPECT_LE(first * 1000 / simdsp::kSampleRate, fw::kPlayoutDepthMs + 10)
        << "ms to the first packet heard";
    EXPECT_NE(ch.log().find("RTP packet 0 starts the stream"), std::string::npos) << ch.log();
}

// A call's first packets reach the phone on their pace and are held until
// it connects (the far end sends between its 200 and the ACK), then come to
// the DSP together: the stream plays whole from its first packet, no voice
// cut, no "runs behind" line, its wait worked off in its pauses alone
// (a steady tone has none: nothing is cut). The first packet handed on a
// few ms late by a busy host, the rest on time: not brought sooner, as it
// never came late on the wire.
TEST(Playout, FirstPacketsTheCallHeldPlayWholeFromTheFirst)
{
    struct {
        const char *name;
        uint32_t heldMs;    // the first packets waited in the phone
        int heldPackets;
        bool pauses;        // quiet packets between loud ones
        const char *notLogged;
        int perFrame = 0;   // held ones handed on so many a frame (0: all at once)
        int alone = 0;      // the first ones handed on a frame before the rest
    } rows[] = {
        { "eight packets held 160 ms, a steady tone", 160, 8, false, "the playout runs" },
        { "eight packets held 160 ms, with pauses", 160, 8, true, "the playout runs" },
        // (a frame played before the rest came: the held start is not yet
        // all there, and plays out within the first window)
        { "eight packets held 160 ms, the first a frame before the rest", 160, 8, false, "the playout runs", 0, 1 },
        { "the first handed on 15 ms late", 15, 1, false, "sooner" },
        { "fifty packets held 1000 ms (an ACK a second after the 200), a steady tone", 1000, 50, false,
          "the playout runs" },
        { "fifty packets held 1000 ms, handed on one a frame", 1000, 50, false, "the playout runs", 1 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EarpieceChannel ch;
        ch.kernel = true;
        std::vector<int16_t> sent;
        const int packets = 120;
        const uint64_t startMs = ch.now / 1000;
        auto level = [&](int k) { return row.pauses && (k / 5) % 2 ? 0.0 : 8000.0; };
        for (uint32_t ms = 0; ms < row.heldMs; ms += 5)
            ch.step(5);
        uint16_t seq = 0;
        for (; seq < row.heldPackets; seq++) {
            const uint64_t sentMs = startMs + seq * 20u;
            const std::vector<uint8_t> p = ch.tone(seq, seq * (uint32_t)kPacket, &sent, level(seq));
            ch.received(p, sentMs, ch.now / 1000 - sentMs);
            ch.media.network(0, 1, p, ch.now);
            if ((row.perFrame && seq % row.perFrame == row.perFrame - 1) || seq + 1 == row.alone)
                ch.step(10);
        }
        // The rest on their pace from where the held ones stood.
        while (ch.now / 1000 < startMs + seq * 20u)
            ch.step(1);
        for (; seq < packets; seq++)
            ch.send(ch.tone(seq, seq * (uint32_t)kPacket, &sent, level(seq)), 20);
        ch.step(200 + row.heldMs);
        const std::string log = ch.log();
        EXPECT_EQ(log.find(row.notLogged), std::string::npos) << log;
        EXPECT_EQ(ch.media.channel(0).playout.restarts, 1u) << log;
        if (!row.pauses) {
            EXPECT_EQ(ch.media.channel(0).playout.cut, 0u) << log;
            long first = 0;
            EXPECT_TRUE(HeardWholeFromItsFirst(ch.earpiece(), sent, &first)) << log;
        } else {
            EXPECT_EQ(ch.media.channel(0).playout.cut % kFrame, 0u) << "only whole quiet frames skipped\n" << log;
            EXPECT_GT(ch.media.channel(0).playout.cut, 0u) << "the wait worked off in the pauses\n" << log;
        }
    }
}

// The far end's packets the phone dropped before the first it handed on
// (its early keep full, or too old) are told with the stream's start, by
// their port; a stranger's drops beside them are not.
TEST(Playout, PacketsDroppedBeforeTheStreamsStartAreTold)
{
    EarpieceChannel ch;
    ch.kernel = true;
    for (uint16_t seq = 0; seq < 10; seq++) {
        ch.received(ch.tone(seq, seq * (uint32_t)kPacket), ch.now / 1000, 0, 40000);
        std::vector<uint8_t> other = ch.tone((uint16_t)(seq + 1), seq * (uint32_t)kPacket);
        other[11] ^= 0x77;
        ch.received(other, ch.now / 1000, 0, 40002);
    }
    for (uint16_t seq = 10; seq < 40; seq++)
        ch.send(ch.tone(seq, seq * (uint32_t)kPacket), 20);
    ch.step(100);
    const std::string log = ch.log();
    EXPECT_NE(log.find("RTP packet 10 starts the stream (source "), std::string::npos) << log;
    EXPECT_NE(log.find(", the phone dropped its packets before it (10 noted), from port 40000 (10) (tick"), std::string::npos)
        << log;
}

// A call's first packets held on their way (or in the phone, as it sets up
// the call) and the next ones on time: the stream is placed by the packet
// that came soonest on its pace, before any of it is heard. And the DSP
// serviced a little after each frame is due, draining its ring before it
// runs the frames (as on a board that wakes on its jiffies), the first
// packet drained after its frame ran, the rest before theirs: the frames
// taken late do not count packets that came after their time as waiting.
// Nothing waits beyond the depth, so nothing is worked off (no "runs
// behind", no cut), the stream is whole from its first packet, and a packet
// on time is heard a depth after it came.
struct StartCase {
    const char *name;
    std::vector<int> firstMs;  // when the first packets came (the rest: 20 ms each)
    uint64_t serviceLagUs;     // the DSP serviced this long after each frame is due
};

void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

class StreamStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(StreamStart, NothingWaitsBeyondTheDepth)
{
    const StartCase &c = GetParam();
    EarpieceChannel ch;
    // The channel's first run started the frame clock: frames are due from
    // a frame after it.
    const uint64_t firstFrameUs = ch.now + fw::kFrameUs;
    const uint64_t t0 = firstFrameUs + (c.serviceLagUs ? c.serviceLagUs : 3000);
    const int packets = 60;
    std::vector<uint64_t> cameUs;
    for (int k = 0; k < packets; k++)
        cameUs.push_back(t0 + 1000 * (uint64_t)(k < (int)c.firstMs.size() ? c.firstMs[k] : 20 * k));
    std::vector<int16_t> sent;
    const uint64_t endUs = cameUs.back() + 200000;
    uint64_t service = firstFrameUs + c.serviceLagUs;
    for (size_t k = 0; ch.now < endUs;) {
        // Each service drains what came by then, then runs the frames due.
        ch.now = std::min(k < cameUs.size() ? cameUs[k] : UINT64_MAX, service);
        for (; k < cameUs.size() && cameUs[k] == ch.now; k++) {
            const std::vector<uint8_t> p = ch.tone((uint16_t)k, 5000 + (uint32_t)k * kPacket, &sent);
            ch.received(p, ch.now / 1000, 0);
            ch.media.network(0, 1, p, ch.now);
        }
        ch.media.run(ch.now);
        if (ch.now == service)
            service += fw::kFrameUs;
    }
    const std::string log = ch.log();
    EXPECT_EQ(log.find("the playout runs"), std::string::npos) << log;
    EXPECT_EQ(ch.media.channel(0).playout.cut, 0u) << log;
    long first = 0;
    EXPECT_TRUE(HeardWholeFromItsFirst(ch.earpiece(), sent, &first)) << log;
    // The earpiece's sample i sounds i samples after the first frame's time.
    const uint64_t lastHeardUs =
        firstFrameUs + (uint64_t)(first + (packets - 1) * kPacket) * 1000000 / simdsp::kSampleRate;
    const long waitedMs = (long)(lastHeardUs - cameUs.back()) / 1000;
    EXPECT_GE(waitedMs, fw::kPlayoutDepthMs) << log;
    EXPECT_LT(waitedMs, fw::kPlayoutDepthMs + 10) << log;
}

INSTANTIATE_TEST_SUITE_P(Dsp, StreamStart,
                         ::testing::Values(StartCase{ "OnTime", {}, 0 },
                                           StartCase{ "FirstHeld18ms", { 18 }, 0 },
                                           StartCase{ "FirstTwoHeld", { 40, 40 }, 0 },
                                           StartCase{ "FirstThreeTogether", { 40, 40, 40 }, 0 },
                                           StartCase{ "ServicedAfterTheFramesAreDue", { 1 }, 3760 }),
                         [](const auto &i) { return std::string(i.param.name); });

// A late burst (200 ms of the far end's packets held on the way, then come
// together) or a stall of the phone (150 ms: received on time, waited in the
// host) leaves the playout behind by its length less the depth (the first
// of them heard at once, the rest waiting); that is worked off within two
// seconds, the delay from a packet's timestamp to its sound back within
// 40 ms of before, and the log says by how much it ran behind and when it
// caught up. From silence the quiet frames go; from a tone, cuts of it that
// leave no frame quiet.
struct CatchUpCase {
    const char *name;
    uint32_t heldMs;
    bool inTheHost;
    double level;  // of the stream between its markers
};

void PrintTo(const CatchUpCase &c, std::ostream *os) { *os << c.name; }

class PlayoutCatchUp : public ::testing::TestWithParam<CatchUpCase> {};

TEST_P(PlayoutCatchUp, TheDelayComesBackToTheDepth)
{
    const CatchUpCase &c = GetParam();
    EarpieceChannel ch;
    constexpr int kEvery = 25;  // a loud marker packet every 500 ms
    const int before = 150, after = 200;
    auto packet = [&](int k) {
        return ch.tone((uint16_t)k, (uint32_t)k * kPacket, nullptr, k % kEvery ? c.level : 16000);
    };
    for (int k = 0; k < before; k++)
        ch.send(packet(k), 20);
    const int held = (int)c.heldMs / 20;
    const uint64_t heldFrom = ch.now / 1000;
    for (uint32_t ms = 0; ms < c.heldMs; ms += 10)
        ch.step(10);
    for (int k = before; k < before + held; k++) {
        const uint64_t sentMs = heldFrom + (uint64_t)(k - before) * 20;
        ch.received(packet(k), c.inTheHost ? sentMs : ch.now / 1000, c.inTheHost ? ch.now / 1000 - sentMs : 0);
        ch.media.network(0, 1, packet(k), ch.now);
    }
    const uint64_t resumedMs = ch.now / 1000;
    for (int k = before + held; k < before + held + after; k++)
        ch.send(packet(k), 20);
    ch.step(200);

    // Each marker's delay: its first loud sample's place in the earpiece
    // less its timestamp, in samples.
    const std::vector<int16_t> heard = ch.earpiece();
    std::vector<long> delay;
    for (size_t i = 0; i < heard.size(); i++)
        if (std::abs(heard[i]) > 12000) {
            delay.push_back((long)i - (long)(delay.size() * kEvery * kPacket));
            i += kEvery * kPacket / 2;
        }
    ASSERT_EQ(delay.size(), (size_t)(before + held + after + kEvery - 1) / kEvery) << "markers heard";
    const long was = delay[before / kEvery - 1];
    // From 2 s after the stream resumed on.
    const size_t settled = (size_t)(before + held + 100) / kEvery + 1;
    for (size_t m = settled; m < delay.size(); m++)
        EXPECT_LE(std::abs(delay[m] - was), 40 * 8) << "marker " << m << ": delay " << delay[m] * 1000 / 8000
                                                     << " ms, before " << was * 1000 / 8000 << " ms\n"
                                                     << ch.log();
    const std::string log = ch.log();
    const std::string key = "the playout runs ";
    const size_t at = log.find(key);
    ASSERT_NE(at, std::string::npos) << log;
    const long behind = atol(log.c_str() + at + key.size());
    EXPECT_GE(behind + fw::kPlayoutDepthMs + 20, (long)c.heldMs) << log;
    EXPECT_LE(behind + fw::kPlayoutDepthMs, (long)c.heldMs + 20) << log;
    unsigned workedOff = 0, inMs = 0;
    const size_t caught = log.find("the playout caught up: ");
    ASSERT_NE(caught, std::string::npos) << log;
    ASSERT_EQ(sscanf(log.c_str() + caught, "the playout caught up: %u ms worked off in %u ms", &workedOff, &inMs), 2);
    EXPECT_GE((long)workedOff, behind) << log;
    EXPECT_LE(inMs, 2000u) << log;
    EXPECT_EQ(ch.media.channel(0).playout.cut / 8, workedOff);
    if (c.level > 0) {
        // From 100 ms after the stream resumed: every frame holds the tone.
        const size_t from = heard.size() - (size_t)(ch.now / 1000 - resumedMs - 100) * 8;
        for (size_t f = from; f + kFrame <= heard.size() - 200 * 8; f += kFrame) {
            int loudest = 0;
            for (int i = 0; i < kFrame; i++)
                loudest = std::max(loudest, std::abs((int)heard[f + i]));
            ASSERT_GT(loudest, (int)c.level / 2) << "a quiet frame " << (heard.size() - f) / 8 << " ms before the end";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dsp, PlayoutCatchUp,
                         ::testing::Values(CatchUpCase{ "LateBurstInSilence", 200, false, 0 },
                                           CatchUpCase{ "LateBurstInATone", 200, false, 4000 },
                                           CatchUpCase{ "StallInSilence", 150, true, 0 },
                                           CatchUpCase{ "StallInATone", 150, true, 4000 }),
                         [](const auto &i) { return std::string(i.param.name); });

// Voice not heard in a stream is logged with its true cause: a far end
// that sent nothing for a while (its numbers go on: a hold) is no loss;
// packets numbered but never come are lost on the way; packets sent on
// time that come together after their place were held: by the phone when
// the kernel received them on time and they waited in the host (or the
// DSP's tick came late, or the board's loop did not run), on the way when
// the kernel received them late. Without the kernel's times no place is
// named.
// Packets the daemon's sender check dropped (the far end sending from a
// port the call did not take) are the phone's drop, named with the port;
// a pause after which the far end's timestamps jumped (stood still, or
// went back: a hold, a mute) is its pause, not a late arrival.
// A late burst is told as late on the way from the kernel's receive times
// of all its packets: handed on to the DSP one a frame (the stretch heard
// again before its last one came), handed on so by a busy host with a
// hitch of 40 ms after its fourth, or drained by the far end 4 ms apart.
enum class Gap {
    Held, Lost, HeldInTheHost, HeldOnTheWay, LateTick, BoardHeld, NoKernelTimes, Dropped, HandedOnSlowly,
    HandedOnUnevenly, Drained, NewStream, AheadAndBack
};

struct SilenceCase {
    const char *name;
    Gap gap;
    uint16_t skipSeq;   // numbers the far end used meanwhile, not sent (Held, Lost)
    uint32_t skipMs;    // time that passed for it
    const char *logged, *notLogged;
    uint32_t tsLagMs = 0;  // how far its timestamps fell behind the time passed (Held)
};

void PrintTo(const SilenceCase &c, std::ostream *os) { *os << c.name; }

class StreamSilence : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(StreamSilence, IsLoggedWithItsReason)
{
    const SilenceCase &c = GetParam();
    EarpieceChannel ch;
    ch.kernel = c.gap != Gap::NoKernelTimes;
    uint16_t seq = 0;
    uint32_t ts = 0;
    bool renewed = false;
    for (int k = 0; k < 20; k++, seq++, ts += kPacket)
        ch.send(ch.tone(seq, ts), 20);
    if (c.gap == Gap::Held || c.gap == Gap::Lost) {
        for (uint32_t ms = 0; ms < c.skipMs; ms += 10)
            ch.step(10);
        seq = (uint16_t)(seq + c.skipSeq);
        ts += (c.skipMs - c.tsLagMs) * 8;
    } else if (c.gap == Gap::AheadAndBack) {
        // A pause, then one packet skipSeq ahead (a copy of the stream), the
        // stream going on from where it was.
        for (uint32_t ms = 0; ms < c.skipMs; ms += 10)
            ch.step(10);
        ts += c.skipMs * 8;
        ch.send(ch.tone((uint16_t)(seq + c.skipSeq), ts), 20);
        seq++;
        ts += kPacket;
    } else if (c.gap == Gap::NewStream) {
        renewed = true;
        seq = 7000;
        ts = 555555;
    } else if (c.gap == Gap::Dropped) {
        // Sent on time from another port: noted, never handed on.
        for (uint32_t ms = 0; ms < c.skipMs; ms += 20, seq++, ts += kPacket) {
            ch.received(ch.tone(seq, ts), ch.now / 1000, 0, 40000);
            ch.step(20);
        }
    } else if (c.gap == Gap::HandedOnSlowly || c.gap == Gap::HandedOnUnevenly || c.gap == Gap::Drained) {
        for (uint32_t ms = 0; ms < c.skipMs; ms += 10)
            ch.step(10);
        const uint64_t came = ch.now / 1000;
        for (uint32_t k = 0; k < c.skipMs / 20; k++, seq++, ts += kPacket) {
            const bool slowly = c.gap != Gap::Drained;
            ch.received(ch.tone(seq, ts), slowly ? came : ch.now / 1000, slowly ? ch.now / 1000 - came : 0);
            ch.media.network(0, 1, ch.tone(seq, ts), ch.now);
            ch.step(!slowly ? 4 : c.gap == Gap::HandedOnUnevenly && k == 3 ? 40 : 10);
        }
    } else {
        // The far end sends on time; its packets come to the DSP together at
        // the end, received by the kernel on time (held in the host) or
        // together (held on the way).
        const uint64_t start = ch.now / 1000;
        if (c.gap == Gap::LateTick) {
            ch.step(c.skipMs);
        } else {
            for (uint32_t ms = 10; ms <= c.skipMs; ms += 10) {
                ch.media.boardStall(c.gap == Gap::BoardHeld ? ms * 1000 : 0);
                ch.step(10);
            }
            ch.media.boardStall(0);
        }
        for (uint32_t ms = 0; ms < c.skipMs; ms += 20, seq++, ts += kPacket) {
            const bool onTime = c.gap != Gap::HeldOnTheWay;
            ch.received(ch.tone(seq, ts), onTime ? start + ms : ch.now / 1000, onTime ? c.skipMs - ms : 0);
            ch.media.network(0, 1, ch.tone(seq, ts), ch.now);
        }
    }
    for (int k = 0; k < 20; k++, seq++, ts += kPacket) {
        std::vector<uint8_t> p = ch.tone(seq, ts);
        if (renewed)
            p[11] = 0x56;
        ch.send(p, 20);
    }
    const std::string log = ch.log();
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_EQ(log.find(c.notLogged), std::string::npos) << log;
    // The line places the stretch in the earpiece: the frame before it
    // holds the tone (A-law never decodes to 0); past the concealment's
    // fade the earpiece is silent to its end.
    const std::string key = "channel 0 (earpiece.wav from sample ";
    const size_t at = log.find(key);
    ASSERT_NE(at, std::string::npos) << log;
    size_t from = 0, ms = 0;
    ASSERT_EQ(sscanf(log.c_str() + at + key.size(), "%zu): %zu ms", &from, &ms), 2) << log;
    const std::vector<int16_t> ear = ch.earpiece();
    ASSERT_GE(from, (size_t)kFrame);
    ASSERT_LE(from + ms * 8, ear.size()) << log;
    for (size_t i = from - kFrame; i < from; i++)
        ASSERT_NE(ear[i], 0) << "sample " << i << " before the stretch at " << from;
    for (size_t i = from + 400; i < from + ms * 8; i++)
        ASSERT_EQ(ear[i], 0) << "sample " << i << " of the stretch at " << from << ", " << ms << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Dsp, StreamSilence,
    ::testing::Values(SilenceCase{ "Held", Gap::Held, 0, 4680, "without voice: nothing came from the far end", "not heard" },
                      SilenceCase{ "Lost", Gap::Lost, 3, 60, "received voice not heard: 3 packets lost on the way",
                                   "nothing came" },
                      SilenceCase{ "HeldInTheHost", Gap::HeldInTheHost, 0, 140,
                                   "the phone's own stall, a late receive: the far end's packets waited up to 140 ms "
                                   "in the host after the kernel received them, and reached it at most 0 ms after "
                                   "their place",
                                   "on the way" },
                      SilenceCase{ "HeldOnTheWay", Gap::HeldOnTheWay, 0, 140,
                                   "of received voice not heard: a late burst, late on the way: the far end's packets "
                                   "came together after a gap, up to 140 ms after their place, each less late (kernel "
                                   "receive times: 8 came meanwhile, waiting in the host at most 0 ms)",
                                   "own stall" },
                      SilenceCase{ "LateTick", Gap::LateTick, 0, 140,
                                   "the phone's own stall, a late tick: the DSP's ticks came up to 130 ms late",
                                   "nothing came" },
                      SilenceCase{ "BoardHeld", Gap::BoardHeld, 0, 140,
                                   "without voice: the board's own stall: simboard did not run for 140 ms",
                                   "phone's own" },
                      SilenceCase{ "NoKernelTimes", Gap::NoKernelTimes, 0, 140,
                                   "of received voice not heard: a late burst: the far end's packets came together "
                                   "after a gap, up to 140 ms after their place, each less late (no kernel receive "
                                   "times: where they were held is not known",
                                   "own stall" },
                      SilenceCase{ "DroppedByThePhone", Gap::Dropped, 0, 2000,
                                   "the phone dropped the far end's packets: 100 of them dropped by the daemon's "
                                   "sender check, from port 40000 (100), not the one the call takes; 0 lost on the way",
                                   "packets lost on the way" },
                      SilenceCase{ "HeldTimestampsStill", Gap::Held, 0, 3000,
                                   "without voice: nothing came from the far end (a hold, or its packets paused): its "
                                   "timestamps then ran 3000 ms short",
                                   "not heard", 3000 },
                      SilenceCase{ "HeldTimestampsBack", Gap::Held, 0, 500,
                                   "without voice: nothing came from the far end (a hold, or its packets paused): its "
                                   "timestamps then ran 1500 ms short",
                                   "not heard", 1500 },
                      SilenceCase{ "HandedOnSlowly", Gap::HandedOnSlowly, 0, 200,
                                   "of received voice not heard: a late burst, late on the way: the far end's packets "
                                   "came together after a gap, up to 200 ms after their place, each less late (kernel "
                                   "receive times: 4 came meanwhile, waiting in the host at most 30 ms)",
                                   "nothing came" },
                      SilenceCase{ "HandedOnUnevenly", Gap::HandedOnUnevenly, 0, 200,
                                   "of received voice not heard: a late burst, late on the way: the far end's packets "
                                   "came together after a gap, up to 200 ms after their place, each less late (kernel "
                                   "receive times: ",
                                   "nothing came" },
                      // Its numbers jumped across a long outage (65 s, and a
                      // jump of 5,000 in 1 s): beyond the window, counted
                      // over, yet told with the packets they say were lost.
                      SilenceCase{ "AnOutageOf65S", Gap::Held, 3250, 65000,
                                   "without voice: an outage of the far end's stream: its numbers came back 3251 on, "
                                   "3250 of its packets lost by them",
                                   "none lost" },
                      SilenceCase{ "AJumpOf5000", Gap::Held, 5000, 1000,
                                   "without voice: an outage of the far end's stream: its numbers came back 5001 on, "
                                   "5000 of its packets lost by them",
                                   "none lost" },
                      // A jump with no pause (one packet lost at it): its
                      // timestamps ran on by two packets.
                      SilenceCase{ "AJumpWithNoPause", Gap::Lost, 5000, 20,
                                   "without voice: the far end's numbers jumped 5001 on with no pause: its timestamps "
                                   "ran on at its pace",
                                   "an outage" },
                      // Numbers 4,000 ahead, then back where they were: what
                      // they came back by is told as it is.
                      SilenceCase{ "AheadAndBack", Gap::AheadAndBack, 4000, 200,
                                   "without voice: an outage of the far end's stream: its numbers came back 2 on, 1 of "
                                   "its packets lost by them",
                                   "6553" },
                      SilenceCase{ "ANewStream", Gap::NewStream, 0, 0,
                                   "without voice: the far end started a new stream (source 00001256, before 00001234)",
                                   "nothing came" },
                      SilenceCase{ "Drained", Gap::Drained, 0, 200,
                                   "of received voice not heard: a late burst, late on the way: the far end's packets "
                                   "came together after a gap, up to 200 ms after their place, each less late",
                                   "nothing came" }),
    [](const auto &i) { return std::string(i.param.name); });

// A stretch whose stream was renewed meanwhile (another source, then the
// far end's again) counts the jumps of the reception it ends in alone: an
// earlier jump of the far end's numbers is no part of it, no count wraps.
TEST(Playout, AStretchCountsOnlyTheJumpsOfItsOwnReception)
{
    EarpieceChannel ch;
    uint16_t seq = 0;
    uint32_t ts = 0;
    for (int k = 0; k < 20; k++, seq++, ts += kPacket)
        ch.send(ch.tone(seq, ts), 20);
    // An outage it counted through: heard again after it.
    for (int ms = 0; ms < 1000; ms += 10)
        ch.step(10);
    seq = (uint16_t)(seq + 5000);
    ts += 8000;
    for (int k = 0; k < 20; k++, seq++, ts += kPacket)
        ch.send(ch.tone(seq, ts), 20);
    // A pause, a packet of another source, then the far end's own again.
    for (int ms = 0; ms < 300; ms += 10)
        ch.step(10);
    ts += 2400;
    std::vector<uint8_t> other = ch.tone(1, ts);
    other[11] ^= 0x77;
    ch.send(other, 20);
    ts += kPacket;
    for (int k = 0; k < 20; k++, seq++, ts += kPacket)
        ch.send(ch.tone(seq, ts), 20);
    const std::string log = ch.log();
    EXPECT_EQ(log.find("1844674407"), std::string::npos) << log;
    EXPECT_EQ(log.find("came back"), log.rfind("came back")) << "the outage told again\n" << log;
    EXPECT_NE(log.find("ms without voice: nothing came from the far end"), std::string::npos) << log;
}

// A silence that lasts to the call's end is told as its RTP closes: the far
// end's stream that stopped (3 s), a call never heard whose every packet
// the daemon's sender check dropped (5.4 s); a hang-up's short silence is
// not.
TEST(Playout, ASilenceToTheCallsEndIsTold)
{
    struct {
        const char *name;
        int heardFirst;   // packets heard before it
        uint32_t silentMs;
        bool dropped;     // its packets sent on, dropped by the daemon
        const char *logged;
    } rows[] = {
        { "the far end stopped", 20, 3000, false,
          "channel 0 (earpiece.wav from sample 3600): 2950 ms without voice to the call's end: 0 packets of the far "
          "end came to the DSP meanwhile; 0 dropped by the daemon's sender check" },
        { "every packet dropped", 0, 5400, true,
          "channel 0: 5400 ms without voice to the call's end (none heard in the call): 0 packets of the far end came "
          "to the DSP meanwhile; 270 dropped by the daemon's sender check, from port 40000 (270)" },
        { "a hang-up", 20, 200, false, nullptr },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EarpieceChannel ch;
        uint16_t seq = 0;
        uint32_t ts = 0;
        for (int k = 0; k < row.heardFirst; k++, seq++, ts += kPacket)
            ch.send(ch.tone(seq, ts), 20);
        for (uint32_t ms = 0; ms < row.silentMs; ms += 20, seq++, ts += kPacket) {
            if (row.dropped)
                ch.received(ch.tone(seq, ts), ch.now / 1000, 0, 40000);
            ch.step(20);
        }
        ch.media.command(tonetest::Cmd("CloseRegularRtpChannelConfiguration", {}));
        const std::string log = ch.log();
        EXPECT_EQ(log.find("without voice to the call's end") != std::string::npos, row.logged != nullptr) << log;
        if (row.logged) {
            EXPECT_NE(log.find(row.logged), std::string::npos) << log;
        }
    }
}

}  // namespace

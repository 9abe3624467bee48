// Two DSPs in a call on one stepped board clock: each side's microphone a
// steady tone, its RTP handed to the other side's host at once and taken
// by that DSP at its next tick, as the DSP drains its ring before it runs
// its frames. One side's tick is held back: it catches up every frame it
// missed, so what it sends and what it plays lose nothing; the far side
// logs what came too late for it and why.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "phonetest/PhoneRoot.h"
#include "simdsp/Audio.h"
#include "simdsp/Firmware.h"
#include "simdsp/Media.h"
#include "ToneBlocks.h"

namespace {

namespace fw = simdsp::firmware;

constexpr uint64_t kTickUs = fw::kFrameUs;
using tonetest::BlockDb;
using tonetest::kBlock;
using tonetest::kQuietDb;
using tonetest::Cmd;

using Bytes = std::vector<uint8_t>;

// 20 ms blocks below kQuietDb from the first loud one on (the last,
// partial block left out).
std::vector<size_t> QuietBlocks(const std::vector<int16_t> &s)
{
    std::vector<size_t> quiet;
    bool heard = false;
    for (size_t b = 0; (b + 1) * kBlock <= s.size(); b++) {
        bool loud = BlockDb(&s[b * kBlock], kBlock) >= kQuietDb;
        heard = heard || loud;
        if (heard && !loud)
            quiet.push_back(b);
    }
    return quiet;
}

// One phone's DSP: its microphone a tone of hz, handset in and out.
struct Side {
    Side(const std::string &dir, double hz) : dir(dir)
    {
        mkdir(dir.c_str(), 0700);
        {
            // A second of the tone: a whole number of periods, so the loop
            // has no step.
            simdsp::WavWriter mic(dir + "/handset-mic.wav");
            std::vector<int16_t> s(simdsp::kSampleRate);
            for (size_t i = 0; i < s.size(); i++)
                s[i] = (int16_t)std::lround(8000 * std::sin(2 * M_PI * hz * (double)i / simdsp::kSampleRate));
            mic.write(s.data(), s.size());
        }
        media.setAudioDir(dir);
        media.command(Cmd("OpenChannelConfiguration", { { "param06", 1 } }));
        media.command(Cmd("CodecConfiguration", { { "param19", 1 }, { "param14", 1 } }));
    }
    // Its RTP starts: it sends from its next packet on.
    void activate(uint32_t ssrc)
    {
        media.command(Cmd("ActivateRegularRtpChannelConfiguration", { { "param07", 8 },
                                                                       { "param08", 8 },
                                                                       { "param15", 3 },
                                                                       { "param16", 3 },
                                                                       { "param12", ssrc } }));
    }
    // A tick: the packets its host put in the ring, then the frames due.
    void tick(uint64_t now, Side &far)
    {
        for (const Bytes &p : ring)
            media.network(0, 1, p, now);
        ring.clear();
        media.run(now);
        for (const simdsp::Packet &p : media.takeOutput())
            if (p.network && p.bytes.size() > 16 && p.bytes[3] == 1) {
                Bytes rtp(p.bytes.begin() + 4, p.bytes.end());
                sent.push_back(rtp);
                far.ring.push_back(rtp);
            }
    }
    std::vector<int16_t> earpiece() const
    {
        std::vector<int16_t> s;
        EXPECT_TRUE(simdsp::ReadWav(dir + "/earpiece.wav", s));
        return s;
    }
    bool logged(const std::string &text) const
    {
        for (const std::string &l : media.log())
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::string dir;
    simdsp::Media media;
    std::vector<Bytes> ring, sent;
};

struct Hold {
    uint64_t atMs, forMs;
};

struct LateTickCase {
    const char *name;
    std::vector<Hold> holds;  // of the first side's tick
    uint64_t farStartsMs;     // the far side's RTP starts
};

void PrintTo(const LateTickCase &c, std::ostream *os) { *os << c.name; }

class LateTick : public ::testing::TestWithParam<LateTickCase> {};

TEST_P(LateTick, LosesNoSoundItSendsOrPlays)
{
    const LateTickCase &c = GetParam();
    phonetest::TempPhoneRoot root;
    Side held(root.root() + "/a", 700), far(root.root() + "/b", 1000);
    held.activate(0x1111);
    const uint64_t start = 1000000, endMs = 6000;
    uint64_t frames = 0;
    for (uint64_t ms = 0; ms <= endMs; ms += kTickUs / 1000) {
        const uint64_t now = start + ms * 1000;
        if (ms == c.farStartsMs)
            far.activate(0x2222);
        bool holding = false;
        for (const Hold &h : c.holds)
            holding = holding || (ms > h.atMs && ms < h.atMs + h.forMs);
        if (!holding)
            held.tick(now, far);
        far.tick(now, held);
        frames++;
    }

    // Every frame ran on both sides from its call's start: the earpieces
    // kept the sample clock.
    const std::vector<int16_t> heldHears = held.earpiece(), farHears = far.earpiece();
    const size_t samples = (frames - 1) * fw::kFrameSamples;
    EXPECT_EQ(heldHears.size(), samples);
    // The far side's frames before its call began (the first tick runs none).
    const size_t farBefore = c.farStartsMs ? c.farStartsMs * 1000 / kTickUs - 1 : 0;
    EXPECT_EQ(farHears.size(), samples - farBefore * fw::kFrameSamples);
    EXPECT_EQ(held.media.timing().skippedFrames, 0u);

    // What the held side sent: every packet in turn, each 20 ms the tone.
    ASSERT_GT(held.sent.size(), samples / fw::kPacketSamples - 2);
    for (size_t k = 0; k < held.sent.size(); k++) {
        const Bytes &p = held.sent[k];
        const uint16_t seq = (uint16_t)(p[2] << 8 | p[3]);
        const uint32_t ts = (uint32_t)p[4] << 24 | (uint32_t)p[5] << 16 | (uint32_t)p[6] << 8 | p[7];
        const uint16_t seq0 = (uint16_t)(held.sent[0][2] << 8 | held.sent[0][3]);
        ASSERT_EQ(seq, (uint16_t)(seq0 + k)) << "packet " << k;
        ASSERT_EQ(ts, (uint32_t)(k * fw::kPacketSamples)) << "packet " << k;
        std::vector<int16_t> pcm;
        for (size_t i = 12; i < p.size(); i++)
            pcm.push_back(simdsp::AlawDecode(p[i]));
        ASSERT_GE(BlockDb(pcm.data(), pcm.size()), kQuietDb) << "packet " << k << " holds silence";
    }

    // What the held side played: the far side's packets that came while it
    // was held were all heard.
    EXPECT_EQ(QuietBlocks(heldHears), std::vector<size_t>()) << "held side's earpiece";
    EXPECT_EQ(held.media.channel(0).playout.late, 0u);
    for (const Hold &h : c.holds)
        EXPECT_TRUE(held.logged("tick " + std::to_string(h.forMs - 10) + " ms late")) << h.forMs;

    // The far side got the held side's packets late in bursts: whatever it
    // could not play is in its log with the reason.
    if (!QuietBlocks(farHears).empty()) {
        EXPECT_TRUE(far.logged("came after its place was played")) << far.dir;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dsp, LateTick,
    ::testing::Values(LateTickCase{ "HeldBy100ThenBy250", { { 2000, 110 }, { 4000, 260 } }, 0 },
                      // The far side's first packets wait in the ring: fewer
                      // than the frames the tick catches up.
                      LateTickCase{ "HeldWhenTheFirstPacketsCome", { { 2000, 260 }, { 4000, 110 } }, 2150 }),
    [](const auto &i) { return std::string(i.param.name); });

}  // namespace

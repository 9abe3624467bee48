// A connected call between the whole phone and baresip carrying a steady
// tone both ways, read in 20 ms blocks: the phone's earpiece, read from
// before the answer, and the phone's RTP decoded from the loopback capture
// lose no block. The call is whole from its first packet: the DSP hears
// baresip's first packet first, and the earpiece's first sound is baresip's
// first loud packet, sample for sample (no ring ahead of it). A block the earpiece lost is forgiven only where the
// packets of either side came with a gap beyond the playout depth (a slow
// peer, or a machine too busy for the phone's own loops) or baresip's own
// packets held silence. The call lasts VOICE_CALL_SECONDS (20 s unless the benchmark asks
// for longer); the figures go to stdout as one "voice:" line.
#include "Baresip.h"
#include "PhoneFixture.h"
#include "RtpStranger.h"

#include "simdsp/Audio.h"
#include "simdsp/Firmware.h"
#include "ToneBlocks.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace e2e;

using tonetest::BlockDb;
using tonetest::kBlock;
using tonetest::kQuietDb;
constexpr double kDepthS = simdsp::firmware::kPlayoutDepthMs / 1000.0;

// Runs of quiet 20 ms blocks from the call's first loud block on, in
// blocks. The earpiece is read from before the answer: a sound ahead of
// the call (the ring's last frame) followed by silence counts as a hole.
std::vector<size_t> Dropouts(const std::vector<int16_t> &s)
{
    std::vector<bool> loud;
    for (size_t b = 0; (b + 1) * kBlock <= s.size(); b++)
        loud.push_back(BlockDb(&s[b * kBlock], kBlock) >= kQuietDb);
    const size_t start = (size_t)(std::find(loud.begin(), loud.end(), true) - loud.begin());
    std::vector<size_t> runs;
    size_t run = 0;
    for (size_t b = start; b < loud.size(); b++) {
        if (!loud[b]) {
            run++;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run)
        runs.push_back(run);
    return runs;
}

// The first sample of a sound: louder than G.711's silence codes.
size_t FirstSound(const std::vector<int16_t> &s, size_t from = 0)
{
    size_t i = from;
    while (i < s.size() && std::abs(s[i]) <= 100)
        i++;
    return i;
}

// Samples of an RTP payload as tshark prints it ("d5:d4:..." or "d5d4..."),
// G.711.
std::vector<int16_t> Payload(const std::string &hex, int pt)
{
    std::string digits;
    for (char c : hex)
        if (isxdigit((unsigned char)c))
            digits += c;
    std::vector<int16_t> pcm;
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        uint8_t b = (uint8_t)strtoul(digits.substr(i, 2).c_str(), nullptr, 16);
        pcm.push_back(pt == 0 ? simdsp::UlawDecode(b) : simdsp::AlawDecode(b));
    }
    return pcm;
}

std::vector<std::string> Split(const std::string &line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string x; std::getline(in, x, '|');)
        f.push_back(x);
    return f;
}

class VoiceCallTest : public PhoneCallTest {
protected:
    // baresip calls the phone, which answers; the call carries a steady tone
    // both ways for seconds. With a stranger (its address), a stranger sends
    // beside it from before the answer to the end.
    void ToneCall(double seconds, const char *stranger = nullptr);
};

TEST_F(VoiceCallTest, ToneCallLosesNoBlockEitherWay)
{
    const char *env = getenv("VOICE_CALL_SECONDS");
    ToneCall(env && atof(env) > 0 ? atof(env) : 20);
}

// Whoever else sends to the phone's RTP port is not heard, and the call's
// sound goes on unbroken: from another address, and from the far end's
// address (baresip's) with another port.
class StrangerCallTest : public VoiceCallTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(StrangerCallTest, IsNeverHeard) { ToneCall(8, GetParam()); }

INSTANTIATE_TEST_SUITE_P(E2e, StrangerCallTest, ::testing::Values("127.0.0.9", "127.0.0.1"),
                         [](const auto &i) { return std::string(i.param[8] == '9' ? "AnotherAddress" : "FarEndsAddress"); });

void VoiceCallTest::ToneCall(double seconds, const char *strangerIp)
{
    // baresip's tone outlasts the call, its set-up and the reading after.
    Baresip peer(root_.root() + "/baresip", *pbx_, PbxPassword(root_.root(), "peer"), SipUri(),
                 (int)std::ceil(seconds) + 60);
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << Log() << peer.out();
    const uint16_t rtpPort = PhoneRtpPort(Log());
    std::unique_ptr<Stranger> stranger;
    if (strangerIp)
        stranger = std::make_unique<Stranger>(strangerIp, ip_, rtpPort);
    // The earpiece from before the answer on, for the call's length.
    const std::string earpiece = Audio("earpiece.wav");
    const double from = Seconds(earpiece);
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    ASSERT_TRUE(Has(Log(), "LocalInfo: Rtp Ip:Port[" + ip_ + ":" + std::to_string(rtpPort) + "]")) << Log();
    ASSERT_TRUE(WaitFor([&] { return Has(peer.out(), "Call established"); })) << peer.out();
    // The packet the DSP heard first, from its log while the start is in it.
    std::string startLog;
    ASSERT_TRUE(WaitFor([&] { return Has(startLog = Board("dsp log"), "starts the stream"); })) << startLog;
    const size_t at = startLog.find("RTP packet ");
    const long heardFirst = at == std::string::npos ? -1 : atol(startLog.c_str() + at + 11);
    ASSERT_TRUE(WaitFor([&] { return Seconds(earpiece) > from + seconds; }, (int)seconds + 30)) << earpiece;
    const double to = Seconds(earpiece);
    // The figures of the call's own channel, the one playing to the
    // earpiece, while the call still holds.
    std::string playout, told;
    for (int ch = 0; ch < 4 && playout.empty(); ch++) {
        const std::string path = Board("dsp " + std::to_string(ch) + " path");
        told += " [" + std::to_string(ch) + "] " + path;
        if (Has(path, "ok open out handset"))
            playout = Board("dsp " + std::to_string(ch) + " playout");
    }
    const std::string timing = Board("dsp timing"), dspLog = Board("dsp log");
    ASSERT_FALSE(Has(peer.out(), "terminated")) << "the call ended inside its own window\n" << peer.out();
    ASSERT_FALSE(playout.empty()) << "no channel plays to the earpiece:" << told;
    EXPECT_EQ(Board("hook down"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(peer.out(), "terminated"); })) << peer.out();

    std::vector<int16_t> all;
    ASSERT_TRUE(simdsp::ReadWav(earpiece, all));
    const size_t begin = (size_t)(from * simdsp::kSampleRate), end = std::min(all.size(), (size_t)(to * simdsp::kSampleRate));
    ASSERT_LT(begin, end);
    const std::vector<size_t> runs = Dropouts(std::vector<int16_t>(all.begin() + (long)begin, all.begin() + (long)end));
    size_t quiet = 0, longest = 0;
    for (size_t r : runs) {
        quiet += r;
        longest = std::max(longest, r);
    }

    // On the wire: the phone's packets in turn, none silent; gaps beyond
    // the depth either way, each forgiving what it could cost.
    size_t phonePackets = 0, silent = 0, holes = 0, gaps = 0, peerSilent = 0;
    double longestGap = 0, forgiven = 0;
    if (capture_ > 0) {
        Pause(300);
        const std::vector<std::string> fields = { "frame.time_epoch", "rtp.seq", "rtp.p_type", "rtp.payload" };
        long last = -1;
        for (const std::string &line : Lines(Captured("rtp && !icmp && ip.src == " + ip_, fields))) {
            std::vector<std::string> f = Split(line);
            if (f.size() < 4)
                continue;
            phonePackets++;
            long seq = atol(f[1].c_str());
            if (last >= 0 && seq != ((last + 1) & 0xFFFF))
                holes++;
            last = seq;
            std::vector<int16_t> pcm = Payload(f[3], atoi(f[2].c_str()));
            if (pcm.empty() || BlockDb(pcm.data(), pcm.size()) < kQuietDb)
                silent++;
        }
        // What baresip sent, against what the earpiece played: its first
        // packet is the first the DSP heard, and the earpiece's first sound
        // is its first loud packet, sample for sample.
        long sentFirst = -1;
        std::vector<int16_t> firstLoud;
        for (const std::string &line : Lines(Captured(kFarEndRtp + ip_, { "rtp.seq", "rtp.p_type", "rtp.payload" }))) {
            std::vector<std::string> f = Split(line);
            std::vector<int16_t> pcm = f.size() < 3 ? std::vector<int16_t>() : Payload(f[2], atoi(f[1].c_str()));
            if (!f.empty() && sentFirst < 0)
                sentFirst = atol(f[0].c_str());
            if (pcm.empty() || BlockDb(pcm.data(), pcm.size()) < kQuietDb)
                peerSilent++;
            else if (firstLoud.empty())
                firstLoud = pcm;
        }
        EXPECT_EQ(heardFirst, sentFirst) << "the DSP's first packet is not baresip's first\n" << startLog;
        const size_t ear = FirstSound(all, begin), own = FirstSound(firstLoud);
        ASSERT_LT(own, firstLoud.size()) << "baresip sent no loud packet";
        const size_t n = firstLoud.size() - own;
        ASSERT_LE(ear + n, all.size()) << "the earpiece holds no sound";
        EXPECT_EQ(std::vector<int16_t>(all.begin() + (long)ear, all.begin() + (long)(ear + n)),
                  std::vector<int16_t>(firstLoud.begin() + (long)own, firstLoud.end()))
            << "the earpiece's first sound at " << (ear - begin) * 1000 / simdsp::kSampleRate
            << " ms is not baresip's first loud packet";
        // A slow baresip sends silence where its tone file was not read
        // in time: the earpiece plays it as it came.
        forgiven += (double)peerSilent;
        for (const std::string &filter : { "rtp && !icmp && ip.src == " + ip_, kFarEndRtp + ip_ }) {
            double prev = 0;
            for (const std::string &line : Lines(Captured(filter, { "frame.time_epoch" }))) {
                double t = atof(line.c_str());
                if (prev > 0 && t - prev > kDepthS) {
                    gaps++;
                    longestGap = std::max(longestGap, t - prev);
                    // The gap, and the depth once more while the playout
                    // starts over.
                    forgiven += std::ceil((t - prev) / 0.02) + kDepthS / 0.02 + 1;
                }
                prev = t;
            }
        }
    }
    printf("voice: %.1f s connected, earpiece dropouts %zu (longest %zu ms, %.1f per minute, %zu blocks); phone's "
           "packets %zu, silent %zu, holes %zu; baresip's packets silent %zu; RTP gaps over %d ms either way %zu (longest %.0f ms); dsp %s; playout %s; "
           "stretches not heard by the DSP log's cause: own stall, a late tick %zu; own stall, a late receive %zu; lost or late on the way %zu; nothing sent by the far end %zu\n",
           (end - begin) / (double)simdsp::kSampleRate, runs.size(), longest * 20,
           runs.size() * 60.0 / ((end - begin) / (double)simdsp::kSampleRate), quiet, phonePackets, silent, holes, peerSilent,
           simdsp::firmware::kPlayoutDepthMs, gaps, longestGap * 1000, timing.c_str(), playout.c_str(),
           Count(dspLog, "a late tick:"), Count(dspLog, "a late receive:"), Count(dspLog, "of received voice not heard"),
           Count(dspLog, "nothing came from the far end"));
    fflush(stdout);
    // Without a capture a packet late on the way cannot be told from the
    // phone's own fault: the blocks lost are not judged (said at the end).
    if (capture_ > 0)
        EXPECT_LE((double)quiet, forgiven) << "blocks of the earpiece lost: " << quiet << "\n"
                                           << timing << "\n"
                                           << playout << "\n"
                                           << dspLog;
    if (stranger) {
        stranger->stop();
        EXPECT_GT(stranger->sent(), (size_t)(seconds * 40)) << "the stranger's packets";
        // Not one block of the call holds the stranger's tone.
        size_t heardStranger = 0;
        for (size_t b = begin; b + kBlock <= end; b += kBlock)
            if (BlockDb(&all[b], kBlock) >= kQuietDb && ToneShareDb(&all[b], kBlock, kStrangerHz) > -20)
                heardStranger++;
        EXPECT_EQ(heardStranger, 0u) << "blocks of the earpiece with the stranger's tone";
        EXPECT_TRUE(Has(Log(), "dropped: the far end is")) << "the phone says it dropped the stranger's packets";
        EXPECT_FALSE(Has(dspLog, "a new source")) << "the playout started over for another source\n" << dspLog;
    }
    if (capture_ > 0) {
        EXPECT_GT(phonePackets, (size_t)(seconds * 40)) << "the phone's RTP on the wire";
        EXPECT_EQ(silent, 0u) << "packets of the phone that hold silence";
        EXPECT_EQ(holes, 0u) << "packets of the phone missing";
    } else {
        GTEST_SKIP() << "no capture on lo here: the earpiece's " << quiet
                     << " lost blocks cannot be told from packets late on the way, not judged";
    }
}

}  // namespace

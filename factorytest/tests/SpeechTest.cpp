// The speech test: each path's microphone comes back on its own earpiece
// or speaker through the simulated DSP, until stopped.
#include "StationKit.h"

#include "VoiceKit.h"

using namespace stationtest;
using voicetest::HasPeak;
using voicetest::Peaks;
using voicetest::Seconds;
using voicetest::Synth;

namespace {

TEST_F(Station, EachSpeechPathLoopsItsMicrophoneBack)
{
    const struct {
        // Each path gets its own tone, so a microphone routed to the wrong output shows up as a
        // missing peak rather than passing by chance.
        quint8 path;
        const char *mic, *out;
        double hz;
    } rows[] = {
        { 0, "handset-mic.wav", "earpiece.wav", 600 },
        { 1, "speaker-mic.wav", "speaker.wav", 1000 },
        { 2, "headset-mic.wav", "headset.wav", 1400 },
    };
    const std::string audio = root.root() + "/.standin/audio/";
    for (const auto &r : rows)
        Synth(audio + r.mic, "synth 30 sin " + std::to_string((int)r.hz) + " vol 0.3");
    run(100);
    for (const auto &r : rows) {
        const double before = Seconds(audio + r.out);
        controller->startSpeechPath(r.path);
        run(1000);
        const double after = Seconds(audio + r.out);
        // The growth must exceed 0.5 s because the next check starts its window 0.5 s before the
        // end; with less, that window would reach back before this path was started.
        ASSERT_GT(after - before, 0.5) << r.out;
        EXPECT_TRUE(HasPeak(Peaks(audio + r.out, after - 0.5, 0.4), r.hz)) << r.out;
        controller->stopSpeechPath();
        run(300);
        const double stopped = Seconds(audio + r.out);
        run(500);
        // The output may stop growing or carry on without the tone. Only growth of more than 0.1 s
        // since the stop is examined, and then just its tail.
        if (Seconds(audio + r.out) > stopped + 0.1) {
            EXPECT_FALSE(HasPeak(Peaks(audio + r.out, Seconds(audio + r.out) - 0.4, 0.3), r.hz))
                << r.out << " after the stop";
        }
    }
}

}  // namespace

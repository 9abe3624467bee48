// The speech paths' WAV files on a stepped clock: a channel open with
// nothing to play writes nothing, however long; a sound is written with a
// tail of silence after it, and the next one follows it in the same file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phonetest/PhoneRoot.h"
#include "simdsp/Audio.h"
#include "simdsp/Firmware.h"
#include "simdsp/Media.h"
#include "ToneBlocks.h"

namespace {

namespace fw = simdsp::firmware;
using tonetest::BlockDb;
using tonetest::Cmd;
using tonetest::kQuietDb;

// Samples of a sink; none while it does not exist.
size_t Samples(const std::string &wav)
{
    std::vector<int16_t> s;
    return simdsp::ReadWav(wav, s) ? s.size() : 0;
}

TEST(Sink, AnIdleChannelWritesNothingAndEachSoundIsWrittenWithItsTail)
{
    phonetest::TempPhoneRoot root;
    simdsp::Media media;
    media.setAudioDir(root.root());
    const std::string speaker = media.sinkPath(simdsp::SpeechPath::Speaker);
    // An idle phone: channel 0 open toward the speaker for its key tones.
    media.command(Cmd("OpenChannelConfiguration", { { "param06", 1 } }));
    media.command(Cmd("CodecConfiguration", { { "param20", 1 }, { "param13", 1 } }));
    uint64_t now = 1000000;
    auto runMs = [&](uint64_t ms) {
        for (uint64_t t = 0; t < ms; t += fw::kFrameUs / 1000) {
            now += fw::kFrameUs;
            media.run(now);
        }
    };
    runMs(10 * 60 * 1000);
    EXPECT_EQ(Samples(speaker), 0u) << "ten idle minutes written";

    // Two key tones of 100 ms, seconds apart: each with its tail, one after
    // the other; the idle time between them is not in the file.
    const size_t tone = 100 * simdsp::kSampleRate / 1000, tail = fw::kSinkTailFrames * fw::kFrameSamples;
    for (int digit : { 5, 9 }) {
        media.command(Cmd("SendIbsString", { { "param00", fw::kGenLocal },
                                             { "param01", 1 },
                                             { "param03", 100 },
                                             { "param06", (uint64_t)digit } }));
        runMs(5000);
    }
    std::vector<int16_t> heard;
    ASSERT_TRUE(simdsp::ReadWav(speaker, heard));
    ASSERT_EQ(heard.size(), 2 * (tone + tail));
    for (size_t at : { (size_t)0, tone + tail }) {
        EXPECT_GE(BlockDb(&heard[at], tone), kQuietDb) << "the tone at " << at;
        EXPECT_EQ(std::vector<int16_t>(heard.begin() + (long)(at + tone), heard.begin() + (long)(at + tone + tail)),
                  std::vector<int16_t>(tail, 0))
            << "its tail at " << at + tone;
    }
}

// Answering a ringing call on the handset moves the channel to the handset
// a frame before the ring is stopped: the ring keeps to the speaker it
// started on until it stops, and the earpiece hears none of it.
TEST(Sink, APlaybackStaysOnItsDeviceWhenThePathMoves)
{
    phonetest::TempPhoneRoot root;
    simdsp::Media media;
    media.setAudioDir(root.root());
    uint64_t now = 1000000;
    auto frames = [&](int n) {
        for (int i = 0; i < n; i++) {
            now += fw::kFrameUs;
            media.run(now);
        }
    };
    media.command(Cmd("OpenChannelConfiguration", { { "param06", 1 } }));
    media.command(Cmd("CodecConfiguration", { { "param20", 1 }, { "param13", 1 } }));
    media.command(Cmd("PlaybackTdmStart", {}));
    simdsp::Command voice = Cmd("PlaybackPlayVoice", {});
    for (int i = 0; i < 8000; i++)
        voice.data.push_back(simdsp::AlawEncode((int16_t)(i % 16 < 8 ? 12000 : -12000)));
    media.command(voice);
    frames(10);
    media.command(Cmd("CodecConfiguration", { { "param19", 1 }, { "param14", 1 } }));
    frames(3);
    media.command(Cmd("PlaybackEnd", {}));
    frames(10);

    std::vector<int16_t> speaker, earpiece;
    ASSERT_TRUE(simdsp::ReadWav(media.sinkPath(simdsp::SpeechPath::Speaker), speaker));
    ASSERT_GE(speaker.size(), (size_t)13 * fw::kFrameSamples);
    EXPECT_GE(BlockDb(&speaker[10 * fw::kFrameSamples], 3 * fw::kFrameSamples), kQuietDb)
        << "the ring after the move, on the speaker";
    if (simdsp::ReadWav(media.sinkPath(simdsp::SpeechPath::Handset), earpiece)) {
        EXPECT_EQ(earpiece, std::vector<int16_t>(earpiece.size(), 0)) << "ring in the earpiece";
    }
}

}  // namespace

// The voice test's judge of stretches not heard: a stretch is forgiven by
// causes of its own time only, whatever the rest of the call forgave.
#include "Stretches.h"

#include <gtest/gtest.h>

namespace {

using e2e::Span;
using e2e::Unheard;

struct JudgeCase {
    const char *name;
    std::vector<Unheard> stretches;
    std::vector<Span> causes;  // on the wire
    std::vector<bool> forgiven;
    std::vector<Span> busy = {};  // the host too busy to run the phone
};

class JudgeTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeTest, ForgivesAStretchOnlyByCausesOfItsOwnTime)
{
    JudgeCase c = GetParam();
    e2e::Judge(c.stretches, c.causes, c.busy, 0.02);
    std::vector<bool> forgiven;
    for (const Unheard &u : c.stretches)
        forgiven.push_back(u.forgiven);
    EXPECT_EQ(forgiven, c.forgiven);
}

INSTANTIATE_TEST_SUITE_P(
    Voice, JudgeTest,
    ::testing::Values(
        // A stall of 8 blocks at 10 s beside a far-end gap at 3 s that
        // could cost more than both lost: the stall stays unforgiven.
        JudgeCase{ "StallBesideAForgivenGap",
                   { { { 3.0, 5.0 }, 100 }, { { 10.0, 10.16 }, 8 } },
                   { { 2.9, 5.3 } },
                   { true, false } },
        // Starved threads over half a stretch: its other half is not theirs.
        JudgeCase{ "HalfCovered", { { { 10.0, 10.2 }, 10 } }, { { 10.0, 10.1 } }, { false } },
        // A gap on the wire, then the threads starved: together the whole.
        JudgeCase{ "TwoCausesOneAfterTheOther",
                   { { { 10.0, 10.4 }, 20 } },
                   { { 10.2, 10.41 }, { 9.95, 10.21 } },
                   { true } },
        // A cause short of the stretch's ends by less than the slack.
        JudgeCase{ "WithinTheSlack", { { { 10.0, 10.2 }, 10 } }, { { 10.01, 10.19 } }, { true } },
        JudgeCase{ "NoCause", { { { 10.0, 10.02 }, 1 } }, {}, { false } },
        // The DSP named the stretch the phone's own stall: the far end's
        // packets late on the wire meanwhile do not forgive it, a host too
        // busy to run the phone does.
        JudgeCase{ "OwnStallBesideLatePackets",
                   { { { 10.0, 10.15 }, 8, true }, { { 12.0, 12.15 }, 8, true } },
                   { { 9.9, 10.3 }, { 11.9, 12.3 } },
                   { false, true },
                   { { 11.95, 12.2 } } },
        // The wire alone, and the busy host alone, each forgive a stretch
        // the DSP did not name the phone's own.
        JudgeCase{ "EachCauseForgivesTheFarEnds",
                   { { { 10.0, 10.15 }, 8 }, { { 12.0, 12.15 }, 8 } },
                   { { 9.9, 10.3 } },
                   { true, true },
                   { { 11.95, 12.2 } } }),
    [](const auto &i) { return std::string(i.param.name); });

struct NamedCase {
    const char *name;
    std::string line;
    bool found;
    size_t from, samples;
    bool own;
};

class NamedTest : public ::testing::TestWithParam<NamedCase> {};

// The DSP log's lines of stretches without voice, placed in the earpiece's
// samples, each with whose the DSP says it was.
TEST_P(NamedTest, PlacesTheDspsStretchAndItsCause)
{
    const NamedCase &c = GetParam();
    const std::vector<e2e::Named> named = e2e::NamedStretches({ "tick 60 ms late: 7 frames caught up", c.line }, "earpiece.wav", 8000);
    ASSERT_EQ(named.size(), c.found ? 1u : 0u);
    if (!c.found)
        return;
    EXPECT_EQ(named[0].from, c.from);
    EXPECT_EQ(named[0].samples, c.samples);
    EXPECT_EQ(named[0].own, c.own);
}

INSTANTIATE_TEST_SUITE_P(
    Voice, NamedTest,
    ::testing::Values(
        NamedCase{ "LateReceive",
                   "channel 0 (earpiece.wav from sample 16040): 90 ms without voice: the phone's own stall, a late "
                   "receive: the far end's packets waited up to 150 ms",
                   true, 16040, 720, true },
        NamedCase{ "BoardStall",
                   "channel 1 (earpiece.wav from sample 80): 120 ms without voice: the board's own stall: simboard "
                   "did not run for 200 ms",
                   true, 80, 960, true },
        NamedCase{ "Dropped",
                   "channel 0 (earpiece.wav from sample 8000): 40 ms without voice: the phone dropped the far end's "
                   "packets: 2 of them",
                   true, 8000, 320, true },
        NamedCase{ "LostOnTheWay",
                   "channel 0 (earpiece.wav from sample 800): 60 ms of received voice not heard: 3 packets lost on "
                   "the way, none late",
                   true, 800, 480, false },
        NamedCase{ "FarEndsPause",
                   "channel 0 (earpiece.wav from sample 800): 200 ms without voice: nothing came from the far end",
                   true, 800, 1600, false },
        NamedCase{ "AnotherSink",
                   "channel 0 (speaker.wav from sample 800): 200 ms without voice: the phone's own stall", false, 0,
                   0, false },
        NamedCase{ "NoSink", "channel 0: 200 ms without voice: the phone's own stall", false, 0, 0, false }),
    [](const auto &i) { return std::string(i.param.name); });

}  // namespace

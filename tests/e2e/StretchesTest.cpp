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
    std::vector<Span> causes;
    std::vector<bool> forgiven;
};

class JudgeTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeTest, ForgivesAStretchOnlyByCausesOfItsOwnTime)
{
    JudgeCase c = GetParam();
    e2e::Judge(c.stretches, c.causes, 0.02);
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
        JudgeCase{ "NoCause", { { { 10.0, 10.02 }, 1 } }, {}, { false } }),
    [](const auto &i) { return std::string(i.param.name); });

}  // namespace

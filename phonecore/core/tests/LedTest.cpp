// Key LED cadences and the back-light, on the LED lines and DAC lines of the
// simulated board (in-process, stepped clock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeLinks.h"
#include "config/DeviceCnfgStore.h"
#include "config/PhoneCnfgStore.h"
#include "core/Led.h"
#include "devio/DevIo.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Board.h"

namespace {

// The backend's lambdas capture nothing and ignore their context argument, so they reach the board
// through this pointer. It is set only between SetUp and TearDown.
simhw::Board *board;

DevBackend_t BoardBackend()
{
    DevBackend_t b = {};
    b.open = [](void *, const char *path, int flags) { return board->open(path, flags); };
    b.ioctl = [](void *, int fd, unsigned long cmd, unsigned long arg) { return board->ioctl(fd, (unsigned)cmd, arg); };
    b.close = [](void *, int fd) { return board->close(fd); };
    return b;
}

class LedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pointer has to be set before the backend is installed, since each device call goes
        // through it. InitLed comes last, when drivers, nodes and backend are in place.
        board = &board_;
        ASSERT_EQ(board_.load("leddev"), 0);
        ASSERT_EQ(board_.load("dacdev"), 0);
        board_.makeNodes();
        backend_ = BoardBackend();
        DevSetBackend(&backend_);
        // phoneCnfg is global and outlives a test; a key map left by an earlier one would light
        // LEDs here.
        memset(&phoneCnfg, 0, sizeof phoneCnfg);
        InitLed();
    }
    void TearDown() override
    {
        // The backend is a member of the fixture, so it is detached before the fixture is
        // destroyed.
        DevSetBackend(nullptr);
        board = nullptr;
    }
    // The lit LED lines after each cadence task run, for n runs.
    std::vector<std::vector<int>> Run(int n)
    {
        // The lines are sampled once after each run. When a run writes two steps, only the second
        // is seen.
        std::vector<std::vector<int>> out;
        for (int i = 0; i < n; i++) {
            ProcLedCandense();
            std::vector<int> lit;
            for (int l = 0; l < 32; l++)
                if (board_.hw().ledActive(l))
                    lit.push_back(l);
            out.push_back(lit);
        }
        return out;
    }

    phonetest::TempPhoneRoot root_;
    simhw::Board board_;
    DevBackend_t backend_;
};

// Both ends of a span are included: { 1, 4 }, { 11, 14 } gives 1 2 3 4 11 12 13 14.
std::vector<int> Range(std::initializer_list<std::pair<int, int>> spans)
{
    std::vector<int> v;
    for (auto s : spans)
        for (int i = s.first; i <= s.second; i++)
            v.push_back(i);
    return v;
}

TEST_F(LedTest, KeyLedsFollowTheirCommands)
{
    struct Case {
        const char *name;
        unsigned char key, cadence, flags;
        std::vector<int> steady; // lines lit on the first step
    };
    // For key 4, flag bit 2 selects the first LED and bit 4 the second, so 6 lights both. Key 12
    // lights its single LED even with no flags. A refused key or cadence leaves the lines dark, as
    // InitLed left them.
    const Case cases[] = {
        { "key 4 both LEDs", 4, 7, 6, { 0, 1 } },
        { "key 4 first LED only", 4, 7, 2, { 0 } },
        { "key 12 has one LED", 12, 7, 0, { 16 } },
        { "key 17 has no LED", 17, 7, 6, {} },
        { "key 21 refused", 21, 7, 6, {} },
        { "key 255 refused before any lookup", 255, 7, 6, {} },
        { "cadence 8 refused", 4, 8, 6, {} },
        { "cadence 0 is off", 4, 0, 6, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InitLed();
        SetLedCadense(c.key, c.cadence, c.flags);
        EXPECT_EQ(Run(1)[0], c.steady);
    }
}

TEST_F(LedTest, CadencesLightTheirPatternSteps)
{
    struct Case {
        unsigned char cadence;
        std::vector<int> lit;
    };
    const Case cases[] = {
        { 1, Range({ { 1, 10 } }) },
        { 2, Range({ { 1, 5 }, { 21, 25 } }) },
        { 3, Range({ { 1, 10 }, { 21, 30 } }) },
        { 4, Range({ { 1, 4 }, { 11, 14 }, { 21, 24 }, { 31, 34 } }) },
        { 5, Range({ { 1, 4 }, { 9, 12 }, { 21, 24 }, { 27, 30 } }) },
        { 6, Range({ { 1, 4 }, { 7, 10 } }) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cadence);
        InitLed();
        SetLedCadense(12, c.cadence, 0); // LED 16 only
        // Each run writes one step; every fifth run writes a second one,
        // which hides the first on the lines.
        std::vector<int> lit;
        int step = 0;
        for (int run = 0; step < 40; run++) {
            ProcLedCandense();
            // Runs 0 to 3 bring the count to steps 1 to 4, and run 4 writes steps 5 and 6, so its
            // reading is booked as step 6. The loop reaches step 40 exactly, after 34 runs.
            int writes = run % 5 == 4 ? 2 : 1;
            step += writes;
            if (board_.hw().ledActive(16))
                lit.push_back(step);
        }
        std::vector<int> visible;
        // The hidden steps are 5, 11, 17 and so on, those with remainder 5 modulo 6. Cadence 2 is
        // lit on 1-5 and 21-25, of which 5 and 23 are hidden, leaving 1-4, 21, 22, 24 and 25.
        for (int s : c.lit)
            if (s % 6 != 5)
                visible.push_back(s);
        EXPECT_EQ(lit, visible);
    }
}

TEST_F(LedTest, ToggledSteadyLedBlinksAtHalfTheStepRate)
{
    // Flag 1 makes the steady cadence alternate on each step. Four runs stay short of the fifth,
    // which would write two steps and upset the on-off sequence.
    SetLedCadense(12, 7, 1);
    auto runs = Run(4);
    EXPECT_EQ(runs[0], std::vector<int>{ 16 });
    EXPECT_EQ(runs[1], std::vector<int>{});
    EXPECT_EQ(runs[2], std::vector<int>{ 16 });
    EXPECT_EQ(runs[3], std::vector<int>{});
}

TEST_F(LedTest, AllOffLeavesTheRingerLineDarkByItsInvertedSense)
{
    SetLedCadense(4, 7, 6);
    AllLedOff();
    for (int l = 0; l < MAX_LEDS; l++)
        if (l != RINGER_LED) {
            EXPECT_EQ(ledInfo[l].cadence, LED_CADENCE_OFF);
        }
    // The ringer line works the other way round: it is driven while the ringer is idle. All-off
    // therefore stores steady for it, ProcRingerLed(1) stores off, and ProcRingerLed(0) goes back
    // to steady.
    EXPECT_EQ(ledInfo[RINGER_LED].cadence, LED_CADENCE_STEADY);
    EXPECT_EQ(Run(1)[0], std::vector<int>{ RINGER_LED });
    ProcRingerLed(1);
    EXPECT_EQ(ledInfo[RINGER_LED].cadence, LED_CADENCE_OFF);
    ProcRingerLed(0);
    EXPECT_EQ(ledInfo[RINGER_LED].cadence, LED_CADENCE_STEADY);
}

TEST_F(LedTest, HeadsetAndSpeakerLedsFollowTheKeyMap)
{
    SetHeadSetLed(HEADSET_LED_ON); // no key programmed: nothing
    EXPECT_EQ(Run(1)[0], std::vector<int>{});
    phoneCnfg.keyMap[6] = FEATURE_HEADSET;
    phoneCnfg.keyMap[13] = FEATURE_SPEAKER;
    SetHeadSetLed(HEADSET_LED_ON);
    SetSpeakerLed(SPEAKER_LED_ON);
    EXPECT_EQ(Run(1)[0], (std::vector<int>{ 5, 20 }));
    // Switching one feature off must leave the other's LED lit.
    SetHeadSetLed(HEADSET_LED_OFF);
    EXPECT_EQ(Run(1)[0], std::vector<int>{ 20 });
}

TEST_F(LedTest, BacklightLevelsOnTheDacLines)
{
    struct Case {
        unsigned char level;
        bool on;
        int code;
    } cases[] = { { 4, true, 0 }, { 3, true, 1 }, { 1, true, 3 }, { 0, false, -1 } };
    // The code on the DAC lines falls as the level rises: it is 4 minus the level, so level 4
    // gives 0 and level 1 gives 3. Level 0 switches the light off, and its -1 is never compared.
    displayCnfg.backLightLev = 2;
    InitLcdBrightNess();
    EXPECT_TRUE(board_.hw().backlightOn());
    EXPECT_EQ(board_.hw().dacCode(), 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        SetLcdBrightNess(c.level);
        EXPECT_EQ(board_.hw().backlightOn(), c.on);
        if (c.on) {
            EXPECT_EQ(board_.hw().dacCode(), c.code);
        }
    }
}

}  // namespace

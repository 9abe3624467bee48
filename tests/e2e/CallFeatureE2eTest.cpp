// The whole phone with a sipp PBX: a paging zone chosen on the Paging
// window and a PIN the PBX asks for leave as the PBX feature texts, read
// in the messages sipp received.
#include "PhoneFixture.h"

namespace {

using namespace e2e;

// The PBX's answer to a PIN it does not take: call 42 asks again.
const char kAsksAgain[] = "100\n01242\n01322\n";

class CallFeatureE2e : public PhoneCallTest {
protected:
    // sipp as the PBX taking the phone's next call, answered in the state.
    pid_t PbxAnswersIn(const char *state)
    {
        return Sipp("pbx_takes_call_in_state.xml", Callee, { "-key", "lf", "\n", "-key", "state", state });
    }
    bool GuiSays(const std::string &line, size_t times = 1)
    {
        return WaitFor([&] { return Count(GuiLog(), line) >= times; }, 15);
    }
    void Tap(int x, int y) { EXPECT_EQ(Board("tap " + std::to_string(x) + " " + std::to_string(y)), "ok"); }
};

TEST_F(CallFeatureE2e, PagingZoneSevenLeavesInTheInviteToThePbx)
{
    pid_t sipp = PbxAnswersIn("04");
    Tap(424, 248);
    ASSERT_TRUE(GuiSays("currentViewChanged :VIEW_MAIN_MENU")) << GuiLog();
    // Paging is the first icon of the menu's second row on its second
    // page: a finger drags that page in, which then slides into place.
    for (int x : { 400, 340, 280, 220, 160, 100 }) {
        EXPECT_EQ(Board("touch " + std::to_string(x) + " 150"), "ok");
        Pause(40);
    }
    EXPECT_EQ(Board("release"), "ok");
    Pause(1000);
    Tap(49, 186);
    ASSERT_TRUE(GuiSays("openWindow for featureId 34 ")) << GuiLog();
    ASSERT_TRUE(GuiSays("CallFeature::changeFocus")) << GuiLog();

    // Zone 7 on the keypad, Start: the INVITE carries feature 34 with the
    // zone in two digits.
    Keys("7");
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_paging_zone_7"));
    Tap(435, 23);
    ASSERT_TRUE(WaitFor([&] { return Has(SippLog(), "INVITE sip:"); })) << GuiLog() << Log();
    EXPECT_EQ(Count(SippLog(), "\n101\n030034\n05507\n"), 1u) << SippLog();

    // The PBX answers: the call screen shows its call; Release ends it.
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log() << SippLog();
    EXPECT_TRUE(GuiSays("Insert into CallHandler: 42")) << GuiLog();
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_paging_call"));
    Tap(240, 246);
    EXPECT_TRUE(SippPassed(sipp)) << SippLog() << GuiLog();
}

// The PBX answers the off-hook call asking for a PIN: the PIN typed leaves
// by INFO as feature 112; asked again, Back gives the call up (facility
// 191), which the PBX sees as the phone's BYE.
TEST_F(CallFeatureE2e, PinAskedByThePbxReachesItAndBackGivesTheCallUp)
{
    pid_t sipp = PbxAnswersIn("22");
    pid_t texts = PbxTexts(1, kAsksAgain);
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log() << SippLog();
    ASSERT_TRUE(GuiSays("PinDialing::changeVisibility >> flag true")) << GuiLog();
    ASSERT_TRUE(GuiSays("CallScreen::setIsOGProcessing :  false")) << GuiLog();
    Keys("1234");
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_pin_typed"));
    Tap(435, 23);
    EXPECT_TRUE(SippPassed(texts)) << SippLog("texts") << Log();
    const std::string sent = SippLog("texts");
    EXPECT_EQ(Count(sent, "\n101\n030112\n0551234\n"), 1u) << sent;
    EXPECT_EQ(Count(sent, "\n102\n"), 0u) << "no digit left as a digit text: " << sent;

    ASSERT_TRUE(GuiSays("PinDialing::changeVisibility >> flag true", 2)) << GuiLog();
    Tap(15, 23);
    EXPECT_TRUE(SippPassed(sipp)) << SippLog() << Log();
    EXPECT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();
    EXPECT_EQ(Board("hook down"), "ok");
}

}  // namespace

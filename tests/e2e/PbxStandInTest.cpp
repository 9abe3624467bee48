// The whole phone with the local PBX stand-in as its PBX, as ./run starts
// it: calls to and from baresip carry the PBX's call states, which the call
// screen and the call logs show; settings saves are accepted.
#include "StandInCall.h"

namespace {

using namespace e2e;

const char kCfg[] = "/kolven/config/BoundSipPhone/";

class PbxStandIn : public StandInCallTest {
protected:
    std::string CallLog(const char *file) const { return root_.readFile(std::string(kCfg) + file); }
    // Both hear each other: the phone baresip's 440 Hz (on the earpiece or
    // the speaker), baresip the phone's 1 kHz (once it stopped and closed
    // its recording).
    void PhoneHears440(const std::string &path)
    {
        const std::string earpiece = Audio(path + ".wav");
        double before = Seconds(earpiece);
        ASSERT_TRUE(WaitFor([&] { return Seconds(earpiece) > before + 3.0; }, 10));
        double len = Seconds(earpiece);
        EXPECT_NEAR(Dominant(earpiece, len - 2.0, 1.5), 440, 10) << "the phone hears baresip";
    }
    void BaresipHeard1000(Baresip &peer)
    {
        peer.stop();
        std::string heard = peer.heard();
        ASSERT_FALSE(heard.empty()) << "baresip's recording";
        double theirs = Seconds(heard);
        EXPECT_NEAR(Dominant(heard, std::max(0.0, theirs - 2.0), 1.5), 1000, 10) << "baresip hears the phone";
    }
};

// 202 on the keypad: the first digit's INVITE reaches baresip, which rings
// and answers; the phone shows the connected call and the digit
// acknowledged; both talk; baresip hangs up; a dialled entry.
TEST_F(PbxStandIn, PhoneDialsBaresipFromTheKeypadAndBaresipHangsUp)
{
    auto peer = StartBaresip();
    Keys("2");
    ASSERT_TRUE(WaitFor([&] { return Has(peer->out(), "Incoming call"); })) << peer->out() << pbx_->KamailioLog();
    Keys("02");
    ASSERT_TRUE(CallState("1", "STATE_FAR_RINGING")) << GuiLog() << Log();
    ASSERT_TRUE(peer->accept());
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    ASSERT_TRUE(CallState("1", "STATE_CONNECTED")) << GuiLog();
    // The digit acknowledged with the connected state.
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), DigitAck() + "]"); })) << Log();
    PhoneHears440("speaker");
    std::string home, call;
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_pbx_dialled_connected", &call));

    ASSERT_TRUE(peer->hangUp());
    ASSERT_TRUE(BackHome()) << Log() << GuiLog();
    BaresipHeard1000(*peer);
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_pbx_dialled_ended", &home));
    EXPECT_NE(home, call);
    EXPECT_TRUE(Has(CallLog("dialedCallLog.cnfg"), "202")) << GuiLog();
    EXPECT_FALSE(Has(CallLog("receivedCallLog.cnfg"), "202"));
}

// baresip calls; the handset answers: connected; baresip holds and resumes
// (remote hold, then connected); the phone's Release ends the call at baresip too;
// a received entry.
TEST_F(PbxStandIn, BaresipCallsHoldsResumesAndThePhonesReleaseEndsItBothWays)
{
    auto peer = StartBaresip(SipUri());
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << Log() << peer->out();
    ASSERT_TRUE(CallState("1", "STATE_RINGING")) << GuiLog();
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(CallState("1", "STATE_CONNECTED")) << GuiLog() << pbx_->KamailioLog();
    ASSERT_TRUE(WaitFor([&] { return Has(peer->out(), "Call established"); })) << peer->out();
    PhoneHears440("earpiece");
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_pbx_received_connected"));

    // baresip's hold is the far end's: remote hold, whose text keeps the
    // buttons of the connected call (Hold, not the Unhold of a call held
    // here).
    ASSERT_TRUE(peer->command("hold"));
    ASSERT_TRUE(CallState("1", "STATE_REMOTE_HOLD")) << GuiLog() << pbx_->KamailioLog();
    const std::string log = Log(), held = peers::PbxText({ "CALL_STATE", "STATE_REMOTE_HOLD", "LF" });
    const size_t at = log.find(held);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_TRUE(Has(log.substr(at, log.find(']', at) - at), peers::PbxText({ "LF" }) + ConnectedButtons())) << log;
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_pbx_received_held"));
    ASSERT_TRUE(peer->command("resume"));
    ASSERT_TRUE(CallState("1", "STATE_CONNECTED", 2)) << GuiLog();

    // Release on the facility bar: the PBX ends the call at baresip too.
    EXPECT_EQ(Board("tap 240 246"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(peer->out(), "terminated"); })) << peer->out() << Log();
    ASSERT_TRUE(BackHome()) << Log() << GuiLog();
    EXPECT_EQ(Board("hook down"), "ok");
    BaresipHeard1000(*peer);
    EXPECT_TRUE(Has(CallLog("receivedCallLog.cnfg"), "202")) << GuiLog();
    EXPECT_FALSE(Has(CallLog("missedcallLog.cnfg"), "202"));
}

// The red badge of the call-log icon on the home screen: the missed count.
bool MissedBadge(const std::string &rgb)
{
    int r = 0, g = 0, b = 0;
    return sscanf(rgb.c_str(), "%d %d %d", &r, &g, &b) == 3 && r > g + 80 && r > b + 80;
}

// baresip gives up before the phone answers: a missed entry, counted on
// the home screen.
TEST_F(PbxStandIn, BaresipCancelsAndTheCallIsMissed)
{
    const auto badge = [&](const std::string &name) { return ShotPixel(deskui_, root_, name, 167, 236); };
    const std::string before = badge("e2e_pbx_before_missed");
    EXPECT_FALSE(MissedBadge(before)) << before;
    auto peer = StartBaresip(SipUri());
    ASSERT_TRUE(CallState("1", "STATE_RINGING")) << GuiLog() << Log();
    // Its CANCEL needs the phone's 180 first.
    ASSERT_TRUE(WaitFor([&] { return Has(peer->out(), "SIP Progress: 180"); })) << peer->out();
    ASSERT_TRUE(peer->hangUp());
    ASSERT_TRUE(BackHome()) << Log() << GuiLog();
    EXPECT_TRUE(WaitFor([&] { return Has(CallLog("missedcallLog.cnfg"), "202"); })) << GuiLog();
    EXPECT_FALSE(Has(CallLog("receivedCallLog.cnfg"), "202"));
    std::string after;
    for (int i = 0; i < 20 && !MissedBadge(after = badge("e2e_pbx_missed")); i++)
        Pause(250);
    EXPECT_TRUE(MissedBadge(after)) << after << "\n" << GuiLog();
}

}  // namespace

// The phone's reboot as ./run makes it: phonecore stops and starts again
// while deskui and the board run on. Once the phone has registered again, a
// call typed on the keypad is placed as any other: baresip rings.
#include "StandInCall.h"

namespace {

using namespace e2e;

class RebootCall : public StandInCallTest {
protected:
    // phonecore stopped and started again (its log is the new daemon's);
    // true once the new one has registered and the GUI took it, as ./run
    // waits before it says so: keys typed before are ignored.
    bool Reboot()
    {
        const size_t ready = Count(GuiLog(), "Power on completed changed true");
        peers::Stop(phonecore_);
        // Gone before the new daemon starts: the old one's lines never count.
        unlink(root_.path("/phonecore.out").c_str());
        phonecore_ = peers::Spawn({ PHONECORE_PROGRAM }, root_.root(), "phonecore");
        return WaitFor([&] { return Has(Log(), "PhState changed Registering to Running"); }, 60) &&
               WaitFor([&] { return Count(GuiLog(), "Power on completed changed true") > ready; });
    }
    static size_t Rung(const Baresip &peer) { return Count(peer.out(), "Incoming call"); }
};

// Two reboots in a row, each followed by 202 typed as soon as the phone has
// registered: each first call rings baresip, which answers and hangs up
// once the call is up at both ends. baresip takes the phone's ACK a second
// and a half late (a far end behind a slow proxy): its hangup sent before
// that would reject the call rather than end it, and the phone's would stay.
TEST_F(RebootCall, FirstKeypadCallAfterEachRebootRingsTheCallee)
{
    auto peer = std::make_unique<Baresip>(root_.root() + "/baresip", *pbx_, PbxPassword(root_.root(), "peer"), "",
                                          Baresip::kToneSeconds, 1500);
    ASSERT_TRUE(WaitFor([&] { return Has(peer->out(), "200 OK"); })) << peer->out();
    for (size_t round = 1; round <= 2; round++) {
        SCOPED_TRACE("reboot " + std::to_string(round));
        ASSERT_TRUE(Reboot()) << Startup();
        Keys("202");
        ASSERT_TRUE(WaitFor([&] { return Rung(*peer) >= round; })) << Log() << GuiLog() << pbx_->KamailioLog();
        ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_OG_PROCEEDING]"); })) << Log();
        ASSERT_TRUE(peer->accept());
        ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
        ASSERT_TRUE(peer->hangUp());
        // (The log is this round's daemon's; the GUI's holds every round.)
        ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();
        ASSERT_TRUE(WaitFor([&] { return Count(GuiLog(), "Remove call Id:") >= round; })) << GuiLog();
    }
}

// bench/call_memory.sh's order: baresip calls the phone, hook up answers,
// hook down ends it, the phone reboots a second later and 202 is typed a
// second after it has registered again: baresip rings. (Keys typed before,
// while the new daemon has not yet told the GUI it starts, are lost as
// during a reboot on the board.)
TEST_F(RebootCall, KeypadCallAfterAHandsetCallAndAReboot)
{
    auto peer = StartBaresip();
    ASSERT_TRUE(peer->command("dial", nullptr, SipUri()));
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << Log();
    ASSERT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(peer->out(), "Call established"); })) << peer->out();
    ASSERT_EQ(Board("hook down"), "ok");
    ASSERT_TRUE(BackHome()) << Log() << GuiLog();
    Pause(1000);
    ASSERT_TRUE(Reboot()) << Startup();
    Pause(1000);
    Keys("202");
    ASSERT_TRUE(WaitFor([&] { return Rung(*peer) >= 1; })) << Log() << GuiLog() << pbx_->KamailioLog();
    ASSERT_TRUE(peer->accept());
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    // Typed with the handset down, the call is hands-free: the speaker key
    // ends it.
    ASSERT_EQ(Board("key 0x113"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();
}

// The daemon learns where the handset is only as it moves: after a reboot
// with the handset left lifted it counts it down, and a call typed then is
// hands-free: the speaker key ends it.
TEST_F(RebootCall, AfterARebootALiftedHandsetCountsDown)
{
    auto peer = StartBaresip();
    // Lifted on the home screen, it starts a call with no number, refused.
    ASSERT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_ERROR]"); })) << Log();
    ASSERT_TRUE(Reboot()) << Startup();
    Pause(1000);
    Keys("202");
    ASSERT_TRUE(WaitFor([&] { return Rung(*peer) >= 1; })) << Log() << GuiLog();
    ASSERT_TRUE(peer->accept());
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    ASSERT_EQ(Board("key 0x113"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();
    EXPECT_EQ(Board("hook down"), "ok");
}

}  // namespace

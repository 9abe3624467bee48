// Two whole phones on one PC against one local PBX stand-in: the second
// joins it with its own root, address, MAC and SIP user (203); each calls
// the other from its keypad, both hear each other, and the caller logs the
// call as dialled, the callee as received. The keypad sends the first digit
// alone, which the stand-in routes to the one other user it begins; with a
// third such user registered (baresip as 202) the full number from the call
// log reaches the second phone and no other.
#include "Baresip.h"
#include "PhoneFixture.h"

namespace {

using namespace e2e;

// The second phone: its own board, GUI and daemon in its own root (the
// test's PHONE_ROOT points there while it lives).
class SecondPhone {
public:
    SecondPhone(const std::string &firstRoot, const std::string &ip)
    {
        PreparePhoneRoot(root_, 440);
        joined_ = Has(peers::RunCapture({ "/usr/bin/python3", Src("tests/peers/pbx/pbx.py"), "--join", firstRoot,
                                          "--root", root_.root(), "--lease", ip, "--mac", "02:00:00:00:00:02" }),
                      "PBX JOINED");
    }
    ~SecondPhone()
    {
        peers::Stop(phonecore_);
        peers::Stop(deskui_);
        EXPECT_EQ(UnresolvedEnds(root_.readFile("/deskui.out") + guiLog()), "") << "second phone";
        board_.stop();
        std::string cmd = "/usr/bin/python3 " + Src("tests/peers/uiqueue_peer.py") + " --role daemon --wait 0 remove";
        if (system(cmd.c_str()) != 0)
            fprintf(stderr, "the second queue already gone\n");
    }
    bool start()
    {
        if (!joined_ || !board_.start({}))
            return false;
        deskui_ = peers::Spawn({ DESKUI_PROGRAM }, root_.root(), "deskui");
        if (!WaitFor([&] { return !root_.readFile("/kolven/config/BoundSipPhone/volume.cnfg").empty(); }))
            return false;
        phonecore_ = peers::Spawn({ PHONECORE_PROGRAM }, root_.root(), "phonecore");
        return WaitFor([&] { return Has(log(), "PhState changed Registering to Running"); }, 60) &&
               WaitFor([&] { return Has(guiLog(), "home state first entered"); }, 60);
    }
    std::string log() const { return root_.readFile("/phonecore.out"); }
    std::string guiLog() const { return root_.readFile("/kolven/ramdisk/UIDebugLog"); }
    std::string board(const std::string &cmd) { return board_.command(cmd); }
    std::string file(const std::string &path) const { return root_.readFile(path); }
    std::string audio(const std::string &name) const { return root_.path("/.standin/audio/" + name); }

private:
    phonetest::TempPhoneRoot root_;
    simhw::SimboardProcess board_;
    pid_t deskui_ = -1, phonecore_ = -1;
    bool joined_ = false;
};

// A loopback address beside the fixture's own.
std::string Beside(const std::string &ip)
{
    const size_t dot = ip.rfind('.');
    const int last = atoi(ip.c_str() + dot + 1);
    return ip.substr(0, dot + 1) + std::to_string(last == 254 ? 1 : last + 1);
}

class TwoPhones : public PhoneCallTest {
protected:
    // The phone of this root hears hz in its earpiece.
    static void Hears(const std::string &earpiece, int hz)
    {
        double before = Seconds(earpiece);
        ASSERT_TRUE(WaitFor([&] { return Seconds(earpiece) > before + 3.0; }, 10)) << earpiece;
        double len = Seconds(earpiece);
        EXPECT_NEAR(Dominant(earpiece, len - 2.0, 1.5), hz, 10) << earpiece;
    }
};

TEST_F(TwoPhones, EachCallsTheOtherBothHearAndLogTheCall)
{
    const std::string logs = "/kolven/config/BoundSipPhone/";
    SecondPhone second(root_.root(), Beside(ip_));
    ASSERT_TRUE(second.start()) << second.log() << pbx_->KamailioLog();
    ASSERT_TRUE(WaitFor([&] { return Has(pbx_->Rpc({ "ul.dump" }), "sip:203@"); }));

    // 203 from the first phone's keypad; the second answers with its handset.
    Keys("203");
    ASSERT_TRUE(WaitFor([&] { return Has(second.log(), "to [CALLFSM_STATE_RINGING]"); }))
        << Log() << second.log() << pbx_->KamailioLog();
    EXPECT_EQ(second.board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    ASSERT_TRUE(WaitFor([&] { return Has(second.log(), "to [CALLFSM_STATE_MATURE]"); })) << second.log();
    // Dialled from the keypad the first phone talks on its speaker.
    Hears(Audio("speaker.wav"), 440);
    Hears(second.audio("earpiece.wav"), 1000);
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_two_phones_first_calls"));
    EXPECT_EQ(second.board("hook down"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();
    EXPECT_TRUE(WaitFor([&] { return Has(root_.readFile(logs + "dialedCallLog.cnfg"), "203"); })) << GuiLog();
    EXPECT_TRUE(WaitFor([&] { return Has(second.file(logs + "receivedCallLog.cnfg"), "201"); })) << second.guiLog();

    // Now the second calls the first, which answers with its handset.
    for (char c : std::string("201")) {
        EXPECT_EQ(second.board(std::string("key ") + c), "ok");
        Pause(150);
    }
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << second.log() << Log();
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Count(second.log(), "to [CALLFSM_STATE_MATURE]") == 2; })) << second.log();
    Hears(Audio("earpiece.wav"), 440);
    Hears(second.audio("speaker.wav"), 1000);
    EXPECT_EQ(Board("hook down"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Count(second.log(), "to [CALLFSM_STATE_IDLE]") >= 2; })) << second.log();
    EXPECT_TRUE(WaitFor([&] { return Has(second.file(logs + "dialedCallLog.cnfg"), "201"); })) << second.guiLog();
    EXPECT_TRUE(WaitFor([&] { return Has(root_.readFile(logs + "receivedCallLog.cnfg"), "203"); })) << GuiLog();

    // baresip registers as 202: "2" alone no longer names one user.
    Baresip third(root_.root() + "/baresip", *pbx_, PbxPassword(root_.root(), "peer"), "");
    ASSERT_TRUE(WaitFor([&] { return Has(third.out(), "200 OK"); })) << third.out();
    // The first phone calls 203 again from its call log (the home screen's
    // second icon, the dialled tab, its first row): the whole number goes.
    const size_t rung = Count(second.log(), "to [CALLFSM_STATE_RINGING]");
    const size_t ended = Count(second.log(), "to [CALLFSM_STATE_IDLE]");
    const size_t mature = Count(Log(), "to [CALLFSM_STATE_MATURE]");
    ASSERT_TRUE(TapFor(142, 248, "openWindow for featureId 7 ")) << GuiLog();
    ASSERT_TRUE(TapFor(34, 235, "CallLog::setCurrentTab << tab 2")) << GuiLog();
    EXPECT_EQ(Board("tap 240 71"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Count(second.log(), "to [CALLFSM_STATE_RINGING]") > rung; }))
        << GuiLog() << Log() << pbx_->KamailioLog();
    EXPECT_TRUE(Has(pbx_->KamailioLog(), "pbx: 201 dialled '203': 203")) << pbx_->KamailioLog();
    EXPECT_EQ(second.board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_MATURE]") > mature; })) << Log();
    Hears(second.audio("earpiece.wav"), 1000);
    EXPECT_FALSE(Has(third.out(), "Incoming call")) << third.out();
    EXPECT_EQ(second.board("hook down"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Count(second.log(), "to [CALLFSM_STATE_IDLE]") > ended; })) << second.log();
}

}  // namespace

// The whole phone after the far end released a call first: baresip calls
// through kamailio, the phone answers on the handset, the speaker or the
// headset, baresip hangs up (connected or holding the call), or refuses the
// phone's call while it rings and the error tone runs out. A lifted handset
// is then put down: the daemon logs the on-hook and stays idle. The speaker
// and headset are idle at once (the DSP back to its idle paths), and one
// press of the key starts the next call. A call starts right after either.
#include "Baresip.h"
#include "PhoneFixture.h"

namespace {

using namespace e2e;

enum class Device { Handset, Speaker, Headset };
enum class Stage { Ringing, Connected, Held };

struct HangUp {
    const char *name;
    Stage stage;
    Device device;
};

const HangUp kRows[] = {
    { "ConnectedHandset", Stage::Connected, Device::Handset },
    { "ConnectedSpeaker", Stage::Connected, Device::Speaker },
    { "ConnectedHeadset", Stage::Connected, Device::Headset },
    { "HeldHandset", Stage::Held, Device::Handset },
    { "HeldSpeaker", Stage::Held, Device::Speaker },
    { "HeldHeadset", Stage::Held, Device::Headset },
    // The phone dials baresip from the keypad (on the speaker); baresip
    // refuses while it rings and the phone's error tone runs out.
    { "RingingSpeaker", Stage::Ringing, Device::Speaker },
};

const char *Sink(Device d)
{
    return d == Device::Handset ? "earpiece.wav" : d == Device::Speaker ? "speaker.wav" : "headset.wav";
}

const char *PathName(Device d)
{
    return d == Device::Handset ? "handset" : d == Device::Speaker ? "speaker" : "headset";
}

off_t Size(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

class HangUpTest : public PhoneCallTest {
protected:
    // The speaker (1) or headset (2) key, pressed: the DSS key message the
    // GUI sends for it.
    void FixedKey(int keyType)
    {
        char hex[32];
        snprintf(hex, sizeof hex, "%02x0000000000000000000000", keyType);
        int status = -1;
        std::string out = peers::RunCapture({ "/usr/bin/python3", Src("tests/peers/uiqueue_peer.py"), "--role", "gui",
                                              std::string("send 3 0 255 ") + hex },
                                            &status);
        EXPECT_EQ(0, status) << out;
    }
    // Takes the phone's call (lifting the handset or the key) or ends it.
    void Use(Device d, bool take)
    {
        if (d == Device::Handset)
            EXPECT_EQ(Board(take ? "hook up" : "hook down"), "ok");
        else
            FixedKey(d == Device::Speaker ? 1 : 2);
    }
    // The speech paths of the DSP's channels, one "open out X mic Y" or
    // "closed ..." each.
    std::string DspPaths()
    {
        std::string all;
        for (int ch = 0; ch < 4; ch++)
            all += Board("dsp " + std::to_string(ch) + " path") + "\n";
        return all;
    }
    // True once the file has not grown for a second (within seconds).
    static bool StopsGrowing(const std::string &path, int seconds = 6)
    {
        off_t last = -1;
        int still = 0;
        return WaitFor(
            [&] {
                const off_t now = Size(path);
                still = now == last ? still + 1 : 0;
                last = now;
                return still >= 50;
            },
            seconds);
    }
};

TEST_F(HangUpTest, FarEndReleasesFirstThenTheNextPressStartsACall)
{
    const std::string password = PbxPassword(root_.root(), "peer");
    const std::string onHook = "Get Event[CALL_EV_ON_HOOK]", offHook = "Get Event[CALL_EV_OFF_HOOK]";
    const std::string reinvite = "Posted to Application SIPLIB_CALLMSG_REINVITE_RECEIVED";
    for (const HangUp &row : kRows) {
        SCOPED_TRACE(row.name);
        const std::string log = Log();
        const size_t rung = Count(log, "to [CALLFSM_STATE_RINGING]"), mature = Count(log, "to [CALLFSM_STATE_MATURE]"),
                     idle = Count(log, "to [CALLFSM_STATE_IDLE]"), hooks = Count(log, onHook),
                     offers = Count(log, reinvite), calls = Count(log, "to [CALLFSM_STATE_OG_PROCEEDING]");
        // Idle, the DSP keeps one channel for key tones on the idle device.
        const std::string idlePaths = DspPaths();
        ASSERT_FALSE(Has(idlePaths, "out handset") || Has(idlePaths, "out headset")) << idlePaths;
        const bool ringing = row.stage == Stage::Ringing;
        Baresip peer(root_.root() + "/baresip-" + row.name, *pbx_, password, ringing ? "" : SipUri());
        size_t dialled = calls;
        if (ringing) {
            ASSERT_TRUE(WaitFor([&] { return Has(peer.out(), "200 OK"); })) << peer.out();
            Keys("202");
            ASSERT_TRUE(WaitFor([&] { return Has(peer.out(), "Incoming call"); })) << peer.out();
            dialled = Count(Log(), "to [CALLFSM_STATE_OG_PROCEEDING]");
        } else {
            ASSERT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_RINGING]") > rung; })) << peer.out();
            Use(row.device, true);
            ASSERT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_MATURE]") > mature; })) << Log();
            ASSERT_TRUE(WaitFor([&] { return Has(peer.out(), "Call established"); })) << peer.out();
        }
        // A connected call plays on its device's file (a call ringing out
        // has nothing to play yet).
        const std::string sink = Audio(Sink(row.device));
        const off_t before = Size(sink);
        if (!ringing) {
            ASSERT_TRUE(WaitFor([&] { return Size(sink) > before + 8000; }, 10)) << "the call plays on " << sink;
        }
        EXPECT_TRUE(Has(DspPaths(), std::string("open out ") + PathName(row.device))) << DspPaths();
        if (row.stage == Stage::Held) {
            ASSERT_TRUE(peer.command("hold"));
            ASSERT_TRUE(WaitFor([&] { return Count(Log(), reinvite) > offers; })) << peer.out();
        }

        // The far end hangs up (refuses a ringing call: the error tone
        // first): the call is gone.
        ASSERT_TRUE(peer.command("hangup"));
        ASSERT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_IDLE]") > idle; })) << Log();
        const size_t offHooks = Count(Log(), offHook);
        if (row.device == Device::Handset) {
            // The handset is still lifted: putting it down is logged, and
            // the DSP is idle again without a new call.
            Use(row.device, false);
            EXPECT_TRUE(WaitFor([&] { return Count(Log(), onHook) > hooks; }, 10)) << Log();
        }
        // Idle again, the device's file stops growing, the speaker's too
        // with the key-tone channel open on it (once an error tone ran out).
        EXPECT_TRUE(WaitFor([&] { return DspPaths() == idlePaths; }, 10)) << DspPaths() << "idle:\n" << idlePaths;
        EXPECT_TRUE(StopsGrowing(sink, 20)) << sink;
        EXPECT_EQ(dialled, Count(Log(), "to [CALLFSM_STATE_OG_PROCEEDING]")) << "no new call";

        // One press (lifting the handset) starts the next call on the
        // device; its own press (putting the handset down) ends it. The
        // stand-in refuses a call without a number: the press comes before
        // its error tone runs out.
        const size_t ended = Count(Log(), "to [CALLFSM_STATE_IDLE]");
        Use(row.device, true);
        EXPECT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_OG_PROCEEDING]") > dialled; }, 10)) << Log();
        EXPECT_EQ(Count(Log(), offHook), offHooks + 1) << Log();
        EXPECT_TRUE(WaitFor([&] { return Has(DspPaths(), std::string("open out ") + PathName(row.device)); }, 10))
            << DspPaths();
        Use(row.device, false);
        EXPECT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_IDLE]") > ended; }, 10)) << Log();
        EXPECT_TRUE(WaitFor([&] { return DspPaths() == idlePaths; }, 10)) << DspPaths() << "idle:\n" << idlePaths;
        EXPECT_EQ(dialled + 1, Count(Log(), "to [CALLFSM_STATE_OG_PROCEEDING]")) << "one new call";
        peer.stop();
    }
}

}  // namespace

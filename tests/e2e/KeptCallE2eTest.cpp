// A call that comes while the phone shows a refused call's error: `key 5`
// on the home screen dials 5, which the PBX stand-in refuses, and baresip
// calls the phone while the error tone plays. The phone keeps the call and
// rings once the error has ended, with 180 to the caller then; the hook,
// the speaker key or the headset key answers it on its device, and both
// sides talk. A caller who gives up during the error leaves the phone idle:
// it never rings for that call.
#include <set>

#include "StandInCall.h"

namespace {

using namespace e2e;

const char kOfferInError[] = "Get Event[CALL_EV_SIP_OFFER] in state[CALLFSM_STATE_ERROR]";
const char kErrorEnds[] = "Call State Change From[CALLFSM_STATE_ERROR] to [CALLFSM_STATE_RINGING]";
// The media library's lines as it stops and starts the ringer LED's blink.
const char kRingerStops[] = "Stop Ringer Led";
const char kRingerStarts[] = "Ringer Type updated [1]";
// The ctest bound of these tests (tests/e2e/CMakeLists.txt).
const int kCallBoundSeconds = 360;

class KeptCall : public StandInCallTest {
protected:
    void TearDown() override
    {
        peer_.reset();
        StandInCallTest::TearDown();
    }
    // baresip, registered, calls the phone while the stand-in's refusal of
    // the dialled 5 shows; the phone has kept the call.
    void CallDuringTheError()
    {
        // (a tone as long as the test's bound: on a busy host the answered
        // call's checks outlast the default minute, and baresip must not
        // end the call the test ends)
        peer_ = StartBaresip("", kCallBoundSeconds);
        const size_t errors = Count(Log(), "to [CALLFSM_STATE_ERROR]");
        ASSERT_EQ(Board("key 5"), "ok");
        ASSERT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_ERROR]") > errors; })) << Log();
        ASSERT_TRUE(peer_->command("dial", nullptr, SipUri())) << peer_->out();
        ASSERT_TRUE(WaitFor([&] { return Has(Log(), kOfferInError); }, 10))
            << "the call came after the error\n" << Log() << peer_->out();
    }
    // The phone's answers with status to INVITEs on the wire.
    std::string AnswerFilter(int status) const
    {
        return "ip.src == " + ip_ + " && sip.Status-Code == " + std::to_string(status) +
               " && sip.CSeq.method == \"INVITE\"";
    }
    // Those answers, one per transaction however often the phone resent
    // them: "Call-ID|CSeq" each (none without a capture).
    std::set<std::string> Answered(int status)
    {
        const std::vector<std::string> lines = Lines(Captured(AnswerFilter(status), { "sip.Call-ID", "sip.CSeq.seq" }));
        return std::set<std::string>(lines.begin(), lines.end());
    }
    // The number of the first frame with such an answer (0 when none).
    long FirstAnswer(int status)
    {
        const std::vector<std::string> frames = Lines(Captured(AnswerFilter(status), { "frame.number" }));
        return frames.empty() ? 0 : atol(frames[0].c_str());
    }
    // The capture is written as packets come: a wait for what it holds.
    bool OnTheWire(int status, size_t transactions)
    {
        return capture_ <= 0 || WaitFor([&] { return Answered(status).size() >= transactions; }, 10);
    }

    std::unique_ptr<Baresip> peer_;
};

struct Way {
    const char *name;
    const char *press; // answers, and again ends the call
    const char *end;
    const char *sink;  // what the device plays
};

const Way kWays[] = {
    { "Hook", "hook up", "hook down", "earpiece.wav" },
    { "SpeakerKey", "key 0x113", "key 0x113", "speaker.wav" },
    { "HeadsetKey", "key 0x112", "key 0x112", "headset.wav" },
};

class KeptCallAnswered : public KeptCall, public ::testing::WithParamInterface<Way> {};

TEST_P(KeptCallAnswered, RingsAfterTheErrorAndIsAnswered)
{
    const Way &way = GetParam();
    ASSERT_NO_FATAL_FAILURE(CallDuringTheError());
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), kErrorEnds); })) << Log();
    // Ringing: 180 at baresip, the ringer LED blinks.
    ASSERT_TRUE(WaitFor([&] { return Has(peer_->out(), "180 Ringing"); }, 10)) << peer_->out() << Log();
    EXPECT_TRUE(RingerBlinks());
    EXPECT_TRUE(Screenshot(deskui_, root_, std::string("e2e_kept_call_ringing_") + way.name));

    const std::string sink = Audio(way.sink);
    ASSERT_EQ(Board(way.press), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    ASSERT_TRUE(WaitFor([&] { return Has(peer_->out(), "Call established"); })) << peer_->out();
    // The phone stopped the ringer LED as it took the answer, before it
    // sent it, and nothing started it again; the board then shows it dark.
    const std::string ringing = Log().substr(Log().find(kErrorEnds));
    const size_t stopped = ringing.find(kRingerStops);
    EXPECT_LT(stopped, ringing.find("to [CALLFSM_STATE_IC_PROCEEDING]")) << ringing;
    EXPECT_FALSE(stopped != std::string::npos && Has(ringing.substr(stopped), kRingerStarts)) << ringing;
    EXPECT_TRUE(RingerGoesDark());
    // The device plays baresip's sine.
    const double before = Seconds(sink);
    ASSERT_TRUE(WaitFor([&] { return Seconds(sink) > before + 3.0; }, 10)) << sink;
    EXPECT_NEAR(Dominant(sink, Seconds(sink) - 2.0, 1.5), 440, 10) << "the phone hears baresip on " << sink;

    // On the wire: one 180 and then one 200 to the INVITE, each counted
    // once however often it was resent.
    ASSERT_TRUE(OnTheWire(200, 1)) << Captured("sip", { "frame.number", "ip.src", "sip.Status-Line", "sip.CSeq" });
    if (capture_ > 0) {
        EXPECT_EQ(Answered(180).size(), 1u);
        EXPECT_EQ(Answered(200), Answered(180)) << "the same transaction";
        EXPECT_LT(FirstAnswer(180), FirstAnswer(200));
    }

    // The phone's way ends the call, not baresip.
    ASSERT_FALSE(Has(peer_->out(), "terminated")) << "baresip ended the call first\n" << peer_->out();
    const size_t idle = Count(Log(), "to [CALLFSM_STATE_IDLE]");
    ASSERT_EQ(Board(way.end), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(peer_->out(), "terminated"); })) << peer_->out();
    EXPECT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_IDLE]") > idle; })) << Log();
}

INSTANTIATE_TEST_SUITE_P(Ways, KeptCallAnswered, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way> &info) { return std::string(info.param.name); });

// baresip gives up while the error shows: the phone answers its CANCEL,
// ends the kept call and is idle when the error ends, without ringing; the
// hook then starts a call of its own.
TEST_F(KeptCall, CallerGivesUpDuringTheErrorAndThePhoneNeverRings)
{
    ASSERT_NO_FATAL_FAILURE(CallDuringTheError());
    const size_t idle = Count(Log(), "to [CALLFSM_STATE_IDLE]"), removed = Count(GuiLog(), "Remove call Id:");
    ASSERT_TRUE(peer_->hangUp()) << peer_->out();
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "Get Event[CALL_EV_SIP_RELEASE] in state[CALLFSM_STATE_ERROR]"); }))
        << "the caller gave up after the error\n" << Log();
    ASSERT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_IDLE]") > idle; })) << Log();
    EXPECT_FALSE(Has(Log(), "to [CALLFSM_STATE_RINGING]")) << Log();
    EXPECT_FALSE(RingerLit());
    EXPECT_TRUE(WaitFor([&] { return Count(GuiLog(), "Remove call Id:") > removed; })) << GuiLog();
    EXPECT_TRUE(OnTheWire(487, 1)) << Captured("sip", { "frame.number", "ip.src", "sip.Status-Line", "sip.CSeq" });
    EXPECT_TRUE(Answered(180).empty());
    EXPECT_TRUE(Answered(200).empty());

    const size_t calls = Count(Log(), "to [CALLFSM_STATE_OG_PROCEEDING]");
    ASSERT_EQ(Board("hook up"), "ok");
    EXPECT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_OG_PROCEEDING]") > calls; }, 10)) << Log();
    EXPECT_FALSE(Has(Log(), "to [CALLFSM_STATE_RINGING]")) << Log();
    EXPECT_EQ(Board("hook down"), "ok");
}

}  // namespace

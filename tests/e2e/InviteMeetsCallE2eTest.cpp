// A call that comes at the moment the phone starts one of its own: the
// handset lifted or the speaker key pressed, and a caller's INVITE through
// the PBX stand-in, both reaching phonecore while it stands still (stopped
// for a moment), in either order. The caller has its final answer before
// its INVITE would be sent again (T1, 500 ms after it left): 487 when the
// phone's own call went first, 200 when the press answered the call. The
// phone is then in one call or none, never with a leg left: its own call
// ends cleanly, and the next caller rings it.
#include <signal.h>

#include "StandInCall.h"

namespace {

using namespace e2e;

const char kScenario[] = "../../e2e/invite_meets_call.xml";  // beside this test
const double kT1Ms = 500;

// Seconds of the day of a sipp trace's block header ("----- date hh:mm:ss.us").
double TraceSeconds(const std::string &header)
{
    const size_t at = header.rfind(' ');
    int h = 0, m = 0;
    double s = 0;
    if (at == std::string::npos || sscanf(header.c_str() + at + 1, "%d:%d:%lf", &h, &m, &s) != 3)
        return -1;
    return h * 3600 + m * 60 + s;
}

// From sipp's message trace: when its first INVITE left and when the first
// final answer to it came, in seconds of the day (-1 when missing), that
// answer's status and how often the INVITE went.
struct InviteTimes {
    double sent = -1, final = -1;
    int status = 0, invites = 0;
};

InviteTimes Times(const std::string &trace)
{
    InviteTimes t;
    const std::string mark = "-----------------------------------------------";
    for (size_t at = trace.find(mark); at != std::string::npos;) {
        const size_t next = trace.find(mark, at + mark.size());
        const std::string block = trace.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const double when = TraceSeconds(block.substr(0, block.find('\n')));
        const size_t body = block.find("\n\n");
        const std::string first = body == std::string::npos ? "" : block.substr(body + 2, block.find('\n', body + 2) - body - 2);
        if (Has(block, "message sent") && first.rfind("INVITE ", 0) == 0) {
            if (t.invites++ == 0)
                t.sent = when;
        } else if (Has(block, "message received") && first.rfind("SIP/2.0 ", 0) == 0 && first.size() > 9 &&
                   first[8] >= '2' && Has(block, "CSeq: 1 INVITE") && t.final < 0) {
            t.final = when;
            t.status = atoi(first.c_str() + 8);
        }
        at = next;
    }
    return t;
}

struct Press {
    const char *name;
    const char *press;
    const char *end;  // puts the phone back after its own call failed ("" none)
};

const Press kPresses[] = {
    { "Hook", "hook up", "hook down" },
    { "SpeakerKey", "key 0x113", "" },
};

struct Meeting {
    Press press;
    bool pressFirst;
};

class InviteMeetsCall : public StandInCallTest, public ::testing::WithParamInterface<Meeting> {
protected:
    void TearDown() override
    {
        if (phonecore_ > 0)
            kill(phonecore_, SIGCONT);
        StandInCallTest::TearDown();
    }
    // The caller's INVITE has reached kamailio, which relayed it on at once.
    bool Relayed(const std::string &name)
    {
        return WaitFor([&] { return Has(SippLog(name), "SIP/2.0 100"); }, 10);
    }
};

TEST_P(InviteMeetsCall, CallerIsAnsweredAtOnceAndThePhoneIsInOneCall)
{
    const Meeting &m = GetParam();
    const size_t idle = Count(Log(), "to [CALLFSM_STATE_IDLE]"), from = Log().size();

    // phonecore stands still while both the press and the INVITE reach it.
    ASSERT_EQ(kill(phonecore_, SIGSTOP), 0);
    pid_t caller = -1;
    if (m.pressFirst) {
        ASSERT_EQ(Board(m.press.press), "ok");
        Pause(200);  // the GUI's message on its way for a key
        caller = Sipp(kScenario, Caller, {}, "caller");
        ASSERT_TRUE(Relayed("caller")) << SippLog("caller");
    } else {
        caller = Sipp(kScenario, Caller, {}, "caller");
        ASSERT_TRUE(Relayed("caller")) << SippLog("caller");
        ASSERT_EQ(Board(m.press.press), "ok");
    }
    Pause(50);
    ASSERT_EQ(kill(phonecore_, SIGCONT), 0);

    ASSERT_TRUE(SippPassed(caller)) << SippLog("caller") << Log().substr(from);
    const std::string sipp = SippLog("caller");
    const InviteTimes t = Times(peers::Pbx::Read(root_.root() + "/caller.msg"));
    const bool refused = t.status == 487, answered = t.status == 200;
    ASSERT_TRUE(refused || answered) << sipp;
    ASSERT_GE(t.sent, 0) << sipp;
    ASSERT_GE(t.final, 0) << sipp;
    const double ms = (t.final - t.sent) * 1000;
    fprintf(stderr, "%s: the caller's INVITE answered %s %.1f ms after it left (phonecore stood still meanwhile)\n",
            m.pressFirst ? "press first" : "INVITE first", refused ? "487" : "200", ms);
    EXPECT_LT(ms, kT1Ms) << "the final answer came after the INVITE's first retransmission was due";
    EXPECT_EQ(t.invites, 1) << sipp;

    // One call: the phone's own (the caller refused as busy), or the
    // caller's (the press answered it); never the INVITE dropped.
    const std::string log = Log().substr(from);
    EXPECT_FALSE(Has(log, "Invalid Event [1]")) << log;
    if (refused) {
        EXPECT_TRUE(Has(log, "to [CALLFSM_STATE_OG_PROCEEDING]")) << log;
        EXPECT_FALSE(Has(log, "to [CALLFSM_STATE_RINGING]")) << log;
        // The stand-in refuses the lifted handset's call (no number): its
        // error ends by the press's way back, or its own time.
        ASSERT_TRUE(WaitFor([&] { return Has(Log().substr(from), "to [CALLFSM_STATE_ERROR]"); }, 10)) << log;
        if (*m.press.end) {
            ASSERT_EQ(Board(m.press.end), "ok");
        }
    } else {
        EXPECT_TRUE(Has(log, "to [CALLFSM_STATE_MATURE]")) << log;
        EXPECT_FALSE(Has(log, "to [CALLFSM_STATE_OG_PROCEEDING]")) << log;
    }
    ASSERT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_IDLE]") > idle; }, 20)) << Log().substr(from);
    if (answered && *m.press.end) {
        ASSERT_EQ(Board(m.press.end), "ok");
    }

    // No leg left: the next caller rings the phone (and gives up).
    const size_t rung = Count(Log(), "to [CALLFSM_STATE_RINGING]");
    pid_t next = Sipp("pbx_caller_cancels.xml", Caller, {}, "next");
    EXPECT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_RINGING]") > rung; })) << Log().substr(from);
    EXPECT_TRUE(SippPassed(next)) << SippLog("next");
}

INSTANTIATE_TEST_SUITE_P(
    Orders, InviteMeetsCall,
    ::testing::Values(Meeting{ kPresses[0], true }, Meeting{ kPresses[0], false }, Meeting{ kPresses[1], true },
                      Meeting{ kPresses[1], false }),
    [](const ::testing::TestParamInfo<Meeting> &info) {
        return std::string(info.param.press.name) + (info.param.pressFirst ? "ThenInvite" : "AfterInvite");
    });

}  // namespace

// A call that comes at the moment the phone starts one of its own: the
// handset lifted or the speaker key pressed, and a caller's INVITE through
// the PBX stand-in, meeting in phonecore in either order. Press first: the
// press reaches phonecore while it stands still (stopped a moment), and the
// INVITE, held in the stand-in (stopped too), comes on as phonecore goes
// on. INVITE first: both reach phonecore while it stands still. The caller
// has its final answer before its INVITE would be sent again (T1, 500 ms
// after it left): 487 when the phone's own call went first, 200 when the
// press answered the call. The phone is then in one call or none, never
// with a leg left: its own call ends cleanly, and the next caller rings it.
#include <dirent.h>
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
        Signal(held_, SIGCONT);
        StandInCallTest::TearDown();
    }
    // The stand-in's kamailio processes (their command lines name this
    // test's phone root).
    std::vector<pid_t> Kamailio() const
    {
        std::vector<pid_t> pids;
        DIR *proc = opendir("/proc");
        for (dirent *e; proc && (e = readdir(proc));) {
            const pid_t pid = (pid_t)atoi(e->d_name);
            if (pid <= 0)
                continue;
            std::string cmd = peers::Pbx::Read("/proc/" + std::to_string(pid) + "/cmdline");
            std::replace(cmd.begin(), cmd.end(), '\0', ' ');
            if (cmd.rfind("/usr/sbin/kamailio ", 0) == 0 && Has(cmd, root_.root()))
                pids.push_back(pid);
        }
        if (proc)
            closedir(proc);
        return pids;
    }
    static void Signal(const std::vector<pid_t> &pids, int sig)
    {
        for (pid_t pid : pids)
            kill(pid, sig);
    }
    // The caller's INVITE has reached kamailio, which relayed it on at once.
    bool Relayed(const std::string &name)
    {
        return WaitFor([&] { return Has(SippLog(name), "SIP/2.0 100"); }, 10);
    }

    // Whether the caller's offer met the phone's error (kept there), told
    // before sipp ends (it is not reaped here).
    bool OfferKeptInError(pid_t sipp, size_t from)
    {
        bool kept = false;
        WaitFor(
            [&] {
                kept = Has(Log().substr(from), "Get Event[CALL_EV_SIP_OFFER] in state[CALLFSM_STATE_ERROR]");
                siginfo_t info{};
                return kept || (waitid(P_PID, sipp, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == sipp);
            },
            20);
        return kept;
    }

    std::vector<pid_t> held_;  // stand-in processes stopped by the test
};

TEST_P(InviteMeetsCall, CallerIsAnsweredAtOnceAndThePhoneIsInOneCall)
{
    const Meeting &m = GetParam();
    const size_t idle = Count(Log(), "to [CALLFSM_STATE_IDLE]"), from = Log().size();

    ASSERT_EQ(kill(phonecore_, SIGSTOP), 0);
    pid_t sipp = -1;
    if (m.pressFirst) {
        ASSERT_EQ(Board(m.press.press), "ok");
        Pause(200);  // the GUI's message in phonecore's queue
        // (kamailio stopped once it took the caller's mark as the PBX's)
        sipp = Sipp(kScenario, Caller, {}, "caller", [&] {
            held_ = Kamailio();
            Signal(held_, SIGSTOP);
        });
        ASSERT_FALSE(held_.empty());
        ASSERT_TRUE(WaitFor([&] { return Has(SippLog("caller"), "INVITE sip:"); }, 10)) << SippLog("caller");
        ASSERT_EQ(kill(phonecore_, SIGCONT), 0);
        Signal(held_, SIGCONT);
        held_.clear();
    } else {
        sipp = Sipp(kScenario, Caller, {}, "caller");
        ASSERT_TRUE(Relayed("caller")) << SippLog("caller");
        ASSERT_EQ(Board(m.press.press), "ok");
        Pause(200);
        ASSERT_EQ(kill(phonecore_, SIGCONT), 0);
    }
    // On a busy host the stand-in's refusal of the phone's own call (it has
    // no number) can reach phonecore before the caller's INVITE: the offer
    // then meets the error shown, which keeps it and rings once the error
    // ends; the press answers it.
    const bool keptInError = OfferKeptInError(sipp, from);
    if (keptInError) {
        fprintf(stderr, "the phone's own call failed first: the offer kept in the error rings once it ends\n");
        if (*m.press.end) {
            ASSERT_EQ(Board(m.press.end), "ok");
        }
        ASSERT_TRUE(WaitFor([&] { return Has(Log().substr(from), "to [CALLFSM_STATE_RINGING]"); }, 20))
            << Log().substr(from);
        ASSERT_EQ(Board(m.press.press), "ok");
    }
    ASSERT_TRUE(SippPassed(sipp)) << SippLog("caller") << Log().substr(from);
    const std::string caller = SippLog("caller");
    const InviteTimes t = Times(peers::Pbx::Read(root_.root() + "/caller.msg"));
    const bool refused = t.status == 487, answered = t.status == 200;
    ASSERT_TRUE(refused || answered) << "final answer " << t.status << "\n" << caller << Log().substr(from);
    ASSERT_GE(t.sent, 0) << caller;
    const double ms = (t.final - t.sent) * 1000;
    fprintf(stderr, "%s: the caller's INVITE answered %d %.1f ms after it left\n",
            m.pressFirst ? "press first" : "INVITE first", t.status, ms);
    if (keptInError)
        EXPECT_TRUE(answered) << caller;
    else
        EXPECT_LT(ms, kT1Ms) << "the final answer came after the INVITE's first retransmission was due";
    EXPECT_EQ(t.invites, 1) << caller;

    // One call: the phone's own (the caller refused as busy), or the
    // caller's (the press answered it); never the INVITE dropped.
    const std::string log = Log().substr(from);
    EXPECT_FALSE(Has(log, "Invalid Event [1]")) << log;
    fprintf(stderr, "%s\n",
            Has(log, "Get Event[CALL_EV_SIP_OFFER] in state[CALLFSM_STATE_OG_PROCEEDING]")
                ? "the call machine took the press before the INVITE's offer, queued behind it"
            : Has(log, "Get Event[CALL_EV_SIP_OFFER]") ? "the call machine took the INVITE's offer first"
                                                        : "the phone's own INVITE left before the caller's came");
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
        EXPECT_EQ(Has(log, "to [CALLFSM_STATE_OG_PROCEEDING]"), keptInError) << log;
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

// Floods of INVITEs straight at the whole phone's SIP port (sipp from an
// address of its own, past the PBX stand-in): the phone answers each, and
// the callers through the stand-in are not refused for longer than the
// flood lasts.
#include "StandInCall.h"

namespace {

using namespace e2e;

// Scenarios beside this test.
const char kFlood[] = "../../e2e/invite_flood.xml";
const char kUnacked[] = "../../e2e/unacked_invites.xml";
const char kAnswered[] = "../../e2e/answered_caller.xml";

class SipFlood : public StandInCallTest {
protected:
    // sipp straight at the phone: count calls of the scenario at rate a
    // second, its errors in name.err.
    pid_t Straight(const char *scenario, int count, int rate, const std::string &name)
    {
        const std::string dir = root_.root();
        return Start({ "/usr/bin/sipp", "-sf", Src(std::string("tests/peers/sipp/") + scenario), "-i", "127.0.0.1",
                       "-p", std::to_string(peers::FreeUdpTcpPort()), "-mp", std::to_string(peers::FreeUdpPortRun(4)),
                       "-s", "201", "-r", std::to_string(rate), "-m", std::to_string(count), "-nostdin",
                       "-timeout", "120s", "-trace_err", "-error_file", dir + "/" + name + ".err",
                       ip_ + ":5060" },
                     name);
    }
    bool Ended(pid_t pid, int seconds)
    {
        int status = 0;
        return WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
    }
    // What a flood made of the phone's bounds, for the reader.
    void Tell(size_t from)
    {
        for (const std::string &line : Lines(Log().substr(from)))
            if (Has(line, "Call event queue") || Has(line, "more like it") || Has(line, "transaction store") ||
                Has(line, "InviteTimer-"))
                fprintf(stderr, "%s\n", line.c_str());
    }
    size_t Rung() { return Count(Log(), "to [CALLFSM_STATE_RINGING]"); }
    // The call machine is idle: its last change of state (if any) went there.
    bool Idle()
    {
        const std::string log = Log();
        const size_t at = log.rfind(" to [CALLFSM_STATE_");
        return at == std::string::npos || log.compare(at, 25, " to [CALLFSM_STATE_IDLE]") == 0;
    }
};

// 2,000 INVITEs at 500 a second, each refused (or cancelled once it rang)
// and acknowledged: the next caller through the stand-in rings the phone.
TEST_F(SipFlood, InvitesStraightAtThePortLeaveThePhoneTakingCalls)
{
    const size_t from = Log().size();
    pid_t flood = Straight(kFlood, 2000, 500, "flood");
    // Every INVITE has its final answer: sipp ends.
    EXPECT_TRUE(Ended(flood, 60)) << peers::Pbx::Read(root_.root() + "/flood.err");
    ASSERT_TRUE(WaitFor([&] { return Idle(); })) << "a flood's call still rings";
    const size_t rung = Rung();
    pid_t next = Sipp("pbx_caller_cancels.xml", Caller, {}, "next");
    EXPECT_TRUE(WaitFor([&] { return Rung() > rung; })) << Log().substr(Log().size() > 20000 ? Log().size() - 20000 : 0);
    EXPECT_TRUE(SippPassed(next)) << SippLog("next");
    Tell(from);
}

// A call up while five INVITEs a second, each refused and never ACKed, come
// for 40 s (longer than an unacknowledged refusal waits, 32 s): each is
// refused as busy (never 503), the call's BYE is taken, and a second caller
// through the stand-in is answered.
TEST_F(SipFlood, UnackedInvitesLeaveTheCallAndTheNextCaller)
{
    pid_t call = Sipp(kAnswered, Caller, { "-d", "40000" }, "call");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << Log();
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    const size_t idle = Count(Log(), "to [CALLFSM_STATE_IDLE]");
    pid_t trickle = Straight(kUnacked, 200, 5, "trickle");
    EXPECT_TRUE(SippPassed(call, 90)) << SippLog("call");
    EXPECT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_IDLE]") > idle; })) << "the call's BYE";
    EXPECT_EQ(Board("hook down"), "ok");
    // The trickle still comes: a second caller is answered.
    const size_t rung = Rung();
    pid_t second = Sipp(kAnswered, Caller, { "-d", "1000" }, "second");
    ASSERT_TRUE(WaitFor([&] { return Rung() > rung; })) << Log();
    EXPECT_EQ(Board("hook up"), "ok");
    EXPECT_TRUE(SippPassed(second, 30)) << SippLog("second");
    EXPECT_EQ(Board("hook down"), "ok");
    // Each of the trickle's INVITEs refused as busy, none 503.
    EXPECT_TRUE(SippPassed(trickle, 60)) << peers::Pbx::Read(root_.root() + "/trickle.err");
    Tell(0);
}

}  // namespace

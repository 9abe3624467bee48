// Call legs of two engines on 127.0.0.1: each flow checks the state/reason
// sequence of both legs ("state/reason", "m" modify, "p" PRACK, "t" in-dialog
// transaction events).
#include <gtest/gtest.h>

#include <functional>

#include "Internal.h"
#include "LegPeer.h"

using stktest::LegPeer;

namespace {

std::string Uri(LegPeer &callee, StkTransport_e t, const char *user = "200") {
    uint16_t port = t == STK_TRANSPORT_TCP ? callee.tcpPort : callee.udpPort;
    return std::string("sip:") + user + "@127.0.0.1:" + std::to_string(port) + (t == STK_TRANSPORT_TCP ? ";transport=tcp" : "");
}

// The received text of a message.
std::string Raw(StkMsg msg) { return reinterpret_cast<stk::Msg *>(msg)->raw; }

template <class F>
bool Until(LegPeer &a, LegPeer &b, F pred, int rounds = 400) {
    // The tests here ignore the result: when the wait runs out, the comparison of the logs that
    // follows fails and shows how far the legs came.
    return stktest::PollBoth(a, b, pred, rounds);
}

struct Flow {
    const char *name;
    // Places the call from a to b and drives it; returns the caller's leg.
    std::function<StkCallLeg(LegPeer &a, LegPeer &b, const std::string &uri)> run;
    // Expected logs of the caller's leg, of the first leg at b and of a second one. An empty
    // callee2 means that no second leg is checked.
    std::string caller, callee, callee2;
};

struct FlowCase {
    Flow flow;
    StkTransport_e transport;
};

// gtest accepts only letters, digits and underscores in such names, so flow names must keep to
// them; the result is for example "BusyTcp".
std::string CaseName(const ::testing::TestParamInfo<FlowCase> &i) {
    return std::string(i.param.flow.name) + (i.param.transport == StkTransport_e::STK_TRANSPORT_TCP ? "Tcp" : "Udp");
}

// gtest finds this by argument lookup and prints the flow's name; without it a failing case would
// show the raw bytes of the struct.
void PrintTo(const FlowCase &c, std::ostream *os) { *os << c.flow.name; }

class CallFlowTest : public ::testing::TestWithParam<FlowCase> {};

// Rings, then answers.
void RingAndAnswer(LegPeer &b) {
    // Attach fills the leg's next message, so it stands between the two responses: called before
    // the 180, it would put the answer into the 180 and not the 200.
    b.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
        if (st != STK_LEG_STATE_OFFERING) return;
        stk_leg_provisional(leg, 180);
        LegPeer::Attach(leg, "v=0 answer");
        stk_leg_accept(leg);
    };
}

StkCallLeg Connected(LegPeer &a, LegPeer &b, const std::string &uri) {
    RingAndAnswer(b);
    StkCallLeg leg = a.Call(uri, "v=0 offer");
    // Both ends must be connected: the caller is at "6/25" once its ACK is sent, the callee at
    // "6/8" once the ACK arrived. The wait can run out, so callers still have to check the states.
    Until(a, b, [&] { return a.Saw(leg, "6/25") && b.Incoming() && b.Saw(b.Incoming(), "6/8"); });
    return leg;
}

bool BothGone(LegPeer &, LegPeer &b, StkCallLeg leg) {
    // Before the INVITE arrives this loop has nothing to look at, hence the test for an empty list
    // below; otherwise a call that never reached b could count as finished.
    for (StkCallLeg l : b.incoming)
        if (!LegPeer::Gone(l)) return false;
    return LegPeer::Gone(leg) && !b.incoming.empty();
}

// Each row holds the flow and then the expected logs of caller and callee. In the first row "1/0
// 13/26 10/7 6/25" is the set-up and "8/14 7/15 9/15" the caller's own hang-up, which the callee
// sees as "7/16 9/16".
const Flow kFlows[] = {
    {"CallerHangsUp",
     [](LegPeer &a, LegPeer &b, const std::string &uri) {
         StkCallLeg leg = Connected(a, b, uri);
         EXPECT_EQ(stk_leg_disconnect(leg), STK_OK);
         Until(a, b, [&] { return BothGone(a, b, leg); });
         // at(0) throws when no body was received, which gtest reports as a failure of this case.
         EXPECT_EQ(b.bodies[b.Incoming()].at(0), "v=0 offer");
         EXPECT_EQ(a.bodies[leg].at(0), "v=0 answer");
         return leg;
     },
     "1/0 13/26 10/7 6/25 8/14 7/15 9/15", "4/1 5/6 6/8 7/16 9/16", ""},
    {"CalleeHangsUp",
     [](LegPeer &a, LegPeer &b, const std::string &uri) {
         StkCallLeg leg = Connected(a, b, uri);
         // The same call ended from the other side: "8/14 7/15 9/15" now belongs to the callee and
         // "7/16 9/16" to the caller.
         EXPECT_EQ(stk_leg_disconnect(b.Incoming()), STK_OK);
         Until(a, b, [&] { return BothGone(a, b, leg); });
         return leg;
     },
     "1/0 13/26 10/7 6/25 7/16 9/16", "4/1 5/6 6/8 8/14 7/15 9/15", ""},
    {"Busy",
     [](LegPeer &a, LegPeer &b, const std::string &uri) {
         // Both responses are sent from one handler call. The caller must still see the 180 as
         // "13/26" before the refusal "7/11", and it never reaches the state in which LegPeer
         // sends an ACK.
         b.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
             if (st != STK_LEG_STATE_OFFERING) return;
             stk_leg_provisional(leg, 180);
             stk_leg_reject(leg, 486);
         };
         StkCallLeg leg = a.Call(uri, "v=0 offer");
         Until(a, b, [&] { return BothGone(a, b, leg); });
         return leg;
     },
     "1/0 13/26 7/11 9/11", "4/1 7/10 9/10", ""},
    {"CancelBeforeAnswer",
     [](LegPeer &a, LegPeer &b, const std::string &uri) {
         b.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
             if (st == STK_LEG_STATE_OFFERING) stk_leg_provisional(leg, 180);
         };
         // The cancel waits for the 180, since SIP does not let a client send CANCEL before a
         // provisional response. The callee's script does nothing more: its leg ends as "11/23
         // 9/23" by itself.
         a.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
             if (st == STK_LEG_STATE_PROCEEDING) stk_leg_cancel(leg);
         };
         StkCallLeg leg = a.Call(uri, "v=0 offer");
         Until(a, b, [&] { return BothGone(a, b, leg); });
         return leg;
     },
     "1/0 13/26 12/22 7/11 9/11", "4/1 11/23 9/23", ""},
    {"CancelCrossesTheAnswer",
     [](LegPeer &a, LegPeer &b, const std::string &uri) {
         b.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
             if (st == STK_LEG_STATE_OFFERING) stk_leg_provisional(leg, 180);
         };
         StkCallLeg leg = a.Call(uri, "v=0 offer");
         Until(a, b, [&] { return a.Saw(leg, "13/26"); });
         // The callee answers and its 200 leaves before the caller cancels.
         stk_leg_accept(b.Incoming());
         // Only b is polled here, so the 200 leaves b but stays unread at a. Polling both would
         // let a connect first, and the cancel would no longer cross the answer.
         LegPeer::Current() = &b;
         b.PollUntil([&] { return b.Msgs(b.Incoming()).find(">200") != std::string::npos; }, 50, 1);
         EXPECT_EQ(stk_leg_cancel(leg), STK_OK);
         Until(a, b, [&] { return BothGone(a, b, leg); });
         // The CANCEL did arrive, but too late to matter. The callee goes through "6/8" like any
         // answered call, and the caller's leg acknowledges the 200 and hangs up without help from
         // the script: its log has no "6/25".
         EXPECT_NE(b.Msgs(b.Incoming()).find("<CANCEL"), std::string::npos);
         return leg;
     },
     "1/0 13/26 12/22 8/14 7/15 9/15", "4/1 5/6 6/8 7/16 9/16", ""},
    {"Redirect",
     [](LegPeer &a, LegPeer &b, const std::string &uri) {
         b.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
             if (st != STK_LEG_STATE_OFFERING) return;
             StkAddress c;
             stk_leg_new_address(leg, &c);
             stk_addr_parse(c, "sip:300@127.0.0.9:5099");
             // Set before the reject, so that the 302 carries this address in its Contact.
             stk_leg_set_local_contact(leg, c);
             stk_leg_reject(leg, 302);
         };
         std::string user;
         // user is a local captured by reference, so the flow waits for both legs to end before it
         // returns. The redirect is not followed: the handler reads the new address and terminates
         // the leg, which gives "9/19".
         a.onState = [&user](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
             if (st != STK_LEG_STATE_REDIRECTED) return;
             StkAddress c;
             char text[64] = "";
             if (stk_leg_get_remote_contact(leg, &c) == STK_OK) stk_addr_get_user(c, text, sizeof text, nullptr);
             user = text;
             stk_leg_terminate(leg);
         };
         StkCallLeg leg = a.Call(uri, "v=0 offer");
         Until(a, b, [&] { return BothGone(a, b, leg); });
         EXPECT_EQ(user, "300");
         return leg;
     },
     "1/0 2/9 9/19", "4/1 7/10 9/10", ""},
    {"ChallengedThenAnswered",
     [](LegPeer &a, LegPeer &b, const std::string &uri) {
         static std::string authorization;
         // The static is shared by the UDP and the TCP run, so the text of the earlier one must
         // not satisfy the checks of the later.
         authorization.clear();
         b.onState = [&b](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
             if (st != STK_LEG_STATE_OFFERING) return;
             // The created handler has stored the leg before this event, so the size is 1 for the
             // first INVITE and 2 for the one with credentials.
             if (b.incoming.size() == 1) {
                 // The header goes into the next message, so it must be added before the reject
                 // that sends the 407.
                 LegPeer::AddHeader(leg, "Proxy-Authenticate", "Digest realm=\"pbx\", nonce=\"n1\", qop=\"auth\"");
                 stk_leg_reject(leg, 407);
                 return;
             }
             StkMsg invite;
             if (stk_leg_get_received_msg(leg, &invite) == STK_OK) authorization = Raw(invite);
             stk_leg_accept(leg);
         };
         a.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
             // Resends the INVITE on the same leg, which is why the caller logs "1/0" twice. The
             // callee sees a new leg instead, the first having ended with the 407.
             if (st == STK_LEG_STATE_UNAUTHENTICATED) stk_leg_authenticate(leg);
         };
         StkCallLeg leg = a.Call(uri, "v=0 offer");
         Until(a, b, [&] { return a.Saw(leg, "6/25") && b.incoming.size() == 2 && b.Saw(b.Incoming(1), "6/8"); });
         EXPECT_NE(authorization.find("Proxy-Authorization: Digest username=\"100\""), std::string::npos) << authorization;
         EXPECT_NE(authorization.find("nonce=\"n1\""), std::string::npos) << authorization;
         EXPECT_EQ(b.bodies[b.Incoming(1)].at(0), "v=0 offer") << "the resent INVITE lost its body";
         EXPECT_FALSE(a.secretFor.empty());
         if (!a.secretFor.empty()) {
             // The secret is asked for in the name of the leg that was challenged, so an
             // application can choose the account by call.
             EXPECT_EQ(a.secretFor[0].first, (void *)leg);
             EXPECT_EQ(a.secretFor[0].second, STK_AUTH_OBJ_CALL_LEG);
         }
         // The call is left up, so the logs of the caller and of the second callee leg end at the
         // connected state and not at 9.
         return leg;
     },
     "1/0 3/20 1/0 10/7 6/25", "4/1 7/10 9/10", "4/1 5/6 6/8"},
};

TEST_P(CallFlowTest, BothLegsGoThroughTheirStates) {
    const FlowCase &c = GetParam();
    LegPeer a, b;
    ASSERT_TRUE(a.ok && b.ok);
    StkCallLeg leg = c.flow.run(a, b, Uri(b, c.transport));
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(a.States(leg), c.flow.caller) << a.Msgs(leg);
    // Checked before the log is read, because a null leg would just give an empty log and hide
    // that no INVITE arrived.
    ASSERT_NE(b.Incoming(), nullptr);
    EXPECT_EQ(b.States(b.Incoming()), c.flow.callee) << b.Msgs(b.Incoming());
    if (!c.flow.callee2.empty()) {
        ASSERT_NE(b.Incoming(1), nullptr);
        EXPECT_EQ(b.States(b.Incoming(1)), c.flow.callee2);
    }
}

std::vector<FlowCase> AllFlows() {
    std::vector<FlowCase> out;
    // Every flow runs over both transports with the same expected logs, so a difference between
    // UDP and TCP shows up as a failure.
    for (auto &f : kFlows)
        for (StkTransport_e t : {STK_TRANSPORT_UDP, STK_TRANSPORT_TCP}) out.push_back({f, t});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Legs, CallFlowTest, ::testing::ValuesIn(AllFlows()), CaseName);

}  // namespace

namespace {

// A caller made of a UDP socket: sends scripted requests, reads what comes back.
class RawUac {
public:
    RawUac() { fd_ = stktest::BoundLoopback(SOCK_DGRAM, &port_); }
    ~RawUac() { close(fd_); }
    uint16_t port() const { return port_; }
    void Send(uint16_t to, const std::string &text) {
        // Requests go to loopback only, and the answers come back to the same socket, whose port
        // the Via names.
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(to);
        sendto(fd_, text.data(), text.size(), 0, (sockaddr *)&sa, sizeof sa);
    }
    // Datagrams waiting now.
    std::vector<std::string> Drain() {
        // Over UDP each datagram is one SIP message. recv gives -1 when nothing is waiting, which
        // ends the loop without blocking.
        std::vector<std::string> out;
        char buf[8192];
        ssize_t n;
        while ((n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT)) > 0) out.emplace_back(buf, (size_t)n);
        return out;
    }
    // Call-ID and From tag are fixed and shared with InDialog, which is how later requests match
    // this call; the To has no tag yet. extra must consist of whole header lines, each ending in
    // CRLF, as in "Supported: 100rel\r\n".
    std::string Invite(uint16_t to, const std::string &extra = "", uint32_t cseq = 1) {
        return "INVITE sip:200@127.0.0.1:" + std::to_string(to) + " SIP/2.0\r\n" + Via() +
               "From: <sip:300@127.0.0.1>;tag=raw1\r\nTo: <sip:200@127.0.0.1>\r\nCall-ID: rawcall@127.0.0.1\r\n"
               "CSeq: " + std::to_string(cseq) + " INVITE\r\nContact: <sip:300@127.0.0.1:" + std::to_string(port_) +
               ">\r\nMax-Forwards: 70\r\n" + extra + "Content-Length: 0\r\n\r\n";
    }
    // An in-dialog request after the 200 (its To tag taken from the 200).
    std::string InDialog(const std::string &method, uint16_t to, const std::string &toTag, uint32_t cseq,
                         const std::string &extra = "") {
        // The caller picks cseq: an ACK for a 200 repeats the number of the INVITE, while a new
        // request needs a higher one.
        return method + " sip:200@127.0.0.1:" + std::to_string(to) + " SIP/2.0\r\n" + Via() +
               "From: <sip:300@127.0.0.1>;tag=raw1\r\nTo: <sip:200@127.0.0.1>;tag=" + toTag +
               "\r\nCall-ID: rawcall@127.0.0.1\r\nCSeq: " + std::to_string(cseq) + " " + method + "\r\nMax-Forwards: 70\r\n" +
               extra + "Content-Length: 0\r\n\r\n";
    }
    static std::string FirstLine(const std::string &m) { return m.substr(0, m.find("\r\n")); }
    static std::string Header(const std::string &m, const std::string &name) {
        // The leading line break keeps the match at the start of a line. The 4 added below covers
        // that break and the ": ", so for "Require" the value starts 11 characters after the
        // match. The name must match in case.
        size_t at = m.find("\r\n" + name + ": ");
        if (at == std::string::npos) return "";
        at += name.size() + 4;
        return m.substr(at, m.find("\r\n", at) - at);
    }
    static std::string ToTag(const std::string &m) {
        std::string to = Header(m, "To");
        size_t at = to.find("tag=");
        return at == std::string::npos ? "" : to.substr(at + 4, to.find_first_of(";>", at + 4) - at - 4);
    }

private:
    std::string Via() {
        // Each request gets a new branch, "z9hG4bK1raw", "z9hG4bK2raw" and so on, and so counts as
        // a transaction of its own. The prefix is the one SIP prescribes for branches.
        return "Via: SIP/2.0/UDP 127.0.0.1:" + std::to_string(port_) + ";branch=z9hG4bK" + std::to_string(++branch_) + "raw\r\n";
    }
    int fd_ = -1;
    uint16_t port_ = 0;
    int branch_ = 0;
};

class SteppedClock : public ::testing::Test {
protected:
    // Stepped time applies to the whole engine, not to one stack, so it is switched on before a
    // test creates its peers and off again afterwards for the tests that need real time.
    void SetUp() override { stk_engine_clock_stepped(1); }
    void TearDown() override { stk_engine_clock_stepped(0); }
    // Polls p in steps of 5 ms up to ms, collecting what raw receives with its time.
    static std::vector<std::pair<uint32_t, std::string>> Run(LegPeer &p, RawUac &raw, uint32_t ms, uint64_t start) {
        std::vector<std::pair<uint32_t, std::string>> got;
        LegPeer::Current() = &p;
        // Poll first, then read, then advance: a message thus gets the time of the step in which
        // it was sent. The end is included, so 7000 ms make 1401 polls.
        for (uint32_t t = 0; t <= ms; t += 5) {
            stk_stack_poll(p.stack, 0);
            for (auto &m : raw.Drain()) got.push_back({(uint32_t)(stk_engine_clock_ms() - start), m});
            stk_engine_clock_advance(5);
        }
        return got;
    }
};

// No ACK for the 200: it goes again after T1, 2T1 ... capped at T2, and at
// 64 x T1 the leg ends the call with a BYE.
TEST_F(SteppedClock, MissingAckRetransmitsThe200ThenSendsBye) {
    LegPeer b(100, 400, false);
    ASSERT_TRUE(b.ok);
    b.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
        if (st == STK_LEG_STATE_OFFERING) stk_leg_accept(leg);
    };
    RawUac raw;
    // The INVITE waits in b's socket until the first poll of Run, so its handling falls at the
    // start of the measured time.
    raw.Send(b.udpPort, raw.Invite(b.udpPort));
    auto got = Run(b, raw, 7000, stk_engine_clock_ms());
    std::vector<uint32_t> oks;
    uint32_t byeAt = 0;
    std::string first;
    for (auto &g : got) {
        if (RawUac::FirstLine(g.second) == "SIP/2.0 200 OK") {
            oks.push_back(g.first);
            if (first.empty()) first = g.second;
            EXPECT_EQ(g.second, first) << "a retransmission differs from the 200";
        }
        // Only the first BYE counts. It gets no answer from the raw socket and may be sent again.
        if (RawUac::FirstLine(g.second).rfind("BYE ", 0) == 0 && !byeAt) byeAt = g.first;
    }
    ASSERT_FALSE(oks.empty());
    std::vector<uint32_t> gaps;
    // Differences are compared, not absolute times, so the moment of the first 200 does not
    // matter.
    for (size_t i = 1; i < oks.size(); i++) gaps.push_back(oks[i] - oks[i - 1]);
    // 100 + 200 + 400 and fourteen more steps of 400 make 6300 ms; the next one would fall at
    // 6700, after the limit of 6400.
    std::vector<uint32_t> want = {100, 200, 400};
    while (want.size() < 17) want.push_back(400);  // the last at 6300, below 64 x T1
    EXPECT_EQ(gaps, want);
    // The BYE may come up to 10 ms late, which is two steps of Run.
    EXPECT_GE(byeAt, oks[0] + 6400);
    EXPECT_LE(byeAt, oks[0] + 6410);
    ASSERT_NE(b.Incoming(), nullptr);
    // No "6/8" appears, as the ACK never came. The leg is gone within the rest of the 7000 ms
    // although nobody answered its BYE.
    EXPECT_EQ(b.States(b.Incoming()), "4/1 5/6 7/18 9/18");
}

// A 1xx but no final response within the provisional timer: Proceeding
// Timeout, after which the caller cancels.
TEST_F(SteppedClock, ProceedingTimeOut) {
    // Only the caller gets the provisional timer, of 3000 ms; the callee rings and never answers.
    LegPeer a(500, 4000, false, 3000), b(500, 4000, false);
    ASSERT_TRUE(a.ok && b.ok);
    b.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
        if (st == STK_LEG_STATE_OFFERING) stk_leg_provisional(leg, 180);
    };
    a.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
        if (st == STK_LEG_STATE_PROCEEDING_TIMEOUT) stk_leg_cancel(leg);
    };
    StkCallLeg leg = a.Call(Uri(b, STK_TRANSPORT_UDP));
    Until(a, b, [&] { return a.Saw(leg, "13/26"); });
    stk_engine_clock_advance(2900);
    // A condition that is never true makes Until use up its 5 rounds. At 2900 of 3000 ms the timer
    // must not have fired, so the log has to be unchanged.
    Until(a, b, [&] { return false; }, 5);
    EXPECT_EQ(a.States(leg), "1/0 13/26");
    // This completes the 3000 ms. The timeout is logged as "14/18", the handler cancels from there
    // with "12/22", and the call then ends like one cancelled while ringing.
    stk_engine_clock_advance(100);
    Until(a, b, [&] { return LegPeer::Gone(leg) && LegPeer::Gone(b.Incoming()); });
    EXPECT_EQ(a.States(leg), "1/0 13/26 14/18 12/22 7/11 9/11");
    EXPECT_EQ(b.States(b.Incoming()), "4/1 11/23 9/23");
}

// The library marks a released leg with another handle: its BYE still
// passes the destination handler, and the handle comes with it.
TEST(LegRelease, ReleasedLegsByePassesTheDestinationHandler) {
    LegPeer a, b;
    ASSERT_TRUE(a.ok && b.ok);
    StkCallLeg leg = Connected(a, b, Uri(b, STK_TRANSPORT_UDP));
    ASSERT_TRUE(a.Saw(leg, "6/25"));
    stk_leg_set_app_handle(leg, 252);
    // Drops the entries for INVITE and ACK, which carried the handle 0, so that the BYE is the
    // only one left to compare.
    a.resolved.clear();
    ASSERT_EQ(stk_leg_disconnect(leg), STK_OK);
    Until(a, b, [&] { return LegPeer::Gone(leg); });
    EXPECT_EQ(a.resolved, std::vector<std::string>{"BYE@252"});
    // apps keeps the handle of the leg's latest state event, so the end of the leg was reported
    // under the new handle too.
    EXPECT_EQ(a.apps[leg], 252);
}

// Without call-leg handlers an INVITE is refused as before.
TEST(LegRelease, WithoutHandlersAnInviteGets501) {
    LegPeer a;
    stktest::Peer b;
    ASSERT_TRUE(a.ok && b.ok);
    // Uri and Until take LegPeers, while b is a plain Peer without leg handlers. The address and
    // the polling loop are therefore written out here.
    std::string uri = "sip:200@127.0.0.1:" + std::to_string(b.udpPort);
    stktest::Peer::Current() = &a;
    StkCallLeg leg = a.Call(uri);
    for (int i = 0; i < 200 && !LegPeer::Gone(leg); i++) {
        // Current() has to follow the stack being polled, so it is switched twice in each round.
        stktest::Peer::Current() = &a;
        stk_stack_poll(a.stack, 5);
        stktest::Peer::Current() = &b;
        stk_stack_poll(b.stack, 5);
    }
    EXPECT_EQ(a.States(leg), "1/0 7/12 9/12");
    EXPECT_EQ(a.Msgs(leg), ">INVITE <501");
}

}  // namespace

namespace {

// Flows inside a connected call; the logs start after the set-up.
struct DialogFlow {
    const char *name;
    // Returns nothing, so a flow may use the ASSERT macros, which leave the function with a plain
    // return. The flows of a whole call return a leg and are limited to EXPECT.
    std::function<void(LegPeer &a, LegPeer &b, StkCallLeg out, StkCallLeg in)> run;
    std::string caller, callee;
};

struct DialogCase {
    DialogFlow flow;
    StkTransport_e transport;
};

void PrintTo(const DialogCase &c, std::ostream *os) { *os << c.flow.name; }

std::string DialogName(const ::testing::TestParamInfo<DialogCase> &i) {
    return std::string(i.param.flow.name) + (i.param.transport == STK_TRANSPORT_TCP ? "Tcp" : "Udp");
}

class DialogTest : public ::testing::TestWithParam<DialogCase> {};

// An in-dialog request of the application with a body.
StkTransc SendInDialog(StkCallLeg leg, const char *method, const char *body = nullptr) {
    StkTransc t = nullptr;
    // The 5 is the handle given to the new transaction. Null comes back if it cannot be created or
    // its request cannot be sent.
    if (stk_leg_transc_create(leg, 5, &t) != STK_OK) return nullptr;
    if (body) {
        StkMsg msg;
        StkBody b;
        StkContentType ct;
        // The body goes into the transaction's own message. LegPeer::Attach would fill the leg's
        // message instead, which this request does not use.
        stk_transc_get_outbound_msg(t, &msg);
        stk_body_construct_in_msg(msg, &b);
        stk_body_set_text(b, body);
        stk_ctype_construct_in_body(b, &ct);
        stk_ctype_set_media_type(ct, STK_MEDIA_APPLICATION, nullptr);
        stk_ctype_set_subtype(ct, STK_SUBTYPE_OTHER, "dtmf-relay");
    }
    return stk_leg_transc_request(leg, t, method) == STK_OK ? t : nullptr;
}

// Accepts every re-INVITE with a body.
void AcceptReinvites(LegPeer &p) {
    p.onModify = [](StkCallLeg leg, StkModifyState_e st, StkLegReason_e) {
        if (st != STK_MODIFY_STATE_REINVITE_RCVD) return;
        // The answer must be attached before the accept that sends it in the 200.
        LegPeer::Attach(leg, "v=0 held answer");
        stk_leg_accept(leg);
    };
}

// The expected logs hold only what happens after the set-up, first for the caller and then for the
// callee. "m0" is the idle state of a re-INVITE, so a finished exchange ends with it.
const DialogFlow kDialogFlows[] = {
    {"ReinviteFromCaller",
     [](LegPeer &a, LegPeer &b, StkCallLeg out, StkCallLeg in) {
         AcceptReinvites(b);
         LegPeer::Attach(out, "v=0 hold");
         ASSERT_EQ(stk_leg_modify(out), STK_OK);
         // The toolkit refuses this one locally, so no further event may show in the expected log.
         EXPECT_EQ(stk_leg_modify(out), STK_ERR_BAD_STATE) << "a second re-INVITE while one runs";
         Until(a, b, [&] { return a.Saw(out, "m0/24") && b.Saw(in, "m0/8"); });
         // Only the logs were cleared after the set-up; the bodies still hold the first offer and
         // answer, so the latest is read with back().
         EXPECT_EQ(b.bodies[in].back(), "v=0 hold");
         EXPECT_EQ(a.bodies[out].back(), "v=0 held answer");
     },
     "m3/0 m5/7 m0/24", "m1/1 m2/6 m0/8"},
    {"ReinviteFromCallee",
     [](LegPeer &a, LegPeer &b, StkCallLeg out, StkCallLeg in) {
         AcceptReinvites(a);
         LegPeer::Attach(in, "v=0 hold");
         // The same exchange started by the called side, so the two expected logs change places.
         ASSERT_EQ(stk_leg_modify(in), STK_OK);
         Until(a, b, [&] { return b.Saw(in, "m0/24") && a.Saw(out, "m0/8"); });
     },
     "m1/1 m2/6 m0/8", "m3/0 m5/7 m0/24"},
    {"Glare",
     [](LegPeer &a, LegPeer &b, StkCallLeg out, StkCallLeg in) {
         // Both re-INVITEs start before either stack is polled, so they cross. Each side refuses
         // the other's with 491 and returns to idle; the leg does not try again by itself, which
         // is why the logs stop at "m0/11".
         ASSERT_EQ(stk_leg_modify(out), STK_OK);
         ASSERT_EQ(stk_leg_modify(in), STK_OK);
         Until(a, b, [&] { return a.Saw(out, "m0/11") && b.Saw(in, "m0/11"); });
         EXPECT_NE(a.Msgs(out).find(">491"), std::string::npos);
         EXPECT_NE(b.Msgs(in).find(">491"), std::string::npos);
     },
     "m3/0 m4/11 m0/11", "m3/0 m4/11 m0/11"},
    {"ChallengedReinvite",
     [](LegPeer &a, LegPeer &b, StkCallLeg out, StkCallLeg in) {
         static std::string second;
         second.clear();
         b.onModify = [&b](StkCallLeg leg, StkModifyState_e st, StkLegReason_e) {
             if (st != STK_MODIFY_STATE_REINVITE_RCVD) return;
             // "m0/10" is logged once the first re-INVITE has been refused, so its presence tells
             // the second attempt from the first.
             if (!b.Saw(leg, "m0/10")) {
                 LegPeer::AddHeader(leg, "WWW-Authenticate", "Digest realm=\"pbx\", nonce=\"r1\"");
                 stk_leg_reject(leg, 401);
             } else {
                 second = Raw(b.LastReceived(leg));
                 stk_leg_accept(leg);
             }
         };
         a.onModify = [](StkCallLeg leg, StkModifyState_e st, StkLegReason_e r) {
             // The retry waits for idle, because a modify is refused while another one runs.
             // Unlike a challenged INVITE, this is a new request made by the application, so the
             // body has to be attached again; the credentials are added by the leg.
             if (st == STK_MODIFY_STATE_IDLE && r == STK_LEG_REASON_AUTH_NEEDED) {
                 LegPeer::Attach(leg, "v=0 hold");
                 stk_leg_modify(leg);
             }
         };
         LegPeer::Attach(out, "v=0 hold");
         ASSERT_EQ(stk_leg_modify(out), STK_OK);
         Until(a, b, [&] { return a.Saw(out, "m0/24") && b.Saw(in, "m0/8"); });
         EXPECT_EQ(b.bodies[in].back(), "v=0 hold") << "the resent re-INVITE lost its body";
         EXPECT_NE(second.find("Authorization: Digest username=\"100\""), std::string::npos) << second;
     },
     "m3/0 m4/20 m0/20 m3/0 m5/7 m0/24", "m1/1 m2/10 m0/10 m1/1 m2/6 m0/8"},
    {"InfoTakenByTheApplication",
     [](LegPeer &a, LegPeer &b, StkCallLeg out, StkCallLeg in) {
         // With this entry LegPeer claims the INFO and answers it with 200, so the callee logs the
         // transaction as well. The two flows below leave the map empty, and there the callee's
         // log stays empty.
         b.takeInDialog["INFO"] = 200;
         ASSERT_NE(SendInDialog(out, "INFO", "Signal=5\r\nDuration=160"), nullptr);
         Until(a, b, [&] { return a.Saw(out, "tINFO:23/200") && b.Saw(in, "tINFO:2/200"); });
         EXPECT_EQ(b.bodies[in].back(), "Signal=5\r\nDuration=160");
     },
     "tINFO:5 tINFO:23/200", "tINFO:1 tINFO:2/200"},
    {"UpdateIsNotImplemented",
     [](LegPeer &a, LegPeer &b, StkCallLeg out, StkCallLeg in) {
         ASSERT_NE(SendInDialog(out, "UPDATE"), nullptr);
         Until(a, b, [&] { return a.Saw(out, "tUPDATE:23/501"); });
         // The callee's log shows nothing for this request, so its arrival and refusal are checked
         // in the list of messages.
         EXPECT_NE(b.Msgs(in).find("<UPDATE >501"), std::string::npos) << b.Msgs(in);
     },
     "tUPDATE:5 tUPDATE:23/501", ""},
    {"OptionsAnsweredByTheLeg",
     [](LegPeer &a, LegPeer &b, StkCallLeg out, StkCallLeg) {
         ASSERT_NE(SendInDialog(out, "OPTIONS"), nullptr);
         Until(a, b, [&] { return a.Saw(out, "tOPTIONS:23/200"); });
     },
     "tOPTIONS:5 tOPTIONS:23/200", ""},
};

TEST_P(DialogTest, BothLegsGoThroughTheirStates) {
    const DialogCase &c = GetParam();
    LegPeer a, b;
    ASSERT_TRUE(a.ok && b.ok);
    StkCallLeg out = Connected(a, b, Uri(b, c.transport));
    StkCallLeg in = b.Incoming();
    // Must come before the logs are cleared, as it looks for the events of the set-up.
    ASSERT_TRUE(in && a.Saw(out, "6/25") && b.Saw(in, "6/8"));
    a.log.clear();
    b.log.clear();
    // An ASSERT that fails inside the flow leaves only the flow; the comparisons below still run
    // and show the logs.
    c.flow.run(a, b, out, in);
    EXPECT_EQ(a.States(out), c.flow.caller) << a.Msgs(out);
    EXPECT_EQ(b.States(in), c.flow.callee) << b.Msgs(in);
    // The call is still up and ends normally.
    ASSERT_EQ(stk_leg_disconnect(out), STK_OK);
    Until(a, b, [&] { return LegPeer::Gone(out) && LegPeer::Gone(in); });
    // The side that hangs up ends with "9/15" and the other with "9/16", as in a call without a
    // flow in between.
    EXPECT_TRUE(a.Saw(out, "9/15") && b.Saw(in, "9/16"));
}

std::vector<DialogCase> AllDialogFlows() {
    std::vector<DialogCase> out;
    for (auto &f : kDialogFlows)
        for (StkTransport_e t : {STK_TRANSPORT_UDP, STK_TRANSPORT_TCP}) out.push_back({f, t});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Legs, DialogTest, ::testing::ValuesIn(AllDialogFlows()), DialogName);

// Reliable 180 and 183: PRACK both ways, then the 200.
class ReliableTest : public ::testing::TestWithParam<uint16_t> {};

TEST_P(ReliableTest, ProvisionalIsAcknowledgedByPrack) {
    uint16_t code = GetParam();
    LegPeer a, b;
    ASSERT_TRUE(a.ok && b.ok);
    // code is captured by value, as the handler is kept in b. The status is "supported" since
    // LegPeer passes "100rel" to every stack it sets up, the caller's included.
    b.onState = [code](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
        if (st != STK_LEG_STATE_OFFERING) return;
        Stk100Rel_e rel;
        stk_leg_get_100rel_status(leg, &rel);
        EXPECT_EQ(rel, STK_100REL_SUPPORTED);
        EXPECT_EQ(stk_leg_provisional_reliable(leg, code), STK_OK);
        EXPECT_EQ(stk_leg_provisional_reliable(leg, code), STK_ERR_BAD_STATE) << "one unacknowledged at a time";
    };
    StkCallLeg out = a.Call(Uri(b, STK_TRANSPORT_UDP), "v=0 offer");
    // The accept below waits until the PRACK has been answered on both sides, so that the 200
    // cannot overtake the exchange and change the order of the logs.
    Until(a, b, [&] { return b.Incoming() && b.Saw(b.Incoming(), "p4/200") && a.Saw(out, "p2/200"); });
    ASSERT_NE(b.Incoming(), nullptr);
    ASSERT_EQ(stk_leg_accept(b.Incoming()), STK_OK);
    Until(a, b, [&] { return a.Saw(out, "6/25") && b.Saw(b.Incoming(), "6/8"); });
    std::string c = std::to_string(code);
    EXPECT_EQ(a.States(out), "1/0 13/26 p0/" + c + " p1 p2/200 10/7 6/25");
    EXPECT_EQ(b.States(b.Incoming()), "4/1 p3 p4/200 5/6 6/8");
    // One entry for each PRACK event: p0, p1 and p2 at the caller, p3 and p4 at the callee. The
    // first ones are the number in the received response and the number the PRACK brought back.
    ASSERT_EQ(a.rseqs.size(), 3u);
    ASSERT_EQ(b.rseqs.size(), 2u);
    EXPECT_EQ(a.rseqs[0], b.rseqs[0]) << "RSeq of the PRACK and of the response differ";
    EXPECT_GT(a.rseqs[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Legs, ReliableTest, ::testing::Values(180, 183));

// The same nonce challenged again (not stale): the credentials are wrong, and
// the leg refuses to send them once more.
TEST(LegAuth, SecondChallengeOfOneNonceIsNotAnswered) {
    LegPeer a, b;
    ASSERT_TRUE(a.ok && b.ok);
    b.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
        if (st != STK_LEG_STATE_OFFERING) return;
        LegPeer::AddHeader(leg, "Proxy-Authenticate", "Digest realm=\"pbx\", nonce=\"same\"");
        stk_leg_reject(leg, 407);
    };
    std::vector<int> results;
    a.onState = [&results](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
        if (st != STK_LEG_STATE_UNAUTHENTICATED) return;
        int rv = stk_leg_authenticate(leg);
        results.push_back(rv);
        // After a refusal the leg would stay where it is, so the handler ends it; this gives the
        // final "9/19".
        if (rv != STK_OK) stk_leg_terminate(leg);
    };
    StkCallLeg out = a.Call(Uri(b, STK_TRANSPORT_UDP), "v=0 offer");
    Until(a, b, [&] { return LegPeer::Gone(out); });
    // The first challenge is answered, hence "1/0 3/20 1/0"; the second brings the same nonce and
    // the call to authenticate fails. Two legs at b confirm that no third INVITE was sent.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], STK_OK);
    EXPECT_NE(results[1], STK_OK);
    EXPECT_EQ(a.States(out), "1/0 3/20 1/0 3/20 9/19");
    EXPECT_EQ(b.incoming.size(), 2u);
}

}  // namespace

namespace {

// A reliable 183 goes again after T1, 2T1, 4T1 ... until its PRACK; without
// one the INVITE is refused with a 5xx at 64 x T1.
TEST_F(SteppedClock, MissingPrackRejectsTheCall) {
    LegPeer b(100, 400, false);
    ASSERT_TRUE(b.ok);
    b.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
        if (st == STK_LEG_STATE_OFFERING) {
            EXPECT_EQ(stk_leg_provisional_reliable(leg, 183), STK_OK);
        }
    };
    RawUac raw;
    // The INVITE has to offer 100rel, as a reliable response may be sent only to a caller that
    // supports it.
    raw.Send(b.udpPort, raw.Invite(b.udpPort, "Supported: 100rel\r\n"));
    auto got = Run(b, raw, 7000, stk_engine_clock_ms());
    std::vector<uint32_t> times;
    uint32_t rejectedAt = 0;
    std::string first;
    for (auto &g : got) {
        std::string line = RawUac::FirstLine(g.second);
        if (line.rfind("SIP/2.0 183", 0) == 0) {
            times.push_back(g.first);
            if (first.empty()) first = g.second;
            // Repeats must be identical to the first, RSeq included, since a new number would make
            // it another response.
            EXPECT_EQ(g.second, first);
        }
        if (line.rfind("SIP/2.0 5", 0) == 0 && !rejectedAt) rejectedAt = g.first;
    }
    EXPECT_EQ(RawUac::Header(first, "Require"), "100rel");
    EXPECT_FALSE(RawUac::Header(first, "RSeq").empty());
    ASSERT_FALSE(times.empty());
    std::vector<uint32_t> gaps;
    for (size_t i = 1; i < times.size(); i++) gaps.push_back(times[i] - times[i - 1]);
    // Unlike the 200, the 183 keeps doubling past T2, which is 400 here. The six gaps add up to
    // 6300 ms, and the next of 6400 would end far beyond the limit of 64 x 100.
    EXPECT_EQ(gaps, (std::vector<uint32_t>{100, 200, 400, 800, 1600, 3200}));
    EXPECT_GE(rejectedAt, times[0] + 6400);
    EXPECT_LE(rejectedAt, times[0] + 6410);
    ASSERT_NE(b.Incoming(), nullptr);
    // No "p" events appear: the callee logs PRACK events when a PRACK arrives, and none did.
    EXPECT_EQ(b.States(b.Incoming()), "4/1 7/18 9/18");
}

// Requests of a known call with other tags, or an old CSeq, are refused and
// leave the call alone.
TEST(LegMatching, ForeignTagsAndOldCSeqAreRefused) {
    LegPeer b;
    ASSERT_TRUE(b.ok);
    b.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
        if (st == STK_LEG_STATE_OFFERING) stk_leg_accept(leg);
    };
    RawUac raw;
    // Sends a request and returns the answer whose first line starts with expect, or an empty
    // string when none comes in time. Other messages read meanwhile, such as a provisional
    // response, are dropped.
    auto exchange = [&](const std::string &text, const char *expect) {
        raw.Send(b.udpPort, text);
        std::string answer;
        b.PollUntil([&] {
            for (auto &m : raw.Drain())
                if (RawUac::FirstLine(m).rfind(expect, 0) == 0) answer = m;
            return !answer.empty();
        }, 100, 5);
        return answer;
    };
    LegPeer::Current() = &b;
    // The INVITE starts at CSeq 5 to leave room for a lower number in the INFO below.
    std::string ok = exchange(raw.Invite(b.udpPort, "", 5), "SIP/2.0 200");
    ASSERT_FALSE(ok.empty());
    std::string tag = RawUac::ToTag(ok);
    raw.Send(b.udpPort, raw.InDialog("ACK", b.udpPort, tag, 5));
    b.PollUntil([&] { return b.Saw(b.Incoming(), "6/8"); }, 100, 5);
    // The To tag is not the one b chose, so the request belongs to no dialog of b and gets 481,
    // although Call-ID and From tag fit.
    EXPECT_FALSE(exchange(raw.InDialog("BYE", b.udpPort, "other", 6), "SIP/2.0 481").empty());
    // The tags are right but 4 is below the 5 of the INVITE, so the request is out of order and
    // gets 500.
    EXPECT_FALSE(exchange(raw.InDialog("INFO", b.udpPort, tag, 4), "SIP/2.0 500").empty());
    EXPECT_EQ(b.States(b.Incoming()), "4/1 5/6 6/8");
    // The number 6 was already used by the BYE with the foreign tag. That it is accepted here
    // shows that the refused request did not move the call's CSeq forward.
    EXPECT_FALSE(exchange(raw.InDialog("BYE", b.udpPort, tag, 6), "SIP/2.0 200").empty());
    b.PollUntil([&] { return LegPeer::Gone(b.Incoming()); }, 100, 5);
    EXPECT_EQ(b.States(b.Incoming()), "4/1 5/6 6/8 7/16 9/16");
}

}  // namespace

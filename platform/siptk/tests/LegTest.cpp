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
    return stktest::PollBoth(a, b, pred, rounds);
}

struct Flow {
    const char *name;
    // Places the call from a to b and drives it; returns the caller's leg.
    std::function<StkCallLeg(LegPeer &a, LegPeer &b, const std::string &uri)> run;
    std::string caller, callee, callee2;
};

struct FlowCase {
    Flow flow;
    StkTransport_e transport;
};

std::string CaseName(const ::testing::TestParamInfo<FlowCase> &i) {
    return std::string(i.param.flow.name) + (i.param.transport == StkTransport_e::STK_TRANSPORT_TCP ? "Tcp" : "Udp");
}

void PrintTo(const FlowCase &c, std::ostream *os) { *os << c.flow.name; }

class CallFlowTest : public ::testing::TestWithParam<FlowCase> {};

// Rings, then answers.
void RingAndAnswer(LegPeer &b) {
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
    Until(a, b, [&] { return a.Saw(leg, "6/25") && b.Incoming() && b.Saw(b.Incoming(), "6/8"); });
    return leg;
}

bool BothGone(LegPeer &, LegPeer &b, StkCallLeg leg) {
    for (StkCallLeg l : b.incoming)
        if (!LegPeer::Gone(l)) return false;
    return LegPeer::Gone(leg) && !b.incoming.empty();
}

const Flow kFlows[] = {
    {"CallerHangsUp",
     [](LegPeer &a, LegPeer &b, const std::string &uri) {
         StkCallLeg leg = Connected(a, b, uri);
         EXPECT_EQ(stk_leg_disconnect(leg), STK_OK);
         Until(a, b, [&] { return BothGone(a, b, leg); });
         EXPECT_EQ(b.bodies[b.Incoming()].at(0), "v=0 offer");
         EXPECT_EQ(a.bodies[leg].at(0), "v=0 answer");
         return leg;
     },
     "1/0 13/26 10/7 6/25 8/14 7/15 9/15", "4/1 5/6 6/8 7/16 9/16", ""},
    {"CalleeHangsUp",
     [](LegPeer &a, LegPeer &b, const std::string &uri) {
         StkCallLeg leg = Connected(a, b, uri);
         EXPECT_EQ(stk_leg_disconnect(b.Incoming()), STK_OK);
         Until(a, b, [&] { return BothGone(a, b, leg); });
         return leg;
     },
     "1/0 13/26 10/7 6/25 7/16 9/16", "4/1 5/6 6/8 8/14 7/15 9/15", ""},
    {"Busy",
     [](LegPeer &a, LegPeer &b, const std::string &uri) {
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
         LegPeer::Current() = &b;
         b.PollUntil([&] { return b.Msgs(b.Incoming()).find(">200") != std::string::npos; }, 50, 1);
         EXPECT_EQ(stk_leg_cancel(leg), STK_OK);
         Until(a, b, [&] { return BothGone(a, b, leg); });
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
             stk_leg_set_local_contact(leg, c);
             stk_leg_reject(leg, 302);
         };
         std::string user;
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
         authorization.clear();
         b.onState = [&b](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
             if (st != STK_LEG_STATE_OFFERING) return;
             if (b.incoming.size() == 1) {
                 LegPeer::AddHeader(leg, "Proxy-Authenticate", "Digest realm=\"pbx\", nonce=\"n1\", qop=\"auth\"");
                 stk_leg_reject(leg, 407);
                 return;
             }
             StkMsg invite;
             if (stk_leg_get_received_msg(leg, &invite) == STK_OK) authorization = Raw(invite);
             stk_leg_accept(leg);
         };
         a.onState = [](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
             if (st == STK_LEG_STATE_UNAUTHENTICATED) stk_leg_authenticate(leg);
         };
         StkCallLeg leg = a.Call(uri, "v=0 offer");
         Until(a, b, [&] { return a.Saw(leg, "6/25") && b.incoming.size() == 2 && b.Saw(b.Incoming(1), "6/8"); });
         EXPECT_NE(authorization.find("Proxy-Authorization: Digest username=\"100\""), std::string::npos) << authorization;
         EXPECT_NE(authorization.find("nonce=\"n1\""), std::string::npos) << authorization;
         EXPECT_EQ(b.bodies[b.Incoming(1)].at(0), "v=0 offer") << "the resent INVITE lost its body";
         EXPECT_FALSE(a.secretFor.empty());
         if (!a.secretFor.empty()) {
             EXPECT_EQ(a.secretFor[0].first, (void *)leg);
             EXPECT_EQ(a.secretFor[0].second, STK_AUTH_OBJ_CALL_LEG);
         }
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
    ASSERT_NE(b.Incoming(), nullptr);
    EXPECT_EQ(b.States(b.Incoming()), c.flow.callee) << b.Msgs(b.Incoming());
    if (!c.flow.callee2.empty()) {
        ASSERT_NE(b.Incoming(1), nullptr);
        EXPECT_EQ(b.States(b.Incoming(1)), c.flow.callee2);
    }
}

std::vector<FlowCase> AllFlows() {
    std::vector<FlowCase> out;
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
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(to);
        sendto(fd_, text.data(), text.size(), 0, (sockaddr *)&sa, sizeof sa);
    }
    // Datagrams waiting now.
    std::vector<std::string> Drain() {
        std::vector<std::string> out;
        char buf[8192];
        ssize_t n;
        while ((n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT)) > 0) out.emplace_back(buf, (size_t)n);
        return out;
    }
    std::string Invite(uint16_t to, const std::string &extra = "", uint32_t cseq = 1) {
        return "INVITE sip:200@127.0.0.1:" + std::to_string(to) + " SIP/2.0\r\n" + Via() +
               "From: <sip:300@127.0.0.1>;tag=raw1\r\nTo: <sip:200@127.0.0.1>\r\nCall-ID: rawcall@127.0.0.1\r\n"
               "CSeq: " + std::to_string(cseq) + " INVITE\r\nContact: <sip:300@127.0.0.1:" + std::to_string(port_) +
               ">\r\nMax-Forwards: 70\r\n" + extra + "Content-Length: 0\r\n\r\n";
    }
    // An in-dialog request after the 200 (its To tag taken from the 200).
    std::string InDialog(const std::string &method, uint16_t to, const std::string &toTag, uint32_t cseq,
                         const std::string &extra = "") {
        return method + " sip:200@127.0.0.1:" + std::to_string(to) + " SIP/2.0\r\n" + Via() +
               "From: <sip:300@127.0.0.1>;tag=raw1\r\nTo: <sip:200@127.0.0.1>;tag=" + toTag +
               "\r\nCall-ID: rawcall@127.0.0.1\r\nCSeq: " + std::to_string(cseq) + " " + method + "\r\nMax-Forwards: 70\r\n" +
               extra + "Content-Length: 0\r\n\r\n";
    }
    static std::string FirstLine(const std::string &m) { return m.substr(0, m.find("\r\n")); }
    static std::string Header(const std::string &m, const std::string &name) {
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
        return "Via: SIP/2.0/UDP 127.0.0.1:" + std::to_string(port_) + ";branch=z9hG4bK" + std::to_string(++branch_) + "raw\r\n";
    }
    int fd_ = -1;
    uint16_t port_ = 0;
    int branch_ = 0;
};

class SteppedClock : public ::testing::Test {
protected:
    void SetUp() override { stk_engine_clock_stepped(1); }
    void TearDown() override { stk_engine_clock_stepped(0); }
    // Polls p in steps of 5 ms up to ms, collecting what raw receives with its time.
    static std::vector<std::pair<uint32_t, std::string>> Run(LegPeer &p, RawUac &raw, uint32_t ms, uint64_t start) {
        std::vector<std::pair<uint32_t, std::string>> got;
        LegPeer::Current() = &p;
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
        if (RawUac::FirstLine(g.second).rfind("BYE ", 0) == 0 && !byeAt) byeAt = g.first;
    }
    ASSERT_FALSE(oks.empty());
    std::vector<uint32_t> gaps;
    for (size_t i = 1; i < oks.size(); i++) gaps.push_back(oks[i] - oks[i - 1]);
    std::vector<uint32_t> want = {100, 200, 400};
    while (want.size() < 17) want.push_back(400);  // the last at 6300, below 64 x T1
    EXPECT_EQ(gaps, want);
    EXPECT_GE(byeAt, oks[0] + 6400);
    EXPECT_LE(byeAt, oks[0] + 6410);
    ASSERT_NE(b.Incoming(), nullptr);
    EXPECT_EQ(b.States(b.Incoming()), "4/1 5/6 7/18 9/18");
}

// A 1xx but no final response within the provisional timer: Proceeding
// Timeout, after which the caller cancels.
TEST_F(SteppedClock, ProceedingTimeOut) {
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
    Until(a, b, [&] { return false; }, 5);
    EXPECT_EQ(a.States(leg), "1/0 13/26");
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
    a.resolved.clear();
    ASSERT_EQ(stk_leg_disconnect(leg), STK_OK);
    Until(a, b, [&] { return LegPeer::Gone(leg); });
    EXPECT_EQ(a.resolved, std::vector<std::string>{"BYE@252"});
    EXPECT_EQ(a.apps[leg], 252);
}

// Without call-leg handlers an INVITE is refused as before.
TEST(LegRelease, WithoutHandlersAnInviteGets501) {
    LegPeer a;
    stktest::Peer b;
    ASSERT_TRUE(a.ok && b.ok);
    std::string uri = "sip:200@127.0.0.1:" + std::to_string(b.udpPort);
    stktest::Peer::Current() = &a;
    StkCallLeg leg = a.Call(uri);
    for (int i = 0; i < 200 && !LegPeer::Gone(leg); i++) {
        stktest::Peer::Current() = &a;
        stk_stack_poll(a.stack, 5);
        stktest::Peer::Current() = &b;
        stk_stack_poll(b.stack, 5);
    }
    EXPECT_EQ(a.States(leg), "1/0 7/12 9/12");
    EXPECT_EQ(a.Msgs(leg), ">INVITE <501");
}

}  // namespace

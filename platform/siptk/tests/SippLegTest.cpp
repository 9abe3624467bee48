// Call legs against sipp on 127.0.0.1 over UDP and TCP: the phone calls
// sipp (407 to its INVITE and 401 to its BYE checked by verifyauth, a
// reliable 180 PRACKed, the 200 sent twice and ACKed twice, sipp's re-INVITE
// and UPDATE), sipp calls the phone (the phone's reliable 180 PRACKed, BYE
// from sipp) and sipp cancels. The calls are captured on loopback and their
// tags, CSeq numbers, branches and RSeq/RAck checked with tshark.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "Internal.h"
#include "LegPeer.h"
#include "SippRun.h"

using stktest::FreePort;
using stktest::LegPeer;
using namespace stktest::sipp;

namespace {

struct SippCall {
    const char *name;
    const char *scenario;
    bool phoneCalls;
    const char *states;  // of the phone's leg
};

const SippCall kCalls[] = {
    {"PhoneCallsSipp", "call_uas.xml", true,
     "1/0 3/20 1/0 13/26 p0/180 p1 p2/200 10/7 6/25 m1/1 m2/6 m0/8 8/14 3/20 8/14 7/15 9/15"},
    {"SippCallsThePhone", "call_uac.xml", false, "4/1 p3 p4/200 5/6 6/8 7/16 9/16"},
    {"SippCancels", "cancel_uac.xml", false, "4/1 11/23 9/23"},
};

// Runs one call of the table against sipp; the phone's leg events as text.
std::string RunCall(LegPeer &phone, const SippCall &c, StkTransport_e t, int *sippStatus) {
    uint16_t port = FreePort();
    auto args = SippArgs(c.scenario, port, t);
    args.push_back("-trace_msg");
    if (!c.phoneCalls) {
        args.insert(args.end(), {"-s", "200", std::string("127.0.0.1:") +
                                                  std::to_string(t == STK_TRANSPORT_TCP ? phone.tcpPort : phone.udpPort)});
    }
    phone.legs.clear();
    phone.incoming.clear();
    phone.log.clear();
    phone.msgs.clear();
    bool cancel = std::string(c.scenario) == "cancel_uac.xml";
    phone.onState = [cancel](StkCallLeg leg, StkLegState_e st, StkLegReason_e) {
        if (st == STK_LEG_STATE_UNAUTHENTICATED) stk_leg_authenticate(leg);
        if (st != STK_LEG_STATE_OFFERING) return;
        if (cancel) {
            stk_leg_provisional(leg, 180);
        } else {
            LegPeer::Attach(leg, "v=0 answer");
            EXPECT_EQ(stk_leg_provisional_reliable(leg, 180), STK_OK);
        }
    };
    phone.onModify = [](StkCallLeg leg, StkModifyState_e st, StkLegReason_e) {
        if (st == STK_MODIFY_STATE_REINVITE_RCVD) stk_leg_accept(leg);
    };
    LegPeer::Current() = &phone;
    pid_t pid = stktest::Spawn(args, phone.root.root(), std::string("sipp-") + c.name);
    if (pid <= 0) return "no sipp";
    StkCallLeg leg = nullptr;
    if (c.phoneCalls) {
        EXPECT_TRUE(WaitListening(port, t)) << "sipp did not start; see " << phone.root.root();
        std::string uri = "sip:sipp@127.0.0.1:" + std::to_string(port) + (t == STK_TRANSPORT_TCP ? ";transport=tcp" : "");
        leg = phone.Call(uri, "v=0 offer");
    }
    bool done = false;
    *sippStatus = -1;
    for (int i = 0; i < 1500 && !done; i++) {
        stk_stack_poll(phone.stack, 10);
        if (!leg && !phone.incoming.empty()) leg = phone.incoming[0];
        // The phone answers once its reliable 180 has its PRACK; hangs up after the UPDATE.
        if (leg && !c.phoneCalls && !cancel && phone.Saw(leg, "p4/200") && !phone.Saw(leg, "5/6")) stk_leg_accept(leg);
        if (leg && c.phoneCalls && phone.Msgs(leg).find(">501") != std::string::npos && !phone.Saw(leg, "8/14"))
            stk_leg_disconnect(leg);
        int st = 0;
        if (waitpid(pid, &st, WNOHANG) == pid) {
            *sippStatus = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            done = true;
        }
    }
    if (!done) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // What is left of the call ends on the phone's side.
    for (int i = 0; i < 100 && leg && !LegPeer::Gone(leg); i++) stk_stack_poll(phone.stack, 10);
    return leg ? phone.States(leg) : "no leg";
}

struct SippCase {
    SippCall call;
    StkTransport_e transport;
};

void PrintTo(const SippCase &c, std::ostream *os) { *os << c.call.name; }

class SippLegTest : public ::testing::TestWithParam<SippCase> {};

TEST_P(SippLegTest, CallRunsToTheEnd) {
    const SippCase &c = GetParam();
    LegPeer phone;
    ASSERT_TRUE(phone.ok);
    int status = -1;
    std::string proxyAuth;  // the digest answering sipp's 407, as it left
    phone.onSend = [&proxyAuth](StkCallLeg, StkMsg msg) {
        std::string text = stk::PrintMsg(reinterpret_cast<stk::Msg *>(msg));
        size_t at = text.find("\r\nProxy-Authorization: ");
        if (at != std::string::npos) proxyAuth = text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
    };
    std::string states = RunCall(phone, c.call, c.transport, &status);
    if (c.call.phoneCalls) {
        // MD5 digest without qop: MD5(HA1:nonce:HA2) (RFC 2617 3.2.2.1).
        std::string uri = proxyAuth.substr(proxyAuth.find("uri=\"") + 5);
        uri = uri.substr(0, uri.find('"'));
        std::string ha1 = LegPeer::Md5Hex("100:sipp:secret"), ha2 = LegPeer::Md5Hex("INVITE:" + uri);
        EXPECT_NE(proxyAuth.find("response=\"" + LegPeer::Md5Hex(ha1 + ":n407a1b2:" + ha2) + "\""), std::string::npos)
            << proxyAuth;
    }
    EXPECT_EQ(status, 0) << "sipp failed:\n"
                         << SippErrors(phone.root.root())
                         << Capture("tail -n 60 " + phone.root.root() + "/*_messages.log 2>/dev/null");
    EXPECT_EQ(states, c.call.states);
}

std::vector<SippCase> AllCalls() {
    std::vector<SippCase> out;
    for (auto &c : kCalls)
        for (StkTransport_e t : {STK_TRANSPORT_UDP, STK_TRANSPORT_TCP}) out.push_back({c, t});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Sipp, SippLegTest, ::testing::ValuesIn(AllCalls()), [](const auto &info) {
    return std::string(info.param.call.name) + (info.param.transport == STK_TRANSPORT_TCP ? "Tcp" : "Udp");
});

std::vector<std::string> Split(const std::string &line, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    std::string f;
    while (std::getline(ss, f, sep)) out.push_back(f);
    return out;
}

std::string First(const std::string &list) { return list.substr(0, list.find(',')); }

// Every call of the table over UDP, captured: nothing malformed, one tag of
// the phone per call, its CSeq numbers rising, RFC 3261 branches, and every
// RAck naming a reliable response that came before it.
TEST(SippLegPcap, CallsDissectSoundly) {
    phonetest::OwnNamespaces(CLONE_NEWNET);
    if (IsSkipped() || HasFatalFailure()) return;
    LegPeer phone;
    ASSERT_TRUE(phone.ok);
    LoopCapture cap(phone.root.root(), "host 127.0.0.1 and port " + std::to_string(phone.udpPort));
    if (!cap.ok()) return cap.Require();
    for (auto &c : kCalls) {
        int status = -1;
        RunCall(phone, c, STK_TRANSPORT_UDP, &status);
        EXPECT_EQ(status, 0) << c.name;
    }
    cap.Stop();
    std::string bad = Capture("/usr/bin/tshark -r " + cap.file() + peers::TsharkSipPorts() + "-Y _ws.malformed 2>/dev/null");
    EXPECT_EQ(bad, "") << "malformed packets in " << cap.file();
    std::string rows = Capture("/usr/bin/tshark -r " + cap.file() + peers::TsharkSipPorts() +
                               "-Y sip -T fields -E separator='|' -e udp.srcport -e sip.Call-ID -e sip.Method"
                               " -e sip.Status-Code -e sip.CSeq.seq -e sip.CSeq.method -e sip.from.tag -e sip.to.tag"
                               " -e sip.Via.branch -e sip.RSeq -e sip.RAck 2>/dev/null");
    std::string mine = std::to_string(phone.udpPort);
    std::map<std::string, std::set<std::string>> phoneTags;
    std::map<std::string, std::vector<uint32_t>> phoneCseqs;
    std::set<std::string> reliable;  // "call|rseq cseq INVITE"
    int prack = 0, lines = 0;
    std::istringstream in(rows);
    for (std::string line; std::getline(in, line);) {
        auto f = Split(line + "|", '|');
        if (f.size() < 11) continue;
        lines++;
        const std::string &call = f[1], &method = f[2], &status = f[3], &rseq = f[9], &rack = f[10];
        bool request = !method.empty(), fromPhone = f[0] == mine;
        if (request) {
            EXPECT_EQ(First(f[8]).rfind("z9hG4bK", 0), 0u) << line;
        }
        if (fromPhone && status != "100") phoneTags[call].insert(request ? f[6] : f[7]);
        if (fromPhone && request && method != "ACK" && method != "CANCEL") phoneCseqs[call].push_back(std::stoul(f[4]));
        if (!rseq.empty()) reliable.insert(call + "|" + rseq + " " + f[4] + " " + f[5]);
        if (method == "PRACK") {
            prack++;
            EXPECT_TRUE(reliable.count(call + "|" + rack)) << "RAck " << rack << " names no reliable response";
        }
    }
    EXPECT_GT(lines, 20) << rows;
    EXPECT_EQ(prack, 2);
    EXPECT_EQ(phoneTags.size(), 3u);
    for (auto &t : phoneTags) EXPECT_EQ(t.second.size(), 1u) << "the phone changed its tag in call " << t.first;
    for (auto &c : phoneCseqs)
        for (size_t i = 1; i < c.second.size(); i++) EXPECT_GT(c.second[i], c.second[i - 1]) << "CSeq in call " << c.first;
}

}  // namespace

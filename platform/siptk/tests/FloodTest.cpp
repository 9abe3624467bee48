// Floods from one sender on loopback: every request answered, the
// transaction store never above its size, one line when it fills and one
// when it has room again; another sender's call and the requests of a call
// the stack has find a place while the flood lasts.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "LegPeer.h"
#include "phonesys/SysLog.h"

using stktest::LegPeer;

namespace {

std::vector<std::string> &Logs() {
    static std::vector<std::string> lines;
    return lines;
}

size_t Logged(const std::string &what) {
    size_t n = 0;
    for (const std::string &l : Logs()) n += l.find(what) != std::string::npos;
    return n;
}

std::string Request(const char *method, int n, uint16_t from) {
    const std::string via = "127.0.0.1:" + std::to_string(from);
    const std::string sdp = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                            "m=audio 40000 RTP/AVP 0\r\n";
    const bool invite = strcmp(method, "INVITE") == 0;
    return std::string(method) + " sip:100@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP " + via + ";branch=z9hG4bKflood" +
           std::to_string(n) + "\r\nFrom: <sip:300@" + via + ">;tag=f" + std::to_string(n) +
           "\r\nTo: <sip:100@127.0.0.1>\r\nCall-ID: flood-" + std::to_string(n) + "\r\nCSeq: 1 " + method +
           "\r\nContact: <sip:300@" + via + ">\r\nMax-Forwards: 70\r\n" +
           (invite ? "Content-Type: application/sdp\r\nContent-Length: " + std::to_string(sdp.size()) + "\r\n\r\n" + sdp
                   : std::string("Content-Length: 0\r\n\r\n"));
}

// A request of a call: its Call-ID and From tag by n, a To tag when given
// (a request within the dialog).
std::string InCall(const char *method, int n, uint16_t from, const std::string &toTag, int cseq = 1) {
    std::string r = Request(method, n, from);
    if (!toTag.empty()) {
        const size_t to = r.find("To: <sip:100@127.0.0.1>") + strlen("To: <sip:100@127.0.0.1>");
        r.insert(to, ";tag=" + toTag);
    }
    const size_t at = r.find("CSeq: 1 ");
    r.replace(at, 8, "CSeq: " + std::to_string(cseq) + " ");
    r.replace(r.find("branch=z9hG4bKflood" + std::to_string(n)), 19 + std::to_string(n).size(),
              "branch=z9hG4bKflood" + std::to_string(n) + "c" + std::to_string(cseq) + method);
    return r;
}

// A sender of its own on loopback: what came back to it, by status, and
// the To tag of its last answer.
struct Sender {
    Sender() {
        fd = stktest::BoundLoopback(SOCK_DGRAM, &port);
        int big = 4 << 20;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    }
    ~Sender() { close(fd); }
    void Send(const std::string &m, uint16_t to) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(to);
        sendto(fd, m.data(), m.size(), 0, (sockaddr *)&sa, sizeof sa);
    }
    void Read() {
        char buf[4096];
        ssize_t n;
        while ((n = recv(fd, buf, sizeof buf - 1, MSG_DONTWAIT)) > 0) {
            buf[n] = 0;
            const std::string text(buf);
            answers[text.substr(text.find("CSeq: "), text.find("\r\n", text.find("CSeq: ")) - text.find("CSeq: "))]
                .push_back(atoi(buf + 8));
            const size_t tag = text.find(";tag=", text.find("\nTo: "));
            if (tag != std::string::npos) toTag = text.substr(tag + 5, text.find_first_of(";\r>", tag + 5) - tag - 5);
        }
    }
    // The answers to requests of a CSeq line ("CSeq: 1 INVITE").
    std::vector<int> To(const std::string &cseq) { return answers[cseq]; }
    int fd = -1;
    uint16_t port = 0;
    std::map<std::string, std::vector<int>> answers;
    std::string toTag;
};

int CountOf(const std::vector<int> &codes, int code) { return (int)std::count(codes.begin(), codes.end(), code); }

class Flood : public ::testing::Test {
protected:
    void SetUp() override {
        Logs().clear();
        SysSetLogHook([](const char *line) { Logs().push_back(line); });
        ASSERT_TRUE(peer_.ok);
        fd_ = stktest::BoundLoopback(SOCK_DGRAM, &port_);
        int big = 4 << 20;
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
        to_.sin_family = AF_INET;
        to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to_.sin_port = htons(peer_.udpPort);
        stk_engine_clock_stepped(1);
    }
    void TearDown() override {
        stk_engine_clock_stepped(0);
        SysSetLogHook(nullptr);
        close(fd_);
    }
    void Send(const std::string &m) { sendto(fd_, m.data(), m.size(), 0, (sockaddr *)&to_, sizeof to_); }
    // Polls the engine, counting what came back by status.
    void Poll(int rounds = 1) {
        for (int i = 0; i < rounds; i++) {
            stk_stack_poll(peer_.stack, 0);
            char buf[4096];
            ssize_t n;
            while ((n = recv(fd_, buf, sizeof buf - 1, MSG_DONTWAIT)) > 0) {
                buf[n] = 0;
                answers_[atoi(buf + 8)]++;
                if (strstr(buf, "CSeq: 1 INVITE")) {
                    inviteAnswers_.push_back(atoi(buf + 8));
                    const char *id = strstr(buf, "Call-ID: ");
                    if (id && atoi(buf + 8) == 486) busyCalls_.insert(std::string(id, strcspn(id, "\r")));
                }
            }
        }
    }
    uint32_t Transactions(bool high) {
        StkResourceCount_t r{};
        stk_stack_get_resources(peer_.stack, STK_RES_TRANSACTIONS, &r);
        return high ? r.maxUsed : r.inUse;
    }

    LegPeer peer_;  // a store of 100 transactions
    int fd_ = -1;
    uint16_t port_ = 0;
    sockaddr_in to_{};
    std::map<int, int> answers_;
    std::vector<int> inviteAnswers_;
    std::set<std::string> busyCalls_;  // the Call-IDs answered 486
};

TEST_F(Flood, OptionsAreAnsweredInABoundedStoreAndTheNextCallIsOffered) {
    const int kFlood = 3000, kBurst = 50;
    for (int n = 0; n < kFlood; n += kBurst) {
        for (int i = n; i < n + kBurst; i++) Send(Request("OPTIONS", i, port_));
        Poll(2);
        stk_engine_clock_advance(1);
    }
    Poll(20);
    EXPECT_EQ(answers_[200] + answers_[503], kFlood) << "every OPTIONS answered once";
    // Answered ones give their place within a poll: never more than one
    // poll's read above the store's size.
    EXPECT_LE(Transactions(true), 100u + 64u);
    EXPECT_EQ(Logged("transaction store is full"), 1u);

    // Right after the flood (its transactions still waiting for copies of
    // their requests), an INVITE is a call offered, not refused.
    Send(Request("INVITE", kFlood, port_));
    ASSERT_TRUE(peer_.PollUntil([&] { return !peer_.incoming.empty(); }, 50, 0)) << "INVITE not offered";
    Poll(5);
    for (int code : inviteAnswers_) EXPECT_LT(code, 200) << "the INVITE was answered " << code;
    EXPECT_EQ(stk_leg_reject(peer_.Incoming(), 486), STK_OK);
    Poll(5);

    // Once the flood's transactions end, the store says so with its count.
    stk_engine_clock_advance(64 * 500 + 1000);
    Poll(20);
    EXPECT_EQ(Logged("transaction store has room again: "), 1u);
    EXPECT_LE(Transactions(false), 2u);
}

// A store of 12 and one sender's INVITEs that nobody answers: it holds nine
// places at most (three quarters) and its next INVITEs are answered 503
// without a transaction; a second sender's flood fills the rest, and then
// a third sender's INVITE is answered 503 too. Meanwhile the BYE and an
// OPTIONS of a call the stack has (from a fourth sender) each find a place
// and are answered; once the first flood's calls are refused, the third
// sender's next INVITE is offered.
TEST(FloodShare, UnansweredInvitesReachTheStateless503AndTheCallsRequestsStillFindAPlace) {
    stk_engine_clock_stepped(1);
    {
        LegPeer peer(500, 4000, true, 0, "", 12);
        ASSERT_TRUE(peer.ok);
        Sender flood, second, third, caller;
        // A call up before the floods.
        caller.Send(InCall("INVITE", 1, caller.port, ""), peer.udpPort);
        ASSERT_TRUE(peer.PollUntil([&] { return !peer.incoming.empty(); }, 50, 0));
        StkCallLeg call = peer.Incoming();
        ASSERT_EQ(stk_leg_accept(call), STK_OK);
        peer.PollUntil([&] { caller.Read(); return CountOf(caller.To("CSeq: 1 INVITE"), 200) > 0; }, 50, 0);
        ASSERT_FALSE(caller.toTag.empty());
        const std::string tag = caller.toTag;
        caller.Send(InCall("ACK", 1, caller.port, tag), peer.udpPort);
        peer.PollUntil([] { return false; }, 5, 0);

        for (int i = 0; i < 30; i++) flood.Send(InCall("INVITE", 100 + i, flood.port, ""), peer.udpPort);
        peer.PollUntil([] { return false; }, 10, 0);
        flood.Read();
        EXPECT_EQ(CountOf(flood.To("CSeq: 1 INVITE"), 503), 21) << "nine of the thirty INVITEs hold a place";
        for (int i = 0; i < 10; i++) second.Send(InCall("INVITE", 200 + i, second.port, ""), peer.udpPort);
        peer.PollUntil([] { return false; }, 10, 0);
        second.Read();
        EXPECT_EQ(CountOf(second.To("CSeq: 1 INVITE"), 503), 7) << "the store's last three places";
        third.Send(InCall("INVITE", 300, third.port, ""), peer.udpPort);
        peer.PollUntil([] { return false; }, 10, 0);
        third.Read();
        EXPECT_EQ(third.To("CSeq: 1 INVITE"), std::vector<int>{503}) << "a full store with nothing answered";

        // The call's own requests: within its dialog, they find a place.
        caller.Send(InCall("OPTIONS", 1, caller.port, tag, 2), peer.udpPort);
        caller.Send(InCall("BYE", 1, caller.port, tag, 3), peer.udpPort);
        peer.PollUntil([&] { caller.Read(); return !caller.To("CSeq: 3 BYE").empty(); }, 50, 0);
        EXPECT_EQ(caller.To("CSeq: 3 BYE"), std::vector<int>{200});
        EXPECT_EQ(caller.To("CSeq: 2 OPTIONS"), std::vector<int>{200});
        StkResourceCount_t r{};
        stk_stack_get_resources(peer.stack, STK_RES_TRANSACTIONS, &r);
        EXPECT_LE(r.maxUsed, 12u + 3u);

        // The first flood's calls refused: their places go to the next call.
        for (size_t i = 1; i < peer.incoming.size(); i++) stk_leg_reject(peer.incoming[i], 486);
        peer.PollUntil([] { return false; }, 10, 0);
        const size_t offered = peer.incoming.size();
        third.Send(InCall("INVITE", 301, third.port, ""), peer.udpPort);
        EXPECT_TRUE(peer.PollUntil([&] { return peer.incoming.size() > offered; }, 50, 0)) << "the call was not offered";
        third.Read();
        EXPECT_EQ(third.To("CSeq: 1 INVITE"), std::vector<int>{503}) << "only the first INVITE was refused";
    }
    stk_engine_clock_stepped(0);
}

// Five INVITEs a second from one sender, each refused and never ACKed, for
// 40 s (longer than their Timer H): every one is answered 486, none 503,
// and the store never exceeds its size; a call up meanwhile is ended by its
// BYE, and another sender's INVITE at the end is offered.
TEST_F(Flood, UnackedRefusedInvitesGiveTheirPlaces) {
    Sender caller, second;
    caller.Send(InCall("INVITE", 1, caller.port, ""), peer_.udpPort);
    ASSERT_TRUE(peer_.PollUntil([&] { return !peer_.incoming.empty(); }, 50, 0));
    ASSERT_EQ(stk_leg_accept(peer_.Incoming()), STK_OK);
    peer_.PollUntil([&] { caller.Read(); return !caller.toTag.empty(); }, 50, 0);
    const std::string tag = caller.toTag;
    ASSERT_FALSE(tag.empty());
    caller.Send(InCall("ACK", 1, caller.port, tag), peer_.udpPort);
    Poll(5);

    size_t refused = 1;
    for (int i = 0; i < 200; i++) {
        Send(Request("INVITE", 1000 + i, port_));
        Poll(1);
        while (refused < peer_.incoming.size()) stk_leg_reject(peer_.incoming[refused++], 486);
        Poll(1);
        stk_engine_clock_advance(200);
        if (i == 150) caller.Send(InCall("BYE", 1, caller.port, tag, 2), peer_.udpPort);
    }
    Poll(5);
    EXPECT_EQ(busyCalls_.size(), 200u) << "every INVITE refused as busy";
    EXPECT_EQ(CountOf(inviteAnswers_, 503), 0) << "none refused for want of a place";
    EXPECT_LE(Transactions(true), 100u + 2u);
    caller.Read();
    EXPECT_EQ(caller.To("CSeq: 2 BYE"), std::vector<int>{200}) << "the call's BYE";

    const size_t offered = peer_.incoming.size();
    second.Send(InCall("INVITE", 2, second.port, ""), peer_.udpPort);
    EXPECT_TRUE(peer_.PollUntil([&] { return peer_.incoming.size() > offered; }, 50, 0)) << "the second caller";
    second.Read();
    EXPECT_EQ(CountOf(second.To("CSeq: 1 INVITE"), 503), 0);
}

}  // namespace

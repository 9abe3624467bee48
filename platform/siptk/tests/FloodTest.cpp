// A flood of OPTIONS from one sender on loopback: every one answered, the
// transaction store never above its size, one line when it fills and one
// when it has room again, and an INVITE right after the flood offered as a
// call, not refused.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
                if (strstr(buf, "CSeq: 1 INVITE")) inviteAnswers_.push_back(atoi(buf + 8));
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

}  // namespace

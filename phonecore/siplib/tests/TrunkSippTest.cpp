// Registration against sipp registrars on 127.0.0.1: 423 and Min-Expires,
// five verified challenges, redirection, the 200 OK body, an unanswered
// REGISTER and a TCP connection the registrar closes.
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "TrunkPeerFixture.h"
#include "siptk/Engine.h"

namespace {

class TrunkSippTest : public trunkpeer::TrunkPeerTest {
protected:
    void TearDown() override {
        peers::Stop(sipp_);
        TrunkPeerTest::TearDown();
    }

    // Starts a sipp registrar; returns its port.
    uint16_t StartSipp(const char *scenario, int calls = 1, const char *transport = "u1", uint16_t port = 0) {
        const char *src = getenv("PHONE_SOURCE_DIR");
        port_ = port ? port : peers::FreeUdpTcpPort();
        sipp_ = peers::Spawn({"/usr/bin/sipp", "-sf", std::string(src ? src : ".") + "/tests/peers/sipp/" + scenario,
                              "-i", "127.0.0.1", "-p", std::to_string(port_), "-m", std::to_string(calls), "-t",
                              transport, "-timeout", "20s", "-timeout_error", "-nostdin", "-trace_err",
                              "-error_file", root.root() + "/sipp.err", "-max_socket", "64"},
                             root.root(), "sipp");
        // Up once its port is taken (or sipp ended: the test then fails
        // on its exit status).
        peers::WaitListening(port_, transport[0] != 'u', sipp_);
        return port_;
    }

    // sipp's exit status once it ended (polling the library meanwhile).
    int SippExit(bool poll = true) {
        int st = 0;
        for (int i = 0; i < 2500; i++) {
            if (waitpid(sipp_, &st, WNOHANG) == sipp_) {
                sipp_ = -1;
                return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            }
            if (poll) SIPLib_ProcFreeRunningTask();
            usleep(2000);
        }
        return -2;
    }

    std::string SippLog() const { return root.readFile("/sipp.out"); }

    pid_t sipp_ = -1;
    uint16_t port_ = 0;
};

TEST_F(TrunkSippTest, IntervalTooBriefIsAnsweredWithMinExpires) {
    Stage(StartSipp("reg_423.xml", 2));
    ASSERT_TRUE(RunUntil(Active)) << SippLog();
    EXPECT_EQ(0, SippExit()) << SippLog();
    EXPECT_EQ(0, Status().failCount);
}

TEST_F(TrunkSippTest, FiveVerifiedChallengesEndTheAttempt) {
    Stage(StartSipp("reg_challenges.xml"));
    ASSERT_TRUE(RunUntil([] { return Status().status == TRUNK_STATUS_FAILED; })) << SippLog();
    EXPECT_EQ(7u, Status().reason);
    EXPECT_EQ(0, SippExit()) << "sipp found bad credentials; " << SippLog();
}

TEST_F(TrunkSippTest, RedirectionFailsTheAttempt) {
    Stage(StartSipp("reg_302.xml"));
    ASSERT_TRUE(RunUntil([] { return Status().status == TRUNK_STATUS_FAILED; })) << SippLog();
    EXPECT_EQ(1u, Status().reason);
    EXPECT_EQ(uint32_t(TRUNK_STATE_RETRY_TMR_WAIT), trunkInfo[0].state);
    EXPECT_EQ(0, SippExit());
}

TEST_F(TrunkSippTest, BodyOfThe200ReachesTheCallback) {
    static std::string body;
    body.clear();
    SIPLib_SetDateCmdCallback([](char *text) { body = text; });
    Stage(StartSipp("reg_body.xml"));
    ASSERT_TRUE(RunUntil(Active)) << SippLog();
    EXPECT_EQ("DATE 2026-12-13 21:45:00\r\n", body);
    EXPECT_EQ(3600, Status().grantedExpiry) << "no Contact listed: the configured expiry";
    EXPECT_EQ(0, SippExit());
}

TEST_F(TrunkSippTest, SilenceEndsInATimeOut) {
    stk_engine_clock_stepped(1);
    Stage(StartSipp("reg_silent.xml"));
    EXPECT_EQ(0, SippExit()) << SippLog();
    // The transaction time-out on the stepped toolkit clock.
    for (int i = 0; i < 400 && Status().status != TRUNK_STATUS_FAILED; i++) {
        stk_engine_clock_advance(100);
        SIPLib_ProcFreeRunningTask();
    }
    stk_engine_clock_stepped(0);
    EXPECT_EQ(uint32_t(TRUNK_STATUS_FAILED), Status().status);
    EXPECT_EQ(9u, Status().reason);
    EXPECT_EQ(100u, trunkInfo[0].timer);
}

// sipp ends after the registration, closing the TCP connection; a second
// sipp takes the port before the library sees the close.
TEST_F(TrunkSippTest, ClosedTcpConnectionReRegistersWhileStayingActive) {
    uint16_t port = StartSipp("reg_tcp_close.xml", 1, "t1");
    Stage(port, "secret", 1);
    ASSERT_TRUE(RunUntil(Active)) << SippLog();
    ASSERT_EQ(0, SippExit(false)) << SippLog();
    StartSipp("reg_tcp_close.xml", 1, "t1", port);
    uint8_t reRegistered = 0;
    bool inactive = false;
    ASSERT_TRUE(RunUntil([&] {
        inactive |= !Active();
        return SIPLib_IsTrunkActive(0, &reRegistered) && reRegistered;
    })) << SippLog();
    EXPECT_FALSE(inactive) << "the trunk stays Active across the re-registration";
    EXPECT_EQ(1, SIPLib_IsTrunkActive(0, &reRegistered));
    EXPECT_EQ(0, reRegistered) << "the flag is reported once";
}

}  // namespace

// The call on the real toolkit with sipp as the PBX on 127.0.0.1.
#include <string.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "TrunkPeerFixture.h"

namespace {

class CallSippTest : public trunkpeer::TrunkPeerTest {
protected:
    void TearDown() override {
        for (pid_t p : sipps_) peers::Stop(p);
        TrunkPeerTest::TearDown();
    }

    pid_t Sipp(const char *scenario, const std::vector<std::string> &extra, const char *name) {
        const char *src = getenv("PHONE_SOURCE_DIR");
        std::vector<std::string> args = {"/usr/bin/sipp", "-sf",
                                         std::string(src ? src : ".") + "/tests/peers/sipp/" + scenario, "-i",
                                         "127.0.0.1", "-m", "1", "-timeout", "20s", "-timeout_error", "-nostdin"};
        args.insert(args.end(), extra.begin(), extra.end());
        sipps_.push_back(peers::Spawn(args, root.root(), name));
        return sipps_.back();
    }

    // Registers trunk 0 at a sipp registrar.
    void Register() {
        uint16_t port = peers::FreeUdpTcpPort();
        Sipp("reg_body.xml", {"-p", std::to_string(port)}, "sipp-reg");
        SIPLib_SetTrunkCodecList(0, 0, SIPLIB_CODEC_PCMU, 0);
        Stage(port);
        ASSERT_TRUE(RunUntil(Active));
    }

    int Exit(pid_t pid) {
        int st = 0;
        for (int i = 0; i < 5000; i++) {
            if (waitpid(pid, &st, WNOHANG) == pid) {
                for (pid_t &p : sipps_)
                    if (p == pid) p = -1;
                return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            }
            SIPLib_ProcFreeRunningTask();
            if (i % 50 == 0) SIPLib_Proc100msTask();
            usleep(2000);
        }
        return -2;
    }

    // Waits for the next call event.
    static bool Next(SIPLib_CallMsg_t *m) {
        return RunUntil([m] { return SIPLib_PollCallMsg(m) == 1; });
    }

    std::vector<pid_t> sipps_;
};

TEST_F(CallSippTest, PbxCallIsAnsweredConnectedAndHungUp) {
    Register();
    pid_t pbx = Sipp("pbx_call_in_bye.xml",
                     {"-s", "100", "127.0.0.1:" + std::to_string(sipStackCnfg.udpPort), "-p",
                      std::to_string(peers::FreeUdpTcpPort())},
                     "sipp-pbx");
    static SIPLib_CallMsg_t m;
    ASSERT_TRUE(Next(&m));
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_INVITE), m.type);
    EXPECT_STREQ("PBX-CALL 7", m.payload.icCall.body);
    EXPECT_STREQ("200", m.payload.icCall.callerUser);
    SIPLib_SendRinging(0);
    SIPLib_AcceptCall(0, "PBX-ANSWER");
    ASSERT_TRUE(Next(&m));
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_MEDIA_CONNECT), m.type);
    EXPECT_EQ(40000u, m.payload.media.remoteRtpPort);
    EXPECT_EQ(uint32_t(SIPLIB_CODEC_PCMU), m.payload.media.vocoder);
    ASSERT_TRUE(Next(&m));
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_RELEASE), m.type);
    EXPECT_EQ(uint32_t(SIPLIB_REL_REMOTE_BYE), m.payload.release.releaseReason);
    EXPECT_EQ(0, Exit(pbx)) << root.readFile("/sipp-pbx.out");
}

TEST_F(CallSippTest, PhoneCallIsRungAnsweredAndHungUp) {
    uint16_t port = peers::FreeUdpTcpPort();
    pid_t pbx = Sipp("pbx_call_out_answer.xml", {"-p", std::to_string(port)}, "sipp-pbx");
    // The registrar and the PBX are one address; the INVITE goes to the
    // registered server.
    SIPLib_SetTrunkCodecList(0, 0, SIPLIB_CODEC_PCMU, 0);
    uint16_t regPort = peers::FreeUdpTcpPort();
    Sipp("reg_body.xml", {"-p", std::to_string(regPort)}, "sipp-reg");
    Stage(regPort);
    ASSERT_TRUE(RunUntil(Active));
    // Calls go to the registrar's address; point the trunk at the PBX port.
    trunkCnfg[0].registrarPort = port;
    SIPLib_OgCallPara_t p{};
    strcpy(p.calledUser, "201");
    strcpy(p.displayName, "Ann");
    strcpy(p.body, "PBX-DIAL 201");
    p.connMode = SIPLIB_CONN_SENDRECV;
    SIPLib_MakeOgCall(0, &p);
    static SIPLib_CallMsg_t m;
    ASSERT_TRUE(Next(&m));
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_RINGING), m.type);
    ASSERT_TRUE(Next(&m));
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_ACCEPT), m.type);
    EXPECT_STREQ("PBX-CONNECTED 201", m.payload.media.body);
    EXPECT_EQ(40002u, m.payload.media.remoteRtpPort);
    SIPLib_ReleaseCall(0, 0);
    EXPECT_EQ(0, Exit(pbx)) << root.readFile("/sipp-pbx.out");
    EXPECT_EQ(0, SIPLib_PollCallMsg(&m)) << "a local release posts nothing";
}

}  // namespace

// Mid-call requests on the real toolkit with sipp as the PBX on 127.0.0.1:
// each row is a scenario under tests/peers/sipp and what the phone does and
// reports along it.
#include <string.h>
#include <sys/wait.h>

#include <functional>
#include <string>
#include <vector>

#include "TrunkPeerFixture.h"

namespace {

struct Row;

class MidCallSippTest : public ::testing::TestWithParam<Row> {
public:
    void SetUp() override {
        SIPLib_Init();
        SipDebugHandler_t h = {trunkpeer::Quiet};
        SIPLIb_SetDebugCallback(&h);
        SIPLib_SetSysIP("127.0.0.1", "255.0.0.0");
        SIPLib_SetListenPort(peers::FreeUdpTcpPort(), peers::FreeUdpTcpPort());
        SIPLib_SetTcpEnableFlag(1);
        SIPLib_SetSupportedHeader(1);  // as the daemon does
        SIPLib_PowerOnConstructStack();
        ASSERT_EQ(uint32_t(SIP_STACK_CONSTRUCTED), stackStatus);
    }
    void TearDown() override {
        for (pid_t p : sipps_) peers::Stop(p);
        SIPLib_ProcTerminateSipTrunk(0);
        ForceTerminateAllResource();
        DestructSipStack();
    }

    template <class F>
    static bool RunUntil(F pred, int ms = 8000) {
        for (int i = 0; i < ms; i += 2) {
            SIPLib_ProcFreeRunningTask();
            if (pred()) return true;
            if (i % 100 == 0) SIPLib_Proc100msTask();
            usleep(2000);
        }
        return false;
    }
    static void Pause(int ms) {
        RunUntil([] { return false; }, ms);
    }

    pid_t Sipp(const std::string &scenario, const std::vector<std::string> &extra, const char *name) {
        const char *src = getenv("PHONE_SOURCE_DIR");
        std::vector<std::string> args = {"/usr/bin/sipp", "-sf", std::string(src ? src : ".") + "/tests/peers/sipp/" + scenario,
                                         "-i", "127.0.0.1", "-m", "1", "-timeout", "20s", "-timeout_error", "-nostdin"};
        args.insert(args.end(), extra.begin(), extra.end());
        sipps_.push_back(peers::Spawn(args, root.root(), name));
        return sipps_.back();
    }

    // Registers trunk 0 at a sipp registrar; calls go to pbxPort.
    void Register(uint16_t pbxPort) {
        uint16_t port = peers::FreeUdpTcpPort();
        Sipp("reg_body.xml", {"-p", std::to_string(port)}, "sipp-reg");
        SIPLib_SetTrunkCodecList(0, 0, SIPLIB_CODEC_PCMU, 0);
        SIPLib_SetTrunkRegistrar(0, "100", "127.0.0.1", port);
        SIPLib_SetTrunkTimer(0, 3600, 10);
        SIPLib_SetTrunkP2PFlag(0, 0);
        SIPLib_SetTrunkAuth(0, "100", "secret");
        SIPLib_SetTrunkTransport(0, 0);
        SIPLib_SetTrunkDtmfType(0, SIPLIB_DTMF_SIP_INFO);
        SIPLib_SetTrunkEnableFlag(0, 1);
        SIPLib_ProcTrunkParaChange(0);
        ASSERT_TRUE(RunUntil([] { return SIPLib_IsTrunkActive(0, nullptr) == 1; }));
        trunkCnfg[0].registrarPort = pbxPort;
    }

    // Starts the scenario: as the calling PBX (sipp calls the phone) or as
    // the PBX the phone calls.
    pid_t Pbx(const std::string &scenario, bool callsPhone) {
        pbxPort_ = peers::FreeUdpTcpPort();
        std::vector<std::string> extra = {"-p", std::to_string(pbxPort_)};
        if (callsPhone) extra.insert(extra.end(), {"-s", "100", "127.0.0.1:" + std::to_string(sipStackCnfg.udpPort)});
        return Sipp(scenario, extra, "sipp-pbx");
    }

    // The next call event; type 0 with an empty queue after the wait.
    static SIPLib_CallMsg_t Next() {
        static SIPLib_CallMsg_t m;
        memset(&m, 0, sizeof m);
        m.type = SIPLIB_CALLMSG_MAX;
        RunUntil([] { return SIPLib_PollCallMsg(&m) == 1; });
        return m;
    }
    static uint32_t NextType() { return Next().type; }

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

    // The phone calls the PBX.
    static void Dial() {
        SIPLib_OgCallPara_t p{};
        strcpy(p.calledUser, "201");
        strcpy(p.body, "PBX-DIAL 201");
        p.connMode = SIPLIB_CONN_SENDRECV;
        SIPLib_MakeOgCall(0, &p);
    }

    std::vector<pid_t> sipps_;
    uint16_t pbxPort_ = 0;
    phonetest::TempPhoneRoot root;
};

struct Row {
    const char *name;
    const char *scenario;
    bool pbxCalls;
    std::function<void(MidCallSippTest *)> phone;
};

void PrintTo(const Row &r, std::ostream *os) { *os << r.name; }

// The PBX's call answered and connected.
void AnswerPbxCall() {
    SIPLib_CallMsg_t m = MidCallSippTest::Next();
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_INVITE), m.type);
    SIPLib_SendRinging(0);
    SIPLib_AcceptCall(0, "PBX-ANSWER");
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_MEDIA_CONNECT), MidCallSippTest::NextType());
}

const Row kRows[] = {
    {"PbxChangesTheCall", "pbx_midcall_in.xml", true,
     [](MidCallSippTest *) {
         AnswerPbxCall();
         trunkCnfg[0].holdMethod = 0;
         SIPLib_CallMsg_t m = MidCallSippTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_RECEIVED), m.type);
         EXPECT_EQ(uint32_t(SIPLIB_CONN_SENDONLY), m.payload.media.connMode);
         EXPECT_EQ(1, m.payload.media.sdpPresent);
         EXPECT_EQ(3u, sipConnInfo[0].callState);
         SIPLib_ReinviteAccept(0, SIPLIB_CONN_SENDONLY);
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_ACCEPTED), MidCallSippTest::NextType());
         // Without SDP: the phone offers in its 200, the ACK answers.
         m = MidCallSippTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_RECEIVED), m.type);
         EXPECT_EQ(0, m.payload.media.sdpPresent);
         SIPLib_ReinviteAccept(0, SIPLIB_CONN_SENDRECV);
         m = MidCallSippTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_ACCEPTED), m.type);
         EXPECT_EQ(40000u, m.payload.media.remoteRtpPort);
         // The unusable re-INVITE, the plain INFO and the UPDATE post nothing.
         m = MidCallSippTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_DTMF), m.type);
         EXPECT_EQ('5', m.payload.dtmf.digit);
         SIPLib_SendDtmfInfo(0, '1');
         MidCallSippTest::Pause(300);
         SIPLib_ReleaseCall(0, 0);
     }},
    {"PhoneHoldsAndResumes", "pbx_midcall_out.xml", false,
     [](MidCallSippTest *) {
         MidCallSippTest::Dial();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_RINGING), MidCallSippTest::NextType());
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_ACCEPT), MidCallSippTest::NextType());
         ASSERT_TRUE(MidCallSippTest::RunUntil([] { return sipConnInfo[0].callState == 1; }));
         trunkCnfg[0].holdMethod = 1;
         const uint32_t version = sipConnInfo[0].sdpVersion;
         SIPLib_SendReinvite(0, SIPLIB_CONN_SENDONLY);
         EXPECT_EQ(2u, sipConnInfo[0].callState);
         EXPECT_EQ(version + 1, sipConnInfo[0].sdpVersion);
         // One re-INVITE at a time: the second sends nothing, posts nothing.
         SIPLib_SendReinvite(0, SIPLIB_CONN_INACTIVE);
         SIPLib_CallMsg_t m = MidCallSippTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_ACCEPTED), m.type);
         EXPECT_EQ(uint32_t(SIPLIB_CONN_RECVONLY), m.payload.media.connMode);
         SIPLib_SendReinvite(0, SIPLIB_CONN_SENDRECV);
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL), MidCallSippTest::NextType());
         trunkCnfg[0].holdMethod = 0;
         SIPLib_SendReinvite(0, SIPLIB_CONN_INACTIVE);
         m = MidCallSippTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_ACCEPTED), m.type);
         EXPECT_EQ(uint32_t(SIPLIB_CONN_INACTIVE), m.payload.media.connMode);
         SIPLib_ReleaseCall(0, 0);
     }},
    {"ReliableRingingAndEarlyMedia", "pbx_100rel_in.xml", true,
     [](MidCallSippTest *) {
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_INVITE), MidCallSippTest::NextType());
         SIPLib_SendRinging(0);
         EXPECT_EQ(1, sipConnInfo[0].reliableProvSent);
         ASSERT_TRUE(MidCallSippTest::RunUntil([] { return sipConnInfo[0].reliableProvSent == 0; }));
         SIPLib_SendEarlyMediaResp(0);
         EXPECT_EQ(1, sipConnInfo[0].reliableProvSent);
         // The 200 waits for the PRACK of the 183.
         SIPLib_AcceptCall(0, "PBX-ANSWER");
         EXPECT_EQ(1, sipConnInfo[0].acceptPending);
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_MEDIA_CONNECT), MidCallSippTest::NextType());
         SIPLib_CallMsg_t m = MidCallSippTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_RELEASE), m.type);
         EXPECT_EQ(uint32_t(SIPLIB_REL_REMOTE_BYE), m.payload.release.releaseReason);
     }},
    {"RedirectedAfterReliableEarlyMedia", "pbx_redirect_out.xml", false,
     [](MidCallSippTest *) {
         MidCallSippTest::Dial();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_EARLY_MEDIA), MidCallSippTest::NextType());
         SIPLib_CallMsg_t m = MidCallSippTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_RELEASE), m.type);
         EXPECT_EQ(uint32_t(SIPLIB_REL_REDIRECTED), m.payload.release.releaseReason);
         EXPECT_EQ(302, m.payload.release.statusCode);
         EXPECT_STREQ("2001", m.payload.release.redirectUser);
         EXPECT_STREQ("2001@10.0.0.5:5060", m.payload.release.redirectContact);
     }},
    {"DivertedAfterEarlyMedia", "pbx_divert_in.xml", true,
     [](MidCallSippTest *) {
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_INVITE), MidCallSippTest::NextType());
         SIPLib_SendEarlyMediaResp(0);
         EXPECT_EQ(0, sipConnInfo[0].reliableProvSent);
         SIPLib_SendCallDivertResp(0, "2001");
         SIPLib_CallMsg_t m = MidCallSippTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_RELEASE), m.type);
         EXPECT_EQ(uint32_t(SIPLIB_REL_NONE), m.payload.release.releaseReason);
     }},
};

TEST_P(MidCallSippTest, ScenarioRunsThrough) {
    const Row &r = GetParam();
    pid_t pbx = 0;
    if (r.pbxCalls) {
        Register(0);
        pbx = Pbx(r.scenario, true);
    } else {
        pbx = Pbx(r.scenario, false);
        Register(pbxPort_);
    }
    r.phone(this);
    EXPECT_EQ(0, Exit(pbx)) << root.readFile("/sipp-pbx.out");
    static SIPLib_CallMsg_t m;
    EXPECT_EQ(0, SIPLib_PollCallMsg(&m)) << "event " << m.type << " after the scenario";
}

INSTANTIATE_TEST_SUITE_P(Sipp, MidCallSippTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &i) { return std::string(i.param.name); });

}  // namespace

// Test fixture: the library on the real toolkit on 127.0.0.1 with 100rel
// on, as the daemon sets it, registering at a sipp registrar and talking to
// sipp scenarios or kamailio as the PBX.
#pragma once

#include <string.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "TrunkPeerFixture.h"

namespace pbxpeer {

class PbxPeerTest : public ::testing::Test {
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
        RegisterAt(port);
        trunkCnfg[0].registrarPort = pbxPort;
    }

    static void RegisterAt(uint16_t port) {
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
    }

    // Starts the scenario: as the calling PBX (sipp calls the phone) or as
    // the PBX the phone calls.
    pid_t Pbx(const std::string &scenario, bool callsPhone) {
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

}  // namespace pbxpeer

// Test fixture: the library on the real toolkit on 127.0.0.1 with free
// ports, registering trunk 0 at a peer (kamailio, sipp).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "SipLibInt.h"
#include "kamailio/Kamailio.h"
#include "phonetest/PhoneRoot.h"

namespace trunkpeer {

inline int Quiet(const char *) { return 0; }

// A shell command's standard output (tshark reading a capture).
inline std::string Shell(const std::string &cmd) {
    std::string out;
    FILE *f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    while (fgets(buf, sizeof buf, f)) out += buf;
    pclose(f);
    return out;
}

class TrunkPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SIPLib_Init();
        SipDebugHandler_t h = {Quiet};
        SIPLIb_SetDebugCallback(&h);
        SIPLib_SetSysIP("127.0.0.1", "255.0.0.0");
        SIPLib_SetListenPort(peers::FreeUdpTcpPort(), peers::FreeUdpTcpPort());
        SIPLib_SetTcpEnableFlag(1);
        SIPLib_PowerOnConstructStack();
        ASSERT_EQ(uint32_t(SIP_STACK_CONSTRUCTED), stackStatus);
    }
    void TearDown() override {
        SIPLib_ProcTerminateSipTrunk(0);
        ForceTerminateAllResource();
        DestructSipStack();
    }

    static void Stage(uint16_t port, const char *password = "secret", uint32_t transport = 0,
                      const char *user = "100") {
        SIPLib_SetTrunkRegistrar(0, user, "127.0.0.1", port);
        SIPLib_SetTrunkTimer(0, 3600, 10);
        SIPLib_SetTrunkP2PFlag(0, 0);
        SIPLib_SetTrunkAuth(0, user, password);
        SIPLib_SetTrunkTransport(0, transport);
        SIPLib_SetOtherHeader(0, "X-Phone-MAC", "00-11-22-33-44-55");
        SIPLib_SetTrunkEnableFlag(0, 1);
        SIPLib_ProcTrunkParaChange(0);
    }

    // Polls the stack (and runs the 100 ms task every tenth pass) until
    // pred holds or about `ms` of wall time passed.
    template <class F>
    static bool RunUntil(F pred, int ms = 5000) {
        for (int i = 0; i < ms; i += 2) {
            SIPLib_ProcFreeRunningTask();
            if (pred()) return true;
            if (i % 20 == 0) SIPLib_Proc100msTask();
            usleep(2000);
        }
        return false;
    }

    static SipTrunkStatus_t Status() {
        SipTrunkStatus_t s{};
        SIPLib_GetTrunkStatus(0, &s);
        return s;
    }
    static bool Active() { return SIPLib_IsTrunkActive(0, nullptr) == 1; }

    phonetest::TempPhoneRoot root;
};

}  // namespace trunkpeer

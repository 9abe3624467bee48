// The library on the real toolkit registers trunk 0 at kamailio on
// 127.0.0.1: digest, refresh at half the granted time, registrar change,
// wrong password, TCP and the fall-back from TCP to UDP.
#include <sys/stat.h>

#include <memory>

#include "TrunkPeerFixture.h"

namespace {

using peers::Kamailio;

class TrunkKamailioTest : public trunkpeer::TrunkPeerTest {
protected:
    std::unique_ptr<Kamailio> StartKamailio(Kamailio::Options o = {}, const char *name = "kam") {
        std::string dir = root.root() + "/" + name;
        mkdir(dir.c_str(), 0755);
        auto k = std::make_unique<Kamailio>(dir, o);
        EXPECT_TRUE(k->ok()) << k->Log();
        return k;
    }
};

std::string Contact(uint32_t transport) {
    return "sip:100@127.0.0.1:" +
           std::to_string(transport == 0 ? sipStackCnfg.udpPort : sipStackCnfg.tcpPort);
}

TEST_F(TrunkKamailioTest, RegistersOverUdpAndTheBindingIsListed) {
    auto kam = StartKamailio();
    Stage(kam->port());
    ASSERT_TRUE(RunUntil(Active)) << kam->Log();
    SipTrunkStatus_t s = Status();
    EXPECT_EQ(18u, s.reason);
    EXPECT_EQ(3600, s.grantedExpiry);
    EXPECT_EQ(0, s.failCount);
    SipTransportAddr_t dest{};
    EXPECT_EQ(kam->port(), SIPLib_GetTrunkFinalDestAddr(0, &dest));
    EXPECT_STREQ("127.0.0.1", dest.addr);
    std::string dump = kam->Rpc("ul.dump");
    EXPECT_NE(std::string::npos, dump.find(Contact(0))) << dump;
    EXPECT_EQ(uint32_t(TRUNK_STATE_REFRESH_TMR_WAIT), trunkInfo[0].state);
    EXPECT_EQ(18000u, trunkInfo[0].timer);
}

TEST_F(TrunkKamailioTest, GrantedExpiryIsRefreshedAtHalfTime) {
    Kamailio::Options o;
    o.maxExpires = 120;
    auto kam = StartKamailio(o);
    Stage(kam->port());
    ASSERT_TRUE(RunUntil(Active)) << kam->Log();
    EXPECT_EQ(120, Status().grantedExpiry);
    ASSERT_EQ(600u, trunkInfo[0].timer);
    for (int i = 0; i < 599; ++i) SIPLib_Proc100msTask();
    EXPECT_EQ(uint32_t(TRUNK_STATE_REFRESH_TMR_WAIT), trunkInfo[0].state);
    SIPLib_Proc100msTask();
    EXPECT_EQ(uint32_t(TRUNK_STATE_REFRESH_SEND), trunkInfo[0].state);
    EXPECT_TRUE(Active()) << "a refresh keeps the trunk Active";
    ASSERT_TRUE(RunUntil([] { return trunkInfo[0].state == TRUNK_STATE_REFRESH_TMR_WAIT; })) << kam->Log();
    EXPECT_EQ(600u, trunkInfo[0].timer);
    EXPECT_TRUE(Active());
    EXPECT_NE(std::string::npos, kam->Rpc("ul.dump").find(Contact(0)));
}

TEST_F(TrunkKamailioTest, RegistrarChangeUnregistersTheOldBindingAndRegistersAnew) {
    auto first = StartKamailio({}, "first");
    auto second = StartKamailio({}, "second");
    Stage(first->port());
    ASSERT_TRUE(RunUntil(Active)) << first->Log();
    ASSERT_NE(std::string::npos, first->Rpc("ul.dump").find(Contact(0)));

    SIPLib_SetTrunkRegistrar(0, "100", "127.0.0.1", second->port());
    SIPLib_ProcTrunkParaChange(0);
    EXPECT_EQ(uint32_t(TRUNK_STATE_UNREG_REQ_SEND), trunkInfo[SIPLIB_DUMMY_SLOT].state);
    ASSERT_TRUE(RunUntil([] { return Active() && trunkInfo[SIPLIB_DUMMY_SLOT].state == TRUNK_STATE_IDLE; }))
        << second->Log();
    EXPECT_EQ(nullptr, trunkInfo[SIPLIB_DUMMY_SLOT].hTrunkClient);
    EXPECT_EQ(std::string::npos, first->Rpc("ul.dump").find(Contact(0))) << "Expires 0 removed the old binding";
    EXPECT_NE(std::string::npos, second->Rpc("ul.dump").find(Contact(0)));
}

TEST_F(TrunkKamailioTest, WrongPasswordFailsAfterTheFifthChallenge) {
    auto kam = StartKamailio();
    Stage(kam->port(), "wrong");
    ASSERT_TRUE(RunUntil([] { return Status().status == TRUNK_STATUS_FAILED; })) << kam->Log();
    SipTrunkStatus_t s = Status();
    EXPECT_EQ(7u, s.reason);
    EXPECT_EQ(5, s.failCount) << "four answered challenges and the failure";
    EXPECT_EQ(uint32_t(TRUNK_STATE_RETRY_TMR_WAIT), trunkInfo[0].state);
    EXPECT_EQ(100u, trunkInfo[0].timer);
    EXPECT_EQ(std::string::npos, kam->Rpc("ul.dump").find(Contact(0)));
}

TEST_F(TrunkKamailioTest, RegistersOverTcp) {
    Kamailio::Options o;
    o.tcp = true;
    auto kam = StartKamailio(o);
    Stage(kam->port(), "secret", 1);
    ASSERT_TRUE(RunUntil(Active)) << kam->Log();
    std::string dump = kam->Rpc("ul.dump");
    EXPECT_NE(std::string::npos, dump.find(Contact(1) + ";transport=tcp")) << dump;
    EXPECT_NE(nullptr, trunkInfo[0].hConn);
}

TEST_F(TrunkKamailioTest, TcpWithFallbackEndsRegisteredOverUdpWithoutATcpListener) {
    auto kam = StartKamailio();  // UDP only
    Stage(kam->port(), "secret", 2);
    ASSERT_TRUE(RunUntil(Active)) << kam->Log();
    EXPECT_EQ(0u, trunkCnfg[0].transport);
    EXPECT_EQ(2u, newTrunkCnfg[0].transport) << "the staged record keeps transport 2";
    std::string dump = kam->Rpc("ul.dump");
    EXPECT_NE(std::string::npos, dump.find(Contact(0) + ";transport=udp")) << dump;
}

}  // namespace

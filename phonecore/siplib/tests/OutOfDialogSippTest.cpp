// Out-of-dialog INFO on the real toolkit with sipp as the PBX on 127.0.0.1:
// command texts both ways over UDP and TCP, and a 499 to the phone's INFO.
#include <cstring>

#include "CallPeerFixture.h"

namespace {

using OutOfDialogSippTest = callpeer::CallPeerTest;
using callpeer::Name;

class OutOfDialogSippTransportTest : public OutOfDialogSippTest, public ::testing::WithParamInterface<uint32_t> {};

void SendInfo(const char *text) {
    static SIPLib_InfoMsg_t m;
    memset(&m, 0, sizeof m);
    strcpy(m.body, text);
    SIPLib_SendInfoMsg(&m);
}

// On the trunk's transport: the phone's INFO (text/plain, UTF-8) answered
// 200, the PBX's OPTIONS refused 487 and its INFO posted with its body.
TEST_P(OutOfDialogSippTransportTest, InfoBothWaysOutsideACall) {
    const uint32_t transport = GetParam();
    Register(transport);
    uint16_t phone = transport == 0 ? sipStackCnfg.udpPort : sipStackCnfg.tcpPort;
    pid_t pbx = Pbx("pbx_info.xml", {"127.0.0.1:" + std::to_string(phone)}, transport);
    SendInfo("PBX-KEY 5");
    const SIPLib_CallMsg_t &resp = Expect(SIPLIB_CALLMSG_INFO_RESP);
    EXPECT_EQ(200, resp.payload.infoResp.statusCode);
    EXPECT_EQ(0u, resp.payload.infoResp.infoType);
    const SIPLib_CallMsg_t &in = Expect(SIPLIB_CALLMSG_OUTOFF_DIALOG_INFOMSG);
    EXPECT_EQ(0, in.payload.infoInd.trunkIndex);
    EXPECT_STREQ("PBX-DISPLAY hello\r\n", in.payload.infoInd.body);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
}

INSTANTIATE_TEST_SUITE_P(Transports, OutOfDialogSippTransportTest, ::testing::Values(0u, 1u),
                         [](const auto &info) { return std::string(Name(info.param)); });

// A 499 to the phone's INFO: its connection to the PBX changed, so the
// trunk unregisters; asked again (as the daemon does for a trunk no longer
// active) it registers anew.
TEST_F(OutOfDialogSippTest, Info499UnregistersAndTheTrunkRegistersAgain) {
    Register();
    const uint16_t registrar = trunkCnfg[0].registrarPort;
    pid_t pbx = Pbx("pbx_info_499.xml");
    SendInfo("PBX-KEY 5");
    const SIPLib_CallMsg_t &resp = Expect(SIPLIB_CALLMSG_INFO_RESP);
    EXPECT_EQ(499, resp.payload.infoResp.statusCode);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
    EXPECT_TRUE(RunUntil([this] { return Log("registrar").find("expires 0") != std::string::npos; }, 5000))
        << Out("registrar");
    EXPECT_FALSE(Active());

    size_t before = Log("registrar").size();
    Stage(registrar);
    ASSERT_TRUE(RunUntil(Active, 5000)) << Out("registrar");
    EXPECT_NE(std::string::npos, Log("registrar").find("expires 3600", before)) << Out("registrar");
}

}  // namespace

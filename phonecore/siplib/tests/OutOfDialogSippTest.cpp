// Out-of-dialog INFO on the real toolkit with sipp as the PBX on 127.0.0.1.
#include <string.h>

#include <memory>

#include "PbxPeerFixture.h"

namespace {

using pbxpeer::PbxPeerTest;

void SendInfo(const char *text) {
    std::unique_ptr<SIPLib_InfoMsg_t> m(new SIPLib_InfoMsg_t());
    memset(m.get(), 0, sizeof *m);
    strcpy(m->body, text);
    SIPLib_SendInfoMsg(m.get());
}

TEST_F(PbxPeerTest, InfoBothWaysOutsideACall) {
    uint16_t pbxPort = peers::FreeUdpTcpPort();
    pid_t pbx = Sipp("pbx_info.xml", {"-p", std::to_string(pbxPort), "127.0.0.1:" + std::to_string(sipStackCnfg.udpPort)},
                     "sipp-pbx");
    Register(pbxPort);
    SendInfo("PBX-KEY 5");
    SIPLib_CallMsg_t m = Next();
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_INFO_RESP), m.type);
    EXPECT_EQ(200, m.payload.infoResp.statusCode);
    EXPECT_EQ(0u, m.payload.infoResp.infoType);
    m = Next();
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_OUTOFF_DIALOG_INFOMSG), m.type);
    EXPECT_EQ(0, m.payload.infoInd.trunkIndex);
    EXPECT_STREQ("PBX-DISPLAY hello\r\n", m.payload.infoInd.body);
    // The OPTIONS before it posted nothing.
    EXPECT_EQ(0, Exit(pbx));
}

}  // namespace

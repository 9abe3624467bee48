// The connection record's reset, the outgoing-call checks and the end of a
// call whose STUN query failed.
#include <string.h>

#include "SipLibFixture.h"

namespace siplibtest {
namespace {

using ConnTest = SipLibTest;

// Exercises one connection slot by writing the library's global tables directly and calling its
// internal functions on index 0. For the outgoing checks, each table row edits a default
// CallSetup, Apply resets the slot and copies the values into the call, trunk and stack tables,
// and ValidateCallPara is then judged by its result, log line, transport and fail cause. The tests
// on ending a call put a leg from the toolkit fake into the slot and read the outcome from the
// polled call messages and the fake's own records.
TEST_F(ConnTest, ResetGivesTheStartValues) {
    // Address and start port must be set before the reset, because the expected RTP fields come
    // from them: slot 0 gets 9000 for RTP and 9001 for RTCP, and the mapped ports start equal to
    // the local ones.
    SIPLib_SetSysIP("10.1.2.3", "255.255.0.0");
    SIPLib_SetStartRtpPort(9000);
    SipConnInfo_t &c = sipConnInfo[0];
    // Filling the record with 0x5A makes a field that the reset skips show up as garbage instead
    // of passing on a zero left by the fixture's initialisation.
    memset(&c, 0x5A, sizeof c);
    InitConnInfo(0);
    EXPECT_EQ(0, c.inUse);
    EXPECT_EQ(0u, c.callState);
    // A reset slot points at trunk 1, the index that the outgoing checks below refuse with Invalid
    // Trunk Status, so a call has to choose its trunk after the reset, as Apply does.
    EXPECT_EQ(1, c.trunkIndex);
    EXPECT_EQ(6u, c.offerAnswerState);
    EXPECT_EQ(12u, c.vocoder);
    EXPECT_EQ(2u, c.direction);
    EXPECT_EQ(3u, c.connMode);
    EXPECT_EQ(3u, c.dtmfType);
    EXPECT_EQ(101, c.localDtmfPayload);
    EXPECT_EQ(9000, c.localRtpPort);
    EXPECT_EQ(9001, c.localRtcpPort);
    EXPECT_EQ(9000, c.mappedRtpPort);
    EXPECT_EQ(9001, c.mappedRtcpPort);
    EXPECT_STREQ("10.1.2.3", c.localRtpAddr);
    EXPECT_STREQ("10.1.2.3", c.localRtcpAddr);
    EXPECT_STREQ("10.1.2.3", c.sdpAddr);
    EXPECT_LE(c.sdpSessionId, 0x7fffffffu);
    EXPECT_EQ(20, c.ptime);
    EXPECT_EQ(5060, c.p2pPort);
    EXPECT_EQ(nullptr, c.hCallLeg);
    EXPECT_STREQ("", c.p2pHost);
    EXPECT_STREQ("", c.calledAddress);
    EXPECT_EQ(0, c.infoDtmf);
    EXPECT_EQ(0, c.sdpPresent);
    EXPECT_EQ(0, c.remoteAllowsInfo);
    EXPECT_EQ(0, c.reinviteRejected);
    EXPECT_EQ(0, c.sameSubnet);
    EXPECT_EQ(0, c.prackNeeded);
    EXPECT_EQ(0, c.stunFlags);
    EXPECT_EQ(0, c.remoteAddrDiffers);
    EXPECT_EQ(0, c.errorCode);
    EXPECT_EQ(1u, Logged("CALL_INFO: Free connId[0] "));
}

TEST_F(ConnTest, EachResetStartsANewSdpSession) {
    InitConnInfo(0);
    uint32_t id = sipConnInfo[0].sdpSessionId, version = sipConnInfo[0].sdpVersion;
    int changed = 0;
    for (int i = 0; i < 4; ++i) {
        InitConnInfo(0);
        // Each pass is compared with the first pair, not with the previous one, and a change in
        // either number is enough. The sum reaches 4 only if none of the four resets brings the
        // first pair back.
        changed += sipConnInfo[0].sdpSessionId != id || sipConnInfo[0].sdpVersion != version;
    }
    EXPECT_EQ(4, changed);
}

// The defaults describe a call that passes, as the first table row shows, so a row's edits alone
// decide its result.
struct CallSetup {
    uint8_t p2p = 0, callWithoutReg = 0, obFlag = 0, sameSubnet = 0;
    uint32_t trunkStatus = TRUNK_STATUS_ACTIVE;
    uint32_t codec0 = SIPLIB_CODEC_PCMA;
    const char *obProxy = "";
    uint32_t srcAddrType = 0;
    uint32_t trunkTransport = 0, callTransport = 0;
    uint8_t tcpEnable = 1, tls = 0;
    uint8_t trunkIndex = 0;
    const char *called = "201";
};

struct ValidateCase {
    const char *what;
    CallSetup s;
    int ok;
    // The text after the CALL_ERR prefix. It is searched for as a substring, so it needs no line
    // end.
    const char *line;        // refusal line, or nullptr
    uint32_t transportAfter; // checked when ok
};

// The reset has to come first, since it would overwrite the call fields set below it. Trunk
// settings go to entry 0 even when the call uses trunk 1, which therefore keeps what the fixture's
// initialisation left there.
void Apply(const CallSetup &s) {
    InitConnInfo(0);
    SipConnInfo_t &c = sipConnInfo[0];
    c.trunkIndex = s.trunkIndex;
    c.transport = s.callTransport;
    c.sameSubnet = s.sameSubnet;
    snprintf(c.calledAddress, sizeof c.calledAddress, "%s", s.called);
    TrunkCnfg_t &t = trunkCnfg[0];
    t.p2pFlag = s.p2p;
    t.callWithoutRegFlag = s.callWithoutReg;
    t.obProxyFlag = s.obFlag;
    snprintf(t.obProxy, sizeof t.obProxy, "%s", s.obProxy);
    t.codecList[0].codec = s.codec0;
    t.srcAddrType = s.srcAddrType;
    t.transport = s.trunkTransport;
    trunkInfo[0].status = s.trunkStatus;
    sipStackCnfg.tcpEnable = s.tcpEnable;
    tlsInitSuccessFlag = s.tls;
}

// Takes a plain function pointer, so the lambdas in the table cannot capture anything and each row
// starts from fresh defaults.
CallSetup With(void (*f)(CallSetup &)) {
    CallSetup s;
    f(s);
    return s;
}

TEST_F(ConnTest, OutgoingCallChecks) {
    const ValidateCase cases[] = {
        {"registered trunk", CallSetup(), 1, nullptr, 0},
        {"not registered", With([](CallSetup &s) { s.trunkStatus = TRUNK_STATUS_FAILED; }), 0,
         "ConnId[0]: Invalid Trunk Status", 0},
        {"call without registration", With([](CallSetup &s) {
             s.trunkStatus = TRUNK_STATUS_FAILED;
             s.callWithoutReg = 1;
         }),
         1, nullptr, 0},
        {"p2p needs Active too", With([](CallSetup &s) {
             // The called number 201 is no address either, yet the status line is the one
             // expected. Unlike in the row before, callWithoutReg does not excuse the trunk status
             // once p2p is set.
             s.trunkStatus = TRUNK_STATUS_DISABLE;
             s.callWithoutReg = 1;
             s.p2p = 1;
         }),
         0, "ConnId[0]: Invalid Trunk Status", 0},
        {"no codec", With([](CallSetup &s) { s.codec0 = SIPLIB_CODEC_NONE; }), 0, "ConnId[0]: SIPLIB_CODEC_NONE", 0},
        {"p2p dotted address", With([](CallSetup &s) {
             s.p2p = 1;
             s.called = "10.0.0.7";
         }),
         1, nullptr, 0},
        {"p2p user at host", With([](CallSetup &s) {
             s.p2p = 1;
             s.called = "201@pbx.example:5070";
         }),
         1, nullptr, 0},
        {"p2p plain number", With([](CallSetup &s) { s.p2p = 1; }), 0, "ConnId[0]: Number not Valid IP", 0},
        {"proxy without address", With([](CallSetup &s) { s.obFlag = 1; }), 0, "ConnId[0]: Ob Disable", 0},
        {"proxy with address skips NAT", With([](CallSetup &s) {
             // Address type 2 without a router address is refused in a later row, so acceptance
             // here shows that a configured proxy bypasses the NAT check.
             s.obFlag = 1;
             s.obProxy = "10.0.0.2";
             s.srcAddrType = 2;
         }),
         1, nullptr, 0},
        {"router address missing", With([](CallSetup &s) { s.srcAddrType = 2; }), 0,
         "ConnId[0]: Invalid Nat Cnfg", 0},
        {"same subnet skips NAT", With([](CallSetup &s) {
             s.srcAddrType = 1;
             s.sameSubnet = 1;
         }),
         1, nullptr, 0},
        {"trunk transport replaces the call's", With([](CallSetup &s) {
             // With TCP off, the call's own transport 1 would be refused. The row passes and ends
             // with 2, so the trunk's value must be in place before the transport is checked.
             s.trunkTransport = 2;
             s.callTransport = 1;
             s.tcpEnable = 0;
         }),
         1, nullptr, 2},
        {"TCP off", With([](CallSetup &s) {
             s.trunkTransport = 1;
             s.tcpEnable = 0;
         }),
         0, "connId[0]-TCP Transport Not Enable for SIP", 0},
        {"TLS not ready", With([](CallSetup &s) { s.trunkTransport = 3; }), 0,
         "connId[0]-TLS Not Enable for SIP", 0},
        {"TLS ready", With([](CallSetup &s) {
             s.trunkTransport = 3;
             s.tls = 1;
         }),
         1, nullptr, 3},
        {"p2p keeps the call's transport", With([](CallSetup &s) {
             s.p2p = 1;
             s.called = "10.0.0.7";
             s.trunkTransport = 0;
             s.callTransport = 3;
             s.tls = 1;
         }),
         1, nullptr, 3},
        {"p2p transport out of range", With([](CallSetup &s) {
             s.p2p = 1;
             s.called = "10.0.0.7";
             // The bad value goes into the call's field because a p2p call does not take the
             // trunk's transport.
             s.callTransport = 4;
         }),
         0, "connId[0]-Invalid Tranport Type for SIP", 0},
        {"trunk without configuration", With([](CallSetup &s) { s.trunkIndex = 1; }), 0,
         "ConnId[0]: Invalid Trunk Status", 0},
    };
    for (const ValidateCase &c : cases) {
        Apply(c.s);
        // Several rows expect the same refusal text, so lines kept from an earlier row would push
        // the count above 1.
        Lines().clear();
        EXPECT_EQ(c.ok, ValidateCallPara(0)) << c.what;
        if (c.ok) {
            EXPECT_EQ(c.transportAfter, sipConnInfo[0].transport) << c.what;
            EXPECT_EQ(0u, sipConnInfo[0].failCause) << c.what;
        } else {
            EXPECT_EQ(1u, Logged(std::string("CALL_ERR: ") + c.line)) << c.what;
            EXPECT_EQ(static_cast<uint32_t>(SIPLIB_FAIL_CONFIG), sipConnInfo[0].failCause) << c.what;
        }
    }
}

// Result 3 means the configuration passes, and the others tell what is lacking: 0 the STUN server,
// 1 the mapped address or port, 2 the router address. A mapped port of 0 matters only with
// useStunPort set: the same server and address give 1 with the flag and 3 without it.
TEST_F(ConnTest, NatCheckResults) {
    const struct {
        uint32_t type;
        const char *server, *mapIp;
        uint16_t mapPort;
        uint8_t useStunPort;
        const char *router;
        int result;
    } cases[] = {
        {0, "", "", 0, 0, "", 3},
        {1, "", "1.2.3.4", 0, 0, "", 0},
        {1, "9.9.9.9", "", 0, 0, "", 1},
        {1, "9.9.9.9", "1.2.3.4", 0, 1, "", 1},
        {1, "9.9.9.9", "1.2.3.4", 0, 0, "", 3},
        {2, "", "", 0, 0, "", 2},
        {2, "", "", 0, 0, "5.6.7.8", 3},
    };
    for (const auto &c : cases) {
        // The settings are globals that outlive a loop pass, so each case writes all of them, even
        // those its address type does not use.
        trunkCnfg[0].srcAddrType = c.type;
        snprintf(sipStackCnfg.stunServerIp, sizeof sipStackCnfg.stunServerIp, "%s", c.server);
        snprintf(sipStackCnfg.stunMapIp, sizeof sipStackCnfg.stunMapIp, "%s", c.mapIp);
        sipStackCnfg.stunMapPort = c.mapPort;
        sipStackCnfg.useStunPort = c.useStunPort;
        snprintf(sipStackCnfg.routerIp, sizeof sipStackCnfg.routerIp, "%s", c.router);
        EXPECT_EQ(c.result, ValidateNatCnfg(0));
    }
}

TEST_F(ConnTest, FailedStunQueryEndsTheCall) {
    // Incoming: the INVITE is refused with 488 and the caller reported.
    InitConnInfo(0);
    SipConnInfo_t &c = sipConnInfo[0];
    c.inUse = 1;
    c.direction = 0;
    c.hCallLeg = stkfake::NewCallLeg(255, STK_DIRECTION_INCOMING);
    // The handle is kept apart from the slot, because a reset slot holds a null leg and the fake
    // still has to be asked about this one.
    StkCallLeg leg = c.hCallLeg;
    StkHeader from = nullptr;
    StkAddress uri = nullptr;
    stk_leg_get_from(leg, &from);
    stk_party_header_get_address(from, &uri);
    // Only user and host are set, so the 5060 at the end of the expected remote number is a
    // default.
    stkfake::SetAttr(uri, "user", "300");
    stkfake::SetAttr(uri, "host", "192.0.2.1");
    ProcSipStunResponseFail(0);
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_reject"));
    EXPECT_NE(0, stkfake::AppOf(leg)) << "the rejected leg is released";
    SIPLib_CallMsg_t ev;
    ASSERT_EQ(1, SIPLib_PollCallMsg(&ev));
    EXPECT_EQ(static_cast<uint32_t>(SIPLIB_FAIL_STUN_QUERY), ev.payload.release.failCause);
    EXPECT_EQ(10u, ev.payload.release.releaseReason);
    EXPECT_STREQ("300@192.0.2.1:5060", ev.payload.release.remoteNumber);
    EXPECT_EQ(0, c.inUse);

    // Outgoing: no number; none: nothing at all.
    c.inUse = 1;
    // The first failure freed the slot, so it is marked in use again by hand before the outgoing
    // case.
    c.direction = 1;
    ProcSipStunResponseFail(0);
    ASSERT_EQ(1, SIPLib_PollCallMsg(&ev));
    EXPECT_STREQ("", ev.payload.release.remoteNumber);
    // Direction 2 is also what a reset slot holds, so a STUN failure that arrives for such a slot
    // must not queue another release message.
    c.direction = 2;
    ProcSipStunResponseFail(0);
    EXPECT_EQ(0, SIPLib_PollCallMsg(&ev));
}

TEST_F(ConnTest, ForcedReleaseTerminatesTheCallLeg) {
    InitConnInfo(0);
    sipConnInfo[0].inUse = 1;
    StkCallLeg leg = stkfake::NewCallLeg(0, STK_DIRECTION_OUTGOING);
    sipConnInfo[0].hCallLeg = leg;
    EXPECT_EQ(0, IsCallResourceReleaseComplete());
    ForceTerminateAllCallLeg();
    EXPECT_EQ(1, IsCallResourceReleaseComplete());
    // The leg was created with owner 0, this slot. Changing it to 255 cuts the link, so that later
    // events of the leg cannot be taken for the slot's next call.
    EXPECT_EQ(255, stkfake::AppOf(leg));
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_terminate"));
    SIPLib_CallMsg_t ev;
    ASSERT_EQ(1, SIPLib_PollCallMsg(&ev));
    EXPECT_EQ(static_cast<uint32_t>(SIPLIB_CALLMSG_RELEASE), ev.type);
}

}  // namespace
}  // namespace siplibtest

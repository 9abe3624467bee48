// The call on the toolkit fake: incoming INVITE refusals, the leg state
// table, ending a call, x-error, addressing, released legs and their Via,
// the cancelled-leg guard and BYE authentication.
#include <string.h>

#include "SipCallInt.h"
#include "SipLibFixture.h"

namespace {

using siplibtest::SipLibTest;

// The fields of one release event that the tests compare, copied out of the message. The number is
// held as a std::string, so it compares by content and stays valid when the message buffer is
// reused.
struct Release {
    int connId = -1;
    uint32_t reason = 0, failCause = 0;
    uint16_t status = 0, errorCode = 0;
    std::string number;
};

// Fixture for a single call on connection 0 and trunk 0. Tests either bring in a leg with Invite()
// and Offer(), or write a call straight into the connection record with HoldCall(), then read back
// the library's events, the toolkit calls and the record.
class CallTest : public SipLibTest {
protected:
    void SetUp() override {
        SipLibTest::SetUp();
        Construct();
        TrunkCnfg_t &t = trunkCnfg[0];
        t.enable = 1;
        strcpy(t.user, "100");
        strcpy(t.registrar, "192.168.1.10");
        t.registrarPort = 5060;
        t.p2pFlag = 0;
        strcpy(t.authUser, "100");
        strcpy(t.authPassword, "secret");
        t.codecList[0] = {SIPLIB_CODEC_PCMU, 0};
        t.codecList[1].codec = SIPLIB_CODEC_NONE;
        // The trunk is marked active by hand, so no registration has to run first. The final
        // destination address equals the source address that Invite() gives its leg; a TCP INVITE
        // from another source is answered with 404.
        trunkInfo[0].status = TRUNK_STATUS_ACTIVE;
        strcpy(trunkInfo[0].finalDestAddr, "192.168.1.10");
        // Clearing comes last, so the toolkit calls made while the library was constructed do not
        // enter the counts of a test.
        stkfake::ClearCalls();
    }

    // Runs one pass of the library's loop. A leg state raised in the fake is followed by a pass
    // before its effects are checked, while tests that call a leg handler directly read the result
    // without one.
    static void Poll() { SIPLib_ProcFreeRunningTask(); }

    // An incoming INVITE's leg in the fake: Request-URI user, From and
    // source; body: the PBX text as a text/plain body ("" none).
    static StkCallLeg Invite(const char *user, const char *body = "pbx-text", StkTransport_e tr = STK_TRANSPORT_UDP) {
        // The leg starts with application handle 255, which stands for no connection. Accepting
        // the offer changes it to the connection's index, 0.
        StkCallLeg leg = stkfake::NewCallLeg(255, STK_DIRECTION_INCOMING);
        StkMsg msg = stkfake::NewMsg(STK_MSG_REQUEST);
        stkfake::Link(leg, "received", msg);
        StkAddress uri = nullptr;
        stk_msg_get_request_uri(msg, &uri);
        stkfake::SetAttr(uri, "user", user);
        stkfake::SetAttr(uri, "host", "192.168.1.20");
        StkHeader from = nullptr;
        StkAddress addr = nullptr;
        stk_leg_get_from(leg, &from);
        stk_party_header_get_address(from, &addr);
        // The display name is put in with its quotes, as a From header carries it; the library is
        // expected to report plain Bob.
        stkfake::SetAttr(from, "display", "\"Bob\"");
        stkfake::SetAttr(addr, "user", "200");
        stkfake::SetAttr(addr, "host", "192.168.1.10");
        // The packet's source is kept on the leg, apart from the host in the From header, so a
        // test can change one and leave the other.
        stkfake::SetAttr(leg, "fromAddr", "192.168.1.10");
        stkfake::SetNumAttr(leg, "fromPort", 5060);
        stkfake::SetNumAttr(leg, "fromTransport", tr);
        // An empty text leaves the message without a body, which is how the refusal for a missing
        // text part is provoked.
        if (body[0]) {
            stkfake::SetBodyText(msg, body);
            StkBody b = nullptr;
            StkContentType ct = nullptr;
            stk_msg_get_body(msg, &b);
            stkfake::Link(msg, "body", b);
            stk_body_get_content_type(b, &ct);
            stkfake::SetNumAttr(ct, "type", STK_MEDIA_TEXT);
            stkfake::SetNumAttr(ct, "subtype", STK_SUBTYPE_PLAIN);
        }
        return leg;
    }

    // Raises the offering state and runs the pass that handles it. With the default reason the leg
    // is treated as a new incoming call; a local inviting reason gets it refused with 487.
    static void Offer(StkCallLeg leg, StkLegReason_e reason = STK_LEG_REASON_REMOTE_INVITING) {
        stkfake::RaiseLegState(leg, STK_LEG_STATE_OFFERING, reason);
        Poll();
    }

    // A connection holding an outgoing (or incoming) leg in a state.
    static StkCallLeg HoldCall(StkDirection_e dir, StkLegState_e state) {
        // The record is cleared first, so a test must set further fields such as callState,
        // transport or stunFlags after HoldCall(), or they are lost.
        InitConnInfo(0);
        SipConnInfo_t &c = sipConnInfo[0];
        c.inUse = 1;
        c.trunkIndex = 0;
        c.direction = dir == STK_DIRECTION_OUTGOING ? 1 : 0;
        // The credentials stand in the connection record as well as in the trunk. When a BYE is
        // sent they have to turn up in its own record, because the connection is freed.
        strcpy(c.authUser, "100");
        strcpy(c.authPassword, "secret");
        // The handle given to the leg is the index of the connection, which is how later leg
        // events find their record.
        c.hCallLeg = stkfake::NewCallLeg(0, dir);
        stkfake::SetState(c.hCallLeg, state);
        return c.hCallLeg;
    }

    // Empties the event queue and returns what was in it in order. A second call sees just what
    // came since, so tests also call it for its side effect, to drop events they do not check.
    static std::vector<SIPLib_CallMsg_t> Events() {
        std::vector<SIPLib_CallMsg_t> out;
        static SIPLib_CallMsg_t m;
        while (SIPLib_PollCallMsg(&m)) out.push_back(m);
        return out;
    }

    // Takes everything from the queue and keeps the releases; other events are lost. A test that
    // needs both kinds must call Events() once and sort them itself.
    static std::vector<Release> Releases() {
        std::vector<Release> out;
        for (const SIPLib_CallMsg_t &m : Events()) {
            // The payload may be read as a release only after this check, since other message
            // types fill a different member of it.
            if (m.type != SIPLIB_CALLMSG_RELEASE) continue;
            const SIPLib_CallRelease_t &r = m.payload.release;
            out.push_back({r.connId, r.releaseReason, r.failCause, r.statusCode, r.errorCode, r.remoteNumber});
        }
        return out;
    }
};

// ---- Incoming INVITE ----

TEST_F(CallTest, IncomingInviteIsAnsweredWith100AndReported) {
    StkCallLeg leg = Invite("100");
    Offer(leg);
    auto events = Events();
    ASSERT_EQ(1u, events.size());
    ASSERT_EQ(static_cast<uint32_t>(SIPLIB_CALLMSG_INVITE), events[0].type);
    const SIPLib_IcCallInfo_t &ic = events[0].payload.icCall;
    EXPECT_STREQ("100@192.168.1.20", ic.calledAddress);
    EXPECT_STREQ("200", ic.callerUser);
    EXPECT_STREQ("200@192.168.1.10:5060", ic.callerAddress);
    EXPECT_STREQ("Bob", ic.callerName);
    EXPECT_STREQ("pbx-text", ic.body);
    // The handle has gone from 255 to 0: the leg now belongs to connection 0.
    EXPECT_EQ(0, stkfake::AppOf(leg));
    EXPECT_EQ(100, stkfake::NumAttr(leg, "lastResponse"));
    // The answer's Contact: trunk user at the local address.
    char contact[128];
    BuildICContactText(0, contact, sizeof contact);
    EXPECT_STREQ("sip:100@192.168.1.20", contact);
}

// UDP may lose a packet, so the provisional response is sent four times there; TCP delivers it
// reliably and one is enough.
TEST_F(CallTest, RingingGoesOutFourTimesOnUdpOnceOnTcp) {
    for (StkTransport_e tr : {STK_TRANSPORT_UDP, STK_TRANSPORT_TCP}) {
        // Drops the call of the pass before. Without this the second INVITE would meet a busy
        // connection and be refused.
        InitCallInfo();
        sipStackCnfg.tcpEnable = 1;
        trunkCnfg[0].transport = tr == STK_TRANSPORT_UDP ? 0 : 1;
        Offer(Invite("100", "pbx-text", tr));
        ASSERT_EQ(1u, sipConnInfo[0].inUse);
        // Cleared after the offer, so the count covers just what SIPLib_SendRinging() sends and
        // not the answer to the INVITE.
        stkfake::ClearCalls();
        SIPLib_SendRinging(0);
        EXPECT_EQ(tr == STK_TRANSPORT_UDP ? 4u : 1u, stkfake::CallCount("stk_leg_provisional")) << tr;
        Events();
    }
}

// Each refusal must send its own response code and report one release. The connection id tells how
// far the call came: 255 when it was refused before it got a connection, 0 when it already had
// one. The number is empty for the wrong reason, because the caller has not been read at that
// point.
TEST_F(CallTest, OfferingRefusals) {
    struct Case {
        const char *name;
        // A function rather than a finished leg, so that the leg is made inside the loop, after
        // InitCallInfo() has cleared the former case.
        std::function<StkCallLeg()> make;
        StkLegReason_e reason;
        uint16_t code;
        uint32_t failCause;
        int connId;
        const char *number;
    } cases[] = {
        {"wrong reason", [] { return Invite("100"); }, STK_LEG_REASON_LOCAL_INVITING, 487, SIPLIB_FAIL_STACK, 255, ""},
        {"no trunk", [] { return Invite("999"); }, STK_LEG_REASON_REMOTE_INVITING, 404, SIPLIB_FAIL_NO_TRUNK, 255,
         "200@192.168.1.10:5060"},
        {"no text part", [] { return Invite("100", ""); }, STK_LEG_REASON_REMOTE_INVITING, 487, SIPLIB_FAIL_SDP, 0,
         "200@192.168.1.10:5060"},
        {"100rel required while off",
         [] {
             StkCallLeg l = Invite("100");
             stkfake::SetNumAttr(l, "100rel", STK_100REL_REQUIRED);
             return l;
         },
         STK_LEG_REASON_REMOTE_INVITING, 420, SIPLIB_FAIL_100REL_REQUIRED, 0, "200@192.168.1.10:5060"},
    };
    for (const Case &k : cases) {
        InitCallInfo();
        StkCallLeg leg = k.make();
        Offer(leg, k.reason);
        EXPECT_EQ(k.code, stkfake::NumAttr(leg, "lastResponse")) << k.name;
        // The refused leg must not keep handle 0, or its later states would be taken for those of
        // the next call on connection 0.
        EXPECT_NE(0, stkfake::AppOf(leg)) << k.name;
        auto r = Releases();
        ASSERT_EQ(1u, r.size()) << k.name;
        EXPECT_EQ(k.connId, r[0].connId) << k.name;
        EXPECT_EQ(k.failCause, r[0].failCause) << k.name;
        EXPECT_EQ(k.number, r[0].number) << k.name;
        EXPECT_EQ(0u, sipConnInfo[0].inUse) << k.name;
    }
}

// The refusal is reported with connection id 255, not 0, so the user of the running call is not
// told that it ended. Its leg, state and handle must come through unchanged.
TEST_F(CallTest, SecondInviteWhileBusyLeavesTheCallAlone) {
    StkCallLeg first = HoldCall(STK_DIRECTION_OUTGOING, STK_LEG_STATE_CONNECTED);
    sipConnInfo[0].callState = 1;
    StkCallLeg second = Invite("100");
    Offer(second);
    EXPECT_EQ(487, stkfake::NumAttr(second, "lastResponse"));
    auto r = Releases();
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(255, r[0].connId);
    EXPECT_EQ(static_cast<uint32_t>(SIPLIB_FAIL_BUSY), r[0].failCause);
    EXPECT_EQ(first, sipConnInfo[0].hCallLeg);
    EXPECT_EQ(1u, sipConnInfo[0].callState);
    EXPECT_EQ(0, stkfake::AppOf(first));
}

TEST_F(CallTest, InviteOverAChangedTcpConnectionUnregistersTheTrunk) {
    trunkCnfg[0].transport = 1;
    StkCallLeg leg = Invite("100", "pbx-text", STK_TRANSPORT_TCP);
    // Only the source address differs from the trunk's final destination, 192.168.1.10. That is
    // enough to refuse the INVITE with 404 and to take the trunk out of the active state.
    stkfake::SetAttr(leg, "fromAddr", "192.168.1.99");
    Offer(leg);
    EXPECT_EQ(404, stkfake::NumAttr(leg, "lastResponse"));
    EXPECT_NE(static_cast<uint32_t>(TRUNK_STATUS_ACTIVE), trunkInfo[0].status);
    EXPECT_EQ(1u, Logged("TCP connection changed INVITE-RECEIVED"));
}

// ---- Leg states ----

TEST_F(CallTest, StateTableByStateAndHandle) {
    const int none = -1;
    struct Case {
        StkLegState_e state;
        StkLegReason_e reason;
        int releaseReason;  // none: no event
        const char *legCall;  // a toolkit call the state makes (or "")
    } cases[] = {
        {STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_REMOTE_DISCONNECTED, SIPLIB_REL_REMOTE_BYE, ""},
        {STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_LOCAL_DISCONNECTING, SIPLIB_REL_LOCAL_DISCONNECT, ""},
        {STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_LOCAL_FAILURE, SIPLIB_REL_NETWORK_ERROR, "stk_leg_disconnect"},
        {STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_TIME_OUT, SIPLIB_REL_TIMEOUT, "stk_leg_cancel"},
        {STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_CALL_TERMINATED, SIPLIB_REL_REJECTED, ""},
        {STK_LEG_STATE_CANCELLED, STK_LEG_REASON_REMOTE_CANCELED, SIPLIB_REL_REMOTE_CANCEL, ""},
        {STK_LEG_STATE_PROCEEDING_TIMEOUT, STK_LEG_REASON_TIME_OUT, SIPLIB_REL_PROCEEDING_TIMEOUT, "stk_leg_cancel"},
        {STK_LEG_STATE_MSG_SEND_FAILURE, STK_LEG_REASON_NETWORK_ERROR, SIPLIB_REL_TIMEOUT, "stk_leg_dns_give_up"},
        {STK_LEG_STATE_REDIRECTED, STK_LEG_REASON_REDIRECTED, SIPLIB_REL_REJECTED, "stk_leg_terminate"},
        {STK_LEG_STATE_UNAUTHENTICATED, STK_LEG_REASON_AUTH_NEEDED, none, ""},  // answered with credentials
        {STK_LEG_STATE_PROCEEDING, STK_LEG_REASON_REMOTE_PROVISIONAL_RESP, none, ""},
        {STK_LEG_STATE_CONNECTED, STK_LEG_REASON_CALL_CONNECTED, none, ""},
    };
    for (const Case &k : cases) {
        for (StkAppHandle app : {0, 255}) {
            InitCallInfo();
            StkCallLeg leg = HoldCall(STK_DIRECTION_OUTGOING, STK_LEG_STATE_INVITING);
            // The 255 of the loop just selects this case. The handle the leg really gets is chosen
            // by SetAppCallLegOgTerm() from the transport and source address type, and need not be
            // 255.
            if (app != 0) SetAppCallLegOgTerm(0);
            stkfake::ClearCalls();
            stkfake::RaiseLegState(leg, k.state, k.reason);
            Poll();
            auto r = Releases();
            const std::string what = std::string(GetCallLegStateName(k.state)) + "/" + GetCallLegReasonName(k.reason) +
                                     " app " + std::to_string(app);
            // No release is expected here. Releases() has dropped events of other kinds, so this
            // says nothing about them.
            if (app != 0 || k.releaseReason == none) {
                EXPECT_TRUE(r.empty()) << what;
                continue;
            }
            ASSERT_EQ(1u, r.size()) << what;
            EXPECT_EQ(static_cast<uint32_t>(k.releaseReason), r[0].reason) << what;
            // An empty name means the row makes no claim about toolkit calls, not that none may
            // happen.
            if (k.legCall[0]) {
                EXPECT_EQ(1u, stkfake::CallCount(k.legCall)) << what;
            }
            EXPECT_EQ(0u, sipConnInfo[0].inUse) << what;
            // The handling may have destroyed the leg, so its handle is asked for only while it is
            // alive. A dead leg counts as 255 and passes; a living one must no longer carry 0.
            EXPECT_NE(0, stkfake::Alive(leg) ? stkfake::AppOf(leg) : 255) << what;
        }
    }
}

// The code is taken from "x-error=" in either case, followed by digits and a closing space:
// "x-error=23 " gives 23. A missing equals sign, no space at the end, a letter among the digits or
// twelve digits, too many for 16 bits, all give 0, as does a missing or different Reason. The
// status is passed on regardless.
TEST_F(CallTest, FailureResponseCarriesStatusAndXError) {
    struct Case {
        uint16_t status;
        const char *reason;  // Reason header ("" none)
        uint16_t errorCode;
    } cases[] = {
        {486, "x-error=23 ", 23}, {486, "X-Error=7 busy here", 7}, {486, "x-error 23 ", 0},
        {486, "x-error=23", 0},   {486, "x-error=123456789012 ", 0}, {486, "x-error=2a ", 0},
        {404, "", 0},             {488, "cause=1 ", 0},
    };
    for (const Case &k : cases) {
        InitCallInfo();
        StkCallLeg leg = HoldCall(STK_DIRECTION_OUTGOING, STK_LEG_STATE_PROCEEDING);
        StkMsg msg = stkfake::NewMsg(STK_MSG_RESPONSE);
        stkfake::SetStatus(msg, k.status);
        if (k.reason[0]) stkfake::AddHeader(msg, {STK_HDR_OTHER, "Reason", k.reason, "", "", -1, -2, -1});
        // The response has to be linked to the leg before the state is raised, since the status
        // and the Reason header are read from it during handling.
        stkfake::Link(leg, "received", msg);
        stkfake::RaiseLegState(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_REQUEST_FAILURE);
        Poll();
        auto r = Releases();
        ASSERT_EQ(1u, r.size()) << k.reason;
        EXPECT_EQ(static_cast<uint32_t>(SIPLIB_REL_REJECTED), r[0].reason);
        EXPECT_EQ(k.status, r[0].status) << k.reason;
        EXPECT_EQ(k.errorCode, r[0].errorCode) << k.reason;
    }
}

// Status 499 does two things: the call is released once like any failed call, and the trunk also
// leaves the active state.
TEST_F(CallTest, Status499UnregistersTheTrunk) {
    StkCallLeg leg = HoldCall(STK_DIRECTION_OUTGOING, STK_LEG_STATE_PROCEEDING);
    StkMsg msg = stkfake::NewMsg(STK_MSG_RESPONSE);
    stkfake::SetStatus(msg, 499);
    stkfake::Link(leg, "received", msg);
    stkfake::RaiseLegState(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_GLOBAL_FAILURE);
    Poll();
    EXPECT_EQ(1u, Releases().size());
    EXPECT_NE(static_cast<uint32_t>(TRUNK_STATUS_ACTIVE), trunkInfo[0].status);
}

TEST_F(CallTest, CancelAfterThe200EndsTheCall) {
    StkCallLeg leg = HoldCall(STK_DIRECTION_INCOMING, STK_LEG_STATE_ACCEPTED);
    StkMsg cancel = stkfake::NewMsg(STK_MSG_REQUEST);
    stkfake::SetNumAttr(cancel, "method", STK_METHOD_CANCEL);
    // The handler is called directly through this pointer, so a missing one must stop the test
    // here and not crash it.
    ASSERT_NE(nullptr, stkfake::LegHandlers().msgReceived);
    stkfake::LegHandlers().msgReceived(leg, 0, cancel);
    auto r = Releases();
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(static_cast<uint32_t>(SIPLIB_REL_REMOTE_CANCEL), r[0].reason);
    // The leg is terminated at once, and the release says remote cancel although the call had
    // already been accepted.
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_terminate"));
}

TEST_F(CallTest, ProvisionalResponseWithoutBodyIsRinging) {
    StkCallLeg leg = HoldCall(STK_DIRECTION_OUTGOING, STK_LEG_STATE_PROCEEDING);
    StkMsg ringing = stkfake::NewMsg(STK_MSG_RESPONSE);
    stkfake::SetStatus(ringing, 180);
    // The response asks for 100rel but has no RSeq. A PRACK must quote that number, so none can be
    // owed: prackNeeded stays 0 and the demand is just logged.
    stkfake::AddHeader(ringing, {STK_HDR_OTHER, "Require", "100rel", "", "", -1, -2, -1});
    stkfake::LegHandlers().msgReceived(leg, 0, ringing);
    auto events = Events();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(static_cast<uint32_t>(SIPLIB_CALLMSG_RINGING), events[0].type);
    EXPECT_EQ(0u, sipConnInfo[0].prackNeeded);  // no RSeq
    EXPECT_EQ(1u, Logged("contains 100rel in Required field"));
}

// ---- Ending a call ----

TEST_F(CallTest, DisconnectCallByStateAndCode) {
    struct Case {
        StkDirection_e dir;
        StkLegState_e state;
        uint16_t code;
        const char *call;
        int64_t response;  // lastResponse, -1 none
    } cases[] = {
        {STK_DIRECTION_INCOMING, STK_LEG_STATE_OFFERING, 600, "stk_leg_reject", 600},
        {STK_DIRECTION_INCOMING, STK_LEG_STATE_OFFERING, 302, "stk_leg_reject", 486},
        {STK_DIRECTION_INCOMING, STK_LEG_STATE_OFFERING, 800, "stk_leg_reject", 486},
        {STK_DIRECTION_OUTGOING, STK_LEG_STATE_PROCEEDING, 0, "stk_leg_cancel", -1},
        {STK_DIRECTION_OUTGOING, STK_LEG_STATE_CONNECTED, 0, "stk_leg_disconnect", -1},
        {STK_DIRECTION_INCOMING, STK_LEG_STATE_ACCEPTED, 0, "stk_leg_disconnect", -1},
    };
    for (const Case &k : cases) {
        InitCallInfo();
        StkCallLeg leg = HoldCall(k.dir, k.state);
        stkfake::ClearCalls();
        SIPLib_ReleaseCall(0, k.code);
        EXPECT_EQ(1u, stkfake::CallCount(k.call)) << k.call << " " << k.code;
        EXPECT_EQ(k.response, stkfake::NumAttr(leg, "lastResponse")) << k.code;
        EXPECT_NE(0, stkfake::AppOf(leg));
        EXPECT_EQ(0u, sipConnInfo[0].inUse);
        // A release asked for by the user is not reported back as an event, unlike one that the
        // far end or a failure causes.
        EXPECT_TRUE(Events().empty());
    }
}

int stunStops;
int StunStart(uint16_t) { return 1; }
int StunStop(uint16_t) { return ++stunStops; }

// While the STUN query runs no INVITE has left and the leg is idle, so there is nothing to cancel
// or disconnect on it.
TEST_F(CallTest, DisconnectDuringStunOnlyStopsTheQuery) {
    SipStunHandler_t h = {StunStart, StunStop};
    SIPLib_SetStunHandler(&h);
    HoldCall(STK_DIRECTION_OUTGOING, STK_LEG_STATE_IDLE);
    sipConnInfo[0].stunFlags = 1;
    // Reset right before the disconnect, so the two stops expected below are those of this one
    // DisconnectCall().
    stunStops = 0;
    stkfake::ClearCalls();
    DisconnectCall(0, 487);
    EXPECT_EQ(2, stunStops);
    EXPECT_TRUE(stkfake::CallsWith("stk_leg_").empty());
}

// ---- The call's RTP pair ----

// What the daemon's port hooks were asked, and whether the message with
// the SDP had gone out when the pair was opened.
std::vector<std::string> portAsks;
// Writes one request as text, for example "open 4000/4001", so a whole sequence of them can be
// compared as a list of strings.
std::string Ports(const char *what, uint16_t rtp, uint16_t rtcp) {
    return std::string(what) + " " + std::to_string(rtp) + "/" + std::to_string(rtcp);
}
int OpenPort(uint16_t rtp, uint16_t rtcp) {
    // Looks at the toolkit calls counted since the last ClearCalls(). If the answer or the INVITE
    // is among them, the entry gets a suffix that no expected list contains, so a pair opened too
    // late fails the comparison.
    const bool sent = stkfake::CallCount("stk_leg_accept") + stkfake::CallCount("stk_leg_connect") > 0;
    portAsks.push_back(Ports("open", rtp, rtcp) + (sent ? " (after it went out)" : ""));
    return 1;
}
int ClosePort(uint16_t rtp, uint16_t rtcp) {
    portAsks.push_back(Ports("close", rtp, rtcp));
    return 1;
}

// The far end may send RTP as soon as it has the phone's SDP: the pair is
// opened before the 200 OK or the INVITE leaves, once a call, and closed
// when the call ends.
TEST_F(CallTest, TheSdpsPairIsOpenedBeforeItGoesOutAndClosedWithTheCall) {
    SipMediaPortHandler_t h = {OpenPort, ClosePort, nullptr};
    SIPLib_SetMediaPortHandler(&h);
    const uint16_t rtp = sipStackCnfg.startRtpPort;  // connection 0
    ASSERT_NE(0, rtp);
    // The exact list for one call: a single open and a single close of the same pair, with RTCP
    // one port above RTP. It serves for the answered and for the placed call.
    const std::vector<std::string> call = {Ports("open", rtp, rtp + 1), Ports("close", rtp, rtp + 1)};

    StkCallLeg leg = Invite("100");
    Offer(leg);
    Events();
    stkfake::ClearCalls();
    portAsks.clear();
    SIPLib_AcceptCall(0, "answer");
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_accept"));
    // Building SDP again must not open the pair again; a second "open" entry would break the
    // comparison.
    AttachMediaSdpMsgToCallLeg(0);  // a later SDP of the call
    SIPLib_ReleaseCall(0, 0);
    EXPECT_EQ(call, portAsks) << "answered";

    SIPLib_OgCallPara_t p;
    memset(&p, 0, sizeof p);
    strcpy(p.calledUser, "201");
    p.connMode = SIPLIB_CONN_SENDRECV;
    // Needed between the two halves: the accept counted above would make OpenPort() mark the next
    // pair as opened after the message went out.
    stkfake::ClearCalls();
    portAsks.clear();
    SIPLib_MakeOgCall(0, &p);
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_connect"));
    SIPLib_ReleaseCall(0, 0);
    EXPECT_EQ(call, portAsks) << "placed";
    // The hooks are taken off before the local structure goes out of scope, so that later tests
    // run without them.
    SIPLib_SetMediaPortHandler(nullptr);
}

// The toolkit queues what it sends: the answer is handed on at once, not
// on the loop's next pass.
TEST_F(CallTest, TheAnswerLeavesWithTheAcceptNotAPassLater) {
    StkCallLeg leg = Invite("100");
    Offer(leg);
    Events();
    // Offer() has already run a pass. After this the test runs none itself, so the one stack poll
    // counted below must come from SIPLib_AcceptCall().
    stkfake::ClearCalls();
    SIPLib_AcceptCall(0, "answer");
    EXPECT_EQ(200, stkfake::NumAttr(leg, "lastResponse"));
    EXPECT_EQ(1u, stkfake::CallCount("stk_stack_poll")) << "the toolkit's queue was not run after the accept";
    SIPLib_ReleaseCall(0, 0);
}

// A pair that cannot be opened (its port is taken) is seen as the SDP goes
// out: the answer is not sent, the call is refused and released; a placed
// call sends no INVITE. Nothing is closed that was not opened.
int FailedOpens = 0;
// Refuses by returning 0, where OpenPort() returns 1. It writes nothing to portAsks, so an entry
// there can only come from a close.
int RefusePort(uint16_t, uint16_t) {
    FailedOpens++;
    return 0;
}

TEST_F(CallTest, APairThatCannotBeOpenedEndsTheCallAsItsSdpGoesOut) {
    SipMediaPortHandler_t h = {RefusePort, ClosePort, nullptr};
    SIPLib_SetMediaPortHandler(&h);
    portAsks.clear();
    StkCallLeg leg = Invite("100");
    Offer(leg);
    Events();
    stkfake::ClearCalls();
    SIPLib_AcceptCall(0, "answer");
    EXPECT_EQ(0u, stkfake::CallCount("stk_leg_accept")) << "a 200 OK with a port that is not open";
    EXPECT_EQ(487, stkfake::NumAttr(leg, "lastResponse"));
    // Here the user does get a release event, although the user started the action, because the
    // call ended instead of being accepted.
    EXPECT_EQ(1u, Releases().size());
    EXPECT_EQ(0u, sipConnInfo[0].inUse);
    EXPECT_EQ(1, FailedOpens);
    EXPECT_TRUE(Logged("connId[0]- Failed to open media port"));

    SIPLib_OgCallPara_t p;
    memset(&p, 0, sizeof p);
    strcpy(p.calledUser, "201");
    p.connMode = SIPLIB_CONN_SENDRECV;
    stkfake::ClearCalls();
    SIPLib_MakeOgCall(0, &p);
    EXPECT_EQ(0u, stkfake::CallCount("stk_leg_connect")) << "an INVITE with a port that is not open";
    // The count runs on from the incoming half: one failed open for the answer and one for the
    // placed call, so neither was tried again.
    EXPECT_EQ(2, FailedOpens);
    EXPECT_TRUE(portAsks.empty()) << "closed what was never opened";
    SIPLib_SetMediaPortHandler(nullptr);
}

// ---- Addressing ----

TEST_F(CallTest, OutgoingAddressing) {
    struct Case {
        const char *registrar;
        uint16_t port;
        uint32_t transport;
        uint8_t p2p, anonymous;
        const char *called;
        const char *reqUri, *to, *from, *contact;
    } cases[] = {
        {"10.0.0.1", 5060, 0, 0, 0, "201", "sip:201@10.0.0.1", "To:<sip:100@10.0.0.1>", "From:\"Ann\"<sip:100@10.0.0.1>",
         "sip:100@192.168.1.20"},
        {"10.0.0.1", 5060, 3, 0, 0, "201", "sip:201@10.0.0.1:5060", "To:<sip:100@10.0.0.1:5060>",
         "From:\"Ann\"<sip:100@10.0.0.1:5060>", "sip:100@192.168.1.20:5061"},
        {"10.0.0.1", 5070, 0, 0, 0, "201", "sip:201@10.0.0.1:5070", "To:<sip:100@10.0.0.1:5070>",
         "From:\"Ann\"<sip:100@10.0.0.1:5070>", "sip:100@192.168.1.20"},
        {"pbx.lan:5080", 5070, 0, 0, 0, "201", "sip:201@pbx.lan:5080", "To:<sip:100@pbx.lan:5080>",
         "From:\"Ann\"<sip:100@pbx.lan:5080>", "sip:100@192.168.1.20"},
        {"10.0.0.1", 5060, 0, 1, 0, "300@192.168.1.20:5062", "sip:300@192.168.1.20:5062",
         "To:<sip:300@192.168.1.20:5062>", "From:\"Ann\"<sip:100@192.168.1.20>", "sip:100@192.168.1.20"},
        {"10.0.0.1", 5060, 0, 0, 1, "201", "sip:201@10.0.0.1", "To:<sip:100@10.0.0.1>",
         "From:Anonymous<sip:anonymous@anonymous.invalid>", "sip:192.168.1.20"},
    };
    // The source of the ":5061" in the Contact of the row with transport 3.
    sipStackCnfg.tlsPort = 5061;
    for (const Case &k : cases) {
        InitConnInfo(0);
        TrunkCnfg_t &t = trunkCnfg[0];
        strcpy(t.registrar, k.registrar);
        t.registrarPort = k.port;
        t.p2pFlag = k.p2p;
        SipConnInfo_t &c = sipConnInfo[0];
        c.trunkIndex = 0;
        c.transport = k.transport;
        c.anonymous = k.anonymous;
        strcpy(c.displayName, "\"Ann\"");
        strcpy(c.calledAddress, k.called);
        // Called after the transport, the trunk and the flags are filled in and before the texts
        // are built from the record.
        SetLocalContact(0);
        char text[256];
        BuildReqUriText(0, text, sizeof text);
        EXPECT_STREQ(k.reqUri, text);
        BuildToText(0, text, sizeof text);
        EXPECT_STREQ(k.to, text);
        BuildFromText(0, text, sizeof text);
        EXPECT_STREQ(k.from, text);
        BuildContactText(0, text, sizeof text);
        EXPECT_STREQ(k.contact, text);
    }
}

// The host is what follows the "@", or the whole text when there is none, and the port falls back
// to 5060 when no colon gives one.
TEST_F(CallTest, PeerToPeerCalledAddressSplits) {
    struct Case {
        const char *called, *host;
        uint16_t port;
    } cases[] = {{"300@192.168.1.20:5062", "192.168.1.20", 5062},
                 {"192.168.1.21", "192.168.1.21", 5060},
                 {"300@pbx.lan", "pbx.lan", 5060}};
    for (const Case &k : cases) {
        InitConnInfo(0);
        strcpy(sipConnInfo[0].calledAddress, k.called);
        GetP2PCalledPartyAddress(0);
        EXPECT_STREQ(k.host, sipConnInfo[0].p2pHost);
        EXPECT_EQ(k.port, sipConnInfo[0].p2pPort);
    }
}

TEST_F(CallTest, CallerDisplayNameAndLongAddressesAreCut) {
    struct Case {
        const char *display, *want;
    } cases[] = {{"\"Bob\"", "Bob"}, {"\"Bob", ""}, {"Bob", "Bob"}, {"\"B \"x\" c\"", "B \"x\" c"}};
    for (const Case &k : cases) {
        StkCallLeg leg = Invite("100");
        InitConnInfo(0);
        // Set after InitConnInfo(), which clears the record and the leg handle with it.
        sipConnInfo[0].hCallLeg = leg;
        StkHeader from = nullptr;
        stk_leg_get_from(leg, &from);
        stkfake::SetAttr(from, "display", k.display);
        ASSERT_EQ(1, GetRemoteContact(0));
        EXPECT_STREQ(k.want, sipConnInfo[0].displayName) << k.display;
    }
    // A 40-character user and host with a port: cut to the 81 characters kept.
    StkCallLeg leg = Invite("100");
    sipConnInfo[0].hCallLeg = leg;
    StkHeader from = nullptr;
    StkAddress addr = nullptr;
    stk_leg_get_from(leg, &from);
    stk_party_header_get_address(from, &addr);
    // 40 characters, the "@" and 40 more make exactly 81, so the user and host fit whole and the
    // port is what gets cut off.
    const std::string user(40, 'u'), host(40, 'h');
    stkfake::SetAttr(addr, "user", user);
    stkfake::SetAttr(addr, "host", host);
    ASSERT_EQ(1, GetRemoteContact(0));
    EXPECT_EQ(81u, strlen(sipConnInfo[0].remoteAddress));
    EXPECT_EQ(user + "@" + host, sipConnInfo[0].remoteAddress);
    EXPECT_EQ(1u, Logged("caller address cut to 81 characters"));
}

// A missing peer address is not an error: SetP2pOBProxy() still returns 1 but leaves the leg's
// destination alone. Once a host is known the same call forces it.
TEST_F(CallTest, SymmetricRtpWithoutPeerAddressForcesNoDestination) {
    HoldCall(STK_DIRECTION_OUTGOING, STK_LEG_STATE_IDLE);
    sipConnInfo[0].p2pHost[0] = 0;
    stkfake::ClearCalls();
    EXPECT_EQ(1, SetP2pOBProxy(0));
    EXPECT_EQ(0u, stkfake::CallCount("stk_leg_force_outbound"));
    strcpy(sipConnInfo[0].p2pHost, "192.168.1.21");
    EXPECT_EQ(1, SetP2pOBProxy(0));
    EXPECT_EQ(1, stkfake::NumAttr(sipConnInfo[0].hCallLeg, "forceOutbound"));
}

// ---- Released legs ----

TEST_F(CallTest, ReleasedHandlesAndTheirVia) {
    SipStackCnfg_t &s = sipStackCnfg;
    s.udpPort = 5060;
    s.tcpPort = 5062;
    s.tlsPort = 5061;
    strcpy(s.routerIp, "10.1.1.1");
    strcpy(s.stunMapIp, "10.2.2.2");
    s.stunMapPort = 40000;
    s.useStunPort = 1;
    struct Case {
        uint32_t transport, srcAddrType;
        StkAppHandle app;
        const char *host;
        int port;
        StkTransport_e via;
    } cases[] = {
        {3, 0, 246, "192.168.1.20", 5061, STK_TRANSPORT_TLS}, {3, 2, 247, "10.1.1.1", 5061, STK_TRANSPORT_TLS},
        {3, 1, 248, "10.2.2.2", 5061, STK_TRANSPORT_TLS},     {1, 0, 249, "192.168.1.20", 5062, STK_TRANSPORT_TCP},
        {1, 2, 250, "10.1.1.1", 5062, STK_TRANSPORT_TCP},     {2, 1, 251, "10.2.2.2", 5062, STK_TRANSPORT_TCP},
        {0, 0, 252, "192.168.1.20", 5060, STK_TRANSPORT_UDP}, {0, 2, 253, "10.1.1.1", 5060, STK_TRANSPORT_UDP},
        {0, 1, 254, "10.2.2.2", 40000, STK_TRANSPORT_UDP},
    };
    for (const Case &k : cases) {
        StkCallLeg leg = HoldCall(STK_DIRECTION_OUTGOING, STK_LEG_STATE_CONNECTED);
        sipConnInfo[0].transport = k.transport;
        trunkCnfg[0].srcAddrType = k.srcAddrType;
        // The handle is derived from the transport and source address type, so both must be set
        // before this call.
        SetAppCallLegOgTerm(0);
        ASSERT_EQ(k.app, stkfake::AppOf(leg));
        StkMsg bye = stkfake::NewMsg(STK_MSG_REQUEST);
        // The Via starts without a host or port, so the values checked below were filled in by the
        // handler.
        stkfake::AddHeader(bye, {STK_HDR_VIA, "", "", "", "", -1, -2, -1});
        stkfake::LegHandlers().finalDestResolved(leg, k.app, nullptr, bye);
        const stkfake::Header via = stkfake::Headers(bye)[0];
        EXPECT_EQ(k.host, via.host) << k.app;
        EXPECT_EQ(k.port, via.port) << k.app;
        EXPECT_EQ(k.via, via.transport) << k.app;
    }
    // Behind an outbound proxy the released leg is simply foreign.
    StkCallLeg leg = HoldCall(STK_DIRECTION_OUTGOING, STK_LEG_STATE_CONNECTED);
    trunkCnfg[0].obProxyFlag = 1;
    SetAppCallLegOgTerm(0);
    EXPECT_EQ(255, stkfake::AppOf(leg));
}

TEST_F(CallTest, CancelledLegGetsFourSeconds) {
    StkCallLeg slow = HoldCall(STK_DIRECTION_OUTGOING, STK_LEG_STATE_PROCEEDING);
    SIPLib_ReleaseCall(0, 487);
    ASSERT_EQ(slow, canceledCallLegInfo[0].hCallLeg);
    // Connection 0 is free again as soon as its call was cancelled, so the next call can use it
    // while the old leg waits in slot 0; the new one goes to slot 1.
    StkCallLeg quick = HoldCall(STK_DIRECTION_OUTGOING, STK_LEG_STATE_PROCEEDING);
    SIPLib_ReleaseCall(0, 487);
    ASSERT_EQ(quick, canceledCallLegInfo[1].hCallLeg);
    // A leg that ends by itself gives up its slot, so the timeout below must terminate one leg and
    // not two.
    stkfake::RaiseLegState(quick, STK_LEG_STATE_TERMINATED, STK_LEG_REASON_CALL_TERMINATED);
    Poll();
    EXPECT_EQ(nullptr, canceledCallLegInfo[1].hCallLeg);
    stkfake::ClearCalls();
    // The limit is 40 ticks: after 39 nothing may have happened, and one more ends the leg that
    // never finished and empties its slot.
    Tick(39);
    EXPECT_EQ(0u, stkfake::CallCount("stk_leg_terminate"));
    Tick(1);
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_terminate"));
    EXPECT_EQ(nullptr, canceledCallLegInfo[0].hCallLeg);
}

// The connection is freed as soon as the BYE is sent, yet the far end may still challenge it. The
// leg and its password are therefore kept in a separate record until the BYE is settled or given
// up.
TEST_F(CallTest, ChallengedByeUsesItsRecordAndGivesUpAfterFourTries) {
    StkCallLeg leg = HoldCall(STK_DIRECTION_OUTGOING, STK_LEG_STATE_CONNECTED);
    SIPLib_ReleaseCall(0, 0);
    ASSERT_EQ(leg, byeSentInfo[0].hCallLeg);
    EXPECT_STREQ("secret", byeSentInfo[0].authPassword);
    EXPECT_EQ(0u, sipConnInfo[0].inUse);
    // The authenticator takes the released leg's credentials from its record.
    uint8_t index = 9;
    ASSERT_EQ(1, GetConnIdFromByeSentInfo(leg, &index));
    EXPECT_EQ(0, index);
    stkfake::ClearCalls();
    // Five challenges: the first four are answered with credentials, the fifth terminates the leg
    // and frees the record.
    for (int i = 0; i < 5; ++i) {
        stkfake::RaiseLegState(leg, STK_LEG_STATE_UNAUTHENTICATED, STK_LEG_REASON_AUTH_NEEDED);
        Poll();
    }
    EXPECT_EQ(4u, stkfake::CallCount("stk_leg_authenticate"));
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_terminate"));
    EXPECT_EQ(nullptr, byeSentInfo[0].hCallLeg);
}

// ---- Outgoing call ----

TEST_F(CallTest, OutgoingCallSendsAMultipartInvite) {
    SIPLib_OgCallPara_t p;
    memset(&p, 0, sizeof p);
    strcpy(p.calledUser, "201");
    // Given without quotes here; the From header built from it must have them.
    strcpy(p.displayName, "Ann");
    strcpy(p.body, "pbx-command");
    p.connMode = SIPLIB_CONN_SENDRECV;
    SIPLib_MakeOgCall(0, &p);
    const SipConnInfo_t &c = sipConnInfo[0];
    ASSERT_NE(nullptr, c.hCallLeg);
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_connect"));
    EXPECT_EQ("From:\"Ann\"<sip:100@192.168.1.10>", stkfake::Attr(c.hCallLeg, "from"));
    EXPECT_EQ("To:<sip:100@192.168.1.10>", stkfake::Attr(c.hCallLeg, "to"));
    EXPECT_EQ(0u, c.offerAnswerState);
    EXPECT_EQ(0, stkfake::AppOf(c.hCallLeg));
    EXPECT_TRUE(Events().empty());
    // A connected call refuses a second one and stays.
    StkCallLeg leg = c.hCallLeg;
    sipConnInfo[0].callState = 1;
    SIPLib_MakeOgCall(0, &p);
    auto r = Releases();
    ASSERT_EQ(1u, r.size());
    // A busy connection gives the general failure for a placed call, where a second incoming
    // INVITE gives the busy one.
    EXPECT_EQ(static_cast<uint32_t>(SIPLIB_FAIL_GENERAL), r[0].failCause);
    EXPECT_EQ(leg, sipConnInfo[0].hCallLeg);
}

TEST_F(CallTest, OutgoingCallRefusedWithoutStack) {
    SIPLib_ProcStackDestruct();
    // Lets the loop run on after the destruct was requested, so the stack is gone by the time the
    // call is placed.
    Tick(100);
    SIPLib_OgCallPara_t p;
    memset(&p, 0, sizeof p);
    strcpy(p.calledUser, "201");
    SIPLib_MakeOgCall(0, &p);
    // The refusal reaches the user as a release event, the same way as the end of a call that did
    // start.
    auto r = Releases();
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(static_cast<uint32_t>(SIPLIB_FAIL_STACK), r[0].failCause);
}

}  // namespace

// Mid-call requests on the toolkit fake: the modify-state table, the PRACK
// handler, the answer rule, redirect, divert, INVITE challenges and DTMF by
// INFO both ways.
#include <string.h>

#include "SipCallInt.h"
#include "SipLibFixture.h"

namespace {

using siplibtest::SipLibTest;

// Checks how the library reacts to events within a call, without a network. Call puts a fresh leg
// of the toolkit fake into connection 0, Received gives the leg the message a handler will look
// at, and Modify, Prack or RaiseLegState report the state change. The outcome is then read from
// the fake's call counters and attributes, from sipConnInfo and from the event queue. Received has
// to come before the state change, and reading events empties the queue, so each check sees just
// what happened since the last one.
class MidCallTest : public SipLibTest {
public:
    void SetUp() override {
        SipLibTest::SetUp();
        Construct();
        TrunkCnfg_t &t = trunkCnfg[0];
        t.enable = 1;
        strcpy(t.user, "100");
        strcpy(t.registrar, "192.168.1.10");
        t.registrarPort = 5060;
        t.codecList[0] = {SIPLIB_CODEC_PCMU, 0};
        // Ends the codec list after its one entry.
        t.codecList[1].codec = SIPLIB_CODEC_NONE;
        trunkInfo[0].status = TRUNK_STATUS_ACTIVE;
        Call(STK_DIRECTION_INCOMING, STK_LEG_STATE_CONNECTED);
    }

    // The connection holding a leg in a state; connected calls have callState 1.
    StkCallLeg Call(StkDirection_e dir, StkLegState_e state) {
        // Resets the connection, so that flags such as authTries or reinviteRejected do not carry
        // over from one table row to the next. Events still queued are not removed by this.
        InitConnInfo(0);
        SipConnInfo_t &c = sipConnInfo[0];
        c.inUse = 1;
        c.trunkIndex = 0;
        c.direction = dir == STK_DIRECTION_OUTGOING ? 1 : 0;
        c.callState = state == STK_LEG_STATE_CONNECTED ? 1 : 0;
        // The connection holds its own copy of the credentials; the challenge tests change it here
        // and not in the trunk.
        strcpy(c.authUser, "100");
        strcpy(c.authPassword, "secret");
        strcpy(c.contactAddr, "192.168.1.20");
        c.contactPort = 5060;
        // The 0 is the leg's app handle and equals the connection index, which is how the handlers
        // find the connection.
        leg_ = c.hCallLeg = stkfake::NewCallLeg(0, dir);
        stkfake::SetState(leg_, state);
        // A re-INVITE is sent just from the idle state, so this has to be set for tests that send
        // one.
        stkfake::SetNumAttr(leg_, "modify", STK_MODIFY_STATE_IDLE);
        // Last, so that calls made while building the leg are not counted for the test.
        stkfake::ClearCalls();
        return leg_;
    }

    // The leg's last received message: a status, and a body of a content type.
    StkMsg Received(uint16_t status, const char *body = "", StkMediaType_e type = STK_MEDIA_APPLICATION,
                    StkMediaSubtype_e sub = STK_SUBTYPE_SDP) {
        // Status 0 makes the message a request, such as a re-INVITE, an ACK or a PRACK; other
        // values make a response.
        StkMsg msg = stkfake::NewMsg(status ? STK_MSG_RESPONSE : STK_MSG_REQUEST);
        if (status) stkfake::SetStatus(msg, status);
        SetBody(msg, body, type, sub);
        stkfake::Link(leg_, "received", msg);
        return msg;
    }

    static void SetBody(StkMsg msg, const char *body, StkMediaType_e type, StkMediaSubtype_e sub,
                        const char *subText = nullptr) {
        // An empty text leaves the message without a body at all, which is what the rows "without
        // body" need.
        if (!body[0]) return;
        stkfake::SetBodyText(msg, body);
        StkBody b = nullptr;
        StkContentType ct = nullptr;
        stk_msg_get_body(msg, &b);
        // The text is stored on the message and again in a linked body object, so it is found
        // through either of them.
        stkfake::Link(msg, "body", b);
        stk_body_set_text(b, body);
        stk_body_get_content_type(b, &ct);
        stkfake::SetNumAttr(ct, "type", type);
        stkfake::SetNumAttr(ct, "subtype", sub);
        // For subtypes without a value of their own, such as dtmf-relay: the number is then
        // STK_SUBTYPE_OTHER and the name is given as text.
        if (subText) stkfake::SetAttr(ct, "subtype", subText);
    }

    // Calls the library's handler directly, so events can be read as soon as it returns. The
    // modify state stored in the leg stays as it is; a test that needs it changed sets the
    // attribute itself.
    void Modify(StkModifyState_e state, StkLegReason_e reason, StkAppHandle app = 0) {
        stkfake::LegHandlers().modifyStateChanged(leg_, app, state, reason);
    }

    void Prack(StkPrackState_e state) { stkfake::LegHandlers().prackStateChanged(leg_, 0, state, STK_LEG_REASON_UNDEFINED, 0, 1); }

    // Events by type; a release shows as 100 + its reason.
    static std::vector<uint32_t> Events() {
        // Empties the queue in order. Adding 100 to a release reason lets one list of numbers show
        // both the order of the events and why the call ended.
        std::vector<uint32_t> out;
        static SIPLib_CallMsg_t m;
        while (SIPLib_PollCallMsg(&m))
            out.push_back(m.type == SIPLIB_CALLMSG_RELEASE ? 100 + m.payload.release.releaseReason : m.type);
        return out;
    }

    // Empties the queue as well and keeps the last release found. Without a release the result is
    // all zero.
    static SIPLib_CallRelease_t LastRelease() {
        static SIPLib_CallMsg_t m;
        SIPLib_CallRelease_t r{};
        while (SIPLib_PollCallMsg(&m))
            if (m.type == SIPLIB_CALLMSG_RELEASE) r = m.payload.release;
        return r;
    }

    // The leg made by the latest Call. Earlier legs are no longer reached by the helpers.
    StkCallLeg leg_ = nullptr;
};

const uint32_t kReceived = SIPLIB_CALLMSG_REINVITE_RECEIVED, kCancelled = SIPLIB_CALLMSG_REINVITE_CANCELLED,
               kAccepted = SIPLIB_CALLMSG_REINVITE_ACCEPTED, kRespFail = SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL,
               kSendFail = SIPLIB_CALLMSG_REINVITE_MSG_SEND_FAIL;
uint32_t Rel(uint32_t reason) { return 100 + reason; }

TEST_F(MidCallTest, ModifyStateTable) {
    struct Row {
        const char *name;
        StkModifyState_e state;
        StkLegReason_e reason;
        // May be null when a row needs nothing beyond the connected call.
        std::function<void(MidCallTest *)> given;
        // The complete list in order. For a time-out the release comes before the failure of the
        // re-INVITE, and the test fails if the two change places.
        std::vector<uint32_t> events;
        // Has to have been called exactly once. An empty string means that calls are not checked
        // for the row.
        const char *call;  // a toolkit call the row makes ("" none)
    } rows[] = {
        {"peer re-INVITE without body", STK_MODIFY_STATE_REINVITE_RCVD, STK_LEG_REASON_REMOTE_INVITING,
         [](MidCallTest *t) { t->Received(0); }, {kReceived}, ""},
        {"488 to ours", STK_MODIFY_STATE_RESPONSE_RCVD, STK_LEG_REASON_REQUEST_FAILURE,
         [](MidCallTest *t) { t->Received(488); }, {kRespFail}, ""},
        {"407 to ours waits for Idle", STK_MODIFY_STATE_RESPONSE_RCVD, STK_LEG_REASON_AUTH_NEEDED,
         [](MidCallTest *t) { t->Received(407); }, {}, ""},
        {"401 to ours waits for Idle", STK_MODIFY_STATE_RESPONSE_RCVD, STK_LEG_REASON_AUTH_NEEDED,
         [](MidCallTest *t) { t->Received(401); }, {}, ""},
        {"200 without body", STK_MODIFY_STATE_REMOTE_ACCEPTED, STK_LEG_REASON_REMOTE_ACCEPTED,
         [](MidCallTest *t) { t->Received(200); }, {kRespFail}, "stk_leg_ack"},
        {"200 with a text body only", STK_MODIFY_STATE_REMOTE_ACCEPTED, STK_LEG_REASON_REMOTE_ACCEPTED,
         [](MidCallTest *t) { t->Received(200, "hello", STK_MEDIA_TEXT, STK_SUBTYPE_PLAIN); }, {kRespFail},
         "stk_leg_ack"},
        {"200 with SDP, exchange complete", STK_MODIFY_STATE_REMOTE_ACCEPTED, STK_LEG_REASON_REMOTE_ACCEPTED,
         [](MidCallTest *t) {
             // The ACK is expected in each of the three 200 rows, whether or not the SDP is of
             // use, because a peer repeats its 200 until it is acknowledged.
             t->Received(200, "v=0\r\n");
             sipConnInfo[0].offerAnswerState = 3;
         },
         {kAccepted}, "stk_leg_ack"},
        {"challenge answered", STK_MODIFY_STATE_IDLE, STK_LEG_REASON_AUTH_NEEDED, nullptr, {}, "stk_leg_modify"},
        {"challenge, resend fails", STK_MODIFY_STATE_IDLE, STK_LEG_REASON_AUTH_NEEDED,
         [](MidCallTest *) { stkfake::Fail("stk_leg_modify", STK_ERR_NOT_SUPPORTED); }, {kSendFail}, ""},
        {"fifth challenge in a row", STK_MODIFY_STATE_IDLE, STK_LEG_REASON_AUTH_NEEDED,
         [](MidCallTest *) { sipConnInfo[0].authTries = SIPLIB_AUTH_LIMIT; }, {kSendFail}, ""},
        {"ACK completes the exchange", STK_MODIFY_STATE_IDLE, STK_LEG_REASON_REMOTE_ACK,
         [](MidCallTest *t) {
             // The ACK has no body here. State 3 says that offer and answer were already
             // exchanged, so the re-INVITE counts as accepted.
             t->Received(0);
             sipConnInfo[0].offerAnswerState = 3;
         },
         {kAccepted}, ""},
        {"ACK without the answer to our offer", STK_MODIFY_STATE_IDLE, STK_LEG_REASON_REMOTE_ACK,
         [](MidCallTest *t) {
             // State 0 means that the phone's offer in the 200 is still open. An ACK without SDP
             // leaves it unanswered, so the re-INVITE has failed.
             t->Received(0);
             sipConnInfo[0].offerAnswerState = 0;
         },
         {kRespFail}, ""},
        {"ACK after our refusal", STK_MODIFY_STATE_IDLE, STK_LEG_REASON_REMOTE_ACK,
         [](MidCallTest *) { sipConnInfo[0].reinviteRejected = 1; }, {}, ""},
        {"time-out", STK_MODIFY_STATE_IDLE, STK_LEG_REASON_TIME_OUT, nullptr, {Rel(SIPLIB_REL_TIMEOUT), kRespFail},
         "stk_leg_disconnect"},
        {"idle for another reason", STK_MODIFY_STATE_IDLE, STK_LEG_REASON_ACK_SENT, nullptr, {}, ""},
        {"peer cancelled", STK_MODIFY_STATE_CANCELLED, STK_LEG_REASON_REMOTE_CANCELED, nullptr, {kCancelled}, ""},
        {"proceeding time-out", STK_MODIFY_STATE_PROCEEDING_TIMEOUT, STK_LEG_REASON_TIME_OUT, nullptr, {kSendFail},
         ""},
        {"503", STK_MODIFY_STATE_MSG_SEND_FAILURE, STK_LEG_REASON_503_RECEIVED, nullptr, {kRespFail}, ""},
        {"send time-out", STK_MODIFY_STATE_MSG_SEND_FAILURE, STK_LEG_REASON_TIME_OUT, nullptr,
         {Rel(SIPLIB_REL_TIMEOUT), kSendFail}, "stk_leg_disconnect"},
        {"network error", STK_MODIFY_STATE_MSG_SEND_FAILURE, STK_LEG_REASON_NETWORK_ERROR, nullptr,
         {Rel(SIPLIB_REL_NETWORK_ERROR), kSendFail}, "stk_leg_disconnect"},
        {"other send failure", STK_MODIFY_STATE_MSG_SEND_FAILURE, STK_LEG_REASON_LOCAL_FAILURE, nullptr, {kSendFail},
         "stk_leg_dns_give_up"},
    };
    for (const Row &r : rows) {
        Call(STK_DIRECTION_INCOMING, STK_LEG_STATE_CONNECTED);
        // The default for the rows is a completed exchange; a row's own preparation runs
        // afterwards and may replace it.
        sipConnInfo[0].offerAnswerState = 3;
        if (r.given) r.given(this);
        Modify(r.state, r.reason);
        // Also empties the queue for the next row.
        EXPECT_EQ(r.events, Events()) << r.name;
        if (r.call[0]) {
            EXPECT_EQ(1u, stkfake::CallCount(r.call)) << r.name;
        }
    }
    for (StkModifyState_e quiet : {STK_MODIFY_STATE_RESPONSE_SENT, STK_MODIFY_STATE_REINVITE_SENT,
                                   STK_MODIFY_STATE_CANCELLING, STK_MODIFY_STATE_PROCEEDING, STK_MODIFY_STATE_ACK_SENT,
                                   STK_MODIFY_STATE_ACK_RCVD, STK_MODIFY_STATE_TERMINATED}) {
        Call(STK_DIRECTION_INCOMING, STK_LEG_STATE_CONNECTED);
        // These states are steps on the way to a result that is reported elsewhere, so they
        // neither post an event nor send a re-INVITE.
        Modify(quiet, STK_LEG_REASON_UNDEFINED);
        EXPECT_TRUE(Events().empty()) << quiet;
        EXPECT_EQ(0u, stkfake::CallCount("stk_leg_modify")) << quiet;
    }
    // Another handle is not the call's.
    Call(STK_DIRECTION_INCOMING, STK_LEG_STATE_CONNECTED);
    // 255 is not the index of this call. The same state with app handle 0 posts REINVITE_CANCELLED
    // in the table above.
    Modify(STK_MODIFY_STATE_CANCELLED, STK_LEG_REASON_REMOTE_CANCELED, 255);
    EXPECT_TRUE(Events().empty());
}

TEST_F(MidCallTest, HoldReinviteOnlyFromIdle) {
    trunkCnfg[0].holdMethod = 1;
    const uint32_t version = sipConnInfo[0].sdpVersion;
    // Makes it look as if an earlier re-INVITE were still under way. The new one is dropped
    // without an event, since the first one will bring its own result.
    stkfake::SetNumAttr(leg_, "modify", STK_MODIFY_STATE_REINVITE_SENT);
    SIPLib_SendReinvite(0, SIPLIB_CONN_SENDONLY);
    EXPECT_EQ(0u, stkfake::CallCount("stk_leg_modify"));
    EXPECT_TRUE(Events().empty());

    stkfake::SetNumAttr(leg_, "modify", STK_MODIFY_STATE_IDLE);
    SIPLib_SendReinvite(0, SIPLIB_CONN_SENDONLY);
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_modify"));
    // 0 marks the new offer as open until the peer's answer comes.
    EXPECT_EQ(0u, sipConnInfo[0].offerAnswerState);
    EXPECT_EQ(2u, sipConnInfo[0].callState);
    EXPECT_EQ(uint32_t(SIPLIB_CONN_SENDONLY), sipConnInfo[0].connMode);
    // Just one step up after two attempts, so the dropped one did not use up a version.
    EXPECT_EQ(version + 1, sipConnInfo[0].sdpVersion);
    // Success is not reported on sending; the event comes with the peer's response.
    EXPECT_TRUE(Events().empty());

    // Not knowing the state is different from being busy: no other re-INVITE will bring a result
    // here, so the daemon is told that the sending failed.
    stkfake::Fail("stk_leg_get_modify_state", STK_ERR_NOT_FOUND);
    SIPLib_SendReinvite(0, SIPLIB_CONN_SENDRECV);
    EXPECT_EQ(std::vector<uint32_t>{kSendFail}, Events());
}

TEST_F(MidCallTest, PeerReinviteRefusals) {
    // A body that is not SDP: received without SDP; a stored SDP that does
    // not negotiate (the fake's SDP has no media): 488 and nothing posted.
    Received(0, "v=0\r\n");
    Modify(STK_MODIFY_STATE_REINVITE_RCVD, STK_LEG_REASON_REMOTE_INVITING);
    // The phone refuses on its own, as there is nothing for the daemon to decide once the offer
    // cannot be negotiated.
    EXPECT_EQ(488, stkfake::NumAttr(leg_, "lastResponse"));
    EXPECT_TRUE(Events().empty());

    Received(0, "<xml/>", STK_MEDIA_APPLICATION, STK_SUBTYPE_OTHER);
    Modify(STK_MODIFY_STATE_REINVITE_RCVD, STK_LEG_REASON_REMOTE_INVITING);
    // A body of another type is refused with 487 and also without an event, whereas a re-INVITE
    // with no body at all is posted to the daemon.
    EXPECT_EQ(487, stkfake::NumAttr(leg_, "lastResponse"));
    EXPECT_TRUE(Events().empty());

    // The daemon's refusal completes a pending answer and holds back the ACK's event.
    sipConnInfo[0].offerAnswerState = 1;
    // The peer's offer was waiting for an answer, state 1. The refusal closes the exchange with
    // state 3, which would make the following ACK look like an acceptance; reinviteRejected
    // prevents that.
    SIPLib_ReinviteReject(0, 491);
    EXPECT_EQ(491, stkfake::NumAttr(leg_, "lastResponse"));
    EXPECT_EQ(3u, sipConnInfo[0].offerAnswerState);
    EXPECT_EQ(1u, sipConnInfo[0].reinviteRejected);
    EXPECT_TRUE(Events().empty());
    // A later re-INVITE starts afresh.
    Received(0);
    Modify(STK_MODIFY_STATE_REINVITE_RCVD, STK_LEG_REASON_REMOTE_INVITING);
    // If the flag stayed set, the ACK of a later accepted re-INVITE would be swallowed and the
    // daemon would never get REINVITE_ACCEPTED.
    EXPECT_EQ(0u, sipConnInfo[0].reinviteRejected);
    EXPECT_EQ(std::vector<uint32_t>{kReceived}, Events());
}

TEST_F(MidCallTest, AcceptingPeerReinvite) {
    // Without SDP in the re-INVITE the 200 carries the phone's offer.
    sipConnInfo[0].sdpPresent = 0;
    sipConnInfo[0].offerAnswerState = 3;
    SIPLib_ReinviteAccept(0, SIPLIB_CONN_SENDRECV);
    EXPECT_EQ(200, stkfake::NumAttr(leg_, "lastResponse"));
    // The state goes from 3 back to 0 because the phone's offer now waits for an answer, which the
    // ACK has to bring.
    EXPECT_EQ(0u, sipConnInfo[0].offerAnswerState);
    // The daemon hears of the acceptance when the ACK arrives, not here.
    EXPECT_TRUE(Events().empty());
    // The 200 cannot go: 487 and REINVITE_CANCELLED.
    stkfake::Fail("stk_leg_accept", STK_ERR_BAD_STATE);
    // If the 200 fails, no ACK will follow to bring an event, so the daemon has to be told at
    // once.
    SIPLib_ReinviteAccept(0, SIPLIB_CONN_SENDRECV);
    EXPECT_EQ(487, stkfake::NumAttr(leg_, "lastResponse"));
    EXPECT_EQ(std::vector<uint32_t>{kCancelled}, Events());
}

TEST_F(MidCallTest, AnswerRule) {
    struct Case {
        uint32_t state;
        uint8_t sdp;
        int result;
    } cases[] = {{3, 0, 1}, {3, 1, 1}, {1, 1, 0}, {6, 1, 0}, {0, 0, 0}};
    for (const Case &k : cases) {
        sipConnInfo[0].offerAnswerState = k.state;
        sipConnInfo[0].sdpPresent = k.sdp;
        // In these cases the state alone decides: 3 gives 1 with or without SDP, while 0, 1 and 6
        // give 0. The first INVITE and the re-INVITE follow the same rule, hence the two calls.
        EXPECT_EQ(k.result, ProcReRemoteAcceptedResp(0)) << k.state << "/" << int(k.sdp);
        EXPECT_EQ(k.result, ProcSipRemoteAcceptedResp(0)) << k.state << "/" << int(k.sdp);
    }
}

TEST_F(MidCallTest, PrackBothWays) {
    // A callee's reliable 1xx: PRACK once.
    Call(STK_DIRECTION_OUTGOING, STK_LEG_STATE_PROCEEDING);
    // Tells the handler that a PRACK is owed. The first report sends it and clears the flag, so
    // the second report of the same kind sends nothing.
    sipConnInfo[0].prackNeeded = 1;
    Prack(STK_PRACK_STATE_REL_PROV_RESP_RCVD);
    Prack(STK_PRACK_STATE_REL_PROV_RESP_RCVD);
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_send_prack"));
    EXPECT_EQ(0u, sipConnInfo[0].prackNeeded);
    // A PRACK that cannot go ends the call.
    sipConnInfo[0].prackNeeded = 1;
    stkfake::Fail("stk_leg_send_prack", STK_ERR_BAD_STATE);
    Prack(STK_PRACK_STATE_REL_PROV_RESP_RCVD);
    EXPECT_EQ(std::vector<uint32_t>{Rel(SIPLIB_REL_SIGNALLING_FAILURE)}, Events());
    // The leg is outgoing and not yet answered, so it is ended by a CANCEL.
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_cancel"));

    // The caller's PRACK releases the held 200 with the daemon's text.
    Call(STK_DIRECTION_INCOMING, STK_LEG_STATE_OFFERING);
    // Stands for a reliable response whose PRACK is still missing. AcceptCall then just notes the
    // wish in acceptPending and keeps the text for later.
    sipConnInfo[0].reliableProvSent = 1;
    SIPLib_AcceptCall(0, "PBX-ANSWER");
    EXPECT_EQ(1u, sipConnInfo[0].acceptPending);
    EXPECT_EQ(0u, stkfake::CallCount("stk_leg_accept"));
    Received(0);
    // Order of the steps: the PRACK gets its own 200, the reliable flag is cleared, and then the
    // INVITE's 200 that was held back goes out.
    Prack(STK_PRACK_STATE_PRACK_RCVD);
    EXPECT_EQ(200, stkfake::NumAttr(leg_, "prackResponse"));
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_accept"));
    EXPECT_EQ(0u, sipConnInfo[0].reliableProvSent);
    EXPECT_EQ(0u, sipConnInfo[0].acceptPending);
    // The text given to AcceptCall has to survive the wait, because the 200 is built from it now
    // and the daemon does not call again.
    EXPECT_STREQ("PBX-ANSWER", sipConnInfo[0].body);
    EXPECT_TRUE(Events().empty());

    // A PRACK without the 200 pending is only answered.
    Call(STK_DIRECTION_INCOMING, STK_LEG_STATE_OFFERING);
    sipConnInfo[0].reliableProvSent = 1;
    Received(0);
    Prack(STK_PRACK_STATE_PRACK_RCVD);
    // acceptPending is not set here, so the PRACK must not answer the call before the daemon does.
    EXPECT_EQ(0u, stkfake::CallCount("stk_leg_accept"));
    EXPECT_EQ(0u, sipConnInfo[0].reliableProvSent);

    // Its answer cannot go: 487 and release 8.
    Call(STK_DIRECTION_INCOMING, STK_LEG_STATE_OFFERING);
    // When the PRACK cannot be answered, the call is given up: the INVITE gets a final 487 and the
    // daemon a release.
    stkfake::Fail("stk_leg_respond_prack", STK_ERR_BAD_STATE);
    Prack(STK_PRACK_STATE_PRACK_RCVD);
    EXPECT_EQ(487, stkfake::NumAttr(leg_, "lastResponse"));
    EXPECT_EQ(std::vector<uint32_t>{Rel(SIPLIB_REL_SIGNALLING_FAILURE)}, Events());

    // Other states are only logged.
    Call(STK_DIRECTION_INCOMING, STK_LEG_STATE_OFFERING);
    Prack(STK_PRACK_STATE_PRACK_FINAL_RESP_SENT);
    // An empty result shows that no PRACK or other sending call was made for this state.
    EXPECT_TRUE(stkfake::CallsWith("stk_leg_send").empty());
    EXPECT_TRUE(Events().empty());
}

TEST_F(MidCallTest, EarlyMediaReliableOrFourTimes) {
    for (int rel : {0, 1}) {
        // Reliable responses are enabled in both passes, so the caller's 100rel support alone
        // makes the difference.
        sipStackCnfg.reliableFlag = 1;
        Call(STK_DIRECTION_INCOMING, STK_LEG_STATE_OFFERING);
        stkfake::SetNumAttr(leg_, "100rel", rel ? STK_100REL_SUPPORTED : STK_100REL_ABSENT);
        SIPLib_SendEarlyMediaResp(0);
        EXPECT_EQ(rel ? 1u : 0u, stkfake::CallCount("stk_leg_provisional_reliable"));
        // A plain 183 is not repeated by the protocol and may get lost, so it is sent four times;
        // the reliable one is sent once and confirmed by a PRACK.
        EXPECT_EQ(rel ? 0u : 4u, stkfake::CallCount("stk_leg_provisional"));
        EXPECT_EQ(183, stkfake::NumAttr(leg_, "lastResponse"));
        // Set just for the reliable way, since otherwise a later 200 would wait for a PRACK that
        // never comes.
        EXPECT_EQ(rel, sipConnInfo[0].reliableProvSent);
    }
    stkfake::Fail("stk_leg_provisional_reliable", STK_ERR_BAD_STATE);
    Call(STK_DIRECTION_INCOMING, STK_LEG_STATE_OFFERING);
    stkfake::SetNumAttr(leg_, "100rel", STK_100REL_REQUIRED);
    SIPLib_SendEarlyMediaResp(0);
    // A failed reliable 183 ends the call with 487, and the daemon gets its release with no
    // particular reason.
    EXPECT_EQ(487, stkfake::NumAttr(leg_, "lastResponse"));
    EXPECT_EQ(std::vector<uint32_t>{Rel(SIPLIB_REL_NONE)}, Events());
}

TEST_F(MidCallTest, RedirectContact) {
    struct Case {
        const char *user, *host;
        int port;
        uint32_t reason;
        const char *redirectUser, *redirectContact;
    } cases[] = {
        {"2001", "10.0.0.5", -1, SIPLIB_REL_REDIRECTED, "2001", "2001@10.0.0.5:5060"},
        {"2001", "10.0.0.5", 5070, SIPLIB_REL_REDIRECTED, "2001", "2001@10.0.0.5:5070"},
        {"", "pbx.example", -1, SIPLIB_REL_REDIRECTED, "", "pbx.example:5060"},
        {"12345678901234567890123456789012345678901234567890", "10.0.0.5", -1, SIPLIB_REL_REDIRECTED,
         "1234567890123456789012345678901234567890", "12345678901234567890123456789012345678901234567890@10.0.0.5:5060"},
        {"", "", -1, SIPLIB_REL_REJECTED, "", ""},
    };
    // The cases cover the filling in of port 5060 when the Contact has none, a Contact without
    // user, and a user of 50 digits, which is cut to 40 in redirectUser but stays whole in
    // redirectContact. Without a host there is nowhere to redirect to, so the call counts as
    // rejected, still with status 302.
    for (const Case &k : cases) {
        Call(STK_DIRECTION_OUTGOING, STK_LEG_STATE_INVITING);
        Received(302);
        StkAddress contact = nullptr;
        stk_leg_get_remote_contact(leg_, &contact);
        if (k.user[0]) stkfake::SetAttr(contact, "user", k.user);
        if (k.host[0]) stkfake::SetAttr(contact, "host", k.host);
        // A port of -1 is left unset, as in a Contact that names none.
        if (k.port > 0) stkfake::SetNumAttr(contact, "port", k.port);
        stkfake::RaiseLegState(leg_, STK_LEG_STATE_REDIRECTED, STK_LEG_REASON_REDIRECTED);
        // The release is read after the free-running task has had its turn with the raised state.
        SIPLib_ProcFreeRunningTask();
        SIPLib_CallRelease_t r = LastRelease();
        EXPECT_EQ(k.reason, r.releaseReason) << k.user;
        EXPECT_EQ(302, r.statusCode) << k.user;
        EXPECT_STREQ(k.redirectUser, r.redirectUser) << k.user;
        EXPECT_STREQ(k.redirectContact, r.redirectContact) << k.user;
        // The leg has lost its link to connection 0, so a late event for it cannot touch a new
        // call in the same place.
        EXPECT_NE(0, stkfake::AppOf(leg_)) << k.user;
        EXPECT_EQ(0u, sipConnInfo[0].inUse);
    }
}

TEST_F(MidCallTest, Divert) {
    struct Case {
        const char *number;
        uint8_t p2p;
        uint16_t response;
        const char *contact;
    } cases[] = {
        {"2001", 0, 302, "sip:2001@192.168.1.10"},
        {"2001", 1, 302, "sip:2001"},
        {"2001@10.0.0.5", 0, 302, "sip:2001@10.0.0.5"},
        {"", 0, 487, nullptr},
        {"20 01", 0, 487, nullptr},
        {"2001>;x=<", 0, 487, nullptr},
        {"2001@", 0, 487, nullptr},
        {"2001@host:99x", 0, 487, nullptr},
    };
    // A bare number gets the registrar's address, or no host on a peer-to-peer trunk, and a number
    // with a host is used as given. An empty number, spaces, angle brackets, an empty host or a
    // port such as 99x must not get into the Contact header, so these end with 487 in place of
    // 302.
    for (const Case &k : cases) {
        trunkCnfg[0].p2pFlag = k.p2p;
        Call(STK_DIRECTION_INCOMING, STK_LEG_STATE_OFFERING);
        // The text is compared for usable numbers alone; the others are judged by the response.
        if (k.contact) {
            char text[128];
            BuildDivertContactText(0, k.number, text, sizeof text);
            EXPECT_STREQ(k.contact, text) << k.number;
        }
        SIPLib_SendCallDivertResp(0, k.number);
        EXPECT_EQ(k.response, stkfake::NumAttr(leg_, "lastResponse")) << k.number;
        // The daemon sees the same release whether the diversion went out or was refused; the
        // difference is in the response to the caller.
        EXPECT_EQ(std::vector<uint32_t>{Rel(SIPLIB_REL_NONE)}, Events()) << k.number;
        EXPECT_EQ(0u, sipConnInfo[0].inUse) << k.number;
    }
}

TEST_F(MidCallTest, InviteChallengesAnsweredFourTimes) {
    Call(STK_DIRECTION_OUTGOING, STK_LEG_STATE_INVITING);
    // The same message serves for each challenge below, as it stays linked to the leg.
    Received(407);
    // Four rounds are answered without an event: authTries counts them up to SIPLIB_AUTH_LIMIT.
    for (int i = 0; i < SIPLIB_AUTH_LIMIT; ++i) {
        stkfake::RaiseLegState(leg_, STK_LEG_STATE_UNAUTHENTICATED, STK_LEG_REASON_AUTH_NEEDED);
        SIPLib_ProcFreeRunningTask();
    }
    EXPECT_EQ(4u, stkfake::CallCount("stk_leg_authenticate"));
    EXPECT_TRUE(Events().empty());
    stkfake::RaiseLegState(leg_, STK_LEG_STATE_UNAUTHENTICATED, STK_LEG_REASON_AUTH_NEEDED);
    SIPLib_ProcFreeRunningTask();
    // Still 4: the fifth challenge is not answered, and the 407 becomes the status of the release.
    EXPECT_EQ(4u, stkfake::CallCount("stk_leg_authenticate"));
    SIPLib_CallRelease_t r = LastRelease();
    EXPECT_EQ(uint32_t(SIPLIB_REL_REJECTED), r.releaseReason);
    EXPECT_EQ(407, r.statusCode);

    // No credentials: ended at the first challenge.
    Call(STK_DIRECTION_OUTGOING, STK_LEG_STATE_INVITING);
    // An empty password means that there is nothing to answer with, so not even one try is made.
    sipConnInfo[0].authPassword[0] = 0;
    Received(401);
    stkfake::RaiseLegState(leg_, STK_LEG_STATE_UNAUTHENTICATED, STK_LEG_REASON_AUTH_NEEDED);
    SIPLib_ProcFreeRunningTask();
    // Counts from zero again because Call cleared the counters.
    EXPECT_EQ(0u, stkfake::CallCount("stk_leg_authenticate"));
    r = LastRelease();
    EXPECT_EQ(uint32_t(SIPLIB_REL_REJECTED), r.releaseReason);
    EXPECT_EQ(401, r.statusCode);
}

TEST_F(MidCallTest, DtmfInfoSent) {
    SIPLib_SendDtmfInfo(0, '1');
    auto transcs = stkfake::Objects("transc");
    ASSERT_EQ(1u, transcs.size());
    StkTransc t = static_cast<StkTransc>(transcs[0]);
    EXPECT_EQ("INFO", stkfake::Attr(t, "method"));
    StkMsg msg = nullptr;
    StkBody body = nullptr;
    StkContentType ct = nullptr;
    stk_transc_get_outbound_msg(t, &msg);
    ASSERT_EQ(STK_OK, stk_msg_get_body(msg, &body));
    char text[64];
    ASSERT_EQ(STK_OK, stk_body_get_text(body, text, sizeof text, nullptr));
    // The two lines are separated by CRLF, with none after the last one.
    EXPECT_STREQ("Signal=1\r\nDuration=100", text);
    stk_body_get_content_type(body, &ct);
    EXPECT_EQ(STK_MEDIA_APPLICATION, stkfake::NumAttr(ct, "type"));
    // The type is set by value but the subtype by name.
    EXPECT_EQ("dtmf-relay", stkfake::Attr(ct, "subtype"));
    // A step that fails ends it without a request.
    stkfake::Fail("stk_body_set_text", STK_ERR_OUT_OF_RESOURCES);
    SIPLib_SendDtmfInfo(0, '2');
    // Still the one request of digit 1. Digit 2 stopped at its body, and the failure is not
    // reported to the daemon.
    EXPECT_EQ(1u, stkfake::CallCount("stk_leg_transc_request"));
    EXPECT_TRUE(Events().empty());
}

TEST_F(MidCallTest, InDialogRequestsReceived) {
    struct Case {
        const char *method;
        const char *body;
        StkMediaType_e type;
        const char *subtype;
        // What the handler answers when the transaction is created: 1 if the library takes the
        // request over, 0 if not. UPDATE shows that 0 does not rule out a response, as the library
        // still sends 501; with OPTIONS it sends none.
        int takes;
        int response;  // -1: none from the library
        std::vector<uint32_t> events;
    } cases[] = {
        {"INFO", "Signal=5\r\nDuration=160", STK_MEDIA_APPLICATION, "dtmf-relay", 1, 200, {SIPLIB_CALLMSG_DTMF}},
        {"INFO", "Signal=5\r\nDuration=160", STK_MEDIA_APPLICATION, "DTMF-Relay", 1, 200, {SIPLIB_CALLMSG_DTMF}},
        {"INFO", "Signal=5\r\nDuration=160", STK_MEDIA_TEXT, "plain", 1, 200, {}},
        {"INFO", "Signal=5\r\nDuration=160", STK_MEDIA_APPLICATION, "xml", 1, 200, {}},
        {"INFO", "Signal=5", STK_MEDIA_APPLICATION, "dtmf-relay", 1, 200, {}},
        {"INFO", "", STK_MEDIA_APPLICATION, "dtmf-relay", 1, 200, {}},
        {"UPDATE", "", STK_MEDIA_APPLICATION, "", 0, 501, {}},
        {"OPTIONS", "", STK_MEDIA_APPLICATION, "", 0, -1, {}},
        {"", "", STK_MEDIA_APPLICATION, "", 1, 501, {}},
    };
    // An INFO is answered with 200 whatever it holds, so that the sender does not see a failure. A
    // digit is posted just for application/dtmf-relay, in upper or lower case, with both Signal
    // and Duration in the body; "Signal=5" alone is not enough.
    for (const Case &k : cases) {
        StkTransc t = nullptr;
        stk_leg_transc_create(leg_, 0, &t);
        // The empty name is left unset, to test a request whose method cannot be read: it is taken
        // and answered with 501.
        if (k.method[0]) stkfake::SetAttr(t, "method", k.method);
        StkMsg msg = nullptr;
        stk_transc_get_received_msg(t, &msg);
        SetBody(msg, k.body, k.type, STK_SUBTYPE_OTHER, k.subtype);
        StkAppHandle app = 0;
        int32_t takes = 0;
        // The handlers run in the toolkit's order: first the creation, which settles who handles
        // the request, then the state change with the request, which brings response and event.
        stkfake::LegHandlers().transcCreated(leg_, 0, t, &app, &takes);
        EXPECT_EQ(k.takes, takes) << k.method << " " << k.subtype;
        stkfake::LegHandlers().transcStateChanged(leg_, 0, t, 0, STK_TRANSC_STATE_GENERAL_REQUEST_RCVD,
                                                  STK_TRANSC_REASON_NEW_REQUEST_RCVD);
        // The fake's -1 for an unset number shows here that the library sent no response.
        EXPECT_EQ(k.response, stkfake::NumAttr(t, "response")) << k.method << " " << k.subtype;
        static SIPLib_CallMsg_t m;
        std::vector<uint32_t> events;
        while (SIPLib_PollCallMsg(&m)) {
            events.push_back(m.type);
            // Holds for each event seen, because a digit is the one kind of event these requests
            // may cause.
            EXPECT_EQ('5', m.payload.dtmf.digit);
        }
        EXPECT_EQ(k.events, events) << k.method << " " << k.subtype;
    }
}

}  // namespace

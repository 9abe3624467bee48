// Out-of-dialog INFO on the toolkit fake: sending with its ten slots and
// three content types, the answers to received requests, and the events.
#include <string.h>

#include <memory>

#include "SipLibFixture.h"

namespace {

using siplibtest::SipLibTest;

// Tests the library's out-of-dialog INFO code against a toolkit fake, with no network. SetUp makes
// trunk 0 an active registration of user 100 at 192.168.1.10. A test then either sends through
// SIPLib_SendInfoMsg or builds a received transaction, and plays the toolkit's part by calling the
// state handler itself. Results are read back from the fake's call counts and attributes, the log,
// and the library's event queue, which Events empties on each call.
class OutOfDialogTest : public SipLibTest {
public:
    void SetUp() override {
        SipLibTest::SetUp();
        Construct();
        TrunkCnfg_t &t = trunkCnfg[0];
        t.enable = 1;
        strcpy(t.user, "100");
        strcpy(t.registrar, "192.168.1.10");
        t.registrarPort = 5060;
        t.p2pFlag = 0;
        // The status is written directly, so no REGISTER exchange has to be played before a test
        // can receive an INFO.
        trunkInfo[0].status = TRUNK_STATUS_ACTIVE;
        strcpy(trunkInfo[0].finalDestAddr, "192.168.1.10");
        // Construction may already have used the toolkit, so the counts start from zero here.
        stkfake::ClearCalls();
    }

    // The memset supplies the terminating zero after the x characters and leaves destUser empty,
    // so the addressing falls back to the trunk's own user.
    static std::unique_ptr<SIPLib_InfoMsg_t> Info(size_t length, uint32_t kind = 0, uint8_t trunk = 0) {
        std::unique_ptr<SIPLib_InfoMsg_t> m(new SIPLib_InfoMsg_t());
        memset(m.get(), 0, sizeof *m);
        m->trunkIndex = trunk;
        m->infoType = kind;
        memset(m->body, 'x', length);
        return m;
    }

    // The tests rely on creation order: back() is the transaction of the latest send, and t[0]
    // that of the first.
    static std::vector<StkTransc> Transcs() {
        std::vector<StkTransc> out;
        for (void *t : stkfake::Objects("transc")) out.push_back(static_cast<StkTransc>(t));
        return out;
    }

    // Runs the library's handler synchronously, so its effects can be checked on return.
    // Attributes the handler reads, such as the response code, must be set before this call.
    static void State(StkTransc t, StkTranscState_e state) {
        stkfake::TranscHandlers().stateChanged(t, stkfake::AppOf(t), state, STK_TRANSC_REASON_UNDEFINED);
    }

    // A request received from the registrar: method, Request-URI user, body.
    static StkTransc Received(const char *method, const char *user, const char *body,
                              StkTransport_e tr = STK_TRANSPORT_UDP) {
        // The transaction only exists in the fake after this; the library sees nothing until the
        // test calls created or State. That leaves room to fill in the source address, Request-URI
        // and body first.
        StkTransc t = nullptr;
        stk_transc_create(sipStackHandle.hTranscMgr, 0, &t);
        stkfake::SetAttr(t, "method", method);
        stkfake::SetAttr(t, "fromAddr", "192.168.1.10");
        stkfake::SetNumAttr(t, "fromPort", 5060);
        stkfake::SetNumAttr(t, "fromTransport", tr);
        StkMsg msg = nullptr;
        StkAddress uri = nullptr;
        stk_transc_get_received_msg(t, &msg);
        stk_msg_get_request_uri(msg, &uri);
        stkfake::SetAttr(uri, "user", user);
        stkfake::SetBodyText(msg, body);
        return t;
    }

    // Draining means a second call returns only what was posted since the first, so each check
    // covers just the step before it.
    static std::vector<SIPLib_CallMsg_t> Events() {
        std::vector<SIPLib_CallMsg_t> out;
        static SIPLib_CallMsg_t m;
        while (SIPLib_PollCallMsg(&m)) out.push_back(m);
        return out;
    }
};

// The length limit is tested on both sides: 23551 characters go out, 23552 do not. An empty body,
// trunk 1 and kind 3 are refused as well.
TEST_F(OutOfDialogTest, SendRefusals) {
    struct Case {
        const char *name;
        size_t length;
        uint32_t kind;
        uint8_t trunk;
        bool sent;
    } cases[] = {
        {"23551 characters", 23551, 0, 0, true}, {"23552 characters", 23552, 0, 0, false},
        {"empty", 0, 0, 0, false},               {"trunk 1", 10, 0, 1, false},
        {"kind 3", 10, 3, 0, false},
    };
    for (const Case &k : cases) {
        stkfake::ClearCalls();
        SIPLib_SendInfoMsg(Info(k.length, k.kind, k.trunk).get());
        EXPECT_EQ(k.sent ? 1u : 0u, stkfake::CallCount("stk_transc_request")) << k.name;
        if (!k.sent) {
            // A refusal has to come before the transaction is created, otherwise one would be left
            // behind with no request to finish it.
            EXPECT_EQ(0u, stkfake::CallCount("stk_transc_create")) << k.name;
        }
    }
    EXPECT_TRUE(Events().empty());
}

TEST_F(OutOfDialogTest, ContentTypeAndAddressesByKind) {
    const char *subtypes[] = {"plain; charset=UTF-8", "pidf+xml", "dialog-info+xml"};
    const StkMediaType_e types[] = {STK_MEDIA_TEXT, STK_MEDIA_APPLICATION, STK_MEDIA_APPLICATION};
    for (uint32_t kind = 0; kind < 3; ++kind) {
        auto m = Info(5, kind);
        if (kind == 1) strcpy(m->destUser, "presence");
        SIPLib_SendInfoMsg(m.get());
        StkTransc t = Transcs().back();
        StkMsg out = nullptr;
        StkBody body = nullptr;
        StkContentType ct = nullptr;
        stk_transc_get_outbound_msg(t, &out);
        ASSERT_EQ(STK_OK, stk_msg_get_body(out, &body));
        stk_body_get_content_type(body, &ct);
        EXPECT_EQ(types[kind], stkfake::NumAttr(ct, "type")) << kind;
        EXPECT_EQ(subtypes[kind], stkfake::Attr(ct, "subtype")) << kind;
        EXPECT_EQ("INFO", stkfake::Attr(t, "method"));
        EXPECT_EQ(kind == 1 ? "To:<sip:presence@192.168.1.10>" : "To:<sip:100@192.168.1.10>", stkfake::Attr(t, "to"));
        EXPECT_EQ("From:<sip:100@192.168.1.10>", stkfake::Attr(t, "from"));
    }
}

TEST_F(OutOfDialogTest, TenPendingAndSlotsFreed) {
    for (int i = 0; i < 10; ++i) SIPLib_SendInfoMsg(Info(3).get());
    EXPECT_EQ(10u, stkfake::CallCount("stk_transc_request"));
    // With all ten slots pending, the eleventh send is dropped: the request count stays at 10 and
    // the only trace is the log line, not an event.
    SIPLib_SendInfoMsg(Info(3).get());
    EXPECT_EQ(10u, stkfake::CallCount("stk_transc_request"));
    EXPECT_EQ(1u, Logged("Failed to Assign Unique Info Msg Index"));
    EXPECT_TRUE(Events().empty());

    // A final response frees its slot and reports the kind and code; 499
    // re-registers the trunk.
    std::vector<StkTransc> t = Transcs();
    stkfake::SetNumAttr(t[0], "response", 200);
    State(t[0], STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD);
    stkfake::SetNumAttr(t[1], "response", 499);
    State(t[1], STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD);
    auto ev = Events();
    ASSERT_EQ(2u, ev.size());
    EXPECT_EQ(uint32_t(SIPLIB_CALLMSG_INFO_RESP), ev[0].type);
    EXPECT_EQ(200, ev[0].payload.infoResp.statusCode);
    EXPECT_EQ(0u, ev[0].payload.infoResp.infoType);
    EXPECT_EQ(499, ev[1].payload.infoResp.statusCode);
    EXPECT_EQ(1u, Logged("TCP connection changed INVITE-REJECT"));
    EXPECT_NE(uint32_t(TRUNK_STATUS_ACTIVE), trunkInfo[0].status);
    // A terminated transaction frees its slot without an event.
    State(t[2], STK_TRANSC_STATE_TERMINATED);
    EXPECT_TRUE(Events().empty());
    stkfake::ClearCalls();
    // Two final responses and one termination freed three slots while seven sends are still
    // pending, so of these four sends three go out and the last finds no slot.
    for (int i = 0; i < 4; ++i) SIPLib_SendInfoMsg(Info(3).get());
    EXPECT_EQ(3u, stkfake::CallCount("stk_transc_request"));

    // A failed send frees its slot too.
    InitOutOfDialogInfo();
    // The table was full again at this point, so the reset above is what gives the next ten sends
    // their slots.
    stkfake::ClearCalls();
    stkfake::Fail("stk_transc_request", STK_ERR_NETWORK, 10);
    for (int i = 0; i < 10; ++i) SIPLib_SendInfoMsg(Info(3).get());
    SIPLib_SendInfoMsg(Info(3).get());
    // Ten requests fail and the eleventh still reaches the toolkit. Had the failures kept their
    // slots, the count would stop at 10.
    EXPECT_EQ(11u, stkfake::CallCount("stk_transc_request"));
}

TEST_F(OutOfDialogTest, ReceivedRequests) {
    struct Case {
        const char *method, *user, *body;
        int takes;
        int response;  // -1: none
        bool event;
    } cases[] = {
        {"INFO", "100", "PBX-CMD 12", 1, 200, true},
        {"info", "100", "PBX-CMD 12", 1, 200, true},
        {"INFO", "100", "", 1, 200, false},
        {"INFO", "999", "PBX-CMD 12", 1, 487, false},
        {"OPTIONS", "100", "", 1, 487, false},
        {"NOTIFY", "100", "", 1, 501, false},
        {"MESSAGE", "100", "hi", 1, -1, false},
        {"SUBSCRIBE", "100", "", 0, -1, false},
    };
    // Each row goes through both handlers: created decides whether the library takes the
    // transaction, then the state change produces the answer. Method names match in either case,
    // an empty INFO is answered 200 without an event, and an unknown user gets 487.
    for (const Case &k : cases) {
        StkTransc t = Received(k.method, k.user, k.body);
        StkAppHandle app = 0;
        int32_t takes = 0;
        stkfake::TranscHandlers().created(t, &app, &takes);
        EXPECT_EQ(k.takes, takes) << k.method << " " << k.user;
        State(t, STK_TRANSC_STATE_GENERAL_REQUEST_RCVD);
        // An unanswered transaction reads as -1, which covers both MESSAGE, taken but not answered
        // here, and SUBSCRIBE, not taken at all.
        EXPECT_EQ(k.response, stkfake::NumAttr(t, "response")) << k.method << " " << k.user;
        auto ev = Events();
        ASSERT_EQ(k.event ? 1u : 0u, ev.size()) << k.method << " " << k.user;
        if (k.event) {
            EXPECT_EQ(uint32_t(SIPLIB_CALLMSG_OUTOFF_DIALOG_INFOMSG), ev[0].type);
            EXPECT_EQ(0, ev[0].payload.infoInd.trunkIndex);
            EXPECT_STREQ(k.body, ev[0].payload.infoInd.body);
        }
    }
    // While the trunk is not registered an INFO is refused.
    trunkInfo[0].status = TRUNK_STATUS_REGISTERING;
    // This is the request of the table's first row, which got 200 and an event; only the trunk
    // status differs.
    StkTransc t = Received("INFO", "100", "PBX-CMD 12");
    State(t, STK_TRANSC_STATE_GENERAL_REQUEST_RCVD);
    EXPECT_EQ(487, stkfake::NumAttr(t, "response"));
    EXPECT_TRUE(Events().empty());
}

// Receiving has the same limit as sending. A longer body is refused whole with 487, not cut short
// and delivered.
TEST_F(OutOfDialogTest, ReceivedBodyLimit) {
    for (size_t length : {size_t(23551), size_t(23552)}) {
        StkTransc t = Received("INFO", "100", std::string(length, 'y').c_str());
        State(t, STK_TRANSC_STATE_GENERAL_REQUEST_RCVD);
        auto ev = Events();
        if (length == 23551) {
            EXPECT_EQ(200, stkfake::NumAttr(t, "response"));
            ASSERT_EQ(1u, ev.size());
            EXPECT_EQ(std::string(length, 'y'), std::string(ev[0].payload.infoInd.body, length));
        } else {
            EXPECT_EQ(487, stkfake::NumAttr(t, "response"));
            EXPECT_TRUE(ev.empty());
        }
    }
}

TEST_F(OutOfDialogTest, RefusedInfoOverChangedTcpConnectionReregisters) {
    // Transport 1 is TCP, matching the transport the request below arrives on.
    trunkCnfg[0].transport = 1;
    sipStackCnfg.tcpEnable = 1;
    trunkInfo[0].status = TRUNK_STATUS_ACTIVE;
    // The trunk's own INFO over TCP from the registered address, refused
    // (its body does not read): the connection changed, the trunk re-registers.
    StkTransc t = Received("INFO", "100", "x", STK_TRANSPORT_TCP);
    stkfake::SetAttr(t, "fromAddr", "192.168.1.10");
    strcpy(trunkInfo[0].finalDestAddr, "192.168.1.10");
    // Makes reading the body fail, so an INFO with a valid user on an active trunk still ends in
    // 487.
    stkfake::Fail("stk_msg_get_body_text", STK_ERR_BUFFER_TOO_SMALL);
    State(t, STK_TRANSC_STATE_GENERAL_REQUEST_RCVD);
    EXPECT_EQ(487, stkfake::NumAttr(t, "response"));
    EXPECT_EQ(1u, Logged("TCP connection changed INFO-RECEIVED"));
}

}  // namespace

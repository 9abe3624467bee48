// The fake keeps the contract's event rules: order, nested polls, and
// objects that stay valid until their Terminated event was delivered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phonetest/PhoneRoot.h"
#include "siptk/Fake.h"

namespace {

// Drives the fake through the toolkit's C calls and checks what comes back. Handlers run only
// inside stk_stack_poll(), so the state handler appends each event to this shared trace as
// "regc<app>:<state number>", and a test compares the whole vector after polling. SetUp clears it
// so that no entries carry over between tests.
std::vector<std::string> gSeen;
// Global because the handler gets no stack argument, yet needs one for its nested poll.
StkStack gStack;

// Records the event before polling again, so the outer event precedes those the nested poll
// delivers. The app == 1 condition confines nesting to one client; the other tests create their
// clients with handle 0.
void OnRegcState(StkRegClient, StkAppHandle app, StkRegcState_e state, StkRegcReason_e) {
    gSeen.push_back("regc" + std::to_string(app) + ":" + std::to_string(state));
    if (state == STK_REGC_STATE_REGISTERED && app == 1) {
        // A nested poll delivers what is still queued, in order.
        stk_stack_poll(gStack, 0);
        gSeen.push_back("nested-done");
    }
}

class FakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        stkfake::Reset();
        gSeen.clear();
        StkStackCfg_t cfg;
        ASSERT_EQ(STK_OK, stk_stack_cfg_defaults(&cfg, sizeof cfg));
        // Must follow Reset(), which forgets every object, a stack built earlier included.
        ASSERT_EQ(STK_OK, stk_stack_construct(&cfg, sizeof cfg, &gStack));
        ASSERT_EQ(STK_OK, stk_stack_get_regc_mgr(gStack, &mgr));
        // Zeroed so that the members left unset are NULL, which the contract treats as not called.
        StkRegcHandlers_t h{};
        h.stateChanged = OnRegcState;
        ASSERT_EQ(STK_OK, stk_regc_mgr_set_handlers(mgr, &h, sizeof h));
    }
    phonetest::TempPhoneRoot root;
    StkRegcMgr mgr = nullptr;
};

// Queues three events, then polls once. The handler for client 1 (REGISTERED, 5) polls inside that
// call and drains client 2's FAILED (6) and IDLE (0), so "nested-done" comes last and the outer
// poll finds nothing left to repeat.
TEST_F(FakeTest, NestedPollKeepsOrderAndDeliversOnce) {
    StkRegClient a, b;
    ASSERT_EQ(STK_OK, stk_regc_create(mgr, 1, &a));
    ASSERT_EQ(STK_OK, stk_regc_create(mgr, 2, &b));
    stkfake::RaiseRegcState(a, STK_REGC_STATE_REGISTERED, STK_REGC_REASON_RESPONSE_SUCCESSFUL);
    stkfake::RaiseRegcState(b, STK_REGC_STATE_FAILED, STK_REGC_REASON_LOCAL_FAILURE);
    stkfake::RaiseRegcState(b, STK_REGC_STATE_IDLE, STK_REGC_REASON_USER_REQUEST);
    EXPECT_EQ(0u, gSeen.size()) << "no handler runs outside the poll";
    ASSERT_EQ(STK_OK, stk_stack_poll(gStack, 0));
    EXPECT_EQ((std::vector<std::string>{"regc1:5", "regc2:6", "regc2:0", "nested-done"}), gSeen);
    EXPECT_EQ(0u, stkfake::PendingEvents());
}

TEST_F(FakeTest, TerminatedObjectLivesUntilItsEventIsDelivered) {
    StkRegClient a;
    ASSERT_EQ(STK_OK, stk_regc_create(mgr, 0, &a));
    ASSERT_EQ(STK_OK, stk_regc_terminate(a));
    // Starts at a value other than the client's handle 0.
    StkAppHandle app = -1;
    // The Terminated event is still queued here, so the handle must still answer.
    EXPECT_EQ(STK_OK, stk_regc_get_app_handle(a, &app));
    stk_stack_poll(gStack, 0);
    EXPECT_EQ((std::vector<std::string>{"regc0:1"}), gSeen);
    // Delivering the event (state 1) ended the object's life.
    EXPECT_EQ(STK_ERR_NOT_FOUND, stk_regc_get_app_handle(a, &app));
}

TEST_F(FakeTest, ScriptedFailureAndTextGetterLength) {
    stkfake::Fail("stk_regc_register", STK_ERR_NETWORK, 1);
    StkRegClient a;
    ASSERT_EQ(STK_OK, stk_regc_create(mgr, 0, &a));
    EXPECT_EQ(STK_ERR_NETWORK, stk_regc_register(a));
    EXPECT_EQ(STK_OK, stk_regc_register(a));
    // The scripted failure counts as a call too, hence 2.
    EXPECT_EQ(2u, stkfake::CallCount("stk_regc_register"));

    StkMsg msg = stkfake::NewMsg(STK_MSG_RESPONSE);
    StkHeader h;
    ASSERT_EQ(STK_OK, stk_other_header_construct_in_msg(msg, &h));
    ASSERT_EQ(STK_OK, stk_other_header_set_value(h, "keep-alive"));
    char small[4];
    size_t needed = 0;
    EXPECT_EQ(STK_ERR_BUFFER_TOO_SMALL, stk_other_header_get_value(h, small, sizeof small, &needed));
    // "keep-alive" has 10 characters, plus the NUL makes 11, well over the 4 bytes offered.
    EXPECT_EQ(11u, needed);
    EXPECT_EQ('\0', small[0]);
}

TEST_F(FakeTest, ScriptedObjectsAnswerTheirGetters) {
    StkLegMgr legs;
    ASSERT_EQ(STK_OK, stk_stack_get_leg_mgr(gStack, &legs));
    StkCallLeg leg = stkfake::NewCallLeg(0, STK_DIRECTION_INCOMING);
    // The getter below assembles its address record from these three named attributes.
    stkfake::SetAttr(leg, "fromAddr", "192.0.2.7");
    stkfake::SetNumAttr(leg, "fromPort", 5062);
    stkfake::SetNumAttr(leg, "fromTransport", STK_TRANSPORT_TCP);
    StkTransportAddr_t from;
    ASSERT_EQ(STK_OK, stk_leg_get_received_from(leg, &from));
    EXPECT_STREQ("192.0.2.7", from.addr);
    EXPECT_EQ(5062, from.port);
    EXPECT_EQ(STK_TRANSPORT_TCP, from.transport);

    StkMsg a, b;
    ASSERT_EQ(STK_OK, stk_leg_get_outbound_msg(leg, &a));
    ASSERT_EQ(STK_OK, stk_leg_get_outbound_msg(leg, &b));
    EXPECT_EQ(a, b) << "the same outbound message each time";
    StkMsg invite = stkfake::NewMsg(STK_MSG_REQUEST);
    // Replaces the object the fake would otherwise make on first use, so the getter must return
    // this very handle.
    stkfake::Link(leg, "received", invite);
    StkMsg got;
    ASSERT_EQ(STK_OK, stk_leg_get_received_msg(leg, &got));
    EXPECT_EQ(invite, got);
    StkAddress uri;
    ASSERT_EQ(STK_OK, stk_msg_get_request_uri(invite, &uri));
    stkfake::SetAttr(uri, "user", "201");
    char user[8];
    ASSERT_EQ(STK_OK, stk_addr_get_user(uri, user, sizeof user, nullptr));
    EXPECT_STREQ("201", user);
}

}  // namespace

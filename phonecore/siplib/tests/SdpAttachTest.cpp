// Bodies put on a call leg's outbound message: plain SDP and the two-part
// body with the PBX text.
#include "SipLibFixture.h"

namespace {

using siplibtest::SipLibTest;
using Type = std::pair<int64_t, int64_t>;

// Checks how a body ends up on a call leg's outbound message, through a faked toolkit whose
// objects keep links and attributes that can be read back. SetUp makes a fake leg, stores it in
// connection 0 and gives that connection a minimal local SDP. The tests then call the attach
// functions, which return 1 or 0, and follow the links from the leg to the message, the body and
// its content type. Failures are injected by toolkit function name.
class AttachTest : public SipLibTest {
protected:
    void SetUp() override {
        SipLibTest::SetUp();
        leg = stkfake::NewCallLeg(0, STK_DIRECTION_OUTGOING);
        sipConnInfo[0].hCallLeg = leg;
        strcpy(sipConnInfo[0].localSdp, "v=0\r\n");
    }

    void *Outbound() { return stkfake::LinkOf(leg, "outbound"); }

    // Media type and subtype of a body object.
    static Type TypeOf(void *body) {
        void *ct = stkfake::LinkOf(body, "ctype");
        return {stkfake::NumAttr(ct, "type"), stkfake::NumAttr(ct, "subtype")};
    }

    StkCallLeg leg = nullptr;
};

TEST_F(AttachTest, PlainSdpBody) {
    ASSERT_EQ(1, AttachMediaSdpMsgToCallLeg(0));
    StkBody body;
    ASSERT_EQ(STK_OK, stk_msg_get_body(reinterpret_cast<StkMsg>(Outbound()), &body));
    char text[32];
    ASSERT_EQ(STK_OK, stk_body_get_text(body, text, sizeof text, nullptr));
    EXPECT_STREQ("v=0\r\n", text);
    EXPECT_EQ(Type(STK_MEDIA_APPLICATION, STK_SUBTYPE_SDP), TypeOf(body));
}

TEST_F(AttachTest, TwoPartBodyWithThePbxText) {
    strcpy(sipConnInfo[0].body, "pbx=1");
    ASSERT_EQ(1, AttachMultiPartSdpMsgToCallLeg(0));
    StkBody body;
    ASSERT_EQ(STK_OK, stk_msg_get_body(reinterpret_cast<StkMsg>(Outbound()), &body));
    EXPECT_EQ(Type(STK_MEDIA_MULTIPART, STK_SUBTYPE_MIXED), TypeOf(body));
    EXPECT_EQ("boundary1", stkfake::Attr(stkfake::LinkOf(body, "ctype"), "boundary"));
    // One row per body part, in part order: the SDP comes first and the PBX text second. The -1
    // entries state that the SDP part carries neither a disposition nor a handling value.
    struct {
        const char *text;
        int64_t type, subtype, disposition, handling;
    } want[] = {{"v=0\r\n", STK_MEDIA_APPLICATION, STK_SUBTYPE_SDP, -1, -1},
                {"pbx=1", STK_MEDIA_TEXT, STK_SUBTYPE_PLAIN, STK_DISPOSITION_SIGNAL, STK_HANDLING_OPTIONAL}};
    for (uint32_t i = 0; i < 2; ++i) {
        StkBodyPart part;
        ASSERT_EQ(STK_OK, stk_body_get_part(body, i, &part));
        char text[32];
        ASSERT_EQ(STK_OK, stk_part_get_text(part, text, sizeof text, nullptr));
        EXPECT_STREQ(want[i].text, text);
        EXPECT_EQ(std::make_pair(want[i].type, want[i].subtype), TypeOf(stkfake::LinkOf(part, "body")));
        EXPECT_EQ(want[i].disposition, stkfake::NumAttr(part, "disposition"));
        EXPECT_EQ(want[i].handling, stkfake::NumAttr(part, "handling"));
    }
    StkBodyPart none;
    // Parts are counted from 0, so asking for index 2 proves that the body holds two.
    EXPECT_EQ(STK_ERR_NOT_FOUND, stk_body_get_part(body, 2, &none));
}

TEST_F(AttachTest, NothingAttachedWithoutPbxTextOrOutboundMessage) {
    sipConnInfo[0].body[0] = 0;
    EXPECT_EQ(0, AttachMultiPartSdpMsgToCallLeg(0));
    EXPECT_EQ(0u, stkfake::CallCount("stk_body_construct_in_msg"));
    strcpy(sipConnInfo[0].body, "pbx=1");
    // The failure has to reach both attach calls below. Its log line is therefore expected twice,
    // once per call, and no body may have been constructed.
    stkfake::Fail("stk_leg_get_outbound_msg", STK_ERR_NOT_FOUND, 2);
    EXPECT_EQ(0, AttachMultiPartSdpMsgToCallLeg(0));
    EXPECT_EQ(0, AttachMediaSdpMsgToCallLeg(0));
    EXPECT_EQ(0u, stkfake::CallCount("stk_body_construct_in_msg"));
    EXPECT_EQ(2u, Logged("Failed to get outbound msg, rv = -7"));
}

}  // namespace

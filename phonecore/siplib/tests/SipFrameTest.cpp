// Library frame: log filter and sinks, the task schedule, the poll and the
// connection-id checks.
#include "SipLibFixture.h"
#include "siplib/LogKinds.h"

namespace siplibtest {
namespace {

using FrameTest = SipLibTest;

// Drives the log filter, the 100 ms task, the poll and the public call functions, mostly with no
// stack built. TypesLetThrough sends one line of each type and counts a type as passed when the
// fixture's handler has put something in the shared Lines list, which is why the list is emptied
// before each send. Types 0, 17 and 18 appear in no expected set, so numbers outside 1 to 16 must
// be dropped. The schedule tests step the task with Tick and watch stackReconstructTimer and the
// fake's call counts.
std::vector<int> TypesLetThrough() {
    std::vector<int> out;
    for (int type = 0; type <= 18; ++type) {
        Lines().clear();
        SipDebugPrint(type, "x\n");
        if (!Lines().empty()) out.push_back(type);
    }
    return out;
}

TEST_F(FrameTest, LevelSwitchesFilterTypes) {
    struct Case {
        // The switches stand in the order of the level echo: error, stack, call, call add,
        // registration, registration add, event, event add. The fifth alone, for example, lets
        // only type 6 through.
        SipDebugLevel_t level;
        std::vector<int> types;
    } cases[] = {
        {{1, 0, 0, 0, 0, 0, 0, 0}, {3, 4, 5, 7, 9, 11, 13, 15}},
        {{0, 1, 0, 0, 0, 0, 0, 0}, {1, 2}},
        {{0, 0, 1, 0, 0, 0, 0, 0}, {8}},
        {{0, 0, 0, 0, 1, 0, 0, 0}, {6}},
        {{0, 0, 0, 0, 0, 0, 1, 0}, {10, 12, 14, 16}},
        {{0, 0, 0, 1, 0, 1, 0, 1}, {}},  // the "Add" switches switch nothing
        {{2, 2, 2, 2, 2, 2, 2, 2}, {}},  // only 1 means on
        {{1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const Case &c : cases) {
        ::testing::internal::CaptureStdout();
        // The setter echoes the level to standard output, so the capture around it keeps that text
        // out of the test's own output.
        SIPLib_SetDebugLevel(&c.level);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.types, TypesLetThrough());
    }
}

TEST_F(FrameTest, InitLetsOnlyErrorsThroughToStandardOutput) {
    // A second initialisation undoes the fixture's work: the handler is gone, so lines go to
    // standard output, and only the error switch is on.
    SIPLib_Init();
    ::testing::internal::CaptureStdout();
    for (int type = 1; type <= 16; ++type) SipDebugPrint(type, "t%d\n", type);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ("SIP_ERR: t3\nSTACK_ERR: t4\nTRUNK_ERR: t5\nCALL_ERR: t7\nSUBS_ERR: t9\n"
              "PUB_ERR: t11\nIM_ERR: t13\nUNDEFINED_LOG: t15\n",
              out);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(FrameTest, HandlerTakesLinesInsteadOfStandardOutput) {
    ::testing::internal::CaptureStdout();
    SipDebugPrint(SIP_LOG_TRUNK_INFO, "TrunkIndex[%d]- Reg Status Changed to %s\n", 0, "Active");
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
    ASSERT_EQ(1u, Lines().size());
    // The handler gets the finished line, with the arguments filled in and the prefix of its type
    // put in front.
    EXPECT_EQ("TRUNK_INFO: TrunkIndex[0]- Reg Status Changed to Active\n", Lines()[0]);
}

TEST_F(FrameTest, LevelIsEchoedToStandardOutputOnly) {
    SipDebugLevel_t level = {1, 0, 1, 0, 1, 1, 0, 1};
    ::testing::internal::CaptureStdout();
    SIPLib_SetDebugLevel(&level);
    EXPECT_EQ("SIP_LIB:- Debug: error: 1, Stack: 0, Call: 1, CallAdd: 0\n"
              "SIP_LIB:- Debug: Reg: 1, RegAdd: 1, Eve: 0, EveAdd: 1\n",
              ::testing::internal::GetCapturedStdout());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(FrameTest, OverlongLineIsCutAtTheBuffer) {
    std::string big(3000, 'a');
    SipDebugPrint(SIP_LOG_SIP_ERR, "%s", big.c_str());
    ASSERT_EQ(1u, Lines().size());
    // One byte of the buffer is left for the terminator. The prefix counts towards the limit, so
    // the text itself is cut that much earlier.
    EXPECT_EQ(SIP_DEBUG_LINE_SIZE - 1, Lines()[0].size());
    EXPECT_EQ(0u, Lines()[0].find("SIP_ERR: aaa"));
}

// Lines of one kind differ only in their numbers: the first of each second
// is shown, the next shown one counts those left out; other kinds and the
// next second go on.
TEST(LogKindsTest, OneLineASecondOfEachKind) {
    siplib::LogKinds kinds;
    auto show = [&](const std::string &text, int64_t sec) {
        // Show may append its count to the line in place, so it works on a copy with room to
        // spare. A withheld line is returned as a dash.
        char line[128];
        snprintf(line, sizeof line, "%s", text.c_str());
        return kinds.Show(line, sizeof line, sec) ? std::string(line) : std::string("-");
    };
    EXPECT_EQ("E: refused connId[1] rv = 3\n", show("E: refused connId[1] rv = 3\n", 10));
    // These share second 10 with the first line and differ from it only in digits, so all 40 are
    // withheld and show up as the 40 in the line of second 11.
    for (int i = 0; i < 40; ++i) EXPECT_EQ("-", show("E: refused connId[" + std::to_string(i) + "] rv = 7\n", 10));
    EXPECT_EQ("E: other\n", show("E: other\n", 10));
    EXPECT_EQ("E: refused connId[2] rv = 9 (and 40 more like it)\n", show("E: refused connId[2] rv = 9\n", 11));
    EXPECT_EQ("-", show("E: refused connId[5] rv = 9\n", 11));
    // Seconds 12 to 14 pass without a line, and the one withheld in second 11 is still counted
    // here.
    EXPECT_EQ("E: refused connId[6] rv = 9 (and 1 more like it)\n", show("E: refused connId[6] rv = 9\n", 15));
    // More kinds than places: the oldest kind's place is taken, never a
    // new kind withheld.
    for (int k = 0; k < 40; ++k) EXPECT_NE("-", show("E: kind " + std::string(1, char('a' + k % 26)) + std::string(k / 26 + 1, 'x') + "\n", 20));
}

TEST_F(FrameTest, OneSecondTasksRunOnEveryTenthCall) {
    // The timer is armed even though no stack exists yet. The tick counts below also need the
    // ten-call phase to start afresh in SetUp, or ticks of an earlier test would shift them.
    SIPLib_SetQos(10);  // arms the rebuild count-down (2 s)
    ASSERT_EQ(2, stackReconstructTimer);
    Tick(9);
    EXPECT_EQ(2, stackReconstructTimer) << "not before the 10th call";
    Tick(1);
    EXPECT_EQ(1, stackReconstructTimer);
    Tick(9);
    EXPECT_EQ(1, stackReconstructTimer);
    EXPECT_EQ(0u, stkfake::CallCount("stk_stack_construct"));
    Tick(1);  // 20th call: count-down ends, no stack yet, so it builds
    EXPECT_EQ(1u, stkfake::CallCount("stk_stack_construct"));
}

TEST_F(FrameTest, PollBeforeConstructionTouchesNoToolkitObject) {
    // The return value tells the states apart: 2 without a stack, 1 once the toolkit was polled.
    EXPECT_EQ(2, SIPLib_ProcFreeRunningTask());
    EXPECT_TRUE(stkfake::Calls().empty());
    Construct();
    stkfake::ClearCalls();
    EXPECT_EQ(1, SIPLib_ProcFreeRunningTask());
    EXPECT_EQ(1u, stkfake::CallCount("stk_stack_poll"));
}

TEST_F(FrameTest, FailedPollIsOnlyLogged) {
    Construct();
    // The failure is set after the construction, and the status stays CONSTRUCTED: a failed poll
    // alone does not take the stack down.
    stkfake::Fail("stk_stack_poll", STK_ERR_NETWORK);
    SIPLib_ProcFreeRunningTask();
    EXPECT_EQ(1u, Logged("STACK_ERR: RvSipStackSelectUntil failed so need to reboot application\n"));
    EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_CONSTRUCTED), stackStatus);
}

TEST_F(FrameTest, ForeignConnectionIdIsRefusedAndCallUntouched) {
    // The slot is made busy by hand so that a refused call that still changed slot 0 would be
    // noticed. The ids tried start at 1, the first one past it.
    sipConnInfo[0].inUse = 1;
    sipConnInfo[0].callState = 1;
    const struct {
        void (*op)();
        const char *line;
    } cases[] = {
        {[] { SIPLib_ReleaseCall(1, 0); }, "CALL_ERR: connId[1]- invalid in SIPLib_ReleaseCall\n"},
        {[] { SIPLib_SendRinging(2); }, "CALL_ERR: connId[2]- invalid in SIPLib_SendRinging\n"},
        {[] { SIPLib_AcceptCall(1, "x"); }, "CALL_ERR: connId[1]- invalid in SIPLib_AcceptCall\n"},
        {[] { SIPLib_SendCallDivertResp(9, "200"); }, "CALL_ERR: connId[9]- invalid in SIPLib_SendCallDivertResp\n"},
        {[] { SIPLib_SendEarlyMediaResp(1); }, "CALL_ERR: connId[1]- invalid in SIPLib_SendEarlyMediaResp\n"},
        {[] { SIPLib_SendDtmfInfo(255, '5'); }, "CALL_ERR: connId[255]- invalid in SIPLib_SendDtmfInfo\n"},
    };
    for (const auto &c : cases) {
        Lines().clear();
        c.op();
        ASSERT_EQ(1u, Lines().size());
        EXPECT_EQ(c.line, Lines()[0]);
        EXPECT_EQ(1, sipConnInfo[0].inUse);
        EXPECT_EQ(1u, sipConnInfo[0].callState);
    }
}

TEST_F(FrameTest, KeepAliveSettingsAreLogged) {
    SIPLib_SetTCPNATKeepAlive(1, 15);
    SIPLib_SetUDPNATKeepAlive(1, 30, 0);
    EXPECT_EQ((std::vector<std::string>{"STACK_INFO: TCP Nat Keep Alive:enableFlag: 1, timer- 15\n",
                                        "STACK_INFO: UDP Nat Keep Alive:enableFlag: 1, timer- 30, msgType-0\n"}),
              Lines());
}

TEST_F(FrameTest, NullArgumentsAreRefused) {
    EXPECT_EQ(0u, SIPLib_GetStackMsg(nullptr));
    EXPECT_EQ(1u, Logged("STACK_ERR: Invalid Stack status Pointer\n"));
    EXPECT_EQ(0, SIPLib_SendInfoMsg(nullptr));
    // A handler with one callback missing is refused as a whole, so startQuery stays null instead
    // of being stored without its partner.
    SipStunHandler_t half = {[](uint16_t) { return 0; }, nullptr};
    SIPLib_SetStunHandler(&half);
    SIPLib_SetStunHandler(nullptr);
    EXPECT_EQ(2u, Logged("CALL_ERR: Invalid STUN handler\n"));
    EXPECT_EQ(nullptr, stunHandler.startQuery);
}

}  // namespace
}  // namespace siplibtest

/*
 * Checks how a CallData object is built from a call message and what its setters keep. Most tests
 * fill a message through Msg(), flag further fields in its presence mask where these matter,
 * construct CallData and read it back. The server text lookup and the clock hooks are
 * process-wide, so a test that installs them resets them at its end.
 */
#include "CallData.h"
#include "Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <vector>

namespace {

// Flags only the state as present, even though the answer mode is filled in; tests add the other
// presence bits themselves.
CallMsg_t Msg(CallState_e state, AnswerMode_e mode = answerModeNone)
{
    CallMsg_t m;
    CallMsgSetDefaults(&m);
    m.callId = 4;
    m.callState = state;
    m.answerMode = mode;
    m.presenceMask = CALL_PRESENT_STATE;
    return m;
}

// Copies the first n entries, end mark or not, so n must not exceed the bar's length.
std::vector<int> Bar(const CallData &d, int n)
{
    return std::vector<int>(d.getFacilityBar(), d.getFacilityBar() + n);
}

// Entry 200 ends a bar. In state 3 with mode 0, 61 and 83 become 91 and 95 and the rest up to the
// mark turns into 200, while the 5 behind the mark stays. Mode 2 leaves the same bar alone. State
// 8 puts 92 first, and states 14 and 16 put 67 first.
TEST(CallData, FacilityBarFollowsStateAndAnswerMode)
{
    struct Case {
        CallState_e state;
        AnswerMode_e mode;
        std::vector<int> in;
        std::vector<int> out;
    } cases[] = {
        {3, 0, {61, 83, 200}, {91, 95, 200}},
        {3, 2, {61, 83, 200}, {61, 83, 200}},
        {3, 0, {61, 83, 90, 7, 200, 5}, {91, 95, 200, 200, 200, 5}},
        {8, 4, {78, 83, 90, 200}, {92, 200, 200, 200}},
        {14, 4, {78, 83, 200, 9}, {67, 200, 200, 9}},
        {16, 4, {78, 200}, {67, 200}},
        {4, 4, {78, 83, 200}, {78, 83, 200}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.state << " mode " << c.mode);
        CallMsg_t m = Msg(c.state, c.mode);
        for (size_t i = 0; i < c.in.size(); ++i)
            m.facilityBar[i] = Feature_e(c.in[i]);
        CallData d(&m);
        EXPECT_EQ(Bar(d, int(c.out.size())), c.out);
    }
}

// With no 200 among the entries, the rewriting has to stop at the last one, index 99, and not
// search on beyond the array.
TEST(CallData, FullBarWithoutEndMarkIsCutToTheEnd)
{
    CallMsg_t m = Msg(callStateHeld);
    for (Feature_e &f : m.facilityBar)
        f = Feature_e(61);
    CallData d(&m);
    EXPECT_EQ(d.getFacilityBar()[0], 92u);
    EXPECT_EQ(d.getFacilityBar()[99], 200u);
}

// The rule holds in the setter too: 5 is ignored while the type is 10 and accepted once the type
// has changed to 2.
TEST(CallData, CallTypeTenForcesPriorityNine)
{
    CallMsg_t m = Msg(4);
    m.icCallType = 10;
    m.priority = 3;
    CallData d(&m);
    EXPECT_EQ(d.getPriority(), 9);
    d.setPriority(5);
    EXPECT_EQ(d.getPriority(), 9);
    d.setIcCallType(2);
    d.setPriority(5);
    EXPECT_EQ(d.getPriority(), 5);
}

// The surrounding spaces show whether the looked-up text gets trimmed.
QString FakeServerText(quint16 index)
{
    return QStringLiteral("  text %1 ").arg(index);
}

TEST(CallData, MessageTextsPreferTheIndex)
{
    CallSetServerTextLookup(FakeServerText);
    CallMsg_t m = Msg(4);
    m.presenceMask |= CALL_PRESENT_PROGRESS_INDEX | CALL_PRESENT_PROGRESS_TEXT | CALL_PRESENT_MESSAGE_TEXT;
    // With the index flag set, the first element is a text index, here 12, and not a character; it
    // wins although the text flag is set as well.
    m.progressMsg[0] = 12;
    strcpy(m.message, " Busy  ");
    // Its presence bit is left out, so the text must read back as empty.
    strcpy(m.placeHolderText, "ignored");
    CallData d(&m);
    EXPECT_EQ(d.getProgressMsg(), QStringLiteral("text 12"));
    EXPECT_EQ(d.getMessage(), QStringLiteral("Busy"));
    EXPECT_EQ(d.getPlaceHolderText(), QString());
    // The lookup outlives the test, so it is taken out again for those that follow.
    CallSetServerTextLookup(nullptr);
}

TEST(CallData, FeatureStatesOnlyFromAPresentFeatureInfo)
{
    CallMsg_t m = Msg(4);
    CallData none(&m);
    EXPECT_FALSE(none.getChainingStatus() || none.getRecordingStatus() || none.getPagingStatus());

    m.presenceMask |= CALL_PRESENT_FEATURE_INFO;
    m.featureInfo.kind = 1;
    m.featureInfo.status = 1;
    CallData rec(&m);
    EXPECT_TRUE(rec.getRecordingStatus());
    EXPECT_FALSE(rec.getChainingStatus());
}

// Both parties have id 7: RemoveParty(7) takes Ann, the first, and leaves Bob. An unknown id
// changes nothing, and an index past the end reads as an empty string.
TEST(CallData, PartyListKeepsDuplicatesAndRemovesTheFirst)
{
    CallMsg_t m = Msg(callStateMultiParty);
    CallData d(&m);
    MultiPartyConfInfo_t a = {7, " Ann ", "101"};
    MultiPartyConfInfo_t b = {7, "Bob", "102"};
    d.addParty(&a);
    d.addParty(&b);
    EXPECT_EQ(d.getMultiPartyCount(), 2);
    EXPECT_EQ(d.getMultiPartyName(0), QStringLiteral("Ann"));
    EXPECT_EQ(d.getMultiPartyName(5), QString());
    EXPECT_EQ(d.getMultiPartyNumber(5), QString());
    d.RemoveParty(7);
    d.RemoveParty(99);
    ASSERT_EQ(d.getMultiPartyCount(), 1);
    EXPECT_EQ(d.getMultiPartyName(0), QStringLiteral("Bob"));
}

// Each 60-character text is cut to its field less the terminator, which strlen() relies on. The
// type 0x1FF does not fit a byte and reads back as 0xFF.
TEST(CallData, TextSettersStayInsideTheirFields)
{
    CallMsg_t m = Msg(4);
    CallData d(&m);
    std::string longText(60, 'x');
    d.setCallingPartyName(longText.c_str());
    d.setTACCode(longText.c_str());
    d.setCUGCode(longText.c_str());
    EXPECT_EQ(strlen(d.getCallingPartyName()), 24u);
    EXPECT_EQ(strlen(d.getTACCode()), 6u);
    EXPECT_EQ(strlen(d.getCUGCode()), 16u);
    BusyStateInfo_t busy;
    busy.busyStateType = 0x1FF;
    // Leaves no NUL in the field, so reading the party must stop at a length limit.
    memset(busy.busyStateParty, 'p', sizeof(busy.busyStateParty));
    d.setBusyStateInfo(busy);
    EXPECT_EQ(d.getBusyStateType(), 0xFF);
    EXPECT_EQ(d.getBusyStateParty().size(), 27);
}

// The clock both hooks work on: FakeSet() stores a time here and FakeRead() returns it, so the
// system clock is not involved.
time_t fakeNow = 0;
int FakeRead(time_t *now)
{
    *now = fakeNow;
    return 1;
}
int FakeSet(time_t when)
{
    fakeNow = when;
    return 1;
}

// The GUI clock set to the UTC time (its month from 0), on the fake clock.
void SetGuiClock(uint16_t year, uint32_t month, uint8_t day, uint8_t hour, uint8_t minute = 0, uint8_t second = 0)
{
    // The hooks must be in place before SetUtcTime(), so that the time it sets lands in fakeNow.
    TimeSetClockHooks(FakeRead, FakeSet);
    DateTimeInfo_t utc = {};
    utc.year = year;
    utc.month = month;
    utc.day = day;
    utc.hour = hour;
    utc.minute = minute;
    utc.second = second;
    mTime.SetUtcTime(&utc);
}

TEST(CallData, CreationTimeComesFromTheGuiClock)
{
    SetGuiClock(2031, 4, 9, 13);
    CallMsg_t m = Msg(4);
    CallData d(&m);
    EXPECT_EQ(d.getTimeInfo()->year, 2031);
    EXPECT_EQ(d.getTimeInfo()->day, 9);
    EXPECT_EQ(d.getTimeInfo()->hour, 13);
    TimeSetClockHooks(nullptr, nullptr);
}

TEST(CallData, CallAsAMinuteBeginsIsThatMinutesBeforeTheNextTick)
{
    // The clock's last tick at 20:54:59; the call a second later, before
    // the next one.
    SetGuiClock(2026, 11, 26, 20, 54, 59);
    // Moves the underlying clock without telling mTime. A creation time taken from the last tick
    // would still show 20:54:59 instead of 20:55:00.
    fakeNow += 1;
    CallMsg_t m = Msg(4);
    CallData d(&m);
    EXPECT_EQ(d.getTimeInfo()->hour, 20);
    EXPECT_EQ(d.getTimeInfo()->minute, 55);
    EXPECT_EQ(d.getTimeInfo()->second, 0);
    TimeSetClockHooks(nullptr, nullptr);
}

} // namespace

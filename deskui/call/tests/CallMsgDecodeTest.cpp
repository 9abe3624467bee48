/*
 * Feeds hand-built call messages to CallMsgDecode and checks the fields it fills, the number of
 * fields it reports and its refusal of short data. One table of byte strings serves two tests:
 * whole, each must decode to its expected fields; cut at every shorter length, each must fail and
 * leave the call state reset. Two more tests cover texts that lack a terminator and lists filled
 * to their limit with no end mark.
 */
#include "CallBytes.h"
#include "CallMsgDecode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Decodes from a buffer of exactly the IE's size, so a read past its end
// shows under the address sanitizer.
int Decode(const QByteArray &ie, CallMsg_t *msg, int *count)
{
    std::vector<unsigned char> exact(ie.begin(), ie.end());
    // An empty vector's data() may or may not be null, so length 0 is pinned to a null pointer.
    return CallMsgDecode(exact.empty() ? nullptr : exact.data(), exact.size(), msg, count);
}

struct DecodeCase {
    const char *what;
    QByteArray ie;
    int fields;
    std::function<void(const CallMsg_t &)> check;
};

// The header is 9 bytes: two little-endian presence words and the call id. 0x32 has three bits
// set, for the state, the name and the number, which makes 9 + 4 + 25 + 25 = 63 bytes.
QByteArray Receptionist()
{
    return HexBytes("32000000 00000000 05 03000000") + FieldText("Reception", 25) + FieldText("2001", 25);
}

// Fields lie back to back, so a wrong length for one shows up as a wrong value in the next. This
// is why several rows put another field behind the one their name speaks of.
std::vector<DecodeCase> Cases()
{
    return {
        {"state and calling party", Receptionist(), 3,
         [](const CallMsg_t &m) {
             EXPECT_EQ(m.callId, 5);
             EXPECT_EQ(m.callState, 3u);
             EXPECT_STREQ(m.callingPartyName, "Reception");
             EXPECT_STREQ(m.callingPartyNumber, "2001");
             EXPECT_EQ(m.icCallType, icCallTypeNone);
             EXPECT_EQ(m.facilityBar[0], facilityBarEnd);
         }},
        {"no fields", HexBytes("00000000 00000000 05"), 0,
         [](const CallMsg_t &m) {
             EXPECT_EQ(m.callId, 5);
             // The call id belongs to the header and is not counted as a field; an absent state
             // reads as callStateNone.
             EXPECT_EQ(m.callState, callStateNone);
         }},
        {"bar stops at its end mark",
         IeHeader(CALL_PRESENT_FACILITY_BAR | CALL_PRESENT_EDIT_MODE, 0, 7) + Le32(61) + Le32(83) + Le32(200) +
             Le32(7),
         2,
         [](const CallMsg_t &m) {
             EXPECT_EQ(m.facilityBar[0], 61u);
             EXPECT_EQ(m.facilityBar[1], 83u);
             // The end mark is stored as well, and the word after it already belongs to the edit
             // mode.
             EXPECT_EQ(m.facilityBar[2], 200u);
             EXPECT_EQ(m.editMode, 7u);
         }},
        {"bar entries keep their low byte",
         IeHeader(CALL_PRESENT_FACILITY_BAR, 0, 1) + Le32(0x1234005B) + Le32(200), 1,
         [](const CallMsg_t &m) { EXPECT_EQ(m.facilityBar[0], 0x5Bu); }},
        {"number index after the remove list's end mark",
         IeHeader(CALL_PRESENT_REMOVE_PARTY, CALL_PRESENT2_NUMBER_INDEX, 2) + HexBytes("05 15") + Le16(0x0102), 2,
         [](const CallMsg_t &m) {
             EXPECT_EQ(m.removePartyList[0], 5);
             EXPECT_EQ(m.removePartyList[1], partyListEnd);
             EXPECT_EQ(m.numberIndex, 0x0102);
         }},
        {"reserved word and redirect reason take 4 bytes each",
         IeHeader(CALL_PRESENT_RESERVED_WORD | CALL_PRESENT_REDIRECT_REASON | CALL_PRESENT_NUMBER_TYPE, 0, 3) +
             Le32(0xAAAAAAAA) + Le32(9) + Le32(2),
         3,
         [](const CallMsg_t &m) {
             // If the reserved word were not stepped over, this would read 0xAAAAAAAA.
             EXPECT_EQ(m.redirectReason, 9u);
             EXPECT_EQ(m.numberType, 2u);
         }},
        {"speech timer, feature info and trunk",
         IeHeader(CALL_PRESENT_SPEECH_TIMER | CALL_PRESENT_FEATURE_INFO | CALL_PRESENT_TRUNK, 0, 4) +
             HexBytes("01 00 2c01") + Le32(1) + Le32(0xFFFFFF01) + Le32(6) + Le32(7) + Le32(0xFFFF0040),
         3,
         [](const CallMsg_t &m) {
             EXPECT_EQ(m.speechTimerEnable, 1);
             // The bytes 2c 01 are 0x012C = 300; the 00 in front of them is skipped.
             EXPECT_EQ(m.speechTimerValue, 300);
             EXPECT_EQ(m.featureInfo.kind, 1u);
             // Only the low byte of 0xFFFFFF01 counts, just as the port range below keeps 0x40 of
             // 0xFFFF0040.
             EXPECT_EQ(m.featureInfo.status, 1);
             EXPECT_EQ(m.trunkPort, 6u);
             EXPECT_EQ(m.qrbTrunkPort, 7u);
             EXPECT_EQ(m.portRange, 0x40);
         }},
        {"add list of two parties, then identity and busy state",
         IeHeader(CALL_PRESENT_ADD_PARTY, CALL_PRESENT2_CLI_PRESENTATION | CALL_PRESENT2_BUSY_STATE, 9) +
             HexBytes("01") + FieldText("Ann", 25) + FieldText("11", 25) + HexBytes("02") + FieldText("Bob", 25) +
             FieldText("12", 25) + HexBytes("15") + Le32(0) + Le32(0x103) + FieldText("Carl", 28),
         3,
         [](const CallMsg_t &m) {
             EXPECT_EQ(m.addPartyList[0].partyId, 1);
             EXPECT_STREQ(m.addPartyList[1].partyName, "Bob");
             // A party takes 1 + 25 + 25 = 51 bytes; the single byte 0x15 where the third id would
             // stand ends the list.
             EXPECT_EQ(m.addPartyList[2].partyId, partyListEnd);
             EXPECT_EQ(m.cliPresentation, 0u);
             EXPECT_EQ(m.busyStateInfo.busyStateType, 0x103u);
             EXPECT_STREQ(m.busyStateInfo.busyStateParty, "Carl");
         }},
        {"texts by index and by text",
         IeHeader(CALL_PRESENT_PROGRESS_INDEX | CALL_PRESENT_MESSAGE_TEXT | CALL_PRESENT_PLACEHOLDER_INDEX, 0, 1) +
             Le16(17) + FieldText("On hold", 41) + Le16(300),
         3,
         [](const CallMsg_t &m) {
             EXPECT_EQ(CallMsgTextIndex(m.progressMsg), 17);
             EXPECT_STREQ(m.message, "On hold");
             EXPECT_EQ(CallMsgTextIndex(m.placeHolderText), 300);
         }},
    };
}

TEST(CallMsgDecode, FixturesGiveTheirFields)
{
    for (const DecodeCase &c : Cases()) {
        SCOPED_TRACE(c.what);
        CallMsg_t msg;
        // Starts at -1 so that a count the decoder did not write is noticed.
        int count = -1;
        ASSERT_EQ(Decode(c.ie, &msg, &count), 1);
        EXPECT_EQ(count, c.fields);
        c.check(msg);
    }
}

TEST(CallMsgDecode, ShortDataIsRefusedAtEveryLength)
{
    for (const DecodeCase &c : Cases()) {
        for (int len = 0; len < c.ie.size(); ++len) {
            SCOPED_TRACE(std::string(c.what) + " cut to " + std::to_string(len));
            CallMsg_t msg;
            int count = -1;
            EXPECT_EQ(Decode(c.ie.left(len), &msg, &count), 0);
            EXPECT_EQ(count, 0);
            // The first row cut to 13 bytes still holds its whole state word, yet the state must
            // come back reset.
            EXPECT_EQ(msg.callState, callStateNone);
        }
    }
}

TEST(CallMsgDecode, TextsWithoutTheirNulStayInsideTheirFields)
{
    QByteArray ie = IeHeader(CALL_PRESENT_CALLING_NAME | CALL_PRESENT_TAC_CODE, 0, 1) +
                    QByteArray(25, 'N') + QByteArray(7, '9');
    CallMsg_t msg;
    int count = 0;
    ASSERT_EQ(Decode(ie, &msg, &count), 1);
    // The last byte of a field is given up for the NUL: 25 letters keep 24 and 7 digits keep 6.
    EXPECT_EQ(strlen(msg.callingPartyName), 24u);
    EXPECT_STREQ(msg.tacCode, "999999");
}

TEST(CallMsgDecode, ListsStopAfterTwentyOneEntries)
{
    QByteArray remove;
    // The ids run from 30 to 50 and so miss the end mark 0x15, which is 21; only the entry limit
    // can stop the list.
    for (int i = 0; i < 21; ++i)
        remove.append(char(i + 30));
    // no end mark after 21 ids: the number index follows directly
    QByteArray ie = IeHeader(CALL_PRESENT_REMOVE_PARTY, CALL_PRESENT2_NUMBER_INDEX, 1) + remove + Le16(77);
    CallMsg_t msg;
    int count = 0;
    ASSERT_EQ(Decode(ie, &msg, &count), 1);
    EXPECT_EQ(msg.removePartyList[20], 50);
    EXPECT_EQ(msg.numberIndex, 77);

    QByteArray bar;
    for (int i = 0; i < 100; ++i)
        bar += Le32(61);
    ie = IeHeader(CALL_PRESENT_FACILITY_BAR | CALL_PRESENT_EDIT_MODE, 0, 1) + bar + Le32(3);
    ASSERT_EQ(Decode(ie, &msg, &count), 1);
    // The bar stops in the same way after 100 words, and the next word is the edit mode.
    EXPECT_EQ(msg.facilityBar[99], 61u);
    EXPECT_EQ(msg.editMode, 3u);
}

} // namespace

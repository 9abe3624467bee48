/*
 * Feeds received PBX texts to ProcRcvdCmdMsg and checks the return value, the mask of touched
 * stores, the store contents and the hook calls. A text is a message type line followed by command
 * lines, each a three-digit command with its value behind it, such as 01203 for command 012 with
 * value 03. Most behaviour is covered by one table of texts; the later tests need several texts in
 * a row or a run of ProcessCallMsg, which works on what the texts left in the call store. The
 * stores are global, so they have to be emptied before each scenario.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string.h>

#include "PbxHookRecorder.h"

namespace {

using Check = std::function<void()>;

struct Case {
    const char *name;
    std::string text;
    int result;
    // Stores touched by the text. A text that fails halfway still reports what it changed before
    // the failure.
    unsigned mask;
    // May be null when the result and mask say enough.
    Check check;
};

const CallMsgInfo_t &C(int i) { return callMsgInfo[i]; }

// Reads an index kept in the first two bytes of a text field, low byte first. The casts stop a
// byte of 0x80 or more from being sign extended into the high byte.
uint16_t IndexOf(const char *storage) { return (uint16_t)((uint8_t)storage[0] | (uint8_t)storage[1] << 8); }

class PbxRcv : public ::testing::Test {
protected:
    // Also called by hand for each table entry, since the framework runs it just once per test.
    void SetUp() override
    {
        InstallRecorder();
        FreeCallMsg();
        FreeDigitMsg();
        FreeNotificationMsg();
    }
    // Works on a writable copy, as the parser takes a non-const buffer. The copy ends right at the
    // terminator, so a memory checker can notice reads past the text. The mask may be null.
    int Run(const std::string &s, unsigned char *mask)
    {
        std::vector<char> buf(s.begin(), s.end());
        buf.push_back('\0');
        return ProcRcvdCmdMsg(buf.data(), mask, 0);
    }
    /* Calls 00-19, each with the given commands. */
    void FillCalls(const char *cmds)
    {
        // The ids are padded to two digits because the call id field has a fixed width: call 7 is
        // sent as 01207. A failed assertion leaves only this helper, and the calling test goes on.
        for (int i = 0; i < MAX_CALL_MSG; i++) {
            char text[32];
            snprintf(text, sizeof text, "100\n012%.2d\n%s", i, cmds);
            ASSERT_EQ(Run(text, nullptr), 1);
        }
    }
};

TEST_F(PbxRcv, TextsFillStores)
{
    // 4 + 3 + 1020 + 1 = 1028 characters, just over the limit of 1024.
    const std::string longText = "105\n050" + std::string(1020, '1') + "\n";
    // Each entry starts with empty stores, so C(0) is the first call named in its text. A call
    // that has been given no state reads 23, which is how the failing entries show that a bad
    // state value was not stored.
    const Case cases[] = {
        {"dss key message takes no action", "103\n03607\n", 1, 0, [] { EXPECT_TRUE(rec.ui.empty()); }},
        {"empty text refused", "", 0, 0, nullptr},
        {"text over 1024 characters refused", longText, 0, 0, nullptr},
        {"call message without call id line", "100\n01303\n", 0, 0, [] { EXPECT_EQ(C(0).inUse, 0); }},
        {"call ringing with caller", "100\n01203\n01303\n014201\n015Anna\n", 1, STORE_CALL,
         [] {
             EXPECT_EQ(C(0).callId, 3);
             EXPECT_EQ(C(0).callState, 3u);
             EXPECT_STREQ(C(0).callingNumber, "201");
             EXPECT_STREQ(C(0).callingName, "Anna");
             // Compared as a whole, so a flag for a field that was not sent would fail here too.
             EXPECT_EQ(C(0).presenceA, CALL_A_NAMED | CALL_A_STATE | CALL_A_CALLING_NUM | CALL_A_CALLING_NAME);
         }},
        {"party text cut to its store", "100\n01203\n014" + std::string(40, '9') + "\n", 1, STORE_CALL,
         [] { EXPECT_EQ(strlen(C(0).callingNumber), 24u); }},
        {"empty text field stores empty", "100\n01203\n015\n", 1, STORE_CALL,
         [] { EXPECT_STREQ(C(0).callingName, ""); EXPECT_TRUE(C(0).presenceA & CALL_A_CALLING_NAME); }},
        {"unknown command skipped to line end", "100\n01203\n049junk\n01305\n", 1, STORE_CALL,
         [] { EXPECT_EQ(C(0).callState, 5u); }},
        {"command under wrong message type skipped", "102\n01305\n033\n", 1, STORE_DIGIT,
         [] { EXPECT_EQ(digitMsgInfo[0].updateFlags, DIGIT_UPD_ACK); EXPECT_EQ(C(0).inUse, 0); }},
        {"missing final line end keeps earlier commands", "100\n01203\n01303\n014201", 0, STORE_CALL,
         [] { EXPECT_EQ(C(0).callState, 3u); EXPECT_STREQ(C(0).callingNumber, ""); }},
        {"number field cut short by end of text", "100\n01203\n0130", 0, STORE_CALL,
         [] { EXPECT_EQ(C(0).callState, 23u); }},
        {"call state out of range", "100\n01203\n01323\n", 0, STORE_CALL, [] { EXPECT_EQ(C(0).callState, 23u); }},
        {"states 21 and 22 start tone 10", "100\n01203\n01321\n", 1, STORE_CALL,
         [] { EXPECT_EQ(rec.calls, std::vector<std::string>{"tone 10"}); }},
        {"progress tone 0 stops, 4 starts", "100\n01203\n0030\n0034\n", 1, STORE_CALL,
         [] { EXPECT_EQ(rec.calls, (std::vector<std::string>{"cptg 0", "tone off", "cptg 4", "tone 4"})); }},
        {"facility bar: mute cancelled then set", "100\n01203\n029080081\n", 1, STORE_CALL,
         [] {
             EXPECT_EQ(C(0).facility[0], 80u);
             EXPECT_EQ(C(0).facility[1], 81u);
             // Ids are read three digits at a time, 080 and then 081; the slot after the last one
             // reads 200.
             EXPECT_EQ(C(0).facility[2], 200u);
             EXPECT_EQ(rec.calls, (std::vector<std::string>{"mute off", "mute on"}));
             EXPECT_TRUE(C(0).presenceA & CALL_A_FACILITY_BAR);
         }},
        {"facility bar over 100 ids", "100\n01203\n029" + std::string(303, '1') + "\n", 0, STORE_CALL,
         [] { EXPECT_EQ(C(0).facility[99], 111u); }},
        {"members: name and number go to the last added", "100\n01203\n04401\n04402\n019Bob\n018202\n", 1,
         STORE_CALL,
         [] {
             EXPECT_EQ(C(0).addMember[0].id, 1);
             EXPECT_EQ(C(0).addMember[1].id, 2);
             EXPECT_EQ(C(0).addMember[2].id, MEMBER_NONE);
             EXPECT_STREQ(C(0).addMember[1].name, "Bob");
             EXPECT_STREQ(C(0).addMember[1].number, "202");
             // While an added member is current, 018 belongs to that member and not to the call
             // itself.
             EXPECT_STREQ(C(0).connectedNumber, "");
         }},
        {"other command closes the add-party context", "100\n01203\n04401\n01303\n018202\n", 1, STORE_CALL,
         [] { EXPECT_STREQ(C(0).connectedNumber, "202"); EXPECT_STREQ(C(0).addMember[0].number, ""); }},
        {"member counters restart at each call id line",
         "100\n01203\n04401\n04502\n100\n01204\n04407\n04508\n", 1, STORE_CALL,
         [] {
             // Call 4 is the second entry. Its members start at slot 0 again although call 3
             // already used slot 0 in the same text.
             EXPECT_EQ(C(1).addMember[0].id, 7);
             EXPECT_EQ(C(1).removeMember[0], 8);
             EXPECT_EQ(C(1).removeMember[1], MEMBER_NONE);
         }},
        {"speech timer over 65532 zeroed", "100\n01203\n006165533\n", 0, STORE_CALL,
         [] { EXPECT_EQ(C(0).speechTimerEnable, 0); EXPECT_EQ(C(0).speechTimer, 0); }},
        {"indexes and texts share their storage", "100\n01203\n007123\n032Busy line\n", 1, STORE_CALL,
         [] {
             // The index lies as raw bytes in the field that otherwise holds the text, so the
             // presence flag is what tells the two forms apart.
             EXPECT_EQ(IndexOf(C(0).message), 123);
             EXPECT_STREQ(C(0).progressText, "Busy line");
             EXPECT_TRUE(C(0).presenceA & CALL_A_MESSAGE_INDEX);
             EXPECT_TRUE(C(0).presenceA & CALL_A_PROGRESS_TEXT);
         }},
        {"facility info kind out of range changes nothing", "100\n01203\n03941\n", 1, STORE_CALL,
         [] { EXPECT_EQ(C(0).facilityKind, 3u); EXPECT_FALSE(C(0).presenceA & CALL_A_FACILITY_INFO); }},
        {"trunk port to first port field", "100\n01203\n02612345\n", 1, STORE_CALL,
         [] { EXPECT_EQ(C(0).trunkPort, 12u); EXPECT_EQ(C(0).trunkPortRange, 345); }},
        {"digit store", "102\n033\n102\n03705\n047003407\n", 1, STORE_DIGIT,
         [] {
             // Each 102 line opens a new digit entry, so the acknowledgement stays in entry 0 and
             // the later commands fill entry 1.
             EXPECT_EQ(digitMsgInfo[0].updateFlags, DIGIT_UPD_ACK);
             EXPECT_EQ(digitMsgInfo[1].deletePos, 5);
             // The value 003407 is split into a three-digit column, 003, and the digits 407.
             EXPECT_EQ(digitMsgInfo[1].column, 3);
             EXPECT_STREQ(digitMsgInfo[1].digits, "407");
             EXPECT_EQ(digitMsgInfo[1].updateFlags, DIGIT_UPD_DELETE | DIGIT_UPD_COLUMN | DIGIT_UPD_DIGITS);
         }},
        {"notification store", "106\n007012\n008Hello\n", 1, STORE_NOTIFICATION,
         [] {
             EXPECT_EQ(notifciationMsgInfo[0].msgIndex, 12);
             EXPECT_STREQ(notifciationMsgInfo[0].msgText, "Hello");
         }},
        {"date and time", "105\n04230050912032024\n", 1, 0,
         [] {
             ASSERT_EQ(rec.ui.size(), 1u);
             // The text reads 30 05 09 12 03 2024: seconds, minutes, hours, day, month, year. The
             // first three become single bytes; day, month and year are 32-bit little-endian
             // values from offset 8 on, so 2024, or 0x7e8, ends as 0xe8, 7. The month counts from
             // 0, which is why 12 is refused further down.
             const std::vector<uint8_t> want = {30, 5, 9, 0, 0, 0, 0, 0, 12, 0, 0, 0, 3, 0, 0, 0, 0xe8, 7, 0, 0};
             EXPECT_EQ(rec.ui[0].msgType, 8u);
             EXPECT_EQ(rec.ui[0].ie, 4);
             EXPECT_EQ(rec.ui[0].subIe, 255);
             EXPECT_EQ(rec.ui[0].data, want);
         }},
        {"month 12 refused", "105\n04230050912122024\n", 0, 0, [] { EXPECT_TRUE(rec.ui.empty()); }},
        {"minutes 60 refused", "105\n04230600912032024\n", 0, 0, [] { EXPECT_TRUE(rec.ui.empty()); }},
        {"reconfiguration 0-4 only", "105\n0433\n0435\n", 1, 0,
         [] { EXPECT_EQ(rec.calls, std::vector<std::string>{"recnfg 3"}); }},
        {"working status to the GUI", "105\n0462\n", 1, 0,
         [] {
             ASSERT_EQ(rec.ui.size(), 1u);
             EXPECT_EQ(rec.ui[0].ie, 20);
             EXPECT_EQ(rec.ui[0].subIe, 10);
             // The status bar record: only the working status (at 52) and
             // its mask bit (at 56) set.
             std::vector<uint8_t> want(60, 0);
             want[52] = 2;
             want[56] = 8;
             EXPECT_EQ(rec.ui[0].data, want);
         }},
        {"held calls", "105\n0540407\n", 1, 0,
         [] {
             ASSERT_EQ(rec.ui.size(), 1u);
             EXPECT_EQ(rec.ui[0].ie, 11);
             EXPECT_EQ(rec.ui[0].data[0], 4);
             EXPECT_EQ(rec.ui[0].data[1], 7);
             // 255 follows the last of the two-digit ids 04 and 07.
             EXPECT_EQ(rec.ui[0].data[2], 255);
         }},
        {"call cost needs number and cost", "105\n050 1.20\n016555\n", 1, 0,
         [] {
             // Two commands produce one message. The number lies at 13 and the cost at 30,
             // whatever their order in the text, and the cost keeps its leading blank.
             ASSERT_EQ(rec.ui.size(), 1u);
             EXPECT_EQ(rec.ui[0].ie, 10);
             EXPECT_STREQ((const char *)rec.ui[0].data.data() + 13, "555");
             EXPECT_STREQ((const char *)rec.ui[0].data.data() + 30, " 1.20");
         }},
        {"calling number under 105 goes to the call selected last", "100\n01203\n105\n014999\n", 1, STORE_CALL,
         [] { EXPECT_STREQ(C(0).callingNumber, "999"); }},
        {"calling number under 105 with no call selected is ignored", "105\n014999\n", 1, 0,
         [] { EXPECT_STREQ(C(0).callingNumber, ""); EXPECT_EQ(C(0).inUse, 0); }},
        {"LED on a free key", "107\n0010512\n", 1, 0, [] { EXPECT_EQ(rec.calls, std::vector<std::string>{"led 4 1 2"}); }},
        {"LED key outside the key map refused", "107\n0019912\n0010012\n", 1, 0, [] { EXPECT_TRUE(rec.calls.empty()); }},
        {"file names routed", "108\n038050820\n", 1, 0,
         [] {
             // 050820 is three two-digit file numbers, 05, 08 and 20, and each one becomes its own
             // GUI message.
             ASSERT_EQ(rec.ui.size(), 3u);
             EXPECT_EQ(rec.ui[0].ie, 3);
             EXPECT_EQ(rec.ui[1].ie, 1);
             EXPECT_EQ(rec.ui[2].ie, 24);
             EXPECT_EQ(rec.ui[0].data, (std::vector<uint8_t>{5, 0, 0, 0}));
             // Recorded once for the whole command, not once per file.
             EXPECT_EQ(rec.calls, std::vector<std::string>{"autocnfg 0"});
         }},
        {"file name to provisioning", "108\n03811\n", 1, 0,
         [] { EXPECT_EQ(rec.calls, (std::vector<std::string>{"file 11", "autocnfg 0"})); }},
        {"presence records", "105\n062<201><1><><12><><202><1><tn><><pn>\n", 1, 0,
         [] {
             ASSERT_EQ(rec.ui.size(), 2u);
             EXPECT_EQ(rec.ui[0].ie, 15);
             EXPECT_STREQ((const char *)rec.ui[0].data.data(), "201");
             // Five fields make a record. Basic 1 with activity 12 gives status 3, and as the last
             // field is empty the text is derived from the activity.
             EXPECT_EQ(rec.ui[0].data[8], 3);
             EXPECT_STREQ((const char *)rec.ui[0].data.data() + 12, "On The Phone");
             EXPECT_EQ(rec.ui[1].data[8], 1);
             // With both the third and the last field filled, the last one is shown.
             EXPECT_STREQ((const char *)rec.ui[1].data.data() + 12, "pn");
         }},
        {"presence record with empty number ends the command", "105\n062<201><1><><12><><><1><><><>\n", 1, 0,
         [] { EXPECT_EQ(rec.ui.size(), 1u); }},
        {"BLF records; empty rendering counts as 2", "105\n069<201><305><Bob><0><2><0><202><><><1><2><>\n", 1, 0,
         [] {
             ASSERT_EQ(rec.ui.size(), 2u);
             EXPECT_EQ(rec.ui[0].ie, 19);
             EXPECT_STREQ((const char *)rec.ui[0].data.data() + 41, "305");
             // Six fields make a record, the last three being the inputs of the BLF status: 0, 2,
             // 0 gives 3. In the second record 1, 2 and an empty field count as 1, 2, 2 and give
             // 1.
             EXPECT_EQ(rec.ui[0].data[84], 3);
             EXPECT_EQ(rec.ui[1].data[84], 1);
         }},
        {"BLF record missing state ends the command", "105\n069<201><305><Bob><0>\n", 1, 0,
         [] { EXPECT_TRUE(rec.ui.empty()); }},
        {"BLF and presence open and close", "105\n077\n070\n063\n", 1, 0,
         [] {
             ASSERT_EQ(rec.ui.size(), 3u);
             EXPECT_EQ(rec.ui[0].subIe, 27);
             EXPECT_EQ(rec.ui[1].subIe, 28);
             EXPECT_EQ(rec.ui[2].ie, 13);
         }},
        {"commands before any header are refused", "01303\n033\n", 1, 0, [] { EXPECT_EQ(C(0).inUse, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the calls and hook records of the previous entry would leak into the next
        // one.
        SetUp();
        unsigned char mask = 0;
        EXPECT_EQ(Run(c.text, &mask), c.result);
        // Checked for failing texts as well, since commands before the failure keep their effect.
        EXPECT_EQ(mask, c.mask);
        if (c.check)
            c.check();
    }
}

TEST_F(PbxRcv, AnswerModeWhileCallMachineInErrorEndsText)
{
    // Set after SetUp, which resets it to 0. Answer mode 0 still passes in this state; answer mode
    // 1 is stored and then ends the text, so the final 01303 is not read and the call state stays
    // 2.
    rec.callFsmState = 5;
    EXPECT_EQ(Run("100\n01203\n0040\n01302\n0041\n01303\n", nullptr), 0);
    EXPECT_EQ(C(0).answerMode, 1u);
    EXPECT_EQ(C(0).callState, 2u);
}

TEST_F(PbxRcv, SameCallIdReusesEntryAndKeepsFields)
{
    ASSERT_EQ(Run("100\n01205\n014201\n", nullptr), 1);
    // Call 7 takes the next entry; naming call 5 again goes back to entry 0, where the number from
    // the first text is still kept.
    ASSERT_EQ(Run("100\n01207\n100\n01205\n01303\n", nullptr), 1);
    EXPECT_EQ(C(0).callId, 5);
    EXPECT_STREQ(C(0).callingNumber, "201");
    EXPECT_EQ(C(0).callState, 3u);
    EXPECT_EQ(C(1).callId, 7);
}

TEST_F(PbxRcv, TwentyFirstCallRefused)
{
    FillCalls("");
    // Ids 0 to 19 fill the store and 99 matches none of them, so no entry can be found or made.
    EXPECT_EQ(Run("100\n01299\n", nullptr), 0);
}

TEST_F(PbxRcv, FinishedCallRemovedAndLaterCallsMoveDown)
{
    ASSERT_EQ(Run("100\n01201\n01302\n100\n01205\n01302\n100\n01209\n01302\n", nullptr), 1);
    ASSERT_EQ(Run("100\n01205\n01300\n", nullptr), 1);
    // Call 5 has state 0 and is dropped here, not while its text is parsed. Call 9 moves from
    // entry 2 to entry 1 with its state.
    ProcessCallMsg(nullptr, nullptr);
    EXPECT_EQ(C(0).callId, 1);
    EXPECT_EQ(C(1).callId, 9);
    EXPECT_EQ(C(1).callState, 2u);
    EXPECT_EQ(C(2).inUse, 0);
    // The presence flags are cleared by processing, so the next text starts with a clean set of
    // changes.
    EXPECT_EQ(C(1).presenceA, 0u);
}

TEST_F(PbxRcv, RingingCallWithHighestPriorityGoesToAnswerMode)
{
    // The priorities are 2, 5 and 5. On a tie the earlier entry wins, so entry 1 is answered and
    // entry 2 is not.
    ASSERT_EQ(Run("100\n01201\n01303\n02402\n100\n01202\n01303\n02405\n100\n01203\n01303\n02405\n", nullptr), 1);
    ProcessCallMsg(nullptr, nullptr);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"answer 1"});
}

TEST_F(PbxRcv, RingingCallWithAnswerModeHandledAtOnce)
{
    // Entry 0 has priority 9, but entry 1 brings its own answer mode and is handled in its place;
    // entry 0 gets no answer call.
    ASSERT_EQ(Run("100\n01201\n01303\n02409\n100\n01202\n01303\n0042\n", nullptr), 1);
    ProcessCallMsg(nullptr, nullptr);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"answer 1"});
}

TEST_F(PbxRcv, FullStoreLastEntryFinishes)
{
    FillCalls("01302\n");
    // Call 19 sits in the last entry, so there is nothing behind it to move down and the entry
    // must simply become free.
    ASSERT_EQ(Run("100\n01219\n01300\n", nullptr), 1);
    ProcessCallMsg(nullptr, nullptr);
    EXPECT_EQ(C(18).callId, 18);
    EXPECT_EQ(C(19).inUse, 0);
    // The id is new, so this succeeds only if the removal really freed an entry; state 23 shows
    // that nothing of call 19 remains in it.
    EXPECT_EQ(Run("100\n01240\n", nullptr), 1);
    EXPECT_EQ(C(19).callState, 23u);
}

} // namespace

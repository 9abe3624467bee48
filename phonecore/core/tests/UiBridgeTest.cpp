// Messages to the GUI byte by byte, and what each inbound processor checks
// and does.
#include <gtest/gtest.h>

#include <sys/msg.h>

#include <cstring>
#include <string>
#include <vector>

#include "FakeLinks.h"
#include "config/DeviceCnfgStore.h"
#include "core/DebugLog.h"
#include "core/PbxStore.h"
#include "core/UiBridge.h"
#include "phonetest/PhoneRoot.h"
#include "phonesys/SysLog.h"

namespace {

std::vector<std::string> logLines;

class UiBridgeTest : public ::testing::Test {
protected:
    // The stores are globals shared by all tests. The table test also calls this itself between
    // its cases, so everything here must bear being repeated.
    void SetUp() override
    {
        fakeLinks.Reset();
        memset(callMsgInfo, 0, sizeof callMsgInfo);
        FreeDigitMsg();
        FreeNotificationMsg();
        logLines.clear();
    }
    phonetest::TempPhoneRoot root_;
    TestUiQueue q_;
};

// Fills one store entry with its lists empty. Zeroed memory would not do: 0 is a valid member
// number, so an untouched entry would look like a full list of member 0.
CallMsgInfo_t &Call(int i, uint8_t id, uint32_t a)
{
    CallMsgInfo_t &c = callMsgInfo[i];
    c.inUse = 1;
    c.callId = id;
    c.presenceA = a;
    // 200 ends the facility list. It is sent as the last element, as the c8000000 in the facility
    // case below shows.
    for (uint32_t &f : c.facility)
        f = 200;
    for (auto &m : c.addMember)
        m.id = MEMBER_NONE;
    memset(c.removeMember, MEMBER_NONE, sizeof c.removeMember);
    return c;
}

// Queue messages are joined with a bar, so a payload split in two does not compare equal to the
// same bytes sent as one. Reading them also empties the queue for the next case.
std::string Frames(TestUiQueue &q)
{
    std::string s;
    for (const auto &f : q.TakeSent())
        s += (s.empty() ? "" : "|") + ToHex(f);
    return s;
}

TEST_F(UiBridgeTest, PbxStoresPackedByteByByte)
{
    struct Case {
        const char *name;
        void (*fill)();
        unsigned char mask;
        std::string frames;
    };
    // Gives n zero bytes as hex text, which takes two digits for each byte.
    auto Z = [](size_t n) { return std::string(2 * n, '0'); };
    // How to read a frame, taking the first case: 01 is the message count, 06 the type, 160000 the
    // length and 01 the IE count. The IE header 00ff0d00 holds number, sub-IE and a data length of
    // 13, made up of two 4-byte presence words, the call id and the 4-byte state. The message
    // length is 5 + 4 + 13 = 22, or 0x16; the closing spare byte is not counted.
    const Case cases[] = {
        { "call state only",
          [] { Call(0, 3, CALL_A_NAMED | CALL_A_STATE).callState = 5; }, STORE_CALL,
          "01" "0616000001" "00ff0d00" "03000000" "00000000" "03" "05000000" "00" },
        { "facility bar 80, 81 then the end",
          [] {
              // The data is 4 + 4 + 1 bytes plus three 4-byte entries, 21 or 0x15. The third entry
              // is the 200 that Call() left in place.
              CallMsgInfo_t &c = Call(0, 1, CALL_A_NAMED | CALL_A_FACILITY_BAR);
              c.facility[0] = 80;
              c.facility[1] = 81;
          },
          STORE_CALL,
          "01" "061e000001" "00ff1500" "01000200" "00000000" "01" "50000000" "51000000" "c8000000" "00" },
        { "an entry not named in the text gives no call message",
          [] {
              // Without CALL_A_NAMED the entry is passed over although its store is in the mask.
              // The single message that goes out is the notification, with 44 bytes of data.
              Call(0, 1, CALL_A_STATE);
              notifciationMsgInfo[0].inUse = 1;
              notifciationMsgInfo[0].msgIndex = 7;
          },
          STORE_CALL | STORE_NOTIFICATION,
          "01" "0135000001" "00ff2c00" "0700" + Z(41) + "00" "00" },
        { "two calls in one message, store order",
          [] {
              // The length 0x21 is 33: 5 for the header, 14 for the first IE, 1 for the spare byte
              // between the two and 13 for the second. A spare byte between IEs counts; the last
              // one does not.
              Call(0, 4, CALL_A_NAMED | CALL_A_PRIORITY).priority = 2;
              Call(1, 9, CALL_A_NAMED);
          },
          STORE_CALL, "01" "0621000002" "00ff0a00" "09000000" "00000000" "04" "02" "00" "00ff0900" "01000000" "00000000" "09" "00" },
        { "digit acknowledge only",
          [] {
              // The acknowledge adds one byte after the 2-byte update flags, so the data length is
              // 3.
              digitMsgInfo[0].inUse = 1;
              digitMsgInfo[0].updateFlags = DIGIT_UPD_ACK;
          },
          STORE_DIGIT, "01" "040c000001" "02ff0300" "0800" "01" "00" },
        { "speech timer and busy state",
          [] {
              // 300 is 0x012c and goes out low byte first as 2c01, after the enable byte and one
              // zero byte. The busy text takes 25 bytes however short it is: 4 letters and 21
              // zeros.
              CallMsgInfo_t &c = Call(0, 2, CALL_A_NAMED | CALL_A_SPEECH_TIMER);
              c.presenceB = CALL_B_BUSY;
              c.speechTimerEnable = 1;
              c.speechTimer = 300;
              c.busyState = 1;
              strcpy(c.busyText, "Busy");
          },
          STORE_CALL,
          "01" "0636000001" "00ff2d00" "01200000" "04000000" "02" "01002c01" "01000000" "42757379" + Z(21) +
              "000000" "00" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left in the stores; an old call entry would otherwise be
        // sent again along with this one.
        SetUp();
        c.fill();
        // The function takes a pointer to a mask it may change, and the case table is const, so it
        // gets a copy.
        unsigned char mask = c.mask;
        PrepareAndSendServerMsgToUI(&mask);
        EXPECT_EQ(Frames(q_), c.frames);
    }
    // The acknowledge told the call state machine; the stores sent were freed.
    EXPECT_EQ(digitMsgInfo[0].inUse, 0);
}

TEST_F(UiBridgeTest, NotificationsAndDigitsInOnePayload)
{
    for (int i = 0; i < 2; i++) {
        notifciationMsgInfo[i].inUse = 1;
        notifciationMsgInfo[i].msgIndex = (uint16_t)(i + 1);
    }
    digitMsgInfo[0].inUse = 1;
    digitMsgInfo[0].updateFlags = DIGIT_UPD_COLUMN | DIGIT_UPD_DIGITS;
    digitMsgInfo[0].column = 3;
    strcpy(digitMsgInfo[0].digits, "12");
    unsigned char mask = STORE_NOTIFICATION | STORE_DIGIT;
    PrepareAndSendServerMsgToUI(&mask);
    auto sent = q_.TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t> &p = sent[0];
    EXPECT_EQ(p[0], 2); // two messages
    // Notification message: two IEs of 44 bytes; its length counts the spare
    // byte between them.
    EXPECT_EQ(p[1], 1);
    // Each IE is a 4-byte header and 44 bytes of data. That makes 5 + 48 + 1 + 48 = 102.
    EXPECT_EQ(p[2] | p[3] << 8, 5 + 48 + 1 + 48);
    EXPECT_EQ(p[5], 2);
    // The digit message follows the count byte, the 5-byte header and two IEs of 49 bytes, their
    // spare bytes included: 1 + 5 + 98 = 104.
    size_t digitAt = 1 + 5 + 2 * (4 + 44 + 1);
    EXPECT_EQ(p[digitAt], 4);
    EXPECT_EQ(p[digitAt + 5], 0); // IE 0: digits
    // Two bytes of update flags, one of column and a digit field of 121 bytes sent at full width,
    // although only "12" is in it.
    EXPECT_EQ(p[digitAt + 7] | p[digitAt + 8] << 8, 2 + 1 + 121);
    EXPECT_EQ(p.size(), digitAt + 5 + 4 + 124 + 1);
}

TEST_F(UiBridgeTest, OversizedStoresAreSplitAcrossQueueMessages)
{
    // Every call fully loaded: far more than one queue message holds.
    for (int i = 0; i < 3; i++) {
        // Every bit of the first presence word except bit 24. The call id equals the array index,
        // which lets the walk below use the id as an index.
        CallMsgInfo_t &c = Call(i, (uint8_t)i, 0xFEFFFFFFu);
        c.presenceB = 7;
        for (int f = 0; f < MAX_FACILITY; f++)
            c.facility[f] = 1 + f;
        for (int m = 0; m < MAX_MEMBERS; m++)
            c.addMember[m].id = (uint8_t)m;
        for (int m = 0; m < MAX_MEMBERS; m++)
            c.removeMember[m] = (uint8_t)m;
    }
    unsigned char mask = STORE_CALL;
    PrepareAndSendServerMsgToUI(&mask);
    auto sent = q_.TakeSent();
    // Three calls in more than three queue messages means that at least one call was divided.
    ASSERT_GT(sent.size(), 3u);
    // Collects the presence bits of all parts of a call, so that nothing asked for can get lost in
    // the split.
    uint32_t seenA[3] = {};
    int members[3] = {};
    for (const auto &p : sent) {
        ASSERT_LE(p.size(), 1024u);
        // Walk each payload as the GUI does, bounded by its bytes.
        size_t at = 1;
        for (int m = 0; m < p[0]; m++) {
            ASSERT_LE(at + 5, p.size());
            ASSERT_EQ(p[at], 6);
            // The message length is three bytes, low byte first, while the IE data length below
            // has two.
            size_t len = p[at + 1] | p[at + 2] << 8 | p[at + 3] << 16;
            size_t ie = at + 5;
            for (int k = 0; k < p[at + 4]; k++) {
                size_t dlen = p[ie + 2] | p[ie + 3] << 8;
                // The IE header, its data and the spare byte must all lie inside the payload
                // before the data is read.
                ASSERT_LE(ie + 4 + dlen + 1, p.size());
                const uint8_t *d = &p[ie + 4];
                // The top byte is cast before the shift, since shifting a promoted int into the
                // sign bit is not well defined.
                uint32_t a = d[0] | d[1] << 8 | d[2] << 16 | (uint32_t)d[3] << 24;
                EXPECT_TRUE(a & CALL_A_NAMED);
                // Every part repeats the redirect texts.
                EXPECT_EQ(a & (CALL_A_REDIRECT_NAME | CALL_A_REDIRECT_NUM), CALL_A_REDIRECT_NAME | CALL_A_REDIRECT_NUM);
                // Byte 8 is the call id, right behind the two 4-byte presence words.
                seenA[d[8]] |= a;
                if (a & CALL_A_MEMBERS_ADD)
                    members[d[8]]++;
                ie += 4 + dlen + 1;
            }
            // After the last IE the position is one past its spare byte. The length leaves that
            // byte out, hence the 1 taken off.
            EXPECT_EQ(ie - 1 - at, len);
            at = ie;
        }
        // The messages must fill the payload exactly, with no bytes left over behind the last one.
        EXPECT_EQ(at, p.size());
    }
    for (int i = 0; i < 3; i++) {
        // A call may be spread over several parts, but together they must carry each presence bit
        // that was set.
        EXPECT_EQ(seenA[i], 0xFEFFFFFFu);
        EXPECT_EQ(members[i], 3); // 21 members in chunks of 10
    }
}

TEST_F(UiBridgeTest, LocalItemsOneMessageEachWithSpareByte)
{
    LocalMsg_t items[2] = {};
    items[0].msgType = 0x102; // only the low byte is sent
    items[0].ie = 7;
    items[0].subIe = 255;
    items[1].msgType = 8;
    items[1].ie = 4;
    items[1].subIe = 255;
    items[1].length = 2;
    items[1].data[0] = 0xAB;
    items[1].data[1] = 0xCD;
    PrepareAndSendLocalMsgToUI(items, 2);
    // Both items share one queue message, so the count is 2. The lengths are 9 for the item
    // without data and 11, or 0x0b, for the one with two bytes.
    EXPECT_EQ(Frames(q_), "02" "0209000001" "07ff0000" "00" "080b000001" "04ff0200" "abcd" "00");
    // Items beyond one queue message go in the next.
    LocalMsg_t big[3] = {};
    for (auto &b : big) {
        b.msgType = 0;
        b.ie = 38;
        b.subIe = 10;
        // One such item takes 5 + 4 + 400 + 1 = 410 bytes. Two and the count byte make 821; a
        // third would bring it to 1231, above the 1024 a queue message holds.
        b.length = 400;
    }
    PrepareAndSendLocalMsgToUI(big, 3);
    auto sent = q_.TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][0], 2);
    EXPECT_EQ(sent[0].size(), 1 + 2 * 410u);
    EXPECT_EQ(sent[1][0], 1);
}

// ---- inbound -----------------------------------------------------------

std::vector<uint8_t> Msg(uint8_t type, uint8_t ie, uint8_t sub, const std::vector<uint8_t> &data)
{
    // Exactly the 5-byte message header, the 4-byte IE header and the data. The leading message
    // count is not included, and callers put it in front.
    std::vector<uint8_t> m(9 + data.size());
    UiMsgBuildOneIe(m.data(), m.size(), type, ie, sub, data.data(), (uint16_t)data.size());
    return m;
}

std::vector<uint8_t> Bytes(size_t n, uint8_t fill = 0)
{
    return std::vector<uint8_t>(n, fill);
}

// A key event is three 4-byte words, low byte first: type, index and event. Just the low byte of
// each is set, so values must stay below 256.
std::vector<uint8_t> DssKey(uint32_t type, uint8_t index, uint32_t event)
{
    std::vector<uint8_t> d(12, 0);
    d[0] = (uint8_t)type;
    d[4] = index;
    d[8] = (uint8_t)event;
    return d;
}

TEST_F(UiBridgeTest, InboundProcessorsCheckAndAct)
{
    SysSetLogHook(nullptr);
    // A digit record of full size with its text at offset 4. The 31323323 expected below is "123#"
    // in ASCII.
    std::vector<uint8_t> digit(128, 0);
    digit[2] = 5;
    memcpy(&digit[4], "123#", 4);
    struct Case {
        const char *name;
        std::vector<uint8_t> msg;
        // Calls made to the fakes, in exact order. An empty list means the message was refused,
        // ignored or merely logged.
        std::vector<std::string> calls;
    };
    // The six volume bytes are three pairs, and the second pair belongs to path 2 and the third to
    // path 1. Key messages are checked before anything happens, so a bad one leaves no calls.
    // Digit and feature messages first stop the ring test and the room monitor call, so these two
    // calls appear even when the IE is then refused. The acknowledge key goes to the call state
    // machine without them.
    const Case cases[] = {
        { "volume record in path order", Msg(0, 43, 10, { 1, 2, 3, 4, 5, 6 }),
          { "SetMediaLibVolume 0 1 2", "SetMediaLibVolume 2 3 4", "SetMediaLibVolume 1 5 6" } },
        { "config IE above 43 refused", Msg(0, 44, 10, { 1 }), {} },
        { "config sub-IE above 11 refused", Msg(0, 11, 12, { 1 }), {} },
        { "call forward goes to provisioning", Msg(0, 11, 10, { 9 }),
          { "PostEvAutoCnfg 1 11 10 9", "ChangeAutoCnfgState 0" } },
        { "account codes request their file", Msg(0, 1, 0, {}), { "SetFileRequestFlag 8", "ChangeAutoCnfgState 0" } },
        { "contacts file get request", Msg(0, 3, 6, { 4 }), { "SetFileRequestFlag 4", "ChangeAutoCnfgState 0" } },
        { "config IE 38 logged, nothing done", Msg(0, 38, 10, { 0 }), {} },
        { "short volume record refused", Msg(0, 43, 10, { 1, 2 }), {} },
        { "headset record while idle on hook", Msg(0, 41, 10, { 1 }), { "SetMediaLibHeadSetFlag 1" } },
        { "wifi record with its type byte", Msg(0, 36, 10, Bytes(297, 0)), { "ProcWiFiPortParaChng 0" } },
        { "hook off", Msg(3, 0, 255, DssKey(0, 0, 0)),
          { "StopRingTest 0", "DisConnectRoomMointerCall", "DispatchHookEvent 0 255 255" } },
        { "speaker key", Msg(3, 0, 255, DssKey(1, 4, 0)),
          { "StopRingTest 0", "DisConnectRoomMointerCall", "DispatchHookEvent 2 4 1" } },
        { "acknowledge key", Msg(3, 0, 255, DssKey(3, 2, 0)), { "PostEvCallFsm 8 03020000" } },
        { "programmable key", Msg(3, 0, 255, DssKey(9, 6, 0)),
          { "StopRingTest 0", "DisConnectRoomMointerCall", "PostEvCallFsm 7 09060000" } },
        { "DSS IE of 11 bytes refused", Msg(3, 0, 255, Bytes(11)), {} },
        { "DSS IE type 1 refused", Msg(3, 1, 255, Bytes(12)), {} },
        { "digits", Msg(4, 0, 255, digit),
          { "StopRingTest 0", "DisConnectRoomMointerCall", "PostEvCallFsm 9 31323323" } },
        { "digit IE of 127 bytes refused", Msg(4, 0, 255, Bytes(127)),
          { "StopRingTest 0", "DisConnectRoomMointerCall" } },
        { "feature 199 posted", Msg(7, 199, 1, { 0x11 }),
          { "StopRingTest 0", "DisConnectRoomMointerCall", "PostEvCallFsm 10 c7000000" } },
        { "feature 200 refused", Msg(7, 200, 1, { 0x11 }), { "StopRingTest 0", "DisConnectRoomMointerCall" } },
        { "volume step at the current level lowers", Msg(8, 0, 7, { 3 }), { "DecrementMediaLibVolume" } },
        { "ringer volume in a copy", Msg(8, 1, 7, { 2 }), { "ProcessRingerPara tune 0 vol 2 sel 0 alert 0 nvol 0 1 1" } },
        { "alert tune", Msg(8, 1, 9, { 4 }), { "ProcessRingerPara tune 0 vol 0 sel 0 alert 4 nvol 0 0 1" } },
        { "packet capture stop", Msg(8, 3, 0, { 1, 0, 0, 0 }), { "StopPcap" } },
        { "models refreshed", Msg(8, 6, 0, {}), { "SetPhoneCnfgRefreshed" } },
        { "wifi scan", Msg(8, 8, 13, {}), { "ProcWiFiScanReqest" } },
        { "wifi cancel", Msg(8, 8, 17, { 1 }), { "ProcWiFiCancelRequest 1" } },
        { "wifi unknown sub-IE ignored", Msg(8, 8, 40, {}), {} },
        { "menu access", Msg(8, 9, 0, { 1 }), { "ProcMenuAccessRequest" } },
        { "held calls", Msg(8, 11, 255, { 4, 7 }), { "PostEvCallFsm 14 0407ff00" } },
        { "presence all", Msg(8, 13, 23, {}), { "SendAllBuddyListInfo" } },
        { "short buddy record refused", Msg(8, 13, 21, Bytes(700)), {} },
        { "BLF add", Msg(8, 17, 25, Bytes(460)), { "SendAddBlfListInfo" } },
        { "dial tone", Msg(8, 16, 0, { 1 }), { "ProcDialToneSignal 1" } },
        { "signal IE 4 logged", Msg(8, 4, 255, {}), {} },
        { "signal IE 22 refused", Msg(8, 22, 0, {}), {} },
        { "other message types ignored", Msg(5, 0, 0, { 1 }), {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset comes first, since it would otherwise undo the values set on the next lines.
        fakeLinks.Reset();
        // The step message in the table asks for level 3, so it meets a volume already at that
        // level and must lower it.
        fakeLinks.mediaVolume = 3;
        fakeLinks.audioPathActive = 1;
        // Starts the ringer record from zero, so the nonzero values in the expected ringer calls
        // come from the message itself.
        memset(&ringerCnfg, 0, sizeof ringerCnfg);
        // One message in the frame; the count byte goes in front of what Msg() built.
        std::vector<uint8_t> frame{ 1 };
        frame.insert(frame.end(), c.msg.begin(), c.msg.end());
        q_.SendFromGui(frame);
        ProcessMsgQueue();
        EXPECT_EQ(fakeLinks.calls, c.calls);
    }
    // The loop does not reset volumeCnfg, so this shows that the volume record was stored as well
    // as passed to the media library. 1 is its first byte.
    EXPECT_EQ(volumeCnfg.path[0].txLevel, 1);
}

TEST_F(UiBridgeTest, ConfigChangeProvisioningRefusesIsAnsweredAtOnce)
{
    struct Case {
        const char *name;
        std::vector<uint8_t> msg;
        std::vector<std::string> calls;
    };
    // The answer names the refused IE and a child number. For the general record the child is the
    // first data byte, 8; for call forward it is 0, although its data byte is 9.
    const Case cases[] = {
        { "call forward", Msg(0, 11, 10, { 9 }),
          { "PostEvAutoCnfg 0 0 0 0", "SendAutoCnfgLocalErrToUI 11 0", "ChangeAutoCnfgState 0" } },
        { "general record with its child IE", Msg(0, 30, 10, { 8, 1 }),
          { "PostEvAutoCnfg 0 0 0 0", "SendAutoCnfgLocalErrToUI 30 8", "ChangeAutoCnfgState 0" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fakeLinks.Reset();
        // Makes the post to provisioning fail. It has to follow Reset, which restores the fakes'
        // defaults.
        fakeLinks.autoCnfgPostOk = 0;
        std::vector<uint8_t> frame{ 1 };
        frame.insert(frame.end(), c.msg.begin(), c.msg.end());
        q_.SendFromGui(frame);
        ProcessMsgQueue();
        EXPECT_EQ(fakeLinks.calls, c.calls);
    }
}

TEST_F(UiBridgeTest, FrameChecksBoundEveryRead)
{
    struct Case {
        const char *name;
        std::string frame;
        // Number of calls that reached the fakes. IEs 6 and 10 each make one call, so this counts
        // the IEs that were dispatched.
        size_t calls;
    };
    // Checks are made one IE at a time. In the case with a cut-off second header the first IE has
    // already been handled when the check fails, so one call remains.
    const Case cases[] = {
        { "count 0: nothing dispatched", "00" "0810000001" "0600000000", 0 },
        { "message length 0", "01" "0800000001" "06000000", 0 },
        { "IE count 0", "01" "0809000000" "06000000", 0 },
        { "IE count 255", "01" "08090000ff" "06000000", 0 },
        { "IE data past the bytes received", "01" "0809000001" "0600ff00", 0 },
        { "IE header past the bytes received", "01" "0809000002" "06000000" "00" "0a", 1 },
        { "second IE runs after the first", "01" "0812000002" "06000000" "00" "0a000000", 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fakeLinks.Reset();
        q_.SendFromGui(Hex(c.frame));
        ProcessMsgQueue();
        EXPECT_EQ(fakeLinks.calls.size(), c.calls);
    }
}

// A frame too long for the daemon's buffer is taken off the queue and
// dropped; the message behind it is handled on the same pass.
TEST_F(UiBridgeTest, OverLongFrameIsDroppedAndTheNextHandled)
{
    // Opens the debug log under this test's root, where the dropped-message line is looked for
    // further down.
    InitDebug();
    fakeLinks.Reset();
    // msgsnd expects the message type as a leading long, with the payload right behind it.
    struct {
        long mtype;
        uint8_t text[2000];
    } big;
    big.mtype = MSTR_SEND_MSG;
    memset(big.text, 1, sizeof big.text);
    // The size given to msgsnd leaves out the type field. IPC_NOWAIT makes a full queue fail the
    // assertion instead of blocking the test.
    ASSERT_EQ(msgsnd(q_.id(), &big, sizeof big.text, IPC_NOWAIT), 0);
    std::vector<uint8_t> frame{ 1 };
    const auto dial = Msg(8, 16, 0, { 1 });
    frame.insert(frame.end(), dial.begin(), dial.end());
    q_.SendFromGui(frame);
    ProcessMsgQueue();
    EXPECT_EQ(fakeLinks.calls, (std::vector<std::string>{ "ProcDialToneSignal 1" }));
    struct msqid_ds st;
    ASSERT_EQ(msgctl(q_.id(), IPC_STAT, &st), 0);
    // Both messages are gone after one call. msgrcv refuses a message that is too long and leaves
    // it queued unless told to truncate it, so an unhandled one would block those behind it.
    EXPECT_EQ(st.msg_qnum, 0u);
    const std::string log = root_.readFile(DEBUG_LOG_FILE);
    const std::string dropped = "GUI message longer than 1024 bytes dropped";
    const size_t at = log.find(dropped);
    ASSERT_NE(at, std::string::npos) << log;
    // A second search from just past the first match proves that the drop was logged once and not
    // on repeated attempts.
    EXPECT_EQ(log.find(dropped, at + 1), std::string::npos) << "one line";
    // Applies an all-zero debug record, so the settings this test loaded do not stay active in the
    // process.
    DebugCnfg_t off = {};
    ProcDebugParaChng(&off);
}

}  // namespace

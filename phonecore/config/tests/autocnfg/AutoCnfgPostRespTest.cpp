/*
 * Feeds reply documents to XmlParse_PostResp and XmlParse_SaModePostResp and compares the UI call
 * that each one queues with the expected bytes. The small builders at the top compose expected
 * items in the packed layout, and Run takes tables of cases through one path: write the reply
 * file, parse it, empty the queue, compare as text. A reply that is understood returns 1 and gives
 * exactly one call, holding the notification, if there is one, followed by the response. A refused
 * reply returns 0 and must leave the queue empty, even if part of it could be read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "AcTestKit.h"
#include "config/AutoCnfg.h"
#include "phonesys/Path.h"
#include "phonetest/PhoneRoot.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Gives the n lowest bytes of v, low byte first, and silently drops the rest: Le(15, 2) is 0f 00.
// Keep n at 4 or less, because shifting a 32-bit value by 32 is undefined.
Bytes Le(uint32_t v, size_t n)
{
    Bytes b;
    for (size_t i = 0; i < n; i++)
        b.push_back((uint8_t)(v >> (8 * i)));
    return b;
}

// The resize both pads with zeros and cuts. "2001" in width 7 gets three zero bytes, while a text
// as long as the width or longer is left without a closing NUL.
Bytes Text(const std::string &s, size_t width)
{
    Bytes b(s.begin(), s.end());
    b.resize(width, 0);
    return b;
}

// Joins the fields in argument order with no padding between them, so an expected record has just
// the bytes that its parts spell out.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Notification item: index, 41-byte text, spare byte.
actest::UiItem Notif(uint16_t index, const std::string &text)
{
    // The data is 44 bytes: 2 for the index, 41 for the text and 1 spare. A text notification has
    // index 0, and an index notification has an all-zero text.
    return { 1, 0, 255, Cat({ Le(index, 2), Text(text, 41), Bytes(1, 0) }) };
}

// In the tables sub-IE 3 stands for an accepted request (STATUS 1 or 2) and 4 for a rejected one
// (STATUS 0). Leave data out where the response carries no bytes.
actest::UiItem Resp(uint8_t ie, uint8_t subIe, Bytes data = {})
{
    return { 0, ie, subIe, data };
}

// Department group settings of an IE 27 sub-IE 11 answer.
Bytes Dept(const std::string &number, uint8_t fwd, uint32_t type, uint32_t destType, const std::string &destNum)
{
    // 24 bytes in all: 7 + 1 + 4 + 4 + 7 + 1. Both numbers hold at most 6 characters and a NUL,
    // and the two 4-byte values follow the flag directly, at offsets 8 and 12.
    return Cat({ Text(number, 7), Bytes(1, fwd), Le(type, 4), Le(destType, 4), Text(destNum, 7), Bytes(1, 0) });
}

// Day/night mode answer: 16 bytes 0 and the mode.
Bytes DayNight(uint32_t mode)
{
    // The mode starts at offset 16, which makes the answer 20 bytes long.
    return Cat({ Bytes(16, 0), Le(mode, 4) });
}

// Turns a call into text so that a failed comparison prints both sides in readable form. Resp(11,
// 3, Le(2, 4)) becomes "{0/11/3: 02 00 00 00}". Items are appended in call order, so a
// notification placed after the response would fail too.
std::string Show(const actest::UiCall &call)
{
    std::string s;
    char buf[8];
    for (const actest::UiItem &it : call) {
        s += "{" + std::to_string(it.msgType) + "/" + std::to_string(it.ie) + "/" + std::to_string(it.subIe) + ":";
        for (uint8_t b : it.data) {
            snprintf(buf, sizeof buf, " %02x", b);
            s += buf;
        }
        s += "}";
    }
    return s;
}

// Lies above the 8-bit IE range of Resp, so it can't be mistaken for a real IE. Run tests for it
// and does not hand it to a parser.
const uint32_t SA = 1000; // marks a case of the SA-mode parser

struct Case {
    const char *name;
    uint32_t ie;      // request IE, or SA for XmlParse_SaModePostResp
    uint32_t a, b;    // sub-IE and child IE; SA: feature and sub-IE
    const char *doc;  // reply file, null: no file
    int ret;
    // Left empty in the cases with ret 0, where Run doesn't look at it.
    actest::UiCall sent; // the one call expected when ret is 1
};

class PostResp : public ::testing::Test {
protected:
    // A wrong number of calls ends Run through ASSERT_EQ, so the later cases of that table are not
    // run. A wrong return value or wrong bytes are reported and the loop goes on.
    void Run(const std::vector<Case> &cases)
    {
        SysMakeDirs(AUTO_CNFG_DIR);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Removes the reply of the case before. Without this, a case whose doc is null would
            // parse the previous document instead of meeting a missing file.
            std::remove(SysPath(AUTO_CNFG_OUTPUT_FILE).c_str());
            // An empty string still creates a file, of zero length, which is a different case from
            // null. The temporary stream is closed at the end of its statement, so the text is on
            // disk before the parser opens it.
            if (c.doc != nullptr)
                std::ofstream(SysPath(AUTO_CNFG_OUTPUT_FILE)) << c.doc;
            int ret = c.ie == SA ? XmlParse_SaModePostResp(AUTO_CNFG_OUTPUT_FILE, c.a, c.b)
                                 : XmlParse_PostResp(AUTO_CNFG_OUTPUT_FILE, c.ie, c.a, c.b);
            EXPECT_EQ(ret, c.ret);
            // Taken for refused replies as well, so that a call queued by mistake is reported
            // under the case that caused it and not under the next one.
            std::vector<actest::UiCall> calls = q.Take();
            if (c.ret == 1) {
                ASSERT_EQ(calls.size(), 1u);
                EXPECT_EQ(Show(calls[0]), Show(c.sent));
            } else {
                // calls[0] is evaluated just when the check fails, that is, when there is at least
                // one call to show.
                EXPECT_TRUE(calls.empty()) << Show(calls[0]);
            }
        }
    }

    // GoogleTest builds a new fixture for each TEST_F, so the tests share neither files nor queued
    // calls. The root is constructed before the queue and destroyed after it.
    phonetest::TempPhoneRoot root;
    actest::UiQueue q;
};

// What follows the sub-IE depends on the feature: the destination type in 4 bytes for forwards, an
// index in 2 bytes for directory and alarm, the child IE in 4 bytes for IE 30. A MSG_INDEX keeps
// its low 16 bits, so 70000 arrives as 4464. The notification comes first in the call even if the
// reply has it last. Department settings that are absent become 0 or empty, except TYPE, which
// becomes 1.
TEST_F(PostResp, FeatureRepliesBecomeConfigurationResponses)
{
    Run({
        { "notification text and call forward", 11, 10, 0,
          "<RESPONSE><NOTIFICATION><MSG_STRING>Forward is on</MSG_STRING></NOTIFICATION>"
          "<CALL_FWD><STATUS>1</STATUS><DESTINATION_TYPE>2</DESTINATION_TYPE></CALL_FWD></RESPONSE>",
          1, { Notif(0, "Forward is on"), Resp(11, 3, Le(2, 4)) } },
        { "call forward rejected without destination type", 11, 10, 0,
          "<RESPONSE><CALL_FWD><STATUS>0</STATUS></CALL_FWD></RESPONSE>", 1, { Resp(11, 4, Le(0, 4)) } },
        { "scheduled forward accepted with index keeps the destination type", 12, 10, 0,
          "<RESPONSE><CALL_FWD_SCHEDULE><STATUS>2</STATUS><DESTINATION_TYPE>3</DESTINATION_TYPE>"
          "</CALL_FWD_SCHEDULE></RESPONSE>",
          1, { Resp(12, 3, Le(3, 4)) } },
        { "forward when not registered", 33, 10, 0,
          "<RESPONSE><CALL_FORWARD_NOT_REGISTERED><STATUS>1</STATUS><DESTINATION_TYPE>5</DESTINATION_TYPE>"
          "</CALL_FORWARD_NOT_REGISTERED></RESPONSE>",
          1, { Resp(33, 3, Le(5, 4)) } },
        { "index notification, later text ignored", 14, 10, 0,
          "<RESPONSE><NOTIFICATION><MSG_INDEX>7</MSG_INDEX><MSG_STRING>ignored</MSG_STRING></NOTIFICATION>"
          "<DND><STATUS>1</STATUS></DND></RESPONSE>",
          1, { Notif(7, ""), Resp(14, 3) } },
        { "notification after the feature element", 31, 10, 0,
          "<RESPONSE><DYN_LOCK><STATUS>0</STATUS></DYN_LOCK>"
          "<NOTIFICATION><MSG_INDEX>70000</MSG_INDEX></NOTIFICATION></RESPONSE>",
          1, { Notif(70000 & 0xFFFF, ""), Resp(31, 4) } },
        { "directory entry with index", 3, 7, 0,
          "<RESPONSE><GLOBAL_CONTACT><STATUS>2</STATUS><INDEX_NUMBER>15</INDEX_NUMBER></GLOBAL_CONTACT></RESPONSE>",
          1, { Resp(3, 3, Le(15, 2)) } },
        { "alarm accepted with index", 2, 7, 0, "<RESPONSE><ALARM><STATUS>2</STATUS></ALARM></RESPONSE>", 1,
          { Resp(2, 3, Le(0, 2)) } },
        { "message wait accepted", 23, 10, 0, "<RESPONSE><MWI><STATUS>1</STATUS></MWI></RESPONSE>", 1,
          { Resp(23, 3) } },
        { "keypad lock", 30, 10, 4, "<RESPONSE><KEYPAD_LOCK><STATUS>1</STATUS></KEYPAD_LOCK></RESPONSE>", 1,
          { Resp(30, 3, Le(4, 4)) } },
        { "walk-in rejected", 30, 10, 9, "<RESPONSE><WALK_IN><STATUS>0</STATUS></WALK_IN></RESPONSE>", 1,
          { Resp(30, 4, Le(9, 4)) } },
        { "department forward set", 27, 10, 0,
          "<RESPONSE><DEPT_CALL_FWD><STATUS>1</STATUS></DEPT_CALL_FWD></RESPONSE>", 1, { Resp(27, 3) } },
        { "department settings, STATUS among them", 27, 11, 0,
          "<RESPONSE><DEPT_NUMBER><NUMBER>4100</NUMBER><FWD_STATUS>1</FWD_STATUS><STATUS>1</STATUS>"
          "<TYPE>3</TYPE><DESTINATION_TYPE>2</DESTINATION_TYPE><DEST_NUM>2001</DEST_NUM></DEPT_NUMBER></RESPONSE>",
          1, { Resp(27, 3, Dept("4100", 1, 3, 2, "2001")) } },
        { "department settings absent take their defaults", 27, 11, 0,
          "<RESPONSE><DEPT_NUMBER><STATUS>0</STATUS></DEPT_NUMBER></RESPONSE>", 1,
          { Resp(27, 4, Dept("", 0, 1, 0, "")) } },
    });
}

TEST_F(PostResp, OverlongAndHostileTextsStayInTheirFields)
{
    const std::string longText(300, 'x');
    // Each case keeps a bare pointer to this text, so the string must live until Run returns.
    // FWD_STATUS 513 is 0x201 and ends as 1 in its one-byte field.
    const std::string doc = "<RESPONSE><NOTIFICATION><MSG_STRING>" + longText +
                            "</MSG_STRING></NOTIFICATION><DEPT_NUMBER><STATUS>2</STATUS><NUMBER>" + longText +
                            "</NUMBER><DEST_NUM>12345678</DEST_NUM><FWD_STATUS>513</FWD_STATUS></DEPT_NUMBER>"
                            "</RESPONSE>";
    Run({
        { "long texts cut to 40 and 6 characters", 27, 11, 0, doc.c_str(), 1,
          { Notif(0, std::string(40, 'x')), Resp(27, 3, Dept("xxxxxx", 1, 1, 0, "123456")) } },
        { "entities decode before the cut", 9, 10, 0,
          "<RESPONSE><NOTIFICATION><MSG_STRING>a&lt;b&amp;c</MSG_STRING></NOTIFICATION>"
          "<LANGUAGE><STATUS>1</STATUS></LANGUAGE></RESPONSE>",
          1, { Notif(0, "a<b&c"), Resp(9, 3) } },
    });
}

// Position and completeness both count. CALL_FWD needs STATUS as its first child, a directory
// reply with STATUS 2 needs INDEX_NUMBER although an alarm does not, and a malformed NOTIFICATION
// refuses the whole reply even when a valid feature element follows it.
TEST_F(PostResp, BadRepliesSendNothing)
{
    Run({
        { "STATUS not first", 11, 10, 0,
          "<RESPONSE><CALL_FWD><TYPE>1</TYPE><STATUS>1</STATUS></CALL_FWD></RESPONSE>", 0, {} },
        { "index missing", 3, 7, 0, "<RESPONSE><GLOBAL_CONTACT><STATUS>2</STATUS></GLOBAL_CONTACT></RESPONSE>", 0,
          {} },
        { "unknown response id", 2, 7, 0, "<RESPONSE><ALARM><STATUS>3</STATUS></ALARM></RESPONSE>", 0, {} },
        { "department settings without STATUS", 27, 11, 0,
          "<RESPONSE><DEPT_NUMBER><NUMBER>4100</NUMBER></DEPT_NUMBER></RESPONSE>", 0, {} },
        { "department sub-IE other than 10 and 11", 27, 9, 0,
          "<RESPONSE><DEPT_CALL_FWD><STATUS>1</STATUS></DEPT_CALL_FWD></RESPONSE>", 0, {} },
        { "general child IE without a feature", 30, 10, 7, "<RESPONSE><CLIR><STATUS>1</STATUS></CLIR></RESPONSE>",
          0, {} },
        { "IE without a feature", 10, 10, 0, "<RESPONSE><ALARM><STATUS>1</STATUS></ALARM></RESPONSE>", 0, {} },
        { "feature element of another IE", 2, 7, 0, "<RESPONSE><DND><STATUS>1</STATUS></DND></RESPONSE>", 0, {} },
        { "feature element empty", 2, 7, 0, "<RESPONSE><ALARM>1</ALARM></RESPONSE>", 0, {} },
        { "root not RESPONSE", 14, 10, 0, "<REPLY><DND><STATUS>1</STATUS></DND></REPLY>", 0, {} },
        { "RESPONSE without children", 14, 10, 0, "<RESPONSE>ok</RESPONSE>", 0, {} },
        { "not XML", 14, 10, 0, "HTTP error page", 0, {} },
        { "empty file", 14, 10, 0, "", 0, {} },
        { "NOTIFICATION without child", 14, 10, 0,
          "<RESPONSE><NOTIFICATION>hi</NOTIFICATION><DND><STATUS>1</STATUS></DND></RESPONSE>", 0, {} },
        { "NOTIFICATION with unknown first child", 14, 10, 0,
          "<RESPONSE><NOTIFICATION><TEXT>hi</TEXT><MSG_INDEX>1</MSG_INDEX></NOTIFICATION>"
          "<DND><STATUS>1</STATUS></DND></RESPONSE>",
          0, {} },
        { "missing file", 14, 10, 0, nullptr, 0, {} },
    });
    // Run passes a fixed path in its calls, so the null path is tried here directly, on both
    // parsers.
    EXPECT_EQ(XmlParse_PostResp(nullptr, 14, 10, 0), 0);
    EXPECT_EQ(XmlParse_SaModePostResp(nullptr, 0, 10), 0);
    EXPECT_TRUE(q.Take().empty());
}

// Responses go out under IE 28 for both features, 0 for the password and 32 for day/night. Unlike
// the feature replies, STATUS 2 is refused for SA_MODE. The day/night query accepts STATUS in last
// place, stops reading at STATUS 0, and turns the out-of-range mode 7 into 1 while 4 is kept.
TEST_F(PostResp, SaModeReplies)
{
    Run({
        { "password accepted with notification", SA, 0, 10,
          "<RESPONSE><NOTIFICATION><MSG_INDEX>3</MSG_INDEX></NOTIFICATION>"
          "<SA_MODE><STATUS>1</STATUS></SA_MODE></RESPONSE>",
          1, { Notif(3, ""), Resp(28, 3) } },
        { "day/night set rejected", SA, 32, 10,
          "<RESPONSE><SA_COMMAND><STATUS>0</STATUS></SA_COMMAND></RESPONSE>", 1, { Resp(28, 4) } },
        { "day/night query, mode out of range", SA, 32, 11,
          "<RESPONSE><SA_COMMAND_STS><STATUS>1</STATUS><CMD_ID>DY_NG_MD</CMD_ID><DY_NG>7</DY_NG>"
          "</SA_COMMAND_STS></RESPONSE>",
          1, { Resp(28, 3, DayNight(1)) } },
        { "day/night query, STATUS last", SA, 32, 11,
          "<RESPONSE><SA_COMMAND_STS><CMD_ID>DY_NG_MD</CMD_ID><DY_NG>4</DY_NG><STATUS>1</STATUS>"
          "</SA_COMMAND_STS></RESPONSE>",
          1, { Resp(28, 3, DayNight(4)) } },
        { "day/night query rejected reads no further", SA, 32, 11,
          "<RESPONSE><SA_COMMAND_STS><STATUS>0</STATUS><CMD_ID>OTHER</CMD_ID></SA_COMMAND_STS></RESPONSE>", 1,
          { Resp(28, 4) } },
        { "password accepted with index", SA, 0, 10, "<RESPONSE><SA_MODE><STATUS>2</STATUS></SA_MODE></RESPONSE>", 0,
          {} },
        { "password reply without STATUS first", SA, 0, 10,
          "<RESPONSE><SA_MODE><SA_PSWD>1</SA_PSWD><STATUS>1</STATUS></SA_MODE></RESPONSE>", 0, {} },
        { "wrong command", SA, 32, 11,
          "<RESPONSE><SA_COMMAND_STS><STATUS>1</STATUS><CMD_ID>DY_NG</CMD_ID><DY_NG>2</DY_NG>"
          "</SA_COMMAND_STS></RESPONSE>",
          0, {} },
        { "mode missing", SA, 32, 11,
          "<RESPONSE><SA_COMMAND_STS><STATUS>1</STATUS><CMD_ID>DY_NG_MD</CMD_ID></SA_COMMAND_STS></RESPONSE>", 0,
          {} },
        { "query without STATUS", SA, 32, 11,
          "<RESPONSE><SA_COMMAND_STS><CMD_ID>DY_NG_MD</CMD_ID><DY_NG>2</DY_NG></SA_COMMAND_STS></RESPONSE>", 0,
          {} },
        { "set answered with the query element", SA, 32, 10,
          "<RESPONSE><SA_COMMAND_STS><STATUS>1</STATUS></SA_COMMAND_STS></RESPONSE>", 0, {} },
        { "day/night with another sub-IE", SA, 32, 9,
          "<RESPONSE><SA_COMMAND><STATUS>1</STATUS></SA_COMMAND></RESPONSE>", 0, {} },
        { "unknown SA feature", SA, 5, 10, "<RESPONSE><SA_MODE><STATUS>1</STATUS></SA_MODE></RESPONSE>", 0, {} },
        { "bad notification", SA, 0, 10,
          "<RESPONSE><NOTIFICATION/><SA_MODE><STATUS>1</STATUS></SA_MODE></RESPONSE>", 0, {} },
        { "root not RESPONSE", SA, 0, 10, "<SA_MODE><STATUS>1</STATUS></SA_MODE>", 0, {} },
    });
}

}  // namespace

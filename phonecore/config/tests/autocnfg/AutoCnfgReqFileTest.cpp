// Feature change request file: the exact file each configuration change
// gives, the refused ones, encryption of the password-bearing requests and
// the escaping of user text.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../OracleRun.h"
#include "FeatureRequests.h"
#include "common/ContactCnfg.h"
#include "common/FeatureCnfg.h"
#include "common/IeCnfg.h"
#include "config/AutoCnfg.h"
#include "config/PhoneCnfgStore.h"
#include "core/DebugLog.h"
#include "phonesys/Path.h"
#include "phonetest/PhoneRoot.h"

namespace {

// Used on both sides: SetUp copies it into autoCnfg, where the encryption takes it from, and
// PostedEncrypted decrypts with it. If the two differed, the encrypted cases would compare against
// an empty string.
const char kPassword[] = "KvProv#09001122334455";

// IE data in the GUI's packed layout.
struct Req {
    // Byte 0 is the IE, byte 1 the sub-IE, and the data starts at byte 2. For IE_CNFG_GENERAL and
    // IE_CNFG_SA_MODE byte 2 is the child IE or the feature, which is why the tests read b[2].
    std::vector<uint8_t> b;
    Req(uint8_t ie, uint8_t subIe) : b{ ie, subIe } {}
    // Returns the object itself so that fields can be chained in the order in which they lie in
    // the buffer. No alignment bytes are inserted; a gap has to be written out, like the U16(0) in
    // the alarm and reminder requests.
    Req &U8(uint8_t v) { b.push_back(v); return *this; }
    // Low byte first: the year 2026, 0x07EA, is stored as EA 07. U32 is built from two of these
    // and so has the same order.
    Req &U16(uint16_t v) { return U8(v & 0xff).U8(v >> 8); }
    Req &U32(uint32_t v) { return U16(v & 0xffff).U16(v >> 16); }
    Req &Text(const char *s, size_t width)
    {
        // Pads with zeros up to the width. A longer text is cut, and one that fills the width has
        // no NUL, as in a full field of the packed layout.
        for (size_t i = 0; i < width; i++)
            b.push_back(i < strlen(s) ? (uint8_t)s[i] : 0);
        return *this;
    }
    // Copies the object's memory as it is, padding included, so T has to be a plain record without
    // pointers. The record builders below clear the whole object first, which keeps indeterminate
    // bytes out of the request.
    template <typename T> Req &Rec(const T &r)
    {
        const uint8_t *p = reinterpret_cast<const uint8_t *>(&r);
        b.insert(b.end(), p, p + sizeof r);
        return *this;
    }
};

// A text field: up to its width, without a NUL when the text fills it.
void Fill(char *field, size_t width, const char *text)
{
    // Writes no NUL and leaves the rest of the field alone, so the record must have been zeroed
    // before. The 19-letter contact name fills its field to the last byte, and the code under test
    // has to stop there by width.
    memcpy(field, text, std::min(strlen(text), width));
}

// The arguments are stored even when enable is 0. That lets a case give a complete target and show
// that the request for "off" leaves it out.
CallFwdCnfg_t CallFwd(uint8_t enable, int32_t type, uint8_t tac, int32_t destType, const char *num, uint8_t dual)
{
    CallFwdCnfg_t c;
    // Clears the padding as well as the fields, because Rec copies every byte of the record. Fill
    // also relies on it for the zeros behind a short number.
    memset(&c, 0, sizeof c);
    c.enableFlag = enable;
    c.type = type;
    c.trunkAccCode = tac;
    c.destType = destType;
    Fill(c.destNumber, sizeof c.destNumber, num);
    c.dualRingEnableFlag = dual;
    return c;
}

// The TAC is written as the element's text when it is 5, while the call forward example with TAC 0
// expects the element to be there but empty.
HotlineCnfg_t Hotline(uint8_t enable, int32_t type, uint8_t tac, const char *num, uint8_t timer)
{
    HotlineCnfg_t h;
    memset(&h, 0, sizeof h);
    h.enableFlag = enable;
    h.type = type;
    h.tacId = tac;
    Fill(h.destNumber, sizeof h.destNumber, num);
    h.timer = timer;
    return h;
}

// Has neither a type nor a dual ring flag, unlike CallFwd. The schedule selector is not part of
// the record; the caller puts it in front with U8.
CallFwdNotRegisterEntry_t NotReg(uint8_t enable, uint8_t tac, int32_t destType, const char *num)
{
    CallFwdNotRegisterEntry_t e;
    memset(&e, 0, sizeof e);
    e.enableFlag = enable;
    e.trunkAccCode = tac;
    e.destType = destType;
    Fill(e.destNumber, sizeof e.destNumber, num);
    return e;
}

// Carries two port types at once. Which of them ends up in TYPE on a delete depends on
// phoneCnfg.serverType, so the tests give them different values, 4 and 11.
TrunkResEntry_t Trunk(uint32_t portType, uint32_t qrbPortType, const char *port)
{
    TrunkResEntry_t t;
    memset(&t, 0, sizeof t);
    t.portType = portType;
    t.qrbPortType = qrbPortType;
    Fill(t.portNumber, sizeof t.portNumber, port);
    return t;
}

// The index matters for edit and delete. An add with index 4 still expects an empty INDEX_NUMBER.
GlobalContactCnfg_t Contact(const char *name, const char *num, uint16_t index)
{
    GlobalContactCnfg_t c;
    memset(&c, 0, sizeof c);
    Fill(c.name, sizeof c.name, name);
    Fill(c.number, sizeof c.number, num);
    c.index = index;
    return c;
}

// Each string becomes one line, so nested elements such as TIME are passed as separate opening and
// closing lines. The result is compared byte for byte, which makes the order of the lines and the
// final newline part of the expectation.
std::string Xml(const char *root, std::initializer_list<const char *> lines)
{
    std::string s = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<";
    s += root;
    s += ">\n";
    for (const char *l : lines)
        s += std::string(l) + "\n";
    return s + "</" + root + ">\n";
}

class ReqFile : public ::testing::Test {
protected:
    // The log must be set up before Prepare measures it, and the directory must exist before a
    // request file can be opened. autoCnfg and phoneCnfg are globals that outlive a test: the
    // trunk reservation test leaves serverType at 9, so the value is put back here.
    void SetUp() override
    {
        InitDebug();
        SysMakeDirs(AUTO_CNFG_DIR);
        strcpy(autoCnfg.sysPassword, kPassword);
        phoneCnfg.serverType = 0;
    }
    // Runs one request from a full-size event buffer (bytes after the data
    // are not zero, so a builder that reads past its fields shows it).
    int Prepare(const Req &r)
    {
        // Has the size of the real event data, and the request must fit into it, since the copy
        // below is not bounded by that size. The 'Z' filling would show up in the compared XML if
        // a builder ran past a field that has no NUL.
        uint8_t ev[sizeof(AutoCnfgEv_t::data)];
        memset(ev, 'Z', sizeof ev);
        memcpy(ev, r.b.data(), r.b.size());
        // Notes the length of the log before the call, so that NewLog returns just what this
        // request wrote. A message from an earlier request can't satisfy a later check.
        logMark_ = root_.readFile(DEBUG_LOG_FILE).size();
        return PrepareXmlFile(ev);
    }
    // Covers the latest Prepare alone; a test that sends several requests has to look at the log
    // before the next one.
    std::string NewLog() const { return root_.readFile(DEBUG_LOG_FILE).substr(logMark_); }
    std::string Posted() const { return root_.readFile(AUTO_CNFG_POST_XML_FILE); }
    // The encrypted request decrypted with the system password ("" when it
    // does not decrypt).
    std::string PostedEncrypted() const
    {
        // Leaves the decrypted text in AUTO_CNFG_APP_FILE as a side effect. The well-formedness
        // check of encrypted requests reads that file, so it has to come after this call.
        if (AesDecryptRcvdFile(AUTO_CNFG_POST_AES_FILE, AUTO_CNFG_APP_FILE, kPassword) != 1)
            return "";
        return root_.readFile(AUTO_CNFG_APP_FILE);
    }
    // An independent XML parser judges the file by its exit status. It must be installed at this
    // path, or the check fails whatever the file holds.
    bool XmlWellFormed(const char *path) const
    {
        return oracle::Run({ "/usr/bin/xmllint", "--noout", root_.path(path) }).status == 0;
    }

    phonetest::TempPhoneRoot root_;
    // Length of the debug log just before the latest request, set by Prepare and read by NewLog.
    size_t logMark_ = 0;
};

// expected is the whole file in the clear, for encrypted requests too. encrypted says which of the
// two files must exist afterwards and how it is read back.
struct Case {
    const char *what;
    Req req;
    std::string expected;
    bool encrypted;
};

// Sub-IEs become METHOD values where the request has one: 1 for add, 0 for delete, 2 for edit. A
// status of 0 usually shortens the request to its first elements, though DND keeps DND_TYPE.
TEST_F(ReqFile, EachChangeGivesItsRequestFile)
{
    // Most input values are distinct, so a swapped field would show. A contact edit carries two
    // records, the old one first; INDEX_NUMBER comes from the first, 300, and the 9 in the second
    // is not written. Auto redial has the name before the number in its data but after it in the
    // XML. Schedule 4 expects STATUS 0 although its entry is enabled.
    const Case cases[] = {
        { "call forward, the worked example",
          Req(IE_CNFG_CALL_FWD, SUB_IE_CNFG_SET).Rec(CallFwd(1, 2, 0, 1, "2001", 0)),
          Xml("CALL_FWD", { "<STATUS>1</STATUS>", "<TYPE>2</TYPE>", "<DESTINATION_TYPE>1</DESTINATION_TYPE>",
                            "<TRUNK_ACC_CODE></TRUNK_ACC_CODE>", "<DEST_NUM>2001</DEST_NUM>",
                            "<DUAL_RING>0</DUAL_RING>" }),
          false },
        { "call forward off", Req(IE_CNFG_CALL_FWD, SUB_IE_CNFG_SET).Rec(CallFwd(0, 2, 5, 1, "2001", 1)),
          Xml("CALL_FWD", { "<STATUS>0</STATUS>" }), false },
        { "hotline with TAC 5", Req(IE_CNFG_HOTLINE, SUB_IE_CNFG_SET).Rec(Hotline(1, 3, 5, "300", 4)),
          Xml("HOTLINE", { "<STATUS>1</STATUS>", "<TYPE>3</TYPE>", "<TRUNK_ACC_CODE>5</TRUNK_ACC_CODE>",
                           "<DEST_NUM>300</DEST_NUM>", "<TIMER>4</TIMER>" }),
          false },
        { "hotline off", Req(IE_CNFG_HOTLINE, SUB_IE_CNFG_SET).Rec(Hotline(0, 3, 5, "300", 4)),
          Xml("HOTLINE", { "<STATUS>0</STATUS>" }), false },
        { "schedule 4 ignores its entry",
          Req(IE_CNFG_CALL_FWD_SCHEDULED, SUB_IE_CNFG_SET).U8(4).Rec(CallFwd(1, 2, 5, 1, "2001", 1)),
          Xml("CALL_FWD_SCHEDULE", { "<STATUS>0</STATUS>", "<SCH_TYPE>ALL</SCH_TYPE>" }), false },
        { "schedule 3 has no SCH_TYPE",
          Req(IE_CNFG_CALL_FWD_SCHEDULED, SUB_IE_CNFG_SET).U8(3).Rec(CallFwd(1, 1, 5, 2, "77", 1)),
          Xml("CALL_FWD_SCHEDULE", { "<STATUS>1</STATUS>", "<TYPE>1</TYPE>", "<DESTINATION_TYPE>2</DESTINATION_TYPE>",
                                     "<TRUNK_ACC_CODE>5</TRUNK_ACC_CODE>", "<DEST_NUM>77</DEST_NUM>",
                                     "<DUAL_RING>1</DUAL_RING>" }),
          false },
        { "break-hours schedule off",
          Req(IE_CNFG_CALL_FWD_SCHEDULED, SUB_IE_CNFG_SET).U8(1).Rec(CallFwd(0, 1, 5, 2, "77", 1)),
          Xml("CALL_FWD_SCHEDULE", { "<STATUS>0</STATUS>", "<SCH_TYPE>BH</SCH_TYPE>" }), false },
        { "DND off", Req(IE_CNFG_DND, SUB_IE_CNFG_SET).U8(0).U8(3).U8(2),
          Xml("DND", { "<STATUS>0</STATUS>", "<DND_TYPE>2</DND_TYPE>" }), false },
        { "DND on", Req(IE_CNFG_DND, SUB_IE_CNFG_SET).U8(1).U8(3).U8(2),
          Xml("DND", { "<STATUS>1</STATUS>", "<MESSAGE_INDEX>3</MESSAGE_INDEX>", "<DND_TYPE>2</DND_TYPE>" }), false },
        { "trunk reservation set keeps TYPE and PORT_NUMBER",
          Req(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_SET).Rec(Trunk(4, 11, "T12")),
          Xml("TRUNK_RES", { "<TYPE>4</TYPE>", "<PORT_NUMBER>T12</PORT_NUMBER>" }), false },
        { "department forward get", Req(IE_CNFG_DEPT_GROUP_CALL_FWD, SUB_IE_CNFG_GET_DATA).Text("5100", 7),
          Xml("DEPT_NUMBER", { "<NUMBER>5100</NUMBER>" }), false },
        { "department forward enable 2 still writes the target",
          Req(IE_CNFG_DEPT_GROUP_CALL_FWD, SUB_IE_CNFG_SET).Text("5100", 7).U8(2).U32(3).U32(1).Text("208", 7),
          Xml("DEPT_CALL_FWD", { "<NUMBER>5100</NUMBER>", "<FWD_STATUS>2</FWD_STATUS>", "<TYPE>3</TYPE>",
                                 "<DESTINATION_TYPE>1</DESTINATION_TYPE>", "<DEST_NUM>208</DEST_NUM>" }),
          false },
        { "department forward off",
          Req(IE_CNFG_DEPT_GROUP_CALL_FWD, SUB_IE_CNFG_SET).Text("5100", 7).U8(0).U32(3).U32(1).Text("208", 7),
          Xml("DEPT_CALL_FWD", { "<NUMBER>5100</NUMBER>", "<FWD_STATUS>0</FWD_STATUS>" }), false },
        { "not registered, always",
          Req(IE_CNFG_CALL_FWD_NOT_REGISTER, SUB_IE_CNFG_SET).U8(0).Rec(NotReg(1, 5, 2, "4455")),
          Xml("CALL_FORWARD_NOT_REGISTERED", { "<STATUS>1</STATUS>", "<SCH_TYPE>ALWAYS</SCH_TYPE>",
                                               "<DESTINATION_TYPE>2</DESTINATION_TYPE>",
                                               "<TRUNK_ACC_CODE>5</TRUNK_ACC_CODE>", "<DEST_NUM>4455</DEST_NUM>" }),
          false },
        { "not registered, all, off",
          Req(IE_CNFG_CALL_FWD_NOT_REGISTER, SUB_IE_CNFG_SET).U8(5).Rec(NotReg(0, 5, 2, "4455")),
          Xml("CALL_FORWARD_NOT_REGISTERED", { "<STATUS>0</STATUS>", "<SCH_TYPE>ALL</SCH_TYPE>" }), false },
        { "alarm add", Req(IE_CNFG_ALARM, SUB_IE_CNFG_ADD).U8(7).U8(30).U16(0).U32(2).U32(1),
          Xml("ALARM", { "<METHOD>1</METHOD>", "<TIME>", "<HOUR>7</HOUR>", "<MINUTE>30</MINUTE>", "</TIME>",
                         "<TYPE>2</TYPE>", "<CATEGORY>1</CATEGORY>" }),
          false },
        { "reminder delete",
          Req(IE_CNFG_REMINDER, SUB_IE_CNFG_DELETE).U8(24).U8(12).U16(2026).U8(18).U8(5).U16(0).U32(3),
          Xml("REMINDER", { "<METHOD>0</METHOD>", "<DATE>", "<DAY>24</DAY>", "<MONTH>12</MONTH>", "<YEAR>2026</YEAR>",
                            "</DATE>", "<TIME>", "<HOUR>18</HOUR>", "<MINUTE>5</MINUTE>", "</TIME>",
                            "<CATEGORY>3</CATEGORY>" }),
          false },
        { "contact add, 19-byte name without NUL",
          Req(IE_CNFG_DIRECTORY_CONTACTS, SUB_IE_CNFG_ADD).Rec(Contact("ABCDEFGHIJKLMNOPQRS", "123", 4)),
          Xml("GLOBAL_CONTACT", { "<METHOD>1</METHOD>", "<OLD_NAME></OLD_NAME>", "<OLD_NUMBER></OLD_NUMBER>",
                                  "<INDEX_NUMBER></INDEX_NUMBER>", "<NEW_NAME>ABCDEFGHIJKLMNOPQRS</NEW_NAME>",
                                  "<NEW_NUMBER>123</NEW_NUMBER>" }),
          false },
        { "contact edit",
          Req(IE_CNFG_DIRECTORY_CONTACTS, SUB_IE_CNFG_EDIT).Rec(Contact("Ann", "11", 300)).Rec(Contact("Bo", "22", 9)),
          Xml("GLOBAL_CONTACT", { "<METHOD>2</METHOD>", "<OLD_NAME>Ann</OLD_NAME>", "<OLD_NUMBER>11</OLD_NUMBER>",
                                  "<INDEX_NUMBER>300</INDEX_NUMBER>", "<NEW_NAME>Bo</NEW_NAME>",
                                  "<NEW_NUMBER>22</NEW_NUMBER>" }),
          false },
        { "contact delete", Req(IE_CNFG_DIRECTORY_CONTACTS, SUB_IE_CNFG_DELETE).Rec(Contact("Ann", "11", 300)),
          Xml("GLOBAL_CONTACT", { "<METHOD>0</METHOD>", "<OLD_NAME>Ann</OLD_NAME>", "<OLD_NUMBER>11</OLD_NUMBER>",
                                  "<INDEX_NUMBER>300</INDEX_NUMBER>", "<NEW_NAME></NEW_NAME>",
                                  "<NEW_NUMBER></NEW_NUMBER>" }),
          false },
        { "language", Req(IE_CNFG_PHONE, SUB_IE_CNFG_SET).U32(2),
          Xml("LANGUAGE", { "<SELECTED_LANG>2</SELECTED_LANG>" }), false },
        { "cancel all features", Req(IE_CNFG_CANCEL_ALL_FEATURES, SUB_IE_CNFG_SET),
          Xml("CANCEL_ALL_FEATURE", { "<METHOD>1</METHOD>" }), false },
        { "presence", Req(IE_CNFG_PRESENCE, SUB_IE_CNFG_SET).U8(6),
          Xml("PRESENCE", { "<MESSAGE_INDEX>6</MESSAGE_INDEX>" }), false },
        { "auto redial delete", Req(IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_DELETE).Text("Carl", 13).Text("5550001", 17),
          Xml("AUTO_REDIAL", { "<METHOD>0</METHOD>", "<NUMBER>5550001</NUMBER>", "<NAME>Carl</NAME>" }), false },
        { "message wait", Req(IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_SET).U8(1).Text("8000", 26),
          Xml("MWI", { "<STATUS>1</STATUS>", "<NUMBER>8000</NUMBER>" }), false },
        { "door controller", Req(IE_CNFG_DOOR_CONTROLLER, SUB_IE_CNFG_SET),
          Xml("TOLVA_DOOR", { "<STATUS>1</STATUS>" }), false },
        { "dynamic lock", Req(IE_CNFG_DYNAMIC_LOCK, SUB_IE_CNFG_SET).U32(2).U8(15).Text("4321", 27),
          Xml("DYN_LOCK", { "<LEVEL>2</LEVEL>", "<TIMER>15</TIMER>", "<USER_PASSWD>4321</USER_PASSWD>" }), true },
        { "conference add", Req(IE_CNFG_CONF_DIAL_IN, SUB_IE_CNFG_ADD).U8(3).Text("9876", 5),
          Xml("CONFERENCE", { "<METHOD>1</METHOD>", "<NUMBER>3</NUMBER>", "<PASSWORD>9876</PASSWORD>" }), true },
        { "automatic call back delete", Req(IE_CNFG_GENERAL, SUB_IE_CNFG_DELETE).U8(CHILD_IE_CNFG_ACB).Text("204", 7).Text("Dora", 19),
          Xml("ACB", { "<METHOD>0</METHOD>", "<NUMBER>204</NUMBER>", "<NAME>Dora</NAME>" }), false },
        { "follow me", Req(IE_CNFG_GENERAL, SUB_IE_CNFG_SET).U8(CHILD_IE_CNFG_FOLLOW_ME).Text("205", 7).Text("1111", 5),
          Xml("FOLLOW_ME", { "<NUMBER>205</NUMBER>", "<PASSWD>1111</PASSWD>" }), true },
        { "keypad lock", Req(IE_CNFG_GENERAL, SUB_IE_CNFG_SET).U8(CHILD_IE_CNFG_KEYPAD_LOCK).U8(1).Text("2222", 5),
          Xml("KEYPAD_LOCK", { "<STATUS>1</STATUS>", "<USER_PASSWD>2222</USER_PASSWD>" }), true },
        { "LCS", Req(IE_CNFG_GENERAL, SUB_IE_CNFG_SET).U8(CHILD_IE_CNFG_LCS).U8(1),
          Xml("LCS", { "<STATUS>1</STATUS>" }), false },
        { "CLIR", Req(IE_CNFG_GENERAL, SUB_IE_CNFG_SET).U8(CHILD_IE_CNFG_CLIR).U8(0),
          Xml("CLIR", { "<STATUS>0</STATUS>" }), false },
        { "user password", Req(IE_CNFG_GENERAL, SUB_IE_CNFG_SET).U8(CHILD_IE_CNFG_USER_PASSWORD).Text("1234", 5).Text("5678", 5),
          Xml("CHANGE_PASSWD", { "<OLD>1234</OLD>", "<NEW>5678</NEW>" }), true },
        { "walk-in off", Req(IE_CNFG_GENERAL, SUB_IE_CNFG_SET).U8(CHILD_IE_CNFG_WALKIN).U8(0).Text("206", 7).Text("3333", 5),
          Xml("WALK_IN", { "<STATUS>0</STATUS>" }), true },
        { "walk-in on", Req(IE_CNFG_GENERAL, SUB_IE_CNFG_SET).U8(CHILD_IE_CNFG_WALKIN).U8(1).Text("206", 7).Text("3333", 5),
          Xml("WALK_IN", { "<STATUS>1</STATUS>", "<NUMBER>206</NUMBER>", "<PASSWD>3333</PASSWD>" }), true },
        { "SA password", Req(IE_CNFG_SA_MODE, SUB_IE_CNFG_SET).U8(FEATURE_SA_MODE_PASSWORD).Text("sa-secret", 13),
          Xml("SA_MODE", { "<SA_PSWD>sa-secret</SA_PSWD>" }), true },
        { "SA day/night get",
          Req(IE_CNFG_SA_MODE, SUB_IE_CNFG_GET_DATA).U8(FEATURE_SA_MODE_SET_DAY_NIGHT_MODE).Text("sa", 16).U32(2),
          Xml("SA_COMMAND_STS", { "<CMD_ID>DY_NG_MD</CMD_ID>", "<SA_PSWD>sa</SA_PSWD>" }), true },
        { "SA day/night set",
          Req(IE_CNFG_SA_MODE, SUB_IE_CNFG_SET).U8(FEATURE_SA_MODE_SET_DAY_NIGHT_MODE).Text("sa", 16).U32(2),
          Xml("SA_COMMAND", { "<CMD_ID>DY_NG_MD</CMD_ID>", "<SA_PSWD>sa</SA_PSWD>", "<DY_NG>2</DY_NG>" }), true },
    };
    // The cases run in one root one after the other, so the checks also cover the switch between a
    // plain and an encrypted request: the file left by the case before must be gone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Prepare(c.req), 1);
        // Only the file that is posted stays: a password never lies in the clear.
        EXPECT_EQ(root_.exists(AUTO_CNFG_POST_AES_FILE), c.encrypted);
        EXPECT_EQ(root_.exists(AUTO_CNFG_POST_XML_FILE), !c.encrypted);
        // This comes before the well-formedness check because PostedEncrypted creates the
        // decrypted copy that the check reads.
        EXPECT_EQ(c.encrypted ? PostedEncrypted() : Posted(), c.expected);
        EXPECT_TRUE(XmlWellFormed(c.encrypted ? AUTO_CNFG_APP_FILE : AUTO_CNFG_POST_XML_FILE));
        // A request without data, such as cancel all features, has no third byte and counts as
        // child 0. For an IE without children the byte is simply its first data byte.
        uint32_t child = c.req.b.size() > 2 ? c.req.b[2] : 0;
        // The builder and the POST decide separately whether the request is encrypted. If the two
        // disagreed, the POST would pick the file that was not written.
        EXPECT_EQ(IsAutoCnfgPostEncrypted(c.req.b[0], child) == 1, c.encrypted) << "file the POST takes";
    }
}

// The same delete is sent twice. With server type 0 TYPE is portType, 4; with 9 it is qrbPortType,
// 11.
TEST_F(ReqFile, TrunkReservationTypeFollowsTheServerType)
{
    const Req del = Req(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_DELETE).Rec(Trunk(4, 11, "T12"));
    for (int32_t serverType : { 0, 9 }) {
        phoneCnfg.serverType = serverType;
        ASSERT_EQ(Prepare(del), 1);
        EXPECT_EQ(Posted(), Xml("TRUNK_RES", { "<METHOD>0</METHOD>", serverType == 9 ? "<TYPE>11</TYPE>" : "<TYPE>4</TYPE>",
                                               "<PORT_NUMBER>T12</PORT_NUMBER>" }));
    }
    // The set is logged as an invalid method and still returns 1. For this request the log line
    // does not mean a refusal, in contrast to the messages of the refusal table.
    ASSERT_EQ(Prepare(Req(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_SET).Rec(Trunk(4, 11, "T12"))), 1);
    EXPECT_NE(NewLog().find("Invalid Method 10 in prepareTrunkReservationCnfgfileFn"), std::string::npos);
}

// In the messages, sub-IE 7 is add, 8 edit, 9 delete and 10 set. For the not-registered forward,
// selectors 4 and 6 are refused, while 0 and 5 on either side are accepted in the table above.
TEST_F(ReqFile, RefusedRequestsAreLoggedAndNotPosted)
{
    struct Refused {
        const char *what;
        Req req;
        // The text behind the "SYS_ERR: " prefix, matched exactly, including the space that
        // several messages have before the newline.
        const char *log;
    } cases[] = {
        { "alarm edit", Req(IE_CNFG_ALARM, SUB_IE_CNFG_EDIT), "Invalid ieSubType 8 in prepareAlarmCnfgfileFn \n" },
        { "contact set", Req(IE_CNFG_DIRECTORY_CONTACTS, SUB_IE_CNFG_SET),
          "Invalid ieSubType 10 in prepareGlobalContactCnfgfile \n" },
        { "reminder edit", Req(IE_CNFG_REMINDER, SUB_IE_CNFG_EDIT), "Invalid ieSubType 8 in prepareReminderCnfgfile \n" },
        { "cancel all with add", Req(IE_CNFG_CANCEL_ALL_FEATURES, SUB_IE_CNFG_ADD),
          "Invalid ieSubType 7 in prepareAllFeatureCnfgfileFn \n" },
        { "auto redial add", Req(IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_ADD),
          "Invalid ieSubType 7 in prepareAutoRedialCnfgfileFn \n" },
        { "department forward delete", Req(IE_CNFG_DEPT_GROUP_CALL_FWD, SUB_IE_CNFG_DELETE),
          "Invalid SUB_IE[9] recieved in Dept Grp Call Forward\n" },
        { "conference edit", Req(IE_CNFG_CONF_DIAL_IN, SUB_IE_CNFG_EDIT),
          "Invalid ieSubType 8 in prepareConferenceCnfgfileFn \n" },
        { "automatic call back add", Req(IE_CNFG_GENERAL, SUB_IE_CNFG_ADD).U8(CHILD_IE_CNFG_ACB),
          "Invalid ieSubType 7 in prepareAcbCnfgfileFn \n" },
        { "not registered case 4",
          Req(IE_CNFG_CALL_FWD_NOT_REGISTER, SUB_IE_CNFG_SET).U8(4).Rec(NotReg(1, 5, 2, "4455")),
          "Invalid  type in prepareCallFwdNotRegisterCnfgfileFn \n" },
        { "not registered case 6",
          Req(IE_CNFG_CALL_FWD_NOT_REGISTER, SUB_IE_CNFG_SET).U8(6).Rec(NotReg(1, 5, 2, "4455")),
          "Invalid  type in prepareCallFwdNotRegisterCnfgfileFn \n" },
        { "SA feature 5", Req(IE_CNFG_SA_MODE, SUB_IE_CNFG_SET).U8(5),
          "Invalid SA Command recieved from UI Application - 5 \n" },
        { "SA day/night delete", Req(IE_CNFG_SA_MODE, SUB_IE_CNFG_DELETE).U8(FEATURE_SA_MODE_SET_DAY_NIGHT_MODE),
          "Invalid SUB_IE recieved from GUI application - [9]\n" },
    };
    for (const Refused &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Prepare(c.req), 0);
        // The prefix is joined to the message so that the same words at another log level do not
        // pass.
        EXPECT_NE(NewLog().find(std::string("SYS_ERR: ") + c.log), std::string::npos) << NewLog();
        EXPECT_FALSE(root_.exists(AUTO_CNFG_POST_AES_FILE));
    }
}

// Goes through IEs that no case in the request table uses, up to 200, and then through child IEs
// under IE_CNFG_GENERAL that lead to no file.
TEST_F(ReqFile, ChangesWithoutABuilderWriteNothing)
{
    // Starts from a value that differs from the three children tried below. Without it, the check
    // for child 0 could pass on a variable that was still zero and had not been stored.
    postChildIeCnfg = 10;
    for (uint8_t ie : { 0, 1, 4, 5, 6, 8, 10, 19, 20, 21, 22, 24, 25, 29, 34, 43, 200 }) {
        SCOPED_TRACE(ie);
        EXPECT_EQ(Prepare(Req(ie, SUB_IE_CNFG_SET).U32(1)), 0);
        EXPECT_FALSE(root_.exists(AUTO_CNFG_POST_XML_FILE));
    }
    for (uint8_t child : { 0, 7, 12 }) {
        SCOPED_TRACE(child);
        EXPECT_EQ(Prepare(Req(IE_CNFG_GENERAL, SUB_IE_CNFG_SET).U8(child).U8(1)), 0);
        // The child is remembered even though the request is refused, so a value in
        // postChildIeCnfg does not prove that a file was written.
        EXPECT_EQ(postChildIeCnfg, child);
        EXPECT_FALSE(root_.exists(AUTO_CNFG_POST_XML_FILE));
    }
    // Looks at the last request of the loop, child 12. The line names IE and sub-IE and is logged
    // although nothing is built.
    EXPECT_NE(NewLog().find("SYS_INFO: In PrepareXmlFile() [IE = 30] and [SubIE = 10]\n"), std::string::npos);
}

TEST_F(ReqFile, SaModeRequestRemembersItsFeature)
{
    // A value that neither request below uses, so the check after the first one can pass only if
    // Prepare stored the feature.
    saModeFeatureId = 171;
    Prepare(Req(IE_CNFG_SA_MODE, SUB_IE_CNFG_SET).U8(FEATURE_SA_MODE_SET_DAY_NIGHT_MODE).Text("sa", 16).U32(1));
    EXPECT_EQ(saModeFeatureId, (uint32_t)FEATURE_SA_MODE_SET_DAY_NIGHT_MODE);
    EXPECT_NE(NewLog().find("In PrepareSaModeXmlFile() [SA Command = 32] [SUB_IE = 10]\n"), std::string::npos);
    // Feature 7 is not one of the two that the request table builds. It is remembered all the
    // same, so the stored feature reflects the latest SA request and not the latest successful
    // one.
    Prepare(Req(IE_CNFG_SA_MODE, SUB_IE_CNFG_SET).U8(7));
    EXPECT_EQ(saModeFeatureId, 7u);
}

TEST_F(ReqFile, DepartmentRequestIsPrintedToStandardOutput)
{
    // Capturing has to begin before Prepare, as the text is printed during the call. The output is
    // searched and not compared whole, so other printed lines do not disturb the test.
    testing::internal::CaptureStdout();
    ASSERT_EQ(Prepare(Req(IE_CNFG_DEPT_GROUP_CALL_FWD, SUB_IE_CNFG_GET_DATA).Text("5100", 7)), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(Xml("DEPT_NUMBER", { "<NUMBER>5100</NUMBER>" }) + "\n"), std::string::npos) << out;
}

// User text must not end or add elements: every markup character comes
// back as the same text from an XML reader.
TEST_F(ReqFile, UserTextIsEscaped)
{
    // Holds the five characters that have predefined entities in XML, after a closing tag that
    // would end NAME early if it were copied as it is. At 13 characters it fits the 19-byte field
    // and is not cut.
    const char name[] = "</NAME><X>&'\"";
    ASSERT_EQ(Prepare(Req(IE_CNFG_GENERAL, SUB_IE_CNFG_DELETE).U8(CHILD_IE_CNFG_ACB).Text("204", 7).Text(name, 19)), 1);
    EXPECT_EQ(Posted(), Xml("ACB", { "<METHOD>0</METHOD>", "<NUMBER>204</NUMBER>",
                                     "<NAME>&lt;/NAME&gt;&lt;X&gt;&amp;&apos;&quot;</NAME>" }));
    // Reads the element back with another XML parser, which undoes the escaping. The expected file
    // above shows how the text is written, and this shows that a reader gets the user's text
    // again. xmllint ends its output with a newline, which the comparison adds.
    oracle::Result r = oracle::Run({ "/usr/bin/xmllint", "--xpath", "string(/ACB/NAME)",
                                     root_.path(AUTO_CNFG_POST_XML_FILE) });
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(name) + "\n");
}

// Goes through two kinds of failure in turn: first the encrypted file can't be written, then the
// plain one can't be opened. The steps in between clear the directory for the second part.
TEST_F(ReqFile, FailuresToWriteOrEncryptPostNothing)
{
    // A directory stands where the encrypted file goes.
    mkdir(SysPath(AUTO_CNFG_POST_AES_FILE).c_str(), 0755);
    // The plain XML is written before it is encrypted, so a failed encryption has to remove it
    // again. The check after the two requests looks for exactly that leftover.
    EXPECT_EQ(Prepare(Req(IE_CNFG_DYNAMIC_LOCK, SUB_IE_CNFG_SET).U32(1).U8(5).Text("4321", 27)), 0);
    EXPECT_NE(NewLog().find("SYS_ERR: Encrypt Failed in prepareDynLockCnfgfileFn\n"), std::string::npos);
    EXPECT_EQ(Prepare(Req(IE_CNFG_SA_MODE, SUB_IE_CNFG_SET).U8(FEATURE_SA_MODE_PASSWORD).Text("x", 13)), 0);
    EXPECT_NE(NewLog().find("SYS_ERR: Encrypt Failed in prepareSaPwdCnfgfile()\n"), std::string::npos);
    EXPECT_FALSE(root_.exists(AUTO_CNFG_POST_XML_FILE)) << "the password stays in the clear";
    // The obstacle has to go before the directory itself, because rmdir refuses a directory that
    // is not empty.
    rmdir(SysPath(AUTO_CNFG_POST_AES_FILE).c_str());

    // Makes sure that no plain file keeps the directory from being removed. The result is ignored,
    // since the file is expected to be absent already.
    unlink(SysPath(AUTO_CNFG_POST_XML_FILE).c_str());
    ASSERT_EQ(rmdir(SysPath(AUTO_CNFG_DIR).c_str()), 0);
    EXPECT_EQ(Prepare(Req(IE_CNFG_PRESENCE, SUB_IE_CNFG_SET).U8(1)), 0);
    // The text of the error number belongs to the check: it shows that the open failed because the
    // directory is gone and not for another reason.
    EXPECT_NE(NewLog().find("Failed to Open '" AUTO_CNFG_POST_XML_FILE "' for write, ErrNo = No such file or directory\n"),
              std::string::npos);
    EXPECT_EQ(openCnfgFile(AUTO_CNFG_POST_XML_FILE), nullptr);
}

// A stale encrypted file of an earlier request never stays beside a plain one.
TEST_F(ReqFile, PlainRequestRemovesAnEarlierEncryptedFile)
{
    // Both requests have the same IE and sub-IE and differ in the child: the keypad lock carries a
    // password and is encrypted, LCS is plain. The choice therefore can't be made from the IE
    // alone.
    ASSERT_EQ(Prepare(Req(IE_CNFG_GENERAL, SUB_IE_CNFG_SET).U8(CHILD_IE_CNFG_KEYPAD_LOCK).U8(1).Text("2222", 5)), 1);
    // Without this the last check would prove nothing, as it would also pass if the encrypted file
    // had not been written at all.
    ASSERT_TRUE(root_.exists(AUTO_CNFG_POST_AES_FILE));
    ASSERT_EQ(Prepare(Req(IE_CNFG_GENERAL, SUB_IE_CNFG_SET).U8(CHILD_IE_CNFG_LCS).U8(1)), 1);
    EXPECT_FALSE(root_.exists(AUTO_CNFG_POST_AES_FILE));
}

// The requests the GUI's feature models send (the same file their tests
// check on the queue) give these request files.
TEST_F(ReqFile, FeatureModelRequestsGiveTheirRequestFiles)
{
    const std::vector<FeatureRequest> rows = ReadFeatureRequests(FEATURE_REQUESTS);
    // An unreadable or empty table would make the loop below do nothing and the test pass, so it
    // is refused first.
    ASSERT_FALSE(rows.empty()) << FEATURE_REQUESTS;
    for (const FeatureRequest &r : rows) {
        SCOPED_TRACE(r.call);
        // Rows for calls that send no request have nothing to build and are passed over.
        if (!r.sent())
            continue;
        Req req((uint8_t)r.ie, (uint8_t)r.subIe);
        // Takes two hex digits for each byte, so "0a14" adds 10 and 20. The bound i + 1 leaves out
        // a single digit at the end instead of reading half a byte.
        for (size_t i = 0; i + 1 < r.hex.size(); i += 2)
            req.U8((uint8_t)std::stoi(r.hex.substr(i, 2), nullptr, 16));
        // Same frame as Xml(), written out here because the elements come from the table at run
        // time and Xml() takes an initializer list.
        std::string expected = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<" + r.root + ">\n";
        for (const std::string &e : r.elements)
            expected += e + "\n";
        expected += "</" + r.root + ">\n";
        if (r.root.empty()) {  // taken by the daemon itself, no request file
            // An earlier row may have left its plain file behind, and a request that writes
            // nothing does not have to remove it. Without this the check two lines below could
            // fail on the old file.
            std::remove(root_.path(AUTO_CNFG_POST_XML_FILE).c_str());
            EXPECT_EQ(Prepare(req), 0);
            EXPECT_FALSE(root_.exists(AUTO_CNFG_POST_XML_FILE));
            continue;
        }
        ASSERT_EQ(Prepare(req), 1);
        uint32_t child = req.b.size() > 2 ? req.b[2] : 0;
        // The rows carry no flag for encryption, so the answer of the code under test selects the
        // file to read. If it wrongly says encrypted, PostedEncrypted finds nothing to decrypt and
        // the comparison fails.
        const bool encrypted = IsAutoCnfgPostEncrypted(req.b[0], child) == 1;
        EXPECT_EQ(encrypted ? PostedEncrypted() : Posted(), expected);
    }
}

}  // namespace

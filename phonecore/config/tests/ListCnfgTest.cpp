// List records: validators and provisioning parsers.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CnfgTestUtil.h"
#include "config/ListCnfgStore.h"

using namespace cfgtest;

namespace {
// Ids run from 0 to count - 1. The line break after each element puts white space between them,
// which the parsers have to step over.
std::string Ids(int count, const std::function<std::string(int)> &inner)
{
    std::string s;
    for (int i = 0; i < count; i++)
        s += "<ID id=\"" + std::to_string(i) + "\">" + inner(i) + "</ID>\n";
    return s;
}
}  // namespace

// Type 3 marks an unused entry and skips the remaining checks. For used entries, type 3 is the
// first value too high only in the category: category 2 passes and 3 fails. Hour and minute pass
// up to 127; 200 and 128 are refused.
TEST(ListCnfg, AlarmValidation)
{
    const struct {
        int32_t type, category;
        uint8_t hour, minute;
        int ok;
    } cases[] = {
        {3, 0, 200, 0, 1},   // unused entry: nothing else checked
        {0, 0, 200, 0, 0},
        {0, 2, 127, 127, 1},
        {0, 3, 0, 0, 0},
        {4, 0, 0, 0, 0},
        {-1, -1, 0, 0, 1},   // signed comparisons
        {1, 0, 0, 128, 0},
    };
    for (const auto &c : cases) {
        phonetest::TempPhoneRoot root;
        std::vector<AlarmCnfg_t> t(ALARM_CNFG_MAX);
        // Marks all entries unused, so the result depends only on entry 10, which is changed
        // below.
        PrepareAlarmCnfg(t.data());
        t[10].type = c.type;
        t[10].category = c.category;
        t[10].hour = c.hour;
        t[10].minute = c.minute;
        EXPECT_EQ(ValidateWriteAlarmCnfg(t.data(), 0), c.ok) << c.type << " " << c.category << " " << int(c.hour);
        // A refused table must not create the file, and the new root for each case makes its
        // presence a reliable sign.
        EXPECT_EQ(root.exists(std::string(kCnfgDir) + "alarm.cnfg"), c.ok == 1);
    }
}

// Category 3 marks an unused reminder, so day 200 and year 60000 pass there. In a used entry, year
// 9999 passes and 10000 fails, day 128 fails, and category 4 is refused outright.
TEST(ListCnfg, ReminderValidation)
{
    const struct {
        int32_t category;
        uint8_t day;
        uint16_t year;
        int ok;
    } cases[] = {{3, 200, 60000, 1}, {0, 31, 9999, 1}, {0, 128, 2026, 0}, {0, 1, 10000, 0}, {4, 1, 2026, 0}};
    for (const auto &c : cases) {
        phonetest::TempPhoneRoot root;
        std::vector<ReminderCnfg_t> t(REMINDER_CNFG_MAX);
        PrepareReminderCnfg(t.data());
        t[0].category = c.category;
        t[0].day = c.day;
        t[0].year = c.year;
        EXPECT_EQ(ValidateWriteReminderCnfg(t.data(), 0), c.ok) << c.category << " " << c.year;
    }
}

// These validators share a pattern: a text that fills its field without a terminator is refused,
// and for the lists with a number field, the number is checked only when the entry has a name. The
// helpers each build a zeroed table, change one entry and return the writer's result.
TEST(ListCnfg, AccountCodePageZoneTrunkNameMessageWaitValidation)
{
    struct Case {
        const char *what;
        std::function<int()> write;
        int ok;
    };
    auto act = [](const char *name, uint16_t number, int entry) {
        std::vector<AccountCodeCnfg_t> t(ACCOUNT_CODE_CNFG_MAX);
        // Copies at most 13 characters and no terminator. Shorter names are ended by the zeroed
        // table, while 13 characters leave the name unterminated, which is the case to be refused.
        memcpy(t[entry].name, name, strnlen(name, 13));
        t[entry].number = number;
        return ValidateWriteActCodeCnfg(t.data(), 0);
    };
    auto zone = [](const char *name, uint8_t number) {
        std::vector<PageZoneCnfg_t> t(PAGE_ZONE_CNFG_MAX);
        // Entry 7 is used here, and entries 503 and 98 in the next two helpers, to show that these
        // validators look beyond the first entry. The account code validator does not, as its
        // entry 1 case shows.
        memcpy(t[7].name, name, strnlen(name, 17));
        t[7].number = number;
        return ValidateWritePageZoneCnfg(t.data(), 0);
    };
    auto trunk = [](const char *name, uint16_t number) {
        std::vector<TrunkNameCnfg_t> t(TRUNK_NAME_CNFG_MAX);
        memcpy(t[503].name, name, strnlen(name, 19));
        t[503].number = number;
        return ValidateWriteTrunkNameCnfg(t.data(), 0);
    };
    auto msgWait = [](const char *number) {
        std::vector<MessageWaitCnfg_t> t(MESSAGE_WAIT_CNFG_MAX);
        memcpy(t[98].number, number, strnlen(number, 7));
        return ValidateWriteMessageWaitCnfg(t.data(), 0);
    };
    // The cases sit on both sides of each limit. A named entry needs a number from 1 to 999 for
    // account codes, 1 to 99 for page zones and 1 to 9999 for trunks; an unnamed entry may have
    // number 0.
    const Case cases[] = {
        {"act empty name, number 0", [&] { return act("", 0, 0); }, 1},
        {"act name, number 0", [&] { return act("Sales", 0, 0); }, 0},
        {"act name, number 999", [&] { return act("Sales", 999, 0); }, 1},
        {"act name, number 1000", [&] { return act("Sales", 1000, 0); }, 0},
        {"act 13 characters", [&] { return act("1234567890123", 5, 0); }, 0},
        {"act later entry not checked", [&] { return act("Sales", 0, 1); }, 1},
        {"zone 17 characters", [&] { return zone("12345678901234567", 5); }, 0},
        {"zone unnamed number 0", [&] { return zone("", 0); }, 1},
        {"zone named number 0", [&] { return zone("Hall", 0); }, 0},
        {"zone named number 99", [&] { return zone("Hall", 99); }, 1},
        {"zone named number 100", [&] { return zone("Hall", 100); }, 0},
        {"trunk named 9999", [&] { return trunk("SIP", 9999); }, 1},
        {"trunk named 10000", [&] { return trunk("SIP", 10000); }, 0},
        {"trunk named 0", [&] { return trunk("SIP", 0); }, 0},
        {"trunk 19 characters", [&] { return trunk("1234567890123456789", 5); }, 0},
        {"trunk unnamed 0", [&] { return trunk("", 0); }, 1},
        {"message wait 6 digits", [&] { return msgWait("123456"); }, 1},
        {"message wait 7 digits", [&] { return msgWait("1234567"); }, 0},
    };
    for (const Case &c : cases) {
        phonetest::TempPhoneRoot root;
        EXPECT_EQ(c.write(), c.ok) << c.what;
    }
}

// Here the id is the index of the entry, unlike the lists filled in document order. The elements
// with id 999 and with no id are passed over without failing the parse.
TEST(ListCnfg, AlarmIdsSelectTheEntry)
{
    phonetest::TempPhoneRoot root;
    std::vector<AlarmCnfg_t> t(ALARM_CNFG_MAX);
    PrepareAlarmCnfg(t.data());
    std::string path = XmlFile(root, "<ALARM_CNFG><ID id=\"5\"><TIME><HOUR>7</HOUR><MINUTE>30</MINUTE></TIME>"
                                     "<TYPE>2</TYPE><CATEGORY>1</CATEGORY></ID>"
                                     "<ID id=\"999\"><TYPE>1</TYPE></ID><ID><TYPE>1</TYPE></ID></ALARM_CNFG>");
    ASSERT_EQ(XmlParse_ParseAlarmCnfg(path.c_str(), t.data()), 1);
    // The other entries must still have type and category 3 from PrepareAlarmCnfg; this would
    // catch an element without a usable id being stored in entry 0 or elsewhere.
    for (int i = 0; i < ALARM_CNFG_MAX; i++) {
        if (i == 5)
            continue;
        ASSERT_EQ(t[i].type, 3) << i;
        ASSERT_EQ(t[i].category, 3) << i;
    }
    EXPECT_EQ(t[5].hour, 7);
    EXPECT_EQ(t[5].minute, 30);
    EXPECT_EQ(t[5].type, 2);
    EXPECT_EQ(t[5].category, 1);
    // The parsed table passes the validator as it is, because the untouched entries count as
    // unused.
    EXPECT_EQ(ValidateWriteAlarmCnfg(t.data(), 0), 1);
}

TEST(ListCnfg, DocumentOrderListsStopAtTheirSize)
{
    phonetest::TempPhoneRoot root;
    std::vector<MessageWaitCnfg_t> mw(MESSAGE_WAIT_CNFG_MAX);
    // 120 elements, id 0 to 98 valid; ids 99.. are skipped and do not count.
    std::string body = "<MESSAGE_WAIT_STATUS>" + Ids(120, [](int i) {
        return "<NUMBER>" + std::to_string(1000 + i) + "</NUMBER>";
    }) + "</MESSAGE_WAIT_STATUS>";
    LogCapture log;
    ASSERT_EQ(XmlParse_MessageWaitCnfg(XmlFile(root, body).c_str(), mw.data()), 1);
    EXPECT_STREQ(mw[0].number, "1000");
    EXPECT_STREQ(mw[98].number, "1098");
    // The log reports that the table is full at 99 entries, after id 98 has filled the last one.
    EXPECT_TRUE(log.Has("Message Wait Xml with invalid count [99]"));

    std::vector<AutoRedialCnfg_t> ar(AUTO_REDIAL_CNFG_MAX);
    // Id 19 goes to entry 0 and id 3 to entry 1, so the id only has to be in range and does not
    // choose the place. Id 20 is out of range and uses up no entry.
    body = "<AUTO_REDIAL_STATUS><ID id=\"19\"><NAME>Name-longer-than-12</NAME><NUMBER>12345678901234567890</NUMBER></ID>"
           "<ID id=\"20\"><NAME>skip</NAME></ID><ID id=\"3\"><NAME>Two</NAME></ID></AUTO_REDIAL_STATUS>";
    ASSERT_EQ(XmlParse_ParseAutoRedialCnfg(XmlFile(root, body).c_str(), ar.data()), 1);
    // The name is cut to 12 characters and the number to 16.
    EXPECT_STREQ(ar[0].name, "Name-longer-");
    EXPECT_STREQ(ar[0].number, "1234567890123456");
    EXPECT_STREQ(ar[1].name, "Two");
    EXPECT_STREQ(ar[2].name, "");

    std::vector<PageZoneCnfg_t> pz(PAGE_ZONE_CNFG_MAX);
    body = "<PAGE_ZONE_NAME><ID id=\"50\"><NAME>Hall</NAME><NUMBER>268</NUMBER></ID></PAGE_ZONE_NAME>";
    ASSERT_EQ(XmlParse_PageZoneCnfg(XmlFile(root, body).c_str(), pz.data()), 1);
    EXPECT_STREQ(pz[0].name, "Hall");
    // The number is stored in one byte, so 268 wraps to 268 - 256 = 12 and the parse still
    // succeeds.
    EXPECT_EQ(pz[0].number, 268 & 0xff);

    std::vector<AccountCodeCnfg_t> ac(ACCOUNT_CODE_CNFG_MAX);
    EXPECT_EQ(XmlParse_ParseActCodeCnfg(XmlFile(root, "<WRONG_ROOT/>").c_str(), ac.data()), 0);
    EXPECT_TRUE(log.Has("CnfgXml:Err: Invalid Xml File, <WRONG_ROOT> head not found"));
    // A null file name is refused and logged with the name of the function, before the table
    // matters.
    EXPECT_EQ(XmlParse_ParseActCodeCnfg(nullptr, ac.data()), 0);
    EXPECT_TRUE(log.Has("CnfgXml:Err: XmlParse_ParseActCodeCnfg() Xml filename null"));
}

// Each port type owns a fixed stretch of the table, and its elements fill that stretch from the
// start in document order: CO from entry 0, BRI from entry 128.
TEST(ListCnfg, TrunkNameGroupsByPosition)
{
    phonetest::TempPhoneRoot root;
    std::vector<TrunkNameCnfg_t> t(TRUNK_NAME_CNFG_MAX);
    // An old BRI entry that the second group replaces whole.
    strcpy(t[130].name, "old");
    t[130].number = 5;
    // Builds one port-type group with names T0, T1 and so on, and numbers that count up from
    // firstNumber, so a number shows which group and position an entry came from.
    auto group = [](const char *type, int count, int firstNumber) {
        std::string s = std::string("<PORT_TYPE type=\"") + type + "\">";
        s += Ids(count, [=](int i) {
            return "<NAME>T" + std::to_string(i) + "</NAME><NUMBER>" + std::to_string(firstNumber + i) + "</NUMBER>";
        });
        return s + "</PORT_TYPE>";
    };
    // The CO group has 128 elements and ends at entry 127, right before the BRI stretch. The T1E1
    // group is empty on purpose: it is logged as failed, but the groups before it are kept and the
    // whole parse still returns 1.
    std::string body = "<TRUNK_NAME>" + group("CO_PORT_ID", 128, 1) + group("BRI_PORT_ID", 2, 500) +
                       "<PORT_TYPE type=\"T1E1_PORT_ID\"></PORT_TYPE>" + "</TRUNK_NAME>";
    LogCapture log;
    ASSERT_EQ(XmlParse_TrunkNameCnfg(XmlFile(root, body).c_str(), t.data()), 1);
    EXPECT_EQ(t[0].number, 1);
    EXPECT_EQ(t[127].number, 128);
    EXPECT_STREQ(t[127].name, "T127");
    EXPECT_EQ(t[128].number, 500);
    EXPECT_EQ(t[129].number, 501);
    // The BRI group has only two elements, for entries 128 and 129. Entry 130 is empty because the
    // whole stretch is cleared, not just the entries that get new values.
    EXPECT_STREQ(t[130].name, "");
    EXPECT_EQ(t[130].number, 0);
    EXPECT_TRUE(log.Has("CnfgXml:Err: ID Tag Not found for Trunk Name Xml File"));
    EXPECT_TRUE(log.Has("CnfgXml:Err: Failed to parse Trunk Name Xml file for T1E1_PORT_ID"));
    // The cleared entries have no name, so their number 0 is accepted by the validator.
    EXPECT_EQ(ValidateWriteTrunkNameCnfg(t.data(), 0), 1);
}

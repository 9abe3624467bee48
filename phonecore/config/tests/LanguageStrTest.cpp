// Language string table: provisioning parser.
#include <cstring>
#include <memory>

#include "CnfgTestUtil.h"
#include "config/LanguageStrStore.h"

using namespace cfgtest;

namespace {
// Only languages 0 and 5 get a text, and the "it" prefix tells them apart. The languages left out
// show what a missing element does.
std::string Id(unsigned id, const std::string &text)
{
    return "<ID id=\"" + std::to_string(id) + "\"><L0>" + text + "</L0><L5>it" + text + "</L5></ID>";
}
}  // namespace

// Ids up to 1999 are text numbers as they stand. 9000 and 9250 lose 7500 and become 1500 and 1750;
// 9500 loses 7750 and also becomes 1750. By that step 9750 would be 2000, one past the last text
// number, so it is rejected like 2000 itself.
TEST(LanguageStr, IdsMapOntoTextNumbers)
{
    phonetest::TempPhoneRoot root;
    std::string text45(45, 'x');
    std::string body = "<IP_PHONE_LANG_STR><MSTR_VER>1</MSTR_VER><MSTR_REV>261</MSTR_REV>" + Id(9000, "a") +
                       Id(9500, "b") + Id(9750, "rejected") + Id(1999, "c") + Id(2000, "rejected") + Id(9250, "d") +
                       Id(9500, "e") + Id(7, text45) + "</IP_PHONE_LANG_STR>";
    // The table holds 2000 texts for each of several languages, so it is kept on the heap and not
    // on the stack.
    std::unique_ptr<LanguageStrCnfg_t> t(new LanguageStrCnfg_t{});
    LogCapture log;
    ASSERT_EQ(XmlParse_ParseLanguageCnfg(XmlFile(root, body).c_str(), t.get()), 1);
    EXPECT_EQ(t->version, 1);
    // The file says 261, but only the low byte is kept: 261 - 256 = 5.
    EXPECT_EQ(t->revision, 5);
    EXPECT_STREQ(t->str[0][1500], "a");
    EXPECT_STREQ(t->str[5][1500], "ita");
    EXPECT_STREQ(t->str[1][1500], "") << "missing L1";
    EXPECT_STREQ(t->str[0][1999], "c");
    EXPECT_STREQ(t->str[0][1750], "e") << "9250 and 9500 meet; the later wins";
    // A text of 45 characters is cut to 40 and still terminated.
    EXPECT_EQ(std::string(t->str[0][7]), std::string(40, 'x'));
    EXPECT_TRUE(log.Has("Language String Cnfg Xml file with invalid id [9750]"));
    EXPECT_TRUE(log.Has("Language String Cnfg Xml file with invalid id [2000]"));
    // The log shows the stored revision as two digits, not the 261 from the file.
    EXPECT_TRUE(log.Has("CnfgXml:Info: Mstr Ver 01 Rev 05"));
}

TEST(LanguageStr, CountLimitAndEmptyFiles)
{
    phonetest::TempPhoneRoot root;
    std::string body = "<IP_PHONE_LANG_STR>";
    // Exactly as many elements as there are text numbers: the last one is still stored, and
    // reaching the limit is enough to log the count.
    for (unsigned i = 0; i < 2000; i++)
        body += "<ID id=\"" + std::to_string(i) + "\"><L0>t" + std::to_string(i) + "</L0></ID>";
    body += "</IP_PHONE_LANG_STR>";
    std::unique_ptr<LanguageStrCnfg_t> t(new LanguageStrCnfg_t{});
    LogCapture log;
    ASSERT_EQ(XmlParse_ParseLanguageCnfg(XmlFile(root, body).c_str(), t.get()), 1);
    EXPECT_STREQ(t->str[0][1999], "t1999");
    // Has() only tells that a message is present, so the lines are counted to prove it was logged
    // once.
    int count = 0;
    for (const auto &l : LogCapture::lines())
        count += l.find("Language String Cnfg Xml file with invalid count [2000]") != std::string::npos;
    EXPECT_EQ(count, 1);

    EXPECT_EQ(XmlParse_ParseLanguageCnfg(XmlFile(root, "<IP_PHONE_LANG_STR><MSTR_VER>2</MSTR_VER></IP_PHONE_LANG_STR>").c_str(),
                                         t.get()), 0) << "no ID element";
    EXPECT_EQ(XmlParse_ParseLanguageCnfg(XmlFile(root, "<LANG/>").c_str(), t.get()), 0);
    // The message names the root element that was found, not the one the parser wanted.
    EXPECT_TRUE(log.Has("Invalid Xml File, <LANG> head not found"));
}

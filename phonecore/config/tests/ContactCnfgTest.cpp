// Directory records: provisioning parsers and the start-up check.
#include <cstring>
#include <vector>

#include "CnfgTestUtil.h"
#include "config/ContactCnfgStore.h"
#include "config/PhoneCnfgStore.h"

using namespace cfgtest;

namespace {
// A negative id numbers the elements 0, 1, 2 and so on; any other id is repeated on each element.
// Entries(3, 5, "Twenty") gives three elements with id 5, named Twenty0 to Twenty2 and numbered
// 100 to 102, so a test can tell filling by document order from filling by id.
std::string Entries(int count, int id, const char *prefix)
{
    std::string s;
    for (int i = 0; i < count; i++)
        s += "<ID id=\"" + std::to_string(id < 0 ? i : id) + "\"><NAME>" + prefix + std::to_string(i) +
             "</NAME><NUMBER>" + std::to_string(100 + i) + "</NUMBER><INDEX_NUMBER>" + std::to_string(i) +
             "</INDEX_NUMBER></ID>";
    return s;
}
}  // namespace

// The parser keeps the one port-type group that suits the global server type, and the server type
// also decides which field holds the type. With 9, group 20 is read and 20 lands in qrbPortType;
// with 3, group 2 is read and 2 lands in portType. The other field stays 0.
TEST(ContactCnfg, StationPortTypesFollowTheServerType)
{
    phonetest::TempPhoneRoot root;
    std::string body = "<STATION_CONTACT_CNFG>"
                       "<PORT_TYPE type=\"2\">" + Entries(1, 5, "Two") + "</PORT_TYPE>"
                       "<PORT_TYPE type=\"20\">" + Entries(3, 5, "Twenty") + "</PORT_TYPE>"
                       "<PORT_TYPE type=\"11\"><ID id=\"2743\"><NAME>Out</NAME></ID></PORT_TYPE>"
                       "</STATION_CONTACT_CNFG>";
    std::string path = XmlFile(root, body);
    const struct {
        int serverType;
        const char *first;
        uint32_t portType, qrbPortType;
        int used;
    } cases[] = {{9, "Twenty0", 0, 20, 3}, {3, "Two0", 2, 0, 1}};
    for (const auto &c : cases) {
        phoneCnfg.serverType = c.serverType;
        // A new zeroed table for each case, so entries from the server type 9 pass cannot satisfy
        // the checks of the next one.
        std::vector<StationContactCnfg_t> t(STATION_CONTACT_CNFG_MAX);
        LogCapture log;
        ASSERT_EQ(XmlParse_ParseStationContactCnfg(path.c_str(), t.data()), 1);
        EXPECT_STREQ(t[0].name, c.first);
        EXPECT_EQ(t[0].portType, c.portType);
        EXPECT_EQ(t[0].qrbPortType, c.qrbPortType);
        // ids 5, 5, 5 fill entries 0, 1 and 2.
        for (int i = 0; i < c.used; i++)
            EXPECT_EQ(t[i].name[0], c.first[0]) << i;
        // The entry after the last used one must stay empty, which shows that the other port-type
        // groups were not appended. For server type 3 that is entry 1, after the single "Two0".
        EXPECT_EQ(t[c.used].name[0], 0);
        // The rejected id is only demanded for server type 3; for 9 the right-hand side makes the
        // check pass whatever was logged.
        EXPECT_TRUE(log.Has("Get the Invalid id in Station Contact Xml file [2743]") || c.serverType == 9);
    }
    // The server type is global state shared with the other tests, so it goes back to 0 here.
    phoneCnfg.serverType = 0;
}

TEST(ContactCnfg, GlobalPartsAndCapacities)
{
    phonetest::TempPhoneRoot root;
    // GlobalContactCnfg3.xml with 500 part-1 entries fills 400.
    std::string body = "<GLOBAL_CONTACT_CNFG><PART_1>" + Entries(500, -1, "P") + "</PART_1>"
                       "<PART_2>" + Entries(2, 3, "Q") + "<ID id=\"300\"><NAME>skip</NAME></ID></PART_2></GLOBAL_CONTACT_CNFG>";
    // Both valid PART_2 elements carry id 3 yet land in entries 0 and 1, so the id is checked for
    // range but does not choose the entry. Id 300 is refused and logged without failing the parse.
    std::string path = XmlFile(root, body);
    // One element more than the capacity passed to the parser, so a write past entry 399 shows up
    // in p13[400] instead of running off the vector.
    std::vector<GlobalContactCnfg_t> p13(GLOBAL_CONTACT1_3_CNFG_MAX + 1), p2(GLOBAL_CONTACT2_CNFG_MAX),
        p3(GLOBAL_CONTACT3_CNFG_MAX);
    unsigned char has2 = 0, has3 = 0;
    LogCapture log;
    ASSERT_EQ(XmlParse_ParseGlobalContactCnfg(path.c_str(), p13.data(), GLOBAL_CONTACT1_3_CNFG_MAX, p2.data(),
                                              p3.data(), &has2, &has3), 1);
    EXPECT_STREQ(p13[399].name, "P399");
    EXPECT_EQ(p13[400].name[0], 0) << "never beyond the caller's capacity";
    EXPECT_EQ(p13[399].index, 399);
    EXPECT_TRUE(log.Has("Global Contact Xml file with invalid count [400]"));
    EXPECT_EQ(has2, 1);
    // The file has no PART_3, so its flag keeps the 0 it was given even though a table was passed
    // for it.
    EXPECT_EQ(has3, 0);
    EXPECT_STREQ(p2[1].name, "Q1");
    EXPECT_TRUE(log.Has("Get the Invalid id in Global Contact Xml file [300]"));

    // Without a part-2 table PART_2 is not read.
    std::vector<GlobalContactCnfg_t> p1(GLOBAL_CONTACT1_CNFG_MAX);
    // The first parse left this flag at 1, so it must be cleared before it can show that PART_2
    // was passed over.
    has2 = 0;
    ASSERT_EQ(XmlParse_ParseGlobalContactCnfg(path.c_str(), p1.data(), GLOBAL_CONTACT1_CNFG_MAX, nullptr, nullptr,
                                              &has2, nullptr), 1);
    EXPECT_EQ(has2, 0);
    // The same file now yields all 500 entries, so the earlier stop at 400 came from the capacity
    // argument and not from the file.
    EXPECT_STREQ(p1[499].name, "P499");
    EXPECT_EQ(XmlParse_ParseGlobalContactCnfg(XmlFile(root, "<STATION_CONTACT_CNFG/>").c_str(), p1.data(),
                                              GLOBAL_CONTACT1_CNFG_MAX, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(ContactCnfg, WriterStopsAtTheFirstFailureAndCheckFollowsTheServerType)
{
    phonetest::TempPhoneRoot root;
    std::vector<GlobalContactCnfg_t> t(GLOBAL_CONTACT1_2_CNFG_MAX);
    // A null table means its file is skipped, not that the call fails. Here only the first, fourth
    // and fifth arguments are given, so globalContact1_2.cnfg must not appear.
    ASSERT_EQ(WriteGlobalContactCnfg(t.data(), nullptr, nullptr, t.data(), t.data(), 0), 1);
    // The sizes checked in this test are multiples of 38 bytes: 37962 is 999 entries, 11400 is 300
    // and 15200 is 400.
    EXPECT_EQ(root.readFile(std::string(kCnfgDir) + "globalContact1.cnfg").size(), 37962u);
    EXPECT_EQ(root.readFile(std::string(kCnfgDir) + "globalContact2.cnfg").size(), 11400u);
    EXPECT_FALSE(root.exists(std::string(kCnfgDir) + "globalContact1_2.cnfg"));

    // With only the files of the first write on disk, the check succeeds for server type 3 and
    // fails for 5 and 9, which need files that are not there yet.
    for (int serverType : {3, 5, 9}) {
        phoneCnfg.serverType = serverType;
        EXPECT_EQ(ReadGlobalContactCnfg(), serverType == 3 ? 1 : 0) << serverType;
    }
    ASSERT_EQ(WriteGlobalContactCnfg(nullptr, t.data(), t.data(), nullptr, nullptr, 0), 1);
    EXPECT_EQ(root.readFile(std::string(kCnfgDir) + "globalContact1_3.cnfg").size(), 15200u);
    // The server type is still 9 from the last pass of the loop. The check that failed there now
    // succeeds, because the second write added the globalContact1_2 and globalContact1_3 files.
    EXPECT_EQ(ReadGlobalContactCnfg(), 1);

    // A folder in place of globalContact1_2.cnfg: the later files stay unwritten.
    phonetest::TempPhoneRoot root2;
    root2.writeFile(std::string(kCnfgDir) + "globalContact1_2.cnfg/x", "");
    EXPECT_EQ(WriteGlobalContactCnfg(t.data(), t.data(), t.data(), t.data(), t.data(), 0), 0);
    // The file written before the failure stays in place; a failed call does not undo its earlier
    // writes.
    EXPECT_TRUE(root2.exists(std::string(kCnfgDir) + "globalContact1.cnfg"));
    EXPECT_FALSE(root2.exists(std::string(kCnfgDir) + "globalContact1_3.cnfg"));
    phoneCnfg.serverType = 0;
}

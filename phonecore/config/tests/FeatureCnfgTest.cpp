// Call-feature records: provisioning parsers and writers.
#include <cstring>

#include "CnfgTestUtil.h"
#include "config/FeatureCnfgStore.h"
#include "config/PhoneCnfgStore.h"

using namespace cfgtest;

// All the parsers read the same combined file and each picks out its own section. The records are
// prepared first, with defaults or zeros, because a parser may leave fields as it found them.
TEST(FeatureCnfg, ParsersFillTheRecordsFromTheCombinedFile)
{
    std::string path = FixturePath("FeatureCnfg.xml");

    CallFwdCnfg_t fwd;
    DefaultCallFwdCnfg(&fwd);
    ASSERT_EQ(XmlParse_CallFwdCnfg(path.c_str(), &fwd), 1);
    EXPECT_EQ(fwd.enableFlag, 1);
    EXPECT_EQ(fwd.type, 3);
    EXPECT_EQ(fwd.trunkAccCode, 2);
    EXPECT_EQ(fwd.destType, 2);
    EXPECT_STREQ(fwd.destNumber, "5551234000000000");  // 20 digits cut to 16
    EXPECT_EQ(fwd.dualRingEnableFlag, 1);

    CallFwdScheduledCnfg_t sch;
    DefaultCallFwdScheduledCnfg(&sch);
    ASSERT_EQ(XmlParse_CallFwdScheduledCnfg(path.c_str(), &sch), 1);
    EXPECT_EQ(sch.entry[0].enableFlag, 0) << "id 3 is skipped";
    // The element with id 3 left nothing behind, so entry 0 still has type 1 and destination type
    // 4, the values that DefaultCallFwdCnfg also gives for plain forwarding.
    EXPECT_EQ(sch.entry[0].type, 1);
    EXPECT_EQ(sch.entry[0].destType, 4);
    EXPECT_STREQ(sch.entry[1].destNumber, "300") << "SCH_TYPE BH with id 0 fills entry 1";
    EXPECT_EQ(sch.entry[1].destType, 0) << "destination type 3 is stored as 0";
    EXPECT_EQ(sch.entry[1].trunkAccCode, 4) << "TAC from the section, not the ID";
    EXPECT_STREQ(sch.entry[2].destNumber, "0") << "unknown SCH_TYPE: the id";
    EXPECT_EQ(sch.entry[2].destType, 2);
    EXPECT_EQ(sch.entry[2].trunkAccCode, 4);

    CallFwdNotRegisterCnfg_t nreg;
    DefaultCallFwdNotRegisterCnfg(&nreg);
    ASSERT_EQ(XmlParse_CallFwdNotRegisterCnfg(path.c_str(), &nreg), 1);
    EXPECT_STREQ(nreg.entry[3].destNumber, "700");
    EXPECT_EQ(nreg.entry[3].trunkAccCode, 2);
    EXPECT_STREQ(nreg.entry[0].destNumber, "100");
    EXPECT_EQ(nreg.entry[0].destType, 0);
    EXPECT_EQ(nreg.entry[1].destType, 4);

    // No default function is called for this record; it starts zeroed.
    DndCnfg_t dnd{};
    LogCapture log;
    ASSERT_EQ(XmlParse_DndCnfg(path.c_str(), &dnd), 1);
    EXPECT_EQ(dnd.enableFlag, 1);
    EXPECT_EQ(dnd.selectedMsgIndex, 2);
    EXPECT_EQ(dnd.dndFor, 2);
    EXPECT_EQ(dnd.dndType, 1);
    EXPECT_STREQ(dnd.dndMsg[2], "In a meeting");
    // Message texts are cut to 16 characters, and "Away from my des" is exactly 16.
    EXPECT_STREQ(dnd.dndMsg[9], "Away from my des");

    DynamicLockCnfg_t lock{};
    ASSERT_EQ(XmlParse_DynamicLockCnfg(path.c_str(), &lock), 1);
    const int32_t levels[6] = {1, 2, 3, 4, 5, 6};
    // Compares the six levels as one block, so both their values and their order in the array
    // count.
    EXPECT_EQ(memcmp(lock.lockLevel, levels, sizeof levels), 0);
    EXPECT_EQ(lock.selectedLockLevel, 2);
    EXPECT_EQ(lock.lockTimer, 15);
    // The capture made before the DND parse is still active here. The level 4 is reported in the
    // log, while the stored selection is 2.
    EXPECT_TRUE(log.Has("DYN_LOCK Xml file with LOCK_LEVEL [4]"));

    HotlineCnfg_t hot;
    DefaultHotlineCnfg(&hot);
    ASSERT_EQ(XmlParse_HotlineCnfg(path.c_str(), &hot), 1);
    EXPECT_EQ(hot.type, 2);
    EXPECT_EQ(hot.tacId, 3);
    EXPECT_STREQ(hot.destNumber, "0123456789");
    EXPECT_EQ(hot.timer, 5);

    PresenceCnfg_t pres{};
    ASSERT_EQ(XmlParse_PresenceCnfg(path.c_str(), &pres), 1);
    EXPECT_EQ(pres.selectedIndex, 4);
    EXPECT_STREQ(pres.presenceStr[0], "Lunch");
    EXPECT_STREQ(pres.presenceStr[9], "Holiday");
}

// The same file is parsed for two server types, and the type number moves between two fields:
// qrbPortType for 9, portType for 3.
TEST(FeatureCnfg, TrunkReservationTypeWordFollowsTheServerType)
{
    std::string path = FixturePath("FeatureCnfg.xml");
    for (int serverType : {3, 9}) {
        SCOPED_TRACE(serverType);
        // Must be set before the defaults and the parse, since the mark of a free slot depends on
        // it: 25 for server type 9, 38 for 3.
        phoneCnfg.serverType = serverType;
        TrunkResCnfg_t res;
        DefaultTrunkResCnfg(&res);
        ASSERT_EQ(XmlParse_TrunkResCnfg(path.c_str(), &res), 1);
        // ids 7 and 3 fill slots 0 and 1, id 12 is skipped.
        uint32_t TrunkResEntry_t::*word = serverType == 9 ? &TrunkResEntry_t::qrbPortType : &TrunkResEntry_t::portType;
        // Pointers to members let one set of checks cover both server types: word is the field
        // that should be filled, other the one that must stay 0.
        uint32_t TrunkResEntry_t::*other = serverType == 9 ? &TrunkResEntry_t::portType : &TrunkResEntry_t::qrbPortType;
        EXPECT_EQ(res.entry[0].*word, 12u);
        EXPECT_EQ(res.entry[1].*word, 14u);
        EXPECT_EQ(res.entry[0].*other, 0u);
        EXPECT_STREQ(res.entry[0].portNumber, "101");
        EXPECT_STREQ(res.entry[1].portNumber, "102030");
        // Two valid ids use slots 0 and 1, so slot 2 is the first one still free.
        EXPECT_EQ(res.entry[2].*word, serverType == 9 ? 25u : 38u) << "free mark";
    }
    phoneCnfg.serverType = 0;
}

// A missing section, an empty one and a wrong root do not give the same result in each parser; the
// table below pins down what each returns.
TEST(FeatureCnfg, MissingSectionsAndLists)
{
    phonetest::TempPhoneRoot root;
    std::string empty = XmlFile(root, "<FEATURE_CNFG><OTHER/></FEATURE_CNFG>");
    CallFwdCnfg_t fwd;
    DefaultCallFwdCnfg(&fwd);
    // A file without the section counts as success and leaves the record at its defaults.
    EXPECT_EQ(XmlParse_CallFwdCnfg(empty.c_str(), &fwd), 1);
    EXPECT_EQ(fwd.enableFlag, 0);
    EXPECT_EQ(fwd.type, 1);
    EXPECT_EQ(fwd.destType, 4);

    // parse is a plain function pointer, so the lambdas in the table cannot capture anything. That
    // is why the records they fill are static.
    struct Case {
        const char *body;
        int (*parse)(const char *);
        int result;
    };
    static DndCnfg_t dnd;
    static PresenceCnfg_t pres;
    static HotlineCnfg_t hot;
    static TrunkResCnfg_t res;
    static DynamicLockCnfg_t lock;
    static CallFwdScheduledCnfg_t sch;
    // A missing section gives 1 for DND and DYN_LOCK but 0 for presence, hotline and trunk
    // reservation. A section that is there but lacks its list gives 0 for DND, DYN_LOCK and the
    // call-forward schedule, while an empty TRUNK_RES_STATUS still gives 1.
    const Case cases[] = {
        {"<FEATURE_CNFG/>", [](const char *p) { return XmlParse_DndCnfg(p, &dnd); }, 1},
        {"<FEATURE_CNFG><DND><STATUS>1</STATUS></DND></FEATURE_CNFG>", [](const char *p) { return XmlParse_DndCnfg(p, &dnd); }, 0},
        {"<FEATURE_CNFG/>", [](const char *p) { return XmlParse_PresenceCnfg(p, &pres); }, 0},
        {"<FEATURE_CNFG/>", [](const char *p) { return XmlParse_HotlineCnfg(p, &hot); }, 0},
        {"<OTHER_ROOT><HOTLINE/></OTHER_ROOT>", [](const char *p) { return XmlParse_HotlineCnfg(p, &hot); }, 0},
        {"<FEATURE_CNFG/>", [](const char *p) { return XmlParse_TrunkResCnfg(p, &res); }, 0},
        {"<FEATURE_CNFG><TRUNK_RES_STATUS/></FEATURE_CNFG>", [](const char *p) { return XmlParse_TrunkResCnfg(p, &res); }, 1},
        {"<FEATURE_CNFG/>", [](const char *p) { return XmlParse_DynamicLockCnfg(p, &lock); }, 1},
        {"<FEATURE_CNFG><DYN_LOCK><TOLL_CON/></DYN_LOCK></FEATURE_CNFG>", [](const char *p) { return XmlParse_DynamicLockCnfg(p, &lock); }, 0},
        {"<FEATURE_CNFG><CALL_FWD_SCHEDULE/></FEATURE_CNFG>", [](const char *p) { return XmlParse_CallFwdScheduledCnfg(p, &sch); }, 0},
        {"not xml at all", [](const char *p) { return XmlParse_CallFwdScheduledCnfg(p, &sch); }, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.parse(XmlFile(root, c.body).c_str()), c.result) << c.body;

    DndCnfg_t d{};
    std::string noType = XmlFile(root, "<FEATURE_CNFG><DND><STATUS>1</STATUS><MSG_ID id=\"0\">x</MSG_ID></DND></FEATURE_CNFG>");
    // Preset to nonzero values to prove that a DND section without a type resets both fields to 0
    // and does not keep the old ones. The single MSG_ID is what makes this parse succeed, unlike
    // the DND case in the table.
    d.dndFor = 7;
    d.dndType = 1;
    ASSERT_EQ(XmlParse_DndCnfg(noType.c_str(), &d), 1);
    EXPECT_EQ(d.dndFor, 0);
    EXPECT_EQ(d.dndType, 0);
}

// Parser and writer treat a long name differently: the parser cuts it to 24 characters and
// succeeds, while the writer refuses the whole record when a name has no room for its terminator.
TEST(FeatureCnfg, CallPickUpParsedCutButRefusedWhenTooLong)
{
    phonetest::TempPhoneRoot root;
    CallPickUpCnfg_t pick{};
    LogCapture log;
    ASSERT_EQ(XmlParse_ParseCallPickUpCnfg(XmlFile(root, Fixture("GroupCallPickup.xml")).c_str(), &pick), 1);
    EXPECT_STREQ(pick.entry[0].calledPartyName, "Alice with a name over 2");
    EXPECT_STREQ(pick.entry[0].referenceId, "REF1");
    EXPECT_STREQ(pick.entry[1].calledPartyName, "Carol");
    EXPECT_TRUE(log.Has("Get the Invalid id in Group Call PickUp Xml file [10]"));
    // The cut names fit, so this write succeeds and leaves the file that the refused write below
    // must not change.
    ASSERT_EQ(ValidateWriteCallPickUpCnfg(&pick), 1);

    memset(pick.entry[3].calledPartyName, 'x', 25);  // 25 characters, no NUL
    EXPECT_EQ(ValidateWriteCallPickUpCnfg(&pick), 0);
    CallPickUpCnfg_t stored;
    std::string image = root.readFile(std::string(kStagingDir) + "callpickup.cnfg");
    ASSERT_EQ(image.size(), sizeof stored);
    // One entry takes 145 bytes, so entry 3 starts at byte 435. Had the refused record reached the
    // file, an 'x' would stand there.
    EXPECT_EQ(image[3 * 145], '\0') << "the refused record was not written";
}

// The longest password accepted has 14 characters; 15 are refused and nothing is written.
TEST(FeatureCnfg, DynamicLockPasswordMustFitItsEncodedField)
{
    const struct {
        const char *password;
        int ok;
    } cases[] = {{"", 1}, {"4321", 1}, {"12345678901234", 1}, {"123456789012345", 0}};
    for (const auto &c : cases) {
        phonetest::TempPhoneRoot root;
        DynamicLockCnfg_t lock{};
        strcpy(lock.userPassword, c.password);
        LogCapture log;
        EXPECT_EQ(WriteDynamicLockCnfg(&lock, 0), c.ok) << c.password;
        std::string image = root.readFile(std::string(kCnfgDir) + "dynamicLock.cnfg");
        if (c.ok) {
            ASSERT_EQ(image.size(), 56u);
            // The encoded password starts at byte 29 and its field runs for 27 bytes to the end of
            // the 56-byte file. Its length is 24 for each accepted password, so it does not reveal
            // how long the password is.
            EXPECT_EQ(strnlen(image.data() + 29, 27), 24u) << "always the encoded form";
        } else {
            EXPECT_TRUE(image.empty());
        }
        // find() with an empty string matches at position 0 of any text, so the check would fail
        // for an empty password without anything having been logged.
        if (c.password[0] != '\0') {
            EXPECT_EQ(log.All().find(c.password), std::string::npos) << "never logged";
        }
    }
}

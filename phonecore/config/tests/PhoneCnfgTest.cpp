// Phone, SIP and general records: validation, passwords, parsers.
#include <cstring>
#include <functional>
#include <openssl/sha.h>

#include "CnfgTestUtil.h"
#include "config/FeatureCnfgStore.h"
#include "config/PhoneCnfgStore.h"

using namespace cfgtest;

namespace {
// Checks which phone, SIP and general records are accepted, how passwords are stored and handed
// on, and what the XML parsers make of good and bad files. The two builders return records that
// pass validation, so a table row needs to change only what it is about. Writes go to a
// TempPhoneRoot, where the presence of a file shows whether a record was accepted. The general
// record tests also depend on remembered passwords that outlive a test, which is why they clear or
// set them before the first write.
PhoneCnfg_t ValidPhone()
{
    PhoneCnfg_t r;
    PreparePhoneCnfg(&r);
    r.timeZone = 1;
    strcpy(r.emergencyNumber[0], "112");
    return r;
}

// Several values sit on their lower limit: an invite timer of 9 and a keep-alive timer of 0 are
// refused below, while 10 and 1 pass. The zeroed record also gives the transport, the tos values
// and the flags a valid 0.
SipCnfg_t ValidSip()
{
    SipCnfg_t r{};
    strcpy(r.userId, "201");
    strcpy(r.regServerAddr, "pbx");
    strcpy(r.authPswd, "pw");
    r.InviteTimer = r.ProvisionalTimer = r.GeneralRequestTimer = 10;
    r.regServerPort = 5060;
    r.keepAliveTimer = 1;
    r.rtp.port = 1024;
    return r;
}

std::string Sha256Hex(const std::string &s)
{
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(s.data()), s.size(), d);
    char hex[2 * SHA256_DIGEST_LENGTH + 1];
    // Each step writes two digits and a terminator, and the next step overwrites that terminator.
    // The last one lands in the extra byte, so 32 digest bytes need 65 characters.
    for (int i = 0; i < SHA256_DIGEST_LENGTH; i++)
        snprintf(hex + 2 * i, 3, "%02x", d[i]);
    return hex;
}
}  // namespace

TEST(PhoneCnfg, PhoneValidationRefusesExactlyTheStatedValues)
{
    // A null log text means that the row makes no claim about the log.
    struct Case {
        const char *what;
        std::function<void(PhoneCnfg_t &)> change;
        int ok;
        const char *log;
    };
    // Most limits are tested as a pair, the last accepted value and the first refused one, such as
    // 125 and 126 for the time zone. The check of the emergency numbers ends at the first empty
    // entry, so a faulty second number passes once the first is empty.
    const Case cases[] = {
        {"valid", [](PhoneCnfg_t &) {}, 1, nullptr},
        {"language 6", [](PhoneCnfg_t &r) { r.language = 6; }, 1, nullptr},
        {"language 7", [](PhoneCnfg_t &r) { r.language = 7; }, 0, "Invalid language-7 in validatePhoneCnfg"},
        {"key 200", [](PhoneCnfg_t &r) { r.keyMap[85] = 200; }, 1, nullptr},
        {"key 201", [](PhoneCnfg_t &r) { r.keyMap[85] = 201; }, 0, "Invalid Key-201 at index [85]in ValidateKeyMapCnfg"},
        {"time zone 0", [](PhoneCnfg_t &r) { r.timeZone = 0; }, 0, "Invalid timeZone in validatePhoneCnfg"},
        {"time zone 125", [](PhoneCnfg_t &r) { r.timeZone = 125; }, 1, nullptr},
        {"time zone 126", [](PhoneCnfg_t &r) { r.timeZone = 126; }, 0, "Invalid timeZone"},
        {"dst 2", [](PhoneCnfg_t &r) { r.dstEnbleFlg = 2; }, 0, "Invalid dstEnbleFlg"},
        {"cpt 39", [](PhoneCnfg_t &r) { r.cptType = 39; }, 1, nullptr},
        {"cpt 40", [](PhoneCnfg_t &r) { r.cptType = 40; }, 0, "Invalid cptType"},
        {"server type 10", [](PhoneCnfg_t &r) { r.serverType = 10; }, 1, nullptr},
        {"server type 11", [](PhoneCnfg_t &r) { r.serverType = 11; }, 0, "Invalid Server Type"},
        {"emergency letters", [](PhoneCnfg_t &r) { strcpy(r.emergencyNumber[1], "11a"); }, 0,
         "Invalid number - 11a in validateEmergencyNumber"},
        {"emergency after an empty one", [](PhoneCnfg_t &r) { strcpy(r.emergencyNumber[1], "11a"); r.emergencyNumber[0][0] = 0; }, 1, nullptr},
        {"emergency digits", [](PhoneCnfg_t &r) { strcpy(r.emergencyNumber[0], "0123456789"); }, 1, nullptr},
    };
    for (const Case &c : cases) {
        // A new root for each row ensures that a phone.cnfg found afterwards was written by this
        // row and is not left over from an accepted one before it.
        phonetest::TempPhoneRoot root;
        PhoneCnfg_t r = ValidPhone();
        c.change(r);
        LogCapture log;
        EXPECT_EQ(ValidateWritePhoneCnfg(&r), c.ok) << c.what;
        EXPECT_EQ(root.exists(std::string(kCnfgDir) + "phone.cnfg"), c.ok == 1) << c.what;
        if (c.log) {
            EXPECT_TRUE(log.Has(c.log)) << c.what << "\n" << log.All();
        }
    }
}

TEST(PhoneCnfg, SipValidationRefusesExactlyTheStatedValues)
{
    struct Case {
        const char *what;
        std::function<void(SipCnfg_t &)> change;
        int ok;
    };
    // The keep-alive timer is checked even when its flag is off, so 0 is refused there too, while
    // a transport of -1 passes. The password rows write no terminator of their own; for 24 and 30
    // characters the zeroed rest of the field ends the string, and at 31 the password must be
    // refused.
    const Case cases[] = {
        {"valid", [](SipCnfg_t &) {}, 1},
        {"empty user", [](SipCnfg_t &r) { r.userId[0] = 0; }, 0},
        {"transport 3", [](SipCnfg_t &r) { r.transport = 3; }, 0},
        {"transport -1", [](SipCnfg_t &r) { r.transport = -1; }, 1},
        {"invite 9", [](SipCnfg_t &r) { r.InviteTimer = 9; }, 0},
        {"invite 180", [](SipCnfg_t &r) { r.InviteTimer = 180; }, 1},
        {"invite 181", [](SipCnfg_t &r) { r.InviteTimer = 181; }, 0},
        {"provisional 181", [](SipCnfg_t &r) { r.ProvisionalTimer = 181; }, 0},
        {"general 60", [](SipCnfg_t &r) { r.GeneralRequestTimer = 60; }, 1},
        {"general 61", [](SipCnfg_t &r) { r.GeneralRequestTimer = 61; }, 0},
        {"empty registrar", [](SipCnfg_t &r) { r.regServerAddr[0] = 0; }, 0},
        {"port 1023", [](SipCnfg_t &r) { r.regServerPort = 1023; }, 0},
        {"port 65534", [](SipCnfg_t &r) { r.regServerPort = 65534; }, 1},
        {"port 65535", [](SipCnfg_t &r) { r.regServerPort = 65535; }, 0},
        {"tos 63", [](SipCnfg_t &r) { r.tos = 63; }, 1},
        {"tos 64", [](SipCnfg_t &r) { r.tos = 64; }, 0},
        {"keep-alive flag 2", [](SipCnfg_t &r) { r.keepAliveEnableFlag = 2; }, 0},
        {"keep-alive timer 0, disabled", [](SipCnfg_t &r) { r.keepAliveTimer = 0; r.keepAliveEnableFlag = 0; }, 0},
        {"keep-alive timer 1000", [](SipCnfg_t &r) { r.keepAliveTimer = 1000; }, 0},
        {"rtp port 65535", [](SipCnfg_t &r) { r.rtp.port = 65535; }, 0},
        {"rtp tos 64", [](SipCnfg_t &r) { r.rtp.tos = 64; }, 0},
        {"password of 24", [](SipCnfg_t &r) { memset(r.authPswd, 'p', 24); }, 1},
        {"password of 30", [](SipCnfg_t &r) { memset(r.authPswd, 'p', 30); }, 1},
        {"password of 31 does not fit", [](SipCnfg_t &r) { memset(r.authPswd, 'p', 31); }, 0},
    };
    for (const Case &c : cases) {
        phonetest::TempPhoneRoot root;
        SipCnfg_t r = ValidSip();
        c.change(r);
        // Cleared so that the comparison below cannot succeed on the record that an earlier row
        // left in memory.
        memset(&sipCnfg, 0, sizeof sipCnfg);
        EXPECT_EQ(ValidateWriteSipCnfg(&r), c.ok) << c.what;
        EXPECT_EQ(root.exists(std::string(kCnfgDir) + "sip.cnfg"), c.ok == 1) << c.what;
        if (c.ok) {
            EXPECT_EQ(memcmp(&sipCnfg, &r, sizeof r), 0) << "memory keeps the plain record";
            // Replaces the record in memory by the stored one, so the password checked next has
            // gone through the file and not merely stayed where it was.
            ASSERT_EQ(ReadSipCnfg(), 1);
            EXPECT_STREQ(sipCnfg.authPswd, r.authPswd) << c.what;
        }
    }
}

TEST(PhoneCnfg, SipPasswordNeverLogged)
{
    phonetest::TempPhoneRoot root;
    SipCnfg_t r = ValidSip();
    strcpy(r.authPswd, "TopSecret9");
    LogCapture log;
    ASSERT_EQ(ValidateWriteSipCnfg(&r), 1);
    // Makes sure that the password line is logged at all. Without it the two searches below would
    // also succeed on an empty log.
    EXPECT_TRUE(log.Has("authPswd-"));
    std::string image = root.readFile(std::string(kCnfgDir) + "sip.cnfg");
    // The stored password text starts at byte 33 of the image, and building the string from a
    // pointer ends it at the first zero byte. If the layout before the password changes, this
    // offset must follow.
    std::string encoded(image.data() + 33);
    EXPECT_EQ(log.All().find("TopSecret9"), std::string::npos);
    EXPECT_EQ(log.All().find(encoded), std::string::npos);
}

TEST(PhoneCnfg, GeneralRecordPasswords)
{
    phonetest::TempPhoneRoot root;
    // Forgets passwords remembered from earlier tests. If they happened to equal the ones below,
    // the write would run no command and the count of calls would be wrong.
    ClearGenCnfgPasswords();
    GenCnfg_t gen{};
    strcpy(gen.ftpPassword, "Adm1n");
    strcpy(gen.userPassword, "1234");

    // A changing write: the file first, then the account password through
    // the tool on its standard input.
    LogCapture log;
    ASSERT_EQ(ValidateWriteGenCnfg(&gen, 1), 1);
    // With 1 as the second argument the file goes to the staging folder; the write with 0 further
    // down is looked for in the configuration folder.
    EXPECT_TRUE(root.exists(std::string(kStagingDir) + "general.cnfg"));
    std::vector<std::string> calls = root.toolCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "chpasswd");
    EXPECT_EQ(root.readFile("/etc/shadow.standin"), "se:" + Sha256Hex("Adm1n") + "\n");
    EXPECT_EQ(log.All().find("Adm1n"), std::string::npos);
    for (const auto &c : calls)
        EXPECT_EQ(c.find("Adm1n"), std::string::npos);

    // Same passwords again: no command.
    ASSERT_EQ(ValidateWriteGenCnfg(&gen, 0), 1);
    // Still the two calls of the first write, because the passwords equal the remembered ones. The
    // file is written all the same, and its first 52 bytes are compared with the golden image.
    EXPECT_EQ(root.toolCalls().size(), 2u);
    EXPECT_TRUE(SameImage(root.readFile(std::string(kCnfgDir) + "general.cnfg").substr(0, 52),
                          Golden("general").substr(0, 52)));

    // Start-up primes the remembered passwords from the stored file.
    ClearGenCnfgPasswords();
    root.writeFile(std::string(kCnfgDir) + "general.cnfg", Golden("general"));
    ReadFeatureCnfg();
    ASSERT_EQ(ValidateWriteGenCnfg(&gen, 0), 1);
    EXPECT_EQ(root.toolCalls().size(), 2u);

    // Refused silently, nothing run.
    const char *refused[] = {"", "a&b", "a<b", "a>b", "a\xe9", "new\nroot:x", "123456789012345"};
    // The refused values are an empty password, the three markup characters, a byte outside ASCII,
    // a line break and a text of 15 characters. The line break matters because chpasswd reads one
    // account per line, so the rest would count as a second entry. A refusal must come before the
    // tool is run, hence the unchanged count.
    for (const char *pw : refused) {
        GenCnfg_t bad = gen;
        memset(bad.ftpPassword, 0, sizeof bad.ftpPassword);
        strcpy(bad.ftpPassword, pw);
        LogCapture quiet;
        EXPECT_EQ(ValidateWriteGenCnfg(&bad, 0), 0) << pw;
        EXPECT_EQ(root.toolCalls().size(), 2u) << pw;
    }
}

TEST(PhoneCnfg, FailedPasswordChangeIsReportedAndRetried)
{
    phonetest::TempPhoneRoot root;
    ClearGenCnfgPasswords();
    GenCnfg_t gen{};
    strcpy(gen.ftpPassword, "Adm1n");
    strcpy(gen.userPassword, "1234");
    // The account tool fails: a file where its folder should be.
    root.writeFile("/etc", "x");
    // The result covers the account change as well as the file: if the tool fails, the write as a
    // whole reports 0.
    EXPECT_EQ(ValidateWriteGenCnfg(&gen, 0), 0);
    size_t calls = root.toolCalls().size();
    EXPECT_GE(calls, 1u);
    // The remembered passwords were kept, so the next write runs it again.
    unlink(root.path("/etc").c_str());
    EXPECT_EQ(ValidateWriteGenCnfg(&gen, 0), 1);
    // Only growth is checked, not an exact number. Had the failed attempt already stored the new
    // passwords as remembered, this write would see no change and run nothing.
    EXPECT_GT(root.toolCalls().size(), calls);
    EXPECT_EQ(root.readFile("/etc/shadow.standin"), "se:" + Sha256Hex("Adm1n") + "\n");
}

TEST(PhoneCnfg, GeneralParserKeepsTheStoredPasswordsWhenAbsent)
{
    phonetest::TempPhoneRoot root;
    RememberGenCnfgPasswords("Stored1", "9876");
    GenCnfg_t gen{};
    // Must come before the parse. The parser leaves a field alone when its element is absent, so
    // the preset Stored1 survives, while the user password present in the file replaces 9876.
    PresetGenCnfgPasswords(&gen);
    std::string path = XmlFile(root, "<FEATURE_CNFG><GEN_PARA><SYS_USER_PSWD>123456</SYS_USER_PSWD>"
                                     "<KEYPAD_LOCK>1</KEYPAD_LOCK></GEN_PARA></FEATURE_CNFG>");
    ASSERT_EQ(XmlParse_GenCnfg(path.c_str(), &gen), 1);
    EXPECT_STREQ(gen.ftpPassword, "Stored1");
    EXPECT_STREQ(gen.userPassword, "1234") << "cut to 4 characters";
    EXPECT_EQ(gen.keypadLock, 1);

    // Not preset this time, so the passwords and counts found here can only come from the fixture.
    GenCnfg_t full{};
    ASSERT_EQ(XmlParse_GenCnfg(XmlFile(root, Fixture("FeatureCnfg.xml")).c_str(), &full), 1);
    EXPECT_STREQ(full.ftpPassword, "Adm1n");
    EXPECT_STREQ(full.acbName, "Reception");
    EXPECT_EQ(full.vmsCount, 3);
    EXPECT_EQ(full.msgWaitCount, 4);
    EXPECT_EQ(XmlParse_GenCnfg(XmlFile(root, "<IP_PHONE_CNFG/>").c_str(), &full), 0);
    // Keeps Stored1 and 9876 from reaching tests that run later in the same process.
    ClearGenCnfgPasswords();
}

TEST(PhoneCnfg, PhoneParser)
{
    PhoneCnfg_t r;
    PreparePhoneCnfg(&r);
    LogCapture log;
    ASSERT_EQ(XmlParse_PhoneCnfg(FixturePath("PhoneCnfg.xml").c_str(), &r), 1);
    EXPECT_EQ(r.language, 2);
    EXPECT_EQ(r.cptType, 39);
    EXPECT_EQ(r.keyMap[0], 17);
    // Only the low byte of the id counts: 277 is 256 + 21, so the value goes to entry 21. An id of
    // 22 is past the last provisioned entry, so entry 22 keeps the 200 it had after
    // PreparePhoneCnfg.
    EXPECT_EQ(r.keyMap[21], 9) << "id 277 has the low byte 21";
    EXPECT_EQ(r.keyMap[22], 200) << "id 22 is skipped";
    EXPECT_TRUE(log.Has("Get the Invalid id for KeyMap in Phone Cnfg Xml file [22]"));
    EXPECT_EQ(r.globalDirProgEnableFlag[2], 1);
    EXPECT_EQ(r.globalDirProgEnableFlag[0], 0);
    EXPECT_EQ(r.globalDirPart1[0], 1);
    EXPECT_EQ(r.globalDirPart2[1], 1);
    EXPECT_EQ(r.globalDirPart3[2], 1);
    // The place in the array follows from the id, one less than it: id 3 is at index 2 and id 6 at
    // index 5. Entries without an element keep id 0.
    EXPECT_EQ(r.trunkAccessCode[2].tacId, 3);
    EXPECT_STREQ(r.trunkAccessCode[2].code, "123456");
    EXPECT_EQ(r.trunkAccessCode[5].tacId, 6);
    EXPECT_EQ(r.trunkAccessCode[0].tacId, 0);
    EXPECT_EQ(r.menuCos[0][0], 1);
    EXPECT_EQ(r.menuCos[0][49], 2);
    EXPECT_EQ(r.menuCos[1][3], 17);
    EXPECT_EQ(r.menuCos[2][0], 200);
    EXPECT_STREQ(r.emergencyNumber[0], "112");
    EXPECT_STREQ(r.emergencyNumber[1], "0911234567") << "document order, cut to 10";
    EXPECT_EQ(r.emergencyNumber[2][0], 0);
    EXPECT_EQ(r.timeZone, 50u);
    EXPECT_EQ(r.dstEnbleFlg, 1);
    EXPECT_EQ(r.serverType, 9);
    EXPECT_EQ(r.doorCos, 1);

    phonetest::TempPhoneRoot root;
    // The parser accepts server type 9 but fails on 10, which is stricter than the validation
    // above, where 10 passes. A file with another root element, or with no XML in it, gives 0 as
    // well.
    const struct {
        const char *body;
        int result;
    } cases[] = {
        {"<IP_PHONE_CNFG><SERVER_TYPE>10</SERVER_TYPE></IP_PHONE_CNFG>", 0},
        {"<IP_PHONE_CNFG><SERVER_TYPE>9</SERVER_TYPE></IP_PHONE_CNFG>", 1},
        {"<SIP_CNFG/>", 0},
        {"plain text", 0},
    };
    for (const auto &c : cases) {
        PhoneCnfg_t p;
        PreparePhoneCnfg(&p);
        EXPECT_EQ(XmlParse_PhoneCnfg(XmlFile(root, c.body).c_str(), &p), c.result) << c.body;
    }
    EXPECT_EQ(XmlParse_PhoneCnfg("/no/such/file.xml", &r), 0);
}

TEST(PhoneCnfg, FullListsAreNoCountError)
{
    // Produces n elements with the ids 0 to n - 1, each with the value 1, so the last valid entry
    // can be checked after the parse.
    auto ids = [](int n) {
        std::string out;
        for (int i = 0; i < n; i++)
            out += "<ID id=\"" + std::to_string(i) + "\">1</ID>";
        return out;
    };
    phonetest::TempPhoneRoot root;
    // The first row fills both lists exactly and must log nothing; the second has one element too
    // many in each. Even then the parse succeeds and the last provisioned key is stored, so an
    // overlong list costs only its surplus.
    struct Case {
        int keys, cos;
        bool keyError, cosError;
    } cases[] = {
        { PHONE_KEY_MAP_PROVISIONED, PHONE_MENU_COS_MAX, false, false },
        { PHONE_KEY_MAP_PROVISIONED + 1, PHONE_MENU_COS_MAX + 1, true, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        std::string body = "<IP_PHONE_CNFG><KEYMAP>" + ids(c.keys) + "</KEYMAP><COS><WH>" + ids(c.cos) +
                           "</WH></COS><SERVER_TYPE>1</SERVER_TYPE></IP_PHONE_CNFG>";
        PhoneCnfg_t p;
        PreparePhoneCnfg(&p);
        LogCapture log;
        ASSERT_EQ(XmlParse_PhoneCnfg(XmlFile(root, body.c_str()).c_str(), &p), 1);
        EXPECT_EQ(log.Has("invalid count for Key Map [22]"), c.keyError) << log.All();
        EXPECT_EQ(log.Has("invalid count for Cos [50]"), c.cosError) << log.All();
        EXPECT_EQ(p.keyMap[PHONE_KEY_MAP_PROVISIONED - 1], 1);
    }
}

TEST(PhoneCnfg, SipParser)
{
    SipCnfg_t r{};
    ASSERT_EQ(XmlParse_SipCnfg(FixturePath("SipCnfg.xml").c_str(), &r), 1);
    // The name in the fixture is longer than the field and is cut after 18 characters, in the
    // middle of a word.
    EXPECT_STREQ(r.name, "Desk 201 with a lo");
    EXPECT_STREQ(r.userId, "201");
    EXPECT_STREQ(r.authPswd, "pa'ss&<1>");
    EXPECT_EQ(r.transport, 2);
    EXPECT_EQ(r.InviteTimer, 32);
    EXPECT_EQ(r.regServerPort, 5060);
    EXPECT_EQ(r.keepAliveTimer, 30);
    EXPECT_EQ(r.rtp.port, 10000);
    EXPECT_EQ(r.rtp.tos, 46);
    // The parsed record written gives the golden image.
    phonetest::TempPhoneRoot root;
    // Clears the whole field before the shorter name goes in. Otherwise the end of the longer name
    // would stay behind the terminator and could make the written image differ from the golden
    // one.
    memset(r.name, 0, sizeof r.name);
    strcpy(r.name, "Desk 201");
    ASSERT_EQ(ValidateWriteSipCnfg(&r), 1);
    EXPECT_TRUE(SameImage(root.readFile(std::string(kCnfgDir) + "sip.cnfg"), Golden("sip")));
}

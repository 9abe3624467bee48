// Store rules: images as written against the golden images, readers on
// missing, short, longer and wrongly versioned files, staging, start-up
// chain.
#include <atomic>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "CnfgTestUtil.h"
#include "config/CnfgStartup.h"
#include "config/CnfgStore.h"
#include "config/ContactCnfgStore.h"
#include "config/FeatureCnfgStore.h"
#include "config/LanguageStrStore.h"
#include "config/ListCnfgStore.h"
#include "config/PhoneCnfgStore.h"

using namespace cfgtest;

namespace {
// Serves both the single forwarding record and the entries of the scheduled one. The number goes
// through SetText, so the rest of the field is zero, as a byte-for-byte comparison needs.
void CallFwdEntry(CallFwdCnfg_t &e, uint8_t en, int32_t type, uint8_t tac, int32_t dt, const char *dest, uint8_t dual)
{
    e.enableFlag = en;
    e.type = type;
    e.trunkAccCode = tac;
    e.destType = dt;
    SetText(e.destNumber, dest);
    e.dualRingEnableFlag = dual;
}

// The sample records of make_golden.py, filled through the headers.
int WritePhone()
{
    // The braces set every field not named below to zero. The sample has to agree with the golden
    // image byte for byte, so a value changed here needs a new image too.
    PhoneCnfg_t r{};
    r.language = 2;
    // Other tests depend on this 9: the loader test and the chain tests use it to tell that
    // phone.cnfg was loaded.
    r.serverType = 9;
    r.menuCos[1][3] = 17;
    r.keyMap[21] = 200;
    r.keyMap[85] = 12;
    SetText(r.emergencyNumber[0], "112");
    SetText(r.emergencyNumber[1], "0911");
    r.timeZone = 50;
    r.dstEnbleFlg = 1;
    r.cptType = 39;
    r.globalDirProgEnableFlag[2] = 1;
    r.trunkAccessCode[2].tacId = 3;
    SetText(r.trunkAccessCode[2].code, "123456");
    r.globalDirPart1[0] = 1;
    r.globalDirPart2[1] = 1;
    r.globalDirPart3[2] = 1;
    r.doorCos = 1;
    return ValidateWritePhoneCnfg(&r);
}

SipCnfg_t SampleSip()
{
    SipCnfg_t r{};
    SetText(r.userId, "201");
    SetText(r.name, "Desk 201");
    SetText(r.authId, "201");
    // The quote, the ampersand and the angle brackets must be stored as they are; the start-up
    // chain test reads this password back unchanged.
    SetText(r.authPswd, "pa'ss&<1>");
    r.transport = 2;
    r.srtpEnableFlag = 1;
    r.InviteTimer = 32;
    r.ProvisionalTimer = 60;
    r.GeneralRequestTimer = 30;
    SetText(r.regServerAddr, "pbx.example.test");
    r.regServerPort = 5060;
    r.tos = 46;
    r.keepAliveEnableFlag = 1;
    r.keepAliveTimer = 30;
    r.rtp.port = 10000;
    r.rtp.tos = 46;
    return r;
}

int WriteSip()
{
    SipCnfg_t r = SampleSip();
    return ValidateWriteSipCnfg(&r);
}

int WriteGeneral()
{
    GenCnfg_t r{};
    SetText(r.ftpPassword, "Adm1n");
    SetText(r.userPassword, "1234");
    r.alarmType = 1;
    r.walkinStatus = 1;
    r.lcsStatus = 1;
    SetText(r.acbNumber, "2001");
    SetText(r.acbName, "Reception");
    r.vmsCount = 3;
    r.msgWaitCount = 4;
    r.keypadLock = 1;
    // The 0 is the staging flag, here and in the writers below: the image goes to the
    // configuration folder and not to the staging folder.
    return ValidateWriteGenCnfg(&r, 0);
}

int WriteCallFwd()
{
    CallFwdCnfg_t r{};
    // The staging and concurrency tests fill their record with these same values and compare it
    // with the same golden image, so the three places must change together.
    CallFwdEntry(r, 1, 3, 2, 2, "5551234", 1);
    return WriteCallFwdCnfg(&r, 0);
}

int WriteCallFwdScheduled()
{
    CallFwdScheduledCnfg_t r{};
    // Entry 0 stays empty, so an entry written to the wrong position shows up as a difference from
    // the golden image.
    CallFwdEntry(r.entry[1], 1, 2, 1, 1, "300", 0);
    CallFwdEntry(r.entry[2], 1, 4, 1, 0, "0", 1);
    return WriteCallFwdScheduledCnfg(&r, 0);
}

int WriteCallFwdNotRegister()
{
    CallFwdNotRegisterCnfg_t r{};
    r.entry[3].enableFlag = 1;
    r.entry[3].trunkAccCode = 2;
    r.entry[3].destType = 2;
    SetText(r.entry[3].destNumber, "700");
    return WriteCallFwdNotRegisterCnfg(&r, 0);
}

int WriteDnd()
{
    DndCnfg_t r{};
    SetText(r.dndMsg[2], "In a meeting");
    SetText(r.dndMsg[9], "Away");
    r.enableFlag = 1;
    r.selectedMsgIndex = 2;
    r.dndFor = 1;
    r.dndType = 1;
    return WriteDndCnfg(&r, 0);
}

int WriteDynamicLock()
{
    DynamicLockCnfg_t r{};
    // The levels become 1 to 6, all different, so a change in their order is visible in the image.
    for (int i = 0; i < 6; i++)
        r.lockLevel[i] = i + 1;
    r.selectedLockLevel = 2;
    r.lockTimer = 15;
    SetText(r.userPassword, "4321");
    // The result is held back until the password has been checked, so a writer that altered the
    // caller's record in place would be noticed here.
    int ok = WriteDynamicLockCnfg(&r, 0);
    EXPECT_STREQ(r.userPassword, "4321") << "the caller's record keeps the plain password";
    return ok;
}

int WriteHotline()
{
    HotlineCnfg_t r{};
    r.enableFlag = 1;
    r.type = 2;
    r.tacId = 3;
    SetText(r.destNumber, "0123456789");
    r.timer = 5;
    return WriteHotlineCnfg(&r, 0);
}

int WritePresence()
{
    PresenceCnfg_t r{};
    r.selectedIndex = 4;
    SetText(r.presenceStr[0], "Lunch");
    SetText(r.presenceStr[9], "Holiday");
    return WritePresenceCnfg(&r, 0);
}

int WriteTrunkRes()
{
    TrunkResCnfg_t r{};
    r.entry[1].portType = 12;
    r.entry[1].qrbPortType = 25;
    SetText(r.entry[1].portNumber, "101");
    return WriteTrunkResCnfg(&r, 0);
}

int WriteCallPickUp()
{
    CallPickUpCnfg_t r{};
    CallPickUpEntry_t &e = r.entry[1];
    SetText(e.calledPartyName, "Alice");
    SetText(e.calledPartyNumber, "201");
    SetText(e.callingPartyName, "Bob");
    SetText(e.callingPartyNumber, "0049301234");
    SetText(e.referenceId, "REF1");
    // This writer takes no staging flag; the golden test looks for its file in the staging folder.
    return ValidateWriteCallPickUpCnfg(&r);
}

int WriteAlarm()
{
    // The writer gets a pointer and no count, so the table must have its full length even though
    // two entries are used. The vector starts with all entries zero. The same holds for the other
    // table writers below.
    std::vector<AlarmCnfg_t> t(ALARM_CNFG_MAX);
    // The values are matched by position, so they depend on the order in which the fields of
    // AlarmCnfg_t are declared. The inner braces fill a member of its own.
    t[0] = {6, 0, {0, 0}, 1, 2};
    t[5] = {7, 30, {0, 0}, 2, 1};
    return ValidateWriteAlarmCnfg(t.data(), 0);
}

int WriteReminder()
{
    std::vector<ReminderCnfg_t> t(REMINDER_CNFG_MAX);
    t[1] = {24, 12, 2026, 9, 15, {0, 0}, 1};
    return ValidateWriteReminderCnfg(t.data(), 0);
}

int WriteAutoRedial()
{
    std::vector<AutoRedialCnfg_t> t(AUTO_REDIAL_CNFG_MAX);
    SetText(t[1].name, "Carol");
    SetText(t[1].number, "0301234567");
    return WriteAutoRedialCnfg(t.data(), 0);
}

int WriteAccountCode()
{
    std::vector<AccountCodeCnfg_t> t(ACCOUNT_CODE_CNFG_MAX);
    SetText(t[0].name, "Project A");
    t[0].number = 42;
    // The whole table is written, although the reader test further down shows that ReadActCodeCnfg
    // is content with the first 16 bytes.
    return ValidateWriteActCodeCnfg(t.data(), 0);
}

int WriteMessageWait()
{
    std::vector<MessageWaitCnfg_t> t(MESSAGE_WAIT_CNFG_MAX);
    SetText(t[3].number, "2005");
    return ValidateWriteMessageWaitCnfg(t.data(), 0);
}

int WritePageZone()
{
    std::vector<PageZoneCnfg_t> t(PAGE_ZONE_CNFG_MAX);
    SetText(t[2].name, "Floor 2");
    t[2].number = 12;
    // The sample sets no version, yet the file starts with a version byte: the reader test expects
    // 1 there and a size of 1 + 1800 = 1801 bytes.
    return ValidateWritePageZoneCnfg(t.data(), 0);
}

int WriteTrunkName()
{
    std::vector<TrunkNameCnfg_t> t(TRUNK_NAME_CNFG_MAX);
    // Entries far apart in the table, 128 and 472, make a wrong entry size show up as a growing
    // shift in the image.
    SetText(t[128].name, "BRI-1");
    t[128].number = 801;
    SetText(t[472].name, "LD-9");
    t[472].number = 9999;
    return ValidateWriteTrunkNameCnfg(t.data(), 0);
}

int WriteStation()
{
    std::vector<StationContactCnfg_t> t(STATION_CONTACT_CNFG_MAX);
    SetText(t[1].name, "Front desk");
    SetText(t[1].number, "100");
    t[1].portType = 11;
    return WriteStationContactCnfg(t.data(), 0);
}

int WriteGlobal1()
{
    std::vector<GlobalContactCnfg_t> t(GLOBAL_CONTACT1_CNFG_MAX);
    SetText(t[2].name, "Plumber");
    SetText(t[2].number, "0301112223");
    t[2].index = 77;
    // Only the first of the five tables is given and the others are null; the golden case checks
    // globalContact1.cnfg alone.
    return WriteGlobalContactCnfg(t.data(), nullptr, nullptr, nullptr, nullptr, 0);
}

int WriteLanguage()
{
    // The record goes on the heap because it is large: its file is 492002 bytes long. The braces
    // zero it, as for the records on the stack.
    std::unique_ptr<LanguageStrCnfg_t> t(new LanguageStrCnfg_t{});
    t->version = 1;
    t->revision = 5;
    SetText(t->str[LANGUAGE_ENGLISH][0], "Hello");
    // Lies deep inside the image. The start-up chain test reads this string back to show that the
    // table was loaded that far.
    SetText(t->str[LANGUAGE_ITALIAN][1999], "Ciao");
    return WriteLanguageStrCnfg(t.get());
}

int WriteServerMac()
{
    // "0" is also what a stopped start-up chain leaves in this file, so the chain test compares
    // its result with the golden image of this case.
    return SetServerMacAddrCnfg("0");
}

// Ties a golden image, named without its extension, to the file it describes and to the function
// that writes the sample. write returns 1 on success.
struct GoldenCase {
    const char *golden;
    const char *file;
    std::function<int()> write;
};

const GoldenCase goldenCases[] = {
    {"phone", "phone.cnfg", WritePhone},
    {"sip", "sip.cnfg", WriteSip},
    {"general", "general.cnfg", WriteGeneral},
    {"callFwd", "callFwd.cnfg", WriteCallFwd},
    {"callFwdScheduled", "callFwdScheduled.cnfg", WriteCallFwdScheduled},
    {"callFwdNotRegister", "callFwdNotRegister.cnfg", WriteCallFwdNotRegister},
    {"dnd", "dnd.cnfg", WriteDnd},
    {"dynamicLock", "dynamicLock.cnfg", WriteDynamicLock},
    {"hotline", "hotline.cnfg", WriteHotline},
    {"presence", "presence.cnfg", WritePresence},
    {"trunkRes", "trunkRes.cnfg", WriteTrunkRes},
    {"callpickup", "callpickup.cnfg", WriteCallPickUp},
    {"alarm", "alarm.cnfg", WriteAlarm},
    {"reminder", "reminder.cnfg", WriteReminder},
    {"autoRedial", "autoRedial.cnfg", WriteAutoRedial},
    {"accountCode", "accountCode.cnfg", WriteAccountCode},
    {"messagewait", "messagewait.cnfg", WriteMessageWait},
    {"pagezone", "pagezone.cnfg", WritePageZone},
    {"trunknamelist", "trunknamelist.cnfg", WriteTrunkName},
    {"stationContact", "stationContact.cnfg", WriteStation},
    {"globalContact1", "globalContact1.cnfg", WriteGlobal1},
    {"languageString", "languageString.cnfg", WriteLanguage},
    {"serverMacAddr", "serverMacAddr.cnfg", WriteServerMac},
};

}  // namespace

TEST(CnfgImage, WrittenImagesMatchTheGoldenImages)
{
    for (const GoldenCase &c : goldenCases) {
        SCOPED_TRACE(c.golden);
        // A new root for each case means that the file read back can only come from this case's
        // writer.
        phonetest::TempPhoneRoot root;
        ClearGenCnfgPasswords();
        ASSERT_EQ(c.write(), 1);
        // The call pick-up list is only ever a staging copy.
        std::string dir = std::string(c.file) == "callpickup.cnfg" ? kStagingDir : kCnfgDir;
        EXPECT_TRUE(SameImage(root.readFile(dir + c.file), Golden(c.golden)));
    }
}

TEST(CnfgImage, StagingFlagOneWritesOnlyTheStagingCopy)
{
    // Only the value 1 selects the staging folder. The row with 2 pins that other non-zero values
    // are treated like 0 and write the live file.
    const struct {
        unsigned char staging;
        const char *dir;
        const char *otherDir;
    } cases[] = {{1, kStagingDir, kCnfgDir}, {0, kCnfgDir, kStagingDir}, {2, kCnfgDir, kStagingDir}};
    for (const auto &c : cases) {
        phonetest::TempPhoneRoot root;
        CallFwdCnfg_t r{};
        CallFwdEntry(r, 1, 3, 2, 2, "5551234", 1);
        ASSERT_EQ(WriteCallFwdCnfg(&r, c.staging), 1);
        EXPECT_TRUE(SameImage(root.readFile(std::string(c.dir) + "callFwd.cnfg"), Golden("callFwd")));
        // The flag is an unsigned char and would be printed as a character without the cast.
        EXPECT_FALSE(root.exists(std::string(c.otherDir) + "callFwd.cnfg")) << int(c.staging);
    }
}

TEST(CnfgImage, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    phonetest::TempPhoneRoot root;
    std::string good = Golden("callFwd");
    root.writeFile(std::string(kCnfgDir) + "callFwd.cnfg", good);
    // A folder in the way of the temporary file's rename target makes the
    // write fail after the image was produced.
    CallFwdCnfg_t r{};
    ASSERT_EQ(WriteCallFwdCnfg(&r, 1), 1);  // staging folder exists now
    std::string stagingFile = root.path(std::string(kStagingDir) + "dnd.cnfg");
    // A file cannot be renamed over a folder, so the last step of the write has to fail.
    ASSERT_EQ(mkdir(stagingFile.c_str(), 0755), 0);
    // With something inside, the folder cannot be removed as an empty one to make room for the
    // file either.
    ASSERT_EQ(mkdir((stagingFile + "/x").c_str(), 0755), 0);
    DndCnfg_t d{};
    EXPECT_EQ(WriteDndCnfg(&d, 1), 0);
    // Nothing else than the two entries is left in the staging folder.
    int entries = 0;
    // The loop ends at the break, once readdir has no more entries. If the folder cannot be opened
    // the body never runs, entries stays 0 and the check below fails.
    for (DIR *dir = opendir(root.path(kStagingDir).c_str()); dir != nullptr;) {
        struct dirent *e = readdir(dir);
        if (e == nullptr) {
            closedir(dir);
            break;
        }
        if (e->d_name[0] != '.')
            entries++;
    }
    // The two are callFwd.cnfg from the first write and the dnd.cnfg folder; a third would be a
    // temporary file left behind.
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(root.readFile(std::string(kCnfgDir) + "callFwd.cnfg"), good);
}

// Threads of one process writing the same file at once: every write
// succeeds and the file holds one whole image.
TEST(CnfgImage, ConcurrentWritesOfOneFileAllSucceed)
{
    phonetest::TempPhoneRoot root;
    CallFwdCnfg_t r{};
    CallFwdEntry(r, 1, 3, 2, 2, "5551234", 1);
    // Counted by all threads at once, hence atomic. The checks run on the main thread after the
    // joins, when all 4 * 200 = 800 writes are done.
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; t++)
        writers.emplace_back([&] {
            for (int i = 0; i < 200; i++)
                if (WriteCallFwdCnfg(&r, 0) != 1)
                    failures++;
        });
    for (std::thread &w : writers)
        w.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(SameImage(root.readFile(std::string(kCnfgDir) + "callFwd.cnfg"), Golden("callFwd")));
}

// Loaders and checkers: exact size and longer accepted, anything less and
// a wrong version byte rejected.
TEST(CnfgImage, ReadersAcceptWholeOrLongerFilesOnly)
{
    // size is the smallest length the reader accepts, which for accountCode.cnfg is less than the
    // whole table. A version of 0 or more is expected in byte 0 and turns on the wrong-version
    // check.
    struct Case {
        const char *file;
        size_t size;  // including a version byte
        int version;  // -1: none
        std::function<int()> read;
    };
    const Case cases[] = {
        {"alarm.cnfg", 11988, -1, ReadAlarmCnfg},
        {"reminder.cnfg", 11988, -1, ReadReminderCnfg},
        {"autoRedial.cnfg", 600, -1, ReadAutoRedialCnfg},
        {"accountCode.cnfg", 16, -1, ReadActCodeCnfg},  // first entry only
        {"messagewait.cnfg", 693, -1, ReadMessageWaitCnfg},
        {"pagezone.cnfg", 1801, 1, ReadPageZoneCnfg},
        {"stationContact.cnfg", 98748, -1, ReadStationContactCnfg},
        {"phone.cnfg", 1140, -1, ReadPhoneCnfg},
        {"languageString.cnfg", 492002, -1, ReadLanguageStrCnfg},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        phonetest::TempPhoneRoot root;
        std::string path = std::string(kCnfgDir) + c.file;
        EXPECT_EQ(c.read(), 0) << "missing";
        // All zero apart from a version byte, so the result depends on length and version and not
        // on sensible contents.
        std::string image(c.size, '\0');
        if (c.version >= 0)
            image[0] = static_cast<char>(c.version);
        root.writeFile(path, image.substr(0, c.size - 1));
        EXPECT_EQ(c.read(), 0) << "one byte short";
        root.writeFile(path, image);
        EXPECT_EQ(c.read(), 1) << "exact";
        root.writeFile(path, image + "extra");
        EXPECT_EQ(c.read(), 1) << "longer";
        if (c.version >= 0) {
            // For pagezone.cnfg this makes the byte 2 instead of 1 while the size stays right, so
            // only the version can be the reason for the refusal.
            image[0] = static_cast<char>(c.version + 1);
            root.writeFile(path, image);
            EXPECT_EQ(c.read(), 0) << "wrong version";
        }
    }
}

TEST(CnfgImage, LoaderKeepsDefaultsUnlessTheWholeRecordWasRead)
{
    phonetest::TempPhoneRoot root;
    std::string image = Golden("phone");
    root.writeFile(std::string(kCnfgDir) + "phone.cnfg", image);
    ASSERT_EQ(ReadPhoneCnfg(), 1);
    EXPECT_EQ(phoneCnfg.serverType, 9);
    EXPECT_STREQ(phoneCnfg.emergencyNumber[1], "0911");
    // One byte less than the 1140 of a whole record. The good read before it matters: phoneCnfg
    // now holds real values, so the comparison below proves that they were replaced by zeros and
    // not just left alone.
    root.writeFile(std::string(kCnfgDir) + "phone.cnfg", image.substr(0, 1139));
    EXPECT_EQ(ReadPhoneCnfg(), 0);
    PhoneCnfg_t zero{};
    EXPECT_EQ(memcmp(&phoneCnfg, &zero, sizeof zero), 0);
}

// Start-up chain: every file in order; the first missing one stops it and
// resets the stored server MAC.
namespace {
// With a golden name the file gets that image and size is not used; with a null name it gets size
// zero bytes.
struct ChainFile {
    const char *file;
    const char *golden;
    size_t size;
};
const ChainFile chainFiles[] = {
    {"languageString.cnfg", "languageString", 0},
    {"alarm.cnfg", "alarm", 0},
    {"phone.cnfg", "phone", 0},
    {"globalContact1.cnfg", "globalContact1", 0},
    {"globalContact1_2.cnfg", nullptr, 38000},  // phone sample has server type 9
    {"globalContact1_3.cnfg", nullptr, 15200},
    {"globalContact2.cnfg", nullptr, 11400},
    {"globalContact3.cnfg", nullptr, 11400},
    {"stationContact.cnfg", "stationContact", 0},
    {"accountCode.cnfg", "accountCode", 0},
    {"sip.cnfg", "sip", 0},
    {"general.cnfg", "general", 0},
    {"callFwdScheduled.cnfg", "callFwdScheduled", 0},
    {"callFwd.cnfg", "callFwd", 0},
    {"dnd.cnfg", "dnd", 0},
    {"dynamicLock.cnfg", "dynamicLock", 0},
    {"hotline.cnfg", "hotline", 0},
    {"presence.cnfg", "presence", 0},
    {"trunkRes.cnfg", "trunkRes", 0},
    {"reminder.cnfg", "reminder", 0},
    {"autoRedial.cnfg", "autoRedial", 0},
    {"pagezone.cnfg", "pagezone", 0},
    {"messagewait.cnfg", "messagewait", 0},
};

// Lays out a complete set of files, or all but the one named in skip. The server MAC file is
// written in either case, so a test can see whether the chain kept or reset it.
void WriteChain(const phonetest::TempPhoneRoot &root, const char *skip)
{
    for (const ChainFile &f : chainFiles) {
        if (skip != nullptr && strcmp(f.file, skip) == 0)
            continue;
        root.writeFile(std::string(kCnfgDir) + f.file, f.golden ? Golden(f.golden) : std::string(f.size, '\0'));
    }
    // 17 characters and the closing zero make 18 bytes; the explicit length keeps that zero in the
    // file.
    root.writeFile(std::string(kCnfgDir) + "serverMacAddr.cnfg", std::string("00:11:22:33:44:55\0", 18));
}
}  // namespace

TEST(CnfgStartup, WholeChainLoadsAndKeepsTheServerMac)
{
    phonetest::TempPhoneRoot root;
    WriteChain(root, nullptr);
    ASSERT_EQ(ReadStoredCnfgChain(), 1);
    EXPECT_EQ(root.readFile(std::string(kCnfgDir) + "serverMacAddr.cnfg"), std::string("00:11:22:33:44:55\0", 18));
    EXPECT_EQ(phoneCnfg.serverType, 9);
    EXPECT_STREQ(sipCnfg.authPswd, "pa'ss&<1>");
    EXPECT_STREQ(languageStrCnfg.str[LANGUAGE_ITALIAN][1999], "Ciao");
}

TEST(CnfgStartup, FirstBadFileStopsTheChainAndResetsTheServerMac)
{
    // The flags follow from the load order. languageString and alarm come before phone, so neither
    // record is filled; globalContact1_3 lies between phone and sip; hotline and messagewait come
    // after both.
    const struct {
        const char *missing;
        bool phoneLoaded;
        bool sipLoaded;
        const char *summary;
    } cases[] = {
        {"languageString.cnfg", false, false, "LanguageStr Cnfg File Read Failed!"},
        {"alarm.cnfg", false, false, "Alarm Parameter Cnfg File Read Failed!"},
        {"globalContact1_3.cnfg", true, false, "Global Contact Parameter Cnfg File Read Failed!"},
        {"hotline.cnfg", true, true, "HotLine Parameter Cnfg File Read Failed!"},
        {"messagewait.cnfg", true, true, "Message Wait Cnfg Parameter Cnfg File Read Failed!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.missing);
        phonetest::TempPhoneRoot root;
        // Both records are global and keep what an earlier case or test loaded, so a false flag
        // would mean nothing without clearing them.
        memset(&phoneCnfg, 0, sizeof phoneCnfg);
        memset(&sipCnfg, 0, sizeof sipCnfg);
        WriteChain(root, c.missing);
        // Created after the files are in place and destroyed at the end of each pass, so it holds
        // only the lines of this one chain run.
        LogCapture log;
        EXPECT_EQ(ReadStoredCnfgChain(), 0);
        // The file held a full address before the run, so equality with the golden "0" image shows
        // that the reset really took place.
        EXPECT_TRUE(SameImage(root.readFile(std::string(kCnfgDir) + "serverMacAddr.cnfg"), Golden("serverMacAddr")));
        EXPECT_EQ(phoneCnfg.serverType == 9, c.phoneLoaded);
        EXPECT_EQ(sipCnfg.userId[0] != '\0', c.sipLoaded);
        EXPECT_TRUE(log.Has(c.summary)) << log.All();
    }
}

TEST(CnfgStartup, FeatureCheckStopsAtTheFirstBadFile)
{
    phonetest::TempPhoneRoot root;
    WriteChain(root, "hotline.cnfg");
    LogCapture log;
    EXPECT_EQ(ReadFeatureCnfg(), 0);
    // The log names the phone's own path and not the one below the temporary root.
    EXPECT_TRUE(log.Has("Failed to Open '/kolven/config/BoundSipPhone/hotline.cnfg' for read"));
    // Both files exist and come after hotline.cnfg, so their names must not turn up once the check
    // has stopped there.
    EXPECT_FALSE(log.Has("presence.cnfg"));
    EXPECT_FALSE(log.Has("trunkRes.cnfg"));
}

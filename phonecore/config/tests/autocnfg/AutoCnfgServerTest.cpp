/*
 * Checks how a phone finds its provisioning servers: reading the master response and the server
 * list XML, storing the list as a fixed binary image, ordering the fallback servers and moving on
 * after failures. Each test runs on a temporary phone root and on the global records
 * autoCnfgFallBackServerInfo, autoCnfg, nwCnfg and wifiPortCnfg, which the fixture clears first.
 * Ordering tests write a list file, set the primary and then call
 * PreparePreferedAutoCnfgServerList, because the ordered list is built from both plus the network
 * and configured servers. Rotation tests fill the ordered list by hand instead. Many tests loop
 * over case tables, with SCOPED_TRACE naming the failing row.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AcTestKit.h"
#include "common/CnfgFiles.h"
#include "config/AutoCnfg.h"
#include "config/NwCnfgStore.h"
#include "core/DebugLog.h"
#include "phonetest/PhoneRoot.h"

namespace {

// Paths as the phone code knows them. The root_ helpers take them unchanged, while a direct
// std::remove has to go through root_.path to reach the file in the temporary tree.
const std::string kServerListFile = std::string(CNFG_DIR) + SERVER_LIST_CNFG_FILE;
const std::string kServerMacFile = std::string(CNFG_DIR) + SERVER_MAC_CNFG_FILE;
const char kBody[] = "/kolven/ramdisk/auto_config/curl_output";

// The text is copied with strcpy, so it must fit the addr array with its terminator. Clearing the
// struct first leaves the address bytes behind the text zero, which the whole-record memcmp checks
// and the image comparison depend on.
AutoCnfgServer_t Server(const char *addr, uint32_t port, uint8_t type = 0)
{
    AutoCnfgServer_t s;
    memset(&s, 0, sizeof s);
    strcpy(s.addr, addr);
    s.port = port;
    s.type = type;
    return s;
}

std::string Fixture(const std::string &name)
{
    // EXPECT is used because the ASSERT macros need a function returning void. A missing or empty
    // fixture is reported by name here and the test carries on with empty text.
    std::string text = actest::ReadText(std::string(SERVER_FIXTURE_DIR) + "/" + name);
    EXPECT_FALSE(text.empty()) << name;
    return text;
}

std::string Describe(const AutoCnfgServer_t &s)
{
    return std::string(s.addr) + ":" + std::to_string(s.port) + "/" + std::to_string(s.type);
}

class AutoCnfgServerTest : public ::testing::Test {
protected:
    // The records under test are globals that outlive a test, so leftovers from one would change
    // the server order in the next. root_ is a member and therefore already exists when InitDebug
    // runs.
    void SetUp() override
    {
        InitDebug();
        memset(&autoCnfgFallBackServerInfo, 0, sizeof autoCnfgFallBackServerInfo);
        memset(&autoCnfg, 0, sizeof autoCnfg);
        memset(&nwCnfg, 0, sizeof nwCnfg);
        memset(&wifiPortCnfg, 0, sizeof wifiPortCnfg);
        actest::links.Reset();
    }
    // Tests put network servers into actest::links, which is global too, so it is reset here as
    // well for whatever runs next in the process.
    void TearDown() override { actest::links.Reset(); }

    std::string Log() const { return root_.readFile(DEBUG_LOG_FILE); }
    // Looks through the whole log file, so a line matches wherever it stands in the text. Expected
    // texts include the trailing newline, which ties them to the end of a line.
    bool Logged(const std::string &text) const { return Log().find(text) != std::string::npos; }

    // Parses a master response body into a cleared info and zeroed list.
    int ParseMstrResp(const std::string &xml)
    {
        root_.writeFile(kBody, xml);
        memset(&info_, 0, sizeof info_);
        // "0" is also the text the parser puts into the MAC file on a reset, so any real MAC in
        // the response counts as new against it.
        strcpy(info_.serverMac, "0");
        memset(&list_, 0, sizeof list_);
        return XmlParse_AutoCnfgMstrResp(kBody, &info_, &list_);
    }

    void WriteFileList(const AutoCnfgServerList_t &list)
    {
        // WriteServerListCnfg takes a non-const pointer, hence the copy. A failing ASSERT only
        // leaves this helper, not the calling test, which then goes on with the failure recorded.
        AutoCnfgServerList_t copy = list;
        ASSERT_EQ(WriteServerListCnfg(&copy, 0), 1);
    }

    void SetPrimary(const char *addr, unsigned long port, unsigned char type)
    {
        // SetAutoCnfgPrimaryServer wants a writable text and the port by pointer. The buffer takes
        // at most 43 characters plus the terminator.
        char a[44];
        strcpy(a, addr);
        SetAutoCnfgPrimaryServer(a, &port, type);
    }

    // The ordered list as "addr:port/type" texts.
    static std::vector<std::string> Ordered()
    {
        std::vector<std::string> v;
        // Only slots below preferedServerCnt belong to the list; what lies beyond the count is not
        // an entry.
        for (int i = 0; i < autoCnfgFallBackServerInfo.preferedServerCnt; i++)
            v.push_back(Describe(autoCnfgFallBackServerInfo.preferedServer[i]));
        return v;
    }

    // Private 10.0.0.N:80 and public pub-N.example:8080 for N = 0..3.
    static AutoCnfgServerList_t FourServerList()
    {
        AutoCnfgServerList_t list;
        // Only slots 0 to 3 are filled below, so slots 4 to 9 and lastUsedServer must be empty
        // rather than stack garbage before the list is written to the file.
        memset(&list, 0, sizeof list);
        for (int i = 0; i < 4; i++) {
            list.privateServer[i] = Server(("10.0.0." + std::to_string(i)).c_str(), 80);
            list.publicServer[i] = Server(("pub-" + std::to_string(i) + ".example").c_str(), 8080);
        }
        return list;
    }

    phonetest::TempPhoneRoot root_;
    // info_ and list_ have no defined content until ParseMstrResp has cleared and filled them.
    // Tests that need another starting state use local records instead.
    AutoCnfgUpdateInfo_t info_;
    AutoCnfgServerList_t list_;
};

std::string FileList(const std::string &inner)
{
    return "<?xml version=\"1.0\"?>\n<FILELIST>\n" + inner + "</FILELIST>\n";
}

// Keeps the given order and repeats, which matters for the cases that count ids or place one at
// the limit.
std::string Ids(const std::vector<int> &ids)
{
    std::string s;
    for (int id : ids)
        s += "<ID>" + std::to_string(id) + "</ID>\n";
    return s;
}

// idAttr is pasted in as is and so needs its leading space, as in ' id="3"'; an empty one yields
// an entry without an id attribute. An empty pub drops both public elements, not just the address.
std::string ServerId(const std::string &idAttr, const std::string &priv, int privPort, const std::string &pub = "",
                     int pubPort = 0)
{
    std::string s = "<ID" + idAttr + "><PRIVATE_ADDRESS>" + priv + "</PRIVATE_ADDRESS><PRIVATE_PORT>" +
                    std::to_string(privPort) + "</PRIVATE_PORT>";
    if (!pub.empty())
        s += "<PUBLIC_ADDRESS>" + pub + "</PUBLIC_ADDRESS><PUBLIC_PORT>" + std::to_string(pubPort) + "</PUBLIC_PORT>";
    return s + "</ID>\n";
}

TEST_F(AutoCnfgServerTest, MasterResponseCases)
{
    const std::string longAddr(50, 'a');
    std::string elevenServers;
    // Ten entries fill ids 9 down to 0, so id 0 gets 10.9.9.9. The eleventh names id 0 again with
    // another address, and would show up in slot 0 if it were read.
    for (int i = 0; i < 10; i++)
        elevenServers += ServerId(" id=\"" + std::to_string(9 - i) + "\"", "10.9.9." + std::to_string(i), 80);
    elevenServers += ServerId(" id=\"0\"", "overwrites-0", 81);

    using Check = std::function<void(const AutoCnfgUpdateInfo_t &, const AutoCnfgServerList_t &)>;
    // One row per response body. logLine and check may be null when there is nothing to look for;
    // the loop tests both before using them.
    struct Case {
        const char *name;
        std::string xml;
        int result;
        const char *logLine;
        Check check;
    } cases[] = {
        { "ids 0 1 13", FileList(Ids({ 0, 1, 13 })), 1, "CnfgXml:Err: Invalid fileReq[13] in File List \n",
          [](auto &i, auto &) {
              // Ids 0 and 1 each set their own flag. Id 13 is logged as invalid but does not fail
              // the parse, so the result is still 1.
              EXPECT_EQ(i.phoneFile, 1);
              EXPECT_EQ(i.languageFile, 1);
              EXPECT_EQ(i.dndFile, 0);
              EXPECT_EQ(i.applUpdate, 0);
          } },
        { "28 ids: the 28th is not read",
          FileList(Ids(std::vector<int>(26, 25)) + Ids({ 4, 0 })), 1,
          "CnfgXml:Err: invalid fileCnt [27] in XmlParse_AutoCnfgMstrRespFn\n",
          [](auto &i, auto &) {
              // Twenty-six ids of 25 come first, so id 4 is the 27th and still sets sipFile, while
              // id 0 is the 28th and leaves phoneFile at 0. Going over the limit is logged and
              // what was read is kept.
              EXPECT_EQ(i.sipFile, 1);
              EXPECT_EQ(i.phoneFile, 0);
          } },
        { "feature-file numbers are not announced", FileList(Ids({ 10, 19, 20, 24, 26, -1 })), 1,
          "CnfgXml:Err: Invalid fileReq[-1] in File List \n",
          [](auto &i, auto &) {
              EXPECT_EQ(i.generalFile, 0);
              EXPECT_EQ(i.callPickUpFile, 0);
              EXPECT_EQ(i.trunkNameFile, 1);
              EXPECT_EQ(i.globalContact3File, 1);
              EXPECT_EQ(i.serverListFile, 1);
          } },
        { "server list without any file id is ignored",
          FileList("<SERVER_LIST>" + ServerId(" id=\"0\"", "10.0.0.1", 80) + "</SERVER_LIST>"), 1, nullptr,
          [](auto &, auto &l) {
              // The parse succeeds, yet the list stays all zero although a valid entry for slot 0
              // was sent. This is why the other server cases put Ids({ 0 }) ahead of their
              // SERVER_LIST.
              AutoCnfgServerList_t zero;
              memset(&zero, 0, sizeof zero);
              EXPECT_EQ(memcmp(&l, &zero, sizeof zero), 0);
          } },
        { "server ids 0 12 3",
          FileList(Ids({ 0 }) + "<SERVER_LIST>" + ServerId(" id=\"0\"", "10.0.0.1", 80, "pub.example", 8080) +
                   ServerId(" id=\"12\"", "10.0.0.12", 80) + ServerId(" id=\"3\"", "10.0.0.3", 81) +
                   "</SERVER_LIST>"),
          1, "CnfgXml:Info: File List Cnfg Xml file with invalid id [12]\n",
          [](auto &, auto &l) {
              // The id attribute, not the position, picks the slot. Id 12 is outside the ten slots
              // and is logged and dropped, and the entry after it still lands in slot 3. Without
              // public elements the public half of a slot stays empty.
              EXPECT_EQ(Describe(l.privateServer[0]), "10.0.0.1:80/0");
              EXPECT_EQ(Describe(l.publicServer[0]), "pub.example:8080/0");
              EXPECT_EQ(Describe(l.privateServer[3]), "10.0.0.3:81/0");
              EXPECT_EQ(Describe(l.publicServer[3]), ":0/0");
              for (int i : { 1, 2, 4, 9 })
                  EXPECT_EQ(l.privateServer[i].addr[0], 0) << i;
          } },
        { "server id without id attribute is skipped",
          FileList(Ids({ 0 }) + "<SERVER_LIST>" + ServerId("", "10.0.0.7", 80) + ServerId(" id=\"1\"", "10.0.0.1", 80) +
                   "</SERVER_LIST>"),
          1, nullptr,
          [](auto &, auto &l) {
              // The entry without an id must not fall into slot 0 by default, and the one after it
              // is still read.
              EXPECT_EQ(Describe(l.privateServer[0]), ":0/0");
              EXPECT_EQ(Describe(l.privateServer[1]), "10.0.0.1:80/0");
          } },
        { "eleventh server entry is not read", FileList(Ids({ 0 }) + "<SERVER_LIST>" + elevenServers + "</SERVER_LIST>"),
          1, "CnfgXml:Err: File List Cnfg Xml file with invalid count [10]\n",
          [](auto &, auto &l) { EXPECT_EQ(Describe(l.privateServer[0]), "10.9.9.9:80/0"); } },
        { "address longer than 40 characters is cut",
          FileList(Ids({ 0 }) + "<SERVER_LIST>" + ServerId(" id=\"5\"", longAddr, 80, longAddr, 81) +
                   "</SERVER_LIST>"),
          1, nullptr,
          [&](auto &, auto &l) {
              // Both 50-character addresses end up as their first 40 characters, and the parse
              // still succeeds.
              EXPECT_EQ(std::string(l.privateServer[5].addr), longAddr.substr(0, 40));
              EXPECT_EQ(std::string(l.publicServer[5].addr), longAddr.substr(0, 40));
          } },
        { "application, checksum and long texts",
          FileList("<APPL>" + std::string(30, 'f') + "</APPL><CHKSUM>" + std::string(40, 'c') + "</CHKSUM>"), 1,
          "CnfgXml:Info: Application Update: YES\n",
          [](auto &i, auto &) {
              // Over-long texts are cut rather than refused: 30 characters become 24 for the file
              // name and 40 become 32 for the checksum. An APPL element also turns on applUpdate
              // without any file id.
              EXPECT_EQ(i.applUpdate, 1);
              EXPECT_EQ(std::string(i.applFileName), std::string(24, 'f'));
              EXPECT_EQ(std::string(i.checksum), std::string(32, 'c'));
          } },
        { "empty application name fails", FileList("<APPL></APPL>" + Ids({ 0 })), 0,
          "CnfgXml:Err: applFileName not received \n", nullptr },
        { "another root", "<SERVER_LIST><ID id=\"0\"/></SERVER_LIST>", 0,
          "CnfgXml:Err: Invalid Xml File, <FILELIST> head not found \n", nullptr },
        { "not xml", "this is no file list", 0, nullptr, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // ParseMstrResp rewrites the body and clears both records, so no row sees values from the
        // row before.
        EXPECT_EQ(ParseMstrResp(c.xml), c.result);
        if (c.logLine) {
            EXPECT_TRUE(Logged(c.logLine)) << Log();
        }
        if (c.check)
            c.check(info_, list_);
    }
    AutoCnfgUpdateInfo_t info;
    EXPECT_EQ(XmlParse_AutoCnfgMstrResp(nullptr, &info, &list_), 0);
    EXPECT_TRUE(Logged("CnfgXml:Err: XmlParse_AutoCnfgMstrResp() Xml filename null\n"));
}


// A master response past the reader's expansion budget is refused whole:
// what was read before and the records stay as they were.
TEST_F(AutoCnfgServerTest, HostileMasterResponseIsRefused)
{
    // Each entity repeats the one before it ten times, starting from 100 characters. e3 therefore
    // stands for 100,000 characters and e6 for 100 million, from a body of well under a few
    // kilobytes.
    std::string bomb = "<!DOCTYPE FILELIST [<!ENTITY e0 '" + std::string(100, 'x') + "'>";
    for (int i = 1; i <= 6; i++) {
        std::string v;
        for (int k = 0; k < 10; k++)
            v += "&e" + std::to_string(i - 1) + ";";
        bomb += "<!ENTITY e" + std::to_string(i) + " '" + v + "'>";
    }
    bomb += "]>";
    // Here the size stays tiny, since c499 resolves to the single character 1, but only through
    // 499 nested references. It tests depth where the bomb tests volume.
    std::string chain = "<!DOCTYPE FILELIST [<!ENTITY c0 '1'>";
    for (int i = 1; i < 500; i++)
        chain += "<!ENTITY c" + std::to_string(i) + " '&c" + std::to_string(i - 1) + ";'>";
    chain += "]>";
    // Valid elements come ahead of the hostile one, so the parser has already met an application
    // name and a file id when it refuses. A parser that stored values as it went would fail the
    // comparisons below.
    const std::string head = "<FILELIST><APPL>deskphone_V09R09.tar.gz</APPL><ID>0</ID>";
    struct Case {
        const char *name;
        std::string xml;
    } cases[] = {
        { "bomb in a text", bomb + head + "<CHKSUM>&e6;</CHKSUM></FILELIST>" },
        { "bomb in an attribute", bomb + head + "<SERVER_LIST><ID id='&e6;'/></SERVER_LIST></FILELIST>" },
        { "bomb split across texts", bomb + head + "<SERVER_MAC>&e3;<b/>&e3;<b/>&e3;<b/>&e3;<b/>&e3;<b/>&e3;</SERVER_MAC>" +
                                         "<SERVER_MAC>&e4;&e4;&e4;&e4;&e4;</SERVER_MAC></FILELIST>" },
        { "long chain", chain + head + "<ID>&c499;</ID></FILELIST>" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        root_.writeFile(kBody, c.xml);
        AutoCnfgUpdateInfo_t info;
        // The records get a non-zero pattern, so clearing them would be noticed just as much as
        // filling them.
        memset(&info, 0x5a, sizeof info);
        const AutoCnfgUpdateInfo_t before = info;
        AutoCnfgServerList_t list;
        memset(&list, 0x33, sizeof list);
        const AutoCnfgServerList_t listBefore = list;
        EXPECT_EQ(XmlParse_AutoCnfgMstrResp(kBody, &info, &list), 0);
        EXPECT_EQ(memcmp(&info, &before, sizeof info), 0);
        EXPECT_EQ(memcmp(&list, &listBefore, sizeof list), 0);
    }
}

TEST_F(AutoCnfgServerTest, MasterResponseFixtureFillsInfoListAndResetsServerMac)
{
    // The stored MAC is 17 characters plus a terminator, 18 bytes in all. The reset writes "0"
    // followed by 17 zero bytes, which keeps that size and leaves nothing of the old text.
    root_.writeFile(kServerMacFile, std::string("00:1A:2B:3C:4D:00") + '\0');
    ASSERT_EQ(ParseMstrResp(Fixture("FileList.xml")), 1);
    EXPECT_EQ(info_.applUpdate, 1);
    EXPECT_STREQ(info_.applFileName, "deskphone_V03R07.tar.gz");
    EXPECT_STREQ(info_.checksum, "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_STREQ(info_.serverMac, "00:1A:2B:3C:4D:5E");
    EXPECT_EQ(info_.phoneFile + info_.languageFile + info_.sipFile + info_.featureFile + info_.serverListFile, 5);
    EXPECT_EQ(Describe(list_.privateServer[1]), "192.168.10.6:8081/0");
    EXPECT_EQ(Describe(list_.publicServer[0]), "pbx.example.net:80/0");
    // A new server MAC is only stored once the run completes.
    EXPECT_EQ(root_.readFile(kServerMacFile), std::string("0") + std::string(17, '\0'));
}

TEST_F(AutoCnfgServerTest, ServerMacFileIsResetOnlyForANewMac)
{
    // The stored MAC differs from those in the responses in every row. The second row still
    // expects no reset, which shows that the new MAC is compared with the text in the info record
    // and not with the file.
    const std::string stored = std::string("11:22:33:44:55:66") + '\0';
    struct Case {
        const char *name;
        std::string element;
        const char *infoMac; // the info's text before the parse
        bool reset;
    } cases[] = {
        { "new mac", "<SERVER_MAC>AA:BB:CC:DD:EE:FF:99</SERVER_MAC>", "0", true },
        { "same mac as the info", "<SERVER_MAC>AA:BB:CC:DD:EE:FF</SERVER_MAC>", "AA:BB:CC:DD:EE:FF", false },
        { "empty mac", "<SERVER_MAC></SERVER_MAC>", "0", false },
        { "no mac", "", "0", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        root_.writeFile(kServerMacFile, stored);
        root_.writeFile(kBody, FileList(c.element + Ids({ 0 })));
        AutoCnfgUpdateInfo_t info;
        memset(&info, 0, sizeof info);
        strcpy(info.serverMac, c.infoMac);
        ASSERT_EQ(XmlParse_AutoCnfgMstrResp(kBody, &info, &list_), 1);
        EXPECT_EQ(root_.readFile(kServerMacFile), c.reset ? std::string("0") + std::string(17, '\0') : stored);
        // The element in the reset row is longer than a MAC, and info keeps the first 17
        // characters, without ":99".
        if (c.reset) {
            EXPECT_STREQ(info.serverMac, "AA:BB:CC:DD:EE:FF");
        }
    }
}

TEST_F(AutoCnfgServerTest, ServerListFile)
{
    root_.writeFile("/kolven/ramdisk/auto_config/appFile", Fixture("ServerList.xml"));
    AutoCnfgServerList_t list;
    memset(&list, 0, sizeof list);
    ASSERT_EQ(XmlParse_ServerListCnfg("/kolven/ramdisk/auto_config/appFile", &list), 1);
    EXPECT_EQ(Describe(list.privateServer[2]), "10.1.1.20:80/0");
    EXPECT_EQ(Describe(list.publicServer[2]), "prov.example.org:8088/0");
    EXPECT_EQ(Describe(list.privateServer[7]), "10.1.1.27:80/0");
    EXPECT_EQ(Describe(list.publicServer[7]), ":0/0");

    // An empty SERVER_LIST is a failure, as are a wrong root element and text that is not XML.
    // Only the wrong root has a log line checked here.
    struct Bad {
        const char *xml;
        const char *logLine;
    } bad[] = {
        { "<SERVER_LIST></SERVER_LIST>", nullptr },
        { "<FILELIST><ID>0</ID></FILELIST>", "CnfgXml:Err: Invalid Xml File, <SERVER_LIST> head not found \n" },
        { "no xml at all", nullptr },
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.xml);
        root_.writeFile("/kolven/ramdisk/auto_config/appFile", b.xml);
        EXPECT_EQ(XmlParse_ServerListCnfg("/kolven/ramdisk/auto_config/appFile", &list), 0);
        if (b.logLine) {
            EXPECT_TRUE(Logged(b.logLine));
        }
    }
    EXPECT_EQ(XmlParse_ServerListCnfg(nullptr, &list), 0);
}

TEST_F(AutoCnfgServerTest, ServerListImageLayout)
{
    AutoCnfgServerList_t list;
    memset(&list, 0, sizeof list);
    // The port has four different bytes so that the image shows their order.
    list.privateServer[0] = Server("10.0.0.1", 0x01020304);
    list.publicServer[0] = Server("pub", 80, 1);
    list.lastUsedServer = Server("last", 8080);
    // With 1 as the second argument the call succeeds but leaves the file in CNFG_DIR absent. With
    // 0 that file is written, and the staging directory holds the same bytes.
    ASSERT_EQ(WriteServerListCnfg(&list, 1), 1);
    EXPECT_FALSE(root_.exists(kServerListFile));
    ASSERT_EQ(WriteServerListCnfg(&list, 0), 1);

    const std::string image = root_.readFile(kServerListFile);
    // The image is 21 records of 52 bytes: ten private, ten public and the last used server, 21 *
    // 52 = 1092. In a record the address starts at 0, the port at 44 and the type at 48. The size
    // and offsets are the file format, so changing the struct would break lists already stored.
    ASSERT_EQ(image.size(), 1092u);
    EXPECT_EQ(root_.readFile(std::string(CNFG_STAGING_DIR) + SERVER_LIST_CNFG_FILE), image);
    EXPECT_EQ(image.substr(0, 9), std::string("10.0.0.1") + '\0');
    EXPECT_EQ(image.substr(44, 4), "\x04\x03\x02\x01");
    EXPECT_EQ(image.substr(10 * 52, 4), "pub" + std::string(1, '\0'));
    EXPECT_EQ(image[10 * 52 + 48], 1);
    EXPECT_EQ(image.substr(20 * 52, 5), "last" + std::string(1, '\0'));
    // 8080 is 0x1F90, stored low byte first as 90 1f 00 00. The explicit length 4 is needed
    // because the text would otherwise end at its first zero byte.
    EXPECT_EQ(image.substr(20 * 52 + 44, 4), std::string("\x90\x1f\0\0", 4));

    AutoCnfgServerList_t back;
    memset(&back, 0x5a, sizeof back);
    ASSERT_EQ(ReadServerListCnfg(&back), 1);
    EXPECT_EQ(memcmp(&back, &list, sizeof list), 0);

    // A file cut to 1000 of its 1092 bytes must be refused as a whole. The pattern in back shows
    // that no partial data was copied out.
    root_.writeFile(kServerListFile, image.substr(0, 1000));
    memset(&back, 0x5a, sizeof back);
    EXPECT_EQ(ReadServerListCnfg(&back), 0);
    EXPECT_TRUE(Logged("Server List Cnfg File Read Failed!\n"));
    EXPECT_EQ(back.privateServer[0].addr[0], 0x5a) << "a failed read leaves the record as it was";
}

TEST_F(AutoCnfgServerTest, UpdateServerListReplacesOnlyTheLastUsedServer)
{
    char addr[] = "10.0.0.2";
    unsigned long port = 8081;
    EXPECT_EQ(UpdateServerListCnfg(addr, &port), 0);
    EXPECT_FALSE(root_.exists(kServerListFile)) << "without a file nothing is written";

    AutoCnfgServerList_t list = FourServerList();
    list.lastUsedServer = Server("a-very-long-previous-server.example.org", 1);
    WriteFileList(list);
    ASSERT_EQ(UpdateServerListCnfg(addr, &port), 1);
    AutoCnfgServerList_t back;
    ASSERT_EQ(ReadServerListCnfg(&back), 1);
    EXPECT_EQ(Describe(back.lastUsedServer), "10.0.0.2:8081/0");
    // Compares the full 44 bytes of the field, 8 of text and 36 zero bytes. The memcmp after it
    // covers everything ahead of lastUsedServer, that is all private and public entries.
    EXPECT_EQ(std::string(back.lastUsedServer.addr, sizeof back.lastUsedServer.addr),
              std::string("10.0.0.2") + std::string(36, '\0'));
    EXPECT_EQ(memcmp(&back, &list, offsetof(AutoCnfgServerList_t, lastUsedServer)), 0);
}

TEST_F(AutoCnfgServerTest, OrderedListFromFileNetworkAndConfiguredServers)
{
    const AutoCnfgServerList_t four = FourServerList();
    // A configured server is taken from the wired or the WiFi record, depending on wifiEnableFlag.
    // The two have different names and ports so the result tells which one was used.
    strcpy(nwCnfg.httpSecServerAddr, "wired-sec.example");
    nwCnfg.httpSecServerPort = 8000;
    strcpy(wifiPortCnfg.httpSecServerAddr, "wifi-sec.example");
    wifiPortCnfg.httpSecServerPort = 8001;

    const std::vector<std::string> nw = { "dhcp-1:80/1", "dhcp-2:81/1" };
    const std::vector<std::string> priv = { "10.0.0.0:80/0", "10.0.0.1:80/0", "10.0.0.2:80/0", "10.0.0.3:80/0" };
    // Public entry 1 equals the primary of the pass-over case.
    const std::vector<std::string> pub = { "pub-0.example:8080/0", "10.0.0.1:81/0", "pub-2.example:8080/0",
                                           "pub-3.example:8080/0" };
    auto cat = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> v;
        for (auto &p : parts)
            v.insert(v.end(), p.begin(), p.end());
        return v;
    };
    auto without = [](std::vector<std::string> v, size_t i) {
        v.erase(v.begin() + static_cast<long>(i));
        return v;
    };
    // A primary found among the private entries keeps only the other private ones, and one found
    // among the public entries only the other public ones; without a hit both groups are listed.
    // Network servers (type 1) and then the configured server (type 2) follow, the latter left out
    // when it is the primary. The type plays no part in a hit: pub-2.example is stored as type 0
    // and matches a primary of type 1.
    struct Case {
        const char *name;
        bool file;
        const char *primary;
        unsigned long primaryPort;
        unsigned char primaryType;
        bool wifi;
        bool network;
        std::vector<std::string> expected;
    } cases[] = {
        { "primary is private entry 2", true, "10.0.0.2", 80, 0, false, true,
          cat({ without(priv, 2), nw, { "wired-sec.example:8000/2" } }) },
        { "primary is public entry 2, wifi on", true, "pub-2.example", 8080, 1, true, true,
          cat({ without(pub, 2), nw, { "wifi-sec.example:8001/2" } }) },
        { "private address with another port passes the index over", true, "10.0.0.1", 81, 0, false, false,
          cat({ priv, pub, { "wired-sec.example:8000/2" } }) },
        { "no hit", true, "elsewhere", 80, 1, false, true, cat({ priv, pub, nw, { "wired-sec.example:8000/2" } }) },
        { "configured primary", true, "wired-sec.example", 8000, 2, false, true, cat({ priv, pub, nw }) },
        { "no file", false, "10.0.0.2", 80, 0, true, true, cat({ nw, { "wifi-sec.example:8001/2" } }) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AutoCnfgServerList_t file = four;
        file.publicServer[1] = Server("10.0.0.1", 81);
        if (c.file)
            WriteFileList(file);
        else
            std::remove(root_.path(kServerListFile).c_str());
        wifiPortCnfg.wifiEnableFlag = c.wifi;
        actest::links.nwServers.clear();
        if (c.network) {
            // The nameless server in the middle is left out of the ordered list but still counted,
            // so nwHttpServerCnt is 3 while only two entries appear.
            actest::links.nwServers = { actest::NwServer("dhcp-1", 80), actest::NwServer("", 99),
                                        actest::NwServer("dhcp-2", 81) };
        }
        SetPrimary(c.primary, c.primaryPort, c.primaryType);
        PreparePreferedAutoCnfgServerList();
        EXPECT_EQ(Ordered(), c.expected);
        EXPECT_EQ(autoCnfgFallBackServerInfo.usedServerIndex, AUTO_CNFG_PRIMARY_INDEX);
        EXPECT_EQ(autoCnfgFallBackServerInfo.nwHttpServerCnt, c.network ? 3 : 0);
    }
    // dhcp-1 can only be at index 0 in the last row, where no list file puts entries ahead of it.
    EXPECT_TRUE(Logged("ACFsmInfo: Index[0] - [dhcp-1:80] Type: 1\n"));
    EXPECT_TRUE(Logged("autoCnfgFallBackServerInfo.primaryAddr [10.0.0.2]\n"));
}

TEST_F(AutoCnfgServerTest, OrderedListStartsAtTheLastUsedServer)
{
    AutoCnfgServerList_t list = FourServerList();
    struct Case {
        AutoCnfgServer_t last;
        int index;
    } cases[] = {
        { Server("10.0.0.3", 80), 2 },       // after the hit on 10.0.0.1 is left out
        { Server("dhcp-1", 80), 3 },
        { Server("10.0.0.3", 81), 50 },      // another port
        { Server("10.0.0.1", 80), 50 },      // the primary itself
        { Server("", 0), 50 },
    };
    actest::links.nwServers = { actest::NwServer("dhcp-1", 80) };
    for (const Case &c : cases) {
        SCOPED_TRACE(Describe(c.last));
        list.lastUsedServer = c.last;
        WriteFileList(list);
        SetPrimary("10.0.0.1", 80, 0);
        PreparePreferedAutoCnfgServerList();
        EXPECT_EQ(autoCnfgFallBackServerInfo.usedServerIndex, c.index);
    }
}

TEST_F(AutoCnfgServerTest, OrderedListHoldsAtMostFiftyServers)
{
    AutoCnfgServerList_t list;
    memset(&list, 0, sizeof list);
    // Offers 10 private, 10 public, 40 network and one configured server, 61 in all. The file
    // takes 20 places, which leaves 30 for dhcp-0 to dhcp-29, and the configured server gets none.
    // The network count still reports 40.
    for (int i = 0; i < 10; i++) {
        list.privateServer[i] = Server(("10.0.0." + std::to_string(i)).c_str(), 80);
        list.publicServer[i] = Server(("pub-" + std::to_string(i)).c_str(), 80);
    }
    WriteFileList(list);
    for (int i = 0; i < 40; i++)
        actest::links.nwServers.push_back(actest::NwServer("dhcp-" + std::to_string(i), 80));
    strcpy(nwCnfg.httpSecServerAddr, "configured");
    SetPrimary("primary", 80, 0);
    PreparePreferedAutoCnfgServerList();
    ASSERT_EQ(autoCnfgFallBackServerInfo.preferedServerCnt, 50);
    EXPECT_EQ(Describe(autoCnfgFallBackServerInfo.preferedServer[49]), "dhcp-29:80/1");
    EXPECT_EQ(autoCnfgFallBackServerInfo.nwHttpServerCnt, 40);
    EXPECT_STREQ(autoCnfgFallBackServerInfo.primaryAddr, "primary");
    // With a full list a connection failure always falls back to the primary.
    autoCnfgFallBackServerInfo.usedServerIndex = 3;
    EXPECT_EQ(SelectNextAutoCnfgServer(7), 1);
    EXPECT_EQ(autoCnfgFallBackServerInfo.usedServerIndex, 50);
}

TEST_F(AutoCnfgServerTest, ConnectionFailuresRotateThroughTheServers)
{
    autoCnfgFallBackServerInfo.preferedServer[0] = Server("a", 80);
    autoCnfgFallBackServerInfo.preferedServer[1] = Server("b", 80);
    autoCnfgFallBackServerInfo.preferedServerCnt = 2;
    autoCnfgFallBackServerInfo.usedServerIndex = 0;
    std::vector<int> seen;
    // Two servers and the primary form the ring 0, 1, 50, so five failures from index 0 give 1,
    // 50, 0, 1, 50.
    for (int code : { 5, 6, 7, 28, 52 }) {
        EXPECT_EQ(SelectNextAutoCnfgServer(code), 1) << code;
        seen.push_back(autoCnfgFallBackServerInfo.usedServerIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{ 1, 50, 0, 1, 50 }));
    // These codes do not call for another server: the result is 0 and the index stays where it
    // was.
    for (int code : { 0, 22, 35, 56, 100 }) {
        EXPECT_EQ(SelectNextAutoCnfgServer(code), 0) << code;
        EXPECT_EQ(autoCnfgFallBackServerInfo.usedServerIndex, 50);
    }
    autoCnfgFallBackServerInfo.preferedServerCnt = 0;
    EXPECT_EQ(SelectNextAutoCnfgServer(7), 1);
    EXPECT_EQ(autoCnfgFallBackServerInfo.usedServerIndex, 50) << "only the primary";
}

TEST_F(AutoCnfgServerTest, ServerChangeOnCommand)
{
    // The file must exist beforehand, since the change stores the new server as the last used one
    // and that update fails without a file.
    WriteFileList(FourServerList());
    autoCnfgFallBackServerInfo.preferedServer[0] = Server("first.example", 8080, 0);
    autoCnfgFallBackServerInfo.preferedServer[1] = Server("dhcp.example", 81, 1);
    autoCnfgFallBackServerInfo.preferedServerCnt = 2;
    autoCnfgFallBackServerInfo.usedServerIndex = 0;
    SetPrimary("primary.example", 8888, 2);

    // Unlike a connection failure, a change on command stops at the primary: the third step stays
    // at 50 instead of wrapping to index 0.
    struct Step {
        int index;
        const char *server;
        const char *addr;
        int type;
    } steps[] = {
        { 1, "dhcp.example:81", "dhcp.example", 1 },
        { 50, "primary.example:8888", "primary.example", 2 },
        { 50, "primary.example:8888", "primary.example", 2 },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.server);
        EXPECT_EQ(UpdateAutoCnfgServerAddr(), 1);
        EXPECT_EQ(autoCnfgFallBackServerInfo.usedServerIndex, s.index);
        EXPECT_STREQ(autoCnfg.server, s.server);
        EXPECT_STREQ(autoCnfg.serverAddr, s.addr);
        EXPECT_EQ(autoCnfg.serverType, s.type);
        AutoCnfgServerList_t back;
        ASSERT_EQ(ReadServerListCnfg(&back), 1);
        EXPECT_EQ(std::string(back.lastUsedServer.addr) + ":" + std::to_string(back.lastUsedServer.port), s.server);
    }
    std::remove(root_.path(kServerListFile).c_str());
    // The return value reports the failed store, while autoCnfg.server still names the primary.
    EXPECT_EQ(UpdateAutoCnfgServerAddr(), 0) << "no server list file to store the server in";
    EXPECT_STREQ(autoCnfg.server, "primary.example:8888");
}

TEST_F(AutoCnfgServerTest, KnownServersAreThoseOfTheOrderedListAndThePrimary)
{
    autoCnfgFallBackServerInfo.preferedServer[0] = Server("Prov.Example", 8080);
    autoCnfgFallBackServerInfo.preferedServer[1] = Server("10.0.0.9", 80);
    autoCnfgFallBackServerInfo.preferedServer[2] = Server("stale.example", 80); // beyond the count
    autoCnfgFallBackServerInfo.preferedServerCnt = 2;
    SetPrimary("primary.example", 80, 0);
    // A host must match in full, ignoring case, and with the same port. A known name followed by
    // more text does not count, nor does an entry beyond preferedServerCnt, and empty or null
    // hosts are refused.
    struct Case {
        const char *host;
        uint32_t port;
        int known;
    } cases[] = {
        { "prov.example", 8080, 1 }, { "PROV.EXAMPLE", 8080, 1 }, { "prov.example", 80, 0 },
        { "10.0.0.9", 80, 1 },       { "primary.example", 80, 1 }, { "primary.example", 8080, 0 },
        { "stale.example", 80, 0 },  { "evil.example", 80, 0 },    { "", 0, 0 },
        { "prov.example.evil", 8080, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsAutoCnfgKnownServer(c.host, c.port), c.known) << c.host << ":" << c.port;
    EXPECT_EQ(IsAutoCnfgKnownServer(nullptr, 80), 0);
}

}  // namespace

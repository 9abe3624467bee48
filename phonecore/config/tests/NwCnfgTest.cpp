// Network records: the three XML files as written, read back, checked
// by xmllint; defaults; the migration of the old Wi-Fi record image.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "CnfgTestUtil.h"
#include "config/CnfgLog.h"
#include "config/NwCnfgStore.h"
#include "config/PswdCodec.h"

using namespace cfgtest;

namespace {
// Drives the wired, Wi-Fi and library network records through writing, reading, defaulting and
// migration, and compares the results as exact file text, raw record bytes or chosen fields. The
// path constants are system paths, which a TempPhoneRoot created at the start of a test or block
// maps to a temporary folder, so it must exist before a read or write. The reading functions fill
// the globals nwCnfg and wifiPortCnfg, which keep their contents from one test to the next; a
// check on them is only meaningful after a read in the same test. The helpers supply a sample
// record, the encoded form of a password and an xmllint check.
const std::string kNwFile = std::string(kCnfgDir) + "NwCnfg.xml";
const std::string kWifiFile = std::string(kCnfgDir) + "WiFiPort.xml";
const std::string kLibFile = std::string(kCnfgDir) + "NwLibCnfg.xml";

// Relies on the exit status of xmllint, which is 0 only when the file parses. Its messages are
// discarded, so a missing file or a missing xmllint program also shows up simply as false. The
// path is put between single quotes for the shell and must not contain one itself.
bool WellFormed(const phonetest::TempPhoneRoot &root, const std::string &sysPath)
{
    std::string cmd = "xmllint --noout '" + root.path(sysPath) + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}


NwCnfg_t SampleNw()
{
    // Starting from zero matters: the record is later compared byte by byte, so the tails of the
    // text fields must be zero too. The gateway, the secure server address and the PC VLAN flag
    // stay unset so that the written file also shows how empty and zero fields look.
    NwCnfg_t r{};
    r.nwConnectionType = NW_CONN_PPPOE;
    SetText(r.ipAddr, "10.1.2.3");
    SetText(r.subnetMask, "255.255.255.0");
    // Contains all five characters that XML has predefined entities for, so the writer has to
    // escape each of them and the reader has to turn each back.
    SetText(r.pppoeUserId, "user&<\"'>");
    SetText(r.pppoePassword, "pp&w0rd");
    SetText(r.pppoeServiceName, "isp");
    r.dnsServerType = 1;
    SetText(r.dnsPrimaryAddress, "10.1.2.53");
    SetText(r.dnsSecondaryAddress, "10.1.2.54");
    SetText(r.httpServerAddr, "prov.example.test");
    r.httpServerPort = 8080;
    r.httpSecServerPort = 8081;
    r.phoneVlanEnableFlag = 1;
    r.phoneVlanId = 100;
    r.phoneVlanCos = 6;
    r.pcVlanId = 200;
    r.pcVlanCos = 1;
    r.isMACCloneEnable = 1;
    SetText(r.cloneMACAddr, "00:11:22:33:44:55");
    r.lanSpeedAndDuplexOption = 3;
    r.pcSpeedAndDuplexOption = 4;
    return r;
}

// Builds the expected password text with the same codec the writers are expected to use. The
// layout tests therefore prove where the encoded password stands in the file, while the read-back
// proves that it decodes again. The buffer starts empty, so a failed encoding would give an empty
// string here.
std::string Encoded(const char *plain)
{
    char out[64] = "";
    EncodeStr(plain, out, 48);
    return out;
}
}  // namespace

TEST(NwCnfg, WiredFileAsLaidOutAndReadBack)
{
    phonetest::TempPhoneRoot root;
    NwCnfg_t r = SampleNw();
    ASSERT_EQ(WriteNwCnfgFile(&r), 1);
    // The writer stamps the version into the caller's own record, which SampleNw left at 0.
    // Without that the byte comparison with the record read back would differ in this field.
    EXPECT_EQ(r.version, 2);
    // An empty text field is written as a single semicolon, as for the gateway and SecAddress, and
    // the reader turns it back into an empty string. Connection type NW_CONN_PPPOE appears as PPP
    // and DNS type 1 as STATIC. Element order and line breaks are part of the comparison, so a
    // change in the writer's layout must be repeated here.
    const std::string expected =
        "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<NETWORK_CONFIG>\n<ConfigVersion>2</ConfigVersion>\n"
        "<ConnectionMode>PPP</ConnectionMode>\n<StaticConfig>\n<StaticIp>10.1.2.3</StaticIp>\n"
        "<SubNetMask>255.255.255.0</SubNetMask>\n<GateWayIp>;</GateWayIp>\n</StaticConfig>\n<PppoeConfig>\n"
        "<UserName>user&amp;&lt;&quot;&apos;&gt;</UserName>\n<UserPswd>" + Encoded("pp&w0rd") + "</UserPswd>\n"
        "<ServiceName>isp</ServiceName>\n</PppoeConfig>\n<DnsConfig>\n<DnsMode>STATIC</DnsMode>\n"
        "<PrimaryIp>10.1.2.53</PrimaryIp>\n<SecondaryIp>10.1.2.54</SecondaryIp>\n</DnsConfig>\n<VlanCosConfig>\n"
        "<PhVlanEnableFlag>1</PhVlanEnableFlag>\n<PhVlanId>100</PhVlanId>\n<PhVlanCos>6</PhVlanCos>\n"
        "<PCVlanEnableFlag>0</PCVlanEnableFlag>\n<PCVlanId>200</PCVlanId>\n<PCVlanCos>1</PCVlanCos>\n"
        "</VlanCosConfig>\n<LanDuplexType>3</LanDuplexType>\n<PcDuplexType>4</PcDuplexType>\n"
        "<MacAddrType>1</MacAddrType>\n<CloneMacAddr>00:11:22:33:44:55</CloneMacAddr>\n<HttpConfig>\n"
        "<Port>8080</Port>\n<Address>prov.example.test</Address>\n<SecPort>8081</SecPort>\n"
        "<SecAddress>;</SecAddress>\n</HttpConfig>\n</NETWORK_CONFIG>\n";
    EXPECT_EQ(root.readFile(kNwFile), expected);
    EXPECT_TRUE(WellFormed(root, kNwFile));

    ReadNwCnfgFile();
    // Compares the whole record, including the bytes after each text's terminator. The reader must
    // therefore leave no remains of an earlier record in nwCnfg, even where the visible strings
    // are equal.
    EXPECT_EQ(memcmp(&nwCnfg, &r, sizeof r), 0);
}

TEST(NwCnfg, WiFiFileAsLaidOutAndReadBack)
{
    phonetest::TempPhoneRoot root;
    // The DNS type and both DNS addresses stay zero, which the file shows as AUTOMATIC and two
    // semicolons. This is the counterpart to the STATIC case in the wired test.
    WiFiPortCnfg_t w{};
    w.wifiEnableFlag = 1;
    w.nwConnectionType = NW_CONN_STATIC;
    SetText(w.ipAddr, "10.0.0.7");
    SetText(w.subnetMask, "255.255.0.0");
    SetText(w.gateway, "10.0.0.1");
    SetText(w.httpServerAddr, "prov");
    w.httpServerPort = 80;
    w.httpSecServerPort = 81;
    // The angle brackets check that the network name is escaped, and the ampersand and apostrophe
    // in the key below check that the key survives being encoded and decoded.
    SetText(w.wifiNw.ssId, "Office <5G>");
    w.wifiNw.authMode = WIFI_AUTH_WPA2_PSK;
    SetText(w.wifiNw.password, "k&y'1");
    ASSERT_EQ(WriteWiFiPortCnfgFile(&w), 1);
    const std::string expected =
        "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<WIFI_NETWORK_CONFIG>\n<ConfigVersion>2</ConfigVersion>\n"
        "<EnableFlag>1</EnableFlag>\n"
        "<ConnectionMode>STATIC</ConnectionMode>\n<StaticConfig>\n<StaticIp>10.0.0.7</StaticIp>\n"
        "<SubNetMask>255.255.0.0</SubNetMask>\n<GateWayIp>10.0.0.1</GateWayIp>\n</StaticConfig>\n<DnsConfig>\n"
        "<DnsMode>AUTOMATIC</DnsMode>\n<PrimaryIp>;</PrimaryIp>\n<SecondaryIp>;</SecondaryIp>\n</DnsConfig>\n"
        "<HttpConfig>\n<Port>80</Port>\n<Address>prov</Address>\n<SecPort>81</SecPort>\n<SecAddress>;</SecAddress>\n"
        "</HttpConfig>\n<WifiConfig>\n<ssId>Office &lt;5G&gt;</ssId>\n<authMode>3</authMode>\n"
        "<password>" + Encoded("k&y'1") + "</password>\n</WifiConfig>\n</WIFI_NETWORK_CONFIG>\n";
    EXPECT_EQ(root.readFile(kWifiFile), expected);
    EXPECT_TRUE(WellFormed(root, kWifiFile));
    EXPECT_EQ(ReadWiFiPortCnfg(), 1);
    // As in the wired test this covers unused bytes too, so a field that the writer drops or the
    // reader forgets shows up here even without a check of its own.
    EXPECT_EQ(memcmp(&wifiPortCnfg, &w, sizeof w), 0);
}

// The Wi-Fi key is kept encoded, as the PPPoE password, in a file only its
// owner reads; keys up to the field's 64 characters come back whole, and an
// older file's plain key is stored again encoded at the first read.
TEST(NwCnfg, WiFiKeyStoredEncodedInAnOwnerOnlyFile)
{
    phonetest::TempPhoneRoot root;
    const std::string hex64 = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    // The key lengths are 0, 9, 32, 33, 61 and 64. They cover the empty key, both sides of 32
    // characters, a key with spaces and XML special characters, and one that fills the field.
    for (const std::string &key : {std::string(""), std::string("ZEBRAFISH"), std::string(32, 'k'),
                                   std::string(33, 'k'), std::string("p a&s<s>'w\"") + std::string(50, 'x'), hex64}) {
        SCOPED_TRACE(key);
        WiFiPortCnfg_t w{};
        SetText(w.wifiNw.ssId, "Office");
        SetText(w.wifiNw.password, key.c_str());
        ASSERT_EQ(WriteWiFiPortCnfgFile(&w), 1);
        const std::string file = root.readFile(kWifiFile);
        // An empty key is left out because searching for an empty string always succeeds. For the
        // others the first nine characters are enough to show that the plain key is not in the
        // file: nine is the full length of the shortest one, ZEBRAFISH.
        if (!key.empty()) {
            EXPECT_EQ(file.find(key.substr(0, 9)), std::string::npos) << file;
        }
        struct stat st {};
        ASSERT_EQ(stat(root.path(kWifiFile).c_str(), &st), 0);
        // The mask keeps just the permission bits, since st_mode also holds the file type.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(ReadWiFiPortCnfg(), 1);
        EXPECT_EQ(std::string(wifiPortCnfg.wifiNw.password), key);
    }

    // This file has no ConfigVersion, and its key is plain text with an escaped ampersand. The
    // reader has to undo the XML escape before it encodes the key, or the key would come back with
    // the entity text in it.
    root.writeFile(kWifiFile, "<WIFI_NETWORK_CONFIG><StaticConfig/><DnsConfig/><HttpConfig/><WifiConfig>"
                              "<ssId>Office</ssId><password>plain&amp;key</password></WifiConfig>"
                              "</WIFI_NETWORK_CONFIG>");
    // Opens the permissions on purpose, so that the 0600 found below can only come from the
    // rewrite done during the read.
    chmod(root.path(kWifiFile).c_str(), 0644);
    EXPECT_EQ(ReadWiFiPortCnfg(), 1);
    EXPECT_STREQ(wifiPortCnfg.wifiNw.password, "plain&key");
    EXPECT_EQ(root.readFile(kWifiFile).find("plain"), std::string::npos) << "stored again, encoded";
    struct stat st {};
    ASSERT_EQ(stat(root.path(kWifiFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The second read goes through the encoded form that the first one stored, and must give the
    // same key as the plain form did.
    EXPECT_EQ(ReadWiFiPortCnfg(), 1);
    EXPECT_STREQ(wifiPortCnfg.wifiNw.password, "plain&key");

    // A damaged encoded key is dropped, not passed on as text.
    root.writeFile(kWifiFile, "<WIFI_NETWORK_CONFIG><ConfigVersion>2</ConfigVersion><StaticConfig/><DnsConfig/>"
                              "<HttpConfig/><WifiConfig><ssId>Office</ssId><password>not-the-codec</password>"
                              "</WifiConfig></WIFI_NETWORK_CONFIG>");
    // With version 2 in the file the password is taken as encoded. Text that does not decode costs
    // only the key: the read still succeeds.
    EXPECT_EQ(ReadWiFiPortCnfg(), 1);
    EXPECT_STREQ(wifiPortCnfg.wifiNw.password, "");
}

TEST(NwCnfg, ReadingRules)
{
    phonetest::TempPhoneRoot root;
    // Writes a wired file from the given fragments and parses it into a zeroed record, so each
    // case differs only in the parts it passes. The fixed parts carry two cases of their own: an
    // address of 19 characters, and a subnet mask that starts with a semicolon.
    auto wired = [&](const std::string &mode, const std::string &dns, const std::string &pswd, const std::string &http,
                     const std::string &user, int version) {
        root.writeFile(kNwFile,
                       "<NETWORK_CONFIG><ConfigVersion>" + std::to_string(version) + "</ConfigVersion>" + mode +
                           "<StaticConfig><StaticIp>1234567890123456789</StaticIp><SubNetMask>;x</SubNetMask>"
                           "</StaticConfig><PppoeConfig><UserName>" + user + "</UserName>" + pswd +
                           "</PppoeConfig><DnsConfig>" + dns + "</DnsConfig><VlanCosConfig/>" + http +
                           "</NETWORK_CONFIG>");
        NwCnfg_t r{};
        EXPECT_EQ(XmlParse_NwCnfg(kNwFile.c_str(), &r), 1);
        return r;
    };
    // Mode names are matched exactly. The lower-case pppoe is no known mode and ends as 0, the
    // same as DHCP and as a file without the element.
    const struct {
        const char *mode;
        uint32_t conn;
    } modes[] = {{"<ConnectionMode>DHCP</ConnectionMode>", 0}, {"<ConnectionMode>STATIC</ConnectionMode>", 1},
                 {"<ConnectionMode>PPP</ConnectionMode>", 2}, {"<ConnectionMode>pppoe</ConnectionMode>", 0},
                 {"", 0}};
    for (const auto &m : modes)
        EXPECT_EQ(wired(m.mode, "", "", "<HttpConfig/>", "", 2).nwConnectionType, m.conn) << m.mode;

    // Here the fallback goes the other way from the connection mode: AUTOMATIC gives 0, while the
    // semicolon and an unknown word both give 1.
    const struct {
        const char *dns;
        uint32_t type;
    } dnsModes[] = {{"<DnsMode>AUTOMATIC</DnsMode>", 0}, {"<DnsMode>STATIC</DnsMode>", 1}, {"<DnsMode>;</DnsMode>", 1},
                    {"<DnsMode>other</DnsMode>", 1}};
    for (const auto &d : dnsModes)
        EXPECT_EQ(wired("", d.dns, "", "<HttpConfig/>", "", 2).dnsServerType, d.type) << d.dns;

    NwCnfg_t r = wired("", "", "", "<HttpConfig><SecPort>0</SecPort></HttpConfig>", std::string(45, 'u'), 2);
    // The two ports differ when no usable value is there. A secure port of 0 becomes 80, but the
    // plain port, which this file does not mention, stays 0.
    EXPECT_EQ(r.httpSecServerPort, 80u);
    EXPECT_EQ(r.httpServerPort, 0u);
    // Too long a text is cut to what the field holds: the 19 digits become 15, the length of the
    // longest dotted IPv4 address, and the 45 letters of the user id become 40.
    EXPECT_STREQ(r.ipAddr, "123456789012345");
    EXPECT_STREQ(r.subnetMask, "") << "a value starting with ; is empty";
    EXPECT_EQ(std::string(r.pppoeUserId), std::string(40, 'u'));
    EXPECT_EQ(wired("", "", "", "<HttpConfig/>", "", 2).httpSecServerPort, 80u);

    // Older writers: plain password under version 1, unescaped ampersands.
    r = wired("", "", "<UserPswd>plain&pw</UserPswd>", "<HttpConfig/>", "a&b", 1);
    // Version 1 marks the password as plain. The bare ampersands here and in the user id are not
    // well-formed XML, yet the reader must take them as ordinary characters.
    EXPECT_STREQ(r.pppoePassword, "plain&pw");
    EXPECT_STREQ(r.pppoeUserId, "a&b");
    // Writing the old record brings it to the present form: the version becomes 2 and the password
    // is encoded, so parsing it again must give the same plain password by the other path.
    ASSERT_EQ(WriteNwCnfgFile(&r), 1);
    NwCnfg_t back{};
    ASSERT_EQ(XmlParse_NwCnfg(kNwFile.c_str(), &back), 1);
    EXPECT_EQ(back.version, 2);
    EXPECT_STREQ(back.pppoePassword, "plain&pw");
    EXPECT_EQ(root.readFile(kNwFile).find("plain"), std::string::npos) << "stored encoded";

    // A stored password longer than the field is refused, not cut.
    r = wired("", "", "<UserPswd>" + Encoded(std::string(26, 'p').c_str()) + "</UserPswd>", "<HttpConfig/>", "", 2);
    EXPECT_STREQ(r.pppoePassword, "");

    // A missing section fails the read.
    root.writeFile(kNwFile, "<NETWORK_CONFIG><StaticConfig/><PppoeConfig/><DnsConfig/></NETWORK_CONFIG>");
    // Both VlanCosConfig and HttpConfig are absent here. Compare the cases above, where these
    // sections are present but may be empty, and the parse returns 1.
    EXPECT_EQ(XmlParse_NwCnfg(kNwFile.c_str(), &r), 0);
}

TEST(NwCnfg, DefaultsReplaceADamagedWiredFile)
{
    phonetest::TempPhoneRoot root;
    // Damaged: no HttpConfig. Secondary DNS and speed options survive.
    root.writeFile(kNwFile, "<NETWORK_CONFIG><ConnectionMode>STATIC</ConnectionMode><StaticConfig><StaticIp>1.2.3.4</StaticIp>"
                            "</StaticConfig><PppoeConfig/><DnsConfig><SecondaryIp>9.9.9.9</SecondaryIp></DnsConfig>"
                            "<VlanCosConfig/><LanDuplexType>2</LanDuplexType></NETWORK_CONFIG>");
    LogCapture log;
    ReadNwCnfgFile();
    EXPECT_EQ(nwCnfg.version, 2);
    EXPECT_EQ(nwCnfg.nwConnectionType, 0u);
    EXPECT_STREQ(nwCnfg.ipAddr, "192.168.1.16");
    EXPECT_STREQ(nwCnfg.subnetMask, "255.255.255.0");
    EXPECT_EQ(nwCnfg.httpServerPort, 80u);
    EXPECT_EQ(nwCnfg.httpSecServerPort, 80u);
    EXPECT_EQ(nwCnfg.phoneVlanId, 1u);
    EXPECT_EQ(nwCnfg.phoneVlanCos, 6);
    EXPECT_EQ(nwCnfg.pcVlanId, 1u);
    EXPECT_STREQ(nwCnfg.dnsSecondaryAddress, "9.9.9.9");
    EXPECT_EQ(nwCnfg.lanSpeedAndDuplexOption, 2u);
    // The literals on both sides of CNFG_SECRET_MASK join into one string, so the log must show
    // the password's name with the mask in place of its value.
    EXPECT_TRUE(log.Has("pppoeUserPwd[" CNFG_SECRET_MASK "]"));
    EXPECT_TRUE(WellFormed(root, kNwFile));
    NwCnfg_t back{};
    ASSERT_EQ(XmlParse_NwCnfg(kNwFile.c_str(), &back), 1);
    // Parsing the rewritten file must give exactly the record in memory, surviving values
    // included, so the next start sees the same settings.
    EXPECT_EQ(memcmp(&back, &nwCnfg, sizeof back), 0);

    // Missing: the defaults are written at once.
    phonetest::TempPhoneRoot fresh;
    ReadNwCnfgFile();
    EXPECT_TRUE(fresh.exists(kNwFile));
    EXPECT_STREQ(nwCnfg.dnsSecondaryAddress, "");
}

TEST(NwCnfg, WiFiDefaultsAndMigration)
{
    {
        phonetest::TempPhoneRoot root;
        // Lacks the WifiConfig section, so the read fails as a whole. The EnableFlag of 1 and the
        // port of 0 must both give way to the defaults, a flag of 0 and port 80.
        root.writeFile(kWifiFile, "<WIFI_NETWORK_CONFIG><EnableFlag>1</EnableFlag><StaticConfig/><DnsConfig/>"
                                  "<HttpConfig><SecPort>0</SecPort></HttpConfig></WIFI_NETWORK_CONFIG>");
        LogCapture log;
        EXPECT_EQ(ReadWiFiPortCnfg(), 0);
        EXPECT_TRUE(log.Has("WIFI Port Parameter Cnfg File Read Failed!"));
        EXPECT_EQ(wifiPortCnfg.wifiEnableFlag, 0);
        EXPECT_STREQ(wifiPortCnfg.ipAddr, "192.168.1.16");
        EXPECT_EQ(wifiPortCnfg.httpSecServerPort, 80u);
        EXPECT_EQ(ReadWiFiPortCnfg(), 1) << "the defaults were written back";
    }
    {
        phonetest::TempPhoneRoot root;
        // All sections are present but nearly empty, so this is a successful read and no defaults
        // are applied. The name of 40 characters is cut to 32.
        root.writeFile(kWifiFile, "<WIFI_NETWORK_CONFIG><StaticConfig/><DnsConfig/><HttpConfig/><WifiConfig>"
                                  "<ssId>" + std::string(40, 's') + "</ssId></WifiConfig></WIFI_NETWORK_CONFIG>");
        EXPECT_EQ(ReadWiFiPortCnfg(), 1);
        EXPECT_EQ(wifiPortCnfg.httpSecServerPort, 0u) << "no 80 substitute in this file";
        EXPECT_EQ(std::string(wifiPortCnfg.wifiNw.ssId), std::string(32, 's'));
    }
    const std::string oldFile = std::string(kCnfgDir) + "WiFiPort.cnfg";
    {
        phonetest::TempPhoneRoot root;
        root.writeFile(oldFile, Golden("WiFiPortOld"));
        // With only the old binary image in place, a single read must convert it, fill the global,
        // write the XML file and remove the image. The return value is 1, as for an ordinary read.
        EXPECT_EQ(ReadWiFiPortCnfg(), 1);
        EXPECT_FALSE(root.exists(oldFile)) << "converted and deleted";
        EXPECT_TRUE(WellFormed(root, kWifiFile));
        EXPECT_EQ(wifiPortCnfg.wifiEnableFlag, 1);
        EXPECT_EQ(wifiPortCnfg.nwConnectionType, 1u);
        EXPECT_STREQ(wifiPortCnfg.ipAddr, "10.0.0.7");
        EXPECT_STREQ(wifiPortCnfg.gateway, "10.0.0.1");
        EXPECT_EQ(wifiPortCnfg.dnsServerType, 1u);
        EXPECT_STREQ(wifiPortCnfg.httpServerAddr, "prov.example.test");
        EXPECT_EQ(wifiPortCnfg.httpServerPort, 8080u);
        EXPECT_EQ(wifiPortCnfg.httpSecServerPort, 80u);
        EXPECT_STREQ(wifiPortCnfg.httpSecServerAddr, "");
        EXPECT_STREQ(wifiPortCnfg.wifiNw.ssId, "OfficeNet");
        EXPECT_EQ(wifiPortCnfg.wifiNw.authMode, 3u);
        EXPECT_STREQ(wifiPortCnfg.wifiNw.password, "k&y<1>");
        EXPECT_NE(root.readFile(kWifiFile).find("<SecPort>80</SecPort>"), std::string::npos);
    }
    // One image gets a first byte of 1 and the other is cut to 247 bytes. Neither may be
    // converted, and since deleting it would lose the user's settings, the old file must stay
    // unchanged to the last byte.
    for (const char *damage : {"version 1", "short"}) {
        phonetest::TempPhoneRoot root;
        std::string image = Golden("WiFiPortOld");
        if (std::string(damage) == "short")
            image.resize(247);
        else
            image[0] = 1;
        root.writeFile(oldFile, image);
        ReadWiFiPortCnfg();
        EXPECT_EQ(root.readFile(oldFile), image) << damage << ": left in place";
        // An empty network name shows that nothing from the refused image reached the record, in
        // particular not the OfficeNet of the good image converted just before.
        EXPECT_EQ(wifiPortCnfg.wifiNw.ssId[0], 0) << damage;
    }
}

TEST(NwCnfg, LibraryFileFromEitherPort)
{
    phonetest::TempPhoneRoot root;
    NwCnfg_t r = SampleNw();
    // Set to an old value so that the check after the call can tell a stamped version from one
    // that was simply left alone.
    r.version = 1;
    UpdateLanCnfgToNwLibCnfg(&r);
    EXPECT_EQ(r.version, 2);
    EXPECT_TRUE(WellFormed(root, kLibFile));
    std::string text = root.readFile(kLibFile);
    // The wired record has a single phone VLAN priority, 6, which also has to appear as the RTP
    // priority. The secure port and the speed options have no place in the library file.
    EXPECT_NE(text.find("<PhVlanRtpCos>6</PhVlanRtpCos>"), std::string::npos);
    EXPECT_EQ(text.find("SecPort"), std::string::npos);
    EXPECT_EQ(text.find("DuplexType"), std::string::npos);
    NwLibCnfg_t lib{};
    ASSERT_EQ(XmlParse_NwLibCnfg(kLibFile.c_str(), &lib), 1);
    // The library record has its own connection type constants, so the result is compared with
    // NW_LIB_CONN_PPPOE and not with the NW_CONN_PPPOE that went in.
    EXPECT_EQ(lib.connectionType, static_cast<uint32_t>(NW_LIB_CONN_PPPOE));
    EXPECT_STREQ(lib.pppoePassword, "pp&w0rd");
    EXPECT_STREQ(lib.pppoeUserId, "user&<\"'>");
    EXPECT_EQ(lib.phoneVlanPriority, 6);
    EXPECT_EQ(lib.pcVlanId, 200u);
    EXPECT_STREQ(lib.cloneMacAddr, "00:11:22:33:44:55");
    EXPECT_STREQ(lib.httpServerAddr, "prov.example.test");
    EXPECT_EQ(lib.httpServerPort, 8080u);

    // This record sets no VLAN or PPPoE value. The PC VLAN id of 5 and the phone priority of 2
    // found below are therefore supplied by the update itself, and the version is 1 where the
    // wired port gives 2.
    WiFiPortCnfg_t w{};
    w.nwConnectionType = NW_CONN_STATIC;
    SetText(w.ipAddr, "10.0.0.7");
    w.httpServerPort = 81;
    UpdateWiFiCnfgToNwLibCnfg(&w);
    EXPECT_TRUE(WellFormed(root, kLibFile));
    text = root.readFile(kLibFile);
    EXPECT_NE(text.find("<ConfigVersion>1</ConfigVersion>"), std::string::npos);
    EXPECT_NE(text.find("<PCVlanId>5</PCVlanId>"), std::string::npos);
    // Cleared before parsing again, so the PPPoE password of the wired port cannot linger and the
    // empty one checked below must be the result of this file.
    lib = NwLibCnfg_t{};
    ASSERT_EQ(XmlParse_NwLibCnfg(kLibFile.c_str(), &lib), 1);
    EXPECT_EQ(lib.connectionType, static_cast<uint32_t>(NW_LIB_CONN_STATIC));
    EXPECT_STREQ(lib.ipAddr, "10.0.0.7");
    EXPECT_STREQ(lib.pppoePassword, "");
    EXPECT_EQ(lib.phoneVlanPriority, 2);

    // HttpConfig is optional here; a domain name is read.
    root.writeFile(kLibFile, "<NETWORK_CONFIG><StaticConfig/><PppoeConfig/><DnsConfig><DomainName>corp.test</DomainName>"
                             "</DnsConfig><VlanCosConfig/></NETWORK_CONFIG>");
    lib = NwLibCnfg_t{};
    ASSERT_EQ(XmlParse_NwLibCnfg(kLibFile.c_str(), &lib), 1);
    // The wired reader fails without HttpConfig, but this one succeeds and leaves the server
    // fields at zero and empty.
    EXPECT_EQ(lib.httpServerPort, 0u);
    EXPECT_STREQ(lib.httpServerAddr, "");
    EXPECT_STREQ(lib.domainName, "corp.test");
}

TEST(NwCnfg, AnUnreadableFileIsNotReplaced)
{
    phonetest::TempPhoneRoot root;
    // A file the reader cannot read (here a folder in its place) is kept;
    // the record still gets the defaults.
    root.writeFile(kNwFile + "/keep", "x");
    root.writeFile(kWifiFile + "/keep", "x");
    LogCapture log;
    ReadNwCnfgFile();
    EXPECT_EQ(ReadWiFiPortCnfg(), 0);
    EXPECT_STREQ(nwCnfg.ipAddr, "192.168.1.16");
    EXPECT_STREQ(wifiPortCnfg.ipAddr, "192.168.1.16");
    EXPECT_TRUE(log.Has("NwCnfg.xml', kept as it is"));
    EXPECT_TRUE(log.Has("WiFiPort.xml', kept as it is"));
    // Keeping an unreadable file is a case of its own and must not also be logged as a failed
    // initialisation. The file in the folder still has to be there afterwards.
    EXPECT_FALSE(log.Has("NwConfig parameter init failed"));
    EXPECT_TRUE(root.exists(kNwFile + "/keep"));
}

// The network fixtures are also the fuzzer's seeds: each one is read to its
// last field, through the PPPoE password and the Wi-Fi key, encoded and
// plain.
TEST(NwCnfg, NetworkFixturesReadToTheirLastField)
{
    phonetest::TempPhoneRoot root;
    // The reader's result, then the fields read last.
    using Reader = std::function<std::string(const char *)>;
    // Each reader joins its return value and the chosen fields into one string, so a single
    // comparison per row covers both and a failure prints them together.
    const Reader wired = [](const char *path) {
        NwCnfg_t r{};
        int ok = XmlParse_NwCnfg(path, &r);
        return std::to_string(ok) + " " + std::to_string(r.nwConnectionType) + " " + r.pppoePassword + " " +
               r.httpSecServerAddr;
    };
    const Reader library = [](const char *path) {
        NwLibCnfg_t r{};
        int ok = XmlParse_NwLibCnfg(path, &r);
        return std::to_string(ok) + " " + r.pppoePassword + " " + r.domainName + " " + r.httpServerAddr;
    };
    const Reader wifi = [](const char *path) {
        WiFiPortCnfg_t r{};
        int ok = XmlParse_WifiNwCnfg(path, &r);
        return std::to_string(ok) + " " + r.wifiNw.ssId + " " + r.wifiNw.password;
    };
    // The wired rows begin with result 1 and connection type 2, which is PPP. The Wi-Fi parser
    // returns 2 for a plain key and 1 for an encoded one, so callers must not treat 1 as the only
    // success; ReadWiFiPortCnfg itself returns 1 in both cases.
    const struct {
        const char *file;
        const Reader &read;
        const char *expected;
    } rows[] = {
        {"NwCnfg.xml", wired, "1 2 pp&w0rd prov2.example.test"},
        {"NwCnfgPlainPppoe.xml", wired, "1 2 plain&pw prov2.example.test"},
        {"NwLibCnfg.xml", library, "1 pp&w0rd corp.example.test prov.example.test"},
        {"WiFiPort.xml", wifi, "1 Office correct horse battery staple, forty-some chars"},
        {"WiFiPortPlainKey.xml", wifi, "2 Office plain & key"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.read(XmlFile(root, Fixture(row.file)).c_str()), row.expected) << row.file;
}

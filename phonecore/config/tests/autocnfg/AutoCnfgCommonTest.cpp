/*
 * Checks the helpers the provisioning code shares: the lookup from file number to name and request
 * flag, the server entry lookup, the choice of password prefix and the file encryption wrappers.
 * The tests work on process-wide globals and settings, so each one sets what it needs before it
 * checks. Those that touch files create a TempPhoneRoot first and use SysPath to reach the same
 * files from plain streams.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "AcTestKit.h"
#include "config/AutoCnfg.h"
#include "phonesys/Path.h"
#include "phonetest/PhoneRoot.h"

namespace {

TEST(AutoCnfgFiles, NamesAndFlagsFollowTheFileNumbers)
{
    struct Case {
        uint32_t file;
        const char *name;
        size_t flag;
    } cases[] = {
        { CNFG_FILE_PHONE, "PhoneCnfg.xml", offsetof(AutoCnfgUpdateInfo_t, phoneFile) },
        { CNFG_FILE_LANGUAGE, "LanguageStr.xml", offsetof(AutoCnfgUpdateInfo_t, languageFile) },
        { CNFG_FILE_SIP, "SipCnfg.aes", offsetof(AutoCnfgUpdateInfo_t, sipFile) },
        { CNFG_FILE_CALL_FWD_NOT_REGISTER, "CallFwdNotRegCnfg.xml",
          offsetof(AutoCnfgUpdateInfo_t, callFwdNotRegisterFile) },
        { CNFG_FILE_TRUNK_NAME, "TrunkNames.xml", offsetof(AutoCnfgUpdateInfo_t, trunkNameFile) },
        { CNFG_FILE_PAGE_ZONE, "PageZoneNames.xml", offsetof(AutoCnfgUpdateInfo_t, pageZoneFile) },
        { CNFG_FILE_SERVER_LIST, "ServerList.xml", offsetof(AutoCnfgUpdateInfo_t, serverListFile) },
    };
    // Left uninitialised on purpose: only addresses inside it are compared, its contents are not
    // read.
    AutoCnfgUpdateInfo_t info;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_STREQ(GetAutoCnfgFileName(c.file), c.name);
        EXPECT_EQ(GetAutoCnfgFileFlag(&info, c.file), reinterpret_cast<uint8_t *>(&info) + c.flag);
    }
    // 25 lies inside the number range yet has no file, and 27 is the first number above the last
    // file, 26.
    for (uint32_t bad : { 25u, 27u, 255u }) {
        EXPECT_EQ(GetAutoCnfgFileName(bad), nullptr);
        EXPECT_EQ(GetAutoCnfgFileFlag(&info, bad), nullptr);
    }
}

TEST(AutoCnfgServers, IndexFiftyIsThePrimaryServer)
{
    memset(&autoCnfgFallBackServerInfo, 0, sizeof autoCnfgFallBackServerInfo);
    strcpy(autoCnfgFallBackServerInfo.primaryAddr, "10.0.0.1");
    autoCnfgFallBackServerInfo.primaryPort = 8080;
    autoCnfgFallBackServerInfo.primaryType = 2;
    const AutoCnfgServer_t *p = GetAutoCnfgServerEntry(AUTO_CNFG_PRIMARY_INDEX);
    EXPECT_STREQ(p->addr, "10.0.0.1");
    EXPECT_EQ(p->port, 8080u);
    EXPECT_EQ(p->type, 2);
    // An ordinary index must give the array element itself, hence the comparison of addresses; the
    // primary entry is compared by content.
    EXPECT_EQ(GetAutoCnfgServerEntry(3), &autoCnfgFallBackServerInfo.preferedServer[3]);
}

TEST(AutoCnfgPassword, PrefixComesFromTheSettingThenTheKeyFileThenTheDefault)
{
    phonetest::TempPhoneRoot root;
    // A null setting clears the override, so the lookup falls through to the key file and then to
    // the built-in prefix.
    SetAutoCnfgPasswordPrefix(nullptr);
    const std::string builtIn = GetAutoCnfgPasswordPrefix();
    // Nine characters is the accepted length: the five-character key file and the 14-character
    // setting below both fall back to the built-in prefix. The line end in the key file does not
    // count.
    EXPECT_EQ(builtIn.size(), 9u);

    SysMakeDirs("/kolven/config/");
    std::ofstream(SysPath("/kolven/config/autocnfg.key")) << "Abc123XyZ\n";
    EXPECT_STREQ(GetAutoCnfgPasswordPrefix(), "Abc123XyZ");
    std::ofstream(SysPath("/kolven/config/autocnfg.key")) << "short\n";
    EXPECT_EQ(GetAutoCnfgPasswordPrefix(), builtIn);

    SetAutoCnfgPasswordPrefix("toolong-prefix");
    EXPECT_EQ(GetAutoCnfgPasswordPrefix(), builtIn);
    SetAutoCnfgPasswordPrefix("Set4Test!");
    EXPECT_STREQ(GetAutoCnfgPasswordPrefix(), "Set4Test!");
    // The setting is global and would otherwise carry over into later tests.
    SetAutoCnfgPasswordPrefix(nullptr);
}

TEST(AutoCnfgCrypt, WrappersRoundTripSystemPaths)
{
    phonetest::TempPhoneRoot root;
    SysMakeDirs(AUTO_CNFG_DIR);
    std::ofstream(SysPath(AUTO_CNFG_POST_XML_FILE)) << "<DND>\n<STATUS>1</STATUS>\n</DND>\n";
    ASSERT_EQ(AesEncryptSendFile(AUTO_CNFG_POST_XML_FILE, AUTO_CNFG_POST_AES_FILE, "KvProv#09001122334455"), 1);
    // A wrong password has to be reported as a failure and not as a file of garbage; the same
    // input then decrypts with the right one.
    EXPECT_EQ(AesDecryptRcvdFile(AUTO_CNFG_POST_AES_FILE, AUTO_CNFG_APP_FILE, "wrong"), 0);
    ASSERT_EQ(AesDecryptRcvdFile(AUTO_CNFG_POST_AES_FILE, AUTO_CNFG_APP_FILE, "KvProv#09001122334455"), 1);
    EXPECT_EQ(actest::ReadText(SysPath(AUTO_CNFG_APP_FILE)), "<DND>\n<STATUS>1</STATUS>\n</DND>\n");
    EXPECT_EQ(AesDecryptRcvdFile("/kolven/ramdisk/auto_config/missing", AUTO_CNFG_APP_FILE, "x"), 0);
}

}  // namespace

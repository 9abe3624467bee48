// Wi-Fi port: survey and status parsers, the supplicant file, the PSK, the
// scan exchange with the worker thread on stepped timers, association.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiTestQueue.h"
#include "WorkerSleep.h"
#include "common/UiMsg.h"
#include "config/NwCnfgStore.h"
#include "core/SysTimer.h"
#include "core/WiFiPort.h"
#include "phonetest/PhoneRoot.h"

namespace {

// One survey line in the adapter's fixed columns.
std::string SurveyLine(const std::string &ssid, const std::string &security, int signal, const char *type = " In")
{
    char line[160];
    // The precisions cut the SSID to 33 characters and the security text to 23, so a long name
    // cannot shift the columns after it: the signal starts at 4 + 33 + 20 + 23 = 80.
    snprintf(line, sizeof line, "%-4d%-33.33s%-20s%-23.23s%-9d%-14s%s", 1, ssid.c_str(), "02:00:00:00:00:01",
             security.c_str(), signal, "11b/g/n", type);
    return line;
}

std::string Survey(const std::vector<std::string> &lines)
{
    std::string t = "\nCh  SSID  BSSID  Security  Signal  W-Mode  NT\n";
    for (const auto &l : lines)
        t += l + "\n";
    return t + "\n";
}

TEST(WiFiSurvey, ColumnsSecurityAndLimits)
{
    // Mixed WPA1/WPA2 with PSK counts as the WPA2 value 3, unknown or empty text as 0, and WPA
    // texts without PSK drop the line from the results.
    struct Row {
        const char *security;
        int mode; // -1: left out
    } rows[] = {
        { "NONE", 0 }, { "", 0 }, { "WEP", 1 }, { "WPAPSK/TKIP", 2 }, { "WPA2PSK/AES", 3 },
        { "WPA1PSKWPA2PSK/TKIPAES", 3 }, { "WPA2/AES", -1 }, { "WPA1WPA2/AES", -1 }, { "OTHER", 0 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.security);
        WiFiScanResultInfo_t t[WIFI_MAX_SCAN_RESULTS];
        // The trailing space in the name is lost among the column padding, while the inner one
        // must survive: "Net one " comes back as "Net one".
        std::string text = Survey({ SurveyLine("Net one ", r.security, 77) });
        int n = WiFiParseSurvey(text.data(), text.size(), t);
        ASSERT_EQ(n, r.mode < 0 ? 0 : 1);
        if (n) {
            EXPECT_STREQ(t[0].ssId, "Net one");
            EXPECT_EQ(t[0].authMode, (uint32_t)r.mode);
            EXPECT_EQ(t[0].signalStrength, 77);
        }
    }
    std::vector<std::string> five, many;
    for (int i = 0; i < 5; i++)
        five.push_back(SurveyLine("n" + std::to_string(i), "NONE", i));
    // The ad-hoc line is the sixth, yet the parser must report 5 results.
    five.push_back(SurveyLine("adhoc", "NONE", 9, " Ad"));
    for (int i = 0; i < 25; i++)
        many.push_back(SurveyLine("m" + std::to_string(i), "NONE", i));
    WiFiScanResultInfo_t t[WIFI_MAX_SCAN_RESULTS];
    std::string text = Survey(five);
    EXPECT_EQ(WiFiParseSurvey(text.data(), text.size(), t), 5);
    // Of 25 lines the first 20 are kept in their order, so the last entry is m19 and the table is
    // not overrun.
    text = Survey(many);
    EXPECT_EQ(WiFiParseSurvey(text.data(), text.size(), t), 20);
    EXPECT_STREQ(t[19].ssId, "m19");
}

TEST(WiFiStatus, WpaStateBounded)
{
    // Puts the state behind a line of 5002 characters, so a parser that gives up on long lines
    // would miss it.
    std::string longLine = "x=" + std::string(5000, 'y') + "\nwpa_state=COMPLETED\n";
    // Expected results: 1 for COMPLETED, 0 for another state, -1 when no state is found. The value
    // must match whole, so COMPLETEDX gives 0. In the fifth row eleven lines come first, and a
    // state on the twelfth is no longer looked at.
    struct Row {
        std::string text;
        int want;
    } rows[] = {
        { "bssid=1\nwpa_state=COMPLETED\n", 1 },
        { "wpa_state=SCANNING\n", 0 },
        { "wpa_state=COMPLETEDX", 0 },
        { longLine, 1 },
        { "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nwpa_state=COMPLETED\n", -1 },
        { "", -1 },
    };
    for (const Row &r : rows)
        EXPECT_EQ(WiFiParseStatus(r.text.data(), r.text.size()), r.want) << r.text.substr(0, 40);
}

TEST(WiFiPsk, MatchesTheStandardVectorAndPython)
{
    // The key is 32 bytes, written as 64 hex digits and a terminator.
    char psk[65];
    ASSERT_EQ(WiFiComputePsk("password", "IEEE", psk), 1);
    EXPECT_STREQ(psk, "f42c6fc52df0ebef9ebb4b90b38a5f902e83fe1b135a70e23aed762e9710a12e");
    ASSERT_EQ(WiFiComputePsk("it's a \"key\"", "caf\xc3\xa9 net", psk), 1);
    FILE *p = popen("/usr/bin/python3 -c \"import hashlib; print(hashlib.pbkdf2_hmac('sha1', "
                    "b'it\\'s a \\\\\\\"key\\\\\\\"', 'caf\\u00e9 net'.encode(), 4096, 32).hex())\"",
                    "r");
    ASSERT_NE(p, nullptr);
    char line[80] = "";
    fgets(line, sizeof line, p);
    pclose(p);
    // Python's print ends the line with a newline, hence the one added here. If Python prints
    // nothing, line stays empty and the comparison fails.
    EXPECT_EQ(std::string(psk) + "\n", line);
}

class WiFiPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitWiFiPort();
        wifiPortCnfg.wifiEnableFlag = 1;
        wifiPortInfo.adapterPresent = 1;
        // Drops whatever the initialization queued, so that the tests count messages from zero.
        ui.TakeSent();
    }
    void TearDown() override
    {
        ProcWiFiCancelRequest(WIFI_CANCEL_SCAN);
        StopWiFiStatusTimer();
        wifiPortInfo.adapterPresent = 0;
        // A survey under way runs to its end first: its tools would write
        // into the test's folder after it is removed.
        EXPECT_TRUE(workersleep::IdleOrAbsent("wifiscan", 120)) << "the scan worker still runs a survey";
    }
    void Ticks(int seconds)
    {
        // Ten steps of the timer table make one second, so time-outs pass without real waiting.
        for (int i = 0; i < seconds * 10; i++)
            StepSysTimerTable();
    }
    // Steps one-second ticks until the GUI got something (the worker runs
    // the survey in real time); at most maxTicks.
    void TicksUntilSent(int maxTicks)
    {
        for (int i = 0; i < maxTicks && sent.empty(); i++) {
            // Before each tick, gives the worker up to 500 x 10 ms = 5 s of real time to finish.
            // Without this wait the stepped clock would run ahead of the survey and reach the scan
            // time-out.
            for (int w = 0; w < 500 && !IsWiFiScanResultReady(); w++)
                usleep(10000);
            Ticks(1);
            Take();
        }
    }
    // Items sent (IE and sub-IE with the data length), one per message.
    struct Item {
        uint8_t type, ie, sub;
        std::vector<uint8_t> data;
    };
    void Take()
    {
        // Reads the first item of each payload, behind the count byte, and appends it to sent.
        // Nothing is cleared here, so a test that runs several rounds clears sent itself.
        for (const auto &payload : ui.TakeSent()) {
            const uint8_t *msg = payload.data() + 1;
            const uint8_t *ie = msg + UI_MSG_OFF_FIRST_IE;
            uint16_t len = UiMsgGetU16(ie + UI_IE_OFF_LEN);
            sent.push_back({ msg[UI_MSG_OFF_TYPE], ie[UI_IE_OFF_IE], ie[UI_IE_OFF_SUB],
                             std::vector<uint8_t>(ie + UI_IE_OFF_DATA, ie + UI_IE_OFF_DATA + len) });
        }
    }
    void Networks(int n)
    {
        std::string t;
        // Signal strengths count up from 50, which ties a result to its network: net0 has 50, net1
        // has 51.
        for (int i = 0; i < n; i++)
            t += "net" + std::to_string(i) + "\tWPA2PSK/AES\t" + std::to_string(50 + i) + "\tpassword\tIn\n";
        root.writeFile("/.standin/wifi-networks", t);
    }

    // Declared before the queue, so the temporary root is built first and removed last.
    phonetest::TempPhoneRoot root;
    TestUiQueue ui;
    std::vector<Item> sent;
};

TEST_F(WiFiPortTest, ResultsSplitAbove11)
{
    // 484 bytes for 11 networks are 44 per record. Above 11 the list goes out in two halves, the
    // odd record in the second: 12 give 6 + 6 (264 and 264 bytes), 13 give 6 + 7 (264 and 308).
    for (auto [n, sizes] : std::vector<std::pair<int, std::vector<size_t>>>{
             { 11, { 484 } }, { 12, { 264, 264 } }, { 13, { 264, 308 } } }) {
        SCOPED_TRACE(n);
        Networks(n);
        sent.clear();
        ProcWiFiScanReqest();
        // Stops one tick short of the 60-second scan time-out, so a time-out message cannot pass
        // for a result.
        TicksUntilSent(59);
        // One more second collects anything sent late, so that a surplus message shows up in the
        // count.
        Ticks(1);
        Take();
        ASSERT_EQ(sent.size(), sizes.size());
        for (size_t i = 0; i < sizes.size(); i++) {
            EXPECT_EQ(sent[i].type, MSG_TYPE_SIGNAL);
            EXPECT_EQ(sent[i].ie, 8);
            EXPECT_EQ(sent[i].sub, 13);
            EXPECT_EQ(sent[i].data.size(), sizes[i]);
        }
        auto *first = reinterpret_cast<const WiFiScanResultInfo_t *>(sent[0].data.data());
        EXPECT_STREQ(first->ssId, "net0");
        EXPECT_EQ(first->authMode, 3u);
        EXPECT_EQ(first->signalStrength, 50);
    }
}

// The idle scan worker sleeps with no time-out (it does not wake ten times
// a second to look at its flags), before a scan and once its results were
// taken, and still runs a requested scan at once.
TEST_F(WiFiPortTest, IdleWorkerSleepsUntilAScanIsRequested)
{
    EXPECT_TRUE(workersleep::SleepsWithoutTimeout("wifiscan"));
    Networks(2);
    ProcWiFiScanReqest();
    TicksUntilSent(59);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data.size(), 2 * sizeof(WiFiScanResultInfo_t));
    EXPECT_TRUE(workersleep::SleepsWithoutTimeout("wifiscan"));
}

// The network the port is associated with is marked by its whole name: a
// longer name that begins with it, or a shorter one it begins with, is not.
TEST_F(WiFiPortTest, CurrentNetworkMarkedByWholeName)
{
    for (const char *joined : { "Office", "Office-Guest", "Offi" }) {
        SCOPED_TRACE(joined);
        root.writeFile("/.standin/wifi-networks",
                       "Office-Guest\tNONE\t60\t\tIn\nOffice\tNONE\t50\t\tIn\nOffi\tNONE\t40\t\tIn\n");
        root.writeFile("/.standin/wifi/associated", joined);
        wifiPortInfo.connected = 1;
        sent.clear();
        ProcWiFiScanReqest();
        TicksUntilSent(59);
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].data.size(), 3 * sizeof(WiFiScanResultInfo_t));
        auto *r = reinterpret_cast<const WiFiScanResultInfo_t *>(sent[0].data.data());
        // Each record is checked, not only the marked one: with "Office" joined, "Office-Guest"
        // and "Offi" must both hold 0.
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(r[i].isCurrentSSID, strcmp(r[i].ssId, joined) == 0 ? 1 : 0) << r[i].ssId;
    }
    // wifiPortInfo is global and outlives the fixture.
    wifiPortInfo.connected = 0;
}

// A survey that waits for the test: time-out and cancel.
class SlowSurveyTest : public WiFiPortTest {
protected:
    void SetUp() override
    {
        dir = root.path("/slowtools");
        std::filesystem::create_directories(dir);
        // PHONE_TOOLS_DIR must be set by now, since a null result cannot be made into a string.
        std::string src = std::string(getenv("PHONE_TOOLS_DIR"));
        for (const char *t : { "standin-lib.sh", "standin-wifi.sh", "read_ssid.sh", "iwpriv_survey_kill.sh" })
            std::filesystem::copy(src + "/" + t, dir + "/" + t);
        // The script reports its start through one file and waits for another, then execs the real
        // survey, whose output goes to the caller. The path to the real tool is written in now,
        // because PHONE_TOOLS_DIR soon names this folder and the script would call itself. The
        // temporary stream closes at the end of the statement, so the file is complete before its
        // mode is changed.
        std::ofstream(dir + "/iwpriv_survey.sh")
            << "#!/bin/sh\n: > \"$PHONE_ROOT/started\"\n"
            << "while [ ! -e \"$PHONE_ROOT/release\" ]; do sleep 0.02; done\n"
            << "exec \"" << src << "/iwpriv_survey.sh\"\n";
        std::filesystem::permissions(dir + "/iwpriv_survey.sh", std::filesystem::perms::owner_all);
        // Kept as a copy, because the pointer from getenv may no longer hold the old value after
        // setenv.
        oldTools = getenv("PHONE_TOOLS_DIR");
        // Switched before the base set-up, so the port is initialized with the slow tools in
        // place.
        setenv("PHONE_TOOLS_DIR", dir.c_str(), 1);
        WiFiPortTest::SetUp();
        Networks(3);
    }
    void TearDown() override
    {
        // Must come before the base TearDown: a script still waiting for its file would keep the
        // worker busy until the 120-second wait there fails.
        Release();
        for (int w = 0; w < 500 && !IsWiFiScanResultReady(); w++)
            usleep(10000);
        WiFiPortTest::TearDown();
        // The old folder returns only after the worker has come to rest, so a survey under way
        // keeps its tools to the end.
        setenv("PHONE_TOOLS_DIR", oldTools.c_str(), 1);
    }
    // The script tests only that the file exists, so its content does not matter.
    void Release() { root.writeFile("/release", ""); }
    // Waits (bounded) until the worker runs the survey.
    void SurveyStarted()
    {
        for (int w = 0; w < 500 && !root.exists("/started"); w++)
            usleep(10000);
        // A failure here leaves only this function. The test is marked failed but its later steps
        // still run.
        ASSERT_TRUE(root.exists("/started"));
    }

    std::string dir, oldTools;
};

TEST_F(SlowSurveyTest, TimeOutAfter60SecondsThenLateResultsAreNotSent)
{
    ProcWiFiScanReqest();
    SurveyStarted();
    // The script is still waiting for its release, so no result can exist, and 59 stepped seconds
    // must pass in silence. The sixtieth brings one message with sub-IE 19 and no data.
    Ticks(59);
    Take();
    EXPECT_TRUE(sent.empty());
    Ticks(1);
    Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sub, 19);
    EXPECT_TRUE(sent[0].data.empty());
    Release();
    for (int w = 0; w < 500 && !IsWiFiScanResultReady(); w++)
        usleep(10000);
    // The results are ready now, but the scan has already been given up. 70 seconds leave room
    // both for sending them late and for a second time-out, and the count must stay at 1.
    Ticks(70);
    Take();
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(SlowSurveyTest, CancelDuringSurveySendsNothing)
{
    ProcWiFiScanReqest();
    SurveyStarted();
    Ticks(2);
    ProcWiFiCancelRequest(WIFI_CANCEL_SCAN);
    // The flag drops at once, while the survey itself is still held up by the script.
    EXPECT_EQ(wifiPortInfo.scanFlag, 0);
    Release();
    for (int w = 0; w < 500 && !IsWiFiScanResultReady(); w++)
        usleep(10000);
    // Runs past the 60-second limit, which shows that the cancel stopped the time-out message as
    // well as the results.
    Ticks(70);
    Take();
    EXPECT_TRUE(sent.empty());
    std::vector<std::string> calls = root.toolCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "iwpriv_survey_kill.sh"), calls.end());
}

std::string ConfFile(const phonetest::TempPhoneRoot &root)
{
    return root.readFile(WIFI_SUPPLICANT_CONF);
}

const char kHead[] = "ctrl_interface=/var/run/wpa_supplicant\nctrl_interface_group=0\neapol_version=1\nap_scan=1\n"
                     "fast_reauth=1\n";

TEST_F(WiFiPortTest, SupplicantFilePerAuthMode)
{
    // network is the expected text after the common head. SSIDs are written as hex, so "Cafe" is
    // 43616665 and quotes or newlines in a name cannot break the file. A WEP key of five
    // characters is turned into hex, while one of ten hex digits goes in as it is. The last row
    // stops at psk=, leaving the derived key unchecked.
    struct Row {
        const char *ssid;
        uint32_t mode;
        const char *key;
        std::string network;
    } rows[] = {
        { "Cafe", WIFI_AUTH_OPEN, "", "#open:\nnetwork={\n\tssid=43616665\n\tkey_mgmt=NONE\n" },
        { "", WIFI_AUTH_OPEN, "", "#open:\nnetwork={\n\tssid=44756d6d7953736964\n\tkey_mgmt=NONE\n" },
        { "W", WIFI_AUTH_WEP, "ab\"c'", "#WEP:\nnetwork={\n\tssid=57\n\tkey_mgmt=NONE\n\twep_key0=6162226327\n"
                                        "\twep_tx_keyidx=0\n" },
        { "W", WIFI_AUTH_WEP, "0123456789", "#WEP:\nnetwork={\n\tssid=57\n\tkey_mgmt=NONE\n\twep_key0=0123456789\n"
                                             "\twep_tx_keyidx=0\n" },
        { "IEEE", WIFI_AUTH_WPA_PSK, "password",
          "#WPA:\nnetwork={\n\tssid=49454545\n\tkey_mgmt=WPA-PSK\n\tproto=WPA\n\tpairwise=TKIP CCMP\n"
          "\tgroup=TKIP CCMP\n\tpsk=f42c6fc52df0ebef9ebb4b90b38a5f902e83fe1b135a70e23aed762e9710a12e\n" },
        { "a'\"\nb", WIFI_AUTH_WPA2_PSK, "x\n}\nnetwork={",
          "#WPA 2:\nnetwork={\n\tssid=6127220a62\n\tproto=WPA2\n\tkey_mgmt=WPA-PSK\n\tpairwise=CCMP TKIP\n"
          "\tgroup=CCMP TKIP\n\tpsk=" },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.network);
        WifiNwCnfg_t nw{};
        snprintf(nw.ssId, sizeof nw.ssId, "%s", r.ssid);
        nw.authMode = r.mode;
        snprintf(nw.password, sizeof nw.password, "%s", r.key);
        SetWiFiPendingNw(&nw);
        // The tool log grows from row to row; this marks where the calls of the present row begin.
        size_t before = root.toolCalls().size();
        StartWiFiNw();
        std::string conf = ConfFile(root);
        // rfind with position 0 can match only at the very start, so this asks whether the file
        // begins with the expected text.
        ASSERT_EQ(conf.rfind(kHead + r.network, 0), 0u) << conf;
        // The closing lines are 14 characters long, counting the tab and both newlines.
        EXPECT_EQ(conf.substr(conf.size() - 14), "\tpriority=5\n}\n");
        // The last row's key contains "network={" on a line of its own. Copied unchanged into the
        // file it would open a second block, so exactly one brace may appear.
        EXPECT_EQ(std::count(conf.begin(), conf.end(), '{'), 1);
        struct stat st;
        ASSERT_EQ(stat(root.path(WIFI_SUPPLICANT_CONF).c_str(), &st), 0);
        // The file holds the network key, so only its owner may read it. The mask removes the file
        // type bits from the mode.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        std::vector<std::string> calls = root.toolCalls();
        EXPECT_EQ(std::vector<std::string>(calls.begin() + (long)before, calls.end()),
                  (std::vector<std::string>{ "wpa_cli -i ra0 reconfigure", "wpa_cli -i ra0 reconnect" }));
    }
}

// The GUI may fill the SSID and key fields to the last byte.
TEST_F(WiFiPortTest, FullFieldsWithoutTerminatorStayInTheirFields)
{
    WifiNwCnfg_t nw;
    // Leaves no terminator in any field. The mode is set afterwards because this fills it too.
    memset(&nw, 'A', sizeof nw);
    nw.authMode = WIFI_AUTH_WPA2_PSK;
    SetWiFiPendingNw(&nw);
    StartWiFiNw();
    std::string conf = ConfFile(root);
    std::string ssidHex;
    for (int i = 0; i < 32; i++)
        ssidHex += "41";
    // The newline in the search text limits the length: an SSID read beyond its 32 bytes would
    // give more hex digits and not match.
    EXPECT_NE(conf.find("\tssid=" + ssidHex + "\n"), std::string::npos) << conf;
    char psk[65];
    // The expected key is computed from exactly 64 and 32 characters, so reading past either field
    // gives another PSK.
    ASSERT_EQ(WiFiComputePsk(std::string(64, 'A').c_str(), std::string(32, 'A').c_str(), psk), 1);
    EXPECT_NE(conf.find(std::string("\tpsk=") + psk + "\n"), std::string::npos);
}

TEST_F(WiFiPortTest, AssociationReportsStrengthAtOnceAndEvery30Seconds)
{
    Networks(1);
    StartWiFiStatusTimer();
    Ticks(30);
    Take();
    EXPECT_TRUE(sent.empty()) << "no association, no strength";
    EXPECT_EQ(wifiPortInfo.connected, 0);
    WifiNwCnfg_t nw{};
    strcpy(nw.ssId, "net0");
    nw.authMode = WIFI_AUTH_WPA2_PSK;
    strcpy(nw.password, "password");
    SetWiFiPendingNw(&nw);
    StartWiFiNw();
    // Five seconds are enough for the status timer to notice the association, and the first report
    // comes with it instead of 30 seconds later.
    Ticks(5);
    Take();
    EXPECT_EQ(wifiPortInfo.connected, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sub, 20);
    EXPECT_EQ(sent[0].data, std::vector<uint8_t>{ 50 });
    Ticks(30);
    Take();
    EXPECT_EQ(sent.size(), 2u);
    StopWiFiNw();
    // After the stop the status timer still runs and must notice the loss. The further 60 seconds
    // would hold two more reports if the link still counted as up.
    Ticks(5);
    EXPECT_EQ(wifiPortInfo.connected, 0);
    Ticks(60);
    Take();
    EXPECT_EQ(sent.size(), 2u);
}

}  // namespace

// The phone state machine as the port sees it: recorded.
namespace {
// The fakes below write into one list, so a comparison checks the order of the calls as well as
// their arguments.
std::vector<std::string> machine;
uint32_t phoneState = 13;
}  // namespace

extern "C" void ProcPhStateChange(uint32_t s)
{
    machine.push_back("state " + std::to_string(s));
}
extern "C" uint32_t GetPhoneState(void)
{
    return phoneState;
}
extern "C" void LocalWiFiMenuExit(uint32_t type)
{
    // Records the pending SSID at the moment of the call, which shows whether the port left the
    // old network before it took over the new one.
    machine.push_back("exit " + std::to_string(type) + " pending " + wifiPortInfo.pendingNw.ssId);
}

namespace {

class WiFiRequestTest : public WiFiPortTest {
protected:
    void SetUp() override
    {
        WiFiPortTest::SetUp();
        // Comes after the base set-up, so state changes recorded during initialization are not
        // counted.
        machine.clear();
        phoneState = 13;
        // The stored and the pending network get different names, so a test can tell which of them
        // a request used.
        strcpy(wifiPortCnfg.wifiNw.ssId, "stored");
        strcpy(wifiPortInfo.pendingNw.ssId, "old");
    }
    WifiNwCnfg_t Nw(const char *ssid)
    {
        WifiNwCnfg_t nw{};
        strcpy(nw.ssId, ssid);
        return nw;
    }
};

TEST_F(WiFiRequestTest, WithoutAdapterEveryRequestAsksForTheAdapter)
{
    wifiPortInfo.adapterPresent = 0;
    // Cleared first, so the 1 expected below can only come from the requests.
    wiFiSipDistructRequiredFlag = 0;
    WifiNwCnfg_t nw = Nw("new");
    ProcWiFiScanReqest();
    ProcWiFiJoinRequest(&nw);
    ProcWiFiConnectRequest();
    ProcWiFiDisConnectRequest();
    EXPECT_EQ(machine, std::vector<std::string>(4, "state 0"));
    EXPECT_EQ(wiFiSipDistructRequiredFlag, 1);
    // The requests are turned down before they change anything: the join's network is not taken
    // over and no scan is marked.
    EXPECT_STREQ(wifiPortInfo.pendingNw.ssId, "old");
    EXPECT_EQ(wifiPortInfo.scanFlag, 0);
}

TEST_F(WiFiRequestTest, JoinLeavesTheCurrentNetworkBeforeTakingTheNewOne)
{
    WifiNwCnfg_t nw = Nw("new");
    ProcWiFiJoinRequest(&nw);
    // The entry still names "old", so the exit ran before the pending network was replaced.
    EXPECT_EQ(machine, std::vector<std::string>{ "exit 3 pending old" });
    EXPECT_EQ(wifiPortInfo.joinPending, 1);
    EXPECT_STREQ(wifiPortInfo.pendingNw.ssId, "new");
    // Cancel of the join: the stored network again, to disconnecting.
    machine.clear();
    ProcWiFiCancelRequest(WIFI_CANCEL_JOIN);
    EXPECT_EQ(machine, std::vector<std::string>{ "state 3" });
    EXPECT_EQ(wifiPortInfo.joinPending, 0);
    EXPECT_STREQ(wifiPortInfo.pendingNw.ssId, "stored");
    machine.clear();
    // Puts a third name in place, so that "stored" below proves the connect request loaded the
    // stored network again.
    strcpy(wifiPortInfo.pendingNw.ssId, "other");
    ProcWiFiConnectRequest();
    EXPECT_EQ(machine, std::vector<std::string>{ "state 4" });
    EXPECT_STREQ(wifiPortInfo.pendingNw.ssId, "stored");
    machine.clear();
    ProcWiFiDisConnectRequest();
    EXPECT_EQ(machine, std::vector<std::string>{ "exit 3 pending stored" });
}

TEST_F(WiFiRequestTest, ScanWhileRunningWaitsInScanState)
{
    Networks(1);
    ProcWiFiScanReqest();
    EXPECT_EQ(machine, std::vector<std::string>{ "state 6" });
    EXPECT_EQ(wifiPortInfo.scanFlag, 1);
    // The first scan is still under way, and the phone now reports state 9. A repeated request
    // must not ask for another state change.
    phoneState = 9;
    machine.clear();
    ProcWiFiScanReqest();
    EXPECT_TRUE(machine.empty());
}

TEST_F(WiFiRequestTest, SettingsStoredEchoedAndApplied)
{
    // Expected per change type: an exit entry with the same number, except for type 1 with the
    // port disabled. sipFlag is 1 exactly where the address changes; the third row needs 0 right
    // after a row that left 1, so the call must clear the flag too.
    struct Row {
        uint8_t type;
        uint8_t enable;
        bool addressChanged;
        std::vector<std::string> machine;
        uint8_t sipFlag;
    } rows[] = {
        { 0, 0, false, { "exit 0 pending old" }, 0 },
        { 1, 0, true, {}, 1 },
        { 1, 1, false, { "exit 1 pending old" }, 0 },
        { 2, 1, true, { "exit 2 pending old" }, 1 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(int(r.type));
        machine.clear();
        sent.clear();
        // Starts from the current settings, so only the fields changed below differ. In the first
        // row that is the SSID and the enable flag, and the SIP flag must still end up 0.
        WiFiPortCnfg_t rec = wifiPortCnfg;
        rec.wifiEnableFlag = r.enable;
        strcpy(rec.wifiNw.ssId, "joined"); // the network bytes do not count
        // The type goes into the last part of the address, so each changed row differs from the
        // one before.
        if (r.addressChanged)
            snprintf(rec.ipAddr, sizeof rec.ipAddr, "10.0.0.%d", r.type);
        ProcWiFiPortParaChng(r.type, &rec);
        EXPECT_EQ(machine, r.machine);
        EXPECT_EQ(wiFiSipDistructRequiredFlag, r.sipFlag);
        // The record is taken over byte for byte, including the network bytes that do not count as
        // a change.
        EXPECT_EQ(memcmp(&wifiPortCnfg, &rec, sizeof rec), 0);
        Take();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, MSG_TYPE_CONFIG);
        EXPECT_EQ(sent[0].ie, 36);
        EXPECT_EQ(sent[0].sub, 10);
        EXPECT_EQ(sent[0].data.size(), sizeof(WiFiPortCnfg_t));
        EXPECT_NE(root.readFile("/kolven/config/BoundSipPhone/WiFiPort.xml").find("joined"), std::string::npos);
        std::vector<std::string> calls = root.toolCalls();
        // Whatever the type, the last tool run is the one that ends a survey.
        EXPECT_EQ(calls.back(), "iwpriv_survey_kill.sh");
    }
}

}  // namespace

// The whole phone's wired network settings: the Network Settings window
// reached by taps from the main menu, values typed on the on-screen
// keyboards, Save; phonecore stores the record, restarts the network with
// it through the stand-in tools, and no program logs the PPPoE password.
#include <algorithm>
#include <filesystem>
#include <map>

#include "PhoneFixture.h"

namespace {

using namespace e2e;

class NetworkTest : public PhoneCallTest {
protected:
    bool Shot(const std::string &name) { return Screenshot(deskui_, root_, name); }
    // Keys of an on-screen keyboard, paced so each tap lifts before the
    // next.
    void Keys(const std::string &text, const std::map<char, std::pair<int, int>> &at)
    {
        for (char c : text) {
            auto k = at.find(c);
            ASSERT_NE(k, at.end()) << c;
            Board("tap " + std::to_string(k->second.first) + " " + std::to_string(k->second.second));
            Pause(250);
        }
    }
    // The main menu's last page.
    void LastMenuPage()
    {
        ASSERT_TRUE(TapFor(424, 248, "currentViewChanged :VIEW_MAIN_MENU")) << GuiLog();
        NextMenuPage();
        NextMenuPage();
    }
    // A feature of the main menu's Settings by its icon's x.
    void OpenSettings(int x, int feature)
    {
        // Settings is on the third page of the main menu.
        LastMenuPage();
        ASSERT_TRUE(TapFor(337, 100, "slotMainIconClickEvent >> id : 192")) << GuiLog();
        ASSERT_TRUE(TapFor(x, 112, "openWindow for featureId " + std::to_string(feature) + " ")) << GuiLog();
    }
    void OpenNetworkSettings() { OpenSettings(243, 195); }
    // The connection type row's list and its choice (0 DHCP, 1 Static,
    // 2 PPPoE).
    void ChooseConnection(int type)
    {
        ASSERT_TRUE(TapFor(240, 120, "slotComboBoxListVisibility-->visible  true")) << GuiLog();
        ASSERT_TRUE(TapFor(240, 107 + 50 * type, "NetworkSetting::changeConnectType " + std::to_string(type)));
    }
    // A row of a sub-window (0, 1, 2 from the top) emptied and typed on the
    // keyboard a double tap opens; Done hands it back.
    enum Pad { Keypad, Letters, Numbers };
    void TypeIn(int row, const std::string &text, Pad kind)
    {
        const int y = 71 + 50 * row;
        const std::string board = kind == Keypad ? "QwertyPureNumeric" : "QwertyAlphaNumeric";
        const std::string shown = board + "::changeVisibility >> flag :true";
        const size_t seen = Count(GuiLog(), shown);
        // A double tap is two presses within Qt's 400 ms on the board's
        // clock: one the load held back makes two taps, so a try that
        // opened nothing taps twice again.
        for (int i = 0; i < 4 && Count(GuiLog(), shown) == seen; i++) {
            Board("tap 355 " + std::to_string(y));
            Pause(250);
            Board("tap 355 " + std::to_string(y));
            WaitFor([&] { return Count(GuiLog(), shown) > seen; }, 3);
        }
        ASSERT_GT(Count(GuiLog(), shown), seen) << GuiLog();
        Pause(300);
        const auto &keys = kind == Keypad ? kNumeric : kind == Letters ? kAlpha : kNumbers;
        Keys(std::string(24, '\b'), keys);
        Keys(text, keys);
        ASSERT_TRUE(TapFor(keys.at('\n').first, keys.at('\n').second, board + "::changeVisibility >> flag :false"));
    }
    // Drags the window's rows up to their end.
    void ScrollRows()
    {
        for (int y = 260; y >= 50; y -= 15) {
            Board("touch 240 " + std::to_string(y));
            Pause(40);
        }
        Board("release");
        Pause(800);
    }
    // The provisioning server the phone learnt by DHCP, typed on Server
    // Settings: static and PPPoE connections need it.
    void EnterServer()
    {
        ScrollRows();
        Shot("e2e_network_rows_scrolled");
        ASSERT_TRUE(TapFor(240, 97, "NetworkSetting::openSubWindow ")) << GuiLog();
        ASSERT_TRUE(Has(GuiLog(), "NetworkSetting::openSubWindow 4")) << "the rows did not scroll to their end";
        TypeIn(0, "127.0.0.1", Numbers);
        TypeIn(1, std::to_string(pbx_->httpPort()), Keypad);
        ASSERT_TRUE(TapFor(435, 23, "NetworkSetting::procSaveOkClicked 4")) << GuiLog();
    }
    std::string Tools() const { return root_.readFile("/.standin/tools.log"); }
    std::string NwCnfg() const { return root_.readFile("/kolven/config/BoundSipPhone/NwCnfg.xml"); }

    static const std::map<char, std::pair<int, int>> kNumeric, kAlpha, kNumbers;
};

const std::map<char, std::pair<int, int>> NetworkTest::kNumeric = {
    { '1', { 64, 132 } },  { '2', { 181, 132 } }, { '3', { 298, 132 } }, { '.', { 415, 132 } },
    { '4', { 64, 172 } },  { '5', { 181, 172 } }, { '6', { 298, 172 } }, { '7', { 64, 211 } },
    { '8', { 181, 211 } }, { '9', { 298, 211 } }, { '\b', { 415, 211 } }, { '0', { 181, 250 } },
    { '\n', { 415, 250 } },
};
const std::map<char, std::pair<int, int>> NetworkTest::kNumbers = {
    { '1', { 25, 132 } },  { '2', { 64, 132 } },  { '3', { 103, 132 } }, { '4', { 142, 132 } },
    { '5', { 181, 132 } }, { '6', { 220, 132 } }, { '7', { 259, 132 } }, { '8', { 298, 132 } },
    { '9', { 337, 132 } }, { '0', { 376, 132 } }, { '\b', { 435, 132 } }, { '.', { 142, 211 } },
    { '\n', { 440, 172 } },
};
const std::map<char, std::pair<int, int>> NetworkTest::kAlpha = {
    { 'Q', { 25, 132 } },  { 'W', { 64, 132 } },  { 'E', { 103, 132 } }, { 'R', { 142, 132 } },
    { 'T', { 181, 132 } }, { 'Y', { 220, 132 } }, { 'U', { 259, 132 } }, { 'I', { 298, 132 } },
    { 'O', { 337, 132 } }, { 'P', { 376, 132 } }, { '\b', { 435, 132 } }, { 'A', { 37, 172 } },
    { 'S', { 76, 172 } },  { 'D', { 115, 172 } }, { 'F', { 154, 172 } }, { 'G', { 193, 172 } },
    { 'H', { 232, 172 } }, { 'J', { 271, 172 } }, { 'K', { 310, 172 } }, { 'L', { 349, 172 } },
    { '\n', { 440, 172 } }, { 'Z', { 64, 211 } }, { 'X', { 103, 211 } }, { 'C', { 142, 211 } },
    { 'V', { 181, 211 } }, { 'B', { 220, 211 } }, { 'N', { 259, 211 } }, { 'M', { 298, 211 } },
};

TEST_F(NetworkTest, StaticAddressSavedOnScreenReachesTheStoreAndTheTools)
{
    OpenNetworkSettings();
    ChooseConnection(1);
    ASSERT_TRUE(TapFor(240, 170, "StaticIP::changeVisibility true")) << GuiLog();
    // The phone's own loopback address with a /24 mask and a gateway in it.
    const std::string net = ip_.substr(0, ip_.rfind('.') + 1);
    TypeIn(0, ip_, Keypad);
    TypeIn(1, "255.255.255.0", Keypad);
    TypeIn(2, net + "254", Keypad);
    ASSERT_TRUE(Shot("e2e_network_static_typed"));
    ASSERT_TRUE(TapFor(435, 23, "NetworkSetting::procSaveOkClicked 1")) << GuiLog();
    EnterServer();
    const size_t restarts = Count(Tools(), "ifconfig");
    ASSERT_TRUE(TapFor(435, 23, "NetworkSetting::submitViewData 1")) << GuiLog();

    // phonecore stores the record and brings the port up with it.
    ASSERT_TRUE(WaitFor([&] { return Has(NwCnfg(), ip_); })) << NwCnfg() << Log();
    const std::string stored = NwCnfg();
    EXPECT_TRUE(Has(stored, "255.255.255.0")) << stored;
    EXPECT_TRUE(Has(stored, net + "254")) << stored;
    ASSERT_TRUE(WaitFor([&] { return Has(Tools(), " " + ip_ + " netmask 255.255.255.0"); })) << Tools() << Log();
    EXPECT_GT(Count(Tools(), "ifconfig"), restarts);
    EXPECT_TRUE(WaitFor([&] { return Has(Tools(), "route add default gw " + net + "254"); })) << Tools();
    EXPECT_TRUE(Shot("e2e_network_static_saved"));
}

TEST_F(NetworkTest, PppoeSavedOnScreenFillsPppdsFilesAndNoLogHoldsThePassword)
{
    // The letters keyboard opens in capitals.
    const std::string user = "KOLVENISP", password = "QZXJVKWP";
    // The access concentrator the stand-in pppd plays accepts this user.
    root_.writeFile("/.standin/pppoe", "User:" + user + "\nPassword:" + password + "\nIP:" + ip_ + "\n");
    OpenNetworkSettings();
    ChooseConnection(2);
    ASSERT_TRUE(TapFor(240, 220, "PPPoe::changeVisibility true")) << GuiLog();
    TypeIn(0, user, Letters);
    TypeIn(1, password, Letters);
    ASSERT_TRUE(Shot("e2e_network_pppoe_typed"));
    ASSERT_TRUE(TapFor(435, 23, "NetworkSetting::procSaveOkClicked 2")) << GuiLog();
    EnterServer();
    ASSERT_TRUE(TapFor(435, 23, "NetworkSetting::submitViewData 2")) << GuiLog();

    // pppd's files as pppd reads them; the stand-in pppd accepted them.
    ASSERT_TRUE(WaitFor([&] { return Has(Tools(), "pppd"); })) << Tools() << Log();
    EXPECT_EQ(root_.readFile("/etc/ppp/options").rfind("user\t\"" + user + "\"\n", 0), 0u)
        << root_.readFile("/etc/ppp/options");
    for (const char *secrets : { "/etc/ppp/pap-secrets", "/etc/ppp/chap-secrets" })
        EXPECT_EQ(root_.readFile(secrets), "\"" + user + "\"\t*\t\"" + password + "\"\t*") << secrets;
    EXPECT_TRUE(Has(NwCnfg(), user)) << NwCnfg();
    EXPECT_TRUE(WaitFor([&] { return Has(root_.readFile("/.standin/net/ppp0/addr"), ip_); })) << Log();

    // Neither program nor any tool logged the password.
    for (const char *log : { "/kolven/ramdisk/debugLogFile", "/kolven/ramdisk/UIDebugLog", "/phonecore.out",
                             "/deskui.out", "/.standin/tools.log" })
        EXPECT_FALSE(Has(root_.readFile(log), password)) << log;
}

}  // namespace

namespace {

// The stand-in adapter plugged in, with a WPA2 network and an open one
// in the air.
class WiFiTest : public NetworkTest {
protected:
    void Air()
    {
        root_.writeFile("/.standin/wifi-networks", "KolvenLab\tWPA2PSK/AES\t80\tZEBRAFISH\tIn\n"
                                                   "GuestNet\tNONE\t40\t\tIn\n");
    }
    // Wi-Fi Settings from the main menu's Settings, the switch turned on
    // and the scan run: its result lists the air's networks.
    void OpenWiFi()
    {
        Air();
        root_.writeFile("/var/log/usb_status", "WIFI Device ADD\n");
        kill(phonecore_, SIGCONT);
        OpenSettings(339, 196);
        ASSERT_TRUE(TapFor(430, 71, "WiFiSetting::changeWifiConnectivityFlag true")) << GuiLog();
        ASSERT_TRUE(WaitFor([&] { return Has(Log(), "PhState changed Running to WiFiNotCnfg"); })) << Log();
        ASSERT_TRUE(TapFor(240, 171, "ScanNw::changeVisibility : state true")) << GuiLog();
        ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "slotScanResultReceived"); })) << Log();
        EXPECT_TRUE(Shot("e2e_wifi_scanned"));
    }
    // The first network (the strongest) picked, its key typed, Join.
    void Join(const std::string &key)
    {
        ASSERT_TRUE(TapFor(240, 71, "changePassWindowVisibility : state true")) << GuiLog();
        TypeIn(0, key, Letters);
        ASSERT_TRUE(TapFor(435, 23, "changePassWindowVisibility : state false")) << GuiLog();
    }
    // Back home from Wi-Fi Settings, Phone Info from the main menu's last
    // page: the lines its refresh set, by number.
    std::map<int, std::string> PhoneInfo()
    {
        const std::string mark = " PhoneStatus::setLine ";
        std::map<int, std::string> lines;
        const size_t seen = Count(GuiLog(), mark + "18 ");
        if (!TapFor(15, 23, "HomeScreen::changeVisibility >> flag : true"))
            return lines;
        LastMenuPage();
        if (!TapFor(51, 186, "openWindow for featureId 199 ") ||
            !WaitFor([&] { return Count(GuiLog(), mark + "18 ") > seen; }))
            return lines;
        Shot("e2e_phone_info");
        ScrollRows();
        Shot("e2e_phone_info_wifi");
        for (const std::string &line : Lines(GuiLog())) {
            const size_t at = line.find(mark);
            if (at == std::string::npos)
                continue;
            size_t end = 0;
            const int n = std::stoi(line.substr(at + mark.size()), &end);
            lines[n] = line.substr(at + mark.size() + end + 1);
        }
        return lines;
    }
};

TEST_F(WiFiTest, ScannedWpa2NetworkJoinedWithItsKey)
{
    const std::string status = "WiFiSetting::refreshConnectionStatus ";
    OpenWiFi();
    Join("ZEBRAFISH");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), status + "Connected with KolvenLab"); }, 60))
        << GuiLog() << Log() << Tools();
    EXPECT_TRUE(Shot("e2e_wifi_connected"));
    EXPECT_FALSE(Has(GuiLog() + Log() + Tools(), "ZEBRAFISH"));

    // Joined, the phone starts again on Wi-Fi and returns to the window;
    // then Phone Info from the main menu shows the Wi-Fi lines.
    ASSERT_TRUE(WaitFor([&] { return Count(Log(), "PhState changed Registering to Running") >= 2; }, 60)) << Log();
    const std::map<int, std::string> info = PhoneInfo();
    ASSERT_EQ(info.size(), 18u) << GuiLog();
    const std::string mac = info.at(1).substr(std::string("MAC Address: ").size());
    EXPECT_FALSE(mac.empty() || Has(mac, "Not available")) << info.at(1);
    EXPECT_EQ(info.at(2), "Current Connection:  On Wi-Fi");
    EXPECT_EQ(info.at(12), "Wi-Fi Connection Status: Connected with KolvenLab");
    EXPECT_EQ(info.at(13), "Wi-Fi Signal Strength: 80% (Good)");
    EXPECT_EQ(info.at(14), "Wi-Fi MAC Address: " + mac);
}

// A wrong key never associates: when the daemon's wait ends the join is
// reported failed, the window says so and shows the network not connected
// (no "Request timed out", no "Not Configured" at the end).
TEST_F(WiFiTest, WrongKeyEndsInAFailedJoin)
{
    const std::string status = "WiFiSetting::refreshConnectionStatus ";
    OpenWiFi();
    Join("ZEBRAFISX");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), status + "Connecting with KolvenLab"); })) << GuiLog();
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "ToastNotification::addNotification Can't connect with Wi-Fi Network"); },
                        60))
        << GuiLog() << Log() << Tools();
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), status + "Not Connected - KolvenLab"); })) << GuiLog();
    const std::string gui = GuiLog();
    EXPECT_EQ(gui.find(status + "Not Configured", gui.rfind(status + "Not Connected - KolvenLab")), std::string::npos)
        << gui;
    EXPECT_FALSE(Has(gui, "Request timed out"));
    EXPECT_FALSE(Has(GuiLog(), status + "Connected with"));
    EXPECT_FALSE(Has(root_.readFile("/.standin/wifi/associated"), "KolvenLab"));
    EXPECT_TRUE(Shot("e2e_wifi_wrong_key"));
    EXPECT_FALSE(Has(GuiLog() + Log() + Tools(), "ZEBRAFISX"));
}

}  // namespace

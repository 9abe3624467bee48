// Phone Info as deskui builds it: the python peer plays the daemon on the
// real queue (the system record in its five parts, the Wi-Fi states, the
// switch and the signal strength); the lines are read as the window shows
// them.
#include "FeatureWindowFixture.h"

#include "PhoneStatus.h"
#include "SystemInfo.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"
#include "WiFiSetting.h"

#include "common/NwCnfg.h"
#include "common/StatusCnfg.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

const int kPhoneInfo = 199;

using Strings = std::vector<std::string>;

// Every line after a refresh of the empty record: no Wi-Fi state yet, the
// switch off.
const Strings kEmptyLines = {
    "MAC Address:  Not available",
    "Current Connection:  On Ethernet",
    "Firmware Version:  V0R0",
    "Kernel Date:  --- 0, 0",
    "IP Address:  Not available",
    "Subnet Mask:  Not available",
    "Gateway:  Not available",
    "Primary DNS Address:  Not available",
    "Secondary DNS Address:  Not available",
    "Server Address:  Not available",
    "Server Port:  0",
    "Wi-Fi Connection Status: ---",
    "Wi-Fi Signal Strength: Not available",
    "Wi-Fi MAC Address: Not available",
    "SIP ID: Not available",
    "Registrar Server Address: Not available",
    "Registration Time: 0",
    "Active Server Address: Not available",
};

SystemInfoCnfg_t Record(const char *mac = "00:11:22:33:44:55")
{
    SystemInfoCnfg_t r;
    std::memset(&r, 0, sizeof r);
    std::strcpy(r.productMacAddr, mac);
    std::strcpy(r.macAddr, mac);
    std::strcpy(r.ipAddr, "127.0.0.2");
    std::strcpy(r.subnetMask, "255.0.0.0");
    std::strcpy(r.gatewayAddr, "127.0.0.1");
    std::strcpy(r.dnsPrimaryAddress, "127.0.0.53");
    std::strcpy(r.dnsSecondaryAddress, "127.0.0.54");
    std::strcpy(r.serverAddr, "prov.local");
    r.serverPort = 8080;
    r.firmwareVersion = 3;
    r.firmwareRevision = 12;
    r.kernelDay = 7;
    r.kernelMonth = 4;
    r.kernelYear = 2026;
    std::strcpy(r.sipId, "201");
    std::strcpy(r.registrarServerAddr, "sip.local");
    r.registrarServerPort = 5060;
    r.registrationTime = 3600;
    std::strcpy(r.activeServerAddr, "127.0.0.1");
    r.activeServerType = 1;
    return r;
}

// The record bytes of each kind.
const struct {
    int at, len;
} kParts[] = {{0, SYSINFO_NW_INFO_LEN},
              {offsetof(SystemInfoCnfg_t, firmwareVersion), SYSINFO_FIRMWARE_INFO_LEN},
              {offsetof(SystemInfoCnfg_t, sipId), SYSINFO_SIP_INFO_LEN},
              {offsetof(SystemInfoCnfg_t, activeServerAddr), SYSINFO_ACTIVE_ADDR_LEN},
              {offsetof(SystemInfoCnfg_t, activeServerType), SYSINFO_ACTIVE_TYPE_LEN}};

class PhoneInfoTest : public FeatureWindowTest {
protected:
    void SetUp() override
    {
        FeatureWindowTest::SetUp();
        connectionStatus = 9;
        ssId.clear();
        start({});
        daemon.start("/usr/bin/python3", {QStringLiteral(UIQUEUE_PEER), "--role", "daemon", "--stdin"});
        ASSERT_TRUE(daemon.waitForStarted(10000));
    }
    void TearDown() override
    {
        daemon.closeWriteChannel();
        if (!daemon.waitForFinished(10000))
            daemon.kill();
        FeatureWindowTest::TearDown();
        connectionStatus = 9;
        ssId.clear();
    }

    // One command to the peer playing the daemon, then the GUI's loop
    // until done holds.
    bool tell(const QString &command, const std::function<bool()> &done)
    {
        daemon.write(command.toUtf8() + "\n");
        daemon.waitForBytesWritten(10000);
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 20000) {
            ctl->msgHandler();
            daemon.waitForReadyRead(10);
            daemon.readAll();
        }
        return done();
    }

    PhoneStatus *info() const { return win<PhoneStatus>(W_PHONE_STATUS); }
    SystemInfo *model() const { return gSystemInfoDb; }

    // The daemon's record, the given kinds (all five when none).
    void record(const SystemInfoCnfg_t &r, std::vector<int> kinds = {0, 1, 2, 3, 4})
    {
        QString command = QStringLiteral("sysinfo ") +
                          QByteArray(reinterpret_cast<const char *>(&r), sizeof r).toHex();
        for (int k : kinds)
            command += QStringLiteral(" %1").arg(k);
        const auto arrived = [&] {
            for (int k : kinds)
                if (std::memcmp(static_cast<const char *>(model()->getDbPtr()) + kParts[k].at,
                                reinterpret_cast<const char *>(&r) + kParts[k].at, size_t(kParts[k].len)) != 0)
                    return false;
            return true;
        };
        ASSERT_TRUE(tell(command, arrived));
    }
    // The daemon's Wi-Fi state (SysInfo IE 1, the event in the sub-IE).
    void wifiState(int sub, int status, const char *name)
    {
        const QString hex = QByteArray(name).append('\0').toHex();
        ASSERT_TRUE(tell(QStringLiteral("send 2 1 %1 %2").arg(sub).arg(hex),
                                [&] { return connectionStatus == status && ssId == name; }));
    }
    // The daemon's Wi-Fi record with the switch on.
    void switchOn()
    {
        QByteArray rec(sizeof(WiFiPortCnfg_t), '\0');
        rec[int(offsetof(WiFiPortCnfg_t, wifiEnableFlag))] = 1;
        ASSERT_TRUE(tell(QStringLiteral("send 0 36 10 ") + rec.toHex(),
                                [&] { return gWifiSetting->getWifiConnectivityFlag(); }));
    }
    // The signal strength report (Signal IE 8, sub-IE 20), one signed byte.
    void strength(qint8 s)
    {
        ASSERT_TRUE(tell(QStringLiteral("send 8 8 20 %1").arg(quint8(s), 2, 16, QChar('0')),
                                [&] { return model()->signalStrength() == s; }));
    }
    void open()
    {
        host()->openWindow(kPhoneInfo);
        ASSERT_TRUE(info()->isVisible());
        EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Phone Info");
    }
    // Back: the host closes it.
    void back()
    {
        host()->closeWindow(false);
        ASSERT_FALSE(info()->isVisible());
    }
    void reopen()
    {
        back();
        open();
    }
    QProcess daemon;

    std::string line(int n) const { return info()->lineText(n).toStdString(); }
    Strings lines() const
    {
        Strings out;
        for (int i = 1; i <= PhoneStatus::kLineCount; ++i)
            out.push_back(line(i));
        return out;
    }
};

TEST_F(PhoneInfoTest, EachPartOfTheRecordFillsItsOwnLines)
{
    EXPECT_EQ(line(1), "MAC Address:  Not available");
    EXPECT_EQ(line(2), "Current Connection: On Ethernet ");
    EXPECT_EQ(line(11), "Server Port:  Not available");
    open();
    Strings want = kEmptyLines;
    EXPECT_EQ(lines(), want);

    // Parts one at a time, in the daemon's order: each changes its lines
    // and no other.
    const struct {
        int kind;
        std::map<int, std::string> changed;
    } parts[] = {
        {0,
         {{1, "MAC Address: 00:11:22:33:44:55"},
          {5, "IP Address:  127.0.0.2"},
          {6, "Subnet Mask:  255.0.0.0"},
          {7, "Gateway:  127.0.0.1"},
          {8, "Primary DNS Address:  127.0.0.53"},
          {9, "Secondary DNS Address:  127.0.0.54"},
          {10, "Server Address:  prov.local"},
          {11, "Server Port:  8080"}}},
        {1, {{3, "Firmware Version:  V3R12"}, {4, "Kernel Date:  Apr 7, 2026"}}},
        {2, {{15, "SIP ID: 201"}, {16, "Registrar Server Address: sip.local"}, {17, "Registration Time: 3600"}}},
        {3, {{18, "Active Server Address: 127.0.0.1 "}}},  // no server type yet
        {4, {{18, "Active Server Address: 127.0.0.1 (DHCP)"}}},
    };
    for (const auto &p : parts) {
        SCOPED_TRACE(p.kind);
        record(Record(), {p.kind});
        EXPECT_EQ(lines(), want) << "a shown line changed before the next opening";
        reopen();
        for (const auto &[n, text] : p.changed)
            want[size_t(n - 1)] = text;
        EXPECT_EQ(lines(), want);
    }

    // Server types, and the other values emptied: "Not available" again,
    // the numbers 0, the MAC line as it was.
    const struct {
        int type;
        const char *line;
    } types[] = {{0, "Active Server Address: 127.0.0.1 (P)"},
                 {2, "Active Server Address: 127.0.0.1 (S)"},
                 {7, "Active Server Address: 127.0.0.1 "}};
    for (const auto &t : types) {
        SystemInfoCnfg_t r = Record();
        r.activeServerType = quint8(t.type);
        record(r, {4});
        reopen();
        EXPECT_EQ(line(18), t.line) << t.type;
    }
    SystemInfoCnfg_t empty;
    std::memset(&empty, 0, sizeof empty);
    record(empty);
    reopen();
    want = kEmptyLines;
    want[0] = "MAC Address: 00:11:22:33:44:55";
    EXPECT_EQ(lines(), want);
}

TEST_F(PhoneInfoTest, WiFiLinesFollowTheConnection)
{
    record(Record());
    switchOn();
    wifiState(7, 7, "Home");
    strength(80);
    open();
    EXPECT_EQ(line(2), "Current Connection:  On Wi-Fi");
    EXPECT_EQ(line(12), "Wi-Fi Connection Status: Connected with Home");
    EXPECT_EQ(line(13), "Wi-Fi Signal Strength: 80% (Good)");
    EXPECT_EQ(line(14), "Wi-Fi MAC Address: 00:11:22:33:44:55");

    // While shown, the signal line follows each report.
    const struct {
        qint8 strength;
        const char *line;
    } strengths[] = {
        {-1, "Wi-Fi Signal Strength: -1% ( )"},     {0, "Wi-Fi Signal Strength: 0% (Poor)"},
        {1, "Wi-Fi Signal Strength: 1% (Average)"}, {23, "Wi-Fi Signal Strength: 23% (Average)"},
        {24, "Wi-Fi Signal Strength: 24% (Good)"},  {99, "Wi-Fi Signal Strength: 99% (Good)"},
        {100, "Wi-Fi Signal Strength: 100% (Excellent)"},
    };
    for (const auto &s : strengths) {
        SCOPED_TRACE(s.strength);
        strength(s.strength);
        EXPECT_EQ(line(13), s.line);
        reopen();  // the refresh reads the same value
        EXPECT_EQ(line(13), s.line);
    }

    // Not connected (status 6), the MAC emptied: a refresh keeps the last
    // connected Wi-Fi lines and the MAC line; the switch still says Wi-Fi.
    wifiState(6, 6, "Home");
    record(Record(""), {0});
    reopen();
    EXPECT_EQ(line(1), "MAC Address: 00:11:22:33:44:55");
    EXPECT_EQ(line(2), "Current Connection:  On Wi-Fi");
    EXPECT_EQ(line(12), "Wi-Fi Connection Status: Not Connected - Home");
    EXPECT_EQ(line(13), "Wi-Fi Signal Strength: 100% (Excellent)");
    EXPECT_EQ(line(14), "Wi-Fi MAC Address: 00:11:22:33:44:55");
    // The next report clears the signal line only.
    strength(50);
    EXPECT_EQ(line(13), "Wi-Fi Signal Strength: Not available");
    EXPECT_EQ(line(14), "Wi-Fi MAC Address: 00:11:22:33:44:55");
}

TEST_F(PhoneInfoTest, ASecondOpenDoesNotRefresh)
{
    open();
    record(Record());
    host()->openWindow(kPhoneInfo);
    EXPECT_TRUE(info()->isVisible());
    EXPECT_EQ(lines(), kEmptyLines);

    // Back and open again: refreshed, at the top.
    reopen();
    EXPECT_EQ(line(5), "IP Address:  127.0.0.2");
    GrabToPng(window, "phone_info_top");
    QScrollBar *bar = info()->scroller()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), 0);
    GrabToPng(window, "phone_info_scrolled");
    reopen();
    EXPECT_EQ(bar->value(), 0);
}

}  // namespace

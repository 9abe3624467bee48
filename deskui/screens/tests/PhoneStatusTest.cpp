// Phone Info over the real system information model: the 18 lines after a
// record from the daemon, the Wi-Fi lines by connection state and signal,
// what an empty MAC and a second open leave.
#include "DeskModels.h"
#include "GuiTestKit.h"
#include "MainWindow.h"
#include "AppModel.h"
#include "PhoneStatus.h"
#include "SystemInfo.h"
#include "UiConstants.h"

#include "common/CnfgFiles.h"
#include "common/StatusCnfg.h"
#include "phonetest/PhoneRoot.h"

#include <QScrollBar>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class PhoneStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiApp();
        root.writeFile(std::string(CNFG_DIR) + ".keep", "");
        AppModel::clearFactories();
        RegisterDeskModels();
        model = new AppModel;
        info = qobject_cast<SystemInfo *>(model->object("SystemInfo"));
        ASSERT_NE(info, nullptr);
        gSystemInfoDb = info;
        connectionStatus = 9;
        host = new QWidget;
        host->resize(480, 272);
        status = new PhoneStatus(0, 46, host);
        status->changeVisiblity(false);
        host->show();
    }
    void TearDown() override
    {
        delete host;
        gSystemInfoDb = nullptr;
        delete model;
        connectionStatus = 9;
        AppModel::clearFactories();
    }
    SystemInfoCnfg_t record(const char *mac = "00:11:22:33:44:55")
    {
        SystemInfoCnfg_t r;
        std::memset(&r, 0, sizeof(r));
        std::strcpy(r.macAddr, mac);
        std::strcpy(r.ipAddr, "127.0.0.2");
        std::strcpy(r.subnetMask, "255.0.0.0");
        std::strcpy(r.serverAddr, "prov.local");
        r.serverPort = 8080;
        r.firmwareVersion = 3;
        r.firmwareRevision = 12;
        r.kernelDay = 7;
        r.kernelMonth = 4;
        r.kernelYear = 2026;
        std::strcpy(r.sipId, "201");
        r.registrationTime = 3600;
        std::strcpy(r.activeServerAddr, "127.0.0.1");
        r.activeServerType = 1;
        return r;
    }
    // The daemon's five parts (kinds 0-4), each led by its kind byte.
    void receive(const SystemInfoCnfg_t &r)
    {
        const struct {
            size_t offset, len;
        } parts[] = {{offsetof(SystemInfoCnfg_t, productMacAddr), SYSINFO_NW_INFO_LEN},
                     {offsetof(SystemInfoCnfg_t, firmwareVersion), SYSINFO_FIRMWARE_INFO_LEN},
                     {offsetof(SystemInfoCnfg_t, sipId), SYSINFO_SIP_INFO_LEN},
                     {offsetof(SystemInfoCnfg_t, activeServerAddr), SYSINFO_ACTIVE_ADDR_LEN},
                     {offsetof(SystemInfoCnfg_t, activeServerType), SYSINFO_ACTIVE_TYPE_LEN}};
        for (int kind = 0; kind < 5; ++kind) {
            QByteArray data(1, char(kind));
            data += QByteArray(reinterpret_cast<const char *>(&r) + parts[kind].offset, int(parts[kind].len));
            model->UpdateConfigData(IE_CNFG_SYSTEM_INFO, SUB_IE_CNFG_SET, data.constData(), quint16(data.size()));
        }
    }
    void strength(qint8 s)
    {
        info->setSignalStrength(&s);
    }
    void open()
    {
        status->changeVisiblity(false);
        status->changeVisiblity(true);
    }
    Strings lines()
    {
        Strings out;
        for (int i = 1; i <= PhoneStatus::kLineCount; ++i)
            out.push_back(status->lineText(i).toStdString());
        return out;
    }

    phonetest::TempPhoneRoot root;
    AppModel *model = nullptr;
    SystemInfo *info = nullptr;
    QWidget *host = nullptr;
    PhoneStatus *status = nullptr;
};

TEST_F(PhoneStatusTest, LinesFromTheSystemRecord)
{
    EXPECT_EQ(lines(), (Strings{"MAC Address:  Not available", "Current Connection: On Ethernet ",
                                "Firmware Version:  ", "Kernel Date:  ", "IP Address:  Not available",
                                "Subnet Mask:  Not available", "Gateway:  Not available",
                                "Primary DNS Address:  Not available", "Secondary DNS Address:  Not available",
                                "Server Address:  Not available", "Server Port:  Not available",
                                "Wi-Fi Connection Status: ", "Wi-Fi Signal Strength: Not available",
                                "Wi-Fi MAC Address: Not available", "SIP ID: Not available",
                                "Registrar Server Address: Not available", "Registration Time: Not available",
                                "Active Server Address: Not available"}));
    receive(record());
    connectionStatus = 7;
    strength(80);
    open();
    EXPECT_EQ(lines(), (Strings{"MAC Address: 00:11:22:33:44:55", "Current Connection:  On Ethernet",
                                "Firmware Version:  V3R12", "Kernel Date:  Apr 7, 2026", "IP Address:  127.0.0.2",
                                "Subnet Mask:  255.0.0.0", "Gateway:  Not available",
                                "Primary DNS Address:  Not available", "Secondary DNS Address:  Not available",
                                "Server Address:  prov.local", "Server Port:  8080",
                                "Wi-Fi Connection Status: Connected with ", "Wi-Fi Signal Strength: 80% (Good)",
                                "Wi-Fi MAC Address: 00:11:22:33:44:55", "SIP ID: 201",
                                "Registrar Server Address: Not available", "Registration Time: 3600",
                                "Active Server Address: 127.0.0.1 (DHCP)"}));
    EXPECT_EQ(status->scroller()->verticalScrollBar()->value(), 0);
}

TEST_F(PhoneStatusTest, WiFiLinesFollowTheConnection)
{
    const struct {
        qint8 strength;
        const char *line;
    } strengths[] = {
        {-1, "Wi-Fi Signal Strength: -1% ( )"},      {0, "Wi-Fi Signal Strength: 0% (Poor)"},
        {1, "Wi-Fi Signal Strength: 1% (Average)"},  {23, "Wi-Fi Signal Strength: 23% (Average)"},
        {24, "Wi-Fi Signal Strength: 24% (Good)"},   {99, "Wi-Fi Signal Strength: 99% (Good)"},
        {100, "Wi-Fi Signal Strength: 100% (Excellent)"},
    };
    receive(record());
    connectionStatus = 7;
    open();
    for (const auto &s : strengths) {
        SCOPED_TRACE(s.strength);
        strength(s.strength);  // follows while shown
        EXPECT_EQ(status->lineText(13).toStdString(), s.line);
    }
    // Disconnected: a refresh keeps the last Wi-Fi lines; the next change
    // of strength clears the signal line, the MAC line stays.
    connectionStatus = 6;
    receive(record(""));
    open();
    EXPECT_EQ(status->lineText(12).toStdString(), "Wi-Fi Connection Status: Not Connected - ");
    EXPECT_EQ(status->lineText(13).toStdString(), "Wi-Fi Signal Strength: 100% (Excellent)");
    EXPECT_EQ(status->lineText(1).toStdString(), "MAC Address: 00:11:22:33:44:55");  // empty MAC keeps the line
    strength(50);
    EXPECT_EQ(status->lineText(13).toStdString(), "Wi-Fi Signal Strength: Not available");
    EXPECT_EQ(status->lineText(14).toStdString(), "Wi-Fi MAC Address: 00:11:22:33:44:55");
    connectionStatus = 12;
    open();
    EXPECT_EQ(status->lineText(12).toStdString(), "Wi-Fi Connection Status: ---");
}

TEST_F(PhoneStatusTest, ASecondOpenDoesNotRefreshAndBackIsTheHosts)
{
    open();
    receive(record());
    status->changeVisiblity(true);
    EXPECT_EQ(status->lineText(5).toStdString(), "IP Address:  Not available");
    EXPECT_EQ(status->procBackClicked(), 2);
    SystemInfoCnfg_t r = record();
    r.activeServerType = 7;
    receive(r);
    open();
    EXPECT_EQ(status->lineText(5).toStdString(), "IP Address:  127.0.0.2");
    EXPECT_EQ(status->lineText(18).toStdString(), "Active Server Address: 127.0.0.1 ");
}

}  // namespace

// The start-up screen in the real main window with the program's screens
// and models: the UI state as the daemon's system-information IEs set it,
// the system model's addresses, and the settings icon under a finger.
#include "Startup.h"

#include "AppController.h"
#include "AppModel.h"
#include "BaseConfig.h"
#include "CallSetup.h"
#include "GuiTestKit.h"
#include "Image.h"
#include "MainWindow.h"
#include "ModelSetup.h"
#include "ScreenSetup.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "UiStateInfo.h"

#include "common/CnfgFiles.h"
#include "common/StatusCnfg.h"
#include "common/UiMsg.h"
#include "phonetest/PhoneRoot.h"

#include <QApplication>

#include <cstring>
#include <memory>

namespace {

QStringList logged;

void Capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged << text;
}

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiApp();
        root.writeFile(std::string(CNFG_DIR) + ".keep", "");
        AppModel::clearFactories();
        AppController::clearFactories();
        MainWindow::clearScreenFactories();
        InstallDeskModels();
        InstallCallHandlers();
        InstallScreens();
        model = std::make_unique<AppModel>();
        ctl = std::make_unique<AppController>(nullptr, model.get());
        window = std::make_unique<MainWindow>(model.get());
        window->show();
        screen = window->findChild<Startup *>();
        ASSERT_NE(screen, nullptr);
        auto *info = static_cast<SystemInfoCnfg_t *>(gSystemInfoDb->getDbPtr());
        strcpy(info->activeServerAddr, "10.1.2.3");
        strcpy(info->registrarServerAddr, "pbx.example");
        info->registrarServerPort = 5062;
        logged.clear();
        previous = qInstallMessageHandler(Capture);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        window.reset();
        ctl.reset();
        model.reset();
        MainWindow::clearScreenFactories();
        AppController::clearFactories();
        AppModel::clearFactories();
    }
    // One system-information IE as the daemon sends it.
    void sysInfo(quint8 ie, quint8 subIe, qint32 value)
    {
        gUiStateInfoDb->update(ie, subIe, &value, sizeof(value));
    }
    // The shown text, its line breaks as blanks.
    QString text() const { return screen->statusText()->getText().simplified(); }
    QString alert() const
    {
        return screen->alertIcon()->isVisibleTo(screen) ? screen->alertIcon()->getImageSource().section('/', -1)
                                                         : QString();
    }
    bool settings() const { return screen->settingsIcon()->isVisibleTo(screen); }
    // The screen's log lines, as the GUI's log writes them.
    QStringList viewLog() const { return logged.filter(QStringLiteral("[VIEW_DEBUG]")); }
    static QStringList Line(const QString &text) { return {QStringLiteral("\"[VIEW_DEBUG] %1\" ").arg(text)}; }

    phonetest::TempPhoneRoot root;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppController> ctl;
    std::unique_ptr<MainWindow> window;
    Startup *screen = nullptr;
    QtMessageHandler previous = nullptr;
};

TEST_F(StartupTest, BuiltAsTheMainWindowsStartUpScreen)
{
    EXPECT_EQ(screen->objectName(), QStringLiteral("Startup Screen"));
    EXPECT_EQ(screen->size(), QSize(480, 272));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(text(), QStringLiteral("Starting DORVAN TK420..."));
    EXPECT_EQ(screen->logoImage()->geometry(), QRect(144, 50, 192, 78));
    EXPECT_EQ(screen->settingsIcon()->geometry(), QRect(424, 224, 40, 40));
    EXPECT_EQ(screen->alertIcon()->geometry(), QRect(22, 237, 20, 20));
    EXPECT_EQ(screen->textBox()->geometry(), QRect(22, 232, 375, 30));
    EXPECT_FALSE(settings());
    EXPECT_EQ(alert(), QString());
    EXPECT_FALSE(window->unresolved().contains(QStringLiteral("Startup (missing)")));
}

TEST_F(StartupTest, StatesFromTheDaemonsSystemInformation)
{
    const struct {
        quint8 ie, subIe;
        qint32 value;
        const char *text;
        const char *alert;  // "" none
        int textX;
        bool settings;
        const char *log;
    } cases[] = {
        {IE_SYSINFO_NETWORK, 0, 0, "Applying Network Parameters...", "", 22, true, "Applying Network Parameters..."},
        {IE_SYSINFO_NETWORK, 0, 2, "Couldn't apply Network Parameters.Please Check Network Settings", "", 22, true,
         "Couldn't apply Network Parameters.Please Check Network Settings"},
        {IE_SYSINFO_NETWORK, 0, 5, "Server Address not found.Tap \"Settings\" to configure.", "Alert_Icon.png", 45,
         true, "Server Address not found.Tap \"Settings\" to configure."},
        {IE_SYSINFO_WIFI, 1, 0, "Wi-Fi adapter is not connected. Connect Wi-Fi adapter first.", "Alert_Icon.png", 45,
         true, "Wi-Fi adapter is not connected. Connect Wi-Fi adapter first."},
        {IE_SYSINFO_WIFI, 3, 0, "Connecting with Office", "", 22, true, "Connecting with Office"},
        {IE_SYSINFO_WIFI, 5, 0, "Disconnecting - Office", "Alert_Icon.png", 45, true, "Disconnecting - Office"},
        {IE_SYSINFO_AUTO_CNFG, 0, 3, "Connecting to 10.1.2.3...", "", 22, true, "Connecting to..."},
        {IE_SYSINFO_AUTO_CNFG, 0, 5, "Configuring from 10.1.2.3...", "", 22, true, "Configuring the from"},
        {IE_SYSINFO_AUTO_CNFG, 0, 40, "Updating firmware...", "", 22, false, "Updating firmware..."},
        {IE_SYSINFO_AUTO_CNFG, 0, 4, "Downloading firmware from 10.1.2.3...", "", 22, true, "Updating firmware..."},
        {IE_SYSINFO_AUTO_CNFG, 0, 44, "Request failed. Check configuration in Server.", "Alert_Icon.png", 45, true,
         "Request failed"},
        {IE_SYSINFO_AUTO_REG, 0, 0, "Registering with pbx.example:5062...", "", 22, true,
         "Registering the phone...pbx.example port 5062"},
        {IE_SYSINFO_AUTO_REG, 0, 1, "Registration failed. Check configuration in Server.", "Alert_Icon.png", 45, true,
         "Registration failed. Check configuration in Server "},
        {IE_SYSINFO_LINK_DOWN, 0, 0, "A network cable is unplugged", "LAN_Link.png", 45, true,
         "A network cable is unplugged"},
        {IE_SYSINFO_SYS_FAILED, 0, 3, "Couldn't apply Network Parameters.Please Check Network Settings",
         "Alert_Icon.png", 45, true, "Couldn't apply Network Parameters.Please Check Network Settings"},
        {IE_SYSINFO_SYS_FAILED, 0, 4, "Sorry! Couldn't start the phone.Please contact Kolven Technical Support",
         "Alert_Icon.png", 45, true, "Sorry! Couldn't start the phone.Please contact Kolven Technical Support"},
        {IE_SYSINFO_REBOOT, 0, 0, "Rebooting the phone...", "", 22, false, "Rebooting the phone..."},
    };
    ssId = QStringLiteral("Office");
    for (const auto &c : cases) {
        logged.clear();
        sysInfo(c.ie, c.subIe, c.value);
        const QString what = QStringLiteral("IE %1/%2 value %3").arg(c.ie).arg(c.subIe).arg(c.value);
        EXPECT_EQ(text(), c.text) << what.toStdString();
        EXPECT_EQ(alert(), c.alert) << what.toStdString();
        EXPECT_EQ(screen->textBox()->x(), c.textX) << what.toStdString();
        EXPECT_EQ(settings(), c.settings) << what.toStdString();
        EXPECT_EQ(viewLog(), Line(QLatin1String(c.log))) << what.toStdString();
    }
    ssId.clear();
}

TEST_F(StartupTest, ConnectedWifiIdleAndInvalidStatesChangeNothing)
{
    sysInfo(IE_SYSINFO_LINK_DOWN, 0, 0);
    GrabToPng(window.get(), QStringLiteral("startup_lan_alert"));
    const QString before = text();
    logged.clear();
    sysInfo(IE_SYSINFO_WIFI, 7, 0);  // connected: state 15
    EXPECT_EQ(gUiStateInfoDb->state(), 15);
    EXPECT_EQ(viewLog(), QStringList()) << "state 15 writes no line";
    screen->slotCurrentStateChanged(34);
    EXPECT_EQ(viewLog(), Line("current state: System Idle"));
    logged.clear();
    screen->slotCurrentStateChanged(35);
    EXPECT_EQ(viewLog(), Line("current state: Invalid"));
    EXPECT_EQ(text(), before);
    EXPECT_EQ(alert(), QStringLiteral("LAN_Link.png"));
    EXPECT_EQ(screen->textBox()->x(), 45);
    EXPECT_TRUE(settings());
}

TEST_F(StartupTest, ARepeatedConnectingStateShowsTheNewServerAndAConflictItsMac)
{
    sysInfo(IE_SYSINFO_AUTO_CNFG, 0, 3);
    GrabToPng(window.get(), QStringLiteral("startup_in_progress"));
    auto *info = static_cast<SystemInfoCnfg_t *>(gSystemInfoDb->getDbPtr());
    strcpy(info->activeServerAddr, "10.9.9.9");
    sysInfo(IE_SYSINFO_AUTO_CNFG, 0, 3);
    EXPECT_EQ(text(), QStringLiteral("Connecting to 10.9.9.9..."));
    info->activeServerAddr[0] = '\0';
    sysInfo(IE_SYSINFO_AUTO_CNFG, 0, 3);
    EXPECT_EQ(text(), QStringLiteral("Connecting to ..."));
    EXPECT_FALSE(screen->alertIcon()->isVisibleTo(screen));

    const char mac[18] = "00:11:22:33:44:55";
    gUiStateInfoDb->update(IE_SYSINFO_IP_CONFLICT, 0, mac, sizeof(mac));
    EXPECT_EQ(text(), QStringLiteral("IP Address conflicted with MAC Address 00:11:22:33:44:55"));
    // A second report keeps the text; only the stored MAC changes.
    gUiStateInfoDb->update(IE_SYSINFO_IP_CONFLICT, 0, "66:77:88:99:AA:BB", 18);
    EXPECT_EQ(text(), QStringLiteral("IP Address conflicted with MAC Address 00:11:22:33:44:55"));
    EXPECT_EQ(screen->conflictMac(), QStringLiteral("66:77:88:99:AA:BB"));
    GrabToPng(window.get(), QStringLiteral("startup_ip_conflict"));
}

TEST_F(StartupTest, TheSettingsIconOpensTheStartUpSettings)
{
    sysInfo(IE_SYSINFO_NETWORK, 0, 5);
    GrabToPng(window.get(), QStringLiteral("startup_alert"));
    SignalRecorder rec(screen);
    Finger finger(window.get());
    const QPoint icon = screen->settingsIcon()->geometry().center();
    finger.press(icon);
    EXPECT_TRUE(screen->settingsIcon()->getImageSource().endsWith(QStringLiteral("Settings_Startup_Tap.png")));
    finger.release(icon);
    EXPECT_TRUE(screen->settingsIcon()->getImageSource().endsWith(QStringLiteral("Settings_Startup_Normal.png")));
    // Once each (the window hides the screen while it takes the click).
    EXPECT_EQ(Sorted(rec.names()), QStringList({"sigSettingClicked", "sigVisibilityChanged"}));
    EXPECT_EQ(window->getCurrentScreenState(), 2);
    EXPECT_FALSE(screen->isVisible());
    GrabToPng(window.get(), QStringLiteral("startup_settings_view"));

    // Back on the start-up screen, a hold opens it too, once.
    window->setCurrentScreenState(0);
    ASSERT_TRUE(screen->isVisible());
    rec.clear();
    finger.pressAndHold(icon);
    EXPECT_EQ(Sorted(rec.names()), QStringList({"sigSettingClicked", "sigVisibilityChanged"}));
    EXPECT_EQ(window->getCurrentScreenState(), 2);
}

}  // namespace

// The start-up screen in the real main window with the program's screens
// and models over the real queue: the python peer plays the daemon sending
// system parts and system-information IEs; the settings icon under a finger.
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
#include "common/IeCnfg.h"
#include "common/StatusCnfg.h"
#include "common/UiMsg.h"
#include "phonetest/PhoneRoot.h"

#include <QApplication>
#include <QProcess>

#include <cstring>
#include <memory>
#include <sys/msg.h>

namespace {

// Qt's message handler is a plain function without a context pointer, so the captured lines are
// kept here, where both the handler and the fixture reach them.
QStringList logged;

// Keeps the text and drops the message type and its source. It replaces the normal handler, so
// messages are collected and not printed while it is installed.
void Capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged << text;
}

// Works on its own copy of the list. It serves comparisons in which each signal must come once but
// the order does not matter.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// Runs the whole program side of the screen: models, controller and main window are real, and the
// python peer puts messages into the queue the controller reads. A test sends with daemon() or
// sysInfo(), then reads text, icon, box position and log lines from the screen.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiApp();
        root.writeFile(std::string(CNFG_DIR) + ".keep", "");
        // The factory lists are static and outlive a test. They are emptied before being filled,
        // so nothing left by an earlier test is built twice, and they must be filled before the
        // objects below are made from them.
        AppModel::clearFactories();
        AppController::clearFactories();
        MainWindow::clearScreenFactories();
        InstallDeskModels();
        InstallCallHandlers();
        InstallScreens();
        // The controller and the window both get the model's pointer, so the model is built first
        // and released last.
        model = std::make_unique<AppModel>();
        ctl = std::make_unique<AppController>(nullptr, model.get());
        window = std::make_unique<MainWindow>(model.get());
        window->show();
        screen = window->findChild<Startup *>();
        ASSERT_NE(screen, nullptr);
        // The communication manager is registered after the window exists. Logging is captured
        // last, so that messages from building the program do not count as the screen's own.
        ctl->registerCommMgr();
        logged.clear();
        previous = qInstallMessageHandler(Capture);
    }
    void TearDown() override
    {
        // The old handler goes back first, so messages written while the program is taken down are
        // not captured.
        qInstallMessageHandler(previous);
        // Closing its input tells the peer that no more commands come, which lets it end by
        // itself; it is killed only if it still runs after ten seconds. A test that sent nothing
        // never started one.
        if (peer.state() != QProcess::NotRunning) {
            peer.closeWriteChannel();
            if (!peer.waitForFinished(10000))
                peer.kill();
        }
        // A System V queue outlives the process that made it, so it is removed by hand, and before
        // the controller goes, because its id comes from there.
        msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
        window.reset();
        ctl.reset();
        model.reset();
        MainWindow::clearScreenFactories();
        AppController::clearFactories();
        AppModel::clearFactories();
    }
    // One peer command (uiqueue_peer.py, as the daemon); returns once the
    // GUI has handled every frame the command queued.
    void daemon(const QString &command)
    {
        // The peer starts with the first command and stays for the rest of the test, so later
        // commands go to the same process.
        if (peer.state() == QProcess::NotRunning) {
            peer.start("/usr/bin/python3", {QStringLiteral(UIQUEUE_PEER), "--role", "daemon", "--stdin"});
            ASSERT_TRUE(peer.waitForStarted(10000));
        }
        peer.write(command.toUtf8() + '\n');
        QByteArray line;
        // The peer answers each command with a line that begins with {"sent"; other lines are read
        // and skipped. Waiting for it makes sure the frames are in the queue before the loop below
        // empties it.
        while (!line.startsWith("{\"sent\"")) {
            // Data can arrive in pieces, so this waits until a full line is there and fails the
            // test after 30 seconds of silence.
            while (!peer.canReadLine())
                ASSERT_TRUE(peer.waitForReadyRead(30000)) << "peer silent after " << command.toStdString();
            line = peer.readLine();
        }
        // Handles one message after another until none is left. As the answer has already come, an
        // empty queue means that the whole command has been taken in.
        while (ctl->commMgr()->msgHandler()) {
        }
    }
    // One system-information IE from the daemon.
    void sysInfo(quint8 ie, quint8 subIe, const QByteArray &data = {})
    {
        // The data goes to the peer as hex digits, two for each byte.
        daemon(QStringLiteral("send 2 %1 %2 %3").arg(ie).arg(subIe).arg(QString(data.toHex())));
    }
    // The four bytes of the number in the machine's own byte order, as a program on the same phone
    // would write them.
    static QByteArray Value(qint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), sizeof(v)); }
    // A Wi-Fi network name as the Wi-Fi IEs carry it.
    static QByteArray Name(const char *name)
    {
        // The name is filled up with zeros to 33 bytes, which leaves room for 32 characters and
        // the closing zero. "Office" has 6 characters and gets 27 zeros.
        QByteArray n(name);
        n.resize(33, '\0');
        return n;
    }
    // A system-information part: its kind, then its bytes of the record.
    static QString SystemPart(SystemInfoKind_e kind, const void *part, int len)
    {
        // The kind takes one byte and the part follows unchanged. The memory at part must hold at
        // least len bytes, since they are copied without looking for an end.
        const QByteArray data = QByteArray(1, char(kind)) + QByteArray(static_cast<const char *>(part), len);
        return QStringLiteral("send 0 %1 %2 %3").arg(IE_CNFG_SYSTEM_INFO).arg(SUB_IE_CNFG_SET).arg(QString(data.toHex()));
    }
    // The shown text, its line breaks as blanks.
    QString text() const { return screen->statusText()->getText().simplified(); }
    QString alert() const
    {
        // Gives the file name without its path, or a null string, which compares equal to an empty
        // one, when the icon is hidden. isVisibleTo() asks about the icon within its screen, so
        // the answer holds even when the main window has moved on and hidden the screen.
        return screen->alertIcon()->isVisibleTo(screen) ? screen->alertIcon()->getImageSource().section('/', -1)
                                                         : QString();
    }
    bool settings() const { return screen->settingsIcon()->isVisibleTo(screen); }
    // The screen's log lines, as the GUI's log writes them.
    QStringList viewLog() const { return logged.filter(QStringLiteral("[VIEW_DEBUG]")); }
    // The outer quotation marks and the blank at the end belong to the expected line. Quotation
    // marks inside the text, as around Settings, are expected without a backslash.
    static QStringList Line(const QString &text) { return {QStringLiteral("\"[VIEW_DEBUG] %1\" ").arg(text)}; }

    // Declared first and therefore destroyed last, so the temporary folder is there for as long as
    // the other members.
    phonetest::TempPhoneRoot root;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppController> ctl;
    std::unique_ptr<MainWindow> window;
    // Belongs to the window, so it must not be used once the window has been reset.
    Startup *screen = nullptr;
    QtMessageHandler previous = nullptr;
    QProcess peer;
};

TEST_F(StartupTest, BuiltAsTheMainWindowsStartUpScreen)
{
    EXPECT_EQ(screen->objectName(), QStringLiteral("Startup Screen"));
    EXPECT_EQ(screen->size(), QSize(480, 272));
    EXPECT_TRUE(screen->isVisible());
    // The text before any message has come from the daemon; the later states replace it.
    EXPECT_EQ(text(), QStringLiteral("Starting DORVAN TK420..."));
    EXPECT_EQ(screen->logoImage()->geometry(), QRect(144, 50, 192, 78));
    EXPECT_EQ(screen->settingsIcon()->geometry(), QRect(424, 224, 40, 40));
    EXPECT_EQ(screen->alertIcon()->geometry(), QRect(22, 237, 20, 20));
    // With no alert the box starts at 22, the alert icon's own left edge. When an alert is shown
    // the box moves to 45, just past the icon, which ends at 42.
    EXPECT_EQ(screen->textBox()->geometry(), QRect(22, 232, 375, 31));
    EXPECT_FALSE(settings());
    EXPECT_EQ(alert(), QString());
    EXPECT_FALSE(window->unresolved().contains(QStringLiteral("Startup (missing)")));
}

TEST_F(StartupTest, StatesFromTheDaemonThroughTheQueue)
{
    // The daemon's system parts first: registrar and active server.
    SystemInfoCnfg_t parts;
    // Everything not set here is sent as zeros, so the strings end properly and the unused fields
    // of the copied parts have a known value.
    memset(&parts, 0, sizeof(parts));
    strcpy(parts.registrarServerAddr, "pbx.example");
    parts.registrarServerPort = 5062;
    strcpy(parts.activeServerAddr, "10.1.2.3");
    // This part starts at sipId and runs on through the record. It is expected to cover the
    // registrar's address and port, which the registration texts show as pbx.example:5062.
    daemon(SystemPart(SIP_INFO, &parts.sipId, SYSINFO_SIP_INFO_LEN));
    daemon(SystemPart(ACTIVE_SERVER_ADDRESS, parts.activeServerAddr, SYSINFO_ACTIVE_ADDR_LEN));

    // A null pointer marks the cases whose message must leave the screen alone. It is compared as
    // a pointer, so it cannot be mistaken for a text.
    const char *const unchanged = nullptr;
    // The cases run on one screen in this order, and an unchanged case is measured against what
    // the one before it left. An alert picture goes with box position 45, none with 22. The log
    // text is listed apart because it can differ from the screen: state 3 shows "Connecting to
    // 10.1.2.3..." but logs "Connecting to...". Among the states that change the screen, only the
    // firmware update 40 and the reboot hide the settings icon.
    const struct {
        quint8 ie, subIe;
        QByteArray data;
        const char *text;   // unchanged: text, picture, box and icon as before
        const char *alert;  // "" none
        int textX;
        bool settings;
        const char *log;    // "" none
    } cases[] = {
        {IE_SYSINFO_NETWORK, 0, Value(0), "Applying Network Parameters...", "", 22, true,
         "Applying Network Parameters..."},
        {IE_SYSINFO_NETWORK, 0, Value(1), "Obtaining Network Parameters...", "", 22, true,
         "Obtaining Network Parameters..."},
        {IE_SYSINFO_NETWORK, 0, Value(2), "Couldn't apply Network Parameters.Please Check Network Settings", "", 22,
         true, "Couldn't apply Network Parameters.Please Check Network Settings"},
        {IE_SYSINFO_NETWORK, 0, Value(3), "Obtaining Network Parameters...", "", 22, true,
         "Obtaining Network Parameters..."},
        {IE_SYSINFO_NETWORK, 0, Value(4), "Couldn't apply Network Parameters.Please Check Network Settings", "", 22,
         true, "Couldn't apply Network Parameters.Please Check Network Settings"},
        {IE_SYSINFO_NETWORK, 0, Value(5), "Server Address not found.Tap \"Settings\" to configure.", "Alert_Icon.png",
         45, true, "Server Address not found.Tap \"Settings\" to configure."},
        {IE_SYSINFO_WIFI, 0, {}, "Detecting Wi-Fi Adapter...", "", 22, true, "Detecting Wi-Fi Adapter..."},
        {IE_SYSINFO_WIFI, 1, {}, "Wi-Fi adapter is not connected. Connect Wi-Fi adapter first.", "Alert_Icon.png", 45,
         true, "Wi-Fi adapter is not connected. Connect Wi-Fi adapter first."},
        {IE_SYSINFO_WIFI, 2, {}, "Wi-Fi Network is not configured. Tap \"Settings\" to configure.", "Alert_Icon.png",
         45, true, "Wi-Fi Network is not configured. Tap \"Settings\" to configure."},
        {IE_SYSINFO_WIFI, 3, Name("Office"), "Connecting with Office", "", 22, true, "Connecting with Office"},
        {IE_SYSINFO_WIFI, 4, {}, "Can't connect with Wi-Fi Network. Please verify configuration.", "Alert_Icon.png",
         45, true, "Can't connect with Wi-Fi Network. Please verify configuration."},
        {IE_SYSINFO_WIFI, 5, Name("Lab"), "Disconnecting - Lab", "Alert_Icon.png", 45, true, "Disconnecting - Lab"},
        {IE_SYSINFO_WIFI, 6, Name("Lab"), "Wi-Fi Network is not connected. Connect it manually from \"Settings\".",
         "Alert_Icon.png", 45, true, "Wi-Fi Network is not connected. Connect it manually from \"Settings\"."},
        {IE_SYSINFO_WIFI, 7, Name("Lab"), unchanged, "", 0, false, ""},
        {IE_SYSINFO_AUTO_CNFG, 0, Value(3), "Connecting to 10.1.2.3...", "", 22, true, "Connecting to..."},
        {IE_SYSINFO_AUTO_CNFG, 0, Value(4), "Downloading firmware from 10.1.2.3...", "", 22, true,
         "Updating firmware..."},
        {IE_SYSINFO_AUTO_CNFG, 0, Value(5), "Configuring from 10.1.2.3...", "", 22, true, "Configuring the from"},
        {IE_SYSINFO_AUTO_CNFG, 0, Value(18), "Sorry! Couldn't configure the phone", "Alert_Icon.png", 45, true,
         "Sorry! Couldn't configure the phone"},
        {IE_SYSINFO_AUTO_CNFG, 0, Value(40), "Updating firmware...", "", 22, false, "Updating firmware..."},
        {IE_SYSINFO_AUTO_CNFG, 0, Value(42), "Sorry! Couldn't update firmware", "Alert_Icon.png", 45, true,
         "Sorry! Couldn't update firmware"},
        {IE_SYSINFO_AUTO_CNFG, 0, Value(43), "Request timed out", "Alert_Icon.png", 45, true, "Request timed out"},
        {IE_SYSINFO_AUTO_CNFG, 0, Value(44), "Request failed. Check configuration in Server.", "Alert_Icon.png", 45,
         true, "Request failed"},
        {IE_SYSINFO_AUTO_CNFG, 0, Value(45), "Request failed. Check firmware in Server.", "Alert_Icon.png", 45, true,
         "Request failed. Check firmware in Server."},
        {IE_SYSINFO_AUTO_REG, 0, Value(0), "Registering with pbx.example:5062...", "", 22, true,
         "Registering the phone...pbx.example port 5062"},
        {IE_SYSINFO_AUTO_REG, 0, Value(1), "Registration failed. Check configuration in Server.", "Alert_Icon.png", 45,
         true, "Registration failed. Check configuration in Server "},
        {IE_SYSINFO_AUTO_REG, 0, Value(2), "Registration timed out", "Alert_Icon.png", 45, true,
         "Registration timed out"},
        {IE_SYSINFO_AUTO_REG, 0, Value(7), "Registering with pbx.example:5062...", "", 22, true,
         "Registering the phone...pbx.example port 5062"},
        {IE_SYSINFO_LINK_DOWN, 0, {}, "A network cable is unplugged", "LAN_Link.png", 45, true,
         "A network cable is unplugged"},
        {IE_SYSINFO_SYS_FAILED, 0, Value(2), "Sorry! Couldn't start the phone.Please contact Kolven Technical Support",
         "Alert_Icon.png", 45, true, "Sorry! Couldn't start the phone.Please contact Kolven Technical Support"},
        {IE_SYSINFO_SYS_FAILED, 0, Value(3), "Couldn't apply Network Parameters.Please Check Network Settings",
         "Alert_Icon.png", 45, true, "Couldn't apply Network Parameters.Please Check Network Settings"},
        {IE_SYSINFO_SYS_FAILED, 0, Value(4), "Sorry! Couldn't start the phone.Please contact Kolven Technical Support",
         "Alert_Icon.png", 45, true, "Sorry! Couldn't start the phone.Please contact Kolven Technical Support"},
        {IE_SYSINFO_REBOOT, 0, {}, "Rebooting the phone...", "", 22, false, "Rebooting the phone..."},
        {IE_SYSINFO_IP_CONFLICT, 0, QByteArray("00:11:22:33:44:55", 18),
         "IP Address conflicted with MAC Address 00:11:22:33:44:55", "Alert_Icon.png", 45, true,
         "IP Address conflicted with MAC Address "},
        {IE_SYSINFO_CALL_CLEANUP, 0, {}, unchanged, "", 0, false, "current state: System Idle"},
    };
    QString text0, alert0;
    int x0 = 0;
    bool settings0 = false;
    for (const auto &c : cases) {
        const QString what = QStringLiteral("IE %1/%2 data %3").arg(c.ie).arg(c.subIe).arg(QString(c.data.toHex()));
        // The screen has to be read before the message is sent, or a wrong change would be
        // compared with itself.
        if (c.text == unchanged) {
            text0 = text();
            alert0 = alert();
            x0 = screen->textBox()->x();
            settings0 = settings();
        }
        // Emptied just before the message, so that the lines read below belong to this case alone.
        logged.clear();
        sysInfo(c.ie, c.subIe, c.data);
        const bool same = c.text == unchanged;
        EXPECT_EQ(text(), same ? text0 : QString::fromLatin1(c.text)) << what.toStdString();
        EXPECT_EQ(alert(), same ? alert0 : QString::fromLatin1(c.alert)) << what.toStdString();
        EXPECT_EQ(screen->textBox()->x(), same ? x0 : c.textX) << what.toStdString();
        EXPECT_EQ(settings(), same ? settings0 : c.settings) << what.toStdString();
        QStringList lines = viewLog();
        if (c.ie == IE_SYSINFO_CALL_CLEANUP)
            lines = lines.mid(0, 1);  // the main window goes on to the home screen
        // An empty log entry means that the message must not write any line, not that the line is
        // empty.
        EXPECT_EQ(lines, *c.log ? Line(QLatin1String(c.log)) : QStringList()) << what.toStdString();
    }
}

TEST_F(StartupTest, AnInvalidStateOnlyLogs)
{
    // Puts the screen into a state with its own picture, a moved box and a visible settings icon,
    // so that a reset of any of them by the invalid state would show.
    sysInfo(IE_SYSINFO_LINK_DOWN, 0);
    GrabToPng(window.get(), QStringLiteral("startup_lan_alert"));
    const QString before = text();
    logged.clear();
    // Called directly and not through the queue, because the test needs a state number of its own
    // choosing.
    screen->slotCurrentStateChanged(35);
    EXPECT_EQ(viewLog(), Line("current state: Invalid"));
    EXPECT_EQ(text(), before);
    EXPECT_EQ(alert(), QStringLiteral("LAN_Link.png"));
    EXPECT_EQ(screen->textBox()->x(), 45);
    EXPECT_TRUE(settings());
}

TEST_F(StartupTest, ARepeatedConnectingStateShowsTheNewServer)
{
    SystemInfoCnfg_t parts;
    memset(&parts, 0, sizeof(parts));
    // Changes only the address in the shared record and sends that one part. The screen is not
    // expected to follow until the next state message arrives.
    const auto activeServer = [&](const char *addr) {
        strcpy(parts.activeServerAddr, addr);
        daemon(SystemPart(ACTIVE_SERVER_ADDRESS, parts.activeServerAddr, SYSINFO_ACTIVE_ADDR_LEN));
    };
    activeServer("10.1.2.3");
    sysInfo(IE_SYSINFO_AUTO_CNFG, 0, Value(3));
    GrabToPng(window.get(), QStringLiteral("startup_in_progress"));
    const QString icon = screen->settingsIcon()->getImageSource();
    activeServer("10.9.9.9");
    // The state number is the same as before and only the server is new, so the text must be built
    // again even though the state itself has not changed.
    sysInfo(IE_SYSINFO_AUTO_CNFG, 0, Value(3));
    EXPECT_EQ(text(), QStringLiteral("Connecting to 10.9.9.9..."));
    activeServer("");
    sysInfo(IE_SYSINFO_AUTO_CNFG, 0, Value(3));
    EXPECT_EQ(text(), QStringLiteral("Connecting to ..."));
    EXPECT_EQ(alert(), QString());
    EXPECT_TRUE(settings());
    EXPECT_EQ(screen->settingsIcon()->getImageSource(), icon);

    // A server text too wide for one line: wrapped, kept inside the text box.
    activeServer(QByteArray(40, 'W').constData());
    sysInfo(IE_SYSINFO_AUTO_CNFG, 0, Value(4));
    // Read straight from the label, because text() turns line breaks into blanks and would hide
    // the wrapping that is tested here.
    const QString shown = screen->statusText()->getText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Downloading firmware from W"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1Char('\n'))) << shown.toStdString();
    // The label's geometry is relative to the box, so the box is taken with its corner at 0,0 and
    // not at its place on the screen.
    EXPECT_TRUE(QRect(QPoint(0, 0), screen->textBox()->size()).contains(screen->statusText()->geometry()))
        << shown.toStdString();
    GrabToPng(window.get(), QStringLiteral("startup_two_lines"));
}

TEST_F(StartupTest, AnIpConflictShowsTheFirstMac)
{
    // The text has 17 characters; the length of 18 takes in the closing zero, which is sent along.
    sysInfo(IE_SYSINFO_IP_CONFLICT, 0, QByteArray("00:11:22:33:44:55", 18));
    EXPECT_EQ(text(), QStringLiteral("IP Address conflicted with MAC Address 00:11:22:33:44:55"));
    // A second report keeps the text; only the stored MAC changes.
    sysInfo(IE_SYSINFO_IP_CONFLICT, 0, QByteArray("66:77:88:99:AA:BB", 18));
    EXPECT_EQ(text(), QStringLiteral("IP Address conflicted with MAC Address 00:11:22:33:44:55"));
    // Shows that the second report did arrive: the stored address is the new one, while the text
    // above still names the first.
    EXPECT_EQ(screen->conflictMac(), QStringLiteral("66:77:88:99:AA:BB"));
    GrabToPng(window.get(), QStringLiteral("startup_ip_conflict"));
}

TEST_F(StartupTest, TheSettingsIconOpensTheStartUpSettings)
{
    // A state that shows the settings icon, which is hidden on the fresh screen and could not be
    // tapped there.
    sysInfo(IE_SYSINFO_NETWORK, 0, Value(5));
    GrabToPng(window.get(), QStringLiteral("startup_alert"));
    SignalRecorder rec(screen);
    Finger finger(window.get());
    // The icon covers 40 by 40 pixels from 424,224, so the finger lands at 443,243. The picture
    // changes on the press and goes back on the release.
    const QPoint icon = screen->settingsIcon()->geometry().center();
    finger.press(icon);
    EXPECT_TRUE(screen->settingsIcon()->getImageSource().endsWith(QStringLiteral("Settings_Startup_Tap.png")));
    finger.release(icon);
    EXPECT_TRUE(screen->settingsIcon()->getImageSource().endsWith(QStringLiteral("Settings_Startup_Normal.png")));
    // Once each (the window hides the screen while it takes the click).
    EXPECT_EQ(Sorted(rec.names()), QStringList({"sigSettingClicked", "sigVisibilityChanged"}));
    // State 2 is the settings view opened by the click, and state 0, used below, is the start-up
    // screen.
    EXPECT_EQ(window->getCurrentScreenState(), 2);
    EXPECT_FALSE(screen->isVisible());
    GrabToPng(window.get(), QStringLiteral("startup_settings_view"));

    // Back on the start-up screen, a hold opens it too, once.
    window->setCurrentScreenState(0);
    ASSERT_TRUE(screen->isVisible());
    // Coming back makes the screen visible again, which may be recorded too; clearing here leaves
    // only the signals of the hold.
    rec.clear();
    finger.pressAndHold(icon);
    // The same two signals as for a short tap: the hold must not report the click a second time
    // when the finger is lifted.
    EXPECT_EQ(Sorted(rec.names()), QStringList({"sigSettingClicked", "sigVisibilityChanged"}));
    EXPECT_EQ(window->getCurrentScreenState(), 2);
}

}  // namespace

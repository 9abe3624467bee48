// The program's own set-up: what the main window could not reach after it
// was built, and the feature-menu model's LEDs reaching the daemon's queue.
#include "AppController.h"
#include "AppMenu.h"
#include "AppModel.h"
#include "ByName.h"
#include "CallLogEntry.h"
#include "CallLogs.h"
#include "CallSetup.h"
#include "Contact.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "GuiTestKit.h"
#include "MainWindow.h"
#include "MenuScreen.h"
#include "ModelSetup.h"
#include "ScreenSetup.h"
#include "UiStateInfo.h"
#include "WiFiSettings.h"

#include "common/CnfgFiles.h"
#include "config/PhoneCnfgStore.h"
#include "common/UiMsg.h"
#include "phonetest/PhoneRoot.h"

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <sys/msg.h>

namespace {

// Screens, pop-ups and models not built yet. Each issue that builds one
// takes its line out.
const QStringList kUnbuilt = {};

// Feature windows the host does not create yet. Each window issue that
// registers one with MenuScreen::setWindowFactory takes its line out.
const QStringList kUnbuiltWindows = {
};

class Wiring : public ::testing::Test {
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
    }
    void TearDown() override
    {
        MainWindow::clearScreenFactories();
        AppController::clearFactories();
        AppModel::clearFactories();
    }
    phonetest::TempPhoneRoot root;
};

TEST_F(Wiring, OnlyUnbuiltScreensStayUnresolved)
{
    AppModel model;
    AppController ctl(nullptr, &model);
    MainWindow window(&model);
    QStringList seen = window.unresolved();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, kUnbuilt) << seen.join("\n").toStdString();
    EXPECT_EQ(gAppMenuDb, ctl.appMenu());
    EXPECT_NE(gPhoneDb, nullptr);
}

TEST_F(Wiring, OnlyUnbuiltFeatureWindowsStayUnresolved)
{
    AppModel model;
    AppController ctl(nullptr, &model);
    MainWindow window(&model);
    MenuScreen *host = qobject_cast<MenuScreen *>(window.menuScreenWidget());
    ASSERT_NE(host, nullptr);
    QStringList seen = host->unresolved();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, kUnbuiltWindows) << seen.join("\n").toStdString();
}

// Every model, screen and feature window through the program's own
// factories, powered on and shown: no end reached by name is left
// unresolved, in the window's, the host's or the controller's lists or
// among the by-name calls and connections made on the way.
TEST_F(Wiring, AFullyStartedGuiLeavesNoByNameEndUnresolved)
{
    ClearUnresolvedByName();
    AppModel model;
    AppController ctl(nullptr, &model);
    MainWindow window(&model);
    window.show();
    ctl.uiStateInfo()->setState(UiStateInfo::StateSystemIdle);
    QCoreApplication::processEvents();
    window.setCurrentScreenState(ScreenHome);
    QCoreApplication::processEvents();
    MenuScreen *host = qobject_cast<MenuScreen *>(window.menuScreenWidget());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(window.unresolved(), QStringList()) << window.unresolved().join("\n").toStdString();
    EXPECT_EQ(host->unresolved(), QStringList()) << host->unresolved().join("\n").toStdString();
    EXPECT_EQ(ctl.unresolved(), QStringList()) << ctl.unresolved().join("\n").toStdString();
    const QStringList byName = UnresolvedByName().entries();
    EXPECT_EQ(byName, QStringList()) << byName.join("\n").toStdString();
}

// The controller's and the application model's calls reach the program's
// own models through their links.
TEST_F(Wiring, TheDaemonsMessagesAndTheCallLogsReachTheRealModels)
{
    PhoneCnfg_t phone;
    PreparePhoneCnfg(&phone);
    phone.serverType = 2;
    phone.timeZone = 50;
    ASSERT_EQ(ValidateWritePhoneCnfg(&phone), 1);
    AppModel model;
    AppController ctl(nullptr, &model);
    ASSERT_NE(model.links(), nullptr);

    // A model's server-type question is answered from the phone record.
    Contact *contact = qobject_cast<Contact *>(model.object("Contact"));
    ASSERT_NE(contact, nullptr);
    quint8 type = 0;
    emit contact->sigGetServerType(&type);
    EXPECT_EQ(type, 2);

    // The joined network's name reaches the Wi-Fi settings.
    WiFiSettings *wifi = qobject_cast<WiFiSettings *>(model.object("WiFiSettings"));
    ASSERT_NE(wifi, nullptr);
    QStringList names;
    QObject::connect(wifi, &WiFiSettings::sigCurrentSSIDChanged, [&names](QString ssid) { names << ssid; });
    QByteArray ssid(33, '\0');
    ssid.replace(0, 6, "Office");
    ctl.updateSysInfoData(IE_SYSINFO_WIFI, 5, ssid.constData(), quint16(ssid.size()));
    EXPECT_EQ(names, QStringList{"Office"});

    // Each call-log entry goes to its own log.
    struct Case {
        CallLogType_e type;
        const char *log;
    };
    const Case cases[] = {
        {CALL_LOG_TYPE_MISSED, "MissedCallLog"},
        {CALL_LOG_TYPE_RECEIVED, "ReceivedCallLog"},
        {CALL_LOG_TYPE_DIALLED, "DialedCallLog"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.log);
        CallLogCnfg_t entry;
        std::memset(&entry, 0, sizeof entry);
        std::strcpy(entry.number, "203");
        entry.year = 2026;
        entry.day = 14;
        QMap<QString, int> before;
        for (const Case &each : cases)
            before[each.log] = qobject_cast<CallLogBase *>(model.object(each.log))->rowCount();
        ctl.sendCallLogData(c.type, entry);
        for (const Case &each : cases)
            EXPECT_EQ(qobject_cast<CallLogBase *>(model.object(each.log))->rowCount(),
                      before[each.log] + (each.log == c.log ? 1 : 0))
                << each.log;
    }
}

TEST_F(Wiring, TheSharedDropDownListAnswersTheMainWindow)
{
    AppModel model;
    AppController ctl(nullptr, &model);
    MainWindow window(&model);
    window.show();
    window.setCurrentScreenState(ScreenHome);
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->geometry(), QRect(0, 0, 480, 272));

    // An opener shows it with its own model; a press outside the box asks
    // to close, and the main window hides it.
    ComboBoxListModel options;
    options.addModelData("Static", 0);
    options.addModelData("DHCP", 1);
    list->visibleChanged(false);
    list->SetModel(&options);
    list->setSelectedOptionIndex(1);
    list->m_isPreviewPlaying = true;
    list->visibleChanged(true);
    ASSERT_TRUE(list->isVisible());
    Finger finger(&window);
    finger.tap({20, 20});
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(list->m_isPreviewPlaying);
    EXPECT_EQ(list->m_selectedOptionIndex, -1);
}

TEST_F(Wiring, MenuLedsReachTheQueueAsDssKeyMessages)
{
    // Phone record: working-status 0 allows DND (21); key 7 carries it.
    std::string rec(1140, '\0');
    const auto putInt = [&rec](size_t offset, qint32 v) { std::memcpy(&rec[offset], &v, 4); };
    for (int i = 0; i < 150 + 86; ++i)
        putInt(8 + 4 * size_t(i), 200);
    putInt(8, 21);
    putInt(8 + 600 + 4 * 7, 21);
    root.writeFile(std::string(CNFG_DIR) + PHONE_CNFG_FILE, rec);

    AppModel model;
    AppController ctl(nullptr, &model);
    ctl.registerCommMgr();
    struct Remover {
        int id;
        ~Remover() { msgctl(id, IPC_RMID, nullptr); }
    } remover{ctl.commMgr()->queueId()};
    ctl.uiStateInfo()->setState(34);
    ctl.menuCosChanged();
    AppMenu *menu = qobject_cast<AppMenu *>(ctl.appMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->getCosEnableFlag(21));
    menu->setSetEnableFlag(21, true);
    menu->setSetEnableFlag(21, false);

    struct {
        long mtype;
        char mtext[UI_MSG_MAX_TEXT];
    } m;
    QStringList frames;
    ssize_t n;
    while ((n = msgrcv(ctl.commMgr()->queueId(), &m, sizeof(m.mtext), MSTR_SEND_MSG, IPC_NOWAIT)) >= 0)
        frames << QByteArray(m.mtext, int(n)).toHex();
    // LED on (key type 6) and off (7) for key 7, event 2.
    EXPECT_TRUE(frames.contains("0103150000" "0100ff0c00" "06000000" "07000000" "02000000")) << frames.join(" ").toStdString();
    EXPECT_TRUE(frames.contains("0103150000" "0100ff0c00" "07000000" "07000000" "02000000"));
}

}  // namespace

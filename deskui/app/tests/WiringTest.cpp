// The program's own set-up: what the main window could not reach after it
// was built, and the feature-menu model's LEDs reaching the daemon's queue.
#include "AppController.h"
#include "AppMenu.h"
#include "AppModel.h"
#include "BlfSubscription.h"
#include "CallHandler.h"
#include "CallLogEntry.h"
#include "CallLogs.h"
#include "CallSetup.h"
#include "Contact.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "DepGrpCallFwd.h"
#include "DigitMsgHandler.h"
#include "GeneralCnfg.h"
#include "GuiTestKit.h"
#include "MainWindow.h"
#include "MenuScreen.h"
#include "ModelSetup.h"
#include "Phone.h"
#include "RingerControl.h"
#include "ScreenSetup.h"
#include "SystemInfo.h"
#include "UiStateInfo.h"
#include "VolumeControl.h"
#include "WiFiSettings.h"

#include "common/CnfgFiles.h"
#include "config/PhoneCnfgStore.h"
#include "common/UiMsg.h"
#include "phonetest/PhoneRoot.h"

#include <QApplication>

#include <algorithm>
#include <functional>
#include <cstring>
#include <sys/msg.h>

namespace {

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

// Every model, screen and feature window through the program's own
// factories, powered on and shown: no end is left unresolved in the
// window's, the host's or the controller's lists, and the screens reach
// the feature-menu model and the models.
TEST_F(Wiring, AFullyStartedGuiLeavesNoEndUnresolved)
{
    AppModel model;
    AppController ctl(nullptr, &model);
    MainWindow window(&model);
    EXPECT_EQ(gAppMenuDb, ctl.appMenu());
    EXPECT_NE(gPhoneDb, nullptr);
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
}

// A model the links reach that the program did not create, or one of
// another class under its class's name, is listed, and the screens do not
// get it.
TEST_F(Wiring, AModelMissingOrOfAnotherClassIsListed)
{
    struct Case {
        const char *model;
        AppModel::ModelFactory factory;
        const char *listed;
        std::function<const QObject *()> global;
    };
    const auto ringer = [] { return static_cast<const QObject *>(gRingerControlDb); };
    const Case cases[] = {
        {"RingerControl", nullptr, "RingerControl (missing)", ringer},
        {"RingerControl", [] { return static_cast<BaseConfig *>(new VolumeControl); }, "RingerControl RingerControl",
         ringer},
        {"SystemInfo", nullptr, "SystemInfo (missing)", [] { return static_cast<const QObject *>(gSystemInfoDb); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.listed);
        InstallDeskModels();
        AppModel::setModelFactory(c.model, c.factory);
        AppModel model;
        AppController ctl(nullptr, &model);
        MainWindow window(&model);
        EXPECT_TRUE(ctl.unresolved().contains(c.listed)) << ctl.unresolved().join("\n").toStdString();
        EXPECT_EQ(c.global(), nullptr);
        EXPECT_TRUE(window.unresolved().contains(QString(c.model) + " (missing)"))
            << window.unresolved().join("\n").toStdString();
    }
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
    Contact *contact = model.model<Contact>();
    ASSERT_NE(contact, nullptr);
    quint8 type = 0;
    emit contact->sigGetServerType(&type);
    EXPECT_EQ(type, 2);

    // The joined network's name reaches the Wi-Fi settings.
    WiFiSettings *wifi = model.model<WiFiSettings>();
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

// Each wire between the models, the feature-menu model, the handlers and
// the controller, from the signal raised to what the receiver does.
TEST_F(Wiring, EachSignalReachesItsReceivers)
{
    AppModel model;
    AppController ctl(nullptr, &model);
    ASSERT_EQ(ctl.unresolved(), QStringList()) << ctl.unresolved().join("\n").toStdString();
    auto *phone = model.model<Phone>();
    auto *general = model.model<GeneralCnfg>();
    auto *contact = model.model<Contact>();
    auto *depGrp = model.model<DepGrpCallFwd>();
    auto *missed = model.model<MissedCallLog>();
    auto *blf = model.model<BlfSubscription>();
    auto *menu = qobject_cast<AppMenu *>(ctl.appMenu());
    auto *call = qobject_cast<CallHandler *>(ctl.callHandler());
    auto *digits = qobject_cast<DigitMsgHandler *>(ctl.digitMsgHandler());
    ASSERT_TRUE(phone && general && contact && depGrp && missed && blf && menu && call && digits);
    // A key on a directory entry the directory does not have.
    ASSERT_TRUE(blf->submitGlobalContactSoftKey(4, "150", "Ann", "300"));

    // What the receivers do, as they report it (each kind once, in the
    // order first seen).
    QStringList seen;
    for (BaseConfig *m : AppModel::dbList)
        QObject::connect(m, &BaseConfig::sigEnableFlagChanged, [&seen, m](quint8, bool) {
            seen << QStringLiteral("enable ") + m->metaObject()->className();
        });
    QObject::connect(missed, &MissedCallLog::sigMissedCallCountChanged, [&seen] { seen << "missed count"; });
    QObject::connect(general, &GeneralCnfg::sigVmsCountChanged, [&seen] { seen << "voicemail count"; });
    QObject::connect(&ctl, &AppController::updateLanguage, [&seen] { seen << "language"; });
    QObject::connect(call, &CallHandler::sigCountChanged, [&seen] { seen << "call view"; });
    QObject::connect(&depGrp->list(), &QAbstractItemModel::modelReset, [&seen] { seen << "department list"; });
    QObject::connect(blf, &BlfSubscription::sigUpdateSoftKeyHomescreen,
                     [&seen](quint8 key, QString, quint8 type) { seen << QStringLiteral("BLF key %1 type %2").arg(key).arg(type); });
    // A request to the daemon while its link is down gets the refusal in
    // its flag byte.
    const auto request = [&seen](const std::function<void(quint8 *)> &send) {
        quint8 flag = 7;
        send(&flag);
        if (flag == 0)
            seen << "refused";
    };
    // A question answered through its out-value.
    const auto answered = [&seen](quint8 before, quint8 after) {
        if (before != after)
            seen << "answered";
    };
    char number[] = "2001";

    struct Row {
        const char *wire;
        std::function<void()> raise;
        QStringList effects;
    };
    const Row rows[] = {
        {"menu ready", [&] { emit ctl.sigAppMenuReady(); },
         {"missed count", "enable GeneralCnfg", "voicemail count", "enable CallFwd", "enable CallFwdScheduled", "enable Alarm",
          "enable Reminder", "enable CallFwdNotRegister", "enable DoNotDisturb", "enable Hotline"}},
        {"alarm", [&] { emit menu->sigAlarmCosEnable(); }, {"enable Alarm"}},
        {"forward", [&] { emit menu->sigCallForwardCosEnable(); }, {"enable CallFwd"}},
        {"scheduled forward", [&] { emit menu->sigCallForwardScheduleCosEnable(); }, {"enable CallFwdScheduled"}},
        {"forward unregistered", [&] { emit menu->sigCallForwardNotRegisterCosEnable(); },
         {"enable CallFwdNotRegister"}},
        {"live call screen", [&] { emit menu->sigLiveCallScreenCosEnable(); }, {"enable GeneralCnfg"}},
        {"keypad lock", [&] { emit menu->sigKeypadLockCosEnable(); }, {"enable GeneralCnfg"}},
        {"walk-in", [&] { emit menu->sigWalkInCosEnable(); }, {"enable GeneralCnfg"}},
        {"message wait", [&] { emit menu->sigMsgWaitCosEnable(); }, {"enable GeneralCnfg"}},
        {"hotline", [&] { emit menu->sigHotlineCosEnable(); }, {"enable Hotline"}},
        {"reminder", [&] { emit menu->sigReminderCosEnable(); }, {"enable Reminder"}},
        {"do not disturb", [&] { emit menu->sigDoNotDistrubEnable(); }, {"enable DoNotDisturb"}},
        {"missed count", [&] { emit menu->sigMissedCallCount(); }, {"missed count"}},
        {"voicemail count", [&] { emit menu->sigVoicemailCount(); }, {"voicemail count"}},
        {"language", [&] { emit phone->sigLanguageChanged(); }, {"language"}},
        // The BLF model asks the directory about its key and, not finding the
        // entry, makes it an external key.
        {"contact sync", [&] { emit contact->sigSyncContactCompleted(); },
         {"department list", QStringLiteral("BLF key 4 type %1").arg(BLF_TYPE_EXTERNAL)}},
        {"BLF key of a number", [&] {
             quint8 key = 0;
             emit contact->sigGetKeyIndex(number, &key);
             answered(0, key);
         }, {"answered"}},
        {"BLF type of a number", [&] {
             quint8 type = 0;
             emit contact->sigGetBlfType(number, &type);
             answered(0, type);
         }, {"answered"}},
        {"call view", [&] { emit ctl.commMgr()->sigUpdateCallView(); }, {"call view"}},
        {"call data", [&] {
             request([&](quint8 *f) { emit call->sigSubmitCallData(Feature_e(5), SUB_IE_FEATURE_ACCESS, number, 1, f); });
         }, {"refused"}},
        {"DSS key data", [&] {
             request([&](quint8 *f) { emit call->sigSubmitDssKeyData(IE_DSS_KEY_EVENT, number, 1, f); });
         }, {"refused"}},
        {"signal data", [&] {
             request([&](quint8 *f) {
                 emit call->sigSubmitSignalData(IE_SIGNAL_TYPE_PCAP, SUB_IE_SIGNAL_TYPE_GENERAL, number, 1, f);
             });
         }, {"refused"}},
        {"digit data", [&] {
             request([&](quint8 *f) { emit digits->sigSubmitDigitData(IE_DIGIT_DIGITS, number, 1, f); });
         }, {"refused"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.wire);
        seen.clear();
        row.raise();
        seen.removeDuplicates();
        EXPECT_EQ(seen, row.effects) << seen.join(", ").toStdString();
    }

    // A call-log entry from the call handler lands in its log.
    CallLogCnfg_t entry;
    std::memset(&entry, 0, sizeof entry);
    std::strcpy(entry.number, "203");
    entry.year = 2026;
    entry.day = 14;
    const int before = missed->rowCount();
    emit call->sigSendCallLogData(CALL_LOG_TYPE_MISSED, entry);
    EXPECT_EQ(missed->rowCount(), before + 1);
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

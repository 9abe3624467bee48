// The phone model against the python daemon peer on the real queue: a
// re-read of phone.cnfg, a language request and its accepted answer.
#include "AppController.h"
#include "DeskModels.h"
#include "LanguageString.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "Phone.h"
#include "StatusBar.h"
#include "SystemInfo.h"

#include "common/CnfgFiles.h"
#include "config/PhoneCnfgStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/msg.h>

namespace {

using PhonePeerTest = ModelTest;

TEST_F(PhonePeerTest, ReReadAndLanguageRoundTrip)
{
    PhoneCnfg_t rec;
    PreparePhoneCnfg(&rec);
    rec.timeZone = 50;
    ASSERT_EQ(ValidateWritePhoneCnfg(&rec), 1);
    RegisterDeskModels();
    AppController::clearFactories();
    AppModel model;
    AppController ctl(nullptr, &model);
    ctl.registerCommMgr();
    ASSERT_TRUE(ctl.commMgr()->isVoipApplReady());
    struct Remover {
        int id;
        ~Remover() { msgctl(id, IPC_RMID, nullptr); }
    } remover{ctl.commMgr()->queueId()};
    Phone *phone = qobject_cast<Phone *>(model.object("Phone"));
    ASSERT_NE(phone, nullptr);

    // The daemon rewrites phone.cnfg and announces it.
    rec.serverType = 7;
    ASSERT_EQ(ValidateWritePhoneCnfg(&rec), 1);
    LogCapture log;
    QProcess peer;
    peer.start("/usr/bin/python3",
               {QStringLiteral(UIQUEUE_PEER), "--role", "daemon", "send 0 9 1", "serve-config 1 30"});
    ASSERT_TRUE(peer.waitForStarted(10000));
    const auto pollUntil = [&](const std::function<bool()> &done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 30000) {
            ctl.msgHandler();
            peer.waitForReadyRead(20);
        }
        return done();
    };
    ASSERT_TRUE(pollUntil([&] { return phone->serverType() == 7; }));

    QSignalSpy language(phone, &Phone::sigLanguageChanged);
    ASSERT_TRUE(phone->submitSelectedLanguage(LANGUAGE_FRENCH));
    ASSERT_TRUE(pollUntil([&] { return phone->currentLanguage() == LANGUAGE_FRENCH; }));
    EXPECT_EQ(language.count(), 1);
    EXPECT_EQ(languageStringObj.language(), LANGUAGE_FRENCH);
    EXPECT_EQ(QCoreApplication::translate("QObject", "Jan"), QString::fromUtf8("janv."));
    const std::string file = root.readFile(std::string(CNFG_DIR) + PHONE_CNFG_FILE);
    ASSERT_EQ(file.size(), sizeof(PhoneCnfg_t));
    EXPECT_EQ(file[0], char(LANGUAGE_FRENCH));

    if (peer.state() != QProcess::NotRunning) {
        ASSERT_TRUE(peer.waitForFinished(30000));
    }
    const QByteArray out = peer.readAllStandardOutput();
    EXPECT_EQ(peer.exitCode(), 0) << out.toStdString();
    QJsonObject request;
    for (const QByteArray &line : out.split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains("messages"))
            request = o["messages"].toArray()[0].toObject()["ies"].toArray()[0].toObject();
    }
    EXPECT_EQ(request["ie"].toInt(), 9);
    EXPECT_EQ(request["sub"].toInt(), 10);
    EXPECT_EQ(request["data"].toString(), "01000000");
}

TEST_F(PhonePeerTest, StatusAndSystemInformationFromTheDaemon)
{
    RegisterDeskModels();
    AppController::clearFactories();
    AppModel model;
    AppController ctl(nullptr, &model);
    ctl.registerCommMgr();
    struct Remover {
        int id;
        ~Remover() { msgctl(id, IPC_RMID, nullptr); }
    } remover{ctl.commMgr()->queueId()};
    StatusBar *statusBar = qobject_cast<StatusBar *>(model.object("StatusBar"));
    SystemInfo *systemInfo = qobject_cast<SystemInfo *>(model.object("SystemInfo"));
    ASSERT_NE(statusBar, nullptr);
    ASSERT_NE(systemInfo, nullptr);

    StatusBarCnfg_t user;
    std::memset(&user, 0, sizeof(user));
    std::strcpy(user.userId, "201");
    std::strcpy(user.name, "Alice");
    user.updateMask = STATUS_BAR_MASK_USER_ID | STATUS_BAR_MASK_NAME;
    StatusBarCnfg_t working = user;
    working.userWorkingStatus = USER_WORKING_STATUS_NON_WORKING_HOURS;
    working.updateMask = STATUS_BAR_MASK_WORKING_STATUS;
    StatusBarCnfg_t shortBreak = working;  // sent one byte short: dropped
    shortBreak.userWorkingStatus = USER_WORKING_STATUS_BREAK_HOURS;
    const QByteArray kind4 = QByteArray::fromHex("04") + QByteArray(41, '\x02');
    const auto hex = [](const void *p, int n) { return QByteArray(static_cast<const char *>(p), n).toHex(); };
    QProcess peer;
    peer.start("/usr/bin/python3",
               {QStringLiteral(UIQUEUE_PEER), "--role", "daemon",
                "send 0 20 10 " + hex(&user, sizeof(user)), "send 0 20 10 " + hex(&working, sizeof(working)),
                "send 0 20 10 " + hex(&shortBreak, 59), "send 0 38 10 " + kind4.toHex()});
    ASSERT_TRUE(peer.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    while (systemInfo->activeServerType().isEmpty() && waited.elapsed() < 30000) {
        ctl.msgHandler();
        peer.waitForReadyRead(20);
    }
    EXPECT_EQ(systemInfo->activeServerType(), "(S)");
    EXPECT_EQ(statusBar->name(), "Alice");
    EXPECT_EQ(statusBar->userId(), "201");
    EXPECT_EQ(statusBar->userWorkingStatus(), USER_WORKING_STATUS_NON_WORKING_HOURS);
    if (peer.state() != QProcess::NotRunning) {
        ASSERT_TRUE(peer.waitForFinished(30000));
    }
}

}  // namespace

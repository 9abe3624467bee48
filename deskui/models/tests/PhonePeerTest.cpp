// The phone model against the python daemon peer on the real queue: a
// re-read of phone.cnfg, a language request and its accepted answer.
#include "AppController.h"
#include "DeskModels.h"
#include "LanguageString.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "Phone.h"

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

}  // namespace

// The debug settings model against the python daemon peer on the real
// message queue: a read request, an update and the daemon's answers.
#include "AppController.h"
#include "DebugCnfg.h"
#include "LogCapture.h"
#include "ModelFixture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <string>
#include <sys/msg.h>

namespace {

// Compares the whole captured text, so a line waited for must be spelled exactly as it is logged.
bool Logged(const std::string &text)
{
    for (const CapturedLine &line : LogCapture::lines())
        if (line.text == text)
            return true;
    return false;
}

using DebugCnfgPeerTest = ModelTest;

TEST_F(DebugCnfgPeerTest, ReadUpdateAndAnswersRoundTrip)
{
    AppController::clearFactories();
    AppModel model;
    AppController ctl(nullptr, &model);
    ctl.registerCommMgr();
    ASSERT_TRUE(ctl.commMgr()->isVoipApplReady());
    // A System V queue outlives the process that made it, so this removes it on every way out of
    // the test, including a failed ASSERT, which returns early.
    struct Remover {
        int id;
        ~Remover() { msgctl(id, IPC_RMID, nullptr); }
    } remover{ctl.commMgr()->queueId()};
    DebugCnfg *debug = qobject_cast<DebugCnfg *>(AppModel::dbList.value(IE_CNFG_DEBUG));
    ASSERT_NE(debug, nullptr);

    LogCapture log;
    QProcess peer;
    peer.start("/usr/bin/python3", {QStringLiteral(UIQUEUE_PEER), "--role", "daemon", "send 0 35 0",
                                    "serve-config 1 30", "send 0 35 4"});
    ASSERT_TRUE(peer.waitForStarted(10000));

    // Polls the link, as the main loop does, until the line shows up or
    // the peer has gone.
    const auto pollUntil = [&](const std::string &line) {
        QElapsedTimer waited;
        waited.start();
        while (!Logged(line) && waited.elapsed() < 30000) {
            ctl.msgHandler();
            peer.waitForReadyRead(20);
        }
        return Logged(line);
    };
    ASSERT_TRUE(pollUntil("iEReadFileHandler() not handled in \"DebugCnfgDb\""));

    EXPECT_TRUE(debug->submitViewData(0, "192.168.1.9", 5140, true, true, true, true, true, false, true, true,
                                      false));
    EXPECT_TRUE(pollUntil("iESuccessRespHandler() not handled in \"DebugCnfgDb\""));
    EXPECT_TRUE(pollUntil("iERejectRespHandler() not handled in \"DebugCnfgDb\""));

    // waitForFinished() returns false for a process that has already ended, so it is called only
    // while the peer still runs.
    if (peer.state() != QProcess::NotRunning) {
        ASSERT_TRUE(peer.waitForFinished(30000));
    }
    const QByteArray out = peer.readAllStandardOutput();
    EXPECT_EQ(peer.exitCode(), 0) << out.toStdString() << peer.readAllStandardError().toStdString();
    QJsonObject update;
    for (const QByteArray &line : out.split('\n')) {
        // Output that is not a JSON object parses to an empty one and is passed over. If several
        // lines hold "messages", the last one counts.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains("messages"))
            update = o["messages"].toArray()[0].toObject()["ies"].toArray()[0].toObject();
    }
    EXPECT_EQ(update["ie"].toInt(), 35);
    EXPECT_EQ(update["sub"].toInt(), 10);
    // 22 bytes: enable 0, the address padded with zeros to 16 bytes plus one more zero, port 5140
    // (0x1414), then the bits 0x00DF, low byte first.
    EXPECT_EQ(update["data"].toString().toStdString(),
              "00" "3139322e3136382e312e390000000000" "00" "1414" "df00");
}

}  // namespace

// Every registered model on the application model and the controller over
// the real queue, with the python daemon peer (tests/peers/uiqueue_peer.py)
// on the other end; the GUI side is polled until a condition holds.
#pragma once

#include "AppController.h"
#include "AppModel.h"
#include "DeskModels.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <sys/msg.h>

class PeerHarness {
public:
    PeerHarness() { ctl.registerCommMgr(); }
    ~PeerHarness()
    {
        if (peer.state() != QProcess::NotRunning) {
            peer.kill();
            peer.waitForFinished(5000);
        }
        msgctl(ctl.commMgr()->queueId(), IPC_RMID, nullptr);
    }

    template <class M>
    M *get(const char *className)
    {
        return qobject_cast<M *>(model.object(className));
    }
    void start(const QStringList &commands)
    {
        peer.start("/usr/bin/python3", QStringList{UIQUEUE_PEER, "--role", "daemon"} + commands);
        ASSERT_TRUE(peer.waitForStarted(10000));
    }
    bool pollUntil(const std::function<bool()> &done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 30000) {
            ctl.msgHandler();
            peer.waitForReadyRead(20);
        }
        return done();
    }
    // The peer's output once it ended with status 0.
    QByteArray finish()
    {
        if (peer.state() != QProcess::NotRunning) {
            EXPECT_TRUE(peer.waitForFinished(30000));
        }
        const QByteArray out = peer.readAllStandardOutput();
        EXPECT_EQ(peer.exitCode(), 0) << out.toStdString();
        return out;
    }

private:
    struct Registered {
        Registered()
        {
            RegisterDeskModels();
            AppController::clearFactories();
        }
    } registered;

public:
    AppModel model;
    AppController ctl{nullptr, &model};
    QProcess peer;
};

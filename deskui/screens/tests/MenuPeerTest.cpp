// The menu of the whole GUI against the python daemon peer on the real
// queue: the home screen's Menu icon opens the main menu, a tap on DND
// (set) asks the daemon to switch it off, and the daemon's answer clears
// the mark.
#include "MainWindowFixture.h"

#include "AppMenu.h"
#include "CallSetup.h"
#include "FeatureIcon.h"
#include "HomeScreen.h"
#include "MenuBarIcon.h"
#include "MenuScreen.h"
#include "MenuView.h"
#include "ModelSetup.h"
#include "ScreenSetup.h"

#include "common/IeCnfg.h"
#include "DoNotDisturb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Runs the GUI in the test process and the daemon's side in a child process. No application event
// loop runs here, so a test must pump the queue and Qt itself through runUntil().
class MenuPeer : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        InstallDeskModels();
        InstallCallHandlers();
        InstallScreens();
        // Comes after the installs, so the models are remade with them in place; the test calls
        // build() later still.
        remakeModels();
    }
    void TearDown() override
    {
        // The child is stopped before the base fixture is taken down, so a failed assertion cannot
        // leave it running into the next test.
        if (peer.state() != QProcess::NotRunning) {
            peer.kill();
            peer.waitForFinished(5000);
        }
        WindowTest::TearDown();
        // The window factories are static and outlive this fixture; left in place, they would
        // carry over to later tests.
        MenuScreen::clearWindowFactories();
    }
    // The GUI's loop runs until done() holds or the deadline passes.
    bool runUntil(const std::function<bool()> &done, int deadlineMs = 30000)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < deadlineMs) {
            ctl->msgHandler();
            QCoreApplication::processEvents();
            if (done())
                return true;
            // Doubles as the pause between passes: it waits up to 10 ms while the peer runs and
            // returns at once when it has ended.
            peer.waitForFinished(10);
        }
        return false;
    }
    static QPoint centre(QWidget *w, QWidget *top) { return w->mapTo(top, QPoint(w->width() / 2, w->height() / 2)); }

    QProcess peer;
};

TEST_F(MenuPeer, DndSwitchedOffFromTheMenuAndAnswered)
{
    build();
    window->show();
    setUiState(34);
    quint32 ids[AppMenu::kCosListLen];
    for (quint32 &v : ids)
        v = 200;
    // DND is the only feature granted; the other entries keep 200, the value the host uses for no
    // feature.
    ids[0] = 21;
    gAppMenuDb->featureCOSChanged(reinterpret_cast<Feature_e *>(ids));
    static_cast<quint8 *>(gDoNotDisturbDb->getDbPtr())[170] = 1;
    gAppMenuDb->setSetEnableFlag(21, true);
    // Discards what the setup queued, so the peer's record holds only what follows.
    frames();

    auto *home = qobject_cast<HomeScreen *>(window->homeScreenWidget());
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(window->getCurrentScreenState(), ScreenHome);
    Finger finger(window);
    finger.tap(centre(home->menuBarIcon(4), window));
    ASSERT_EQ(window->getCurrentScreenState(), ScreenMenuView);
    auto *view = qobject_cast<MenuView *>(window->menuViewWidget());
    auto *host = qobject_cast<MenuScreen *>(window->menuScreenWidget());
    ASSERT_TRUE(view != nullptr && host != nullptr);
    FeatureIcon *dnd = nullptr;
    for (int i = 0; i < MenuView::kMainIcons && dnd == nullptr; ++i)
        if (view->mainMenuIcon(i)->getFeatureId() == 21)
            dnd = view->mainMenuIcon(i);
    ASSERT_NE(dnd, nullptr);

    peer.start("/usr/bin/python3", {QStringLiteral(UIQUEUE_PEER), "--role", "daemon", "serve-config 1 20"});
    ASSERT_TRUE(peer.waitForStarted(10000));
    finger.tap(centre(dnd, window));
    EXPECT_EQ(host->processingFeature, 21) << "the request is pending";
    // The tap alone leaves the flag set; the daemon's answer clears it.
    EXPECT_TRUE(gAppMenuDb->getsetEnableFlag(21));

    // The peer's output is read in the failure message only, so on success it is still there to
    // parse below.
    ASSERT_TRUE(runUntil([host] { return host->processingFeature == 200 && !gAppMenuDb->getsetEnableFlag(21); }))
        << "processing " << host->processingFeature << "\n"
        << peer.readAllStandardOutput().toStdString() << peer.readAllStandardError().toStdString();
    EXPECT_EQ(window->getCurrentScreenState(), ScreenMenuView) << "a toggle leaves the menu as it is";

    // What the daemon got: one Config IE, DND's, with the flag off.
    // (It may have ended while the loop ran.)
    ASSERT_TRUE(peer.state() == QProcess::NotRunning || peer.waitForFinished(10000));
    EXPECT_EQ(peer.exitCode(), 0);
    QStringList config;
    // Each output line is parsed as one JSON object; a line that is not one adds nothing. An entry
    // with ie 5, sub 10 and data 000000 becomes "5/10 000000".
    for (const QByteArray &line : peer.readAllStandardOutput().trimmed().split('\n'))
        for (const QJsonValue &m : QJsonDocument::fromJson(line).object()["messages"].toArray())
            if (m.toObject()["type"].toInt() == 0)
                for (const QJsonValue &ie : m.toObject()["ies"].toArray())
                    config << QStringLiteral("%1/%2 %3")
                                  .arg(ie.toObject()["ie"].toInt())
                                  .arg(ie.toObject()["sub"].toInt())
                                  .arg(ie.toObject()["data"].toString());
    // Comparing the whole list also fails on a second or a missing Config IE.
    EXPECT_EQ(config, QStringList{QStringLiteral("%1/10 000000").arg(IE_CNFG_DND)});
}

}  // namespace

// Notifications from the daemon peer on the real queue reach the start-up
// toast: one with its own text, one by the index of a server string.
#include "AppController.h"
#include "AppModel.h"
#include "MainWindow.h"
#include "PopupSetup.h"
#include "TextLabel.h"
#include "ToastNotification.h"

#include "GuiTestKit.h"

#include "common/CnfgFiles.h"
#include "phonetest/PhoneRoot.h"

#include <QElapsedTimer>
#include <QProcess>

#include <memory>

#include <sys/msg.h>

namespace {

// The lookup set here knows a single server string, index 17. Its text has blanks and a newline at
// the ends, so the test also checks that the toast shows it trimmed.
class ToastFromDaemon : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        root.writeFile(std::string(CNFG_DIR) + ".keep", "");
        AppController::clearFactories();
        AppController::setServerStringLookup(
            [](quint16 index) { return index == 17 ? QStringLiteral("  Call Park slot %1 taken \n").arg(index) : QString(); });
    }
    void TearDown() override
    {
        MainWindow::clearScreenFactories();
        AppController::clearFactories();
        GuiTest::TearDown();
    }

    phonetest::TempPhoneRoot root;
};

// A notification record: string index (little-endian) and 42 text bytes.
QString NotificationHex(quint16 index, const QByteArray &text)
{
    // The record keeps its 44 bytes, since replace takes out as many bytes as it puts in. At most
    // 41 text bytes go in, so the last byte stays zero; index 17 becomes 11 00 in hex.
    QByteArray rec(44, '\0');
    rec[0] = char(index & 0xff);
    rec[1] = char(index >> 8);
    rec.replace(2, qMin(int(text.size()), 41), text.left(41));
    return QString::fromLatin1(rec.toHex());
}

TEST_F(ToastFromDaemon, TextAndServerStringShowInTheToast)
{
    AppModel model;
    AppController ctl(nullptr, &model);
    ctl.registerCommMgr();
    ASSERT_TRUE(ctl.commMgr()->isVoipApplReady());
    // Removes the queue even when an ASSERT leaves the test early; a System V queue otherwise
    // outlives the process.
    struct Remover {
        int id;
        ~Remover() { msgctl(id, IPC_RMID, nullptr); }
    } remover{ctl.commMgr()->queueId()};

    // The program's main window with its toast.
    MainWindow::clearScreenFactories();
    // The factories come before the window, which makes its toast through them, and ConnectToast
    // comes after it, when the toast exists.
    InstallPopups();
    MainWindow window(&model);
    ConnectToast(&ctl);
    ToastNotification *toast = qobject_cast<ToastNotification *>(gToastNotification);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->geometry().x(), 116);
    EXPECT_FALSE(toast->isVisible());

    QStringList shown;
    // Texts are collected as they change, since the second message can replace the first before
    // the loop looks.
    QObject::connect(toast->label(), &TextLabel::sigTextChanged, [&](QString text) {
        if (text.isEmpty() == false)
            shown << text;
    });
    QProcess peer;
    peer.start("/usr/bin/python3", {QStringLiteral(UIQUEUE_PEER), "--role", "daemon",
                                    "send 1 0 0 " + NotificationHex(0, "Transfer refused by the PBX"),
                                    "send 1 0 0 " + NotificationHex(17, "")});
    ASSERT_TRUE(peer.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    while (shown.size() < 2 && waited.elapsed() < 30000) {
        // Called by hand in place of the program's polling timer; the wait after it gives the peer
        // up to 20 ms between passes.
        ctl.msgHandler();
        peer.waitForReadyRead(20);
    }
    // waitForFinished returns false for a process that has already ended, so it is called only
    // while the peer still runs.
    if (peer.state() != QProcess::NotRunning) {
        ASSERT_TRUE(peer.waitForFinished(30000));
    }
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();

    EXPECT_EQ(shown, QStringList({"Transfer refused by the PBX", "Call Park slot 17 taken"}));
    EXPECT_TRUE(toast->isVisible());
    // QRect::bottom() is top + height - 1, so a box whose lower edge lies at 270 reports 269.
    EXPECT_EQ(toast->geometry().bottom() + 1, 270);
    EXPECT_FALSE(GrabToPng(&window, "toast_from_daemon").isEmpty());
    EXPECT_TRUE(FireTimer(toast, "hideTimer"));
    EXPECT_FALSE(toast->isVisible());
}

}  // namespace

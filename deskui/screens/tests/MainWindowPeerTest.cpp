// The main window against real peers: UI states and the inactivity time-out
// sent by the python daemon peer on the real queue, and the keypad of the
// board simulator read through the device layer.
#include "MainWindowFixture.h"

#include "DeskModels.h"
#include "KeypadReader.h"
#include "UiConstants.h"

#include "simboard/Process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace {

using standin::Journal;

class PeerWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The device models themselves (the display model takes the
        // daemon's inactivity report).
        RegisterDeskModels();
        // The window's calls on these two are seen through the stand-ins.
        AppModel::setModelFactory("LocalConfig", [] { return static_cast<BaseConfig *>(new standin::LocalConfig); });
        AppModel::setModelFactory("SAMode", [] { return static_cast<BaseConfig *>(new standin::SAMode); });
        remakeModels();
    }
    void TearDown() override
    {
        if (peer.state() != QProcess::NotRunning) {
            peer.kill();
            peer.waitForFinished(5000);
        }
        WindowTest::TearDown();
    }
    // The daemon peer sends one message; the GUI's loop then runs until
    // done() holds (a few passes without a condition).
    bool daemonSends(const QString &command, const std::function<bool()> &done = nullptr)
    {
        peer.start("/usr/bin/python3", {QStringLiteral(UIQUEUE_PEER), "--role", "daemon", command});
        if (!peer.waitForStarted(10000))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (peer.state() != QProcess::NotRunning && waited.elapsed() < 20000) {
            ctl->msgHandler();
            peer.waitForFinished(10);
        }
        for (int pass = 0; pass < 100; ++pass) {
            ctl->msgHandler();
            if (done && done())
                return true;
        }
        return !done;
    }

    QProcess peer;
};

TEST_F(PeerWindow, PowerOnReachedLostAndKeptForWifiSettings)
{
    build();
    EXPECT_EQ(window->getCurrentScreenState(), 0);

    ASSERT_TRUE(daemonSends("send 2 6 8", [this] { return window->getPowerOnCompleted(); }));
    EXPECT_EQ(window->getCurrentScreenState(), 1);
    EXPECT_EQ(window->getPreviousScreenState(), 1);
    EXPECT_TRUE(home()->isVisible());
    EXPECT_TRUE(Journal().contains("ringMuteFlagOnIdle"));
    EXPECT_TRUE(Journal().contains("closePopOverList"));

    // Link down: back to the start-up screen.
    ASSERT_TRUE(daemonSends("send 2 4 0", [this] { return !window->getPowerOnCompleted(); }));
    EXPECT_EQ(window->getUiState(), 28);
    EXPECT_EQ(window->getCurrentScreenState(), 0);
    EXPECT_EQ(window->getPreviousScreenState(), 0);
    EXPECT_TRUE(window->startupScreen()->isVisible());

    // Power-on again in a menu state keeps the state; the previous state
    // becomes 1 only from 0.
    window->setCurrentScreenState(2);
    ASSERT_TRUE(daemonSends("send 2 6 8", [this] { return window->getPowerOnCompleted(); }));
    EXPECT_EQ(window->getCurrentScreenState(), 2);
    EXPECT_EQ(window->getPreviousScreenState(), 1);

    // Lost while the Wi-Fi settings window is open: the window stays.
    window->setCurrentScreenState(3);
    host()->openedFeature = 196;
    ASSERT_TRUE(daemonSends("send 2 4 0", [this] { return !window->getPowerOnCompleted(); }));
    EXPECT_EQ(window->getCurrentScreenState(), 3);
    EXPECT_EQ(window->getPreviousScreenState(), 0);
    EXPECT_TRUE(host()->isVisible());
}

TEST_F(PeerWindow, WindowBuiltAtPowerOnCompletedShowsHome)
{
    ASSERT_TRUE(daemonSends("send 2 6 8", [this] { return ctl->uiStateInfo()->state() == 34; }));
    build();
    EXPECT_EQ(window->getCurrentScreenState(), 1);
    EXPECT_EQ(window->getPreviousScreenState(), 1);
    EXPECT_TRUE(home()->isVisible());
}

TEST_F(PeerWindow, InactivityReportedByTheDaemonClosesTheFeatureWindow)
{
    ASSERT_TRUE(daemonSends("send 2 6 8", [this] { return ctl->uiStateInfo()->state() == 34; }));
    build();
    struct Case {
        int state;
        bool call;
        int after;
    };
    for (const Case &c : {Case{2, false, 1}, Case{3, false, 1}, Case{3, true, 3}, Case{0, false, 0}}) {
        window->setCurrentScreenState(c.state);
        calls()->callCount = c.call ? 1 : 0;
        emit calls()->sigCallCountChanged();
        Journal().clear();
        ASSERT_TRUE(daemonSends("send 8 20 30"));
        EXPECT_EQ(window->getCurrentScreenState(), c.after) << c.state;
    }
}

struct KeypadRow {
    const char *name;
    const char *command;  // to the board's control socket
    bool lineEdit;        // a focused line edit in its box
    int uiState;
    const char *typed;
    std::vector<std::string> frames;
    std::vector<const char *> calls;  // stand-ins, besides the wake
};

class KeypadKeys : public PeerWindow, public ::testing::WithParamInterface<KeypadRow> {};

TEST_P(KeypadKeys, ReachTheFocusedWidgetOrTheWindow)
{
    const KeypadRow &row = GetParam();
    simhw::SimboardProcess board;
    ASSERT_TRUE(board.start());
    KeypadReader keypad;
    ASSERT_TRUE(keypad.open());
    setUiState(34);
    build();
    standin::TypingBox *box = nullptr;
    if (row.lineEdit) {
        box = new standin::TypingBox(window);
        box->edit->setFocus();
    } else {
        window->setFocus();
    }
    setUiState(quint8(row.uiState));
    frames();
    Journal().clear();

    ASSERT_EQ(board.command(row.command), "ok");
    int read = 0;
    for (int i = 0; i < 50 && read == 0; ++i)
        read = keypad.poll();
    EXPECT_GT(read, 0);
    if (box != nullptr) {
        EXPECT_EQ(box->edit->text(), row.typed);
    }
    EXPECT_EQ(frames(), row.frames);
    QStringList expected;
    for (const char *c : row.calls)
        expected << c;
    QStringList seen = Journal();
    seen.removeAll("wake");
    EXPECT_EQ(seen, expected);
    board.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeypadKeys,
    ::testing::Values(
        KeypadRow{"DigitTypedInTheLineEdit", "key 5", true, 34, "5", {}, {}},
        KeypadRow{"DigitAtHomeDials", "key 5", false, 34, "", {}, {"processDigit 5"}},
        KeypadRow{"HookUp", "hook up", false, 34, "", {FixedKeyFrame(0, 0, 0)}, {}},
        KeypadRow{"HookDown", "hook down", false, 34, "", {FixedKeyFrame(0, 0, 1)}, {}},
        KeypadRow{"VolumeUp", "key 0x120", false, 34, "", {FixedKeyFrame(4, 0, 0)}, {}},
        KeypadRow{"VolumeDown", "key 0x121", false, 34, "", {FixedKeyFrame(5, 0, 0)}, {}},
        KeypadRow{"ProgrammableKey3", "key 0x103", false, 34, "", {}, {"dssKey 3"}},
        KeypadRow{"UnknownCodeDropped", "key 0x150", false, 34, "", {}, {}},
        // Below power-on a key only wakes the screen.
        KeypadRow{"BeforePowerOnHookOnlyWakes", "hook up", false, 28, "", {}, {}}),
    [](const ::testing::TestParamInfo<KeypadRow> &info) { return std::string(info.param.name); });

TEST_F(PeerWindow, RefusedHookShowsTheToast)
{
    simhw::SimboardProcess board;
    ASSERT_TRUE(board.start());
    KeypadReader keypad;
    ASSERT_TRUE(keypad.open());
    setUiState(34);
    build();
    window->setFocus();
    ctl->commMgr()->setVoipApplReady(false);
    Journal().clear();
    ASSERT_EQ(board.command("hook up"), "ok");
    for (int i = 0; i < 50 && keypad.poll() == 0; ++i) {
    }
    EXPECT_TRUE(Journal().contains("toast " + uiMsgCantServe));
    EXPECT_TRUE(frames().empty());
}

}  // namespace

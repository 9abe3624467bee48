// The main window against real peers: UI states and the inactivity time-out
// sent by the python daemon peer on the real queue, and the keypad of the
// board simulator read through the device layer.
#include "MainWindowFixture.h"

#include "CallEditBox.h"
#include "DeskModels.h"
#include "EditBox.h"
#include "KeypadReader.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "SearchEditBox.h"
#include "UiConstants.h"

#include "simboard/Process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace {

using standin::Journal;

// Runs the main window against real peers in other processes: a python process puts messages on
// the daemon's queue, and the board simulator produces key presses. daemonSends starts the python
// peer for one message and pumps the controller until the window or model has followed it, and the
// tests then compare screen states. The keypad tests go the other way round: a command to the
// board comes back through KeypadReader::poll, reaches whichever widget has the focus, and shows
// as typed text, a frame to the daemon or a Journal entry. The models must be registered and
// remade before a window is built on them.
class PeerWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The device models themselves (the display model takes the
        // daemon's inactivity report).
        RegisterDeskModels();
        // Comes after the registration, so the models built here are the registered ones.
        remakeModels();
    }
    void TearDown() override
    {
        // A test that fails half-way can leave the python process running. It is ended before the
        // base class takes down what the peer talks to.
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
        // The queue is emptied while the peer is still running, with short waits of 10 ms so that
        // neither side holds up the other. The 20 s limit keeps a hanging peer from blocking the
        // whole test run.
        while (peer.state() != QProcess::NotRunning && waited.elapsed() < 20000) {
            ctl->msgHandler();
            peer.waitForFinished(10);
        }
        // The peer's last message may still be queued when the process has ended, so the loop goes
        // on for up to 100 passes. done() is asked only here, after each pass.
        for (int pass = 0; pass < 100; ++pass) {
            ctl->msgHandler();
            if (done && done())
                return true;
        }
        // With a condition, getting here means it never held, so the result is false. Without one
        // the result is true and the caller's own checks must decide.
        return !done;
    }

    QProcess peer;
};

TEST_F(PeerWindow, PowerOnReachedLostAndKeptForWifiSettings)
{
    build();
    EXPECT_EQ(window->getCurrentScreenState(), 0);

    // Waits on the window's own flag and not on the model, because the checks below need the
    // window to have handled the change.
    ASSERT_TRUE(daemonSends("send 2 6 8", [this] { return window->getPowerOnCompleted(); }));
    EXPECT_EQ(window->getCurrentScreenState(), 1);
    EXPECT_EQ(window->getPreviousScreenState(), 1);
    EXPECT_TRUE(home()->isVisible());
    EXPECT_TRUE(Journal().contains("ringMute led 0"));
    EXPECT_TRUE(Journal().contains("closePopOverList"));

    // Link down: back to the start-up screen.
    ASSERT_TRUE(daemonSends("send 2 4 0", [this] { return !window->getPowerOnCompleted(); }));
    // The same message that clears the power-on flag sets the user-interface state to 28; the
    // power-on message sets it to 34.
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
    // Feature 196 in screen state 3 is what marks the Wi-Fi settings as open. Only the current
    // state is kept for it; the previous state still drops to 0.
    host()->openedFeature = 196;
    ASSERT_TRUE(daemonSends("send 2 4 0", [this] { return !window->getPowerOnCompleted(); }));
    EXPECT_EQ(window->getCurrentScreenState(), 3);
    EXPECT_EQ(window->getPreviousScreenState(), 0);
    EXPECT_TRUE(host()->isVisible());
}

TEST_F(PeerWindow, WindowBuiltAtPowerOnCompletedShowsHome)
{
    // No window exists yet, so the condition has to read the controller's state. The change is
    // over before build(), and the window must pick up 34 from the model while it is being built.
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
    // Rows run in order on one window. The third leaves a call up, which the fourth takes away
    // again by setting the count to 0 and emitting the signal.
    for (const Case &c : {Case{2, false, 1}, Case{3, false, 1}, Case{3, true, 3}, Case{0, false, 0}}) {
        window->setCurrentScreenState(c.state);
        calls()->callCount = c.call ? 1 : 0;
        emit calls()->sigCallCountChanged();
        Journal().clear();
        // No condition is given because two of the rows expect the state to stay as it is, which
        // leaves nothing to wait for.
        ASSERT_TRUE(daemonSends("send 8 20 30"));
        EXPECT_EQ(window->getCurrentScreenState(), c.after) << c.state;
    }
}

// One key event and its whole effect: text in the field, frames to the daemon, and recorded calls.
// An empty list means that nothing of that kind may happen.
struct KeypadRow {
    const char *name;
    const char *command;  // to the board's control socket
    const char *field;    // owner of the focused line edit; null: the window has the focus
    int uiState;
    const char *typed;
    std::vector<std::string> frames;
    std::vector<const char *> calls;  // stand-ins, besides the wake
};

class KeypadKeys : public PeerWindow, public ::testing::WithParamInterface<KeypadRow> {
protected:
    // Every kind of text field the screens focus, in the window.
    LineEdit *focusedField(const char *field)
    {
        // Null tells the test to focus the window itself.
        if (field == nullptr)
            return nullptr;
        const std::string owner = field;
        QWidget *box = nullptr;
        if (owner == "box")
            return (new standin::TypingBox(window))->edit;
        if (owner == "dial")
            box = new CallEditBox(window, 10, 60, 0, true);
        else if (owner == "edit")
            box = new EditBox(window, 10, 60, 220, 44, 20, QString(), QStringLiteral("#ffffff"),
                              QStringLiteral("#000000"), 1, 4, true, 0, false, 0, false);
        else if (owner == "search")
            box = new SearchEditBox(window, 10, 60, 220, 44, 20, QString(), QStringLiteral("#ffffff"), 4, false);
        else if (owner == "qwerty")
            box = new QwertyAlphaNumeric(0, 40, window, true);
        else if (owner == "numeric")
            box = new QwertyPureNumeric(0, 40, window, true);
        // A name that matches none of the above also ends as null, so a misspelt row would run
        // with the focus on the window.
        if (box == nullptr)
            return nullptr;
        // A child added to a window that is already visible stays hidden until it is shown, and a
        // hidden widget cannot take the focus.
        box->show();
        LineEdit *edit = box->findChild<LineEdit *>();
        EXPECT_NE(edit, nullptr) << owner;
        return edit;
    }
};

TEST_P(KeypadKeys, ReachTheFocusedWidgetOrTheWindow)
{
    const KeypadRow &row = GetParam();
    simhw::SimboardProcess board;
    ASSERT_TRUE(board.start());
    KeypadReader keypad;
    ASSERT_TRUE(keypad.open());
    // The window is always built powered on. The row's own state is set only after the focus is in
    // place, so the row with 28 tests the key handling and not the start-up.
    setUiState(34);
    build();
    LineEdit *edit = focusedField(row.field);
    if (edit != nullptr)
        edit->setFocus();
    else
        window->setFocus();
    setUiState(quint8(row.uiState));
    // Reading the frames also empties the list, so what building and focusing sent is not counted
    // as an effect of the key.
    frames();
    Journal().clear();

    ASSERT_EQ(board.command(row.command), "ok");
    int read = 0;
    // The event needs time to travel from the board to the reader, so poll() is repeated until it
    // reports something, at most 50 times.
    for (int i = 0; i < 50 && read == 0; ++i)
        read = keypad.poll();
    EXPECT_GT(read, 0);
    if (edit != nullptr) {
        EXPECT_EQ(edit->text(), row.typed);
    }
    EXPECT_EQ(frames(), row.frames);
    QStringList expected;
    for (const char *c : row.calls)
        expected << c;
    QStringList seen = Journal();
    // Only entries that are exactly "wake" are dropped; a toast or an unexpected call stays in the
    // list and fails the comparison.
    seen.removeAll("wake");
    EXPECT_EQ(seen, expected);
    board.stop();
}

// The last argument of FixedKeyFrame is 0 for a press and 1 for a release, so hook up gives (0, 0,
// 0) and hook down (0, 0, 1). Code 0x103 arrives as programmable key 3, while 0x150 has no meaning
// and leaves no trace besides the wake.
INSTANTIATE_TEST_SUITE_P(
    Table, KeypadKeys,
    ::testing::Values(
        KeypadRow{"DigitTypedInTheLineEdit", "key 5", "box", 34, "5", {}, {}},
        KeypadRow{"DigitAtHomeDials", "key 5", nullptr, 34, "", {}, {"processDigit 5"}},
        KeypadRow{"HookUp", "hook up", nullptr, 34, "", {FixedKeyFrame(0, 0, 0)}, {}},
        KeypadRow{"HookDown", "hook down", nullptr, 34, "", {FixedKeyFrame(0, 0, 1)}, {}},
        // The hook's release reaches the window whatever field has the focus.
        KeypadRow{"HookDownInTheLineEdit", "hook down", "box", 34, "", {FixedKeyFrame(0, 0, 1)}, {}},
        KeypadRow{"HookDownInTheDialBox", "hook down", "dial", 34, "", {FixedKeyFrame(0, 0, 1)}, {}},
        KeypadRow{"HookDownInAnEditBox", "hook down", "edit", 34, "", {FixedKeyFrame(0, 0, 1)}, {}},
        KeypadRow{"HookDownInTheSearchBox", "hook down", "search", 34, "", {FixedKeyFrame(0, 0, 1)}, {}},
        KeypadRow{"HookDownInTheKeyboard", "hook down", "qwerty", 34, "", {FixedKeyFrame(0, 0, 1)}, {}},
        KeypadRow{"HookDownInTheNumberPad", "hook down", "numeric", 34, "", {FixedKeyFrame(0, 0, 1)}, {}},
        KeypadRow{"VolumeUp", "key 0x120", nullptr, 34, "", {FixedKeyFrame(4, 0, 0)}, {}},
        KeypadRow{"VolumeDown", "key 0x121", nullptr, 34, "", {FixedKeyFrame(5, 0, 0)}, {}},
        KeypadRow{"ProgrammableKey3", "key 0x103", nullptr, 34, "", {}, {"dssKey 3"}},
        KeypadRow{"UnknownCodeDropped", "key 0x150", nullptr, 34, "", {}, {}},
        // Below power-on a key only wakes the screen.
        KeypadRow{"BeforePowerOnHookOnlyWakes", "hook up", nullptr, 28, "", {}, {}}),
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
    // From here on the daemon link refuses frames, so the hook press must end in a toast.
    ctl->commMgr()->setVoipApplReady(false);
    Journal().clear();
    ASSERT_EQ(board.command("hook up"), "ok");
    // The result of poll() is not checked separately: without a key there would be no toast, and
    // the next check would fail.
    for (int i = 0; i < 50 && keypad.poll() == 0; ++i) {
    }
    EXPECT_TRUE(Journal().contains("toast " + uiMsgCantServe));
    EXPECT_TRUE(frames().empty());
}

}  // namespace

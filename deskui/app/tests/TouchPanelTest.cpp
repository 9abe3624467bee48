// The touch panel of the board simulator driving real widgets: simboard's
// touch controller and module on a stepped clock, the reader delivering the
// reports as window-system input, Qt finding the widgets.
#include "TouchReader.h"

#include "BoardInput.h"
#include "KeyDelivery.h"
#include "KeypadReader.h"

#include "Flickable.h"
#include "GuiTestKit.h"
#include "ListView.h"
#include "MouseArea.h"

#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

namespace {

QStringList logged;

void Capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged << text;
}

// A finger action on the board and the board time that passes after it.
struct Act {
    std::string command;  // to the control socket; empty: only time passes
    int ms;
};

// Board time for a report to reach the GUI, and for the module's release
// delay (11 polls of 5 ms) after a lift.
const int kReport = 10;
const int kLift = 60;

class TouchPanelTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        logged.clear();
        previous = qInstallMessageHandler(Capture);
        ASSERT_TRUE(board.start());
        reader = new TouchReader([this] { return screen->windowHandle(); });
        ASSERT_TRUE(reader->open());
    }
    void TearDown() override
    {
        delete reader;
        board.stop();
        qInstallMessageHandler(previous);
        GuiTest::TearDown();
    }

    // Runs the board clock in steps of 20 ms (within the device's event
    // queue), reading the panel after each; then Qt delivers.
    void run(int ms)
    {
        for (int done = 0; done < ms; done += 20) {
            const std::string step = "step " + std::to_string(std::min(20, ms - done));
            ASSERT_EQ(board.command(step).rfind("ok", 0), 0u);
            reader->poll();
        }
        QCoreApplication::processEvents();
    }
    void act(const std::vector<Act> &acts)
    {
        for (const Act &a : acts) {
            if (!a.command.empty()) {
                ASSERT_EQ(board.command(a.command), "ok") << a.command;
            }
            run(a.ms);
        }
    }
    void tap(int x, int y) { act({{"touch " + std::to_string(x) + " " + std::to_string(y), kReport}, {"release", kLift}}); }
    // Polls as the GUI's loop does until the reader has its device again.
    bool reopened()
    {
        for (int i = 0; i < 200 && !reader->isOpen(); ++i)
            reader->poll();
        return reader->isOpen();
    }
    // The touch module loaded again with these parameters (the tick
    // module uses its touch flag).
    void reload(const std::string &params)
    {
        ASSERT_EQ(board.command("unload tickdev"), "ok");
        ASSERT_EQ(board.command("unload touchdev"), "ok");
        reader->poll();
        ASSERT_FALSE(reader->isOpen());
        ASSERT_EQ(board.command("load touchdev " + params), "ok");
        ASSERT_EQ(board.command("load tickdev"), "ok");
    }
    int logLines(const QString &part) { return int(logged.filter(part).size()); }

    phonetest::TempPhoneRoot root;
    simhw::SimboardProcess board;
    TouchReader *reader = nullptr;
    QtMessageHandler previous = nullptr;
};

// Panel (137, 80) is the window's (140, 80): the centre of the area.
TEST_F(TouchPanelTest, TouchesReachTheWidgetUnderThePoint)
{
    const struct {
        const char *what;
        std::vector<Act> acts;
        bool hold;  // the hold timers run out before the last act
        QStringList entries;
    } cases[] = {
        {"a tap on the area clicks it",
         {{"touch 137 80", kReport}, {"release", kLift}},
         false,
         {"area.sigMousePressEvent(press@40,20)", "parent.press@140,80", "area.sigMouseReleaseEvent(release@40,20)",
          "area.sigMouseClickedEvent(release@40,20)", "parent.release@140,80"}},
        {"a finger held still sends no moves",
         {{"touch 137 80", kReport}, {"", 200}, {"release", kLift}},
         false,
         {"area.sigMousePressEvent(press@40,20)", "parent.press@140,80", "area.sigMouseReleaseEvent(release@40,20)",
          "area.sigMouseClickedEvent(release@40,20)", "parent.release@140,80"}},
        {"the area keeps a finger that leaves it, and does not click",
         {{"touch 137 80", kReport}, {"touch 137 150", kReport}, {"release", kLift}},
         false,
         {"area.sigMousePressEvent(press@40,20)", "parent.press@140,80", "area.sigMouseMoveEvent(move@40,89)",
          "parent.move@140,149", "area.sigMouseReleaseEvent(release@40,89)", "parent.release@140,149"}},
        {"held 800 ms: press and hold",
         {{"touch 137 80", kReport}, {"", 800}, {"release", kLift}},
         true,
         {"area.sigMousePressEvent(press@40,20)", "parent.press@140,80", "area.sigMousePressAndHoldEvent(press@40,20)",
          "area.sigMouseReleaseEvent(release@40,20)", "area.sigMouseClickedEvent(release@40,20)",
          "parent.release@140,80"}},
        {"outside every widget: nothing but the window",
         {{"touch 20 20", kReport}, {"release", kLift}},
         false,
         {"parent.press@20,20", "parent.release@20,20"}},
        {"two taps within the double-click time",
         {{"touch 20 20", kReport}, {"release", kLift}, {"touch 20 20", kReport}, {"release", kLift}},
         false,
         {"parent.press@20,20", "parent.release@20,20", "parent.dblclick@20,20", "parent.release@20,20"}},
        {"two taps 600 ms apart are two clicks",
         {{"touch 20 20", kReport}, {"release", kLift}, {"", 600}, {"touch 20 20", kReport}, {"release", kLift}},
         false,
         {"parent.press@20,20", "parent.release@20,20", "parent.press@20,20", "parent.release@20,20"}},
    };
    auto *area = new MouseArea(100, 60, 80, 40, screen, true);
    rec.watch(area, QStringLiteral("area."));
    for (const auto &c : cases) {
        run(500);  // beyond the double-click time of the case before
        rec.clear();
        for (size_t i = 0; i < c.acts.size(); ++i) {
            if (c.hold && i + 1 == c.acts.size())
                ExpireHoldTimers(screen);
            act({c.acts[i]});
        }
        EXPECT_EQ(rec.entries(), c.entries) << c.what;
    }
    EXPECT_EQ(logged.filter(QStringLiteral("Touch:")), QStringList({"Touch: touch panel at /dev/input/event0"}));
}

TEST_F(TouchPanelTest, ADragScrollsAFlickable)
{
    SteppedClock clock;
    auto *list = new ListView(screen);
    list->setGeometry(0, 46, 480, 200);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setModel(MakeRowModel(screen, 40, 50));
    list->show();
    auto *flick = new Flickable(screen);
    flick->activateOn(list);
    list->verticalScrollBar()->setValue(1000);
    // Up from the window's y 199 to 100, 10 panel points a report.
    act({{"touch 100 200", kReport}});
    for (int y = 190; y >= 100; y -= 10) {
        clock.advance(kReport);
        act({{"touch 100 " + std::to_string(y), kReport}});
    }
    EXPECT_EQ(flick->data(list->viewport())->state, FLICK_DRAGGING);
    EXPECT_EQ(list->verticalScrollBar()->value(), 1099);
    GrabToPng(screen, QStringLiteral("touch_panel_drag"));
    act({{"release", kLift}});
    EXPECT_EQ(flick->data(list->viewport())->state, FLICK_COASTING);
}

TEST_F(TouchPanelTest, PanelCornersAndCentreOnTheWindowMirroredOrNot)
{
    const struct {
        int x, y;
        const char *plain, *mirrored;
    } cases[] = {
        {0, 0, "parent.press@0,0", "parent.press@479,271"},
        {470, 0, "parent.press@479,0", "parent.press@0,271"},
        {0, 272, "parent.press@0,271", "parent.press@479,0"},
        {470, 272, "parent.press@479,271", "parent.press@0,0"},
        {235, 136, "parent.press@240,136", "parent.press@240,136"},
    };
    for (bool mirrored : {false, true}) {
        if (mirrored) {
            reload("coordinate=1");
            ASSERT_TRUE(reopened());
        }
        for (const auto &c : cases) {
            rec.clear();
            tap(c.x, c.y);
            ASSERT_FALSE(rec.entries().isEmpty()) << c.x << "," << c.y;
            EXPECT_EQ(rec.entries().first(), mirrored ? c.mirrored : c.plain) << c.x << "," << c.y;
        }
    }
}

// A GUI that reads nothing while a finger is down, then reads: the press
// or move is where the finger is. 1.5 s of reports fit the device's
// queue; 5 s of them (5000 events) overflow it, and the reader never puts
// the point at an axis the queue lost. Panel x 424 is the window's 432.
TEST_F(TouchPanelTest, AReaderBehindTheBoardTapsWhereTheFingerIs)
{
    const struct {
        const char *what;
        std::vector<Act> before;  // read as they come
        int lateMs;               // then "touch 424 80", read only this much later
        bool dropped;
        QStringList entries;
    } cases[] = {
        {"the first press", {}, 1500, false, {"parent.press@432,80", "parent.release@432,80"}},
        {"a finger moved", {{"touch 20 20", kReport}}, 1500, false,
         {"parent.press@20,20", "parent.move@432,80", "parent.release@432,80"}},
        {"the first press, events dropped", {}, 5000, true, {"parent.press@432,80", "parent.release@432,80"}},
        {"a press after a tap elsewhere, events dropped",
         {{"touch 20 20", kReport}, {"release", kLift}, {"", 500}},
         5000,
         true,
         {"parent.press@20,20", "parent.release@20,20", "parent.press@432,80", "parent.release@432,80"}},
        {"a finger moved, events dropped", {{"touch 20 20", kReport}}, 5000, true,
         {"parent.press@20,20", "parent.move@432,80", "parent.release@432,80"}},
    };
    for (const auto &c : cases) {
        // A reader of its own: a device opened afresh.
        delete reader;
        reader = new TouchReader([this] { return screen->windowHandle(); });
        ASSERT_TRUE(reader->open());
        run(500);
        rec.clear();
        logged.clear();
        act(c.before);
        ASSERT_EQ(board.command("touch 424 80"), "ok");
        ASSERT_EQ(board.command("step " + std::to_string(c.lateMs)).rfind("ok", 0), 0u);
        reader->poll();
        act({{"release", kLift}});
        EXPECT_EQ(rec.entries(), c.entries) << c.what;
        EXPECT_EQ(logLines(QStringLiteral("events dropped")), c.dropped ? 1 : 0) << c.what;
    }
}

TEST_F(TouchPanelTest, ADeviceThatGoesIsReopenedWhenItIsBack)
{
    // The module unloaded under a finger: the finger is released where it
    // was, with one log line, and the panel works once the module is back.
    act({{"touch 137 80", kReport}});
    rec.clear();
    ASSERT_EQ(board.command("unload tickdev"), "ok");  // it uses the touch flag
    ASSERT_EQ(board.command("unload touchdev"), "ok");
    for (int i = 0; i < 10; ++i)
        reader->poll();
    QCoreApplication::processEvents();
    EXPECT_FALSE(reader->isOpen());
    EXPECT_EQ(rec.entries(), QStringList({"parent.release@140,80"}));
    EXPECT_EQ(logLines(QStringLiteral("lost")), 1);
    ASSERT_EQ(board.command("load touchdev"), "ok");
    ASSERT_EQ(board.command("load tickdev"), "ok");
    ASSERT_TRUE(reopened());
    rec.clear();
    tap(20, 20);
    EXPECT_EQ(rec.entries(), QStringList({"parent.press@20,20", "parent.release@20,20"}));

    // simboard stopped and started again.
    board.stop();
    for (int i = 0; i < 300; ++i)
        reader->poll();
    EXPECT_FALSE(reader->isOpen());
    EXPECT_EQ(logLines(QStringLiteral("lost")), 2);
    EXPECT_EQ(logLines(QStringLiteral("Touch: touch panel at")), 2);
    ASSERT_TRUE(board.start());
    ASSERT_TRUE(reopened());
    rec.clear();
    tap(20, 20);
    EXPECT_EQ(rec.entries(), QStringList({"parent.press@20,20", "parent.release@20,20"}));
    EXPECT_EQ(logLines(QStringLiteral("Touch: touch panel at")), 3);
}

// Keys as the main window gets them.
class KeyLog : public QObject {
public:
    QStringList keys;
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return QObject::event(e);
        keys << QStringLiteral("%1%2").arg(e->type() == QEvent::KeyPress ? "press " : "release ").arg(
                    static_cast<QKeyEvent *>(e)->text());
        return true;
    }
};

// deskui's readers woken through the device connection: no pass runs
// until the board has something, then a key and a touch arrive without
// any poll of the test's own.
TEST_F(TouchPanelTest, AKeyAndATouchWakeTheReadersThroughTheNotifier)
{
    KeyLog window;
    SetKeyTargetResolver([&window] { return &window; });
    KeypadReader keypad;
    BoardInput input({&keypad, reader});
    input.start();
    EXPECT_TRUE(input.woken());
    // Events until done() holds, at most 5 s.
    auto until = [](const std::function<bool()> &done) {
        QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return done();
    };

    ASSERT_EQ(board.command("key 5 tap"), "ok");
    EXPECT_TRUE(until([&] { return window.keys.size() == 2; })) << window.keys.join(", ").toStdString();
    EXPECT_EQ(window.keys, QStringList({"press 5", "release 5"}));

    rec.clear();
    ASSERT_EQ(board.command("touch 137 80"), "ok");
    ASSERT_EQ(board.command("step 10").rfind("ok", 0), 0u);
    EXPECT_TRUE(until([&] { return !rec.entries().isEmpty(); }));
    ASSERT_EQ(board.command("release"), "ok");
    ASSERT_EQ(board.command("step 60").rfind("ok", 0), 0u);
    EXPECT_TRUE(until([&] { return rec.entries().size() >= 2; }));
    EXPECT_EQ(rec.entries(), QStringList({"parent.press@140,80", "parent.release@140,80"}));
    EXPECT_TRUE(input.woken());

    // simboard gone: the notifier hands over to the 10 ms timer, which
    // opens the devices again once the board is back.
    board.stop();
    EXPECT_TRUE(until([&] { return !input.woken(); }));
    ASSERT_TRUE(board.start());
    EXPECT_TRUE(until([&] { return input.woken(); }));
    ASSERT_EQ(board.command("key 7 tap"), "ok");
    EXPECT_TRUE(until([&] { return window.keys.size() == 4; })) << window.keys.join(", ").toStdString();
    SetKeyTargetResolver(nullptr);
}

}  // namespace

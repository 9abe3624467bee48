// The touch panel's reports turned into finger steps, the device found by
// name, and the panel's points on the window.
#include "TouchReader.h"

#include <QCoreApplication>
#include <QPoint>
#include <QStringList>

#include <gtest/gtest.h>
#include <linux/input.h>

#include <vector>

namespace {

// Shared with Capture because a Qt message handler is a plain function and can hold no state. It
// must be emptied before each count of log lines.
QStringList logged;

void Capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged << text;
}

struct Ev {
    uint16_t type, code;
    int32_t value;
};

// One whole report for a finger held at x,y: both axes, the pressure, the button down and the
// SYN_REPORT that ends it. The decoder gives a step only at that last event.
std::vector<Ev> Touch(int x, int y)
{
    return {{EV_ABS, ABS_X, x}, {EV_ABS, ABS_Y, y}, {EV_ABS, ABS_PRESSURE, 200}, {EV_KEY, BTN_TOUCH, 1},
            {EV_SYN, SYN_REPORT, 0}};
}

// A lift names no axis, so the release in the expected steps has to come from the point the
// decoder kept from earlier reports.
const std::vector<Ev> kLift = {{EV_ABS, ABS_PRESSURE, 0}, {EV_KEY, BTN_TOUCH, 0}, {EV_SYN, SYN_REPORT, 0}};
// A touch report without its first event (ABS_X).
const std::vector<Ev> kTail = {{EV_ABS, ABS_Y, 248}, {EV_ABS, ABS_PRESSURE, 200}, {EV_KEY, BTN_TOUCH, 1},
                               {EV_SYN, SYN_REPORT, 0}};

// The device's queue overflowed: SYN_DROPPED, then what came after.
std::vector<Ev> Dropped(std::vector<Ev> after)
{
    // SYN_DROPPED goes ahead of the events, so the decoder has forgotten both axes by the time it
    // meets the first of them.
    after.insert(after.begin(), {EV_SYN, SYN_DROPPED, 0});
    return after;
}

// What a run of reports makes: "press 10,20", "move ...", "release ...",
// "cut" for a report cut short at the end of the input.
QStringList Steps(TouchDecoder &d, const std::vector<std::vector<Ev>> &reads)
{
    // Indexed by the Action value, so the order must stay that of the enum: Press is 1, Move 2,
    // Release 3. The empty entry stands for NoAction, which is filtered out before the lookup.
    static const char *const names[] = {"", "press", "move", "release"};
    QStringList out;
    for (const auto &read : reads) {
        for (const Ev &e : read) {
            const TouchDecoder::Step s = d.feed(e.type, e.code, e.value, 0);
            if (s.action != TouchDecoder::NoAction)
                out << QStringLiteral("%1 %2,%3").arg(QLatin1String(names[s.action])).arg(s.x).arg(s.y);
        }
        // Each inner list plays one poll's read. The input ends after it, so events without a
        // closing SYN_REPORT count as cut and do not join the next list.
        if (d.endOfInput())
            out << QStringLiteral("cut");
    }
    return out;
}

class TouchDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        logged.clear();
        previous = qInstallMessageHandler(Capture);
    }
    void TearDown() override { qInstallMessageHandler(previous); }

    QtMessageHandler previous = nullptr;
};

TEST_F(TouchDecoderTest, ReportsBecomeFingerSteps)
{
    const struct {
        const char *what;
        std::vector<std::vector<Ev>> reads;
        QStringList steps;
        // Lines expected in the log. In the case of points outside the panel, 471, 4095 and 273
        // make one run and one line, the good point 10,20 ends the run, and 600 starts a second: 2
        // lines.
        int logLines;
    } cases[] = {
        {"a tap held over several polls", {Touch(100, 50), Touch(100, 50), Touch(100, 50), kLift},
         {"press 100,50", "release 100,50"}, 0},
        {"a drag moves only on a change", {Touch(100, 50), Touch(100, 50), Touch(120, 50), Touch(120, 60), kLift},
         {"press 100,50", "move 120,50", "move 120,60", "release 120,60"}, 0},
        {"reports holding only what changed",
         {Touch(100, 50), {{EV_ABS, ABS_Y, 70}, {EV_SYN, SYN_REPORT, 0}}, kLift,
          {{EV_ABS, ABS_X, 30}, {EV_KEY, BTN_TOUCH, 1}, {EV_SYN, SYN_REPORT, 0}}, kLift},
         {"press 100,50", "move 100,70", "release 100,70", "press 30,70", "release 30,70"}, 0},
        {"the panel's edges are in", {Touch(0, 0), Touch(470, 272), kLift},
         {"press 0,0", "move 470,272", "release 470,272"}, 0},
        {"points outside the panel dropped, one log line a run",
         {Touch(471, 10), Touch(4095, 10), Touch(10, 273), Touch(10, 20), Touch(600, 20), kLift},
         {"press 10,20", "release 10,20"}, 2},
        {"a report cut short is dropped", {{{EV_ABS, ABS_X, 5}, {EV_KEY, BTN_TOUCH, 1}}, Touch(7, 8), kLift},
         {"cut", "press 7,8", "release 7,8"}, 1},
        {"a first report without its x gives no point", {kTail, Touch(424, 248), kLift},
         {"press 424,248", "release 424,248"}, 0},
        {"after dropped events a tail's point waits for a whole report",
         {Touch(100, 50), kLift, Dropped(kTail), Touch(424, 248), kLift},
         {"press 100,50", "release 100,50", "press 424,248", "release 424,248"}, 1},
        {"a finger moved while events were dropped",
         {Touch(40, 50), Dropped(kTail), Touch(424, 248), kLift},
         {"press 40,50", "move 424,248", "release 424,248"}, 1},
        {"a lift in a tail after dropped events", {Touch(40, 50), Dropped(kLift)},
         {"press 40,50", "release 40,50"}, 1},
        {"a lift without a touch does nothing", {kLift, kLift}, {}, 0},
        {"an empty report does nothing", {{{EV_SYN, SYN_REPORT, 0}}}, {}, 0},
    };
    for (const auto &c : cases) {
        logged.clear();
        // A fresh decoder for each case, since the axes, the finger and the logged mark last from
        // one report to the next and would change the following case.
        TouchDecoder d;
        EXPECT_EQ(Steps(d, c.reads), c.steps) << c.what;
        EXPECT_EQ(logged.size(), c.logLines) << c.what << ": " << logged.join(" | ").toStdString();
        EXPECT_FALSE(d.down()) << c.what;
    }
}

TEST_F(TouchDecoderTest, ALostDeviceReleasesTheFingerWhereItWas)
{
    TouchDecoder d;
    EXPECT_EQ(d.lose(5).action, TouchDecoder::NoAction);
    // The last read moves x to 300 but has no SYN_REPORT, so it is cut and never becomes a step.
    // The finger therefore stays at 41,52, which is where the release below must be.
    Steps(d, {Touch(40, 50), Touch(41, 52), {{EV_ABS, ABS_X, 300}}});
    ASSERT_TRUE(d.down());
    const TouchDecoder::Step s = d.lose(9);
    EXPECT_EQ(s.action, TouchDecoder::Release);
    EXPECT_EQ(QPoint(s.x, s.y), QPoint(41, 52));
    EXPECT_EQ(s.ms, 9u);
    EXPECT_FALSE(d.down());
    // The reopened device's point is its own, not the old one's.
    EXPECT_EQ(Steps(d, {kTail, Touch(41, 52)}), QStringList({"press 41,52"}));
}

TEST(InputDevices, NodeFoundByTheDevicesName)
{
    // "touchdev2" stands first, so a match on the start of the name would give event0. The wanted
    // device lists mouse0 ahead of event3, so the handler has to be picked by its kind and not by
    // its place.
    const QString text = QStringLiteral(
        "I: Bus=0000 Vendor=0000 Product=0000 Version=0000\nN: Name=\"touchdev2\"\nP: Phys=\n"
        "H: Handlers=event0 \nB: EV=b\n\n"
        "I: Bus=0000 Vendor=0000 Product=0000 Version=0000\nN: Name=\"touchdev\"\nP: Phys=\n"
        "H: Handlers=mouse0 event3 \nB: EV=b\n\n"
        "N: Name=\"keys\"\nH: Handlers=event4 \n");
    EXPECT_EQ(InputNodeOf(text, QStringLiteral("touchdev")), QStringLiteral("/dev/input/event3"));
    EXPECT_EQ(InputNodeOf(text, QStringLiteral("keys")), QStringLiteral("/dev/input/event4"));
    // A name that is only the beginning of a listed one finds nothing.
    EXPECT_EQ(InputNodeOf(text, QStringLiteral("touch")), QString());
    EXPECT_EQ(InputNodeOf(QString(), QStringLiteral("touchdev")), QString());
}

TEST(PanelToWindow, CornersAndCentreOnTheWindowsPixels)
{
    // The last panel point falls on the last pixel, so x scales by 479/470 and y by 271/272. The
    // centre 235,136 gives 239.5,135.5, which toPoint rounds to 240,136.
    const struct {
        int x, y;
        QPoint at;
    } cases[] = {
        {0, 0, {0, 0}}, {470, 0, {479, 0}}, {0, 272, {0, 271}}, {470, 272, {479, 271}}, {235, 136, {240, 136}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PanelToWindow(c.x, c.y, QSize(480, 272)).toPoint(), c.at) << c.x << "," << c.y;
}

}  // namespace

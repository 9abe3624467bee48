/*
 * Puts a Flickable on a list and checks how simulated finger events turn into scrolling. A test
 * sends press, move and release, then reads back the state, the speed and the scroll bar value.
 * Time is moved by hand: advancing the clock between two moves yields a speed sample, and ticking
 * it after a release runs the coasting. The tables tick until nothing is left to run, so that one
 * case does not coast into the next.
 */
#include "Flickable.h"
#include "ListView.h"

#include "GuiTestKit.h"

#include <QScrollBar>
#include <QStandardItemModel>

namespace {

// A 480 x 200 list of forty 50 px rows at (0, 46) with kinetic scrolling,
// on a stepped clock, scrolled to 1000 of 1800.
class FlickableTest : public GuiTest {
protected:
    // The base class comes first because screen is the parent of the list and the Flickable. The
    // jump to 1000 comes last because a scroll bar clamps setValue() to its range, here 40 x 50 -
    // 200 = 1800.
    void SetUp() override
    {
        GuiTest::SetUp();
        clock = new SteppedClock;
        QStandardItemModel *model = MakeRowModel(screen, 40, 50);
        list = new ListView(screen);
        list->setGeometry(0, 46, 480, 200);
        list->setFrameShape(QFrame::NoFrame);
        // In pixel mode one scroll bar unit is one pixel, so finger travel and value can be
        // compared directly.
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->setModel(model);
        list->show();
        flick = new Flickable(screen);
        flick->activateOn(list);
        list->verticalScrollBar()->setValue(1000);
    }
    void TearDown() override
    {
        delete clock;
        GuiTest::TearDown();
    }
    // Valid while the list is registered; after deactivateFrom() the pointer is null.
    const FlickData &data() { return *flick->data(list->viewport()); }
    // A 1000 px/s downward flick from y 60 of the screen, released.
    void flickDown()
    {
        // The first move starts the sampling and the second gives the speed. Both already scroll,
        // so 1000 becomes 989.
        finger().press({100, 60});
        finger().move({100, 61});
        clock->advance(10);
        finger().move({100, 71});
        finger().release({100, 71});
    }
    int value() { return list->verticalScrollBar()->value(); }

    SteppedClock *clock = nullptr;
    ListView *list = nullptr;
    Flickable *flick = nullptr;
};

TEST_F(FlickableTest, RegistrationSwitchesTheScrollBarsOff)
{
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(flick->lastViewport, list->viewport());
    QWidget plain(screen);
    flick->activateOn(&plain);
    EXPECT_EQ(flick->lastViewport, list->viewport()) << "not a scroll area: ignored";
    flick->deactivateFrom(list);
    EXPECT_EQ(flick->data(list->viewport()), nullptr);
}

// Steps are 10 ms apart, with y counted from the top of the list. The value follows the finger as
// 1000 + (100 - y), so y 104 gives 996 and y 80 gives 1020. This holds in the idle state too; it
// takes 4 px to start a drag.
TEST_F(FlickableTest, StateTable)
{
    enum Ev { Press, Move, Release };
    struct Step {
        Ev ev;
        int y;
        int state;
        int value;
    };
    const struct {
        const char *what;
        QList<Step> steps;
        bool tapReplayed;
    } cases[] = {
        {"three pixels down stay idle (and scroll); the fourth drags",
         {{Press, 100, FLICK_IDLE, 1000}, {Move, 101, FLICK_IDLE, 999}, {Move, 102, FLICK_IDLE, 998},
          {Move, 103, FLICK_IDLE, 997}, {Move, 104, FLICK_DRAGGING, 996}, {Release, 104, FLICK_COASTING, 996}},
         false},
        {"small move then release: a tap at the press point",
         {{Press, 100, FLICK_IDLE, 1000}, {Move, 102, FLICK_IDLE, 998}, {Release, 102, FLICK_IDLE, 998}},
         true},
        {"upward drag ends as a scroll, not a tap at the press point",
         {{Press, 100, FLICK_IDLE, 1000}, {Move, 99, FLICK_IDLE, 1001}, {Move, 98, FLICK_IDLE, 1002},
          {Move, 97, FLICK_IDLE, 1003}, {Move, 96, FLICK_DRAGGING, 1004}, {Move, 80, FLICK_DRAGGING, 1020},
          {Release, 80, FLICK_COASTING, 1020}},
         false},
        {"a press while dragging changes nothing",
         {{Press, 100, FLICK_IDLE, 1000}, {Move, 110, FLICK_DRAGGING, 990}, {Press, 110, FLICK_DRAGGING, 990}},
         false},
    };
    for (const auto &c : cases) {
        list->verticalScrollBar()->setValue(1000);
        SignalRecorder r(list);
        for (const Step &s : c.steps) {
            clock->advance(10);
            const QPoint at(100, 46 + s.y);
            if (s.ev == Press)
                finger().press(at);
            else if (s.ev == Move)
                finger().move(at);
            else
                finger().release(at);
            EXPECT_EQ(data().state, s.state) << c.what << " at y " << s.y;
            EXPECT_EQ(value(), s.value) << c.what << " at y " << s.y;
        }
        // The tap is replayed through posted events, so the click shows up after they are
        // delivered.
        DeliverPosted();
        EXPECT_EQ(r.names().contains("sigListClicked"), c.tapReplayed) << c.what;
        // Settle: let any coasting run out.
        while (clock->tick(flick))
            ;
        // The last gesture leaves the finger down, so its touch is ended here and the resulting
        // coasting run out.
        finger().release({100, 100});
        DeliverPosted();
        while (clock->tick(flick))
            ;
        flick->activateOn(list);
    }
}

// The speed is 1000 / ms in whole numbers, then times the distance: 1000 / 7 = 142 and 142 x 5 =
// 710, where 5000 / 7 would give 714. One pixel in 500 ms is 2 px/s and becomes 0.
TEST_F(FlickableTest, SpeedSampling)
{
    const struct {
        const char *what;
        int ms;
        int dy;
        int speed;
    } cases[] = {
        {"5 px in 7 ms: 142 x 5", 7, 5, 710},
        {"3 px in 10 ms", 10, 3, 300},
        {"no move", 10, 0, 0},
        {"below 4 px/s is 0", 500, 1, 0},
        {"first sample is not bounded", 1, 40, 40000},
        {"upward", 10, -3, -300},
    };
    for (const auto &c : cases) {
        flick->activateOn(list); // fresh record
        finger().press({100, 100});
        finger().move({100, 100}); // starts sampling
        clock->advance(c.ms);
        finger().move({100, 100 + c.dy});
        EXPECT_EQ(data().speed, QPoint(0, c.speed)) << c.what;
        finger().release({100, 100 + c.dy});
        DeliverPosted();
        while (clock->tick(flick))
            ;
    }
}

// A new sample counts three quarters and the old speed one quarter; the result is limited to half
// the maximum. 500 px/s gives 375 + 250 = 625. 3000 px/s gives 2250 + 250 = 2500, cut to 1000, or
// to 750 for a maximum of 1500. A negative maximum falls back to 2000.
TEST_F(FlickableTest, LaterSamplesAreAveragedAndBounded)
{
    const struct {
        int max;
        int second; // px in 10 ms
        int expected;
    } cases[] = {
        {2000, 5, 3 * 500 / 4 + 1000 / 4},
        {2000, 30, 1000},
        {-5, 30, 1000},
        {1500, 30, 750},
        {2000, -30, -1000},
    };
    for (const auto &c : cases) {
        flick->activateOn(list);
        flick->setMaxFlickSpeed(c.max);
        finger().press({100, 100});
        finger().move({100, 100});
        clock->advance(10);
        finger().move({100, 110}); // 1000 px/s
        clock->advance(10);
        finger().move({100, 110 + c.second});
        EXPECT_EQ(data().speed.y(), c.expected) << "max " << c.max << ", " << c.second << " px";
        EXPECT_EQ(data().maxSpeed, c.max < 0 ? 2000 : c.max);
        finger().release({100, 110 + c.second});
        while (clock->tick(flick))
            ;
    }
}

TEST_F(FlickableTest, CoastingDecaysByTheElapsedTimeAndStops)
{
    flickDown(); // content moves up
    ASSERT_EQ(data().speed, QPoint(0, 1000));
    const int start = value();
    ASSERT_EQ(data().state, FLICK_COASTING);

    // Expected path on 15 ms ticks: step = round(15 * v / 1000), v -= 15,
    // until a step rounds to 0 and nothing moves.
    int v = 1000, travelled = 0, ticks = 0;
    // The step starts at 15 px. At v = 40 it is 0.6 and rounds to 1, at v = 25 it is 0.375 and
    // rounds to 0, which makes 65 moving ticks or 975 ms.
    for (int step = 1; (step = qRound(15.0f * float(v) / 1000.0f)) != 0; v -= 15) {
        travelled += step;
        ++ticks;
    }
    int run = 0;
    while (clock->tick(flick))
        ++run;
    EXPECT_EQ(start - value(), travelled);
    EXPECT_EQ(run, ticks + 1) << "the tick that moves nothing stops the ticker";
    EXPECT_GT(ticks, 60) << "about one second";
    EXPECT_EQ(data().state, FLICK_IDLE);
    EXPECT_FALSE(flick->isTicking());
}

TEST_F(FlickableTest, CoastingEndsAtTheEndOfTheRange)
{
    // The gesture itself scrolls 11 of these 20 px. The 9 left are less than the first coasting
    // step of 15.
    list->verticalScrollBar()->setValue(20);
    flickDown();
    int run = 0;
    while (clock->tick(flick))
        ++run;
    EXPECT_EQ(value(), 0);
    EXPECT_LE(run, 3);
    EXPECT_EQ(data().state, FLICK_IDLE);
}

TEST_F(FlickableTest, CatchingTheCoastingContent)
{
    // A failed ASSERT_EQ in here leaves the lambda, not the test.
    auto startCoasting = [&] {
        flick->activateOn(list);
        list->verticalScrollBar()->setValue(1000);
        flickDown();
        ASSERT_EQ(data().state, FLICK_COASTING);
        clock->tick(flick);
    };

    // A resting finger stops it once its touch is more than 40 ms old.
    startCoasting();
    finger().press({100, 100});
    EXPECT_EQ(data().state, FLICK_CAUGHT);
    clock->tick(flick, 15);
    clock->tick(flick, 15);
    EXPECT_EQ(data().state, FLICK_CAUGHT) << "30 ms";
    clock->tick(flick, 15);
    EXPECT_EQ(data().state, FLICK_DRAGGING) << "45 ms";
    EXPECT_EQ(data().speed, QPoint(0, 0));
    finger().release({100, 100});
    EXPECT_EQ(data().state, FLICK_COASTING);
    clock->tick(flick);
    EXPECT_EQ(data().state, FLICK_IDLE) << "speed 0 ends at the next tick";

    // Moving against the coasting direction stops it and drags.
    startCoasting();
    finger().press({100, 100});
    clock->advance(10);
    finger().move({100, 95});
    EXPECT_EQ(data().state, FLICK_DRAGGING);
    EXPECT_EQ(data().speed, QPoint(0, 0));
    finger().release({100, 95});
    while (clock->tick(flick))
        ;

    // Moving with it adds a quarter of the sample.
    startCoasting();
    const int before = data().speed.y();
    finger().press({100, 100});
    clock->advance(10);
    finger().move({100, 104}); // 400 px/s
    EXPECT_EQ(data().state, FLICK_CAUGHT);
    EXPECT_EQ(data().speed.y(), before + 100);
    finger().release({100, 104});
    EXPECT_EQ(data().state, FLICK_COASTING);
}

// The lock holds back the scrolling alone: 20 px of travel still lead to the dragging state.
TEST_F(FlickableTest, ScrollLockStopsTheContentFollowing)
{
    finger().press({100, 100});
    flick->scrollLock = true;
    finger().move({100, 120});
    EXPECT_EQ(value(), 1000);
    EXPECT_EQ(data().state, FLICK_DRAGGING);
    finger().release({100, 120});
    EXPECT_FALSE(flick->scrollLock) << "cleared by the release";
}

// Points are in list coordinates, so y 100 on the screen is reported as 100 - 46 = 54. The touch
// ends as a tap that is replayed, and the exact list of four entries shows that the replay adds
// none.
TEST_F(FlickableTest, SignalsForTheFingerButNotForReplayedEvents)
{
    SignalRecorder r(flick);
    finger().press({100, 100});
    finger().move({100, 101});
    finger().release({100, 101});
    DeliverPosted();
    EXPECT_EQ(r.entries(), QStringList({"sigMousePress()", "sigMousePress(press@100,54)", "sigMouseMove(move@100,55)",
                                        "sigMouseRelease(release@100,55)"}));
    r.clear();
    flick->mouseSignalsEnabled = false;
    finger().tap({100, 100});
    DeliverPosted();
    EXPECT_TRUE(r.entries().isEmpty());
}

}  // namespace

/*
 * Touches a list of ten rows and compares the signals it sends for press, release, click, double
 * click and hold. The second test puts kinetic scrolling in front of the same list, which holds
 * presses back and replays them as posted events, so posted events must be delivered before the
 * signals can be compared.
 */
#include "Flickable.h"
#include "ListView.h"

#include "GuiTestKit.h"

#include <QStandardItemModel>

#include <functional>

namespace {

// A list at (0, 46) of 480 x 200 with ten 50 px rows.
class ListViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        model = MakeRowModel(screen, 10, 50);
        list = new ListView(screen);
        list->setGeometry(0, 46, 480, 200);
        // A frame would push the rows down and in; without one, row 0 starts exactly at y 46, as
        // Row() assumes.
        list->setFrameShape(QFrame::NoFrame);
        list->setModel(model);
        // Otherwise the view could scroll by itself when a row near its edge is touched, and the
        // fixed points would hit other rows.
        list->setAutoScroll(false);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->show();
    }
    // Screen point of row r (rows scrolled to the top).
    static QPoint Row(int r) { return QPoint(100, 46 + 50 * r + 20); }

    QStandardItemModel *model = nullptr;
    ListView *list = nullptr;
};

TEST_F(ListViewTest, TouchSequences)
{
    // The cases share one list and run in order. Four rows fit into 200 px, so row 3, touched at
    // 46 + 150 + 20 = 216, is the last one in sight.
    const struct {
        const char *what;
        std::function<void(Finger &)> gesture;
        QStringList expected;
    } cases[] = {
        {"tap", [](Finger &f) { f.tap(Row(1)); },
         {"sigListPressed(1)", "sigListReleased(1)", "sigListClicked(1)"}},
        {"hold: once, and the release still reports",
         [&](Finger &f) {
             f.press(Row(2));
             // The counts show that the hold timer runs out once for a press and is not started
             // again while the finger stays down.
             EXPECT_EQ(ExpireHoldTimers(screen), 1);
             EXPECT_EQ(ExpireHoldTimers(screen), 0);
             f.release(Row(2));
         },
         {"sigListPressed(2)", "sigPressAndHold()", "sigListReleased(2)", "sigListClicked(2)"}},
        {"press on one row, release on another",
         [](Finger &f) {
             f.press(Row(0));
             f.move(Row(3));
             f.release(Row(3));
         },
         {"sigListPressed(0)", "sigListReleased(3)", "sigListClicked(3)"}},
        {"release below the last row: invalid index",
         [&](Finger &f) {
             // Rows 0 to 2 remain, so the point of row 3 is empty space. The rows stay removed for
             // the cases after this one, which may use only the first three.
             model->removeRows(3, 7);
             f.press(Row(0));
             f.release(Row(3));
         },
         {"sigListPressed(0)", "sigListReleased(invalid)", "sigListClicked(invalid)"}},
        {"double tap", [](Finger &f) { f.doubleTap(Row(1)); },
         {"sigListPressed(1)", "sigListReleased(1)", "sigListClicked(1)", "sigListDoubleClicked(1)",
          "sigListReleased(1)", "sigListClicked(1)"}},
    };
    for (const auto &c : cases) {
        list->scrollToTop();
        SignalRecorder r(list);
        c.gesture(finger());
        EXPECT_EQ(r.entries(), c.expected) << c.what;
    }
}

TEST_F(ListViewTest, WithKineticScrollingATapIsReplayedAndDoubleClicksAreEaten)
{
    Flickable flick(nullptr);
    flick.activateOn(list);
    SignalRecorder r(list);

    finger().press(Row(2));
    EXPECT_EQ(ExpireHoldTimers(screen), 0) << "the filter holds the press back";
    finger().release(Row(2));
    EXPECT_TRUE(r.entries().isEmpty());
    // The held-back touch was posted, not sent, so the list sees nothing until posted events are
    // delivered.
    DeliverPosted();
    EXPECT_EQ(ExpireHoldTimers(screen), 0) << "the replayed press and release come back to back";
    EXPECT_EQ(r.entries(), QStringList({"sigListPressed(2)", "sigListReleased(2)", "sigListClicked(2)"}));

    r.clear();
    finger().doubleTap(Row(2));
    DeliverPosted();
    EXPECT_FALSE(r.names().contains("sigListDoubleClicked"));
}

}  // namespace

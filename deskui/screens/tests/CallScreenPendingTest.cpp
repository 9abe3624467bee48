// The pending-call strip, the call-target pop-up, the one-touch transfer
// icon and the conference page, fed by call records the daemon packs.
#include "CallScreenFixture.h"

#include "ActiveCallBox.h"
#include "CallHandler.h"
#include "CallScreen.h"
#include "CallScreenListModel.h"
#include "ComboBoxList.h"
#include "ConferenceCallView.h"
#include "FacilityBar.h"
#include "Image.h"
#include "OneTouchTransfer.h"
#include "PendingCallModel.h"
#include "PendingCallView.h"
#include "ScrollBar.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include "common/UiMsg.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTimeLine>
#include <QTranslator>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace {

// Drives the call screen from both ends: tests feed call records through pbx() and touches through
// finger or tap(), then compare the frames that sent() hands over with the expected ones. sent()
// and journal() empty what they return, so a bare call throws away what setup produced and the
// next check sees only what the test itself provoked.
class PendingTest : public CallScreenTest {
protected:
    PendingCallView *strip() const { return screen()->getPendingCallView(); }
    ConferenceCallView *page() const { return screen()->getConferenceCallView(); }
    // Index of the tile showing the call, or -1.
    int tileOf(int callId) const
    {
        // Bounded by the row count and by the tile count, because the model can hold more rows
        // than there are tiles: with 25 rows only tiles 0 to 19 may be asked.
        for (int i = 0; i < gPendingCallModelDb->listCount() && i < PendingCallView::tileCount; ++i)
            if (strip()->tile(i)->getCallIndex() == callId)
                return i;
        // Callers must check for -1 before they pass the result to tile() or tileAt().
        return -1;
    }
    // The strip's tile i in window coordinates.
    QPoint tileAt(int i) const
    {
        // Tiles lie 150 px apart and are about 50 px high, so (75, 25) is the middle of one. The
        // mapping includes the row's scroll position at the time of the call.
        return strip()->tile(i)->mapTo(window, QPoint(75, 25));
    }
    // A connected call 1 with Transfer and Conference, and held calls.
    void activeWithHeld(const QStringList &held)
    {
        // A call is brought up in state 3 before it goes to 4. In its texts 015 carries the name,
        // 014 the number and 029 the features offered, three digits apiece: 078 is Hold, 083
        // Conference, 061 Transfer.
        QStringList texts = {call(1, 3, "029091\\n"), call(1, 4, "015Ann\\n029078083061\\n")};
        texts += held;
        pbx(texts);
        // ASSERT leaves only the function it stands in and needs a void return type, so this
        // helper has to stay void and a failure here does not end the calling test.
        ASSERT_EQ(box()->getActiveCallState(), 4);
        // Empties the frames and the journal gathered while the calls were set up; without it the
        // exact comparisons in the tests would also see those.
        sent();
        journal();
    }
};

TEST(CallDelegateTile, SignalsAndLines)
{
    // This test does not use the fixture, so it has to bring up the GUI application itself before
    // the first widget is made.
    GuiApp();
    QWidget parent;
    parent.resize(480, 272);
    CallDelegate tile(&parent, 0, 0, QString(), QString(), QString(), 7, false);
    QSignalSpy index(&tile, &CallDelegate::sigCallIndexChanged);
    QSignalSpy state(&tile, &CallDelegate::sigStateChanged);
    tile.setData("Ann", "201", 4, 8);
    EXPECT_EQ(index.count(), 1);
    EXPECT_EQ(state.count(), 1);
    // The signal carries the index the tile had before, the 7 given to the constructor, and not
    // the new 4.
    EXPECT_EQ(index.at(0).at(0).toInt(), 7);
    tile.setData("Bob", "", 4, 8);
    // One of each from the first setData() makes 2. Only the texts changed since, so the sum must
    // stay there.
    EXPECT_EQ(index.count() + state.count(), 2) << "same call and state: no signal";
    EXPECT_EQ(tile.nameLine()->y() + tile.nameLine()->height() / 2, 25) << "a lone name is centred";
    // The index goes from 4 to 5 while the state stays 8, so only the index signal fires: 2 and 1.
    tile.setData("", "202", 5, 8);
    EXPECT_EQ(index.count(), 2);
    EXPECT_EQ(state.count(), 1);
    EXPECT_FALSE(tile.nameLine()->isVisible());
    EXPECT_EQ(tile.numberLine()->x(), 6);
    // Now the index stays 5 and the state goes from 8 to 3, which is the second state signal. The
    // 300 wide letters force the name up against its width limit.
    tile.setData(QString(300, QLatin1Char('W')), "203", 5, 3);
    EXPECT_EQ(state.count(), 2);
    EXPECT_LE(tile.nameLine()->width(), 139);
    // Passes with an ellipsis (0x2026) at the end or with a line that fits; the limit of 139 px is
    // what has to hold.
    EXPECT_TRUE(tile.getNameText().endsWith(QChar(0x2026)) || tile.nameLine()->width() <= 139);
    tile.changeEnabled(false);
    EXPECT_FALSE(tile.isEnabled());
    EXPECT_FLOAT_EQ(tile.getOpacity(), 0.2f);
}

TEST_F(PendingTest, HeldCallInTheStripUnholdsOnATap)
{
    activeWithHeld({call(2, 3, "015Bea\\n0142002\\n"), call(2, 8, "015Bea\\n0142002\\n")});
    ASSERT_TRUE(strip()->isVisible());
    const int rows = gPendingCallModelDb->listCount();
    ASSERT_GE(rows, 1);
    const int held = tileOf(2);
    ASSERT_GE(held, 0);
    EXPECT_EQ(strip()->tile(held)->getNameText(), "Bea");
    // State 8 selects the hold picture.
    EXPECT_EQ(strip()->tile(held)->icon()->getImageSource(), imagePathPrefix + "PendingCallIcon_Hold.png");
    GrabToPng(window, "callscreen_strip");
    tap(tileAt(held));
    // The frame names the call as two hex digits, so call 2 reads "02". Comparing the whole vector
    // also proves that the tap sent nothing else.
    EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(92, "02")}));
    // The strip remembers the call whose request is running; together with the processing flag
    // this marks the request as open until an answer ends it.
    EXPECT_EQ(strip()->getProcessCallId(), 2);
    EXPECT_TRUE(screen()->getIsOGProcessing());
    // A second tap while the request runs is refused.
    tap(tileAt(held));
    EXPECT_TRUE(sent().empty());
    // The journal was emptied in activeWithHeld(), so this counts both taps: the accepted one must
    // raise no toast and the refused one exactly one.
    EXPECT_EQ(journal().filter("toast").size(), 1);
}

TEST_F(PendingTest, HoldOpensTheDetailButtonsForThatCall)
{
    activeWithHeld({call(2, 3, "015Bea\\n"), call(2, 8, "015Bea\\n")});
    const int held = tileOf(2);
    ASSERT_GE(held, 0);
    finger->pressAndHold(tileAt(held));
    ASSERT_TRUE(strip()->getIsDetailPendingCallView());
    // For a held call button 1 stands for feature 92, the same one a plain tap sends, and button 2
    // for 99.
    EXPECT_EQ(strip()->getFacility(1), 92);
    EXPECT_EQ(strip()->getFacility(2), 99);
    GrabToPng(window, "callscreen_strip_detail");
    tap(strip()->detailButton(2)->mapTo(window, QPoint(39, 24)));
    EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(99, "02")}));
    EXPECT_FALSE(strip()->getIsDetailPendingCallView());

    // With the call gone the buttons close the view and send nothing.
    screen()->changePendingProcessCallId(255);
    finger->pressAndHold(tileAt(held));
    ASSERT_TRUE(strip()->getIsDetailPendingCallView());
    // State 0 ends the call, and the record alone must close the detail view, without a touch.
    pbx({call(2, 0)});
    EXPECT_FALSE(strip()->getIsDetailPendingCallView());
    // Opened through the setter because no tile is left to hold. That way the button's slot runs
    // while its call is already gone.
    strip()->setIsDetailPendingCallView(true);
    strip()->slotButton1Clicked();
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(strip()->getIsDetailPendingCallView());
}

TEST_F(PendingTest, StripRowsAndArrows)
{
    QStringList held;
    for (int id = 2; id <= 5; ++id)
        held << call(id, 3, QStringLiteral("0142%1\\n").arg(id, 3, 10, QLatin1Char('0')))
             << call(id, 8, QStringLiteral("0142%1\\n").arg(id, 3, 10, QLatin1Char('0')));
    activeWithHeld(held);
    const int rows = gPendingCallModelDb->listCount();
    ASSERT_GE(rows, 4);
    // Tiles are 150 px apart and the last border is dropped, so four calls give 599.
    EXPECT_EQ(strip()->row()->width(), 150 * rows - 1);
    EXPECT_FALSE(strip()->leftIndicator()->isVisible());
    EXPECT_TRUE(strip()->rightIndicator()->isVisible());
    GrabToPng(window, "callscreen_strip_arrows");
    // For four rows this is 149, the far end: 149 plus the 450 px in view makes the row's 599. The
    // arrows swap there, since nothing is left on the right.
    strip()->scroller()->horizontalScrollBar()->setValue(150 * rows - 451);
    EXPECT_TRUE(strip()->leftIndicator()->isVisible());
    EXPECT_FALSE(strip()->rightIndicator()->isVisible());
    // A number-only call shows the number as its one line.
    EXPECT_TRUE(strip()->tile(rows - 1)->getNumberText().isEmpty());
}

// Strip size by the number of pending calls: shown or not, the right
// arrow, the row's width (one tile per call, the last border dropped) and
// the 20 tiles that exist whatever the count. The daemon holds 20 calls at
// most; 25 rows go into the GUI's list directly.
TEST_F(PendingTest, StripByNumberOfPendingCalls)
{
    // One expected picture of the strip per number of calls. Three tiles take 449 px and fit, four
    // take 599 and need the right arrow. The width follows the rows even beyond the tiles: 25 rows
    // give 150 * 25 - 1 = 3749 px but only 20 shown tiles.
    struct Case {
        int rows;
        bool shown;
        bool right;
        int width;
        int tiles;
    } cases[] = {
        {0, false, false, 0, 0}, {1, true, false, 149, 1}, {3, true, false, 449, 3},
        {4, true, true, 599, 4}, {25, true, true, 3749, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        // Small counts travel the normal way as call records. The 25 rows are put straight into
        // the model, with call 1 still coming from the records.
        if (c.rows < 20) {
            QStringList held;
            for (int id = 2; id < 2 + c.rows; ++id)
                held << call(id, 3, QStringLiteral("0142%1\\n").arg(id, 3, 10, QLatin1Char('0')))
                     << call(id, 8, QStringLiteral("0142%1\\n").arg(id, 3, 10, QLatin1Char('0')));
            activeWithHeld(held);
        } else {
            activeWithHeld({});
            // Ids run from 2 to 26, since 1 is the active call.
            for (int id = 2; id < 2 + c.rows; ++id) {
                PendingCall p;
                p.callId = quint8(id);
                p.number = QString::number(2000 + id);
                p.callState = CallState_e(8);
                p.priority = 28;
                gPendingCallModelDb->insertCallData(&p);
            }
            // One refresh after the whole batch brings the strip in line with the model.
            gPendingCallModelDb->refresh();
        }
        ASSERT_EQ(gPendingCallModelDb->listCount(), c.rows);
        EXPECT_EQ(strip()->isVisible(), c.shown);
        EXPECT_EQ(strip()->row()->width(), c.width);
        EXPECT_FALSE(strip()->leftIndicator()->isVisible());
        EXPECT_EQ(strip()->rightIndicator()->isVisible(), c.right);
        int shown = 0;
        for (int i = 0; i < PendingCallView::tileCount; ++i) {
            // isVisibleTo(row) tells whether the tile itself is shown, even when the strip is
            // hidden or the tile is scrolled out of view. The bool adds 0 or 1.
            shown += strip()->tile(i)->isVisibleTo(strip()->row());
            // Tiles beyond the row count have no row to compare with, so only their visibility is
            // counted.
            if (i < c.rows) {
                EXPECT_EQ(strip()->tile(i)->getCallIndex(), gPendingCallModelDb->callId(quint8(i))) << i;
            }
        }
        EXPECT_EQ(shown, c.tiles);
        if (c.rows == 25) {
            // At the far end the right arrow goes; one short of it, it stays.
            QScrollBar *h = strip()->scroller()->horizontalScrollBar();
            // 3750 - 452 = 3298 leaves one pixel of the 3749 px row outside the 450 px in view;
            // 3299 shows its end.
            h->setValue(150 * 25 - 452);
            EXPECT_TRUE(strip()->rightIndicator()->isVisible());
            h->setValue(150 * 25 - 451);
            EXPECT_FALSE(strip()->rightIndicator()->isVisible());
            EXPECT_TRUE(strip()->leftIndicator()->isVisible());
            // A new update scrolls back to the start.
            gPendingCallModelDb->removeCallData(26, CallState_e(8));
            gPendingCallModelDb->refresh();
            // With 24 rows left the bar could still stand at 3149, so the 0 comes from the update
            // and not from the range shrinking.
            EXPECT_EQ(h->value(), 0);
            // These rows did not come from call records, so the list is cleared directly and the
            // records below end just call 1.
            gPendingCallModelDb->clearList();
        }
        QStringList gone = {call(1, 0)};
        for (int id = 2; id < 2 + c.rows && c.rows < 20; ++id)
            gone << call(id, 0);
        pbx(gone);
        // The handler must be empty before the next case, because activeWithHeld() builds call 1
        // from the start again.
        ASSERT_EQ(gCallHandlerDb->count(), 0);
    }
}

// What a tile reads for the call it shows.
TEST_F(PendingTest, StripTexts)
{
    // The table fixes which text wins. In state 3 a special type (023) beats Private (058), and
    // Private beats name and number. State 14 reads "Conference" whatever the texts are. Without a
    // name the number moves up into the name line and the second line stays empty; with neither
    // the tile reads "Unknown".
    struct Case {
        QString texts;  // PBX lines after id and state
        int state;
        const char *name;
        const char *number;
    } cases[] = {
        {"015Bea\\n0142002\\n", 8, "Bea", "2002"},
        {"015Bea\\n", 8, "Bea", ""},
        {"0142002\\n", 8, "2002", ""},
        {"", 8, "Unknown", ""},
        {"015Bea\\n0142002\\n0580\\n", 8, "Private", ""},
        {"015Bea\\n0142002\\n", 14, "Conference", ""},
        {"015Bea\\n0142002\\n", 3, "Bea", "2002"},
        {"015Bea\\n0142002\\n02303\\n", 3, "Alarm", ""},
        {"015Bea\\n02311\\n", 3, "Reminder", ""},
        {"0142002\\n02313\\n", 3, "Trunk Reservation call", ""},
        {"02321\\n", 3, "Message Wait Notification", ""},
        {"015Bea\\n0142002\\n0580\\n02323\\n", 3, "Security Alarm", ""},
        {"015Bea\\n0142002\\n0580\\n02303\\n", 3, "Alarm", ""},
        // A special type on a held call does not name it.
        {"015Bea\\n0142002\\n02303\\n", 8, "Bea", "2002"},
    };
    // Each case uses a fresh id, so nothing kept for an earlier call can colour the next one.
    int id = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.texts.toStdString() + " state " + std::to_string(c.state));
        QStringList texts;
        // A call meant for another state is first announced in state 3 with the same texts; for
        // state 3 itself one record is enough.
        if (c.state != 3)
            texts << call(id, 3, c.texts);
        texts << call(id, c.state, c.texts);
        activeWithHeld(texts);
        // Exactly one row, so tile 0 is known to belong to the case's call.
        ASSERT_EQ(gPendingCallModelDb->listCount(), 1);
        ASSERT_EQ(strip()->tile(0)->getCallIndex(), id);
        // Longer texts are elided at the tile's width.
        const QString name = strip()->tile(0)->getNameText();
        // How much text fits depends on the font. An elided name only has to be a prefix of the
        // expected one once the ellipsis is chopped off.
        if (name.endsWith(QChar(0x2026))) {
            EXPECT_TRUE(QString::fromUtf8(c.name).startsWith(name.chopped(1))) << name.toStdString();
        } else {
            EXPECT_EQ(name, c.name);
        }
        EXPECT_EQ(strip()->tile(0)->getNumberText(), c.number);
        // Ends both calls so that the next case again finds a single row.
        pbx({call(1, 0), call(id, 0)});
        ++id;
    }
}

// While a request for the active call runs, its tile joins the strip and
// reads "Active"; a held active call keeps its name there.
TEST_F(PendingTest, ActiveCallTileWhileItsRequestRuns)
{
    activeWithHeld({call(2, 3, "015Bea\\n"), call(2, 8, "015Bea\\n")});
    // Left edge 85 plus 51 and top edge 166 plus 26 hit the middle of the first of three buttons,
    // at (136, 192).
    tap({85 + 51, 166 + 26});  // Hold
    ASSERT_EQ(sent(), std::vector<std::string>({FeatureFrame(78)}));
    // The tile joins on this notice that the request is being worked on, so it has to come after
    // the tap and before the strip is read.
    ctl->updateCallData(IE_CALL_PROCESSING, UI_IE_NO_SUB, nullptr, 0);  // the daemon works on it
    ASSERT_EQ(gPendingCallModelDb->listCount(), 2);
    QStringList shown;
    for (int i = 0; i < 2; ++i)
        shown << strip()->tile(i)->getNameText();
    // The order of the two tiles is left open, so the names are collected first and looked up by
    // content.
    EXPECT_TRUE(shown.contains("Active")) << shown.join(',').toStdString();
    EXPECT_TRUE(shown.contains("Bea"));
    // Ends the Hold request before the calls go, so the second half starts with nothing running.
    respond(2);
    pbx({call(1, 0), call(2, 0)});

    // The active call itself on hold: Unhold runs, the tile keeps "Ann".
    pbx({call(1, 3, "015Ann\\n"), call(1, 8, "015Ann\\n029092\\n")});
    ASSERT_EQ(box()->getActiveCallState(), 8);
    sent();
    tap({188 + 51, 166 + 26});  // Unhold
    ASSERT_EQ(sent(), std::vector<std::string>({FeatureFrame(92, "01")}));
    ctl->updateCallData(IE_CALL_PROCESSING, UI_IE_NO_SUB, nullptr, 0);
    // The one row is the active call itself, which was not in the strip as a call held beside
    // another.
    ASSERT_EQ(gPendingCallModelDb->listCount(), 1);
    EXPECT_EQ(strip()->tile(0)->getNameText(), "Ann");
}

// A finger that wanders sideways more than 20 px is no tap.
TEST_F(PendingTest, TapToleratesTwentyPixelsSideways)
{
    // The two values on either side of the limit, in both directions: 20 still counts as a tap, 21
    // does not.
    for (int wander : {20, 21, -20, -21}) {
        SCOPED_TRACE(wander);
        activeWithHeld({call(2, 3, "015Bea\\n"), call(2, 8, "015Bea\\n")});
        // Only one call is pending, so tile 0 must be call 2.
        const QPoint at = tileAt(0);
        finger->press(at);
        finger->move(at + QPoint(wander, 0));
        finger->release(at + QPoint(wander, 0));
        const std::vector<std::string> out = sent();
        if (std::abs(wander) <= 20)
            EXPECT_EQ(out, std::vector<std::string>({FeatureFrame(92, "02")}));
        else
            EXPECT_TRUE(out.empty());
        // The accepted taps leave a request open. Unless it is answered, the tap in the next round
        // would be refused.
        respond(2);
        pbx({call(1, 0), call(2, 0)});
    }
}

TEST_F(PendingTest, SwipesSnapToTileBorders)
{
    QStringList held;
    for (int id = 2; id <= 7; ++id)
        held << call(id, 3, QStringLiteral("0142%1\\n").arg(id, 3, 10, QLatin1Char('0')))
             << call(id, 8, QStringLiteral("0142%1\\n").arg(id, 3, 10, QLatin1Char('0')));
    activeWithHeld(held);
    ASSERT_GE(gPendingCallModelDb->listCount(), 6);
    QScrollBar *h = strip()->scroller()->horizontalScrollBar();
    // From 0 a move of 20 falls back and one of 30 goes on to 150; from 150 going back 10 stays,
    // going back 40 ends at 0. A swipe from 0 to 300 does not stop on the border it reached but
    // runs on to 450.
    struct Case {
        int from, to, snapped;
    } cases[] = {{0, 30, 150}, {0, 20, 0}, {150, 140, 150}, {150, 110, 0}, {0, 300, 450}};
    const QPoint at = strip()->scroller()->viewport()->mapTo(window, QPoint(200, 25));
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        h->setValue(c.from);
        // The finger moves the row by the difference, then lifts.
        finger->press(at);
        h->setValue(c.to);
        finger->release(at);
        QTimeLine *line = strip()->snapLine();
        ASSERT_EQ(line->state(), QTimeLine::Running);
        EXPECT_EQ(line->endFrame(), c.snapped);
        // Jumps to the last frame, so the test does not have to wait for the animation. The stop()
        // after it leaves the line at rest for the next case.
        line->setCurrentTime(line->duration());
        line->stop();
        // Six calls make a row of 899 px, whose scroll range ends at 899 - 450 = 449. The snap
        // aims at 450 and the bar holds it at 449.
        EXPECT_EQ(h->value(), qMin(c.snapped, h->maximum()));
    }
    // A tap without movement does not snap.
    h->setValue(150);
    finger->tap(at);
    EXPECT_NE(strip()->snapLine()->state(), QTimeLine::Running);
}

TEST_F(PendingTest, HeldCallDraggedOntoTheActiveCallJoinsIt)
{
    activeWithHeld({call(2, 3, "015Bea\\n"), call(2, 8, "015Bea\\n")});
    const int held = tileOf(2);
    ASSERT_GE(held, 0);
    QWidget *viewport = strip()->scroller()->viewport();
    const QPoint start = tileAt(held);
    // The floating tile is placed in the viewport's coordinates, so the starting point is kept in
    // those as well for the check below.
    const QPoint startInViewport = viewport->mapFrom(window, start);
    finger->press(start);
    finger->drag(start, start + QPoint(0, 100), 100);
    ASSERT_TRUE(strip()->floatingTile()->isVisible());
    // During the drag the strip covers the whole 480 x 272 window, so the tile can follow the
    // finger beyond the strip's own 124 px.
    EXPECT_EQ(strip()->size(), QSize(480, 272));
    // The tile hangs centred under the finger: the finger's position less (75, 25).
    EXPECT_EQ(strip()->floatingTile()->pos(), QPoint(startInViewport.x() - 75, startInViewport.y() + 100 - 25));
    GrabToPng(window, "callscreen_strip_drag");
    const QPoint drop = viewport->mapTo(window, QPoint(200, 150));
    finger->move(drop);
    finger->release(drop);
    // Dropping on the active call sends feature 93 with the dragged call, not the 92 of a tap.
    EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(93, "02")}));
    EXPECT_FALSE(strip()->floatingTile()->isVisible());
    EXPECT_EQ(strip()->size(), QSize(480, 124));
    // The scroll lock must be off again after the drop.
    EXPECT_FALSE(strip()->flick()->scrollLock);

    // Dropped at viewport x 100: nothing.
    screen()->changePendingProcessCallId(255);
    finger->press(start);
    finger->drag(start, start + QPoint(0, 100), 100);
    ASSERT_TRUE(strip()->floatingTile()->isVisible());
    const QPoint miss = viewport->mapTo(window, QPoint(100, 150));
    finger->move(miss);
    finger->release(miss);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(strip()->floatingTile()->isVisible());
}

TEST_F(PendingTest, TransferOffersTheHeldCalls)
{
    activeWithHeld({call(2, 3, "015Bea\\n"), call(2, 8, "015Bea\\n"), call(3, 3, "0142003\\n"),
                    call(3, 8, "0142003\\n")});
    // The second of the three buttons, Transfer, with its middle at (239, 192).
    tap({188 + 51, 166 + 26});
    ComboBoxList *list = screen()->getCallList();
    ASSERT_TRUE(list->isVisible());
    CallScreenListModel *rows = screen()->getCallListModel();
    // Row 0 is the fixed "New number" entry and the two held calls follow it.
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(rows->getText(0), "New number");
    EXPECT_EQ(list->m_titleLabel->getText(), "Transfer to");
    GrabToPng(window, "callscreen_transfer_list");
    // The order of the held calls is left open: if Bea is in row 1 the other call is in 3 - 1 = 2,
    // and the other way round.
    int bea = rows->getText(1) == "Bea" ? 1 : 2;
    EXPECT_EQ(rows->getText(3 - bea), "2003");
    // A choice is an index set first and the signal emitted afterwards; the signal carries no row
    // of its own.
    list->m_selectedOptionIndex = bea;
    emit list->sigOptionClicked();
    // Choosing a held call sends feature 101 with that call, and the pop-up closes and drops its
    // rows, so the next opening fills them anew.
    EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(101, "02")}));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(rows->rowCount(), 0);
    // Conference: "New number" asks for a new number.
    tap({188 + 104 + 51, 166 + 26});
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->m_titleLabel->getText(), "Conference with");
    list->m_selectedOptionIndex = 0;
    emit list->sigOptionClicked();
    // "ff" is 255, no call: the request itself goes out as feature 83 without naming a held one.
    EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(83, "ff")}));
    // Closing without a choice sends nothing.
    tap({188 + 104 + 51, 166 + 26});
    emit list->sigClosePopUpList();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(rows->rowCount(), 0);
}

// A tap on the held tile, then the PBX's answer with the active call's
// state alone (no facility line) ends the request: Transfer still offers
// the held call.
TEST_F(PendingTest, TransferAfterATileTapOffersTheHeldCall)
{
    activeWithHeld({call(2, 3, "015Bea\\n"), call(2, 8, "015Bea\\n")});
    const int held = tileOf(2);
    ASSERT_GE(held, 0);
    tap(tileAt(held));
    ASSERT_EQ(sent(), std::vector<std::string>({FeatureFrame(92, "02")}));
    // A record without a 029 line ends the request and leaves the buttons as they are, so the
    // Transfer tap below still finds its target.
    pbx({call(1, 4)});
    EXPECT_EQ(strip()->getProcessCallId(), 255);
    EXPECT_FALSE(screen()->getIsOGProcessing());
    tap({188 + 51, 166 + 26});
    ComboBoxList *list = screen()->getCallList();
    ASSERT_TRUE(list->isVisible());
    CallScreenListModel *rows = screen()->getCallListModel();
    // "New number" and Bea: the earlier tap must not have taken the held call out of the offer.
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->getText(1), "Bea");
    list->m_selectedOptionIndex = 1;
    emit list->sigOptionClicked();
    EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(101, "02")}));
}

TEST_F(PendingTest, OneTouchTransferIcon)
{
    // The target has to be stored before the call comes up, so that the icon shows with it.
    ASSERT_TRUE(gOneTouchTransferDb->submitViewData("555"));
    activeWithHeld({});
    Image *icon = screen()->getOneTouchTranfer();
    ASSERT_TRUE(icon->isVisible());
    GrabToPng(window, "callscreen_onetouch_on");
    tap(icon->mapTo(window, QPoint(icon->width() / 2, icon->height() / 2)));
    const std::vector<std::string> out = sent();
    ASSERT_EQ(out.size(), 1u);
    // Only the head is compared: 07, then feature 6c in hex, which is 108, then 00.
    EXPECT_EQ(out[0].substr(0, 6), "076c00");
    // The icon locks itself after the tap and dims to 0.3, so a second tap cannot send the
    // transfer twice; the response flag below unlocks it.
    EXPECT_FALSE(icon->isEnabled());
    EXPECT_FLOAT_EQ(icon->getOpacity(), 0.3f);
    GrabToPng(window, "callscreen_onetouch_off");
    tap(icon->mapTo(window, QPoint(icon->width() / 2, icon->height() / 2)));
    EXPECT_TRUE(sent().empty());
    gCallHandlerDb->setOneTouchTransferResponseFlag();
    EXPECT_TRUE(icon->isEnabled());
    EXPECT_FLOAT_EQ(icon->getOpacity(), 1.0f);
}

TEST_F(PendingTest, ConferencePageRowsAndButtons)
{
    // Watches the model for the whole test. In Warning mode a broken model rule is logged and does
    // not fail the test.
    QAbstractItemModelTester tester(page()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // A local conference of three calls in state 13.
    pbx({call(1, 3), call(1, 13, "015Ann\\n0142001\\n"), call(2, 3), call(2, 13, "0142002\\n"), call(3, 3),
         call(3, 13, "015Cy\\n0580\\n")});
    ASSERT_EQ(box()->getActiveCallState(), 13);
    // A tap on the active-call box in state 13 opens the conference page.
    tap({240, 52 + 6 + 40});
    ASSERT_TRUE(screen()->getIsDetailConferenceView());
    ASSERT_TRUE(page()->isVisible());
    ASSERT_EQ(page()->getRowCount(), 3);
    // Three rows of 50 px fit, so the list is exactly as high as its rows and needs no scroll bar.
    EXPECT_EQ(page()->list()->height(), 150);
    EXPECT_FALSE(page()->indicator()->isVisible());
    EXPECT_FALSE(page()->noParty()->isVisible());
    QStringList names;
    for (int r = 0; r < 3; ++r)
        names << page()->model()->data(page()->model()->index(r), 34).toString();
    EXPECT_TRUE(names.contains("Private"));
    GrabToPng(window, "callscreen_conference_local");

    // Row 1's private button: 66 with that row's call.
    sent();
    // Row 1 spans y 50 to 99, so 75 is its middle; x 445 is the middle of the 50 px button that
    // starts at 420.
    const QPoint button = page()->list()->mapTo(window, QPoint(445, 75));
    tap(button);
    // Asked from the model, because the order of the rows is not fixed here.
    const quint8 id = page()->model()->callIdAt(1);
    char frame[16];
    // 0x42 is 66, the private feature, followed by 00 and the call in two hex digits; for call 2
    // the frame is "07420002".
    std::snprintf(frame, sizeof frame, "074200%02x", id);
    EXPECT_EQ(sent(), std::vector<std::string>({frame}));
    // Pressed on the button, moved off, released: nothing.
    finger->press(button);
    finger->move(button - QPoint(200, 0));
    finger->release(button - QPoint(200, 0));
    EXPECT_TRUE(sent().empty());
    // The name part sends nothing.
    tap(page()->list()->mapTo(window, QPoint(100, 75)));
    EXPECT_TRUE(sent().empty());
    page()->slotBackClicked();
    EXPECT_FALSE(page()->isVisible());
    EXPECT_TRUE(screen()->getCallViewContainer()->isVisible());
}

// A language change rereads the conference page's title and its empty
// text.
TEST_F(PendingTest, ConferencePageFollowsTheLanguage)
{
    // An in-memory translation with two entries, enough to tell translated from untranslated
    // texts.
    class Catalogue : public QTranslator {
    public:
        QString translate(const char *, const char *source, const char *, int) const override
        {
            const QString text = QString::fromUtf8(source);
            if (text == "Conference")
                return QStringLiteral("Konferenz");
            if (text == "No party")
                return QStringLiteral("Niemand");
            // A null string means no translation, so Qt falls back to the source text for the rest
            // of the window.
            return QString();
        }
        // A QTranslator without a loaded file counts as empty, and installTranslator() reports
        // failure for an empty one.
        bool isEmpty() const override { return false; }
    } german;
    ConferenceCallModel *parties = gCallHandlerDb->getConferenceCallModel();
    parties->clearList();
    // No parties in a multi-party conference is the state in which the page shows its empty text.
    parties->setMultiPartyConfEnable(true);
    parties->refresh();
    screen()->setIsDetailConferenceView(true);
    ASSERT_EQ(page()->noParty()->getText(), "No party");
    ASSERT_EQ(page()->title()->titleLine()->getText(), "Conference");
    QCoreApplication::installTranslator(&german);
    // The slot is called directly, so the texts are checked right after it without waiting for an
    // event.
    window->slotLanguageChange();
    EXPECT_EQ(page()->noParty()->getText(), "Niemand");
    EXPECT_EQ(page()->title()->titleLine()->getText(), "Konferenz");
    // The way back counts too: with the translator gone the page has to return to the source
    // texts.
    QCoreApplication::removeTranslator(&german);
    window->slotLanguageChange();
    EXPECT_EQ(page()->noParty()->getText(), "No party");
    EXPECT_EQ(page()->title()->titleLine()->getText(), "Conference");
}

TEST_F(PendingTest, ConferencePageSizes)
{
    // Six rows would need 300 px, more than the 226 the list may take, so both cases end at that
    // height with the scroll bar shown.
    struct Case {
        int parties;
        int height;
        bool bar;
    } cases[] = {{6, 226, true}, {25, 226, true}};
    ConferenceCallModel *parties = gCallHandlerDb->getConferenceCallModel();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parties);
        parties->clearList();
        for (int i = 0; i < c.parties; ++i) {
            ConferenceCall member{quint8(i), QStringLiteral("P%1").arg(i), QString::number(3000 + i), false};
            parties->insertCallData(&member);
        }
        parties->setMultiPartyConfEnable(true);
        parties->refresh();
        screen()->setIsDetailConferenceView(true);
        // The page stops at 20 rows: 25 parties give 20, 6 give 6.
        EXPECT_EQ(page()->getRowCount(), qMin(c.parties, 20));
        EXPECT_EQ(page()->list()->height(), c.height);
        // Asked relative to the page, so the answer does not depend on the page itself being on
        // show.
        EXPECT_EQ(page()->indicator()->isVisibleTo(page()), c.bar);
        if (c.parties == 6) {
            screen()->setZvalue(1);
            GrabToPng(window, "callscreen_conference_multiparty");
        }
    }
    parties->clearList();
    parties->refresh();
    EXPECT_TRUE(page()->noParty()->isVisibleTo(page()));
    screen()->setZvalue(1);
    GrabToPng(window, "callscreen_conference_no_party");
}

// --- Conference rows as painted ---

// The page's background lies within 30 of the separator's colour.
bool Near(QColor a, QColor b)
{
    // Each channel may differ by up to 11. The separator's red is 67, so 78 still matches and 79
    // does not; a much wider tolerance would take the background for the separator.
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12
           && std::abs(a.blue() - b.blue()) < 12;
}

// Share of a 50 x 50 picture's clearly lit and clearly clear pixels that
// the shot shows alike at `at`: lit ones in the picture's colour, clear
// ones not.
double PictureMatch(const QImage &shot, QPoint at, const QString &file)
{
    const QImage pic = QIcon(imagePathPrefix + file).pixmap(50, 50).toImage();
    QColor ink;
    // The first fully opaque pixel gives the picture's colour, and both loops end as soon as it is
    // found.
    for (int y = 0; y < pic.height() && !ink.isValid(); ++y)
        for (int x = 0; x < pic.width() && !ink.isValid(); ++x)
            if (pic.pixelColor(x, y).alpha() == 255)
                ink = pic.pixelColor(x, y);
    int seen = 0, alike = 0;
    // Runs over the picture's real size, since QIcon may return a pixmap smaller than the one
    // asked for.
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const int alpha = pic.pixelColor(x, y).alpha();
            // Half-transparent edge pixels blend with the background and say nothing clear, so
            // alpha 31 to 219 is left out of both counts.
            if (alpha > 30 && alpha < 220)
                continue;
            ++seen;
            // Compares two yes-or-no answers: a lit pixel must have the ink's colour and a clear
            // one must not. A plain patch in the ink's colour therefore does not pass as a match.
            alike += (alpha >= 220) == Near(shot.pixelColor(at + QPoint(x, y)), ink) ? 1 : 0;
        }
    // With no pixel counted, as for a picture that did not load, the share is 0.0, which fails a
    // check that expects a match.
    return seen != 0 ? double(alike) / seen : 0.0;
}

// Rows of pixels in [x0, x1) x [y0, y1) holding a pixel near the colour:
// first and last, or -1.
std::pair<int, int> InkRows(const QImage &shot, QRect area, QColor colour)
{
    int first = -1, last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Near(shot.pixelColor(x, y), colour)) {
                // The first hit sets both ends and later rows only move the last one. Ink in rows
                // 10 to 14 gives {10, 14}; the break ends the current row only.
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

// Each row of a local and a multi-party conference as it reaches the
// screen: separator, name and number lines in their colours and places,
// the conference's own button picture, the pressed picture only on the
// row whose button the finger holds; "No party" once the parties are gone.
TEST_F(PendingTest, ConferenceRowsAsPainted)
{
    enum Lines { TwoLines, CentredName, CentredNumber };
    const QColor white("#FFFFFF"), grey("#99acbf"), line("#435a6d");
    // An empty text list keeps the calls of the case before, so the order of the cases matters. In
    // the multi-party texts 044 opens a party, with 019 its name and 018 its number. Party 04 has
    // neither and still paints one white line.
    struct Case {
        const char *what;
        QStringList texts;  // PBX call texts
        bool multi;
        QPoint press;   // list viewport point held during the shot; (0, 0) none
        int pressedRow; // row whose button shows pressed
        std::vector<Lines> rows;
    } cases[] = {
        {"local",
         {call(1, 3), call(1, 13, "015Ann\\n0142001\\n"), call(2, 3), call(2, 13, "0142002\\n"), call(3, 3),
          call(3, 13, "015Cy\\n0580\\n")},
         false, {}, -1, {TwoLines, CentredNumber, CentredName}},
        {"local, row 1's button held", {}, false, {445, 75}, 1, {TwoLines, CentredNumber, CentredName}},
        {"local, row 1's name held", {}, false, {100, 75}, -1, {TwoLines, CentredNumber, CentredName}},
        {"multi-party",
         {call(1, 15, "04401\\n019Ann\\n0182001\\n04402\\n0182002\\n04403\\n019Cy\\n04404\\n")},
         true, {}, -1, {TwoLines, CentredNumber, CentredName, CentredName}},
        {"multi-party, row 3's button held", {}, true, {445, 175}, 3,
         {TwoLines, CentredNumber, CentredName, CentredName}},
        {"multi-party, row 0's name held", {}, true, {100, 25}, -1,
         {TwoLines, CentredNumber, CentredName, CentredName}},
    };
    // Indexed by the multi flag: false picks the Private picture, true the Remove picture.
    const QString kinds[] = {QStringLiteral("Private"), QStringLiteral("Remove")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.texts.isEmpty())
            pbx(c.texts);
        screen()->setIsDetailConferenceView(true);
        ASSERT_TRUE(page()->isVisible());
        ASSERT_EQ(page()->getRowCount(), int(c.rows.size()));
        QWidget *viewport = page()->list()->viewport();
        const QPoint origin = viewport->mapTo(window, QPoint(0, 0));
        if (c.press != QPoint())
            finger->press(origin + c.press);
        // Taken while the finger is still down, since the pressed picture is gone after the
        // release.
        const QImage shot = window->grab().toImage();
        if (c.press != QPoint()) {
            // Leaving the button before the release sends nothing.
            finger->move(origin + QPoint(200, c.press.y()));
            finger->release(origin + QPoint(200, c.press.y()));
        }
        for (int r = 0; r < int(c.rows.size()); ++r) {
            SCOPED_TRACE(r);
            // Rows are 50 px high, so row r starts at 50 * r with its separator at 49; the check
            // at 47 proves that the line is thin.
            const QPoint top = origin + QPoint(0, 50 * r);
            EXPECT_TRUE(Near(shot.pixelColor(top + QPoint(200, 49)), line)) << "separator";
            EXPECT_FALSE(Near(shot.pixelColor(top + QPoint(200, 47)), line));
            // All four pictures are compared, not just the expected one. The gap between 0.97 and
            // 0.9 keeps a look-alike from passing for the right picture.
            for (bool multi : {false, true})
                for (bool pressed : {false, true}) {
                    const QString file = QStringLiteral("ConferenceParty_%1%2.png")
                                             .arg(kinds[multi], pressed ? QStringLiteral("_Press") : QString());
                    const double match = PictureMatch(shot, top + QPoint(420, 0), file);
                    // A pressedRow of -1 equals no row, so the normal picture is then expected
                    // everywhere.
                    if (multi == c.multi && pressed == (r == c.pressedRow))
                        EXPECT_GT(match, 0.97) << file.toStdString();
                    else
                        EXPECT_LT(match, 0.9) << file.toStdString();
                }
            // Covers x 15 to 404 and y 1 to 47, which keeps the button at 420 and the separator at
            // 49 out of the search for text.
            const QRect text(top + QPoint(15, 1), QSize(390, 47));
            const auto [whiteTop, whiteBottom] = InkRows(shot, text, white);
            const auto [greyTop, greyBottom] = InkRows(shot, text, grey);
            ASSERT_GE(whiteTop, 0) << "a line in white";
            if (c.rows[r] == TwoLines) {
                EXPECT_LT(whiteBottom, top.y() + 27) << "name on top";
                EXPECT_GT(greyTop, top.y() + 28) << "number below it, dimmer";
            } else {
                EXPECT_EQ(greyTop, -1) << "no second line";
                // The middle of the ink may lie from 24 to 30 px below the row's top, which leaves
                // room for letters of different height.
                EXPECT_NEAR((whiteTop + whiteBottom) / 2.0, top.y() + 27, 3) << "one line, centred";
            }
        }
        // Covers the presses of this case too: holding a button or a name and leaving it must not
        // send a request.
        EXPECT_TRUE(sent().empty());
    }

    // The parties leave: no row is painted, "No party" stands in the middle.
    pbx({call(1, 15, "04501\\n04502\\n04503\\n04504\\n")});
    ASSERT_EQ(page()->getRowCount(), 0);
    const QImage empty = window->grab().toImage();
    const QPoint origin = page()->list()->viewport()->mapTo(window, QPoint(0, 0));
    // 200 px is the height of the four rows that stood here, so a separator left over from one of
    // them would be found.
    for (int y = 0; y < 200; ++y)
        EXPECT_FALSE(Near(empty.pixelColor(origin + QPoint(200, y)), line)) << y;
    EXPECT_LT(PictureMatch(empty, origin + QPoint(420, 0), QStringLiteral("ConferenceParty_Remove.png")), 0.9);
    const QPoint middle = page()->mapTo(window, QPoint(240, 136));
    // An 80 x 30 area around the middle of the 480 x 272 page, where the empty text has to stand.
    const auto [noTop, noBottom] = InkRows(empty, QRect(middle - QPoint(40, 15), QSize(80, 30)), white);
    ASSERT_GE(noTop, 0) << "\"No party\"";
    EXPECT_NEAR((noTop + noBottom) / 2.0, middle.y(), 3);
    GrabToPng(window, "callscreen_conference_emptied");
}

// Call records, answers, taps, holds and drags on the strip, detail
// buttons, pop-up choices and the conference page in random order: nothing
// crashes and every request for a call names one the GUI knows.
TEST_F(PendingTest, RandomWalk)
{
    // A fixed seed makes every run take the same walk, so a failing step can be repeated. Adding
    // or reordering draws changes all the steps after it.
    QRandomGenerator rng(59);
    // State 8 is listed three times, so held calls, which fill the strip, come up more often.
    const int states[] = {0, 3, 4, 8, 8, 8, 13, 14, 15, 16};
    const char *lists[] = {"078083061", "092099", "083061", "067", ""};
    // Requests whose first data byte is a call of the GUI (255: none).
    const int forCalls[] = {66, 67, 91, 92, 93, 94, 95, 99, 101};
    QSet<int> known;
    // An index below count() means that the handler has the call. This only adds ids, so a call
    // found earlier in the step stays in the set after it ends.
    const auto knownNow = [&]() {
        for (int id = 1; id <= 8; ++id)
            if (gCallHandlerDb->findlistIndexfromCallId(quint8(id)) < gCallHandlerDb->count())
                known.insert(id);
    };
    // Stays within the first quarter of the tiles, the ones at or near the visible start of the
    // row.
    const auto randomTile = [&]() { return tileAt(rng.bounded(PendingCallView::tileCount / 4)); };
    for (int step = 0; step < 800; ++step) {
        SCOPED_TRACE(step);
        known.clear();
        knownNow();
        // Draws 0 to 10; 9 and 10 fall to the default branch, which answers a running request.
        switch (rng.bounded(11)) {
        case 0: {
            QString more;
            if (rng.bounded(2))
                more += QStringLiteral("015Name%1\\n").arg(rng.bounded(9));
            if (rng.bounded(2))
                more += QStringLiteral("01420%1\\n").arg(rng.bounded(100), 2, 10, QLatin1Char('0'));
            if (rng.bounded(4) == 0)
                more += QStringLiteral("0580\\n");
            if (rng.bounded(4) == 0)
                more += QStringLiteral("023%1\\n").arg(QLatin1String(rng.bounded(2) ? "03" : "21"));
            more += QStringLiteral("029%1\\n").arg(QLatin1String(lists[rng.bounded(int(std::size(lists)))]));
            pbx({call(1 + rng.bounded(8), states[rng.bounded(int(std::size(states)))], more)});
            break;
        }
        // Two times in three the answer is 2, otherwise 1500.
        case 1: respond(rng.bounded(3) ? 2 : 1500); break;
        case 2: tap(randomTile()); break;
        case 3: finger->pressAndHold(randomTile()); break;
        case 4: {
            const QPoint from = randomTile();
            const QPoint to = from + QPoint(rng.bounded(201) - 100, rng.bounded(200));
            finger->press(from);
            finger->drag(from, to, 20);
            finger->release(to);
            // Finishes a running snap at once, so the next step meets a row at rest.
            if (strip()->snapLine()->state() == QTimeLine::Running)
                strip()->snapLine()->setCurrentTime(strip()->snapLine()->duration());
            break;
        }
        case 5:
            if (strip()->getIsDetailPendingCallView()) {
                Image *b = strip()->detailButton(1 + rng.bounded(2));
                tap(b->mapTo(window, QPoint(b->width() / 2, b->height() / 2)));
            } else {
                tap({rng.bounded(480), rng.bounded(272)});
            }
            break;
        case 6: {
            // Button middles for the different layouts the feature lists produce; a point with no
            // button under it is just another tap.
            const QPoint buttons[] = {{136, 192}, {240, 192}, {344, 192}, {189 + 51, 192}, {292 + 51, 192}};
            tap(buttons[rng.bounded(int(std::size(buttons)))]);
            ComboBoxList *list = screen()->getCallList();
            if (list->isVisible()) {
                if (rng.bounded(4) == 0) {
                    emit list->sigClosePopUpList();
                } else {
                    // Ranges from -1 to the last row: with three rows -1 to 2, so a confirmation
                    // with nothing selected is tried too.
                    list->m_selectedOptionIndex = rng.bounded(screen()->getCallListModel()->rowCount() + 1) - 1;
                    emit list->sigOptionClicked();
                }
            }
            break;
        }
        case 7:
            screen()->setIsDetailConferenceView(rng.bounded(3) != 0);
            if (page()->isVisible())
                tap(page()->list()->mapTo(window, QPoint(rng.bounded(2) ? 445 : 100, 25 + 50 * rng.bounded(4))));
            break;
        // Fires the response timer by hand, so the path for an answer that does not come is walked
        // without waiting.
        case 8: FireTimer(screen(), "responseWaitTmr"); break;
        default: respond(2); break;  // requests end more often than they start
        }
        // Collected again after the step, so a request may name a call that ended during it as
        // well as one that came up in it.
        knownNow();
        for (const std::string &f : sent()) {
            // Shorter frames have no place for a call, and only those that start with 07 are
            // feature requests.
            if (f.size() < 8 || f.compare(0, 2, "07") != 0)
                continue;
            // In "07420002" characters 2 and 3 give feature 0x42 = 66, and characters 6 and 7 give
            // call 2.
            const int feature = std::stoi(f.substr(2, 2), nullptr, 16);
            const int id = std::stoi(f.substr(6, 2), nullptr, 16);
            if (std::find(std::begin(forCalls), std::end(forCalls), feature) != std::end(forCalls)) {
                EXPECT_TRUE(id == 255 || known.contains(id)) << f;
            }
        }
    }
}

}  // namespace


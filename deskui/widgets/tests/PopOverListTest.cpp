// The pop-over list: box and arrow placement, taps against scrolls and
// holds, immediate and icon clicks, closing, and the painted rows.
#include "ComboBoxListModel.h"
#include "Image.h"
#include "ListView.h"
#include "PopOverList.h"
#include "Rectangle.h"
#include "ScrollBar.h"

#include "GuiTestKit.h"
#include "UiConstants.h"

#include <QImage>
#include <QScrollBar>

namespace {

// The data value is kept apart from the row number: row 2 carries 42, so a mix-up of the two
// cannot pass unnoticed.
ComboBoxListModel *Rows(QObject *parent, int n)
{
    auto *m = new ComboBoxListModel(parent);
    for (int r = 0; r < n; ++r)
        m->addModelData(QStringLiteral("Facility %1").arg(r), r + 40);
    return m;
}

class PopOverListTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The clock is made after the base fixture is up and deleted before the base is torn down;
        // keep the two orders mirrored.
        clock = new SteppedClock;
    }
    void TearDown() override
    {
        delete clock;
        GuiTest::TearDown();
    }
    // The call screen's facility list: 250 wide at x 130, arrow at 325,
    // opening upward with a bottom margin of 35.
    PopOverList *facilities(int rows, bool immediate = false, bool iconMode = false)
    {
        return new PopOverList(screen, 250, Rows(screen, rows), nullptr, 130, 325, 0, 35, true, immediate, iconMode);
    }
    // The home screen's presence list: 272 wide at x 2, arrow at 9, down
    // from y 54, model attached later.
    PopOverList *presence(int rows)
    {
        auto *p = new PopOverList(screen, 272, nullptr, nullptr, 2, 9, 54, 0, false, false, false);
        p->setListModel(Rows(screen, rows));
        return p;
    }
    // Gives a point in screen coordinates, which is what finger() takes. `x` counts from the left
    // of the list's viewport, and a negative value keeps the row's centre. visualRect() follows
    // the scroll position, so ask again after scrolling.
    QPoint rowPoint(PopOverList *p, int row, int x = -1)
    {
        ListView *v = p->listView();
        QRect r = v->visualRect(v->model()->index(row, 0));
        QPoint at = r.center();
        if (x >= 0)
            at.setX(x);
        return v->viewport()->mapTo(screen, at);
    }

    SteppedClock *clock = nullptr;
};

TEST_F(PopOverListTest, BoxAndArrowPlacement)
{
    // The box grows by 50 px a row up to four rows, plus a 1 px border above and below: 1 row
    // gives 52, 4 rows give 202, and 12 rows still give 202. The scroll indicator appears from the
    // fifth row, the first that does not fit.
    const struct {
        int rows;
        int boxHeight;
        int listHeight;
        bool indicator;
    } cases[] = {{0, 2, 0, false}, {1, 52, 50, false}, {4, 202, 200, false}, {5, 202, 200, true},
                 {12, 202, 200, true}};
    for (const auto &c : cases) {
        PopOverList *up = facilities(c.rows);
        EXPECT_EQ(up->geometry(), QRect(0, 0, 480, 272));
        // An upward list is placed from the panel's bottom: 272 less the box, the margin of 35 and
        // a further 12. Three rows give 272 - 152 - 35 - 12 = 73, the value checked after the
        // loop.
        EXPECT_EQ(up->background()->geometry(), QRect(130, 272 - c.boxHeight - 35 - 12, 250, c.boxHeight)) << c.rows;
        EXPECT_EQ(up->listView()->geometry(), QRect(1, 1, 248, c.listHeight)) << c.rows;
        // The arrow starts 2 px above the box's lower end and so overlaps its border. For three
        // rows that is 73 + 152 - 2 = 223.
        EXPECT_EQ(up->arrow()->pos(), QPoint(325, up->background()->y() + c.boxHeight - 2)) << c.rows;
        EXPECT_EQ(up->scrollIndicator()->isVisibleTo(up), c.indicator) << c.rows;
        EXPECT_EQ(up->optionCount(), c.rows);
        if (c.indicator) {
            // Ratio 200 / (50 n) and range 50 n - 200.
            EXPECT_EQ(up->scrollIndicator()->getThumbLength(), int(200.0f * (200.0f / float(50 * c.rows))) + 20);
            QScrollBar *bar = up->listView()->verticalScrollBar();
            EXPECT_EQ(bar->maximum(), 50 * c.rows - 200);
            bar->setValue(bar->maximum());
            // Scrolled to the end, the thumb must touch the last pixel row of the 200 px list,
            // which is 199 counted from 0.
            EXPECT_EQ(up->scrollIndicator()->getThumb()->geometry().bottom(), 199);
        }
        // Each list covers the whole panel, so it goes before the next one is built.
        delete up;
    }
    PopOverList *three = facilities(3);
    EXPECT_EQ(three->background()->geometry(), QRect(130, 73, 250, 152));
    EXPECT_EQ(three->arrow()->y(), 223);
    EXPECT_EQ(three->arrow()->getImageSource(), imagePathPrefix + "Down_Arrow.png");

    PopOverList *down = presence(3);
    EXPECT_EQ(down->background()->geometry(), QRect(2, 54, 272, 152));
    EXPECT_EQ(down->arrow()->getImageSource(), imagePathPrefix + "Up_Arrow.png");
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, so 54 here is the same
    // pixel row as the box's top edge.
    EXPECT_EQ(down->arrow()->geometry().bottom(), 54) << "the arrow's last row on the box's top border";
    EXPECT_EQ(down->arrow()->x(), 9);
}

TEST_F(PopOverListTest, WithoutAModelThereAreNoRows)
{
    // With no model the box shrinks to its two border rows and the list to height 0. Attaching a
    // null model afterwards has to be accepted as well.
    auto *p = new PopOverList(screen, 272, nullptr, nullptr, 2, 9, 54, 0, false, false, false);
    p->setOptionListCount(0);
    EXPECT_EQ(p->optionCount(), 0);
    p->resizeGeometry();
    EXPECT_EQ(p->background()->height(), 2);
    EXPECT_EQ(p->listView()->height(), 0);
    EXPECT_FALSE(p->scrollIndicator()->isVisibleTo(p));
    p->setListModel(nullptr);
    EXPECT_EQ(p->listView()->model(), nullptr);
}

// Every case gets a new list, so no timer, selection or scroll offset carries over. The recorder
// is read twice: once after the release, and once after the click delay timer was fired by hand.
TEST_F(PopOverListTest, TapsScrollsAndHolds)
{
    enum Gesture { Tap, Slide10, Slide11, Hold, OffTheEnd };
    const struct {
        const char *what;
        Gesture gesture;
        QStringList atRelease;
        bool clickLater;
    } cases[] = {
        {"tap: released at once, clicked 200 ms later", Tap, {"sigReleased()"}, true},
        {"10 px on the row is still a tap", Slide10, {"sigReleased()"}, true},
        {"11 px is not", Slide11, {"sigReleased()"}, false},
        {"held 800 ms: the hold, no click", Hold, {"sigPressAndHold()", "sigReleased()"}, false},
        {"released past the list's width", OffTheEnd, {"sigReleased()"}, false},
    };
    for (const auto &c : cases) {
        PopOverList *p = facilities(3);
        SignalRecorder r(p);
        const QPoint at = rowPoint(p, 1, 100);
        finger().press(at);
        if (c.gesture == Slide10 || c.gesture == Slide11) {
            finger().move(at + QPoint(0, -10));
            // Both moves are offsets from the press point, not from each other, so the finger ends
            // 10 or 11 px away in total and the pair brackets the tap limit.
            finger().move(at + QPoint(0, c.gesture == Slide10 ? -10 : -11));
        }
        if (c.gesture == Hold) {
            EXPECT_TRUE(FireTimer(p, "holdTimer"));
        }
        // The press is at x 100 of a 248 px wide list, so 160 px further right is x 260, beyond
        // its last column but still on the same row.
        if (c.gesture == OffTheEnd)
            finger().move(at + QPoint(160, 0));
        finger().release();
        DeliverPosted();
        EXPECT_EQ(r.entries(), c.atRelease) << c.what;
        EXPECT_FALSE(FireTimer(p, "holdTimer")) << c.what << ": no hold after the release";
        r.clear();
        // FireTimer's result doubles as the check that a click was pending: it must be false after
        // a slide, a hold or a release outside the list.
        EXPECT_EQ(FireTimer(p, "clickDelayTimer"), c.clickLater) << c.what;
        EXPECT_EQ(r.entries(), c.clickLater ? QStringList{"sigOptionClicked()"} : QStringList()) << c.what;
        if (c.clickLater) {
            EXPECT_EQ(p->selectedOptionIndex.row(), 1) << c.what;
        }
        // A slide can leave the scroller moving; the clock is stepped until it reports nothing
        // more to do, and then the list is deleted.
        while (clock->tick(p->scroller()))
            ;
        delete p;
    }
}

TEST_F(PopOverListTest, ChosenRowIsKnownAtTheRelease)
{
    PopOverList *p = facilities(4);
    // -2 marks that the slot did not run; -1 would not do, since an invalid QModelIndex reports
    // that as its row.
    int seen = -2;
    // The selection is read inside the slot, which proves it is set before sigReleased goes out
    // and does not wait for the delayed click.
    QObject::connect(p, &PopOverList::sigReleased, [&] { seen = p->selectedOptionIndex.row(); });
    finger().tap(rowPoint(p, 2));
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(p->listView()->currentIndex().row(), 2);
}

TEST_F(PopOverListTest, ImmediateClicksUntilTheFirstHide)
{
    PopOverList *p = facilities(3, true);
    SignalRecorder r(p);
    finger().tap(rowPoint(p, 0));
    // In immediate mode the click comes ahead of the release and needs no timer.
    EXPECT_EQ(r.entries(), QStringList({"sigOptionClicked()", "sigReleased()"}));
    p->setIsVisible(false);
    // Hiding resets the count to -1 and ends immediate mode. After showing again, resizeGeometry()
    // brings the count back from the model, but clicks now wait for the delay timer.
    EXPECT_EQ(p->optionCount(), -1);
    p->setIsVisible(true);
    p->resizeGeometry();
    EXPECT_EQ(p->optionCount(), 3);
    r.clear();
    finger().tap(rowPoint(p, 0));
    EXPECT_EQ(r.entries(), QStringList({"sigReleased()"}));
    EXPECT_TRUE(FireTimer(p, "clickDelayTimer"));
    EXPECT_EQ(r.entries(), QStringList({"sigReleased()", "sigOptionClicked()"}));
}

TEST_F(PopOverListTest, IconZoneInIconMode)
{
    // A 272 px box holds a 270 px list: the zone is its x 223 to 269.
    auto *p = new PopOverList(screen, 272, Rows(screen, 3), nullptr, 2, 9, 54, 0, false, false, true);
    ASSERT_EQ(p->listView()->width(), 270);
    SignalRecorder r(p);
    // 222 and 223 sit on either side of the zone's left edge, 269 is the list's last column and 0
    // its first. In icon mode the clicks arrive before the release, without the delay.
    const struct {
        int x;
        const char *signal;
    } cases[] = {{223, "sigIconClicked()"}, {222, "sigOptionClicked()"}, {269, "sigIconClicked()"},
                 {0, "sigOptionClicked()"}};
    for (const auto &c : cases) {
        r.clear();
        finger().tap(rowPoint(p, 1, c.x));
        EXPECT_EQ(r.entries(), QStringList({c.signal, "sigReleased()"})) << c.x;
    }
}

TEST_F(PopOverListTest, OutsidePressAndVisibility)
{
    PopOverList *p = presence(2);
    SignalRecorder r(p);
    // The box spans x 2 to 273 and starts at y 54, so this point is outside it both ways.
    finger().tap({400, 20});
    EXPECT_EQ(r.entries(), QStringList({"sigClosePopUpList()"}));
    EXPECT_EQ(rec.entries(), QStringList({"parent.press@400,20", "parent.release@400,20"}))
        << "the press goes on to the screen";
    r.clear();
    p->setIsVisible(false);
    p->setIsVisible(true);
    EXPECT_EQ(r.entries(), QStringList({"sigVisibleChanged(false)", "sigVisibleChanged(true)"}));

    // The home screen's opening sequence.
    p->listX = 2;
    p->arrowX = 9;
    p->setSelectedOptionIndex(p->listView()->model()->index(1, 0));
    p->setLastPosition();
    p->setPosition(p->selectedOptionIndex);
    // The count passed in does not override an attached model: its two rows still count, and row 1
    // stays current.
    p->setOptionListCount(0);
    EXPECT_EQ(p->optionCount(), 2);
    EXPECT_EQ(p->listView()->currentIndex().row(), 1);
}

// Leftmost column of the row with a pixel brighter than the box.
int LeftmostInk(const QImage &img, int top)
{
    // Columns form the outer loop, so the first hit is the leftmost. The 5 px skipped at both ends
    // of the row keep its edges out. The result is -1 for a blank row, which the callers' lower
    // bounds turn into a failure.
    for (int x = 0; x < img.width(); ++x)
        for (int y = top + 5; y < top + 45; ++y)
            if (qGray(img.pixel(x, y)) > 120)
                return x;
    return -1;
}

TEST_F(PopOverListTest, RowsWithAndWithoutPictures)
{
    auto *model = new ComboBoxListModel(screen);
    model->addModelData("Available", QString());                                 // Presence_Icon0
    model->addModelData("Meeting", imagePathPrefix + "Feature_Id_61.png");       // its picture
    model->addModelData("No picture", QStringLiteral(":/nowhere/missing.png"));  // none loads
    model->addModelData(QString(), imagePathPrefix + "Feature_Id_83.png");       // picture only
    // Twelve rows overflow the 200 px list, so the first four are painted while the list is
    // scrollable.
    for (int r = 4; r < 12; ++r)
        model->addModelData(QStringLiteral("Row %1").arg(r), QString());
    auto *p = new PopOverList(screen, 272, model, nullptr, 2, 9, 20, 0, false, false, false);
    ListView *v = p->listView();
    // Item views may put off their layout until the event loop runs; this forces it before the
    // grab.
    v->doItemsLayout();
    const QPoint origin = v->viewport()->mapTo(screen, QPoint(0, 0));
    const QImage img = screen->grab(QRect(origin, v->viewport()->size())).toImage();
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(QColor(img.pixel(100, row * 50 + 49)), QColor("#394652")) << row;
    // Pictures from 3 px in (their artwork has a margin), a text without
    // one 5 px in.
    for (int row : {0, 1, 3}) {
        EXPECT_GE(LeftmostInk(img, row * 50), 3) << row;
        EXPECT_LT(LeftmostInk(img, row * 50), 12) << row;
    }
    const int textOnly = LeftmostInk(img, 100);
    EXPECT_GE(textOnly, 5);
    EXPECT_LE(textOnly, 7);
    // Finds the rightmost ink halfway down row 3, which spans y 150 to 199. A blank row would
    // leave -1 and pass the limit, but the loop above has already required ink there.
    int right = -1;
    for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, 175)) > 120)
            right = x;
    EXPECT_LT(right, 40) << "a row without text shows its picture only";
}

// A feature's large picture (48 px) keeps to the icon place: a blank
// gutter stays between it and the text.
TEST_F(PopOverListTest, LargePictureStaysLeftOfTheText)
{
    auto *model = new ComboBoxListModel(screen);
    model->addModelData("Contacts", imagePathPrefix + "Feature_Id_6.png");
    model->addModelData("Meeting", imagePathPrefix + "Feature_Id_61.png");
    auto *p = new PopOverList(screen, 272, model, nullptr, 2, 9, 20, 0, false, false, false);
    ListView *v = p->listView();
    v->doItemsLayout();
    const QPoint origin = v->viewport()->mapTo(screen, QPoint(0, 0));
    const QImage img = screen->grab(QRect(origin, v->viewport()->size())).toImage();
    GrabToPng(screen, "popover_large_picture");
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        int ink = 0;
        // The strip is x 36 to 39, and the last two pixel rows are left out to keep clear of the
        // separator. One bright pixel is enough to fail.
        for (int y = row * 50; y < row * 50 + 48; ++y)
            for (int x = 36; x < 40; ++x)
                ink += qGray(img.pixel(x, y)) > 120 ? 1 : 0;
        EXPECT_EQ(ink, 0) << "picture or text in the gutter";
        // An empty gutter alone would also hold for a row with nothing painted; this demands ink.
        EXPECT_GE(LeftmostInk(img, row * 50), 3);
    }
}

}  // namespace

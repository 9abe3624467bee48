// The drop-down list: geometry by row count, telling taps from scrolls on
// the kinetic filter's reports, closing, and the painted rows.
#include "ComboBoxList.h"
#include "ComboBoxListDelegate.h"
#include "ComboBoxListModel.h"
#include "Rectangle.h"
#include "ScrollBar.h"
#include "TextLabel.h"

#include "GuiTestKit.h"

#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QTimer>

namespace {

// Holds one list for the whole test and a model that open() renews. Gestures go through the real
// touch path, while the clock is stepped by hand so that scrolling does not depend on the speed of
// the machine.
class ComboBoxListTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        clock = new SteppedClock;
        // As the main window builds the shared list.
        list = new ComboBoxList(screen, "Title", nullptr, false, false, false, false, false, false, false);
        list->visibleChanged(false);
    }
    void TearDown() override
    {
        // The model belongs to the fixture, not to the list. A Qt view lets go of a model that is
        // destroyed, so it can be deleted while still attached.
        delete model;
        delete clock;
        GuiTest::TearDown();
    }
    // Opens the list as a settings window does.
    void open(int rows, int chosen, bool doubleClickMode)
    {
        delete model;
        model = new ComboBoxListModel;
        for (int r = 0; r < rows; ++r)
            model->addModelData(QStringLiteral("Option %1").arg(r), r);
        // Hiding resets the chosen row and the double-click mode, so it has to come before they
        // are set below. Showing comes last, because the row count is taken and the chosen row
        // scrolled into place at that moment.
        list->visibleChanged(false);
        list->m_titleLabel->changeText("Ring Tune");
        list->SetModel(model);
        list->setSelectedOptionIndex(chosen);
        list->m_ownerName = "RingerTune";
        list->m_isDoubleClickMode = doubleClickMode;
        list->visibleChanged(true);
    }
    // Centre of a row on the screen, as the list shows it now.
    QPoint rowPoint(int row)
    {
        QListView *v = list->listView();
        // Takes the current scroll position into account, so ask again after scrolling. With six
        // unscrolled rows, row 2 has its centre at y 124 of the list; the box at 14 and the list
        // at 43 inside it make 181 on the screen.
        return v->viewport()->mapTo(screen, v->visualRect(model->index(row, 0)).center());
    }
    // Lets a coasting list run out.
    void settle()
    {
        // Each tick moves the scroller one step and returns false once it has come to rest.
        // Without this a gesture could start on a list still moving from the one before.
        while (clock->tick(list->scroller()))
            ;
    }

    SteppedClock *clock = nullptr;
    ComboBoxList *list = nullptr;
    ComboBoxListModel *model = nullptr;
};

TEST_F(ComboBoxListTest, BoxFollowsTheRowCount)
{
    // The list itself covers the whole 480 x 272 screen, which lets it catch presses outside the
    // box; only the box inside follows the rows.
    EXPECT_EQ(list->geometry(), QRect(0, 0, 480, 272));
    EXPECT_EQ(list->m_optionCount, 1) << "no model: 1";
    const struct {
        int rows;
        // The height is 44 px plus 50 for each row, up to four rows, and the box is centred. Two
        // rows give 144 px, so y is (272 - 144) / 2 = 64; from four rows on it stays at 244 px and
        // y 14.
        QRect box;
        int listHeight;
        // Four rows just fill the 200 px, so the indicator starts at five.
        bool indicator;
    } cases[] = {
        {1, {104, 89, 272, 94}, 50, false},   {2, {104, 64, 272, 144}, 100, false},
        {3, {104, 39, 272, 194}, 150, false}, {4, {104, 14, 272, 244}, 200, false},
        {5, {104, 14, 272, 244}, 200, true},  {6, {104, 14, 272, 244}, 200, true},
        {12, {104, 14, 272, 244}, 200, true},
    };
    for (const auto &c : cases) {
        open(c.rows, -1, false);
        EXPECT_EQ(list->box()->geometry(), c.box) << c.rows;
        EXPECT_EQ(list->listView()->geometry(), QRect(2, 43, 268, c.listHeight)) << c.rows;
        EXPECT_EQ(list->titleBox()->geometry(), QRect(2, 2, 268, 40)) << c.rows;
        EXPECT_EQ(list->scrollIndicator()->isVisible(), c.indicator) << c.rows;
        EXPECT_EQ(list->m_optionCount, c.rows);
        if (c.indicator == false)
            continue;
        // Ratio 180 / (n x 50): the thumb's length; range n x 50 - 200: the
        // scroll value that takes the thumb to the bottom.
        ScrollBar *s = list->scrollIndicator();
        // Six rows give 180 / 300 = 0.6, so 120 px and 20 more: 140. The cast cuts off fractions,
        // and the float steps are kept in the expected value so that rounding cannot make the two
        // differ.
        EXPECT_EQ(s->getThumbLength(), int(200.0f * float(180.0 / (c.rows * 50))) + 20) << c.rows;
        QScrollBar *bar = list->listView()->verticalScrollBar();
        EXPECT_EQ(bar->maximum(), c.rows * 50 - 200) << c.rows;
        bar->setValue(bar->maximum());
        // QRect::bottom() is the last row of pixels inside, so 199 is the end of a 200 px track.
        EXPECT_EQ(s->getThumb()->geometry().bottom(), 199) << c.rows;
        bar->setValue(0);
    }
}

TEST_F(ComboBoxListTest, OpeningScrollsTheChosenRowToTheTop)
{
    open(8, 3, false);
    // Three rows of 50 px lie above row 3. Row 7 below would need 350, but eight rows in a 200 px
    // view can scroll by 200 at most.
    EXPECT_EQ(list->listView()->verticalScrollBar()->value(), 150);
    open(8, 7, false);
    EXPECT_EQ(list->listView()->verticalScrollBar()->value(), 200) << "the view stops at its last rows";
    EXPECT_EQ(list->listView()->currentIndex().row(), 7);
    EXPECT_EQ(list->delegate()->selectedRow, 7);
}

// One gesture: a press on a row, then moves, timers and the release.
struct Step {
    enum Kind { Press, Move, Release, Timer } kind;
    int arg;           // row for a press, pixels for a move
    const char *timer; // timer to fire
};

Step press(int row) { return {Step::Press, row, nullptr}; }
// Relative to the last point of the finger; negative is up, which scrolls towards later rows.
Step move(int dy) { return {Step::Move, dy, nullptr}; }
Step release() { return {Step::Release, 0, nullptr}; }
// The name has to be the object name of a QTimer under the list, for that is how the test finds
// it.
Step fire(const char *timer) { return {Step::Timer, 0, timer}; }

// Plays each gesture as separate steps and compares signals and notes in one sequence. This pins
// not only what is reported but whether it comes at the release or at a timer.
TEST_F(ComboBoxListTest, TapsAndScrolls)
{
    // Six rows, row 0 chosen; the release note carries the chosen row, a
    // timer note says whether the timer ran.
    const struct {
        const char *what;
        bool doubleClickMode;
        QList<Step> steps;
        QStringList expected;
        int chosenAfter;
    } cases[] = {
        {"short tap on another row: chosen at release, reported 250 ms after the press",
         false,
         {press(2), release(), fire("clickDelayTimer")},
         {"release, chosen 2", "clickDelayTimer", "sigOptionClicked()"},
         2},
        {"short tap on the chosen row: reported at release",
         false,
         {press(0), release(), fire("clickDelayTimer")},
         {"sigOptionClicked()", "release, chosen 0", "clickDelayTimer idle"},
         0},
        {"held: pressed and chosen at 200 ms, hold at 700 ms, reported at release",
         false,
         {press(2), fire("pressDelayTimer"), fire("clickDelayTimer"), fire("pressAndHoldTimer"), release()},
         {"pressDelayTimer, chosen 2", "clickDelayTimer", "pressAndHoldTimer", "sigPressAndHold(2)",
          "sigOptionClicked()", "release, chosen 2"},
         2},
        {"held 200 ms, released before 250 ms: one report",
         false,
         {press(2), fire("pressDelayTimer"), release(), fire("clickDelayTimer")},
         {"pressDelayTimer, chosen 2", "sigOptionClicked()", "release, chosen 2", "clickDelayTimer idle"},
         2},
        {"10 px down is still a tap",
         false,
         {press(2), move(10), release(), fire("clickDelayTimer")},
         {"release, chosen 2", "clickDelayTimer", "sigOptionClicked()"},
         2},
        {"10 px up is still a tap",
         false,
         {press(2), move(-10), release(), fire("clickDelayTimer")},
         {"release, chosen 2", "clickDelayTimer", "sigOptionClicked()"},
         2},
        {"11 px up scrolls: nothing",
         false,
         {press(2), move(-11), release(), fire("clickDelayTimer")},
         {"release, chosen 0", "clickDelayTimer idle"},
         0},
        {"11 px down at the top cannot scroll: still nothing",
         false,
         {press(2), move(11), release(), fire("clickDelayTimer")},
         {"release, chosen 0", "clickDelayTimer"},
         0},
        {"shown pressed, then scrolled: no choice, the earlier one stands",
         false,
         {press(2), fire("pressDelayTimer"), move(-30), release(), fire("clickDelayTimer")},
         {"pressDelayTimer, chosen 2", "release, chosen 0", "clickDelayTimer idle"},
         0},
        {"held to the hold, then scrolled: the hold only",
         false,
         {press(2), fire("pressDelayTimer"), fire("pressAndHoldTimer"), move(-30), release()},
         {"pressDelayTimer, chosen 2", "pressAndHoldTimer", "sigPressAndHold(2)", "release, chosen 0"},
         0},
        {"double-click mode, tap on a new row: reported at release",
         true,
         {press(2), release(), fire("clickDelayTimer")},
         {"sigOptionClicked()", "release, chosen 2", "clickDelayTimer idle"},
         2},
        {"double-click mode, tap on the chosen row: confirmed 200 ms after release",
         true,
         {press(0), release(), fire("clickDelayTimer")},
         {"release, chosen 0", "clickDelayTimer", "sigItemDoubleClicked()"},
         0},
        {"double-click mode, chosen row held 200 ms: confirmed at release",
         true,
         {press(0), fire("pressDelayTimer"), release()},
         {"pressDelayTimer, chosen 0", "sigItemDoubleClicked()", "release, chosen 0"},
         0},
        {"double-click mode, 11 px: nothing",
         true,
         {press(0), move(-11), release(), fire("clickDelayTimer")},
         {"release, chosen 0", "clickDelayTimer idle"},
         0},
    };
    for (const auto &c : cases) {
        // Every case starts from a fresh opening with row 0 chosen, so a choice left by the
        // previous gesture cannot leak in.
        open(6, 0, c.doubleClickMode);
        // Created after the opening, so that the signals of hiding and showing stay out of the
        // entries.
        SignalRecorder r(list);
        r.clear();
        QPoint at;
        for (const Step &s : c.steps) {
            // Gives each step its own time, 10 ms after the last. The timers are fired by name in
            // their own steps, so the times in the case titles need not really pass.
            clock->advance(10);
            switch (s.kind) {
            case Step::Press:
                // Read once, at the press. The rows may scroll under the finger later, so moves
                // add to this point instead of asking for the row again.
                at = rowPoint(s.arg);
                finger().press(at);
                break;
            case Step::Move:
                at += QPoint(0, s.arg);
                finger().move(at);
                break;
            case Step::Release:
                finger().release(at);
                // Anything the release has posted to the event queue must run before the chosen
                // row is read for the note.
                DeliverPosted();
                r.note(QStringLiteral("release, chosen %1").arg(list->m_selectedOptionIndex));
                break;
            case Step::Timer: {
                const QString name = QString::fromLatin1(s.timer);
                QTimer *t = list->findChild<QTimer *>(name);
                ASSERT_NE(t, nullptr) << s.timer;
                // This timer changes the chosen row, so the note is written after it has run. The
                // other timers are noted first, which puts the signals they cause behind their
                // name in the list.
                if (name == "pressDelayTimer") {
                    FireTimer(list, name);
                    r.note(QStringLiteral("pressDelayTimer, chosen %1").arg(list->m_selectedOptionIndex));
                } else {
                    // The state has to be read before firing. It separates two cases that both
                    // report nothing: 11 px up scrolls and leaves the timer idle, 11 px down at
                    // the top leaves it running without a report.
                    r.note(t->isActive() ? name : name + " idle");
                    FireTimer(list, name);
                }
                break;
            }
            }
        }
        EXPECT_EQ(r.entries(), c.expected) << c.what;
        EXPECT_EQ(list->m_selectedOptionIndex, c.chosenAfter) << c.what;
        // The list's own index and the view's current row must agree, also after a scroll has
        // taken a choice back.
        EXPECT_EQ(list->listView()->currentIndex().row(), c.chosenAfter) << c.what;
        // No row may stay drawn as pressed once the finger is up, whichever way the gesture ended.
        EXPECT_FALSE(list->delegate()->pressed) << c.what;
        EXPECT_TRUE(list->isVisible()) << c.what << ": only the receiver hides the list";
        settle();
    }
}

TEST_F(ComboBoxListTest, DoubleClickModeFirstTapPreviewsSecondConfirms)
{
    // With -1 nothing is chosen, so the first tap finds a new row and is reported at the release
    // without a timer.
    open(3, -1, true);
    SignalRecorder r(list);
    finger().tap(rowPoint(1));
    EXPECT_EQ(r.entries(), QStringList({"sigOptionClicked()"}));
    EXPECT_EQ(list->m_selectedOptionIndex, 1);
    r.clear();
    finger().tap(rowPoint(1));
    // The second tap is on the chosen row and waits for the timer; a report at the release would
    // confirm too early.
    EXPECT_TRUE(r.entries().isEmpty());
    EXPECT_TRUE(FireTimer(list, "clickDelayTimer"));
    EXPECT_EQ(r.entries(), QStringList({"sigItemDoubleClicked()"}));
}

TEST_F(ComboBoxListTest, ScrollingReachesTheLaterRows)
{
    open(8, 0, false);
    QScrollBar *bar = list->listView()->verticalScrollBar();
    SignalRecorder r(list);
    const QPoint from = rowPoint(3);
    finger().press(from);
    // Twelve moves of 10 px each. The drag stays inside the list: it starts at y 174 and ends at
    // 54.
    finger().drag(from, from - QPoint(0, 120), 12);
    finger().release();
    // The first 10 px are the tap's slack and do not scroll.
    EXPECT_EQ(bar->value(), 110);
    // The list may coast on after the release. It has to rest before rowPoint(5) is asked, or the
    // row would move away from the point. Row 5 lies at 250 to 299, so any scroll value from 100
    // to 200 shows it whole.
    settle();
    r.clear();
    finger().tap(rowPoint(5));
    FireTimer(list, "clickDelayTimer");
    EXPECT_EQ(r.entries(), QStringList({"sigOptionClicked()"}));
    EXPECT_EQ(list->m_selectedOptionIndex, 5);
    EXPECT_EQ(model->getData(list->m_selectedOptionIndex), "Option 5");
}

TEST_F(ComboBoxListTest, ARowlessPressChoosesNothing)
{
    open(3, 1, false);
    // Taken while the row exists: once the model is empty its index is invalid and has no
    // rectangle to aim at.
    const QPoint last = rowPoint(2);
    // The screen empties the model while the list is open.
    model->clearModel();
    SignalRecorder r(list);
    finger().tap(last);
    FireTimer(list, "clickDelayTimer");
    EXPECT_TRUE(r.entries().isEmpty()) << r.entries().join(' ').toStdString();
    // A row that was pressed before does not come back either.
    model->addModelData("Again", 0);
    finger().tap(rowPoint(0));
    // Emptied again with a row just tapped and its click timer not fired, so the list has a
    // remembered row that no longer exists. The tap that follows hits no row and must not report
    // the old one.
    model->clearModel();
    r.clear();
    finger().tap(last);
    FireTimer(list, "clickDelayTimer");
    EXPECT_TRUE(r.entries().isEmpty()) << r.entries().join(' ').toStdString();
}

TEST_F(ComboBoxListTest, OutsidePressesAskToClose)
{
    // Two rows put the box at x 104 to 375 and y 64 to 207, with the title from y 66 to 105. So
    // (200, 80) is in the title, while (30, 30) and (450, 250) are outside the box.
    open(2, 0, false);
    SignalRecorder r(list);
    // Title bar: stays open, no signal.
    finger().tap({200, 80});
    EXPECT_TRUE(r.entries().isEmpty());
    // Outside the box: only the request; the list stays until hidden.
    finger().tap({30, 30});
    EXPECT_EQ(r.entries(), QStringList({"sigClosePopUpList()"}));
    EXPECT_TRUE(list->isVisible());
    r.clear();
    finger().tap({450, 250});
    EXPECT_EQ(r.entries(), QStringList({"sigClosePopUpList()"}));
}

TEST_F(ComboBoxListTest, HidingResetsTheOpening)
{
    open(3, 2, true);
    list->m_isPreviewPlaying = true;
    list->comboVisibleChanged(true);
    SignalRecorder r(list);
    list->visibleChanged(false);
    EXPECT_EQ(r.entries(), QStringList({"sigVisibleChanged()"}));
    EXPECT_FALSE(list->isVisible());
    // The reset matters because the main window shares one list: a choice or mode left behind
    // would show up in the next window that opens it.
    EXPECT_EQ(list->m_selectedOptionIndex, -1);
    EXPECT_EQ(list->delegate()->selectedRow, -1);
    EXPECT_FALSE(list->m_isDoubleClickMode);
    EXPECT_FALSE(list->m_keepOptionCount);
    EXPECT_FALSE(list->listView()->currentIndex().isValid());
    // Because of this the list can be shown again below without SetModel() and still count three
    // rows.
    EXPECT_EQ(list->listView()->model(), model) << "the model stays attached";
    r.clear();
    // Works while the list is hidden too: the signal does not depend on an opening or a chosen
    // row.
    list->emitDoubleClickOption();
    EXPECT_EQ(r.entries(), QStringList({"sigItemDoubleClicked()"}));

    // The option count: the model's, or the opener's while kept.
    list->m_optionCountOverride = 9;
    list->comboVisibleChanged(true);
    list->visibleChanged(true);
    // The opener's 9 wins over the three rows of the model, for this opening only. Hiding drops
    // the wish to keep it, so the next opening counts the model again, although the override still
    // holds 9.
    EXPECT_EQ(list->m_optionCount, 9);
    list->visibleChanged(false);
    list->visibleChanged(true);
    EXPECT_EQ(list->m_optionCount, 3);
}

TEST_F(ComboBoxListTest, SelectionWithoutAModelOnlyRecords)
{
    // There are no rows to check the index against, so it is stored as given and must not touch
    // the view.
    list->setSelectedOptionIndex(4);
    EXPECT_EQ(list->m_selectedOptionIndex, 4);
    list->SetModel(nullptr);
    EXPECT_EQ(list->listView()->model(), nullptr);
    open(2, 5, false);
    EXPECT_FALSE(list->listView()->currentIndex().isValid()) << "outside the rows: no current row";
}

// Colour of a pixel of the list's rows.
QColor Pixel(const QImage &img, int x, int y)
{
    // A QColor made from a QRgb ignores the alpha and is opaque, so it compares equal to colours
    // written as "#rrggbb".
    return QColor(img.pixel(x, y));
}

bool HasColour(const QImage &img, QRect area, const QColor &c)
{
    // Needs an exact match. Smoothed edges of letters have mixed colours, so one fully covered
    // pixel of the text has to do.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Pixel(img, x, y) == c)
                return true;
    return false;
}

// Rightmost column of the area with a pixel other than the fill.
int RightmostInk(const QImage &img, QRect area, const QColor &fill)
{
    // Stays -1 when the area holds nothing but the fill, which the test uses to say that nothing
    // is drawn there. The area must leave out the separator line, as that would count as ink.
    int right = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Pixel(img, x, y) != fill)
                right = qMax(right, x);
    return right;
}

TEST_F(ComboBoxListTest, RowPainting)
{
    open(4, 1, false);
    // Gives row 3 a text too long for the row. It comes before the pressed index is taken, because
    // a QModelIndex should not be kept across a change of the model.
    model->addModelDataAtIndex(QString("A ring tune with a name far wider than the row can show"), 3, 3);
    // Set directly instead of by a touch, so that a pressed row and a different chosen row can be
    // seen in one picture.
    list->delegate()->pressed = true;
    list->delegate()->pressedIndex = model->index(2, 0);
    QListView *view = list->listView();
    // The view normally lays out its rows later, from the event loop. Doing it now makes the
    // picture show the changed rows.
    view->doItemsLayout();
    const QPoint origin = view->viewport()->mapTo(screen, QPoint(0, 0));
    // Cut to the viewport, so picture coordinates are those of the rows: row r covers y from r x
    // 50 to r x 50 + 49.
    const QImage img = screen->grab(QRect(origin, view->viewport()->size())).toImage();
    const QColor normal("#22313e"), pressed("#325361"), line("#394652"), blue("#5b8ff0"), white("#FFFFFF");
    // Row 0 normal, row 1 chosen, row 2 pressed, row 3 long text.
    EXPECT_EQ(Pixel(img, 5, 5), normal);
    EXPECT_EQ(Pixel(img, 5, 105), pressed);
    for (int row = 0; row < 4; ++row) {
        // The separator is the last pixel line of each row. The text and mark areas below are 48
        // or 49 px high to stay clear of it.
        EXPECT_EQ(Pixel(img, 100, row * 50 + 49), line) << row;
        // Only the pressed row changes its fill. Chosen row 1 keeps the normal one and is told
        // apart by its text colour and mark.
        EXPECT_EQ(Pixel(img, 0, row * 50 + 20), row == 2 ? pressed : normal) << row;
    }
    const QRect text0(15, 0, 200, 49), text1(15, 50, 200, 49), text2(15, 100, 200, 49);
    EXPECT_TRUE(HasColour(img, text0, white));
    EXPECT_FALSE(HasColour(img, text0, blue));
    EXPECT_TRUE(HasColour(img, text1, blue)) << "the chosen row's text is blue";
    EXPECT_FALSE(HasColour(img, text1, white));
    EXPECT_TRUE(HasColour(img, text2, blue)) << "the pressed row's text is blue";
    // The mark only on the chosen row.
    EXPECT_GE(RightmostInk(img, QRect(238, 50, 30, 49), normal), 238);
    // Same columns in a row that is not chosen: -1 means not a single pixel is drawn there.
    EXPECT_EQ(RightmostInk(img, QRect(238, 0, 30, 49), normal), -1);
    // The long text ends within 230 px of its start.
    const int right = RightmostInk(img, QRect(15, 150, 253, 48), normal);
    // The lower bound proves that the text is drawn and uses the width; without it an empty row,
    // with -1, would pass the upper bound of 245.
    EXPECT_GT(right, 200);
    EXPECT_LE(right, 15 + 230);
}

}  // namespace

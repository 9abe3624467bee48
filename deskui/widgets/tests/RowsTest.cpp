/*
 * Checks the list row widgets: where their parts sit, which colours and texts they show in each
 * state, and how they answer touches. The touch families go through one table runner, which plays
 * a gesture step by step and compares the press picture and the signals so far after each step.
 * The last part puts three touchable rows in a scrolled list and checks that a scroll between
 * press and release suppresses the click. Rows are children of the shared screen and live for one
 * case, either on the stack or deleted by hand, so that they do not cover the next one.
 */
#include "Flickable.h"
#include "Image.h"
#include "RowElement14.h"
#include "RowElementType7.h"
#include "RowElementType9.h"
#include "RowElementTypes.h"
#include "Separator.h"
#include "TextLabel.h"

#include "GuiTestKit.h"
#include "ScrolledList.h"
#include "UiConstants.h"

#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

namespace {

class RowsTest : public GuiTest {};

// Right edge and vertical centre of a widget's box.
QPoint RightCentre(const QWidget *w)
{
    // x + width is one past the last column, unlike QRect::right(). A picture that ends 15 short
    // of a 480 wide row therefore gives 465. The halved height rounds down.
    return QPoint(w->x() + w->width(), w->y() + w->height() / 2);
}

TEST_F(RowsTest, TwoLineRowLayout)
{
    // The y of a hidden line is checked as well: with one line the second is invisible but stays
    // at 24. An empty main text does not centre the second line; the two-line positions are kept.
    const struct {
        const char *what;
        QString main;
        QString second;
        bool mainShown;
        bool secondShown;
        int mainY;
        int secondY;
    } cases[] = {
        {"one line, centred", "Always", "", true, false, 13, 24},
        {"two lines", "Busy", "to 2104", true, true, 3, 24},
        {"only a second line", "", "to 2104", false, true, 3, 24},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RowElement14 row(screen, c.main, c.second, false, true);
        EXPECT_EQ(row.geometry(), QRect(0, 0, 410, 50));
        EXPECT_EQ(row.mainLine()->isVisible(), c.mainShown);
        EXPECT_EQ(row.secondLine()->isVisible(), c.secondShown);
        EXPECT_EQ(row.mainLine()->y(), c.mainY);
        EXPECT_EQ(row.secondLine()->y(), c.secondY);
        EXPECT_FALSE(row.setIndicator()->isVisible());
        EXPECT_FALSE(row.pressPicture()->isVisible());
    }
    RowElement14 row(screen, QStringLiteral("No Answer"), QString(), true, true);
    // Changing a label's text makes the row lay itself out again. The positions expected after
    // such a change, 2 and 26, differ from the 3 and 24 of a row built with both texts.
    row.secondLabel()->changeText(QStringLiteral("to voicemail"));
    EXPECT_EQ(row.mainLine()->y(), 2);
    EXPECT_EQ(row.secondLine()->y(), 26);
    EXPECT_TRUE(row.secondLine()->isVisible());
    row.mainLabel()->changeText(QString());
    EXPECT_FALSE(row.mainLine()->isVisible()) << "a line is shown only with text";
    // With both texts empty the row falls back to the one-line position, although the main line
    // itself is hidden.
    row.secondLabel()->changeText(QString());
    EXPECT_EQ(row.mainLine()->y(), 13);

    // A resize must carry the parts along: the one pixel separator goes to the last row, 45 - 1 =
    // 44, and the indicator is centred at 45 / 2 = 22. The flag given at construction keeps the
    // indicator visible until changeSetFlag clears it.
    row.resizeGeometry(480, 45);
    EXPECT_EQ(row.separator()->geometry(), QRect(0, 44, 480, 1));
    EXPECT_EQ(RightCentre(row.setIndicator()), QPoint(465, 22));
    EXPECT_EQ(row.mainLine()->size(), QSize(350, 21));
    EXPECT_EQ(row.secondLine()->size(), QSize(350, 21));
    EXPECT_TRUE(row.setIndicator()->isVisible());
    row.changeSetFlag(false);
    EXPECT_FALSE(row.setIndicator()->isVisible());
}

TEST_F(RowsTest, RowTypeGeometry)
{
    RowElementType7 seven(screen, QStringLiteral("Ringtones and Alerts"),
                          QStringLiteral("Customize the ringer tunes and alert notifications"), true);
    EXPECT_EQ(seven.size(), QSize(480, 50));
    EXPECT_EQ(seven.headerLine()->pos(), QPoint(15, 1));
    EXPECT_EQ(seven.hintLine()->pos(), QPoint(15, 25));
    EXPECT_EQ(seven.content().separator()->geometry(), QRect(0, 49, 480, 1));

    RowElementType8 eight(screen, QStringLiteral("Header"), QStringLiteral("Hint"));
    // QRect::bottom() is the last row inside the box, so 1 is added to get the edge below it.
    EXPECT_EQ(eight.hintLabel()->geometry().bottom() + 1, 36);
    EXPECT_EQ(eight.hintLabel()->x(), 15);
    EXPECT_EQ(eight.separator()->geometry(), QRect(0, 49, 480, 1));

    const QString back = imagePathPrefix + QStringLiteral("Back_Button_Normal.png");
    RowElementType1 one(screen, 0, 60, 200, 50, QStringLiteral("#333333"), back,
                        QStringLiteral("A text far too long to fit in the little row beside its picture"), true);
    // Stops the test here if the picture did not load at its expected width, since the checks that
    // follow rest on it.
    ASSERT_EQ(one.picture()->width(), 30);
    EXPECT_EQ(one.picture()->pos(), QPoint(4, 3));
    EXPECT_EQ(one.textLabel()->x(), 30);
    // The text has to be shortened to fit 200 - 34 = 166 pixels. The lower bound of 156 catches a
    // label that was cut much shorter than needed, while leaving room for the width of one
    // character.
    EXPECT_LE(one.textLabel()->width(), 200 - 34);
    EXPECT_GT(one.textLabel()->width(), 200 - 34 - 10);
    EXPECT_EQ(one.textLabel()->getTextColor(), QStringLiteral("#1ba1e2"));

    RowElementType2 two(screen, QStringLiteral("Alarm"), QStringLiteral("07:30"), false, false, 0, 120, 3);
    EXPECT_EQ(RightCentre(two.removePicture()), QPoint(277, 20));
    EXPECT_EQ(two.firstLabel()->pos(), QPoint(10, 2));
    // The height of the first label depends on the font, so it is read from the label instead of
    // being written as a number.
    EXPECT_EQ(two.secondLabel()->y(), 2 + two.firstLabel()->height() + 4);

    RowElementType3 three(screen, QStringLiteral("Alice"), QStringLiteral("Sales"), QStringLiteral("2104"),
                          QStringLiteral("*"), 0, false, false, false);
    // Adding (1, 1) turns the inclusive corner into the outer edge. The right text, the badge (249
    // + 16) and the status dot below (257 + 8) all end at x = 265.
    EXPECT_EQ(three.rightLabel()->geometry().bottomRight() + QPoint(1, 1), QPoint(265, 38));
    EXPECT_EQ(three.countBadge()->geometry(), QRect(249, 5, 16, 16));

    RowElementType6 six(screen, QStringLiteral("Bob"), 1);
    EXPECT_EQ(six.statusDot()->geometry(), QRect(257, 16, 8, 8));
    EXPECT_EQ(six.statusDot()->getFillColor(), QStringLiteral("#333333")) << "no dot before the first status";
}

// One row of each touch family, as a table runner sees it.
struct Family {
    const char *name;
    // The row is on the heap and the caller deletes it. The two callbacks below cast the row back
    // with static_cast, so they must name the same type that this one creates.
    std::function<QWidget *(QWidget *screen)> make;
    std::function<void(QWidget *row)> disable;
    std::function<bool(QWidget *row)> pictureShown;
    // True when the row keeps finger moves to itself, so that the parent sees none of them.
    bool keepsMoves;
};

enum Step { Press, Hold, MoveOut, MoveIn, Release, RightPress, RightRelease };

struct Gesture {
    const char *what;
    bool disabled;
    // Needs as many entries as the list of expectations below, because the runner reads both with
    // the same index.
    QList<Step> steps;
    // After each step: '+' or '-' for the press picture, then the signals
    // so far, comma-separated.
    QStringList after;
};

// Plays each gesture on a fresh row and compares after every step, so a signal that comes too
// early fails at its own step even if the final list is right. The signals are not cleared between
// steps, so the expectations accumulate. parentLog must be the recorder that watches the screen.
void RunTouchTable(GuiTest *, Finger &finger, QWidget *screen, SignalRecorder &parentLog, const Family &family,
                   const QList<Gesture> &gestures)
{
    // The row is moved to y = 100 and is 50 high, so the first point is inside it at (200, 25) and
    // the second lies 50 below its lower edge.
    const QPoint in(200, 125), out(200, 200);
    for (const Gesture &g : gestures) {
        SCOPED_TRACE(std::string(family.name) + ": " + g.what);
        QWidget *row = family.make(screen);
        row->move(0, 100);
        if (g.disabled)
            family.disable(row);
        // Attached after the row has been disabled, so that only signals caused by the gesture are
        // counted.
        SignalRecorder r(row);
        parentLog.clear();
        for (int i = 0; i < g.steps.size(); ++i) {
            switch (g.steps[i]) {
            case Press: finger.press(in); break;
            case Hold: ExpireHoldTimers(screen); break;
            case MoveOut: finger.move(out); break;
            case MoveIn: finger.move(in); break;
            case Release: finger.release(); break;
            case RightPress: finger.pressButton(in, Qt::RightButton); break;
            case RightRelease: finger.releaseButton(in, Qt::RightButton); break;
            }
            SCOPED_TRACE(i);
            const QString expect = g.after.at(i);
            // The first character stands for the picture and the rest is the signal list.
            // "-sigPressed,sigRelease" means hidden picture and two signals; a lone "+" means
            // shown picture and no signal.
            EXPECT_EQ(family.pictureShown(row), expect.startsWith(QLatin1Char('+')));
            EXPECT_EQ(r.names().join(QLatin1Char(',')), expect.mid(1));
        }
        const bool movesSeen = parentLog.names().filter(QStringLiteral("parent.move")).isEmpty() == false;
        // Whether moves reach the parent is tested only for enabled rows and for gestures that
        // contain a move. Without the second condition a plain tap would look like a row that
        // keeps its moves.
        if (g.steps.contains(MoveOut) && g.disabled == false) {
            EXPECT_EQ(movesSeen, family.keepsMoves == false);
        }
        delete row;
    }
}

TEST_F(RowsTest, TouchTables)
{
    const Family two{"two-line row",
                     [](QWidget *s) { return new RowElement14(s, "Busy", "to 2104", false, true); },
                     [](QWidget *r) { static_cast<RowElement14 *>(r)->changeEnable(false); },
                     [](QWidget *r) { return static_cast<RowElement14 *>(r)->pressPicture()->isVisible(); }, false};
    const Family seven{"type 7",
                       [](QWidget *s) { return new RowElementType7(s, "Network", "Wired network", true); },
                       [](QWidget *r) { static_cast<RowElementType7 *>(r)->changeEnable(false); },
                       [](QWidget *r) {
                           Image *p = static_cast<RowElementType7 *>(r)->pressPicture();
                           // The picture may be null, which counts as not shown; the check runs
                           // after every step, for disabled rows too.
                           return p != nullptr && p->isVisible();
                       },
                       false};
    const Family nine{"type 9", [](QWidget *s) { return new RowElementType9(s, "Dial-in number", true); },
                      [](QWidget *r) { static_cast<RowElementType9 *>(r)->changeEnableFlag(false); },
                      [](QWidget *r) {
                          Image *p = static_cast<RowElementType9 *>(r)->pressPicture();
                          return p != nullptr && p->isVisible();
                      },
                      true};
    // One click of this row sends two signals, in this order.
    const QString click14 = QStringLiteral("sigClicked,sigRectClicked");
    // A hold clicks when its time runs out, while the picture stays up until the release, which
    // adds no second click. Leaving the row cancels the touch for good: coming back neither shows
    // the picture nor clicks.
    RunTouchTable(this, finger(), screen, rec, two,
                  {{"tap", false, {Press, Release}, {"+", "-" + click14}},
                   {"hold", false, {Press, Hold, Release}, {"+", "+" + click14, "-" + click14}},
                   {"slide out, release outside", false, {Press, MoveOut, Release}, {"+", "-", "-"}},
                   {"slide out and back", false, {Press, MoveOut, MoveIn, Release}, {"+", "-", "-", "-"}},
                   {"other button", false, {RightPress, RightRelease}, {"-", "-"}},
                   {"disabled", true, {Press, Hold, Release}, {"-", "-", "-"}}});
    // This family also reports press and release. In a tap the release comes before the click; a
    // hold hides the picture and clicks at once, and the later release is then silent. After
    // sliding out and back the release is reported, but no click.
    RunTouchTable(this, finger(), screen, rec, seven,
                  {{"tap", false, {Press, Release}, {"+sigPressed", "-sigPressed,sigRelease,sigClicked"}},
                   {"hold", false, {Press, Hold, Release},
                    {"+sigPressed", "-sigPressed,sigClicked", "-sigPressed,sigClicked"}},
                   {"slide out, release outside", false, {Press, MoveOut, Release},
                    {"+sigPressed", "-sigPressed", "-sigPressed,sigRelease"}},
                   {"slide out and back", false, {Press, MoveOut, MoveIn, Release},
                    {"+sigPressed", "-sigPressed", "-sigPressed", "-sigPressed,sigRelease"}},
                   {"other button", false, {RightPress, RightRelease}, {"-", "-"}},
                   {"disabled", true, {Press, Hold, Release}, {"-", "-", "-"}}});
    // This row does not look at the button, so the right one shows the picture and clicks like the
    // left one.
    RunTouchTable(this, finger(), screen, rec, nine,
                  {{"tap", false, {Press, Release}, {"+", "-sigClicked"}},
                   {"hold", false, {Press, Hold, Release}, {"+", "+sigClicked", "-sigClicked"}},
                   {"slide out, release outside", false, {Press, MoveOut, Release}, {"+", "-", "-"}},
                   {"slide out and back", false, {Press, MoveOut, MoveIn, Release}, {"+", "-", "-", "-"}},
                   {"other button, taken too", false, {RightPress, RightRelease}, {"+", "-sigClicked"}},
                   {"enabled flag cleared", true, {Press, Hold, Release}, {"-", "-", "-"}}});
}

TEST_F(RowsTest, HeaderRowDimsItsContentOnly)
{
    RowElementType7 row(screen, QStringLiteral("Wi-Fi"), QStringLiteral("Networks"), false);
    // A graphics effect covers a widget and its children, so it sits on the inner panel. On the
    // row itself it would dim the separator too.
    EXPECT_EQ(row.content().panel()->graphicsEffect(), row.content().effect());
    EXPECT_FLOAT_EQ(row.content().opacity(), 0.3f);
    EXPECT_EQ(row.graphicsEffect(), nullptr);
    // Samples the last line of the 50 pixel high row, where the separator lies.
    EXPECT_EQ(row.grab().toImage().pixelColor(240, 49), QColor("#435a6d")) << "the separator is never dimmed";
    EXPECT_FALSE(row.isEnabled());
    row.changeEnable(true);
    EXPECT_FLOAT_EQ(row.content().opacity(), 1.0f);
    EXPECT_TRUE(row.isEnabled());
    // Unlike the two-line row, this one does not move its header when the other text becomes
    // empty.
    row.changeHintText(QString());
    EXPECT_EQ(row.hintLabel()->getText(), QString());
    EXPECT_EQ(row.headerLine()->pos(), QPoint(15, 1));
}

TEST_F(RowsTest, RemovePictureReportsOncePerPress)
{
    // The row starts at y = 100, so the first point is (254, 20) inside it, on the picture.
    const QPoint pic(254, 120), outside(100, 200);
    const struct {
        const char *what;
        std::function<void(Finger &)> gesture;
        int reports;
    } cases[] = {
        {"tap", [&](Finger &f) { f.tap(pic); }, 1},
        {"hold", [&](Finger &f) { f.pressAndHold(pic); }, 1},
        {"release outside", [&](Finger &f) { f.press(pic); f.move(outside); f.release(outside); }, 0},
        {"slide out and back", [&](Finger &f) { f.press(pic); f.move(outside); f.move(pic); f.release(pic); }, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RowElementType2 row(screen, QStringLiteral("Alarm"), QStringLiteral("07:30"), false, false, 0, 100, 7);
        SignalRecorder r(&row);
        c.gesture(finger());
        // Builds a list with the same entry repeated, and an empty one for 0, so an extra signal
        // fails as well as a missing one. The 7 is the last constructor argument coming back in
        // the signal.
        EXPECT_EQ(r.entries(), QStringList(c.reports, QStringLiteral("sigRemoveImgClicked(7)")));
        // Checked after every gesture, including the release outside: the press picture must not
        // stay behind.
        EXPECT_EQ(row.removePicture()->getImageSource(),
                  imagePathPrefix + QStringLiteral("Alarm_Cancel_Button_Normal.png"));
    }
    RowElementType2 pressed(screen, QStringLiteral("Alarm"), QString(), false, true, 0, 100, 1);
    EXPECT_EQ(pressed.removePicture()->getImageSource(),
              imagePathPrefix + QStringLiteral("Alarm_Cancel_Button_Press.png"));
}

// Fill drawn at a point of the row away from texts and badge.
QColor FillAt(QWidget *row)
{
    return row->grab().toImage().pixelColor(150, 37);
}

TEST_F(RowsTest, SelectableRowColours)
{
    const QString black = "#000000", white = "#FFFFFF", grey = "#A0A0A0";
    // The first three colours hold while the finger is down and the last four after the release. A
    // selected type 3 row keeps its orange fill and black texts throughout, so pressing it shows
    // no change.
    const struct {
        const char *what;
        bool selected;
        bool builtPressed;
        QString pressedFill, pressedHeader, pressedRight;
        QString fill, header, second, right;
    } threes[] = {
        {"not selected", false, false, "#678099", black, grey, "#333333", white, grey, grey},
        {"selected", true, false, "#d9772f", black, black, "#d9772f", black, black, black},
        {"built pressed", false, true, "#678099", black, grey, "#333333", white, grey, grey},
    };
    for (const auto &c : threes) {
        SCOPED_TRACE(c.what);
        RowElementType3 row(screen, "Alice", "Sales", "2104", "", 0, false, c.selected, c.builtPressed);
        row.move(0, 100);
        // Building the row as pressed changes only the header colour here; the fill is still the
        // normal one. The real press and release that follow bring the row back to its ordinary
        // colours.
        if (c.builtPressed) {
            EXPECT_EQ(row.headerLabel()->getTextColor(), black);
            EXPECT_EQ(FillAt(&row), QColor("#333333"));
        }
        // The row is at y = 100, so this is the same spot that FillAt samples, (150, 37) in the
        // row.
        finger().press({150, 137});
        EXPECT_EQ(FillAt(&row), QColor(c.pressedFill));
        EXPECT_EQ(row.headerLabel()->getTextColor(), c.pressedHeader);
        EXPECT_EQ(row.rightLabel()->getTextColor(), c.pressedRight);
        finger().release();
        EXPECT_EQ(FillAt(&row), QColor(c.fill));
        EXPECT_EQ(row.headerLabel()->getTextColor(), c.header);
        EXPECT_EQ(row.secondLabel()->getTextColor(), c.second);
        EXPECT_EQ(row.rightLabel()->getTextColor(), c.right);
    }

    RowElementType10 ten(screen, "Line 1", "Idle", 0, 0, false, true, false);
    ten.move(0, 100);
    EXPECT_EQ(FillAt(&ten), QColor("#d9772f"));
    finger().press({150, 137});
    // Differs from type 3: a press covers the selected colour, and the release must bring it back.
    EXPECT_EQ(FillAt(&ten), QColor("#678099"));
    EXPECT_EQ(ten.headerLabel()->getTextColor(), black);
    finger().release();
    EXPECT_EQ(FillAt(&ten), QColor("#d9772f"));
    EXPECT_EQ(ten.secondLabel()->getTextColor(), black);
    // Changing the selection recolours fill and texts at once, without a touch, and the inner
    // panel has to follow the row's fill.
    ten.changeSelected(false);
    EXPECT_EQ(FillAt(&ten), QColor("#333333"));
    EXPECT_EQ(ten.headerLabel()->getTextColor(), white);
    EXPECT_EQ(ten.secondLabel()->getTextColor(), grey);
    EXPECT_EQ(ten.innerPanel()->getFillColor(), QStringLiteral("#333333"));
    ten.changeSelected(true);
    EXPECT_EQ(ten.innerPanel()->getFillColor(), QStringLiteral("#d9772f"));
    EXPECT_EQ(ten.headerLabel()->getTextColor(), black);
}

TEST_F(RowsTest, PictureRowAndStatusRowColours)
{
    const QString path = imagePathPrefix + QStringLiteral("Row_Press.png");
    const struct {
        bool marked;
        QString pressed;
        QString released;
    } fours[] = {{false, "#000000", "#FFFFFF"}, {true, "#1ba1e2", "#1ba1e2"}};
    for (const auto &c : fours) {
        RowElementType4 row(screen, path, QStringLiteral("Option"), c.marked, false);
        // Even a marked row starts with white text; its blue appears with the first press and then
        // stays after the release.
        EXPECT_EQ(row.textLabel()->getTextColor(), QStringLiteral("#FFFFFF"));
        finger().press({100, 25});
        EXPECT_EQ(row.textLabel()->getTextColor(), c.pressed);
        finger().release();
        EXPECT_EQ(row.textLabel()->getTextColor(), c.released);
    }

    // Statuses 2 and -1 share one look: no visible dot and grey text. Status 0 has a grey dot but
    // keeps white text.
    const struct {
        int status;
        QColor dot;
        QString text;
    } sixes[] = {{0, QColor("#666666"), "#FFFFFF"},
                 {1, QColor("#00c000"), "#FFFFFF"},
                 {2, QColor("#333333"), "#666666"},
                 {-1, QColor("#333333"), "#666666"}};
    for (const auto &c : sixes) {
        SCOPED_TRACE(c.status);
        RowElementType6 row(screen, QStringLiteral("Bob"), 1);
        row.currentStatusChanged(c.status);
        // A transparent dot shows the row's own fill.
        EXPECT_EQ(row.grab().toImage().pixelColor(261, 20), c.dot);
        EXPECT_EQ(row.textLabel()->getTextColor(), c.text);
        // currentStatusChanged alters the look only; getStatus still returns the constructor's
        // value.
        EXPECT_EQ(row.getStatus(), 1);
    }
}

TEST_F(RowsTest, BadgeArrowAndTexts)
{
    RowElementType3 row(screen, "Alice", "Sales", "21", "04", 5, true, false, false);
    EXPECT_TRUE(row.countBadge()->isVisible());
    EXPECT_EQ(row.countLabel()->getText(), QStringLiteral("10"));
    EXPECT_EQ(row.rightLabel()->getText(), QStringLiteral("2104"));
    EXPECT_EQ(row.arrowPicture(), nullptr) << "the flag alone makes no arrow";
    // Counts above 99 are shown as 99; zero and negative counts hide the badge.
    row.slotCountChanged(100);
    EXPECT_EQ(row.countLabel()->getText(), QStringLiteral("99"));
    row.slotCountChanged(0);
    EXPECT_FALSE(row.countBadge()->isVisible());
    // Puts a positive count in between, so that the -1 is tested from there and not from an
    // already hidden badge.
    row.slotCountChanged(3);
    row.slotCountChanged(-1);
    EXPECT_FALSE(row.countBadge()->isVisible());

    // Counts the arrow pictures among the direct children. arrowPicture() gives just one pointer
    // and could not reveal a second arrow or one left behind.
    auto arrows = [&] {
        int n = 0;
        for (Image *i : row.findChildren<Image *>(Qt::FindDirectChildrenOnly))
            n += i->getImageSource().endsWith(QStringLiteral("OptionButtonArrow.png"));
        return n;
    };
    row.optionButtonVisibleChanged(false);
    EXPECT_EQ(arrows(), 0);
    row.optionButtonVisibleChanged(true);
    // Asking twice must not add a second arrow on top of the first.
    row.optionButtonVisibleChanged(true);
    EXPECT_EQ(arrows(), 1);
    EXPECT_EQ(RightCentre(row.arrowPicture()), QPoint(279, 20));
    row.optionButtonVisibleChanged(false);
    // Read without a turn of the event loop, so the picture must leave the row immediately.
    EXPECT_EQ(arrows(), 0);

    RowElementType3 noFirst(screen, "", "Sales", "", "", 0, false, false, false);
    // With an empty first text the second one moves up into the header, and the second label is
    // left empty.
    EXPECT_EQ(noFirst.headerLabel()->getText(), QStringLiteral("Sales"));
    EXPECT_EQ(noFirst.headerLabel()->getFont().pixelSize(), 14);
    EXPECT_EQ(noFirst.secondLabel()->getText(), QString());

    RowElementType5 five(screen, "", "Second", "Right");
    EXPECT_EQ(five.headerLabel()->getText(), QStringLiteral("Second"));
    EXPECT_EQ(five.headerLabel()->getTextColor(), QStringLiteral("#FFFFFF"));
    // expandedTo takes the larger value in each direction, so this holds exactly when the header
    // is at least as large as the second label's size hint.
    EXPECT_EQ(five.headerLabel()->size(), five.secondLabel()->sizeHint().expandedTo(five.headerLabel()->size()));
    EXPECT_FALSE(five.secondLabel()->isVisible());
    RowElementType5 noSecond(screen, "Header", "", "Right");
    EXPECT_EQ(noSecond.headerLabel()->getText(), QStringLiteral("Header"));
    EXPECT_EQ(noSecond.secondLabel()->getText(), QString());
    EXPECT_EQ(noSecond.rightLabel()->geometry().bottomRight() + QPoint(1, 1), QPoint(265, 38));

    RowElementType10 ten(screen, "Line", "Idle", 0, 0, true, false, false);
    ten.arrowVisibleChanged(true);
    ten.arrowVisibleChanged(true);
    // The arrow is the sole direct picture child expected here, so a plain count is enough to rule
    // out a duplicate.
    EXPECT_EQ(ten.findChildren<Image *>(Qt::FindDirectChildrenOnly).size(), 1);
    ten.arrowVisibleChanged(false);
    EXPECT_EQ(ten.arrowPicture(), nullptr);
}

TEST_F(RowsTest, DisplayRowsIgnoreTouches)
{
    RowElementType8 row(screen, QStringLiteral("Header"), QStringLiteral("Hint"));
    row.move(0, 100);
    rec.clear();
    finger().tap({100, 120});
    EXPECT_EQ(rec.names().size(), 2) << "press and release reach the screen";
}

// Rows 14, 7 and 9 in a list scrolled by the kinetic filter.
class RowScrollTest : public GuiTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the list needs the screen as its parent; TearDown runs
        // in the opposite order, so the list is gone before the base cleans up.
        GuiTest::SetUp();
        list = new ScrolledList(screen);
        content = list->content;
    }
    void TearDown() override
    {
        delete list;
        GuiTest::TearDown();
    }
    QScrollBar *bar() { return list->bar(); }

    ScrolledList *list = nullptr;
    QWidget *content = nullptr;
};

// Runs each row through four combinations: scrolled or still, released at once or held. A click
// must come exactly when the list stood still.
TEST_F(RowScrollTest, DragScrollsTapClicks)
{
    RowElement14 *fourteen = new RowElement14(content, "Busy", "", false, true);
    fourteen->move(0, 150);
    RowElementType7 *seven = new RowElementType7(content, "Network", "Wired", true);
    seven->move(0, 200);
    RowElementType9 *nine = new RowElementType9(content, "Option", true);
    nine->move(0, 250);
    const struct {
        const char *what;
        QWidget *row;
        // Type 9 keeps the moves: the list scrolls on by itself (coasting).
        bool scrollByProgram;
    } cases[] = {{"two-line row", fourteen, false}, {"type 7", seven, false}, {"type 9", nine, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (bool scroll : {true, false}) {
            for (bool hold : {false, true}) {
                SCOPED_TRACE(std::string(scroll ? "scroll" : "still") + (hold ? " hold" : " tap"));
                // Must come before the mapping below, because scrolling moves the content and with
                // it the row's place on the screen.
                bar()->setValue(100);
                SignalRecorder r(c.row);
                QPoint at = c.row->mapTo(screen, QPoint(100, 25));
                finger().press(at);
                if (scroll && c.scrollByProgram) {
                    // A drag on this row would not reach the list, so the bar is moved directly
                    // while the finger is down.
                    bar()->setValue(130);
                } else if (scroll) {
                    finger().drag(at, at - QPoint(0, 30), 30);
                    // Keeps the release point where the drag ended.
                    at -= QPoint(0, 30);
                }
                // After a scroll the hold must not click either, so the timers are expired in both
                // situations.
                if (hold)
                    ExpireHoldTimers(screen);
                finger().release(at);
                // Events still waiting in the queue are handled first, so that a late click or
                // scroll is not missed.
                DeliverPosted();
                // Compares two booleans: the bar must have left 100 when scrolling was asked for
                // and must still be there when it was not.
                EXPECT_NE(bar()->value() == 100, scroll);
                EXPECT_EQ(r.names().count(QStringLiteral("sigClicked")), scroll ? 0 : 1);
            }
        }
    }
    // A drag on a type 9 row does not scroll the list.
    bar()->setValue(100);
    const QPoint at = nine->mapTo(screen, QPoint(100, 25));
    // The same 30 pixel drag that scrolls the list from the other two rows leaves it at 100 here.
    finger().press(at);
    finger().drag(at, at - QPoint(0, 30), 30);
    finger().release();
    EXPECT_EQ(bar()->value(), 100);
}

}  // namespace

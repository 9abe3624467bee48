/*
 * Checks a painted rectangle widget from three sides: the pixels it leaves on the screen, its
 * inner and outer geometry, and the signals it sends for touches and hover. The painting and touch
 * tests run tables, where a case builds a rectangle on the shared screen, acts on it, compares,
 * and deletes it so that the next case starts without it. The shared recorder logs the rectangle's
 * signals together with the mouse events that reach the parent, so the touch table also proves
 * that the rectangle passes events on as well as handling them.
 */
#include "Rectangle.h"
#include "TextLabel.h"

#include "GuiTestKit.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QImage>

#include <functional>

namespace {

class RectangleTest : public GuiTest {
protected:
    // The screen's pixels, painted over a black ground.
    QImage Shot()
    {
        // The Window colour is painted only when auto-fill is on; without it the translucent and
        // rounded cases would have no known ground to blend with.
        screen->setAutoFillBackground(true);
        QPalette pal = screen->palette();
        pal.setColor(QPalette::Window, Qt::black);
        screen->setPalette(pal);
        return screen->grab().toImage();
    }
};

struct PaintCase {
    const char *what;
    // Returns a heap object parented to the given widget; the test loop deletes it after sampling
    // one pixel.
    std::function<Rectangle *(QWidget *)> build;
    QPoint at;          // in screen coordinates
    const char *colour; // expected #rrggbb
};

// Compares channel by channel with a slack of 3, because blending rounds: white at 0.5 over black
// may come out as 127 or 128 against the expected 0x80. Alpha is not compared.
bool Near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

TEST_F(RectangleTest, PaintsFillBorderRadiusAndOpacity)
{
    // Each rectangle sits at (100, 100), size 60 x 40.
    auto plain = [](QWidget *p) {
        return new Rectangle(100, 100, 60, 40, "#304354", p, 0, 0, "#FFFFFF", 1.0f);
    };
    auto bordered = [](QWidget *p) {
        // Here 4 is the corner radius and 2 the border width, so columns 100 and 101 are red and
        // the fill starts at 102.
        return new Rectangle(100, 100, 60, 40, 4, "#ff0000", "#0000ff", p, 2, 1.0f);
    };
    auto squareInner = [](QWidget *p) {
        // With the radius equal to the border width nothing of the rounding is left for the inner
        // edge, so the fill reaches its very corner at (102, 102).
        return new Rectangle(100, 100, 60, 40, 2, "#ff0000", "#0000ff", p, 2, 1.0f);
    };
    auto half = [](QWidget *p) {
        auto *r = new Rectangle(100, 100, 60, 40, "#ffffff", p, 0, 0, "#ffffff", 0.5f);
        // The child is placed in its parent's coordinates, so it covers (140, 110) to (149, 119)
        // on the screen. One sample falls inside it and one outside, which shows that the parent's
        // 0.5 is not inherited.
        new Rectangle(40, 10, 10, 10, "#00ff00", r, 0, 0, "#00ff00", 1.0f);
        return r;
    };
    auto recoloured = [](QWidget *p) {
        // Starts with a red border, so that the sample at (100, 120) can tell whether setColor
        // drops the border or merely changes the fill.
        auto *r = new Rectangle(100, 100, 60, 40, 0, "#ff0000", "#0000ff", p, 2, 1.0f);
        r->setColor("#304354");
        return r;
    };
    // The last painted pixel is start + size - 1, so 60 x 40 at (100, 100) ends at (159, 139) and
    // (160, 140) is already ground.
    const PaintCase cases[] = {
        {"plain: top-left pixel", plain, {100, 100}, "#304354"},
        {"plain: bottom-right pixel", plain, {159, 139}, "#304354"},
        {"plain: outside", plain, {160, 140}, "#000000"},
        {"bordered: border pixel", bordered, {101, 120}, "#ff0000"},
        {"bordered: first fill pixel", bordered, {102, 120}, "#0000ff"},
        {"bordered: rounded corner shows ground", bordered, {100, 100}, "#000000"},
        {"radius = border: inner corner is square", squareInner, {102, 102}, "#0000ff"},
        {"opacity 0.5: half white over black", half, {110, 130}, "#808080"},
        {"opacity 0.5: child stays opaque", half, {145, 115}, "#00ff00"},
        {"setColor: border gone", recoloured, {100, 120}, "#304354"},
        {"setColor: fill", recoloured, {130, 120}, "#304354"},
    };
    for (const PaintCase &c : cases) {
        Rectangle *r = c.build(screen);
        const QColor got = Shot().pixelColor(c.at);
        EXPECT_TRUE(Near(got, QColor(c.colour))) << c.what << ": got " << qPrintable(got.name());
        delete r;
    }
}

TEST_F(RectangleTest, InnerAndOuterRectangles)
{
    Rectangle r(5, 6, 60, 40, 4, "#ff0000", "#0000ff", screen, 2, 1.0f);
    // Both rectangles are in the widget's own coordinates, and QRect built from two points
    // includes both corners. The inner one is 2 in from each side: 59 - 2 = 57 and 39 - 2 = 37.
    EXPECT_EQ(r.getOuterRect(), QRect(QPoint(0, 0), QPoint(59, 39)));
    EXPECT_EQ(r.getInnerRect(), QRect(QPoint(2, 2), QPoint(57, 37)));
    EXPECT_EQ(r.geometry(), QRect(5, 6, 60, 40));
    r.move(30, 31);
    r.resetGeometry(20u, 10u);
    EXPECT_EQ(r.geometry(), QRect(30, 31, 20, 10)) << "two-value form keeps the current position";
    EXPECT_EQ(r.getInnerRect(), QRect(QPoint(2, 2), QPoint(17, 7)));
}

TEST_F(RectangleTest, SetOpacityRemovesAGraphicsEffect)
{
    Rectangle r(0, 0, 10, 10, "#ffffff", screen, 0, 0, "#ffffff", 1.0f);
    // The widget takes ownership of the effect, so the test does not delete it. setOpacity must
    // clear it and keep the opacity as the rectangle's own value.
    r.setGraphicsEffect(new QGraphicsOpacityEffect);
    r.setOpacity(0.5f);
    EXPECT_EQ(r.graphicsEffect(), nullptr);
    EXPECT_FLOAT_EQ(r.getOpacity(), 0.5f);
}

struct TouchCase {
    const char *what;
    std::function<void(Finger &)> gesture;
    // One merged list; entries starting with "parent." come from the screen, the rest from the
    // rectangle.
    QStringList expected;
};

TEST_F(RectangleTest, TouchSequences)
{
    // Rectangle at (100, 100) size 100 x 50; (120, 120) is inside at (20, 20).
    const QPoint in(120, 120);
    // The rectangle ends at x = 199, so this point is outside. The pressed widget still gets the
    // release, in its own coordinates: 300 - 100 = 200.
    const QPoint out(300, 120);
    const TouchCase cases[] = {
        {"tap inside",
         [&](Finger &f) { f.tap(in); },
         {"sigPressed()", "sigMousePressed(press@20,20)", "sigRectClicked()", "sigMouseClicked(release@20,20)",
          "sigRelease()", "sigMouseRelease(release@20,20)", "parent.press@120,120", "parent.release@120,120"}},
        {"hold then release inside: hold, then the click still comes",
         [&](Finger &f) { f.pressAndHold(in); },
         {"sigPressed()", "sigMousePressed(press@20,20)", "parent.press@120,120", "sigPressAndHold()",
          "sigRectClicked()", "sigMouseClicked(release@20,20)", "sigRelease()", "sigMouseRelease(release@20,20)",
          "parent.release@120,120"}},
        {"press, move out, release outside: no click, no hold",
         [&](Finger &f) {
             f.press(in);
             f.move(out);
             // The hold time runs out while the finger is outside, so a hold signal here would
             // mean that leaving did not cancel it.
             ExpireHoldTimers(f.grabber()->window());
             f.release(out);
         },
         {"sigPressed()", "sigMousePressed(press@20,20)", "parent.press@120,120", "parent.move@300,120",
          "sigRelease()", "sigMouseRelease(release@200,20)", "parent.release@300,120"}},
        {"press, out and back in, release inside: click, no hold",
         [&](Finger &f) {
             f.press(in);
             f.move(out);
             // Coming back restores the click but not the hold, so expiring the timers afterwards
             // must add nothing.
             f.move(in);
             ExpireHoldTimers(f.grabber()->window());
             f.release(in);
         },
         {"sigPressed()", "sigMousePressed(press@20,20)", "parent.press@120,120", "parent.move@300,120",
          "sigMouseMove()", "parent.move@120,120", "sigRectClicked()", "sigMouseClicked(release@20,20)",
          "sigRelease()", "sigMouseRelease(release@20,20)", "parent.release@120,120"}},
        {"double tap: second press arrives as a double click and presses again",
         [&](Finger &f) { f.doubleTap(in); },
         {"sigPressed()", "sigMousePressed(press@20,20)", "parent.press@120,120", "sigRectClicked()",
          "sigMouseClicked(release@20,20)", "sigRelease()", "sigMouseRelease(release@20,20)",
          "parent.release@120,120", "sigDoubleClicked()", "sigPressed()", "sigMousePressed(dblclick@20,20)",
          "parent.dblclick@120,120", "sigRectClicked()", "sigMouseClicked(release@20,20)", "sigRelease()",
          "sigMouseRelease(release@20,20)", "parent.release@120,120"}},
        {"right button: no signal, the parent still sees it",
         [&](Finger &f) {
             f.pressButton(in, Qt::RightButton);
             f.releaseButton(in, Qt::RightButton);
         },
         {"parent.press@120,120", "parent.release@120,120"}},
    };
    for (const TouchCase &c : cases) {
        auto *r = new Rectangle(100, 100, 100, 50, "#304354", screen, 0, 0, "#FFFFFF", 1.0f);
        // Drops the previous case's entries before the new rectangle's signals are added to the
        // same log.
        rec.clear();
        rec.watch(r);
        c.gesture(finger());
        // Parent notes are interleaved where they happen; compare as sets of
        // the rectangle's own order plus the parent's own order.
        QStringList own, parent, expOwn, expParent;
        // Splitting keeps the order within each group but gives up checking the order between
        // them. A tap, for example, becomes six own entries and two parent entries.
        for (const QString &e : rec.entries())
            (e.startsWith("parent.") ? parent : own) << e;
        for (const QString &e : c.expected)
            (e.startsWith("parent.") ? expParent : expOwn) << e;
        EXPECT_EQ(own, expOwn) << c.what;
        EXPECT_EQ(parent, expParent) << c.what;
        delete r;
    }
}

TEST_F(RectangleTest, HoverSignalOnlyForWatchedObjects)
{
    Rectangle r(0, 0, 10, 10, "#ffffff", screen, 0, 0, "#ffffff", 1.0f);
    QWidget other(screen);
    // Hover is reported through the event filter: the rectangle watches another widget and turns
    // its Enter and Leave into true and false.
    other.installEventFilter(&r);
    SignalRecorder hover(&r);
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(&other, &enter);
    QCoreApplication::sendEvent(&other, &leave);
    // The rectangle does not filter itself, so its own Enter must leave the log at two entries.
    // sendEvent is synchronous, so the log can be read straight away.
    QCoreApplication::sendEvent(&r, &enter);
    EXPECT_EQ(hover.entries(), QStringList({"sigMouseHover(true)", "sigMouseHover(false)"}));
}

}  // namespace

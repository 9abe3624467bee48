/*
 * Checks which signals a mouse area sends for taps, holds, slides and double taps, and with what
 * event and position. Positions in signals are relative to the area, while the parent records the
 * same touches in its own coordinates. The hold is triggered by expiring the timers by hand, so
 * the tests need not wait.
 */
#include "MouseArea.h"

#include "GuiTestKit.h"

#include <functional>

namespace {

class MouseAreaTest : public GuiTest {};

struct AreaCase {
    const char *what;
    std::function<void(Finger &)> gesture;
    QStringList expected;
};

TEST_F(MouseAreaTest, TouchSequences)
{
    // Area (100, 100, 100, 50); (120, 120) is (20, 20) inside.
    const QPoint in(120, 120);
    // Screen x 300 is 200 inside the area, beyond its width of 100.
    const QPoint out(300, 120);
    const AreaCase cases[] = {
        {"tap", [&](Finger &f) { f.tap(in); },
         {"sigMousePressEvent(press@20,20)", "sigMouseReleaseEvent(release@20,20)",
          "sigMouseClickedEvent(release@20,20)"}},
        {"hold, then release inside: hold with the latest copy, click still comes",
         [&](Finger &f) {
             f.press(in);
             // This small move stays inside, so the hold is still reported, with this move at
             // 25,21 and not the press at 20,20.
             f.move({125, 121});
             ExpireHoldTimers(screen);
             f.release({125, 121});
         },
         {"sigMousePressEvent(press@20,20)", "sigMouseMoveEvent(move@25,21)", "sigMousePressAndHoldEvent(move@25,21)",
          "sigMouseReleaseEvent(release@25,21)", "sigMouseClickedEvent(release@25,21)"}},
        {"out past the hold, release outside: release only",
         [&](Finger &f) {
             f.press(in);
             f.move(out);
             // The finger is outside when the time runs out, so no hold is sent, and the release
             // out there brings no click.
             ExpireHoldTimers(screen);
             f.release(out);
         },
         {"sigMousePressEvent(press@20,20)", "sigMouseMoveEvent(move@200,20)", "sigMouseReleaseEvent(release@200,20)"}},
        {"out and back in before the hold: hold reported",
         [&](Finger &f) {
             f.press(in);
             f.move(out);
             // Coming back before the time runs out is enough: what counts is where the finger is
             // at that moment, not whether it ever left.
             f.move(in);
             ExpireHoldTimers(screen);
         },
         {"sigMousePressEvent(press@20,20)", "sigMouseMoveEvent(move@200,20)", "sigMouseMoveEvent(move@20,20)",
          "sigMousePressAndHoldEvent(move@20,20)"}},
        {"right button is handled like any press",
         [&](Finger &f) {
             f.pressButton(in, Qt::RightButton);
             f.releaseButton(in, Qt::RightButton);
         },
         {"sigMousePressEvent(press@20,20)", "sigMouseReleaseEvent(release@20,20)",
          "sigMouseClickedEvent(release@20,20)"}},
        {"double tap: the double click presses again",
         [&](Finger &f) { f.doubleTap(in); },
         {"sigMousePressEvent(press@20,20)", "sigMouseReleaseEvent(release@20,20)",
          "sigMouseClickedEvent(release@20,20)", "sigMousePressEvent(dblclick@20,20)",
          "sigMouseReleaseEvent(release@20,20)", "sigMouseClickedEvent(release@20,20)"}},
    };
    // A new area for each case keeps press and hold state from carrying over. The parent's
    // recorder is emptied too, because the touches reach it as well.
    for (const AreaCase &c : cases) {
        auto *area = new MouseArea(100, 100, 100, 50, screen, true);
        SignalRecorder r(area);
        c.gesture(finger());
        EXPECT_EQ(r.entries(), c.expected) << c.what;
        delete area;
        rec.clear();
    }
}

TEST_F(MouseAreaTest, ParentOnlyFormCopiesTheParentsGeometry)
{
    QWidget page(screen);
    page.setGeometry(0, 46, 480, 226);
    MouseArea area(&page);
    // The numbers are copied unchanged although they now count from the page's own corner, so the
    // area begins 46 px down inside the page.
    EXPECT_EQ(area.geometry(), QRect(0, 46, 480, 226));
}

TEST_F(MouseAreaTest, TouchesGoOnToTheParent)
{
    MouseArea area(100, 100, 100, 50, screen, true);
    finger().tap({120, 120});
    // The area handles a touch and still lets it through. The parent reports 120,120, its own
    // coordinates, where the area would say 20,20.
    EXPECT_EQ(rec.entries(), QStringList({"parent.press@120,120", "parent.release@120,120"}));
}

}  // namespace

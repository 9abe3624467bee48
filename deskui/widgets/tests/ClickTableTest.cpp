// Every touch widget of the button group under the same gestures: which
// signals come in which order, and which touches reach the scroller behind
// (the screen records them as "parent.press" ...).
#include "Button.h"
#include "FeatureIcon.h"
#include "FeatureIconType1.h"
#include "IconButton.h"
#include "IconButtonPlainBg.h"
#include "MenuBarIcon.h"
#include "OptionButton.h"
#include "SoftDsskeyButton.h"
#include "Switch.h"

#include "GuiTestKit.h"
#include "UiConstants.h"

#include <functional>
#include <map>

namespace {

const QPoint at(100, 100);
// Left of and below a widget placed at (100, 100), yet still on the screen, so a finger moved here
// has left the widget.
const QPoint outside(5, 260);

// A widget at (100, 100) on the screen; disable() makes it disabled the
// way its owners do.
struct Made {
    QWidget *widget;
    // May replace the widget instead of changing it, as FeatureIconType1 does, so the pointer
    // above must not be relied on after this has run.
    std::function<void()> disable;
};

using Maker = std::function<Made(QWidget *screen, SignalRecorder &rec)>;

// Rectangle's touch signals, which the tab reports its clicks through.
void WatchRectangle(Rectangle *r, SignalRecorder &rec)
{
    // Qt calls slots in the order they were connected. These come after the constructor's own
    // connections, so a signal that the widget's own slot emits in response is noted before the
    // one that caused it. The lambdas hold rec by reference, so it has to outlive the widget.
    QObject::connect(r, &Rectangle::sigPressed, [&rec] { rec.note("sigPressed"); });
    QObject::connect(r, &Rectangle::sigRelease, [&rec] { rec.note("sigRelease"); });
    QObject::connect(r, &Rectangle::sigRectClicked, [&rec] { rec.note("sigRectClicked"); });
    QObject::connect(r, &Rectangle::sigPressAndHold, [&rec] { rec.note("sigPressAndHold"); });
}

template <class W>
Made Watched(W *w, SignalRecorder &rec, std::function<void()> disable)
{
    // Every widget goes to the same point, where the test later looks it up by position.
    w->move(at);
    rec.watch(w);
    return {w, disable};
}

const std::map<QString, Maker> &Makers()
{
    // Built once and kept. The makers capture nothing and get the screen and recorder as
    // arguments, so no widget or recorder of an earlier test is held here.
    static const std::map<QString, Maker> makers = {
        {"Button",
         [](QWidget *s, SignalRecorder &rec) {
             auto *w = new Button(s, 0, 0, 90, 46, "Save", "#FFFFFF");
             return Watched(w, rec, [w] { w->changeEnable(false); });
         }},
        {"IconButton",
         [](QWidget *s, SignalRecorder &rec) {
             auto *w = new IconButton(s, imagePathPrefix + "Backspace_Normal.png",
                                      imagePathPrefix + "Backspace_Press.png", "", 0, 0, 60, 46, "transparent",
                                      true, true);
             return Watched(w, rec, [w] { w->changeEnable(false); });
         }},
        {"IconButtonPlainBg",
         [](QWidget *s, SignalRecorder &rec) {
             auto *w = new IconButtonPlainBg(s, imagePathPrefix + "cf_day_inactive.png",
                                             imagePathPrefix + "cf_day_active.png", false, false, 0, 0, 60, 44,
                                             "#1D2E3D");
             // Watched() is not used here: only Rectangle's four signals are noted, and the move
             // to the common point is done by hand.
             WatchRectangle(w, rec);
             w->move(at);
             return Made{w, [w] { w->setEnabled(false); }};
         }},
        {"OptionButton",
         [](QWidget *s, SignalRecorder &rec) {
             auto *w = new OptionButton(s, "Daily", 3);
             return Watched(w, rec, [w] { w->setEnabled(false); });
         }},
        {"Switch",
         [](QWidget *s, SignalRecorder &rec) {
             auto *w = new Switch(0, 0, true, false, s);
             return Watched(w, rec, [w] { w->setEnable(false); });
         }},
        {"FeatureIcon",
         [](QWidget *s, SignalRecorder &rec) {
             auto *w = new FeatureIcon(s, 6, 2);
             // Disabling takes away only the click: the table still expects the press and release
             // signals from this icon, as it does from MenuBarIcon and FeatureIconType1. The other
             // widgets report nothing when disabled.
             return Watched(w, rec, [w] { w->changeEnable(false); });
         }},
        {"MenuBarIcon",
         [](QWidget *s, SignalRecorder &rec) {
             auto *w = new MenuBarIcon(s, 7, 1, false, true);
             // childAt() finds visible widgets only, so the icon has to be shown before the test
             // looks for it.
             w->show();
             return Watched(w, rec, [w] { w->changeEnable(false); });
         }},
        {"FeatureIconType1",
         [](QWidget *s, SignalRecorder &rec) {
             // Disabled at construction, as its owners make it.
             auto *w = new FeatureIconType1(s, 21, true, false);
             // The enabled icon is deleted and a disabled one is built in its place, at the same
             // point and watched by the same recorder. The captured w is dangling afterwards, so
             // this may run only once for each widget made.
             return Watched(w, rec, [w, s, &rec] {
                 delete w;
                 rec.clear();
                 auto *d = new FeatureIconType1(s, 21, false, false);
                 d->move(at);
                 rec.watch(d);
             });
         }},
        {"SoftDsskeyButton",
         [](QWidget *s, SignalRecorder &rec) {
             auto *w = new SoftDsskeyButton(0, 0, s, 4);
             return Watched(w, rec, [w] { w->changeEnable(false); });
         }},
    };
    return makers;
}

using Gesture = std::function<void(Finger &, QWidget *screen, QPoint in)>;

const std::map<QString, Gesture> &Gestures()
{
    // Each gesture gets a point inside the widget, in screen coordinates. "disabled" is the same
    // touch as "tap"; the difference is that the test calls disable() first.
    static const std::map<QString, Gesture> gestures = {
        {"tap", [](Finger &f, QWidget *, QPoint in) { f.tap(in); }},
        {"hold",
         [](Finger &f, QWidget *s, QPoint in) {
             f.press(in);
             // Runs the hold timers between press and release, so the test does not have to wait
             // for a real hold.
             ExpireHoldTimers(s);
             f.release(in);
         }},
        {"slide out",
         [](Finger &f, QWidget *, QPoint in) {
             f.press(in);
             // The move is delivered before the release, so a widget can react to being left.
             // IconButton does: it reports sigRelease here and once more at the real release.
             f.move(outside);
             f.release(outside);
         }},
        {"release outside",
         [](Finger &f, QWidget *, QPoint in) {
             f.press(in);
             // No move comes first, so the widget learns only from the release position that the
             // finger is elsewhere. That is why these rows have no "parent.move" and why
             // IconButton reports a single sigRelease.
             f.release(outside);
         }},
        {"slide out and back",
         [](Finger &f, QWidget *, QPoint in) {
             f.press(in);
             f.move(outside);
             // Tells two kinds of widget apart. Button and IconButton give up the click once the
             // finger has left; the other seven judge by where the release lands and still click.
             f.move(in);
             f.release(in);
         }},
        {"right button",
         [](Finger &f, QWidget *, QPoint in) {
             // The widgets must ignore this button but still let the scroller behind see the
             // touch. SoftDsskeyButton is the one exception in the table, with its release signal.
             f.pressButton(in, Qt::RightButton);
             f.releaseButton(in, Qt::RightButton);
         }},
        {"disabled", [](Finger &f, QWidget *, QPoint in) { f.tap(in); }},
    };
    return gestures;
}

// Names without arguments, the parent's touches without positions.
QStringList Names(const SignalRecorder &rec)
{
    QStringList out;
    // For a name without '@' indexOf() gives -1, and left(-1) returns the whole string, so the
    // widget's own signals pass unchanged.
    for (QString n : rec.names())
        out << n.left(n.indexOf('@'));
    return out;
}

struct ClickCase {
    // The key into Makers(), as gesture is the key into Gestures(). Both are looked up with at(),
    // which throws on an unknown name, so a misspelt row cannot pass unnoticed.
    const char *widget;
    const char *gesture;
    // The full list in order: a missing, extra or swapped entry fails the case.
    QStringList expected;
};

class ClickTableTest : public GuiTest {};

// Runs nine widgets through seven gestures. In every row the parent gets both the press and the
// release, whatever the widget does with them, so a list behind can scroll even when the finger
// starts on a button.
TEST_F(ClickTableTest, SignalsAndParentTouchesPerGesture)
{
    // The scroller sees the touch and the widget itself stays silent.
    const QStringList plain = {"parent.press", "parent.release"};
    // The widget's own signals come before the parent's touch, since the event reaches the parent
    // after the widget has handled it.
    const QStringList fiPress = {"sigPressedChanged", "sigPressEvent", "parent.press"};
    const QStringList fiRelease = {"sigPressedChanged", "sigReleaseEvent", "parent.release"};
    const QStringList mbPress = {"sigPressedChanged", "sigPressed", "parent.press"};
    // Without "parent.release", unlike the other release lists: this icon reports its click after
    // sigRelease but before the parent hears the release, so the rows add both themselves.
    const QStringList mbRelease = {"sigPressedChanged", "sigRelease"};
    const QStringList dssPress = {"sigDssKeyButtonPressed", "parent.press"};
    const QStringList dssRelease = {"sigDssKeyButtonReleased", "parent.release"};
    // Two moves, for leaving the widget and for coming back. A plain slide out has one.
    const QStringList moves = {"parent.move", "parent.move"};
    // Tap and hold are separate rows because they differ in order and count. Button clicks after
    // sigRelease on a tap but before it on a hold, where the hold itself clicks and the release
    // adds no second click. OptionButton clicks twice on a hold, and SoftDsskeyButton reports the
    // hold instead of a click.
    const ClickCase cases[] = {
        {"Button", "tap", {"sigPressed", "parent.press", "sigRelease", "sigRectClicked", "parent.release"}},
        {"Button", "hold", {"sigPressed", "parent.press", "sigRectClicked", "sigRelease", "parent.release"}},
        {"Button", "slide out", {"sigPressed", "parent.press", "parent.move", "sigRelease", "parent.release"}},
        {"Button", "release outside", {"sigPressed", "parent.press", "sigRelease", "parent.release"}},
        {"Button", "slide out and back", QStringList{"sigPressed", "parent.press"} + moves
                                             + QStringList{"sigRelease", "parent.release"}},
        {"Button", "right button", plain},
        {"Button", "disabled", plain},

        {"IconButton", "tap", {"sigPressed", "parent.press", "sigRelease", "sigRectClicked", "parent.release"}},
        {"IconButton", "hold", {"sigPressed", "parent.press", "sigRectClicked", "sigRelease", "parent.release"}},
        {"IconButton", "slide out",
         {"sigPressed", "parent.press", "sigRelease", "parent.move", "sigRelease", "parent.release"}},
        {"IconButton", "release outside", {"sigPressed", "parent.press", "sigRelease", "parent.release"}},
        {"IconButton", "slide out and back", QStringList{"sigPressed", "parent.press", "sigRelease"} + moves
                                                 + QStringList{"sigRelease", "parent.release"}},
        {"IconButton", "right button", plain},
        {"IconButton", "disabled", plain},

        {"IconButtonPlainBg", "tap",
         {"sigPressed", "parent.press", "sigRectClicked", "sigRelease", "parent.release"}},
        {"IconButtonPlainBg", "hold",
         // The tab's own hold slot clicks before the watcher hears the hold.
         {"sigPressed", "parent.press", "sigRectClicked", "sigPressAndHold", "sigRectClicked", "sigRelease",
          "parent.release"}},
        {"IconButtonPlainBg", "slide out",
         {"sigPressed", "parent.press", "parent.move", "sigRelease", "parent.release"}},
        {"IconButtonPlainBg", "release outside", {"sigPressed", "parent.press", "sigRelease", "parent.release"}},
        {"IconButtonPlainBg", "slide out and back", QStringList{"sigPressed", "parent.press"} + moves
                                                        + QStringList{"sigRectClicked", "sigRelease",
                                                                      "parent.release"}},
        {"IconButtonPlainBg", "right button", plain},
        {"IconButtonPlainBg", "disabled", plain},

        {"OptionButton", "tap", {"parent.press", "sigClicked", "parent.release"}},
        {"OptionButton", "hold", {"parent.press", "sigClicked", "sigClicked", "parent.release"}},
        {"OptionButton", "slide out", {"parent.press", "parent.move", "parent.release"}},
        {"OptionButton", "release outside", plain},
        {"OptionButton", "slide out and back",
         QStringList{"parent.press"} + moves + QStringList{"sigClicked", "parent.release"}},
        {"OptionButton", "right button", plain},
        {"OptionButton", "disabled", plain},

        {"Switch", "tap", {"parent.press", "sigOnChanged", "parent.release"}},
        {"Switch", "hold", {"parent.press", "sigOnChanged", "parent.release"}},
        {"Switch", "slide out", {"parent.press", "parent.move", "parent.release"}},
        {"Switch", "release outside", plain},
        {"Switch", "slide out and back",
         QStringList{"parent.press"} + moves + QStringList{"sigOnChanged", "parent.release"}},
        {"Switch", "right button", plain},
        {"Switch", "disabled", plain},

        {"FeatureIcon", "tap", fiPress + QStringList{"sigClickEvent"} + fiRelease},
        {"FeatureIcon", "hold", fiPress + QStringList{"sigIconPressAndHold", "sigClickEvent"} + fiRelease},
        {"FeatureIcon", "slide out", fiPress + QStringList{"parent.move"} + fiRelease},
        {"FeatureIcon", "release outside", fiPress + fiRelease},
        {"FeatureIcon", "slide out and back", fiPress + moves + QStringList{"sigClickEvent"} + fiRelease},
        {"FeatureIcon", "right button", plain},
        {"FeatureIcon", "disabled", fiPress + fiRelease},

        {"MenuBarIcon", "tap", mbPress + mbRelease + QStringList{"sigClicked", "parent.release"}},
        {"MenuBarIcon", "hold",
         mbPress + QStringList{"sigpressAndHold"} + mbRelease + QStringList{"sigClicked", "parent.release"}},
        {"MenuBarIcon", "slide out", mbPress + QStringList{"parent.move"} + mbRelease + QStringList{"parent.release"}},
        {"MenuBarIcon", "release outside", mbPress + mbRelease + QStringList{"parent.release"}},
        {"MenuBarIcon", "slide out and back",
         mbPress + moves + mbRelease + QStringList{"sigClicked", "parent.release"}},
        {"MenuBarIcon", "right button", plain},
        {"MenuBarIcon", "disabled", mbPress + mbRelease + QStringList{"parent.release"}},

        {"FeatureIconType1", "tap",
         {"sigIconPressed", "parent.press", "sigIconClicked", "sigIconReleased", "parent.release"}},
        {"FeatureIconType1", "hold",
         {"sigIconPressed", "parent.press", "sigIconClicked", "sigIconReleased", "parent.release"}},
        {"FeatureIconType1", "slide out",
         {"sigIconPressed", "parent.press", "parent.move", "sigIconReleased", "parent.release"}},
        {"FeatureIconType1", "release outside",
         {"sigIconPressed", "parent.press", "sigIconReleased", "parent.release"}},
        {"FeatureIconType1", "slide out and back", QStringList{"sigIconPressed", "parent.press"} + moves
                                                       + QStringList{"sigIconClicked", "sigIconReleased",
                                                                     "parent.release"}},
        {"FeatureIconType1", "right button", plain},
        {"FeatureIconType1", "disabled", {"sigIconPressed", "parent.press", "sigIconReleased", "parent.release"}},

        {"SoftDsskeyButton", "tap", dssPress + QStringList{"sigDssKeyButtonClicked"} + dssRelease},
        {"SoftDsskeyButton", "hold", dssPress + QStringList{"sigDssKeyButtonPressAndHold"} + dssRelease},
        {"SoftDsskeyButton", "slide out", dssPress + QStringList{"parent.move"} + dssRelease},
        {"SoftDsskeyButton", "release outside", dssPress + dssRelease},
        {"SoftDsskeyButton", "slide out and back", dssPress + moves + QStringList{"sigDssKeyButtonClicked"} + dssRelease},
        // The picture reports every release, whatever the button.
        {"SoftDsskeyButton", "right button", QStringList{"parent.press"} + dssRelease},
        {"SoftDsskeyButton", "disabled", plain},
    };
    for (const ClickCase &c : cases) {
        SCOPED_TRACE(std::string(c.widget) + ", " + c.gesture);
        Made made = Makers().at(c.widget)(screen, rec);
        // Has to come before the lookup below, because it may put a new widget in place of the
        // first.
        if (QString(c.gesture) == "disabled")
            made.disable();
        // childAt() returns the innermost child, perhaps a label or picture inside the widget. The
        // loop climbs until the parent is the screen, which gives the widget itself, and the right
        // one even after disable() has replaced it.
        QWidget *w = screen->childAt(at + QPoint(1, 1));
        while (w != nullptr && w->parentWidget() != screen)
            w = w->parentWidget();
        ASSERT_NE(w, nullptr);
        // The geometry of a direct child is in screen coordinates, so its centre can go to the
        // finger as it is. A button of 90 x 46 at (100, 100) gives (144, 122).
        const QPoint in = w->geometry().center();
        // Drops whatever building and disabling the widget recorded, so that only the gesture is
        // compared.
        rec.clear();
        Gestures().at(c.gesture)(finger(), screen, in);
        EXPECT_EQ(Names(rec), c.expected);
        // Frees the spot for the next case, which puts its widget at the same point. For a
        // replaced icon this deletes the replacement, the first one being gone already.
        delete w;
    }
}

}  // namespace

/*
 * Checks the picture widget's placement, loading, touch signals, hover and navigation access. The
 * anchor table calls a free function on plain numbers, while the other tests build Image objects
 * on the screen of the GuiTest fixture. Touch and hover results are compared as whole lists of
 * text entries in the order they were recorded, so a missing, extra or swapped signal fails. Hold
 * and early-click delays are triggered between finger steps through the timer helpers.
 */
#include "Image.h"

#include "GuiTestKit.h"
#include "UiConstants.h"

#include <QCoreApplication>

#include <functional>

namespace {

TEST(ImageAnchor, PointsOfThePicture)
{
    // Half sizes round down: the left-centre row gives y = 20 - 31 / 2 = 20 - 15 = 5. The bare
    // kind 7 in the last row expects the point back unchanged, the same result as top-left.
    const struct {
        int kind;
        int x, y, w, h;
        QPoint topLeft;
    } cases[] = {
        {IMAGE_CENTER, 240, 136, 40, 30, {220, 121}},     {IMAGE_TOP_LEFT, 10, 20, 40, 30, {10, 20}},
        {IMAGE_LEFT_CENTER, 10, 20, 40, 31, {10, 5}},     {IMAGE_BOTTOM_LEFT, 10, 50, 40, 30, {10, 20}},
        {IMAGE_BOTTOM_RIGHT, 100, 100, 10, 10, {90, 90}}, {IMAGE_RIGHT_CENTER, 100, 100, 10, 10, {90, 95}},
        {IMAGE_TOP_RIGHT, 100, 100, 10, 10, {90, 100}},   {IMAGE_TOP_CENTER, 240, 50, 192, 78, {144, 50}},
        {7, 100, 100, 10, 10, {100, 100}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ImageAnchorTopLeft(c.kind, c.x, c.y, c.w, c.h), c.topLeft) << "kind " << c.kind;
}

class ImageTest : public GuiTest {
protected:
    // The geometry and signal positions expected below are worked out from these picture sizes, so
    // replacing a file with one of another size breaks them.
    const QString settings = imagePathPrefix + "Settings_Startup_Normal.png"; // 40 x 40
    const QString tapped = imagePathPrefix + "Settings_Startup_Tap.png";     // 40 x 40
    const QString bar = imagePathPrefix + "Top_Bar.png";                     // 480 x 46
};

TEST_F(ImageTest, TakesThePictureSizeAtItsAnchor)
{
    Image centred(240, 136, settings, screen, IMAGE_CENTER);
    EXPECT_EQ(centred.geometry(), QRect(220, 116, 40, 40));

    // A picture that fails to load still gets a 1 x 1 area. Half of 1 rounds to 0, so centring
    // leaves it exactly on the anchor point.
    Image missing(240, 136, imagePathPrefix + "No_Such_Picture.png", screen, IMAGE_CENTER);
    EXPECT_TRUE(missing.getPixmap().isNull());
    EXPECT_EQ(missing.geometry(), QRect(240, 136, 1, 1));

    centred.scale(100, 20);
    EXPECT_EQ(centred.geometry(), QRect(220, 116, 100, 20)) << "scaling keeps the top-left corner";

    // The new position comes from the original anchor (240, 136), not from the middle of the
    // scaled area: 240 - 480 / 2 = 0 and 136 - 46 / 2 = 113.
    centred.updateImageSource(bar, false);
    EXPECT_EQ(centred.size(), QSize(480, 46)) << "a picture of another size re-anchors";
    EXPECT_EQ(centred.pos(), QPoint(0, 113));
}

TEST_F(ImageTest, DisabledElementLoadsOnlyOnAPathChange)
{
    Image img(0, 0, settings, screen, IMAGE_TOP_LEFT, 0, false);
    EXPECT_TRUE(img.getPixmap().isNull());
    img.setEnableState(true);
    EXPECT_TRUE(img.isEnabled());
    EXPECT_TRUE(img.getPixmap().isNull()) << "enabling alone does not load";
    // The path has to differ from the one given to the constructor, because it is the change of
    // path that brings the picture in.
    img.updateImageSource(tapped, false);
    EXPECT_EQ(img.getPixmap().size(), QSize(40, 40));
    img.setEnableState(false);
    EXPECT_FALSE(img.isEnabled());
}

// The gesture also receives the picture so that a case can act on it halfway, as the hidden case
// does. The expected list is the complete record, not a subset.
struct ImageTouchCase {
    const char *what;
    bool earlyClick;
    std::function<void(Finger &, Image *)> gesture;
    QStringList expected;
};

TEST_F(ImageTest, TouchSequences)
{
    // Picture 40 x 40 at (100, 100), index 5; (110, 110) is (10, 10) inside.
    const QPoint in(110, 110);
    const QPoint out(300, 110);
    // Press and release each report twice, first with the index alone and then with the event.
    // Event positions are local to the picture: (110, 110) on the screen is (10, 10) here.
    const QStringList press = {"sigImagePressed(5)", "sigPressed(5,press@10,10)"};
    const QStringList release = {"sigImageRelease(5)", "sigRelease(5,release@10,10)"};
    const ImageTouchCase cases[] = {
        {"tap: pressed, clicked with the release copy, released", false, [&](Finger &f, Image *) { f.tap(in); },
         press + QStringList{"sigImageClicked(5)", "sigClicked(5,release@10,10)"} + release},
        {"hold: press-and-hold with the last saved event, no click", false,
         [&](Finger &f, Image *) {
             f.press(in);
             // A move on the spot gives the widget an event to save. Without it the hold signal
             // carries a null event, as the next case shows.
             f.move(in);
             ExpireHoldTimers(screen);
             f.release(in);
         },
         press + QStringList{"sigImagePressAndHold(5)", "sigImagePressAndHold(5,move@10,10)"} + release},
        {"hold without a move since the last click: null event", false,
         [&](Finger &f, Image *) { f.pressAndHold(in); },
         press + QStringList{"sigImagePressAndHold(5)", "sigImagePressAndHold(5,null)"} + release},
        {"out and back in before the hold: click", false,
         [&](Finger &f, Image *) {
             f.press(in);
             f.move(out);
             f.move(in);
             f.release(in);
         },
         press + QStringList{"sigImageClicked(5)", "sigClicked(5,release@10,10)"} + release},
        {"slide out, release outside: no click, no hold", false,
         [&](Finger &f, Image *) {
             // Leaving the picture cancels both the hold and the click, but the release is still
             // reported, with its position outside the picture: 300 - 100 = 200.
             f.press(in);
             f.move(out);
             ExpireHoldTimers(screen);
             f.release(out);
         },
         press + QStringList{"sigImageRelease(5)", "sigRelease(5,release@200,10)"}},
        {"hidden before the hold: nothing at 800 ms, no click", false,
         [&](Finger &f, Image *img) {
             f.press(in);
             img->hide();
             ExpireHoldTimers(screen);
             f.release(in);
         },
         press + release},
        {"double tap: the second press only reports the double click", false,
         [&](Finger &f, Image *) { f.doubleTap(in); },
         press + QStringList{"sigImageClicked(5)", "sigClicked(5,release@10,10)"} + release
             + QStringList{"sigImageDoubleClicked(5)"} + release},
        {"early click: at 130 ms and again at the release", true,
         [&](Finger &f, Image *) {
             // With early click on, one tap yields two clicks: the first carries the press event
             // because no release exists yet, the second carries the release.
             f.press(in);
             ExpireTimers(screen, 130);
             f.release(in);
         },
         press + QStringList{"sigImageClicked(5)", "sigClicked(5,press@10,10)", "sigImageClicked(5)",
                             "sigClicked(5,release@10,10)"}
             + release},
    };
    for (const ImageTouchCase &c : cases) {
        // Each case gets a new picture, deleted at the end, so no saved event or pressed state
        // reaches the next case.
        auto *img = new Image(100, 100, settings, screen, IMAGE_TOP_LEFT, 5, true, true, true, c.earlyClick);
        SignalRecorder r(img);
        c.gesture(finger(), img);
        EXPECT_EQ(r.entries(), c.expected) << c.what;
        delete img;
    }
}

TEST_F(ImageTest, PressesReachTheParentButDoubleClicksDoNot)
{
    Image img(100, 100, settings, screen, IMAGE_TOP_LEFT);
    // The second press of a double tap arrives as a double click, which stops at the picture. The
    // parent therefore sees one press but two releases, in its own coordinates.
    finger().doubleTap({110, 110});
    EXPECT_EQ(rec.entries(), QStringList({"parent.press@110,110", "parent.release@110,110", "parent.release@110,110"}));
}

TEST_F(ImageTest, HoverReloadsOnLeave)
{
    Image img(0, 0, settings, screen, IMAGE_TOP_LEFT, 2);
    SignalRecorder r(&img);
    // Each event is sent twice on purpose: a repeated enter or leave must not emit again, so four
    // events give two entries.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(&img, &enter);
    QCoreApplication::sendEvent(&img, &enter);
    QCoreApplication::sendEvent(&img, &leave);
    QCoreApplication::sendEvent(&img, &leave);
    EXPECT_EQ(r.entries(), QStringList({"sigImageMouseHover(2,true)", "sigImageMouseHover(2,false)"}));
}

TEST_F(ImageTest, ReachableAsNavigationControl)
{
    Image img(0, 0, settings, screen, IMAGE_TOP_LEFT, 9, true, true, false);
    QObject *o = &img;
    // The lookup by name returns a void pointer, already adjusted to the interface, so a
    // static_cast to exactly that type is required. An unknown name gives null, which the
    // assertion catches before use.
    auto *nav = static_cast<NavigationControl *>(o->qt_metacast("NavigationControl"));
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->getIndex(), 9);
    EXPECT_FALSE(nav->getNavigationFlag());
}

}  // namespace

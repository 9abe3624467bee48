/*
 * Drives the push buttons, tabs, the switch and the spin button through simulated touches and
 * direct calls, then checks their pictures, colours, texts, geometry and signals. Each test builds
 * its widgets on the stack as children of the fixture's screen, so they leave the screen before
 * the fixture ends. Touch points are in screen coordinates, while pixel probes and child geometry
 * are relative to the widget. A touch runs press, optional move, release, and timers are expired
 * by helper calls instead of waiting, so the order of those calls is part of each check.
 */
#include "Button.h"
#include "IconButton.h"
#include "IconButtonPlainBg.h"
#include "Image.h"
#include "OptionButton.h"
#include "SpinButton.h"
#include "Switch.h"
#include "TextLabel.h"

#include "GuiTestKit.h"
#include "UiConstants.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Colour of one pixel of the widget as drawn.
QColor PixelAt(QWidget *w, QPoint p)
{
    // The grab renders the widget with its children, and QColor built from a QRgb drops the alpha,
    // so the result compares equal to an opaque colour such as "#1D2E3D". The point is in the
    // widget's own coordinates.
    return QColor(w->grab().toImage().pixel(p));
}

class ButtonTest : public GuiTest {};

TEST_F(ButtonTest, PressedPictureLivesFromPressToRelease)
{
    Button b(screen, 100, 100, 90, 46, "Save", "#FFFFFF");
    QStringList seen;
    // The handler looks at the picture while the signal is being sent, so the recorded string
    // tells whether it still existed at the click, which a check after the release could not show.
    QObject::connect(&b, &Button::sigRectClicked, [&] { seen << (b.pressedPicture() ? "click, pressed" : "click"); });
    // The centre of the button: 100 + 90/2 and 100 + 46/2.
    finger().press({145, 123});
    ASSERT_NE(b.pressedPicture(), nullptr);
    EXPECT_EQ(b.pressedPicture()->getImageSource(), imagePathPrefix + "Button_Press.png");
    // The hold has to expire before the release. The single entry expected in the list then also
    // proves that the release adds no second click.
    ExpireHoldTimers(screen);
    finger().release();
    EXPECT_EQ(b.pressedPicture(), nullptr);
    EXPECT_EQ(seen, QStringList({"click, pressed"})) << "the hold clicks while the pressed picture shows";
}

TEST_F(ButtonTest, DisabledDimsCaptionAndSeparatorAndElidesLongText)
{
    Button b(screen, 0, 0, 90, 46, "Save", "#FFFFFF");
    b.changeEnable(false);
    EXPECT_FALSE(b.isEnabled());
    EXPECT_FLOAT_EQ(b.captionLabel()->getOpacity(), 0.3f);
    EXPECT_FLOAT_EQ(b.separator()->getOpacity(), 0.3f);
    b.changeEnable(true);
    EXPECT_FLOAT_EQ(b.captionLabel()->getOpacity(), 1.0f);

    b.changeButtonText("A caption much wider than the button");
    EXPECT_TRUE(b.captionLabel()->getText().endsWith(QChar(0x2026)));
    // The caption must leave at least 8 of the button's 90 px free.
    EXPECT_LE(b.captionLabel()->width(), 82);
    // QRect::center() rounds down: a height of 46 covers rows 0 to 45, whose middle is 22, not 23.
    EXPECT_EQ(b.captionLabel()->geometry().center().y(), 22);
}

class IconButtonTest : public GuiTest {
protected:
    const QString normal = imagePathPrefix + "Backspace_Normal.png";
    const QString pressed = imagePathPrefix + "Backspace_Press.png";
};

TEST_F(IconButtonTest, PicturesWhilePressedSlidOutAndBack)
{
    IconButton b(screen, normal, pressed, "", 100, 100, 60, 46, "transparent", true, true);
    finger().press({130, 123});
    EXPECT_EQ(b.iconPicture()->getImageSource(), pressed);
    finger().move({300, 123});
    EXPECT_EQ(b.iconPicture()->getImageSource(), normal) << "leaving shows the normal picture";
    finger().move({130, 123});
    EXPECT_EQ(b.iconPicture()->getImageSource(), normal) << "coming back does not press again";

    // Made while the finger is still down on the first button; the release that follows ends that
    // touch, so the press at x 230 starts a new one inside this button's 200 to 259.
    IconButton plain(screen, normal, "", "", 200, 100, 60, 46, "transparent", true, false);
    finger().release();
    finger().press({230, 123});
    EXPECT_EQ(plain.iconPicture()->getImageSource(), normal) << "no pressed picture: the normal one stays";
    finger().release();
}

TEST_F(IconButtonTest, BackgroundAndStartingOpacity)
{
    IconButton bar(screen, normal, pressed, "", 0, 0, 60, 46, "transparent", true, true);
    ASSERT_NE(bar.barPicture(), nullptr);
    EXPECT_EQ(bar.barPicture()->size(), QSize(60, 46)) << "the bar picture is stretched over the button";

    // Only the background and the position differ from the button above, so it is the word
    // "transparent" that brings the bar picture and a real colour that replaces it.
    IconButton coloured(screen, normal, pressed, "", 100, 0, 60, 46, "#1D2E3D", true, true);
    EXPECT_EQ(coloured.barPicture(), nullptr);
    EXPECT_EQ(PixelAt(&coloured, {2, 2}), QColor("#1D2E3D"));

    // Must be declared before its child: locals are destroyed in reverse order, so the child goes
    // first. The other way round, this parent would delete a child that lives on the stack.
    QWidget off(screen);
    off.setEnabled(false);
    // Qt disables a child of a disabled parent, so the button has to start dimmed without any call
    // to changeEnable.
    IconButton dim(&off, normal, pressed, "", 0, 0, 60, 46, "", true, false);
    EXPECT_FLOAT_EQ(dim.getOpacity(), 0.3f);
    off.setEnabled(true);
    dim.changeEnable(true);
    EXPECT_FLOAT_EQ(dim.getOpacity(), 1.0f);

    IconButton hidden(screen, normal, pressed, "", 0, 0, 60, 46, "", false, false);
    EXPECT_FALSE(hidden.isVisible());
}

class TabTest : public GuiTest {
protected:
    const QString normal = imagePathPrefix + "cf_day_inactive.png";
    const QString selected = imagePathPrefix + "cf_day_active.png";
};

TEST_F(TabTest, LooksWhenPressedSelectedAndReleased)
{
    IconButtonPlainBg tab(screen, normal, selected, false, false, 100, 100, 60, 44, "#1D2E3D");
    EXPECT_EQ(PixelAt(&tab, {2, 2}), QColor("#1D2E3D"));

    finger().press({130, 122});
    EXPECT_EQ(tab.iconPicture()->getImageSource(), selected);
    EXPECT_EQ(PixelAt(&tab, {2, 2}), QColor("#4d5c69"));
    // Well outside the tab's 100 to 159 by 100 to 143, so the release ends the touch without
    // selecting anything.
    finger().move({300, 250});
    finger().release();
    EXPECT_EQ(tab.iconPicture()->getImageSource(), normal) << "released outside: normal look";
    EXPECT_EQ(PixelAt(&tab, {2, 2}), QColor("#1D2E3D"));

    // A screen selects the tab in its click handler: the release keeps it.
    QObject::connect(&tab, &Rectangle::sigRectClicked, [&] { tab.setTabSelected(true); });
    finger().tap({130, 122});
    EXPECT_TRUE(tab.getTabSelected());
    EXPECT_EQ(tab.iconPicture()->getImageSource(), selected);
    EXPECT_EQ(PixelAt(&tab, {2, 2}), QColor("#4d5c69"));

    tab.setTabSelected(false);
    EXPECT_EQ(tab.iconPicture()->getImageSource(), normal);
    EXPECT_EQ(PixelAt(&tab, {2, 2}), QColor("#1D2E3D"));
}

TEST_F(TabTest, SetIndicatorAndResize)
{
    IconButtonPlainBg tab(screen, normal, selected, true, true, 0, 0, 60, 44, "#1D2E3D");
    EXPECT_TRUE(tab.setIndicatorPicture()->isVisible());
    // QRect counts its right edge inclusively, so the last column of a 60 px tab is 59; the resize
    // check below adds 1 for the same reason.
    EXPECT_EQ(tab.setIndicatorPicture()->geometry().topRight(), QPoint(59, 0));
    tab.resizeGeometry(10, 20, 68, 44);
    EXPECT_EQ(tab.geometry(), QRect(10, 20, 68, 44));
    EXPECT_EQ(tab.setIndicatorPicture()->geometry().right() + 1, 68);
    EXPECT_EQ(tab.setIndicatorPicture()->y(), 0);
    // The added point undoes the rounding of center(). An icon 30 px wide centred in 68 px covers
    // 19 to 48, whose center() is 33, and 33 + 1 gives the true middle, 34.
    EXPECT_EQ(tab.iconPicture()->geometry().center() + QPoint(1, 1), QPoint(34, 22));
    tab.setIsSetFlag(false);
    EXPECT_FALSE(tab.setIndicatorPicture()->isVisible());

    // Changes the normal picture while the selected one shows. The new picture must be remembered
    // and appear only when the selection is dropped below.
    tab.changeSourceImage(imagePathPrefix + "cf_night_inactive.png");
    EXPECT_EQ(tab.iconPicture()->getImageSource(), selected) << "a selected tab keeps its selected picture";
    tab.setTabSelected(false);
    EXPECT_EQ(tab.iconPicture()->getImageSource(), imagePathPrefix + "cf_night_inactive.png");
}

class OptionButtonTest : public GuiTest {};

TEST_F(OptionButtonTest, FillAndCaptionColoursFollowThePress)
{
    OptionButton b(screen, "Weekly", 2);
    b.move(100, 100);
    EXPECT_EQ(b.size(), QSize(90, 34));
    EXPECT_EQ(PixelAt(&b, {2, 2}), QColor("#333333"));
    finger().press({145, 117});
    EXPECT_EQ(PixelAt(&b, {2, 2}), QColor("#678099"));
    // Colours are compared as strings here, so "black" and "#000000" would count as different.
    EXPECT_EQ(b.captionLabel()->getTextColor(), "black");
    finger().release();
    EXPECT_EQ(PixelAt(&b, {2, 2}), QColor("#333333"));
    EXPECT_EQ(b.captionLabel()->getTextColor(), "#FFFFFF");
    const QRect c = b.captionLabel()->geometry();
    EXPECT_EQ(QPoint(c.x() + c.width() / 2, c.y() + c.height() / 2), QPoint(45, 17));
}

class SwitchTest : public GuiTest {};

TEST_F(SwitchTest, StatesAndChanges)
{
    Switch s(100, 100, true, false, screen);
    SignalRecorder changes(&s);
    EXPECT_EQ(s.geometry(), QRect(100, 100, 70, 32));
    EXPECT_FALSE(s.onPicture()->isVisible());
    EXPECT_TRUE(s.offPicture()->isVisible());
    EXPECT_TRUE(changes.entries().isEmpty()) << "construction emits nothing";

    // "ON" and "OFF" stand clear of the knob (on: x 39..69, off: x 1..31).
    EXPECT_LE(s.onCaption()->geometry().right(), 36);
    // Both limits leave two clear columns: 37 and 38 before the knob at 39, and 32 and 33 after
    // the knob that ends at 31.
    EXPECT_GE(s.offCaption()->geometry().left(), 34);

    finger().tap({135, 116});
    EXPECT_TRUE(s.isOn);
    EXPECT_TRUE(s.onPicture()->isVisible());
    EXPECT_FALSE(s.offPicture()->isVisible());

    // The tap above made the first entry. Asking for the state already held must leave the count
    // at 1, and the real change that follows makes it 2.
    s.changeSwitchState(true);
    EXPECT_EQ(changes.entries().size(), 1) << "the same state emits nothing";
    s.changeSwitchState(false);
    EXPECT_FALSE(s.isOn);
    EXPECT_EQ(changes.entries().size(), 2);

    // Disabling stops touches only; the state can still be set from code.
    s.setEnable(false);
    finger().tap({135, 116});
    EXPECT_FALSE(s.isOn) << "disabled: taps do nothing";
    s.changeSwitchState(true);
    EXPECT_TRUE(s.isOn) << "the owner still switches it";
}

// WCAG relative luminance of a colour.
double Luminance(QColor c)
{
    // Undoes the gamma of a channel given as 0 to 1; very dark values use the straight part of the
    // curve.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Putting the lighter colour on top makes the order of the arguments irrelevant. The 0.05
    // keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of the area have: the track behind a caption.
QColor Ground(const QImage &shot, const QRect &area)
{
    // The area must be non-empty and lie inside the image, in the image's coordinates; with no
    // counts there would be no largest entry to read.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y)];
    return QColor(std::max_element(counts.begin(), counts.end(), [](const auto &a, const auto &b) {
                      return a.second < b.second;
                  })->first);
}

// Pixels in a clear colour, not a grey.
int Coloured(const QImage &shot)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Both limits are needed. #1D2E3D has a saturation of 32/61, about 0.52, and passes
            // the first, but its value of 61/255, about 0.24, keeps it out as too dark. The bool
            // adds 0 or 1.
            n += c.hsvSaturationF() > 0.5 && c.valueF() > 0.4;
        }
    return n;
}

TEST_F(SwitchTest, CaptionsReadOnTheirTracksAndOnAndOffDiffer)
{
    Switch on(100, 100, true, true, screen);
    Switch off(200, 100, true, false, screen);
    QApplication::processEvents();
    const QImage onShot = on.grab().toImage();
    const QImage offShot = off.grab().toImage();
    const QColor onTrack = Ground(onShot, on.onCaption()->geometry());
    const QColor offTrack = Ground(offShot, off.offCaption()->geometry());
    // 4.5 is the WCAG minimum contrast for text of normal size.
    EXPECT_GE(Contrast(QColor(on.onCaption()->getTextColor()), onTrack), 4.5) << onTrack.name().toStdString();
    EXPECT_GE(Contrast(QColor(off.offCaption()->getTextColor()), offTrack), 4.5) << offTrack.name().toStdString();
    // Both tracks are dark: on shows the blue rim and knob, off only greys.
    EXPECT_GT(Coloured(onShot), 100);
    EXPECT_EQ(Coloured(offShot), 0);
    GrabToPng(screen, "switch_on_off");
}

class SpinButtonTest : public GuiTest {};

// One row of the table: a spinner's starting arguments, the action on it, and the value, text and
// signals expected afterwards. An empty shown means that the text must stay as it was, and
// signalNames must match exactly, in order.
struct SpinCase {
    const char *what;
    int min, max, value, useType;
    bool amPm;
    std::function<void(SpinButton &)> act;
    int value2;
    QString shown;
    QStringList signalNames;
};

TEST_F(SpinButtonTest, Table)
{
    const SpinCase cases[] = {
        {"12 up wraps to the minimum", 1, 12, 12, 6, false, [](SpinButton &s) { s.slotIncImgClicked(); }, 1, "01",
         {"sigValueChanged"}},
        {"0 down wraps to the maximum", 0, 59, 0, 6, false, [](SpinButton &s) { s.slotDecImgClicked(); }, 59, "59",
         {"sigValueChanged"}},
        {"month 12 up", 1, 12, 12, 5, false, [](SpinButton &s) { s.slotIncImgClicked(); }, 1, "Jan",
         {"sigValueChanged"}},
        {"AM/PM box tap", -1, -1, -1, 2, true, [](SpinButton &s) { s.slotNumTextRectClick(); }, -1, "PM",
         {"sigSpinClicked"}},
        {"AM/PM arrow", -1, -1, -1, 2, true, [](SpinButton &s) { s.slotIncImgClicked(); }, -1, "AM",
         {"sigValueChanged"}},
        {"box tap outside AM/PM", 1, 12, 5, 6, false, [](SpinButton &s) { s.slotNumTextRectPressAndHold(); }, 5, "",
         {"sigSpinClicked"}},
        {"new minimum moves the value", 0, 59, 3, 6, false, [](SpinButton &s) { s.changeMinValue(5); }, 5, "05",
         {"sigValueChanged"}},
        {"new maximum below the value: up stays", 0, 12, 12, 6, false,
         [](SpinButton &s) {
             // Lowering the maximum leaves the value above it: 12 stays 12. An up step then keeps
             // 12, while a down step gives 11, still above 10. Both rows expect one signal for the
             // two calls together.
             s.changeMaxValue(10);
             s.slotIncImgClicked();
         },
         12, "12", {"sigValueChanged"}},
        {"new maximum below the value: down steps", 0, 12, 12, 6, false,
         [](SpinButton &s) {
             s.changeMaxValue(10);
             s.slotDecImgClicked();
         },
         11, "11", {"sigValueChanged"}},
        {"hour without value: first up", 1, 12, -1, 6, false, [](SpinButton &s) { s.slotIncImgClicked(); }, 0, "00",
         {"sigValueChanged"}},
        {"ChangeValue to the same value", 1, 12, 4, 6, false, [](SpinButton &s) { s.ChangeValue(4); }, 4, "",
         {}},
        {"AM/PM type to 6 keeps the last text", -1, -1, -1, 3, true, [](SpinButton &s) { s.changeSpinUseType(6); },
         -1, "PM", {}},
    };
    for (const SpinCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A new spinner for each row keeps the rows independent. The text is read and the recorder
        // attached before the action, so signals sent during construction are not counted.
        SpinButton s(10, 10, screen, c.min, c.max, c.value, c.useType, c.amPm);
        const QString before = s.getText();
        SignalRecorder r(&s);
        c.act(s);
        EXPECT_EQ(s.getValue(), c.value2);
        // The earlier text is the reference because value and text can differ: a spinner made with
        // 7 shows "00" until its first change.
        EXPECT_EQ(s.getText(), c.shown.isEmpty() ? before : c.shown);
        EXPECT_EQ(r.names(), c.signalNames);
    }
}

TEST_F(SpinButtonTest, StartsWithoutAValueAndShowsAmPmAtOnce)
{
    SpinButton hour(10, 10, screen, 1, 12, -1, 6, false);
    EXPECT_EQ(hour.getText(), "");
    SpinButton minute(80, 10, screen, 0, 59, 7, 6, false);
    EXPECT_EQ(minute.getText(), "00") << "the value shows from its first change on";
    SpinButton amPm(150, 10, screen, -1, -1, -1, 2, true);
    EXPECT_EQ(amPm.getText(), "AM");
    EXPECT_EQ(amPm.getSpinUsedType(), 2);
    // One tap turns AM into PM, so two must bring back both the text and the use type 2.
    amPm.slotNumTextRectClick();
    amPm.slotNumTextRectClick();
    EXPECT_EQ(amPm.getSpinUsedType(), 2);
    EXPECT_EQ(amPm.getText(), "AM");
}

TEST_F(SpinButtonTest, HeldArrowRepeatsUntilReleaseOrHide)
{
    SpinButton s(100, 50, screen, 0, 59, 0, 6, false);
    EXPECT_FALSE(s.upArrow()->isVisible());
    // The arrows are hidden without focus, and the presses below need them visible.
    s.ChangeHasFocus(true);
    ASSERT_TRUE(s.upArrow()->isVisible());

    const QPoint up(130, 70);
    finger().press(up);
    EXPECT_EQ(s.upArrow()->getImageSource(), imagePathPrefix + "Alarm_Picker_Up_Press.png");
    // The hold only starts the repeat. The four ticks account for the whole value of 4, so neither
    // the hold nor the release may add a step.
    EXPECT_EQ(ExpireHoldTimers(&s), 1);
    EXPECT_EQ(TickTimers(&s, 100, 4), 4);
    finger().release();
    EXPECT_EQ(s.getValue(), 4);
    EXPECT_EQ(s.getText(), "04");
    EXPECT_EQ(s.upArrow()->getImageSource(), imagePathPrefix + "Alarm_Picker_Up_Normal.png");
    EXPECT_FALSE(FireTimer(&s, "repeatTimer")) << "the release stops the repeat";

    const QPoint down(130, 160);
    finger().press(down);
    ExpireHoldTimers(&s);
    TickTimers(&s, 100, 2);
    EXPECT_EQ(s.getText(), "02");
    // Takes the focus away while the finger is still down. The release comes only after the check,
    // so it cannot be what stopped the repeat.
    s.ChangeHasFocus(false);
    EXPECT_FALSE(FireTimer(&s, "repeatTimer")) << "hidden arrows get no release: hiding stops the repeat";
    finger().release();

    s.ChangeHasFocus(true);
    finger().press(up);
    ExpireHoldTimers(&s);
    // Hides the parent, not the spinner itself, again with the finger down. No tick has run since
    // the hold, so the value must still be 2 at the end, even after the late release.
    screen->hide();
    EXPECT_FALSE(FireTimer(&s, "repeatTimer")) << "hiding the spinner stops it too";
    screen->show();
    finger().release();
    EXPECT_EQ(s.getValue(), 2);
}

TEST_F(SpinButtonTest, TapsGoThroughHiddenArrows)
{
    SpinButton s(100, 50, screen, 0, 59, 0, 6, false);
    // The same point as the up arrow in the test above, with the spinner in the same place but
    // without focus.
    finger().tap({130, 70});
    EXPECT_EQ(s.getValue(), 0);
    EXPECT_EQ(rec.names().size(), 2) << "the screen behind got the tap";
}

}  // namespace

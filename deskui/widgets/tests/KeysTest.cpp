/*
 * Drives the title bar, the programmable-key tile and the slider on a test screen: a test builds a
 * widget, sends it touches or setter calls, then compares geometry, visibility and recorded
 * signals with exact values. Touch points are screen coordinates while child geometries are
 * relative to their own parent, so the tests add a widget's offset to reach a part of it. A
 * SignalRecorder keeps signals in order until it is cleared, so a step that reuses one either
 * clears it first or counts on from the earlier signals.
 */
#include "Image.h"
#include "MouseArea.h"
#include "Rectangle.h"
#include "Slider.h"
#include "SoftDsskeyButton.h"
#include "TextLabel.h"
#include "TitleBar.h"

#include "GuiTestKit.h"
#include "UiConstants.h"

namespace {

class TitleBarTest : public GuiTest {};

TEST_F(TitleBarTest, BackAreaAndTitle)
{
    // The last argument, 250, is the width the title is held to further down, until
    // updateTextWidth() changes it.
    TitleBar bar(screen, "Menu", 0, 0, 480, 46, 250);
    SignalRecorder r(&bar);
    // Taps at 150 and 170 enclose the right edge of the default back area without fixing its exact
    // pixel.
    finger().tap({150, 20});
    EXPECT_EQ(r.names(), QStringList({"sigBackClicked"}));
    finger().tap({170, 20});
    EXPECT_EQ(r.names().size(), 1) << "right of the back area nothing asks to go back";

    EXPECT_EQ(bar.backArrow()->geometry(), QRect(0, 1, 30, 44));
    TextLabel *title = bar.titleLine();
    EXPECT_EQ(title->x(), 32);
    // The middle of the title is compared, not its top, so the check holds whatever height the
    // font gives the label.
    EXPECT_EQ(title->y() + title->height() / 2, 22);
    EXPECT_TRUE(title->getFont().bold());

    const QString longTitle = "Call forward when busy or not answered, for all trunks";
    bar.updateText(longTitle);
    EXPECT_LE(title->width(), 250);
    // The line height comes from the title's own font, so the bounds fit the installed font: with
    // 20 px lines the title must be 40 to 59 px high.
    const int line = QFontMetrics(title->getFont()).height();
    EXPECT_GE(title->height(), 2 * line) << "two lines";
    EXPECT_LT(title->height(), 3 * line) << "two lines at most";
    bar.updateTextWidth(120);
    EXPECT_LE(title->width(), 120) << "a new width lays the title out at once";

    // The area now reaches x 199, so the tap at 170 that did nothing before counts. The recorder
    // was not cleared, hence 2.
    bar.setBackAreaGeometry(0, 0, 200, 46);
    finger().tap({170, 20});
    EXPECT_EQ(r.names().size(), 2);
}

class SoftDssKeyTest : public GuiTest {};

TEST_F(SoftDssKeyTest, NewTileAndKeyKinds)
{
    SoftDsskeyButton key(0, 0, screen, 5);
    EXPECT_EQ(key.size(), QSize(156, 54));
    EXPECT_EQ(key.getBlfType(), 5);
    EXPECT_EQ(key.getStausBlfPresence(), -1);
    EXPECT_TRUE(key.addPicture()->isVisible());
    // QRect::center() works with inclusive right and bottom edges, so for an even-sized picture it
    // lands one pixel short of the middle. Adding (1, 1) gives 78, 27, half of 156 by 54.
    EXPECT_EQ(key.addPicture()->geometry().center() + QPoint(1, 1), QPoint(78, 27));
    EXPECT_FALSE(key.typePicture()->isVisible());
    EXPECT_FALSE(key.pressedPicture()->isVisible());

    // The rows run in order on one tile, so they also cover the change from one type to the next.
    // The picture source is checked even while the type picture is hidden: types 0 and 5 expect
    // the same file that type 3 set before them.
    const struct {
        int type;
        bool plus, kind;
        const char *picture;
    } kinds[] = {
        {4, false, true, "SoftKey_External_Type.png"},
        {3, false, true, "SoftKey_Corporate_Type.png"},
        {0, false, false, "SoftKey_Corporate_Type.png"},
        {5, true, false, "SoftKey_Corporate_Type.png"},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.type);
        key.changeBlfType(k.type);
        EXPECT_EQ(key.addPicture()->isVisible(), k.plus);
        EXPECT_EQ(key.typePicture()->isVisible(), k.kind);
        EXPECT_EQ(key.typePicture()->getImageSource(), imagePathPrefix + k.picture);
    }
    key.changeBlfType(3);
    // The 32 px picture sits in the vertical middle of the 54 px tile: 11 + 32 + 11.
    EXPECT_EQ(key.typePicture()->geometry(), QRect(2, 11, 32, 32));
}

TEST_F(SoftDssKeyTest, NameLineAndPresence)
{
    SoftDsskeyButton key(0, 0, screen, 1);
    EXPECT_EQ(key.nameLine()->pos(), QPoint(38, 18));
    // 11 is the name's raised position of 7 plus a gap of 4, so the message starts 4 px below a
    // raised name.
    EXPECT_EQ(key.messageLine()->y(), key.nameLine()->height() + 11);
    key.setName("Reception");
    EXPECT_EQ(key.nameLine()->y(), 7) << "the empty message is not a single blank";
    // The name's place depends on which setter ran last: with the same empty message setName()
    // raised it to 7, while setMessage("") lowers it to 18.
    key.setMessage("");
    EXPECT_EQ(key.nameLine()->y(), 18);
    key.setMessage("On the phone");
    EXPECT_EQ(key.nameLine()->y(), 7);
    EXPECT_EQ(key.getMessage(), "On the phone");
    // The name must already be at 7 here, because the check is that neither of these two calls
    // moves it.
    key.setMessage(" ");
    key.setName("Front desk");
    EXPECT_EQ(key.nameLine()->y(), 7) << "a single blank leaves the name where it is";
    key.setName("An extraordinarily long contact name");
    // 118 is what is left of the tile to the right of the name's start: 156 - 38.
    EXPECT_LE(key.nameLine()->width(), 118);
    // 0x2026 is the ellipsis character, so getName() returns the shortened text on display and not
    // the full name that was set.
    EXPECT_TRUE(key.getName().contains(QChar(0x2026)));

    // Visibility and pixmap are separate columns because status 11 keeps the picture widget
    // visible with a null pixmap. The -1 row comes last, so hiding is tested on a widget that was
    // showing.
    const struct {
        int status;
        bool shown, picture;
    } presence[] = {{0, true, true}, {10, true, true}, {11, true, false}, {-1, false, false}};
    for (const auto &p : presence) {
        SCOPED_TRACE(p.status);
        key.changeStatusBlfPresence(p.status);
        EXPECT_EQ(key.getStausBlfPresence(), p.status);
        EXPECT_EQ(key.presencePicture()->isVisible(), p.shown);
        EXPECT_EQ(key.presencePicture()->getPixmap().isNull(), !p.picture);
    }
}

TEST_F(SoftDssKeyTest, LooksAndSignals)
{
    SoftDsskeyButton key(10, 20, screen, 5);
    key.changePressed(true);
    EXPECT_TRUE(key.pressedPicture()->isVisible());
    key.changeIsDeleteImage(true);
    EXPECT_EQ(key.deletePicture()->getImageSource(), imagePathPrefix + "Delete_Soft_DssKey.png");
    key.changeIsDeleteImage(false);
    EXPECT_TRUE(key.deletePicture()->getPixmap().isNull());

    SignalRecorder r(&key);
    finger().pressAndHold({40, 30});
    // Entry 0 is the signal that came before the hold and is not compared. The 5 is the type the
    // tile was built with.
    EXPECT_EQ(r.entries().at(1), "sigDssKeyButtonPressAndHold(0,5,null)");
    r.clear();
    finger().tap({40, 30});
    // The tile stands at (10, 20), so the screen point (40, 30) is reported as 30,10 inside it.
    EXPECT_EQ(r.entries().at(1), "sigDssKeyButtonClicked(0,release@30,10,5)");

    // The pointer is kept to show that disabling changes the opacity of the effect already
    // installed. QWidget::setGraphicsEffect() deletes the previous effect, so a replacement would
    // leave other holders of this pointer with a dead object.
    QGraphicsEffect *effect = key.graphicsEffect();
    ASSERT_NE(effect, nullptr);
    key.changeEnable(false);
    EXPECT_EQ(key.graphicsEffect(), effect) << "one effect, the picture's own";
    EXPECT_FLOAT_EQ(key.getOpacity(), 0.2f);
    r.clear();
    finger().tap({40, 30});
    EXPECT_TRUE(r.entries().isEmpty()) << "a disabled tile takes no presses";
    key.changeEnable(true);
    EXPECT_FLOAT_EQ(key.getOpacity(), 1.0f);
}

class SliderTest : public GuiTest {};

// Thumb x (track coordinates) for each position.
TEST_F(SliderTest, ThumbPlacesPerPosition)
{
    // A step is 210 / (max - min): 30 px for 1..8 and 70 px for 1..4. The last position breaks the
    // pattern and stops at 199, where a full step would give 210.
    const struct {
        int min, max;
        QList<int> xs;  // positions min..max
    } ranges[] = {
        {1, 8, {0, 30, 60, 90, 120, 150, 180, 199}},
        {1, 4, {0, 70, 140, 199}},
    };
    for (const auto &range : ranges) {
        Slider s(screen, "Volume", range.min, range.max, range.min);
        for (int p = range.min; p <= range.max; ++p) {
            s.setSliderPosition(p);
            EXPECT_EQ(s.thumb()->x(), range.xs.at(p - range.min)) << range.max << " position " << p;
            EXPECT_EQ(s.empty()->x(), range.xs.at(p - range.min) + 24);
            EXPECT_EQ(s.empty()->geometry().right(), 211);
        }
    }
}

TEST_F(SliderTest, Parts)
{
    Slider s(screen, "Ringer volume", 1, 8, 1);
    EXPECT_EQ(s.size(), QSize(480, 50));
    const QRect title = s.titleLabel()->geometry();
    // As with the title bar, the vertical middle is compared so that the font height does not
    // matter: 25 is half of the slider's 50.
    EXPECT_EQ(QPoint(title.x(), title.y() + title.height() / 2), QPoint(15, 25));
    EXPECT_EQ(s.track()->geometry(), QRect(245, 0, 230, 50));
    EXPECT_EQ(s.fill()->geometry(), QRect(3, 21, 210, 8));
    // At the lowest position the empty part runs from 24 to 211, both included, which makes 188
    // px.
    EXPECT_EQ(s.empty()->geometry(), QRect(24, 21, 188, 8));
    EXPECT_EQ(s.thumb()->geometry(), QRect(0, 11, 28, 28));
    EXPECT_FALSE(s.thumb()->isEnabled()) << "touches on the bar reach the track";
    const QRect value = s.valueLabel()->geometry();
    // 14, 14 is the middle of the 28 px thumb.
    EXPECT_EQ(QPoint(value.x() + value.width() / 2, value.y() + value.height() / 2), QPoint(14, 14));
    EXPECT_TRUE(s.valueLabel()->getFont().bold());
}

TEST_F(SliderTest, PositionForX)
{
    Slider s(screen, "Ringer", 1, 8, 1);
    EXPECT_EQ(s.getStepWidth(), 30);
    EXPECT_EQ(s.positionForX(0), 1);
    // Position 2 sits at x 30 and position 3 at 60. The change between them falls at 43, 13 px
    // past the step, and not at the midpoint 45.
    EXPECT_EQ(s.positionForX(42), 2);
    EXPECT_EQ(s.positionForX(43), 3);
    // 199 is where the thumb is placed for position 8, so reading a position back agrees with
    // placing it.
    EXPECT_EQ(s.positionForX(199), 8);
}

TEST_F(SliderTest, ProgramSettingAndClamping)
{
    Slider s(screen, "Ringer", 1, 8, 0);
    EXPECT_EQ(s.getPosition(), 1) << "clamped into the range";
    EXPECT_EQ(s.valueLabel()->getText(), "1");
    EXPECT_EQ(s.thumb()->x(), 0);
    SignalRecorder r(&s);
    s.setSliderPosition(5);
    // The placement (connected first) moves the thumb inside the change.
    EXPECT_EQ(r.names(), QStringList({"sigXchanged", "sigSliderPosChanged"}));
    EXPECT_EQ(s.thumb()->x(), 120);
    EXPECT_EQ(s.valueLabel()->getText(), "5");
    r.clear();
    // Setting the position it already has announces nothing, so receivers can set it again without
    // starting a loop of signals.
    s.setSliderPosition(5);
    EXPECT_TRUE(r.entries().isEmpty());
    s.setSliderPosition(9);
    EXPECT_EQ(s.getPosition(), 8);
    EXPECT_EQ(s.thumb()->x(), 199);
    s.setSliderPosition(-4);
    EXPECT_EQ(s.getPosition(), 1);
    EXPECT_EQ(s.thumb()->x(), 0);
    // The track begins at screen x 245, so this tap is at 150 in the track, far from the thumb at
    // 0..27.
    finger().tap({245 + 150, 25});
    EXPECT_EQ(s.thumb()->x(), 0) << "a tap on the bar leaves the thumb";

    // 210 / 500 is 0 in whole numbers, so the step has to be held at 1 or more.
    Slider wide(screen, "Wide", 0, 500, 3);
    EXPECT_GE(wide.getStepWidth(), 1);
    // Equal bounds would leave max - min at zero, so the slider must end up with a maximum above
    // its minimum.
    Slider empty(screen, "Empty", 4, 4, 4);
    EXPECT_GT(empty.getMaxValue(), empty.getMinValue());
    EXPECT_GE(empty.getStepWidth(), 1);
    empty.setSliderPosition(9);
    EXPECT_LE(empty.getPosition(), empty.getMaxValue());
}

TEST_F(SliderTest, DragStartsOnlyNearTheThumb)
{
    Slider s(screen, "Volume", 1, 8, 1);
    s.move(0, 100);
    s.setSliderPosition(4);  // thumb at 90..117 in the track
    const int track = 245;
    // The four presses test both sides of both limits: track x 79 to 129 starts a drag, 78 and 130
    // do not. The reach is 11 px left of the thumb and 12 px right of it.
    finger().press({track + 90 - 12, 125});
    EXPECT_FALSE(s.isDragging());
    finger().release();
    finger().press({track + 90 - 11, 125});
    EXPECT_TRUE(s.isDragging());
    finger().release();
    finger().press({track + 117 + 12, 125});
    EXPECT_TRUE(s.isDragging());
    finger().release();
    finger().press({track + 117 + 13, 125});
    EXPECT_FALSE(s.isDragging());
    finger().release();
}

TEST_F(SliderTest, DragAnnouncesEachPositionOnce)
{
    Slider s(screen, "Volume", 1, 8, 1);
    s.move(0, 100);
    const int track = 245;
    SignalRecorder r(&s);
    int changes = 0;
    QObject::connect(&s, &Slider::sigSliderPositionChanged, [&] { ++changes; });
    finger().press({track + 10, 125});
    finger().drag({track + 10, 125}, {track + 212, 125}, 202);
    // During the drag the thumb follows the finger and may stand at 200, one pixel past the place
    // of position 8. Going from 1 to 8 passes seven new positions.
    EXPECT_EQ(s.thumb()->x(), 200);
    EXPECT_EQ(s.getPosition(), 8);
    EXPECT_EQ(changes, 7) << "one announcement per new position";
    finger().move({track + 213, 125});
    EXPECT_EQ(s.thumb()->x(), 200) << "beyond 212 the move is ignored";
    finger().release();
    EXPECT_EQ(s.thumb()->x(), 199) << "the release snaps to the position";
    EXPECT_FALSE(s.isDragging());

    // 205 lies on the thumb, now at 199..226, so the press takes hold of it. Letting go at 40
    // gives position 2, whose place is 30.
    finger().press({track + 205, 125});
    finger().drag({track + 205, 125}, {track + 40, 125}, 10);
    finger().release();
    EXPECT_EQ(s.getPosition(), 2);
    EXPECT_EQ(s.thumb()->x(), 30);
    EXPECT_EQ(s.valueLabel()->getText(), "2");
}

}  // namespace

/*
 * Checks three kinds of icon by touching them and reading back pictures, labels, colours and
 * signals. FeatureIcon and MenuBarIcon are wrapped in AnyIcon, so that one table can run the same
 * steps on both and hold an expected string for each. A step gets a new icon, acts on it through
 * the callbacks or the finger, and returns what it saw as text. The other tests cover layout, fill
 * colours and deletion in the middle of a touch. Holds are triggered by expiring the timers by
 * hand, not by waiting.
 */
#include "FeatureIcon.h"
#include "FeatureIconType1.h"
#include "MenuBarIcon.h"
#include "MultiTap.h"
#include "SoftDsskeyButton.h"

#include "GuiTestKit.h"
#include "UiConstants.h"

#include <QEvent>

#include <functional>

namespace {

// The two feature icons behind one face, so that one table states how
// they differ.
struct AnyIcon {
    QWidget *widget;
    std::function<void(int)> setBadge;
    std::function<void(int, bool, int, bool, bool)> updateParameters;
    std::function<void(bool)> changeEnable;
    std::function<void(int)> processingChanged;
    std::function<int()> badge;
    Image *feature, *badgePicture, *tap, *processing;
    TextLabel *badgeLabel;
};

// The braces fill AnyIcon by position, so they have to follow the order of its fields. Four
// neighbouring fields are Image pointers; swapping two of them would still compile and test the
// wrong picture. The callbacks keep a plain pointer and may be used until the icon is deleted.
template <class Icon>
AnyIcon Face(Icon *i)
{
    return {i,
            [i](int n) { i->setBagdeText(n); },
            [i](int f, bool s, int b, bool v, bool e) { i->updateParameters(f, s, b, v, e); },
            [i](bool e) { i->changeEnable(e); },
            [i](int p) { i->processingChanged(p); },
            [i] { return i->getBagdeText(); },
            i->featurePicture(),
            i->badgePicture(),
            i->tapPicture(),
            i->processingPicture(),
            i->badgeLabel()};
}

using IconMaker = std::function<AnyIcon(QWidget *parent, int feature)>;

const IconMaker makeFeatureIcon = [](QWidget *p, int f) { return Face(new FeatureIcon(p, f, 3)); };
const IconMaker makeMenuBarIcon = [](QWidget *p, int f) {
    // A MenuBarIcon is still hidden after construction. Until it is shown, isVisible() is false
    // for its child pictures too, so the rows could not tell them apart.
    auto *i = new MenuBarIcon(p, f, 3, false, true);
    i->show();
    return Face(i);
};

// Counts the hide events a widget receives.
class HideCounter : public QObject {
public:
    int hides = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            ++hides;
        // False passes the event on, so counting does not change how the icon behaves.
        return false;
    }
};

struct Difference {
    const char *what;
    // Runs the step on an icon of feature 6 at (100, 100); returns what it saw.
    std::function<QString(AnyIcon &, Finger &, SignalRecorder &)> step;
    QString featureIcon;
    QString menuBarIcon;
};

class IconsTest : public GuiTest {};

TEST_F(IconsTest, FeatureIconAgainstMenuBarIcon)
{
    const Difference rows[] = {
        {"badge cap",
         [](AnyIcon &i, Finger &, SignalRecorder &) {
             QStringList out;
             for (int n : {100, 120, 250}) {
                 i.setBadge(n);
                 out << i.badgeLabel->getText();
             }
             // The cap of 99 belongs to the setter. updateParameters() takes 150 as it is, for the
             // label and the getter, which gives the last two numbers.
             i.updateParameters(6, false, 150, true, true);
             out << i.badgeLabel->getText() << QString::number(i.badge());
             return out.join(' ');
         },
         "99 99 99 150 150", "99 99 99 150 150"},
        {"setter with the same value rebuilds",
         [](AnyIcon &i, Finger &, SignalRecorder &) {
             int rebuilds = 0;
             // A text signal counts as a rebuild. FeatureIcon rebuilds for both calls, MenuBarIcon
             // skips the second because the value is the same.
             QObject::connect(i.badgeLabel, &TextLabel::sigTextChanged, [&] { ++rebuilds; });
             i.setBadge(7);
             i.setBadge(7);
             return QString::number(rebuilds);
         },
         "2", "1"},
        {"dimming of a disabled icon after a rebuild",
         [](AnyIcon &i, Finger &, SignalRecorder &) {
             i.changeEnable(false);
             const float before = i.feature->getOpacity();
             // The rebuild sets the opacity again: FeatureIcon stays at 0.2, while MenuBarIcon
             // ends at 0.3 for picture and badge.
             i.setBadge(8);
             return QStringLiteral("%1 %2 %3").arg(before).arg(i.feature->getOpacity()).arg(i.badgePicture->getOpacity());
         },
         "0.2 0.2 0.2", "0.2 0.3 0.3"},
        {"leaving the icon before the hold",
         [](AnyIcon &i, Finger &f, SignalRecorder &r) {
             const QPoint in = i.widget->geometry().center();
             f.press(in);
             f.move({5, 260});
             ExpireHoldTimers(i.widget);
             // "AndHold" is common to the names sigIconPressAndHold and sigpressAndHold.
             // FeatureIcon reports a hold even with the finger outside; MenuBarIcon does so once
             // the finger has come back.
             const bool heldOut = r.entries().join(' ').contains("AndHold");
             f.release();
             r.clear();
             f.press(in);
             f.move({5, 260});
             f.move(in);
             ExpireHoldTimers(i.widget);
             const bool heldBack = r.entries().join(' ').contains("AndHold");
             f.release();
             return QStringLiteral("out %1, back %2").arg(heldOut).arg(heldBack);
         },
         "out 1, back 1", "out 0, back 1"},
        {"processing: same id twice, then none on a disabled icon",
         [](AnyIcon &i, Finger &, SignalRecorder &) {
             HideCounter hides;
             i.widget->installEventFilter(&hides);
             i.changeEnable(false);
             // The processing picture appears and the feature picture keeps its 0.2. FeatureIcon
             // also receives one hide event here, MenuBarIcon none; the same id again adds no
             // further one.
             i.processingChanged(6);
             const QString first = QStringLiteral("%1/%2/%3")
                                       .arg(i.processing->isVisible())
                                       .arg(i.feature->getOpacity())
                                       .arg(hides.hides);
             i.processingChanged(6);
             const QString second = QString::number(hides.hides);
             // With no feature processing, the picture goes back to full opacity although the icon
             // is still disabled.
             i.processingChanged(200);
             i.widget->removeEventFilter(&hides);
             return QStringLiteral("%1 %2 %3/%4")
                 .arg(first, second)
                 .arg(i.processing->isVisible())
                 .arg(i.feature->getOpacity());
         },
         "1/0.2/1 1 0/1", "1/0.2/0 0 0/1"},
        {"a press while processing keeps the tap picture hidden",
         [](AnyIcon &i, Finger &f, SignalRecorder &r) {
             // Processing suppresses the tap picture, not the touch: more than two signals still
             // come through.
             i.processingChanged(6);
             f.press(i.widget->geometry().center());
             const bool tap = i.tap->isVisible();
             f.release();
             return QStringLiteral("tap %1, signals %2").arg(tap).arg(r.entries().size() > 2);
         },
         "tap 0, signals 1", "tap 0, signals 1"},
        {"feature 200: no picture, no tap, no processing",
         [](AnyIcon &i, Finger &f, SignalRecorder &r) {
             i.updateParameters(200, false, 0, true, true);
             f.press(i.widget->geometry().center());
             const bool tap = i.tap->isVisible();
             f.release();
             i.processingChanged(200);
             return QStringLiteral("'%1' tap %2 processing %3 %4")
                 .arg(i.feature->getImageSource())
                 .arg(tap)
                 .arg(i.processing->isVisible())
                 .arg(r.entries().first());
         },
         "'' tap 0 processing 0 sigPressedChanged(true)", "'' tap 0 processing 0 sigPressedChanged(true)"},
    };
    for (const Difference &row : rows) {
        for (int kind = 0; kind < 2; ++kind) {
            SCOPED_TRACE(std::string(row.what) + (kind == 0 ? ", FeatureIcon" : ", MenuBarIcon"));
            // The steps leave badge, dimming and processing state behind, so a row starts with a
            // new icon for both classes. The old one is deleted first, as it would share the place
            // at (100, 100).
            AnyIcon icon = (kind == 0 ? makeFeatureIcon : makeMenuBarIcon)(screen, 6);
            icon.widget->move(100, 100);
            SignalRecorder r(icon.widget);
            EXPECT_EQ(row.step(icon, finger(), r), kind == 0 ? row.featureIcon : row.menuBarIcon);
            delete icon.widget;
        }
    }
}

TEST_F(IconsTest, TapPictureFollowsThePress)
{
    for (const IconMaker &make : {makeFeatureIcon, makeMenuBarIcon}) {
        AnyIcon i = make(screen, 6);
        i.widget->move(100, 100);
        finger().press(i.widget->geometry().center());
        EXPECT_TRUE(i.tap->isVisible());
        EXPECT_EQ(i.tap->size(), i.widget->size());
        finger().release();
        EXPECT_FALSE(i.tap->isVisible());
        delete i.widget;
    }
}

TEST_F(IconsTest, FeatureIconLayers)
{
    FeatureIcon icon(screen, 6, 0);
    EXPECT_EQ(icon.size(), QSize(92, 82));
    EXPECT_EQ(icon.featurePicture()->getImageSource(), imagePathPrefix + "Feature_Id_6.png");
    const QRect pic = icon.featurePicture()->geometry();
    EXPECT_EQ(QPoint(pic.x() + pic.width() / 2, pic.y()), QPoint(46, 1));
    // QRect::topRight() is the last pixel inside the rectangle, so one is added to get the right
    // edge: 74 for the badge and 72 for the indicator.
    EXPECT_EQ(icon.badgePicture()->geometry().topRight() + QPoint(1, 0), QPoint(74, 0));
    EXPECT_EQ(icon.setIndicatorPicture()->geometry().topRight() + QPoint(1, 0), QPoint(72, 0));
    EXPECT_FALSE(icon.badgePicture()->isVisible());
    EXPECT_FALSE(icon.setIndicatorPicture()->isVisible());
    EXPECT_EQ(icon.captionLabel()->getText(), "Contacts");
    const QRect cap = icon.captionLabel()->geometry();
    // The caption below the picture (every language: FeatureCaptionTest).
    EXPECT_EQ(QPoint(cap.x() + cap.width() / 2, cap.y()), QPoint(46, 50));
    EXPECT_GT(cap.top(), pic.bottom());
    EXPECT_LE(cap.width(), 88);

    icon.setBagdeText(5);
    EXPECT_TRUE(icon.badgePicture()->isVisible());
    EXPECT_EQ(icon.badgeLabel()->getText(), "5");
    // A negative number is shown as it stands; it is zero that hides the badge.
    icon.setBagdeText(-3);
    EXPECT_TRUE(icon.badgePicture()->isVisible());
    EXPECT_EQ(icon.badgeLabel()->getText(), "-3");
    icon.setBagdeText(0);
    EXPECT_FALSE(icon.badgePicture()->isVisible());
    icon.setBagdeTextFlag(true);
    EXPECT_TRUE(icon.setIndicatorPicture()->isVisible());
    icon.isHoverChanged(true);
    EXPECT_TRUE(icon.hoverPicture()->isVisible());
    EXPECT_EQ(icon.hoverPicture()->size(), QSize(92, 82));
}

TEST_F(IconsTest, MenuBarIconLayersAndResize)
{
    MenuBarIcon icon(screen, 7, 0, false, true);
    EXPECT_EQ(icon.geometry(), QRect(0, 0, 96, 50));
    EXPECT_FALSE(icon.isVisible()) << "it shows with its parent";
    // For an even-sized rectangle center() lies one pixel left of and above the middle, hence the
    // added point. The middle of 96 x 50 is (48, 25).
    EXPECT_EQ(icon.featurePicture()->geometry().center() + QPoint(1, 1), QPoint(48, 25));
    EXPECT_EQ(icon.badgePicture()->geometry().topRight() + QPoint(1, 0), QPoint(78, 3));
    EXPECT_EQ(icon.setIndicatorPicture()->geometry().topRight() + QPoint(1, 0), QPoint(72, 4));

    icon.setFeatureId(7);
    icon.setFeatureId(12);
    EXPECT_EQ(icon.featurePicture()->getImageSource(), imagePathPrefix + "Feature_Id_12.png");

    icon.resizeMenuBarIcon(0, 50);
    EXPECT_EQ(icon.size(), QSize(0, 50));
    const QRect pic = icon.featurePicture()->geometry();
    // Here the left edge is negative and center() rounds towards zero. A picture from -20 to 19
    // would give -1 / 2 = 0, and the added pixel would turn that into 1. Left edge plus half the
    // width gives -20 + 20 = 0.
    EXPECT_EQ(QPoint(pic.x() + pic.width() / 2, pic.y() + pic.height() / 2), QPoint(0, 25));
    EXPECT_EQ(icon.tapPicture()->size(), QSize(96, 50)) << "a zero side leaves the tap picture alone";

    icon.resizeMenuBarIcon(120, 60);
    EXPECT_EQ(icon.size(), QSize(120, 60));
    EXPECT_EQ(icon.featurePicture()->geometry().center() + QPoint(1, 1), QPoint(60, 30));
    EXPECT_EQ(icon.tapPicture()->size(), QSize(120, 60));
    EXPECT_EQ(icon.hoverPicture()->size(), QSize(96, 50)) << "hover keeps its size";
}

TEST_F(IconsTest, CreateIconRowPlacesFiveIcons)
{
    FeatureIcon *icons[10] = {};
    // Fills slots 5 to 9 and leaves the first five alone. Icons 92 px wide with a gap of 2 start
    // 94 px apart: 6, 100, 194 and so on. The sequence number is the slot in the array, not the
    // place in the row.
    createIconRow<FeatureIcon>(screen, icons, 5, 5, 6, 86, 200, 92, 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(icons[i], nullptr);
    const int xs[] = {6, 100, 194, 288, 382};
    for (int i = 5; i < 10; ++i) {
        ASSERT_NE(icons[i], nullptr);
        EXPECT_EQ(icons[i]->geometry(), QRect(xs[i - 5], 86, 92, 82));
        EXPECT_EQ(icons[i]->getSeqNum(), i);
        EXPECT_EQ(icons[i]->getFeatureId(), 200);
    }
    SignalRecorder r(icons[7]);
    finger().tap({194 + 46, 86 + 41});
    EXPECT_EQ(r.entries().at(1), "sigPressEvent(200,press@46,41,7)");
}

class BoxIconTest : public GuiTest {};

// Samples the background near the top right corner, away from the picture on the left. For a box
// 120 px wide this is the pixel (117, 3).
QColor Fill(QWidget *w)
{
    return QColor(w->grab().toImage().pixel(w->width() - 3, 3));
}

TEST_F(BoxIconTest, ColoursWhenPressedAndProcessing)
{
    FeatureIconType1 box(screen, 21, true, false);
    box.move(100, 100);
    EXPECT_EQ(box.size(), QSize(120, 44));
    EXPECT_EQ(box.featurePicture()->getImageSource(), imagePathPrefix + "Feature_Shortcut_Id_21.png");
    EXPECT_FALSE(box.featurePicture()->getPixmap().isNull());
    EXPECT_EQ(box.captionLabel()->x(), box.featurePicture()->width() + 12);
    EXPECT_EQ(box.captionLabel()->getText(), "DND");
    EXPECT_EQ(Fill(&box), QColor("#333333"));

    finger().press({160, 122});
    EXPECT_EQ(Fill(&box), QColor("#678099"));
    EXPECT_EQ(box.captionLabel()->getTextColor(), "black");
    finger().release();
    EXPECT_EQ(Fill(&box), QColor("#333333"));

    box.processingChanged(true);
    EXPECT_EQ(Fill(&box), QColor("#793300"));
    SignalRecorder r(&box);
    // The processing colour wins over the pressed one, but the touch is still reported in full.
    finger().tap({160, 122});
    EXPECT_EQ(Fill(&box), QColor("#793300"));
    EXPECT_EQ(r.names(), QStringList({"sigIconPressed", "sigIconClicked", "sigIconReleased"}));
    finger().press({160, 122});
    // Processing ends while the finger is down, and the box takes its idle colour, not the pressed
    // #678099.
    box.processingChanged(false);
    EXPECT_EQ(Fill(&box), QColor("#333333"));
    finger().release();
}

TEST_F(BoxIconTest, DisabledAndEmpty)
{
    FeatureIconType1 off(screen, 21, false, false);
    off.move(100, 100);
    finger().press({160, 122});
    EXPECT_EQ(off.captionLabel()->getTextColor(), "#FFFFFF") << "disabled: the caption keeps its colour";
    finger().release();

    FeatureIconType1 none(screen, 200, true, true);
    EXPECT_EQ(none.featurePicture()->getImageSource(), imagePathPrefix);
    EXPECT_EQ(none.captionLabel()->getText(), "");
    EXPECT_EQ(Fill(&none), QColor("#333333")) << "the starting processing flag does not colour it";
}

// Owners may delete a tile from its own touch signals, after dimming it
// or while a finger is on it; nothing of it may be used afterwards (the
// sanitizer build checks).
class IconLifetimeTest : public GuiTest {};

// Plays a touch with a hold for one signal at a time. Sender and receiver share a thread, so the
// connection is direct and the delete runs in the middle of the emit, with the icon's own handler
// still on the stack.
TEST_F(IconLifetimeTest, DeletedInsideItsTouchSignals)
{
    const char *featureSignals[] = {"sigPressEvent", "sigIconPressAndHold", "sigClickEvent", "sigReleaseEvent"};
    for (const char *sig : featureSignals) {
        SCOPED_TRACE(sig);
        auto *icon = new FeatureIcon(screen, 6, 0);
        QPointer<FeatureIcon> watch(icon);
        const auto del = [icon] { delete icon; };
        if (QString(sig) == "sigPressEvent")
            QObject::connect(icon, &FeatureIcon::sigPressEvent, screen, del);
        else if (QString(sig) == "sigIconPressAndHold")
            QObject::connect(icon, &FeatureIcon::sigIconPressAndHold, screen, del);
        else if (QString(sig) == "sigClickEvent")
            QObject::connect(icon, &FeatureIcon::sigClickEvent, screen, del);
        else
            QObject::connect(icon, &FeatureIcon::sigReleaseEvent, screen, del);
        finger().press({46, 41});
        // After sigPressEvent the icon is already gone. In the click and release cases the hold
        // expires first, so they also show that a hold cancels neither signal.
        if (watch)
            ExpireHoldTimers(screen);
        finger().release({46, 41});
        EXPECT_TRUE(watch.isNull());
    }
    const char *barSignals[] = {"sigPressed", "sigpressAndHold", "sigClicked"};
    for (const char *sig : barSignals) {
        SCOPED_TRACE(sig);
        auto *icon = new MenuBarIcon(screen, 7, 0, false, true);
        icon->show();
        QPointer<MenuBarIcon> watch(icon);
        const auto del = [icon] { delete icon; };
        if (QString(sig) == "sigPressed")
            QObject::connect(icon, &MenuBarIcon::sigPressed, screen, del);
        else if (QString(sig) == "sigpressAndHold")
            QObject::connect(icon, &MenuBarIcon::sigpressAndHold, screen, del);
        else
            QObject::connect(icon, &MenuBarIcon::sigClicked, screen, del);
        finger().press({48, 25});
        if (watch)
            ExpireHoldTimers(screen);
        finger().release({48, 25});
        EXPECT_TRUE(watch.isNull());
    }
}

TEST_F(IconLifetimeTest, DeletedAfterDimmingAndMidTouch)
{
    auto *tile = new SoftDsskeyButton(0, 0, screen, 1);
    tile->changeEnable(false);
    tile->changeEnable(true);
    finger().press({78, 27});
    delete tile;
    finger().release();

    auto *icon = new FeatureIcon(screen, 6, 0);
    icon->changeEnable(false);
    // Dimming and processing are both in effect when the icon is deleted during the touch.
    icon->processingChanged(6);
    finger().press({46, 41});
    finger().move({50, 41});
    delete icon;
    finger().move({52, 41});
    finger().release();

    auto *bar = new MenuBarIcon(screen, 7, 0, false, false);
    bar->show();
    finger().press({48, 25});
    finger().move({50, 25});
    delete bar;
    // The bar was deleted before its hold ran out, so the expiry has to go through the screen,
    // where a timer left behind would fire now.
    ExpireHoldTimers(screen);
    finger().release();
    // The three widgets were created with screen as their parent; none of them may leave a child
    // behind.
    EXPECT_EQ(screen->children().size(), 0);
}

}  // namespace

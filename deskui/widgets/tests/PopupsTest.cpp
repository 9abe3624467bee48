/*
 * Exercises the boxes that appear over the phone's screen: toast, alert banner, processing layer,
 * confirmation dialog and volume slider. The factories and fixtures build them with fixed
 * coordinates, so most expected rectangles are plain numbers that follow from the panel size.
 * Boxes that hide by themselves are driven through FireTimer, which ends a timeout without waiting
 * for it. The toast also publishes itself through the static toastNoti, so the order in which
 * toasts are created and deleted matters.
 */
#include "AlertNotification.h"
#include "ConfirmationDialog.h"
#include "IconButton.h"
#include "Image.h"
#include "ProcessingDialog.h"
#include "Rectangle.h"
#include "SliderNotification.h"
#include "TextLabel.h"
#include "ToastNotification.h"

#include "GuiTestKit.h"
#include "LabelInk.h"
#include "UiConstants.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPair>
#include <QTranslator>

namespace {

// The boxes as the main window builds them on the 480 x 272 panel.
ToastNotification *NewToast(QWidget *parent)
{
    // x 116 centres the 248 px box on the panel: (480 - 248) / 2. The 272 is not where it ends up:
    // once a message is shown, the tests find its lower edge at 270.
    return new ToastNotification(parent, 116, 272, 248, 20, 1, "#1D2E3D", "#6A7986", 3, "default");
}

AlertNotification *NewAlert(QWidget *parent)
{
    return new AlertNotification(parent, 116, 2, 248, 20, "#bf2626", 4, "default");
}

SliderNotification *NewVolume(QWidget *parent)
{
    // Level 0 lies below the range of 1 to 8 on purpose, so the tests can see what a slider does
    // before it has had a valid level. x 105 is (480 - 270) / 2.
    auto *v = new SliderNotification(parent, 1, 8, 0, imagePathPrefix + "slider_icon0.png", 270, 54, false);
    v->move(105, 214);
    v->hide();
    return v;
}

// Expected banner heights are built from the metrics of the pinned font, so they follow the font
// and are not tied to a fixed pixel count.
int LineHeight(int pixelSize)
{
    return QFontMetrics(PinnedFont(pixelSize)).height();
}

// Blank rows between the toast's border and the text it draws, above and
// below (the rounded corners left out).
QPair<int, int> TextGaps(ToastNotification *toast)
{
    // The inner area drops 1 px of border above and below and 4 px at each side. The background
    // colour is sampled at x 2, halfway down, inside the border and clear of the rounded corners;
    // whatever differs from it counts as ink.
    const QImage drawn = toast->grab().toImage();
    const QRect inside = drawn.rect().adjusted(4, 1, -4, -1);
    const InkRows ink = Ink(drawn, inside, drawn.pixel(2, drawn.height() / 2));
    return {ink.top - inside.top(), inside.bottom() - ink.bottom};
}

// Laid-out lines of a label.
int Lines(TextLabel *label)
{
    // Relies on getText() returning the wrapped text with a line feed at each break. An empty
    // label therefore counts as one line.
    return int(label->getText().count(QLatin1Char('\n'))) + 1;
}

// Has to wrap to exactly two lines in the toast; the tests depend on that count.
const QString kTwoLines = "Can't serve the request. Wait and try again, or restart the phone";

class ToastTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        toast = NewToast(screen);
    }
    ToastNotification *toast = nullptr;
};

TEST_F(ToastTest, ShowsTheLatestMessageUntilItsTimerRunsOut)
{
    EXPECT_FALSE(toast->isVisible());
    // Construction alone registers the box as the global one, before any message.
    EXPECT_EQ(ToastNotification::toastNoti, toast);

    toast->addNotification("Not Allowed");
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->label()->getText(), "Not Allowed");
    ASSERT_TRUE(toast->hideTimer()->isActive());
    EXPECT_EQ(toast->hideTimer()->interval(), 2000);

    // No queue: the next message replaces the first and counts afresh.
    toast->addNotification("Keypad is locked");
    EXPECT_EQ(toast->label()->getText(), "Keypad is locked");
    // Leaves 200 ms of slack for the time that passes between starting the 2000 ms timer and
    // reading it.
    EXPECT_GT(toast->hideTimer()->remainingTime(), 1800);
    EXPECT_TRUE(FireTimer(toast, "hideTimer"));
    EXPECT_FALSE(toast->isVisible());
    EXPECT_EQ(toast->label()->getText(), "");
    // The second call finds no timer running: two messages share a single timeout instead of
    // leaving one each.
    EXPECT_FALSE(FireTimer(toast, "hideTimer")) << "one timeout for both messages";

    // The daemon's messages use the same box.
    toast->slotToastNotificationReceive("Call parked");
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->label()->getText(), "Call parked");
}

TEST_F(ToastTest, BottomStaysAt270AndTheTopRisesForASecondLine)
{
    const struct {
        const char *what;
        QString text;
        int lines;
    } cases[] = {
        {"one line", "Keypad is locked", 1},
        {"two lines", kTwoLines, 2},
        {"back to one line", "Wrong Password", 1},
    };
    // Each text's first line rises as high as "d" and its last line drops
    // as low as "p": the box keeps the same room around the drawn text
    // whatever the number of lines.
    toast->addNotification(cases[0].text);
    // The one-line message sets the reference gaps, and every case is then compared with them,
    // including the return from two lines to one.
    const QPair<int, int> gaps = TextGaps(toast);
    EXPECT_GT(gaps.first, 0);
    EXPECT_GT(gaps.second, 0);
    for (const auto &c : cases) {
        toast->addNotification(c.text);
        EXPECT_EQ(Lines(toast->label()), c.lines) << c.what;
        EXPECT_EQ(LabelInkOutside(toast->label()).rows(), 0) << c.what << ": text cut by its label";
        EXPECT_EQ(TextGaps(toast), gaps) << c.what << ": room above and below the drawn text";
        // bottom() is the last row inside the box, so adding 1 gives the edge. That edge stays
        // put, and a taller label moves the top up.
        EXPECT_EQ(toast->geometry().bottom() + 1, 270) << c.what;
        EXPECT_EQ(toast->x(), 116) << c.what;
        EXPECT_EQ(toast->width(), 248) << c.what;
        EXPECT_EQ(toast->label()->y(), 4) << c.what;
        // The label sits 4 px down, and the same 4 px remain below it, which makes the 8.
        EXPECT_EQ(toast->height(), toast->label()->height() + 8) << c.what;
        // Timing out between messages does not change the fit of the next.
        FireTimer(toast, "hideTimer");
    }
}

TEST_F(ToastTest, NotificationTextsStayWithinTwoLinesOfTheBox)
{
    // Text that does not fit ends in an ellipsis, U+2026, on the second line. Line breaks and tabs
    // in the message do not start lines of their own: six short words with breaks between them
    // still make one line, while 200 of "x" and a break overflow two.
    const struct {
        const char *what;
        QString text;
        int lines;
        bool elided;
    } cases[] = {
        {"empty", "", 1, false},
        {"one word", "Parked", 1, false},
        {"300 characters without a blank", QString(300, 'W'), 2, true},
        {"300 characters of words", QString("word ").repeated(60), 2, true},
        {"line breaks", "first\nsecond\r\nthird\tfourth\nfifth\nsixth", 1, false},
        {"many line breaks", QString("x\n").repeated(200), 2, true},
    };
    for (const auto &c : cases) {
        toast->addNotification(c.text);
        const QString shown = toast->label()->getText();
        EXPECT_EQ(Lines(toast->label()), c.lines) << c.what;
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.elided) << c.what;
        // 240 is the box's 248 less 4 px at each side.
        EXPECT_LE(toast->label()->width(), 240) << c.what;
        EXPECT_GE(toast->label()->x(), 0) << c.what;
        EXPECT_LE(toast->label()->geometry().right(), 247) << c.what;
        EXPECT_EQ(LabelInkOutside(toast->label()).rows(), 0) << c.what;
        EXPECT_EQ(toast->geometry().bottom() + 1, 270) << c.what;
        EXPECT_EQ(toast->x(), 116) << c.what;
        EXPECT_EQ(toast->width(), 248) << c.what;
    }
}

TEST_F(ToastTest, TheGlobalGoesWithItsBox)
{
    // A newer toast takes over the global pointer. Deleting the older one must leave it alone, and
    // deleting its current owner must set it to null.
    ToastNotification *second = NewToast(screen);
    EXPECT_EQ(ToastNotification::toastNoti, second);
    delete toast;
    // The fixture's pointer would otherwise dangle after the delete.
    toast = nullptr;
    EXPECT_EQ(ToastNotification::toastNoti, second) << "only the latest box clears it";
    delete second;
    EXPECT_EQ(ToastNotification::toastNoti, nullptr);
}

TEST_F(ToastTest, AlertAndToastShowTogetherAndHideOnTheirOwnTimers)
{
    AlertNotification *alert = NewAlert(screen);
    const int line = LineHeight(12);
    EXPECT_FALSE(alert->isVisible());
    // The height is one text line plus 6, and each further line adds one line height: with a 15 px
    // line that would be 21, then 36.
    EXPECT_EQ(alert->geometry(), QRect(116, 2, 248, line + 6));

    alert->alertMessage("Wrong Password");
    toast->addNotification("Not Allowed");
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(alert->lastMessage(), "Wrong Password");
    EXPECT_EQ(alert->geometry(), QRect(116, 2, 248, line + 6));
    EXPECT_EQ(alert->label()->y(), 2);

    // Each box has its own timer, so ending the toast's leaves the alert on screen.
    EXPECT_TRUE(FireTimer(toast, "hideTimer"));
    EXPECT_FALSE(toast->isVisible());
    EXPECT_TRUE(alert->isVisible());

    // A second line grows the banner downward; the top stays at 2.
    alert->alertMessage("The new password and its confirmation are not the same. Enter both again");
    EXPECT_EQ(Lines(alert->label()), 2);
    EXPECT_EQ(alert->geometry(), QRect(116, 2, 248, 2 * line + 6));
    EXPECT_LE(alert->label()->width(), 248);

    EXPECT_TRUE(FireTimer(alert, "hideTimer"));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->label()->getText(), "");
    // The timeout clears the label but not the stored message, which can still be read while the
    // banner is hidden.
    EXPECT_EQ(alert->lastMessage(), "The new password and its confirmation are not the same. Enter both again");

    alert->alertMessage("Invalid Timer");
    EXPECT_EQ(alert->geometry(), QRect(116, 2, 248, line + 6)) << "the next message re-fits";
}

class ProcessingTest : public GuiTest {};

TEST_F(ProcessingTest, BoxIsCentredOnThePanelWhateverTheParent)
{
    // One parent is larger than the panel, one smaller and one equal. The layer stays 480 x 272 in
    // each, and the box is centred in it: (480 - 220) / 2 = 130 and (272 - 80) / 2 = 96.
    for (QSize parentSize : {QSize(640, 480), QSize(320, 200), QSize(480, 272)}) {
        // The parent is declared before the dialog so that the dialog is destroyed first; the
        // other way round, the parent would delete a child that lives on the stack.
        QWidget parent(screen);
        parent.resize(parentSize);
        ProcessingDialog d(&parent, 0, "Processing...", false, false);
        EXPECT_EQ(d.size(), QSize(480, 272));
        EXPECT_EQ(d.backdrop()->geometry(), QRect(0, 0, 480, 272));
        EXPECT_EQ(d.box()->geometry(), QRect(130, 96, 220, 80)) << parentSize.width();
        const QRect label = d.textLabel->geometry();
        // The label's centre is given in box coordinates: half of 220 x 80.
        EXPECT_EQ(QPoint(label.x() + label.width() / 2, label.y() + label.height() / 2), QPoint(110, 40));
    }
}

TEST_F(ProcessingTest, TextFollowsTheFeatureOnEveryShow)
{
    ProcessingDialog d(screen, 3, "Processing...", true, false);
    d.visibilityChanged(false);
    EXPECT_FALSE(d.storedFlag) << "a hide clears the stored flag";
    // The text changes on a show and not on a hide: the second step passes feature 12 but keeps
    // the language text, and the third shows the same feature and gets the default. The steps
    // build on one another, so their order matters.
    const struct {
        bool visible;
        int feature;
        QString text;
    } steps[] = {
        {true, 194, "Applying Language..."},
        {false, 12, "Applying Language..."},
        {true, 12, "Processing..."},
        {true, 194, "Applying Language..."},
        {true, 200, "Processing..."},
    };
    for (const auto &s : steps) {
        d.visibilityChanged(s.visible, s.feature);
        EXPECT_EQ(d.isVisible(), s.visible) << s.feature;
        EXPECT_EQ(d.textLabel->getText(), s.text) << s.visible << " " << s.feature;
    }
    // A text wider than the 220 px box is elided instead of widening the label.
    d.textLabel->changeText(QString("Updating contacts and account codes, please wait a moment"));
    EXPECT_TRUE(d.textLabel->getText().endsWith(QChar(0x2026)));
    EXPECT_LE(d.textLabel->width(), 220);
}

TEST_F(ProcessingTest, FocusOnlyWithTheFlag)
{
    ProcessingDialog without(screen, 0, "Processing...", false, false);
    EXPECT_FALSE(without.hasFocus());
    ProcessingDialog with(screen, 0, "Processing...", false, true);
    EXPECT_TRUE(with.hasFocus());
    // Touches go on to the parent.
    rec.clear();
    // The point lies outside the 220 x 80 box, on the layer, and both dialogs are up, so the touch
    // has to get through the two of them.
    finger().tap({20, 20});
    EXPECT_EQ(rec.entries(), QStringList({"parent.press@20,20", "parent.release@20,20"}));
}

// Translates the dialog's captions as a language catalogue would.
class Catalogue : public QTranslator {
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (QByteArray(context) != "ConfirmationDialog")
            return QString();
        return QByteArray(source) == "Yes" ? "Oui" : QByteArray(source) == "No" ? "Non" : QString();
    }
    // A QTranslator counts as empty until a catalogue file is loaded. The texts here come from
    // code, so it has to say otherwise.
    bool isEmpty() const override { return false; }
};

class ConfirmTest : public GuiTest {
protected:
    // The two dialogs of the main window.
    ConfirmationDialog *twoButtons() { return new ConfirmationDialog(screen, true, true, "default", "Yes", "No"); }
    // The first flag leaves Yes out of view. Its caption is still passed, because the hidden
    // button exists and is translated too.
    ConfirmationDialog *oneButton() { return new ConfirmationDialog(screen, false, true, "default", "Yes", "No"); }
    // Box coordinates of a button.
    static QRect InBox(IconButton *b) { return b->geometry().translated(b->parentWidget()->pos()); }
};

TEST_F(ConfirmTest, ButtonLayout)
{
    ConfirmationDialog *two = twoButtons();
    EXPECT_EQ(two->box()->geometry(), QRect(100, 76, 280, 120));
    // The bar is two buttons of 102 and a gap of 17, 221 in all, centred in the 280 px box: (280 -
    // 221) / 2 is cut to 29.
    EXPECT_EQ(two->buttonBar()->geometry(), QRect(29, 74, 221, 36));
    EXPECT_EQ(two->yesButton()->geometry(), QRect(0, 0, 102, 36));
    EXPECT_EQ(two->noButton()->geometry(), QRect(119, 0, 102, 36));
    EXPECT_EQ(two->yesButton()->geometry().right(), 101);
    EXPECT_EQ(two->noButton()->geometry().right(), 220);
    EXPECT_TRUE(two->yesButton()->isVisible());
    EXPECT_TRUE(two->noButton()->isVisible());

    ConfirmationDialog *one = oneButton();
    EXPECT_FALSE(one->yesButton()->isVisible());
    EXPECT_TRUE(one->noButton()->isVisible());
    // A lone No is centred in the box: (280 - 102) / 2 = 89. InBox adds the bar's own offset, so
    // the check does not depend on how the bar is placed.
    EXPECT_EQ(InBox(one->noButton()), QRect(89, 74, 102, 36));

    // Callers write showYes before showing; the layout stays.
    one->showYes = true;
    one->hide();
    one->show();
    EXPECT_FALSE(one->yesButton()->isVisible());
    EXPECT_EQ(InBox(one->noButton()), QRect(89, 74, 102, 36));
}

TEST_F(ConfirmTest, TheAnswerLeavesWhileTheDialogStillShows)
{
    ConfirmationDialog *d = twoButtons();
    d->changeMessage("Are you sure you want to delete the contact?");
    QStringList seen;
    // The slots record isVisible() at the moment of the signal, which pins the order: the answer
    // goes out first, and the dialog hides afterwards.
    QObject::connect(d, &ConfirmationDialog::sigYesClicked, [&] { seen << QString("yes, visible %1").arg(d->isVisible()); });
    QObject::connect(d, &ConfirmationDialog::sigNoClicked, [&] { seen << QString("no, visible %1").arg(d->isVisible()); });

    // Yes at screen (100 + 29 + 50, 76 + 74 + 18).
    finger().tap({179, 168});
    EXPECT_EQ(seen, QStringList({"yes, visible 1"}));
    EXPECT_FALSE(d->isVisible());

    seen.clear();
    d->show();
    finger().tap({100 + 29 + 119 + 50, 168});
    EXPECT_EQ(seen, QStringList({"no, visible 1"}));
    EXPECT_FALSE(d->isVisible());

    // The Back key's path: a direct call on a hidden dialog answers too.
    seen.clear();
    d->slotSigNoClicked();
    EXPECT_EQ(seen, QStringList({"no, visible 0"}));
    EXPECT_FALSE(d->isVisible());

    // A tap in the 17 px gap answers nothing.
    seen.clear();
    d->show();
    // 110 along the bar falls between the end of Yes at 101 and the start of No at 119.
    finger().tap({100 + 29 + 110, 168});
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(ConfirmTest, TouchesOnTheLayerReachNothingBelow)
{
    ConfirmationDialog *d = twoButtons();
    rec.clear();
    SignalRecorder answers(d);
    // One point at each end of the layer outside the box, and one inside the box above the
    // buttons. Each gets a tap and a hold, and neither may reach the parent or count as an answer.
    for (QPoint p : {QPoint(10, 10), QPoint(240, 100), QPoint(470, 260)}) {
        finger().tap(p);
        finger().pressAndHold(p);
    }
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.entries().join(' ').toStdString();
    EXPECT_TRUE(answers.entries().isEmpty());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(ConfirmTest, LanguageChangeResetsTheCaptions)
{
    ConfirmationDialog *one = oneButton();
    // A caller's own caption lasts until the next language change, which puts the standard caption
    // back in the new language.
    one->changeNoButtonText("OK");
    EXPECT_EQ(one->noButton()->captionLabel()->getText(), "OK");
    Catalogue french;
    QCoreApplication::installTranslator(&french);
    one->slotLanguageChanged();
    // The captions are read after the translator is gone, so they must have been fetched and
    // stored during the slot call.
    QCoreApplication::removeTranslator(&french);
    EXPECT_EQ(one->noButton()->captionLabel()->getText(), "Non");
    EXPECT_EQ(one->yesButton()->captionLabel()->getText(), "Oui");
}

TEST_F(ConfirmTest, LongMessagesKeepTheBox)
{
    ConfirmationDialog *d = twoButtons();
    d->changeMessage(QString("This will unregister the phone and disconnect any call. ").repeated(3));
    // The message is cut to two lines with an ellipsis, and the box keeps its size, so the buttons
    // do not move.
    EXPECT_EQ(Lines(d->messageLabel()), 2);
    EXPECT_TRUE(d->getMessageText().endsWith(QChar(0x2026)));
    EXPECT_LE(d->messageLabel()->width(), 250);
    EXPECT_EQ(d->box()->geometry(), QRect(100, 76, 280, 120));
}

class VolumeTest : public GuiTest {};

TEST_F(VolumeTest, FillAndThumbFollowTheLevel)
{
    SliderNotification *v = NewVolume(screen);
    EXPECT_EQ(v->geometry(), QRect(105, 214, 270, 54));
    EXPECT_EQ(v->iconImage->geometry(), QRect(14, 14, 26, 26));
    EXPECT_EQ(v->emptyBar()->geometry(), QRect(54, 23, 193, 8));
    EXPECT_EQ(v->fillBar()->x(), 55);
    EXPECT_EQ(v->fillBar()->width(), 0) << "built with level 0 below the minimum";

    // Level, shown text, fill width, thumb centre; a level outside 1..8
    // falls back to the last valid one.
    const struct {
        int level;
        QString shown;
        int fill;
    } steps[] = {
        {0, "0", 0},  // first call, out of range: the built level stays
        {1, "1", 0},   {2, "2", 27}, {5, "5", 108}, {8, "8", 189},
        {9, "8", 189}, {-3, "8", 189}, {7, "7", 162},
    };
    for (const auto &s : steps) {
        v->currentValue = s.level;
        // makeVisible() is where a written level takes effect: it checks the range, puts the last
        // valid level back into currentValue if needed, and then sets text, fill and thumb.
        v->makeVisible();
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(v->levelLabel()->getText(), s.shown) << s.level;
        EXPECT_EQ(QString::number(v->currentValue), s.shown) << s.level;
        EXPECT_EQ(v->lastValidValue, v->currentValue) << s.level;
        EXPECT_EQ(v->fillBar()->width(), s.fill) << s.level;
        // The thumb is 28 px wide, and QRect::center() rounds down for an even width, hence the 1.
        // At level 1 the thumb starts at x 41 and its middle is 55, where the fill begins.
        EXPECT_EQ(v->thumb()->geometry().center().x() + 1, 55 + s.fill) << s.level;
        EXPECT_EQ(v->thumb()->width(), 28);
    }
}

TEST_F(VolumeTest, HidesAfterTheLastChangeAndKeepsItsLevels)
{
    SliderNotification *v = NewVolume(screen);
    v->isRingerMode = true;
    v->iconImage->updateImageSource(imagePathPrefix + "slider_icon_Ringer.png", false);
    v->currentValue = 4;
    v->makeVisible();
    v->currentValue = 5;
    v->makeVisible();
    EXPECT_GT(v->visibleTimer()->remainingTime(), 1800);
    EXPECT_TRUE(FireTimer(v, "visibleTimer"));
    EXPECT_FALSE(v->isVisible());
    // Two calls of makeVisible() leave one timeout, not two.
    EXPECT_FALSE(FireTimer(v, "visibleTimer"));
    EXPECT_EQ(v->currentValue, 5);
    EXPECT_EQ(v->lastValidValue, 5);
    EXPECT_TRUE(v->isRingerMode);
}

TEST_F(VolumeTest, TouchesChangeNothing)
{
    SliderNotification *v = NewVolume(screen);
    v->currentValue = 3;
    v->makeVisible();
    // With the timer stopped, finding it active later would mean that a touch had restarted it.
    v->visibleTimer()->stop();
    finger().tap({240, 240});
    finger().press({160, 240});
    // In slider coordinates the drag runs from x 55 to 195, along the bar and across the thumb,
    // which is centred at 109 for level 3.
    finger().drag({160, 240}, {300, 240}, 10);
    finger().release();
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->visibleTimer()->isActive());
    EXPECT_EQ(v->currentValue, 3);
    EXPECT_EQ(v->fillBar()->width(), 54);
}

TEST_F(VolumeTest, OwnerWritesTheLevelsAndKeepsItsMode)
{
    SliderNotification *v = NewVolume(screen);
    v->isRingerMode = true;
    // The owner may write both levels directly. The next makeVisible() accepts 5 as valid and
    // moves lastValidValue up from 4.
    v->lastValidValue = 4;
    v->currentValue = 5;
    v->makeVisible();
    EXPECT_EQ(v->lastValidValue, 5);
    EXPECT_TRUE(v->isRingerMode);
    // The owner changes the speech-path picture through it.
    ASSERT_NE(v->iconImage, nullptr);
    EXPECT_TRUE(v->isAncestorOf(v->iconImage));
}

TEST_F(VolumeTest, AnEmptyRangeDividesByNothing)
{
    // With a maximum of 1 the range has width 0, and with 0 it is negative, so a fill computed as
    // a share of the range has nothing to divide by. The fill must stay 0, and a level of 5 must
    // fall back to the 1 the slider was built with.
    for (int max : {1, 0}) {
        SliderNotification v(screen, 1, max, 1, imagePathPrefix + "slider_icon0.png", 270, 54, false);
        v.currentValue = 1;
        v.makeVisible();
        EXPECT_EQ(v.fillBar()->width(), 0) << max;
        v.currentValue = 5;
        v.makeVisible();
        EXPECT_EQ(v.currentValue, 1) << max;
    }
}

}  // namespace

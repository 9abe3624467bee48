/*
 * Checks the three kinds of settings row, FieldValue, FieldComboIndicator and FieldSwitch: their
 * layout, signals, dimming and reaction to touch. Rows are built on the test screen, or in a
 * scrolled list for the last fixture, and then driven through their setters or by the simulated
 * finger, with ExpireHoldTimers standing in for a long hold. Signals are recorded at the row, so
 * the tests also cover how it passes on what its inner box, pictures or switch report.
 * ExpectDimmed is shared by the three kinds, because they dim their content in the same manner.
 */
#include "EditBox.h"
#include "FieldComboIndicator.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "Flickable.h"
#include "Image.h"
#include "LineEdit.h"
#include "Separator.h"
#include "Switch.h"
#include "TextLabel.h"

#include "GuiTestKit.h"
#include "ScrolledList.h"
#include "UiConstants.h"

#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The widget must lie somewhere inside top, as mapTo() demands. The point is right for the current
// scroll position only, so it has to be asked for again after scrolling.
QPoint CentreOn(QWidget *w, QWidget *top)
{
    return w->mapTo(top, w->rect().center());
}

// The row's own opacity effect: where it is installed and at what opacity.
void ExpectDimmed(const RowPanel &content, QWidget *row, float opacity, bool onPanel)
{
    // Without an effect the checks below mean nothing. A failed ASSERT leaves this helper but not
    // the test that called it.
    ASSERT_NE(content.effect(), nullptr);
    EXPECT_FLOAT_EQ(content.opacity(), opacity);
    // Exactly one of the two widgets carries the effect: the content panel when onPanel is set,
    // otherwise the row as a whole.
    EXPECT_EQ(content.panel()->graphicsEffect() == content.effect(), onPanel);
    EXPECT_EQ(row->graphicsEffect() == content.effect(), onPanel == false);
    if (onPanel) {
        // The separator keeps its full colour.
        const QImage img = row->grab().toImage();
        // The panel's effect does not reach the separator, so this pixel keeps its colour at any
        // opacity. An effect on the row dims the separator too, which is why the check is left out
        // then.
        EXPECT_EQ(img.pixelColor(240, 49), QColor("#435a6d"));
    }
}

class FieldsTest : public GuiTest {
protected:
    // A row 46 px from the top with the value "10". pageList and contact choose the pictures
    // beside the box, and an empty format means no format text.
    FieldValue *makeValue(bool pageList, bool contact, const QString &format, int mode = EDIT_MODE_TEXT)
    {
        return new FieldValue(0, 46, QStringLiteral("Server"), quint8(mode), 32, screen, 0, QStringLiteral("10"),
                              pageList, contact, format, QStringLiteral("hint"), false);
    }
};

// The value box gives up width to whatever stands to its right. As built it is 220 px alone, 188
// beside a format text and 170 beside a picture, also when picture and format come together.
TEST_F(FieldsTest, ValueBoxWidthTable)
{
    const struct {
        const char *what;
        bool pageList;
        bool contact;
        QString format;
        // Applied after building; null checks the row as it was constructed.
        std::function<void(FieldValue *)> change;
        int width;
        bool formatShown;
        bool contactShown;
        bool pageShown;
    } cases[] = {
        {"plain", false, false, "", nullptr, 220, false, false, false},
        {"with a format text", false, false, "(sec)", nullptr, 188, true, false, false},
        {"contact picture", false, true, "", nullptr, 170, false, true, false},
        {"page list and format", true, false, "(sec)", nullptr, 170, true, false, true},
        {"format added", false, false, "", [](FieldValue *f) { f->changeFormatText("(sec)"); }, 188, true, false,
         false},
        {"format removed", false, false, "(sec)", [](FieldValue *f) { f->changeFormatText(""); }, 220, false, false,
         false},
        {"format removed beside a picture", false, true, "(sec)", [](FieldValue *f) { f->changeFormatText(""); },
         170, true, true, false},
        {"format added beside a picture", false, true, "", [](FieldValue *f) { f->changeFormatText("(ms)"); }, 188,
         true, true, false},
        {"contact switched on", false, false, "(sec)", [](FieldValue *f) { f->changeIsContactRediraction(true); },
         170, true, true, false},
        {"contact switched off", false, true, "", [](FieldValue *f) { f->changeIsContactRediraction(false); }, 220,
         false, false, false},
        {"contact off, format stays", false, true, "(sec)",
         [](FieldValue *f) { f->changeIsContactRediraction(false); }, 170, true, true, false},
        {"contact off, page list stays", true, true, "",
         [](FieldValue *f) { f->changeIsContactRediraction(false); }, 170, false, true, true},
        {"page list switched on", false, false, "", [](FieldValue *f) { f->changeIspageNameList(true); }, 170,
         false, false, true},
        {"page list switched off", true, false, "", [](FieldValue *f) { f->changeIspageNameList(false); }, 220,
         false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FieldValue *f = makeValue(c.pageList, c.contact, c.format);
        // An empty std::function must not be called, as that would throw.
        if (c.change)
            c.change(f);
        EXPECT_EQ(f->valueBox()->width(), c.width);
        // The left edge stays at 245 whatever the width, so the right edge falls at 465, 433 or
        // 415.
        EXPECT_EQ(f->valueBox()->geometry().topLeft(), QPoint(245, 8));
        EXPECT_EQ(f->formatLabel()->isVisible(), c.formatShown);
        EXPECT_EQ(f->contactPicture()->isVisible(), c.contactShown);
        EXPECT_EQ(f->pageListPicture()->isVisible(), c.pageShown);
        delete f;
    }
    FieldValue *f = makeValue(false, false, "(sec)");
    // The format text starts 4 px after a box of 188 px: 245 + 188 + 4 = 437.
    EXPECT_EQ(f->formatLabel()->geometry().topLeft(), QPoint(437, 27));
    // The picture starts 4 px after a box of 170 px, 245 + 170 + 4 = 419, and ends at 419 + 46 =
    // 465, where a box of full width would end.
    EXPECT_EQ(f->contactPicture()->geometry(), QRect(419, 8, 46, 36));
    SignalRecorder r(f);
    // The contact picture was off already, yet both calls are reported. A receiver must not take
    // the signal as proof of a change.
    f->changeIsContactRediraction(false);
    f->changeIsContactRediraction(false);
    EXPECT_EQ(r.names(), QStringList({"sigIsContactRediractionChange", "sigIsContactRediractionChange"}));
}

// Taps and holds on the pictures beside the value box. With both pictures present a tap is
// reported for both, contact first, while a hold is reported for the page list picture alone.
TEST_F(FieldsTest, ValuePicturesTable)
{
    const struct {
        const char *what;
        bool pageList;
        bool contact;
        bool hold;
        QStringList signalList;
    } cases[] = {
        {"tap, contact", false, true, false, {"sigRedirectToContact"}},
        {"tap, page list", true, false, false, {"sigRedirectPageNameList"}},
        {"tap, both", true, true, false, {"sigRedirectToContact", "sigRedirectPageNameList"}},
        {"hold, contact", false, true, true, {"sigRedirectToContact"}},
        {"hold, page list on top", true, true, true, {"sigRedirectPageNameList"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FieldValue *f = makeValue(c.pageList, c.contact, "");
        // The page list picture covers the contact picture when both are there, so the touch is
        // aimed at it.
        Image *top = c.pageList ? f->pageListPicture() : f->contactPicture();
        SignalRecorder r(f);
        finger().press(CentreOn(top, screen));
        // A covered contact picture shows the press as well, so this is checked whenever the row
        // has one, not just when it is on top.
        if (c.contact) {
            EXPECT_EQ(f->contactPicture()->getImageSource(), imagePathPrefix + "EditBox_Contact_Press.png");
        }
        if (c.pageList) {
            EXPECT_EQ(f->pageListPicture()->getImageSource(), imagePathPrefix + "ListButton_Press.png");
        }
        // The hold reports while the finger is still down, and the release that follows must not
        // report again: the expected lists have one entry.
        if (c.hold)
            ExpireHoldTimers(screen);
        finger().release();
        EXPECT_EQ(r.names(), c.signalList);
        // Both pictures are back to normal after the release, including one that the row did not
        // use.
        EXPECT_EQ(f->contactPicture()->getImageSource(), imagePathPrefix + "EditBox_Contact_Normal.png");
        EXPECT_EQ(f->pageListPicture()->getImageSource(), imagePathPrefix + "ListButton_Normal.png");
        delete f;
    }
}

TEST_F(FieldsTest, ValueFocusEnableAndTexts)
{
    FieldValue *f = makeValue(false, true, "");
    SignalRecorder r(f);
    f->valueBox()->lineEdit->setFocus(Qt::OtherFocusReason);
    // Asking for a focus that is already held reports nothing, hence one entry for two calls.
    f->valueBox()->lineEdit->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(r.entries(), QStringList({"sigValueFocusChanged(true)"}));
    EXPECT_TRUE(f->valueFocus);
    r.clear();
    // Dropping the focus through the row and regaining it by touch are both reported.
    f->setValueFocus(false);
    finger().tap(f->valueBox()->lineEdit->mapTo(screen, QPoint(20, 16)));
    EXPECT_EQ(r.entries(), QStringList({"sigValueFocusChanged(false)", "sigValueFocusChanged(true)"}));

    r.clear();
    f->changeEnable(false);
    ExpectDimmed(f->content(), f, 0.3f, true);
    // Disabling twice must give the same picture as once: one effect on the panel, still at 0.3.
    f->changeEnable(false);
    ExpectDimmed(f->content(), f, 0.3f, true);
    EXPECT_FALSE(f->getEnable());
    EXPECT_EQ(r.entries(), QStringList({"sigValueFocusChanged(false)"})) << "a disabled row loses the focus";
    r.clear();
    // rec records what arrives at the screen. Three taps of a press and a release each make the
    // six entries expected below.
    rec.clear();
    finger().tap(CentreOn(f->contactPicture(), screen));
    finger().tap(f->valueBox()->lineEdit->mapTo(screen, QPoint(20, 16)));
    finger().tap(f->valueBox()->lineEdit->mapTo(screen, QPoint(20, 16)));
    EXPECT_TRUE(r.entries().isEmpty()) << "no touch reaches the box or the pictures";
    EXPECT_EQ(rec.entries().size(), 6) << "they reach the screen behind";
    f->changeEnable(true);
    // After enabling, the effect stays installed on the panel at full opacity.
    ExpectDimmed(f->content(), f, 1.0f, true);

    // What getValueText() returns after a password was set: stars in text and digit mode, the real
    // characters in masked mode. getActualValueText() gives the real ones in all three.
    const struct {
        int mode;
        QString value;
    } modes[] = {{EDIT_MODE_TEXT, "***"}, {EDIT_MODE_MASKED_TEXT, "abc"}, {EDIT_MODE_DIGITS, "***"}};
    for (const auto &m : modes) {
        FieldValue *g = makeValue(false, false, "", m.mode);
        g->setAlphaNumPwd(QStringLiteral("abc"));
        EXPECT_EQ(g->getValueText(), m.value);
        EXPECT_EQ(g->getActualValueText(), QStringLiteral("abc"));
        // A new shown text leaves the actual text alone, so an owner who wants both changed must
        // set both.
        g->changevalueText(QStringLiteral("xy"));
        EXPECT_EQ(g->getActualValueText(), QStringLiteral("abc")) << "the actual text is the owner's";
        g->setCurPos(1);
        EXPECT_EQ(g->getCurPos(), 1);
        g->changeServerAddrMode(true);
        EXPECT_TRUE(g->getServerAddrMode());
        delete g;
    }
}

TEST_F(FieldsTest, ValueRelaysTheKeyboardRequestAndTheMatch)
{
    // The 2 after the screen is the length to match, so the second digit brings sigMatchLength.
    FieldValue *f = new FieldValue(0, 46, QStringLiteral("PIN"), EDIT_MODE_DIGITS, 8, screen, 2, QString(), false,
                                   false, QString(), QString(), false);
    SignalRecorder r(f);
    const QPoint text = f->valueBox()->lineEdit->mapTo(screen, QPoint(20, 16));
    finger().tap(text);
    finger().tap(text);
    PressKeypadKey(f->valueBox(), QLatin1Char('1'));
    PressKeypadKey(f->valueBox(), QLatin1Char('2'));
    // The order follows the touches: the first tap brings the focus, the second completes the
    // double tap, and the second digit completes the length.
    EXPECT_EQ(r.names(), QStringList({"sigValueFocusChanged", "sigOpenQwerty", "sigMatchLength"}));
    EXPECT_EQ(f->getValueText(), QStringLiteral("12"));
}

class ComboTest : public GuiTest {
protected:
    // The value is a choice and not typed, so the row has a label where FieldValue has a box;
    // arrow adds the picture after it.
    FieldComboIndicator *makeCombo(bool enabled = true, bool arrow = true)
    {
        return new FieldComboIndicator(0, 46, QStringLiteral("ringer"), QStringLiteral("Ring Tone"),
                                       QStringLiteral("Tone 3"), arrow, enabled, screen, 4, false);
    }
};

// A press gives at most one click, either on release or when the hold of 800 ms runs out. Each row
// plays a list of finger steps and checks the state after every one of them.
TEST_F(ComboTest, OneClickPerPress)
{
    // The row starts at y = 46, so 70 lies on it and 120 below it.
    const QPoint in(100, 70), out(100, 120);
    enum Step { Press, Hold, MoveOut, MoveIn, Release };
    const struct {
        const char *what;
        bool enabled;
        QList<Step> steps;
        // After each step: press picture shown, clicks so far.
        QList<std::pair<bool, int>> after;
    } cases[] = {
        {"tap", true, {Press, Release}, {{true, 0}, {false, 1}}},
        {"hold", true, {Press, Hold, Release}, {{true, 0}, {true, 1}, {false, 1}}},
        {"slide off before 800 ms", true, {Press, MoveOut, MoveIn, Release}, {{true, 0}, {false, 0}, {false, 0}, {false, 0}}},
        {"slide off after 800 ms", true, {Press, Hold, MoveOut, Release}, {{true, 0}, {true, 1}, {true, 1}, {false, 1}}},
        {"disabled", false, {Press, Hold, Release}, {{false, 0}, {false, 0}, {false, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FieldComboIndicator *row = makeCombo(c.enabled);
        SignalRecorder r(row);
        for (int i = 0; i < c.steps.size(); ++i) {
            switch (c.steps[i]) {
            case Press: finger().press(in); break;
            case Hold: ExpireHoldTimers(screen); break;
            // Leaving before the hold has run out drops the press for good, and coming back does
            // not revive it. After the hold the picture stays until the release.
            case MoveOut: finger().move(out); break;
            case MoveIn: finger().move(in); break;
            case Release: finger().release(); break;
            }
            // Adds the number of the step to a failure, since the same two checks run after all
            // steps.
            SCOPED_TRACE(i);
            // A press picture exists only while the row counts as pressed; otherwise the pointer
            // is null.
            EXPECT_EQ(row->pressPicture() != nullptr, c.after[i].first);
            EXPECT_EQ(r.names().count(QStringLiteral("sigClicked")), c.after[i].second);
        }
        delete row;
    }
}

TEST_F(ComboTest, ValueLayoutEnableAndFocus)
{
    FieldComboIndicator *arrow = makeCombo(true, true);
    FieldComboIndicator *plain = makeCombo(true, false);
    // QRect::right() is the last column inside, hence the + 1 to get the edge. The arrow takes 22
    // px: 465 - 443.
    EXPECT_EQ(arrow->valueLabel()->geometry().right() + 1, 443);
    EXPECT_EQ(plain->valueLabel()->geometry().right() + 1, 465);
    EXPECT_TRUE(arrow->arrowPicture()->isVisible());
    EXPECT_FALSE(plain->arrowPicture()->isVisible());
    const QString longText = QStringLiteral("A very long choice of ring tune that does not fit");
    plain->changeValueText(longText);
    // A text that is too long loses its middle to an ellipsis and keeps both ends. getValueText()
    // returns this shortened text, not the one that was set.
    EXPECT_TRUE(plain->getValueText().contains(QChar(0x2026)));
    EXPECT_TRUE(plain->getValueText().startsWith(QStringLiteral("A very")));
    EXPECT_TRUE(plain->getValueText().endsWith(QStringLiteral("not fit")));
    EXPECT_LE(plain->valueLabel()->width(), 200);
    // The label stays aligned to the right edge after its text and width have changed.
    EXPECT_EQ(plain->valueLabel()->geometry().right() + 1, 465);
    delete arrow;
    delete plain;

    FieldComboIndicator *off = makeCombo(false);
    // A row built disabled has the effect on the whole row. The first setEnable() moves it to the
    // panel, and it stays there from then on.
    ExpectDimmed(off->content(), off, 0.2f, false);
    off->setEnable(true);
    ExpectDimmed(off->content(), off, 1.0f, true);
    off->setEnable(false);
    ExpectDimmed(off->content(), off, 0.2f, true);
    SignalRecorder r(off);
    off->setIsActiveFocus(true);
    // The repeated true is not reported, so three calls give two signals.
    off->setIsActiveFocus(true);
    off->setIsActiveFocus(false);
    EXPECT_EQ(r.names(), QStringList({"sigIsActiveFocusChanged", "sigIsActiveFocusChanged"}));
    FieldComboIndicator *focused = new FieldComboIndicator(0, 100, "n", "c", "v", false, true, screen, 0, true);
    EXPECT_TRUE(focused->getIsActiveFocus());
    // Active focus is the row's own mark and is separate from Qt's keyboard focus.
    EXPECT_FALSE(focused->hasFocus());
}

class SwitchFieldTest : public GuiTest {};

TEST_F(SwitchFieldTest, StateTable)
{
    // enabled goes to the constructor, while disableFirst calls changeEnabled(false) on the
    // finished row. The two differ: a row built disabled still accepts a state set by code, one
    // disabled later refuses it.
    const struct {
        const char *what;
        bool on;
        bool enabled;
        bool disableFirst;
        bool set;
        bool state;
        int toggles;
    } cases[] = {
        {"off to on", false, true, false, true, true, 1},
        {"on to on", true, true, false, true, true, 0},
        {"on to off", true, true, false, false, false, 1},
        {"built disabled still takes it", false, false, false, true, true, 1},
        {"disabled row refuses", false, true, true, true, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FieldSwitch *row = new FieldSwitch(0, 46, QStringLiteral("VLAN"), c.on, screen, c.enabled);
        EXPECT_EQ(row->getSwitchOnState(), c.on);
        EXPECT_EQ(row->onOffSwitch()->isOn, c.on);
        if (c.disableFirst)
            row->changeEnabled(false);
        SignalRecorder r(row);
        // Starts as the opposite of the expected state, so a signal that never came cannot pass
        // for a right one.
        bool seen = !c.state;
        // The lambda refers to locals of this loop pass. Deleting the row at the end of the pass
        // breaks the connection before they are gone.
        QObject::connect(row, &FieldSwitch::sigSwitchToogled, [&] { seen = row->getSwitchOnState(); });
        row->changeSwitchOnState(c.set);
        EXPECT_EQ(row->getSwitchOnState(), c.state);
        // The row's state and the switch inside it must agree, also when the change was refused.
        EXPECT_EQ(row->onOffSwitch()->isOn, c.state);
        // Counts all signals of the row, so an unexpected one of another kind fails too.
        EXPECT_EQ(r.names().size(), c.toggles);
        if (c.toggles > 0) {
            EXPECT_EQ(seen, c.state) << "receivers see the new state";
        }
        delete row;
    }
}

TEST_F(SwitchFieldTest, TouchDimmingAndCaption)
{
    FieldSwitch *row = new FieldSwitch(0, 46, QStringLiteral("VLAN"), false, screen, true);
    // Ends at 395 + 70 = 465, the same right edge as the values of the other rows.
    EXPECT_EQ(row->onOffSwitch()->geometry(), QRect(395, 8, 70, 32));
    bool seen = false;
    QObject::connect(row, &FieldSwitch::sigSwitchToogled, [&] { seen = row->getSwitchOnState(); });
    finger().tap(CentreOn(row->onOffSwitch(), screen));
    // Set inside the slot, so it shows that the row's state had already changed when the signal
    // went out.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(row->getSwitchOnState());
    row->changeEnabled(false);
    ExpectDimmed(row->content(), row, 0.2f, true);
    // The state was on before this tap and must remain on, so the touch did not get through.
    finger().tap(CentreOn(row->onOffSwitch(), screen));
    EXPECT_TRUE(row->getSwitchOnState());
    row->changeEnabled(true);
    ExpectDimmed(row->content(), row, 1.0f, true);
    row->changeFieldText(QStringLiteral("Wi-Fi Connectivity"));
    EXPECT_EQ(row->getFieldText(), QStringLiteral("Wi-Fi Connectivity"));

    FieldSwitch *off = new FieldSwitch(0, 100, QStringLiteral("Debug"), true, screen, false);
    // Built disabled, the row is dimmed as a whole to 0.3; disabled later, as above, the panel is
    // dimmed to 0.2.
    ExpectDimmed(off->content(), off, 0.3f, false);
    SignalRecorder r(off);
    finger().tap(CentreOn(off->onOffSwitch(), screen));
    EXPECT_TRUE(r.names().isEmpty());
}

// Each field in a list scrolled by the kinetic filter: a drag that scrolls
// the list under the finger clicks nothing, a still tap clicks once.
class FieldScrollTest : public GuiTest {
protected:
    void SetUp() override
    {
        // The base comes first because the list is built on its screen.
        GuiTest::SetUp();
        list = new ScrolledList(screen);
        area = list->area;
        content = list->content;
        // Starting away from the top leaves room to scroll, so a drag shows up as a changed value.
        area->verticalScrollBar()->setValue(100);
    }
    void TearDown() override
    {
        // The list goes before the base clears up, while the screen it was built on is still in
        // place.
        delete list;
        GuiTest::TearDown();
    }
    // A touch at the point: dragged 40 px up first when drag is set.
    void touch(QPoint at, bool drag)
    {
        finger().press(at);
        if (drag) {
            finger().drag(at, at - QPoint(0, 40), 40);
            // The finger is lifted where the drag ended and not where it began.
            at -= QPoint(0, 40);
        }
        finger().release(at);
        // Events still queued are handled before the caller looks at the scroll bar and the
        // signals.
        DeliverPosted();
    }

    ScrolledList *list = nullptr;
    // area and content belong to the list and are not deleted separately.
    QScrollArea *area = nullptr;
    QWidget *content = nullptr;
};

TEST_F(FieldScrollTest, DragScrollsTapClicks)
{
    // The three rows lie at 150, 200 and 250 in the content, so they are in view when the list is
    // scrolled to 100.
    auto *value = new FieldValue(0, 150, "Speed dial", EDIT_MODE_TEXT, 20, content, 0, "", false, true, "", "", false);
    auto *combo = new FieldComboIndicator(0, 200, "n", "Ring Tone", "Tone 1", true, true, content, 0, false);
    auto *toggle = new FieldSwitch(0, 250, "VLAN", false, content, true);
    auto *box = value->valueBox();
    const struct {
        const char *what;
        QWidget *where;
        // Shifts the touch from the centre of the widget: for the edit box down to its rim,
        // outside the line edit.
        QPoint offset;
        QObject *sender;
        // Empty when a single tap has no signal of its own; the box's tap state is checked then.
        QString click;
    } cases[] = {
        {"value row's contact picture", value->contactPicture(), {}, value, "sigRedirectToContact"},
        {"combo row", combo, {-100, 0}, combo, "sigClicked"},
        {"switch", toggle->onOffSwitch(), {}, toggle, "sigSwitchToogled"},
        {"edit box rim, as the first of two taps", box, {0, 17}, box, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The drag comes first, so the still tap also shows that a cancelled press leaves nothing
        // behind that blocks the next one.
        for (bool drag : {true, false}) {
            SCOPED_TRACE(drag ? "drag" : "still tap");
            // Undoes the scrolling of the pass before, so that CentreOn finds the row in the same
            // place.
            area->verticalScrollBar()->setValue(100);
            SignalRecorder r(c.sender);
            const int before = area->verticalScrollBar()->value();
            touch(CentreOn(c.where, screen) + c.offset, drag);
            // The drag must really have scrolled, otherwise the missing click would prove nothing.
            EXPECT_EQ(area->verticalScrollBar()->value() != before, drag);
            if (c.click.isEmpty()) {
                // The rim tap counts towards a double tap only when still.
                EXPECT_EQ(box->firstTapDone, drag == false);
                // Forgets the tap and its timer, or the next touch on the box could count as the
                // second of a pair.
                box->firstTapDone = false;
                box->doubleTapTmr.stop();
            } else {
                EXPECT_EQ(r.names().count(c.click), drag ? 0 : 1);
            }
        }
    }
    // Holding after a scroll clicks nothing either.
    SignalRecorder r(combo);
    area->verticalScrollBar()->setValue(100);
    const QPoint at = CentreOn(combo, screen) - QPoint(100, 0);
    finger().press(at);
    finger().drag(at, at - QPoint(0, 30), 30);
    // The press was given up when the list began to scroll, so neither the hold running out nor
    // the release may click.
    ExpireHoldTimers(screen);
    finger().release();
    EXPECT_TRUE(r.names().isEmpty());
}

}  // namespace

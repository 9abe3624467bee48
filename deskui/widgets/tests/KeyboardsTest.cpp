/*
 * Drives the two on-screen keyboards and their single keys with simulated touches, slot calls and
 * timer firings, then compares the typed text, cursor, echo and visibility. KeyCapTest covers one
 * key or a row of keys. KeyboardTest builds an alphanumeric keyboard and a numeric pad, publishes
 * them through the global pointers and opens them the way a host does: title, length, value and
 * feature id first, then the switch that shows the keyboard. Done travels back through the
 * closingQwerty callback, which hides both keyboards before the receiver reads the value.
 */
#include "KeyboardHost.h"
#include "LineEdit.h"
#include "MultiTap.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyButton.h"
#include "QwertyPureNumeric.h"
#include "UiConstants.h"

#include "GuiTestKit.h"
#include "SignalRecorder.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Colour of the key's label where its text is drawn.
bool LabelDrawnIn(QWidget *top, QwertyButton *key, const QColor &colour)
{
    // Rendering the top widget captures what is really painted, including the key's opacity. The
    // match is exact, so one pixel of precisely this colour inside the label's rectangle is
    // enough.
    const QImage img = top->grab().toImage();
    const QRect r(key->label()->mapTo(top, QPoint(0, 0)), key->label()->size());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == colour)
                return true;
    return false;
}

class KeyCapTest : public GuiTest {};

TEST_F(KeyCapTest, Gestures)
{
    // The key covers x and y from 20 to 54, so (30, 30) is inside and (100, 30) is off its right
    // edge. A hold reports the long press first and then the ordinary press as well.
    struct Case {
        const char *name;
        bool enabled;
        void (*gesture)(Finger &);
        QStringList keys;
    };
    const Case cases[] = {
        {"tap", true, [](Finger &f) { f.tap({30, 30}); }, {"sigKeyPressed(q)"}},
        {"slide off", true,
         [](Finger &f) {
             f.press({30, 30});
             f.move({100, 30});
             f.release({100, 30});
         },
         {}},
        {"hold", true, [](Finger &f) { f.pressAndHold({30, 30}); }, {"sigKeyLongPressed(q)", "sigKeyPressed(q)"}},
        {"disabled", false, [](Finger &f) { f.tap({30, 30}); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *key = new QwertyButton(screen, "q", c.enabled, 20, 20, 35, 35);
        SignalRecorder r;
        r.watch(key);
        c.gesture(finger());
        QStringList keys;
        // The recorder also picks up other signals of the key, so just the sigKey entries are
        // compared. A disabled key has to stay silent altogether, which is checked on the full
        // record further down.
        for (const QString &e : r.entries())
            if (e.startsWith("sigKey"))
                keys << e;
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(key->getFillColor(), "#3e4d5c");
        if (!c.enabled) {
            EXPECT_FLOAT_EQ(key->getOpacity(), 0.3f);
            EXPECT_TRUE(r.entries().isEmpty());
            EXPECT_EQ(key->label()->getTextColor(), "#A0A0A0");
            EXPECT_TRUE(LabelDrawnIn(screen, key, QColor("#A0A0A0")));
        }
        delete key;
    }
}

TEST_F(KeyCapTest, PressPaintsEnableAndRelabel)
{
    QwertyButton key(screen, "q", true, 20, 20, 35, 35);
    SignalRecorder r(&key);
    finger().press({30, 30});
    EXPECT_EQ(key.getFillColor(), "#678099");
    finger().release();
    // 17 is the middle column of a key 35 wide, whose columns run from 0 to 34.
    EXPECT_EQ(key.label()->geometry().center().x(), 17);

    key.updateIsEnable(false, 0.15f);
    EXPECT_FLOAT_EQ(key.getOpacity(), 0.15f);
    EXPECT_EQ(key.label()->getTextColor(), "#A0A0A0");
    // The opacity argument counts only when disabling: enabling with 0.15 still brings the key
    // back to 1.0.
    key.updateIsEnable(true, 0.15f);
    EXPECT_FLOAT_EQ(key.getOpacity(), 1.0f);
    EXPECT_EQ(key.label()->getTextColor(), "#FFFFFF");

    r.clear();
    QString caps[1] = {"Q"};
    QwertyButton *keys[1] = {&key};
    // Relabelling has to change the emitted text too, not just the drawn label, which the tap
    // afterwards proves.
    changeKeyText(keys, 1, caps);
    finger().tap({30, 30});
    EXPECT_TRUE(r.entries().contains("sigKeyPressed(Q)"));
}

TEST_F(KeyCapTest, RowsLandWhereBuilt)
{
    QwertyButton *row[3];
    QString texts[3] = {"1", "2", "3"};
    createKeyRow(screen, row, 3, 4, 43, 4, 113, 35);
    changeKeyText(row, 3, texts);
    for (int i = 0; i < 3; ++i) {
        // The step of 117 is the key width 113 plus a gap of 4, so the keys start at x = 4, 121
        // and 238.
        EXPECT_EQ(row[i]->geometry(), QRect(4 + 117 * i, 43, 113, 35));
        EXPECT_EQ(row[i]->label()->getText(), texts[i]);
        delete row[i];
    }
}

// A keyboard pair published like the main window does, on the test screen.
class KeyboardTest : public GuiTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since both keyboards are built on its screen.
        GuiTest::SetUp();
        alpha = new QwertyAlphaNumeric(0, 0, screen, false);
        pad = new QwertyPureNumeric(0, 0, screen, false);
        gAlphaNumQwertyComp = alpha;
        gPureNumQwertyComp = pad;
    }
    void TearDown() override
    {
        // The global pointers, the host callback and the trace flag outlive a single test. The
        // callback also captures this fixture and often locals of the test body by reference, so
        // it must not stay behind.
        gAlphaNumQwertyComp = nullptr;
        gPureNumQwertyComp = nullptr;
        ResetKeyboardHost();
        gPrintFuncDebug = 0;
        GuiTest::TearDown();
    }
    // A host's Done handling: both keyboards hidden, password mode off,
    // then the window of that feature takes the value.
    void receiveDone(int featureId, std::function<void()> receiver)
    {
        // The receiver runs last, after hiding and after password mode is off, so it relies on the
        // keyboard keeping its text and cursor while hidden. The feature id is compared only after
        // that: an unknown id still closes the keyboard. A second call to receiveDone replaces the
        // earlier receiver.
        KeyboardHost().closingQwerty = [this, featureId, receiver](int feature) {
            KeyboardHost().changeCurrentQwertyType(3);
            alpha->setPwdMode(false);
            if (feature == featureId)
                receiver();
        };
    }
    void openAlpha(const QString &value, int length, bool pwd)
    {
        // Everything the field needs is set before the switch to type 1, because the value is
        // loaded when the keyboard becomes visible and a visible keyboard is not reloaded. Focus
        // is given last, as an unfocused keyboard ignores typed keys and Done.
        alpha->setFieldTitle("Name");
        alpha->setFieldLength(length);
        alpha->setFieldValueText(value);
        alpha->setFeatureId(42);
        alpha->setPwdMode(pwd);
        KeyboardHost().changeCurrentQwertyType(1);
        alpha->setFocus(Qt::OtherFocusReason);
    }
    void openPad(const QString &value, int length, int mode)
    {
        // Same order as for the alphanumeric keyboard. The edit mode must be set again on each
        // opening, since hiding the pad puts it back to 8.
        pad->setFieldTitle("Number");
        pad->setFieldLength(length);
        pad->setFieldValue(value);
        pad->setFeatureId(15);
        pad->setEditMode(mode);
        KeyboardHost().changeCurrentQwertyType(2);
    }
    // Centre of the key at panel position (x, y) and width w.
    static QPoint Key(int x, int y, int w = 35) { return {4 + x + w / 2, 112 + y + 17}; }
    // Cells repeat every 117 across and 39 down. The backspace key at column 3, row 2 gives
    // Key(355, 82, 113), which is the screen point (415, 211).
    static QPoint PadKey(int col, int row) { return Key(4 + 117 * col, 4 + 39 * row, 113); }
    // Taps the keypad keys for the characters in keys.
    void tapPad(const QString &keys)
    {
        // Four characters make one row of the pad. The 0 is at index 13, so it lies in column 13 %
        // 4 = 1, row 13 / 4 = 3, and the blank at index 11 is the backspace cell. Pass only
        // characters from this string: others give index -1 and a tap beside the grid.
        static const QString grid = "123.456+789 *0#";
        for (QChar c : keys) {
            const int i = int(grid.indexOf(c));
            finger().tap(PadKey(i % 4, i / 4));
        }
    }

public:
    // Public because the gesture lambdas of AlphanumericTyping hold a plain KeyboardTest pointer,
    // through which the protected finger() cannot be reached.
    Finger &touch() { return finger(); }
    QwertyAlphaNumeric *alpha = nullptr;
    QwertyPureNumeric *pad = nullptr;
};

TEST_F(KeyboardTest, EveryLetterAndSymbolKeyTypesItsLabel)
{
    // Key columns repeat every 39, a 35 wide key plus a gap of 4. These starts hold for the letter
    // pages; on the symbol pages the third row begins at 82, right of the 74 wide page key at x =
    // 4.
    const int rowX[3] = {4, 16, 43};
    const QString pages[4][3] = {
        {"QWERTYUIOP", "ASDFGHJKL'", "ZXCVBNM,.?"},
        {"qwertyuiop", "asdfghjkl'", "zxcvbnm,.?"},
        {"1234567890", "-/:;()$&@", ",.?!'\"#"},
        {"1234567890", "+\\[]{}%=*", "~`^_|<>"},
    };
    // The length of 200 keeps the field from filling up, which would silently drop keys.
    openAlpha("", 200, false);
    for (int page = 0; page < 4; ++page) {
        // The pages build on each other: a fresh keyboard shows capitals, shift gives small
        // letters, the next key the first symbols and the last one the second symbols. They cannot
        // be run in another order.
        SCOPED_TRACE(page);
        if (page == 1)
            finger().tap(Key(4, 82));  // shift
        if (page == 2)
            finger().tap(Key(4, 121, 74));  // &123
        if (page == 3)
            finger().tap(Key(4, 82, 74));  // symbol page
        QString expected;
        for (int row = 0; row < 3; ++row) {
            const int x0 = page < 2 ? rowX[row] : (row == 0 ? 4 : row == 1 ? 16 : 82);
            for (int i = 0; i < pages[page][row].size(); ++i) {
                finger().tap(Key(x0 + 39 * i, 4 + 39 * row));
                expected += pages[page][row].at(i);
            }
        }
        EXPECT_EQ(alpha->getFieldValueText(), expected);
        // Emptying the field here lets each page be compared with its own characters alone.
        alpha->slotLongBackSpacePressed();
    }
    // Space, backspace at the touch, back to letters, Done.
    finger().tap(Key(121, 121, 230));
    finger().tap(Key(121, 121, 230));
    // The text is checked before the finger lifts: of the two spaces one is already gone at the
    // touch, not at the release.
    finger().press(Key(394, 4, 74));
    EXPECT_EQ(alpha->getFieldValueText(), " ");
    finger().release();
    finger().tap(Key(4, 121, 74));
    EXPECT_FALSE(alpha->letterPanel()->isHidden());
    int done = 0;
    receiveDone(42, [&] { ++done; });
    finger().tap(Key(406, 43, 62));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(alpha->isVisible());
}

TEST_F(KeyboardTest, AlphanumericTyping)
{
    struct Case {
        const char *name;
        QString value;
        int cursor;  // -1: end
        int length;
        bool pwd;
        void (*gestures)(QwertyAlphaNumeric *, KeyboardTest *);
        QString shown;
        QString plain;
        int cursorAfter;
    };
    auto type = [](QwertyAlphaNumeric *k, const char *s) {
        for (const char *p = s; *p; ++p)
            k->slotKeyPressed(QString(QChar(*p)));
    };
    // The gestures are stored as function pointers, so their lambdas may not capture anything. A
    // static local can be used without capture, the automatic one above cannot.
    static decltype(type) typer = type;
    const Case cases[] = {
        {"a shift b", "", -1, 32, false,
         [](QwertyAlphaNumeric *, KeyboardTest *t) {
             // A fresh keyboard starts with capitals, so the first tap types A. After shift, x =
             // 43 + 4 * 39 = 199 in the third row is the small b.
             t->touch().tap(Key(16, 43));
             t->touch().tap(Key(4, 82));
             t->touch().tap(Key(199, 82));
         },
         "Ab", "Ab", 2},
        {"full", "abc", -1, 3, false, [](QwertyAlphaNumeric *k, KeyboardTest *) { typer(k, "d"); }, "abc", "abc", 3},
        {"insert", "ac", 1, 32, false, [](QwertyAlphaNumeric *k, KeyboardTest *) { typer(k, "b"); }, "abc", "abc",
         2},
        {"reveal", "abc", -1, 32, true, [](QwertyAlphaNumeric *k, KeyboardTest *) { typer(k, "d"); }, "***d",
         "abcd", 4},
        {"reveal then mask", "abc", -1, 32, true,
         [](QwertyAlphaNumeric *k, KeyboardTest *) {
             typer(k, "d");
             // Until this timer fires, the last typed character stays readable. A failed assertion
             // leaves only this lambda, so the comparisons in the loop still run.
             ASSERT_TRUE(FireTimer(k, "pwdTextTimer"));
         },
         "****", "abcd", 4},
        {"next masks the last", "abc", -1, 32, true,
         [](QwertyAlphaNumeric *k, KeyboardTest *) { typer(k, "de"); }, "****e", "abcde", 5},
        {"password backspace", "abcd", 2, 32, true,
         [](QwertyAlphaNumeric *k, KeyboardTest *) { k->slotBackSpacePressed(); }, "***", "acd", 1},
        {"backspace", "abcd", 2, 32, false,
         [](QwertyAlphaNumeric *k, KeyboardTest *) { k->slotBackSpacePressed(); }, "acd", "acd", 1},
        {"long backspace", "abcd", -1, 32, true,
         [](QwertyAlphaNumeric *, KeyboardTest *t) { t->touch().pressAndHold(Key(394, 4, 74)); }, "", "", 0},
        {"edit mode ignored", "", -1, 32, false,
         [](QwertyAlphaNumeric *k, KeyboardTest *) {
             // On the numeric pad mode 5 lets only digits through. Here both the letter and the
             // star must arrive.
             k->setEditMode(5);
             typer(k, "x*");
         },
         "x*", "x*", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openAlpha(c.value, c.length, c.pwd);
        // The cursor is placed after opening, because loading the value puts it at the end. In the
        // password backspace case, position 2 in abcd removes the b and leaves the cursor at 1.
        if (c.cursor >= 0)
            alpha->setInputFieldCurPos(c.cursor);
        c.gestures(alpha, this);
        // The input field holds the masked text in password mode, while the field value keeps the
        // plain one. Both are checked, since an edit has to keep them in step.
        EXPECT_EQ(alpha->getInputFieldText(), c.shown);
        EXPECT_EQ(alpha->getFieldValueText(), c.plain);
        EXPECT_EQ(alpha->getInputFieldCurPos(), c.cursorAfter);
        // Hiding is what makes the next openAlpha load its value.
        alpha->changeVisibility(false);
    }
}

TEST_F(KeyboardTest, ShowResetsLayoutAndVisibleShowDoesNotReload)
{
    // Numeric mode opens the keyboard on the symbols, but only for this opening: the second one
    // below starts with letters again, although the mode is not switched off here.
    alpha->setNumbericMode(true);
    openAlpha("abc", 32, false);
    EXPECT_TRUE(alpha->letterPanel()->isHidden());
    finger().tap(Key(4, 82, 74));  // second symbol page
    finger().tap(Key(4, 121, 74)); // letters
    finger().tap(Key(4, 82));      // small letters
    alpha->changeVisibility(false);
    openAlpha("abc", 32, false);
    EXPECT_FALSE(alpha->letterPanel()->isHidden());
    // The Q proves that shift went back to capitals. The minus typed after it proves the first
    // symbol page, as the second has a plus at the same place.
    finger().tap(Key(4, 4));
    EXPECT_EQ(alpha->getFieldValueText(), "abcQ");
    finger().tap(Key(4, 121, 74));
    finger().tap(Key(16, 43));
    EXPECT_EQ(alpha->getFieldValueText(), "abcQ-");

    alpha->setFieldValueText("other");
    alpha->changeVisibility(true);
    EXPECT_EQ(alpha->getInputFieldText(), "abcQ-") << "a visible keyboard is not reloaded";
}

TEST_F(KeyboardTest, HardwareKeysAndLostFocus)
{
    openAlpha("", 32, false);
    // Of the three hardware keys only the digit has an effect: Enter does not close the keyboard
    // and Backspace does not delete.
    PressKeypadKey(alpha->field(), '5');
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
    QApplication::sendEvent(alpha->field(), &enter);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(alpha->field(), &back);
    EXPECT_EQ(alpha->getFieldValueText(), "5");
    EXPECT_TRUE(alpha->isVisible());

    alpha->changeFocus(false);
    alpha->slotKeyPressed("x");
    alpha->slotEnterPressed();
    EXPECT_EQ(alpha->getFieldValueText(), "5");
    EXPECT_TRUE(alpha->isVisible()) << "Done does not close an unfocused keyboard";
    // The long backspace is the exception: it clears the field even without focus.
    alpha->slotLongBackSpacePressed();
    EXPECT_EQ(alpha->getFieldValueText(), "");
}

TEST_F(KeyboardTest, KeypadModes)
{
    struct Case {
        int mode;
        QString keys;
        QString typed;
    };
    // The same taps give different text per mode: 5*#. becomes 5 in mode 5 and 5.. in mode 6,
    // while a 5 in mode 2 types its first letter, J.
    const Case cases[] = {
        {1, "5*#.", "5*#."}, {3, "5*#.", "5*#."}, {5, "5*#.", "5"},  {6, "5*#.", "5.."},
        {7, "5*#.+", "5*#.+"}, {8, "5*#.+", ""},  {2, "5", "J"},      {4, "*#", "*#"},
        {1, "+", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.keys.toStdString());
        pad->dotFieldEnable(true);
        openPad("", 20, c.mode);
        // Star, hash and plus are enabled after opening because an earlier setting does not
        // survive hiding and showing the pad. The dot setting does, so it may come first.
        pad->starFieldEnable(true);
        pad->hashFieldEnable(true);
        pad->plusFieldEnable(true);
        tapPad(c.keys);
        EXPECT_EQ(pad->getFieldValueText(), c.typed);
        pad->changeVisibility(false);
    }
}

TEST_F(KeyboardTest, KeypadMultiTap)
{
    struct Case {
        int mode;
        QString taps;  // '|' lets the multi-tap window run out
        int length;
        QString typed;
    };
    // Repeated taps inside the window replace the last character. In mode 2 the third tap on 2
    // gives C and the eighth is back at A, so that key cycles through seven characters. With
    // length 1, "1|0" stays at 1, because after the window has run out the 0 would need a new
    // place.
    const Case cases[] = {
        {7, "00", 20, "+"},    {7, "000", 20, "0"},   {7, "0|0", 20, "00"},    {2, "222", 20, "C"},
        {2, "22222222", 20, "A"}, {2, "23", 20, "AD"}, {7, "1|0", 1, "1"},      {7, "0|00", 2, "0+"},
        {2, "44", 20, "H"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.taps.toStdString());
        openPad("", c.length, c.mode);
        for (QChar t : c.taps) {
            if (t == '|')
                FireTimer(pad, "multiTapTimer");
            else
                tapPad(QString(t));
        }
        EXPECT_EQ(pad->getFieldValueText(), c.typed);
        pad->changeVisibility(false);
        pad->setFieldValue("");
        // Ends a cycle that is still running, so that a next case starting with the same key
        // begins a new character.
        FireTimer(pad, "multiTapTimer");
    }
    // A full field still lets the running cycle replace its character.
    openPad("12", 3, 7);
    // The first tap fills the field to 120, the second turns that 0 into a plus without adding
    // length.
    tapPad("0");
    tapPad("0");
    EXPECT_EQ(pad->getFieldValueText(), "12+");
}

TEST_F(KeyboardTest, KeypadEchoHideAndBackspace)
{
    pad->setPwdMode(true);
    openPad("12", 20, 5);
    EXPECT_EQ(pad->field()->echoMode(), QLineEdit::Normal) << "the later call decides";
    pad->setPwdMode(true);
    EXPECT_EQ(pad->field()->echoMode(), QLineEdit::Password);
    // Mode 3 masks by itself: after password mode is switched off, setting the mode again brings
    // the password echo back.
    pad->setEditMode(3);
    pad->setPwdMode(false);
    pad->setEditMode(3);
    EXPECT_EQ(pad->field()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pad->getFieldValueText(), "12");

    pad->dotFieldEnable(true);
    pad->starFieldEnable(true);
    pad->changeVisibility(false);
    EXPECT_EQ(pad->getEditMode(), 8);
    // Hiding has reset the mode to 8, and showing the pad again does not restore the old one.
    pad->changeVisibility(true);
    tapPad("*.");
    EXPECT_EQ(pad->getFieldValueText(), "12") << "mode 8 types nothing";
    // The star key was enabled before hiding, yet it must be dimmed now, while the dot key keeps
    // its setting.
    const auto keys = pad->findChildren<QwertyButton *>();
    for (QwertyButton *k : keys) {
        const QString l = k->label()->getText();
        if (l == "*" || l == "#" || l == "+") {
            EXPECT_FLOAT_EQ(k->getOpacity(), 0.15f) << l.toStdString();
        }
        if (l == ".") {
            EXPECT_FLOAT_EQ(k->getOpacity(), 1.0f);
        }
    }
    // Backspace still works in mode 8, although no character can be typed.
    tapPad(" ");  // the backspace key's cell
    EXPECT_EQ(pad->getFieldValueText(), "1");
    pad->changeFocus(false);
    tapPad(" ");
    EXPECT_EQ(pad->getFieldValueText(), "1") << "unfocused";
    // As on the other keyboard, losing focus stops the single backspace and Done but not the long
    // backspace.
    finger().pressAndHold(PadKey(3, 2));
    EXPECT_EQ(pad->getFieldValueText(), "") << "long backspace without focus";
    pad->slotEnterPressed();
    EXPECT_TRUE(pad->isVisible());
}

TEST_F(KeyboardTest, HandBackThroughTheSeam)
{
    LineEdit field(0, 0, 100, 30, nullptr, 0);
    field.setText("Anna");
    int handed = 0;
    // The opener: steps 1-7 for the alphanumeric keyboard.
    auto open = [&] {
        alpha->setFieldTitle("Name");
        alpha->setFieldLength(32);
        alpha->setFieldValueText(field.text());
        alpha->setFeatureId(42);
        alpha->setPwdMode(true);
        KeyboardHost().changeCurrentQwertyType(1);
        // Set after showing, since loading Anna would otherwise move the cursor to its end. Typing
        // x at 2 gives Anxna with the cursor at 3, and both are handed back.
        alpha->setInputFieldCurPos(2);
        alpha->setFocus(Qt::OtherFocusReason);
    };
    receiveDone(42, [&] {
        ++handed;
        field.setText(alpha->getFieldValueText());
        field.setCursorPosition(alpha->getInputFieldCurPos());
    });
    open();
    EXPECT_TRUE(alpha->field()->hasFocus());
    alpha->slotKeyPressed("x");
    finger().tap(Key(406, 43, 62));
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(field.text(), "Anxna");
    EXPECT_EQ(field.cursorPosition(), 3);
    EXPECT_FALSE(alpha->isVisible());
    EXPECT_FALSE(pad->isVisible());
    EXPECT_FALSE(alpha->getPwdMode());

    open();
    // The id is changed while the keyboard is open, and Done must report the new one. No receiver
    // matches 200, but the keyboard closes all the same.
    alpha->setFeatureId(200);
    alpha->slotEnterPressed();
    EXPECT_EQ(handed, 1) << "nobody receives feature 200";
    EXPECT_FALSE(alpha->isVisible());

    int padHanded = 0;
    receiveDone(15, [&] { ++padHanded; });
    openPad("1", 20, 5);
    // With the cursor at 0 the 9 goes in front of the loaded 1, giving 91. The cell at column 3,
    // row 3 is Done.
    pad->setCurPos(0);
    tapPad("9");
    finger().tap(PadKey(3, 3));
    EXPECT_EQ(padHanded, 1);
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(pad->getFieldValueText(), "91");
}

TEST_F(KeyboardTest, ChangeCurrentQwertyType)
{
    struct Case {
        int type;
        bool alphaShown;
        bool padShown;
    };
    const Case cases[] = {{0, false, false}, {3, false, false}, {1, true, false}, {2, false, true}};
    for (const Case &c : cases) {
        // Each type is tried from both starting states, so it has to hide the other keyboard as
        // well as show its own. Types 0 and 3 hide both.
        for (bool startAlpha : {true, false}) {
            SCOPED_TRACE(c.type);
            alpha->setVisible(startAlpha);
            pad->setVisible(!startAlpha);
            KeyboardHost().changeCurrentQwertyType(c.type);
            EXPECT_EQ(alpha->isVisible(), c.alphaShown);
            EXPECT_EQ(pad->isVisible(), c.padShown);
        }
    }
}

// Kept at file scope because a Qt message handler is a plain function pointer and cannot carry a
// capture.
QStringList capturedLog;
void CaptureLog(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    capturedLog << msg;
}

TEST_F(KeyboardTest, PasswordNeverReachesTheLog)
{
    // Turns the trace on, as an empty log would prove nothing. TearDown switches it off again.
    gPrintFuncDebug = 1;
    capturedLog.clear();
    const QtMessageHandler old = qInstallMessageHandler(CaptureLog);
    QString taken;
    receiveDone(42, [&] { taken = alpha->getFieldValueText(); });
    openAlpha("", 32, true);
    for (const char *k : {"7", "%", "}", "~"})
        alpha->slotKeyPressed(k);
    // Removes the tilde, so 7%}~ followed by J ends as 7%}J. The tilde is still searched for, as a
    // deleted character must not be logged either.
    alpha->slotBackSpacePressed();
    alpha->slotKeyPressed("J");
    alpha->slotEnterPressed();
    // The old handler is back before the assertions, so a failing one cannot leave the capture
    // installed.
    qInstallMessageHandler(old);
    EXPECT_EQ(taken, "7%}J");
    ASSERT_FALSE(capturedLog.isEmpty()) << "the trace ran";
    // The search is for single characters anywhere in a line, so a trace message that contains a 7
    // or a capital J for another reason fails here too.
    for (const QString &line : capturedLog)
        for (const char *c : {"7", "%", "}", "~", "J"})
            EXPECT_FALSE(line.contains(c)) << line.toStdString();
}

}  // namespace

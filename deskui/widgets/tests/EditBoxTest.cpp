/*
 * Checks the two entry boxes, EditBox and SearchEditBox, by typing scripted keys and tapping them
 * with a simulated finger, then comparing text, cursor, signals, pictures and drawn colours. Play
 * turns a script into key events, timer expiry and cursor moves; the table tests build a fresh box
 * for a row, play its script and delete the box again. In masked mode a box holds two texts, the
 * stars in lineEdit and the real characters in actualValueText, and the tests compare both. A
 * SignalRecorder hears what happens after it is attached, so it is created after any set-up whose
 * signals do not matter.
 */
#include "EditBox.h"
#include "Image.h"
#include "LineEdit.h"
#include "SearchEditBox.h"
#include "TextLabel.h"

#include "GuiTestKit.h"
#include "UiConstants.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Drives an entry box from a script: keypad keys "0".."9", "*", "#";
// 'w' lets the 1000 ms multi-tap wait run out; 'B' the Backspace key;
// 'L' moves the cursor one left; 'H' puts it at the start.
void Play(QWidget *box, LineEdit *line, const QString &script)
{
    // Steps run strictly in order. "223wLB" in masked mode types B, then D, lets the wait end so
    // that both are stars, moves the cursor from 2 to 1 and erases the B before it, leaving "D"
    // with the cursor at 0.
    for (QChar c : script) {
        if (c == QLatin1Char('w')) {
            FireTimer(box, QStringLiteral("nextCharWaitTmr"));
        } else if (c == QLatin1Char('B')) {
            // The event goes to the box and not to its line edit, so the box's own key handling
            // does the erasing. sendEvent returns after delivery and takes no ownership, which is
            // why an event on the stack will do.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            QApplication::sendEvent(box, &press);
        } else if (c == QLatin1Char('L')) {
            // The cursor is moved directly, with no key event, so the box sees no key press that
            // could end a running wait.
            line->setCursorPosition(line->cursorPosition() - 1);
        } else if (c == QLatin1Char('H')) {
            // The wait goes on here too. The masked script "22H2w" relies on it: the third 2 finds
            // no character before the cursor to cycle, so it types a new A in front of the B.
            line->setCursorPosition(0);
        } else {
            PressKeypadKey(box, c);
        }
    }
}

class EditBoxTest : public GuiTest {
protected:
    // The defaults give an enabled 24-character box whose colours follow the focus (keep). The
    // mode is a plain int so that the tables can also pass 0 and 8, which type nothing. Boxes
    // share one position, so a test that builds several in turn deletes the old one first.
    EditBox *makeBox(int mode, int maxLength = 24, bool serverAddr = false, bool enabled = true, bool keep = true)
    {
        return new EditBox(screen, 20, 40, 220, 36, maxLength, QStringLiteral("Name"), QStringLiteral("#112233"),
                           QStringLiteral("#445566"), 2, 4, enabled, 0, serverAddr, (unsigned char)mode, keep);
    }
    // Centre of a child widget in screen coordinates.
    QPoint centre(QWidget *w) { return w->mapTo(screen, w->rect().center()); }
    // Near the left end of the line edit, clear of the backspace picture at the right end of the
    // box.
    QPoint textPoint(EditBox *box) { return box->lineEdit->mapTo(screen, QPoint(30, 16)); }
};

TEST_F(EditBoxTest, MultiTapTable)
{
    // shown is what the line edit holds and input what getInputText() returns; they differ in
    // masked rows only. Hidden digits have equal values because text() ignores the echo mode. With
    // a maximum of 2, "2w33" fills the box with A and D, and the second 3 still turns D into E
    // because the length stays 2, while in "2w3w4" the 4 would need a third place and is refused.
    const struct {
        const char *what;
        int mode;
        bool serverAddr;
        int maxLength;
        QString keys;
        QString shown;
        QString input;
        int cursor;
    } cases[] = {
        {"three presses cycle in place", 2, false, 24, "222", "C", "C", 1},
        {"a fourth goes on to the lower case", 2, false, 24, "2222", "a", "a", 1},
        {"after the wait the key starts anew", 2, false, 24, "222w2", "CA", "CA", 2},
        {"another key starts a new character", 2, false, 24, "23", "AD", "AD", 2},
        {"masked: readable until the next key", 4, false, 24, "223", "*D", "BD", 2},
        {"masked: all stars after the wait", 4, false, 24, "223w", "**", "BD", 2},
        {"masked: backspace between the stars", 4, false, 24, "223wLB", "*", "D", 0},
        {"masked: a repeat at the start types a new character", 4, false, 24, "22H2w", "**", "AB", 1},
        {"IP address: '*' types a full stop, '#' nothing", 6, false, 24, "1*#2", "1.2", "1.2", 3},
        {"IP address: the sixteenth is refused", 6, false, 24, "1234567890123456", "123456789012345",
         "123456789012345", 15},
        {"IP address: a longer maximum still gives 15", 6, false, 20, "1234567890123456", "123456789012345",
         "123456789012345", 15},
        {"digits only ignore '*' and '#'", 5, false, 24, "1*#2", "12", "12", 2},
        {"dial: 0 twice is a plus", 7, false, 24, "00", "+", "+", 1},
        {"dial: a third 0 is a 0 again", 7, false, 24, "000", "0", "0", 1},
        {"dial: a typed key leaves the wait running", 7, false, 24, "050", "0+", "0+", 2},
        {"dial: '*' and '#' typed", 7, false, 24, "*#", "*#", "*#", 2},
        {"plain digits type all twelve keys", 1, false, 24, "1*#", "1*#", "1*#", 3},
        {"hidden digits keep the digits", 3, false, 24, "123", "123", "123", 3},
        {"server address: digit first", 2, true, 24, "2", "2", "2", 1},
        {"server address: then the letters", 2, true, 24, "22", "A", "A", 1},
        {"server address: '*' gives a full stop first", 2, true, 24, "*", ".", ".", 1},
        {"mode 0 types nothing", 0, false, 24, "12*#", "", "", 0},
        {"mode 8 types nothing", 8, false, 24, "12*#", "", "", 0},
        {"a full box refuses a new key", 2, false, 2, "2w3w4", "AD", "AD", 2},
        {"a full box still cycles the running key", 2, false, 2, "2w33", "AE", "AE", 2},
        {"Backspace erases before the cursor", 2, false, 24, "2w3w4wLB", "AG", "AG", 1},
        {"masked text past 255 characters", 4, false, 300, QStringLiteral("2w").repeated(260),
         QString(260, QLatin1Char('*')), QString(260, QLatin1Char('A')), 260},
    };
    for (const auto &c : cases) {
        // The rows share the same checks, so a failure is told apart by this name.
        SCOPED_TRACE(c.what);
        EditBox *box = makeBox(c.mode, c.maxLength, c.serverAddr);
        Play(box, box->lineEdit, c.keys);
        EXPECT_EQ(box->lineEdit->text(), c.shown);
        EXPECT_EQ(box->getInputText(), c.input);
        EXPECT_EQ(box->lineEdit->cursorPosition(), c.cursor);
        // Stars and real characters must match position by position, since the cursor in the stars
        // decides which real character is erased. The row of 260 characters takes this past 255,
        // where a length kept in one byte would wrap to 4.
        if (c.mode == EDIT_MODE_MASKED_TEXT) {
            EXPECT_EQ(box->actualValueText.size(), box->lineEdit->text().size());
        }
        delete box;
    }
}

// Changes the mode on one living box, to show that echo mode and maximum length are set anew at
// each change and that the text typed so far does not prevent it.
TEST_F(EditBoxTest, HiddenDigitsShowPasswordCharactersAndModeChangesFollow)
{
    EditBox *box = makeBox(EDIT_MODE_HIDDEN_DIGITS);
    Play(box, box->lineEdit, QStringLiteral("42"));
    EXPECT_EQ(box->lineEdit->echoMode(), QLineEdit::Password);
    // displayText() is what the user sees, so it must differ from the digits that text() still
    // returns.
    EXPECT_NE(box->lineEdit->displayText(), QStringLiteral("42"));
    box->setEditMode(EDIT_MODE_IP_ADDRESS);
    EXPECT_EQ(box->lineEdit->echoMode(), QLineEdit::Normal);
    // An IPv4 address in full is four groups of three digits and three full stops, 15 characters.
    EXPECT_EQ(box->lineEdit->maxLength(), 15);
    // The new maximum is remembered but not applied while the mode is IP address; it takes effect
    // at the change to text mode below.
    box->setMaxLen(20);
    EXPECT_EQ(box->lineEdit->maxLength(), 15);
    box->setEditMode(EDIT_MODE_TEXT);
    EXPECT_EQ(box->lineEdit->maxLength(), 20);
    // A password set from outside is starred at once, even in plain text mode, and its real
    // characters go to actualValueText.
    box->setAlphaNumPwd(QStringLiteral("abc"));
    EXPECT_EQ(box->lineEdit->text(), QStringLiteral("***"));
    EXPECT_EQ(box->actualValueText, QStringLiteral("abc"));
}

TEST_F(EditBoxTest, MaskedCharacterTurnsIntoAStarWhenTheWaitEndsEarly)
{
    const struct {
        const char *what;
        // The action that ends the wait in place of the timer.
        std::function<void(EditBox *)> end;
    } cases[] = {
        {"another key", [](EditBox *b) { QKeyEvent k(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier); QApplication::sendEvent(b, &k); }},
        {"focus change", [](EditBox *b) { b->lineEdit->clearFocus(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EditBox *box = makeBox(EDIT_MODE_MASKED_TEXT);
        // The focus is needed for the second case: clearFocus() on a line edit without it would
        // change nothing.
        box->lineEdit->setFocus();
        // There is no 'w' in the script, so the J is still readable and its wait still running
        // when the action comes.
        Play(box, box->lineEdit, QStringLiteral("5"));
        EXPECT_EQ(box->lineEdit->text(), QStringLiteral("J"));
        c.end(box);
        EXPECT_EQ(box->lineEdit->text(), QStringLiteral("*"));
        // The timer has to be stopped as well, or it would fire later for a character that is
        // already a star.
        EXPECT_FALSE(box->nextCharWaitTmr.isActive());
        delete box;
    }
}

// A tap on the picture erases one character before the cursor, and holding it empties the box.
// Both must act on the stars and on the real text alike.
TEST_F(EditBoxTest, BackspacePictureErasesPinsAndEmpties)
{
    EditBox *box = makeBox(EDIT_MODE_MASKED_TEXT);
    box->lineEdit->setFocus();
    // Four finished characters, ADGJ. With the cursor at 2 the tap must take the D.
    Play(box, box->lineEdit, QStringLiteral("2w3w4w5w"));
    // The rest taps this picture, so the test stops here if it is hidden.
    ASSERT_TRUE(box->backspaceImg->isVisible());
    EXPECT_EQ(box->backspaceImg->width(), 32);
    box->lineEdit->setCursorPosition(2);

    finger().tap(centre(box->backspaceImg));
    // The stars all look the same, so the real text alone shows which character went.
    EXPECT_EQ(box->getInputText(), QStringLiteral("AGJ"));
    EXPECT_EQ(box->lineEdit->text(), QStringLiteral("***"));
    EXPECT_EQ(box->lineEdit->cursorPosition(), 1) << "the cursor stays before the character that followed";
    EXPECT_EQ(box->backspaceImg->getImageSource(), imagePathPrefix + QStringLiteral("Backspace_Normal.png"));

    // Press and release are separate here so that the pressed picture can be checked and the hold
    // can run out in between.
    finger().press(centre(box->backspaceImg));
    EXPECT_EQ(box->backspaceImg->getImageSource(), imagePathPrefix + QStringLiteral("Backspace_Press.png"));
    ExpireHoldTimers(screen);
    finger().release();
    EXPECT_EQ(box->lineEdit->text(), QString());
    EXPECT_EQ(box->actualValueText, QString());
    EXPECT_FALSE(box->backspaceImg->isVisible());
    EXPECT_TRUE(box->hintLabel->isVisible());
}

TEST_F(EditBoxTest, DoubleTapAsksForAKeyboardOnlyOnTheText)
{
    // asDoubleClick sends the finger's own double tap instead of two single taps; both ways must
    // open the keyboard once.
    const struct {
        const char *what;
        bool enabled;
        bool onPicture;
        bool asDoubleClick;
        int opens;
    } cases[] = {
        {"two taps on the text", true, false, false, 1},
        {"a quick double tap on the text", true, false, true, 1},
        {"two taps on the backspace picture", true, true, false, 0},
        {"built disabled", false, false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EditBox *box = makeBox(EDIT_MODE_TEXT, 24, false, c.enabled);
        // Text is set first so that there is something to erase when the taps go to the backspace
        // picture.
        box->lineEdit->setText(QStringLiteral("abcdef"));
        box->lineEdit->setFocus();
        SignalRecorder r(box);
        const QPoint at = c.onPicture ? centre(box->backspaceImg) : textPoint(box);
        if (c.asDoubleClick) {
            finger().doubleTap(at);
        } else {
            finger().tap(at);
            finger().tap(at);
        }
        EXPECT_EQ(r.names().count(QStringLiteral("sigOpenQwerty")), c.opens);
        // A box built disabled does not accept the focus requested above, and the others keep it
        // through the taps.
        EXPECT_EQ(box->lineEdit->hasFocus(), c.enabled);
        delete box;
    }
}

// The first tap's window is closed by its timer, so the second tap counts as a first one again and
// the third completes the pair: three taps, one request.
TEST_F(EditBoxTest, TheDoubleTapWindowCloses)
{
    EditBox *box = makeBox(EDIT_MODE_TEXT);
    SignalRecorder r(box);
    finger().tap(textPoint(box));
    EXPECT_TRUE(FireTimer(box, QStringLiteral("doubleTapTmr")));
    finger().tap(textPoint(box));
    EXPECT_TRUE(r.names().isEmpty());
    finger().tap(textPoint(box));
    EXPECT_EQ(r.names(), QStringList({"sigOpenQwerty"}));
}

// Colour of the box's border and of its fill, as drawn.
std::pair<QColor, QColor> BoxColours(EditBox *box)
{
    // For a box of 220 x 36 the points are (1, 18), inside the 2 px left border, and (212, 4),
    // inside the fill near the top right and away from the text.
    const QImage img = box->grab().toImage();
    return {img.pixelColor(1, img.height() / 2), img.pixelColor(img.width() - 8, 4)};
}

// With keep set, the colours given at construction last until the line edit's focus first changes
// the look; without it the box has the focused look from the start and keeps it.
TEST_F(EditBoxTest, FocusColoursAndMargins)
{
    const QColor focusedBorder("#678099"), focusedFill("#445b71");
    const QColor unfocusedBorder("#556a80"), unfocusedFill("#304354");

    EditBox *keep = makeBox(EDIT_MODE_TEXT, 24, false, true, true);
    keep->lineEdit->clearFocus();
    // Focus on the box itself must not repaint it; the line edit's focus does that.
    keep->setFocus();
    EXPECT_EQ(BoxColours(keep), std::make_pair(QColor("#445566"), QColor("#112233"))) << "given colours stand";
    keep->lineEdit->setFocus();
    EXPECT_EQ(BoxColours(keep), std::make_pair(focusedBorder, focusedFill));
    // The right margin of 35 keeps text clear of the 32 px backspace picture; without the focus it
    // shrinks to 3.
    EXPECT_EQ(keep->lineEdit->textMargins(), QMargins(8, 0, 35, 0));
    keep->lineEdit->clearFocus();
    EXPECT_EQ(BoxColours(keep), std::make_pair(unfocusedBorder, unfocusedFill));
    EXPECT_EQ(keep->lineEdit->textMargins(), QMargins(8, 0, 3, 0));

    EditBox *plain = makeBox(EDIT_MODE_TEXT, 24, false, true, false);
    EXPECT_EQ(BoxColours(plain), std::make_pair(focusedBorder, focusedFill));
    plain->lineEdit->setFocus();
    plain->lineEdit->clearFocus();
    EXPECT_EQ(BoxColours(plain), std::make_pair(focusedBorder, focusedFill));
    EXPECT_EQ(plain->lineEdit->textMargins(), QMargins(8, 0, 35, 0));
}

TEST_F(EditBoxTest, HintAndMatchLength)
{
    EditBox *box = makeBox(EDIT_MODE_TEXT);
    // sigMatchLength is expected when the text reaches four characters, here ADG and then J.
    box->matchLength = 4;
    box->lineEdit->setFocus();
    SignalRecorder r(box);
    EXPECT_TRUE(box->hintLabel->isVisible());
    Play(box, box->lineEdit, QStringLiteral("2"));
    EXPECT_FALSE(box->hintLabel->isVisible());
    Play(box, box->lineEdit, QStringLiteral("w3w4w"));
    EXPECT_EQ(r.names().count(QStringLiteral("sigMatchLength")), 0);
    // The signal comes with the key itself, before the wait has run out.
    Play(box, box->lineEdit, QStringLiteral("5"));
    EXPECT_EQ(r.names().count(QStringLiteral("sigMatchLength")), 1);
    // The J is erased, which brings the length to 3, and the M brings it back to 4.
    Play(box, box->lineEdit, QStringLiteral("wB6"));
    EXPECT_EQ(r.names().count(QStringLiteral("sigMatchLength")), 2) << "again after erasing";
    Play(box, box->lineEdit, QStringLiteral("BBBB"));
    EXPECT_TRUE(box->hintLabel->isVisible());

    EditBox *masked = makeBox(EDIT_MODE_MASKED_TEXT);
    masked->matchLength = 4;
    SignalRecorder m(masked);
    // Four different keys need no 'w', since a different key finishes the character before it.
    Play(masked, masked->lineEdit, QStringLiteral("2345"));
    EXPECT_EQ(m.names().count(QStringLiteral("sigMatchLength")), 1);
    // Replacing the last letter by a star changes the text at the same length, so a receiver must
    // cope with a second signal for one entry.
    Play(masked, masked->lineEdit, QStringLiteral("w"));
    EXPECT_EQ(m.names().count(QStringLiteral("sigMatchLength")), 2) << "again when the last turns into a star";
}

TEST_F(EditBoxTest, ResizeAndVisibility)
{
    EditBox *box = makeBox(EDIT_MODE_TEXT, 24, true);
    box->resizeGeometry(30, 50, 170, 36);
    EXPECT_EQ(box->geometry(), QRect(30, 50, 170, 36));
    // The line edit fills the box inside its 2 px border: 170 - 4 = 166 and 36 - 4 = 32.
    EXPECT_EQ(box->lineEdit->geometry(), QRect(2, 2, 166, 32));
    // The picture starts 36 px before the inner edge of the right border, 170 - 2 = 168, and must
    // follow a change of width.
    EXPECT_EQ(box->backspaceImg->x() + 36, 168);
    // Hiding the box also switches server address mode off, so an owner cannot count on the mode
    // afterwards.
    box->changeVisibility(false);
    EXPECT_FALSE(box->serverAddrMode);
}

class SearchEditBoxTest : public GuiTest {
protected:
    SearchEditBox *makeBox()
    {
        // The 24 does not limit the typed text: a test below types forty characters into such a
        // box.
        return new SearchEditBox(screen, 240, 6, 220, 34, 24, QStringLiteral("Search"), QStringLiteral("#556b80"),
                                 2, false);
    }
};

TEST_F(SearchEditBoxTest, MultiTapTable)
{
    const struct {
        const char *what;
        QString keys;
        bool keypadOff;
        QString text;
        // Signals with their arguments, in the order expected: the changed text comes before the
        // key. '*' is reported as 10 and '#' as 11.
        QStringList signalList;
    } cases[] = {
        {"6664: each key reported", "6664", false, "OG",
         {"sigTextChanged(M)", "sigKeyPressed(6)", "sigTextChanged(N)", "sigKeyPressed(6)", "sigTextChanged(O)",
          "sigKeyPressed(6)", "sigTextChanged(OG)", "sigKeyPressed(4)"}},
        {"star", "*", false, "*", {"sigTextChanged(*)", "sigKeyPressed(10)"}},
        {"star twice is a full stop", "**", false, ".",
         {"sigTextChanged(*)", "sigKeyPressed(10)", "sigTextChanged(.)", "sigKeyPressed(10)"}},
        {"hash", "#", false, "#", {"sigTextChanged(#)", "sigKeyPressed(11)"}},
        {"zero: 0, space, plus", "000", false, "+",
         {"sigTextChanged(0)", "sigKeyPressed(0)", "sigTextChanged( )", "sigKeyPressed(0)", "sigTextChanged(+)",
          "sigKeyPressed(0)"}},
        {"keypad off", "12", true, "", {}},
        {"Backspace erases nothing", "2wB", false, "A", {"sigTextChanged(A)", "sigKeyPressed(2)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SearchEditBox *box = makeBox();
        box->keypadDisabled = c.keypadOff;
        SignalRecorder r(box);
        Play(box, box->lineEdit, c.keys);
        EXPECT_EQ(box->lineEdit->text(), c.text);
        // The whole list is compared, so an extra, lost or misplaced signal fails. In the
        // Backspace row this shows that the key neither erases nor reports.
        EXPECT_EQ(r.entries(), c.signalList);
        delete box;
    }
}

TEST_F(SearchEditBoxTest, TheFortyFirstKeyTypesNothingButIsReported)
{
    SearchEditBox *box = makeBox();
    Play(box, box->lineEdit, QStringLiteral("2w").repeated(40));
    // Attached after the forty characters, so that it holds the signals of the last key alone.
    SignalRecorder r(box);
    Play(box, box->lineEdit, QStringLiteral("3"));
    EXPECT_EQ(box->lineEdit->text(), QString(40, QLatin1Char('A')));
    // The text did not change, so no sigTextChanged comes, yet a receiver of keys still hears of
    // the 3.
    EXPECT_EQ(r.entries(), QStringList({"sigKeyPressed(3)"}));
}

TEST_F(SearchEditBoxTest, BackspacePictureHintAndDoubleTap)
{
    SearchEditBox *box = makeBox();
    Play(box, box->lineEdit, QStringLiteral("2w3w"));
    ASSERT_TRUE(box->backspaceImg->isVisible());
    EXPECT_EQ(box->lineEdit->textMargins().right(), 45);
    EXPECT_FALSE(box->hintLabel->isVisible());
    SignalRecorder r(box);
    finger().tap(box->backspaceImg->mapTo(screen, box->backspaceImg->rect().center()));
    EXPECT_EQ(box->lineEdit->text(), QStringLiteral("A"));
    finger().press(box->backspaceImg->mapTo(screen, box->backspaceImg->rect().center()));
    ExpireHoldTimers(screen);
    finger().release();
    // One signal for the tap that erased the D and one for the hold that emptied the box; the
    // release after the hold adds none.
    EXPECT_EQ(r.entries(), QStringList({"sigTextChanged(A)", "sigTextChanged()"}));
    EXPECT_TRUE(box->hintLabel->isVisible());
    // Losing the focus gives the text the room kept for the picture, 45 px down to 10.
    box->changeFocus(false);
    EXPECT_EQ(box->lineEdit->textMargins().right(), 10);

    r.clear();
    const QPoint text = box->lineEdit->mapTo(screen, QPoint(30, 15));
    finger().doubleTap(text);
    EXPECT_EQ(r.names(), QStringList({"sigOpenQwerty"}));
}

}  // namespace

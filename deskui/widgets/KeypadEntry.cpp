/*
 * Turns keypad presses, taps and backspace touches into edits of one line edit, which must be set
 * before the create calls. For a key, planMultiTap decides the place, the caller picks the
 * character by keyPressCount, and writeMultiTap inserts it; the caller also keeps lastKey and
 * nextCharWaitTmr up to date. A backspace touch starts in backspacePressed and ends in
 * backspaceReleased or backspaceHeld.
 */
#include "KeypadEntry.h"

#include "Image.h"
#include "LineEdit.h"
#include "MultiTap.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "WidgetParts.h"

namespace {

const QString backspaceNormal = QStringLiteral("Backspace_Normal.png");
const QString backspacePress = QStringLiteral("Backspace_Press.png");

// Width of the picture's widget while shown.
const int backspaceWidth = 32;

}  // namespace

int KeypadEntry::keypadKey(const QString &text)
{
    if (text == QLatin1String("*"))
        return 10;
    if (text == QLatin1String("#"))
        return 11;
    if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))
        return text.at(0).unicode() - '0';
    return -1;
}

void KeypadEntry::setUpTimers(QObject *owner)
{
    const struct {
        QTimer *timer;
        const char *name;
    } timers[] = {{&nextCharWaitTmr, "nextCharWaitTmr"},
                  {&imgPressAndHldTmr, "imgPressAndHldTmr"},
                  {&doubleTapTmr, "doubleTapTmr"}};
    for (const auto &t : timers) {
        // The timers are members that also get a parent, so they must be destroyed before the
        // owner's QObject part, which deletes its remaining children.
        t.timer->setParent(owner);
        t.timer->setObjectName(QLatin1String(t.name));
        t.timer->setSingleShot(true);
    }
}

void KeypadEntry::createHint(int x, int height, int width, const QString &hint, const QString &colour)
{
    hintLabel = NewLabel(lineEdit, x, height / 2, 14, hint, colour, TEXT_LEFT_CENTER, width - 20);
    showHint();
}

void KeypadEntry::showHint()
{
    hintLabel->setVisible(lineEdit->text().isEmpty());
}

void KeypadEntry::createBackspace(int x, int y)
{
    backspaceImg = NewPicture(lineEdit, x, y, backspaceNormal, IMAGE_RIGHT_CENTER);
    backspaceImg->hide();
    backspaceImg->setAttribute(Qt::WA_MouseTracking, false);
}

void KeypadEntry::showBackspace(bool show)
{
    backspaceImg->setVisible(show);
    backspaceImg->resize(show ? backspaceWidth : 0, backspaceImg->height());
    lineEdit->resize(lineEdit->parentWidget()->width() - 4, lineEdit->height());
}

bool KeypadEntry::planMultiTap(int key, bool zeroPlus, TapPlace *place)
{
    const int cursor = lineEdit->cursorPosition();
    // With the cursor moved to the start during the wait there is nothing
    // before it to cycle: the key types a new character.
    if (nextCharWaitTmr.isActive() && lastKey == QString::number(key) && cursor > 0) {
        // With 4 characters on a key the count runs 0, 1, 2, 3, 0. A cursor at 3 gives the place
        // {2, 3, 3}: character 2 is replaced and the cursor stays.
        keyPressCount = (keyPressCount + 1) % alphaNumEntry((unsigned char)key, zeroPlus);
        *place = {cursor - 1, cursor, cursor};
        return true;
    }
    // Tested after the repeat case, so the last character of a full field can still be cycled.
    if (lineEdit->text().size() >= lineEdit->maxLength())
        return false;
    keyPressCount = 0;
    *place = {cursor, cursor, cursor + 1};
    return true;
}

void KeypadEntry::writeMultiTap(const TapPlace &place, const QString &ch)
{
    const QString shown = lineEdit->text();
    const int cursor = lineEdit->cursorPosition();
    // With "abcd", cursor 3 and replaceAt 2, "x" gives "abxd". setText leaves the cursor at the
    // end, so the caller has to move it to place.cursor.
    lineEdit->setText(shown.left(place.replaceAt) + ch + shown.mid(cursor));
}

bool KeypadEntry::countTap(const QWidget *self)
{
    if (touch.scrolled(self))
        return false;
    if (firstTapDone) {
        // A first tap whose 500 ms ran out stays marked until doubleTapTimeout clears it.
        if (doubleTapTmr.isActive() == false)
            return false;
        firstTapDone = false;
        doubleTapTmr.stop();
        return true;
    }
    firstTapDone = true;
    doubleTapTmr.start(500);
    return false;
}

void KeypadEntry::doubleTapTimeout()
{
    firstTapDone = false;
    doubleTapTmr.stop();
}

void KeypadEntry::backspacePressed(const QWidget *self)
{
    touch.press(self);
    backspaceImg->updateImageSource(imagePathPrefix + backspacePress, false);
    imgPressCurPos = lineEdit->cursorPosition();
    holdCurPos = true;
    // A backspace touch between two taps keeps them from counting as a double tap.
    firstTapDone = false;
    doubleTapTmr.stop();
    imgPressAndHldTmr.start(800);
}

void KeypadEntry::backspaceReleased()
{
    backspaceImg->updateImageSource(imagePathPrefix + backspaceNormal, false);
    holdCurPos = false;
    imgPressAndHldTmr.stop();
}

bool KeypadEntry::backspaceHeld(const QWidget *self)
{
    holdCurPos = false;
    imgPressAndHldTmr.stop();
    backspaceImg->updateImageSource(imagePathPrefix + backspaceNormal, false);
    if (touch.scrolled(self))
        return false;
    lineEdit->setText(QString());
    return true;
}

void KeypadEntry::pinCursor(int oldPos)
{
    if (holdCurPos == false)
        return;
    // Cleared first, because setCursorPosition emits cursorPositionChanged, which may lead back
    // here.
    holdCurPos = false;
    lineEdit->setCursorPosition(oldPos);
}

/*
 * Edits a dial string in a one-line field that mirrors the buffer held by DigitMsgHandler. Keys
 * arrive through keyPressEvent() or setDigitBuffer(), and editMode decides whether they are
 * appended, written over the character at the cursor, or cycled by multi-tap. Buffer changes come
 * back through slotDigitBufferChanged(), which replaces the whole text. The steps share
 * cursorIndex, textLength, tapCount and lastKey. Setting the text fires textChanged at once, which
 * refreshes textLength, so the cursor must be moved after the text is set.
 */
#include "CallEditBox.h"

#include "CallScreen.h"
#include "FacilityBar.h"

#include "DigitMsgHandler.h"
#include "LineEdit.h"
#include "MainWindow.h"
#include "MultiTap.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QKeyEvent>
#include <QPalette>

namespace {

// Value of lastKey when no multi-tap character is pending. IsDialKeyText() rejects it, so a key
// typed through keyPressEvent() cannot match it.
const QString kNoKey = QStringLiteral("@");

DigitMsgHandler *Digits()
{
    return gDigitMsgHandlerDb;
}

// The character at pos, or a null QChar past the end (counts as different).
QChar CharAt(const QString &text, int pos)
{
    return (pos >= 0 && pos < text.size()) ? text.at(pos) : QChar();
}

}  // namespace

// The range test compares strings, not numbers: "12" sorts between "0" and "9" and passes, while
// "95" sorts after "9" and does not.
bool IsDialKeyText(const QString &text)
{
    if (text.isEmpty())
        return false;
    return (text >= QLatin1String("0") && text <= QLatin1String("9")) || text == QLatin1String("*")
           || text == QLatin1String("#");
}

CallEditBox::CallEditBox(QWidget *parent, int x, int y, int mode, bool visible)
    : Image(x, y, imagePathPrefix + QStringLiteral("CallEditBoxBg.png"), parent, IMAGE_TOP_LEFT, 0, true, true, true,
            false)
{
    multiTapTimer.setObjectName(QStringLiteral("multiTapTimer"));
    setObjectName(QStringLiteral("CallEditBox"));
    qDebug().noquote() << "Call Edit Box Constructor Start";
    setGeometry(x, y, width(), height());
    setVisible(visible);
    setAttribute(Qt::WA_MouseTracking, false);

    digitBufferCopy = Digits() != nullptr ? Digits()->digitBuffer() : QString();
    setFocus(Qt::OtherFocusReason);
    editMode = mode;

    lineEdit = new LineEdit(2, 2, width() - 16, height() - 4, this, 0);
    lineEdit->setObjectName(QStringLiteral("callEditLine"));
    lineEdit->setFrame(false);
    lineEdit->setTextMargins(4, 0, 0, 0);
    QFont font = lineEdit->font();
    font.setPixelSize(14);
    lineEdit->setFont(font);
    setFocusProxy(lineEdit);
    lineEdit->setText(digitBufferCopy);

    placeHolderLabel = new TextLabel(6, lineEdit->height() / 2, 14, tr("Dial..."), lineEdit,
                                     QStringLiteral("#B8CFE5"), uiFontFamily, TEXT_LEFT_CENTER, 0, false,
                                     quint16(width() - 16), 0, true, 1, false, Qt::ElideRight, Qt::AlignJustify);
    // Set by hand because textChanged is not connected yet and the text above was already filled
    // in.
    placeHolderLabel->setVisible(lineEdit->text().isEmpty());

    QPalette pal = lineEdit->palette();
    // All three groups are set, so the field keeps its colours when the window goes inactive. The
    // transparent base lets the background image show through.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, Qt::transparent);
        pal.setColor(group, QPalette::Text, QColor(lineEdit->isEnabled() ? "#FFFFFF" : "#B8CFE5"));
    }
    lineEdit->setPalette(pal);
    // Modes 3 and 4 are the password modes; setEditMode() repeats this rule and has to stay in
    // step with it.
    lineEdit->setEchoMode((editMode == 3 || editMode == 4) ? QLineEdit::Password : QLineEdit::Normal);
    lineEdit->setCursorPosition(cursorIndex);

    multiTapTimer.setInterval(1000);
    multiTapTimer.setSingleShot(true);
    if (Digits() != nullptr)
        connect(Digits(), &DigitMsgHandler::sigDigitBufferChanged, this, &CallEditBox::slotDigitBufferChanged,
                Qt::UniqueConnection);
    connect(lineEdit, &QLineEdit::textChanged, this, &CallEditBox::placeHolderTextVisibleChanged,
            Qt::UniqueConnection);
    connect(&multiTapTimer, &QTimer::timeout, this, &CallEditBox::slotTimerTimeout, Qt::UniqueConnection);
    connect(lineEdit, &LineEdit::sigFocusChange, this, &CallEditBox::slotFocusChanged, Qt::UniqueConnection);
}

// Signals are cut first so that no slot runs while the widgets go away. The label is a child of
// lineEdit and must be deleted before it; the other way round, lineEdit would already have deleted
// it.
CallEditBox::~CallEditBox()
{
    if (Digits() != nullptr)
        disconnect(Digits(), &DigitMsgHandler::sigDigitBufferChanged, this, &CallEditBox::slotDigitBufferChanged);
    disconnect(lineEdit, nullptr, this, nullptr);
    multiTapTimer.stop();
    delete placeHolderLabel;
    delete lineEdit;
}

QString CallEditBox::text() const
{
    return lineEdit->text();
}

void CallEditBox::setEditMode(int mode)
{
    editMode = mode;
    lineEdit->setEchoMode((mode == 3 || mode == 4) ? QLineEdit::Password : QLineEdit::Normal);
}

// Mode 0 appends, modes 2 and 4 use multi-tap, and the rest overwrite at the cursor. Only that
// last path goes on to take the focus and hand the full edited text to the handler.
void CallEditBox::setDigitBuffer(QString key)
{
    if (editMode == 0) {
        appendDigits(key);
        return;
    }
    if (editMode == 2 || editMode == 4) {
        enterMultiTapCharacter(key);
        return;
    }
    enterDigit(key);
    lineEdit->setFocus(Qt::OtherFocusReason);
    if (Digits() != nullptr)
        Digits()->setDigitBuffer(lineEdit->text());
}

void CallEditBox::appendDigits(const QString &key)
{
    lineEdit->setText(lineEdit->text() + key);
}

// Numeric keys 10 and 11 stand for "*" and "#"; an empty key changes nothing.
void CallEditBox::enterDigit(QString key)
{
    bool ok = false;
    const int value = key.toInt(&ok, 10);
    if (ok && value == 10)
        key = QStringLiteral("*");
    else if (ok && value == 11)
        key = QStringLiteral("#");
    if (key.isEmpty())
        return;
    const QString text = lineEdit->text();
    // At the end the key is appended. With "12", cursor 2 and key "3", the text becomes "123",
    // textLength rises to 3 through textChanged, and only then can moveCursorRight() step to 3.
    if (cursorIndex == textLength) {
        lineEdit->setText(text + key);
        moveCursorRight();
        return;
    }
    // Past the end of a buffer the daemon shortened there is no character:
    // it counts as different and the key lands at the end.
    if (CharAt(text, cursorIndex) != key.at(0) && Digits() != nullptr)
        Digits()->setAckIndex(quint8(cursorIndex));
    // Replaces one character instead of inserting. With "1234", cursor 1 and key "9" the result is
    // "1934", and the cursor goes to 2.
    lineEdit->setText(text.left(cursorIndex) + key + text.mid(cursorIndex + 1));
    moveCursorRight();
}

// A key that is not a number, such as "*", is looked up as key 0.
QString CallEditBox::tapCharacter(const QString &key, int count) const
{
    bool ok = false;
    const int k = key.toInt(&ok, 10);
    return alphaNumCharacter(quint8(ok ? k : 0), quint8(count), false);
}

// Each press restarts the one-second timer. Repeating the key within that time swaps the character
// in place; another key first steps past the pending one. From an empty field, "2" adds a
// character at 0, a second "2" replaces it with tap 2, and "3" moves to 1 and starts a new
// character there.
void CallEditBox::enterMultiTapCharacter(const QString &key)
{
    multiTapTimer.start(1000);
    if (key == lastKey) {
        ++tapCount;
        replaceAtCursor(tapCharacter(key, tapCount), key);
    } else {
        // With kNoKey the cursor was already moved, by the timeout or an arrow key, and a second
        // step would skip a position.
        if (lastKey != kNoKey)
            moveCursorRight();
        if (cursorIndex < textLength) {
            tapCount = 1;
            replaceAtCursor(tapCharacter(key, 1), key);
            lastKey = key;
        } else if (cursorIndex == textLength) {
            tapCount = 1;
            lineEdit->setText(lineEdit->text() + tapCharacter(key, 1));
            lastKey = key;
        }
    }
    markCursorCharacter();
}

// At the end of the text the last character is replaced, otherwise the one at cursorIndex. The
// acknowledge index is set only when the new character differs from the buffer last received, not
// from the text on screen.
void CallEditBox::replaceAtCursor(const QString &character, const QString &key)
{
    const QString text = lineEdit->text();
    QString next;
    if (cursorIndex == textLength) {
        next = text.left(text.size() - 1) + character;
    } else {
        next = text.left(cursorIndex) + character + text.mid(cursorIndex + 1);
        if (CharAt(digitBufferCopy, cursorIndex) != CharAt(character, 0) && Digits() != nullptr)
            Digits()->setAckIndex(quint8(cursorIndex));
    }
    lineEdit->setText(next);
    lastKey = key;
}

// Also ends a pending multi-tap, so the next press of the same key starts a new character. At the
// end of the text the cursor stays put and the selection is cleared.
void CallEditBox::moveCursorRight()
{
    tapCount = 1;
    lastKey = kNoKey;
    if (cursorIndex < textLength) {
        ++cursorIndex;
        lineEdit->setCursorPosition(cursorIndex);
        markCursorCharacter();
        if (cursorIndex == textLength)
            lineEdit->setSelection(cursorIndex, 0);
    } else if (cursorIndex == textLength) {
        lineEdit->setSelection(cursorIndex, 0);
    }
}

void CallEditBox::moveCursorLeft()
{
    tapCount = 1;
    lastKey = kNoKey;
    if (cursorIndex > 0) {
        --cursorIndex;
        lineEdit->setCursorPosition(cursorIndex);
        markCursorCharacter();
    }
}

// Highlights the character being edited. QLineEdit places its own cursor after the selection, so
// cursorIndex, not cursorPosition(), holds the edit position here.
void CallEditBox::markCursorCharacter()
{
    lineEdit->setSelection(cursorIndex, 1);
}

void CallEditBox::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    if (IsDialKeyText(t)) {
        CallScreen *screen = CallScreen::instance();
        if (screen != nullptr)
            screen->closeDetailViews();
        event->accept();
        setDigitBuffer(t);
        return;
    }
    if (event->key() == Qt::Key_Right) {
        // Otherwise a pending timeout would move the cursor right once more after the arrow key.
        // The left arrow needs the same.
        multiTapTimer.stop();
        if (scrollingFlag)
            moveCursorRight();
        return;
    }
    if (event->key() == Qt::Key_Left) {
        multiTapTimer.stop();
        if (scrollingFlag)
            moveCursorLeft();
        return;
    }
    lineEdit->processKeyEvent(event);
    // The line edit may have moved its cursor while handling the key, so the edit position is
    // taken over from it.
    cursorIndex = lineEdit->cursorPosition();
}

void CallEditBox::slotDigitBufferChanged()
{
    const QString buffer = Digits() != nullptr ? Digits()->digitBuffer() : QString();
    if (gPrintFuncDebug) {
        // Password modes show the length only.
        const bool secret = editMode == 3 || editMode == 4;
        DebugMsg(QStringLiteral(" CallEditBox::slotDigitBufferChanged ")
                 + (secret ? QStringLiteral("(%1 characters)").arg(buffer.size())
                           : QLatin1Char('"') + buffer + QLatin1Char('"')));
    }
    digitBufferCopy = buffer;
    lineEdit->setText(digitBufferCopy);
    // Needed besides the textChanged slot, which does not run when the new text equals the old.
    // cursorIndex is left alone and may now lie past the end.
    textLength = int(lineEdit->text().size());
}

void CallEditBox::placeHolderTextVisibleChanged(QString text)
{
    placeHolderLabel->setVisible(text.isEmpty());
    // Read from the field and not from the argument, because changeVisibility() passes an empty
    // string when hiding, whatever the field holds.
    textLength = int(lineEdit->text().size());
    CallScreen *screen = CallScreen::instance();
    // isVisible() is also false when a parent is hidden, so hiding the box reloads the facility
    // bar too.
    if (!placeHolderLabel->isVisible() && screen != nullptr && screen->getFacilityBar() != nullptr)
        screen->getFacilityBar()->reloadFacility();
}

// A second without a key accepts the multi-tap character and steps past it.
void CallEditBox::slotTimerTimeout()
{
    moveCursorRight();
}

void CallEditBox::changeVisibility(bool show)
{
    // Read before setVisible(), so the placeholder and facility bar are updated only on a real
    // change.
    const bool was = isVisible();
    setVisible(show);
    lineEdit->setVisible(show);
    if (show != was)
        placeHolderTextVisibleChanged(show ? lineEdit->text() : QString());
}

void CallEditBox::changeFocus(bool wanted)
{
    // Stored before the focus changes: clearFocus() can trigger slotFocusChanged(), which would
    // take the focus straight back if the flag were still true.
    focusWanted = wanted;
    if (wanted == lineEdit->hasFocus())
        return;
    if (wanted)
        lineEdit->setFocus(Qt::OtherFocusReason);
    else
        lineEdit->clearFocus();
}

// Takes the focus back while the box is visible and focusWanted is set. To release it for good, go
// through changeFocus(false).
void CallEditBox::slotFocusChanged(quint8, bool, bool)
{
    if (isVisible() && focusWanted)
        lineEdit->setFocus(Qt::OtherFocusReason);
}

void CallEditBox::changePlaceHolderString(QString text)
{
    placeHolderLabel->changeText(text);
}

// Clears the text, cursor, multi-tap state and placeholder caption, then drops the pending
// acknowledge and hands the handler the emptied text. The field must be cleared first, since that
// is what gets sent. editMode and focusWanted keep their values.
void CallEditBox::setDefaultData()
{
    digitBufferCopy.clear();
    lineEdit->setText(QString());
    cursorIndex = 0;
    scrollingFlag = false;
    placeHolderLabel->changeText(QString());
    tapCount = 1;
    lastKey = kNoKey;
    if (Digits() != nullptr) {
        Digits()->setAckPendingStatus(false);
        Digits()->setDigitBuffer(lineEdit->text());
    }
}

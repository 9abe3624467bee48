/*
 * Wraps a line edit in a box and turns keypad presses, taps and a backspace picture into edits and
 * signals. Keys run from keyPressEvent to processMultiTapKey, and the resulting text change comes
 * back through slotOnTextChanged and leaves as sigTextChanged. Taps on the line edit, the box or
 * the widget itself meet in slotOnClicked, which may emit sigOpenQwerty. The timers, the touch
 * tracker and the multi-tap state come from KeypadEntry and are shared by these paths.
 */
#include "SearchEditBox.h"

#include "Image.h"
#include "LineEdit.h"
#include "MultiTap.h"
#include "Rectangle.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Length the line edit itself enforces, whatever maxLength the caller passes; that argument is
// only stored in maxLen.
const int lineLimit = 40;

}  // namespace

SearchEditBox::SearchEditBox(QWidget *parent, int x, int y, int width, int height, int maxLength, QString hint,
                             QString fillColour, int radius, bool keypadOff)
    : QWidget(parent), maxLen(maxLength), keypadDisabled(keypadOff), fillColour(fillColour)
{
    // The widget takes the parent's full height, or 46 without a parent; y places only the box
    // inside it.
    setGeometry(x, 0, width, parent != nullptr ? parent->height() : 46);
    boxRect = new Rectangle(0, y, width, height, fillColour, this, radius, 0, QStringLiteral("#FFFFFF"), 1.0f);
    setEnabled(true);
    setAttribute(Qt::WA_MouseTracking, false);
    setFocus(Qt::OtherFocusReason);

    lineEdit = new LineEdit(2, 2, unsigned(width - 4), unsigned(height - 4), boxRect, 0);
    lineEdit->setMaxLength(lineLimit);
    lineEdit->setFocus(Qt::OtherFocusReason);
    QFont font(uiFontFamily);
    font.setPixelSize(14);
    QPalette palette = lineEdit->palette();
    // Chosen once, here: grey applies only when a disabled parent keeps this widget disabled in
    // spite of setEnabled(true).
    palette.setColor(QPalette::All, QPalette::Text, QColor(isEnabled() ? QStringLiteral("#FFFFFF") : "grey"));
    palette.setColor(QPalette::All, QPalette::Base, QColor(fillColour));
    lineEdit->setFont(font);
    lineEdit->setPalette(palette);
    lineEdit->setTextMargins(8, 0, 10, 0);

    createHint(10, height - 4, width - 4, hint, QStringLiteral("#FFFFFF"));
    setUpTimers(this);
    createBackspace(width - 10, (height - 4) / 2);

    connect(lineEdit, &QLineEdit::textChanged, this, &SearchEditBox::slotOnTextChanged, Qt::UniqueConnection);
    connect(lineEdit, &LineEdit::sigFocusChange, this, &SearchEditBox::slotFocusChanged, Qt::UniqueConnection);
    connect(lineEdit, &LineEdit::sigMouseClickedOnLineEdit, this, &SearchEditBox::slotOnClicked,
            Qt::UniqueConnection);
    connect(boxRect, &Rectangle::sigRectClicked, this, &SearchEditBox::slotOnClicked, Qt::UniqueConnection);
    connect(&doubleTapTmr, &QTimer::timeout, this, &SearchEditBox::slotdoubleTapTmrTimeout, Qt::UniqueConnection);
    connect(backspaceImg, &Image::sigImagePressed, this, &SearchEditBox::slotImgPressed, Qt::UniqueConnection);
    connect(backspaceImg, &Image::sigImageRelease, this, &SearchEditBox::slotImgRelease, Qt::UniqueConnection);
    connect(&imgPressAndHldTmr, &QTimer::timeout, this, &SearchEditBox::slotImgPressAndHld, Qt::UniqueConnection);
    connect(backspaceImg, &Image::sigImageClicked, this, &SearchEditBox::slotImgClicked, Qt::UniqueConnection);
    connect(lineEdit, &QLineEdit::cursorPositionChanged, this, &SearchEditBox::slotSetCurPosition,
            Qt::UniqueConnection);
    // Stopping the timer on its own timeout makes it fire once per start, even if it is a
    // repeating one.
    connect(&nextCharWaitTmr, &QTimer::timeout, &nextCharWaitTmr, &QTimer::stop, Qt::UniqueConnection);
    connect(lineEdit, &LineEdit::sigLineEditPress, this, [this] { touch.press(this); });
    connect(boxRect, &Rectangle::sigPressed, this, [this] { touch.press(this); });
    // The second press of a quick double tap arrives as a double click.
    connect(lineEdit, &LineEdit::sigMouseDoubleClicked, this, [this] {
        touch.press(this);
        slotOnClicked();
    });
    show();
}

SearchEditBox::~SearchEditBox()
{
    // The timers and touch belong to the KeypadEntry base, which is destroyed before QWidget
    // deletes the child widgets. Cutting the connections here keeps a late child signal from
    // running a slot on destroyed members.
    disconnect(lineEdit, nullptr, this, nullptr);
    disconnect(backspaceImg, nullptr, this, nullptr);
    disconnect(boxRect, nullptr, this, nullptr);
    nextCharWaitTmr.disconnect();
    imgPressAndHldTmr.disconnect();
    doubleTapTmr.disconnect();
}

void SearchEditBox::changeFocus(bool focus)
{
    if (focus)
        lineEdit->setFocus(Qt::OtherFocusReason);
    else
        lineEdit->clearFocus();
    emit sigFocusChanged(focus);
}

void SearchEditBox::keyPressEvent(QKeyEvent *event)
{
    // Accepting keeps the key from travelling on to the parent, even when it has no effect here.
    event->accept();
    const int key = keypadKey(event->text());
    if (key < 0) {
        nextCharWaitTmr.stop();
        return;
    }
    if (keypadDisabled)
        return;
    processMultiTapKey(key);
    // Sent for a key that planMultiTap refused as well, since processMultiTapKey does not report
    // back.
    emit sigKeyPressed(key);
}

void SearchEditBox::processMultiTapKey(int key)
{
    TapPlace place;
    if (planMultiTap(key, false, &place) == false) {
        nextCharWaitTmr.stop();
        return;
    }
    nextCharWaitTmr.start(1000);
    writeMultiTap(place, alphaNumCharacter((unsigned char)key, (unsigned char)keyPressCount, false));
    lineEdit->setCursorPosition(place.cursor);
    // Updated last, so planMultiTap above ran while lastKey still held the key of the press
    // before.
    lastKey = QString::number(key);
}

void SearchEditBox::showBackspaceWithMargin(bool show)
{
    showBackspace(show);
    // The wider right margin, 45 instead of 10, keeps long text from running under the backspace
    // picture.
    lineEdit->setTextMargins(8, 0, show ? 45 : 10, 0);
}

void SearchEditBox::slotOnTextChanged(QString text)
{
    if (text.isEmpty() == false && lineEdit->hasFocus())
        showBackspaceWithMargin(true);
    else
        showBackspace(false);
    showHint();
    emit sigTextChanged(text);
}

void SearchEditBox::slotFocusChanged()
{
    showBackspaceWithMargin(lineEdit->text().isEmpty() == false);
}

void SearchEditBox::mouseReleaseEvent(QMouseEvent *event)
{
    slotOnClicked();
    QWidget::mouseReleaseEvent(event);
}

void SearchEditBox::slotOnClicked()
{
    if (countTap(this))
        emit sigOpenQwerty();
}

void SearchEditBox::slotdoubleTapTmrTimeout()
{
    doubleTapTimeout();
}

void SearchEditBox::slotImgPressed(int)
{
    backspacePressed(this);
}

void SearchEditBox::slotImgRelease(int)
{
    backspaceReleased();
}

void SearchEditBox::slotImgPressAndHld()
{
    backspaceHeld(this);
}

void SearchEditBox::slotImgClicked(int)
{
    if (touch.scrolled(this))
        return;
    // Moving the cursor also drops a selection, so backspace removes one character: with "abcd"
    // and position 3 the "c" goes. At position 0 nothing is removed.
    lineEdit->setCursorPosition(imgPressCurPos);
    lineEdit->backspace();
}

void SearchEditBox::slotSetCurPosition(int oldPos, int)
{
    pinCursor(oldPos);
}

/*
 * Combines a painted box with a line edit and routes keypad keys by edit mode: some are typed
 * straight in, others go through multi-tap, which starts a one-second wait after a character. In
 * masked mode the line edit holds the stars and actualValueText the real text, so an edit must
 * change both at the same positions. The end of the wait, by timeout or by endWait(), turns a
 * still readable character into a star. Text and focus changes update the backspace picture, and a
 * counted double tap asks for the on-screen keyboard.
 */
#include "EditBox.h"

#include "Image.h"
#include "LineEdit.h"
#include "MultiTap.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QKeyEvent>

namespace {

const QString focusedBorder = QStringLiteral("#678099");
const QString focusedFill = QStringLiteral("#445b71");
const QString unfocusedBorder = QStringLiteral("#556a80");
const QString unfocusedFill = QStringLiteral("#304354");
// Four groups of up to three digits and three dots: 4 x 3 + 3 = 15.
const int ipAddressLength = 15;

}  // namespace

EditBox::EditBox(QWidget *parent, int x, int y, int width, int height, int maxLength, QString hint,
                 QString fillColour, QString borderColour, int borderWidth, int radius, bool enabled, int index,
                 bool serverAddrMode, unsigned char editMode, bool keepGivenColours)
    : Rectangle(x, y, width, height, radius, borderColour, fillColour, parent, (unsigned char)borderWidth, 1.0f),
      editEnabled(enabled),
      serverAddrMode(serverAddrMode),
      keepGivenColours(keepGivenColours),
      editMode(editMode),
      index(index),
      maxLen(maxLength)
{
    setObjectName(QStringLiteral("EditBox"));
    QWidget::setEnabled(editEnabled);
    setFocus(Qt::OtherFocusReason);

    // The inset leaves a 2 px rim of the painted box uncovered on each side.
    lineEdit = new LineEdit(2, 2, unsigned(width - 4), unsigned(height - 4), this, (unsigned char)index);
    applyLength();
    // Only hidden digits use Qt's password echo; masked text consists of real stars, because the
    // character being typed stays readable during the wait.
    lineEdit->setEchoMode(editMode == EDIT_MODE_HIDDEN_DIGITS ? QLineEdit::Password : QLineEdit::Normal);
    QPalette palette = lineEdit->palette();
    palette.setColor(QPalette::All, QPalette::Text, QColor(QStringLiteral("#FFFFFF")));
    // The line edit's own background is cleared so that the fill of the box shows through.
    palette.setColor(QPalette::All, QPalette::Base, Qt::transparent);
    QFont font(uiFontFamily);
    font.setPixelSize(14);
    if (keepGivenColours == false)
        showColours(true);
    lineEdit->setPalette(palette);
    lineEdit->setFont(font);
    lineEdit->setTextMargins(8, 0, 35, 0);

    createHint(12, height - 4, width - 4, hint, QStringLiteral("#808080"));
    hintLabel->setEnabled(false);
    setUpTimers(this);
    createBackspace(width - 2, height / 2 - 2);
    // Focus given to the picture passes to the line edit, so a press on it doesn't count as
    // leaving the box.
    backspaceImg->setFocusProxy(lineEdit);
    backspaceImg->resize(0, backspaceImg->height());

    connect(lineEdit, &QLineEdit::textChanged, this, &EditBox::slotOnTextChanged, Qt::UniqueConnection);
    connect(lineEdit, &LineEdit::sigMouseClickedOnLineEdit, this, &EditBox::slotOnClicked, Qt::UniqueConnection);
    connect(this, &Rectangle::sigRectClicked, this, &EditBox::slotOnClicked, Qt::UniqueConnection);
    connect(lineEdit, &LineEdit::sigLineEditPress, this, &EditBox::slotOnPressed, Qt::UniqueConnection);
    connect(this, &Rectangle::sigPressed, this, &EditBox::slotOnPressed, Qt::UniqueConnection);
    connect(lineEdit, &LineEdit::sigMouseDoubleClicked, this, &EditBox::secondPressAsTap, Qt::UniqueConnection);
    connect(&doubleTapTmr, &QTimer::timeout, this, &EditBox::slotdoubleTapTmrTimeout, Qt::UniqueConnection);
    connect(lineEdit, &LineEdit::sigFocusChange, this, &EditBox::slotFocusChanged, Qt::UniqueConnection);
    connect(backspaceImg, &Image::sigImagePressed, this, &EditBox::slotImgPressed, Qt::UniqueConnection);
    connect(backspaceImg, &Image::sigImageRelease, this, &EditBox::slotImgRelease, Qt::UniqueConnection);
    connect(&imgPressAndHldTmr, &QTimer::timeout, this, &EditBox::slotImgPressAndHld, Qt::UniqueConnection);
    connect(backspaceImg, &Image::sigImageClicked, this, &EditBox::slotImgClicked, Qt::UniqueConnection);
    // The timeout and the signal of an early end lead to the same slot, so a pending character is
    // masked either way.
    connect(&nextCharWaitTmr, &QTimer::timeout, this, &EditBox::slotnextCharWaitTmrRunningChanged,
            Qt::UniqueConnection);
    connect(this, &EditBox::sigNextCharWaitTmrRunningChanged, this, &EditBox::slotnextCharWaitTmrRunningChanged,
            Qt::UniqueConnection);
    connect(lineEdit, &QLineEdit::cursorPositionChanged, this, &EditBox::slotSetCurPosition, Qt::UniqueConnection);
    show();
}

EditBox::~EditBox()
{
    // Connections go first: the slots use both widgets, and one of them is already gone while the
    // other is being deleted.
    disconnect(lineEdit, nullptr, this, nullptr);
    disconnect(backspaceImg, nullptr, this, nullptr);
    nextCharWaitTmr.disconnect();
    imgPressAndHldTmr.disconnect();
    doubleTapTmr.disconnect();
    delete backspaceImg;
    delete lineEdit;
}

void EditBox::applyLength()
{
    // Address mode ignores maxLen but leaves it stored, so switching to another mode brings the
    // owner's limit back.
    lineEdit->setMaxLength(editMode == EDIT_MODE_IP_ADDRESS ? ipAddressLength : maxLen);
}

void EditBox::showColours(bool focused)
{
    changeBorderColor(focused ? focusedBorder : unfocusedBorder);
    changeColor(focused ? focusedFill : unfocusedFill);
}

void EditBox::resizeGeometry(int x, int y, int width, int height)
{
    resetGeometry(unsigned(x), unsigned(y), unsigned(width), unsigned(height));
    // Same insets as in the constructor: a 200 x 40 box gets a 196 x 36 line edit.
    lineEdit->setGeometry(2, 2, width - 4, height - 4);
    hintLabel->resetGeometry(12, (height - 4) / 2, (width - 4) - 20, 1);
    backspaceImg->resetGeometry(width - 2, height / 2 - 2);
    if (backspaceImg->isVisible())
        showBackspace(true);
}

QString EditBox::getInputText() const
{
    return editMode == EDIT_MODE_MASKED_TEXT ? actualValueText : lineEdit->text();
}

void EditBox::setMaxLen(int length)
{
    maxLen = length;
    lineEdit->setMaxLength(maxLen);
    applyLength();
}

void EditBox::setEditMode(int mode)
{
    editMode = quint8(mode);
    applyLength();
    lineEdit->setEchoMode(editMode == EDIT_MODE_HIDDEN_DIGITS ? QLineEdit::Password : QLineEdit::Normal);
}

void EditBox::setAlphaNumPwd(QString text)
{
    // Set before the stars, because setText() can emit textChanged at once and a receiver of
    // sigMatchLength may call getInputText().
    actualValueText = text;
    lineEdit->setText(QString(text.size(), QLatin1Char('*')));
}

void EditBox::changeEnable(bool enabled)
{
    editEnabled = enabled;
    QWidget::setEnabled(editEnabled);
}

void EditBox::changeVisibility(bool visible)
{
    if (isVisible() == visible)
        return;
    setVisible(visible);
    // Hiding drops the server-address sequences, so an owner that reuses the box for them has to
    // set the flag again.
    if (isVisible() == false)
        serverAddrMode = false;
}

void EditBox::endWait()
{
    if (nextCharWaitTmr.isActive() == false)
        return;
    // Stopped before the signal goes out, since the masking slot returns early while the timer is
    // active.
    nextCharWaitTmr.stop();
    emit sigNextCharWaitTmrRunningChanged();
}

void EditBox::typeKey(QKeyEvent *event)
{
    lineEdit->processKeyEvent(event);
}

void EditBox::keyPressEvent(QKeyEvent *event)
{
    const int key = keypadKey(event->text());
    // A negative value means the text is no keypad key; of these only Backspace edits, but each
    // one ends the wait.
    if (key < 0) {
        if (event->key() == Qt::Key_Backspace) {
            lineEdit->backspace();
            if (editMode == EDIT_MODE_MASKED_TEXT) {
                const int c = lineEdit->cursorPosition();
                const int shownLength = int(lineEdit->text().size());
                // The cursor already stands where the character was removed. From 1234 with the 3
                // erased, c is 2 and shownLength is 3, which joins 12 and 4. With the cursor at
                // the start nothing is erased and the text stays whole.
                actualValueText = actualValueText.left(c) + actualValueText.right(shownLength - c);
            }
        }
        endWait();
        event->accept();
        return;
    }
    switch (editMode) {
    case EDIT_MODE_DIGITS:
    case EDIT_MODE_HIDDEN_DIGITS:
        typeKey(event);
        break;
    case EDIT_MODE_TEXT:
    case EDIT_MODE_MASKED_TEXT:
        processMultiTapKey(key);
        break;
    case EDIT_MODE_DIGITS_ONLY:
        if (key <= 9)
            typeKey(event);
        break;
    case EDIT_MODE_IP_ADDRESS:
        if (key <= 9) {
            typeKey(event);
        } else if (key == 10) {
            // The line edit is handed an event whose text is a dot in place of the pressed key's
            // own.
            QKeyEvent dot(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("."), false, 1);
            typeKey(&dot);
        }
        break;
    case EDIT_MODE_DIAL:
        // Only 0 goes through multi-tap here, with zeroPlus set; other keys are typed without a
        // wait.
        if (key == 0)
            processMultiTapKey(key);
        else
            typeKey(event);
        break;
    default:
        break;
    }
    event->accept();
}

void EditBox::processMultiTapKey(int key)
{
    const bool zeroPlus = editMode == EDIT_MODE_DIAL;
    TapPlace place;
    if (planMultiTap(key, zeroPlus, &place) == false) {
        endWait();
        return;
    }
    // Ending the previous wait first turns an earlier masked character into a star before the new
    // one is written. The signal after the restart finds the timer active, so it masks nothing.
    endWait();
    nextCharWaitTmr.start(1000);
    emit sigNextCharWaitTmrRunningChanged();
    const QString ch = serverAddrMode ? alphaNumCharacterForServerAddr((unsigned char)key, (unsigned char)keyPressCount)
                                      : alphaNumCharacter((unsigned char)key, (unsigned char)keyPressCount, zeroPlus);
    writeMultiTap(place, ch);
    // Text before replaceAt and from skipTo on is kept: with 1234 and the positions 1 and 2, the
    // new character replaces the 2, while equal positions insert it.
    if (editMode == EDIT_MODE_MASKED_TEXT)
        actualValueText = actualValueText.left(place.replaceAt) + ch + actualValueText.mid(place.skipTo);
    lineEdit->setCursorPosition(place.cursor);
    lastKey = QString::number(key);
}

void EditBox::slotnextCharWaitTmrRunningChanged()
{
    if (nextCharWaitTmr.isActive() || editMode != EDIT_MODE_MASKED_TEXT)
        return;
    // setText() moves the cursor to the end, so its position is saved and put back.
    const int cursor = lineEdit->cursorPosition();
    lineEdit->setText(QString(lineEdit->text().size(), QLatin1Char('*')));
    lineEdit->setCursorPosition(cursor);
}

void EditBox::slotOnTextChanged(QString text)
{
    showBackspace(text.isEmpty() == false && lineEdit->hasFocus());
    showHint();
    // Without the zero test, an emptied box would match the default matchLength of 0.
    if (matchLength != 0 && lineEdit->text().size() == matchLength)
        emit sigMatchLength();
}

void EditBox::slotOnPressed()
{
    touch.press(this);
    if (editEnabled)
        lineEdit->setFocus(Qt::OtherFocusReason);
}

void EditBox::slotOnClicked()
{
    if (editEnabled == false)
        return;
    if (countTap(this))
        emit sigOpenQwerty();
}

void EditBox::secondPressAsTap()
{
    slotOnPressed();
    slotOnClicked();
}

void EditBox::slotdoubleTapTmrTimeout()
{
    doubleTapTimeout();
}

void EditBox::slotFocusChanged(quint8, bool, bool)
{
    // A focus change in either direction commits the pending character.
    endWait();
    if (lineEdit->hasFocus() == false && keepGivenColours) {
        showColours(false);
        showBackspace(false);
        // With the backspace picture hidden, 3 px on the right are enough; the 35 px used
        // otherwise keep the text clear of it.
        lineEdit->setTextMargins(8, 0, 3, 0);
        return;
    }
    showColours(true);
    if (lineEdit->text().isEmpty() == false)
        showBackspace(true);
    lineEdit->setTextMargins(8, 0, 35, 0);
}

void EditBox::slotImgPressed(int)
{
    backspacePressed(this);
}

void EditBox::slotImgRelease(int)
{
    backspaceReleased();
}

void EditBox::slotImgPressAndHld()
{
    // In masked mode getInputText() reads actualValueText, so clearing only the shown text would
    // leave the old value in force.
    if (backspaceHeld(this))
        actualValueText.clear();
}

void EditBox::slotImgClicked(int)
{
    if (touch.scrolled(this))
        return;
    // The erase acts at the cursor position saved for the press. It goes through keyPressEvent()
    // and not straight to the line edit, so that masked text loses the same character in both
    // copies.
    lineEdit->setCursorPosition(imgPressCurPos);
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(), false, 1);
    keyPressEvent(&erase);
}

void EditBox::slotSetCurPosition(int oldPos, int)
{
    pinCursor(oldPos);
}

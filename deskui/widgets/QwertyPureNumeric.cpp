/*
 * Runs a numeric keypad in which screen taps and hardware keys meet in slotOnKeyPressEvent. Taps
 * are wrapped in temporary key events; digits, "*", "#" and "." then go through applyEditMode,
 * which passes them to the field, replaces them, drops them or starts a multi-tap cycle.
 * Successive taps share the timer, the last key and the tap count. Keys are ignored unless the
 * field has focus, so showing the keypad also focuses the field. Enter ends the entry by calling
 * the host's closing callback with the feature id, and hiding clears the edit mode, which has to
 * be set again before the next entry.
 */
#include "QwertyPureNumeric.h"

#include "Image.h"
#include "KeyboardHost.h"
#include "KeyboardParts.h"
#include "LineEdit.h"
#include "MultiTap.h"
#include "QwertyButton.h"
#include "Rectangle.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "WidgetParts.h"

#include <QKeyEvent>
#include <QtDebug>

namespace {

// The order matches digitKeys: index 0 is "1" and index 9 is "0", the single key of the bottom
// row.
QString keypadDigitText[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};

// Together these set the grid pitch: columns step by 113 + 4 = 117 (x = 4, 121, 238, 355) and rows
// by 35 + 4 = 39 (y = 4, 43, 82, 121). The literal positions in the constructor follow this, so a
// new size or spacing means changing them too.
constexpr int keyWidth = 113;
constexpr int keyHeight = 35;
constexpr int keySpacing = 4;
// A disabled optional key is faded, not removed, so the grid keeps its shape.
constexpr float hiddenKeyOpacity = 0.15f;

}  // namespace

QwertyPureNumeric::QwertyPureNumeric(int x, int y, QWidget *parent, bool visible) : QWidget(parent)
{
    setObjectName(QStringLiteral("QwertyPureNumeric"));
    const KeyboardFrame frame = BuildKeyboardFrame(this, x, y, 170);
    backgroundImage = frame.background;
    fieldTitle = frame.title;
    inputFieldRect = frame.fieldRect;
    inputField = frame.field;
    keyPanel = NewKeyPanel(this);
    // The lambda's x and y are panel coordinates and hide the constructor's own. The button takes
    // height before width.
    auto key = [this](const QString &text, bool enabled, int x, int y) {
        return new QwertyButton(keyPanel, text, enabled, x, y, keyHeight, keyWidth);
    };
    dotKey = key(QStringLiteral("."), false, 355, 4);
    plusKey = key(QStringLiteral("+"), false, 355, 43);
    // The label is empty because an icon is laid over the key. The signals therefore carry an
    // empty string, which the backspace slots ignore by taking no argument.
    backSpaceKey = key(QString(), true, 355, 82);
    starKey = key(QStringLiteral("*"), false, 4, 121);
    hashKey = key(QStringLiteral("#"), false, 238, 121);
    doneKey = key(tr("Done"), true, 355, 121);
    backSpaceIcon = NewPicture(backSpaceKey, keyWidth / 2 - 9, keyHeight / 2 - 5, QStringLiteral("Qwerty_Icon_Back.png"),
                               IMAGE_TOP_LEFT);
    // Without this the picture would take touches that land on it, and the key underneath would
    // not see them.
    backSpaceIcon->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    multiTapTimer = new QTimer(this);
    multiTapTimer->setObjectName(QStringLiteral("multiTapTimer"));
    qDebug().noquote() << " QwertyPureNumeric : Constructor";
    setGeometry(x, y, 480, 272);
    setVisible(visible);
    // A repeated tap within 1000 ms replaces the last character, while a later one adds a new
    // character.
    multiTapTimer->setInterval(1000);
    multiTapTimer->setSingleShot(true);
    StopMouseTracking({this, inputFieldRect, fieldTitle, backgroundImage});
    // These rows fill digitKeys in steps of three, then one key at x = 121 under the middle
    // column. The array holds no valid pointers before that, so labelling and connecting have to
    // follow.
    createKeyRow(keyPanel, digitKeys, 3, 4, 4, keySpacing, keyWidth, keyHeight);
    createKeyRow(keyPanel, digitKeys + 3, 3, 4, 43, keySpacing, keyWidth, keyHeight);
    createKeyRow(keyPanel, digitKeys + 6, 3, 4, 82, keySpacing, keyWidth, keyHeight);
    createKeyRow(keyPanel, digitKeys + 9, 1, 121, 121, keySpacing, keyWidth, keyHeight);
    changeKeyText(digitKeys, 10, keypadDigitText);

    // The slot receives the label's text, so the text set by changeKeyText is also what the key
    // types.
    for (QwertyButton *k : digitKeys)
        connect(k, &QwertyButton::sigKeyPressed, this, &QwertyPureNumeric::slotKeyPressed);
    for (QwertyButton *k : {dotKey, plusKey, starKey, hashKey})
        connect(k, &QwertyButton::sigKeyPressed, this, &QwertyPureNumeric::slotKeyPressed);
    connect(doneKey, &QwertyButton::sigKeyPressed, this, &QwertyPureNumeric::slotEnterPressed);
    connect(backSpaceKey, &QwertyButton::sigKeyPressed, this, &QwertyPureNumeric::slotBackSpacePressed);
    connect(backSpaceKey, &QwertyButton::sigKeyLongPressed, this, &QwertyPureNumeric::slotLongBackSpacePressed);
}

QwertyPureNumeric::~QwertyPureNumeric()
{
    // The keys are children and are destroyed by the QWidget base after this class's part is gone.
    // Disconnecting them here keeps a late signal from reaching a slot of a half-destroyed object.
    for (QwertyButton *k : keyPanel->findChildren<QwertyButton *>())
        k->disconnect(this);
}

void QwertyPureNumeric::setFieldTitle(QString title)
{
    fieldTitle->changeText(title);
}

void QwertyPureNumeric::setFieldLength(int length)
{
    inputField->setMaxLength(length);
}

void QwertyPureNumeric::setFieldValue(QString text)
{
    inputField->setText(text);
}

void QwertyPureNumeric::setCurPos(int pos)
{
    inputField->setCursorPosition(pos);
}

int QwertyPureNumeric::getCurPos() const
{
    return inputField->cursorPosition();
}

QString QwertyPureNumeric::getFieldValueText() const
{
    return inputField->text();
}

// This changes only the echo, not the edit mode. Because setEditMode sets the echo as well, call
// this after it: setPwdMode(true) followed by setEditMode(1) leaves the text readable.
void QwertyPureNumeric::setPwdMode(bool mode)
{
    inputField->setEchoMode(mode ? QLineEdit::Password : QLineEdit::Normal);
}

void QwertyPureNumeric::setEditMode(int mode)
{
    editMode = mode;
    inputField->setEchoMode(mode == 3 ? QLineEdit::Password : QLineEdit::Normal);
}

void QwertyPureNumeric::dotFieldEnable(bool enable)
{
    dotKey->updateIsEnable(enable, hiddenKeyOpacity);
}

void QwertyPureNumeric::plusFieldEnable(bool enable)
{
    plusKey->updateIsEnable(enable, hiddenKeyOpacity);
}

void QwertyPureNumeric::hashFieldEnable(bool enable)
{
    hashKey->updateIsEnable(enable, hiddenKeyOpacity);
}

void QwertyPureNumeric::starFieldEnable(bool enable)
{
    starKey->updateIsEnable(enable, hiddenKeyOpacity);
}

void QwertyPureNumeric::slotOnLanguageChanged()
{
    TraceFunc(QStringLiteral(" QwertyPureNumeric::slotOnLanguageChanged"));
    doneKey->label()->changeText(tr("Done"));
}

// The key code is the first character's Unicode value, which for digits equals Qt's own code: "5"
// gives 0x35, Qt::Key_5. An empty label gives code 0. The event lives on the stack, so it is valid
// only during the call.
void QwertyPureNumeric::slotKeyPressed(QString key_char)
{
    const int code = key_char.isEmpty() ? 0 : int(key_char.at(0).unicode());
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, key_char);
    slotOnKeyPressEvent(&event);
}

void QwertyPureNumeric::slotEnterPressed()
{
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier, QString());
    keyPressEvent(&event);
}

void QwertyPureNumeric::slotBackSpacePressed()
{
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString());
    slotOnKeyPressEvent(&event);
}

// Clears the whole field directly, without the focus check that ordinary keys go through.
void QwertyPureNumeric::slotLongBackSpacePressed()
{
    inputField->clear();
}

void QwertyPureNumeric::slotOnKeyPressEvent(QKeyEvent *key_event)
{
    // Hardware keys and taps are both dropped here while the field is unfocused, including Enter
    // and Backspace.
    if (inputField->hasFocus() == false) {
        WarningMsg(QStringLiteral(" Event Ignored due to Qwerty Focus False"));
        return;
    }
    const QString t = key_event->text();
    // This is a string comparison; the empty text of Enter and Backspace events sorts before "0"
    // and so falls through to the key code tests below.
    const bool digit = t >= QLatin1String("0") && t <= QLatin1String("9");
    if (digit || t == QLatin1String("*") || t == QLatin1String("#") || t == QLatin1String(".")) {
        applyEditMode(t, key_event);
        return;
    }
    if (key_event->key() == Qt::Key_Enter) {
        TraceFunc(QStringLiteral(" QwertyPureNumeric::slotOnKeyPressEvent << Key_Enter"));
        key_event->accept();
        // The focus change comes before the callback, which is optional and is told by the feature
        // id which entry has ended.
        changeFocus(false);
        if (KeyboardHost().closingQwerty)
            KeyboardHost().closingQwerty(featureId);
        return;
    }
    if (key_event->key() == Qt::Key_Backspace) {
        TraceFunc(QStringLiteral(" QwertyPureNumeric::slotOnKeyPressEvent << Key_Backspace"));
        key_event->accept();
        inputField->backspace();
        return;
    }
    // Other keys end a running multi-tap cycle, so the next tap adds a character instead of
    // replacing one.
    multiTapTimer->stop();
    // The "+" key types its sign in number fields, the only ones that show it.
    if (t == QLatin1String("+") && editMode == 7)
        inputField->processKeyEvent(key_event);
}

// Decides what a character key does in the current mode. Modes 1 and 3 type it as it is, 2 and 4
// cycle through the key's characters, 5 takes digits only, 6 turns "*" into "." and drops "#", and
// 7 cycles on "0" alone.
void QwertyPureNumeric::applyEditMode(const QString &t, QKeyEvent *event)
{
    const bool digit = t >= QLatin1String("0") && t <= QLatin1String("9");
    switch (editMode) {
    case 1:
    case 3:
        inputField->processKeyEvent(event);
        break;
    case 2:
    case 4:
        event->accept();
        // multiTap turns the key text into a number, so "*" and "#" are given the numbers 10 and
        // 11, beyond the digits.
        multiTap(t == QLatin1String("*") ? QStringLiteral("10") : t == QLatin1String("#") ? QStringLiteral("11") : t);
        break;
    case 5:
        if (digit)
            inputField->processKeyEvent(event);
        else
            event->accept();
        break;
    case 6:
        if (t == QLatin1String("*")) {
            event->accept();
            type(QStringLiteral("."));
        } else if (t == QLatin1String("#")) {
            event->accept();
        } else {
            inputField->processKeyEvent(event);
        }
        break;
    case 7:
        if (t == QLatin1String("0")) {
            event->accept();
            multiTap(t);
        } else {
            inputField->processKeyEvent(event);
        }
        break;
    // Mode 8, the value at start and after hiding, lands here, so characters are dropped until
    // setEditMode chooses a mode.
    default:
        break;
    }
}

// Types the next character of a key's list. With three entries, quick taps give index 0, 1, 2 and
// then 0 again; each repeat deletes the previous character before typing its successor.
void QwertyPureNumeric::multiTap(const QString &keyText)
{
    const bool numberEntry = editMode == 7;
    const auto key = static_cast<unsigned char>(keyText.toInt());
    if (multiTapTimer->isActive() && keyText == lastMultiTapKey) {
        ++multiTapCount;
        if (multiTapCount >= alphaNumEntry(key, numberEntry))
            multiTapCount = 0;
        inputField->backspace();
    } else {
        // Only a new character needs room, since a repeat swaps one for another. When the field is
        // full the timer is stopped, so that a later tap cannot count as a repeat and replace a
        // character.
        if (inputField->text().length() >= inputField->maxLength()) {
            multiTapTimer->stop();
            return;
        }
        multiTapCount = 0;
    }
    // Restarted on each accepted tap, so the 1000 ms run from the latest tap and not from the
    // start of the cycle.
    multiTapTimer->start();
    const QString c = alphaNumCharacter(key, static_cast<unsigned char>(multiTapCount), numberEntry);
    lastMultiTapKey = keyText;
    type(c);
}

// Goes straight to the field with key code 0. Sending the text through slotOnKeyPressEvent would
// apply the edit mode to it a second time.
void QwertyPureNumeric::type(const QString &text)
{
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
    inputField->processKeyEvent(&typed);
}

void QwertyPureNumeric::changeVisibility(bool flag)
{
    TraceFunc(QStringLiteral(" QwertyPureNumeric::changeVisibility >> flag :") + FlagText(flag) +
              QStringLiteral(" isVisible :>>") + FlagText(isVisible()));
    if (flag == isVisible())
        return;
    if (flag) {
        // The widget has to be visible before the focus change, as a hidden one cannot hold
        // keyboard focus.
        setVisible(true);
        changeFocus(true);
        return;
    }
    // Hiding resets the mode and the three keys below, so callers must set them up again for the
    // next entry. The "." key keeps its state.
    editMode = 8;
    starKey->updateIsEnable(false, hiddenKeyOpacity);
    hashKey->updateIsEnable(false, hiddenKeyOpacity);
    plusKey->updateIsEnable(false, hiddenKeyOpacity);
    setVisible(false);
}

void QwertyPureNumeric::changeFocus(bool flag)
{
    ChangeFieldFocus("QwertyPureNumeric", inputField, flag);
}

void QwertyPureNumeric::keyPressEvent(QKeyEvent *event)
{
    slotOnKeyPressEvent(event);
}

// Focus given to the keypad itself is handed on to the field, since keys are accepted only while
// the field has it.
void QwertyPureNumeric::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (isVisible())
        changeFocus(true);
}

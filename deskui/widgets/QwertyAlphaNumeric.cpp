/*
 * Shows a letter panel and a number panel and edits one text field with them. Keys that type,
 * erase or finish are turned into QKeyEvent objects that meet in slotOnKeyPressEvent(), which
 * drops them unless the field has the focus. fieldValueText holds the real text while the field
 * may show asterisks in password mode, so an edit has to update both. changeVisibility(true) fills
 * the field from fieldValueText, resets the shift states and takes the focus; the value and the
 * mode should be set before it.
 */
#include "QwertyAlphaNumeric.h"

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

// Three rows of ten in the order of the keys. The last entry of the second row and the last three
// of the third are punctuation and equal in both letter tables; labelLetters() relies on that.
QString qwertyCapsText[30] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P",  //
                              "A", "S", "D", "F", "G", "H", "J", "K", "L", "'",  //
                              "Z", "X", "C", "V", "B", "N", "M", ",", ".", "?"};
QString qwertySmallText[30] = {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p",  //
                               "a", "s", "d", "f", "g", "h", "j", "k", "l", "'",  //
                               "z", "x", "c", "v", "b", "n", "m", ",", ".", "?"};
QString qwertyDigitText[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
// The first nine entries label the second row of the number panel and the other seven the third,
// in both symbol tables.
QString qwertySymbolText[16] = {"-", "/", ":", ";", "(", ")", "$", "&", "@",  //
                                ",", ".", "?", "!", "'", "\"", "#"};
QString qwertyShiftSymbolText[16] = {"+", "\\", "[", "]", "{", "}", "%", "=", "*",  //
                                     "~", "`", "^", "_", "|", "<", ">"};

// The fixed key positions below follow from these two: rows lie 35 + 4 = 39 px apart, at 4, 43, 82
// and 121. Ten keys from x = 4 end at 4 + 350 + 36 = 390, which leaves one gap before the
// backspace key at 394.
constexpr int keySize = 35;
constexpr int keySpacing = 4;

}  // namespace

QwertyAlphaNumeric::QwertyAlphaNumeric(int x, int y, QWidget *parent, bool visible) : QWidget(parent)
{
    setObjectName(QStringLiteral("QwertyAlphaNumeric"));
    const KeyboardFrame frame = BuildKeyboardFrame(this, x, y, 127);
    backgroundImage = frame.background;
    fieldTitle = frame.title;
    inputFieldRect = frame.fieldRect;
    inputField = frame.field;
    pwdTextTimer = new QTimer(inputFieldRect);
    pwdTextTimer->setObjectName(QStringLiteral("pwdTextTimer"));
    alphaKeyPad = NewKeyPanel(this);
    numKeyPad = NewKeyPanel(this);

    alphaBackSpaceKey = functionKey(alphaKeyPad, QString(), 394, 4, 74);
    alphaDoneKey = functionKey(alphaKeyPad, tr("Done"), 406, 43, 62);
    alphaShiftKeyLeft = functionKey(alphaKeyPad, QString(), 4, 82, keySize);
    alphaShiftKeyRight = functionKey(alphaKeyPad, QString(), 433, 82, keySize);
    alphaToNumKeyLeft = functionKey(alphaKeyPad, QStringLiteral("&123"), 4, 121, 74);
    alphaSpaceKey = functionKey(alphaKeyPad, QString(), 121, 121, 230);
    alphaToNumKeyRight = functionKey(alphaKeyPad, QStringLiteral("&123"), 394, 121, 74);
    numBackSpaceKey = functionKey(numKeyPad, QString(), 394, 4, 74);
    numDoneKey = functionKey(numKeyPad, tr("Done"), 406, 43, 62);
    numShiftKeyLeft = functionKey(numKeyPad, QString(), 4, 82, 74);
    numShiftKeyRight = functionKey(numKeyPad, QString(), 394, 82, 74);
    numToAlphaKeyLeft = functionKey(numKeyPad, QStringLiteral("abcd"), 4, 121, 74);
    numSpaceKey = functionKey(numKeyPad, QString(), 121, 121, 230);
    numToAlphaKeyRight = functionKey(numKeyPad, QStringLiteral("abcd"), 394, 121, 74);

    const QString back = QStringLiteral("Qwerty_Icon_Back.png");
    const QString up = QStringLiteral("Qwerty_Icon_Up.png");
    alphaBackSpaceIcon = keyPicture(alphaBackSpaceKey, back, 28, 12);
    numBackSpaceIcon = keyPicture(numBackSpaceKey, back, 28, 12);
    // The picture's corner is put 8 px left of and above the key's middle: 35 / 2 - 8 = 9 on a
    // square key, and x = 74 / 2 - 8 = 29 on the wide ones.
    alphaShiftIconLeft = keyPicture(alphaShiftKeyLeft, up, keySize / 2 - 8, keySize / 2 - 8);
    alphaShiftIconRight = keyPicture(alphaShiftKeyRight, up, keySize / 2 - 8, keySize / 2 - 8);
    numShiftIconLeft = keyPicture(numShiftKeyLeft, up, 74 / 2 - 8, keySize / 2 - 8);
    numShiftIconRight = keyPicture(numShiftKeyRight, up, 74 / 2 - 8, keySize / 2 - 8);

    qDebug().noquote() << " QwertyAlphaNumeric : Constructor";
    setGeometry(x, y, 480, 272);
    setVisible(visible);

    createKeyRow(alphaKeyPad, alphaKeys[0], 10, 4, 4, keySpacing, keySize, keySize);
    createKeyRow(alphaKeyPad, alphaKeys[1], 10, 16, 43, keySpacing, keySize, keySize);
    createKeyRow(alphaKeyPad, alphaKeys[2], 10, 43, 82, keySpacing, keySize, keySize);
    createKeyRow(numKeyPad, digitKeys, 10, 4, 4, keySpacing, keySize, keySize);
    createKeyRow(numKeyPad, symbolKeysRow2, 9, 16, 43, keySpacing, keySize, keySize);
    createKeyRow(numKeyPad, symbolKeysRow3, 7, 82, 82, keySpacing, keySize, keySize);
    // The first labelling covers all thirty keys, because later shift changes leave the
    // punctuation keys alone.
    for (int row = 0; row < 3; ++row)
        changeKeyText(alphaKeys[row], 10, qwertyCapsText + 10 * row);
    changeKeyText(digitKeys, 10, qwertyDigitText);
    labelSymbols(numShift);
    // Hidden explicitly, since shiftDisplay() tells the panels apart by their hidden state.
    numKeyPad->hide();

    // In password mode a typed character stays readable for one second before it is masked.
    pwdTextTimer->setInterval(1000);
    pwdTextTimer->setSingleShot(true);
    auto typing = [this](QwertyButton *key) {
        connect(key, &QwertyButton::sigKeyPressed, this, &QwertyAlphaNumeric::slotKeyPressed);
    };
    for (auto &row : alphaKeys)
        for (QwertyButton *key : row)
            typing(key);
    for (QwertyButton *key : digitKeys)
        typing(key);
    for (QwertyButton *key : symbolKeysRow2)
        typing(key);
    for (QwertyButton *key : symbolKeysRow3)
        typing(key);
    for (QwertyButton *key : {alphaDoneKey, numDoneKey})
        connect(key, &QwertyButton::sigKeyPressed, this, &QwertyAlphaNumeric::slotEnterPressed);
    for (QwertyButton *key : {alphaSpaceKey, numSpaceKey})
        connect(key, &QwertyButton::sigKeyPressed, this, &QwertyAlphaNumeric::slotSpacePressesd);
    for (QwertyButton *key : {alphaShiftKeyLeft, alphaShiftKeyRight})
        connect(key, &QwertyButton::sigKeyPressed, this, &QwertyAlphaNumeric::slotAlphaShiftPressed);
    for (QwertyButton *key : {numShiftKeyLeft, numShiftKeyRight})
        connect(key, &QwertyButton::sigKeyPressed, this, &QwertyAlphaNumeric::slotNumShiftPressed);
    // One toggling slot serves all four keys, as each panel carries only the keys that lead to the
    // other one.
    for (QwertyButton *key : {alphaToNumKeyLeft, alphaToNumKeyRight, numToAlphaKeyLeft, numToAlphaKeyRight})
        connect(key, &QwertyButton::sigKeyPressed, this, &QwertyAlphaNumeric::slotChangeQwertyKeyPadRect);
    connect(pwdTextTimer, &QTimer::timeout, this, &QwertyAlphaNumeric::slotChangeToPwdText);
    // Backspace acts when the finger goes down, unlike the other keys, which use sigKeyPressed. A
    // long press then clears whatever is left.
    for (QwertyButton *key : {alphaBackSpaceKey, numBackSpaceKey}) {
        connect(key, &Rectangle::sigPressed, this, &QwertyAlphaNumeric::slotBackSpacePressed);
        connect(key, &QwertyButton::sigKeyLongPressed, this, &QwertyAlphaNumeric::slotLongBackSpacePressed);
    }
    StopMouseTracking({this, alphaKeyPad, numKeyPad, inputFieldRect, fieldTitle, backgroundImage});
}

QwertyAlphaNumeric::~QwertyAlphaNumeric()
{
    qDebug().noquote() << " QwertyAlphaNumeric >> Destructor";
    // Qt deletes the timer and the keys after this body has run; without their connections they
    // cannot call slots of a half-destroyed object.
    pwdTextTimer->disconnect(this);
    // The keys go with their panels, which are children of this widget.
    for (QwertyButton *key : findChildren<QwertyButton *>())
        key->disconnect(this);
}

QwertyButton *QwertyAlphaNumeric::functionKey(QWidget *panel, const QString &text, int x, int y, int width)
{
    return new QwertyButton(panel, text, true, x, y, keySize, width);
}

Image *QwertyAlphaNumeric::keyPicture(QwertyButton *key, const QString &file, int x, int y)
{
    Image *picture = NewPicture(key, x, y, file, IMAGE_TOP_LEFT);
    // Without this the picture would catch touches meant for the key beneath it.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    return picture;
}

void QwertyAlphaNumeric::setFieldTitle(QString title)
{
    fieldTitle->changeText(title);
}

void QwertyAlphaNumeric::updateNameFieldText(QString title)
{
    setFieldTitle(title);
}

QString QwertyAlphaNumeric::getFieldTitle() const
{
    return fieldTitle->getText();
}

void QwertyAlphaNumeric::setFieldLength(int length)
{
    inputField->setMaxLength(length);
}

void QwertyAlphaNumeric::setInputFieldLength(int length)
{
    setFieldLength(length);
}

// Stores the real text without showing it; the field takes it over at the next opening.
void QwertyAlphaNumeric::setFieldValueText(QString text)
{
    fieldValueText = text;
}

// Writes only what the field shows and leaves fieldValueText as it is.
void QwertyAlphaNumeric::setfieldPwdValue(QString text)
{
    inputField->setText(text);
}

void QwertyAlphaNumeric::setInputFieldCurPos(int pos)
{
    inputField->setCursorPosition(pos);
}

int QwertyAlphaNumeric::getInputFieldCurPos() const
{
    return inputField->cursorPosition();
}

// Does not redraw a text already shown; the mode counts from the next edit or opening.
void QwertyAlphaNumeric::setPwdMode(bool mode)
{
    pwdMode = mode;
}

QString QwertyAlphaNumeric::getInputFieldText() const
{
    return inputField->text();
}

int QwertyAlphaNumeric::getInputFieldLength() const
{
    return inputField->maxLength();
}

// The captions were translated once at construction, so they have to be fetched again after a
// language change.
void QwertyAlphaNumeric::slotOnLanguageChanged()
{
    alphaDoneKey->label()->changeText(tr("Done"));
    numDoneKey->label()->changeText(tr("Done"));
}

// The key code is 0 because the character travels in the event's text. The event can live on the
// stack, as the handler is called directly and returns before it goes away.
void QwertyAlphaNumeric::slotKeyPressed(QString key_char)
{
    QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, key_char);
    slotOnKeyPressEvent(&event);
}

void QwertyAlphaNumeric::slotEnterPressed()
{
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier, QString());
    slotOnKeyPressEvent(&event);
}

void QwertyAlphaNumeric::slotSpacePressesd()
{
    QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral(" "));
    slotOnKeyPressEvent(&event);
}

void QwertyAlphaNumeric::slotBackSpacePressed()
{
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString());
    slotOnKeyPressEvent(&event);
}

// Goes past the key handler and so works without the focus too. Both texts are cleared; otherwise
// a later mask() would bring back asterisks for the old value.
void QwertyAlphaNumeric::slotLongBackSpacePressed()
{
    inputField->clear();
    fieldValueText.clear();
}

void QwertyAlphaNumeric::labelLetters(bool capitals)
{
    QString *table = capitals ? qwertyCapsText : qwertySmallText;
    changeKeyText(alphaKeys[0], 10, table);
    // Nine and seven keys, not ten: the remaining ones show punctuation that shift does not
    // change.
    changeKeyText(alphaKeys[1], 9, table + 10);
    changeKeyText(alphaKeys[2], 7, table + 20);
}

void QwertyAlphaNumeric::labelSymbols(bool secondPage)
{
    QString *table = secondPage ? qwertyShiftSymbolText : qwertySymbolText;
    changeKeyText(symbolKeysRow2, 9, table);
    // Skips the nine symbols already used for the row above.
    changeKeyText(symbolKeysRow3, 7, table + 9);
}

void QwertyAlphaNumeric::shiftDisplay()
{
    // isHidden() reports the panel's own state. isVisible() would also be false for the letter
    // panel while the whole keyboard is closed, and the wrong panel would be labelled.
    if (alphaKeyPad->isHidden() == false)
        labelLetters(alphaShift);
    else
        labelSymbols(numShift);
}

void QwertyAlphaNumeric::slotAlphaShiftPressed()
{
    alphaShift = !alphaShift;
    shiftDisplay();
}

void QwertyAlphaNumeric::slotNumShiftPressed()
{
    numShift = !numShift;
    shiftDisplay();
}

void QwertyAlphaNumeric::showPanel()
{
    alphaKeyPad->setVisible(numbericMode == false);
    numKeyPad->setVisible(numbericMode);
}

// The shift states are left alone, so each panel comes back with the labels it had.
void QwertyAlphaNumeric::slotChangeQwertyKeyPadRect()
{
    numbericMode = !numbericMode;
    showPanel();
}

void QwertyAlphaNumeric::mask()
{
    // One asterisk for each character of the real text: "abc" shows as "***".
    inputField->setText(QString(fieldValueText.length(), QLatin1Char('*')));
}

void QwertyAlphaNumeric::slotChangeToPwdText()
{
    // setText() moves the cursor to the end, so its place is saved and put back; otherwise masking
    // would disturb an edit in the middle.
    const int pos = inputField->cursorPosition();
    mask();
    inputField->setCursorPosition(pos);
}

// Common path for screen keys and accepted hardware keys. Enter gives up the focus before the host
// is told to close, backspace erases, and the rest is inserted as text.
void QwertyAlphaNumeric::slotOnKeyPressEvent(QKeyEvent *key_event)
{
    if (inputField->hasFocus() == false) {
        WarningMsg(QStringLiteral(" Event Ignored due to Qwerty Focus False"));
        return;
    }
    if (key_event->key() == Qt::Key_Enter) {
        TraceFunc(QStringLiteral(" QwertyAlphaNumeric::slotOnKeyPressEvent >> Key_Enter"));
        changeFocus(false);
        // The host's callback is optional; without one, Enter only drops the focus.
        if (KeyboardHost().closingQwerty)
            KeyboardHost().closingQwerty(featureId);
        return;
    }
    if (key_event->key() == Qt::Key_Backspace) {
        TraceFunc(QStringLiteral(" QwertyAlphaNumeric::slotOnKeyPressEvent >> Key_Backspace"));
        if (inputField->text().isEmpty())
            return;
        if (pwdMode) {
            passwordBackspace();
        } else {
            inputField->processKeyEvent(key_event);
            // Outside password mode the field holds the real text, so it can do the erasing and
            // the result is copied back.
            fieldValueText = inputField->text();
        }
        return;
    }
    insertText(key_event->text());
}

void QwertyAlphaNumeric::insertText(const QString &text)
{
    // The limit is checked against the real text. When it is full, the key is ignored and the
    // cursor stays.
    if (fieldValueText.length() >= inputField->maxLength())
        return;
    const int pos = inputField->cursorPosition();
    // Inserts at the cursor: "abcd" with the cursor at 2 and the key "x" gives "abxcd", and the
    // cursor moves to 3.
    const QString plain = fieldValueText.left(pos) + text + fieldValueText.mid(pos);
    if (pwdMode == false) {
        inputField->setText(plain);
    } else {
        // A character still readable is masked first, so that one at most is shown: typing "a" and
        // then "b" quickly shows "a", then "*b", and "**" after a second.
        if (pwdTextTimer->isActive())
            slotChangeToPwdText();
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
        inputField->processKeyEvent(&typed);
        pwdTextTimer->start();
    }
    // Must stay behind the masking above. mask() counts the characters in fieldValueText, so
    // storing the new text earlier would show one asterisk too many.
    fieldValueText = plain;
    // Needed after setText(), which leaves the cursor at the end. The step of one fits keys that
    // carry a single character.
    inputField->setCursorPosition(pos + 1);
}

// Puts the real text into the field for a moment, lets the field erase from it and masks the
// result. With "abc" and the cursor at 2, "b" goes: fieldValueText becomes "ac", the field shows
// "**" and the cursor stands at 1.
void QwertyAlphaNumeric::passwordBackspace()
{
    const int pos = inputField->cursorPosition();
    // Password echo is switched on before the real text goes in and off only after mask() has
    // replaced it, so the text is not readable in between.
    inputField->setEchoMode(QLineEdit::Password);
    inputField->setText(fieldValueText);
    inputField->setCursorPosition(pos);
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString());
    inputField->processKeyEvent(&erase);
    const int newPos = inputField->cursorPosition();
    fieldValueText = inputField->text();
    mask();
    inputField->setEchoMode(QLineEdit::Normal);
    inputField->setCursorPosition(newPos);
}

void QwertyAlphaNumeric::changeVisibility(bool flag)
{
    TraceFunc(QStringLiteral(" QwertyAlphaNumeric::changeVisibility >> flag :") + FlagText(flag) +
              QStringLiteral(" isVisible :>>") + FlagText(isVisible()));
    // Repeated calls do nothing, so showing an open keyboard again does not reset its shift state
    // or its field.
    if (flag == isVisible())
        return;
    if (flag) {
        if (pwdMode)
            mask();
        else
            inputField->setText(fieldValueText);
        // Each opening starts with capitals and the first symbol page, whatever was chosen before.
        alphaShift = true;
        numShift = false;
        setVisible(true);
        showPanel();
        labelLetters(true);
        labelSymbols(false);
        // Comes after setVisible(), because a hidden widget cannot take the focus yet, and without
        // it the keys would be ignored.
        changeFocus(true);
    } else {
        // Returns to the letter panel for the next opening. fieldValueText is kept, so the text
        // can still be used or shown again.
        alphaKeyPad->show();
        numKeyPad->hide();
        numbericMode = false;
        setVisible(false);
    }
}

void QwertyAlphaNumeric::changeFocus(bool flag)
{
    ChangeFieldFocus("QwertyAlphaNumeric", inputField, flag);
}

// Focus given to the keyboard as a whole is handed on to the field, where the key handler looks
// for it.
void QwertyAlphaNumeric::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (isVisible())
        changeFocus(true);
}

void QwertyAlphaNumeric::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    // Of the hardware keys, digits, * and # are typed. Texts are compared as strings: "5" lies
    // between "0" and "9", while "a" and an empty text do not.
    if ((t >= QLatin1String("0") && t <= QLatin1String("9")) || t == QLatin1String("*") || t == QLatin1String("#"))
        slotOnKeyPressEvent(event);
    // Other keys are accepted as well, which stops them from travelling on to the parent widget.
    event->accept();
}

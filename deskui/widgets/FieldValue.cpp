/*
 * Builds a row from a caption, an edit box and what may stand to the right of the box: a contact
 * picture, a list picture or a short format text. The edit box holds the live text and cursor, and
 * the value methods read and write them there. The box width depends on what stands beside it, so
 * the two picture flags and changeFormatText resize it. Key, length, keyboard and focus signals of
 * the box are passed on as the row's own, and a tap or hold on a picture becomes a redirect
 * signal.
 */
#include "FieldValue.h"

#include "EditBox.h"
#include "Image.h"
#include "LineEdit.h"
#include "TextLabel.h"
#include "UiConstants.h"

namespace {

// The widths leave 4 px before what follows: the box ends at 245 + 170 = 415 with a picture at
// 419, or at 245 + 188 = 433 with the format text at 437. Alone it reaches 465.
const int boxX = 245;
const int widthBesidePicture = 170;
const int widthBesideFormat = 188;
const int fullWidth = 220;

const QString contactNormal = QStringLiteral("EditBox_Contact_Normal.png");
const QString contactPress = QStringLiteral("EditBox_Contact_Press.png");
const QString listNormal = QStringLiteral("ListButton_Normal.png");
const QString listPress = QStringLiteral("ListButton_Press.png");

// Runs in the constructor's initialiser list, so that the row has its size before RowPanel is
// built on it.
QWidget *SizedRow(QWidget *row, int x, int y)
{
    row->setGeometry(x, y, 480, 50);
    return row;
}

}  // namespace

FieldValue::FieldValue(int x, int y, QString captionText, quint8 editMode, int maxLength, QWidget *parent,
                       int matchLength, QString value, bool pageNameList, bool contactRedirection, QString formatText,
                       QString hint, bool serverAddrMode)
    : QWidget(parent),
      pageNameList(pageNameList),
      contactRedirection(contactRedirection),
      serverAddrMode(serverAddrMode),
      maxLength(maxLength),
      editMode(editMode),
      hintText(hint),
      valueText(value),
      rowPanel(SizedRow(this, x, y))
{
    QWidget *panel = rowPanel.panel();
    caption = NewFieldCaption(panel, height() / 2, captionText);
    int width = fullWidth;
    // A picture decides the width even if there is a format text as well, since it needs the
    // narrower box.
    if (pageNameList || contactRedirection)
        width = widthBesidePicture;
    else if (formatText.isEmpty() == false)
        width = widthBesideFormat;
    editBox = new EditBox(panel, boxX, 8, width, 36, maxLength, hintText, QStringLiteral("#304354"),
                          QStringLiteral("#556a80"), 2, 4, true, 0, serverAddrMode, editMode, true);
    editBox->matchLength = matchLength;
    // Set before the edit box is connected below, so the starting text sends no signal out of the
    // row.
    editBox->lineEdit->setText(valueText);

    contactImg = newPicture(contactNormal, contactRedirection);
    // The signal is overloaded; QOverload picks the form with an int, which the slot ignores.
    // Holds have a slot per picture, while press, click and release share theirs in newPicture.
    connect(contactImg, QOverload<int>::of(&Image::sigImagePressAndHold), this,
            &FieldValue::slotPressAndHoldContImage);
    pageListImg = newPicture(listNormal, pageNameList);
    connect(pageListImg, QOverload<int>::of(&Image::sigImagePressAndHold), this,
            &FieldValue::slotPressAndHoldPageImage);

    format = new TextLabel(boxX + 192, 27, 12, formatText, panel, QStringLiteral("#FFFFFF"), uiFontFamily,
                           TEXT_TOP_LEFT, 0, false, 0, 0, true, 1, true, Qt::ElideRight, Qt::AlignJustify);
    format->setEnabled(false);
    format->setVisible(formatText.isEmpty() == false);
    rowPanel.dimRow(1.0f);

    connect(editBox, &EditBox::sigKeyPressed, this, &FieldValue::slotOnKeyPressed);
    connect(editBox, &EditBox::sigMatchLength, this, &FieldValue::slotOnMatchLength);
    connect(editBox, &EditBox::sigOpenQwerty, this, &FieldValue::slotOpenQwerty);
    connect(editBox->lineEdit, &LineEdit::sigFocusChange, this, &FieldValue::slotFocusChange);
    connect(this, &FieldValue::sigIsPageNameListChanged, this, &FieldValue::slotIsPageNameListChanged);
    connect(this, &FieldValue::sigIsContactRediractionChange, this, &FieldValue::slotIsContactRediractionChanged);
    show();
}

FieldValue::~FieldValue()
{
    // Cut before the children go, so that a late signal, such as a loss of focus, cannot reach a
    // row that is being destroyed.
    disconnect(editBox->lineEdit, nullptr, this, nullptr);
    disconnect(editBox, nullptr, this, nullptr);
    disconnect(contactImg, nullptr, this, nullptr);
    disconnect(pageListImg, nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
}

Image *FieldValue::newPicture(const QString &file, bool shown)
{
    // Both pictures are made at the same place, x 245 + 174 = 419. They exist from the start,
    // wanted or not, so a later change of a flag has only to show or hide them.
    Image *picture = new Image(boxX + 174, 8, imagePathPrefix + file, rowPanel.panel(), IMAGE_TOP_LEFT, 0, true,
                               true, true, false);
    picture->setAttribute(Qt::WA_MouseTracking, false);
    connect(picture, &Image::sigImagePressed, this, &FieldValue::slotOnImagePressed);
    connect(picture, &Image::sigImageClicked, this, &FieldValue::slotOnImageClicked);
    connect(picture, &Image::sigImageRelease, this, &FieldValue::slotOnImageRelease);
    picture->setVisible(shown);
    return picture;
}

void FieldValue::setBoxWidth(int width)
{
    editBox->resizeGeometry(editBox->x(), editBox->y(), width, editBox->height());
}

void FieldValue::setMaxLen(int length)
{
    maxLength = length;
    editBox->setMaxLen(length);
}

void FieldValue::changeEditMode(quint8 mode)
{
    editMode = mode;
    editBox->setEditMode(mode);
}

QString FieldValue::getValueText() const
{
    // Asked of the edit box, because valueText is only what the constructor was given and does not
    // follow the typing.
    return editBox->getInputText();
}

void FieldValue::changevalueText(QString text)
{
    editBox->lineEdit->setText(text);
}

QString FieldValue::getActualValueText() const
{
    return editBox->actualValueText;
}

void FieldValue::changeActualvalueText(QString text)
{
    editBox->actualValueText = text;
}

void FieldValue::setAlphaNumPwd(QString text)
{
    editBox->setAlphaNumPwd(text);
}

int FieldValue::getCurPos() const
{
    return editBox->lineEdit->cursorPosition();
}

void FieldValue::setCurPos(int position)
{
    editBox->lineEdit->setCursorPosition(position);
}

QString FieldValue::getFieldText() const
{
    return caption->getText();
}

void FieldValue::changeFieldText(QString text)
{
    caption->changeText(text);
}

QString FieldValue::getFormatText() const
{
    return format->getText();
}

void FieldValue::changeFormatText(QString text)
{
    if (text.isEmpty() == false) {
        setBoxWidth(widthBesideFormat);
        // The label is shown again here because an earlier empty text may have hidden it.
        format->setVisible(true);
    } else if (pageNameList == false && contactRedirection == false) {
        // An empty text gives the box its full width back only when neither picture is wanted.
        // With one wanted, width and label visibility stay as they are and just the text is
        // cleared.
        setBoxWidth(fullWidth);
        format->setVisible(false);
    }
    format->changeText(text);
}

void FieldValue::changeServerAddrMode(bool on)
{
    editBox->serverAddrMode = on;
}

bool FieldValue::getServerAddrMode() const
{
    // Read from the edit box, since that is the flag changeServerAddrMode writes.
    return editBox->serverAddrMode;
}

void FieldValue::changeIsContactRediraction(bool on)
{
    contactRedirection = on;
    // The row listens to its own signal: slotIsContactRediractionChanged then adjusts picture and
    // width. It reads the flag, which therefore has to be stored first. The signal goes out on
    // every call, even when the value is the same.
    emit sigIsContactRediractionChange();
}

void FieldValue::changeIspageNameList(bool on)
{
    pageNameList = on;
    emit sigIsPageNameListChanged();
}

void FieldValue::showPicture(Image *picture, bool wanted, bool otherWanted)
{
    if (wanted) {
        setBoxWidth(widthBesidePicture);
        picture->show();
    } else if (format->getText().isEmpty() && otherWanted == false) {
        // The box returns to 220 px only when neither a format text nor the other picture needs
        // the room. The text is read from the label, so a later changeFormatText counts.
        picture->hide();
        setBoxWidth(fullWidth);
    }
}

void FieldValue::slotIsContactRediractionChanged()
{
    showPicture(contactImg, contactRedirection, pageNameList);
}

void FieldValue::slotIsPageNameListChanged()
{
    showPicture(pageListImg, pageNameList, contactRedirection);
}

void FieldValue::changeEnable(bool on)
{
    if (on == enabled)
        return;
    setEnabled(on);
    enabled = on;
    rowPanel.dimPanel(on ? 1.0f : 0.3f);
}

void FieldValue::focusValue(bool on)
{
    if (on)
        editBox->lineEdit->setFocus(Qt::OtherFocusReason);
    else
        editBox->lineEdit->clearFocus();
}

void FieldValue::setValueFocus(bool on)
{
    // The flag is set after the focus call. A focus report that arrives during the call is then
    // compared with the old value: with valueFocus false and on true, slotFocusChange sees a
    // difference and emits sigValueFocusChanged. Setting the flag first would suppress that
    // signal.
    focusValue(on);
    valueFocus = on;
}

void FieldValue::setValueActiveFocus(bool on)
{
    focusValue(on);
    valueActiveFocus = on;
}

void FieldValue::slotFocusChange(quint8, bool isFocusIn, bool forceFocus)
{
    // The two flags are followed separately: a report that changes neither emits nothing, one that
    // changes both emits both signals. Storing before emitting lets a receiver that causes the
    // same report again end there.
    if (isFocusIn != valueFocus) {
        valueFocus = isFocusIn;
        emit sigValueFocusChanged(isFocusIn);
    }
    if (forceFocus != valueActiveFocus) {
        valueActiveFocus = forceFocus;
        emit sigValueActiveFocusChanged(forceFocus);
    }
}

void FieldValue::slotOnKeyPressed(int key)
{
    emit sigKeyPressed(key);
}

void FieldValue::slotOnMatchLength()
{
    emit sigMatchLength();
}

void FieldValue::slotOpenQwerty()
{
    emit sigOpenQwerty();
}

void FieldValue::showPictures(bool pressed)
{
    // The shared press and release slots do not learn which picture was touched, so the flags
    // choose. A picture whose flag is off keeps its source.
    if (contactRedirection)
        contactImg->updateImageSource(imagePathPrefix + (pressed ? contactPress : contactNormal), false);
    if (pageNameList)
        pageListImg->updateImageSource(imagePathPrefix + (pressed ? listPress : listNormal), false);
}

void FieldValue::slotOnImagePressed()
{
    // Starts the record for this touch; the click and hold slots ask the same object whether it
    // became a scroll.
    touch.press(this);
    showPictures(true);
}

void FieldValue::slotOnImageRelease()
{
    showPictures(false);
}

void FieldValue::slotOnImageClicked()
{
    // A scroll that began on the picture must not open anything. The pressed look is not reset
    // here, as slotOnImageRelease does that.
    if (touch.scrolled(this))
        return;
    if (contactRedirection)
        emit sigRedirectToContact();
    if (pageNameList)
        emit sigRedirectPageNameList();
}

void FieldValue::slotPressAndHoldContImage()
{
    // Back to normal before the signal, so the picture does not look pressed during whatever the
    // receiver does.
    contactImg->updateImageSource(imagePathPrefix + contactNormal, false);
    if (touch.scrolled(this) == false)
        emit sigRedirectToContact();
}

void FieldValue::slotPressAndHoldPageImage()
{
    // The source is reset ahead of the scroll test, so the pressed look ends even when the hold
    // counts as a scroll and emits nothing.
    pageListImg->updateImageSource(imagePathPrefix + listNormal, false);
    if (touch.scrolled(this) == false)
        emit sigRedirectPageNameList();
}

/*
 * Builds a key tile from pictures and text lines stacked on a background Image, each state having
 * its own change method that stores the value and updates the layer for it. Touches arrive as the
 * base class's own signals, and the slots send them on with keyIndex added so that one receiver
 * can serve many tiles. The touch slots change no looks: the pressed look appears only through
 * changePressed.
 */
#include "SoftDsskeyButton.h"

#include "UiConstants.h"
#include "WidgetParts.h"

namespace {

TextLabel *KeyLine(QWidget *parent, int y, int size, const QString &colour)
{
    // Starting at 38 with a width of 118, the line ends at the tile's right edge, 156.
    return NewLabel(parent, 38, y, size, QString(), colour, TEXT_TOP_LEFT, 118, 1, Qt::ElideMiddle);
}

}  // namespace

SoftDsskeyButton::SoftDsskeyButton(int x, int y, QWidget *parent, int keyIndex)
    : Image(x, y, imagePathPrefix + QStringLiteral("Blf_Button_Bg_Normal.png"), parent, IMAGE_TOP_LEFT, 0, true,
            true, true, false),
      keyIndex(keyIndex)
{
    setFixedSize(156, 54);
    // Dimming goes through the picture's own opacity effect.
    setOpacity(1.0f);
    addImage = NewPicture(this, 78, 27, QStringLiteral("Blf_Add_Button.png"), IMAGE_CENTER);
    // blfType starts as 5, so a new tile shows the plus until changeBlfType gives it another type.
    addImage->setVisible(blfType == 5);
    typeImage = NewPicture(this, 2, 27, QString(), IMAGE_LEFT_CENTER);
    typeImage->hide();
    presenceImage = NewPicture(this, 2, 27, QString(), IMAGE_LEFT_CENTER);
    presenceImage->hide();
    // Creation order is stacking order: the pressed look covers the pictures made before it, while
    // the text lines and the delete picture stay above it.
    pressedImage = NewPicture(this, 0, 0, QStringLiteral("Blf_Button_Bg_Press.png"), IMAGE_TOP_LEFT);
    pressedImage->hide();
    nameLabel = KeyLine(this, 18, 16, QStringLiteral("#FFFFFF"));
    messageLabel = KeyLine(this, nameLabel->height() + 11, 12, QStringLiteral("#99acbf"));
    deleteImage = NewPicture(this, 0, 0, QString(), IMAGE_TOP_LEFT);
    connect(this, &Image::sigPressed, this, &SoftDsskeyButton::slotImagePressed);
    connect(this, &Image::sigRelease, this, &SoftDsskeyButton::slotImageReleased);
    connect(this, &Image::sigClicked, this, &SoftDsskeyButton::slotImageClicked);
    // The signal is overloaded, so QOverload picks the form that carries the mouse event.
    connect(this, QOverload<int, QMouseEvent *>::of(&Image::sigImagePressAndHold), this,
            &SoftDsskeyButton::slotImagePressAndHold);
}

SoftDsskeyButton::~SoftDsskeyButton()
{
    // A deleted child leaves its parent's child list, so the base destructor does not free it a
    // second time.
    delete typeImage;
    delete presenceImage;
    delete pressedImage;
    delete deleteImage;
    delete addImage;
    delete nameLabel;
    delete messageLabel;
}

QString SoftDsskeyButton::getName() const
{
    return nameLabel->getText();
}

QString SoftDsskeyButton::getMessage() const
{
    return messageLabel->getText();
}

void SoftDsskeyButton::changePressed(bool value)
{
    pressed = value;
    pressedImage->setVisible(pressed);
}

void SoftDsskeyButton::changeEnable(bool value)
{
    enable = value;
    setOpacity(enable ? 1.0f : 0.2f);
    setEnableState(enable);
}

void SoftDsskeyButton::setName(QString name)
{
    nameLabel->changeText(name);
    if (messageLabel->getText() != QLatin1String(" "))
        nameLabel->setOffset(quint16(nameLabel->x()), 7);
}

void SoftDsskeyButton::setMessage(QString message)
{
    // Without a message the name is placed lower, at 18; with one it moves up to 7 to make room
    // for the second line. The x is kept.
    nameLabel->setOffset(quint16(nameLabel->x()), message.isEmpty() ? 18 : 7);
    messageLabel->changeText(message);
}

void SoftDsskeyButton::changeStatusBlfPresence(int status)
{
    statusBlfPresence = status;
    // -1 means no presence and hides the layer. Another status is put into the file name
    // unchecked, so 2 loads BlfPlusPresence_Status2.png and each status in use needs its picture.
    if (status == -1) {
        presenceImage->updateImageSource(QString(), false);
        presenceImage->hide();
        return;
    }
    presenceImage->updateImageSource(imagePathPrefix + QStringLiteral("BlfPlusPresence_Status%1.png").arg(status),
                                     false);
    presenceImage->show();
}

void SoftDsskeyButton::changeIsDeleteImage(bool value)
{
    isDeleteImage = value;
    // This layer is switched by its source alone; its visibility is left as it is.
    deleteImage->updateImageSource(isDeleteImage ? imagePathPrefix + QStringLiteral("Delete_Soft_DssKey.png")
                                                 : QString(),
                                   false);
}

void SoftDsskeyButton::changeBlfType(int type)
{
    blfType = type;
    addImage->setVisible(blfType == 5);
    // Only 3 and 4 have a type picture. Going from 3 to 5 hides it and shows the plus; the old
    // source stays loaded while hidden.
    if (blfType == 3 || blfType == 4) {
        typeImage->updateImageSource(imagePathPrefix + (blfType == 3 ? QStringLiteral("SoftKey_Corporate_Type.png")
                                                                      : QStringLiteral("SoftKey_External_Type.png")),
                                     false);
        typeImage->show();
    } else {
        typeImage->hide();
    }
}

void SoftDsskeyButton::slotImagePressed(int index, QMouseEvent *event)
{
    emit sigDssKeyButtonPressed(index, event, keyIndex);
}

void SoftDsskeyButton::slotImageReleased(int index, QMouseEvent *event)
{
    emit sigDssKeyButtonReleased(index, event, keyIndex);
}

void SoftDsskeyButton::slotImageClicked(int index, QMouseEvent *event)
{
    emit sigDssKeyButtonClicked(index, event, keyIndex);
}

void SoftDsskeyButton::slotImagePressAndHold(int index, QMouseEvent *event)
{
    // The argument order differs from the other three signals: here the key index comes before the
    // event.
    emit sigDssKeyButtonPressAndHold(index, keyIndex, event);
}

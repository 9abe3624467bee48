// Tile of one soft DSS (BLF) key on the home screen (156 x 54): name and
// message lines, key-kind and presence pictures, a plus picture while the
// key is not programmed, pressed and delete looks. Re-emits its picture's
// touches with its key index.
#pragma once

#include "Image.h"

class TextLabel;

class SoftDsskeyButton : public Image {
    Q_OBJECT
public:
    SoftDsskeyButton(int x, int y, QWidget *parent, int keyIndex);
    ~SoftDsskeyButton() override;

    int getBlfType() const { return blfType; }
    int getStausBlfPresence() const { return statusBlfPresence; }
    bool getEnable() const { return enable; }
    bool getPressed() const { return pressed; }
    bool getIsDeleteImage() const { return isDeleteImage; }
    int getKeyIndex() const { return keyIndex; }
    QString getName() const;
    QString getMessage() const;
    void changePressed(bool value);
    void changeEnable(bool value);
    void setName(QString name);
    void setMessage(QString message);
    void changeStatusBlfPresence(int status);
    void changeIsDeleteImage(bool value);
    void changeBlfType(int type);

    // Layers, for owners and tests.
    Image *addPicture() const { return addImage; }
    Image *typePicture() const { return typeImage; }
    Image *presencePicture() const { return presenceImage; }
    Image *pressedPicture() const { return pressedImage; }
    Image *deletePicture() const { return deleteImage; }
    TextLabel *nameLine() const { return nameLabel; }
    TextLabel *messageLine() const { return messageLabel; }

signals:
    void sigDssKeyButtonPressed(int index, QMouseEvent *event, int keyIndex);
    void sigDssKeyButtonReleased(int index, QMouseEvent *event, int keyIndex);
    void sigDssKeyButtonClicked(int index, QMouseEvent *event, int keyIndex);
    void sigDssKeyButtonPressAndHold(int index, int keyIndex, QMouseEvent *event);

public slots:
    void slotImagePressed(int index, QMouseEvent *event);
    void slotImageReleased(int index, QMouseEvent *event);
    void slotImageClicked(int index, QMouseEvent *event);
    void slotImagePressAndHold(int index, QMouseEvent *event);

private:
    int keyIndex;
    bool enable = true;
    bool isDeleteImage = false;
    bool pressed = false;
    int blfType = 5;
    int statusBlfPresence = -1;
    Image *addImage = nullptr;
    Image *typeImage = nullptr;
    Image *presenceImage = nullptr;
    Image *pressedImage = nullptr;
    Image *deleteImage = nullptr;
    TextLabel *nameLabel = nullptr;
    TextLabel *messageLabel = nullptr;
};

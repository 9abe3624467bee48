// Tab button: a plain-coloured box with a centred picture that changes
// when the tab is selected or pressed, and a set indicator in the corner.
// Clicks come from Rectangle's sigRectClicked().
#pragma once

#include "Rectangle.h"

class Image;

class IconButtonPlainBg : public Rectangle {
    Q_OBJECT
public:
    IconButtonPlainBg(QWidget *parent, QString picture, QString selectedPicture, bool isSet, bool selected, int x,
                      int y, int width, int height, QString backgroundColour);
    ~IconButtonPlainBg() override;

    void setTabSelected(bool selected);
    void setIsSetFlag(bool set);
    void resizeGeometry(int x, int y, int width, int height);
    void changeSourceImage(QString picture);
    // Both pictures replaced; the new normal one is shown.
    void changeSourceImages(QString picture, QString selectedPicture);

    bool getTabSelected() const { return tabSelected; }
    Image *iconPicture() const { return icon; }
    Image *setIndicatorPicture() const { return setIndicator; }

public slots:
    void slotPressAndHold();
    void slotSigPressed();
    void slotSigReleased();

private:
    void showLook(bool selectedLook);

    QString sourceImage;
    QString selectedSourceImage;
    QString bgColor;
    Image *icon = nullptr;
    Image *setIndicator = nullptr;
    bool isSet;
    bool tabSelected;
};

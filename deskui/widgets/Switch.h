// On/off toggle (70 x 32): one of two pictures shown, "ON" or "OFF" on it.
// A tap or a press-and-hold flips it; every change emits sigOnChanged().
#pragma once

#include "RowParts.h"

#include <QWidget>

class Image;
class TextLabel;

class Switch : public QWidget {
    Q_OBJECT
public:
    Switch(int x, int y, bool enabled, bool on, QWidget *parent);
    ~Switch() override;

    void changeSwitchState(bool on);
    void setEnable(bool enabled);
    bool getEnable() const { return enable; }
    Image *onPicture() const { return onImage; }
    Image *offPicture() const { return offImage; }
    TextLabel *onCaption() const { return onLabel; }
    TextLabel *offCaption() const { return offLabel; }

    bool isOn;

signals:
    void sigOnChanged();

public slots:
    void slotchangeSwitchState();

private:
    void showState();
    // A tap or hold on a picture; nothing when a list scrolled the switch.
    void touchToggle();

    bool enable;
    Image *onImage = nullptr;
    Image *offImage = nullptr;
    TextLabel *onLabel = nullptr;
    TextLabel *offLabel = nullptr;
    TouchPlace touch;
};

/*
 * Shows one of two overlaid pictures according to isOn and flips it on touch. A press on either
 * picture records the place in touch; the click or hold that follows goes through touchToggle(),
 * which drops it if the switch was scrolled meanwhile. State and pictures are updated before
 * sigOnChanged() goes out, so a handler sees the new state.
 */
#include "Switch.h"

#include "WidgetParts.h"

namespace {

const QString captionColour = QStringLiteral("#718399");

}  // namespace

Switch::Switch(int x, int y, bool enabled, bool on, QWidget *parent) : QWidget(parent), isOn(on), enable(enabled)
{
    setGeometry(x, y, 70, 32);
    QWidget::setEnabled(enable);
    onImage = NewPicture(this, 0, 0, QStringLiteral("Switch_On.png"), IMAGE_TOP_LEFT);
    onLabel = NewLabel(onImage, 10, onImage->height() / 2, 14, QStringLiteral("ON"), captionColour, TEXT_LEFT_CENTER);
    onImage->setVisible(isOn);
    offImage = NewPicture(this, 0, 0, QStringLiteral("Switch_Off.png"), IMAGE_TOP_LEFT);
    offLabel = NewLabel(offImage, offImage->width() - 10, offImage->height() / 2, 14, QStringLiteral("OFF"),
                        captionColour, TEXT_RIGHT_CENTER);
    offImage->setVisible(isOn == false);
    for (Image *picture : {onImage, offImage}) {
        connect(picture, &Image::sigImagePressed, this, [this] { touch.press(this); });
        connect(picture, &Image::sigImageClicked, this, &Switch::touchToggle);
        connect(picture, QOverload<int>::of(&Image::sigImagePressAndHold), this, &Switch::touchToggle);
    }
    setVisible(true);
}

Switch::~Switch()
{
    delete onLabel;
    delete onImage;
    delete offLabel;
    delete offImage;
}

// Must follow every write to isOn; the field is public and does not update the pictures itself.
void Switch::showState()
{
    onImage->setVisible(isOn);
    offImage->setVisible(isOn == false);
}

void Switch::changeSwitchState(bool on)
{
    // Setting the present state emits nothing, so a handler may write the same value back without
    // a loop.
    if (on == isOn)
        return;
    isOn = on;
    showState();
    emit sigOnChanged();
}

void Switch::touchToggle()
{
    if (touch.scrolled(this) == false)
        slotchangeSwitchState();
}

void Switch::slotchangeSwitchState()
{
    isOn = !isOn;
    showState();
    emit sigOnChanged();
}

void Switch::setEnable(bool enabled)
{
    // Qt sends no mouse events to a disabled widget or its children, so this also stops the
    // pictures' touches.
    enable = enabled;
    QWidget::setEnabled(enable);
}

/*
 * Draws a choice button and turns the touch signals of its Rectangle base into one signal with the
 * index. Press and release swap the colours and report nothing themselves.
 */
#include "OptionButton.h"

#include "WidgetParts.h"

OptionButton::OptionButton(QWidget *parent, QString text, int index)
    : Rectangle(0, 0, 90, 34, QStringLiteral("#333333"), parent, 0, 0, QStringLiteral("#FFFFFF"), 1.0f),
      optionIndex(index),
      optionText(text)
{
    caption = NewLabel(this, 45, 17, 12, optionText, QStringLiteral("#FFFFFF"), TEXT_CENTER, 90);
    // A hold counts as a choice too: both signals share one slot, so receivers of sigClicked
    // cannot tell them apart.
    connect(this, &Rectangle::sigPressAndHold, this, &OptionButton::slotRectClicked, Qt::UniqueConnection);
    connect(this, &Rectangle::sigRectClicked, this, &OptionButton::slotRectClicked, Qt::UniqueConnection);
    connect(this, &Rectangle::sigPressed, this, &OptionButton::slotPressed, Qt::UniqueConnection);
    connect(this, &Rectangle::sigRelease, this, &OptionButton::slotReleased, Qt::UniqueConnection);
}

OptionButton::~OptionButton()
{
    delete caption;
}

void OptionButton::slotRectClicked()
{
    emit sigClicked(optionIndex);
}

void OptionButton::slotPressed()
{
    changeColor(QStringLiteral("#678099"));
    caption->changeColor(QStringLiteral("black"), 0);
}

void OptionButton::slotReleased()
{
    // Must repeat the constructor's colours, or the button would look different after its first
    // touch.
    changeColor(QStringLiteral("#333333"));
    caption->changeColor(QStringLiteral("#FFFFFF"), 0);
}

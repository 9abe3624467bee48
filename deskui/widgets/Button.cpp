/*
 * Turns mouse events on a picture-built button into press, release and click signals. A left press
 * starts the hold timer and emits sigPressed, which the button's own slot answers by creating the
 * pressed picture; sigRelease removes it again. If the timer runs out, sigRectClicked is emitted,
 * while a left release is handed to ReleaseBarButton together with that timer.
 */
#include "Button.h"

#include "WidgetParts.h"


Button::Button(QWidget *parent, int x, int y, int width, int height, QString text, QString textColour)
    : QWidget(parent), opacityEffect(new QGraphicsOpacityEffect(this)), textColor(textColour)
{
    holdTimer.setObjectName(QStringLiteral("holdTimer"));
    setGeometry(x, y, width, height);
    fontSize = 14;
    separatorImage = NewPicture(this, 0, 0, QStringLiteral("Button_Separator.png"), IMAGE_TOP_LEFT);
    barImage = NewPicture(this, 0, 0, QStringLiteral("Top_Bar.png"), IMAGE_TOP_LEFT);
    barImage->scale(width, height);
    caption = NewLabel(this, width / 2, height / 2, fontSize, text, textColor, TEXT_CENTER, width - 8);
    holdTimer.setSingleShot(true);
    holdTimer.setInterval(800);
    connect(this, &Button::sigPressed, this, &Button::slotSigPressed, Qt::UniqueConnection);
    connect(this, &Button::sigRelease, this, &Button::slotSigReleased, Qt::UniqueConnection);
    connect(&holdTimer, &QTimer::timeout, this, &Button::slotsigPressAndHold, Qt::UniqueConnection);
    show();
}

Button::~Button() = default;

void Button::changeButtonText(QString text)
{
    caption->changeText(text);
}

void Button::changeEnable(bool enabled)
{
    setEnabled(enabled);
    // The caption and separator fade to 0.3 when disabled; the bar picture keeps its opacity.
    const float opacity = enabled ? 1.0f : 0.3f;
    caption->setOpacity(opacity);
    separatorImage->setOpacity(opacity);
}

void Button::setOpacity(float opacity)
{
    opacityEffect->setOpacity(opacity);
    // The effect is installed on the first call, so a button whose opacity is never set paints
    // without one.
    if (graphicsEffect() != opacityEffect)
        setGraphicsEffect(opacityEffect);
}

void Button::slotSigPressed()
{
    if (pressedImage == nullptr)
        pressedImage = NewPicture(this, 0, 0, QStringLiteral("Button_Press.png"), IMAGE_TOP_LEFT);
}

void Button::slotSigReleased()
{
    // Deleting null does nothing, so a release without a picture is fine; the reset lets the next
    // press create a new one.
    delete pressedImage;
    pressedImage = nullptr;
}

void Button::slotsigPressAndHold()
{
    emit sigRectClicked();
}

void Button::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        EmitGuard guard(this, event);
        holdTimer.start(800);
        emit sigPressed();
        // A slot of sigPressed may delete this button, and then neither a member nor the base
        // class may be used.
        if (guard.alive() == false)
            return;
    }
    QWidget::mousePressEvent(event);
}

void Button::mouseMoveEvent(QMouseEvent *event)
{
    // Coming back inside does not restart the timer, so that press can no longer click by being
    // held.
    if (contentsRect().contains(event->position().toPoint()) == false)
        holdTimer.stop();
    QWidget::mouseMoveEvent(event);
}

void Button::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && ReleaseBarButton(this, holdTimer, event) == false)
        return;
    QWidget::mouseReleaseEvent(event);
}

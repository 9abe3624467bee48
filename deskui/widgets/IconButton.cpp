/*
 * Builds a picture button whose look follows its own signals. A left press starts an 800 ms timer
 * and emits sigPressed, whose connected slot shows the pressed picture; sigRelease brings the
 * normal one back. If the timer runs out, sigRectClicked is emitted, so a long hold clicks while
 * the button is still down. A left release is settled by ReleaseBarButton, which is handed the
 * same timer.
 */
#include "IconButton.h"

#include "WidgetParts.h"

#include <QPalette>

IconButton::IconButton(QWidget *parent, QString picture, QString pressedPicture, QString text, int x, int y,
                       int width, int height, QString backgroundColour, bool visible, bool bar)
    : QWidget(parent), opacityEffect(new QGraphicsOpacityEffect(this)), visibleFlag(visible)
{
    holdTimer.setObjectName(QStringLiteral("holdTimer"));
    setGeometry(x, y, width, height);
    // A widget created under a disabled parent is disabled too, so the button may start out
    // dimmed.
    opacity = isEnabled() ? 1.0f : 0.3f;
    setOpacity(opacity);

    QPalette pal = palette();
    pal.setColor(QPalette::Button, QColor(0x000009));
    if (backgroundColour.isEmpty() || backgroundColour == QLatin1String("transparent")) {
        pal.setColor(QPalette::Window, Qt::transparent);
        // The bar picture is stretched over the whole button and made before icon and caption so
        // that they stack above it; with a real background colour the flag has no effect.
        if (bar) {
            barImage = NewPicture(this, 0, 0, QStringLiteral("Top_Bar.png"), IMAGE_TOP_LEFT);
            barImage->scale(width, height);
        }
    } else {
        pal.setColor(QPalette::Window, QColor(backgroundColour));
    }
    setPalette(pal);
    setVisible(visibleFlag);
    sourceImage = picture;
    pressedSourceImage = pressedPicture;
    // Without this Qt would not paint the Window colour set above for a child widget.
    setAutoFillBackground(true);
    fontSize = 16;
    textColor = QStringLiteral("#FFFFFF");
    icon = NewPicturePath(this, width / 2, height / 2, picture, IMAGE_CENTER);
    caption = NewLabel(this, width / 2, height / 2, fontSize, text, textColor, TEXT_CENTER);
    holdTimer.setSingleShot(true);
    holdTimer.setInterval(800);
    connect(this, &IconButton::sigPressed, this, &IconButton::slotSigPressed, Qt::UniqueConnection);
    connect(this, &IconButton::sigRelease, this, &IconButton::slotSigReleased, Qt::UniqueConnection);
    connect(&holdTimer, &QTimer::timeout, this, &IconButton::slotsigPressAndHold, Qt::UniqueConnection);
}

IconButton::~IconButton() = default;

void IconButton::changeSourceImage(QString picture)
{
    sourceImage = picture;
    icon->updateImageSource(sourceImage, false);
}

void IconButton::changeButtonText(QString text)
{
    caption->changeText(text);
}

void IconButton::setOpacity(float value)
{
    opacityEffect->setOpacity(value);
    // The effect is installed once; later calls only change its value.
    if (graphicsEffect() != opacityEffect)
        setGraphicsEffect(opacityEffect);
}

void IconButton::changeEnable(bool enabled)
{
    setEnabled(enabled);
    opacity = enabled ? 1.0f : 0.3f;
    setOpacity(opacity);
}

void IconButton::slotSigPressed()
{
    if (pressedSourceImage.isEmpty() == false)
        icon->updateImageSource(pressedSourceImage, false);
}

void IconButton::slotSigReleased()
{
    icon->updateImageSource(sourceImage, false);
}

void IconButton::slotsigPressAndHold()
{
    emit sigRectClicked();
}

void IconButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && contentsRect().contains(event->position().toPoint())) {
        EmitGuard guard(this, event);
        holdTimer.start(800);
        emit sigPressed();
        // A handler of sigPressed may destroy the button, so the guard is asked before the object
        // is used again.
        if (guard.alive() == false)
            return;
    }
    QWidget::mousePressEvent(event);
}

void IconButton::mouseMoveEvent(QMouseEvent *event)
{
    // Sliding off the button cancels the hold and shows the normal picture. Coming back inside
    // does not restart the timer.
    if (contentsRect().contains(event->position().toPoint()) == false) {
        EmitGuard guard(this, event);
        holdTimer.stop();
        emit sigRelease();
        if (guard.alive() == false)
            return;
    }
    QWidget::mouseMoveEvent(event);
}

void IconButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && ReleaseBarButton(this, holdTimer, event) == false)
        return;
    QWidget::mouseReleaseEvent(event);
}

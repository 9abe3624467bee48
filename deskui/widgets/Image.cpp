/*
 * Shows a picture in a widget that takes the picture's size, placed by an anchor point, and turns
 * mouse input into press, click, hold and release signals. A press arms the 800 ms hold timer; a
 * release inside the picture before it fires is a click, otherwise the hold signal is sent. With
 * earlyClick, a press still held after 130 ms emits a click before the finger lifts. Timers
 * outlive the mouse event that started them, so signals sent later carry savedEvent, a copy owned
 * by the image.
 */
#include "Image.h"

#include "WidgetPictures.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

// Converts an anchor point to the widget's top left corner. Halves are cut to whole pixels: a 31 x
// 20 picture centred on (240, 25) starts at (225, 15). Unlisted kinds count as top left.
QPoint ImageAnchorTopLeft(int kind, int x, int y, int w, int h)
{
    switch (kind) {
    case IMAGE_CENTER: return QPoint(x - w / 2, y - h / 2);
    case IMAGE_LEFT_CENTER: return QPoint(x, y - h / 2);
    case IMAGE_BOTTOM_LEFT: return QPoint(x, y - h);
    case IMAGE_BOTTOM_RIGHT: return QPoint(x - w, y - h);
    case IMAGE_RIGHT_CENTER: return QPoint(x - w, y - h / 2);
    case IMAGE_TOP_RIGHT: return QPoint(x - w, y);
    case IMAGE_TOP_CENTER: return QPoint(x - w / 2, y);
    default: return QPoint(x, y);
    }
}

Image::Image(int x, int y, QString source, QWidget *parent, pointParaType_e anchor, int index, bool enabled,
             bool loadImage, bool navigationFlag, bool earlyClick)
    : QWidget(parent),
      NavigationControl(index, enabled, navigationFlag, false),
      anchorKind(anchor),
      anchorX(x),
      anchorY(y),
      imageSource(source),
      loadImage(loadImage),
      earlyClick(earlyClick),
      opacityEffect(new QGraphicsOpacityEffect(this))
{
    WidgetPicturesInit();
    if (earlyClick) {
        earlyClickTimer = new QTimer(this);
        connect(earlyClickTimer, &QTimer::timeout, this, &Image::slotmouseButtonPressTimerTimeout);
        earlyClickTimer->setInterval(130);
        earlyClickTimer->setSingleShot(true);
    }
    clickEffectTimer = new QTimer(this);
    clickEffectTimer->setInterval(75);
    clickEffectTimer->setSingleShot(true);
    connect(clickEffectTimer, &QTimer::timeout, this, &Image::slotclickeffctTimerTimeout);
    holdTimer = new QTimer(this);
    holdTimer->setInterval(800);
    holdTimer->setSingleShot(true);
    connect(holdTimer, &QTimer::timeout, this, &Image::slotPressAndHoldTimerTimeout);
    // An image created disabled loads no picture here, so place() gives it a size of 1 x 1.
    if (enabled)
        reload(false);
    place();
    setEnabled(enabled);
    installEventFilter(this);
    setAttribute(Qt::WA_MouseTracking, true);
    show();
}

Image::~Image()
{
    // earlyClickTimer is null without earlyClick. The timers are also children of the image, but
    // deleting one removes it from its parent, so Qt does not delete it twice.
    for (QTimer *timer : {earlyClickTimer, clickEffectTimer, holdTimer}) {
        if (timer != nullptr) {
            timer->stop();
            timer->disconnect();
            delete timer;
        }
    }
    delete savedEvent;
}

void Image::reload(bool force)
{
    const QSize before = pixmap.size();
    if (loadImage)
        pixmap = QPixmap(imageSource);
    else if (force == false)
        return;
    if (pixmap.size() != before)
        place();
    repaint();
}

void Image::place()
{
    const QPoint topLeft = ImageAnchorTopLeft(anchorKind, anchorX, anchorY, pixmap.width(), pixmap.height());
    imageLeft = topLeft.x();
    imageTop = topLeft.y();
    // An empty pixmap gives an empty rectangle, so presses miss it although the widget itself is 1
    // x 1.
    imageRect = QRect(QPoint(0, 0), QPoint(pixmap.width() - 1, pixmap.height() - 1));
    if (pixmap.width() > 0 && pixmap.height() > 0)
        setGeometry(imageLeft, imageTop, pixmap.width(), pixmap.height());
    else
        setGeometry(imageLeft, imageTop, 1, 1);
}

void Image::updateImageSource(QString source, bool force)
{
    if (source == imageSource)
        return;
    imageSource = source;
    reload(force);
}

void Image::resetGeometry(int x, int y)
{
    anchorX = x;
    anchorY = y;
    place();
}

// Stretches the current pixmap and keeps the top left corner rather than the anchor. Loading a
// picture afterwards brings back the file's own size.
void Image::scale(int width, int height)
{
    pixmap = pixmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    setGeometry(imageLeft, imageTop, width, height);
    imageRect = QRect(QPoint(0, 0), QPoint(width - 1, height - 1));
    repaint();
}

void Image::setOpacity(float value)
{
    opacityEffect->setOpacity(value);
    if (graphicsEffect() != opacityEffect)
        setGraphicsEffect(opacityEffect);
}

void Image::setEnableState(bool enabled)
{
    if (enabled == isEnabledFlag)
        return;
    isEnabledFlag = enabled;
    setEnabled(enabled);
}

void Image::saveEvent(QMouseEvent *event)
{
    delete savedEvent;
    // Qt's event is valid only during its handler, so a clone is kept for the timers.
    savedEvent = static_cast<QMouseEvent *>(event->clone());
}

void Image::emitClick()
{
    emit sigImageClicked(index);
    emit sigClicked(index, savedEvent);
    // The event lives only for the emission; receivers must not keep the pointer.
    delete savedEvent;
    savedEvent = nullptr;
}

void Image::slotmouseButtonPressTimerTimeout()
{
    if (isPressed)
        emitClick();
}

void Image::slotclickeffctTimerTimeout()
{
    emitClick();
}

void Image::slotPressAndHoldTimerTimeout()
{
    if (isPressed == false)
        return;
    // Ends the press, so that the hold is not followed by a click. A hidden image drops the hold
    // without a signal.
    isPressed = false;
    if (isVisible()) {
        emit sigImagePressAndHold(index);
        // The event can be null: without earlyClick a press is not saved, only moves and releases
        // are.
        emit sigImagePressAndHold(index, savedEvent);
    }
}

bool Image::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Leave && isEnabled() && isHovered) {
        isHovered = false;
        reload(false);
        emit sigImageMouseHover(index, false);
    } else if (event->type() == QEvent::Enter && isEnabled() && isHovered == false) {
        isHovered = true;
        emit sigImageMouseHover(index, true);
    }
    return QWidget::eventFilter(watched, event);
}

void Image::mousePressEvent(QMouseEvent *event)
{
    if (imageRect.contains(event->position().toPoint()) && int(event->button()) == acceptedButton) {
        holdTimer->start(800);
        isPressed = true;
        if (earlyClick) {
            saveEvent(event);
            earlyClickTimer->start();
        }
        emit sigImagePressed(index);
        emit sigPressed(index, event);
    }
    QWidget::mousePressEvent(event);
}

void Image::mouseMoveEvent(QMouseEvent *event)
{
    // Sliding off the picture suspends the press and coming back resumes it, while the hold timer
    // keeps running from the original press.
    isPressed = imageRect.contains(event->position().toPoint());
    saveEvent(event);
    QWidget::mouseMoveEvent(event);
}

void Image::mouseReleaseEvent(QMouseEvent *event)
{
    // An active timer means less than 800 ms have passed; after that the hold has already used up
    // the press. The release signals below are sent in either case, after the click.
    if (holdTimer->isActive()) {
        if (imageRect.contains(event->position().toPoint()) && isPressed && int(event->button()) == acceptedButton) {
            saveEvent(event);
            emitClick();
        }
        holdTimer->stop();
    }
    isPressed = false;
    emit sigImageRelease(index);
    emit sigRelease(index, event);
    if (earlyClick)
        earlyClickTimer->stop();
    QWidget::mouseReleaseEvent(event);
}

void Image::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (imageRect.contains(event->position().toPoint()) && int(event->button()) == acceptedButton)
        emit sigImageDoubleClicked(index);
    // Consumed: no press handling, not passed to the parent.
    event->accept();
}

void Image::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(imageRect, pixmap);
}

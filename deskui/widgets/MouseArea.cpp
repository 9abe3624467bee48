/*
 * Turns mouse events into signals and derives a click and an 800 ms hold from them. A press stores
 * copies of the event and starts the timer, moves refresh the latest copy, and a release stops the
 * timer, so a short touch reports no hold.
 */
#include "MouseArea.h"

#include <QMouseEvent>

MouseArea::MouseArea(QWidget *parent) : QWidget(parent)
{
    if (parent != nullptr)
        setGeometry(parent->x(), parent->y(), parent->width(), parent->height());
    initTimer();
}

MouseArea::MouseArea(int x, int y, int width, int height, QWidget *parent, bool visible) : QWidget(parent)
{
    setGeometry(x, y, width, height);
    setVisible(visible);
    initTimer();
}

MouseArea::~MouseArea()
{
    delete savedPress;
    delete savedLatest;
}

void MouseArea::initTimer()
{
    holdTimer.setInterval(800);
    holdTimer.setSingleShot(true);
    connect(&holdTimer, &QTimer::timeout, this, &MouseArea::slotPressAndHoldTimeOut);
}

// Qt's event object does not outlive its handler, so the hold needs a copy of its own. Deleting
// the initial null pointer does nothing.
void MouseArea::replace(QMouseEvent **slot, QMouseEvent *event)
{
    delete *slot;
    *slot = static_cast<QMouseEvent *>(event->clone());
}

void MouseArea::mousePressEvent(QMouseEvent *event)
{
    emit sigMousePressEvent(event);
    replace(&savedPress, event);
    replace(&savedLatest, event);
    holdTimer.start();
    QWidget::mousePressEvent(event);
}

void MouseArea::mouseMoveEvent(QMouseEvent *event)
{
    replace(&savedLatest, event);
    emit sigMouseMoveEvent(event);
    QWidget::mouseMoveEvent(event);
}

void MouseArea::mouseReleaseEvent(QMouseEvent *event)
{
    holdTimer.stop();
    emit sigMouseReleaseEvent(event);
    // A finger that slid off the rectangle gives a release but no click.
    if (contentsRect().contains(event->position().toPoint()))
        emit sigMouseClickedEvent(event);
    QWidget::mouseReleaseEvent(event);
}

void MouseArea::slotPressAndHoldTimeOut()
{
    // The latest position decides, not the pressed one: sliding off before the timeout cancels the
    // hold.
    if (savedPress != nullptr && savedLatest != nullptr
        && contentsRect().contains(savedLatest->position().toPoint()))
        emit sigMousePressAndHoldEvent(savedLatest);
}

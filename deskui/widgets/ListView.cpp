/*
 * Reports touches on a list as signals, using indexAt to find the row; over empty space the index
 * is invalid. A left press starts the hold timer and the release stops it.
 */
#include "ListView.h"

#include <QMouseEvent>

ListView::ListView(QWidget *parent) : QListView(parent)
{
    holdTimer.setSingleShot(true);
    holdTimer.setInterval(800);
    setFocusPolicy(Qt::NoFocus);
    connect(&holdTimer, &QTimer::timeout, this, &ListView::pressAndHoldEvent, Qt::UniqueConnection);
}

ListView::~ListView() = default;

void ListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        holdArmed = true;
        pressPos = event->position().toPoint();
        holdTimer.start();
    }
    QAbstractItemView::mousePressEvent(event);
    emit sigListPressed(indexAt(pressPos));
}

void ListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (holdArmed && event->button() == Qt::LeftButton) {
        releasePos = event->position().toPoint();
        holdTimer.stop();
        holdArmed = false;
    }
    QListView::mouseReleaseEvent(event);
    // Both signals follow a release, even one that ends a hold.
    emit sigListReleased(indexAt(releasePos));
    emit sigListClicked(indexAt(releasePos));
}

void ListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class is not called, and the row comes from the first press of the pair.
    if (event->button() == Qt::LeftButton)
        emit sigListDoubleClicked(indexAt(pressPos));
}

void ListView::pressAndHoldEvent()
{
    holdTimer.stop();
    emit sigPressAndHold();
}

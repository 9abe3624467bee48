/*
 * Turns mouse events on registered viewports into scrolling, with one record and a four-state
 * machine per viewport. eventFilter takes a record from idle to dragging, to coasting on release,
 * and to caught when a press lands during a coast, while updateSpeed estimates the speed from
 * successive positions. One ticker shared by the viewports scrolls coasting and caught records by
 * elapsed time, lowers their speed, and stops when no record moves any more. A touch that stays
 * idle is posted back as a press and release, which the record's ignored list lets through the
 * filter.
 */
#include "Flickable.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>

#include <cstdlib>

namespace {

// A finger must travel this far before a touch becomes a drag.
const int dragThreshold = 3;
const int tickMs = 15;
const int holdRestMs = 40;

int Bound(int low, int value, int high)
{
    return qMax(low, qMin(value, high));
}

// Moves v toward 0 by step, stopping at 0.
int Decay(int v, qint64 step)
{
    if (v > 0)
        return v > step ? int(v - step) : 0;
    if (v < 0)
        return -v > step ? int(v + step) : 0;
    return 0;
}

// Opposite signs only; an axis without movement does not cancel a coast.
bool Against(int current, int sample)
{
    return (current > 0 && sample < 0) || (current < 0 && sample > 0);
}

}  // namespace

void FlickData::resetSpeed()
{
    sampleValid = false;
    speed = QPoint(0, 0);
}

void FlickData::setMaxSpeed(int value)
{
    // A negative value restores the default of 2000 pixels per second.
    maxSpeed = value < 0 ? 2000 : value;
}

Flickable::Flickable(QObject *parent) : QObject(parent), ticker(new QBasicTimer), tickClock(new FlickStamp) {}

Flickable::~Flickable()
{
    ticker->stop();
    delete ticker;
    delete tickClock;
    qDeleteAll(flickData);
}

void Flickable::activateOn(QWidget *widget)
{
    QAbstractScrollArea *area = qobject_cast<QAbstractScrollArea *>(widget);
    if (area == nullptr)
        return;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget *viewport = area->viewport();
    lastViewport = viewport;
    // Touches land on the viewport, which is also the key of the record; presses, moves and
    // releases filtered from the area itself find no record and pass through.
    viewport->installEventFilter(this);
    area->installEventFilter(this);
    delete flickData.take(viewport);
    FlickData *data = new FlickData;
    data->widget = widget;
    data->state = FLICK_IDLE;
    flickData.insert(viewport, data);
}

void Flickable::deactivateFrom(QWidget *widget)
{
    QAbstractScrollArea *area = qobject_cast<QAbstractScrollArea *>(widget);
    if (area == nullptr)
        return;
    QWidget *viewport = area->viewport();
    viewport->removeEventFilter(this);
    area->removeEventFilter(this);
    delete flickData.take(viewport);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Reaches only areas already activated; one activated later starts with the default.
void Flickable::setMaxFlickSpeed(int speed)
{
    for (FlickData *data : std::as_const(flickData))
        data->setMaxSpeed(speed);
}

void Flickable::updateSpeed(FlickData *data, const QPoint &pos)
{
    if (data->sampleValid == false) {
        data->sampleValid = true;
        data->sampleTime.start();
        data->lastPos = pos;
        return;
    }
    const qint64 e = data->sampleTime.elapsed();
    // Within the same millisecond no speed can be computed, and the division below would be by
    // zero.
    if (e == 0) {
        data->sampleTime.restart();
        data->lastPos = pos;
        return;
    }
    // Pixels per second, with the factor cut to a whole number: 6 pixels in 20 ms give 50 * 6 =
    // 300, while a gap above 1000 ms gives 0.
    const float k = float(1000 / e);
    int vx = qRound(k * float(pos.x() - data->lastPos.x()));
    int vy = qRound(k * float(pos.y() - data->lastPos.y()));
    if (std::abs(vx) < 4)
        vx = 0;
    if (std::abs(vy) < 4)
        vy = 0;
    if (data->state != FLICK_CAUGHT) {
        if (data->speed == QPoint(0, 0)) {
            data->speed = QPoint(vx, vy);
        } else {
            const int h = data->maxSpeed / 2;
            // Three parts new sample and one part old speed, kept within half the maximum: an old
            // 300 and a sample of 500 give 75 + 375 = 450.
            data->speed.setX(Bound(-h, 3 * vx / 4 + data->speed.x() / 4, h));
            data->speed.setY(Bound(-h, 3 * vy / 4 + data->speed.y() / 4, h));
        }
    } else if (Against(data->speed.x(), vx) || Against(data->speed.y(), vy)) {
        data->speed = QPoint(0, 0);
    } else {
        // A finger moving along with a caught coast adds a quarter of its speed, up to the full
        // maximum, so repeated flicks accelerate.
        const int m = data->maxSpeed;
        data->speed.setY(Bound(-m, data->speed.y() + vy / 4, m));
        data->speed.setX(Bound(-m, data->speed.x() + vx / 4, m));
    }
    data->sampleTime.restart();
    data->lastPos = pos;
}

// Returns whether the content really moved. The bars clamp to their range, so false also tells
// timerEvent that the end was reached and the coast is over.
bool Flickable::scrollBy(FlickData *data, const QPoint &delta)
{
    QAbstractScrollArea *area = qobject_cast<QAbstractScrollArea *>(data->widget);
    if (area == nullptr || data->scrollLocked)
        return false;
    QScrollBar *h = area->horizontalScrollBar();
    QScrollBar *v = area->verticalScrollBar();
    const int oldX = h->value();
    const int oldY = v->value();
    h->setValue(oldX - delta.x());
    v->setValue(oldY - delta.y());
    return h->value() != oldX || v->value() != oldY;
}

void Flickable::dragStep(FlickData *data, const QPoint &pos)
{
    // Taken first, since updateSpeed overwrites lastPos.
    const QPoint delta = pos - data->lastPos;
    updateSpeed(data, pos);
    scrollBy(data, delta);
}

void Flickable::replayTap(QObject *viewport, FlickData *data)
{
    QWidget *w = static_cast<QWidget *>(viewport);
    const QPointF local(data->pressPos);
    const QPointF global(w->mapToGlobal(data->pressPos));
    QMouseEvent *press =
        new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent *release =
        new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Remembered by address so that eventFilter lets both through instead of treating them as a
    // new touch; once posted, they belong to Qt's event queue, which deletes them.
    data->ignored << press << release;
    QCoreApplication::postEvent(viewport, press);
    QCoreApplication::postEvent(viewport, release);
}

void Flickable::startTicker()
{
    if (ticker->isActive() == false)
        ticker->start(tickMs, this);
    // Restarted even when the ticker already runs for another viewport, so the new coast does not
    // count time from before the release.
    tickClock->start();
}

bool Flickable::eventFilter(QObject *object, QEvent *event)
{
    if (object->isWidgetType() == false)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonDblClick)
        return true;
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    QMouseEvent *mouse = static_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseMove && mouse->buttons() != Qt::LeftButton)
        return false;
    if (mouse->modifiers() != Qt::NoModifier)
        return false;
    FlickData *data = flickData.value(static_cast<QWidget *>(object), nullptr);
    if (data == nullptr)
        return false;
    if (data->ignored.removeAll(event) > 0)
        return false;

    const QPoint pos = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress) {
        // Cleared before the signals, so a press handler can set it again; the next move copies it
        // into the record and the drag then scrolls nothing.
        scrollLock = false;
        if (mouseSignalsEnabled) {
            emit sigMousePress();
            emit sigMousePress(mouse);
        }
    } else if (type == QEvent::MouseMove) {
        if (mouseSignalsEnabled)
            emit sigMouseMove(mouse);
    } else {
        scrollLock = false;
        if (mouseSignalsEnabled)
            emit sigMouseRelease(mouse);
    }

    switch (data->state) {
    case FLICK_IDLE:
        if (type == QEvent::MouseButtonPress) {
            data->pressPos = pos;
        } else if (type == QEvent::MouseMove) {
            data->scrollLocked = scrollLock;
            dragStep(data, pos);
            // Either direction: a drag up or left must not end in a tap.
            const QPoint moved = pos - data->pressPos;
            if (std::abs(moved.x()) > dragThreshold || std::abs(moved.y()) > dragThreshold)
                data->state = FLICK_DRAGGING;
        } else {
            replayTap(object, data);
        }
        break;
    case FLICK_DRAGGING:
        if (type == QEvent::MouseMove) {
            data->scrollLocked = scrollLock;
            dragStep(data, pos);
        } else if (type == QEvent::MouseButtonRelease) {
            // The next press must start a fresh sample, or the pause since this release would
            // count as slow movement.
            data->sampleValid = false;
            data->state = FLICK_COASTING;
            startTicker();
        }
        break;
    case FLICK_COASTING:
        if (type == QEvent::MouseButtonPress) {
            // A press on a moving view keeps its speed, and the ticker scrolls on until the finger
            // rests or reverses.
            data->state = FLICK_CAUGHT;
            data->holdTiming = true;
            data->holdTime.start();
            updateSpeed(data, pos);
            data->pressPos = pos;
        } else if (type == QEvent::MouseButtonRelease) {
            data->resetSpeed();
            data->state = FLICK_IDLE;
        }
        break;
    case FLICK_CAUGHT:
        if (type == QEvent::MouseMove) {
            updateSpeed(data, pos);
            data->holdTime.restart();
            if (data->speed == QPoint(0, 0))
                data->state = FLICK_DRAGGING;
        } else if (type == QEvent::MouseButtonRelease) {
            data->sampleValid = false;
            data->holdTiming = false;
            data->state = FLICK_COASTING;
        }
        break;
    }
    data->lastPos = pos;
    return true;
}

void Flickable::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == ticker->timerId()) {
        int moving = 0;
        for (FlickData *data : std::as_const(flickData)) {
            if (data->state == FLICK_CAUGHT && data->holdTiming && data->holdTime.elapsed() > holdRestMs) {
                // A finger resting beyond holdRestMs takes hold of the content. Lifting it without
                // further movement coasts at speed zero and goes idle at the next tick, without a
                // tap.
                data->state = FLICK_DRAGGING;
                data->resetSpeed();
            }
            if (data->state != FLICK_COASTING && data->state != FLICK_CAUGHT)
                continue;
            const qint64 e = tickClock->elapsed();
            // Milliseconds times pixels per second over 1000: 15 ms at 800 give 12 pixels. At 33
            // the step rounds to 0, and when neither axis moves the coast ends.
            const int dx = qRound(float(qRound(float(e) * float(data->speed.x()))) / 1000.0f);
            const int dy = qRound(float(qRound(float(e) * float(data->speed.y()))) / 1000.0f);
            const bool moved = scrollBy(data, QPoint(dx, dy));
            if (moved == false || data->speed == QPoint(0, 0))
                data->state = FLICK_IDLE;
            else
                ++moving;
            // Friction takes off one pixel per second for each elapsed millisecond, so 800 becomes
            // 785 after 15 ms.
            data->speed = QPoint(Decay(data->speed.x(), e), Decay(data->speed.y(), e));
        }
        if (moving > 0)
            tickClock->start();
        else
            ticker->stop();
    }
    QObject::timerEvent(event);
}

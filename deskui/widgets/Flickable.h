// Finger scrolling with inertia for scroll areas: an event filter on their
// viewports. A drag moves the content, a release after a drag lets it
// coast, a touch without a drag is replayed to the viewport as a tap.
#pragma once

#include "FlickClock.h"

#include <QBasicTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>

class QMouseEvent;
class QWidget;

enum FlickState_e {
    FLICK_IDLE = 0,
    FLICK_DRAGGING = 1,
    FLICK_COASTING = 2,
    FLICK_CAUGHT = 3,
};

struct FlickData {
    void resetSpeed();
    void setMaxSpeed(int value);

    int state = FLICK_IDLE;
    QWidget *widget = nullptr;
    QPoint pressPos;
    QPoint lastPos;
    QPoint speed;
    FlickStamp sampleTime;
    QList<QEvent *> ignored;
    FlickStamp holdTime;
    bool scrollLocked = false;
    bool sampleValid : 1;
    bool holdTiming : 1;
    int maxSpeed = 2000;

    FlickData() : sampleValid(false), holdTiming(false) {}
};

class Flickable : public QObject {
    Q_OBJECT
public:
    explicit Flickable(QObject *parent);
    ~Flickable() override;

    void activateOn(QWidget *widget);
    void deactivateFrom(QWidget *widget);
    void setMaxFlickSpeed(int speed);
    bool eventFilter(QObject *object, QEvent *event) override;

    // Record of a registered viewport, or null.
    const FlickData *data(QWidget *viewport) const { return flickData.value(viewport, nullptr); }
    bool isTicking() const { return ticker->isActive(); }
    int tickerId() const { return ticker->timerId(); }

    bool scrollLock = false;
    QObject *lastViewport = nullptr;
    bool mouseSignalsEnabled = true;

signals:
    void sigMousePress();
    void sigMousePress(QMouseEvent *event);
    void sigMouseRelease(QMouseEvent *event);
    void sigMouseMove(QMouseEvent *event);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void updateSpeed(FlickData *data, const QPoint &pos);
    bool scrollBy(FlickData *data, const QPoint &delta);
    void dragStep(FlickData *data, const QPoint &pos);
    void replayTap(QObject *viewport, FlickData *data);
    void startTicker();

    QHash<QWidget *, FlickData *> flickData;
    QBasicTimer *ticker;
    FlickStamp *tickClock;
};

// Millisecond time source of the kinetic scrolling. Runs on the monotonic
// clock; tests replace it with a stepped clock.
#pragma once

#include <QtGlobal>

#include <functional>

qint64 FlickClockNow();
// Replaces the time source; an empty function restores the monotonic one.
void SetFlickClockSource(std::function<qint64()> source);

// Start time of an interval on that clock; null until started.
class FlickStamp {
public:
    bool isNull() const { return startMs < 0; }
    void start() { startMs = FlickClockNow(); }
    qint64 elapsed() const { return FlickClockNow() - startMs; }
    qint64 restart()
    {
        const qint64 now = FlickClockNow();
        const qint64 e = now - startMs;
        startMs = now;
        return e;
    }

private:
    qint64 startMs = -1;
};

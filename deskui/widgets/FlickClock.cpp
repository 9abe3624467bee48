/*
 * Reads milliseconds from an installed source or, when none is set, from a monotonic timer that
 * starts counting at its first reading.
 */
#include "FlickClock.h"

#include <QElapsedTimer>

namespace {

std::function<qint64()> &Source()
{
    static std::function<qint64()> source;
    return source;
}

qint64 MonotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

}  // namespace

qint64 FlickClockNow()
{
    return Source() ? Source()() : MonotonicMs();
}

void SetFlickClockSource(std::function<qint64()> source)
{
    Source() = std::move(source);
}

// The touch panel: the input device the touch controller's module registers
// ("touchdev"), found by its name in /proc/bus/input/devices and read
// without blocking on the 10 ms poll. Each complete report becomes a press,
// a move or a release of the left button at the panel's point mapped onto
// the panel window, handed to Qt as window-system input: Qt finds the widget
// under the point, keeps the pressed widget for the moves and the release,
// and makes double clicks from two taps.
#pragma once

#include "BoardDevice.h"

#include <QPointF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

class QWindow;

// Node ("/dev/input/event3") of the named device in a text of
// /proc/bus/input/devices; empty when it is not listed.
QString InputNodeOf(const QString &devicesText, const QString &name);

// A point of the panel (the module's range, 0..470 x 0..272) in a window of
// that size: the panel's corners on the window's corner pixels.
QPointF PanelToWindow(int x, int y, QSize window);

// Turns the panel's input events into finger steps, one per report.
class TouchDecoder {
public:
    enum Action { NoAction, Press, Move, Release };
    struct Step {
        Action action;
        int x, y;    // panel point
        quint64 ms;  // time of the report
    };

    // Takes one event; the end of a report gives its step (else NoAction).
    // A report with a point outside the panel is dropped, with one log line
    // for a run of them. After SYN_DROPPED (the device's queue overflowed)
    // the axes are unknown: a touch moves the finger only once the device
    // has given both again.
    Step feed(uint16_t type, uint16_t code, int32_t value, quint64 ms);
    // Nothing more came: a report left open is dropped with a log line.
    // True when one was.
    bool endOfInput();
    // The device went: the open report and the axes are forgotten; a
    // finger that was down is released where it was (NoAction when it was
    // up).
    Step lose(quint64 ms);
    bool down() const { return fingerDown; }

private:
    // The device's axes as last reported (known: reported since the device
    // was opened or last dropped events), and the point delivered last.
    int absX = 0, absY = 0;
    bool knownX = false, knownY = false;
    int fingerX = 0, fingerY = 0;
    bool fingerDown = false;
    // A report is being read; its touch button (-1: not in it).
    bool open = false;
    int touch = -1;
    bool outsideLogged = false;
};

class TouchReader : public BoardDevice {
public:
    // panelWindow: the window the panel covers (null while there is none).
    explicit TouchReader(std::function<QWindow *()> panelWindow);

    // Finds the device by its name and opens it.
    bool open() override;
    // Reads what waits and delivers it; returns the events read.
    int poll() override;
    QString node() const { return nodePath; }

private:
    void deliver(const TouchDecoder::Step &step);
    // The device went: one log line, the finger released, reopened later.
    void lost(const char *why, bool closeIt);

    std::function<QWindow *()> window;
    TouchDecoder decoder;
    QString nodePath;
    bool lostLogged = false;
    quint64 lastMs = 0;
};

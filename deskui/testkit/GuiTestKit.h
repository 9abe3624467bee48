// Test kit for GUI tests (offscreen platform, pinned font).
//
//   class MyScreenTest : public GuiTest {};   // screen: a shown 480 x 272 window
//   TEST_F(MyScreenTest, TapOpensRow) {
//       auto *button = new Rectangle(..., screen, ...);
//       SignalRecorder rec(button);
//       finger.tap({40, 60});
//       EXPECT_EQ(rec.names(), QStringList({"sigPressed", ...}));
//       GrabToPng(screen, "my_screen");        // <build>/screenshots/my_screen.png
//   }
// A QML scene is driven the same way: Finger finger(quickWindow) taps in
// scene coordinates, GrabToPng(quickWindow, "name") saves what it renders.
#pragma once

#include "SignalRecorder.h"

#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

// Readable values in test failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << '(' << p.x() << ", " << p.y() << ')';
}
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << '(' << r.x() << ", " << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}

class QApplication;
class Flickable;
class QQuickWindow;

// The one application object: offscreen platform, the UI font registered
// and pinned, the picture set loaded.
QApplication *GuiApp();

// Font every label uses in tests (the UI family at the given pixel size).
QFont PinnedFont(int pixelSize);

// One finger on a top-level widget, delivering the events in the order the
// touch panel produces them. Positions are in the top-level's coordinates;
// the widget under the press receives the following moves and the release
// (implicit grab), and unaccepted events travel to the parents.
// On a window (a QQuickWindow's scene) the events enter as window-system
// input, as the board's touch panel delivers them, positions in window
// coordinates; presses of different gestures lie a second apart, so two
// taps make a double click only through doubleTap().
class Finger {
public:
    explicit Finger(QWidget *top);
    explicit Finger(QWindow *window);
    // No target yet (assigned later).
    explicit Finger(std::nullptr_t) {}

    void press(QPoint pos);
    void move(QPoint pos);
    void release(QPoint pos);
    void release() { release(last); }
    // Press and release at one point.
    void tap(QPoint pos);
    // Tap, then the second press arriving as a double click, then release.
    void doubleTap(QPoint pos);
    // Press, let the 800 ms hold timers expire (on a window: those of the
    // scene's items), release.
    void pressAndHold(QPoint pos);
    // Moves in steps of at most 1 px along a straight line (not the start).
    void drag(QPoint from, QPoint to, int steps);
    // Other buttons.
    void pressButton(QPoint pos, Qt::MouseButton button);
    void releaseButton(QPoint pos, Qt::MouseButton button);

    QWidget *grabber() const { return target; }

private:
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons);
    void sendToWindow(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons);

    QWidget *top = nullptr;
    QPointer<QWindow> window;
    // The widget under the press; a receiver may delete it mid-touch.
    QPointer<QWidget> target;
    QPoint last;
};

// Fires every running press-and-hold timer (single-shot, 800 ms) of the
// widget and its descendants, as if 800 ms had passed. Returns the count.
int ExpireHoldTimers(QObject *root);
// Fires the running press-and-hold timers of the window's scene items
// (a QML mouse area's hold). Returns the count.
int ExpireHoldTimers(QQuickWindow *window);
// Fires every running single-shot timer of that interval under root.
int ExpireTimers(QObject *root, int intervalMs);
// Lets every running repeating timer of that interval under root tick the
// given number of times (a held spin arrow's 100 ms repeat). Returns the
// ticks delivered; a timer stopped by a tick gets no more.
int TickTimers(QObject *root, int intervalMs, int times);
// Fires the running timer called objectName under root once; false when
// none runs.
bool FireTimer(QObject *root, const QString &objectName);

// Sends one keypad key to the widget as the board's keypad delivers it: a
// press and a release with the key code and the text ("0".."9", "*", "#").
void PressKeypadKey(QWidget *target, QChar key);
// Key code of a keypad key: Qt::Key_0..Key_9, Key_Asterisk, Key_NumberSign.
int KeypadKeyCode(QChar key);

// Stepped millisecond clock for the kinetic scrolling; installed while it
// lives. tick() delivers one ticker period to a filter.
class SteppedClock {
public:
    explicit SteppedClock(qint64 startMs = 1000);
    ~SteppedClock();
    void advance(qint64 ms) { now += ms; }
    qint64 ms() const { return now; }
    // Advances 15 ms and runs the filter's ticker once; false when it was
    // not running.
    bool tick(Flickable *flick, qint64 ms = 15);

private:
    qint64 now;
};

// Delivers posted events (the kinetic filter's replayed taps).
void DeliverPosted();

// A list model of rows "Row 0", "Row 1", ... each 480 x rowHeight.
class QStandardItemModel;
QStandardItemModel *MakeRowModel(QObject *parent, int rows, int rowHeight);

// Grabs the widget into <build>/screenshots/<name>.png; returns the path
// or an empty string on failure.
QString GrabToPng(QWidget *widget, const QString &name);
// The same for what a Qt Quick window renders.
QString GrabToPng(QQuickWindow *window, const QString &name);

// A top-level widget that writes the touches it receives (after its
// children left them unaccepted) into a recorder as "parent.press@x,y".
class TouchSink : public QWidget {
public:
    TouchSink(SignalRecorder *recorder, QWidget *parent = nullptr) : QWidget(parent), rec(recorder) {}

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    SignalRecorder *rec;
};

// Fixture: the application, a shown 480 x 272 screen that records the
// touches reaching it, a finger on it and a recorder.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    SignalRecorder rec;
    TouchSink *screen = nullptr;
    Finger *fingerPtr = nullptr;
    Finger &finger() { return *fingerPtr; }
};

// Reads the board's input devices when they have something: a socket
// notifier on the device connection's wake descriptor (DevWakeFd) runs a
// pass of every reader when simboard raises a flag the readers watch, so
// an idle GUI does not wake. While a device is missing, or there is no wake
// descriptor, a 10 ms timer runs the passes (and the readers' attempts to
// open their devices again) as before.
#pragma once

#include <QObject>

#include <initializer_list>
#include <vector>

class BoardDevice;
class QSocketNotifier;
class QTimer;

class BoardInput : public QObject {
    Q_OBJECT
public:
    BoardInput(std::initializer_list<BoardDevice *> devices, QObject *parent = nullptr);
    ~BoardInput() override;

    // Opens the devices and reads what waits.
    void start();
    // A pass: drains the wake descriptor, polls every reader, and picks the
    // notifier or the timer for the next one.
    void pass();
    // True while the notifier, not the timer, brings the passes.
    bool woken() const { return notifier != nullptr; }

private:
    void arm();
    void dropNotifier();

    std::vector<BoardDevice *> devices;
    QSocketNotifier *notifier = nullptr;
    QTimer *timer = nullptr;
};

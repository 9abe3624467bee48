// A device of the board read when it wakes the GUI (BoardInput): its
// descriptor, and the attempts to open it again, every 100th poll (once a
// second on the 10 ms poll that runs while one is missing).
#pragma once

class BoardDevice {
public:
    BoardDevice() = default;
    virtual ~BoardDevice();
    BoardDevice(const BoardDevice &) = delete;
    BoardDevice &operator=(const BoardDevice &) = delete;

    // Opens the device; false when it is not there (poll retries now and
    // then).
    virtual bool open() = 0;
    // Reads what waits and delivers it; returns the events read.
    virtual int poll() = 0;
    bool isOpen() const { return fd >= 0; }

protected:
    // True when the device is open, or an attempt to open it is due and
    // succeeds.
    bool ready();
    void retryLater() { retryIn = kRetryPolls; }

    int fd = -1;

private:
    static const int kRetryPolls = 100;
    int retryIn = 0;
};

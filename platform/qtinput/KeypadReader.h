// The phone's keypad, hook switch and volume keys: events of /dev/keypad/0
// read without blocking on the 10 ms poll and sent as Qt key events to the
// focused widget, else the main window.
#pragma once

#include <QString>

#include <cstdint>

// The Qt key event of a keypad code: dial keys with their text, the hook as
// Key_F20, the programmable keys as Key_F1..Key_F19, the volume keys.
struct KeypadKey {
    bool known;
    int key;
    QString text;
};
KeypadKey MapKeypadCode(uint32_t code);

class KeypadReader {
public:
    KeypadReader() = default;
    ~KeypadReader();
    KeypadReader(const KeypadReader &) = delete;
    KeypadReader &operator=(const KeypadReader &) = delete;

    // Opens the device; false when it is not there (poll retries now and
    // then).
    bool open();
    // Delivers every event that waits; returns how many were read.
    int poll();
    bool isOpen() const { return fd >= 0; }

private:
    int fd = -1;
    int retryIn = 0;
};

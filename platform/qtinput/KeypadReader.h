// The phone's keypad, hook switch and volume keys: events of /dev/keypad/0
// read without blocking on the 10 ms poll and sent as Qt key events to the
// focused widget, else the main window.
#pragma once

#include "BoardDevice.h"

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

class KeypadReader : public BoardDevice {
public:
    bool open() override;
    // Delivers every event that waits; returns how many were read.
    int poll() override;
};

// What the status pages may answer for a driver (devio/DevWire.h): reads
// that find nothing while a poll bit is clear, and ioctls that only set a
// driver's state to their argument.
#pragma once

#include <cstddef>
#include <cstdint>

namespace simhw {

struct ReadRule {
    const char *device;  // the driver's character-device name
    uint8_t lead;
    uint32_t minLen;
    uint8_t checkLen;
    uint32_t checkOff, checkVal;
    unsigned bit;  // poll bit set while such a read finds something
    bool replay;   // the driver does something on every such read
};

// Poll bits a driver raises on every jiffy from its own timer: the pages
// answer them from the board clock.
struct ClockRule {
    const char *device;
    uint16_t bits;
};

struct SetRule {
    const char *device;
    uint32_t cmd;
    uint32_t len;
};

extern const ReadRule kReadRules[];
extern const size_t kReadRuleCount;
extern const ClockRule kClockRules[];
extern const size_t kClockRuleCount;
extern const SetRule kSetRules[];
extern const size_t kSetRuleCount;

// The handle is a node of that driver's device.
bool OfDevice(int h, const char *name);
// The clock bits of a handle's driver, 0 for none.
uint16_t ClockBits(int h);

}  // namespace simhw

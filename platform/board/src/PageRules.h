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

struct SetRule {
    const char *device;
    uint32_t cmd;
    uint32_t len;
};

extern const ReadRule kReadRules[];
extern const size_t kReadRuleCount;
extern const SetRule kSetRules[];
extern const size_t kSetRuleCount;

// The handle is a node of that driver's device.
bool OfDevice(int h, const char *name);

}  // namespace simhw

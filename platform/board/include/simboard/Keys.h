// Key codes of the keypad stand-in (/dev/keypad/0 events and the control
// socket's "key" command).
#pragma once

#include <cstdint>

namespace simhw::keys {
// Dial keys are their characters: '0'..'9', '*', '#'.
constexpr uint32_t kHook = 0x100;           // press: handset lifted, release: replaced
constexpr uint32_t kDss1 = 0x101;           // programmable keys 1..19: kDss1 + n - 1
constexpr uint32_t kVolumeUp = 0x120;
constexpr uint32_t kVolumeDown = 0x121;
constexpr uint32_t kFixed0 = 0x140;         // fixed function keys: kFixed0 + index
}  // namespace simhw::keys

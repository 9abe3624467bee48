#pragma once

#include <cstdint>
#include <vector>

namespace simdsp {

// Packets as they cross the rings, header included.
struct Packet {
    std::vector<uint8_t> bytes;
    bool network = false;
};

}  // namespace simdsp

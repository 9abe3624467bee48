// The simulated DSP's reading of the commands the host sends: for each
// category and opcode (or playback and record protocol) the length rule,
// the fields and their places. Every bit no field covers is reserved and
// must be 0.
//
//   simdsp::Command c;
//   std::string why = simdsp::DecodeCommand(packet, false, c);
//   if (why.empty()) use(c.field("param19"));
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace simdsp {

struct CommandField {
    uint64_t value = 0;
    uint64_t mask = 0;  // the value's bits the packet carries
};

struct Command {
    std::string name;      // e.g. "OpenChannelConfiguration"
    int channel = 0;
    int protocol = 0;
    int category = -1, opcode = -1, format = 0;
    std::map<std::string, CommandField> fields;
    std::vector<uint8_t> data;  // bytes the command carries as they are (voice, framer data)

    uint64_t field(const std::string &name) const;
    bool has(const std::string &name) const { return fields.count(name) != 0; }
};

// Decodes a packet taken from a transmit ring. Returns why it is
// malformed (wrong length, reserved bit set, unknown command), or "" with
// the command filled. Packets that are not commands (media) give "" and
// an empty name.
std::string DecodeCommand(const std::vector<uint8_t> &packet, bool network, Command &out);

}  // namespace simdsp

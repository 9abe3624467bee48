// simboard's view of the device-call wire records (devio/DevWire.h).
#pragma once

#include "devio/DevWire.h"

namespace simhw::proto {

// Each name here is only an alias for its DEVWIRE_ counterpart, so a change to the wire header
// reaches simboard's C++ code without a second table of values that could drift from it.
constexpr const char *kDevSocket = DEVWIRE_SOCKET;
constexpr const char *kControlSocket = DEVWIRE_CONTROL_SOCKET;
using Request = DevWireRequest_t;
using PollItem = DevWirePollItem_t;
using Reply = DevWireReply_t;
constexpr uint32_t kOpen = DEVWIRE_OPEN, kRead = DEVWIRE_READ, kWrite = DEVWIRE_WRITE, kIoctl = DEVWIRE_IOCTL,
                   kPoll = DEVWIRE_POLL, kClose = DEVWIRE_CLOSE, kMmap = DEVWIRE_MMAP,
                   kPage = DEVWIRE_PAGE, kWake = DEVWIRE_WAKE;
constexpr uint32_t kMaxPayload = DEVWIRE_MAX_PAYLOAD;

}  // namespace simhw::proto

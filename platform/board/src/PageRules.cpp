#include "PageRules.h"

#include "common/BoardIoctl.h"
#include "common/DspCmd.h"
#include "devio/DevWire.h"
#include "simkernel/Kernel.h"

namespace simhw {

// The DSP driver's host-event read (every one feeds the driver's watchdog
// of the phone's polls) and its network read that does not wait.
const ReadRule kReadRules[] = {
    { "kvAcDrv", AC_READ_HOST_EVENT, 1, 0, 0, 0, AC_DRV_POLL_HOST, true },
    { "kvAcDrv", AC_READ_NETWORK_PKT, sizeof(AcNetworkPktReq_t), 4, offsetof(AcNetworkPktReq_t, noWait), 1,
      AC_DRV_POLL_NETWORK, false },
};
const size_t kReadRuleCount = sizeof kReadRules / sizeof kReadRules[0];

// The tick device's flag.
const ClockRule kClockRules[] = { { "tickdev", TICKDEV_POLL_TICK } };
const size_t kClockRuleCount = sizeof kClockRules / sizeof kClockRules[0];

const SetRule kSetRules[] = { { "leddev", LEDDEV_IOCTL_SET_PATTERN, sizeof(LedPattern_t) } };
const size_t kSetRuleCount = sizeof kSetRules / sizeof kSetRules[0];
static_assert(sizeof(LedPattern_t) <= DEVWIRE_SET_MAX, "kept argument");

bool OfDevice(int h, const char *name)
{
    int major = KernelChrdevMajor(name);
    return major > 0 && KernelHandleDevice(h) >> 20 == (unsigned long)major;
}

uint16_t ClockBits(int h)
{
    uint16_t bits = 0;
    for (size_t k = 0; k < kClockRuleCount; k++)
        if (OfDevice(h, kClockRules[k].device))
            bits |= kClockRules[k].bits;
    return bits;
}

}  // namespace simhw

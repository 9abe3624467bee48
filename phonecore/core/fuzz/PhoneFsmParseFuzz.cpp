// The phone state machine's parsers of outside text: the watcher's report,
// the probe's output and the USB event line. The first byte picks one.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "core/IpMonitor.h"
#include "core/PhoneFsm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char *text = (const char *)data + 1;
    size_t len = size - 1;
    char mac[IP_CONFLICT_MAC_LEN] = {};
    switch (data[0] % 3) {
    case 0:
        ParseIpMonitorReport(text, len, mac);
        break;
    case 1:
        ParseArpingReply(text, len, mac);
        break;
    default: {
        /* As read from the event file: at most 254 characters. */
        char line[255] = {};
        memcpy(line, text, len < sizeof line - 1 ? len : sizeof line - 1);
        uint32_t event, device;
        ParseUsbEventLine(line, &event, &device);
        if (event > USB_EVENT_OTHER || device > USB_DEVICE_OTHER)
            __builtin_trap();
        break;
    }
    }
    if (strnlen(mac, sizeof mac) >= sizeof mac)
        __builtin_trap();
    return 0;
}

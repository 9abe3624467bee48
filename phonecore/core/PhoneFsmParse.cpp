/* Parsers of outside text the phone state machine reads: the watcher's
 * report, the probe's output and the USB event line. Each reads a bounded
 * part of its input into fixed fields. */
#include <string.h>

#include "core/IpMonitor.h"
#include "core/PhoneFsm.h"

namespace {

// MAC_TEXT_MAX keeps one byte of an IP_CONFLICT_MAC_LEN buffer free for the NUL that CopyMac adds.
enum { MAX_LINES = 5, MAC_TEXT_MAX = IP_CONFLICT_MAC_LEN - 1 };

/* Calls fn(line, length) for each of the first 5 lines of text. */
template <class F> void ForFirstLines(const char *text, size_t len, F fn)
{
    size_t pos = 0;
    for (int n = 0; n < MAX_LINES && pos < len; n++) {
        const char *nl = static_cast<const char *>(memchr(text + pos, '\n', len - pos));
        // A last line without a newline still counts and runs to the end of the text.
        size_t end = nl ? (size_t)(nl - text) : len;
        fn(text + pos, end - pos);
        pos = end + 1;
    }
}

// mac must hold IP_CONFLICT_MAC_LEN bytes; longer text is cut, and the result is always
// terminated.
void CopyMac(char *mac, const char *from, size_t n)
{
    if (n > MAC_TEXT_MAX)
        n = MAC_TEXT_MAX;
    memcpy(mac, from, n);
    mac[n] = 0;
}

bool Contains(const char *s, size_t n, const char *what)
{
    size_t w = strlen(what);
    // Written as i + w <= n because n - w would wrap round when the line is shorter than the word.
    for (size_t i = 0; i + w <= n; i++)
        if (memcmp(s + i, what, w) == 0)
            return true;
    return false;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == 0;
}

}  // namespace

// mac is left as it was when no line matches, and a later MAC line overwrites an earlier one. For
// "MAC= AA:BB\r" the '=' is at 3, the blank at 4 is skipped, and the value runs from 5 up to the
// '\r'.
void ParseIpMonitorReport(const char *text, size_t len, char *mac)
{
    ForFirstLines(text, len, [mac](const char *line, size_t n) {
        const char *eq = static_cast<const char *>(memchr(line, '=', n));
        if (!eq || eq == line)
            return;
        size_t v = (size_t)(eq - line) + 1;
        while (v < n && IsBlank(line[v]))
            v++;
        size_t e = v;
        while (e < n && !IsBlank(line[e]))
            e++;
        if (e == v)
            return;
        // The key has to be exactly "MAC": the length test rejects "XMAC=" and also keeps memcmp
        // inside the line.
        if ((size_t)(eq - line) == 3 && memcmp(line, "MAC", 3) == 0)
            CopyMac(mac, line + v, e - v);
    });
}

void ParseArpingReply(const char *text, size_t len, char *mac)
{
    ForFirstLines(text, len, [mac](const char *line, size_t n) {
        if (!Contains(line, n, "from"))
            return;
        const char *open = static_cast<const char *>(memchr(line, '[', n));
        if (!open)
            return;
        size_t from = (size_t)(open - line) + 1;
        const char *close = static_cast<const char *>(memchr(line + from, ']', n - from));
        // Without a closing bracket the rest of the line is taken, and CopyMac limits it.
        CopyMac(mac, line + from, close ? (size_t)(close - line) - from : n - from);
    });
}

void ParseUsbEventLine(const char *line, uint32_t *event, uint32_t *device)
{
    *event = strstr(line, "ADD") ? USB_EVENT_ADD : strstr(line, "REMOVE") ? USB_EVENT_REMOVE : USB_EVENT_OTHER;
    // The device is the whole first word. For "WIFI ADD" n is 4, which matches "WIFI"; a first
    // word "WIFI2" gives 5 and stays USB_DEVICE_OTHER.
    size_t n = strcspn(line, " \r\n");
    static const struct { const char *name; uint32_t code; } kDevices[] = {
        { "WIFI", USB_DEVICE_WIFI }, { "SERIAL_BRIDGE", USB_DEVICE_SERIAL_BRIDGE }, { "MSD", USB_DEVICE_MSD } };
    *device = USB_DEVICE_OTHER;
    for (const auto &d : kDevices)
        if (strlen(d.name) == n && strncmp(line, d.name, n) == 0)
            *device = d.code;
}


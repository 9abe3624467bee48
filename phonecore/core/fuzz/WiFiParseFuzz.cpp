// The Wi-Fi port's parsers of tool output: the site survey listing and the
// supplicant's status.
#include <cstdint>

#include "core/WiFiPort.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WiFiScanResultInfo_t table[WIFI_MAX_SCAN_RESULTS];
    int n = WiFiParseSurvey(reinterpret_cast<const char *>(data), size, table);
    if (n < 0 || n > WIFI_MAX_SCAN_RESULTS)
        __builtin_trap();
    for (int i = 0; i < n; i++) {
        if (table[i].ssId[sizeof table[i].ssId - 1] != 0 || table[i].authMode > 3)
            __builtin_trap();
    }
    WiFiParseStatus(reinterpret_cast<const char *>(data), size);
    return 0;
}

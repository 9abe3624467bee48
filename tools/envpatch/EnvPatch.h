// Boot-loader environment tool: writes the phone's MAC address (of esw0)
// into the prepared environment image in place of the placeholder address,
// flashes the image into the environment partition, erases the application
// partition, leaves a marker and reboots.
#pragma once

#include <stddef.h>
#include <stdint.h>

constexpr size_t kEnvImageMax = 524288;  // bytes of the image read and patched
constexpr size_t kEnvMacLen = 17;        // "xx:xx:xx:xx:xx:xx"
extern const char kEnvPlaceholder[];     // "00:79:cd:43:34:01"

// Offset of the first placeholder within buf[0..len), or -1.
long EnvFindPlaceholder(const uint8_t *buf, size_t len);
// Replaces the first placeholder with the 17 characters of mac (no
// terminator copied); its offset, or -1 with buf unchanged.
long EnvPatchBuffer(uint8_t *buf, size_t len, const char *mac);

// The pause before the reboot; tests replace it. NULL restores sleep(3).
typedef void (*EnvSleep_t)(unsigned seconds);
void SetEnvPatchSleep(EnvSleep_t sleepFn);

// The program: 0 after a reboot was asked for, 1 on a failure (nothing
// flashed or a flash step failed; an "Error:" line says which).
int EnvPatchMain(void);

// The placeholder search and patch over any bytes: the first placeholder,
// and only its 17 bytes, are replaced.
#include <cstring>
#include <vector>

#include "EnvPatch.h"

// Each input is the whole buffer, with no header or length field, and a trap is how a broken
// promise is reported.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An empty mac is enough here: with no match, no character of it may be needed.
    if (size == 0)
        return EnvPatchBuffer(nullptr, 0, "") == -1 ? 0 : (__builtin_trap(), 0);
    // Longer inputs are cut, not rejected, so they still test the largest size.
    if (size > kEnvImageMax)
        size = kEnvImageMax;
    std::vector<uint8_t> buf(data, data + size);
    const char mac[] = "0a:1b:2c:3d:4e:5f";
    long at = EnvPatchBuffer(buf.data(), buf.size(), mac);
    if (at < 0) {
        if (memcmp(buf.data(), data, size) != 0 || memmem(data, size, kEnvPlaceholder, kEnvMacLen))
            __builtin_trap();
        return 0;
    }
    // The searched range stops one byte before the match ends, so a hit could only be an earlier
    // placeholder.
    if ((size_t)at + kEnvMacLen > size || memcmp(data + at, kEnvPlaceholder, kEnvMacLen) != 0 ||
        memmem(data, (size_t)at + kEnvMacLen - 1, kEnvPlaceholder, kEnvMacLen))
        __builtin_trap();
    for (size_t i = 0; i < size; i++) {
        bool inside = i >= (size_t)at && i < (size_t)at + kEnvMacLen;
        if (buf[i] != (inside ? (uint8_t)mac[i - (size_t)at] : data[i]))
            __builtin_trap();
    }
    return 0;
}

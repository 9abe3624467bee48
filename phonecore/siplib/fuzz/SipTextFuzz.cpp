// Feeds received texts (SDP key material, key lifetimes, addresses) to the
// library's parsers and address builder.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "SipLibInt.h"

namespace {

int Quiet(const char *) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The fuzzer calls this function many times in one process; the library is set up on the first
    // call only.
    static bool ready = false;
    if (!ready) {
        SIPLib_Init();
        SipDebugHandler_t h = {Quiet};
        SIPLIb_SetDebugCallback(&h);
        SIPLib_SetSysIP("192.168.1.20", "255.255.255.0");
        ready = true;
    }
    std::string text(reinterpret_cast<const char *>(data), size);
    // The parsers take C strings, so the text ends at the first NUL. Without one, find gives npos
    // and substr keeps everything.
    text = text.substr(0, text.find('\0'));

    // The decoder gets a writable copy, so the parsers below still see the received text.
    std::string b64 = text;
    ConvertBase64ToOctet(&b64[0]);

    uint64_t lifetime = 0;
    ParseSrtpMKLifeTime(text.c_str(), &lifetime);
    ChkValidIP(text.c_str());
    CheckSameSubnet(text.c_str());

    size_t cut = text.find('|');
    std::string user = text.substr(0, cut);
    std::string host = cut == std::string::npos ? "" : text.substr(cut + 1);
    char out[64] = "";
    // The input's length picks the variants: 20 bytes give 2, 2, port 140 and 0.
    SipEncodeAddr(static_cast<uint8_t>(size % 9), static_cast<uint8_t>(size % 3), "\"d\"", user.c_str(),
                  host.c_str(), static_cast<uint16_t>(size * 7), out, sizeof out, static_cast<uint32_t>(size % 4),
                  0);

    // The length parameter is a uint8_t, so 256 would become 0. Base64 makes 340 characters of 255
    // octets, hence a buffer larger than the input.
    if (size <= 255) {
        uint8_t buf[2 * 255 + 4];
        memcpy(buf, data, size);
        ConvertOctetToBase64(buf, static_cast<uint8_t>(size));
    }
    return 0;
}

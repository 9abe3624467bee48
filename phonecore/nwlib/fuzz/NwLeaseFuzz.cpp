// The network library's parsers of outside text: the lease file and the
// kernel route table.
#include <cstdint>
#include <cstring>
#include <string>

#include "NwLibInt.h"

extern "C" int DebugPrint(unsigned int, const char *, ...)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DhcpAttr_t rec;
    NwParseLease(reinterpret_cast<const char *>(data), size, &rec);
    if (rec.dnsCount > 2 || rec.serverCount > NW_MAX_LEASE_SERVERS || strlen(rec.ipAddr) >= sizeof rec.ipAddr)
        __builtin_trap();
    std::string text(reinterpret_cast<const char *>(data), size);
    char gateway[NW_ADDR_TEXT_LEN] = "";
    NwParseRouteText(text.c_str(), gateway);
    return 0;
}

/*
 * Answers the phone-state and network calls of the code under test from the one global links
 * object, and turns queued GUI messages into values a test can compare. A test sets the fields of
 * links before it runs the code and reads the call counter afterwards. The object outlives a
 * single test, so a fixture that depends on it has to call Reset first.
 */
#include "AcTestKit.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "common/UiMsg.h"

namespace actest {

Links links;

std::vector<UiCall> UiQueue::Take()
{
    return queue_.TakeCalls();
}

// Reads in host byte order; memcpy avoids an unaligned access. Data too short for four bytes gives
// 0, which looks the same as a stored 0.
uint32_t U32(const std::vector<uint8_t> &data, size_t off)
{
    uint32_t v = 0;
    if (off + 4 <= data.size())
        memcpy(&v, data.data() + off, 4);
    return v;
}

std::vector<uint32_t> StatusCodes(const std::vector<UiCall> &calls)
{
    std::vector<uint32_t> codes;
    for (const auto &call : calls)
        for (const auto &item : call)
            if (item.msgType == MSG_TYPE_SYSINFO && item.ie == IE_SYSINFO_AUTO_CNFG)
                codes.push_back(U32(item.data));
    return codes;
}

std::string ReadText(const std::string &hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

NwHttpServer_t NwServer(const std::string &addr, uint32_t port)
{
    NwHttpServer_t s;
    memset(&s, 0, sizeof s);
    strncpy(s.addr, addr.c_str(), sizeof s.addr - 1);
    s.port = port;
    return s;
}

const char kRequestMac[] = "0011223344ab";

// Fills all five texts because StartAutoCnfg refuses a request in which one is empty; tests blank
// one at a time.
AutoCnfg_t StartRequest()
{
    AutoCnfg_t r;
    memset(&r, 0, sizeof r);
    strcpy(r.type, "KV3000");
    strcpy(r.sysVer, "V02R05");
    strcpy(r.mac, kRequestMac);
    strcpy(r.langVer, "V01R00");
    strcpy(r.serMac, "0");
    return r;
}

}  // namespace actest

using actest::links;

extern "C" uint32_t GetPhoneState(void)
{
    return links.phoneState;
}

extern "C" void HandleAutoCnfgErrResp(void)
{
    links.errRespCalls++;
}

extern "C" int NW_GetHttpAddressCount(uint8_t *count)
{
    *count = (uint8_t)links.nwServers.size();
    return 1;
}

// An entry with an empty address is refused like an index past the end, so fewer entries may be
// readable than NW_GetHttpAddressCount reports.
extern "C" int NW_GetHttpAddress(NwHttpServer_t *entry, uint8_t index)
{
    if (index >= links.nwServers.size() || !links.nwServers[index].addr[0])
        return 0;
    *entry = links.nwServers[index];
    return 1;
}

// The rest of the network library as start-up, the main loop and the call
// control call it.
extern "C" int NW_Init(NwStateCallBack_t, const char *) { return 1; }
extern "C" int NW_SetInterfaceName(const char *) { return 1; }
extern "C" void NW_StopDiscovery(void) {}
extern "C" int NW_GetProductMacAddress(char *out)
{
    // Zero-filling first keeps the text terminated when the copy is cut.
    memset(out, 0, NW_MAC_TEXT_LEN);
    strncpy(out, links.productMac.c_str(), NW_MAC_TEXT_LEN - 1);
    return 1;
}
extern "C" void NW_ProcLeaseEvents(void) {}
// The SIP glue's read of the phone's address.
extern "C" int NW_GetWanPortInfo(WanPortInfo_t *info)
{
    memset(info, 0, sizeof *info);
    return 1;
}

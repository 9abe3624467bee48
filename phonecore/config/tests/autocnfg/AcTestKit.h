// Test kit of the provisioning modules: the GUI's end of the message queue
// (decoded into items) and recording stand-ins of the phone state machine
// and the network library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UiTestQueue.h"
#include "config/AutoCnfg.h"
#include "core/CoreLinks.h"

namespace actest {

using ::UiItem;
using ::UiCall;

// A private queue attached as the daemon's ipcMsgId for the test's life.
class UiQueue {
public:
    // Calls sent since the last Take, oldest first.
    std::vector<UiCall> Take();

private:
    TestUiQueue queue_;
};

struct Links {
    uint32_t phoneState = 13;             // GetPhoneState
    int errRespCalls = 0;                 // HandleAutoCnfgErrResp
    std::vector<NwHttpServer_t> nwServers; // NW_GetHttpAddress
    std::string productMac;               // NW_GetProductMacAddress
    void Reset() { *this = Links(); }
};
extern Links links;

uint32_t U32(const std::vector<uint8_t> &data, size_t off = 0);
// The provisioning status codes (system information IE 2) among the calls.
std::vector<uint32_t> StatusCodes(const std::vector<UiCall> &calls);
// A whole file of the host ("" when it cannot be read).
std::string ReadText(const std::string &hostPath);
NwHttpServer_t NwServer(const std::string &addr, uint32_t port);

// MAC address of StartRequest.
extern const char kRequestMac[];
// A valid start request of a full run: KV3000, V02R05, language V01R00,
// MAC kRequestMac, no server MAC ("0").
AutoCnfg_t StartRequest();

}  // namespace actest

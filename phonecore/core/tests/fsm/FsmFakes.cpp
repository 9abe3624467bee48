/*
 * Runs the phone state machine in tests with the SIP, media, network, Wi-Fi and provisioning
 * functions replaced by fakes. Fakes for actions note their call, and fakes for queries answer
 * from fsmFakes, which a test fills beforehand. FsmTest::SetUp brings the fakes and the machine's
 * globals to a known start; a test then picks a state with Put, advances with Pass or Step, and
 * compares the notes it gets from TakeCalls.
 */
#include "FsmFakes.h"

#include "FakeLinks.h"

#include <cstdio>
#include <cstring>

#include "config/NwCnfgStore.h"
#include "core/IpMonitor.h"
#include "core/Led.h"
#include "core/Pcap.h"
#include "core/PhoneFsm.h"
#include "core/PhoneMain.h"
#include "core/SysTimer.h"

FsmFakes fsmFakes;

void FsmFakes::Reset()
{
    *this = FsmFakes();
    snprintf(wan.ipAddr, sizeof wan.ipAddr, "127.0.0.1");
    snprintf(wan.subnetMask, sizeof wan.subnetMask, "255.0.0.0");
    snprintf(wan.macAddr, sizeof wan.macAddr, "00:1a:2b:3c:4d:5e");
}

std::vector<std::string> TakeCalls()
{
    std::vector<std::string> out;
    // Swapping empties the shared list, so each call returns only what was noted since the last
    // one.
    out.swap(fakeLinks.calls);
    return out;
}

uint32_t U32(const std::vector<uint8_t> &data, size_t off)
{
    // Data too short for four bytes at off gives 0xffffffff instead of a read past the end: six
    // bytes allow off 2 but not 3.
    return off + 4 <= data.size() ? UiMsgGetU32(data.data() + off) : 0xffffffffu;
}

std::vector<std::string> ItemKeys(const std::vector<UiCall> &calls)
{
    std::vector<std::string> keys;
    for (const auto &call : calls)
        for (const auto &item : call)
            keys.push_back(std::to_string(item.msgType) + "/" + std::to_string(item.ie) + "/" +
                           std::to_string(item.subIe));
    return keys;
}

const UiItem *FindItem(const std::vector<UiCall> &calls, uint8_t type, uint8_t ie)
{
    for (const auto &call : calls)
        for (const auto &item : call)
            if (item.msgType == type && item.ie == ie)
                return &item;
    return nullptr;
}

void FsmTest::SetUp()
{
    fsmFakes.Reset();
    fakeLinks.Reset();
    fakeLinks.productMac = "00:1a:2b:3c:4d:5e";
    // The timer table is global, so timers left by an earlier test would fire during this one's
    // steps.
    for (uint32_t i = 0; i < MAX_SYS_TIMERS; i++)
        StopTimer(i);
    memset(&nwCnfg, 0, sizeof nwCnfg);
    memset(&wifiPortCnfg, 0, sizeof wifiPortCnfg);
    memset(&wifiPortInfo, 0, sizeof wifiPortInfo);
    memset(&autoCnfg, 0, sizeof autoCnfg);
    wiFiSipDistructRequiredFlag = 1;
    rebootFlag = 0;
    sysFailFlag = 0;
    InitPhoneInfo();
    // Set after InitPhoneInfo, so these values hold whatever that call stores.
    lanEthLinkPresentFlag = 1;
    lastNwState = 0;
    prevPhStateBeforeLinkDown = PH_STATE_NW_DISCOVERY;
    connectionBreakFlag = 0;
    reconfigTimerId = TIMER_INDEX_NONE;
    StopLanEthLinkTimer();
    phState = PH_STATE_MAX;
}

void FsmTest::TearDown()
{
    StopIpMonitor();
    StopPcap();
}

void FsmTest::Put(uint32_t state)
{
    // Assigns the state directly, so nothing tied to a regular state change runs.
    phState = (int)state;
}

void FsmTest::Pass(int n)
{
    for (int i = 0; i < n; i++)
        ProcPhFsm();
}

void FsmTest::Step(int n)
{
    for (int i = 0; i < n; i++)
        StepSysTimerTable();
}

void FsmTest::WriteWired(const NwCnfg_t &rec)
{
    // WriteNwCnfgFile takes a pointer to non-const data, so it gets a copy and the caller's record
    // stays as it was.
    NwCnfg_t copy = rec;
    WriteNwCnfgFile(&copy);
}

extern "C" {
/* SIP glue and library. */
int ConstuctSipLibStack(void) { Note("ConstuctSipLibStack"); return fsmFakes.stackOk; }
void DestructSipLibStack(void) { Note("DestructSipLibStack"); }
void SendSipLibRegisterRequest(void) { Note("Register"); }
void SendSipLibUnregisterRequest(void) { Note("Unregister"); }
int ChkSipLibTrunkIsActive(void) { return fsmFakes.trunkActive; }
int ChkSipLibAutoConfigReq(void) { return fsmFakes.autoCnfgReq; }
int SIPLib_IsTrunkActive(uint8_t, uint8_t *brk)
{
    *brk = fsmFakes.connectionBreak;
    // A break is reported once: the next query finds 0 until a test sets it again.
    fsmFakes.connectionBreak = 0;
    return fsmFakes.trunkActive;
}
/* Call state machine and media glue. */
void SoftDisConnectCall(void) { Note("SoftDisConnectCall"); }
void InitMediaLibTone(CptType_e t) { Note("InitMediaLibTone %u", (unsigned)t); }
void SetMediaQos(unsigned char t) { Note("SetMediaQos %u", t); }
void Media_SetIntefaceIp(const char *ip) { Note("Media_SetIntefaceIp %s", ip); }
/* Network library. */
int NW_StartDiscovery(void) { Note("NW_StartDiscovery"); return 1; }
int NW_GetLinkStatus(void) { return fsmFakes.link; }
// out needs room for 18 bytes, the 17 characters of the address and the terminator.
int NW_GetMacAddress(char *out) { snprintf(out, 18, "%s", fsmFakes.wan.macAddr); return 1; }
int NW_GetWanPortInfo(WanPortInfo_t *info) { *info = fsmFakes.wan; return 1; }
/* Wi-Fi port (the rest is in FakeLinks). */
WiFiPortInfo_t wifiPortInfo;
uint8_t wiFiSipDistructRequiredFlag = 1;
void StartWiFiNw(void) { Note("StartWiFiNw"); }
void StopWiFiNw(void) { Note("StopWiFiNw"); }
void StopWiFiStatusTimer(void) { Note("StopWiFiStatusTimer"); }
/* Provisioning. */
AutoCnfg_t autoCnfg;
int StartAutoCnfg(AutoCnfg_t *req)
{
    Note("StartAutoCnfg");
    // Stores a copy, so a test sees the request as it was at the call, even if the caller changes
    // it later.
    fsmFakes.startRequests.push_back(*req);
    return 1;
}
void AbortAutoCnfg(void) { Note("AbortAutoCnfg"); }
void SetAutoCnfgPrimaryServer(char *addr, unsigned long *port, unsigned char type)
{
    Note("SetAutoCnfgPrimaryServer %s %lu %u", addr, *port, type);
}
void PreparePreferedAutoCnfgServerList(void) { Note("PreparePreferedAutoCnfgServerList"); }
int UpdateAutoCnfgServerAddr(void) { Note("UpdateAutoCnfgServerAddr"); return 1; }
}

/* Stand-ins for the modules of the daemon that are not built yet. Each is a
 * weak definition: the module's own definition replaces it at link time.
 * Initialisers report failure, queues refuse events, tasks do nothing. */
#include "core/CoreLinks.h"

#define PENDING extern "C" __attribute__((weak))

PENDING void InitPhoneInfo(void) {}
PENDING uint32_t GetPhoneState(void) { return PH_STATE_NW_CNFG; }
PENDING void ProcPhStateChange(uint32_t) {}
PENDING void ProcPhFsm(void) {}
PENDING void NwStateChangeCallBack(uint32_t) {}
PENDING void SetPhoneCnfgRefreshed(void) {}
PENDING void HandleAutoCnfgErrResp(void) {}
PENDING void UsbDeviceEventHandler(int) {}
PENDING void IpConflictEventHandler(int) {}
PENDING void LocalNetworkMenuExit(NwCnfg_t *) {}
PENDING void LocalWiFiMenuExit(uint32_t) {}

PENDING void ProcPcapRunmodeTask(void) {}
PENDING void StartPcap(void) {}
PENDING void StopPcap(void) {}

/* The PBX command reception's reconfiguration commands: the phone state
 * machine's. */
PENDING void ProcRecnfgMsgType(uint8_t) {}


// The phone state machine and packet capture doing nothing, for tests of
// other modules that link the daemon's start-up but not the machine. Each is
// weak: a test records what it needs with its own definitions.
#include "core/CoreLinks.h"

#define STAND_IN extern "C" __attribute__((weak))

STAND_IN void InitPhoneInfo(void) {}
STAND_IN uint32_t GetPhoneState(void) { return PH_STATE_NW_CNFG; }
STAND_IN void ProcPhStateChange(uint32_t) {}
STAND_IN void ProcPhFsm(void) {}
STAND_IN void NwStateChangeCallBack(uint32_t) {}
STAND_IN void SetPhoneCnfgRefreshed(void) {}
STAND_IN void HandleAutoCnfgErrResp(void) {}
STAND_IN void UsbDeviceEventHandler(int) {}
STAND_IN void IpConflictEventHandler(int) {}
STAND_IN int LocalNetworkMenuExit(NwCnfg_t *) { return 1; }
STAND_IN void LocalWiFiMenuExit(uint32_t) {}
STAND_IN void ProcRecnfgMsgType(uint8_t) {}
STAND_IN void ProcPcapRunmodeTask(void) {}
STAND_IN void StartPcap(void) {}
STAND_IN void StopPcap(void) {}

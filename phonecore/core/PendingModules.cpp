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
PENDING uint8_t IsPhoneHandSetOffHook(void) { return 0; }

PENDING void InitCallFsm(void) {}
PENDING void ProcCallFsm(void) {}
PENDING int PostEvCallFsm(CallEv_t *) { return 0; }
PENDING uint32_t GetCallFsmState(void) { return 0; }
PENDING uint32_t GetCallFsmCallType(void) { return 0; }
PENDING void SetCallFsmDigitAck(uint8_t) {}

PENDING void StopRingTest(uint8_t) {}
PENDING void DisConnectRoomMointerCall(void) {}
PENDING void SetPhAudioPath(uint32_t) {}
PENDING void DispatchHookEvent(uint8_t, uint8_t, uint8_t) {}
PENDING void ProcessRingerPara(RingerCnfg_t *, uint8_t, uint8_t) {}
PENDING void ProcMenuAccessRequest(void) {}
PENDING void PlayAlertTone(void) {}
PENDING void ProcDialToneSignal(uint8_t) {}
extern "C" {
__attribute__((weak)) uint8_t ringMuteFlag = 0;
}

PENDING int InitMediaLib(void) { return 0; }
PENDING void ProcMediaLibTask(void) {}
PENDING void SetMediaLibHeadSetFlag(uint8_t) {}
PENDING void SetMediaLibDebugPara(const char *, uint16_t, uint8_t, uint8_t) {}
PENDING void SetMediaLibVolume(uint32_t, uint8_t, uint8_t) {}
PENDING int GetMediaLibAudioPath(uint32_t *) { return 0; }
PENDING uint8_t GetMediaLibVolume(void) { return 0; }
PENDING void IncrementMediaLibVolume(void) {}
PENDING void DecrementMediaLibVolume(void) {}
PENDING void SetMediaDtmfTonePlayFlag(uint8_t) {}

PENDING int InitSipLib(void) { return 0; }
PENDING void ProcSipLibTask(void) {}
PENDING void SetSipLibDebugPara(uint8_t) {}

PENDING void ProcPcapRunmodeTask(void) {}
PENDING void StartPcap(void) {}
PENDING void StopPcap(void) {}

PENDING void SendAddBuddyListInfo(const uint8_t *) {}
PENDING void SendRemoveBuddyListInfo(const uint8_t *) {}
PENDING void SendAllBuddyListInfo(void) {}
PENDING void SendAddBlfListInfo(const uint8_t *) {}
PENDING void SendRemoveBlfListInfo(const uint8_t *) {}


/* Operations of the daemon's other modules that start-up, the main loop and
 * the GUI bridge call. Modules not built yet have stand-in definitions in
 * PendingModules.cpp that report failure or do nothing; a module's real
 * definition replaces its stand-in at link time. */
#ifndef CORE_CORELINKS_H
#define CORE_CORELINKS_H

#include <stdint.h>

#include "common/DeviceCnfg.h"
#include "common/NwCnfg.h"
#include "config/AutoCnfg.h"
#include "core/CallCtl.h"
#include "nwlib/NwLib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Phone state machine. */
enum { PH_STATE_WIFI_DONGLE_NOT_CONNECTED = 0, PH_STATE_WIFI_NOT_CNFG = 1, PH_STATE_WIFI_DISCONNECTING = 3,
       PH_STATE_WIFI_CONNECTING = 4, PH_STATE_WIFI_SCAN_COMP_WAIT = 6, PH_STATE_NW_CNFG = 8, PH_STATE_RUNNING = 13 };
void InitPhoneInfo(void);
uint32_t GetPhoneState(void);
void ProcPhStateChange(uint32_t state);
void ProcPhFsm(void);
void NwStateChangeCallBack(uint32_t state);
void SetPhoneCnfgRefreshed(void);
void UsbDeviceEventHandler(int sig);
void IpConflictEventHandler(int sig);
void LocalNetworkMenuExit(NwCnfg_t *rec);
/* The Wi-Fi port took new settings (types 0-2) or leaves its network (3). */
void LocalWiFiMenuExit(uint32_t type);
void ProcRecnfgMsgType(uint8_t cmd);

/* Packet capture. */
void ProcPcapRunmodeTask(void);
void StartPcap(void);
void StopPcap(void);

/* BLF and presence (records as the GUI sends them). */
void SendAddBuddyListInfo(const uint8_t *rec);
void SendRemoveBuddyListInfo(const uint8_t *rec);
void SendAllBuddyListInfo(void);
void SendAddBlfListInfo(const uint8_t *rec);
void SendRemoveBlfListInfo(const uint8_t *rec);

/* Wi-Fi port. */
void InitWiFiPort(void);
void StartWiFiStatusTimer(void);
uint8_t IsWiFiDongleConnected(void);
void SetWiFiPendingNw(const WifiNwCnfg_t *nw);
void ProcWiFiPortParaChng(uint8_t type, WiFiPortCnfg_t *rec);
void ProcWiFiScanReqest(void);
void ProcWiFiJoinRequest(const WifiNwCnfg_t *nw);
void ProcWiFiDisConnectRequest(void);
void ProcWiFiConnectRequest(void);
void ProcWiFiCancelRequest(uint8_t what);

/* Phone state machine inputs: a provisioning failure that needs a new run. */
void HandleAutoCnfgErrResp(void);

#ifdef __cplusplus
}
#endif

#endif

/* Operations of the daemon's other modules that start-up, the main loop and
 * the GUI bridge call. */
#ifndef CORE_CORELINKS_H
#define CORE_CORELINKS_H

#include <stdint.h>

#include "common/BlfPresence.h"
#include "common/DeviceCnfg.h"
#include "common/NwCnfg.h"
#include "config/AutoCnfg.h"
#include "core/CallCtl.h"
#include "core/IpMonitor.h"
#include "core/Pcap.h"
#include "core/PhoneFsm.h"
#include "core/WiFiPort.h"
#include "nwlib/NwLib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* BLF and presence (records as the GUI sends them). */
void SendAddBuddyListInfo(const uint8_t *rec);
void SendRemoveBuddyListInfo(const uint8_t *rec);
void SendAllBuddyListInfo(void);
void SendAddBlfListInfo(const BlfSubInfo_t *rec);
void SendRemoveBlfListInfo(const BlfSubInfo_t *rec);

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

#ifdef __cplusplus
}
#endif

#endif

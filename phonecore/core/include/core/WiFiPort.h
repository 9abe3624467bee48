/* Wi-Fi port: the USB Wi-Fi adapter's association (through the WPA
 * supplicant), site survey in a worker thread, signal strength, and the
 * GUI's Wi-Fi requests. */
#ifndef CORE_WIFIPORT_H
#define CORE_WIFIPORT_H

#include <stddef.h>
#include <stdint.h>

#include "common/NwCnfg.h"

#ifdef __cplusplus
extern "C" {
#endif

#define WIFI_INTERFACE "ra0"
#define WIFI_SUPPLICANT_CONF "/etc/wpa_supplicant/wpa_supplicant.conf"
#define WIFI_MAX_SCAN_RESULTS 20

typedef struct {
    uint8_t adapterPresent;
    uint8_t connected;
    uint8_t joinPending;
    uint8_t scanFlag;
    char currentSsid[WIFI_SSID_LEN];
    uint8_t spare[3];
    WifiNwCnfg_t pendingNw;
    WiFiWpsReq_t wps;
} WiFiPortInfo_t;

extern WiFiPortInfo_t wifiPortInfo;
extern uint8_t wiFiSipDistructRequiredFlag;

void InitWiFiPort(void);
void StartWiFiNw(void);
void StopWiFiNw(void);
void StartWiFiStatusTimer(void);
void StopWiFiStatusTimer(void);
void StartWiFiWps(void);
uint8_t IsWiFiDongleConnected(void);
void SetWiFiPendingNw(const WifiNwCnfg_t *nw);
void ProcWiFiScanReqest(void);
void ProcWiFiJoinRequest(const WifiNwCnfg_t *nw);
void ProcWiFiDisConnectRequest(void);
void ProcWiFiConnectRequest(void);
void ProcWiFiCancelRequest(uint8_t what);
void ProcWiFiPortParaChng(uint8_t type, WiFiPortCnfg_t *rec);

/* 1 while the worker's scan results wait for the main loop. */
uint8_t IsWiFiScanResultReady(void);

/* Parsers (bounded), also run by the fuzz targets. */
/* Site survey listing: up to 20 results into table; returns the count. */
int WiFiParseSurvey(const char *text, size_t len, WiFiScanResultInfo_t *table);
/* wpa_cli status output: 1 when wpa_state is COMPLETED, 0 for another
 * state, -1 when no wpa_state line is among the first 11 lines. */
int WiFiParseStatus(const char *text, size_t len);
/* The supplicant's PSK for a passphrase and SSID: 64 hex digits. */
int WiFiComputePsk(const char *passphrase, const char *ssid, char *hex65);

#ifdef __cplusplus
static_assert(sizeof(WiFiPortInfo_t) == 164, "WiFiPortInfo_t layout");
}
#endif

#endif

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
uint8_t IsPhoneHandSetOffHook(void);

/* Call state machine. */
typedef enum {
    CALL_EV_NONE = 0,
    CALL_EV_ACK_KEY = 8,
    CALL_EV_KEY = 7,
    CALL_EV_DTMF_KEY = 9,
    CALL_EV_FEATURE_KEY = 10,
    CALL_EV_VOL_INC_KEY = 11,
    CALL_EV_VOL_DER_KEY = 12,
    CALL_EV_HELD_CALL_INFO = 14,
} CallEvType_e;

typedef struct {
    uint32_t feature;   /* Feature_e */
    uint8_t subIe;
    uint8_t data[1023]; /* the GUI feature IE's data */
} FeatureEv_t;

typedef struct {
    uint32_t type; /* CallEvType_e */
    uint32_t pad;
    union {
        uint8_t raw[1536];
        FeatureEv_t featureEv;
    } data;
} CallEv_t;

#define CALL_EV_DIGIT_COLUMN_AT 121

void InitCallFsm(void);
void ProcCallFsm(void);
int PostEvCallFsm(CallEv_t *ev);
uint32_t GetCallFsmState(void);
uint32_t GetCallFsmCallType(void);
void SetCallFsmDigitAck(uint8_t flag);

/* Tones, ringing and audio paths. */
void StopRingTest(uint8_t arg);
void DisConnectRoomMointerCall(void);
void SetPhAudioPath(uint32_t path);
void DispatchHookEvent(uint8_t event, uint8_t key, uint8_t device);
void ProcessRingerPara(RingerCnfg_t *rec, uint8_t play, uint8_t fromSignal);
void ProcMenuAccessRequest(void);
void PlayAlertTone(void);
void ProcDialToneSignal(uint8_t value);
extern uint8_t ringMuteFlag;

/* Media glue. */
int InitMediaLib(void);
void ProcMediaLibTask(void);
void SetMediaLibHeadSetFlag(uint8_t flag);
void SetMediaLibDebugPara(const char *addr, uint16_t port, uint8_t vopp, uint8_t enable);
void SetMediaLibVolume(uint32_t path, uint8_t txLevel, uint8_t rxVolume);
int GetMediaLibAudioPath(uint32_t *path);
uint8_t GetMediaLibVolume(void);
void IncrementMediaLibVolume(void);
void DecrementMediaLibVolume(void);
void SetMediaDtmfTonePlayFlag(uint8_t flag);

/* SIP glue. */
int InitSipLib(void);
void ProcSipLibTask(void);
void SetSipLibDebugPara(uint8_t on);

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

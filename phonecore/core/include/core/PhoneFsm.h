/* Phone state machine: power-on to Running through Wi-Fi, network set-up,
 * address discovery, the address check, provisioning and registration, and
 * back when the link, the lease, the PBX or the GUI change things; and its
 * inputs (network library, PBX reconfiguration, provisioning errors, the
 * GUI's network menus, USB events). */
#ifndef CORE_PHONEFSM_H
#define CORE_PHONEFSM_H

#include <stdint.h>

#include "common/NwCnfg.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    PH_STATE_WIFI_DONGLE_NOT_CONNECTED = 0,
    PH_STATE_WIFI_NOT_CNFG = 1,
    PH_STATE_WIFI_NOT_CONNECTED = 2,
    PH_STATE_WIFI_DISCONNECTING = 3,
    PH_STATE_WIFI_CONNECTING = 4,
    PH_STATE_WIFI_CONNECTED = 5,
    PH_STATE_WIFI_SCAN_COMP_WAIT = 6,
    PH_STATE_WIFI_NW_CNFG = 7,
    PH_STATE_NW_CNFG = 8,
    PH_STATE_NW_DISCOVERY = 9,
    PH_STATE_AUTO_CNFG = 10,
    PH_STATE_UPDATE_CNFG_COMP_WAIT = 11,
    PH_STATE_REGISTERING = 12,
    PH_STATE_RUNNING = 13,
    PH_STATE_LAN_LINK_DOWN = 14,
    PH_STATE_IP_CONFLICT = 15,
    PH_STATE_ERROR = 16,
    PH_STATE_MAX = 17 /* no state yet */
} PhState_e;

/* phoneInfo flags. */
enum { PH_INFO_MODELS_REFRESHED = 0, PH_INFO_SIP_STACK_BUILT = 1, PH_INFO_IP_CHECK_DONE = 2 };

/* Network codes of system-information IE 0. */
enum {
    PH_NW_CODE_STATIC = 0,
    PH_NW_CODE_DHCP = 1,
    PH_NW_CODE_PPPOE = 3,
    PH_NW_CODE_PPPOE_NO_USER = 4,
    PH_NW_CODE_NO_SERVER = 5
};

/* The address block of configuration IE 38 (selector 0). */
typedef struct {
    char productMacAddr[18];
    char macAddr[18];
    char ipAddr[16];
    char subnetMask[16];
    char gatewayAddr[16];
    char dnsPrimaryAddress[16];
    char dnsSecondaryAddress[16];
    char serverAddr[44];
    uint32_t serverPort;
    uint32_t reserved1;
    uint8_t reserved2[56];
} PhAddrInfo_t;

extern int phState;
extern uint8_t phoneInfo[3];
extern uint8_t lanEthLinkPresentFlag;
extern uint32_t lastNwState;
extern uint32_t prevPhStateBeforeLinkDown;
extern uint8_t connectionBreakFlag;

void InitPhoneInfo(void);
uint32_t GetPhoneState(void);
void ProcPhStateChange(uint32_t state);
void ProcPhFsm(void);
/* Name of a state for the transition log ("NoState" outside 0-16). */
const char *GetPhStateName(uint32_t state);

void StartLanEthLinkTimer(void);
void StopLanEthLinkTimer(void);
void StopCallAndUnregister(void);
void StopNwAndClearAddrInfo(void);
/* 1 link present; 0 lost (the state has been changed, *wifiLost set when
 * the Wi-Fi link was lost). */
int ChkNwLinkPresent(uint32_t state, uint8_t *wifiLost);
void StartPhoneAutoCnfg(void);
/* The network handler of the configuring states: report, enter discovery. */
void ProcPhNwCnfgHandler(void);
/* 1 when a provisioning server is known (lease, else the active record). */
int IsPhAutoCnfgServerKnown(void);
/* The GUI reloaded its files (signal IE 6). */
void SetPhoneCnfgRefreshed(void);

/* ---- inputs ----------------------------------------------------------- */
typedef enum {
    RECONFIG_CMD_PROVISION = 0,
    RECONFIG_CMD_NETWORK = 1,
    RECONFIG_CMD_REBOOT = 2,
    RECONFIG_CMD_NEXT_SERVER = 3,
    RECONFIG_CMD_REBOOT2 = 4
} ReconfigCmd_e;


/* USB event record of signal IE 5. */
enum { USB_EVENT_ADD = 0, USB_EVENT_REMOVE = 1, USB_EVENT_OTHER = 2 };
enum { USB_DEVICE_MSD = 0, USB_DEVICE_WIFI = 1, USB_DEVICE_SERIAL_BRIDGE = 2, USB_DEVICE_OTHER = 3 };
#define USB_STATUS_FILE "/var/log/usb_status"

extern uint32_t reconfigTimerId;

void NwStateChangeCallBack(uint32_t state);
void ProcRecnfgMsgType(uint8_t cmd);
void HandleAutoCnfgErrResp(void);
void LocalWiFiMenuExit(uint32_t type);
int LocalNetworkMenuExit(NwCnfg_t *rec);
/* Signal handlers: note the arrival only; ProcPhFsm does the work. */
void UsbDeviceEventHandler(int sig);
void IpConflictEventHandler(int sig);
/* The USB event work (SIGCONT): reads the event line and acts on it. */
void ProcUsbDeviceEvent(void);
/* Parses an event line into the event and device codes. */
void ParseUsbEventLine(const char *line, uint32_t *event, uint32_t *device);
/* Runs the work of the signals noted since the last call. */
void ProcPhSignalEvents(void);

#ifdef __cplusplus
}
#endif

#endif

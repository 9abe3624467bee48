/* Network records: wired (NwCnfg.xml) and Wi-Fi port (WiFiPort.xml). */
#ifndef COMMON_NWCNFG_H
#define COMMON_NWCNFG_H

#include "common/CnfgLayout.h"

#define NW_IP_LEN          16
#define NW_PPPOE_USER_LEN  41
#define NW_PPPOE_PSWD_LEN  26
#define NW_PPPOE_SERVICE_LEN 25
#define NW_HTTP_ADDR_LEN   41
#define NW_MAC_LEN         18
#define NW_CNFG_VERSION    2

typedef enum {
    NW_CONN_DHCP = 0,
    NW_CONN_STATIC = 1,
    NW_CONN_PPPOE = 2
} NwConnectionType_e;

typedef struct {
    uint8_t version;                /* 2 in every file written */
    uint8_t reserved1[3];
    uint32_t nwConnectionType;      /* NwConnectionType_e */
    char ipAddr[NW_IP_LEN];
    char subnetMask[NW_IP_LEN];
    char gateway[NW_IP_LEN];
    char pppoeUserId[NW_PPPOE_USER_LEN];
    char pppoePassword[NW_PPPOE_PSWD_LEN];   /* plain text in the record */
    char pppoeServiceName[NW_PPPOE_SERVICE_LEN];
    uint32_t dnsServerType;         /* 0 automatic, 1 static */
    char dnsPrimaryAddress[NW_IP_LEN];
    char dnsSecondaryAddress[NW_IP_LEN];
    char httpServerAddr[NW_HTTP_ADDR_LEN];
    uint8_t reserved2[3];
    uint32_t httpServerPort;
    char httpSecServerAddr[NW_HTTP_ADDR_LEN];
    uint8_t reserved3[3];
    uint32_t httpSecServerPort;
    uint8_t phoneVlanEnableFlag;
    uint8_t reserved4[3];
    uint32_t phoneVlanId;
    uint8_t phoneVlanCos;
    uint8_t reserved5[3];
    uint8_t pcVlanEnableFlag;
    uint8_t reserved6[3];
    uint32_t pcVlanId;
    uint8_t pcVlanCos;
    uint8_t reserved7[3];
    uint8_t isMACCloneEnable;
    char cloneMACAddr[NW_MAC_LEN];
    uint8_t reserved8;
    uint32_t lanSpeedAndDuplexOption;
    uint32_t pcSpeedAndDuplexOption;
} NwCnfg_t;
CNFG_SIZE(NwCnfg_t, 332);
CNFG_OFFSET(NwCnfg_t, nwConnectionType, 4);
CNFG_OFFSET(NwCnfg_t, ipAddr, 8);
CNFG_OFFSET(NwCnfg_t, subnetMask, 24);
CNFG_OFFSET(NwCnfg_t, gateway, 40);
CNFG_OFFSET(NwCnfg_t, pppoeUserId, 56);
CNFG_OFFSET(NwCnfg_t, pppoePassword, 97);
CNFG_OFFSET(NwCnfg_t, pppoeServiceName, 123);
CNFG_OFFSET(NwCnfg_t, dnsServerType, 148);
CNFG_OFFSET(NwCnfg_t, dnsPrimaryAddress, 152);
CNFG_OFFSET(NwCnfg_t, dnsSecondaryAddress, 168);
CNFG_OFFSET(NwCnfg_t, httpServerAddr, 184);
CNFG_OFFSET(NwCnfg_t, httpServerPort, 228);
CNFG_OFFSET(NwCnfg_t, httpSecServerAddr, 232);
CNFG_OFFSET(NwCnfg_t, httpSecServerPort, 276);
CNFG_OFFSET(NwCnfg_t, phoneVlanEnableFlag, 280);
CNFG_OFFSET(NwCnfg_t, phoneVlanId, 284);
CNFG_OFFSET(NwCnfg_t, phoneVlanCos, 288);
CNFG_OFFSET(NwCnfg_t, pcVlanEnableFlag, 292);
CNFG_OFFSET(NwCnfg_t, pcVlanId, 296);
CNFG_OFFSET(NwCnfg_t, pcVlanCos, 300);
CNFG_OFFSET(NwCnfg_t, isMACCloneEnable, 304);
CNFG_OFFSET(NwCnfg_t, cloneMACAddr, 305);
CNFG_OFFSET(NwCnfg_t, lanSpeedAndDuplexOption, 324);
CNFG_OFFSET(NwCnfg_t, pcSpeedAndDuplexOption, 328);

#define WIFI_SSID_LEN 33
#define WIFI_KEY_LEN  65

typedef enum {
    WIFI_AUTH_OPEN = 0,
    WIFI_AUTH_WEP = 1,
    WIFI_AUTH_WPA_PSK = 2,
    WIFI_AUTH_WPA2_PSK = 3
} WifiAuthMode_e;

/* The joined network: bytes 188-295 of WiFiPortCnfg_t, copied as one block. */
typedef struct {
    char ssId[WIFI_SSID_LEN];
    uint8_t reserved1[3];
    uint32_t authMode;              /* WifiAuthMode_e */
    char password[WIFI_KEY_LEN];    /* plain text */
    uint8_t reserved2[3];
} WifiNwCnfg_t;
CNFG_SIZE(WifiNwCnfg_t, 108);
CNFG_OFFSET(WifiNwCnfg_t, authMode, 36);
CNFG_OFFSET(WifiNwCnfg_t, password, 40);

typedef struct {
    uint8_t reserved1;              /* not stored in the file */
    uint8_t wifiEnableFlag;
    uint8_t reserved2[2];
    uint32_t nwConnectionType;
    char ipAddr[NW_IP_LEN];
    char subnetMask[NW_IP_LEN];
    char gateway[NW_IP_LEN];
    uint32_t dnsServerType;
    char dnsPrimaryAddress[NW_IP_LEN];
    char dnsSecondaryAddress[NW_IP_LEN];
    char httpServerAddr[NW_HTTP_ADDR_LEN];
    uint8_t reserved3[3];
    uint32_t httpServerPort;
    char httpSecServerAddr[NW_HTTP_ADDR_LEN];
    uint8_t reserved4[3];
    uint32_t httpSecServerPort;
    WifiNwCnfg_t wifiNw;
} WiFiPortCnfg_t;
CNFG_SIZE(WiFiPortCnfg_t, 296);
CNFG_OFFSET(WiFiPortCnfg_t, wifiEnableFlag, 1);
CNFG_OFFSET(WiFiPortCnfg_t, nwConnectionType, 4);
CNFG_OFFSET(WiFiPortCnfg_t, ipAddr, 8);
CNFG_OFFSET(WiFiPortCnfg_t, subnetMask, 24);
CNFG_OFFSET(WiFiPortCnfg_t, gateway, 40);
CNFG_OFFSET(WiFiPortCnfg_t, dnsServerType, 56);
CNFG_OFFSET(WiFiPortCnfg_t, dnsPrimaryAddress, 60);
CNFG_OFFSET(WiFiPortCnfg_t, dnsSecondaryAddress, 76);
CNFG_OFFSET(WiFiPortCnfg_t, httpServerAddr, 92);
CNFG_OFFSET(WiFiPortCnfg_t, httpServerPort, 136);
CNFG_OFFSET(WiFiPortCnfg_t, httpSecServerAddr, 140);
CNFG_OFFSET(WiFiPortCnfg_t, httpSecServerPort, 184);
CNFG_OFFSET(WiFiPortCnfg_t, wifiNw, 188);

/* Bytes 4-187 of WiFiPortCnfg_t: the address settings the GUI stages. */
#define WIFI_NW_PARA_OFFSET 4
#define WIFI_NW_PARA_LEN    184

/* First data byte of configuration IE 36 (GUI to daemon), before the
 * 296-byte record; 3 is the menu exit's own. */
typedef enum {
    WIFI_CNFG_ON_OFF = 0,
    WIFI_CNFG_NW = 1,
    WIFI_CNFG_NW_PARA = 2,
    WIFI_CNFG_LEAVE_NW = 3
} WiFiCnfgType_e;

/* The Wi-Fi request a cancel (signal IE 8, sub-IE 17, u32) names; the GUI
 * also keeps 2 (WPS join) and 3 (none) for the request it waits on. */
typedef enum {
    WIFI_CANCEL_SCAN = 0,
    WIFI_CANCEL_JOIN = 1,
    WIFI_REQ_WPS = 2,
    WIFI_REQ_NONE = 3
} WiFiCancelReqType_e;

/* One scan result (signal IE 8, sub-IE 13 to the GUI; a message holds a
 * whole number of them). */
typedef struct {
    char ssId[WIFI_SSID_LEN];       /* NUL-terminated, zero-filled */
    uint8_t reserved1[3];
    uint32_t authMode;              /* WifiAuthMode_e */
    uint8_t signalStrength;         /* percentage, larger is stronger */
    uint8_t isCurrentSSID;          /* 1: the network the port is joined to */
    uint8_t reserved2[2];
} WiFiScanResultInfo_t;
CNFG_SIZE(WiFiScanResultInfo_t, 44);
CNFG_OFFSET(WiFiScanResultInfo_t, authMode, 36);
CNFG_OFFSET(WiFiScanResultInfo_t, signalStrength, 40);
CNFG_OFFSET(WiFiScanResultInfo_t, isCurrentSSID, 41);

/* WPS join (signal IE 8, sub-IE 18 to the daemon). */
#define WIFI_WPS_PIN_LEN 12
typedef enum { WIFI_WPS_PIN = 0, WIFI_WPS_PUSH_BUTTON = 1 } WiFiWpsMethod_e;
typedef struct {
    char pinCode[WIFI_WPS_PIN_LEN]; /* NUL-terminated; zero for push button */
    uint32_t wpsMethod;             /* WiFiWpsMethod_e */
} WiFiWpsReq_t;
CNFG_SIZE(WiFiWpsReq_t, 16);
CNFG_OFFSET(WiFiWpsReq_t, wpsMethod, 12);

#endif

/* Network records and their XML files: NwCnfg.xml (wired), WiFiPort.xml
 * (Wi-Fi port, migrated once from WiFiPort.cnfg) and NwLibCnfg.xml (the
 * settings of the port brought up last, for the network library). */
#ifndef CONFIG_NWCNFGSTORE_H
#define CONFIG_NWCNFGSTORE_H

#include "common/NwCnfg.h"

extern NwCnfg_t nwCnfg;
extern WiFiPortCnfg_t wifiPortCnfg;

/* The network library's settings; numbered differently from the records:
 * connection type 0 DHCP, 1 PPPoE, 2 static. */
typedef enum {
    NW_LIB_CONN_DHCP = 0,
    NW_LIB_CONN_PPPOE = 1,
    NW_LIB_CONN_STATIC = 2
} NwLibConnType_e;

typedef struct {
    uint32_t connectionType;        /* NwLibConnType_e */
    uint8_t macAddrType;            /* 1 = cloned MAC on the interface */
    char cloneMacAddr[NW_MAC_LEN];
    char ipAddr[NW_IP_LEN];
    char subnetMask[NW_IP_LEN];
    char gateway[NW_IP_LEN];
    char pppoeUserId[NW_PPPOE_USER_LEN];
    char pppoePassword[25];         /* plain text */
    char pppoeServiceName[NW_PPPOE_SERVICE_LEN];
    uint32_t dnsMode;               /* 1 static, 0 automatic */
    char dnsPrimaryAddress[NW_IP_LEN];
    char dnsSecondaryAddress[NW_IP_LEN];
    char domainName[41];
    uint8_t phoneVlanEnable;
    uint32_t phoneVlanId;
    uint8_t phoneVlanPriority;
    uint8_t pcVlanEnable;
    uint32_t pcVlanId;
    uint8_t pcVlanPriority;
    char httpServerAddr[NW_HTTP_ADDR_LEN];
    uint32_t httpServerPort;
} NwLibCnfg_t;

void ReadNwCnfgFile(void);
int WriteNwCnfgFile(NwCnfg_t *rec);
int XmlParse_NwCnfg(const char *path, NwCnfg_t *rec);

int ReadWiFiPortCnfg(void);
int WriteWiFiPortCnfgFile(WiFiPortCnfg_t *rec);
int XmlParse_WifiNwCnfg(const char *path, WiFiPortCnfg_t *rec);

int UpdateLanCnfgToNwLibCnfg(NwCnfg_t *rec);
int UpdateWiFiCnfgToNwLibCnfg(WiFiPortCnfg_t *rec);
int XmlParse_NwLibCnfg(const char *path, NwLibCnfg_t *rec);

#endif

/* Network library: brings up the phone's network interface (DHCP, static,
 * PPPoE, VLANs, cloned MAC) and reports its state through a callback. */
#ifndef NWLIB_NWLIB_H
#define NWLIB_NWLIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    NW_STATE_IDLE = 0,
    NW_STATE_SUCCESS = 1,
    NW_STATE_PARA_CHANGE = 2,
    NW_STATE_LEASE_FAILED = 3,
    NW_STATE_SYSTEM_FAILED = 4
} NwState_e;

#define NW_ADDR_TEXT_LEN 16
#define NW_MAC_TEXT_LEN 18
#define NW_SERVER_TEXT_LEN 41

/* The WAN port record (188 bytes, copied whole). */
typedef struct {
    char ipAddr[NW_ADDR_TEXT_LEN];
    char subnetMask[NW_ADDR_TEXT_LEN];
    char gateway[NW_ADDR_TEXT_LEN];
    char macAddr[NW_MAC_TEXT_LEN];
    char dnsAddr[2][NW_ADDR_TEXT_LEN];
    char domainName[41];
    uint8_t spare1;
    char httpServerAddr[NW_SERVER_TEXT_LEN];
    uint8_t spare2[3];
    uint32_t httpServerPort;
} WanPortInfo_t;

/* A provisioning server offered by the network (DHCP lease). */
typedef struct {
    char addr[NW_SERVER_TEXT_LEN];
    uint8_t spare[3];
    uint32_t port;
} NwHttpServer_t;

#ifdef __cplusplus
static_assert(sizeof(WanPortInfo_t) == 188, "WanPortInfo_t layout");
static_assert(__builtin_offsetof(WanPortInfo_t, domainName) == 98, "WanPortInfo_t layout");
static_assert(__builtin_offsetof(WanPortInfo_t, httpServerAddr) == 140, "WanPortInfo_t layout");
static_assert(__builtin_offsetof(WanPortInfo_t, httpServerPort) == 184, "WanPortInfo_t layout");
static_assert(sizeof(NwHttpServer_t) == 48, "NwHttpServer_t layout");
#endif

/* Called with the new NwState_e at every change to a state other than Idle. */
typedef void (*NwStateCallBack_t)(uint32_t state);

int NW_Init(NwStateCallBack_t cb, const char *hostName);
int NW_SetInterfaceName(const char *name);
int NW_StartDiscovery(void);
void NW_StopDiscovery(void);
int NW_GetLinkStatus(void);
int NW_GetMacAddress(char *out);
int NW_GetProductMacAddress(char *out);
int NW_GetWanPortInfo(WanPortInfo_t *info);
int NW_GetHttpAddressCount(uint8_t *count);
int NW_GetHttpAddress(NwHttpServer_t *entry, uint8_t index);
void NW_GetInterfaceName(char *out);
void NW_ModuleExit(void);
void NW_UpdateSysMacEntry(void);

/* Main loop: handles the lease signals that arrived since the last pass
 * (the signal handlers only note them). */
void NW_ProcLeaseEvents(void);

#ifdef __cplusplus
}
#endif

#endif

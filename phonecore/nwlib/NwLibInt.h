/* Network library internals shared by its modules and tests. */
#ifndef NWLIB_NWLIBINT_H
#define NWLIB_NWLIBINT_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include "config/NwCnfgStore.h"
#include "nwlib/NwLib.h"

#define NW_LEASE_FILE "/kolven/ramdisk/dhcp.log"
#define NW_DHCP_SCRIPT "/dhcp/dhcp.script"
#define NW_RESOLV_FILE "/etc/resolv.conf"
#define NW_HOSTS_FILE "/etc/hosts"
#define NW_PPP_OPTIONS_FILE "/etc/ppp/options"
#define NW_PPP_CHAP_FILE "/etc/ppp/chap-secrets"
#define NW_PPP_PAP_FILE "/etc/ppp/pap-secrets"
#define NW_ROUTE_FILE "/proc/net/route"
#define NW_PPP_INTERFACE "ppp0"
#define NW_PRODUCT_INTERFACE "esw0"
#define NW_MAX_LEASE_SERVERS 10
#define NW_SERVER_LIST_LEN 503
#define NW_LEASE_LINE_MAX 499

typedef struct {
    NwState_e state;
    uint8_t started;
    uint8_t initialised;
    uint8_t serverFromCnfg;
    WanPortInfo_t wan;
    char productMac[NW_MAC_TEXT_LEN];
    NwStateCallBack_t callBack;
    char ifName[6];
    char hostName[20];
    char serverList[NW_SERVER_LIST_LEN];
} NwInfo_t;

typedef struct {
    char ipAddr[NW_ADDR_TEXT_LEN];
    char subnetMask[NW_ADDR_TEXT_LEN];
    char gateway[NW_ADDR_TEXT_LEN];
    uint8_t dnsCount;
    char dns[2][NW_ADDR_TEXT_LEN];
    char domainName[41];
    uint8_t serverCount;
    char serverAddr[NW_MAX_LEASE_SERVERS][NW_SERVER_TEXT_LEN];
    uint32_t serverPort[NW_MAX_LEASE_SERVERS];
    char serverList[NW_SERVER_LIST_LEN];
} DhcpAttr_t;

extern NwInfo_t nwInfo;
extern DhcpAttr_t dhcpAttr;
extern NwLibCnfg_t nwLibCnfg;
/* Wait before an address is read back (1 s on the board; tests set 0). */
extern unsigned int nwSettleMs;

#ifdef __cplusplus
extern "C" {
#endif

/* Logging: errors at mask 1, information at mask 256. */
#define NwErr(...) DebugPrint(1, __VA_ARGS__)
#define NwInfo(...) DebugPrint(256, __VA_ARGS__)
int DebugPrint(unsigned int mask, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

/* Checks of values before they reach a command line or a file. */
int NwIsIpv4(const char *text);
int NwIsMac(const char *text);
int NwIsDomain(const char *text);
int NwIsIfName(const char *text);
/* "host" or "host:port" (port up to 65535); host at most 40 characters. */
int NwParseServer(const char *text, size_t len, char *host, uint32_t *port);
int NwHasControlChar(const char *text);
/* pppd's quoted form: "text" with quotes and backslashes escaped. 0 when it
 * does not fit. */
int NwPppQuote(const char *text, char *out, size_t outSize);

/* Lease file: parses the text into rec (cleared first). */
void NwParseLease(const char *text, size_t len, DhcpAttr_t *rec);
/* Reads the lease file into rec; 0 (logged) when it cannot be opened. */
int NwReadLeaseFile(DhcpAttr_t *rec);

/* Interface read-backs: the kernel's (ioctls, /proc/net/route) or, on a PC,
 * the state the stand-in tools keep under PHONE_ROOT. */
int NetIfReadAddr(const char *ifName, char *addr, char *mask);
int NetIfReadMac(const char *ifName, char *mac);
int NetIfLinkStatus(const char *ifName);
/* Gateway of the default route; gateway unchanged when unreadable. */
void NwReadSysGateway(char *gateway);
/* Parses route table text; 1 with the default route's gateway. */
int NwParseRouteText(const char *text, char *gateway);
void NwReadSysDns(WanPortInfo_t *wan);

/* Creates the folders a system path's file goes in. */
void NwMakeParentDirs(const char *sysPath);

/* Tools through the seam; a detached tool's pid goes to *pid. */
void NwRunTool(const char *const argv[]);
pid_t NwStartTool(const char *const argv[]);

/* Library steps shared with the lease events. */
void NwReportState(NwState_e state);
int NwWriteStaticResolv(void);
int NwWriteHosts(void);
void NwReadWanAddressInfo(void);
void NwSettle(void);
void NwAddDefaultRoute(const char *gateway);

void NwLeaseInit(void);
int NwInstallSignals(void);
void NwHandleLeaseSignal(int sig);
void NwClearLease(void);
int NwLeaseHttpAddressCount(void);
int NwLeaseHttpAddress(NwHttpServer_t *entry, uint8_t index);

#ifdef __cplusplus
}
#endif

#endif

/* Status records the daemon pushes to the GUI: the status bar (IE 20) and
 * the system information parts (IE 38). */
#ifndef COMMON_STATUSCNFG_H
#define COMMON_STATUSCNFG_H

#include "common/CnfgLayout.h"

#define STATUS_BAR_USER_ID_LEN 25
#define STATUS_BAR_NAME_LEN    25

/* updateMask bits of a received status record. */
#define STATUS_BAR_MASK_USER_ID        0x2
#define STATUS_BAR_MASK_NAME           0x4
#define STATUS_BAR_MASK_WORKING_STATUS 0x8

typedef struct {
    char userId[STATUS_BAR_USER_ID_LEN];
    char name[STATUS_BAR_NAME_LEN];
    uint8_t reserved[2];
    int32_t userWorkingStatus;    /* UserWorkigStatus_e */
    uint32_t updateMask;
} StatusBarCnfg_t;
CNFG_SIZE(StatusBarCnfg_t, 60);
CNFG_OFFSET(StatusBarCnfg_t, name, 25);
CNFG_OFFSET(StatusBarCnfg_t, userWorkingStatus, 52);
CNFG_OFFSET(StatusBarCnfg_t, updateMask, 56);

/* Kind byte in front of each system information part. */
typedef enum {
    NW_INFO = 0,
    FIRMWARE_INFO = 1,
    SIP_INFO = 2,
    ACTIVE_SERVER_ADDRESS = 3,
    ACTIVE_SERVER_TYPE = 4
} SystemInfoKind_e;

#define SYSINFO_MAC_LEN     18
#define SYSINFO_IP_LEN      16
#define SYSINFO_SERVER_LEN  41
#define SYSINFO_SIP_ID_LEN  25
#define SYSINFO_NO_SERVER_TYPE 3

typedef struct {
    char productMacAddr[SYSINFO_MAC_LEN];
    char macAddr[SYSINFO_MAC_LEN];
    char ipAddr[SYSINFO_IP_LEN];
    char subnetMask[SYSINFO_IP_LEN];
    char gatewayAddr[SYSINFO_IP_LEN];
    char dnsPrimaryAddress[SYSINFO_IP_LEN];
    char dnsSecondaryAddress[SYSINFO_IP_LEN];
    char serverAddr[SYSINFO_SERVER_LEN];
    uint8_t reserved1[3];
    uint64_t serverPort;          /* the daemon fills the low 32 bits */
    uint8_t reserved2[56];
    /* FIRMWARE_INFO */
    uint8_t firmwareVersion;
    uint8_t firmwareRevision;
    uint8_t kernelDay;
    uint8_t kernelMonth;
    uint16_t kernelYear;
    /* SIP_INFO */
    char sipId[SYSINFO_SIP_ID_LEN];
    char registrarServerAddr[SYSINFO_SERVER_LEN];
    uint16_t registrarServerPort;
    uint16_t registrationTime;
    /* ACTIVE_SERVER_ADDRESS, ACTIVE_SERVER_TYPE */
    char activeServerAddr[SYSINFO_SERVER_LEN];
    uint8_t activeServerType;     /* 0-2; SYSINFO_NO_SERVER_TYPE: none yet */
    uint8_t reserved3[2];
} SystemInfoCnfg_t;
CNFG_SIZE(SystemInfoCnfg_t, 344);
CNFG_OFFSET(SystemInfoCnfg_t, macAddr, 18);
CNFG_OFFSET(SystemInfoCnfg_t, ipAddr, 36);
CNFG_OFFSET(SystemInfoCnfg_t, serverAddr, 116);
CNFG_OFFSET(SystemInfoCnfg_t, serverPort, 160);
CNFG_OFFSET(SystemInfoCnfg_t, firmwareVersion, 224);
CNFG_OFFSET(SystemInfoCnfg_t, kernelYear, 228);
CNFG_OFFSET(SystemInfoCnfg_t, sipId, 230);
CNFG_OFFSET(SystemInfoCnfg_t, registrarServerAddr, 255);
CNFG_OFFSET(SystemInfoCnfg_t, registrarServerPort, 296);
CNFG_OFFSET(SystemInfoCnfg_t, registrationTime, 298);
CNFG_OFFSET(SystemInfoCnfg_t, activeServerAddr, 300);
CNFG_OFFSET(SystemInfoCnfg_t, activeServerType, 341);

/* Record range and part length (after the kind byte) of each kind. */
#define SYSINFO_NW_INFO_LEN       224
#define SYSINFO_FIRMWARE_INFO_LEN 6
#define SYSINFO_SIP_INFO_LEN      70
#define SYSINFO_ACTIVE_ADDR_LEN   41
#define SYSINFO_ACTIVE_TYPE_LEN   1

#endif

/* Provisioning client: the run record, the file list, the server lists, the
 * event ring, the state machine, the HTTP worker's handshake record, the
 * firmware installation and the feature-change request and reply files.
 * Main-loop code apart from the worker thread; the worker and the main loop
 * meet only in autoCnfgDaemonPara. */
#ifndef CONFIG_AUTOCNFG_H
#define CONFIG_AUTOCNFG_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "common/CnfgFileName.h"
#include "common/CnfgFiles.h"
#include "common/CnfgLayout.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- transfer files (staging folder) ---------------------------------- */
#define AUTO_CNFG_DIR             CNFG_STAGING_DIR
#define AUTO_CNFG_OUTPUT_FILE     CNFG_STAGING_DIR "curl_output"
#define AUTO_CNFG_LOG_FILE        CNFG_STAGING_DIR "curl.log"
#define AUTO_CNFG_APP_FILE        CNFG_STAGING_DIR "appFile"
#define AUTO_CNFG_POST_XML_FILE   CNFG_STAGING_DIR "configUpdate.xml"
#define AUTO_CNFG_POST_AES_FILE   CNFG_STAGING_DIR "configUpdate.aes"
#define AUTO_CNFG_UPGRADE_FILE    CNFG_STAGING_DIR "upgrade.tar.gz"

/* ---- provisioned files ------------------------------------------------ */
/* CnfgFileName_e: common/CnfgFileName.h */

/* File name requested for a CnfgFileName_e value, NULL for 25 and above 26. */
const char *GetAutoCnfgFileName(uint32_t file);

/* ---- states ----------------------------------------------------------- */
typedef enum {
    AUTO_CNFG_IDLE = 0,
    AUTO_CNFG_RETRY_WAIT = 1,
    AUTO_CNFG_MSTR_RESP_WAIT = 2,
    AUTO_CNFG_FIRMWARE_WAIT = 3,
    AUTO_CNFG_LANG_FILE_WAIT = 4,
    AUTO_CNFG_STATION_CONTACT_FILE_WAIT = 5,
    AUTO_CNFG_GLOBAL_CONTACT_FILE_WAIT = 6,
    AUTO_CNFG_ALARM_FILE_WAIT = 7,
    AUTO_CNFG_REMINDER_FILE_WAIT = 8,
    AUTO_CNFG_AUTO_REDIAL_FILE_WAIT = 9,
    AUTO_CNFG_ACT_CODE_FILE_WAIT = 10,
    AUTO_CNFG_SIP_CNFG_FILE_WAIT = 11,
    AUTO_CNFG_PHONE_CNFG_FILE_WAIT = 12,
    AUTO_CNFG_FEATURE_CNFG_FILE_WAIT = 13,
    AUTO_CNFG_FAILED = 14,
    AUTO_CNFG_MENU_CNFG_FILE_WAIT = 15,
    AUTO_CNFG_FIRMWARE_UPGRADE = 16,
    AUTO_CNFG_GENERAL_CNFG_FILE_WAIT = 17,
    AUTO_CNFG_CALL_FWD_CNFG_FILE_WAIT = 18,
    AUTO_CNFG_CALL_FWD_SCHEDULED_CNFG_FILE_WAIT = 19,
    AUTO_CNFG_DND_CNFG_FILE_WAIT = 20,
    AUTO_CNFG_DYN_LOCK_CNFG_FILE_WAIT = 21,
    AUTO_CNFG_HOTLINE_CNFG_FILE_WAIT = 22,
    AUTO_CNFG_PRESENCE_CNFG_FILE_WAIT = 23,
    AUTO_CNFG_TRUNK_RES_CNFG_FILE_WAIT = 24,
    AUTO_CNFG_CALL_FWD_NOT_REGISTER_CNFG_FILE_WAIT = 25,
    AUTO_CNFG_CALL_PICKUP_CNFG_FILE_WAIT = 26,
    AUTO_CNFG_TRUNK_NAME_CNFG_FILE_WAIT = 27,
    AUTO_CNFG_PAGE_ZONE_CNFG_FILE_WAIT = 28,
    AUTO_CNFG_MESSAGE_WAIT_CNFG_FILE_WAIT = 29,
    AUTO_CNFG_GLOBAL_CONTACT2_FILE_WAIT = 30,
    AUTO_CNFG_GLOBAL_CONTACT3_FILE_WAIT = 31,
    AUTO_CNFG_SERVER_LIST_WAIT = 32,
    AUTO_CNFG_STATE_MAX = AUTO_CNFG_SERVER_LIST_WAIT
} AutoCnfgState_e;

/* ---- run record ------------------------------------------------------- */
#define AUTO_CNFG_PSWD_PREFIX_LEN 9

typedef struct {
    uint8_t provisioned;      /* 0 full run, 1 provisioned operation */
    char type[13];
    char sysVer[13];          /* "V%02dR%02d" */
    char mac[18];             /* 12 hex digits */
    char langVer[13];         /* "V%02dR%02d" */
    char server[41];          /* "%s:%d" */
    uint8_t serverType;       /* 0 server list, 1 network, 2 configured */
    char serMac[18];          /* "0" when none */
    char sysPassword[22];     /* prefix + mac, built by StartAutoCnfg */
    char serverAddr[41];      /* bare address of the current server */
} AutoCnfg_t;
CNFG_SIZE(AutoCnfg_t, 181);

/* What the file list announced; the flags also carry single-file requests. */
typedef struct {
    uint8_t applUpdate;
    char applFileName[25];
    char checksum[33];
    char serverMac[18];       /* "0" after ClearAutoCnfgUpdateInfo */
    uint8_t languageFile;
    uint8_t phoneFile;
    uint8_t sipFile;
    uint8_t stationContactFile;
    uint8_t globalContactFile;
    uint8_t alarmFile;
    uint8_t reminderFile;
    uint8_t autoRedialFile;
    uint8_t accountCodeFile;
    uint8_t featureFile;
    uint8_t generalFile;
    uint8_t callFwdFile;
    uint8_t callFwdScheduledFile;
    uint8_t callFwdNotRegisterFile;
    uint8_t dndFile;
    uint8_t dynamicLockFile;
    uint8_t hotlineFile;
    uint8_t presenceFile;
    uint8_t trunkResFile;
    uint8_t pageZoneFile;
    uint8_t callPickUpFile;
    uint8_t messageWaitFile;
    uint8_t trunkNameFile;
    uint8_t globalContact2File;
    uint8_t globalContact3File;
    uint8_t serverListFile;
} AutoCnfgUpdateInfo_t;
CNFG_SIZE(AutoCnfgUpdateInfo_t, 103);

/* The flag of a CnfgFileName_e value in info, NULL for 25 and above 26. */
uint8_t *GetAutoCnfgFileFlag(AutoCnfgUpdateInfo_t *info, uint32_t file);

/* ---- servers ---------------------------------------------------------- */
#define AUTO_CNFG_SERVER_ADDR_MAX 40   /* characters the parsers store */
#define AUTO_CNFG_LIST_SERVERS 10
#define AUTO_CNFG_PREFERED_MAX 50
#define AUTO_CNFG_PRIMARY_INDEX 50

typedef enum {
    AUTO_CNFG_SERVER_FROM_LIST = 0,
    AUTO_CNFG_SERVER_FROM_NETWORK = 1,
    AUTO_CNFG_SERVER_CONFIGURED = 2
} AutoCnfgServerType_e;

typedef struct {
    char addr[44];
    uint32_t port;
    uint8_t type;
    uint8_t spare[3];
} AutoCnfgServer_t;
CNFG_SIZE(AutoCnfgServer_t, 52);
CNFG_OFFSET(AutoCnfgServer_t, port, 44);
CNFG_OFFSET(AutoCnfgServer_t, type, 48);

/* serverList.cnfg (no version byte). */
typedef struct {
    AutoCnfgServer_t privateServer[AUTO_CNFG_LIST_SERVERS];
    AutoCnfgServer_t publicServer[AUTO_CNFG_LIST_SERVERS];
    AutoCnfgServer_t lastUsedServer;
} AutoCnfgServerList_t;
CNFG_SIZE(AutoCnfgServerList_t, 1092);

/* The ordered list; the primary fields have the layout of a server entry,
 * so index 50 addresses the primary server like a 51st entry. */
typedef struct {
    AutoCnfgServer_t preferedServer[AUTO_CNFG_PREFERED_MAX];
    char primaryAddr[44];
    uint32_t primaryPort;
    uint8_t primaryType;
    uint8_t preferedServerCnt;
    uint8_t usedServerIndex;  /* 50 = primary */
    uint8_t nwHttpServerCnt;
} AutoCnfgFallBackServerInfo_t;
CNFG_SIZE(AutoCnfgFallBackServerInfo_t, 51 * 52);
CNFG_OFFSET(AutoCnfgFallBackServerInfo_t, primaryPort, 50 * 52 + 44);

/* Entry index of the ordered list (50 and above: the primary server). */
const AutoCnfgServer_t *GetAutoCnfgServerEntry(uint8_t index);

/* ---- events ----------------------------------------------------------- */
typedef enum { AUTO_CNFG_EV_NONE = 0, AUTO_CNFG_EV_CNFG_CHANGE = 1, AUTO_CNFG_EV_FILE_REQ = 2 } AutoCnfgEvType_e;

typedef struct {
    uint32_t type; /* AutoCnfgEvType_e */
    uint8_t data[1024];
} AutoCnfgEv_t;

#define AUTO_CNFG_EV_QUEUE_SIZE 16
typedef struct {
    AutoCnfgEv_t ev[AUTO_CNFG_EV_QUEUE_SIZE];
    uint16_t capacity;
    uint16_t writeIndex;
    uint16_t readIndex;
} AutoCnfgEvQueue_t;

/* ---- worker handshake -------------------------------------------------- */
typedef enum { HTTP_METHOD_POST = 0, HTTP_METHOD_GET = 1 } HttpMethod_e;

#define AUTO_CNFG_URL_LEN 562
#define AUTO_CNFG_POST_MAX 1024
#define AUTO_CNFG_RESULT_RESET 76
#define AUTO_CNFG_RESULT_LOCAL_FAIL 100
#define AUTO_CNFG_RESULT_TOO_LARGE 101   /* the transfer passed its size limit */
/* Largest transfer of each kind: configuration and contact files, and the
 * application image (the size of its flash partition). */
#define AUTO_CNFG_MAX_FILE_BYTES (4ULL << 20)
#define AUTO_CNFG_MAX_IMAGE_BYTES (160ULL * 131072ULL)

/* Each flag has one writer side; both sides read and write the flags and
 * sequence numbers with AutoCnfgFlagGet/AutoCnfgFlagSet. */
typedef struct {
    uint8_t doneFlag;          /* worker */
    uint8_t resultCode;        /* worker */
    uint8_t startFlag;         /* main loop */
    char url[AUTO_CNFG_URL_LEN];
    char postBody[AUTO_CNFG_POST_MAX + 1];
    uint16_t bodyLength;
    uint8_t abortFlag;         /* main loop */
    uint32_t method;           /* HttpMethod_e */
    uint32_t reqSeq;           /* main loop: number of the raised request */
    uint32_t doneSeq;          /* worker: number of the request that ended */
    uint64_t maxBytes;         /* main loop: size limit of the raised request */
} AutoCnfgDaemonPara_t;

static inline uint8_t AutoCnfgFlagGet(const uint8_t *f) { return __atomic_load_n(f, __ATOMIC_ACQUIRE); }
static inline void AutoCnfgFlagSet(uint8_t *f, uint8_t v) { __atomic_store_n(f, v, __ATOMIC_RELEASE); }
static inline uint32_t AutoCnfgSeqGet(const uint32_t *s) { return __atomic_load_n(s, __ATOMIC_ACQUIRE); }
static inline void AutoCnfgSeqSet(uint32_t *s, uint32_t v) { __atomic_store_n(s, v, __ATOMIC_RELEASE); }

/* ---- globals (main loop unless noted) ----------------------------------- */
extern AutoCnfg_t autoCnfg;
extern AutoCnfgUpdateInfo_t autoCnfgUpdateInfo;
extern AutoCnfgFallBackServerInfo_t autoCnfgFallBackServerInfo;
extern AutoCnfgDaemonPara_t autoCnfgDaemonPara; /* shared with the worker */
extern AutoCnfgEvQueue_t autoCnfgEvQueue;
extern uint32_t autoCnfgState;
extern uint32_t autoCnfgPrevState;
extern uint32_t autoCnfgRetryWaitTmrId;
extern uint32_t postIeCnfg;        /* initial 44 */
extern uint32_t postSubIeCnfg;     /* initial 12 */
extern uint32_t postChildIeCnfg;   /* initial 10 */
extern uint32_t saModeFeatureId;   /* initial 171 */

/* ---- state machine ------------------------------------------------------ */
unsigned long InitAutoCnfg(void);
int StartAutoCnfg(AutoCnfg_t *req);
void AbortAutoCnfg(void);
uint32_t GetAutoCnfgState(void);
void ChangeAutoCnfgState(uint32_t state);
void ProcAutoCnfgFsm(void);
int PostEvAutoCnfg(AutoCnfgEv_t *ev);
void SetFileRequestFlag(uint32_t file);
const char *GetSystemPassword(void);
void ClearAutoCnfgEvQ(void);
int PutAutoCnfgEvQ(const AutoCnfgEv_t *ev);
int GetAutoCnfgEvQ(AutoCnfgEv_t *ev);
void ClearAutoCnfgUpdateInfo(void);
void SendAutoCnfgServerInfoToUI(void);
void RestartAutoCnfg(void);
uint32_t GetNextRequestedCnfgFile(void);
int AutoCnfgRetryWaitTmrCallBack(uint32_t arg);
/* The provisioning status message (system information IE 2, sub-IE 255). */
void SendAutoCnfgStatusToUI(uint32_t code);
/* The configuration answer of a GUI request that cannot be served: IE ie,
 * sub-IE 5; for IE 30 the child IE as four data bytes. */
void SendAutoCnfgLocalErrToUI(uint32_t ie, uint32_t childIe);

/* The fixed prefix of the system password: 9 characters. Taken from this
 * call, else from the first line of /kolven/config/autocnfg.key, else the
 * built-in default. */
void SetAutoCnfgPasswordPrefix(const char *prefix);
const char *GetAutoCnfgPasswordPrefix(void);

/* ---- HTTP worker ------------------------------------------------------- */
unsigned long CreateAutoCnfgThrd(void);
uint8_t InitAutoCnfgThrdPara(void);
int Curl_Execute(char *url, char *body, unsigned short bodyLength, uint32_t method);
/* The same with a size limit: a larger answer stops the transfer, removes
 * the staged file and gives AUTO_CNFG_RESULT_TOO_LARGE. */
int Curl_ExecuteMax(char *url, char *body, unsigned short bodyLength, uint32_t method, uint64_t maxBytes);
/* Loads configUpdate.aes (encrypted 1) or configUpdate.xml; 1 when the
 * whole file fits the buffer (AUTO_CNFG_POST_MAX bytes), 0 otherwise. */
int ReadPostFileData(char *buffer, unsigned short *length, unsigned char encrypted);
int AesEncryptSendFile(const char *inPath, const char *outPath, const char *password);
int AesDecryptRcvdFile(const char *inPath, const char *outPath, const char *password);
const char *GetAutoCnfgCurlErrName(int code);
const char *GetAutoCnfgOutputFilePath(void);
const char *GetAutoCnfgLogFilePath(void);
const char *GetAutoCnfgAppFilePath(void);
int GetAutoCnfgTcpConnTimeout(void);
int GetAutoCnfgTcpLowSpeedLimit(void);
int GetAutoCnfgTcpLowSpeedTime(void);
const char *GetAutoCnfgUserName(void);
const char *GetAutoCnfgPassword(void);
/* Builds "http://SERVER/PAGE?mac=..&sysVer=..&langVer=..&type=..&serMac=..
 * &fileName=FILE" from autoCnfg; 1 when it fits url (AUTO_CNFG_URL_LEN). */
int BuildAutoCnfgUrl(char *url, const char *page, const char *fileName);
/* Main-loop side: stores the request (after InitAutoCnfgThrdPara), gives it
 * the next sequence number and raises the start flag last. */
void RaiseAutoCnfgRequest(const char *url, uint32_t method, const char *body, uint16_t bodyLength);
/* The same with the transfer's size limit (RaiseAutoCnfgRequest: a file's). */
void RaiseAutoCnfgRequestMax(const char *url, uint32_t method, const char *body, uint16_t bodyLength,
                             uint64_t maxBytes);
/* Main-loop side: the raised request's result belongs to no one. */
void AbortAutoCnfgRequest(void);
/* Main-loop side, once a pass: acknowledges a finished transfer; returns 1
 * and the result code once the raised request's own result is final, 0
 * while it is pending. A result of an older request is never returned. */
int PollAutoCnfgResult(uint8_t *resultCode);
/* Test hook: connect time-out and low-speed time in seconds; 0 restores the
 * default of each (60 and 50). */
void SetAutoCnfgTransferLimits(int connectTimeoutSec, int lowSpeedTimeSec);

/* ---- master response, server list, server MAC --------------------------- */
int XmlParse_AutoCnfgMstrResp(const char *path, AutoCnfgUpdateInfo_t *info, AutoCnfgServerList_t *list);
int XmlParse_ServerListCnfg(const char *path, AutoCnfgServerList_t *list);
int WriteServerListCnfg(AutoCnfgServerList_t *list, unsigned char stagingFlag);
int ReadServerListCnfg(AutoCnfgServerList_t *list);
int UpdateServerListCnfg(char *address, unsigned long *port);
void SetAutoCnfgPrimaryServer(char *address, unsigned long *port, unsigned char type);
void PreparePreferedAutoCnfgServerList(void);
int SelectNextAutoCnfgServer(int resultCode);
/* The servers a connection failure walks through: the preferred ones and
 * the primary. */
int AutoCnfgServerCount(void);
int UpdateAutoCnfgServerAddr(void);
/* 1 when host:port is a server of the ordered list or the primary one. */
int IsAutoCnfgKnownServer(const char *host, uint32_t port);
int WriteServerMacAddrCnfg(const char *text);
void ReadServerMacAddrCnfg(char *text);
void RemoveServerMacAddrCnfg(void);
/* SetServerMacAddrCnfg: config/CnfgStartup.h */

/* ---- firmware ----------------------------------------------------------- */
/* Checks and installs the package in curl_output; 1 when installed (the
 * GUI got 40), 0 when refused or failed (the GUI got 42). */
int InstallAutoCnfgFirmware(void);
/* Wait after each of umount, flash_erase and mount (default 5000 ms). */
void SetAutoCnfgFirmwareSettleMs(int ms);

/* ---- feature change request and reply ----------------------------------- */
/* First data byte of configuration IE 28. */
typedef enum {
    FEATURE_SA_MODE_PASSWORD = 0,
    FEATURE_SA_MODE_SET_DAY_NIGHT_MODE = 32
} SAModeFeature_e;

/* Opens a system path for writing (created or truncated); NULL on failure. */
FILE *openCnfgFile(const char *path);
/* Flushes, syncs and closes; 1 when every byte written reached the file. */
int closeCnfgFile(FILE *fp);
/* Writes configUpdate.xml (and configUpdate.aes for the encrypted requests)
 * for one feature change: IE, sub-IE, IE data. 1 when ready to post. */
int PrepareXmlFile(const uint8_t *data);
/* 1 when the request of IE ie (IE 30: of child IE childIe) is posted
 * encrypted, as configUpdate.aes. */
int IsAutoCnfgPostEncrypted(uint32_t ie, uint32_t childIe);
int PrepareSaModeXmlFile(uint8_t saFeature, uint32_t subIe, const uint8_t *data);
int XmlParse_PostResp(const char *path, uint32_t ie, uint32_t subIe, uint32_t childIe);
int XmlParse_SaModePostResp(const char *path, uint32_t saFeature, uint32_t subIe);

#ifdef __cplusplus
}
#endif

#endif

/* Daemon debug log: category masks, RAM-disk log file, syslog datagrams. */
#ifndef CORE_DEBUGLOG_H
#define CORE_DEBUGLOG_H

#include "common/DeviceCnfg.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DEBUG_LOG_FILE "/kolven/ramdisk/debugLogFile"
#define DEBUG_LOG_MAX_SIZE 0x100000
#define DEBUG_LINE_LEN 1024

enum {
    DBG_SYS_ERR = 1,
    DBG_HW_ERR = 2,
    DBG_NW_ERR = 4,
    DBG_CALL_ERR = 8,
    DBG_COMM_ERR = 128,
    DBG_SYS_INFO = 256,
    DBG_HW_INFO = 512,
    DBG_NW_INFO = 1024,
    DBG_CALL_INFO = 2048,
    DBG_SIP = 0x1000,
    DBG_MEDIA = 0x2000,
    DBG_DSP = 0x4000,
    DBG_COMM_INFO = 0x8000,
};

/* Category flag bits of DebugCnfg_t. */
enum {
    DBG_FLAG_SYSTEM = 0x1,
    DBG_FLAG_NETWORK = 0x4,
    DBG_FLAG_CALL = 0x8,
    DBG_FLAG_SIP = 0x10,
    DBG_FLAG_VOPP = 0x20,
    DBG_FLAG_MEDIA = 0x40,
    DBG_FLAG_DBUS = 0x80,
};

int DebugPrint(unsigned int mask, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void InitDebug(void);
int UpdateDebugPara(void);
void ProcDebugParaChng(const DebugCnfg_t *newCnfg);
void app_log_msg(const char *text);
void AesDebugPrint(int level, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

/* MAC text of the configured interface, carried in every datagram. */
void SetDebugInfo(const char *macText);
/* Enabled category masks (32-bit set). */
unsigned int GetDebugMasks(void);

/* Platform lines (SysLog) go to DebugPrint with mask 256. */
void DebugSysLogHook(const char *line);

#ifdef __cplusplus
}
#endif

#endif

/* Daemon start-up, the polling main loop and its small duties. */
#ifndef CORE_PHONEMAIN_H
#define CORE_PHONEMAIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PHONE_FIRMWARE_VERSION 1
#define PHONE_FIRMWARE_REVISION 10
#define PHONE_NW_INTERFACE "esw0"
#define PHONE_HOST_NAME "DORVAN_TK420"

extern int ipcMsgId;
extern uint8_t proc5msTaskFlag;
extern uint8_t rebootFlag;
extern uint8_t sysFailFlag;

/* Queue attach pacing: wait between attempts and the attempt count after
 * which the phone is rebooted (2000 ms and 301 on the phone). */
extern unsigned int uiQueueAttachIntervalMs;
extern unsigned int uiQueueAttachRebootAt;

int PhoneInit(void);
void AttachUiMsgQueue(void);
/* One non-blocking attach attempt (after the queue went away); 1 attached. */
int TryAttachUiMsgQueue(void);
void Proc5msTask(void);
void ProcRebootCountDown(void);
int LogDateTime(uint32_t arg);
/* One pass of the main loop, without its sleep. */
void ProcMainLoopPass(void);
/* Runs the main loop; returns when stop becomes non-zero. */
void RunMainLoop(volatile int *stop);
/* Process set-up before the log: dump flag, core limit and pattern, rights,
 * priority. Only the dump flag is set on a PC; the rest is left alone there. */
void PrepareProcess(void);

/* Runs a platform tool through the tool seam. */
int RunPhoneTool(const char *const argv[]);

#ifdef __cplusplus
}
#endif

#endif

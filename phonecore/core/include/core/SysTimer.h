/* Software timers: 30 slots counted in 100 ms steps, driven by the tick
 * device (or by the time of day when the device is missing). */
#ifndef CORE_SYSTIMER_H
#define CORE_SYSTIMER_H

#include <stdint.h>
#include <sys/time.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MAX_SYS_TIMERS 30
#define TIMER_INDEX_NONE 255
#define TICKDEV_PATH "/dev/tickdev"

typedef enum { TIMER_ONE_SHOT = 0, TIMER_PERIODIC = 1, TIMER_FREE = 2 } TimerMode_e;

typedef int (*TimerCallBack_t)(uint32_t arg);

typedef struct {
    uint32_t count; /* 100 ms units */
    uint32_t arg;
    uint32_t mode;  /* TimerMode_e: 0 or 1 */
    TimerCallBack_t callBack;
} TimerConf_t;

typedef struct {
    uint32_t count;
    uint32_t inUse;
    uint32_t elapsed;
    uint32_t arg;
    uint32_t mode;
    TimerCallBack_t callBack;
} SysTimer_t;

extern SysTimer_t sysTimer[MAX_SYS_TIMERS];

int InitTimer(void);
int StartTimer(TimerConf_t conf, uint32_t *index);
void StopTimer(uint32_t index);
void ReloadTimer(uint32_t index, uint32_t count);
void ProcSysTimer(void);
void StartInActvityTimer(void);
void ReloadInActvityTimer(void);

/* One 100 ms step of the table. */
void StepSysTimerTable(void);
/* Time of day used by the fallback source (tests step it). */
typedef int (*TimerClock_t)(struct timeval *tv);
void SetSysTimerClock(TimerClock_t clock);
/* 1 when the table runs from the time of day. */
uint8_t IsSysTimerFallback(void);

#ifdef __cplusplus
}
#endif

#endif

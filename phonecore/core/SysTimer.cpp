/*
 * Keeps a fixed table of software timers and drives it from the main loop. InitTimer opens the
 * tick device; ProcSysTimer then polls it without waiting and steps the table on every tenth tick
 * it sees, or, when the device did not open, each time the tenths digit of the system clock
 * changes. Due callbacks run inside that step, so they may start and stop timers but hold up the
 * whole loop while they run. A timer is known by its slot number, which is reused after the timer
 * ends.
 */
#include "core/SysTimer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>

#include "common/BoardIoctl.h"
#include "common/UiMsg.h"
#include "config/DeviceCnfgStore.h"
#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/PhoneMain.h"
#include "core/UiBridge.h"
#include "devio/DevIo.h"

SysTimer_t sysTimer[MAX_SYS_TIMERS];

namespace {

int tickFd = -1;
struct pollfd tickPoll;
uint8_t tickCount;
uint8_t fallback;
// Tenths digit, 0 to 9, of the clock at the last step; used in fallback mode.
long lastTenth;

int DefaultClock(struct timeval *tv)
{
    return gettimeofday(tv, nullptr);
}

TimerClock_t timerClock = DefaultClock;

/* Starts per slot: a callback that stops its own timer and starts another
 * in the same slot is told apart from its own timer. */
uint32_t slotStarts[MAX_SYS_TIMERS];

void FreeSlot(SysTimer_t &t)
{
    t.callBack = nullptr;
    t.arg = 0;
    t.inUse = 0;
    t.count = 0;
    t.elapsed = 0;
    t.mode = TIMER_FREE;
}

}  // namespace

extern "C" void SetSysTimerClock(TimerClock_t clock)
{
    timerClock = clock ? clock : DefaultClock;
}

extern "C" uint8_t IsSysTimerFallback(void)
{
    return fallback;
}

// Takes the first free slot and returns its number as the handle. When the table is full, *index
// becomes TIMER_INDEX_NONE and the result is 0; an unknown mode also returns 0 but leaves *index
// alone. index may be null.
extern "C" int StartTimer(TimerConf_t conf, uint32_t *index)
{
    if (conf.mode != TIMER_ONE_SHOT && conf.mode != TIMER_PERIODIC)
        return 0;
    for (uint32_t i = 0; i < MAX_SYS_TIMERS; i++) {
        SysTimer_t &t = sysTimer[i];
        if (t.inUse)
            continue;
        t.inUse = 1;
        t.count = conf.count;
        t.arg = conf.arg;
        t.elapsed = 0;
        t.callBack = conf.callBack;
        t.mode = conf.mode;
        slotStarts[i]++;
        if (index)
            *index = i;
        return 1;
    }
    if (index)
        *index = TIMER_INDEX_NONE;
    return 0;
}

extern "C" void StopTimer(uint32_t index)
{
    if (index >= MAX_SYS_TIMERS)
        return;
    FreeSlot(sysTimer[index]);
}

// Restarts the wait from zero with a new count; mode, callback and argument stay as they are.
extern "C" void ReloadTimer(uint32_t index, uint32_t count)
{
    if (index >= MAX_SYS_TIMERS)
        return;
    sysTimer[index].count = count;
    sysTimer[index].elapsed = 0;
}

// All running timers are advanced before any callback runs, so a timer started by a callback
// begins at 0 and gets its full count. A periodic timer with count 3 fires on steps 3, 6 and 9.
extern "C" void StepSysTimerTable(void)
{
    for (SysTimer_t &t : sysTimer)
        if (t.inUse)
            t.elapsed++;
    for (uint32_t i = 0; i < MAX_SYS_TIMERS; i++) {
        SysTimer_t &t = sysTimer[i];
        if (!t.inUse || t.elapsed < t.count)
            continue;
        uint32_t starts = slotStarts[i];
        if (t.callBack)
            t.callBack(t.arg);
        // If the callback stopped its timer and started another in this slot, slotStarts went
        // from, say, 4 to 5; without the test the new timer would be reset or freed here.
        if (!t.inUse || slotStarts[i] != starts)
            continue; /* stopped, or the slot holds a timer the callback started */
        // A one-shot timer is freed even if its callback reloaded it, so to run again it has to be
        // started anew.
        if (t.mode == TIMER_PERIODIC)
            t.elapsed = 0;
        else
            FreeSlot(t);
    }
}

extern "C" void ProcSysTimer(void)
{
    if (fallback) {
        struct timeval tv;
        if (timerClock(&tv) != 0) {
            DebugPrint(DBG_SYS_ERR, "ProcSysTimer, gettimeofday sys call failed");
            return;
        }
        long tenth = (long)(tv.tv_usec / 100000);
        // Tests for a change, not an order, so the wrap from 9 to 0 at a new second also steps. A
        // pause of several tenths gives a single step.
        if (tenth != lastTenth) {
            StepSysTimerTable();
            lastTenth = tenth;
        }
        return;
    }
    tickPoll.revents = 0;
    if (DevPoll(&tickPoll, 1, 0) <= 0)
        return;
    if (tickPoll.revents & TICKDEV_POLL_TICK) {
        proc5msTaskFlag = 1;
        // One call counts at most one tick, so the table moves on after ten calls that saw a tick.
        if (++tickCount >= 10) {
            tickCount = 0;
            StepSysTimerTable();
        }
    }
    // The GUI hears of inactivity only while the phone is running and auto configuration is in
    // state 0; in other cases the expiry is dropped.
    if ((tickPoll.revents & TICKDEV_POLL_EXPIRED) && GetPhoneState() == PH_STATE_RUNNING && GetAutoCnfgState() == 0)
        SendLocalItemToUI(MSG_TYPE_SIGNAL, IE_SIGNAL_INACTIVITY_TIMER, SUB_IE_INACTIVITY_EXPIRED, nullptr, 0);
}

extern "C" void StartInActvityTimer(void)
{
    uint32_t minutes = displayCnfg.inactivityTimer;
    if (DevIoctl(tickFd, INACTIVITY_TIMER_SET_IOCTL, (unsigned long)&minutes) < 0)
        DebugPrint(DBG_SYS_ERR, "Failed INACTIVITY_TIMER_SET_IOCTL IOCTL\n");
}

extern "C" void ReloadInActvityTimer(void)
{
    if (DevIoctl(tickFd, INACTIVITY_TIMER_RELOAD_IOCTL, 0) < 0)
        DebugPrint(DBG_SYS_ERR, "Failed INACTIVITY_TIMER_RELOAD_IOCTL IOCTL\n");
}

// Can be called again: it drops all timers and closes the old descriptor first. A device that does
// not open still gives 1, so startup goes on with the clock fallback and sysFailFlag set.
extern "C" int InitTimer(void)
{
    for (SysTimer_t &t : sysTimer)
        FreeSlot(t);
    tickCount = 0;
    fallback = 0;
    if (tickFd >= 0)
        DevClose(tickFd);
    tickFd = DevOpen(TICKDEV_PATH, O_RDONLY);
    /* A descriptor of 0 counts as failure too. */
    if (tickFd < 1) {
        DebugPrint(DBG_SYS_ERR, "Failed to open device %s, error %s\n", TICKDEV_PATH, strerror(errno));
        fallback = 1;
        sysFailFlag = 1;
        struct timeval tv;
        // Takes the present tenth as the starting point, so the first pass does not step for a
        // change that never happened.
        if (timerClock(&tv) != 0)
            DebugPrint(DBG_SYS_ERR, "SysTimerInit, gettimeofday sys call failed");
        else
            lastTenth = (long)(tv.tv_usec / 100000);
        return 1;
    }
    tickPoll.fd = tickFd;
    tickPoll.events = POLLIN | POLLPRI | POLLOUT;
    tickPoll.revents = 0;
    StartInActvityTimer();
    return 1;
}

// The 30-slot timer table on a stepped clock, its tick sources and the
// inactivity timer.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "FakeLinks.h"
#include "common/BoardIoctl.h"
#include "config/DeviceCnfgStore.h"
#include "core/PhoneMain.h"
#include "core/SysTimer.h"
#include "devio/DevIo.h"
#include "phonetest/PhoneRoot.h"

namespace {

// A scripted tick device: each poll returns the next queued event bits.
struct TickScript {
    // Each poll takes one entry from the front. An empty queue and a queued 0 both look like a
    // pass without events.
    std::deque<short> polls;
    // One entry for each ioctl: the low byte of the command, a space, then the minutes passed, or
    // 0 for commands that pass none.
    std::vector<std::string> ioctls;
    bool openFails = false;
};
TickScript tick;

DevBackend_t TickBackend()
{
    DevBackend_t b = {};
    // Reads openFails at call time, so a test can make the device disappear and then call
    // InitTimer again.
    b.open = [](void *, const char *, int) -> int {
        if (tick.openFails) {
            errno = ENOENT;
            return -1;
        }
        return 7;
    };
    b.poll = [](void *, struct pollfd *fds, nfds_t, int) -> int {
        short ev = 0;
        if (!tick.polls.empty()) {
            ev = tick.polls.front();
            tick.polls.pop_front();
        }
        fds[0].revents = ev;
        // Follows poll(2): the number of ready descriptors, here 1 with events and 0 without.
        return ev ? 1 : 0;
    };
    b.ioctl = [](void *, int, unsigned long cmd, unsigned long arg) -> int {
        // The argument is treated as a pointer for the set command alone; for other commands it
        // may not be an address and is not dereferenced.
        uint32_t minutes = cmd == INACTIVITY_TIMER_SET_IOCTL ? *(const uint32_t *)arg : 0;
        // Recorded before the result is decided, so refused calls show up in the list too.
        tick.ioctls.push_back(std::to_string(cmd & 0xff) + " " + std::to_string(minutes));
        // Accepts 1 to 999 minutes and refuses 0 and anything from 1000 up.
        return (cmd == INACTIVITY_TIMER_SET_IOCTL && (minutes == 0 || minutes >= 1000)) ? -1 : 0;
    };
    b.close = [](void *, int) -> int { return 0; };
    return b;
}

// Fired callbacks as "slot:arg" in order.
std::vector<std::string> fired;
// Lets a case start or stop timers from inside a callback, while the table is still in the middle
// of its step.
std::function<void(uint32_t)> onFire;

// The argument is recorded before onFire runs, so the list keeps the firing order even when the
// hook changes the table.
int Record(uint32_t arg)
{
    fired.push_back(std::to_string(arg));
    if (onFire)
        onFire(arg);
    return 0;
}

// Mode 0 is a one-shot and 1 is periodic. The argument doubles as the label that identifies the
// timer in fired.
TimerConf_t Conf(uint32_t count, uint32_t arg, uint32_t mode)
{
    return TimerConf_t{ count, arg, mode, Record };
}

class SysTimerTest : public ::testing::Test {
protected:
    // The script, the backend and the zeroed display record must be ready before InitTimer, which
    // opens the tick device and arms the inactivity timer from that record.
    void SetUp() override
    {
        tick = TickScript();
        fired.clear();
        onFire = nullptr;
        fakeLinks.Reset();
        backend_ = TickBackend();
        DevSetBackend(&backend_);
        memset(&displayCnfg, 0, sizeof displayCnfg);
        sysFailFlag = 0;
        proc5msTaskFlag = 0;
        InitTimer();
    }
    void TearDown() override { DevSetBackend(nullptr); }
    // Drives the table directly and bypasses the tick device, so a case counts exact steps instead
    // of driver ticks.
    void Steps(int n)
    {
        for (int i = 0; i < n; i++)
            StepSysTimerTable();
    }

    phonetest::TempPhoneRoot root_;
    DevBackend_t backend_;
};

TEST_F(SysTimerTest, TableCases)
{
    struct Case {
        const char *name;
        std::function<void()> start;
        int steps;
        std::vector<std::string> expected;
    };
    // Being static, it can be used by the lambdas below without a capture, including those that
    // run later from a timer callback.
    static uint32_t idx;
    const Case cases[] = {
        { "one-shot of 3 fires on the third step only", [] { StartTimer(Conf(3, 1, 0), &idx); }, 6, { "1" } },
        { "count 0 fires on the next step", [] { StartTimer(Conf(0, 2, 0), &idx); }, 3, { "2" } },
        { "periodic of 5 fires every fifth step", [] { StartTimer(Conf(5, 3, 1), &idx); }, 16, { "3", "3", "3" } },
        { "periodic that stops itself runs once",
          [] {
              // Fires on step 2. Left running, it would fire four times in the 8 steps, so a
              // single entry shows that the stop made inside the callback holds.
              StartTimer(Conf(2, 4, 1), &idx);
              onFire = [](uint32_t) { StopTimer(idx); };
          },
          8, { "4" } },
        { "one-shot starting a timer: the new one survives",
          [] {
              // Timer 5 is finished once its callback returns. Freeing its slot must not touch
              // timer 6, which was started while that callback was running.
              StartTimer(Conf(1, 5, 0), &idx);
              onFire = [](uint32_t a) {
                  static uint32_t other;
                  if (a == 5)
                      StartTimer(Conf(2, 6, 0), &other);
              };
          },
          4, { "5", "6" } },
        { "stop then start a one-shot in its own slot: the new one survives",
          [] {
              // Stopping frees slot 0, and the new one-shot takes it at once. When the callback
              // returns, the table must not apply the old timer's periodic reload or release to
              // the new occupant.
              StartTimer(Conf(1, 7, 1), &idx);
              onFire = [](uint32_t a) {
                  if (a == 7) {
                      StopTimer(idx);
                      StartTimer(Conf(1, 8, 0), &idx);
                  }
              };
          },
          4, { "7", "8" } },
        { "one-shot restarting itself in its own slot fires again",
          [] {
              // The replacement has the same count, argument, mode and callback as the timer it
              // follows, so comparing those fields could not tell the two apart.
              StartTimer(Conf(2, 12, 0), &idx);
              onFire = [](uint32_t a) {
                  // The first firing sees 1 and restarts the timer; the second sees 0 and does
                  // not. That gives exactly two entries.
                  static int again = 1;
                  StopTimer(idx);
                  if (a == 12 && again-- > 0)
                      StartTimer(Conf(2, 12, 0), &idx);
              };
          },
          8, { "12", "12" } },
        { "count 0 started in a higher slot fires in the same step",
          [] {
              // Slot 0 is still taken while its callback runs, so timer 10 lands in a higher slot.
              // The step has not reached that slot yet and fires it on the way.
              StartTimer(Conf(1, 9, 0), &idx);
              onFire = [](uint32_t a) {
                  static uint32_t other;
                  if (a == 9)
                      StartTimer(Conf(0, 10, 0), &other);
              };
          },
          1, { "9", "10" } },
        { "reload restarts the count", [] {
              // Two of the three steps are used up before the reload. Without it the timer would
              // fire on the first of the two steps that follow; with the count back at 3 it stays
              // silent.
              StartTimer(Conf(3, 11, 0), &idx);
              StepSysTimerTable();
              StepSysTimerTable();
              ReloadTimer(idx, 3);
          },
          2, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the table, so each case starts from slot 0 whatever the previous one left
        // running.
        InitTimer();
        fired.clear();
        onFire = nullptr;
        c.start();
        Steps(c.steps);
        EXPECT_EQ(fired, c.expected);
    }
}

TEST_F(SysTimerTest, FullTableRefusesTheThirtyFirst)
{
    uint32_t idx[31];
    // Slots are handed out from the lowest free one, so the index equals the loop counter.
    for (int i = 0; i < 30; i++) {
        ASSERT_EQ(StartTimer(Conf(10, i, 0), &idx[i]), 1);
        EXPECT_EQ(idx[i], (uint32_t)i);
    }
    // A value other than TIMER_INDEX_NONE, to show that a refused start on a full table overwrites
    // the caller's index.
    idx[30] = 7;
    EXPECT_EQ(StartTimer(Conf(10, 30, 0), &idx[30]), 0);
    EXPECT_EQ(idx[30], (uint32_t)TIMER_INDEX_NONE);
    // A bad mode leaves the holder's index alone.
    StopTimer(4);
    uint32_t held = 42;
    EXPECT_EQ(StartTimer(Conf(1, 0, 2), &held), 0);
    EXPECT_EQ(held, 42u);
    // Out-of-range indexes are ignored; reloading a free slot keeps it free.
    StopTimer(255);
    ReloadTimer(255, 1);
    ReloadTimer(4, 1);
    EXPECT_EQ(sysTimer[4].inUse, 0u);
    // Had the reload revived slot 4 with a count of 1, it would fire here. The other timers still
    // have 8 steps left.
    Steps(2);
    EXPECT_TRUE(fired.empty());
}

TEST_F(SysTimerTest, TenDriverTicksMakeOneStep)
{
    uint32_t idx;
    // A periodic timer with count 1 fires on every step, so the number of entries in fired is the
    // number of steps.
    StartTimer(Conf(1, 1, 1), &idx);
    // Eleven polls in all, ten of them with a tick: nine, then an empty one, then the tenth.
    for (int i = 0; i < 9; i++)
        tick.polls.push_back(TICKDEV_POLL_TICK);
    tick.polls.push_back(0); // a pass without a tick counts nothing
    tick.polls.push_back(TICKDEV_POLL_TICK);
    for (int i = 0; i < 9; i++) {
        // Cleared by hand before each call, so a 1 afterwards was set by that call.
        proc5msTaskFlag = 0;
        ProcSysTimer();
        EXPECT_EQ(proc5msTaskFlag, 1);
    }
    proc5msTaskFlag = 0;
    // This is the empty poll: the flag stays clear and the tick count stays at nine. The next call
    // brings the tenth tick and with it the step.
    ProcSysTimer();
    EXPECT_EQ(proc5msTaskFlag, 0);
    EXPECT_TRUE(fired.empty());
    ProcSysTimer();
    EXPECT_EQ(fired, std::vector<std::string>{ "1" });
}

TEST_F(SysTimerTest, InactivityExpiryReachesTheGuiOnlyWhenRunningAndIdle)
{
    struct Case {
        uint32_t phoneState, autoCnfgState;
        size_t frames;
    } cases[] = { { 13, 0, 1 }, { 12, 0, 0 }, { 13, 1, 0 } };
    // Only phone state 13 with automatic configuration at 0 lets the message through; each of the
    // other two rows changes one of those values.
    for (const Case &c : cases) {
        TestUiQueue q;
        fakeLinks.phoneState = c.phoneState;
        fakeLinks.autoCnfgState = c.autoCnfgState;
        proc5msTaskFlag = 0;
        // Both bits arrive in one poll, so handling the expiry must not swallow the tick.
        tick.polls.push_back(TICKDEV_POLL_TICK | TICKDEV_POLL_EXPIRED);
        ProcSysTimer();
        EXPECT_EQ(proc5msTaskFlag, 1); // the tick in the same poll counts
        auto sent = q.TakeSent();
        ASSERT_EQ(sent.size(), c.frames);
        if (c.frames) {
            EXPECT_EQ(ToHex(sent[0]), "01" "0809000001" "141e0000" "00");
        }
    }
}

TEST_F(SysTimerTest, InactivityTimeIsArmedFromTheDisplayRecord)
{
    // Start-up armed 0 minutes, which the device refuses.
    EXPECT_EQ(tick.ioctls, std::vector<std::string>{ "4 0" });
    displayCnfg.inactivityTimer = 15;
    StartInActvityTimer();
    // The reload uses a command of its own that passes no minutes; the 0 in "5 0" is filled in by
    // the fake ioctl.
    ReloadInActvityTimer();
    EXPECT_EQ(tick.ioctls, (std::vector<std::string>{ "4 0", "4 15", "5 0" }));
}

// The fallback clock, stepped by the test.
struct timeval fakeNow;
int FakeClock(struct timeval *tv)
{
    *tv = fakeNow;
    return 0;
}

TEST_F(SysTimerTest, MissingTickDeviceStepsOnEachTenthOfTheClock)
{
    // SetUp has already initialised the timers with the device present, so InitTimer has to run
    // again after the failure is set up. The clock is installed before that, so the starting tenth
    // comes from the test.
    tick.openFails = true;
    fakeNow = { 1000, 50000 };
    SetSysTimerClock(FakeClock);
    InitTimer();
    EXPECT_EQ(IsSysTimerFallback(), 1);
    EXPECT_EQ(sysFailFlag, 1);
    uint32_t idx;
    // With count 2 it fires on steps 2 and 4, so the size of fired shows how many steps were made.
    StartTimer(Conf(2, 1, 1), &idx);
    const struct {
        long usec;
        size_t firedAfter;
    } steps[] = {
        { 90000, 0 },  // same tenth: no step
        { 100000, 0 }, // step 1
        { 150000, 0 },
        { 200000, 1 }, // step 2: fires
        { 900000, 1 }, // one step however long the pass took
        { 950000, 1 },
        { 0, 2 },      // the next second's first tenth: step 4, fires
    };
    for (const auto &s : steps) {
        // Only the microseconds move while tv_sec stays at 1000. The last row therefore steps
        // because the tenth changes from 9 to 0.
        fakeNow.tv_usec = s.usec;
        ProcSysTimer();
        EXPECT_EQ(fired.size(), s.firedAfter) << "at " << s.usec;
    }
    // Without driver ticks nothing requests the driver-tick task.
    EXPECT_EQ(proc5msTaskFlag, 0);
    // The clock is process-wide, so the fake one must not stay in place for later tests.
    SetSysTimerClock(nullptr);
}

}  // namespace

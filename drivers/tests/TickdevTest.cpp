// tickdev: the tick flag, the inactivity timer and the activity flags of
// the modules it depends on.
#include <regex>

#include "ModuleRig.h"
#include "common/BoardIoctl.h"
#include "simkernel/Kernel.h"

namespace {

using drvtest::BadPointer;

// At 200 jiffies to the second a minute is 12000 jiffies, and 1000 is the interval between two
// runs of the driver's inactivity timer.
constexpr unsigned long kMinute = 60 * 200;  // jiffies
constexpr unsigned long kPeriod = 1000;      // one five-second run

// Each test starts with the tick flag just consumed, an empty log and no inactivity value set, so
// its first accepted Set() is the one that arms the timer.
class Tickdev : public drvtest::ModuleTest {
protected:
    void SetUp() override
    {
        // The order matters: tickdev links against the activity flags of the other three and does
        // not load without them.
        for (const char *m : {"keypad", "touchdev", "hookdev", "tickdev"})
            Load(m);
        h = OpenDev("tickdev");
        // The tick timer raises its flag during these jiffies and the poll consumes it, so the
        // first poll of a test returns 0 until time is stepped again.
        b.stepJiffies(3);
        b.poll(h);
        b.clearLog();
    }
    int Set(uint32_t minutes) { return b.ioctl(h, INACTIVITY_TIMER_SET_IOCTL, &minutes); }
    int Reload() { return b.ioctl(h, INACTIVITY_TIMER_RELOAD_IOCTL, 0UL); }
    // A poll clears both flags in the driver, so this also swallows a waiting tick, and an expiry
    // is seen by one call only.
    bool Expired() { return (b.poll(h) & TICKDEV_POLL_EXPIRED) != 0; }
    // Steps one jiffy at a time until an expiry is polled; the jiffies
    // stepped, or limit + 1 when none came.
    unsigned long StepsToExpiry(unsigned long limit)
    {
        // Polling after each single jiffy pins the expiry to an exact jiffy, which the equality
        // checks on the result rely on.
        for (unsigned long n = 1; n <= limit; n++) {
            b.stepJiffies(1);
            if (Expired())
                return n;
        }
        return limit + 1;
    }
    int h = -1;
};

TEST_F(Tickdev, AtMostOneTickPerPoll)
{
    EXPECT_EQ(b.poll(h), 0) << "right after a poll";
    b.stepJiffies(1);
    EXPECT_EQ(b.poll(h), (int)TICKDEV_POLL_TICK);
    EXPECT_EQ(b.poll(h), 0) << "two polls within one tick";
    // The driver keeps a flag and not a counter, so seven ticks leave the same state as one.
    b.stepJiffies(7);
    EXPECT_EQ(b.poll(h), (int)TICKDEV_POLL_TICK) << "many ticks count once";
    EXPECT_EQ(b.poll(h), 0);
}

// Loads of its own, on a fresh board.
using TickdevLoad = drvtest::ModuleTest;

TEST_F(TickdevLoad, FirstPollBeforeAnyTickAndLoadLine)
{
    for (const char *m : {"keypad", "touchdev", "hookdev"})
        ASSERT_EQ(b.load(m), 0);
    b.clearLog();
    ASSERT_EQ(b.load("tickdev"), 0);
    ASSERT_FALSE(b.log().empty());
    std::smatch m;
    std::string line = b.log().back();
    // The day may start with a blank because __DATE__ pads single digits with a space; the one
    // capture group is the major number.
    ASSERT_TRUE(std::regex_match(line, m,
                                 std::regex("tickdev Info: last Modified On [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} at "
                                            "[0-9]{2}:[0-9]{2}:[0-9]{2}, MajorNo - ([0-9]+)")))
        << line;
    EXPECT_EQ(std::stoi(m[1]), KernelChrdevMajor("tickdev"));
    b.makeNodes();
    int h = b.open("/dev/tickdev", O_RDONLY);
    ASSERT_GE(h, 0);
    // The tick timer is first due one jiffy after the load, and no time has been stepped since.
    EXPECT_EQ(b.poll(h), 0);
    b.close(h);
}

TEST_F(TickdevLoad, RefusedWithoutTheActivityFlags)
{
    // The flags are symbols of the other modules, so the load fails until all three are present,
    // and a failed load leaves no device registered.
    EXPECT_EQ(b.load("tickdev"), -ENOENT);
    ASSERT_EQ(b.load("keypad"), 0);
    ASSERT_EQ(b.load("hookdev"), 0);
    EXPECT_EQ(b.load("tickdev"), -ENOENT) << "penDetect still missing";
    EXPECT_EQ(KernelChrdevMajor("tickdev"), -1);
    ASSERT_EQ(b.load("touchdev"), 0);
    ASSERT_EQ(b.load("tickdev"), 0);
    EXPECT_EQ(b.unload("hookdev"), -EBUSY) << "tickdev uses hookswDetect";
    ASSERT_EQ(b.unload("tickdev"), 0);
    b.stepJiffies(kPeriod * 2);  // both timers gone with the module
    EXPECT_EQ(b.unload("hookdev"), 0);
}

struct SetCase {
    uint32_t minutes;
    int result;
    const char *logLine;  // nullptr: none of the set lines
};

TEST_F(Tickdev, SetAcceptsOneTo999)
{
    // The rows share one loaded module and depend on their order: the first 999 arms the timer and
    // logs, the second matches the stored value and returns early, and 1 takes the silent restart
    // path.
    const SetCase cases[] = {
        {0, -1, "tickdev: sInvalid value received from user [0] in INACTIVITY_TIMER_SET_IOCTL"},
        {1000, -1, "tickdev: sInvalid value received from user [1000] in INACTIVITY_TIMER_SET_IOCTL"},
        {999, 0, "Set the In Activity Timer value: 999"},
        {999, 0, nullptr},  // same value: nothing happens
        {1, 0, nullptr},    // later values restart without a line
        {1000, -1, "tickdev: sInvalid value received from user [1000] in INACTIVITY_TIMER_SET_IOCTL"},
    };
    for (const SetCase &c : cases) {
        SCOPED_TRACE(c.minutes);
        b.clearLog();
        EXPECT_EQ(Set(c.minutes), c.result);
        if (c.logLine) {
            EXPECT_TRUE(b.logHas(c.logLine));
        } else {
            // Stricter than a missing set line: nothing at all may be logged.
            EXPECT_TRUE(b.log().empty());
        }
    }
}

TEST_F(Tickdev, BadPointerIsRefusedAndLeavesTheTimerIdle)
{
    // The copy fails before a value is stored or the timer armed, so the reload below is still
    // refused.
    EXPECT_EQ(b.ioctl(h, INACTIVITY_TIMER_SET_IOCTL, BadPointer()), -EFAULT);
    EXPECT_EQ(Reload(), -1) << "still not set";
}

TEST_F(Tickdev, ReloadBeforeSetIsRefused)
{
    EXPECT_EQ(Reload(), -1);
    EXPECT_TRUE(b.logHas("tickdev: Please first init inactivity timer with help of INACTIVITY_TIMER_SET_IOCTL"));
}

TEST_F(Tickdev, ExpiresEveryNMinutesAndFiveSeconds)
{
    ASSERT_EQ(Set(1), 0);
    // One minute loads a count of 12; twelve runs bring it to 0 and the thirteenth expires, so 13
    // * 1000 = 13000 jiffies.
    EXPECT_EQ(StepsToExpiry(2 * kMinute), kMinute + kPeriod);
    // The expiring run reloads the count itself, so the next expiry needs no call and takes just
    // as long.
    EXPECT_EQ(StepsToExpiry(2 * kMinute), kMinute + kPeriod);
}

TEST_F(Tickdev, TickAndExpiryComeTogether)
{
    ASSERT_EQ(Set(1), 0);
    b.stepJiffies(kMinute + kPeriod);
    EXPECT_EQ(b.poll(h), (int)(TICKDEV_POLL_TICK | TICKDEV_POLL_EXPIRED));
    EXPECT_EQ(b.poll(h), 0);
}

TEST_F(Tickdev, SameValueDoesNotRestartNewValueDoes)
{
    ASSERT_EQ(Set(1), 0);
    b.stepJiffies(6000);
    ASSERT_EQ(Set(1), 0);
    // The repeated value leaves the count running, so 13000 - 6000 = 7000 jiffies remain.
    EXPECT_EQ(StepsToExpiry(2 * kMinute), kMinute + kPeriod - 6000);

    ASSERT_EQ(Set(5), 0);
    b.stepJiffies(6000);
    ASSERT_EQ(Set(2), 0);
    // The 6000 jiffies spent under the value 5 are forgotten: 2 loads a count of 24, and the 25th
    // run expires after 25000 jiffies.
    EXPECT_EQ(StepsToExpiry(3 * kMinute), 2 * kMinute + kPeriod);
}

TEST_F(Tickdev, ReloadRestartsAndClearsAPendingExpiry)
{
    ASSERT_EQ(Set(1), 0);
    b.stepJiffies(kMinute + kPeriod);  // expired, not yet polled
    ASSERT_EQ(Reload(), 0);
    EXPECT_FALSE(Expired());
    EXPECT_EQ(StepsToExpiry(2 * kMinute), kMinute + kPeriod);
}

TEST_F(Tickdev, HookActivityRestartsThePeriod)
{
    ASSERT_EQ(Set(1), 0);
    // Without a restart only 3000 of the 13000 jiffies would be left, so the lower bound below
    // proves that the hook change was noticed.
    b.stepJiffies(10000);
    b.setHook(true);
    // The hook pulse restarts the period on the tick of the change and
    // the next; the expiry then comes a full period after that.
    unsigned long n = StepsToExpiry(2 * kMinute);
    EXPECT_GE(n, kMinute + kPeriod);
    EXPECT_LE(n, kMinute + kPeriod + 2);
}

TEST_F(Tickdev, HeldTouchKeepsTheTimerFromExpiring)
{
    ASSERT_EQ(Set(1), 0);
    b.touch(100, 100);
    // A result of limit + 1 means that no expiry came in three minutes, as each tick with the pen
    // down reloads the count.
    EXPECT_EQ(StepsToExpiry(3 * kMinute), 3 * kMinute + 1);
    b.lift();
    unsigned long n = StepsToExpiry(2 * kMinute);
    EXPECT_GE(n, kMinute + kPeriod);
    EXPECT_LE(n, kMinute + kPeriod + 12) << "the release delay counts as activity";
}

TEST_F(Tickdev, OnlyTheValueOneIsActivity)
{
    // This points at the module's own variable, so the test can store a value that is neither idle
    // nor active.
    uint8_t *keyDetect = b.symbol<uint8_t>("keyDetect");
    ASSERT_NE(keyDetect, nullptr);
    ASSERT_EQ(Set(1), 0);
    *keyDetect = 2;
    EXPECT_EQ(StepsToExpiry(2 * kMinute), kMinute + kPeriod);
    *keyDetect = 0;
}

TEST_F(Tickdev, OtherCommandsReturnZero)
{
    EXPECT_EQ(b.ioctl(h, 0x20005409, 0UL), 0);
    EXPECT_TRUE(b.logHas("tickdev: ioctl method not supporting"));
    b.clearLog();
    EXPECT_EQ(b.ioctl(h, TICKDEV_ROOTFS_CLEAN_IOCTL, 0UL), 0);
    EXPECT_TRUE(b.log().empty() || !b.logHas("tickdev: MARK_ROOTFS_CLEAN_IOCTL"));
    EXPECT_EQ(b.ioctl(h, TICKDEV_ROOTFS_UPDATED_IOCTL, 0UL), 0);
    EXPECT_TRUE(b.logHas("tickdev: MARK_ROOTFS_CLEAN_IOCTL"));
}

}  // namespace

// The board modules reached from this process through devio, with simboard
// as a separate process: arguments are this process's memory, so bad
// pointers fail with EFAULT as on the board.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "common/BoardIoctl.h"
#include "devio/DevIo.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"

namespace {

// Exercises the LED, back-light, tick and hook switch devices through the Dev* calls while the
// simulated board runs in a process of its own. Each test starts that process, makes device calls
// with pointers into its own memory, and then asks the board over its text commands what the
// hardware shows. Results are compared as pairs of return value and errno, so a refused call must
// also give the right reason. The constant below is an address in the lowest page, which is
// normally not mapped, and stands for an unreadable argument.
constexpr unsigned long kBadPointer = 16;

class DevioSeam : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(board.start()); }
    void TearDown() override { board.stop(); }

    // Descriptor 0 counts as a failure here too. The check does not end the test, so the caller
    // goes on with whatever was returned.
    int Open(const char *path)
    {
        int fd = DevOpen(path, O_RDONLY);
        EXPECT_GE(fd, 1) << path;
        return fd;
    }
    // Result of a device call and its errno (0 on success).
    static std::pair<int, int> Call(int result) { return {result, result < 0 ? errno : 0}; }
    // Returns the pending events at once, since the timeout is 0. On the tick device a poll also
    // takes the tick it reports.
    int Poll(int fd)
    {
        struct pollfd p = {fd, POLLIN | POLLPRI | POLLOUT, 0};
        EXPECT_GE(DevPoll(&p, 1, 0), 0);
        return p.revents;
    }

    // Declared before board, so it is constructed first and destroyed after it.
    phonetest::TempPhoneRoot root;
    simhw::SimboardProcess board;
};

TEST_F(DevioSeam, LedPatternUsbPowerAndBadPointers)
{
    int fd = Open("/dev/leddev");
    LedPattern_t pattern = {{0x01, 0, 0, 0x80}};
    EXPECT_EQ(Call(DevIoctl(fd, LEDDEV_IOCTL_SET_PATTERN, (unsigned long)&pattern)), std::make_pair(0, 0));
    EXPECT_EQ(board.command("leds"), "ok 01 00 00 80 active 0 31");

    EXPECT_EQ(Call(DevIoctl(fd, LEDDEV_IOCTL_SET_PATTERN, kBadPointer)), std::make_pair(-1, EFAULT));
    // The same answer as before the call: the failed copy left the pattern alone.
    EXPECT_EQ(board.command("leds"), "ok 01 00 00 80 active 0 31");

    EXPECT_EQ(board.command("usb"), "ok off");
    EXPECT_EQ(Call(DevIoctl(fd, LEDDEV_IOCTL_USB_POWER, kBadPointer)), std::make_pair(-1, EFAULT));
    EXPECT_EQ(board.command("usb"), "ok off") << "an unreadable byte must not switch USB power on";
    // The power line is active low, so a zero byte switches it on.
    uint8_t on = 0;
    EXPECT_EQ(Call(DevIoctl(fd, LEDDEV_IOCTL_USB_POWER, (unsigned long)&on)), std::make_pair(0, 0));
    EXPECT_EQ(board.command("usb"), "ok on");

    int proc = DevOpen("/proc/led/write", O_WRONLY);
    ASSERT_GE(proc, 0);
    EXPECT_EQ(DevWrite(proc, "051\n", 4), 4);
    EXPECT_EQ(board.command("leds"), "ok 20 00 00 00 active 5");
    // Six bytes do not fit the entry's buffer, which leaves room for five at most.
    EXPECT_EQ(Call((int)DevWrite(proc, "123456", 6)), std::make_pair(-1, EFAULT));
    DevClose(proc);
    DevClose(fd);
}

TEST_F(DevioSeam, BacklightLevelAndRawCode)
{
    int fd = Open("/dev/dacdev");
    // Level 0 turns the back-light off, which shows as GPIO 29 low; level 4 below turns it on
    // again.
    uint8_t level = 0;
    EXPECT_EQ(Call(DevIoctl(fd, DACDEV_IOCTL, (unsigned long)&level)), std::make_pair(0, 0));
    EXPECT_EQ(board.command("gpio 29"), "ok 0 mode 1 dir out");
    level = 4;
    EXPECT_EQ(Call(DevIoctl(fd, DACDEV_IOCTL, (unsigned long)&level)), std::make_pair(0, 0));
    EXPECT_EQ(board.command("gpio 29"), "ok 1 mode 1 dir out");
    EXPECT_EQ(Call(DevIoctl(fd, DACDEV_IOCTL, kBadPointer)), std::make_pair(-1, EFAULT));
    EXPECT_EQ(board.command("gpio 29"), "ok 1 mode 1 dir out") << "an unreadable level must not switch it off";

    int proc = DevOpen("/proc/dac/writedac", O_WRONLY);
    ASSERT_GE(proc, 0);
    // Raw code 8 is the /proc way to switch the back-light off.
    EXPECT_EQ(DevWrite(proc, "0x8\n", 4), 4);
    EXPECT_EQ(board.command("gpio 29"), "ok 0 mode 1 dir out");
    DevClose(proc);
    DevClose(fd);
}

TEST_F(DevioSeam, TickAndExpiryInOnePoll)
{
    int fd = Open("/dev/tickdev");
    EXPECT_EQ(Poll(fd), 0);
    board.command("step 5");
    EXPECT_EQ(Poll(fd), POLLIN);
    // The poll before has taken the tick, and no time has passed since.
    EXPECT_EQ(Poll(fd), 0);

    // A reload needs an earlier successful set, so it is refused here and accepted at the end of
    // the test.
    EXPECT_EQ(Call(DevIoctl(fd, INACTIVITY_TIMER_RELOAD_IOCTL, 0)), std::make_pair(-1, EPERM));
    EXPECT_EQ(Call(DevIoctl(fd, INACTIVITY_TIMER_SET_IOCTL, kBadPointer)), std::make_pair(-1, EFAULT));
    // Zero minutes is refused with EPERM, unlike the unreadable pointer, which gives EFAULT.
    uint32_t minutes = 0;
    EXPECT_EQ(Call(DevIoctl(fd, INACTIVITY_TIMER_SET_IOCTL, (unsigned long)&minutes)), std::make_pair(-1, EPERM));
    minutes = 1;
    EXPECT_EQ(Call(DevIoctl(fd, INACTIVITY_TIMER_SET_IOCTL, (unsigned long)&minutes)), std::make_pair(0, 0));

    // Steps are milliseconds: 64995 + 5 = 65000, one minute plus five seconds. The poll just
    // before the limit must show the tick alone.
    board.command("step 64995");
    EXPECT_EQ(Poll(fd), POLLIN);
    board.command("step 5");
    EXPECT_EQ(Poll(fd), POLLIN | POLLOUT) << "one minute and five seconds after the set";
    EXPECT_EQ(Call(DevIoctl(fd, INACTIVITY_TIMER_RELOAD_IOCTL, 0)), std::make_pair(0, 0));
    DevClose(fd);
}

TEST_F(DevioSeam, HookReadReportsTheChangeOnce)
{
    int fd = Open("/dev/hooksw0");
    uint8_t buf[4] = {};
    // One byte is returned although the buffer has room for four.
    EXPECT_EQ(DevRead(fd, buf, sizeof buf), 1);
    EXPECT_EQ(buf[0], HOOKSW_NO_CHANGE);
    board.command("hook up");
    EXPECT_EQ(DevRead(fd, buf, sizeof buf), 1);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(DevRead(fd, buf, 1), 1);
    EXPECT_EQ(buf[0], HOOKSW_NO_CHANGE);
    // Makes a change pending, so the read below has a level to deliver when its buffer turns out
    // to be unusable.
    board.command("hook down");
    EXPECT_EQ(Call((int)DevRead(fd, (void *)kBadPointer, 1)), std::make_pair(-1, EFAULT));
    DevClose(fd);
}

}  // namespace

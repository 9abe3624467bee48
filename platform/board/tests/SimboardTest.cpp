// simboard as a separate process: the control socket, and device calls
// through devio from this process (user pointers in this process's memory).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>

#include <atomic>
#include <cstring>
#include <regex>
#include <thread>

#include "devio/DevIo.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"

namespace {

// Runs simboard as a child process for each test and checks its answers to control commands and
// the results of device calls made from the test process. The fixture starts the board with a
// stepped clock, loads kt_provider and makes /dev/ktprov; the tests then steer the board with
// command() and reach its devices through the Dev functions. Board time moves by step commands at
// 5 ms a jiffy, so expected counts can be exact. KtIoctl(0) is 0x20004B00.
constexpr unsigned KtIoctl(unsigned n) { return 0x20000000u | ('K' << 8) | n; }

class SimboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(board.start({ "--stepped", "--modules", "keypad" }));
        ASSERT_EQ(board.command("load kt_provider"), "ok");
        ASSERT_EQ(board.command("mknod /dev/ktprov ktprov"), "ok");
    }

    // Declared before board, so it is built first and destroyed last: the root outlives the
    // process object.
    phonetest::TempPhoneRoot root;
    simhw::SimboardProcess board;
};

TEST_F(SimboardTest, ControlCommands)
{
    struct Case {
        const char *cmd;
        const char *answer;
    } cases[] = {
        { "jiffies", "ok 0" },
        { "step 52", "ok jiffies 10" },
        { "parked", "ok 0" },
        { "leds", "ok 00 00 00 00 active" },
        { "usb", "ok off" },
        { "backlight", "ok code 0 on 0 level off" },
        { "gpio 32", "ok 0 mode 0 dir in" },
        { "hook up", "ok" },
        { "gpio 32", "ok 1 mode 0 dir in" },
        { "hook sideways", "err usage: hook up|down" },
        { "touch 10 20", "ok" },
        { "touch -1 5", "err usage: touch <x> <y>" },
        { "release", "ok" },
        { "tap 10 20", "ok" },
        { "tap 10", "err usage: tap <x> <y>" },
        { "key 5", "ok" },
        { "key 0x101 press", "ok" },
        { "load kt_provider", "err File exists" },
        { "load nothing", "err No such file or directory" },
        { "unload kt_provider", "ok" },
        { "load kt_provider step=2", "ok" },
        { "frobnicate", "err unknown command: frobnicate" },
    };
    // The rows share one board and depend on their order: jiffies must read 0 before step 52 takes
    // it to 10 (52 / 5, rounded down), and the first load row fails because SetUp has loaded the
    // module already.
    for (const auto &c : cases)
        EXPECT_EQ(board.command(c.cmd), c.answer) << c.cmd;
    EXPECT_NE(board.command("log").find("kt_provider: major 253 step 2"), std::string::npos);
    std::string png = root.path("/shot.png");
    EXPECT_EQ(board.command("fb " + png), "ok");
    EXPECT_TRUE(root.exists("/shot.png"));
}

TEST_F(SimboardTest, DeviceCallsUseTheCallersMemory)
{
    ASSERT_EQ(board.command("step 35"), "ok jiffies 7");
    int fd = DevOpen("/dev/ktprov", O_RDWR);
    ASSERT_GE(fd, 0);
    int value = 100;
    EXPECT_EQ(DevIoctl(fd, KtIoctl(0), (unsigned long)&value), 0);
    // 100 plus the 7 jiffies that 35 ms made.
    EXPECT_EQ(value, 107);

    // A bad pointer fails as on the board and changes nothing.
    errno = 0;
    EXPECT_EQ(DevIoctl(fd, KtIoctl(0), 16), -1);
    EXPECT_EQ(errno, EFAULT);
    errno = 0;
    EXPECT_EQ(DevWrite(fd, (const void *)16, 4), -1);
    EXPECT_EQ(errno, EFAULT);

    // Each write reaches the handler as one call.
    int proc = DevOpen("/proc/kt/state", O_RDWR);
    ASSERT_GE(proc, 0);
    EXPECT_EQ(DevWrite(proc, "3\n", 2), 2);
    errno = 0;
    EXPECT_EQ(DevWrite(proc, "12345678", 8), -1);
    EXPECT_EQ(errno, EFAULT);
    EXPECT_EQ(DevClose(proc), 0);
    proc = DevOpen("/proc/kt/state", O_RDONLY);
    char text[64] = {};
    EXPECT_EQ(DevRead(proc, text, sizeof text - 1), 15);
    // Still step=3, so the refused 8-byte write changed nothing; the two lines are 8 + 7 = 15
    // bytes, the count read above.
    EXPECT_STREQ(text, "ticks=7\nstep=3\n");
    EXPECT_EQ(DevRead(proc, text, sizeof text), 0);
    DevClose(proc);

    errno = 0;
    EXPECT_EQ(DevOpen("/dev/none", O_RDWR), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(DevClose(fd), 0);
    errno = 0;
    // value is still a good address, so only the closed descriptor can make this fail.
    EXPECT_EQ(DevIoctl(fd, KtIoctl(0), (unsigned long)&value), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST_F(SimboardTest, PollTimeOutRunsOnTheBoardClock)
{
    int fd = DevOpen("/dev/ktprov", O_RDWR);
    ASSERT_GE(fd, 0);
    struct pollfd p = { fd, POLLIN, 0 };
    EXPECT_EQ(DevPoll(&p, 1, 0), 0);
    // A poll with a time-out waits for the board's clock, not the wall's.
    std::atomic<int> result { -2 };
    // DevIo keeps one connection per thread, so this poll can wait without holding up the main
    // thread. DevPoll returns -1 or a count, so a result of -2 means it has not come back.
    std::thread waiter([&] {
        struct pollfd q = { fd, POLLIN, 0 };
        result = DevPoll(&q, 1, 50);
    });
    // However late the poll reaches the board, 50 ms of board time after it
    // ends it; no wall time is spent waiting.
    int steps = 0;
    while (result == -2 && steps < 100000) {
        board.command("step 5");
        steps++;
    }
    waiter.join();
    EXPECT_EQ(result, 0);
    // 50 ms at 5 ms a step needs at least 10 steps; any made before the poll reached the board
    // come on top.
    EXPECT_GE(steps, 10);
    DevClose(fd);
}

TEST_F(SimboardTest, WaitingReadEndsWhenDataArrives)
{
    int fd = DevOpen("/dev/ktprov", O_RDWR);
    ASSERT_GE(fd, 0);
    char got[16] = {};
    ssize_t n = -2;
    // n and got are plain variables: the main thread may look at them only after join.
    std::thread reader([&] { n = DevRead(fd, got, sizeof got); });
    // Give the read a chance to reach the board first; either order works.
    std::this_thread::yield();
    EXPECT_EQ(DevWrite(fd, "ping", 4), 4);
    reader.join();
    EXPECT_EQ(n, 4);
    EXPECT_STREQ(got, "ping");
    struct pollfd p = { fd, POLLIN, 0 };
    EXPECT_EQ(DevPoll(&p, 1, 0), 0);
    DevClose(fd);
}

TEST_F(SimboardTest, FrameBufferMapsAsSharedMemory)
{
    int fd = DevOpen("/dev/fb0", O_RDWR);
    ASSERT_GE(fd, 0);
    // 261120 bytes at two bytes a pixel, which puts the last pixel at index 130559.
    size_t len = 480 * 272 * 2;
    auto *fb = static_cast<uint16_t *>(DevMmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    ASSERT_NE(fb, MAP_FAILED);
    fb[0] = 0x07E0;
    fb[480 * 272 - 1] = 0xFFFF;
    uint16_t first = 0;
    // Goes through the descriptor, not the mapping, so it finds the stored pixel only if both
    // reach the same memory.
    EXPECT_EQ(DevRead(fd, &first, 2), 2);
    EXPECT_EQ(first, 0x07E0);
    EXPECT_EQ(DevMunmap(fb, len), 0);
    int other = DevOpen("/dev/ktprov", O_RDWR);
    EXPECT_EQ(DevMmap(nullptr, len, PROT_READ, MAP_SHARED, other, 0), MAP_FAILED);
    EXPECT_EQ(errno, ENODEV);
    DevClose(other);
    DevClose(fd);
}

TEST_F(SimboardTest, KeypadEventsThroughDevio)
{
    // O_NONBLOCK makes a read with no event waiting fail with EAGAIN instead of blocking the test.
    int fd = DevOpen("/dev/keypad/0", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    uint32_t ev[2];
    errno = 0;
    EXPECT_EQ(DevRead(fd, ev, sizeof ev), -1);
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_EQ(board.command("hook up"), "ok");
    // One event is two 32-bit words, 8 bytes: for hook up, 0x100 and then 1.
    EXPECT_EQ(DevRead(fd, ev, sizeof ev), 8);
    EXPECT_EQ(ev[0], 0x100u);
    EXPECT_EQ(ev[1], 1u);
    DevClose(fd);
}

}  // namespace

TEST_F(SimboardTest, KernelVersionLineCarriesTheBuildDateAsTheBoardWritesIt)
{
    int fd = DevOpen("/proc/sys/kernel/version", O_RDONLY);
    ASSERT_GE(fd, 0);
    char text[80] = {};
    // Reading one byte less than the zeroed buffer holds keeps the text terminated for
    // regex_match, which has to match all of it, newline included.
    ASSERT_GT(DevRead(fd, text, sizeof text - 1), 0);
    DevClose(fd);
    // "#1 Sun Dec 13 21:29:37 UTC 2026": single blanks, a one-digit day
    // padded with a second blank.
    std::regex line("#1 (Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                    "( [1-9]|[12][0-9]|3[01]) [0-2][0-9]:[0-5][0-9]:[0-5][0-9] UTC 20[0-9][0-9]\n");
    EXPECT_TRUE(std::regex_match(text, line)) << text;
}

// The board's modules in simboard, driven from this process through devio
// as the programs drive them: pointers into this process's memory, polls,
// /proc texts, and the hardware seen through the control socket.
#include <algorithm>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <future>
#include <string>
#include <thread>

#include <unistd.h>

#include "common/BoardIoctl.h"
#include "common/DspCmd.h"
#include "devio/DevIo.h"
#include "devio/DevWire.h"
#include "phonetest/PhoneRoot.h"
#include "phonetest/SysCalls.h"
#include "simboard/Process.h"

namespace {

// A record of an input event node.
struct InputEvent {
    long long sec, usec;
    uint16_t type, code;
    int32_t value;
};

class BoardDevioTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(board.start()); }

    std::string Leds() { return board.command("leds"); }
    void Step(int ms) { ASSERT_EQ(board.command("step " + std::to_string(ms)).rfind("ok jiffies ", 0), 0u); }
    ssize_t WriteText(const char *path, const char *text)
    {
        int fd = DevOpen(path, O_WRONLY);
        if (fd < 0)
            return -1000 - errno;
        errno = 0;
        ssize_t n = DevWrite(fd, text, strlen(text));
        int saved = errno;
        DevClose(fd);
        errno = saved;
        return n;
    }

    phonetest::TempPhoneRoot root;
    simhw::SimboardProcess board;
};

TEST_F(BoardDevioTest, BootLeavesTheBoardAsTheModulesSetIt)
{
    std::string log = board.command("log");
    for (const char *line : { "LED_DRV: Info: Registered Driver", "touchdev 0-0038: registering input device",
                              "[FST] Device Mode = 0x0" })
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(Leds(), "ok aa aa ba bf active 1 3 5 7 9 11 13 15 17 19 20 21 23 24 25 26 27 28 29 31");
    EXPECT_EQ(board.command("usb"), "ok off");
    EXPECT_EQ(board.command("backlight"), "ok code 2 on 1 level 2");
    for (const char *node : { "/dev/leddev", "/dev/dacdev", "/dev/tickdev", "/dev/hooksw0", "/dev/keypad/0",
                              "/dev/input/event0" }) {
        int fd = DevOpen(node, O_RDONLY | O_NONBLOCK);
        EXPECT_GE(fd, 0) << node;
        DevClose(fd);
    }
}

TEST_F(BoardDevioTest, QuitUnloadsTheModulesIntoTheLogAndExitsCleanly)
{
    EXPECT_EQ(board.stop(), 0);
    EXPECT_NE(root.readFile("/tmp/simboard/kernel.log").find("LED_DRV: Info: UnRegistered Driver"), std::string::npos);
}

TEST_F(BoardDevioTest, LedAndUsbCommands)
{
    int fd = DevOpen("/dev/leddev", O_RDONLY);
    ASSERT_GE(fd, 0);
    LedPattern_t pattern = { { 0x01, 0, 0, 0x80 } };
    EXPECT_EQ(DevIoctl(fd, LEDDEV_IOCTL_SET_PATTERN, (unsigned long)&pattern), 0);
    EXPECT_EQ(Leds(), "ok 01 00 00 80 active 0 31");
    EXPECT_EQ(DevIoctl(fd, LEDDEV_IOCTL_ALL_OFF, 0), 0);
    EXPECT_EQ(Leds(), "ok 00 00 40 00 active 22");

    uint8_t on = 0, off = 1;
    EXPECT_EQ(DevIoctl(fd, LEDDEV_IOCTL_USB_POWER, (unsigned long)&on), 0);
    EXPECT_EQ(board.command("usb"), "ok on");
    EXPECT_EQ(DevIoctl(fd, LEDDEV_IOCTL_USB_POWER, (unsigned long)&off), 0);
    EXPECT_EQ(board.command("usb"), "ok off");
    // A bad pointer must not switch USB power on.
    errno = 0;
    EXPECT_EQ(DevIoctl(fd, LEDDEV_IOCTL_USB_POWER, 8), -1);
    EXPECT_EQ(errno, EFAULT);
    EXPECT_EQ(board.command("usb"), "ok off");

    // The /proc pattern replaces the daemon's until its next pattern.
    EXPECT_EQ(WriteText("/proc/led/write", "051\n"), 4);
    EXPECT_EQ(Leds(), "ok 20 00 00 00 active 5");
    EXPECT_EQ(WriteText("/proc/led/write", "123456"), -1);
    EXPECT_EQ(errno, EFAULT);
    EXPECT_EQ(DevIoctl(fd, LEDDEV_IOCTL_SET_PATTERN, (unsigned long)&pattern), 0);
    EXPECT_EQ(Leds(), "ok 01 00 00 80 active 0 31");
    DevClose(fd);
}

TEST_F(BoardDevioTest, BacklightLevelsAndCodes)
{
    int fd = DevOpen("/dev/dacdev", O_RDONLY);
    ASSERT_GE(fd, 0);
    struct Case {
        uint8_t level;
        const char *answer;
    } cases[] = {
        { 0, "ok code 2 on 0 level off" },  // only the enable line goes low
        { 2, "ok code 2 on 1 level 2" },    { 1, "ok code 3 on 1 level 1" },
        { 4, "ok code 0 on 1 level 4" },    { 255, "ok code 0 on 1 level 4" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DevIoctl(fd, DACDEV_IOCTL, (unsigned long)&c.level), 0);
        EXPECT_EQ(board.command("backlight"), c.answer) << int(c.level);
    }
    // A bad pointer must not switch the back-light off.
    errno = 0;
    EXPECT_EQ(DevIoctl(fd, DACDEV_IOCTL, 8), -1);
    EXPECT_EQ(errno, EFAULT);
    EXPECT_EQ(board.command("backlight"), "ok code 0 on 1 level 4");
    DevClose(fd);

    EXPECT_EQ(WriteText("/proc/dac/writedac", "7\n"), 2);
    EXPECT_EQ(board.command("backlight"), "ok code 7 on 1 level raw");
    EXPECT_EQ(WriteText("/proc/dac/writedac", "010\n"), 4);
    EXPECT_EQ(board.command("backlight"), "ok code 7 on 0 level off");
}

TEST_F(BoardDevioTest, TickAndInactivityExpiryInOnePoll)
{
    int fd = DevOpen("/dev/tickdev", O_RDONLY);
    ASSERT_GE(fd, 0);
    struct pollfd p = { fd, POLLIN | POLLPRI | POLLOUT, 0 };
    DevPoll(&p, 1, 0);  // drops ticks of the boot
    EXPECT_EQ(DevPoll(&p, 1, 0), 0);
    Step(25);
    EXPECT_EQ(DevPoll(&p, 1, 0), 1);
    EXPECT_EQ(p.revents, POLLIN);  // one tick, however many passed
    EXPECT_EQ(DevPoll(&p, 1, 0), 0);

    uint32_t minutes = 1;
    EXPECT_EQ(DevIoctl(fd, INACTIVITY_TIMER_SET_IOCTL, (unsigned long)&minutes), 0);
    EXPECT_EQ(DevIoctl(fd, INACTIVITY_TIMER_SET_IOCTL, 8), -1);
    // One minute and five seconds later the expiry comes with the tick.
    Step(64995);
    DevPoll(&p, 1, 0);
    EXPECT_EQ(p.revents, POLLIN);
    Step(5);
    EXPECT_EQ(DevPoll(&p, 1, 0), 1);
    EXPECT_EQ(p.revents, POLLIN | POLLOUT);
    DevClose(fd);
}

TEST_F(BoardDevioTest, TouchReportsAndOneRelease)
{
    int fd = DevOpen("/dev/input/event0", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    InputEvent ev[64];
    EXPECT_EQ(board.command("touch 100 50"), "ok");
    Step(5);
    ssize_t n = DevRead(fd, ev, sizeof ev);
    ASSERT_EQ(n, (ssize_t)(5 * sizeof(InputEvent)));
    EXPECT_EQ(ev[0].value, 100);
    EXPECT_EQ(ev[1].value, 50);
    EXPECT_EQ(ev[2].value, 200);
    EXPECT_EQ(ev[3].code, 0x14a);
    EXPECT_EQ(ev[3].value, 1);

    EXPECT_EQ(board.command("release"), "ok");
    Step(50);
    EXPECT_EQ(DevRead(fd, ev, sizeof ev), -1);  // still within the release delay
    EXPECT_EQ(errno, EAGAIN);
    Step(5);
    n = DevRead(fd, ev, sizeof ev);
    ASSERT_EQ(n, (ssize_t)(3 * sizeof(InputEvent)));
    EXPECT_EQ(ev[1].code, 0x14a);
    EXPECT_EQ(ev[1].value, 0);
    Step(100);
    EXPECT_EQ(DevRead(fd, ev, sizeof ev), -1);
    DevClose(fd);
}

TEST_F(BoardDevioTest, TapLiftsTheFingerAfterATenthOfASecond)
{
    int fd = DevOpen("/dev/input/event0", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    InputEvent ev[64];
    // The touch button's values reported since the last call.
    auto touches = [&] {
        std::string seen;
        for (ssize_t n = DevRead(fd, ev, sizeof ev); n > 0; n = DevRead(fd, ev, sizeof ev))
            for (size_t i = 0; i < size_t(n) / sizeof(InputEvent); i++)
                if (ev[i].code == 0x14a)
                    seen += char('0' + ev[i].value);
        return seen;
    };
    EXPECT_EQ(board.command("tap 7"), "err usage: tap <x> <y>");
    EXPECT_EQ(board.command("tap 30 40"), "ok");
    // Touched for 100 ms (a report each 5 ms poll), then the release after
    // the delay of 11 polls; steps of 50 ms, within the event queue.
    std::string seen;
    for (int i = 0; i < 6; i++) {
        Step(50);
        seen += touches();
    }
    EXPECT_NEAR(double(seen.size()), 21, 1) << seen;
    EXPECT_EQ(seen.find('0'), seen.size() - 1) << seen;

    // A tap right after another (a loaded test host) is a second touch:
    // the first one's finger lifts and its release is reported before.
    // The second command runs the first tap out at once (more than the
    // queue holds), so read in steps of 10 ms from there.
    EXPECT_EQ(board.command("tap 30 40"), "ok");
    EXPECT_EQ(board.command("tap 60 40"), "ok");
    seen.clear();
    for (int i = 0; i < 40; i++) {
        Step(10);
        seen += touches();
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), '0'), 2) << seen;
    EXPECT_EQ(seen.back(), '0') << seen;

    // A touch command keeps the finger down.
    EXPECT_EQ(board.command("tap 30 40"), "ok");
    Step(50);
    EXPECT_EQ(board.command("touch 30 41"), "ok");
    for (int i = 0; i < 6; i++) {
        Step(50);
        EXPECT_EQ(touches().find('0'), std::string::npos);
    }
    DevClose(fd);
}

TEST_F(BoardDevioTest, HookReadReportsEachChangeOnce)
{
    int fd = DevOpen("/dev/hooksw0", O_RDONLY);
    ASSERT_GE(fd, 0);
    uint8_t b[8];
    EXPECT_EQ(DevRead(fd, b, sizeof b), 1);
    EXPECT_EQ(b[0], HOOKSW_NO_CHANGE);
    EXPECT_EQ(board.command("hook up"), "ok");
    EXPECT_EQ(DevRead(fd, b, 1), 1);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(DevRead(fd, b, 1), 1);
    EXPECT_EQ(b[0], HOOKSW_NO_CHANGE);
    errno = 0;
    board.command("hook down");
    EXPECT_EQ(DevRead(fd, (void *)8, 1), -1);
    EXPECT_EQ(errno, EFAULT);
    DevClose(fd);
}

// The status page: once a poll of a descriptor has crossed to simboard,
// what the board raises is seen by the next poll without a round trip, and
// idle polls stay on this side; reads and waits still cross.
TEST_F(BoardDevioTest, StatusPageAnswersPollsWithoutRoundTrips)
{
    int keys = DevOpen("/dev/keypad/0", O_RDONLY | O_NONBLOCK);
    int tick = DevOpen("/dev/tickdev", O_RDONLY);
    ASSERT_GE(keys, 0);
    ASSERT_GE(tick, 0);
    struct pollfd kp = { keys, POLLIN, 0 };
    struct pollfd tp = { tick, POLLIN | POLLOUT, 0 };
    EXPECT_EQ(DevPoll(&kp, 1, 0), 0);  // crosses: the watch is set up
    DevPoll(&tp, 1, 0);                // and drops the boot's tick
    unsigned long calls = DevWireCalls();
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(DevPoll(&kp, 1, 0), 0);
        EXPECT_EQ(DevPoll(&tp, 1, 0), 0);
    }
    EXPECT_EQ(DevWireCalls(), calls);

    // A key: readable at once; the read crosses and leaves nothing behind.
    EXPECT_EQ(board.command("key 5 press"), "ok");
    EXPECT_EQ(DevPoll(&kp, 1, 0), 1);
    EXPECT_EQ(kp.revents, POLLIN);
    EXPECT_EQ(DevWireCalls(), calls);
    KeypadEvent_t ev[4];
    EXPECT_EQ(DevRead(keys, ev, sizeof ev), (ssize_t)sizeof ev[0]);
    EXPECT_EQ(ev[0].keyCode, (uint32_t)'5');
    EXPECT_EQ(DevWireCalls(), calls + 1);
    EXPECT_EQ(DevPoll(&kp, 1, 0), 0);
    // Unread, it stays readable however often polled.
    EXPECT_EQ(board.command("key 5 release"), "ok");
    EXPECT_EQ(DevPoll(&kp, 1, 0), 1);
    EXPECT_EQ(DevPoll(&kp, 1, 0), 1);
    EXPECT_EQ(DevRead(keys, ev, sizeof ev), (ssize_t)sizeof ev[0]);

    // The tick device's flag clears when polled: the page keeps it until
    // taken, once however many ticks passed, with the expiry beside it.
    Step(25);
    calls = DevWireCalls();
    EXPECT_EQ(DevPoll(&tp, 1, 0), 1);
    EXPECT_EQ(tp.revents, POLLIN);
    EXPECT_EQ(DevPoll(&tp, 1, 0), 0);
    EXPECT_EQ(DevWireCalls(), calls);
    uint32_t minutes = 1;
    EXPECT_EQ(DevIoctl(tick, INACTIVITY_TIMER_SET_IOCTL, (unsigned long)&minutes), 0);
    Step(65000);
    EXPECT_EQ(DevPoll(&tp, 1, 0), 1);
    EXPECT_EQ(tp.revents, POLLIN | POLLOUT);

    // A closed descriptor's watch goes with it.
    DevClose(keys);
    kp.revents = 0;
    EXPECT_EQ(DevPoll(&kp, 1, 0), 1);
    EXPECT_EQ(kp.revents, POLLNVAL);
    DevClose(tick);
}

TEST_F(BoardDevioTest, WaitingReaderAndWakeDescriptorWakeWhenAFlagRises)
{
    int keys = DevOpen("/dev/keypad/0", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(keys, 0);
    struct pollfd kp = { keys, POLLIN, 0 };
    EXPECT_EQ(DevPoll(&kp, 1, 0), 0);
    int wake = DevWakeFd();
    ASSERT_GE(wake, 0);
    struct pollfd wp = { wake, POLLIN, 0 };
    EXPECT_EQ(poll(&wp, 1, 0), 0);

    // A poll with a time-out (board clock: it never runs out here) waits
    // in simboard and returns when the key comes.
    auto reader = std::async(std::launch::async, [] {
        int fd = DevOpen("/dev/keypad/0", O_RDONLY | O_NONBLOCK);
        struct pollfd p = { fd, POLLIN, 0 };
        DevPoll(&p, 1, 0);
        int got = DevPoll(&p, 1, 60000);
        DevClose(fd);
        return std::make_pair(got, p.revents);
    });
    // The key comes once simboard holds the poll, not before it.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (board.command("parked") != "ok 1" && std::chrono::steady_clock::now() < until)
        usleep(1000);
    EXPECT_EQ(board.command("parked"), "ok 1");
    EXPECT_EQ(board.command("key 7 press"), "ok");
    bool woken = reader.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!woken)
        board.stop();  // ends the poll
    ASSERT_TRUE(woken) << "the key did not wake the waiting poll";
    EXPECT_EQ(reader.get(), std::make_pair(1, (short)POLLIN));
    EXPECT_EQ(board.command("parked"), "ok 0");

    // This thread's wake descriptor became readable with the same key.
    EXPECT_EQ(poll(&wp, 1, 5000), 1);
    char drained[8];
    EXPECT_GE(read(wake, drained, sizeof drained), 1);
    EXPECT_EQ(DevPoll(&kp, 1, 0), 1);
    DevClose(keys);
}

// simboard serves a status page only where the liveness word holds its
// thread id, as the clients read it. Where it does not (here its gettid()
// answers another id) every call crosses the socket, the page is asked for
// once, there is no wake descriptor, and the board works as before.
TEST(NoStatusPageTest, ClientsGoThroughTheSocket)
{
    phonetest::TempPhoneRoot root;
    simhw::SimboardProcess board;
    setenv("LD_PRELOAD", OTHER_TID_LIBRARY, 1);
    bool started = board.start();
    unsetenv("LD_PRELOAD");
    ASSERT_TRUE(started);
    int keys = DevOpen("/dev/keypad/0", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(keys, 0);
    struct pollfd kp = { keys, POLLIN, 0 };
    EXPECT_EQ(DevPoll(&kp, 1, 0), 0);
    unsigned long calls = DevWireCalls();
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(DevPoll(&kp, 1, 0), 0);
    EXPECT_EQ(DevWireCalls() - calls, 3u);
    errno = 0;
    EXPECT_EQ(DevWakeFd(), -1);
    EXPECT_EQ(errno, EOPNOTSUPP);
    EXPECT_EQ(DevWireCalls() - calls, 3u);

    EXPECT_EQ(board.command("key 5 press"), "ok");
    EXPECT_EQ(DevPoll(&kp, 1, 0), 1);
    EXPECT_EQ(kp.revents, POLLIN);
    KeypadEvent_t ev[4];
    EXPECT_EQ(DevRead(keys, ev, sizeof ev), (ssize_t)sizeof ev[0]);
    EXPECT_EQ(ev[0].keyCode, (uint32_t)'5');
    EXPECT_EQ(DevPoll(&kp, 1, 0), 0);
    DevClose(keys);
}

// The same LED pattern again is answered from the page; anything that may
// have changed what the driver holds sends the next one across.
TEST_F(BoardDevioTest, RepeatedLedPatternIsSkippedUntilSomethingElseWrote)
{
    int fd = DevOpen("/dev/leddev", O_RDONLY);
    ASSERT_GE(fd, 0);
    LedPattern_t a = { { 0x01, 0, 0, 0x80 } }, b = { { 0x02, 0, 0, 0 } }, c = { { 0, 0x04, 0, 0 } };
    auto otherConnection = [&](const LedPattern_t &p) {
        std::thread([&] {
            int h = DevOpen("/dev/leddev", O_RDONLY);
            EXPECT_EQ(DevIoctl(h, LEDDEV_IOCTL_SET_PATTERN, (unsigned long)&p), 0);
            DevClose(h);
        }).join();
    };
    struct Row {
        const char *name;
        std::function<void()> before;
        const LedPattern_t *pattern;
        unsigned crossings;
        const char *leds;
    };
    const Row rows[] = {
        { "first (the page is asked for too)", [] {}, &a, 2, "ok 01 00 00 80 active 0 31" },
        { "the same again", [] {}, &a, 0, "ok 01 00 00 80 active 0 31" },
        { "the same once more", [] {}, &a, 0, "ok 01 00 00 80 active 0 31" },
        { "another pattern", [] {}, &b, 1, "ok 02 00 00 00 active 1" },
        { "after another connection's pattern", [&] { otherConnection(c); }, &b, 1, "ok 02 00 00 00 active 1" },
        { "after another command on this one",
          [&] { EXPECT_EQ(DevIoctl(fd, LEDDEV_IOCTL_ALL_OFF, 0), 0); }, &b, 1, "ok 02 00 00 00 active 1" },
        { "after a /proc write", [&] { EXPECT_EQ(WriteText("/proc/led/write", "051\n"), 4); }, &b, 1,
          "ok 02 00 00 00 active 1" },
        { "after a control command", [&] { EXPECT_EQ(board.command("gpio 37 1"), "ok"); }, &b, 1,
          "ok 02 00 00 00 active 1" },
        { "unchanged since", [] {}, &b, 0, "ok 02 00 00 00 active 1" },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        r.before();
        unsigned long calls = DevWireCalls();
        EXPECT_EQ(DevIoctl(fd, LEDDEV_IOCTL_SET_PATTERN, (unsigned long)r.pattern), 0);
        EXPECT_EQ(DevWireCalls() - calls, r.crossings);
        EXPECT_EQ(Leds(), r.leds);
    }

    // A bad address is refused by the driver, not taken for the same pattern.
    errno = 0;
    EXPECT_EQ(DevIoctl(fd, LEDDEV_IOCTL_SET_PATTERN, 8), -1);
    EXPECT_EQ(errno, EFAULT);

    // A restarted simboard holds nothing of the old one: the call crosses
    // (and finds no such descriptor there).
    EXPECT_EQ(DevIoctl(fd, LEDDEV_IOCTL_SET_PATTERN, (unsigned long)&b), 0);
    board.stop();
    ASSERT_TRUE(board.start());
    errno = 0;
    EXPECT_EQ(DevIoctl(fd, LEDDEV_IOCTL_SET_PATTERN, (unsigned long)&b), -1);
    EXPECT_EQ(errno, EBADF);
}

// What a daemon's idle pass asks of the devices: the tick poll, the DSP's
// host-event and network reads, the LED pattern again.
class IdlePassTest : public BoardDevioTest {
protected:
    void SetUp() override
    {
        BoardDevioTest::SetUp();
        tick = DevOpen("/dev/tickdev", O_RDONLY);
        dsp = DevOpen(AC_DRV_DEVICE_PATH, O_RDWR);
        led = DevOpen("/dev/leddev", O_RDONLY);
        ASSERT_GE(tick, 0);
        ASSERT_GE(dsp, 0);
        ASSERT_GE(led, 0);
        // The first passes set up the watch, the read rules and the held set.
        Pass();
        Pass();
    }
    // Each call's result, "tick/host/network/led".
    std::string Pass()
    {
        struct pollfd tp = { tick, POLLIN, 0 };
        int polled = DevPoll(&tp, 1, 0);
        AcHostEventReq_t host {};
        host.req = AC_READ_HOST_EVENT;
        ssize_t hostRead = DevRead(dsp, &host, sizeof host);
        AcNetworkPktReq_t net {};
        net.req = AC_READ_NETWORK_PKT;
        net.buf = packet;
        net.noWait = 1;
        ssize_t netRead = DevRead(dsp, &net, sizeof net);
        LedPattern_t onStack = pattern;
        int set = DevIoctl(led, LEDDEV_IOCTL_SET_PATTERN, (unsigned long)&onStack);
        return std::to_string(polled) + "/" + std::to_string(hostRead) + "/" + std::to_string(netRead) + "/" +
               std::to_string(set);
    }

    int tick = -1, dsp = -1, led = -1;
    uint8_t packet[AC_MAX_NETWORK_PKT_LEN];
    LedPattern_t pattern = { { 0x01, 0, 0, 0x80 } };
};

// Nothing crosses the socket, and no system call: the process id is kept,
// the link is known to stand from the page, the socket is looked at for a
// stray byte at most every 100 ms, and the LED pattern, on the caller's
// stack, needs no address check. One elsewhere is still checked.
TEST_F(IdlePassTest, IdlePassesMakeNoSystemCall)
{
    using phonetest::SysCall;
    const int passes = 200;
    unsigned long wire = DevWireCalls();
    auto start = std::chrono::steady_clock::now();
    phonetest::SysCallWindow calls;
    for (int i = 0; i < passes; i++)
        ASSERT_EQ(Pass(), "0/0/0/0") << i;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(DevWireCalls(), wire);
    EXPECT_EQ(calls[SysCall::GetPid], 0u);
    EXPECT_LE(calls[SysCall::Poll], 1u + (unsigned long)ms / 100) << ms << " ms";
    EXPECT_EQ(calls[SysCall::ProcessVmReadv], 0u);

    std::unique_ptr<LedPattern_t> onHeap(new LedPattern_t(pattern));
    phonetest::SysCallWindow heapCalls;
    EXPECT_EQ(DevIoctl(led, LEDDEV_IOCTL_SET_PATTERN, (unsigned long)onHeap.get()), 0);
    EXPECT_EQ(heapCalls[SysCall::ProcessVmReadv], 1u);
    EXPECT_EQ(DevWireCalls(), wire);
    errno = 0;
    EXPECT_EQ(DevIoctl(led, LEDDEV_IOCTL_SET_PATTERN, 8), -1);
    EXPECT_EQ(errno, EFAULT);
}

// A simulator that died is seen at the next call, not at the next look at
// the socket: every answer the page gave crosses and fails.
TEST_F(IdlePassTest, DeadSimulatorIsSeenAtOnce)
{
    ASSERT_EQ(Pass(), "0/0/0/0");
    ASSERT_EQ(kill(board.pid(), SIGKILL), 0);
    EXPECT_EQ(board.stop(), 128 + SIGKILL);
    EXPECT_EQ(Pass(), "-1/-1/-1/-1");
}

// A forked child does not use its parent's connection or page: the
// parent's descriptors are not its own.
TEST_F(IdlePassTest, ForkedChildUsesItsOwnConnection)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct pollfd tp = { tick, POLLIN, 0 };
        int rc = DevPoll(&tp, 1, 0);
        _exit(rc == 1 && tp.revents == POLLNVAL ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Pass(), "0/0/0/0");
}

// simboard on the real-time clock with the board's polling modules (their
// timers run every jiffy) and a one-shot alarm module, but no DSP driver:
// with no finger down, no key or hook activity, it sleeps until a request
// or a timer that is not a poller's, and catches the pollers up then.
class SleepingBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(board.start({ "--modules", "keypad,touchdev,hookdev,tickdev,kt_alarm" }));
        ASSERT_EQ(board.command("mknod /dev/ktalarm ktalarm"), "ok");
        tick = DevOpen("/dev/tickdev", O_RDONLY);
        ASSERT_GE(tick, 0);
        // The modules' start-up waits ran the board clock ahead of the wall
        // clock: ticks come once the wall clock has caught up.
        int seen = 0;
        for (int i = 0; i < 400 && seen < 2; i++) {
            usleep(5000);
            seen = TickSeen() ? seen + 1 : 0;
        }
        ASSERT_EQ(seen, 2);
    }

    bool TickSeen()
    {
        struct pollfd p = { tick, POLLIN | POLLOUT, 0 };
        return DevPoll(&p, 1, 0) == 1 && p.revents == POLLIN;
    }

    // Times simboard went to sleep so far.
    long Sleeps()
    {
        FILE *f = fopen(("/proc/" + std::to_string(board.pid()) + "/status").c_str(), "r");
        long n = -1;
        char line[256];
        while (f && fgets(line, sizeof line, f))
            sscanf(line, "voluntary_ctxt_switches: %ld", &n);
        if (f)
            fclose(f);
        return n;
    }

    phonetest::TempPhoneRoot root;
    simhw::SimboardProcess board;
    int tick = -1;
};

TEST_F(SleepingBoardTest, TicksComeFromThePageWithoutWakingTheBoard)
{
    unsigned long calls = DevWireCalls();
    long sleeps = Sleeps();
    int ticks = 0;
    for (int i = 0; i < 20; i++) {
        usleep(10000);
        ticks += TickSeen();
    }
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(DevWireCalls(), calls);
    // A free-running 5 ms tick would have woken it about 40 times.
    EXPECT_LE(Sleeps() - sleeps, 2);
}

TEST_F(SleepingBoardTest, AlarmFiresAtItsJiffyAndWakesTheReader)
{
    int fd = DevOpen("/dev/ktalarm", O_RDONLY);
    ASSERT_GE(fd, 0);
    struct pollfd ap = { fd, POLLIN, 0 };
    EXPECT_EQ(DevPoll(&ap, 1, 0), 0);  // crosses: the watch is set up
    int wake = DevWakeFd();
    ASSERT_GE(wake, 0);
    long sleeps = Sleeps();
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(DevIoctl(fd, BOARD_IO('A', 0), 20), 0);
    struct pollfd wp = { wake, POLLIN, 0 };
    ASSERT_EQ(poll(&wp, 1, 2000), 1);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(DevPoll(&ap, 1, 0), 1);
    unsigned long times[2] = {};
    ASSERT_EQ(DevIoctl(fd, BOARD_IO('A', 1), (unsigned long)times), 0);
    EXPECT_EQ(times[1] - times[0], 20u);
    // 20 jiffies on the wall clock: not before, and not only when some
    // other request came.
    EXPECT_GE(ms, 95);
    EXPECT_LT(ms, 1000);
    EXPECT_LE(Sleeps() - sleeps, 4);
    DevClose(fd);
}

TEST_F(SleepingBoardTest, ParkedPollEndsAtItsTimeOut)
{
    int keys = DevOpen("/dev/keypad/0", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(keys, 0);
    int got = -1;
    long long ms = 0;
    std::promise<void> done;
    std::thread reader([&] {
        struct pollfd p = { keys, POLLIN, 0 };
        auto start = std::chrono::steady_clock::now();
        got = DevPoll(&p, 1, 50);
        ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        done.set_value();
    });
    // A board that never woke for the time-out: a key ends the wait.
    if (done.get_future().wait_for(std::chrono::seconds(2)) != std::future_status::ready)
        board.command("key 1 tap");
    reader.join();
    EXPECT_EQ(got, 0);
    EXPECT_GE(ms, 50);
    EXPECT_LT(ms, 1000);
    DevClose(keys);
}

}  // namespace

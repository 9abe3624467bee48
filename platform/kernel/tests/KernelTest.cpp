// Kernel services as modules see them, driven through the host interface:
// loading and symbol checks, parameters, timers on the stepped clock, user
// memory, /proc, waits, and the kernel log.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>

#include <cstring>
#include <string>
#include <vector>

#include "phonetest/SysCalls.h"
#include "simkernel/Kernel.h"

extern "C" {
// Declared by hand, as no kernel header is included here. With C linkage the linker doesn't
// compare signatures, so a change on the kernel side must be repeated here.
int printk(const char *fmt, ...);
unsigned long simple_strtoul(const char *cp, char **endp, unsigned int base);
uint32_t __kreg_read32(unsigned long addr);
void __kreg_write32(unsigned long addr, uint32_t value);
uint16_t __kreg_read16(unsigned long addr);
void memcpy_toio(void *dst, const void *src, unsigned long n);
struct semaphore {
    int count;
};
int down_interruptible(struct semaphore *sem);
void up(struct semaphore *sem);
}

namespace {

// _IO('K', n) in the board's encoding.
constexpr unsigned KtIoctl(unsigned n) { return 0x20000000u | ('K' << 8) | n; }

// The reset before and after each test keeps loaded modules, handles and clock time from reaching
// the next one.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override { KernelReset(); }
    void TearDown() override { KernelReset(); }

    std::vector<std::string> Log()
    {
        std::vector<std::string> lines;
        for (size_t i = 0; i < KernelLogCount(); i++)
            lines.emplace_back(KernelLogLine(i, nullptr));
        return lines;
    }
    // Matches the whole line, without its level prefix or newline.
    bool LogHas(const std::string &line)
    {
        for (const auto &l : Log())
            if (l == line)
                return true;
        return false;
    }
    // An open failure comes back as text such as "<-2>", so a failed comparison shows the error
    // code. The limit of 100 reads ends the loop even if a file never reports its end; with chunk
    // 3 that allows 300 bytes.
    std::string ReadAll(const char *path, size_t chunk = 4096)
    {
        int h = KernelOpen(path, O_RDONLY);
        if (h < 0)
            return "<" + std::to_string(h) + ">";
        std::string text;
        std::vector<char> buf(chunk);
        for (int i = 0; i < 100; i++) {
            ssize_t n = KernelRead(h, buf.data(), buf.size());
            if (n <= 0)
                break;
            text.append(buf.data(), (size_t)n);
        }
        KernelClose(h);
        return text;
    }
    // The major is assigned at load time, so it is looked up by driver name before the node is
    // made. The KernelMknod result is ignored because the node may exist already.
    int OpenProvider()
    {
        int major = KernelChrdevMajor("ktprov");
        EXPECT_GT(major, 0);
        KernelMknod("/dev/ktprov", (unsigned)major, 0);
        return KernelOpen("/dev/ktprov", O_RDWR);
    }
};

TEST_F(KernelTest, ImportsNeedALoadedExporter)
{
    // The import check fails before anything is opened, so the module isn't listed afterwards.
    EXPECT_EQ(KernelLoadModule("kt_user", nullptr), -ENOENT);
    EXPECT_TRUE(LogHas("kt_user: Unknown symbol ktFlag"));
    EXPECT_FALSE(KernelModuleLoaded("kt_user"));

    ASSERT_EQ(KernelLoadModule("kt_provider", nullptr), 0);
    EXPECT_EQ(KernelLoadModule("kt_provider", nullptr), -EEXIST);
    ASSERT_EQ(KernelLoadModule("kt_user", nullptr), 0);
    // The exporter cannot go while a user is loaded.
    EXPECT_EQ(KernelUnloadModule("kt_provider"), -EBUSY);
    // Unloading the importer releases its hold on the exporter, so the same unload that was
    // refused now works.
    EXPECT_EQ(KernelUnloadModule("kt_user"), 0);
    EXPECT_EQ(KernelUnloadModule("kt_provider"), 0);
    EXPECT_EQ(KernelUnloadModule("kt_provider"), -ENOENT);
    EXPECT_EQ(KernelLoadModule("no_such_module", nullptr), -ENOENT);
    EXPECT_EQ(KernelLoadModule("../kt_provider", nullptr), -EINVAL);
}

TEST_F(KernelTest, ExportedSymbolIsSharedMemory)
{
    ASSERT_EQ(KernelLoadModule("kt_provider", nullptr), 0);
    ASSERT_EQ(KernelLoadModule("kt_user", nullptr), 0);
    auto *flag = static_cast<unsigned char *>(KernelFindSymbol("ktFlag"));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(KernelFindSymbol("ticks"), nullptr);  // not exported
    *flag = 1;
    KernelAdvanceJiffies(3);
    *flag = 2;
    KernelAdvanceJiffies(5);
    // Clearing the log first shows that the line comes from the unload. The count of 3 matches the
    // jiffies spent with the flag at 1; the five at 2 add nothing.
    KernelLogClear();
    ASSERT_EQ(KernelUnloadModule("kt_user"), 0);
    EXPECT_TRUE(LogHas("kt_user: seen 3"));
}

TEST_F(KernelTest, Parameters)
{
    struct Case {
        const char *params;
        int rc;
        // Null where the load must fail, since the /proc entry is then not read.
        const char *state;
    } cases[] = {
        { nullptr, 0, "ticks=0\nstep=1\n" },
        { "step=3", 0, "ticks=0\nstep=3\n" },
        { "step=0x10", 0, "ticks=0\nstep=16\n" },
        { "step=x", -EINVAL, nullptr },
        { "stride=2", -EINVAL, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.params ? c.params : "(none)");
        KernelReset();
        EXPECT_EQ(KernelLoadModule("kt_provider", c.params), c.rc);
        EXPECT_EQ(KernelModuleLoaded("kt_provider"), c.rc == 0);
        if (c.state) {
            EXPECT_EQ(ReadAll("/proc/kt/state"), c.state);
        }
    }
    // No reset follows the last case, so keep the stride case last for its log line to be there.
    EXPECT_TRUE(LogHas("kt_provider: Unknown parameter `stride'"));
}

TEST_F(KernelTest, TimersFireOncePerJiffyOnTheSteppedClock)
{
    ASSERT_EQ(KernelLoadModule("kt_provider", "step=2"), 0);
    // A jiffy is 5000 us here, so this stops one microsecond short and the next call completes it.
    KernelAdvanceUs(4999);  // not yet a tick
    EXPECT_EQ(ReadAll("/proc/kt/state"), "ticks=0\nstep=2\n");
    KernelAdvanceUs(1);
    EXPECT_EQ(ReadAll("/proc/kt/state"), "ticks=2\nstep=2\n");
    // Ten jiffies in all, each adding the step of 2, make 20.
    KernelAdvanceJiffies(9);
    EXPECT_EQ(ReadAll("/proc/kt/state"), "ticks=20\nstep=2\n");
    // 4999 + 1 + 9 * 5000 = 50000.
    EXPECT_EQ(KernelNowUs(), 50000u);

    // mdelay inside a file operation advances the clock, and timers run.
    int h = OpenProvider();
    ASSERT_GE(h, 0);
    // The 2000 ms delay is 400 jiffies of 5 ms on top of the 10 already passed. The ticks below
    // follow: 410 * 2 = 820.
    EXPECT_EQ(KernelIoctl(h, KtIoctl(1), 2000), 10 + 400);
    EXPECT_EQ(ReadAll("/proc/kt/state"), "ticks=820\nstep=2\n");
    KernelClose(h);
}

TEST_F(KernelTest, TimerLeftArmedAtUnloadIsRemoved)
{
    ASSERT_EQ(KernelLoadModule("kt_provider", nullptr), 0);
    ASSERT_EQ(KernelLoadModule("kt_user", "leaky=1"), 0);
    // Two jiffies here and ten after the unload give the 12 ticks expected at the end.
    KernelAdvanceJiffies(2);
    ASSERT_EQ(KernelUnloadModule("kt_user"), 0);
    EXPECT_TRUE(LogHas("kt_user: timer still armed at unload, deleted"));
    // The module's code is gone; the clock must go on without calling it.
    KernelAdvanceJiffies(10);
    EXPECT_EQ(ReadAll("/proc/kt/state"), "ticks=12\nstep=1\n");
}

TEST_F(KernelTest, UserPointersAreCheckedLikeTheBoards)
{
    ASSERT_EQ(KernelLoadModule("kt_provider", nullptr), 0);
    KernelAdvanceJiffies(7);
    int h = OpenProvider();
    ASSERT_GE(h, 0);
    int value = 100;
    EXPECT_EQ(KernelIoctl(h, KtIoctl(0), (unsigned long)&value), 0);
    // The seven ticks are added to the 100 passed in, so the call both reads and writes the
    // caller's variable.
    EXPECT_EQ(value, 107);

    // Unmapped, null and read-only memory fail with EFAULT and change nothing.
    EXPECT_EQ(KernelIoctl(h, KtIoctl(0), 8), -EFAULT);
    EXPECT_EQ(KernelIoctl(h, KtIoctl(0), 0), -EFAULT);
    // Mapped writable first so that the 5 can be stored; mprotect then takes the write access
    // away.
    void *ro = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(ro, MAP_FAILED);
    *static_cast<int *>(ro) = 5;
    ASSERT_EQ(mprotect(ro, 4096, PROT_READ), 0);
    EXPECT_EQ(KernelIoctl(h, KtIoctl(0), (unsigned long)ro), -EFAULT);
    EXPECT_EQ(*static_cast<int *>(ro), 5);
    munmap(ro, 4096);

    // A buffer that runs into unmapped memory: the write copies nothing.
    char *two = static_cast<char *>(mmap(nullptr, 8192, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(two, MAP_FAILED);
    munmap(two + 4096, 4096);
    // Six of the 12 bytes lie in the mapped page (4090 to 4095) and six beyond it. The result must
    // be -EFAULT, not a short count of 6.
    EXPECT_EQ(KernelWrite(h, two + 4090, 12), -EFAULT);
    munmap(two, 4096);
    KernelClose(h);
}

// A read into the simulator's own memory (as its replays of reads make)
// copies in place; a process's buffers still go through the system, and a
// bad one still fails.
TEST_F(KernelTest, ReadIntoOwnMemoryMakesNoSystemCall)
{
    using phonetest::SysCall;
    ASSERT_EQ(KernelLoadModule("kt_provider", nullptr), 0);
    int h = OpenProvider();
    ASSERT_GE(h, 0);
    // Asks for the process id before any window opens, so that a first lookup isn't counted below.
    KernelSelfPid();
    char buf[16] = {};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        ASSERT_EQ(KernelWrite(h, "hello", 5), 5);
        // Opened after the write, so that only the calls made by the read are counted.
        phonetest::SysCallWindow calls;
        EXPECT_EQ(KernelReadOwn(h, buf, sizeof buf), 5);
        EXPECT_STREQ(buf, "hello");
        EXPECT_EQ(calls[SysCall::ProcessVmWritev], 0u);
        EXPECT_EQ(calls[SysCall::ProcessVmReadv], 0u);
        EXPECT_EQ(calls[SysCall::GetPid], 0u);
    }
    ASSERT_EQ(KernelWrite(h, "again", 5), 5);
    phonetest::SysCallWindow calls;
    EXPECT_EQ(KernelRead(h, buf, sizeof buf), 5);
    // The ordinary read copies out through exactly one process_vm_writev, even though the buffer
    // here is the test's own.
    EXPECT_EQ(calls[SysCall::ProcessVmWritev], 1u);
    EXPECT_EQ(calls[SysCall::GetPid], 0u) << "the process id is kept";
    ASSERT_EQ(KernelWrite(h, "again", 5), 5);
    EXPECT_EQ(KernelRead(h, reinterpret_cast<char *>(8), 5), -EFAULT);
    KernelClose(h);
}

TEST_F(KernelTest, ProcTextReadsInPiecesAndWrites)
{
    ASSERT_EQ(KernelLoadModule("kt_provider", nullptr), 0);
    KernelAdvanceJiffies(12345);
    // The text is 19 bytes, so pieces of 3 need six full reads and one of a single byte, with the
    // position carried from one to the next.
    EXPECT_EQ(ReadAll("/proc/kt/state", 3), "ticks=12345\nstep=1\n");
    int h = KernelOpen("/proc/kt/state", O_WRONLY);
    ASSERT_GE(h, 0);
    EXPECT_EQ(KernelWrite(h, "4\n", 2), 2);
    // The refused write leaves the step at 4, as the read below confirms.
    EXPECT_EQ(KernelWrite(h, "123456789", 9), -EFAULT);
    KernelClose(h);
    EXPECT_EQ(ReadAll("/proc/kt/state"), "ticks=12345\nstep=4\n");
    EXPECT_EQ(KernelOpen("/proc/kt", O_RDONLY), -EISDIR);
    EXPECT_EQ(KernelOpen("/proc/kt/nothing", O_RDONLY), -ENOENT);
    ASSERT_EQ(KernelUnloadModule("kt_provider"), 0);
    EXPECT_EQ(KernelOpen("/proc/kt/state", O_RDONLY), -ENOENT);
}

TEST_F(KernelTest, WaitingReadIsRunAgainAfterWakeUp)
{
    ASSERT_EQ(KernelLoadModule("kt_provider", nullptr), 0);
    int h = OpenProvider();
    int nb = KernelOpen("/dev/ktprov", O_RDWR | O_NONBLOCK);
    ASSERT_GE(h, 0);
    ASSERT_GE(nb, 0);
    char buf[16] = {};
    int waits = 0;
    // With no data, a blocking handle returns the restart code and doesn't block the caller; the
    // non-blocking one gets -EAGAIN.
    EXPECT_EQ(KernelRead(h, buf, sizeof buf), -KERNEL_ERESTARTSYS);
    EXPECT_EQ(KernelRead(nb, buf, sizeof buf), -EAGAIN);
    EXPECT_EQ(KernelPoll(h, POLLIN, &waits), 0);
    EXPECT_EQ(waits, 1);

    // The host compares this counter to learn that a wake-up has happened and a waiting call is
    // worth running again.
    unsigned long before = KernelWakeups();
    EXPECT_EQ(KernelWrite(nb, "hello", 5), 5);
    EXPECT_NE(KernelWakeups(), before);
    // POLLOUT is asked for as well, but only POLLIN is reported.
    EXPECT_EQ(KernelPoll(h, POLLIN | POLLOUT, nullptr), POLLIN);
    EXPECT_EQ(KernelRead(h, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(KernelClose(h), 0);
    EXPECT_EQ(KernelRead(h, buf, 1), -EBADF);
    EXPECT_EQ(KernelClose(nb), 0);
}

TEST_F(KernelTest, DeviceNodeOfAGoneDriver)
{
    ASSERT_EQ(KernelLoadModule("kt_provider", nullptr), 0);
    int h = OpenProvider();
    ASSERT_GE(h, 0);
    int major = KernelChrdevMajor("ktprov");
    EXPECT_EQ(major, 254);  // majors are handed out from the top
    KernelClose(h);
    ASSERT_EQ(KernelUnloadModule("kt_provider"), 0);
    EXPECT_EQ(KernelChrdevMajor("ktprov"), -1);
    // The node stays (as in /dev) but leads nowhere.
    EXPECT_EQ(KernelOpen("/dev/ktprov", O_RDWR), -ENXIO);
    // An existing node is refused even though the major differs; the next call fails because its
    // path is outside /dev.
    EXPECT_EQ(KernelMknod("/dev/ktprov", 1, 0), -EEXIST);
    EXPECT_EQ(KernelMknod("/tmp/x", 1, 0), -EINVAL);
}

TEST_F(KernelTest, LogLinesAndLevels)
{
    // A line ends only at a newline, so two prints without one between them join. The level prefix
    // covers a single line: in "<6>a\nb\n" the b falls back to the default level 4.
    struct Case {
        std::vector<const char *> prints;
        std::vector<std::pair<int, std::string>> lines;
    } cases[] = {
        { { "<3>Unable to create /proc/%s entry\n" }, { { 3, "Unable to create /proc/%s entry" } } },
        { { "plain\n" }, { { 4, "plain" } } },
        { { "write reg failed! 0 ret: -5", "[FST] Device Mode = 0x0\n" },
          { { 4, "write reg failed! 0 ret: -5[FST] Device Mode = 0x0" } } },
        { { "\n led_proc_write_env Called \n" }, { { 4, "" }, { 4, " led_proc_write_env Called " } } },
        { { "<6>a\nb\n" }, { { 6, "a" }, { 4, "b" } } },
    };
    for (const auto &c : cases) {
        KernelLogClear();
        // The text goes in as an argument, so the %s inside the first case is stored literally.
        for (const char *p : c.prints)
            printk("%s", p);
        ASSERT_EQ(KernelLogCount(), c.lines.size()) << c.prints[0];
        for (size_t i = 0; i < c.lines.size(); i++) {
            int level = -1;
            EXPECT_EQ(KernelLogLine(i, &level), c.lines[i].second);
            EXPECT_EQ(level, c.lines[i].first);
        }
    }
}

TEST_F(KernelTest, SimpleStrtoul)
{
    // Base 0 takes the base from the prefix. "08" is octal and stops at the 8, giving 0 after one
    // character, and "0x" with no digit after it uses only the 0.
    struct Case {
        const char *text;
        unsigned base;
        unsigned long value;
        size_t used;
    } cases[] = {
        { "0x1f\n", 0, 31, 4 }, { "0X8", 0, 8, 3 }, { "010", 0, 8, 3 }, { "08", 0, 0, 1 },
        { "12ab", 10, 12, 2 },  { "", 10, 0, 0 },   { "x", 0, 0, 0 },   { "7\n", 0, 7, 1 },
        { "0x", 0, 0, 1 },
    };
    for (const auto &c : cases) {
        char *end = nullptr;
        EXPECT_EQ(simple_strtoul(c.text, &end, c.base), c.value) << c.text;
        EXPECT_EQ((size_t)(end - c.text), c.used) << c.text;
    }
}

TEST_F(KernelTest, FailedInitLeavesNothingBehind)
{
    // The forced failure applies to one registration: the second load below succeeds, which also
    // shows that the first left no name or module behind.
    KernelFailChrdev("ktprov");
    EXPECT_EQ(KernelLoadModule("kt_provider", nullptr), -EBUSY);
    EXPECT_FALSE(KernelModuleLoaded("kt_provider"));
    EXPECT_EQ(KernelFindSymbol("ktFlag"), nullptr);
    ASSERT_EQ(KernelLoadModule("kt_provider", nullptr), 0);
}

// Four 32-bit registers behind the mapped range. The offset is in bytes, so off / 4 selects the
// word and offsets 4 to 7 all reach words[1].
struct Window {
    uint32_t words[4] = {};
    static uint32_t Read(void *ctx, unsigned long off) { return static_cast<Window *>(ctx)->words[off / 4]; }
    static void Write(void *ctx, unsigned long off, uint32_t v) { static_cast<Window *>(ctx)->words[off / 4] = v; }
};

TEST_F(KernelTest, MappedRegisterWindow)
{
    Window w;
    ASSERT_EQ(KernelMapRegisters(0x0C000000, sizeof w.words, Window::Read, Window::Write, &w), 0);
    // The first range covers 0x0C000000 to 0x0C00000F, so this one overlaps its last word.
    EXPECT_EQ(KernelMapRegisters(0x0C00000C, 4, Window::Read, Window::Write, &w), -EBUSY);
    __kreg_write32(0xAC000004, 0x11223344);  // uncached view of the same window
    EXPECT_EQ(w.words[1], 0x11223344u);
    // Offset 6 is the upper half of words[1] in little-endian order, so 0x11223344 reads as
    // 0x1122.
    EXPECT_EQ(__kreg_read16(0x0C000006), 0x1122);
    const unsigned char bytes[] = { 1, 2, 3, 4, 5 };
    // The first four bytes fill words[2], lowest byte first; the fifth becomes the low byte of
    // words[3], whose other bytes stay 0.
    memcpy_toio((void *)0xAC000008, bytes, sizeof bytes);
    EXPECT_EQ(w.words[2], 0x04030201u);
    EXPECT_EQ(w.words[3], 0x05u);
    KernelUnmapRegisters(0x0C000000);
    // With the range unmapped the read gives 0, although words[1] still holds its value.
    EXPECT_EQ(__kreg_read32(0xAC000004), 0u);
}

TEST_F(KernelTest, SemaphoreThatWouldSleepRestartsTheCall)
{
    struct semaphore sem = { 0 };
    // A count of 0 would mean sleeping, so the call returns the restart code. up() then raises the
    // count to 1 and signals a wake-up, and the repeated call takes it back to 0.
    EXPECT_EQ(down_interruptible(&sem), -KERNEL_ERESTARTSYS);
    unsigned long before = KernelWakeups();
    up(&sem);
    EXPECT_NE(KernelWakeups(), before);
    EXPECT_EQ(down_interruptible(&sem), 0);
    EXPECT_EQ(sem.count, 0);
}

}  // namespace

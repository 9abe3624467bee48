// touchdev: detection after the reset, the per-jiffy poll and its input
// reports, the release delay, the status entry and faults on the bus.
#include <regex>

#include "ModuleRig.h"
#include "common/BoardIoctl.h"
#include "simkernel/Kernel.h"

// The simulated adapter's functionality bits (fault injection of the board glue).
extern "C" void BoardI2cSetFunctionality(uint32_t funcs);

namespace {

using drvtest::BadPointer;

// The part of an input event the tests compare; leaving the rest out lets expected reports be
// written as plain lists.
struct Ev {
    uint16_t type, code;
    int32_t value;
    bool operator==(const Ev &o) const { return type == o.type && code == o.code && value == o.value; }
};

// Lets a failed comparison print events as numbers, for example {3,0,123} for an X of 123.
std::ostream &operator<<(std::ostream &os, const Ev &e)
{
    return os << "{" << e.type << "," << e.code << "," << e.value << "}";
}

// These are the Linux input event numbers: types first, then the axis and button codes.
constexpr uint16_t kSyn = 0, kKey = 1, kAbs = 3;
constexpr uint16_t kAbsX = 0, kAbsY = 1, kAbsPressure = 24, kBtnTouch = 330;

// One poll with a touch yields these five events; the pressure is a fixed 200, and the closing
// sync event marks the end of the report.
std::vector<Ev> TouchReport(int x, int y)
{
    return {{kAbs, kAbsX, x}, {kAbs, kAbsY, y}, {kAbs, kAbsPressure, 200}, {kKey, kBtnTouch, 1}, {kSyn, 0, 0}};
}

// A release carries no coordinates, only zero pressure, the button going up and the sync.
const std::vector<Ev> kRelease = {{kAbs, kAbsPressure, 0}, {kKey, kBtnTouch, 0}, {kSyn, 0, 0}};

std::vector<Ev> Repeat(const std::vector<Ev> &report, int times)
{
    std::vector<Ev> out;
    for (int i = 0; i < times; i++)
        out.insert(out.end(), report.begin(), report.end());
    return out;
}

class Touchdev : public drvtest::ModuleTest {
protected:
    void SetUp() override { Start(""); }
    // Brings the module up with the given parameters and finds its input node, which exists only
    // once the controller was detected. It leaves the reader open and drained, so tests see just
    // the events they cause.
    void Start(const std::string &params)
    {
        // A nonzero start value makes the driver's write of 0 to this register visible to the
        // detection test.
        b.hw().touch().regs[0] = 0x55;
        Load("touchdev", params);
        pen = b.symbol<uint8_t>("penDetect");
        ASSERT_NE(pen, nullptr);
        const char *node = KernelInputNode("touchdev");
        ASSERT_NE(node, nullptr);
        input = b.open(node, O_RDONLY);
        ASSERT_GE(input, 0);
        Events();
    }
    // Needed for tests with module parameters, since SetUp() has already loaded the module with
    // the defaults. The reader is closed before the unload, and the hardware is reset so that
    // detection runs from the start again.
    void Restart(const std::string &params)
    {
        b.close(input);
        ASSERT_EQ(b.unload("touchdev"), 0);
        b.hw().reset();
        Start(params);
    }
    // Takes everything queued since the last call, so calling it and ignoring the result discards
    // old events.
    std::vector<Ev> Events()
    {
        std::vector<Ev> out;
        for (const simhw::InputEvent &e : b.readInput(input))
            out.push_back({e.type, e.code, e.value});
        return out;
    }
    // Returns what the write returned: the number of bytes taken, or a negative error.
    long SetWait(const std::string &text) { return b.writeText("/proc/touchdev/touchdev_status", text); }
    // Polls without a touch until the release report; the count, or
    // limit + 1 when none came.
    int PollsToRelease(int limit)
    {
        // The driver polls once per jiffy, so the jiffies stepped here equal the polls without a
        // touch.
        for (int n = 1; n <= limit; n++) {
            b.stepJiffies(1);
            std::vector<Ev> ev = Events();
            if (!ev.empty()) {
                // The first events after a lift must be one release report and nothing else.
                EXPECT_EQ(ev, kRelease);
                return n;
            }
        }
        return limit + 1;
    }
    uint8_t *pen = nullptr;
    int input = -1;
};

TEST_F(Touchdev, DetectionAfterResetSequence)
{
    EXPECT_EQ(b.hw().level(simhw::pins::kTouchReset), 1);
    EXPECT_EQ(b.hw().gpio(simhw::pins::kTouchReset).writes, 2u) << "low, then high";
    EXPECT_EQ(b.hw().gpio(simhw::pins::kTouchIrq).direction, 1);
    // The two-bit field at bits 20 and 21 of this pin register must hold 2 after the load.
    EXPECT_EQ((b.hw().pinMux(0xA8611640) >> 20) & 3, 2u);
    EXPECT_EQ(b.hw().touch().regs[0], 0) << "device mode written with 0";
    // The waits add up to 2150 ms, which is 430 jiffies of 5 ms.
    EXPECT_GE(b.jiffies(), (50u + 2000u + 100u) / 5) << "the reset waits run on the board clock";

    std::vector<std::string> log = b.log();
    std::vector<int> levels = b.logLevels();
    EXPECT_TRUE(b.logHas("[FST] Device Mode = 0x0"));
    // Only the last 26 characters are compared, so the text that comes before the message does not
    // matter.
    auto reg = std::find_if(log.begin(), log.end(), [](const std::string &l) {
        return l.size() > 26 && l.compare(l.size() - 26, 26, ": registering input device") == 0;
    });
    ASSERT_NE(reg, log.end());
    // Levels and lines are parallel lists, so the line's index finds its level; 6 is the kernel's
    // info level.
    EXPECT_EQ(levels[reg - log.begin()], 6);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string &l) {
        return std::regex_match(l, std::regex("touchdev_init:last Modified On [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} at "
                                              "[0-9]{2}:[0-9]{2}:[0-9]{2} coordinate: 0"));
    }));
    EXPECT_EQ(*pen, 0);
}

TEST_F(Touchdev, ReportsEveryJiffyWhileTouched)
{
    b.touch(123, 45);
    b.stepJiffies(5);
    // An unmoved finger is still reported in full on each poll; equal coordinates are not filtered
    // out.
    EXPECT_EQ(Events(), Repeat(TouchReport(123, 45), 5));
    EXPECT_EQ(*pen, 1);
    b.touch(470, 272);
    b.stepJiffies(1);
    EXPECT_EQ(Events(), TouchReport(470, 272));
}

// A reader that reads nothing through a two-second press, the finger moved
// half way: every report is there, in order, with no SYN_DROPPED.
TEST_F(Touchdev, AReaderAsleepThroughALongPressGetsEveryReport)
{
    b.touch(100, 50);
    b.stepJiffies(200);
    b.touch(300, 200);
    b.stepJiffies(200);
    b.lift();
    // The default delay lets ten polls without a touch pass in silence, and the eleventh sends the
    // release.
    b.stepJiffies(11);
    // With five events to a report, 400 reports and the release make 2003 events that must wait
    // for the reader.
    std::vector<Ev> expected = Repeat(TouchReport(100, 50), 200);
    std::vector<Ev> moved = Repeat(TouchReport(300, 200), 200);
    expected.insert(expected.end(), moved.begin(), moved.end());
    expected.insert(expected.end(), kRelease.begin(), kRelease.end());
    std::vector<Ev> got = Events();
    // Equal sizes are required first because std::mismatch below walks the expected list without
    // an end of its own.
    ASSERT_EQ(got.size(), expected.size());
    // Only the first difference is printed; a plain comparison would dump both long lists.
    auto diff = std::mismatch(got.begin(), got.end(), expected.begin());
    if (diff.first != got.end())
        ADD_FAILURE() << "event " << diff.first - got.begin() << " is " << *diff.first << ", not " << *diff.second;
    EXPECT_EQ(*pen, 0);
}

TEST_F(Touchdev, OneReleaseAfterTheDefaultDelay)
{
    b.touch(10, 20);
    b.stepJiffies(3);
    Events();
    b.lift();
    b.stepJiffies(10);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(*pen, 1) << "still pressed during the delay";
    // During the delay the entry shows both views: the pen flag is still 1 while the last poll
    // found no touch.
    EXPECT_EQ(b.readAll("/proc/touchdev/touchdev_status"),
              "penDetect  = 1\nevent->touch_point  = 0\nreadStatus  = 0x0\n");
    b.stepJiffies(1);
    EXPECT_EQ(Events(), kRelease) << "the 11th poll without a touch";
    EXPECT_EQ(*pen, 0);
    b.stepJiffies(50);
    EXPECT_TRUE(Events().empty()) << "exactly one release";
}

TEST_F(Touchdev, ShortDropoutGivesNoRelease)
{
    b.touch(10, 20);
    b.stepJiffies(1);
    b.lift();
    // Ten quiet polls are the longest gap that the default delay bridges; one more would send the
    // release.
    b.stepJiffies(10);
    b.touch(11, 21);
    b.stepJiffies(1);
    std::vector<Ev> expected = TouchReport(10, 20);
    std::vector<Ev> second = TouchReport(11, 21);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(Events(), expected) << "touch, ten quiet polls, touch: no release between";
}

struct WaitCase {
    const char *text;
    long result;
    int polls;  // polls without a touch until the release
    const char *logLine;
};

TEST_F(Touchdev, ReleaseDelayFromTheStatusEntry)
{
    // A release comes on the poll after the delay, so a delay of 7 gives 8 polls. At most two
    // digits count: "123" sets 12, yet all 3 bytes are reported as taken. Text that is no number
    // sets 0. The refused "1234" keeps the 99 of the row before it, so the order of the rows
    // matters.
    const WaitCase cases[] = {
        {"0", 1, 1, "waitCount 0 "},      {"7\n", 2, 8, "waitCount 7 "},   {"05", 2, 6, "waitCount 5 "},
        {"123", 3, 13, "waitCount 12 "},  {"x", 1, 1, "waitCount 0 "},     {"99\n", 3, 100, "waitCount 99 "},
        {"1234", -EFAULT, 100, "Invalid Input in touchdev_proc_write_env"},
    };
    for (const WaitCase &c : cases) {
        SCOPED_TRACE(c.text);
        b.clearLog();
        EXPECT_EQ(SetWait(c.text), c.result);
        EXPECT_TRUE(b.logHas(c.logLine));
        // One press, with its report thrown away, leaves the release as the only thing
        // PollsToRelease() can meet.
        b.touch(1, 1);
        b.stepJiffies(1);
        Events();
        b.lift();
        // The limit lies above the longest expected wait of 100 polls, so a missing release shows
        // up as 151.
        EXPECT_EQ(PollsToRelease(150), c.polls);
    }
}

TEST_F(Touchdev, StatusEntryWhileTouched)
{
    // Bit 0 makes this a touch; the entry must show the raw byte, with bit 7 still in it.
    b.hw().touch().regs[2] = 0x81;
    b.stepJiffies(1);
    EXPECT_EQ(b.readAll("/proc/touchdev/touchdev_status"),
              "penDetect  = 1\nevent->touch_point  = 1\nreadStatus  = 0x81\n");
    int p = b.open("/proc/touchdev/touchdev_status");
    ASSERT_GE(p, 0);
    EXPECT_EQ(b.write(p, BadPointer(), 2), -EFAULT);
    EXPECT_TRUE(b.logHas("fail to copy_from_user in touchdev_proc_write_env"));
    b.close(p);
}

TEST_F(Touchdev, OnlyStatusBitZeroIsATouch)
{
    const struct {
        uint8_t status;
        bool touch;
    } cases[] = {{1, true}, {3, true}, {0xFF, true}, {2, false}, {4, false}, {0xFE, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.status));
        b.touch(7, 8);
        // Overwrites the status that touch() has set, so each row tests its bit pattern alone:
        // 0xFE has all bits but the deciding one.
        b.hw().touch().regs[2] = c.status;
        b.stepJiffies(1);
        EXPECT_EQ(Events().empty(), !c.touch);
        b.lift();
        // Twenty jiffies outlast the eleven polls to the release, so no row inherits a pressed pen
        // from the one before.
        b.stepJiffies(20);
        Events();
    }
}

struct MirrorCase {
    int rawX, rawY;
    int x, y;
};

TEST_F(Touchdev, CoordinateOneMirrorsBothAxes)
{
    Restart("coordinate=1");
    std::vector<std::string> log = b.log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string &l) {
        return l.size() > 13 && l.compare(l.size() - 13, 13, "coordinate: 1") == 0;
    }));
    // Each axis becomes its maximum minus the raw value, so (100, 72) gives 470 - 100 = 370 and
    // 272 - 72 = 200. Raw values past the maximum wrap in 16 bits: 470 - 475 = -5 is reported as
    // 65531, and 272 - 280 = -8 as 65528.
    const MirrorCase cases[] = {{0, 0, 470, 272}, {470, 272, 0, 0}, {100, 72, 370, 200}, {475, 280, 65531, 65528}};
    for (const MirrorCase &c : cases) {
        SCOPED_TRACE(c.rawX);
        b.touch(c.rawX, c.rawY);
        b.stepJiffies(1);
        EXPECT_EQ(Events(), TouchReport(c.x, c.y));
    }
}

TEST_F(Touchdev, FailedStatusReadIsNoTouch)
{
    b.touch(50, 60);
    b.hw().touch().failAllReads = true;
    b.stepJiffies(3);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(*pen, 0);
    // The -5 is -EIO from the bus.
    EXPECT_TRUE(b.logHas("msg touchctl_read_reg i2c read error: -5"));
    EXPECT_EQ(b.readAll("/proc/touchdev/touchdev_status"),
              "penDetect  = 0\nevent->touch_point  = 0\nreadStatus  = 0x2\n");
    b.hw().touch().failAllReads = false;
    b.stepJiffies(1);
    EXPECT_EQ(Events(), TouchReport(50, 60)) << "polling goes on after faults";
}

TEST_F(Touchdev, FailedPointReadIsNoTouch)
{
    b.touch(50, 60);
    // A poll reads the status and then, on a touch, the point, so skipping one read aims the fault
    // at the coordinates.
    b.hw().touch().failSkipReads = 1;  // the status read succeeds
    b.hw().touch().failReads = 1;      // the point read fails
    b.stepJiffies(1);
    EXPECT_TRUE(Events().empty()) << "no report with made-up coordinates";
    EXPECT_EQ(*pen, 0);
    EXPECT_TRUE(b.logHas("touchctl_i2c_rxdata i2c read error: -5"));
    // The single fault is used up and the finger is still down, so the next poll reports normally.
    b.stepJiffies(1);
    EXPECT_EQ(Events(), TouchReport(50, 60));
}

// Loads of its own, on a fresh board.
using TouchdevLoad = drvtest::ModuleTest;

TEST_F(TouchdevLoad, StatusBeforeAnyControllerAndUnload)
{
    b.hw().touch().absent = true;
    // A missing controller does not fail the load: the module stays in with its status entry but
    // without an input device.
    ASSERT_EQ(b.load("touchdev"), 0);
    EXPECT_EQ(KernelInputNode("touchdev"), nullptr);
    EXPECT_EQ(b.readAll("/proc/touchdev/touchdev_status"),
              "penDetect  = 0\nevent->touch_point  = 0\nreadStatus  = 0x0\n");
    ASSERT_EQ(b.unload("touchdev"), 0);
    // Both the entry and its directory must be gone after the unload.
    EXPECT_LT(b.open("/proc/touchdev/touchdev_status"), 0);
    EXPECT_LT(b.open("/proc/touchdev"), 0);
}

TEST_F(TouchdevLoad, UnloadWhileTouchedStopsThePoll)
{
    ASSERT_EQ(b.load("touchdev"), 0);
    b.touch(5, 5);
    b.stepJiffies(3);
    ASSERT_EQ(b.unload("touchdev"), 0);
    EXPECT_EQ(KernelInputNode("touchdev"), nullptr);
    // Counted after the unload, so any further read can only come from a poll that is still
    // running.
    unsigned reads = b.hw().touch().reads;
    b.stepJiffies(10);
    EXPECT_EQ(b.hw().touch().reads, reads) << "no poll after unload";
}

TEST_F(TouchdevLoad, AdapterWithoutTheFunctionsIsNotUsed)
{
    BoardI2cSetFunctionality(0x1);  // plain I2C, no SMBus byte and word data
    ASSERT_EQ(b.load("touchdev"), 0);
    EXPECT_EQ(KernelInputNode("touchdev"), nullptr);
    // The adapter is turned down before a single read reaches the controller.
    EXPECT_EQ(b.hw().touch().reads, 0u);
}

TEST_F(TouchdevLoad, NoMemoryForTheInputDevice)
{
    KernelFailAlloc(1);  // the record succeeds, the input device fails
    // The load itself still succeeds, and the status entry answers with its idle values.
    ASSERT_EQ(b.load("touchdev"), 0);
    EXPECT_TRUE(b.logHas("touchdev_register_driver 2a"));
    EXPECT_EQ(KernelInputNode("touchdev"), nullptr);
    EXPECT_EQ(b.readAll("/proc/touchdev/touchdev_status"),
              "penDetect  = 0\nevent->touch_point  = 0\nreadStatus  = 0x0\n");
}

}  // namespace

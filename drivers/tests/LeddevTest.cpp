// leddev: load state, the device's commands and the /proc text commands,
// checked on the simulated LED latches and USB power line.
#include <array>
#include <regex>

#include "ModuleRig.h"
#include "common/BoardIoctl.h"
#include "simkernel/Kernel.h"

namespace {

using drvtest::BadPointer;
using Regs = std::array<uint8_t, 4>;

// Checks the LED module on simulated latches, the USB power line, the pin-multiplexing registers
// and the kernel log. The fixture sets the multiplexing registers to all ones, loads the module,
// opens the device and clears the log. Table tests then call Reload before each row, because the
// module keeps both of its patterns between commands and a row must not depend on the one before.
// Results are read from the latches and not from the module's memory, so a command that forgets to
// refresh is noticed. Load failures are tested with the plain rig, where the load itself is under
// test.
constexpr unsigned kUsbPin = simhw::pins::kUsbPower;
// What the latches hold after a load. The last value is written straight to the latch, while the
// stored device pattern has 0xAA in that row, so any device refresh turns 0xBF into 0xAA.
const Regs kLoadRegs = {0xAA, 0xAA, 0xBA, 0xBF};

class Leddev : public drvtest::ModuleTest {
protected:
    void SetUp() override
    {
        // All ones, so the tests can see which bits the load clears and that it keeps the others.
        for (unsigned long addr : {0xA8611628UL, 0xA861162CUL, 0xA8611640UL, 0xA8611644UL})
            b.hw().setPinMux(addr, 0xFFFFFFFFu);
        Load("leddev");
        h = OpenDev("leddev");
        b.clearLog();
    }
    // Reads back what the four latches hold, with a set bit for an active line although the data
    // lines are driven inverted.
    Regs Registers()
    {
        Regs r;
        for (int i = 0; i < 4; i++)
            r[i] = b.hw().ledRegister(i);
        return r;
    }
    long ProcWrite(const std::string &text) { return b.writeText("/proc/led/write", text); }
    // A fresh module on fresh hardware, for each row of a table.
    void Reload()
    {
        if (h >= 0)
            b.close(h);
        // Unloading still drives the pins, so the hardware is reset after it and before the next
        // load.
        ASSERT_EQ(b.unload("leddev"), 0);
        b.hw().reset();
        Load("leddev");
        h = OpenDev("leddev");
        b.clearLog();
    }
    int h = -1;
};

// Covers the state after a load: latch contents, USB power off, pin directions and multiplexing
// fields.
TEST_F(Leddev, LoadSetsPinMuxLatchesAndUsbOff)
{
    EXPECT_EQ(Registers(), kLoadRegs);
    EXPECT_EQ(b.hw().level(kUsbPin), 1) << "USB power off after load";
    EXPECT_FALSE(b.hw().usbPower());
    // GPIO 33-36 are the latch enables and 37-44 the data lines.
    for (unsigned pin = 33; pin <= 44; pin++) {
        EXPECT_EQ(b.hw().gpio(pin).mode, 1) << pin;
        EXPECT_EQ(b.hw().gpio(pin).direction, 0) << pin;
    }
    EXPECT_EQ(b.hw().gpio(kUsbPin).direction, 0);

    // Fields set, every other bit kept (all ones before the load).
    EXPECT_EQ(b.hw().pinMux(0xA8611628), 0xFFFAAFFFu);
    // Bits 24-29 are replaced by 0x1A and the two bits above them stay set, so the top byte is
    // 0xC0 | 0x1A = 0xDA.
    EXPECT_EQ(b.hw().pinMux(0xA8611640), 0xDAFFFFFFu);
    EXPECT_EQ(b.hw().pinMux(0xA8611644), (0xFFFFFFFFu & ~0x0F00CCFCu & ~0x00300000u) | 0x0A008454u | 0x00200000u);
    EXPECT_EQ(b.hw().pinMux(0xA861162C), 0xFFFFFFFFu) << "only ioctl 6 touches 0xA861162C";
}

// Loads of its own, on a fresh board.
using LeddevLoad = drvtest::ModuleTest;

// Looks for the registration line and checks that the line right after it carries the build date
// and the major number the kernel really gave.
TEST_F(LeddevLoad, LogLinesAndMajor)
{
    ASSERT_EQ(b.load("leddev"), 0);
    int major = KernelChrdevMajor("leddev");
    ASSERT_GT(major, 0);
    std::vector<std::string> log = b.log();
    auto at = std::find(log.begin(), log.end(), "LED_DRV: Info: Registered Driver");
    ASSERT_NE(at, log.end());
    // The next line is read through at + 1, so it must exist first.
    ASSERT_NE(at + 1, log.end());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(*(at + 1), m,
                                 std::regex("LED_DRV: Info: Last Modified Date [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} "
                                            "at [0-9]{2}:[0-9]{2}:[0-9]{2}, MajorNo - ([0-9]+)")))
        << *(at + 1);
    EXPECT_EQ(std::stoi(m[1]), major);
}

// The major is requested before any pin is set up, so a refusal must leave the registers and
// latches as they were.
TEST_F(LeddevLoad, MajorRefusedFailsLoadAndTouchesNothing)
{
    b.hw().setPinMux(0xA8611628, 0);
    KernelFailChrdev("leddev");
    EXPECT_LT(b.load("leddev"), 0);
    EXPECT_TRUE(b.logHas("LED_DRV: Error: Failed to get MajorNumber "));
    EXPECT_EQ(b.hw().pinMux(0xA8611628), 0u);
    // Counts latch operations, so a write of zeros would be noticed as well.
    EXPECT_EQ(b.hw().ledLatches(0), 0u);
}

// A missing folder does not stop the load: the entry is then created with no parent and appears as
// /proc/write, and the unload must find it there too.
TEST_F(LeddevLoad, MissingProcFolderPutsEntryAtTop)
{
    KernelFailProcCreate("led");
    ASSERT_EQ(b.load("leddev"), 0);
    std::vector<std::string> log = b.log();
    std::vector<int> levels = b.logLevels();
    auto at = std::find(log.begin(), log.end(), "Unable to create /proc/led entry");
    ASSERT_NE(at, log.end());
    // Both vectors run in parallel, so the index of the line gives its level; 3 is KERN_ERR.
    EXPECT_EQ(levels[at - log.begin()], 3);
    EXPECT_EQ(b.writeText("/proc/write", "051\n"), 4);
    EXPECT_EQ(b.hw().ledRegister(0), 0x20);
    ASSERT_EQ(b.unload("leddev"), 0);
    EXPECT_LT(b.writeText("/proc/write", "051\n"), 0);
}

// Starts with all lines on and USB power on, so that what the unload changes and what it leaves
// can be told apart.
TEST_F(Leddev, UnloadLeavesOnlyLine22AndRemovesEntries)
{
    b.ioctl(h, LEDDEV_IOCTL_ALL_ON, nullptr);
    // The argument points to a zero byte, which turns USB power on and GPIO 47 low; the unload
    // must not drive it back.
    b.ioctl(h, LEDDEV_IOCTL_USB_POWER, "\0");
    b.close(h);
    h = -1;
    ASSERT_EQ(b.unload("leddev"), 0);
    EXPECT_EQ(Registers(), (Regs{0, 0, 0x40, 0}));
    EXPECT_EQ(b.hw().level(kUsbPin), 0) << "USB power keeps its level";
    EXPECT_TRUE(b.logHas("LED_DRV: Info: UnRegistered Driver "));
    EXPECT_EQ(KernelChrdevMajor("leddev"), -1);
    EXPECT_LT(b.open("/proc/led/write"), 0);
    EXPECT_LT(b.open("/proc/led"), 0);
}

// One device command with the hardware state expected after it, starting from a fresh load.
struct IoctlCase {
    const char *name;
    uint32_t cmd;
    std::vector<uint8_t> arg;  // empty: no argument
    Regs regs;
    int usbLevel;              // GPIO 47 afterwards
    const char *logLine;       // expected line, or nullptr
};

// Lays out the four row values as the bytes of the structure the pattern command reads, so a table
// row can keep them as a plain vector.
std::vector<uint8_t> Words(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3)
{
    LedPattern_t p = {{w0, w1, w2, w3}};
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&p);
    return std::vector<uint8_t>(bytes, bytes + sizeof(p));
}

// Runs the commands one by one, each on a freshly loaded module.
TEST_F(Leddev, IoctlCommands)
{
    // The last register tells whether a command refreshed. Commands that leave the pattern alone
    // still end with 0xAA there instead of the 0xBF from the load, while the unsupported command
    // keeps 0xBF and yet returns 0.
    const IoctlCase cases[] = {
        {"pattern lines 0 and 31", LEDDEV_IOCTL_SET_PATTERN, Words(0x01, 0, 0, 0x80), {0x01, 0, 0, 0x80}, 1, nullptr},
        {"bits above 7 ignored", LEDDEV_IOCTL_SET_PATTERN, Words(0x1FF00, 0xFFFFFF00, 0x100, 0x8000), {0, 0, 0, 0}, 1,
         nullptr},
        {"all on", LEDDEV_IOCTL_ALL_ON, {}, {0xFF, 0xFF, 0xFF, 0xFF}, 1, nullptr},
        {"all off keeps line 22", LEDDEV_IOCTL_ALL_OFF, {}, {0, 0, 0x40, 0}, 1, nullptr},
        {"usb byte 0 powers on", LEDDEV_IOCTL_USB_POWER, {0}, {0xAA, 0xAA, 0xBA, 0xAA}, 0,
         "LED_INFO: usb enable command usbEnableFlag [0]"},
        {"usb byte 1 powers off", LEDDEV_IOCTL_USB_POWER, {1}, {0xAA, 0xAA, 0xBA, 0xAA}, 1,
         "LED_INFO: usb enable command usbEnableFlag [1]"},
        {"ringer refreshes", LEDDEV_IOCTL_RINGER, {1}, {0xAA, 0xAA, 0xBA, 0xAA}, 1, nullptr},
        {"speaker refreshes", LEDDEV_IOCTL_SPEAKER, {0}, {0xAA, 0xAA, 0xBA, 0xAA}, 1, nullptr},
        {"pin set-up refreshes", LEDDEV_IOCTL_PIN_SETUP, {}, {0xAA, 0xAA, 0xBA, 0xAA}, 1, nullptr},
        {"unsupported changes nothing", 0x20004507, {}, kLoadRegs, 1, "LED_ERR: Invalid led_ioctl command.536888583 "},
    };
    for (const IoctlCase &c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        EXPECT_EQ(b.ioctl(h, c.cmd, c.arg.empty() ? nullptr : c.arg.data()), 0);
        EXPECT_EQ(Registers(), c.regs);
        EXPECT_EQ(b.hw().level(kUsbPin), c.usbLevel);
        if (c.logLine) {
            EXPECT_TRUE(b.logHas(c.logLine));
        }
    }
}

TEST_F(Leddev, PinSetupCommandSetsItsField)
{
    // Bits 8-15 start at zero and the bits around them are mixed, so the result shows the field
    // set to 0xAA and its neighbours kept.
    b.hw().setPinMux(0xA861162C, 0x12340012u);
    EXPECT_EQ(b.ioctl(h, LEDDEV_IOCTL_PIN_SETUP, nullptr), 0);
    EXPECT_EQ(b.hw().pinMux(0xA861162C), 0x1234AA12u);
}

TEST_F(Leddev, AllOnThenAllOffLeavesLine22)
{
    b.ioctl(h, LEDDEV_IOCTL_ALL_ON, nullptr);
    for (int line = 0; line < 32; line++)
        EXPECT_TRUE(b.hw().ledActive(line)) << line;
    b.ioctl(h, LEDDEV_IOCTL_ALL_OFF, nullptr);
    for (int line = 0; line < 32; line++)
        EXPECT_EQ(b.hw().ledActive(line), line == 22) << line;
}

// A pointer the caller cannot read is refused and changes nothing: no
// copy, no refresh, no USB line change.
TEST_F(Leddev, BadPointerIsRefusedAndChangesNothing)
{
    for (uint32_t cmd : {LEDDEV_IOCTL_SET_PATTERN, LEDDEV_IOCTL_USB_POWER, LEDDEV_IOCTL_RINGER, LEDDEV_IOCTL_SPEAKER}) {
        SCOPED_TRACE(cmd);
        // Rewriting the same pattern would not show in the latches, so the writes to the first
        // enable line are counted; one refresh would add four, two in each of its two passes.
        unsigned enableWrites = b.hw().gpio(33).writes;
        EXPECT_EQ(b.ioctl(h, cmd, BadPointer()), -EFAULT);
        EXPECT_EQ(Registers(), kLoadRegs);
        EXPECT_EQ(b.hw().level(kUsbPin), 1);
        EXPECT_EQ(b.hw().gpio(33).writes, enableWrites);
    }
}

// One series of texts with the state after the last of them; earlier writes only prepare the
// pattern.
struct ProcCase {
    const char *name;
    std::vector<std::string> writes;  // the last one's result is checked
    long result;
    Regs regs;
    int usbLevel;
    std::vector<std::string> logLines;  // expected among the log
    const char *absentPrefix;           // no line may start with it
};

TEST_F(Leddev, ProcTextCommands)
{
    // A text is a two-digit line number and a value digit, and the last byte written is dropped as
    // the newline. "051" alone is thus read as "05" with no value, which clears the line. Numbers
    // 32 and 33 switch USB power on whatever the third digit is. The /proc pattern starts empty,
    // so the first refreshing write also puts out the lines lit by the load.
    const ProcCase cases[] = {
        {"051 sets line 5", {"051\n"}, 4, {0x20, 0, 0, 0}, 1,
         {" led_proc_write_env Called ", "ledStatus 1 0-7 [0x20]", "row[0] - 0x20", "row[3] - 0x0"}, nullptr},
        {"050 clears it", {"051\n", "050\n"}, 4, {0, 0, 0, 0}, 1, {"ledStatus 0 0-7"}, nullptr},
        {"052 clears too", {"051\n", "052\n"}, 4, {0, 0, 0, 0}, 1, {"ledStatus 0 0-7"}, nullptr},
        {"051 without newline clears", {"051\n", "051"}, 3, {0, 0, 0, 0}, 1, {"ledStatus 0 0-7"}, nullptr},
        {"091 sets line 9", {"091\n"}, 4, {0, 0x02, 0, 0}, 1, {"ledStatus 1 8-15 [0x2]"}, nullptr},
        {"171 sets line 17", {"171\n"}, 4, {0, 0, 0x02, 0}, 1, {"ledStatus 1 16-23"}, nullptr},
        {"19 clears line 19 silently", {"191\n", "19\n"}, 3, {0, 0, 0, 0}, 1, {"row[2] - 0x0"}, "ledStatus 0"},
        {"311 sets line 31", {"311\n"}, 4, {0, 0, 0, 0x80}, 1, {"ledStatus 1 24-31"}, nullptr},
        {"300 clears line 30", {"301\n", "300\n"}, 4, {0, 0, 0, 0}, 1, {"ledStatus 0 24-31"}, nullptr},
        {"330 powers usb", {"330\n"}, 4, {0, 0, 0, 0}, 0, {"LED_INFO: usb enable command "}, nullptr},
        {"331 powers usb too", {"331\n"}, 4, {0, 0, 0, 0}, 0, {"LED_INFO: usb enable command "}, nullptr},
        {"350 changes no pin", {"350\n"}, 4, kLoadRegs, 1, {" *** LED_INFO: Make All Pin High *** "}, "row["},
        {"6 bytes refused", {"123456"}, -EFAULT, kLoadRegs, 1, {"Invalid Input"}, "row["},
    };
    for (const ProcCase &c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        long result = 0;
        for (const std::string &w : c.writes) {
            // Cleared before each write, so the log checks below see the messages of the last
            // write alone.
            b.clearLog();
            result = ProcWrite(w);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Registers(), c.regs);
        EXPECT_EQ(b.hw().level(kUsbPin), c.usbLevel);
        for (const std::string &line : c.logLines)
            EXPECT_TRUE(b.logHas(line)) << line;
        // Some rows must stay silent: clearing a line in row 2 prints no status, and a text that
        // does not refresh prints no row.
        if (c.absentPrefix) {
            EXPECT_TRUE(LogStarting(c.absentPrefix).empty()) << c.absentPrefix;
        }
    }
}

// Checks the order of the pin writes through its effect. Data lines pulled low while a latch was
// open would have stored active LEDs there.
TEST_F(Leddev, MakeAllPinLowDrivesTheTwelveLinesLowInOrder)
{
    EXPECT_EQ(ProcWrite("340\n"), 4);
    for (unsigned pin = 33; pin <= 44; pin++)
        EXPECT_EQ(b.hw().level(pin), 0) << pin;
    EXPECT_EQ(Registers(), kLoadRegs) << "enables go low before the data lines: nothing latches";
    EXPECT_EQ(b.hw().level(kUsbPin), 1);
    std::vector<std::string> log = b.log();
    auto start = std::find(log.begin(), log.end(), " *** LED_INFO: Make All Pin Low *** ");
    auto end = std::find(log.begin(), log.end(), " *** LED_INFO: Make All Pin Low End ***");
    // Both searches return positions in the same log, so this also shows that the start line comes
    // first.
    EXPECT_LT(start, end);
    EXPECT_NE(end, log.end());
}

// Switches between the two patterns. Each write shows its own pattern in full, and neither pattern
// picks up lines from the other.
TEST_F(Leddev, ProcPatternAndDevicePatternAreSeparate)
{
    std::vector<uint8_t> pattern = Words(0x0F, 0, 0, 0);
    ASSERT_EQ(b.ioctl(h, LEDDEV_IOCTL_SET_PATTERN, pattern.data()), 0);
    ASSERT_EQ(ProcWrite("311\n"), 4);
    EXPECT_EQ(Registers(), (Regs{0, 0, 0, 0x80})) << "the /proc pattern wins until the next device pattern";
    ASSERT_EQ(b.ioctl(h, LEDDEV_IOCTL_SET_PATTERN, pattern.data()), 0);
    EXPECT_EQ(Registers(), (Regs{0x0F, 0, 0, 0}));
    ASSERT_EQ(ProcWrite("011\n"), 4);
    EXPECT_EQ(Registers(), (Regs{0x02, 0, 0, 0x80})) << "the /proc pattern kept line 31";
}

TEST_F(Leddev, ProcUnreadableBufferAndReadBack)
{
    int p = b.open("/proc/led/write");
    ASSERT_GE(p, 0);
    // Four bytes would fit the entry's buffer, so it is the copy that fails and not the length
    // check.
    EXPECT_EQ(b.write(p, BadPointer(), 4), -EFAULT);
    EXPECT_TRUE(b.logHas("fail in function copy_from_user"));
    EXPECT_EQ(Registers(), kLoadRegs);
    b.close(p);
    EXPECT_EQ(b.readAll("/proc/led/write"), "");
}

}  // namespace

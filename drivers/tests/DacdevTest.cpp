// dacdev: brightness levels and raw codes, checked on the DAC lines and
// the back-light enable.
#include <array>
#include <regex>

#include "ModuleRig.h"
#include "common/BoardIoctl.h"
#include "simkernel/Kernel.h"

namespace {

using drvtest::BadPointer;
namespace pins = simhw::pins;

// Levels of GPIO 1, 2, 3 and 29.
using Lines = std::array<int, 4>;

// Loads the DAC module on a simulated board and compares four output lines, three code bits and
// the back-light enable, with tables of expected levels. The fixture fills the pin-multiplexing
// registers with known values before the load, opens the device and empties the log, so a test
// sees only its own messages. Table rows first force the lines to a chosen state and then send one
// level or one text, which shows both the lines a command drives and those it leaves alone. Tests
// on loading and unloading use the plain rig instead, because they load the module themselves.
class Dacdev : public drvtest::ModuleTest {
protected:
    void SetUp() override
    {
        // All ones here and all zeros in the next register: the first shows which bits the load
        // clears, the second which it sets.
        b.hw().setPinMux(0xA861162C, 0xFFFFFFFFu);
        b.hw().setPinMux(0xA8611628, 0);
        Load("dacdev");
        h = OpenDev("dacdev");
        b.clearLog();
    }
    Lines Levels()
    {
        return {b.hw().level(pins::kDacBit0), b.hw().level(pins::kDacBit1), b.hw().level(pins::kDacBit2),
                b.hw().level(pins::kBacklightEnable)};
    }
    // Drives the lines behind the module's back, so a row can start from levels that the module
    // would not have left.
    void SetLines(const Lines &l)
    {
        const unsigned p[] = {pins::kDacBit0, pins::kDacBit1, pins::kDacBit2, pins::kBacklightEnable};
        for (int i = 0; i < 4; i++)
            b.hw().gpioOut(p[i], l[i]);
    }
    int SetLevel(uint8_t level) { return b.ioctl(h, DACDEV_IOCTL, &level); }
    int h = -1;
};

TEST_F(Dacdev, LoadDrivesCodeTwoAndSetsPinMux)
{
    // Code 2 is binary 010, so only the middle code bit is high, and the back-light is on.
    EXPECT_EQ(Levels(), (Lines{0, 1, 0, 1}));
    for (unsigned pin : {1u, 2u, 3u, 29u}) {
        EXPECT_EQ(b.hw().gpio(pin).mode, 1) << pin;
        EXPECT_EQ(b.hw().gpio(pin).direction, 0) << pin;
    }
    // Four two-bit fields, bits 0-5 and 8-9, change from 3 to 2, which gives 0xFFFFFEEA.
    EXPECT_EQ(b.hw().pinMux(0xA861162C), (0xFFFFFFFFu & ~0x33Fu) | 0x22Au);
    EXPECT_EQ(b.hw().pinMux(0xA8611628), 0x8000u);
}

// Loads of its own, on a fresh board.
using DacdevLoad = drvtest::ModuleTest;

TEST_F(DacdevLoad, LoadLineUnloadAndMajorFailure)
{
    ASSERT_EQ(b.load("dacdev"), 0);
    std::smatch m;
    std::vector<std::string> lines = b.log();
    ASSERT_FALSE(lines.empty());
    // The day may start with a space because __DATE__ pads it that way.
    ASSERT_TRUE(std::regex_match(lines.back(), m,
                                 std::regex("DAC_INFO: last Modified On [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} at "
                                            "[0-9]{2}:[0-9]{2}:[0-9]{2}, MajorNo - ([0-9]+)")))
        << lines.back();
    EXPECT_EQ(std::stoi(m[1]), KernelChrdevMajor("dacdev"));

    // Pulled low by hand, so an unload that drove the enable high would show.
    b.hw().gpioOut(pins::kBacklightEnable, 0);
    b.clearLog();
    ASSERT_EQ(b.unload("dacdev"), 0);
    EXPECT_EQ(b.hw().level(pins::kBacklightEnable), 0) << "unload drives no line";
    EXPECT_TRUE(b.log().empty());
    EXPECT_EQ(KernelChrdevMajor("dacdev"), -1);
    EXPECT_LT(b.open("/proc/dac/writedac"), 0);

    KernelFailChrdev("dacdev");
    EXPECT_LT(b.load("dacdev"), 0);
    EXPECT_TRUE(b.logHas("DAC_ERR: can't get major No for dac driver"));
}

// One brightness level with the lines before and after it, in the order of Levels().
struct LevelCase {
    uint8_t level;
    Lines before;
    Lines after;
};

TEST_F(Dacdev, BrightnessLevels)
{
    const LevelCase cases[] = {
        {0, {0, 1, 0, 1}, {0, 1, 0, 0}},  // only the enable goes low
        {0, {1, 1, 1, 1}, {1, 1, 1, 0}},
        {1, {0, 0, 0, 0}, {1, 1, 0, 1}},  // code 3
        {2, {1, 0, 1, 0}, {0, 1, 0, 1}},  // code 2, back-light on again
        {3, {0, 1, 1, 0}, {1, 0, 0, 1}},  // code 1
        {4, {1, 1, 1, 0}, {0, 0, 0, 1}},  // code 0, brightest
        {5, {1, 1, 1, 0}, {0, 0, 0, 1}},
        {255, {1, 1, 1, 0}, {0, 0, 0, 1}},
    };
    for (const LevelCase &c : cases) {
        SCOPED_TRACE(int(c.level));
        SetLines(c.before);
        EXPECT_EQ(SetLevel(c.level), 0);
        EXPECT_EQ(Levels(), c.after);
    }
}

TEST_F(Dacdev, UnsupportedCommandAndBadPointerChangeNothing)
{
    // Level 0 would pull the enable low, so unchanged lines prove that the argument was not acted
    // on.
    uint8_t level = 0;
    EXPECT_EQ(b.ioctl(h, 0x20004401, &level), 0);
    EXPECT_TRUE(b.logHas("DAC_ERR: Invalid dac_ioctl command.536888321 "));
    EXPECT_EQ(Levels(), (Lines{0, 1, 0, 1}));

    // An unreadable level must not switch the back-light off.
    EXPECT_EQ(b.ioctl(h, DACDEV_IOCTL, BadPointer()), -EFAULT);
    EXPECT_EQ(Levels(), (Lines{0, 1, 0, 1}));
}

// One text written to the /proc entry; result is the return value of the write, the byte count or
// a negative error.
struct ProcCase {
    const char *text;
    long result;
    Lines before;
    Lines after;
    const char *logLine;
};

TEST_F(Dacdev, ProcRawCodes)
{
    const ProcCase cases[] = {
        {"7\n", 2, {0, 0, 0, 0}, {1, 1, 1, 1}, "dacVoltage [0x7] "},
        {"0x8\n", 4, {1, 0, 1, 1}, {1, 0, 1, 0}, "dacVoltage [0x8] "},
        {"010\n", 4, {1, 0, 1, 1}, {1, 0, 1, 0}, "dacVoltage [0x8] "},  // octal
        {"9\n", 2, {1, 1, 1, 0}, {0, 0, 0, 0}, "dacVoltage [0x9] "},
        {"9\n", 2, {1, 1, 1, 1}, {0, 0, 0, 1}, "dacVoltage [0x9] "},
        {"08\n", 3, {1, 1, 1, 0}, {0, 0, 0, 1}, "dacVoltage [0x0] "},  // 8 is no octal digit
        {"0X5\n", 4, {0, 0, 0, 0}, {1, 0, 1, 1}, "dacVoltage [0x5] "},
        {"65544", 5, {1, 1, 1, 1}, {0, 0, 0, 1}, "dacVoltage [0x199a] "},  // last byte dropped: 6554
        {"x\n", 2, {1, 1, 1, 0}, {0, 0, 0, 1}, "dacVoltage [0x0] "},
        {"123456", -EFAULT, {1, 0, 1, 0}, {1, 0, 1, 0}, "Invalid Input"},
    };
    for (const ProcCase &c : cases) {
        SCOPED_TRACE(c.text);
        SetLines(c.before);
        b.clearLog();
        EXPECT_EQ(b.writeText("/proc/dac/writedac", c.text), c.result);
        EXPECT_EQ(Levels(), c.after);
        EXPECT_TRUE(b.logHas(c.logLine));
    }
    // The entry takes texts but gives none back.
    EXPECT_EQ(b.readAll("/proc/dac/writedac"), "");
}

TEST_F(Dacdev, ProcUnreadableBufferChangesNothing)
{
    int p = b.open("/proc/dac/writedac");
    ASSERT_GE(p, 0);
    // The length is one the entry accepts, so the refusal comes from the pointer and not from the
    // size check.
    EXPECT_EQ(b.write(p, BadPointer(), 2), -EFAULT);
    EXPECT_TRUE(b.logHas("fail in function copy_from_user"));
    EXPECT_EQ(Levels(), (Lines{0, 1, 0, 1}));
    b.close(p);
}

}  // namespace

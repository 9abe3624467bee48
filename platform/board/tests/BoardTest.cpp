// The simulated hardware as modules drive it, and the kernel's device
// services (I2C core, input core, keypad stand-in, frame buffer) on it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "phonetest/PhoneRoot.h"
#include "simboard/Board.h"
#include "common/Keys.h"
#include "simkernel/Kernel.h"

extern "C" {
// These C calls take no board argument, yet their effects show up in the test's own Board, so each
// test constructs its Board before it makes one of them.
int PAL_sysGpioCtrl(unsigned int pin, int mode, int direction);
int PAL_sysGpioOutBit(unsigned int pin, int value);
int PAL_sysGpioInBit(unsigned int pin);
uint32_t __kreg_read32(unsigned long addr);
void __kreg_write32(unsigned long addr, uint32_t value);
}

namespace {

using simhw::Board;
using simhw::InputEvent;

// Both ends are included. Mode 1 with direction 0 makes a pin an output; the hook line below uses
// direction 1 to be read as an input.
void OutputPins(unsigned first, unsigned last)
{
    for (unsigned p = first; p <= last; p++)
        PAL_sysGpioCtrl(p, 1, 0);
}

// Loads one LED register the way the board wiring expects.
void WriteLedRegister(int row, uint8_t value)
{
    // Pins 33 to 36 enable registers 0 to 3 and pins 37 to 44 carry bits 0 to 7. The data lines
    // are active low: for 0x01, pin 37 goes to 0 and pins 38 to 44 go to 1.
    PAL_sysGpioOutBit(33 + row, 1);
    for (int b = 0; b < 8; b++)
        PAL_sysGpioOutBit(37 + b, (value >> b) & 1 ? 0 : 1);
    // Dropping the enable last makes the latch hold the value. If it stayed high, loading the next
    // register would overwrite this one through the shared data pins.
    PAL_sysGpioOutBit(33 + row, 0);
}

TEST(Hardware, LedLatchesTakeDataOnlyWhileEnabled)
{
    Board b;
    OutputPins(33, 44);
    WriteLedRegister(0, 0x01);
    WriteLedRegister(3, 0x80);
    // Data changes with every enable low leave the latches alone.
    for (int bit = 0; bit < 8; bit++)
        PAL_sysGpioOutBit(37 + bit, 0);
    EXPECT_EQ(b.hw().ledRegister(0), 0x01);
    EXPECT_EQ(b.hw().ledRegister(1), 0x00);
    EXPECT_EQ(b.hw().ledRegister(3), 0x80);
    // LED n is bit n % 8 of register n / 8, so 0x01 in register 0 is LED 0 and 0x80 in register 3
    // is LED 3 * 8 + 7 = 31.
    std::vector<int> active;
    for (int n = 0; n < 32; n++)
        if (b.hw().ledActive(n))
            active.push_back(n);
    EXPECT_EQ(active, (std::vector<int>{ 0, 31 }));
}

TEST(Hardware, LinesNeedTheirGpioSetUp)
{
    Board b;
    // Not yet an output: driving it changes nothing outside.
    PAL_sysGpioOutBit(47, 0);
    EXPECT_FALSE(b.hw().usbPower());
    // USB power is active low: the supply comes on as soon as the pin is an output, with no
    // further write of the 0.
    PAL_sysGpioCtrl(47, 1, 0);
    EXPECT_TRUE(b.hw().usbPower());
    PAL_sysGpioOutBit(47, 1);
    EXPECT_FALSE(b.hw().usbPower());

    // The code and the enable line are independent. With enable 0 the code still reads 7 while the
    // light is off, and code 0 with enable 1 is a lit level, not off.
    struct Case {
        int bits[3];
        int enable;
        int code;
        bool on;
    } cases[] = {
        { { 0, 1, 0 }, 1, 2, true },
        { { 1, 1, 1 }, 1, 7, true },
        { { 1, 1, 1 }, 0, 7, false },
        { { 0, 0, 0 }, 1, 0, true },
    };
    OutputPins(1, 3);
    PAL_sysGpioCtrl(29, 1, 0);
    for (const auto &c : cases) {
        for (int i = 0; i < 3; i++)
            PAL_sysGpioOutBit(1 + i, c.bits[i]);
        PAL_sysGpioOutBit(29, c.enable);
        EXPECT_EQ(b.hw().dacCode(), c.code);
        EXPECT_EQ(b.hw().backlightOn(), c.on);
    }

    PAL_sysGpioCtrl(32, 1, 1);
    b.setHook(true);
    EXPECT_EQ(PAL_sysGpioInBit(32), 1);
    b.setHook(false);
    EXPECT_EQ(PAL_sysGpioInBit(32), 0);
    // A pin number of 64 is refused with -1, which a reader can tell from the levels 0 and 1.
    EXPECT_EQ(PAL_sysGpioInBit(64), -1);
    EXPECT_EQ(PAL_sysGpioOutBit(64, 1), -1);
}

TEST(Hardware, PinMuxRegistersReadChangeWrite)
{
    Board b;
    b.hw().setPinMux(0xA8611640, 0x00C00000);
    uint32_t v = __kreg_read32(0xA8611640);
    // Replaces one two-bit field and keeps the other bits: 0x00C00000 with the field cleared is 0,
    // and setting the upper bit gives 0x00800000.
    __kreg_write32(0xA8611640, (v & ~0x00C00000u) | 0x00800000u);
    EXPECT_EQ(b.hw().pinMux(0xA8611640), 0x00800000u);
    // The physical address reaches the same register.
    EXPECT_EQ(__kreg_read32(0x08611640), 0x00800000u);
    // Emptied first, so that the message found below can only come from the bad read, which
    // returns 0 instead of stopping the test.
    b.clearLog();
    EXPECT_EQ(__kreg_read32(0xA0000000), 0u);
    EXPECT_TRUE(b.logHas("Unhandled kernel unaligned access or bad address: read of 0xa0000000"));
}

TEST(Board, KeypadEventsAndActivityFlag)
{
    Board b;
    ASSERT_EQ(b.load("keypad"), 0);
    b.makeNodes();
    // The pointer refers to the module's live variable, so each later dereference sees what the
    // driver has set by then.
    auto *keyDetect = b.symbol<unsigned char>("keyDetect");
    ASSERT_NE(keyDetect, nullptr);
    int h = b.open("/dev/keypad/0", O_RDWR | O_NONBLOCK);
    ASSERT_GE(h, 0);
    uint32_t ev[2] = {};
    // Board calls return errors as negative errno values, here because the queue is empty and the
    // handle is non-blocking.
    EXPECT_EQ(b.read(h, ev, sizeof ev), -EAGAIN);
    EXPECT_EQ(b.poll(h, POLLIN), 0);
    EXPECT_EQ(*keyDetect, 0);

    auto *keyTone = b.symbol<unsigned char>("keyTone");
    ASSERT_NE(keyTone, nullptr);
    EXPECT_EQ(*keyTone, 0xFF);
    for (auto [code, tone] : std::vector<std::pair<uint32_t, int>>{ { '#', 11 }, { '*', 10 }, { KEYPAD_HOOK, 10 } }) {
        b.pressKey(code);
        b.releaseKey(code);
        // The tone is checked after the release: it outlasts the key press, unlike the activity
        // flag.
        EXPECT_EQ(*keyTone, tone) << code;
    }
    uint32_t drain[12];
    // Three keys give a press and a release each, six events of 8 bytes. This empties the queue,
    // so the read further down finds only the events of '5'.
    EXPECT_EQ(b.read(h, drain, sizeof drain), 48);
    // Lets the activity flag run out before '5' is pressed; it falls on the second jiffy after a
    // release, as the steps below show.
    b.stepJiffies(3);
    ASSERT_EQ(*keyDetect, 0);

    b.pressKey('5');
    EXPECT_EQ(*keyDetect, 1);
    EXPECT_EQ(*keyTone, 5);
    EXPECT_EQ(b.poll(h, POLLIN), POLLIN);
    b.stepJiffies(10);  // held: stays active
    EXPECT_EQ(*keyDetect, 1);
    b.releaseKey('5');
    b.stepJiffies(1);
    EXPECT_EQ(*keyDetect, 1);
    b.stepJiffies(1);
    EXPECT_EQ(*keyDetect, 0);

    // An event is two 32-bit words, the key code and then 1 for press or 0 for release. Holding
    // the key for ten jiffies adds no repeat events.
    uint32_t two[4] = {};
    EXPECT_EQ(b.read(h, two, sizeof two), 16);
    EXPECT_EQ(two[0], uint32_t('5'));
    EXPECT_EQ(two[1], 1u);
    EXPECT_EQ(two[2], uint32_t('5'));
    EXPECT_EQ(two[3], 0u);
    // The queue is empty by now, so -EINVAL instead of -EAGAIN shows that the length is checked
    // before the wait for data.
    EXPECT_EQ(b.read(h, ev, 4), -EINVAL);  // shorter than one event
    b.close(h);
}

TEST(Board, I2cClientFoundOnlyOutOfResetAndInputEventsReachReaders)
{
    Board b;
    // Controller held in reset: no device answers.
    PAL_sysGpioCtrl(28, 1, 0);
    // Pin 28 is the controller's reset line, active low. Loading the module succeeds even though
    // no client is found, so the /proc text is what tells the two cases apart.
    PAL_sysGpioOutBit(28, 0);
    ASSERT_EQ(b.load("kt_i2c"), 0);
    EXPECT_EQ(b.readAll("/proc/kt_i2c"), "none\n");
    ASSERT_EQ(b.unload("kt_i2c"), 0);

    PAL_sysGpioOutBit(28, 1);
    ASSERT_EQ(b.load("kt_i2c"), 0);
    EXPECT_EQ(b.readAll("/proc/kt_i2c"), "status=0\n");
    b.touch(100, 200);
    EXPECT_EQ(b.readAll("/proc/kt_i2c"), "status=1\n");
    b.lift();
    EXPECT_EQ(b.readAll("/proc/kt_i2c"), "status=0\n");

    // A failed read, and one that fails only after a good one.
    b.hw().touch().failReads = 1;
    EXPECT_EQ(b.readAll("/proc/kt_i2c"), "status=-5\n");
    b.hw().touch().failReads = 1;
    // The skip count is used up first: one read succeeds, then the single failure is delivered.
    // Each read of the /proc file takes one step of this sequence.
    b.hw().touch().failSkipReads = 1;
    EXPECT_EQ(b.readAll("/proc/kt_i2c"), "status=0\n");
    EXPECT_EQ(b.readAll("/proc/kt_i2c"), "status=-5\n");

    const char *node = KernelInputNode("kt_i2c");
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node, "/dev/input/event0");
    // Programs find the node by the device's name.
    EXPECT_EQ(b.readAll("/proc/bus/input/devices"),
              "I: Bus=0000 Vendor=0000 Product=0000 Version=0000\nN: Name=\"kt_i2c\"\nP: Phys=\n"
              "H: Handlers=event0 \nB: EV=b\n\n");
    int h = b.open(node, O_RDONLY | O_NONBLOCK);
    ASSERT_GE(h, 0);
    EXPECT_EQ(b.writeText("/proc/kt_i2c", "120 34"), 6);
    auto events = b.readInput(h);
    // One report is X, Y, the touch key and the closing SYN event. Their types 3, 1 and 0 are the
    // bits set in the EV=b mask above.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, 3);
    EXPECT_EQ(events[0].code, 0);
    EXPECT_EQ(events[0].value, 120);
    EXPECT_EQ(events[1].value, 34);
    EXPECT_EQ(events[2].code, 0x14a);
    EXPECT_EQ(events[3].type, 0);

    // A reader that falls behind: reports of 4 events that just fill its
    // queue all come, the first and the last whole.
    auto report = [&b](int x) {
        const std::string text = std::to_string(x) + " 34";
        return b.writeText("/proc/kt_i2c", text) == (ssize_t)text.size();
    };
    // Each report takes four queue places, so a queue of 64, for instance, would hold 16 reports
    // with X from 0 to 15. The size check below also needs the queue length to be a multiple of
    // four.
    const int fill = KERNEL_INPUT_QUEUE / 4;
    for (int x = 0; x < fill; ++x)
        ASSERT_TRUE(report(x));
    events = b.readInput(h);
    ASSERT_EQ(events.size(), (size_t)KERNEL_INPUT_QUEUE);
    EXPECT_EQ(events[0].code, 0);
    EXPECT_EQ(events[0].value, 0);
    // The fourth event from the end is the X of the last report, and reports were numbered from 0.
    EXPECT_EQ(events[events.size() - 4].value, fill - 1);
    EXPECT_EQ(events.back().type, 0);
    EXPECT_EQ(events.back().code, 0);

    // One report more overflows it. What was unread goes, SYN_DROPPED says
    // so, and the report being made follows whole.
    for (int x = 0; x <= fill; ++x)
        ASSERT_TRUE(report(x));
    events = b.readInput(h);
    // The drop marker and the four events of the report with X equal to fill. Marker and closing
    // SYN share type 0, so only the codes 3 and 0 distinguish them.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, 0);
    EXPECT_EQ(events[0].code, 3);  // SYN_DROPPED
    EXPECT_EQ(events[1].code, 0);
    EXPECT_EQ(events[1].value, fill);
    EXPECT_EQ(events[2].value, 34);
    EXPECT_EQ(events[4].type, 0);
    EXPECT_EQ(events[4].code, 0);

    // Removing the driver detaches the client and its input device.
    ASSERT_EQ(b.unload("kt_i2c"), 0);
    EXPECT_EQ(KernelInputNode("kt_i2c"), nullptr);
    EXPECT_EQ(b.readAll("/proc/bus/input/devices"), "");
    // The handle outlives its device: reading it gives -ENODEV, not the -EAGAIN of an empty queue,
    // and it still has to be closed.
    InputEvent ev;
    EXPECT_EQ(b.read(h, &ev, sizeof ev), -ENODEV);
    b.close(h);
}

TEST(Board, AbsentControllerIsNotFound)
{
    Board b;
    PAL_sysGpioCtrl(28, 1, 0);
    // The controller is out of reset here, so its absence alone explains the "none" below.
    PAL_sysGpioOutBit(28, 1);
    b.hw().touch().absent = true;
    ASSERT_EQ(b.load("kt_i2c"), 0);
    EXPECT_EQ(b.readAll("/proc/kt_i2c"), "none\n");
}

TEST(Board, AdapterWithoutByteDataFindsNothing)
{
    Board b;
    PAL_sysGpioCtrl(28, 1, 0);
    PAL_sysGpioOutBit(28, 1);
    // Only this capability bit is taken away, and before the load. The controller is present and
    // out of reset, so the driver's result depends on the adapter alone.
    b.setI2cFunctionality(Board::defaultI2cFunctionality() & ~0x00100000u);
    ASSERT_EQ(b.load("kt_i2c"), 0);
    EXPECT_EQ(b.readAll("/proc/kt_i2c"), "none\n");
}

TEST(Board, DspAnswersItsWindowsBeforeTheBoard)
{
    Board b;
    b.clearLog();
    uint32_t mux = __kreg_read32(0xA8611600);  // watched by the DSP, kept by the board
    __kreg_write32(0xA8611600, mux | 0x10);
    EXPECT_EQ(b.hw().pinMux(0xA8611600), mux | 0x10);
    // The values read do not matter. An address nobody answers would leave a message in the log,
    // as in the pin mux test, so an empty log shows that both were claimed.
    __kreg_read32(0xA4027F28);                 // host-port window: the DSP's
    __kreg_read32(0xA5080104);
    EXPECT_TRUE(b.log().empty());
}

TEST(Board, FrameBufferDeviceAndPng)
{
    phonetest::TempPhoneRoot root;
    Board b;
    int h = b.open("/dev/fb0", O_RDWR);
    ASSERT_GE(h, 0);
    // Pixels are 16-bit 5-6-5 values: the top five bits are red and the lowest five blue.
    uint16_t red[2] = { 0xF800, 0x001F };
    EXPECT_EQ(b.write(h, red, sizeof red), 4);
    EXPECT_EQ(b.hw().fb()[0], 0xF800);
    EXPECT_EQ(b.hw().fb()[1], 0x001F);
    b.close(h);
    std::string png = root.path("/fb.png");
    ASSERT_TRUE(b.hw().writePng(png));
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file can exceed three bytes per pixel only because the image data is stored without
    // compression, which the fixed offsets below rely on too.
    ASSERT_GT(bytes.size(), 480u * 272u * 3u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // First pixel of the first row (after the filter byte): pure red.
    size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // Skips the four letters of IDAT, the two-byte zlib header and the five-byte header of a
    // stored block, which leads to the first row's filter byte.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.data()) + idat + 4 + 2 + 5;
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[3], 0);
    EXPECT_EQ(p[6], 255);  // second pixel: blue
}

}  // namespace

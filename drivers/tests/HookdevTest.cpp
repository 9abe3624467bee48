// hookdev: the activity pulse of the sampler and the read contract of
// /dev/hooksw0.
#include "ModuleRig.h"
#include "common/BoardIoctl.h"
#include "simkernel/Kernel.h"

namespace {

using drvtest::BadPointer;

// Moves a simulated hook switch and checks the two ways the module reports it: the exported pulse
// byte after each timer tick, and the byte returned by a read. The fixture loads the module with
// the hook down and steps to the first sample, so from then on one step is one sample. Tests that
// need another starting state, such as a lifted hook, a refused major or no memory, use the plain
// rig and load the module themselves. After the failures they load it a second time, to show that
// nothing was left registered.
class Hookdev : public drvtest::ModuleTest {
protected:
    void SetUp() override
    {
        // Value 1 in bits 22-23: the load must clear one bit and set the other to reach 2.
        b.hw().setPinMux(0xA8611640, 0x00400000u);
        Load("hookdev");
        detect = b.symbol<uint8_t>("hookswDetect");
        ASSERT_NE(detect, nullptr);
        // The load arms the timer two ticks ahead; later samples follow one tick apart.
        b.stepJiffies(2);  // first sample
    }
    int ReadByte(int h, uint8_t *byte)
    {
        return (int)b.read(h, byte, 1);
    }
    uint8_t *detect = nullptr;
};

TEST_F(Hookdev, LoadSetsPinAndDevice)
{
    EXPECT_EQ(b.hw().pinMux(0xA8611640), 0x00800000u) << "bits 22-23 become 2, the rest kept";
    EXPECT_EQ(b.hw().gpio(simhw::pins::kHook).mode, 1);
    EXPECT_EQ(b.hw().gpio(simhw::pins::kHook).direction, 1);
    EXPECT_GT(KernelChrdevMajor("hooksw"), 0);
    EXPECT_EQ(b.readAll("/sys/bus/platform/drivers/hooksw/version"), "0.1\n");
    int h = b.open("/dev/hooksw0", O_RDONLY);
    EXPECT_GE(h, 0);
    b.close(h);
}

// One row of the pulse table; both vectors have one entry for each tick.
struct PulseCase {
    const char *name;
    std::vector<int> levels;  // hook level before each tick
    std::vector<int> detect;  // hookswDetect after that tick
};

TEST_F(Hookdev, ActivityPulse)
{
    // A change sets the pulse for its own tick and the next, and a new change starts the count
    // again. In "bounce" the last change is at tick 2, so ticks 2 and 3 still show 1 and tick 4
    // shows 0.
    const PulseCase cases[] = {
        {"steady level", {0, 0, 0}, {0, 0, 0}},
        {"one change", {1, 1, 1, 1}, {1, 1, 0, 0}},
        {"change and back", {1, 0, 0, 0}, {1, 1, 1, 0}},
        {"bounce", {1, 0, 1, 1, 1}, {1, 1, 1, 1, 0}},
    };
    for (const PulseCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.levels.size(); i++) {
            b.setHook(c.levels[i] != 0);
            b.stepJiffies(1);
            EXPECT_EQ(*detect, c.detect[i]) << "tick " << i;
        }
        // back to a quiet on-hook state for the next row
        b.setHook(false);
        // Three ticks are enough to settle: the first may see a change, and the next two count the
        // pulse down.
        b.stepJiffies(3);
        ASSERT_EQ(*detect, 0);
    }
}

TEST_F(Hookdev, ReadReportsEachChangeOnce)
{
    int h = b.open("/dev/hooksw0", O_RDONLY);
    ASSERT_GE(h, 0);
    uint8_t byte = 0;
    EXPECT_EQ(ReadByte(h, &byte), 1);
    EXPECT_EQ(byte, HOOKSW_NO_CHANGE) << "steady level 0";

    b.setHook(true);
    EXPECT_EQ(ReadByte(h, &byte), 1);
    EXPECT_EQ(byte, 1);
    EXPECT_EQ(ReadByte(h, &byte), 1);
    EXPECT_EQ(byte, HOOKSW_NO_CHANGE);

    // A change and a change back between two reads is not seen.
    b.setHook(false);
    // The sampler sees the low level here, but the read compares with its own last value, which is
    // still 1.
    b.stepJiffies(1);
    b.setHook(true);
    EXPECT_EQ(ReadByte(h, &byte), 1);
    EXPECT_EQ(byte, HOOKSW_NO_CHANGE);

    // Longer reads transfer one byte, a zero-length read nothing.
    b.setHook(false);
    uint8_t buf[8];
    // The fill value shows that bytes after the first are not written.
    memset(buf, 0xAB, sizeof buf);
    EXPECT_EQ(b.read(h, buf, sizeof buf), 1);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], 0xAB);
    EXPECT_EQ(b.read(h, buf, 0), 0);
    b.close(h);
}

TEST_F(Hookdev, ReadIntoBadBufferFails)
{
    int h = b.open("/dev/hooksw0", O_RDONLY);
    ASSERT_GE(h, 0);
    // Makes a change pending, which the read must find before its copy fails.
    b.setHook(true);
    EXPECT_EQ(b.read(h, const_cast<void *>(BadPointer()), 1), -EFAULT);
    uint8_t byte = 0;
    EXPECT_EQ(ReadByte(h, &byte), 1);
    EXPECT_EQ(byte, HOOKSW_NO_CHANGE) << "the change was taken by the failed read";
    b.close(h);
}

// Loads of its own, on a fresh board.
using HookdevLoad = drvtest::ModuleTest;

TEST_F(HookdevLoad, FirstReadWhileLiftedReportsOne)
{
    // Lifted before the load: the driver's last level starts at 0, so the first read already finds
    // a change.
    b.setHook(true);
    ASSERT_EQ(b.load("hookdev"), 0);
    int h = b.open("/dev/hooksw0", O_RDONLY);
    ASSERT_GE(h, 0);
    uint8_t byte = 0;
    EXPECT_EQ(b.read(h, &byte, 1), 1);
    EXPECT_EQ(byte, 1);
    b.close(h);
}

TEST_F(HookdevLoad, UnloadAndReloadGiveAFreshDevice)
{
    ASSERT_EQ(b.load("hookdev"), 0);
    ASSERT_EQ(b.unload("hookdev"), 0);
    EXPECT_EQ(KernelChrdevMajor("hooksw"), -1);
    EXPECT_LT(b.open("/dev/hooksw0", O_RDONLY), 0);
    // A timer still armed after the unload would fire during these ticks.
    b.stepJiffies(10);  // no sampler left running

    ASSERT_EQ(b.load("hookdev"), 0);
    EXPECT_GT(KernelChrdevMajor("hooksw"), 0);
    int h = b.open("/dev/hooksw0", O_RDONLY);
    EXPECT_GE(h, 0);
    b.close(h);
}

TEST_F(HookdevLoad, FailedMajorUndoesEverything)
{
    // The refusal comes after the platform device and the driver were registered, so the load has
    // to take both back.
    KernelFailChrdev("hooksw");
    EXPECT_EQ(b.load("hookdev"), -1);
    EXPECT_TRUE(b.logHas("could not register device for HookSwitch"));
    EXPECT_EQ(b.readAll("/sys/bus/platform/drivers/hooksw/version"), "");
    // Nothing left registered: a second load succeeds.
    ASSERT_EQ(b.load("hookdev"), 0);
    EXPECT_EQ(b.readAll("/sys/bus/platform/drivers/hooksw/version"), "0.1\n");
}

TEST_F(HookdevLoad, NoMemoryForTheDescriptor)
{
    // The descriptor is the first thing the load allocates; without it the load stops before it
    // registers anything.
    KernelFailAlloc(0);
    EXPECT_EQ(b.load("hookdev"), -ENOMEM);
    EXPECT_EQ(b.readAll("/sys/bus/platform/drivers/hooksw/version"), "");
    ASSERT_EQ(b.load("hookdev"), 0);
}

}  // namespace

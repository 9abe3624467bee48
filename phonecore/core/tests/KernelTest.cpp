// Kernel build date from the version line; a waiting kernel image flashed
// through the stand-in flash tools only after its header checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <zlib.h>

#include <string>
#include <vector>

#include "FakeLinks.h"
#include "core/DebugLog.h"
#include "core/KernelInfo.h"
#include "phonetest/PhoneRoot.h"

namespace {

// The fields are taken by position in the line. The extra word PREEMPT shifts them by one: "Fri"
// is read as the month and gives 12, "Jun" as the day gives 0, and "UTC" as the year gives 0, yet
// the call still reports success. An unknown month name also gives 12, while a missing year or a
// line break before it makes the call fail.
TEST(KernelBuildDate, VersionLines)
{
    struct Case {
        const char *line;
        int ok, day, month, year;
    } cases[] = {
        { "#1 Thu Jun 12 14:31:51 UTC 2014\n", 1, 12, 6, 2014 },
        { "#7 Mon jan 3 01:00:00 UTC 2022", 1, 3, 1, 2022 },
        // The board's kernel pads a one-digit day with a blank.
        { "#1 Tue Jun  2 09:05:00 UTC 2015\n", 1, 2, 6, 2015 },
        { "#1 PREEMPT Fri Jun 12 10:00:00 UTC 2014", 1, 0, 12, 0 },
        { "#1 Thu Xyz 12 14:31:51 UTC 2014", 1, 12, 12, 2014 },
        { "#1 Thu Jun 12 14:31:51 UTC", 0, 0, 0, 0 },
        { "#1 Thu Jun\n12 14:31:51 UTC 2014", 0, 0, 0, 0 },
        { "", 0, 0, 0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        uint8_t d = 0, m = 0;
        uint16_t y = 0;
        ASSERT_EQ(ParseKernelBuildDate(c.line, &d, &m, &y), c.ok);
        // The outputs are compared only after a successful parse; a failed one promises nothing
        // about them here.
        if (c.ok) {
            EXPECT_EQ(d, c.day);
            EXPECT_EQ(m, c.month);
            EXPECT_EQ(y, c.year);
        }
    }
}

// Writes the highest byte first, so 0x27051956 is stored as 27 05 19 56. The string must already
// reach at + 4, as nothing here extends it.
void PutBe32(std::string &s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        s[at + i] = (char)(v >> (24 - 8 * i));
}

// A kernel image: 64-byte header (big-endian fields) and its data.
std::string Image(const std::string &name, const std::string &data, bool badCrc = false)
{
    std::string h(64, '\0');
    PutBe32(h, 0, 0x27051956);
    PutBe32(h, 12, (uint32_t)data.size());
    // badCrc flips the lowest bit of the stored data CRC. The header CRC is computed later over
    // that altered field and still matches, so only the check of the data can refuse the image.
    PutBe32(h, 24, (uint32_t)crc32(0, (const Bytef *)data.data(), (uInt)data.size()) ^ (badCrc ? 1u : 0u));
    h[28] = 5; // Linux
    h[29] = 2; // ARM
    h[30] = 2; // kernel
    // The name field is bytes 32 to 63. A name of 32 or more characters fills it without a
    // terminator, and an empty one leaves it all zero.
    memcpy(&h[32], name.data(), name.size() < 32 ? name.size() : 32);
    // Must come last: this CRC covers the whole header with its own field, bytes 4 to 7, still
    // zero. A field changed after it would break the header check.
    PutBe32(h, 4, (uint32_t)crc32(0, (const Bytef *)h.data(), 64));
    return h + data;
}

class KernelUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDebug();
        // The kernel partition: 32 erase blocks of 128 KiB.
        root_.writeFile("/dev/mtd3", std::string(32 * 131072, '\0'));
    }
    phonetest::TempPhoneRoot root_;
};

TEST_F(KernelUpgradeTest, NoImageDoesNothing)
{
    // The three results are 0 for no image waiting, 1 for flashed and -1 for refused or failed.
    EXPECT_EQ(KernelUpgrade(), 0);
    EXPECT_TRUE(root_.toolCalls().empty());
    EXPECT_EQ(root_.readFile(DEBUG_LOG_FILE), "");
}

TEST_F(KernelUpgradeTest, GoodImageIsFlashedAndThePhoneReboots)
{
    std::string img = Image("Linux-2.6.31", std::string(300000, 'k'));
    root_.writeFile(KERNEL_IMAGE_FILE, img);
    root_.writeFile("/kolven/kernel/other", "x");
    EXPECT_EQ(KernelUpgrade(), 1);
    // The erase count is a constant 12 blocks and does not follow the image size: 300064 bytes
    // would fit in three blocks of 131072. The 5064-byte image further down gets the same command.
    EXPECT_EQ(root_.toolCalls(), (std::vector<std::string>{ "flash_erase /dev/mtd3 0 12",
                                                            "nandwrite -p /dev/mtd3 /kolven/kernel/ram_zimage.bin",
                                                            "reboot" }));
    std::string mtd = root_.readFile("/dev/mtd3");
    EXPECT_EQ(mtd.substr(0, img.size()), img);
    // Erased blocks past the image read as 0xff.
    EXPECT_EQ(mtd[img.size()], '\xff');
    // The first byte of block 12 lies just past the erased range and keeps the zero from SetUp,
    // which shows that the erase went no further.
    EXPECT_EQ(mtd[12 * 131072], '\0');
    EXPECT_FALSE(root_.exists(KERNEL_IMAGE_FILE));
    // Success clears other files out of the kernel directory as well, not just the image.
    EXPECT_FALSE(root_.exists("/kolven/kernel/other"));
}

// An empty tool list means that the image was turned down before the flash was touched. With the
// partition missing, the erase is tried and fails, and neither nandwrite nor reboot follows. In
// each case the image file stays byte for byte as it was.
TEST_F(KernelUpgradeTest, RefusedOrFailedFlashKeepsTheImage)
{
    struct Case {
        const char *name;
        std::string image;
        bool removeMtd;
        std::vector<std::string> tools;
    };
    std::string data(5000, 'd');
    // The header still announces 5000 data bytes, but only 2936 follow it.
    std::string truncated = Image("Linux", data).substr(0, 3000);
    std::string badMagic = Image("Linux", data);
    badMagic[0] = 0;
    const Case cases[] = {
        { "data CRC wrong", Image("Linux", data, true), false, {} },
        { "no image name", Image("", data), false, {} },
        { "truncated file", truncated, false, {} },
        { "not an image", badMagic, false, {} },
        { "erase fails", Image("Linux", data), true, { "flash_erase /dev/mtd3 0 12" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        phonetest::TempPhoneRoot root;
        if (!c.removeMtd)
            root.writeFile("/dev/mtd3", std::string(32 * 131072, '\0'));
        root.writeFile(KERNEL_IMAGE_FILE, c.image);
        EXPECT_EQ(KernelUpgrade(), -1);
        EXPECT_EQ(root.toolCalls(), c.tools);
        EXPECT_EQ(root.readFile(KERNEL_IMAGE_FILE), c.image);
    }
}

TEST_F(KernelUpgradeTest, FailedWriteKeepsTheImageAndTheRetryFlashesIt)
{
    std::string img = Image("Linux-2.6.31", std::string(200000, 'k'));
    root_.writeFile(KERNEL_IMAGE_FILE, img);
    root_.writeFile("/.standin/nandwrite-fails", "");
    // By now the partition is already erased, so the phone must not reboot and the image must
    // survive: it is what the next attempt writes.
    EXPECT_EQ(KernelUpgrade(), -1);
    EXPECT_EQ(root_.toolCalls(), (std::vector<std::string>{ "flash_erase /dev/mtd3 0 12",
                                                            "nandwrite -p /dev/mtd3 /kolven/kernel/ram_zimage.bin" }));
    EXPECT_EQ(root_.readFile(KERNEL_IMAGE_FILE), img);
    EXPECT_NE(root_.readFile(DEBUG_LOG_FILE).find("kernel image kept"), std::string::npos);

    std::filesystem::remove(root_.path("/.standin/nandwrite-fails"));
    EXPECT_EQ(KernelUpgrade(), 1);
    EXPECT_EQ(root_.readFile("/dev/mtd3").substr(0, img.size()), img);
    EXPECT_FALSE(root_.exists(KERNEL_IMAGE_FILE));
}

}  // namespace

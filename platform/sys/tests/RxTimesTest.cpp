#include "phonesys/RxTimes.h"
#include "phonesys/Path.h"
#include "phonetest/PhoneRoot.h"
#include "phonetest/SmallDisk.h"

#include <gtest/gtest.h>

#include <time.h>

namespace {

int64_t NowNs()
{
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

const uint8_t kRtp[12] = {0x80, 0, 0x12, 0x34, 0, 0, 0x01, 0x40, 0xde, 0xad, 0xbe, 0xef};

}  // namespace

// The ring on a full disk: the note is left out, the writer goes on (a
// mapped file with no blocks behind it would end it with SIGBUS).
TEST(RxTimes, AFullDiskLeavesTheNoteOut)
{
    if (!phonetest::InMountNamespace()) {
        phonetest::RunTestInMountNamespace();
        return;
    }
    phonetest::TempPhoneRoot root;
    phonetest::SmallDisk disk(SysPath(RX_TIMES_DIR), 64 * 1024);
    ASSERT_TRUE(disk.Mounted()) << disk.Error();
    ASSERT_TRUE(disk.Fill());
    for (int i = 0; i < 8; i++)
        RxTimesNote(1, kRtp, sizeof kRtp, NowNs());
    EXPECT_EQ(RxTimesMap(), nullptr);
}

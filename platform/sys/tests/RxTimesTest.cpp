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

// A packet handed on and one the sender check dropped read back apart: the
// reader must not take a dropped packet for one that reached the DSP.
TEST(RxTimes, ADroppedPacketIsToldByItsPort)
{
    phonetest::TempPhoneRoot root;
    const int64_t at = NowNs();
    RxTimesNote(2, kRtp, sizeof kRtp, at);
    RxTimesNoteDropped(2, kRtp, sizeof kRtp, at, 40002);
    const RxTimes *ring = RxTimesMap();
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->next, 2u);
    EXPECT_EQ(ring->slot[0].droppedPort, 0);
    EXPECT_EQ(ring->slot[1].droppedPort, 40002);
    EXPECT_EQ(ring->slot[1].seq, 0x1234);
    EXPECT_EQ(ring->slot[1].ssrc, 0xdeadbeefu);
    EXPECT_EQ(ring->slot[1].receivedNs, at);
}

/*
 * Records when RTP packets were received, and how long they waited, in a ring kept in a
 * memory-mapped file that other processes can read. The writer maps and clears the file at its
 * first note, then fills one slot per packet. A slot's receivedNs is zero while the slot is being
 * rewritten and is stored last, and next advances only after that.
 */
#include "phonesys/RxTimes.h"

#include <fcntl.h>
#include <stddef.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include "phonesys/Path.h"

static RxTimes *Map(int writable)
{
    char path[512];
    if (!SysPathResolve(RX_TIMES_PATH, path, sizeof path))
        return NULL;
    if (writable)
        SysMakeDirs(RX_TIMES_DIR);
    int fd = open(path, writable ? O_RDWR | O_CREAT | O_CLOEXEC : O_RDONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return NULL;
    // The writer's blocks taken now: a mapped page with none behind it on a
    // full disk would end the daemon with SIGBUS at its first note.
    if ((writable && posix_fallocate(fd, 0, (off_t)sizeof(RxTimes)) != 0) ||
        (!writable && lseek(fd, 0, SEEK_END) < (off_t)sizeof(RxTimes))) {
        close(fd);
        return NULL;
    }
    void *m = mmap(NULL, sizeof(RxTimes), writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    return m == MAP_FAILED ? NULL : (RxTimes *)m;
}

static void Note(int channel, const uint8_t *rtp, uint32_t len, int64_t receivedNs, uint16_t droppedPort)
{
    static RxTimes *ring;
    static int failed;
    // The fields read below lie in RTP's fixed 12-byte header. A failed mapping is not tried again
    // in this process.
    if (len < 12 || receivedNs <= 0 || failed)
        return;
    if (!ring) {
        ring = Map(1);
        if (!ring) {
            failed = 1;
            return;
        }
        memset(ring, 0, sizeof *ring);
        ring->magic = RX_TIMES_MAGIC;
        ring->slots = RX_TIMES_SLOTS;
    }
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    int64_t waitNs = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec - receivedNs;
    RxTime *t = &ring->slot[ring->next % RX_TIMES_SLOTS];
    t->receivedNs = 0;
    // Keeps the new fields from becoming visible before the zero that marks the slot as
    // unfinished.
    __atomic_thread_fence(__ATOMIC_RELEASE);
    t->ssrc = (uint32_t)rtp[8] << 24 | (uint32_t)rtp[9] << 16 | (uint32_t)rtp[10] << 8 | rtp[11];
    t->seq = (uint16_t)(rtp[2] << 8 | rtp[3]);
    t->timestamp = (uint32_t)rtp[4] << 24 | (uint32_t)rtp[5] << 16 | (uint32_t)rtp[6] << 8 | rtp[7];
    t->channel = (uint16_t)channel;
    t->droppedPort = droppedPort;
    // A clock set back gives 0, and a wait too long for 32 bits gives the largest value; 2500000
    // ns is stored as 2500.
    t->waitUs = waitNs <= 0 ? 0 : (uint32_t)(waitNs / 1000 > 0xFFFFFFFF ? 0xFFFFFFFF : waitNs / 1000);
    __atomic_store_n(&t->receivedNs, receivedNs, __ATOMIC_RELEASE);
    __atomic_add_fetch(&ring->next, 1, __ATOMIC_RELEASE);
}

void RxTimesNote(int channel, const uint8_t *rtp, uint32_t len, int64_t receivedNs)
{
    Note(channel, rtp, len, receivedNs, 0);
}

void RxTimesNoteDropped(int channel, const uint8_t *rtp, uint32_t len, int64_t receivedNs, uint16_t fromPort)
{
    // Port 0 in a slot means not dropped, so an unknown sender's port is stored as 1.
    Note(channel, rtp, len, receivedNs, fromPort ? fromPort : 1);
}

const RxTimes *RxTimesMap(void)
{
    // Only a ring with the right magic and slot count is kept; until then each call tries again,
    // so a reader may start before the writer.
    static const RxTimes *ring;
    if (!ring) {
        const RxTimes *m = Map(0);
        if (m && m->magic == RX_TIMES_MAGIC && m->slots == RX_TIMES_SLOTS)
            ring = m;
        else if (m)
            munmap((void *)m, sizeof(RxTimes));
    }
    return ring;
}

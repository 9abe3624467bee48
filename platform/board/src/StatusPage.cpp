/*
 * Builds and maintains a shared-memory page through which one client process learns poll results,
 * empty reads and repeated state sets without asking simboard. Make creates and maps the page;
 * watch, noteRead and keepSet then fill slots in it, and refresh polls the drivers again to bring
 * those slots up to date. Client and simboard share the slots without a lock, so a slot's other
 * fields are written before the release store that marks it in use. What the client takes from the
 * page is carried back to the drivers later by replayReads. KernelSetCurrent is put back to 0
 * after each poll made in the client's name.
 */
#include "StatusPage.h"

#include <linux/futex.h>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "PageRules.h"
#include "phonesys/SysLog.h"
#include "simkernel/Kernel.h"

namespace simhw {

namespace {

// What a read rule's driver poll finds now, as the handle's owner.
unsigned PollAs(pid_t pid, int h)
{
    KernelSetCurrent(pid);
    int bits = KernelPoll(h, POLLIN | POLLPRI, nullptr);
    KernelSetCurrent(0);
    return (unsigned)bits;
}

// Whether the liveness word holds the calling thread's id, as the clients
// read it (DevWire.h).
bool AliveWordHeld(const DevWireAlive_t &alive)
{
    // The futex word also carries a waiters bit, so it is masked before comparing: 0x800004d2
    // still names thread 0x4d2. The owner-died bit makes the answer false even when the id
    // matches.
    uint32_t word = __atomic_load_n(&alive.word, __ATOMIC_ACQUIRE);
    return (word & FUTEX_TID_MASK) == (uint32_t)gettid() && !(word & FUTEX_OWNER_DIED);
}

}  // namespace

// The calling thread becomes the owner of the page's robust mutex, so the same thread has to
// destroy the page later. The caller owns the returned descriptor; closing it does not end the
// mapping. On each error path page stays null and the descriptor is closed here.
int StatusPage::Make(pid_t pid, uint64_t jiffies, uint64_t originUs, std::unique_ptr<StatusPage> &page)
{
    // An old page is destroyed first, so a failure below cannot leave the caller with a stale one.
    page.reset();
    int fd = memfd_create("devio-page", MFD_CLOEXEC);
    if (fd < 0)
        return -ENOMEM;
    // The file grows from empty, so it reads as zeros: every slot starts out unused.
    void *p = ftruncate(fd, sizeof(DevWirePage_t)) == 0
                  ? mmap(nullptr, sizeof(DevWirePage_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                  : MAP_FAILED;
    if (p == MAP_FAILED) {
        close(fd);
        return -ENOMEM;
    }
    auto *wire = static_cast<DevWirePage_t *>(p);
    // Held by this thread while it serves the page; the kernel marks it
    // when simboard dies.
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&wire->alive.mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    bool locked = pthread_mutex_lock(&wire->alive.mutex) == 0;
    // The clients take the mutex's first word for the robust futex: where
    // the C library keeps it elsewhere they would read a dead simboard as
    // alive, so they get no page and go through the socket.
    if (!locked || !AliveWordHeld(wire->alive)) {
        // Logged once per process, since each further connection would meet the same C library.
        static bool logged = false;
        if (!logged)
            SysLog("simboard: the liveness word does not hold the owner's thread id (0x%x): no status pages",
                   __atomic_load_n(&wire->alive.word, __ATOMIC_ACQUIRE));
        logged = true;
        if (locked)
            pthread_mutex_unlock(&wire->alive.mutex);
        munmap(p, sizeof(DevWirePage_t));
        close(fd);
        return -EOPNOTSUPP;
    }
    // The order of these stores does not matter to clients, because the descriptor reaches them
    // only after Make returns.
    wire->magic = DEVWIRE_PAGE_MAGIC;
    wire->jiffies = jiffies;
    wire->originUs = originUs;
    page.reset(new StatusPage(pid, wire));
    return fd;
}

StatusPage::~StatusPage()
{
    // Unlocking clears the owner's id from the liveness word. It has to come before the unmapping,
    // as clients may keep their own mapping of the page.
    pthread_mutex_unlock(&page_->alive.mutex);
    munmap(page_, sizeof(DevWirePage_t));
}

void StatusPage::watch(int h, int16_t events, uint64_t jiffies)
{
    if (events == 0)
        return;
    // One pass looks for the handle's own slot and remembers the first free one. An existing watch
    // only gets its new event mask and keeps its collected bits; events is the in-use mark, so a
    // mask of 0 never gets this far.
    DevWirePageSlot_t *free = nullptr;
    for (auto &s : page_->slot) {
        int16_t ev = __atomic_load_n(&s.events, __ATOMIC_ACQUIRE);
        if (ev != 0 && s.h == h) {
            __atomic_store_n(&s.events, events, __ATOMIC_RELEASE);
            return;
        }
        if (ev == 0 && !free)
            free = &s;
    }
    if (!free)
        return;  // full: this handle's polls keep crossing
    free->h = h;
    __atomic_store_n(&free->ready, (uint16_t)0, __ATOMIC_RELEASE);
    __atomic_store_n(&free->level, (uint16_t)0, __ATOMIC_RELEASE);
    free->clock = ClockBits(h);
    // The poll that led here has already consumed this jiffy's clock bits, so the next ones are
    // due when jiffies moves past this value.
    __atomic_store_n(&free->seen, jiffies, __ATOMIC_RELEASE);
    __atomic_store_n(&free->events, events, __ATOMIC_RELEASE);
}

// Replaces just those bits that are both clock bits of the handle and asked for. With seen at 100,
// a poll at jiffy 100 gets them cleared and a poll at 101 gets them set and moves seen to 101.
// Without a watched slot the driver's bits pass through unchanged.
uint16_t StatusPage::takeClock(int h, uint16_t events, uint16_t kernelBits, uint64_t jiffies)
{
    DevWirePageSlot_t *slot = nullptr;
    for (auto &s : page_->slot)
        if (__atomic_load_n(&s.events, __ATOMIC_ACQUIRE) != 0 && s.h == h)
            slot = &s;
    uint16_t clock = slot ? (uint16_t)(slot->clock & events) : 0;
    if (clock == 0)
        return kernelBits;
    // As the page answers it: a jiffy since the last take.
    bool passed = __atomic_load_n(&slot->seen, __ATOMIC_ACQUIRE) < jiffies;
    if (passed)
        __atomic_store_n(&slot->seen, jiffies, __ATOMIC_RELEASE);
    return (uint16_t)((kernelBits & ~clock) | (passed ? clock : 0));
}

// The fetch-and clears and reads in one step, so a bit goes to one taker even if the client takes
// at the same moment. With ready 0x3 and mask 0x1, the call returns 0x1 and leaves 0x2 for later.
uint16_t StatusPage::takeReady(int h, uint16_t mask)
{
    uint16_t bits = 0;
    for (auto &s : page_->slot)
        if (__atomic_load_n(&s.events, __ATOMIC_ACQUIRE) != 0 && s.h == h)
            bits |= __atomic_fetch_and(&s.ready, (uint16_t)~mask, __ATOMIC_ACQ_REL) & mask;
    return bits;
}

// Handle numbers stay in the slots; only the in-use marks are cleared, which is why lookups test
// the mark as well as the number.
void StatusPage::forget(int h)
{
    for (auto &s : page_->slot)
        if (s.h == h)
            __atomic_store_n(&s.events, (int16_t)0, __ATOMIC_RELEASE);
    for (auto &r : page_->read)
        if (r.h == h)
            __atomic_store_n(&r.used, (uint8_t)0, __ATOMIC_RELEASE);
    for (auto &s : page_->set)
        if (s.h == h)
            __atomic_store_n(&s.valid, 0u, __ATOMIC_RELEASE);
}

// A device may have several rules, told apart by their lead byte, and each takes its own slot. A
// rule that already has a slot is left alone, and one that finds none free is skipped, so its
// reads go on crossing.
void StatusPage::noteRead(int h)
{
    for (size_t k = 0; k < kReadRuleCount; k++) {
        const ReadRule &rule = kReadRules[k];
        if (!OfDevice(h, rule.device))
            continue;
        DevWirePageRead_t *free = nullptr;
        bool have = false;
        for (auto &r : page_->read) {
            bool used = __atomic_load_n(&r.used, __ATOMIC_ACQUIRE);
            have = have || (used && r.h == h && r.lead == rule.lead);
            if (!used && !free)
                free = &r;
        }
        if (have || !free)
            continue;
        size_t i = (size_t)(free - page_->read);
        free->h = h;
        free->lead = rule.lead;
        free->minLen = rule.minLen;
        free->checkLen = rule.checkLen;
        free->checkOff = rule.checkOff;
        free->checkVal = rule.checkVal;
        // Not known to be empty until the next refresh has polled the driver.
        __atomic_store_n(&free->empty, (uint8_t)0, __ATOMIC_RELEASE);
        // The taken counter survives from the slot's previous use. Starting from its present value
        // keeps old reads from being replayed on the new handle.
        replayed_[i] = __atomic_load_n(&free->taken, __ATOMIC_ACQUIRE);
        readRule_[i] = (int)k;
        __atomic_store_n(&free->used, (uint8_t)1, __ATOMIC_RELEASE);
    }
}

void StatusPage::clearSets(unsigned long device)
{
    for (int i = 0; i < DEVWIRE_PAGE_SETS; i++)
        if (device == 0 || setDevice_[i] == device)
            __atomic_store_n(&page_->set[i].valid, 0u, __ATOMIC_RELEASE);
}

// Copies the argument out of the client's memory, so argAddress is an address in process pid_, not
// in simboard. A failed or short copy keeps nothing. Each rule's len has to fit in
// DEVWIRE_SET_MAX.
void StatusPage::keepSet(int h, uint32_t cmd, uint64_t argAddress, int64_t rc)
{
    for (size_t k = 0; k < kSetRuleCount; k++) {
        const SetRule &rule = kSetRules[k];
        if (cmd != rule.cmd || !OfDevice(h, rule.device))
            continue;
        uint8_t arg[DEVWIRE_SET_MAX];
        struct iovec local = { arg, rule.len }, remote = { (void *)(uintptr_t)argAddress, rule.len };
        if (process_vm_readv(pid_, &local, 1, &remote, 1, 0) != (ssize_t)rule.len)
            return;
        // This handle's slot, else a free one.
        DevWirePageSet_t *slot = nullptr;
        for (auto &s : page_->set)
            if (s.h == h || (!slot && !__atomic_load_n(&s.valid, __ATOMIC_ACQUIRE)))
                slot = &s;
        if (!slot)
            return;
        slot->h = h;
        slot->cmd = rule.cmd;
        slot->len = rule.len;
        slot->rc = (int32_t)rc;
        memcpy(slot->arg, arg, rule.len);
        // The device stays on simboard's side, where clearSets uses it to drop sets made through
        // other handles of the same device.
        setDevice_[slot - page_->set] = KernelHandleDevice(h);
        __atomic_store_n(&slot->valid, 1u, __ATOMIC_RELEASE);
        return;
    }
}

void StatusPage::replayReads()
{
    for (int i = 0; i < DEVWIRE_PAGE_READS; i++) {
        DevWirePageRead_t &r = page_->read[i];
        const ReadRule &rule = kReadRules[readRule_[i]];
        uint32_t taken = __atomic_load_n(&r.taken, __ATOMIC_ACQUIRE);
        if (!__atomic_load_n(&r.used, __ATOMIC_ACQUIRE) || !rule.replay || taken == replayed_[i])
            continue;
        // Marked as done before the owner check, so reads on a handle that has changed hands are
        // dropped, not tried again on each call.
        replayed_[i] = taken;
        if (KernelHandleOwner(r.h) != pid_)
            continue;
        // Once for all of them, and only while the read still finds
        // nothing (else the reader's own read comes): from a buffer of
        // simboard's.
        unsigned bits = PollAs(pid_, r.h);
        if (bits & rule.bit)
            continue;
        uint8_t buf[64] = {};
        buf[0] = r.lead;
        if (r.checkLen == 4 && r.checkOff + 4 <= sizeof buf)
            memcpy(buf + r.checkOff, &r.checkVal, 4);
        // The length is at least 16 and at most the buffer: a minLen of 4 reads 16 bytes, one of
        // 100 reads 64.
        KernelReadOwn(r.h, buf, std::min<size_t>(std::max<size_t>(r.minLen, 16), sizeof buf));
    }
}

// Returns true when some slot's ready or level goes from zero to nonzero; a further bit joining a
// nonzero value does not count.
bool StatusPage::refresh(uint64_t jiffies)
{
    __atomic_store_n(&page_->jiffies, jiffies, __ATOMIC_RELEASE);
    bool rose = false;
    for (auto &s : page_->slot) {
        int16_t ev = __atomic_load_n(&s.events, __ATOMIC_ACQUIRE);
        if (ev == 0)
            continue;
        // Polled twice: what the first poll cleared is kept until
        // taken; what stands is the state.
        int first = POLLNVAL, second = POLLNVAL;
        if (KernelHandleOwner(s.h) == pid_) {
            KernelSetCurrent(pid_);
            first = KernelPoll(s.h, ev, nullptr);
            second = KernelPoll(s.h, ev, nullptr);
            KernelSetCurrent(0);
        }
        // The clock bits are the page's own (DevWire.h).
        first &= ~s.clock;
        second &= ~s.clock;
        // If the first poll gives POLLIN | POLLPRI and the second only POLLIN, POLLPRI goes to
        // ready until taken and POLLIN to level, which each refresh overwrites.
        uint16_t cleared = (uint16_t)(first & ~second);
        if (cleared != 0 && __atomic_fetch_or(&s.ready, cleared, __ATOMIC_ACQ_REL) == 0)
            rose = true;
        if (__atomic_exchange_n(&s.level, (uint16_t)second, __ATOMIC_ACQ_REL) == 0 && second != 0)
            rose = true;
    }
    for (int i = 0; i < DEVWIRE_PAGE_READS; i++) {
        DevWirePageRead_t &r = page_->read[i];
        if (!__atomic_load_n(&r.used, __ATOMIC_ACQUIRE))
            continue;
        if (KernelHandleOwner(r.h) != pid_) {
            __atomic_store_n(&r.used, (uint8_t)0, __ATOMIC_RELEASE);
            continue;
        }
        unsigned bits = PollAs(pid_, r.h);
        __atomic_store_n(&r.empty, (uint8_t)!(bits & kReadRules[readRule_[i]].bit), __ATOMIC_RELEASE);
    }
    return rose;
}

}  // namespace simhw

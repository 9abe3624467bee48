// A devio connection's status page (devio/DevWire.h): shared memory that
// simboard keeps up to date so that the client learns without a round trip
// what its polls, some reads and repeated state sets would find.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>

#include "devio/DevWire.h"

namespace simhw {

class StatusPage {
public:
    // A new page for the process pid, held alive by the calling thread until
    // the page goes. Returns its descriptor (to pass to the client), or a
    // negative errno and no page: -EOPNOTSUPP where the liveness word does
    // not read as the clients read it.
    static int Make(pid_t pid, uint64_t jiffies, uint64_t originUs, std::unique_ptr<StatusPage> &page);
    // Its readers see at once that it no longer speaks for the board.
    ~StatusPage();
    StatusPage(const StatusPage &) = delete;
    StatusPage &operator=(const StatusPage &) = delete;

    // The watch a poll that crossed sets up (it has just taken the clock
    // bits).
    void watch(int h, int16_t events, uint64_t jiffies);
    // A crossing poll's clock bits in place of the driver's.
    uint16_t takeClock(int h, uint16_t events, uint16_t kernelBits, uint64_t jiffies);
    // The bits a poll or read takes from what the refreshes kept.
    uint16_t takeReady(int h, uint16_t mask);
    // A closed handle's watch, read rules and kept sets.
    void forget(int h);
    // Read rules and kept state sets: a read of a driver that tells by its
    // poll what it would find sets up its rules; a write or ioctl clears the
    // sets of its device (0: every set) and a pure state set is kept.
    void noteRead(int h);
    void clearSets(unsigned long device);
    void keepSet(int h, uint32_t cmd, uint64_t argAddress, int64_t rc);
    // The side effect of reads the page answered, run before the clock moves.
    void replayReads();
    // Polls every watched handle and read rule again; true when a flag rose.
    bool refresh(uint64_t jiffies);

private:
    StatusPage(pid_t pid, DevWirePage_t *page) : pid_(pid), page_(page) {}

    pid_t pid_;
    DevWirePage_t *page_;
    // Page reads whose side effect simboard ran, per read rule.
    uint32_t replayed_[DEVWIRE_PAGE_READS] = {};
    // The rule (index in simboard's table) behind each read slot.
    int readRule_[DEVWIRE_PAGE_READS] = {};
    // Device of each kept state set.
    unsigned long setDevice_[DEVWIRE_PAGE_SETS] = {};
};

}  // namespace simhw

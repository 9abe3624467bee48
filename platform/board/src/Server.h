// simboard's sockets: the device-call socket the devio clients use, and the
// line-based control socket for tests and people.
#pragma once

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simboard/Board.h"
#include "simboard/Protocol.h"
#include "StatusPage.h"
#include "UsbDrive.h"

namespace simhw {

class Server {
public:
    Server(Board &board, bool stepped);
    ~Server();
    // Creates both sockets; false with a log line on failure.
    bool listen();
    // Serves until a "quit" command, stop(), or *stopFlag set (a signal).
    void run(volatile sig_atomic_t *stopFlag = nullptr);
    void stop() { quit_ = true; }
    // Answers one control command (without its newline); multi-line answers
    // end with a line ".".
    std::string command(const std::string &line);

private:
    struct Client {
        int fd;
        pid_t pid;
        bool control;
        std::string in;
        // The connection's status page and wake descriptor, once asked for.
        std::unique_ptr<StatusPage> page;
        int wakeFd = -1;
    };
    struct Parked {
        int fd;
        proto::Request req;
        std::vector<proto::PollItem> items;
        bool deadline;
        uint64_t deadlineUs;
        unsigned long wakeups;
    };

    void accept(int listenFd, bool control);
    bool serveDev(Client &c);
    bool serveControl(Client &c);
    // Runs a request; false when it has to wait (parked).
    bool execute(Client &c, const proto::Request &req, std::vector<proto::PollItem> &items, int64_t &rc);
    void reply(Client &c, int64_t rc, const std::vector<proto::PollItem> *items, int passFd = -1);
    void retryParked(bool force);
    void drop(size_t index);
    // The status pages (StatusPage.h): a new one (its descriptor, to pass,
    // or a negative errno), the bits a poll or read takes from any of them,
    // a closed handle's slots, the sets a write or control command clears,
    // the side effect of reads the pages answered (run before the clock
    // moves), and the refresh after every change of the board.
    int makePage(Client &c);
    uint16_t takeReady(int h, uint16_t mask);
    void unwatch(int h);
    void noteWrite(Client &c, const proto::Request &req, int64_t rc);
    void forgetSets();
    void replayPageReads();
    void refresh();
    void advanceRealTime();
    // Board time of the next wake-up: the next jiffy while the modules'
    // pollers have something to find, else the next timer that is not a
    // poller's, a parked poll's time-out or the next jiffy for a parked poll
    // on clock bits; UINT64_MAX for none.
    uint64_t nextWakeUs() const;
    // Moves the board clock on, lifting a tap's finger on the way.
    void advanceBy(uint64_t us);
    Client *find(int fd);

    Board &board_;
    bool stepped_;
    bool quit_ = false;
    int devFd_ = -1, ctlFd_ = -1;
    // The listening sockets and every client's, waited for together.
    int epollFd_ = -1;
    std::vector<Client> clients_;
    std::vector<Parked> parked_;
    uint64_t startWallUs_ = 0;
    // A tap waits for the one before it: its finger lifted and the
    // release reported, or the two would read as one touch moving.
    void finishTap();
    // When a tap's finger leaves the panel (board clock), 0 for none.
    uint64_t liftAtUs_ = 0;
    // When the finger last left the panel (board clock).
    uint64_t liftedUs_ = 0;
    static constexpr uint64_t kTapUs = 100000;
    // Longer than the touch driver's release delay.
    static constexpr uint64_t kTapGapUs = 100000;
    static constexpr uint64_t kJiffyUs = DEVWIRE_JIFFY_US;
    // After a control command the pollers run on every jiffy for a while:
    // the hook switch's change is seen at the next one.
    static constexpr uint64_t kSettleUs = 2 * kJiffyUs;
    uint64_t settleUntilUs_ = 0;
    UsbDrive usb_;
};

// Makes the board's flash partitions as files under PHONE_ROOT (/dev/mtd0
// to /dev/mtd5) and the /proc/mtd entry.
void MakeFlash();
// /proc/sys/kernel/version: the simulated kernel's version line, built when
// simboard was built.
void MakeKernelVersion();
std::string KernelVersionText(const char *date, const char *clock);

}  // namespace simhw

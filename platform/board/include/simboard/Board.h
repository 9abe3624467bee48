// The simulated board in one process: the kernel layer with its modules and
// the simulated hardware, driven by a stepped virtual clock. Tests use it to
// load modules and call them as a user process would; simboard serves it
// to other processes.
//
//   simhw::Board b;                        // fresh kernel and hardware
//   ASSERT_EQ(b.load("leddev"), 0);
//   int h = b.open("/dev/leddev", O_RDONLY);   // after b.makeNodes()
//   uint32_t words[4] = {1, 0, 0, 0x80};
//   b.ioctl(h, 0x20004500, words);         // pointer checked as user memory
//   EXPECT_TRUE(b.hw().ledActive(0));
//   b.stepMs(55);                          // timers fire, no wall time
//
// Only one Board may exist at a time (the kernel is per process).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "simboard/Hardware.h"

namespace simhw {

// A record of an input event node (/dev/input/eventN).
struct InputEvent {
    long long sec;
    long long usec;
    uint16_t type;
    uint16_t code;
    int32_t value;
};
static_assert(sizeof(InputEvent) == 24, "input event record");

// The board's modules in load order.
const std::vector<std::string> &BoardModules();

class Board {
public:
    Board();
    ~Board();
    Board(const Board &) = delete;
    Board &operator=(const Board &) = delete;

    Hardware &hw() { return hw_; }

    // Modules: 0 or a negative errno (see simkernel/Kernel.h).
    int load(const std::string &name, const std::string &params = "");
    int unload(const std::string &name);
    bool loaded(const std::string &name) const;
    // Loads the board's modules in order (a missing .ko is skipped with a
    // log line) and makes the device nodes; returns the first failure.
    int boot();
    // Makes the nodes the system's start-up makes: /dev/<name> for leddev,
    // dacdev, tickdev (minor 0), /dev/kvAcDrv and /dev/keypad/0, from the majors
    // registered now. Existing nodes are kept.
    void makeNodes();
    // Address of a symbol a loaded module exports.
    template <class T> T *symbol(const std::string &name) const { return static_cast<T *>(findSymbol(name)); }

    // Kernel log, one entry per line (without the "<n>" prefix).
    std::vector<std::string> log() const;
    std::vector<int> logLevels() const;
    bool logHas(const std::string &line) const;
    void clearLog();

    // Virtual clock.
    void stepMs(uint64_t ms);
    void stepJiffies(unsigned long n);
    unsigned long jiffies() const;

    // Files, as this process (pointers are user pointers of this process).
    int open(const std::string &path, int flags = O_RDWR);
    ssize_t read(int h, void *buf, size_t len);
    ssize_t write(int h, const void *buf, size_t len);
    int ioctl(int h, unsigned int cmd, unsigned long arg);
    int ioctl(int h, unsigned int cmd, const void *arg) { return ioctl(h, cmd, (unsigned long)arg); }
    // Events ready (never blocks).
    int poll(int h, short events = POLLIN | POLLPRI | POLLOUT);
    int close(int h);
    // Whole text of a /proc or /sys file (open, read to the end, close);
    // empty when it cannot be opened.
    std::string readAll(const std::string &path);
    // One write of the text; the write's result (or the open's error).
    ssize_t writeText(const std::string &path, const std::string &text);
    // Every event queued on an input node handle.
    std::vector<InputEvent> readInput(int h);

    // The modules' per-jiffy pollers would find nothing new: no finger on
    // the panel, no touch fault injected, and the activity flags of the
    // keypad, touch and hook modules down. Their timers may then run late,
    // caught up jiffy by jiffy, with the same results.
    bool pollersIdle() const;

    // The outside world.
    void touch(int x, int y) { hw_.touchAt(x, y); }
    void lift() { hw_.touchLift(); }
    void setHook(bool offHook) { hw_.setHook(offHook); }
    void pressKey(uint32_t code);
    // Functionality bits the I2C adapter reports (fault injection); the
    // board's own by default.
    void setI2cFunctionality(uint32_t funcs);
    static uint32_t defaultI2cFunctionality();
    void releaseKey(uint32_t code);

private:
    void *findSymbol(const std::string &name) const;

    Hardware hw_;
};

}  // namespace simhw

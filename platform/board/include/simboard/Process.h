// Starts and stops a simboard process in the current PHONE_ROOT, for tests
// of programs that reach the board through devio:
//
//   phonetest::TempPhoneRoot root;             // sets PHONE_ROOT
//   simhw::SimboardProcess board;              // stepped clock, board modules
//   ASSERT_TRUE(board.start());
//   board.command("step 100");                 // "ok jiffies 20"
//   int fd = DevOpen("/dev/tickdev", O_RDONLY);
//   ...
//   board.stop();                              // or the destructor
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace simhw {

class SimboardProcess {
public:
    SimboardProcess() = default;
    ~SimboardProcess();
    SimboardProcess(const SimboardProcess &) = delete;
    SimboardProcess &operator=(const SimboardProcess &) = delete;

    // Starts simboard with these arguments (default: a stepped clock and the
    // board's modules) and returns once its sockets accept connections.
    bool start(const std::vector<std::string> &args = { "--stepped" });
    // Sends "quit" and waits for the process; kills it if it does not answer.
    // Its exit status (128 + signal when a signal ended it), -1 when none ran.
    int stop();
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // One control command; the answer without its newline ("ok ...",
    // "err ..."); multi-line answers joined with "\n", without the ".".
    std::string command(const std::string &line);

    // Path of the simboard program of this build.
    static std::string program();

private:
    pid_t pid_ = -1;
    int ctl_ = -1;
    std::string pending_;
};

}  // namespace simhw

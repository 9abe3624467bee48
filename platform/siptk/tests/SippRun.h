// Running sipp scenarios (tests/peers/sipp) against a test stack, and
// reading loopback captures with tshark.
#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../../tests/peers/LoopCapture.h"
#include "Peer.h"

namespace stktest::sipp {

inline std::string Scenario(const char *name) {
    const char *src = getenv("PHONE_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/peers/sipp/" + name;
}

// True once something listens on 127.0.0.1:port (TCP accepts; the UDP port
// is taken); false when the peer of pid exited first.
inline bool WaitListening(uint16_t port, StkTransport_e t, pid_t pid = 0) {
    return peers::WaitListening(port, t == STK_TRANSPORT_TCP, pid);
}

// Polls the stack until the peer exits; its exit status, or -1 when it had to be stopped.
inline int PollUntilExit(Peer &p, pid_t pid, int maxPolls = 2000) {
    for (int i = 0; i < maxPolls; i++) {
        stk_stack_poll(p.stack, 10);
        int st = 0;
        if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return -1;
}

inline std::vector<std::string> SippArgs(const char *scenario, uint16_t port, StkTransport_e t) {
    return {"/usr/bin/sipp", "-sf", Scenario(scenario), "-i", "127.0.0.1", "-p", std::to_string(port), "-m",
            "1", "-t", t == STK_TRANSPORT_TCP ? "t1" : "u1", "-timeout", "15s", "-timeout_error", "-nostdin",
            "-trace_err"};
}

inline std::string Capture(const std::string &cmd) {
    std::string out;
    FILE *f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[512];
    while (fgets(buf, sizeof(buf), f)) out += buf;
    pclose(f);
    return out;
}

// sipp's error logs in dir (-trace_err), for a failure message.
inline std::string SippErrors(const std::string &dir) {
    return Capture("cat " + dir + "/*_errors.log 2>/dev/null | tail -n 40");
}

// What a sipp started by Spawn(args, dir, name) wrote and logged.
inline std::string SippOutput(const std::string &dir, const std::string &name) {
    return Capture("tail -n 40 " + dir + "/" + name + ".out 2>/dev/null") + SippErrors(dir);
}

using peers::LoopCapture;

}  // namespace stktest::sipp

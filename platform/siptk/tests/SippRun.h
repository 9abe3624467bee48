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

#include "Peer.h"

namespace stktest::sipp {

inline std::string Scenario(const char *name) {
    const char *src = getenv("PHONE_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/peers/sipp/" + name;
}

// True once something listens on 127.0.0.1:port (TCP accepts; the UDP port is taken).
inline bool WaitListening(uint16_t port, StkTransport_e t) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    for (int i = 0; i < 500; i++) {
        int fd = socket(AF_INET, t == STK_TRANSPORT_TCP ? SOCK_STREAM : SOCK_DGRAM, 0);
        bool up = t == STK_TRANSPORT_TCP ? connect(fd, (sockaddr *)&sa, sizeof(sa)) == 0
                                         : bind(fd, (sockaddr *)&sa, sizeof(sa)) != 0;
        close(fd);
        if (up) return true;
        usleep(10000);
    }
    return false;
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

// tcpdump on lo into dir/sip.pcap while it lives.
class LoopCapture {
public:
    LoopCapture(const std::string &dir, const std::string &filter) : file_(dir + "/sip.pcap") {
        pid_ = Spawn({"/usr/bin/tcpdump", "-i", "lo", "--immediate-mode", "-U", "-s", "0", "-w", file_, filter}, dir, "tcpdump");
        for (int i = 0; i < 300 && pid_ > 0 && !ok_; i++) {
            std::ifstream f(dir + "/tcpdump.out");
            std::stringstream ss;
            ss << f.rdbuf();
            ok_ = ss.str().find("listening on") != std::string::npos;
            int st;
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            if (!ok_) usleep(10000);
        }
        if (!ok_) Stop();
    }
    ~LoopCapture() { Stop(); }
    bool ok() const { return ok_; }
    const std::string &file() const { return file_; }
    // Stops once tcpdump has written what it saw (its file stops growing).
    void Stop() {
        if (pid_ <= 0) return;
        off_t last = -1;
        for (int i = 0; ok_ && i < 100; i++) {
            usleep(20000);
            std::ifstream f(file_, std::ios::binary | std::ios::ate);
            off_t size = f ? (off_t)f.tellg() : 0;
            if (size > 24 && size == last) break;
            last = size;
        }
        kill(pid_, SIGINT);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    std::string file_;
    pid_t pid_ = -1;
    bool ok_ = false;
};

}  // namespace stktest::sipp

// A loopback capture for the tests' peers: tcpdump on lo writing
// dir/sip.pcap while the object lives.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "kamailio/Kamailio.h"

namespace peers {

// tcpdump on lo into dir/sip.pcap while it lives.
class LoopCapture {
public:
    LoopCapture(const std::string &dir, const std::string &filter) : file_(dir + "/sip.pcap") {
        pid_ = peers::Spawn({"/usr/bin/tcpdump", "-i", "lo", "--immediate-mode", "-U", "-s", "0", "-w", file_, filter}, dir, "tcpdump");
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
    // True once the captured bytes match the pattern at least `times` times
    // (within about ms milliseconds): what a test waits for before it stops.
    bool WaitFor(const std::string &pattern, size_t times, int ms = 5000) {
        const std::regex re(pattern);
        for (int waited = 0; ok_; waited += 20) {
            std::ifstream f(file_, std::ios::binary);
            std::stringstream ss;
            ss << f.rdbuf();
            const std::string bytes = ss.str();
            const size_t n = std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), re), std::sregex_iterator());
            if (n >= times) return true;
            if (waited >= ms) return false;
            usleep(20000);
        }
        return false;
    }
    // Stops once tcpdump has written what it saw (its file stops growing
    // for 100 ms).
    void Stop() {
        if (pid_ <= 0) return;
        off_t last = -1;
        for (int i = 0, still = 0; ok_ && i < 200 && still < 5; i++) {
            usleep(20000);
            std::ifstream f(file_, std::ios::binary | std::ios::ate);
            off_t size = f ? (off_t)f.tellg() : 0;
            still = size > 24 && size == last ? still + 1 : 0;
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

}  // namespace peers

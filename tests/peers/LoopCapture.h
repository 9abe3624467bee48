// A loopback capture for the tests' peers: tcpdump on lo writing a file of
// dir while the object lives. What the host lacks for it (no tcpdump, a
// capture the kernel refuses this process) is told apart from a capture of
// ours that did not start: the first skips a case, the second fails it.
// A case that captures runs on a loopback of its own
// (phonetest::OwnNamespaces(CLONE_NEWNET)), where a user may capture too.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/if_ether.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "kamailio/Kamailio.h"
#include "phonetest/Namespaces.h"

namespace peers {

// What the host lacks for a capture on lo, empty when it has it: tcpdump
// installed, and a packet socket (what tcpdump opens) given to this process.
inline std::string CaptureLack() {
    if (access("/usr/bin/tcpdump", X_OK) != 0)
        return std::string("no capture here: tcpdump is not installed (/usr/bin/tcpdump: ") + strerror(errno) + ")";
    const int fd = socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, htons(ETH_P_ALL));
    if (fd < 0)
        return std::string("no capture here: the kernel refuses this process a packet socket (") + strerror(errno) + ")";
    close(fd);
    return "";
}

// tcpdump on lo into dir/name while it lives.
class LoopCapture {
public:
    LoopCapture(const std::string &dir, const std::string &filter, const std::string &name = "sip.pcap")
        : file_(dir + "/" + name), out_(file_ + ".tcpdump.out"), lack_(CaptureLack()) {
        if (!lack_.empty()) return;
        // Immediate mode on lo gives each packet a slot of lo's MTU (64 KiB):
        // the default 2 MiB ring holds 16 packets, lost as soon as a busy
        // host keeps tcpdump from running a moment. 32 MiB hold 256.
        pid_ = peers::Spawn({"/usr/bin/tcpdump", "-i", "lo", "--immediate-mode", "-U", "-B", "32768", "-s", "0", "-w",
                             file_, filter},
                            dir, name + ".tcpdump");
        if (pid_ <= 0) {
            error_ = std::string("tcpdump could not be started: ") + strerror(errno);
            return;
        }
        // Until it says it listens or it ends (a bound for a hang alone).
        for (int i = 0; i < 3000; i++) {
            if (Said("listening on")) return;
            int st;
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                pid_ = -1;
                error_ = "tcpdump ended before it listened on lo (status " +
                         std::to_string(WIFEXITED(st) ? WEXITSTATUS(st) : -1) + "): " + Said();
                return;
            }
            usleep(10000);
        }
        error_ = "tcpdump did not say it listened on lo in 30 s: " + Said();
        Stop();
    }
    ~LoopCapture() { Stop(); }
    LoopCapture(const LoopCapture &) = delete;
    LoopCapture &operator=(const LoopCapture &) = delete;

    bool ok() const { return lack_.empty() && error_.empty(); }
    // What the host lacks, and what of ours failed (both empty when ok()).
    const std::string &lack() const { return lack_; }
    const std::string &error() const { return error_; }
    // For a case that needs the capture: skipped with the host's lack,
    // failed with a capture of ours that did not start (the caller returns
    // unless ok()).
    void Require() const {
        if (!lack_.empty()) GTEST_SKIP() << lack_;
        if (!error_.empty()) FAIL() << error_;
    }
    const std::string &file() const { return file_; }
    pid_t pid() const { return pid_; }
    // True once the captured bytes match the pattern at least `times` times
    // (within about ms milliseconds): what a test waits for before it stops.
    bool WaitFor(const std::string &pattern, size_t times, int ms = 5000) {
        const std::regex re(pattern);
        for (int waited = 0; ok(); waited += 20) {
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
        for (int i = 0, still = 0; ok() && i < 200 && still < 5; i++) {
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
    std::string Said() const {
        std::ifstream f(out_);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    bool Said(const std::string &what) const { return Said().find(what) != std::string::npos; }

    std::string file_, out_, lack_, error_;
    pid_t pid_ = -1;
};

// For a test that captures where it can (a whole phone's): on a loopback
// of its own where the host gives one. What the host refused or lacks for
// the capture (said on stderr), empty when it has one; a set-up of ours
// that failed is a failure of the test (the caller asserts !HasFailure()).
inline std::string CaptureWhereGiven() {
    const phonetest::NamespaceResult ns = phonetest::EnterNamespaces(CLONE_NEWNET);
    if (ns.kind == phonetest::NamespaceResult::Failed) {
        ADD_FAILURE() << "the test's namespaces could not be set up: " << ns.why;
        return ns.why;
    }
    const std::string lack = ns.kind == phonetest::NamespaceResult::Refused ? ns.why : CaptureLack();
    if (!lack.empty()) fprintf(stderr, "%s: the capture is not checked\n", lack.c_str());
    return lack;
}

// A fixture whose cases capture: on a loopback of their own, entered
// before the fixture's set-up binds a socket or starts a thread.
template <class Fixture>
class OnOwnLoopback : public Fixture {
protected:
    void SetUp() override {
        phonetest::OwnNamespaces(CLONE_NEWNET);
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
        Fixture::SetUp();
    }
};

}  // namespace peers

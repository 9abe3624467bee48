// The tests' port picker: ports below the kernel's range for outgoing
// connections, never the same one to two processes that live side by side,
// whether they pick in C++ or in the PBX stand-in's Python.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kamailio/Kamailio.h"
#include "phonetest/PhoneRoot.h"

namespace {

constexpr int kPicks = 300;

// Ports another process picked while this one picks its own: it prints
// them, then waits for a line on its standard input, so its reservations
// last until both sides picked. Without argv the process is a fork of this
// one, picking in C++.
struct Picker {
    const char *name;
    std::vector<std::string> argv;
};

void PrintPicks() {
    std::string line;
    for (int i = 0; i < kPicks; i++) line += std::to_string(peers::FreeUdpTcpPort()) + " ";
    line += "done\n";
    (void)!write(1, line.data(), line.size());
    char c;
    (void)!read(0, &c, 1);
}

std::set<uint16_t> PickBeside(const Picker &p, std::set<uint16_t> &own) {
    int out[2], in[2];
    EXPECT_EQ(0, pipe(out));
    EXPECT_EQ(0, pipe(in));
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(in[0], 0);
        close(out[0]);
        close(in[1]);
        if (p.argv.empty()) {
            PrintPicks();
            _exit(0);
        }
        std::vector<char *> argv;
        for (auto &a : p.argv) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(in[0]);
    for (int i = 0; i < kPicks; i++) own.insert(peers::FreeUdpTcpPort());
    std::string text;
    char buf[4096];
    ssize_t n;
    while (text.find("done") == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, n);
    (void)!write(in[1], "\n", 1);
    close(in[1]);
    close(out[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    std::set<uint16_t> theirs;
    std::istringstream ss(text);
    for (unsigned port; ss >> port;) theirs.insert((uint16_t)port);
    return theirs;
}

TEST(TestPorts, PickersSideBySideNeverShareAPortAndStayBelowTheOutgoingRange) {
    const char *src = getenv("PHONE_SOURCE_DIR");
    const std::string pbx = std::string(src ? src : ".") + "/tests/peers/pbx/pbx.py";
    const std::string py =
        "import importlib.util, sys\n"
        "spec = importlib.util.spec_from_file_location('pbx', sys.argv[1])\n"
        "pbx = importlib.util.module_from_spec(spec)\n"
        "spec.loader.exec_module(pbx)\n"
        "print(' '.join(str(pbx.free_port('SIP')) for _ in range(" + std::to_string(kPicks) + ")), 'done', flush=True)\n"
        "sys.stdin.readline()\n";
    const Picker pickers[] = {
        {"C++", {}},
        {"Python", {"/usr/bin/python3", "-c", py, pbx}},
    };
    const unsigned low = peers::EphemeralPortLow();
    for (const Picker &p : pickers) {
        SCOPED_TRACE(p.name);
        std::set<uint16_t> own;
        std::set<uint16_t> theirs = PickBeside(p, own);
        ASSERT_EQ(size_t(kPicks), own.size()) << "a port twice to one process";
        ASSERT_EQ(size_t(kPicks), theirs.size());
        std::vector<uint16_t> both;
        std::set_intersection(own.begin(), own.end(), theirs.begin(), theirs.end(), std::back_inserter(both));
        EXPECT_TRUE(both.empty()) << both.size() << " ports given to both, the first " << both.front();
        if (low > 21000) {
            EXPECT_LT(*own.rbegin(), low);
            EXPECT_LT(*theirs.rbegin(), low);
        }
    }
}

// A run of ports (sipp's media port and the three after it) is reserved
// whole against the other pickers.
TEST(TestPorts, ARunOfPortsIsFreeAndReservedWhole) {
    for (int i = 0; i < 50; i++) {
        const uint16_t first = peers::FreeUdpPortRun(4);
        ASSERT_NE(0, first);
        for (unsigned k = 0; k < 4; k++) {
            const int fd = peers::ReservePort((uint16_t)(first + k));
            EXPECT_LT(fd, 0) << "port " << first + k << " of the run " << first << " is not reserved";
            if (fd >= 0) close(fd);
        }
    }
}

// A SIP request between a pickable port that tshark gives to another
// protocol and a plain one, in both directions, reads as SIP with the
// pickers' decoding options. (The cases in one capture, one frame each, read
// by one tshark: its start is the slow part on a busy host.)
struct Claimed {
    const char *transport;  // text2pcap's option: -u or -T
    unsigned port;
};

TEST(TestPorts, SipOnAPortTsharkGivesAnotherProtocolReadsAsSip) {
    const Claimed claimed[] = {{"-u", 27960}, {"-T", 22222}, {"-T", 29418}};
    phonetest::TempPhoneRoot root;
    const std::string invite =
        "INVITE sip:201@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1;branch=z9hG4bK1\r\nMax-Forwards: 70\r\n"
        "From: <sip:100@127.0.0.1>;tag=1\r\nTo: <sip:201@127.0.0.1>\r\nCall-ID: c1\r\nCSeq: 1 INVITE\r\n"
        "Content-Length: 0\r\n\r\n";
    std::ofstream hex(root.path("/invite.txt"));
    for (size_t i = 0; i < invite.size(); ++i) {
        char cell[32];
        if (i % 16 == 0) hex << (snprintf(cell, sizeof cell, "%s%06zx", i ? "\n" : "", i), cell);
        hex << (snprintf(cell, sizeof cell, " %02x", (unsigned char)invite[i]), cell);
    }
    hex << "\n";
    hex.close();
    std::vector<std::string> cases;
    std::string pcaps;
    for (const Claimed &c : claimed) {
        for (const std::string &ends : {std::to_string(c.port) + ",25000", "25000," + std::to_string(c.port)}) {
            cases.push_back(std::string(c.transport) + " " + ends);
            const std::string pcap = root.path("/sip" + std::to_string(cases.size()) + ".pcap");
            ASSERT_EQ(0, system(("text2pcap -q -4 127.0.0.1,127.0.0.1 " + cases.back() + " " +
                                 root.path("/invite.txt") + " " + pcap + " >/dev/null 2>&1")
                                    .c_str()))
                << cases.back();
            pcaps += " " + pcap;
        }
    }
    const std::string all = root.path("/sip.pcap");
    ASSERT_EQ(0, system(("mergecap -a -w " + all + pcaps + " >/dev/null 2>&1").c_str()));
    // One line a frame, in the cases' order.
    std::istringstream read(peers::RunCapture({"/bin/sh", "-c",
                                               "/usr/bin/tshark -r " + all + peers::TsharkSipPorts() +
                                                   "-T fields -E separator='|' -e sip.Method "
                                                   "-e sip.Max-Forwards 2>/dev/null"}));
    std::vector<std::string> lines;
    for (std::string line; std::getline(read, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ("INVITE|70", lines[i]) << cases[i];
}

// The wait for a UDP peer reads the kernel's tables and binds nothing: a
// socket of 127.0.0.1 or of every address (IPv4 or IPv6) counts, another
// address's or a TCP one does not.
struct Bound {
    const char *name;
    int family, type;
    const char *addr;
    bool counts;
};

TEST(TestPorts, UdpBoundSeesTheSocketsThatTakeTheLoopbackPort) {
    const Bound cases[] = {
        {"udp 127.0.0.1", AF_INET, SOCK_DGRAM, "127.0.0.1", true},
        {"udp 0.0.0.0", AF_INET, SOCK_DGRAM, "0.0.0.0", true},
        {"udp6 ::", AF_INET6, SOCK_DGRAM, "::", true},
        {"udp 127.0.0.2", AF_INET, SOCK_DGRAM, "127.0.0.2", false},
        {"tcp 127.0.0.1", AF_INET, SOCK_STREAM, "127.0.0.1", false},
    };
    for (const Bound &c : cases) {
        SCOPED_TRACE(c.name);
        const uint16_t port = peers::FreeUdpTcpPort();
        ASSERT_NE(0, port);
        EXPECT_FALSE(peers::UdpBound(port));
        int fd = socket(c.family, c.type, 0);
        sockaddr_storage ss{};
        socklen_t len;
        if (c.family == AF_INET) {
            auto *in = reinterpret_cast<sockaddr_in *>(&ss);
            in->sin_family = AF_INET;
            in->sin_port = htons(port);
            inet_pton(AF_INET, c.addr, &in->sin_addr);
            len = sizeof *in;
        } else {
            auto *in6 = reinterpret_cast<sockaddr_in6 *>(&ss);
            in6->sin6_family = AF_INET6;
            in6->sin6_port = htons(port);
            inet_pton(AF_INET6, c.addr, &in6->sin6_addr);
            len = sizeof *in6;
        }
        ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr *>(&ss), len)) << strerror(errno);
        EXPECT_EQ(c.counts, peers::UdpBound(port));
        close(fd);
        EXPECT_FALSE(peers::UdpBound(port));
    }
}

}  // namespace

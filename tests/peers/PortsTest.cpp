// The tests' port picker: ports below the kernel's range for outgoing
// connections, never the same one to two processes that live side by side,
// whether they pick in C++ or in the PBX stand-in's Python.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kamailio/Kamailio.h"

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

}  // namespace

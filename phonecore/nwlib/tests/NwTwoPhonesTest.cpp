// Two phones side by side: two processes in two PHONE_ROOTs lease 127.0.0.2
// and 127.0.0.3 from the stand-in client; each receives UDP on its own
// address only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "NwTestKit.h"
#include "config/NwCnfgStore.h"

namespace nwtest {
namespace {

std::vector<uint32_t> phoneStates;

// One phone: leases its address, binds a UDP port there, reports the port
// (or 0) on out, then, once the test closes done, writes what it received.
[[noreturn]] void Phone(const std::string &root, const char *addr, int out, int done)
{
    setenv("PHONE_ROOT", root.c_str(), 1);
    std::filesystem::create_directories(root + "/.standin");
    FILE *f = fopen((root + "/.standin/dhcp-lease").c_str(), "w");
    fprintf(f, "IP:%s\nSubnet Mask:255.0.0.0\n", addr);
    fclose(f);
    nwSettleMs = 0;
    NwCnfg_t rec = BaseCnfg();
    UpdateLanCnfgToNwLibCnfg(&rec);
    uint16_t port = 0;
    if (NW_Init([](uint32_t s) { phoneStates.push_back(s); }, "phone") && NW_SetInterfaceName("esw0") &&
        NW_StartDiscovery()) {
        for (int i = 0; i < 1000 && phoneStates.empty(); i++) {
            NW_ProcLeaseEvents();
            usleep(10000);
        }
    }
    WanPortInfo_t wan{};
    NW_GetWanPortInfo(&wan);
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    if (phoneStates == std::vector<uint32_t>{ NW_STATE_SUCCESS } && inet_pton(AF_INET, wan.ipAddr, &a.sin_addr) == 1 &&
        bind(s, (sockaddr *)&a, sizeof a) == 0) {
        socklen_t len = sizeof a;
        getsockname(s, (sockaddr *)&a, &len);
        port = ntohs(a.sin_port);
    }
    write(out, &port, sizeof port);
    std::string got;
    char c;
    while (read(done, &c, 1) > 0) {
    }
    // Loopback datagrams are queued by the time the sender is done.
    char buf[64];
    ssize_t n;
    while (port && (n = recv(s, buf, sizeof buf, MSG_DONTWAIT)) > 0)
        got += std::string(buf, (size_t)n) + ";";
    write(out, got.data(), got.size());
    NW_StopDiscovery();
    _exit(0);
}

TEST(NwTwoPhones, EachLeasesItsOwnLoopbackAddress)
{
    phonetest::TempPhoneRoot root;
    const char *addrs[2] = { "127.0.0.2", "127.0.0.3" };
    int pipes[2][2], done[2];
    ASSERT_EQ(pipe(done), 0);
    pid_t pids[2];
    uint16_t ports[2];
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(pipe(pipes[i]), 0);
        pids[i] = fork();
        if (pids[i] == 0) {
            close(pipes[i][0]);
            close(done[1]);
            Phone(root.path("/phone" + std::to_string(i)), addrs[i], pipes[i][1], done[0]);
        }
        close(pipes[i][1]);
    }
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(read(pipes[i][0], &ports[i], sizeof ports[i]), (ssize_t)sizeof ports[i]);
        EXPECT_NE(ports[i], 0) << addrs[i] << " got no lease";
    }
    // Each phone's port at both addresses: only its own address reaches it.
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    for (int to = 0; to < 2; to++) {
        for (int port = 0; port < 2; port++) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(ports[port]);
            inet_pton(AF_INET, addrs[to], &a.sin_addr);
            std::string msg = std::string("to") + addrs[to];
            sendto(s, msg.data(), msg.size(), 0, (sockaddr *)&a, sizeof a);
        }
    }
    close(s);
    close(done[0]);
    close(done[1]);
    for (int i = 0; i < 2; i++) {
        std::string got;
        char buf[256];
        ssize_t n;
        while ((n = read(pipes[i][0], buf, sizeof buf)) > 0)
            got.append(buf, (size_t)n);
        EXPECT_EQ(got, std::string("to") + addrs[i] + ";") << "phone " << i;
        waitpid(pids[i], nullptr, 0);
    }
}

}  // namespace
}  // namespace nwtest

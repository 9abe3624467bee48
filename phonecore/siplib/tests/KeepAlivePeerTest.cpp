// NAT keep-alive on the real toolkit against the stepped 100 ms task: the
// keep-alive REGISTER reaching a registrar on 127.0.0.2 outside the phone's
// subnet, and CRLFCRLF pings on the registration's TCP connection to
// kamailio, captured on loopback.
#include <arpa/inet.h>
#include <poll.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "LoopCapture.h"
#include "TrunkPeerFixture.h"

namespace {

using peers::Kamailio;
using trunkpeer::Shell;

class KeepAlivePeerTest : public trunkpeer::TrunkPeerTest {
protected:
    // A UDP socket on 127.0.0.2 standing for the registrar.
    int BindRegistrar(uint16_t *port) {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.2", &sa.sin_addr);
        EXPECT_EQ(0, bind(fd, (sockaddr *)&sa, sizeof sa));
        socklen_t len = sizeof sa;
        getsockname(fd, (sockaddr *)&sa, &len);
        *port = ntohs(sa.sin_port);
        return fd;
    }

    // The datagram waiting on fd (the toolkit polled until then), or "".
    static std::string Receive(int fd, int ms = 500) {
        for (int waited = 0; waited < ms; waited += 10) {
            SIPLib_ProcFreeRunningTask();
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 10) == 1) {
                char buf[4096];
                ssize_t n = recv(fd, buf, sizeof buf, 0);
                return n > 0 ? std::string(buf, (size_t)n) : std::string();
            }
        }
        return "";
    }

    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            SIPLib_Proc100msTask();
            SIPLib_ProcFreeRunningTask();
        }
    }
};

TEST_F(KeepAlivePeerTest, UdpKeepAliveReachesARegistrarOutsideTheSubnet) {
    uint16_t port = 0;
    int fd = BindRegistrar(&port);
    SetTrunkDefaults(&trunkCnfg[0]);
    TrunkCnfg_t &t = trunkCnfg[0];
    t.enable = 1;
    strcpy(t.user, "100");
    strcpy(t.registrar, "127.0.0.2");
    t.registrarPort = port;
    t.registerFlag = 1;
    t.p2pFlag = 0;
    t.transport = 0;
    strcpy(t.otherHeaderName, "X-Phone-MAC");
    strcpy(t.otherHeaderValue, "00-11-22-33-44-55");
    trunkInfo[0].status = TRUNK_STATUS_ACTIVE;
    strcpy(trunkInfo[0].finalDestAddr, "127.0.0.2");
    trunkInfo[0].finalDestPort = port;
    strcpy(sipStackCnfg.subnetMask, "255.255.255.255");
    SIPLib_SetUDPNATKeepAlive(1, 30, 0);

    Ticks(299);
    EXPECT_EQ("", Receive(fd, 50)) << "nothing before the period ends";
    Ticks(1);
    std::string req = Receive(fd);
    EXPECT_EQ(0u, req.find("REGISTER sip:127.0.0.2:" + std::to_string(port) + " SIP/2.0\r\n")) << req;
    EXPECT_NE(std::string::npos, req.find("\r\nEvent: keep-alive\r\n")) << req;
    EXPECT_NE(std::string::npos, req.find("\r\nX-Phone-MAC: 00-11-22-33-44-55\r\n")) << req;

    // Inside the subnet: nothing.
    strcpy(sipStackCnfg.subnetMask, "255.0.0.0");
    Ticks(300);
    EXPECT_EQ("", Receive(fd, 50));
    close(fd);
}

// Captured, on a loopback of its own.
class KeepAliveCaptureTest : public peers::OnOwnLoopback<KeepAlivePeerTest> {};

TEST_F(KeepAliveCaptureTest, TcpPingsGoOnTheRegistrationConnection) {
    Kamailio::Options o;
    o.tcp = true;
    std::string dir = root.root() + "/kam";
    mkdir(dir.c_str(), 0755);
    Kamailio kam(dir, o);
    ASSERT_TRUE(kam.ok()) << kam.Log();
    peers::LoopCapture cap(root.root(), "tcp port " + std::to_string(kam.port()));
    if (!cap.ok()) return cap.Require();
    SIPLib_SetOtherHeader(0, "X-Phone-MAC", "00-11-22-33-44-55");
    Stage(kam.port(), "secret", 1);
    ASSERT_TRUE(RunUntil(Active)) << kam.Log();
    SIPLib_SetTCPNATKeepAlive(1, 15);
    Ticks(300);
    cap.Stop();
    // Payloads from the phone to kamailio: the REGISTERs and two pings,
    // all from one source port (one connection).
    std::string rows = Shell("/usr/bin/tshark -r " + cap.file() + " -Y 'tcp.dstport==" + std::to_string(kam.port()) +
                             " && tcp.len>0' -T fields -e tcp.srcport -e tcp.payload 2>/dev/null");
    std::set<std::string> ports;
    int pings = 0, registers = 0;
    std::istringstream in(rows);
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        ports.insert(line.substr(0, tab));
        std::string payload = line.substr(tab + 1);
        payload.erase(std::remove(payload.begin(), payload.end(), ':'), payload.end());
        if (payload == "0d0a0d0a") pings++;
        else if (payload.rfind("5245474953544552", 0) == 0) registers++;  // "REGISTER"
    }
    EXPECT_EQ(2, pings) << rows;
    EXPECT_GE(registers, 1) << rows;
    EXPECT_EQ(1u, ports.size()) << rows;
    EXPECT_TRUE(Active()) << "kamailio's pongs leave the registration alone";
}

}  // namespace

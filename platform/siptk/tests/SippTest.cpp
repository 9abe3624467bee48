// Out-of-dialog OPTIONS and INFO against sipp on 127.0.0.1, both directions,
// over UDP and TCP; the exchanges captured on loopback and dissected by tshark.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Peer.h"

using stktest::FreePort;
using stktest::Peer;

namespace {

std::string Scenario(const char *name) {
    const char *src = getenv("PHONE_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/peers/sipp/" + name;
}

// True once something listens on 127.0.0.1:port (TCP accepts; the UDP port is taken).
bool WaitListening(uint16_t port, StkTransport_e t) {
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
int PollUntilExit(Peer &p, pid_t pid, int maxPolls = 2000) {
    for (int i = 0; i < maxPolls; i++) {
        stk_stack_poll(p.stack, 10);
        int st = 0;
        if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::vector<std::string> SippArgs(const char *scenario, uint16_t port, StkTransport_e t) {
    return {"/usr/bin/sipp", "-sf", Scenario(scenario), "-i", "127.0.0.1", "-p", std::to_string(port), "-m",
            "1", "-t", t == STK_TRANSPORT_TCP ? "t1" : "u1", "-timeout", "15s", "-timeout_error", "-nostdin",
            "-trace_err"};
}

// The phone calls sipp: an OPTIONS and an INFO, each answered 200.
void PhoneToSipp(Peer &phone, StkTransport_e t) {
    uint16_t port = FreePort(t == STK_TRANSPORT_TCP ? SOCK_STREAM : SOCK_DGRAM);
    auto args = SippArgs("uas_answer.xml", port, t);
    args[8] = "2";  // two requests
    pid_t pid = stktest::Spawn(args, phone.root.root(), "sipp-uas");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitListening(port, t)) << "sipp did not start; see " << phone.root.root();
    std::string uri = "sip:200@127.0.0.1:" + std::to_string(port);
    ASSERT_NE(phone.Send("OPTIONS", uri, "", t), nullptr);
    ASSERT_NE(phone.Send("INFO", uri, "LED 3 ON", t), nullptr);
    phone.PollUntil([&] {
        int n = 0;
        for (auto &e : phone.events) n += e.state == STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD;
        return n == 2;
    }, 1500);
    int codes = 0;
    for (auto &e : phone.events)
        if (e.state == STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD) {
            EXPECT_EQ(e.code, 200) << e.method;
            codes++;
        }
    EXPECT_EQ(codes, 2);
    EXPECT_EQ(PollUntilExit(phone, pid), 0) << "sipp UAS failed; see " << phone.root.root();
}

// sipp calls the phone: OPTIONS (the toolkit answers) and INFO (the application answers).
void SippToPhone(Peer &phone, StkTransport_e t) {
    phone.take["INFO"] = 200;
    uint16_t port = FreePort(t == STK_TRANSPORT_TCP ? SOCK_STREAM : SOCK_DGRAM);
    auto args = SippArgs("uac_options_info.xml", port, t);
    args.push_back("-s");
    args.push_back("200");
    args.push_back(std::string("127.0.0.1:") + std::to_string(t == STK_TRANSPORT_TCP ? phone.tcpPort : phone.udpPort));
    pid_t pid = stktest::Spawn(args, phone.root.root(), "sipp-uac");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(PollUntilExit(phone, pid), 0) << "sipp UAC failed; see " << phone.root.root();
    ASSERT_EQ(phone.bodies.size(), 1u);
    EXPECT_EQ(phone.bodies[0].substr(0, 8), "LED 3 ON");
}

struct Case {
    const char *name;
    StkTransport_e transport;
    bool phoneCalls;
};

class SippTest : public ::testing::TestWithParam<Case> {};

TEST_P(SippTest, OutOfDialogRoundTrip) {
    Peer phone;
    ASSERT_TRUE(phone.ok);
    if (GetParam().phoneCalls) PhoneToSipp(phone, GetParam().transport);
    else SippToPhone(phone, GetParam().transport);
}

INSTANTIATE_TEST_SUITE_P(Sipp, SippTest,
                         ::testing::Values(Case{"PhoneToSippUdp", STK_TRANSPORT_UDP, true},
                                           Case{"PhoneToSippTcp", STK_TRANSPORT_TCP, true},
                                           Case{"SippToPhoneUdp", STK_TRANSPORT_UDP, false},
                                           Case{"SippToPhoneTcp", STK_TRANSPORT_TCP, false}),
                         [](const auto &info) { return std::string(info.param.name); });

std::string Capture(const std::string &cmd) {
    std::string out;
    FILE *f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[512];
    while (fgets(buf, sizeof(buf), f)) out += buf;
    pclose(f);
    return out;
}

// Every exchange above, captured on loopback: tshark finds SIP and nothing
// malformed, and the phone's packets carry the type-of-service byte.
TEST(Pcap, ExchangesDissectCleanly) {
    Peer phone;
    ASSERT_TRUE(phone.ok);
    StkTransportMgr tm;
    StkLocalAddr udp;
    stk_stack_get_transport_mgr(phone.stack, &tm);
    ASSERT_EQ(stk_transport_get_local_addr(tm, STK_TRANSPORT_UDP, 0, &udp), STK_OK);
    ASSERT_EQ(stk_local_addr_set_tos(udp, 0xb8), STK_OK);
    KvSetTcpQos(0xb8);
    std::string pcap = phone.root.root() + "/sip.pcap";
    std::string filter = "host 127.0.0.1 and (port " + std::to_string(phone.udpPort) + " or port " +
                         std::to_string(phone.tcpPort) + ")";
    pid_t dump = stktest::Spawn({"/usr/bin/tcpdump", "-i", "lo", "--immediate-mode", "-U", "-s", "0", "-w", pcap, filter}, phone.root.root(), "tcpdump");
    ASSERT_GT(dump, 0);
    bool listening = false;
    for (int i = 0; i < 300 && !listening; i++) {
        std::ifstream f(phone.root.root() + "/tcpdump.out");
        std::stringstream ss;
        ss << f.rdbuf();
        listening = ss.str().find("listening on") != std::string::npos;
        int st;
        if (waitpid(dump, &st, WNOHANG) == dump) break;
        if (!listening) usleep(10000);
    }
    if (!listening) {
        kill(dump, SIGTERM);
        waitpid(dump, nullptr, 0);
        GTEST_SKIP() << "tcpdump cannot capture on lo here";
    }
    PhoneToSipp(phone, STK_TRANSPORT_UDP);
    phone.events.clear();
    phone.bodies.clear();
    SippToPhone(phone, STK_TRANSPORT_TCP);
    // Stop once tcpdump has written what it saw (its file stops growing).
    off_t last = -1;
    for (int i = 0; i < 100; i++) {
        usleep(20000);
        std::ifstream f(pcap, std::ios::binary | std::ios::ate);
        off_t size = f ? (off_t)f.tellg() : 0;
        if (size > 24 && size == last) break;
        last = size;
    }
    kill(dump, SIGINT);
    waitpid(dump, nullptr, 0);
    std::string sip = Capture("/usr/bin/tshark -r " + pcap + " -Y sip -T fields -e sip.Method -e sip.Status-Code 2>/dev/null");
    std::string bad = Capture("/usr/bin/tshark -r " + pcap + " -Y _ws.malformed 2>/dev/null");
    EXPECT_NE(sip.find("OPTIONS"), std::string::npos) << sip;
    EXPECT_NE(sip.find("INFO"), std::string::npos) << sip;
    EXPECT_NE(sip.find("200"), std::string::npos) << sip;
    EXPECT_EQ(bad, "") << "malformed packets in " << pcap;
    KvSetTcpQos(0);
    // Packets the phone sent, by their type-of-service byte.
    std::string mine = "(udp.srcport==" + std::to_string(phone.udpPort) + " || tcp.srcport==" + std::to_string(phone.tcpPort) + ")";
    std::string tos = Capture("/usr/bin/tshark -r " + pcap + " -Y '" + mine + "' -T fields -e ip.dsfield 2>/dev/null");
    EXPECT_NE(tos.find("0xb8"), std::string::npos) << tos;
    for (size_t pos = 0, eol; (eol = tos.find('\n', pos)) != std::string::npos; pos = eol + 1)
        EXPECT_EQ(tos.substr(pos, eol - pos), "0xb8");
}

}  // namespace

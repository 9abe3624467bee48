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
#include "SippRun.h"

using stktest::FreePort;
using stktest::Peer;
using namespace stktest::sipp;

namespace {

// The phone calls sipp: an OPTIONS and an INFO, each answered 200.
void PhoneToSipp(Peer &phone, StkTransport_e t) {
    // A free port is picked first because sipp needs it on its command line and the URI below must
    // name the same one.
    uint16_t port = FreePort();
    auto args = SippArgs("uas_answer.xml", port, t);
    // Index 8 is the value after "-m" in the list SippArgs builds, the number of calls sipp
    // handles before it exits. An argument inserted ahead of it there would shift this index.
    args[8] = "2";  // two requests
    pid_t pid = stktest::Spawn(args, phone.root.root(), "sipp-uas");
    ASSERT_GT(pid, 0);
    // sipp must be bound before the first send, since a TCP connect to a port nobody listens on is
    // refused.
    ASSERT_TRUE(WaitListening(port, t)) << "sipp did not start; see " << phone.root.root();
    std::string uri = "sip:200@127.0.0.1:" + std::to_string(port);
    ASSERT_NE(phone.Send("OPTIONS", uri, "", t), nullptr);
    ASSERT_NE(phone.Send("INFO", uri, "LED 3 ON", t), nullptr);
    // The count runs over the whole event list on each poll, so the list must hold no final
    // responses from earlier exchanges. A timeout is not checked here; it shows as a wrong count
    // below.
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
    // The stack is polled while sipp finishes, and 0 means that sipp counted both calls as
    // successful.
    EXPECT_EQ(PollUntilExit(phone, pid), 0) << "sipp UAS failed; see " << phone.root.root();
}

// Runs a sipp UAC scenario against the phone; sipp's exit status.
int SippUac(Peer &phone, const char *scenario, StkTransport_e t) {
    // This is sipp's own local port; the phone's port goes last, as the remote address.
    uint16_t port = FreePort();
    auto args = SippArgs(scenario, port, t);
    // The value of "-s" is the user part that a scenario can insert as its service field.
    args.push_back("-s");
    args.push_back("200");
    args.push_back(std::string("127.0.0.1:") + std::to_string(t == STK_TRANSPORT_TCP ? phone.tcpPort : phone.udpPort));
    pid_t pid = stktest::Spawn(args, phone.root.root(), "sipp-uac");
    // A failed start gives -1, the same as a sipp that had to be stopped, so a caller comparing
    // with 0 catches both.
    return pid > 0 ? PollUntilExit(phone, pid) : -1;
}

// sipp calls the phone: OPTIONS (the toolkit answers) and INFO (the application answers).
void SippToPhone(Peer &phone, StkTransport_e t) {
    // Set before sipp starts, because the INFO arrives while SippUac is still polling.
    phone.take["INFO"] = 200;
    EXPECT_EQ(SippUac(phone, "uac_options_info.xml", t), 0) << "sipp UAC failed; see " << phone.root.root();
    // Exactly one body is expected, so a phone used before must have its bodies cleared first.
    ASSERT_EQ(phone.bodies.size(), 1u);
    // "LED 3 ON" is 8 characters long; cutting there ignores whatever the scenario puts after it,
    // such as a line end.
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

// The last argument turns each name into the test's suffix, as in
// Sipp/SippTest.OutOfDialogRoundTrip/PhoneToSippUdp, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sipp, SippTest,
                         ::testing::Values(Case{"PhoneToSippUdp", STK_TRANSPORT_UDP, true},
                                           Case{"PhoneToSippTcp", STK_TRANSPORT_TCP, true},
                                           Case{"SippToPhoneUdp", STK_TRANSPORT_UDP, false},
                                           Case{"SippToPhoneTcp", STK_TRANSPORT_TCP, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// sipp sends three malformed requests: each gets its own code (505, 400,
// 416) and the application sees none of them.
TEST(Sipp, MalformedRequestsGetTheirCodes) {
    // Each transport gets a new Peer, so events of the UDP run cannot affect the TCP check.
    for (StkTransport_e t : {STK_TRANSPORT_UDP, STK_TRANSPORT_TCP}) {
        SCOPED_TRACE(t == STK_TRANSPORT_TCP ? "TCP" : "UDP");
        Peer phone;
        ASSERT_TRUE(phone.ok);
        phone.take["OPTIONS"] = 200;
        EXPECT_EQ(SippUac(phone, "uac_malformed.xml", t), 0)
            << "sipp UAC failed; see " << phone.root.root() << "\n" << SippErrors(phone.root.root());
        EXPECT_EQ(phone.Find(STK_TRANSC_STATE_GENERAL_REQUEST_RCVD), nullptr);
    }
}

// Every exchange above, captured on loopback: tshark finds SIP and nothing
// malformed, and the phone's packets carry the type-of-service byte.
TEST(Pcap, ExchangesDissectCleanly) {
    // This comes before the Peer is made, because a socket stays in the network namespace it was
    // created in.
    phonetest::OwnNamespaces(CLONE_NEWNET);
    // A skip or fatal failure inside a helper returns only from the helper, so the test has to
    // check for it and leave by itself.
    if (IsSkipped() || HasFatalFailure()) return;
    Peer phone;
    ASSERT_TRUE(phone.ok);
    StkTransportMgr tm;
    StkLocalAddr udp;
    stk_stack_get_transport_mgr(phone.stack, &tm);
    ASSERT_EQ(stk_transport_get_local_addr(tm, STK_TRANSPORT_UDP, 0, &udp), STK_OK);
    ASSERT_EQ(stk_local_addr_set_tos(udp, 0xb8), STK_OK);
    // The TCP value is set by a call that names no stack, so it is put back to 0 after the
    // capture.
    KvSetTcpQos(0xb8);
    // One end of each exchange is a listening port of the phone: UDP goes out from udpPort and
    // sipp connects to tcpPort. A TCP call made by the phone would leave from another port, which
    // is why the phone calls over UDP here.
    std::string filter = "host 127.0.0.1 and (port " + std::to_string(phone.udpPort) + " or port " +
                         std::to_string(phone.tcpPort) + ")";
    LoopCapture cap(phone.root.root(), filter);
    if (!cap.ok()) return cap.Require();
    const std::string &pcap = cap.file();
    PhoneToSipp(phone, STK_TRANSPORT_UDP);
    // SippToPhone expects a single body, so what the first exchange left is dropped.
    phone.events.clear();
    phone.bodies.clear();
    SippToPhone(phone, STK_TRANSPORT_TCP);
    // The capture ends before tshark reads its file.
    cap.Stop();
    std::string sip = Capture("/usr/bin/tshark -r " + pcap + peers::TsharkSipPorts() + "-Y sip -T fields -e sip.Method -e sip.Status-Code 2>/dev/null");
    // No output means no malformed packet. A tshark that failed to run would print nothing too,
    // which the searches in the SIP listing above rule out.
    std::string bad = Capture("/usr/bin/tshark -r " + pcap + peers::TsharkSipPorts() + "-Y _ws.malformed 2>/dev/null");
    EXPECT_NE(sip.find("OPTIONS"), std::string::npos) << sip;
    EXPECT_NE(sip.find("INFO"), std::string::npos) << sip;
    EXPECT_NE(sip.find("200"), std::string::npos) << sip;
    EXPECT_EQ(bad, "") << "malformed packets in " << pcap;
    KvSetTcpQos(0);
    // Packets the phone sent, by their type-of-service byte.
    std::string mine = "(udp.srcport==" + std::to_string(phone.udpPort) + " || tcp.srcport==" + std::to_string(phone.tcpPort) + ")";
    std::string tos = Capture("/usr/bin/tshark -r " + pcap + " -Y '" + mine + "' -T fields -e ip.dsfield 2>/dev/null");
    // At least one packet must match, because the loop below checks nothing when the output is
    // empty.
    EXPECT_NE(tos.find("0xb8"), std::string::npos) << tos;
    // One line per packet: for "0xb8\n0xb8\n" the ends of line are at 4 and 9, and the search from
    // 10 finds none and stops.
    for (size_t pos = 0, eol; (eol = tos.find('\n', pos)) != std::string::npos; pos = eol + 1)
        EXPECT_EQ(tos.substr(pos, eol - pos), "0xb8");
}

}  // namespace

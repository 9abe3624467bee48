// The engine against itself on 127.0.0.1: out-of-dialog round trips,
// retransmission timing on a stepped clock, time-outs, text getters and
// multipart bodies.
#include <arpa/inet.h>
#include <fcntl.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "Peer.h"

using stktest::DnsPeer;
using stktest::Peer;

namespace {

// One request and the status it must bring back. With appAnswer 0 the toolkit's own answer depends
// on the method: the table expects 200 for OPTIONS and 501 for INFO.
struct RoundTrip {
    const char *method;
    StkTransport_e transport;
    uint16_t appAnswer;  // 0: the toolkit answers alone
    uint16_t expected;
};

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTest, RequestGetsItsFinalResponse) {
    const RoundTrip &c = GetParam();
    Peer server, client;
    ASSERT_TRUE(server.ok && client.ok);
    // A method missing from take is one the server's application does not claim, so the entry is
    // made only when the case names an answer.
    if (c.appAnswer) server.take[c.method] = c.appAnswer;
    uint16_t port = c.transport == STK_TRANSPORT_TCP ? server.tcpPort : server.udpPort;
    std::string uri = "sip:200@127.0.0.1:" + std::to_string(port);
    // Two peers live in this process, so the current one is named before the client sends, and
    // again before it is polled alone at the end.
    Peer::Current() = &client;
    StkTransc t = client.Send(c.method, uri, "key=5", c.transport);
    ASSERT_NE(t, nullptr);
    // The outcome of the wait is not tested here; if it runs out, the lookup that follows finds no
    // event and the assertion on it fails.
    stktest::PollBoth(client, server, [&] { return client.Find(STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD) != nullptr; });
    const stktest::Event *e = client.Find(STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, c.expected);
    EXPECT_EQ(e->method, c.method);
    if (c.appAnswer) {
        // Exactly one body shows the request was delivered once, and its text shows the payload
        // came through unchanged.
        ASSERT_EQ(server.bodies.size(), 1u);
        EXPECT_EQ(server.bodies[0], "key=5");
        EXPECT_NE(server.Find(STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_SENT), nullptr);
    } else {
        EXPECT_TRUE(server.events.empty()) << "a transaction the application did not take raised events";
    }
    // The client's terminate ends its transaction: the handle is gone.
    Peer::Current() = &client;
    client.PollUntil([&] { return client.Find(STK_TRANSC_STATE_TERMINATED) != nullptr; }, 50, 1);
    StkTranscState_e st;
    // The state in st is never read. What counts is that a handle kept past termination is
    // answered with an error and not with an old state.
    EXPECT_EQ(stk_transc_get_state(t, &st), STK_ERR_NOT_FOUND);
}

// OPTIONS with 487 shows that the application's code replaces the toolkit's 200. NOTIFY answered
// with 501 gives the same code as an INFO nobody took, so there the server's body and events are
// what prove the application was asked.
INSTANTIATE_TEST_SUITE_P(
    Methods, RoundTripTest,
    ::testing::Values(RoundTrip{"INFO", STK_TRANSPORT_UDP, 200, 200}, RoundTrip{"INFO", STK_TRANSPORT_TCP, 200, 200},
                      RoundTrip{"OPTIONS", STK_TRANSPORT_UDP, 0, 200}, RoundTrip{"OPTIONS", STK_TRANSPORT_TCP, 0, 200},
                      RoundTrip{"OPTIONS", STK_TRANSPORT_UDP, 487, 487}, RoundTrip{"INFO", STK_TRANSPORT_UDP, 0, 501},
                      RoundTrip{"NOTIFY", STK_TRANSPORT_TCP, 501, 501}));

// A UDP socket that never answers, or answers 100 Trying to the first request.
class SilentPeer {
public:
    // The descriptor belongs to this object until the destructor closes it, so the port stays
    // bound for as long as the peer lives and requests sent to it reach a real socket.
    SilentPeer() { fd_ = stktest::BoundLoopback(SOCK_DGRAM, &port_); }
    ~SilentPeer() { close(fd_); }
    uint16_t port() const { return port_; }
    // Datagrams waiting now; answers the first with 100 when asked. Each
    // one's first line goes to *lines when given.
    int Drain(bool trying, std::vector<std::string> *lines = nullptr) {
        int n = 0;
        char buf[4096];
        sockaddr_in from{};
        socklen_t len = sizeof(from);
        ssize_t r;
        // MSG_DONTWAIT makes the call fail once the queue is empty, which ends the loop without
        // blocking the test. Reading one byte less than the buffer holds leaves room for the
        // terminator.
        while ((r = recvfrom(fd_, buf, sizeof(buf) - 1, MSG_DONTWAIT, (sockaddr *)&from, &len)) > 0) {
            n++;
            buf[r] = 0;
            // strcspn gives the length up to the first CR or LF, so a request contributes its
            // request line without the line end.
            if (lines) lines->emplace_back(buf, strcspn(buf, "\r\n"));
            // The flag outlives the call, so a peer sends one 100 in its whole life, however many
            // retransmissions arrive later.
            if (trying && !answered_) {
                answered_ = true;
                std::string req(buf), resp = "SIP/2.0 100 Trying\r\n";
                size_t pos = 0;
                // Starts at the end of the request line, which is therefore never copied. For
                // "OPTIONS x\r\nVia: a\r\n\r\n", pos is 9 and next is 17, so the line is the 6
                // characters from 11, "Via: a". Then pos becomes 11 and the next search finds 17,
                // where the line is empty and the loop stops before any body.
                while ((pos = req.find("\r\n", pos)) != std::string::npos) {
                    size_t next = req.find("\r\n", pos + 2);
                    std::string line = req.substr(pos + 2, next - pos - 2);
                    // A SIP client matches a response by its Via branch and CSeq method, so these
                    // headers go back exactly as they came. The comparison is case-sensitive and
                    // expects the long header names.
                    for (const char *h : {"Via:", "From:", "To:", "Call-ID:", "CSeq:"})
                        if (line.compare(0, strlen(h), h) == 0) resp += line + "\r\n";
                    pos += 2;
                    if (line.empty()) break;
                }
                resp += "Content-Length: 0\r\n\r\n";
                // Goes to the address the datagram came from; the Via header is not consulted for
                // it.
                sendto(fd_, resp.data(), resp.size(), 0, (sockaddr *)&from, len);
            }
        }
        return n;
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    bool answered_ = false;
};

// One timer setting, in milliseconds, with the send times it must produce.
struct Timing {
    uint32_t t1, t2;
    bool trying;                   // the peer answers 100 to the first send
    std::vector<uint32_t> sendsAt;  // clock offsets of every send, up to the time-out
};

class RetransmitTest : public ::testing::TestWithParam<Timing> {
protected:
    // The switch takes no stack, so it acts on the engine as a whole. It is thrown before the test
    // body builds its peer, and TearDown puts it back even when an assertion leaves the body
    // early; otherwise later tests would wait on a clock nobody advances.
    void SetUp() override { stk_engine_clock_stepped(1); }
    void TearDown() override { stk_engine_clock_stepped(0); }
};

TEST_P(RetransmitTest, SendsFollowT1AndT2UntilTheTimeOutReachesTheHandler) {
    const Timing &c = GetParam();
    Peer client(c.t1, c.t2, false);
    ASSERT_TRUE(client.ok);
    SilentPeer silent;
    // Send times are kept relative to this reading, so the expected lists do not depend on where
    // the stepped clock stands.
    uint64_t start = stk_engine_clock_ms();
    ASSERT_NE(client.Send("OPTIONS", "sip:9@127.0.0.1:" + std::to_string(silent.port())), nullptr);
    std::vector<uint32_t> at;
    // The bound lies 10 ms past 64*T1, which for T1 100 is 6410 ms, enough to see the time-out at
    // 6400. Each round polls, drains and checks before it advances the clock, so a datagram is
    // stamped with the very time at which the poll sent it.
    for (uint32_t ms = 0; ms <= 64 * c.t1 + 10; ms += 5) {
        stk_stack_poll(client.stack, 0);
        int n = silent.Drain(c.trying);
        // Two datagrams found in one round are recorded as two equal offsets, so a doubled send
        // makes the comparison fail instead of going unnoticed.
        for (int i = 0; i < n; i++) at.push_back((uint32_t)(stk_engine_clock_ms() - start));
        if (client.Find(STK_TRANSC_STATE_TERMINATED)) break;
        stk_engine_clock_advance(5);
    }
    // Comparing the whole list catches a missing, extra or shifted send alike.
    EXPECT_EQ(at, c.sendsAt);
    const stktest::Event *term = client.Find(STK_TRANSC_STATE_TERMINATED);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->reason, STK_TRANSC_REASON_TIME_OUT);
    // The time-out reaches the application as the reason of the terminated state; no final
    // response is reported for it.
    EXPECT_EQ(client.Find(STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD), nullptr);
}

// The lists end where the next send would no longer come before the time-out. In the first case
// 6300 + 400 = 6700 is past 6400. In the second 3150 + 50 = 3200 is exactly 64*50, and no send is
// made at that moment. In the third the 100 is seen at 5, so sends follow at 1005, 2005 and so on
// to 6005, and 7005 would be too late.
INSTANTIATE_TEST_SUITE_P(
    Timers, RetransmitTest,
    ::testing::Values(
        // T1 100, T2 400: 100, 200, 400, 400 ... until 64*T1.
        Timing{100, 400, false, {0, 100, 300, 700, 1100, 1500, 1900, 2300, 2700, 3100, 3500, 3900, 4300, 4700, 5100, 5500, 5900, 6300}},
        // T2 == T1: every T1.
        Timing{50, 50, false, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800, 850, 900, 950, 1000, 1050, 1100, 1150, 1200, 1250, 1300, 1350, 1400, 1450, 1500, 1550, 1600, 1650, 1700, 1750, 1800, 1850, 1900, 1950, 2000, 2050, 2100, 2150, 2200, 2250, 2300, 2350, 2400, 2450, 2500, 2550, 2600, 2650, 2700, 2750, 2800, 2850, 2900, 2950, 3000, 3050, 3100, 3150}},
        // A provisional answer (seen at the next poll, 5 ms on): from then on every T2.
        Timing{100, 1000, true, {0, 1005, 2005, 3005, 4005, 5005, 6005}}));

// Where a request goes: the Request-URI by name, or a transmitter redirect.
TEST(Destination, NamesResolveAndTransmittersRedirect) {
    Peer client(100, 400, false);
    ASSERT_TRUE(client.ok);
    SilentPeer target;
    // localhost comes from the hosts file; the DNS server is a closed local port.
    StkTransc t = client.Send("OPTIONS", "sip:9@localhost:" + std::to_string(target.port()));
    ASSERT_NE(t, nullptr);
    client.PollUntil([&] { return target.Drain(false) > 0; }, 100, 5);
    StkDnsList list;
    ASSERT_EQ(stk_transc_get_dns_list(t, &list), STK_OK);
    StkDnsCounts_t counts;
    ASSERT_EQ(stk_dns_list_counts(list, &counts), STK_OK);
    EXPECT_GE(counts.ipAddrElements, 1u);
    StkTransportAddr_t ip;
    ASSERT_EQ(stk_dns_list_get_ip(list, 0, &ip), STK_OK);
    EXPECT_STREQ(ip.addr, "127.0.0.1");
    // The hosts file supplies the address, while the port still comes from the Request-URI.
    EXPECT_EQ(ip.port, target.port());
    // The count used as an index is one past the last entry and must be refused.
    EXPECT_EQ(stk_dns_list_get_ip(list, counts.ipAddrElements, &ip), STK_ERR_NOT_FOUND);

    // A name nobody knows: the request fails without leaving.
    client.events.clear();
    // The top-level domain "invalid" is reserved and never resolves, so the outcome does not
    // depend on the network the test runs in.
    ASSERT_NE(client.Send("OPTIONS", "sip:9@nowhere.invalid"), nullptr);
    client.PollUntil([&] { return client.Find(STK_TRANSC_STATE_TERMINATED) != nullptr; }, 800, 10);
    // Looked up after termination: the failure and its reason must have been reported on the way
    // there.
    const stktest::Event *fail = client.Find(STK_TRANSC_STATE_MSG_SEND_FAILURE);
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->reason, STK_TRANSC_REASON_GIVE_UP_DNS);

    // Redirected in the destination handler: the Request-URI's host never
    // sees it. (The first request, to localhost, still goes on to the same
    // host meanwhile, its retransmissions late on a busy host: told apart
    // by their Request-URI.)
    SilentPeer other;
    client.redirect.transport = STK_TRANSPORT_UDP;
    strcpy(client.redirect.addr, "127.0.0.1");
    client.redirect.port = other.port();
    // The Request-URI names target while the redirect names other, so the port a datagram arrives
    // on tells which of the two was followed.
    const std::string redirected = "sip:9@127.0.0.1:" + std::to_string(target.port());
    ASSERT_NE(client.Send("OPTIONS", redirected), nullptr);
    std::vector<std::string> toOther, toTarget;
    ASSERT_TRUE(client.PollUntil([&] { return other.Drain(false, &toOther) > 0; }, 100, 5));
    // The redirect changes where the datagram goes and leaves the message alone: the request line
    // still carries the original URI.
    EXPECT_EQ(toOther.front(), "OPTIONS " + redirected + " SIP/2.0");
    target.Drain(false, &toTarget);
    EXPECT_EQ(std::count(toTarget.begin(), toTarget.end(), "OPTIONS " + redirected + " SIP/2.0"), 0)
        << "the redirected request reached its Request-URI's host";
}

// Where a request goes: the outbound details outside a dialog, the first
// Route or the Request-URI inside one, the outbound details whenever forced.
struct OutboundCase {
    const char *name;
    bool inDialog, route, force;
    // Also the index into the peers array of the test body, so the two orders must stay the same.
    int expect;  // 0 Request-URI, 1 outbound details, 2 Route
};

class OutboundTest : public ::testing::TestWithParam<OutboundCase> {};

TEST_P(OutboundTest, RequestLeavesForItsDestination) {
    const OutboundCase &c = GetParam();
    Peer client(100, 400, false);
    ASSERT_TRUE(client.ok);
    SilentPeer peers[3];  // Request-URI, outbound, Route
    StkTransc t;
    // The transaction is put together by hand because the cases need control over the To tag, the
    // Route header and the outbound details.
    ASSERT_EQ(stk_transc_create(client.transcMgr, 0, &t), STK_OK);
    std::string uri = "sip:9@127.0.0.1:" + std::to_string(peers[0].port());
    // A tag in the To header is what marks a request as sent inside a dialog, so adding or leaving
    // it out is all that separates the two kinds of case.
    ASSERT_EQ(stk_transc_set_to_text(t, ("To: <" + uri + ">" + (c.inDialog ? ";tag=dlg1" : "")).c_str()), STK_OK);
    ASSERT_EQ(stk_transc_set_from_text(t, "From: <sip:100@127.0.0.1>;tag=me"), STK_OK);
    if (c.route) {
        StkMsg msg;
        StkHeader h;
        ASSERT_EQ(stk_transc_get_outbound_msg(t, &msg), STK_OK);
        ASSERT_EQ(stk_other_header_construct_in_msg(msg, &h), STK_OK);
        // Route is added through the generic header calls. The lr parameter marks a loose route,
        // which by the SIP rules leaves the Request-URI as it is and changes only the next hop.
        stk_other_header_set_name(h, "Route");
        stk_other_header_set_value(h, ("<sip:127.0.0.1:" + std::to_string(peers[2].port()) + ";lr>").c_str());
    }
    // Set in every case, so those that expect the Request-URI or the Route also prove that the
    // details were passed over.
    StkOutboundDetails_t d = {"127.0.0.1", nullptr, peers[1].port(), STK_TRANSPORT_UDP};
    ASSERT_EQ(stk_transc_set_outbound(t, &d), STK_OK);
    ASSERT_EQ(stk_transc_force_outbound(t, c.force), STK_OK);
    StkAddress ru;
    stk_transc_new_address(t, &ru);
    stk_addr_parse(ru, uri.c_str());
    ASSERT_EQ(stk_transc_request(t, "NOTIFY", ru), STK_OK);
    // Counts add up over the polls because draining a socket empties it; a datagram seen in one
    // round would be lost to the next.
    int got[3] = {0, 0, 0};
    client.PollUntil([&] {
        for (int i = 0; i < 3; i++) got[i] += peers[i].Drain(false);
        return got[0] + got[1] + got[2] > 0;
    }, 100, 5);
    // Exactly the expected peer may have received something. Comparing with zero and not with one
    // leaves room for a retransmission.
    for (int i = 0; i < 3; i++) EXPECT_EQ(got[i] > 0, i == c.expect) << "peer " << i;
}

// The first two cases differ only in the Route and both expect the outbound details, so outside a
// dialog a Route does not win. The lambda turns the name field into the test's name, which
// googletest wants unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Destination, OutboundTest,
    ::testing::Values(OutboundCase{"OutsideADialog", false, false, false, 1},
                      OutboundCase{"OutsideADialogWithRoute", false, true, false, 1},
                      OutboundCase{"InADialog", true, false, false, 0},
                      OutboundCase{"InADialogWithRoute", true, true, false, 2},
                      OutboundCase{"InADialogForced", true, false, true, 1},
                      OutboundCase{"InADialogWithRouteForced", true, true, true, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// A listening TCP socket on loopback counting the connections it accepts.
class Listener {
public:
    // Non-blocking, so the accept in Poll returns at once when no connection is waiting and the
    // stack under test keeps being polled.
    Listener() {
        fd_ = stktest::BoundLoopback(SOCK_STREAM, &port_);
        listen(fd_, 8);
        fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~Listener() {
        for (int a : accepted_) close(a);
        close(fd_);
    }
    std::string Uri() const { return "sip:9@127.0.0.1:" + std::to_string(port_); }
    uint16_t port() const { return port_; }
    // Accepts and reads what is there; true once an OPTIONS arrived.
    bool Poll() {
        // Takes at most one connection per call; further ones wait in the listen queue for the
        // next round.
        int fd = accept(fd_, nullptr, nullptr);
        if (fd >= 0) accepted_.push_back(fd);
        char buf[4096];
        for (int a : accepted_) {
            // On Linux an accepted socket does not inherit O_NONBLOCK from the listener, so each
            // read has to ask for it itself.
            ssize_t n = recv(a, buf, sizeof buf, MSG_DONTWAIT);
            // Text from earlier calls is kept, so a method name split between two reads is still
            // found.
            if (n > 0) got_.append(buf, (size_t)n);
        }
        bool seen = got_.find("OPTIONS") != std::string::npos;
        // Emptied after a hit, so that the next request is not reported on the strength of the old
        // text.
        if (seen) got_.clear();
        return seen;
    }
    // Closed connections still count, because nothing is taken out of the list before the
    // destructor. The number can only grow.
    size_t Accepted() const { return accepted_.size(); }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::vector<int> accepted_;
    std::string got_;
};

// TCP connections the stack opens for a request serve other requests to
// the same peer only once the application enables them; one the
// application made itself serves them at once.
TEST(Conn, OtherRequestsShareAConnectionOnlyOnceEnabled) {
    Listener pbx;
    {
        // The inner block ends this client before the second half begins with a fresh client and
        // listener.
        Peer client;
        ASSERT_TRUE(client.ok);
        // Sends one request; the connections the listener accepted by then.
        auto send = [&]() {
            EXPECT_NE(client.Send("OPTIONS", pbx.Uri(), "", STK_TRANSPORT_TCP), nullptr);
            EXPECT_TRUE(client.PollUntil([&] { return pbx.Poll(); }, 200, 5));
            return pbx.Accepted();
        };
        EXPECT_EQ(send(), 1u);
        EXPECT_EQ(send(), 2u);  // nobody enabled the first
        // The two connections already open stay unshared, as the next count shows: the third
        // request opens one more, and only the fourth finds a connection it may use.
        client.EnableConnections();
        EXPECT_EQ(send(), 3u);
        EXPECT_EQ(send(), 3u);  // on the third, enabled once connected
    }
    Listener own;
    Peer client;
    ASSERT_TRUE(client.ok);
    StkTransportMgr tm;
    stk_stack_get_transport_mgr(client.stack, &tm);
    StkConn conn;
    // The handler does nothing, since the wait below asks for the state directly.
    ASSERT_EQ(stk_conn_create(tm, 5, [](StkConn, StkAppHandle, StkConnState_e, StkConnReason_e) {}, &conn), STK_OK);
    ASSERT_EQ(stk_conn_init(conn, STK_TRANSPORT_TCP, "127.0.0.1", 0, "127.0.0.1", own.port()), STK_OK);
    // The connection must be up before the request is sent. Only then does a final count of one
    // prove that the request used it.
    client.PollUntil([&] {
        own.Poll();
        StkConnState_e st;
        return stk_conn_get_state(conn, &st) == STK_OK && st == STK_CONN_STATE_TCP_CONNECTED;
    }, 200, 5);
    ASSERT_NE(client.Send("OPTIONS", own.Uri(), "", STK_TRANSPORT_TCP), nullptr);
    EXPECT_TRUE(client.PollUntil([&] { return own.Poll(); }, 200, 5));
    EXPECT_EQ(own.Accepted(), 1u);
}

struct SrvCase {
    const char *name;
    std::string host;                // Request-URI host[:port]
    uint32_t srv, hosts;             // expected counts
    // A value of 1 stands for the second silent peer and anything larger is a real port. The
    // peers' ports are not known when this table is built, so the test translates the values.
    std::vector<uint16_t> ipPorts;   // expected ports of the IP entries, in order (0: the first silent peer)
};

class SrvTest : public ::testing::TestWithParam<SrvCase> {};

TEST_P(SrvTest, RequestsFollowTheServiceRecords) {
    SilentPeer first, second;
    auto port = [&](uint16_t p) { return p == 0 ? first.port() : p == 1 ? second.port() : p; };
    // Listed lowest priority first: the engine must sort them.
    DnsPeer dns({"_sip._udp.pbx.test=SRV=20,0," + std::to_string(second.port()) + ",b.pbx.test",
                 "_sip._udp.pbx.test=SRV=10,0," + std::to_string(first.port()) + ",a.pbx.test",
                 "a.pbx.test=A=127.0.0.1", "b.pbx.test=A=127.0.0.1", "pbx.test=A=127.0.0.1",
                 "nosrv.test=A=127.0.0.1"});
    ASSERT_NE(dns.port(), 0);
    // The client's name queries go to the test's own DNS peer, so the records above decide the
    // outcome.
    Peer client(100, 400, false, 100, dns.port());
    ASSERT_TRUE(client.ok);
    const SrvCase &c = GetParam();
    bool viaSrv = c.srv > 0;
    if (!viaSrv) {  // a name's own address: keep the request on the test's socket
        client.redirect.transport = STK_TRANSPORT_UDP;
        strcpy(client.redirect.addr, "127.0.0.1");
        client.redirect.port = second.port();
    }
    StkTransc t = client.Send("OPTIONS", "sip:9@" + c.host);
    ASSERT_NE(t, nullptr);
    int gotFirst = 0, gotSecond = 0;
    client.PollUntil([&] {
        gotFirst += first.Drain(false);
        gotSecond += second.Drain(false);
        return gotFirst + gotSecond > 0;
    }, 200, 5);
    if (viaSrv) EXPECT_EQ(gotFirst, 1) << "the request did not go to the first service record";
    else EXPECT_EQ(gotSecond, 1);
    StkDnsList list;
    ASSERT_EQ(stk_transc_get_dns_list(t, &list), STK_OK);
    StkDnsCounts_t counts;
    stk_dns_list_counts(list, &counts);
    EXPECT_EQ(counts.srvElements, c.srv);
    EXPECT_EQ(counts.hostNameElements, c.hosts);
    // In the service record case both targets are listed with their addresses, although the
    // request went only to the first of them.
    ASSERT_EQ(counts.ipAddrElements, c.ipPorts.size());
    for (uint32_t i = 0; i < counts.ipAddrElements; i++) {
        StkTransportAddr_t ip;
        ASSERT_EQ(stk_dns_list_get_ip(list, i, &ip), STK_OK);
        EXPECT_STREQ(ip.addr, "127.0.0.1");
        // The order matters: priority 10 comes before 20, the reverse of the order in which the
        // DNS peer was given the records.
        EXPECT_EQ(ip.port, port(c.ipPorts[i])) << i;
    }
}

// A port in the URI rules out the service lookup, so pbx.test:5999 yields no service records
// although the name has them. A name without records falls back to its own address and to 5060,
// the default SIP port.
INSTANTIATE_TEST_SUITE_P(Dns, SrvTest,
                         ::testing::Values(SrvCase{"ServiceRecords", "pbx.test", 2, 2, {0, 1}},
                                           SrvCase{"PortGiven", "pbx.test:5999", 0, 0, {5999}},
                                           SrvCase{"NoServiceRecords", "nosrv.test", 0, 0, {5060}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Transmitter, RawSendReachesTheDestination) {
    Peer p(100, 400, false);
    ASSERT_TRUE(p.ok);
    SilentPeer target;
    StkTrxMgr mgr;
    ASSERT_EQ(stk_stack_get_trx_mgr(p.stack, &mgr), STK_OK);
    // Static because the handler is a lambda without captures, passed as a plain function.
    // Clearing it first keeps a repeated run from seeing old states.
    static std::vector<StkTrxState_e> states;
    states.clear();
    StkTransmitter trx;
    ASSERT_EQ(stk_trx_create(mgr, 3, [](StkTransmitter, StkAppHandle app, StkTrxState_e st) {
        EXPECT_EQ(app, 3);
        states.push_back(st);
    }, &trx), STK_OK);
    const char ping[] = "\r\n\r\n";
    // The length 4 leaves out the string's terminator. This refused send must leave nothing
    // behind: the count of one datagram further down would show it.
    EXPECT_EQ(stk_trx_send_raw(trx, ping, 4), STK_ERR_BAD_STATE) << "sent without a destination";
    StkTransportAddr_t dest{};
    dest.transport = STK_TRANSPORT_UDP;
    strcpy(dest.addr, "127.0.0.1");
    dest.port = target.port();
    ASSERT_EQ(stk_trx_set_dest(trx, &dest), STK_OK);
    ASSERT_EQ(stk_trx_send_raw(trx, ping, 4), STK_OK);
    EXPECT_TRUE(states.empty()) << "a handler ran outside the poll";
    // Terminated before the first poll on purpose: the send already accepted still goes out, and a
    // single poll then reports all three states in order.
    ASSERT_EQ(stk_trx_terminate(trx), STK_OK);
    stk_stack_poll(p.stack, 0);
    EXPECT_EQ(target.Drain(false), 1);
    std::vector<StkTrxState_e> expected = {STK_TRX_STATE_SENDING, STK_TRX_STATE_MSG_SENT, STK_TRX_STATE_TERMINATED};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(stk_trx_send_raw(trx, ping, 4), STK_ERR_NOT_FOUND);
}

// A connection the peer opened is reused for requests to the peer's own
// address once it is enabled by its alias.
class AliasTest : public ::testing::TestWithParam<bool> {};

TEST_P(AliasTest, ReuseOfAServerConnection) {
    // Both are static for the captureless handler below, and set anew for each parameter.
    static bool enable;
    static int created;
    enable = GetParam();
    created = 0;
    Peer phone, pbx;
    ASSERT_TRUE(phone.ok && pbx.ok);
    StkTransportMgr tm;
    StkTransportHandlers_t th{};
    // Both stacks get the same handler, so one TCP connection raises the counter twice, once at
    // the end that opened it and once at the end that accepted it.
    th.connCreated = [](StkConn c, StkAppHandle *) {
        created++;
        if (enable) stk_conn_enable_by_alias(c);
    };
    stk_stack_get_transport_mgr(phone.stack, &tm);
    stk_transport_set_handlers(tm, &th, sizeof(th));
    stk_stack_get_transport_mgr(pbx.stack, &tm);
    stk_transport_set_handlers(tm, &th, sizeof(th));
    phone.take["INFO"] = 200;

    Peer::Current() = &pbx;
    ASSERT_NE(pbx.Send("INFO", "sip:200@127.0.0.1:" + std::to_string(phone.tcpPort), "x", STK_TRANSPORT_TCP), nullptr);
    stktest::PollBoth(pbx, phone, [&] { return pbx.Find(STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD) != nullptr; });
    ASSERT_EQ(created, 2);  // each side saw the one connection

    // The roles turn round here: the phone, which accepted the connection, now sends.
    Peer::Current() = &phone;
    // The request aims at the port the other side listens on, not at the one its connection came
    // from. The addresses alone therefore do not match, and the alias has to link them.
    ASSERT_NE(phone.Send("OPTIONS", "sip:pbx@127.0.0.1:" + std::to_string(pbx.tcpPort), "", STK_TRANSPORT_TCP), nullptr);
    stktest::PollBoth(phone, pbx, [&] { return phone.Find(STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD) != nullptr; });
    ASSERT_NE(phone.Find(STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD), nullptr);
    // Reuse leaves the counter at 2. A second connection is again seen from both ends and brings
    // it to 4.
    EXPECT_EQ(created, enable ? 2 : 4) << (enable ? "a new connection despite the alias" : "reused without an alias");
}

INSTANTIATE_TEST_SUITE_P(Alias, AliasTest, ::testing::Bool());

struct ConnCase {
    const char *name;
    bool listening;  // the peer's port accepts
    // The full sequence of states with their reasons, compared as a whole, so a state left out or
    // reported twice fails the case.
    std::vector<std::pair<StkConnState_e, StkConnReason_e>> states;
};

class ConnTest : public ::testing::TestWithParam<ConnCase> {};

TEST_P(ConnTest, StatesReachTheConnectionsHandler) {
    static std::vector<std::pair<StkConnState_e, StkConnReason_e>> seen;
    seen.clear();
    Peer phone, pbx;
    ASSERT_TRUE(phone.ok && pbx.ok);
    // A port with no listener, so that the connect attempt is refused on loopback instead of
    // running into a time-out.
    uint16_t closedPort = stktest::FreePort();
    StkTransportMgr tm;
    stk_stack_get_transport_mgr(phone.stack, &tm);
    StkConn conn;
    ASSERT_EQ(stk_conn_create(tm, 11, [](StkConn, StkAppHandle app, StkConnState_e st, StkConnReason_e r) {
        EXPECT_EQ(app, 11);
        seen.emplace_back(st, r);
    }, &conn), STK_OK);
    uint16_t port = GetParam().listening ? pbx.tcpPort : closedPort;
    ASSERT_EQ(stk_conn_init(conn, STK_TRANSPORT_TCP, "127.0.0.1", 0, "127.0.0.1", port), STK_OK);
    // Two states are enough to know the outcome: connecting, followed by either connected or
    // closed.
    stktest::PollBoth(phone, pbx, [&] { return seen.size() >= 2; }, 100);
    StkConnState_e st;
    // An established connection would stay open, so the test ends it. A refused one closes by
    // itself, and this branch is skipped for it.
    if (stk_conn_get_state(conn, &st) == STK_OK && st == STK_CONN_STATE_TCP_CONNECTED) {
        int32_t client = 0;
        EXPECT_EQ(stk_conn_is_client(conn, &client), STK_OK);
        EXPECT_EQ(client, 1);
        ASSERT_EQ(stk_conn_terminate(conn), STK_OK);
    }
    stktest::PollBoth(phone, pbx, [&] { return !seen.empty() && seen.back().first == STK_CONN_STATE_TERMINATED; }, 100);
    EXPECT_EQ(seen, GetParam().states);
    // After the terminated state the handle no longer names a connection.
    EXPECT_EQ(stk_conn_get_state(conn, &st), STK_ERR_NOT_FOUND);
}

// A refused attempt never reports the connected state, and its error reason is carried through
// both closed and terminated.
INSTANTIATE_TEST_SUITE_P(
    Conn, ConnTest,
    ::testing::Values(ConnCase{"Connected",
                               true,
                               {{STK_CONN_STATE_CONNECTING, STK_CONN_REASON_UNDEFINED},
                                {STK_CONN_STATE_TCP_CONNECTED, STK_CONN_REASON_CLIENT_CONNECTED},
                                {STK_CONN_STATE_CLOSED, STK_CONN_REASON_DISCONNECTED},
                                {STK_CONN_STATE_TERMINATED, STK_CONN_REASON_DISCONNECTED}}},
                      ConnCase{"Refused",
                               false,
                               {{STK_CONN_STATE_CONNECTING, STK_CONN_REASON_UNDEFINED},
                                {STK_CONN_STATE_CLOSED, STK_CONN_REASON_ERROR},
                                {STK_CONN_STATE_TERMINATED, STK_CONN_REASON_ERROR}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextGetter, ReportsTheNeededLength) {
    Peer p;
    ASSERT_TRUE(p.ok);
    StkTransc t;
    ASSERT_EQ(stk_transc_create(p.transcMgr, 0, &t), STK_OK);
    StkAddress a;
    ASSERT_EQ(stk_transc_new_address(t, &a), STK_OK);
    ASSERT_EQ(stk_addr_parse(a, "sip:alice@example.org:5070;transport=tcp"), STK_OK);
    // "alice" needs 5 characters and a terminator, so 5 is one byte short and 6 just fits. A
    // buffer that is too small receives an empty string, not a cut-off name.
    struct Case {
        size_t size;
        int rv;
        const char *text;
    } cases[] = {{0, STK_ERR_BUFFER_TOO_SMALL, ""}, {5, STK_ERR_BUFFER_TOO_SMALL, ""}, {6, STK_OK, "alice"}, {64, STK_OK, "alice"}};
    for (const Case &c : cases) {
        char buf[64];
        // Filled with a known letter so that the zero-size case can show the buffer was left
        // untouched.
        memset(buf, 'x', sizeof(buf));
        size_t needed = 0;
        EXPECT_EQ(stk_addr_get_user(a, buf, c.size, &needed), c.rv) << c.size;
        // The needed length is reported on success as well as on failure, and it counts the
        // terminator.
        EXPECT_EQ(needed, 6u) << c.size;
        if (c.size) EXPECT_STREQ(buf, c.text) << c.size;
        else EXPECT_EQ(buf[0], 'x') << "a zero-size buffer was written";
    }
    int32_t port;
    StkTransport_e tr;
    EXPECT_EQ(stk_addr_get_port(a, &port), STK_OK);
    EXPECT_EQ(port, 5070);
    EXPECT_EQ(stk_addr_get_transport(a, &tr), STK_OK);
    EXPECT_EQ(tr, STK_TRANSPORT_TCP);
    // A line break inside the URI would begin a header of its own once written into a message, so
    // parsing has to fail.
    EXPECT_EQ(stk_addr_parse(a, "sip:bob@host\r\nX-Evil: 1"), STK_ERR_PARSE);
}

TEST(Headers, ValuesThatWouldBreakTheMessageAreRefused) {
    Peer p;
    ASSERT_TRUE(p.ok);
    StkMsg msg = p.NewMessage();
    ASSERT_NE(msg, nullptr);
    StkHeader h;
    ASSERT_EQ(stk_other_header_construct_in_msg(msg, &h), STK_OK);
    EXPECT_EQ(stk_other_header_set_name(h, "X-Phone-MAC"), STK_OK);
    // A SIP header name is a token and may not hold a space.
    EXPECT_EQ(stk_other_header_set_name(h, "X Bad"), STK_ERR_BAD_PARAM);
    // The line break would end this header and let the rest of the value pass as a Via header.
    EXPECT_EQ(stk_other_header_set_value(h, "00:11\r\nVia: x"), STK_ERR_BAD_PARAM);
    EXPECT_EQ(stk_other_header_set_value(h, "00:11:22:33:44:55"), STK_OK);
    StkHeader found;
    // SIP header names ignore case, so the lower-case spelling must find the header set above.
    ASSERT_EQ(stk_msg_find_other(msg, "x-phone-mac", 0, &found), STK_OK);
    char v[32];
    EXPECT_EQ(stk_other_header_get_value(found, v, sizeof(v), nullptr), STK_OK);
    EXPECT_STREQ(v, "00:11:22:33:44:55");
    // Index 1 asks for a second header of that name. Its absence also shows that the refused calls
    // added none.
    EXPECT_EQ(stk_msg_find_other(msg, "x-phone-mac", 1, &found), STK_ERR_NOT_FOUND);
}

// Builds a two-part body at the sender and splits it at the receiver.
TEST(Multipart, PartsSurviveTheWire) {
    Peer server, client;
    ASSERT_TRUE(server.ok && client.ok);
    server.take["INFO"] = 0;  // answered below, after the body was read
    StkTransc t;
    ASSERT_EQ(stk_transc_create(client.transcMgr, 0, &t), STK_OK);
    StkMsg msg;
    StkBody body;
    StkContentType ct;
    stk_transc_get_outbound_msg(t, &msg);
    stk_body_construct_in_msg(msg, &body);
    stk_ctype_construct_in_body(body, &ct);
    stk_ctype_set_media_type(ct, STK_MEDIA_MULTIPART, nullptr);
    stk_ctype_set_subtype(ct, STK_SUBTYPE_MIXED, nullptr);
    // The body's type is set to multipart/mixed first; the boundary is the text that will separate
    // the parts on the wire.
    ASSERT_EQ(stk_ctype_set_boundary(ct, "b0undary"), STK_OK);
    // atTail decides whether a part goes behind the existing ones or in front of them. The second
    // entry uses 0, so it ends up ahead of the first and the receiver must see the two reversed.
    struct PartCase {
        int atTail;
        StkMediaType_e type;
        StkMediaSubtype_e sub;
        const char *subText;
        const char *text;
    } parts[] = {{1, STK_MEDIA_APPLICATION, STK_SUBTYPE_SDP, nullptr, "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\n"},
                 {0, STK_MEDIA_APPLICATION, STK_SUBTYPE_OTHER, "pidf+xml", "<presence/>"}};
    for (const PartCase &pc : parts) {
        StkBodyPart part;
        StkBody pb;
        StkContentType pct;
        ASSERT_EQ(stk_body_add_part(body, pc.atTail, &part), STK_OK);
        stk_part_set_text(part, pc.text);
        stk_part_get_body(part, &pb);
        stk_ctype_construct_in_body(pb, &pct);
        stk_ctype_set_media_type(pct, pc.type, nullptr);
        // A subtype without a constant of its own goes in as STK_SUBTYPE_OTHER together with its
        // text; for a known one the text stays null.
        stk_ctype_set_subtype(pct, pc.sub, pc.subText);
        stk_part_set_disposition(part, STK_DISPOSITION_SESSION, STK_HANDLING_REQUIRED);
    }
    stk_transc_set_to_text(t, "To:<sip:200@127.0.0.1>");
    stk_transc_set_from_text(t, "From:<sip:100@127.0.0.1>");
    StkAddress ru;
    stk_transc_new_address(t, &ru);
    stk_addr_parse(ru, ("sip:200@127.0.0.1:" + std::to_string(server.udpPort)).c_str());
    ASSERT_EQ(stk_transc_request(t, "INFO", ru), STK_OK);

    StkTransc got = nullptr;
    stktest::PollBoth(client, server, [&] {
        // The server's handle is picked up from the event, since the received message is reached
        // through that transaction and not through the client's.
        if (const stktest::Event *e = server.Find(STK_TRANSC_STATE_GENERAL_REQUEST_RCVD)) got = e->transc;
        return got != nullptr;
    });
    ASSERT_NE(got, nullptr);
    StkMsg rmsg;
    StkBody rbody;
    ASSERT_EQ(stk_transc_get_received_msg(got, &rmsg), STK_OK);
    ASSERT_EQ(stk_msg_get_body(rmsg, &rbody), STK_OK);
    // The received text has to be split before parts can be fetched by index.
    ASSERT_EQ(stk_body_parse_parts(rbody), STK_OK);
    // The head part was added last.
    const PartCase *order[] = {&parts[1], &parts[0]};
    for (uint32_t i = 0; i < 2; i++) {
        StkBodyPart part;
        ASSERT_EQ(stk_body_get_part(rbody, i, &part), STK_OK);
        char text[256];
        ASSERT_EQ(stk_part_get_text(part, text, sizeof(text), nullptr), STK_OK);
        // The session description ends in a line break of its own. Comparing the whole text shows
        // that it survives and that the break in front of the boundary is not added to it.
        EXPECT_STREQ(text, order[i]->text);
        StkBody pb;
        StkContentType pct;
        stk_part_get_body(part, &pb);
        ASSERT_EQ(stk_body_get_content_type(pb, &pct), STK_OK);
        StkMediaSubtype_e sub;
        stk_ctype_get_subtype(pct, &sub);
        EXPECT_EQ(sub, order[i]->sub);
    }
    StkBodyPart none;
    EXPECT_EQ(stk_body_get_part(rbody, 2, &none), STK_ERR_NOT_FOUND);
}

// Every transaction ends: answered ones after their linger time, a request
// the application took and never answered after the request time-out.
TEST(Lifetime, ServerTransactionsEndAndFreeTheirSlots) {
    // With the stepped clock, several seconds of timer time pass without real waiting.
    stk_engine_clock_stepped(1);
    Peer p(100, 400, false);
    ASSERT_TRUE(p.ok);
    p.take["MESSAGE"] = 0;  // taken, never answered
    p.take["INFO"] = 200;
    StkTransportAddr_t from{};
    from.transport = STK_TRANSPORT_UDP;
    strcpy(from.addr, "127.0.0.1");
    from.port = 9;
    for (const char *method : {"MESSAGE", "INFO"}) {
        // The method name goes into the branch and the Call-ID, so the two requests form two
        // separate transactions. The z9hG4bK prefix is the one SIP requires of a branch.
        std::string m = std::string(method) + " sip:200@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:9;branch=z9hG4bK" +
                        method + "\r\nFrom: <sip:a@b>;tag=1\r\nTo: <sip:200@127.0.0.1>\r\nCall-ID: " + method +
                        "\r\nCSeq: 1 " + method + "\r\nContent-Length: 0\r\n\r\n";
        // Messages are handed straight to the engine, so no sending socket is needed.
        ASSERT_EQ(stk_engine_input(p.stack, m.data(), m.size(), &from), STK_OK);
    }
    stk_stack_poll(p.stack, 0);
    StkResourceCount_t rc;
    ASSERT_EQ(stk_stack_get_resources(p.stack, STK_RES_TRANSACTIONS, &rc), STK_OK);
    EXPECT_EQ(rc.inUse, 2u);
    // Up to 70 steps of 100 ms make 7000 ms, which covers 64*T1 = 6400 for the T1 of 100 used
    // here. The loop stops early once no slot is in use.
    for (int i = 0; i < 70 && rc.inUse; i++) {
        stk_engine_clock_advance(100);
        stk_stack_poll(p.stack, 0);
        stk_stack_get_resources(p.stack, STK_RES_TRANSACTIONS, &rc);
    }
    stk_engine_clock_stepped(0);
    EXPECT_EQ(rc.inUse, 0u);
    // The high-water mark stays at 2 after both slots have been given back.
    EXPECT_EQ(rc.maxUsed, 2u);
    // Collected by method, so the check does not depend on which transaction ends first.
    std::map<std::string, StkTranscReason_e> ended;
    for (auto &e : p.events)
        if (e.state == STK_TRANSC_STATE_TERMINATED) ended[e.method] = e.reason;
    EXPECT_EQ(ended["MESSAGE"], STK_TRANSC_REASON_TIME_OUT);
    EXPECT_EQ(ended["INFO"], STK_TRANSC_REASON_NORMAL_TERMINATION);
}

// Builds one complete request without a body. The number n goes into the branch, the From tag and
// the Call-ID, so different numbers give different transactions. Text in extra stands in front of
// Content-Length and must end with its own line break.
std::string Options(int n, const std::string &extra = "") {
    std::string id = std::to_string(n);
    return "OPTIONS sip:200@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/TCP 127.0.0.1:9;branch=z9hG4bKtcp" + id +
           "\r\nFrom: <sip:a@b>;tag=" + id + "\r\nTo: <sip:200@127.0.0.1>\r\nCall-ID: tcp" + id + "\r\nCSeq: 1 OPTIONS\r\n" +
           extra + "Content-Length: 0\r\n\r\n";
}

struct StreamCase {
    const char *name;
    std::vector<std::string> writes;  // written one after the other
    int answers;                      // 200 responses expected back
    bool closed;                      // the phone drops the connection
};

class StreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamTest, MessagesAreFramedByContentLength) {
    Peer phone;
    ASSERT_TRUE(phone.ok);
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(phone.tcpPort);
    ASSERT_EQ(connect(fd, (sockaddr *)&sa, sizeof(sa)), 0);
    for (const std::string &w : GetParam().writes) {
        // MSG_NOSIGNAL turns a write to a dropped connection into an error the assertion can
        // report; the signal would otherwise end the whole test program.
        ASSERT_EQ(send(fd, w.data(), w.size(), MSG_NOSIGNAL), (ssize_t)w.size());
        // Polling between the writes lets the phone read them one by one, so a message cut in two
        // really is incomplete for a while.
        for (int i = 0; i < 3; i++) stk_stack_poll(phone.stack, 5);
    }
    std::string in;
    bool closed = false;
    phone.PollUntil([&] {
        char buf[4096];
        ssize_t n;
        while ((n = recv(fd, buf, sizeof(buf), MSG_DONTWAIT)) > 0) in.append(buf, (size_t)n);
        // A result of 0 is an orderly close. A reset can come instead when the other side closes
        // with data still unread, so both count as dropped.
        if (n == 0 || (n < 0 && errno == ECONNRESET)) closed = true;
        size_t count = 0;
        // Stepping one character past a match is enough to go on to the next response, since the
        // searched text cannot overlap itself.
        for (size_t pos = 0; (pos = in.find("SIP/2.0 200", pos)) != std::string::npos; pos++) count++;
        return closed || (int)count == GetParam().answers;
    }, 100, 5);
    close(fd);
    size_t count = 0;
    for (size_t pos = 0; (pos = in.find("SIP/2.0 200", pos)) != std::string::npos; pos++) count++;
    EXPECT_EQ((int)count, GetParam().answers) << in;
    EXPECT_EQ(closed, GetParam().closed);
}

// The split at 40 falls right after "Via: ": the request line takes 33 characters, its line end 2
// and the header name with its space 5. The bare line breaks around the fourth request must be
// skipped without an answer. In the last case the announced length alone makes the phone drop the
// connection, as no body is ever sent.
INSTANTIATE_TEST_SUITE_P(
    Tcp, StreamTest,
    ::testing::Values(
        StreamCase{"SplitAcrossWrites", {Options(1).substr(0, 40), Options(1).substr(40)}, 1, false},
        StreamCase{"TwoInOneWrite", {Options(2) + Options(3)}, 2, false},
        StreamCase{"KeepAliveBetween", {"\r\n\r\n" + Options(4) + "\r\n\r\n", Options(5)}, 2, false},
        StreamCase{"LongerThanTheLimit", {Options(6, "X-Pad: " + std::string(70000, 'a') + "\r\n")}, 0, true},
        StreamCase{"ContentLengthBeyondTheLimit",
                   {"OPTIONS sip:200@127.0.0.1 SIP/2.0\r\nContent-Length: 99999999\r\n\r\n"}, 0, true}),
    [](const auto &info) { return std::string(info.param.name); });

// A Content-Type handle goes with its object: replaced in its body, or with
// the body itself.
TEST(Lifetime, ReplacedContentTypeHandlesAreRefused) {
    Peer p;
    ASSERT_TRUE(p.ok);
    StkMsg msg = p.NewMessage();
    ASSERT_NE(msg, nullptr);
    StkBody body;
    StkContentType first, second;
    ASSERT_EQ(stk_body_construct_in_msg(msg, &body), STK_OK);
    ASSERT_EQ(stk_ctype_construct_in_body(body, &first), STK_OK);
    // A second construct in the same body replaces the first object, which ends the first handle
    // and leaves the new one valid.
    ASSERT_EQ(stk_ctype_construct_in_body(body, &second), STK_OK);
    StkMediaType_e type;
    EXPECT_EQ(stk_ctype_get_media_type(first, &type), STK_ERR_NOT_FOUND);
    EXPECT_EQ(stk_ctype_get_media_type(second, &type), STK_OK);
    // Replacing the body takes its Content-Type along, although that object was never replaced
    // itself.
    ASSERT_EQ(stk_body_construct_in_msg(msg, &body), STK_OK);
    EXPECT_EQ(stk_ctype_get_media_type(second, &type), STK_ERR_NOT_FOUND);
}

// A handler may destroy the stack; the poll that called it returns safely.
TEST(Lifetime, HandlerDestroysTheStack) {
    // Static so that the captureless handler can reach the stack it destroys and count its own
    // calls.
    static StkStack stack;
    static int calls;
    calls = 0;
    phonetest::TempPhoneRoot root;
    StkStackCfg_t cfg;
    stk_stack_cfg_defaults(&cfg, sizeof(cfg));
    strcpy(cfg.udpAddr, "127.0.0.1");
    cfg.udpPort = 0;
    ASSERT_EQ(stk_stack_construct(&cfg, sizeof(cfg), &stack), STK_OK);
    StkTranscMgr mgr;
    stk_stack_get_transc_mgr(stack, &mgr);
    StkTranscHandlers_t h{};
    h.stateChanged = [](StkTransc, StkAppHandle, StkTranscState_e, StkTranscReason_e) {
        calls++;
        // Runs inside the poll below, so the engine must not touch the stack again once the
        // handler returns.
        EXPECT_EQ(stk_stack_destruct(stack), STK_OK);
    };
    stk_transc_mgr_set_handlers(mgr, &h, sizeof(h));
    SilentPeer target;
    StkTransc t;
    StkAddress ru;
    ASSERT_EQ(stk_transc_create(mgr, 0, &t), STK_OK);
    stk_transc_new_address(t, &ru);
    stk_addr_parse(ru, ("sip:9@127.0.0.1:" + std::to_string(target.port())).c_str());
    ASSERT_EQ(stk_transc_request(t, "OPTIONS", ru), STK_OK);
    // Still a success, because the stack existed when the poll began. The single call shows that
    // no later state was delivered after the destruct.
    EXPECT_EQ(stk_stack_poll(stack, 0), STK_OK);
    EXPECT_EQ(calls, 1);
    // The next poll gets the stale stack handle and must refuse it, as must the transaction that
    // went down with the stack.
    EXPECT_EQ(stk_stack_poll(stack, 0), STK_ERR_NOT_FOUND);
    StkTranscState_e st;
    EXPECT_EQ(stk_transc_get_state(t, &st), STK_ERR_NOT_FOUND);
}

// A retransmitted request is absorbed by its transaction: the application
// sees it once, the peer gets the final response again.
TEST(Datagrams, RetransmittedRequestIsAnsweredAgainNotDeliveredAgain) {
    Peer phone;
    ASSERT_TRUE(phone.ok);
    phone.take["INFO"] = 200;
    uint16_t port = 0;
    int fd = stktest::BoundLoopback(SOCK_DGRAM, &port);
    // The Via header names the port of the test's own socket, so the answers come back to it. Both
    // copies are the same bytes with the same branch, which is what makes the second a
    // retransmission.
    std::string req = "INFO sip:200@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:" + std::to_string(port) +
                      ";branch=z9hG4bKagain\r\nFrom: <sip:pbx@127.0.0.1>;tag=p\r\nTo: <sip:200@127.0.0.1>\r\n"
                      "Call-ID: again\r\nCSeq: 5 INFO\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\nKEY1";
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(phone.udpPort);
    std::vector<std::string> answers;
    for (int copy = 0; copy < 2; copy++) {
        ASSERT_EQ(sendto(fd, req.data(), req.size(), 0, (sockaddr *)&to, sizeof(to)), (ssize_t)req.size());
        phone.PollUntil([&] {
            char buf[2048];
            ssize_t n;
            while ((n = recv(fd, buf, sizeof(buf), MSG_DONTWAIT)) > 0) answers.emplace_back(buf, (size_t)n);
            // The first copy waits for one answer and the second for two, so the repeat leaves
            // only after the request has been answered once.
            return (int)answers.size() > copy;
        }, 100, 5);
    }
    close(fd);
    ASSERT_EQ(answers.size(), 2u);
    // Equal to the last byte, including whatever the phone itself put into the answer, so the
    // first response was repeated and no new one was made.
    EXPECT_EQ(answers[0], answers[1]) << "the repeated answer differs";
    EXPECT_EQ(answers[0].compare(0, 15, "SIP/2.0 200 OK\r"), 0) << answers[0];
    int delivered = 0;
    // The comparison adds 1 for a delivered request and 0 for other events.
    for (auto &e : phone.events) delivered += e.state == STK_TRANSC_STATE_GENERAL_REQUEST_RCVD;
    EXPECT_EQ(delivered, 1);
    ASSERT_EQ(phone.bodies.size(), 1u);
    EXPECT_EQ(phone.bodies[0], "KEY1");
}

// A UDP port is the stack's alone: asked for one another socket holds
// (another stack's, or one that allows sharing) it is not built, so no
// stack gets messages meant for the other.
TEST(Datagrams, APortInUseIsNotShared) {
    Peer first;
    ASSERT_TRUE(first.ok);
    uint16_t sharing = 0;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    int one = 1;
    // On Linux two UDP sockets that both set this option can hold the same port. The stack's bind
    // therefore fails here only as long as the stack does not set it too.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    // The port in the zeroed address is 0, so the system picks a free one, and getsockname then
    // reads back which.
    ASSERT_EQ(bind(fd, (sockaddr *)&sa, sizeof sa), 0);
    getsockname(fd, (sockaddr *)&sa, &len);
    sharing = ntohs(sa.sin_port);
    const struct {
        const char *holder;
        uint16_t port;
    } cases[] = {{"another stack", first.udpPort}, {"a socket that allows sharing", sharing}};
    for (const auto &c : cases) {
        StkStackCfg_t cfg;
        stk_stack_cfg_defaults(&cfg, sizeof(cfg));
        strcpy(cfg.udpAddr, "127.0.0.1");
        cfg.udpPort = c.port;
        // With TCP off, a taken TCP port cannot be the cause of the failure, which leaves the UDP
        // bind under test.
        cfg.tcpEnabled = 0;
        StkStack second = nullptr;
        int rv = stk_stack_construct(&cfg, sizeof(cfg), &second);
        EXPECT_NE(rv, STK_OK) << c.holder << " shares port " << c.port;
        if (rv == STK_OK) stk_stack_destruct(second);
    }
    close(fd);
}

TEST(Datagrams, MalformedInputIsDropped) {
    Peer p;
    ASSERT_TRUE(p.ok);
    // The application claims INFO, so one of the broken INFO requests getting through would show
    // up as a received request.
    p.take["INFO"] = 200;
    StkTransportAddr_t from{};
    from.transport = STK_TRANSPORT_UDP;
    strcpy(from.addr, "127.0.0.1");
    from.port = 9;
    const char *inputs[] = {
        "",
        "\r\n\r\n",
        "INFO sip:x SIP/2.0\r\n\r\n",  // no Via, Call-ID, CSeq
        "SIP/2.0 200 OK\r\nVia: SIP/2.0/UDP 1.2.3.4;branch=z9hG4bKx\r\nFrom: <sip:a@b>;tag=1\r\nTo: <sip:a@b>\r\n"
        "Call-ID: 1\r\nCSeq: 1 INFO\r\nContent-Length: 0\r\n\r\n",  // a response nobody waits for
        "INFO sip:x@y SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:9;branch=z9hG4bK1\r\nFrom: <sip:a@b>;tag=1\r\n"
        "To: <sip:x@y>\r\nCall-ID: 1\r\nCSeq: 1 INFO\r\nContent-Length: 99999\r\n\r\nshort",
    };
    // Dropping bad input is not an error for the caller: even an empty datagram is accepted with
    // STK_OK. The last input announces 99999 bytes and carries 5, and in a datagram the rest can
    // never follow.
    for (const char *in : inputs) EXPECT_EQ(stk_engine_input(p.stack, in, strlen(in), &from), STK_OK);
    stk_stack_poll(p.stack, 0);
    for (auto &e : p.events) EXPECT_NE(e.state, STK_TRANSC_STATE_GENERAL_REQUEST_RCVD) << "malformed request taken";
}

}  // namespace

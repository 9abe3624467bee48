// The engine against itself on 127.0.0.1: out-of-dialog round trips,
// retransmission timing on a stepped clock, time-outs, text getters and
// multipart bodies.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Peer.h"

using stktest::Peer;

namespace {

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
    if (c.appAnswer) server.take[c.method] = c.appAnswer;
    uint16_t port = c.transport == STK_TRANSPORT_TCP ? server.tcpPort : server.udpPort;
    std::string uri = "sip:200@127.0.0.1:" + std::to_string(port);
    Peer::Current() = &client;
    StkTransc t = client.Send(c.method, uri, "key=5", c.transport);
    ASSERT_NE(t, nullptr);
    stktest::PollBoth(client, server, [&] { return client.Find(STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD) != nullptr; });
    const stktest::Event *e = client.Find(STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, c.expected);
    EXPECT_EQ(e->method, c.method);
    if (c.appAnswer) {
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
    EXPECT_EQ(stk_transc_get_state(t, &st), STK_ERR_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, RoundTripTest,
    ::testing::Values(RoundTrip{"INFO", STK_TRANSPORT_UDP, 200, 200}, RoundTrip{"INFO", STK_TRANSPORT_TCP, 200, 200},
                      RoundTrip{"OPTIONS", STK_TRANSPORT_UDP, 0, 200}, RoundTrip{"OPTIONS", STK_TRANSPORT_TCP, 0, 200},
                      RoundTrip{"OPTIONS", STK_TRANSPORT_UDP, 487, 487}, RoundTrip{"INFO", STK_TRANSPORT_UDP, 0, 501},
                      RoundTrip{"NOTIFY", STK_TRANSPORT_TCP, 501, 501}));

// A UDP socket that never answers, or answers 100 Trying to the first request.
class SilentPeer {
public:
    SilentPeer() { fd_ = stktest::BoundLoopback(SOCK_DGRAM, &port_); }
    ~SilentPeer() { close(fd_); }
    uint16_t port() const { return port_; }
    // Datagrams waiting now; answers the first with 100 when asked.
    int Drain(bool trying) {
        int n = 0;
        char buf[4096];
        sockaddr_in from{};
        socklen_t len = sizeof(from);
        ssize_t r;
        while ((r = recvfrom(fd_, buf, sizeof(buf) - 1, MSG_DONTWAIT, (sockaddr *)&from, &len)) > 0) {
            n++;
            buf[r] = 0;
            if (trying && !answered_) {
                answered_ = true;
                std::string req(buf), resp = "SIP/2.0 100 Trying\r\n";
                size_t pos = 0;
                while ((pos = req.find("\r\n", pos)) != std::string::npos) {
                    size_t next = req.find("\r\n", pos + 2);
                    std::string line = req.substr(pos + 2, next - pos - 2);
                    for (const char *h : {"Via:", "From:", "To:", "Call-ID:", "CSeq:"})
                        if (line.compare(0, strlen(h), h) == 0) resp += line + "\r\n";
                    pos += 2;
                    if (line.empty()) break;
                }
                resp += "Content-Length: 0\r\n\r\n";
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

struct Timing {
    uint32_t t1, t2;
    bool trying;                   // the peer answers 100 to the first send
    std::vector<uint32_t> sendsAt;  // clock offsets of every send, up to the time-out
};

class RetransmitTest : public ::testing::TestWithParam<Timing> {
protected:
    void SetUp() override { stk_engine_clock_stepped(1); }
    void TearDown() override { stk_engine_clock_stepped(0); }
};

TEST_P(RetransmitTest, SendsFollowT1AndT2UntilTheTimeOutReachesTheHandler) {
    const Timing &c = GetParam();
    Peer client(c.t1, c.t2, false);
    ASSERT_TRUE(client.ok);
    SilentPeer silent;
    uint64_t start = stk_engine_clock_ms();
    ASSERT_NE(client.Send("OPTIONS", "sip:9@127.0.0.1:" + std::to_string(silent.port())), nullptr);
    std::vector<uint32_t> at;
    for (uint32_t ms = 0; ms <= 64 * c.t1 + 10; ms += 5) {
        stk_stack_poll(client.stack, 0);
        int n = silent.Drain(c.trying);
        for (int i = 0; i < n; i++) at.push_back((uint32_t)(stk_engine_clock_ms() - start));
        if (client.Find(STK_TRANSC_STATE_TERMINATED)) break;
        stk_engine_clock_advance(5);
    }
    EXPECT_EQ(at, c.sendsAt);
    const stktest::Event *term = client.Find(STK_TRANSC_STATE_TERMINATED);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->reason, STK_TRANSC_REASON_TIME_OUT);
    EXPECT_EQ(client.Find(STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, RetransmitTest,
    ::testing::Values(
        // T1 100, T2 400: 100, 200, 400, 400 ... until 64*T1.
        Timing{100, 400, false, {0, 100, 300, 700, 1100, 1500, 1900, 2300, 2700, 3100, 3500, 3900, 4300, 4700, 5100, 5500, 5900, 6300}},
        // T2 == T1: every T1.
        Timing{50, 50, false, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800, 850, 900, 950, 1000, 1050, 1100, 1150, 1200, 1250, 1300, 1350, 1400, 1450, 1500, 1550, 1600, 1650, 1700, 1750, 1800, 1850, 1900, 1950, 2000, 2050, 2100, 2150, 2200, 2250, 2300, 2350, 2400, 2450, 2500, 2550, 2600, 2650, 2700, 2750, 2800, 2850, 2900, 2950, 3000, 3050, 3100, 3150}},
        // A provisional answer (seen at the next poll, 5 ms on): from then on every T2.
        Timing{100, 1000, true, {0, 1005, 2005, 3005, 4005, 5005, 6005}}));

TEST(TextGetter, ReportsTheNeededLength) {
    Peer p;
    ASSERT_TRUE(p.ok);
    StkTransc t;
    ASSERT_EQ(stk_transc_create(p.transcMgr, 0, &t), STK_OK);
    StkAddress a;
    ASSERT_EQ(stk_transc_new_address(t, &a), STK_OK);
    ASSERT_EQ(stk_addr_parse(a, "sip:alice@example.org:5070;transport=tcp"), STK_OK);
    struct Case {
        size_t size;
        int rv;
        const char *text;
    } cases[] = {{0, STK_ERR_BUFFER_TOO_SMALL, ""}, {5, STK_ERR_BUFFER_TOO_SMALL, ""}, {6, STK_OK, "alice"}, {64, STK_OK, "alice"}};
    for (const Case &c : cases) {
        char buf[64];
        memset(buf, 'x', sizeof(buf));
        size_t needed = 0;
        EXPECT_EQ(stk_addr_get_user(a, buf, c.size, &needed), c.rv) << c.size;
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
    EXPECT_EQ(stk_addr_parse(a, "sip:bob@host\r\nX-Evil: 1"), STK_ERR_PARSE);
}

TEST(Headers, ValuesThatWouldBreakTheMessageAreRefused) {
    Peer p;
    ASSERT_TRUE(p.ok);
    StkTransc t;
    ASSERT_EQ(stk_transc_create(p.transcMgr, 0, &t), STK_OK);
    StkMsg msg;
    ASSERT_EQ(stk_transc_get_outbound_msg(t, &msg), STK_OK);
    StkHeader h;
    ASSERT_EQ(stk_other_header_construct_in_msg(msg, &h), STK_OK);
    EXPECT_EQ(stk_other_header_set_name(h, "X-Phone-MAC"), STK_OK);
    EXPECT_EQ(stk_other_header_set_name(h, "X Bad"), STK_ERR_BAD_PARAM);
    EXPECT_EQ(stk_other_header_set_value(h, "00:11\r\nVia: x"), STK_ERR_BAD_PARAM);
    EXPECT_EQ(stk_other_header_set_value(h, "00:11:22:33:44:55"), STK_OK);
    StkHeader found;
    ASSERT_EQ(stk_msg_find_other(msg, "x-phone-mac", 0, &found), STK_OK);
    char v[32];
    EXPECT_EQ(stk_other_header_get_value(found, v, sizeof(v), nullptr), STK_OK);
    EXPECT_STREQ(v, "00:11:22:33:44:55");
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
    ASSERT_EQ(stk_ctype_set_boundary(ct, "b0undary"), STK_OK);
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
        if (const stktest::Event *e = server.Find(STK_TRANSC_STATE_GENERAL_REQUEST_RCVD)) got = e->transc;
        return got != nullptr;
    });
    ASSERT_NE(got, nullptr);
    StkMsg rmsg;
    StkBody rbody;
    ASSERT_EQ(stk_transc_get_received_msg(got, &rmsg), STK_OK);
    ASSERT_EQ(stk_msg_get_body(rmsg, &rbody), STK_OK);
    ASSERT_EQ(stk_body_parse_parts(rbody), STK_OK);
    // The head part was added last.
    const PartCase *order[] = {&parts[1], &parts[0]};
    for (uint32_t i = 0; i < 2; i++) {
        StkBodyPart part;
        ASSERT_EQ(stk_body_get_part(rbody, i, &part), STK_OK);
        char text[256];
        ASSERT_EQ(stk_part_get_text(part, text, sizeof(text), nullptr), STK_OK);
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

TEST(Datagrams, MalformedInputIsDropped) {
    Peer p;
    ASSERT_TRUE(p.ok);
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
    for (const char *in : inputs) EXPECT_EQ(stk_engine_input(p.stack, in, strlen(in), &from), STK_OK);
    stk_stack_poll(p.stack, 0);
    for (auto &e : p.events) EXPECT_NE(e.state, STK_TRANSC_STATE_GENERAL_REQUEST_RCVD) << "malformed request taken";
}

}  // namespace

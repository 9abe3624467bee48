// Torture messages (the fuzz corpus's torture_*.sip, after RFC 4475) sent to
// an engine on loopback over UDP and TCP: the answer each one gets, and
// whether the application or the call legs see it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "LegPeer.h"
#include "fuzz/FuzzKit.h"
#include "phonesys/SysLog.h"

using fuzzkit::HeaderOf;
using stktest::LegPeer;
using stktest::Peer;

namespace {

// Plays raw SIP messages into an engine on loopback and compares what comes back with a table of
// expected answers. Exchange sends one corpus message, polls the engine, and gathers the answers,
// whether the application or a call leg saw the message, and any log line about a drop. The log
// lines live in one shared list, filled by a hook that only the TortureTest fixture installs and
// emptied by Exchange before it polls, so they belong to one message at a time. The remaining
// tests read parsed values through the public getters, try an INVITE without leg handlers, and
// feed odd responses to a waiting client transaction.
std::vector<std::string> &Logs() {
    static std::vector<std::string> lines;
    return lines;
}

// Reads the file in binary so that line ends and odd bytes reach the engine unchanged. Without
// PHONE_SOURCE_DIR the path starts at the current directory. A file that can't be opened gives an
// empty string, which the table test rejects before sending.
std::string Corpus(const std::string &name) {
    const char *src = getenv("PHONE_SOURCE_DIR");
    std::ifstream f(std::string(src ? src : ".") + "/platform/siptk/tests/fuzz/corpus/" + name + ".sip",
                    std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The corpus messages name 127.0.0.1:9 (discard) as their top Via's sent-by.
std::string ToPort(std::string m, uint16_t port) {
    size_t at = m.find("127.0.0.1:9");
    if (at != std::string::npos) m.replace(at, 11, "127.0.0.1:" + std::to_string(port));
    return m;
}

// "SIP/2.0 " takes 8 characters, so in "SIP/2.0 486 Busy" the number starts at offset 8. Anything
// too short to hold a status, such as the empty final of an unanswered message, gives 0, which is
// also how a row says that no final answer is expected.
int Status(const std::string &answer) { return answer.size() > 11 ? atoi(answer.c_str() + 8) : 0; }

std::string Reason(const std::string &answer) {
    // The phrase starts at offset 12, after "SIP/2.0 400 ". For "SIP/2.0 400 Bad" the line ends at
    // 15, which leaves 3 characters.
    size_t eol = answer.find("\r\n");
    return answer.size() > 12 ? answer.substr(12, eol - 12) : "";
}

struct Outcome {
    // Provisional answers are kept here too, in order of arrival.
    std::vector<std::string> answers;
    std::string final;  // the first final answer, if any
    bool delivered = false;
};

// Sends msg to the peer and polls until it is answered, delivered or dropped.
Outcome Exchange(LegPeer &p, const std::string &msg, bool tcp) {
    Outcome out;
    uint16_t port = 0;
    int fd = stktest::BoundLoopback(tcp ? SOCK_STREAM : SOCK_DGRAM, &port);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(tcp ? p.tcpPort : p.udpPort);
    // The socket has to be bound before this, since its port goes into the Via.
    std::string text = ToPort(msg, port);
    if (tcp) {
        EXPECT_EQ(connect(fd, (sockaddr *)&to, sizeof to), 0);
        EXPECT_EQ(send(fd, text.data(), text.size(), 0), (ssize_t)text.size());
    } else {
        EXPECT_EQ(sendto(fd, text.data(), text.size(), 0, (sockaddr *)&to, sizeof to), (ssize_t)text.size());
    }
    // Drops lines logged while the peer was set up, so that the caller counts only those from the
    // polls below.
    Logs().clear();
    std::string stream;
    int after = -1;  // polls left once the outcome is known
    // While the outcome is unknown, after stays at -1 and up to 200 polls run, as for a message
    // that is absorbed silently. Once it is known, after is set to 10 and falls to 9 at the end of
    // that same round, so nine more polls follow. They give a second answer or a late log line the
    // chance to show up.
    for (int i = 0; i < 200 && after != 0; i++, after -= after > 0) {
        stk_stack_poll(p.stack, 2);
        char buf[8192];
        ssize_t n;
        // Ends when nothing is waiting and also when a TCP peer has closed the connection.
        while ((n = recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0) {
            if (!tcp) {
                out.answers.emplace_back(buf, (size_t)n);
                continue;
            }
            // TCP keeps no message boundaries: one read may hold half an answer or two of them.
            // Bytes collect in stream and are cut after each blank line, the rest waiting for the
            // next read. This holds for answers without a body; a body would end up in front of
            // the next answer.
            stream.append(buf, (size_t)n);
            for (size_t end; (end = stream.find("\r\n\r\n")) != std::string::npos; stream.erase(0, end + 4))
                out.answers.push_back(stream.substr(0, end + 4));
        }
        for (auto &a : out.answers)
            if (out.final.empty() && Status(a) >= 200) out.final = a;
        // The peer's events and calls pile up over its whole life, so this flag speaks for the
        // current message alone only when the peer is new.
        for (auto &e : p.events) out.delivered |= e.state == STK_TRANSC_STATE_GENERAL_REQUEST_RCVD;
        out.delivered |= !p.incoming.empty();
        bool dropped = false;
        for (auto &l : Logs()) dropped |= l.find("dropped") != std::string::npos;
        // The test for a negative value keeps the countdown from starting again in each later
        // round.
        if (after < 0 && (!out.final.empty() || out.delivered || dropped)) after = 10;
    }
    close(fd);
    return out;
}

struct Row {
    const char *name;
    int code;            // final answer; 0: none
    const char *reason;  // its phrase ("" when any)
    bool delivered;      // the application or a call leg saw it
    // For a message whose Content-Length exceeds what was sent: a datagram's end shows the error,
    // while on a stream the receiver can only take it as more bytes to come.
    bool udpOnly;
    // Defaults to false, so the shorter rows also demand that no drop is logged.
    bool logged = false;  // dropped with a log line
};

// Fields are given by position. The row for torture_ncl, for example, wants a 400 with the phrase
// "Negative Content-Length" and neither delivery nor a drop line. A row with code 0 that is
// delivered is one that reaches its receiver and gets no final answer during the exchange. The
// code also selects the header checks in the test: those from 400 up apply, except 481.
const Row kRows[] = {
    // Valid messages: they reach the application or a call leg.
    {"torture_wsinv", 481, "", false, false},  // its To tag names no dialog
    {"torture_intmeth", 200, "", true, false},
    {"torture_esc01", 0, "", true, false},
    {"torture_escnull", 200, "", true, false},
    {"torture_esc02", 200, "", true, false},
    {"torture_lwsdisp", 200, "", true, false},
    {"torture_semiuri", 200, "", true, false},
    {"torture_transports", 200, "", true, false},
    {"torture_mpart01", 200, "", true, false},
    {"torture_zeromf", 200, "", true, false},
    {"torture_baddate", 0, "", true, false},  // the Date is not the phone's business
    // Malformed requests: 400 naming the fault, 505.
    {"torture_badinv01", 400, "Empty Parameter in Via", false, false},
    {"torture_clerr", 400, "Content-Length Larger Than Message", false, true},
    {"torture_ncl", 400, "Negative Content-Length", false, false},
    {"torture_scalar02", 400, "CSeq Number Too Large", false, false},
    {"torture_quotbal", 400, "Unterminated Quoted String", false, false},
    {"torture_ltgtruri", 400, "Request-URI in Angle Brackets", false, false},
    {"torture_lwsruri", 400, "Blanks in Request-URI", false, false},
    {"torture_lwsstart", 400, "Blanks in Request-URI", false, false},
    {"torture_escruri", 400, "Headers in Request-URI", false, false},
    {"torture_regbadct", 400, "URI Headers Not Enclosed in <>", false, false},
    {"torture_badaspec", 400, "Spaces Within addr-spec", false, false},
    {"torture_baddn", 400, "Non-token Characters in Display Name", false, false},
    {"torture_badvers", 505, "Version Not Supported", false, false},
    {"torture_mismatch01", 400, "CSeq Method Mismatch", false, false},
    {"torture_mismatch02", 400, "CSeq Method Mismatch", false, false},
    {"torture_multi01", 400, "Multiple To Values", false, false},
    {"torture_nocolon", 400, "Header Line Without Colon", false, false},
    {"torture_difflen", 400, "Differing Content-Length Values", false, false},
    // What a user agent refuses.
    {"torture_unkscm", 416, "Unsupported URI Scheme", false, false},
    {"torture_novelsc", 416, "Unsupported URI Scheme", false, false},
    {"torture_bext01", 420, "Bad Extension", false, false},
    {"torture_invut", 415, "Unsupported Media Type", false, false},
    {"torture_unkenc", 415, "Unsupported Content-Encoding", false, false},
    {"cancel_unmatched", 481, "", false, false},
    // Dropped: responses nobody waits for or that are malformed, requests
    // without Call-ID, ACKs.
    {"torture_scalarlg", 0, "", false, false, true},
    {"torture_bigcode", 0, "", false, false, true},
    {"torture_insuf", 0, "", false, false, true},
    {"ack_unmatched", 0, "", false, false},  // absorbed
    {"ack_badvers", 0, "", false, false, true},
};

class TortureTest : public ::testing::TestWithParam<bool> {
protected:
    // The hook is a plain function pointer, so the lambda can't capture and writes to the shared
    // list instead. TearDown removes it so that later tests don't add to the list.
    void SetUp() override { SysSetLogHook([](const char *line) { Logs().push_back(line); }); }
    void TearDown() override { SysSetLogHook(nullptr); }
};

TEST_P(TortureTest, EachMessageGetsItsAnswer) {
    bool tcp = GetParam();
    for (const Row &row : kRows) {
        if (tcp && row.udpOnly) continue;
        SCOPED_TRACE(row.name);
        // A new peer for each row, so no event or call from the row before counts as delivery. The
        // list of media types is the one expected back in the Accept header of a 415.
        LegPeer p(500, 4000, true, 0, "text/plain, multipart/signed, application/sdp");
        ASSERT_TRUE(p.ok);
        // Methods the application answers with 200. A percent sign is an ordinary character in a
        // SIP method name, so RE%47IST%45R is a different method from REGISTER and needs its own
        // entry. INVITE is left out because the call legs take it.
        for (const char *m : {"OPTIONS", "REGISTER", "MESSAGE", "INFO", "NEWMETHOD", "RE%47IST%45R",
                              "!interesting-Method0123456789_*+`.%indeed'~"})
            p.take[m] = 200;
        std::string msg = Corpus(row.name);
        ASSERT_FALSE(msg.empty());
        Outcome out = Exchange(p, msg, tcp);
        EXPECT_EQ(out.delivered, row.delivered);
        EXPECT_EQ(Status(out.final), row.code) << out.final;
        if (*row.reason) {
            EXPECT_EQ(Reason(out.final), row.reason);
        }
        int drops = 0;
        for (auto &l : Logs()) drops += l.find("dropped") != std::string::npos;
        EXPECT_EQ(drops, row.logged ? 1 : 0);
        // Rows with no final answer, a 200 or a 481 are done here; 400, 415, 416, 420 and 505 go
        // on.
        if (row.code < 400 || row.code == 481) continue;
        // A stateless answer echoes the request's Via, Call-ID and CSeq and tags its To.
        EXPECT_EQ(out.answers.size(), 1u);
        EXPECT_EQ(HeaderOf(out.final, "Via").find("SIP/2.0/"), 0u) << out.final;
        EXPECT_NE(HeaderOf(out.final, "Via").find(" 127.0.0.1:"), std::string::npos) << out.final;
        EXPECT_NE(HeaderOf(out.final, "To").find(";tag="), std::string::npos) << out.final;
        EXPECT_NE(HeaderOf(out.final, "Call-ID"), "") << out.final;
        // Looks for the answer's CSeq value inside the request text, which compares number and
        // method together, in the request's own spelling.
        EXPECT_NE(msg.find(HeaderOf(out.final, "CSeq")), std::string::npos) << out.final;
        if (row.code == 420) {
            EXPECT_EQ(HeaderOf(out.final, "Unsupported"), "nothingSupportsThis, nothingSupportsThisEither");
        }
        if (row.code == 415) {
            // Either header satisfies a 415: a refused body type is met with the types accepted, a
            // refused encoding with identity.
            EXPECT_TRUE(HeaderOf(out.final, "Accept") == "text/plain, multipart/signed, application/sdp" ||
                        HeaderOf(out.final, "Accept-Encoding") == "identity")
                << out.final;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, TortureTest, ::testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "Tcp" : "Udp"); });

// Works with any getter of this signature. The result code is not looked at; the buffer starts
// empty, so a getter that writes nothing yields an empty string.
std::string Text(int (*get)(StkHeader, char *, size_t, size_t *), StkHeader h) {
    char buf[512] = "";
    get(h, buf, sizeof buf, nullptr);
    return buf;
}

// The valid torture messages arrive with the values their odd syntax carries.
TEST(Torture, ValidMessagesReachTheApplicationIntact) {
    LegPeer p;
    ASSERT_TRUE(p.ok);
    std::string wsinv = Corpus("torture_wsinv");
    size_t tag = wsinv.find(";   tag    = 1918181833n");  // a new call rather than one in a dialog
    ASSERT_NE(tag, std::string::npos);
    // The 24 characters are exactly the parameter searched for above, from its semicolon to the
    // final n. With the tag left in, the same message gets 481, as its table row says.
    wsinv.erase(tag, 24);
    Outcome out = Exchange(p, wsinv, false);
    ASSERT_EQ(p.incoming.size(), 1u);
    StkMsg msg;
    ASSERT_EQ(stk_leg_get_received_msg(p.incoming[0], &msg), STK_OK);
    StkHeader h;
    ASSERT_EQ(stk_msg_get_header(msg, STK_HDR_FROM, 0, &h), STK_OK);
    // The literal stands for three backslashes and a quote after the name: the surrounding quotes
    // are gone, but the escapes inside are left as they were sent.
    EXPECT_EQ(Text(stk_party_header_get_display_name, h), "J Rosenberg \\\\\\\"");
    ASSERT_EQ(stk_msg_get_header(msg, STK_HDR_CONTACT, 0, &h), STK_OK);  // written "m:"
    StkAddress contact;
    ASSERT_EQ(stk_contact_get_address(h, &contact), STK_OK);
    char host[64] = "";
    stk_addr_get_host(contact, host, sizeof host, nullptr);
    EXPECT_STREQ(host, "example.com");
    ASSERT_EQ(stk_msg_find_other(msg, "NewFangledHeader", 0, &h), STK_OK);
    // The value is folded over several lines in the message; each fold is expected back as a
    // single space.
    EXPECT_EQ(Text(stk_other_header_get_value, h), "newfangled value continued newfangled value");
    EXPECT_EQ(stk_msg_get_header(msg, STK_HDR_VIA, 2, &h), STK_OK);  // three Vias, two of them as "v:"
    char body[512] = "";
    ASSERT_EQ(stk_msg_get_body_text(msg, body, sizeof body, nullptr), STK_OK);
    EXPECT_EQ(std::string(body).substr(0, 5), "v=0\r\n");

    p.take["!interesting-Method0123456789_*+`.%indeed'~"] = 200;
    out = Exchange(p, Corpus("torture_intmeth"), false);
    ASSERT_TRUE(out.delivered);
    StkTransc t = nullptr;
    for (auto &e : p.events)
        if (e.state == STK_TRANSC_STATE_GENERAL_REQUEST_RCVD) t = e.transc;
    ASSERT_EQ(stk_transc_get_received_msg(t, &msg), STK_OK);
    char method[64] = "";
    stk_msg_get_method_text(msg, method, sizeof method, nullptr);
    EXPECT_STREQ(method, "!interesting-Method0123456789_*+`.%indeed'~");
    ASSERT_EQ(stk_msg_get_header(msg, STK_HDR_FROM, 0, &h), STK_OK);
    EXPECT_EQ(Text(stk_party_header_get_display_name, h), "token1~` token2'+_ token3*%!.-");
}

// INVITE and CANCEL belong to the call legs: without leg handlers an INVITE
// gets 501 and the application's transaction handlers never see it.
TEST(Torture, InviteWithoutCallLegsGets501) {
    Peer p;
    ASSERT_TRUE(p.ok);
    // Would make the application answer 200 if it were shown the INVITE, so a 501 together with an
    // empty event list proves that it was not.
    p.take["INVITE"] = 200;
    uint16_t port = 0;
    int fd = stktest::BoundLoopback(SOCK_DGRAM, &port);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(p.udpPort);
    // In the table this message reaches a call leg and draws no final answer, so the 501 here
    // comes from the lack of leg handlers.
    std::string text = ToPort(Corpus("torture_baddate"), port);
    sendto(fd, text.data(), text.size(), 0, (sockaddr *)&to, sizeof to);
    std::string answer;
    p.PollUntil([&] {
        char buf[4096];
        ssize_t n;
        // Provisional answers are read and passed over; only a status of 200 or more ends the
        // wait.
        while ((n = recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0)
            if (Status(std::string(buf, (size_t)n)) >= 200) answer.assign(buf, (size_t)n);
        return !answer.empty();
    }, 100, 5);
    close(fd);
    EXPECT_EQ(Status(answer), 501) << answer;
    EXPECT_TRUE(p.events.empty());
}

// Responses with an unusual reason phrase or none reach the waiting
// transaction; a malformed one for it is dropped and the transaction waits on.
TEST(Torture, UnusualResponsesReachTheirTransaction) {
    Peer p;
    ASSERT_TRUE(p.ok);
    uint16_t port = 0;
    int fd = fuzzkit::LoopbackUdp(&port);
    // Here the engine is the client, and the test's socket plays the server that answers it.
    ASSERT_NE(p.Send("OPTIONS", "sip:200@127.0.0.1:" + std::to_string(port)), nullptr);
    std::string req;
    ASSERT_TRUE(p.PollUntil([&] {
        char buf[4096];
        ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) req.assign(buf, (size_t)n);
        return !req.empty();
    }, 100, 5));
    // A response finds its client transaction by the Via branch and the CSeq method, so these are
    // copied from the request as received. All three answers below thus aim at the same
    // transaction and differ only in their status line.
    std::string same = "Via: " + HeaderOf(req, "Via") + "\r\nFrom: " + HeaderOf(req, "From") +
                       "\r\nTo: " + HeaderOf(req, "To") + ";tag=t1\r\nCall-ID: " + HeaderOf(req, "Call-ID") +
                       "\r\nCSeq: " + HeaderOf(req, "CSeq") + "\r\nContent-Length: 0\r\n\r\n";
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(p.udpPort);
    auto answer = [&](const std::string &status) {
        std::string m = status + "\r\n" + same;
        sendto(fd, m.data(), m.size(), 0, (sockaddr *)&to, sizeof to);
        for (int i = 0; i < 10; i++) stk_stack_poll(p.stack, 2);
    };
    answer("SIP/2.0 100 ");  // no reason phrase
    EXPECT_NE(p.Find(STK_TRANSC_STATE_GENERAL_PROCEEDING), nullptr);
    // The number is 2 to the power 32 plus 5, so a parser that let it wrap in 32 bits would see 5.
    // No final response may be reported for it.
    answer("SIP/2.0 4294967301 better not break the receiver");
    EXPECT_EQ(p.Find(STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD), nullptr);
    // The phrase holds punctuation and UTF-8 bytes beyond ASCII. That it arrives as a 200 also
    // shows that the malformed answer before it did not end the transaction.
    answer("SIP/2.0 200 = 2**3 * 5**2 \xd0\xbd\xd0\xbe \xd1\x81\xd1\x82\xd0\xbe");
    const stktest::Event *e = p.Find(STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 200);
    close(fd);
}

}  // namespace

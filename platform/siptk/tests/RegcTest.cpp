// Registration clients against a scripted registrar socket on 127.0.0.1,
// on the stepped clock: response outcomes, Call-ID and CSeq, digest
// answers and DNS fail-over.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <regex>

#include "Internal.h"
#include "Peer.h"

using stktest::DnsPeer;
using stktest::Peer;

namespace {

// Drives registration clients of the stack through real UDP and TCP sockets and checks what they
// send and report. The fixture creates one client, whose state handler pushes every state except
// REGISTERING into the list behind Events(). Each network test fills the client with Prepare,
// registers, and reads what arrives at a Registrar; it may script a reply before waiting for the
// n-th outcome. Stack, registrar and test share one thread, so nothing moves unless a loop polls
// the stack, and protocol time passes only when that loop steps the clock. The list is shared by
// all stacks of a test, so indices into it count outcomes since the last clear.
struct RegEvent {
    StkRegcState_e state;
    StkRegcReason_e reason;
};

// One list for the whole process: the state handlers are captureless lambdas turned into function
// pointers, so they cannot carry a fixture or a local vector. SetUp empties it before each test.
std::vector<RegEvent> &Events() {
    static std::vector<RegEvent> e;
    return e;
}

// Lower-case hex MD5 of the text. It serves both as the stack's MD5 handler and to compute the
// expected digests, so the tests check which strings the stack hashes, not the hash itself.
std::string Md5Hex(const std::string &text) {
    unsigned char d[16];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), d, &n, EVP_md5(), nullptr);
    char hex[33];
    // Each round writes two digits and a terminator that the next round overwrites. The last one,
    // i = 15, writes at offset 30 and ends the string at hex[32], which is why the array holds 33.
    for (int i = 0; i < 16; i++) snprintf(hex + 2 * i, 3, "%02x", d[i]);
    return hex;
}

// Authenticator handlers of the test: user "100", password "pw\"1".
void InstallAuth(StkStack stack, bool withMd5 = true) {
    StkAuthMgr auth;
    stk_stack_get_auth_mgr(stack, &auth);
    StkAuthHandlers_t h{};
    h.getSharedSecret = [](StkAuthMgr, void *, StkAuthObjKind_e kind, const StkPoolRef *, StkPoolRef *user,
                           StkPoolRef *password) {
        // For any other kind of object the user and password stay unset.
        if (kind != STK_AUTH_OBJ_REG_CLIENT) return;
        // The lengths count the terminating NUL: the user is the four characters 10"0 plus one,
        // the password two plus one. The quote inside the user name is deliberate input for the
        // escaping check in the digest test.
        stk_pool_append(user, "10\"0", 5);
        stk_pool_append(password, "pw", 3);
    };
    if (withMd5)
        h.md5 = [](StkAuthMgr, const StkPoolRef *in, uint32_t len, StkPoolRef *out) {
            // The pool string is copied into flat memory first, and exactly len bytes of it are
            // hashed. The result goes back as 32 hex digits and a NUL.
            char buf[512];
            stk_pool_copy_out(in, buf, sizeof buf, nullptr);
            std::string hex = Md5Hex(std::string(buf, len));
            stk_pool_append(out, hex.c_str(), hex.size() + 1);
        };
    stk_auth_set_handlers(auth, &h, sizeof h);
}

// A UDP socket standing in for the registrar.
class Registrar {
public:
    Registrar() { fd_ = stktest::BoundLoopback(SOCK_DGRAM, &port_); }
    ~Registrar() { close(fd_); }
    uint16_t port() const { return port_; }

    // Polls the stack until a request arrives here (stepping the clock 5 ms a round).
    std::string Receive(StkStack stack, int rounds = 200) {
        for (int i = 0; i < rounds; i++) {
            stk_stack_poll(stack, 0);
            char buf[8192];
            socklen_t len = sizeof from_;
            // The read must not block, since this same thread has to poll the stack before
            // anything can arrive. The sender's address is kept in from_ for Reply.
            ssize_t n = recvfrom(fd_, buf, sizeof buf - 1, MSG_DONTWAIT, (sockaddr *)&from_, &len);
            if (n > 0) return std::string(buf, (size_t)n);
            usleep(500);
            stk_engine_clock_advance(5);
        }
        return "";
    }

    // Answers the sender of the last datagram read, so Receive must have succeeded before. The
    // headers that tie a response to its transaction are copied from the request, and To gains a
    // fixed tag. Lines passed in extra must each end in CRLF, because Content-Length is appended
    // directly behind them.
    void Reply(const std::string &req, int code, const std::string &extra = "") {
        std::string resp = "SIP/2.0 " + std::to_string(code) + " Answer\r\n";
        for (const char *h : {"Via:", "From:", "To:", "Call-ID:", "CSeq:"}) {
            std::string line = Header(req, h);
            if (std::string(h) == "To:") line += ";tag=reg1";
            resp += h + std::string(" ") + line + "\r\n";
        }
        resp += extra + "Content-Length: 0\r\n\r\n";
        sendto(fd_, resp.data(), resp.size(), 0, (sockaddr *)&from_, sizeof from_);
    }

    // Value of the first header with this name, without leading spaces; empty if there is none.
    // The name is given with its colon and is matched case-sensitively at the start of a line.
    // With "CSeq:" a request holding "CSeq: 1 REGISTER" gives "1 REGISTER".
    static std::string Header(const std::string &msg, const std::string &name) {
        size_t at = msg.find("\r\n" + name);
        if (at == std::string::npos) return "";
        at += 2 + name.size();
        size_t end = msg.find("\r\n", at);
        std::string v = msg.substr(at, end - at);
        return v.substr(v.find_first_not_of(' '));
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    // Source address of the latest datagram, overwritten by each successful Receive.
    sockaddr_in from_{};
};

class RegcTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stepped clock is switched on before the client exists, so that timers advance only
        // through stk_engine_clock_advance. TearDown switches it off again, as the setting is not
        // tied to one stack.
        stk_engine_clock_stepped(1);
        Events().clear();
        ASSERT_TRUE(peer.ok);
        StkRegcMgr mgr;
        stk_stack_get_regc_mgr(peer.stack, &mgr);
        StkRegcHandlers_t h{};
        h.stateChanged = [](StkRegClient, StkAppHandle, StkRegcState_e st, StkRegcReason_e r) {
            // REGISTERING is dropped so that the list holds outcomes only; the tests index it by
            // attempt and would be off by one for every request otherwise.
            if (st != STK_REGC_STATE_REGISTERING) Events().push_back({st, r});
        };
        stk_regc_mgr_set_handlers(mgr, &h, sizeof h);
        // The handlers are installed in this stack only. Tests that build a second Peer and need
        // digest answers there would have to install them again.
        InstallAuth(peer.stack);
        ASSERT_EQ(STK_OK, stk_regc_create(mgr, 0, &rc));
    }
    void TearDown() override { stk_engine_clock_stepped(0); }

    // To, Contact, Expires 3600 and the registrar URI.
    void Prepare(const std::string &registrar) {
        // Each object is obtained from the client, filled by parsing and then set on it. All of
        // this acts on whatever rc refers to at the moment, so a test using another stack must
        // store its new client in rc before calling this.
        StkHeader to, contact, expires;
        StkAddress ru;
        stk_regc_new_party_header(rc, &to);
        ASSERT_EQ(STK_OK, stk_party_header_parse(to, STK_PARTY_TO, "To:<sip:100@127.0.0.1>"));
        ASSERT_EQ(STK_OK, stk_regc_set_to(rc, to));
        stk_regc_new_contact(rc, &contact);
        ASSERT_EQ(STK_OK, stk_contact_parse(contact, "Contact: <sip:100@127.0.0.1:5062>"));
        ASSERT_EQ(STK_OK, stk_regc_set_contact(rc, contact));
        stk_regc_new_expires(rc, &expires);
        ASSERT_EQ(STK_OK, stk_expires_parse(expires, "Expires:3600"));
        ASSERT_EQ(STK_OK, stk_regc_set_expires(rc, expires));
        stk_regc_new_address(rc, &ru);
        ASSERT_EQ(STK_OK, stk_addr_parse(ru, registrar.c_str()));
        ASSERT_EQ(STK_OK, stk_regc_set_registrar(rc, ru));
    }

    // Polls until the client reported an outcome.
    const RegEvent *Outcome(size_t n = 1) {
        for (int i = 0; i < 2000 && Events().size() < n; i++) {
            stk_stack_poll(peer.stack, 0);
            stk_engine_clock_advance(5);
        }
        return Events().size() >= n ? &Events()[n - 1] : nullptr;
    }

    Peer peer{100, 400, false};
    // Belongs to peer.stack after SetUp; tests with a second stack overwrite it with a client of
    // that stack.
    StkRegClient rc = nullptr;
    Registrar registrar;
};

// A status code sent by the registrar, with the state and reason the client must report for it.
struct ResponseCase {
    int code;
    StkRegcState_e state;
    StkRegcReason_e reason;
};

class RegcResponseTest : public RegcTest, public ::testing::WithParamInterface<ResponseCase> {};

// The reply carries no challenge or Contact, so the state follows from the status code alone: a
// bare 401 still gives UNAUTHENTICATED and a bare 302 still gives REDIRECTED.
TEST_P(RegcResponseTest, FinalResponseGivesItsState) {
    const ResponseCase &c = GetParam();
    Prepare("sip:127.0.0.1:" + std::to_string(registrar.port()));
    ASSERT_EQ(STK_OK, stk_regc_register(rc));
    std::string req = registrar.Receive(peer.stack);
    ASSERT_FALSE(req.empty());
    registrar.Reply(req, c.code);
    const RegEvent *e = Outcome();
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(c.state, e->state);
    EXPECT_EQ(c.reason, e->reason);
    StkMsg msg;
    uint16_t status = 0;
    // The response stays readable through the client after its state event has been delivered, and
    // must be the one just sent.
    ASSERT_EQ(STK_OK, stk_regc_get_received_msg(rc, &msg));
    stk_msg_get_status(msg, &status);
    EXPECT_EQ(c.code, status);
}

// 401 and 407 share one outcome, while the 4xx, 5xx and 6xx failures differ in their reason. The
// DNS test below shows the other result of a 503, when a further address is left.
INSTANTIATE_TEST_SUITE_P(
    Codes, RegcResponseTest,
    ::testing::Values(ResponseCase{200, STK_REGC_STATE_REGISTERED, STK_REGC_REASON_RESPONSE_SUCCESSFUL},
                      ResponseCase{302, STK_REGC_STATE_REDIRECTED, STK_REGC_REASON_RESPONSE_REDIRECTION},
                      ResponseCase{401, STK_REGC_STATE_UNAUTHENTICATED, STK_REGC_REASON_RESPONSE_UNAUTHENTICATED},
                      ResponseCase{407, STK_REGC_STATE_UNAUTHENTICATED, STK_REGC_REASON_RESPONSE_UNAUTHENTICATED},
                      ResponseCase{423, STK_REGC_STATE_FAILED, STK_REGC_REASON_RESPONSE_REQUEST_FAILURE},
                      // A 503 with no other address left is a plain server failure.
                      ResponseCase{503, STK_REGC_STATE_FAILED, STK_REGC_REASON_RESPONSE_SERVER_FAILURE},
                      ResponseCase{603, STK_REGC_STATE_FAILED, STK_REGC_REASON_RESPONSE_GLOBAL_FAILURE}));

// In the first half the registrar socket is bound but never read, so the request gets no answer
// and stepping the clock runs the transaction into its time-out. The second half repeats the
// registration over TCP with a new stack and client.
TEST_F(RegcTest, SilenceTimesOutAndTcpRefusedIsANetworkError) {
    Prepare("sip:127.0.0.1:" + std::to_string(registrar.port()));
    ASSERT_EQ(STK_OK, stk_regc_register(rc));
    const RegEvent *e = Outcome();
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(STK_REGC_STATE_FAILED, e->state);
    EXPECT_EQ(STK_REGC_REASON_TRANSACTION_TIMEOUT, e->reason);

    Peer tcpPeer(100, 400, true);
    // Drops the time-out of the first half, so that Events()[0] below is the TCP client's outcome.
    Events().clear();
    StkRegcMgr mgr;
    stk_stack_get_regc_mgr(tcpPeer.stack, &mgr);
    StkRegcHandlers_t h{};
    h.stateChanged = [](StkRegClient, StkAppHandle, StkRegcState_e st, StkRegcReason_e r) {
        if (st != STK_REGC_STATE_REGISTERING) Events().push_back({st, r});
    };
    stk_regc_mgr_set_handlers(mgr, &h, sizeof h);
    ASSERT_EQ(STK_OK, stk_regc_create(mgr, 0, &rc));
    // The test relies on nothing listening at this port, so that the connection attempt is
    // refused.
    uint16_t closed = stktest::FreePort();
    Prepare("sip:127.0.0.1:" + std::to_string(closed) + ";transport=tcp");
    ASSERT_EQ(STK_OK, stk_regc_register(rc));
    // Outcome() would poll the wrong stack, hence a loop of its own. The clock is not stepped
    // here, so no stepped timer can expire and the failure has to come from the connection; the
    // real sleep gives the socket time to report it.
    for (int i = 0; i < 400 && Events().empty(); i++) {
        stk_stack_poll(tcpPeer.stack, 0);
        usleep(200);
    }
    ASSERT_EQ(1u, Events().size());
    EXPECT_EQ(STK_REGC_STATE_FAILED, Events()[0].state);
    EXPECT_EQ(STK_REGC_REASON_NETWORK_ERROR, Events()[0].reason);
}

// One client registers three times in a row. Its Call-ID and From, tag included, must stay the
// same, while CSeq runs 1, 2, 3.
TEST_F(RegcTest, ClientKeepsItsCallIdAndRaisesCSeq) {
    Prepare("sip:127.0.0.1:" + std::to_string(registrar.port()));
    std::vector<std::string> reqs;
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(STK_OK, stk_regc_register(rc));
        reqs.push_back(registrar.Receive(peer.stack));
        ASSERT_FALSE(reqs.back().empty());
        registrar.Reply(reqs.back(), 200);
        // Each round waits for its own outcome before the next register, which keeps Events()[i]
        // paired with request i.
        ASSERT_NE(nullptr, Outcome(i + 1));
        EXPECT_EQ(STK_REGC_STATE_REGISTERED, Events()[i].state);
    }
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(Registrar::Header(reqs[0], "Call-ID:"), Registrar::Header(reqs[i], "Call-ID:"));
        EXPECT_EQ(std::to_string(i + 1) + " REGISTER", Registrar::Header(reqs[i], "CSeq:"));
        EXPECT_EQ(Registrar::Header(reqs[0], "From:"), Registrar::Header(reqs[i], "From:"));
    }
    EXPECT_NE(std::string::npos, reqs[0].find("REGISTER sip:127.0.0.1:" + std::to_string(registrar.port())));
    EXPECT_EQ("3600", Registrar::Header(reqs[0], "Expires:"));
    EXPECT_NE(std::string::npos, Registrar::Header(reqs[0], "From:").find(";tag="));
    // The first REGISTER carries a tag in From but none in To, although the registrar adds one to
    // To in its replies.
    EXPECT_EQ(std::string::npos, Registrar::Header(reqs[0], "To:").find("tag="));

    // Expires 0 through the client's own Expires header: the unregistration.
    StkHeader e;
    // The header is edited in place: parsing "0" into the client's own Expires changes the next
    // request without another stk_regc_set_expires. The parser takes a bare value here and the
    // full "Expires:3600" line in Prepare.
    ASSERT_EQ(STK_OK, stk_regc_get_expires(rc, &e));
    ASSERT_EQ(STK_OK, stk_expires_parse(e, "0"));
    ASSERT_EQ(STK_OK, stk_regc_register(rc));
    EXPECT_EQ("0", Registrar::Header(registrar.Receive(peer.stack), "Expires:"));
}

// The digest response of RFC 2617, section 3.5, through the MD5 handler.
TEST_F(RegcTest, DigestMatchesTheRfcExample) {
    // Calls the internal digest function directly, without any network traffic. The stack is
    // passed because it holds the MD5 handler installed in SetUp.
    stk::DigestInput in;
    in.user = "Mufasa";
    in.password = "Circle Of Life";
    in.realm = "testrealm@host.com";
    in.nonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093";
    in.cnonce = "0a4f113b";
    in.qop = "auth";
    in.algorithm = "MD5";
    in.method = "GET";
    in.uri = "/dir/index.html";
    // The count is a number here but enters the hash as eight hex digits, 00000001.
    in.nc = 1;
    EXPECT_EQ("6629fae49393a05397450978507c4ef1", stk::DigestResponse(reinterpret_cast<stk::Stack *>(peer.stack), in));
}

// Value of one parameter in a digest header, or an empty string if it is missing. The leading
// space or comma in the pattern keeps "nonce" from matching inside "cnonce". Backslash escapes are
// returned as they stand, not undone.
std::string Param(const std::string &header, const std::string &name) {
    std::smatch m;
    // The quoted form is tried first and may contain escaped quotes, so 10\"0 is matched whole.
    // The second pattern takes unquoted values such as nc=00000001, up to the next comma.
    std::regex quoted("[ ,]" + name + "=\"((?:[^\"\\\\]|\\\\.)*)\"");
    if (std::regex_search(header, m, quoted)) return m[1];
    std::regex token("[ ,]" + name + "=([^,\"]*)");
    return std::regex_search(header, m, token) ? std::string(m[1]) : std::string();
}

// A challenge and the shape of the answer expected for it. The qop and sess flags choose the
// formula for the expected digest and have no effect when answer is null.
struct ChallengeCase {
    const char *name;
    int code;
    std::string challenge;  // header value after "Digest "
    const char *answer;     // header name of the answer; null: cannot be answered
    bool qop;
    bool sess;
};

class RegcDigestTest : public RegcTest, public ::testing::WithParamInterface<ChallengeCase> {};

// Registers, is challenged, and authenticates twice against the same challenge. Each answer is
// recomputed here from the raw credentials and the client's own cnonce and compared with the one
// sent.
TEST_P(RegcDigestTest, ChallengeIsAnsweredFromTheHandlers) {
    const ChallengeCase &c = GetParam();
    std::string uri = "sip:127.0.0.1:" + std::to_string(registrar.port());
    Prepare(uri);
    ASSERT_EQ(STK_OK, stk_regc_register(rc));
    std::string req = registrar.Receive(peer.stack);
    // The challenge header has to fit the status code, as does the header of the answer: 401 pairs
    // with Authorization, 407 with Proxy-Authorization.
    const char *hdr = c.code == 401 ? "WWW-Authenticate: " : "Proxy-Authenticate: ";
    registrar.Reply(req, c.code, std::string(hdr) + "Digest " + c.challenge + "\r\n");
    ASSERT_NE(nullptr, Outcome());
    ASSERT_EQ(STK_REGC_STATE_UNAUTHENTICATED, Events()[0].state);
    if (!c.answer) {
        // An unsupported algorithm or a qop list without auth still reports UNAUTHENTICATED; the
        // refusal comes only from the authenticate call.
        EXPECT_NE(STK_OK, stk_regc_authenticate(rc));
        return;
    }
    std::string last;
    for (int round = 1; round <= 2; round++) {  // the same nonce twice: nc counts
        ASSERT_EQ(STK_OK, stk_regc_authenticate(rc));
        std::string again = registrar.Receive(peer.stack);
        ASSERT_FALSE(again.empty());
        std::string auth = Registrar::Header(again, std::string(c.answer) + ":");
        ASSERT_FALSE(auth.empty()) << again;
        EXPECT_EQ("10\\\"0", Param(auth, "username")) << "the user name is escaped";
        EXPECT_EQ("biloxi.com", Param(auth, "realm"));
        EXPECT_EQ("n0nce", Param(auth, "nonce"));
        EXPECT_EQ(uri, Param(auth, "uri"));
        // The opaque value must be echoed if the challenge had one and be absent otherwise.
        EXPECT_EQ(c.challenge.find("opaque") != std::string::npos ? "0paque" : "", Param(auth, "opaque"));
        std::string cnonce = Param(auth, "cnonce");
        // The hash takes the user name with its plain quote, while the header shows it escaped.
        // Hashing the escaped form would give a different response.
        std::string ha1 = Md5Hex("10\"0:biloxi.com:pw");
        // For MD5-sess the first hash is hashed again with nonce and cnonce, so the cnonce has to
        // be read from the answer first.
        if (c.sess) ha1 = Md5Hex(ha1 + ":n0nce:" + cnonce);
        std::string ha2 = Md5Hex("REGISTER:" + uri);
        char nc[9];
        // 00000001 in the first round and 00000002 in the second, as the nonce is used again.
        snprintf(nc, sizeof nc, "%08x", round);
        if (c.qop) {
            EXPECT_EQ("auth", Param(auth, "qop"));
            EXPECT_EQ(nc, Param(auth, "nc"));
            EXPECT_EQ(16u, cnonce.size());
            EXPECT_EQ(Md5Hex(ha1 + ":n0nce:" + nc + ":" + cnonce + ":auth:" + ha2), Param(auth, "response"));
        } else {
            EXPECT_EQ("", Param(auth, "qop"));
            EXPECT_EQ("", Param(auth, "nc"));
            // Without qop neither nc nor cnonce goes into the hash, and the answer must not carry
            // qop or nc.
            EXPECT_EQ(Md5Hex(ha1 + ":n0nce:" + ha2), Param(auth, "response"));
        }
        // Each authenticated request needs a new CSeq. In the first round last is empty, so the
        // comparison only has force in the second.
        EXPECT_NE(last, Registrar::Header(again, "CSeq:"));
        last = Registrar::Header(again, "CSeq:");
        // The same challenge again puts the client back into UNAUTHENTICATED, from where it can
        // answer once more. The first challenge was outcome 1, so round 1 waits for outcome 2 and
        // round 2 for outcome 3.
        registrar.Reply(again, c.code, std::string(hdr) + "Digest " + c.challenge + "\r\n");
        ASSERT_NE(nullptr, Outcome(round + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Challenges, RegcDigestTest,
    ::testing::Values(
        ChallengeCase{"QopAuth", 401, "realm=\"biloxi.com\", nonce=\"n0nce\", opaque=\"0paque\", qop=\"auth,auth-int\"",
                      "Authorization", true, false},
        ChallengeCase{"NoQop", 401, "realm=\"biloxi.com\", nonce=\"n0nce\"", "Authorization", false, false},
        ChallengeCase{"Proxy", 407, "realm=\"biloxi.com\", nonce=\"n0nce\", qop=\"auth\"", "Proxy-Authorization",
                      true, false},
        ChallengeCase{"Sess", 401, "realm=\"biloxi.com\", nonce=\"n0nce\", algorithm=MD5-sess, qop=\"auth\"",
                      "Authorization", true, true},
        ChallengeCase{"Sha256", 401, "realm=\"biloxi.com\", nonce=\"n0nce\", algorithm=SHA-256, qop=\"auth\"",
                      nullptr, false, false},
        ChallengeCase{"AuthIntOnly", 401, "realm=\"biloxi.com\", nonce=\"n0nce\", qop=\"auth-int\"", nullptr, false,
                      false}),
    [](const ::testing::TestParamInfo<ChallengeCase> &i) { return std::string(i.param.name); });

// Walks through both ways out of a failed address, continuing with the next one and giving up, on
// a stack of its own that resolves through the scripted DNS peer.
TEST_F(RegcTest, DnsFailOverTriesTheNextAddress) {
    Registrar second;
    // The SRV priorities 10 and 20 fix the order: the fixture's registrar first, then second. Both
    // names resolve to the same IP, so only the ports tell the two apart.
    DnsPeer dns({"_sip._udp.pbx.test=SRV=10,0," + std::to_string(registrar.port()) + ",a.pbx.test",
                 "_sip._udp.pbx.test=SRV=20,0," + std::to_string(second.port()) + ",b.pbx.test",
                 "a.pbx.test=A=127.0.0.1", "b.pbx.test=A=127.0.0.1"});
    ASSERT_NE(0, dns.port());
    Peer named(100, 400, false, 100, dns.port());
    ASSERT_TRUE(named.ok);
    StkRegcMgr mgr;
    stk_stack_get_regc_mgr(named.stack, &mgr);
    StkRegcHandlers_t h{};
    h.stateChanged = [](StkRegClient, StkAppHandle, StkRegcState_e st, StkRegcReason_e r) {
        if (st != STK_REGC_STATE_REGISTERING) Events().push_back({st, r});
    };
    stk_regc_mgr_set_handlers(mgr, &h, sizeof h);
    ASSERT_EQ(STK_OK, stk_regc_create(mgr, 0, &rc));
    Prepare("sip:pbx.test");
    // Does the work of Outcome() for this stack. The real sleep is needed besides the clock step
    // because DNS and SIP messages pass through real sockets.
    auto outcome = [&](size_t n) {
        for (int i = 0; i < 2000 && Events().size() < n; i++) {
            stk_stack_poll(named.stack, 0);
            usleep(100);
            stk_engine_clock_advance(5);
        }
        return Events().size() >= n;
    };

    // The first address answers 503: the client offers the next one.
    ASSERT_EQ(STK_OK, stk_regc_register(rc));
    // More rounds than the default, since the names must be resolved before the request can leave.
    std::string req = registrar.Receive(named.stack, 2000);
    ASSERT_FALSE(req.empty());
    registrar.Reply(req, 503);
    ASSERT_TRUE(outcome(1));
    EXPECT_EQ(STK_REGC_STATE_MSG_SEND_FAILURE, Events()[0].state);
    EXPECT_EQ(STK_REGC_REASON_503_RECEIVED, Events()[0].reason);
    StkDnsList list;
    StkDnsCounts_t counts;
    ASSERT_EQ(STK_OK, stk_regc_get_dns_list(rc, &list));
    ASSERT_EQ(STK_OK, stk_dns_list_counts(list, &counts));
    // The two results count separately although they share one IP address.
    EXPECT_EQ(2u, counts.ipAddrElements);
    // This call alone sends the request to the second address; no new register is needed.
    ASSERT_EQ(STK_OK, stk_regc_dns_continue(rc));
    req = second.Receive(named.stack);
    ASSERT_FALSE(req.empty());
    second.Reply(req, 200);
    ASSERT_TRUE(outcome(2));
    EXPECT_EQ(STK_REGC_STATE_REGISTERED, Events()[1].state);

    // Silence at the first address: a time-out with an address left.
    ASSERT_EQ(STK_OK, stk_regc_register(rc));
    ASSERT_FALSE(registrar.Receive(named.stack, 2000).empty());
    ASSERT_TRUE(outcome(3));
    EXPECT_EQ(STK_REGC_STATE_MSG_SEND_FAILURE, Events()[2].state);
    EXPECT_EQ(STK_REGC_REASON_TRANSACTION_TIMEOUT, Events()[2].reason);
    // Giving up turns the pending send failure into a final FAILED, reported as a further event
    // with its own reason.
    ASSERT_EQ(STK_OK, stk_regc_dns_give_up(rc));
    ASSERT_TRUE(outcome(4));
    EXPECT_EQ(STK_REGC_STATE_FAILED, Events()[3].state);
    EXPECT_EQ(STK_REGC_REASON_GIVE_UP_DNS, Events()[3].reason);
}

// Terminates a client while its request is still unanswered. The event is delivered by a later
// poll, not inside stk_regc_terminate, so the handle has to stay valid in between.
TEST_F(RegcTest, TerminatedClientReportsOnceAndIsGone) {
    Prepare("sip:127.0.0.1:" + std::to_string(registrar.port()));
    ASSERT_EQ(STK_OK, stk_regc_register(rc));
    ASSERT_FALSE(registrar.Receive(peer.stack).empty());
    ASSERT_EQ(STK_OK, stk_regc_terminate(rc));
    StkAppHandle app;
    EXPECT_EQ(STK_OK, stk_regc_get_app_handle(rc, &app)) << "known until its Terminated event is out";
    ASSERT_NE(nullptr, Outcome());
    EXPECT_EQ(STK_REGC_STATE_TERMINATED, Events()[0].state);
    EXPECT_EQ(STK_ERR_NOT_FOUND, stk_regc_get_app_handle(rc, &app));
    // Further polls give a second event the chance to show up; one would make the count below 2.
    for (int i = 0; i < 50; i++) stk_stack_poll(peer.stack, 0);
    EXPECT_EQ(1u, Events().size());
}

}  // namespace

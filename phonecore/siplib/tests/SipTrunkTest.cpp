// Trunk setters, activation, REGISTER texts, the registration state machine,
// granted expiry, credentials and MD5, on the toolkit fake and the stepped
// 100 ms task.
#include "SipLibFixture.h"

namespace siplibtest {
namespace {

// Drives trunk 0 through its life against the toolkit fake. The setters write to newTrunkCnfg,
// SIPLib_ProcTrunkParaChange() applies that to the trunk, and the tests read the outcome from
// trunkInfo[0], trunkCnfg[0] and the fake's call counts and header texts. A server's answer takes
// two steps in a fixed order: Response() prepares the message on the client, then Raise() reports
// the new state and runs the task that acts on it.
class TrunkTest : public SipLibTest {
public:
    void SetUp() override {
        SipLibTest::SetUp();
        // TCP is switched on for this fixture, so tests with a TCP transport get past the check
        // that the TcpOff row trips by clearing tcpEnable.
        SIPLib_SetTcpEnableFlag(1);
        Construct();
    }

    // The registration the daemon stages, applied at once.
    static void Register(const char *user = "201", const char *registrar = "192.0.2.10", uint16_t port = 5060,
                         uint32_t transport = 0, const char *password = "pw") {
        SIPLib_SetTrunkRegistrar(0, user, registrar, port);
        // 3600 is the expiry in seconds that the REGISTER asks for. 10 is the retry delay in
        // seconds, which the failure tests see as a timer of 100 ticks.
        SIPLib_SetTrunkTimer(0, 3600, 10);
        SIPLib_SetTrunkP2PFlag(0, 0);
        SIPLib_SetTrunkAuth(0, "201", password);
        SIPLib_SetTrunkTransport(0, transport);
        SIPLib_SetTrunkEnableFlag(0, 1);
        // The setters above have merely staged values. Applying them here by a direct call skips
        // the ten ticks that a staged change otherwise waits.
        SIPLib_ProcTrunkParaChange(0);
    }

    // Reads the handle from the trunk at each call, because a new activation replaces the client.
    // A test that needs the earlier client must save it before the change.
    static StkRegClient Client() { return trunkInfo[0].hTrunkClient; }
    static std::string Text(void *client, const char *link) {
        void *h = stkfake::LinkOf(client, link);
        // A header that the client does not have gives "(none)", so a comparison fails with
        // readable text instead of the fake being asked about a null handle.
        return h ? stkfake::Attr(h, "text") : std::string("(none)");
    }
    static stkfake::Header MinExpires(const char *value) {
        stkfake::Header h{};
        h.type = STK_HDR_OTHER;
        h.name = "Min-Expires";
        h.value = value;
        return h;
    }
    // The default client is looked up when Raise() is called, so it is the trunk's current one.
    // Pass rc to report on a client that has left slot 0, as the unregistration test does.
    static void Raise(StkRegcState_e st, StkRegcReason_e r, StkRegClient rc = Client()) {
        stkfake::RaiseRegcState(rc, st, r);
        SIPLib_ProcFreeRunningTask();
    }
    // The client's response message, with a status.
    static StkMsg Response(uint16_t status, StkRegClient rc = Client()) {
        // Changes the client's own received message in place. Call it, and add headers or a body
        // to the result, before Raise(), since the library reads the message while it handles the
        // state change.
        StkMsg msg = nullptr;
        stk_regc_get_received_msg(rc, &msg);
        stkfake::SetStatus(msg, status);
        return msg;
    }
    // Adds a Contact (host, expires parameter or -1, URI parameters, transport) to a response.
    static void AddContact(StkMsg msg, const char *host, int expires, const char *params = "",
                           StkTransport_e transport = STK_TRANSPORT_UDP) {
        stkfake::Header h{};
        h.type = STK_HDR_CONTACT;
        stkfake::AddHeader(msg, h);
        StkHeader c = nullptr, last = nullptr;
        // A response may hold several Contacts and AddHeader() puts the new one behind them, so
        // the loop walks up to the first failing index and keeps the last handle. Stopping at
        // index 0 would alter the first Contact again.
        for (uint32_t i = 0; stk_msg_get_header(msg, STK_HDR_CONTACT, i, &c) == STK_OK; ++i) last = c;
        c = last;
        // A negative value leaves the expires parameter out altogether, which is not the same as a
        // parameter of 0.
        if (expires >= 0) stkfake::SetNumAttr(c, "expires", expires);
        StkAddress a = nullptr;
        stk_contact_get_address(c, &a);
        stkfake::SetAttr(a, "host", host);
        stkfake::SetAttr(a, "params", params);
        stkfake::SetNumAttr(a, "transport", transport);
    }
};

// Six setters in a row must end in one REGISTER. The first part checks that values rest in
// newTrunkCnfg while trunkCnfg is still blank, the second that the change is applied on the tenth
// 100 ms tick and not repeated.
TEST_F(TrunkTest, SettersStageAndABurstIsAppliedOnceWithinASecond) {
    SIPLib_SetTrunkRegistrar(0, "201", "192.0.2.10", 5070);
    SIPLib_SetTrunkP2PFlag(0, 0);
    SIPLib_SetTrunkAuth(0, "201", "pw");
    SIPLib_SetOtherHeader(0, "X-Phone-MAC", "00-11-22-33-44-55");
    SIPLib_SetTrunkCodecList(0, 4, SIPLIB_CODEC_G722, 9);
    SIPLib_SetTrunkEnableFlag(0, 1);
    EXPECT_STREQ("192.0.2.10", newTrunkCnfg[0].registrar);
    EXPECT_EQ(5070, newTrunkCnfg[0].registrarPort);
    EXPECT_EQ(uint32_t(SIPLIB_CODEC_G722), newTrunkCnfg[0].codecList[4].codec);
    EXPECT_STREQ("", trunkCnfg[0].registrar) << "staged only";
    // The setters have armed the timer at 1. Nine ticks are still too early and the tenth applies
    // the change, after which the timer is back at 0.
    EXPECT_EQ(1, trunkParaChngTimer[0]);
    Tick(9);
    EXPECT_EQ(0u, stkfake::CallCount("stk_regc_register"));
    Tick(1);
    EXPECT_EQ(1u, stkfake::CallCount("stk_regc_register"));
    EXPECT_STREQ("X-Phone-MAC", trunkCnfg[0].otherHeaderName);
    EXPECT_EQ(0, trunkParaChngTimer[0]);
    Tick(20);
    EXPECT_EQ(1u, stkfake::CallCount("stk_regc_register"));
}

// Checks the limits from both sides: 25 characters of password are refused and 24 are taken. A
// refused call changes none of its fields, even those that would have fitted.
TEST_F(TrunkTest, TooLongTextsAreRefusedAndThePasswordNeverLogged) {
    SIPLib_SetTrunkAuth(0, "201", "secret-pw");
    // Clears the timer that the accepted call armed, so the check for 0 further down proves that
    // refused calls do not schedule a parameter change.
    trunkParaChngTimer[0] = 0;
    std::string pw25(25, 'p'), user41(41, 'u'), hdr25(25, 'h');
    SIPLib_SetTrunkAuth(0, "202", pw25.c_str());
    EXPECT_STREQ("201", newTrunkCnfg[0].authUser) << "the whole call is refused";
    EXPECT_STREQ("secret-pw", newTrunkCnfg[0].authPassword);
    SIPLib_SetTrunkRegistrar(0, user41.c_str(), "192.0.2.10", 5060);
    // The user is the text that is too long here, yet the registrar stays blank as well, because
    // the call stages both or neither.
    EXPECT_STREQ("", newTrunkCnfg[0].registrar);
    SIPLib_SetOtherHeader(0, "X-Phone-MAC", hdr25.c_str());
    EXPECT_STREQ("", newTrunkCnfg[0].otherHeaderName);
    EXPECT_EQ(0, trunkParaChngTimer[0]);
    EXPECT_EQ(3u, Logged("refused"));
    // The refused password is a run of "p", so finding "ppp" in a log line would mean that the
    // refusal message had quoted it.
    for (const auto &l : Lines()) EXPECT_EQ(std::string::npos, l.find("ppp")) << l;
    std::string pw24(24, 'q');
    SIPLib_SetTrunkAuth(0, "202", pw24.c_str());
    EXPECT_EQ(pw24, newTrunkCnfg[0].authPassword);
}

// One way for an activation to end. The setup runs on top of a valid registrar and before the
// trunk is enabled, so a row states just what differs from the plain case that registers.
struct ActivationCase {
    const char *name;
    std::function<void()> setup;
    uint32_t status, reason;
    size_t registers;
};

class ActivationTest : public TrunkTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, ChecksBeforeRegistering) {
    const ActivationCase &c = GetParam();
    SIPLib_SetTrunkRegistrar(0, "201", "192.0.2.10", 5060);
    SIPLib_SetTrunkP2PFlag(0, 0);
    // Runs after the defaults so that it can overwrite them, as BlankUser does with the registrar,
    // and before the enable flag so that the activation sees its values.
    c.setup();
    SIPLib_SetTrunkEnableFlag(0, 1);
    SIPLib_ProcTrunkParaChange(0);
    EXPECT_EQ(c.status, trunkInfo[0].status);
    // The reason is compared for failed trunks alone, so the 0 in the ACTIVE and REGISTERING rows
    // is not a checked value.
    if (c.status == TRUNK_STATUS_FAILED) {
        EXPECT_EQ(c.reason, trunkInfo[0].reason);
    }
    EXPECT_EQ(c.registers, stkfake::CallCount("stk_regc_register"));
}

// Rows that fail must also show zero REGISTERs: the checks come before anything is sent. P2P and
// NoRegister become ACTIVE without a REGISTER, and the last row is the one that sends it.
INSTANTIATE_TEST_SUITE_P(
    Reasons, ActivationTest,
    ::testing::Values(
        ActivationCase{"P2P", [] { SIPLib_SetTrunkP2PFlag(0, 1); }, TRUNK_STATUS_ACTIVE, 0, 0},
        ActivationCase{"NoRegister", [] { SIPLib_SetTrunkRegisterFlag(0, 0); }, TRUNK_STATUS_ACTIVE, 0, 0},
        ActivationCase{"EmptyProxy", [] { SIPLib_SetTrunkOBProxy(0, 1, "", 5060); }, TRUNK_STATUS_FAILED, 1, 0},
        ActivationCase{"NoStunServer",
                       [] {
                           // A valid proxy is set, and the missing STUN server still fails the
                           // trunk: the source address check does not depend on whether a proxy is
                           // in use.
                           SIPLib_SetTrunkOBProxy(0, 1, "192.0.2.1", 5060);
                           SIPLib_SetTrunkSrcAddrType(0, 1);
                       },
                       TRUNK_STATUS_FAILED, 4, 0},
        ActivationCase{"NoStunMap",
                       [] {
                           // The server is known here but no mapped address has been stored with
                           // SIPLib_SetStunMap(), which gives reason 5 instead of the 4 for a
                           // missing server.
                           SIPLib_SetStunServer("192.0.2.2", 3478, 0);
                           SIPLib_SetTrunkOBProxy(0, 1, "192.0.2.1", 5060);
                           SIPLib_SetTrunkSrcAddrType(0, 1);
                       },
                       TRUNK_STATUS_FAILED, 5, 0},
        ActivationCase{"NoRouter",
                       [] {
                           // Source address type 2 takes the router's address, and none has been
                           // set, so the activation stops with reason 6.
                           SIPLib_SetTrunkOBProxy(0, 1, "192.0.2.1", 5060);
                           SIPLib_SetTrunkSrcAddrType(0, 2);
                       },
                       TRUNK_STATUS_FAILED, 6, 0},
        ActivationCase{"TcpOff",
                       [] {
                           // Written straight into the stack configuration, since SetUp() has
                           // already enabled TCP before Construct().
                           sipStackCnfg.tcpEnable = 0;
                           SIPLib_SetTrunkTransport(0, 2);
                       },
                       TRUNK_STATUS_FAILED, 0, 0},
        ActivationCase{"TlsNotReady", [] { SIPLib_SetTrunkTransport(0, 3); }, TRUNK_STATUS_FAILED, 17, 0},
        ActivationCase{"BlankUser", [] { SIPLib_SetTrunkRegistrar(0, "", "192.0.2.10", 5060); }, TRUNK_STATUS_FAILED,
                       2, 0},
        ActivationCase{"BlankRegistrar", [] { SIPLib_SetTrunkRegistrar(0, "201", "", 5060); }, TRUNK_STATUS_FAILED, 3,
                       0},
        ActivationCase{"Registers", [] {}, TRUNK_STATUS_REGISTERING, 0, 1}),
    [](const ::testing::TestParamInfo<ActivationCase> &i) { return std::string(i.param.name); });

// The user, port and transport go into Register(). The last three texts are what the To header,
// the registrar URI and the Contact must then read.
struct TextCase {
    const char *name;
    std::function<void()> setup;
    const char *user;
    uint16_t port;
    uint32_t transport;
    const char *to, *uri, *contact;
};

class RegisterTextTest : public TrunkTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(RegisterTextTest, HeadersOfTheRegister) {
    const TextCase &c = GetParam();
    // Set for all rows, though just the TLS row depends on it; without it that activation ends in
    // reason 17, as TlsNotReady shows.
    tlsInitSuccessFlag = 1;
    c.setup();
    Register(c.user, "192.0.2.10", c.port, c.transport);
    // Cleared before the first ASSERT, which leaves the function on failure and would otherwise
    // skip the reset of this global.
    tlsInitSuccessFlag = 0;
    StkRegClient rc = Client();
    ASSERT_NE(nullptr, rc);
    EXPECT_EQ(c.to, Text(rc, "to"));
    std::string from = c.to;
    EXPECT_EQ("From:" + from.substr(3), Text(rc, "from"));
    EXPECT_EQ(c.uri, Text(rc, "registrar"));
    EXPECT_EQ(c.contact, Text(rc, "contact"));
    EXPECT_EQ("Expires:3600", Text(rc, "expires"));
    // Transport 0 is UDP, 3 is TLS and the other values count as TCP.
    StkTransport_e t = c.transport == 3 ? STK_TRANSPORT_TLS : c.transport ? STK_TRANSPORT_TCP : STK_TRANSPORT_UDP;
    EXPECT_EQ(t, stkfake::NumAttr(stkfake::LinkOf(rc, "registrar"), "transport"));
    // Holds for the STUN and router rows too: they change the address advertised in the Contact,
    // not the local address the client is bound to.
    EXPECT_EQ("192.168.1.20", stkfake::Attr(rc, "localAddr"));
}

// Port 5060 is left out of To and URI for UDP but written for TLS, whose default port is 5061.
// NoPortFlag drops 5070 there, while the Contact keeps its own port. A host inside the user name
// replaces the host in To and Contact, yet the registrar URI still names the registrar.
INSTANTIATE_TEST_SUITE_P(
    Texts, RegisterTextTest,
    ::testing::Values(
        TextCase{"Udp5060", [] {}, "201", 5060, 0, "To:<sip:201@192.0.2.10>", "sip:192.0.2.10",
                 "Contact: <sip:201@192.168.1.20:5060>"},
        TextCase{"Tls5060", [] {}, "201", 5060, 3, "To:<sip:201@192.0.2.10:5060>", "sip:192.0.2.10:5060",
                 "Contact: <sip:201@192.168.1.20:5061>"},
        TextCase{"Port5070", [] {}, "201", 5070, 1, "To:<sip:201@192.0.2.10:5070>", "sip:192.0.2.10:5070",
                 "Contact: <sip:201@192.168.1.20:5060>"},
        TextCase{"NoPortFlag", [] { SIPLib_SetTrunkNoPortFlag(0, 1); }, "201", 5070, 0, "To:<sip:201@192.0.2.10>",
                 "sip:192.0.2.10", "Contact: <sip:201@192.168.1.20:5060>"},
        TextCase{"UserWithHost", [] {}, "201@pbx.example", 5060, 0, "To:<sip:201@pbx.example>", "sip:192.0.2.10",
                 "Contact: <sip:201@pbx.example:5060>"},
        TextCase{"Stun",
                 [] {
                     // With a server and a stored mapping, both address and port of the Contact
                     // come from the mapping.
                     SIPLib_SetStunServer("192.0.2.2", 3478, 1);
                     SIPLib_SetStunMap("198.51.100.7", 40000);
                     SIPLib_SetTrunkSrcAddrType(0, 1);
                 },
                 "201", 5060, 0, "To:<sip:201@192.0.2.10>", "sip:192.0.2.10",
                 "Contact: <sip:201@198.51.100.7:40000>"},
        TextCase{"StunBehindProxy",
                 [] {
                     SIPLib_SetStunServer("192.0.2.2", 3478, 1);
                     SIPLib_SetStunMap("198.51.100.7", 40000);
                     SIPLib_SetTrunkSrcAddrType(0, 1);
                     // The same STUN setup plus an outbound proxy: the Contact falls back to the
                     // local address and port 5060.
                     SIPLib_SetTrunkOBProxy(0, 1, "192.0.2.1", 5080);
                 },
                 "201", 5060, 0, "To:<sip:201@192.0.2.10>", "sip:192.0.2.10",
                 "Contact: <sip:201@192.168.1.20:5060>"},
        TextCase{"Router",
                 [] {
                     SIPLib_SetRouterIP("203.0.113.9");
                     SIPLib_SetTrunkSrcAddrType(0, 2);
                 },
                 "201", 5060, 0, "To:<sip:201@192.0.2.10>", "sip:192.0.2.10",
                 "Contact: <sip:201@203.0.113.9:5060>"}),
    [](const ::testing::TestParamInfo<TextCase> &i) { return std::string(i.param.name); });

// A proxy given by name goes to outHost and leaves outIp blank. The no-port flag turns the
// configured 5080 into 0.
TEST_F(TrunkTest, OutboundProxyDetailsAndNoPortFlag) {
    SIPLib_SetTrunkOBProxy(0, 1, "proxy.example", 5080);
    SIPLib_SetTrunkNoPortFlag(0, 1);
    Register();
    StkRegClient rc = Client();
    EXPECT_EQ("proxy.example", stkfake::Attr(rc, "outHost"));
    EXPECT_EQ("", stkfake::Attr(rc, "outIp"));
    EXPECT_EQ(0, stkfake::NumAttr(rc, "outPort"));
}

// Follows one rinstance through a refresh, which must keep it, and through a changed setting,
// which must replace it. The value has eight characters, ends in '0' and is appended to the
// Contact as a URI parameter.
TEST_F(TrunkTest, RinstanceIsFreshPerActivationAndKeptOnRefresh) {
    SIPLib_SetTrunkRinstanceFlag(0, 1);
    Register();
    std::string first = trunkInfo[0].rinstance;
    ASSERT_EQ(8u, first.size());
    EXPECT_EQ('0', first[7]);
    EXPECT_EQ("Contact: <sip:201@192.168.1.20:5060;rinstance=" + first + ">", Text(Client(), "contact"));
    StkMsg ok = Response(200);
    // Echoes the trunk's own rinstance, so that the library recognises this Contact as its own
    // binding.
    AddContact(ok, "192.168.1.20", 3600, ("rinstance=" + first).c_str());
    Raise(STK_REGC_STATE_REGISTERED, STK_REGC_REASON_RESPONSE_SUCCESSFUL);
    stkfake::SetState(Client(), STK_REGC_STATE_REGISTERED);
    // Shortens the wait for the refresh, which would be 18000 ticks for a granted hour, to a
    // single tick.
    trunkInfo[0].timer = 1;
    size_t clients = stkfake::CallCount("stk_regc_create");
    Tick(1);
    EXPECT_EQ(uint32_t(TRUNK_STATE_REFRESH_SEND), trunkInfo[0].state);
    EXPECT_EQ(clients, stkfake::CallCount("stk_regc_create")) << "a refresh re-sends from the same client";
    EXPECT_EQ(first, trunkInfo[0].rinstance);
    SIPLib_ProcTrunkParaChange(0);  // nothing staged
    // A new expiry is a real change, so applying it starts a new activation with a new rinstance.
    // The call before it had nothing staged.
    SIPLib_SetTrunkTimer(0, 1800, 10);
    SIPLib_ProcTrunkParaChange(0);
    EXPECT_NE(first, trunkInfo[0].rinstance);
}

// Four challenges are answered with credentials and the fifth is given up. The trunk then waits
// for the retry timer instead of stopping for good.
TEST_F(TrunkTest, FifthChallengeFailsWithAuthReasonAndRetriesIn10s) {
    Register();
    for (int i = 1; i <= 4; ++i) {
        Response(401);
        Raise(STK_REGC_STATE_UNAUTHENTICATED, STK_REGC_REASON_RESPONSE_UNAUTHENTICATED);
        EXPECT_EQ(size_t(i), stkfake::CallCount("stk_regc_authenticate"));
    }
    Raise(STK_REGC_STATE_UNAUTHENTICATED, STK_REGC_REASON_RESPONSE_UNAUTHENTICATED);
    EXPECT_EQ(4u, stkfake::CallCount("stk_regc_authenticate"));
    EXPECT_EQ(uint32_t(TRUNK_STATUS_FAILED), trunkInfo[0].status);
    EXPECT_EQ(7u, trunkInfo[0].reason);
    EXPECT_EQ(uint32_t(TRUNK_STATE_RETRY_TMR_WAIT), trunkInfo[0].state);
    // 100 ticks of 100 ms are the 10 s that Register() sets as retry delay. After 99 ticks there
    // is still one REGISTER, and the next tick sends the second.
    EXPECT_EQ(100u, trunkInfo[0].timer);
    EXPECT_EQ(1u, Logged("Failed Auth Retry count reach to max value"));
    Tick(99);
    EXPECT_EQ(1u, stkfake::CallCount("stk_regc_register"));
    Tick(1);
    EXPECT_EQ(2u, stkfake::CallCount("stk_regc_register"));
    EXPECT_EQ(uint32_t(TRUNK_STATE_REG_REQ_SEND), trunkInfo[0].state);
}

// Without a password there is nothing to answer a challenge with, so no authentication is tried
// and no timer is started.
TEST_F(TrunkTest, BlankPasswordEndsInAuthFailWithoutRetry) {
    Register("201", "192.0.2.10", 5060, 0, "");
    Raise(STK_REGC_STATE_UNAUTHENTICATED, STK_REGC_REASON_RESPONSE_UNAUTHENTICATED);
    EXPECT_EQ(uint32_t(TRUNK_STATE_AUTH_FAIL), trunkInfo[0].state);
    EXPECT_EQ(7u, trunkInfo[0].reason);
    EXPECT_EQ(0u, trunkInfo[0].timer);
    EXPECT_EQ(0u, stkfake::CallCount("stk_regc_authenticate"));
    // 200 ticks are 20 s, twice the retry delay, so a retry that had been scheduled after all
    // would show up as a second REGISTER.
    Tick(200);
    EXPECT_EQ(1u, stkfake::CallCount("stk_regc_register"));
}

// A code of 0 means that no response arrived, as with a timeout. The timer counts 100 ms ticks, so
// 100 is the configured 10 s and 1 is a retry on the next tick.
struct FailureCase {
    const char *name;
    StkRegcState_e state;
    StkRegcReason_e toolkitReason;
    uint16_t code;
    const char *minExpires;  // Min-Expires of a 423, null: none
    uint32_t reason, timer;
};

class FailureTest : public TrunkTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, FailureGivesReasonAndRetryDelay) {
    const FailureCase &c = GetParam();
    Register();
    // Status and headers must be in the message before Raise(), which makes the library evaluate
    // them.
    if (c.code) {
        StkMsg msg = Response(c.code);
        if (c.minExpires) stkfake::AddHeader(msg, MinExpires(c.minExpires));
    }
    Raise(c.state, c.toolkitReason);
    EXPECT_EQ(uint32_t(TRUNK_STATUS_FAILED), trunkInfo[0].status);
    EXPECT_EQ(c.reason, trunkInfo[0].reason);
    EXPECT_EQ(c.timer, trunkInfo[0].timer);
    EXPECT_EQ(1, trunkInfo[0].failCount);
}

// A 423 whose Min-Expires is no number, or 70000, which does not fit in 16 bits, is handled like
// the 404: reason 11 and the full delay. The DNS, network and 503 rows share reason 16 and retry
// after one tick.
INSTANTIATE_TEST_SUITE_P(
    Rows, FailureTest,
    ::testing::Values(
        FailureCase{"TimeOut", STK_REGC_STATE_FAILED, STK_REGC_REASON_TRANSACTION_TIMEOUT, 0, nullptr, 9, 100},
        FailureCase{"Redirect", STK_REGC_STATE_REDIRECTED, STK_REGC_REASON_RESPONSE_REDIRECTION, 302, nullptr, 1, 100},
        FailureCase{"NotFound", STK_REGC_STATE_FAILED, STK_REGC_REASON_RESPONSE_REQUEST_FAILURE, 404, nullptr, 11,
                    100},
        FailureCase{"MinExpiresNotANumber", STK_REGC_STATE_FAILED, STK_REGC_REASON_RESPONSE_REQUEST_FAILURE, 423,
                    "soon", 11, 100},
        FailureCase{"MinExpiresTooBig", STK_REGC_STATE_FAILED, STK_REGC_REASON_RESPONSE_REQUEST_FAILURE, 423, "70000",
                    11, 100},
        FailureCase{"GiveUpDns", STK_REGC_STATE_FAILED, STK_REGC_REASON_GIVE_UP_DNS, 0, nullptr, 16, 1},
        FailureCase{"Network", STK_REGC_STATE_FAILED, STK_REGC_REASON_NETWORK_ERROR, 0, nullptr, 16, 1},
        FailureCase{"Busy503", STK_REGC_STATE_MSG_SEND_FAILURE, STK_REGC_REASON_503_RECEIVED, 503, nullptr, 16, 1},
        FailureCase{"LocalUdp", STK_REGC_STATE_FAILED, STK_REGC_REASON_LOCAL_FAILURE, 0, nullptr, 15, 100}),
    [](const ::testing::TestParamInfo<FailureCase> &i) { return std::string(i.param.name); });

// A usable Min-Expires does not count as a failure to wait out. The library makes a new client
// with Expires 7200 in place of 3600 and registers at once, so the timer stays 0 and the second
// REGISTER is sent without a tick.
TEST_F(TrunkTest, IntervalTooBriefIsAnsweredWithMinExpiresAtOnce) {
    Register();
    StkRegClient old = Client();
    stkfake::AddHeader(Response(423), MinExpires("7200"));
    Raise(STK_REGC_STATE_FAILED, STK_REGC_REASON_RESPONSE_REQUEST_FAILURE);
    ASSERT_NE(old, Client());
    EXPECT_EQ("Expires:7200", Text(Client(), "expires"));
    EXPECT_EQ(uint32_t(TRUNK_STATE_REG_REQ_SEND), trunkInfo[0].state);
    EXPECT_EQ(0u, trunkInfo[0].timer);
    EXPECT_EQ(2u, stkfake::CallCount("stk_regc_register"));
}

// After a network error over TCP the trunk switches to UDP for its next attempt, one tick later.
TEST_F(TrunkTest, TcpErrorFallsBackToUdpAndRetriesAfter100ms) {
    Register("201", "192.0.2.10", 5060, 2);
    EXPECT_EQ(STK_TRANSPORT_TCP, stkfake::NumAttr(Client(), "localTransport"));
    Raise(STK_REGC_STATE_FAILED, STK_REGC_REASON_NETWORK_ERROR);
    // The fallback changes the applied configuration alone. The staged one still holds transport
    // 2, the value that was configured.
    EXPECT_EQ(0u, trunkCnfg[0].transport);
    EXPECT_EQ(2u, newTrunkCnfg[0].transport);
    EXPECT_EQ(1u, trunkInfo[0].timer);
    Tick(1);
    EXPECT_EQ(STK_TRANSPORT_UDP, stkfake::NumAttr(Client(), "localTransport"));
    EXPECT_EQ(5060, stkfake::NumAttr(Client(), "localPort"));
    EXPECT_EQ("Contact: <sip:201@192.168.1.20:5060>", Text(Client(), "contact"));
}

// The contacts function receives the trunk's rinstance as an argument, because the value is made
// during activation and a row cannot know it beforehand.
struct ExpiryCase {
    const char *name;
    std::function<void(StkMsg, const std::string &rinstance)> contacts;
    uint16_t granted;
    uint32_t timer;
};

class ExpiryTest : public TrunkTest, public ::testing::WithParamInterface<ExpiryCase> {};

TEST_P(ExpiryTest, GrantedExpirySetsTheRefresh) {
    const ExpiryCase &c = GetParam();
    // On for all rows, so the rows whose Contacts carry no rinstance show that the library then
    // matches its binding by address and transport.
    SIPLib_SetTrunkRinstanceFlag(0, 1);
    Register();
    c.contacts(Response(200), trunkInfo[0].rinstance);
    Raise(STK_REGC_STATE_REGISTERED, STK_REGC_REASON_RESPONSE_SUCCESSFUL);
    EXPECT_EQ(uint32_t(TRUNK_STATUS_ACTIVE), trunkInfo[0].status);
    EXPECT_EQ(18u, trunkInfo[0].reason);
    EXPECT_EQ(c.granted, trunkInfo[0].grantedExpiry);
    EXPECT_EQ(c.timer, trunkInfo[0].timer);
    EXPECT_EQ(uint32_t(TRUNK_STATE_REFRESH_TMR_WAIT), trunkInfo[0].state);
}

// The refresh comes after half the granted seconds, rounded down, times ten ticks: 65535 / 2 =
// 32767 gives 327670. One second halves to 0 and is raised to 10 ticks. 90000 is capped at 65535,
// and a response without Contacts counts as the 3600 asked for.
INSTANTIATE_TEST_SUITE_P(
    Grants, ExpiryTest,
    ::testing::Values(
        ExpiryCase{"Hour", [](StkMsg m, const std::string &) { TrunkTest::AddContact(m, "192.168.1.20", 3600); }, 3600, 18000},
        ExpiryCase{"OneSecond", [](StkMsg m, const std::string &) { TrunkTest::AddContact(m, "192.168.1.20", 1); }, 1, 10},
        ExpiryCase{"None", [](StkMsg, const std::string &) {}, 3600, 18000},
        ExpiryCase{"Huge", [](StkMsg m, const std::string &) { TrunkTest::AddContact(m, "192.168.1.20", 90000); }, 65535,
                   327670},
        ExpiryCase{"OwnRinstanceBeatsShorterBindings",
                   [](StkMsg m, const std::string &r) {
                       // A foreign rinstance on the same address, with a shorter expiry. Taking
                       // it, or the 30 s of the other host below, would refresh far too often; the
                       // own 1200 s give 600 s, or 6000 ticks.
                       TrunkTest::AddContact(m, "192.168.1.20", 60, "rinstance=zzzzzzz0");
                       TrunkTest::AddContact(m, "192.168.1.20", 1200, ("rinstance=" + r).c_str());
                       TrunkTest::AddContact(m, "192.168.1.21", 30);
                   },
                   1200, 6000},
        ExpiryCase{"OwnAddressAndTransport",
                   [](StkMsg m, const std::string &) {
                       // The first Contact differs in its host and the second in its transport, so
                       // the third decides: 600 s granted, refresh after 3000 ticks.
                       TrunkTest::AddContact(m, "192.168.1.99", 30);
                       TrunkTest::AddContact(m, "192.168.1.20", 900, "", STK_TRANSPORT_TCP);
                       TrunkTest::AddContact(m, "192.168.1.20", 600);
                   },
                   600, 3000}),
    [](const ::testing::TestParamInfo<ExpiryCase> &i) { return std::string(i.param.name); });

TEST_F(TrunkTest, RegisteredBodyGoesToTheCallbackAndCodecChangeKeepsTheRegistration) {
    // Static so that the lambda can reach it without a capture. It outlives the test, hence the
    // clear() before use.
    static std::string got;
    got.clear();
    SIPLib_SetDateCmdCallback([](char *text) { got = text; });
    Register();
    stkfake::SetBodyText(Response(200), "DATE 2026-12-13 22:00");
    Raise(STK_REGC_STATE_REGISTERED, STK_REGC_REASON_RESPONSE_SUCCESSFUL);
    EXPECT_EQ("DATE 2026-12-13 22:00", got);
    StkRegClient rc = Client();
    // Codec and DTMF settings do not appear in a REGISTER. Applying them must reach trunkCnfg
    // while the client, its registration and the REGISTER count stay as they are.
    SIPLib_SetTrunkCodecList(0, 0, SIPLIB_CODEC_PCMU, 0);
    SIPLib_SetTrunkDtmfType(0, SIPLIB_DTMF_SIP_INFO);
    SIPLib_ProcTrunkParaChange(0);
    EXPECT_EQ(rc, Client());
    EXPECT_EQ(0u, stkfake::CallCount("stk_regc_terminate"));
    EXPECT_EQ(1u, stkfake::CallCount("stk_regc_register"));
    EXPECT_EQ(uint32_t(SIPLIB_DTMF_SIP_INFO), trunkCnfg[0].dtmfType);
}

// Changing the registrar of a registered trunk needs two clients at once: the old one is moved to
// the dummy slot to unregister, while slot 0 registers with the new server.
TEST_F(TrunkTest, RegistrarChangeUnregistersThroughTheDummySlot) {
    SIPLib_SetTrunkUnregStarFlag(0, 1);
    Register();
    Response(200);
    Raise(STK_REGC_STATE_REGISTERED, STK_REGC_REASON_RESPONSE_SUCCESSFUL);
    StkRegClient old = Client();
    SIPLib_SetTrunkRegistrar(0, "201", "192.0.2.11", 5060);
    SIPLib_ProcTrunkParaChange(0);
    EXPECT_EQ(old, trunkInfo[SIPLIB_DUMMY_SLOT].hTrunkClient);
    // The client's application handle must follow it to the dummy slot, so that later events for
    // the old client do not change the state of slot 0.
    EXPECT_EQ(SIPLIB_DUMMY_SLOT, stkfake::AppOf(old));
    EXPECT_EQ(uint32_t(TRUNK_STATE_UNREG_REQ_SEND), trunkInfo[SIPLIB_DUMMY_SLOT].state);
    // Expires 0 together with the star Contact, which the flag set at the top asks for, is how the
    // old client is unregistered.
    EXPECT_EQ("0", Text(old, "expires"));
    EXPECT_EQ("Contact: <sip:*@192.168.1.20:5060>", Text(old, "contact"));
    ASSERT_NE(old, Client());
    EXPECT_EQ("sip:192.0.2.11", Text(Client(), "registrar"));
    // The unregistration's answer ends the old client.
    Raise(STK_REGC_STATE_REGISTERED, STK_REGC_REASON_RESPONSE_SUCCESSFUL, old);
    // The answer frees the dummy slot and leaves slot 0 waiting for its own response.
    EXPECT_EQ(uint32_t(TRUNK_STATE_IDLE), trunkInfo[SIPLIB_DUMMY_SLOT].state);
    EXPECT_EQ(nullptr, trunkInfo[SIPLIB_DUMMY_SLOT].hTrunkClient);
    EXPECT_EQ(uint32_t(TRUNK_STATE_REG_REQ_SEND), trunkInfo[0].state);
}

// A client that has not been registered yet has nothing to unregister. It is terminated on the
// spot, the dummy slot stays empty and the new client sends the second REGISTER.
TEST_F(TrunkTest, ChangeWhileRegisteringSendsNoUnregistration) {
    Register();
    StkRegClient old = Client();
    SIPLib_SetTrunkRegistrar(0, "201", "192.0.2.11", 5060);
    SIPLib_ProcTrunkParaChange(0);
    EXPECT_EQ(nullptr, trunkInfo[SIPLIB_DUMMY_SLOT].hTrunkClient);
    EXPECT_EQ(1u, stkfake::CallCount("stk_regc_terminate"));
    EXPECT_NE(old, Client());
    EXPECT_EQ(2u, stkfake::CallCount("stk_regc_register"));
}

TEST_F(TrunkTest, CredentialsByObjectKind) {
    Register();
    // The sources get different texts, so that the answer tells which one the handler has read.
    SipCutText(trunkInfo[SIPLIB_DUMMY_SLOT].authUser, 41, "old", "t");
    SipCutText(trunkInfo[SIPLIB_DUMMY_SLOT].authPassword, 25, "oldpw", "t");
    SipCutText(sipConnInfo[0].authUser, 41, "call", "t");
    SipCutText(sipConnInfo[0].authPassword, 25, "callpw", "t");
    // 7 is the leg's application handle, and no credentials are stored for a connection 7. The leg
    // is found by comparing its handle with byeSentInfo, whereas leg 9 is in neither place and
    // gets no answer.
    StkCallLeg byeLeg = stkfake::NewCallLeg(7, STK_DIRECTION_OUTGOING);
    byeSentInfo[1].hCallLeg = byeLeg;
    SipCutText(byeSentInfo[1].authUser, 41, "bye", "t");
    SipCutText(byeSentInfo[1].authPassword, 25, "byepw", "t");
    struct Case {
        void *obj;
        StkAuthObjKind_e kind;
        const char *answer;  // "user|password", null: none
    } cases[] = {
        {stkfake::NewRegClient(0), STK_AUTH_OBJ_REG_CLIENT, "201|pw"},
        {stkfake::NewRegClient(1), STK_AUTH_OBJ_REG_CLIENT, "old|oldpw"},
        {stkfake::NewRegClient(2), STK_AUTH_OBJ_REG_CLIENT, nullptr},
        {stkfake::NewCallLeg(0, STK_DIRECTION_OUTGOING), STK_AUTH_OBJ_CALL_LEG, "call|callpw"},
        {byeLeg, STK_AUTH_OBJ_CALL_LEG, "bye|byepw"},
        {stkfake::NewCallLeg(9, STK_DIRECTION_OUTGOING), STK_AUTH_OBJ_CALL_LEG, nullptr},
        {nullptr, STK_AUTH_OBJ_TRANSACTION, "|"},
        {nullptr, STK_AUTH_OBJ_SUBSCRIPTION, nullptr},
    };
    ASSERT_NE(nullptr, stkfake::AuthHandlers().getSharedSecret);
    for (const Case &c : cases) {
        std::string user, password;
        StkPoolRef u{hAppMemoryPool, &user, 0}, p{hAppMemoryPool, &password, 0};
        stkfake::AuthHandlers().getSharedSecret(nullptr, c.obj, c.kind, nullptr, &u, &p);
        // The handler's texts end in a NUL that counts in size(), so one character is cut from
        // each before they are joined. If both are empty, nothing was written and the result is
        // blank.
        std::string got = user.empty() && password.empty() ? "" : user.substr(0, user.size() - 1) + "|" +
                                                                  password.substr(0, password.size() - 1);
        // A transaction gets blank credentials, each just the closing NUL. That is an answer,
        // unlike the subscription row, where nothing is written.
        if (c.kind == STK_AUTH_OBJ_TRANSACTION) got = user.size() == 1 && password.size() == 1 ? "|" : "?";
        EXPECT_EQ(c.answer ? c.answer : "", got) << c.kind;
    }
    // byeSentInfo is global, so the handle of this test's leg must not stay behind in it.
    byeSentInfo[1].hCallLeg = nullptr;
}

// Uses no fixture. The first part runs the MD5 functions alone; the second part resets the fake
// and builds the stack itself, to reach the handler that was registered with the toolkit.
TEST(Md5Test, RfcSuiteInLowercaseAndTheHandlerHashesTheGivenLength) {
    const struct {
        const char *in, *out;
    } suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto &c : suite) {
        SipMd5Ctx_t ctx;
        uint8_t d[16];
        char hex[33];
        MD5Init(&ctx);
        // In two pieces: the block buffer carries over.
        size_t n = strlen(c.in), half = n / 3;
        // The 80-digit text is fed as 26 and 54 bytes, so the second call first completes a
        // 64-byte block from the rest of the first. For the empty text both lengths are 0.
        MD5Update(&ctx, reinterpret_cast<const uint8_t *>(c.in), static_cast<uint32_t>(half));
        MD5Update(&ctx, reinterpret_cast<const uint8_t *>(c.in) + half, static_cast<uint32_t>(n - half));
        MD5Final(d, &ctx);
        MD5toString(d, hex);
        EXPECT_STREQ(c.out, hex) << c.in;
    }
    stkfake::Reset();
    SIPLib_Init();
    SIPLib_SetSysIP("192.168.1.20", "255.255.255.0");
    SIPLib_PowerOnConstructStack();
    ASSERT_NE(nullptr, stkfake::AuthHandlers().md5);
    // The text is far longer than the first length passed to the handler, so a hash over the whole
    // string instead of the given length would be noticed.
    std::string in(2000, 'a'), out;
    in += std::string(1, '\0');
    StkPoolRef inRef{hAppMemoryPool, &in, 0}, outRef{hAppMemoryPool, &out, 0};
    stkfake::AuthHandlers().md5(nullptr, &inRef, 3, &outRef);  // "aaa"
    EXPECT_EQ(std::string("47bce5c74f589f4867dbd57e9ca9f808") + '\0', out);
    out.clear();
    stkfake::AuthHandlers().md5(nullptr, &inRef, 2000, &outRef);  // longer than any work buffer
    // The expected value comes from the library's own MD5 functions, which the suite above has
    // checked against known results.
    SipMd5Ctx_t ctx;
    uint8_t d[16];
    char hex[33];
    MD5Init(&ctx);
    MD5Update(&ctx, reinterpret_cast<const uint8_t *>(in.data()), 2000);
    MD5Final(d, &ctx);
    MD5toString(d, hex);
    EXPECT_EQ(std::string(hex) + '\0', out);
}

}  // namespace
}  // namespace siplibtest

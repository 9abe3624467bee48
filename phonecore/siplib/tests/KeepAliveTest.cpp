// NAT keep-alive on the toolkit fake with the stepped 100 ms task: which
// requests and pings go when, what they carry, and the transport handlers.
#include <string.h>

#include "SipLibFixture.h"

namespace {

using siplibtest::SipLibTest;

class KeepAliveTest : public SipLibTest {
public:
    void SetUp() override {
        SipLibTest::SetUp();
        Construct();
        // The TCP and TLS ports differ so that the ping test can tell from the local port which
        // one was taken.
        sipStackCnfg.tcpPort = 5070;
        sipStackCnfg.tlsPort = 5071;
        TrunkCnfg_t &t = trunkCnfg[0];
        t.enable = 1;
        strcpy(t.user, "100");
        strcpy(t.registrar, "10.0.0.5");
        t.registrarPort = 5080;
        t.registerFlag = 1;
        t.p2pFlag = 0;
        t.transport = 0;
        Registered("10.0.0.5", 5080);
        // Comes last because SendTicks counts from zero: a send left over from the set-up would
        // show up as a send in tick 1.
        stkfake::ClearCalls();
    }

    static void Registered(const char *addr, uint16_t port) {
        trunkInfo[0].status = TRUNK_STATUS_ACTIVE;
        strcpy(trunkInfo[0].finalDestAddr, addr);
        trunkInfo[0].finalDestPort = port;
    }

    // Keep-alive requests sent so far (transactions with a method).
    static std::vector<void *> Requests() {
        // The newest request is at the back, which is where the tests look when several have been
        // sent.
        std::vector<void *> out;
        for (void *t : stkfake::Objects("transc"))
            if (!stkfake::Attr(t, "method").empty()) out.push_back(t);
        return out;
    }

    // A transmitter counts as a ping once it has raw data to show, so one that was created but
    // failed before sending is left out. Transmitters disappear after the free-running task has
    // ended them, so read this before running that task.
    static std::vector<void *> Pings() {
        std::vector<void *> out;
        for (void *x : stkfake::Objects("trx"))
            if (!stkfake::Attr(x, "sent").empty()) out.push_back(x);
        return out;
    }

    // Ticks after which a request or ping went out, within n ticks.
    static std::vector<int> SendTicks(int n, bool pings) {
        // Ticks are numbered from 1, starting at the call. With a 30 s period a tick of 100 ms
        // gives 30 / 0.1 = 300, so the first send is listed as 300.
        std::vector<int> ticks;
        // Assumes that the counter is zero on entry; after earlier sends call ClearCalls first.
        size_t seen = 0;
        for (int i = 1; i <= n; ++i) {
            Tick(1);
            size_t now = pings ? stkfake::CallCount("stk_trx_send_raw") : stkfake::CallCount("stk_transc_request");
            // Compares counter values between ticks, so two sends within one tick give a single
            // entry.
            if (now != seen) ticks.push_back(i);
            seen = now;
        }
        return ticks;
    }

    // Gives the value of the first Event header in the transaction's outbound message, or an empty
    // string if there is none.
    static std::string EventHeader(void *transc) {
        StkMsg msg = nullptr;
        stk_transc_get_outbound_msg(static_cast<StkTransc>(transc), &msg);
        for (const stkfake::Header &h : stkfake::Headers(msg))
            if (h.name == "Event") return h.value;
        return "";
    }

    static void OutgoingCall(uint32_t transport, const char *dest) {
        SipConnInfo_t &c = sipConnInfo[0];
        c.inUse = 1;
        c.direction = 1;
        c.trunkIndex = 0;
        c.transport = transport;
        strcpy(c.calledAddress, "200@10.0.0.9");
        strcpy(c.finalDestAddr, dest);
        // Differs from the registrar's 5080, so a ping sent to the trunk instead of the call's
        // peer would be noticed.
        c.finalDestPort = 5090;
        c.contactPort = 5060;
        strcpy(c.displayName, "\"Desk\"");
    }
};

TEST_F(KeepAliveTest, UdpRequestEveryPeriodOnlyOutsideTheSubnet) {
    // The arguments are the on switch, the period in seconds and the message type, where 0 gives
    // REGISTER and 1 gives NOTIFY.
    SIPLib_SetUDPNATKeepAlive(1, 30, 0);
    // The first request goes after a full period, not as soon as the setting is made.
    EXPECT_EQ((std::vector<int>{300, 600}), SendTicks(600, false));
    void *t = Requests().back();
    EXPECT_EQ("REGISTER", stkfake::Attr(t, "method"));
    EXPECT_EQ("keep-alive", EventHeader(t));
    EXPECT_EQ("To:<sip:100@10.0.0.5:5080>", stkfake::Attr(t, "to"));
    EXPECT_EQ("From:<sip:100@10.0.0.5:5080>", stkfake::Attr(t, "from"));
    // The trunk's request URI has no user part, although To and From have one. The keep-alive of a
    // call further down does put the user there.
    EXPECT_EQ("sip:10.0.0.5:5080", stkfake::Attr(t, "requestUri"));
    EXPECT_EQ("192.168.1.20", stkfake::Attr(t, "localAddr"));
    EXPECT_EQ(0, stkfake::AppOf(t));

    struct Case {
        const char *name;
        std::function<void()> change;
    } none[] = {
        {"registrar inside the subnet", [] { Registered("192.168.1.10", 5060); }},
        {"trunk not registered", [] { trunkInfo[0].status = TRUNK_STATUS_REGISTERING; }},
        {"register flag off", [] { trunkCnfg[0].registerFlag = 0; }},
        {"peer-to-peer trunk", [] { trunkCnfg[0].p2pFlag = 1; }},
        {"TCP trunk", [] { trunkCnfg[0].transport = 1; }},
        {"period 0", [] { SIPLib_SetUDPNATKeepAlive(1, 0, 0); }},
        {"disabled", [] { SIPLib_SetUDPNATKeepAlive(0, 30, 0); }},
    };
    for (const Case &k : none) {
        SetUp();
        SIPLib_SetUDPNATKeepAlive(1, 30, 0);
        // Applied after the keep-alive was switched on, so trunk conditions such as status or
        // transport have to be looked at when the request is due, not just when the setting is
        // made.
        k.change();
        // 300 ticks are one whole period, so a request that was wrongly allowed would fall on the
        // last tick.
        EXPECT_TRUE(SendTicks(300, false).empty()) << k.name;
        EXPECT_EQ(0u, stkfake::CallCount("stk_trx_send_raw")) << k.name;
    }
}

TEST_F(KeepAliveTest, MessageTypeNotifyAndNoPortFlag) {
    // Drops the port from both To and request URI, although the trunk still has registrarPort
    // 5080.
    trunkCnfg[0].noPortFlag = 1;
    SIPLib_SetUDPNATKeepAlive(1, 1, 1);
    Tick(10);
    ASSERT_EQ(1u, Requests().size());
    void *t = Requests()[0];
    EXPECT_EQ("NOTIFY", stkfake::Attr(t, "method"));
    EXPECT_EQ("To:<sip:100@10.0.0.5>", stkfake::Attr(t, "to"));
    EXPECT_EQ("sip:10.0.0.5", stkfake::Attr(t, "requestUri"));
}

TEST_F(KeepAliveTest, SettingsRestartTheCountDown) {
    SIPLib_SetUDPNATKeepAlive(1, 30, 0);
    Tick(200);
    // 100 ticks were left of the first period. Setting the same values again starts over, so the
    // request goes 300 ticks from here and not 100.
    SIPLib_SetUDPNATKeepAlive(1, 30, 0);
    EXPECT_EQ((std::vector<int>{300}), SendTicks(300, false));
}

TEST_F(KeepAliveTest, OutboundProxyIsForced) {
    TrunkCnfg_t &t = trunkCnfg[0];
    struct Case {
        const char *proxy;
        const char *ip, *host;
    } cases[] = {{"10.0.0.7", "10.0.0.7", ""}, {"proxy.example.net", "", "proxy.example.net"}};
    // Runs without a new SetUp, so the second proxy replaces the first on the same trunk. A dotted
    // address has to end up in outIp and a name in outHost, with the other one left empty.
    for (const Case &k : cases) {
        t.obProxyFlag = 1;
        strcpy(t.obProxy, k.proxy);
        t.obProxyPort = 5062;
        SIPLib_SetUDPNATKeepAlive(1, 1, 0);
        Tick(10);
        void *x = Requests().back();
        EXPECT_EQ(k.ip, stkfake::Attr(x, "outIp"));
        EXPECT_EQ(k.host, stkfake::Attr(x, "outHost"));
        EXPECT_EQ(5062, stkfake::NumAttr(x, "outPort"));
        EXPECT_EQ(1, stkfake::NumAttr(x, "forceOutbound"));
    }
    // Failing outbound steps are logged and the request still goes.
    stkfake::Fail("stk_transc_set_outbound", STK_ERR_UNDEFINED);
    // An injected failure hits the next call of that function and is then used up; PingFailures
    // relies on this too.
    stkfake::Fail("stk_transc_force_outbound", STK_ERR_UNDEFINED);
    // Resets the counters so that the one request below is the one with the failing steps. The
    // failures set just before stay armed.
    stkfake::ClearCalls();
    Tick(10);
    EXPECT_EQ(1u, stkfake::CallCount("stk_transc_request"));
    EXPECT_EQ(1u, Logged("TrunkIndex[0]-Failed RvSipRegClientSetOutboundDetails,rv = -1"));
    EXPECT_EQ(1u, Logged("TrunkIndex[0]-Failed to set Forced outbound details for Transaction,rv = -1"));
}

TEST_F(KeepAliveTest, FailedRequestIsTerminated) {
    // Unlike the outbound details, the To header is essential: without it nothing is sent, and the
    // transaction already created has to be terminated so that it does not stay behind.
    stkfake::Fail("stk_transc_set_to_text", STK_ERR_UNDEFINED);
    SIPLib_SetUDPNATKeepAlive(1, 1, 0);
    Tick(10);
    EXPECT_EQ(0u, stkfake::CallCount("stk_transc_request"));
    EXPECT_EQ(1u, stkfake::CallCount("stk_transc_terminate"));
    EXPECT_EQ(1u, Logged("TrunkIndex[0]-Failed to set To header,rv = -1"));
}

TEST_F(KeepAliveTest, TcpAndTlsPingEveryPeriod) {
    struct Case {
        uint32_t transport;
        StkTransport_e sent;
        uint16_t localPort;
    } cases[] = {{1, STK_TRANSPORT_TCP, 5070}, {3, STK_TRANSPORT_TLS, 5071}};
    for (const Case &k : cases) {
        SetUp();
        trunkCnfg[0].transport = k.transport;
        SIPLib_SetTCPNATKeepAlive(1, 15);
        // 15 s are 150 ticks, so 300 ticks show two periods.
        EXPECT_EQ((std::vector<int>{150, 300}), SendTicks(300, true)) << k.transport;
        void *x = Pings().back();
        // The double CRLF is the usual SIP ping on a stream connection. It is no SIP message,
        // which is why it goes out raw through a transmitter.
        EXPECT_EQ("\r\n\r\n", stkfake::Attr(x, "sent"));
        EXPECT_EQ("10.0.0.5", stkfake::Attr(x, "dest"));
        EXPECT_EQ(5080, stkfake::NumAttr(x, "destPort"));
        EXPECT_EQ(k.sent, stkfake::NumAttr(x, "destTransport"));
        EXPECT_EQ("192.168.1.20", stkfake::Attr(x, "localAddr"));
        EXPECT_EQ(k.localPort, stkfake::NumAttr(x, "localPort"));
        EXPECT_EQ(0u, stkfake::CallCount("stk_transc_request"));
    }
    // TCP falling back to UDP and plain UDP: no ping.
    for (uint32_t transport : {0u, 2u}) {
        SetUp();
        trunkCnfg[0].transport = transport;
        SIPLib_SetTCPNATKeepAlive(1, 15);
        EXPECT_TRUE(SendTicks(300, true).empty()) << transport;
    }
}

// Sending does not end the transmitter. The first pass of the free-running task brings its final
// state and the terminate call, and after the second pass it is gone.
TEST_F(KeepAliveTest, PingTransmitterEndsAfterItsFinalState) {
    trunkCnfg[0].transport = 1;
    SIPLib_SetTCPNATKeepAlive(1, 1);
    Tick(10);
    ASSERT_EQ(1u, Pings().size());
    EXPECT_EQ(0u, stkfake::CallCount("stk_trx_terminate"));
    SIPLib_ProcFreeRunningTask();
    EXPECT_EQ(1u, stkfake::CallCount("stk_trx_terminate"));
    SIPLib_ProcFreeRunningTask();
    EXPECT_TRUE(stkfake::Objects("trx").empty());
}

TEST_F(KeepAliveTest, PingFailures) {
    trunkCnfg[0].transport = 1;
    SIPLib_SetTCPNATKeepAlive(1, 1);
    stkfake::Fail("stk_trx_create", STK_ERR_OUT_OF_RESOURCES);
    Tick(10);
    EXPECT_EQ(1u, Logged("Failed to create Transmitter using Transmitter Mngr,rv = -2"));
    // With no transmitter created there is nothing to configure or to terminate.
    EXPECT_EQ(0u, stkfake::CallCount("stk_trx_set_local_addr"));
    // The create failure was spent on the first ping, so this one gets as far as its destination.
    // A transmitter exists by then and has to be terminated without sending.
    stkfake::Fail("stk_trx_set_dest", STK_ERR_BAD_PARAM);
    Tick(10);
    EXPECT_EQ(1u, Logged("Failed to Set Destination Address of transmitter,rv = -3"));
    EXPECT_EQ(1u, stkfake::CallCount("stk_trx_terminate"));
    EXPECT_EQ(0u, stkfake::CallCount("stk_trx_send_raw"));
}

TEST_F(KeepAliveTest, CallKeepAlive) {
    trunkCnfg[0].registerFlag = 0;  // calls without a registrar
    SIPLib_SetUDPNATKeepAlive(1, 1, 0);
    SIPLib_SetTCPNATKeepAlive(1, 1);

    OutgoingCall(0, "10.0.0.9");
    Tick(10);
    ASSERT_EQ(1u, Requests().size());
    void *t = Requests()[0];
    EXPECT_EQ("REGISTER", stkfake::Attr(t, "method"));
    EXPECT_EQ("To:<sip:100@10.0.0.5:5080>", stkfake::Attr(t, "to"));
    EXPECT_EQ("sip:100@10.0.0.5:5080", stkfake::Attr(t, "requestUri"));
    // Both kinds of keep-alive are on, and the call's transport decides: a UDP call gets the
    // request and no ping.
    EXPECT_EQ(0u, Pings().size());

    // Peer-to-peer: the called address, and our From at the local address.
    SetUp();
    trunkCnfg[0].p2pFlag = 1;
    SIPLib_SetUDPNATKeepAlive(1, 1, 0);
    OutgoingCall(0, "10.0.0.9");
    Tick(10);
    ASSERT_EQ(1u, Requests().size());
    t = Requests()[0];
    EXPECT_EQ("To:<sip:200@10.0.0.9>", stkfake::Attr(t, "to"));
    // A peer-to-peer call has no registrar to name, so From takes the phone's own address. The
    // display name is used with the quotes it was stored with.
    EXPECT_EQ("From:\"Desk\"<sip:100@192.168.1.20>", stkfake::Attr(t, "from"));
    EXPECT_EQ("sip:200@10.0.0.9", stkfake::Attr(t, "requestUri"));

    // Over TCP a ping to the call's peer.
    SetUp();
    trunkCnfg[0].p2pFlag = 1;
    SIPLib_SetTCPNATKeepAlive(1, 1);
    OutgoingCall(1, "10.0.0.9");
    Tick(10);
    ASSERT_EQ(1u, Pings().size());
    EXPECT_EQ("10.0.0.9", stkfake::Attr(Pings()[0], "dest"));
    EXPECT_EQ(5090, stkfake::NumAttr(Pings()[0], "destPort"));

    struct Case {
        const char *name;
        std::function<void()> change;
    } none[] = {
        {"incoming call", [] { sipConnInfo[0].direction = 0; }},
        {"peer inside the subnet", [] { strcpy(sipConnInfo[0].finalDestAddr, "192.168.1.30"); }},
        {"call through the registrar", [] { trunkCnfg[0].p2pFlag = 0; trunkCnfg[0].registerFlag = 1; }},
    };
    for (const Case &k : none) {
        SetUp();
        // Keeps the trunk's own keep-alive quiet. Otherwise the registrar case would see the
        // trunk's request and could not show that the call sends none.
        trunkInfo[0].status = TRUNK_STATUS_REGISTERING;
        trunkCnfg[0].p2pFlag = 1;
        SIPLib_SetUDPNATKeepAlive(1, 1, 0);
        SIPLib_SetTCPNATKeepAlive(1, 1);
        OutgoingCall(0, "10.0.0.9");
        k.change();
        Tick(20);
        EXPECT_TRUE(Requests().empty()) << k.name;
        // Moves the same call to TCP, so each condition is checked for pings as well. 20 ticks are
        // two periods of 1 s.
        sipConnInfo[0].transport = 1;
        Tick(20);
        EXPECT_TRUE(Pings().empty()) << k.name;
    }
}

TEST_F(KeepAliveTest, TransportHandlers) {
    const StkTransportHandlers_t &h = stkfake::TransportHandlers();
    // The handlers are called directly through this table below, so an unset one has to stop the
    // test here.
    ASSERT_TRUE(h.connCreated && h.connStateChanged && h.connReuse);
    StkConn client = nullptr, server = nullptr;
    stk_conn_create(sipStackHandle.hTransportMgr, 0, nullptr, &client);
    stk_conn_create(sipStackHandle.hTransportMgr, 0, nullptr, &server);
    stkfake::SetNumAttr(server, "server", 1);
    StkAppHandle app = 0;
    h.connCreated(client, &app);
    // The handler marks the connection's direction in the app handle: 255 for one the phone
    // opened, 254 for one it accepted.
    EXPECT_EQ(255, app);
    h.connCreated(server, &app);
    EXPECT_EQ(254, app);
    EXPECT_EQ(2u, Logged("Tcp Connection Create EV:hSipTransportConn[0x"));

    h.connStateChanged(client, 255, STK_CONN_STATE_CONNECTING, STK_CONN_REASON_UNDEFINED);
    // The fake gives -1 for a number that was never set, so a connection still being set up has
    // not been touched.
    EXPECT_EQ(-1, stkfake::NumAttr(client, "enabled"));
    h.connStateChanged(client, 255, STK_CONN_STATE_TCP_CONNECTED, STK_CONN_REASON_CLIENT_CONNECTED);
    EXPECT_EQ(1, stkfake::NumAttr(client, "enabled"));
    EXPECT_EQ(1u, Logged("Tcp State Change Ev: State[TCP_CONNECTED] with Reason [CLIENT_CONNECTED]"));
    // A state value without a name has to be logged as UNDEFINED.
    h.connStateChanged(client, 255, static_cast<StkConnState_e>(9), STK_CONN_REASON_UNDEFINED);
    EXPECT_EQ(1u, Logged("Tcp State Change Ev: State[UNDEFINED] with Reason [UNDEFINED]"));

    h.connReuse(server, 254);
    EXPECT_EQ(1, stkfake::NumAttr(server, "aliasEnabled"));
}

}  // namespace

// A call through kamailio as record-routing proxy: the phone registers,
// calls sipp through the proxy, and its ACK and BYE follow the route set
// back through it; over TCP every request rides the registration's
// connection.
#include <gtest/gtest.h>

#include "LegPeer.h"
#include "SippRun.h"
#include "kamailio/Kamailio.h"

using stktest::FreePort;
using stktest::LegPeer;
using namespace stktest::sipp;

namespace {

// Registers user 100 at the proxy; true once registered.
bool Register(LegPeer &phone, uint16_t proxyPort, StkTransport_e t) {
    // The state handler captures nothing, so it reports back through this static. It is reset on
    // each call: a true left by an earlier registration would end the wait below before the new
    // one is done.
    static bool registered;
    registered = false;
    StkRegcMgr mgr;
    stk_stack_get_regc_mgr(phone.stack, &mgr);
    StkRegcHandlers_t h{};
    h.stateChanged = [](StkRegClient rc, StkAppHandle, StkRegcState_e st, StkRegcReason_e) {
        // A challenge is answered here; the user and password then come from LegPeer's
        // getSharedSecret handler.
        if (st == STK_REGC_STATE_UNAUTHENTICATED) stk_regc_authenticate(rc);
        if (st == STK_REGC_STATE_REGISTERED) registered = true;
    };
    stk_regc_mgr_set_handlers(mgr, &h, sizeof h);
    StkRegClient rc;
    if (stk_regc_create(mgr, 1, &rc) != STK_OK) return false;
    // The suffix stands inside the angle brackets of the Contact, which makes it a parameter of
    // the URI and not of the header. The registrar address gets the same suffix, so over TCP both
    // name TCP.
    std::string transport = t == STK_TRANSPORT_TCP ? ";transport=tcp" : "";
    uint16_t own = t == STK_TRANSPORT_TCP ? phone.tcpPort : phone.udpPort;
    StkHeader to, contact;
    StkAddress ru;
    stk_regc_new_party_header(rc, &to);
    stk_party_header_parse(to, STK_PARTY_TO, "To:<sip:100@127.0.0.1>");
    stk_regc_set_to(rc, to);
    stk_regc_new_contact(rc, &contact);
    stk_contact_parse(contact, ("Contact: <sip:100@127.0.0.1:" + std::to_string(own) + transport + ">").c_str());
    stk_regc_set_contact(rc, contact);
    stk_regc_new_address(rc, &ru);
    stk_addr_parse(ru, ("sip:127.0.0.1:" + std::to_string(proxyPort) + transport).c_str());
    stk_regc_set_registrar(rc, ru);
    if (stk_regc_register(rc) != STK_OK) return false;
    // LegPeer's handlers find their object through Current(), so it must name this phone before
    // the stack is polled.
    LegPeer::Current() = &phone;
    return phone.PollUntil([] { return registered; }, 300, 10);
}

class ProxyTest : public ::testing::TestWithParam<StkTransport_e> {};

TEST_P(ProxyTest, AckAndByeFollowTheRouteSet) {
    StkTransport_e t = GetParam();
    LegPeer phone;
    ASSERT_TRUE(phone.ok);
    phone.EnableConnections();
    peers::Kamailio::Options o;
    o.tcp = true;
    o.defines = {"WITH_PROXY"};
    peers::Kamailio kam(phone.root.root(), o);
    ASSERT_TRUE(kam.ok()) << kam.Log();
    ASSERT_TRUE(Register(phone, kam.port(), t)) << kam.Log();

    uint16_t sippPort = FreePort();
    // sipp listens on UDP in both cases; the parameter changes the hop between phone and proxy
    // alone.
    auto args = SippArgs("call_uas_proxied.xml", sippPort, STK_TRANSPORT_UDP);
    pid_t pid = stktest::Spawn(args, phone.root.root(), "sipp-proxied");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitListening(sippPort, STK_TRANSPORT_UDP, pid))
        << "sipp did not start:\n" << SippOutput(phone.root.root(), "sipp-proxied");

    LegPeer::Current() = &phone;
    StkCallLeg leg = phone.NewCall("sip:sipp@127.0.0.1:" + std::to_string(sippPort), "v=0 offer");
    ASSERT_NE(leg, nullptr);
    // The INVITE is addressed to sipp's port but travels to the proxy's, which the destination
    // checks below rely on.
    StkOutboundDetails_t proxy{"127.0.0.1", nullptr, kam.port(), t};
    ASSERT_EQ(stk_leg_set_outbound(leg, &proxy), STK_OK);
    ASSERT_EQ(stk_leg_connect(leg), STK_OK);

    // A status of -1 means sipp still runs. Since a logged event stays in the log, connected
    // counts the rounds after "6/25", and the equality with 20 lets the hang-up happen once.
    int status = -1, connected = 0;
    for (int i = 0; i < 1000 && status < 0; i++) {
        stk_stack_poll(phone.stack, 10);
        // The proxy's workers may pass an ACK and a BYE sent at once in either order.
        if (phone.Saw(leg, "6/25") && ++connected == 20) stk_leg_disconnect(leg);
        int st = 0;
        // With WNOHANG a running child gives 0, not its pid, and the loop goes on. A sipp ended by
        // a signal counts as 1, a failure.
        if (waitpid(pid, &st, WNOHANG) == pid) status = WIFEXITED(st) ? WEXITSTATUS(st) : 1;
    }
    // A sipp that never finished is stopped and reaped; status stays -1, so the check for 0 fails.
    if (status < 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // The last state event comes with the end of the leg, so the log is compared after the leg is
    // gone.
    phone.PollUntil([&] { return LegPeer::Gone(leg); }, 100, 10);
    EXPECT_EQ(status, 0) << "sipp failed:\n" << SippErrors(phone.root.root()) << kam.Log();
    EXPECT_EQ(phone.States(leg), "1/0 13/26 10/7 6/25 8/14 7/15 9/15") << phone.Msgs(leg);
    // INVITE, ACK and BYE all went to the proxy, on the call's transport.
    EXPECT_EQ(phone.resolved, (std::vector<std::string>{"INVITE@0", "ACK@0", "BYE@0"}));
    // The count is asserted first, because the loop over an empty list would check nothing.
    ASSERT_EQ(phone.dests.size(), 3u);
    for (auto &d : phone.dests) {
        EXPECT_EQ(d.port, kam.port());
        EXPECT_EQ(d.transport, t);
    }
    if (t == STK_TRANSPORT_TCP) {
        StkResourceCount_t conns;
        ASSERT_EQ(stk_stack_get_resources(phone.stack, STK_RES_TRANSPORT, &conns), STK_OK);
        // One connection at the peak means the registration's connection also carried INVITE, ACK
        // and BYE.
        EXPECT_EQ(conns.maxUsed, 1u) << "the call opened a connection of its own";
    }
}

INSTANTIATE_TEST_SUITE_P(Kamailio, ProxyTest, ::testing::Values(STK_TRANSPORT_UDP, STK_TRANSPORT_TCP),
                         [](const auto &info) { return info.param == STK_TRANSPORT_TCP ? "Tcp" : "Udp"; });

}  // namespace

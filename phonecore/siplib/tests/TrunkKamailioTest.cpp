// The library on the real toolkit registers trunk 0 at kamailio on
// 127.0.0.1: digest, refresh at half the granted time, registrar change,
// wrong password, TCP and the fall-back from TCP to UDP.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <set>

#include "LoopCapture.h"
#include "TrunkPeerFixture.h"

namespace {

using peers::Kamailio;

// Registers trunk 0 at real kamailio processes and compares the trunk's state machine with the
// bindings the server lists. StartKamailio launches a server in its own directory, Stage writes
// the trunk settings and applies them, and RunUntil polls the stack until a state is reached. Long
// timers are not waited out: tests step the 100 ms task by hand or shorten trunkInfo's timer. When
// the registrar changes or the trunk is switched off, the old registration is unregistered from
// the slot SIPLIB_DUMMY_SLOT, apart from trunk 0's own record. The last test also captures the
// traffic and checks the headers sent.
class TrunkKamailioTest : public trunkpeer::TrunkPeerTest {
protected:
    std::unique_ptr<Kamailio> StartKamailio(Kamailio::Options o = {}, const char *name = "kam") {
        std::string dir = root.root() + "/" + name;
        mkdir(dir.c_str(), 0755);
        auto k = std::make_unique<Kamailio>(dir, o);
        EXPECT_TRUE(k->ok()) << k->Log();
        return k;
    }
};

// The ports are picked afresh in each SetUp, so the contact is built from the current
// configuration. Any transport other than 0 gets the TCP port.
std::string Contact(uint32_t transport) {
    return "sip:100@127.0.0.1:" +
           std::to_string(transport == 0 ? sipStackCnfg.udpPort : sipStackCnfg.tcpPort);
}

TEST_F(TrunkKamailioTest, RegistersOverUdpAndTheBindingIsListed) {
    auto kam = StartKamailio();
    Stage(kam->port());
    ASSERT_TRUE(RunUntil(Active)) << kam->Log();
    SipTrunkStatus_t s = Status();
    EXPECT_EQ(18u, s.reason);
    EXPECT_EQ(3600, s.grantedExpiry);
    EXPECT_EQ(0, s.failCount);
    SipTransportAddr_t dest{};
    EXPECT_EQ(kam->port(), SIPLib_GetTrunkFinalDestAddr(0, &dest));
    EXPECT_STREQ("127.0.0.1", dest.addr);
    std::string dump = kam->Rpc("ul.dump");
    EXPECT_NE(std::string::npos, dump.find(Contact(0))) << dump;
    EXPECT_EQ(uint32_t(TRUNK_STATE_REFRESH_TMR_WAIT), trunkInfo[0].state);
    // Half of 3600 s is 1800 s, or 18000 steps of 100 ms. The value is exact because RunUntil
    // tests its predicate before running the 100 ms task, so no step has been taken off yet.
    EXPECT_EQ(18000u, trunkInfo[0].timer);
}

TEST_F(TrunkKamailioTest, GrantedExpiryIsRefreshedAtHalfTime) {
    Kamailio::Options o;
    // The server grants at most 120 s of the 3600 that Stage asks for, so the refresh is due after
    // 60 s, 600 steps.
    o.maxExpires = 120;
    auto kam = StartKamailio(o);
    Stage(kam->port());
    ASSERT_TRUE(RunUntil(Active)) << kam->Log();
    EXPECT_EQ(120, Status().grantedExpiry);
    ASSERT_EQ(600u, trunkInfo[0].timer);
    // 599 steps leave one, so the state must not have moved; the 600th sends the refresh. The
    // stack is not polled in between, so no answer can change the state.
    for (int i = 0; i < 599; ++i) SIPLib_Proc100msTask();
    EXPECT_EQ(uint32_t(TRUNK_STATE_REFRESH_TMR_WAIT), trunkInfo[0].state);
    SIPLib_Proc100msTask();
    EXPECT_EQ(uint32_t(TRUNK_STATE_REFRESH_SEND), trunkInfo[0].state);
    EXPECT_TRUE(Active()) << "a refresh keeps the trunk Active";
    // Back in the waiting state only once the server has answered, with the timer loaded again.
    ASSERT_TRUE(RunUntil([] { return trunkInfo[0].state == TRUNK_STATE_REFRESH_TMR_WAIT; })) << kam->Log();
    EXPECT_EQ(600u, trunkInfo[0].timer);
    EXPECT_TRUE(Active());
    EXPECT_NE(std::string::npos, kam->Rpc("ul.dump").find(Contact(0)));
}

TEST_F(TrunkKamailioTest, RegistrarChangeUnregistersTheOldBindingAndRegistersAnew) {
    auto first = StartKamailio({}, "first");
    auto second = StartKamailio({}, "second");
    Stage(first->port());
    ASSERT_TRUE(RunUntil(Active)) << first->Log();
    ASSERT_NE(std::string::npos, first->Rpc("ul.dump").find(Contact(0)));

    SIPLib_SetTrunkRegistrar(0, "100", "127.0.0.1", second->port());
    SIPLib_ProcTrunkParaChange(0);
    // Checked before any polling: applying the change hands the old registration to the dummy slot
    // at once.
    EXPECT_EQ(uint32_t(TRUNK_STATE_UNREG_REQ_SEND), trunkInfo[SIPLIB_DUMMY_SLOT].state);
    // Both conditions are needed, because the new registration and the unregistration run side by
    // side and either may end first.
    ASSERT_TRUE(RunUntil([] { return Active() && trunkInfo[SIPLIB_DUMMY_SLOT].state == TRUNK_STATE_IDLE; }))
        << second->Log();
    // The slot must give up its client handle, not just return to idle.
    EXPECT_EQ(nullptr, trunkInfo[SIPLIB_DUMMY_SLOT].hTrunkClient);
    EXPECT_EQ(std::string::npos, first->Rpc("ul.dump").find(Contact(0))) << "Expires 0 removed the old binding";
    EXPECT_NE(std::string::npos, second->Rpc("ul.dump").find(Contact(0)));
}

TEST_F(TrunkKamailioTest, WrongPasswordFailsAfterTheFifthChallenge) {
    auto kam = StartKamailio();
    Stage(kam->port(), "wrong");
    ASSERT_TRUE(RunUntil([] { return Status().status == TRUNK_STATUS_FAILED; })) << kam->Log();
    SipTrunkStatus_t s = Status();
    EXPECT_EQ(7u, s.reason);
    EXPECT_EQ(5, s.failCount) << "four answered challenges and the failure";
    EXPECT_EQ(uint32_t(TRUNK_STATE_RETRY_TMR_WAIT), trunkInfo[0].state);
    // 100 steps of 100 ms are the 10 s retry time set in Stage.
    EXPECT_EQ(100u, trunkInfo[0].timer);
    EXPECT_EQ(std::string::npos, kam->Rpc("ul.dump").find(Contact(0)));
}

TEST_F(TrunkKamailioTest, RegistersOverTcp) {
    Kamailio::Options o;
    o.tcp = true;
    auto kam = StartKamailio(o);
    Stage(kam->port(), "secret", 1);
    ASSERT_TRUE(RunUntil(Active)) << kam->Log();
    std::string dump = kam->Rpc("ul.dump");
    EXPECT_NE(std::string::npos, dump.find(Contact(1) + ";transport=tcp")) << dump;
    // The trunk keeps hold of its TCP connection after the registration is done.
    EXPECT_NE(nullptr, trunkInfo[0].hConn);
}

// Another program takes kamailio's TCP port between its pick and kamailio's
// bind: kamailio starts again on another, and the phone registers there.
TEST_F(TrunkKamailioTest, PortTakenBeforeKamailioBindsItIsLeftForAnother) {
    int taken = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    // The port is left at 0, so the system picks a free one, which getsockname reads back below.
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(taken, (sockaddr *)&sa, sizeof sa));
    ASSERT_EQ(0, listen(taken, 1));
    socklen_t len = sizeof sa;
    getsockname(taken, (sockaddr *)&sa, &len);
    const uint16_t takenPort = ntohs(sa.sin_port);
    int picks = 0;
    Kamailio::Options o;
    o.tcp = true;
    // The first pick hands out the occupied port, later ones a free port. Two picks in all
    // therefore mean one failed start and one good one.
    o.freePort = [&] { return picks++ == 0 ? takenPort : peers::FreeUdpTcpPort(); };
    auto kam = StartKamailio(o);
    // Closed only after kamailio is up; released earlier, the port could have been bound at the
    // first attempt.
    close(taken);
    EXPECT_EQ(2, picks);
    EXPECT_NE(takenPort, kam->port());
    Stage(kam->port(), "secret", 1);
    ASSERT_TRUE(RunUntil(Active)) << kam->Log();
}

TEST_F(TrunkKamailioTest, TcpWithFallbackEndsRegisteredOverUdpWithoutATcpListener) {
    auto kam = StartKamailio();  // UDP only
    // Transport 2 is TCP with fall-back to UDP.
    Stage(kam->port(), "secret", 2);
    ASSERT_TRUE(RunUntil(Active)) << kam->Log();
    // The fall-back changes only the record in use.
    EXPECT_EQ(0u, trunkCnfg[0].transport);
    EXPECT_EQ(2u, newTrunkCnfg[0].transport) << "the staged record keeps transport 2";
    std::string dump = kam->Rpc("ul.dump");
    EXPECT_NE(std::string::npos, dump.find(Contact(0) + ";transport=udp")) << dump;
}

using trunkpeer::Shell;

// The REGISTERs of a registration, a refresh and the unregistration,
// captured on a loopback of their own and dissected by tshark.
class TrunkKamailioCaptureTest : public peers::OnOwnLoopback<TrunkKamailioTest> {};

TEST_F(TrunkKamailioCaptureTest, CapturedRegistersCarryTheirHeaders) {
    Kamailio::Options o;
    o.maxExpires = 120;
    auto kam = StartKamailio(o);
    // Started before Stage, so that the first REGISTER is in the capture. The filter keeps to this
    // server's port.
    peers::LoopCapture cap(root.root(), "udp port " + std::to_string(kam->port()), "register.pcap");
    if (!cap.ok()) return cap.Require();
    const std::string &pcap = cap.file();
    SIPLib_SetTrunkRinstanceFlag(0, 1);
    Stage(kam->port());
    ASSERT_TRUE(RunUntil(Active)) << kam->Log();
    // The next 100 ms task takes the timer to its end, instead of after the 60 s that half of 120
    // s would give.
    trunkInfo[0].timer = 1;  // refresh now
    // Waits for the send state first: the trunk is already in the waiting state, so the next wait
    // alone would succeed before any refresh went out.
    ASSERT_TRUE(RunUntil([] { return trunkInfo[0].state == TRUNK_STATE_REFRESH_SEND; }));
    ASSERT_TRUE(RunUntil([] { return trunkInfo[0].state == TRUNK_STATE_REFRESH_TMR_WAIT; }));
    SIPLib_SetTrunkEnableFlag(0, 0);
    SIPLib_ProcTrunkParaChange(0);
    // Idle in the dummy slot means the unregistration is finished, so the capture can be stopped
    // without losing its last message.
    ASSERT_TRUE(RunUntil([] { return trunkInfo[SIPLIB_DUMMY_SLOT].state == TRUNK_STATE_IDLE; }));
    cap.Stop();

    // One output line per REGISTER, holding all its headers, so each check below sees a whole
    // message.
    std::string regs = Shell("/usr/bin/tshark -r " + pcap + peers::TsharkSipPorts() +
                             "-Y 'sip.Method == \"REGISTER\"' -T fields -E separator='|' -e sip.msg_hdr 2>/dev/null");
    std::vector<std::string> lines;
    // Cuts at each newline and steps past it.
    for (size_t pos = 0, eol; (eol = regs.find('\n', pos)) != std::string::npos; pos = eol + 1)
        lines.push_back(regs.substr(pos, eol - pos));
    ASSERT_GE(lines.size(), 5u) << regs;  // register, its answer, refresh (and answer), unregister (and answer)
    std::set<std::string> rinstances;
    size_t withQop = 0;
    for (const std::string &l : lines) {
        // The extra header goes with trunk 0's own REGISTERs, not the unregistration.
        bool unregister = l.find("Expires: 0") != std::string::npos;
        // Compares two truth values: the header must be there in a registration or refresh and
        // absent when Expires is 0.
        EXPECT_EQ(!unregister, l.find("X-Phone-MAC: 00-11-22-33-44-55") != std::string::npos) << l;
        EXPECT_NE(std::string::npos, l.find("User-Agent: TK430")) << l;
        EXPECT_NE(std::string::npos, l.find("Allow: INVITE")) << l;
        EXPECT_NE(std::string::npos, l.find("Allow: INFO")) << l;
        std::smatch m;
        // The set keeps distinct values only, so a size of 1 means the value did not change
        // between messages.
        if (std::regex_search(l, m, std::regex("rinstance=([0-9A-Za-z]+)"))) rinstances.insert(m[1]);
        // Adds 1 when the line has both the digest Authorization header and qop=auth, otherwise 0.
        withQop += l.find("qop=auth") != std::string::npos && l.find("Authorization: Digest") != std::string::npos;
    }
    EXPECT_EQ(1u, rinstances.size()) << "one rinstance across refreshes and the unregistration";
    EXPECT_GE(withQop, 2u);
    EXPECT_NE(std::string::npos, lines.back().find("Expires: 0")) << lines.back();
    EXPECT_EQ(std::string::npos, lines.front().find("Expires: 0"));
    // Prints a line for each packet tshark cannot dissect, so empty output is the pass.
    EXPECT_EQ("", Shell("/usr/bin/tshark -r " + pcap + peers::TsharkSipPorts() + "-Y _ws.malformed 2>/dev/null")) << "malformed packets";
    EXPECT_EQ(std::string::npos, kam->Rpc("ul.dump").find(Contact(0))) << "unregistered";
}

}  // namespace

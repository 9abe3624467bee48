// Mid-call requests on the real toolkit with sipp as the PBX on 127.0.0.1:
// each row is a scenario under tests/peers/sipp and what the phone does and
// reports along it.
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LoopCapture.h"
#include "PbxPeerFixture.h"

namespace {

using pbxpeer::PbxPeerTest;

// One scenario played between the phone and sipp. ScenarioRunsThrough starts a capture and sipp,
// runs the phone's steps, waits for sipp to exit with 0, checks that no event is left over and
// then counts packets in the capture. A row therefore has to read each event its scenario causes.
// Counts turns the row's display filters into packet counts with one tshark run.
struct Row {
    const char *name;
    const char *scenario;
    // Also decides the order of the start: a phone that is called registers before sipp starts, a
    // phone that calls registers once sipp is there.
    bool pbxCalls;
    // A failing ASSERT in here leaves just this function; the runner still waits for sipp and
    // checks the capture.
    std::function<void(PbxPeerTest *)> phone;
    // tshark display filters, each matching at least that many captured packets.
    std::vector<std::pair<std::string, int>> captured;
};

// Collects the standard output of a command. The exit status is not looked at, so a command that
// fails or cannot be started shows up as short or empty output.
std::string Shell(const std::string &cmd) {
    std::string out;
    FILE *f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
    return out;
}

// Packets of a capture matching each display filter, in one tshark pass.
std::vector<int> Counts(const std::string &pcap, const std::vector<std::string> &filters) {
    // Interval 0 makes tshark give one row for the whole capture, with a frames and a bytes column
    // per filter.
    std::string arg = "io,stat,0";
    for (const std::string &f : filters) arg += "," + f;
    // The argument stands in single quotes and tshark splits it at commas, so a filter in kRows
    // may contain neither a single quote nor a comma.
    const std::string out = Shell("/usr/bin/tshark -q -r " + pcap + peers::TsharkSipPorts() + "-z '" + arg + "' 2>/dev/null");
    std::vector<int> counts;
    // The last "<>" is in the label of the result row. Without it the list stays empty, which the
    // caller's size check reports.
    const size_t row = out.rfind("<>");
    if (row == std::string::npos) return counts;
    const size_t end = out.find('\n', row);
    // For two filters "<> 9.1 | 0 | 0 | 2 | 980 |" gives the cells "<> 9.1", 0, 0, 2 and 980. The
    // loop below takes cells 1 and 3, so the counts are 0 and 2. Text after the last bar is
    // dropped.
    std::vector<std::string> cells;
    std::string line = out.substr(row, end - row), cell;
    for (char ch : line) {
        if (ch != '|') cell += ch;
        else cells.push_back(cell), cell.clear();
    }
    // Cells after the interval: frames and bytes per filter.
    for (size_t i = 1; i + 1 < cells.size() + 1 && i < cells.size(); i += 2) counts.push_back(atoi(cells[i].c_str()));
    // Cuts surplus columns but never pads, so a result that is too short stays recognisable.
    counts.resize(std::min(counts.size(), filters.size()));
    return counts;
}

// Each row captured, on a loopback of its own.
class MidCallSippTest : public peers::OnOwnLoopback<PbxPeerTest>, public ::testing::WithParamInterface<Row> {};

// GoogleTest finds this by argument lookup and prints the row's name in place of its raw bytes.
void PrintTo(const Row &r, std::ostream *os) { *os << r.name; }

// The PBX's call answered and connected.
void AnswerPbxCall() {
    // The ASSERTs return from this helper alone; the row that called it goes on.
    SIPLib_CallMsg_t m = PbxPeerTest::Next();
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_INVITE), m.type);
    SIPLib_SendRinging(0);
    SIPLib_AcceptCall(0, "PBX-ANSWER");
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_MEDIA_CONNECT), PbxPeerTest::NextType());
}

const Row kRows[] = {
    {"PbxChangesTheCall", "pbx_midcall_in.xml", true,
     [](PbxPeerTest *) {
         AnswerPbxCall();
         trunkCnfg[0].holdMethod = 0;
         SIPLib_CallMsg_t m = PbxPeerTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_RECEIVED), m.type);
         EXPECT_EQ(uint32_t(SIPLIB_CONN_SENDONLY), m.payload.media.connMode);
         EXPECT_EQ(1, m.payload.media.sdpPresent);
         // 3 stands for a re-INVITE from the peer; the phone's own hold gives 2.
         EXPECT_EQ(3u, sipConnInfo[0].callState);
         SIPLib_ReinviteAccept(0, SIPLIB_CONN_SENDONLY);
         // Comes with the ACK, not with the sending of the 200.
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_ACCEPTED), PbxPeerTest::NextType());
         // Without SDP: the phone offers in its 200, the ACK answers.
         m = PbxPeerTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_RECEIVED), m.type);
         EXPECT_EQ(0, m.payload.media.sdpPresent);
         SIPLib_ReinviteAccept(0, SIPLIB_CONN_SENDRECV);
         m = PbxPeerTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_ACCEPTED), m.type);
         // This port can have come from the ACK alone, as the re-INVITE brought no SDP.
         EXPECT_EQ(40000u, m.payload.media.remoteRtpPort);
         // The unusable re-INVITE, the plain INFO and the UPDATE post nothing.
         m = PbxPeerTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_DTMF), m.type);
         EXPECT_EQ('5', m.payload.dtmf.digit);
         SIPLib_SendDtmfInfo(0, '1');
         // Gives the INFO time to be exchanged before the release ends the dialog.
         PbxPeerTest::Pause(300);
         SIPLib_ReleaseCall(0, 0);
     },
     {{"sip.Status-Code == 200 && sdp.media_attr == \"sendonly\" && sdp.connection_info.address == \"0.0.0.0\"", 1},
      {"sip.Method == \"INFO\" && sip.Content-Type == \"application/dtmf-relay\" && "
       "frame contains \"Signal=1\\x0d\\x0aDuration=100\"", 1},
      {"sip.Status-Code == 488", 1},
      {"sip.Status-Code == 501", 1}}},
    {"PhoneHoldsAndResumes", "pbx_midcall_out.xml", false,
     [](PbxPeerTest *) {
         PbxPeerTest::Dial();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_RINGING), PbxPeerTest::NextType());
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_ACCEPT), PbxPeerTest::NextType());
         // A re-INVITE needs a connected call, so wait for the state and not just for the ACCEPT
         // event.
         ASSERT_TRUE(PbxPeerTest::RunUntil([] { return sipConnInfo[0].callState == 1; }));
         trunkCnfg[0].holdMethod = 1;
         const uint32_t version = sipConnInfo[0].sdpVersion;
         SIPLib_SendReinvite(0, SIPLIB_CONN_SENDONLY);
         EXPECT_EQ(2u, sipConnInfo[0].callState);
         // Each new offer raises the SDP version by one, which is how the peer sees that the
         // description has changed.
         EXPECT_EQ(version + 1, sipConnInfo[0].sdpVersion);
         // One re-INVITE at a time: the second sends nothing, posts nothing.
         SIPLib_SendReinvite(0, SIPLIB_CONN_INACTIVE);
         SIPLib_CallMsg_t m = PbxPeerTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_ACCEPTED), m.type);
         // The event carries the mode from the peer's answer: sendonly offered, recvonly answered.
         EXPECT_EQ(uint32_t(SIPLIB_CONN_RECVONLY), m.payload.media.connMode);
         SIPLib_SendReinvite(0, SIPLIB_CONN_SENDRECV);
         // The PBX refuses this one. The call survives, and the next re-INVITE goes out as usual.
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL), PbxPeerTest::NextType());
         trunkCnfg[0].holdMethod = 0;
         // The PBX challenges this re-INVITE. The resend with credentials is seen in the capture
         // as sip.Authorization, while the daemon gets just the final result.
         SIPLib_SendReinvite(0, SIPLIB_CONN_INACTIVE);
         m = PbxPeerTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_REINVITE_ACCEPTED), m.type);
         EXPECT_EQ(uint32_t(SIPLIB_CONN_INACTIVE), m.payload.media.connMode);
         SIPLib_ReleaseCall(0, 0);
     },
     {{"sip.Method == \"INVITE\" && sdp.media_attr == \"sendonly\" && sdp.connection_info.address == \"127.0.0.1\"", 1},
      {"sip.Method == \"INVITE\" && sdp.media_attr == \"inactive\" && sdp.connection_info.address == \"0.0.0.0\" && "
       "sip.Authorization",
       1}}},
    {"ReliableRingingAndEarlyMedia", "pbx_100rel_in.xml", true,
     [](PbxPeerTest *) {
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_INVITE), PbxPeerTest::NextType());
         SIPLib_SendRinging(0);
         EXPECT_EQ(1, sipConnInfo[0].reliableProvSent);
         // The flag falls when the PRACK for the 180 arrives. The 183 waits for that, since a
         // second reliable response may not follow before the first is acknowledged.
         ASSERT_TRUE(PbxPeerTest::RunUntil([] { return sipConnInfo[0].reliableProvSent == 0; }));
         SIPLib_SendEarlyMediaResp(0);
         EXPECT_EQ(1, sipConnInfo[0].reliableProvSent);
         // The 200 waits for the PRACK of the 183.
         SIPLib_AcceptCall(0, "PBX-ANSWER");
         EXPECT_EQ(1, sipConnInfo[0].acceptPending);
         // Follows the held 200, so it also shows that the second PRACK let it go.
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_MEDIA_CONNECT), PbxPeerTest::NextType());
         SIPLib_CallMsg_t m = PbxPeerTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_RELEASE), m.type);
         EXPECT_EQ(uint32_t(SIPLIB_REL_REMOTE_BYE), m.payload.release.releaseReason);
     },
     {{"sip.Status-Code == 180 && sip.RSeq", 1},
      {"sip.Status-Code == 183 && sip.RSeq && sdp", 1},
      {"sip.Method == \"PRACK\" && sip.RAck", 2}}},
    {"RedirectedAfterReliableEarlyMedia", "pbx_redirect_out.xml", false,
     [](PbxPeerTest *) {
         PbxPeerTest::Dial();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_EARLY_MEDIA), PbxPeerTest::NextType());
         SIPLib_CallMsg_t m = PbxPeerTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_RELEASE), m.type);
         EXPECT_EQ(uint32_t(SIPLIB_REL_REDIRECTED), m.payload.release.releaseReason);
         EXPECT_EQ(302, m.payload.release.statusCode);
         EXPECT_STREQ("2001", m.payload.release.redirectUser);
         // The port is always part of the text, here 5060.
         EXPECT_STREQ("2001@10.0.0.5:5060", m.payload.release.redirectContact);
     },
     {{"sip.Method == \"PRACK\" && sip.RAck.RSeq.seq == 1", 1}, {"sip.Status-Code == 302", 1}}},
    {"DivertedAfterEarlyMedia", "pbx_divert_in.xml", true,
     [](PbxPeerTest *) {
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_INVITE), PbxPeerTest::NextType());
         SIPLib_SendEarlyMediaResp(0);
         // This caller does not get the reliable way, so no PRACK is awaited and the 183 goes out
         // four times, as the filter below expects.
         EXPECT_EQ(0, sipConnInfo[0].reliableProvSent);
         SIPLib_SendCallDivertResp(0, "2001");
         SIPLib_CallMsg_t m = PbxPeerTest::Next();
         ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_RELEASE), m.type);
         EXPECT_EQ(uint32_t(SIPLIB_REL_NONE), m.payload.release.releaseReason);
     },
     {{"sip.Status-Code == 183 && sdp", 4}, {"sip.Status-Code == 302 && sip.Contact contains \"2001@127.0.0.1\"", 1}}},
};

TEST_P(MidCallSippTest, ScenarioRunsThrough) {
    const Row &r = GetParam();
    pbxPort_ = peers::FreeUdpTcpPort();
    // Started before sipp and the phone exchange anything, so that the counts cover the whole
    // scenario.
    peers::LoopCapture cap(root.root(), "udp port " + std::to_string(pbxPort_));
    pid_t pbx = 0;
    if (r.pbxCalls) {
        // sipp places its call as soon as it runs, so the phone has to be ready first.
        Register(0);
        pbx = Pbx(r.scenario, true);
    } else {
        pbx = Pbx(r.scenario, false);
        Register(pbxPort_);
    }
    r.phone(this);
    // sipp exits with 0 if its scenario went through as written; its output is shown otherwise.
    EXPECT_EQ(0, Exit(pbx)) << root.readFile("/sipp-pbx.out");
    static SIPLib_CallMsg_t m;
    EXPECT_EQ(0, SIPLib_PollCallMsg(&m)) << "event " << m.type << " after the scenario";
    cap.Stop();
    // The phone's behaviour has been judged by now. Just the packet counts depend on a working
    // capture.
    if (!cap.ok()) return cap.Require();
    // Takes index 0, so the row's own filters start at index 1 in both lists.
    std::vector<std::string> filters = {"_ws.malformed"};
    for (const auto &f : r.captured) filters.push_back(f.first);
    std::vector<int> counts = Counts(cap.file(), filters);
    // Has to stop here on a mismatch, because the lines below index counts by filter.
    ASSERT_EQ(filters.size(), counts.size()) << cap.file();
    EXPECT_EQ(0, counts[0]) << "malformed packets in " << cap.file();
    for (size_t i = 0; i < r.captured.size(); ++i) EXPECT_LE(r.captured[i].second, counts[i + 1]) << filters[i + 1];
}

// kamailio between the phone and the PBX challenges every new INVITE with
// a fresh nonce.
class InviteChallengeTest : public PbxPeerTest {
public:
    // Registers at kamailio, then calls through it with the password.
    void CallThroughProxy(const char *password, uint16_t pbxPort) {
        peers::Kamailio::Options o;
        o.defines = {"WITH_PROXY", "WITH_INVITE_AUTH"};
        kam_.reset(new peers::Kamailio(root.root(), o));
        ASSERT_TRUE(kam_->ok()) << kam_->Log();
        RegisterAt(kam_->port());
        // Changed after registering at the proxy: the trunk's registrar port now names the PBX,
        // while the outbound proxy setting still sends the INVITE through kamailio. A wrong
        // password set here affects the call and not the registration.
        TrunkCnfg_t &t = trunkCnfg[0];
        t.obProxyFlag = 1;
        strcpy(t.obProxy, "127.0.0.1");
        t.obProxyPort = kam_->port();
        t.registrarPort = pbxPort;
        strcpy(t.authPassword, password);
        Dial();
    }
    // INVITEs the proxy challenged, one per CSeq: the challenge is
    // stateless, so an INVITE resent before its 407 came is logged again.
    size_t Challenges() const {
        const std::string log = kam_->Log();
        std::set<std::string> cseqs;
        for (size_t at = log.find("challenge INVITE"); at != std::string::npos; at = log.find("challenge INVITE", at + 1)) {
            // The CSeq has to lie on the same log line. If the line has none, from is npos or
            // belongs to a later line, and the entry is skipped.
            const size_t from = log.find(" cseq ", at), end = log.find('\n', at);
            if (from < end) cseqs.insert(log.substr(from, end - from));
        }
        return cseqs.size();
    }

    // Null until CallThroughProxy has run, so Challenges may not be called earlier.
    std::unique_ptr<peers::Kamailio> kam_;
};

TEST_F(InviteChallengeTest, CallIsSetUpAfterOneChallenge) {
    uint16_t port = peers::FreeUdpTcpPort();
    pid_t pbx = Sipp("call_uas_proxied.xml", {"-p", std::to_string(port)}, "sipp-pbx");
    CallThroughProxy("secret", port);
    // The proxy's workers may pass the 200 before the 180 (then the 180 is late and dropped).
    uint32_t type = NextType();
    if (type == SIPLIB_CALLMSG_RINGING) type = NextType();
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_ACCEPT), type) << kam_->Log();
    // The first INVITE goes without credentials and is challenged once; the second one passes.
    EXPECT_EQ(1u, Challenges());
    Pause(300);
    SIPLib_ReleaseCall(0, 0);
    EXPECT_EQ(0, Exit(pbx)) << root.readFile("/sipp-pbx.out");
}

TEST_F(InviteChallengeTest, WrongPasswordEndsTheCallAfterFourAnswers) {
    // Nothing listens on this port, and nothing has to: the proxy challenges each INVITE and none
    // gets through to the PBX.
    CallThroughProxy("wrong", peers::FreeUdpTcpPort());
    SIPLib_CallMsg_t m = Next();
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_RELEASE), m.type) << kam_->Log();
    EXPECT_EQ(uint32_t(SIPLIB_REL_REJECTED), m.payload.release.releaseReason);
    EXPECT_EQ(407, m.payload.release.statusCode);
    // One challenge for the first INVITE and one for each of the four answers; the fifth ends the
    // call.
    EXPECT_EQ(5u, Challenges());
}

// The row's name becomes part of the test name, so names have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sipp, MidCallSippTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &i) { return std::string(i.param.name); });

}  // namespace

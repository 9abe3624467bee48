// Calls through kamailio as registrar and record-routing proxy: sipp calls
// the registered phone, and the phone calls a registered sipp; captured on
// loopback and read by tshark.
#include <sys/stat.h>

#include <memory>
#include <set>
#include <sstream>

#include "CallPeerFixture.h"

namespace {

using peers::Kamailio;

// tshark's lines split at '|'.
std::vector<std::vector<std::string>> Rows(const std::string &text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> row;
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, '|');) row.push_back(f);
        row.resize(9);
        rows.push_back(row);
    }
    return rows;
}

// Captured, on a loopback of its own.
class CallKamailioTest : public peers::OnOwnLoopback<callpeer::CallPeerTest> {
protected:
    void SetUp() override {
        OnOwnLoopback::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string dir = root.root() + "/kam";
        mkdir(dir.c_str(), 0755);
        Kamailio::Options o;
        o.defines = {"WITH_PROXY"};
        kam_ = std::make_unique<Kamailio>(dir, o);
        ASSERT_TRUE(kam_->ok()) << kam_->Log();
        capture_ = std::make_unique<peers::LoopCapture>(root.root(), "udp port " + std::to_string(kam_->port()));
        SIPLib_SetTrunkCodecList(0, 0, SIPLIB_CODEC_PCMU, 0);
        Stage(kam_->port());
        ASSERT_TRUE(RunUntil(Active)) << kam_->Log();
    }
    void TearDown() override {
        capture_.reset();
        CallPeerTest::TearDown();
        kam_.reset();
    }

    // What the phone sent, one row per SIP message: method, status, the
    // port it went to, From tag, To tag, Contact URI, the body's part types,
    // CSeq method and number.
    std::vector<std::vector<std::string>> PhoneSent() {
        // The BYE and its 200, each to and from the proxy.
        EXPECT_TRUE(capture_->WaitFor("CSeq: *[0-9]+ BYE", 4));
        capture_->Stop();
        return Rows(callpeer::Fields(capture_->file(), "sip && udp.srcport == " + std::to_string(sipStackCnfg.udpPort),
                                     {"sip.Method", "sip.Status-Code", "udp.dstport", "sip.from.tag", "sip.to.tag",
                                      "sip.contact.uri", "mime_multipart.header.content-type", "sip.CSeq.method",
                                      "sip.CSeq.seq"}));
    }
    // INVITEs the proxy sent the phone, its retransmissions too.
    size_t InvitesToThePhone() {
        const std::string filter = "sip.Method == \"INVITE\" && udp.dstport == " + std::to_string(sipStackCnfg.udpPort);
        return Rows(callpeer::Fields(capture_->file(), filter, {"frame.number"})).size();
    }
    std::string Malformed() { return callpeer::Fields(capture_->file(), "_ws.malformed", {"frame.number"}); }

    // Every message of the phone went to the proxy's address.
    void ExpectAllToTheProxy(const std::vector<std::vector<std::string>> &rows) {
        for (const auto &r : rows) EXPECT_EQ(std::to_string(kam_->port()), r[2]) << r[0] << r[1];
    }

    std::unique_ptr<Kamailio> kam_;
    std::unique_ptr<peers::LoopCapture> capture_;
};

TEST_F(CallKamailioTest, PbxCallsThePhoneThroughTheProxy) {
    pid_t pbx = Sipp("pbx_call_in_bye.xml",
                     {"-d", "300", "-s", "100", "-p", std::to_string(peers::FreeUdpTcpPort()),
                      "127.0.0.1:" + std::to_string(kam_->port())},
                     "pbx");
    const SIPLib_CallMsg_t &in = Expect(SIPLIB_CALLMSG_INVITE);
    EXPECT_STREQ("PBX-CALL 7", in.payload.icCall.body);
    EXPECT_STREQ("200", in.payload.icCall.callerUser);
    SIPLib_SendRinging(0);
    SIPLib_AcceptCall(0, "PBX-ANSWER");
    Expect(SIPLIB_CALLMSG_MEDIA_CONNECT);
    const SIPLib_CallMsg_t &rel = Expect(SIPLIB_CALLMSG_RELEASE);
    EXPECT_EQ(uint32_t(SIPLIB_REL_REMOTE_BYE), rel.payload.release.releaseReason);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx") << kam_->Log();
    if (!capture_->ok()) return capture_->Require();

    auto rows = PhoneSent();
    ExpectAllToTheProxy(rows);
    std::string toTag;
    size_t ringing = 0, ok = 0;
    const std::string contact = "sip:100@127.0.0.1:" + std::to_string(sipStackCnfg.udpPort);
    for (const auto &r : rows) {
        if (r[7] != "INVITE" || r[1].empty()) continue;
        EXPECT_FALSE(r[3].empty()) << "From tag of " << r[1];
        if (r[1] == "100") continue;
        EXPECT_FALSE(r[4].empty()) << "To tag of " << r[1];
        if (toTag.empty()) toTag = r[4];
        EXPECT_EQ(toTag, r[4]) << "one To tag for the dialog";
        EXPECT_EQ(0u, r[5].find(contact)) << r[5];
        ringing += r[1] == "180";
        if (r[1] == "200") {
            ++ok;
            EXPECT_EQ("application/sdp,text/plain", r[6]);
        }
    }
    // Four 180s; each INVITE the proxy sent again (the phone was slow to
    // answer) is answered once more with the phone's last 1xx.
    EXPECT_GE(ringing, 4u);
    EXPECT_LE(ringing, 4u + InvitesToThePhone() - 1);
    EXPECT_GE(ok, 1u);
    EXPECT_EQ("", Malformed());
}

TEST_F(CallKamailioTest, PhoneCallsThePbxThroughTheProxy) {
    const uint16_t pbxPort = peers::FreeUdpTcpPort();
    pid_t pbx = Sipp("pbx_call_out_answer.xml", {"-p", std::to_string(pbxPort)}, "pbx");
    ASSERT_TRUE(peers::WaitListening(pbxPort, false));
    pid_t user = Sipp("reg_pbx_user.xml",
                      {"-key", "pbxport", std::to_string(pbxPort), "-p", std::to_string(peers::FreeUdpTcpPort()),
                       "127.0.0.1:" + std::to_string(kam_->port())},
                      "user");
    ASSERT_EQ(0, Exit(user)) << Out("user") << kam_->Log();
    Dial("201");
    // The proxy's workers may pass 180, 183 and 200 in any order; a 1xx
    // after the answer to the phone's offer is no news.
    static SIPLib_CallMsg_t m;
    while (RunUntil([] { return SIPLib_PollCallMsg(&m) == 1; }) && m.type != SIPLIB_CALLMSG_ACCEPT)
        EXPECT_TRUE(m.type == SIPLIB_CALLMSG_RINGING || m.type == SIPLIB_CALLMSG_EARLY_MEDIA) << m.type;
    ASSERT_EQ(uint32_t(SIPLIB_CALLMSG_ACCEPT), m.type);
    EXPECT_STREQ("PBX-CONNECTED 201", m.payload.media.body);
    // The proxy's workers may pass an ACK and a BYE sent at once in either order.
    EXPECT_TRUE(RunUntil([this] { return Received("pbx", "ACK ") >= 1; })) << Out("pbx");
    SIPLib_ReleaseCall(0, 0);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx") << kam_->Log();
    if (!capture_->ok()) return capture_->Require();

    auto rows = PhoneSent();
    ExpectAllToTheProxy(rows);
    // One request per transaction: an INVITE resent before the proxy's 100,
    // an ACK again for each 200 the proxy relayed again are retransmissions.
    std::string methods;
    std::set<std::string> sent;
    const std::string contact = "sip:100@127.0.0.1:" + std::to_string(sipStackCnfg.udpPort);
    for (const auto &r : rows) {
        if (r[0].empty() || r[0] == "REGISTER" || !sent.insert(r[0] + " " + r[8]).second) continue;
        methods += r[0] + " ";
        EXPECT_FALSE(r[3].empty()) << "From tag of " << r[0];
        if (r[0] != "INVITE") {
            EXPECT_FALSE(r[4].empty()) << "To tag of " << r[0];
            continue;
        }
        EXPECT_EQ(0u, r[5].find(contact)) << r[5];
        EXPECT_EQ("application/sdp,text/plain", r[6]);
    }
    EXPECT_EQ("INVITE ACK BYE ", methods);
    EXPECT_EQ("", Malformed());
}

}  // namespace

// The call on the real toolkit with sipp as the PBX on 127.0.0.1: calls in
// and out over UDP and TCP, the ways a call ends, refusals and failures.
#include <signal.h>

#include <fstream>
#include <sstream>

#include "CallPeerFixture.h"
#include "SipLogLines.h"

namespace {

using CallSippTest = callpeer::CallPeerTest;
using callpeer::Name;

class CallSippTransportTest : public CallSippTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(CallSippTransportTest, PbxCallIsRungAnsweredConnectedAndHungUp) {
    const uint32_t transport = GetParam();
    Register(transport);
    pid_t pbx = CallIn("pbx_call_in_bye.xml", {"-d", "300"}, "pbx", transport);
    const SIPLib_CallMsg_t &in = Expect(SIPLIB_CALLMSG_INVITE);
    EXPECT_STREQ("PBX-CALL 7", in.payload.icCall.body);
    EXPECT_STREQ("200", in.payload.icCall.callerUser);
    EXPECT_STREQ("Bob", in.payload.icCall.callerName);
    SIPLib_SendRinging(0);
    SIPLib_AcceptCall(0, "PBX-ANSWER");
    const SIPLib_CallMsg_t &media = Expect(SIPLIB_CALLMSG_MEDIA_CONNECT);
    EXPECT_EQ(40000u, media.payload.media.remoteRtpPort);
    EXPECT_EQ(uint32_t(SIPLIB_CODEC_PCMU), media.payload.media.vocoder);
    const SIPLib_CallMsg_t &rel = Expect(SIPLIB_CALLMSG_RELEASE);
    EXPECT_EQ(uint32_t(SIPLIB_REL_REMOTE_BYE), rel.payload.release.releaseReason);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
    // 100 once and 180 four times on UDP, once on TCP; each INVITE that
    // sipp sent again (the phone was slow to answer) is answered once more
    // with the phone's last 1xx.
    const size_t again = Sent("pbx", "INVITE ") - 1, trying = Received("pbx", "SIP/2.0 100 "),
                 ringing = Received("pbx", "SIP/2.0 180 "), rung = transport == 0 ? 4 : 1;
    EXPECT_GE(trying, 1u) << Out("pbx");
    EXPECT_GE(ringing, rung) << Out("pbx");
    EXPECT_LE(trying + ringing, 1 + rung + again) << Out("pbx");
    EXPECT_EQ(0u, sipConnInfo[0].inUse);
}

TEST_P(CallSippTransportTest, PhoneCallIsRungAnsweredAndHungUp) {
    const uint32_t transport = GetParam();
    Register(transport);
    pid_t pbx = Pbx("pbx_call_out_answer.xml", {}, transport);
    Dial();
    Expect(SIPLIB_CALLMSG_RINGING);
    const SIPLib_CallMsg_t &early = Expect(SIPLIB_CALLMSG_EARLY_MEDIA);
    EXPECT_EQ(40002u, early.payload.media.remoteRtpPort);
    const SIPLib_CallMsg_t &acc = Expect(SIPLIB_CALLMSG_ACCEPT);
    EXPECT_STREQ("PBX-CONNECTED 201", acc.payload.media.body);
    EXPECT_EQ(40002u, acc.payload.media.remoteRtpPort);
    SIPLib_ReleaseCall(0, 0);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
    static SIPLib_CallMsg_t m;
    EXPECT_EQ(0, SIPLib_PollCallMsg(&m)) << "a local release posts nothing";
}

INSTANTIATE_TEST_SUITE_P(Transports, CallSippTransportTest, ::testing::Values(0u, 1u),
                         [](const auto &info) { return std::string(Name(info.param)); });

// Incoming INVITEs the phone refuses: the final status on the wire and the
// release event.
struct Refusal {
    const char *name;
    std::vector<std::string> keys;
    const char *service;
    unsigned status;
    uint8_t connId;
    uint32_t failCause;
};

class CallSippRefusalTest : public CallSippTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CallSippRefusalTest, IsRefusedAndReported) {
    const Refusal &r = GetParam();
    Register();
    std::vector<std::string> keys = {"-key", "require", "Subject: call", "-key", "codec", "0",
                                     "-key", "codecname", "PCMU", "-key", "texttype", "text/plain",
                                     "-s", r.service};
    for (size_t i = 0; i + 1 < r.keys.size(); i += 2) {
        auto at = std::find(keys.begin(), keys.end(), r.keys[i]);
        at[1] = r.keys[i + 1];
    }
    pid_t pbx = CallIn("pbx_call_in_refused.xml", keys);
    const SIPLib_CallMsg_t &rel = Expect(SIPLIB_CALLMSG_RELEASE);
    EXPECT_EQ(r.connId, rel.payload.release.connId);
    EXPECT_EQ(r.failCause, rel.payload.release.failCause);
    EXPECT_EQ(0, strncmp("300@127.0.0.1:", rel.payload.release.remoteNumber, 14)) << rel.payload.release.remoteNumber;
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
    EXPECT_NE(std::string::npos, Log("pbx").find("final " + std::to_string(r.status))) << Out("pbx");
    EXPECT_EQ(0u, sipConnInfo[0].inUse);
    static SIPLib_CallMsg_t m;
    EXPECT_EQ(0, SIPLib_PollCallMsg(&m)) << "one event";
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CallSippRefusalTest,
    ::testing::Values(Refusal{"NoTrunk", {}, "999", 404, SIPLIB_RELEASE_CONN_NONE, SIPLIB_FAIL_NO_TRUNK},
                      Refusal{"NoTextPart", {"texttype", "text/html"}, "100", 487, 0, SIPLIB_FAIL_SDP},
                      Refusal{"Requires100rel", {"require", "Require: 100rel"}, "100", 420, 0,
                              SIPLIB_FAIL_100REL_REQUIRED},
                      Refusal{"SdpWithoutCommonCodec", {"codec", "18", "codecname", "G729"}, "100", 488, 0,
                              SIPLIB_FAIL_SDP}),
    [](const auto &info) { return std::string(info.param.name); });

// The PBX cancels its call: while the phone rings, and after the phone's
// 200 before the ACK.
struct Cancel {
    const char *name;
    const char *scenario;
    bool accept;
};

class CallSippCancelTest : public CallSippTest, public ::testing::WithParamInterface<Cancel> {};

TEST_P(CallSippCancelTest, EndsTheCallWithReasonCancelled) {
    Register();
    pid_t pbx = CallIn(GetParam().scenario, {});
    Expect(SIPLIB_CALLMSG_INVITE);
    SIPLib_SendRinging(0);
    if (GetParam().accept) SIPLib_AcceptCall(0, "PBX-ANSWER");
    const SIPLib_CallMsg_t &rel = Expect(SIPLIB_CALLMSG_RELEASE);
    EXPECT_EQ(uint32_t(SIPLIB_REL_REMOTE_CANCEL), rel.payload.release.releaseReason);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
    EXPECT_EQ(0u, sipConnInfo[0].inUse);
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Cancels, CallSippCancelTest,
                         ::testing::Values(Cancel{"WhileRinging", "pbx_call_in_cancel.xml", false},
                                           Cancel{"AfterTheAnswer", "pbx_call_in_cancel_late.xml", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CallSippTest, SecondCallWhileBusyIsRefusedAndTheFirstGoesOn) {
    Register();
    pid_t first = CallIn("pbx_call_in_bye.xml", {"-d", "1500"}, "first");
    Expect(SIPLIB_CALLMSG_INVITE);
    SIPLib_AcceptCall(0, "PBX-ANSWER");
    Expect(SIPLIB_CALLMSG_MEDIA_CONNECT);
    // The first PBX is held until the second call is refused: its BYE (the
    // pause runs out meanwhile) comes after, however slowly sipp starts.
    kill(first, SIGSTOP);
    siplibtest::KeepAllLines();
    pid_t second = CallIn("pbx_call_in_refused.xml",
                          {"-key", "require", "Subject: call", "-key", "codec", "0", "-key", "codecname", "PCMU",
                           "-key", "texttype", "text/plain"},
                          "second");
    const SIPLib_CallMsg_t &busy = Expect(SIPLIB_CALLMSG_RELEASE);
    EXPECT_EQ(SIPLIB_RELEASE_CONN_NONE, busy.payload.release.connId);
    EXPECT_EQ(uint32_t(SIPLIB_FAIL_BUSY), busy.payload.release.failCause);
    EXPECT_EQ(0, strncmp("300@127.0.0.1:", busy.payload.release.remoteNumber, 14));
    EXPECT_EQ(0, Exit(second)) << Out("second");
    EXPECT_NE(std::string::npos, Log("second").find("final 487"));
    EXPECT_EQ(1u, sipConnInfo[0].callState) << "the first call is untouched";
    EXPECT_EQ(1u, siplibtest::LinesWith("CALL_ERR: Failed to get free connId in OFFERING\n")) << "its true cause";
    kill(first, SIGCONT);
    const SIPLib_CallMsg_t &bye = Expect(SIPLIB_CALLMSG_RELEASE);
    EXPECT_EQ(0u, bye.payload.release.connId);
    EXPECT_EQ(uint32_t(SIPLIB_REL_REMOTE_BYE), bye.payload.release.releaseReason);
    EXPECT_EQ(0, Exit(first)) << Out("first");
}

const std::vector<std::string> kPlainCall = {"-key", "require", "Subject: call", "-key", "codec", "0",
                                              "-key", "codecname", "PCMU", "-key", "texttype", "text/plain"};

// An INVITE offered just as the daemon asks for a call of its own (the two
// met in its queue): the phone's call goes out, the INVITE is refused as
// busy at once, and the daemon's refusal of the offer it then reads leaves
// the phone's call alone.
TEST_F(CallSippTest, InviteMetByThePhonesOwnCallIsRefusedAsBusy) {
    Register();
    pid_t pbx = Pbx("pbx_call_out_cancel.xml");
    pid_t caller = CallIn("pbx_call_in_refused.xml", kPlainCall, "caller");
    Expect(SIPLIB_CALLMSG_INVITE);
    siplibtest::KeepAllLines();
    Dial();
    const SIPLib_CallMsg_t &busy = Expect(SIPLIB_CALLMSG_RELEASE);
    EXPECT_EQ(SIPLIB_RELEASE_CONN_NONE, busy.payload.release.connId);
    EXPECT_EQ(uint32_t(SIPLIB_FAIL_BUSY), busy.payload.release.failCause);
    EXPECT_EQ(0, Exit(caller)) << Out("caller");
    EXPECT_NE(std::string::npos, Log("caller").find("final 487")) << Out("caller");
    EXPECT_EQ(1u, siplibtest::LinesWith("Incoming call refused in OFFERING: the phone's own call takes the connection"));
    EXPECT_EQ(0u, siplibtest::LinesWith("free connId")) << "the connection was free";
    Expect(SIPLIB_CALLMSG_RINGING);
    SIPLib_RefuseOffer(0);
    EXPECT_EQ(1u, sipConnInfo[0].inUse);
    EXPECT_EQ(1u, sipConnInfo[0].direction) << "the phone's call is untouched";
    SIPLib_ReleaseCall(0, 0);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
    ExpectNothingLeft();
}

// An INVITE that meets a full call event queue: the daemon never hears of
// it, so it is refused at once (503) and its connection freed; once the
// daemon took its events the next call is offered.
TEST_F(CallSippTest, InviteAtAFullEventQueueIsRefusedAndFreesItsConnection) {
    Register();
    SIPLib_CallMsg_t dtmf{};
    dtmf.type = SIPLIB_CALLMSG_DTMF;
    for (int i = 0; i < SIPLIB_CALL_EVQ_SIZE - 1; ++i) ASSERT_EQ(1, SipPostCallEvent(&dtmf));
    pid_t refused = CallIn("pbx_call_in_refused.xml", kPlainCall, "refused");
    EXPECT_EQ(0, Exit(refused)) << Out("refused");
    EXPECT_NE(std::string::npos, Log("refused").find("final 503")) << Out("refused");
    EXPECT_EQ(0u, sipConnInfo[0].inUse);
    static SIPLib_CallMsg_t m;
    for (int i = 0; i < SIPLIB_CALL_EVQ_SIZE - 1; ++i) {
        ASSERT_EQ(1, SIPLib_PollCallMsg(&m));
        EXPECT_EQ(uint32_t(SIPLIB_CALLMSG_DTMF), m.type) << "nothing but the daemon's own events";
    }
    pid_t caller = CallIn("pbx_call_in_refused.xml", kPlainCall, "caller");
    Expect(SIPLIB_CALLMSG_INVITE);
    SIPLib_RefuseOffer(0);
    EXPECT_EQ(0, Exit(caller)) << Out("caller");
    EXPECT_NE(std::string::npos, Log("caller").find("final 487")) << Out("caller");
    ExpectNothingLeft();
}

// The daemon refuses an offer it cannot take: 487, the connection free.
TEST_F(CallSippTest, OfferTheDaemonRefusesGetsBusy) {
    Register();
    pid_t caller = CallIn("pbx_call_in_refused.xml", kPlainCall, "caller");
    Expect(SIPLIB_CALLMSG_INVITE);
    siplibtest::KeepAllLines();
    SIPLib_RefuseOffer(0);
    EXPECT_EQ(1u, siplibtest::LinesWith("Incoming call refused in OFFERING: the application refused it"));
    EXPECT_EQ(0u, siplibtest::LinesWith("free connId")) << "the connection was free";
    EXPECT_EQ(0u, sipConnInfo[0].inUse);
    EXPECT_EQ(0, Exit(caller)) << Out("caller");
    EXPECT_NE(std::string::npos, Log("caller").find("final 487")) << Out("caller");
    ExpectNothingLeft();
}

// An INVITE for the trunk's user over a TCP connection from another
// address than the registration's: refused, and the trunk unregistered (the
// daemon registers it anew).
TEST_F(CallSippTest, InviteOverAChangedTcpConnectionUnregisters) {
    Register(1);
    pid_t pbx = CallIn("pbx_call_in_refused.xml",
                       {"-key", "require", "Subject: call", "-key", "codec", "0", "-key", "codecname", "PCMU",
                        "-key", "texttype", "text/plain"},
                       "pbx", 1, "127.0.0.2");
    const SIPLib_CallMsg_t &rel = Expect(SIPLIB_CALLMSG_RELEASE);
    EXPECT_EQ(SIPLIB_RELEASE_CONN_NONE, rel.payload.release.connId);
    EXPECT_EQ(uint32_t(SIPLIB_FAIL_NO_TRUNK), rel.payload.release.failCause);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
    EXPECT_NE(std::string::npos, Log("pbx").find("final 404"));
    EXPECT_TRUE(RunUntil([this] { return Log("registrar").find("expires 0") != std::string::npos; }))
        << Out("registrar");
    EXPECT_FALSE(Active());
}

// Final failures to the phone's INVITE.
struct Failure {
    const char *name;
    const char *code;
    const char *reason;
    uint16_t errorCode;
};

// Captured, on a loopback of its own.
class CallSippFailureTest : public peers::OnOwnLoopback<CallSippTest>, public ::testing::WithParamInterface<Failure> {};

TEST_P(CallSippFailureTest, ReleasesWithTheStatus) {
    const Failure &f = GetParam();
    Register();
    // sipp reads a response's status when it loads the scenario: no key for it.
    std::ifstream in(std::string(getenv("PHONE_SOURCE_DIR")) + "/tests/peers/sipp/pbx_call_out_refused.xml");
    std::string scenario((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    scenario.replace(scenario.find("SIP/2.0 [code]"), 14, std::string("SIP/2.0 ") + f.code);
    root.writeFile("/refused.xml", scenario);
    const std::string phonePort = std::to_string(sipStackCnfg.udpPort);
    peers::LoopCapture capture(root.root(), "udp port " + phonePort);
    pid_t pbx = Pbx(root.path("/refused.xml").c_str(), {"-key", "reason", f.reason});
    Dial();
    const SIPLib_CallMsg_t &rel = Expect(SIPLIB_CALLMSG_RELEASE);
    EXPECT_EQ(uint32_t(SIPLIB_REL_REJECTED), rel.payload.release.releaseReason);
    EXPECT_EQ(atoi(f.code), rel.payload.release.statusCode);
    EXPECT_EQ(f.errorCode, rel.payload.release.errorCode) << Out("pbx");
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
    // The ACK on file first: a stop under load loses what tcpdump has not read.
    capture.WaitFor("ACK sip:", 1);
    capture.Stop();
    EXPECT_EQ(0u, sipConnInfo[0].inUse);
    // 499: the trunk's TCP connection changed; the trunk registers anew.
    const bool unregistered = RunUntil([this] { return Log("registrar").find("expires 0") != std::string::npos; },
                                       strcmp(f.code, "499") == 0 ? 5000 : 300);
    EXPECT_EQ(strcmp(f.code, "499") == 0, unregistered) << Out("registrar");
    ExpectNothingLeft();

    // Every request the phone sent, the ACK of the refusal too, has Max-Forwards.
    if (!capture.ok()) return capture.Require();
    const std::string sent = callpeer::Fields(capture.file(), "sip.Request-Line && udp.srcport == " + phonePort,
                                              {"sip.Method", "sip.Max-Forwards"});
    EXPECT_NE(std::string::npos, sent.find("INVITE|70\n")) << sent;
    EXPECT_NE(std::string::npos, sent.find("ACK|70\n")) << sent;
    std::istringstream lines(sent);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ("|70", line.substr(line.find('|'))) << line;
}

INSTANTIATE_TEST_SUITE_P(Failures, CallSippFailureTest,
                         ::testing::Values(Failure{"Busy486WithXError", "486", "Reason: x-error=23 ", 23},
                                           Failure{"NotFound404", "404", "Subject: no", 0},
                                           Failure{"BadExtension420", "420", "Subject: no", 0},
                                           Failure{"Terminated487", "487", "Subject: no", 0},
                                           Failure{"NotAcceptable488", "488", "Subject: no", 0},
                                           Failure{"ConnectionChanged499", "499", "Subject: no", 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// An answer whose only audio stream has port 0 refuses the audio: the
// first answer ends the call (ACK, then BYE) as an SDP failure; an answer to
// the phone's re-INVITE leaves the media as they were.
TEST_F(CallSippTest, AnswerRefusingTheAudioReleasesTheCall) {
    Register();
    pid_t pbx = Pbx("pbx_answer_port_zero.xml");
    Dial();
    const SIPLib_CallMsg_t &rel = Expect(SIPLIB_CALLMSG_RELEASE);
    EXPECT_EQ(uint32_t(SIPLIB_REL_SDP_FAILURE), rel.payload.release.releaseReason);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
    EXPECT_EQ(0u, sipConnInfo[0].inUse);
}

TEST_F(CallSippTest, ReinviteAnswerRefusingTheAudioKeepsTheMedia) {
    Register();
    pid_t pbx = Pbx("pbx_reinvite_answer_port_zero.xml");
    Dial();
    const SIPLib_CallMsg_t &acc = Expect(SIPLIB_CALLMSG_ACCEPT);
    EXPECT_EQ(40002u, acc.payload.media.remoteRtpPort);
    ASSERT_TRUE(RunUntil([] { return sipConnInfo[0].callState == 1; }));
    SIPLib_SendReinvite(0, SIPLIB_CONN_SENDONLY);
    Expect(SIPLIB_CALLMSG_REINVITE_CANCELLED);
    EXPECT_EQ(40002u, sipConnInfo[0].remoteRtpPort);
    EXPECT_EQ(1u, sipConnInfo[0].inUse);
    SIPLib_ReleaseCall(0, 0);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
}

// The o= version of the phone's descriptions, in the order sipp got them.
std::vector<unsigned long> OriginVersions(const std::string &msgs) {
    std::vector<unsigned long> out;
    const std::string mark = "message received";
    for (size_t at = msgs.find(mark); at != std::string::npos;) {
        const size_t next = msgs.find(mark, at + 1);
        const size_t end = std::min(next, msgs.find("message sent", at));
        const std::string one = msgs.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const size_t o = one.find("\no=");
        unsigned long session = 0, version = 0;
        if (o != std::string::npos && sscanf(one.c_str() + o + 3, "%*s %lu %lu", &session, &version) == 2)
            out.push_back(version);
        at = next;
    }
    return out;
}

// The version rises by one when the description changes (hold, resume,
// the phone's own offers) and stays when an answer repeats the last one.
TEST_F(CallSippTest, SdpVersionRisesOnlyWithAChangedDescription) {
    Register();
    pid_t pbx = CallIn("pbx_sdp_versions.xml", {});
    Expect(SIPLIB_CALLMSG_INVITE);
    SIPLib_AcceptCall(0, "PBX-ANSWER");
    Expect(SIPLIB_CALLMSG_MEDIA_CONNECT);
    for (SIPLib_ConnMode_e mode : {SIPLIB_CONN_RECVONLY, SIPLIB_CONN_SENDRECV, SIPLIB_CONN_SENDRECV}) {
        Expect(SIPLIB_CALLMSG_REINVITE_RECEIVED);
        SIPLib_ReinviteAccept(0, mode);
        Expect(SIPLIB_CALLMSG_REINVITE_ACCEPTED);
    }
    trunkCnfg[0].holdMethod = 1;
    for (uint32_t mode : {SIPLIB_CONN_SENDONLY, SIPLIB_CONN_SENDRECV}) {
        ASSERT_TRUE(RunUntil([] { return sipConnInfo[0].offerAnswerState == 3; }));
        SIPLib_SendReinvite(0, mode);
        Expect(SIPLIB_CALLMSG_REINVITE_ACCEPTED);
    }
    SIPLib_ReleaseCall(0, 0);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
    const std::vector<unsigned long> v = OriginVersions(root.readFile("/pbx.msg"));
    ASSERT_EQ(6u, v.size()) << root.readFile("/pbx.msg");
    const unsigned long rise[] = {0, 1, 2, 2, 3, 4};
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[0] + rise[i], v[i]) << "description " << i;
}

TEST_F(CallSippTest, PhoneCancelsItsRingingCall) {
    Register();
    pid_t pbx = Pbx("pbx_call_out_cancel.xml");
    Dial();
    Expect(SIPLIB_CALLMSG_RINGING);
    SIPLib_ReleaseCall(0, 0);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
    static SIPLib_CallMsg_t m;
    EXPECT_EQ(0, SIPLib_PollCallMsg(&m)) << "a local release posts nothing";
    ExpectNothingLeft();
}

// No answer within the provisional timer (30 s, on the toolkit's stepped
// clock): the phone cancels and releases with reason 1.
TEST_F(CallSippTest, ProceedingTimeOutCancelsTheCall) {
    Register();
    pid_t pbx = Pbx("pbx_call_out_cancel.xml");
    stk_engine_clock_stepped(1);
    Dial();
    Expect(SIPLIB_CALLMSG_RINGING);
    stk_engine_clock_advance(29900);
    static SIPLib_CallMsg_t m;
    EXPECT_FALSE(RunUntil([] { return SIPLib_PollCallMsg(&m) == 1; }, 100));
    stk_engine_clock_advance(100);
    const SIPLib_CallMsg_t &rel = Expect(SIPLIB_CALLMSG_RELEASE);
    EXPECT_EQ(uint32_t(SIPLIB_REL_PROCEEDING_TIMEOUT), rel.payload.release.releaseReason);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
}

// The PBX challenges the BYE of a call the phone already released: the
// BYE goes again with the trunk's credentials from its BYE-sent record.
TEST_F(CallSippTest, ChallengedByeOfAReleasedCallIsAnswered) {
    Register();
    pid_t pbx = Pbx("pbx_call_out_bye_auth.xml");
    Dial();
    Expect(SIPLIB_CALLMSG_RINGING);
    Expect(SIPLIB_CALLMSG_EARLY_MEDIA);
    Expect(SIPLIB_CALLMSG_ACCEPT);
    StkCallLeg leg = sipConnInfo[0].hCallLeg;
    SIPLib_ReleaseCall(0, 0);
    EXPECT_EQ(0u, sipConnInfo[0].inUse);
    EXPECT_EQ(0, Exit(pbx)) << Out("pbx");
    EXPECT_NE(std::string::npos, Log("pbx").find("bye auth true")) << Out("pbx");
    uint8_t entry = 0;
    EXPECT_TRUE(RunUntil([leg, &entry] { return GetConnIdFromByeSentInfo(leg, &entry) == 0; }))
        << "the record is freed when the leg ends";
}

}  // namespace

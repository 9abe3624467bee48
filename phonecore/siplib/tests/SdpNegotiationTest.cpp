// The peer's SDP: offers answered stream by stream, answers checked, SRTP
// keys, validity, direction, DTMF method and the media event they feed.
#include "SdpFixture.h"

namespace {

using sdptest::Sdp;
using sdptest::SdpTest;
using Lines = std::vector<std::string>;

// Feeds written SDP to the phone as offers or answers and checks what the connection holds
// afterwards. Head supplies the session lines, With adds the media lines and Sdp joins them into
// text. NegotiateOffer also leaves the phone's answer in localSdp, whereas CheckAnswer mostly
// follows a ConstructSdpOffer, whose keys and payload numbers the answer has to fit. Tables drive
// most tests, two of them as parameterised suites for codec choice and SRTP. Results live in
// connection 0, so rows either reset it or show that nothing stays from the row before.
const char kKey[] = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd";  // octets 0..29

// Passing nullptr leaves out the session-level c= line. Session id 55 and version 66 are the
// values that the remote fields are compared with.
Lines Head(const char *conn = "c=IN IP4 10.0.0.5") {
    Lines l = {"v=0", "o=peer 55 66 IN IP4 10.0.0.5", "s=-"};
    if (conn) l.push_back(conn);
    l.push_back("t=0 0");
    return l;
}

// Takes the first list by value, so the caller's lines stay unchanged and one list can be used for
// several cases.
Lines With(Lines a, const Lines &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class NegotiationTest : public SdpTest {};

struct AnswerCase {
    const char *name;
    Lines media;            // the offer's media part
    int ok;
    // Position among all m= lines of the offer, counted from 0 and including declined ones: audio
    // after a video line has index 1.
    uint8_t mediaIndex;
    uint32_t vocoder;
    // The two numbers can differ. When the peer calls iLBC 97 and the phone's list has 98, the
    // phone keeps 97 as the remote number and writes 98 into its answer.
    uint16_t remotePayload, localPayload;
    Lines answerMedia;      // m= lines of the answer
    std::vector<TrunkCodec_t> codecs;  // empty: the daemon's list
};

class OfferAnswerTest : public SdpTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OfferAnswerTest, StreamsAnsweredInOrder) {
    const AnswerCase &a = GetParam();
    // The codec list has to be replaced before the offer is negotiated, because the choice is made
    // during that call.
    if (!a.codecs.empty()) SetCodecs(a.codecs);
    ASSERT_EQ(a.ok, NegotiateOffer(Sdp(With(Head(), a.media))));
    // A refused offer must not leave a codec behind. The other columns hold placeholder zeros for
    // such a row, so the test stops here.
    if (!a.ok) {
        EXPECT_EQ(SIPLIB_CODEC_NONE, Conn().vocoder) << "a failed negotiation left its codec";
        return;
    }
    EXPECT_EQ(a.mediaIndex, Conn().mediaIndex);
    EXPECT_EQ(a.vocoder, Conn().vocoder);
    EXPECT_EQ(a.remotePayload, Conn().remotePayloadType);
    EXPECT_EQ(a.localPayload, Conn().localPayloadType);
    EXPECT_EQ(a.answerMedia, LocalLinesWith("m="));
}

// Stream order comes before codec preference: in TwoAudioLines the first stream wins with PCMU
// although the second offers PCMA. Within one stream the phone's order decides. Declined streams
// keep their place in the answer with port 0, so its m= lines match the offer one to one.
// OutOfRangeNumbersAreNotWrapped uses values that would look valid if cut: port 65544 is 8 in 16
// bits and payload 264 is 8 in 8 bits, which would be PCMA. The first stream is declined and the
// second falls to PCMU.
INSTANTIATE_TEST_SUITE_P(
    Offers, OfferAnswerTest,
    ::testing::Values(
        AnswerCase{"VideoThenAudio",
                   {"m=video 5000 RTP/AVP 96", "a=rtpmap:96 H264/90000", "m=audio 6000 RTP/AVP 0 8"},
                   1, 1, SIPLIB_CODEC_PCMA, 8, 8,
                   {"m=video 0 RTP/AVP 96", "m=audio 40000 RTP/AVP 8"}, {}},
        AnswerCase{"TwoAudioLines",
                   {"m=audio 6000 RTP/AVP 0", "m=audio 6002 RTP/AVP 8"},
                   1, 0, SIPLIB_CODEC_PCMU, 0, 0,
                   {"m=audio 40000 RTP/AVP 0", "m=audio 0 RTP/AVP 8"}, {}},
        AnswerCase{"PhonePreferenceWins",
                   {"m=audio 6000 RTP/AVP 0 8", "a=rtpmap:0 PCMU/8000", "a=rtpmap:8 PCMA/8000"},
                   1, 0, SIPLIB_CODEC_PCMA, 8, 8, {"m=audio 40000 RTP/AVP 8"}, {}},
        AnswerCase{"IlbcTwentyAgainstThirty",
                   {"m=audio 6000 RTP/AVP 97", "a=rtpmap:97 iLBC/8000", "a=fmtp:97 mode=20"},
                   0, 0, 0, 0, 0, {}, {{SIPLIB_CODEC_ILBC30, 98}}},
        AnswerCase{"IlbcRenumbered",
                   {"m=audio 6000 RTP/AVP 97", "a=rtpmap:97 iLBC/8000", "a=fmtp:97 mode=30"},
                   1, 0, SIPLIB_CODEC_ILBC30, 97, 98, {"m=audio 40000 RTP/AVP 98"}, {{SIPLIB_CODEC_ILBC30, 98}}},
        AnswerCase{"Rate16000NeverMatches",
                   {"m=audio 6000 RTP/AVP 9", "a=rtpmap:9 G722/16000"},
                   0, 0, 0, 0, 0, {}, {}},
        AnswerCase{"StaticPayloadWithoutRtpmap",
                   {"m=audio 6000 RTP/AVP 9 4"},
                   1, 0, SIPLIB_CODEC_G723, 4, 4, {"m=audio 40000 RTP/AVP 4"}, {}},
        AnswerCase{"DeclinedStreamsKeepOfferOrder",
                   {"m=image 0 udptl t38", "m=audio 6000 RTP/AVP 3", "m=video 5000 RTP/AVP 31",
                    "m=audio 6004 RTP/AVP 0", "m=audio 6006 RTP/AVP 8"},
                   1, 3, SIPLIB_CODEC_PCMU, 0, 0,
                   {"m=image 0 udptl t38", "m=audio 0 RTP/AVP 3", "m=video 0 RTP/AVP 31",
                    "m=audio 40000 RTP/AVP 0", "m=audio 0 RTP/AVP 8"}, {}},
        AnswerCase{"OutOfRangeNumbersAreNotWrapped",
                   {"m=audio 65544 RTP/AVP 8", "m=audio 6000 RTP/AVP 264 0"},
                   1, 1, SIPLIB_CODEC_PCMU, 0, 0, {"m=audio 0 RTP/AVP 8", "m=audio 40000 RTP/AVP 0"}, {}},
        AnswerCase{"UnknownProfileDeclined",
                   {"m=audio 6000 RTP/AVPF 8"}, 0, 0, 0, 0, 0, {}, {}}),
    [](const ::testing::TestParamInfo<AnswerCase> &i) { return std::string(i.param.name); });

TEST_F(NegotiationTest, AnswerTextAndRemoteAddresses) {
    ASSERT_EQ(1, NegotiateOffer(Sdp(With(Head(), {"m=audio 6000 RTP/AVP 0 8", "c=IN IP4 10.0.0.9",
                                                  "a=rtcp:7001 IN IP4 10.0.0.8"}))));
    // Compares the complete answer, so a changed, missing or reordered line fails here. It works
    // because ResetConn fixes the session id and version. The RTCP port is 40000 + 1.
    EXPECT_EQ(Sdp({"v=0", "o=- 1234 7 IN IP4 192.168.1.20", "s=phone-call", "c=IN IP4 192.168.1.20", "t=0 0",
                   "m=audio 40000 RTP/AVP 8", "a=rtpmap:8 PCMA/8000", "a=silenceSupp:off - - - -",
                   "a=rtcp:40001 IN IP4 192.168.1.20"}),
              Conn().localSdp);
    EXPECT_STREQ("10.0.0.9", Conn().remoteRtpAddr);
    EXPECT_EQ(6000, Conn().remoteRtpPort);
    EXPECT_STREQ("10.0.0.8", Conn().remoteRtcpAddr);
    EXPECT_EQ(7001, Conn().remoteRtcpPort);
    EXPECT_EQ(55u, Conn().remoteSdpSessionId);
    EXPECT_EQ(66u, Conn().remoteSdpVersion);
    EXPECT_EQ(0, Conn().codecSlot);
}

TEST_F(NegotiationTest, G729aWithoutAnnexBUnderAnnexBSetting) {
    Trunk().g729AnnexB = 1;
    ASSERT_EQ(1, NegotiateOffer(Sdp(With(Head(), {"m=audio 6000 RTP/AVP 18", "a=rtpmap:18 G729a/8000",
                                                  "a=fmtp:18 annexb=no"}))));
    // The offer can switch Annex B off although the trunk allows it, and the answer has to say so
    // too.
    EXPECT_EQ(0, Conn().g729AnnexB);
    EXPECT_EQ(Lines({"a=fmtp:18 annexb=no"}), LocalLinesWith("a=fmtp"));
    EXPECT_EQ(Lines{}, LocalLinesWith("a=silenceSupp")) << "no silenceSupp for G.729";
    // An offer that says nothing about Annex B leaves the trunk's setting in force. It runs on the
    // same connection, so it also shows that the 0 from the first offer does not stick.
    ASSERT_EQ(1, NegotiateOffer(Sdp(With(Head(), {"m=audio 6000 RTP/AVP 18"}))));
    EXPECT_EQ(1, Conn().g729AnnexB);
    EXPECT_EQ(Lines({"a=fmtp:18 annexb=yes"}), LocalLinesWith("a=fmtp"));
}

// rtcp attribute forms: what is taken and what is not.
TEST_F(NegotiationTest, RtcpAttributeIsReadBounded) {
    struct {
        const char *attr;
        uint16_t port;
        const char *addr;
    } cases[] = {
        {nullptr, 6001, "10.0.0.5"},
        {"a=rtcp:7001", 7001, "10.0.0.5"},
        {"a=rtcp:7001 IN IP4 10.0.0.8", 7001, "10.0.0.8"},
        {"a=rtcp:7001 IN IP4 100.100.100.100.1", 7001, "10.0.0.5"},
        {"a=rtcp:7001 IN IP4 a-very-long-host-name.example", 7001, "10.0.0.5"},
        {"a=rtcp:7001 IN IP6 ::1", 7001, "10.0.0.5"},
        {"a=rtcp:70000 IN IP4 10.0.0.8", 6001, "10.0.0.5"},
    };
    for (const auto &c : cases) {
        Lines media = {"m=audio 6000 RTP/AVP 8"};
        if (c.attr) media.push_back(c.attr);
        ASSERT_EQ(1, NegotiateOffer(Sdp(With(Head(), media)))) << (c.attr ? c.attr : "none");
        EXPECT_EQ(c.port, Conn().remoteRtcpPort) << (c.attr ? c.attr : "none");
        EXPECT_STREQ(c.addr, Conn().remoteRtcpAddr) << (c.attr ? c.attr : "none");
    }
}

TEST_F(NegotiationTest, InvalidRemoteAddressRefusesTheOffer) {
    // A host name does not count as an address here.
    EXPECT_EQ(0, NegotiateOffer(Sdp(With(Head("c=IN IP4 pbx.example"), {"m=audio 6000 RTP/AVP 8"}))));
    // The session address is valid, but the media-level one overrides it, and 256 does not fit an
    // octet. The phone has to refuse instead of falling back to the session address.
    EXPECT_EQ(0, NegotiateOffer(Sdp(With(Head(), {"m=audio 6000 RTP/AVP 8", "c=IN IP4 10.0.0.256"}))));
    EXPECT_EQ(SIPLIB_CODEC_NONE, Conn().vocoder);
}

// An SDP naming the phone's own RTP address and port, as an offer or an
// answer, cannot be used: the phone would hear itself. Its address with
// another port is another party.
TEST_F(NegotiationTest, TheSdpOfThePhonesOwnRtpAddressIsRefused) {
    // This is the pair from the fixture: sysIp with startRtpPort.
    const Lines own = {"m=audio 40000 RTP/AVP 8", "c=IN IP4 192.168.1.20"};
    EXPECT_EQ(0, NegotiateOffer(Sdp(With(Head(), own))));
    EXPECT_EQ(1u, Logged("The received sdp names the phone's own RTP address 192.168.1.20:40000"));
    ASSERT_EQ(1, ConstructSdpOffer(0));
    EXPECT_EQ(0, CheckAnswer(Sdp(With(Head(), own))));
    // The log count runs on through the test, so 2 means one more line for the refused answer.
    EXPECT_EQ(2u, Logged("The received sdp names the phone's own RTP address 192.168.1.20:40000"));
    ResetConn();
    // Differs from the refused SDP in the port alone, which shows that address and port are
    // compared as a pair.
    EXPECT_EQ(1, NegotiateOffer(Sdp(With(Head(), {"m=audio 40002 RTP/AVP 8", "c=IN IP4 192.168.1.20"}))));
}

// Behind a NAT the phone's pair has two names: its local address and port,
// and the mapped ones its SDP gives. An SDP naming either is refused; one's
// address with the other's port is another party.
TEST_F(NegotiationTest, TheSdpOfThePhonesMappedRtpAddressIsRefusedToo) {
    // The two mixed rows matter most: comparing addresses and ports separately would refuse them,
    // although neither names a pair that belongs to the phone.
    struct {
        const char *name;
        const char *conn;
        const char *port;
        int ok;
    } rows[] = {
        {"local pair", "c=IN IP4 192.168.1.20", "40000", 0},
        {"mapped pair", "c=IN IP4 203.0.113.7", "51000", 0},
        {"local address, mapped port", "c=IN IP4 192.168.1.20", "51000", 1},
        {"mapped address, local port", "c=IN IP4 203.0.113.7", "40000", 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ResetConn();
        SipConnInfo_t &c = Conn();
        strcpy(c.sdpAddr, "203.0.113.7");
        c.mappedRtpPort = 51000;
        c.mappedRtcpPort = 51001;
        EXPECT_EQ(row.ok, NegotiateOffer(Sdp(With(Head(), {std::string("m=audio ") + row.port + " RTP/AVP 8", row.conn}))));
    }
}

// The far end an SDP names is told for the call's pair once both are known:
// as the pair opens after an offer came, and as an answer comes to the
// phone's offer whose pair is open.
std::vector<std::string> farEnds;
// The handler takes plain function pointers with no context argument, so FarEnd records into a
// variable at namespace level. Returning 1 lets the library go on as if the ports had opened.
int OpenPair(uint16_t, uint16_t) { return 1; }
int ClosePair(uint16_t, uint16_t) { return 1; }
int FarEnd(uint16_t rtp, uint16_t rtcp, const char *ip, uint16_t port) {
    farEnds.push_back(std::to_string(rtp) + "/" + std::to_string(rtcp) + " " + ip + ":" + std::to_string(port));
    return 1;
}

TEST_F(NegotiationTest, TheFarEndIsToldForTheOpenPair) {
    SipMediaPortHandler_t h = {OpenPair, ClosePair, FarEnd};
    SIPLib_SetMediaPortHandler(&h);
    farEnds.clear();
    ASSERT_EQ(1, NegotiateOffer(Sdp(With(Head(), {"m=audio 6000 RTP/AVP 8"}))));
    // The offer has already named the far end, but there is no open pair to tell it for.
    // OpenConnMediaPort has to deliver it later.
    EXPECT_TRUE(farEnds.empty()) << "told before the pair is open";
    ASSERT_EQ(1, OpenConnMediaPort(0));
    EXPECT_EQ(farEnds, Lines{"40000/40001 10.0.0.5:6000"}) << "the offer's far end as the pair opens";

    // Second half, with the order turned round: the pair opens first and the far end arrives with
    // the answer. Both records start empty so that the first half cannot satisfy these checks.
    ResetConn();
    farEnds.clear();
    ASSERT_EQ(1, ConstructSdpOffer(0));
    ASSERT_EQ(1, OpenConnMediaPort(0));
    EXPECT_TRUE(farEnds.empty()) << "told before an SDP named the far end";
    ASSERT_EQ(1, CheckAnswer(Sdp(With(Head(), {"m=audio 6002 RTP/AVP 8"}))));
    EXPECT_EQ(farEnds, Lines{"40000/40001 10.0.0.5:6002"}) << "the answer's far end";
    ResetConn();
    // Takes the callbacks out again so that later tests run without them.
    SIPLib_SetMediaPortHandler(nullptr);
}

// ---- Answers to the phone's offer ----

TEST_F(NegotiationTest, AnswerChecks) {
    ASSERT_EQ(1, ConstructSdpOffer(0));
    struct {
        const char *name;
        Lines media;
        int ok;
        uint32_t vocoder;
        uint16_t remotePayload;
    } cases[] = {
        {"pcmu before pcma", {"m=audio 6000 RTP/AVP 0 8"}, 1, SIPLIB_CODEC_PCMA, 8},
        {"renamed g711", {"m=audio 6000 RTP/AVP 0 97", "a=rtpmap:97 g.711a/8000"}, 1, SIPLIB_CODEC_PCMA, 97},
        {"nothing in common", {"m=audio 6000 RTP/AVP 3"}, 0, 0, 0},
        {"video", {"m=video 6000 RTP/AVP 8"}, 0, 0, 0},
        {"port out of range", {"m=audio 70000 RTP/AVP 8"}, 0, 0, 0},
    };
    for (const auto &c : cases) {
        // Each row starts from a reset connection, so a codec or address accepted in one row
        // cannot make a later one pass.
        ResetConn();
        EXPECT_EQ(c.ok, CheckAnswer(Sdp(With(Head(), c.media)))) << c.name;
        if (!c.ok) continue;
        // The phone's order decides for answers as well: "0 8" gives PCMA. In the renamed case
        // payload 97 is PCMA by its rtpmap name, so it beats PCMU on payload 0, and 97 is kept as
        // the remote number.
        EXPECT_EQ(c.vocoder, Conn().vocoder) << c.name;
        EXPECT_EQ(c.remotePayload, Conn().remotePayloadType) << c.name;
        EXPECT_EQ(1u, Conn().callState) << c.name;
        EXPECT_EQ(1, Conn().remoteAddrDiffers) << c.name;
    }
    // Three of the five rows are refused, yet the line is expected twice, so a refusal does not
    // always come with this message.
    EXPECT_EQ(2u, Logged("Matched codec not Found in ProcSdpAnswerFn"));
}

TEST_F(NegotiationTest, AnswerSlotOfPayloadFourIsG723AndNoneSlotsAreSkipped) {
    // Two slots are not kind 12, so only the first two are tried.
    SetCodecs({{SIPLIB_CODEC_NONE, 0}, {SIPLIB_CODEC_GSM, 4}, {SIPLIB_CODEC_PCMA, 8}});
    // Slot 1 is configured as GSM with payload 4, but the result is G.723 for that number, while
    // codecSlot still points to the slot that matched.
    ASSERT_EQ(1, CheckAnswer(Sdp(With(Head(), {"m=audio 6000 RTP/AVP 4"}))));
    EXPECT_EQ(SIPLIB_CODEC_G723, Conn().vocoder);
    EXPECT_EQ(1, Conn().codecSlot);
    EXPECT_EQ(1u, Logged("Actual codec index not found for codec 12 in SdpCodecNegotiationFn"));
    // GSM and PCMA make the count 2, which covers slots 0 and 1. PCMA sits in slot 2 and is not
    // reached, so an answer with payload 8 is refused although the list holds it.
    EXPECT_EQ(0, CheckAnswer(Sdp(With(Head(), {"m=audio 6000 RTP/AVP 8"}))));
}

struct DirectionCase {
    Lines sdp;
    // callState is 2 for send-only and inactive, and 1 for send-receive and receive-only.
    uint32_t connMode, callState;
};

TEST_F(NegotiationTest, DirectionOfAnAnswer) {
    const DirectionCase cases[] = {
        {With(Head("c=IN IP4 0.0.0.0"), {"m=audio 6000 RTP/AVP 8"}), SIPLIB_CONN_SENDONLY, 2},
        {With(Head(), {"m=audio 6000 RTP/AVP 8", "c=IN IP4 0.0.0.0"}), SIPLIB_CONN_SENDONLY, 2},
        {With(Head(), {"m=audio 6000 RTP/AVP 8"}), SIPLIB_CONN_SENDRECV, 1},
        {With(Head(), {"m=audio 6000 RTP/AVP 8", "a=sendonly"}), SIPLIB_CONN_SENDONLY, 2},
        {With(Head(), {"a=inactive", "m=audio 6000 RTP/AVP 8"}), SIPLIB_CONN_INACTIVE, 2},
        {With(Head(), {"a=sendonly", "m=audio 6000 RTP/AVP 8", "a=recvonly"}), SIPLIB_CONN_RECVONLY, 1},
        {With(Head("c=IN IP4 0.0.0.0"), {"m=audio 6000 RTP/AVP 8", "a=sendrecv"}), SIPLIB_CONN_SENDRECV, 1},
    };
    // The rows share one connection, so the third also shows that callState returns from 2 to 1
    // when a held stream resumes.
    for (const auto &c : cases) {
        ASSERT_EQ(1, CheckAnswer(Sdp(c.sdp))) << Sdp(c.sdp);
        EXPECT_EQ(c.connMode, Conn().connMode) << Sdp(c.sdp);
        EXPECT_EQ(c.callState, Conn().callState) << Sdp(c.sdp);
    }
}

TEST_F(NegotiationTest, ValidityChecks) {
    const Lines media = {"m=audio 6000 RTP/AVP 8"};
    // 0 means usable and 399 refused. A connection address is needed either in the session or in
    // every stream: two streams with their own c= lines pass, but the same SDP without the second
    // c= fails. The remaining refusals are a version other than 0, an IP6 origin or connection, a
    // start time that is not 0, and a second t= line.
    struct {
        Lines sdp;
        int result;
    } cases[] = {
        {With(Head(), media), 0},
        {With({"v=0", "o=peer 55 66 IN IP4 10.0.0.5", "s=-", "t=0 0"},
              {"m=audio 6000 RTP/AVP 8", "c=IN IP4 10.0.0.5", "m=audio 6002 RTP/AVP 0", "c=IN IP4 10.0.0.6"}),
         0},
        {With({"v=0", "o=peer 55 66 IN IP4 10.0.0.5", "s=-", "t=0 0"},
              {"m=audio 6000 RTP/AVP 8", "c=IN IP4 10.0.0.5", "m=audio 6002 RTP/AVP 0"}),
         399},
        {{"v=0", "o=peer 55 66 IN IP4 10.0.0.5", "s=-", "t=0 0"}, 399},
        {With({"v=1", "o=peer 55 66 IN IP4 10.0.0.5", "s=-", "c=IN IP4 10.0.0.5", "t=0 0"}, media), 399},
        {With({"v=0", "o=peer 55 66 IN IP6 ::5", "s=-", "c=IN IP4 10.0.0.5", "t=0 0"}, media), 399},
        {With({"v=0", "o=peer 55 66 IN IP4 10.0.0.5", "s=-", "c=IN IP4 10.0.0.5", "t=3034423619 0"}, media), 399},
        {With({"v=0", "o=peer 55 66 IN IP4 10.0.0.5", "s=-", "c=IN IP4 10.0.0.5", "t=0 0", "t=0 0"}, media), 399},
        {With({"v=0", "o=peer 55 66 IN IP4 10.0.0.5", "s=-", "c=IN IP6 ::5", "t=0 0"}, media), 399},
    };
    for (const auto &c : cases) {
        const std::string text = Sdp(c.sdp);
        StkSdp sdp = nullptr;
        // Each text has to parse first, so a 399 comes from the validity check and not from broken
        // syntax.
        ASSERT_EQ(STK_OK, stk_sdp_parse(text.c_str(), text.size(), &sdp)) << text;
        EXPECT_EQ(c.result, IsSdpFieldValid(sdp)) << text;
        // The parsed SDP is owned by the test, and each row frees its own.
        stk_sdp_free(sdp);
    }
}

// ---- DTMF method ----

TEST_F(NegotiationTest, DtmfMethodByTrunkTypeAndAllow) {
    // Trunk type 2 needs INFO in the peer's Allow and otherwise falls back to in-band. Type 1
    // needs telephone-event in the offer and does not switch to INFO when that is absent, even if
    // the peer allows it. Type 0 stays in-band whatever the peer supports, and the unlisted value
    // 7 behaves like 1.
    struct {
        uint32_t trunkType;
        uint8_t allowsInfo;
        bool telephoneEvent;
        uint32_t dtmfType;
        uint8_t infoDtmf;
    } cases[] = {
        {0, 1, true, SIPLIB_DTMF_INBAND, 0},        {2, 1, true, SIPLIB_DTMF_SIP_INFO, 1},
        {2, 0, true, SIPLIB_DTMF_INBAND, 0},        {1, 0, true, SIPLIB_DTMF_RFC2833, 0},
        {1, 1, false, SIPLIB_DTMF_INBAND, 0},       {7, 0, true, SIPLIB_DTMF_RFC2833, 0},
    };
    for (const auto &c : cases) {
        ResetConn();
        // Has to follow the reset, because the flag is part of the connection.
        Conn().remoteAllowsInfo = c.allowsInfo;
        Trunk().dtmfType = c.trunkType;
        Lines media = {"m=audio 6000 RTP/AVP 8 96", "a=rtpmap:8 PCMA/8000"};
        // Written in capitals to show that the encoding name is matched without regard to case.
        if (c.telephoneEvent) media.push_back("a=rtpmap:96 TELEPHONE-EVENT/8000");
        ASSERT_EQ(1, NegotiateOffer(Sdp(With(Head(), media))));
        EXPECT_EQ(c.dtmfType, Conn().dtmfType) << c.trunkType << "/" << int(c.allowsInfo);
        EXPECT_EQ(c.infoDtmf, Conn().infoDtmf) << c.trunkType;
        const bool adopted = c.dtmfType == SIPLIB_DTMF_RFC2833;
        // The answer lists the event payload just when RFC 2833 was chosen. Its number is the
        // offer's 96 and not the 101 from the phone's settings, in both directions.
        EXPECT_EQ(adopted ? Lines{"m=audio 40000 RTP/AVP 8 96"} : Lines{"m=audio 40000 RTP/AVP 8"},
                  LocalLinesWith("m="));
        if (adopted) {
            EXPECT_EQ(96, Conn().localDtmfPayload);
            EXPECT_EQ(96, Conn().remoteDtmfPayload);
            EXPECT_EQ(Lines({"a=fmtp:96 0-16"}), LocalLinesWith("a=fmtp"));
        }
    }
}

TEST_F(NegotiationTest, AnswerWithOtherTelephoneEventNumberIsOnlyLogged) {
    Trunk().dtmfType = SIPLIB_DTMF_RFC2833;
    ASSERT_EQ(1, ConstructSdpOffer(0));
    ASSERT_EQ(1, CheckAnswer(Sdp(With(Head(), {"m=audio 6000 RTP/AVP 8 100", "a=rtpmap:100 telephone-event/8000"}))));
    EXPECT_EQ(SIPLIB_DTMF_RFC2833, Conn().dtmfType);
    // Unlike an offer, an answer does not renumber the phone: 101 was already offered and stays
    // the local number, while 100 is kept as the remote one. The mismatch leaves a log line and
    // the call goes on.
    EXPECT_EQ(101, Conn().localDtmfPayload);
    EXPECT_EQ(100, Conn().remoteDtmfPayload);
    EXPECT_EQ(1u, Logged("Mismatch DtmfPayload Number"));
}

// ---- SRTP ----

struct SrtpCase {
    const char *name;
    uint32_t mode;
    bool answer;  // the SDP answers the phone's offer
    Lines media;  // "KEY1"/"KEY2" stand for the phone's own keys
    int ok;
    // Suite 1 is AES_CM_128_HMAC_SHA1_80, 2 is AES_CM_128_HMAC_SHA1_32 and 3 means no SRTP, with
    // the other three at 0. They can also be 0 under suite 1, when session parameters switch
    // authentication and encryption off.
    uint32_t suite, auth, cipher, srtcpCipher;
    uint64_t lifetime;
    // Checked as a prefix, since the key that follows is the phone's own and is compared
    // separately.
    const char *answerCrypto;  // prefix of the phone's crypto line (offers), "" none
    const char *answerProto;
};

class SrtpTest : public SdpTest, public ::testing::WithParamInterface<SrtpCase> {};

// Searches from the start again after each replacement until nothing is found. The new text
// therefore must not contain the old one, or the loop would not end.
std::string Replace(std::string s, const std::string &from, const std::string &to) {
    for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
    return s;
}

TEST_P(SrtpTest, BlockAndCryptoLine) {
    const SrtpCase &s = GetParam();
    Trunk().srtpMode = s.mode;
    std::string text = Sdp(With(Head(), s.media));
    int ok;
    if (s.answer) {
        // The offer has to exist first: it creates the phone's keys and fixes which tag belongs to
        // which suite, and the answer is judged against both.
        ASSERT_EQ(1, ConstructSdpOffer(0));
        text = Replace(Replace(text, "KEY1", Conn().localKeyB64[0]), "KEY2", Conn().localKeyB64[1]);
        ok = CheckAnswer(text);
    } else {
        text = Replace(text, "KEY1", kKey);
        ok = NegotiateOffer(text);
    }
    ASSERT_EQ(s.ok, ok) << text;
    // A refused row has no agreed values, so its remaining columns are just zeros.
    if (!ok) return;
    const SipConnInfo_t &c = Conn();
    EXPECT_EQ(s.suite, c.srtpSuite);
    EXPECT_EQ(s.suite != 3, c.srtpActive == 1);
    EXPECT_EQ(s.auth, c.srtpAuth);
    EXPECT_EQ(s.cipher, c.srtpCipher);
    EXPECT_EQ(s.srtcpCipher, c.srtcpCipher);
    EXPECT_EQ(s.lifetime, c.srtpLifetime);
    // SRTCP shares a lifetime given in the crypto line, so 2^20 stays 2^20 for both. The default
    // of 2^48 is too long for it and becomes 2^31, which is also the value when SRTP is off.
    EXPECT_EQ(s.suite == 3 ? 1ull << 31 : s.lifetime == 1ull << 48 ? 1ull << 31 : s.lifetime, c.srtcpLifetime);
    if (s.suite != 3) {
        // Works because kKey decodes to the octets 0 to 29, so a shifted or shortened key shows at
        // once.
        for (int i = 0; i < 30; ++i) ASSERT_EQ(i, c.remoteMasterKey[i]) << "the peer's key";
        char work[41];
        // Suites count from 1 and the key array from 0: suite 2 reads localKeyB64[1]. The copy is
        // needed because the conversion overwrites its input.
        memcpy(work, c.localKeyB64[s.suite - 1], 41);
        ASSERT_EQ(30, ConvertBase64ToOctet(work));
        EXPECT_EQ(0, memcmp(work, c.localMasterKey, 30)) << "the phone's key for the suite";
    }
    // After an answer there is no new text from the phone to look at, so the checks below apply to
    // offers.
    if (s.answer) return;
    auto crypto = LocalLinesWith("a=crypto");
    if (!*s.answerCrypto) {
        EXPECT_EQ(Lines{}, crypto);
    } else {  // the phone's key for the suite, under the offer's tag
        ASSERT_EQ(1u, crypto.size());
        EXPECT_EQ(0u, crypto[0].find(s.answerCrypto)) << crypto[0];
        EXPECT_NE(std::string::npos, crypto[0].find(std::string("inline:") + c.localKeyB64[s.suite - 1]));
    }
    EXPECT_EQ(std::string("m=audio 40000 ") + s.answerProto + " 8", LocalLinesWith("m=")[0]);
    // Key material must not reach the log, where the lines are kept in plain text.
    EXPECT_EQ(0u, Logged(kKey));
}

// The lifetime expected when the crypto line names none.
const uint64_t kDefault = 1ull << 48;

// SeveralLinesFirstUsableTaken passes over an unknown suite, an MKI, an empty field after the bar,
// extra characters after the key, a key of 36 characters (27 octets) and a KDR parameter. It then
// takes tag 8, whose 1048576 equals 2^20. In an offer the three session parameters are accepted
// and set authentication and both ciphers to 0. An answer is held to more: one crypto line, the
// tag the phone gave that suite, no session parameter and no MKI. Mode 2 refuses SDP without a
// crypto line, while mode 1 goes on without SRTP.
INSTANTIATE_TEST_SUITE_P(
    Crypto, SrtpTest,
    ::testing::Values(
        // Offers.
        SrtpCase{"OffOfferWithCrypto", 0, false,
                 {"m=audio 6000 RTP/SAVP 8", "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:KEY1"},
                 1, 3, 0, 0, 0, kDefault, "", "RTP/AVP"},
        SrtpCase{"OptionalOfferWithoutCrypto", 1, false, {"m=audio 6000 RTP/AVP 8"}, 1, 3, 0, 0, 0, kDefault, "",
                 "RTP/AVP"},
        SrtpCase{"ForcedOfferWithoutCrypto", 2, false, {"m=audio 6000 RTP/AVP 8"}, 0, 0, 0, 0, 0, 0, "", ""},
        SrtpCase{"OptionalSavpOffer", 1, false,
                 {"m=audio 6000 RTP/SAVP 8", "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:KEY1"},
                 1, 1, 1, 1, 1, kDefault, "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:", "RTP/SAVP"},
        SrtpCase{"Suite32UnderTag5WithLifetime", 1, false,
                 {"m=audio 6000 RTP/AVP 8", "a=crypto:5 aes_cm_128_hmac_sha1_32 inline:KEY1|2^20"},
                 1, 2, 2, 1, 1, 1ull << 20, "a=crypto:5 AES_CM_128_HMAC_SHA1_32 inline:", "RTP/AVP"},
        SrtpCase{"ForcedAnswersSavp", 2, false,
                 {"m=audio 6000 RTP/AVP 8", "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:KEY1"},
                 1, 1, 1, 1, 1, kDefault, "a=crypto:1 AES_CM_128_HMAC_SHA1_80", "RTP/SAVP"},
        SrtpCase{"UnknownSuiteOnly", 1, false,
                 {"m=audio 6000 RTP/SAVP 8", "a=crypto:1 AES_256_CM_HMAC_SHA1_80 inline:KEY1"},
                 0, 0, 0, 0, 0, 0, "", ""},
        SrtpCase{"SeveralLinesFirstUsableTaken", 1, false,
                 {"m=audio 6000 RTP/SAVP 8", "a=crypto:1 AES_256_CM_HMAC_SHA1_80 inline:KEY1",
                  "a=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:KEY1|2^20|1:4",
                  "a=crypto:3 AES_CM_128_HMAC_SHA1_80 inline:KEY1|",
                  "a=crypto:4 AES_CM_128_HMAC_SHA1_80 inline:KEY1xyz",
                  "a=crypto:6 AES_CM_128_HMAC_SHA1_80 inline:AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBka",
                  "a=crypto:7 AES_CM_128_HMAC_SHA1_80 inline:KEY1 KDR=1",
                  "a=crypto:8 AES_CM_128_HMAC_SHA1_80 inline:KEY1|1048576"},
                 1, 1, 1, 1, 1, 1ull << 20, "a=crypto:8 AES_CM_128_HMAC_SHA1_80", "RTP/SAVP"},
        SrtpCase{"SessionParametersEchoedInOrder", 1, false,
                 {"m=audio 6000 RTP/SAVP 8",
                  "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:KEY1 UNENCRYPTED_SRTCP UNAUTHENTICATED_SRTP "
                  "UNENCRYPTED_SRTP"},
                 1, 1, 0, 0, 0, kDefault,
                 "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:", "RTP/SAVP"},
        SrtpCase{"ShortKey", 1, false,
                 {"m=audio 6000 RTP/SAVP 8", "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:AAECAwQFBgcICQoLDA0O"},
                 0, 0, 0, 0, 0, 0, "", ""},
        // Answers to the phone's offer (suite 1 under tag 1, suite 2 under tag 2).
        SrtpCase{"OffAnswerAvp", 0, true, {"m=audio 6000 RTP/AVP 8"}, 1, 3, 0, 0, 0, kDefault, "", ""},
        SrtpCase{"OffAnswerWithCrypto", 0, true,
                 {"m=audio 6000 RTP/AVP 8", "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + std::string(kKey)},
                 0, 0, 0, 0, 0, 0, "", ""},
        SrtpCase{"OffAnswerSavp", 0, true, {"m=audio 6000 RTP/SAVP 8"}, 0, 0, 0, 0, 0, 0, "", ""},
        SrtpCase{"OptionalAnswerSuite32", 1, true,
                 {"m=audio 6000 RTP/SAVP 8", "a=crypto:2 AES_CM_128_HMAC_SHA1_32 inline:" + std::string(kKey)},
                 1, 2, 2, 1, 1, kDefault, "", ""},
        SrtpCase{"AnswerWithWrongTag", 1, true,
                 {"m=audio 6000 RTP/SAVP 8", "a=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:" + std::string(kKey)},
                 0, 0, 0, 0, 0, 0, "", ""},
        SrtpCase{"AnswerWithTwoLines", 1, true,
                 {"m=audio 6000 RTP/SAVP 8", "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + std::string(kKey),
                  "a=crypto:2 AES_CM_128_HMAC_SHA1_32 inline:" + std::string(kKey)},
                 0, 0, 0, 0, 0, 0, "", ""},
        SrtpCase{"AnswerWithSessionParameter", 1, true,
                 {"m=audio 6000 RTP/SAVP 8",
                  "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + std::string(kKey) + " UNENCRYPTED_SRTP"},
                 0, 0, 0, 0, 0, 0, "", ""},
        SrtpCase{"AnswerWithMki", 1, true,
                 {"m=audio 6000 RTP/SAVP 8",
                  "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + std::string(kKey) + "|2^20|1:4"},
                 0, 0, 0, 0, 0, 0, "", ""},
        SrtpCase{"AnswerWithLifetime", 2, true,
                 {"m=audio 6000 RTP/SAVP 8",
                  "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + std::string(kKey) + "|2^31"},
                 1, 1, 1, 1, 1, 1ull << 31, "", ""},
        SrtpCase{"OptionalAnswerWithoutCrypto", 1, true, {"m=audio 6000 RTP/AVP 8"}, 1, 3, 0, 0, 0, kDefault, "",
                 ""},
        SrtpCase{"ForcedAnswerWithoutCrypto", 2, true, {"m=audio 6000 RTP/SAVP 8"}, 0, 0, 0, 0, 0, 0, "", ""}),
    [](const ::testing::TestParamInfo<SrtpCase> &i) { return std::string(i.param.name); });

TEST_F(NegotiationTest, AnswerReusesTheKeyOfTheSuiteAndMakesOneOnlyWhenEmpty) {
    Trunk().srtpMode = 1;
    const std::string offer = Sdp(With(Head(), {"m=audio 6000 RTP/SAVP 8",
                                                "a=crypto:1 AES_CM_128_HMAC_SHA1_32 inline:" + std::string(kKey)}));
    ASSERT_EQ(1, NegotiateOffer(offer));
    // The offer names suite 2, so the phone's key is in slot 1.
    const std::string first = Conn().localKeyB64[1];
    ASSERT_EQ(40u, first.size());
    EXPECT_EQ(0, Conn().localKeyB64[0][0]) << "no key made for the other suite";
    ASSERT_EQ(1, NegotiateOffer(offer));
    // A repeated offer on the same connection must keep the key, since a new one would change the
    // keying of a call already running.
    EXPECT_EQ(first, Conn().localKeyB64[1]);
}

// ---- The media event the call control receives ----

TEST_F(NegotiationTest, AcceptEventCarriesWhatWasAgreed) {
    Trunk().srtpMode = 1;
    Trunk().dtmfType = SIPLIB_DTMF_RFC2833;
    Trunk().symmetricRtp = 1;
    // The PBX text is stored in the connection beforehand, and the event has to carry it along
    // with the media values.
    strcpy(Conn().body, "PBX text");
    ASSERT_EQ(1, NegotiateOffer(Sdp(With(
                     Head(), {"m=audio 6000 RTP/SAVP 0 101", "a=rtpmap:101 telephone-event/8000", "a=sendonly",
                              "a=crypto:9 AES_CM_128_HMAC_SHA1_32 inline:" + std::string(kKey) + "|2^20"}))));
    // Empties the queue first, so the event fetched below is the one posted here and not one left
    // by earlier steps.
    SipClearCallEvQ(&sipCallEvQueue);
    PostEvent(0, SIPLIB_CALLMSG_ACCEPT, 0);
    SIPLib_CallMsg_t msg;
    ASSERT_EQ(1, SipGetCallEvQ(&sipCallEvQueue, &msg));
    const SIPLib_CallMediaInfo_t &m = msg.payload.media;
    EXPECT_EQ(SIPLIB_CODEC_PCMU, m.vocoder);
    EXPECT_EQ(0, m.localPayloadType);
    EXPECT_EQ(0, m.remotePayloadType);
    EXPECT_EQ(SIPLIB_DTMF_RFC2833, m.dtmfType);
    // The peer's number from the offer, which here equals the phone's configured 101.
    EXPECT_EQ(101, m.dtmfPayloadType);
    EXPECT_STREQ("10.0.0.5", m.remoteRtpAddr);
    EXPECT_EQ(6000u, m.remoteRtpPort);
    EXPECT_EQ(6001u, m.remoteRtcpPort);
    EXPECT_EQ(40000u, m.localRtpPort);
    // The offer says a=sendonly, yet the event reports send-receive. DirectionOfAnAnswer shows the
    // attribute being followed when it comes in an answer.
    EXPECT_EQ(SIPLIB_CONN_SENDRECV, m.connMode) << "an initial offer's direction is not read";
    EXPECT_EQ(1, m.symmetricRtp);
    EXPECT_STREQ("PBX text", m.body);
    EXPECT_EQ(1, m.srtpActive);
    EXPECT_EQ(SIPLIB_SRTP_AUTH_HMAC_SHA1_32, m.srtpAuth);
    EXPECT_EQ(SIPLIB_SRTP_CIPHER_AES_CM, m.srtpCipher);
    // The 64-bit lifetime travels as two 32-bit halves: 2^20 fits the low half and leaves the high
    // one 0. The default 2^48 would be 0 low and 2^16 high.
    EXPECT_EQ(1u << 20, m.srtpLifetimeLow);
    EXPECT_EQ(0u, m.srtpLifetimeHigh);
    EXPECT_EQ(1u << 20, m.srtcpLifetimeLow);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(i, m.remoteMasterKey[i]);
    EXPECT_EQ(0, memcmp(Conn().localMasterKey, m.localMasterKey, 30));
}

}  // namespace

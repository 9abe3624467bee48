// The phone's own SDP: offers, hold offers and their keys.
#include <set>

#include "SdpFixture.h"

namespace {

using sdptest::SdpTest;
using sdptest::Sdp;

// Adds nothing to the shared fixture; the separate name groups the tests of plain offers under
// OfferTest.
class OfferTest : public SdpTest {};

// The five session lines that open an offer, in order. The 7 in the o= line is the session version
// the tests compare against: a first offer keeps it, a re-INVITE offer turns it into 8.
const std::vector<std::string> kGoldenHead = {
    "v=0", "o=- 1234 7 IN IP4 192.168.1.20", "s=phone-call", "c=IN IP4 192.168.1.20", "t=0 0"};
// Attribute lines in the order of the payload list 8 0 18 4 9, with an fmtp line directly after
// its own rtpmap. The values annexb=no and 6.3 hold only while the trunk flags g729AnnexB and
// g723LowRate are off, so a test that sets them has to spell out its own list.
const std::vector<std::string> kGoldenCodecs = {
    "a=rtpmap:8 PCMA/8000", "a=rtpmap:0 PCMU/8000", "a=rtpmap:18 G729/8000", "a=fmtp:18 annexb=no",
    "a=rtpmap:4 G723/8000", "a=fmtp:4 bitrate=6.3", "a=rtpmap:9 G722/8000"};

// Appends the groups in the order given, so an expected offer reads top to bottom. The result is
// compared as one whole text, which means a missing, additional or moved line fails the test.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The daemon's list, DTMF by SIP INFO: the offer line by line.
TEST_F(OfferTest, DaemonListGivesTheGoldenOffer) {
    ASSERT_EQ(1, ConstructSdpOffer(0));
    EXPECT_EQ(Sdp(Join({kGoldenHead,
                        {"m=audio 40000 RTP/AVP 8 0 18 4 9"},
                        kGoldenCodecs,
                        {"a=silenceSupp:off - - - -", "a=rtcp:40001 IN IP4 192.168.1.20", "a=sendrecv"}})),
              Conn().localSdp);
    EXPECT_EQ(0, Conn().mediaIndex);
    EXPECT_EQ(7u, Conn().sdpVersion) << "a first offer keeps the version";
}

TEST_F(OfferTest, Rfc2833PutsTelephoneEventLastAndTheDirectionAfterIt) {
    // RFC 2833 adds payload 101 at the end of the m= list, but its rtpmap and fmtp lines come
    // after a=rtcp instead of among the codecs. Only a=sendrecv follows them.
    Trunk().dtmfType = SIPLIB_DTMF_RFC2833;
    Trunk().g723LowRate = 1;
    Trunk().g729AnnexB = 1;
    Conn().mediaIndex = 1;  // left from an answer: an offer has one description
    ASSERT_EQ(1, ConstructSdpOffer(0));
    EXPECT_EQ(Sdp(Join({kGoldenHead,
                        {"m=audio 40000 RTP/AVP 8 0 18 4 9 101", "a=rtpmap:8 PCMA/8000", "a=rtpmap:0 PCMU/8000",
                         "a=rtpmap:18 G729/8000", "a=fmtp:18 annexb=yes", "a=rtpmap:4 G723/8000",
                         "a=fmtp:4 bitrate=5.3", "a=rtpmap:9 G722/8000", "a=silenceSupp:off - - - -",
                         "a=rtcp:40001 IN IP4 192.168.1.20", "a=rtpmap:101 telephone-event/8000",
                         "a=fmtp:101 0-16", "a=sendrecv"}})),
              Conn().localSdp);
    EXPECT_EQ(0, Conn().mediaIndex);
    // The trunk's codec flags are also copied into the connection.
    EXPECT_EQ(1u, Conn().g723LowRate);
    EXPECT_EQ(1, Conn().g729AnnexB);
}

TEST_F(OfferTest, CodecListEdges) {
    // An empty codec list is no error: the offer is still built, and its m= line stops after
    // RTP/AVP with no payload number and no trailing space.
    SetCodecs({});
    ASSERT_EQ(1, ConstructSdpOffer(0));
    EXPECT_EQ(std::vector<std::string>{"m=audio 40000 RTP/AVP"}, LocalLinesWith("m="));
    // Payload numbers and their order come from the list and are not sorted. Both iLBC entries
    // share the name iLBC/8000, so only the fmtp mode tells them apart: 98 is mode 30 and 97 is
    // mode 20. GSM and G726 get no fmtp line.
    SetCodecs({{SIPLIB_CODEC_ILBC30, 98}, {SIPLIB_CODEC_ILBC20, 97}, {SIPLIB_CODEC_GSM, 3},
               {SIPLIB_CODEC_G726_32, 2}, {SIPLIB_CODEC_G726_40, 96}});
    ASSERT_EQ(1, ConstructSdpOffer(0));
    EXPECT_EQ(std::vector<std::string>{"m=audio 40000 RTP/AVP 98 97 3 2 96"}, LocalLinesWith("m="));
    EXPECT_EQ((std::vector<std::string>{"a=rtpmap:98 iLBC/8000", "a=rtpmap:97 iLBC/8000", "a=rtpmap:3 GSM/8000",
                                        "a=rtpmap:2 G726-32/8000", "a=rtpmap:96 G726-40/8000"}),
              LocalLinesWith("a=rtpmap"));
    EXPECT_EQ((std::vector<std::string>{"a=fmtp:98 mode=30", "a=fmtp:97 mode=20"}), LocalLinesWith("a=fmtp"));
}

// Two trunk settings and the transport name they must produce in the m= line.
struct SrtpOffer {
    uint32_t mode, mediaType;
    const char *proto;
};

class SrtpOfferTest : public SdpTest, public ::testing::WithParamInterface<SrtpOffer> {};

TEST_P(SrtpOfferTest, TwoCryptoLinesWithFreshKeys) {
    Trunk().srtpMode = GetParam().mode;
    Trunk().srtpMediaType = GetParam().mediaType;
    std::set<std::string> keys;
    // Two offers with two keys each. The set folds equal keys together, so a size of 4 at the end
    // proves that no key was reused between tags or between offers.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(1, ConstructSdpOffer(0));
        EXPECT_EQ(std::string("m=audio 40000 ") + GetParam().proto + " 8 0 18 4 9", LocalLinesWith("m=")[0]);
        auto crypto = LocalLinesWith("a=crypto");
        ASSERT_EQ(2u, crypto.size());
        for (int tag = 1; tag <= 2; ++tag) {
            const std::string key = Conn().localKeyB64[tag - 1];
            // AES_CM_128 needs a 16-byte key and a 14-byte salt; these 30 bytes make exactly 40
            // base64 characters without padding.
            ASSERT_EQ(40u, key.size());
            EXPECT_EQ(std::string("a=crypto:") + std::to_string(tag) +
                          (tag == 1 ? " AES_CM_128_HMAC_SHA1_80" : " AES_CM_128_HMAC_SHA1_32") + " inline:" + key,
                      crypto[tag - 1]);
            // Room for 40 characters and the terminator; the size check above keeps the copy in
            // bounds. Decoding works on this copy, so the text in key stays intact for the set.
            char work[41];
            memcpy(work, key.c_str(), 41);
            EXPECT_EQ(30, ConvertBase64ToOctet(work));
            keys.insert(key);
        }
        // The crypto lines come first, before the codecs.
        EXPECT_EQ(0u, LocalLines()[6].find("a=crypto:1"));
    }
    EXPECT_EQ(4u, keys.size()) << "every offer makes new keys";
    for (const auto &k : keys) EXPECT_EQ(0u, Logged(k)) << "a key was logged";
}

// Crypto lines are expected in all four rows, even where the transport stays RTP/AVP. That happens
// only for mode 1 with media type 0; in mode 2 the media type makes no difference.
INSTANTIATE_TEST_SUITE_P(Modes, SrtpOfferTest,
                         ::testing::Values(SrtpOffer{1, 0, "RTP/AVP"}, SrtpOffer{1, 1, "RTP/SAVP"},
                                           SrtpOffer{2, 0, "RTP/SAVP"}, SrtpOffer{2, 1, "RTP/SAVP"}));

// The mode goes to the re-INVITE offer and holdMethod to the trunk; the remaining fields are what
// must come out.
struct HoldCase {
    uint32_t mode, holdMethod;
    const char *direction, *conn;
    uint32_t callState;
};

class HoldOfferTest : public SdpTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldOfferTest, VersionDirectionAndAddress) {
    const HoldCase &h = GetParam();
    Trunk().holdMethod = h.holdMethod;
    // Starting from 1 shows whether the offer touched the state: a row expecting 2 is a hold, a
    // row expecting 1 left it alone.
    Conn().callState = 1;
    ASSERT_EQ(1, ConstructSdpReInviteOffer(0, h.mode));
    EXPECT_EQ(8u, Conn().sdpVersion);
    // The o= and a=rtcp lines keep the phone's real address even in the rows where the c= line
    // becomes 0.0.0.0.
    EXPECT_EQ(std::vector<std::string>{"o=- 1234 8 IN IP4 192.168.1.20"}, LocalLinesWith("o="));
    EXPECT_EQ(std::vector<std::string>{h.conn}, LocalLinesWith("c="));
    EXPECT_EQ(h.direction, LocalLines().back());
    EXPECT_EQ("a=rtcp:40001 IN IP4 192.168.1.20", LocalLinesWith("a=rtcp")[0]);
    EXPECT_EQ(h.callState, Conn().callState);
}

// Modes 0 and 1 are the holds. Hold method 0 zeroes the c= address, but only for those two: modes
// 2 and 3 keep the real one. The unlisted mode 9 ends as sendrecv, just like mode 3.
INSTANTIATE_TEST_SUITE_P(
    Modes, HoldOfferTest,
    ::testing::Values(HoldCase{1, 1, "a=sendonly", "c=IN IP4 192.168.1.20", 2},
                      HoldCase{0, 1, "a=inactive", "c=IN IP4 192.168.1.20", 2},
                      HoldCase{1, 0, "a=sendonly", "c=IN IP4 0.0.0.0", 2},
                      HoldCase{0, 0, "a=inactive", "c=IN IP4 0.0.0.0", 2},
                      HoldCase{3, 0, "a=sendrecv", "c=IN IP4 192.168.1.20", 1},
                      HoldCase{2, 0, "a=recvonly", "c=IN IP4 192.168.1.20", 1},
                      HoldCase{9, 1, "a=sendrecv", "c=IN IP4 192.168.1.20", 1}));

TEST_F(OfferTest, ConnectionModeAndDtmfNeedADescription) {
    StkSdp sdp;
    // A new description has no media section, so there is nothing to attach a direction or a DTMF
    // payload to.
    ASSERT_EQ(STK_OK, stk_sdp_new(&sdp));
    EXPECT_EQ(0, SetSdpConnectionMode(0, sdp, 3));
    SetSdpDTMFPayload(0, sdp, 101);  // nothing to do, nothing written
    // Starts at 9 so that the 0 expected below has to come from the count call.
    uint32_t n = 9;
    stk_sdp_media_count(sdp, &n);
    EXPECT_EQ(0u, n);
    stk_sdp_free(sdp);
}

}  // namespace

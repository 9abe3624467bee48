// Real SDP from baresip and sipp negotiates: the bodies recorded under
// tests/peers/sdp/, or (SDP_FRESH_CAPTURE) bodies recorded now by
// tests/peers/sdp_capture.sh. The fresh build also checks that the phone's
// offers and answers dissect cleanly in tshark.
#include <stdlib.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "SdpFixture.h"
#include "phonetest/PhoneRoot.h"

namespace {

using sdptest::Sdp;
using sdptest::SdpTest;

// Runs SDP bodies made by real peers through the phone's negotiation and compares the connection
// with values picked out of the same text by regular expression. SetUpTestSuite settles one
// directory for the suite, Body reads a named body from it, and each check negotiates that body on
// connection 0. In the recorded build each check is a test of its own. In the fresh build one test
// runs them in sequence, so the capture script runs once, and the phone's own bodies are also
// passed through tshark.
const char kKey80[] = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd";
// Both keys are 40 base64 characters, which decode to 30 octets (40 * 6 / 8). They go into
// localKeyB64[0] and [1], the slots for suite 1 and suite 2.
const char kKey32[] = "ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CB";

// Binary mode keeps the CRLF line ends that SDP needs. A file that cannot be opened gives an empty
// string, which Body then reports because the text does not start with the version line.
std::string ReadFile(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The first match of a pattern's group in a text ("" when none).
std::string Find(const std::string &text, const std::string &pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : "";
}

class CaptureTest : public SdpTest {
protected:
    // Shared by the whole suite, since SetUpTestSuite is static and runs before a test object
    // exists. An empty value means that the capture failed.
    static std::string &Dir() {
        static std::string dir;
        return dir;
    }

    static void SetUpTestSuite() {
#ifdef SDP_FRESH_CAPTURE
        // Constructed before PHONE_ROOT is read, and static so that the directory holding the
        // captured bodies outlives this function.
        static phonetest::TempPhoneRoot root;
        Dir() = std::string(getenv("PHONE_ROOT")) + "/sdp";
        const std::string cmd = std::string(getenv("PHONE_SOURCE_DIR")) + "/tests/peers/sdp_capture.sh " + Dir() +
                                " > " + Dir() + ".log 2>&1";
        if (system(cmd.c_str()) != 0) Dir().clear();
#else
        Dir() = std::string(getenv("PHONE_SOURCE_DIR")) + "/tests/peers/sdp";
#endif
    }

    // Uses EXPECT because ASSERT cannot return from a function that has a result. After a failure
    // the caller still gets the text, and its own ASSERT on the negotiation stops the check.
    std::string Body(const std::string &name) {
        EXPECT_FALSE(Dir().empty()) << "the capture failed";
        std::string text = ReadFile(Dir() + "/" + name + ".sdp");
        EXPECT_EQ(0u, text.find("v=0\r\n")) << name;
        return text;
    }

public:
    // The checks, each from a fresh connection.
    void BaresipG711OfferTakesThePhonesFirstCodec();
    void BaresipSrtpOffersBySrtpMode();
    void SippUacOffer();
    void BaresipAnswersToThePhonesOffer();
    void PhoneBodiesDissectCleanly();

protected:
    // What an offer leaves in the connection, checked against the offer text.
    void ExpectRemote(const std::string &offer) {
        EXPECT_STREQ(Find(offer, "c=IN IP4 ([0-9.]+)").c_str(), Conn().remoteRtpAddr);
        EXPECT_EQ(std::stoi(Find(offer, "m=audio ([0-9]+)")), Conn().remoteRtpPort);
        EXPECT_EQ(Conn().remoteRtpPort + 1, Conn().remoteRtcpPort);
    }
};

void CaptureTest::BaresipG711OfferTakesThePhonesFirstCodec() {
    const std::string offer = Body("baresip_offer_g711");
    ASSERT_EQ(1, NegotiateOffer(offer));
    EXPECT_EQ(SIPLIB_CODEC_PCMA, Conn().vocoder);
    EXPECT_EQ(SIPLIB_DTMF_INBAND, Conn().dtmfType) << "no INFO in the peer's Allow";
    ExpectRemote(offer);
    // SetUp chose SIP INFO, which fell back to in-band above. With RFC 2833 the same offer has to
    // yield the peer's telephone-event number, and the answer repeats that number instead of the
    // phone's own 101.
    Trunk().dtmfType = SIPLIB_DTMF_RFC2833;
    ASSERT_EQ(1, NegotiateOffer(offer));
    EXPECT_EQ(SIPLIB_DTMF_RFC2833, Conn().dtmfType);
    EXPECT_EQ(std::stoi(Find(offer, "a=rtpmap:([0-9]+) telephone-event")), Conn().remoteDtmfPayload);
    EXPECT_EQ("m=audio 40000 RTP/AVP 8 " + std::to_string(Conn().remoteDtmfPayload), LocalLinesWith("m=")[0]);
}

struct SrtpFixture {
    const char *file;
    uint32_t mode;
    // 1 is AES_CM_128_HMAC_SHA1_80, and 3 means the call runs without SRTP.
    uint32_t suite;
    const char *answerProto;
};

void CaptureTest::BaresipSrtpOffersBySrtpMode() {
    // Mode 0 answers both offers without SRTP. Mode 1 takes the key from both, yet its answer
    // profile differs between the two files. Mode 2 answers RTP/SAVP to both.
    const SrtpFixture cases[] = {
        {"baresip_offer_srtp", 0, 3, "RTP/AVP"},       {"baresip_offer_srtp", 1, 1, "RTP/AVP"},
        {"baresip_offer_srtp", 2, 1, "RTP/SAVP"},      {"baresip_offer_srtp_mand", 0, 3, "RTP/AVP"},
        {"baresip_offer_srtp_mand", 1, 1, "RTP/SAVP"}, {"baresip_offer_srtp_mand", 2, 1, "RTP/SAVP"},
    };
    for (const auto &c : cases) {
        // Clears the keys and results of the previous row. The mode belongs to the trunk and not
        // to the connection, so it is set again for each row.
        ResetConn();
        Trunk().srtpMode = c.mode;
        const std::string offer = Body(c.file);
        ASSERT_EQ(1, NegotiateOffer(offer)) << c.file << " mode " << c.mode;
        EXPECT_EQ(c.suite, Conn().srtpSuite) << c.file << " mode " << c.mode;
        EXPECT_EQ(std::string("m=audio 40000 ") + c.answerProto + " 8", LocalLinesWith("m=")[0]) << c.file;
        auto crypto = LocalLinesWith("a=crypto");
        EXPECT_EQ(c.suite == 3 ? 0u : 1u, crypto.size()) << c.file << " mode " << c.mode;
        if (c.suite == 3) continue;
        // The peer's key arrived whole.
        std::string key = Find(offer, "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:([A-Za-z0-9+/]{40})");
        ASSERT_EQ(40u, key.size());
        char work[41];
        // Copies 41 bytes to include the terminator, as the conversion works in place on a string:
        // 40 characters become 30 octets at the start of the buffer.
        memcpy(work, key.c_str(), 41);
        ASSERT_EQ(30, ConvertBase64ToOctet(work));
        EXPECT_EQ(0, memcmp(work, Conn().remoteMasterKey, 30));
        EXPECT_EQ(0u, crypto[0].find("a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:"));
    }
}

void CaptureTest::SippUacOffer() {
    const std::string offer = Body("sipp_uac_offer");
    ASSERT_EQ(1, NegotiateOffer(offer));
    // PCMA heads the phone's list, so PCMU shows that the offer held nothing the phone prefers.
    EXPECT_EQ(SIPLIB_CODEC_PCMU, Conn().vocoder);
    ExpectRemote(offer);
}

void CaptureTest::BaresipAnswersToThePhonesOffer() {
    const std::string plain = Body("baresip_answer_golden");
    ASSERT_EQ(1, ConstructSdpOffer(0));
    ASSERT_EQ(1, CheckAnswer(plain));
    EXPECT_EQ(SIPLIB_CODEC_PCMA, Conn().vocoder);
    EXPECT_EQ(0, Conn().srtpActive);
    ExpectRemote(plain);

    // The answer to the SRTP offer the UAC sent with these two keys.
    ResetConn();
    Trunk().srtpMode = 2;
    // No offer is built in this half. The keys are planted where an offer would have left its own,
    // after the reset, so that the recorded answer meets the keys it was made for.
    strcpy(Conn().localKeyB64[0], kKey80);
    strcpy(Conn().localKeyB64[1], kKey32);
    const std::string srtp = Body("baresip_answer_golden_srtp");
    ASSERT_EQ(1, CheckAnswer(srtp));
    EXPECT_EQ(1, Conn().srtpActive);
    const uint32_t suite = Conn().srtpSuite;
    // The peer picks the suite, so either is accepted, and the local master key must be the
    // decoded key of that suite.
    ASSERT_TRUE(suite == 1 || suite == 2);
    char work[41];
    strcpy(work, suite == 1 ? kKey80 : kKey32);
    ASSERT_EQ(30, ConvertBase64ToOctet(work));
    EXPECT_EQ(0, memcmp(work, Conn().localMasterKey, 30));
}

#ifdef SDP_FRESH_CAPTURE
// The phone's offers and answers inside SIP messages, as tshark reads them.
void CaptureTest::PhoneBodiesDissectCleanly() {
    Trunk().srtpMode = 1;
    Trunk().srtpMediaType = 1;
    Trunk().dtmfType = SIPLIB_DTMF_RFC2833;
    ASSERT_EQ(1, ConstructSdpOffer(0));
    // Copied out now, because the negotiation below writes the answer into the same localSdp
    // buffer.
    const std::string offer = Conn().localSdp;
    ASSERT_EQ(1, NegotiateOffer(Body("baresip_offer_srtp_mand")));
    const std::string answer = Conn().localSdp;
    const std::string dir = std::string(getenv("PHONE_ROOT"));
    std::ofstream hex(dir + "/sip.txt");
    int n = 0;
    for (const std::string &body : {offer, answer}) {
        const std::string id = std::to_string(++n);
        const std::string msg = "INVITE sip:200@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:5060;branch=z9hG4bK" +
                                id + "\r\nFrom: <sip:100@127.0.0.1>;tag=1\r\nTo: <sip:200@127.0.0.1>\r\nCall-ID: " + id +
                                "@test\r\nCSeq: 1 INVITE\r\nMax-Forwards: 70\r\nContent-Type: application/sdp\r\n"
                                "Content-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
        char line[32];
        for (size_t i = 0; i < msg.size(); ++i) {
            // Writes the hex dump that text2pcap reads: a six-digit hex offset before every 16
            // bytes, so byte 16 starts a line with 000010. The comma expression formats into the
            // buffer and then streams it.
            if (i % 16 == 0) hex << (i ? "\n" : "") << (snprintf(line, sizeof line, "%06zx", i), line);
            hex << (snprintf(line, sizeof line, " %02x", static_cast<unsigned char>(msg[i])), line);
        }
        // The next message starts again at offset 000000, which text2pcap takes as a new packet.
        // Two bodies thus become two packets and later two rows.
        hex << "\n\n";
    }
    // Flushes the dump to disk before another process reads it.
    hex.close();
    const std::string pcap = dir + "/sip.pcap", fields = dir + "/fields.txt";
    // Adds dummy UDP headers with port 5060 on both sides, so that tshark picks its SIP dissector
    // and, through the content type, the SDP one.
    ASSERT_EQ(0, system(("text2pcap -q -u 5060,5060 " + dir + "/sip.txt " + pcap + " >/dev/null 2>&1").c_str()));
    ASSERT_EQ(0, system(("tshark -r " + pcap +
                         " -T fields -E separator='|' -e _ws.malformed -e sdp.media -e sdp.media_attr"
                         " -e sdp.connection_info > " + fields + " 2>/dev/null")
                            .c_str()));
    const std::string out = ReadFile(fields);
    std::vector<std::string> rows;
    std::stringstream ss(out);
    for (std::string row; std::getline(ss, row);) rows.push_back(row);
    ASSERT_EQ(2u, rows.size()) << out;
    // The malformed column comes first, so a row that begins with the separator has nothing
    // malformed. A match at position 0 checks that together with the media line.
    EXPECT_EQ(0u, rows[0].find("|audio 40000 RTP/SAVP 8 0 18 4 9 101|crypto:1 AES_CM_128_HMAC_SHA1_80 inline:"))
        << rows[0];
    EXPECT_NE(std::string::npos, rows[0].find("rtpmap:101 telephone-event/8000")) << rows[0];
    EXPECT_NE(std::string::npos, rows[0].find("|IN IP4 192.168.1.20")) << rows[0];
    EXPECT_EQ(0u, rows[1].find("|audio 40000 RTP/SAVP 8 101|crypto:1 AES_CM_128_HMAC_SHA1_80 inline:")) << rows[1];
}
#endif

#ifndef SDP_FRESH_CAPTURE
TEST_F(CaptureTest, BaresipG711OfferTakesThePhonesFirstCodec) { BaresipG711OfferTakesThePhonesFirstCodec(); }
TEST_F(CaptureTest, BaresipSrtpOffersBySrtpMode) { BaresipSrtpOffersBySrtpMode(); }
TEST_F(CaptureTest, SippUacOffer) { SippUacOffer(); }
TEST_F(CaptureTest, BaresipAnswersToThePhonesOffer) { BaresipAnswersToThePhonesOffer(); }
#else
// One capture, every check on its bodies.
TEST_F(CaptureTest, FreshBodiesNegotiateAndPhoneBodiesDissect) {
    ASSERT_FALSE(Dir().empty()) << "tests/peers/sdp_capture.sh failed";
    // Member pointers taken as &CaptureTest::name from the derived test class need public members,
    // which is why the checks are not protected.
    for (void (CaptureTest::*check)() :
         {&CaptureTest::BaresipG711OfferTakesThePhonesFirstCodec, &CaptureTest::BaresipSrtpOffersBySrtpMode,
          &CaptureTest::SippUacOffer, &CaptureTest::BaresipAnswersToThePhonesOffer,
          &CaptureTest::PhoneBodiesDissectCleanly}) {
        // Runs the setup again between checks, since an earlier one may have changed the trunk,
        // such as its DTMF method. A failed ASSERT leaves just its own check, and the loop goes
        // on.
        SetUp();
        (this->*check)();
    }
}
#endif

}  // namespace

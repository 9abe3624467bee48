// Received bodies: SDP, PBX text and multipart bodies kept in the
// connection record, and the bodies refused.
#include "SdpFixture.h"
#include "SdpMsgSource.h"

namespace {

using sdptest::MsgSource;
using sdptest::SdpTest;

// Every line ends in CRLF, including the last, so the cases that need an oversized body can simply
// append another line.
const std::string kSdp = "v=0\r\no=- 1 1 IN IP4 10.0.0.5\r\ns=-\r\nc=IN IP4 10.0.0.5\r\nt=0 0\r\nm=audio 6000 RTP/AVP 8\r\n";

struct Part {
    std::string type, text;
};

// Builds a MIME body whose delimiter must match the boundary in kMixed. The CRLF after a part's
// text belongs to the next delimiter, not to the part, which is why the stored SDP must equal kSdp
// exactly.
std::string Multipart(const std::vector<Part> &parts) {
    std::string b;
    for (const auto &p : parts) b += "--xyz\r\nContent-Type: " + p.type + "\r\n\r\n" + p.text + "\r\n";
    return b + "--xyz--\r\n";
}

const std::string kMixed = "Content-Type: multipart/mixed;boundary=xyz\r\n";

// With ok at 0 the fields sdp and text are not looked at, because the old contents are expected
// instead.
struct StoreCase {
    const char *name;
    std::string headers, body;
    int ok;
    std::string sdp, text;  // what is stored
    const char *log;        // a line that must be logged, or ""
};

class StoreTest : public SdpTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreTest, BodyIsSeparated) {
    const StoreCase &s = GetParam();
    // Old contents make both outcomes visible: a refused body must leave them as they are, while
    // an accepted one must replace both, even with an empty string.
    strcpy(Conn().remoteSdp, "old sdp");
    strcpy(Conn().body, "old text");
    Conn().sdpPresent = 1;
    StkMsg msg = MsgSource::Receive(MsgSource::Request(s.headers, s.body));
    ASSERT_NE(nullptr, msg);
    EXPECT_EQ(s.ok, StoreSdpMsg(0, msg));
    EXPECT_EQ(s.ok ? s.sdp : "old sdp", Conn().remoteSdp);
    EXPECT_EQ(s.ok ? s.text : "old text", Conn().body);
    // The flag starts at 1 and must be cleared by a refusal and by a text-only body. After a
    // refusal remoteSdp still holds the old text, so the flag, not the text, tells whether SDP
    // came with this message.
    EXPECT_EQ(s.ok && !s.sdp.empty(), Conn().sdpPresent == 1);
    if (*s.log) {
        EXPECT_EQ(1u, Logged(s.log)) << s.log;
    }
}

// The SDP part comes first and fillers follow, so Parts(11) is refused for its count although its
// SDP was among the first ten.
std::vector<Part> Parts(int n) {
    std::vector<Part> parts = {{"application/sdp", kSdp}};
    while (static_cast<int>(parts.size()) < n) parts.push_back({"application/isup", "x"});
    return parts;
}

// Text and SDP are treated differently when too long: 300 characters of text are cut to 254, but
// an oversized SDP is refused whole. A text body is accepted alone, yet a multipart body needs an
// SDP part. When a type repeats, the last part wins.
INSTANTIATE_TEST_SUITE_P(
    Bodies, StoreTest,
    ::testing::Values(
        StoreCase{"Sdp", "Content-Type: application/sdp\r\n", kSdp, 1, kSdp, "", ""},
        StoreCase{"SdpAndText", kMixed, Multipart({{"application/sdp", kSdp}, {"text/plain", "pbx=1"}}), 1, kSdp,
                  "pbx=1", ""},
        StoreCase{"TextFirstLaterPartsReplace", kMixed,
                  Multipart({{"text/plain", "first"}, {"application/sdp", "v=9\r\n"}, {"image/png", "x"},
                             {"application/sdp", kSdp}, {"text/plain", "second"}}),
                  1, kSdp, "second", ""},
        StoreCase{"LongText", "Content-Type: text/plain\r\n", std::string(300, 'a'), 1, "", std::string(254, 'a'),
                  ""},
        StoreCase{"Unsupported", "Content-Type: application/xml\r\n", "<a/>", 0, "", "",
                  "Failed Unsupported MediaType-4:8 received"},
        StoreCase{"TenParts", kMixed, Multipart(Parts(10)), 1, kSdp, "", ""},
        StoreCase{"ElevenParts", kMixed, Multipart(Parts(11)), 0, "", "",
                  "expiredPollCount beyound limit GetMultiPartSdpBodyFn"},
        StoreCase{"MultipartWithoutSdp", kMixed, Multipart({{"text/plain", "pbx=1"}}), 0, "", "", ""},
        StoreCase{"SdpTooLongIsRefusedNotCut", "Content-Type: application/sdp\r\n",
                  kSdp + "a=x:" + std::string(1500, 'y') + "\r\n", 0, "", "", "Received sdp of"},
        StoreCase{"SdpPartTooLong", kMixed,
                  Multipart({{"application/sdp", kSdp + "a=x:" + std::string(1500, 'y') + "\r\n"}}), 0, "", "",
                  "Received sdp of"},
        StoreCase{"NoContentType", "", kSdp, 0, "", "", "Invalid SDP content type"}),
    [](const ::testing::TestParamInfo<StoreCase> &i) { return std::string(i.param.name); });

TEST_F(SdpTest, MessageWithoutBody) {
    StkMsg msg = MsgSource::Receive(MsgSource::Request("", ""));
    ASSERT_NE(nullptr, msg);
    EXPECT_EQ(0, IsMsgBodyPresent(nullptr, msg));
    EXPECT_EQ(0, StoreSdpMsg(0, msg));
    EXPECT_EQ(1u, Logged("Failed to get rcvd sdp body from msg in StoreSdpMsg"));

    // The counterpart with a body, so that the 0 above cannot come from a check that refuses
    // everything.
    msg = MsgSource::Receive(MsgSource::Request("Content-Type: application/sdp\r\n", kSdp));
    EXPECT_EQ(1, IsMsgBodyPresent(nullptr, msg));
}

}  // namespace

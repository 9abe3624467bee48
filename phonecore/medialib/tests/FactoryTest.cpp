// The factory-test build: the DSP protects the stream, so the RTP record
// carries the session's SRTP keys and suites.
#include <string.h>

#include "MediaTestKit.h"

using namespace mediatest;

class FactoryTest : public MediaTest {};

TEST_F(FactoryTest, RtpRecordCarriesDspSrtp)
{
    startLib();
    uint8_t sid = sessionWithChannel();
    MediaRtpInfo_t r = openedRequest(freePortPair());
    r.srtpEnableFlag = 1;
    // The two keys share no leading bytes (rx runs 1, 2, 3 and tx 0x80, 0x81, 0x82), so swapped or
    // shifted keys fail the comparisons below.
    for (int i = 0; i < MEDIA_SRTP_KEY_LEN; i++) {
        r.rxKey[i] = (uint8_t)(i + 1);
        r.txKey[i] = (uint8_t)(0x80 + i);
    }
    r.rtpCipherType = 1;
    r.rtpAuthType = 2;
    r.rtcpCipherType = 1;
    r.rtcpAuthType = 1;
    // Leaves only what the connect writes, so at(0) below is its first RTP record.
    dsp.clear();
    ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);
    const Bytes b = dsp.ofCode(AC_ACTIVE_RTP_CMD).at(0).rec;
    EXPECT_EQ(b[40], 1);
    EXPECT_EQ(Bytes(b.begin() + 42, b.begin() + 72), Bytes(r.rxKey, r.rxKey + 30));
    EXPECT_EQ(Bytes(b.begin() + 72, b.begin() + 102), Bytes(r.txKey, r.txKey + 30));
    EXPECT_EQ(Le32(b, 104), 1u);
    // Only the RTP auth type is 2; the other three fields are 1, so exchanging it with a neighbour
    // shows.
    EXPECT_EQ(Le32(b, 108), 2u);
    EXPECT_EQ(Le32(b, 112), 1u);
    EXPECT_EQ(Le32(b, 116), 1u);
    EXPECT_FALSE(logged("srtpEnableFlag is FALSE")) << "no host SRTP in this build";
}

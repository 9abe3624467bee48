// SDP objects: an offer built line by line, encoded and read back; received
// SDP texts read field by field; copies of descriptions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "siptk/SipTk.h"

namespace {

// Checks the SDP calls in both directions: descriptions built through setters are encoded to text,
// and texts are parsed and read through getters. Encode and Lines turn a built description into a
// list of lines for an exact comparison. Media and crypto objects are handles into the description
// that holds them, and freeing that description ends them. The later tests feed the parser bad and
// truncated texts.
std::string Encode(StkSdp sdp) {
    size_t needed = 0;
    char probe[1];
    // The one-byte buffer is bound to be too small; the call is made to learn the size. That size
    // includes the terminating NUL, as the second call fits exactly and its buffer is then read as
    // a C string.
    EXPECT_EQ(stk_sdp_encode(sdp, probe, sizeof(probe), &needed), STK_ERR_BUFFER_TOO_SMALL);
    std::vector<char> buf(needed);
    EXPECT_EQ(stk_sdp_encode(sdp, buf.data(), buf.size(), nullptr), STK_OK);
    return buf.data();
}

// Splits at CRLF and drops the separators: "v=0\r\ns=-\r\n" gives "v=0" and "s=-". Text behind the
// last CRLF is not returned but fails the check, since pos then stops short of the end.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> out;
    size_t pos = 0, eol;
    while ((eol = text.find("\r\n", pos)) != std::string::npos) {
        out.push_back(text.substr(pos, eol - pos));
        pos = eol + 2;
    }
    EXPECT_EQ(pos, text.size()) << "text does not end with CRLF";
    return out;
}

// The expected list fixes the position of every line, so attributes must come out in the order in
// which they were added. The text is then parsed again and must yield the same values.
TEST(Sdp, OfferKeepsTheOrderOfItsLinesAndReadsBack) {
    StkSdp sdp;
    ASSERT_EQ(stk_sdp_new(&sdp), STK_OK);
    StkSdpOrigin_t o{};
    strcpy(o.user, "-");
    strcpy(o.sessionId, "1234");
    strcpy(o.version, "1");
    strcpy(o.netType, "IN");
    strcpy(o.addrType, "IP4");
    strcpy(o.addr, "192.0.2.10");
    ASSERT_EQ(stk_sdp_set_origin(sdp, &o), STK_OK);
    ASSERT_EQ(stk_sdp_set_session_name(sdp, "deskphone"), STK_OK);
    StkSdpConnection_t c{};
    strcpy(c.netType, "IN");
    strcpy(c.addrType, "IP4");
    strcpy(c.addr, "192.0.2.10");
    ASSERT_EQ(stk_sdp_set_connection(sdp, &c), STK_OK);
    ASSERT_EQ(stk_sdp_add_time(sdp, 0, 0), STK_OK);
    StkSdpMedia m;
    ASSERT_EQ(stk_sdp_add_media(sdp, "audio", 40000, STK_SDP_PROTO_RTP_AVP, &m), STK_OK);
    StkSdpCrypto cr;
    ASSERT_EQ(stk_media_add_crypto(m, 1, "AES_CM_128_HMAC_SHA1_80", &cr), STK_OK);
    ASSERT_EQ(stk_crypto_add_key(cr, "inline", "WVNfX19zZW1jdGwgKCkgewkyMjA7fQp9CnVubGVz"), STK_OK);
    // Changes the profile given when the media line was added; the encoded line must show RTP/SAVP
    // only.
    ASSERT_EQ(stk_media_set_proto(m, STK_SDP_PROTO_RTP_SAVP), STK_OK);
    const StkSdpRtpmap_t maps[] = {{8, "PCMA", 8000}, {18, "G729", 8000}};
    for (const auto &r : maps) {
        ASSERT_EQ(stk_media_add_payload(m, r.payload), STK_OK);
        ASSERT_EQ(stk_media_add_rtpmap(m, &r), STK_OK);
        // Adds the fmtp right after the rtpmap of payload 18, which puts it fourth among the
        // attributes.
        if (r.payload == 18) {
            ASSERT_EQ(stk_media_add_attr(m, "fmtp", "18 annexb=no"), STK_OK);
        }
    }
    ASSERT_EQ(stk_media_add_attr(m, "silenceSupp", "off - - - -"), STK_OK);
    ASSERT_EQ(stk_media_add_attr(m, "rtcp", "40001 IN IP4 192.0.2.10"), STK_OK);
    ASSERT_EQ(stk_media_set_direction(m, STK_SDP_DIR_SENDRECV), STK_OK);
    ASSERT_EQ(stk_media_set_direction(m, STK_SDP_DIR_SENDONLY), STK_OK);  // replaces, never adds a second
    // A value with a line break would smuggle in a second media line. It must be refused and leave
    // no trace in the encoded text.
    EXPECT_EQ(stk_media_add_attr(m, "x", "1\r\nm=video 1 RTP/AVP 0"), STK_ERR_BAD_PARAM);

    std::string text = Encode(sdp);
    std::vector<std::string> expected = {
        "v=0", "o=- 1234 1 IN IP4 192.0.2.10", "s=deskphone", "c=IN IP4 192.0.2.10", "t=0 0",
        "m=audio 40000 RTP/SAVP 8 18",
        "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:WVNfX19zZW1jdGwgKCkgewkyMjA7fQp9CnVubGVz",
        "a=rtpmap:8 PCMA/8000", "a=rtpmap:18 G729/8000", "a=fmtp:18 annexb=no", "a=silenceSupp:off - - - -",
        "a=rtcp:40001 IN IP4 192.0.2.10", "a=sendonly"};
    EXPECT_EQ(Lines(text), expected);
    // Freed before the text is parsed, so the values read below can come only from the text.
    stk_sdp_free(sdp);

    StkSdp back;
    ASSERT_EQ(stk_sdp_parse(text.c_str(), text.size(), &back), STK_OK);
    StkSdpMedia bm;
    ASSERT_EQ(stk_sdp_get_media(back, 0, &bm), STK_OK);
    uint32_t n = 0;
    stk_media_rtpmap_count(bm, &n);
    ASSERT_EQ(n, 2u);
    StkSdpRtpmap_t r;
    ASSERT_EQ(stk_media_get_rtpmap(bm, 1, &r), STK_OK);
    EXPECT_EQ(r.payload, 18u);
    EXPECT_STREQ(r.name, "G729");
    EXPECT_EQ(r.rate, 8000u);
    StkSdpCryptoInfo_t ci;
    ASSERT_EQ(stk_media_get_crypto(bm, 0, &ci), STK_OK);
    EXPECT_EQ(ci.tag, 1u);
    EXPECT_STREQ(ci.suite, "AES_CM_128_HMAC_SHA1_80");
    EXPECT_STREQ(ci.keyMethod, "inline");
    EXPECT_STREQ(ci.keyInfo, "WVNfX19zZW1jdGwgKCkgewkyMjA7fQp9CnVubGVz");
    EXPECT_EQ(ci.sessionParamCount, 0u);
    StkSdpDirection_e dir;
    stk_media_get_direction(bm, &dir);
    EXPECT_EQ(dir, STK_SDP_DIR_SENDONLY);
    stk_media_attr_count(bm, &n);
    // Every a= line counts, including those that have getters of their own: crypto, two rtpmaps,
    // fmtp, silenceSupp, rtcp and sendonly make 7. Counted from 0, index 3 is therefore the fmtp.
    EXPECT_EQ(n, 7u);
    char name[32], value[128];
    ASSERT_EQ(stk_media_get_attr(bm, 3, name, sizeof(name), value, sizeof(value)), STK_OK);
    EXPECT_STREQ(name, "fmtp");
    EXPECT_STREQ(value, "18 annexb=no");
    stk_sdp_free(back);
}

// A peer's offer: two descriptions, session-level direction, crypto with
// lifetime and session parameters, an rtpmap without a rate.
const char kOffer[] =
    "v=0\r\n"
    "o=pbx 99 7 IN IP4 198.51.100.1\r\n"
    "s=call\r\n"
    "c=IN IP4 198.51.100.1\r\n"
    "t=0 0\r\n"
    "a=recvonly\r\n"
    "m=video 0 RTP/AVP 31\r\n"
    "m=audio 5004 RTP/SAVP 97 0 101\r\n"
    "c=IN IP4 198.51.100.2\r\n"
    "a=rtpmap:97 iLBC/8000\r\n"
    "a=rtpmap:101 telephone-event\r\n"
    "a=crypto:2 AES_CM_128_HMAC_SHA1_32 inline:NzB4d1BINUAvLEw6UzF3WSJ+PSdFcGdUJShpX1Zj|2^20 UNENCRYPTED_SRTP UNENCRYPTED_SRTCP\r\n";

// Getters on a media description report only what stands in its own section; session-level values
// are not inherited.
TEST(Sdp, ReceivedOfferReadsFieldByField) {
    StkSdp sdp;
    ASSERT_EQ(stk_sdp_parse(kOffer, strlen(kOffer), &sdp), STK_OK);
    StkSdpOrigin_t o;
    ASSERT_EQ(stk_sdp_get_origin(sdp, &o), STK_OK);
    EXPECT_STREQ(o.user, "pbx");
    EXPECT_STREQ(o.version, "7");
    StkSdpDirection_e dir;
    stk_sdp_get_direction(sdp, &dir);
    EXPECT_EQ(dir, STK_SDP_DIR_RECVONLY);
    uint32_t n;
    stk_sdp_media_count(sdp, &n);
    ASSERT_EQ(n, 2u);
    StkSdpMedia video, audio;
    stk_sdp_get_media(sdp, 0, &video);
    stk_sdp_get_media(sdp, 1, &audio);
    StkSdpConnection_t c;
    // The video section has no c= line, and the session's address is not offered in its place.
    EXPECT_EQ(stk_media_get_connection(video, &c), STK_ERR_NOT_FOUND);
    ASSERT_EQ(stk_media_get_connection(audio, &c), STK_OK);
    EXPECT_STREQ(c.addr, "198.51.100.2");
    stk_media_get_direction(audio, &dir);
    // The session says recvonly, yet the audio section reports NOT_SET; a caller wanting the
    // effective direction has to look at both levels.
    EXPECT_EQ(dir, STK_SDP_DIR_NOT_SET);
    StkSdpProto_e proto;
    stk_media_get_proto(audio, &proto);
    EXPECT_EQ(proto, STK_SDP_PROTO_RTP_SAVP);
    uint32_t payloads[3];
    for (uint32_t i = 0; i < 3; i++) ASSERT_EQ(stk_media_get_payload(audio, i, &payloads[i]), STK_OK);
    EXPECT_EQ(payloads[0], 97u);
    EXPECT_EQ(payloads[2], 101u);
    // The line lists 97, 0 and 101, so index 3 is one past the end.
    EXPECT_EQ(stk_media_get_payload(audio, 3, &payloads[0]), STK_ERR_NOT_FOUND);
    StkSdpRtpmap_t r;
    // Index 1 counts rtpmap lines, not payloads: payload 0 has no rtpmap, so this is the one of
    // 101. Its missing rate reads as 0.
    ASSERT_EQ(stk_media_get_rtpmap(audio, 1, &r), STK_OK);
    EXPECT_STREQ(r.name, "telephone-event");
    EXPECT_EQ(r.rate, 0u);
    StkSdpCryptoInfo_t ci;
    ASSERT_EQ(stk_media_get_crypto(audio, 0, &ci), STK_OK);
    EXPECT_EQ(ci.tag, 2u);
    // The lifetime behind the bar stays part of the key info, while the words after it are split
    // off as session parameters.
    EXPECT_STREQ(ci.keyInfo, "NzB4d1BINUAvLEw6UzF3WSJ+PSdFcGdUJShpX1Zj|2^20");
    ASSERT_EQ(ci.sessionParamCount, 2u);
    EXPECT_STREQ(ci.sessionParams[1], "UNENCRYPTED_SRTCP");

    // The declined video description goes into an answer as a copy.
    StkSdp answer;
    ASSERT_EQ(stk_sdp_new(&answer), STK_OK);
    StkSdpOrigin_t mine = o;
    strcpy(mine.user, "-");
    stk_sdp_set_origin(answer, &mine);
    StkSdpMedia copy;
    // The copy belongs to the answer and is reached through its own handle, so changing its port
    // does not go through the received offer.
    ASSERT_EQ(stk_sdp_insert_media_copy(answer, video, &copy), STK_OK);
    stk_media_set_port(copy, 0);
    std::string text = Encode(answer);
    EXPECT_NE(text.find("m=video 0 RTP/AVP 31\r\n"), std::string::npos) << text;
    stk_sdp_free(answer);
    stk_sdp_free(sdp);
    uint16_t port;
    // The handle is looked up rather than followed, so using it after its description was freed
    // gives NOT_FOUND.
    EXPECT_EQ(stk_media_get_port(audio, &port), STK_ERR_NOT_FOUND) << "a description outlived its message";
}

// Three kinds of bad input: no text at all, a line that is not SDP, and a media line that lacks
// its remaining fields. Each must give a parse error.
TEST(Sdp, MalformedTextsAreRefused) {
    const char *texts[] = {"", "hello", "v=0\r\nm=audio\r\n"};
    for (const char *t : texts) {
        StkSdp sdp = nullptr;
        EXPECT_EQ(stk_sdp_parse(t, strlen(t), &sdp), STK_ERR_PARSE) << t;
    }
}

// A body cut anywhere, even inside a line, and one whose last media line is
// short and ends in a bare LF, is read or refused without the parser reading
// past its end (the sanitizer build watches the reads).
TEST(Sdp, TextCutAnywhereStaysInsideItsBuffer) {
    const std::string lf = "v=0\r\no=- 1 2 IN IP4 192.0.2.1\r\ns=-\r\nc=IN IP4 192.0.2.2\r\nt=0 0\r\n"
                           "a=tool:x 1.0.0\r\nm=audio 16264 R\n";
    // Every length from 0 to the full text is tried, for both bodies. Whether a given cut parses
    // is left open; only the reads matter.
    for (const std::string &text : {std::string(kOffer), lf}) {
        for (size_t n = 0; n <= text.size(); ++n) {
            // A separate block of exactly n bytes without a terminator. Passing a pointer into the
            // full string would hide an overrun, because the bytes behind the cut would still be
            // valid memory.
            std::vector<char> cut(text.begin(), text.begin() + n);
            StkSdp sdp = nullptr;
            if (stk_sdp_parse(cut.data(), cut.size(), &sdp) == STK_OK) stk_sdp_free(sdp);
        }
    }
}

}  // namespace

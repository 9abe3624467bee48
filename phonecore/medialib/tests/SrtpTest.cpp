// Host SRTP on the call's packets, checked against libsrtp2 on the far end,
// and the port audit: datagram sizes, key lifetime, status report.
#include <string.h>

#include <algorithm>

#include <srtp2/srtp.h>

#include "../MediaInt.h"
#include "PortKit.h"

using namespace mediatest;

namespace {

// Sends voice and reports through the phone's SRTP layer and plays the other party with separate
// libsrtp2 contexts, so both sides must agree on keys, tags and replay state. Outgoing packets
// start in the fake DSP's queue, leave on a tick and are decrypted here; incoming ones are
// protected here, sent to the local port and compared with what the DSP was given. The fixture's
// fields shape the connect request, so a test changes them before connecting. Plain port tests on
// datagram size and the status report need no SRTP.
Bytes Key(uint8_t seed)
{
    Bytes k(MEDIA_SRTP_KEY_LEN);
    // Steps of 7 modulo 256, so different seeds give different keys: Key(1) begins 1, 8, 15 and
    // Key(100) begins 100, 107, 114.
    for (size_t i = 0; i < k.size(); i++)
        k[i] = (uint8_t)(seed + 7 * i);
    return k;
}

// The far end's SRTP: its transmit side uses the phone's receive key, its
// receive side the phone's transmit key.
class FarEnd {
public:
    // Builds a context that accepts whatever SSRC arrives in its one direction: outbound to
    // protect, inbound to unprotect. A test wanting both directions needs two objects.
    FarEnd(const Bytes &key, bool outbound, uint32_t auth)
    {
        srtp_init();
        srtp_policy_t p;
        // Zeroing also leaves the policy's next pointer null, which ends the list that srtp_create
        // walks.
        memset(&p, 0, sizeof(p));
        if (auth == MEDIA_SRTP_AUTH_SHA1_32)
            srtp_crypto_policy_set_aes_cm_128_hmac_sha1_32(&p.rtp);
        else
            srtp_crypto_policy_set_rtp_default(&p.rtp);
        srtp_crypto_policy_set_rtcp_default(&p.rtcp);
        // The RTCP default has an 80-bit tag. It is replaced here because the phone applies the
        // chosen authentication to its reports too.
        if (auth == MEDIA_SRTP_AUTH_SHA1_32)
            srtp_crypto_policy_set_aes_cm_128_hmac_sha1_32(&p.rtcp);
        p.ssrc.type = outbound ? ssrc_any_outbound : ssrc_any_inbound;
        // The policy takes a pointer to writable bytes, which a const argument cannot supply, so
        // the object keeps its own copy.
        key_ = key;
        p.key = key_.data();
        EXPECT_EQ(srtp_create(&ctx_, &p), srtp_err_status_ok);
    }
    ~FarEnd() { srtp_dealloc(ctx_); }
    // libsrtp encrypts in place and appends the tag, so the buffer is first enlarged by the
    // longest trailer and then cut to the length reported back. The packet is taken by value,
    // which leaves the caller's plain copy intact for comparison.
    Bytes protect(Bytes pkt)
    {
        int len = (int)pkt.size();
        pkt.resize(pkt.size() + SRTP_MAX_TRAILER_LEN);
        EXPECT_EQ(srtp_protect(ctx_, pkt.data(), &len), srtp_err_status_ok);
        pkt.resize((size_t)len);
        return pkt;
    }
    // Decrypts the caller's buffer in place and shortens it to the plain length. The status is
    // returned rather than asserted, so the caller decides what to expect.
    int unprotect(Bytes &pkt, bool rtcp = false)
    {
        int len = (int)pkt.size();
        int st = rtcp ? srtp_unprotect_rtcp(ctx_, pkt.data(), &len) : srtp_unprotect(ctx_, pkt.data(), &len);
        pkt.resize((size_t)len);
        return st;
    }

private:
    srtp_t ctx_ = nullptr;
    Bytes key_;
};

// A 12-byte RTP header and 160 payload bytes, 172 in all. Equal arguments give equal packets, so
// tests rebuild the expected packet instead of storing it.
Bytes Voice(uint16_t seq, uint32_t ssrc = kFarSsrc)
{
    Bytes p = RtpPkt(seq, ssrc);
    p.resize(12 + 160, 0xD5);
    return p;
}

// A minimal RTCP receiver report: version 2 with no report blocks, type 201, length 1 (two 32-bit
// words, so 8 bytes), then the sender's SSRC.
const Bytes kReceiverReport = {0x80, 201, 0, 1, 1, 2, 3, 4};

class SrtpTest : public PortTest {
protected:
    // What shape() writes into a request. A change made after connecting has no effect until
    // shape() is called again and the request is handed to an update.
    uint8_t srtp = 1;
    uint32_t auth = MEDIA_SRTP_AUTH_SHA1_80;
    Bytes rxKey = Key(1), txKey = Key(100);
    uint64_t lifetime = 0;

    void shape(MediaRtpInfo_t &r) override
    {
        r.srtpEnableFlag = srtp;
        memcpy(r.rxKey, rxKey.data(), MEDIA_SRTP_KEY_LEN);
        memcpy(r.txKey, txKey.data(), MEDIA_SRTP_KEY_LEN);
        r.rtpCipherType = r.rtcpCipherType = MEDIA_SRTP_CIPHER_AES_CM_128;
        r.rtpAuthType = r.rtcpAuthType = auth;
        r.rtpLifeTime = lifetime;
    }
    // RTP payloads the DSP got, in order.
    std::vector<Bytes> toDsp(uint32_t kind = AC_PKT_KIND_RTP)
    {
        std::vector<Bytes> out;
        for (const auto &w : dsp.ofCode(AC_WRITE_NETWORK_PKT_CMD))
            if (Le32(w.rec, offsetof(AcNetworkPktCmd_t, kind)) == kind)
                out.push_back(w.payload);
        return out;
    }
};

} // namespace

TEST_F(SrtpTest, OutgoingPacketsGrowByTheTagAndDecryptAtTheFarEnd)
{
    for (uint32_t a : {MEDIA_SRTP_AUTH_SHA1_80, MEDIA_SRTP_AUTH_SHA1_32}) {
        SCOPED_TRACE(a);
        auth = a;
        connect(MEDIA_CONN_SEND_RECV);
        // Tag bytes: 80 bits are 10 and 32 bits are 4. A voice packet of 172 bytes becomes 182 or
        // 176. The 8-byte report becomes 22 or 16, since SRTCP also adds a 4-byte index word.
        size_t tag = a == MEDIA_SRTP_AUTH_SHA1_80 ? 10 : 4;
        dsp.nwPackets.push_back({0, AC_PKT_KIND_RTP, Voice(5)});
        dsp.nwPackets.push_back({0, AC_PKT_KIND_RTCP, kReceiverReport});
        Media_Proc10msTask();
        auto sent = rtp.drain(), reports = rtcp.drain();
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(sent[0].size(), Voice(5).size() + tag);
        EXPECT_EQ(reports[0].size(), kReceiverReport.size() + tag + 4);
        // Inbound with the phone's transmit key. After unprotect the buffers must equal the plain
        // packets, which shows that the ciphering matches and not only the length.
        FarEnd far(txKey, false, a);
        EXPECT_EQ(far.unprotect(sent[0]), srtp_err_status_ok);
        EXPECT_EQ(sent[0], Voice(5));
        EXPECT_EQ(far.unprotect(reports[0], true), srtp_err_status_ok);
        EXPECT_EQ(reports[0], kReceiverReport);
        TearDown();
        SetUp();
    }
}

// With SRTP a packet that authenticates with the call's key is the far
// end's from any port of its SDP's address, whatever its source and
// sequence: taken at once, the move told; a stranger's (another key) never,
// with no error line; a replay of the far end's own from another port
// neither.
TEST_F(SrtpTest, APacketThatAuthenticatesIsTheFarEndsFromAnyPortOfItsAddress)
{
    connect(MEDIA_CONN_SEND_RECV);
    // The forger's packets are well-formed SRTP under another key, so only authentication tells
    // them apart.
    FarEnd far(rxKey, true, auth), forger(Key(50), true, auth);
    Peer moved, stranger;
    std::vector<Bytes> want, sent;
    for (uint16_t seq = 1; seq <= 60; seq++) {
        // Its SDP's port, then another port with a new source, back.
        const Peer &from = seq <= 10 || seq > 40 ? rtp : moved;
        // Packets 11 to 40 come from the moved port, and 21 to 40 also carry a new SSRC. The port
        // change and the source change are thus met separately.
        const Bytes plain = Voice(seq, seq > 20 && seq <= 40 ? 0x0a0b0c0d : kFarSsrc);
        sent.push_back(far.protect(plain));
        from.sendTo(local, sent.back());
        want.push_back(plain);
        stranger.sendTo(local, forger.protect(Voice((uint16_t)(seq + 1), kStrangerSsrc)));
        // Index 25 is packet 26, already delivered four passes earlier. It authenticates with the
        // right key, so only the replay check can refuse it.
        if (seq == 30)
            stranger.sendTo(local, sent[25]);
        Media_Proc10msTask();
    }
    // Extra ticks let anything still waiting reach the DSP before the exact comparison, so a late
    // stranger's packet would show up too.
    for (int k = 0; k < 5; k++)
        Media_Proc10msTask();
    EXPECT_EQ(toDsp(), want);
    // Exactly one line: the move to the other port is told once, and is not repeated for each
    // packet that follows.
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [&](const std::string &l) {
                                return l.find("taken from port " + std::to_string(moved.port) +
                                              ": its packets authenticate with the call's key; port " +
                                              std::to_string(rtp.port) + " sent last ") != std::string::npos;
                            }),
              1);
    EXPECT_FALSE(logged("Failed to Srtp_UnProtectRtpPacket")) << "an error line for a stranger's packet";
    EXPECT_TRUE(logged("RTP from 127.0.0.1:" + std::to_string(stranger.port) + " dropped"));
}

// Two streams that authenticate at once (a relay switching: a new source
// from another port while the first sends on): the first is heard while it
// sends, the second from where the first went quiet, never both, never
// neither.
TEST_F(SrtpTest, OfTwoAuthenticatedStreamsAtOnceOneIsHeard)
{
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "the first at a port taken" : "the first at its SDP's port");
        connect(MEDIA_CONN_SEND_RECV);
        FarEnd far(rxKey, true, auth);
        Peer first, second;
        const Peer &from = taken ? first : rtp;
        std::vector<Bytes> want;
        // The first stream sends in passes 0 to 59 and the second in 20 to 119. Expected are the
        // first's 60 packets, then the second's from pass 59 on (sequence 560). Its 39 packets
        // from passes 20 to 58 must not reach the DSP.
        for (int pass = 0; pass < 120; pass++) {
            if (pass < 60) {
                from.sendTo(local, far.protect(Voice((uint16_t)(1 + pass))));
                want.push_back(Voice((uint16_t)(1 + pass)));
            }
            if (pass >= 20) {
                const Bytes plain = Voice((uint16_t)(501 + pass), 0x0a0b0c0d);
                second.sendTo(local, far.protect(plain));
                if (pass >= 59)
                    want.push_back(plain);
            }
            Media_Proc10msTask();
        }
        EXPECT_EQ(toDsp(), want);
        TearDown();
        SetUp();
    }
}

TEST_F(SrtpTest, ReplayIsRefusedAlsoAfterARefreshWithTheSameKeys)
{
    connect(MEDIA_CONN_SEND_RECV);
    FarEnd far(rxKey, true, auth);
    // Both are protected up front so that the second, never sent before the refresh, can prove
    // afterwards that the stream still accepts new packets.
    Bytes first = far.protect(Voice(1)), second = far.protect(Voice(2));
    rtp.sendTo(local, first);
    Media_Proc10msTask();
    rtp.sendTo(local, first);
    Media_Proc10msTask();
    EXPECT_EQ(toDsp(), std::vector<Bytes>{Voice(1)});
    EXPECT_TRUE(logged("-SRTP Rx Failed to Srtp_UnProtectRtpPacket - err_status_replay_fail"));

    // A refresh (re-INVITE with the same crypto) keeps the streams.
    ASSERT_EQ(Media_UpdateRtp(sid, &request), 1);
    // Both records are emptied so that the checks below see only what happened after the refresh.
    // Had the update built a new context, the replayed first packet would be accepted there.
    dsp.clear();
    logs.clear();
    rtp.sendTo(local, first);
    rtp.sendTo(local, second);
    Media_Proc10msTask();
    Media_Proc10msTask();
    EXPECT_EQ(toDsp(), std::vector<Bytes>{Voice(2)});
    EXPECT_TRUE(logged("err_status_replay_fail"));
}

TEST_F(SrtpTest, NewKeysTakeEffectOnTheNextPacket)
{
    connect(MEDIA_CONN_SEND_RECV);
    FarEnd oldKey(rxKey, true, auth);
    rtp.sendTo(local, oldKey.protect(Voice(1)));
    Media_Proc10msTask();
    rxKey = Key(50);
    // Copies the new receive key into the request that connect used. Changing the field alone
    // would leave the update with the old key.
    shape(request);
    ASSERT_EQ(Media_UpdateRtp(sid, &request), 1);
    FarEnd newKey(rxKey, true, auth);
    dsp.clear();
    // A fresh sequence number under the old key: the refusal must come from authentication, as the
    // log line checks, and not from the replay window.
    rtp.sendTo(local, oldKey.protect(Voice(2)));
    Media_Proc10msTask();
    rtp.sendTo(local, newKey.protect(Voice(3)));
    Media_Proc10msTask();
    EXPECT_EQ(toDsp(), std::vector<Bytes>{Voice(3)});
    EXPECT_TRUE(logged("err_status_auth_fail"));
}

TEST_F(SrtpTest, ManyCallsOnOneChannelHoldAtMostTwoContexts)
{
    startLib();
    int most = 0;
    for (int call = 0; call < 20; call++) {
        txKey = Key((uint8_t)call);
        uint8_t s = sessionWithChannel();
        MediaRtpInfo_t r = openedRequest(freePortPair());
        shape(r);
        ASSERT_EQ(Media_ConnectRtp(s, &r), 1);
        most = std::max(most, Srtp_LiveContexts());
        // Flipping one bit of the receive key makes the update replace key material. The count
        // read after it must still be at most 2, so the replaced context is gone by the time the
        // update returns.
        r.rxKey[0] ^= 1;
        Media_UpdateRtp(s, &r);
        most = std::max(most, Srtp_LiveContexts());
        // Odd calls disconnect first and even ones free the channel while connected. Both ways
        // must release the contexts, or the final count would not be 0.
        if (call % 2)
            Media_DisconnectRtp(s);
        Media_FreeChannel(s);
        Media_FreeSession(s);
    }
    EXPECT_EQ(most, 2);
    EXPECT_EQ(Srtp_LiveContexts(), 0);
}

TEST_F(SrtpTest, WithoutSrtpPacketsPassUnchanged)
{
    // The keys are still filled in by shape(), so the flag alone decides: the packet leaves byte
    // for byte and no context is created.
    srtp = 0;
    connect(MEDIA_CONN_SEND_RECV);
    EXPECT_TRUE(logged(" srtpEnableFlag is FALSE in Srtp_OpenSession"));
    dsp.nwPackets.push_back({0, AC_PKT_KIND_RTP, Voice(9)});
    Media_Proc10msTask();
    EXPECT_EQ(rtp.drain(), std::vector<Bytes>{Voice(9)});
    EXPECT_EQ(Srtp_LiveContexts(), 0);
}

TEST_F(SrtpTest, ErrorNamesFollowTheStatusCodes)
{
    EXPECT_STREQ(Srtp_ErrorName(srtp_err_status_replay_old), "err_status_replay_old");
    EXPECT_STREQ(Srtp_ErrorName(srtp_err_status_pfkey_err), "err_status_pfkey_err");
    // In libsrtp2 this status comes directly after pfkey_err, so the pair checks the last named
    // code and the first that gets the fallback text.
    EXPECT_STREQ(Srtp_ErrorName(srtp_err_status_bad_mki), "Undefined error");
}

// A datagram longer than the DSP takes is dropped and counted, never cut;
// one of the largest size passes whole.
TEST_F(PortTest, OversizeDatagramsAreDroppedNotCut)
{
    connect(MEDIA_CONN_SEND_RECV);
    // The drop counter is compared with its earlier value, because it need not start at zero here.
    uint32_t before = Port_OversizeDrops();
    Bytes big = RtpPkt(1), largest = RtpPkt(2);
    // One byte over the limit against exactly the limit. The different sequence numbers and fill
    // bytes keep a shortened first datagram from passing for the second.
    big.resize(AC_MAX_NETWORK_PKT_LEN + 1, 0x11);
    largest.resize(AC_MAX_NETWORK_PKT_LEN, 0x22);
    rtp.sendTo(local, big);
    Media_Proc10msTask();
    rtp.sendTo(local, largest);
    Media_Proc10msTask();
    auto in = dsp.ofCode(AC_WRITE_NETWORK_PKT_CMD);
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in[0].payload, largest);
    EXPECT_EQ(Port_OversizeDrops(), before + 1);
}

// Key lifetime in received packets: every packet past it posts the event.
TEST_F(SrtpTest, KeyLifetimeOverPostsNoRtp)
{
    // With a lifetime of 3 and five packets, numbers 4 and 5 are past it, hence two events.
    lifetime = 3;
    connect(MEDIA_CONN_SEND_RECV);
    FarEnd far(rxKey, true, auth);
    for (uint16_t i = 1; i <= 5; i++) {
        rtp.sendTo(local, far.protect(Voice(i)));
        Media_Proc10msTask();
    }
    int posted = 0;
    for (const auto &e : events)
        posted += e.event == MEDIA_NO_RTP_EVENT && e.sessionId == sid;
    EXPECT_EQ(posted, 2);
    EXPECT_TRUE(logged("- Lifetime Over Event Posted: MEDIA_NO_RTP_EVENT"));
}

// The 30 s status report, on stepped ticks.
TEST_F(PortTest, StatusReportEveryThirtySeconds)
{
    connect(MEDIA_CONN_SEND_RECV);
    int reports = 0;
    // 6000 ticks of 10 ms make 60 s, hence two reports, without waiting in real time. Clearing the
    // log on every pass keeps a report from being counted again on later ticks.
    for (int t = 0; t < 6000; t++) {
        logs.clear();
        Media_Proc10msTask();
        reports += logged("Status: SessId[") ? 1 : 0;
    }
    EXPECT_EQ(reports, 2);
}

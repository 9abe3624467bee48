// Media library: SRTP contexts of a DSP channel, on libsrtp2. A channel
// keeps its receive and transmit contexts while the session's keys and
// suites stay the same, so its streams (rollover counters, replay windows)
// go on across refreshes; new keys or suites make new contexts. The build
// where the DSP protects the stream (MEDIA_NO_HOST_SRTP) has no contexts.
#include <string.h>

#include <openssl/crypto.h>

#include "MediaInt.h"

#ifndef MEDIA_NO_HOST_SRTP
#include <srtp2/crypto_types.h>
#include <srtp2/srtp.h>
#endif

// What a channel's contexts were made from.
typedef struct {
    // Srtp_OpenSession compares the whole struct as raw bytes, so a new field must be filled in
    // KeysOf and must not bring in padding, whose bytes would be undefined.
    uint8_t rxKey[MEDIA_SRTP_KEY_LEN];
    uint8_t txKey[MEDIA_SRTP_KEY_LEN];
    uint32_t suite[4]; // RTP cipher, RTP auth, RTCP cipher, RTCP auth
} SrtpKeys_t;

// Raised by CreateContext and lowered by ReleaseContext. Receive and transmit count separately, so
// one open channel adds 2; in the MEDIA_NO_HOST_SRTP build it stays 0.
static int srtpLiveContexts;

int Srtp_LiveContexts(void)
{
    return srtpLiveContexts;
}

const char *Srtp_ErrorName(int code)
{
    // Indexed by the numeric value of srtp_err_status_t, so the order must follow libsrtp's enum:
    // 7 gives "err_status_auth_fail". The 25 names cover codes 0 to 24; a negative code, or 25 and
    // up, takes the fallback text.
    static const char *const names[] = {
        "err_status_ok",          "err_status_fail",         "err_status_bad_param",   "err_status_alloc_fail",
        "err_status_dealloc_fail", "err_status_init_fail",   "err_status_terminus",    "err_status_auth_fail",
        "err_status_cipher_fail", "err_status_replay_fail",  "err_status_replay_old",  "err_status_algo_fail",
        "err_status_no_such_op",  "err_status_no_ctx",       "err_status_cant_check",  "err_status_key_expired",
        "err_status_socket_err",  "err_status_signal_err",   "err_status_nonce_bad",   "err_status_read_fail",
        "err_status_write_fail",  "err_status_parse_err",    "err_status_encode_err",  "err_status_semaphore_err",
        "err_status_pfkey_err"};
    if (code < 0 || code >= (int)(sizeof(names) / sizeof(names[0])))
        return "Undefined error";
    return names[code];
}

#ifdef MEDIA_NO_HOST_SRTP

int Srtp_Init(void)
{
    for (int c = 0; c < MEDIA_MAX_CHANNELS; c++) {
        mediaChnlInfo[c].rxSrtp = nullptr;
        mediaChnlInfo[c].txSrtp = nullptr;
    }
    return 1;
}

int Srtp_CloseSession(uint8_t chnl)
{
    return chnl < MEDIA_MAX_CHANNELS;
}

// With no contexts to make, open and close succeed for a channel number in range and touch no
// state.
int Srtp_OpenSession(uint8_t chnl)
{
    return chnl < MEDIA_MAX_CHANNELS;
}

// Logs the refusal and hands back 0, the same failure result the host build gives when a channel
// has no context.
static int SrtpNoContext(uint8_t chnl, const char *what)
{
    MediaDebugPrint(MEDIA_LOG_ERR, "[%d]-SRTP %s\n", chnl, what);
    return 0;
}

int Srtp_ProtectRtp(uint8_t chnl, uint8_t *, uint32_t *)
{
    return SrtpNoContext(chnl, "Tx Session NULL in Srtp_ProtectRtpPacketFn");
}

int Srtp_ProtectRtcp(uint8_t chnl, uint8_t *, uint32_t *)
{
    return SrtpNoContext(chnl, "Tx Session NULL in Srtp_ProtectRtcpPacketFn");
}

int Srtp_UnProtectRtp(uint8_t chnl, uint8_t *, uint32_t *)
{
    return SrtpNoContext(chnl, "Rx Session NULL in Srtp_UnProtectRtpPacketFn");
}

// Silent, unlike its neighbours, which matches the host build's version when the channel has no
// receive context.
int Srtp_Authentic(uint8_t, uint8_t *, uint32_t *)
{
    return 0;
}

int Srtp_UnProtectRtcp(uint8_t chnl, uint8_t *, uint32_t *)
{
    return SrtpNoContext(chnl, "Rx Session NULL in Srtp_UnProtectRtcpPacketFn");
}

#else

// Holds what the channel's live contexts were made from. Written only once both exist and wiped by
// Srtp_CloseSession.
static SrtpKeys_t srtpKeys[MEDIA_MAX_CHANNELS];

// fmt must take the channel as %d and the error name as %s, in that order. The pointer is cleared
// and the count lowered even when srtp_dealloc reports an error, so a context is never released
// twice.
static void ReleaseContext(void **ctx, uint8_t chnl, const char *fmt)
{
    if (!*ctx)
        return;
    srtp_err_status_t st = srtp_dealloc((srtp_t)*ctx);
    if (st != srtp_err_status_ok)
        MediaDebugPrint(MEDIA_LOG_ERR, fmt, chnl, Srtp_ErrorName(st));
    *ctx = nullptr;
    srtpLiveContexts--;
}

// Can be called on a channel that is already closed: null contexts are skipped and the keys are
// just wiped again.
int Srtp_CloseSession(uint8_t chnl)
{
    if (chnl >= MEDIA_MAX_CHANNELS)
        return 0;
    ReleaseContext(&mediaChnlInfo[chnl].rxSrtp, chnl, "[%d]-Failed To Close RxSession-%s\n");
    ReleaseContext(&mediaChnlInfo[chnl].txSrtp, chnl, "[%d]-Failed To Close TxSession-%s\n");
    OPENSSL_cleanse(&srtpKeys[chnl], sizeof(srtpKeys[chnl]));
    return 1;
}

// Needs each channel's context pointers to be null or live on entry, since the closing loop passes
// any non-null one to srtp_dealloc.
int Srtp_Init(void)
{
    // A second start (the library's Init again) releases what the first made.
    for (int c = 0; c < MEDIA_MAX_CHANNELS; c++)
        Srtp_CloseSession((uint8_t)c);
    srtp_err_status_t st = srtp_init();
    if (st != srtp_err_status_ok) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to Init Srtp in Srtp_InitFn-%s\n", Srtp_ErrorName(st));
        return 0;
    }
    return 1;
}

// Fills one policy for RTP or RTCP. For example, AES_CM_128 with SHA1_32 gives a 30-byte key (16
// of key, 14 of salt), a 4-byte tag and both service bits set.
static void SetCryptoPolicy(srtp_crypto_policy_t *p, uint32_t cipher, uint32_t auth)
{
    memset(p, 0, sizeof(*p));
    // Kept as an int because C++ does not allow |= on a plain enum without a cast; it is converted
    // back at the end.
    int sec = sec_serv_none;
    if (cipher == MEDIA_SRTP_CIPHER_AES_CM_128) {
        p->cipher_type = SRTP_AES_ICM_128;
        p->cipher_key_len = SRTP_AES_ICM_128_KEY_LEN_WSALT;
        sec |= sec_serv_conf;
    } else {
        p->cipher_type = SRTP_NULL_CIPHER;
    }
    if (auth == MEDIA_SRTP_AUTH_SHA1_80 || auth == MEDIA_SRTP_AUTH_SHA1_32) {
        p->auth_type = SRTP_HMAC_SHA1;
        p->auth_key_len = 20;
        // Tag length in bytes: 80 bits are 10, 32 bits are 4.
        p->auth_tag_len = auth == MEDIA_SRTP_AUTH_SHA1_80 ? 10 : 4;
        sec |= sec_serv_auth;
    } else {
        p->auth_type = SRTP_NULL_AUTH;
    }
    p->sec_serv = (srtp_sec_serv_t)sec;
}

// Writes *ctx and raises the count only on success, so after a failure the caller's pointer is
// still null and needs no release.
static srtp_err_status_t CreateContext(void **ctx, const MediaSessionInfo_t *s, const uint8_t *key,
                                       srtp_ssrc_type_t streams)
{
    srtp_policy_t pol;
    // The zeros matter: a null next pointer ends libsrtp's policy list, and a zero window size
    // selects its default replay window.
    memset(&pol, 0, sizeof(pol));
    SetCryptoPolicy(&pol.rtp, s->rtpSecServ.cipherType, s->rtpSecServ.authType);
    SetCryptoPolicy(&pol.rtcp, s->rtcpSecServ.cipherType, s->rtcpSecServ.authType);
    // A wildcard type lets one context serve whatever SSRCs turn up in that direction.
    pol.ssrc.type = streams;
    pol.key = (unsigned char *)key;
    srtp_t made = nullptr;
    srtp_err_status_t st = srtp_create(&made, &pol);
    if (st == srtp_err_status_ok) {
        *ctx = made;
        srtpLiveContexts++;
    }
    return st;
}

static void KeysOf(const MediaSessionInfo_t *s, SrtpKeys_t *k)
{
    memcpy(k->rxKey, s->rxKey, sizeof(k->rxKey));
    memcpy(k->txKey, s->txKey, sizeof(k->txKey));
    k->suite[0] = s->rtpSecServ.cipherType;
    k->suite[1] = s->rtpSecServ.authType;
    k->suite[2] = s->rtcpSecServ.cipherType;
    k->suite[3] = s->rtcpSecServ.authType;
}

// Leaves the channel with both contexts or neither. Returns 1 when they are kept or newly made,
// and 0 when the channel is out of range, has no SRTP session or creation fails.
int Srtp_OpenSession(uint8_t chnl)
{
    if (chnl >= MEDIA_MAX_CHANNELS)
        return 0;
    int sid = Session_FindByChannel(chnl);
    if (sid < 0 || !sessionInfo[sid].srtpEnableFlag) {
        Srtp_CloseSession(chnl);
        MediaDebugPrint(MEDIA_LOG_ERR, " srtpEnableFlag is FALSE in Srtp_OpenSession\n");
        return 0;
    }
    const MediaSessionInfo_t *s = &sessionInfo[sid];
    MediaChnlInfo_t *c = &mediaChnlInfo[chnl];
    SrtpKeys_t want;
    KeysOf(s, &want);
    // Both contexts must exist before the saved keys mean anything, as a closed channel's entry is
    // all zeros.
    int same = c->rxSrtp && c->txSrtp && CRYPTO_memcmp(&want, &srtpKeys[chnl], sizeof(want)) == 0;
    if (same) {
        OPENSSL_cleanse(&want, sizeof(want));
        return 1;
    }
    // Closing comes before creating: CreateContext overwrites the pointers, so old contexts would
    // otherwise leak.
    Srtp_CloseSession(chnl);
    srtp_err_status_t st = CreateContext(&c->rxSrtp, s, s->rxKey, ssrc_any_inbound);
    if (st != srtp_err_status_ok) {
        MediaDebugPrint(MEDIA_LOG_ERR, "[%d]-Failed to Create Rx SRTP Session-%s\n", chnl, Srtp_ErrorName(st));
        OPENSSL_cleanse(&want, sizeof(want));
        return 0;
    }
    st = CreateContext(&c->txSrtp, s, s->txKey, ssrc_any_outbound);
    if (st != srtp_err_status_ok) {
        // Drops the new receive context so that the channel is not left half open.
        ReleaseContext(&c->rxSrtp, chnl, "[%d]-Failed To Close RxSession-%s\n");
        MediaDebugPrint(MEDIA_LOG_ERR, "[%d]-Failed to Create Tx SRTP Session\n", chnl);
        OPENSSL_cleanse(&want, sizeof(want));
        return 0;
    }
    // Saved last, so the entry never describes contexts that failed to be made.
    srtpKeys[chnl] = want;
    OPENSSL_cleanse(&want, sizeof(want));
    return 1;
}

// The signature shared by libsrtp's protect and unprotect calls, which lets Apply serve all four.
typedef srtp_err_status_t (*SrtpOp_t)(srtp_t, void *, int *);

// Works on pkt in place. *len is the input length and is updated only on success; after a failure
// it keeps its old value, though the packet bytes may have changed. A null failed format keeps
// errors silent.
static int Apply(uint8_t chnl, int tx, SrtpOp_t op, uint8_t *pkt, uint32_t *len, const char *noCtx,
                 const char *failed)
{
    void *ctx = chnl < MEDIA_MAX_CHANNELS ? (tx ? mediaChnlInfo[chnl].txSrtp : mediaChnlInfo[chnl].rxSrtp) : nullptr;
    if (!ctx) {
        MediaDebugPrint(MEDIA_LOG_ERR, noCtx, chnl);
        return 0;
    }
    int n = (int)*len;
    srtp_err_status_t st = op((srtp_t)ctx, pkt, &n);
    if (st != srtp_err_status_ok) {
        if (failed)
            MediaDebugPrint(MEDIA_LOG_ERR, failed, chnl, Srtp_ErrorName(st));
        return 0;
    }
    *len = (uint32_t)n;
    return 1;
}

int Srtp_Authentic(uint8_t chnl, uint8_t *pkt, uint32_t *len)
{
    // Checked here because Apply would otherwise log with the null noCtx format.
    if (chnl >= MEDIA_MAX_CHANNELS || !mediaChnlInfo[chnl].rxSrtp)
        return 0;
    // This is a full unprotect: on success the packet is already decrypted, shortened and entered
    // in the replay window, so it cannot go through Srtp_UnProtectRtp afterwards.
    return Apply(chnl, 0, srtp_unprotect, pkt, len, nullptr, nullptr);
}

// The buffer needs spare room behind the packet for the tag: 172 bytes with SHA1_80 become 182.
int Srtp_ProtectRtp(uint8_t chnl, uint8_t *pkt, uint32_t *len)
{
    return Apply(chnl, 1, srtp_protect, pkt, len, "[%d]-SRTP Tx Session NULL in Srtp_ProtectRtpPacketFn\n",
                 "[%d]-SRTP Tx Failed to Srtp_ProtectRtpPacketFn - %s \n");
}

// SRTCP adds a 4-byte index word besides the tag, so 100 bytes with SHA1_80 become 114.
int Srtp_ProtectRtcp(uint8_t chnl, uint8_t *pkt, uint32_t *len)
{
    return Apply(chnl, 1, srtp_protect_rtcp, pkt, len, "[%d]-SRTP Tx Session NULL in Srtp_ProtectRtcpPacketFn\n",
                 "[%d]-SRTP Tx Failed to Srtp_ProtectRtcpPacket - %s \n");
}

// On success *len shrinks by the tag. A replayed or unauthenticated packet returns 0 and is
// logged.
int Srtp_UnProtectRtp(uint8_t chnl, uint8_t *pkt, uint32_t *len)
{
    return Apply(chnl, 0, srtp_unprotect, pkt, len, "[%d]-SRTP Rx Session NULL in Srtp_UnProtectRtpPacketFn\n",
                 "[%d]-SRTP Rx Failed to Srtp_UnProtectRtpPacket - %s\n");
}

int Srtp_UnProtectRtcp(uint8_t chnl, uint8_t *pkt, uint32_t *len)
{
    return Apply(chnl, 0, srtp_unprotect_rtcp, pkt, len, "[%d]-SRTP Rx Session NULL in Srtp_UnProtectRtcpPacketFn\n",
                 "[%d]-SRTP Rx Failed to Srtp_UnProtectRtcpPacket - %s\n");
}

#endif

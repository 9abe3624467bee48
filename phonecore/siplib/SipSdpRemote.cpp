// The peer's SDP: storing a received body, checking the SDP and
// negotiating codec, SRTP keys, DTMF method, direction and addresses.
#include <openssl/crypto.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include "SipLibInt.h"

// One working record serves all connections, so a negotiation must be finished, up to
// CopyRemoteSdpPara, before another one starts.
SipRemoteRtp_t tmpRemoteRtp;

namespace {

// Here the caller's format carries its own newline, and the ## lets the macro be used without
// further arguments.
#define SDP_ERR(connId, fmt, ...) SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- " fmt, connId, ##__VA_ARGS__)

// The position plus one is the suite number, so the order must match SRTP_SUITE_AES80 and
// SRTP_SUITE_AES32.
const char *const kSuites[] = {"AES_CM_128_HMAC_SHA1_80", "AES_CM_128_HMAC_SHA1_32"};
const size_t kKeyText = 40;

const TrunkCnfg_t *TrunkOf(const SipConnInfo_t &c) {
    return c.trunkIndex < SIPLIB_MAX_TRUNK ? &trunkCnfg[c.trunkIndex] : nullptr;
}

StkSdpMedia MediaAt(StkSdp sdp, uint32_t index) {
    StkSdpMedia m = nullptr;
    return stk_sdp_get_media(sdp, index, &m) == STK_OK ? m : nullptr;
}

// Four decimal numbers below 256 joined by dots, and nothing else.
bool IsDottedIPv4(const char *text) {
    size_t n = strlen(text), dots = 0;
    // Fifteen characters are the longest dotted address. Callers copy an accepted text with its
    // terminator into 16-byte fields and depend on this limit.
    if (n == 0 || n > 15) return false;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '.') dots++;
        else if (text[i] < '0' || text[i] > '9') return false;
    }
    return dots == 3 && ChkValidIP(text);
}

// Session ids and versions may be longer than 32 bits; only the low 32 are kept, so 4294967297
// becomes 1.
uint32_t Decimal32(const char *text) { return static_cast<uint32_t>(strtoull(text, nullptr, 10)); }

// A whole decimal text in 0..max; -1 otherwise.
long BoundedNumber(const char *text, long max) {
    // The first character must be a digit because strtoul would also take leading blanks and a
    // sign. With max 127, "101" gives 101, while "128", "12x" and an empty text give -1.
    if (!text || *text < '0' || *text > '9') return -1;
    char *end = nullptr;
    unsigned long v = strtoul(text, &end, 10);
    if (*end || v > static_cast<unsigned long>(max)) return -1;
    return static_cast<long>(v);
}

// The text of a body, whole (any length).
bool BodyText(StkBody body, std::string *out) {
    size_t needed = 0;
    char probe[1];
    // The one-byte probe has room only for the terminator, so success means an empty text.
    // Otherwise the toolkit reports the size needed, and the second call reads the text into a
    // buffer of that size.
    int rv = stk_body_get_text(body, probe, sizeof probe, &needed);
    if (rv == STK_OK) {
        out->clear();
        return true;
    }
    if (rv != STK_ERR_BUFFER_TOO_SMALL || needed == 0) return false;
    std::vector<char> buf(needed);
    if (stk_body_get_text(body, buf.data(), buf.size(), nullptr) != STK_OK) return false;
    out->assign(buf.data());
    return true;
}

bool TypeOf(StkBody body, StkMediaType_e *type, StkMediaSubtype_e *sub) {
    StkContentType ct = nullptr;
    return stk_body_get_content_type(body, &ct) == STK_OK && stk_ctype_get_media_type(ct, type) == STK_OK &&
           stk_ctype_get_subtype(ct, sub) == STK_OK;
}

// An SDP text into sdp[SIPLIB_SDP_SIZE]; one that does not fit is refused.
bool KeepSdp(const std::string &text, char *sdp) {
    // An SDP that is too long is refused and not cut, since a cut one could lose media lines or
    // attributes and still parse. The terminator needs one byte, hence the >=.
    if (text.size() >= SIPLIB_SDP_SIZE) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "Received sdp of %u bytes refused, room for %u\n",
                      static_cast<unsigned>(text.size()), SIPLIB_SDP_SIZE - 1);
        return false;
    }
    memcpy(sdp, text.c_str(), text.size() + 1);
    return true;
}

// The parameter of the index-th fmtp attribute ("<payload> <parameter>").
bool FmtpAt(StkSdpMedia m, uint32_t index, uint32_t *payload, std::string *param) {
    // False also means that this attribute is not an fmtp, so callers go through all attribute
    // indexes and skip those. "18 annexb=no" gives payload 18 and parameter "annexb=no".
    char name[32], value[256];
    if (stk_media_get_attr(m, index, name, sizeof name, value, sizeof value) != STK_OK) return false;
    if (strcasecmp(name, "fmtp") != 0) return false;
    const char *sp = strchr(value, ' ');
    if (!sp) return false;
    std::string pt(static_cast<const char *>(value), sp);
    long v = BoundedNumber(pt.c_str(), 127);
    if (v < 0) return false;
    *payload = static_cast<uint32_t>(v);
    *param = sp + 1;
    return true;
}

uint32_t AttrCount(StkSdpMedia m) {
    uint32_t n = 0;
    return stk_media_attr_count(m, &n) == STK_OK ? n : 0;
}

// Besides the registered names, common spellings of other devices are taken, in upper or lower
// case.
bool NameAccepted(uint32_t kind, const char *name) {
    static const char *const pcma[] = {"PCMA", "g711a", "g.711a", nullptr};
    static const char *const pcmu[] = {"PCMU", "g711u", "g.711u", nullptr};
    static const char *const g729[] = {"G729", "G729a", "G729b", "G729ab", "G.729", "G.729a", "G.729b", "G.729ab", nullptr};
    static const char *const g723[] = {"G723", "G.723", nullptr};
    static const char *const ilbc[] = {"iLBC", nullptr};
    static const char *const g722[] = {"G722", "G.722", nullptr};
    const char *const *names = nullptr;
    switch (kind) {
    case SIPLIB_CODEC_PCMA: names = pcma; break;
    case SIPLIB_CODEC_PCMU: names = pcmu; break;
    case SIPLIB_CODEC_G729: names = g729; break;
    case SIPLIB_CODEC_G723: names = g723; break;
    case SIPLIB_CODEC_ILBC30:
    case SIPLIB_CODEC_ILBC20: names = ilbc; break;
    case SIPLIB_CODEC_G722: names = g722; break;
    default: return false;
    }
    for (; *names; ++names)
        if (strcasecmp(*names, name) == 0) return true;
    return false;
}

// Annex B is used when the trunk allows it and no fmtp of the description
// says "annexb=no".
void SetG729AnnexB(uint8_t connId, StkSdpMedia m) {
    SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t *t = TrunkOf(c);
    // The trunk's setting is the upper limit: the peer can switch Annex B off but not on. The loop
    // ends at the first refusal.
    uint8_t annexB = t && t->g729AnnexB == 1;
    uint32_t pt;
    std::string param;
    for (uint32_t i = 0, n = AttrCount(m); i < n && annexB; ++i)
        if (FmtpAt(m, i, &pt, &param) && param == "annexb=no") annexB = 0;
    c.g729AnnexB = annexB;
}

// Session parameters the phone understands, as flags; 0 when one is unknown.
bool SessionFlags(const StkSdpCryptoInfo_t &info, uint32_t *flags) {
    static const struct {
        const char *name;
        uint32_t flag;
    } known[] = {{"UNENCRYPTED_SRTP", SRTP_UNENCRYPTED_SRTP},
                 {"UNENCRYPTED_SRTCP", SRTP_UNENCRYPTED_SRTCP},
                 {"UNAUTHENTICATED_SRTP", SRTP_UNAUTHENTICATED_SRTP}};
    *flags = 0;
    for (uint32_t i = 0; i < info.sessionParamCount; ++i) {
        bool found = false;
        for (const auto &k : known)
            if (strcmp(info.sessionParams[i], k.name) == 0) {
                *flags |= k.flag;
                found = true;
            }
        // One unknown parameter makes the whole line unusable, because the phone could not keep to
        // what the peer asks for. A line without parameters passes with flags 0.
        if (!found) return false;
    }
    return true;
}

// The 30 octets of the first 40 characters of a key text.
bool DecodeKey(const char *text, uint8_t out[30]) {
    // Only the key itself is decoded here; TakeCrypto reads what follows the 40 characters.
    if (strlen(text) < kKeyText) return false;
    char work[kKeyText + 1];
    memcpy(work, text, kKeyText);
    work[kKeyText] = 0;
    bool ok = ConvertBase64ToOctet(work) == 30;
    if (ok) memcpy(out, work, 30);
    OPENSSL_cleanse(work, sizeof work);
    return ok;
}

// Plain data without pointers, so it can be cleared and wiped as one block. A line's values are
// collected here and reach the connection only when the whole line is accepted. A lifetime of 0
// means the peer named none.
struct CryptoChoice {
    uint32_t suite, tag, flags;
    uint64_t lifetime;
    uint8_t remoteKey[30], localKey[30];
};

// Whether one crypto line of the peer can be taken.
bool TakeCrypto(uint8_t connId, const StkSdpCryptoInfo_t &info, uint32_t index, uint8_t answer, CryptoChoice *out) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    uint32_t suite = 0;
    for (uint32_t s = 0; s < 2; ++s)
        if (strcasecmp(info.suite, kSuites[s]) == 0) suite = s + 1;
    if (!suite) {
        SDP_ERR(connId, "cipherSuite not supported for srtp cryptoIndex %d\n", static_cast<int>(index));
        return false;
    }
    // The phone's offer numbers its lines by suite, 1 for the 80-bit tag and 2 for the 32-bit one,
    // so an answer with another pairing refers to no line that was offered.
    if (answer && info.tag != suite) {
        SDP_ERR(connId, "Srtp crypto tag %u does not match the offered suite\n", static_cast<unsigned>(info.tag));
        return false;
    }
    if (strcmp(info.keyMethod, "inline") != 0) {
        SDP_ERR(connId, "Srtp key method not inline\n");
        return false;
    }
    // For an answer the phone's own key is decoded from the text sent in the offer. For an offer
    // there may be no such key yet; SetNegMediaDescr supplies it later.
    if (!DecodeKey(info.keyInfo, out->remoteKey) || (answer && !DecodeKey(c.localKeyB64[suite - 1], out->localKey))) {
        SDP_ERR(connId, "Srtp key not valid\n");
        return false;
    }
    out->lifetime = 0;
    if (strlen(info.keyInfo) > kKeyText) {
        // A longer text must continue with a bar right after the key, as in "key|lifetime".
        if (info.keyInfo[kKeyText] != '|') {
            SDP_ERR(connId, "Srtp failed keylen is greater than %d\n", static_cast<int>(kKeyText));
            return false;
        }
        const char *rest = info.keyInfo + kKeyText + 1;
        // A colon belongs to a master key identifier, written "value:length". The line is refused,
        // since the phone does not handle these identifiers.
        if (strchr(rest, ':')) {
            SDP_ERR(connId, "Srtp MKI not supported\n");
            return false;
        }
        if (!*rest || !ParseSrtpMKLifeTime(rest, &out->lifetime)) {
            SDP_ERR(connId, "Srtp lifetime not valid\n");
            return false;
        }
    }
    // The phone's offers carry no session parameters, so an answer must not have any. In an offer
    // those known to SessionFlags are taken over.
    if (answer ? info.sessionParamCount != 0 : !SessionFlags(info, &out->flags)) {
        SDP_ERR(connId, "Srtp session parameters not supported\n");
        return false;
    }
    if (answer) out->flags = 0;
    out->suite = suite;
    out->tag = info.tag;
    return true;
}

void ApplyCrypto(uint8_t connId, const CryptoChoice &k, uint8_t answer, StkSdpProto_e proto) {
    SipConnInfo_t &c = sipConnInfo[connId];
    c.srtpSuite = k.suite;
    c.srtpSessionFlags = k.flags;
    memcpy(c.remoteMasterKey, k.remoteKey, sizeof c.remoteMasterKey);
    // An answer completes the phone's own offer, so both keys are known now. For a peer's offer
    // the profile and the tag are kept instead, the tag for SetNegMediaDescr to repeat in the
    // answer.
    if (answer) {
        memcpy(c.localMasterKey, k.localKey, sizeof c.localMasterKey);
    } else {
        c.offeredProto = proto;
        c.srtpOfferTag = k.tag;
    }
    // A lifetime named by the peer holds for both SRTP and SRTCP. Without one each gets its own
    // default, 2^48 and 2^31 packets.
    c.srtpLifetime = k.lifetime ? k.lifetime : SRTP_DEFAULT_LIFETIME;
    c.srtcpLifetime = k.lifetime ? k.lifetime : SRTCP_DEFAULT_LIFETIME;
    c.srtpActive = 1;
    c.srtpCipher = SIPLIB_SRTP_CIPHER_AES_CM;
    c.srtcpCipher = SIPLIB_SRTP_CIPHER_AES_CM;
    c.srtpAuth = c.srtcpAuth = k.suite == SRTP_SUITE_AES80 ? SIPLIB_SRTP_AUTH_HMAC_SHA1_80 : SIPLIB_SRTP_AUTH_HMAC_SHA1_32;
    // The flags come last because they override the values just set. With flags 8 only the SRTCP
    // encryption is dropped; SRTP stays encrypted and both stay authenticated.
    if (k.flags & SRTP_UNENCRYPTED_SRTP) c.srtpCipher = SIPLIB_SRTP_CIPHER_NONE;
    if (k.flags & SRTP_UNAUTHENTICATED_SRTP) c.srtpAuth = SIPLIB_SRTP_AUTH_NONE;
    if (k.flags & SRTP_UNENCRYPTED_SRTCP) c.srtcpCipher = SIPLIB_SRTP_CIPHER_NONE;
    SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- Srtp received Crypto negotiated successfully.\n", connId);
}

// Since the record is shared, a match from an earlier negotiation would otherwise still be there
// after one that finds no codec.
void ResetMatch(void) {
    tmpRemoteRtp.remotePayload = SIPLIB_NO_PAYLOAD;
    tmpRemoteRtp.localPayload = SIPLIB_NO_PAYLOAD;
}

void RecordMatch(uint32_t p, const TrunkCodec_t &slot, uint8_t index, uint32_t kind) {
    // The two numbers may differ: if the peer uses 97 for a codec that the phone's slot has as 98,
    // 97 is the remote payload and 98 the local one.
    tmpRemoteRtp.remotePayload = static_cast<uint16_t>(p);
    tmpRemoteRtp.localPayload = slot.payload;
    tmpRemoteRtp.codec = static_cast<uint8_t>(kind);
    tmpRemoteRtp.codecSlot = index;
}

// Payload numbers of a description in m= order; unreadable or out-of-range
// numbers are left out.
std::vector<uint32_t> Payloads(StkSdpMedia m) {
    std::vector<uint32_t> out;
    uint32_t n = 0;
    // If the count cannot be read, n stays 0 and the list is empty, so no codec will match.
    stk_media_payload_count(m, &n);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t p;
        if (stk_media_get_payload(m, i, &p) == STK_OK && p <= 127) out.push_back(p);
    }
    return out;
}

// The first slot (in the phone's order) whose codec the description offers;
// kind 12 ends the list unless the slots were counted (answer check).
bool MatchCodec(uint8_t connId, StkSdpMedia m, const TrunkCnfg_t &t, int slots, bool skipNone) {
    const std::vector<uint32_t> payloads = Payloads(m);
    // The phone's slots form the outer loop, so its preference beats the peer's. With PCMA (8)
    // before PCMU (0) in the phone's list, an offer of "0 8" results in PCMA.
    for (int s = 0; s < slots; ++s) {
        const TrunkCodec_t &slot = t.codecList[s];
        if (slot.codec == SIPLIB_CODEC_NONE) {
            if (!skipNone) return false;
            SipDebugPrint(SIP_LOG_CALL_ERR, "Actual codec index not found for codec %d in SdpCodecNegotiationFn\n",
                          static_cast<int>(slot.codec));
            continue;
        }
        for (uint32_t p : payloads) {
            int r = SdpCodecTest(connId, m, slot.codec, slot.payload, p);
            if (r == CODEC_TEST_PASS) {
                RecordMatch(p, slot, static_cast<uint8_t>(s), slot.codec);
                return true;
            }
            // A wrong iLBC frame length rules out this slot for all payloads of the peer; a later
            // slot with the other length can still match.
            if (r == CODEC_TEST_FAIL_SLOT) break;
        }
    }
    return false;
}

bool ConnectionAddr(StkSdp sdp, StkSdpMedia m, StkSdpConnection_t *out) {
    // A media description's own connection line overrides the session's, which is asked only when
    // the first is missing.
    return (m && stk_media_get_connection(m, out) == STK_OK) || stk_sdp_get_connection(sdp, out) == STK_OK;
}

bool IsInIp4(const StkSdpConnection_t &c) { return strcmp(c.netType, "IN") == 0 && strcmp(c.addrType, "IP4") == 0; }

}  // namespace

// ---- Received bodies ----

int IsMsgBodyPresent(StkCallLeg leg, StkMsg msg) {
    if (!msg && stk_leg_get_received_msg(leg, &msg) != STK_OK) return 0;
    StkBody body = nullptr;
    // The length must be readable and not negative; a length of 0 still counts as a body.
    int32_t length = -1;
    return stk_msg_get_body(msg, &body) == STK_OK && stk_msg_get_content_length(msg, &length) == STK_OK &&
           length >= 0;
}

int GetMultiPartSdpBody(StkBody body, char sdp[], char text[]) {
    // Both texts start empty, so a part that does not occur is an empty string for the caller.
    sdp[0] = 0;
    text[0] = 0;
    int rv = stk_body_parse_parts(body);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to parse multipart body, rv = %d\n", rv);
        return 0;
    }
    StkBodyPart part = nullptr;
    for (uint32_t i = 0; stk_body_get_part(body, i, &part) == STK_OK; ++i) {
        // Ten parts, indexes 0 to 9, are read; an eleventh makes the whole body fail, even when an
        // SDP part was already found.
        if (i == 10) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "expiredPollCount beyound limit GetMultiPartSdpBodyFn\n");
            return 0;
        }
        StkBody pb = nullptr;
        StkMediaType_e type;
        StkMediaSubtype_e sub;
        std::string partText;
        // A part whose type cannot be read is passed over and does not spoil the others.
        if (stk_part_get_body(part, &pb) != STK_OK || !TypeOf(pb, &type, &sub)) continue;
        if (type == STK_MEDIA_APPLICATION && sub == STK_SUBTYPE_SDP) {
            // An SDP part that cannot be kept whole fails the body, whereas a long text part is
            // merely cut to 254 characters. Of several SDP parts the last one counts.
            if (!BodyText(pb, &partText) || !KeepSdp(partText, sdp)) return 0;
        } else if (type == STK_MEDIA_TEXT && sub == STK_SUBTYPE_PLAIN) {
            if (BodyText(pb, &partText)) SipCutText(text, SIPLIB_BODY_SIZE, partText.c_str(), "PBX text");
        }
    }
    if (!sdp[0]) SipDebugPrint(SIP_LOG_CALL_ERR, "No sdp part in multipart body\n");
    return sdp[0] != 0;
}

int StoreSdpMsg(uint8_t connId, StkMsg msg) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    SipConnInfo_t &c = sipConnInfo[connId];
    // Cleared first, so after any failure the connection has no SDP marked as present, even though
    // remoteSdp still holds the earlier text.
    c.sdpPresent = 0;
    if (!msg && stk_leg_get_received_msg(c.hCallLeg, &msg) != STK_OK) {
        SDP_ERR(connId, "Failed to get rcvd msg in StoreSdpMsg\n");
        return 0;
    }
    StkBody body = nullptr;
    if (stk_msg_get_body(msg, &body) != STK_OK) {
        SDP_ERR(connId, "Failed to get rcvd sdp body from msg in StoreSdpMsg\n");
        return 0;
    }
    int32_t length = -1;
    if (stk_msg_get_content_length(msg, &length) != STK_OK || length < 0) return 0;
    StkMediaType_e type;
    StkMediaSubtype_e sub;
    if (!TypeOf(body, &type, &sub)) {
        SDP_ERR(connId, "Invalid SDP content type\n");
        return 0;
    }
    // The body is read into local buffers, so the connection's stored texts change only after it
    // has been accepted.
    char sdp[SIPLIB_SDP_SIZE] = "", text[SIPLIB_BODY_SIZE] = "";
    std::string whole;
    if (type == STK_MEDIA_MULTIPART && sub == STK_SUBTYPE_MIXED) {
        if (!GetMultiPartSdpBody(body, sdp, text)) return 0;
    } else if (type == STK_MEDIA_APPLICATION && sub == STK_SUBTYPE_SDP) {
        if (!BodyText(body, &whole) || !KeepSdp(whole, sdp)) return 0;
    } else if (type == STK_MEDIA_TEXT && sub == STK_SUBTYPE_PLAIN) {
        if (!BodyText(body, &whole)) return 0;
        if (whole.size() >= SIPLIB_SDP_SIZE) whole.resize(SIPLIB_SDP_SIZE - 1);
        SipCutText(text, sizeof text, whole.c_str(), "PBX text");
    } else {
        SDP_ERR(connId, "Failed Unsupported MediaType-%d:%d received\n", static_cast<int>(type), static_cast<int>(sub));
        return 0;
    }
    // Both texts are replaced together. A body with plain text only therefore empties remoteSdp
    // and leaves sdpPresent at 0, yet the function returns 1; callers that need an SDP must look
    // at sdpPresent.
    memcpy(c.body, text, sizeof c.body);
    memcpy(c.remoteSdp, sdp, sizeof c.remoteSdp);
    c.sdpPresent = sdp[0] != 0;
    return 1;
}

// ---- Checks and reads of a parsed SDP ----

int IsSdpFieldValid(StkSdp sdp) {
    // The checks form one chain, so the first that fails gives the logged reason and the later
    // ones do not run.
    const char *fail = nullptr;
    char version[8];
    StkSdpOrigin_t o;
    uint32_t times = 0, medias = 0;
    uint64_t start = 1, stop = 1;
    StkSdpConnection_t conn;
    if (stk_sdp_get_version(sdp, version, sizeof version, nullptr) != STK_OK || strcmp(version, "0") != 0)
        fail = "Invalid sdp version";
    else if (stk_sdp_get_origin(sdp, &o) != STK_OK || strcmp(o.netType, "IN") != 0 || strcmp(o.addrType, "IP4") != 0)
        fail = "Invalid sdp origin";
    else if (stk_sdp_time_count(sdp, &times) != STK_OK || times != 1 ||
             stk_sdp_get_time(sdp, 0, &start, &stop) != STK_OK || start != 0 || stop != 0)
        fail = "Invalid sdp time";
    else if (stk_sdp_get_connection(sdp, &conn) == STK_OK) {
        // A session connection line covers all streams, so the media descriptions are not looked
        // at in this case.
        if (!IsInIp4(conn)) fail = "Invalid sdp session connection";
    } else if (stk_sdp_media_count(sdp, &medias) != STK_OK || medias == 0) {
        fail = "No media descriptor in sdp";
    } else {
        // Without a session connection line each media description needs one of its own; a single
        // stream without it makes the whole SDP invalid.
        for (uint32_t i = 0; i < medias && !fail; ++i) {
            StkSdpMedia m = MediaAt(sdp, i);
            if (!m || stk_media_get_connection(m, &conn) != STK_OK || !IsInIp4(conn))
                fail = "Invalid sdp media connection";
        }
    }
    if (!fail) return 0;
    SipDebugPrint(SIP_LOG_CALL_ERR, "%s\n", fail);
    return 399;
}

int CheckSdpMediaDescr(StkSdpMedia media) {
    char type[32];
    if (stk_media_get_type(media, type, sizeof type, nullptr) == STK_OK && strcmp(type, "audio") == 0) return 1;
    SipDebugPrint(SIP_LOG_CALL_ERR, "MediaDescriptor is not Audio in Received sdp \n");
    return 0;
}

uint8_t CodecRtpmapPresent(StkSdpMedia media, uint32_t payload) {
    uint32_t n = 0;
    stk_media_rtpmap_count(media, &n);
    // 255 is the answer for "none", so the search stops before an entry could have that index.
    for (uint32_t i = 0; i < n && i < 255; ++i) {
        StkSdpRtpmap_t r;
        if (stk_media_get_rtpmap(media, i, &r) == STK_OK && r.payload == payload) return static_cast<uint8_t>(i);
    }
    return 255;
}

int SdpCodecTest(uint8_t connId, StkSdpMedia media, uint32_t kind, uint32_t n, uint32_t p) {
    if (connId >= SIPLIB_MAX_CONN || p > 127) return CODEC_TEST_FAIL;
    uint8_t index = CodecRtpmapPresent(media, p);
    if (index == 255) {
        // Without an rtpmap the number alone identifies the codec, as with the static payload
        // types, so it must equal the slot's number.
        if (p != n) return CODEC_TEST_FAIL;
        if (kind == SIPLIB_CODEC_G729) SetG729AnnexB(connId, media);
        return CODEC_TEST_PASS;
    }
    StkSdpRtpmap_t r;
    // With an rtpmap the name decides and the numbers may differ. A rate of 0 is accepted as well
    // as 8000.
    if (stk_media_get_rtpmap(media, index, &r) != STK_OK || !NameAccepted(kind, r.name) ||
        (r.rate != 0 && r.rate != 8000))
        return CODEC_TEST_FAIL;
    if (kind == SIPLIB_CODEC_G729) SetG729AnnexB(connId, media);
    if (kind == SIPLIB_CODEC_ILBC30 || kind == SIPLIB_CODEC_ILBC20) {
        // The frame length the peer asks for in the fmtp of its payload.
        uint32_t wants = SIPLIB_CODEC_ILBC30;
        uint32_t pt;
        std::string param;
        for (uint32_t i = 0, count = AttrCount(media); i < count; ++i) {
            if (!FmtpAt(media, i, &pt, &param) || pt != p) continue;
            // Any other parameter gives SIPLIB_CODEC_NONE, which equals neither iLBC kind, so
            // neither slot matches. The first fmtp of the payload decides.
            wants = param == "mode=20" ? SIPLIB_CODEC_ILBC20 : param == "mode=30" ? SIPLIB_CODEC_ILBC30 : SIPLIB_CODEC_NONE;
            break;
        }
        if (wants != kind) return CODEC_TEST_FAIL_SLOT;
    }
    return CODEC_TEST_PASS;
}

void ClearSrtpInfo(uint8_t connId) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    c.srtpActive = 0;
    OPENSSL_cleanse(c.remoteMasterKey, sizeof c.remoteMasterKey);
    OPENSSL_cleanse(c.localMasterKey, sizeof c.localMasterKey);
    // The key texts go too, so the next SetNegMediaDescr finds an empty text and makes a new key.
    // OPENSSL_cleanse is used because a compiler may drop a plain memset.
    OPENSSL_cleanse(c.localKeyB64, sizeof c.localKeyB64);
    c.srtpCipher = c.srtpAuth = c.srtcpCipher = c.srtcpAuth = 0;
    c.offeredProto = 0;
    c.srtpSessionFlags = 0;
    c.srtpOfferTag = 0;
    // This value makes SetNegMediaDescr leave out the crypto line and the key.
    c.srtpSuite = SRTP_SUITE_NONE;
    c.srtpLifetime = SRTP_DEFAULT_LIFETIME;
    c.srtcpLifetime = SRTCP_DEFAULT_LIFETIME;
}

int ProcSrtpCryptoNegotiation(uint8_t connId, StkSdpMedia media, uint8_t answer) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    const TrunkCnfg_t *t = TrunkOf(sipConnInfo[connId]);
    if (!t) return 0;
    StkSdpProto_e proto = STK_SDP_PROTO_UNKNOWN;
    uint32_t count = 0;
    stk_media_get_proto(media, &proto);
    stk_media_crypto_count(media, &count);
    // With SRTP off, an offer passes and its crypto lines are ignored. An answer must match the
    // plain offer the phone sent: RTP/AVP and no crypto line.
    if (t->srtpMode == 0) {
        ClearSrtpInfo(connId);
        if (!answer) return 1;
        if (proto != STK_SDP_PROTO_RTP_AVP) {
            SDP_ERR(connId, "Srtp reject SAVP answer rcvd in disable mode.\n");
            return 0;
        }
        if (count > 0) {
            SDP_ERR(connId, "Srtp reject AVP with crypto in answer rcvd and srtp mode is disable.\n");
            return 0;
        }
        return 1;
    }
    // An answer picks one of the offered lines, so it cannot carry more than one.
    if (answer && count > 1) {
        SDP_ERR(connId, "Srtp reject answer with %u crypto attributes.\n", static_cast<unsigned>(count));
        return 0;
    }
    CryptoChoice k;
    memset(&k, 0, sizeof k);
    bool taken = false;
    // The peer's lines are tried in its order and the first usable one wins. An unreadable or
    // refused line only moves the search on.
    for (uint32_t i = 0; i < count && !taken; ++i) {
        StkSdpCryptoInfo_t info;
        if (stk_media_get_crypto(media, i, &info) != STK_OK) {
            SDP_ERR(connId, "Srtp crypto attribute %u unreadable\n", static_cast<unsigned>(i));
            continue;
        }
        taken = TakeCrypto(connId, info, i, answer, &k);
        // The line holds the peer's key as text, so the copy on the stack is wiped in each round,
        // whether it was taken or not.
        OPENSSL_cleanse(&info, sizeof info);
    }
    if (taken) ApplyCrypto(connId, k, answer, proto);
    OPENSSL_cleanse(&k, sizeof k);
    if (taken) return 1;
    // Without a crypto line the call goes on unencrypted, unless mode 2 demands SRTP. If lines
    // were sent but none could be used, the stream fails in the other modes too.
    if (count == 0 && t->srtpMode != 2) {
        ClearSrtpInfo(connId);
        return 1;
    }
    if (count == 0)
        SDP_ERR(connId, "AVP/SAVP received but Crypto not negotiated or Crypto not received in SRTP_MODE_FORCED.\n");
    else
        SDP_ERR(connId, "Srtp Crypto received but not negotiated.\n");
    return 0;
}

int GetSdpRemotePara(uint8_t connId, StkSdp sdp) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    StkSdpOrigin_t o;
    if (stk_sdp_get_origin(sdp, &o) != STK_OK) {
        SDP_ERR(connId, "No origin in received sdp\n");
        return 0;
    }
    tmpRemoteRtp.sessionId = Decimal32(o.sessionId);
    tmpRemoteRtp.sessionVersion = Decimal32(o.version);
    // Emptied so that an address left from an earlier negotiation cannot pass the test for a
    // missing address below.
    tmpRemoteRtp.rtpAddr[0] = 0;
    StkSdpConnection_t conn;
    if (stk_sdp_get_connection(sdp, &conn) == STK_OK) {
        if (!IsDottedIPv4(conn.addr)) {
            SDP_ERR(connId, "Invalid session connection address in received sdp\n");
            return 0;
        }
        memcpy(tmpRemoteRtp.rtpAddr, conn.addr, strlen(conn.addr) + 1);
    }
    // mediaIndex must already name the negotiated stream, as the port and the address are read
    // from that description.
    StkSdpMedia m = MediaAt(sdp, sipConnInfo[connId].mediaIndex);
    uint16_t port = 0;
    if (!m || stk_media_get_port(m, &port) != STK_OK) {
        SDP_ERR(connId, "No media port in received sdp\n");
        return 0;
    }
    tmpRemoteRtp.rtpPort = port;
    // The stream's own address is read second so that it replaces the session's.
    if (stk_media_get_connection(m, &conn) == STK_OK) {
        if (!IsDottedIPv4(conn.addr)) {
            SDP_ERR(connId, "Invalid media connection address in received sdp\n");
            return 0;
        }
        memcpy(tmpRemoteRtp.rtpAddr, conn.addr, strlen(conn.addr) + 1);
    }
    if (!tmpRemoteRtp.rtpAddr[0]) {
        SDP_ERR(connId, "No connection address in received sdp\n");
        return 0;
    }
    // The phone would hear its own packets as the far end's.
    const SipConnInfo_t &c = sipConnInfo[connId];
    // Port and address must both match, either as the local pair or as the mapped pair that the
    // phone puts into its own SDP.
    if ((port == c.localRtpPort && strcmp(tmpRemoteRtp.rtpAddr, c.localRtpAddr) == 0) ||
        (port == c.mappedRtpPort && strcmp(tmpRemoteRtp.rtpAddr, c.sdpAddr) == 0)) {
        SDP_ERR(connId, "The received sdp names the phone's own RTP address %s:%u\n", tmpRemoteRtp.rtpAddr, port);
        return 0;
    }
    return 1;
}

int GetSdpRemoteRtcpPara(uint8_t connId, StkSdp sdp) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    // By default RTCP uses the RTP address and the next port, so RTP 4000 gives 4001.
    // GetSdpRemotePara must have filled in the RTP values first.
    tmpRemoteRtp.rtcpPort = static_cast<uint16_t>(tmpRemoteRtp.rtpPort + 1);
    memcpy(tmpRemoteRtp.rtcpAddr, tmpRemoteRtp.rtpAddr, sizeof tmpRemoteRtp.rtcpAddr);
    StkSdpMedia m = MediaAt(sdp, sipConnInfo[connId].mediaIndex);
    if (!m) return 0;
    char name[32], value[256];
    for (uint32_t i = 0, n = AttrCount(m); i < n; ++i) {
        if (stk_media_get_attr(m, i, name, sizeof name, value, sizeof value) != STK_OK) continue;
        if (strcasecmp(name, "rtcp") != 0) continue;
        // "port" or "port nettype addrtype address"
        std::vector<std::string> words;
        // strtok cuts up value, which is only a local copy of the attribute.
        for (char *w = strtok(value, " \t"); w; w = strtok(nullptr, " \t")) words.emplace_back(w);
        long port = words.empty() ? -1 : BoundedNumber(words[0].c_str(), 65535);
        if (port < 0) {
            SDP_ERR(connId, "Invalid rtcp attribute in received sdp\n");
            // A bad attribute does not fail the call: the default port and address set above
            // remain.
            break;
        }
        tmpRemoteRtp.rtcpPort = static_cast<uint16_t>(port);
        // The address counts only when all four words are there and it is a dotted address. With
        // the port alone, RTCP goes to the RTP address.
        if (words.size() >= 4 && IsDottedIPv4(words[3].c_str()))
            memcpy(tmpRemoteRtp.rtcpAddr, words[3].c_str(), words[3].size() + 1);
        break;
    }
    return 1;
}

int GetSdpConnectionMode(uint8_t connId, StkSdp sdp) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    SipConnInfo_t &c = sipConnInfo[connId];
    StkSdpMedia m = MediaAt(sdp, c.mediaIndex);
    if (!m) {
        SDP_ERR(connId, "No media descriptor for the connection mode\n");
        return 0;
    }
    StkSdpDirection_e dir = STK_SDP_DIR_NOT_SET;
    stk_media_get_direction(m, &dir);
    // The stream's direction goes before the session's, which is read only when the stream has
    // none.
    if (dir == STK_SDP_DIR_NOT_SET) stk_sdp_get_direction(sdp, &dir);
    if (dir == STK_SDP_DIR_NOT_SET) {
        StkSdpConnection_t conn;
        // With no direction anywhere, a null address is read as hold and any other address as a
        // normal two-way call.
        bool nullAddr = ConnectionAddr(sdp, m, &conn) && strcmp(conn.addr, "0.0.0.0") == 0;
        c.connMode = nullAddr ? SIPLIB_CONN_SENDONLY : SIPLIB_CONN_SENDRECV;
        return 1;
    }
    // The mode is stored as the peer wrote it, from the peer's point of view: SENDONLY means that
    // the peer sends and the phone listens.
    switch (dir) {
    case STK_SDP_DIR_INACTIVE: c.connMode = SIPLIB_CONN_INACTIVE; return 1;
    case STK_SDP_DIR_SENDONLY: c.connMode = SIPLIB_CONN_SENDONLY; return 1;
    case STK_SDP_DIR_RECVONLY: c.connMode = SIPLIB_CONN_RECVONLY; return 1;
    case STK_SDP_DIR_SENDRECV: c.connMode = SIPLIB_CONN_SENDRECV; return 1;
    default:
        SDP_ERR(connId, "Invalid connection mode %d\n", static_cast<int>(dir));
        c.connMode = 4;
        return 0;
    }
}

int ProcDtmfType(uint8_t connId, StkSdp sdp, uint8_t answer) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t *t = TrunkOf(c);
    const uint32_t type = t ? t->dtmfType : static_cast<uint32_t>(SIPLIB_DTMF_INBAND);
    if (type == SIPLIB_DTMF_INBAND) {
        c.dtmfType = SIPLIB_DTMF_INBAND;
        return 0;
    }
    if (type == SIPLIB_DTMF_SIP_INFO) {
        // INFO is used only when the peer allows it; otherwise the digits go in-band. The return
        // value 1 is reserved for telephone-event, so this branch returns 0.
        c.dtmfType = c.remoteAllowsInfo ? SIPLIB_DTMF_SIP_INFO : SIPLIB_DTMF_INBAND;
        if (c.remoteAllowsInfo) c.infoDtmf = 1;
        return 0;
    }
    StkSdpMedia m = MediaAt(sdp, c.mediaIndex);
    uint32_t n = 0;
    if (m) stk_media_rtpmap_count(m, &n);
    for (uint32_t i = 0; i < n; ++i) {
        StkSdpRtpmap_t r;
        if (stk_media_get_rtpmap(m, i, &r) != STK_OK || strcasecmp(r.name, "telephone-event") != 0 || r.payload > 127)
            continue;
        const uint16_t d = static_cast<uint16_t>(r.payload);
        // For an offer the phone takes over the peer's number, so both directions use the same
        // one. In an answer a different number is only logged, and the phone's own number stays.
        if (!answer) c.localDtmfPayload = d;
        else if (d != c.localDtmfPayload) SDP_ERR(connId, "Mismatch DtmfPayload Number\n");
        c.dtmfType = SIPLIB_DTMF_RFC2833;
        c.remoteDtmfPayload = d;
        return 1;
    }
    // Without a usable telephone-event entry the digits are sent in-band.
    c.dtmfType = SIPLIB_DTMF_INBAND;
    return 0;
}

// ---- The two negotiations ----

int ProcSdpMediaNegotiation(uint8_t connId, StkSdp answer, StkSdp offer) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t *t = TrunkOf(c);
    ResetMatch();
    if (!t) return 0;
    uint32_t count = 0;
    stk_sdp_media_count(offer, &count);
    // Once this is set, the test in the loop stops before the SRTP and codec steps, so a second
    // audio stream cannot overwrite the keys and the match of the accepted one.
    bool accepted = false;
    // The limit keeps the index within the 8 bits of mediaIndex.
    for (uint32_t i = 0; i < count && i < 255; ++i) {
        StkSdpMedia m = MediaAt(offer, i);
        if (!m) continue;
        uint16_t port = 0;
        StkSdpProto_e proto = STK_SDP_PROTO_UNKNOWN;
        stk_media_get_proto(m, &proto);
        // Declined already, one accepted before, or not a stream the phone takes.
        if (stk_media_get_port(m, &port) != STK_OK || port == 0 || accepted || !CheckSdpMediaDescr(m) ||
            proto == STK_SDP_PROTO_UNKNOWN || !ProcSrtpCryptoNegotiation(connId, m, 0) ||
            !MatchCodec(connId, m, *t, SIPLIB_MAX_CODEC, false)) {
            // Declined streams are copied in their turn, so answer and offer have the same
            // indexes. For audio, video, audio with the first accepted, the other two get port 0
            // and mediaIndex is 0.
            SetMediaDescrPortZero(m, answer);
            continue;
        }
        if (!SetNegMediaDescr(connId, answer, proto, tmpRemoteRtp.codecSlot)) {
            SDP_ERR(connId, "Failed to build the answer's media descriptor\n");
            return 0;
        }
        accepted = true;
        // The functions that read direction, DTMF and addresses look up the stream by this index,
        // so they can run only after this negotiation.
        c.mediaIndex = static_cast<uint8_t>(i);
    }
    if (accepted) return 1;
    SDP_ERR(connId, "Sdp does not contain any Local supported codec in ProcSdpNeg\n");
    return 0;
}

int SdpAnswerRefusesAudio(uint8_t connId) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    const SipConnInfo_t &c = sipConnInfo[connId];
    StkSdp sdp = nullptr;
    // A text that does not parse is not a refusal, so the result is 0; ProcSdpAnswer parses it
    // again and reports the error.
    if (stk_sdp_parse(c.remoteSdp, strnlen(c.remoteSdp, sizeof c.remoteSdp), &sdp) != STK_OK) return 0;
    StkSdpMedia m = MediaAt(sdp, c.mediaIndex);
    uint16_t port = 1;
    const bool refused = m && stk_media_get_port(m, &port) == STK_OK && port == 0;
    stk_sdp_free(sdp);
    if (refused) SDP_ERR(connId, "The answer refuses the audio stream (port 0)\n");
    return refused;
}

int ProcSdpAnswer(uint8_t connId) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t *t = TrunkOf(c);
    ResetMatch();
    if (!t || SdpAnswerRefusesAudio(connId)) return 0;
    StkSdp sdp = nullptr;
    if (stk_sdp_parse(c.remoteSdp, strnlen(c.remoteSdp, sizeof c.remoteSdp), &sdp) != STK_OK) {
        SDP_ERR(connId, "Failed to parse received sdp in ProcSdpAnswerFn\n");
        return 0;
    }
    int ok = 0;
    StkSdpMedia m = nullptr;
    // The field check comes first, then the stream at the offered index, then its direction; the
    // steps below need all three.
    if (IsSdpFieldValid(sdp) == 0 && (m = MediaAt(sdp, c.mediaIndex)) != nullptr && GetSdpConnectionMode(connId, sdp)) {
        c.callState = c.connMode == SIPLIB_CONN_INACTIVE || c.connMode == SIPLIB_CONN_SENDONLY ? 2 : 1;
        int slots = 0;
        for (const TrunkCodec_t &s : t->codecList) slots += s.codec != SIPLIB_CODEC_NONE;
        // The SRTP step goes before the codec match, so an answer with unusable keys is refused
        // without looking at its codecs.
        if (CheckSdpMediaDescr(m) && ProcSrtpCryptoNegotiation(connId, m, 1) && MatchCodec(connId, m, *t, slots, true)) {
            // 4 is the static payload number of G723, so a match on it is recorded as that codec
            // whatever kind the slot has.
            if (tmpRemoteRtp.localPayload == 4) tmpRemoteRtp.codec = SIPLIB_CODEC_G723;
            ok = GetSdpRemotePara(connId, sdp);
        } else {
            SDP_ERR(connId, "Matched codec not Found in ProcSdpAnswerFn\n");
        }
    } else {
        SDP_ERR(connId, "Received sdp answer not valid\n");
    }
    // The peer's addresses, ports and payload numbers reach the connection only when all steps
    // have succeeded. The RTCP step needs the RTP values, and the address comparison needs what
    // CopyRemoteSdpPara has stored.
    if (ok) {
        GetSdpRemoteRtcpPara(connId, sdp);
        ProcDtmfType(connId, sdp, 1);
        CopyRemoteSdpPara(connId);
        c.remoteAddrDiffers = c.trunkIndex >= SIPLIB_MAX_TRUNK ||
                              strcmp(c.remoteRtpAddr, trunkInfo[c.trunkIndex].finalDestAddr) != 0;
    }
    stk_sdp_free(sdp);
    return ok;
}

void CopyRemoteSdpPara(uint8_t connId) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    const SipRemoteRtp_t &r = tmpRemoteRtp;
    memcpy(c.remoteRtpAddr, r.rtpAddr, sizeof c.remoteRtpAddr);
    memcpy(c.remoteRtcpAddr, r.rtcpAddr, sizeof c.remoteRtcpAddr);
    c.remoteRtpPort = r.rtpPort;
    c.remoteRtcpPort = r.rtcpPort;
    c.remotePayloadType = r.remotePayload;
    c.localPayloadType = r.localPayload;
    c.vocoder = r.codec;
    c.codecSlot = r.codecSlot;
    c.remoteSdpSessionId = r.sessionId;
    c.remoteSdpVersion = r.sessionVersion;
    // Called last, when all of the far end's fields in the connection are up to date.
    TellMediaFarEnd(connId);
}

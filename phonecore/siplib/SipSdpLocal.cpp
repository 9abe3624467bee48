// The SDP bodies the phone sends: its offers, the media description of an
// answer, and the attaching of either to a call leg's outbound message.
#include <openssl/rand.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "SipLibInt.h"

namespace {

const char kSuite80[] = "AES_CM_128_HMAC_SHA1_80";
const char kSuite32[] = "AES_CM_128_HMAC_SHA1_32";
const char kSilenceSupp[] = "off - - - -";

// The text is pasted between two string literals, so it must itself be a literal; the newline is
// added here.
#define SDP_ERR(connId, what) SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- " what "\n", connId)

// A trunk index outside the table gives null, so callers test the result before they use it.
const TrunkCnfg_t *TrunkOf(const SipConnInfo_t &c) {
    return c.trunkIndex < SIPLIB_MAX_TRUNK ? &trunkCnfg[c.trunkIndex] : nullptr;
}

StkSdpMedia MediaAt(StkSdp sdp, uint8_t index) {
    StkSdpMedia m = nullptr;
    return stk_sdp_get_media(sdp, index, &m) == STK_OK ? m : nullptr;
}

// A fresh master key and salt (30 octets) as 40 base64 characters.
int MakeMasterKey(char out[41]) {
    // ConvertOctetToBase64 works in place, so the buffer must hold the longer text: 30 octets are
    // ten groups of three, which makes 40 characters without padding.
    uint8_t buf[64] = {0};
    if (RAND_bytes(buf, 30) != 1) return 0;
    if (!ConvertOctetToBase64(buf, 30)) return 0;
    memcpy(out, buf, 40);
    out[40] = 0;
    OPENSSL_cleanse(buf, sizeof buf);
    return 1;
}

// The 30 octets of a 40-character key text; 0 when it does not decode to 30.
int DecodeMasterKey(const char *text, uint8_t out[30]) {
    // Text after the first 40 characters is ignored. The conversion runs in place on a copy, so
    // the caller's key text stays as it is, and out is written only when exactly 30 octets result.
    if (!text || strlen(text) < 40) return 0;
    char work[41];
    memcpy(work, text, 40);
    work[40] = 0;
    uint16_t n = ConvertBase64ToOctet(work);
    if (n == 30) memcpy(out, work, 30);
    OPENSSL_cleanse(work, sizeof work);
    return n == 30;
}

// A failure can leave the crypto line half built in the description, so the callers give up the
// whole description when this returns 0.
int AddCrypto(StkSdpMedia m, uint32_t tag, const char *suite, const char *key, uint32_t params) {
    StkSdpCrypto cr = nullptr;
    if (stk_media_add_crypto(m, tag, suite, &cr) != STK_OK) return 0;
    if (stk_crypto_add_key(cr, "inline", key) != STK_OK) return 0;
    static const struct {
        uint32_t flag;
        const char *name;
    } order[] = {{SRTP_UNENCRYPTED_SRTP, "UNENCRYPTED_SRTP"},
                 {SRTP_UNAUTHENTICATED_SRTP, "UNAUTHENTICATED_SRTP"},
                 {SRTP_UNENCRYPTED_SRTCP, "UNENCRYPTED_SRTCP"}};
    // Each set flag adds its name in table order. With params 9 (1 + 8) the line gets
    // UNENCRYPTED_SRTP and then UNENCRYPTED_SRTCP; with 0, as in offers, it gets none.
    for (const auto &p : order)
        if ((params & p.flag) && stk_crypto_add_session_param(cr, p.name) != STK_OK) return 0;
    return 1;
}

// Payload number, rtpmap and (when the kind has one) fmtp of one codec;
// a kind without a name is left out (skipInvalid) or fails.
int AddCodec(uint8_t connId, StkSdpMedia m, uint32_t kind, uint8_t payload, bool skipInvalid) {
    const char *name = SdpCodecName(kind);
    if (!name) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Invalid codec index %u\n", connId, static_cast<unsigned>(kind));
        // An offer passes true, so one unknown entry in the trunk's list does not stop the call.
        // An answer passes false, because without its single codec it would describe nothing.
        return skipInvalid;
    }
    if (stk_media_add_payload(m, payload) != STK_OK) {
        SDP_ERR(connId, "Failed to add payload number");
        return 0;
    }
    StkSdpRtpmap_t r;
    memset(&r, 0, sizeof r);
    r.payload = payload;
    snprintf(r.name, sizeof r.name, "%s", name);
    // All kinds get 8000, G722 too: its RTP clock rate is 8000 by standard although it samples at
    // 16 kHz.
    r.rate = 8000;
    if (stk_media_add_rtpmap(m, &r) != STK_OK) {
        SDP_ERR(connId, "Failed to add rtpmap");
        return 0;
    }
    const char *param = SdpCodecFmtp(connId, kind);
    if (!param) return 1;
    char value[48];
    // The fmtp value starts with the payload number it belongs to, so G729 on payload 18 without
    // Annex B gives "18 annexb=no".
    snprintf(value, sizeof value, "%d %s", payload, param);
    if (stk_media_add_attr(m, "fmtp", value) != STK_OK) {
        SDP_ERR(connId, "Failed to add fmtp");
        return 0;
    }
    return 1;
}

int AddSilenceSupp(uint8_t connId, StkSdpMedia m) {
    if (stk_media_add_attr(m, "silenceSupp", kSilenceSupp) == STK_OK) return 1;
    SDP_ERR(connId, "Failed to add silenceSupp");
    return 0;
}

// A failure here is only logged and the description goes out without the line.
// GetSdpRemoteRtcpPara reads the same "port IN IP4 address" form from the peer.
void AddRtcp(uint8_t connId, StkSdpMedia m) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    char value[48];
    snprintf(value, sizeof value, "%d IN IP4 %.15s", c.mappedRtcpPort, c.contactAddr);
    if (stk_media_add_attr(m, "rtcp", value) != STK_OK) SDP_ERR(connId, "Failed to add rtcp attribute");
}

// The two crypto lines of an offer, each with a fresh key.
int AddOfferCrypto(uint8_t connId, StkSdpMedia m) {
    SipConnInfo_t &c = sipConnInfo[connId];
    // Key 0 goes with tag 1 and key 1 with tag 2, so a suite's key is found at suite - 1.
    // SetNegMediaDescr and TakeCrypto depend on this. Every new offer overwrites the keys of the
    // one before.
    if (!MakeMasterKey(c.localKeyB64[0]) || !MakeMasterKey(c.localKeyB64[1]) ||
        !AddCrypto(m, SRTP_SUITE_AES80, kSuite80, c.localKeyB64[0], 0) ||
        !AddCrypto(m, SRTP_SUITE_AES32, kSuite32, c.localKeyB64[1], 0)) {
        SDP_ERR(connId, "Failed to ConstructSrtpOffer");
        return 0;
    }
    return 1;
}

int EncodeInto(uint8_t connId, StkSdp sdp, char *out, size_t size) {
    memset(out, 0, size);
    int rv = stk_sdp_encode(sdp, out, size, nullptr);
    if (rv == STK_OK) return 1;
    SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to encode sdp, rv = %d\n", connId, rv);
    // After a failed encoding the caller's buffer holds an empty string, not the start of a
    // description.
    out[0] = 0;
    return 0;
}

int BuildOffer(uint8_t connId, uint32_t mode, int nullAddr) {
    SipConnInfo_t &c = sipConnInfo[connId];
    // The offer has a single media description, at index 0. An earlier negotiation may have left
    // another index, and the mode and DTMF steps look the description up by this field, so it is
    // reset before they run.
    c.mediaIndex = 0;
    StkSdp sdp = nullptr;
    if (stk_sdp_new(&sdp) != STK_OK) {
        SDP_ERR(connId, "Failed to construct sdp msg");
        return 0;
    }
    // The order matters: the media description must be added before the mode can be set on it. The
    // first step that fails ends the chain.
    int ok = SetSdpLocalPara(connId, sdp) && SetSdpLocalMediaDescr(connId, sdp) &&
             SetSdpConnectionMode(connId, sdp, mode);
    // This replaces the address that SetSdpLocalPara wrote, so it has to come after it. Only the
    // session's connection line changes; the origin keeps the phone's address.
    if (ok && nullAddr && stk_sdp_set_connection_addr(sdp, "0.0.0.0") != STK_OK) {
        SDP_ERR(connId, "Failed to set hold connection address");
        ok = 0;
    }
    if (ok) ok = EncodeInto(connId, sdp, c.localSdp, sizeof c.localSdp);
    // The description is freed on success and failure alike; what lasts is the text in localSdp.
    stk_sdp_free(sdp);
    return ok;
}

// Each step runs only if the one before succeeded, so the returned status is that of the first
// failure. Only a multipart body needs a boundary.
int SetContentType(StkBody body, StkMediaType_e type, StkMediaSubtype_e sub, const char *boundary) {
    StkContentType ct = nullptr;
    int rv = stk_ctype_construct_in_body(body, &ct);
    if (rv == STK_OK) rv = stk_ctype_set_media_type(ct, type, nullptr);
    if (rv == STK_OK) rv = stk_ctype_set_subtype(ct, sub, nullptr);
    if (rv == STK_OK && boundary) rv = stk_ctype_set_boundary(ct, boundary);
    return rv;
}

int AddPart(StkBody body, int atTail, const char *text, StkMediaType_e type, StkMediaSubtype_e sub,
            StkBodyPart *out) {
    StkBody pb = nullptr;
    int rv = stk_body_add_part(body, atTail, out);
    if (rv == STK_OK) rv = stk_part_set_text(*out, text);
    if (rv == STK_OK) rv = stk_part_get_body(*out, &pb);
    if (rv == STK_OK) rv = SetContentType(pb, type, sub, nullptr);
    return rv;
}

int OutboundMsg(uint8_t connId, StkMsg *msg) {
    int rv = stk_leg_get_outbound_msg(sipConnInfo[connId].hCallLeg, msg);
    if (rv != STK_OK)
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get outbound msg, rv = %d\n", connId, rv);
    return rv;
}

// Where the o= line's version lies in a description; false without one.
bool VersionSpan(const std::string &sdp, size_t *at, size_t *len) {
    // The search includes the line break so that "o=" inside another line is not taken for the
    // origin line.
    size_t o = sdp.compare(0, 2, "o=") == 0 ? 0 : sdp.find("\no=");
    if (o == std::string::npos) return false;
    // The version is the third field, between the second and the third space. In "o=- 123 7 IN"
    // the third field starts at offset 8, so at is 8 and len is 1.
    size_t a = sdp.find(' ', o + 1);
    if (a != std::string::npos) a = sdp.find(' ', a + 1);
    if (a == std::string::npos) return false;
    size_t e = sdp.find(' ', ++a);
    if (e == std::string::npos) return false;
    *at = a;
    *len = e - a;
    return true;
}

// The description about to be sent keeps the version of the last one sent
// when nothing else differs, and takes the next version when it changed.
void StampSdpVersion(SipConnInfo_t &c) {
    std::string now(c.localSdp, strnlen(c.localSdp, sizeof c.localSdp));
    const std::string sent(c.sentSdp, strnlen(c.sentSdp, sizeof c.sentSdp));
    size_t at, len, sentAt, sentLen;
    if (!VersionSpan(now, &at, &len)) return;
    if (VersionSpan(sent, &sentAt, &sentLen)) {
        const uint32_t last = static_cast<uint32_t>(strtoul(sent.substr(sentAt, sentLen).c_str(), nullptr, 10));
        // The texts before and after the version are compared separately, so a differing version
        // alone does not count as a change. A rebuilt offer with SRTP does count, since its crypto
        // lines carry new keys.
        const bool same = now.compare(0, at, sent, 0, sentAt) == 0 &&
                          now.compare(at + len, std::string::npos, sent, sentAt + sentLen, std::string::npos) == 0;
        // If version 7 was sent last, an equal description goes out as 7 again and a changed one
        // as 8, whatever number it was built with. The result is stored so that the next
        // description starts from it.
        c.sdpVersion = same ? last : last + 1;
        now.replace(at, len, std::to_string(c.sdpVersion));
        // The new number can be longer than the old one, as from 9 to 10, so the room is checked
        // before the text is copied back.
        if (now.size() >= sizeof c.localSdp) return;
        memcpy(c.localSdp, now.c_str(), now.size() + 1);
    }
    // When no earlier description is stored, the version it was built with stands and the text
    // becomes the one to compare with next time.
    memcpy(c.sentSdp, c.localSdp, sizeof c.sentSdp);
}

}  // namespace

// ---- Codec table ----

const char *SdpCodecName(uint32_t kind) {
    // The codec kind is the index, so the order must follow the kind numbers. Two kinds share the
    // name iLBC; only the mode in their fmtp tells the 30 ms and the 20 ms frames apart.
    static const char *const names[] = {"PCMA", "PCMU", "G729", "G723", "GSM", "iLBC",
                                        "iLBC", "G722", "G726-16", "G726-24", "G726-32", "G726-40"};
    return kind < sizeof names / sizeof names[0] ? names[kind] : nullptr;
}

const char *SdpCodecFmtp(uint8_t connId, uint32_t kind) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t *t = TrunkOf(c);
    switch (kind) {
    // Annex B comes from the connection, since a negotiation may have switched it off for this
    // call, while the G723 rate comes from the trunk. connId is not checked here, so the caller
    // must have done it.
    case SIPLIB_CODEC_G729: return c.g729AnnexB == 1 ? "annexb=yes" : "annexb=no";
    case SIPLIB_CODEC_G723: return t && t->g723LowRate == 1 ? "bitrate=5.3" : "bitrate=6.3";
    case SIPLIB_CODEC_ILBC30: return "mode=30";
    case SIPLIB_CODEC_ILBC20: return "mode=20";
    default: return nullptr;
    }
}

uint32_t SdpRandomNumber(void) {
    uint32_t v = 0;
    if (RAND_bytes(reinterpret_cast<uint8_t *>(&v), sizeof v) != 1)
        SipDebugPrint(SIP_LOG_CALL_ERR, "No random number for the SDP session\n");
    // Clearing the top bit keeps the number below 2^31, so 0xFFFFFFFF becomes 0x7FFFFFFF.
    return v & 0x7fffffffu;
}

// ---- Offers ----

int ConstructSdpOffer(uint8_t connId) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    return BuildOffer(connId, SIPLIB_CONN_SENDRECV, 0);
}

int ConstructSdpReInviteOffer(uint8_t connId, uint32_t mode) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    SipConnInfo_t &c = sipConnInfo[connId];
    // This number is provisional: StampSdpVersion sets the final one from the last description
    // sent when the body is attached.
    c.sdpVersion++;
    int nullAddr = 0;
    if (mode == SIPLIB_CONN_INACTIVE || mode == SIPLIB_CONN_SENDONLY) {
        // Both modes put the call on hold, and ProcSdpAnswer sets the same state 2 for them. With
        // holdMethod 0 the offer also carries the null address, a form of hold that older SIP
        // peers understand.
        c.callState = 2;
        const TrunkCnfg_t *t = TrunkOf(c);
        nullAddr = t && t->holdMethod == 0;
    }
    return BuildOffer(connId, mode, nullAddr);
}

int SetSdpLocalPara(uint8_t connId, StkSdp sdp) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    const SipConnInfo_t &c = sipConnInfo[connId];
    StkSdpOrigin_t o;
    memset(&o, 0, sizeof o);
    snprintf(o.user, sizeof o.user, "-");
    snprintf(o.sessionId, sizeof o.sessionId, "%u", static_cast<unsigned>(c.sdpSessionId));
    snprintf(o.version, sizeof o.version, "%u", static_cast<unsigned>(c.sdpVersion));
    snprintf(o.netType, sizeof o.netType, "IN");
    snprintf(o.addrType, sizeof o.addrType, "IP4");
    snprintf(o.addr, sizeof o.addr, "%.15s", c.contactAddr);
    if (stk_sdp_set_origin(sdp, &o) != STK_OK) {
        SDP_ERR(connId, "Failed to set sdp origin");
        return 0;
    }
    if (stk_sdp_set_session_name(sdp, "phone-call") != STK_OK) {
        SDP_ERR(connId, "Failed to set sdp session name");
        return 0;
    }
    StkSdpConnection_t conn;
    memset(&conn, 0, sizeof conn);
    snprintf(conn.netType, sizeof conn.netType, "IN");
    snprintf(conn.addrType, sizeof conn.addrType, "IP4");
    snprintf(conn.addr, sizeof conn.addr, "%.15s", c.contactAddr);
    if (stk_sdp_set_connection(sdp, &conn) != STK_OK) {
        SDP_ERR(connId, "Failed to set sdp connection");
        return 0;
    }
    // Start and stop 0 mean a session without time limits. IsSdpFieldValid demands the same of the
    // peer.
    if (stk_sdp_add_time(sdp, 0, 0) != STK_OK) {
        SDP_ERR(connId, "Failed to add sdp time");
        return 0;
    }
    return 1;
}

int SetSdpLocalMediaDescr(uint8_t connId, StkSdp sdp) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t *t = TrunkOf(c);
    if (!t) {
        SDP_ERR(connId, "Invalid trunk for sdp");
        return 0;
    }
    // This must precede the codec loop, because AddCodec writes the annexb parameter from the
    // connection. It also undoes what an earlier negotiation had set, so each offer starts from
    // the trunk's settings.
    c.g723LowRate = t->g723LowRate;
    c.g729AnnexB = t->g729AnnexB;
    StkSdpMedia m = nullptr;
    if (stk_sdp_add_media(sdp, "audio", c.mappedRtpPort, STK_SDP_PROTO_RTP_AVP, &m) != STK_OK) {
        SDP_ERR(connId, "Failed to add media descriptor");
        return 0;
    }
    if (t->srtpMode != 0) {
        if (!AddOfferCrypto(connId, m)) return 0;
        // With srtpMode on, the crypto lines are written in any case. Mode 2 or media type 1 also
        // names the secure profile; otherwise the offer stays RTP/AVP with crypto lines, which a
        // peer without SRTP can still accept.
        if ((t->srtpMediaType == 1 || t->srtpMode == 2) && stk_media_set_proto(m, STK_SDP_PROTO_RTP_SAVP) != STK_OK) {
            SDP_ERR(connId, "Failed to ConstructSrtpOffer");
            return 0;
        }
    }
    // The first SIPLIB_CODEC_NONE ends the list, so slots behind it are not offered. The slot
    // order becomes the order of preference in the offer.
    for (int i = 0; i < SIPLIB_MAX_CODEC && t->codecList[i].codec != SIPLIB_CODEC_NONE; ++i)
        if (!AddCodec(connId, m, t->codecList[i].codec, t->codecList[i].payload, true)) return 0;
    if (!AddSilenceSupp(connId, m)) return 0;
    AddRtcp(connId, m);
    if (t->dtmfType == SIPLIB_DTMF_RFC2833) SetSdpDTMFPayload(connId, sdp, c.localDtmfPayload);
    return 1;
}

int SetSdpConnectionMode(uint8_t connId, StkSdp sdp, uint32_t mode) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    StkSdpMedia m = MediaAt(sdp, sipConnInfo[connId].mediaIndex);
    if (!m) {
        SDP_ERR(connId, "No media descriptor to set the connection mode");
        return 0;
    }
    if (mode > SIPLIB_CONN_SENDRECV) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Invalid connection mode %u\n", connId, static_cast<unsigned>(mode));
        mode = SIPLIB_CONN_SENDRECV;
    }
    // The mode is cast straight to the toolkit's direction, so the SIPLIB_CONN numbers must stay
    // equal to those of StkSdpDirection_e. The range check above keeps other values out of the
    // cast.
    if (stk_media_set_direction(m, static_cast<StkSdpDirection_e>(mode)) != STK_OK) {
        SDP_ERR(connId, "Failed to set the connection mode");
        return 0;
    }
    return 1;
}

void SetSdpDTMFPayload(uint8_t connId, StkSdp sdp, uint16_t payload) {
    if (connId >= SIPLIB_MAX_CONN) return;
    StkSdpMedia m = MediaAt(sdp, sipConnInfo[connId].mediaIndex);
    if (!m) return;
    StkSdpRtpmap_t r;
    memset(&r, 0, sizeof r);
    r.payload = payload;
    snprintf(r.name, sizeof r.name, "telephone-event");
    r.rate = 8000;
    char value[24];
    // Events 0-16 are the sixteen DTMF keys and the hook flash; payload 101 would give "101 0-16".
    snprintf(value, sizeof value, "%d 0-16", payload);
    if (stk_media_add_payload(m, payload) != STK_OK || stk_media_add_rtpmap(m, &r) != STK_OK ||
        stk_media_add_attr(m, "fmtp", value) != STK_OK)
        SDP_ERR(connId, "Failed to add the telephone-event payload");
}

// ---- Answers ----

int SetNegMediaDescr(uint8_t connId, StkSdp answer, uint32_t proto, uint8_t slot) {
    if (connId >= SIPLIB_MAX_CONN || slot >= SIPLIB_MAX_CODEC) return 0;
    SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t *t = TrunkOf(c);
    if (!t) return 0;
    const TrunkCodec_t &codec = t->codecList[slot];
    const uint32_t suite = c.srtpSuite;
    // ClearSrtpInfo leaves SRTP_SUITE_NONE, so an offer without an accepted crypto line gets an
    // answer without one, and no key is made.
    const bool crypto = t->srtpMode != 0 && (suite == SRTP_SUITE_AES80 || suite == SRTP_SUITE_AES32);
    if (crypto) {
        // The phone's key for the suite: kept from its offer, else a new one.
        char *key = c.localKeyB64[suite - 1];
        if (!key[0] && !MakeMasterKey(key)) {
            SDP_ERR(connId, "Failed to make a master key");
            return 0;
        }
        // For a received offer the phone's binary key is filled in here, since ApplyCrypto sets it
        // only for answers.
        if (!DecodeMasterKey(key, c.localMasterKey)) {
            SDP_ERR(connId, "Local master key does not decode");
            return 0;
        }
    }
    // The answer repeats the offered profile with two exceptions: mode 0 always writes RTP/AVP,
    // and mode 2 with an accepted suite writes RTP/SAVP.
    StkSdpProto_e p = proto == 2 ? STK_SDP_PROTO_RTP_SAVP : STK_SDP_PROTO_RTP_AVP;
    if (t->srtpMode == 0) p = STK_SDP_PROTO_RTP_AVP;
    else if (crypto && t->srtpMode == 2) p = STK_SDP_PROTO_RTP_SAVP;
    StkSdpMedia m = nullptr;
    if (stk_sdp_add_media(answer, "audio", c.mappedRtpPort, p, &m) != STK_OK) {
        SDP_ERR(connId, "Failed to add media descriptor");
        return 0;
    }
    // The tag is the one of the peer's line that was accepted, which is how the peer learns which
    // of its lines was chosen. The session parameters are returned as well.
    if (crypto && !AddCrypto(m, c.srtpOfferTag, suite == SRTP_SUITE_AES80 ? kSuite80 : kSuite32,
                             c.localKeyB64[suite - 1], c.srtpSessionFlags)) {
        SDP_ERR(connId, "Failed to add crypto attribute");
        return 0;
    }
    if (!AddCodec(connId, m, codec.codec, codec.payload, false)) return 0;
    switch (codec.codec) {
    case SIPLIB_CODEC_PCMA:
    case SIPLIB_CODEC_PCMU:
    case SIPLIB_CODEC_ILBC30:
    case SIPLIB_CODEC_ILBC20:
        if (!AddSilenceSupp(connId, m)) return 0;
        break;
    default: break;
    }
    AddRtcp(connId, m);
    return 1;
}

// A declined stream stays in the answer with port 0, because an answer must have as many media
// lines as the offer, in the same order.
int SetMediaDescrPortZero(StkSdpMedia offered, StkSdp answer) {
    StkSdpMedia copy = nullptr;
    int rv = stk_sdp_insert_media_copy(answer, offered, &copy);
    if (rv == STK_OK) rv = stk_media_set_port(copy, 0);
    if (rv == STK_OK) return 1;
    SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to copy a declined media descriptor, rv = %d\n", rv);
    return 0;
}

// ---- Attaching a body ----

int AttachMediaSdpMsgToCallLeg(uint8_t connId) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    SipConnInfo_t &c = sipConnInfo[connId];
    // The version must be final before the text is copied into the message.
    StampSdpVersion(c);
    StkMsg msg = nullptr;
    StkBody body = nullptr;
    int rv = OutboundMsg(connId, &msg);
    if (rv != STK_OK) return 0;
    rv = stk_body_construct_in_msg(msg, &body);
    if (rv == STK_OK) rv = stk_body_set_text(body, c.localSdp);
    if (rv == STK_OK) rv = SetContentType(body, STK_MEDIA_APPLICATION, STK_SUBTYPE_SDP, nullptr);
    // The media port is opened only once the body is in place, and its result becomes the result
    // of the whole step.
    if (rv == STK_OK) return OpenConnMediaPort(connId);
    SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to attach sdp body, rv = %d\n", connId, rv);
    return 0;
}

int AttachMultiPartSdpMsgToCallLeg(uint8_t connId) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    SipConnInfo_t &c = sipConnInfo[connId];
    // This test comes before the version is stamped, so a refused call leaves both the version and
    // the last sent description unchanged.
    if (!c.body[0]) {
        SDP_ERR(connId, "No text body for a multipart body");
        return 0;
    }
    StampSdpVersion(c);
    StkMsg msg = nullptr;
    StkBody body = nullptr;
    StkBodyPart sdpPart = nullptr, textPart = nullptr;
    int rv = OutboundMsg(connId, &msg);
    if (rv != STK_OK) return 0;
    rv = stk_body_construct_in_msg(msg, &body);
    if (rv == STK_OK) rv = SetContentType(body, STK_MEDIA_MULTIPART, STK_SUBTYPE_MIXED, "boundary1");
    if (rv == STK_OK) rv = AddPart(body, 0, c.localSdp, STK_MEDIA_APPLICATION, STK_SUBTYPE_SDP, &sdpPart);
    if (rv == STK_OK) rv = AddPart(body, 1, c.body, STK_MEDIA_TEXT, STK_SUBTYPE_PLAIN, &textPart);
    // Optional handling lets a receiver that does not understand the text part ignore it and still
    // use the SDP.
    if (rv == STK_OK) rv = stk_part_set_disposition(textPart, STK_DISPOSITION_SIGNAL, STK_HANDLING_OPTIONAL);
    if (rv == STK_OK) return OpenConnMediaPort(connId);
    SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to attach multipart body, rv = %d\n", connId, rv);
    return 0;
}

// SDP message objects on libosip2's SDP parser and printer. Attribute lines
// keep the order in which they were parsed or added.
#include <osipparser2/sdp_message.h>

#include <cstdio>
#include <cstring>
#include <list>

#include "Internal.h"

namespace {

using namespace stk;

struct Sdp;

// One handle per description. The address of this struct is the StkSdpMedia value given to the
// caller; m points into the message owned by sdp, so the struct frees nothing itself.
struct SdpMedia {
    Sdp *sdp;
    sdp_media_t *m;
};

// Handle for one crypto attribute created by stk_crypto_add_* callers through
// stk_media_add_crypto. Crypto lines that came from parsing get no such handle and are read by
// index with stk_media_get_crypto.
struct SdpCrypto {
    SdpMedia *media;
    sdp_attribute_t *a;
};

// Owns the libosip2 message and the handle records that point into it. The records sit in
// std::list because their addresses are the handles: push_back on a list leaves existing elements
// where they are, while a vector could move them.
struct Sdp {
    sdp_message_t *msg = nullptr;
    std::list<SdpMedia> medias;    // handles of descriptions
    std::list<SdpCrypto> cryptos;  // handles of crypto lines
    // Freeing the message also frees the media and attributes the handles point at, so the media
    // and crypto handles are unregistered first.
    ~Sdp() {
        for (auto &m : medias) Unregister(&m);
        for (auto &c : cryptos) Unregister(&c);
        if (msg) sdp_message_free(msg);
        Unregister(this);
    }
    // Finds or creates the handle for a description. Reusing an existing entry means that asking
    // twice for the same media yields the same handle and registers it once.
    SdpMedia *Wrap(sdp_media_t *m) {
        for (auto &x : medias)
            if (x.m == m) return &x;
        medias.push_back(SdpMedia{this, m});
        Register(&medias.back(), Kind::SdpMedia);
        return &medias.back();
    }
};

// Every public call that takes a handle resolves it through Live with the expected kind, and
// answers STK_ERR_NOT_FOUND when the result is null.
Sdp *LiveSdp(StkSdp h) { return Live<Sdp>(h, Kind::Sdp); }
SdpMedia *LiveMedia(StkSdpMedia h) { return Live<SdpMedia>(h, Kind::SdpMedia); }

// libosip2 releases message fields with its own allocator, so even literals such as "0" are
// duplicated before being handed over.
char *Dup(const std::string &s) { return osip_strdup(s.c_str()); }

// SDP lines are one line each: no CR, LF or NUL inside a field.
bool Safe(const char *s) { return s && !strpbrk(s, "\r\n"); }
// A single token: not null, not empty and without a space, because a space separates fields on an
// SDP line and would shift the ones after it.
bool Word(const char *s) { return Safe(s) && *s && !strchr(s, ' '); }

// Replaces an owned field; the old value may be null. The new value arrives as a std::string, so
// text built from the old field is already a separate copy when that field is freed.
void SetField(char **field, const std::string &v) {
    osip_free(*field);
    *field = Dup(v);
}

// Null marks a protocol with no text here; stk_sdp_add_media and stk_media_set_proto turn it into
// STK_ERR_BAD_PARAM.
const char *ProtoText(StkSdpProto_e p) {
    switch (p) {
    case STK_SDP_PROTO_RTP_AVP: return "RTP/AVP";
    case STK_SDP_PROTO_RTP_SAVP: return "RTP/SAVP";
    default: return nullptr;
    }
}

// The order must match StkSdpDirection_e: DirectionOf casts an index to the enum, and
// stk_media_set_direction uses the enum value as an index. Position 0 is inactive and position 3
// is sendrecv.
const char *const kDirections[] = {"inactive", "sendonly", "recvonly", "sendrecv"};

// The direction a valueless attribute line names, or -1.
int DirectionIndex(const sdp_attribute_t *a) {
    // A direction is a bare name, so "a=sendrecv" matches while "a=sendrecv:1" does not. The
    // comparison is case-sensitive.
    if (!a->a_att_field || a->a_att_value) return -1;
    for (int d = 0; d < 4; d++)
        if (strcmp(a->a_att_field, kDirections[d]) == 0) return d;
    return -1;
}

// The first direction line wins when there are several, which is also the line
// stk_media_set_direction rewrites.
StkSdpDirection_e DirectionOf(osip_list_t *attrs) {
    for (int i = 0; i < osip_list_size(attrs); i++) {
        int d = DirectionIndex((sdp_attribute_t *)osip_list_get(attrs, i));
        if (d >= 0) return (StkSdpDirection_e)d;
    }
    return STK_SDP_DIR_NOT_SET;
}

// Copies whole or not at all, treating a null source as empty. The size must cover the terminating
// NUL: "IP4" needs 4 bytes, so a 3-byte buffer is refused rather than given a shortened value.
int CopyField(const char *src, char *dst, size_t size) {
    if (strlen(src ? src : "") + 1 > size) return STK_ERR_BUFFER_TOO_SMALL;
    snprintf(dst, size, "%s", src ? src : "");
    return STK_OK;
}

// Shared by the session and media getters. The record is cleared before copying, so on
// STK_ERR_BUFFER_TOO_SMALL it holds the fields copied so far and zeros after them.
int GetConnection(sdp_connection_t *c, StkSdpConnection_t *out) {
    if (!c) return STK_ERR_NOT_FOUND;
    memset(out, 0, sizeof(*out));
    if (CopyField(c->c_nettype, out->netType, sizeof(out->netType)) != STK_OK ||
        CopyField(c->c_addrtype, out->addrType, sizeof(out->addrType)) != STK_OK ||
        CopyField(c->c_addr, out->addr, sizeof(out->addr)) != STK_OK)
        return STK_ERR_BUFFER_TOO_SMALL;
    return STK_OK;
}

}  // namespace

// Returns from the enclosing function, so it belongs in functions that return an STK code, ahead
// of any allocation that would need releasing.
#define NEED(p) \
    if (!(p)) return STK_ERR_NULL_PTR

// The new message has only its version line. stk_sdp_set_origin has to be called before
// stk_sdp_encode will succeed; a missing session name or time is filled in there.
int stk_sdp_new(StkSdp *out) {
    NEED(out);
    auto *s = new Sdp;
    sdp_message_init(&s->msg);
    sdp_message_v_version_set(s->msg, Dup("0"));
    Register(s, Kind::Sdp);
    *out = reinterpret_cast<StkSdp>(s);
    return STK_OK;
}

int stk_sdp_parse(const char *text, size_t len, StkSdp *out) {
    NEED(text);
    NEED(out);
    // Reading stops at len or at the first NUL, whichever comes first, so the caller's text need
    // not be terminated when len is right.
    std::string t(text, strnlen(text, len));
    // The parser can step past the terminating NUL on a broken last line;
    // spare NULs keep those reads inside the buffer.
    t.append(16, '\0');
    sdp_message_t *m = nullptr;
    sdp_message_init(&m);
    if (sdp_message_parse(m, t.c_str()) != 0) {
        sdp_message_free(m);
        return STK_ERR_PARSE;
    }
    auto *s = new Sdp;
    s->msg = m;
    Register(s, Kind::Sdp);
    *out = reinterpret_cast<StkSdp>(s);
    return STK_OK;
}

// Deleting the object also retires the media and crypto handles obtained from it, through the
// destructor.
int stk_sdp_free(StkSdp h) {
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    delete s;
    return STK_OK;
}

// Encoding can change the message: a default name "-" and time "0 0" are stored in it, not just
// printed. After that, stk_sdp_time_count reports the default time, and a later stk_sdp_add_time
// adds a second one beside it.
int stk_sdp_encode(StkSdp h, char *buf, size_t size, size_t *needed) {
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    sdp_message_t *m = s->msg;
    // The printer needs the mandatory lines.
    if (!m->s_name) sdp_message_s_name_set(m, Dup("-"));
    if (osip_list_size(&m->t_descrs) == 0) sdp_message_t_time_descr_add(m, Dup("0"), Dup("0"));
    // There is no sensible default for the origin, so its absence is an error. stk_sdp_set_origin
    // writes the six fields together, which is why testing the user name is enough for messages
    // built here.
    if (!m->o_username) return STK_ERR_BAD_STATE;
    char *text = nullptr;
    if (sdp_message_to_str(m, &text) != 0 || !text) return STK_ERR_UNDEFINED;
    // The copy lets the libosip2 buffer be released before CopyOut, whatever that call returns.
    std::string t = text;
    osip_free(text);
    return CopyOut(t, buf, size, needed);
}

int stk_sdp_get_version(StkSdp h, char *buf, size_t size, size_t *needed) {
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    if (!s->msg->v_version) return STK_ERR_NOT_FOUND;
    return CopyOut(s->msg->v_version, buf, size, needed);
}

int stk_sdp_set_origin(StkSdp h, const StkSdpOrigin_t *o) {
    NEED(o);
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    // All six fields are checked before the first is replaced, so a rejected origin leaves the
    // previous one whole.
    for (const char *f : {o->user, o->sessionId, o->version, o->netType, o->addrType, o->addr})
        if (!Word(f)) return STK_ERR_BAD_PARAM;
    sdp_message_t *m = s->msg;
    SetField(&m->o_username, o->user);
    SetField(&m->o_sess_id, o->sessionId);
    SetField(&m->o_sess_version, o->version);
    SetField(&m->o_nettype, o->netType);
    SetField(&m->o_addrtype, o->addrType);
    SetField(&m->o_addr, o->addr);
    return STK_OK;
}

int stk_sdp_get_origin(StkSdp h, StkSdpOrigin_t *out) {
    NEED(out);
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    sdp_message_t *m = s->msg;
    if (!m->o_username) return STK_ERR_NOT_FOUND;
    memset(out, 0, sizeof(*out));
    // A nonzero result counts as failure here, which relies on STK_OK being zero. The chain stops
    // at the first field that does not fit.
    if (CopyField(m->o_username, out->user, sizeof(out->user)) || CopyField(m->o_sess_id, out->sessionId, sizeof(out->sessionId)) ||
        CopyField(m->o_sess_version, out->version, sizeof(out->version)) ||
        CopyField(m->o_nettype, out->netType, sizeof(out->netType)) ||
        CopyField(m->o_addrtype, out->addrType, sizeof(out->addrType)) || CopyField(m->o_addr, out->addr, sizeof(out->addr)))
        return STK_ERR_BUFFER_TOO_SMALL;
    return STK_OK;
}

int stk_sdp_set_session_name(StkSdp h, const char *name) {
    NEED(name);
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    // Unlike the origin fields, a session name may contain spaces, so Safe is used instead of Word
    // and emptiness is tested separately.
    if (!Safe(name) || !*name) return STK_ERR_BAD_PARAM;
    SetField(&s->msg->s_name, name);
    return STK_OK;
}

int stk_sdp_set_connection(StkSdp h, const StkSdpConnection_t *c) {
    NEED(c);
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    if (!Word(c->netType) || !Word(c->addrType) || !Word(c->addr)) return STK_ERR_BAD_PARAM;
    if (s->msg->c_connection) sdp_connection_free(s->msg->c_connection);
    // The pointer is cleared so that a failed add cannot leave the message holding freed memory.
    // In that case the session ends up without a connection line.
    s->msg->c_connection = nullptr;
    // Position -1 selects the session level; a position from 0 up would address a media
    // description. The two nulls leave out the multicast TTL and address count.
    return sdp_message_c_connection_add(s->msg, -1, Dup(c->netType), Dup(c->addrType), Dup(c->addr), nullptr, nullptr) == 0
               ? STK_OK
               : STK_ERR_UNDEFINED;
}

int stk_sdp_get_connection(StkSdp h, StkSdpConnection_t *out) {
    NEED(out);
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    return GetConnection(s->msg->c_connection, out);
}

// Changes only the address of an existing session connection and keeps its network and address
// types. It does not create the line, unlike stk_media_set_connection_addr.
int stk_sdp_set_connection_addr(StkSdp h, const char *addr) {
    NEED(addr);
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    if (!Word(addr)) return STK_ERR_BAD_PARAM;
    if (!s->msg->c_connection) return STK_ERR_NOT_FOUND;
    SetField(&s->msg->c_connection->c_addr, addr);
    return STK_OK;
}

int stk_sdp_add_time(StkSdp h, uint64_t start, uint64_t stop) {
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    return sdp_message_t_time_descr_add(s->msg, Dup(std::to_string(start)), Dup(std::to_string(stop))) == 0
               ? STK_OK
               : STK_ERR_UNDEFINED;
}

int stk_sdp_time_count(StkSdp h, uint32_t *out) {
    NEED(out);
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    *out = (uint32_t)osip_list_size(&s->msg->t_descrs);
    return STK_OK;
}

int stk_sdp_get_time(StkSdp h, uint32_t index, uint64_t *start, uint64_t *stop) {
    NEED(start);
    NEED(stop);
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    if ((int)index >= osip_list_size(&s->msg->t_descrs)) return STK_ERR_NOT_FOUND;
    // Times are kept as decimal text in the message. A missing one reads as 0.
    auto *t = (sdp_time_descr_t *)osip_list_get(&s->msg->t_descrs, (int)index);
    *start = strtoull(t->t_start_time ? t->t_start_time : "0", nullptr, 10);
    *stop = strtoull(t->t_stop_time ? t->t_stop_time : "0", nullptr, 10);
    return STK_OK;
}

// Reports the session-level line only; the media getter likewise looks only at its own
// description, so combining the two is left to the caller.
int stk_sdp_get_direction(StkSdp h, StkSdpDirection_e *out) {
    NEED(out);
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    *out = DirectionOf(&s->msg->a_attributes);
    return STK_OK;
}

int stk_sdp_add_media(StkSdp h, const char *mediaType, uint16_t port, StkSdpProto_e proto, StkSdpMedia *out) {
    NEED(mediaType);
    NEED(out);
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    const char *p = ProtoText(proto);
    if (!p || !Word(mediaType)) return STK_ERR_BAD_PARAM;
    if (sdp_message_m_media_add(s->msg, Dup(mediaType), Dup(std::to_string(port)), nullptr, Dup(p)) != 0)
        return STK_ERR_UNDEFINED;
    // The add call returns a status, not the description. It appends, so the new one is the last
    // in the list: with two media before the call, it is at index 2.
    auto *m = (sdp_media_t *)osip_list_get(&s->msg->m_medias, osip_list_size(&s->msg->m_medias) - 1);
    *out = reinterpret_cast<StkSdpMedia>(s->Wrap(m));
    return STK_OK;
}

// Appends a deep copy of a description, which may come from this or another session object. Its
// crypto lines are copied as text, without StkSdpCrypto handles for them.
int stk_sdp_insert_media_copy(StkSdp h, StkSdpMedia from, StkSdpMedia *out) {
    NEED(out);
    Sdp *s = LiveSdp(h);
    SdpMedia *src = LiveMedia(from);
    if (!s || !src) return STK_ERR_NOT_FOUND;
    // Copy by printing the description into a scratch message and parsing it back.
    sdp_message_t *tmp = nullptr;
    sdp_message_init(&tmp);
    // The scratch message gets placeholder mandatory lines because the printer and parser work on
    // a complete SDP message. Only its media part is kept.
    sdp_message_v_version_set(tmp, Dup("0"));
    sdp_message_o_origin_set(tmp, Dup("-"), Dup("0"), Dup("0"), Dup("IN"), Dup("IP4"), Dup("0.0.0.0"));
    sdp_message_s_name_set(tmp, Dup("-"));
    sdp_message_t_time_descr_add(tmp, Dup("0"), Dup("0"));
    // The source description is only lent to the scratch message for printing. It must be taken
    // out again before sdp_message_free, or the source session's media would be freed with it.
    osip_list_add(&tmp->m_medias, src->m, -1);
    char *text = nullptr;
    int rv = sdp_message_to_str(tmp, &text);
    osip_list_remove(&tmp->m_medias, 0);
    sdp_message_free(tmp);
    if (rv != 0 || !text) return STK_ERR_UNDEFINED;
    sdp_message_t *copy = nullptr;
    sdp_message_init(&copy);
    rv = sdp_message_parse(copy, text);
    osip_free(text);
    // Exactly one description must come back. Any other number means the printed text did not
    // survive the round trip, and the target session is left unchanged.
    if (rv != 0 || osip_list_size(&copy->m_medias) != 1) {
        sdp_message_free(copy);
        return STK_ERR_UNDEFINED;
    }
    auto *m = (sdp_media_t *)osip_list_get(&copy->m_medias, 0);
    // Removing the description from the list before freeing the parsed message passes its
    // ownership on to the target message.
    osip_list_remove(&copy->m_medias, 0);
    sdp_message_free(copy);
    osip_list_add(&s->msg->m_medias, m, -1);
    *out = reinterpret_cast<StkSdpMedia>(s->Wrap(m));
    return STK_OK;
}

int stk_sdp_media_count(StkSdp h, uint32_t *out) {
    NEED(out);
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    *out = (uint32_t)osip_list_size(&s->msg->m_medias);
    return STK_OK;
}

int stk_sdp_get_media(StkSdp h, uint32_t index, StkSdpMedia *out) {
    NEED(out);
    Sdp *s = LiveSdp(h);
    if (!s) return STK_ERR_NOT_FOUND;
    if ((int)index >= osip_list_size(&s->msg->m_medias)) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkSdpMedia>(s->Wrap((sdp_media_t *)osip_list_get(&s->msg->m_medias, (int)index)));
    return STK_OK;
}

int stk_media_get_type(StkSdpMedia h, char *buf, size_t size, size_t *needed) {
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    return CopyOut(m->m->m_media ? m->m->m_media : "", buf, size, needed);
}

int stk_media_get_port(StkSdpMedia h, uint16_t *out) {
    NEED(out);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    // A port number, never wrapped into 16 bits.
    const char *p = m->m->m_port ? m->m->m_port : "";
    char *end = nullptr;
    unsigned long v = strtoul(p, &end, 10);
    // strtoul by itself would accept leading blanks and a sign, so the first character must be a
    // digit. "49170" gives 49170; "70000", "-1", "5004x" and an empty port all give STK_ERR_PARSE.
    if (*p < '0' || *p > '9' || *end || v > 65535) return STK_ERR_PARSE;
    *out = (uint16_t)v;
    return STK_OK;
}

int stk_media_set_port(StkSdpMedia h, uint16_t port) {
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    SetField(&m->m->m_port, std::to_string(port));
    return STK_OK;
}

// Anything but the two listed protocols is reported as STK_SDP_PROTO_UNKNOWN with STK_OK;
// stk_media_get_proto_text gives the actual text.
int stk_media_get_proto(StkSdpMedia h, StkSdpProto_e *out) {
    NEED(out);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    const char *p = m->m->m_proto ? m->m->m_proto : "";
    *out = IEquals(p, "RTP/AVP") ? STK_SDP_PROTO_RTP_AVP : IEquals(p, "RTP/SAVP") ? STK_SDP_PROTO_RTP_SAVP : STK_SDP_PROTO_UNKNOWN;
    return STK_OK;
}

int stk_media_get_proto_text(StkSdpMedia h, char *buf, size_t size, size_t *needed) {
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    return CopyOut(m->m->m_proto ? m->m->m_proto : "", buf, size, needed);
}

int stk_media_set_proto(StkSdpMedia h, StkSdpProto_e proto) {
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    const char *p = ProtoText(proto);
    if (!p) return STK_ERR_BAD_PARAM;
    SetField(&m->m->m_proto, p);
    return STK_OK;
}

int stk_media_add_payload(StkSdpMedia h, uint32_t payload) {
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    // RTP carries the payload type in seven bits, hence 127 as the largest value.
    if (payload > 127) return STK_ERR_BAD_PARAM;
    // Only the number on the media line is added. A matching rtpmap attribute is a separate call
    // to stk_media_add_rtpmap.
    osip_list_add(&m->m->m_payloads, Dup(std::to_string(payload)), -1);
    return STK_OK;
}

int stk_media_payload_count(StkSdpMedia h, uint32_t *out) {
    NEED(out);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    *out = (uint32_t)osip_list_size(&m->m->m_payloads);
    return STK_OK;
}

int stk_media_get_payload(StkSdpMedia h, uint32_t index, uint32_t *out) {
    NEED(out);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    if ((int)index >= osip_list_size(&m->m->m_payloads)) return STK_ERR_NOT_FOUND;
    const char *p = (const char *)osip_list_get(&m->m->m_payloads, (int)index);
    char *end = nullptr;
    unsigned long v = strtoul(p, &end, 10);
    // Payload entries are format strings, so a description for another protocol can hold words
    // here. Those give STK_ERR_PARSE instead of a partial number.
    if (end == p || *end) return STK_ERR_PARSE;
    *out = (uint32_t)v;
    return STK_OK;
}

static void AddAttr(SdpMedia *m, const std::string &name, const std::string &value) {
    sdp_attribute_t *a = nullptr;
    sdp_attribute_init(&a);
    a->a_att_field = Dup(name);
    // An empty value is stored as null so the line is printed without a colon. DirectionIndex also
    // depends on this, as it ignores attributes that have a value.
    a->a_att_value = value.empty() ? nullptr : Dup(value);
    osip_list_add(&m->m->a_attributes, a, -1);
}

// index-th attribute named name (any when name is null).
static sdp_attribute_t *AttrAt(SdpMedia *m, const char *name, uint32_t index) {
    uint32_t seen = 0;
    for (int i = 0; i < osip_list_size(&m->m->a_attributes); i++) {
        auto *a = (sdp_attribute_t *)osip_list_get(&m->m->a_attributes, i);
        if (name && (!a->a_att_field || !IEquals(a->a_att_field, name))) continue;
        // The counter advances only on matches. With the attributes rtpmap, fmtp, rtpmap, the name
        // "rtpmap" and index 1 give the third attribute.
        if (seen++ == index) return a;
    }
    return nullptr;
}

// Counts by asking AttrAt for index 0, 1, 2 and so on until it returns null. Each step scans from
// the start of the list, so the cost grows quadratically with the number of attributes.
static int CountAttrs(StkSdpMedia h, const char *name, uint32_t *out) {
    NEED(out);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    uint32_t n = 0;
    while (AttrAt(m, name, n)) n++;
    *out = n;
    return STK_OK;
}

// The index-th attribute of that name, with the caller's record cleared.
static int FindAttr(StkSdpMedia h, const char *name, uint32_t index, void *out, size_t outSize, sdp_attribute_t **a) {
    NEED(out);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    *a = AttrAt(m, name, index);
    if (!*a) return STK_ERR_NOT_FOUND;
    // Clearing happens only once the attribute is found, so STK_ERR_NOT_FOUND leaves the record as
    // it was, while a later parse error leaves it cleared or partly filled.
    memset(out, 0, outSize);
    return STK_OK;
}

int stk_media_add_rtpmap(StkSdpMedia h, const StkSdpRtpmap_t *r) {
    NEED(r);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    // The name is a fixed array, so a NUL must be found inside it before Word reads it as a
    // string.
    if (r->payload > 127 || !memchr(r->name, 0, sizeof(r->name)) || !Word(r->name)) return STK_ERR_BAD_PARAM;
    // Payload 96, name "opus" and rate 48000 become "96 opus/48000".
    AddAttr(m, "rtpmap", std::to_string(r->payload) + " " + r->name + "/" + std::to_string(r->rate));
    return STK_OK;
}

int stk_media_rtpmap_count(StkSdpMedia h, uint32_t *out) { return CountAttrs(h, "rtpmap", out); }

int stk_media_get_rtpmap(StkSdpMedia h, uint32_t index, StkSdpRtpmap_t *out) {
    sdp_attribute_t *a = nullptr;
    int rv = FindAttr(h, "rtpmap", index, out, sizeof(*out), &a);
    if (rv != STK_OK) return rv;
    // "payload name/rate[/channels]"; the rate may be missing.
    const char *v = a->a_att_value ? a->a_att_value : "";
    char *end = nullptr;
    unsigned long pt = strtoul(v, &end, 10);
    if (end == v || *end != ' ') return STK_ERR_PARSE;
    std::string rest = end + 1;
    size_t slash = rest.find('/');
    std::string name = rest.substr(0, slash);
    if (name.empty() || name.size() >= sizeof(out->name)) return STK_ERR_PARSE;
    out->payload = (uint32_t)pt;
    snprintf(out->name, sizeof(out->name), "%s", name.c_str());
    // For "96 opus/48000/2", rest is "opus/48000/2" and the slash is at 4, so the name is "opus".
    // Conversion stops at the next slash, giving 48000 and dropping the channel count. Without a
    // slash the rate is 0.
    out->rate = slash == std::string::npos ? 0 : (uint32_t)strtoul(rest.c_str() + slash + 1, nullptr, 10);
    return STK_OK;
}

int stk_media_add_attr(StkSdpMedia h, const char *name, const char *value) {
    NEED(name);
    NEED(value);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    // The first colon on an attribute line ends the name, so a name may not contain one. The value
    // may contain colons and spaces, or be empty.
    if (!Word(name) || strchr(name, ':') || !Safe(value)) return STK_ERR_BAD_PARAM;
    AddAttr(m, name, value);
    return STK_OK;
}

int stk_media_attr_count(StkSdpMedia h, uint32_t *out) { return CountAttrs(h, nullptr, out); }

int stk_media_get_attr(StkSdpMedia h, uint32_t index, char *name, size_t nameSize, char *value, size_t valueSize) {
    NEED(name);
    NEED(value);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    sdp_attribute_t *a = AttrAt(m, nullptr, index);
    if (!a) return STK_ERR_NOT_FOUND;
    int rv = CopyOut(a->a_att_field ? a->a_att_field : "", name, nameSize, nullptr);
    // If the name cannot be copied, the value buffer is not written.
    if (rv != STK_OK) return rv;
    return CopyOut(a->a_att_value ? a->a_att_value : "", value, valueSize, nullptr);
}

int stk_media_get_connection(StkSdpMedia h, StkSdpConnection_t *out) {
    NEED(out);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    // Uses the description's first connection line. The list lookup yields null when there is
    // none, which GetConnection turns into STK_ERR_NOT_FOUND without looking at the session level.
    return GetConnection((sdp_connection_t *)osip_list_get(&m->m->c_connections, 0), out);
}

int stk_media_set_connection_addr(StkSdpMedia h, const char *addr) {
    NEED(addr);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    if (!Word(addr)) return STK_ERR_BAD_PARAM;
    auto *c = (sdp_connection_t *)osip_list_get(&m->m->c_connections, 0);
    if (!c) {
        sdp_connection_init(&c);
        c->c_nettype = Dup("IN");
        c->c_addrtype = Dup("IP4");
        osip_list_add(&m->m->c_connections, c, -1);
    }
    SetField(&c->c_addr, addr);
    return STK_OK;
}

int stk_media_get_direction(StkSdpMedia h, StkSdpDirection_e *out) {
    NEED(out);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    *out = DirectionOf(&m->m->a_attributes);
    return STK_OK;
}

int stk_media_set_direction(StkSdpMedia h, StkSdpDirection_e dir) {
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    // The range check keeps STK_SDP_DIR_NOT_SET and stray values from indexing outside
    // kDirections.
    if (dir < STK_SDP_DIR_INACTIVE || dir > STK_SDP_DIR_SENDRECV) return STK_ERR_BAD_PARAM;
    // Replace the description's direction line in place, else add one.
    for (int i = 0; i < osip_list_size(&m->m->a_attributes); i++) {
        auto *a = (sdp_attribute_t *)osip_list_get(&m->m->a_attributes, i);
        if (DirectionIndex(a) >= 0) {
            SetField(&a->a_att_field, kDirections[dir]);
            return STK_OK;
        }
    }
    AddAttr(m, kDirections[dir], "");
    return STK_OK;
}

// Starts a line holding only tag and suite, such as "1 SUITE". stk_crypto_add_key must come next,
// before any session parameter: words are appended in call order, and stk_media_get_crypto expects
// the key as the third.
int stk_media_add_crypto(StkSdpMedia h, uint32_t tag, const char *suite, StkSdpCrypto *out) {
    NEED(suite);
    NEED(out);
    SdpMedia *m = LiveMedia(h);
    if (!m) return STK_ERR_NOT_FOUND;
    if (!Word(suite) || tag > 999999999) return STK_ERR_BAD_PARAM;
    AddAttr(m, "crypto", std::to_string(tag) + " " + suite);
    Sdp *s = m->sdp;
    // AddAttr appends, so the new attribute is the last one. The handle keeps a direct pointer to
    // it, so code that removes attributes would also have to retire the crypto handle.
    s->cryptos.push_back(SdpCrypto{m, (sdp_attribute_t *)osip_list_get(&m->m->a_attributes, osip_list_size(&m->m->a_attributes) - 1)});
    Register(&s->cryptos.back(), Kind::SdpCrypto);
    *out = reinterpret_cast<StkSdpCrypto>(&s->cryptos.back());
    return STK_OK;
}

static int AppendCrypto(StkSdpCrypto h, const std::string &word) {
    SdpCrypto *c = Live<SdpCrypto>(h, Kind::SdpCrypto);
    if (!c) return STK_ERR_NOT_FOUND;
    SetField(&c->a->a_att_value, std::string(c->a->a_att_value ? c->a->a_att_value : "") + " " + word);
    return STK_OK;
}

int stk_crypto_add_key(StkSdpCrypto h, const char *method, const char *keyInfo) {
    NEED(method);
    NEED(keyInfo);
    // The method ends at the first colon when read back, so it may not contain one; the key
    // information may.
    if (!Word(method) || !Word(keyInfo) || strchr(method, ':')) return STK_ERR_BAD_PARAM;
    return AppendCrypto(h, std::string(method) + ":" + keyInfo);
}

int stk_crypto_add_session_param(StkSdpCrypto h, const char *param) {
    NEED(param);
    if (!Word(param)) return STK_ERR_BAD_PARAM;
    return AppendCrypto(h, param);
}

int stk_media_crypto_count(StkSdpMedia h, uint32_t *out) { return CountAttrs(h, "crypto", out); }

int stk_media_get_crypto(StkSdpMedia h, uint32_t index, StkSdpCryptoInfo_t *out) {
    sdp_attribute_t *a = nullptr;
    int rv = FindAttr(h, "crypto", index, out, sizeof(*out), &a);
    if (rv != STK_OK) return rv;
    // "tag suite method:keyInfo [param ...]"
    std::vector<std::string> words;
    std::string v = a->a_att_value ? a->a_att_value : "", w;
    // The added space ends the last word, which would otherwise be lost. Empty words are skipped,
    // so repeated blanks count as one separator.
    for (char ch : v + " ") {
        if (ch == ' ' || ch == '\t') {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += ch;
        }
    }
    // A line needs at least tag, suite and key, so one made by stk_media_add_crypto gives
    // STK_ERR_PARSE until a key is added.
    if (words.size() < 3) return STK_ERR_PARSE;
    char *end = nullptr;
    unsigned long tag = strtoul(words[0].c_str(), &end, 10);
    if (*end || words[0].empty()) return STK_ERR_PARSE;
    size_t colon = words[2].find(':');
    if (colon == std::string::npos) return STK_ERR_PARSE;
    // Splitting at the first colon turns "inline:a:b" into the method "inline" and the key "a:b".
    std::string method = words[2].substr(0, colon), key = words[2].substr(colon + 1);
    if (words[1].size() >= sizeof(out->suite) || method.size() >= sizeof(out->keyMethod) || key.size() >= sizeof(out->keyInfo))
        return STK_ERR_PARSE;
    out->tag = (uint32_t)tag;
    snprintf(out->suite, sizeof(out->suite), "%s", words[1].c_str());
    snprintf(out->keyMethod, sizeof(out->keyMethod), "%s", method.c_str());
    snprintf(out->keyInfo, sizeof(out->keyInfo), "%s", key.c_str());
    if (words.size() > 3 + 4) return STK_ERR_PARSE;  // more session parameters than the record holds
    for (size_t i = 3; i < words.size(); i++) {
        if (words[i].size() >= sizeof(out->sessionParams[0])) return STK_ERR_PARSE;
        // sessionParamCount starts at 0 because FindAttr cleared the record. The limit of seven
        // words above keeps this index between 0 and 3.
        snprintf(out->sessionParams[out->sessionParamCount++], sizeof(out->sessionParams[0]), "%s", words[i].c_str());
    }
    return STK_OK;
}

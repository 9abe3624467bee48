// Message, header, address, body, multipart and Content-Type objects on
// libosip2's parser and printer.
#include <algorithm>
#include <cstring>

#include "Internal.h"

namespace stk {

// Frees the URI only when the object owns it; a view into a message or leg leaves it to its
// holder. Unregistering makes the handle fail the Live lookup from now on.
Addr::~Addr() {
    if (owned && uri) osip_uri_free(uri);
    Unregister(this);
}

// The type picks the libosip2 free function, so it must always match what p really points at.
// Headers without a case of their own are freed as plain osip_header_t.
Hdr::~Hdr() {
    if (owned && p) {
        switch (type) {
        case STK_HDR_VIA: osip_via_free((osip_via_t *)p); break;
        case STK_HDR_CONTACT: osip_contact_free((osip_contact_t *)p); break;
        case STK_HDR_TO:
        case STK_HDR_FROM: osip_from_free((osip_from_t *)p); break;
        default: osip_header_free((osip_header_t *)p); break;
        }
    }
    Unregister(this);
}

CType::~CType() { Unregister(this); }
Body::~Body() { Unregister(this); }
Part::~Part() { Unregister(this); }

// The wrappers point into the libosip2 message, so they go first and the message after them.
Msg::~Msg() {
    hdrs.clear();
    addrs.clear();
    body.reset();
    if (m) osip_message_free(m);
    Unregister(this);
}

// Gives each header of the message one wrapper and so one handle: asking twice for the same header
// returns the same object. The message keeps the wrappers.
Hdr *Msg::Wrap(StkHeaderType_e type, void *ptr) {
    for (auto &h : hdrs)
        if (h->p == ptr && h->type == type) return h.get();
    auto h = std::make_unique<Hdr>();
    h->msg = this;
    h->type = type;
    h->p = ptr;
    Register(h.get(), Kind::Hdr);
    hdrs.push_back(std::move(h));
    return hdrs.back().get();
}

// The new object takes over m, and ~Msg frees it together with the message.
Msg *NewMsg(Stack *stack, osip_message_t *m) {
    auto *msg = new Msg;
    msg->stack = stack;
    msg->m = m;
    Register(msg, Kind::Msg);
    return msg;
}

void FreeMsg(Msg *msg) { delete msg; }

// Values are joined as stored, without adding quotes, so whoever stores one that needs quotes must
// include them. Type "text", subtype "plain" and a charset parameter give
// "text/plain;charset=UTF-8".
std::string CType::Text() const {
    std::string t = type + "/" + subtype;
    for (auto &p : params) t += ";" + p.first + "=" + p.second;
    return t;
}

// Everything is copied into strings, so the libosip2 object may be freed afterwards. Missing parts
// become empty strings, and parameters held before are dropped.
void CType::FromOsip(const osip_content_type_t *ct) {
    type = ct->type ? ct->type : "";
    subtype = ct->subtype ? ct->subtype : "";
    params.clear();
    for (int i = 0; i < osip_list_size(&ct->gen_params); i++) {
        auto *gp = (osip_generic_param_t *)osip_list_get(&ct->gen_params, i);
        params.emplace_back(gp->gname ? gp->gname : "", gp->gvalue ? gp->gvalue : "");
    }
}

// Gives the body a new Content-Type object (empty, or a copy) with its handle.
template <class... From>
static CType *NewCType(Body *b, const From &...from) {
    // The new object is built before the assignment destroys the old one, so the source of a copy
    // may even be the old one. Handles to the replaced Content-Type stop working.
    b->ctype = std::make_unique<CType>(from...);
    Register(b->ctype.get(), Kind::CType);
    return b->ctype.get();
}

// Looks a parameter up by name, ignoring case, and strips one pair of surrounding quotes: "abc" in
// quotes comes back as abc. A missing parameter and an empty one both give "".
static std::string ParamOf(const CType &ct, const char *name) {
    for (auto &p : ct.params)
        if (IEquals(p.first, name)) {
            std::string v = p.second;
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            return v;
        }
    return "";
}

// Carries the body object over into the libosip2 message, replacing its bodies and Content-Type.
// With no body object the message stays as it was parsed or built. It may run any number of times,
// since the old bodies are removed first.
void Msg::FlushBody() {
    if (!body) return;
    osip_list_special_free(&m->bodies, (void (*)(void *))osip_body_free);
    if (m->content_type) {
        osip_content_type_free(m->content_type);
        // Cleared because osip_message_set_content_type fills in an empty field only.
        m->content_type = nullptr;
    }
    // Parts take precedence: only a body without any is sent from its own text.
    if (body->parts.empty()) {
        if (body->ctype) osip_message_set_content_type(m, body->ctype->Text().c_str());
        if (!body->text.empty()) osip_message_set_body(m, body->text.data(), body->text.size());
        return;
    }
    // Multipart: libosip2 prints the parts between the boundary lines.
    if (!body->ctype) {
        CType *ct = NewCType(body.get());
        ct->type = "multipart";
        ct->subtype = "mixed";
    }
    // The parts cannot be told apart without a boundary. The one added here stays in the
    // Content-Type object, so later prints use the same one.
    if (ParamOf(*body->ctype, "boundary").empty()) body->ctype->params.emplace_back("boundary", "unique-boundary-1");
    osip_message_set_content_type(m, body->ctype->Text().c_str());
    for (auto &part : body->parts) {
        osip_body_t *b = nullptr;
        osip_body_init(&b);
        Body *pb = part->body.get();
        // Allocated with osip_malloc because osip_body_free releases it. The extra byte holds the
        // closing NUL and is not counted in length: "abc" takes 4 bytes with length 3.
        b->body = (char *)osip_malloc(pb->text.size() + 1);
        memcpy(b->body, pb->text.c_str(), pb->text.size() + 1);
        b->length = pb->text.size();
        if (pb->ctype) osip_body_set_contenttype(b, pb->ctype->Text().c_str());
        for (auto &h : part->headers) osip_body_set_header(b, h.first.c_str(), h.second.c_str());
        osip_list_add(&m->bodies, b, -1);
    }
}

// Brings the body up to date and prints the message. An empty string means that libosip2 could not
// print it, for instance because a required header is missing.
std::string PrintMsg(Msg *msg) {
    msg->FlushBody();
    // libosip2 keeps the text of an earlier print, and fields are changed here directly behind its
    // back. Without this call the old text could come out again.
    osip_message_force_update(msg->m);
    char *text = nullptr;
    size_t len = 0;
    if (osip_message_to_str(msg->m, &text, &len) != 0 || !text) return "";
    std::string out(text, len);
    osip_free(text);
    return out;
}

}  // namespace stk

using namespace stk;

static Msg *LiveMsg(StkMsg h) { return Live<Msg>(h, Kind::Msg); }
static Hdr *LiveHdr(StkHeader h) { return Live<Hdr>(h, Kind::Hdr); }
static Addr *LiveAddr(StkAddress h) { return Live<Addr>(h, Kind::Addr); }

#define NEED(p) \
    if (!(p)) return STK_ERR_NULL_PTR

// The handle of a URI inside a message, made on first use and kept in addrs.
static int WrapUri(Msg *msg, std::vector<std::unique_ptr<Addr>> &addrs, osip_uri_t *uri, StkAddress *out) {
    // A response has no request URI and a header not parsed yet has no URL; both end up here as
    // not found.
    if (!uri) return STK_ERR_NOT_FOUND;
    for (auto &a : addrs)
        if (a->uri == uri) {
            *out = reinterpret_cast<StkAddress>(a.get());
            return STK_OK;
        }
    auto a = std::make_unique<Addr>();
    a->msg = msg;
    a->uri = uri;
    // The URI belongs to the message or header around it, so ~Addr must not free it.
    a->owned = false;
    Register(a.get(), Kind::Addr);
    *out = reinterpret_cast<StkAddress>(a.get());
    addrs.push_back(std::move(a));
    return STK_OK;
}

// The index-th extension header of that name.
static osip_header_t *NamedAt(osip_message_t *m, const char *name, uint32_t index) {
    uint32_t seen = 0;
    for (int i = 0; i < osip_list_size(&m->headers); i++) {
        auto *hd = (osip_header_t *)osip_list_get(&m->headers, i);
        // The counter moves only when the name matches, because && stops before it otherwise. For
        // headers A, X, A and index 1, the first A is counted, X is skipped and the second A is
        // returned.
        if (hd->hname && IEquals(hd->hname, name) && seen++ == index) return hd;
    }
    return nullptr;
}

// Drops every name=value pair of that name.
static void EraseNamed(std::vector<std::pair<std::string, std::string>> &pairs, const std::string &name) {
    // Names are compared without regard to case, so "Boundary" goes along with "boundary". The
    // setters call this before adding, which keeps one pair per name.
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const auto &p) { return IEquals(p.first, name); }),
                pairs.end());
}

// Compared with case, as SIP methods are case-sensitive: "invite" gives STK_METHOD_OTHER. No
// method at all gives STK_METHOD_UNDEFINED.
static StkMethod_e MethodOf(const char *m) {
    static const struct {
        const char *name;
        StkMethod_e v;
    } k[] = {{"INVITE", STK_METHOD_INVITE}, {"ACK", STK_METHOD_ACK},         {"BYE", STK_METHOD_BYE},
             {"CANCEL", STK_METHOD_CANCEL}, {"REGISTER", STK_METHOD_REGISTER}, {"REFER", STK_METHOD_REFER},
             {"NOTIFY", STK_METHOD_NOTIFY}, {"PRACK", STK_METHOD_PRACK},     {"SUBSCRIBE", STK_METHOD_SUBSCRIBE}};
    if (!m) return STK_METHOD_UNDEFINED;
    for (auto &e : k)
        if (strcmp(m, e.name) == 0) return e.v;
    return STK_METHOD_OTHER;
}

// The reverse of MethodOf. Values without a fixed name, STK_METHOD_OTHER among them, give null,
// which the caller must handle.
static const char *MethodName(StkMethod_e m) {
    switch (m) {
    case STK_METHOD_INVITE: return "INVITE";
    case STK_METHOD_ACK: return "ACK";
    case STK_METHOD_BYE: return "BYE";
    case STK_METHOD_CANCEL: return "CANCEL";
    case STK_METHOD_REGISTER: return "REGISTER";
    case STK_METHOD_REFER: return "REFER";
    case STK_METHOD_NOTIFY: return "NOTIFY";
    case STK_METHOD_PRACK: return "PRACK";
    case STK_METHOD_SUBSCRIBE: return "SUBSCRIBE";
    default: return nullptr;
    }
}

int stk_msg_get_type(StkMsg h, StkMsgType_e *out) {
    Msg *msg = LiveMsg(h);
    NEED(out);
    if (!msg) return STK_ERR_NOT_FOUND;
    *out = MSG_IS_RESPONSE(msg->m) ? STK_MSG_RESPONSE : STK_MSG_REQUEST;
    return STK_OK;
}

int stk_msg_get_status(StkMsg h, uint16_t *out) {
    Msg *msg = LiveMsg(h);
    NEED(out);
    if (!msg) return STK_ERR_NOT_FOUND;
    if (!MSG_IS_RESPONSE(msg->m)) return STK_ERR_BAD_STATE;
    *out = (uint16_t)msg->m->status_code;
    return STK_OK;
}

int stk_msg_get_method(StkMsg h, StkMethod_e *out) {
    Msg *msg = LiveMsg(h);
    NEED(out);
    if (!msg) return STK_ERR_NOT_FOUND;
    if (!MSG_IS_REQUEST(msg->m)) return STK_ERR_BAD_STATE;
    *out = MethodOf(msg->m->sip_method);
    return STK_OK;
}

int stk_msg_get_method_text(StkMsg h, char *buf, size_t size, size_t *needed) {
    Msg *msg = LiveMsg(h);
    if (!msg) return STK_ERR_NOT_FOUND;
    if (!msg->m->sip_method) return STK_ERR_NOT_FOUND;
    return CopyOut(msg->m->sip_method, buf, size, needed);
}

int stk_msg_get_request_uri(StkMsg h, StkAddress *out) {
    Msg *msg = LiveMsg(h);
    NEED(out);
    if (!msg) return STK_ERR_NOT_FOUND;
    // The handle is kept in the message's own addrs, so it lives no longer than the message.
    return WrapUri(msg, msg->addrs, msg->m->req_uri, out);
}

// Headers that are reached here through the general extension list. NamedAt ignores case, so lower
// case is enough.
static const char *NamedHeader(StkHeaderType_e t) {
    switch (t) {
    case STK_HDR_EXPIRES: return "expires";
    case STK_HDR_RSEQ: return "rseq";
    case STK_HDR_REQUIRE: return "require";
    case STK_HDR_SUPPORTED: return "supported";
    case STK_HDR_CONTENT_DISPOSITION: return "content-disposition";
    default: return nullptr;
    }
}

// Finds a header in one of three ways: in a typed list by index, in a single field that exists
// only at index 0, or by name among the extension headers. The result is a wrapper on the header
// in place, so changes made through it change the message.
int stk_msg_get_header(StkMsg h, StkHeaderType_e type, uint32_t index, StkHeader *out) {
    Msg *msg = LiveMsg(h);
    NEED(out);
    if (!msg) return STK_ERR_NOT_FOUND;
    osip_message_t *m = msg->m;
    void *p = nullptr;
    osip_list_t *list = nullptr;
    switch (type) {
    case STK_HDR_VIA: list = &m->vias; break;
    case STK_HDR_CONTACT: list = &m->contacts; break;
    case STK_HDR_ALLOW: list = &m->allows; break;
    case STK_HDR_ROUTE: list = &m->routes; break;
    case STK_HDR_RECORD_ROUTE: list = &m->record_routes; break;
    case STK_HDR_TO: p = index == 0 ? m->to : nullptr; break;
    case STK_HDR_FROM: p = index == 0 ? m->from : nullptr; break;
    case STK_HDR_CONTENT_LENGTH: p = index == 0 ? m->content_length : nullptr; break;
    case STK_HDR_OTHER: return STK_ERR_BAD_PARAM;  // by name: stk_msg_find_other
    default: {
        const char *name = NamedHeader(type);
        if (!name) return STK_ERR_BAD_PARAM;
        p = NamedAt(m, name, index);
    }
    }
    if (list) p = (int)index < osip_list_size(list) ? osip_list_get(list, (int)index) : nullptr;
    if (!p) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkHeader>(msg->Wrap(type, p));
    return STK_OK;
}

int stk_msg_find_other(StkMsg h, const char *name, uint32_t index, StkHeader *out) {
    Msg *msg = LiveMsg(h);
    NEED(out);
    NEED(name);
    if (!msg) return STK_ERR_NOT_FOUND;
    osip_header_t *hd = NamedAt(msg->m, name, index);
    if (!hd) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkHeader>(msg->Wrap(STK_HDR_OTHER, hd));
    return STK_OK;
}

// The body exactly as received, taken from after the first blank line; "" for a message without
// received text.
static std::string RawBody(Msg *msg) {
    if (msg->raw.empty()) return "";
    size_t at = msg->raw.find("\r\n\r\n");
    if (at == std::string::npos) return "";
    std::string b = msg->raw.substr(at + 4);
    if (msg->m->content_length && msg->m->content_length->value) {
        long n = strtol(msg->m->content_length->value, nullptr, 10);
        // Content-Length can only shorten the body. With 10 bytes after the headers, a length of 4
        // keeps the first 4, while a length of 20 keeps all 10.
        if (n >= 0 && (size_t)n < b.size()) b.resize((size_t)n);
    }
    return b;
}

// The message's body object: built from the received text on first use.
static Body *BodyOf(Msg *msg) {
    // Once built, this object is the body: edits made through its handle are what later calls and
    // PrintMsg see.
    if (msg->body) return msg->body.get();
    std::string text = RawBody(msg);
    // A message without received text may still carry one body in libosip2's list. With several,
    // no single text is picked.
    if (text.empty() && osip_list_size(&msg->m->bodies) == 1) {
        auto *b = (osip_body_t *)osip_list_get(&msg->m->bodies, 0);
        text.assign(b->body, b->length);
    }
    // An empty body counts as no body, and the callers then answer STK_ERR_NOT_FOUND.
    if (text.empty()) return nullptr;
    msg->body = std::make_unique<Body>();
    Body *body = msg->body.get();
    body->msg = msg;
    body->text = text;
    Register(body, Kind::Body);
    if (msg->m->content_type) NewCType(body)->FromOsip(msg->m->content_type);
    return body;
}

int stk_msg_get_body_text(StkMsg h, char *buf, size_t size, size_t *needed) {
    Msg *msg = LiveMsg(h);
    if (!msg) return STK_ERR_NOT_FOUND;
    Body *b = BodyOf(msg);
    if (!b) return STK_ERR_NOT_FOUND;
    if (!b->parts.empty()) {
        // A body built of parts: print it as it will leave.
        std::string text = PrintMsg(msg);
        // Printing gives the whole message, so the headers and the 4 characters of the blank line
        // are cut off. As a side effect the parts have been written into the libosip2 message.
        size_t at = text.find("\r\n\r\n");
        return CopyOut(at == std::string::npos ? "" : text.substr(at + 4), buf, size, needed);
    }
    return CopyOut(b->text, buf, size, needed);
}

int stk_msg_get_body(StkMsg h, StkBody *out) {
    Msg *msg = LiveMsg(h);
    NEED(out);
    if (!msg) return STK_ERR_NOT_FOUND;
    Body *b = BodyOf(msg);
    if (!b) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkBody>(b);
    return STK_OK;
}

int stk_msg_get_content_length(StkMsg h, int32_t *out) {
    Msg *msg = LiveMsg(h);
    NEED(out);
    if (!msg) return STK_ERR_NOT_FOUND;
    if (!msg->m->content_length || !msg->m->content_length->value) {
        *out = -1;
        return STK_OK;
    }
    *out = (int32_t)strtol(msg->m->content_length->value, nullptr, 10);
    return STK_OK;
}

/* Extension headers. */

int stk_other_header_construct_in_msg(StkMsg h, StkHeader *out) {
    Msg *msg = LiveMsg(h);
    NEED(out);
    if (!msg) return STK_ERR_NOT_FOUND;
    osip_header_t *hd = nullptr;
    if (osip_header_init(&hd) != 0) return STK_ERR_OUT_OF_RESOURCES;
    // The header joins the message at once, still empty, so a name and a value should be set
    // before the message is printed. The message's list owns it; the wrapper only points at it.
    osip_list_add(&msg->m->headers, hd, -1);
    *out = reinterpret_cast<StkHeader>(msg->Wrap(STK_HDR_OTHER, hd));
    return STK_OK;
}

// The token characters of RFC 3261; an empty string is not a token. The cast keeps isalnum defined
// for bytes above 127.
static bool IsToken(const char *s) {
    if (!*s) return false;
    for (; *s; s++)
        if (!isalnum((unsigned char)*s) && !strchr("-.!%*_+`'~", *s)) return false;
    return true;
}

// Header values may not break the message: no CR or LF.
static bool IsLineSafe(const char *s) { return !strpbrk(s, "\r\n"); }

// Gives access to headers stored as plain name and value. The types listed have libosip2
// structures of their own, and casting those would misread memory, so a new type with its own
// structure must be added to the list.
static osip_header_t *OtherOf(StkHeader h) {
    Hdr *hd = LiveHdr(h);
    if (!hd || hd->type == STK_HDR_VIA || hd->type == STK_HDR_CONTACT || hd->type == STK_HDR_TO ||
        hd->type == STK_HDR_FROM || hd->type == STK_HDR_ALLOW || hd->type == STK_HDR_ROUTE ||
        hd->type == STK_HDR_RECORD_ROUTE || hd->type == STK_HDR_CONTENT_LENGTH)
        return nullptr;
    return (osip_header_t *)hd->p;
}

int stk_other_header_set_name(StkHeader h, const char *name) {
    NEED(name);
    osip_header_t *hd = OtherOf(h);
    if (!hd) return STK_ERR_NOT_FOUND;
    if (!IsToken(name)) return STK_ERR_BAD_PARAM;
    // Strings inside libosip2 objects are released and copied with its own functions, because
    // libosip2 frees them itself later.
    osip_free(hd->hname);
    hd->hname = osip_strdup(name);
    return STK_OK;
}

int stk_other_header_set_value(StkHeader h, const char *value) {
    NEED(value);
    osip_header_t *hd = OtherOf(h);
    if (!hd) return STK_ERR_NOT_FOUND;
    // A line break inside the value would end the header and start another one.
    if (!IsLineSafe(value)) return STK_ERR_BAD_PARAM;
    osip_free(hd->hvalue);
    hd->hvalue = osip_strdup(value);
    return STK_OK;
}

int stk_other_header_get_name(StkHeader h, char *buf, size_t size, size_t *needed) {
    osip_header_t *hd = OtherOf(h);
    if (!hd) return STK_ERR_NOT_FOUND;
    return CopyOut(hd->hname ? hd->hname : "", buf, size, needed);
}

// A received header's value as it stood on its line: the parser drops
// trailing blanks, which some peers' values end with.
static std::string ReceivedValue(const Msg *msg, const osip_header_t *hd) {
    std::string value = hd->hvalue ? hd->hvalue : "";
    // Without received text or a name there is no line to look up, so the parsed value is the
    // answer.
    if (!msg || msg->raw.empty() || !hd->hname) return value;
    uint32_t index = 0;
    for (int i = 0; i < osip_list_size(&msg->m->headers); i++) {
        auto *other = (osip_header_t *)osip_list_get(&msg->m->headers, i);
        if (other == hd) break;
        // Counts the headers of the same name before this one, so that the same occurrence can be
        // found in the raw text.
        index += other->hname && IEquals(other->hname, hd->hname);
    }
    const std::string name = hd->hname;
    size_t end = msg->raw.find("\r\n\r\n");
    // Starts at the end of the request or status line, so that line is never taken for a header,
    // and stops at the blank line before the body.
    for (size_t pos = msg->raw.find("\r\n"); pos < end; pos = msg->raw.find("\r\n", pos + 2)) {
        const size_t start = pos + 2, eol = std::min(msg->raw.find("\r\n", start), end);
        const std::string line = msg->raw.substr(start, eol - start);
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        size_t nameEnd = line.find_last_not_of(" \t", colon - 1);
        // The index counts down only on a matching name. For the second of two equal names it
        // starts at 1: the first match skips and leaves 0, and the second goes through.
        if (nameEnd == std::string::npos || !IEquals(line.substr(0, nameEnd + 1), name) || index-- != 0) continue;
        size_t v = line.find_first_not_of(" \t", colon + 1);
        std::string raw = v == std::string::npos ? "" : line.substr(v);
        // Only the trailing blanks may differ from what the parser kept.
        return raw.compare(0, value.size(), value) == 0 && raw.find_first_not_of(" \t", value.size()) == std::string::npos
                   ? raw
                   : value;
    }
    // Reached when no line matched. A value set since the message arrived does not match its old
    // line either, and the check above then returns it as it stands.
    return value;
}

int stk_other_header_get_value(StkHeader h, char *buf, size_t size, size_t *needed) {
    osip_header_t *hd = OtherOf(h);
    if (!hd) return STK_ERR_NOT_FOUND;
    return CopyOut(ReceivedValue(LiveHdr(h)->msg, hd), buf, size, needed);
}

/* Allow. */

int stk_allow_header_construct_in_msg(StkMsg h, StkHeader *out) {
    Msg *msg = LiveMsg(h);
    NEED(out);
    if (!msg) return STK_ERR_NOT_FOUND;
    osip_allow_t *a = nullptr;
    if (osip_allow_init(&a) != 0) return STK_ERR_OUT_OF_RESOURCES;
    // One Allow object holds one method, so a message that allows several gets one of these for
    // each.
    osip_list_add(&msg->m->allows, a, -1);
    *out = reinterpret_cast<StkHeader>(msg->Wrap(STK_HDR_ALLOW, a));
    return STK_OK;
}

static osip_allow_t *AllowOf(StkHeader h) {
    Hdr *hd = LiveHdr(h);
    return hd && hd->type == STK_HDR_ALLOW ? (osip_allow_t *)hd->p : nullptr;
}

int stk_allow_header_set_method(StkHeader h, StkMethod_e method, const char *methodText) {
    osip_allow_t *a = AllowOf(h);
    if (!a) return STK_ERR_NOT_FOUND;
    // methodText is read only for STK_METHOD_OTHER. A missing text is then a null-pointer error,
    // while a value without a known name is a bad parameter.
    const char *name = method == STK_METHOD_OTHER ? methodText : MethodName(method);
    if (!name) return method == STK_METHOD_OTHER ? STK_ERR_NULL_PTR : STK_ERR_BAD_PARAM;
    if (!IsToken(name)) return STK_ERR_BAD_PARAM;
    osip_free(a->value);
    a->value = osip_strdup(name);
    return STK_OK;
}

int stk_allow_header_get_method(StkHeader h, StkMethod_e *out) {
    osip_allow_t *a = AllowOf(h);
    NEED(out);
    if (!a) return STK_ERR_NOT_FOUND;
    *out = MethodOf(a->value);
    return STK_OK;
}

int stk_allow_header_get_method_text(StkHeader h, char *buf, size_t size, size_t *needed) {
    osip_allow_t *a = AllowOf(h);
    if (!a) return STK_ERR_NOT_FOUND;
    if (!a->value) return STK_ERR_NOT_FOUND;
    return CopyOut(a->value, buf, size, needed);
}

/* Via. */

static osip_via_t *ViaOf(StkHeader h) {
    Hdr *hd = LiveHdr(h);
    return hd && hd->type == STK_HDR_VIA ? (osip_via_t *)hd->p : nullptr;
}

// Changes the parameter in place if it is there and adds it otherwise, so no name appears twice. A
// null value leaves the bare name, as in ";rport".
static void SetViaParam(osip_via_t *v, const char *name, const char *value) {
    for (int i = 0; i < osip_list_size(&v->via_params); i++) {
        auto *gp = (osip_generic_param_t *)osip_list_get(&v->via_params, i);
        if (gp->gname && IEquals(gp->gname, name)) {
            osip_free(gp->gvalue);
            gp->gvalue = value ? osip_strdup(value) : nullptr;
            return;
        }
    }
    // libosip2 takes over both strings, so they are allocated copies and are not freed here.
    osip_via_param_add(v, osip_strdup(name), value ? osip_strdup(value) : nullptr);
}

int stk_via_set_host(StkHeader h, const char *host) {
    NEED(host);
    osip_via_t *v = ViaOf(h);
    if (!v) return STK_ERR_NOT_FOUND;
    // A blank, semicolon or comma would end the host early and turn the rest into parameters or a
    // second Via.
    if (!*host || !IsLineSafe(host) || strpbrk(host, " ;,")) return STK_ERR_BAD_PARAM;
    osip_free(v->host);
    v->host = osip_strdup(host);
    return STK_OK;
}

int stk_via_set_port(StkHeader h, uint16_t port) {
    osip_via_t *v = ViaOf(h);
    if (!v) return STK_ERR_NOT_FOUND;
    osip_free(v->port);
    // Port 0 removes the port, so the Via shows the host alone.
    v->port = port ? osip_strdup(std::to_string(port).c_str()) : nullptr;
    return STK_OK;
}

int stk_via_set_transport(StkHeader h, StkTransport_e transport) {
    osip_via_t *v = ViaOf(h);
    if (!v) return STK_ERR_NOT_FOUND;
    if (transport == STK_TRANSPORT_UNDEFINED) return STK_ERR_BAD_PARAM;
    osip_free(v->protocol);
    v->protocol = osip_strdup(TransportName(transport));
    return STK_OK;
}

int stk_via_set_received(StkHeader h, const char *addr) {
    NEED(addr);
    osip_via_t *v = ViaOf(h);
    if (!v) return STK_ERR_NOT_FOUND;
    if (!*addr || !IsLineSafe(addr) || strpbrk(addr, " ;,")) return STK_ERR_BAD_PARAM;
    SetViaParam(v, "received", addr);
    return STK_OK;
}

// A negative port writes rport without a value, the form a request uses to ask for it (RFC 3581);
// 0 to 65535 writes the number.
int stk_via_set_rport(StkHeader h, int32_t port) {
    osip_via_t *v = ViaOf(h);
    if (!v) return STK_ERR_NOT_FOUND;
    if (port > 65535) return STK_ERR_BAD_PARAM;
    // The temporary string lives until the call returns, and SetViaParam makes its own copy.
    SetViaParam(v, "rport", port < 0 ? nullptr : std::to_string(port).c_str());
    return STK_OK;
}

/* To/From. */

static osip_from_t *PartyOf(StkHeader h) {
    Hdr *hd = LiveHdr(h);
    return hd && (hd->type == STK_HDR_TO || hd->type == STK_HDR_FROM) ? (osip_from_t *)hd->p : nullptr;
}

// "To: <sip:..>" or "<sip:..>": the value part.
static const char *SkipHeaderName(const char *text, const char *const *names) {
    const char *colon = strchr(text, ':');
    // Text without a colon cannot start with a header name and is taken whole.
    if (!colon) return text;
    std::string name(text, colon);
    while (!name.empty() && isspace((unsigned char)name.back())) name.pop_back();
    // Only the listed names are cut off. In "sip:x@y" the text before the colon is "sip", which is
    // not in the list, so the URI stays whole; "To : <sip:x@y>" loses its name and blanks.
    for (const char *const *n = names; *n; n++)
        if (IEquals(name, *n)) {
            const char *v = colon + 1;
            while (*v == ' ' || *v == '\t') v++;
            return v;
        }
    return text;
}

// Replaces the content of a To or From header. The text is parsed into a new object first, so text
// that does not parse leaves the old value standing.
int stk_party_header_parse(StkHeader h, StkPartyKind_e kind, const char *text) {
    NEED(text);
    Hdr *hd = LiveHdr(h);
    if (!hd || (hd->type != STK_HDR_TO && hd->type != STK_HDR_FROM)) return STK_ERR_NOT_FOUND;
    if (kind != STK_PARTY_FROM && kind != STK_PARTY_TO) return STK_ERR_BAD_PARAM;
    if (!IsLineSafe(text)) return STK_ERR_PARSE;
    static const char *const names[] = {"To", "t", "From", "f", nullptr};
    osip_from_t *f = nullptr;
    osip_from_init(&f);
    if (osip_from_parse(f, SkipHeaderName(text, names)) != 0) {
        osip_from_free(f);
        return STK_ERR_PARSE;
    }
    // The address wrappers point into the party that is about to be freed. Address handles taken
    // from this header before stop working here.
    hd->addrs.clear();
    if (hd->msg) {
        osip_message_t *m = hd->msg->m;
        osip_from_t **slot = hd->type == STK_HDR_TO ? &m->to : &m->from;
        // The message holds the party too, so its field must change along with the wrapper. If the
        // field has moved on to another object, the wrapper is out of date and the new party is
        // thrown away.
        if (*slot == hd->p) {
            osip_from_free(*slot);
            *slot = f;
        } else {
            osip_from_free(f);
            return STK_ERR_BAD_STATE;
        }
    } else if (hd->p) {
        osip_from_free((osip_from_t *)hd->p);
    }
    hd->p = f;
    return STK_OK;
}

int stk_party_header_get_display_name(StkHeader h, char *buf, size_t size, size_t *needed) {
    osip_from_t *f = PartyOf(h);
    if (!f) return STK_ERR_NOT_FOUND;
    if (!f->displayname) return STK_ERR_NOT_FOUND;
    std::string d = f->displayname;
    // libosip2 keeps the quotes of a quoted display name; the caller gets the name without them.
    if (d.size() >= 2 && d.front() == '"' && d.back() == '"') d = d.substr(1, d.size() - 2);
    return CopyOut(d, buf, size, needed);
}

int stk_party_header_get_address(StkHeader h, StkAddress *out) {
    NEED(out);
    osip_from_t *f = PartyOf(h);
    if (!f) return STK_ERR_NOT_FOUND;
    Hdr *hd = LiveHdr(h);
    // The wrapper is stored with the header, not the message, so that parsing the header again can
    // drop it.
    return WrapUri(hd->msg, hd->addrs, f->url, out);
}

/* Contact. */

static Hdr *ContactHdr(StkHeader h) {
    Hdr *hd = LiveHdr(h);
    return hd && hd->type == STK_HDR_CONTACT ? hd : nullptr;
}

// Works like stk_party_header_parse, except that a message holds its contacts in a list, so the
// new one has to take the old one's place there.
int stk_contact_parse(StkHeader h, const char *text) {
    NEED(text);
    Hdr *hd = ContactHdr(h);
    if (!hd) return STK_ERR_NOT_FOUND;
    if (!IsLineSafe(text)) return STK_ERR_PARSE;
    static const char *const names[] = {"Contact", "m", nullptr};
    osip_contact_t *c = nullptr;
    osip_contact_init(&c);
    if (osip_contact_parse(c, SkipHeaderName(text, names)) != 0) {
        osip_contact_free(c);
        return STK_ERR_PARSE;
    }
    // Dropped before the contact they point into is freed.
    hd->addrs.clear();
    if (hd->msg) {
        int pos = osip_list_size(&hd->msg->m->contacts);
        for (int i = 0; i < pos; i++)
            if (osip_list_get(&hd->msg->m->contacts, i) == hd->p) {
                // osip_list_remove only unlinks the element, which is why the old contact is still
                // freed below. Adding at the same index keeps the order of the contacts.
                osip_list_remove(&hd->msg->m->contacts, i);
                osip_list_add(&hd->msg->m->contacts, c, i);
                break;
            }
        osip_contact_free((osip_contact_t *)hd->p);
    } else if (hd->p) {
        osip_contact_free((osip_contact_t *)hd->p);
    }
    hd->p = c;
    return STK_OK;
}

int stk_contact_get_address(StkHeader h, StkAddress *out) {
    NEED(out);
    Hdr *hd = ContactHdr(h);
    if (!hd || !hd->p) return STK_ERR_NOT_FOUND;
    return WrapUri(hd->msg, hd->addrs, ((osip_contact_t *)hd->p)->url, out);
}

int stk_contact_get_expires(StkHeader h, int32_t *out) {
    NEED(out);
    Hdr *hd = ContactHdr(h);
    if (!hd || !hd->p) return STK_ERR_NOT_FOUND;
    osip_generic_param_t *gp = nullptr;
    // Reads the expires parameter of this contact, not the Expires header. Without the parameter
    // the result is -1.
    osip_contact_param_get_byname((osip_contact_t *)hd->p, (char *)"expires", &gp);
    *out = gp && gp->gvalue ? (int32_t)strtol(gp->gvalue, nullptr, 10) : -1;
    return STK_OK;
}

/* Expires. */

static osip_header_t *ExpiresOf(StkHeader h) {
    Hdr *hd = LiveHdr(h);
    return hd && hd->type == STK_HDR_EXPIRES ? (osip_header_t *)hd->p : nullptr;
}

int stk_expires_parse(StkHeader h, const char *text) {
    NEED(text);
    osip_header_t *e = ExpiresOf(h);
    if (!e) return STK_ERR_NOT_FOUND;
    static const char *const names[] = {"Expires", nullptr};
    const char *v = SkipHeaderName(text, names);
    char *end = nullptr;
    unsigned long n = strtoul(v, &end, 10);
    // The whole text must be a number that fits 32 bits: empty text, "60s" and 4294967296 are all
    // refused.
    if (end == v || *end || n > 0xffffffffUL) return STK_ERR_PARSE;
    osip_free(e->hvalue);
    // Stored in plain decimal form, so "0060" becomes "60".
    e->hvalue = osip_strdup(std::to_string(n).c_str());
    return STK_OK;
}

int stk_expires_set_seconds(StkHeader h, uint32_t seconds) {
    osip_header_t *e = ExpiresOf(h);
    if (!e) return STK_ERR_NOT_FOUND;
    osip_free(e->hvalue);
    e->hvalue = osip_strdup(std::to_string(seconds).c_str());
    return STK_OK;
}

int stk_expires_get_seconds(StkHeader h, uint32_t *out) {
    NEED(out);
    osip_header_t *e = ExpiresOf(h);
    if (!e) return STK_ERR_NOT_FOUND;
    if (!e->hvalue) return STK_ERR_NOT_FOUND;
    char *end = nullptr;
    unsigned long n = strtoul(e->hvalue, &end, 10);
    // Reading is more lenient than stk_expires_parse: text after the digits is ignored, and only a
    // value without leading digits fails.
    if (end == e->hvalue) return STK_ERR_PARSE;
    *out = (uint32_t)n;
    return STK_OK;
}

/* SIP URIs. */

int stk_addr_parse(StkAddress h, const char *text) {
    NEED(text);
    Addr *a = LiveAddr(h);
    if (!a) return STK_ERR_NOT_FOUND;
    if (!IsLineSafe(text)) return STK_ERR_PARSE;
    std::string t = text;
    // Angle brackets belong to a header, not to the URI, so one surrounding pair is accepted and
    // removed.
    if (t.size() >= 2 && t.front() == '<' && t.back() == '>') t = t.substr(1, t.size() - 2);
    osip_uri_t *u = nullptr;
    osip_uri_init(&u);
    // A URI without a host is refused even if libosip2 accepts it, tel URIs included.
    if (osip_uri_parse(u, t.c_str()) != 0 || !u->host) {
        osip_uri_free(u);
        return STK_ERR_PARSE;
    }
    if (a->owned) {
        osip_uri_free(a->uri);
        a->uri = u;
        return STK_OK;
    }
    // A URI inside a message: swap the contents in place so the message keeps it.
    osip_uri_t tmp = *a->uri;
    *a->uri = *u;
    *u = tmp;
    // After the swap u holds the old contents, so this frees those. The URI keeps its address, and
    // pointers to it from the header stay good.
    osip_uri_free(u);
    return STK_OK;
}

int stk_addr_get_user(StkAddress h, char *buf, size_t size, size_t *needed) {
    Addr *a = LiveAddr(h);
    if (!a || !a->uri) return STK_ERR_NOT_FOUND;
    if (!a->uri->username) return STK_ERR_NOT_FOUND;
    return CopyOut(a->uri->username, buf, size, needed);
}

int stk_addr_get_host(StkAddress h, char *buf, size_t size, size_t *needed) {
    Addr *a = LiveAddr(h);
    if (!a || !a->uri) return STK_ERR_NOT_FOUND;
    if (!a->uri->host) return STK_ERR_NOT_FOUND;
    return CopyOut(a->uri->host, buf, size, needed);
}

int stk_addr_get_port(StkAddress h, int32_t *out) {
    NEED(out);
    Addr *a = LiveAddr(h);
    if (!a || !a->uri) return STK_ERR_NOT_FOUND;
    *out = a->uri->port ? (int32_t)strtol(a->uri->port, nullptr, 10) : -1;
    return STK_OK;
}

// Sets, replaces or, for STK_TRANSPORT_UNDEFINED, removes the transport parameter. Removing one
// that is not there also succeeds.
int stk_addr_set_transport(StkAddress h, StkTransport_e transport) {
    Addr *a = LiveAddr(h);
    if (!a || !a->uri) return STK_ERR_NOT_FOUND;
    osip_uri_param_t *p = nullptr;
    osip_uri_uparam_get_byname(a->uri, (char *)"transport", &p);
    if (transport == STK_TRANSPORT_UNDEFINED) {
        if (p) {
            for (int i = 0; i < osip_list_size(&a->uri->url_params); i++)
                if (osip_list_get(&a->uri->url_params, i) == p) {
                    // Unlinking does not free the parameter, so both steps are needed. The loop
                    // ends at once because the list has just changed.
                    osip_list_remove(&a->uri->url_params, i);
                    osip_uri_param_free(p);
                    break;
                }
        }
        return STK_OK;
    }
    std::string v = Lower(TransportName(transport));
    if (p) {
        osip_free(p->gvalue);
        p->gvalue = osip_strdup(v.c_str());
    } else {
        // libosip2 takes over both strings, hence the copies.
        osip_uri_uparam_add(a->uri, osip_strdup("transport"), osip_strdup(v.c_str()));
    }
    return STK_OK;
}

int stk_addr_get_transport(StkAddress h, StkTransport_e *out) {
    NEED(out);
    Addr *a = LiveAddr(h);
    if (!a || !a->uri) return STK_ERR_NOT_FOUND;
    osip_uri_param_t *p = nullptr;
    osip_uri_uparam_get_byname(a->uri, (char *)"transport", &p);
    *out = p && p->gvalue ? TransportFromName(p->gvalue) : STK_TRANSPORT_UNDEFINED;
    return STK_OK;
}

// Lists the URI parameters other than transport, which has its own getter. Parameters
// transport=tcp, lr and maddr=x come out as "lr;maddr=x", with no leading semicolon.
int stk_addr_get_other_params(StkAddress h, char *buf, size_t size, size_t *needed) {
    Addr *a = LiveAddr(h);
    if (!a || !a->uri) return STK_ERR_NOT_FOUND;
    std::string out;
    for (int i = 0; i < osip_list_size(&a->uri->url_params); i++) {
        auto *p = (osip_uri_param_t *)osip_list_get(&a->uri->url_params, i);
        if (!p->gname || IEquals(p->gname, "transport")) continue;
        if (!out.empty()) out += ";";
        out += p->gname;
        if (p->gvalue) out += std::string("=") + p->gvalue;
    }
    return CopyOut(out, buf, size, needed);
}

/* Bodies and Content-Type. */

static Body *LiveBody(StkBody h) { return Live<Body>(h, Kind::Body); }
static CType *LiveCType(StkContentType h) { return Live<CType>(h, Kind::CType); }

int stk_body_construct_in_msg(StkMsg h, StkBody *out) {
    Msg *msg = LiveMsg(h);
    NEED(out);
    if (!msg) return STK_ERR_NOT_FOUND;
    // An existing body object is destroyed here, along with its parts and Content-Type, and their
    // handles stop working.
    msg->body = std::make_unique<Body>();
    msg->body->msg = msg;
    Register(msg->body.get(), Kind::Body);
    *out = reinterpret_cast<StkBody>(msg->body.get());
    return STK_OK;
}

int stk_body_set_text(StkBody h, const char *text) {
    NEED(text);
    Body *b = LiveBody(h);
    if (!b) return STK_ERR_NOT_FOUND;
    b->text = text;
    // The text replaces the parts. If they stayed, FlushBody would send them and ignore the text.
    b->parts.clear();
    return STK_OK;
}

int stk_body_get_text(StkBody h, char *buf, size_t size, size_t *needed) {
    Body *b = LiveBody(h);
    if (!b) return STK_ERR_NOT_FOUND;
    // Only a body that sits directly in a message has msg set. Its parts are printed as they would
    // be sent, boundary lines included.
    if (!b->parts.empty() && b->msg) return stk_msg_get_body_text(reinterpret_cast<StkMsg>(b->msg), buf, size, needed);
    return CopyOut(b->text, buf, size, needed);
}

int stk_body_get_content_type(StkBody h, StkContentType *out) {
    NEED(out);
    Body *b = LiveBody(h);
    if (!b) return STK_ERR_NOT_FOUND;
    if (!b->ctype) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkContentType>(b->ctype.get());
    return STK_OK;
}

int stk_body_set_content_type(StkBody h, StkContentType ct) {
    Body *b = LiveBody(h);
    CType *c = LiveCType(ct);
    if (!b || !c) return STK_ERR_NOT_FOUND;
    // Setting the body's own Content-Type again would replace the object and end the handle the
    // caller has just used.
    if (b->ctype.get() == c) return STK_OK;
    // The body gets a copy, so later changes through ct do not reach it.
    NewCType(b, *c);
    return STK_OK;
}

int stk_ctype_construct_in_body(StkBody h, StkContentType *out) {
    NEED(out);
    Body *b = LiveBody(h);
    if (!b) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkContentType>(NewCType(b));
    return STK_OK;
}

// Indexed by the StkMediaType_e value, from STK_MEDIA_TEXT at 0 to STK_MEDIA_MESSAGE, so the order
// must follow the enum. kSubtypeNames depends on StkMediaSubtype_e in the same way.
static const char *const kMediaNames[] = {"text", "image", "audio", "video", "application", "multipart", "message"};
static const char *const kSubtypeNames[] = {"plain", "sdp", "isup", "qsig", "mixed", "alternative", "digest", "related"};

int stk_ctype_set_media_type(StkContentType h, StkMediaType_e type, const char *text) {
    CType *c = LiveCType(h);
    if (!c) return STK_ERR_NOT_FOUND;
    if (type == STK_MEDIA_OTHER) {
        if (!text) return STK_ERR_NULL_PTR;
        if (!IsToken(text)) return STK_ERR_BAD_PARAM;
        c->type = text;
        return STK_OK;
    }
    if (type < STK_MEDIA_TEXT || type > STK_MEDIA_MESSAGE) return STK_ERR_BAD_PARAM;
    c->type = kMediaNames[type];
    return STK_OK;
}

// A known subtype comes from the table. With STK_SUBTYPE_OTHER the text may carry parameters after
// the subtype, which are merged into those already there.
int stk_ctype_set_subtype(StkContentType h, StkMediaSubtype_e subtype, const char *text) {
    CType *c = LiveCType(h);
    if (!c) return STK_ERR_NOT_FOUND;
    if (subtype == STK_SUBTYPE_OTHER) {
        if (!text) return STK_ERR_NULL_PTR;
        if (!*text || !IsLineSafe(text)) return STK_ERR_BAD_PARAM;
        // "plain; charset=UTF-8": the subtype and its parameters.
        std::string t = text;
        size_t semi = t.find(';');
        std::string sub = t.substr(0, semi);
        while (!sub.empty() && isspace((unsigned char)sub.back())) sub.pop_back();
        if (!IsToken(sub.c_str())) return STK_ERR_BAD_PARAM;
        c->subtype = sub;
        // For "plain; charset=UTF-8" semi is 5 and no further semicolon follows, so the piece is "
        // charset=UTF-8". Trimmed and split at the equals sign it gives charset and UTF-8, and the
        // loop ends.
        while (semi != std::string::npos) {
            size_t next = t.find(';', semi + 1);
            std::string p = t.substr(semi + 1, next == std::string::npos ? std::string::npos : next - semi - 1);
            size_t b = p.find_first_not_of(" \t");
            p = b == std::string::npos ? "" : p.substr(b);
            size_t eq = p.find('=');
            // Empty pieces, as from a trailing semicolon, are skipped.
            if (!p.empty()) {
                std::string name = p.substr(0, eq), value = eq == std::string::npos ? "" : p.substr(eq + 1);
                // A parameter given again replaces the earlier value; parameters the text does not
                // name are kept.
                EraseNamed(c->params, name);
                c->params.emplace_back(name, value);
            }
            semi = next;
        }
        return STK_OK;
    }
    if (subtype < STK_SUBTYPE_PLAIN || subtype > STK_SUBTYPE_RELATED) return STK_ERR_BAD_PARAM;
    c->subtype = kSubtypeNames[subtype];
    return STK_OK;
}

int stk_ctype_set_boundary(StkContentType h, const char *boundary) {
    NEED(boundary);
    CType *c = LiveCType(h);
    if (!c) return STK_ERR_NOT_FOUND;
    // 70 characters is the limit of RFC 2046. Quotes, semicolons and line breaks would end the
    // value early in the header.
    if (!*boundary || strlen(boundary) > 70 || strpbrk(boundary, "\r\n\";")) return STK_ERR_BAD_PARAM;
    EraseNamed(c->params, "boundary");
    std::string b = boundary;
    // Characters that are special in a header parameter need quotes: a=b is stored as "a=b" with
    // its quotes, and ParamOf takes them off again when the body is parsed.
    if (b.find_first_of(" ()<>@,:/[]?=") != std::string::npos) b = "\"" + b + "\"";
    c->params.emplace_back("boundary", b);
    return STK_OK;
}

int stk_ctype_get_media_type(StkContentType h, StkMediaType_e *out) {
    NEED(out);
    CType *c = LiveCType(h);
    if (!c) return STK_ERR_NOT_FOUND;
    *out = c->type.empty() ? STK_MEDIA_UNDEFINED : STK_MEDIA_OTHER;
    // The result starts as undefined or other, and a match in the table, ignoring case, overrides
    // it.
    for (int i = 0; i <= STK_MEDIA_MESSAGE; i++)
        if (IEquals(c->type, kMediaNames[i])) *out = (StkMediaType_e)i;
    return STK_OK;
}

int stk_ctype_get_subtype(StkContentType h, StkMediaSubtype_e *out) {
    NEED(out);
    CType *c = LiveCType(h);
    if (!c) return STK_ERR_NOT_FOUND;
    *out = c->subtype.empty() ? STK_SUBTYPE_UNDEFINED : STK_SUBTYPE_OTHER;
    for (int i = 0; i <= STK_SUBTYPE_RELATED; i++)
        if (IEquals(c->subtype, kSubtypeNames[i])) *out = (StkMediaSubtype_e)i;
    return STK_OK;
}

int stk_ctype_get_subtype_text(StkContentType h, char *buf, size_t size, size_t *needed) {
    CType *c = LiveCType(h);
    if (!c) return STK_ERR_NOT_FOUND;
    if (c->subtype.empty()) return STK_ERR_NOT_FOUND;
    return CopyOut(c->subtype, buf, size, needed);
}

/* Multipart. */

static std::unique_ptr<Part> NewPart() {
    auto p = std::make_unique<Part>();
    p->body = std::make_unique<Body>();
    // Marks this body as a part's body, which is how stk_body_add_part recognises and refuses
    // nesting.
    p->body->part = p.get();
    Register(p.get(), Kind::Part);
    // Registered as a normal body as well, so the stk_body calls work on a part's body.
    Register(p->body.get(), Kind::Body);
    return p;
}

// Splits the text of a multipart body into part objects. Afterwards the body prints from its
// parts, so changes to them take effect when the message is sent.
int stk_body_parse_parts(StkBody h) {
    Body *b = LiveBody(h);
    if (!b) return STK_ERR_NOT_FOUND;
    if (!b->ctype || !IEquals(b->ctype->type, "multipart")) return STK_ERR_BAD_STATE;
    std::string boundary = ParamOf(*b->ctype, "boundary");
    if (boundary.empty()) return STK_ERR_PARSE;
    // Let libosip2 split the parts: a scratch message carries the body.
    std::string scratch = "MESSAGE sip:x@invalid SIP/2.0\r\nContent-Type: " + b->ctype->Text() +
                          "\r\nContent-Length: " + std::to_string(b->text.size()) + "\r\n\r\n" + b->text;
    osip_message_t *m = nullptr;
    osip_message_init(&m);
    int rv = osip_message_parse(m, scratch.data(), scratch.size());
    // On failure the parts the body had before are still there; they are cleared only once the new
    // ones are known to exist.
    if (rv != 0 || osip_list_size(&m->bodies) == 0) {
        osip_message_free(m);
        return STK_ERR_PARSE;
    }
    b->parts.clear();
    for (int i = 0; i < osip_list_size(&m->bodies); i++) {
        auto *ob = (osip_body_t *)osip_list_get(&m->bodies, i);
        b->parts.push_back(NewPart());
        Part *p = b->parts.back().get();
        // A part may be empty, with no text in libosip2's object.
        p->body->text.assign(ob->body ? ob->body : "", ob->body ? ob->length : 0);
        if (ob->content_type) NewCType(p->body.get())->FromOsip(ob->content_type);
        for (int j = 0; ob->headers && j < osip_list_size(ob->headers); j++) {
            auto *hd = (osip_header_t *)osip_list_get(ob->headers, j);
            if (hd->hname) p->headers.emplace_back(hd->hname, hd->hvalue ? hd->hvalue : "");
        }
    }
    // Texts, types and headers have all been copied into the parts, so the scratch message can go.
    osip_message_free(m);
    return STK_OK;
}

int stk_body_get_part(StkBody h, uint32_t index, StkBodyPart *out) {
    NEED(out);
    Body *b = LiveBody(h);
    if (!b) return STK_ERR_NOT_FOUND;
    if (index >= b->parts.size()) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkBodyPart>(b->parts[index].get());
    return STK_OK;
}

int stk_body_add_part(StkBody h, int32_t atTail, StkBodyPart *out) {
    NEED(out);
    Body *b = LiveBody(h);
    if (!b) return STK_ERR_NOT_FOUND;
    if (b->part) return STK_ERR_NOT_SUPPORTED;  // no nested multiparts
    // Parts are held by pointer, so inserting one, even at the front, leaves the handles of the
    // others good; only their indexes shift.
    Part *p = b->parts.insert(atTail ? b->parts.end() : b->parts.begin(), NewPart())->get();
    *out = reinterpret_cast<StkBodyPart>(p);
    return STK_OK;
}

int stk_part_set_text(StkBodyPart h, const char *text) {
    NEED(text);
    Part *p = Live<Part>(h, Kind::Part);
    if (!p) return STK_ERR_NOT_FOUND;
    p->body->text = text;
    return STK_OK;
}

int stk_part_get_text(StkBodyPart h, char *buf, size_t size, size_t *needed) {
    Part *p = Live<Part>(h, Kind::Part);
    if (!p) return STK_ERR_NOT_FOUND;
    return CopyOut(p->body->text, buf, size, needed);
}

int stk_part_get_body(StkBodyPart h, StkBody *out) {
    NEED(out);
    Part *p = Live<Part>(h, Kind::Part);
    if (!p) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkBody>(p->body.get());
    return STK_OK;
}

int stk_part_set_disposition(StkBodyPart h, StkDisposition_e type, StkHandling_e handling) {
    Part *p = Live<Part>(h, Kind::Part);
    if (!p) return STK_ERR_NOT_FOUND;
    // Indexed by StkDisposition_e, so the order must follow the enum from STK_DISPOSITION_RENDER
    // on.
    static const char *const names[] = {"render", "session", "icon", "alert", "signal"};
    if (type < STK_DISPOSITION_RENDER || type > STK_DISPOSITION_SIGNAL) return STK_ERR_BAD_PARAM;
    if (handling != STK_HANDLING_OPTIONAL && handling != STK_HANDLING_REQUIRED) return STK_ERR_BAD_PARAM;
    // Removes an earlier disposition first, including one that came from stk_body_parse_parts.
    // STK_DISPOSITION_SESSION with STK_HANDLING_REQUIRED then gives "session;handling=required".
    EraseNamed(p->headers, "Content-Disposition");
    p->headers.emplace_back("Content-Disposition", std::string(names[type]) + ";handling=" +
                                                       (handling == STK_HANDLING_REQUIRED ? "required" : "optional"));
    return STK_OK;
}

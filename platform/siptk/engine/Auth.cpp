// Digest authentication of challenged requests (RFC 2617 / RFC 7616, MD5
// and MD5-sess, qop "auth" or none). Credentials and every hash come from
// the application's authenticator handlers; nothing secret is kept here.
#include <cstring>

#include "Internal.h"
#include "phonesys/SysLog.h"

namespace stk {

namespace {

// A pool of the engine's own for the handlers' inputs and outputs.
struct Scratch {
    // Starts as null so that the destructor and Md5 can tell a pool that was never made.
    StkPool pool = nullptr;
    Scratch() { stk_pool_construct(512, 16, nullptr, 0, "digest", &pool); }
    ~Scratch() {
        if (pool) stk_pool_destruct(pool);
    }
    // The destructor gives the pool back, so a copy would destroy the same pool a second time.
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    // Stores the text with its closing NUL, hence size + 1. A failed append is told by a null
    // page, which callers test before they use the reference.
    StkPoolRef Put(const std::string &text) {
        StkPoolRef ref{pool, nullptr, 0};
        if (stk_pool_append(&ref, text.c_str(), text.size() + 1) != STK_OK) ref.page = nullptr;
        return ref;
    }
    StkPoolRef Empty() { return StkPoolRef{pool, nullptr, 0}; }
    // Gets a text of unknown length in two steps. The one-byte probe has room only for an empty
    // text; a longer one gives "too small" and the size needed for the second copy. False when the
    // page is null, which is how Empty() hands it out, so a handler that wrote nothing is noticed.
    static bool Read(const StkPoolRef &ref, std::string *out) {
        if (!ref.page) return false;
        size_t needed = 0;
        char probe[1];
        int rv = stk_pool_copy_out(&ref, probe, sizeof probe, &needed);
        if (rv == STK_OK) {
            out->clear();
            return true;
        }
        if (rv != STK_ERR_BUFFER_TOO_SMALL) return false;
        std::vector<char> buf(needed);
        if (stk_pool_copy_out(&ref, buf.data(), buf.size(), nullptr) != STK_OK) return false;
        out->assign(buf.data());
        return true;
    }
};

// MD5 of text as 32 lowercase hex characters, by the application's handler.
bool Md5(Stack *s, Scratch &scratch, const std::string &text, std::string *hex) {
    if (!s->authH.md5 || !scratch.pool) return false;
    StkPoolRef in = scratch.Put(text);
    StkPoolRef out = scratch.Empty();
    if (!in.page) return false;
    s->authH.md5(reinterpret_cast<StkAuthMgr>(&s->authMgr), &in, (uint32_t)text.size(), &out);
    if (!Scratch::Read(out, hex) || hex->size() != 32) return false;
    return hex->find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A quoted-string of a challenge without its quotes and escapes.
std::string Unquote(const char *v) {
    // A header the challenge does not have arrives as null and gives an empty text.
    if (!v) return "";
    std::string s = v;
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return s;
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); i++) {
        // The character after a backslash is taken as it is, so a\"b inside the quotes gives a"b.
        // The bound keeps the closing quote out: a lone backslash just before it stays as a
        // character.
        if (s[i] == '\\' && i + 2 < s.size()) i++;
        out += s[i];
    }
    return out;
}

// Text as a quoted-string.
std::string Quote(const std::string &v) {
    std::string out = "\"";
    for (char c : v) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}


struct Challenge {
    std::string realm, nonce, opaque, algorithm, qop;
    // Tells an empty opaque from none at all, since one that was sent has to be returned even when
    // empty.
    bool haveOpaque = false;
    bool stale = false;
};

// The first challenge of the list this phone can answer.
bool PickChallenge(osip_list_t *list, Challenge *out) {
    for (int i = 0; i < osip_list_size(list); i++) {
        auto *w = (osip_www_authenticate_t *)osip_list_get(list, i);
        if (!w || !w->auth_type || !IEquals(w->auth_type, "Digest") || !w->nonce) continue;
        Challenge c;
        c.algorithm = w->algorithm ? Unquote(w->algorithm) : "MD5";
        if (!IEquals(c.algorithm, "MD5") && !IEquals(c.algorithm, "MD5-sess")) continue;
        if (w->qop_options) {
            // HasToken compares whole list entries, so "auth-int" alone does not pass as "auth",
            // while "auth-int, auth" does. A challenge without qop is accepted too and leaves
            // c.qop empty, which selects the older form of the hash.
            if (!HasToken(Unquote(w->qop_options), "auth")) continue;  // auth-int only
            c.qop = "auth";
        }
        c.realm = Unquote(w->realm);
        c.nonce = Unquote(w->nonce);
        c.haveOpaque = w->opaque != nullptr;
        c.opaque = Unquote(w->opaque);
        c.stale = w->stale && IEquals(Unquote(w->stale), "true");
        *out = c;
        return true;
    }
    return false;
}

}  // namespace

bool HasToken(const std::string &list, const char *token) {
    size_t pos = 0;
    // An end at the list's size sets pos one past it, which stops the loop. An empty list gives
    // one blank entry, and blank entries never match.
    while (pos <= list.size()) {
        size_t end = list.find(',', pos);
        if (end == std::string::npos) end = list.size();
        std::string t = list.substr(pos, end - pos);
        size_t b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
        if (b != std::string::npos && IEquals(t.substr(b, e - b + 1), token)) return true;
        pos = end + 1;
    }
    return false;
}

// Returns an empty text when any of the hashes fails, and DigestAnswer takes that as its error.
// Every step depends on the one before it, so no later hash is tried.
std::string DigestResponse(Stack *s, const DigestInput &in) {
    Scratch scratch;
    std::string ha1, ha2, response;
    if (!Md5(s, scratch, in.user + ":" + in.realm + ":" + in.password, &ha1)) return "";
    // The session form hashes the first result again with the nonce and cnonce. The argument is
    // built from the old ha1 before Md5 writes the new one into the same string.
    if (IEquals(in.algorithm, "MD5-sess") && !Md5(s, scratch, ha1 + ":" + in.nonce + ":" + in.cnonce, &ha1))
        return "";
    if (!Md5(s, scratch, in.method + ":" + in.uri, &ha2)) return "";
    // Eight hex digits and the closing NUL: a count of 1 reads 00000001. DigestAnswer writes nc
    // into the header in the same form, and the two must agree because the server hashes the
    // header's text.
    char nc[9];
    snprintf(nc, sizeof nc, "%08x", in.nc);
    std::string text = in.qop.empty() ? ha1 + ":" + in.nonce + ":" + ha2
                                      : ha1 + ":" + in.nonce + ":" + nc + ":" + in.cnonce + ":" + in.qop + ":" + ha2;
    if (!Md5(s, scratch, text, &response)) return "";
    return response;
}

// Makes the header that answers a 401 or 407: picks a challenge, asks the application for user and
// password, counts the nonce and has DigestResponse do the hashes. name and value are written only
// when it returns STK_OK.
int DigestAnswer(Stack *s, void *obj, StkAuthObjKind_e kind, Msg *challenge, const std::string &method,
                 const std::string &uri, NonceCounts *counts, std::string *name, std::string *value) {
    if (!challenge || !challenge->m || !MSG_IS_RESPONSE(challenge->m)) return STK_ERR_BAD_STATE;
    int code = challenge->m->status_code;
    if (code != 401 && code != 407) return STK_ERR_BAD_STATE;
    Challenge c;
    if (!PickChallenge(code == 401 ? &challenge->m->www_authenticates : &challenge->m->proxy_authenticates, &c)) {
        SysLog("siptk: no challenge of the %d can be answered (MD5 digest only)", code);
        return STK_ERR_NOT_SUPPORTED;
    }
    if (!s->authH.getSharedSecret || !s->authH.md5) return STK_ERR_NOT_SUPPORTED;

    DigestInput in;
    {
        Scratch scratch;
        StkPoolRef realm = scratch.Put(c.realm);
        StkPoolRef user = scratch.Empty(), password = scratch.Empty();
        s->authH.getSharedSecret(reinterpret_cast<StkAuthMgr>(&s->authMgr), obj, kind, &realm, &user, &password);
        if (!Scratch::Read(user, &in.user) || !Scratch::Read(password, &in.password)) {
            SysLog("siptk: no credentials for the challenge");
            return STK_ERR_NOT_SUPPORTED;
        }
        // Quote escapes only quotes and backslashes, so a line break in the name would end the
        // header line and start another one.
        if (in.user.find_first_of("\r\n") != std::string::npos) {
            SysLog("siptk: user name with a line break refused");
            return STK_ERR_BAD_PARAM;
        }
    }
    in.realm = c.realm;
    in.nonce = c.nonce;
    in.algorithm = c.algorithm;
    in.qop = c.qop;
    in.method = method;
    in.uri = uri;
    // MD5-sess needs the cnonce even without qop, since it goes into the first hash. With plain
    // MD5 and no qop it stays empty and is left out of the header below.
    if (!c.qop.empty() || IEquals(c.algorithm, "MD5-sess")) in.cnonce = RandomToken(16);
    if (counts) {
        if (c.stale) counts->clear();  // a fresh nonce starts a new count
        // A nonce not seen before enters the map as 0 and becomes 1; a second request with the
        // same nonce sends 2. The count must rise with each use, as servers may refuse a repeated
        // one.
        in.nc = ++(*counts)[c.nonce];
    }
    std::string response = DigestResponse(s, in);
    in.password.assign(in.password.size(), '\0');
    if (response.empty()) return STK_ERR_UNDEFINED;

    // Realm and nonce were stored without their escapes, so Quote puts them back. The hash uses
    // the plain text, the header the quoted one. The response needs no escaping, as Md5 lets only
    // hex digits through.
    std::string v = "Digest username=" + Quote(in.user) + ", realm=" + Quote(c.realm) + ", nonce=" + Quote(c.nonce) +
                    ", uri=" + Quote(uri) + ", response=\"" + response + "\", algorithm=" + c.algorithm;
    if (!in.cnonce.empty()) v += ", cnonce=\"" + in.cnonce + "\"";
    if (c.haveOpaque) v += ", opaque=" + Quote(c.opaque);
    if (!c.qop.empty()) {
        char nc[9];
        snprintf(nc, sizeof nc, "%08x", in.nc);
        v += ", qop=" + c.qop + ", nc=" + nc;
    }
    *name = code == 401 ? "Authorization" : "Proxy-Authorization";
    *value = v;
    return STK_OK;
}

}  // namespace stk

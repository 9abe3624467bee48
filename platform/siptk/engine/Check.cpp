// Checks of received messages before the parser, a transaction or a call leg
// sees them (RFC 3261 8.2, 18.3, 21). A malformed request is answered
// statelessly; a malformed response, an ACK or a request that cannot be
// answered is dropped with one log line.
#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Internal.h"
#include "phonesys/SysLog.h"

namespace stk {

namespace {

struct Header {
    std::string name, value;  // full name, unfolded value
};

// A message's text split into its start line and header fields.
struct Scan {
    std::string start;
    // Has at least one entry once ScanMessage is done, even for an empty start line, so parts[0]
    // can be read without a test.
    std::vector<std::string> parts;  // start line split on single spaces
    bool request = false;
    std::vector<Header> headers;
    bool badLine = false;            // a header line without colon or name
    bool bareNul = false;            // a NUL byte outside a quoted pair
    size_t bodyAt = std::string::npos;
    size_t len = 0;

    // The pointers lead into headers, so they hold only as long as the Scan lives and its list is
    // unchanged.
    std::vector<const std::string *> All(const char *name) const {
        std::vector<const std::string *> v;
        for (auto &h : headers)
            if (IEquals(h.name, name)) v.push_back(&h.value);
        return v;
    }
    const std::string *First(const char *name) const {
        for (auto &h : headers)
            if (IEquals(h.name, name)) return &h.value;
        return nullptr;
    }
    const std::string &Method() const { return parts[0]; }
    // Falls back to the first word when the start line has only one, so that the rules can ask for
    // the URI of any request.
    const std::string &Uri() const { return parts.size() > 1 ? parts[1] : parts[0]; }
};

const char *const kCompact[][2] = {{"i", "Call-ID"}, {"m", "Contact"}, {"e", "Content-Encoding"},
                                   {"l", "Content-Length"}, {"c", "Content-Type"}, {"f", "From"},
                                   {"s", "Subject"}, {"k", "Supported"}, {"t", "To"}, {"v", "Via"},
                                   {"r", "Refer-To"}, {"o", "Event"}, {"u", "Allow-Events"},
                                   {"b", "Referred-By"}, {"x", "Session-Expires"}};

// Applied while scanning, so the rules look for full names only, and a "v:" line and a "Via:" line
// count as the same header.
std::string FullName(const std::string &name) {
    for (auto &c : kCompact)
        if (IEquals(name, c[0])) return c[1];
    return name;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string &s) {
    size_t b = 0, e = s.size();
    while (b < e && (Blank(s[b]) || s[b] == '\r' || s[b] == '\n')) b++;
    while (e > b && (Blank(s[e - 1]) || s[e - 1] == '\r' || s[e - 1] == '\n')) e--;
    return s.substr(b, e - b);
}

bool TokenChar(char c) {
    return isalnum((unsigned char)c) || strchr("-.!%*_+`'~", c);
}

bool Digits(const std::string &s) {
    // An empty text is not a number; callers rely on this to refuse a header that has a name but
    // no value.
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A decimal text above limit (any length).
bool Above(const std::string &digits, uint64_t limit) {
    // Leading zeros do not count, so "00070" is 70. More than 19 remaining digits is above every
    // limit used here and is decided without converting; 19 digits still fit in 64 bits.
    size_t b = digits.find_first_not_of('0');
    if (b == std::string::npos) return false;
    if (digits.size() - b > 19) return true;
    return strtoull(digits.c_str() + b, nullptr, 10) > limit;
}

// A quoted pair may escape a NUL (RFC 3261 25.1), which the parser's C
// strings cannot hold: copy gets the text with each such NUL written as "0".
// False when a NUL stands anywhere else.
bool QuotedNuls(const char *data, size_t len, std::string *copy) {
    copy->assign(data, len);
    bool quoted = false;
    for (size_t i = 0; i < len; i++) {
        char c = data[i];
        if (c == '\n' || c == '\r') quoted = false;  // quotes end with their line (folding aside)
        if (quoted && c == '\\' && i + 1 < len) {
            // The index moves on to the escaped character, so the pair is taken as one. An escaped
            // quote therefore does not end the quoted string, and the NUL is replaced at its own
            // place, leaving the length as it was.
            if (data[++i] == 0) (*copy)[i] = '0';
            continue;
        }
        if (c == 0) return false;
        if (c == '"') quoted = !quoted;
    }
    return true;
}

Scan ScanMessage(const char *data, size_t len) {
    Scan in;
    in.len = len;
    std::string text(data, len);
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        size_t next = eol == std::string::npos ? text.size() : eol + 1;
        std::string line = text.substr(pos, (eol == std::string::npos ? text.size() : eol) - pos);
        // A line may end in CR LF or in LF alone. Text after the last line feed counts as a line
        // too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = next;
        if (first) {
            in.start = line;
            first = false;
            continue;
        }
        if (line.empty()) {
            in.bodyAt = pos;
            break;
        }
        // A line that starts with a blank continues the header before it and is joined with one
        // space. Without a header before it there is nothing to continue, so it goes through the
        // name test below.
        if (Blank(line[0]) && !in.headers.empty()) {  // folded
            in.headers.back().value = Trim(in.headers.back().value + " " + Trim(line));
            continue;
        }
        size_t colon = line.find(':');
        std::string name = colon == std::string::npos ? "" : Trim(line.substr(0, colon));
        if (name.empty() || std::find_if_not(name.begin(), name.end(), TokenChar) != name.end()) {
            // The line is only marked and the scan goes on, since the answer to the sender needs
            // the Via, From, To, Call-ID and CSeq that may follow.
            in.badLine = true;
            continue;
        }
        in.headers.push_back({FullName(name), Trim(line.substr(colon + 1))});
    }
    // Only the start line and the headers are searched for NUL; the body may hold any byte. The
    // memchr comes first so that the copy is made only when there is a NUL at all.
    size_t end = in.bodyAt == std::string::npos ? len : in.bodyAt;
    std::string copy;
    in.bareNul = memchr(data, 0, end) && !QuotedNuls(data, end, &copy);
    std::string start = in.start;
    while (!start.empty() && Blank(start.back())) start.pop_back();
    // Two spaces in a row leave an empty part: "INFO  sip:a SIP/2.0" gives four, the second one
    // empty. BlanksInStartLine relies on that. Blanks at the end were taken off before and are no
    // fault.
    for (size_t b = 0;;) {
        size_t sp = start.find(' ', b);
        in.parts.push_back(start.substr(b, sp == std::string::npos ? std::string::npos : sp - b));
        if (sp == std::string::npos) break;
        b = sp + 1;
    }
    // A response needs two words, the first beginning with "SIP/", so BadStatus can read parts[1].
    // Anything else, an empty line included, is handled as a request.
    in.request = !(in.parts.size() >= 2 && strncasecmp(in.parts[0].c_str(), "SIP/", 4) == 0);
    return in;
}

// Splits at sep outside quoted strings and <...>.
std::vector<std::string> SplitTop(const std::string &s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    int angle = 0;
    for (size_t i = 0; i < s.size(); i++) {
        char c = s[i];
        if (quoted) {
            cur += c;
            if (c == '\\' && i + 1 < s.size()) cur += s[++i];
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '<') angle++;
        else if (c == '>' && angle > 0) angle--;
        else if (c == sep && angle == 0) {
            out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    out.push_back(cur);
    return out;
}

bool QuotesClosed(const std::string &s) {
    bool quoted = false;
    for (size_t i = 0; i < s.size(); i++) {
        if (quoted && s[i] == '\\') i++;
        else if (s[i] == '"') quoted = !quoted;
    }
    return !quoted;
}

// Headers whose values are name-addr or addr-spec with parameters.
const char *const kAddressHeaders[] = {"To", "From", "Contact", "Reply-To", "Route", "Record-Route"};

// Each address of the name-addr headers (Contact and the route sets may list
// several; a comma in a From or To is no separator).
template <class F>
bool AnyAddress(const Scan &in, F fault) {
    for (const char *name : kAddressHeaders) {
        bool single = IEquals(name, "To") || IEquals(name, "From");
        for (const std::string *v : in.All(name))
            for (const std::string &a : single ? std::vector<std::string>{*v} : SplitTop(*v, ','))
                if (fault(Trim(a), name)) return true;
    }
    return false;
}

// The parameters after an address ("" when there are none).
std::string ParamsOf(const std::string &addr) {
    // With angle brackets the search starts at the last ">", so <sip:a;lr>;tag=1 gives ";tag=1"
    // and the lr inside stays with the URI. Without brackets the first semicolon begins the
    // parameters.
    size_t gt = addr.find('<') != std::string::npos ? addr.rfind('>') : std::string::npos;
    size_t semi = addr.find(';', gt == std::string::npos ? 0 : gt);
    return semi == std::string::npos ? "" : addr.substr(semi);
}

// The top Via's sent-by and parameters.
struct ViaTop {
    std::string transport, host, port;
    std::vector<std::string> params;  // "name" or "name=value", blanks removed
    std::string rest;                 // further Via values of the same header line
};

// Takes apart the first value of a Via line for Answer. False when the protocol, the transport or
// the host is missing, when the sent-by holds a blank, or when the port is no number up to 65535.
bool ParseTopVia(const std::string &value, ViaTop *v) {
    std::vector<std::string> all = SplitTop(value, ',');
    std::string first = all[0];
    // SplitTop drops nothing but the separators, so the first piece's length is the place of the
    // comma after it. rest keeps that comma and can be appended to the rebuilt value as it is.
    size_t comma = value.find(',', first.size());
    if (all.size() > 1 && comma != std::string::npos) v->rest = value.substr(comma);
    std::vector<std::string> segs = SplitTop(first, ';');
    // "SIP / 2.0 / UDP host:port"
    std::string proto = segs[0];
    size_t s1 = proto.find('/'), s2 = s1 == std::string::npos ? s1 : proto.find('/', s1 + 1);
    if (s2 == std::string::npos) return false;
    std::string tail = Trim(proto.substr(s2 + 1));
    size_t sp = tail.find_first_of(" \t");
    if (sp == std::string::npos) return false;
    v->transport = tail.substr(0, sp);
    std::string sentBy = Trim(tail.substr(sp));
    if (sentBy.empty() || sentBy.find_first_of(" \t") != std::string::npos) return false;
    // An IPv6 host has colons of its own, so its port is looked for behind the bracket: [::1]:5070
    // gives the host [::1], brackets kept, and the port 5070. Other hosts are cut at the last
    // colon.
    size_t colon = sentBy[0] == '[' ? sentBy.find("]:") : sentBy.rfind(':');
    if (colon != std::string::npos) {
        size_t at = sentBy[0] == '[' ? colon + 2 : colon + 1;
        v->port = sentBy.substr(at);
        v->host = sentBy.substr(0, sentBy[0] == '[' ? colon + 1 : colon);
        if (!Digits(v->port) || Above(v->port, 65535)) return false;
    } else {
        v->host = sentBy;
    }
    // Blanks go, so that "rport = 5" compares like "rport=5" when Answer looks for its parameters.
    // The first piece is the protocol and host, hence the start at 1.
    for (size_t i = 1; i < segs.size(); i++) {
        std::string p;
        for (char c : segs[i])
            if (!Blank(c)) p += c;
        v->params.push_back(p);
    }
    return !v->host.empty();
}

struct Ctx {
    const Stack *s;
    // True when the message came without a connection, so that what was received is the whole
    // message.
    bool datagram;
};

// One check: true when the message has the fault; detail fills "%s" of the
// reason phrase, or the Unsupported list of a 420.
using Fault = bool (*)(const Scan &, const Ctx &, std::string *detail);

enum class Applies { Requests, Responses, Any };

// One line of the table below. A "%s" in reason is replaced by what the check wrote into detail,
// so a reason with "%s" needs a check that fills it.
struct Rule {
    uint16_t code;
    const char *reason;
    Applies applies;
    Fault fault;
};

// A version other than 2.0 (a request line that ends in no version at all is malformed instead).
bool BadVersion(const Scan &in, const Ctx &, std::string *) {
    // A request has its version at the end, a response at the start. "INFO sip:a SIP/3.0" gives
    // the 505, while "INFO sip:a" ends in no version and is left to BadRequestLine.
    const std::string &v = in.request ? in.parts.back() : in.parts[0];
    return strncasecmp(v.c_str(), "SIP/", 4) == 0 && strcasecmp(v.c_str(), "SIP/2.0") != 0;
}

bool BadStatus(const Scan &in, const Ctx &, std::string *) {
    const std::string &code = in.parts[1];
    // The comparison is one of texts, which orders like numbers only because the length and the
    // digits were tested first.
    return code.size() != 3 || !Digits(code) || code < "100" || code > "699";
}

bool UriInBrackets(const Scan &in, const Ctx &, std::string *) {
    // Stands ahead of the check for blanks, so that a URI in brackets with a space inside gets the
    // more exact reason.
    return in.parts.size() >= 2 && !in.parts[1].empty() && in.parts[1][0] == '<';
}

bool BlanksInStartLine(const Scan &in, const Ctx &, std::string *) {
    // Method, URI and version make three parts; a fourth means that a blank stood inside the URI
    // or that two stood together. Tabs are looked for separately because the line is split at
    // spaces only.
    if (in.parts.size() > 3) return true;
    for (auto &p : in.parts)
        if (p.empty() || p.find('\t') != std::string::npos) return true;
    return false;
}

bool BadRequestLine(const Scan &in, const Ctx &, std::string *) {
    return in.parts.size() != 3 || strncasecmp(in.parts[2].c_str(), "SIP/", 4) != 0;
}

std::string Scheme(const std::string &uri) {
    size_t colon = uri.find(':');
    return colon == std::string::npos ? "" : uri.substr(0, colon);
}

bool SipScheme(const std::string &uri) {
    std::string sch = Scheme(uri);
    return IEquals(sch, "sip") || IEquals(sch, "sips");
}

// The scheme must begin with a letter and go on with letters, digits, "+", "-" or ".". A
// well-formed scheme other than sip or sips passes here and gets its 416 from UnknownScheme.
bool UriWithoutScheme(const Scan &in, const Ctx &, std::string *) {
    std::string sch = Scheme(in.Uri());
    return sch.empty() || !isalpha((unsigned char)sch[0]) ||
           sch.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.") !=
               std::string::npos;
}

bool UriHeaders(const Scan &in, const Ctx &, std::string *) {
    const std::string &uri = in.Uri();
    if (!SipScheme(uri)) return false;
    // The user part may hold a question mark, so the search starts at the last "@": sip:a?b@host
    // passes, sip:a@host?Subject=x does not.
    size_t at = uri.rfind('@');
    return uri.find('?', at == std::string::npos ? 0 : at) != std::string::npos;
}

bool LineWithoutColon(const Scan &in, const Ctx &, std::string *) { return in.badLine; }

bool MissingParty(const Scan &in, const Ctx &, std::string *detail) {
    for (const char *name : {"From", "To"})
        if (!in.First(name)) {
            *detail = name;
            return true;
        }
    return false;
}

bool SeveralValues(const Scan &in, const Ctx &, std::string *detail) {
    // Counts header lines and not commas inside one. Compact names are already spelled out, so
    // "f:" beside "From:" makes two. The lookups that use First can then rely on there being a
    // single value.
    for (const char *name : {"To", "From", "Call-ID", "CSeq", "Max-Forwards", "Content-Type", "Expires"})
        if (in.All(name).size() > 1) {
            *detail = name;
            return true;
        }
    return false;
}

// CSeq as number and method.
bool CseqParts(const Scan &in, std::string *num, std::string *method) {
    const std::string *cseq = in.First("CSeq");
    if (!cseq) return false;
    std::string v = *cseq;
    size_t sp = v.find_first_of(" \t");
    if (sp == std::string::npos) return false;
    *num = v.substr(0, sp);
    *method = Trim(v.substr(sp));
    return Digits(*num) && !method->empty() && std::find_if_not(method->begin(), method->end(), TokenChar) == method->end();
}

bool BadCseq(const Scan &in, const Ctx &, std::string *) {
    std::string n, m;
    // A missing CSeq is no fault here; Unanswerable looks for it before a request is answered.
    return in.First("CSeq") && !CseqParts(in, &n, &m);
}

bool CseqTooLarge(const Scan &in, const Ctx &, std::string *) {
    std::string n, m;
    // 2147483647 is the largest number that passes. A malformed header gives false here, having
    // been reported by BadCseq earlier in the table.
    return CseqParts(in, &n, &m) && Above(n, 0x7fffffffu);
}

bool CseqMismatch(const Scan &in, const Ctx &, std::string *) {
    std::string n, m;
    // Method names are case-sensitive, so "info" in the CSeq of an INFO is a mismatch.
    return CseqParts(in, &n, &m) && m != in.Method();
}

bool BadMaxForwards(const Scan &in, const Ctx &, std::string *) {
    const std::string *mf = in.First("Max-Forwards");
    return mf && !Digits(*mf);
}

bool MaxForwardsTooLarge(const Scan &in, const Ctx &, std::string *) {
    const std::string *mf = in.First("Max-Forwards");
    // 255 passes and 256 does not. The test for digits keeps a malformed value from being named
    // too large.
    return mf && Digits(*mf) && Above(*mf, 255);
}

bool ExpiresTooLarge(const Scan &in, const Ctx &, std::string *) {
    const std::string *e = in.First("Expires");
    return e && Digits(*e) && Above(*e, 0xffffffffu);  // other forms count as the default
}

// BadLength would refuse "-5" too, so this check has to come before it in the table to give the
// more exact reason.
bool NegativeLength(const Scan &in, const Ctx &, std::string *) {
    for (const std::string *v : in.All("Content-Length"))
        if (!v->empty() && (*v)[0] == '-' && Digits(Trim(v->substr(1)))) return true;
    return false;
}

bool BadLength(const Scan &in, const Ctx &, std::string *) {
    for (const std::string *v : in.All("Content-Length"))
        if (!Digits(*v)) return true;
    return false;
}

bool LengthTooLarge(const Scan &in, const Ctx &, std::string *) {
    // Above expects digits only, which BadLength has made sure of by the time this runs.
    for (const std::string *v : in.All("Content-Length"))
        if (Above(*v, 0xffffffffu)) return true;
    return false;
}

// Repeated headers are allowed when they mean the same number, so "8" and "08" agree. The values
// have passed the checks for digits and size, so the conversions cannot overflow.
bool DifferingLengths(const Scan &in, const Ctx &, std::string *) {
    auto all = in.All("Content-Length");
    for (const std::string *v : all)
        if (strtoull(v->c_str(), nullptr, 10) != strtoull(all[0]->c_str(), nullptr, 10)) return true;
    return false;
}

// RFC 3261 18.3: a datagram shorter than its Content-Length.
bool LengthBeyondDatagram(const Scan &in, const Ctx &c, std::string *) {
    const std::string *v = in.First("Content-Length");
    if (!c.datagram || !v) return false;
    // Without an empty line there is no body and any length above 0 is too much. A datagram with
    // more bytes than it states passes, and on a connection the question is not asked.
    uint64_t have = in.bodyAt == std::string::npos ? 0 : in.len - in.bodyAt;
    return strtoull(v->c_str(), nullptr, 10) > have;
}

bool RetryAfterTooLarge(const Scan &in, const Ctx &, std::string *) {
    const std::string *v = in.First("Retry-After");
    if (!v) return false;
    // The seconds end at a blank, a semicolon or a comment: "120;duration=60" gives 120. A value
    // that does not start with digits passes this check.
    std::string secs = v->substr(0, v->find_first_of(" \t;("));
    return Digits(secs) && Above(secs, 0xffffffffu);
}

// warn-code is three digits.
bool BadWarning(const Scan &in, const Ctx &, std::string *) {
    for (const std::string *v : in.All("Warning"))
        for (const std::string &w : SplitTop(*v, ',')) {
            // Each value must start with its code, as in 307 host "text". An empty value, such as
            // one after a trailing comma, has no code and is a fault.
            std::string t = Trim(w);
            std::string code = t.substr(0, t.find_first_of(" \t"));
            if (code.size() != 3 || !Digits(code)) return true;
        }
    return false;
}

// A NUL byte in the header fields other than a quoted pair.
bool BareNul(const Scan &in, const Ctx &, std::string *) { return in.bareNul; }

// Runs before the checks that split address lists, since SplitTop finds no separator behind a
// quote that is never closed.
bool UnterminatedQuote(const Scan &in, const Ctx &, std::string *) {
    for (const char *name : kAddressHeaders)
        for (const std::string *v : in.All(name))
            if (!QuotesClosed(*v)) return true;
    return false;
}

bool BadDisplayName(const Scan &in, const Ctx &, std::string *) {
    return AnyAddress(in, [](const std::string &a, const char *) {
        size_t lt = a.find('<');
        if (lt == std::string::npos) return false;
        std::string dn = Trim(a.substr(0, lt));
        // A quoted display name may hold any character; one without quotes may hold only token
        // characters and blanks. In a From, Bob, Jr <sip:a@b> is refused for its comma, which does
        // not split that header.
        if (dn.empty() || dn[0] == '"') return false;
        for (char c : dn)
            if (!TokenChar(c) && !Blank(c)) return true;
        return false;
    });
}

bool SpacesInAddrSpec(const Scan &in, const Ctx &, std::string *) {
    return AnyAddress(in, [](const std::string &a, const char *) {
        size_t lt = a.find('<'), gt = a.find('>', lt == std::string::npos ? 0 : lt);
        if (lt == std::string::npos || gt == std::string::npos) return false;
        // Empty brackets are refused as well. The test for them comes first, because the two after
        // it look at the characters just inside the brackets.
        return gt == lt + 1 || Blank(a[lt + 1]) || Blank(a[gt - 1]);
    });
}

bool UnenclosedUriHeaders(const Scan &in, const Ctx &, std::string *) {
    return AnyAddress(in, [](const std::string &a, const char *) {
        if (a.find('<') != std::string::npos) return false;
        // Without brackets everything from the first semicolon on belongs to the header, so a
        // question mark counts only ahead of it.
        return a.substr(0, a.find(';')).find('?') != std::string::npos;
    });
}

bool EmptyParams(const std::string &params) {
    if (params.empty()) return false;
    std::vector<std::string> p = SplitTop(params, ';');
    // The text begins with a semicolon, so the piece at 0 is empty by nature and is skipped.
    // ";a;;b" gives "", "a", "" and "b", and the third piece is the fault.
    for (size_t i = 1; i < p.size(); i++)
        if (Trim(p[i]).empty()) return true;
    return false;
}

bool EmptyParameter(const Scan &in, const Ctx &, std::string *detail) {
    for (const std::string *v : in.All("Via"))
        for (const std::string &via : SplitTop(*v, ',')) {
            // A Via has no brackets to step over, so its parameters begin at the first semicolon.
            // An empty value in the list counts as a fault too.
            size_t semi = via.find(';');
            if (Trim(via).empty() || (semi != std::string::npos && EmptyParams(via.substr(semi)))) {
                *detail = "Via";
                return true;
            }
        }
    return AnyAddress(in, [detail](const std::string &a, const char *name) {
        if (a.empty() || EmptyParams(ParamsOf(a))) {
            *detail = name;
            return true;
        }
        return false;
    });
}

// Comes behind all the 400 checks, so only a request that is otherwise well-formed is told that
// its scheme is not supported.
bool UnknownScheme(const Scan &in, const Ctx &, std::string *) { return !SipScheme(in.Uri()); }

bool UnknownRequire(const Scan &in, const Ctx &c, std::string *detail) {
    const std::string &m = in.Method();
    if (m == "ACK" || m == "CANCEL") return false;  // Require is ignored there
    for (const std::string *v : in.All("Require"))
        for (const std::string &tag : SplitTop(*v, ',')) {
            std::string t = Trim(tag);
            // The call legs know reliable provisionals; whether a call may
            // require them is the application's choice.
            bool legs = m == "INVITE" && t == "100rel";
            // detail collects the unknown tags for the Unsupported header. Looking into it as well
            // lists a repeated tag once: "foo, bar, foo" gives "foo, bar".
            if (t.empty() || legs || HasToken(c.s->cfg.supported, t.c_str()) || HasToken(*detail, t.c_str())) continue;
            *detail += (detail->empty() ? "" : ", ") + t;
        }
    return !detail->empty();
}

// In order: the version, the syntax of the start line and the header
// fields, then what a user agent may refuse (RFC 3261 8.2.2).
const Rule kRules[] = {
    {505, "Version Not Supported", Applies::Any, BadVersion},
    {400, "Bad Status Code", Applies::Responses, BadStatus},
    {400, "Request-URI in Angle Brackets", Applies::Requests, UriInBrackets},
    {400, "Blanks in Request-URI", Applies::Requests, BlanksInStartLine},
    {400, "Malformed Request-Line", Applies::Requests, BadRequestLine},
    {400, "Malformed Request-URI", Applies::Requests, UriWithoutScheme},
    {400, "Headers in Request-URI", Applies::Requests, UriHeaders},
    {400, "Header Line Without Colon", Applies::Any, LineWithoutColon},
    {400, "Missing %s", Applies::Any, MissingParty},
    {400, "Multiple %s Values", Applies::Any, SeveralValues},
    {400, "Malformed CSeq", Applies::Any, BadCseq},
    {400, "CSeq Number Too Large", Applies::Any, CseqTooLarge},
    {400, "CSeq Method Mismatch", Applies::Requests, CseqMismatch},
    {400, "Malformed Max-Forwards", Applies::Any, BadMaxForwards},
    {400, "Max-Forwards Too Large", Applies::Any, MaxForwardsTooLarge},
    {400, "Expires Too Large", Applies::Any, ExpiresTooLarge},
    {400, "Negative Content-Length", Applies::Any, NegativeLength},
    {400, "Malformed Content-Length", Applies::Any, BadLength},
    {400, "Content-Length Too Large", Applies::Any, LengthTooLarge},
    {400, "Differing Content-Length Values", Applies::Any, DifferingLengths},
    {400, "Content-Length Larger Than Message", Applies::Any, LengthBeyondDatagram},
    {400, "Retry-After Too Large", Applies::Any, RetryAfterTooLarge},
    {400, "Malformed Warning", Applies::Any, BadWarning},
    {400, "NUL in Header", Applies::Any, BareNul},
    {400, "Unterminated Quoted String", Applies::Any, UnterminatedQuote},
    {400, "Non-token Characters in Display Name", Applies::Any, BadDisplayName},
    {400, "Spaces Within addr-spec", Applies::Any, SpacesInAddrSpec},
    {400, "URI Headers Not Enclosed in <>", Applies::Any, UnenclosedUriHeaders},
    {400, "Empty Parameter in %s", Applies::Any, EmptyParameter},
    {416, "Unsupported URI Scheme", Applies::Requests, UnknownScheme},
    {420, "Bad Extension", Applies::Requests, UnknownRequire},
};

// A method for the log: the text when it is a token, else a mark.
std::string LogMethod(const std::string &m) {
    // The method comes from the network, so only a short token is copied into the log line. One of
    // more than 40 characters is shown as malformed even when it is a proper token.
    bool token = !m.empty() && m.size() <= 40 && std::find_if_not(m.begin(), m.end(), TokenChar) == m.end();
    return token ? m : "malformed";
}

std::string Describe(const StkTransportAddr_t &from) {
    return std::string(TransportName(from.transport)) + " " + from.addr + ":" + std::to_string(from.port);
}

// Answers a request without a transaction, to the top Via (RFC 3261 18.2.2,
// RFC 3581) or over the connection it came on.
void Answer(Stack *s, const Scan &in, const StkTransportAddr_t &from, Conn *conn, uint16_t code,
            const std::string &reason, const std::string &extra) {
    // Needs a Via, a Call-ID and a CSeq: both callers ask Unanswerable first, and the pointers to
    // these three are used below without a test.
    ViaTop top;
    auto vias = in.All("Via");
    if (!ParseTopVia(*vias[0], &top)) {
        SysLog("siptk: dropped a %s request from %s: unreadable Via", LogMethod(in.Method()).c_str(),
               Describe(from).c_str());
        return;
    }
    std::string via = "SIP/2.0/" + top.transport + " " + top.host + (top.port.empty() ? "" : ":" + top.port);
    bool rport = false;
    for (const std::string &p : top.params) {
        if (IEquals(p, "rport")) {
            rport = true;
            continue;
        }
        // received and rport as sent are left out, since this side writes its own from the address
        // the message really came from. An rport with a value still counts as a wish for the reply
        // to go to the source port.
        if (p.size() > 6 && IEquals(p.substr(0, 6), "rport=")) rport = true;
        if ((p.size() > 6 && IEquals(p.substr(0, 6), "rport=")) || (p.size() > 9 && IEquals(p.substr(0, 9), "received=")))
            continue;
        via += ";" + p;
    }
    if (top.host != from.addr) via += std::string(";received=") + from.addr;
    if (rport) via += ";rport=" + std::to_string(from.port);
    std::string r = "SIP/2.0 " + std::to_string(code) + " " + reason + "\r\n";
    // Only the top value is rebuilt. The other values of its line and the further Via lines follow
    // unchanged and in order, because the response finds its way back by them.
    for (size_t i = 0; i < vias.size(); i++) r += "Via: " + (i ? *vias[i] : via + top.rest) + "\r\n";
    if (const std::string *f = in.First("From")) r += "From: " + *f + "\r\n";
    if (const std::string *t = in.First("To")) {
        std::string to = *t;
        bool tagged = false;
        // A To that has a tag keeps it; one without gets a new tag, which a final response must
        // carry. ParamsOf keeps a "tag" inside the bracketed URI from counting.
        for (const std::string &p : SplitTop(ParamsOf(to), ';')) {
            std::string name = Trim(p.substr(0, p.find('=')));
            tagged = tagged || IEquals(name, "tag");
        }
        r += "To: " + to + (tagged ? std::string() : ";tag=" + RandomToken(10)) + "\r\n";
    }
    r += "Call-ID: " + *in.First("Call-ID") + "\r\nCSeq: " + *in.First("CSeq") + "\r\n" + extra +
         "Content-Length: 0\r\n\r\n";
    StkTransportAddr_t dest = from;
    if (!conn) {
        dest.transport = STK_TRANSPORT_UDP;
        // With a sent-by port of 5070 and a source port of 40000, a request with rport is answered
        // to 40000 and one without to 5070; with no port in the Via it is 5060. ParseTopVia has
        // limited the number, so the cast loses nothing.
        dest.port = rport ? from.port : top.port.empty() ? 5060 : (uint16_t)atoi(top.port.c_str());
    }
    SysLog("siptk: %u %s to a %s request from %s", code, reason.c_str(), LogMethod(in.Method()).c_str(),
           Describe(from).c_str());
    Conn *c = conn;
    TransportSend(s, r, dest, conn ? &c : nullptr);
}

// What keeps a request from being answered at all; empty when it can be.
std::string Unanswerable(const Scan &in) {
    // Both callers come here with a message already found faulty, so a good ACK does not end up in
    // this list. The text returned goes into the log line.
    if (in.parts.empty() || in.parts[0].empty()) return "no start line";
    for (const char *name : {"Via", "Call-ID", "CSeq"})
        if (!in.First(name) || in.First(name)->empty()) return std::string("no ") + name;
    if (in.Method() == "ACK") return "an ACK is never answered";
    return "";
}

}  // namespace

// Makes the text for the parser: escaped NULs written as "0" and folded lines joined, in the
// headers only. The body is copied byte for byte, so Content-Length stays true.
void ParserText(const char *data, size_t len, std::string *text) {
    std::string all(data, len);
    size_t end = all.find("\r\n\r\n");
    // Two of the four bytes found end the last header line and stay in the head. The other two,
    // the empty line, go with the body, so the loop below cannot take them for a fold.
    end = end == std::string::npos ? len : end + 2;
    std::string head;
    if (!memchr(data, 0, end) || !QuotedNuls(data, end, &head)) head.assign(data, end);
    // Folded lines joined with one space (RFC 3261 7.3.1).
    text->clear();
    for (size_t i = 0; i < head.size(); i++) {
        bool fold = head[i] == '\r' && i + 2 < head.size() && head[i + 1] == '\n' && Blank(head[i + 2]);
        if (!fold) {
            *text += head[i];
            continue;
        }
        while (!text->empty() && Blank(text->back())) text->pop_back();
        *text += ' ';
        // i stood on the CR, so two steps reach the first blank of the next line and the loop
        // passes over the others. "a", space, CR LF, tab, space, "b" becomes "a b", as the blanks
        // before the fold were removed above.
        for (i += 2; i + 1 < head.size() && Blank(head[i + 1]); i++) {
        }
    }
    text->append(data + end, len - end);
}

// True lets the message go on to the parser. On false it has been dealt with here, by an answer or
// by a log line, and the caller has nothing left to send.
bool InputChecked(Stack *s, const char *data, size_t len, const StkTransportAddr_t &from, Conn *conn) {
    Scan in = ScanMessage(data, len);
    Ctx ctx{s, conn == nullptr};
    // The first fault decides and the rest are not looked at, so the order of the table chooses
    // the reason and lets later checks build on earlier ones.
    for (const Rule &rule : kRules) {
        if ((rule.applies == Applies::Requests && !in.request) || (rule.applies == Applies::Responses && in.request))
            continue;
        // New for each rule: UnknownRequire appends to it and takes what is already there for its
        // own result.
        std::string detail;
        if (!rule.fault(in, ctx, &detail)) continue;
        std::string reason = rule.reason;
        size_t at = reason.find("%s");
        if (at != std::string::npos) reason.replace(at, 2, detail);
        if (!in.request) {
            SysLog("siptk: dropped a response from %s: %s", Describe(from).c_str(), reason.c_str());
            return false;
        }
        // Asked only after a fault was found, since a request without a Via, Call-ID or CSeq gives
        // nothing to build an answer from.
        std::string why = Unanswerable(in);
        if (!why.empty()) {
            SysLog("siptk: dropped a request from %s: %s (%s)", Describe(from).c_str(), reason.c_str(), why.c_str());
            return false;
        }
        // Only the 420 names its detail in a header of its own; its reason phrase has no place for
        // it.
        Answer(s, in, from, conn, rule.code, reason, rule.code == 420 ? "Unsupported: " + detail + "\r\n" : "");
        return false;
    }
    return true;
}

// For a message refused for a reason the caller gives. The text is scanned again here to get at
// the headers, and a request that can be answered gets a 400 with that reason.
void InputUnreadable(Stack *s, const char *data, size_t len, const StkTransportAddr_t &from, Conn *conn,
                     const char *reason) {
    Scan in = ScanMessage(data, len);
    // A response gets a text here too, so it takes the same way out as a request that cannot be
    // answered: one log line and no reply.
    std::string why = in.request ? Unanswerable(in) : "a response";
    if (!why.empty()) {
        SysLog("siptk: dropped a message from %s: %s (%s)", Describe(from).c_str(), reason, why.c_str());
        return;
    }
    Answer(s, in, from, conn, 400, reason, "");
}

// Refuses a body this phone cannot take. True when the 415 has been given to the transaction, so
// the caller must not answer again; false when the request may go on.
bool RefusedContent(Transc *tc) {
    osip_message_t *m = tc->received->m;
    const Stack *s = tc->stack;
    osip_message_t *r = nullptr;
    // Stops at the first encoding other than "identity", so that one response is built however
    // many are listed. It is looked at even when there is no body.
    for (int i = 0; i < osip_list_size(&m->content_encodings) && !r; i++) {
        auto *ce = (osip_content_encoding_t *)osip_list_get(&m->content_encodings, i);
        if (ce && ce->value && !IEquals(ce->value, "identity")) {
            r = BuildResponse(m, 415, "Unsupported Content-Encoding", RandomToken(10));
            osip_message_set_header(r, "Accept-Encoding", "identity");
        }
    }
    bool body = osip_list_size(&m->bodies) > 0;
    // An empty accept list in the configuration turns the media type check off. Otherwise a body
    // needs a type, and one without Content-Type is refused like an unknown one. An encoding
    // already refused keeps its own 415.
    if (!r && body && s->cfg.accept[0]) {
        std::string type = m->content_type && m->content_type->type && m->content_type->subtype
                               ? std::string(m->content_type->type) + "/" + m->content_type->subtype
                               : "";
        if (type.empty() || !HasToken(s->cfg.accept, type.c_str())) {
            r = BuildResponse(m, 415, "Unsupported Media Type", RandomToken(10));
            // Tells the sender which types would be taken, as Accept-Encoding does above for the
            // encoding.
            osip_message_set_header(r, "Accept", s->cfg.accept);
        }
    }
    if (!r) return false;
    SysLog("siptk: 415 %s to a %s request", r->reason_phrase, LogMethod(tc->method).c_str());
    TranscRespondWith(tc, r);
    return true;
}

}  // namespace stk

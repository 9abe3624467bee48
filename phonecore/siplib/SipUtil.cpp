// Small services of the SIP library: bounded text copies, base64, SRTP key
// lifetimes, random text, address checks, SIP address texts and the headers
// that REGISTER and call requests share.
#include <stdlib.h>
#include <string.h>

#include "SipLibInt.h"
#include "phonesys/Tool.h"

#include <openssl/rand.h>

namespace {

// The position of a character is its 6-bit value; Base64Value is the inverse and must change
// together with this table.
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Reads a run of decimal digits; 0 when there is none or it overflows.
int ParseDecimal(const char **p, uint64_t *out) {
    const char *s = *p;
    uint64_t v = 0;
    if (*s < '0' || *s > '9') return 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        unsigned d = static_cast<unsigned>(*s - '0');
        // Tests before multiplying, so v * 10 + d cannot wrap. On any failure neither *p nor *out
        // is changed, since both are stored only at the end.
        if (v > (UINT64_MAX - d) / 10) return 0;
        v = v * 10 + d;
    }
    *p = s;
    *out = v;
    return 1;
}

// Four dot-separated decimal numbers below 256; what follows is not read.
int ParseIPv4(const char *text, unsigned octets[4]) {
    if (!text) return 0;
    const char *p = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *p++ != '.') return 0;
        uint64_t v;
        if (!ParseDecimal(&p, &v) || v >= 256) return 0;
        octets[i] = static_cast<unsigned>(v);
    }
    return 1;
}

// Appends text to out[size]; 0 (and nothing more written) when it does not fit.
int Append(char *out, size_t size, const char *text) {
    // out must already hold a terminated string. The extra 1 counts the terminator, so 7
    // characters fill a buffer of 8 exactly.
    size_t used = strlen(out), n = strlen(text);
    if (used + n + 1 > size) return 0;
    memcpy(out + used, text, n + 1);
    return 1;
}

int HasChar(const char *s, char c) { return s && strchr(s, c) != nullptr; }

// Log formats for the three steps of AddOtherHeader. Each is passed to SipDebugPrint with the
// result code as its single argument, so each needs exactly one %d.
struct OtherHeaderTexts {
    const char *construct;
    const char *name;
    const char *value;
};

// Stops at the first step that fails. A header already constructed is not taken out again here, so
// a 0 can leave the message with an incomplete header.
int AddOtherHeader(StkMsg msg, const char *name, const char *value, const OtherHeaderTexts &fail) {
    StkHeader h = nullptr;
    int rv = stk_other_header_construct_in_msg(msg, &h);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, fail.construct, rv);
        return 0;
    }
    if ((rv = stk_other_header_set_name(h, name)) != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, fail.name, rv);
        return 0;
    }
    if ((rv = stk_other_header_set_value(h, value)) != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, fail.value, rv);
        return 0;
    }
    return 1;
}

}  // namespace

// All or nothing: text that does not fit leaves dst as it was and returns 0. Use this where a
// shortened value would be wrong, and SipCutText where a shortened one will do.
int SipCopyText(char *dst, size_t size, const char *src, const char *what) {
    if (!dst || !src) return 0;
    size_t n = strlen(src);
    if (n >= size) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "%s refused: %u characters, room for %u\n", what,
                      static_cast<unsigned>(n), static_cast<unsigned>(size - 1));
        return 0;
    }
    memcpy(dst, src, n + 1);
    return 1;
}

// Leaves dst terminated whenever size is not 0; a null src gives an empty string. The copy uses
// memcpy, so src and dst must not overlap.
void SipCutText(char *dst, size_t size, const char *src, const char *what) {
    if (!dst || size == 0) return;
    if (!src) src = "";
    size_t n = strlen(src);
    if (n >= size) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "%s cut to %u characters\n", what, static_cast<unsigned>(size - 1));
        n = size - 1;
    }
    memcpy(dst, src, n);
    dst[n] = 0;
}

// Encodes in place, so buf needs room for the larger of 2 * length bytes, which are zeroed, and
// the encoded text with its terminator. For 16 bytes that is 32 zeroed and 24 + 1 written.
int ConvertOctetToBase64(uint8_t *buf, uint8_t length) {
    if (!buf) return 0;
    // The input is copied aside first because the memset and the longer output overwrite it; 255
    // is the largest value length can hold.
    uint8_t work[255];
    memcpy(work, buf, length);
    memset(buf, 0, 2u * length);
    size_t o = 0;
    for (size_t i = 0; i < length; i += 3) {
        size_t left = length - i;
        // Three bytes form a 24-bit number that is cut into four 6-bit indexes. A lone 0x4D gives
        // indexes 19 and 16, then padding: "TQ==".
        uint32_t v = static_cast<uint32_t>(work[i]) << 16;
        if (left > 1) v |= static_cast<uint32_t>(work[i + 1]) << 8;
        if (left > 2) v |= work[i + 2];
        buf[o++] = kBase64[(v >> 18) & 63];
        buf[o++] = kBase64[(v >> 12) & 63];
        buf[o++] = left > 1 ? kBase64[(v >> 6) & 63] : '=';
        buf[o++] = left > 2 ? kBase64[v & 63] : '=';
    }
    buf[o] = 0;
    return 1;
}

// Decodes in place and returns the byte count. The result is binary and gets no terminator, so the
// caller must use the count. 0 stands for null, empty and invalid text alike.
uint16_t ConvertBase64ToOctet(char *text) {
    if (!text) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "Null ptr base64InOut in ConvertBase64ToOctetFn\n");
        return 0;
    }
    size_t n = 0;
    // Checks every character up to the first '=' or the end before anything is written, so invalid
    // text is returned unchanged. Whatever follows the '=' is ignored.
    while (text[n] && text[n] != '=') {
        if (Base64Value(text[n]) < 0) return 0;
        ++n;
    }
    size_t out = 0;
    for (size_t i = 0; i < n; i += 4) {
        // Padding was left out of n, so the last group may be short: 4 characters give 3 bytes, 3
        // give 2, and 2 give 1. "TQ==" has n = 2 and yields (19 << 2) | (16 >> 4) = 0x4D.
        size_t group = n - i < 4 ? n - i : 4;
        int a = Base64Value(text[i]);
        if (group == 1) {
            text[out++] = static_cast<char>(a << 2);
            break;
        }
        int b = Base64Value(text[i + 1]);
        // Writing never overtakes reading: out <= i.
        text[out++] = static_cast<char>((a << 2) | (b >> 4));
        if (group > 2) {
            int c = Base64Value(text[i + 2]);
            text[out++] = static_cast<char>(((b & 15) << 4) | (c >> 2));
            if (group > 3) {
                int d = Base64Value(text[i + 3]);
                text[out++] = static_cast<char>(((c & 3) << 6) | d);
            }
        }
    }
    return static_cast<uint16_t>(out);
}

// Accepts a plain number or a power of two written as "2^n": "2^20" and "1048576" both give
// 1048576. *out is written only on success.
int ParseSrtpMKLifeTime(const char *text, uint64_t *out) {
    if (!text || !out) return 0;
    const char *p = text;
    uint64_t value;
    if (!ParseDecimal(&p, &value)) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "lifetime invalid %s\n", text);
        return 0;
    }
    if (*p == '^') {
        const char *expText = ++p;
        uint64_t exp;
        if (!ParseDecimal(&p, &exp)) {
            SipDebugPrint(SIP_LOG_SIP_ERR, "powY invalid %s\n", expText);
            return 0;
        }
        // Only base 2 is allowed, and the exponent is limited before the shift, so 2^31 =
        // 2147483648 is the largest result, the same ceiling the plain form has below.
        if (value != 2 || exp > 31) return 0;
        value = 1ull << exp;
    }
    // Rejects trailing text, so "2^20|1" fails instead of being read as 2^20.
    if (*p != 0) return 0;
    if (value < 1 || value > 2147483648ull) return 0;
    *out = value;
    return 1;
}

// Writes exactly count characters and no terminator, so the caller adds one if it needs a string.
// Only a count of 0 stores a terminator.
void RandString(char *out, uint8_t count) {
    if (!out) return;
    if (count == 0) {
        out[0] = 0;
        return;
    }
    static const char chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    uint8_t bytes[255];
    if (RAND_bytes(bytes, count) != 1) abort();  // never a guessable value
    for (uint8_t i = 0; i < count; ++i) {
        while (bytes[i] >= 248) RAND_bytes(&bytes[i], 1);  // 248 = 4 x 62: every character as likely
        // The remainder picks one of the 62 characters: byte 65 gives index 3, which is '3'.
        out[i] = chars[bytes[i] % 62];
    }
}

int ChkValidIP(const char *text) {
    unsigned o[4];
    return ParseIPv4(text, o);
}

// Returns 0 also when the given address, the phone's own address or the mask does not parse, so 0
// does not prove that the address is on another subnet.
int CheckSameSubnet(const char *addr) {
    unsigned a[4], s[4], m[4];
    if (!ParseIPv4(addr, a) || !ParseIPv4(sipStackCnfg.sysIp, s) || !ParseIPv4(sipStackCnfg.subnetMask, m))
        return 0;
    // XOR leaves the differing bits and the mask keeps those of the network part. For third octets
    // 1 and 2 the difference is 3: mask 255 keeps it, so the subnets differ, while mask 252 drops
    // it.
    for (int i = 0; i < 4; ++i)
        if ((a[i] ^ s[i]) & m[i]) return 0;
    return 1;
}

void SipEncodeAddr(uint8_t hdrType, uint8_t form, const char *displayName, const char *user,
                   const char *host, uint16_t port, char *out, size_t outSize, uint32_t transport,
                   uint8_t forcePort) {
    if (!out) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "pOutBuffer is NULL\n");
        return;
    }
    char portText[8] = "";
    // Port 5060 is the SIP default and is left out unless forcePort is set or transport is 3. Port
    // 0 is never written.
    if (port != 0 && (forcePort != 0 || port != 5060 || transport == 3))
        snprintf(portText, sizeof portText, ":%u", static_cast<unsigned>(port));
    // A host that already contains ':' is taken to carry its own port, so a second one is not
    // added.
    const bool withPort = portText[0] && !HasChar(host, ':');
    const bool hasUser = user && user[0];

    // The address is built here first and reaches out in a single Append, so one that is too long
    // leaves out unchanged rather than half written.
    char text[256] = "";
    int ok = 1;
    if (form == HEADER_TYPE_GEN) {
        const char *lead = nullptr;
        switch (hdrType) {
        case SIP_HDR_FROM: lead = "From:"; break;
        case SIP_HDR_TO: lead = "To:"; break;
        case SIP_HDR_REFER_TO: lead = "Refer-To: "; break;
        case SIP_HDR_REFERRED_BY: lead = "Referred-by: "; break;
        default: SipDebugPrint(SIP_LOG_SIP_INFO, "Invalid Header Type with HEADER_TYPE_GEN\n"); break;
        }
        if (lead) ok &= Append(text, sizeof text, lead);
        if (displayName && displayName[0]) ok &= Append(text, sizeof text, displayName);
        ok &= Append(text, sizeof text, "<");
    }
    ok &= Append(text, sizeof text, "sip:");
    if (hasUser) {
        ok &= Append(text, sizeof text, user);
        // A user that already contains '@' brings its own host, so the host argument is not added,
        // though the port still may be.
        if (host && host[0] && !HasChar(user, '@')) {
            ok &= Append(text, sizeof text, "@");
            ok &= Append(text, sizeof text, host);
        }
    } else if (host) {
        ok &= Append(text, sizeof text, host);
    }
    if (withPort) ok &= Append(text, sizeof text, portText);
    if (form == HEADER_TYPE_GEN) {
        // Placed before the closing '>' so that the method is a parameter of the URI and not of
        // the header.
        if (hdrType == SIP_HDR_REFER_TO) ok &= Append(text, sizeof text, ";method=INVITE");
        ok &= Append(text, sizeof text, ">");
    }
    if (!ok || !Append(out, outSize, text))
        SipDebugPrint(SIP_LOG_SIP_ERR, "SipEncodeAddr: address too long, not written\n");
}

int SetSipOtherHeader(StkMsg msg, const char *name, const char *value) {
    if (!name || !name[0] || !value || !value[0]) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to set other header\n");
        return 0;
    }
    static const OtherHeaderTexts fail = {"Failed to construct new other header,rv = %d \n",
                                          "Failed to set name of other header,rv = %d \n",
                                          "Failed to set value of otherheader,rv = %d \n"};
    return AddOtherHeader(msg, name, value, fail);
}

void SetUserAgentHeader(StkMsg msg) {
    static const OtherHeaderTexts fail = {"Failed to construct User Agent Header,rv = %d\n",
                                          "Failed to set name of User Agent Header,rv = %d\n",
                                          "Failed to set value of User Agent Value,rv = %d\n"};
    AddOtherHeader(msg, "User-Agent", "TK430", fail);
}

void SetAcceptLanguageHeader(StkMsg msg) {
    static const OtherHeaderTexts fail = {"Failed to construct Accept-Language header,rv = %d \n",
                                          "Failed to set  Accept-Language name in Other header,rv = %d \n",
                                          "Failed to set  en value in Accept-language header,rv = %d \n"};
    AddOtherHeader(msg, "Accept-Language", "en", fail);
}

// Adds a separate Allow header for each method. INFO depends on the connection's infoDtmf setting
// and PRACK on the stack's reliableFlag; a failure on one method is logged and the others are
// still tried.
void SetAllowHeader(uint8_t connId, StkMsg msg) {
    struct AllowMethod {
        StkMethod_e method;
        const char *text;
        const char *name;
    };
    static const AllowMethod kMethods[] = {
        {STK_METHOD_INVITE, nullptr, "Invite"}, {STK_METHOD_ACK, nullptr, "Ack"},
        {STK_METHOD_CANCEL, nullptr, "Cancel"}, {STK_METHOD_BYE, nullptr, "Bye"},
        {STK_METHOD_OTHER, "INFO", "Info"},     {STK_METHOD_PRACK, nullptr, "Prack"},
    };
    // The range check comes first, so a connId outside the table just leaves INFO out and never
    // indexes sipConnInfo.
    const bool info = connId < SIPLIB_MAX_CONN && sipConnInfo[connId].infoDtmf == 1;
    const bool prack = sipStackCnfg.reliableFlag == 1;
    for (const AllowMethod &m : kMethods) {
        if ((m.method == STK_METHOD_OTHER && !info) || (m.method == STK_METHOD_PRACK && !prack)) continue;
        StkHeader h = nullptr;
        int rv = stk_allow_header_construct_in_msg(msg, &h);
        if (rv != STK_OK) {
            SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to construct Allow header for %s,rv = %d \n", m.name, rv);
            continue;
        }
        if ((rv = stk_allow_header_set_method(h, m.method, m.text)) != STK_OK)
            SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to set %s method in Allow header,rv = %d \n", m.name, rv);
    }
}

// Records the given address and port in the message's Via header. If setting the address fails,
// rport is left alone, so the port is not written without its address.
void SetReceivedTransportInVIAHeader(StkMsg msg, const char *addr, uint16_t port) {
    StkHeader via = nullptr;
    if (stk_msg_get_header(msg, STK_HDR_VIA, 0, &via) != STK_OK || !via) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to get VIAheader(NULL) from hSipMsg\n");
        return;
    }
    int rv = stk_via_set_received(via, addr);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to set ReceivedIP as TransportIP in hViaHeader,rv = %d\n", rv);
        return;
    }
    if ((rv = stk_via_set_rport(via, port)) != STK_OK)
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to set Rport as TransportPort in hViaHeader,rv = %d\n", rv);
}

int SipRunTool(const char *const argv[]) { return SysRunTool(argv, nullptr); }

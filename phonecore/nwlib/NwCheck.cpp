// Checks of addresses, names and texts before they reach a command line or
// a file, and pppd's quoted form.
#include <arpa/inet.h>
#include <ctype.h>
#include <string.h>

#include "NwLibInt.h"

// Tests texts against narrow character sets and lengths and answers 1 or 0, leaving the input
// unchanged. NwParseServer builds on NwIsDomain and adds an optional port, and NwPppQuote calls
// NwHasControlChar before it escapes. The first four tests take a null pointer and refuse it; the
// other three need a real one.
extern "C" int NwIsIpv4(const char *text)
{
    struct in_addr a;
    return text && text[0] && strlen(text) < NW_ADDR_TEXT_LEN && inet_pton(AF_INET, text, &a) == 1;
}

extern "C" int NwIsMac(const char *text)
{
    if (!text || strlen(text) != 17)
        return 0;
    for (int i = 0; i < 17; i++) {
        // Indexes 2, 5, 8, 11 and 14 must be colons, the other twelve hex digits.
        if (i % 3 == 2 ? text[i] != ':' : !isxdigit((unsigned char)text[i]))
            return 0;
    }
    return 1;
}

extern "C" int NwIsDomain(const char *text)
{
    if (!text || !text[0] || text[0] == '-' || text[0] == '.')
        return 0;
    for (const char *p = text; *p; p++) {
        if (!isalnum((unsigned char)*p) && *p != '.' && *p != '-')
            return 0;
    }
    return 1;
}

extern "C" int NwIsIfName(const char *text)
{
    size_t n = text ? strlen(text) : 0;
    if (n == 0 || n > 5)
        return 0;
    for (size_t i = 0; i < n; i++) {
        if (!isalnum((unsigned char)text[i]))
            return 0;
    }
    return 1;
}

// The text needs no terminating zero, as len bounds it. srv:8080 gives host srv and port 8080;
// without a colon the port is 0. host and port are written on success only.
extern "C" int NwParseServer(const char *text, size_t len, char *host, uint32_t *port)
{
    const char *colon = (const char *)memchr(text, ':', len);
    size_t hostLen = colon ? (size_t)(colon - text) : len;
    if (hostLen == 0 || hostLen >= NW_SERVER_TEXT_LEN)
        return 0;
    char h[NW_SERVER_TEXT_LEN];
    memcpy(h, text, hostLen);
    h[hostLen] = 0;
    if (!NwIsDomain(h))
        return 0;
    uint32_t p = 0;
    if (colon) {
        size_t digits = len - hostLen - 1;
        // Five digits reach at most 99999, so p cannot overflow before the range check.
        if (digits == 0 || digits > 5)
            return 0;
        for (size_t i = 0; i < digits; i++) {
            char c = colon[1 + i];
            if (c < '0' || c > '9')
                return 0;
            p = p * 10 + (uint32_t)(c - '0');
        }
        if (p > 65535)
            return 0;
    }
    memcpy(host, h, hostLen + 1);
    *port = p;
    return 1;
}

extern "C" int NwHasControlChar(const char *text)
{
    for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
        if (*p < 0x20 || *p == 0x7f)
            return 1;
    }
    return 0;
}

extern "C" int NwPppQuote(const char *text, char *out, size_t outSize)
{
    size_t n = 0;
    if (outSize < 3 || NwHasControlChar(text))
        return 0;
    out[n++] = '"';
    for (const char *p = text; *p; p++) {
        if (*p == '"' || *p == '\\') {
            if (n + 1 >= outSize)
                return 0;
            out[n++] = '\\';
        }
        // Keeps a byte for the terminating zero. A failure can leave out partly filled, so it is
        // valid only after a return of 1.
        if (n + 1 >= outSize)
            return 0;
        out[n++] = *p;
    }
    if (n + 2 > outSize)
        return 0;
    out[n++] = '"';
    out[n] = 0;
    return 1;
}

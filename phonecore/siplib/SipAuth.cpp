// Authenticator handlers (credentials of a challenged request and the MD5
// the digest needs) and the MD5 functions (RFC 1321).
#include <stdlib.h>
#include <string.h>

#include "SipLibInt.h"

namespace {

// RFC 1321, section 3.4: per-round shifts and the sine-derived constants.
const uint8_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Folds one 64-byte block into the running state. The words are put together byte by byte, lowest
// byte first, so the result does not depend on the host's byte order and block may point unaligned
// into the caller's data.
void Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = static_cast<uint32_t>(block[i * 4]) | static_cast<uint32_t>(block[i * 4 + 1]) << 8 |
               static_cast<uint32_t>(block[i * 4 + 2]) << 16 | static_cast<uint32_t>(block[i * 4 + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            // The second round reads the words in steps of five: i = 16, 17, 18 gives 1, 6, 11.
            // The third goes in steps of three from 5.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        uint32_t sum = a + f + kSine[i] + x[g];
        a = d;
        d = c;
        c = b;
        // A left rotation. The shifts lie between 4 and 23, so neither shift count reaches 32,
        // which would be undefined. The old b is already saved in c.
        b = b + (sum << kShift[i] | sum >> (32 - kShift[i]));
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

// Appends text and its NUL at a toolkit pool reference.
void AppendAnswer(StkPoolRef *ref, const char *text) { stk_pool_append(ref, text, strlen(text) + 1); }

// Credentials of a challenged request; 0 when none can be given.
int FindCredentials(void *obj, StkAuthObjKind_e kind, char user[41], char password[25]) {
    StkAppHandle app = 0;
    switch (kind) {
    case STK_AUTH_OBJ_TRANSACTION: return 1;
    case STK_AUTH_OBJ_REG_CLIENT:
        if (stk_regc_get_app_handle(static_cast<StkRegClient>(obj), &app) != STK_OK) {
            SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to get Apphandle from regClient in SipAuthGetSharedSecretEv ");
            return 0;
        }
        if (app < 0 || app >= SIPLIB_MAX_TRUNK_SLOT) {
            SipDebugPrint(SIP_LOG_SIP_ERR, "Invalid Trunk Index[%d] in SipAuthGetSharedSecretEv ",
                          static_cast<int>(app));
            return 0;
        }
        SipCutText(user, 41, trunkInfo[app].authUser, "auth user");
        SipCutText(password, 25, trunkInfo[app].authPassword, "auth password");
        return 1;
    case STK_AUTH_OBJ_CALL_LEG: {
        StkCallLeg leg = static_cast<StkCallLeg>(obj);
        if (stk_leg_get_app_handle(leg, &app) != STK_OK) {
            SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to get Apphandle from callleg in SipAuthGetSharedSecretEv ");
            return 0;
        }
        // Handle 0 selects connection 0. Another value is not used as an index: the leg itself is
        // looked up in byeSentInfo, whose entries carry their own user and password.
        if (app == 0) {
            SipCutText(user, 41, sipConnInfo[0].authUser, "auth user");
            SipCutText(password, 25, sipConnInfo[0].authPassword, "auth password");
            return 1;
        }
        uint8_t index = 0;
        if (!GetConnIdFromByeSentInfo(leg, &index)) {
            SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to get ConnId from ByeSentInfo in SipAuthGetSharedSecretEv");
            return 0;
        }
        SipCutText(user, 41, byeSentInfo[index].authUser, "auth user");
        SipCutText(password, 25, byeSentInfo[index].authPassword, "auth password");
        return 1;
    }
    default: return 0;
    }
}

// When FindCredentials returns 0 nothing is appended, so both output references stay as the
// toolkit passed them. The local password copy is cleared on either path.
void SipAuthGetSharedSecretEv(StkAuthMgr, void *obj, StkAuthObjKind_e kind, const StkPoolRef *,
                              StkPoolRef *userOut, StkPoolRef *passwordOut) {
    char user[41] = "";
    char password[25] = "";
    if (FindCredentials(obj, kind, user, password)) {
        AppendAnswer(userOut, user);
        AppendAnswer(passwordOut, password);
    }
    memset(password, 0, sizeof password);
}

void SipAuthMD5Ev(StkAuthMgr, const StkPoolRef *input, uint32_t len, StkPoolRef *out) {
    size_t needed = 0;
    char probe[1];
    // The one-byte probe asks for the size. STK_OK means the whole text fitted in one byte, which
    // leaves room for the NUL alone, so an empty text is hashed; a too small buffer leads to the
    // full read of needed bytes.
    int rv = stk_pool_copy_out(input, probe, sizeof probe, &needed);
    if (rv != STK_OK && rv != STK_ERR_BUFFER_TOO_SMALL) return;
    char *text = static_cast<char *>(malloc(needed ? needed : 1));
    if (!text) return;
    if (rv == STK_OK) text[0] = 0;
    else if (stk_pool_copy_out(input, text, needed, nullptr) != STK_OK) text[0] = 0;
    size_t n = strlen(text);
    // Hashes the shorter of len and the text up to its NUL, so the terminator never enters the
    // digest.
    if (len < n) n = len;
    SipMd5Ctx_t ctx;
    uint8_t digest[16];
    char hex[33];
    MD5Init(&ctx);
    MD5Update(&ctx, reinterpret_cast<const uint8_t *>(text), static_cast<uint32_t>(n));
    MD5Final(digest, &ctx);
    MD5toString(digest, hex);
    memset(text, 0, n);
    free(text);
    AppendAnswer(out, hex);
}

}  // namespace

void MD5Init(SipMd5Ctx_t *ctx) {
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xefcdab89;
    ctx->state[2] = 0x98badcfe;
    ctx->state[3] = 0x10325476;
    ctx->count[0] = ctx->count[1] = 0;
}

// Keeps count as a 64-bit number of bits in two words, and buffer as the bytes past the last full
// block. A message may come in several calls after one MD5Init.
void MD5Update(SipMd5Ctx_t *ctx, const uint8_t *data, uint32_t length) {
    uint32_t index = (ctx->count[0] >> 3) & 0x3F;
    uint32_t bits = length << 3;
    ctx->count[0] += bits;
    if (ctx->count[0] < bits) ctx->count[1]++;
    // length << 3 loses the top three bits of length; this adds them to the high word.
    ctx->count[1] += length >> 29;
    uint32_t room = 64 - index;
    uint32_t i = 0;
    if (length >= room) {
        memcpy(&ctx->buffer[index], data, room);
        Transform(ctx->state, ctx->buffer);
        // Full blocks are hashed straight from data. With 10 bytes buffered and length 200, room
        // is 54, blocks start at 54 and 118, and the last 18 bytes from 182 on go into the buffer.
        for (i = room; i + 63 < length; i += 64) Transform(ctx->state, &data[i]);
        index = 0;
    }
    memcpy(&ctx->buffer[index], &data[i], length - i);
}

void MD5Final(uint8_t digest[16], SipMd5Ctx_t *ctx) {
    uint8_t bits[8];
    // The bit count must be saved before the padding, because MD5Update counts the padding bytes
    // too.
    for (int i = 0; i < 8; ++i) bits[i] = static_cast<uint8_t>(ctx->count[i / 4] >> (8 * (i % 4)));
    uint32_t index = (ctx->count[0] >> 3) & 0x3F;
    static const uint8_t kPadding[64] = {0x80};
    // Pads to 56 bytes modulo 64, so that the 8 length bytes complete a block: 3 buffered bytes
    // get 53 more, while 60 get 60 and spill into a second block.
    MD5Update(ctx, kPadding, index < 56 ? 56 - index : 120 - index);
    MD5Update(ctx, bits, 8);
    for (int i = 0; i < 16; ++i) digest[i] = static_cast<uint8_t>(ctx->state[i / 4] >> (8 * (i % 4)));
    memset(ctx, 0, sizeof *ctx);
}

void MD5toString(const uint8_t digest[16], char text[33]) {
    // Each write puts two digits and a NUL. The next write replaces that NUL, and the last one
    // stays at text[32].
    for (int i = 0; i < 16; ++i) snprintf(text + 2 * i, 3, "%02x", digest[i]);
}

int SetAuthCallBack(void) {
    StkAuthHandlers_t h = {SipAuthGetSharedSecretEv, SipAuthMD5Ev};
    int rv = stk_auth_set_handlers(sipStackHandle.hAuthenticatorMgr, &h, sizeof h);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to set sipAuthenticatorEvHandlers,rv = %d ", rv);
        return 0;
    }
    return 1;
}

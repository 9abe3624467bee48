// AES Crypt stream format on libcrypto: SHA-256 key stretching, AES-256-CBC
// and HMAC-SHA256; keys and IVs from the library's CSPRNG.

#include "config/AesCrypt.h"

#include "phonesys/SysLog.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <vector>

namespace {

enum {
    AES_BLOCK = 16,
    AES_KEY = 32,
    AES_HMAC = 32,
    AES_KDF_ROUNDS = 8192,
};

// Error line with the system's error text, as perror would print it.
void AesSysErr(const char *what)
{
    SysLog("%s: %s", what, strerror(errno));
}

// key = SHA-256 applied 8192 times to (digest, password), starting from
// the IV followed by 16 zero bytes.
void AesDeriveKey(const unsigned char *iv, const unsigned char *passwd, int passlen, unsigned char *key)
{
    // The buffer holds 32 digest bytes followed by the password. Each round replaces only the
    // digest part, so the password is copied in once.
    std::vector<unsigned char> buf(AES_KEY + (size_t)passlen);
    unsigned char digest[AES_KEY] = {0};
    memcpy(digest, iv, AES_BLOCK);
    // With a length of zero the password pointer may be null, and memcpy must not be given a null
    // pointer even for zero bytes.
    if (passlen)
        memcpy(buf.data() + AES_KEY, passwd, (size_t)passlen);
    for (int i = 0; i < AES_KDF_ROUNDS; i++) {
        memcpy(buf.data(), digest, AES_KEY);
        SHA256(buf.data(), buf.size(), digest);
    }
    memcpy(key, digest, AES_KEY);
    // OPENSSL_cleanse is used because a plain memset on memory that is about to go out of scope
    // may be optimised away.
    OPENSSL_cleanse(digest, sizeof(digest));
    OPENSSL_cleanse(buf.data(), buf.size());
}

/* HMAC-SHA256 in steps. */
struct AesHmac_t {
    // The fetched algorithm is kept between calls of Start, while the context is replaced by each
    // one.
    EVP_MAC *mac = nullptr;
    EVP_MAC_CTX *ctx = nullptr;

    ~AesHmac_t()
    {
        EVP_MAC_CTX_free(ctx);
        EVP_MAC_free(mac);
    }
    int Start(const unsigned char *key)
    {
        EVP_MAC_CTX_free(ctx);
        // Cleared at once so that a failure further down leaves no freed pointer for the
        // destructor to free again.
        ctx = nullptr;
        if (!mac)
            mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        if (!mac || !(ctx = EVP_MAC_CTX_new(mac)))
            return 0;
        char digest[] = "SHA256";
        OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                               OSSL_PARAM_construct_end()};
        return EVP_MAC_init(ctx, key, AES_KEY, params);
    }
    void Update(const unsigned char *p, size_t n) { EVP_MAC_update(ctx, p, n); }
    // Ends the running HMAC and returns nonzero only if a full 32 bytes came out; Start must be
    // called again before authenticating anything else.
    int Finish(unsigned char *out)
    {
        size_t len = 0;
        return EVP_MAC_final(ctx, out, &len, AES_HMAC) && len == AES_HMAC;
    }
};

/* AES-256-CBC, one 16-byte block at a time. */
struct AesCbc_t {
    // The allocation can fail, which Start reports by returning 0, so Run may be called only after
    // a successful Start.
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();

    ~AesCbc_t() { EVP_CIPHER_CTX_free(ctx); }
    // May be called again on the same object to switch key and IV. Padding is turned off because
    // the format records the last block's length itself; with it on, decryption would hold back
    // the final block and Run's length check would fail.
    int Start(const unsigned char *key, const unsigned char *iv, int encrypt)
    {
        return ctx && EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv, encrypt) &&
               EVP_CIPHER_CTX_set_padding(ctx, 0);
    }
    // n has to be a multiple of 16; a partial block would stay inside the context, making len
    // smaller than n and the result 0.
    int Run(const unsigned char *in, unsigned char *out, int n)
    {
        int len = 0;
        return EVP_CipherUpdate(ctx, out, &len, in, n) && len == n;
    }
};

int AesWrite(FILE *fp, const void *p, size_t n, const char *err)
{
    if (fwrite(p, 1, n, fp) == n)
        return 1;
    SysLog("%s", err);
    return 0;
}

// Reads a fixed-size part: a short read at the end of the file is "too
// short", any other failure is reported with what.
int AesRead(FILE *fp, void *p, size_t n, const char *what)
{
    if (fread(p, 1, n, fp) == n)
        return 1;
    if (ferror(fp))
        AesSysErr(what);
    else
        SysLog("Error: Input file is too short.");
    return 0;
}

// Writes header, extensions, IV, the encrypted data IV and key with their HMAC, then the data
// blocks, a length byte and a second HMAC. Returns 0 or -1; after a failure the output may be
// partly written and is left to the caller.
int AesEncryptStream(FILE *infp, FILE *outfp, const unsigned char *passwd, int passlen)
{
    // ivKey holds the data IV in its first 16 bytes and the data key in the other 32. The password
    // key encrypts only these 48 bytes; the data itself is encrypted under the random key.
    unsigned char iv1[AES_BLOCK], ivKey[AES_BLOCK + AES_KEY], key1[AES_KEY];
    if (RAND_bytes(ivKey, sizeof(ivKey)) != 1 || RAND_bytes(iv1, sizeof(iv1)) != 1) {
        SysLog("Error: Couldn't read random bytes");
        return -1;
    }

    static const unsigned char header[5] = {'A', 'E', 'S', 2, 0};
    // Extension lengths are two bytes, high byte first. Here 24 is 11 bytes of identifier,
    // including its terminating zero, plus 13 bytes of text without one.
    static const unsigned char ext1Len[2] = {0, 24};
    static const char ext1Id[11] = "CREATED_BY";
    char ext1[14];
    snprintf(ext1, sizeof(ext1), "%s %s", "aescrypt", "3.05");
    static const unsigned char ext2Len[2] = {0, 128};
    static const unsigned char ext2[128] = {0};
    // A zero length ends the extension list; the decryption loop depends on it to find the IV.
    static const unsigned char extEnd[2] = {0, 0};
    if (!AesWrite(outfp, header, 5, "Error: Could not write out header data") ||
        !AesWrite(outfp, ext1Len, 2, "Error: Could not write tag to AES file (1)") ||
        !AesWrite(outfp, ext1Id, 11, "Error: Could not write tag to AES file (2)") ||
        !AesWrite(outfp, ext1, 13, "Error: Could not write tag to AES file (3)") ||
        !AesWrite(outfp, ext2Len, 2, "Error: Could not write tag to AES file (4)") ||
        !AesWrite(outfp, ext2, 128, "Error: Could not write tag to AES file (5)") ||
        !AesWrite(outfp, extEnd, 2, "Error: Could not write tag to AES file (6)") ||
        !AesWrite(outfp, iv1, AES_BLOCK, "Error: Could not write out initialization vector"))
        return -1;

    AesDeriveKey(iv1, passwd, passlen, key1);
    AesCbc_t cbc;
    AesHmac_t hmac;
    unsigned char block[AES_BLOCK], enc[AES_BLOCK + AES_KEY], digest[AES_HMAC];
    int ok = cbc.Start(key1, iv1, 1) && hmac.Start(key1) && cbc.Run(ivKey, enc, sizeof(ivKey));
    OPENSSL_cleanse(key1, sizeof(key1));
    if (!ok)
        return -1;
    // The HMAC is taken over the encrypted bytes, so decryption can check them without relying on
    // the decrypted result.
    hmac.Update(enc, sizeof(enc));
    if (!AesWrite(outfp, enc, sizeof(enc), "Error: Could not write iv_key data") || !hmac.Finish(digest) ||
        !AesWrite(outfp, digest, AES_HMAC, "Error: Could not write iv_key HMAC"))
        return -1;

    // Both objects start afresh with the random key and IV, so the second HMAC covers the data
    // blocks alone.
    ok = cbc.Start(ivKey + AES_BLOCK, ivKey, 1) && hmac.Start(ivKey + AES_BLOCK);
    OPENSSL_cleanse(ivKey, sizeof(ivKey));
    if (!ok)
        return -1;

    // Number of input bytes in the latest block; it stays 0 for empty input, which then produces
    // no data block at all.
    size_t last = 0;
    for (;;) {
        size_t n = fread(block, 1, AES_BLOCK, infp);
        if (n == 0) {
            if (ferror(infp)) {
                SysLog("Error: Couldn't read input file");
                return -1;
            }
            break;
        }
        // A short final block is filled with the number of missing bytes: with n = 5, eleven bytes
        // of value 11 follow. A full block gets no padding, and no extra block is added.
        for (size_t i = n; i < AES_BLOCK; i++)
            block[i] = (unsigned char)(AES_BLOCK - n);
        if (!cbc.Run(block, enc, AES_BLOCK))
            return -1;
        hmac.Update(enc, AES_BLOCK);
        if (!AesWrite(outfp, enc, AES_BLOCK, "Error: Could not write to output file"))
            return -1;
        last = n;
    }
    OPENSSL_cleanse(block, sizeof(block));
    // A full last block gives 16 & 0x0F = 0. A 37-byte input is split into 16, 16 and 5 and stores
    // 5; a 32-byte input stores 0.
    unsigned char modulo = (unsigned char)(last & 0x0F);
    if (!AesWrite(outfp, &modulo, 1, "Error: Could not write the file size modulo") || !hmac.Finish(digest) ||
        !AesWrite(outfp, digest, AES_HMAC, "Error: Could not write the file HMAC"))
        return -1;
    return 0;
}

// Decrypts one data block and writes n of its bytes.
int AesPutBlock(AesCbc_t &cbc, AesHmac_t &hmac, const unsigned char *in, size_t n, FILE *outfp)
{
    unsigned char plain[AES_BLOCK];
    // The HMAC takes the whole encrypted block even when only n of its decrypted bytes are
    // written, matching what encryption fed in.
    hmac.Update(in, AES_BLOCK);
    if (!cbc.Run(in, plain, AES_BLOCK))
        return 0;
    size_t w = fwrite(plain, 1, n, outfp);
    OPENSSL_cleanse(plain, sizeof(plain));
    if (w != n) {
        AesSysErr("Error writing decrypted block:");
        return 0;
    }
    return 1;
}

// Accepts versions 0 to 2 and returns 0 or -1. Decrypted blocks are written as they are read,
// before the final HMAC is compared, so after -1 the caller must discard whatever is in outfp.
int AesDecryptStream(FILE *infp, FILE *outfp, const unsigned char *passwd, int passlen)
{
    unsigned char head[5];
    if (!AesRead(infp, head, sizeof(head), "Error reading the file header:"))
        return -1;
    if (memcmp(head, "AES", 3)) {
        SysLog("Error: Bad file header (not aescrypt file or is corrupted? [%x, %x, %x])", head[0], head[1], head[2]);
        return -1;
    }
    int version = head[3];
    if (version > 2) {
        SysLog("Error: Unsupported AES file version: %d", version);
        return -1;
    }
    // Version 0 keeps the last block's length in the fifth header byte; for later versions it is
    // read from the trailer further down.
    size_t lastLen = version == 0 ? (size_t)(head[4] & 0x0F) : 0;
    if (version == 2) {
        for (;;) {
            unsigned char len[2], skip[256];
            if (!AesRead(infp, len, 2, "Error reading the file extensions:"))
                return -1;
            size_t n = (size_t)(len[0] << 8 | len[1]);
            if (!n)
                break;
            // Extension contents are read and dropped in pieces of up to 256 bytes, so a length of
            // 300 takes reads of 256 and 44. Reading instead of seeking also works on a pipe.
            while (n) {
                size_t part = n < sizeof(skip) ? n : sizeof(skip);
                if (!AesRead(infp, skip, part, "Error reading the file extensions:"))
                    return -1;
                n -= part;
            }
        }
    }

    unsigned char iv1[AES_BLOCK], key1[AES_KEY], digest[AES_HMAC], stored[AES_HMAC];
    if (!AesRead(infp, iv1, AES_BLOCK, "Error reading the initialization vector:"))
        return -1;
    AesDeriveKey(iv1, passwd, passlen, key1);
    AesCbc_t cbc;
    AesHmac_t hmac;
    // For version 0 this is the only start: the password key and this IV apply directly to the
    // data. Later versions use them just to unwrap the data key.
    int ok = cbc.Start(key1, iv1, 0) && hmac.Start(key1);
    OPENSSL_cleanse(key1, sizeof(key1));
    if (!ok)
        return -1;

    if (version >= 1) {
        unsigned char enc[AES_BLOCK + AES_KEY], ivKey[AES_BLOCK + AES_KEY];
        if (!AesRead(infp, enc, sizeof(enc), "Error reading input file IV and key:"))
            return -1;
        hmac.Update(enc, sizeof(enc));
        ok = cbc.Run(enc, ivKey, sizeof(enc));
        if (!ok || !AesRead(infp, stored, AES_HMAC, "Error reading input file digest:")) {
            OPENSSL_cleanse(ivKey, sizeof(ivKey));
            return -1;
        }
        // A wrong password normally ends here, before any output is written. CRYPTO_memcmp returns
        // 0 on equality and takes the same time wherever the bytes differ.
        if (!hmac.Finish(digest) || CRYPTO_memcmp(digest, stored, AES_HMAC)) {
            OPENSSL_cleanse(ivKey, sizeof(ivKey));
            SysLog("Error: Message has been altered or password is incorrect");
            return -1;
        }
        ok = cbc.Start(ivKey + AES_BLOCK, ivKey, 0) && hmac.Start(ivKey + AES_BLOCK);
        OPENSSL_cleanse(ivKey, sizeof(ivKey));
        if (!ok)
            return -1;
    }

    // The data ends in a trailer (version 0: the HMAC; later: the modulo
    // byte and the HMAC), so a block is used only once 48 more bytes are in.
    const size_t trailer = AES_HMAC + (version == 0 ? 0 : 1);
    // The first 48 bytes are held back and the last 16 take the next read. A final data block plus
    // trailer is 48 bytes in version 0 and 49 later, so the end shows as a read of 0 or 1 byte.
    unsigned char ring[4 * AES_BLOCK];
    size_t got = fread(ring, 1, 3 * AES_BLOCK, infp);
    if (got < 3 * AES_BLOCK) {
        if (ferror(infp)) {
            AesSysErr("Error reading input file ring:");
            return -1;
        }
        // Under 48 bytes there is no room for a data block, so exactly the trailer must remain: 32
        // bytes in version 0, 33 otherwise.
        if (got != trailer) {
            SysLog("Error: Input file is corrupt (1:%d).", (int)got);
            return -1;
        }
        if (version >= 1)
            lastLen = ring[0] & 0x0F;
        // Without a data block, a nonzero last length contradicts the file.
        if (lastLen) {
            SysLog("Error: Input file is corrupt (2).");
            return -1;
        }
        memcpy(stored, ring + trailer - AES_HMAC, AES_HMAC);
    } else {
        for (;;) {
            size_t n = fread(ring + 3 * AES_BLOCK, 1, AES_BLOCK, infp);
            if (n == AES_BLOCK) {
                if (!AesPutBlock(cbc, hmac, ring, AES_BLOCK, outfp))
                    return -1;
                // Source and destination overlap by 32 bytes, which memmove allows and memcpy does
                // not.
                memmove(ring, ring + AES_BLOCK, 3 * AES_BLOCK);
                continue;
            }
            if (ferror(infp)) {
                AesSysErr("Error reading input file:");
                return -1;
            }
            if (n != trailer - AES_HMAC) {
                SysLog("Error: Input file is corrupt (3:%d).", (int)n);
                return -1;
            }
            // The ring now starts with the last data block, followed by the trailer. For 20 bytes
            // of version 2 plaintext, 65 bytes follow the key part: 48 are read, then 16, which
            // releases block one, then 1; ring[16] holds 4 and the HMAC starts at ring[17].
            if (version >= 1)
                lastLen = ring[AES_BLOCK] & 0x0F;
            // A length of 0 stands for a full block here, since the case without data was handled
            // above.
            if (!AesPutBlock(cbc, hmac, ring, lastLen ? lastLen : (size_t)AES_BLOCK, outfp))
                return -1;
            memcpy(stored, ring + AES_BLOCK + (trailer - AES_HMAC), AES_HMAC);
            break;
        }
    }
    if (!hmac.Finish(digest) || CRYPTO_memcmp(digest, stored, AES_HMAC)) {
        SysLog(version == 0 ? "Error: Message has been altered or password is incorrect"
                            : "Error: Message has been altered and should not be trusted");
        return -1;
    }
    return 0;
}

// The file-to-file frame shared by encryption and decryption.
int AesFileToFile(const char *inPath, const char *outPath, const char *passwd, int encrypt)
{
    // Opening for writing creates the file or empties an existing one, so the failure paths after
    // this remove it again.
    FILE *outfp = fopen(outPath, "wb");
    if (!outfp) {
        SysLog(encrypt ? "Error opening output file: %s: %s" : "Error opening output file %s:: %s", outPath,
               strerror(errno));
        cleanup(outPath);
        return -1;
    }
    // A null password is refused, while an empty string passes with length 0.
    size_t passlen = passwd ? strlen(passwd) : 0;
    if (!passwd || passlen > AES_CRYPT_MAX_PASSWD) {
        SysLog("Error parsing password");
        fclose(outfp);
        cleanup(outPath);
        return -1;
    }
    const unsigned char *pass = (const unsigned char *)passwd;
    int (*run)(FILE *, FILE *, const unsigned char *, int) = encrypt ? AesEncryptStream : AesDecryptStream;

    FILE *infp = fopen(inPath, "rb");
    if (!infp) {
        fclose(outfp);
        SysLog("Error opening input file %s : %s", inPath, strerror(errno));
        cleanup(outPath);
        return -1;
    }
    SysLog(encrypt ? "Starting Encryption" : "Starting Decryption");
    int rc = run(infp, outfp, pass, (int)passlen);
    // In the condition below fclose comes first so that the output is closed even after a failed
    // run; rc only decides whether its error is reported.
    fclose(infp);
    // a failed flush would leave a short file behind a reported success
    if (fclose(outfp) != 0 && rc == 0) {
        AesSysErr("Error: Could not write to output file");
        rc = -1;
    }
    if (rc == 0) {
        SysLog(encrypt ? "Encryption Complete" : "Decryption Complete");
        return 0;
    }
    SysLog(encrypt ? "Encryption Failed" : "Decryption Failed");
    cleanup(outPath);
    return -1;
}

}  // namespace

// passlen counts bytes, so the password may contain zeros and needs no terminator; it may be null
// when passlen is 0. Both streams remain open for the caller to close.
int encrypt_stream(FILE *infp, FILE *outfp, const unsigned char *passwd, int passlen)
{
    if (!infp || !outfp || passlen < 0 || (passlen && !passwd))
        return -1;
    return AesEncryptStream(infp, outfp, passwd, passlen);
}

// Same argument rules as encrypt_stream. Output written before a -1 is not removed here, unlike in
// mAesDecrypt.
int decrypt_stream(FILE *infp, FILE *outfp, const unsigned char *passwd, int passlen)
{
    if (!infp || !outfp || passlen < 0 || (passlen && !passwd))
        return -1;
    return AesDecryptStream(infp, outfp, passwd, passlen);
}

// Null, an empty path and "-" are left alone, and the result of unlink is ignored, so a file that
// does not exist does no harm.
void cleanup(const char *path)
{
    if (path && *path && strcmp(path, "-"))
        unlink(path);
}

// Returns 0 on success and -1 otherwise. Only the paths are checked here; a null password is
// refused further in, after the output was opened, so the file at outPath is removed in that case
// too.
int mAesEncrypt(const char *inPath, const char *outPath, const char *passwd)
{
    if (!inPath || !outPath)
        return -1;
    return AesFileToFile(inPath, outPath, passwd, 1);
}

int mAesDecrypt(const char *inPath, const char *outPath, const char *passwd)
{
    if (!inPath || !outPath)
        return -1;
    return AesFileToFile(inPath, outPath, passwd, 0);
}

// Password codec on libcrypto: AES-128-CBC, key and IV by EVP_BytesToKey
// (MD5, one round, no salt), Base64 text.

#include "config/PswdCodec.h"

#include "phonesys/Path.h"
#include "phonesys/SysLog.h"

#include <openssl/evp.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// Turns a short text into one line of Base64 ciphertext and back. Both directions go through one
// cipher routine, which looks up the phrase afresh on each call: the phrase set by the program
// comes first, then the first line of the key file, then this built-in one. Encoding adds a line
// feed to the text and decoding cuts at it, so the two must be changed together.
const char pswdDefaultPhrase[] = "8Rk#2wQ!71Hd";
const size_t pswdLineLen = 64;  // the tool's Base64 line length

std::string pswdPhrase;
// Kept apart from the string, so that a set phrase with no characters still counts as set.
bool pswdPhraseSet = false;

std::string PswdGetPhrase(void)
{
    if (pswdPhraseSet)
        return pswdPhrase;
    std::string path = SysPath(PSWD_CODEC_KEY_FILE);
    FILE *fp = fopen(path.c_str(), "r");
    if (!fp)
        return pswdDefaultPhrase;
    char line[256];
    std::string phrase;
    if (fgets(line, sizeof(line), fp)) {
        line[strcspn(line, "\r\n")] = '\0';
        phrase = line;
    }
    fclose(fp);
    // A key file that is blank or unreadable counts the same as a missing one.
    if (phrase.empty())
        return pswdDefaultPhrase;
    return phrase;
}

// Runs AES-128-CBC with PKCS#7 padding over in. Returns 1 on success.
int PswdCipher(const std::vector<unsigned char> &in, std::vector<unsigned char> &out, int encrypt)
{
    std::string phrase = PswdGetPhrase();
    unsigned char key[EVP_MAX_KEY_LENGTH], iv[EVP_MAX_IV_LENGTH];
    const EVP_CIPHER *cipher = EVP_aes_128_cbc();
    if (!EVP_BytesToKey(cipher, EVP_md5(), NULL, (const unsigned char *)phrase.data(), (int)phrase.size(), 1,
                        key, iv))
        return 0;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return 0;
    // Padding adds 1 to 16 bytes, so 32 spare bytes cover both the update and the final block.
    out.assign(in.size() + 32, 0);
    int n = 0, fin = 0;
    // When decrypting, the final call checks the padding, which is where a wrong phrase usually
    // shows up as a failure.
    int ok = EVP_CipherInit_ex(ctx, cipher, NULL, key, iv, encrypt) &&
             EVP_CipherUpdate(ctx, out.data(), &n, in.data(), (int)in.size()) &&
             EVP_CipherFinal_ex(ctx, out.data() + n, &fin);
    EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(key, sizeof(key));
    OPENSSL_cleanse(iv, sizeof(iv));
    out.resize(ok ? (size_t)(n + fin) : 0);
    return ok;
}

// Copies the first line of bytes into out, at most size - 1 bytes, cut at
// the line feed (what reading one line of the tool's output gives).
void PswdFirstLine(const unsigned char *p, size_t n, char *out, int8_t size)
{
    // Needs size of at least 1, which both callers check; at 0 the subtraction would wrap to a
    // huge limit.
    size_t max = (size_t)size - 1, i = 0;
    while (i < n && i < max && p[i] != '\n') {
        out[i] = (char)p[i];
        i++;
    }
    out[i] = '\0';
}

}  // namespace

void PswdCodecSetPassPhrase(const char *phrase)
{
    pswdPhraseSet = phrase != NULL;
    pswdPhrase = phrase ? phrase : "";
}

int EncodeStr(const char *text, char *out, int8_t size)
{
    if (!text || !out || size <= 0)
        return -1;
    std::vector<unsigned char> plain(text, text + strlen(text));
    plain.push_back('\n');
    std::vector<unsigned char> enc;
    // Emptied first, because the test after the cipher step takes an empty out as failure.
    out[0] = '\0';
    if (PswdCipher(plain, enc, 1)) {
        // Room for the Base64 text and its NUL: "abc" plus the line feed is 4 bytes, padded to 16,
        // which gives 4 * 6 = 24 characters and a 25 byte buffer.
        std::vector<unsigned char> b64(4 * ((enc.size() + 2) / 3) + 1);
        int len = EVP_EncodeBlock(b64.data(), enc.data(), (int)enc.size());
        PswdFirstLine(b64.data(), len < (int)pswdLineLen ? (size_t)len : pswdLineLen, out, size);
        OPENSSL_cleanse(plain.data(), plain.size());
    }
    if (!out[0]) {
        SysLog("Err:Failed to Encode Password.");
        return -1;
    }
    return 0;
}

int DecodeStr(const char *text, char *out, int8_t size)
{
    if (!text || !out || size <= 0)
        return -1;
    std::string in = std::string(text) + "\n";
    std::vector<unsigned char> raw(in.size() + 4);
    int n = 0, fin = 0, ok = 0;
    EVP_ENCODE_CTX *b64 = EVP_ENCODE_CTX_new();
    if (b64) {
        EVP_DecodeInit(b64);
        // The update call returns 0 or 1 for good input and -1 for bad input, hence the test for
        // >= 0.
        ok = EVP_DecodeUpdate(b64, raw.data(), &n, (const unsigned char *)in.data(), (int)in.size()) >= 0 &&
             EVP_DecodeFinal(b64, raw.data() + n, &fin) == 1;
        EVP_ENCODE_CTX_free(b64);
    }
    std::vector<unsigned char> plain;
    if (ok && n + fin > 0) {
        // Cut to the decoded length, since the cipher accepts whole 16 byte blocks only.
        raw.resize((size_t)(n + fin));
        ok = PswdCipher(raw, plain, 0) && !plain.empty() && plain[0] != '\0';
    } else {
        ok = 0;
    }
    if (ok)
        PswdFirstLine(plain.data(), plain.size(), out, size);
    if (!plain.empty())
        OPENSSL_cleanse(plain.data(), plain.size());
    if (!ok) {
        if (!out[0])
            SysLog("Err:Failed to Decode Password.");
        return -1;
    }
    return 0;
}

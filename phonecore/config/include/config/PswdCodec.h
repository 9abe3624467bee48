/* Password codec: the stored form of the passwords in the configuration
 * files. A text T is stored as the Base64 line of AES-128-CBC over T and
 * one line feed, key and IV derived from the codec pass phrase with MD5,
 * one round, no salt (what "openssl aes-128-cbc -a -nosalt -pass pass:..."
 * of the 1.0 line writes). The GUI uses the same codec. */
#ifndef CONFIG_PSWDCODEC_H
#define CONFIG_PSWDCODEC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Setting file of the pass phrase: its first line, when the file exists.
 * Without it the phone's default phrase is used, so files written by
 * phones in the field stay readable. */
#define PSWD_CODEC_KEY_FILE "/kolven/config/pswdcodec.key"

/* Replaces the pass phrase for this process (NULL: back to the setting
 * file or the default). */
void PswdCodecSetPassPhrase(const char *phrase);

/* Encodes text into out: at most size - 1 characters (the first line of
 * the Base64 text) and a NUL. text and out may be the same buffer.
 * Returns 0, or -1 (out is then empty) when nothing could be produced. */
int EncodeStr(const char *text, char *out, int8_t size);

/* Decodes text into out under the same limit; text and out may be the
 * same buffer. Returns 0 on success. On failure returns -1 and leaves out
 * as it was, so an in-place plain-text field reads back unchanged. */
int DecodeStr(const char *text, char *out, int8_t size);

#ifdef __cplusplus
}
#endif

#endif

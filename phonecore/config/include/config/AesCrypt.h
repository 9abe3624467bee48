/* AES Crypt file encryption: files of the AES Crypt stream format are
 * written in version 2 and read in versions 0, 1 and 2. The key of the key
 * block is derived from the password bytes as given (8-bit text, 8192
 * rounds of SHA-256 over the digest and the password). Paths are host
 * paths: callers resolve system paths with SysPath() first. */
#ifndef CONFIG_AESCRYPT_H
#define CONFIG_AESCRYPT_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AES_CRYPT_MAX_PASSWD 1024 /* bytes */

/* Encrypts the file at inPath into outPath. Returns 0 when outPath holds
 * the encrypted input, -1 otherwise (outPath is then removed). */
int mAesEncrypt(const char *inPath, const char *outPath, const char *passwd);

/* Decrypts the file at inPath into outPath. Returns 0 when outPath holds
 * the verified plain text, -1 otherwise (outPath is then removed, so no
 * unverified plain text survives). */
int mAesDecrypt(const char *inPath, const char *outPath, const char *passwd);

/* Stream forms: 0 on success, -1 after logging one error line. */
int encrypt_stream(FILE *infp, FILE *outfp, const unsigned char *passwd, int passlen);
int decrypt_stream(FILE *infp, FILE *outfp, const unsigned char *passwd, int passlen);

/* Removes a file; "-" and "" are left alone. */
void cleanup(const char *path);

#ifdef __cplusplus
}
#endif

#endif

/* Configuration store: paths, raw and versioned record images.
 * Every operation opens, reads or writes and closes its file within the
 * call; results are 1 for success and 0 for failure. Paths are system
 * paths (resolved through the path helper when the file is opened). */
#ifndef CONFIG_CNFGSTORE_H
#define CONFIG_CNFGSTORE_H

#include <stddef.h>

#include "common/CnfgFiles.h"

#define CNFG_PATH_LEN 250
#define CNFG_NO_VERSION (-1)

/* How a wrong version byte is logged. */
typedef enum {
    CNFG_VER_MSG_FILER = 0,   /* "Filer Version of %s, version %d ErrNo = %s\n" */
    CNFG_VER_MSG_FILE = 1     /* "File %s, version %d ErrNo = %s\n" (debug.cnfg) */
} CnfgVerMsg_e;

/* path = staging directory when staging is 1, else the configuration
 * directory, followed by fileName. */
void CnfgBuildPath(char *path, const char *fileName, unsigned char staging);

/* Writes [version byte] + size bytes to a temporary file beside path and
 * renames it into place, so a reader never sees a partial file and a failed
 * write leaves the old file as it was. version CNFG_NO_VERSION: no byte. */
int CnfgWriteImage(const char *path, int version, const void *data, size_t size);
/* CnfgWriteImage for a file that holds a secret: readable by the owner only
 * (mode 0600). */
int CnfgWriteSecretImage(const char *path, int version, const void *data, size_t size);

/* Reads size bytes (after a version byte equal to version, unless
 * CNFG_NO_VERSION) into buf. A longer file is accepted; a missing, short or
 * wrongly versioned file gives 0 with the common message logged, and buf
 * may then hold part of the file. */
int CnfgReadImage(const char *path, int version, void *buf, size_t size, CnfgVerMsg_e verMsg);

/* CnfgWriteImage on fileName in the staging directory (staging 1) or the
 * configuration directory. */
int CnfgWriteFile(const char *fileName, unsigned char staging, int version, const void *data, size_t size);

/* Reads size bytes into a scratch buffer that is then discarded: 1 when the
 * whole image could be read. */
int CnfgCheckImage(const char *path, int version, size_t size);

/* Reads fileName in the configuration directory (as CnfgReadImage) into a
 * scratch buffer and copies it to rec only when the whole image was read;
 * else logs summary and leaves rec as it was. */
int CnfgLoadFile(const char *fileName, int version, CnfgVerMsg_e verMsg, void *rec, size_t size,
                 const char *summary);

/* CnfgCheckImage on fileName in the configuration directory; summary is
 * logged when the image cannot be read whole. */
int CnfgCheckFile(const char *fileName, int version, size_t size, const char *summary);

/* Copies src into a field of fieldSize bytes, at most maxChars characters,
 * always NUL-terminated. */
void CnfgCopyText(char *field, size_t fieldSize, size_t maxChars, const char *src);

#endif

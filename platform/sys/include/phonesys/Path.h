/* Path helper: every absolute path of the system goes through here.
 * With PHONE_ROOT set, "/kolven/config/x" lives at "$PHONE_ROOT/kolven/config/x";
 * without it the path is used as it stands (the board), unless
 * PHONE_ROOT_REQUIRED is set (every test sets it): there a path in the
 * phone's own folders (/kolven, /socket_kolven) with no root would be the
 * host's own, and the program aborts, naming the path. */
#ifndef PHONESYS_PATH_H
#define PHONESYS_PATH_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Root folder of the system's files: PHONE_ROOT, or "" on the board. */
const char *SysRoot(void);

/* Aborts, naming sysPath, when sysPath is in the phone's own folders,
 * PHONE_ROOT_REQUIRED is set and PHONE_ROOT is not. */
void SysRefuseHostPath(const char *sysPath);

/* Writes the host path of sysPath into out. Relative paths are copied as
 * they stand. Returns 1 on success, 0 when out is too small (out is then
 * the empty text). */
int SysPathResolve(const char *sysPath, char *out, size_t outSize);

/* Creates the folder of a system path and its parents (mode 0755).
 * Returns 1 on success. */
int SysMakeDirs(const char *sysPath);

#ifdef __cplusplus
}

#include <string>
/* C++ form: the host path of sysPath. */
std::string SysPath(const std::string &sysPath);
#endif

#endif

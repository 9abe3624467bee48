/*
 * Turns absolute phone paths into paths under PHONE_ROOT; relative paths, and all paths when no
 * root is set, keep their text. SysPathResolve first passes an absolute path to SysRefuseHostPath,
 * which can abort the program, and SysMakeDirs works on the resolved result.
 */
#define _GNU_SOURCE
#include "phonesys/Path.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

const char *SysRoot(void)
{
    const char *root = getenv("PHONE_ROOT");
    return root ? root : "";
}

/* The folders that are the phone's alone; a host has none of them. Other
 * absolute paths (a test's fixtures, its temporary files) stand as given. */
static int IsPhoneFolder(const char *sysPath)
{
    static const char *const folders[] = { "/kolven", "/socket_kolven" };
    for (size_t i = 0; i < sizeof folders / sizeof folders[0]; i++) {
        size_t len = strlen(folders[i]);
        /* The match must end at a whole name: "/kolven/x" is a phone folder, "/kolvenx" is not. */
        if (strncmp(sysPath, folders[i], len) == 0 && (sysPath[len] == '\0' || sysPath[len] == '/'))
            return 1;
    }
    return 0;
}

void SysRefuseHostPath(const char *sysPath)
{
    const char *required = getenv("PHONE_ROOT_REQUIRED");
    if (!required || !required[0] || SysRoot()[0] || !IsPhoneFolder(sysPath))
        return;
    fprintf(stderr, "phonesys: %s reached with no PHONE_ROOT set: it is this host's own path "
                    "(PHONE_ROOT_REQUIRED is set; give the program a phone root)\n", sysPath);
    abort();
}

int SysPathResolve(const char *sysPath, char *out, size_t outSize)
{
    if (!out || outSize == 0)
        return 0;
    out[0] = '\0';
    if (!sysPath)
        return 0;
    if (sysPath[0] == '/')
        SysRefuseHostPath(sysPath);
    const char *root = (sysPath[0] == '/') ? SysRoot() : "";
    size_t rootLen = strlen(root);
    /* A root given with a trailing slash must not double it. */
    while (rootLen > 0 && root[rootLen - 1] == '/')
        rootLen--;
    size_t pathLen = strlen(sysPath);
    /* The extra byte is for the terminator: root "/r" and path "/a" need 5. On failure out stays
       an empty string. */
    if (rootLen + pathLen + 1 > outSize)
        return 0;
    memcpy(out, root, rootLen);
    memcpy(out + rootLen, sysPath, pathLen + 1);
    return 1;
}

int SysMakeDirs(const char *sysPath)
{
    char path[4096];
    if (!SysPathResolve(sysPath, path, sizeof(path)))
        return 0;
    /* Starting at the second character keeps a leading slash from cutting the path to nothing.
       Parents are made from the top down, and one that exists already is no failure. */
    for (char *p = path + 1; *p; p++) {
        if (*p != '/')
            continue;
        *p = '\0';
        if (mkdir(path, 0755) != 0 && errno != EEXIST)
            return 0;
        *p = '/';
    }
    if (mkdir(path, 0755) != 0 && errno != EEXIST)
        return 0;
    return 1;
}

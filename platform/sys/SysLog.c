/*
 * Formats a line, cut to 511 characters, and passes it to the hook, or to stderr without one.
 */
#include "phonesys/SysLog.h"

#include <stdarg.h>
#include <stdio.h>

static SysLogHook_t logHook;

void SysSetLogHook(SysLogHook_t hook)
{
    logHook = hook;
}

void SysLog(const char *fmt, ...)
{
    char line[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof(line), fmt, ap);
    va_end(ap);
    if (logHook)
        logHook(line);
    else
        fprintf(stderr, "%s\n", line);
}

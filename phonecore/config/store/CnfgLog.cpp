#include "config/CnfgLog.h"

#include <cstdarg>
#include <cstdio>

#include "phonesys/SysLog.h"

/* The daemon's log call; programs without it (the GUI, the store's own
 * tests) log through SysLog. */
extern "C" int DebugPrint(unsigned int mask, const char *fmt, ...) __attribute__((weak));

void CnfgLog(unsigned mask, const char *fmt, ...)
{
    char line[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    if (DebugPrint)
        DebugPrint(mask, "%s", line);
    else
        SysLog("%s", line);
}

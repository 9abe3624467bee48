#include "config/CnfgLog.h"

#include <cstdarg>
#include <cstdio>

#include "phonesys/SysLog.h"

void CnfgLog(unsigned mask, const char *fmt, ...)
{
    (void)mask;
    char line[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    SysLog("%s", line);
}

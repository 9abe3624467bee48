/*
 * Formats one log line, cut at 1399 characters, and passes it to the log hook, or else SysLog.
 */
#include <stdarg.h>
#include <stdio.h>

#include "pbx/PbxCmd.h"
#include "phonesys/SysLog.h"

PbxHooks_t pbxHooks;

void PbxLog(uint32_t mask, const char *fmt, ...)
{
    char line[1400];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    if (pbxHooks.log)
        pbxHooks.log(mask, line);
    else
        SysLog("%s", line);
}

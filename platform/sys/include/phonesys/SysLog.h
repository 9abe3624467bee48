/* Log hook of the platform layer: the program installs its own logging
 * function (phonecore's DebugPrint, deskui's message handler); without a
 * hook the lines go to standard error. */
#ifndef PHONESYS_SYSLOG_H
#define PHONESYS_SYSLOG_H

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*SysLogHook_t)(const char *line);

void SysSetLogHook(SysLogHook_t hook);
void SysLog(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

#ifdef __cplusplus
}
#endif

#endif

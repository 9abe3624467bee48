/* Log call of the configuration store. One place to switch to the daemon's
 * debug log: masks are those of the daemon (1 errors, 256 information). */
#ifndef CONFIG_CNFGLOG_H
#define CONFIG_CNFGLOG_H

#define CNFG_LOG_ERR  1u
#define CNFG_LOG_INFO 256u

/* Text logged in place of any secret. */
#define CNFG_SECRET_MASK "********"

#ifdef __cplusplus
extern "C" {
#endif

void CnfgLog(unsigned mask, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

#ifdef __cplusplus
}
#endif

#endif

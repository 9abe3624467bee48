/* IP-conflict monitor: a duplicate-address probe before provisioning, and
 * the outside watcher (ipwatchd) while the phone runs. */
#ifndef CORE_IPMONITOR_H
#define CORE_IPMONITOR_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define IP_MONITOR_CONF "/kolven/appl/script/ipwatchd.conf"
#define IP_MONITOR_TOOL "/kolven/appl/ipwatchd"
#define IP_MONITOR_REPORT "/kolven/ramdisk/ipmonitor"
#define IP_CONFLICT_MAC_LEN 18

void StartIpMonitor(void);
void StopIpMonitor(void);
/* The watcher's report (SIGIO): reads the report, reports the conflict. */
void ProcIpMonitorSignal(void);
/* 1 when another host answers for the phone's address (reported then). */
int IpPresentInNetwork(void);
void GetConflictMacAddress(char *mac);
void HandleIpconflictResponse(void);
/* 1 while the watcher runs. */
int IsIpMonitorRunning(void);

/* Parsers (at most 5 lines of text each): the MAC of a "MAC=..." line of
 * the watcher's report, and the MAC between "[" and "]" of a probe reply
 * line. Each leaves mac untouched when nothing matches; mac holds 18 bytes. */
void ParseIpMonitorReport(const char *text, size_t len, char *mac);
void ParseArpingReply(const char *text, size_t len, char *mac);

#ifdef __cplusplus
}
#endif

#endif

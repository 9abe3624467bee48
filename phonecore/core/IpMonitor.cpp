/* IP-conflict monitor: the duplicate-address probe (arping) and the
 * watcher (ipwatchd) that announces a conflict with SIGIO. */
#include "core/IpMonitor.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "config/AutoCnfg.h"
#include "core/CoreLinks.h"
#include "core/PhoneFsm.h"
#include "core/UiBridge.h"
#include "PhoneFsmInt.h"
#include "phonesys/Path.h"
#include "phonesys/Tool.h"

namespace {

// Text of the other host's MAC, shared by the probe and the watcher; an empty string means no
// conflict was found.
char conflictMac[IP_CONFLICT_MAC_LEN];
pid_t monitorPid = -1;
int probeReporting;

enum { PROBE_OUTPUT_MAX = 2048, PROBE_TIMEOUT_MS = 5000 };

}  // namespace

int IsIpProbeReporting(void)
{
    return probeReporting;
}

void GetConflictMacAddress(char *mac)
{
    if (mac)
        memcpy(mac, conflictMac, sizeof conflictMac);
}

// Common end of both detection paths. The running activity is stopped according to the current
// state, so this has to come before ProcPhStateChange replaces that state.
void HandleIpconflictResponse(void)
{
    if (phState == PH_STATE_REGISTERING || phState == PH_STATE_RUNNING)
        StopCallAndUnregister();
    else if (phState == PH_STATE_AUTO_CNFG)
        AbortAutoCnfg();
    char mac[IP_CONFLICT_MAC_LEN];
    GetConflictMacAddress(mac);
    SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_IP_CONFLICT, UI_IE_NO_SUB, mac, sizeof mac);
    ProcPhStateChange(PH_STATE_IP_CONFLICT);
}

int IpPresentInNetwork(void)
{
    WanPortInfo_t wan;
    memset(&wan, 0, sizeof wan);
    NW_GetWanPortInfo(&wan);
    const char *ifName = IsPhWiFiEnabled() ? "ra0" : "esw0";
    printf("system command is [arping -c 1 -D %s -I %s]\n", wan.ipAddr, ifName);
    fflush(stdout);
    const char *const argv[] = { "arping", "-c", "1", "-D", wan.ipAddr, "-I", ifName, nullptr };
    static char out[PROBE_OUTPUT_MAX];
    SysToolIo_t io;
    memset(&io, 0, sizeof io);
    io.outBuf = out;
    io.outSize = sizeof out;
    io.timeoutMs = PROBE_TIMEOUT_MS;
    // The tool's result is not looked at: the answer comes from the parsed output alone, and
    // conflictMac is emptied first so that an old address can't count as a reply.
    SysRunTool(argv, &io);
    conflictMac[0] = 0;
    ParseArpingReply(out, io.outLen, conflictMac);
    if (!conflictMac[0])
        return 0;
    // Raised only around the handler, so code running inside it can tell a probe's conflict from
    // one the watcher reported.
    probeReporting = 1;
    HandleIpconflictResponse();
    probeReporting = 0;
    return 1;
}

void ProcIpMonitorSignal(void)
{
    FILE *f = fopen(SysPath(IP_MONITOR_REPORT).c_str(), "r");
    if (f) {
        char text[1024];
        // The text is not terminated, so its length goes along to the parser. Without a report
        // file the conflict is still handled, with the MAC as it stood.
        size_t n = fread(text, 1, sizeof text, f);
        fclose(f);
        ParseIpMonitorReport(text, n, conflictMac);
    }
    HandleIpconflictResponse();
    StopIpMonitor();
}

void StartIpMonitor(void)
{
    conflictMac[0] = 0;
    StopIpMonitor(); /* one watcher at a time */
    const char *const argv[] = { IP_MONITOR_TOOL, "-c", IP_MONITOR_CONF, nullptr };
    SysToolIo_t io;
    memset(&io, 0, sizeof io);
    // The watcher outlives this call; its pid is kept so that StopIpMonitor can end it.
    io.detach = 1;
    if (SysRunTool(argv, &io) == 0)
        monitorPid = io.pid;
}

void StopIpMonitor(void)
{
    if (monitorPid > 0)
        SysStopTool(monitorPid, 500);
    // Makes a second stop harmless and IsIpMonitorRunning return 0.
    monitorPid = -1;
}

int IsIpMonitorRunning(void)
{
    return monitorPid > 0;
}

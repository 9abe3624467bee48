// The SIP stack: parameters, status, construction and destruction, and the
// release of calls and registrations that precedes a rebuild.
#include <string.h>
#include <strings.h>

#include "SipLibInt.h"

// Keeps one SIP stack running with the current settings and rebuilds it when a setting changes.
// Setters store a value in sipStackCnfg and load a short countdown; ProcStackOneSecTask runs it
// down, then starts releasing calls and registrations. Teardown follows once
// ProcStackReleaseResource100msTask sees the release complete, or once the release timer runs out,
// and TearDownAndFinish then either builds again or stops in IDLE. Both tasks and the commands
// share the timers, flags and stackStatus below, so InitSipStackPara has to run before any of
// them.
SipStackCnfg_t sipStackCnfg;
SipStackHandle_t sipStackHandle;
uint32_t stackStatus;
// Null while there is no pool; DestructSipStack relies on that to know whether there is one to
// destroy.
StkPool hAppMemoryPool;
// Ticks of ProcStackOneSecTask left before a changed setting is applied. 0 means no change is
// waiting, which SIPLib_PowerOnConstructStack also reads as "settings unchanged".
uint8_t stackReconstructTimer;
// Nonzero while a release is in progress. It holds back the rebuild countdown and lets the 100 ms
// task poll for completion.
uint8_t resourceReleaseTimer;
// 1 makes the next TearDownAndFinish stop in IDLE; with any other value it builds a new stack.
uint8_t stackDestructFlag;
// 1 makes a release that times out end the calls and registrations but leave the stack up.
uint8_t resourceReleaseFlag;

namespace {

const uint32_t kEventPayloadSize = SIPLIB_EVENT_PAYLOAD;
const uint32_t kToolkitTimerMs = 10000;

// Each further change sets the countdown back to 2, so a burst of setters ends in one rebuild. The
// first tick takes it to 1, the second to 0, and the second one acts.
void LoadStackConstructTimer(void) { stackReconstructTimer = 2; }

// A changed setting is stored and logged (fmt takes the new value) and
// the stack is rebuilt with it.
template <typename T>
void ChangeNumber(T &field, T value, const char *fmt) {
    // Writing the same value again must not cost a rebuild, which would drop calls and
    // registrations.
    if (field == value) return;
    field = value;
    SipDebugPrint(SIP_LOG_STACK_INFO, fmt, static_cast<int>(value));
    LoadStackConstructTimer();
}

// Text counterpart of ChangeNumber; N is deduced from the array, so the field's own size bounds
// the copy. Null leaves the setting as it is, and a copy that SipCopyText refuses neither logs nor
// schedules a rebuild.
template <size_t N>
void ChangeText(char (&field)[N], const char *value, const char *what, const char *fmt) {
    if (!value || strcmp(field, value) == 0 || !SipCopyText(field, N, value, what)) return;
    SipDebugPrint(SIP_LOG_STACK_INFO, fmt, field);
    LoadStackConstructTimer();
}

// Moves the status through CONSTRUCTING to CONSTRUCTED or FAILED. Nothing retries after FAILED by
// itself: the next build comes from a changed setting or a power-on command. The TLS certificate
// step runs last, after the stack is up.
void BuildSipStack(void) {
    SetStackStatus(SIP_STACK_CONSTRUCTING);
    if (!ConstructSipStack()) {
        SetStackStatus(SIP_STACK_FAILED);
        return;
    }
    SetStackStatus(SIP_STACK_CONSTRUCTED);
    CreateTlsCertificat();
}

// Releases the call and the registration; the stack goes when they are
// released or after resourceReleaseTimer seconds.
void StartResourceRelease(void) {
    DisconnectAllCall();
    ProcReleaseTrunkResource();
    // The nonzero value is what arms both tasks: the 100 ms one finishes early when everything is
    // released, the one-second one forces the end at the fifth tick.
    resourceReleaseTimer = 5;
}

// TLS goes first, while sipStackHandle is still filled, because DestructSipStack zeroes it. The
// destruct flag is used up here, so it applies to a single teardown.
void TearDownAndFinish(void) {
    DistructTls();
    DestructSipStack();
    if (stackDestructFlag == 1) {
        stackDestructFlag = 0;
        SetStackStatus(SIP_STACK_IDLE);
    } else {
        BuildSipStack();
    }
}

void FillDnsServer(StkDnsServer_t *entry, const char *addr) {
    memset(entry, 0, sizeof *entry);
    entry->port = 53;
    SipCutText(entry->addr, sizeof entry->addr, addr, "DNS server");
}

// Overwrites selected fields of a configuration that already holds the toolkit's defaults; fields
// skipped here, such as the TCP address with TCP off, keep those defaults.
void FillStackCfg(StkStackCfg_t *cfg) {
    const SipStackCnfg_t &c = sipStackCnfg;
    cfg->eventPayloadSize = kEventPayloadSize;
    SipCutText(cfg->udpAddr, sizeof cfg->udpAddr, c.sysIp, "udpAddr");
    cfg->udpPort = c.udpPort;
    cfg->t1Ms = SipStackT1(c.inviteTimer);
    // T1 comes from the INVITE timeout: 60 s gives 60000 / 64 = 937 ms, and T2 is then 7496 ms.
    cfg->t2Ms = 8 * cfg->t1Ms;
    // The settings are in seconds and the toolkit takes milliseconds, so 30 becomes 30000.
    cfg->provisionalTimerMs = c.provTimer * 1000u;
    cfg->generalRequestTimeoutMs = c.genReqTimer * 1000u;
    if (c.tcpEnable) {
        SipCutText(cfg->tcpAddr, sizeof cfg->tcpAddr, c.sysIp, "tcpAddr");
        cfg->tcpPort = c.tcpPort;
    }
    // TLS runs over TCP, so TCP has to be on in the toolkit even when plain TCP is disabled.
    cfg->tcpEnabled = (c.tcpEnable || c.tlsEnable) ? 1 : 0;
    snprintf(cfg->supported, sizeof cfg->supported, "%s", c.reliableFlag == 1 ? "100rel" : "");
    // Must agree with the Supported header above: 100rel is announced exactly when reliable
    // provisional responses are on. Values other than 1 count as off.
    cfg->reliableProvisional = c.reliableFlag == 1 ? 1 : 0;
    if (c.tlsEnable) {
        cfg->tlsAddrCount = 1;
        SipCutText(cfg->tlsAddr, sizeof cfg->tlsAddr, c.sysIp, "tlsAddr");
        cfg->tlsPort = c.tlsPort;
    }
    cfg->dnsServerCount = 0;
    int pri = ChkValidIP(c.priDns), sec = ChkValidIP(c.secDns);
    // The count doubles as the next free slot, so a valid secondary without a valid primary lands
    // in slot 0 and no gap is left.
    if (pri) FillDnsServer(&cfg->dnsServers[cfg->dnsServerCount++], c.priDns);
    if (sec) FillDnsServer(&cfg->dnsServers[cfg->dnsServerCount++], c.secDns);
    if (!pri && !sec) SipDebugPrint(SIP_LOG_STACK_INFO, "SIP Stack construct without DNS Address\n");
    cfg->dnsDomainCount = 0;
    if (c.dnsDomain[0]) {
        SipCutText(cfg->dnsDomains[0], sizeof cfg->dnsDomains[0], c.dnsDomain, "DNS domain");
        cfg->dnsDomainCount = 1;
    }
    cfg->maxCallLegs = 40;
    cfg->maxTransactions = 100;
    cfg->maxRegClients = 20;
    cfg->inviteLingerMs = kToolkitTimerMs;
    cfg->generalLingerMs = kToolkitTimerMs;
    cfg->cancelInviteNoResponseMs = kToolkitTimerMs;
    cfg->cancelGeneralNoResponseMs = kToolkitTimerMs;
}

// The defaults must be loaded before FillStackCfg, or they would wipe its values. A failure in
// either toolkit call leaves through the same log line, and rv tells which error it was.
int BuildCoreStack(void) {
    StkStackCfg_t cfg;
    int rv = stk_stack_cfg_defaults(&cfg, sizeof cfg);
    if (rv == STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_INFO, "SIP Stack Version = %s \n", stk_stack_version());
        FillStackCfg(&cfg);
        rv = stk_stack_construct(&cfg, sizeof cfg, &sipStackHandle.hStack);
    }
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to construct stack, rv = %d\n", rv);
        return 0;
    }
    return 1;
}

int FetchHandles(void) {
    // In order; each runs only when the ones before it succeeded.
    static const struct {
        int (*get)(void);
        const char *fail;
    } kFetches[] = {
        {[] { return stk_stack_get_log(sipStackHandle.hStack, &sipStackHandle.hRvLog); },
         "Failed to get hRvLog, rv = %d\n"},
        {[] { return stk_stack_get_regc_mgr(sipStackHandle.hStack, &sipStackHandle.hRegClientMgr); },
         "Failed to get hRegClientMgr, rv = %d\n"},
        {[] { return stk_stack_get_msg_mgr(sipStackHandle.hStack, &sipStackHandle.hMsgMgr); },
         "Failed to get hMsgMgr, rv = %d\n"},
        {[] { return stk_stack_get_leg_mgr(sipStackHandle.hStack, &sipStackHandle.hCallLegMgr); },
         "Failed to get hCallLegMgr, rv = %d\n"},
        {[] { return stk_stack_get_auth_mgr(sipStackHandle.hStack, &sipStackHandle.hAuthenticatorMgr); },
         "Failed to get hAuthenticatorMgr, rv = %d\n"},
        {[] { return stk_stack_get_transc_mgr(sipStackHandle.hStack, &sipStackHandle.hTranscMgr); },
         "Failed to get hTranscMgr, rv = %d\n"},
        {[] { return stk_stack_get_transport_mgr(sipStackHandle.hStack, &sipStackHandle.hTransportMgr); },
         "Failed to get hTransportMgr, rv = %d\n"},
        {[] { return stk_stack_get_trx_mgr(sipStackHandle.hStack, &sipStackHandle.hTransmitterMgr); },
         "Failed to get hTransmitterMgr, rv = %d\n"},
    };
    for (const auto &f : kFetches) {
        int rv = f.get();
        if (rv != STK_OK) {
            SipDebugPrint(SIP_LOG_STACK_ERR, f.fail, rv);
            return 0;
        }
    }
    return 1;
}

int SetTosBytes(void) {
    // DSCP fills the upper six bits of the TOS byte: 26 << 2 = 104, or 0x68. The cast cuts values
    // above 63, so 64 would give 0.
    uint8_t tos = static_cast<uint8_t>(sipStackCnfg.qos << 2);
    StkLocalAddr addr = nullptr;
    // Index 0 is the first local UDP address. A failure here or in the TLS part returns 0, which
    // makes ConstructSipStack give up the whole build.
    int rv = stk_transport_get_local_addr(sipStackHandle.hTransportMgr, STK_TRANSPORT_UDP, 0, &addr);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to get hSipTransportLocalAddr, rv = %d\n", rv);
        return 0;
    }
    if ((rv = stk_local_addr_set_tos(addr, tos)) != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Fail to set Tos Byte for Udp, rv = %d\n", rv);
        return 0;
    }
    SipDebugPrint(SIP_LOG_STACK_INFO, "Tos Byte = 0x%x set successfully for Udp\n", tos);
    if (sipStackCnfg.tcpEnable) KvSetTcpQos(tos);
    if (sipStackCnfg.tlsEnable) {
        if (stk_transport_get_local_addr(sipStackHandle.hTransportMgr, STK_TRANSPORT_TLS, 0, &addr) !=
            STK_OK) {
            SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to get Local address handle for setting QOS \n");
            return 0;
        }
        if ((rv = stk_local_addr_set_tos(addr, tos)) != STK_OK) {
            SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to set TLS QOS rv = %d\n", rv);
            return 0;
        }
    }
    return 1;
}

// Indexed by the status value. A new status needs its name at the matching place here and a higher
// bound in GetStackStatusName.
const char *const kStackStatusNames[] = {"IDLE", "CONSTRUCTING", "CONSTRUCTED", "DESTRUCTING", "FAILED"};

}  // namespace

// The INVITE transaction times out after 64 * T1 in SIP, so dividing by 64 turns the wanted
// timeout into T1. The division truncates: 60 s gives 937 ms, which is 59.968 s in effect. The
// largest input, 255, gives 255000 before the division and cannot overflow.
uint32_t SipStackT1(uint8_t inviteTimer) { return inviteTimer * 1000u / 64u; }

const char *GetStackStatusName(uint32_t status) {
    return status < 5 ? kStackStatusNames[status] : "Invalid";
}

// Logs real transitions only; setting the current status again is silent.
void SetStackStatus(uint32_t status) {
    if (stackStatus == status) return;
    stackStatus = status;
    SipDebugPrint(SIP_LOG_STACK_INFO, "Stack Status change to %s \n", GetStackStatusName(status));
}

// Loads the defaults and forgets all state. The handles are zeroed, not destructed, so calling
// this with a stack up would lose track of it while it still holds its ports. Fields not listed
// start at zero or empty, which leaves TLS off.
void InitSipStackPara(void) {
    memset(&sipStackCnfg, 0, sizeof sipStackCnfg);
    SipStackCnfg_t &c = sipStackCnfg;
    c.udpPort = 5060;
    c.tcpPort = 5060;
    c.tcpEnable = 1;
    c.qos = 26;
    c.tlsPort = 5061;
    snprintf(c.serverCertName, sizeof c.serverCertName, "%s", "DefaultServerCert_Dorvan");
    c.inviteTimer = 60;
    c.provTimer = 30;
    c.genReqTimer = 20;
    c.startRtpPort = 8000;
    c.dtmfPayloadNo = 101;
    memset(&sipStackHandle, 0, sizeof sipStackHandle);
    hAppMemoryPool = nullptr;
    stackStatus = SIP_STACK_IDLE;
    stackReconstructTimer = 0;
    resourceReleaseTimer = 0;
    stackDestructFlag = 0;
    resourceReleaseFlag = 0;
}

// Builds from the bottom up: runtime, core stack, SDP manager, manager handles, memory pool, then
// TOS and callbacks. The handles must come before the TOS step, which uses hTransportMgr. Returns
// 1 only if every step succeeded.
int ConstructSipStack(void) {
    int rv = stk_runtime_init();
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to Init SIP-MidLayer,rv = %d\n", rv);
        return 0;
    }
    StkRuntimeCfg_t midCfg = {2, 10, 0};
    rv = stk_runtime_construct(&midCfg, sizeof midCfg, &sipStackHandle.hMidLayerMgr);
    int ok = 0;
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to Construct SIP-MidLayer,rv = %d\n", rv);
    } else if (BuildCoreStack()) {
        if ((rv = stk_sdp_mgr_construct()) != STK_OK) {
            SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to SdpMgrConstruct, rv = %d\n", rv);
        } else if (FetchHandles()) {
            if (stk_pool_construct(1024, 20, nullptr, 0, "ApplicationPool", &hAppMemoryPool) != STK_OK) {
                // Keeps DestructSipStack from destroying a pool that was not built.
                hAppMemoryPool = nullptr;
                SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to construct Memory Pool\n");
            } else if (SetTosBytes() && SetTrunkClientCallBack() && SetCallLegCallBack() &&
                       SetTranscCallBack() && SetAuthCallBack() && SetTransportMgrCallBack()) {
                ok = 1;
            }
        }
    }
    if (!ok) {
        // A half-built stack would keep its ports bound and make every
        // later build fail: take down what was built.
        DestructSipStack();
        return 0;
    }
    SipDebugPrint(SIP_LOG_STACK_INFO, "SIP-Stack constructed successfully\n");
    return 1;
}

// Takes things down in reverse order: pool, stack, then the runtime beneath. It copes with a
// partial build by testing the handles. A failing step returns at once and leaves the later layers
// alone, with their handles still set.
void DestructSipStack(void) {
    if (hAppMemoryPool) {
        stk_pool_destruct(hAppMemoryPool);
        hAppMemoryPool = nullptr;
    }
    if (sipStackHandle.hStack) {
        stk_sdp_mgr_destruct();
        int rv = stk_stack_destruct(sipStackHandle.hStack);
        if (rv != STK_OK) {
            SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to execute RvSipStackDestruct,rv = %d \n", rv);
            return;
        }
        SipDebugPrint(SIP_LOG_STACK_INFO, "Sip Stack destructed SuccessFully \n");
        // The runtime outlives the stack and is destructed below, so its handle is saved across
        // the memset.
        StkRuntime mid = sipStackHandle.hMidLayerMgr;
        memset(&sipStackHandle, 0, sizeof sipStackHandle);  // managers go with the stack
        hRegTcpConn = nullptr;                              // and so do its connections
        sipStackHandle.hMidLayerMgr = mid;
    }
    if (!sipStackHandle.hMidLayerMgr) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Invalid hMidLayerMgr in DestructMidLayerFn \n");
        return;
    }
    int rv = stk_runtime_prepare_destruct(sipStackHandle.hMidLayerMgr);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to prepare destruct middle layer,rv = %d \n", rv);
        return;
    }
    if ((rv = stk_runtime_destruct(sipStackHandle.hMidLayerMgr)) != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to destruct middle layer,rv = %d \n", rv);
        return;
    }
    // Cleared as soon as the runtime is gone, so a later call or the check in
    // SIPLib_PowerOnConstructStack does not take it for a live one.
    sipStackHandle.hMidLayerMgr = nullptr;
    if ((rv = stk_runtime_thread_clean()) != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to clean sip stack main thread,rv = %d \n", rv);
        return;
    }
    if ((rv = stk_runtime_end()) != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to end middle layer,rv = %d \n", rv);
        return;
    }
    SipDebugPrint(SIP_LOG_STACK_INFO, "MidLayer Destructed successfully \n");
}

// Trunks are asked about only once the calls are done, because && stops at the first 0.
int IsResourceReleaseComplete(void) {
    return IsCallResourceReleaseComplete() && IsTrunkResourceReleaseComplete();
}

void ForceTerminateAllResource(void) {
    ForceTerminateAllCallLeg();
    ForceTerminateAllTrunk();
    SipDebugPrint(SIP_LOG_STACK_INFO,
                  "All resurces are forcefully terminated in ForceTerminateAllResourceFn\n");
}

void PrintStackResources(void) {
    // Indexed by the resource kind itself, so the names must stay in the order of
    // StkResourceKind_e from STK_RES_CALL_LEGS to STK_RES_SUBSCRIPTIONS. A kind whose query fails
    // is left out of the log.
    static const char *const kinds[] = {"Call", "Transaction", "Reg", "Transport", "Subs"};
    for (int k = STK_RES_CALL_LEGS; k <= STK_RES_SUBSCRIPTIONS; ++k) {
        StkResourceCount_t r = {0, 0, 0};
        if (stk_stack_get_resources(sipStackHandle.hStack, static_cast<StkResourceKind_e>(k), &r) != STK_OK)
            continue;
        SipDebugPrint(SIP_LOG_STACK_INFO, "%s Resource: TotalAlloc: %d, NomInUse: %d,  MaxUsed %d\n",
                      kinds[k], static_cast<int>(r.totalAlloc), static_cast<int>(r.inUse),
                      static_cast<int>(r.maxUsed));
    }
}

// Ends a release early, as soon as the last call and registration are gone, instead of waiting for
// the timeout.
void ProcStackReleaseResource100msTask(void) {
    if (resourceReleaseTimer == 0 || !IsResourceReleaseComplete()) return;
    // A waiting rebuild can be dropped: the changed values are already in sipStackCnfg, and the
    // next build reads them from there.
    stackReconstructTimer = 0;
    resourceReleaseTimer = 0;
    resourceReleaseFlag = 0;
    SipDebugPrint(SIP_LOG_STACK_INFO, "All resurces are Released successfully\n");
    TearDownAndFinish();
}

void ProcStackOneSecTask(void) {
    ProcTlsOneSecTask();
    // While a release runs, the function returns before the rebuild countdown below, so a setting
    // changed meanwhile cannot start a second release.
    if (resourceReleaseTimer != 0) {
        // Loaded with 5, it passes 4, 3, 2 and 1 with a return each time; the fifth tick reaches 0
        // and forces the end.
        if (--resourceReleaseTimer != 0) return;
        if (resourceReleaseFlag == 1) {
            resourceReleaseFlag = 0;
            ForceTerminateAllResource();
            return;
        }
        ForceTerminateAllResource();
        stackReconstructTimer = 0;
        TearDownAndFinish();
        return;
    }
    // The zero test comes first so that an idle countdown is not decremented, which would wrap the
    // uint8_t to 255.
    if (stackReconstructTimer == 0 || --stackReconstructTimer != 0) return;
    // A running stack has to release its calls first, and the tasks rebuild it later because
    // stackDestructFlag is 0. In a state such as IDLE or FAILED there is nothing to release, so
    // the build starts at once.
    if (stackStatus == SIP_STACK_CONSTRUCTED) {
        StartResourceRelease();
        SetStackStatus(SIP_STACK_DESTRUCTING);
    } else {
        BuildSipStack();
    }
}

extern "C" {

// Builds immediately, without the countdown or a graceful release. A stack that is up with no
// change waiting is kept; a waiting change is applied here, and its countdown is cleared so it
// does not cause another rebuild.
void SIPLib_PowerOnConstructStack(void) {
    SipDebugPrint(SIP_LOG_STACK_INFO, "Construct Stack Command received \n");
    if (stackStatus == SIP_STACK_CONSTRUCTED && stackReconstructTimer == 0) {
        SipDebugPrint(SIP_LOG_STACK_INFO, "Stack Para Not Changed so No Need to Reconstruct\n");
        return;
    }
    stackReconstructTimer = 0;
    resourceReleaseTimer = 0;
    SipDebugPrint(SIP_LOG_STACK_INFO, "SIP Stack status[%d]- stackStatus in ProcPowerOnSipStackConstructFn\n",
                  static_cast<int>(stackStatus));
    // A stack still being released (DESTRUCTING) goes down as well: a
    // second stack beside it could not bind its ports, and the pending
    // release must not later end the new one.
    if (stackStatus == SIP_STACK_CONSTRUCTED || sipStackHandle.hStack || sipStackHandle.hMidLayerMgr) {
        DistructTls();
        DisconnectAllCall();
        ForceTerminateAllResource();
        DestructSipStack();
    }
    // A destruct flag left at 1 would make the next rebuild after a changed setting stop in IDLE.
    stackDestructFlag = 0;
    resourceReleaseFlag = 0;
    BuildSipStack();
}

// Guard for the commands that need a running stack. It also turns away a second destruct command,
// since the status is DESTRUCTING by then.
static int StackNotConstructed(void) {
    if (stackStatus == SIP_STACK_CONSTRUCTED) return 0;
    SipDebugPrint(SIP_LOG_STACK_INFO, "SIP Stack status[%d]- Sip Stack is not constructed\n",
                  static_cast<int>(stackStatus));
    return 1;
}

// Only starts the shutdown: the stack is still there on return, and one of the periodic tasks
// takes it down and sets IDLE.
void SIPLib_ProcStackDestruct(void) {
    SipDebugPrint(SIP_LOG_STACK_INFO, "Destruct Stack Command received \n");
    if (StackNotConstructed()) return;
    StartResourceRelease();
    stackDestructFlag = 1;
    SetStackStatus(SIP_STACK_DESTRUCTING);
}

// Unlike a destruct command, this leaves the status at CONSTRUCTED.
void SIPLib_ProcReleaseResource(void) {
    SipDebugPrint(SIP_LOG_STACK_INFO, "Release Resource Command received \n");
    if (StackNotConstructed()) return;
    StartResourceRelease();
    resourceReleaseFlag = 1;
}

// Address and mask are handled separately, so null for one leaves it alone while the other can
// still change. If both change, the countdown is simply loaded twice and one rebuild follows.
void SIPLib_SetSysIP(const char *addr, const char *mask) {
    ChangeText(sipStackCnfg.sysIp, addr, "Sys IP", "Sys: IP-%s\n");
    ChangeText(sipStackCnfg.subnetMask, mask, "Sys subnetMask", "Sys: subnetMask-%s\n");
}

void SIPLib_SetDnsIP(const char *primary, const char *secondary) {
    ChangeText(sipStackCnfg.priDns, primary, "DNS Pri", "DNSIP: Pri-%s \n");
    ChangeText(sipStackCnfg.secDns, secondary, "DNS Sec", "DNSIP: Sec-%s\n");
}

void SIPLib_DnsDomain(const char *domain) {
    ChangeText(sipStackCnfg.dnsDomain, domain, "DNS Domain", "DNS Domain Name-%s\n");
}

void SIPLib_SetTcpEnableFlag(uint8_t enable) { ChangeNumber(sipStackCnfg.tcpEnable, enable, "tcpEnableFlag-%d \n"); }

void SIPLib_SetListenPort(uint16_t udpPort, uint16_t tcpPort) {
    ChangeNumber(sipStackCnfg.udpPort, udpPort, "ListenPort: udp-%d\n");
    ChangeNumber(sipStackCnfg.tcpPort, tcpPort, "ListenPort: tcp-%d\n");
}

void SIPLib_SetTlsPara(uint8_t enable, uint16_t tlsPort) {
    ChangeNumber(sipStackCnfg.tlsEnable, enable, "Tls: tlsEnableFlag-%d\n");
    ChangeNumber(sipStackCnfg.tlsPort, tlsPort, "ListenPort: tlsPort-%d\n");
}

// Names are compared without regard to case, so a change of case alone is ignored. With TLS off
// the new name is stored but the stack is not disturbed.
void SIPLib_SetTlsServerCert(const char *certName) {
    SipStackCnfg_t &c = sipStackCnfg;
    if (!certName || strcasecmp(c.serverCertName, certName) == 0) return;
    if (!SipCopyText(c.serverCertName, sizeof c.serverCertName, certName, "TLS Server Certi")) return;
    SipDebugPrint(SIP_LOG_STACK_INFO, "TLS Server Certi: %s\n", c.serverCertName);
    if (c.tlsEnable) LoadStackConstructTimer();
}

// No field in sipStackCnfg changes with the CA list, so there is nothing to compare and the
// countdown is loaded directly.
void SIPLib_CaCertListUpdated(void) {
    if (!sipStackCnfg.tlsEnable) return;
    SipDebugPrint(SIP_LOG_STACK_INFO,
                  "Ca Certificate list is Updated, Destruct Sip Stack and Construct with New Ca Certificate\n");
    LoadStackConstructTimer();
}

// Takes the bare DSCP value; SetTosBytes does the shift into the TOS byte.
void SIPLib_SetQos(uint8_t dscp) { ChangeNumber(sipStackCnfg.qos, dscp, "SIP Qos-%d\n"); }

// All values are in seconds. The parameters share one type and start with provisional, not invite,
// so the compiler will not catch swapped arguments.
void SIPLib_SetTimers(uint8_t provisional, uint8_t invite, uint8_t generalRequest) {
    ChangeNumber(sipStackCnfg.inviteTimer, invite, "Timer: invite-%d \n");
    ChangeNumber(sipStackCnfg.provTimer, provisional, "Timer: Prov-%d\n");
    ChangeNumber(sipStackCnfg.genReqTimer, generalRequest, "Timer: GenReq-%d \n");
}

void SIPLib_SetSupportedHeader(uint8_t reliable) {
    ChangeNumber(sipStackCnfg.reliableFlag, reliable, "SupportedFlag: reliable-%d\n");
}

void SIPLib_SetStartRtpPort(uint16_t port) { ChangeNumber(sipStackCnfg.startRtpPort, port, "startRtpPort-%d\n"); }

// Stored without loading the countdown, so calls stay up. The same holds for SIPLib_SetStunServer.
void SIPLib_SetDtmfPayloadNo(uint16_t payload) {
    sipStackCnfg.dtmfPayloadNo = payload;
    SipDebugPrint(SIP_LOG_STACK_INFO, "dtmfPayloadNo-%d\n", payload);
}

void SIPLib_SetStunServer(const char *addr, uint16_t port, uint8_t useStunPort) {
    SipStackCnfg_t &c = sipStackCnfg;
    // Null keeps the stored address, while the port and the flag are still replaced.
    if (addr) SipCopyText(c.stunServerIp, sizeof c.stunServerIp, addr, "StunServer ip");
    c.stunServerPort = port;
    c.useStunPort = useStunPort;
    SipDebugPrint(SIP_LOG_STACK_INFO, "StunServer ip-%s Port-%d useStunPortFlag- %d\n", c.stunServerIp,
                  port, useStunPort);
}

void SIPLib_SetStunMap(const char *addr, uint16_t port) {
    SipStackCnfg_t &c = sipStackCnfg;
    // Address and port count as one setting: a new port with the old address is enough to go on,
    // and null is ignored along with its port.
    if (!addr || (strcmp(c.stunMapIp, addr) == 0 && c.stunMapPort == port)) return;
    // Leaving before the port is stored keeps a refused address from pairing the old address with
    // the new port.
    if (!SipCopyText(c.stunMapIp, sizeof c.stunMapIp, addr, "StunMap ip")) return;
    c.stunMapPort = port;
    SipDebugPrint(SIP_LOG_STACK_INFO, "StunMap ip-%s Port-%d\n", c.stunMapIp, port);
    LoadStackConstructTimer();
}

void SIPLib_SetRouterIP(const char *addr) {
    ChangeText(sipStackCnfg.routerIp, addr, "RouterIP", "RouterIP-%s\n");
}

}  // extern "C"

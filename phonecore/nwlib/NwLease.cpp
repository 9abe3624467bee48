// Lease events: the four signals the DHCP script and the PPP scripts send,
// the lease file, applying a lease and the provisioning servers it offered.
// The handlers only write the signal number into a pipe and raise a flag;
// the main loop handles them one by one (NW_ProcLeaseEvents), and reads the
// pipe only while the flag is up.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "NwLibInt.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"

// Acts on a new, changed or lost address, using the lease file, the settings in nwLibCnfg and the
// record in nwInfo.wan. A new lease is parsed into dhcpAttr, applied with ifconfig and route, read
// back from the interface and then reported; a changed one is compared and reported but not
// applied. NwLeaseInit has to run before NwInstallSignals, which registers no handler without the
// pipe. dhcpAttr stays filled after a lease, because the server queries at the end answer from it.
DhcpAttr_t dhcpAttr;

namespace {

int sigPipe[2] = { -1, -1 };
// Raised after a byte went into the pipe: an idle pass learns that nothing
// is there without a read. Any thread may run the handler.
std::atomic<bool> sigPending{ false };
static_assert(std::atomic<bool>::is_always_lock_free, "used in a signal handler");

// Runs in signal context, so it keeps to write and a lock-free atomic, which are allowed there.
// errno is saved because write may change it under the code that was interrupted.
void OnLeaseSignal(int sig)
{
    int saved = errno;
    unsigned char b = (unsigned char)sig;
    if (sigPipe[1] >= 0 && write(sigPipe[1], &b, 1) < 0) {
        // Pipe full: the main loop is far behind; the event is dropped.
    }
    sigPending.store(true, std::memory_order_release);
    errno = saved;
}

// Copies value into out when it fits; an over-long value leaves out empty
// (a cut address could read as another valid one).
void TakeValue(char *out, size_t size, const char *value, size_t len)
{
    // Strictly less, since the terminating zero needs a byte: with size 16, 15 characters fit and
    // 16 give an empty text.
    if (len < size) {
        memcpy(out, value, len);
        out[len] = 0;
    } else {
        out[0] = 0;
    }
}

void ParseDnsServers(DhcpAttr_t *rec, const char *value, size_t len)
{
    size_t at = 0;
    while (at < len && rec->dnsCount < 2) {
        const char *word = value + at;
        const char *blank = (const char *)memchr(word, ' ', len - at);
        size_t wlen = blank ? (size_t)(blank - word) : len - at;
        TakeValue(rec->dns[rec->dnsCount], NW_ADDR_TEXT_LEN, word, wlen);
        rec->dnsCount++;
        if (!blank)
            break;
        at += wlen + 1;
    }
}

// Fills the server table from a comma list and keeps the raw list, which ParameterChange compares.
// A refused entry takes no slot: one,b_d,two:81 gives one with port 0 and two with port 81.
// Entries after the first NW_MAX_LEASE_SERVERS stored are ignored.
void ParseServers(DhcpAttr_t *rec, const char *value, size_t len)
{
    TakeValue(rec->serverList, sizeof rec->serverList, value, len);
    size_t at = 0;
    // After a trailing comma at equals len; memchr then searches zero bytes and the empty item is
    // passed over without a log line.
    while (at <= len && rec->serverCount < NW_MAX_LEASE_SERVERS) {
        const char *item = value + at;
        const char *comma = (const char *)memchr(item, ',', len - at);
        size_t ilen = comma ? (size_t)(comma - item) : len - at;
        uint8_t n = rec->serverCount;
        if (NwParseServer(item, ilen, rec->serverAddr[n], &rec->serverPort[n]))
            rec->serverCount++;
        else if (ilen > 0)
            NwErr("NwLibErr: Lease server entry [%.*s] skipped\n", (int)(ilen > 60 ? 60 : ilen), item);
        if (!comma)
            break;
        at += ilen + 1;
    }
}

// Splits at the first colon, so the value may hold more of them: Http Server Addr:one:81 has the
// value one:81. Lines without a colon or with an unknown key are ignored.
void ParseLeaseLine(DhcpAttr_t *rec, const char *line, size_t len)
{
    const char *colon = (const char *)memchr(line, ':', len);
    if (!colon)
        return;
    size_t klen = (size_t)(colon - line);
    const char *value = colon + 1;
    size_t vlen = len - klen - 1;
    // Key lengths must agree, or a shorter key such as Sub would match Subnet Mask. Case does not
    // matter.
    auto is = [&](const char *key) { return strlen(key) == klen && strncasecmp(line, key, klen) == 0; };
    if (is("IP")) {
        TakeValue(rec->ipAddr, sizeof rec->ipAddr, value, vlen);
    } else if (is("Subnet Mask")) {
        TakeValue(rec->subnetMask, sizeof rec->subnetMask, value, vlen);
    } else if (is("Routers")) {
        // The value may list several routers parted by blanks; the first one is taken.
        const char *blank = (const char *)memchr(value, ' ', vlen);
        TakeValue(rec->gateway, sizeof rec->gateway, value, blank ? (size_t)(blank - value) : vlen);
    } else if (is("DNS Servers")) {
        // Cleared first, so a repeated line replaces the earlier servers instead of adding to
        // them.
        rec->dnsCount = 0;
        memset(rec->dns, 0, sizeof rec->dns);
        ParseDnsServers(rec, value, vlen);
    } else if (is("Domain Name")) {
        TakeValue(rec->domainName, sizeof rec->domainName, value, vlen);
        // The name ends up as a line in the resolver file; a refused one is emptied and ApplyLease
        // then writes no domain line.
        if (rec->domainName[0] && !NwIsDomain(rec->domainName)) {
            NwErr("NwLibErr: Lease domain name refused\n");
            rec->domainName[0] = 0;
        }
    } else if (is("Http Server Addr")) {
        rec->serverCount = 0;
        memset(rec->serverAddr, 0, sizeof rec->serverAddr);
        memset(rec->serverPort, 0, sizeof rec->serverPort);
        ParseServers(rec, value, vlen);
    }
}

bool SameText(const char *a, const char *b)
{
    return strcasecmp(a, b) == 0;
}

// Applies a lease to the interface; 0 when it cannot be applied.
int ApplyLease()
{
    // The result is kept rather than acted on at once, so a lease with both values bad gets both
    // log lines. Nothing has been changed on the interface up to here.
    int ipOk = NwIsIpv4(dhcpAttr.ipAddr);
    if (!ipOk)
        NwErr("NwLibErr: Dynamic received IP Invalid  = %s \n", dhcpAttr.ipAddr);
    if (!NwIsIpv4(dhcpAttr.subnetMask)) {
        NwErr("NwLibErr: Dynamic received NetMask Invalid  = %s \n", dhcpAttr.subnetMask);
        return 0;
    }
    if (!ipOk)
        return 0;
    const char *argv[] = { "ifconfig", nwInfo.ifName, dhcpAttr.ipAddr, "netmask", dhcpAttr.subnetMask, "up", nullptr };
    // The address goes on before the route, because the kernel refuses a gateway it cannot reach
    // through a configured network.
    NwRunTool(argv);
    if (NwIsIpv4(dhcpAttr.gateway)) {
        NwAddDefaultRoute(dhcpAttr.gateway);
    } else {
        NwErr("NwLibErr: Dynamic received Gateway Invalid, Use staticGateway = %s \n", nwLibCnfg.gateway);
        if (NwIsIpv4(nwLibCnfg.gateway))
            NwAddDefaultRoute(nwLibCnfg.gateway);
    }
    std::string text;
    if (dhcpAttr.domainName[0])
        text += "domain " + std::string(dhcpAttr.domainName) + "\n";
    for (int i = 0; i < 2; i++) {
        // An empty or malformed server gives no line, so the file may end up without a nameserver.
        if (NwIsIpv4(dhcpAttr.dns[i]))
            text += "nameserver " + std::string(dhcpAttr.dns[i]) + "\n";
    }
    /* Written whole or the previous resolver file stays. */
    if (!CnfgWriteImage(NW_RESOLV_FILE, CNFG_NO_VERSION, text.data(), text.size())) {
        NwErr("NwLibErr: Failed to open %s \n", NW_RESOLV_FILE);
        // Interface and route are already set at this point, yet the caller treats the lease as
        // not applied.
        return 0;
    }
    return 1;
}

// An address counts as held when the record has one other than 0.0.0.0.
bool AddressHeld()
{
    return nwInfo.wan.ipAddr[0] && strcmp(nwInfo.wan.ipAddr, "0.0.0.0") != 0;
}

// Handles a fresh address for DHCP and PPPoE. With DHCP the lease file is read and applied first;
// with PPPoE that block is skipped and the address is just read back from NW_PPP_INTERFACE. A
// static setup is refused here, since StartStatic sets and reports its own address.
void AddressObtained()
{
    NwClearLease();
    if (nwLibCnfg.connectionType == NW_LIB_CONN_STATIC) {
        NwErr("NwLibErr: Invalid ConnType = %d when SIGUSR2 Received\n", (int)nwLibCnfg.connectionType);
        return;
    }
    if (nwLibCnfg.connectionType == NW_LIB_CONN_DHCP) {
        NwReadLeaseFile(&dhcpAttr);
        if (!ApplyLease()) {
            // The old record picks the report: an address still held means a lost lease, none
            // means a failed setup. The callback runs before the record is reset, so it still sees
            // the old address.
            if (AddressHeld()) {
                NwInfo("NwLibInfo: SIGUSR2 Received %s\n", nwInfo.wan.ipAddr);
                NwReportState(NW_STATE_LEASE_FAILED);
            } else {
                NwReportState(NW_STATE_SYSTEM_FAILED);
            }
            strcpy(nwInfo.wan.ipAddr, "0.0.0.0");
            strcpy(nwInfo.wan.subnetMask, "0.0.0.0");
            return;
        }
        memcpy(nwInfo.serverList, dhcpAttr.serverList, sizeof nwInfo.serverList);
        nwInfo.wan.httpServerPort = nwLibCnfg.httpServerPort;
        // A configured server wins over the one from the lease. serverFromCnfg records the choice,
        // and ParameterChange compares the first lease server only while it is 0.
        if (nwLibCnfg.httpServerAddr[0]) {
            snprintf(nwInfo.wan.httpServerAddr, sizeof nwInfo.wan.httpServerAddr, "%s", nwLibCnfg.httpServerAddr);
            nwInfo.serverFromCnfg = 1;
        } else if (dhcpAttr.serverCount > 0) {
            snprintf(nwInfo.wan.httpServerAddr, sizeof nwInfo.wan.httpServerAddr, "%s", dhcpAttr.serverAddr[0]);
            nwInfo.wan.httpServerPort = dhcpAttr.serverPort[0];
            nwInfo.serverFromCnfg = 0;
        } else {
            nwInfo.wan.httpServerAddr[0] = 0;
            nwInfo.serverFromCnfg = 1;
        }
    }
    // Has to follow ApplyLease, which wrote the resolver file from the lease; mode 1 replaces that
    // with the configured servers.
    if (nwLibCnfg.dnsMode == 1)
        NwWriteStaticResolv();
    // Gives the interface time to take its address. What is then read back, not what the lease
    // said, goes into the record.
    NwSettle();
    const char *ifName = nwLibCnfg.connectionType == NW_LIB_CONN_PPPOE ? NW_PPP_INTERFACE : nwInfo.ifName;
    if (!NetIfReadAddr(ifName, nwInfo.wan.ipAddr, nwInfo.wan.subnetMask)) {
        NwReportState(NW_STATE_SYSTEM_FAILED);
        strcpy(nwInfo.wan.ipAddr, "0.0.0.0");
        strcpy(nwInfo.wan.subnetMask, "0.0.0.0");
        return;
    }
    NwReadWanAddressInfo();
    // Needs the address read above, because the hosts line is built from nwInfo.wan.ipAddr.
    NwWriteHosts();
    NwReportState(NW_STATE_SUCCESS);
}

// Compares the lease file with the running values and reports NW_STATE_PARA_CHANGE once, however
// many differ. Of the kept values only serverList is updated here; nwInfo.wan and dhcpAttr stay as
// they were.
void ParameterChange()
{
    if (nwLibCnfg.connectionType != NW_LIB_CONN_DHCP) {
        NwErr("NwLibErr: Invalid ConnType = %d when SIGWINCH Received.", (int)nwLibCnfg.connectionType);
        return;
    }
    // Static, but NwReadLeaseFile zeroes it on entry, so nothing carries over from the previous
    // signal.
    static DhcpAttr_t fresh;
    NwReadLeaseFile(&fresh);
    const WanPortInfo_t &w = nwInfo.wan;
    bool changed = false;
    auto check = [&](const char *now, const char *old, const char *fmt) {
        if (!SameText(now, old)) {
            DebugPrint(256, fmt, now, old);
            changed = true;
        }
    };
    check(fresh.ipAddr, w.ipAddr, "NwLibInfo: WAN Interface: NewIP: %s OldIP: %s Changed \n");
    check(fresh.subnetMask, w.subnetMask, "NwLibInfo: WAN Interface: New netmask: %s Old netmask: %s Changed \n");
    check(fresh.gateway, w.gateway, "NwLibInfo: WAN Interface: new gatewayIP: %s Old gateway: %s Changed \n");
    // In the other modes the lease's servers and domain are left out of the comparison.
    if (nwLibCnfg.dnsMode == 0) {
        check(fresh.dns[0], w.dnsAddr[0], "NwLibInfo: WAN Interface: New dnsIp[0]: %s Old dnsIp[0]: %s Changed \n");
        check(fresh.dns[1], w.dnsAddr[1], "NwLibInfo: WAN Interface: New dnsIp[1]: %s Old dnsIP[1]: %s Changed \n");
        check(fresh.domainName, w.domainName,
              "NwLibInfo: WAN Interface: New domainName: %s Old domainName: %s Changed \n");
    }
    if (!nwInfo.serverFromCnfg)
        check(fresh.serverAddr[0], w.httpServerAddr, "NwLibInfo: WAN Interface: new httpAddr: %s Old httpAddr: %s Changed \n");
    if (!SameText(fresh.serverList, nwInfo.serverList)) {
        NwInfo("NwLibInfo: WAN Interface HTTP Address Change\n");
        memcpy(nwInfo.serverList, fresh.serverList, sizeof nwInfo.serverList);
        changed = true;
    }
    if (changed) {
        NwInfo("NwLibInfo: SIGUSWITCH Received\n");
        NwReportState(NW_STATE_PARA_CHANGE);
    }
}

// Reports a loss only while an address is held, so a signal that comes before the first lease or
// after NW_StopDiscovery has no effect. The record is not cleared here.
void AddressLost()
{
    uint32_t type = nwLibCnfg.connectionType;
    if (type != NW_LIB_CONN_DHCP && type != NW_LIB_CONN_PPPOE) {
        NwErr("NwLibErr: Invalid ConnType = %d when SIGUSR1 Received\n", (int)type);
        return;
    }
    if (!AddressHeld())
        return;
    NwInfo("NwLibInfo: SIGUSR1 Received %s\n", nwInfo.wan.ipAddr);
    NwReportState(NW_STATE_LEASE_FAILED);
}

// PPPoE without an address counts as a failed login: it is logged and the state stays unchanged.
// With an address it is a lost lease. DHCP without an address does nothing.
void LeaseFailure()
{
    switch (nwLibCnfg.connectionType) {
    case NW_LIB_CONN_PPPOE:
        if (!AddressHeld()) {
            NwErr("NwLibErr: PPPoE Authentication Failed\n");
        } else {
            NwReportState(NW_STATE_LEASE_FAILED);
            NwErr("NwLibErr: PPPoE Lease Failed\n");
        }
        break;
    case NW_LIB_CONN_DHCP:
        if (AddressHeld()) {
            NwInfo("NwLibInfo: SIGURG Received %s\n", nwInfo.wan.ipAddr);
            NwReportState(NW_STATE_LEASE_FAILED);
            NwErr("NwLibErr: DHCP Lease Failed\n");
        }
        break;
    default:
        NwErr("NwLibErr: Invalid ConnType = %d when SIGURG Received.", (int)nwLibCnfg.connectionType);
        break;
    }
}

}  // namespace

extern "C" void NwParseLease(const char *text, size_t len, DhcpAttr_t *rec)
{
    memset(rec, 0, sizeof *rec);
    size_t at = 0;
    while (at < len) {
        const char *line = text + at;
        const char *nl = (const char *)memchr(line, '\n', len - at);
        size_t full = nl ? (size_t)(nl - line) : len - at;
        size_t use = full;
        // A carriage return left in the value would make an address fail its check.
        if (use > 0 && line[use - 1] == '\r')
            use--;
        // Cuts only what is parsed; at still moves on by the full length, so the tail of an
        // over-long line is not taken for a new line.
        if (use > NW_LEASE_LINE_MAX)
            use = NW_LEASE_LINE_MAX;
        ParseLeaseLine(rec, line, use);
        at += full + 1;
    }
}

// Returns 0 with rec all zero when the file cannot be opened. At most 8192 bytes are read, into a
// static buffer, so two calls must not overlap.
extern "C" int NwReadLeaseFile(DhcpAttr_t *rec)
{
    memset(rec, 0, sizeof *rec);
    FILE *f = fopen(SysPath(NW_LEASE_FILE).c_str(), "r");
    if (!f) {
        NwErr("NwLibErr: Failed to Open dhcp.log File\n");
        return 0;
    }
    static char text[8192];
    size_t n = fread(text, 1, sizeof text, f);
    fclose(f);
    NwParseLease(text, n, rec);
    return 1;
}

extern "C" void NwClearLease(void)
{
    memset(&dhcpAttr, 0, sizeof dhcpAttr);
}

// May run again: the pipe is made once, and later calls empty it so that signals of an earlier run
// are not handled in the new one. Both ends are non-blocking, so the handler cannot hang on a full
// pipe and the read loops end on an empty one.
extern "C" void NwLeaseInit(void)
{
    NwClearLease();
    if (sigPipe[0] < 0 && pipe2(sigPipe, O_NONBLOCK | O_CLOEXEC) < 0) {
        sigPipe[0] = sigPipe[1] = -1;
        return;
    }
    sigPending.store(false, std::memory_order_relaxed);
    unsigned char drop[64];
    while (read(sigPipe[0], drop, sizeof drop) > 0) {
    }
}

// Stops at the first failure and returns 0; handlers registered before it stay in place.
extern "C" int NwInstallSignals(void)
{
    static const struct {
        int sig;
        const char *failure;
    } table[] = {
        { SIGUSR1, "NwLibErr: Failed to register SIGUSER1 Signal\n" },
        { SIGUSR2, "NwLibErr: Failed to register SIGUSER2 Signal\n" },
        { SIGWINCH, "NwLibErr: Failed to register SIGWINCH signal\n" },
        { SIGURG, "NwLibErr: Failed to register SIGURG signal\n" },
    };
    for (const auto &t : table) {
        struct sigaction sa;
        memset(&sa, 0, sizeof sa);
        sa.sa_handler = OnLeaseSignal;
        // Lets interrupted calls such as read resume. nanosleep is not resumed this way, hence the
        // loop in NwSettle.
        sa.sa_flags = SA_RESTART;
        sigemptyset(&sa.sa_mask);
        if (sigPipe[1] < 0 || sigaction(t.sig, &sa, nullptr) < 0) {
            NwErr("%s", t.failure);
            return 0;
        }
    }
    return 1;
}

extern "C" void NwHandleLeaseSignal(int sig)
{
    switch (sig) {
    case SIGUSR2: AddressObtained(); break;
    case SIGWINCH: ParameterChange(); break;
    case SIGUSR1: AddressLost(); break;
    case SIGURG: LeaseFailure(); break;
    default: break;
    }
}

// Until NW_Init has finished, signals just wait in the pipe.
extern "C" void NW_ProcLeaseEvents(void)
{
    if (sigPipe[0] < 0 || !nwInfo.initialised)
        return;
    // Lowered before the read: a signal that comes during it raises the
    // flag again and its byte is read on this pass or the next.
    if (!sigPending.exchange(false, std::memory_order_acquire))
        return;
    unsigned char sigs[32];
    ssize_t n;
    // One byte is one signal, and they are handled in the order they arrived until the pipe is
    // empty.
    while ((n = read(sigPipe[0], sigs, sizeof sigs)) > 0) {
        for (ssize_t i = 0; i < n; i++)
            NwHandleLeaseSignal(sigs[i]);
    }
}

extern "C" int NwLeaseHttpAddressCount(void)
{
    return nwLibCnfg.connectionType == NW_LIB_CONN_DHCP ? dhcpAttr.serverCount : 0;
}

// Gives one server of the current lease, with index from 0 to the count minus 1. A stored port of
// 0 means the lease named none, and the configured port is used: one with port 0 and a setting of
// 8080 gives 8080.
extern "C" int NwLeaseHttpAddress(NwHttpServer_t *entry, uint8_t index)
{
    if (nwLibCnfg.connectionType != NW_LIB_CONN_DHCP || index >= dhcpAttr.serverCount)
        return 0;
    if (dhcpAttr.serverAddr[index][0] == 0)
        return 0;
    memset(entry, 0, sizeof *entry);
    snprintf(entry->addr, sizeof entry->addr, "%s", dhcpAttr.serverAddr[index]);
    entry->port = dhcpAttr.serverPort[index] ? dhcpAttr.serverPort[index] : nwLibCnfg.httpServerPort;
    return 1;
}

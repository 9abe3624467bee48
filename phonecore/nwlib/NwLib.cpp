// Network library: discovery start and stop, the files it writes, the VLAN
// commands of the switch tool and the queries of the daemon.
#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <resolv.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "NwLibInt.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"
#include "phonesys/Tool.h"

// Brings the WAN interface up and down by running system tools and writing the files they read.
// NW_Init comes first, then NW_SetInterfaceName, then NW_StartDiscovery, which loads nwLibCnfg,
// checks it and branches to DHCP, PPPoE or static. The static branch reports its result itself;
// the other two start a client, and success is reported later by the lease events.
// NW_StopDiscovery undoes the work from the settings still in nwLibCnfg, so it has to run before
// the next start overwrites them. nwInfo holds the state, the interface name and the address
// record that the lease code shares.
NwInfo_t nwInfo;
NwLibCnfg_t nwLibCnfg;
unsigned int nwSettleMs = 1000;

namespace {

const char kHostsDefaultName[] = "kolven_product";
// Process numbers of the running clients; 0 means none, and StopTool sets them back to 0.
pid_t udhcpcPid;
pid_t pppdPid;
const int kToolStopWaitMs = 2000;

std::string Num(unsigned long v)
{
    return std::to_string(v);
}

// A file at a system path, created with the given mode (folders made);
// -1 when it cannot be opened.
int OpenSysFile(const char *sysPath, int flags, mode_t mode)
{
    // The folder has to exist first, as open with O_CREAT makes only the file itself.
    NwMakeParentDirs(sysPath);
    std::string host = SysPath(sysPath);
    int fd = open(host.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0)
        fchmod(fd, mode);
    return fd;
}

// write may take only part of the text, so done counts what is out and the loop continues from
// there. An interrupted call is repeated; an empty text returns 1 without a write.
int WriteAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t w = write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return 0;
        done += (size_t)w;
    }
    return 1;
}

// Writes a whole text file; 0 when it cannot be opened or written.
int WriteSysFile(const char *sysPath, const std::string &text, mode_t mode, int sync)
{
    // O_TRUNC empties the old file at once, so a failed write leaves a short file. The result is
    // -1 when the file cannot be opened, 0 when a write fails and 1 when all is written.
    int fd = OpenSysFile(sysPath, O_WRONLY | O_CREAT | O_TRUNC | (sync ? O_SYNC : 0), mode);
    if (fd < 0)
        return -1;
    int ok = WriteAll(fd, text);
    close(fd);
    return ok;
}

void Ifconfig(const char *a1, const char *a2 = nullptr, const char *a3 = nullptr, const char *a4 = nullptr,
              const char *a5 = nullptr)
{
    // The first null ends the argument list, so unused trailing parameters vanish: Ifconfig("up")
    // runs ifconfig, the interface name and up. A gap between arguments would cut off the rest.
    const char *argv[] = { "ifconfig", nwInfo.ifName, a1, a2, a3, a4, a5, nullptr };
    NwRunTool(argv);
}

void Switch(const char *cmd, unsigned long a, unsigned long b, unsigned long c, unsigned long d, unsigned long e)
{
    // The strings must live until NwRunTool returns, because argv only points into them.
    std::string s[5] = { Num(a), Num(b), Num(c), Num(d), Num(e) };
    const char *argv[] = { "configormelswitch", cmd, s[0].c_str(), s[1].c_str(), s[2].c_str(), s[3].c_str(),
                           s[4].c_str(), nullptr };
    NwRunTool(argv);
}

// Like Switch, but passes just the first count numbers, where count is 1 to 4. With 4 the null
// lands in argv[6], the last slot, so a larger count would write past the array.
void SwitchShort(const char *cmd, unsigned long a, int count, unsigned long b = 0, unsigned long c = 0,
                 unsigned long d = 0)
{
    std::string s[4] = { Num(a), Num(b), Num(c), Num(d) };
    const char *argv[7] = { "configormelswitch", cmd, s[0].c_str() };
    for (int i = 1; i < count; i++)
        argv[2 + i] = s[i].c_str();
    argv[2 + count] = nullptr;
    NwRunTool(argv);
}

// Host name for /etc/hosts: one word of letters, digits, '-', '_', '.'.
bool HostNameValid(const char *name)
{
    if (!name[0])
        return false;
    for (const char *p = name; *p; p++) {
        // strchr would also match a terminating zero, but the loop ends before one gets here.
        if (!isalnum((unsigned char)*p) && !strchr("-_.", *p))
            return false;
    }
    return true;
}

bool VlanValid(uint32_t id, uint8_t priority)
{
    // A VLAN tag has 12 bits for the id, with 4095 reserved, and 3 bits for the priority. Id 0 is
    // accepted.
    return id <= 4094 && priority <= 7;
}

// VLAN commands: port 2 carries the phone's own traffic, port 1 the PC port.
void AddVlan(unsigned long port, uint32_t id, uint8_t priority, unsigned long member, unsigned long tail)
{
    // Checked again here, before either command runs, so a refused VLAN leaves the switch
    // untouched.
    if (!VlanValid(id, priority)) {
        NwErr("NwLibErr: Invalid VLAN id %u or priority %u refused\n", id, priority);
        return;
    }
    // Phone VLAN 100 with priority 5 gives setportvlancfg 2 5 0 100, then addvlan 100 4 7 7 5.
    SwitchShort("setportvlancfg", port, 4, priority, 0, id);
    Switch("addvlan", id, member, 7, 7, tail);
}

void RemoveVlan(unsigned long port, uint32_t id)
{
    if (!VlanValid(id, 0)) {
        NwErr("NwLibErr: Invalid VLAN id %u refused\n", id);
        return;
    }
    // The reverse of AddVlan: for VLAN 100 on port 2 this runs delvlan 100, then setportvlancfg 2
    // 0 0 1, which puts the port on id 1 with priority 0.
    SwitchShort("delvlan", id, 1);
    SwitchShort("setportvlancfg", port, 4, 0, 0, 1);
}

void AddPhoneVlan() { AddVlan(2, nwLibCnfg.phoneVlanId, nwLibCnfg.phoneVlanPriority, 4, 5); }
void AddPcVlan() { AddVlan(1, nwLibCnfg.pcVlanId, nwLibCnfg.pcVlanPriority, 2, 3); }
void RemovePcVlan() { RemoveVlan(1, nwLibCnfg.pcVlanId); }
void RemovePhoneVlan() { RemoveVlan(2, nwLibCnfg.phoneVlanId); }

// Refused settings are logged; 0 when one would reach a command or file.
int CheckCnfg()
{
    int ok = 1;
    // Only notes the refusal and goes on, so a single pass logs all bad settings.
    auto refuse = [&](const char *what, const char *value) {
        NwErr("NwLibErr: Invalid %s [%s] refused\n", what, value);
        ok = 0;
    };
    const NwLibCnfg_t &c = nwLibCnfg;
    if (c.macAddrType == 1 && !NwIsMac(c.cloneMacAddr))
        refuse("clone MAC", c.cloneMacAddr);
    if (c.dnsPrimaryAddress[0] && !NwIsIpv4(c.dnsPrimaryAddress))
        refuse("primary DNS", c.dnsPrimaryAddress);
    if (c.dnsSecondaryAddress[0] && !NwIsIpv4(c.dnsSecondaryAddress))
        refuse("secondary DNS", c.dnsSecondaryAddress);
    if (c.domainName[0] && !NwIsDomain(c.domainName))
        refuse("domain name", c.domainName);
    if (c.phoneVlanEnable && !VlanValid(c.phoneVlanId, c.phoneVlanPriority))
        refuse("phone VLAN", Num(c.phoneVlanId).c_str());
    if (c.pcVlanEnable == 1 && !VlanValid(c.pcVlanId, c.pcVlanPriority))
        refuse("PC VLAN", Num(c.pcVlanId).c_str());
    // A static setup needs an address and a mask. With PPPoE they are optional, but if either is
    // given both must be valid, as StartPppoe passes them to ifconfig together.
    bool needsAddr = c.connectionType == NW_LIB_CONN_STATIC ||
                     (c.connectionType == NW_LIB_CONN_PPPOE && (c.ipAddr[0] || c.subnetMask[0]));
    if (needsAddr && !NwIsIpv4(c.ipAddr))
        refuse("address", c.ipAddr);
    if (needsAddr && !NwIsIpv4(c.subnetMask))
        refuse("subnet mask", c.subnetMask);
    if (c.connectionType == NW_LIB_CONN_PPPOE) {
        // Control characters would break the line-based pppd files. The log lines carry an empty
        // value, so user name and password do not show up in the log.
        if (NwHasControlChar(c.pppoeUserId))
            refuse("PPPoE user", "");
        if (NwHasControlChar(c.pppoePassword))
            refuse("PPPoE password", "");
        if (NwHasControlChar(c.pppoeServiceName))
            refuse("PPPoE service", "");
    }
    return ok;
}

// The service name reaches pppoe through the shell pppd runs the pty
// command with: single-quoted there, so it stays one word.
std::string ShellQuote(const char *text)
{
    std::string q = "'";
    for (const char *p = text; *p; p++) {
        // A single quote cannot be escaped inside single quotes, so the text is closed, an escaped
        // quote is added and a new quoted part begins: it's becomes 'it'\''s'.
        if (*p == '\'')
            q += "'\\''";
        else
            q += *p;
    }
    return q + "'";
}

// pppd's quoted form of a text that may be up to max characters long.
std::string PppQuoted(const char *text)
{
    char out[512];
    // A text that does not fit or holds a control character becomes an empty quoted pair, so the
    // line keeps its number of fields.
    return NwPppQuote(text, out, sizeof out) ? std::string(out) : std::string("\"\"");
}

int WritePppOptions()
{
    std::string pty = "/usr/sbin/pppoe -I " + std::string(nwInfo.ifName);
    if (nwLibCnfg.pppoeServiceName[0])
        pty += " -S " + ShellQuote(nwLibCnfg.pppoeServiceName);
    std::string text;
    if (nwLibCnfg.pppoeUserId[0])
        text += "user\t" + PppQuoted(nwLibCnfg.pppoeUserId) + "\n";
    // Two layers of quoting: pppd strips the outer one when it reads the file, the shell strips
    // the one around the service name.
    text += "pty " + PppQuoted(pty.c_str()) + "\n";
    static const char *const fixed[] = { "defaultroute", "noipdefault", "hide-password", "persist", "holdoff 5",
                                         "maxfail 0", "usepeerdns", "noauth", "lcp-echo-interval 10",
                                         "lcp-echo-failure 30000", "mru 1460", "mtu 1460", "nobsdcomp", "nodeflate",
                                         "nopcomp", "novj", "novjccomp", "noaccomp -am" };
    for (const char *line : fixed)
        text += std::string(line) + "\n";
    // Removing the old entry first makes the write create a new file instead of following a link
    // or reusing the old one.
    unlink(SysPath(NW_PPP_OPTIONS_FILE).c_str());
    // The last argument adds O_SYNC, so the data is on storage before pppd is started.
    int r = WriteSysFile(NW_PPP_OPTIONS_FILE, text, 0644, 1);
    if (r < 0) {
        NwErr("NwLibErr: Failed to open %s file\n", NW_PPP_OPTIONS_FILE);
        return 0;
    }
    if (r == 0) {
        NwErr("NwLibErr: Failed to write %s file\n", NW_PPP_OPTIONS_FILE);
        return 0;
    }
    return 1;
}

int WritePppSecrets(const char *sysPath)
{
    // The fields are client, server, secret and allowed addresses; a star matches any server or
    // address.
    std::string line = PppQuoted(nwLibCnfg.pppoeUserId) + "\t*\t" + PppQuoted(nwLibCnfg.pppoePassword) + "\t*";
    // Mode 0600, because the line holds the password in clear text.
    if (WriteSysFile(sysPath, line, 0600, 0) != 1) {
        NwErr("NwLibErr: Failed to open %s file\n", sysPath);
        return 0;
    }
    return 1;
}

void SetServerFromCnfg()
{
    snprintf(nwInfo.wan.httpServerAddr, sizeof nwInfo.wan.httpServerAddr, "%s", nwLibCnfg.httpServerAddr);
    nwInfo.wan.httpServerPort = nwLibCnfg.httpServerPort;
}

// The files have to be complete before pppd starts, as it reads them. Nothing is reported on
// success here; AddressObtained does that once the link has its address.
void StartPppoe()
{
    // An optional address for the Ethernet side, separate from the one pppd gets for its own
    // interface.
    if (nwLibCnfg.ipAddr[0])
        Ifconfig(nwLibCnfg.ipAddr, "netmask", nwLibCnfg.subnetMask);
    if (!WritePppOptions()) {
        NwReportState(NW_STATE_SYSTEM_FAILED);
        return;
    }
    // The same secret goes into both files, since the peer decides whether CHAP or PAP is used.
    int chap = WritePppSecrets(NW_PPP_CHAP_FILE);
    int pap = WritePppSecrets(NW_PPP_PAP_FILE);
    if (!chap || !pap) {
        NwReportState(NW_STATE_SYSTEM_FAILED);
        return;
    }
    SetServerFromCnfg();
    const char *argv[] = { "pppd", nullptr };
    pppdPid = NwStartTool(argv);
    if (nwLibCnfg.phoneVlanEnable == 1)
        AddPhoneVlan();
}

void StartStatic()
{
    if (nwLibCnfg.phoneVlanEnable)
        AddPhoneVlan();
    // The address has to be set before the default route, or the kernel finds no network on which
    // to reach the gateway.
    Ifconfig(nwLibCnfg.ipAddr, "netmask", nwLibCnfg.subnetMask);
    // CheckCnfg does not look at the gateway, so it is tested here; an empty or bad one just means
    // no default route.
    if (NwIsIpv4(nwLibCnfg.gateway))
        NwAddDefaultRoute(nwLibCnfg.gateway);
    NwWriteStaticResolv();
    NwSettle();
    // The tools' results are not looked at, so reading the address back is what shows whether the
    // setup worked.
    if (!NetIfReadAddr(nwInfo.ifName, nwInfo.wan.ipAddr, nwInfo.wan.subnetMask)) {
        strcpy(nwInfo.wan.ipAddr, "0.0.0.0");
        strcpy(nwInfo.wan.subnetMask, "0.0.0.0");
        NwReportState(NW_STATE_SYSTEM_FAILED);
        return;
    }
    NwReadWanAddressInfo();
    SetServerFromCnfg();
    // The record must be complete by now: the hosts file uses its address, and the callback may
    // query it during the report.
    NwWriteHosts();
    NwReportState(NW_STATE_SUCCESS);
}

void StartDhcp()
{
    if (nwLibCnfg.phoneVlanEnable)
        AddPhoneVlan();
    // Drops an old address before the client starts. The result arrives later as a signal from the
    // script given with -s.
    Ifconfig("0.0.0.0");
    const char *argv[] = { "udhcpc", "-b", "-i", nwInfo.ifName, "-s", NW_DHCP_SCRIPT, nullptr };
    udhcpcPid = NwStartTool(argv);
}

void StopTool(pid_t &pid)
{
    // A pid of 0 comes from a client never started or one that failed to start; passing it on to a
    // kill would address a whole process group.
    if (pid > 0)
        SysStopTool(pid, kToolStopWaitMs);
    pid = 0;
}

}  // namespace

extern "C" void NwMakeParentDirs(const char *sysPath)
{
    std::string dir(sysPath);
    size_t slash = dir.rfind('/');
    // /etc/hosts makes /etc; a file directly under the root, or a name without a slash, needs no
    // folder.
    if (slash != std::string::npos && slash > 0)
        SysMakeDirs(dir.substr(0, slash).c_str());
}

// Waits for no verdict: the tool's result is dropped, so callers that need to know must check the
// effect themselves.
extern "C" void NwRunTool(const char *const argv[])
{
    SysRunTool(argv, nullptr);
}

// Starts a tool that keeps running and returns its pid, or 0 on failure, which StopTool ignores.
extern "C" pid_t NwStartTool(const char *const argv[])
{
    SysToolIo_t io = {};
    io.detach = 1;
    if (SysRunTool(argv, &io) != 0)
        return 0;
    return io.pid;
}

extern "C" void NwSettle(void)
{
    if (nwSettleMs == 0)
        return;
    // Splits milliseconds into seconds and nanoseconds: 1500 gives 1 s and 500000000 ns.
    struct timespec ts = { (time_t)(nwSettleMs / 1000), (long)(nwSettleMs % 1000) * 1000000L };
    // nanosleep puts the time left into ts, so a lease signal in between does not restart or
    // shorten the wait.
    while (nanosleep(&ts, &ts) < 0 && errno == EINTR) {
    }
}

extern "C" void NwReportState(NwState_e state)
{
    // Stored before the call, so a callback that looks at the state sees the new one. It runs
    // inside the caller, so fields the caller sets afterwards are not visible to it yet.
    nwInfo.state = state;
    if (nwInfo.callBack)
        nwInfo.callBack((uint32_t)state);
}

extern "C" void NwAddDefaultRoute(const char *gateway)
{
    const char *argv[] = { "route", "add", "default", "gw", gateway, nwInfo.ifName, nullptr };
    NwRunTool(argv);
}

// Empty settings add no line; with all three empty the file is emptied. CheckCnfg has already
// checked the values when a discovery is running.
extern "C" int NwWriteStaticResolv(void)
{
    std::string text;
    if (nwLibCnfg.dnsPrimaryAddress[0])
        text += "nameserver " + std::string(nwLibCnfg.dnsPrimaryAddress) + "\n";
    if (nwLibCnfg.dnsSecondaryAddress[0])
        text += "nameserver " + std::string(nwLibCnfg.dnsSecondaryAddress) + "\n";
    if (nwLibCnfg.domainName[0])
        text += "domain " + std::string(nwLibCnfg.domainName) + "\n";
    if (WriteSysFile(NW_RESOLV_FILE, text, 0644, 0) != 1) {
        NwErr("NwLibErr: Failed to open %s \n", NW_RESOLV_FILE);
        return 0;
    }
    return 1;
}

extern "C" int NwWriteHosts(void)
{
    // The name was checked in NW_Init, so it cannot add further words or lines to the file.
    const char *name = nwInfo.hostName[0] ? nwInfo.hostName : kHostsDefaultName;
    std::string text = "127.0.0.1 localhost localhost.localdomain\n" + std::string(nwInfo.wan.ipAddr) + " " + name + "\n";
    if (WriteSysFile(NW_HOSTS_FILE, text, 0600, 0) != 1) {
        NwErr("NwLibErr: Failed to open %s file\n", NW_HOSTS_FILE);
        return 0;
    }
    return 1;
}

// After an address is in place: log, gateway and DNS read back.
extern "C" void NwReadWanAddressInfo(void)
{
    NwInfo("NwLibInfo: WAN Interface: IP = %s, SubNetMask = %s, MacAddr = %s\n", nwInfo.wan.ipAddr,
           nwInfo.wan.subnetMask, nwInfo.wan.macAddr);
    NwReadSysGateway(nwInfo.wan.gateway);
    NwReadSysDns(&nwInfo.wan);
}

extern "C" int NW_Init(NwStateCallBack_t cb, const char *hostName)
{
    if (cb == nullptr) {
        NwErr("NwLibErr: Please provide Call Back function\n");
        return 0;
    }
    // Clears the interface name too, so NW_SetInterfaceName has to be called after this function,
    // and again after a repeated init.
    memset(&nwInfo, 0, sizeof nwInfo);
    nwInfo.callBack = cb;
    nwInfo.state = NW_STATE_IDLE;
    NwLeaseInit();
    if (!NwInstallSignals())
        return 0;
    // Set only once pipe and handlers are ready; NW_StartDiscovery and NW_ProcLeaseEvents refuse
    // to work before that.
    nwInfo.initialised = 1;
    // An unusable name is not an error: the field stays empty and NwWriteHosts falls back to the
    // default name.
    if (hostName && HostNameValid(hostName))
        snprintf(nwInfo.hostName, sizeof nwInfo.hostName, "%s", hostName);
    const char *argv[] = { "configormelswitch", "setunkinfo", "7", "7", "3", "0", nullptr };
    NwRunTool(argv);
    return 1;
}

extern "C" int NW_SetInterfaceName(const char *name)
{
    if (name == nullptr) {
        NwErr("NwLibErr: Please provide Interface Device Name function\n");
        return 0;
    }
    // The name becomes an argument of ifconfig, route and udhcpc and part of the pppoe command
    // line, so just a few letters and digits are let through.
    if (!NwIsIfName(name)) {
        NwErr("NwLibErr: Invalid interface name [%s] refused\n", name);
        return 0;
    }
    snprintf(nwInfo.ifName, sizeof nwInfo.ifName, "%s", name);
    return 1;
}

extern "C" void NW_GetInterfaceName(char *out)
{
    // out must have room for the whole field, not just for the name in it.
    if (out)
        memcpy(out, nwInfo.ifName, sizeof nwInfo.ifName);
}

extern "C" int NW_StartDiscovery(void)
{
    if (!nwInfo.initialised) {
        NwErr("NwLibErr: First Call NW_Init function before NW_StartDiscovery\n");
        return 0;
    }
    nwInfo.state = NW_STATE_IDLE;
    // Starts from zero so that no setting of the previous run remains.
    memset(&nwLibCnfg, 0, sizeof nwLibCnfg);
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, NW_LIB_CNFG_XML_FILE, 0);
    if (!XmlParse_NwLibCnfg(path, &nwLibCnfg)) {
        NwErr("NwLibErr: Failed to parse Network Config xml\n");
        return 0;
    }
    // Comes before the first tool is run. Refused settings still return 1, with the failure going
    // to the callback; 0 is kept for a missing init or an unreadable file.
    if (!CheckCnfg()) {
        NwReportState(NW_STATE_SYSTEM_FAILED);
        nwInfo.started = 1;
        return 1;
    }
    Ifconfig("up");
    // Read once and before any cloning, so NW_StopDiscovery has an address to put back.
    if (nwInfo.productMac[0] == 0)
        NetIfReadMac(NW_PRODUCT_INTERFACE, nwInfo.productMac);
    printf("nwInfo.productmacAddr [%s] in %s\n", nwInfo.productMac, "NwStartDiscovery");
    if (nwLibCnfg.macAddrType == 1) {
        printf("set the clone mac address\n");
        // Many drivers refuse a new hardware address while the interface is up, so it goes down
        // for the change.
        Ifconfig("down");
        Ifconfig("hw", "ether", nwLibCnfg.cloneMacAddr);
        Ifconfig("up");
    }
    // Read after the cloning, so the record has the address in use.
    NetIfReadMac(nwInfo.ifName, nwInfo.wan.macAddr);
    switch (nwLibCnfg.connectionType) {
    case NW_LIB_CONN_DHCP: StartDhcp(); break;
    case NW_LIB_CONN_PPPOE: StartPppoe(); break;
    case NW_LIB_CONN_STATIC: StartStatic(); break;
    default: break;
    }
    if (nwLibCnfg.pcVlanEnable == 1)
        AddPcVlan();
    // Makes the process read the resolver file again; a static setup has just rewritten it.
    res_init();
    nwInfo.started = 1;
    return 1;
}

extern "C" void NW_StopDiscovery(void)
{
    if (!nwInfo.initialised) {
        NwErr("NwLibErr: First Call NW_Init function before NW_StartDiscovery\n");
        return;
    }
    nwInfo.state = NW_STATE_IDLE;
    if (!nwInfo.started) {
        NwInfo("NwLibInfo: Network function alread stopped for interace [%s]\n", nwInfo.ifName);
        return;
    }
    // Lowered here, so a second stop returns early and does not remove the VLANs twice.
    nwInfo.started = 0;
    // The client goes first; still running, it could set the address again after it is cleared
    // below.
    if (nwLibCnfg.connectionType == NW_LIB_CONN_PPPOE)
        StopTool(pppdPid);
    else if (nwLibCnfg.connectionType == NW_LIB_CONN_DHCP)
        StopTool(udhcpcPid);
    if (nwLibCnfg.pcVlanEnable == 1)
        RemovePcVlan();
    if (nwLibCnfg.phoneVlanEnable == 1)
        RemovePhoneVlan();
    // With the record empty, AddressHeld is false, and late loss signals are not reported.
    memset(&nwInfo.wan, 0, sizeof nwInfo.wan);
    NwClearLease();
    Ifconfig("0.0.0.0");
    // Undoes a cloned address, provided the product's own one is known.
    if (nwLibCnfg.macAddrType == 1 && nwInfo.productMac[0] && nwInfo.ifName[0]) {
        printf("set the productmacAddr \n");
        Ifconfig("down");
        Ifconfig("hw", "ether", nwInfo.productMac);
        Ifconfig("up");
    }
}

extern "C" void NW_ModuleExit(void)
{
    StopTool(pppdPid);
    StopTool(udhcpcPid);
    RemovePcVlan();
    RemovePhoneVlan();
    // Sleeps the full two seconds even when signals interrupt it, as ts keeps the remainder.
    struct timespec ts = { 2, 0 };
    while (nanosleep(&ts, &ts) < 0 && errno == EINTR) {
    }
}

extern "C" void NW_UpdateSysMacEntry(void)
{
    // Keeps an empty or malformed address out of the driver command.
    if (!NwIsMac(nwInfo.wan.macAddr))
        return;
    std::string line = "sysSwMacAddTableEntry \"" + std::string(nwInfo.wan.macAddr) + "\" 2 1 0\n";
    // Opened without O_CREAT: where the driver entry does not exist, the call ends without effect.
    int fd = open(SysPath("/proc/driver/switch_api").c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    WriteAll(fd, line);
    close(fd);
}

extern "C" int NW_GetLinkStatus(void)
{
    return NetIfLinkStatus(nwInfo.ifName);
}

extern "C" int NW_GetMacAddress(char *out)
{
    if (out == nullptr) {
        NwErr("NwLibErr: pMacAddress NULL in NW_GetMacAddress\n");
        return 0;
    }
    return NetIfReadMac(nwInfo.ifName, out);
}

extern "C" int NW_GetProductMacAddress(char *out)
{
    if (out == nullptr) {
        NwErr("NwLibErr: pMacAddress NULL in NW_GetMacAddress\n");
        return 0;
    }
    // Read at most until it succeeds once; NW_Init clears the kept value. out needs
    // NW_MAC_TEXT_LEN bytes.
    if (nwInfo.productMac[0] == 0)
        NetIfReadMac(NW_PRODUCT_INTERFACE, nwInfo.productMac);
    memcpy(out, nwInfo.productMac, NW_MAC_TEXT_LEN);
    return 1;
}

// Refreshes the hardware address from the interface, then hands out a copy, so the caller's
// changes do not reach the kept record.
extern "C" int NW_GetWanPortInfo(WanPortInfo_t *info)
{
    if (info == nullptr) {
        NwErr("NwLibErr: pWanPortInfo NULL in NW_GetWanPortInfoFn \n");
        return 0;
    }
    if (nwInfo.ifName[0])
        NetIfReadMac(nwInfo.ifName, nwInfo.wan.macAddr);
    *info = nwInfo.wan;
    // The caller sees the configured domain; the kept record keeps the one
    // read back, which a renewed lease is compared with.
    snprintf(info->domainName, sizeof info->domainName, "%s", nwLibCnfg.domainName);
    return 1;
}

// Returns 1 with a count of 0 when the connection is not DHCP, since only a lease brings servers.
extern "C" int NW_GetHttpAddressCount(uint8_t *count)
{
    if (count == nullptr)
        return 0;
    *count = (uint8_t)NwLeaseHttpAddressCount();
    return 1;
}

extern "C" int NW_GetHttpAddress(NwHttpServer_t *entry, uint8_t index)
{
    if (entry == nullptr)
        return 0;
    return NwLeaseHttpAddress(entry, index);
}

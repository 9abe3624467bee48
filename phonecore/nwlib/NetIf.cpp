// Interface read-backs. On the board (and where PHONE_NETIF=kernel) the
// kernel answers: ioctls on a datagram socket and /proc/net/route. On a PC
// the stand-in tools keep each interface's state under PHONE_ROOT
// (.standin/net/IF/addr, mask, mac, link) and the route table at the
// system path /proc/net/route there.
#include <arpa/inet.h>
#include <ctype.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "NwLibInt.h"
#include "phonesys/NetIf.h"
#include "phonesys/Path.h"

static_assert(NW_MAC_TEXT_LEN == SYS_MAC_TEXT_LEN, "MAC text length");

namespace {

// Opened by the first kernel link query and then kept for later ones. A failed open leaves it
// negative, so the next query tries again.
int linkSock = -1;

bool KernelMode()
{
    return SysNetIfKernelMode() != 0;
}

std::string StandInState(const char *ifName, const char *what)
{
    return SysNetIfState(ifName, what);
}

// Cuts text that is too long and still terminates it.
void CopyText(char *out, size_t size, const std::string &text)
{
    snprintf(out, size, "%s", text.c_str());
}

// Returns 1 only when both values were read. The address is written before the mask is asked for,
// so after a 0 addr may already have changed and must not be used.
int KernelReadAddr(const char *ifName, char *addr, char *mask)
{
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        NwErr("NwLibErr: Failed to Create Socket for interface = %s\n", ifName);
        return 0;
    }
    struct ifreq req;
    memset(&req, 0, sizeof req);
    snprintf(req.ifr_name, sizeof req.ifr_name, "%s", ifName);
    int ok = 0;
    if (ioctl(s, SIOCGIFADDR, &req) < 0) {
        NwErr("NwLibErr: Failed to read IPAddr form interface = %s\n", ifName);
    } else {
        inet_ntop(AF_INET, &((struct sockaddr_in *)&req.ifr_addr)->sin_addr, addr, NW_ADDR_TEXT_LEN);
        // The request is reused with the name still in place. Address and mask share a union in
        // ifreq, which is why the address was converted to text before this call.
        if (ioctl(s, SIOCGIFNETMASK, &req) < 0) {
            NwErr("NwLibErr: Failed to read SubNetMask form interface = %s\n", ifName);
        } else {
            inet_ntop(AF_INET, &((struct sockaddr_in *)&req.ifr_netmask)->sin_addr, mask, NW_ADDR_TEXT_LEN);
            ok = 1;
        }
    }
    close(s);
    return ok;
}

}  // namespace

// Both buffers must hold NW_ADDR_TEXT_LEN bytes.
extern "C" int NetIfReadAddr(const char *ifName, char *addr, char *mask)
{
    if (KernelMode())
        return KernelReadAddr(ifName, addr, mask);
    std::string a = StandInState(ifName, "addr");
    if (!NwIsIpv4(a.c_str())) {
        NwErr("NwLibErr: Failed to read IPAddr form interface = %s\n", ifName);
        return 0;
    }
    std::string m = StandInState(ifName, "mask");
    if (!NwIsIpv4(m.c_str())) {
        NwErr("NwLibErr: Failed to read SubNetMask form interface = %s\n", ifName);
        return 0;
    }
    // Copied only once both values have passed, so on this path a failure leaves the caller's
    // buffers alone.
    CopyText(addr, NW_ADDR_TEXT_LEN, a);
    CopyText(mask, NW_ADDR_TEXT_LEN, m);
    return 1;
}

// The buffer goes straight to the phonesys call, which is why the two MAC text lengths must agree.
extern "C" int NetIfReadMac(const char *ifName, char *mac)
{
    if (!SysNetIfReadMac(ifName, mac)) {
        NwErr("NwLibErr: Failed to read MacAddr form interface = %s \n", ifName);
        return 0;
    }
    return 1;
}

extern "C" int NetIfLinkStatus(const char *ifName)
{
    if (!KernelMode())
        return StandInState(ifName, "link") != "0";
    if (linkSock < 0) {
        linkSock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (linkSock < 0) {
            NwErr("NwLibErr: Failed to create socket to check lanEthLink\n");
            return 1;
        }
    }
    struct ethtool_value value;
    memset(&value, 0, sizeof value);
    value.cmd = ETHTOOL_GLINK;
    struct ifreq req;
    memset(&req, 0, sizeof req);
    snprintf(req.ifr_name, sizeof req.ifr_name, "%s", ifName);
    // The kernel reads the command from this structure and writes its answer back into it, so it
    // must outlive the ioctl.
    req.ifr_data = (char *)&value;
    if (ioctl(linkSock, SIOCETHTOOL, &req) < 0) {
        NwErr("NwLibErr: Failed execute SIOCETHTOOL Ioctl\n");
        return 1;
    }
    return value.data & 1;
}

// Parses text in the format of /proc/net/route. Returns 1 if at least one row was read, with an
// empty gateway when there is no default route. Without rows, or on a row it cannot parse, it
// returns 0 and leaves gateway untouched.
extern "C" int NwParseRouteText(const char *text, char *gateway)
{
    const char *line = strchr(text, '\n');
    if (!line)
        return 0;
    // The first line holds the column titles.
    line++;
    int found = 0;
    unsigned long lastGw = 0;
    while (*line) {
        const char *end = strchr(line, '\n');
        size_t len = end ? (size_t)(end - line) : strlen(line);
        char buf[256];
        // A row longer than 255 characters is clipped, but the step to the next row uses its full
        // length.
        size_t take = len < sizeof buf - 1 ? len : sizeof buf - 1;
        memcpy(buf, line, take);
        buf[take] = 0;
        line = end ? end + 1 : line + len;
        if (buf[0] == 0)
            continue;
        // Skips the interface name, so that the scan starts at the destination column.
        size_t cut = strcspn(buf, " \t");
        unsigned long dest, gw, mask;
        int flags, refCnt, use, metric;
        // All seven columns up to the mask are needed; what follows them is ignored.
        if (sscanf(buf + cut, "%lx%lx%d%d%d%d%lx", &dest, &gw, &flags, &refCnt, &use, &metric, &mask) != 7) {
            NwErr("NwLibErr: ReadSysGateway, Unsuported kernel route format for GateWay Read");
            return 0;
        }
        // The default route's gateway: where the kernel lists it last (2.6)
        // or first (later kernels).
        if (dest == 0)
            lastGw = gw;
        found = 1;
    }
    if (!found)
        return 0;
    if (lastGw == 0) {
        gateway[0] = 0;
    } else {
        struct in_addr a;
        // The kernel prints the network-order word as a plain number, so it goes back without
        // swapping. On a little-endian machine 0101A8C0 is stored as C0 A8 01 01, which is
        // 192.168.1.1.
        a.s_addr = (uint32_t)lastGw;
        inet_ntop(AF_INET, &a, gateway, NW_ADDR_TEXT_LEN);
    }
    return 1;
}

// If the file cannot be opened or parsed, gateway keeps its old content, so the caller should set
// it beforehand.
extern "C" void NwReadSysGateway(char *gateway)
{
    std::string path = KernelMode() ? std::string(NW_ROUTE_FILE) : SysPath(NW_ROUTE_FILE);
    FILE *f = fopen(path.c_str(), "r");
    if (!f) {
        NwErr("NwLibErr: Open GateWay Read File Fail\n");
        return;
    }
    // Static to keep 16 KB off the stack, which also means that concurrent calls would share it.
    // Text beyond 16383 bytes is not read.
    static char text[16384];
    size_t n = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[n] = 0;
    if (NwParseRouteText(text, gateway))
        NwInfo("NwLibInfo: System GateWay = %s\n", gateway);
}

// Clears the DNS and domain fields first, so a missing file leaves them empty and not stale.
extern "C" void NwReadSysDns(WanPortInfo_t *wan)
{
    memset(wan->dnsAddr, 0, sizeof wan->dnsAddr);
    memset(wan->domainName, 0, sizeof wan->domainName);
    std::string path = SysPath(NW_RESOLV_FILE);
    FILE *f = fopen(path.c_str(), "r");
    if (!f) {
        NwErr("NwLibErr: Failed to open %s file in ReadSysDnsFn", NW_RESOLV_FILE);
        return;
    }
    char line[256];
    while (fgets(line, sizeof line, f)) {
        char key[32] = "", value[64] = "";
        const char *p = line + strspn(line, " \t\r\n");
        if (*p == 0 || *p == '#')
            continue;
        // The widths leave room for the terminator in key and value. A keyword without a value is
        // skipped, and of several search domains only the first is taken.
        if (sscanf(p, "%31s %63s", key, value) < 2)
            continue;
        if (strcmp(key, "domain") == 0 || strcmp(key, "search") == 0) {
            snprintf(wan->domainName, sizeof wan->domainName, "%s", value);
            NwInfo("NwLibInfo: DnsDomainName = %s\n", wan->domainName);
        } else if (strcmp(key, "nameserver") == 0) {
            // The first server fills the primary slot, and later ones go to the secondary.
            if (wan->dnsAddr[0][0] == 0)
                snprintf(wan->dnsAddr[0], NW_ADDR_TEXT_LEN, "%s", value);
            else
                snprintf(wan->dnsAddr[1], NW_ADDR_TEXT_LEN, "%s", value);
            NwInfo("NwLibInfo: PrimaryDns = %s \n", wan->dnsAddr[0]);
            NwInfo("NwLibInfo: SecondaryDns = %s \n", wan->dnsAddr[1]);
        }
    }
    fclose(f);
}

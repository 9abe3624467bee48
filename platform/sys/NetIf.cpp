/*
 * Reads a network interface's hardware address, either from the kernel or from state files under
 * the phone root. The source is picked anew on each call from the environment. In file mode the
 * first non-empty text among the interface's state file, the lease setting (wired port only) and a
 * fixed address is taken, then checked and lower-cased.
 */
#include "phonesys/NetIf.h"

#include <ctype.h>
#include <net/if.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "phonesys/Path.h"

namespace {

const char kStateDir[] = "/.standin/net/";
const char kLeaseSetting[] = "/.standin/dhcp-lease";
const char kProductInterface[] = "esw0";
const char kDefaultMac[] = "02:00:00:00:00:01";

std::string FirstLine(const std::string &hostPath)
{
    char line[128] = "";
    FILE *f = fopen(hostPath.c_str(), "r");
    if (!f)
        return "";
    if (!fgets(line, sizeof line, f))
        line[0] = 0;
    fclose(f);
    line[strcspn(line, "\r\n")] = 0;
    return line;
}

// The stand-in lease setting's "MAC:" line names the wired port's MAC.
std::string SettingMac()
{
    // Reads the file to its end, so the last "MAC:" line wins. The text after the colon is kept as
    // it stands and left to IsMac.
    FILE *f = fopen(SysPath(kLeaseSetting).c_str(), "r");
    if (!f)
        return "";
    char line[512];
    std::string mac;
    while (fgets(line, sizeof line, f)) {
        line[strcspn(line, "\r\n")] = 0;
        if (strncasecmp(line, "MAC:", 4) == 0)
            mac = line + 4;
    }
    fclose(f);
    return mac;
}

// Six pairs and five colons make 17 characters; the colons sit where i % 3 is 2, at 2, 5, 8, 11
// and 14.
bool IsMac(const std::string &text)
{
    if (text.size() != 17)
        return false;
    for (size_t i = 0; i < 17; i++)
        if (i % 3 == 2 ? text[i] != ':' : !isxdigit((unsigned char)text[i]))
            return false;
    return true;
}

int KernelReadMac(const char *ifName, char *mac)
{
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return 0;
    struct ifreq req;
    memset(&req, 0, sizeof req);
    snprintf(req.ifr_name, sizeof req.ifr_name, "%s", ifName);
    int ok = ioctl(s, SIOCGIFHWADDR, &req) == 0;
    close(s);
    if (!ok)
        return 0;
    // Unsigned, so that a byte such as 0x9c prints as "9c" and is not sign-extended to "ffffff9c".
    const unsigned char *b = (const unsigned char *)req.ifr_hwaddr.sa_data;
    snprintf(mac, SYS_MAC_TEXT_LEN, "%2.2x:%2.2x:%2.2x:%2.2x:%2.2x:%2.2x", b[0], b[1], b[2], b[3], b[4], b[5]);
    return 1;
}

}  // namespace

std::string SysNetIfState(const char *ifName, const char *what)
{
    return FirstLine(SysPath(std::string(kStateDir) + ifName + "/" + what));
}

extern "C" int SysNetIfKernelMode(void)
{
    const char *mode = getenv("PHONE_NETIF");
    if (mode && strcmp(mode, "kernel") == 0)
        return 1;
    return SysRoot()[0] == 0;
}

extern "C" int SysNetIfReadMac(const char *ifName, char *mac)
{
    if (SysNetIfKernelMode())
        return KernelReadMac(ifName, mac);
    std::string m = SysNetIfState(ifName, "mac");
    if (m.empty() && strcmp(ifName, kProductInterface) == 0)
        m = SettingMac();
    if (m.empty())
        m = kDefaultMac;
    // Text that is no MAC fails the call here; only empty text moves on to the next source.
    if (!IsMac(m))
        return 0;
    for (char &c : m)
        c = (char)tolower((unsigned char)c);
    snprintf(mac, SYS_MAC_TEXT_LEN, "%s", m.c_str());
    return 1;
}

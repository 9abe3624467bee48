// Lease events: the lease file, the four signals per connection type, the
// DHCP exchange with the stand-in client, the offered provisioning servers.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "NwTestKit.h"

namespace nwtest {
namespace {

// Checks lease handling from raw text up to the reported state. Table rows hand lease text
// straight to NwParseLease and compare the filled record. The fixture tests write lease files
// under the test root, start discovery and raise lease signals, then look at the states, tool
// calls, WAN record and offered servers. A raised signal has no effect until NW_ProcLeaseEvents
// runs, so the order is file, signal, pass, check. Static and PPPoE set-ups get lease signals too,
// and the route table parser comes last.
struct LeaseCase {
    const char *name;
    const char *text;
    const char *ip, *mask, *gateway;
    std::vector<std::string> dns;
    const char *domain;
    std::vector<std::pair<std::string, uint32_t>> servers;
};

// Gives "Http Server Addr:s0,s1,...,s10", one entry more than NW_MAX_LEASE_SERVERS, so that a row
// can show s10 being dropped.
std::string ElevenServers()
{
    std::string s = "Http Server Addr:";
    for (int i = 0; i < 11; i++)
        s += (i ? "," : "") + std::string("s") + std::to_string(i);
    return s;
}

// Has to stay above kLeases and live as long: the table keeps only its c_str() pointer, and
// globals of one source file are initialised from top to bottom.
const std::string kEleven = ElevenServers();

// Port 0 stands for an entry without a port. The record keeps the first router and the first two
// DNS servers. A blank after "IP:" stays in the address, while "bad gateway" is cut at its blank.
// Of the seven entries in the last row only good:80 and ok survive: the others have a blank in the
// host, a port above 65535, an empty port, an empty host or a letter in the port. The 18-character
// DNS entry does not fit its 16-byte slot; the slot stays empty but still counts, hence two
// servers.
const LeaseCase kLeases[] = {
    { "Full", "IP:127.0.0.2\nSubnet Mask:255.0.0.0\nRouters:127.0.0.1 127.0.0.9\n"
              "DNS Servers:127.0.0.53 127.0.0.54 127.0.0.55\nDomain Name:lab.example\n"
              "Http Server Addr:prov1:8080,prov2\n",
      "127.0.0.2", "255.0.0.0", "127.0.0.1", { "127.0.0.53", "127.0.0.54" }, "lab.example",
      { { "prov1", 8080 }, { "prov2", 0 } } },
    { "KeysIgnoreCaseLastLineWithoutEnd", "ip:127.0.0.3\r\nSUBNET MASK:255.255.0.0\nno colon here\nOther:x\n"
                                          "http server addr:10.0.0.1:80",
      "127.0.0.3", "255.255.0.0", "", {}, "", { { "10.0.0.1", 80 } } },
    { "BlankBeforeIpIsPartOfIt", "IP: 127.0.0.2\nRouters:bad gateway\n", " 127.0.0.2", "", "bad", {}, "", {} },
    { "ElevenServersKeepTen", kEleven.c_str(), "", "", "", {}, "",
      { { "s0", 0 }, { "s1", 0 }, { "s2", 0 }, { "s3", 0 }, { "s4", 0 }, { "s5", 0 }, { "s6", 0 }, { "s7", 0 },
        { "s8", 0 }, { "s9", 0 } } },
    { "BadServersAndDomainSkipped", "Http Server Addr:good:80,bad host,x:99999,y:,:80,z:1a,ok\n"
                                    "Domain Name:x;reboot\nDNS Servers:127.0.0.1234567890 1.2.3.4\n",
      "", "", "", { "", "1.2.3.4" }, "", { { "good", 80 }, { "ok", 0 } } },
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const LeaseCase &c, std::ostream *os) { *os << c.name; }

class LeaseTable : public ::testing::TestWithParam<LeaseCase> {};

TEST_P(LeaseTable, Parses)
{
    const LeaseCase &c = GetParam();
    DhcpAttr_t rec;
    // rec is left uninitialised on purpose: the parser clears it first, which is why keys absent
    // from the text can be expected as empty strings.
    NwParseLease(c.text, strlen(c.text), &rec);
    EXPECT_STREQ(rec.ipAddr, c.ip);
    EXPECT_STREQ(rec.subnetMask, c.mask);
    EXPECT_STREQ(rec.gateway, c.gateway);
    // A wrong count ends the case here, so the loop does not compare slots the parser never
    // filled.
    ASSERT_EQ(rec.dnsCount, c.dns.size());
    for (size_t i = 0; i < c.dns.size(); i++)
        EXPECT_EQ(rec.dns[i], c.dns[i]);
    EXPECT_STREQ(rec.domainName, c.domain);
    ASSERT_EQ(rec.serverCount, c.servers.size());
    for (size_t i = 0; i < c.servers.size(); i++) {
        EXPECT_EQ(rec.serverAddr[i], c.servers[i].first);
        EXPECT_EQ(rec.serverPort[i], c.servers[i].second);
    }
}

INSTANTIATE_TEST_SUITE_P(Nw, LeaseTable, ::testing::ValuesIn(kLeases),
                         [](const ::testing::TestParamInfo<LeaseCase> &i) { return std::string(i.param.name); });

TEST(NwLeaseLines, OverlongLineIsCutNotSpilled)
{
    // The first line has 12 + 600 = 612 characters, over NW_LEASE_LINE_MAX (499). Even cut, 487
    // letters remain, too many for domainName, so the domain stays empty. The IP line must still
    // be found, so the tail of the long line may not swallow it.
    std::string text = "Domain Name:" + std::string(600, 'a') + "\nIP:127.0.0.2\n";
    DhcpAttr_t rec;
    NwParseLease(text.data(), text.size(), &rec);
    EXPECT_STREQ(rec.domainName, "");
    EXPECT_STREQ(rec.ipAddr, "127.0.0.2");
}

// The capital in Prov1 matters: later renewals offer prov1 and must count as the same server.
const char kLease[] = "IP:127.0.0.2\nSubnet Mask:255.0.0.0\nRouters:127.0.0.1 127.0.0.9\nDNS Servers:127.0.0.53 127.0.0.54 127.0.0.55\n"
                      "Domain Name:lab.example\nHttp Server Addr:Prov1:8080,prov2\n";

class DhcpTest : public NwLibTest {
protected:
    void StartDhcp(const char *lease)
    {
        root.writeFile("/.standin/dhcp-lease", lease);
        WriteCnfg(BaseCnfg());
        // A failed ASSERT only leaves this helper, not the calling test, so callers go on to check
        // PumpUntilState themselves.
        ASSERT_EQ(NW_StartDiscovery(), 1);
    }
};

TEST_F(DhcpTest, StandInLeaseAppliedAndServersOffered)
{
    StartDhcp(kLease);
    ASSERT_TRUE(PumpUntilState());
    EXPECT_EQ(states, std::vector<uint32_t>{ NW_STATE_SUCCESS });
    // The first three calls come from the start, the last two from applying the lease. Only the
    // first of the two routers gets a route.
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{ "ifconfig esw0 up", "ifconfig esw0 0.0.0.0",
                                                     "udhcpc -b -i esw0 -s /dhcp/dhcp.script",
                                                     "ifconfig esw0 127.0.0.2 netmask 255.0.0.0 up",
                                                     "route add default gw 127.0.0.1 esw0" }));
    EXPECT_EQ(root.readFile("/etc/resolv.conf"), "domain lab.example\nnameserver 127.0.0.53\nnameserver 127.0.0.54\n");
    EXPECT_EQ(root.readFile("/etc/hosts"), "127.0.0.1 localhost localhost.localdomain\n127.0.0.2 DORVAN_TK420\n");
    WanPortInfo_t wan;
    NW_GetWanPortInfo(&wan);
    EXPECT_STREQ(wan.ipAddr, "127.0.0.2");
    EXPECT_STREQ(wan.subnetMask, "255.0.0.0");
    EXPECT_STREQ(wan.gateway, "127.0.0.1");
    EXPECT_STREQ(wan.dnsAddr[0], "127.0.0.53");
    EXPECT_STREQ(wan.dnsAddr[1], "127.0.0.54");
    EXPECT_STREQ(wan.domainName, ""); // the configured one
    EXPECT_STREQ(wan.httpServerAddr, "Prov1");
    EXPECT_EQ(wan.httpServerPort, 8080u);
    uint8_t count = 0;
    NW_GetHttpAddressCount(&count);
    ASSERT_EQ(count, 2);
    NwHttpServer_t e;
    // The index counts from 0: 1 is the second server, and 2 is already past the end and returns
    // 0.
    ASSERT_EQ(NW_GetHttpAddress(&e, 1), 1);
    EXPECT_STREQ(e.addr, "prov2");
    EXPECT_EQ(e.port, 80u); // none in the lease: the configured port
    EXPECT_EQ(NW_GetHttpAddress(&e, 2), 0);

    // Renewals: unchanged, or the server list changed only in case: nothing.
    // Each signal is handled only when the main loop asks.
    root.writeFile("/kolven/ramdisk/dhcp.log", std::string(kLease));
    raise(SIGWINCH);
    EXPECT_EQ(states.size(), 1u);
    NW_ProcLeaseEvents();
    // The second router and third DNS server are gone, and the domain and server names differ in
    // case only. None of this may be reported, since the record never held the dropped values and
    // names compare without case.
    root.writeFile("/kolven/ramdisk/dhcp.log",
                   "IP:127.0.0.2\nSubnet Mask:255.0.0.0\nRouters:127.0.0.1\nDNS Servers:127.0.0.53 127.0.0.54\n"
                   "Domain Name:LAB.example\n"
                   "Http Server Addr:prov1:8080,PROV2\n");
    Signal(SIGWINCH);
    EXPECT_EQ(states.size(), 1u);
    root.writeFile("/kolven/ramdisk/dhcp.log", "IP:127.0.0.7\nSubnet Mask:255.0.0.0\nRouters:127.0.0.1\nDNS Servers:127.0.0.53 127.0.0.54\n"
                                                "Domain Name:lab.example\nHttp Server Addr:prov1:8080,prov2\n");
    // This lease has a new address, so the check below has force: raise returns only after the
    // handler has run, and still nothing is reported before the main loop's pass.
    raise(SIGWINCH);
    EXPECT_EQ(states.size(), 1u);
    NW_ProcLeaseEvents();
    EXPECT_EQ(states.back(), (uint32_t)NW_STATE_PARA_CHANGE);
    // A renewal changes nothing of the record.
    NW_GetWanPortInfo(&wan);
    EXPECT_STREQ(wan.ipAddr, "127.0.0.2");
}

// Read calls this thread has made so far (the kernel's I/O accounting).
uint64_t ThreadReadCalls()
{
    // Zeroed and read one byte short, so the text is terminated for strstr whatever the length
    // read.
    char text[512] = {};
    int fd = open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
    ssize_t n = fd >= 0 ? read(fd, text, sizeof text - 1) : -1;
    if (fd >= 0)
        close(fd);
    // The label "syscr: " is 7 characters long, so at + 7 is the first digit. An unreadable file
    // gives 0, which the caller notices because two looks then differ by 0.
    const char *at = n > 0 ? strstr(text, "syscr: ") : nullptr;
    return at ? strtoull(at + 7, nullptr, 10) : 0;
}

// A pass with no lease signal pending reads nothing; a signal that comes
// afterwards is still handled on the next pass.
TEST_F(DhcpTest, IdlePassesMakeNoReadCall)
{
    StartDhcp(kLease);
    ASSERT_TRUE(PumpUntilState());
    uint64_t look = ThreadReadCalls();
    // Looking is itself a read and shows up in the next look, so two looks in a row differ by the
    // price of one.
    look = ThreadReadCalls() - look; // what one look costs
    ASSERT_GT(look, 0u) << "no I/O accounting";
    uint64_t before = ThreadReadCalls();
    for (int i = 0; i < 100; i++)
        NW_ProcLeaseEvents();
    // Exactly one look's price means the 100 passes added nothing; a single read per pass would
    // give look + 100.
    EXPECT_EQ(ThreadReadCalls() - before, look);

    root.writeFile("/kolven/ramdisk/dhcp.log", "IP:127.0.0.7\nSubnet Mask:255.0.0.0\nRouters:127.0.0.1\n");
    raise(SIGWINCH);
    // Two signals before one pass give two reports, so pending signals are not merged. The same
    // file counts as changed both times, because reporting a change does not make the new lease
    // the one compared with.
    raise(SIGWINCH);
    NW_ProcLeaseEvents();
    EXPECT_EQ(states, (std::vector<uint32_t>{ NW_STATE_SUCCESS, NW_STATE_PARA_CHANGE, NW_STATE_PARA_CHANGE }));
    before = ThreadReadCalls();
    NW_ProcLeaseEvents();
    EXPECT_EQ(ThreadReadCalls() - before, look);
}

TEST_F(DhcpTest, InvalidGatewayFallsBackToStaticGateway)
{
    StartDhcp("IP:127.0.0.2\nRouters:300.1.1.1\n");
    ASSERT_TRUE(PumpUntilState());
    std::vector<std::string> calls = NewCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "route add default gw 127.0.0.1 esw0");
    EXPECT_EQ(states, std::vector<uint32_t>{ NW_STATE_SUCCESS });
}

// Signal x address held, DHCP: what reaches the callback.
TEST_F(DhcpTest, SignalsWithAndWithoutAddress)
{
    // After a stop (the client is gone) no address is held: loss and
    // failure report nothing.
    StartDhcp(kLease);
    ASSERT_TRUE(PumpUntilState());
    NW_StopDiscovery();
    states.clear();
    // In this test SIGUSR1 stands for a lost lease, SIGURG for a failed one and SIGUSR2 for a new
    // one.
    Signal(SIGUSR1);
    Signal(SIGURG);
    EXPECT_TRUE(states.empty());
    // A lease that cannot be applied without an address: SystemFailed.
    root.writeFile("/kolven/ramdisk/dhcp.log", "IP: 127.0.0.2\nSubnet Mask:255.0.0.0\n");
    Signal(SIGUSR2);
    EXPECT_EQ(states, std::vector<uint32_t>{ NW_STATE_SYSTEM_FAILED });
    root.writeFile("/kolven/ramdisk/dhcp.log", "IP:127.0.0.2\nSubnet Mask:255.0.0.0\n");
    Signal(SIGUSR2);
    EXPECT_EQ(states.back(), (uint32_t)NW_STATE_SUCCESS);
    // Held: loss and failure each report LeaseFailed.
    Signal(SIGUSR1);
    EXPECT_EQ(states.back(), (uint32_t)NW_STATE_LEASE_FAILED);
    // A loss does not end the holding of the address: if it did, this signal would be silent, as
    // it was after the stop.
    Signal(SIGURG);
    EXPECT_EQ(states, (std::vector<uint32_t>{ NW_STATE_SYSTEM_FAILED, NW_STATE_SUCCESS, NW_STATE_LEASE_FAILED,
                                              NW_STATE_LEASE_FAILED }));
    // Held, and the new lease is not applicable: LeaseFailed, address gone.
    root.writeFile("/kolven/ramdisk/dhcp.log", "IP:127.0.0.2\nSubnet Mask:bad\n");
    // The same kind of unusable lease gave SystemFailed earlier; the difference is that an address
    // is held now.
    Signal(SIGUSR2);
    EXPECT_EQ(states.back(), (uint32_t)NW_STATE_LEASE_FAILED);
    WanPortInfo_t wan;
    NW_GetWanPortInfo(&wan);
    EXPECT_STREQ(wan.ipAddr, "0.0.0.0");
}

// A lease the client script cannot write (no ramdisk, full disk) comes as a
// lease failure, never as a new address or changed parameters read from a
// missing file.
TEST_F(DhcpTest, UnwritableLeaseIsALeaseFailure)
{
    StartDhcp(kLease);
    ASSERT_TRUE(PumpUntilState());
    ASSERT_EQ(states.back(), (uint32_t)NW_STATE_SUCCESS);
    std::filesystem::remove_all(root.path("/kolven/ramdisk"));
    // A plain file in place of the folder makes every write below it fail, even for root, whom
    // permission bits would not stop.
    root.writeFile("/kolven/ramdisk", "not a directory");
    for (const char *event : { "renew", "bound" }) {
        SCOPED_TRACE(event);
        states.clear();
        std::string cmd = "PHONE_ROOT='" + root.root() + "' PHONE_DAEMON_PID=" + std::to_string(getpid()) +
                          " ip=127.0.0.9 subnet=255.0.0.0 sh '" + getenv("PHONE_TOOLS_DIR") + "/dhcp.script' " +
                          event + " 2>/dev/null";
        // The script has to end with 0 even though it could not write the lease.
        ASSERT_EQ(system(cmd.c_str()), 0);
        ASSERT_TRUE(PumpUntilState());
        EXPECT_EQ(states, std::vector<uint32_t>{ NW_STATE_LEASE_FAILED });
    }
}

TEST_F(NwLibTest, StaticIgnoresLeaseSignals)
{
    NwCnfg_t rec = BaseCnfg();
    rec.nwConnectionType = NW_CONN_STATIC;
    WriteCnfg(rec);
    ASSERT_EQ(NW_StartDiscovery(), 1);
    states.clear();
    // Drops the calls of the start, so that the check below sees only what the signals caused.
    NewCalls();
    for (int sig : { SIGUSR1, SIGUSR2, SIGWINCH, SIGURG })
        Signal(sig);
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(NewCalls().empty());
}

TEST_F(NwLibTest, PppoeSignalsReadPppInterface)
{
    NwCnfg_t rec = BaseCnfg();
    rec.nwConnectionType = NW_CONN_PPPOE;
    strcpy(rec.pppoeUserId, "u");
    strcpy(rec.pppoePassword, "p");
    WriteCnfg(rec);
    root.writeFile("/.standin/pppoe", "User:u\nPassword:p\nIP:127.0.0.8\n");
    ASSERT_EQ(NW_StartDiscovery(), 1);
    ASSERT_TRUE(PumpUntilState());
    WanPortInfo_t wan;
    NW_GetWanPortInfo(&wan);
    EXPECT_STREQ(wan.ipAddr, "127.0.0.8");
    EXPECT_STREQ(wan.subnetMask, "255.255.255.255");
    // A renewal is a DHCP matter and reports nothing here, while the failure signal below does, as
    // an address is held.
    Signal(SIGWINCH);
    EXPECT_EQ(states.size(), 1u);
    Signal(SIGURG);
    EXPECT_EQ(states.back(), (uint32_t)NW_STATE_LEASE_FAILED);
    // Starts at 7 so that the 0 below must have been written by the call.
    uint8_t count = 7;
    NW_GetHttpAddressCount(&count);
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace nwtest

namespace nwtest {
namespace {

TEST(NwRoute, DefaultRouteGatewayInEitherOrderAndBadFormat)
{
    const std::string head = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const std::string def = "esw0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const std::string net = "esw0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    // A valid table without a default route succeeds and empties the gateway. A bad line fails the
    // whole text even after a good default route, so the gateway may be written only once
    // everything is parsed.
    struct Row {
        std::string text;
        int ok;
        const char *gateway;
    } rows[] = {
        { head + net + def, 1, "192.0.2.1" },
        { head + def + net, 1, "192.0.2.1" },
        { head + net, 1, "" },
        { head + def + "esw0 bad line\n", 0, "unchanged" },
        { head, 0, "unchanged" },
    };
    for (const Row &r : rows) {
        char gw[NW_ADDR_TEXT_LEN] = "unchanged";
        EXPECT_EQ(NwParseRouteText(r.text.c_str(), gw), r.ok) << r.text;
        EXPECT_STREQ(gw, r.gateway) << r.text;
    }
}

}  // namespace
}  // namespace nwtest

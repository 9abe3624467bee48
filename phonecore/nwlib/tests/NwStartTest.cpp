// Discovery start and stop per connection type: the exact tool calls, the
// reported states, the WAN record and the files written.
#include <sys/stat.h>

#include <functional>

#include "NwTestKit.h"

namespace nwtest {
namespace {

using Calls = std::vector<std::string>;

// Runs discovery from a configuration record and compares everything that leaves the library: tool
// calls, states, WAN record and files. Each table row alters a base record, and StartTable takes
// it through start, lease or connection, stop and a second stop. The single tests cover a start
// without set-up or configuration, link status, file contents and modes, and refused settings.
// NewCalls hands out the tool calls since it was last asked, so a bare call to it discards what
// came before.
struct StartCase {
    const char *name;
    std::function<void(NwCnfg_t &)> cnfg;
    const char *pppoeSetting;     // .standin/pppoe, or null
    Calls start;                  // tool calls of the start (and lease)
    std::vector<uint32_t> states; // reported while starting
    const char *wanAddr;
    const char *wanGateway;
    Calls stop;
};

// The part of the pppd options file that no setting changes; the user and pty lines go in front of
// it.
const char kPppFixed[] = "defaultroute\nnoipdefault\nhide-password\npersist\nholdoff 5\nmaxfail 0\nusepeerdns\n"
                         "noauth\nlcp-echo-interval 10\nlcp-echo-failure 30000\nmru 1460\nmtu 1460\nnobsdcomp\n"
                         "nodeflate\nnopcomp\nnovj\nnovjccomp\nnoaccomp -am\n";

void Static(NwCnfg_t &c) { c.nwConnectionType = NW_CONN_STATIC; }
void Pppoe(NwCnfg_t &c)
{
    c.nwConnectionType = NW_CONN_PPPOE;
    strcpy(c.pppoeUserId, "alice");
    strcpy(c.pppoePassword, "s3cret");
}

// In "setportvlancfg 2 5 0 10" the 5 is the row's priority and the 10 its VLAN id; stopping
// deletes the VLAN and puts the port back to priority 0 and id 1. The phone VLAN is set up before
// the address, the PC VLAN after it, and both are removed before the address is cleared. The
// wrong-password row expects the same start calls as a good login, but no state and an empty
// address.
const StartCase kCases[] = {
    { "DhcpWithPhoneVlan",
      [](NwCnfg_t &c) {
          c.phoneVlanEnableFlag = 1;
          c.phoneVlanId = 10;
          c.phoneVlanCos = 5;
      },
      nullptr,
      { "ifconfig esw0 up", "configormelswitch setportvlancfg 2 5 0 10", "configormelswitch addvlan 10 4 7 7 5",
        "ifconfig esw0 0.0.0.0", "udhcpc -b -i esw0 -s /dhcp/dhcp.script",
        "ifconfig esw0 127.0.0.1 netmask 255.0.0.0 up", "route add default gw 127.0.0.1 esw0" },
      { NW_STATE_SUCCESS }, "127.0.0.1", "127.0.0.1",
      { "configormelswitch delvlan 10", "configormelswitch setportvlancfg 2 0 0 1", "ifconfig esw0 0.0.0.0" } },
    { "StaticWithGateway", Static, nullptr,
      { "ifconfig esw0 up", "ifconfig esw0 127.0.0.5 netmask 255.0.0.0", "route add default gw 127.0.0.1 esw0" },
      { NW_STATE_SUCCESS }, "127.0.0.5", "127.0.0.1", { "ifconfig esw0 0.0.0.0" } },
    { "StaticWithoutGateway",
      [](NwCnfg_t &c) {
          Static(c);
          c.gateway[0] = 0;
      },
      nullptr, { "ifconfig esw0 up", "ifconfig esw0 127.0.0.5 netmask 255.0.0.0" }, { NW_STATE_SUCCESS }, "127.0.0.5",
      "", { "ifconfig esw0 0.0.0.0" } },
    { "StaticWithZeroGateway",
      [](NwCnfg_t &c) {
          Static(c);
          strcpy(c.gateway, "0.0.0.0");
      },
      nullptr,
      { "ifconfig esw0 up", "ifconfig esw0 127.0.0.5 netmask 255.0.0.0", "route add default gw 0.0.0.0 esw0" },
      { NW_STATE_SUCCESS }, "127.0.0.5", "", { "ifconfig esw0 0.0.0.0" } },
    { "StaticWithPcVlan",
      [](NwCnfg_t &c) {
          Static(c);
          c.pcVlanEnableFlag = 1;
          c.pcVlanId = 20;
          c.pcVlanCos = 3;
      },
      nullptr,
      { "ifconfig esw0 up", "ifconfig esw0 127.0.0.5 netmask 255.0.0.0", "route add default gw 127.0.0.1 esw0",
        "configormelswitch setportvlancfg 1 3 0 20", "configormelswitch addvlan 20 2 7 7 3" },
      { NW_STATE_SUCCESS }, "127.0.0.5", "127.0.0.1",
      { "configormelswitch delvlan 20", "configormelswitch setportvlancfg 1 0 0 1", "ifconfig esw0 0.0.0.0" } },
    { "StaticWithClonedMacRestoredAtStop",
      [](NwCnfg_t &c) {
          Static(c);
          // The MAC is changed with the interface down, and the address and route come after it is
          // up again. Stopping repeats the same three steps with the product's own MAC.
          c.isMACCloneEnable = 1;
          strcpy(c.cloneMACAddr, "02:11:22:33:44:55");
      },
      nullptr,
      { "ifconfig esw0 up", "ifconfig esw0 down", "ifconfig esw0 hw ether 02:11:22:33:44:55", "ifconfig esw0 up",
        "ifconfig esw0 127.0.0.5 netmask 255.0.0.0", "route add default gw 127.0.0.1 esw0" },
      { NW_STATE_SUCCESS }, "127.0.0.5", "127.0.0.1",
      { "ifconfig esw0 0.0.0.0", "ifconfig esw0 down", "ifconfig esw0 hw ether 02:00:00:00:00:01",
        "ifconfig esw0 up" } },
    { "PppoeWithService",
      [](NwCnfg_t &c) {
          Pppoe(c);
          strcpy(c.pppoeServiceName, "isp");
      },
      "User:alice\nPassword:s3cret\nIP:127.0.0.9\n",
      { "ifconfig esw0 up", "ifconfig esw0 127.0.0.5 netmask 255.0.0.0", "pppd" }, { NW_STATE_SUCCESS },
      "127.0.0.9", "", { "ifconfig esw0 0.0.0.0" } },
    { "PppoeWithoutServiceWrongPassword", Pppoe, "User:alice\nPassword:other\n",
      { "ifconfig esw0 up", "ifconfig esw0 127.0.0.5 netmask 255.0.0.0", "pppd" }, {}, "", "",
      { "ifconfig esw0 0.0.0.0" } },
};

void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

// NwLibTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StartTable : public NwLibTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTable, ToolCallsStatesAndStop)
{
    const StartCase &c = GetParam();
    NwCnfg_t rec = BaseCnfg();
    c.cnfg(rec);
    WriteCnfg(rec);
    if (c.pppoeSetting)
        root.writeFile("/.standin/pppoe", c.pppoeSetting);
    ASSERT_EQ(NW_StartDiscovery(), 1);
    if (!c.states.empty()) {
        ASSERT_TRUE(PumpUntilState(c.states.size()));
    } else {
        // The stand-in answers with SIGURG: an authentication failure
        // before any address reports nothing.
        for (int i = 0; i < 500 && root.readFile("/.standin/tools.log").find("pppd") == std::string::npos; i++)
            usleep(10000);
        usleep(100000);
        NW_ProcLeaseEvents();
    }
    EXPECT_EQ(NewCalls(), c.start);
    EXPECT_EQ(states, c.states);
    WanPortInfo_t wan;
    ASSERT_EQ(NW_GetWanPortInfo(&wan), 1);
    EXPECT_STREQ(wan.ipAddr, c.wanAddr);
    EXPECT_STREQ(wan.gateway, c.wanGateway);
    NW_StopDiscovery();
    // Holds the calls of the stop alone, as the start's were taken above.
    EXPECT_EQ(NewCalls(), c.stop);
    // Stopping again does nothing.
    NW_StopDiscovery();
    EXPECT_TRUE(NewCalls().empty());
    EXPECT_EQ(states, c.states);
}

INSTANTIATE_TEST_SUITE_P(Nw, StartTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StartCase> &i) { return std::string(i.param.name); });

TEST_F(NwLibTest, StartBeforeInitAndWithoutConfigFail)
{
    // Puts the library back to its state before NW_Init, which the base fixture has already
    // passed. The stop below must cope with that state too.
    memset(&nwInfo, 0, sizeof nwInfo);
    EXPECT_EQ(NW_StartDiscovery(), 0);
    NW_StopDiscovery();
    // A lambda without captures converts to the plain function pointer NW_Init takes; it can reach
    // states because that is not a member of the fixture.
    ASSERT_EQ(NW_Init([](uint32_t s) { states.push_back(s); }, "DORVAN_TK420"), 1);
    NW_SetInterfaceName("esw0");
    NewCalls();
    // No NwLibCnfg.xml: nothing runs, nothing is reported, not started.
    EXPECT_EQ(NW_StartDiscovery(), 0);
    EXPECT_TRUE(NewCalls().empty());
    EXPECT_EQ(nwInfo.started, 0);
    EXPECT_EQ(NW_Init(nullptr, "x"), 0);
}

// On a PC the link state is the stand-in's; a test pulls the cable there.
TEST_F(NwLibTest, LinkStatusFollowsTheStandInState)
{
    EXPECT_EQ(NW_GetLinkStatus(), 1);
    root.writeFile("/.standin/net/esw0/link", "0\n");
    EXPECT_EQ(NW_GetLinkStatus(), 0);
    root.writeFile("/.standin/net/esw0/link", "1\n");
    EXPECT_EQ(NW_GetLinkStatus(), 1);
}

std::string Mode(const phonetest::TempPhoneRoot &root, const char *sysPath)
{
    struct stat st;
    // "missing" can equal no octal mode, so an absent file fails the comparison with a readable
    // message.
    if (stat(root.path(sysPath).c_str(), &st) != 0)
        return "missing";
    char b[8];
    // The mask drops the file type bits: a regular file's 0100600 becomes "0600".
    snprintf(b, sizeof b, "%04o", st.st_mode & 07777);
    return b;
}

TEST_F(NwLibTest, StaticFilesAndServerFromConfiguration)
{
    NwCnfg_t rec = BaseCnfg();
    Static(rec);
    rec.dnsServerType = 1;
    strcpy(rec.dnsPrimaryAddress, "127.0.0.53");
    strcpy(rec.dnsSecondaryAddress, "127.0.0.54");
    strcpy(rec.httpServerAddr, "prov.example");
    rec.httpServerPort = 8080;
    WriteCnfg(rec);
    ASSERT_EQ(NW_StartDiscovery(), 1);
    EXPECT_EQ(root.readFile("/etc/resolv.conf"), "nameserver 127.0.0.53\nnameserver 127.0.0.54\n");
    EXPECT_EQ(root.readFile("/etc/hosts"), "127.0.0.1 localhost localhost.localdomain\n127.0.0.5 DORVAN_TK420\n");
    EXPECT_EQ(Mode(root, "/etc/hosts"), "0600");
    WanPortInfo_t wan;
    NW_GetWanPortInfo(&wan);
    EXPECT_STREQ(wan.dnsAddr[0], "127.0.0.53");
    EXPECT_STREQ(wan.dnsAddr[1], "127.0.0.54");
    EXPECT_STREQ(wan.httpServerAddr, "prov.example");
    EXPECT_EQ(wan.httpServerPort, 8080u);
    EXPECT_STREQ(wan.macAddr, "02:00:00:00:00:01");
    // Starts at 9 so that the 0 must come from the call. A configured server appears in the WAN
    // record but is not among those offered by a lease.
    uint8_t count = 9;
    NW_GetHttpAddressCount(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(NwLibTest, PppoeFilesQuotedAndModes)
{
    NwCnfg_t rec = BaseCnfg();
    Pppoe(rec);
    strcpy(rec.pppoeUserId, "al ice\"\\");
    strcpy(rec.pppoePassword, "p'w \"x");
    // The name tries to end its quoting and add an option. It has to stay one word for the shell,
    // so its quote becomes '\'' and pppd's own quoting then doubles the backslash, which gives
    // 'x'\\'' -I eth9' in the file.
    strcpy(rec.pppoeServiceName, "x' -I eth9");
    WriteCnfg(rec);
    // Holds the raw, unquoted credentials, so the Success below shows that the quoted forms read
    // back as the same text.
    root.writeFile("/.standin/pppoe", "User:al ice\"\\\nPassword:p'w \"x\n");
    ASSERT_EQ(NW_StartDiscovery(), 1);
    ASSERT_TRUE(PumpUntilState());
    EXPECT_EQ(states, std::vector<uint32_t>{ NW_STATE_SUCCESS });
    EXPECT_EQ(root.readFile("/etc/ppp/options"),
              "user\t\"al ice\\\"\\\\\"\n"
              "pty \"/usr/sbin/pppoe -I esw0 -S 'x'\\\\'' -I eth9'\"\n" +
                  std::string(kPppFixed));
    EXPECT_EQ(root.readFile("/etc/ppp/pap-secrets"), "\"al ice\\\"\\\\\"\t*\t\"p'w \\\"x\"\t*");
    EXPECT_EQ(root.readFile("/etc/ppp/chap-secrets"), root.readFile("/etc/ppp/pap-secrets"));
    EXPECT_EQ(Mode(root, "/etc/ppp/options"), "0644");
    // The secrets files hold the password, so only their owner may read them; the options file
    // does not and is readable by all.
    EXPECT_EQ(Mode(root, "/etc/ppp/pap-secrets"), "0600");
    EXPECT_EQ(Mode(root, "/etc/ppp/chap-secrets"), "0600");
}

// Values that would add a word, an option or a line are refused before any
// tool runs; the set-up reports SystemFailed.
TEST_F(NwLibTest, HostileSettingsReachNoToolOrFile)
{
    struct Row {
        const char *name;
        std::function<void(NwCnfg_t &)> cnfg;
    } rows[] = {
        { "address with a command", [](NwCnfg_t &c) { Static(c); strcpy(c.ipAddr, "1.2.3.4 reboot"); } },
        { "mask with an option", [](NwCnfg_t &c) { Static(c); strcpy(c.subnetMask, "255.0.0.0 -x"); } },
        { "user with a line", [](NwCnfg_t &c) { Pppoe(c); strcpy(c.pppoeUserId, "a\npty /bin/sh"); } },
        { "clone MAC", [](NwCnfg_t &c) { c.isMACCloneEnable = 1; strcpy(c.cloneMACAddr, "00:11 reboot"); } },
        { "VLAN id", [](NwCnfg_t &c) { c.phoneVlanEnableFlag = 1; c.phoneVlanId = 4095; } },
        { "DNS", [](NwCnfg_t &c) { Static(c); strcpy(c.dnsPrimaryAddress, "1.1.1.1\nx"); } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        states.clear();
        NwCnfg_t rec = BaseCnfg();
        row.cnfg(rec);
        WriteCnfg(rec);
        NewCalls();
        // The start itself still returns 1 and the refusal arrives through the callback, unlike a
        // missing configuration, which returns 0 and reports nothing. Id 4095 is refused because
        // 802.1Q reserves it.
        ASSERT_EQ(NW_StartDiscovery(), 1);
        // Not even "ifconfig esw0 up" may have run, so all values are checked before the first
        // tool.
        EXPECT_TRUE(NewCalls().empty());
        EXPECT_EQ(states, std::vector<uint32_t>{ NW_STATE_SYSTEM_FAILED });
        EXPECT_FALSE(root.exists("/etc/ppp/options"));
        // The refused start still counts as started, so it is stopped and its calls are dropped
        // before the next row.
        NW_StopDiscovery();
        NewCalls();
    }
}

}  // namespace
}  // namespace nwtest

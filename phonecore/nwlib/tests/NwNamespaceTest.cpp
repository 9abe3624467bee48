// A real DHCP exchange: a network namespace of the test's own with a veth
// pair (one end "esw0"), dnsmasq serving 192.0.2.0/24 on the other end, and
// busybox udhcpc running our event script. The library reads the kernel's
// interface and route table there.
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "NwTestKit.h"
#include "phonetest/Namespaces.h"

namespace nwtest {
namespace {

std::string Which(const std::vector<std::string> &paths)
{
    for (const auto &p : paths)
        if (access(p.c_str(), X_OK) == 0)
            return p;
    return "";
}

class NwNamespaceTest : public NwLibTest {
protected:
    void SetUp() override
    {
        busybox = Which({ "/bin/busybox", "/usr/bin/busybox" });
        dnsmasq = Which({ "/usr/sbin/dnsmasq", "/sbin/dnsmasq" });
        ip = Which({ "/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip" });
        if (busybox.empty() || dnsmasq.empty() || ip.empty())
            GTEST_SKIP() << "needs busybox, dnsmasq and ip (deps.txt)";
        phonetest::OwnNamespaces(CLONE_NEWNET);
        // A skip or fatal failure inside the helper returns only from the helper, so it has to be
        // looked for here before the host's own network is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(system((ip + " link add v0 type veth peer name esw0").c_str()), 0);
        MakeTools();
        StartDnsmasq();
        NwLibTest::SetUp();
    }
    void TearDown() override
    {
        NwLibTest::TearDown();
        // Tear-down also runs after a skipped or failed set-up. The pid is then still -1, and
        // kill(-1) would signal every process the test may reach.
        if (dnsmasqPid > 0) {
            kill(dnsmasqPid, SIGTERM);
            waitpid(dnsmasqPid, nullptr, 0);
        }
        if (!oldTools.empty())
            setenv("PHONE_TOOLS_DIR", oldTools.c_str(), 1);
        unsetenv("PHONE_NETIF");
    }
    void Tool(const std::string &name, const std::string &body)
    {
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is made executable and run.
        std::ofstream(tools + "/" + name) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(tools + "/" + name, std::filesystem::perms::owner_all);
    }
    void MakeTools()
    {
        tools = root.path("/nstools");
        std::filesystem::create_directories(tools);
        std::string src = getenv("PHONE_TOOLS_DIR");
        for (const char *t : { "standin-lib.sh", "configormelswitch", "dhcp.script" })
            std::filesystem::copy(src + "/" + t, tools + "/" + t);
        // The library's own arguments are ignored here. With exec and -f the client stays in the
        // foreground under the pid the library started, so stopping that pid stops the client. It
        // sends up to 20 requests, one second apart.
        Tool("udhcpc", "exec " + busybox + " udhcpc -f -t 20 -T 1 -i esw0 -s " + tools + "/dhcp.script");
        Tool("ifconfig", "exec " + busybox + " ifconfig \"$@\"");
        Tool("route", "exec " + busybox + " route \"$@\"");
        oldTools = src;
        setenv("PHONE_TOOLS_DIR", tools.c_str(), 1);
        setenv("PHONE_NETIF", "kernel", 1);
    }
    void StartDnsmasq()
    {
        std::string leases = root.path("/dnsmasq.leases");
        std::vector<std::string> args = { dnsmasq, "-k", "--conf-file=/dev/null", "--interface=v0", "--bind-interfaces",
                                          "--port=0", "--user=root", "--pid-file=" + root.path("/dnsmasq.pid"),
                                          "--dhcp-leasefile=" + leases, "--dhcp-authoritative",
                                          "--dhcp-range=192.0.2.50,192.0.2.60,255.255.255.0,1h",
                                          "--dhcp-option=option:router,192.0.2.1",
                                          "--dhcp-option=option:dns-server,192.0.2.53",
                                          "--dhcp-option=option:domain-name,lab.example" };
        // The server end lives in a namespace of its own (its address must
        // not be local to the phone's side).
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        dnsmasqPid = fork();
        if (dnsmasqPid == 0) {
            // Tells the parent whether the new namespace exists: r for ready, x for failed. The
            // child then waits until v0 has been moved to it.
            char c = unshare(CLONE_NEWNET) == 0 ? 'r' : 'x';
            write(ready[1], &c, 1);
            if (c != 'r' || read(go[0], &c, 1) != 1)
                _exit(1);
            // The address is set only now because an interface loses its addresses when it changes
            // namespace.
            std::string up = ip + " addr add 192.0.2.1/24 dev v0 && " + ip + " link set v0 up";
            if (system(up.c_str()) != 0)
                _exit(1);
            std::vector<char *> argv;
            for (auto &a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit keeps the child from running the test program's
            // exit handlers.
            _exit(127);
        }
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        ASSERT_EQ(c, 'r') << "no namespace for the server";
        // The pid names the child's namespace, so this has to wait for the r; earlier it would
        // still mean the test's own.
        ASSERT_EQ(system((ip + " link set v0 netns " + std::to_string(dnsmasqPid)).c_str()), 0);
        ASSERT_EQ(write(go[1], &c, 1), 1);
        for (int fd : { ready[0], ready[1], go[0], go[1] })
            close(fd);
    }

    std::string busybox, dnsmasq, ip, tools, oldTools;
    pid_t dnsmasqPid = -1;
};

TEST_F(NwNamespaceTest, LeaseFromARealServer)
{
    WriteCnfg(BaseCnfg());
    ASSERT_EQ(NW_StartDiscovery(), 1);
    // A real exchange can outlast one PumpUntilState, so it gets up to three.
    for (int i = 0; i < 3 && states.empty(); i++)
        PumpUntilState();
    ASSERT_EQ(states, std::vector<uint32_t>{ NW_STATE_SUCCESS });
    WanPortInfo_t wan;
    NW_GetWanPortInfo(&wan);
    // rfind from position 0 is a starts-with test: the server may pick any address from .50 to
    // .60.
    EXPECT_EQ(std::string(wan.ipAddr).rfind("192.0.2.", 0), 0u) << wan.ipAddr;
    EXPECT_STREQ(wan.subnetMask, "255.255.255.0");
    EXPECT_STREQ(wan.gateway, "192.0.2.1");
    EXPECT_STREQ(wan.dnsAddr[0], "192.0.2.53");
    EXPECT_EQ(root.readFile("/etc/resolv.conf"), "domain lab.example\nnameserver 192.0.2.53\n");
    EXPECT_EQ(root.readFile("/kolven/ramdisk/dhcp.log").rfind("IP:" + std::string(wan.ipAddr) + "\n", 0), 0u);
}

}  // namespace
}  // namespace nwtest

// Stack parameters, construction, destruction and the release before a
// rebuild, driven by the toolkit fake on the stepped 100 ms task.
#include "SipLibFixture.h"

namespace siplibtest {
namespace {

using StackTest = SipLibTest;

// Follows the stack through its states by calling the setters and entry points, stepping the 100
// ms task and counting what reaches the toolkit fake. A setter that changes a value arms
// stackReconstructTimer with 2, each tenth tick lowers it, and at zero the stack is released and
// built again. A release waits while a call or registration is still held and is forced after five
// one-second counts. The status, timers and handle tables are globals of the library, so the tests
// write and read them directly.
size_t Builds() { return stkfake::CallCount("stk_stack_construct"); }

TEST_F(StackTest, TimersDeriveFromTheConfiguredSeconds) {
    struct Case {
        uint8_t prov, invite, gen;
        // T1 is the invite time divided by 64 and cut to whole milliseconds, and T2 is eight times
        // that cut value: 60 s gives 60000 / 64 = 937 and 937 * 8 = 7496, not 7500. The other two
        // are plain seconds times 1000.
        uint32_t t1, t2, provMs, genMs;
    } cases[] = {
        {30, 60, 20, 937, 7496, 30000, 20000},
        {1, 32, 1, 500, 4000, 1000, 1000},
        {255, 255, 255, 3984, 31872, 255000, 255000},
        {0, 1, 0, 15, 120, 0, 0},
    };
    for (const Case &c : cases) {
        SIPLib_SetTimers(c.prov, c.invite, c.gen);
        // From the second case on a stack already exists, and it is built again only because the
        // timer values differ from the previous case. Two equal rows in succession would read the
        // old configuration.
        SIPLib_PowerOnConstructStack();
        const StkStackCfg_t &cfg = stkfake::LastStackCfg();
        EXPECT_EQ(c.t1, cfg.t1Ms) << int(c.invite);
        EXPECT_EQ(c.t2, cfg.t2Ms);
        EXPECT_EQ(c.provMs, cfg.provisionalTimerMs);
        EXPECT_EQ(c.genMs, cfg.generalRequestTimeoutMs);
    }
}

TEST_F(StackTest, DnsServersFollowTheParseRule) {
    struct Case {
        const char *pri, *sec;
        // Only valid dotted addresses are passed on. A host name, an octet above 255 or an empty
        // text is left out, and a valid secondary then moves up to the first place.
        std::vector<std::string> servers;
    } cases[] = {
        {"10.0.0.1", "10.0.0.2", {"10.0.0.1", "10.0.0.2"}},
        {"dns.example", "10.0.0.2", {"10.0.0.2"}},
        {"10.0.0.1", "", {"10.0.0.1"}},
        {"300.1.1.1", "x", {}},
        {"", "", {}},
    };
    for (const Case &c : cases) {
        SIPLib_SetDnsIP(c.pri, c.sec);
        Lines().clear();
        SIPLib_PowerOnConstructStack();
        const StkStackCfg_t &cfg = stkfake::LastStackCfg();
        std::vector<std::string> got;
        for (uint32_t i = 0; i < cfg.dnsServerCount; ++i) {
            EXPECT_EQ(53, cfg.dnsServers[i].port);
            EXPECT_EQ(0, cfg.dnsServers[i].transport);
            got.emplace_back(cfg.dnsServers[i].addr);
        }
        EXPECT_EQ(c.servers, got) << c.pri << " " << c.sec;
        // The warning belongs to an empty list only, so one usable server is enough to suppress
        // it.
        EXPECT_EQ(c.servers.empty() ? 1u : 0u, Logged("SIP Stack construct without DNS Address\n"));
    }
}

TEST_F(StackTest, ConfigurationCarriesTransportsAndExtensions) {
    SetNetwork();
    SIPLib_SetListenPort(5070, 5080);
    SIPLib_SetTlsPara(1, 5071);
    // This one flag controls two settings, the 100rel token and the reliable provisional
    // responses.
    SIPLib_SetSupportedHeader(1);
    SIPLib_DnsDomain("corp.example");
    SIPLib_PowerOnConstructStack();
    const StkStackCfg_t &cfg = stkfake::LastStackCfg();
    EXPECT_EQ(23552u, cfg.eventPayloadSize);
    EXPECT_STREQ("192.168.1.20", cfg.udpAddr);
    EXPECT_EQ(5070, cfg.udpPort);
    EXPECT_STREQ("192.168.1.20", cfg.tcpAddr);
    EXPECT_EQ(5080, cfg.tcpPort);
    EXPECT_EQ(1, cfg.tcpEnabled);
    EXPECT_EQ(1u, cfg.tlsAddrCount);
    EXPECT_EQ(5071, cfg.tlsPort);
    EXPECT_STREQ("100rel", cfg.supported);
    EXPECT_EQ(1, cfg.reliableProvisional);
    ASSERT_EQ(1u, cfg.dnsDomainCount);
    EXPECT_STREQ("corp.example", cfg.dnsDomains[0]);
    EXPECT_EQ(40u, cfg.maxCallLegs);
    EXPECT_EQ(100u, cfg.maxTransactions);
    EXPECT_EQ(20u, cfg.maxRegClients);

    // TCP off and TLS off: no TCP address, no TCP transport, no extensions.
    SIPLib_SetTcpEnableFlag(0);
    // The port stays at 5071 and only the flag changes, so it is the address count that tells the
    // toolkit there is no TLS listener.
    SIPLib_SetTlsPara(0, 5071);
    SIPLib_SetSupportedHeader(0);
    // The setters above changed values, so this call replaces the running stack instead of
    // reporting that nothing changed.
    SIPLib_PowerOnConstructStack();
    const StkStackCfg_t &off = stkfake::LastStackCfg();
    EXPECT_STREQ("", off.tcpAddr);
    EXPECT_EQ(0, off.tcpEnabled);
    EXPECT_EQ(0u, off.tlsAddrCount);
    EXPECT_STREQ("", off.supported);
}

TEST_F(StackTest, TosByteIsTheDscpShiftedLeftByTwo) {
    SetNetwork();
    SIPLib_SetQos(46);
    // TLS is switched on so that there is a TLS address to carry the byte as well. The value 46
    // shifted left by two is 184, or 0xb8.
    SIPLib_SetTlsPara(1, 5061);
    SIPLib_PowerOnConstructStack();
    EXPECT_EQ(0xb8, stkfake::LastUdpTos());
    EXPECT_EQ(0xb8, stkfake::LastTcpTos());
    EXPECT_EQ(0xb8, stkfake::LastTlsTos());
    EXPECT_EQ(1u, Logged("Tos Byte = 0xb8 set successfully for Udp\n"));
}

TEST_F(StackTest, SettersChangeOnlyOnNewValues) {
    Construct();
    SIPLib_SetTimers(30, 60, 20);  // the defaults
    SIPLib_SetSysIP("192.168.1.20", "255.255.255.0");
    // No rebuild is armed below, so 26 must equal the value that initialisation stored.
    SIPLib_SetQos(26);
    EXPECT_EQ(0, stackReconstructTimer);
    EXPECT_EQ(0u, Logged("Timer:"));

    Lines().clear();
    SIPLib_SetTimers(31, 61, 21);
    EXPECT_EQ((std::vector<std::string>{"STACK_INFO: Timer: invite-61 \n", "STACK_INFO: Timer: Prov-31\n",
                                        "STACK_INFO: Timer: GenReq-21 \n"}),
              Lines());
    // Three changed values give three log lines but a single arming: the timer is set to 2, not
    // added to.
    EXPECT_EQ(2, stackReconstructTimer);
}

TEST_F(StackTest, EachSetterLogsItsChangeAndArmsWhereItShould) {
    const struct {
        void (*set)();
        const char *line;
        bool arms;
        // False marks a setter that does not compare with the stored value and therefore logs on a
        // repeat too.
        bool quietAgain = true;  // the same value again logs nothing
    } cases[] = {
        {[] { SIPLib_SetSysIP("10.0.0.9", nullptr); }, "Sys: IP-10.0.0.9\n", true},
        {[] { SIPLib_SetSysIP(nullptr, "255.0.0.0"); }, "Sys: subnetMask-255.0.0.0\n", true},
        {[] { SIPLib_SetDnsIP("10.0.0.53", nullptr); }, "DNSIP: Pri-10.0.0.53 \n", true},
        {[] { SIPLib_SetDnsIP(nullptr, "10.0.0.54"); }, "DNSIP: Sec-10.0.0.54\n", true},
        {[] { SIPLib_DnsDomain("lan"); }, "DNS Domain Name-lan\n", true},
        {[] { SIPLib_SetTcpEnableFlag(0); }, "tcpEnableFlag-0 \n", true},
        {[] { SIPLib_SetListenPort(5070, 5060); }, "ListenPort: udp-5070\n", true},
        {[] { SIPLib_SetListenPort(5070, 5071); }, "ListenPort: tcp-5071\n", true},
        {[] { SIPLib_SetTlsPara(1, 5061); }, "Tls: tlsEnableFlag-1\n", true},
        {[] { SIPLib_SetTlsPara(1, 5062); }, "ListenPort: tlsPort-5062\n", true},
        {[] { SIPLib_CaCertListUpdated(); }, "Ca Certificate list is Updated", true, false},
        {[] { SIPLib_SetQos(40); }, "SIP Qos-40\n", true},
        {[] { SIPLib_SetSupportedHeader(1); }, "SupportedFlag: reliable-1\n", true},
        {[] { SIPLib_SetStartRtpPort(9000); }, "startRtpPort-9000\n", true},
        {[] { SIPLib_SetStunMap("198.51.100.1", 0); }, "StunMap ip-198.51.100.1 Port-0\n", true},
        {[] { SIPLib_SetStunMap("198.51.100.1", 6000); }, "StunMap ip-198.51.100.1 Port-6000\n", true},
        {[] { SIPLib_SetRouterIP("198.51.100.2"); }, "RouterIP-198.51.100.2\n", true},
        {[] { SIPLib_SetDtmfPayloadNo(101); }, "dtmfPayloadNo-101\n", false, false},
        {[] { SIPLib_SetStunServer("198.51.100.3", 3478, 1); }, "StunServer ip-198.51.100.3 Port-3478 useStunPortFlag- 1\n",
         false, false},
    };
    Construct();
    // The rows build on each other, so their order matters. The second ListenPort row logs only
    // TCP because the first already stored UDP port 5070, and the certificate list row needs TLS
    // switched on by the rows before it.
    for (const auto &c : cases) {
        // Clearing the timer by hand shows whether this row alone arms it, and no tick runs in
        // between, so no rebuild gets in the way.
        stackReconstructTimer = 0;
        Lines().clear();
        c.set();
        ASSERT_EQ(1u, Lines().size()) << c.line;
        EXPECT_EQ(0u, Lines()[0].find(std::string("STACK_INFO: ") + c.line)) << Lines()[0];
        EXPECT_EQ(c.arms ? 2 : 0, stackReconstructTimer) << c.line;
        Lines().clear();
        c.set();
        EXPECT_EQ(c.quietAgain, Lines().empty()) << c.line;
    }
}

TEST_F(StackTest, ServerCertificateNameComparesWithoutCase) {
    Construct();
    // Differs from the default name only in the case of its letters, so it counts as unchanged and
    // logs nothing.
    SIPLib_SetTlsServerCert("defaultservercert_DORVAN");
    EXPECT_EQ(0u, Logged("TLS Server Certi"));
    SIPLib_SetTlsServerCert("PhoneCert");  // TLS off: stored, no rebuild
    EXPECT_STREQ("PhoneCert", sipStackCnfg.serverCertName);
    EXPECT_EQ(0, stackReconstructTimer);
    SIPLib_CaCertListUpdated();  // TLS off: nothing
    EXPECT_EQ(0, stackReconstructTimer);
    SIPLib_SetTlsPara(1, 5061);
    // Switching TLS on arms the timer by itself, so it is cleared before the effect of the new
    // name is checked.
    stackReconstructTimer = 0;
    SIPLib_SetTlsServerCert("OtherCert");
    EXPECT_EQ(2, stackReconstructTimer);
}

TEST_F(StackTest, OverlongConfiguredTextsAreRefused) {
    SIPLib_SetSysIP("192.168.1.20", "255.255.255.0");
    // At 17 characters this is longer than the longest dotted IPv4 address, which has 15. An
    // overlong text is refused whole, not cut, and the stored value stays.
    SIPLib_SetSysIP("192.168.100.200.1", nullptr);
    EXPECT_STREQ("192.168.1.20", sipStackCnfg.sysIp);
    SIPLib_DnsDomain("a-domain-name-of-thirty.example");
    EXPECT_STREQ("", sipStackCnfg.dnsDomain);
    std::string cert(64, 'c');
    SIPLib_SetTlsServerCert(cert.c_str());
    EXPECT_STREQ("DefaultServerCert_Dorvan", sipStackCnfg.serverCertName);
    EXPECT_EQ(3u, Logged("refused"));
}

TEST_F(StackTest, TwoChangesApartGiveOneRebuildAfterTheLast) {
    Construct();
    ASSERT_EQ(1u, Builds());
    // Puts the first change 4 ticks into a count of ten and the second 7 ticks in. The timer then
    // falls to 1 after 3 more ticks and to 0 after 13, inside the limits of 10 and 21 below.
    Tick(4);  // the count-down phase does not matter
    SIPLib_SetQos(10);
    Tick(3);  // 300 ms
    SIPLib_SetRouterIP("203.0.113.9");
    int ticks = 0;
    // The cap of 100 ticks ends the loop if no rebuild ever comes, and the checks after it then
    // fail.
    while (Builds() == 1 && ticks < 100) {
        Tick(1);
        ++ticks;
    }
    EXPECT_EQ(2u, Builds());
    EXPECT_GE(ticks, 10) << "at least one second after the last change";
    EXPECT_LE(ticks, 21) << "at most two seconds (plus the release tick)";
    // Ten more seconds would bring out a second rebuild if the first change had kept a count-down
    // of its own.
    Tick(100);
    EXPECT_EQ(2u, Builds()) << "one rebuild for both changes";
    EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_CONSTRUCTED), stackStatus);
}

TEST_F(StackTest, PowerOnTwiceBuildsOnce) {
    Construct();
    SIPLib_PowerOnConstructStack();
    EXPECT_EQ(1u, Builds());
    EXPECT_EQ(1u, Logged("Stack Para Not Changed so No Need to Reconstruct\n"));
}

TEST_F(StackTest, PowerOnWithArmedRebuildTearsDownAtOnce) {
    Construct();
    SIPLib_SetQos(12);
    // Forgets the first construction, so the single build counted below is the one made by this
    // power-on call.
    stkfake::ClearCalls();
    SIPLib_PowerOnConstructStack();
    EXPECT_EQ(1u, stkfake::CallCount("stk_stack_destruct"));
    EXPECT_EQ(1u, Builds());
    // A timer left armed would tear the new stack down again within two seconds.
    EXPECT_EQ(0, stackReconstructTimer);
    EXPECT_TRUE(stkfake::StackAlive());
}

TEST_F(StackTest, PowerOnDuringARelease) {
    Construct();
    // The held client keeps the release from finishing, which is what leaves the status at
    // DESTRUCTING.
    trunkInfo[0].hTrunkClient = stkfake::NewRegClient(0);
    SIPLib_ProcStackDestruct();
    ASSERT_EQ(static_cast<uint32_t>(SIP_STACK_DESTRUCTING), stackStatus);
    SIPLib_PowerOnConstructStack();
    EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_CONSTRUCTED), stackStatus);
    EXPECT_EQ(1u, stkfake::CallCount("stk_stack_destruct")) << "the old stack went first";
    EXPECT_EQ(1u, stkfake::Objects("stack").size());
    // The client belonged to the old stack, so its handle must not survive into the new one.
    EXPECT_EQ(nullptr, trunkInfo[0].hTrunkClient);
    // The abandoned destruction does not end the new stack later.
    SIPLib_SetQos(33);
    Tick(40);
    EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_CONSTRUCTED), stackStatus);
    // The three builds are the first construction, the power-on during the release, and the one
    // armed by the QoS change.
    EXPECT_EQ(3u, Builds());
}

TEST_F(StackTest, DestructWhenNotConstructedOnlyLogs) {
    SIPLib_ProcStackDestruct();
    EXPECT_EQ(1u, Logged("STACK_INFO: SIP Stack status[0]- Sip Stack is not constructed\n"));
    EXPECT_EQ(0u, stackDestructFlag);
    EXPECT_EQ(0, resourceReleaseTimer);
}

// The daemon's destruction loop: 100 ms steps until IDLE, 50 rounds at most.
int DaemonDestruct() {
    SIPLib_ProcStackDestruct();
    int rounds = 0;
    uint32_t status = 0;
    // The status is read only after a tick, so a result of 1 means the release ended on the first
    // tick, and 50 can also mean that the loop gave up.
    do {
        SIPLib_Proc100msTask();
        ++rounds;
    } while (SIPLib_GetStackMsg(&status) != SIP_STACK_IDLE && rounds < 50);
    return rounds;
}

TEST_F(StackTest, DestructWithNothingHeldEndsOnTheNextTick) {
    Construct();
    stkfake::ClearCalls();
    EXPECT_EQ(1, DaemonDestruct());
    EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_IDLE), stackStatus);
    EXPECT_FALSE(stkfake::StackAlive());
    // The whole list is compared, so the order counts too: pool and SDP manager go before the
    // stack they were built with, and the runtime goes last.
    EXPECT_EQ((std::vector<std::string>{"stk_pool_destruct", "stk_sdp_mgr_destruct", "stk_stack_destruct",
                                        "stk_runtime_prepare_destruct", "stk_runtime_destruct",
                                        "stk_runtime_thread_clean", "stk_runtime_end"}),
              stkfake::Calls());
    EXPECT_EQ(nullptr, sipStackHandle.hStack);
    EXPECT_EQ(nullptr, sipStackHandle.hMidLayerMgr);
}

// An unregistration under way holds the release until the toolkit reports its outcome.
TEST_F(StackTest, DestructWaitsForTheRegistrationToEnd) {
    Construct();
    // The client sits in the dummy slot, so the check for held resources must cover that entry as
    // well as the real trunk.
    trunkInfo[SIPLIB_DUMMY_SLOT].hTrunkClient = stkfake::NewRegClient(SIPLIB_DUMMY_SLOT);
    SIPLib_ProcStackDestruct();
    EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_DESTRUCTING), stackStatus);
    Tick(7);
    EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_DESTRUCTING), stackStatus);
    // The toolkit still runs while DESTRUCTING, so the outcome can arrive.
    stkfake::Post([] { trunkInfo[SIPLIB_DUMMY_SLOT].hTrunkClient = nullptr; });
    // The poll runs the posted function, which clears the handle. The next tick finds nothing held
    // and ends the release.
    EXPECT_EQ(1, SIPLib_ProcFreeRunningTask());
    Tick(1);
    EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_IDLE), stackStatus);
    EXPECT_EQ(1u, Logged("All resurces are Released successfully\n"));
    // The registration ended by itself, so the forced path must not have been taken.
    EXPECT_EQ(0u, stkfake::CallCount("stk_regc_terminate"));
}

TEST_F(StackTest, DestructForcesARegistrationThatDoesNotEnd) {
    Construct();
    trunkInfo[SIPLIB_DUMMY_SLOT].hTrunkClient = stkfake::NewRegClient(SIPLIB_DUMMY_SLOT);
    int rounds = DaemonDestruct();
    EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_IDLE), stackStatus);
    EXPECT_LE(rounds, 50);
    // The first count falls due after 1 to 10 ticks, depending on the phase, and the other four
    // take 10 each: 41 rounds at the least, 50 at the most.
    EXPECT_GE(rounds, 41) << "five one-second counts first";
    EXPECT_EQ(1u, stkfake::CallCount("stk_regc_terminate"));
    EXPECT_EQ(nullptr, trunkInfo[SIPLIB_DUMMY_SLOT].hTrunkClient);
    EXPECT_EQ(1u, Logged("All resurces are forcefully terminated in ForceTerminateAllResourceFn\n"));
    EXPECT_FALSE(stkfake::StackAlive());
    EXPECT_EQ(0u, stackDestructFlag);
}

TEST_F(StackTest, DestructReleasesTheCall) {
    Construct();
    // The slot is in use but has no call leg, and the release message must be queued at once,
    // before any tick.
    sipConnInfo[0].inUse = 1;
    SIPLib_ProcStackDestruct();
    SIPLib_CallMsg_t ev;
    ASSERT_EQ(1, SIPLib_PollCallMsg(&ev));
    EXPECT_EQ(static_cast<uint32_t>(SIPLIB_CALLMSG_RELEASE), ev.type);
    EXPECT_EQ(static_cast<uint32_t>(SIPLIB_REL_NONE), ev.payload.release.releaseReason);
    EXPECT_EQ(0, sipConnInfo[0].inUse);
}

TEST_F(StackTest, ReleaseResourceRebuildsWhenReleasedAndKeepsTheStackWhenForced) {
    Construct();
    trunkInfo[SIPLIB_DUMMY_SLOT].hTrunkClient = stkfake::NewRegClient(SIPLIB_DUMMY_SLOT);
    SIPLib_ProcReleaseResource();
    // Unlike the full destruction, this release leaves the status at CONSTRUCTED while it waits.
    EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_CONSTRUCTED), stackStatus);
    // Sixty ticks are six seconds, enough for the five counts in any phase and for the forced
    // termination after them.
    Tick(60);
    EXPECT_EQ(1u, stkfake::CallCount("stk_regc_terminate")) << "forced after 5 s";
    EXPECT_EQ(0u, stkfake::CallCount("stk_stack_destruct")) << "the stack stays";
    EXPECT_EQ(0, resourceReleaseFlag);

    trunkInfo[SIPLIB_DUMMY_SLOT].hTrunkClient = stkfake::NewRegClient(SIPLIB_DUMMY_SLOT);
    SIPLib_ProcReleaseResource();
    trunkInfo[SIPLIB_DUMMY_SLOT].hTrunkClient = nullptr;  // released in time
    Tick(1);
    // The forced round above destroyed nothing, so this one destruction belongs to the second
    // round, where the handle was gone before the time ran out and the stack was rebuilt on the
    // next tick.
    EXPECT_EQ(1u, stkfake::CallCount("stk_stack_destruct"));
    EXPECT_EQ(2u, Builds());
    EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_CONSTRUCTED), stackStatus);
}

TEST_F(StackTest, FailedConstructionStepLeavesNothingBuilt) {
    const struct {
        const char *step;
        const char *line;
    } cases[] = {
        {"stk_runtime_construct", "Failed to Construct SIP-MidLayer,rv = -2\n"},
        {"stk_stack_construct", "Failed to construct stack, rv = -2\n"},
        {"stk_sdp_mgr_construct", "Failed to SdpMgrConstruct, rv = -2\n"},
        {"stk_stack_get_log", "Failed to get hRvLog, rv = -2\n"},
        {"stk_stack_get_trx_mgr", "Failed to get hTransmitterMgr, rv = -2\n"},
        {"stk_pool_construct", "Failed to construct Memory Pool\n"},
        {"stk_local_addr_set_tos", "Fail to set Tos Byte for Udp, rv = -2\n"},
    };
    for (const auto &c : cases) {
        // Repeats SetUp by hand for each step, since the fixture runs it once per test. The log
        // levels stay as initialisation set them, so only error lines reach the handler.
        stkfake::Reset();
        SIPLib_Init();
        SipDebugHandler_t h = {KeepLine};
        SIPLIb_SetDebugCallback(&h);
        SetNetwork();
        Lines().clear();
        // The injected failure is used up by the first attempt, which is why the second power-on
        // call can succeed without clearing it. Its code appears as -2 in the lines that print rv.
        stkfake::Fail(c.step, STK_ERR_OUT_OF_RESOURCES);
        SIPLib_PowerOnConstructStack();
        EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_FAILED), stackStatus) << c.step;
        // Each step fails with a different number of objects already built, and all of them must
        // be undone: stack, runtime and pool.
        EXPECT_FALSE(stkfake::StackAlive()) << c.step;
        EXPECT_TRUE(stkfake::Objects("runtime").empty()) << c.step;
        EXPECT_TRUE(stkfake::Objects("pool").empty()) << c.step;
        EXPECT_EQ(1u, Logged(std::string("STACK_ERR: ") + c.line)) << c.step;
        // A later build succeeds.
        SIPLib_PowerOnConstructStack();
        EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_CONSTRUCTED), stackStatus) << c.step;
    }
}

TEST_F(StackTest, FailedStackIsBuiltAgainOnAParameterChange) {
    SetNetwork();
    stkfake::Fail("stk_stack_construct", STK_ERR_NETWORK);
    SIPLib_PowerOnConstructStack();
    ASSERT_EQ(static_cast<uint32_t>(SIP_STACK_FAILED), stackStatus);
    SIPLib_SetQos(20);
    // Twenty ticks take the timer from 2 to 0. A setter therefore arms the rebuild from FAILED as
    // well, where there is no running stack to release first.
    Tick(20);
    EXPECT_EQ(static_cast<uint32_t>(SIP_STACK_CONSTRUCTED), stackStatus);
}

TEST_F(StackTest, StatusNamesAndChangeLog) {
    const char *names[] = {"IDLE", "CONSTRUCTING", "CONSTRUCTED", "DESTRUCTING", "FAILED", "Invalid"};
    // Value 5 lies just past the last status and must give the fallback name.
    for (uint32_t s = 0; s < 6; ++s) EXPECT_STREQ(names[s], GetStackStatusName(s));
    Construct();
    EXPECT_EQ(1u, Logged("STACK_INFO: Stack Status change to CONSTRUCTING \n"));
    EXPECT_EQ(1u, Logged("STACK_INFO: Stack Status change to CONSTRUCTED \n"));
}

TEST_F(StackTest, ResourcesAreLoggedPerKind) {
    Construct();
    // The three numbers are allocated, in use and highest use, in the order in which the log line
    // prints them.
    stkfake::SetResources(STK_RES_TRANSACTIONS, {100, 3, 7});
    PrintStackResources();
    EXPECT_EQ(1u, Logged("Transaction Resource: TotalAlloc: 100, NomInUse: 3,  MaxUsed 7\n"));
    // One line is expected for each of the five resource kinds, including those for which the test
    // set no numbers.
    EXPECT_EQ(5u, Logged(" Resource: TotalAlloc: "));
}

}  // namespace
}  // namespace siplibtest

// Phone state machine: the walks to Running, the failures that stop in
// Error, link and registration loss, with the GUI items each step sends.
#include <cstring>

#include "FsmFakes.h"
#include "config/NwCnfgStore.h"
#include "config/PhoneCnfgStore.h"
#include "core/Led.h"
#include "core/PhoneFsm.h"
#include "core/PhoneMain.h"

namespace {

// Builds a wired record whose unset fields are all zero. Passing "" as the server gives the record
// without a provisioning server; port 8080 reappears in the call that sets the primary server.
NwCnfg_t Wired(uint32_t type, const char *server = "127.0.0.1")
{
    NwCnfg_t rec;
    memset(&rec, 0, sizeof rec);
    rec.version = NW_CNFG_VERSION;
    rec.nwConnectionType = type;
    snprintf(rec.httpSecServerAddr, sizeof rec.httpSecServerAddr, "%s", server);
    rec.httpSecServerPort = 8080;
    return rec;
}

bool Has(const std::vector<std::string> &v, const std::string &s)
{
    for (const auto &x : v)
        if (x == s)
            return true;
    return false;
}

// The comparison binds tighter than the addition and counts as 0 or 1, so n grows by one per equal
// line.
int Count(const std::vector<std::string> &v, const std::string &s)
{
    int n = 0;
    for (const auto &x : v)
        n += x == s;
    return n;
}

}  // namespace

// Follows one phone from stored settings to Running, supplying each outside result by hand: lease,
// provisioned flag, refreshed files and active trunk. Between them, extra passes show that the
// machine waits and does not run ahead.
TEST_F(FsmTest, WiredWalkReachesRunningWithEachStepsItems)
{
    // Written before the state change, because entering NwCnfg reads the record from the file.
    WriteWired(Wired(NW_CONN_DHCP));
    // Unlike Put, this runs the entry actions, so the settings are sent and the interface is named
    // before any pass.
    ProcPhStateChange(PH_STATE_NW_CNFG);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_NW_CNFG);
    auto sent = Sent();
    ASSERT_NE(FindItem(sent, MSG_TYPE_CONFIG, IE_CNFG_NETWORK), nullptr);
    EXPECT_EQ(FindItem(sent, MSG_TYPE_CONFIG, IE_CNFG_NETWORK)->data.size(), sizeof(NwCnfg_t));
    EXPECT_TRUE(Has(TakeCalls(), "NW_SetInterfaceName esw0"));

    // Network handler: code 1 (DHCP), addresses with the MACs, the
    // registration block cleared, in one message; then discovery.
    Pass();
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 3u);
    EXPECT_EQ(U32(sent[0][0].data), 1u);
    ASSERT_EQ(sent[0][1].data.size(), 225u);
    // The selector takes byte 0 and each MAC text 18 bytes with its terminator, so the first
    // starts at 1 and the second at 1 + 18 = 19.
    EXPECT_EQ(std::string((const char *)sent[0][1].data.data() + 1), "00:1a:2b:3c:4d:5e");
    EXPECT_EQ(std::string((const char *)sent[0][1].data.data() + 19), "00:1a:2b:3c:4d:5e");
    // Byte 0 is the selector, 2 for the registration block where the address block has 0; 70 bytes
    // of content follow.
    ASSERT_EQ(sent[0][2].data.size(), 71u);
    EXPECT_EQ(sent[0][2].data[0], 2);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_NW_DISCOVERY);
    EXPECT_TRUE(Has(TakeCalls(), "NW_StartDiscovery"));

    // The lease: addresses reported; the address check passes and
    // provisioning starts against the configured server.
    Pass(3);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_NW_DISCOVERY);
    // Only this result ends discovery; the three passes before it changed nothing. The address
    // check and the start of provisioning then take one pass each.
    NwStateChangeCallBack(NW_STATE_SUCCESS);
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_IP_CONFLICT);
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_AUTO_CNFG);
    auto calls = TakeCalls();
    EXPECT_TRUE(Has(calls, "SetAutoCnfgPrimaryServer 127.0.0.1 8080 2"));
    EXPECT_TRUE(Has(calls, "PreparePreferedAutoCnfgServerList"));
    // The start request is kept whole, so its fields can be checked; the recorded call line holds
    // only the name.
    ASSERT_EQ(fsmFakes.startRequests.size(), 1u);
    const AutoCnfg_t &req = fsmFakes.startRequests[0];
    EXPECT_STREQ(req.type, "TK430");
    EXPECT_STREQ(req.sysVer, "V01R10");
    // The same MAC as in the address block, here without its colons.
    EXPECT_STREQ(req.mac, "001a2b3c4d5e");
    EXPECT_STREQ(req.serMac, "0");
    EXPECT_TRUE(IsIpMonitorRunning());
    Sent();

    // Provisioned: the GUI reloads its files, then registration.
    Pass(2);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_AUTO_CNFG);
    // Set by hand in place of a finished provisioning run; two passes without it left the state
    // alone.
    autoCnfg.provisioned = 1;
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_UPDATE_CNFG_COMP_WAIT);
    EXPECT_NE(FindItem(Sent(), MSG_TYPE_CONFIG, IE_CNFG_ALL_FILES), nullptr);
    Pass(2);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_UPDATE_CNFG_COMP_WAIT);
    SetPhoneCnfgRefreshed();
    // Clears the earlier calls, so the exact comparison below covers just the pass that registers.
    TakeCalls();
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_REGISTERING);
    // The stack must exist before the registration is sent through it, so the order is part of the
    // check.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{ "ConstuctSipLibStack", "Register" }));
    EXPECT_NE(FindItem(Sent(), MSG_TYPE_SYSINFO, IE_SYSINFO_AUTO_REG), nullptr);

    // The active trunk is what takes Registering to Running. The user data are filled in before
    // that pass because entering Running sends them.
    fsmFakes.trunkActive = 1;
    snprintf(sipCnfg.userId, sizeof sipCnfg.userId, "2001");
    snprintf(sipCnfg.name, sizeof sipCnfg.name, "Desk");
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_RUNNING);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 2u);
    // Idle is "nothing special" (2), not a release by the far end (0).
    EXPECT_EQ(sent[0][0].ie, IE_SYSINFO_CALL_CLEANUP);
    EXPECT_EQ(U32(sent[0][0].data), 2u);
    // The user id starts at 0 and the name at 25; the 32-bit value at 56 ends the item at 56 + 4 =
    // 60 bytes.
    ASSERT_EQ(sent[0][1].data.size(), 60u);
    EXPECT_STREQ((const char *)sent[0][1].data.data(), "2001");
    EXPECT_STREQ((const char *)sent[0][1].data.data() + 25, "Desk");
    EXPECT_EQ(U32(sent[0][1].data, 56), 6u);
}

TEST_F(FsmTest, NetworkAndServerFailuresStopInError)
{
    struct Case {
        const char *name;
        NwCnfg_t rec;
        uint32_t lease;  // network result after discovery starts
        uint8_t ie;      // system-information IE sent on failing
        uint32_t value;
    };
    // A user id alone is not enough: the missing password must already count as missing
    // credentials.
    NwCnfg_t pppoe = Wired(NW_CONN_PPPOE);
    snprintf(pppoe.pppoeUserId, sizeof pppoe.pppoeUserId, "user");  // no password
    // The rows fail at different points: the first before any lease, so its lease of 0 means that
    // no result is delivered, the second only after a good lease, the third through the network
    // result itself.
    const Case cases[] = {
        { "PPPoE without password", pppoe, 0, IE_SYSINFO_NETWORK, PH_NW_CODE_PPPOE_NO_USER },
        { "no provisioning server", Wired(NW_CONN_STATIC, ""), NW_STATE_SUCCESS, IE_SYSINFO_NETWORK, PH_NW_CODE_NO_SERVER },
        { "network system failure", Wired(NW_CONN_DHCP), NW_STATE_SYSTEM_FAILED, IE_SYSINFO_SYS_FAILED, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each failure starts from a fresh fixture; the Error state and messages of the row before
        // would otherwise remain.
        SetUp();
        WriteWired(c.rec);
        ProcPhStateChange(PH_STATE_NW_CNFG);
        Pass();
        if (c.lease)
            NwStateChangeCallBack(c.lease);
        Pass(2);
        EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_ERROR);
        auto sent = Sent();
        const UiItem *item = nullptr;
        // FindItem would give the first match, but a normal code is sent under the same IE when
        // the network handler runs, as the value 1 for DHCP in the walk above. The failure comes
        // later, so the last match counts.
        for (const auto &call : sent)
            for (const auto &i : call)
                if (i.msgType == MSG_TYPE_SYSINFO && i.ie == c.ie)
                    item = &i;  // the last one
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(U32(item->data), c.value);
        EXPECT_TRUE(fsmFakes.startRequests.empty());
        // Error has no way out by itself: further passes must not retry.
        Pass(3);
        EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_ERROR);
        TearDown();
    }
}

TEST_F(FsmTest, SwitchSpeedsFollowTheRecordOptions)
{
    // With options 3 and 9 the two switch commands carry 10 for port 0 and 0 for port 1, so the
    // options are translated and not passed on as they are. No pass is needed; entering the state
    // sets the speeds.
    NwCnfg_t rec = Wired(NW_CONN_DHCP);
    rec.lanSpeedAndDuplexOption = 3;
    rec.pcSpeedAndDuplexOption = 9;
    WriteWired(rec);
    ProcPhStateChange(PH_STATE_NW_CNFG);
    auto tools = root.toolCalls();
    EXPECT_TRUE(Has(tools, "configormelswitch setspeed 0 10 1"));
    EXPECT_TRUE(Has(tools, "configormelswitch setspeed 1 0 1"));
}

TEST_F(FsmTest, SipStackFailureFirstTimeErrorLaterReboot)
{
    fsmFakes.stackOk = 0;
    Put(PH_STATE_UPDATE_CNFG_COMP_WAIT);
    // Lets the next pass leave the wait for refreshed files and try to build the stack.
    SetPhoneCnfgRefreshed();
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_ERROR);
    auto sent = Sent();
    const UiItem *code = FindItem(sent, MSG_TYPE_SYSINFO, IE_SYSINFO_AUTO_CNFG);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(U32(code->data), 41u);
    EXPECT_FALSE(Has(TakeCalls(), "Register"));

    // Built once before: a failed rebuild reboots and sends no REGISTER.
    phoneInfo[PH_INFO_SIP_STACK_BUILT] = 1;
    Put(PH_STATE_UPDATE_CNFG_COMP_WAIT);
    SetPhoneCnfgRefreshed();
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_REGISTERING);
    EXPECT_EQ(rebootFlag, 1);
    // The list is compared whole, which proves that no Register followed the failed build although
    // the state did move on to Registering.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{ "ConstuctSipLibStack" }));
}

TEST_F(FsmTest, WiredLinkLossUnregistersOnceAndResumes)
{
    // state is where the link is lost, resumed where the phone goes on when it returns, and calls
    // what the loss itself triggers.
    struct Case {
        uint32_t state;
        uint32_t resumed;
        std::vector<std::string> calls;
    };
    // Running comes back as Registering because the loss has removed the registration.
    // Provisioning has neither call nor registration, so it is only aborted and later begun again.
    const Case cases[] = {
        { PH_STATE_REGISTERING, PH_STATE_REGISTERING, { "Unregister" } },
        { PH_STATE_RUNNING, PH_STATE_REGISTERING, { "SoftDisConnectCall", "Unregister" } },
        { PH_STATE_AUTO_CNFG, PH_STATE_AUTO_CNFG, { "AbortAutoCnfg" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        SetUp();
        Put(c.state);
        // The trunk is active only for the Running row; an inactive one there would look like a
        // lost registration, and an active one would take Registering to Running.
        fsmFakes.trunkActive = c.state == PH_STATE_RUNNING;
        lanEthLinkPresentFlag = 0;
        Pass();
        EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_LAN_LINK_DOWN);
        EXPECT_EQ(prevPhStateBeforeLinkDown, c.state);
        EXPECT_EQ(TakeCalls(), c.calls);
        EXPECT_NE(FindItem(Sent(), MSG_TYPE_SYSINFO, IE_SYSINFO_LINK_DOWN), nullptr);
        // Repeated passes with the link down must not unregister again.
        Pass(3);
        EXPECT_TRUE(TakeCalls().empty());
        // The LAN link timer sees the link again.
        fsmFakes.link = 1;
        StartLanEthLinkTimer();
        // 50 steps are 5 s, time for the link timer to see the link; the following pass then
        // leaves the link-down state.
        Step(50);
        Pass();
        EXPECT_EQ(GetPhoneState(), c.resumed);
        TakeCalls();
        TearDown();
    }
}

TEST_F(FsmTest, RegistrationLostInConnectedCallIsReportedOnceAndBack)
{
    Put(PH_STATE_RUNNING);
    // A connected call outweighs the lost registration: the state stays Running and the call is
    // kept, with only a notice to the GUI.
    fakeLinks.callFsmState = CALLFSM_STATE_MATURE;
    fsmFakes.trunkActive = 0;
    Pass(3);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_RUNNING);
    auto sent = Sent();
    // Three passes give a single item, so the loss is reported when it occurs and not on each
    // pass. Its data byte is 1 for lost and 0 once the registration is back.
    ASSERT_EQ(ItemKeys(sent), (std::vector<std::string>{ "6/3/255" }));
    EXPECT_EQ(sent[0][0].data, (std::vector<uint8_t>{ 1 }));

    // Lit by hand, so that a recovery which switched the LEDs off would be noticed.
    ledInfo[0].cadence = LED_CADENCE_STEADY;
    fsmFakes.trunkActive = 1;
    Pass(2);
    sent = Sent();
    ASSERT_EQ(ItemKeys(sent), (std::vector<std::string>{ "6/3/255", "2/9/255" }));
    EXPECT_EQ(sent[0][0].data, (std::vector<uint8_t>{ 0 }));
    EXPECT_EQ(ledInfo[0].cadence, LED_CADENCE_STEADY) << "LEDs stay in a connected call";
    EXPECT_TRUE(TakeCalls().empty());

    // Lost outside a connected call: unregister and register again.
    fakeLinks.callFsmState = 0;
    fsmFakes.trunkActive = 0;
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_REGISTERING);
    // One pass does all three, and no stack is built again: the existing one is used for the new
    // registration.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{ "SoftDisConnectCall", "Unregister", "Register" }));
}

TEST_F(FsmTest, ConnectionBreakWhileRegisteredIsReported)
{
    Put(PH_STATE_RUNNING);
    fsmFakes.trunkActive = 1;
    fsmFakes.connectionBreak = 1;
    // Two passes but one pair of items: a break is reported once although its flag stays set, and
    // even while the trunk counts as active.
    Pass(2);
    EXPECT_EQ(ItemKeys(Sent()), (std::vector<std::string>{ "6/3/255", "2/9/255" }));
}

TEST_F(FsmTest, WiFiWalk)
{
    // The Wi-Fi settings have their own connection type and server address, separate from those of
    // the wired record.
    wifiPortCnfg.wifiEnableFlag = 1;
    wifiPortCnfg.nwConnectionType = NW_CONN_DHCP;
    snprintf(wifiPortCnfg.httpSecServerAddr, sizeof wifiPortCnfg.httpSecServerAddr, "127.0.0.1");

    // No adapter: the phone waits.
    ProcPhStateChange(PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
    Pass(2);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
    // The item comes from entering the state; the two passes of waiting add none.
    EXPECT_EQ(ItemKeys(Sent()), (std::vector<std::string>{ "2/1/1" }));

    // Adapter, no network configured.
    wifiPortInfo.adapterPresent = 1;
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_WIFI_NOT_CNFG);
    EXPECT_EQ(ItemKeys(Sent()), (std::vector<std::string>{ "2/1/2" }));

    // A join request: connecting with a 20 s answer wait; when it ends
    // unassociated the join failed.
    snprintf(wifiPortInfo.pendingNw.ssId, sizeof wifiPortInfo.pendingNw.ssId, "office");
    wifiPortInfo.joinPending = 1;
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_WIFI_CONNECTING);
    // The request is used up when the join starts, so the next pass does not begin another one.
    EXPECT_EQ(wifiPortInfo.joinPending, 0);
    auto sent = Sent();
    ASSERT_EQ(ItemKeys(sent), (std::vector<std::string>{ "2/1/3" }));
    EXPECT_STREQ((const char *)sent[0][0].data.data(), "office");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{ "StartWiFiNw" }));
    // 199 steps are 19.9 s and the join is still open. The next one completes 20 s, and the timer
    // itself changes the state, without a pass.
    Step(199);
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_WIFI_CONNECTING);
    Step(1);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_WIFI_NOT_CNFG);
    sent = Sent();
    // The order matters to the receiver: the state's own item goes out first, then the failure
    // with the network's name.
    ASSERT_EQ(ItemKeys(sent), (std::vector<std::string>{ "2/1/2", "2/1/4" }));
    EXPECT_STREQ((const char *)sent[1][0].data.data(), "office");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{ "StopWiFiNw" }));

    // Joined: the network is stored, then configured on ra0.
    wifiPortInfo.joinPending = 1;
    Pass();
    wifiPortInfo.connected = 1;
    Sent();
    TakeCalls();
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_WIFI_CONNECTED);
    // The name moves from the request into both the current state and the stored settings, but
    // only after the join has succeeded.
    EXPECT_STREQ(wifiPortInfo.currentSsid, "office");
    EXPECT_STREQ(wifiPortCnfg.wifiNw.ssId, "office");
    Step(200);  // the answer wait was stopped
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_WIFI_CONNECTED);
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_WIFI_NW_CNFG);
    EXPECT_TRUE(Has(TakeCalls(), "NW_SetInterfaceName ra0"));
    EXPECT_NE(FindItem(Sent(), MSG_TYPE_CONFIG, IE_CNFG_WIFI), nullptr);
    Pass();
    // From here a Wi-Fi phone shares the discovery state with a wired one.
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_NW_DISCOVERY);

    // The adapter pulled out: back to waiting for it.
    wifiPortInfo.adapterPresent = 0;
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
    // Counted, not just looked for: pulling the adapter out must stop discovery exactly once.
    EXPECT_EQ(Count(TakeCalls(), "NW_StopDiscovery"), 1);
}

TEST_F(FsmTest, StateLogNamesTheFirstStateAsNone)
{
    // The value after the last real state stands for no state and needs a name of its own, because
    // the first change has no earlier state to log.
    EXPECT_STREQ(GetPhStateName(PH_STATE_MAX), "NoState");
    EXPECT_STREQ(GetPhStateName(PH_STATE_NW_DISCOVERY), "NwDiscocovery");
    // Written straight into the variable to get a number outside the known states. The pass treats
    // it as NwCnfg, whose handler goes on to discovery as in the wired walk.
    phState = 99;
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_NW_DISCOVERY) << "an unknown state runs as NwCnfg";
}

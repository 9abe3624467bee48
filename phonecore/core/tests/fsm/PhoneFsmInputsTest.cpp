// Inputs of the phone state machine: lease results, PBX reconfiguration,
// provisioning errors, the GUI's network menus and USB events.
#include <signal.h>

#include <cstring>

#include "FsmFakes.h"
#include "config/NwCnfgStore.h"
#include "core/PhoneFsm.h"
#include "core/PhoneMain.h"
#include "core/SysTimer.h"

namespace {

bool Has(const std::vector<std::string> &v, const std::string &s)
{
    for (const auto &x : v)
        if (x == s)
            return true;
    return false;
}

// Reads a zero-terminated text field inside an item. Callers add 1 to the offset within the block
// to step over the leading selector byte.
std::string Text(const UiItem &item, size_t at)
{
    return std::string((const char *)item.data.data() + at);
}

// Address block items (configuration IE 38, selector 0) among the calls.
std::vector<UiItem> AddressBlocks(const std::vector<UiCall> &calls)
{
    // The size picks the block: 225 bytes are the selector plus 224 bytes of addresses, while the
    // registration block under the same IE has 71. Items are copied, so the result stays valid
    // when the caller passes a temporary.
    std::vector<UiItem> out;
    for (const auto &call : calls)
        for (const auto &item : call)
            if (item.msgType == MSG_TYPE_CONFIG && item.ie == IE_CNFG_SYSTEM_INFO && item.data.size() == 225)
                out.push_back(item);
    return out;
}

}  // namespace

TEST_F(FsmTest, LeaseResultsReportAddressesOncePerChange)
{
    snprintf(fsmFakes.wan.dnsAddr[0], 16, "10.0.0.53");
    snprintf(fsmFakes.wan.dnsAddr[1], 16, "10.0.0.54");
    snprintf(fsmFakes.wan.httpServerAddr, 41, "10.0.0.9");
    fsmFakes.wan.httpServerPort = 81;
    Put(PH_STATE_NW_DISCOVERY);
    // The callback is called directly and reports before it returns; no pass of the machine is
    // needed.
    NwStateChangeCallBack(NW_STATE_SUCCESS);
    auto blocks = AddressBlocks(Sent());
    ASSERT_EQ(blocks.size(), 1u);
    const UiItem &b = blocks[0];
    // Offsets follow the field widths: DNS texts take 16 bytes each, at 84 and 100, and the server
    // text starts at 116. Its 41 bytes end at 157, so the 4-byte port sits at the next aligned
    // offset, 160.
    EXPECT_EQ(Text(b, 1 + 36), "127.0.0.1");
    EXPECT_EQ(Text(b, 1 + 84), "10.0.0.53");
    EXPECT_EQ(Text(b, 1 + 100), "10.0.0.54");
    EXPECT_EQ(Text(b, 1 + 116), "10.0.0.9");
    EXPECT_EQ(U32(b.data, 1 + 160), 81u);
    EXPECT_TRUE(Has(TakeCalls(), "Media_SetIntefaceIp 127.0.0.1"));

    // Only a changed result is reported, so repeated lease renewals neither flood the GUI nor set
    // the media address again.
    NwStateChangeCallBack(NW_STATE_SUCCESS);
    EXPECT_TRUE(AddressBlocks(Sent()).empty()) << "a second Success reports nothing";
    EXPECT_TRUE(TakeCalls().empty());
    NwStateChangeCallBack(NW_STATE_PARA_CHANGE);
    EXPECT_EQ(AddressBlocks(Sent()).size(), 1u);
    NwStateChangeCallBack(NW_STATE_IDLE);
    EXPECT_EQ(AddressBlocks(Sent()).size(), 1u) << "Idle after Success is a change";
    EXPECT_EQ(lastNwState, 1u);
}

TEST_F(FsmTest, StaticDnsWithEmptyPrimaryCarriesTheLeaseDnsAsSecondary)
{
    snprintf(fsmFakes.wan.dnsAddr[0], 16, "10.0.0.53");
    // With this type the configured DNS servers go first. The primary is empty here and stays
    // empty in the report, while the first DNS of the lease moves to the secondary place instead
    // of being lost.
    nwCnfg.dnsServerType = 1;
    NwStateChangeCallBack(NW_STATE_SUCCESS);
    auto blocks = AddressBlocks(Sent());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(Text(blocks[0], 1 + 84), "");
    EXPECT_EQ(Text(blocks[0], 1 + 100), "10.0.0.53");
}

TEST_F(FsmTest, ParaChangeRestartsProvisioning)
{
    // Provisioning needs a known server; the last part of this test clears it to show the other
    // outcome.
    snprintf(nwCnfg.httpSecServerAddr, sizeof nwCnfg.httpSecServerAddr, "127.0.0.1");
    Put(PH_STATE_AUTO_CNFG);
    NwStateChangeCallBack(NW_STATE_PARA_CHANGE);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_AUTO_CNFG);
    auto calls = TakeCalls();
    ASSERT_GE(calls.size(), 2u);
    // The running provisioning is aborted before a new one starts, so two runs never overlap.
    EXPECT_EQ(calls[0], "AbortAutoCnfg");
    EXPECT_TRUE(Has(calls, "StartAutoCnfg"));

    // In Running: the call and the registration go, provisioning runs.
    Put(PH_STATE_RUNNING);
    NwStateChangeCallBack(NW_STATE_PARA_CHANGE);
    calls = TakeCalls();
    EXPECT_EQ(calls[0], "SoftDisConnectCall");
    EXPECT_EQ(calls[1], "Unregister");
    EXPECT_TRUE(Has(calls, "StartAutoCnfg"));
    // The state stays Running although provisioning has started, unlike the reconfiguration
    // command, which moves the machine to AutoCnfg.
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_RUNNING);

    // No server known any more: code 5 and Error.
    nwCnfg.httpSecServerAddr[0] = 0;
    Put(PH_STATE_AUTO_CNFG);
    // Empties the GUI queue, because FindItem returns the first match and an older network code
    // would hide the one expected here.
    Sent();
    NwStateChangeCallBack(NW_STATE_PARA_CHANGE);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_ERROR);
    auto sent = Sent();
    const UiItem *code = FindItem(sent, MSG_TYPE_SYSINFO, IE_SYSINFO_NETWORK);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(U32(code->data), 5u);
}

TEST_F(FsmTest, LeaseFailedRediscoversNowOrWhenTheLinkReturns)
{
    NwCnfg_t rec;
    memset(&rec, 0, sizeof rec);
    rec.version = NW_CNFG_VERSION;
    WriteWired(rec);
    ReadNwCnfgFile();

    Put(PH_STATE_RUNNING);
    NwStateChangeCallBack(NW_STATE_LEASE_FAILED);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_NW_DISCOVERY);
    auto calls = TakeCalls();
    // Only the first four calls are compared, in order: the call and the registration end while
    // the SIP stack still exists, then the stack goes, then discovery stops. What follows is left
    // open.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
              (std::vector<std::string>{ "SoftDisConnectCall", "Unregister", "DestructSipLibStack", "NW_StopDiscovery" }));

    // Wired link down: nothing until the link is back.
    Put(PH_STATE_LAN_LINK_DOWN);
    lanEthLinkPresentFlag = 0;
    // Put does not record a previous state, so the one that a real link loss would have remembered
    // is set by hand.
    prevPhStateBeforeLinkDown = PH_STATE_RUNNING;
    NwStateChangeCallBack(NW_STATE_LEASE_FAILED);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_LAN_LINK_DOWN);
    // The failed lease replaces the remembered Running, so the returning link leads to discovery
    // and not to a registration on addresses that are no longer valid.
    EXPECT_EQ(prevPhStateBeforeLinkDown, (uint32_t)PH_STATE_NW_DISCOVERY);
    EXPECT_FALSE(Has(TakeCalls(), "NW_StartDiscovery"));
    lanEthLinkPresentFlag = 1;
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_NW_DISCOVERY);
    EXPECT_TRUE(Has(TakeCalls(), "NW_StartDiscovery"));
}

TEST_F(FsmTest, ReconfigurationCommandsWaitForProvisioningOrReboot)
{
    // 0 while a run is busy elsewhere: waits in 500 ms steps.
    Put(PH_STATE_RUNNING);
    fakeLinks.autoCnfgState = 5;
    ProcRecnfgMsgType(RECONFIG_CMD_PROVISION);
    // 20 steps are 2 s, hence four checks at 500 ms intervals, each finding the run busy and
    // leaving the phone untouched.
    Step(20);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_RUNNING);
    EXPECT_TRUE(TakeCalls().empty());
    fakeLinks.autoCnfgState = 0;
    // The last check fell on step 20, so four more steps reach none; the fifth is the next check
    // and finds provisioning free.
    Step(4);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_RUNNING);
    Step(1);
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_AUTO_CNFG);
    auto calls = TakeCalls();
    EXPECT_EQ(calls[0], "SoftDisConnectCall");
    EXPECT_EQ(calls[1], "Unregister");
    EXPECT_TRUE(Has(calls, "StartAutoCnfg"));
    // The timer is released once the command is carried out, and the reboot flag stays clear
    // because waiting was enough.
    EXPECT_EQ(reconfigTimerId, (uint32_t)TIMER_INDEX_NONE);
    EXPECT_EQ(rebootFlag, 0);

    // The first three fields are the situation before the command; reboot and after are the flag
    // and state expected one check later.
    struct Case {
        uint8_t cmd;
        uint32_t autoCnfgState;
        uint32_t state;
        uint8_t reboot;
        uint32_t after;
    };
    // The first row differs from the wait above only in the state: a run busy in AutoCnfg itself
    // is not waited for but leads to a reboot request. The network command goes ahead even while
    // provisioning is busy. A reboot only sets the flag and leaves the state as it was.
    const Case cases[] = {
        { RECONFIG_CMD_PROVISION, 5, PH_STATE_AUTO_CNFG, 1, PH_STATE_AUTO_CNFG },  // busy in AutoCnfg: reboot
        { RECONFIG_CMD_NETWORK, 5, PH_STATE_AUTO_CNFG, 0, PH_STATE_NW_CNFG },
        { RECONFIG_CMD_NETWORK, 0, PH_STATE_RUNNING, 0, PH_STATE_NW_CNFG },
        { RECONFIG_CMD_REBOOT, 0, PH_STATE_RUNNING, 1, PH_STATE_RUNNING },
        { RECONFIG_CMD_REBOOT2, 0, PH_STATE_RUNNING, 1, PH_STATE_RUNNING },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cmd);
        // Each row gets a fresh fixture, so no flag or timer of the row before can affect it. The
        // extra SetUp after the loop is matched by the framework's own TearDown.
        SetUp();
        Put(c.state);
        fakeLinks.autoCnfgState = c.autoCnfgState;
        ProcRecnfgMsgType(c.cmd);
        // Five steps are 500 ms, exactly one check of the reconfiguration timer.
        Step(5);
        EXPECT_EQ(rebootFlag, c.reboot);
        EXPECT_EQ(GetPhoneState(), c.after);
        EXPECT_EQ(reconfigTimerId, (uint32_t)TIMER_INDEX_NONE);
        TearDown();
    }

    // 3: the next server at once, no timer.
    SetUp();
    ProcRecnfgMsgType(RECONFIG_CMD_NEXT_SERVER);
    // Checked without any step: the command acts before it returns and never arms the timer.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{ "UpdateAutoCnfgServerAddr" }));
    EXPECT_EQ(reconfigTimerId, (uint32_t)TIMER_INDEX_NONE);
}

TEST_F(FsmTest, ProvisioningErrorStopsAbortsAndStartsAgain)
{
    // Without a server address the restart would end in Error, not in a second provisioning run.
    snprintf(nwCnfg.httpSecServerAddr, sizeof nwCnfg.httpSecServerAddr, "127.0.0.1");
    Put(PH_STATE_AUTO_CNFG);
    HandleAutoCnfgErrResp();
    auto calls = TakeCalls();
    ASSERT_GE(calls.size(), 4u);
    // The old session is taken down in this order, and the new start must be the last call of all.
    // Calls between the two are not restricted.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{ "SoftDisConnectCall", "Unregister", "AbortAutoCnfg" }));
    EXPECT_EQ(calls.back(), "StartAutoCnfg");
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_AUTO_CNFG);
}

TEST_F(FsmTest, WiFiMenuExitByType)
{
    // The fields up to ssid describe the phone when the menu closes; after and calls are what must
    // follow.
    struct Case {
        const char *name;
        uint32_t type;
        uint32_t state;
        uint8_t enabled, dongle, connected;
        const char *ssid;
        uint32_t after;
        std::vector<std::string> calls;  // expected among the calls
    };
    // Leaving a network that is joined or being joined passes through Disconnecting first, while
    // an unconfigured phone changes state directly. Switching on without an adapter still starts
    // the status timer. An empty call list checks nothing; it does not demand silence.
    const Case cases[] = {
        { "switched on with a network", WIFI_CNFG_ON_OFF, PH_STATE_NW_DISCOVERY, 1, 1, 0, "office",
          PH_STATE_WIFI_CONNECTING, { "DestructSipLibStack", "NW_StopDiscovery", "StartWiFiStatusTimer", "StartWiFiNw" } },
        { "switched on without adapter", WIFI_CNFG_ON_OFF, PH_STATE_NW_CNFG, 1, 0, 0, "office",
          PH_STATE_WIFI_DONGLE_NOT_CONNECTED, { "StartWiFiStatusTimer" } },
        { "switched off while not configured", WIFI_CNFG_ON_OFF, PH_STATE_WIFI_NOT_CNFG, 0, 1, 0, "",
          PH_STATE_WIFI_NOT_CNFG, { "StopWiFiStatusTimer" } },
        { "switched off while running", WIFI_CNFG_ON_OFF, PH_STATE_RUNNING, 0, 1, 1, "office",
          PH_STATE_WIFI_DISCONNECTING, { "SoftDisConnectCall", "Unregister", "AbortAutoCnfg", "StopWiFiNw" } },
        { "network changed while not configured", WIFI_CNFG_NW, PH_STATE_WIFI_NOT_CNFG, 1, 1, 0, "office",
          PH_STATE_WIFI_NOT_CONNECTED, {} },
        { "network changed while connected", WIFI_CNFG_NW, PH_STATE_WIFI_CONNECTED, 1, 1, 1, "office",
          PH_STATE_WIFI_DISCONNECTING, { "StopWiFiNw" } },
        { "addresses changed", WIFI_CNFG_NW_PARA, PH_STATE_RUNNING, 1, 1, 1, "office", PH_STATE_WIFI_NW_CNFG,
          { "Unregister", "NW_SetInterfaceName ra0" } },
        { "leave", WIFI_CNFG_LEAVE_NW, PH_STATE_WIFI_CONNECTING, 1, 1, 0, "office", PH_STATE_WIFI_DISCONNECTING,
          { "StopWiFiNw" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each row, since the rows change the Wi-Fi settings and leave timers
        // and recorded calls behind.
        SetUp();
        Put(c.state);
        wifiPortCnfg.wifiEnableFlag = c.enabled;
        wifiPortInfo.adapterPresent = c.dongle;
        wifiPortInfo.connected = c.connected;
        snprintf(wifiPortCnfg.wifiNw.ssId, sizeof wifiPortCnfg.wifiNw.ssId, "%s", c.ssid);
        LocalWiFiMenuExit(c.type);
        // No pass runs in between, so the state checked here is the one the menu handler itself
        // has chosen.
        EXPECT_EQ(GetPhoneState(), c.after);
        auto calls = TakeCalls();
        for (const auto &want : c.calls)
            EXPECT_TRUE(Has(calls, want)) << want;
        TearDown();
    }
    // Switched off below WiFiConnecting: the handler goes on to the wire.
    SetUp();
    Put(PH_STATE_WIFI_NOT_CNFG);
    LocalWiFiMenuExit(WIFI_CNFG_ON_OFF);
    // The menu handler leaves the state alone here; it takes one pass for the state's own handler
    // to find Wi-Fi off and change to the wired configuration.
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_NW_CNFG);
}

TEST_F(FsmTest, WiredMenuChangeDestroysTheStackOnlyForAddressChanges)
{
    NwCnfg_t rec;
    memset(&rec, 0, sizeof rec);
    rec.version = NW_CNFG_VERSION;
    // The record is stored and read back first, so the live settings that each row copies come
    // from a known, otherwise empty record.
    WriteWired(rec);
    ReadNwCnfgFile();
    struct Case {
        const char *name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*edit)(NwCnfg_t &);
        bool destroys;
    };
    // All three changes stop discovery and return to NwCnfg. Only those that affect the addresses
    // or VLANs also take the SIP stack down; a new PPPoE password lets it live.
    const Case cases[] = {
        { "PPPoE password only", [](NwCnfg_t &r) { snprintf(r.pppoePassword, sizeof r.pppoePassword, "x"); }, false },
        { "address", [](NwCnfg_t &r) { snprintf(r.ipAddr, sizeof r.ipAddr, "10.1.1.1"); }, true },
        { "PC VLAN", [](NwCnfg_t &r) { r.pcVlanId = 7; }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Put(PH_STATE_RUNNING);
        // Starting from a copy of the live settings makes the edited field the only difference
        // that the handler can find.
        NwCnfg_t changed = nwCnfg;
        c.edit(changed);
        EXPECT_EQ(LocalNetworkMenuExit(&changed), 1);
        auto calls = TakeCalls();
        EXPECT_EQ(calls[0], "SoftDisConnectCall");
        EXPECT_EQ(Has(calls, "DestructSipLibStack"), c.destroys);
        EXPECT_TRUE(Has(calls, "NW_StopDiscovery"));
        EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_NW_CNFG);
    }
    // A Wi-Fi phone ignores the wired menu.
    wifiPortCnfg.wifiEnableFlag = 1;
    Put(PH_STATE_RUNNING);
    // The result is 1 here too although nothing was applied, so it cannot be used to tell whether
    // the change took effect.
    EXPECT_EQ(LocalNetworkMenuExit(&rec), 1);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_RUNNING);
}

TEST_F(FsmTest, UsbEventLinesAfterSigcont)
{
    // dongleAfter is the adapter flag expected after the event; each row starts with it set to 1.
    struct Case {
        const char *line;
        uint32_t event, device;
        uint8_t dongleAfter;
    };
    // Only WIFI lines may touch the adapter flag: removing a storage device leaves it at 1. A
    // second word other than ADD or REMOVE gives the event OTHER, and an unknown first word gives
    // the device OTHER.
    const Case cases[] = {
        { "WIFI ADD /dev/ra0\n", USB_EVENT_ADD, USB_DEVICE_WIFI, 1 },
        { "WIFI REMOVE\n", USB_EVENT_REMOVE, USB_DEVICE_WIFI, 0 },
        { "MSD REMOVE sda1\n", USB_EVENT_REMOVE, USB_DEVICE_MSD, 1 },
        { "SERIAL_BRIDGE ttyUSB0\n", USB_EVENT_OTHER, USB_DEVICE_SERIAL_BRIDGE, 1 },
        { "CAMERA ADD\n", USB_EVENT_ADD, USB_DEVICE_OTHER, 1 },
    };
    // Without a handler SIGCONT has no effect on a running process, and the status file would
    // never be looked at.
    signal(SIGCONT, UsbDeviceEventHandler);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        wifiPortInfo.adapterPresent = 1;
        root.writeFile(USB_STATUS_FILE, c.line);
        // A signal raised by the process for itself is handled before raise returns, so no waiting
        // is needed.
        raise(SIGCONT);
        EXPECT_TRUE(Sent().empty()) << "the signal only notes the event";
        // Set again for each row, because the pass of the row before may have moved the machine
        // on.
        Put(PH_STATE_NW_DISCOVERY);
        Pass();
        auto sent = Sent();
        const UiItem *rec = FindItem(sent, MSG_TYPE_SIGNAL, IE_SIGNAL_USB_EVENT);
        ASSERT_NE(rec, nullptr);
        // The item carries two 32-bit values, the event at offset 0 and the device at offset 4.
        EXPECT_EQ(U32(rec->data), c.event);
        EXPECT_EQ(U32(rec->data, 4), c.device);
        EXPECT_EQ(wifiPortInfo.adapterPresent, c.dongleAfter);
    }
    // An empty file: logged, nothing sent.
    root.writeFile(USB_STATUS_FILE, "");
    raise(SIGCONT);
    Pass();
    EXPECT_EQ(FindItem(Sent(), MSG_TYPE_SIGNAL, IE_SIGNAL_USB_EVENT), nullptr);
    // Puts the default back, so a SIGCONT in a later test does not leave an event behind.
    signal(SIGCONT, SIG_DFL);
}

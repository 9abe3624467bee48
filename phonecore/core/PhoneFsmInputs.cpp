/* Inputs of the phone state machine: the network library's callback, PBX
 * reconfiguration, provisioning errors, the GUI's network menus and USB
 * device events. */
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "config/AutoCnfg.h"
#include "config/CnfgStore.h"
#include "config/NwCnfgStore.h"
#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/IpMonitor.h"
#include "core/PhoneFsm.h"
#include "core/PhoneMain.h"
#include "core/SysTimer.h"
#include "core/UiBridge.h"
#include "PhoneFsmInt.h"
#include "phonesys/Path.h"
#include "phonesys/Tool.h"

// Holds the timer of the one reconfiguration command that can be waiting; a newer command replaces
// it.
uint32_t reconfigTimerId = TIMER_INDEX_NONE;

namespace {

// Set in signal handlers and cleared by the main loop, hence volatile sig_atomic_t, the type that
// C and C++ let a handler write.
volatile sig_atomic_t usbEventPending;
volatile sig_atomic_t ipConflictPending;
uint32_t wpaStartTimerId = TIMER_INDEX_NONE;
// -1 means that no supplicant is running under this module's control.
pid_t wpaSupplicantPid = -1;

// Indexed by network state. NwStateChangeCallBack checks the upper bound before using it.
const char *const kNwStateNames[] = { "Idle", "Success", "ParaChange", "LeaseFailed", "SystemFailed" };

enum { SUB_WIFI_DONGLE_PLUGGED = 0, USB_LINE_MAX = 254, SIP_PASSES_FOR_UNREGISTER = 25 };

/* Unregisters and gives the SIP library a few passes to send it. */
void StopCallAndFlushUnregister()
{
    StopCallAndUnregister();
    // The callers take down the stack or the network right afterwards, so the request needs
    // library passes now. The pauses add up to only 25 x 10 = 250 microseconds, which hardly
    // delays the menu.
    for (int i = 0; i < SIP_PASSES_FOR_UNREGISTER; i++) {
        ProcSipLibTask();
        usleep(10);
    }
}

void EnterNwCnfgOfPort()
{
    ProcPhStateChange(IsPhWiFiEnabled() ? PH_STATE_WIFI_NW_CNFG : PH_STATE_NW_CNFG);
}

void CopyText(char *dst, size_t dstSize, const char *src)
{
    CnfgCopyText(dst, dstSize, dstSize - 1, src);
}

/* Address block from the WAN port record and the active network record. */
void ReportAddresses()
{
    PhAddrInfo_t block;
    memset(&block, 0, sizeof block);
    WanPortInfo_t wan;
    memset(&wan, 0, sizeof wan);
    NW_GetWanPortInfo(&wan);
    char mac[NW_MAC_LEN] = {};
    NW_GetProductMacAddress(mac);
    CopyText(block.productMacAddr, sizeof block.productMacAddr, mac);
    CopyText(block.macAddr, sizeof block.macAddr, wan.macAddr);
    CopyText(block.ipAddr, sizeof block.ipAddr, wan.ipAddr);
    CopyText(block.subnetMask, sizeof block.subnetMask, wan.subnetMask);
    CopyText(block.gatewayAddr, sizeof block.gatewayAddr, wan.gateway);
    const bool wifi = IsPhWiFiEnabled();
    const uint32_t dnsType = wifi ? wifiPortCnfg.dnsServerType : nwCnfg.dnsServerType;
    const char *primary = wifi ? wifiPortCnfg.dnsPrimaryAddress : nwCnfg.dnsPrimaryAddress;
    // With DNS type 1 and no primary configured, the first address in the WAN record is shown as
    // the secondary and the primary stays empty. Otherwise the two addresses keep their order.
    if (dnsType == 1 && primary[0] == 0) {
        CopyText(block.dnsSecondaryAddress, sizeof block.dnsSecondaryAddress, wan.dnsAddr[0]);
    } else {
        CopyText(block.dnsPrimaryAddress, sizeof block.dnsPrimaryAddress, wan.dnsAddr[0]);
        CopyText(block.dnsSecondaryAddress, sizeof block.dnsSecondaryAddress, wan.dnsAddr[1]);
    }
    // An address in the WAN record goes before the configured one, the same order in which
    // provisioning chooses its server.
    if (wan.httpServerAddr[0]) {
        CopyText(block.serverAddr, sizeof block.serverAddr, wan.httpServerAddr);
        block.serverPort = wan.httpServerPort;
    } else {
        CopyText(block.serverAddr, sizeof block.serverAddr, wifi ? wifiPortCnfg.httpSecServerAddr : nwCnfg.httpSecServerAddr);
        block.serverPort = wifi ? wifiPortCnfg.httpSecServerPort : nwCnfg.httpSecServerPort;
    }
    static LocalMsg_t item;
    memset(&item, 0, sizeof item);
    SetPhAddrItem(&item, &block);
    PrepareAndSendLocalMsgToUI(&item, 1);
    // The media library gets the new address with each report, including an empty one.
    Media_SetIntefaceIp(block.ipAddr);
}

// Polled every 5 units, or 0.5 s, until the command can be carried out. A provisioning run holds
// it back unless the phone is in AutoCnfg itself. When idle, the phone unregisters first; then a
// provision command enters AutoCnfg, a network command repeats network configuration and other
// commands ask for a reboot.
int ReconfigTimerCallBack(uint32_t cmd)
{
    const bool busy = GetAutoCnfgState() != AUTO_CNFG_IDLE;
    if (busy && phState != PH_STATE_AUTO_CNFG)
        return 1; /* wait until the run is over */
    StopHeldTimer(&reconfigTimerId);
    if (!busy) {
        StopCallAndUnregister();
        if (cmd == RECONFIG_CMD_PROVISION) {
            ProcPhStateChange(PH_STATE_AUTO_CNFG);
            return 1;
        }
    }
    if (cmd == RECONFIG_CMD_NETWORK)
        EnterNwCnfgOfPort();
    else
        rebootFlag = 1;
    return 1;
}

void StopWpaSupplicant()
{
    // The pid is forgotten after the stop, so a second call does nothing and cannot hit a process
    // that later receives the same number.
    if (wpaSupplicantPid > 0)
        SysStopTool(wpaSupplicantPid, 1000);
    wpaSupplicantPid = -1;
}

void RunWpaCliDisconnect()
{
    const char *const argv[] = { "wpa_cli", "-i", "ra0", "disconnect", nullptr };
    RunPhoneTool(argv);
}

/* Two seconds after the adapter appeared: its supplicant. */
int WpaStartTimerCallBack(uint32_t)
{
    wpaStartTimerId = TIMER_INDEX_NONE;
    // A plug event may arrive while an earlier supplicant is still running; two of them must not
    // drive ra0 together.
    StopWpaSupplicant();
    /* Started in the background by the seam (not -B), so its pid is kept. */
    const char *const argv[] = { "wpa_supplicant", "-D", "ralink", "-i", "ra0", "-c", WIFI_SUPPLICANT_CONF, nullptr };
    SysToolIo_t io;
    memset(&io, 0, sizeof io);
    io.detach = 1;
    if (SysRunTool(argv, &io) == 0)
        wpaSupplicantPid = io.pid;
    // The supplicant may associate by itself from its configuration file, which is not wanted
    // while Wi-Fi is off or no network is saved.
    if (!IsPhWiFiEnabled() || wifiPortCnfg.wifiNw.ssId[0] == 0)
        RunWpaCliDisconnect();
    return 1;
}

}  // namespace

// The reactions come first and the duplicate test after them, so a repeated lease failure is still
// handled. A parameter change restarts provisioning against the new addresses; a lost lease takes
// down registration, SIP stack and addresses, and then configures the network again.
void NwStateChangeCallBack(uint32_t state)
{
    DebugPrint(DBG_SYS_INFO, "New NwState - %s \n", state <= NW_STATE_SYSTEM_FAILED ? kNwStateNames[state] : "Invalid");
    if (state == NW_STATE_PARA_CHANGE) {
        if (phState == PH_STATE_AUTO_CNFG) {
            AbortAutoCnfg();
            if (IsPhAutoCnfgServerKnown()) {
                StartPhoneAutoCnfg();
            } else {
                SendPhNwCode(PH_NW_CODE_NO_SERVER);
                ProcPhStateChange(PH_STATE_ERROR);
            }
        } else if (phState == PH_STATE_REGISTERING || phState == PH_STATE_RUNNING) {
            StopCallAndUnregister();
            StartPhoneAutoCnfg();
        }
    } else if (state == NW_STATE_LEASE_FAILED) {
        StopCallAndUnregister();
        DestructSipLibStack();
        StopNwAndClearAddrInfo();
        // With the cable out there is nothing to configure yet, so only the resume point is
        // changed: the returning link then starts with discovery instead of registering on a lost
        // address.
        if (wifiPortInfo.connected == 1 || phState != PH_STATE_LAN_LINK_DOWN)
            ProcPhNwCnfgHandler();
        else
            prevPhStateBeforeLinkDown = PH_STATE_NW_DISCOVERY;
    }
    // Parameter changes are stored as Success and lease failures as Idle, so neither equals the
    // stored value when it comes again, and its addresses are reported each time. Only a repeated
    // Success or SystemFailed ends here.
    if (state == lastNwState)
        return;
    switch (state) {
    case NW_STATE_SUCCESS:
    case NW_STATE_PARA_CHANGE:
        lastNwState = NW_STATE_SUCCESS;
        break;
    case NW_STATE_LEASE_FAILED:
        lastNwState = NW_STATE_IDLE;
        break;
    case NW_STATE_SYSTEM_FAILED:
        lastNwState = NW_STATE_SYSTEM_FAILED;
        break;
    default:
        break;
    }
    ReportAddresses();
}

void ProcRecnfgMsgType(uint8_t cmd)
{
    if (cmd == RECONFIG_CMD_NEXT_SERVER) {
        UpdateAutoCnfgServerAddr();
        return;
    }
    // The last command wins: one still waiting is dropped. The command travels as the timer's
    // argument.
    StopHeldTimer(&reconfigTimerId);
    TimerConf_t conf = { 5, cmd, TIMER_PERIODIC, ReconfigTimerCallBack };
    if (!StartTimer(conf, &reconfigTimerId)) {
        reconfigTimerId = TIMER_INDEX_NONE;
        DebugPrint(DBG_SYS_ERR, "Failed get Free timer for reconfigCmd\n");
    }
}

void HandleAutoCnfgErrResp(void)
{
    // Retries provisioning from the start: the running attempt is aborted before the AutoCnfg
    // entry starts a new one.
    StopCallAndUnregister();
    AbortAutoCnfg();
    ProcPhStateChange(PH_STATE_AUTO_CNFG);
}

void LocalWiFiMenuExit(uint32_t type)
{
    // The teardown relies on the numeric order of the states. From Running all three steps apply,
    // from NwDiscovery only the last. Unregistering comes first because it needs the stack and the
    // network that the later steps remove.
    if (phState == PH_STATE_REGISTERING || phState == PH_STATE_RUNNING)
        StopCallAndFlushUnregister();
    if (phState >= PH_STATE_AUTO_CNFG)
        AbortAutoCnfg();
    if (phState >= PH_STATE_NW_DISCOVERY) {
        if (wiFiSipDistructRequiredFlag == 1)
            DestructSipLibStack();
        StopNwAndClearAddrInfo();
    }
    switch (type) {
    case WIFI_CNFG_ON_OFF:
        if (IsPhWiFiEnabled()) {
            // Also resets the link flag to present, so an old wired loss is not seen when the
            // phone goes back to the cable.
            StopLanEthLinkTimer();
            StopNwAndClearAddrInfo();
            StartWiFiStatusTimer();
            if (!wifiPortInfo.adapterPresent) {
                ProcPhStateChange(PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
            } else if (wifiPortCnfg.wifiNw.ssId[0]) {
                wifiPortInfo.pendingNw = wifiPortCnfg.wifiNw;
                ProcPhStateChange(PH_STATE_WIFI_CONNECTING);
                StopIpMonitor();
            } else {
                ProcPhStateChange(PH_STATE_WIFI_NOT_CNFG);
                StopIpMonitor();
            }
        } else {
            StopWiFiStatusTimer();
            StopIpMonitor();
            // HandleDisConnecting goes over to the wired port once the connection is down. Lower
            // states need no help, since their handlers notice on the next pass that Wi-Fi is off.
            if (phState >= PH_STATE_WIFI_CONNECTING)
                ProcPhStateChange(PH_STATE_WIFI_DISCONNECTING);
        }
        break;
    case WIFI_CNFG_NW:
        wifiPortInfo.pendingNw = wifiPortCnfg.wifiNw;
        // Without a connection only the state is adjusted to the new record. From WiFiConnecting
        // upwards the old network must be left first.
        if (phState == PH_STATE_WIFI_NOT_CNFG || phState == PH_STATE_WIFI_NOT_CONNECTED)
            ProcPhStateChange(wifiPortCnfg.wifiNw.ssId[0] ? PH_STATE_WIFI_NOT_CONNECTED : PH_STATE_WIFI_NOT_CNFG);
        else if (phState >= PH_STATE_WIFI_CONNECTING)
            ProcPhStateChange(PH_STATE_WIFI_DISCONNECTING);
        break;
    case WIFI_CNFG_NW_PARA:
        // Only addressing has changed, so the association is kept and network configuration is
        // repeated on top of it.
        if (wifiPortInfo.connected == 1)
            ProcPhStateChange(PH_STATE_WIFI_NW_CNFG);
        break;
    default:
        if (phState >= PH_STATE_WIFI_CONNECTING)
            ProcPhStateChange(PH_STATE_WIFI_DISCONNECTING);
        break;
    }
}

int LocalNetworkMenuExit(NwCnfg_t *rec)
{
    if (IsPhWiFiEnabled() || !rec)
        return 1;
    /* Connection, DNS, phone VLAN and PC VLAN blocks. */
    static const struct { size_t at, len; } kCompared[] = { { 4, 52 }, { 148, 36 }, { 280, 12 }, { 292, 12 } };
    bool changed = false;
    // Compares by byte offset: { 4, 52 } covers bytes 4 to 55. It must happen before the change to
    // NwCnfg, whose entry re-reads nwCnfg from the file. A difference costs the SIP stack; network
    // configuration is repeated in either case.
    for (const auto &c : kCompared)
        changed = changed || memcmp((const uint8_t *)rec + c.at, (const uint8_t *)&nwCnfg + c.at, c.len) != 0;
    if (phState == PH_STATE_REGISTERING || phState == PH_STATE_RUNNING)
        StopCallAndFlushUnregister();
    else if (phState == PH_STATE_AUTO_CNFG)
        AbortAutoCnfg();
    if (phState >= PH_STATE_NW_DISCOVERY) {
        if (changed)
            DestructSipLibStack();
        StopNwAndClearAddrInfo();
    }
    ProcPhStateChange(PH_STATE_NW_CNFG);
    return 1;
}

void ProcUsbDeviceEvent(void)
{
    std::string path = SysPath(USB_STATUS_FILE);
    FILE *f = fopen(path.c_str(), "r");
    if (!f) {
        DebugPrint(DBG_SYS_ERR, "Failed to Open '%s' for read, ErrNo = %s\n", USB_STATUS_FILE, strerror(errno));
        return;
    }
    char line[USB_LINE_MAX + 1] = {};
    if (!fgets(line, sizeof line, f)) {
        DebugPrint(DBG_SYS_ERR, "Failed to read file %s ErrNo = %s\n", USB_STATUS_FILE, strerror(errno));
        fclose(f);
        return;
    }
    fclose(f);
    uint32_t event, device;
    ParseUsbEventLine(line, &event, &device);
    if (device == USB_DEVICE_WIFI && event == USB_EVENT_REMOVE) {
        // The handlers act on this flag in their next pass. The start timer is cancelled so that
        // no supplicant is started for an adapter that is gone.
        wifiPortInfo.adapterPresent = 0;
        StopHeldTimer(&wpaStartTimerId);
        printf("Wifi device remove during the scaning time\n");
        fflush(stdout);
        // wpa_cli talks to the running supplicant, so the disconnect has to come before the stop.
        RunWpaCliDisconnect();
        StopWpaSupplicant();
    } else if (device == USB_DEVICE_WIFI) {
        wifiPortInfo.adapterPresent = 1;
        if (IsPhWiFiEnabled())
            SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_WIFI, SUB_WIFI_DONGLE_PLUGGED, nullptr, 0);
        /* The adapter needs 2 s before its supplicant starts; the loop
         * goes on meanwhile. */
        StopHeldTimer(&wpaStartTimerId);
        TimerConf_t conf = { 20, 0, TIMER_ONE_SHOT, WpaStartTimerCallBack };
        if (!StartTimer(conf, &wpaStartTimerId)) {
            wpaStartTimerId = TIMER_INDEX_NONE;
            DebugPrint(DBG_SYS_ERR, "Failed to start the Wi-Fi supplicant timer\n");
        }
    }
    // Sent for every device type, not just Wi-Fi: event in bytes 0 to 3, device in bytes 4 to 7.
    uint8_t rec[8];
    UiMsgPutU32(rec, event);
    UiMsgPutU32(rec + 4, device);
    SendLocalItemToUI(MSG_TYPE_SIGNAL, IE_SIGNAL_USB_EVENT, UI_IE_NO_SUB, rec, sizeof rec);
}

// Runs in signal context, where file access, printf and most library calls are not allowed, so it
// only leaves a note for ProcPhSignalEvents.
void UsbDeviceEventHandler(int)
{
    usbEventPending = 1;
}

void IpConflictEventHandler(int)
{
    ipConflictPending = 1;
}

void ProcPhSignalEvents(void)
{
    if (usbEventPending) {
        // Cleared before the work, so a signal arriving meanwhile is kept for the next pass.
        // Several signals before a pass merge into one, which reads the status file as it is then.
        usbEventPending = 0;
        ProcUsbDeviceEvent();
    }
    if (ipConflictPending) {
        ipConflictPending = 0;
        ProcIpMonitorSignal();
    }
}

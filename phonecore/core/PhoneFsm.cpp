/* Phone state machine: 17 states, each with entry actions and a handler that
 * runs on every main-loop pass. */
#include "core/PhoneFsm.h"

#include <stdio.h>
#include <string.h>

#include "config/AutoCnfg.h"
#include "config/CnfgStore.h"
#include "config/LanguageStrStore.h"
#include "config/NwCnfgStore.h"
#include "config/PhoneCnfgStore.h"
#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/IpMonitor.h"
#include "core/Led.h"
#include "core/Pcap.h"
#include "PhoneFsmInt.h"
#include "core/PhoneMain.h"
#include "core/SysTimer.h"
#include "core/UiBridge.h"
#include "siplib/SipLib.h"

// SetPhAddrItem copies this struct into a UI message as raw bytes, so its size and offsets are the
// message format. A changed field must break the build here instead of shifting what the receiver
// reads.
static_assert(sizeof(PhAddrInfo_t) == 224, "address block");
static_assert(__builtin_offsetof(PhAddrInfo_t, serverAddr) == 116, "address block");
static_assert(__builtin_offsetof(PhAddrInfo_t, serverPort) == 160, "address block");

// PH_STATE_MAX means no state entered yet: GetPhStateName prints it as "NoState", and the first
// ProcPhFsm pass replaces it with PH_STATE_NW_CNFG.
int phState = PH_STATE_MAX;
// Flags indexed by the PH_INFO_ constants. Entry actions, handlers and timer callbacks use them to
// pass on facts that must outlive a single state.
uint8_t phoneInfo[3];
// Starts at 1 so that a wired state is not sent to LanLinkDown before the link timer has taken its
// first sample.
uint8_t lanEthLinkPresentFlag = 1;
// Written by NwStateChangeCallBack and polled by HandleNwDiscovery, so a network result is acted
// on in the next pass and not inside the callback.
uint32_t lastNwState;
// Tells HandleLanLinkDown where to resume. The initial value makes a returning link start with
// network discovery.
uint32_t prevPhStateBeforeLinkDown = PH_STATE_NW_DISCOVERY;
// Set once the UI has been told that the server was lost during a call; it keeps HandleRunning
// from sending that message on every pass.
uint8_t connectionBreakFlag;

namespace {

uint32_t lanEthLinkTimerId = TIMER_INDEX_NONE;
uint32_t wifiRespTimerId = TIMER_INDEX_NONE;
uint32_t ipRecheckTimerId = TIMER_INDEX_NONE;
/* Counts state changes, so that a change made by entry actions stands. */
uint32_t stateChanges;

// Indexed by state number, so the order must follow the PH_STATE_ constants, as in kHandlers.
const char *const kStateNames[PH_STATE_MAX] = {
    "WiFiDongleNotConnected", "WiFiNotCnfg", "WiFiNotConnected", "WiFiDisConnecting", "WiFiConnecting",
    "WiFiConnected", "WiFiScanCompWait", "WiFiNwCnfg", "NwCnfg", "NwDiscocovery", "AutoCnfg",
    "UpdateCnfgCompWait", "Registering", "Running", "LanLinkDown", "IpConflict", "Error",
};

// Codes from separate number spaces: the value 3 is a Wi-Fi sub-code, a call element and a failure
// code here. A code has meaning only together with the message type and element it is sent with.
enum {
    SUB_WIFI_DONGLE_NOT_CONNECTED = 1,
    SUB_WIFI_NOT_CNFG = 2,
    SUB_WIFI_CONNECTING = 3,
    SUB_WIFI_CONNECT_FAILED = 4,
    SUB_WIFI_DISCONNECTING = 5,
    SUB_WIFI_NOT_CONNECTED = 6,
    SUB_WIFI_CONNECTED = 7,
    SUB_SYSINFO_CLEAR_ALL_CALLS = 8,
    IE_CALL_SERVER_CONNECTIVITY = 3,
    SIP_STACK_FAILED = 41,
    SYS_FAILED_NETWORK = 3,
    STATUS_BAR_LEN = 60,
    ADDR_ITEM_LEN = 1 + sizeof(PhAddrInfo_t),
    REG_BLOCK_ITEM_LEN = 71,
};

// The payload is always WIFI_SSID_LEN bytes, padded with zeros; a null name goes out as all zeros.
void SendWiFiEvent(uint8_t sub, const char *ssid)
{
    char text[WIFI_SSID_LEN] = {};
    if (ssid)
        CnfgCopyText(text, sizeof text, sizeof text - 1, ssid);
    SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_WIFI, sub, text, sizeof text);
}

void SendServerConnectivity(uint8_t lost)
{
    SendLocalItemToUI(MSG_TYPE_CALL, IE_CALL_SERVER_CONNECTIVITY, UI_IE_NO_SUB, &lost, 1);
}

// Both records are zeroed first and the copies stop one byte short, so the texts stay terminated.
// Everything in the block except the two MAC texts remains empty, which StopNwAndClearAddrInfo
// uses to blank the addresses in the UI.
void FillAddrMacs(PhAddrInfo_t *block, WanPortInfo_t *wan)
{
    memset(block, 0, sizeof *block);
    memset(wan, 0, sizeof *wan);
    char mac[NW_MAC_LEN] = {};
    NW_GetProductMacAddress(mac);
    memcpy(block->productMacAddr, mac, sizeof mac - 1);
    NW_GetWanPortInfo(wan);
    memcpy(block->macAddr, wan->macAddr, sizeof block->macAddr - 1);
}

/* ---- timers ------------------------------------------------------------ */

int LanEthLinkTimerCallBack(uint32_t)
{
    // Only samples the link. The current state's handler notices the loss through
    // ChkNwLinkPresent, so no state changes from within this callback.
    lanEthLinkPresentFlag = (uint8_t)NW_GetLinkStatus();
    return 1;
}

int WiFiRespTimerCallBack(uint32_t)
{
    wifiRespTimerId = TIMER_INDEX_NONE; /* one-shot: gone once it fired */
    // The saved network decides, not the one just tried: the pending network is copied to
    // wifiPortCnfg only on entering WiFiConnected. A failed first join with nothing saved
    // therefore ends in WiFiNotCnfg.
    ProcPhStateChange(wifiPortCnfg.wifiNw.ssId[0] ? PH_STATE_WIFI_NOT_CONNECTED : PH_STATE_WIFI_NOT_CNFG);
    StopWiFiNw();
    // Not associated within the wait (a wrong key never is): the join
    // failed, told last so that it is what the Wi-Fi window shows.
    SendWiFiEvent(SUB_WIFI_CONNECT_FAILED, wifiPortInfo.pendingNw.ssId);
    return 1;
}

int IpRecheckTimerCallBack(uint32_t)
{
    // Reopens the gate in HandleIpConflict, which then checks the address once more on its next
    // pass.
    phoneInfo[PH_INFO_IP_CHECK_DONE] = 0;
    return 1;
}

/* ---- entry actions -------------------------------------------------------- */

/* Points the capture at the interface being configured. */
void ResetCapture(const char *prefix)
{
    // Must be asked before StopPcap, as the UI is told of a stop only if a capture was really
    // running.
    if (IsPcapRunning() == 1) {
        uint8_t stopped[4];
        UiMsgPutU32(stopped, 1);
        SendLocalItemToUI(MSG_TYPE_SIGNAL, IE_SIGNAL_PCAP, UI_IE_NO_SUB, stopped, sizeof stopped);
    }
    StopPcap();
    InitPcap(PCAP_TRACE_FILE, prefix);
}

void SetInterface(const char *name)
{
    NW_SetInterfaceName(name);
    char mac[NW_MAC_LEN] = {};
    NW_GetMacAddress(mac);
    SetDebugInfo(mac);
}

// Option 2, for example, gives speed 100 with full 0. Any value outside 1 to 4 gives speed 0 with
// full 1, so both outputs are set in every case.
void SpeedOf(uint32_t option, int *speed, int *full)
{
    switch (option) {
    case 1: *speed = 100; *full = 1; break;
    case 2: *speed = 100; *full = 0; break;
    case 3: *speed = 10; *full = 1; break;
    case 4: *speed = 10; *full = 0; break;
    default: *speed = 0; *full = 1; break;
    }
}

// Port 0 takes the LAN option and port 1 the PC option. With a LAN option of 3 the tool receives
// "setspeed 0 10 1". The joined line is for the log only; the tool gets its arguments one by one.
void SetSwitchPortSpeeds()
{
    const uint32_t options[2] = { nwCnfg.lanSpeedAndDuplexOption, nwCnfg.pcSpeedAndDuplexOption };
    static const char *const logs[2] = { "Lan Command %s \n", "PC Command %s \n" };
    for (int port = 0; port < 2; port++) {
        int speed, full;
        SpeedOf(options[port], &speed, &full);
        char portText[4], speedText[8], fullText[4], line[80];
        snprintf(portText, sizeof portText, "%d", port);
        snprintf(speedText, sizeof speedText, "%d", speed);
        snprintf(fullText, sizeof fullText, "%d", full);
        snprintf(line, sizeof line, "/usr/bin/configormelswitch setspeed %d %d %d", port, speed, full);
        DebugPrint(DBG_SYS_INFO, logs[port], line);
        const char *const argv[] = { "/usr/bin/configormelswitch", "setspeed", portText, speedText, fullText, nullptr };
        RunPhoneTool(argv);
    }
}

// Builds the SIP stack only when refreshed configuration is waiting; a plain re-registration keeps
// the existing stack. If the build fails after an earlier success, the phone asks for a reboot; if
// no stack was ever built, it reports code 41 and moves on to Error. In both cases no register
// request is sent.
void EnterRegistering()
{
    if (phoneInfo[PH_INFO_MODELS_REFRESHED] == 1) {
        // Consumed before the build, so that the next entry, for instance after a link loss, does
        // not build the stack again for the same configuration.
        phoneInfo[PH_INFO_MODELS_REFRESHED] = 0;
        if (ConstuctSipLibStack()) {
            phoneInfo[PH_INFO_SIP_STACK_BUILT] = 1;
        } else if (phoneInfo[PH_INFO_SIP_STACK_BUILT] == 1) {
            rebootFlag = 1;
            return;
        } else {
            uint8_t code[4];
            UiMsgPutU32(code, SIP_STACK_FAILED);
            SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_AUTO_CNFG, UI_IE_NO_SUB, code, sizeof code);
            ProcPhStateChange(PH_STATE_ERROR);
            return;
        }
    }
    SendSipLibRegisterRequest();
    SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_AUTO_REG, UI_IE_NO_SUB, nullptr, 0);
}

void EnterRunning()
{
    static LocalMsg_t items[2];
    // The items are static and keep the bytes of the previous entry, so they are cleared before
    // being filled.
    memset(items, 0, sizeof items);
    /* Idle, "nothing special": a call clean-up without data reads as a
     * release by the far end. */
    items[0].msgType = MSG_TYPE_SYSINFO;
    items[0].ie = IE_SYSINFO_CALL_CLEANUP;
    items[0].subIe = UI_IE_NO_SUB;
    items[0].length = 4;
    UiMsgPutU32(items[0].data, 2);
    items[1].msgType = MSG_TYPE_CONFIG;
    items[1].ie = IE_CNFG_STATUS_BAR;
    items[1].subIe = SUB_IE_CNFG_SET;
    // The status bar record has a fixed layout: user id from byte 0, name from byte 25 and a
    // 32-bit value at byte 56, which makes 56 + 4 = 60 bytes. Both texts are terminated by force
    // because memcpy takes the full fields.
    items[1].length = STATUS_BAR_LEN;
    memcpy(items[1].data, sipCnfg.userId, sizeof sipCnfg.userId);
    items[1].data[sizeof sipCnfg.userId - 1] = 0;
    memcpy(items[1].data + 25, sipCnfg.name, sizeof sipCnfg.name);
    items[1].data[25 + sizeof sipCnfg.name - 1] = 0;
    UiMsgPutU32(items[1].data + 56, 6);
    PrepareAndSendLocalMsgToUI(items, 2);
}

// Runs while phState still holds the state being left, so an action can depend on where the phone
// came from. An action may itself call ProcPhStateChange, and that later state then wins.
void RunEntryActions(uint32_t state)
{
    switch (state) {
    case PH_STATE_WIFI_DONGLE_NOT_CONNECTED:
        // Clearing these two flags matters to the callers: HandleConnecting and
        // HandleNotCnfgOrNotConnected carry on after this change, and a leftover join or
        // connection would move them straight out of this state again.
        wifiPortInfo.connected = 0;
        wifiPortInfo.joinPending = 0;
        StopHeldTimer(&wifiRespTimerId);
        SendWiFiEvent(SUB_WIFI_DONGLE_NOT_CONNECTED, wifiPortInfo.pendingNw.ssId);
        break;
    case PH_STATE_WIFI_NOT_CNFG:
        SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_WIFI, SUB_WIFI_NOT_CNFG, nullptr, 0);
        break;
    case PH_STATE_WIFI_NOT_CONNECTED:
        SendWiFiEvent(SUB_WIFI_NOT_CONNECTED, wifiPortCnfg.wifiNw.ssId);
        break;
    case PH_STATE_WIFI_DISCONNECTING:
        StopWiFiNw();
        // A pending join means the phone is switching networks, so the disconnect is not announced
        // and the old response timer is dropped. Otherwise the event names the current network, or
        // the pending one if there is no current name.
        if (wifiPortInfo.joinPending)
            StopHeldTimer(&wifiRespTimerId);
        else
            SendWiFiEvent(SUB_WIFI_DISCONNECTING,
                          wifiPortInfo.currentSsid[0] ? wifiPortInfo.currentSsid : wifiPortInfo.pendingNw.ssId);
        break;
    case PH_STATE_WIFI_CONNECTING:
        StartWiFiNw();
        SendWiFiEvent(SUB_WIFI_CONNECTING, wifiPortInfo.pendingNw.ssId);
        break;
    case PH_STATE_WIFI_CONNECTED:
        SendWiFiEvent(SUB_WIFI_CONNECTED, wifiPortInfo.pendingNw.ssId);
        // Only now does the pending network become the current one and get saved, so a join that
        // never succeeds does not overwrite the stored network here.
        memcpy(wifiPortInfo.currentSsid, wifiPortInfo.pendingNw.ssId, WIFI_SSID_LEN);
        wifiPortInfo.currentSsid[WIFI_SSID_LEN - 1] = 0;
        wifiPortCnfg.wifiNw = wifiPortInfo.pendingNw;
        WriteWiFiPortCnfgFile(&wifiPortCnfg);
        break;
    case PH_STATE_WIFI_SCAN_COMP_WAIT:
        // phState is still the old state at this point. Only coming from Running can there be
        // calls to clear; from UpdateCnfgCompWait the phone has not registered yet.
        if (phState == PH_STATE_RUNNING) {
            SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_CALL_CLEANUP, SUB_SYSINFO_CLEAR_ALL_CALLS, nullptr, 0);
            StopCallAndUnregister();
        }
        break;
    case PH_STATE_WIFI_NW_CNFG:
        UpdateWiFiCnfgToNwLibCnfg(&wifiPortCnfg);
        ResetCapture("ra");
        SetInterface("ra0");
        SendLocalItemToUI(MSG_TYPE_CONFIG, IE_CNFG_WIFI, SUB_IE_CNFG_SET, &wifiPortCnfg, sizeof wifiPortCnfg);
        break;
    case PH_STATE_NW_CNFG:
        // Comes first because the port speeds, the network library settings and the UI message
        // below are all taken from nwCnfg.
        ReadNwCnfgFile();
        SetSwitchPortSpeeds();
        UpdateLanCnfgToNwLibCnfg(&nwCnfg);
        StartLanEthLinkTimer();
        ResetCapture("esw");
        SetInterface("esw0");
        SendLocalItemToUI(MSG_TYPE_CONFIG, IE_CNFG_NETWORK, SUB_IE_CNFG_SET, &nwCnfg, sizeof nwCnfg);
        break;
    case PH_STATE_NW_DISCOVERY:
        // Reset before discovery starts. An old Success would otherwise let HandleNwDiscovery go
        // on without a new result, and a reset after the start could wipe out an early one.
        lastNwState = NW_STATE_IDLE;
        NW_StartDiscovery();
        break;
    case PH_STATE_AUTO_CNFG:
        StartPhoneAutoCnfg();
        break;
    case PH_STATE_UPDATE_CNFG_COMP_WAIT:
        // The wait must end on a refresh that belongs to this provisioning run;
        // SetPhoneCnfgRefreshed sets the flag again.
        phoneInfo[PH_INFO_MODELS_REFRESHED] = 0;
        break;
    case PH_STATE_REGISTERING:
        EnterRegistering();
        break;
    case PH_STATE_RUNNING:
        EnterRunning();
        break;
    case PH_STATE_LAN_LINK_DOWN:
        SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_LINK_DOWN, UI_IE_NO_SUB, nullptr, 0);
        break;
    case PH_STATE_IP_CONFLICT:
        // A cleared flag makes HandleIpConflict check the address on its next pass. While the
        // probe is reporting, the flag keeps its value.
        if (!IsIpProbeReporting())
            phoneInfo[PH_INFO_IP_CHECK_DONE] = 0;
        break;
    default:
        break;
    }
}

/* ---- handlers ------------------------------------------------------------ */

bool WiFiDisabledGoWired()
{
    // True means that the state has already changed to wired configuration, so the caller must
    // return at once without further tests.
    if (IsPhWiFiEnabled())
        return false;
    wifiPortInfo.connected = 0;
    ProcPhStateChange(PH_STATE_NW_CNFG);
    return true;
}

void AdapterAbsentFirst()
{
    // Callers are not stopped by this change. They go on to test joinPending and connected, which
    // the entry actions have just cleared.
    if (!wifiPortInfo.adapterPresent)
        ProcPhStateChange(PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
}

// Starts a requested join and limits its wait. The request is cleared after the state change
// because entry actions run inside that call. Twenty timer units are 2 s elsewhere in this module,
// so 200 give the join 20 s before WiFiRespTimerCallBack declares it failed. Connection attempts
// that do not come through here have no such limit and keep waiting in WiFiConnecting.
void JoinCheck()
{
    if (!wifiPortInfo.joinPending)
        return;
    ProcPhStateChange(PH_STATE_WIFI_CONNECTING);
    wifiPortInfo.joinPending = 0;
    StopHeldTimer(&wifiRespTimerId);
    TimerConf_t conf = { 200, 0, TIMER_ONE_SHOT, WiFiRespTimerCallBack };
    if (!StartTimer(conf, &wifiRespTimerId)) {
        wifiRespTimerId = TIMER_INDEX_NONE;
        DebugPrint(DBG_SYS_ERR, "Failed get Free timer for wifi response wait\n");
    }
}

void ToNotConnectedOrNotCnfg()
{
    ProcPhStateChange(wifiPortCnfg.wifiNw.ssId[0] ? PH_STATE_WIFI_NOT_CONNECTED : PH_STATE_WIFI_NOT_CNFG);
}

void HandleDongleNotConnected()
{
    if (WiFiDisabledGoWired() || !wifiPortInfo.adapterPresent)
        return;
    if (!wifiPortCnfg.wifiNw.ssId[0]) {
        ProcPhStateChange(PH_STATE_WIFI_NOT_CNFG);
        return;
    }
    // The WiFiConnected entry copies pendingNw back over the saved network, so it has to be loaded
    // before reconnecting; otherwise an older pending network would replace the stored one.
    wifiPortInfo.pendingNw = wifiPortCnfg.wifiNw;
    ProcPhStateChange(PH_STATE_WIFI_CONNECTING);
}

void HandleNotCnfgOrNotConnected()
{
    if (WiFiDisabledGoWired())
        return;
    AdapterAbsentFirst();
    JoinCheck();
}

void HandleDisConnecting()
{
    // The connection has to be down before anything else happens, even when Wi-Fi was switched
    // off: the change to the wired port waits for it.
    if (wifiPortInfo.connected || WiFiDisabledGoWired())
        return;
    AdapterAbsentFirst();
    if (wifiPortInfo.joinPending)
        JoinCheck();
    else
        ToNotConnectedOrNotCnfg();
}

void HandleConnecting()
{
    if (WiFiDisabledGoWired())
        return;
    if (!wifiPortInfo.adapterPresent) {
        StopHeldTimer(&wifiRespTimerId);
        ProcPhStateChange(PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
    }
    // A new join request during an attempt re-enters WiFiConnecting for the new network and
    // restarts the 20 s wait.
    JoinCheck();
    if (!wifiPortInfo.connected)
        return;
    StopHeldTimer(&wifiRespTimerId);
    // A scan flag left from before the join would make HandleUpdateCnfgCompWait take the scan wait
    // instead of registering.
    wifiPortInfo.scanFlag = 0;
    ProcPhStateChange(PH_STATE_WIFI_CONNECTED);
}

void HandleConnected()
{
    AdapterAbsentFirst();
    if (wifiPortInfo.connected)
        ProcPhStateChange(PH_STATE_WIFI_NW_CNFG);
}

void HandleScanCompWait()
{
    AdapterAbsentFirst();
    if (wifiPortInfo.scanFlag)
        return;
    // If the association survived the scan, the addresses are still in use and registering is
    // enough. Otherwise the network must be joined again.
    ProcPhStateChange(wifiPortInfo.connected ? PH_STATE_REGISTERING : PH_STATE_WIFI_CONNECTING);
}

void HandleNwDiscovery()
{
    if (lastNwState == NW_STATE_SUCCESS) {
        ProcPhStateChange(PH_STATE_IP_CONFLICT);
    } else if (lastNwState == NW_STATE_SYSTEM_FAILED) {
        uint8_t code[4];
        UiMsgPutU32(code, SYS_FAILED_NETWORK);
        SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_SYS_FAILED, UI_IE_NO_SUB, code, sizeof code);
        ProcPhStateChange(PH_STATE_ERROR);
        return;
    }
    // phState is read anew here. If Success has just moved the phone to IpConflict and the cable
    // is out, IpConflict is recorded as the state to resume from. Discovery is stopped for either
    // kind of link loss, since both restart network configuration later.
    uint8_t wifiLost = 0;
    if (!ChkNwLinkPresent((uint32_t)phState, &wifiLost))
        StopNwAndClearAddrInfo();
}

void HandleAutoCnfg()
{
    if (autoCnfg.provisioned == 1) {
        // Tone set and media QoS are renewed here because provisioning may have just changed
        // phoneCnfg and sipCnfg. The UI is then told to read all files, and registering waits
        // until the refresh is signalled.
        InitMediaLibTone((CptType_e)phoneCnfg.cptType);
        SetMediaQos(sipCnfg.rtp.tos);
        SendLocalItemToUI(MSG_TYPE_CONFIG, IE_CNFG_ALL_FILES, SUB_IE_CNFG_READ_FILE, nullptr, 0);
        ProcPhStateChange(PH_STATE_UPDATE_CNFG_COMP_WAIT);
        return;
    }
    uint8_t wifiLost = 0;
    if (!ChkNwLinkPresent((uint32_t)phState, &wifiLost)) {
        AbortAutoCnfg();
        if (wifiLost)
            StopNwAndClearAddrInfo();
    }
}

void HandleUpdateCnfgCompWait()
{
    uint8_t wifiLost = 0;
    if (!ChkNwLinkPresent((uint32_t)phState, &wifiLost)) {
        AbortAutoCnfg();
        if (wifiLost)
            StopNwAndClearAddrInfo();
    }
    // A scan still in progress postpones registration: WiFiScanCompWait leads to Registering once
    // the scan is over.
    if (phoneInfo[PH_INFO_MODELS_REFRESHED] == 1)
        ProcPhStateChange(wifiPortInfo.scanFlag ? PH_STATE_WIFI_SCAN_COMP_WAIT : PH_STATE_REGISTERING);
}

void HandleRegistering()
{
    // Tested before the trunk, so a request for new provisioning wins even if registration has
    // succeeded in the same pass.
    if (ChkSipLibAutoConfigReq() == 1) {
        ProcPhStateChange(PH_STATE_AUTO_CNFG);
        return;
    }
    if (ChkSipLibTrunkIsActive() == 1) {
        ProcPhStateChange(PH_STATE_RUNNING);
        return;
    }
    uint8_t wifiLost = 0;
    if (!ChkNwLinkPresent((uint32_t)phState, &wifiLost)) {
        SendSipLibUnregisterRequest();
        if (wifiLost)
            StopNwAndClearAddrInfo();
    }
}

void ReportRegistrationBack()
{
    // During a mature call the LEDs are left alone, as they may be showing that call.
    if (GetCallFsmState() != CALLFSM_STATE_MATURE)
        SetAllLedOff();
    SendServerConnectivity(0);
    SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_REG_RESTORED, UI_IE_NO_SUB, nullptr, 0);
    connectionBreakFlag = 0;
}

// Losing the trunk has two outcomes. Without a mature call the phone unregisters and returns to
// Registering. With one it stays in Running, so the call is not cut, and the UI is told once. If
// the trunk is still down when the call ends, the next pass takes the first path;
// connectionBreakFlag stays set, so the restored message goes out when Running next sees an active
// trunk.
void HandleRunning()
{
    uint8_t connectionBreak = 0;
    if (!SIPLib_IsTrunkActive(0, &connectionBreak)) {
        if (GetCallFsmState() != CALLFSM_STATE_MATURE) {
            StopCallAndUnregister();
            ProcPhStateChange(PH_STATE_REGISTERING);
            return;
        }
        if (!connectionBreakFlag) {
            connectionBreakFlag = 1;
            SendServerConnectivity(1);
        }
    } else if (connectionBreak) {
        DebugPrint(DBG_SYS_ERR, "connectionBreak found \n");
        ReportRegistrationBack();
    } else if (connectionBreakFlag) {
        ReportRegistrationBack();
    }
    uint8_t wifiLost = 0;
    if (!ChkNwLinkPresent((uint32_t)phState, &wifiLost)) {
        StopCallAndUnregister();
        connectionBreakFlag = 0;
        if (wifiLost)
            StopNwAndClearAddrInfo();
    }
}

// Resumes as late in the sequence as the lost state allows. Running goes back to Registering
// because its handler unregistered when the link failed. UpdateCnfgCompWait skips its wait if the
// refresh arrived while the cable was out. IpConflict repeats the whole network configuration.
void HandleLanLinkDown()
{
    if (lanEthLinkPresentFlag != 1)
        return;
    switch (prevPhStateBeforeLinkDown) {
    case PH_STATE_NW_DISCOVERY:
        ProcPhNwCnfgHandler();
        break;
    case PH_STATE_AUTO_CNFG:
        ProcPhStateChange(PH_STATE_AUTO_CNFG);
        break;
    case PH_STATE_UPDATE_CNFG_COMP_WAIT:
        ProcPhStateChange(phoneInfo[PH_INFO_MODELS_REFRESHED] == 1 ? PH_STATE_REGISTERING
                                                                   : PH_STATE_UPDATE_CNFG_COMP_WAIT);
        break;
    case PH_STATE_REGISTERING:
    case PH_STATE_RUNNING:
        ProcPhStateChange(PH_STATE_REGISTERING);
        break;
    case PH_STATE_IP_CONFLICT:
        ProcPhStateChange(PH_STATE_NW_CNFG);
        break;
    default:
        DebugPrint(DBG_SYS_ERR, "Invalid PrevPhState-%d \n", (int)prevPhStateBeforeLinkDown);
        break;
    }
}

void HandleIpConflict()
{
    uint8_t wifiLost = 0;
    if (!ChkNwLinkPresent((uint32_t)phState, &wifiLost))
        return;
    if (phoneInfo[PH_INFO_IP_CHECK_DONE] == 1)
        return;
    // Set before the check so that later passes do not repeat it. On a conflict the phone stays in
    // this state, and the timer clears the flag every 40 units, or 4 s, for a new check.
    phoneInfo[PH_INFO_IP_CHECK_DONE] = 1;
    if (IpPresentInNetwork()) {
        StopHeldTimer(&ipRecheckTimerId);
        TimerConf_t conf = { 40, 0, TIMER_PERIODIC, IpRecheckTimerCallBack };
        if (!StartTimer(conf, &ipRecheckTimerId)) {
            ipRecheckTimerId = TIMER_INDEX_NONE;
            DebugPrint(DBG_SYS_ERR, "Failed to start ipRecheckTimer\n");
        }
        return;
    }
    // The address is free, so rechecking ends before the state is left; the periodic timer would
    // otherwise keep clearing the flag in later states.
    StopHeldTimer(&ipRecheckTimerId);
    if (IsPhAutoCnfgServerKnown()) {
        ProcPhStateChange(PH_STATE_AUTO_CNFG);
    } else {
        SendPhNwCode(PH_NW_CODE_NO_SERVER);
        ProcPhStateChange(PH_STATE_ERROR);
    }
    StartIpMonitor();
}

// A wired phone has no way out from here and waits for an outside input such as a menu exit or a
// PBX command. With Wi-Fi, a missing adapter or lost connection ends the error, and reconnecting
// leads through the full network configuration again.
void HandleError()
{
    if (!IsPhWiFiEnabled())
        return;
    if (!wifiPortInfo.adapterPresent) {
        ProcPhStateChange(PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
    } else if (!wifiPortInfo.connected) {
        StopNwAndClearAddrInfo();
        ProcPhStateChange(PH_STATE_WIFI_CONNECTING);
    }
}

// Indexed by phState without a further check, so each state needs an entry at its own number.
// ProcPhFsm brings the index into range before the call.
void (*const kHandlers[PH_STATE_MAX])() = {
    HandleDongleNotConnected,    HandleNotCnfgOrNotConnected, HandleNotCnfgOrNotConnected,
    HandleDisConnecting,         HandleConnecting,            HandleConnected,
    HandleScanCompWait,          ProcPhNwCnfgHandler,         ProcPhNwCnfgHandler,
    HandleNwDiscovery,           HandleAutoCnfg,              HandleUpdateCnfgCompWait,
    HandleRegistering,           HandleRunning,               HandleLanLinkDown,
    HandleIpConflict,            HandleError,
};

}  // namespace

int IsPhWiFiEnabled(void)
{
    return wifiPortCnfg.wifiEnableFlag == 1;
}

void SendPhNwCode(uint32_t code)
{
    uint8_t data[4];
    UiMsgPutU32(data, code);
    SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_NETWORK, UI_IE_NO_SUB, data, sizeof data);
}

// The first data byte tells which block follows under this element: 0 for addresses, while
// ProcPhNwCnfgHandler sends another with 2. The block starts at byte 1, so serverAddr, at offset
// 116, is found at byte 117 of the 225.
void SetPhAddrItem(LocalMsg_t *item, const PhAddrInfo_t *block)
{
    item->msgType = MSG_TYPE_CONFIG;
    item->ie = IE_CNFG_SYSTEM_INFO;
    item->subIe = SUB_IE_CNFG_SET;
    item->length = ADDR_ITEM_LEN;
    item->data[0] = 0;
    memcpy(item->data + 1, block, sizeof *block);
}

// May be called with no timer held. The index is reset every time, so a second call cannot stop
// the same index again.
void StopHeldTimer(uint32_t *index)
{
    if (*index != TIMER_INDEX_NONE)
        StopTimer(*index);
    *index = TIMER_INDEX_NONE;
}

const char *GetPhStateName(uint32_t state)
{
    return state < PH_STATE_MAX ? kStateNames[state] : "NoState";
}

void InitPhoneInfo(void)
{
    memset(phoneInfo, 0, sizeof phoneInfo);
}

uint32_t GetPhoneState(void)
{
    return (uint32_t)phState;
}

void ProcPhStateChange(uint32_t state)
{
    DebugPrint(DBG_SYS_INFO, "PhState changed %s to %s \n", GetPhStateName((uint32_t)phState), GetPhStateName(state));
    // Detects nested changes. If entering Registering raises the count to 6 and its entry actions
    // move on to Error, the inner call raises it to 7 and sets phState. Back here 7 differs from
    // 6, so Registering is not written over Error.
    uint32_t before = ++stateChanges;
    RunEntryActions(state);
    /* A state the entry actions moved on to stands (a first SIP stack
     * failure ends in Error). */
    if (stateChanges == before)
        phState = (int)state;
}

void ProcPhFsm(void)
{
    // This assignment does not go through ProcPhStateChange, so no entry actions run; the NwCnfg
    // handler is called directly.
    if (phState < 0 || phState >= PH_STATE_MAX)
        phState = PH_STATE_NW_CNFG;
    // One handler per pass. A state it changes to gets its own handler on the next pass, though
    // its entry actions have already run.
    kHandlers[phState]();
    /* What the signals noted; the states react on the next pass. */
    ProcPhSignalEvents();
}

void StartLanEthLinkTimer(void)
{
    // Each entry into NwCnfg comes here, so the old timer is stopped first to keep a single one
    // running. At 50 units the link is sampled every 5 s, and a pulled cable can go unnoticed for
    // that long.
    StopHeldTimer(&lanEthLinkTimerId);
    TimerConf_t conf = { 50, 0, TIMER_PERIODIC, LanEthLinkTimerCallBack };
    if (!StartTimer(conf, &lanEthLinkTimerId)) {
        lanEthLinkTimerId = TIMER_INDEX_NONE;
        DebugPrint(DBG_SYS_ERR, "Failed to start lanEthLinkTimer\n");
    }
}

void StopLanEthLinkTimer(void)
{
    StopHeldTimer(&lanEthLinkTimerId);
    // With sampling stopped, an old "no link" value would never be corrected, so the link counts
    // as present again.
    lanEthLinkPresentFlag = 1;
}

// The call is ended while the phone is still registered; the LEDs go off last.
void StopCallAndUnregister(void)
{
    SoftDisConnectCall();
    SendSipLibUnregisterRequest();
    SetAllLedOff();
}

void StopNwAndClearAddrInfo(void)
{
    NW_StopDiscovery();
    PhAddrInfo_t block;
    WanPortInfo_t wan;
    FillAddrMacs(&block, &wan);
    static LocalMsg_t item;
    memset(&item, 0, sizeof item);
    SetPhAddrItem(&item, &block);
    PrepareAndSendLocalMsgToUI(&item, 1);
}

// Returns 0 after it has already changed the state, which leaves the caller only its clean-up.
// wifiLost is set for Wi-Fi alone and never cleared, so callers start it at 0; null is accepted.
// The difference matters: Wi-Fi reconnects through full network configuration, so addresses are
// dropped, whereas a wired phone can resume in AutoCnfg or Registering with the addresses it has.
int ChkNwLinkPresent(uint32_t state, uint8_t *wifiLost)
{
    if (IsPhWiFiEnabled()) {
        if (wifiPortInfo.adapterPresent && wifiPortInfo.connected)
            return 1;
        ProcPhStateChange(wifiPortInfo.adapterPresent ? PH_STATE_WIFI_CONNECTING : PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
        if (wifiLost)
            *wifiLost = 1;
        return 0;
    }
    if (lanEthLinkPresentFlag == 1)
        return 1;
    prevPhStateBeforeLinkDown = state;
    ProcPhStateChange(PH_STATE_LAN_LINK_DOWN);
    return 0;
}

void ProcPhNwCnfgHandler(void)
{
    uint32_t type = IsPhWiFiEnabled() ? wifiPortCnfg.nwConnectionType : nwCnfg.nwConnectionType;
    // Static is the default, so a connection type that is neither DHCP nor PPPoE is treated as
    // static.
    uint32_t code = PH_NW_CODE_STATIC;
    if (type == NW_CONN_DHCP)
        code = PH_NW_CODE_DHCP;
    else if (type == NW_CONN_PPPOE)
        code = nwCnfg.pppoeUserId[0] && nwCnfg.pppoePassword[0] ? PH_NW_CODE_PPPOE : PH_NW_CODE_PPPOE_NO_USER;
    // PPPoE needs both user id and password. If either is empty, the phone stops in Error before
    // discovery is started.
    if (code == PH_NW_CODE_PPPOE_NO_USER) {
        SendPhNwCode(code);
        ProcPhStateChange(PH_STATE_ERROR);
        return;
    }
    static LocalMsg_t items[3];
    memset(items, 0, sizeof items);
    items[0].msgType = MSG_TYPE_SYSINFO;
    items[0].ie = IE_SYSINFO_NETWORK;
    items[0].subIe = UI_IE_NO_SUB;
    items[0].length = 4;
    UiMsgPutU32(items[0].data, code);
    PhAddrInfo_t block;
    WanPortInfo_t wan;
    FillAddrMacs(&block, &wan);
    SetPhAddrItem(&items[1], &block);
    items[2].msgType = MSG_TYPE_CONFIG;
    items[2].ie = IE_CNFG_SYSTEM_INFO;
    items[2].subIe = SUB_IE_CNFG_SET;
    // The block is the kind byte 2 followed by 70 zero bytes, so the UI receives it empty at the
    // start of each network configuration.
    items[2].length = REG_BLOCK_ITEM_LEN;
    items[2].data[0] = 2;
    PrepareAndSendLocalMsgToUI(items, 3);
    ProcPhStateChange(PH_STATE_NW_DISCOVERY);
}

// Looks in the same order as SetPrimaryServer: an address from the WAN port record first, then the
// one configured for the active port. The two must stay in step, or a run could start with an
// empty address.
int IsPhAutoCnfgServerKnown(void)
{
    WanPortInfo_t wan;
    memset(&wan, 0, sizeof wan);
    NW_GetWanPortInfo(&wan);
    if (wan.httpServerAddr[0])
        return 1;
    return (IsPhWiFiEnabled() ? wifiPortCnfg.httpSecServerAddr[0] : nwCnfg.httpSecServerAddr[0]) != 0;
}

namespace {

/* Copies a MAC text without its colons. */
void StripColons(char *out, size_t outSize, const char *mac)
{
    size_t n = 0;
    // "00:1A:2B" becomes "001A2B". The bound keeps one byte for the terminator and cuts longer
    // texts, so outSize must be at least 1.
    for (const char *p = mac; *p && n + 1 < outSize; p++)
        if (*p != ':')
            out[n++] = *p;
    out[n] = 0;
}

void SetPrimaryServer()
{
    WanPortInfo_t wan;
    memset(&wan, 0, sizeof wan);
    NW_GetWanPortInfo(&wan);
    char addr[NW_HTTP_ADDR_LEN] = {};
    unsigned long port;
    unsigned char kind;
    if (wan.httpServerAddr[0]) {
        memcpy(addr, wan.httpServerAddr, sizeof addr - 1);
        port = wan.httpServerPort;
        // The address comes from the WAN record in both cases; the kind only tells whether the
        // wired configuration holds a server address of its own.
        kind = nwCnfg.httpServerAddr[0] ? AUTO_CNFG_SERVER_FROM_LIST : AUTO_CNFG_SERVER_FROM_NETWORK;
    } else {
        const bool wifi = IsPhWiFiEnabled();
        memcpy(addr, wifi ? wifiPortCnfg.httpSecServerAddr : nwCnfg.httpSecServerAddr, sizeof addr - 1);
        port = wifi ? wifiPortCnfg.httpSecServerPort : nwCnfg.httpSecServerPort;
        kind = AUTO_CNFG_SERVER_CONFIGURED;
    }
    SetAutoCnfgPrimaryServer(addr, &port, kind);
}

}  // namespace

// Gathers the phone's identity, sets the server order and starts the run. The server list has to
// be ready before StartAutoCnfg. The state is not changed here, so callers outside the AutoCnfg
// entry stay where they are.
void StartPhoneAutoCnfg(void)
{
    AutoCnfg_t req;
    memset(&req, 0, sizeof req);
    snprintf(req.type, sizeof req.type, "TK430");
    if (sysFailFlag == 1) {
        DebugPrint(DBG_SYS_ERR, "Failed to Init System Send V01R00 \n");
        snprintf(req.sysVer, sizeof req.sysVer, "V01R00");
    } else {
        // Numbers are padded to two digits: version 1, revision 5 is sent as "V01R05".
        snprintf(req.sysVer, sizeof req.sysVer, "V%02dR%02d", PHONE_FIRMWARE_VERSION, PHONE_FIRMWARE_REVISION);
    }
    char mac[NW_MAC_LEN] = {};
    NW_GetProductMacAddress(mac);
    StripColons(req.mac, sizeof req.mac, mac);
    snprintf(req.langVer, sizeof req.langVer, "V%02dR%02d", languageStrCnfg.version, languageStrCnfg.revision);
    // "0" is the value sent when no server MAC has been stored.
    char serverMac[NW_MAC_LEN] = "0";
    ReadServerMacAddrCnfg(serverMac);
    serverMac[sizeof serverMac - 1] = 0;
    StripColons(req.serMac, sizeof req.serMac, serverMac);
    SetPrimaryServer();
    PreparePreferedAutoCnfgServerList();
    StartAutoCnfg(&req);
}

void SetPhoneCnfgRefreshed(void)
{
    phoneInfo[PH_INFO_MODELS_REFRESHED] = 1;
}

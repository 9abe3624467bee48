/*
 * Supplies link-time substitutes for the modules the core calls, so the core's tests run without a
 * DSP, network, Wi-Fi or SIP stack. Many of the functions append one formatted line to
 * fakeLinks.calls through Note, and tests compare those lines in call order. Others return a field
 * of fakeLinks that the test sets beforehand, a fixed value, or nothing at all. The fakes run no
 * state machine, so posting an event changes no state by itself. Hex and ToHex turn byte buffers
 * into readable text and back for the tests.
 */
#include "FakeLinks.h"

#include <sys/ipc.h>

#include <cstdio>
#include <cstring>

#include "common/UiMsg.h"
#include "core/CoreLinks.h"
#include "core/PhoneMain.h"

// The one record shared by the fakes and the tests. Calls pile up in it until Reset assigns a
// fresh object, which also restores the default results.
FakeLinks fakeLinks;

// Lives outside FakeLinks, so Reset leaves it alone; a test that changes it must put it back.
uint8_t ringMuteFlag;

extern "C" {
uint8_t IsPhoneHandSetOffHook(void) { return 0; }
int PostEvCallFsm(CallEv_t *ev)
{
    // Only the first four raw bytes are logged, two lower-case digits each: 01 02 00 ff becomes
    // "010200ff".
    std::string d;
    for (int i = 0; i < 4; i++) {
        char b[4];
        snprintf(b, sizeof b, "%02x", ev->data.raw[i]);
        d += b;
    }
    Note("PostEvCallFsm %u %s", ev->type, d.c_str());
    return 1;
}
uint32_t GetCallFsmState(void) { return fakeLinks.callFsmState; }
uint32_t GetCallFsmCallType(void) { return fakeLinks.callType; }
void SetCallFsmDigitAck(uint8_t f) { Note("SetCallFsmDigitAck %u", f); }
void StopRingTest(uint8_t a) { Note("StopRingTest %u", a); }
void DisConnectRoomMointerCall(void) { Note("DisConnectRoomMointerCall"); }
void SetPhAudioPath(uint32_t p) { Note("SetPhAudioPath %u", p); }
void DispatchHookEvent(uint8_t e, uint8_t k, uint8_t d) { Note("DispatchHookEvent %u %u %u", e, k, d); }
void ProcessRingerPara(RingerCnfg_t *r, uint8_t a, uint8_t b)
{
    Note("ProcessRingerPara tune %u vol %u sel %u alert %u nvol %u %u %u", r->internalCallTune, r->ringerVol,
         r->ringerSelection, r->alertTune, r->notificationVol, a, b);
}
void ProcMenuAccessRequest(void) { Note("ProcMenuAccessRequest"); }
void PlayAlertTone(void) { Note("PlayAlertTone"); }
void ProcDialToneSignal(uint8_t v) { Note("ProcDialToneSignal %u", v); }
// Not logged; a test makes media start-up fail by clearing mediaInitOk.
int InitMediaLib(void) { return fakeLinks.mediaInitOk; }
int InitSipLib(void) { return 1; }
void ProcSipLibTask(void) {}
void InitCallFsm(void) {}
void ProcCallFsm(void) {}
void InitPbxHooks(void) {}
void ProcMediaLibTask(void) {}
void SetMediaLibHeadSetFlag(uint8_t f) { Note("SetMediaLibHeadSetFlag %u", f); }
void SetMediaLibDebugPara(const char *, uint16_t port, uint8_t vopp, uint8_t en)
{
    Note("SetMediaLibDebugPara %u %u %u", port, vopp, en);
}
void SetMediaLibVolume(uint32_t p, uint8_t t, uint8_t r) { Note("SetMediaLibVolume %u %u %u", p, t, r); }
// Only the receive volume is filled in, and only for a non-null pointer. The path and transmit
// outputs stay as the caller left them.
int GetMediaLibAudioPath(uint32_t *, uint8_t *, uint8_t *rx)
{
    if (rx)
        *rx = fakeLinks.mediaVolume;
    return fakeLinks.audioPathActive;
}
void IncrementMediaLibVolume(void) { Note("IncrementMediaLibVolume"); }
void DecrementMediaLibVolume(void) { Note("DecrementMediaLibVolume"); }
void SetMediaDtmfTonePlayFlag(uint8_t f) { Note("SetMediaDtmfTonePlayFlag %u", f); }
void SetSipLibDebugPara(uint8_t on) { Note("SetSipLibDebugPara %u", on); }
void SendAddBuddyListInfo(const uint8_t *) { Note("SendAddBuddyListInfo"); }
void SendRemoveBuddyListInfo(const uint8_t *) { Note("SendRemoveBuddyListInfo"); }
void SendAllBuddyListInfo(void) { Note("SendAllBuddyListInfo"); }
void SendAddBlfListInfo(const BlfSubInfo_t *) { Note("SendAddBlfListInfo"); }
void SendRemoveBlfListInfo(const BlfSubInfo_t *) { Note("SendRemoveBlfListInfo"); }
// The callback is dropped, so no network state change ever arrives from here.
int NW_Init(NwStateCallBack_t, const char *host) { Note("NW_Init %s", host); return fakeLinks.nwInitOk; }
int NW_SetInterfaceName(const char *n)
{
    Note("NW_SetInterfaceName %s", n);
    return 1;
}
void NW_StopDiscovery(void) { Note("NW_StopDiscovery"); }
int NW_GetProductMacAddress(char *out)
{
    // The caller's buffer must hold 18 bytes, room for a 17-character MAC such as
    // "00:11:22:33:44:55" and its terminator. A longer productMac is cut, and a shorter one is
    // followed by zeros.
    memset(out, 0, 18);
    snprintf(out, 18, "%s", fakeLinks.productMac.c_str());
    return 1;
}
void NW_ProcLeaseEvents(void) {}
void InitWiFiPort(void) {}
void StartWiFiStatusTimer(void) { Note("StartWiFiStatusTimer"); }
uint8_t IsWiFiDongleConnected(void) { return 0; }
void SetWiFiPendingNw(const WifiNwCnfg_t *) {}
void ProcWiFiPortParaChng(uint8_t t, WiFiPortCnfg_t *) { Note("ProcWiFiPortParaChng %u", t); }
void ProcWiFiScanReqest(void) { Note("ProcWiFiScanReqest"); }
void ProcWiFiJoinRequest(const WifiNwCnfg_t *nw) { Note("ProcWiFiJoinRequest %s", nw->ssId); }
void ProcWiFiDisConnectRequest(void) { Note("ProcWiFiDisConnectRequest"); }
void ProcWiFiConnectRequest(void) { Note("ProcWiFiConnectRequest"); }
void ProcWiFiCancelRequest(uint8_t w) { Note("ProcWiFiCancelRequest %u", w); }
int PostEvAutoCnfg(AutoCnfgEv_t *ev)
{
    // Clearing comes before the log line, so a refused event is recorded as "PostEvAutoCnfg 0 0 0
    // 0" and the caller's own copy is wiped too. Code that reads the event after a refusal shows
    // up this way.
    if (!fakeLinks.autoCnfgPostOk)
        memset(ev, 0, sizeof *ev); /* as the refusing queue does */
    Note("PostEvAutoCnfg %u %u %u %u", ev->type, ev->data[0], ev->data[1], ev->data[2]);
    return fakeLinks.autoCnfgPostOk;
}
unsigned long InitAutoCnfg(void) { return 1; }
void ProcAutoCnfgFsm(void) {}
void SendAutoCnfgLocalErrToUI(uint32_t ie, uint32_t childIe) { Note("SendAutoCnfgLocalErrToUI %u %u", ie, childIe); }
uint32_t GetAutoCnfgState(void) { return fakeLinks.autoCnfgState; }
void ChangeAutoCnfgState(uint32_t s) { Note("ChangeAutoCnfgState %u", s); }
void SetFileRequestFlag(uint32_t f) { Note("SetFileRequestFlag %u", f); }
}

// Anything that is not a hex digit is skipped, so "01 02:ff" gives three bytes.
std::vector<uint8_t> Hex(const std::string &hex)
{
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : hex)
        if (isxdigit((unsigned char)c))
            digits += c;
    // Testing i + 1 keeps an empty string out of the loop, and an odd last digit is dropped: "abc"
    // gives just ab.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back((uint8_t)std::stoul(digits.substr(i, 2), nullptr, 16));
    return out;
}

// Lower case without separators, so the result can be compared directly with a literal; an empty
// vector gives an empty string.
std::string ToHex(const std::vector<uint8_t> &bytes)
{
    std::string s;
    char b[4];
    for (uint8_t v : bytes) {
        snprintf(b, sizeof b, "%02x", v);
        s += b;
    }
    return s;
}

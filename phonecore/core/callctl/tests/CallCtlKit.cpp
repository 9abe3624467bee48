#include "CallCtlKit.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "config/DeviceCnfgStore.h"
#include "core/PbxStore.h"
#include "core/SysTimer.h"

namespace callctltest {

Libs libs;

// Returns the recorded calls that begin with prefix, in the order they were made. Searching
// backwards from position 0 can match only at the start of the line.
std::vector<std::string> Libs::With(const std::string &prefix) const
{
    std::vector<std::string> out;
    for (const std::string &c : calls)
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

// Compares the whole line, arguments included; With is the one for a partial match.
bool Libs::Has(const std::string &call) const
{
    for (const std::string &c : calls)
        if (c == call)
            return true;
    return false;
}

void Note(const char *fmt, ...)
{
    char line[512];
    va_list ap;
    va_start(ap, fmt);
    // A line longer than 511 characters is cut, which matters when a test compares a long body.
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    libs.calls.push_back(line);
}

// Puts configuration, timers, media state and phone paths back before InitCallFsm, so that nothing
// from an earlier test shows through.
void CallCtlTest::SetUp()
{
    libs.Reset();
    actest::links.Reset();
    memset(sysTimer, 0, sizeof sysTimer);
    ringerCnfg = RingerCnfg_t{};
    // The tunes differ from each other, so a test can tell which one was picked.
    ringerCnfg.internalCallTune = 3;
    ringerCnfg.alarmCallTune = 5;
    ringerCnfg.ringerVol = 6;
    autoAnswer = AutoAnswerCnfg_t{};
    accessoriesCnfg = AccessoriesCnfg_t{};
    ringMuteFlag = 0;
    // Set directly, without freeing anything in the media library: 255 means no session.
    mediaSessionId = 255;
    mediaChannelAllocated = 0;
    SetPhoneHandSetOnHook();
    SetPhAudioPath(PH_AUDIO_NONE);
    ForgetReleasedPath();
    InitPbxHooks();
    InitCallFsm();
    ProcFreeCall(0); // what an earlier case left of the call

    // Cleared last, together with the GUI items that Ui takes and drops, so a test sees only what
    // it causes itself.
    libs.calls.clear();
    Ui();
}

// Handles events until the queue is empty, including those posted on the way. The limit of 64
// keeps events that go on posting others from hanging the test.
void CallCtlTest::Run()
{
    for (int i = 0; i < 64 && callEvQueue.readIndex != callEvQueue.writeIndex; i++)
        ProcCallFsm();
}

// Posts a copy and runs the queue before returning, so the caller's event need not outlive the
// call.
void CallCtlTest::Post(const CallEv_t &ev)
{
    static CallEv_t copy;
    copy = ev;
    PostEvCallFsm(&copy);
    Run();
}

namespace {

// Returns the same static event each time, wiped and given its type. The reference is good until
// the next call, so a helper must post it before another one is filled.
CallEv_t &Fresh(uint32_t type)
{
    static CallEv_t ev;
    memset(&ev, 0, sizeof ev);
    ev.type = type;
    return ev;
}

}  // namespace

// The PBX text becomes the body of the INVITE. The connection id stays 0 from Fresh.
void CallCtlTest::Offer(const std::string &pbxText)
{
    CallEv_t &ev = Fresh(CALL_EV_SIP_OFFER);
    snprintf(ev.data.offer.body, sizeof ev.data.offer.body, "%s", pbxText.c_str());
    Post(ev);
}

void CallCtlTest::Key(uint32_t type, uint8_t key, uint8_t keyType)
{
    CallEv_t &ev = Fresh(type);
    ev.data.keyEv.keyType = keyType;
    ev.data.keyEv.key = key;
    Post(ev);
}

// The data must fit into featureEv.data, as its length is not checked here. An empty vector is
// skipped because its data pointer may be null.
void CallCtlTest::Feature(uint32_t feature, std::vector<uint8_t> data)
{
    CallEv_t &ev = Fresh(CALL_EV_FEATURE_KEY);
    ev.data.featureEv.feature = feature;
    if (!data.empty())
        memcpy(ev.data.featureEv.data, data.data(), data.size());
    Post(ev);
}

void CallCtlTest::Digits(const std::string &digits, uint8_t column)
{
    CallEv_t &ev = Fresh(CALL_EV_DTMF_KEY);
    // The digits are copied without a terminator; the zeroed event supplies it. They must end
    // before CALL_EV_DIGIT_COLUMN_AT, where the next line writes the column.
    memcpy(ev.data.raw, digits.data(), digits.size());
    ev.data.raw[CALL_EV_DIGIT_COLUMN_AT] = column;
    Post(ev);
}

// Answers the call with a two-way PCMU stream whose RTCP port follows its RTP port. The caller
// chooses just the address flag and the PBX text.
void CallCtlTest::Connect(uint8_t remoteAddrDiffers, const std::string &body)
{
    CallEv_t &ev = Fresh(CALL_EV_SIP_CONNECT);
    SIPLib_CallMediaInfo_t &m = ev.data.media;
    m.vocoder = SIPLIB_CODEC_PCMU;
    m.connMode = SIPLIB_CONN_SENDRECV;
    m.sdpPresent = 1;
    m.remoteAddrDiffers = remoteAddrDiffers;
    m.localRtpPort = 40000;
    m.localRtcpPort = 40001;
    snprintf(m.remoteRtpAddr, sizeof m.remoteRtpAddr, "127.0.0.7");
    snprintf(m.body, sizeof m.body, "%s", body.c_str());
    Post(ev);
}

void CallCtlTest::Release(uint32_t reason, uint16_t errorCode)
{
    CallEv_t &ev = Fresh(CALL_EV_SIP_RELEASE);
    ev.data.release.releaseReason = reason;
    ev.data.release.errorCode = errorCode;
    Post(ev);
}

// Ten timer steps make a second, so 2 seconds are 20 steps. The queue is run after each step, so
// what a timer posts is handled before time moves on.
void CallCtlTest::Seconds(int s)
{
    for (int i = 0; i < s * 10; i++) {
        StepSysTimerTable();
        Run();
    }
}

// Joins the items of all calls taken from the recorder into one list, losing the borders between
// calls but keeping their order.
std::vector<actest::UiItem> CallCtlTest::Ui()
{
    std::vector<actest::UiItem> items;
    for (const actest::UiCall &call : ui_.Take())
        items.insert(items.end(), call.begin(), call.end());
    return items;
}

// Returns the first match. A miss is recorded with ADD_FAILURE, which does not stop the test, so
// the caller must still check for null. The pointer leads into items, which has to outlive it.
const actest::UiItem *CallCtlTest::Find(const std::vector<actest::UiItem> &items, uint8_t type, uint8_t ie)
{
    for (const actest::UiItem &i : items)
        if (i.msgType == type && i.ie == ie)
            return &i;
    ADD_FAILURE() << "no GUI item " << int(type) << "/" << int(ie);
    return nullptr;
}

std::string AlertingCall(int answerMode, int callId, int priority)
{
    char text[128];
    snprintf(text, sizeof text, "100\n012%.2d\n01303\n004%d\n", callId, answerMode);
    std::string s = text;
    if (priority >= 0) {
        snprintf(text, sizeof text, "024%.2d\n", priority);
        s += text;
    }
    return s;
}

}  // namespace callctltest

using callctltest::libs;
using callctltest::Note;

// ---- recording SIP library ----------------------------------------------

extern "C" {

void SIPLib_Init(void) { Note("SIPLib_Init"); }
void SIPLIb_SetDebugCallback(const SipDebugHandler_t *) {}
void SIPLib_SetMediaPortHandler(const SipMediaPortHandler_t *) {}
void SIPLib_SetDebugLevel(const SipDebugLevel_t *l) { Note("SIPLib_SetDebugLevel %u", l->error); }
void SIPLib_Proc100msTask(void) {}
int SIPLib_ProcFreeRunningTask(void) { return 1; }
void SIPLib_SetDateCmdCallback(void (*)(char *)) { Note("SIPLib_SetDateCmdCallback"); }
void SIPLib_PowerOnConstructStack(void) { Note("SIPLib_PowerOnConstructStack"); }
void SIPLib_ProcStackDestruct(void) { Note("SIPLib_ProcStackDestruct"); }
void SIPLib_ProcReleaseResource(void) {}
// The test chooses the status, and with it whether ConstuctSipLibStack succeeds.
uint32_t SIPLib_GetStackMsg(uint32_t *status)
{
    *status = libs.stackStatus;
    return 1;
}
void SIPLib_SetSysIP(const char *a, const char *m) { Note("SIPLib_SetSysIP %s %s", a, m); }
void SIPLib_SetDnsIP(const char *p, const char *s) { Note("SIPLib_SetDnsIP %s %s", p, s); }
void SIPLib_DnsDomain(const char *d) { Note("SIPLib_DnsDomain %s", d); }
void SIPLib_SetTcpEnableFlag(uint8_t e) { Note("SIPLib_SetTcpEnableFlag %u", e); }
void SIPLib_SetTlsPara(uint8_t e, uint16_t p) { Note("SIPLib_SetTlsPara %u %u", e, p); }
void SIPLib_SetQos(uint8_t d) { Note("SIPLib_SetQos %u", d); }
void SIPLib_SetTimers(uint8_t a, uint8_t b, uint8_t c) { Note("SIPLib_SetTimers %u %u %u", a, b, c); }
void SIPLib_SetSupportedHeader(uint8_t r) { Note("SIPLib_SetSupportedHeader %u", r); }
void SIPLib_SetStartRtpPort(uint16_t p) { Note("SIPLib_SetStartRtpPort %u", p); }
void SIPLib_SetTCPNATKeepAlive(uint8_t e, uint8_t p) { Note("SIPLib_SetTCPNATKeepAlive %u %u", e, p); }
void SIPLib_SetUDPNATKeepAlive(uint8_t e, uint8_t p, uint32_t t) { Note("SIPLib_SetUDPNATKeepAlive %u %u %u", e, p, t); }
void SIPLib_SetTrunkEnableFlag(uint8_t t, uint8_t e) { Note("SIPLib_SetTrunkEnableFlag %u %u", t, e); }
void SIPLib_SetTrunkRegistrar(uint8_t t, const char *u, const char *r, uint16_t p)
{
    Note("SIPLib_SetTrunkRegistrar %u %s %s %u", t, u, r, p);
}
// The password parameter has no name and is left out of the record, so a test can check the user
// id only.
void SIPLib_SetTrunkAuth(uint8_t t, const char *u, const char *) { Note("SIPLib_SetTrunkAuth %u %s", t, u); }
void SIPLib_SetTrunkTimer(uint8_t t, uint16_t e, uint16_t s) { Note("SIPLib_SetTrunkTimer %u %u %u", t, e, s); }
void SIPLib_SetTrunkP2PFlag(uint8_t, uint8_t) {}
void SIPLib_SetTrunkTransport(uint8_t t, uint32_t x) { Note("SIPLib_SetTrunkTransport %u %u", t, x); }
void SIPLib_SetTrunkSrcAddrType(uint8_t, uint32_t) {}
void SIPLib_SetTrunkRinstanceFlag(uint8_t, uint8_t) {}
void SIPLib_SetOtherHeader(uint8_t t, const char *n, const char *v) { Note("SIPLib_SetOtherHeader %u %s %s", t, n, v); }
void SIPLib_SetTrunkCodecList(uint8_t t, uint8_t i, uint32_t c, uint8_t p)
{
    Note("SIPLib_SetTrunkCodecList %u %u %u %u", t, i, c, p);
}
void SIPLib_SetTrunkDtmfType(uint8_t t, uint32_t d) { Note("SIPLib_SetTrunkDtmfType %u %u", t, d); }
void SIPLib_SetTrunkSymmetricRTPFlag(uint8_t, uint8_t) {}
void SIPLib_SetTrunkHoldMethod(uint8_t, uint32_t) {}
void SIPLib_SetTrunkSendCliOption(uint8_t, uint8_t) {}
void SIPLib_SetTrunkSrtpMode(uint8_t t, uint32_t m) { Note("SIPLib_SetTrunkSrtpMode %u %u", t, m); }
void SIPLib_SetTrunkSrtpMediaType(uint8_t t, uint32_t m) { Note("SIPLib_SetTrunkSrtpMediaType %u %u", t, m); }
void SIPLib_ProcTrunkParaChange(uint8_t t) { Note("SIPLib_ProcTrunkParaChange %u", t); }
// Hands out the test's own trunk state, which drives both ChkSipLibAutoConfigReq and the
// once-a-second check.
int SIPLib_GetTrunkStatus(uint8_t, SipTrunkStatus_t *s)
{
    *s = libs.trunk;
    return 1;
}
int SIPLib_IsTrunkActive(uint8_t, uint8_t *) { return libs.trunk.status == 3; }
// Supplies the server address that FixRemoteAddr puts in place of 0.0.0.0.
uint16_t SIPLib_GetTrunkFinalDestAddr(uint8_t, SipTransportAddr_t *a)
{
    snprintf(a->addr, sizeof a->addr, "%s", libs.finalDest.c_str());
    a->port = 5060;
    return 5060;
}
// Gives out the queued messages oldest first; an empty queue returns 0, on which ProcSipLibTask
// stops.
int SIPLib_PollCallMsg(SIPLib_CallMsg_t *msg)
{
    if (libs.sipMsgs.empty())
        return 0;
    *msg = libs.sipMsgs.front();
    libs.sipMsgs.pop_front();
    return 1;
}
void SIPLib_MakeOgCall(uint8_t c, const SIPLib_OgCallPara_t *p)
{
    // Stored by value, because SendSipLibInviteRequest wipes and reuses its request at the next
    // call.
    libs.invites.push_back(*p);
    Note("SIPLib_MakeOgCall %u", c);
}
void SIPLib_SendRinging(uint8_t c) { Note("SIPLib_SendRinging %u", c); }
void SIPLib_AcceptCall(uint8_t c, const char *body) { Note("SIPLib_AcceptCall %u %s", c, body); }
void SIPLib_ReleaseCall(uint8_t c, uint16_t s) { Note("SIPLib_ReleaseCall %u %u", c, s); }
void SIPLib_RefuseOffer(uint8_t c) { Note("SIPLib_RefuseOffer %u", c); }
void SIPLib_SendReinvite(uint8_t c, uint32_t m) { Note("SIPLib_SendReinvite %u %u", c, m); }
void SIPLib_ReinviteAccept(uint8_t c, SIPLib_ConnMode_e m) { Note("SIPLib_ReinviteAccept %u %u", c, (unsigned)m); }
void SIPLib_ReinviteReject(uint8_t c, uint16_t code) { Note("SIPLib_ReinviteReject %u %u", c, code); }
int SIPLib_SendInfoMsg(const SIPLib_InfoMsg_t *m)
{
    // Also kept by value, since the sender's message is static and is overwritten by the next
    // INFO.
    libs.infos.push_back(*m);
    Note("SIPLib_SendInfoMsg %u %s", m->infoType, m->body);
    return 1;
}

// The phone state machine's entries the call machine and the PBX texts use.
void ProcPhStateChange(uint32_t s) { Note("ProcPhStateChange %u", s); }
// Recorded only, so a PBX text that asks for reconfiguration changes nothing in the test.
void ProcRecnfgMsgType(uint8_t cmd) { Note("ProcRecnfgMsgType %u", cmd); }

}  // extern "C"

/* The daemon's side of the SIP client library: stack set-up, trunk 0's
 * registration, its watch for the GUI, call messages into call events and
 * one wrapper per request the call machine sends. */
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "common/IeCnfg.h"
#include "common/UiMsg.h"
#include "config/AutoCnfg.h"
#include "config/PhoneCnfgStore.h"
#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/SysTimer.h"
#include "core/UiBridge.h"
#include "pbx/PbxCmd.h"
#include "siplib/LogKinds.h"

// What the GUI was last told about the registration. An empty sipId means SetSipLibTrunkPara has
// not run yet, and holds back the check in SipLib100msTimerCallback.
SipRegInfo_t sipRegInfo;
// The status last worked out by ChkSipLibAutoConfigReq, kept so that the GUI is told of changes
// only.
uint32_t sipRegStatus = SIP_REG_NONE;
uint32_t sipLibTimerId = TIMER_INDEX_NONE;

namespace {

enum { TRUNK = 0, REG_NOT_REPORTED = 65535, REG_INFO_LEN = 71, REG_INFO_SELECTOR = 2 };
enum { TRUNK_REGISTERING = 1, TRUNK_FAILED = 2 };
enum { REASON_AUTH = 7, REASON_TIMEOUT = 9, REASON_OTHER = 16, REASON_NO_TLS = 17, MAX_FAILURES = 5 };
enum { DESTRUCT_ROUNDS = 50 };

// Counts timer calls from 0 to 9, to pick every tenth one for the registration check.
uint8_t regTicks;
SIPLib_CallMsg_t sipMsg;
CallEv_t sipEv;

int SipLogCallback(const char *line)
{
    DebugPrint(DBG_SIP, "%s", line);
    return 1;
}

// Lays out 71 bytes: selector at 0, user id from 1, server address from 26, port at 67 and expiry
// at 69. The offsets leave 25 bytes for the id and 41 for the address, so a longer field in
// SipRegInfo_t would run into the next one.
void SendRegInfoToUi()
{
    uint8_t d[REG_INFO_LEN] = {};
    d[0] = REG_INFO_SELECTOR;
    memcpy(d + 1, sipRegInfo.sipId, sizeof sipRegInfo.sipId);
    memcpy(d + 26, sipRegInfo.registrarServerAddr, sizeof sipRegInfo.registrarServerAddr);
    UiMsgPutU16(d + 67, sipRegInfo.registrarServerPort);
    UiMsgPutU16(d + 69, sipRegInfo.registrationTime);
    SendLocalItemToUI(MSG_TYPE_CONFIG, IE_CNFG_SYSTEM_INFO, SUB_IE_CNFG_SET, d, sizeof d);
}

void CopyText(char *dst, size_t size, const char *src)
{
    // A null source gives an empty text. A long one is cut, and the result is terminated either
    // way.
    snprintf(dst, size, "%s", src ? src : "");
}

/* Media information with a missing remote address pointed at the server. */
void FixRemoteAddr(SIPLib_CallMediaInfo_t *m)
{
    // The match is on the exact text; any other address, even an empty one, is kept.
    if (strcmp(m->remoteRtpAddr, "0.0.0.0") != 0)
        return;
    SipTransportAddr_t dest;
    memset(&dest, 0, sizeof dest);
    SIPLib_GetTrunkFinalDestAddr(TRUNK, &dest);
    // Copies the full size of the target field, so dest.addr must be at least as large. The next
    // line ends the text if it was cut.
    memcpy(m->remoteRtpAddr, dest.addr, sizeof m->remoteRtpAddr);
    m->remoteRtpAddr[sizeof m->remoteRtpAddr - 1] = 0;
}

/* The call event of a SIP library message; CALL_EV_NONE for none. */
uint32_t EventOf(const SIPLib_CallMsg_t &msg, CallEv_t *ev)
{
    switch (msg.type) {
    case SIPLIB_CALLMSG_INVITE:
        ev->data.offer = msg.payload.icCall;
        return CALL_EV_SIP_OFFER;
    case SIPLIB_CALLMSG_ACCEPT:
    case SIPLIB_CALLMSG_MEDIA_CONNECT:
    case SIPLIB_CALLMSG_REINVITE_RECEIVED:
    case SIPLIB_CALLMSG_REINVITE_ACCEPTED:
        ev->data.media = msg.payload.media;
        FixRemoteAddr(&ev->data.media);
        // Four messages share the media copy and differ in the event alone. Both ACCEPT and
        // MEDIA_CONNECT become CALL_EV_SIP_CONNECT.
        return msg.type == SIPLIB_CALLMSG_REINVITE_RECEIVED   ? CALL_EV_SIP_MODIFY
               : msg.type == SIPLIB_CALLMSG_REINVITE_ACCEPTED ? CALL_EV_SIP_MODIFY_COMPLETE
                                                              : CALL_EV_SIP_CONNECT;
    case SIPLIB_CALLMSG_OUTOFF_DIALOG_INFOMSG:
        ev->data.info = msg.payload.infoInd;
        return CALL_EV_SIP_INFO;
    case SIPLIB_CALLMSG_REINVITE_CANCELLED:
    case SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL:
    case SIPLIB_CALLMSG_REINVITE_MSG_SEND_FAIL:
        ev->data.raw[0] = msg.payload.raw[0];
        return msg.type == SIPLIB_CALLMSG_REINVITE_CANCELLED       ? CALL_EV_SIP_MODIFY_CANCELLED
               : msg.type == SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL ? CALL_EV_SIP_MODIFY_RESP_FAIL
                                                                   : CALL_EV_SIP_MODIFY_MSG_SEND_FAIL;
    case SIPLIB_CALLMSG_RELEASE:
        // Connection ids 0 and 1 are passed on; a release for a higher one is dropped.
        if (msg.payload.release.connId > 1)
            return CALL_EV_NONE;
        ev->data.release = msg.payload.release;
        return CALL_EV_SIP_RELEASE;
    case SIPLIB_CALLMSG_INFO_RESP:
        memcpy(ev->data.raw, msg.payload.raw, 12);
        return CALL_EV_SIP_INFO_MSG_RESP;
    default:
        return CALL_EV_NONE;
    }
}

}  // namespace

extern "C" {

// Starts the library, gives it its callbacks and starts its periodic timer. A timer failure is
// logged and returned as 0, but the rest of the set-up is still done.
int InitSipLib(void)
{
    SIPLib_Init();
    // Static, so the pointer handed over stays valid after this function returns.
    static const SipDebugHandler_t handler = { SipLogCallback };
    SIPLIb_SetDebugCallback(&handler);
    // The SIP library opens and closes RTP ports by calling the media library's functions
    // directly.
    static const SipMediaPortHandler_t ports = { Media_OpenLocalPort, Media_CloseLocalPort, Media_SetPortFarEnd };
    SIPLib_SetMediaPortHandler(&ports);
    TimerConf_t conf = { 1, 0, TIMER_PERIODIC, SipLib100msTimerCallback };
    int ok = StartTimer(conf, &sipLibTimerId);
    if (!ok)
        DebugPrint(DBG_CALL_ERR, "Failed to start h100mSecondTimer for Sip Client Library\n");
    SIPLib_SetDateCmdCallback(ProcRegRespCmdMsg);
    memset(&sipRegInfo, 0, sizeof sipRegInfo);
    regTicks = 0;
    return ok;
}

// Hands over the network and SIP settings, then builds the stack, so the stack starts with them.
// Returns 1 only when the library reports it as constructed.
int ConstuctSipLibStack(void)
{
    WanPortInfo_t info;
    memset(&info, 0, sizeof info);
    NW_GetWanPortInfo(&info);
    SIPLib_SetSysIP(info.ipAddr, info.subnetMask);
    SIPLib_SetTcpEnableFlag(1);
    // 5061 is the standard port for SIP over TLS. It is passed even when TLS is off.
    SIPLib_SetTlsPara(sipCnfg.transport == SIP_TRANSPORT_TLS ? 1 : 0, 5061);
    SIPLib_SetDnsIP(info.dnsAddr[0], info.dnsAddr[1]);
    SIPLib_DnsDomain(info.domainName);
    SIPLib_SetQos(sipCnfg.tos);
    // TLS runs over TCP, so it takes the TCP keep-alive together with plain TCP.
    if (sipCnfg.transport == SIP_TRANSPORT_UDP)
        SIPLib_SetUDPNATKeepAlive(sipCnfg.keepAliveEnableFlag, (uint8_t)sipCnfg.keepAliveTimer, 0);
    else
        SIPLib_SetTCPNATKeepAlive(sipCnfg.keepAliveEnableFlag, (uint8_t)sipCnfg.keepAliveTimer);
    SIPLib_SetTimers(sipCnfg.ProvisionalTimer, sipCnfg.InviteTimer, sipCnfg.GeneralRequestTimer);
    SIPLib_SetSupportedHeader(1);
    SIPLib_SetStartRtpPort(sipCnfg.rtp.port);
    // The second number is the codec's static RTP payload type. The loop below uses the table
    // position as list index, so PCMA goes in at 0 and G722 at 4.
    static const struct { uint32_t codec; uint8_t payload; } codecs[] = {
        { SIPLIB_CODEC_PCMA, 8 }, { SIPLIB_CODEC_PCMU, 0 }, { SIPLIB_CODEC_G729, 18 },
        { SIPLIB_CODEC_G723, 4 }, { SIPLIB_CODEC_G722, 9 },
    };
    for (uint8_t i = 0; i < sizeof codecs / sizeof codecs[0]; i++)
        SIPLib_SetTrunkCodecList(TRUNK, i, codecs[i].codec, codecs[i].payload);
    SIPLib_PowerOnConstructStack();
    // Starts as idle, so a query that writes nothing counts as a failure.
    uint32_t status = SIP_STACK_IDLE;
    SIPLib_GetStackMsg(&status);
    return status == SIP_STACK_CONSTRUCTED ? 1 : 0;
}

// Asks for the stack's end and then drives the library itself, as this loop blocks its caller. It
// waits 100 ms a round and leaves as soon as the stack is idle, after 50 rounds or about 5 seconds
// at the latest.
void DestructSipLibStack(void)
{
    SIPLib_ProcStackDestruct();
    for (int i = 0; i < DESTRUCT_ROUNDS; i++) {
        struct timespec ts = { 0, 100 * 1000000L };
        nanosleep(&ts, nullptr);
        SIPLib_Proc100msTask();
        // Starts as constructed, so a query that writes nothing does not end the wait early.
        uint32_t status = SIP_STACK_CONSTRUCTED;
        SIPLib_GetStackMsg(&status);
        if (status == SIP_STACK_IDLE)
            break;
    }
}

// Loads trunk 0 from the configuration and shows the GUI the new account. It does not register by
// itself; SendSipLibRegisterRequest does that afterwards.
void SetSipLibTrunkPara(void)
{
    WanPortInfo_t info;
    NW_GetWanPortInfo(&info);
    const char *registrar = sipCnfg.regServerAddr;
    // This word in place of an address means the server found by auto-configuration is used.
    if (strcmp(registrar, "AUTO_DETECT") == 0)
        registrar = autoCnfg.serverAddr;
    CopyText(sipRegInfo.registrarServerAddr, sizeof sipRegInfo.registrarServerAddr, registrar);
    sipRegInfo.registrarServerPort = sipCnfg.regServerPort;

    SIPLib_SetTrunkRegistrar(TRUNK, sipCnfg.userId, sipRegInfo.registrarServerAddr, sipCnfg.regServerPort);
    SIPLib_SetTrunkTimer(TRUNK, 3600, 10);
    SIPLib_SetTrunkP2PFlag(TRUNK, 0);
    SIPLib_SetTrunkAuth(TRUNK, sipCnfg.authId, sipCnfg.authPswd);
    uint32_t transport = sipCnfg.transport == SIP_TRANSPORT_UDP   ? 0
                         : sipCnfg.transport == SIP_TRANSPORT_TCP ? 1
                                                                  : 3;
    SIPLib_SetTrunkTransport(TRUNK, transport);
    SIPLib_SetTrunkSrcAddrType(TRUNK, 0);
    SIPLib_SetTrunkRinstanceFlag(TRUNK, 0);
    SIPLib_SetTrunkDtmfType(TRUNK, SIPLIB_DTMF_SIP_INFO);
    SIPLib_SetTrunkSymmetricRTPFlag(TRUNK, 0);
    SIPLib_SetTrunkHoldMethod(TRUNK, 1);
    SIPLib_SetTrunkSendCliOption(TRUNK, 1);
    // Only the value 1 turns SRTP on. Mode and media type are then 2 and 1, otherwise both are 0.
    uint8_t srtp = sipCnfg.srtpEnableFlag == 1;
    SIPLib_SetTrunkSrtpMode(TRUNK, srtp ? 2 : 0);
    SIPLib_SetTrunkSrtpMediaType(TRUNK, srtp ? 1 : 0);

    char mac[18] = {};
    NW_GetProductMacAddress(mac);
    // A MAC text has 17 characters, which leaves the last byte for the terminator. The loop then
    // turns 00:1A:2B:3C:4D:5E into 00-1A-2B-3C-4D-5E for the header.
    mac[sizeof mac - 1] = 0;
    for (char &c : mac)
        if (c == ':')
            c = '-';
    SIPLib_SetOtherHeader(TRUNK, "X-Phone-MAC", mac);

    CopyText(sipRegInfo.sipId, sizeof sipRegInfo.sipId, sipCnfg.userId);
    // 65535 marks the expiry as not known yet. The timer callback then sees a difference at its
    // next check and reports the granted value, even if it equals that of the registration before.
    sipRegInfo.registrationTime = REG_NOT_REPORTED;
    SendRegInfoToUi();
}

// The settings and the enable flag come first, because SIPLib_ProcTrunkParaChange is what makes
// the library act on them.
void SendSipLibRegisterRequest(void)
{
    SetSipLibTrunkPara();
    SIPLib_SetTrunkEnableFlag(TRUNK, 1);
    SIPLib_ProcTrunkParaChange(TRUNK);
}

void SendSipLibUnregisterRequest(void)
{
    SIPLib_SetTrunkEnableFlag(TRUNK, 0);
    SIPLib_ProcTrunkParaChange(TRUNK);
}

int ChkSipLibTrunkIsActive(void)
{
    uint8_t flag = 0;
    return SIPLib_IsTrunkActive(TRUNK, &flag);
}

// Looks at trunk 0, tells the GUI when the status has changed, and decides whether to give up. It
// returns 1 after switching the trunk off, and 0 while the attempt may go on.
int ChkSipLibAutoConfigReq(void)
{
    SipTrunkStatus_t st;
    memset(&st, 0, sizeof st);
    SIPLib_GetTrunkStatus(TRUNK, &st);
    uint32_t v = SIP_REG_NONE;
    if (st.status == TRUNK_REGISTERING) {
        v = SIP_REG_REGISTERING;
    } else if (st.status == TRUNK_FAILED) {
        // This failure is still shown as registering, so the GUI does not report an error for it.
        if (st.reason == REASON_NO_TLS)
            v = SIP_REG_REGISTERING;
        else if (st.reason == REASON_TIMEOUT || st.reason == REASON_OTHER)
            v = SIP_REG_NO_SERVER;
        else
            v = SIP_REG_FAILED;
    }
    if (v != sipRegStatus) {
        sipRegStatus = v;
        if (v != SIP_REG_NONE) {
            uint8_t d[4];
            UiMsgPutU32(d, v);
            SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_AUTO_REG, 9, d, sizeof d);
        }
    }
    // These three reasons end the attempt at once; any other is allowed until the fifth failure. A
    // failCount of 1 with REASON_AUTH stops here, with REASON_NO_TLS it does not.
    if (st.failCount >= MAX_FAILURES || st.reason == REASON_TIMEOUT || st.reason == REASON_OTHER ||
        st.reason == REASON_AUTH) {
        SendSipLibUnregisterRequest();
        return 1;
    }
    return 0;
}

// Runs the library and passes on at most one call message each time. With no room in the queue the
// message stays in the library for a later round.
void ProcSipLibTask(void)
{
    SIPLib_ProcFreeRunningTask();
    /* A message is taken only when the call machine can queue its event. */
    if (!CallEvQHasRoom(&callEvQueue))
        return;
    if (!SIPLib_PollCallMsg(&sipMsg))
        return;
    memset(&sipEv, 0, sizeof sipEv);
    uint32_t type = EventOf(sipMsg, &sipEv);
    if (type == CALL_EV_NONE)
        return;
    sipEv.type = type;
    // Read through the offer member, so it is meaningful for an offer only; the refusal below is
    // its one use.
    const uint8_t connId = sipEv.data.offer.connId;
    /* An INVITE the call machine never sees would wait for good. */
    if (!PostEvCallFsm(&sipEv) && type == CALL_EV_SIP_OFFER) {
        /* (one line a second in a flood of calls) */
        static siplib::LogKinds refusals;
        char line[96] = "Incoming call refused: the phone takes no calls now\n";
        if (refusals.Show(line, sizeof line))
            DebugPrint(DBG_CALL_ERR, "%s", line);
        SIPLib_RefuseOffer(connId);
    }
}

// The call goes to the phone's own user id; what it asks of the PBX is in cmdText, sent as the
// body. A null text, a trunk above 1 or a text that does not fit returns 0 and sends nothing.
int SendSipLibInviteRequest(unsigned char trunk, char *number, char *cmdText, unsigned char connId)
{
    (void)number;
    if (!cmdText || trunk > 1)
        return 0;
    // One static request serves all calls, so it is wiped each time and two threads must not be in
    // here together.
    static SIPLib_OgCallPara_t req;
    memset(&req, 0, sizeof req);
    // Equal length is refused too, because the terminating zero needs a byte.
    if (strlen(cmdText) >= sizeof req.body) {
        DebugPrint(DBG_CALL_ERR, "Command text of %zu bytes does not fit the INVITE body\n", strlen(cmdText));
        return 0;
    }
    req.trunkIndex = trunk;
    CopyText(req.calledUser, sizeof req.calledUser, sipCnfg.userId);
    CopyText(req.displayName, sizeof req.displayName, sipCnfg.name);
    CopyText(req.body, sizeof req.body, cmdText);
    req.connMode = SIPLIB_CONN_SENDRECV;
    req.transport = 4;
    SIPLib_MakeOgCall(connId, &req);
    return 1;
}

void SendSipLibAcceptResponse(unsigned char connId, char *cmdText)
{
    SIPLib_AcceptCall(connId, cmdText);
}

void SendSipLibRingingResponse(unsigned char connId)
{
    SIPLib_SendRinging(connId);
}

void SendSipLibDisconnectRequest(unsigned char connId, unsigned short status)
{
    SIPLib_ReleaseCall(connId, status);
}

void SendSipLibOfferRefusal(unsigned char connId)
{
    SIPLib_RefuseOffer(connId);
}

void SendSipReInviteAcceptResp(unsigned char connId, SIPLib_ConnMode_e mode)
{
    SIPLib_ReinviteAccept(connId, mode);
}

void SendSipReInviteRejectResp(unsigned char connId, unsigned short status)
{
    SIPLib_ReinviteReject(connId, status);
}

void SendSipLibReinviteRequest(unsigned char connId, uint32_t mode)
{
    SIPLib_SendReinvite(connId, mode);
}

// Body and destination may each be null and are then left empty. A body that does not fit is
// refused whole instead of being cut, as CopyText would do. Otherwise the library's own result is
// returned.
int SendSipLibInfoMsg(uint32_t kind, unsigned char trunk, const char *body, const char *destination)
{
    static SIPLib_InfoMsg_t msg;
    memset(&msg, 0, sizeof msg);
    if (body && strlen(body) >= sizeof msg.body) {
        DebugPrint(DBG_CALL_ERR, "Command text of %zu bytes does not fit the INFO body\n", strlen(body));
        return 0;
    }
    msg.trunkIndex = trunk;
    msg.infoType = kind;
    if (destination)
        CopyText(msg.destUser, sizeof msg.destUser, destination);
    if (body)
        CopyText(msg.body, sizeof msg.body, body);
    return SIPLib_SendInfoMsg(&msg);
}

void SetSipLibDebugPara(uint8_t level)
{
    SipDebugLevel_t l;
    // Writes the level into every byte of the structure, which sets each level correctly as long
    // as the fields are single bytes.
    memset(&l, level, sizeof l);
    SIPLib_SetDebugLevel(&l);
}

void ReleaseSipLibResource(void)
{
    SIPLib_ProcReleaseResource();
}

// Runs the library's periodic work on every call and checks the registration on every tenth, about
// once a second. The GUI hears of it only when the granted expiry differs from the one last sent.
int SipLib100msTimerCallback(uint32_t)
{
    SIPLib_Proc100msTask();
    if (++regTicks < 10)
        return 1;
    regTicks = 0;
    // Before SetSipLibTrunkPara there is no account to report on.
    if (!sipRegInfo.sipId[0])
        return 1;
    SipTrunkStatus_t st;
    memset(&st, 0, sizeof st);
    SIPLib_GetTrunkStatus(TRUNK, &st);
    if (st.grantedExpiry != sipRegInfo.registrationTime) {
        sipRegInfo.registrationTime = st.grantedExpiry;
        SendRegInfoToUi();
    }
    return 1;
}

}  // extern "C"

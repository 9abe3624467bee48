// Requests around the call besides re-INVITE: reliable provisional
// responses and PRACK, early media, redirection, divert, DTMF by INFO and
// the peer's in-dialog INFO and UPDATE.
#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "SipCallInt.h"

namespace {

// Stack callbacks bring a leg and not an index; with SIPLIB_MAX_CONN at 1 they all work on record
// 0, and OurCall compares the leg's application handle with this value first.
const uint8_t kConnId = 0;
// Written after "Duration=" in each INFO that SendDtmfInfo builds; DecodeDtmfInfo parses the
// peer's duration but passes on only the key.
const int kDtmfDuration = 100;

const char *PrackStateName(int state) {
    // The table is shifted by one because the states start at -1: state 0 reads kNames[1], state 3
    // reads kNames[4]. A new state needs both a name here and a wider range check below.
    static const char *const kNames[] = {"Prack Undefined", "Reliable Provisional Resp Received", "Prack Sent",
                                         "Prack Final Resp Received", "Prack Received", "Prack Final Resp Sent"};
    return state >= -1 && state <= 4 ? kNames[state + 1] : "Invalid Reason";
}

// The incoming call waiting for the phone's answer.
bool IncomingCall(const SipConnInfo_t &c) { return c.inUse == 1 && c.direction == 0 && c.hCallLeg; }

// The answer of the incoming INVITE failed: 487 and a release.
void FailAnswer(uint8_t connId) {
    // The leg is found through the connection index, so it is refused before the record is
    // released. Callers return straight after this and must not go on using the leg.
    RejectCallLeg(connId, 487);
    ProcReleaseConn(connId, SIPLIB_REL_NONE, 0);
}

// A divert number: a SIP user, or user@host with an optional port.
bool ValidDivertNumber(const char *number) {
    // Characters allowed in the user part besides letters and digits. Spaces, quotes, angle
    // brackets, colons and line ends are not among them, so a number holding one is refused before
    // it gets into a Contact header.
    static const char kUserMarks[] = "-_.!~*'()&=+$,;?/%";
    const char *at = strchr(number, '@');
    const char *end = at ? at : number + strlen(number);
    if (end == number) return false;
    // The cast matters because isalnum is undefined for negative char values. p stays below end,
    // so strchr is not asked for the terminator, which it would find.
    for (const char *p = number; p < end; ++p)
        if (!isalnum(static_cast<unsigned char>(*p)) && !strchr(kUserMarks, *p)) return false;
    if (!at) return true;
    const char *host = at + 1;
    const char *colon = strchr(host, ':');
    const char *hostEnd = colon ? colon : host + strlen(host);
    // Refuses "200@" and "200@:5070". The loop below also stops a second '@' and a bracketed IPv6
    // host, since it lets through only letters, digits, dots and hyphens.
    if (hostEnd == host) return false;
    for (const char *p = host; p < hostEnd; ++p)
        if (!isalnum(static_cast<unsigned char>(*p)) && *p != '.' && *p != '-') return false;
    if (!colon) return true;
    // After a colon there must be one to five characters, all digits: "host:" and "host:123456"
    // are both refused.
    if (!colon[1] || strlen(colon + 1) > 5) return false;
    for (const char *p = colon + 1; *p; ++p)
        if (!isdigit(static_cast<unsigned char>(*p))) return false;
    return true;
}

// Sets the divert contact as the leg's Contact.
int SetDivertContact(uint8_t connId, const char *number) {
    SipConnInfo_t &c = sipConnInfo[connId];
    char text[256];
    BuildDivertContactText(connId, number, text, sizeof text);
    // The text and the transport go into a separate address object first, and only the last step
    // makes it the leg's Contact. A failure before that leaves the leg's Contact as it was.
    StkAddress addr = nullptr;
    int rv = stk_leg_new_address(c.hCallLeg, &addr);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "ConnId[%d]- Failed to Add Contact for Redirect ,rv = %d\n", connId, rv);
        return 0;
    }
    if ((rv = stk_addr_parse(addr, text)) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "ConId[%d]- Failed to parse Contact for RedirectResp,rv = %d\n", connId, rv);
        return 0;
    }
    // UDP stands if GetCallRvTransportType leaves the variable alone; its result is not checked.
    StkTransport_e transport = STK_TRANSPORT_UDP;
    GetCallRvTransportType(connId, &transport);
    stk_addr_set_transport(addr, transport);
    if ((rv = stk_leg_set_local_contact(c.hCallLeg, addr)) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "ConnId[%d]- Failed to set CONTACT header for RedirectResp,rv = %d\n", connId,
                      rv);
        return 0;
    }
    return 1;
}

// State 0: the callee's reliable provisional response gets the phone's PRACK.
void ProcReliableProvisional(StkCallLeg leg) {
    SipConnInfo_t &c = sipConnInfo[kConnId];
    // The flag is cleared only after a PRACK went out, so a repeated event sends no second one
    // until the flag is set again.
    if (c.prackNeeded != 1) return;
    int rv = stk_leg_send_prack(leg);
    if (rv == STK_OK) {
        c.prackNeeded = 0;
        return;
    }
    SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to Send PRACK in Response of 180Rel, rv = %d\n", kConnId, rv);
    // Without a PRACK the reliable response stays unacknowledged, so the call is given up instead
    // of being left half set up.
    DisconnectCall(kConnId, 487);
    ProcReleaseConn(kConnId, SIPLIB_REL_SIGNALLING_FAILURE, 0);
}

// A PRACK body is the answer to the SDP of the phone's reliable response.
int ProcPrackBody(StkCallLeg leg) {
    StkMsg msg = nullptr;
    int rv = STK_OK;
    // The order counts: the SDP is stored first, the remote side's details are read from the
    // message, and only then is the answer applied. The early media event is posted only when
    // these steps have succeeded; on 0 the caller ends the call.
    if (!StoreSdpMsg(kConnId, nullptr)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to store sdp in remote accepted\n", kConnId);
        return 0;
    }
    if ((rv = stk_leg_get_received_msg(leg, &msg)) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to get the rcvd msg from the call-leg in Remote Accepted ,rv = %d \n",
                      rv);
        return 0;
    }
    GetRemoteInfoStatus(kConnId, msg);
    if (!ProcSipRemoteAcceptedResp(kConnId)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to accept call inremote accepted\n", kConnId);
        return 0;
    }
    PostEvent(kConnId, SIPLIB_CALLMSG_EARLY_MEDIA, 0);
    return 1;
}

// State 3: the caller's PRACK for the phone's reliable 180 or 183.
void ProcPrackReceived(StkCallLeg leg) {
    SipConnInfo_t &c = sipConnInfo[kConnId];
    // The daemon's answer text waits for the PRACK; a PRACK body must not replace it.
    char answer[sizeof c.body];
    memcpy(answer, c.body, sizeof answer);
    // The PRACK gets its own 200 before its body is examined, so a bad body can no longer be
    // refused on the PRACK and is held against the INVITE below.
    int rv = stk_leg_respond_prack(leg, 200);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to send Prack response\n");
        RejectCallLeg(kConnId, 487);
        ProcReleaseConn(kConnId, SIPLIB_REL_SIGNALLING_FAILURE, 0);
        return;
    }
    // A PRACK without a body skips ProcPrackBody and is simply an acknowledgement.
    if (CallBodyPresent(leg, nullptr) && !ProcPrackBody(leg)) {
        // Before the 200 there is no dialog to send BYE in: refuse the INVITE.
        DisconnectCall(kConnId, 488);
        ProcReleaseConn(kConnId, SIPLIB_REL_SDP_FAILURE, 0);
        return;
    }
    // Ends the wait that SendEarlyMediaResp began when it set this flag. An accept held back
    // meanwhile goes out now, with the text saved on entry.
    c.reliableProvSent = 0;
    if (c.acceptPending == 1) SendCallAcceptResp(kConnId, answer);
}

// The 3xx's Contact; 0 when it has neither user nor host.
int ReadRedirectContact(uint8_t connId, StkCallLeg leg, char *user, size_t userSize) {
    SipConnInfo_t &c = sipConnInfo[connId];
    StkAddress addr = nullptr;
    int rv = stk_leg_get_remote_contact(leg, &addr);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to get Redirect ContactAddress from hSipCallLeg,rv = %d \n", rv);
        return 0;
    }
    // A host that cannot be read or does not fit counts as no host, not as a failure, so a cut-off
    // name is never used; the user part is treated the same way further down.
    char host[41] = "";
    size_t needed = 0;
    rv = stk_addr_get_host(addr, host, sizeof host, &needed);
    if (rv == STK_ERR_BUFFER_TOO_SMALL)
        SipDebugPrint(SIP_LOG_CALL_ERR,
                      "Failed to get Redirect Contact HostUrl from hSipCallLeg due to insufficent buffer (Required = %d)\n",
                      static_cast<int>(needed));
    else if (rv != STK_OK)
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to get Redirect Contact from hContactAddress,rv = %d\n", rv);
    if (rv != STK_OK) host[0] = 0;
    // -1 means no port was given. Values from 1 to 65535 are kept, anything else becomes the SIP
    // default: -1 gives 5060, 5070 stays 5070.
    int32_t port = -1;
    stk_addr_get_port(addr, &port);
    c.redirectPort = port > 0 && port <= 65535 ? static_cast<uint16_t>(port) : 5060;
    rv = stk_addr_get_user(addr, user, userSize, &needed);
    if (rv == STK_ERR_BUFFER_TOO_SMALL)
        SipDebugPrint(SIP_LOG_CALL_ERR,
                      "Failed to Redirect Contact User Name from contact due to insufficent buffer (Required = %d)\n",
                      static_cast<int>(needed));
    else if (rv != STK_OK)
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to get Redirect UserName from hContactAddress ,rv = %d\n", rv);
    if (rv != STK_OK) user[0] = 0;
    // By now redirectPort has been written, while redirectContact still holds its earlier value.
    if (!user[0] && !host[0]) return 0;
    char text[160];
    snprintf(text, sizeof text, "%s%s%s:%u", user, user[0] && host[0] ? "@" : "", host,
             static_cast<unsigned>(c.redirectPort));
    SipCutText(c.redirectContact, sizeof c.redirectContact, text, "redirectContact");
    return 1;
}

// A failed answer is only logged and the call goes on. Despite the name, it also answers UPDATE
// and requests whose method cannot be read.
void RespondInfo(StkCallLeg leg, StkTransc transc, uint16_t code) {
    int rv = stk_leg_transc_respond(leg, transc, code);
    if (rv != STK_OK)
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to answer %d to an in-dialog request,rv = %d\n", kConnId,
                      code, rv);
}

// The key of a DTMF INFO; 0 when the request carries none.
char DecodeDtmfInfo(StkTransc transc) {
    // Walks from the message to its body, content type and text, and gives 0 at the first step
    // that fails. Only application/dtmf-relay gets as far as the parsing.
    StkMsg msg = nullptr;
    StkBody body = nullptr;
    StkContentType ct = nullptr;
    StkMediaType_e type = STK_MEDIA_UNDEFINED;
    int rv = stk_transc_get_received_msg(transc, &msg);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get SipInfoMsg,rv = %d\n", kConnId, rv);
        return 0;
    }
    if (stk_msg_get_body(msg, &body) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get SipInfo Message\n", kConnId);
        return 0;
    }
    if (stk_body_get_content_type(body, &ct) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get InfoMsg content-type\n", kConnId);
        return 0;
    }
    if (stk_ctype_get_media_type(ct, &type) != STK_OK || type != STK_MEDIA_APPLICATION) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get Info Media type\n", kConnId);
        return 0;
    }
    char sub[64] = "";
    size_t needed = 0;
    // A subtype too long for the buffer is not treated as a read error but left to the comparison
    // below, since "dtmf-relay" itself fits easily.
    if ((rv = stk_ctype_get_subtype_text(ct, sub, sizeof sub, &needed)) != STK_OK &&
        rv != STK_ERR_BUFFER_TOO_SMALL) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get Info Media sub-type,rv = %d\n", kConnId, rv);
        return 0;
    }
    // Media subtypes are case-insensitive, hence strcasecmp.
    if (strcasecmp(sub, "dtmf-relay") != 0) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Info request Media subtype is not dtmf-replay\n", kConnId);
        return 0;
    }
    char text[256] = "";
    if ((rv = stk_body_get_text(body, text, sizeof text, &needed)) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get InfoMsgBody,rv = %d\n", kConnId, rv);
        return 0;
    }
    char key = 0, cr = 0, lf = 0;
    int duration = 0;
    // %c takes exactly one character, white space included, so CR and LF need variables of their
    // own. "Signal=5", CR, LF, "Duration=100" gives four conversions and key '5'. With a bare LF
    // the 'D' lands in lf, the literal no longer matches and the body is refused. A key of 0 is
    // refused because 0 means no key to the caller.
    if (sscanf(text, "Signal=%c%c%cDuration=%d", &key, &cr, &lf, &duration) != 4 || key == 0) {
        SipDebugPrint(SIP_LOG_SIP_ERR, " SIPErr: connId[%d]- Failed to decode Received Info Request\n", kConnId);
        return 0;
    }
    return key;
}

// The method of an in-dialog transaction; false when it cannot be read.
bool TranscMethod(StkTransc transc, char *method, size_t size) {
    size_t needed = 0;
    return stk_transc_get_method(transc, method, size, &needed) == STK_OK;
}

// Both the handle and the leg must match, so late events of a leg that the record no longer holds
// are ignored.
bool OurCall(StkCallLeg leg, StkAppHandle app) { return app == kConnId && sipConnInfo[kConnId].hCallLeg == leg; }

}  // namespace

// Answers the waiting incoming call with a 183 carrying SDP, reliably when Chk100relActive says so
// and plainly otherwise. Any failure to attach the SDP or to send ends the call through
// FailAnswer.
void SendEarlyMediaResp(uint8_t connId) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    if (!IncomingCall(c)) return;
    int rv = STK_OK;
    if (Chk100relActive(connId)) {
        if (!AttachMediaSdpMsgToCallLeg(connId)) return FailAnswer(connId);
        if ((rv = stk_leg_provisional_reliable(c.hCallLeg, 183)) == STK_OK) {
            // Stays set until ProcPrackReceived has dealt with the caller's PRACK.
            c.reliableProvSent = 1;
            return;
        }
    } else {
        // A plain 183 is not acknowledged, so with transport 0 four copies go out in a row to make
        // up for loss; other transports get one. The SDP is attached inside the loop so that each
        // copy carries it.
        const int times = c.transport == 0 ? 4 : 1;
        for (int i = 0; i < times; ++i) {
            if (!AttachMediaSdpMsgToCallLeg(connId)) return FailAnswer(connId);
            if ((rv = stk_leg_provisional(c.hCallLeg, 183)) != STK_OK) break;
        }
        if (rv == STK_OK) return;
    }
    // Both branches come here, with rv from the send that failed.
    SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to send reliable provisonal response,rv = %d \n", connId, rv);
    FailAnswer(connId);
}

// Acts on two states: a reliable response received while the phone is calling, and a PRACK
// received while it is being called. Other states are only logged.
void SipCallLegPrackStateChangedEvHandler(StkCallLeg leg, StkAppHandle app, StkPrackState_e state, StkLegReason_e,
                                          int16_t, int32_t) {
    if (!OurCall(leg, app)) return;
    SipDebugPrint(SIP_LOG_CALL_INFO, "ConnId[%d]- call-leg %p - Prack State changed to %s\n", static_cast<int>(app),
                  static_cast<void *>(leg), PrackStateName(state));
    if (state == STK_PRACK_STATE_REL_PROV_RESP_RCVD) ProcReliableProvisional(leg);
    else if (state == STK_PRACK_STATE_PRACK_RCVD) ProcPrackReceived(leg);
}

int GetRedirectContact(uint8_t connId, StkCallLeg leg) {
    SipConnInfo_t &c = sipConnInfo[connId];
    // Wider than redirectUser, so that redirectContact is built from the longer name before the
    // user is cut to its own field. A Contact with only a host still succeeds and leaves
    // redirectUser unchanged.
    char user[82] = "";
    if (!ReadRedirectContact(connId, leg, user, sizeof user)) return 0;
    if (user[0]) SipCutText(c.redirectUser, sizeof c.redirectUser, user, "redirectUser");
    return 1;
}

// Ends an outgoing call that was answered with a redirect. The Contact is read first because it
// belongs to the leg terminated below. Without a usable Contact the release reason is rejected
// instead of redirected, with 302 in both cases, and a failed terminate does not hold up the
// release.
void ProcRedirectRequest(uint8_t connId, StkCallLeg leg) {
    const int contact = GetRedirectContact(connId, leg);
    SetAppCallLegOgTerm(connId);
    int rv = stk_leg_terminate(leg);
    if (rv != STK_OK)
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to Terminate CallLeg[%p] in ProcRedirectRequest rv =  %d\n",
                      static_cast<void *>(leg), rv);
    ProcReleaseConn(connId, contact ? SIPLIB_REL_REDIRECTED : SIPLIB_REL_REJECTED, 302);
}

// The text starts empty because SipEncodeAddr appends, and it stays empty if the address does not
// fit. A peer-to-peer trunk adds no registrar host; otherwise port 0 is passed when noPortFlag is
// 1. A trunk index out of range falls back to trunk 0.
void BuildDivertContactText(uint8_t connId, const char *number, char *out, size_t size) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex < SIPLIB_MAX_TRUNK ? c.trunkIndex : 0];
    out[0] = 0;
    if (t.p2pFlag == 1)
        SipEncodeAddr(0, 4, nullptr, number, nullptr, 0, out, size, c.transport, 0);
    else
        SipEncodeAddr(0, 4, nullptr, number, t.registrar, t.noPortFlag == 1 ? 0 : t.registrarPort, out, size,
                      c.transport, 0);
}

// Checks the number, sets it as the leg's Contact and only then sends the 302, which has to carry
// that Contact. Any failure on the way refuses the call with 487, so the caller is not left
// ringing.
void SendCallDivertResp(uint8_t connId, const char *number) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    if (!IncomingCall(c)) return;
    if (!number || !number[0]) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "ConnId[%d]- Failed to send Redirect Address(NULL) \n", connId);
        return FailAnswer(connId);
    }
    if (!ValidDivertNumber(number)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "ConnId[%d]- Divert number is not a SIP user or user@host\n", connId);
        return FailAnswer(connId);
    }
    if (!SetDivertContact(connId, number)) return FailAnswer(connId);
    SetAppCallLegOgTerm(connId);
    int rv = stk_leg_reject(c.hCallLeg, 302);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "ConId[%d]- Failed Send RedirectResp,rv = %d\n", connId, rv);
        return FailAnswer(connId);
    }
    // The 302 was the INVITE's final response, so only the record is left to release.
    ProcReleaseConn(connId, SIPLIB_REL_NONE, 0);
}

void SendDtmfInfo(uint8_t connId, char digit) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    StkTransc transc = nullptr;
    StkMsg msg = nullptr;
    StkBody body = nullptr;
    StkContentType ct = nullptr;
    char text[32];
    // 13 and 10 are CR and LF. Digit '5' gives "Signal=5", CR, LF, "Duration=100", 22 characters,
    // which is the form DecodeDtmfInfo reads.
    snprintf(text, sizeof text, "Signal=%c%c%cDuration=%d", digit, 13, 10, kDtmfDuration);
    int rv = stk_leg_transc_create(c.hCallLeg, connId, &transc);
    const char *fail = nullptr;
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to create Transaction in SendDtmfInfoFn,rv = %d\n", connId,
                      rv);
        return;
    }
    // The chain stops at the first step that fails and keeps its log format in fail, so one log
    // call and one cleanup serve every step. Each format must therefore take connId and then rv.
    if ((rv = stk_transc_get_outbound_msg(transc, &msg)) != STK_OK)
        fail = "connId[%d]- Failed to get Info OutBoundMsg in SendDtmfInfoFn,rv = %d\n";
    else if ((rv = stk_body_construct_in_msg(msg, &body)) != STK_OK)
        fail = "connId[%d]- Failed to construct InfoBody in SendDtmfInfoFn,rv = %d\n";
    else if ((rv = stk_body_set_text(body, text)) != STK_OK)
        fail = "connId[%d]- Failed to set Info body string in SendDtmfInfoFn,rv = %d\n";
    else if ((rv = stk_ctype_construct_in_body(body, &ct)) != STK_OK)
        fail = "connId[%d]- Failed to construct content header in SendDtmfInfoFn, rv = %d\n";
    else if ((rv = stk_ctype_set_media_type(ct, STK_MEDIA_APPLICATION, nullptr)) != STK_OK)
        fail = "connId[%d]- Failed to set Info Msg's content-type header's in SendDtmfInfoFn,rv = %d\n";
    else if ((rv = stk_ctype_set_subtype(ct, STK_SUBTYPE_OTHER, "dtmf-relay")) != STK_OK)
        fail = "connId[%d]- Failed to set Info Msg's content-type header's media subtype in SendDtmfInfoFn,rv = %d\n";
    else if ((rv = stk_body_set_content_type(body, ct)) != STK_OK)
        fail = "connId[%d]- Failed to set Content-Type header in Info message in SendDtmfInfoFn,rv = %d\n";
    else if ((rv = stk_leg_transc_request(c.hCallLeg, transc, "INFO")) != STK_OK)
        fail = "connId[%d]- Failed to send INFO request in SendDtmfInfoFn,rv = %d\n";
    if (fail) {
        SipDebugPrint(SIP_LOG_CALL_ERR, fail, connId, rv);
        // The request was not sent, so the transaction created above has to be ended here. When
        // creation itself fails there is none to end, hence the early return.
        stk_transc_terminate(transc);
        return;
    }
    SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- digit [%d] sent in SendDtmfInfoFn using SIP INFO\n", connId,
                  static_cast<int>(digit));
}

// Writes 1 to appTakes for INFO or an unreadable method and 0 for other methods. For a leg that is
// not the current call, nothing is written.
void SipCallLegTranscCreatedEvHandler(StkCallLeg leg, StkAppHandle app, StkTransc transc, StkAppHandle *,
                                      int32_t *appTakes) {
    if (!OurCall(leg, app) || !appTakes) return;
    char method[32] = "";
    // A method that cannot be read is answered by the library (501).
    *appTakes = !TranscMethod(transc, method, sizeof method) || strcmp(method, "INFO") == 0;
}

// Answers the peer's INFO and UPDATE, and sees the phone's own INFO fail. An unreadable method
// gets 501 before the state is looked at.
void SipCallLegTranscStateChangedEvHandler(StkCallLeg leg, StkAppHandle app, StkTransc transc, StkAppHandle,
                                           StkTranscState_e state, StkTranscReason_e) {
    if (!OurCall(leg, app)) return;
    char method[32] = "";
    if (!TranscMethod(transc, method, sizeof method)) {
        RespondInfo(leg, transc, 501);
        return;
    }
    // A failed send is given up on the leg without releasing the call, so a lost digit does not
    // end a conversation.
    if (state == STK_TRANSC_STATE_MSG_SEND_FAILURE) {
        stk_leg_dns_give_up(leg);
        return;
    }
    if (state != STK_TRANSC_STATE_GENERAL_REQUEST_RCVD) return;
    if (strcmp(method, "UPDATE") == 0) {
        RespondInfo(leg, transc, 501);
        return;
    }
    if (strcmp(method, "INFO") != 0) return;
    // The key is read before the answer, while the request is still open. The 200 goes out even
    // when no key could be decoded, but the event is posted only for a real one: key '5' is posted
    // as 53, its character code.
    const char key = DecodeDtmfInfo(transc);
    RespondInfo(leg, transc, 200);
    if (key) PostEvent(kConnId, SIPLIB_CALLMSG_DTMF, static_cast<uint8_t>(key));
}

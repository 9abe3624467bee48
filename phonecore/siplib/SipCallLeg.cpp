// Call-leg handlers: the leg state machine, the headers of outgoing
// messages, provisional responses, the final destination; the operations
// that end a call and the bookkeeping of released legs.
#include <ctype.h>
#include <string.h>
#include <strings.h>

#include "SipCallInt.h"

namespace {

// Reacts to what the SIP toolkit reports about call legs and carries out the ways a call can end.
// SetCallLegCallBack registers the handlers; an event belongs to the current call when its
// application handle is 0 and its leg is the one in the connection record, and otherwise goes to
// ForeignState. Ending a call follows a fixed order: give the leg another handle, send the closing
// request, then Release, which posts the event and resets the record. What a leg still needs
// afterwards lives outside the record: the Via choice in its handle, BYE credentials in
// byeSentInfo, cancelled legs in canceledCallLegInfo.
const uint8_t kConnId = 0;
const uint8_t kByeAuthLimit = 4;  // challenges answered per BYE

// Indexed by the toolkit's state number, so the order must follow StkLegState_e. NameOf covers
// numbers outside the table.
const char *const kStateNames[] = {"Idle",       "Inviting",        "Redirected", "Unauthenticated",
                                   "Offering",   "Accepted",        "Connected",  "Disconnected",
                                   "Disconnecting", "Terminated",   "Remote Accepted", "Cancelled",
                                   "Cancelling", "Proceeding",      "Proceeding Timeout", "Message Send Failure"};

// Indexed by StkLegReason_e in the same way; an entry added in the middle would shift the names
// behind it in the log.
const char *const kReasonNames[] = {
    "Local Inviting", "Remote Inviting", "Local Refer", "Remote Refer", "Local Refer Notify",
    "Remote Refer Notify", "Local Accepted", "Remote Accepted", "Remote Ack", "Redirected", "Local Reject",
    "Request Failure", "Server Failure", "Global Failure", "Local Disconnecting", "Disconnected",
    "Remote Disconnected", "Local Failure", "Time Out", "Call Terminated", "Server requested authentication",
    "Cannot Authenticate Due to Unsupported Parameters", "Local Cancelling", "Remote Canceled", "Ack Sent",
    "Call Connected", "Remote Provisional Response", "Remote REFER with Replaces", "Remote INVITE with Replaces",
    "Remote Disconnected Request", "Disconnect Local Reject", "Disconnect Remote Reject", "Disconnect Local Accept",
    "Network Error", "503 received", "Give Up DNS", "Continue DNS", "Out Of Resources",
    "Forked Call-leg No Final Response"};

// The leg's application handle once the call is released (Via rule).
StkAppHandle ReleasedHandle(const SipConnInfo_t &c) {
    // A trunk index out of range falls back to the first trunk's settings.
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex < SIPLIB_MAX_TRUNK ? c.trunkIndex : 0];
    // These calls get the plain handle 255, for which CallLegFinalDestResolvedEv leaves the Via as
    // it is.
    if ((t.obProxyFlag == 1 && t.p2pFlag != 1) || (t.p2pFlag == 1 && c.sameSubnet == 1)) return SIPLIB_APP_NO_CONN;
    // Rows of three by transport (TLS, TCP, UDP), then local, router, STUN.
    const int row = c.transport == 3 ? 0 : c.transport == 0 ? 2 : 1;
    // Address type 2 selects the router's address, 1 the STUN address, and other values the
    // phone's own.
    const int col = t.srcAddrType == 2 ? 1 : t.srcAddrType == 1 ? 2 : 0;
    // Yields 246 to 254. A UDP call behind STUN has row 2 and column 2: 246 + 6 + 2 = 254.
    // ReleasedVia undoes this sum, so the two must change together.
    return SIPLIB_APP_RELEASED_FIRST + row * 3 + col;
}

// Rebuilds the Via of a released leg from its handle alone, since the connection record may
// already serve another call. Handle 254 gives index 8, so row 2 (UDP) and column 2 (STUN). The
// caller must make sure the handle lies in 246 to 254, because the row indexes the tables
// unchecked.
void ReleasedVia(StkHeader via, StkAppHandle app) {
    const SipStackCnfg_t &s = sipStackCnfg;
    const int index = static_cast<int>(app) - SIPLIB_APP_RELEASED_FIRST;
    const int row = index / 3, col = index % 3;
    static const StkTransport_e kTransports[] = {STK_TRANSPORT_TLS, STK_TRANSPORT_TCP, STK_TRANSPORT_UDP};
    const uint16_t ports[] = {s.tlsPort, s.tcpPort, s.udpPort};
    const char *host = col == 0 ? s.sysIp : col == 1 ? s.routerIp : s.stunMapIp;
    uint16_t port = ports[row];
    // 254 is UDP with the STUN address, the one combination in which the mapped port replaces the
    // local one.
    if (app == 254 && s.stunMapPort != 0 && s.useStunPort == 1) port = s.stunMapPort;
    stk_via_set_host(via, host);
    stk_via_set_port(via, port);
    stk_via_set_transport(via, kTransports[row]);
}

// A Via of the call's own requests.
void CallVia(StkHeader via) {
    const SipConnInfo_t &c = sipConnInfo[kConnId];
    // UDP stands if the lookup below leaves the transport unset.
    StkTransport_e transport = STK_TRANSPORT_UDP;
    GetCallRvTransportType(kConnId, &transport);
    stk_via_set_host(via, c.contactAddr);
    stk_via_set_port(via, c.contactPort);
    stk_via_set_transport(via, transport);
}

// Resets the connection record through ProcReleaseConn. Anything needed from the record, the leg
// handle included, must be used or copied before this call.
void Release(uint32_t reason, uint16_t status = 0) { ProcReleaseConn(kConnId, reason, status); }

// Detaches the leg from the connection: its later events arrive with handle 255 and are sorted out
// by ForeignState.
void MarkNoConn(StkCallLeg leg) { stk_leg_set_app_handle(leg, SIPLIB_APP_NO_CONN); }

// Completes an incoming call when its ACK arrives. A body in the ACK is taken as the peer's
// session description and negotiated first; without a body the offer and answer must have been
// completed earlier. Either way offerAnswerState has to be 3, or the call is disconnected and
// released as an SDP failure.
void ProcAckReceived(StkCallLeg leg) {
    SipConnInfo_t &c = sipConnInfo[kConnId];
    bool ok = true;
    if (CallBodyPresent(leg, nullptr)) {
        StkMsg msg = nullptr;
        int rv = STK_OK;
        if (!StoreSdpMsg(kConnId, nullptr)) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to store sdp in CONNECTED\n", kConnId);
            ok = false;
        } else if ((rv = stk_leg_get_received_msg(leg, &msg)) != STK_OK) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to get the rcvd msg from the call-leg in Connected ,rv = %d \n", rv);
            ok = false;
        } else {
            GetRemoteInfoStatus(kConnId, msg);
            if (!ProcSipRemoteAcceptedResp(kConnId)) {
                SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to accept call in CONNECTED\n", kConnId);
                ok = false;
            }
        }
    }
    if (ok && c.offerAnswerState == 3) {
        // A callState other than 0 also makes CallLegMsgReceivedEv ignore further messages of this
        // call.
        c.callState = 1;
        PostEvent(kConnId, SIPLIB_CALLMSG_MEDIA_CONNECT, 0);
        return;
    }
    // Logged when no step failed but the negotiation is still incomplete; the failed steps above
    // have written their own line.
    if (ok) SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Ack rcvd without Sdp in CONNECTED\n", kConnId);
    // Must precede Release: the leg handle, contact and credentials it needs come from the
    // connection record.
    DisconnectCallLeg(kConnId);
    Release(SIPLIB_REL_SDP_FAILURE);
}

// Handles the answer to an outgoing call. The ACK goes out before anything is checked, because SIP
// requires a 2xx to be acknowledged even if the call is then ended with a BYE. The body must be
// present, be stored and contain SDP, and the negotiation must succeed; then ACCEPT is posted.
void ProcRemoteAccepted(StkCallLeg leg) {
    stk_leg_ack(leg);
    if (!GetReceivedTransportAddr(kConnId)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get ReceivedFromAddress in 200OK rcvd\n", kConnId);
        DisconnectCallLeg(kConnId);
        Release(SIPLIB_REL_SIGNALLING_FAILURE);
        return;
    }
    StkMsg msg = nullptr;
    int rv = STK_OK;
    const char *fail = nullptr;
    if (!CallBodyPresent(leg, nullptr))
        fail = "connId[%d]- 200OK rcvd without Message Body in Remote accepted\n";
    else if (!StoreSdpMsg(kConnId, nullptr))
        fail = "connId[%d]- Failed to store sdp in remote accepted\n";
    else if (!sipConnInfo[kConnId].sdpPresent)
        fail = "connId[%d]- 200OK rcvd without Sdp in Remote accepted\n";
    else if ((rv = stk_leg_get_received_msg(leg, &msg)) != STK_OK)
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to get the rcvd msg from the call-leg in Remote Accepted ,rv = %d \n",
                      rv);
    // If the message could not be fetched, msg is still null and fail unset; the error is logged
    // already, and the call ends below as an SDP failure.
    if (!fail && msg) {
        GetRemoteInfoStatus(kConnId, msg);
        if (ProcSipRemoteAcceptedResp(kConnId)) {
            PostEvent(kConnId, SIPLIB_CALLMSG_ACCEPT, 0);
            return;
        }
        fail = "connId[%d]- Failed to accept call inremote accepted\n";
    }
    if (fail) SipDebugPrint(SIP_LOG_CALL_ERR, fail, kConnId);
    DisconnectCallLeg(kConnId);
    Release(SIPLIB_REL_SDP_FAILURE);
}

// Turns the reason of a disconnect into the release reason the daemon gets. Each path ends in one
// Release.
void ProcDisconnected(StkCallLeg leg, StkLegReason_e reason) {
    SipConnInfo_t &c = sipConnInfo[kConnId];
    // Events that follow for this leg, such as its termination, must not count for a new call on
    // the connection. The local-failure and time-out paths replace this handle again through
    // SetAppCallLegOgTerm.
    MarkNoConn(leg);
    switch (reason) {
    case STK_LEG_REASON_REQUEST_FAILURE:
    case STK_LEG_REASON_SERVER_FAILURE:
    case STK_LEG_REASON_GLOBAL_FAILURE: {
        StkMsg msg = nullptr;
        uint16_t status = 0;
        int rv = stk_leg_get_received_msg(leg, &msg);
        if (rv == STK_OK) rv = stk_msg_get_status(msg, &status);
        if (rv != STK_OK) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to get the rcvd msg from the call-leg in Global Failure,rv = %d \n",
                          rv);
            Release(SIPLIB_REL_REJECTED, 0);
            return;
        }
        // Copied because Release resets the record c refers to, and the index is needed after it.
        const uint8_t trunk = c.trunkIndex;
        SipDebugPrint(SIP_LOG_SIP_ERR, "trunkIndex[%d]- respCode[%d] in SipCallLegStateChangedEvHandler \n", trunk,
                      status);
        // Has to be stored before Release: ProcReleaseConn copies it into the event when the
        // reason is SIPLIB_REL_REJECTED.
        c.errorCode = GetXErrorCode(kConnId, msg);
        Release(SIPLIB_REL_REJECTED, status);
        // This status also ends the trunk's registration, after the call itself has been released.
        if (status == 499 && trunk < SIPLIB_MAX_TRUNK) {
            SipDebugPrint(SIP_LOG_SIP_ERR, "trunkIndex[%d]- TCP connection changed INVITE-REJECT\n", trunk);
            ProcTrunkUnRegister(trunk);
        }
        return;
    }
    case STK_LEG_REASON_LOCAL_DISCONNECTING: Release(SIPLIB_REL_LOCAL_DISCONNECT); return;
    case STK_LEG_REASON_REMOTE_DISCONNECTED: Release(SIPLIB_REL_REMOTE_BYE); return;
    case STK_LEG_REASON_LOCAL_FAILURE:
        DisconnectCallLeg(kConnId);
        Release(SIPLIB_REL_NETWORK_ERROR);
        return;
    case STK_LEG_REASON_TIME_OUT:
        // CancelCallLeg also lists the leg, so that ProcCallOneSecTask terminates it if it does
        // not end by itself.
        CancelCallLeg(kConnId);
        Release(SIPLIB_REL_TIMEOUT);
        return;
    default:
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Unhandled Reason %d \n", kConnId, static_cast<int>(reason));
        Release(SIPLIB_REL_REJECTED, 0);
        return;
    }
}

// A leg event for a handle other than the connection's.
void ForeignState(StkCallLeg leg, StkLegState_e state, StkLegReason_e reason) {
    // Serves legs that no longer belong to the connection and new incoming ones, which
    // CallLegCreatedEv gave handle 255. Released legs have their bookkeeping cleared here, and an
    // answered challenge keeps a BYE going. The remaining cases are logged or ignored, so a late
    // event cannot disturb the current call.
    switch (state) {
    case STK_LEG_STATE_TERMINATED:
        // Both tables are cleaned because the leg may have ended by CANCEL or by BYE; a leg that
        // is in neither changes nothing.
        ClearCanceledCallLegInfo(leg);
        ClearByeSentInfo(leg);
        break;
    case STK_LEG_STATE_REDIRECTED: SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Invalid ConnId in REDIRECTED\n", kConnId); break;
    // A BYE is sent after the leg has lost its connection handle, so its challenge arrives here. A
    // challenge to an INVITE comes through the connection's own branch.
    case STK_LEG_STATE_UNAUTHENTICATED: ProcByeAuthRequest(leg); break;
    // The normal entry of a new incoming call, whose leg is not yet tied to the connection.
    case STK_LEG_STATE_OFFERING: ProcOffering(leg, reason); break;
    case STK_LEG_STATE_CONNECTED: SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Invalid ConnId in CONNECTED\n", kConnId); break;
    case STK_LEG_STATE_DISCONNECTED: ClearByeSentInfo(leg); break;
    case STK_LEG_STATE_REMOTE_ACCEPTED:
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Invalid ConnId in REMOTE_ACCEPTED\n", kConnId);
        break;
    case STK_LEG_STATE_CANCELLED: SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Invalid ConnId in CANCELLED\n", kConnId); break;
    case STK_LEG_STATE_PROCEEDING_TIMEOUT:
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Invalid ConnId in PROCEEDING_TIMEOUT\n", kConnId);
        break;
    case STK_LEG_STATE_MSG_SEND_FAILURE: {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Invalid ConnId in MSG_SEND_FAILURE\n", kConnId);
        // The entry is cleared before the leg is terminated, so no slot stays taken by a leg that
        // is going away.
        ClearByeSentInfo(leg);
        int rv = stk_leg_terminate(leg);
        if (rv != STK_OK)
            SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to Terminate CallLeg[%p] in MSG_SEND_FAILURE rv = %d\n",
                          static_cast<void *>(leg), rv);
        break;
    }
    default: break;
    }
}

// Entry point for leg state changes: logs the change, then either passes a foreign leg on or
// handles the state for the current call.
void SipCallLegStateChangedEvHandler(StkCallLeg leg, StkAppHandle app, StkLegState_e state, StkLegReason_e reason) {
    StkDirection_e dir = STK_DIRECTION_UNDEFINED;
    stk_leg_get_direction(leg, &dir);
    SipDebugPrint(SIP_LOG_CALL_INFO, "ConnId[%d]- %s call-leg [%p] - State changed to %s due to reason %s \n",
                  static_cast<int>(app),
                  dir == STK_DIRECTION_INCOMING ? "INCOMING" : dir == STK_DIRECTION_OUTGOING ? "OUTGOING" : "Undefined",
                  static_cast<void *>(leg), NameOf(kStateNames, state), NameOf(kReasonNames, reason));
    // Both tests are needed: the handle tells whether a leg is still attached, and the comparison
    // rejects an older leg that carries handle 0 while the connection holds a different one.
    if (app != kConnId || sipConnInfo[kConnId].hCallLeg != leg) {
        ForeignState(leg, state, reason);
        return;
    }
    switch (state) {
    case STK_LEG_STATE_TERMINATED: ClearCanceledCallLegInfo(leg); break;
    case STK_LEG_STATE_REDIRECTED: ProcRedirectRequest(kConnId, leg); break;
    case STK_LEG_STATE_UNAUTHENTICATED: ProcSipInviteAuthenticateReq(kConnId); break;
    case STK_LEG_STATE_CONNECTED:
        // Just the peer's ACK matters here. On an outgoing call the connected state follows the
        // phone's own ACK, and ProcRemoteAccepted deals with the answer.
        if (reason == STK_LEG_REASON_REMOTE_ACK) ProcAckReceived(leg);
        break;
    case STK_LEG_STATE_DISCONNECTED: ProcDisconnected(leg, reason); break;
    case STK_LEG_STATE_REMOTE_ACCEPTED: ProcRemoteAccepted(leg); break;
    case STK_LEG_STATE_CANCELLED:
        // An incoming call may be cancelled while the STUN query for its address is running; a
        // later answer must not continue a call that is gone.
        SipStopStunQuery(kConnId);
        MarkNoConn(leg);
        Release(SIPLIB_REL_REMOTE_CANCEL);
        break;
    case STK_LEG_STATE_PROCEEDING_TIMEOUT:
        CancelCallLeg(kConnId);
        Release(SIPLIB_REL_PROCEEDING_TIMEOUT);
        break;
    case STK_LEG_STATE_MSG_SEND_FAILURE: {
        // Stops the toolkit from trying the next DNS address. The handle is changed before Release
        // while the record still shows trunk and transport.
        int rv = stk_leg_dns_give_up(leg);
        if (rv != STK_OK) SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to give up resend request", kConnId);
        SetAppCallLegOgTerm(kConnId);
        Release(SIPLIB_REL_TIMEOUT);
        break;
    }
    default: break;
    }
}

// Handle 255 keeps a fresh leg from being taken for connection 0, whose handle is the
// default-looking value 0.
void CallLegCreatedEv(StkCallLeg, StkAppHandle *app) {
    if (app) *app = SIPLIB_APP_NO_CONN;
}

// Adds the phone's common headers to each message of the current call just before it is sent.
// Messages of detached legs go out without them, because their trunk settings can no longer be
// looked up through the connection.
int CallLegMsgToSendEv(StkCallLeg, StkAppHandle app, StkMsg msg) {
    if (app != kConnId) return STK_OK;
    const SipConnInfo_t &c = sipConnInfo[kConnId];
    if (c.trunkIndex >= SIPLIB_MAX_TRUNK) return STK_OK;
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex];
    SetAllowHeader(kConnId, msg);
    SetAcceptLanguageHeader(msg);
    SetUserAgentHeader(msg);
    if (t.otherHeaderName[0]) SetSipOtherHeader(msg, t.otherHeaderName, t.otherHeaderValue);
    uint16_t status = 0;
    StkMsgType_e type = STK_MSG_REQUEST;
    // Responses on a UDP peer-to-peer call with symmetricRtp set get the address and port the
    // peer's message came from in their Via. The status is read as part of the test, so a response
    // whose status cannot be read is left alone.
    if (stk_msg_get_type(msg, &type) == STK_OK && type == STK_MSG_RESPONSE && stk_msg_get_status(msg, &status) == STK_OK &&
        status > 0 && c.transport == 0 && t.p2pFlag == 1 && t.symmetricRtp == 1)
        SetReceivedTransportInVIAHeader(msg, c.receivedAddr, c.receivedPort);
    return STK_OK;
}

// 100rel in a provisional response's Require header.
void CheckRequire100rel(StkMsg msg, uint16_t status) {
    // Searches the Require headers for 100rel and lets the first that contains it decide.
    // prackNeeded is then set if the response also has an RSeq header, which a PRACK must quote.
    // Without 100rel the field keeps its earlier value.
    SipConnInfo_t &c = sipConnInfo[kConnId];
    for (uint32_t i = 0;; ++i) {
        // Bounds the search to indexes 0 to 100, whatever the peer sends.
        if (i >= 101) {
            SipDebugPrint(SIP_LOG_CALL_ERR, " connId[%d]- expiredPollCount beyound limit \n", kConnId);
            return;
        }
        StkHeader h = nullptr;
        if (stk_msg_find_other(msg, "Require", i, &h) != STK_OK) return;
        char value[STK_HOST_TEXT] = "";
        size_t needed = 0;
        if (stk_other_header_get_value(h, value, sizeof value, &needed) != STK_OK) continue;
        // SIP option tags are case-insensitive, so the text is lowered before the search: "100Rel"
        // matches too.
        for (char *p = value; *p; ++p) *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
        if (!strstr(value, "100rel")) {
            SipDebugPrint(SIP_LOG_CALL_INFO, "SIPInfo: connId[%d]- sip resp = %d,does not contain 100rel in Required field\n",
                          kConnId, status);
            continue;
        }
        SipDebugPrint(SIP_LOG_CALL_INFO, "SIPInfo: connId[%d]- sip resp = %d,contains 100rel in Required field\n",
                      kConnId, status);
        StkHeader rseq = nullptr;
        c.prackNeeded = stk_msg_get_header(msg, STK_HDR_RSEQ, 0, &rseq) == STK_OK;
        if (!c.prackNeeded)
            SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get valid RSeq from ProvResp = %d\n", kConnId, status);
        return;
    }
}

// Reports progress of an outgoing call. A response without a body becomes RINGING whatever its
// code; one with a body is negotiated like an answer and becomes EARLY_MEDIA. If that negotiation
// fails, the call is given up.
void ProcProvisional(StkCallLeg leg, StkMsg msg, uint16_t status) {
    if (!GetReceivedTransportAddr(kConnId)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get ReceivedFromAddress in Prov. Resp rcvd\n", kConnId);
        DisconnectCallLeg(kConnId);
        Release(SIPLIB_REL_SIGNALLING_FAILURE);
        return;
    }
    CheckRequire100rel(msg, status);
    if (!CallBodyPresent(leg, msg)) {
        PostEvent(kConnId, SIPLIB_CALLMSG_RINGING, 0);
        return;
    }
    if (!StoreSdpMsg(kConnId, msg)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to store sdp in remote accepted\n", kConnId);
    } else {
        GetRemoteInfoStatus(kConnId, msg);
        if (ProcSipRemoteAcceptedResp(kConnId)) {
            PostEvent(kConnId, SIPLIB_CALLMSG_EARLY_MEDIA, 0);
            return;
        }
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to accept call in remote accepted\n", kConnId);
    }
    // On an outgoing leg that is not yet answered this sends a CANCEL. The code 487 would be used
    // for rejecting an incoming leg.
    DisconnectCall(kConnId, 487);
    Release(SIPLIB_REL_SDP_FAILURE);
}

// Looks at messages of the current call until callState leaves 0. Two cases matter: provisional
// responses to the phone's INVITE, and a CANCEL that crosses the phone's 200 OK. The return value
// is STK_OK on each path.
int CallLegMsgReceivedEv(StkCallLeg leg, StkAppHandle app, StkMsg msg) {
    SipConnInfo_t &c = sipConnInfo[kConnId];
    if (app != kConnId || c.hCallLeg != leg || c.callState != 0) return STK_OK;
    StkLegState_e state = STK_LEG_STATE_UNDEFINED;
    StkMsgType_e type = STK_MSG_REQUEST;
    if (stk_leg_get_state(leg, &state) != STK_OK || stk_msg_get_type(msg, &type) != STK_OK) return STK_OK;
    // The toolkit may already be in the state of a later response while
    // this one is delivered: a provisional response counts until the
    // answer to the phone's offer came.
    const bool early = state == STK_LEG_STATE_INVITING || state == STK_LEG_STATE_PROCEEDING ||
                       (c.direction == 1 && c.offerAnswerState == 0);
    if (early && type == STK_MSG_RESPONSE) {
        uint16_t status = 0;
        // Accepts 101 to 198. The two ends are left out: 100 merely says that the request arrived,
        // and 199 that an early dialog ended.
        if (stk_msg_get_status(msg, &status) == STK_OK && status >= 101 && status <= 198)
            ProcProvisional(leg, msg, status);
        return STK_OK;
    }
    StkMethod_e method = STK_METHOD_UNDEFINED;
    // Leg already accepted by the phone, but the caller gave up first. The leg is detached before
    // it is terminated, so its closing event goes to ForeignState and the daemon gets a single
    // release.
    if (state == STK_LEG_STATE_ACCEPTED && type == STK_MSG_REQUEST && stk_msg_get_method(msg, &method) == STK_OK &&
        method == STK_METHOD_CANCEL) {
        SipDebugPrint(SIP_LOG_CALL_INFO, "Cancel Messsage received after Sending 200 OK of Invite message\n");
        MarkNoConn(leg);
        stk_leg_terminate(leg);
        Release(SIPLIB_REL_REMOTE_CANCEL);
    }
    return STK_OK;
}

// Runs once the toolkit knows where a message will go, the last chance to correct address and Via.
// Requests of released legs get just their Via from the handle. For the current call the
// destination is held to the trunk's known server address where possible, recorded, and then the
// Via is written. A failed toolkit step in between returns early, leaving the record and the Via
// unchanged.
int CallLegFinalDestResolvedEv(StkCallLeg leg, StkAppHandle app, StkTransc transc, StkMsg msg) {
    // Starts as a response so that an unreadable type is treated like one and left alone.
    StkMsgType_e type = STK_MSG_RESPONSE;
    if (stk_msg_get_type(msg, &type) != STK_OK || type != STK_MSG_REQUEST) return STK_OK;
    StkHeader via = nullptr;
    if (app >= SIPLIB_APP_RELEASED_FIRST && app < SIPLIB_APP_NO_CONN) {
        if (stk_msg_get_header(msg, STK_HDR_VIA, 0, &via) == STK_OK) ReleasedVia(via, app);
        return STK_OK;
    }
    SipConnInfo_t &c = sipConnInfo[kConnId];
    if (app != kConnId || c.hCallLeg != leg) return STK_OK;
    StkTransportAddr_t dest;
    if (stk_transc_get_current_dest(transc, &dest) != STK_OK) return STK_OK;
    const uint8_t trunk = c.trunkIndex < SIPLIB_MAX_TRUNK ? c.trunkIndex : 0;
    const TrunkCnfg_t &t = trunkCnfg[trunk];
    TrunkSlot_t &s = trunkInfo[trunk];
    // Requests stay on the address the trunk's server was resolved to.
    StkHeader route = nullptr;
    const char *server = t.obProxyFlag == 1 && t.p2pFlag != 1 ? t.obProxy : t.registrar;
    // Applies when the request has no Route header, the trunk has an address on record that
    // differs from the new one, and the server is configured by name. A server given as an IP
    // address has nothing to choose from.
    if (stk_msg_get_header(msg, STK_HDR_ROUTE, 0, &route) != STK_OK && s.finalDestAddr[0] &&
        strcmp(s.finalDestAddr, dest.addr) != 0 && server[0] && !ChkValidIP(server)) {
        StkTransmitter trx = nullptr;
        StkDnsList list = nullptr;
        int rv = stk_transc_get_transmitter(transc, &trx);
        if (rv != STK_OK) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "ConnId [%d]- FinalDest Resolved - Failed RvSipTransactionGetTransmitter, rv = %d\n",
                          kConnId, rv);
            return STK_OK;
        }
        if ((rv = stk_transc_get_dns_list(transc, &list)) != STK_OK) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "ConnId[%d]- FinalDest Resolved - Failed RvSipRegClientDNSGetList1, rv = %d \n",
                          kConnId, rv);
            return STK_OK;
        }
        bool found = false;
        StkTransportAddr_t entry;
        // The recorded address is reused only while DNS still lists it. If the trunk holds A and
        // the lookup returned B then A, the second entry matches and the request goes to A. If A
        // is gone, B is kept.
        for (uint32_t i = 0; !found && stk_dns_list_get_ip(list, i, &entry) == STK_OK; ++i) {
            SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]:TrunkId[%d]- FinalDest Resolved DNS IP = %s, Set IP = %s\n",
                          kConnId, trunk, entry.addr, s.finalDestAddr);
            found = strcmp(entry.addr, s.finalDestAddr) == 0;
        }
        if (found) {
            // Replaces the address alone; port and transport stay those just resolved.
            SipCutText(dest.addr, sizeof dest.addr, s.finalDestAddr, "final destination");
            if ((rv = stk_trx_set_dest(trx, &dest)) != STK_OK) {
                SipDebugPrint(SIP_LOG_CALL_ERR, "ConnId[%d]- FinalDest Resolved - Failed RvSipTransmitterSetDestAddress, rv = %d\n",
                              kConnId, rv);
                return STK_OK;
            }
        }
        // Pins the leg to the chosen address, whether kept or new, so that its later requests go
        // to the same place.
        StkOutboundDetails_t d;
        memset(&d, 0, sizeof d);
        d.ipAddr = dest.addr;
        d.port = dest.port;
        d.transport = dest.transport;
        if ((rv = stk_leg_set_outbound(leg, &d)) != STK_OK)
            SipDebugPrint(SIP_LOG_CALL_ERR, "ConnId[%d] FinalDest Resolved Failed to set outbound for record route rv = %d\n",
                          kConnId, rv);
    }
    // Calls set the trunk's recorded address only where the trunk neither registers nor is
    // peer-to-peer; for other trunks the value is left as it is.
    if (t.registerFlag == 0 && t.p2pFlag != 1) {
        SipCutText(s.finalDestAddr, sizeof s.finalDestAddr, dest.addr, "finalDestAddr");
        s.finalDestPort = dest.port;
    }
    SipCutText(c.finalDestAddr, sizeof c.finalDestAddr, dest.addr, "finalDestAddr");
    c.finalDestPort = dest.port;
    SipDebugPrint(SIP_LOG_CALL_INFO, "ConnId[%d]- Transport[%d]-Final Dest Resolved Addr[%s:%d]\n", kConnId,
                  static_cast<int>(dest.transport), c.finalDestAddr, c.finalDestPort);
    // Uses the call's own contact address and transport, unlike the released legs above, whose
    // record may be gone.
    if (stk_msg_get_header(msg, STK_HDR_VIA, 0, &via) == STK_OK) CallVia(via);
    return STK_OK;
}

}  // namespace

const char *GetCallLegStateName(int state) { return NameOf(kStateNames, state); }
const char *GetCallLegReasonName(int reason) { return NameOf(kReasonNames, reason); }

// Registers the handlers with the call-leg manager, whose handle must already exist in
// sipStackHandle. The structure is zeroed first, so events without a handler here stay null.
// Returns 1 on success and 0 on failure.
int SetCallLegCallBack(void) {
    StkLegHandlers_t h;
    memset(&h, 0, sizeof h);
    h.created = CallLegCreatedEv;
    h.stateChanged = SipCallLegStateChangedEvHandler;
    h.msgToSend = CallLegMsgToSendEv;
    h.msgReceived = CallLegMsgReceivedEv;
    h.finalDestResolved = CallLegFinalDestResolvedEv;
    h.modifyStateChanged = SipCallLegModifyStateChangedEvHandler;
    h.prackStateChanged = SipCallLegPrackStateChangedEvHandler;
    h.transcCreated = SipCallLegTranscCreatedEvHandler;
    h.transcStateChanged = SipCallLegTranscStateChangedEvHandler;
    if (stk_leg_mgr_set_handlers(sipStackHandle.hCallLegMgr, &h, sizeof h) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to set sipCallLegEvHandlers");
        return 0;
    }
    return 1;
}

// Takes the number between the first '=' and the next blank of a Reason header that starts with
// x-error, in either case. "x-error;code=1234 text" gives 1234. A missing header, another start,
// no blank after the number or a character that is no digit gives 0.
uint16_t GetXErrorCode(uint8_t connId, StkMsg msg) {
    for (uint32_t i = 0; i < 11; ++i) {
        StkHeader h = nullptr;
        if (stk_msg_find_other(msg, "Reason", i, &h) != STK_OK) return 0;
        char value[STK_HOST_TEXT] = "";
        size_t needed = 0;
        if (stk_other_header_get_value(h, value, sizeof value, &needed) != STK_OK) return 0;
        if (strncasecmp(value, "x-error", 7) != 0) return 0;
        const char *eq = strchr(value, '=');
        const char *blank = eq ? strchr(eq + 1, ' ') : nullptr;
        if (!blank) return 0;
        const size_t n = static_cast<size_t>(blank - eq - 1);
        // The length limit keeps the sum below within 64 bits; an empty number is refused as well.
        bool digits = n > 0 && n <= 11;
        for (const char *p = eq + 1; digits && p < blank; ++p) digits = isdigit(static_cast<unsigned char>(*p)) != 0;
        if (!digits) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- x-error value not a number of up to 11 digits\n", connId);
            return 0;
        }
        unsigned long long v = 0;
        for (const char *p = eq + 1; p < blank; ++p) v = v * 10 + static_cast<unsigned>(*p - '0');
        // Keeps the low 16 bits: 70000 would come out as 4464.
        return static_cast<uint16_t>(v);
    }
    SipDebugPrint(SIP_LOG_CALL_ERR, " connId[%d]- expiredPollCount beyound limit \n", connId);
    return 0;
}

// Detaches a leg before its closing request goes out. The new handle sends later events to
// ForeignState and tells CallLegFinalDestResolvedEv which Via to write. It is computed from the
// connection's trunk, transport and subnet flag, so it must run before Release resets them.
void SetAppCallLegOgTerm(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    if (!c.hCallLeg) return;
    int rv = stk_leg_set_app_handle(c.hCallLeg, ReleasedHandle(c));
    if (rv != STK_OK)
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to free Application callLeg Handle for hCallLeg[%p],rv = %d\n",
                      static_cast<void *>(c.hCallLeg), rv);
}

// Chooses how to end a call from the leg's state: BYE once it is answered, otherwise CANCEL for an
// outgoing call and a rejection for an incoming one. It posts no release event; callers do that
// themselves where the daemon has to know.
void DisconnectCall(uint8_t connId, uint16_t code) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    // While a STUN query runs, stopping it is the whole job and the leg is not touched.
    if (c.stunFlags != 0) {
        SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- stop Stun request\n", connId);
        SipStopStunQuery(connId);
        return;
    }
    if (!c.hCallLeg) return;
    StkLegState_e state = STK_LEG_STATE_UNDEFINED;
    stk_leg_get_state(c.hCallLeg, &state);
    SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- hcalleg- %p, state- %x\n", connId, static_cast<void *>(c.hCallLeg),
                  static_cast<unsigned>(state));
    if (state == STK_LEG_STATE_ACCEPTED || state == STK_LEG_STATE_CONNECTED || state == STK_LEG_STATE_REMOTE_ACCEPTED) {
        DisconnectCallLeg(connId);
        return;
    }
    StkDirection_e dir = STK_DIRECTION_UNDEFINED;
    stk_leg_get_direction(c.hCallLeg, &dir);
    // A direction that could not be read counts as incoming. Codes outside 400 to 699 are no
    // failure responses and become 486, so a caller passing 0 rejects as busy.
    if (dir == STK_DIRECTION_OUTGOING)
        CancelCallLeg(connId);
    else
        RejectCallLeg(connId, code > 399 && code < 700 ? code : 486);
}

// Sends the BYE. Both preparations come first: the credentials are saved for a challenge that may
// arrive after the record is reset, and the handle must already select the Via when the request's
// destination is resolved.
void DisconnectCallLeg(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    if (!c.hCallLeg) return;
    SetByeSentInfo(connId);
    SetAppCallLegOgTerm(connId);
    int rv = stk_leg_disconnect(c.hCallLeg);
    if (rv != STK_OK) SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to Disconnect CallLeg,rv = %d \n", rv);
}

void CancelCallLeg(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    if (!c.hCallLeg) return;
    SetAppCallLegOgTerm(connId);
    int rv = stk_leg_cancel(c.hCallLeg);
    if (rv != STK_OK) SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to CANCEL the call,rv = %d \n", rv);
    // The leg is listed even if the CANCEL failed, so it is still terminated when the countdown
    // ends. With both slots taken it is just logged and gets no such timer.
    for (int i = 0; i < SIPLIB_MAX_CANCELED; ++i) {
        CanceledCallLeg_t &slot = canceledCallLegInfo[i];
        if (slot.hCallLeg) continue;
        slot.hCallLeg = c.hCallLeg;
        slot.countdown = 4;
        SipDebugPrint(SIP_LOG_CALL_INFO, "CancelCallLegAdd: index[%d] hSipCallLeg[%p]\n", i,
                      static_cast<void *>(c.hCallLeg));
        return;
    }
    SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to Store CallLeg in canceledCallLegInfo \n");
}

// If the rejection cannot be sent, the leg is terminated so that it does not linger without a
// connection. code is passed on unchecked; DisconnectCall limits it for its own calls.
void RejectCallLeg(uint8_t connId, uint16_t code) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    if (!c.hCallLeg) return;
    SetAppCallLegOgTerm(connId);
    int rv = stk_leg_reject(c.hCallLeg, code);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to REJECT the call,rv = %d \n", rv);
        stk_leg_terminate(c.hCallLeg);
    }
}

void TerminateCallLeg(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    if (!c.hCallLeg) return;
    SetAppCallLegOgTerm(connId);
    if (stk_leg_terminate(c.hCallLeg) != STK_OK) SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to Terminate CallLeg\n");
}

void InitByeSentInfo(void) { memset(byeSentInfo, 0, sizeof byeSentInfo); }

// Copies what a challenged BYE needs out of the connection record, which is reset soon after. A
// null leg handle marks a free entry. When none is free, the BYE still goes out, but
// ProcByeAuthRequest will not find the leg and leaves a challenge unanswered.
void SetByeSentInfo(uint8_t connId) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    for (ByeSentInfo_t &e : byeSentInfo) {
        if (e.hCallLeg) continue;
        memset(&e, 0, sizeof e);
        e.hCallLeg = c.hCallLeg;
        memcpy(e.contactAddr, c.contactAddr, sizeof e.contactAddr);
        e.contactPort = c.contactPort;
        memcpy(e.authUser, c.authUser, sizeof e.authUser);
        memcpy(e.authPassword, c.authPassword, sizeof e.authPassword);
        return;
    }
    SipDebugPrint(SIP_LOG_CALL_ERR, "BYE_AUTH - Failed to find conn id for Bye sent Info in SetByeSentInfoFn\n");
}

// May be called for a leg that never sent a BYE; the failed lookup then leaves the table alone.
void ClearByeSentInfo(StkCallLeg leg) {
    uint8_t index = 0;
    if (GetConnIdFromByeSentInfo(leg, &index)) memset(&byeSentInfo[index], 0, sizeof byeSentInfo[index]);
}

// Answers a challenge to a BYE with the saved credentials. After a successful resend the entry
// stays, since the server may challenge again. Without credentials, after too many tries or on a
// send error, the entry is cleared and the leg terminated.
void ProcByeAuthRequest(StkCallLeg leg) {
    uint8_t index = 0;
    if (!GetConnIdFromByeSentInfo(leg, &index)) return;
    ByeSentInfo_t &e = byeSentInfo[index];
    // Gives up only if both are empty; a user without a password, or the reverse, is still tried.
    if (!e.authUser[0] && !e.authPassword[0]) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "BYE_AUTH - Authentication info not present\n");
    } else if (e.authTries >= kByeAuthLimit) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "BYE_AUTH - BYE challenged %d times: given up\n", e.authTries);
    } else {
        ++e.authTries;
        int rv = stk_leg_authenticate(leg);
        if (rv == STK_OK) return;
        SipDebugPrint(SIP_LOG_CALL_ERR,
                      "BYE_AUTH - Failed to send BYE with Authentication Info in RvSipCallLegAuthenticate, rv = %d\n", rv);
    }
    memset(&e, 0, sizeof e);
    stk_leg_terminate(leg);
}

void ClearCanceledCallLegInfo(StkCallLeg leg) {
    for (int i = 0; i < SIPLIB_MAX_CANCELED; ++i) {
        CanceledCallLeg_t &slot = canceledCallLegInfo[i];
        // Free slots hold a null handle, so a null leg is refused here instead of matching them.
        if (!leg || slot.hCallLeg != leg) continue;
        SipDebugPrint(SIP_LOG_CALL_INFO, "CancelCallLegRemove: index[%d] hSipCallLeg[%p]\n", i, static_cast<void *>(leg));
        memset(&slot, 0, sizeof slot);
    }
}

// Expects one call per second. A slot starts at 4 and is terminated on the fourth tick, so a
// cancelled leg gets between three and four seconds to end by itself. ClearCanceledCallLegInfo
// empties the slot if it ends sooner.
void ProcCallOneSecTask(void) {
    for (int i = 0; i < SIPLIB_MAX_CANCELED; ++i) {
        CanceledCallLeg_t &slot = canceledCallLegInfo[i];
        // Free slots have countdown 0 and are skipped before the decrement, which would otherwise
        // wrap the unsigned counter to 255.
        if (slot.countdown == 0 || --slot.countdown != 0) continue;
        StkAppHandle app = 0;
        // The handle's value is not used; the query merely checks that the toolkit still accepts
        // the leg before it is terminated.
        if (slot.hCallLeg && stk_leg_get_app_handle(slot.hCallLeg, &app) == STK_OK) {
            if (stk_leg_terminate(slot.hCallLeg) != STK_OK)
                SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to Terminate CallLeg in ProcCallOneSecTaskFn\n");
            SipDebugPrint(SIP_LOG_CALL_INFO, "index[%d] callleg[%p] Terminated in ProcCallOneSecTaskFn\n", i,
                          static_cast<void *>(slot.hCallLeg));
        }
        memset(&slot, 0, sizeof slot);
    }
}

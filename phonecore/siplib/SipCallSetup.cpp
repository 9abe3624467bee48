// Call set-up: the outgoing INVITE, the incoming INVITE in the Offering
// state, ringing and accepting, and the STUN query for the media ports.
#include <string.h>

#include "SipCallInt.h"

namespace {

// Maps a transport number to the local listening port: 0 is UDP, 1 and 2 share the TCP port, 3 is
// TLS. An unknown number is logged and gets the UDP port, so callers receive a usable value and no
// error.
uint16_t ListenPort(uint32_t transport) {
    switch (transport) {
    case 0: return sipStackCnfg.udpPort;
    case 1:
    case 2: return sipStackCnfg.tcpPort;
    case 3: return sipStackCnfg.tlsPort;
    default:
        SipDebugPrint(SIP_LOG_CALL_ERR, "Invalid Transport Type\n");
        return sipStackCnfg.udpPort;
    }
}

// A peer-to-peer trunk overrides the proxy flag: with obProxyFlag 1 and p2pFlag 1 the result is
// false, and the trunk is handled as one without an outbound proxy.
bool UsesObProxy(const TrunkCnfg_t &t) { return t.obProxyFlag == 1 && t.p2pFlag != 1; }

// STUN is needed when the trunk asks for it through srcAddrType 1, no outbound proxy is in use and
// the far end is outside the local subnet. sameSubnet and trunkIndex must therefore be settled
// before this is called.
bool NeedsStun(const SipConnInfo_t &c) {
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex];
    return t.srcAddrType == 1 && !UsesObProxy(t) && c.sameSubnet == 0;
}

// Refuses a leg that belongs to no connection.
void RejectLeg(StkCallLeg leg, uint16_t code) {
    // RefuseOffer can pass a leg that ReportIncoming has already bound to a connection. Rebinding
    // it before the reject keeps later events of this leg apart from the call that takes the
    // connection next.
    stk_leg_set_app_handle(leg, SIPLIB_APP_NO_CONN);
    int rv = stk_leg_reject(leg, code);
    if (rv != STK_OK) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "Failed to REJECT the call,rv = %d \n", rv);
        // When the stack cannot send the rejection, the leg is terminated instead, so that it does
        // not linger with no connection to own it.
        stk_leg_terminate(leg);
    }
}

// An INVITE refused as busy, its caller in a release of no connection;
// why is the log line of its cause.
void RefuseBusy(StkCallLeg leg, const char *why) {
    char number[82] = "";
    SipFloodPrint(SIP_LOG_CALL_ERR, "%s", why);
    // The caller's number is read from the leg before the rejection ends it; the release event
    // below needs it.
    GetRemoteNumber(leg, number, sizeof number);
    RejectLeg(leg, 487);
    SendCallRelease(SIPLIB_RELEASE_CONN_NONE, SIPLIB_FAIL_BUSY, number);
}

// A set-up failure: one release event, then the connection is reset.
void FailSetup(uint8_t connId, uint32_t failCause, const char *number) {
    SendCallRelease(connId, failCause, number);
    InitConnInfo(connId);
}

// Rejects the connection's incoming call and releases it with the caller.
void FailIncoming(uint8_t connId, uint16_t code, uint32_t failCause) {
    char number[82] = "";
    GetRemoteNumber(sipConnInfo[connId].hCallLeg, number, sizeof number);
    RejectCallLeg(connId, code);
    FailSetup(connId, failCause, number);
}

// Prepares the local SDP for an incoming call. If the INVITE carried SDP, an answer to it is
// negotiated; otherwise the phone builds its own offer. Returns 1 on success; on failure it sets
// failCause and leaves the rejecting to the caller.
int AnswerOffer(uint8_t connId, uint16_t *rejectCode) {
    SipConnInfo_t &c = sipConnInfo[connId];
    const int ok = c.sdpPresent ? ProcOfferWithSdp(connId, 0) : ConstructSdpOffer(connId);
    if (ok) return 1;
    c.failCause = SIPLIB_FAIL_SDP;
    // 488 tells the caller that its media was not acceptable, which fits only when it offered
    // some. Without remote SDP the code preset by the caller stays, 487 in both paths that lead
    // here.
    if (c.sdpPresent) *rejectCode = 488;
    SipFloodPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to ConstructSdpOffer in ProcInvitingFn\n", connId);
    return 0;
}

// Binds an answered incoming leg to the connection, sends 100 and reports it.
void ReportIncoming(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    if (stk_leg_set_app_handle(c.hCallLeg, connId) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to set app handle in OFFERING\n", connId);
        FailIncoming(connId, 487, SIPLIB_FAIL_STACK);
        return;
    }
    // A failed 100 is logged and the call goes on, since this response merely confirms that the
    // INVITE arrived; the final response does not depend on it.
    int rv = stk_leg_provisional(c.hCallLeg, 100);
    if (rv != STK_OK) SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-failed to send provisonal response,rv = %d \n", connId, rv);
    if (PostEvent(connId, SIPLIB_CALLMSG_INVITE, 0)) return;
    // The daemon never hears of this call: it is refused and its connection
    // freed here, so the next INVITE finds it.
    RejectCallLeg(connId, 503);
    InitConnInfo(connId);
}

// The trunk an incoming INVITE is for; 0 when none. from is filled.
int GetSipTrunk(StkCallLeg leg, uint8_t *trunk, StkTransportAddr_t *from, char user[41]) {
    int rv = stk_leg_get_received_from(leg, from);
    if (rv != STK_OK) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "Failed to get ReceivedFromAddress fromGetSipTrunkFn,rv = %d \n", rv);
        return 0;
    }
    if (from->transport != STK_TRANSPORT_UDP && from->transport != STK_TRANSPORT_TCP &&
        from->transport != STK_TRANSPORT_TLS) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "INVITE received from Invalid transport Type \n");
        return 0;
    }
    StkMsg msg = nullptr;
    StkAddress uri = nullptr;
    if ((rv = stk_leg_get_received_msg(leg, &msg)) != STK_OK) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "Failed to get rcvd msg from hSipcalllegGetSipTrunkFn,rv = %d\n", rv);
        return 0;
    }
    if (stk_msg_get_request_uri(msg, &uri) != STK_OK) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "Failed to get hUri from hSipcallleg in GetSipTrunkFn\n");
        return 0;
    }
    char big[STK_HOST_TEXT] = "";
    size_t needed = 0;
    // A URI without a readable user is logged but is no failure by itself. The empty text set here
    // is then passed on, and DerivedTrunkIndex decides with the address and transport.
    user[0] = 0;
    if ((rv = stk_addr_get_user(uri, big, sizeof big, &needed)) == STK_OK)
        SipCutText(user, 41, big, "Request-URI user");
    else
        SipFloodPrint(SIP_LOG_CALL_ERR, "Failed to get sipId from req uri in GetSipTrunkFn,rv = %d \n", rv);
    if (!DerivedTrunkIndex(user, from->addr, from->transport, trunk)) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "Failed to get Sip Trunk in GetSipTrunkFn\n");
        return 0;
    }
    SipDebugPrint(SIP_LOG_CALL_INFO, "Sip Trunk Index [%d] found in GetSipTrunkFn\n", *trunk);
    return 1;
}

// An INVITE for trunk 0's user over a TCP connection other than the
// registration's: the registration is made again.
void CheckTcpConnChanged(const StkTransportAddr_t &from, const char *user) {
    const TrunkCnfg_t &t = trunkCnfg[0];
    const TrunkSlot_t &s = trunkInfo[0];
    // The trunk must be registered, not peer-to-peer, and set to transport 1 or 3. The user must
    // match while the sender's address differs from the registered destination; a stranger's
    // INVITE for another user leaves the registration alone.
    if ((from.transport == STK_TRANSPORT_TCP || from.transport == STK_TRANSPORT_TLS) &&
        s.status == TRUNK_STATUS_ACTIVE && t.p2pFlag == 0 && (t.transport == 1 || t.transport == 3) &&
        strcmp(user, t.user) == 0 && strcmp(from.addr, s.finalDestAddr) != 0) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "trunkIndex[%d]- TCP connection changed INVITE-RECEIVED\n", 0);
        ProcTrunkUnRegister(0);
    }
}

}  // namespace

CanceledCallLeg_t canceledCallLegInfo[SIPLIB_MAX_CANCELED];

// With a null msg the leg's last received message is looked up. A body counts when the message has
// one and its Content-Length can be read and is above 0, so a header saying 0 means no body.
int CallBodyPresent(StkCallLeg leg, StkMsg msg) {
    if (!msg && stk_leg_get_received_msg(leg, &msg) != STK_OK) return 0;
    int32_t length = -1;
    return IsMsgBodyPresent(leg, msg) && stk_msg_get_content_length(msg, &length) == STK_OK && length > 0;
}

// Tests callState and not inUse, so it can still pass while an unanswered incoming INVITE holds
// the connection. SipMakeOgCall deals with that case through RefuseOffer.
int ValidateConnId(uint8_t) { return sipConnInfo[0].callState == 0; }

// Gives up an incoming call that is still in the Offering state and frees its connection. Returns
// 0 and changes nothing when the connection is idle, outgoing, without a leg, or past Offering;
// returns 1 once the call is refused.
int RefuseOffer(uint8_t connId, const char *why) {
    SipConnInfo_t &c = sipConnInfo[connId];
    StkLegState_e state = STK_LEG_STATE_UNDEFINED;
    if (c.inUse != 1 || c.direction != 0 || !c.hCallLeg || stk_leg_get_state(c.hCallLeg, &state) != STK_OK ||
        state != STK_LEG_STATE_OFFERING)
        return 0;
    // The query is stopped first because stopping needs the ports and stunFlags that InitConnInfo
    // resets; the leg handle is likewise used before the reset.
    SipStopStunQuery(connId);
    RefuseBusy(c.hCallLeg, why);
    InitConnInfo(connId);
    return 1;
}

// Contact for a peer on the same subnet: the phone's own address with the port it listens on. With
// transport 3, for example, the contact gets sysIp and tlsPort.
void SetLocalContact(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    SipCutText(c.contactAddr, sizeof c.contactAddr, sipStackCnfg.sysIp, "contactAddr");
    c.contactPort = ListenPort(c.transport);
}

// Starts an outgoing call. The parameters are copied into the connection, checked, and then the
// INVITE is sent directly or put off until STUN has answered. Failures are reported through a
// release event, except a bad connId or null p, which returns silently.
void SipMakeOgCall(uint8_t connId, const SIPLib_OgCallPara_t *p) {
    if (connId >= SIPLIB_MAX_CONN || !p) return;
    if (stackStatus != SIP_STACK_CONSTRUCTED) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Stack Status[%d] Not Constructed in SipMakeOgCallFn", connId,
                      static_cast<int>(stackStatus));
        SendCallRelease(connId, SIPLIB_FAIL_STACK, nullptr);
        return;
    }
    if (!ValidateConnId(connId)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Invalid ConnId in SipMakeOgCallFn", connId);
        SendCallRelease(connId, SIPLIB_FAIL_GENERAL, nullptr);
        return;
    }
    // An INVITE taken while the daemon was asking for this call: the
    // phone's own call goes on, the caller hears busy at once.
    RefuseOffer(connId, "Incoming call refused in OFFERING: the phone's own call takes the connection\n");
    // This must follow RefuseOffer: resetting first would drop the handle of the waiting incoming
    // leg, and its caller would get no final response from here.
    InitConnInfo(connId);
    SipConnInfo_t &c = sipConnInfo[connId];
    c.inUse = 1;
    c.direction = 1;
    c.trunkIndex = p->trunkIndex;
    c.anonymous = p->anonymous;
    SipCutText(c.calledAddress, sizeof c.calledAddress, p->calledUser, "calledAddress");
    SipCutText(c.remoteAddress, sizeof c.remoteAddress, p->localUser, "localUser");
    c.transport = p->transport;
    SipCutText(c.body, sizeof c.body, p->body, "body");
    c.connMode = p->connMode;
    if (p->displayName[0] == '"') {
        SipCutText(c.displayName, sizeof c.displayName, p->displayName, "displayName");
    } else if (p->displayName[0]) {
        char quoted[sizeof c.displayName + 2];
        // A name without a leading quote is wrapped in quotes, as a SIP display name may contain
        // spaces: Bob Lee becomes "Bob Lee". At most 40 characters of the name are taken, so the
        // closing quote always fits into this buffer.
        snprintf(quoted, sizeof quoted, "\"%.40s\"", p->displayName);
        SipCutText(c.displayName, sizeof c.displayName, quoted, "displayName");
    }
    // ValidateCallPara has not run yet, so the index is checked here before it is used on the
    // trunk tables.
    if (c.trunkIndex < SIPLIB_MAX_TRUNK) {
        const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex];
        SipCutText(c.authUser, sizeof c.authUser, t.authUser, "authUser");
        SipCutText(c.authPassword, sizeof c.authPassword, t.authPassword, "authPassword");
        // The subnet test needs the real next hop: the called party's host for a peer-to-peer
        // trunk, the trunk's resolved destination otherwise. A p2pHost that is not a valid IP
        // counts as outside the subnet.
        if (t.p2pFlag == 1) {
            GetP2PCalledPartyAddress(connId);
            c.sameSubnet = ChkValidIP(c.p2pHost) && CheckSameSubnet(c.p2pHost);
            if (c.sameSubnet) SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- Processing P2P OG call in Private NW", connId);
        } else {
            c.sameSubnet = CheckSameSubnet(trunkInfo[c.trunkIndex].finalDestAddr) ? 1 : 0;
            if (c.sameSubnet)
                SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- Processing Proxy OG call in Private NW", connId);
        }
    }
    if (!ValidateCallPara(connId)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Invalid Call Parameters", connId);
        FailSetup(connId, c.failCause, nullptr);
        return;
    }
    // A peer on the same subnet can reach the phone's own address directly; for others the contact
    // is derived from the trunk's settings.
    if (c.sameSubnet == 1)
        SetLocalContact(connId);
    else
        DeriveContactIpPort(c.trunkIndex, c.transport, c.contactAddr, &c.contactPort);
    if (NeedsStun(c)) {
        // The call is unfinished at this return. ProcStunResponse sends the INVITE once both media
        // ports are answered, so the connection must keep its data until then.
        if (SipStartStunQuery(connId)) return;
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to send Stun request for rtp & Rtcp port", connId);
        FailSetup(connId, SIPLIB_FAIL_STUN_START, nullptr);
        return;
    }
    if (!SendInvite(connId)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to send Invite", connId);
        FailSetup(connId, c.failCause, nullptr);
    }
}

// Builds the call leg from the connection and sends the INVITE. Returns 0 on failure with a
// created leg already terminated; the caller then reports the release and resets the connection.
int SendInvite(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex];
    StkCallLeg leg = nullptr;
    int rv = stk_leg_create(sipStackHandle.hCallLegMgr, connId, &leg);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to create call-leg ,rv = %d", connId, rv);
        return 0;
    }
    // The handle is stored before the header steps because they receive just the connId and must
    // find the leg through the connection.
    c.hCallLeg = leg;
    if (t.dtmfType == SIPLIB_DTMF_SIP_INFO) c.infoDtmf = 1;
    // The chain stops at the first failure. ConstructSdpOffer stands before the attach step, which
    // needs the SDP; a text body selects the multipart form, otherwise the SDP goes alone.
    if (!SetCallLegToHeader(connId) || !SetCallLegFromHeader(connId) || !SetCallLegContactHeader(connId) ||
        !SetCallLegReqUri(connId) || !ConstructSdpOffer(connId) ||
        !(c.body[0] ? AttachMultiPartSdpMsgToCallLeg(connId) : AttachMediaSdpMsgToCallLeg(connId))) {
        TerminateCallLeg(connId);
        return 0;
    }
    if (trunkInfo[c.trunkIndex].status == TRUNK_STATUS_ACTIVE && t.p2pFlag != 1 && t.obProxyFlag == 1)
        SetCallOBProxy(connId);
    else if (t.symmetricRtp == 1)
        SetP2pOBProxy(connId);
    StkTransport_e transport = STK_TRANSPORT_UDP;
    if (!GetCallRvTransportType(connId, &transport)) {
        TerminateCallLeg(connId);
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to get transport in SendInviteFn");
        return 0;
    }
    stk_leg_set_local_addr(leg, transport, STK_ADDR_IPV4, sipStackCnfg.sysIp, ListenPort(c.transport));
    if ((rv = stk_leg_connect(leg)) != STK_OK) {
        TerminateCallLeg(connId);
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to send Invite message , rv = %d", connId, rv);
        return 0;
    }
    // 0 marks that no answer has been applied yet; ProcSipRemoteAcceptedResp accepts the remote
    // SDP in this state.
    c.offerAnswerState = 0;
    return 1;
}

// Takes a new incoming INVITE. The checks run from the leg outwards: reason, trunk, free
// connection. Until the connection is claimed, refusals use RejectLeg and a release of no
// connection, so a call already running is not disturbed; afterwards they use FailIncoming.
void ProcOffering(StkCallLeg leg, StkLegReason_e reason) {
    const uint8_t connId = 0;
    if (reason != STK_LEG_REASON_REMOTE_INVITING && reason != STK_LEG_REASON_REMOTE_INVITE_REPLACES) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "connId[%d]-Invalid eReason in OFFERING\n", connId);
        RejectLeg(leg, 487);
        SendCallRelease(SIPLIB_RELEASE_CONN_NONE, SIPLIB_FAIL_STACK, nullptr);
        return;
    }
    uint8_t trunk = 1;
    StkTransportAddr_t from;
    // CheckTcpConnChanged reads this address even if GetSipTrunk failed before filling it, so it
    // must not hold stray stack data.
    memset(&from, 0, sizeof from);
    char user[41] = "";
    char number[82] = "";
    if (!GetSipTrunk(leg, &trunk, &from, user)) {
        CheckTcpConnChanged(from, user);
        SipFloodPrint(SIP_LOG_CALL_ERR, "Failed to get trunkIndex in OFFERING\n");
        GetRemoteNumber(leg, number, sizeof number);
        RejectLeg(leg, 404);
        SendCallRelease(SIPLIB_RELEASE_CONN_NONE, SIPLIB_FAIL_NO_TRUNK, number);
        return;
    }
    SipConnInfo_t &c = sipConnInfo[connId];
    if (c.inUse == 1) {
        RefuseBusy(leg, "Failed to get free connId in OFFERING\n");
        return;
    }
    InitConnInfo(connId);
    c.inUse = 1;
    c.direction = 0;
    SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]-Allocated in GetFreeIcConnIdFn\n", connId);
    c.trunkIndex = trunk;
    c.hCallLeg = leg;
    if (!GetReceivedTransportAddr(connId)) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "Failed to get ReceivedFromAddress in OFFERING\n");
        FailIncoming(connId, 487, SIPLIB_FAIL_STACK);
        return;
    }
    uint16_t code = 487;
    switch (ProcInviting(connId, &code)) {
    case 0:
        SipFloodPrint(SIP_LOG_CALL_ERR, "ProcInviting Failed in OFFERING\n");
        FailIncoming(connId, code, c.failCause);
        break;
    // Nothing is reported to the daemon yet. ProcStunResponse continues with AnswerOffer and
    // ReportIncoming, or rejects the call.
    case 2: SipDebugPrint(SIP_LOG_CALL_INFO, "Stun Request for rtp port has been sent\n"); break;
    default: ReportIncoming(connId); break;
    }
}

// Checks an incoming INVITE and prepares its answer. Returns 0 when refused, with failCause and
// rejectCode set, 1 when the local SDP is ready, and 2 when a STUN query must finish first. It
// sends no rejection itself.
int ProcInviting(uint8_t connId, uint16_t *rejectCode) {
    SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex];
    *rejectCode = 487;
    // Sets the cause and yields the result 0 in one step, so that no refusal below can return
    // without a cause.
    auto refuse = [&c](uint32_t cause) {
        c.failCause = cause;
        return 0;
    };
    if (CallBodyPresent(c.hCallLeg, nullptr)) {
        if (!StoreSdpMsg(connId, nullptr)) {
            SipFloodPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to ConstructSdpOffer in ProcInvitingFn\n", connId);
            return refuse(SIPLIB_FAIL_SDP);
        }
    } else {
        c.sdpPresent = 0;
    }
    // The text body is mandatory here: an INVITE with SDP but no text is refused as well.
    if (!c.body[0]) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "connId[%d]-Text Body is Not received in ProcInvitingFn\n", connId);
        return refuse(SIPLIB_FAIL_SDP);
    }
    StkMsg msg = nullptr;
    int rv = stk_leg_get_received_msg(c.hCallLeg, &msg);
    if (rv != STK_OK) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to get hSipMsg from callLeg in ProcInvitingFn,rv = %d\n",
                      connId, rv);
        return refuse(SIPLIB_FAIL_CONFIG);
    }
    GetRemoteInfoStatus(connId, msg);
    if (!GetRemoteContact(connId)) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to get RemoteContact in ProcInvitingFn\n", connId);
        return refuse(SIPLIB_FAIL_CONFIG);
    }
    if (!GetLocalContact(connId)) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to get ToContact in ProcInvitingFn\n", connId);
        return refuse(SIPLIB_FAIL_CONFIG);
    }
    // The subnet result steers the NAT check, the contact and the STUN decision below, so it has
    // to be known before them.
    CheckIcCallFromSameSubnet(connId);
    if (!UsesObProxy(t) && c.sameSubnet == 0 && ValidateNatCnfg(c.trunkIndex) != 3) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "ConnId[%d]: Invalid Nat Cnfg in ProcInvitingFn\n", connId);
        return refuse(SIPLIB_FAIL_CONFIG);
    }
    if (UsesObProxy(t) && !t.obProxy[0]) {
        SipFloodPrint(SIP_LOG_CALL_ERR, "ConnId[%d]: Ob Disable\n", connId);
        return refuse(SIPLIB_FAIL_CONFIG);
    }
    SipCutText(c.authUser, sizeof c.authUser, t.authUser, "authUser");
    SipCutText(c.authPassword, sizeof c.authPassword, t.authPassword, "authPassword");
    DeriveContactIpPort(c.trunkIndex, c.transport, c.contactAddr, &c.contactPort);
    // Overwrites the contact just derived when the caller is on the same subnet, so this line must
    // stay after DeriveContactIpPort.
    if (c.sameSubnet == 1) SetLocalContact(connId);
    if (c.transport == 0 && t.p2pFlag == 1 && t.symmetricRtp == 1) SetReceivedOBProxy(connId);
    Stk100Rel_e rel = STK_100REL_UNDEFINED;
    // The caller insists on reliable provisional responses while the phone has them switched off,
    // so 420 is returned. A caller that merely supports them passes and gets plain ones, as
    // Chk100relActive then returns 0.
    if (sipStackCnfg.reliableFlag != 1 && stk_leg_get_100rel_status(c.hCallLeg, &rel) == STK_OK &&
        rel == STK_100REL_REQUIRED) {
        *rejectCode = 420;
        SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- 100Rel received in Required header in ProcInvitingFn\n", connId);
        return refuse(SIPLIB_FAIL_100REL_REQUIRED);
    }
    SetCallLegICContactHeader(connId);
    if (NeedsStun(c)) {
        if (SipStartStunQuery(connId)) return 2;
        SipFloodPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to send Stun request for rtp & Rtcp port\n", connId);
        return refuse(SIPLIB_FAIL_STUN_START);
    }
    return AnswerOffer(connId, rejectCode);
}

// Negotiates the stored remote SDP and leaves the encoded answer in localSdp. With keepState 0
// success moves offerAnswerState to 1, an offer received and its answer ready; any other value
// leaves the state alone.
int ProcOfferWithSdp(uint8_t connId, uint8_t keepState) {
    SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex < SIPLIB_MAX_TRUNK ? c.trunkIndex : 0];
    c.g723LowRate = t.g723LowRate;
    c.g729AnnexB = t.g729AnnexB;
    StkSdp remote = nullptr, local = nullptr;
    if (stk_sdp_parse(c.remoteSdp, strnlen(c.remoteSdp, sizeof c.remoteSdp), &remote) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed To Parse remoteSdpMsg in ProcOfferWithSdpFn\n", connId);
        return 0;
    }
    if (stk_sdp_new(&local) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to Construct localSdpMsg in ProcOfferWithSdpFn\n", connId);
        stk_sdp_free(remote);
        return 0;
    }
    // IsSdpFieldValid reports a good message with 0, unlike its neighbours. The local parameters
    // are set first because negotiation writes into the same local description, and the remote
    // ones are read once media has been agreed.
    int ok = SetSdpLocalPara(connId, local) && IsSdpFieldValid(remote) == 0 &&
             ProcSdpMediaNegotiation(connId, local, remote) && GetSdpRemotePara(connId, remote) &&
             GetSdpRemoteRtcpPara(connId, remote);
    if (ok) {
        CopyRemoteSdpPara(connId);
        if (ProcDtmfType(connId, remote, 0)) SetSdpDTMFPayload(connId, local, c.localDtmfPayload);
        c.remoteAddrDiffers = strcmp(c.remoteRtpAddr, trunkInfo[c.trunkIndex].finalDestAddr) != 0;
        memset(c.localSdp, 0, sizeof c.localSdp);
        if (stk_sdp_encode(local, c.localSdp, sizeof c.localSdp, nullptr) != STK_OK) {
            SipDebugPrint(SIP_LOG_CALL_ERR,
                          "connId[%d]- Failed to Encode localSdpMsg into body in ProcOfferWithSdpFn\n", connId);
            ok = 0;
        }
    }
    // Both descriptions are freed whether or not negotiation worked; the results live on in the
    // connection. New exits added above must free them too.
    stk_sdp_free(remote);
    stk_sdp_free(local);
    if (ok && keepState == 0) c.offerAnswerState = 1;
    return ok;
}

// True when the phone has reliable responses enabled and the caller requires or supports them. A
// status that cannot be read counts as no, so ringing falls back to the plain 180.
int Chk100relActive(uint8_t connId) {
    if (sipStackCnfg.reliableFlag != 1) return 0;
    Stk100Rel_e rel = STK_100REL_UNDEFINED;
    if (stk_leg_get_100rel_status(sipConnInfo[connId].hCallLeg, &rel) != STK_OK) return 0;
    if (rel == STK_100REL_REQUIRED) {
        SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- 100Rel received in Required header in Chk100relActiveFn\n", connId);
        return 1;
    }
    if (rel == STK_100REL_SUPPORTED) {
        SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- 100Rel received in supported header in Chk100relActiveFn\n",
                      connId);
        return 1;
    }
    return 0;
}

// Applies the remote answer once. State 3 means the exchange is complete, so a repeated call
// succeeds without negotiating again; otherwise there must be SDP and state 0.
int ProcSipRemoteAcceptedResp(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    if (c.offerAnswerState == 3) return 1;
    if (c.sdpPresent != 1 || c.offerAnswerState != 0 || !ProcSdpAnswer(connId)) return 0;
    c.offerAnswerState = 3;
    return 1;
}

void SendRingingResp(uint8_t connId) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    if (c.inUse != 1 || c.direction != 0 || !c.hCallLeg) return;
    int rv = STK_OK;
    if (Chk100relActive(connId)) {
        if ((rv = stk_leg_provisional_reliable(c.hCallLeg, 180)) == STK_OK) {
            // This makes SendCallAcceptResp hold back the 200 while the PRACK for this 180 is
            // outstanding.
            c.reliableProvSent = 1;
            return;
        }
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to send reliable provisonal response,rv = %d \n", connId, rv);
    } else {
        // A plain 180 is not acknowledged and UDP may lose it, so it is sent four times there and
        // once on the other transports. The loop ends at the first error, which then rejects the
        // call.
        const int times = c.transport == 0 ? 4 : 1;
        for (int i = 0; i < times && rv == STK_OK; ++i) rv = stk_leg_provisional(c.hCallLeg, 180);
        if (rv == STK_OK) return;
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-failed to send provisonal response,rv = %d \n", connId, rv);
    }
    RejectCallLeg(connId, 487);
    ProcReleaseConn(connId, SIPLIB_REL_NONE, 0);
}

// Answers the incoming call with 200 and the prepared SDP, plus the text body if there is one. A
// null body clears the stored text, which otherwise would still be that of the INVITE.
void SendCallAcceptResp(uint8_t connId, const char *body) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    if (c.inUse != 1 || c.direction != 0 || !c.hCallLeg) return;
    SipCutText(c.body, sizeof c.body, body ? body : "", "body");
    if (c.reliableProvSent == 1) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Waiting for PRACK Request\n", connId);
        // Just notes the wish to accept; the new body is already stored above, so it is kept for
        // when the 200 can go out.
        c.acceptPending = 1;
        return;
    }
    SetCallLegICContactHeader(connId);
    int rv = STK_ERR_UNDEFINED;
    if (c.body[0] ? AttachMultiPartSdpMsgToCallLeg(connId) : AttachMediaSdpMsgToCallLeg(connId)) {
        if ((rv = stk_leg_accept(c.hCallLeg)) == STK_OK) {
            // State 1 means the caller's offer is answered by this 200, so the exchange is
            // complete at 3. Otherwise the 200 carries the phone's own offer, and 0 lets
            // ProcSipRemoteAcceptedResp take the caller's answer.
            c.offerAnswerState = c.offerAnswerState == 1 ? 3 : 0;
            c.acceptPending = 0;
            return;
        }
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to Send 200 [ok] response of Incoming INVITE,rv = %d \n",
                      connId, rv);
        // If the accept had been put off earlier, a failed send leaves the call and acceptPending
        // as they are instead of rejecting it.
        if (c.acceptPending == 1) return;
    }
    RejectCallLeg(connId, 487);
    ProcReleaseConn(connId, SIPLIB_REL_NONE, 0);
}

// Asks for the public mapping of both media ports. Returning 1 means the queries were handed over,
// not answered; 0 means no STUN handler is installed. Bit 1 of stunFlags records that the query is
// running.
int SipStartStunQuery(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    if (!stunHandler.startQuery) return 0;
    stunHandler.startQuery(c.localRtpPort);
    stunHandler.startQuery(c.localRtcpPort);
    SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]-Send Stun request for rtp & Rtcp port\n", connId);
    c.stunFlags |= 1;
    return 1;
}

// Does nothing when no query is marked in stunFlags. The flags are left set, so the caller has to
// reset the connection, as RefuseOffer does.
void SipStopStunQuery(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    if (c.stunFlags == 0 || !stunHandler.stopQuery) return;
    SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]-Stop Stun request for rtp & Rtcp port\n", connId);
    stunHandler.stopQuery(c.localRtpPort);
    stunHandler.stopQuery(c.localRtcpPort);
}

// Collects the two STUN answers, matching each by local port, and resumes the call that was
// waiting. A response for an idle connection or another port is logged and dropped; a failed one
// ends the wait through ProcSipStunResponseFail.
void ProcStunResponse(const SipStunResponse_t *r) {
    const uint8_t connId = 0;
    SipConnInfo_t &c = sipConnInfo[connId];
    const bool rtp = r->localPort == c.localRtpPort;
    if (c.inUse != 1 || (!rtp && r->localPort != c.localRtcpPort)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to get Conn Id From received request port\n");
        return;
    }
    SipDebugPrint(SIP_LOG_CALL_INFO, rtp ? "ConnId[%d]- Stun Response Recieved For rtpPort\n"
                                         : "ConnId[%d]- Stun Response Recieved For rtcpPort\n",
                  connId);
    if (!r->success) {
        SipDebugPrint(SIP_LOG_CALL_ERR, rtp ? "ConnId[%d]- Stun Response Failed for rtp Port\n"
                                            : "ConnId[%d]- Stun Response Failed for rtcp Port\n",
                      connId);
        ProcSipStunResponseFail(connId);
        return;
    }
    c.stunFlags |= rtp ? 2 : 4;
    (rtp ? c.mappedRtpPort : c.mappedRtcpPort) = r->mappedPort;
    // 1 is the started query, 2 the RTP answer and 4 the RTCP answer. If RTP answers first the
    // flags go 1, 3, 7; the order does not matter, and the call resumes at 7.
    if (c.stunFlags != 7) return;
    // Clearing the flags keeps the call from being resumed twice: without the start bit, repeated
    // answers reach at most 2 + 4 = 6.
    c.stunFlags = 0;
    if (c.direction == 0) {
        uint16_t code = 487;
        if (AnswerOffer(connId, &code))
            ReportIncoming(connId);
        else
            FailIncoming(connId, code, c.failCause);
    } else if (!SendInvite(connId)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to send Invite\n", connId);
        FailSetup(connId, c.failCause, nullptr);
    }
}

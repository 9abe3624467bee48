// re-INVITE both ways: hold and resume by the phone, the peer's re-INVITE
// answered or refused, the leg's modify states, and the challenges to the
// INVITE and to the phone's re-INVITE.
#include <string.h>

#include "SipCallInt.h"

namespace {

// The leg events handled in this file belong to connection 0;
// SipCallLegModifyStateChangedEvHandler drops those of another one. Functions that take a connId
// do not rely on this.
const uint8_t kConnId = 0;

// The position is the state number, so the order must follow the stack's modify states: 0 is Idle
// and 5 is Reinvite Remote Accepted.
const char *const kModifyStateNames[] = {
    "Idle",           "Reinvite Received",  "Reinvite Response Sent", "Reinvite Sent",
    "Reinvite Response Received", "Reinvite Remote Accepted", "Reinvite Cancelling",
    "Reinvite Proceeding", "Reinvite Cancelled", "Reinvite Proceeding Time Out",
    "Reinvite Msg Send Failure", "Reinvite ACK Sent", "Reinvite ACK Received", "Reinvite state Terminated"};

void Post(uint32_t type) { PostEvent(kConnId, type, 0); }

// The SDP of the connection on the leg's next message (multipart with the
// PBX text when there is one).
int AttachCallBody(uint8_t connId) {
    return sipConnInfo[connId].body[0] ? AttachMultiPartSdpMsgToCallLeg(connId) : AttachMediaSdpMsgToCallLeg(connId);
}

// The status of the leg's last received message; 0 when unknown.
uint16_t LastStatus(StkCallLeg leg) {
    StkMsg msg = nullptr;
    uint16_t status = 0;
    if (stk_leg_get_received_msg(leg, &msg) == STK_OK) stk_msg_get_status(msg, &status);
    return status;
}

// The answer a connection mode gives in the phone's answer: the null
// address on hold with hold method 0, and the direction attribute.
int ApplyAnswerMode(uint8_t connId, StkSdp sdp, uint32_t mode) {
    SipConnInfo_t &c = sipConnInfo[connId];
    if (mode == SIPLIB_CONN_INACTIVE || mode == SIPLIB_CONN_SENDONLY) {
        c.callState = 3;
        // A trunk index out of range falls back to the settings of trunk 0 instead of reading past
        // the table.
        const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex < SIPLIB_MAX_TRUNK ? c.trunkIndex : 0];
        StkSdpConnection_t conn;
        // With another hold method the connection address stays as it is, and the direction
        // attribute set below is what shows the hold.
        if (t.holdMethod == 0) {
            if (stk_sdp_get_connection(sdp, &conn) != STK_OK || stk_sdp_set_connection_addr(sdp, "0.0.0.0") != STK_OK) {
                SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to GetConnection in SendReinviteAcceptRespFn\n",
                              connId);
                return 0;
            }
        }
    }
    if (!SetSdpConnectionMode(connId, sdp, mode)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- SendOnly failed in SendReinviteAcceptRespFn\n", connId);
        return 0;
    }
    // The description was parsed from localSdp and is written back there with the new mode. The
    // buffer is cleared first so that no tail of a longer earlier text remains.
    memset(c.localSdp, 0, sizeof c.localSdp);
    if (stk_sdp_encode(sdp, c.localSdp, sizeof c.localSdp, nullptr) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR,
                      "connId[%d]- Failed to Encode localSdpMsg into body in SendReinviteAcceptRespFn\n", connId);
        return 0;
    }
    return 1;
}

// The answer in the phone's 200 to the peer's re-INVITE: its offer's answer
// set to the mode, or an offer of the phone's own.
int PrepareReinviteAnswer(uint8_t connId, uint32_t mode) {
    SipConnInfo_t &c = sipConnInfo[connId];
    // Without SDP in the peer's re-INVITE there is no offer to answer, so the phone's 200 must
    // carry an offer itself and the peer's answer comes in the ACK.
    if (c.sdpPresent != 1) {
        if (ConstructSdpReInviteOffer(connId, mode)) return 1;
        c.callState = 1;
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- ConstructSdpReInviteOffer fail in SendReinviteAcceptRespFn\n",
                      connId);
        return 0;
    }
    StkSdp sdp = nullptr;
    // localSdp holds the answer that ProcReinviteOffer encoded when the re-INVITE came in; here it
    // only gets the mode the application chose.
    if (stk_sdp_parse(c.localSdp, strnlen(c.localSdp, sizeof c.localSdp), &sdp) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed To Parse localSdpMsg in SendReinviteAcceptRespFn\n",
                      connId);
        return 0;
    }
    // The result is kept so that the parsed description is freed whether or not the mode could be
    // applied.
    const int ok = ApplyAnswerMode(connId, sdp, mode);
    stk_sdp_free(sdp);
    return ok;
}

// An answer refusing the audio stream changes nothing: the media stay as
// they were and the exchange ends as if cancelled.
bool KeepMediaOnRefusal() {
    if (!SdpAnswerRefusesAudio(kConnId)) return false;
    sipConnInfo[kConnId].offerAnswerState = 3;
    Post(SIPLIB_CALLMSG_REINVITE_CANCELLED);
    return true;
}

// Modify state 5: the 2xx to the phone's re-INVITE.
void ProcReinviteRemoteAccepted(StkCallLeg leg) {
    SipConnInfo_t &c = sipConnInfo[kConnId];
    // The ACK goes out before the answer is looked at: SIP requires it for a 2xx to an INVITE even
    // if the body turns out to be unusable.
    stk_leg_ack(leg);
    c.body[0] = 0;
    c.authTries = 0;
    // The tests run in order and the first that fails chooses the text. The text is later used as
    // the format with the connection number as its one argument, so a new one needs exactly one
    // %d.
    const char *fail = nullptr;
    if (!CallBodyPresent(leg, nullptr))
        fail = "connId[%d]- 200OK rcvd without Message Body in ReRemote accepted\n";
    else if (!StoreSdpMsg(kConnId, nullptr))
        fail = "connId[%d]- Failed to store sdp in ReRemote accepted\n";
    else if (!c.sdpPresent)
        fail = "connId[%d]- 200OK rcvd without SDP Body in ReRemote accepted\n";
    else if (KeepMediaOnRefusal())
        return;
    else if (!ProcReRemoteAcceptedResp(kConnId))
        fail = "connId[%d]- Failed to accept ReInvite ";
    if (!fail) {
        Post(SIPLIB_CALLMSG_REINVITE_ACCEPTED);
        return;
    }
    SipDebugPrint(SIP_LOG_CALL_ERR, fail, kConnId);
    Post(SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL);
}

// Idle after the peer's ACK to the phone's 200: the exchange must be complete.
void ProcReinviteAck(StkCallLeg leg) {
    SipConnInfo_t &c = sipConnInfo[kConnId];
    // The ACK to a refusal also ends in the idle state. SendReinviteRejectResp set this flag, so
    // no accepted or failed event follows for it.
    if (c.reinviteRejected != 0) return;
    c.body[0] = 0;
    bool ok = true;
    if (CallBodyPresent(leg, nullptr)) {
        if (!StoreSdpMsg(kConnId, nullptr)) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to store sdp in ReRemote accepted\n", kConnId);
            ok = false;
        } else if (KeepMediaOnRefusal()) {
            return;
        } else if (!ProcReRemoteAcceptedResp(kConnId)) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to accept ReInvite ", kConnId);
            ok = false;
        }
    }
    // If the peer made the offer, the state went from 1 to 3 when the phone accepted, and an ACK
    // without a body passes. If the phone made the offer, the state was set to 0 with the 200, so
    // an ACK without an answer is reported as a failure.
    if (ok && c.offerAnswerState != 3) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Sdp Offer- answer Not Completed ,SDP State-[%d]\n", kConnId,
                      static_cast<int>(c.offerAnswerState));
        ok = false;
    }
    Post(ok ? SIPLIB_CALLMSG_REINVITE_ACCEPTED : SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL);
}

// Ends the call from a failed re-INVITE: BYE, then the release.
void ReleaseByBye(uint32_t reason) {
    DisconnectCallLeg(kConnId);
    ProcReleaseConn(kConnId, reason, 0);
}

void ProcModifyIdle(StkCallLeg leg, StkLegReason_e reason) {
    SipConnInfo_t &c = sipConnInfo[kConnId];
    switch (reason) {
    case STK_LEG_REASON_AUTH_NEEDED:
        // authTries counts the repeats already sent. If the limit were 2, the first and second
        // challenge would be answered and the third given up, which stops an endless exchange when
        // the credentials are refused.
        if (c.authTries >= SIPLIB_AUTH_LIMIT) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- ReInvite challenged %d times: given up\n", kConnId,
                          static_cast<int>(c.authTries));
            c.authTries = 0;
            Post(SIPLIB_CALLMSG_REINVITE_MSG_SEND_FAIL);
            return;
        }
        ++c.authTries;
        // On failure ProcReInviteAuthenticated has already posted the send failure, so this only
        // logs.
        if (!ProcReInviteAuthenticated(kConnId, leg))
            SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Fail to authenticate Reinvite\n", kConnId);
        return;
    case STK_LEG_REASON_REMOTE_ACK: ProcReinviteAck(leg); return;
    case STK_LEG_REASON_TIME_OUT:
        // A timeout ends the whole call, not just the re-INVITE: the leg is disconnected and the
        // connection released before the failure is posted.
        ReleaseByBye(SIPLIB_REL_TIMEOUT);
        Post(SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL);
        return;
    default: return;
    }
}

void ProcModifySendFailure(StkCallLeg leg, StkLegReason_e reason) {
    // A 503 is an answer from the other side, so it is reported as a failed response and the call
    // goes on. The other reasons continue below.
    if (reason == STK_LEG_REASON_503_RECEIVED) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-503- service Unavailable Response Received againest ReInvite ",
                      kConnId);
        Post(SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL);
        return;
    }
    // The pending modify request is given up before any BYE. If that fails it is logged and the
    // steps below still run.
    if (stk_leg_dns_give_up(leg) != STK_OK)
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to give up modify request", kConnId);
    // Only a timeout or a network error releases the call. For other reasons the call stays up and
    // just the send failure is posted.
    if (reason == STK_LEG_REASON_TIME_OUT) ReleaseByBye(SIPLIB_REL_TIMEOUT);
    else if (reason == STK_LEG_REASON_NETWORK_ERROR) ReleaseByBye(SIPLIB_REL_NETWORK_ERROR);
    Post(SIPLIB_CALLMSG_REINVITE_MSG_SEND_FAIL);
}

}  // namespace

const char *GetModifyStateName(int state) { return NameOf(kModifyStateNames, state); }

// Starts hold or resume by offering the given mode in a re-INVITE. The outcome arrives later
// through the modify state events; a failure before sending is posted from here.
void SendReinvite(uint8_t connId, uint32_t mode) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    c.body[0] = 0;
    StkModifyState_e state = STK_MODIFY_STATE_UNDEFINED;
    int rv = stk_leg_get_modify_state(c.hCallLeg, &state);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to Get Currrent Modify State,rv=%d \n", connId, rv);
        PostEvent(connId, SIPLIB_CALLMSG_REINVITE_MSG_SEND_FAIL, 0);
        return;
    }
    // One exchange at a time: while another re-INVITE is under way the request is dropped with a
    // log line and no event is posted.
    if (state != STK_MODIFY_STATE_IDLE) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Currrent Modify State is not Idle in SendReinviteFn\n", connId);
        return;
    }
    if (!ConstructSdpReInviteOffer(connId, mode)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- ConstructSdpReInviteOffer fail in SendReinviteFn\n", connId);
    } else if (!AttachMediaSdpMsgToCallLeg(connId)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- AttachMediaSdpMsgToCallLeg fail in SendReinviteFn\n", connId);
    } else if ((rv = stk_leg_modify(c.hCallLeg)) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to send ReInvite,rv=%d \n", connId, rv);
    } else {
        // The mode is recorded only once the request is out. The exchange starts at state 0 and
        // the challenge count, which the INVITE uses too, starts again.
        c.connMode = mode;
        c.offerAnswerState = 0;
        c.authTries = 0;
        return;
    }
    // The three failures above meet here, so each of them posts exactly one event.
    PostEvent(connId, SIPLIB_CALLMSG_REINVITE_MSG_SEND_FAIL, 0);
}

// Turns the offer in remoteSdp into the phone's answer in localSdp and returns 1 if that worked.
// It sends nothing: the answer waits there until SendReinviteAcceptResp uses it.
int ProcReinviteOffer(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    StkSdp remote = nullptr, local = nullptr;
    if (stk_sdp_parse(c.remoteSdp, strnlen(c.remoteSdp, sizeof c.remoteSdp), &remote) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed To Parse remoteSdpMsg in ProcReinviteOfferFn\n", connId);
        return 0;
    }
    if (stk_sdp_new(&local) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to Construct localSdpMsg in ProcReinviteOfferFn\n", connId);
        stk_sdp_free(remote);
        return 0;
    }
    // Note the sense of IsSdpFieldValid: 0 is the passing result. The chain stops at the first
    // failure, so the remote parameters are read only after the media negotiation succeeded.
    int ok = SetSdpLocalPara(connId, local) && IsSdpFieldValid(remote) == 0 &&
             ProcSdpMediaNegotiation(connId, local, remote) && GetSdpRemotePara(connId, remote) &&
             GetSdpRemoteRtcpPara(connId, remote);
    if (ok && !GetSdpConnectionMode(connId, remote)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get conn mode from SDP body in ProcReinviteOfferFn\n",
                      connId);
        ok = 0;
    }
    if (ok) {
        // The same rule as in ApplyAnswerMode: inactive and sendonly give call state 3, other
        // modes give 1.
        c.callState = c.connMode == SIPLIB_CONN_INACTIVE || c.connMode == SIPLIB_CONN_SENDONLY ? 3 : 1;
        // The DTMF payload must be in the local description before it is encoded below, or the
        // answer would lack it.
        if (ProcDtmfType(connId, remote, 0)) SetSdpDTMFPayload(connId, local, c.localDtmfPayload);
        CopyRemoteSdpPara(connId);
        memset(c.localSdp, 0, sizeof c.localSdp);
        if (stk_sdp_encode(local, c.localSdp, sizeof c.localSdp, nullptr) != STK_OK) {
            SipDebugPrint(SIP_LOG_CALL_ERR,
                          "connId[%d]- Failed to Encode localSdpMsg into body in ProcOfferWithSdpFn\n", connId);
            ok = 0;
        }
    }
    stk_sdp_free(remote);
    stk_sdp_free(local);
    // State 1 means an offer is waiting for its answer. SendReinviteAcceptResp and
    // SendReinviteRejectResp turn it into 3.
    if (ok) c.offerAnswerState = 1;
    return ok;
}

void ProcReInviteRequest(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    // The refusal code is 487 unless the body was stored and its offer could not be met, in which
    // case it becomes 488.
    uint16_t code = 487;
    c.body[0] = 0;
    // A new exchange: an earlier refusal no longer holds back its ACK.
    c.reinviteRejected = 0;
    bool ok = true;
    if (!CallBodyPresent(c.hCallLeg, nullptr)) {
        // A re-INVITE without a body is valid. The 0 makes PrepareReinviteAnswer build an offer of
        // the phone's own.
        c.sdpPresent = 0;
    } else if (!StoreSdpMsg(connId, nullptr)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to store sdp in ProcReInviteRequestFn\n", connId);
        ok = false;
    } else if (c.sdpPresent && !ProcReinviteOffer(connId)) {
        code = 488;
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- ProcReinviteOffer fail in ProcReInviteRequestFn\n", connId);
        ok = false;
    }
    if (ok) {
        // No response is sent yet: the application decides on this event and calls
        // SIPLib_ReinviteAccept or SIPLib_ReinviteReject.
        PostEvent(connId, SIPLIB_CALLMSG_REINVITE_RECEIVED, 0);
        return;
    }
    SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to receive reinvite \n", connId);
    int rv = stk_leg_reject(c.hCallLeg, code);
    if (rv != STK_OK) SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to reject ReInvite,rv = %d\n", connId, rv);
}

void SendReinviteAcceptResp(uint8_t connId, uint32_t mode) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    if (!c.hCallLeg) return;
    int rv = STK_OK;
    if (PrepareReinviteAnswer(connId, mode)) {
        // An answered offer completes the exchange, so 1 becomes 3. Any other value becomes 0, as
        // the 200 then carries the phone's offer and the answer is still to come.
        c.offerAnswerState = c.offerAnswerState == 1 ? 3 : 0;
        if (!AttachMediaSdpMsgToCallLeg(connId)) {
            // ApplyAnswerMode may have set call state 3 for a hold that now does not take place,
            // so it goes back to 1.
            c.callState = 1;
            SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- AttachMediaSdpMsgToCallLeg fail in SendReinviteAcceptRespFn\n",
                          connId);
        } else if ((rv = stk_leg_accept(c.hCallLeg)) != STK_OK) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to Accept ReInvite in ProcReInviteRequestFn,rv = %d\n",
                          connId, rv);
        } else {
            c.connMode = mode;
            return;
        }
    }
    // Reached when the answer could not be prepared, attached or sent. The peer is refused with
    // 487 and the application is told that the exchange is over.
    stk_leg_reject(c.hCallLeg, 487);
    PostEvent(connId, SIPLIB_CALLMSG_REINVITE_CANCELLED, 0);
}

int SendReinviteRejectResp(uint8_t connId, uint16_t code) {
    if (connId >= SIPLIB_MAX_CONN) return 1;
    SipConnInfo_t &c = sipConnInfo[connId];
    int rv = stk_leg_reject(c.hCallLeg, code);
    if (rv != STK_OK) SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to reject ReInvite,rv = %d\n", connId, rv);
    // The refused offer is closed, so it does not stay pending. The flag set next makes
    // ProcReinviteAck ignore the ACK to this refusal, until ProcReInviteRequest clears it for the
    // next re-INVITE.
    if (c.offerAnswerState == 1) c.offerAnswerState = 3;
    c.reinviteRejected = 1;
    return 1;
}

// The answer to a re-INVITE takes the same path as the answer to the first INVITE.
int ProcReRemoteAcceptedResp(uint8_t connId) { return ProcSipRemoteAcceptedResp(connId); }

// Sends the challenged re-INVITE again with the SDP attached anew. Returns 1 if it went out; on 0
// the send failure has been posted, so the caller must not post it too.
int ProcReInviteAuthenticated(uint8_t connId, StkCallLeg leg) {
    int rv = STK_OK;
    if (!AttachMediaSdpMsgToCallLeg(connId)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- AttachMediaSdpMsgToCallLeg fail in ProcReInviteAuthenticatedFn\n",
                      connId);
    } else if ((rv = stk_leg_modify(leg)) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]-Failed to Send ReInvite Authentication,rv = %d\n", connId, rv);
    } else {
        return 1;
    }
    PostEvent(connId, SIPLIB_CALLMSG_REINVITE_MSG_SEND_FAIL, 0);
    return 0;
}

// Answers a challenge to the first INVITE. Missing credentials, too many challenges or a failed
// repeat all lead to the release at the end.
void ProcSipInviteAuthenticateReq(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    int rv = STK_OK;
    if (!c.authUser[0] || !c.authPassword[0]) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Authentication Para not available for TrunkIndex[%d] \n", connId,
                      c.trunkIndex);
    } else if (c.authTries >= SIPLIB_AUTH_LIMIT) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Invite challenged %d times: given up\n", connId,
                      static_cast<int>(c.authTries));
    } else {
        ++c.authTries;
        // The repeat must carry the same content as the first INVITE, so the PBX text goes along
        // if there is one.
        if (!AttachCallBody(connId)) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to attach the body of the INVITE\n", connId);
        } else if ((rv = stk_leg_authenticate(c.hCallLeg)) != STK_OK) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to Send reInvite with Authentication,rv = %d \n", connId,
                          rv);
        } else {
            return;
        }
    }
    // The status is read from the leg before the leg is terminated. The release reports 401 only
    // for a 401; any other status, also an unknown 0, is reported as 407.
    const uint16_t status = LastStatus(c.hCallLeg);
    TerminateCallLeg(connId);
    ProcReleaseConn(connId, SIPLIB_REL_REJECTED, status == 401 ? 401 : 407);
}

void SipCallLegModifyStateChangedEvHandler(StkCallLeg leg, StkAppHandle app, StkModifyState_e state,
                                           StkLegReason_e reason) {
    // Both the connection and the handle must match, so a late event from an earlier leg cannot
    // disturb the present call.
    if (app != kConnId || sipConnInfo[kConnId].hCallLeg != leg) return;
    SipDebugPrint(SIP_LOG_CALL_INFO, "ConnId[%d]- call-leg [%p] - State changed to %s due to reason %s \n",
                  static_cast<int>(app), static_cast<void *>(leg), GetModifyStateName(state),
                  GetCallLegReasonName(reason));
    switch (state) {
    case STK_MODIFY_STATE_REINVITE_RCVD: ProcReInviteRequest(kConnId); break;
    case STK_MODIFY_STATE_RESPONSE_RCVD: {
        StkMsg msg = nullptr;
        uint16_t status = 0;
        int rv = stk_leg_get_received_msg(leg, &msg);
        if (rv == STK_OK) rv = stk_msg_get_status(msg, &status);
        if (rv != STK_OK) {
            SipDebugPrint(SIP_LOG_CALL_ERR,
                          "connId[%d]- Failed to get hMsg in SipCallLegModifyStateChangedEvHandler, rv = %d\n", kConnId,
                          rv);
            break;
        }
        // A challenge is not a refusal yet: it is dealt with in ProcModifyIdle under the reason
        // AUTH_NEEDED, and the count must survive until then. Other statuses end the attempt, so
        // they reset it and are reported.
        if (status == 401 || status == 407) break;
        sipConnInfo[kConnId].authTries = 0;
        Post(SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL);
        break;
    }
    case STK_MODIFY_STATE_REMOTE_ACCEPTED: ProcReinviteRemoteAccepted(leg); break;
    case STK_MODIFY_STATE_IDLE: ProcModifyIdle(leg, reason); break;
    case STK_MODIFY_STATE_CANCELLED: Post(SIPLIB_CALLMSG_REINVITE_CANCELLED); break;
    case STK_MODIFY_STATE_PROCEEDING_TIMEOUT: Post(SIPLIB_CALLMSG_REINVITE_MSG_SEND_FAIL); break;
    case STK_MODIFY_STATE_MSG_SEND_FAILURE: ProcModifySendFailure(leg, reason); break;
    default: break;
    }
}

extern "C" {

// The exported calls only pass on to the functions above, which check the connection number. The
// mode arrives here as a plain number, while SIPLib_ReinviteAccept takes the enum.
void SIPLib_SendReinvite(uint8_t connId, uint32_t connMode) { SendReinvite(connId, connMode); }

void SIPLib_ReinviteAccept(uint8_t connId, SIPLib_ConnMode_e connMode) { SendReinviteAcceptResp(connId, connMode); }

void SIPLib_ReinviteReject(uint8_t connId, uint16_t code) { SendReinviteRejectResp(connId, code); }

}  // extern "C"

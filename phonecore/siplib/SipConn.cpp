// The call's connection record: start-up state, reset, the checks made
// before an outgoing call, and the end of a call whose STUN query failed.
#include <stdlib.h>
#include <string.h>

#include "SipCallInt.h"

// Keeps the connection table, indexed by connId, and the two sets of application callbacks, for
// STUN queries and media ports. InitCallInfo clears the table at start-up, and InitConnInfo puts a
// single record back to its free state, closing its media port on the way. Before an outgoing call
// ValidateCallPara answers 1 or 0 and leaves the reason in the record's failCause. The functions
// that end calls deal with the call leg first and release or reset the record last, because the
// reset wipes the leg handle.
SipConnInfo_t sipConnInfo[SIPLIB_MAX_CONN];
SipStunHandler_t stunHandler;
SipMediaPortHandler_t mediaPortHandler;

namespace {

// Returns 0 so that a failed check can log, set failCause and leave in one statement. The format
// must hold exactly one integer conversion, for connId.
int RefuseCall(SipConnInfo_t &c, const char *fmt, uint8_t connId) {
    SipDebugPrint(SIP_LOG_CALL_ERR, fmt, connId);
    c.failCause = SIPLIB_FAIL_CONFIG;
    return 0;
}

}  // namespace

// Gives the records only their mode and contact address; the other defaults come from
// InitConnInfo. The STUN handler is cleared here, so it has to be set after this call.
void InitCallInfo(void) {
    memset(sipConnInfo, 0, sizeof sipConnInfo);
    for (SipConnInfo_t &c : sipConnInfo) {
        c.connMode = SIPLIB_CONN_SENDRECV;
        SipCutText(c.contactAddr, sizeof c.contactAddr, sipStackCnfg.sysIp, "contactAddr");
        c.contactPort = sipStackCnfg.udpPort;
    }
    memset(&stunHandler, 0, sizeof stunHandler);
    memset(canceledCallLegInfo, 0, sizeof canceledCallLegInfo);
    InitByeSentInfo();
    SipClearCallEvQ(&sipCallEvQueue);
}

void InitConnInfo(uint8_t connId) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    // Must come before the memset, which wipes the opened flag and the port numbers needed for
    // closing.
    if (c.mediaPortOpened && mediaPortHandler.closePort)
        mediaPortHandler.closePort(c.localRtpPort, c.localRtcpPort);
    memset(&c, 0, sizeof c);
    // Fails the trunk range check in ValidateCallPara, so a free record cannot pass until a real
    // trunk is set.
    c.trunkIndex = 1;
    c.offerAnswerState = 6;
    c.vocoder = SIPLIB_CODEC_NONE;
    // Neither incoming (0) nor outgoing (1): ProcSipStunResponseFail and the call keep-alive both
    // pass over such a record.
    c.direction = 2;
    c.connMode = SIPLIB_CONN_SENDRECV;
    c.dtmfType = SIPLIB_DTMF_NONE;
    c.localDtmfPayload = sipStackCnfg.dtmfPayloadNo;
    // Each connection takes two consecutive ports, RTP then RTCP. With startRtpPort 4000, connId 0
    // gets 4000 and 4001.
    c.localRtpPort = static_cast<uint16_t>(sipStackCnfg.startRtpPort + 2 * connId);
    c.localRtcpPort = static_cast<uint16_t>(c.localRtpPort + 1);
    c.mappedRtpPort = c.localRtpPort;
    c.mappedRtcpPort = c.localRtcpPort;
    SipCutText(c.localRtpAddr, sizeof c.localRtpAddr, sipStackCnfg.sysIp, "localRtpAddr");
    SipCutText(c.localRtcpAddr, sizeof c.localRtcpAddr, sipStackCnfg.sysIp, "localRtcpAddr");
    memcpy(c.sdpAddr, c.localRtpAddr, sizeof c.sdpAddr);
    c.sdpSessionId = SdpRandomNumber();
    c.sdpVersion = SdpRandomNumber();
    c.ptime = 20;
    c.p2pPort = 5060;
    SipDebugPrint(SIP_LOG_CALL_INFO, "Free connId[%d] ", connId);
}

// Returns 1 as well when the port is already open or no handler is set. Without a handler
// mediaPortOpened stays 0, so nothing is closed later.
int OpenConnMediaPort(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    if (c.mediaPortOpened || !mediaPortHandler.openPort) return 1;
    if (!mediaPortHandler.openPort(c.localRtpPort, c.localRtcpPort)) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to open media port %u/%u for the sdp\n", connId,
                      c.localRtpPort, c.localRtcpPort);
        return 0;
    }
    // Set before the next call, since TellMediaFarEnd does nothing while the flag is 0.
    c.mediaPortOpened = 1;
    TellMediaFarEnd(connId);
    return 1;
}

void TellMediaFarEnd(uint8_t connId) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    if (c.mediaPortOpened && c.remoteRtpAddr[0] && c.remoteRtpPort && mediaPortHandler.farEnd)
        mediaPortHandler.farEnd(c.localRtpPort, c.localRtcpPort, c.remoteRtpAddr, c.remoteRtpPort);
}

// Also writes to the record: failCause on a refusal, and transport for a call that is not
// peer-to-peer.
int ValidateCallPara(uint8_t connId) {
    if (connId >= SIPLIB_MAX_CONN) return 0;
    SipConnInfo_t &c = sipConnInfo[connId];
    const uint8_t trunk = c.trunkIndex;
    // Only trunk 0 has a configuration.
    if (trunk >= SIPLIB_MAX_TRUNK) return RefuseCall(c, "ConnId[%d]: Invalid Trunk Status", connId);
    // Relies on the range check above, as trunk indexes both tables.
    const TrunkCnfg_t &t = trunkCnfg[trunk];
    const bool active = trunkInfo[trunk].status == TRUNK_STATUS_ACTIVE;
    const bool p2p = t.p2pFlag == 1;
    // An inactive trunk passes only with callWithoutRegFlag set and peer-to-peer off.
    if ((t.callWithoutRegFlag == 0 || p2p) && !active)
        return RefuseCall(c, "ConnId[%d]: Invalid Trunk Status", connId);
    if (t.codecList[0].codec == SIPLIB_CODEC_NONE) return RefuseCall(c, "ConnId[%d]: SIPLIB_CODEC_NONE", connId);
    if (active && p2p && !strchr(c.calledAddress, '@') && !ChkValidIP(c.calledAddress))
        return RefuseCall(c, "ConnId[%d]: Number not Valid IP", connId);
    // With an outbound proxy only its address is checked. Otherwise the NAT settings must pass,
    // unless the peer is in the same subnet.
    if (t.obProxyFlag == 1 && !p2p) {
        if (!t.obProxy[0]) return RefuseCall(c, "ConnId[%d]: Ob Disable", connId);
    } else if (c.sameSubnet != 1 && ValidateNatCnfg(trunk) != 3) {
        return RefuseCall(c, "ConnId[%d]: Invalid Nat Cnfg", connId);
    }
    // A peer-to-peer call keeps the transport already in its record. The TCP and TLS checks below
    // need the final value, so they follow this step.
    if (p2p) {
        if (c.transport > 3) return RefuseCall(c, "connId[%d]-Invalid Tranport Type for SIP", connId);
    } else {
        c.transport = t.transport;
    }
    if (c.transport == 1 && !sipStackCnfg.tcpEnable)
        return RefuseCall(c, "connId[%d]-TCP Transport Not Enable for SIP", connId);
    if (c.transport == 3 && !tlsInitSuccessFlag)
        return RefuseCall(c, "connId[%d]-TLS Not Enable for SIP", connId);
    return 1;
}

void ProcSipStunResponseFail(uint8_t connId) {
    if (connId >= SIPLIB_MAX_CONN) return;
    SipConnInfo_t &c = sipConnInfo[connId];
    char number[82] = "";
    if (c.direction == 0) {
        RejectCallLeg(connId, 488);
        // Read while the record still holds the leg handle, which InitConnInfo clears.
        GetRemoteNumber(c.hCallLeg, number, sizeof number);
    } else if (c.direction != 1) {
        return;
    }
    SendCallRelease(connId, SIPLIB_FAIL_STUN_QUERY, c.direction == 0 ? number : nullptr);
    InitConnInfo(connId);
}

// Goes by the leg handles, not inUse: a record that still holds a leg counts as unreleased.
int IsCallResourceReleaseComplete(void) {
    for (const SipConnInfo_t &c : sipConnInfo)
        if (c.hCallLeg) return 0;
    return 1;
}

void DisconnectAllCall(void) {
    for (uint8_t id = 0; id < SIPLIB_MAX_CONN; ++id) {
        if (sipConnInfo[id].inUse != 1) continue;
        DisconnectCall(id, 487);
        ProcReleaseConn(id, SIPLIB_REL_NONE, 0);
    }
}

void ForceTerminateAllCallLeg(void) {
    for (uint8_t id = 0; id < SIPLIB_MAX_CONN; ++id) {
        SipConnInfo_t &c = sipConnInfo[id];
        if (c.inUse != 1) continue;
        if (c.hCallLeg) {
            // Set before terminating, so that whatever the termination triggers already finds 255
            // on the leg.
            stk_leg_set_app_handle(c.hCallLeg, 255);
            int rv = stk_leg_terminate(c.hCallLeg);
            // A failure is only logged; the connection is released below all the same.
            if (rv != STK_OK) SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to Terminate CallLeg,rv = %d \n", rv);
        }
        ProcReleaseConn(id, SIPLIB_REL_NONE, 0);
    }
}

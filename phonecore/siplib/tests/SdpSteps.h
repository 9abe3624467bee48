// The steps the call leg runs around the SDP code: the offer handler of an
// initial INVITE and the check of the peer's answer.
#pragma once

#include <stdio.h>

#include <string>

#include "SipLibInt.h"

namespace sdptest {

// Answers an offer; the answer text lands in localSdp. 0 when a step
// refused the offer.
inline int NegotiateOffer(uint8_t connId, const std::string &offer) {
    SipConnInfo_t &c = sipConnInfo[connId];
    c.g723LowRate = trunkCnfg[0].g723LowRate;
    c.g729AnnexB = trunkCnfg[0].g729AnnexB;
    StkSdp sdp = nullptr, answer = nullptr;
    if (stk_sdp_parse(offer.c_str(), offer.size(), &sdp) != STK_OK) return 0;
    int ok = stk_sdp_new(&answer) == STK_OK && SetSdpLocalPara(connId, answer) && IsSdpFieldValid(sdp) == 0 &&
             ProcSdpMediaNegotiation(connId, answer, sdp) && GetSdpRemotePara(connId, sdp) &&
             GetSdpRemoteRtcpPara(connId, sdp);
    if (ok) {
        CopyRemoteSdpPara(connId);
        if (ProcDtmfType(connId, sdp, 0)) SetSdpDTMFPayload(connId, answer, c.localDtmfPayload);
        ok = stk_sdp_encode(answer, c.localSdp, sizeof c.localSdp, nullptr) == STK_OK;
    }
    stk_sdp_free(sdp);
    if (answer) stk_sdp_free(answer);
    return ok;
}

// Checks the peer's answer to this phone's offer.
inline int CheckAnswer(uint8_t connId, const std::string &answer) {
    snprintf(sipConnInfo[connId].remoteSdp, sizeof sipConnInfo[connId].remoteSdp, "%s", answer.c_str());
    return ProcSdpAnswer(connId);
}

}  // namespace sdptest

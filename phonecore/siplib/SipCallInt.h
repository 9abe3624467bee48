// SIP client library: the call leg's operations shared by set-up, the
// call-leg handlers and addressing.
#pragma once

#include "SipLibInt.h"

// Application handles of call legs.
#define SIPLIB_APP_NO_CONN 255
#define SIPLIB_APP_RELEASED_FIRST 246

// Cancelled legs waiting up to 4 s for their end.
#define SIPLIB_MAX_CANCELED 2
typedef struct {
    uint8_t countdown;
    StkCallLeg hCallLeg;
} CanceledCallLeg_t;
extern CanceledCallLeg_t canceledCallLegInfo[SIPLIB_MAX_CANCELED];

// ---- Addressing ----
// The registrar's port in addresses (0: none, the trunk's no-port flag).
uint16_t RegistrarPort(const TrunkCnfg_t &t);
// The user of the phone's From and Contact on a peer-to-peer call.
const char *P2pUser(const SipConnInfo_t &c);
int GetCallRvTransportType(uint8_t connId, StkTransport_e *out);
void BuildReqUriText(uint8_t connId, char *out, size_t size);
void BuildToText(uint8_t connId, char *out, size_t size);
void BuildFromText(uint8_t connId, char *out, size_t size);
void BuildContactText(uint8_t connId, char *out, size_t size);
void BuildICContactText(uint8_t connId, char *out, size_t size);
int SetCallLegReqUri(uint8_t connId);
int SetCallLegFromHeader(uint8_t connId);
int SetCallLegToHeader(uint8_t connId);
int SetCallLegContactHeader(uint8_t connId);
int SetCallLegICContactHeader(uint8_t connId);
int GetLocalContact(uint8_t connId);
int GetRemoteContact(uint8_t connId);
int GetReceivedTransportAddr(uint8_t connId);
void CheckIcCallFromSameSubnet(uint8_t connId);
void GetP2PCalledPartyAddress(uint8_t connId);
void GetRemoteInfoStatus(uint8_t connId, StkMsg msg);
int SetCallOBProxy(uint8_t connId);
int SetP2pOBProxy(uint8_t connId);
int SetReceivedOBProxy(uint8_t connId);

// ---- Set-up ----
int ValidateConnId(uint8_t connId);
int SendInvite(uint8_t connId);
int ProcInviting(uint8_t connId, uint16_t *rejectCode);
int ProcOfferWithSdp(uint8_t connId, uint8_t keepState);
void ProcOffering(StkCallLeg leg, StkLegReason_e reason);
int SipStartStunQuery(uint8_t connId);
void SipStopStunQuery(uint8_t connId);
int Chk100relActive(uint8_t connId);
int ProcSipRemoteAcceptedResp(uint8_t connId);
// Contact address and port of a call inside the phone's subnet.
void SetLocalContact(uint8_t connId);

// A body with content (a Content-Length of 0 is no body); msg NULL: the
// leg's last received message.
int CallBodyPresent(StkCallLeg leg, StkMsg msg);

// ---- Release ----
void SetAppCallLegOgTerm(uint8_t connId);
void DisconnectCallLeg(uint8_t connId);
void CancelCallLeg(uint8_t connId);
void TerminateCallLeg(uint8_t connId);
void SetByeSentInfo(uint8_t connId);
void ClearByeSentInfo(StkCallLeg leg);
void InitByeSentInfo(void);
void ProcByeAuthRequest(StkCallLeg leg);
void ClearCanceledCallLegInfo(StkCallLeg leg);
// errorCode from the Reason header of a failure response.
uint16_t GetXErrorCode(uint8_t connId, StkMsg msg);
const char *GetCallLegStateName(int state);
const char *GetCallLegReasonName(int reason);

// The name of a value in a table of names; "Undefined" outside it.
template <size_t N>
const char *NameOf(const char *const (&names)[N], int value) {
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : "Undefined";
}

// ---- Mid-call requests ----

// Challenges answered in a row for one INVITE or re-INVITE.
#define SIPLIB_AUTH_LIMIT 4

void SipCallLegModifyStateChangedEvHandler(StkCallLeg leg, StkAppHandle app, StkModifyState_e state,
                                           StkLegReason_e reason);
void SipCallLegPrackStateChangedEvHandler(StkCallLeg leg, StkAppHandle app, StkPrackState_e state,
                                          StkLegReason_e reason, int16_t code, int32_t rseq);
void SipCallLegTranscCreatedEvHandler(StkCallLeg leg, StkAppHandle app, StkTransc transc, StkAppHandle *transcApp,
                                      int32_t *appTakes);
void SipCallLegTranscStateChangedEvHandler(StkCallLeg leg, StkAppHandle app, StkTransc transc, StkAppHandle transcApp,
                                           StkTranscState_e state, StkTranscReason_e reason);
const char *GetModifyStateName(int state);
void SendReinvite(uint8_t connId, uint32_t mode);
void SendReinviteAcceptResp(uint8_t connId, uint32_t mode);
int SendReinviteRejectResp(uint8_t connId, uint16_t code);
void ProcReInviteRequest(uint8_t connId);
int ProcReinviteOffer(uint8_t connId);
int ProcReRemoteAcceptedResp(uint8_t connId);
int ProcReInviteAuthenticated(uint8_t connId, StkCallLeg leg);
void ProcSipInviteAuthenticateReq(uint8_t connId);
void ProcRedirectRequest(uint8_t connId, StkCallLeg leg);
int GetRedirectContact(uint8_t connId, StkCallLeg leg);
// sip:number@registrar[:port], the number alone on a peer-to-peer trunk.
void BuildDivertContactText(uint8_t connId, const char *number, char *out, size_t size);

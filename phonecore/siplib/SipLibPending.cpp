// Operations of the library's registration, call-leg, TLS, out-of-dialog
// and keep-alive code that the frame, the stack and the call checks call.
// Until that code lands they keep the library consistent and do nothing
// on the network: each is replaced by its real version.
#include <string.h>

#include "SipLibInt.h"

uint8_t tlsInitSuccessFlag;

void InitOutOfDialogInfo(void) {}
void InitKeepAlive(void) {}
void SetTcpNatKeepAlive(uint8_t, uint8_t) {}
void SetUdpNatKeepAlive(uint8_t, uint8_t, uint32_t) {}
void ProcKeepAlive100msTimerTask(void) {}
void ProcTlsOneSecTask(void) {}
void CreateTlsCertificat(void) {}
void DistructTls(void) { tlsInitSuccessFlag = 0; }

int SetTranscCallBack(void) { return 1; }
int SetTransportMgrCallBack(void) { return 1; }

void SendCallDivertResp(uint8_t, const char *) {}
void SendEarlyMediaResp(uint8_t) {}
void SendDtmfInfo(uint8_t, char) {}
void SendInfoMsg(const SIPLib_InfoMsg_t *) {}

// The daemon-facing re-INVITE operations, weak until the mid-call code
// defines them: a re-INVITE is neither sent nor answered.
#define SIPLIB_PENDING extern "C" __attribute__((weak))

SIPLIB_PENDING void SIPLib_SendReinvite(uint8_t, uint32_t) {}
SIPLIB_PENDING void SIPLib_ReinviteAccept(uint8_t, SIPLib_ConnMode_e) {}
SIPLIB_PENDING void SIPLib_ReinviteReject(uint8_t) {}

// Operations of the library's registration, call-leg, TLS, out-of-dialog
// and keep-alive code that the frame, the stack and the call checks call.
// Until that code lands they keep the library consistent and do nothing
// on the network: each is replaced by its real version.
#include <string.h>

#include "SipLibInt.h"

uint8_t tlsInitSuccessFlag;

void InitKeepAlive(void) {}
void SetTcpNatKeepAlive(uint8_t, uint8_t) {}
void SetUdpNatKeepAlive(uint8_t, uint8_t, uint32_t) {}
void ProcKeepAlive100msTimerTask(void) {}
void ProcTlsOneSecTask(void) {}
void CreateTlsCertificat(void) {}
void DistructTls(void) { tlsInitSuccessFlag = 0; }

int SetTransportMgrCallBack(void) { return 1; }

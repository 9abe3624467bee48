// Operations of the library's TLS code that the frame, the stack and the call checks call.
// Until that code lands they keep the library consistent and do nothing
// on the network: each is replaced by its real version.
#include <string.h>

#include "SipLibInt.h"

uint8_t tlsInitSuccessFlag;

void ProcTlsOneSecTask(void) {}
void CreateTlsCertificat(void) {}
void DistructTls(void) { tlsInitSuccessFlag = 0; }

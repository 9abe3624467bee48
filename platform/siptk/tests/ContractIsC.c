/* Compiles the toolkit contract as C11. */
#include "siptk/SipTk.h"

/* Checked while compiling, so a header whose entry size or numbering has shifted stops the build
   right here. */
_Static_assert(sizeof(StkDnsServer_t) == 68, "DNS server entry is 68 bytes");
_Static_assert(STK_LEG_REASON_FORKED_NO_FINAL_RESPONSE == 38, "call-leg reasons end at 38");
_Static_assert(STK_REGC_REASON_CONTINUE_DNS == 13, "registration reasons end at 13");

int StkContractIsC(void) { return STK_OK; }

/* Engine-only calls beside the contract: the stepped clock for tests and
 * the transport input path for the fuzzer. */
#ifndef SIPTK_ENGINE_H
#define SIPTK_ENGINE_H

#include <stddef.h>
#include <stdint.h>

#include "siptk/SipTk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* on 1: the toolkit's clock (every transaction timer) stands still and
 * moves only by stk_engine_clock_advance; 0: it follows the monotonic clock. */
void stk_engine_clock_stepped(int on);
void stk_engine_clock_advance(uint32_t ms);
uint64_t stk_engine_clock_ms(void);

/* Port a local address is bound to (useful when the stack picked it). */
int stk_engine_local_port(StkLocalAddr addr, uint16_t *port);

/* Feeds one datagram into the stack as if it came from `from` over UDP. */
int stk_engine_input(StkStack stack, const void *data, size_t len, const StkTransportAddr_t *from);

#ifdef __cplusplus
}
#endif

#endif

/* Shared inside the phone state machine, its inputs and the IP-conflict
 * monitor. */
#ifndef CORE_PHONEFSMINT_H
#define CORE_PHONEFSMINT_H

#include <stdint.h>

#include "core/PhoneFsm.h"
#include "core/UiBridge.h"

/* 1 when the Wi-Fi port record enables Wi-Fi. */
int IsPhWiFiEnabled(void);
/* System-information IE 0 with a network code. */
void SendPhNwCode(uint32_t code);
/* Configuration IE 38, sub-IE 10: selector 0 and the address block. */
void SetPhAddrItem(LocalMsg_t *item, const PhAddrInfo_t *block);
/* 1 while the address probe reports its own conflict. */
int IsIpProbeReporting(void);
/* Stops the timer a holder keeps (if any) and marks the holder empty. */
void StopHeldTimer(uint32_t *index);

#endif

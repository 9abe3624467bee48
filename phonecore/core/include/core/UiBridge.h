/* The daemon's end of the GUI message queue: the sender every message to the
 * GUI goes through, the packers of the daemon's own items and of the PBX
 * stores, and the reader that dispatches the GUI's messages. */
#ifndef CORE_UIBRIDGE_H
#define CORE_UIBRIDGE_H

#include <stddef.h>
#include <stdint.h>

#include "common/StatusCnfg.h"
#include "common/UiMsg.h"
#include "common/UiSignal.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LOCAL_MSG_MAX_DATA 512
#define UI_PAYLOAD_MAX (UI_MSG_MAX_TEXT - 1) /* after the message count byte */

enum { IE_SIGNAL_INACTIVITY_TIMER = IE_SIGNAL_TYPE_INACTIVE_TIMER,
       SUB_IE_INACTIVITY_EXPIRED = SUB_IE_SIGNAL_INACTIVITY_EXPIRED };

typedef struct {
    uint32_t msgType; /* MsgType_e; only the low byte is sent */
    uint8_t ie;
    uint8_t subIe;
    uint16_t length;  /* at most LOCAL_MSG_MAX_DATA */
    uint8_t data[LOCAL_MSG_MAX_DATA];
} LocalMsg_t;

int SendMsgToUi(uint8_t count, const void *payload, int length);
void PrepareAndSendLocalMsgToUI(LocalMsg_t *items, uint8_t count);
/* Sends one item with len data bytes (len at most LOCAL_MSG_MAX_DATA). */
void SendLocalItemToUI(uint32_t msgType, uint8_t ie, uint8_t subIe, const void *data, uint16_t len);
void PrepareAndSendServerMsgToUI(unsigned char *storesFilled);
/* A system information part as the GUI reads it: the kind byte, then the
 * kind's fields of rec; returns the bytes written to out. */
uint16_t PackSystemInfoPart(SystemInfoKind_e kind, const SystemInfoCnfg_t *rec, uint8_t *out);
void ProcessMsgQueue(void);
/* One message (type byte first) of at most avail bytes. */
void DispatchUiMsg(const uint8_t *msg, size_t avail);

#ifdef __cplusplus
}
#endif

#endif

/* UI messages between deskui and phonecore over the System V message queue.
 *
 * One queue message (a frame) carries at most UI_MSG_MAX_TEXT bytes:
 *   [message count]
 *   then per message: [type][length, 3 bytes LE][IE count][IEs]
 *   one IE:           [IE][sub-IE][data length, 2 bytes LE][data]
 * The length counts from the type byte to the last data byte of the last IE.
 * IEs sent by the daemon are each followed by one spare byte (0); the spare
 * bytes between IEs are counted in the length, the one after the last IE is
 * not. IEs sent by the GUI have no spare byte; the GUI always sends one
 * message with one IE. Multi-byte fields are read and written byte by byte. */
#ifndef COMMON_UIMSG_H
#define COMMON_UIMSG_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "common/IeCnfg.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Queue key: ftok of this folder (through the path helper) with this id. */
#define UI_MSG_QUEUE_DIR "/kolven/appl"
#define UI_MSG_QUEUE_PROJ_ID 3641

enum {
    MSTR_SEND_MSG = 1,           /* mtype of frames from the GUI to the daemon */
    IPC_MSG_FROM_VOIP_TO_UI = 2, /* mtype of frames from the daemon to the GUI */
};

enum {
    UI_MSG_MAX_TEXT = 1024, /* text bytes of one queue message */
    UI_MSG_HDR_LEN = 5,     /* type, length, IE count */
    UI_IE_HDR_LEN = 4,      /* IE, sub-IE, data length */
    UI_MSG_MIN_LEN = 9,     /* a message with one empty IE */
    UI_IE_NO_SUB = 0xFF,    /* sub-IE "none" */
};

/* One queue message as msgsnd and msgrcv take it. */
typedef struct {
    long mtype;
    uint8_t text[UI_MSG_MAX_TEXT + 4];
} UiQueueMsg_t;

/* Byte offsets inside one message and one IE. */
enum {
    UI_MSG_OFF_TYPE = 0,
    UI_MSG_OFF_LEN = 1,
    UI_MSG_OFF_IE_COUNT = 4,
    UI_MSG_OFF_FIRST_IE = 5,
    UI_IE_OFF_IE = 0,
    UI_IE_OFF_SUB = 1,
    UI_IE_OFF_LEN = 2,
    UI_IE_OFF_DATA = 4,
};

typedef enum {
    MSG_TYPE_CONFIG = 0,
    MSG_TYPE_NOTIFICATION = 1,
    MSG_TYPE_SYSINFO = 2,
    MSG_TYPE_DSS_KEY = 3,
    MSG_TYPE_DIGIT = 4,
    MSG_TYPE_DIGIT_ACK = 5,
    MSG_TYPE_CALL = 6,
    MSG_TYPE_FEATURE = 7,
    MSG_TYPE_SIGNAL = 8,
} MsgType_e;

/* System-information IEs (message type 2, daemon to GUI). */
typedef enum {
    IE_SYSINFO_NETWORK = 0,        /* u32 network state */
    IE_SYSINFO_WIFI = 1,           /* Wi-Fi event in the sub-IE */
    IE_SYSINFO_AUTO_CNFG = 2,      /* u32 provisioning state */
    IE_SYSINFO_AUTO_REG = 3,       /* u32 registration state */
    IE_SYSINFO_LINK_DOWN = 4,      /* no data */
    IE_SYSINFO_SYS_FAILED = 5,     /* u32 failure state */
    IE_SYSINFO_CALL_CLEANUP = 6,   /* system idle / call clean-up */
    IE_SYSINFO_REBOOT = 7,         /* no data */
    IE_SYSINFO_IP_CONFLICT = 8,    /* 18-byte MAC text */
    IE_SYSINFO_REG_RESTORED = 9,   /* no data */
} IeSysInfo_e;

static inline void UiMsgPutU16(uint8_t *p, uint16_t v)
{
    p[0] = (uint8_t)(v & 0xFF);
    p[1] = (uint8_t)(v >> 8);
}

static inline uint16_t UiMsgGetU16(const uint8_t *p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

static inline void UiMsgPutLen24(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)(v & 0xFF);
    p[1] = (uint8_t)((v >> 8) & 0xFF);
    p[2] = (uint8_t)((v >> 16) & 0xFF);
}

static inline uint32_t UiMsgGetLen24(const uint8_t *p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
}

static inline void UiMsgPutU32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)(v & 0xFF);
    p[1] = (uint8_t)((v >> 8) & 0xFF);
    p[2] = (uint8_t)((v >> 16) & 0xFF);
    p[3] = (uint8_t)((v >> 24) & 0xFF);
}

static inline uint32_t UiMsgGetU32(const uint8_t *p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

/* Writes one message holding one IE, as the GUI sends it (no spare byte):
 * [type][9 + len][1][ie][subIe][len][data]. Returns the bytes written, or 0
 * when out is too small. */
static inline size_t UiMsgBuildOneIe(uint8_t *out, size_t outSize, uint8_t type, uint8_t ie,
                                     uint8_t subIe, const void *data, uint16_t len)
{
    size_t total = (size_t)UI_MSG_MIN_LEN + len;
    if (out == NULL || outSize < total || (len > 0 && data == NULL))
        return 0;
    out[UI_MSG_OFF_TYPE] = type;
    UiMsgPutLen24(out + UI_MSG_OFF_LEN, (uint32_t)total);
    out[UI_MSG_OFF_IE_COUNT] = 1;
    out[UI_MSG_OFF_FIRST_IE + UI_IE_OFF_IE] = ie;
    out[UI_MSG_OFF_FIRST_IE + UI_IE_OFF_SUB] = subIe;
    UiMsgPutU16(out + UI_MSG_OFF_FIRST_IE + UI_IE_OFF_LEN, len);
    if (len > 0)
        memcpy(out + UI_MSG_MIN_LEN, data, len);
    return total;
}

#ifdef __cplusplus
}
#endif

#endif

/* Driver utilities: coder map, the DSP's vocabulary for log lines, DTMF
 * digit conversions and packet recording to a debug host. */
#include <linux/kernel.h>
#include <linux/in.h>
#include <linux/inet.h>
#include <linux/net.h>
#include <linux/spinlock.h>
#include <linux/string.h>

#include "AcDrv.h"

/* Turns DSP codes into log text and DTMF values, and queues copies of DSP packets for a debug
   host. The name lookups go through one bounds-checked helper or build their text on first use in
   static tables. For recording, FlushPacketToNet puts a header before a packet and stores it in a
   ring, TakePacketRecording empties the ring into the caller's buffer, and sendPackerRecording
   sends one datagram. packetDataLock guards the ring and the header counters, and
   PacketRecordingInit must have created the socket before a datagram can leave. */
#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

/* Index 0 gives 3, index 2 gives 27 and index 8, the last, gives 51. From 9 on the result is 4,
   the value index 1 also gives, so the result does not show that an index was unknown. */
u32 GetAC49xCoder(u32 coderIndex)
{
    static const u8 coders[] = { 3, 4, 27, 26, 25, 56, 28, 52, 51 };
    return coderIndex < COUNT(coders) ? coders[coderIndex] : 4;
}

/* Position is meaning here: a new name must go at the index of its code. Codes past the end and
   NULL holes both give "UNDEFINED", so callers get a printable pointer and never NULL. */
static const char *Name(const char *const *table, size_t n, u16 code)
{
    return code < n && table[code] ? table[code] : "UNDEFINED";
}

/* The NULL entries keep later names on their codes: 14 and 20 to 22 give "UNDEFINED", while 23
   still reaches PROTOCOL__ERROR. Positions must match the Ac49xProtocol values in Ac49x.h. */
const char *GetVoPPProtocolName(u16 code)
{
    static const char *const names[] = {
        "PROTOCOL__PROPRIETARY", "PROTOCOL__RTP", "PROTOCOL__RTCP", "PROTOCOL__FAX", "PROTOCOL__ATM_AAL2",
        "PROTOCOL__ATM_AAL1", "PROTOCOL__MEDIATED_CHANNEL_RTP", "PROTOCOL__MEDIATED_CHANNEL_RTCP",
        "PROTOCOL__CONFERENCE_1", "PROTOCOL__CONFERENCE_2", "PROTOCOL__DEBUG", "PROTOCOL__PLAYBACK_COMMAND",
        "PROTOCOL__PLAYBACK_VOICE", "PROTOCOL__IP_SEC", NULL, "PROTOCOL__MEDIATED_CHANNEL_ATM_AAL1",
        "PROTOCOL__MEDIATED_CHANNEL_ATM_AAL2", "PROTOCOL__RECORD_COMMAND", "PROTOCOL__RECORD_TDM_PACKET",
        "PROTOCOL__RECORD_NETWORK_PACKET", NULL, NULL, NULL, "PROTOCOL__ERROR",
    };
    return Name(names, COUNT(names), code);
}

const char *GetVoPPPacketCategoryName(u16 code)
{
    static const char *const names[] = {
        "PACKET_CATEGORY__DEVICE_CONFIGURATION_PACKET", "PACKET_CATEGORY__CHANNEL_CONFIGURATION_PACKET",
        "PACKET_CATEGORY__NETWORK_PACKET", "PACKET_CATEGORY__COMMAND_OR_STATUS_PACKET",
    };
    return Name(names, COUNT(names), code);
}

const char *GetVoPPSysErrorName(u16 code)
{
    static const char *const names[] = {
        "SYS_ERR_PACKET_ERROR", "SYS_ERR_TIME_SLOT_MISALIGNMENT_DETECTED_AND_CORRECTED",
        "SYS_ERR_COMMAND_SEQUENCE", "SYS_ERR_COMMAND_CHECKSUM", "SYS_ERR_RX_TX_HOST_AND_NETWORK_OVERRUN",
        "SYS_ERR_OPEN_DEVICE_PARAMETERS", "", "SYS_ERR_PLAYBACK_JITTER_BUFFER_UNDERRUN",
        "SYS_ERR_PLAYBACK_JITTER_BUFFER_OVERRUN", "SYS_ERR_3WAY_CONFERENCE_CONFIGURATION_ERROR",
        "SYS_ERR_ILLEGAL_UTOPIA_CELL", "SYS_ERR_3WAY_CONFERENCE_OVERRUN", "SYS_ERR_ILLEGAL_PROTOCOL",
        "SYS_ERR_UDP_CHECKSUM_ERROR", "SYS_ERR_WRONG_CHANNEL_ID", "SYS_ERR_WRONG_PAYLOAD_SIZE", "",
        "SYS_ERR_ILLEGAL_4_WAY_CONFERENCE_COMMAND", "SYS_ERR_SERIAL_PORT_ERROR",
    };
    return Name(names, COUNT(names), code);
}

const char *GetVoPPGenEventName(u16 code)
{
    static const char *const names[] = {
        "CAS_STRING_GENERATION_ENDED", "IBS_STRING_GENERATION_ENDED", "BROKEN_CONNECTION",
        "RESTORE_CONNECTION", "PLAYBACK_ENDED", "IBS_STRING_GENERATION_ABORTED",
        "BROKEN_PACKET_2_PACKET_CONNECTION", "SWITCHED_TO_VOICE", "SWITCHED_TO_BYPASS", "SWITCHED_TO_FAX",
        "SWITCHED_TO_DATA", "RESET_SERIAL_PORT_ACKNOWLEDGE", "TDM_RECORD_STARTED", "TDM_RECORD_ENDED",
        "NETWORK_RECORD_STARTED", "NETWORK_RECORD_ENDED", "TDM_INBAND_TEXT_RELAY_STARTED",
        "TDM_INBAND_TEXT_RELAY_ENDED", "NETWORK_INBAND_TEXT_RELAY_STARTED", "NETWORK_INBAND_TEXT_RELAY_ENDED",
        "INBAND_TEXT_RELAY_TERMINATED", "TDM_SERIAL_PORT_HALTED", "TDM_SERIAL_PORT_RESUMED",
        "ANSWER_DETECTOR_DETECTED_SPEECH", "ANSWER_DETECTOR_DETECTED_END_OF_SPEECH",
        "ANSWER_MACHINE_DETECTOR_STATUS_LIVE_CALL", "ANSWER_MACHINE_DETECTOR_STATUS_ANSWERING_MACHINE",
        "ANSWER_MACHINE_DETECTOR_STATUS_NO_DECISION", "ANSWER_MACHINE_DETECTOR_STATUS_SILENT_CALL",
        "ANSWER_MACHINE_DETECTOR_STATUS_BEEP_DETECTED", "ANSWER_MACHINE_DETECTOR_STATUS_BEEP_TIMEOUT_EXPIRED",
        "H324_START_DETECTION", "H324_END_DETECTION",
    };
    return Name(names, COUNT(names), code);
}

/* The distance between a regular event and its mediated twin varies: the 3GPP state events are 2
   and 10, the broken-connection events 15 and 16. One cannot be computed from the other. */
const char *GetVoPPPacketizerEventName(u16 code)
{
    static const char *const names[] = {
        "REGULAR_CHANNEL_RECEIVE_RTCP_STATUS_OR_EVENT", "MEDIATED_CHANNEL_RECEIVE_RTCP_STATUS_OR_EVENT",
        "REGULAR_CHANNEL_3GPP_USER_PLANE_STATE_EVENT", "REGULAR_CHANNEL_3GPP_USER_PLANE_ERROR_EVENT",
        "REGULAR_CHANNEL_3GPP_USER_PLANE_STATISTIC_STATUS", "REGULAR_CHANNEL_3GPP_USER_PLANE_SELECT_RATE_EVENT",
        "REGULAR_CHANNEL_PACKETIZER_ERROR_EVENT", "RFC3267_AMR_SELECT_RATE_EVENT",
        "REGULAR_CHANNEL_TRANSMIT_RTCP_STATUS_OR_EVENT", "MEDIATED_CHANNEL_TRANSMIT_RTCP_STATUS_OR_EVENT",
        "MEDIATED_CHANNEL_3GPP_USER_PLANE_STATE_EVENT", "MEDIATED_CHANNEL_3GPP_USER_PLANE_ERROR_EVENT",
        "MEDIATED_CHANNEL_3GPP_USER_PLANE_STATISTIC_STATUS", "MEDIATED_CHANNEL_3GPP_USER_PLANE_SELECT_RATE_EVENT",
        "MEDIATED_CHANNEL_PACKETIZER_ERROR_EVENT", "REGULAR_CHANNEL_BROKEN_CONNECTION_EVENT",
        "MEDIATED_CHANNEL_BROKEN_CONNECTION_EVENT", "REGULAR_CHANNEL_CONNECTION_ESTABLISH_EVENT",
        "MEDIATED_CHANNEL_CONNECTION_ESTABLISH_EVENT", "REGULAR_CHANNEL_REMOTE_SSRC_CHANGED_EVENT",
        "MEDIATED_CHANNEL_REMOTE_SSRC_CHANGED_EVENT", "REGULAR_CHANNEL_MEDIA_PROTECTION_INFO_EVENT",
        "MEDIATED_CHANNEL_MEDIA_PROTECTION_INFO_EVENT", "RFC3558_RATE_MODE_EVENT", "REGULAR_RTCP_APP_EVENT",
        "MEDIATED_RTCP_APP_EVENT", "G729EV_RATE_EVENT", "HANDOUT_EVENT", "3GPP_IUB_STATUS",
        "REGULAR_CHANNEL_SENDER_RTCP_XR_VOICE_QUALITY_STATISTICS",
        "MEDIATED_CHANNEL_SENDER_RTCP_XR_VOICE_QUALITY_STATISTICS",
        "REGULAR_CHANNEL_RECEIVER_RTCP_XR_VOICE_QUALITY_STATISTICS",
        "MEDIATED_CHANNEL_RECEIVER_RTCP_XR_VOICE_QUALITY_STATISTICS",
        "REGULAR_CHANNEL_RTCP_XR_MARKOV_MODEL_STATISTICS", "MEDIATED_CHANNEL_RTCP_XR_MARKOV_MODEL_STATISTICS",
        "REGULAR_CHANNEL_RTCP_XR_ALERT_STATUS", "MEDIATED_CHANNEL_RTCP_XR_ALERT_STATUS",
        "REGULAR_CHANNEL_RTP_SEQUENCE_NUMBER_RECEIVED", "MEDIATED_CHANNEL_RTP_SEQUENCE_NUMBER_RECEIVED",
        "SWITCH_TO_MODEM", "MODEM_RELAY_SSE",
    };
    return Name(names, COUNT(names), code);
}

const char *GetVoPPDeviceStatus(u16 code)
{
    static const char *const names[] = {
        "CHANNEL_STATE__IDLE", "CHANNEL_STATE__ACTIVE_NONE", "CHANNEL_STATE__ACTIVE_ATM",
        "CHANNEL_STATE__ACTIVE_RTP",
    };
    return Name(names, COUNT(names), code);
}

/* Builds the text on first use and keeps it in a static row, so the returned pointer stays valid.
   Codes 1 to 63 stand for -31 to +31 dB. */
const char *GetVoPPVoiceGain(u16 code)
{
    static char names[64][24];
    if (code < 1 || code > 63)
        return "UNDEFINED";
    if (!names[code][0]) {
        /* Code 32 is the zero point: 1 gives "VOICE_GAIN__minus31_DB" and 40 gives
           "VOICE_GAIN__plus8_DB". The longest text has 22 characters, which fits the 24-byte row
           with its terminator. */
        int db = (int)code - 32;
        if (db == 0)
            snprintf(names[code], sizeof names[code], "VOICE_GAIN__0_DB");
        else
            snprintf(names[code], sizeof names[code], "VOICE_GAIN__%s%d_DB", db < 0 ? "minus" : "plus",
                     db < 0 ? -db : db);
    }
    return names[code];
}

/* Uses the first-use scheme of GetVoPPVoiceGain. The length grows in steps of 8 ms: code 0 gives
   8, code 3 gives 32 and code 15 gives 128. */
const char *GetVoPPEchoCancelerLength(u16 code)
{
    static char names[16][36];
    if (code > 15)
        return "UNDEFINED";
    if (!names[code][0])
        snprintf(names[code], sizeof names[code], "ECHO_CANCELER_LENGTH__%d_MSEC", (code + 1) * 8);
    return names[code];
}

u8 GetDtmfChar(u16 code)
{
    static const char digits[] = "0123456789*#ABCD";
    return code < 16 ? (u8)digits[code] : 0xFF;
}

/* Inverts GetDtmfChar by trying its 16 codes: '#' gives 11 and 'D' gives 15. Other characters,
   lower-case letters included, give 0xFF. */
u8 GetDtmfInt(u8 c)
{
    u16 code;
    /* 'F' is not in the digit table and would end as 0xFF without this test. The result is its own
       ASCII value, outside the digit codes 0 to 15. */
    if (c == 'F')
        return 0x46;
    for (code = 0; code < 16; code++)
        if (GetDtmfChar(code) == c)
            return (u8)code;
    return 0xFF;
}

/* ---- packet recording ---- */

static u8 packetData[AC_REC_SLOTS][AC_REC_SLOT_DATA + 4];
/* Next slot to write. Once packetDataFullFlag is set it is also the oldest slot, the one the next
   store replaces. */
static u8 packetDataIndex;
/* Tells a full ring from an empty one when the index is back at 0. */
static u8 packetDataFullFlag;
static DEFINE_SPINLOCK(packetDataLock);
static u16 recSequence;
/* Counts packets, not time: it advances by one together with recSequence, but has 32 bits. */
static u32 recTimeStamp;
static u16 recVersion;
static u8 recSubVersion;
static struct socket *recSocket;

/* On failure the pointer is cleared, so sendPackerRecording returns at once and
   PacketRecordingExit has nothing to release. Queueing does not depend on the socket. */
int PacketRecordingInit(void)
{
    int rc = sock_create_kern(PF_INET, SOCK_DGRAM, IPPROTO_UDP, &recSocket);
    if (rc < 0) {
        printk(KERN_ERR "AcDrvErr: can't create the packet recording socket (%d)\n", rc);
        recSocket = NULL;
    }
    return rc;
}

void PacketRecordingExit(void)
{
    if (recSocket)
        sock_release(recSocket);
    recSocket = NULL;
}

/* The sub-version is cut to 7 bits because bit 7 of its header byte carries the direction: 0x85 is
   stored as 0x05. */
void SetRecordingVersion(u32 version, u32 subVersion)
{
    recVersion = (u16)version;
    recSubVersion = (u8)(subVersion & 0x7F);
}

static int RecordingOn(void)
{
    return acDebug.pktRecFlag && acDebug.pktRecIp[0] && strcmp(acDebug.pktRecIp, "0.0.0.0") != 0;
}

void DebugSettingsChanged(void)
{
    char ip[AC_IP_TEXT_LEN + 1];
    if (!RecordingOn())
        return;
    /* The copy has one byte more than the field, so %s finds a terminator even when the address
       fills the field. */
    memcpy(ip, acDebug.pktRecIp, AC_IP_TEXT_LEN);
    ip[AC_IP_TEXT_LEN] = '\0';
    printk(KERN_WARNING "AcDrvWarn: packet recording on to %s:%d: call audio leaves the phone in clear\n", ip,
           AC_REC_PORT);
}

/* SRTP and other protection commands carry key material: never recorded. */
static int IsProtectionCommand(const u8 *packet, int length)
{
    int opcode;
    if (length < 6 || (packet[3] & 0x3F) != PROTOCOL__PROPRIETARY ||
        (packet[5] & 3) != PACKET_CATEGORY__CHANNEL_CONFIGURATION_PACKET)
        return 0;
    /* Byte 5 holds the opcode in its upper six bits and the category in the lower two: 0x5D is
       opcode 23 with category 1. */
    opcode = packet[5] >> 2;
    return opcode == 23 || opcode == 29 || opcode == 52 || opcode == 53;
}

/* The caller must hold packetDataLock, as FlushPacketToNet does. A negative length, or one that
   reaches AC_REC_SLOT_DATA, is dropped without notice; a length of 0 still uses up a slot. */
void storePackerRecording(const u8 *data, int length)
{
    u8 *slot;
    u32 len = (u32)length;
    if (length < 0 || length >= AC_REC_SLOT_DATA)
        return;
    slot = packetData[packetDataIndex];
    /* Clears the whole slot so that no tail of a longer, older packet stays behind a shorter one. */
    memset(slot, 0, sizeof packetData[0]);
    memcpy(slot, data, (size_t)length);
    memcpy(slot + AC_REC_SLOT_DATA, &len, 4);
    /* With 4 slots, the fourth store moves the index from 3 back to 0 and sets the flag; the fifth
       replaces slot 0, the oldest. */
    if (++packetDataIndex >= AC_REC_SLOTS) {
        packetDataIndex = 0;
        packetDataFullFlag = 1;
    }
}

/* Despite its name it sends nothing: it queues the packet under the lock and leaves sending to a
   later step. The result is 0 even when a packet is skipped, so the caller cannot learn what was
   kept. */
int FlushPacketToNet(int device, const u8 *packet, int length, int direction)
{
    u8 header[AC_REC_HEADER];
    unsigned long flags;
    if (!RecordingOn() || length < 0 || IsProtectionCommand(packet, length))
        return 0;
    memset(header, 0, sizeof header);
    spin_lock_irqsave(&packetDataLock, flags);
    /* Multi-byte fields go out high byte first whatever the CPU's byte order: sequence 0x0102
       becomes 01 02. Bytes 6 and 7 keep the zeros from the memset. */
    header[0] = (u8)(recVersion >> 8);
    header[1] = (u8)recVersion;
    header[2] = (u8)((direction ? 0x80 : 0) | (recSubVersion & 0x7F));
    header[3] = (u8)device;
    header[4] = (u8)(recSequence >> 8);
    header[5] = (u8)recSequence;
    header[8] = (u8)(recTimeStamp >> 24);
    header[9] = (u8)(recTimeStamp >> 16);
    header[10] = (u8)(recTimeStamp >> 8);
    header[11] = (u8)recTimeStamp;
    /* The same bound as in storePackerRecording, so what is built here is accepted there, and the
       copy stays inside datagram. */
    if (length + AC_REC_HEADER < AC_REC_SLOT_DATA) {
        /* Built in place: the slot takes header and packet. */
        u8 datagram[AC_REC_SLOT_DATA];
        memcpy(datagram, header, AC_REC_HEADER);
        memcpy(datagram + AC_REC_HEADER, packet, (size_t)length);
        storePackerRecording(datagram, length + AC_REC_HEADER);
    }
    /* Both counters advance even for a packet too large to store, so the receiver sees a gap in
       the numbers. The sequence wraps from 65535 to 0. */
    recSequence++;
    recTimeStamp++;
    spin_unlock_irqrestore(&packetDataLock, flags);
    return 0;
}

void ClearPacketRecording(void)
{
    unsigned long flags;
    spin_lock_irqsave(&packetDataLock, flags);
    memset(packetData, 0, sizeof packetData);
    packetDataIndex = 0;
    packetDataFullFlag = 0;
    spin_unlock_irqrestore(&packetDataLock, flags);
}

/* Reads without the lock, so the answer may be out of date at once; TakePacketRecording counts
   again under the lock. */
int PacketRecordingPending(void) { return packetDataIndex != 0 || packetDataFullFlag; }

/* Moves the queued datagrams out, oldest first, and returns their number. A full ring needs
   AC_REC_SLOTS entries in lengths and AC_REC_SLOTS * AC_REC_SLOT_DATA bytes in out; datagram i
   starts at i * AC_REC_SLOT_DATA. */
int TakePacketRecording(u8 *out, int *lengths)
{
    unsigned long flags;
    int n = 0, i, first, count;
    spin_lock_irqsave(&packetDataLock, flags);
    /* With 4 slots, the flag set and index 1, the order is 1, 2, 3, 0. Before the first wrap it is
       slot 0 up to the index, exclusive. */
    first = packetDataFullFlag ? packetDataIndex : 0;
    count = packetDataFullFlag ? AC_REC_SLOTS : packetDataIndex;
    for (i = 0; i < count; i++) {
        const u8 *slot = packetData[(first + i) % AC_REC_SLOTS];
        u32 len;
        memcpy(&len, slot + AC_REC_SLOT_DATA, 4);
        memcpy(out + (size_t)n * AC_REC_SLOT_DATA, slot, len);
        lengths[n++] = (int)len;
    }
    memset(packetData, 0, sizeof packetData);
    packetDataIndex = 0;
    packetDataFullFlag = 0;
    spin_unlock_irqrestore(&packetDataLock, flags);
    return n;
}

/* The result of kernel_sendmsg is dropped, so a lost datagram goes unreported. The address is read
   on each call, so a changed setting applies from the next datagram. */
void sendPackerRecording(const u8 *data, int length)
{
    struct sockaddr_in to;
    struct msghdr msg;
    struct kvec vec;
    char ip[AC_IP_TEXT_LEN + 1];
    if (!recSocket || length <= 0)
        return;
    memcpy(ip, acDebug.pktRecIp, AC_IP_TEXT_LEN);
    ip[AC_IP_TEXT_LEN] = '\0';
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(AC_REC_PORT);
    to.sin_addr.s_addr = in_aton(ip);
    memset(&msg, 0, sizeof msg);
    msg.msg_name = &to;
    msg.msg_namelen = sizeof to;
    /* MSG_DONTWAIT keeps a full send buffer from blocking the caller; the datagram is then lost
       instead. */
    msg.msg_flags = MSG_NOSIGNAL | MSG_DONTWAIT;
    vec.iov_base = (void *)data;
    vec.iov_len = (size_t)length;
    kernel_sendmsg(recSocket, &msg, &vec, 1, (size_t)length);
}

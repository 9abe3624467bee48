/* Runtime commands: in-band signals, tones, caller identification,
 * playback and record, trunk and framer commands, coder and relay
 * control, statuses. All but playback and record are category 3 packets
 * built in the shared `Packet` buffer under the command section. */
#include <linux/kernel.h>
#include <linux/string.h>

#include "dspdrv/Ac49x.h"
#include "Ac49xPack.h"

/* Turns attribute records into command packets and sends them, mostly by table: a row names a
   record member and the byte, highest bit and width it takes in the packet. A typical command
   starts the shared buffer with its length, opcode and category, packs its rows, then sends.
   Commands with a variable number of entries or bytes work out their length from a count, and
   where that count is checked, the check comes before the buffer is started, so a refusal leaves
   no section held. Playback and record fill their own headers and go out on the network ring. */
#define F(f, b, t, w) AC49X_ROW(REC, f, b, t, w)
/* The last argument shifts the member right before its low bits are packed. A value split over two
   places in the packet therefore needs one row for each part. */
#define FB(f, b, t, w, s) AC49X_ROW_BITS(REC, f, b, t, w, s)
#define CATEGORY_COMMAND PACKET_CATEGORY__COMMAND_OR_STATUS_PACKET

#define IBS_STRING_SIZE 80
#define EXTENDED_IBS_BASE 22
#define EXTENDED_IBS_BLOCK 6
#define EXTENDED_IBS_FORMAT1_BASE 34
#define CAS_STRING_BASE 12
#define FRAMER_BASE 14
#define DUA_DATA_LIMIT 64
#define SSE_BASE 8
#define PLAYBACK_SIZE 16
#define RECORD_SIZE 6
#define VIDEO_AUDIO_SYNC_SIZE 22

Ac49xMuteCngAttr muteCngCmdAttr;

/* ---- in-band signals ---- */

#undef REC
/* F reads REC where it is used, so REC must name the right record before each table; otherwise
   member offsets would come from another record. */
#define REC Ac49xIbsStringAttr
/* Bits count down from 7, the most significant, and wide fields run on into the following bytes:
   param02 at byte 8, bit 7, width 32 fills bytes 8 to 11. */
static const Ac49xFieldRow ibsStringRows[] = {
    F(param00, 6, 7, 3), F(param01, 7, 5, 6), F(param02, 8, 7, 32), F(param03, 12, 7, 32), F(param04, 16, 7, 32),
};
/* These positions are those of the first entry. Later entries reuse the rows, moved on by the two
   strides given in ibsDigits. */
static const Ac49xFieldRow ibsDigitRows[] = {
    F(param05[0], 20, 0, 1),
    F(param05[1], 21, 7, 4),
    F(param05[2], 21, 3, 4),
};
/* Entries lie 2 bytes apart in the packet and three s32 members apart in the record. From byte 20,
   the 80-byte packet has room for (80 - 20) / 2 = 30 of them. */
static const Ac49xEntryRows ibsDigits = { AC49X_ROWS(ibsDigitRows), 2, 3 * sizeof(s32) };

#undef REC
#define REC Ac49xExtendedIbsStringAttr
/* The 12-bit fields start at bit 3, so they take the low half of one byte and all of the next; the
   high half of the first byte stays clear. */
static const Ac49xFieldRow extendedIbsRows[] = {
    F(param00, 6, 7, 3),     F(param01, 6, 4, 1),     F(param02, 7, 5, 6),     F(param03, 8, 7, 32),
    F(param04[0], 12, 3, 12), F(param04[1], 14, 3, 12), F(param05[0], 16, 3, 12), F(param05[1], 18, 3, 12),
    F(param06, 21, 5, 6),
};
/* The members are not in packet order: param07[3] shares byte 23 with param07[1], while param07[2]
   is the 32-bit value in bytes 24 to 27. */
static const Ac49xFieldRow extendedIbsToneRows[] = {
    F(param07[0], 22, 5, 6),
    F(param07[1], 23, 7, 4),
    F(param07[3], 23, 3, 4),
    F(param07[2], 24, 7, 32),
};
static const Ac49xEntryRows extendedIbsTones = { AC49X_ROWS(extendedIbsToneRows), EXTENDED_IBS_BLOCK,
                                                 4 * sizeof(s32) };

#undef REC
#define REC Ac49xExtendedIbsString_Format1Attr
/* Byte 6 is laid out as in extendedIbsRows, but with param00 and param01 exchanged: here param01
   is the 3-bit field and param00 the single bit. Records of the two formats can't be filled alike. */
static const Ac49xFieldRow extendedIbsFormat1Rows[] = {
    F(param01, 6, 7, 3),      F(param00, 6, 4, 1),      F(param02, 7, 5, 6),      F(param03, 8, 7, 32),
    F(param04[0], 12, 3, 12), F(param04[1], 14, 3, 12), F(param05[0], 16, 3, 12), F(param05[1], 18, 3, 12),
    F(param07, 20, 5, 6),     F(param06, 21, 5, 6),     F(param08, 22, 3, 28),    F(param09, 26, 3, 28),
    F(param10, 30, 3, 28),
};
/* One byte holds one entry, with its second member in the high half and its first in the low half:
   the pair {5, 2} becomes 0x25. */
static const Ac49xFieldRow extendedIbsFormat1DigitRows[] = {
    F(param11[1], 34, 7, 4),
    F(param11[0], 34, 3, 4),
};
static const Ac49xEntryRows extendedIbsFormat1Digits = { AC49X_ROWS(extendedIbsFormat1DigitRows), 1,
                                                         2 * sizeof(s32) };

#undef REC
#define REC Ac49xIbsGenerationLevelAttr
static const Ac49xFieldRow ibsLevelRows[] = { F(param00, 7, 5, 6) };

int Ac49xSendIbsString(int device, int channel, const Ac49xIbsStringAttr *attr)
{
    /* The size is fixed and the packet starts out cleared, so entries that are zero in the record
       still go out as zero bytes. */
    u8 *p = Ac49xStartShared(IBS_STRING_SIZE, 0, 0, CATEGORY_COMMAND);
    Ac49xPackRows(p, attr, AC49X_ROWS(ibsStringRows));
    Ac49xPackEntries(p, attr, &ibsDigits, AC49X_IBS_DIGITS);
    return Ac49xSendShared(device, channel, IBS_STRING_SIZE);
}

int Ac49xSendIbsStop(int device, int channel)
{
    return Ac49xSendBareCommand(device, channel, CATEGORY_COMMAND, 1);
}

/* One to six tones; any other count is refused. */
int Ac49xSendExtendedIbsString_Format0(int device, int channel, const Ac49xExtendedIbsStringAttr *attr)
{
    /* param02 is both a packed field and the entry count that sets the packet's length, so the two
       can't disagree. */
    int n = attr->param02, length;
    u8 *p;
    if (n < 1 || n > AC49X_EXTENDED_IBS_TONES)
        return -1;
    /* Three tones give 22 + 6 * 3 = 40 bytes, and six, the largest count, give 58. */
    length = EXTENDED_IBS_BASE + EXTENDED_IBS_BLOCK * n;
    p = Ac49xStartShared(length, 0, 15, CATEGORY_COMMAND);
    Ac49xPackRows(p, attr, AC49X_ROWS(extendedIbsRows));
    Ac49xPackEntries(p, attr, &extendedIbsTones, n);
    return Ac49xSendShared(device, channel, length);
}

int Ac49xSendExtendedIbsString(int device, int channel, const Ac49xExtendedIbsStringAttr *attr)
{
    return Ac49xSendExtendedIbsString_Format0(device, channel, attr);
}

/* The format-1 core: the caller holds the section and has cleared the
 * packet; byte 6 bit 0 is the caller's. */
static int SendExtendedIbsString_Format1(int device, int channel, const Ac49xExtendedIbsString_Format1Attr *attr)
{
    /* Only the digits in use are sent: 10 digits give 34 + 10 = 44 bytes. */
    int length = EXTENDED_IBS_FORMAT1_BASE + attr->param02;
    Packet[4] = 0x10;
    /* Byte 5 carries the opcode in its upper six bits and the category in the lower two: 15 << 2 |
       3 = 0x3F. */
    Packet[5] = (u8)(15 << 2 | CATEGORY_COMMAND);
    /* No row covers bit 0 of byte 6, which is why the marker put there beforehand survives the
       packing. */
    Ac49xPackRows(Packet, attr, AC49X_ROWS(extendedIbsFormat1Rows));
    /* The whole digit array is packed whatever the count, so the buffer must be cleared for all of
       it and not just for the bytes that are sent. */
    Ac49xPackEntries(Packet, attr, &extendedIbsFormat1Digits, AC49X_EXTENDED_IBS_FORMAT1_DIGITS);
    return Ac49xSendCommand(device, channel, Packet, length);
}

/* Covers the fixed part and the full digit array, since the core packs both in full. */
#define EXTENDED_IBS_FORMAT1_CLEAR (EXTENDED_IBS_FORMAT1_BASE + AC49X_EXTENDED_IBS_FORMAT1_DIGITS)

/* Runs the format-1 core inside the command section. The marker tells the two users apart: 0 for a
   plain string, 1 for caller identification digits. */
static int SendFormat1Locked(int device, int channel, const Ac49xExtendedIbsString_Format1Attr *attr, int marker)
{
    int r;
    Ac49xStartShared(EXTENDED_IBS_FORMAT1_CLEAR, 1, 15, CATEGORY_COMMAND);
    /* Must follow the start of the packet, which clears the buffer, and precede the send. */
    Packet[6] = (u8)(marker & 1);
    r = SendExtendedIbsString_Format1(device, channel, attr);
    /* The core sends without leaving the section, so it is left here, after the result is saved
       and whether or not the send worked. */
    Ac49xUserDef_CriticalSection_LeaveCommand();
    return r;
}

/* 0 to 40 digits; a larger count is refused. */
int Ac49xSendExtendedIbsString_Format1(int device, int channel, const Ac49xExtendedIbsString_Format1Attr *attr)
{
    /* The count is added to the packet length unchecked further down, so it has to be bounded
       here. */
    if (attr->param02 < 0 || attr->param02 > AC49X_EXTENDED_IBS_FORMAT1_DIGITS)
        return -1;
    return SendFormat1Locked(device, channel, attr, 0);
}

int Ac49xUpdateIbsGenerationLevelCommand(int device, int channel, const Ac49xIbsGenerationLevelAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 53, 8, attr, AC49X_ROWS(ibsLevelRows));
}

/* ---- caller identification ---- */

#define FSK_BASE 14

#undef REC
#define REC Ac49xCallerIdAttr
/* param00 to param04 are the header settings of an FSK message. The DTMF path reads param00 and
   param02 of the same record for its own choices. */
static const Ac49xFieldRow fskRows[] = {
    F(param00, 10, 3, 4), F(param01, 11, 1, 1), F(param02, 11, 4, 1), F(param03, 11, 5, 1), F(param04, 11, 6, 1),
};

/* Type and length bytes and the message; a type 0x40 or 0x41 message of
 * length 16 sends one byte more, taken from the record. */
static int SendFskCallerIdMessage(int device, int channel, const Ac49xCallerIdAttr *attr,
                                  const Ac49xCallerIdMessage *message)
{
    /* The 2 stands for the Type and Length bytes, which are sent along with the message text. */
    int copied = message->Length + 2, length;
    u8 *p;
    if ((message->Type == 0x40 || message->Type == 0x41) && message->Length == 16)
        copied++;
    /* A type 0x40 message of length 16 copies 16 + 2 + 1 = 19 bytes and makes a 33-byte packet;
       other types of that length make 32. */
    length = FSK_BASE + copied;
    p = Ac49xStartShared(length, 0, 5, CATEGORY_COMMAND);
    Ac49xPackRows(p, attr, AC49X_ROWS(fskRows));
    /* The copy starts at the record itself, so its memory layout is the packet layout: nothing may
       be put before or between Type, Length and the message. */
    memcpy(p + FSK_BASE, message, (size_t)copied);
    return Ac49xSendShared(device, channel, length);
}

/* Converts the message to digits in a local format-1 record and sends that. The variant comes from
   param00 and is checked first, so a bad one returns its own code and sends nothing. */
static int SendDtmfCallerIdMessage_Format1(int device, int channel, const Ac49xCallerIdAttr *attr,
                                           const Ac49xCallerIdMessage *message)
{
    Ac49xExtendedIbsString_Format1Attr digits;
    int variant = attr->param00, status, r;
    if (variant < 0 || variant > AC49X_CALLER_ID_LAST_VARIANT)
        return AC49X_CALLER_ID_BAD_VARIANT;
    /* Members not set below, including unused digits, must be zero because the core packs the
       whole record. */
    memset(&digits, 0, sizeof digits);
    digits.param07 = 12;
    /* Both durations get the same value, 50 for the India variant and 70 for the others. */
    digits.param08 = digits.param09 = variant == AC49X_CALLER_ID_INDIA ? 50 : 70;
    /* The conversion status is kept rather than acted on at once: the send takes place either way. */
    status = Ac49xCallerIdDigits(variant, attr->param02 == 1, message->Message, message->Length, &digits);
    r = SendFormat1Locked(device, channel, &digits, 1);
    /* A send error takes precedence; the conversion status is returned only when the send gave 0. */
    return r ? r : status;
}

int Ac49xSendCallerIdMessage(int device, int channel, const Ac49xCallerIdAttr *attr,
                             const Ac49xCallerIdMessage *message)
{
    /* A zero Type selects the DTMF digits, and any other value goes out as an FSK message with
       that type. */
    if (message->Type)
        return SendFskCallerIdMessage(device, channel, attr, message);
    return SendDtmfCallerIdMessage_Format1(device, channel, attr, message);
}

int Ac49xSendCallerIdStop(int device, int channel)
{
    return Ac49xSendBareCommand(device, channel, CATEGORY_COMMAND, 6);
}

/* ---- playback and record (network ring) ---- */

#undef REC
#define REC Ac49xRecordAttr
/* Byte 4 is shared: param00 takes bits 2 to 0 and param02 bit 3. param01 fills byte 5, the last of
   the 6 bytes. */
static const Ac49xFieldRow recordRows[] = { F(param00, 4, 2, 3), F(param02, 4, 3, 1), F(param01, 5, 7, 8) };

/* Second half of a pair with StartNetworkCommand: it sends what is in `Packet` on the network ring
   and leaves the section entered there. Every start must be followed by exactly one such send. */
static int SendNetworkCommand(int device, int channel, int protocol, int length)
{
    int r = Ac49xSendOnRing(device, channel, protocol, 1, Packet, length);
    Ac49xUserDef_CriticalSection_LeaveCommand();
    return r;
}

/* Enters the command section before touching `Packet`, and returns with it held. Only `length`
   bytes are cleared, so the caller must write whatever it sends beyond them. */
static u8 *StartNetworkCommand(int length)
{
    Ac49xUserDef_CriticalSection_EnterCommand();
    memset(Packet, 0, (size_t)length);
    return Packet;
}

/* The command sits in the low three bits of byte 4: 0 starts TDM playback, 1 network playback, 2
   plays silence and 3 ends. The flag is the top bit of the same byte, so command 1 with the flag
   set gives 0x81. */
static int PlaybackStart(int device, int channel, int command, int value, int flag)
{
    u8 *p = StartNetworkCommand(PLAYBACK_SIZE);
    Ac49xPutField(p, 4, 2, 3, (u32)command);
    Ac49xPutField(p, 4, 7, 1, (u32)flag);
    Ac49xPutField(p, 5, 7, 8, (u32)value);
    return SendNetworkCommand(device, channel, PROTOCOL__PLAYBACK_COMMAND, PLAYBACK_SIZE);
}

int Ac49xPlaybackTdmStart(int device, int channel, int value, int flag)
{
    return PlaybackStart(device, channel, 0, value, flag);
}

int Ac49xPlaybackNetworkStart(int device, int channel, int value, int flag)
{
    return PlaybackStart(device, channel, 1, value, flag);
}

int Ac49xPlaybackPlaySilence(int device, int channel, int duration)
{
    u8 *p = StartNetworkCommand(PLAYBACK_SIZE);
    Ac49xPutField(p, 4, 2, 3, 2);
    /* The duration has 24 bits in bytes 9 to 11, most significant first: 0x012345 is sent as 01 23
       45. The largest value that fits is 16777215. */
    Ac49xPutField(p, 9, 7, 24, (u32)duration);
    return SendNetworkCommand(device, channel, PROTOCOL__PLAYBACK_COMMAND, PLAYBACK_SIZE);
}

int Ac49xPlaybackEnd(int device, int channel)
{
    u8 *p = StartNetworkCommand(PLAYBACK_SIZE);
    Ac49xPutField(p, 4, 2, 3, 3);
    return SendNetworkCommand(device, channel, PROTOCOL__PLAYBACK_COMMAND, PLAYBACK_SIZE);
}

/* The voice bytes after a cleared header; more than the buffer holds is
 * refused. */
int Ac49xPlaybackPlayVoice(int device, int channel, const u8 *data, int length)
{
    /* The check comes before the section is entered, so the early return has nothing to release. A
       length of 0 is accepted and sends a header alone. */
    if (length < 0 || length > AC49X_COMMAND_PACKET_SIZE - AC49X_PACKET_HEADER_SIZE)
        return -1;
    /* Clearing the header is enough, as the voice bytes overwrite the rest of what is sent. */
    StartNetworkCommand(AC49X_PACKET_HEADER_SIZE);
    memcpy(Packet + AC49X_PACKET_HEADER_SIZE, data, (size_t)length);
    return SendNetworkCommand(device, channel, PROTOCOL__PLAYBACK_VOICE, AC49X_PACKET_HEADER_SIZE + length);
}

int Ac49xRecordCommand(int device, int channel, const Ac49xRecordAttr *attr)
{
    u8 *p = StartNetworkCommand(RECORD_SIZE);
    Ac49xPackRows(p, attr, AC49X_ROWS(recordRows));
    return SendNetworkCommand(device, channel, PROTOCOL__RECORD_COMMAND, RECORD_SIZE);
}

/* ---- trunk, line and framer commands ---- */

#undef REC
#define REC Ac49xCasStringAttr
static const Ac49xFieldRow casStringRows[] = {
    F(param00, 6, 7, 1), F(param01, 6, 6, 1), F(param02, 7, 5, 6), F(param03, 8, 7, 32),
};
/* One entry is 4 bytes: six single-bit flags at the top of the first byte, then a 24-bit value in
   the other three. The two low bits of the first byte stay clear. */
static const Ac49xFieldRow casStringEntryRows[] = {
    F(param04[0], 12, 7, 1), F(param04[1], 12, 6, 1), F(param04[2], 12, 5, 1), F(param04[3], 12, 4, 1),
    F(param04[4], 12, 3, 1), F(param04[5], 12, 2, 1), F(param04[6], 13, 7, 24),
};
static const Ac49xEntryRows casStringEntries = { AC49X_ROWS(casStringEntryRows), 4, 7 * sizeof(s32) };

#undef REC
#define REC Ac49xCasAttr
/* Members aren't in bit order: param00 to param03 run down from bit 3 of byte 7, param04 and
   param05 lie above them, and param06 is alone in byte 6. */
static const Ac49xFieldRow casRows[] = {
    F(param00, 7, 3, 1), F(param01, 7, 2, 1), F(param02, 7, 1, 1), F(param03, 7, 0, 1),
    F(param04, 7, 5, 1), F(param05, 7, 4, 1), F(param06, 6, 7, 1),
};

#undef REC
#define REC Ac49xFramerMessageAttr
/* param01 is the data length, in bytes 12 and 13. SendFramer reads it back from the same place in
   a prepared packet, so both must change together. */
static const Ac49xFieldRow framerRows[] = { F(param00, 11, 7, 8), F(param01, 12, 7, 16) };

#undef REC
#define REC Ac49xTrunkTestingMeasurementAttr
/* param09 is 11 bits wide from bit 2 of byte 10, so it takes three bits there and all of byte 11,
   the last byte of the 12-byte command. */
static const Ac49xFieldRow trunkTestRows[] = {
    F(param04, 6, 0, 1), F(param03, 7, 7, 2), F(param02, 7, 5, 1), F(param01, 7, 4, 1), F(param00, 7, 3, 4),
    F(param08, 8, 6, 2), F(param07, 8, 4, 5), F(param06, 9, 7, 4), F(param05, 9, 3, 4), F(param09, 10, 2, 11),
};

#undef REC
#define REC Ac49xBerTestAttr
/* param05 is a 24-bit value in two pieces around param04: 0x123456 puts 0x12 in byte 8 and 0x3456
   in bytes 10 and 11. */
static const Ac49xFieldRow berTestRows[] = {
    F(param03, 6, 7, 1), F(param02, 6, 2, 3), F(param01, 7, 7, 3), F(param00, 7, 1, 2), FB(param05, 8, 7, 8, 16),
    F(param04, 9, 4, 5), F(param05, 10, 7, 16), F(param09, 12, 7, 1), F(param08, 12, 6, 1), F(param07, 12, 5, 3),
    F(param06, 12, 1, 10), F(param10, 14, 6, 31),
};

#undef REC
#define REC Ac49xTandemFreeOperationAttr
/* The first name goes to bit 0 and the eighth to bit 7. REC is resolved where the macro is used,
   so it also serves tables of other records. */
#define BITS8(b, f0, f1, f2, f3, f4, f5, f6, f7)                                                           \
    F(f0, b, 0, 1), F(f1, b, 1, 1), F(f2, b, 2, 1), F(f3, b, 3, 1), F(f4, b, 4, 1), F(f5, b, 5, 1), F(f6, b, 6, 1), \
        F(f7, b, 7, 1)
/* The single-bit members of a byte ascend from bit 0, the reverse of the event mask further down. */
static const Ac49xFieldRow tfoRows[] = {
    F(param00, 6, 3, 4),
    F(param02, 6, 6, 1),
    F(param01, 7, 7, 8),
    F(param03, 8, 7, 1),
    F(param12, 8, 0, 1),
    F(param13, 8, 1, 1),
    F(param14, 8, 2, 1),
    BITS8(9, param04, param05, param06, param07, param08, param09, param10, param11),
    F(param15, 10, 3, 4),
    F(param16, 11, 7, 8),
    BITS8(12, param17, param18, param19, param20, param21, param22, param23, param24),
    F(param25, 13, 0, 1),
    BITS8(14, param26, param27, param28, param29, param30, param31, param32, param33),
    F(param34, 15, 0, 1),
    F(param35, 17, 2, 3),
};
/* A group is 11 consecutive s32 members, param36 to param46 for the first; the next group in the
   record starts right after param46. */
static const Ac49xFieldRow tfoGroupRows[] = {
    F(param36, 18, 3, 4),
    F(param37, 19, 7, 8),
    BITS8(20, param38, param39, param40, param41, param42, param43, param44, param45),
    F(param46, 21, 0, 1),
};
static const Ac49xEntryRows tfoGroups = { AC49X_ROWS(tfoGroupRows), 4, 11 * sizeof(s32) };
/* Five groups of 4 bytes from byte 18 end at 18 + 20 = 38, which is the packet length used for
   this command. */
#define TFO_GROUPS 5

#undef REC
#define REC Ac49xTimeSlotManipulationAttr
/* Two similar pairs follow param00: a 2-bit field in the top of one byte, then a full byte. */
static const Ac49xFieldRow timeSlotRows[] = {
    F(param00, 7, 2, 3), F(param01, 8, 7, 2), F(param02, 9, 7, 8), F(param03, 10, 7, 2), F(param04, 11, 7, 8),
};

/* n entries; more than the record holds is refused. */
int Ac49xSendCasString(int device, int channel, const Ac49xCasStringAttr *attr)
{
    /* As param02 is also packed as a 6-bit field, the count that is sent and the number of entries
       packed are the same value. */
    int n = attr->param02, length;
    u8 *p;
    if (n < 0 || n > AC49X_CAS_STRING_ENTRIES)
        return -1;
    /* Two entries give 12 + 4 * 2 = 20 bytes; no entries give the 12-byte fixed part alone. */
    length = CAS_STRING_BASE + 4 * n;
    p = Ac49xStartShared(length, 0, 2, CATEGORY_COMMAND);
    Ac49xPackRows(p, attr, AC49X_ROWS(casStringRows));
    Ac49xPackEntries(p, attr, &casStringEntries, n);
    return Ac49xSendShared(device, channel, length);
}

int Ac49xSendCas(int device, int channel, const Ac49xCasAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 3, 12, attr, AC49X_ROWS(casRows));
}

/* The record's message, or the caller's prepared packet sent as it is
 * but for byte 5; data beyond `limit` bytes is refused. */
static int SendFramer(int opcode, int limit, int device, int channel, const Ac49xFramerMessageAttr *attr,
                      u8 *prepared, int network)
{
    /* The attribute record wins when it is given, and `prepared` is then not read. Without it,
       `prepared` must be valid and hold its data length in bytes 12 and 13, high byte first: 0x01,
       0x2C means 300 bytes. */
    int data = attr ? attr->param01 : (prepared[12] << 8 | prepared[13]);
    u8 *p;
    /* Both sources of the length pass through this limit before anything is written, so a refused
       prepared packet is left unchanged. */
    if (data > limit)
        return -1;
    if (!attr) {
        prepared[5] = (u8)(opcode << 2 | CATEGORY_COMMAND);
        /* The caller's own buffer is sent, so the shared one and its section are not used.
           `network` picks the ring here only; the record path ignores it. */
        return Ac49xSendOnRing(device, channel, PROTOCOL__PROPRIETARY, network, prepared, FRAMER_BASE + data);
    }
    p = Ac49xStartShared(FRAMER_BASE + data, 0, opcode, CATEGORY_COMMAND);
    Ac49xPackRows(p, attr, AC49X_ROWS(framerRows));
    /* The data follows the 14-byte fixed part directly, so 64 bytes of data make a 78-byte packet. */
    memcpy(p + FRAMER_BASE, attr->param02, (size_t)data);
    return Ac49xSendShared(device, channel, FRAMER_BASE + data);
}

int Ac49xSendHdlcFramerMessage(int device, int channel, const Ac49xFramerMessageAttr *attr, u8 *prepared,
                               int network)
{
    return SendFramer(4, AC49X_FRAMER_DATA_SIZE, device, channel, attr, prepared, network);
}

int Ac49xSs7Mtp1Command(int device, int channel, const Ac49xFramerMessageAttr *attr, u8 *prepared, int network)
{
    return SendFramer(7, AC49X_FRAMER_DATA_SIZE, device, channel, attr, prepared, network);
}

/* Same route as the HDLC and SS7 commands but with opcode 30 and its own, fixed limit of 64 data
   bytes. */
int Ac49xDuaFramerCommand(int device, int channel, const Ac49xFramerMessageAttr *attr, u8 *prepared, int network)
{
    return SendFramer(30, DUA_DATA_LIMIT, device, channel, attr, prepared, network);
}

int Ac49xStartTrunkTestingMeasurement(int device, int channel, const Ac49xTrunkTestingMeasurementAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 16, 12, attr, AC49X_ROWS(trunkTestRows));
}

int Ac49xStartBerTest(int device, int channel, const Ac49xBerTestAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 17, 18, attr, AC49X_ROWS(berTestRows));
}

int Ac49xTandemFreeOperationCommand(int device, int channel, const Ac49xTandemFreeOperationAttr *attr)
{
    /* The length must stay at 18 + 4 * TFO_GROUPS; a change to the group count or stride has to be
       made here and in the send below. */
    u8 *p = Ac49xStartShared(38, 0, 21, CATEGORY_COMMAND);
    Ac49xPackRows(p, attr, AC49X_ROWS(tfoRows));
    Ac49xPackEntries(p, attr, &tfoGroups, TFO_GROUPS);
    return Ac49xSendShared(device, channel, 38);
}

int Ac49xResetSerialPort(int device)
{
    /* Commands that concern the whole device rather than one channel pass channel 0. */
    return Ac49xSendBareCommand(device, 0, CATEGORY_COMMAND, 22);
}

int Ac49xTimeSlotManipulationCommand(int device, const Ac49xTimeSlotManipulationAttr *attr)
{
    return Ac49xSendSharedRows(device, 0, 26, 12, attr, AC49X_ROWS(timeSlotRows));
}

int Ac49xGetLastCasDetectionCommand(int device, int channel)
{
    return Ac49xSendBareCommand(device, channel, CATEGORY_COMMAND, 41);
}

/* ---- coder and relay control ---- */

#undef REC
#define REC Ac49xRateControlAttr
/* param02 holds two 5-bit values, in bits 4 to 0 and bits 12 to 8. For 0x0305, the 5 goes to the
   low bits of byte 6 and the 3 to the top five bits of byte 7, giving 0x18 there before param03 is
   added. */
static const Ac49xFieldRow amrRateRows[] = {
    F(param00, 6, 7, 1), F(param01, 6, 6, 1), F(param02, 6, 4, 5), FB(param02, 7, 7, 5, 8), F(param03, 7, 2, 3),
};
/* Uses the same record type as the AMR and G.729 tables, so the compiler can't catch a wrong
   choice. Here param03 is 5 bits at the top of byte 7. */
static const Ac49xFieldRow userPlaneRateRows[] = {
    F(param00, 6, 7, 1), F(param01, 6, 6, 1), F(param02, 6, 4, 5), F(param03, 7, 7, 5),
};
/* Differs from userPlaneRateRows only in param03, which takes the low five bits of byte 7 instead
   of the top five. */
static const Ac49xFieldRow g729EvRateRows[] = {
    F(param00, 6, 7, 1), F(param01, 6, 6, 1), F(param02, 6, 4, 5), F(param03, 7, 4, 5),
};

#undef REC
#define REC Ac49xRfc3558RateModeAttr
/* param00 and param02 each carry two values, one from bit 0 and one from bit 8. With param00 =
   0x0203 the 3 lands in bits 6 to 4 and the 2 in bits 3 to 1 of byte 6, giving 0x34. */
static const Ac49xFieldRow rfc3558RateRows[] = {
    F(param00, 6, 6, 3), FB(param00, 6, 3, 3, 8), F(param01, 6, 0, 1), F(param02, 8, 7, 4), FB(param02, 8, 3, 4, 8),
};

#undef REC
#define REC Ac49xSwitchToModemAttr
/* param04 ends at byte 17, matching the 18-byte length of the command. A row added past that would
   need a longer packet. */
static const Ac49xFieldRow switchToModemRows[] = {
    F(param00, 6, 1, 1), F(param01, 7, 7, 8), F(param02, 8, 7, 16), F(param03, 10, 7, 32), F(param04, 14, 7, 32),
};

#undef REC
#define REC Ac49xModemRelayEndedAttr
static const Ac49xFieldRow modemRelayEndedRows[] = {
    F(param00, 7, 1, 2), F(param01, 8, 7, 16), F(param02, 10, 7, 32), F(param03, 14, 7, 32),
};

#undef REC
#define REC Ac49xModemRelaySseAttr
static const Ac49xFieldRow sseRows[] = { F(param00, 6, 7, 2) };

#undef REC
#define REC Ac49xAmdAttr
/* Rows follow the record order only in part: param11, param12 and param14 share byte 9 with
   param01. The 15-bit fields start at bit 6, so the top bit of their first byte stays clear. */
static const Ac49xFieldRow amdRows[] = {
    F(param00, 7, 1, 2),   F(param01, 9, 2, 3),   F(param11, 9, 6, 2),   F(param12, 9, 4, 2),
    F(param14, 9, 7, 1),   F(param02, 10, 7, 16), F(param03, 12, 7, 16), F(param04, 14, 7, 16),
    F(param05, 16, 6, 15), F(param06, 18, 6, 15), F(param07, 20, 6, 15), F(param08, 22, 6, 15),
    F(param09, 24, 6, 15), F(param10, 26, 7, 16), F(param13, 28, 7, 16),
};

#undef REC
#define REC Ac49xMuteCngAttr
/* After the two fields in bytes 6 and 7 come four 16-bit values, filling the command up to its
   16th byte. */
static const Ac49xFieldRow muteCngRows[] = {
    F(param00, 6, 7, 8), F(param01, 7, 0, 1), F(param02, 8, 7, 16),
    F(param03, 10, 7, 16), F(param04, 12, 7, 16), F(param05, 14, 7, 16),
};

#undef REC
#define REC Ac49xProprietaryRecordAttr
static const Ac49xFieldRow proprietaryRecordRows[] = { F(param00, 6, 2, 3), F(param01, 7, 7, 8) };

int Ac49xSetRfc3267AmrRateControl(int device, int channel, const Ac49xRateControlAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 14, 12, attr, AC49X_ROWS(amrRateRows));
}

/* The regular and mediated channel commands carry the same fields and differ in opcode alone, 13
   against 20. The variant without a channel kind uses the regular opcode. */
static int Set3GppUserPlaneRateControl(int opcode, int device, int channel, const Ac49xRateControlAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, opcode, 12, attr, AC49X_ROWS(userPlaneRateRows));
}

int Ac49xRegularChannelSet3GppUserPlaneRateControl(int device, int channel, const Ac49xRateControlAttr *attr)
{
    return Set3GppUserPlaneRateControl(13, device, channel, attr);
}

int Ac49xMediatedChannelSet3GppUserPlaneRateControl(int device, int channel, const Ac49xRateControlAttr *attr)
{
    return Set3GppUserPlaneRateControl(20, device, channel, attr);
}

int Ac49xSet3GppUserPlaneRateControl(int device, int channel, const Ac49xRateControlAttr *attr)
{
    return Set3GppUserPlaneRateControl(13, device, channel, attr);
}

/* Sends no fields, just the opcode: 12 for regular channels and 19 for mediated ones. */
static int Get3GppStatistics(int opcode, int device, int channel)
{
    return Ac49xSendBareCommand(device, channel, CATEGORY_COMMAND, opcode);
}

int Ac49xRegularChannelGet3GppStatistics(int device, int channel) { return Get3GppStatistics(12, device, channel); }
int Ac49xMediatedChannelGet3GppStatistics(int device, int channel) { return Get3GppStatistics(19, device, channel); }
int Ac49xGet3GppStatistics(int device, int channel) { return Get3GppStatistics(12, device, channel); }

int Ac49xSetRfc3558RateMode(int device, int channel, const Ac49xRfc3558RateModeAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 25, 10, attr, AC49X_ROWS(rfc3558RateRows));
}

int Ac49xSetG729EvRateControl(int device, int channel, const Ac49xRateControlAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 34, 8, attr, AC49X_ROWS(g729EvRateRows));
}

int Ac49xSwitchToModemCommand(int device, int channel, const Ac49xSwitchToModemAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 50, 18, attr, AC49X_ROWS(switchToModemRows));
}

int Ac49xModemRelayEndedCommand(int device, int channel, const Ac49xModemRelayEndedAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 51, 18, attr, AC49X_ROWS(modemRelayEndedRows));
}

/* Data beyond the buffer is refused. */
int Ac49xModemRelaySseCommand(int device, int channel, const Ac49xModemRelaySseAttr *attr)
{
    /* The data length has no row of its own, so it shows only in the packet's size: 10 bytes of
       data give 8 + 10 = 18. */
    int data = attr->param01;
    u8 *p;
    if (data < 0 || data > AC49X_SSE_DATA_SIZE)
        return -1;
    p = Ac49xStartShared(SSE_BASE + data, 0, 52, CATEGORY_COMMAND);
    Ac49xPackRows(p, attr, AC49X_ROWS(sseRows));
    /* Must come after the start, which clears the buffer. */
    memcpy(p + SSE_BASE, attr->param02, (size_t)data);
    return Ac49xSendShared(device, channel, SSE_BASE + data);
}

int Ac49xAmdCommand(int device, int channel, const Ac49xAmdAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 36, 30, attr, AC49X_ROWS(amdRows));
}

int Ac49xMuteCngCommand(int device, int channel, const Ac49xMuteCngAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 55, 16, attr, AC49X_ROWS(muteCngRows));
}

int Ac49xProprietaryRecordCommand(int device, int channel, const Ac49xProprietaryRecordAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 54, 8, attr, AC49X_ROWS(proprietaryRecordRows));
}

/* ---- statuses and clocks ---- */

#undef REC
#define REC Ac49xUtopiaStatusRequestAttr
static const Ac49xFieldRow utopiaRows[] = { F(param00, 6, 7, 1), F(param01, 6, 6, 1) };

#undef REC
#define REC Ac49xModuleStatusRequestAttr
static const Ac49xFieldRow moduleStatusRows[] = { F(param00, 7, 7, 8) };

#undef REC
#define REC Ac49xEventsControlAttr
/* Reverses the order of BITS8, so the first name takes bit 7 and the eighth bit 0. */
#define DOWN8(b, f0, f1, f2, f3, f4, f5, f6, f7) BITS8(b, f7, f6, f5, f4, f3, f2, f1, f0)
/* The 32 flags form one big-endian word with param00 as its highest bit and param31 as its lowest.
   param10, for example, is bit 5 of byte 9. */
static const Ac49xFieldRow eventsControlRows[] = {
    DOWN8(8, param00, param01, param02, param03, param04, param05, param06, param07),
    DOWN8(9, param08, param09, param10, param11, param12, param13, param14, param15),
    DOWN8(10, param16, param17, param18, param19, param20, param21, param22, param23),
    DOWN8(11, param24, param25, param26, param27, param28, param29, param30, param31),
};

#undef REC
#define REC Ac49xNtpTimeStampAttr
/* Two 32-bit halves in bytes 6 to 13, each most significant byte first; they start at byte 6 and
   so aren't aligned to 4 bytes. */
static const Ac49xFieldRow ntpRows[] = { F(param00, 6, 7, 32), F(param01, 10, 7, 32) };

#undef REC
#define REC Ac49x4WayConferenceDetailsAttr
static const Ac49xFieldRow conferenceDetailsRows[] = { F(param00, 7, 2, 3) };

int Ac49xUtopiaStatusRequest(int device, const Ac49xUtopiaStatusRequestAttr *attr)
{
    return Ac49xSendSharedRows(device, 0, 18, 8, attr, AC49X_ROWS(utopiaRows));
}

int Ac49xModuleStatusRequest(int device, int channel, const Ac49xModuleStatusRequestAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, 27, 8, attr, AC49X_ROWS(moduleStatusRows));
}

int Ac49xEventsControlCommand(int device, const Ac49xEventsControlAttr *attr)
{
    return Ac49xSendSharedRows(device, 0, 31, 12, attr, AC49X_ROWS(eventsControlRows));
}

int Ac49xNtpTimeStampCommand(int device, const Ac49xNtpTimeStampAttr *attr)
{
    return Ac49xSendSharedRows(device, 0, 32, 14, attr, AC49X_ROWS(ntpRows));
}

/* The caller supplies the packet, which must have at least 22 bytes with its fields already filled
   in. The shared buffer is not involved, so the caller must keep others from changing the packet
   meanwhile. */
int Ac49xVideoAudioSyncCommand(int device, int channel, u8 *packet)
{
    /* Overwrites byte 5 with 33 << 2 | 3 = 0x87; byte 4 stays as the caller left it. */
    packet[5] = (u8)(33 << 2 | CATEGORY_COMMAND);
    return Ac49xSendCommand(device, channel, packet, VIDEO_AUDIO_SYNC_SIZE);
}

int Ac49xGet3GppIubStatus(int device, int channel)
{
    return Ac49xSendBareCommand(device, channel, CATEGORY_COMMAND, 35);
}

int Ac49xGet4WayConferenceStatusCommand(int device)
{
    return Ac49xSendBareCommand(device, 0, CATEGORY_COMMAND, 42);
}

int Ac49xGet4WayConferenceDetailsCommand(int device, const Ac49x4WayConferenceDetailsAttr *attr)
{
    return Ac49xSendSharedRows(device, 0, 43, 8, attr, AC49X_ROWS(conferenceDetailsRows));
}

int Ac49xGetRandomNumberCommand(int device)
{
    return Ac49xSendBareCommand(device, 0, CATEGORY_COMMAND, 49);
}

/* Lists the row tables of the commands above for use outside their send functions; tables for
   repeated entries are listed with their strides. The all-null row ends the list, so new tables go
   before it. */
const Ac49xLayout ac49xRuntimeLayouts[] = {
    AC49X_LAYOUT(ibsStringRows),
    AC49X_LAYOUT_ENTRIES(ibsDigitRows, ibsDigits),
    AC49X_LAYOUT(extendedIbsRows),
    AC49X_LAYOUT_ENTRIES(extendedIbsToneRows, extendedIbsTones),
    AC49X_LAYOUT(extendedIbsFormat1Rows),
    AC49X_LAYOUT_ENTRIES(extendedIbsFormat1DigitRows, extendedIbsFormat1Digits),
    AC49X_LAYOUT(ibsLevelRows),
    AC49X_LAYOUT(fskRows),
    AC49X_LAYOUT(recordRows),
    AC49X_LAYOUT(casStringRows),
    AC49X_LAYOUT_ENTRIES(casStringEntryRows, casStringEntries),
    AC49X_LAYOUT(casRows),
    AC49X_LAYOUT(framerRows),
    AC49X_LAYOUT(trunkTestRows),
    AC49X_LAYOUT(berTestRows),
    AC49X_LAYOUT(tfoRows),
    AC49X_LAYOUT_ENTRIES(tfoGroupRows, tfoGroups),
    AC49X_LAYOUT(timeSlotRows),
    AC49X_LAYOUT(amrRateRows),
    AC49X_LAYOUT(userPlaneRateRows),
    AC49X_LAYOUT(g729EvRateRows),
    AC49X_LAYOUT(rfc3558RateRows),
    AC49X_LAYOUT(switchToModemRows),
    AC49X_LAYOUT(modemRelayEndedRows),
    AC49X_LAYOUT(sseRows),
    AC49X_LAYOUT(amdRows),
    AC49X_LAYOUT(muteCngRows),
    AC49X_LAYOUT(proprietaryRecordRows),
    AC49X_LAYOUT(utopiaRows),
    AC49X_LAYOUT(moduleStatusRows),
    AC49X_LAYOUT(eventsControlRows),
    AC49X_LAYOUT(ntpRows),
    AC49X_LAYOUT(conferenceDetailsRows),
    { NULL, NULL, 0, NULL },
};

/* Device configuration packets: building, defaults and the echo check. */
#include <linux/delay.h>
#include <linux/kernel.h>
#include <linux/string.h>

#include "dspdrv/Ac49x.h"
#include "Ac49xInternal.h"
#include "Ac49xPack.h"

/* Entries start at byte 8, so (908 - 8) / 28 leaves room for 32 signals and four bytes over. */
#define CALL_PROGRESS_SIZE 908
#define CALL_PROGRESS_ENTRY 28
/* With entries of 10 bytes from byte 8 there is room for 32 tones, again with four bytes over. */
#define USER_TONES_SIZE 332
#define USER_TONE_ENTRY 10
#define AGC_SIZE 24
#define EXTENDED_SIZE 14
/* Four sets of 258 bytes from byte 8 give 8 + 4 * 258 = 1040. Within a stride, two bytes hold the
   count and 256 remain for 128 coefficients of 16 bits. */
#define EQUALIZER_SIZE 1040
#define EQUALIZER_SET_STRIDE 258
/* A format 0 packet takes four bytes per channel after this base, so two channels give 24 + 8 = 32
   bytes. */
#define OPEN_DEVICE_FORMAT0_BASE 24
/* Format 1 entries take six bytes from byte 34, yet the length grows by only four. The larger base
   makes up for it up to 256 channels, where 34 + 6 * 256 and 546 + 4 * 256 both give 1570. */
#define OPEN_DEVICE_FORMAT1_BASE 546
#define OPEN_DEVICE_FORMAT0_LIMIT 1053
#define OPEN_DEVICE_FORMAT1_LIMIT 1575
/* Fields below this index are single settings. From here on each channel has two values, and in
   format 1 three values from index 41. */
#define OPEN_DEVICE_FORMAT0_CHANNEL_FIELD 39
#define OPEN_DEVICE_FORMAT1_CHANNEL_FIELD 41
/* The wait loop uses this as its number of polls, so the real time depends on the delay made
   between two polls. */
#define ECHO_WAIT_MS 2000
/* The two codes differ only in bit 16, and both are negative as an int. The bits below 15 stay
   free for the receive result that is merged in. */
#define ECHO_MISMATCH 0xFFFE8000u  /* bit 15 and bits 31-17 */
#define ECHO_UNEXPECTED 0xFFFF8000u /* bit 15 and bits 31-16 */

/* Packets are built here; set-up sends them one at a time. */
static u8 configPacket[OPEN_DEVICE_FORMAT1_LIMIT];
/* The echo has a buffer of its own because the sent packet must stay intact for the comparison. */
static u8 echoPacket[AC49X_HOST_AREA_SIZE];

/* Each builder starts here and gets the same static buffer, so a packet must be sent and its echo
   checked before the next one is started. Only size bytes are cleared, and size must not exceed
   the buffer. The opcode sits above the two category bits in byte 5, and format 1 makes byte 4
   0x10. */
static u8 *StartPacket(int size, int format, int opcode)
{
    memset(configPacket, 0, (size_t)size);
    configPacket[4] = (u8)(format << 4);
    configPacket[5] = (u8)(opcode << 2 | PACKET_CATEGORY__DEVICE_CONFIGURATION_PACKET);
    return configPacket;
}

static int SendConfiguration(int device, u8 *pkt, int length)
{
    Ac49xTxPacketParams tx;
    memset(&tx, 0, sizeof tx);
    tx.Device = (u32)device;
    tx.Protocol = PROTOCOL__PROPRIETARY;
    tx.pOutPacket = pkt;
    tx.PacketSize = (u32)length;
    /* A full ring shows up as a missing echo. */
    Ac49xTransmitPacket(&tx);
    return Ac49xCheckInitStateConfigurationEcho(device, pkt, length);
}

/* The function waits for one packet and sorts it into three cases: an echo of the same command, a
   system error report, or something else. It returns 0 only for an exact echo received without
   error. */
int Ac49xCheckInitStateConfigurationEcho(int device, const u8 *sent, int length)
{
    Ac49xRxPacketParams rx;
    int n, r;
    u32 base;
    /* A result of 0 means that a packet is ready. Leaving the loop early keeps n below the limit,
       which is how the timeout is told apart afterwards. */
    for (n = 0; n < ECHO_WAIT_MS; n++) {
        if (Ac49xCheckRxPacketReady(device, 0) == 0)
            break;
        Ac49xUserDef_DelayForDeviceResponse();
    }
    if (n == ECHO_WAIT_MS)
        return INIT_STATE_ECHO_TIMEOUT_ERR;
    memset(echoPacket, 0, sizeof echoPacket);
    memset(&rx, 0, sizeof rx);
    rx.Device = (u32)device;
    rx.pInPacket = echoPacket;
    r = Ac49xReceivePacket(&rx);
    /* A sequence error does not end the check, because the packet itself can still be compared.
       The code is kept in base and merged into the result, so even a perfect echo then returns
       RX_SEQUENCE_ERR. */
    if (r && r != RX_SEQUENCE_ERR)
        return r;
    base = (u32)r;
    if ((echoPacket[5] & 3u) == PACKET_CATEGORY__DEVICE_CONFIGURATION_PACKET &&
        (echoPacket[5] >> 2) == (sent[5] >> 2)) {
        /* The size is compared first, and then all bytes including the header, so a single changed
           bit counts as a mismatch. */
        if ((int)rx.PacketSize == length && memcmp(echoPacket, sent, (size_t)length) == 0)
            return (int)base;
        return (int)(base | ECHO_MISMATCH);
    }
    /* Byte 11 is used only after the category, the opcode, byte 1 and the top three bits of byte 0
       have identified the report. A value of 5 there gives 0x00058000 when base is 0. */
    if ((echoPacket[5] & 3u) == PACKET_CATEGORY__COMMAND_OR_STATUS_PACKET &&
        (echoPacket[5] >> 2) == AC49X_STATUS_SYSTEM_ERROR && echoPacket[1] == 0 &&
        (echoPacket[0] & 0xE0u) == AC49X_HEADER_MARKER)
        return (int)(base | 0x8000u | ((u32)echoPacket[11] << 16));
    return (int)(base | ECHO_UNEXPECTED);
}

/* ---- call progress and user-defined tones ---- */

#define F(f, b, t, w) AC49X_ROW(REC, f, b, t, w)

#define REC Ac49xCallProgressDeviceConfigurationAttr
/* Both count tables look alike but refer to different records. The defaults 9 and 44 appear
   unchanged in bytes 6 and 7. */
static const Ac49xFieldRow signalCountRows[] = { F(param00, 6, 5, 6), F(param01, 7, 5, 6) };
#undef REC
#define REC Ac49xUserDefinedTonesDeviceConfigurationAttr
static const Ac49xFieldRow toneCountRows[] = { F(param00, 6, 5, 6), F(param01, 7, 5, 6) };
#undef REC

/* Signal entries of 28 bytes from byte 8. */
#define REC Ac49xCallProgressSignalAttr
/* The byte numbers are those of the first signal; later ones lie 28 bytes apart. In the first
   default signal param[1] = 350 is 0x15E, so byte 8 ends in 1 and byte 9 is 0x5E. param[9] and
   param[10] are swapped in the packet, at bytes 19 and 18. */
static const Ac49xFieldRow callProgressSignalRows[] = {
    F(param[0], 8, 6, 2),   F(param[1], 8, 3, 12),  F(param[2], 10, 3, 12), F(param[3], 10, 7, 4),
    F(param[4], 12, 3, 12), F(param[5], 14, 5, 6),  F(param[6], 15, 5, 6),  F(param[7], 16, 6, 7),
    F(param[8], 17, 5, 6),  F(param[9], 19, 5, 6),  F(param[10], 18, 5, 6), F(param[11], 20, 7, 6),
    F(param[12], 20, 1, 10), F(param[13], 22, 1, 10), F(param[14], 24, 1, 10), F(param[15], 26, 1, 10),
    F(param[16], 28, 1, 10), F(param[17], 30, 1, 10), F(param[18], 32, 1, 10), F(param[19], 34, 1, 10),
    F(param[20], 22, 7, 1), F(param[21], 26, 7, 1), F(param[22], 30, 7, 1), F(param[23], 34, 7, 1),
};
#undef REC
static const Ac49xEntryRows callProgressSignals = { AC49X_ROWS(callProgressSignalRows), CALL_PROGRESS_ENTRY,
                                                    sizeof(Ac49xCallProgressSignalAttr) };

/* Tone entries of 10 bytes from byte 8. */
#define REC Ac49xUserDefinedToneAttr
/* As with the signals, these positions describe the first tone, and param[7] and param[8] are
   stored in reverse order at bytes 17 and 16. */
static const Ac49xFieldRow userToneRows[] = {
    F(param[0], 8, 3, 12), F(param[1], 10, 3, 12), F(param[2], 10, 7, 4), F(param[3], 12, 5, 6), F(param[4], 13, 5, 6),
    F(param[5], 14, 5, 6), F(param[6], 15, 5, 6),  F(param[7], 17, 5, 6), F(param[8], 16, 5, 6),
};
#undef REC
static const Ac49xEntryRows userTones = { AC49X_ROWS(userToneRows), USER_TONE_ENTRY, sizeof(Ac49xUserDefinedToneAttr) };

/* All signal entries of the record are packed whatever param00 says, and the length is fixed, so
   unused entries should be zero. */
int Ac49xCallProgressDeviceConfiguration(int device, const Ac49xCallProgressDeviceConfigurationAttr *attr)
{
    u8 *p = StartPacket(CALL_PROGRESS_SIZE, 0, AC49X_OPCODE_CALL_PROGRESS);
    Ac49xPackRows(p, attr, AC49X_ROWS(signalCountRows));
    Ac49xPackEntries(p, attr->Signal, &callProgressSignals, AC49X_CALL_PROGRESS_SIGNALS);
    return SendConfiguration(device, p, CALL_PROGRESS_SIZE);
}

int Ac49xUserDefinedTonesDeviceConfiguration(int device, const Ac49xUserDefinedTonesDeviceConfigurationAttr *attr)
{
    u8 *p = StartPacket(USER_TONES_SIZE, 0, AC49X_OPCODE_USER_DEFINED_TONES);
    Ac49xPackRows(p, attr, AC49X_ROWS(toneCountRows));
    Ac49xPackEntries(p, attr->Tone, &userTones, AC49X_USER_DEFINED_TONES);
    return SendConfiguration(device, p, USER_TONES_SIZE);
}

/* ---- AGC and extended configuration ---- */

#define REC Ac49xAgcDeviceConfigurationAttr
/* The last four members are 16 bits wide with the high byte first: the default param[3] = 1500 is
   0x05DC, giving 0x05 in byte 10 and 0xDC in byte 11. */
static const Ac49xFieldRow agcRows[] = {
    F(param[0], 6, 4, 5),   F(param[1], 7, 4, 5),   F(param[2], 9, 4, 5),  F(param[3], 10, 7, 16),
    F(param[4], 12, 7, 16), F(param[5], 14, 7, 16), F(param[6], 16, 7, 16),
};
#undef REC

/* Fields 7 to 30 fill bytes 9 to 11 from their top bit down. */
#define REC Ac49xExtendedDeviceConfigurationAttr
/* f must be a plain number, since the macro adds 1 to 7 to it for the following members.
   BYTE_DOWN(9, 7) puts param[7] in bit 7 and param[14] in bit 0. */
#define BYTE_DOWN(b, f)                                                                                        \
    F(param[f], b, 7, 1), F(param[f + 1], b, 6, 1), F(param[f + 2], b, 5, 1), F(param[f + 3], b, 4, 1),        \
        F(param[f + 4], b, 3, 1), F(param[f + 5], b, 2, 1), F(param[f + 6], b, 1, 1), F(param[f + 7], b, 0, 1)
/* The constant row sets the top three bits of byte 8 regardless of the record. With the defaults,
   param[2] to param[6] add the other five, so the byte is 0xFF. */
static const Ac49xFieldRow extendedRows[] = {
    F(param[0], 6, 7, 1),  F(param[1], 6, 6, 1),  AC49X_ROW_CONSTANT(8, 7, 3, 7),
    F(param[2], 8, 4, 1),  F(param[3], 8, 3, 1),  F(param[4], 8, 2, 1), F(param[5], 8, 1, 1), F(param[6], 8, 0, 1),
    BYTE_DOWN(9, 7),       BYTE_DOWN(10, 15),     BYTE_DOWN(11, 23),
    F(param[31], 12, 7, 1), F(param[32], 12, 4, 2), F(param[33], 12, 2, 3), F(param[34], 13, 7, 4),
    F(param[35], 13, 3, 4), F(param[36], 12, 6, 1),
};
#undef REC
#undef F

int Ac49xAgcDeviceConfiguration(int device, const Ac49xAgcDeviceConfigurationAttr *attr)
{
    u8 *p = StartPacket(AGC_SIZE, 0, AC49X_OPCODE_AGC);
    Ac49xPackRows(p, attr, AC49X_ROWS(agcRows));
    return SendConfiguration(device, p, AGC_SIZE);
}

int Ac49xExtendedDeviceConfiguration(int device, const Ac49xExtendedDeviceConfigurationAttr *attr)
{
    u8 *p = StartPacket(EXTENDED_SIZE, 0, AC49X_OPCODE_EXTENDED);
    Ac49xPackRows(p, attr, AC49X_ROWS(extendedRows));
    return SendConfiguration(device, p, EXTENDED_SIZE);
}

/* ---- open device ---- */

enum { OD_PLAIN, OD_LOW_HALF, OD_HIGH_HALF };

/* One entry places one field for both packet formats, which share the bit positions but number
   their fields differently. Apart from field 2, which becomes 1, the format 1 number is the format
   0 number less 2. */
typedef struct {
    u8 byte, top, bits, kind;
    s16 field0, field1; /* record field in format 0 and format 1, -1 none */
    u32 default0;       /* default of the field (both formats) */
} OpenDeviceField_t;

/* Field 0, the channel count, has no entry because it is written separately. Field 34 of format 0
   has two: byte 20 takes its bits 7 to 0 and byte 21 its bits 23 to 16, so the default 29 << 16
   gives 0 and 29. */
static const OpenDeviceField_t openDeviceFields[] = {
    { 6, 7, 1, OD_PLAIN, 4, 2, 0 },     { 6, 5, 1, OD_PLAIN, 5, 3, 0 },     { 6, 4, 1, OD_PLAIN, 6, 4, 1 },
    { 6, 3, 1, OD_PLAIN, 7, 5, 0 },     { 6, 2, 3, OD_PLAIN, 24, 22, 0 },   { 7, 7, 1, OD_PLAIN, 25, 23, 1 },
    { 7, 5, 1, OD_PLAIN, 33, 31, 0 },   { 7, 3, 3, OD_PLAIN, 17, 15, 1 },   { 7, 0, 1, OD_PLAIN, 23, 21, 0 },
    { 8, 7, 2, OD_PLAIN, 26, 24, 0 },   { 8, 5, 2, OD_PLAIN, 2, 1, 0 },     { 8, 3, 4, OD_PLAIN, 8, 6, 0 },
    { 9, 7, 8, OD_PLAIN, 9, 7, 213 },   { 10, 7, 8, OD_PLAIN, 27, 25, 0 },  { 11, 7, 4, OD_PLAIN, 28, 26, 3 },
    { 11, 3, 4, OD_PLAIN, 10, 8, 5 },   { 12, 7, 2, OD_PLAIN, 29, 27, 1 },  { 12, 5, 1, OD_PLAIN, 35, 33, 0 },
    { 12, 4, 1, OD_PLAIN, 11, 9, 0 },   { 12, 3, 4, OD_PLAIN, 12, 10, 0 },  { 13, 7, 1, OD_PLAIN, 30, 28, 1 },
    { 13, 6, 1, OD_PLAIN, 15, 13, 0 },  { 13, 5, 6, OD_PLAIN, 31, 29, 0 },  { 14, 7, 8, OD_PLAIN, 14, 12, 10 },
    { 15, 7, 8, OD_PLAIN, 13, 11, 10 }, { 18, 7, 2, OD_PLAIN, 20, 18, 0 },  { 18, 5, 1, OD_PLAIN, 22, 20, 0 },
    { 18, 4, 2, OD_PLAIN, 21, 19, 1 },  { 18, 2, 2, OD_PLAIN, 18, 16, 0 },  { 20, 7, 8, OD_LOW_HALF, 34, 32, 29u << 16 },
    { 21, 7, 8, OD_HIGH_HALF, 34, 32, 29u << 16 },                          { 22, 7, 1, OD_PLAIN, 16, 14, 0 },
    { 22, 6, 1, OD_PLAIN, 19, 17, 0 },  { 22, 4, 5, OD_PLAIN, 32, 30, 0 },  { 23, 7, 4, OD_PLAIN, 38, 36, 0 },
    { 23, 2, 2, OD_PLAIN, 37, 35, 0 },  { 23, 0, 1, OD_PLAIN, 36, 34, 0 },  { 32, 7, 1, OD_PLAIN, -1, 40, 0 },
    { 32, 6, 1, OD_PLAIN, -1, 39, 1 },  { 32, 5, 1, OD_PLAIN, -1, 38, 0 },  { 32, 4, 1, OD_PLAIN, -1, 37, 0 },
};

/* Fields 1 and 3 of format 0 share bits and have no default but 0. */
#define OD0_FIELD_BIT6 1
#define OD0_FIELD_MODE 3

static void PutOpenDeviceFields(u8 *p, const u32 *f, int format)
{
    size_t i;
    u32 count = f[0];
    for (i = 0; i < ARRAY_SIZE(openDeviceFields); i++) {
        const OpenDeviceField_t *d = &openDeviceFields[i];
        int field = format ? d->field1 : d->field0;
        u32 v;
        if (field < 0)
            continue;
        v = f[field];
        if (d->kind == OD_HIGH_HALF)
            v >>= 16;
        Ac49xPutField(p, d->byte, d->top, d->bits, v);
    }
    /* Nine bits are needed because a count of 256 does not fit in eight: bit 0 of byte 18 becomes
       1 and byte 19 becomes 0. */
    Ac49xPutField(p, 18, 0, 9, count);
}

/* f must have room for the eight preset channels, which reach index 54 in format 0 and 64 in
   format 1. A field with two entries gets the same full default twice, so their order does not
   matter. */
static void SetOpenDeviceDefaults(u32 *f, int format, size_t fields)
{
    size_t i;
    int ch;
    memset(f, 0, fields * sizeof *f);
    for (i = 0; i < ARRAY_SIZE(openDeviceFields); i++) {
        int field = format ? openDeviceFields[i].field1 : openDeviceFields[i].field0;
        if (field >= 0)
            f[field] = openDeviceFields[i].default0;
    }
    /* The count is 2, although eight channels get values below. A caller can raise it to 8 without
       filling in more entries. */
    f[0] = 2;
    for (ch = 0; ch < 8; ch++) {
        if (format) {
            f[OPEN_DEVICE_FORMAT1_CHANNEL_FIELD + 3 * ch] = (u32)ch;
            f[OPEN_DEVICE_FORMAT1_CHANNEL_FIELD + 3 * ch + 1] = (u32)ch;
            f[OPEN_DEVICE_FORMAT1_CHANNEL_FIELD + 3 * ch + 2] = (u32)ch + 8;
        } else {
            f[OPEN_DEVICE_FORMAT0_CHANNEL_FIELD + 2 * ch] = (u32)ch;
            f[OPEN_DEVICE_FORMAT0_CHANNEL_FIELD + 2 * ch + 1] = (u32)ch + 8;
        }
    }
}

int Ac49xOpenDeviceConfiguration_Format0(int device, const Ac49xOpenDeviceConfigurationAttr *attr)
{
    const u32 *f = attr->param;
    u32 n = f[0], i;
    int length;
    u8 *p;
    /* Only 256 channel entries exist, whatever the length limit allows. */
    if (n > AC49X_OPEN_DEVICE_MAX_CHANNELS ||
        (length = OPEN_DEVICE_FORMAT0_BASE + 4 * (int)n) >= OPEN_DEVICE_FORMAT0_LIMIT)
        return -1;
    p = StartPacket(length, 0, AC49X_OPCODE_OPEN_DEVICE);
    PutOpenDeviceFields(p, f, 0);
    Ac49xPutField(p, 6, 6, 1, f[OD0_FIELD_BIT6]);
    /* This follows OD0_FIELD_BIT6 because modes 2 and 3 set the same bit of byte 6, which then
       ends up 1 even if that field is 0. Mode 2 also sets bit 4 of byte 7, mode 1 sets bit 6, and
       mode 3 sets both. A larger mode leaves those two bits at 0. */
    if (f[OD0_FIELD_MODE] <= 3) {
        Ac49xPutField(p, 7, 6, 1, f[OD0_FIELD_MODE]);
        Ac49xPutField(p, 7, 4, 1, f[OD0_FIELD_MODE] >> 1);
        if (f[OD0_FIELD_MODE] & 2u)
            p[6] |= 0x40;
    }
    /* With the default record the first channel writes 0 and 8 at bytes 24 and 26, and the second
       writes 1 and 9 at bytes 28 and 30. */
    for (i = 0; i < n; i++) {
        Ac49xPutField(p, 24 + 4 * (int)i, 0, 9, f[OPEN_DEVICE_FORMAT0_CHANNEL_FIELD + 2 * i]);
        Ac49xPutField(p, 26 + 4 * (int)i, 0, 9, f[OPEN_DEVICE_FORMAT0_CHANNEL_FIELD + 2 * i + 1]);
    }
    return SendConfiguration(device, p, length);
}

int Ac49xOpenDeviceConfiguration(int device, const Ac49xOpenDeviceConfigurationAttr *attr)
{
    return Ac49xOpenDeviceConfiguration_Format0(device, attr);
}

int Ac49xOpenDeviceConfiguration_Format1(int device, const Ac49xOpenDeviceConfigurationFormat1Attr *attr)
{
    const u32 *f = attr->param;
    u32 n = f[0], i, j;
    int length;
    u8 *p;
    /* The count is tested first, so the length is computed only for a count within range and
       cannot overflow. */
    if (n > AC49X_OPEN_DEVICE_MAX_CHANNELS ||
        (length = OPEN_DEVICE_FORMAT1_BASE + 4 * (int)n) >= OPEN_DEVICE_FORMAT1_LIMIT)
        return -1;
    p = StartPacket(length, 1, AC49X_OPCODE_OPEN_DEVICE);
    PutOpenDeviceFields(p, f, 1);
    for (i = 0; i < n; i++)
        for (j = 0; j < 3; j++)
            Ac49xPutField(p, 34 + 6 * (int)i + 2 * (int)j, 0, 9, f[OPEN_DEVICE_FORMAT1_CHANNEL_FIELD + 3 * i + j]);
    return SendConfiguration(device, p, length);
}

/* ---- echo-canceller equalizer ---- */

int Ac49xEchoCancelerEqualizerConfiguration(int device, const Ac49xEchoCancelerEqualizerConfigurationAttr *attr)
{
    u8 *p;
    int s;
    u32 c;
    /* All sets are checked before the shared buffer is touched, so one bad count refuses the whole
       command and nothing is sent. */
    for (s = 0; s < AC49X_EQUALIZER_SETS; s++)
        if (attr->Set[s].Count > AC49X_EQUALIZER_COEFFICIENTS)
            return -1;
    p = StartPacket(EQUALIZER_SIZE, 0, AC49X_OPCODE_ECHO_CANCELER_EQUALIZER);
    Ac49xPutField(p, 7, 1, 2, attr->param00);
    for (s = 0; s < AC49X_EQUALIZER_SETS; s++) {
        const Ac49xEqualizerSetAttr *set = &attr->Set[s];
        /* The count of set 0 is at byte 9 and that of set 1 at byte 267. Places behind the last
           coefficient keep the zeros from StartPacket. */
        p[9 + EQUALIZER_SET_STRIDE * s] = (u8)set->Count;
        for (c = 0; c < set->Count; c++)
            Ac49xPutField(p, 10 + EQUALIZER_SET_STRIDE * s + 2 * (int)c, 7, 16, (u16)set->Coefficient[c]);
    }
    return SendConfiguration(device, p, EQUALIZER_SIZE);
}

/* ---- defaults ---- */

void Ac49xSetDefaultDeviceControlRegisterAttr(Ac49xDeviceControlRegisterAttr *attr)
{
    memset(attr, 0, sizeof *attr);
    attr->NetworkSlotSize = 56;
    attr->HostSlotSize = 44;
    attr->Request = 1;
}

void Ac49xSetDefaultOpenDeviceConfigurationAttr(Ac49xOpenDeviceConfigurationAttr *attr)
{
    SetOpenDeviceDefaults(attr->param, 0, AC49X_OPEN_DEVICE_FORMAT0_FIELDS);
}

void Ac49xSetDefaultOpenDeviceConfiguration_Format0Attr(Ac49xOpenDeviceConfigurationAttr *attr)
{
    memset(attr, 0, sizeof *attr);
    Ac49xSetDefaultOpenDeviceConfigurationAttr(attr);
}

void Ac49xSetDefaultOpenDeviceConfiguration_Format1Attr(Ac49xOpenDeviceConfigurationFormat1Attr *attr)
{
    SetOpenDeviceDefaults(attr->param, 1, AC49X_OPEN_DEVICE_FORMAT1_FIELDS);
}

void Ac49xSetDefaultAgcDeviceConfigurationAttr(Ac49xAgcDeviceConfigurationAttr *attr)
{
    static const u32 defaults[AC49X_AGC_FIELDS] = { 20, 15, 19, 1500, 120, 15, 500 };
    memcpy(attr->param, defaults, sizeof defaults);
}

void Ac49xSetDefaultExtendedDeviceConfigurationAttr(Ac49xExtendedDeviceConfigurationAttr *attr)
{
    int i;
    memset(attr, 0, sizeof *attr);
    /* Only param[11] of this range is switched off again, which is bit 3 of byte 9, so that byte
       becomes 0xF7 while bytes 10 and 11 are 0xFF. */
    for (i = 2; i <= 30; i++)
        attr->param[i] = 1;
    attr->param[11] = 0;
}

void Ac49xSetDefaultUserDefinedTonesDeviceConfigurationAttr(Ac49xUserDefinedTonesDeviceConfigurationAttr *attr)
{
    memset(attr, 0, sizeof *attr);
    attr->param01 = 44;
}

void Ac49xSetDefaultCallProgressDeviceConfigurationAttr(Ac49xCallProgressDeviceConfigurationAttr *attr)
{
    /* type, frequency A, frequency B, level A, level B, on, off */
    static const u16 signals[9][7] = {
        { 0, 350, 440, 13, 13, 300, 0 }, { 0, 425, 0, 10, 0, 300, 0 },  { 1, 440, 480, 19, 19, 200, 400 },
        { 1, 480, 620, 24, 24, 50, 50 }, { 1, 480, 620, 24, 24, 25, 25 }, { 1, 400, 0, 16, 0, 100, 300 },
        { 0, 440, 0, 10, 0, 300, 0 },    { 1, 440, 0, 24, 0, 24, 24 },    { 1, 440, 0, 24, 0, 50, 50 },
    };
    int i;
    memset(attr, 0, sizeof *attr);
    attr->param00 = 9;
    attr->param01 = 44;
    /* Members not set here, such as param[4] and param[5], and all signals after the ninth keep
       the zeros from the clearing. */
    for (i = 0; i < 9; i++) {
        u32 *k = attr->Signal[i].param;
        k[0] = signals[i][0];
        k[1] = signals[i][1];
        k[2] = signals[i][2];
        k[3] = 10;
        k[6] = 35;
        k[7] = 15;
        k[8] = 10;
        k[9] = signals[i][3];
        k[10] = signals[i][4];
        k[12] = signals[i][5];
        k[13] = signals[i][6];
    }
}

void Ac49xSetDefaultEchoCancelerEqualizerConfigurationAttr(Ac49xEchoCancelerEqualizerConfigurationAttr *attr)
{
    memset(attr, 0, sizeof *attr);
}

/* Both open-device records get defaults, so a caller can switch OpenDeviceFormat to 1 without
   preparing the other record. */
void Ac49xSetDefaultSetupDeviceAttr(Ac49xSetupDeviceAttr *attr)
{
    memset(attr, 0, sizeof *attr);
    Ac49xSetDefaultDeviceControlRegisterAttr(&attr->DeviceControlRegister);
    attr->OpenDeviceFormat = 0;
    Ac49xSetDefaultOpenDeviceConfiguration_Format0Attr(&attr->OpenDevice);
    Ac49xSetDefaultOpenDeviceConfiguration_Format1Attr(&attr->OpenDeviceFormat1);
    Ac49xSetDefaultAgcDeviceConfigurationAttr(&attr->Agc);
    Ac49xSetDefaultExtendedDeviceConfigurationAttr(&attr->Extended);
    Ac49xSetDefaultUserDefinedTonesDeviceConfigurationAttr(&attr->UserDefinedTones);
    Ac49xSetDefaultCallProgressDeviceConfigurationAttr(&attr->CallProgress);
    Ac49xSetDefaultEchoCancelerEqualizerConfigurationAttr(&attr->EchoCancelerEqualizer[0]);
    Ac49xSetDefaultEchoCancelerEqualizerConfigurationAttr(&attr->EchoCancelerEqualizer[1]);
    /* The numbers must be set after the equalizer defaults, which clear the whole record. They
       tell the two equalizer packets apart in byte 7. */
    attr->EchoCancelerEqualizer[0].param00 = 0;
    attr->EchoCancelerEqualizer[1].param00 = 1;
}

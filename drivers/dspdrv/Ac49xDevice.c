/* Device configuration packets: building, defaults and the echo check. */
#include <linux/delay.h>
#include <linux/kernel.h>
#include <linux/string.h>

#include "dspdrv/Ac49x.h"
#include "Ac49xInternal.h"

#define CALL_PROGRESS_SIZE 908
#define CALL_PROGRESS_ENTRY 28
#define USER_TONES_SIZE 332
#define USER_TONE_ENTRY 10
#define AGC_SIZE 24
#define EXTENDED_SIZE 14
#define EQUALIZER_SIZE 1040
#define EQUALIZER_SET_STRIDE 258
#define OPEN_DEVICE_FORMAT0_BASE 24
#define OPEN_DEVICE_FORMAT1_BASE 546
#define OPEN_DEVICE_FORMAT0_LIMIT 1053
#define OPEN_DEVICE_FORMAT1_LIMIT 1575
#define OPEN_DEVICE_FORMAT0_CHANNEL_FIELD 39
#define OPEN_DEVICE_FORMAT1_CHANNEL_FIELD 41
#define ECHO_WAIT_MS 2000
#define ECHO_MISMATCH 0xFFFE8000u  /* bit 15 and bits 31-17 */
#define ECHO_UNEXPECTED 0xFFFF8000u /* bit 15 and bits 31-16 */

/* Packets are built here; set-up sends them one at a time. */
static u8 configPacket[OPEN_DEVICE_FORMAT1_LIMIT];
static u8 echoPacket[AC49X_HOST_AREA_SIZE];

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

int Ac49xCheckInitStateConfigurationEcho(int device, const u8 *sent, int length)
{
    Ac49xRxPacketParams rx;
    int n, r;
    u32 base;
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
    if (r && r != RX_SEQUENCE_ERR)
        return r;
    base = (u32)r;
    if ((echoPacket[5] & 3u) == PACKET_CATEGORY__DEVICE_CONFIGURATION_PACKET &&
        (echoPacket[5] >> 2) == (sent[5] >> 2)) {
        if ((int)rx.PacketSize == length && memcmp(echoPacket, sent, (size_t)length) == 0)
            return (int)base;
        return (int)(base | ECHO_MISMATCH);
    }
    if ((echoPacket[5] & 3u) == PACKET_CATEGORY__COMMAND_OR_STATUS_PACKET &&
        (echoPacket[5] >> 2) == AC49X_STATUS_SYSTEM_ERROR && echoPacket[1] == 0 &&
        (echoPacket[0] & 0xE0u) == AC49X_HEADER_MARKER)
        return (int)(base | 0x8000u | ((u32)echoPacket[11] << 16));
    return (int)(base | ECHO_UNEXPECTED);
}

/* ---- call progress and user-defined tones ---- */

int Ac49xCallProgressDeviceConfiguration(int device, const Ac49xCallProgressDeviceConfigurationAttr *attr)
{
    u8 *p = StartPacket(CALL_PROGRESS_SIZE, 0, AC49X_OPCODE_CALL_PROGRESS);
    int i, j;
    Ac49xPutBits(p, 6, 0, 6, attr->param00);
    Ac49xPutBits(p, 7, 0, 6, attr->param01);
    for (i = 0; i < AC49X_CALL_PROGRESS_SIGNALS; i++) {
        const u32 *k = attr->Signal[i].param;
        u8 *e = p + 8 + CALL_PROGRESS_ENTRY * i;
        Ac49xPutBits(e, 0, 5, 2, k[0]);
        Ac49xPutSplit(e, 0, 12, k[1]);
        Ac49xPutSplit(e, 2, 12, k[2]);
        Ac49xPutBits(e, 2, 4, 4, k[3]);
        Ac49xPutSplit(e, 4, 12, k[4]);
        Ac49xPutBits(e, 6, 0, 6, k[5]);
        Ac49xPutBits(e, 7, 0, 6, k[6]);
        Ac49xPutBits(e, 8, 0, 7, k[7]);
        Ac49xPutBits(e, 9, 0, 6, k[8]);
        Ac49xPutBits(e, 11, 0, 6, k[9]);
        Ac49xPutBits(e, 10, 0, 6, k[10]);
        Ac49xPutBits(e, 12, 2, 6, k[11]);
        for (j = 0; j < 8; j++)
            Ac49xPutSplit(e, 12 + 2 * j, 10, k[12 + j]);
        for (j = 0; j < 4; j++)
            Ac49xPutBits(e, 14 + 4 * j, 7, 1, k[20 + j]);
    }
    return SendConfiguration(device, p, CALL_PROGRESS_SIZE);
}

int Ac49xUserDefinedTonesDeviceConfiguration(int device, const Ac49xUserDefinedTonesDeviceConfigurationAttr *attr)
{
    u8 *p = StartPacket(USER_TONES_SIZE, 0, AC49X_OPCODE_USER_DEFINED_TONES);
    int i;
    Ac49xPutBits(p, 6, 0, 6, attr->param00);
    Ac49xPutBits(p, 7, 0, 6, attr->param01);
    for (i = 0; i < AC49X_USER_DEFINED_TONES; i++) {
        const u32 *t = attr->Tone[i].param;
        u8 *e = p + 8 + USER_TONE_ENTRY * i;
        Ac49xPutSplit(e, 0, 12, t[0]);
        Ac49xPutSplit(e, 2, 12, t[1]);
        Ac49xPutBits(e, 2, 4, 4, t[2]);
        Ac49xPutBits(e, 4, 0, 6, t[3]);
        Ac49xPutBits(e, 5, 0, 6, t[4]);
        Ac49xPutBits(e, 6, 0, 6, t[5]);
        Ac49xPutBits(e, 7, 0, 6, t[6]);
        Ac49xPutBits(e, 9, 0, 6, t[7]);
        Ac49xPutBits(e, 8, 0, 6, t[8]);
    }
    return SendConfiguration(device, p, USER_TONES_SIZE);
}

/* ---- AGC and extended configuration ---- */

int Ac49xAgcDeviceConfiguration(int device, const Ac49xAgcDeviceConfigurationAttr *attr)
{
    u8 *p = StartPacket(AGC_SIZE, 0, AC49X_OPCODE_AGC);
    Ac49xPutBits(p, 6, 0, 5, attr->param[0]);
    Ac49xPutBits(p, 7, 0, 5, attr->param[1]);
    Ac49xPutBits(p, 9, 0, 5, attr->param[2]);
    Ac49xPut16(p, 10, attr->param[3]);
    Ac49xPut16(p, 12, attr->param[4]);
    Ac49xPut16(p, 14, attr->param[5]);
    Ac49xPut16(p, 16, attr->param[6]);
    return SendConfiguration(device, p, AGC_SIZE);
}

int Ac49xExtendedDeviceConfiguration(int device, const Ac49xExtendedDeviceConfigurationAttr *attr)
{
    u8 *p = StartPacket(EXTENDED_SIZE, 0, AC49X_OPCODE_EXTENDED);
    const u32 *f = attr->param;
    int i;
    Ac49xPutBits(p, 6, 7, 1, f[0]);
    Ac49xPutBits(p, 6, 6, 1, f[1]);
    p[8] = 0xE0;
    for (i = 0; i < 5; i++)
        Ac49xPutBits(p, 8, 4 - i, 1, f[2 + i]);
    /* Fields 7 to 30 fill bytes 9 to 11 from their top bit down. */
    for (i = 0; i < 24; i++)
        Ac49xPutBits(p, 9 + i / 8, 7 - i % 8, 1, f[7 + i]);
    Ac49xPutBits(p, 12, 7, 1, f[31]);
    Ac49xPutBits(p, 12, 3, 2, f[32]);
    Ac49xPutBits(p, 12, 0, 3, f[33]);
    Ac49xPutBits(p, 13, 4, 4, f[34]);
    Ac49xPutBits(p, 13, 0, 4, f[35]);
    Ac49xPutBits(p, 12, 6, 1, f[36]);
    return SendConfiguration(device, p, EXTENDED_SIZE);
}

/* ---- open device ---- */

enum { OD_PLAIN, OD_LOW_HALF, OD_HIGH_HALF };

typedef struct {
    u8 byte, shift, bits, kind;
    s16 field0, field1; /* record field in format 0 and format 1, -1 none */
    u32 default0;       /* default of the field (both formats) */
} OpenDeviceField_t;

static const OpenDeviceField_t openDeviceFields[] = {
    { 6, 7, 1, OD_PLAIN, 4, 2, 0 },     { 6, 5, 1, OD_PLAIN, 5, 3, 0 },     { 6, 4, 1, OD_PLAIN, 6, 4, 1 },
    { 6, 3, 1, OD_PLAIN, 7, 5, 0 },     { 6, 0, 3, OD_PLAIN, 24, 22, 0 },   { 7, 7, 1, OD_PLAIN, 25, 23, 1 },
    { 7, 5, 1, OD_PLAIN, 33, 31, 0 },   { 7, 1, 3, OD_PLAIN, 17, 15, 1 },   { 7, 0, 1, OD_PLAIN, 23, 21, 0 },
    { 8, 6, 2, OD_PLAIN, 26, 24, 0 },   { 8, 4, 2, OD_PLAIN, 2, 1, 0 },     { 8, 0, 4, OD_PLAIN, 8, 6, 0 },
    { 9, 0, 8, OD_PLAIN, 9, 7, 213 },   { 10, 0, 8, OD_PLAIN, 27, 25, 0 },  { 11, 4, 4, OD_PLAIN, 28, 26, 3 },
    { 11, 0, 4, OD_PLAIN, 10, 8, 5 },   { 12, 6, 2, OD_PLAIN, 29, 27, 1 },  { 12, 5, 1, OD_PLAIN, 35, 33, 0 },
    { 12, 4, 1, OD_PLAIN, 11, 9, 0 },   { 12, 0, 4, OD_PLAIN, 12, 10, 0 },  { 13, 7, 1, OD_PLAIN, 30, 28, 1 },
    { 13, 6, 1, OD_PLAIN, 15, 13, 0 },  { 13, 0, 6, OD_PLAIN, 31, 29, 0 },  { 14, 0, 8, OD_PLAIN, 14, 12, 10 },
    { 15, 0, 8, OD_PLAIN, 13, 11, 10 }, { 18, 6, 2, OD_PLAIN, 20, 18, 0 },  { 18, 5, 1, OD_PLAIN, 22, 20, 0 },
    { 18, 3, 2, OD_PLAIN, 21, 19, 1 },  { 18, 1, 2, OD_PLAIN, 18, 16, 0 },  { 20, 0, 8, OD_LOW_HALF, 34, 32, 29u << 16 },
    { 21, 0, 8, OD_HIGH_HALF, 34, 32, 29u << 16 },                          { 22, 7, 1, OD_PLAIN, 16, 14, 0 },
    { 22, 6, 1, OD_PLAIN, 19, 17, 0 },  { 22, 0, 5, OD_PLAIN, 32, 30, 0 },  { 23, 4, 4, OD_PLAIN, 38, 36, 0 },
    { 23, 1, 2, OD_PLAIN, 37, 35, 0 },  { 23, 0, 1, OD_PLAIN, 36, 34, 0 },  { 32, 7, 1, OD_PLAIN, -1, 40, 0 },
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
        Ac49xPutBits(p, d->byte, d->shift, d->bits, v);
    }
    Ac49xPutBits(p, 18, 0, 1, count >> 8);
    p[19] = (u8)count;
}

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
    Ac49xPutBits(p, 6, 6, 1, f[OD0_FIELD_BIT6]);
    if (f[OD0_FIELD_MODE] <= 3) {
        Ac49xPutBits(p, 7, 6, 1, f[OD0_FIELD_MODE]);
        Ac49xPutBits(p, 7, 4, 1, f[OD0_FIELD_MODE] >> 1);
        if (f[OD0_FIELD_MODE] & 2u)
            p[6] |= 0x40;
    }
    for (i = 0; i < n; i++) {
        Ac49xPutSplit(p, 24 + 4 * (int)i, 9, f[OPEN_DEVICE_FORMAT0_CHANNEL_FIELD + 2 * i]);
        Ac49xPutSplit(p, 26 + 4 * (int)i, 9, f[OPEN_DEVICE_FORMAT0_CHANNEL_FIELD + 2 * i + 1]);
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
    if (n > AC49X_OPEN_DEVICE_MAX_CHANNELS ||
        (length = OPEN_DEVICE_FORMAT1_BASE + 4 * (int)n) >= OPEN_DEVICE_FORMAT1_LIMIT)
        return -1;
    p = StartPacket(length, 1, AC49X_OPCODE_OPEN_DEVICE);
    PutOpenDeviceFields(p, f, 1);
    for (i = 0; i < n; i++)
        for (j = 0; j < 3; j++)
            Ac49xPutSplit(p, 34 + 6 * (int)i + 2 * (int)j, 9, f[OPEN_DEVICE_FORMAT1_CHANNEL_FIELD + 3 * i + j]);
    return SendConfiguration(device, p, length);
}

/* ---- echo-canceller equalizer ---- */

int Ac49xEchoCancelerEqualizerConfiguration(int device, const Ac49xEchoCancelerEqualizerConfigurationAttr *attr)
{
    u8 *p;
    int s;
    u32 c;
    for (s = 0; s < AC49X_EQUALIZER_SETS; s++)
        if (attr->Set[s].Count > AC49X_EQUALIZER_COEFFICIENTS)
            return -1;
    p = StartPacket(EQUALIZER_SIZE, 0, AC49X_OPCODE_ECHO_CANCELER_EQUALIZER);
    Ac49xPutBits(p, 7, 0, 2, attr->param00);
    for (s = 0; s < AC49X_EQUALIZER_SETS; s++) {
        const Ac49xEqualizerSetAttr *set = &attr->Set[s];
        p[9 + EQUALIZER_SET_STRIDE * s] = (u8)set->Count;
        for (c = 0; c < set->Count; c++)
            Ac49xPut16(p, 10 + EQUALIZER_SET_STRIDE * s + 2 * (int)c, (u16)set->Coefficient[c]);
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
    attr->EchoCancelerEqualizer[0].param00 = 0;
    attr->EchoCancelerEqualizer[1].param00 = 1;
}

/* Field packer of the command builders: constant tables of rows place the
 * fields of an attribute record into a packet. */
#ifndef DSPDRV_AC49X_PACK_H
#define DSPDRV_AC49X_PACK_H

#include <linux/kernel.h>
#include <linux/types.h>

#include "dspdrv/Ac49x.h"

enum {
    AC49X_ROW_FIELD,       /* width bits of (value >> shift), top bit first */
    AC49X_ROW_BYTES,       /* width bytes of a byte array, in order */
    AC49X_ROW_TEXT_LENGTH, /* low 8 bits of the length, 64 when larger */
    AC49X_ROW_TEXT,        /* as many text bytes as the length row sends; aux: the length */
    AC49X_ROW_FLAG_OR,     /* 1 when the aux field is non-zero, else bit 0 of the field */
    AC49X_ROW_CONSTANT,    /* the bits of aux, whatever the record holds */
    AC49X_ROW_ENTRIES      /* element array: entries start here (for readers of the table) */
};

typedef struct {
    u16 byte;   /* packet byte holding the field's most significant bit */
    u8 top;     /* that bit's number, 7 to 0 */
    u8 kind;
    u16 width;  /* bits (bytes for byte rows) */
    u8 shift;   /* which bits of the value: from bit `shift` up */
    u8 size;    /* size of the record field: 1, 2 or 4 */
    u16 offset; /* record field */
    u16 aux;    /* second record field (length, flag) or constant bits */
    u8 auxSize;
    const char *name;
} Ac49xFieldRow;

#define AC49X_FIELD_SIZE(rec, f) ((u8)sizeof(((rec *)0)->f))
#define AC49X_ROW_BITS(rec, f, b, t, w, s) \
    { (b), (t), AC49X_ROW_FIELD, (w), (s), AC49X_FIELD_SIZE(rec, f), (u16)offsetof(rec, f), 0, 0, #f }
#define AC49X_ROW(rec, f, b, t, w) AC49X_ROW_BITS(rec, f, b, t, w, 0)
/* n bytes of the array element f and those after it. */
#define AC49X_ROW_BYTES(rec, f, b, n) \
    { (b), 7, AC49X_ROW_BYTES, (n), 0, 1, (u16)offsetof(rec, f), 0, 0, #f }
#define AC49X_ROW_TEXT_LENGTH(rec, f, b) \
    { (b), 7, AC49X_ROW_TEXT_LENGTH, 8, 0, AC49X_FIELD_SIZE(rec, f), (u16)offsetof(rec, f), 0, 0, #f }
#define AC49X_ROW_TEXT(rec, f, len, b) \
    { (b), 7, AC49X_ROW_TEXT, AC49X_TEXT_SIZE, 0, 1, (u16)offsetof(rec, f), (u16)offsetof(rec, len), \
      AC49X_FIELD_SIZE(rec, len), #f }
#define AC49X_ROW_FLAG_OR(rec, f, flag, b, t) \
    { (b), (t), AC49X_ROW_FLAG_OR, 1, 0, AC49X_FIELD_SIZE(rec, f), (u16)offsetof(rec, f), \
      (u16)offsetof(rec, flag), AC49X_FIELD_SIZE(rec, flag), #f }
#define AC49X_ROW_CONSTANT(b, t, w, bits) { (b), (t), AC49X_ROW_CONSTANT, (w), 0, 0, 0, (bits), 0, "constant" }

/* Rows of one entry of a repeated group; entry i sits byteStride bytes
 * and fieldStride record bytes after entry 0. */
typedef struct {
    const Ac49xFieldRow *rows;
    u16 count;
    u16 byteStride;
    u16 fieldStride;
} Ac49xEntryRows;

#define AC49X_ROWS(t) (t), ARRAY_SIZE(t)

/* The tables, by name, for readers of the packets (tests). */
typedef struct {
    const char *name;
    const Ac49xFieldRow *rows;
    size_t count;
    const Ac49xEntryRows *entries;
} Ac49xLayout;
#define AC49X_LAYOUT(t) { #t, AC49X_ROWS(t), NULL }
#define AC49X_LAYOUT_ENTRIES(t, e) { #t, AC49X_ROWS(t), &(e) }
extern const Ac49xLayout ac49xChannelLayouts[], ac49xVoiceLayouts[], ac49xRuntimeLayouts[]; /* end: name NULL */

/* Reads a record field of 1, 2 or 4 bytes. */
u32 Ac49xFieldValue(const void *record, u16 offset, u8 size);
/* Writes the low `width` bits of value into the packet from bit `top` of
 * byte `byte` on, most significant bit first. */
void Ac49xPutField(u8 *packet, int byte, int top, int width, u32 value);
void Ac49xPackRows(u8 *packet, const void *record, const Ac49xFieldRow *rows, size_t count);
/* Entries 0 to entries - 1 of a group. */
void Ac49xPackEntries(u8 *packet, const void *record, const Ac49xEntryRows *group, int entries);
/* Bytes of text the length row sends: low 8 bits of the length, at most 64. */
int Ac49xTextLength(u32 length);

/* Sending: a packet of `length` bytes in own storage, category and opcode
 * in byte 5, format in byte 4. */
u8 *Ac49xStartCommand(u8 *packet, int length, int format, int opcode, int category);
int Ac49xSendCommand(int device, int channel, u8 *packet, int length);
int Ac49xSendOnRing(int device, int channel, int protocol, int network, u8 *packet, int length);

/* Builders on the shared `Packet` buffer: take the command section, clear
 * and start the packet; finish with Ac49xSendShared, which transmits and
 * leaves the section. */
u8 *Ac49xStartShared(int length, int format, int opcode, int category);
int Ac49xSendShared(int device, int channel, int length);
/* A category 3 command with no payload, or with rows of one record. */
int Ac49xSendSharedRows(int device, int channel, int opcode, int length, const void *record,
                        const Ac49xFieldRow *rows, size_t count);

/* A category 1 command of up to 64 bytes in own storage. */
int Ac49xSendOwnRows(int device, int channel, int opcode, int length, const void *record,
                     const Ac49xFieldRow *rows, size_t count);
/* A command of header and opcode only, on the shared buffer. */
int Ac49xSendBareCommand(int device, int channel, int category, int opcode);

/* Caller identification by DTMF: variants 0 to 12. */
#define AC49X_CALLER_ID_LAST_VARIANT 12
#define AC49X_CALLER_ID_BAD_VARIANT 5
#define AC49X_CALLER_ID_ETSI 8
#define AC49X_CALLER_ID_DENMARK 9
#define AC49X_CALLER_ID_INDIA 10
#define AC49X_CALLER_ID_BRAZIL 11
#define AC49X_CALLER_ID_INDIA_2 12
/* Converts the text into the digit entries and count of `digits` by the
 * variant's rules; returns the conversion status. */
int Ac49xCallerIdDigits(int variant, int strict, const u8 *text, int length,
                        Ac49xExtendedIbsString_Format1Attr *digits);

#endif

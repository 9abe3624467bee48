/* Field packer and the send paths the command builders share. */
#include <linux/kernel.h>
#include <linux/string.h>

#include "dspdrv/Ac49x.h"
#include "Ac49xPack.h"

/* Builds command packets from attribute records by walking constant tables of rows, each giving a
   place in the packet and usually a record field, and passes them on for transmission. PackRow
   handles one row, reading values with Ac49xFieldValue and placing bits with Ac49xPutField.
   Packets are built either in the shared Packet buffer or in the caller's own storage.
   Ac49xStartShared enters the command section and Ac49xSendShared leaves it, so each start needs
   its matching send. */
u32 Ac49xFieldValue(const void *record, u16 offset, u8 size)
{
    const u8 *p = (const u8 *)record + offset;
    switch (size) {
    case 1:
        return *p;
    case 2: {
        u16 v;
        memcpy(&v, p, sizeof v);
        return v;
    }
    default: {
        u32 v;
        memcpy(&v, p, sizeof v);
        return v;
    }
    }
}

void Ac49xPutField(u8 *packet, int byte, int top, int width, u32 value)
{
    /* Byte 6 with top 3 gives position 52, mask 0x08 in byte 6; a width of 10 then continues
       through bit 2 of byte 7. */
    int bit = byte * 8 + (7 - top); /* position counted from byte 0 bit 7 */
    int i;
    for (i = width - 1; i >= 0; i--, bit++) {
        u8 mask = (u8)(0x80u >> (bit & 7));
        /* Bits above 31 are written as zero, since shifting a 32-bit value that far is undefined.
           Zero bits are cleared explicitly, so old packet contents do not matter. */
        if (i < 32 && ((value >> i) & 1u))
            packet[bit >> 3] |= mask;
        else
            packet[bit >> 3] &= (u8)~mask;
    }
}

int Ac49xTextLength(u32 length)
{
    /* The mask comes before the cap: a length of 200 gives 64, but 300 gives 44. */
    u32 n = length & 0xFFu;
    return n > AC49X_TEXT_SIZE ? AC49X_TEXT_SIZE : (int)n;
}

static void PackRow(u8 *packet, const u8 *record, const Ac49xFieldRow *r)
{
    u32 v;
    switch (r->kind) {
    case AC49X_ROW_BYTES:
        memcpy(packet + r->byte, record + r->offset, r->width);
        return;
    case AC49X_ROW_TEXT_LENGTH:
        packet[r->byte] = (u8)Ac49xTextLength(Ac49xFieldValue(record, r->offset, r->size));
        return;
    case AC49X_ROW_TEXT: {
        int n = Ac49xTextLength(Ac49xFieldValue(record, r->aux, r->auxSize));
        /* Clearing the full width pads short text with zeros. */
        memset(packet + r->byte, 0, r->width);
        memcpy(packet + r->byte, record + r->offset, (size_t)n);
        return;
    }
    case AC49X_ROW_FLAG_OR:
        v = Ac49xFieldValue(record, r->aux, r->auxSize) ? 1u : Ac49xFieldValue(record, r->offset, r->size);
        break;
    case AC49X_ROW_CONSTANT:
        v = r->aux;
        break;
    /* Only a marker; the elements are packed by Ac49xPackEntries. */
    case AC49X_ROW_ENTRIES:
        return;
    default:
        /* The shift lets one field be split over several rows: 0x1234 with shift 8 and width 8
           places 0x12. */
        v = Ac49xFieldValue(record, r->offset, r->size) >> r->shift;
        break;
    }
    Ac49xPutField(packet, r->byte, r->top, r->width, v);
}

void Ac49xPackRows(u8 *packet, const void *record, const Ac49xFieldRow *rows, size_t count)
{
    size_t i;
    for (i = 0; i < count; i++)
        PackRow(packet, (const u8 *)record, &rows[i]);
}

void Ac49xPackEntries(u8 *packet, const void *record, const Ac49xEntryRows *group, int entries)
{
    int i;
    for (i = 0; i < entries; i++)
        Ac49xPackRows(packet + group->byteStride * i, (const u8 *)record + group->fieldStride * i, group->rows,
                      group->count);
}

u8 *Ac49xStartCommand(u8 *packet, int length, int format, int opcode, int category)
{
    /* Fields without a row are sent as zero. The length must be at least 6, because bytes 4 and 5
       are written next. */
    memset(packet, 0, (size_t)length);
    packet[4] = (u8)(format << 4);
    /* Opcode 5 with category 3 gives 0x17; a category above 3 would spill into the opcode bits. */
    packet[5] = (u8)(opcode << 2 | category);
    return packet;
}

int Ac49xSendOnRing(int device, int channel, int protocol, int network, u8 *packet, int length)
{
    Ac49xTxPacketParams tx;
    memset(&tx, 0, sizeof tx);
    tx.Device = (u32)device;
    tx.Channel = (u32)channel;
    tx.Protocol = (u32)protocol;
    tx.TransferMedium = network ? 1u : 0u;
    tx.pOutPacket = packet;
    tx.PacketSize = (u32)length;
    return Ac49xTransmitPacket(&tx);
}

int Ac49xSendCommand(int device, int channel, u8 *packet, int length)
{
    return Ac49xSendOnRing(device, channel, PROTOCOL__PROPRIETARY, 0, packet, length);
}

u8 *Ac49xStartShared(int length, int format, int opcode, int category)
{
    /* Taken before the buffer is cleared, as another builder may still be using it. */
    Ac49xUserDef_CriticalSection_EnterCommand();
    return Ac49xStartCommand(Packet, length, format, opcode, category);
}

int Ac49xSendShared(int device, int channel, int length)
{
    int r = Ac49xSendCommand(device, channel, Packet, length);
    /* Left only after transmission, and on failure too. */
    Ac49xUserDef_CriticalSection_LeaveCommand();
    return r;
}

int Ac49xSendSharedRows(int device, int channel, int opcode, int length, const void *record,
                        const Ac49xFieldRow *rows, size_t count)
{
    u8 *p = Ac49xStartShared(length, 0, opcode, PACKET_CATEGORY__COMMAND_OR_STATUS_PACKET);
    /* Without a record the payload stays all zero. */
    if (record)
        Ac49xPackRows(p, record, rows, count);
    return Ac49xSendShared(device, channel, length);
}

/* A command of header and opcode only, on the shared buffer. */
int Ac49xSendBareCommand(int device, int channel, int category, int opcode)
{
    Ac49xStartShared(AC49X_COMMAND_HEADER_SIZE, 0, opcode, category);
    return Ac49xSendShared(device, channel, AC49X_COMMAND_HEADER_SIZE);
}

#define OWN_STORAGE_LIMIT 64

/* A category 1 command of up to 64 bytes built in the caller's stack. */
int Ac49xSendOwnRows(int device, int channel, int opcode, int length, const void *record,
                     const Ac49xFieldRow *rows, size_t count)
{
    u8 packet[OWN_STORAGE_LIMIT];
    /* No command section is needed, since the buffer belongs to this call alone; length must fit
       in it. */
    Ac49xStartCommand(packet, length, 0, opcode, PACKET_CATEGORY__CHANNEL_CONFIGURATION_PACKET);
    if (record)
        Ac49xPackRows(packet, record, rows, count);
    return Ac49xSendCommand(device, channel, packet, length);
}

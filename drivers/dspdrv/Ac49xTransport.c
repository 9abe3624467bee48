/* Packet transport over the buffer-descriptor rings of the shared DSP
 * memory, and the packet-recording hook. */
#include <linux/kernel.h>
#include <linux/string.h>

#include "dspdrv/Ac49x.h"
#include "Ac49xInternal.h"

/* Moves packets between caller buffers and the DSP through two pairs of descriptor rings, host and
   network, each with its own transmit and receive position per device. The empty bit of a
   descriptor decides who owns its buffer: sending needs it set and clears it, receiving needs it
   clear and sets it again. Both directions run inside the device's HPI section, advance their
   position only on success, count the packet and pass it to the recording hook. Resetting the
   positions also resets the counters. */
u32 ac49xHostBufferDescriptorCurrentIndex[AC49X_NUMBER_OF_DEVICES][2];
u32 ac49xNetworkBufferDescriptorCurrentIndex[AC49X_NUMBER_OF_DEVICES][2];
u32 ac49xTxHostPacketSequenceNumber[AC49X_NUMBER_OF_DEVICES];
u32 ac49xRxHostPacketSequenceNumber[AC49X_NUMBER_OF_DEVICES];
u32 ac49xTxNetworkPacketSequenceNumber[AC49X_NUMBER_OF_DEVICES];
u32 ac49xRxNetworkPacketSequenceNumber[AC49X_NUMBER_OF_DEVICES];
u8 Packet[AC49X_COMMAND_PACKET_SIZE];
/* Zero at start, so Record does nothing until Ac49xInitPacketRecordingTable has filled in the
   functions. */
Ac49xPacketRecording_t _49xPacketRecording;

/* Descriptor word as read with one 4-byte access (byte 0 most significant). */
#define BD_EMPTY 0x80000000u
/* The wrap bit marks the last descriptor of a ring; the position goes back to 0 after it. */
#define BD_WRAP AC49X_BD_WRAP
#define BD_MORE 0x20000000u
#define BD_LENGTH_SHIFT 16
#define BD_LENGTH_MASK 0x1FFFu
#define BD_ADDRESS_MASK 0xFFFFu
#define RX_MAX_LENGTH 6101
#define RECORD_MAX_LENGTH 6001
#define TX 0
#define RX 1

/* Offsets in DSP memory for one medium: the two descriptor tables, 4 bytes a slot, and the buffer
   areas that descriptor addresses are checked against. One size serves both areas. */
typedef struct {
    u32 txRing, rxRing;
    u32 txArea, rxArea;
    u32 areaSize;
    u32 slots;
} Ring_t;

static const Ring_t rings[2] = {
    { AC49X_HOST_TX_RING, AC49X_HOST_RX_RING, AC49X_HOST_TX_AREA, AC49X_HOST_RX_AREA, AC49X_HOST_AREA_SIZE,
      AC49X_HOST_RING_SLOTS },
    { AC49X_NET_TX_RING, AC49X_NET_RX_RING, AC49X_NET_TX_AREA, AC49X_NET_RX_AREA, AC49X_NET_AREA_SIZE,
      AC49X_NET_RING_SLOTS },
};

static const Ring_t *RingOf(int network) { return &rings[network ? 1 : 0]; }

static u32 *IndexOf(int device, int network, int dir)
{
    int d = Ac49xDev(device);
    return network ? &ac49xNetworkBufferDescriptorCurrentIndex[d][dir] : &ac49xHostBufferDescriptorCurrentIndex[d][dir];
}

/* The descriptor holds a 16-bit word address in the second 64K words, while memory access uses
   byte offsets: 0x0100 becomes (0x0100 + 0x10000) * 2 = 0x20200. */
static u32 BufferOffset(u32 bd) { return ((bd & BD_ADDRESS_MASK) + 0x10000u) * 2u; }
static u32 BdLength(u32 bd) { return (bd >> BD_LENGTH_SHIFT) & BD_LENGTH_MASK; }
static u32 NextIndex(u32 index, u32 bd) { return (bd & BD_WRAP) ? 0 : index + 1; }

/* Returns 2 without an observer, 1 for a packet of 6001 bytes or more, and 0 once delivered.
   Record drops the result, so a received packet of 6001 to 6100 bytes is handed to the caller but
   not observed. */
static int PacketRecordingAdd(int device, const u8 *packet, int length, int direction)
{
    if (!_49xPacketRecording.Observer)
        return 2;
    if (length >= RECORD_MAX_LENGTH)
        return 1;
    _49xPacketRecording.Observer(device, packet, length, direction);
    return 0;
}

static void PacketRecordingInitialize(void) { _49xPacketRecording.Observer = NULL; }
static void PacketRecordingFinalize(void) {}

void Ac49xInitPacketRecordingTable(void)
{
    _49xPacketRecording.Initialize = PacketRecordingInitialize;
    _49xPacketRecording.Finalize = PacketRecordingFinalize;
    _49xPacketRecording.Add = PacketRecordingAdd;
    /* Clears the observer, so this function has to run before Ac49xInitializePacketRecording, or
       the registered observer is lost. */
    _49xPacketRecording.Initialize();
}

static void Record(int device, const u8 *packet, int length, int direction)
{
    if (_49xPacketRecording.Add)
        _49xPacketRecording.Add(device, packet, length, direction);
}

void Ac49xInitializePacketRecording(Ac49xPacketRecordingObserver_t observer)
{
    _49xPacketRecording.Observer = observer;
}

/* Works in two passes: the first checks that enough descriptors are free, the second copies the
   packet in pieces and hands them over. On failure BdIndex names the slot where it stopped. */
int Ac49xTransmitPacket(Ac49xTxPacketParams *params)
{
    int device = Ac49xDev((int)params->Device);
    int network = params->TransferMedium != 0;
    const Ring_t *ring = RingOf(network);
    u32 *current = IndexOf(device, network, TX);
    u8 *pkt = params->pOutPacket;
    int length = (int)params->PacketSize;
    int slot, remaining, rc;
    u32 index, first, bd;
    const u8 *src;

    /* The header fields are written into the caller's buffer, keeping the bits that belong to
       others: here the top two bits of byte 3. */
    pkt[3] = (u8)((pkt[3] & 0xC0u) | (params->Protocol & 0x3Fu));
    pkt[1] = (u8)params->Channel;
    pkt[0] = (u8)((pkt[0] & 0x1Fu) | AC49X_HEADER_MARKER);
    pkt[0] = (u8)((pkt[0] & ~0x10u) | ((params->HeaderFlagA & 1u) << 4));
    pkt[2] = (u8)((pkt[2] & 0x7Fu) | ((params->NetworkPacketFlag & 1u) << 7));
    /* The largest piece one descriptor can take, read from a different control register byte for
       each medium. */
    slot = ac49xDeviceControlRegister[device][network ? 0 : 1];

    Ac49xUserDef_CriticalSection_EnterHpi(device);
    /* Enough free slots for the whole packet? */
    index = first = *current;
    remaining = length;
    rc = TX_BUFFER_DESCRIPTOR_FULL_ERR;
    while (remaining > 0) {
        if (index >= ring->slots) {
            rc = TX_BD_INDEX_ERR;
            goto fail;
        }
        Ac49xRead4Bytes(device, ring->txRing + 4 * index, &bd);
        if (!(bd & BD_EMPTY))
            goto fail;
        remaining -= slot;
        index = NextIndex(index, bd);
        /* Back at the first slot with data left over means the packet needs more than the whole
           ring. */
        if (remaining > 0 && index == first)
            goto fail;
    }
    /* Hand the chunks over. */
    index = *current;
    remaining = length;
    src = pkt;
    while (remaining > 0) {
        u32 offset, chunk;
        if (index >= ring->slots) {
            rc = TX_BD_INDEX_ERR;
            goto fail;
        }
        Ac49xRead4Bytes(device, ring->txRing + 4 * index, &bd);
        offset = BufferOffset(bd);
        /* A 500-byte packet with 200-byte slots goes out as 200, 200 and 100; the first two carry
           the more bit. */
        chunk = (u32)(slot < remaining ? slot : remaining);
        if (offset < ring->txArea || offset + chunk > ring->txArea + ring->areaSize) {
            rc = TX_BAD_PACKET_ADDR_ERR;
            goto fail;
        }
        /* The data must be in place before the descriptor is written, because clearing the empty
           bit gives the buffer to the DSP. */
        Ac49xWriteBlock(device, offset, src, (int)chunk);
        /* The wrap bit and the address stay, as the ring needs them next time and NextIndex reads
           the wrap bit below. */
        bd &= ~(BD_EMPTY | BD_MORE | (BD_LENGTH_MASK << BD_LENGTH_SHIFT));
        bd |= chunk << BD_LENGTH_SHIFT;
        if (slot < remaining)
            bd |= BD_MORE;
        Ac49xWrite4Bytes(device, ring->txRing + 4 * index, &bd);
        src += chunk;
        remaining -= slot;
        index = NextIndex(index, bd);
    }
    *current = index;
    if (network)
        ac49xTxNetworkPacketSequenceNumber[device]++;
    else
        ac49xTxHostPacketSequenceNumber[device]++;
    Record(device, pkt, length, 0);
    Ac49xUserDef_CriticalSection_LeaveHpi(device);
    return 0;

fail:
    params->BdIndex = index;
    Ac49xUserDef_CriticalSection_LeaveHpi(device);
    return rc;
}

/* Takes one descriptor per call. On any error the position stays put, so the next call looks at
   the same descriptor again. pInPacket needs room for 6100 bytes, the longest packet accepted. */
int Ac49xReceivePacket(Ac49xRxPacketParams *params)
{
    int device = Ac49xDev((int)params->Device);
    int network = params->TransferMedium != 0;
    const Ring_t *ring = RingOf(network);
    u32 *current = IndexOf(device, network, RX);
    u32 index, bd, length, offset;

    Ac49xUserDef_CriticalSection_EnterHpi(device);
    index = *current;
    params->BdIndex = index;
    if (index >= ring->slots) {
        Ac49xUserDef_CriticalSection_LeaveHpi(device);
        return RX_BD_INDEX_ERR;
    }
    Ac49xRead4Bytes(device, ring->rxRing + 4 * index, &bd);
    if (bd & BD_EMPTY) {
        /* Channel -1 marks the no-packet and bad-header results, where there is no channel to
           report. */
        params->Channel = -1;
        Ac49xUserDef_CriticalSection_LeaveHpi(device);
        return RX_NO_PACKET;
    }
    length = BdLength(bd);
    offset = BufferOffset(bd);
    params->PacketSize = length;
    params->PayloadSize = length - AC49X_PACKET_HEADER_SIZE;
    params->PacketOffset = offset;
    if (length >= RX_MAX_LENGTH) {
        Ac49xUserDef_CriticalSection_LeaveHpi(device);
        return RX_PACKET_SIZE_ERR;
    }
    if (offset < ring->rxArea || offset + length > ring->rxArea + ring->areaSize) {
        Ac49xUserDef_CriticalSection_LeaveHpi(device);
        return RX_BAD_PACKET_ADDR_ERR;
    }
    Ac49xReadBlock(device, offset, params->pInPacket, (int)length);
    if (length < 1 || (params->pInPacket[0] & 0xE0u) != AC49X_HEADER_MARKER) {
        params->Channel = -1;
        Ac49xUserDef_CriticalSection_LeaveHpi(device);
        return RX_BAD_PACKET_HEADER;
    }
    params->Protocol = length >= 4 ? params->pInPacket[3] & 0x3Fu : 0;
    params->Channel = length >= 2 ? params->pInPacket[1] : 0;
    *current = NextIndex(index, bd);
    if (network)
        ac49xRxNetworkPacketSequenceNumber[device]++;
    else
        ac49xRxHostPacketSequenceNumber[device]++;
    /* Comes after the copy, since setting the empty bit lets the DSP reuse the buffer. */
    Ac49xReleaseRxPacket(device, index, network);
    /* The observer runs with the HPI section still held, so its running time is added to the hold. */
    Record(device, params->pInPacket, (int)length, 1);
    Ac49xUserDef_CriticalSection_LeaveHpi(device);
    return 0;
}

/* Takes no section itself; Ac49xReceivePacket calls it with the section held. A descriptor that is
   already empty is left untouched. */
int Ac49xReleaseRxPacket(int device, u32 index, int network)
{
    const Ring_t *ring = RingOf(network);
    u32 bd;
    if (index >= ring->slots)
        return RX_BD_INDEX_ERR;
    Ac49xRead4Bytes(device, ring->rxRing + 4 * index, &bd);
    if (bd & BD_EMPTY)
        return RX_NO_PACKET;
    bd |= BD_EMPTY;
    Ac49xWrite4Bytes(device, ring->rxRing + 4 * index, &bd);
    return 0;
}

/* Looks without consuming: the position and the descriptor stay as they are. An index outside the
   ring also counts as not ready. */
int Ac49xCheckRxPacketReady(int device, int network)
{
    const Ring_t *ring = RingOf(network);
    u32 index = *IndexOf(device, network, RX);
    u32 bd;
    if (index >= ring->slots)
        return RX_PACKET_NOT_READY;
    Ac49xRead4Bytes(device, ring->rxRing + 4 * index, &bd);
    return (bd & BD_EMPTY) ? RX_PACKET_NOT_READY : 0;
}

static void ResetSequenceNumbers(int d)
{
    ac49xTxHostPacketSequenceNumber[d] = 0;
    ac49xRxHostPacketSequenceNumber[d] = 0;
    ac49xTxNetworkPacketSequenceNumber[d] = 0;
    ac49xRxNetworkPacketSequenceNumber[d] = 0;
}

/* Puts the transmit and receive positions of both rings back to slot 0; the descriptors in DSP
   memory are not touched. */
void Ac49xResetDeviceBufferDescriptors(int device)
{
    int d = Ac49xDev(device);
    memset(ac49xHostBufferDescriptorCurrentIndex[d], 0, sizeof ac49xHostBufferDescriptorCurrentIndex[d]);
    memset(ac49xNetworkBufferDescriptorCurrentIndex[d], 0, sizeof ac49xNetworkBufferDescriptorCurrentIndex[d]);
    ResetSequenceNumbers(d);
}

void Ac49xResetBufferDescriptors(void) { Ac49xResetDeviceBufferDescriptors(0); }

void Ac49xSetDebugMode(int flag)
{
    /* Only bit 0 of the flag counts: 1 and 3 set both debug bits, 2 clears them. */
    u8 bits = (u8)((flag & 1) ? 0x60u : 0);
    ac49xDeviceControlRegister[0][2] = (u8)((ac49xDeviceControlRegister[0][2] & ~0x60u) | bits);
    ResetSequenceNumbers(0);
}

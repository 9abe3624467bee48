/* Voice DSP driver library, lower half: board hooks, host port, packet
 * transport over the shared buffer-descriptor rings, firmware download,
 * boot and device set-up with the device configuration packets.
 *
 * Functions named Ac49x... take the device index (always 0) first and
 * return 0 or one of the error codes below. Multi-byte packet fields are
 * big-endian; packet bytes are numbered from the first header byte. */
#ifndef DSPDRV_AC49X_H
#define DSPDRV_AC49X_H

#include <linux/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sets out how the kernel driver talks to the voice DSP: where its memory and registers lie, how
   packets are numbered and which records fill them. Commands are built from a caller's attribute
   record in the one shared buffer Packet, which the command critical section guards. Packets
   travel over a host ring and a network ring, each with a transmit and a receive side, as
   Ac49xTxPacketParams and Ac49xRxPacketParams describe. Ac49xBoot has to start the DSP before
   Ac49xSetupDevice can configure it, and channel commands come after that. State kept per device
   lives in arrays sized by this constant. */
#define AC49X_NUMBER_OF_DEVICES 1

/* ---- board registers (uncached addresses) ---- */
#define AC49X_REG_DSP_RESET 0xA5080000UL
/* These values lie in the unmapped, uncached window of 32-bit MIPS, 0xA0000000 to 0xBFFFFFFF,
   where clearing the top three bits gives the physical address: 0xA5080008 is physical 0x05080008.
   Accesses there bypass the cache, so a write reaches the device and does not wait in a cache
   line. */
#define AC49X_REG_DSP_INTERRUPT 0xA5080008UL
#define AC49X_REG_CACHE 0xA5080014UL
#define AC49X_REG_PLL 0xA5080104UL
#define AC49X_REG_CODEC_RESET 0xA50803F0UL
#define AC49X_REG_CODEC_INIT 0xA50004F0UL
#define AC49X_REG_ICACHE 0xA5000014UL
#define AC49X_REG_PRCR 0xA8611600UL
#define AC49X_REG_PDCR 0xA8610A00UL
#define AC49X_REG_PCM_PORT 0xA861162CUL
#define AC49X_REG_WATCHDOG 0xA8611670UL
#define AC49X_HPI_BASE_DEVICE0 0xA4000000UL
#define AC49X_EMIF_BASE 0xBB800000UL

/* ---- shared DSP memory map (byte offsets on the host port) ---- */
#define AC49X_HOST_TX_AREA 0x25E90UL
/* The regions of this map follow each other without a gap, so none can grow unless the next one
   moves. The host transmit area at 0x25E90 takes 1536 bytes (0x600) and ends at 0x26490, where
   this receive area starts; that one ends at the transmit ring, 0x26A90. */
#define AC49X_HOST_RX_AREA 0x26490UL
#define AC49X_HOST_TX_RING 0x26A90UL
/* A descriptor takes 4 bytes, so the 34 slots of a host ring take 136 bytes (0x88): 0x26A90 + 0x88
   = 0x26B18. The receive ring ends in the same way at 0x26BA0, the start of the network areas. */
#define AC49X_HOST_RX_RING 0x26B18UL
#define AC49X_NET_TX_AREA 0x26BA0UL
/* A network area takes 2304 bytes (0x900): 0x26BA0 + 0x900 = 0x274A0, and the same step again
   gives 0x27DA0. */
#define AC49X_NET_RX_AREA 0x274A0UL
#define AC49X_NET_TX_RING 0x27DA0UL
#define AC49X_NET_RX_RING 0x27E60UL
/* Has the same value as AC49X_NET_TX_RING, because the first byte past the network areas is the
   first descriptor. Moving the areas means changing both. */
#define AC49X_NET_AREA_END 0x27DA0UL
/* Slots are numbered 0 to 33, and slot 33 is the one that carries the wrap flag. */
#define AC49X_HOST_RING_SLOTS 34
/* 48 descriptors take 192 bytes (0xC0), which puts the receive ring at 0x27E60 and its end at
   0x27F20. One more receive slot would fall on the device control register. */
#define AC49X_NET_RING_SLOTS 48
/* Buffer descriptor (4 bytes, big-endian): wrap flag of a ring's last slot. */
#define AC49X_BD_WRAP 0x40000000u
/* This is also the least size of a receive buffer for the host ring; the network ring needs the
   2304 bytes of the next constant. */
#define AC49X_HOST_AREA_SIZE 1536
#define AC49X_NET_AREA_SIZE 2304
#define AC49X_DEVICE_CONTROL_REGISTER 0x27F20UL
#define AC49X_BOOT_STATUS 0x27F28UL

/* Host-control registers and areas. */
#define AC49X_HCRF_COMMAND_REGISTER 0x709CUL
/* Command, status and response data are neighbouring 4-byte words at 0x709C, 0x70A0 and 0x70A4. */
#define AC49X_HCRF_STATUS_REGISTER 0x70A0UL
#define AC49X_HCRF_RESPONSE_DATA 0x70A4UL
#define AC49X_HCRF_INTERRUPT_ENTRY 0x3F10UL
/* 192 bytes are 48 words of 4 bytes, and the trace buffer's 168 bytes are 42. HcrfGetCpuRegisters
   and HcrfGetDspTraceBuffer take no length argument, so callers have to size their data buffers
   from these constants. */
#define AC49X_HCRF_CPU_REGISTERS_SIZE 192
#define AC49X_HCRF_TRACE_BUFFER_SIZE 168

/* ---- transport error codes ---- */
#define TX_BUFFER_DESCRIPTOR_FULL_ERR 4113
/* The codes are positive, so the usual kernel test for a negative result would miss them: compare
   with 0. An empty ring is reported this way too, and a polling caller must tell that from a real
   error. */
#define RX_NO_PACKET 4114
#define RX_PACKET_NOT_READY 4115
#define INIT_STATE_ECHO_TIMEOUT_ERR 4121
#define RX_SEQUENCE_ERR 4123
#define RX_CHECKSUM_ERR 4125
#define RX_BAD_PACKET_HEADER 4126
#define RX_PACKET_SIZE_ERR 4128
#define RX_BD_INDEX_ERR 4132
#define TX_BD_INDEX_ERR 4133
#define RX_BAD_PACKET_ADDR_ERR 4134
#define TX_BAD_PACKET_ADDR_ERR 4135
#define DEVICE_CONTROL_REGISTER_ERR 4136

/* System error codes of the DSP's system error status. */
#define SYS_ERR_PACKET_ERROR 0
/* The values are also positions in the table of GetVoPPSysErrorName, where 4 and 5 give these same
   names as log text. */
#define SYS_ERR_RX_TX_HOST_AND_NETWORK_OVERRUN 4
#define SYS_ERR_OPEN_DEVICE_PARAMETERS 5

/* 14 and 20 to 22 have no name, and GetVoPPProtocolName keeps NULL at those positions. The
   protocol sits in the low six bits of header byte 3, as the 0x3F mask in IsProtectionCommand
   shows, so 63 is the largest value that fits. A new value needs its text at the same index of the
   name table. */
typedef enum {
    /* Configuration commands carry this protocol: IsProtectionCommand looks for a category and an
       opcode only in packets marked with 0. */
    PROTOCOL__PROPRIETARY = 0,
    PROTOCOL__RTP = 1,
    PROTOCOL__RTCP = 2,
    PROTOCOL__FAX = 3,
    PROTOCOL__ATM_AAL2 = 4,
    PROTOCOL__ATM_AAL1 = 5,
    PROTOCOL__MEDIATED_CHANNEL_RTP = 6,
    PROTOCOL__MEDIATED_CHANNEL_RTCP = 7,
    PROTOCOL__CONFERENCE_1 = 8,
    PROTOCOL__CONFERENCE_2 = 9,
    PROTOCOL__DEBUG = 10,
    PROTOCOL__PLAYBACK_COMMAND = 11,
    PROTOCOL__PLAYBACK_VOICE = 12,
    PROTOCOL__IP_SEC = 13,
    PROTOCOL__MEDIATED_CHANNEL_ATM_AAL1 = 15,
    PROTOCOL__MEDIATED_CHANNEL_ATM_AAL2 = 16,
    PROTOCOL__RECORD_COMMAND = 17,
    PROTOCOL__RECORD_TDM_PACKET = 18,
    PROTOCOL__RECORD_NETWORK_PACKET = 19,
    PROTOCOL__ERROR = 23
} Ac49xProtocol;

/* Held in the low two bits of byte 5, below the opcode in the upper six. A device configuration
   packet with opcode 6 therefore has 6 << 2 | 0 = 0x18 there, and a channel configuration packet
   with opcode 23 has 0x5D. The four values use up both bits, so a fifth category would not fit. */
typedef enum {
    PACKET_CATEGORY__DEVICE_CONFIGURATION_PACKET = 0,
    PACKET_CATEGORY__CHANNEL_CONFIGURATION_PACKET = 1,
    PACKET_CATEGORY__NETWORK_PACKET = 2,
    PACKET_CATEGORY__COMMAND_OR_STATUS_PACKET = 3
} Ac49xPacketCategory;

/* Device configuration opcodes (category 0). */
#define AC49X_OPCODE_CALL_PROGRESS 0
#define AC49X_OPCODE_USER_DEFINED_TONES 1
#define AC49X_OPCODE_AGC 2
#define AC49X_OPCODE_EXTENDED 4
#define AC49X_OPCODE_OPEN_DEVICE 6
#define AC49X_OPCODE_ECHO_CANCELER_EQUALIZER 8
/* Status opcodes from the DSP (category 3). */
#define AC49X_STATUS_SYSTEM_ERROR 0
/* Opcodes are unique only within a category: 1 is a general event here but user-defined tones in
   category 0. Test the category before the opcode. */
#define AC49X_STATUS_GENERAL_EVENT 1
#define AC49X_STATUS_IBS_EVENT 2
#define AC49X_STATUS_PACKETIZER_EVENT 8
#define AC49X_STATUS_SYNC 10

/* Sets bits 7 and 5 of header byte 0. Bit 4 is clear in the marker and belongs to HeaderFlagA;
   marker and flag together give 0xB0. */
#define AC49X_HEADER_MARKER 0xA0
#define AC49X_PACKET_HEADER_SIZE 4
/* The 4-byte packet header plus bytes 4 and 5. Since byte 5 holds opcode and category, a packet
   shorter than this has no opcode to read. */
#define AC49X_COMMAND_HEADER_SIZE 6
/* Size of the shared command buffer `Packet`. */
#define AC49X_COMMAND_PACKET_SIZE 3212

/* ---- board layer ---- */
extern unsigned long ac49xUserDef_HpiPhysicalAddress[AC49X_NUMBER_OF_DEVICES];

void Ac49xUserDef_DelayForHostResponse(void);
void Ac49xUserDef_DelayForDeviceResponse(void);
/* The command and FIFO sections cover the whole driver, while the host-port section takes a device
   index. Leave must be reached on every way out, error returns included, or the next Enter finds
   the section still held. Hold the command section from the first byte written to Packet until the
   packet has been handed over. */
void Ac49xUserDef_CriticalSection_EnterCommand(void);
void Ac49xUserDef_CriticalSection_LeaveCommand(void);
void Ac49xUserDef_CriticalSection_EnterHpi(int device);
void Ac49xUserDef_CriticalSection_LeaveHpi(int device);
void Ac49xUserDef_CriticalSection_EnterFifo(void);
void Ac49xUserDef_CriticalSection_LeaveFifo(void);
void Ac49xUserDef_InitUserDefSection(void);
/* The third argument carries the image size, against which every block
 * header is checked; the fourth is ignored. */
int Ac49xUserDef_Boot(int device, const u8 *image, u32 imageSize, int unused);
void Ac49xUserDef_VoppReset(int device, int level);
int Ac49xUserDef_GetGpio0(void);
void Ac49xUserDef_RaffleAndTrashPacketBits(void);
void Ac49xUserDef_EMIF_MEMCPY(u32 byteOffset, const u8 *source, int length);
void Ac49xUserDef_HardResetAssertFor16Cycles(void);
void Ac49xUserDef_HardResetReleaseAndWait150Cycles(void);
void Ac49xUserDef_CodecResetRelease(void);
void Ac49xUserDef_DspResetRelease(void);
void Ac49xUserDef_MifAndPeripheralsResetRelease(void);
/* 0, or 1 when the clock did not lock within the bounded wait. */
int Ac49xUserDef_PllProgramTo125_MHz(void);
void Ac49xUserDef_InitCache(void);
void Ac49xUserDef_InitInstructionCache(void);
void Ac49xUserDef_InitCodec(void);
void Ac49xUserDef_InitPcmSerialPort(void);
void Ac49xUserDef_InterruptMips(void);
void Ac49xUserDef_EnableWatchdog(void);
void Ac49xUserDef_ClearPdcrRegister(void);
void Ac49xUserDef_SetPrcrRegister(int flag);
/* The register helpers hand the value back through the pointer and return nothing, so a caller
   gets no sign of a failed access. The PRCR and PDCR pairs take no address because each serves one
   fixed register. */
void ReadRegister(unsigned long physicalAddress, u32 *destination);
void WriteRegister(unsigned long physicalAddress, u32 value);
void ReadPrcrRegister(u32 *destination);
void WritePrcrRegister(u32 value);
void ReadPdcrRegister(u32 *destination);
void WritePdcrRegister(u32 value);

/* ---- host port and host-control registers ---- */
typedef struct {
    /* Both limits are single bytes, so a slot size above 255 cannot be expressed. With the two
       spare bytes they fill four bytes, which puts Request at offset 4 without hidden padding. */
    u8 NetworkSlotSize;  /* most bytes per network transmit slot */
    u8 HostSlotSize;     /* most bytes per host transmit slot */
    u8 spare[2];
    u32 Request;         /* 1: ask the DSP to take the register */
    u32 DebugBit1;
    u32 DebugBit2;
} Ac49xDeviceControlRegisterAttr;

/* Image of the device control register as the DSP sees its 4 bytes. */
extern u8 ac49xDeviceControlRegister[AC49X_NUMBER_OF_DEVICES][4];
extern u32 ac49xHcrfCommandRegisterAddress;
extern u32 ac49xHcrfStatusRegisterAddress;
extern const u8 acHcrfIntEntry[8];

/* Offsets are those of the DSP memory map above, not CPU addresses. The block and 4-byte accessors
   return nothing, so a failed access can show only in the data that is read back. */
void Ac49xWriteBlock(int device, u32 offset, const void *source, int length);
void Ac49xReadBlock(int device, u32 offset, void *destination, int length);
void Ac49xWrite4Bytes(int device, u32 offset, const u32 *value);
void Ac49xRead4Bytes(int device, u32 offset, u32 *destination);
u32 Ac49xHpiAccessForXaramTimingTest(int device, u32 firstOffset, u32 endOffset);
int Ac49xHpiAccessTimingTest(void);
void Ac49xDeviceInitHPI(void);
int Ac49xByteOrderingTest(void);
void Ac49xHcrfSetHostControlRegisterAddresses(void);
void Ac49xHcrfReadRegister(int select, int device, u32 *destination);
void Ac49xHcrfWriteRegister(int select, int device, const u32 *source);
void Ac49xHcrfSetCommandRegister(int device, int command);
void HcrfSendInterrupt(int device);
int HcrfWaitForResponse(int device, u32 *status);
u32 HcrfCommandRegisterReady(int device);
/* Calls with a response pointer report twice, through the return value and through *response, so a
   caller has to look at both before trusting the outcome. */
int HcrfDeviceHalt(int device, int *response);
int HcrfDeviceResume(int device, int *response);
int HcrfGetCpuRegisters(int device, u8 *data, int *response);
int HcrfGetDspTraceBuffer(int device, u8 *data, int *response);
void HcrfDeviceCrash(int device);
int HcrfCompareLocalMemory(int device, int otherDevice, u32 *result, int *response);
int HcrfDeviceReload(int device, const u8 *image, u32 imageSize, int *response);
int Ac49xHcrfDeviceReload(int device, const u8 *image, u32 imageSize, int *response);
int Ac49xHcrfCompareLocalMemory(int device, int otherDevice, u32 *result, int *response);
int Ac49xDeviceSetControlRegister(int device, const Ac49xDeviceControlRegisterAttr *attr);

/* ---- packet transport ---- */
typedef struct {
    u32 Device;
    u32 Channel;
    u32 Protocol;
    u32 TransferMedium;     /* 0 host ring, non-zero network ring */
    u8 *pOutPacket;         /* the packet, header included */
    /* Counts the header too: a 6-byte command header followed by 10 bytes of data is 16. */
    u32 PacketSize;
    /* Just the lowest bit is taken, so 1 and 3 set the flag and 2 leaves it clear. The same holds
       for NetworkPacketFlag, which ends up as 0x80 in byte 2. */
    u32 HeaderFlagA;        /* header byte 0 bit 4 (bit 0 used) */
    u32 NetworkPacketFlag;  /* header byte 2 bit 7 (bit 0 used) */
    u32 BdIndex;            /* out: slot where a failed transmission stopped */
} Ac49xTxPacketParams;

/* Input and output share this record: the caller sets Device, TransferMedium and pInPacket, and
   the receive call fills in the rest. Channel is signed so that -1 can say that nothing was taken;
   check it or the return code before using the other outputs. */
typedef struct {
    u32 Device;
    u32 TransferMedium;     /* 0 host ring, non-zero network ring */
    s32 Channel;            /* out: -1 when nothing was taken */
    u32 Protocol;           /* out */
    u32 BdIndex;            /* out: slot that was read */
    /* The size needed follows from TransferMedium: 1536 bytes for the host ring and 2304 for the
       network ring. The record has no field for the buffer's size, so the receive call cannot
       notice one that is too small. */
    u8 *pInPacket;          /* in: at least the ring's receive area size */
    u32 PacketSize;         /* out: header included */
    /* A 22-byte packet gives 18. Bytes 4 and 5 of a command header count as payload here, although
       AC49X_COMMAND_HEADER_SIZE counts them as header. */
    u32 PayloadSize;        /* out: PacketSize - 4 */
    u32 PacketOffset;       /* out: byte offset on the host port */
} Ac49xRxPacketParams;

/* FlushPacketToNet in AcDrvUtil.c has this signature; it stores a non-zero direction as bit 7 of a
   header byte. The packet is const and belongs to the caller, so an observer copies what it wants
   to keep. */
typedef int (*Ac49xPacketRecordingObserver_t)(int device, const u8 *packet, int length, int direction);
/* Add takes the same arguments as Observer, so a packet can be passed from one to the other
   unchanged. */
typedef struct {
    void (*Initialize)(void);
    void (*Finalize)(void);
    int (*Add)(int device, const u8 *packet, int length, int direction);
    Ac49xPacketRecordingObserver_t Observer;
} Ac49xPacketRecording_t;

extern Ac49xPacketRecording_t _49xPacketRecording;
/* The last index picks the direction, 0 for transmit and 1 for receive. Host positions run from 0
   to 33 and network positions from 0 to 47, then start again at 0 after the slot with the wrap
   flag. */
extern u32 ac49xHostBufferDescriptorCurrentIndex[AC49X_NUMBER_OF_DEVICES][2];    /* [tx, rx] */
extern u32 ac49xNetworkBufferDescriptorCurrentIndex[AC49X_NUMBER_OF_DEVICES][2]; /* [tx, rx] */
/* Each ring has its own counter for each direction, four per device in all. Traffic on one ring
   therefore leaves the numbering on the other alone, and a reset has to cover the four together. */
extern u32 ac49xTxHostPacketSequenceNumber[AC49X_NUMBER_OF_DEVICES];
extern u32 ac49xRxHostPacketSequenceNumber[AC49X_NUMBER_OF_DEVICES];
extern u32 ac49xTxNetworkPacketSequenceNumber[AC49X_NUMBER_OF_DEVICES];
extern u32 ac49xRxNetworkPacketSequenceNumber[AC49X_NUMBER_OF_DEVICES];
/* Shared command buffer; hold the command section while using it. */
extern u8 Packet[AC49X_COMMAND_PACKET_SIZE];

/* The record is not const because BdIndex is written when a transmission fails; it then names the
   slot where things stopped. */
int Ac49xTransmitPacket(Ac49xTxPacketParams *params);
int Ac49xReceivePacket(Ac49xRxPacketParams *params);
/* index is a slot number such as BdIndex reports, and network selects the ring as TransferMedium
   does. Both must belong together: slot 40 exists on the network ring but not on the 34-slot host
   ring. */
int Ac49xReleaseRxPacket(int device, u32 index, int network);
int Ac49xCheckRxPacketReady(int device, int network);
void Ac49xResetBufferDescriptors(void);
void Ac49xResetDeviceBufferDescriptors(int device);
void Ac49xSetDebugMode(int flag);
void Ac49xInitializePacketRecording(Ac49xPacketRecordingObserver_t observer);

/* ---- device configuration ---- */
#define AC49X_CALL_PROGRESS_SIGNALS 32
/* With 32 signals of 24 values, a full signal table has 768 values, or 3072 bytes. */
#define AC49X_CALL_PROGRESS_SIGNAL_FIELDS 24
#define AC49X_USER_DEFINED_TONES 32
#define AC49X_USER_DEFINED_TONE_FIELDS 9
#define AC49X_AGC_FIELDS 7
#define AC49X_EXTENDED_FIELDS 37
#define AC49X_OPEN_DEVICE_MAX_CHANNELS 256
/* 39 common fields plus two for each of 256 channels make 551 values. The record keeps this length
   for fewer channels too; field 0 says how many channels count. */
#define AC49X_OPEN_DEVICE_FORMAT0_FIELDS (39 + 2 * AC49X_OPEN_DEVICE_MAX_CHANNELS)
/* 41 + 3 * 256 = 809 values, 258 more than format 0. The per-channel part starts at field 41
   instead of 39, so code that fills one format by index cannot be reused for the other. */
#define AC49X_OPEN_DEVICE_FORMAT1_FIELDS (41 + 3 * AC49X_OPEN_DEVICE_MAX_CHANNELS)
#define AC49X_EQUALIZER_SETS 4
#define AC49X_EQUALIZER_COEFFICIENTS 128

/* Field n of a record is param[n] (entries: their own param[k]). */
typedef struct {
    u32 param[AC49X_CALL_PROGRESS_SIGNAL_FIELDS];
} Ac49xCallProgressSignalAttr;

/* param00 says how many entries of Signal are meant and must stay within the 32 that the array
   holds; entries beyond the count carry no meaning. */
typedef struct {
    u32 param00;  /* signal count */
    u32 param01;
    Ac49xCallProgressSignalAttr Signal[AC49X_CALL_PROGRESS_SIGNALS];
} Ac49xCallProgressDeviceConfigurationAttr;

typedef struct {
    u32 param[AC49X_USER_DEFINED_TONE_FIELDS];
} Ac49xUserDefinedToneAttr;

/* Built like the call progress record, with nine values per tone instead of 24. The count in
   param00 must not exceed 32. */
typedef struct {
    u32 param00;  /* tone count */
    u32 param01;
    Ac49xUserDefinedToneAttr Tone[AC49X_USER_DEFINED_TONES];
} Ac49xUserDefinedTonesDeviceConfigurationAttr;

typedef struct {
    u32 param[AC49X_AGC_FIELDS];
} Ac49xAgcDeviceConfigurationAttr;

typedef struct {
    u32 param[AC49X_EXTENDED_FIELDS];
} Ac49xExtendedDeviceConfigurationAttr;

/* Field 0 channel count; per-channel values from field 39 (two each). */
typedef struct {
    u32 param[AC49X_OPEN_DEVICE_FORMAT0_FIELDS];
} Ac49xOpenDeviceConfigurationAttr;

/* Field 0 channel count; per-channel values from field 41 (three each). */
typedef struct {
    u32 param[AC49X_OPEN_DEVICE_FORMAT1_FIELDS];
} Ac49xOpenDeviceConfigurationFormat1Attr;

/* Count must stay within the 128 coefficients of the array. They are signed 16-bit values, and the
   four sets of one equalizer come to 512 of them. */
typedef struct {
    u32 Count;
    s16 Coefficient[AC49X_EQUALIZER_COEFFICIENTS];
} Ac49xEqualizerSetAttr;

/* One record describes one equalizer, picked by param00, which is why Ac49xSetupDeviceAttr holds
   two of them. */
typedef struct {
    u32 param00;  /* equalizer index */
    Ac49xEqualizerSetAttr Set[AC49X_EQUALIZER_SETS];
} Ac49xEchoCancelerEqualizerConfigurationAttr;

/* The members stand in the order of the AC49X_SETUP_ step codes. The record comes to 11964 bytes
   with 4-byte u32 values, more than an 8 KB kernel stack, so keep it in static or allocated memory
   and pass it by pointer. */
typedef struct {
    Ac49xDeviceControlRegisterAttr DeviceControlRegister;
    Ac49xCallProgressDeviceConfigurationAttr CallProgress;
    Ac49xUserDefinedTonesDeviceConfigurationAttr UserDefinedTones;
    Ac49xAgcDeviceConfigurationAttr Agc;
    Ac49xExtendedDeviceConfigurationAttr Extended;
    /* Says which of the next two records is meant: 0 for OpenDevice, 1 for OpenDeviceFormat1. Both
       are present in either case, so a caller who fills one must set this to match or the other
       one is used. */
    u32 OpenDeviceFormat;  /* 0 or 1 */
    Ac49xOpenDeviceConfigurationAttr OpenDevice;
    Ac49xOpenDeviceConfigurationFormat1Attr OpenDeviceFormat1;
    Ac49xEchoCancelerEqualizerConfigurationAttr EchoCancelerEqualizer[2];
} Ac49xSetupDeviceAttr;

int Ac49xCallProgressDeviceConfiguration(int device, const Ac49xCallProgressDeviceConfigurationAttr *attr);
int Ac49xUserDefinedTonesDeviceConfiguration(int device, const Ac49xUserDefinedTonesDeviceConfigurationAttr *attr);
int Ac49xAgcDeviceConfiguration(int device, const Ac49xAgcDeviceConfigurationAttr *attr);
int Ac49xExtendedDeviceConfiguration(int device, const Ac49xExtendedDeviceConfigurationAttr *attr);
/* Takes the same record type as the _Format0 call. _Format1 has a type of its own, so the compiler
   reports a record passed to the wrong format. */
int Ac49xOpenDeviceConfiguration(int device, const Ac49xOpenDeviceConfigurationAttr *attr);
int Ac49xOpenDeviceConfiguration_Format0(int device, const Ac49xOpenDeviceConfigurationAttr *attr);
int Ac49xOpenDeviceConfiguration_Format1(int device, const Ac49xOpenDeviceConfigurationFormat1Attr *attr);
int Ac49xEchoCancelerEqualizerConfiguration(int device, const Ac49xEchoCancelerEqualizerConfigurationAttr *attr);
/* sent is the packet as it was transmitted. If it lies in the shared buffer Packet, the command
   section has to stay held until this call returns, or another command could replace the bytes
   being compared. */
int Ac49xCheckInitStateConfigurationEcho(int device, const u8 *sent, int length);

/* Defaults come first: fill the record, then change single fields, then send it. Calling the
   default function afterwards would replace the changes. */
void Ac49xSetDefaultDeviceControlRegisterAttr(Ac49xDeviceControlRegisterAttr *attr);
void Ac49xSetDefaultOpenDeviceConfigurationAttr(Ac49xOpenDeviceConfigurationAttr *attr);
void Ac49xSetDefaultOpenDeviceConfiguration_Format0Attr(Ac49xOpenDeviceConfigurationAttr *attr);
void Ac49xSetDefaultOpenDeviceConfiguration_Format1Attr(Ac49xOpenDeviceConfigurationFormat1Attr *attr);
void Ac49xSetDefaultAgcDeviceConfigurationAttr(Ac49xAgcDeviceConfigurationAttr *attr);
void Ac49xSetDefaultExtendedDeviceConfigurationAttr(Ac49xExtendedDeviceConfigurationAttr *attr);
void Ac49xSetDefaultUserDefinedTonesDeviceConfigurationAttr(Ac49xUserDefinedTonesDeviceConfigurationAttr *attr);
void Ac49xSetDefaultCallProgressDeviceConfigurationAttr(Ac49xCallProgressDeviceConfigurationAttr *attr);
void Ac49xSetDefaultEchoCancelerEqualizerConfigurationAttr(Ac49xEchoCancelerEqualizerConfigurationAttr *attr);
void Ac49xSetDefaultSetupDeviceAttr(Ac49xSetupDeviceAttr *attr);

/* ---- firmware download, boot and device set-up ---- */
#define AC49X_IMAGE_HEADER_SIZE 36
/* Two less than AC49X_IMAGE_HEADER_SIZE, so the body begins with the last two bytes counted as
   header. In a 1000-byte image the body is 966 bytes long. */
#define AC49X_IMAGE_BODY_OFFSET 34

/* The fields add up to 51 bytes against 36 for the image header. This is a record of separate
   texts and no overlay, so it cannot be filled by copying the header over it. */
typedef struct {
    char Version[6];
    char Revision[3];
    char Patch[3];
    char PatchNumber[3];
    char Reserved[7];
    char Month[3];
    char Day[3];
    char Year[5];
    char Name[18];
} Ac49xDspDownloadInfo;

typedef struct {
    char MandatoryVersionPrefix[32];
    char SubVersion[32];
    char Date[11];
    char sComments[300];
} Ac49xDriverVersionInfo;

extern const Ac49xDriverVersionInfo ac49xDriverVersionInfo;

/* Set-up step codes of Ac49xSetupDevice. */
#define AC49X_SETUP_OK 0
/* The codes name the step of Ac49xSetupDevice that failed; 2 is not used. They are a separate set
   from the transport error codes, so a 4 from Ac49xSetupDevice means the user-defined tones and
   must not be looked up among the 41xx values. */
#define AC49X_SETUP_DEVICE_CONTROL_REGISTER 1
#define AC49X_SETUP_CALL_PROGRESS 3
#define AC49X_SETUP_USER_DEFINED_TONES 4
#define AC49X_SETUP_AGC 5
#define AC49X_SETUP_EXTENDED 6
#define AC49X_SETUP_OPEN_DEVICE 7
#define AC49X_SETUP_ECHO_CANCELER_EQUALIZER 8

int Ac49xInitDriver(int debug);
void Ac49xResetDriver(void);
/* Returns byte 1 of the boot status word: 1 = the DSP started. */
int Ac49xBoot(int device, const u8 *image, u32 imageSize);
/* Works on the body, which starts at AC49X_IMAGE_BODY_OFFSET, while Ac49xBoot takes the whole
   image with its header. Mind the results as well: Ac49xBoot gives 1 when the DSP started, so a
   test for 0 as success would read it the wrong way round. */
int Ac49xProgramDownLoad(int device, const u8 *body, u32 bodySize);
int Ac49xResetAndRelease(int device);
void Ac49xKernelDownLoad(void);
/* imageSize tells how far the image may be read. There is no return value, so an image too short
   for its header cannot be reported that way. */
void Ac49xGetDspDownloadInfo(Ac49xDspDownloadInfo *info, const u8 *image, u32 imageSize);
void Ac49xGetDriverVersionInfo(Ac49xDriverVersionInfo *destination);
int Ac49xSetupDevice(int device, const Ac49xSetupDeviceAttr *attr);

/* ---- channel configuration and runtime commands ----
 *
 * Attribute records: field paramNN is carried by the commands at the place
 * the command's layout gives; values are cut to the field's width. Where a
 * record holds repeated entries as an array paramNN[], element k is the
 * field numbered NN + k. */

#define AC49X_TEXT_SIZE 64
/* In the arrays of Ac49xSetupChannelAttr sized by this constant, index 0 is the regular channel
   and index 1 the mediated one. */
#define AC49X_CHANNEL_KINDS 2 /* regular, mediated */
#define AC49X_DIRECTIONS 2

/* One record type serves three commands: opening a channel, updating it and configuring a mediated
   channel. Fields are signed 32-bit here even where the packet gives them fewer bits, so range
   checks belong in the caller, before the value is cut. */
typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10, param11, param12, param13, param14, param15;
    s32 param16, param17, param18, param19, param20, param21, param22, param23;
    s32 param24, param25, param26, param27, param28, param29, param30, param31;
    s32 param32, param33, param34, param35, param36, param37, param38, param39;
    s32 param40, param41, param42, param43, param44, param45, param46, param47;
    s32 param48, param49, param50, param51, param52, param53, param54, param55;
    s32 param56, param57, param58, param59, param60, param61, param62, param63;
    s32 param64, param65, param66, param67, param68, param69, param70, param71;
    s32 param72, param73, param74, param75, param76, param77, param78, param79;
    s32 param80, param81, param82, param83, param84, param85, param86, param87;
    s32 param88, param89, param90, param91, param92, param93, param94, param95;
    s32 param96;
} Ac49xChannelConfigurationAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10, param11, param12, param13, param14, param15;
    s32 param16, param17, param18, param19, param20, param21, param22, param23;
    s32 param24, param25, param26, param27, param28, param29, param30, param31;
    s32 param32, param33, param34, param35, param36, param37, param38, param39;
    s32 param40, param41, param42, param43, param44, param45, param46, param47;
    s32 param48, param49, param50, param51, param52, param53, param54, param55;
    s32 param56, param57;
} Ac49xAdvancedChannelConfigurationAttr;

/* Used to activate and to update ATM channels, regular and mediated alike; the close calls take no
   record. */
typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09;
} Ac49xAtmChannelConfigurationAttr;

/* The numbers name fields of the command, not places in memory. Narrow u8 and u16 fields bring
   padding, and param35b stands between param35 and param36, so the record cannot be walked as an
   array of s32. */
typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10;
    u16 param11;
    s32 param12, param13;
    u16 param14;
    s32 param15, param16, param17;
    u8 param18;
    s32 param19, param20, param21, param22, param23, param24, param25, param26;
    s32 param27, param28;
    u16 param29;
    s32 param30;
    /* Must not exceed the 64 bytes of param86. It is a count, so the text needs no terminator to
       be measured. */
    s32 param31;    /* length of the text param86 */
    u8 param32[4];
    u8 param33;
    s32 param34;
    u8 param35;
    u16 param35b;
    s32 param36, param37, param38, param39, param40, param41, param42, param43;
    s32 param44, param45, param46, param47, param48, param49, param50, param51;
    s32 param52, param53, param54, param55, param56, param57, param58, param59;
    s32 param60, param61, param62, param63, param64, param65, param66, param67;
    s32 param68, param69, param70, param71, param72, param73, param74, param75;
    s32 param76, param77, param78, param79, param80, param81, param82, param83;
    s32 param84, param85;
    /* The sixteen numbers from param86 to param101, at 4 bytes each, come to 64 bytes, which is
       AC49X_TEXT_SIZE. The numbering therefore goes on with param102. */
    char param86[AC49X_TEXT_SIZE]; /* takes the room of param86 to param101 */
    s32 param102, param103, param104, param105, param106, param107, param108, param109;
    s32 param110, param111, param112, param113, param114, param115;
} Ac49xRtpChannelConfigurationAttr;

typedef struct {
    s32 param00, param01, param02;
    /* A u8 can say up to 255, but param04 holds 64 bytes; the caller has to keep the length at 64
       or below. */
    u8 param03;                    /* text length */
    char param04[AC49X_TEXT_SIZE]; /* text */
} Ac49xCloseRtpChannelConfigurationAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10;
} Ac49xRtcpXrConfigurationAttr;

typedef struct {
    /* Shows what cutting means: 300 is 0x12C, of which the low 8 bits are carried, so the DSP
       receives 0x2C, that is 44. */
    s32 param00; /* 8 bits carried */
    s32 param01;
} Ac49xRtcpParametersAttr;

#define AC49X_RTCP_APP_DATA_SIZE 64
/* param03 counts 32-bit words and not bytes: 3 announces 12 bytes of param04, and the limit of 16
   words is exactly its 64 bytes. Data whose length is not a multiple of 4 has to be padded by the
   caller. */
typedef struct {
    s32 param00;                       /* flag */
    s32 param01;                       /* subtype */
    u8 param02[4];                     /* name */
    u16 param03;                       /* count of 32-bit data words, at most 16 */
    u8 param04[AC49X_RTCP_APP_DATA_SIZE]; /* data */
} Ac49xRtcpAppAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10, param11, param12, param13;
} Ac49xT38ConfigurationAttr;

/* Field 4 comes in two parts, two single bytes in param04 and a 16-bit value in param04b. Writing
   one part leaves the other as it was, so set both. */
typedef struct {
    s32 param00, param01, param02, param03;
    u8 param04[2];
    u16 param04b;
    s32 param05, param06, param07, param08, param09, param10, param11, param12;
    s32 param13, param14, param15, param16, param17, param18, param19, param20;
    s32 param21, param22, param23;
} Ac49x3WayConferenceConfigurationAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10, param11, param12, param13, param14, param15;
    s32 param16, param17, param18, param19, param20, param21, param22, param23;
    s32 param24, param25, param26, param27, param28, param29, param30, param31;
    s32 param32, param33, param34, param35, param36, param37, param38, param39;
    s32 param40, param41, param42, param43, param44, param45, param46;
} Ac49x3GppUserPlaneInitializationConfigurationAttr;

#define AC49X_AMR_ENTRIES 8
/* param10[0] counts the entries in use, at most 8. Entry e takes four values from param12[4 * e]:
   entry 2 is param12[8] to param12[11], which by the numbering rule above are fields 20 to 23. */
typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09;
    u16 param10[2]; /* entry count, second value */
    u16 param11;
    s32 param12[4 * AC49X_AMR_ENTRIES];
} Ac49xRfc3267AmrInitializationConfigurationAttr;

/* The numbers jump after the byte arrays, from param09 to param15 and from param16 to param73. A
   number does not stand for one byte here, so the rule for repeated entries cannot be used to find
   a byte's field. */
typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08;
    u8 param09[22];
    s32 param15;
    u8 param16[226];
    s32 param73;
} Ac49xPacketCableProtectionConfigurationAttr;

#define AC49X_SRTP_KEY_AREA_SIZE 41
/* 16 bytes more than the 41 of the other format. The two SRTP records differ in this size and in
   nothing else. */
#define AC49X_SRTP_FORMAT1_KEY_AREA_SIZE 57
/* The fields both SRTP formats share; param21 follows in each record. */
#define AC49X_SRTP_PROTECTION_FIELDS \
    s32 param00, param01, param02, param03, param04, param05, param06; \
    u8 param07[3];                                                    \
    s32 param08, param09;                                             \
    u8 param10[3];                                                    \
    s32 param11, param12;                                             \
    u8 param13[4];                                                    \
    u16 param14;                                                      \
    s32 param15, param16, param17, param18, param19, param20

/* The shared fields come from one macro, so they have the same names and offsets in both SRTP
   records, and a change to the macro alters both. It ends without a semicolon, which the record
   supplies. Once filled, the record holds key material: keep it out of log output and clear copies
   that are no longer needed. */
typedef struct {
    AC49X_SRTP_PROTECTION_FIELDS;
    u8 param21[AC49X_SRTP_KEY_AREA_SIZE]; /* master key and salt from byte 0 */
} Ac49xSrtpProtectionConfigurationAttr;

typedef struct {
    AC49X_SRTP_PROTECTION_FIELDS;
    u8 param21[AC49X_SRTP_FORMAT1_KEY_AREA_SIZE];
} Ac49xSrtpProtectionConfiguration_Format1Attr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10, param11, param12, param13, param14, param15;
    s32 param16, param17, param18, param19, param20, param21, param22, param23;
    s32 param24, param25, param26, param27, param28, param29;
} Ac49xCodecConfigurationAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10, param11, param12, param13, param14, param15;
    s32 param16, param17, param18;
} Ac49xAcousticEchoCancelerConfigurationAttr;

typedef struct {
    s32 param00;
    u8 param01[4];
    s32 param02, param03;
    u16 param04[2];
    s32 param05, param06;
} Ac49xRfc3558InitializationConfigurationAttr;

typedef struct {
    s32 param00, param01, param02, param03;
} Ac49xG729EvInitializationConfigurationAttr;

/* From param06 to param21 a group of three bytes and a single value alternate eight times. Group g
   has the number 6 + 2 * g, so the sixth, g = 5, is param16 and its value is param17. */
typedef struct {
    s32 param00, param01, param02, param03;
    u16 param04;
    s32 param05;
    u8 param06[3];
    s32 param07;
    u8 param08[3];
    s32 param09;
    u8 param10[3];
    s32 param11;
    u8 param12[3];
    s32 param13;
    u8 param14[3];
    s32 param15;
    u8 param16[3];
    s32 param17;
    u8 param18[3];
    s32 param19;
    u8 param20[3];
    s32 param21;
} Ac49x3GppIubChannelConfigurationAttr;

typedef struct {
    s32 param00, param01;
} Ac49xUemClipInitializationConfigurationAttr;

typedef struct {
    s32 param00, param01;
} Ac49xG7111InitializationConfigurationAttr;

typedef struct {
    s32 param00, param01, param02, param03;
} Ac49xMicrosoftRtaInitializationConfigurationAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
} Ac49xDataRelayConfigurationAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10, param11, param12, param13, param14, param15;
    s32 param16, param17, param18, param19, param20, param21, param22, param23;
    s32 param24, param25, param26, param27, param28, param29, param30, param31;
    s32 param32, param33, param34, param35, param36, param37, param38;
} Ac49xAdvancedDataRelayConfigurationAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10, param11;
} Ac49xNetworkAcousticEchoSuppressorConfigurationAttr;

typedef struct {
    s32 param00, param01, param02;
} Ac49xSpeexInitializationConfigurationAttr;

/* Everything a channel's commands take, regular and mediated. */
typedef struct {
    /* The regular and mediated channel records are two separate members, this one and
       MediatedChannelConfiguration. The other regular and mediated pairs are arrays indexed by
       channel kind. */
    Ac49xChannelConfigurationAttr ChannelConfiguration;
    Ac49xAdvancedChannelConfigurationAttr AdvancedChannelConfiguration;
    Ac49xAtmChannelConfigurationAttr AtmChannelConfiguration[AC49X_CHANNEL_KINDS];
    Ac49xChannelConfigurationAttr MediatedChannelConfiguration;
    Ac49xRtpChannelConfigurationAttr RtpChannelConfiguration[AC49X_CHANNEL_KINDS];
    Ac49xCloseRtpChannelConfigurationAttr CloseRtpChannelConfiguration[AC49X_CHANNEL_KINDS];
    Ac49xT38ConfigurationAttr T38Configuration[AC49X_CHANNEL_KINDS];
    Ac49x3WayConferenceConfigurationAttr ThreeWayConferenceConfiguration;
    Ac49x3GppUserPlaneInitializationConfigurationAttr ThreeGppUserPlaneInitializationConfiguration[AC49X_CHANNEL_KINDS];
    Ac49xRfc3267AmrInitializationConfigurationAttr Rfc3267AmrInitializationConfiguration;
    /* The first index is the channel kind and the second the direction, so there are four records.
       Setting up one direction leaves the other untouched. */
    Ac49xPacketCableProtectionConfigurationAttr PacketCableProtectionConfiguration[AC49X_CHANNEL_KINDS][AC49X_DIRECTIONS];
    Ac49xSrtpProtectionConfigurationAttr SrtpProtectionConfiguration[AC49X_CHANNEL_KINDS][AC49X_DIRECTIONS];
    Ac49xSrtpProtectionConfiguration_Format1Attr SrtpProtectionConfiguration_Format1[AC49X_CHANNEL_KINDS][AC49X_DIRECTIONS];
    Ac49xCodecConfigurationAttr CodecConfiguration;
    Ac49xAcousticEchoCancelerConfigurationAttr AcousticEchoCancelerConfiguration;
    Ac49xRfc3558InitializationConfigurationAttr Rfc3558InitializationConfiguration;
    Ac49xG729EvInitializationConfigurationAttr G729EvInitializationConfiguration;
    Ac49x3GppIubChannelConfigurationAttr ThreeGppIubChannelConfiguration;
    Ac49xRtcpXrConfigurationAttr RtcpXrConfiguration[AC49X_CHANNEL_KINDS];
    s32 Reserved0; /* 0 */
    Ac49xUemClipInitializationConfigurationAttr UemClipInitializationConfiguration;
    Ac49xG7111InitializationConfigurationAttr G7111InitializationConfiguration;
    Ac49xMicrosoftRtaInitializationConfigurationAttr MicrosoftRtaInitializationConfiguration;
    Ac49xDataRelayConfigurationAttr DataRelayConfiguration;
    Ac49xAdvancedDataRelayConfigurationAttr AdvancedDataRelayConfiguration;
    s32 Reserved1; /* 5 */
    Ac49xNetworkAcousticEchoSuppressorConfigurationAttr NetworkAcousticEchoSuppressorConfiguration;
    Ac49xSpeexInitializationConfigurationAttr SpeexInitializationConfiguration;
} Ac49xSetupChannelAttr;

/* One record for the whole driver, several kilobytes long. What one channel's set-up writes here
   is what the next user finds, so reset the fields that matter before reusing it, the SRTP key
   areas among them. */
extern Ac49xSetupChannelAttr setupChannelAttr;

/* 4-way conference records. */
typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10, param11, param12, param13, param14, param15;
    s32 param16;
} Ac49x4WayConferenceConfigurationAttr;

typedef struct {
    Ac49x4WayConferenceConfigurationAttr Conference;
    s32 Reserved;
} Ac49xSetup4WayConferenceAttr;

typedef struct {
    s32 param00, param01, param02;
} Ac49x4WayConferenceLegConfigurationAttr;

typedef struct {
    Ac49x4WayConferenceLegConfigurationAttr Leg;
    s32 Reserved[3];
} Ac49xSetup4WayConferenceLegAttr;

/* Runtime command records. */
#define AC49X_IBS_DIGITS 30
/* Digit d takes three elements from param05[3 * d]: flag, digit, value. Digit 2 is param05[6] to
   param05[8], which are fields 11 to 13, and the thirtieth digit ends at element 89. */
typedef struct {
    s32 param00, param01, param02, param03, param04;
    s32 param05[3 * AC49X_IBS_DIGITS]; /* per digit: flag, digit, value */
} Ac49xIbsStringAttr;

#define AC49X_EXTENDED_IBS_TONES 6
/* param04 and param05 hold their values as 16-bit halves, low half first: 0x00012345 is { 0x2345,
   0x0001 }. Tone t starts at param07[4 * t], so the second tone is param07[4] to param07[7]. At
   least one tone is required. */
typedef struct {
    s32 param00, param01;
    s32 param02; /* tone entries, 1 to 6 */
    s32 param03;
    u16 param04[2], param05[2]; /* low half first */
    s32 param06;
    s32 param07[4 * AC49X_EXTENDED_IBS_TONES];
} Ac49xExtendedIbsStringAttr;

#define AC49X_EXTENDED_IBS_FORMAT1_DIGITS 40
/* Each digit is a pair with the value before the digit, the other way round from
   Ac49xIbsStringAttr: digit d has its value in param11[2 * d] and the digit itself in param11[2 *
   d + 1]. Here a count of 0 is allowed, unlike in the tone form. */
typedef struct {
    s32 param00, param01;
    s32 param02; /* digits, 0 to 40 */
    s32 param03;
    u16 param04[2], param05[2];
    s32 param06, param07, param08, param09, param10;
    s32 param11[2 * AC49X_EXTENDED_IBS_FORMAT1_DIGITS]; /* per digit: value, digit */
} Ac49xExtendedIbsString_Format1Attr;

typedef struct {
    s32 param00;
} Ac49xIbsGenerationLevelAttr;

/* Caller identification: param00 the FSK settings or the DTMF variant;
 * param02 1 asks for the strict form of some variants. */
typedef struct {
    s32 param00, param01, param02, param03, param04;
} Ac49xCallerIdAttr;

/* type byte, length byte, message bytes */
#define AC49X_CALLER_ID_MESSAGE_SIZE 258
/* Consists of bytes alone, so it has no padding and its size is 258. Length is one byte and
   reaches at most 255, one less than the room in Message. */
typedef struct {
    u8 Type;
    u8 Length;
    u8 Message[AC49X_CALLER_ID_MESSAGE_SIZE - 2];
} Ac49xCallerIdMessage;

/* CAS string: n = param02 entries of seven fields from param04. */
#define AC49X_CAS_STRING_ENTRIES 63
/* Entry e takes seven values from param04[7 * e]: entry 2 starts at element 14, which is field 18.
   The count in param02 must not exceed 63, where the 441 elements end. */
typedef struct {
    s32 param00, param01, param02, param03;
    s32 param04[7 * AC49X_CAS_STRING_ENTRIES];
} Ac49xCasStringAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06;
} Ac49xCasAttr;

/* The 14 bytes taken off are the part of the packet before the data. A record with the full 3198
   bytes therefore fills the command buffer exactly, and a longer fixed part would need a smaller
   limit here. */
#define AC49X_FRAMER_DATA_SIZE (AC49X_COMMAND_PACKET_SIZE - 14)
typedef struct {
    s32 param00;                     /* 8 bits carried */
    u16 param01;                     /* data length */
    u8 param02[AC49X_FRAMER_DATA_SIZE]; /* data */
} Ac49xFramerMessageAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09;
} Ac49xTrunkTestingMeasurementAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10;
} Ac49xBerTestAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10, param11, param12, param13, param14, param15;
    s32 param16, param17, param18, param19, param20, param21, param22, param23;
    s32 param24, param25, param26, param27, param28, param29, param30, param31;
    s32 param32, param33, param34, param35, param36, param37, param38, param39;
    s32 param40, param41, param42, param43, param44, param45, param46, param47;
    s32 param48, param49, param50, param51, param52, param53, param54, param55;
    s32 param56, param57, param58, param59, param60, param61, param62, param63;
    s32 param64, param65, param66, param67, param68, param69, param70, param71;
    s32 param72, param73, param74, param75, param76, param77, param78, param79;
    s32 param80, param81, param82, param83, param84, param85, param86, param87;
    s32 param88, param89, param90;
} Ac49xTandemFreeOperationAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04;
} Ac49xTimeSlotManipulationAttr;

/* Shared by the AMR, 3GPP user plane and G729EV rate commands, so a change to this record reaches
   all of them. */
typedef struct {
    s32 param00, param01, param02, param03;
} Ac49xRateControlAttr;

typedef struct {
    s32 param00, param01, param02;
} Ac49xRfc3558RateModeAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04;
} Ac49xSwitchToModemAttr;

typedef struct {
    s32 param00, param01, param02, param03;
} Ac49xModemRelayEndedAttr;

/* Eight bytes precede the data here, which leaves 3204 of the 3212 bytes. The length in param01
   must stay within that. */
#define AC49X_SSE_DATA_SIZE (AC49X_COMMAND_PACKET_SIZE - 8)
typedef struct {
    s32 param00;
    s32 param01; /* data length */
    u8 param02[AC49X_SSE_DATA_SIZE];
} Ac49xModemRelaySseAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10, param11, param12, param13, param14;
} Ac49xAmdAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05;
} Ac49xMuteCngAttr;

typedef struct {
    s32 param00, param01;
} Ac49xProprietaryRecordAttr;

typedef struct {
    s32 param00, param01, param02;
} Ac49xRecordAttr;

typedef struct {
    s32 param00, param01;
} Ac49xUtopiaStatusRequestAttr;

typedef struct {
    s32 param00;
} Ac49xModuleStatusRequestAttr;

typedef struct {
    s32 param00, param01, param02, param03, param04, param05, param06, param07;
    s32 param08, param09, param10, param11, param12, param13, param14, param15;
    s32 param16, param17, param18, param19, param20, param21, param22, param23;
    s32 param24, param25, param26, param27, param28, param29, param30, param31;
} Ac49xEventsControlAttr;

typedef struct {
    s32 param00, param01;
} Ac49xNtpTimeStampAttr;

typedef struct {
    s32 param00;
} Ac49x4WayConferenceDetailsAttr;

typedef struct {
    s32 param00;
} Ac49xMediaProtectionInfoAttr;

/* Protection test vector: param00 first length (5 bits), param01 selector,
 * param02 second length (11 bits); data copied while the sum is below 1591. */
#define AC49X_PROTECTION_TEST_DATA_SIZE 1590
/* The 5-bit and 11-bit lengths could reach 31 + 2047, far more than param03 holds, so their sum
   decides. With a first length of 16, a second of 1574 gives 1590 and the data is copied; 1575
   gives 1591 and it is not. */
typedef struct {
    s32 param00, param01, param02;
    u8 param03[AC49X_PROTECTION_TEST_DATA_SIZE];
} Ac49xProtectionTestAttr;

/* Serves both Ac49xActivateFaxRelayCommand and Ac49xActivateT38Command; the matching deactivate
   calls take no record. */
typedef struct {
    s32 param00;
} Ac49xFaxRelayAttr;

typedef struct {
    s32 param00;
} Ac49xDeactivateDataRelayAttr;

/* One record for the whole driver, like setupChannelAttr: its contents stay as the last user left
   them. */
extern Ac49xMuteCngAttr muteCngCmdAttr;

/* Defaults. */
void Ac49xSetDefaultChannelConfigurationAttr(Ac49xChannelConfigurationAttr *attr, int mediated);
void Ac49xSetDefaultAdvancedChannelConfigurationAttr(Ac49xAdvancedChannelConfigurationAttr *attr);
void Ac49xSetDefaultAtmChannelConfigurationAttr(Ac49xAtmChannelConfigurationAttr *attr);
void Ac49xSetDefaultRtpChannelConfigurationAttr(Ac49xRtpChannelConfigurationAttr *attr);
void Ac49xSetDefaultCloseRtpChannelConfigurationAttr(Ac49xCloseRtpChannelConfigurationAttr *attr);
void Ac49xSetDefaultRtcpXrConfigurationAttr(Ac49xRtcpXrConfigurationAttr *attr);
void Ac49xSetDefaultT38ConfigurationAttr(Ac49xT38ConfigurationAttr *attr);
void Ac49xSetDefault3WayConferenceConfigurationAttr(Ac49x3WayConferenceConfigurationAttr *attr);
/* One record type serves both channel kinds, so the mediated argument is needed to say which kind
   the defaults are for. */
void Ac49xSetDefault3GppUserPlaneInitializationConfigurationAttr(Ac49x3GppUserPlaneInitializationConfigurationAttr *attr,
                                                                 int mediated);
void Ac49xSetDefaultRfc3267AmrInitializationConfigurationAttr(Ac49xRfc3267AmrInitializationConfigurationAttr *attr);
void Ac49xSetDefaultPacketCableProtectionConfigurationAttr(Ac49xPacketCableProtectionConfigurationAttr *attr);
/* The defaults are made for a given direction, so a record filled for one should not be sent for
   the other without setting its fields again. */
void Ac49xSetDefaultSrtpProtectionConfigurationAttr(Ac49xSrtpProtectionConfigurationAttr *attr, int direction);
void Ac49xSetDefaultSrtpProtectionConfiguration_Format1Attr(Ac49xSrtpProtectionConfiguration_Format1Attr *attr,
                                                            int direction);
void Ac49xSetDefaultCodecConfigurationAttr(Ac49xCodecConfigurationAttr *attr);
void Ac49xSetDefaultAcousticEchoCancelerConfigurationAttr(Ac49xAcousticEchoCancelerConfigurationAttr *attr);
void Ac49xSetDefaultRfc3558InitializationConfigurationAttr(Ac49xRfc3558InitializationConfigurationAttr *attr);
void Ac49xSetDefaultG729EvInitializationConfigurationAttr(Ac49xG729EvInitializationConfigurationAttr *attr);
void Ac49xSetDefault3GppIubChannelConfigurationAttr(Ac49x3GppIubChannelConfigurationAttr *attr);
void Ac49xSetDefaultUemClipInitializationConfigurationAttr(Ac49xUemClipInitializationConfigurationAttr *attr);
void Ac49xSetDefaultG7111InitializationConfigurationAttr(Ac49xG7111InitializationConfigurationAttr *attr);
void Ac49xSetDefaultMicrosoftRtaInitializationConfigurationAttr(Ac49xMicrosoftRtaInitializationConfigurationAttr *attr);
void Ac49xSetDefaultDataRelayConfigurationAttr(Ac49xDataRelayConfigurationAttr *attr);
void Ac49xSetDefaultAdvancedDataRelayConfigurationAttr(Ac49xAdvancedDataRelayConfigurationAttr *attr);
void Ac49xSetDefaultNetworkAcousticEchoSuppressorConfigurationAttr(
    Ac49xNetworkAcousticEchoSuppressorConfigurationAttr *attr);
void Ac49xSetDefaultSpeexInitializationConfigurationAttr(Ac49xSpeexInitializationConfigurationAttr *attr);
void Ac49xSetDefaultSetupChannelAttr(Ac49xSetupChannelAttr *attr);
void Ac49xSetDefault4WayConferenceConfigurationAttr(Ac49x4WayConferenceConfigurationAttr *attr);
void Ac49xSetDefaultSetup4WayConferenceAttr(Ac49xSetup4WayConferenceAttr *attr);
void Ac49xSetDefault4WayConferenceLegConfigurationAttr(Ac49x4WayConferenceLegConfigurationAttr *attr);
void Ac49xSetDefaultSetup4WayConferenceLegAttr(Ac49xSetup4WayConferenceLegAttr *attr);

/* Channel configuration (category 1). */
int Ac49xOpenChannelConfiguration(int device, int channel, const Ac49xChannelConfigurationAttr *attr);
/* Takes the same record as the open call, so a caller can keep the record it opened the channel
   with, change single fields and send the whole again. */
int Ac49xUpdateChannelConfiguration(int device, int channel, const Ac49xChannelConfigurationAttr *attr);
int Ac49xMediatedChannelConfiguration(int device, int channel, const Ac49xChannelConfigurationAttr *attr);
int Ac49xAdvancedChannelConfiguration(int device, int channel, const Ac49xAdvancedChannelConfigurationAttr *attr);
int Ac49xCloseChannelConfiguration(int device, int channel);

/* RTP and RTCP. */
int Ac49xActivateRegularRtpChannelConfiguration(int device, int channel, const Ac49xRtpChannelConfigurationAttr *attr);
int Ac49xUpdateRegularRtpChannelConfiguration(int device, int channel, const Ac49xRtpChannelConfigurationAttr *attr);
int Ac49xCloseRegularRtpChannelConfiguration(int device, int channel,
                                             const Ac49xCloseRtpChannelConfigurationAttr *attr);
/* The mediated calls take the same record types as the regular ones. The compiler therefore cannot
   notice a record meant for the other kind, and the caller has to keep them apart. */
int Ac49xActivateMediatedRtpChannelConfiguration(int device, int channel, const Ac49xRtpChannelConfigurationAttr *attr);
int Ac49xUpdateMediatedRtpChannelConfiguration(int device, int channel, const Ac49xRtpChannelConfigurationAttr *attr);
int Ac49xCloseMediatedRtpChannelConfiguration(int device, int channel,
                                              const Ac49xCloseRtpChannelConfigurationAttr *attr);
int Ac49xRegularChannelRtcpXrConfiguration(int device, int channel, const Ac49xRtcpXrConfigurationAttr *attr);
int Ac49xMediatedChannelRtcpXrConfiguration(int device, int channel, const Ac49xRtcpXrConfigurationAttr *attr);
/* There is no output parameter: the return value tells how the request went and not what the
   values are. The same holds for the RTCP XR statistics requests further down. */
int Ac49xGetRegularRtcpParameters(int device, int channel);
int Ac49xGetMediatedRtcpParameters(int device, int channel);
int Ac49xSetRegularRtcpParameters(int device, int channel, const Ac49xRtcpParametersAttr *attr);
int Ac49xSetMediatedRtcpParameters(int device, int channel, const Ac49xRtcpParametersAttr *attr);
int Ac49xSendRegularRtcpAppCommand(int device, int channel, const Ac49xRtcpAppAttr *attr);
int Ac49xSendMediatedRtcpAppCommand(int device, int channel, const Ac49xRtcpAppAttr *attr);
int Ac49xGetRegularChannelRtcpXrMarkovModelStatisticsCommand(int device, int channel);
int Ac49xGetMediatedChannelRtcpXrMarkovModelStatisticsCommand(int device, int channel);
int Ac49xGetRegularChannelRtcpXrVoiceQualityStatisticsCommand(int device, int channel);
int Ac49xGetMediatedChannelRtcpXrVoiceQualityStatisticsCommand(int device, int channel);

/* Media protection. */
int Ac49xRegularChannelSrtpProtectionConfiguration(int device, int channel,
                                                   const Ac49xSrtpProtectionConfigurationAttr *attr);
/* A further command that carries keys needs its opcode added to IsProtectionCommand in
   AcDrvUtil.c. FlushPacketToNet skips just the opcodes listed there, so the new packet would
   otherwise be queued for the debug host, keys included, while recording is on. */
int Ac49xMediatedChannelSrtpProtectionConfiguration(int device, int channel,
                                                    const Ac49xSrtpProtectionConfigurationAttr *attr);
int Ac49xUpdateRegularChannelSrtpProtectionConfiguration(int device, int channel,
                                                         const Ac49xSrtpProtectionConfigurationAttr *attr);
int Ac49xUpdateMediatedChannelSrtpProtectionConfiguration(int device, int channel,
                                                          const Ac49xSrtpProtectionConfigurationAttr *attr);
/* The _Format1 calls take the record with the 57-byte key area. The two record types are distinct,
   so the compiler reports a mix-up even though their leading fields are the same. */
int Ac49xRegularChannelSrtpProtectionConfiguration_Format1(int device, int channel,
                                                           const Ac49xSrtpProtectionConfiguration_Format1Attr *attr);
int Ac49xMediatedChannelSrtpProtectionConfiguration_Format1(int device, int channel,
                                                            const Ac49xSrtpProtectionConfiguration_Format1Attr *attr);
int Ac49xUpdateRegularChannelSrtpProtectionConfiguration_Format1(
    int device, int channel, const Ac49xSrtpProtectionConfiguration_Format1Attr *attr);
int Ac49xUpdateMediatedChannelSrtpProtectionConfiguration_Format1(
    int device, int channel, const Ac49xSrtpProtectionConfiguration_Format1Attr *attr);
int Ac49xRegularChannelPacketCableProtectionConfiguration(int device, int channel,
                                                          const Ac49xPacketCableProtectionConfigurationAttr *attr);
int Ac49xMediatedChannelPacketCableProtectionConfiguration(int device, int channel,
                                                           const Ac49xPacketCableProtectionConfigurationAttr *attr);
int Ac49xGetRegularChannelMediaProtectionInfo(int device, int channel, const Ac49xMediaProtectionInfoAttr *attr);
int Ac49xGetMediatedChannelMediaProtectionInfo(int device, int channel, const Ac49xMediaProtectionInfoAttr *attr);
int Ac49xProtectionTestCommand(int device, int channel, const Ac49xProtectionTestAttr *attr);

/* Coders and voice enhancement. */
int Ac49xCodecConfiguration(int device, int channel, const Ac49xCodecConfigurationAttr *attr);
int Ac49xAcousticEchoCancelerConfiguration(int device, int channel,
                                           const Ac49xAcousticEchoCancelerConfigurationAttr *attr);
int Ac49xNetworkAcousticEchoSuppressorConfiguration(int device, int channel,
                                                    const Ac49xNetworkAcousticEchoSuppressorConfigurationAttr *attr);
int Ac49xRfc3558InitializationConfiguration(int device, int channel,
                                            const Ac49xRfc3558InitializationConfigurationAttr *attr);
int Ac49xG729EvInitializationConfiguration(int device, int channel,
                                           const Ac49xG729EvInitializationConfigurationAttr *attr);
int Ac49xG7111InitializationConfiguration(int device, int channel,
                                          const Ac49xG7111InitializationConfigurationAttr *attr);
int Ac49xMicrosoftRtaInitializationConfiguration(int device, int channel,
                                                 const Ac49xMicrosoftRtaInitializationConfigurationAttr *attr);
int Ac49xSpeexInitializationConfiguration(int device, int channel,
                                          const Ac49xSpeexInitializationConfigurationAttr *attr);
int Ac49xUemClipInitializationConfiguration(int device, int channel,
                                            const Ac49xUemClipInitializationConfigurationAttr *attr);
int Ac49xRfc3267AmrInitializationConfiguration(int device, int channel,
                                               const Ac49xRfc3267AmrInitializationConfigurationAttr *attr);
int Ac49xRegularChannel3GppUserPlaneInitializationConfiguration(
    int device, int channel, const Ac49x3GppUserPlaneInitializationConfigurationAttr *attr);
int Ac49xMediatedChannel3GppUserPlaneInitializationConfiguration(
    int device, int channel, const Ac49x3GppUserPlaneInitializationConfigurationAttr *attr);
int Ac49x3GppUserPlaneInitializationConfiguration(int device, int channel,
                                                  const Ac49x3GppUserPlaneInitializationConfigurationAttr *attr);

/* Conferences. */
int Ac49xActivateOrDeactivate3WayConferenceConfiguration(int device, int channel,
                                                         const Ac49x3WayConferenceConfigurationAttr *attr);
/* A conference is opened, updated and closed on the device without naming a channel; channels join
   and leave it as legs through the two calls that follow. */
int Ac49xOpen4WayConferenceConfiguration(int device, const Ac49x4WayConferenceConfigurationAttr *attr);
int Ac49xUpdate4WayConferenceConfiguration(int device, const Ac49x4WayConferenceConfigurationAttr *attr);
int Ac49xClose4WayConferenceConfiguration(int device, const Ac49x4WayConferenceConfigurationAttr *attr);
int Ac49xAdd4WayConferenceLegConfiguration(int device, int channel,
                                           const Ac49x4WayConferenceLegConfigurationAttr *attr);
int Ac49xRemove4WayConferenceLegConfiguration(int device, int channel,
                                              const Ac49x4WayConferenceLegConfigurationAttr *attr);

/* ATM, 3GPP IuB, T.38 and data relay. */
int Ac49xActivateRegularAtmChannelConfiguration(int device, int channel, const Ac49xAtmChannelConfigurationAttr *attr);
int Ac49xUpdateRegularAtmChannelConfiguration(int device, int channel, const Ac49xAtmChannelConfigurationAttr *attr);
int Ac49xCloseRegularAtmChannelConfiguration(int device, int channel);
int Ac49xActivateMediatedAtmChannelConfiguration(int device, int channel, const Ac49xAtmChannelConfigurationAttr *attr);
int Ac49xUpdateMediatedAtmChannelConfiguration(int device, int channel, const Ac49xAtmChannelConfigurationAttr *attr);
int Ac49xCloseMediatedAtmChannelConfiguration(int device, int channel);
int Ac49xActivateAtmChannelConfiguration(int device, int channel, const Ac49xAtmChannelConfigurationAttr *attr);
int Ac49xUpdateAtmChannelConfiguration(int device, int channel, const Ac49xAtmChannelConfigurationAttr *attr);
int Ac49xCloseAtmChannelConfiguration(int device, int channel);
int Ac49xActivate3GppIubChannelConfiguration(int device, int channel, const Ac49x3GppIubChannelConfigurationAttr *attr);
int Ac49xUpdate3GppIubChannelConfiguration(int device, int channel, const Ac49x3GppIubChannelConfigurationAttr *attr);
int Ac49xClose3GppIubChannel(int device, int channel);
int Ac49xT38ChannelConfiguration(int device, int channel, const Ac49xT38ConfigurationAttr *attr);
int Ac49xMediatedT38ChannelConfiguration(int device, int channel, const Ac49xT38ConfigurationAttr *attr);
int Ac49xActivateFaxRelayCommand(int device, int channel, const Ac49xFaxRelayAttr *attr);
int Ac49xDeactivateFaxRelayCommand(int device, int channel);
int Ac49xActivateT38Command(int device, int channel, const Ac49xFaxRelayAttr *attr);
int Ac49xDeactivateT38Command(int device, int channel);
int Ac49xActivateDataRelayConfiguration(int device, int channel, const Ac49xDataRelayConfigurationAttr *attr);
int Ac49xUpdateDataRelayConfiguration(int device, int channel, const Ac49xDataRelayConfigurationAttr *attr);
int Ac49xDeactivateDataRelayConfiguration(int device, int channel, const Ac49xDeactivateDataRelayAttr *attr);
int Ac49xAdvancedDataRelayConfiguration(int device, int channel, const Ac49xAdvancedDataRelayConfigurationAttr *attr);

/* Runtime commands (category 3 unless stated). */
int Ac49xSendIbsString(int device, int channel, const Ac49xIbsStringAttr *attr);
int Ac49xSendIbsStop(int device, int channel);
int Ac49xSendExtendedIbsString(int device, int channel, const Ac49xExtendedIbsStringAttr *attr);
int Ac49xSendExtendedIbsString_Format0(int device, int channel, const Ac49xExtendedIbsStringAttr *attr);
int Ac49xSendExtendedIbsString_Format1(int device, int channel, const Ac49xExtendedIbsString_Format1Attr *attr);
int Ac49xUpdateIbsGenerationLevelCommand(int device, int channel, const Ac49xIbsGenerationLevelAttr *attr);
/* Settings and message are separate records, so the same message can be sent with other FSK or
   DTMF settings. The message's length comes from its own Length byte, as there is no length
   argument. */
int Ac49xSendCallerIdMessage(int device, int channel, const Ac49xCallerIdAttr *attr,
                             const Ac49xCallerIdMessage *message);
int Ac49xSendCallerIdStop(int device, int channel);
/* Playback and record go on the network ring. */
int Ac49xPlaybackTdmStart(int device, int channel, int value, int flag);
/* Being on the network ring, playback and record packets take up its 48 slots and its sequence
   numbers, not those of the host ring. */
int Ac49xPlaybackNetworkStart(int device, int channel, int value, int flag);
int Ac49xPlaybackPlaySilence(int device, int channel, int duration);
int Ac49xPlaybackEnd(int device, int channel);
int Ac49xPlaybackPlayVoice(int device, int channel, const u8 *data, int length);
int Ac49xRecordCommand(int device, int channel, const Ac49xRecordAttr *attr);
int Ac49xSendCasString(int device, int channel, const Ac49xCasStringAttr *attr);
int Ac49xSendCas(int device, int channel, const Ac49xCasAttr *attr);
/* Framer commands: the record, or with attr NULL the caller's prepared
 * packet (length 14 + its data length) on the ring `network` names. */
int Ac49xSendHdlcFramerMessage(int device, int channel, const Ac49xFramerMessageAttr *attr, u8 *prepared,
                               int network);
/* Chooses its source as Ac49xSendHdlcFramerMessage does: prepared matters when attr is NULL and
   must then hold the whole packet, 114 bytes for 100 bytes of data. It is not const, so do not
   count on its contents staying unchanged. */
int Ac49xSs7Mtp1Command(int device, int channel, const Ac49xFramerMessageAttr *attr, u8 *prepared, int network);
int Ac49xDuaFramerCommand(int device, int channel, const Ac49xFramerMessageAttr *attr, u8 *prepared, int network);
int Ac49xStartTrunkTestingMeasurement(int device, int channel, const Ac49xTrunkTestingMeasurementAttr *attr);
int Ac49xStartBerTest(int device, int channel, const Ac49xBerTestAttr *attr);
int Ac49xTandemFreeOperationCommand(int device, int channel, const Ac49xTandemFreeOperationAttr *attr);
int Ac49xResetSerialPort(int device);
/* Has no channel argument, unlike its neighbours, so the record alone has to say what the command
   applies to. */
int Ac49xTimeSlotManipulationCommand(int device, const Ac49xTimeSlotManipulationAttr *attr);
int Ac49xGetLastCasDetectionCommand(int device, int channel);
int Ac49xSetRfc3267AmrRateControl(int device, int channel, const Ac49xRateControlAttr *attr);
int Ac49xRegularChannelSet3GppUserPlaneRateControl(int device, int channel, const Ac49xRateControlAttr *attr);
int Ac49xMediatedChannelSet3GppUserPlaneRateControl(int device, int channel, const Ac49xRateControlAttr *attr);
int Ac49xSet3GppUserPlaneRateControl(int device, int channel, const Ac49xRateControlAttr *attr);
int Ac49xRegularChannelGet3GppStatistics(int device, int channel);
int Ac49xMediatedChannelGet3GppStatistics(int device, int channel);
int Ac49xGet3GppStatistics(int device, int channel);
int Ac49xSetRfc3558RateMode(int device, int channel, const Ac49xRfc3558RateModeAttr *attr);
int Ac49xSetG729EvRateControl(int device, int channel, const Ac49xRateControlAttr *attr);
int Ac49xSwitchToModemCommand(int device, int channel, const Ac49xSwitchToModemAttr *attr);
int Ac49xModemRelayEndedCommand(int device, int channel, const Ac49xModemRelayEndedAttr *attr);
int Ac49xModemRelaySseCommand(int device, int channel, const Ac49xModemRelaySseAttr *attr);
int Ac49xAmdCommand(int device, int channel, const Ac49xAmdAttr *attr);
int Ac49xMuteCngCommand(int device, int channel, const Ac49xMuteCngAttr *attr);
int Ac49xProprietaryRecordCommand(int device, int channel, const Ac49xProprietaryRecordAttr *attr);
int Ac49xUtopiaStatusRequest(int device, const Ac49xUtopiaStatusRequestAttr *attr);
int Ac49xModuleStatusRequest(int device, int channel, const Ac49xModuleStatusRequestAttr *attr);
int Ac49xEventsControlCommand(int device, const Ac49xEventsControlAttr *attr);
int Ac49xNtpTimeStampCommand(int device, const Ac49xNtpTimeStampAttr *attr);
/* The caller's whole 22-byte packet; only byte 5 is set. */
int Ac49xVideoAudioSyncCommand(int device, int channel, u8 *packet);
/* A result of 0 means that the request went out, not that the status is there, since nothing is
   handed back through the arguments. */
int Ac49xGet3GppIubStatus(int device, int channel);
int Ac49xGet4WayConferenceStatusCommand(int device);
int Ac49xGet4WayConferenceDetailsCommand(int device, const Ac49x4WayConferenceDetailsAttr *attr);
/* The number cannot come back through the return value, which is 0 or an error code as elsewhere;
   the call just asks for it. */
int Ac49xGetRandomNumberCommand(int device);

#ifdef __cplusplus
}
#endif

#endif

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

#define AC49X_NUMBER_OF_DEVICES 1

/* ---- board registers (uncached addresses) ---- */
#define AC49X_REG_DSP_RESET 0xA5080000UL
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
#define AC49X_HOST_RX_AREA 0x26490UL
#define AC49X_HOST_TX_RING 0x26A90UL
#define AC49X_HOST_RX_RING 0x26B18UL
#define AC49X_NET_TX_AREA 0x26BA0UL
#define AC49X_NET_RX_AREA 0x274A0UL
#define AC49X_NET_TX_RING 0x27DA0UL
#define AC49X_NET_RX_RING 0x27E60UL
#define AC49X_NET_AREA_END 0x27DA0UL
#define AC49X_HOST_RING_SLOTS 34
#define AC49X_NET_RING_SLOTS 48
#define AC49X_HOST_AREA_SIZE 1536
#define AC49X_NET_AREA_SIZE 2304
#define AC49X_DEVICE_CONTROL_REGISTER 0x27F20UL
#define AC49X_BOOT_STATUS 0x27F28UL

/* Host-control registers and areas. */
#define AC49X_HCRF_COMMAND_REGISTER 0x709CUL
#define AC49X_HCRF_STATUS_REGISTER 0x70A0UL
#define AC49X_HCRF_RESPONSE_DATA 0x70A4UL
#define AC49X_HCRF_INTERRUPT_ENTRY 0x3F10UL
#define AC49X_HCRF_CPU_REGISTERS_SIZE 192
#define AC49X_HCRF_TRACE_BUFFER_SIZE 168

/* ---- transport error codes ---- */
#define TX_BUFFER_DESCRIPTOR_FULL_ERR 4113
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
#define SYS_ERR_RX_TX_HOST_AND_NETWORK_OVERRUN 4
#define SYS_ERR_OPEN_DEVICE_PARAMETERS 5

typedef enum {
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
#define AC49X_STATUS_GENERAL_EVENT 1
#define AC49X_STATUS_IBS_EVENT 2
#define AC49X_STATUS_PACKETIZER_EVENT 8
#define AC49X_STATUS_SYNC 10

#define AC49X_HEADER_MARKER 0xA0
#define AC49X_PACKET_HEADER_SIZE 4
#define AC49X_COMMAND_HEADER_SIZE 6
/* Size of the shared command buffer `Packet`. */
#define AC49X_COMMAND_PACKET_SIZE 3212

/* ---- board layer ---- */
extern unsigned long ac49xUserDef_HpiPhysicalAddress[AC49X_NUMBER_OF_DEVICES];

void Ac49xUserDef_DelayForHostResponse(void);
void Ac49xUserDef_DelayForDeviceResponse(void);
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
void ReadRegister(unsigned long physicalAddress, u32 *destination);
void WriteRegister(unsigned long physicalAddress, u32 value);
void ReadPrcrRegister(u32 *destination);
void WritePrcrRegister(u32 value);
void ReadPdcrRegister(u32 *destination);
void WritePdcrRegister(u32 value);

/* ---- host port and host-control registers ---- */
typedef struct {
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
    u32 PacketSize;
    u32 HeaderFlagA;        /* header byte 0 bit 4 (bit 0 used) */
    u32 NetworkPacketFlag;  /* header byte 2 bit 7 (bit 0 used) */
    u32 BdIndex;            /* out: slot where a failed transmission stopped */
} Ac49xTxPacketParams;

typedef struct {
    u32 Device;
    u32 TransferMedium;     /* 0 host ring, non-zero network ring */
    s32 Channel;            /* out: -1 when nothing was taken */
    u32 Protocol;           /* out */
    u32 BdIndex;            /* out: slot that was read */
    u8 *pInPacket;          /* in: at least the ring's receive area size */
    u32 PacketSize;         /* out: header included */
    u32 PayloadSize;        /* out: PacketSize - 4 */
    u32 PacketOffset;       /* out: byte offset on the host port */
} Ac49xRxPacketParams;

typedef int (*Ac49xPacketRecordingObserver_t)(int device, const u8 *packet, int length, int direction);
typedef struct {
    void (*Initialize)(void);
    void (*Finalize)(void);
    int (*Add)(int device, const u8 *packet, int length, int direction);
    Ac49xPacketRecordingObserver_t Observer;
} Ac49xPacketRecording_t;

extern Ac49xPacketRecording_t _49xPacketRecording;
extern u32 ac49xHostBufferDescriptorCurrentIndex[AC49X_NUMBER_OF_DEVICES][2];    /* [tx, rx] */
extern u32 ac49xNetworkBufferDescriptorCurrentIndex[AC49X_NUMBER_OF_DEVICES][2]; /* [tx, rx] */
extern u32 ac49xTxHostPacketSequenceNumber[AC49X_NUMBER_OF_DEVICES];
extern u32 ac49xRxHostPacketSequenceNumber[AC49X_NUMBER_OF_DEVICES];
extern u32 ac49xTxNetworkPacketSequenceNumber[AC49X_NUMBER_OF_DEVICES];
extern u32 ac49xRxNetworkPacketSequenceNumber[AC49X_NUMBER_OF_DEVICES];
/* Shared command buffer; hold the command section while using it. */
extern u8 Packet[AC49X_COMMAND_PACKET_SIZE];

int Ac49xTransmitPacket(Ac49xTxPacketParams *params);
int Ac49xReceivePacket(Ac49xRxPacketParams *params);
int Ac49xReleaseRxPacket(int device, u32 index, int network);
int Ac49xCheckRxPacketReady(int device, int network);
void Ac49xResetBufferDescriptors(void);
void Ac49xResetDeviceBufferDescriptors(int device);
void Ac49xSetDebugMode(int flag);
void Ac49xInitializePacketRecording(Ac49xPacketRecordingObserver_t observer);

/* ---- device configuration ---- */
#define AC49X_CALL_PROGRESS_SIGNALS 32
#define AC49X_CALL_PROGRESS_SIGNAL_FIELDS 24
#define AC49X_USER_DEFINED_TONES 32
#define AC49X_USER_DEFINED_TONE_FIELDS 9
#define AC49X_AGC_FIELDS 7
#define AC49X_EXTENDED_FIELDS 37
#define AC49X_OPEN_DEVICE_MAX_CHANNELS 256
#define AC49X_OPEN_DEVICE_FORMAT0_FIELDS (39 + 2 * AC49X_OPEN_DEVICE_MAX_CHANNELS)
#define AC49X_OPEN_DEVICE_FORMAT1_FIELDS (41 + 3 * AC49X_OPEN_DEVICE_MAX_CHANNELS)
#define AC49X_EQUALIZER_SETS 4
#define AC49X_EQUALIZER_COEFFICIENTS 128

/* Field n of a record is param[n] (entries: their own param[k]). */
typedef struct {
    u32 param[AC49X_CALL_PROGRESS_SIGNAL_FIELDS];
} Ac49xCallProgressSignalAttr;

typedef struct {
    u32 param00;  /* signal count */
    u32 param01;
    Ac49xCallProgressSignalAttr Signal[AC49X_CALL_PROGRESS_SIGNALS];
} Ac49xCallProgressDeviceConfigurationAttr;

typedef struct {
    u32 param[AC49X_USER_DEFINED_TONE_FIELDS];
} Ac49xUserDefinedToneAttr;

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

typedef struct {
    u32 Count;
    s16 Coefficient[AC49X_EQUALIZER_COEFFICIENTS];
} Ac49xEqualizerSetAttr;

typedef struct {
    u32 param00;  /* equalizer index */
    Ac49xEqualizerSetAttr Set[AC49X_EQUALIZER_SETS];
} Ac49xEchoCancelerEqualizerConfigurationAttr;

typedef struct {
    Ac49xDeviceControlRegisterAttr DeviceControlRegister;
    Ac49xCallProgressDeviceConfigurationAttr CallProgress;
    Ac49xUserDefinedTonesDeviceConfigurationAttr UserDefinedTones;
    Ac49xAgcDeviceConfigurationAttr Agc;
    Ac49xExtendedDeviceConfigurationAttr Extended;
    u32 OpenDeviceFormat;  /* 0 or 1 */
    Ac49xOpenDeviceConfigurationAttr OpenDevice;
    Ac49xOpenDeviceConfigurationFormat1Attr OpenDeviceFormat1;
    Ac49xEchoCancelerEqualizerConfigurationAttr EchoCancelerEqualizer[2];
} Ac49xSetupDeviceAttr;

int Ac49xCallProgressDeviceConfiguration(int device, const Ac49xCallProgressDeviceConfigurationAttr *attr);
int Ac49xUserDefinedTonesDeviceConfiguration(int device, const Ac49xUserDefinedTonesDeviceConfigurationAttr *attr);
int Ac49xAgcDeviceConfiguration(int device, const Ac49xAgcDeviceConfigurationAttr *attr);
int Ac49xExtendedDeviceConfiguration(int device, const Ac49xExtendedDeviceConfigurationAttr *attr);
int Ac49xOpenDeviceConfiguration(int device, const Ac49xOpenDeviceConfigurationAttr *attr);
int Ac49xOpenDeviceConfiguration_Format0(int device, const Ac49xOpenDeviceConfigurationAttr *attr);
int Ac49xOpenDeviceConfiguration_Format1(int device, const Ac49xOpenDeviceConfigurationFormat1Attr *attr);
int Ac49xEchoCancelerEqualizerConfiguration(int device, const Ac49xEchoCancelerEqualizerConfigurationAttr *attr);
int Ac49xCheckInitStateConfigurationEcho(int device, const u8 *sent, int length);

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
#define AC49X_IMAGE_BODY_OFFSET 34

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
int Ac49xProgramDownLoad(int device, const u8 *body, u32 bodySize);
int Ac49xResetAndRelease(int device);
void Ac49xKernelDownLoad(void);
void Ac49xGetDspDownloadInfo(Ac49xDspDownloadInfo *info, const u8 *image, u32 imageSize);
void Ac49xGetDriverVersionInfo(Ac49xDriverVersionInfo *destination);
int Ac49xSetupDevice(int device, const Ac49xSetupDeviceAttr *attr);

#ifdef __cplusplus
}
#endif

#endif

/* Upper half of the DSP driver: the device file's state shared by the
 * device, the 10 ms timer, the channel layer, the packet pump and the
 * utilities. */
#ifndef DSPDRV_ACDRV_H
#define DSPDRV_ACDRV_H

#include <linux/types.h>
#include <linux/fs.h>
#include <linux/wait.h>
#include <asm/semaphore.h>

#include "common/DspCmd.h"
#include "dspdrv/Ac49x.h"

#define AC_DRV_NUM_CHANNELS 24
#define AC_DRV_LAYER_CHANNELS 2
#define AC_DRV_CLIENT_NAME_LEN 25
#define AC_DRV_NO_DIGIT 0xFF

#define AC_CHNL_CLOSED 0
#define AC_CHNL_PCM 1
#define AC_CHNL_RTP 2

#define AC_PLAY_REPEAT 0
#define AC_PLAY_ONCE 1
#define AC_PLAY_ENDED 2

/* Ticks without a host-event read or a DSP sync before the watchdogs act. */
#define AC_WATCHDOG_TICKS 3000

/* Packet recording ring. */
#define AC_REC_SLOTS 15
#define AC_REC_SLOT_DATA 1500
#define AC_REC_HEADER 16
#define AC_REC_PORT 50000

typedef struct {
    u8 imageLoaded;
    char clientName[AC_DRV_CLIENT_NAME_LEN];
    u16 setupValue;
    u16 syncCount;
    u8 runFlag;
    u8 dspFailPending;
    u8 filePlayEnded;
    wait_queue_head_t readWait;
    u32 wakeFlag;
    u8 headsetFlag;
    u8 keyToneFlag;
    u8 toneBlockFlag;
} AcDeviceInfo_t;

typedef struct {
    u32 state;
    u32 dtmfMode;
    u8 lastNwDigit;
} AcChnlInfo_t;

typedef struct {
    u8 agc;
    u8 agcFlag;
    u8 inputGain;
    u8 outputGain;
    u8 jitter; /* the fifth open-channel value */
} AcOpenChnlCnfgPara_t;

typedef struct {
    u8 ecAgn;
    u8 ecNem;
    u8 nlpThreshold;
    u8 ecHpf;
    u8 aec;
} AcAdvanceChnlCnfgPara_t;

typedef struct {
    u8 ecCombination;
    u8 hd;
    u32 CommandIndex;
} AcAecCnfgPara_t;

typedef struct {
    u8 speakerGain;
    u8 adcGain;
    u8 dacGain; /* the third value */
} AcCodecCnfgPara_t;

extern AcDeviceInfo_t deviceInfo;
extern AcChnlInfo_t chnlInfo[AC_DRV_NUM_CHANNELS];
extern AcOpenChnlCnfgPara_t openChnlCnfgPara;
extern AcAdvanceChnlCnfgPara_t advanceChnlCnfgPara;
extern AcAecCnfgPara_t aecCnfgPara;
extern AcCodecCnfgPara_t codecCnfgPara;
extern AcDebugCmd_t acDebug;
extern AcRtpCmd_t acActivOrUpdateRtp;
extern AcSpeechPathCmd_t acSpeechPath;
extern u32 acSpeechPathValue;
extern u16 applPollCount;

/* Guards the device state, channel records and file play state between
 * write, read and the work items. */
extern struct semaphore acDrvSem;

/* File play state. */
extern u8 *pFilePlayBuff;
extern u16 filePlaySize;
extern u16 filePlayOffset;
extern u32 filePlayMode;
extern u8 filePlayStarted;
extern u8 filePlayChnl;

/* Device file (AcDrv.c). */
void SoftResetDsp(void);
void CloseDspTask(void);
void CodecSetup(int chnl, u32 path, int gain);
void AecSetup(int chnl);
void EndFilePlay(int chnl);

/* Channel layer (AcDrvChnl.c): 1 success, 0 failure. */
int OpenVoPPDefaultPCMChnl(int chnl);
int OpenVoPPConfigPCMChnl(const AcRtpCmd_t *rtp);
int UpdateVoPPConfigPCMChnl(const AcRtpCmd_t *rtp);
int ClosePCMChnl(int chnl);
int CloseVoPPNWChnl(int chnl);
int GenerateCPT(int chnl, u8 toneType, u32 toneArg);
int StopTone(int chnl);
int GenerateDtmf(const AcDtmfCmd_t *dtmf);
int ActiveVoPPConfigNWChnl(const AcRtpCmd_t *rtp);
int UpdateVoPPConfigNWChnl(const AcRtpCmd_t *rtp);
int SetVoPPSrtpConfigChnl(const AcRtpCmd_t *rtp);
void SetChnlState(int chnl, u32 state);
void setVoPPConfigPCMPara(const AcRtpCmd_t *rtp, Ac49xChannelConfigurationAttr *attr);
void setVoPPConfigNWPara(const AcRtpCmd_t *rtp, Ac49xRtpChannelConfigurationAttr *attr);

/* Packet pump (AcDrvPump.c). */
int ProcWriteVoPPNw(const AcNetworkPktCmd_t *rec);
int ProcPollVoPPNw(struct file *filp, AcNetworkPktReq_t __user *req);
int ProcVoPPPollHost(AcHostEventReq_t __user *req);
int kvAc490ReceivePacket(Ac49xRxPacketParams *rx, int *empty);
int ServePlaybackRequest(int chnl, const u8 *pkt, int length);
extern unsigned long acDroppedPackets;

/* Utilities and recording (AcDrvUtil.c). */
u32 GetAC49xCoder(u32 coderIndex);
const char *GetVoPPProtocolName(u16 code);
const char *GetVoPPPacketCategoryName(u16 code);
const char *GetVoPPSysErrorName(u16 code);
const char *GetVoPPGenEventName(u16 code);
const char *GetVoPPPacketizerEventName(u16 code);
const char *GetVoPPDeviceStatus(u16 code);
const char *GetVoPPVoiceGain(u16 code);
const char *GetVoPPEchoCancelerLength(u16 code);
u8 GetDtmfChar(u16 code);
u8 GetDtmfInt(u8 c);
int FlushPacketToNet(int device, const u8 *packet, int length, int direction);
void storePackerRecording(const u8 *data, int length);
void sendPackerRecording(const u8 *data, int length);
void ClearPacketRecording(void);
/* Copies the ring out and empties it; returns the datagram count. */
int TakePacketRecording(u8 *out, int *lengths);
int PacketRecordingPending(void);
int PacketRecordingInit(void);
void PacketRecordingExit(void);
void SetRecordingVersion(u32 version, u32 subVersion);
void DebugSettingsChanged(void);

#endif

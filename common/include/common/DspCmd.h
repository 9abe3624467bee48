/* Command records and read requests of the DSP driver device /dev/kvAcDrv.
 * One write carries one record; the first byte is the command code, the
 * second the DSP channel where one is concerned. Multi-byte fields are
 * little-endian; bytes not named here are written as zero.
 * Fields that carry an address in the caller's memory are pointer-width;
 * on the board (32-bit) every record has the size given beside it. */
#ifndef COMMON_DSPCMD_H
#define COMMON_DSPCMD_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define DSPCMD_STATIC_ASSERT static_assert
#else
#define DSPCMD_STATIC_ASSERT _Static_assert
#endif

#define AC_DRV_DEVICE_PATH "/dev/kvAcDrv"

typedef enum {
    AC_DOWNLOAD_DSP_IMAGE_CMD = 0,
    AC_SETUP_DSP_CMD = 1,
    AC_OPEN_CHANNEL_CMD = 2,
    AC_CLOSE_CHANNEL_CMD = 3,
    AC_SET_SPEECH_PATH_CMD = 4,
    AC_ACTIVE_RTP_CMD = 5,
    AC_UPDATE_RTP_CMD = 6,
    AC_CLOSE_RTP_CHANNEL_CMD = 7,
    AC_WRITE_NETWORK_PKT_CMD = 8,
    AC_PLAY_TONE_CMD = 9,
    AC_STOP_TONE_CMD = 10,
    AC_SEND_DTMF_CMD = 11,
    AC_FILE_PLAY_DATA_CMD = 12,
    AC_START_FILE_PLAY_CMD = 13,
    AC_STOP_FILE_PLAY_CMD = 14,
    AC_DEBUG_CMD = 15,
    /* 16 is never sent; the driver answers -1 */
    AC_UPDATE_ANALOG_GAIN_CMD = 17,
    AC_UPDATE_HEADSET_FLAG = 18,
    AC_UPDATE_KEYTONE_FLAG = 19,
    AC_3_WAY_CONFERENCE_CMD = 20,
    AC_MUTE_CNG_CMD = 21,
    AC_OPEN_CHANNEL_FOR_KEY_TONE_PLAY = 22
} AcDrvCmd_e;

#define AC_DRV_CMD_LAST AC_OPEN_CHANNEL_FOR_KEY_TONE_PLAY

/* Read request codes (first byte of a read buffer). */
typedef enum {
    AC_READ_NETWORK_PKT = 0,
    AC_READ_HOST_EVENT = 1
} AcDrvRead_e;

/* Poll bits of the driver: what a read of that kind would find now (the
 * host-event read: a DSP failure, a playback end or a host packet; the
 * network read: a network packet). */
#define AC_DRV_POLL_HOST 0x1u    /* POLLIN */
#define AC_DRV_POLL_NETWORK 0x2u /* POLLPRI */

/* Host event types of a host-event read. */
typedef enum {
    AC_HOST_EVENT_DSP_FAIL = 0,
    AC_HOST_EVENT_TDM_DTMF = 1,
    AC_HOST_EVENT_NW_DTMF = 2,
    AC_HOST_EVENT_FILE_PLAY_END = 3
} AcHostEvent_e;

#define AC_PKT_KIND_RTP 0
#define AC_PKT_KIND_RTCP 1
#define AC_MAX_NETWORK_PKT_LEN 1596
#define AC_MAX_FILE_PLAY_SIZE 90000
#define AC_NUM_TONE_ENTRIES 12
#define AC_SRTP_KEY_LEN 30
#define AC_CLIENT_NAME_LEN 14
#define AC_IP_TEXT_LEN 16

/* Code 0: firmware image. */
typedef struct {
    uint8_t cmd;
    uint8_t spare[3];
    const void *image;
    uint32_t size;
} AcDownloadImageCmd_t;

/* Codes 2, 3, 7, 13, 14: a channel only. */
typedef struct {
    uint8_t cmd;
    uint8_t chnl;
} AcChnlCmd_t;

/* Code 4. */
typedef struct {
    uint8_t cmd;
    uint8_t chnl;
    uint8_t spare[2];
    uint32_t speechPath;
} AcSpeechPathCmd_t;

/* Codes 5 and 6. */
typedef struct {
    uint8_t cmd;
    uint8_t chnl;
    uint8_t spare1[2];
    uint32_t ssrc;
    uint16_t seqNum;
    uint8_t spare2[2];
    uint32_t timeStamp;
    uint8_t remotePayload;
    uint8_t localPayload;
    uint8_t spare3[2];
    uint32_t coder;
    uint32_t coder2;
    uint8_t silenceSupp;
    uint8_t spare4[3];
    uint32_t dtmfMode;
    uint8_t dtmfPayload;
    uint8_t dtmfPayload2;
    uint8_t txGain;
    uint8_t rxGain;
    uint8_t dspSrtp;
    uint8_t conference;
    uint8_t rxKey[AC_SRTP_KEY_LEN];
    uint8_t txKey[AC_SRTP_KEY_LEN];
    uint8_t spare5[2];
    uint32_t rtpCipher;
    uint32_t rtpAuth;
    uint32_t rtcpCipher;
    uint32_t rtcpAuth;
} AcRtpCmd_t;

/* Code 8: a received packet for the DSP. */
typedef struct {
    uint8_t cmd;
    uint8_t chnl;
    uint8_t spare1[2];
    const void *packet;
    uint16_t length;
    uint8_t spare2[2];
    uint32_t kind;
    uint32_t zero;
} AcNetworkPktCmd_t;

/* Codes 9 and 10. */
typedef struct {
    uint8_t cmd;
    uint8_t chnl;
    uint8_t spare1[2];
    uint32_t toneArg;
    uint8_t toneType;
    uint8_t spare2[3];
} AcToneCmd_t;

/* Code 11. */
typedef struct {
    uint8_t cmd;
    uint8_t chnl;
    uint8_t digit;
    uint8_t spare1;
    uint32_t direction;
    uint16_t digitParam;
    uint8_t spare2[2];
} AcDtmfCmd_t;

/* Code 12: ring-tune audio. */
typedef struct {
    uint8_t cmd;
    uint8_t chnl;
    uint8_t spare[2];
    const void *data;
    uint32_t size;     /* a 16-bit count */
    uint32_t playMode; /* 1 play once, 0 repeat */
} AcFileDataCmd_t;

/* Code 15. */
typedef struct {
    uint8_t cmd;
    uint8_t errorFlag;
    uint8_t infoFlag;
    uint8_t pktRecFlag;
    char pktRecIp[AC_IP_TEXT_LEN];
    uint16_t pktRecPort;
} AcDebugCmd_t;

/* Code 17. */
typedef struct {
    uint8_t cmd;
    uint8_t chnl;
    uint8_t gain;
} AcAnalogGainCmd_t;

/* Code 18. */
typedef struct {
    uint8_t cmd;
    uint8_t headsetFlag;
    uint8_t idleFlag;
} AcHeadsetCmd_t;

/* Code 19. */
typedef struct {
    uint8_t cmd;
    uint8_t keyToneFlag;
} AcKeyToneCmd_t;

/* Code 20. */
typedef struct {
    uint8_t cmd;
    uint8_t chnl;
    uint8_t spare1[2];
    uint32_t start;
    uint8_t partnerChnl;
    uint8_t spare2[3];
} AcConferenceCmd_t;

/* Code 21. */
typedef struct {
    uint8_t cmd;
    uint8_t chnl;
    uint8_t mute;
    uint8_t spare;
    uint16_t cngLevel;
} AcMuteCngCmd_t;

/* Code 22: channel 0 for key tones. */
typedef struct {
    uint8_t cmd;
    uint8_t spare[3];
    uint32_t speechPath;
} AcKeyToneChannelCmd_t;

/* One call-progress tone of the set-up record. */
typedef struct {
    uint16_t freq1;
    uint8_t modulation;
    uint8_t spare1;
    uint16_t freq2;
    uint16_t cadence[8]; /* 10 ms units: on, off, on, off, ... */
    uint8_t callWaiting;
    uint8_t spare2;
} AcToneDef_t;

typedef struct {
    AcToneDef_t def;
    uint32_t notRead;
} AcToneEntry_t;

/* Code 1: 380 bytes; the last tone entry ends after its definition. */
typedef struct {
    uint8_t cmd;
    uint8_t spare1;
    uint16_t setupValue1;
    uint8_t notRead1;
    uint8_t spare2;
    uint16_t notRead2;
    uint32_t deviceOption;
    uint8_t zero;
    char clientName[AC_CLIENT_NAME_LEN];
    uint8_t spare3[11];
    uint16_t chnlSetupValue;
    uint8_t numTones;
    uint8_t spare4[3];
    uint32_t notRead3;
    AcToneEntry_t tone[AC_NUM_TONE_ENTRIES - 1];
    AcToneDef_t lastTone;
} AcSetupDspCmd_t;

/* Tone entry i (0 to 11) of a set-up record. */
static inline AcToneDef_t *AcSetupToneDef(AcSetupDspCmd_t *rec, unsigned i)
{
    return i < AC_NUM_TONE_ENTRIES - 1 ? &rec->tone[i].def : &rec->lastTone;
}

/* Read request 1. */
typedef struct {
    uint8_t req;
    uint8_t chnl;
    uint8_t spare1[2];
    uint32_t type;
    uint8_t data;
    uint8_t spare2[3];
} AcHostEventReq_t;

/* Read request 0. */
typedef struct {
    uint8_t req;
    uint8_t chnl;
    uint8_t spare1[2];
    void *buf;
    uint16_t length;
    uint8_t spare2[2];
    uint32_t kind;
    uint32_t noWait; /* 1 return at once when nothing waits */
} AcNetworkPktReq_t;

/* Bytes the driver copies for a command code; 0 for codes it refuses. */
static inline size_t AcDrvCmdSize(unsigned code)
{
    switch (code) {
    case AC_DOWNLOAD_DSP_IMAGE_CMD: return sizeof(AcDownloadImageCmd_t);
    case AC_SETUP_DSP_CMD: return sizeof(AcSetupDspCmd_t);
    case AC_OPEN_CHANNEL_CMD:
    case AC_CLOSE_CHANNEL_CMD:
    case AC_CLOSE_RTP_CHANNEL_CMD:
    case AC_START_FILE_PLAY_CMD:
    case AC_STOP_FILE_PLAY_CMD: return sizeof(AcChnlCmd_t);
    case AC_SET_SPEECH_PATH_CMD: return sizeof(AcSpeechPathCmd_t);
    case AC_ACTIVE_RTP_CMD:
    case AC_UPDATE_RTP_CMD: return sizeof(AcRtpCmd_t);
    case AC_WRITE_NETWORK_PKT_CMD: return sizeof(AcNetworkPktCmd_t);
    case AC_PLAY_TONE_CMD:
    case AC_STOP_TONE_CMD: return sizeof(AcToneCmd_t);
    case AC_SEND_DTMF_CMD: return sizeof(AcDtmfCmd_t);
    case AC_FILE_PLAY_DATA_CMD: return sizeof(AcFileDataCmd_t);
    case AC_DEBUG_CMD: return sizeof(AcDebugCmd_t);
    case AC_UPDATE_ANALOG_GAIN_CMD: return sizeof(AcAnalogGainCmd_t);
    case AC_UPDATE_HEADSET_FLAG: return sizeof(AcHeadsetCmd_t);
    case AC_UPDATE_KEYTONE_FLAG: return sizeof(AcKeyToneCmd_t);
    case AC_3_WAY_CONFERENCE_CMD: return sizeof(AcConferenceCmd_t);
    case AC_MUTE_CNG_CMD: return sizeof(AcMuteCngCmd_t);
    case AC_OPEN_CHANNEL_FOR_KEY_TONE_PLAY: return sizeof(AcKeyToneChannelCmd_t);
    default: return 0;
    }
}

/* Layouts without addresses are the same everywhere. */
DSPCMD_STATIC_ASSERT(sizeof(AcChnlCmd_t) == 2, "AcChnlCmd_t");
DSPCMD_STATIC_ASSERT(sizeof(AcSpeechPathCmd_t) == 8, "AcSpeechPathCmd_t");
DSPCMD_STATIC_ASSERT(sizeof(AcRtpCmd_t) == 120, "AcRtpCmd_t");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, ssrc) == 4, "ssrc");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, seqNum) == 8, "seqNum");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, timeStamp) == 12, "timeStamp");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, remotePayload) == 16, "remotePayload");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, coder) == 20, "coder");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, coder2) == 24, "coder2");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, silenceSupp) == 28, "silenceSupp");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, dtmfMode) == 32, "dtmfMode");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, dtmfPayload) == 36, "dtmfPayload");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, txGain) == 38, "txGain");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, dspSrtp) == 40, "dspSrtp");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, rxKey) == 42, "rxKey");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, txKey) == 72, "txKey");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, rtpCipher) == 104, "rtpCipher");
DSPCMD_STATIC_ASSERT(offsetof(AcRtpCmd_t, rtcpAuth) == 116, "rtcpAuth");
DSPCMD_STATIC_ASSERT(sizeof(AcToneCmd_t) == 12, "AcToneCmd_t");
DSPCMD_STATIC_ASSERT(offsetof(AcToneCmd_t, toneType) == 8, "toneType");
DSPCMD_STATIC_ASSERT(sizeof(AcDtmfCmd_t) == 12, "AcDtmfCmd_t");
DSPCMD_STATIC_ASSERT(offsetof(AcDtmfCmd_t, digitParam) == 8, "digitParam");
DSPCMD_STATIC_ASSERT(sizeof(AcDebugCmd_t) == 22, "AcDebugCmd_t");
DSPCMD_STATIC_ASSERT(offsetof(AcDebugCmd_t, pktRecPort) == 20, "pktRecPort");
DSPCMD_STATIC_ASSERT(sizeof(AcAnalogGainCmd_t) == 3, "AcAnalogGainCmd_t");
DSPCMD_STATIC_ASSERT(sizeof(AcHeadsetCmd_t) == 3, "AcHeadsetCmd_t");
DSPCMD_STATIC_ASSERT(sizeof(AcKeyToneCmd_t) == 2, "AcKeyToneCmd_t");
DSPCMD_STATIC_ASSERT(sizeof(AcConferenceCmd_t) == 12, "AcConferenceCmd_t");
DSPCMD_STATIC_ASSERT(offsetof(AcConferenceCmd_t, partnerChnl) == 8, "partnerChnl");
DSPCMD_STATIC_ASSERT(sizeof(AcMuteCngCmd_t) == 6, "AcMuteCngCmd_t");
DSPCMD_STATIC_ASSERT(offsetof(AcMuteCngCmd_t, cngLevel) == 4, "cngLevel");
DSPCMD_STATIC_ASSERT(sizeof(AcKeyToneChannelCmd_t) == 8, "AcKeyToneChannelCmd_t");
DSPCMD_STATIC_ASSERT(sizeof(AcToneDef_t) == 24, "AcToneDef_t");
DSPCMD_STATIC_ASSERT(offsetof(AcToneDef_t, freq2) == 4, "freq2");
DSPCMD_STATIC_ASSERT(offsetof(AcToneDef_t, cadence) == 6, "cadence");
DSPCMD_STATIC_ASSERT(offsetof(AcToneDef_t, callWaiting) == 22, "callWaiting");
DSPCMD_STATIC_ASSERT(sizeof(AcToneEntry_t) == 28, "AcToneEntry_t");
DSPCMD_STATIC_ASSERT(sizeof(AcSetupDspCmd_t) == 380, "AcSetupDspCmd_t");
DSPCMD_STATIC_ASSERT(offsetof(AcSetupDspCmd_t, clientName) == 13, "clientName");
DSPCMD_STATIC_ASSERT(offsetof(AcSetupDspCmd_t, chnlSetupValue) == 38, "chnlSetupValue");
DSPCMD_STATIC_ASSERT(offsetof(AcSetupDspCmd_t, numTones) == 40, "numTones");
DSPCMD_STATIC_ASSERT(offsetof(AcSetupDspCmd_t, tone) == 48, "tone");
DSPCMD_STATIC_ASSERT(offsetof(AcSetupDspCmd_t, lastTone) == 48 + 28 * 11, "lastTone");
DSPCMD_STATIC_ASSERT(sizeof(AcHostEventReq_t) == 12, "AcHostEventReq_t");
DSPCMD_STATIC_ASSERT(offsetof(AcHostEventReq_t, data) == 8, "data");

/* Records with an address keep the board's layout in a 32-bit build. */
#if UINTPTR_MAX == 0xFFFFFFFFu
DSPCMD_STATIC_ASSERT(sizeof(AcDownloadImageCmd_t) == 12, "AcDownloadImageCmd_t");
DSPCMD_STATIC_ASSERT(offsetof(AcDownloadImageCmd_t, size) == 8, "image size");
DSPCMD_STATIC_ASSERT(sizeof(AcNetworkPktCmd_t) == 20, "AcNetworkPktCmd_t");
DSPCMD_STATIC_ASSERT(offsetof(AcNetworkPktCmd_t, length) == 8, "packet length");
DSPCMD_STATIC_ASSERT(offsetof(AcNetworkPktCmd_t, kind) == 12, "packet kind");
DSPCMD_STATIC_ASSERT(sizeof(AcFileDataCmd_t) == 16, "AcFileDataCmd_t");
DSPCMD_STATIC_ASSERT(offsetof(AcFileDataCmd_t, playMode) == 12, "playMode");
DSPCMD_STATIC_ASSERT(sizeof(AcNetworkPktReq_t) == 20, "AcNetworkPktReq_t");
DSPCMD_STATIC_ASSERT(offsetof(AcNetworkPktReq_t, noWait) == 16, "noWait");
#endif

#endif

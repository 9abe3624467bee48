/* Media library: phonecore's host side of the voice DSP.
 * Sessions 0 to 3, DSP channels 0 and 1, call-progress tones, ring tunes,
 * the ringer LED, RTP/RTCP ports. No thread of its own: the daemon calls
 * the operations and Media_Proc10msTask from its main loop.
 * Operations returning int give 1 for success and 0 for failure. */
#ifndef MEDIALIB_MEDIALIB_H
#define MEDIALIB_MEDIALIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MEDIA_MAX_SESSIONS 4
#define MEDIA_MAX_CHANNELS 2
#define MEDIA_INVALID_SESSION 4    /* Media_AllocateSession: none free */
#define MEDIA_NO_SESSION 255       /* event for a channel without session */
#define MEDIA_IP_LEN 16
#define MEDIA_SRTP_KEY_LEN 30

/* SRTP suites of MediaRtpInfo_t (cipher and authentication types). */
#define MEDIA_SRTP_CIPHER_NULL 0
#define MEDIA_SRTP_CIPHER_AES_CM_128 1
#define MEDIA_SRTP_AUTH_NULL 0
#define MEDIA_SRTP_AUTH_SHA1_80 1
#define MEDIA_SRTP_AUTH_SHA1_32 2
#define MEDIA_NUM_CPT_TYPES 40

typedef enum {
    MEDIA_SPEECH_HANDSET = 0,
    MEDIA_SPEECH_SPEAKER = 1,
    MEDIA_SPEECH_HEADSET = 2,
    MEDIA_SPEECH_DISABLE = 3
} MediaSpeechPath_e;

typedef enum {
    MEDIA_DSP_FAIL_EVENT = 0,
    MEDIA_NO_RTP_EVENT = 1,
    MEDIA_TDM_DTMF_EVENT = 2,
    MEDIA_NW_DTMF_EVENT = 3,
    MEDIA_FILE_PLAY_END_EVENT = 4,
    MEDIA_MOH_TONE_PLAY_EVENT = 5
} MediaEvent_e;

typedef enum {
    MEDIA_TONE_DIAL_TONE1 = 0,
    MEDIA_TONE_DIAL_TONE2 = 1,
    MEDIA_TONE_RING_BACK = 2,
    MEDIA_TONE_BUSY = 3,
    MEDIA_TONE_ERROR = 4,
    MEDIA_TONE_CONFORMATION = 5,
    MEDIA_TONE_FEATURE = 6,
    MEDIA_TONE_CCWT = 7,
    MEDIA_TONE_RINGING = 8,
    MEDIA_TONE_ICWT = 9,
    MEDIA_TONE_ALERT = 10,
    MEDIA_TONE_STUTTERED = 11
} MediaToneType_e;

typedef enum {
    MEDIA_CODER_ALAW = 0,
    MEDIA_CODER_MULAW = 1,
    MEDIA_CODER_G729 = 2,
    MEDIA_CODER_G723_HIGH = 3,
    MEDIA_CODER_G723_LOW = 4,
    MEDIA_CODER_G722_64K = 5
} MediaCoder_e;

typedef enum {
    MEDIA_DTMF_INBAND = 0,
    MEDIA_DTMF_RFC2833 = 1,
    MEDIA_DTMF_INFO = 2
} MediaDtmfMode_e;

typedef enum {
    MEDIA_CONN_INACTIVE = 0,
    MEDIA_CONN_SEND_ONLY = 1,
    MEDIA_CONN_RECV_ONLY = 2,
    MEDIA_CONN_SEND_RECV = 3
} MediaConnMode_e;

/* Call-progress tone set, 0 to 39. */
typedef uint32_t CptType_e;

typedef struct {
    uint32_t event;     /* MediaEvent_e */
    uint8_t sessionId;
    uint8_t data;
} MediaEvent_t;

typedef struct {
    void (*logPrintFn)(const char *line);
    void (*mediaEventFn)(MediaEvent_t *event);
    void (*ringerLedFn)(uint32_t state); /* 1 on, 0 off */
} MediaHandler_t;

typedef struct {
    uint8_t errorFlag;
    uint8_t infoFlag;
    uint8_t cnfgFlag;
    uint8_t pktRecFlag;
    char pktRecIp[MEDIA_IP_LEN];
    uint16_t pktRecPort;
} MediaDebugInfo_t;

/* Media request of a call (Media_ConnectRtp, Media_UpdateRtp). */
typedef struct {
    uint8_t learnRemoteAddr;
    uint32_t dtmfType;        /* MediaDtmfMode_e */
    uint8_t dtmfPayloadNum;
    uint32_t coder;           /* MediaCoder_e */
    uint8_t silenceSuppFlag;
    uint32_t connMode;        /* MediaConnMode_e */
    uint16_t localRtpPort;
    uint16_t localRtcpPort;
    char localRtpIp[MEDIA_IP_LEN];
    char localRtcpIp[MEDIA_IP_LEN];
    uint8_t localCoderPayloadNum;
    uint16_t remoteRtpPort;
    uint16_t remoteRtcpPort;
    char remoteRtpIp[MEDIA_IP_LEN];
    char remoteRtcpIp[MEDIA_IP_LEN];
    uint8_t remoteCoderPayloadNum;
    uint8_t srtpEnableFlag;
    uint8_t rxKey[MEDIA_SRTP_KEY_LEN];
    uint8_t txKey[MEDIA_SRTP_KEY_LEN];
    uint32_t rtpCipherType;
    uint32_t rtpAuthType;
    uint64_t rtpLifeTime;
    uint32_t rtcpCipherType;
    uint32_t rtcpAuthType;
    uint64_t rtcpLifeTime;
    uint8_t waitForRemoteMedia;
} MediaRtpInfo_t;

/* DTMF generation request (Media_SendDtmf). */
typedef struct {
    uint8_t digit;
    uint32_t direction;
    uint16_t digitParam;
} MediaDtmfInfo_t;

int Media_Init(const MediaHandler_t *handler);
int Media_DownloadDsp(void);
void Media_SetCptType(CptType_e type);
void Media_SetIntefaceIp(const char *ip);
void Media_SetRtpQos(uint8_t dscp);
void Media_SetDebugLevel(const MediaDebugInfo_t *debug);
/* Where the lines about dropped packets go (strangers, early packets thrown
 * away, a far end's port taken): written whatever the debug flags say; none
 * set: the log function of the handler. Kept over Media_Init. */
void Media_SetDropLogFn(void (*fn)(const char *line));
uint16_t Media_SetNoRtpTimer(uint16_t seconds);
uint16_t Media_SetMohNoRtpTimer(uint16_t seconds);

void Media_AllocateSession(uint8_t *sessionId);
void Media_FreeSession(uint8_t sessionId);
int Media_AllocateChannel(uint8_t sessionId);
int Media_FreeChannel(uint8_t sessionId);

int Media_OpenLocalPort(uint16_t rtpPort, uint16_t rtcpPort);
int Media_CloseLocalPort(uint16_t rtpPort, uint16_t rtcpPort);
/* The far end an SDP names for an opened pair not yet taken: its early RTP
 * is kept apart from every other source's. 0 when no such pair is open. */
int Media_SetPortFarEnd(uint16_t rtpPort, uint16_t rtcpPort, const char *ip, uint16_t port);
int Media_ConnectRtp(uint8_t sessionId, const MediaRtpInfo_t *info);
int Media_UpdateRtp(uint8_t sessionId, const MediaRtpInfo_t *info);
int Media_UpdateConnModeRtp(uint8_t sessionId, uint32_t connMode);
int Media_DisconnectRtp(uint8_t sessionId);

int Media_PlayTone(uint8_t sessionId, uint32_t toneType, uint8_t ringTune,
                   uint8_t playOnce, uint32_t toneArg);
int Media_StopTone(uint8_t sessionId);

void Media_SetSpeechPath(uint32_t path);
void Media_SetVolume(uint32_t path, uint8_t txLevel, uint8_t rxLevel);
int Media_GetVolume(uint32_t *path, uint8_t *txLevel, uint8_t *rxLevel);
void Media_IncrementGain(void);
void Media_DecrementGain(void);
int Media_SetMuteMode(uint8_t sessionId);
int Media_CancelMuteMode(uint8_t sessionId);
void Media_SetTonePlayFlag(uint8_t flag);
void Media_SetHeadsetFlag(uint8_t flag);
int Media_SetKeyToneSpeechPath(uint32_t path);
void Media_StartRingerLed(void);
void Media_StopRingerLed(void);
int Media_StartConference(uint8_t sessionId, uint8_t partnerSessionId);
int Media_StopConference(uint8_t sessionId);
int Media_SendDtmf(uint8_t sessionId, const MediaDtmfInfo_t *dtmf);
void Media_TestSpeechStart(uint32_t path);
void Media_TestSpeechStop(void);

void Media_Proc10msTask(void);

#ifdef __cplusplus
}
#endif

#endif

// Media library internals: records shared by its parts.
#pragma once

#include <netinet/in.h>
#include <stddef.h>
#include <stdint.h>

#include "common/DspCmd.h"
#include "medialib/MediaLib.h"

#define MEDIA_NO_CHANNEL 255
#define MEDIA_MAX_LEVEL 7
#define MEDIA_MAX_PORTS 4
#define MEDIA_MAX_POLL 8
#define MEDIA_PKT_COUNT_MAX 60000
#define MEDIA_MAX_READS_PER_TICK 250
#define MEDIA_CNG_LEVEL 63

typedef enum {
    MEDIA_LOG_INFO = 1,
    MEDIA_LOG_ERR = 2,
    MEDIA_LOG_DSP = 3,
    MEDIA_LOG_WARN = 4  // drop lines only
} MediaLogType_e;

typedef enum {
    CHNL_STATE_IDLE = 0,
    CHNL_STATE_PCM = 1,
    CHNL_STATE_NETWORK = 2
} MediaChnlState_e;

typedef struct {
    uint32_t state;   // MediaChnlState_e
    void *rxSrtp;     // receive SRTP context, or none
    void *txSrtp;     // transmit SRTP context, or none
} MediaChnlInfo_t;

typedef struct {
    uint32_t cipherType;
    uint32_t authType;
    uint64_t lifeTime;
} MediaSecServ_t;

typedef struct {
    uint8_t chnlId;
    uint8_t active;
    uint8_t mute;
    uint8_t rtpConnected;
    uint8_t silenceSuppFlag;
    uint32_t dtmfType;
    uint8_t dtmfPayloadNum;
    uint32_t coder;
    uint32_t connMode;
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
    uint8_t learnRemoteAddr;
    uint8_t loopBack;
    uint8_t waitForRemoteMedia;
    uint16_t rtpSendCount;
    uint16_t rtpRcvCount;
    uint64_t srtpPktCount;
    uint32_t remoteRtpAddr;
    uint32_t remoteRtcpAddr;
    struct sockaddr_in rtpDest;
    struct sockaddr_in rtcpDest;
    uint32_t ssrc;
    uint16_t seqNum;
    uint16_t seqUnsent;  // RTP packets of the DSP not sent (hold); numbers close over them
    uint32_t timeStamp;
    int rtpSockFd;
    int rtcpSockFd;
    uint16_t noRtpCount;
    uint16_t mohCount;
    uint8_t srtpEnableFlag;
    uint8_t rxKey[MEDIA_SRTP_KEY_LEN];
    uint8_t txKey[MEDIA_SRTP_KEY_LEN];
    MediaSecServ_t rtpSecServ;
    MediaSecServ_t rtcpSecServ;
} MediaSessionInfo_t;

typedef struct {
    char ifaceIp[MEDIA_IP_LEN];
    uint32_t speechPath;
    uint8_t txLevel[4];
    uint8_t rxLevel[4];
    uint8_t curRxLevel;
    uint16_t noRtpTime;
    uint16_t mohNoRtpTime;
    uint8_t rtpQos;
    uint32_t cptType;
    uint8_t headsetFlag;
    uint8_t keyToneFlag;
} MediaInfo_t;

typedef struct {
    uint16_t freq1;
    uint16_t freq2;
    uint8_t modulation;
    uint32_t cadence[8];
} MediaToneDef_t;

typedef struct {
    MediaToneDef_t tone[10];
} MediaToneSet_t;

typedef struct {
    uint8_t inUse;
    uint16_t rtpPort;
    uint16_t rtcpPort;
    int rtpSockFd;
    int rtcpSockFd;
} MediaPortInfo_t;

extern MediaInfo_t mediaInfo;
extern MediaDebugInfo_t mediaDebugInfo;
extern MediaHandler_t mediaHandler;
extern MediaSessionInfo_t sessionInfo[MEDIA_MAX_SESSIONS];
extern MediaChnlInfo_t mediaChnlInfo[MEDIA_MAX_CHANNELS];
extern MediaPortInfo_t mediaPortInfo[MEDIA_MAX_PORTS];
extern int acDrvFd;
extern uint8_t tonePlayFlag;
extern uint8_t intrusionPlayFlag;
extern const MediaToneSet_t cptToneTable[MEDIA_NUM_CPT_TYPES];

// Logging: every line of the library passes here.
void MediaDebugPrint(int type, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Lines on what a call hears and drops, at a level (MEDIA_LOG_INFO: a port
// taken for the far end; MEDIA_LOG_WARN: packets dropped): written whatever
// the debug flags say, through the drop line function when one is set.
void MediaDropPrint(int type, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Lines the library writes regardless of the debug flags.
void MediaConsolePrint(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void MediaPostEvent(uint32_t event, uint8_t sessionId, uint8_t data);

// Driver records (MediaCmd.cpp).
int AcWriteCmd(const void *rec, size_t len, const char *failMsg);
int AcChnlCmd(uint8_t code, uint8_t chnl, const char *failMsg);
int AcSendSpeechPath(uint8_t chnl, uint32_t path);
int AcSendAnalogGain(uint8_t chnl, uint8_t gain, const char *failMsg);
int AcSendMuteCng(uint8_t chnl, uint8_t mute);
int AcSendRtp(uint8_t code, uint8_t chnl, const MediaSessionInfo_t *s, uint8_t silenceSupp,
              uint8_t conference, const char *failMsg);
int AcWriteNetworkPkt(uint8_t chnl, const void *pkt, uint16_t len, uint32_t kind);

// Gain codes of a level.
uint8_t MediaTxGainCode(uint8_t level);
uint8_t MediaRxGainCode(uint8_t level);
uint8_t MediaAnalogGainCode(uint8_t level);
uint8_t MediaPathTxLevel(void);
uint8_t MediaPathRxLevel(void);
const char *MediaSpeechPathName(uint32_t path);
const char *MediaChnlStateName(uint32_t state);

// Sessions and channels (MediaSession.cpp).
void Session_InitAll(void);
void Session_Clear(uint8_t sessionId);
int Session_FindByChannel(uint8_t chnl);
// Refuses a session that is out of range, inactive or (when asked) without
// channel, logging the refusal with the function's name.
int Session_Check(uint8_t sessionId, const char *fn, int needChannel);
int Session_AnyActive(void);
void Channel_SetState(uint8_t chnl, uint32_t state);
int Channel_Open(uint8_t chnl);
// Opens an idle channel with command 2 and the current path, optionally
// setting its gain first and sending the path to every open channel after.
void Channel_OpenWithPath(uint8_t chnl, int withGain, int allPaths);
int Channel_UpdateGain(uint8_t chnl);
void Session_UpdateGainAll(void);
void SetSpeechPathAll(void);
int Channel_IsToneAnalog(void);

// Tones (MediaTone.cpp).
void Tone_Init(void);
int Channel_PlayTone(uint8_t chnl, uint32_t toneType, uint8_t ringTune, uint8_t playOnce,
                     uint32_t toneArg);
int Channel_StopTone(uint8_t chnl);
void Tone_SendCptTable(uint32_t type);
void Tone_Proc10ms(void);
void RingerLed_Proc10ms(void);
void Moh_Proc10ms(uint32_t tick);
const uint8_t *Tone_BuiltInRing(size_t *len);

// Ports and packets (MediaPort.cpp).
void Port_InitAll(void);
int Port_Find(uint16_t rtpPort, uint16_t rtcpPort);
void Port_Release(int idx);
// Hands the RTP that came on a pair before the session took it to the DSP.
void Port_PlayEarlyRtp(int idx, uint8_t sessionId);
// A session's receive state starts anew: for a new call (its drop count
// too), for a far end an SDP moved from `was` as at a call's start (its
// count and the ports earlier SDPs named kept, `was`, the ports the far end
// was taken at and a stranger sending beside it among them).
void Port_NewCall(uint8_t sessionId);
void Port_NewFarEnd(uint8_t sessionId, const struct sockaddr_in *was);
void Poll_AddSession(uint8_t sessionId);
void Poll_RemoveSession(uint8_t sessionId);
void Port_CloseSessionSockets(uint8_t sessionId, const char *fnName);
void Port_Proc10ms(uint32_t tick);
void Port_PollDspNwPkt(void);
// Datagrams dropped for being longer than the DSP takes.
uint32_t Port_OversizeDrops(void);
// Packets dropped on the way in: from a source that is not the call's far
// end; early RTP pushed out by newer or a source's new place; early RTP
// thrown away at the connect (no speech path, older than 1.2 s).
typedef struct {
    uint32_t stranger;
    uint32_t earlyOverwritten;
    uint32_t earlyThrown;
} MediaPortDrops_t;
const MediaPortDrops_t *Port_Drops(void);
// Logs a tick's driver read count against the limit and its high-water mark.
void MediaNoteReadCount(uint32_t count, uint32_t *max, const char *countName, const char *fnName);

// SRTP contexts of a channel (MediaSrtp.cpp).
int Srtp_Init(void);
int Srtp_OpenSession(uint8_t chnl);
int Srtp_CloseSession(uint8_t chnl);
int Srtp_ProtectRtp(uint8_t chnl, uint8_t *pkt, uint32_t *len);
int Srtp_ProtectRtcp(uint8_t chnl, uint8_t *pkt, uint32_t *len);
int Srtp_UnProtectRtp(uint8_t chnl, uint8_t *pkt, uint32_t *len);
int Srtp_UnProtectRtcp(uint8_t chnl, uint8_t *pkt, uint32_t *len);
// Unprotects an RTP packet in place when it authenticates with the
// channel's receive key, saying nothing when it does not.
int Srtp_Authentic(uint8_t chnl, uint8_t *pkt, uint32_t *len);
// Name of a libsrtp status code ("Undefined error" for unknown codes).
const char *Srtp_ErrorName(int code);
// Contexts that exist now, all channels together.
int Srtp_LiveContexts(void);

// Whether the host protects this session's packets (never in the build
// where the DSP does SRTP).
static inline int MediaHostSrtp(const MediaSessionInfo_t *s)
{
#ifdef MEDIA_NO_HOST_SRTP
    (void)s;
    return 0;
#else
    return s->srtpEnableFlag;
#endif
}

/* Call control: the call state machine of the one call leg, its tones,
 * ringing and audio paths, and the glue to the SIP and media libraries. */
#ifndef CORE_CALLCTL_H
#define CORE_CALLCTL_H

#include <stdint.h>

#include "common/DeviceCnfg.h"
#include "medialib/MediaLib.h"
#include "siplib/SipLib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- call state machine ------------------------------------------------ */

typedef enum {
    CALLFSM_STATE_IDLE = 0,
    CALLFSM_STATE_RINGING = 1,
    CALLFSM_STATE_OG_PROCEEDING = 2,
    CALLFSM_STATE_IC_PROCEEDING = 3,
    CALLFSM_STATE_MATURE = 4,
    CALLFSM_STATE_ERROR = 5,
    CALLFSM_STATE_MAX = 6
} CallFsmState_e;

typedef enum {
    CALL_EV_NONE = 0,
    CALL_EV_SIP_OFFER = 1,
    CALL_EV_SIP_CONNECT = 2,
    CALL_EV_SIP_RELEASE = 3,
    CALL_EV_SIP_INFO = 4,
    CALL_EV_ON_HOOK = 5,
    CALL_EV_OFF_HOOK = 6,
    CALL_EV_KEY = 7,
    CALL_EV_ACK_KEY = 8,
    CALL_EV_DTMF_KEY = 9,
    CALL_EV_FEATURE_KEY = 10,
    CALL_EV_VOL_INC_KEY = 11,
    CALL_EV_VOL_DER_KEY = 12,
    CALL_EV_TIMER_EXPIRED = 13,
    CALL_EV_HELD_CALL_INFO = 14,
    CALL_EV_SIP_MODIFY = 15,
    CALL_EV_SIP_MODIFY_CANCELLED = 16,
    CALL_EV_SIP_MODIFY_COMPLETE = 17,
    CALL_EV_SIP_MODIFY_RESP_FAIL = 18,
    CALL_EV_SIP_MODIFY_MSG_SEND_FAIL = 19,
    CALL_EV_SIP_INFO_MSG_RESP = 20,
    CALL_EV_MAX = 21
} CallEvType_e;

/* The GUI feature message: subIe is buf[0] of the feature IE data, data
 * the feature's own bytes (buf[1] on). */
typedef struct {
    uint32_t feature; /* Feature_e */
    uint8_t subIe;
    uint8_t data[1023];
} FeatureEv_t;

/* Digits of a DTMF_KEY event end at a NUL before this byte, which holds
 * the column of the digit message. */
#define CALL_EV_DIGIT_COLUMN_AT 121

/* A key event: key type, then key number (255 = no key). */
typedef struct {
    uint8_t keyType;
    uint8_t key;
} CallKeyEv_t;

typedef struct {
    uint32_t type; /* CallEvType_e */
    uint32_t pad;
    union {
        uint8_t raw[sizeof(SIPLib_InfoMsgInd_t)];
        FeatureEv_t featureEv;
        CallKeyEv_t keyEv;
        SIPLib_IcCallInfo_t offer;
        SIPLib_CallMediaInfo_t media;
        SIPLib_CallRelease_t release;
        SIPLib_InfoMsgInd_t info;
        SIPLib_InfoMsgResp_t infoResp;
    } data;
} CallEv_t;

#define CALL_EVQ_SIZE 16

typedef struct {
    CallEv_t ev[CALL_EVQ_SIZE];
    uint16_t size;
    uint16_t writeIndex;
    uint16_t readIndex;
} CallEvQueue_t;

typedef struct {
    uint32_t callFsmState;    /* CallFsmState_e */
    uint8_t sipCallId;        /* 255 = none */
    uint32_t releaseReport;   /* reported to the GUI when the call is freed */
    uint8_t callIndex;        /* call-store index, 20 = none */
    uint8_t incomingCall;
    uint32_t ringCadence;     /* RingToneCad_e */
    RingerCnfg_t ringer;      /* working copy of ringerCnfg */
    uint32_t dialToneType;
    uint8_t ringing;
    uint8_t ringMuted;
    uint8_t waitToneMuted;
    uint8_t waitToneCallIndex;
    SIPLib_CallMediaInfo_t callMediaInfo;
    uint8_t digitAckReady;
    uint32_t callType;        /* 12 = room monitoring */
    uint8_t answerSent;
    uint16_t xErrorCode;
} CallInfo_t;

extern CallEvQueue_t callEvQueue;
extern CallInfo_t callInfo;

void InitCallFsm(void);
void ProcCallFsm(void);
/* 1 queued; 0 refused (queue full) or dropped (phone not Running). */
int PostEvCallFsm(CallEv_t *ev);
int GetCallEvQ(CallEvQueue_t *q, CallEv_t *out);
int PutCallEvQ(CallEvQueue_t *q, const CallEv_t *ev);
void ClearCallEvQ(CallEvQueue_t *q);
/* 1 when another event fits the queue. */
int CallEvQHasRoom(const CallEvQueue_t *q);
uint32_t GetCallFsmState(void);
void ProcCallFsmStateChng(uint32_t state);
void ProcFreeCall(unsigned char notifyUi);
void DebugCallEvent(const CallEv_t *ev);
void SendSipInviteorAccept(char *cmdText, char *number);
void SoftDisConnectCall(void);
void DisConnectRoomMointerCall(void);
void UpdateCallRejectInfo(unsigned char pbxCallId);
void SendRequestFailMsgToUI(unsigned char useErrorCode);
void updateVolumeMsgToUI(void);
void PrepareHeldCallInfo(const unsigned char *ids, char *text);
uint32_t GetCallFsmCallType(void);
void SetCallFsmCallType(uint32_t type);
void SetCallFsmDigitAck(uint8_t flag);
void SetCallFsmProgressTone(uint8_t tone);

/* ---- tones, ringing, answer mode and audio paths ------------------------ */

typedef enum { PH_AUDIO_HANDSET = 0, PH_AUDIO_SPEAKER = 1, PH_AUDIO_HEADSET = 2, PH_AUDIO_NONE = 3 } PhAudioPath_e;
typedef enum { PH_HOOK_OFF = 0, PH_HOOK_ON = 1, PH_HOOK_SPEAKER_KEY = 2, PH_HOOK_HEADSET_KEY = 3 } PhHookState_e;
typedef uint32_t RingToneCad_e; /* 0-16 */

extern uint8_t ringMuteFlag;
extern uint32_t ringAckTimerId, autoAnswerTimerId, ringDelayTimerId, callTimerId;

uint32_t StartApplTimer(unsigned char mode, unsigned long ticks, int (*callback)(uint32_t), unsigned long arg);
void StopApplTimer(unsigned long index);
void ReloadApplTimer(unsigned long index, unsigned long ticks);
void StartRingAckTimer(unsigned long seconds);
void StartAutoAnswerTimer(unsigned long seconds);
void StartRingDelayTimer(unsigned long seconds);
void StartCallTimer(unsigned long seconds);
void StopRingAckTimer(void);
void StopRingDelayTimer(void);
void StopAutoAnswerTimer(void);
void StopCallTimer(void);
void ProcMenuAccessRequest(void);

void ProcAnswerModeCmd(unsigned char callIndex, unsigned char *verdict, unsigned char *ledFlag);
void StartRingTone(RingToneCad_e cadence);
void StopRingTone(unsigned char alsoLed);
void UpdateRingerLed(void);
void UpdateWaitingTone(void);
void ProcDialToneSignal(uint8_t on);
void PlayAlertTone(void);
void StopRingTest(uint8_t freeSession);
void ProcessRingerPara(RingerCnfg_t *r, uint8_t testKind, uint8_t testFlag);
/* Ring tune of a cadence from the working ringer copy. */
uint32_t RingTuneOfCadence(RingToneCad_e cadence);

void SetPhAudioPath(uint32_t path);
void SetAudioPath(void);
void SetKeyToneAudioPath(void);
uint8_t IsPhoneHandSetOffHook(void);
uint32_t GetPhAudioPath(void);
void SetPhoneHandSetOnHook(void);
void SetHandsetAudioPath(void);
void DispatchHookEvent(uint8_t event, uint8_t key, uint8_t keyType);
/* A lifted handset of a call that ends without its user hanging up is kept
 * for the user's own hang-up; forgotten by any other hook event or when a
 * new call starts. */
void KeepReleasedPath(void);
void ForgetReleasedPath(void);
void PostOffHookEvent(uint8_t key, uint8_t keyType);
void PostOnHookEvent(uint8_t key, uint8_t keyType);

/* ---- media glue --------------------------------------------------------- */

extern uint8_t mediaSessionId;
extern uint8_t mediaChannelAllocated;
extern uint8_t dialTone1Playing, dialTone2Playing;
extern uint8_t ringTestPlaying;

int InitMediaLib(void);
void InitMediaLibTone(CptType_e type);
void SetMediaQos(unsigned char dscp);
void SetMediaLibDebugPara(const char *ip, uint16_t port, uint8_t packetRecord, uint8_t level);
void ProcMediaLibTask(void);
/* Fills the media library's request from the SIP library's media info. */
void BuildMediaRtpRequest(const SIPLib_CallMediaInfo_t *info, unsigned char extraFlag, MediaRtpInfo_t *req);
int StartMediaLibRtp(const SIPLib_CallMediaInfo_t *info, unsigned char extraFlag);
int UpdateMediaLibRtp(const SIPLib_CallMediaInfo_t *info);
void FreeMediaLibSession(void);
void StartMediaLibTone(uint32_t tone);
void StopMediaLibTone(void);
void StartMediaLibRing(RingToneCad_e cadence, uint32_t path, unsigned char volume);
void TestMediaLibRing(uint32_t tune, unsigned char volume, uint32_t path);
void StopTestMediaLibRing(void);
int SetMediaLibAudioPath(uint32_t path, unsigned char tx, unsigned char rx);
/* Current speech path and its levels (null pointers skipped); 0 when no
 * speech path is set. */
int GetMediaLibAudioPath(uint32_t *path, uint8_t *tx, uint8_t *rx);
void SetMediaLibVolume(uint32_t path, uint8_t tx, uint8_t rx);
void IncrementMediaLibVolume(void);
void DecrementMediaLibVolume(void);
int SetMediaKeyToneAudioPath(uint32_t path);
void SetMediaDtmfTonePlayFlag(uint8_t flag);
void SetMediaLibHeadSetFlag(uint8_t flag);
void StartMediaLibRingerLed(void);
void StopMediaLibRingerLed(void);
int SetMediaMuteMode(void);
int CancelMediaMuteMode(void);
void AllocateMediaLibSession(void);
int AllocateMediaLibChannel(void);
void FreeMediaLibChannel(void);
void MediaLibLogCallback(const char *text);
void MediaLibRingerLedCallback(uint32_t value);
void MediaLibEventCallback(MediaEvent_t *event);
uint32_t StartMediaLibTimer(unsigned char mode, unsigned long ticks, int (*callback)(uint32_t), unsigned long arg);
void StopMediaLibTimer(unsigned long index);

/* ---- SIP glue ----------------------------------------------------------- */

typedef struct {
    char sipId[25];
    char registrarServerAddr[41];
    uint16_t registrarServerPort;
    uint16_t registrationTime; /* seconds; 65535 = not yet reported */
} SipRegInfo_t;

typedef enum { SIP_REG_REGISTERING = 0, SIP_REG_FAILED = 1, SIP_REG_NO_SERVER = 2, SIP_REG_NONE = 3 } SipRegStatus_e;

extern SipRegInfo_t sipRegInfo;
extern uint32_t sipRegStatus;
extern uint32_t sipLibTimerId;

int InitSipLib(void);
int ConstuctSipLibStack(void);
void DestructSipLibStack(void);
void SendSipLibRegisterRequest(void);
void SendSipLibUnregisterRequest(void);
int ChkSipLibTrunkIsActive(void);
int ChkSipLibAutoConfigReq(void);
void ProcSipLibTask(void);
int SendSipLibInviteRequest(unsigned char trunk, char *number, char *cmdText, unsigned char connId);
void SendSipLibAcceptResponse(unsigned char connId, char *cmdText);
void SendSipLibRingingResponse(unsigned char connId);
void SendSipLibDisconnectRequest(unsigned char connId, unsigned short status);
/* Refuses the connection's INVITE as busy (487) while it is not answered. */
void SendSipLibOfferRefusal(unsigned char connId);
void SendSipReInviteAcceptResp(unsigned char connId, SIPLib_ConnMode_e mode);
void SendSipReInviteRejectResp(unsigned char connId, unsigned short status);
void SendSipLibReinviteRequest(unsigned char connId, uint32_t mode);
/* 1 sent; 0 when the body does not fit the request. */
int SendSipLibInfoMsg(uint32_t kind, unsigned char trunk, const char *body, const char *destination);
void SetSipLibDebugPara(uint8_t level);
void ReleaseSipLibResource(void);
void SetSipLibTrunkPara(void);
int SipLib100msTimerCallback(uint32_t arg);

/* Fills pbxHooks: what the PBX command texts do in the daemon. */
void InitPbxHooks(void);

#ifdef __cplusplus
}
#endif

#endif

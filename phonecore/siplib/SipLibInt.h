// SIP client library: records and operations shared inside the library.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "siplib/SipLib.h"
#include "siptk/SipTk.h"

#define SIPLIB_MAX_TRUNK 1      // configured trunks
#define SIPLIB_MAX_TRUNK_SLOT 2 // slot 0 and the dummy slot
#define SIPLIB_DUMMY_SLOT 1
#define SIPLIB_MAX_CONN 1
#define SIPLIB_MAX_CODEC 5
#define SIPLIB_SDP_SIZE 1536

#include "SipSdp.h"

// ---- Stack (sipStackCnfg, sipStackHandle, status, control bytes) ----

typedef struct {
    char sysIp[16];
    char subnetMask[16];
    uint16_t udpPort;
    uint16_t tcpPort;
    uint8_t tcpEnable;
    char priDns[16];
    char secDns[16];
    char dnsDomain[25];
    uint8_t qos;
    uint16_t tlsPort;
    char serverCertName[64];
    uint8_t tlsEnable;
    uint8_t inviteTimer;
    uint8_t provTimer;
    uint8_t genReqTimer;
    uint16_t startRtpPort;
    char routerIp[16];
    char stunMapIp[16];
    uint16_t stunMapPort;
    char stunServerIp[16];
    uint16_t stunServerPort;
    uint8_t useStunPort;
    uint8_t reliableFlag;
    uint16_t dtmfPayloadNo;
} SipStackCnfg_t;

typedef struct {
    StkStack hStack;
    StkRegcMgr hRegClientMgr;
    StkMsgMgr hMsgMgr;
    StkLegMgr hCallLegMgr;
    StkRuntime hMidLayerMgr;
    StkAuthMgr hAuthenticatorMgr;
    StkTranscMgr hTranscMgr;
    StkTransportMgr hTransportMgr;
    StkTrxMgr hTransmitterMgr;
    StkLog hRvLog;
    StkTlsEngine hTlsServerEngine;
    StkTlsEngine hTlsClientEngine;
} SipStackHandle_t;

extern SipStackCnfg_t sipStackCnfg;
extern SipStackHandle_t sipStackHandle;
extern uint32_t stackStatus;
extern StkPool hAppMemoryPool;
extern uint8_t stackReconstructTimer;
extern uint8_t resourceReleaseTimer;
extern uint8_t stackDestructFlag;
extern uint8_t resourceReleaseFlag;

void InitSipStackPara(void);
int ConstructSipStack(void);
void DestructSipStack(void);
int IsResourceReleaseComplete(void);
void ForceTerminateAllResource(void);
void ProcStackOneSecTask(void);
void ProcStackReleaseResource100msTask(void);
void PrintStackResources(void);
void SetStackStatus(uint32_t status);
const char *GetStackStatusName(uint32_t status);
// T1 and T2 (ms) from the INVITE timer (s): 64 x T1 = INVITE timer.
uint32_t SipStackT1(uint8_t inviteTimer);

// ---- Trunk records ----

typedef enum {
    TRUNK_STATE_IDLE = 0,
    TRUNK_STATE_REG_REQ_SEND = 1,
    TRUNK_STATE_RETRY_TMR_WAIT = 2,
    TRUNK_STATE_REFRESH_TMR_WAIT = 3,
    TRUNK_STATE_REFRESH_SEND = 4,
    TRUNK_STATE_UNREG_REQ_SEND = 5,
    TRUNK_STATE_AUTH_FAIL = 6
} TrunkState_e;

typedef enum {
    TRUNK_STATUS_DISABLE = 0,
    TRUNK_STATUS_REGISTERING = 1,
    TRUNK_STATUS_FAILED = 2,
    TRUNK_STATUS_ACTIVE = 3
} TrunkStatus_e;

typedef struct {
    uint32_t codec;
    uint8_t payload;
} TrunkCodec_t;

typedef struct {
    uint8_t enable;
    char user[41];
    char registrar[41];
    uint16_t registrarPort;
    uint16_t regExpiry;
    uint16_t secondTimer;
    uint8_t p2pFlag;
    char authUser[41];
    char authPassword[26];
    uint8_t obProxyFlag;
    char obProxy[41];
    uint16_t obProxyPort;
    uint32_t srcAddrType;
    uint32_t transport;
    uint8_t rinstanceFlag;
    uint8_t registerFlag;
    uint8_t noPortFlag;
    char otherHeaderName[25];
    char otherHeaderValue[25];
    uint8_t unregStarFlag;
    TrunkCodec_t codecList[SIPLIB_MAX_CODEC];
    uint32_t g723LowRate;
    uint32_t dtmfType;
    uint8_t symmetricRtp;
    uint32_t holdMethod;
    uint8_t sendCliOption;
    uint8_t g729AnnexB;
    uint8_t callWithoutRegFlag;
    uint32_t srtpMode;
    uint32_t srtpMediaType;
} TrunkCnfg_t;

typedef struct {
    StkRegClient hTrunkClient;
    uint32_t state;
    uint8_t authTries;
    uint32_t timer;
    uint32_t status;
    uint32_t reason;
    uint16_t respCode;
    uint16_t failCount;
    uint16_t grantedExpiry;
    char finalDestAddr[16];
    uint16_t finalDestPort;
    char pendingAddr[16];
    uint16_t pendingPort;
    char rinstance[10];
    char contactAddr[16];
    uint16_t contactPort;
    char authUser[41];
    char authPassword[25];
    StkConn hConn;
    uint8_t reRegWaitFlag;
    uint8_t reRegisteredFlag;
} TrunkSlot_t;

extern TrunkCnfg_t trunkCnfg[SIPLIB_MAX_TRUNK];
extern TrunkCnfg_t newTrunkCnfg[SIPLIB_MAX_TRUNK];
extern uint8_t trunkParaChngTimer[SIPLIB_MAX_TRUNK];
extern TrunkSlot_t trunkInfo[SIPLIB_MAX_TRUNK_SLOT];
extern void (*dateCmdCallback)(char *text);

// Registration TCP connection object of the last TCP REGISTER.
extern StkConn hRegTcpConn;

// Call legs whose BYE was sent after their connection was freed: their
// credentials stay for a challenge to that BYE.
#define SIPLIB_MAX_BYE_SENT 2
typedef struct {
    StkCallLeg hCallLeg;
    char contactAddr[16];
    uint16_t contactPort;
    char authUser[41];
    char authPassword[25];
    uint8_t authTries;  // challenges answered for this BYE
} ByeSentInfo_t;
extern ByeSentInfo_t byeSentInfo[SIPLIB_MAX_BYE_SENT];
// 1 with the record's index when leg is one of the BYE-sent records.
int GetConnIdFromByeSentInfo(StkCallLeg leg, uint8_t *index);

void InitTrunkPara(void);
void InitTrunkInfo(uint8_t slot);
void LoadTrunkParaChngTimer(uint8_t trunk);
void SetTrunkStatus(uint8_t slot, uint32_t status);
void SetTrunkState(uint8_t slot, uint32_t state);
const char *GetTrunkStateName(uint32_t state);
const char *GetTrunkStatusName(uint32_t status);
int GetTransportInfo(uint8_t trunk, StkTransport_e *transport, uint16_t *port);
int GetTrunkRvTransportType(uint8_t trunk, StkTransport_e *out);
// Contact address (16 bytes) and port of a trunk over a transport (0-3).
void DeriveContactIpPort(uint8_t trunk, uint32_t transport, char *addr, uint16_t *port);
// Whether an incoming request (user, source address, transport) is trunk 0's.
int DerivedTrunkIndex(const char *user, const char *srcAddr, StkTransport_e transport, uint8_t *index);
void ActivateTrunk(uint8_t trunk);
int SendRegRequest(uint8_t trunk, uint16_t expiry);
// Sets a registration client's Contact from a slot (star: the unregister-all form).
int SetTrunkContact(uint8_t trunk, uint8_t slot, StkRegClient rc, int star);
void EnableAllTlsTrunk(void);
void ProcTrunkParaChange(uint8_t trunk);
void ProcMsgSendFail(uint8_t slot, uint32_t reason);
void AssignDummyTrunk(uint8_t trunk);
void ProcTrunkUnRegister(uint8_t trunk);
void ProcTrunkReRegister(uint8_t trunk);
void ProcRegTcpError(void);
void regTcpConnStateChangedEv(StkConn conn, StkAppHandle app, StkConnState_e state, StkConnReason_e reason);
void SetTrunkDefaults(TrunkCnfg_t *cnfg);
int ValidateNatCnfg(uint8_t trunk);
int IsTrunkResourceReleaseComplete(void);
void ForceTerminateAllTrunk(void);
void TerminateTrunkClient(uint8_t slot);

// ---- Connection record (sipConnInfo) ----

typedef struct {
    uint8_t inUse;
    uint32_t callState;
    uint8_t trunkIndex;
    uint8_t anonymous;
    char calledAddress[82];
    char p2pHost[41];
    uint16_t p2pPort;
    char remoteUser[41];
    char remoteAddress[82];
    char displayName[43];
    char body[255];
    uint32_t connMode;
    uint32_t direction;
    char redirectUser[41];
    char redirectContact[82];
    uint16_t redirectPort;
    StkCallLeg hCallLeg;
    char contactAddr[16];
    uint16_t contactPort;
    uint32_t failCause;
    char authUser[41];
    char authPassword[25];
    uint32_t transport;
    char localRtpAddr[16];
    char localRtcpAddr[16];
    char sdpAddr[16];
    uint16_t localRtpPort;
    uint16_t localRtcpPort;
    uint16_t mappedRtpPort;
    uint16_t mappedRtcpPort;
    uint8_t mediaPortOpened;  // the daemon was asked to open the pair
    uint32_t sdpSessionId;
    uint32_t sdpVersion;
    uint16_t localPayloadType;
    uint16_t localDtmfPayload;
    char remoteRtpAddr[16];
    char remoteRtcpAddr[16];
    uint16_t remoteRtpPort;
    uint16_t remoteRtcpPort;
    uint16_t remotePayloadType;
    uint16_t remoteDtmfPayload;
    char receivedAddr[16];
    uint16_t receivedPort;
    uint8_t infoDtmf;
    uint32_t dtmfType;
    uint32_t vocoder;
    uint8_t codecSlot;
    uint16_t ptime;
    uint8_t sdpPresent;
    char localSdp[SIPLIB_SDP_SIZE];
    char remoteSdp[SIPLIB_SDP_SIZE];
    char sentSdp[SIPLIB_SDP_SIZE];  // the description last put on a message
    uint32_t offerAnswerState;
    uint8_t mediaIndex;
    uint8_t remoteAllowsInfo;
    uint8_t reliableProvSent;
    uint8_t acceptPending;
    char finalDestAddr[16];
    uint16_t finalDestPort;
    // SRTP block
    uint8_t srtpActive;
    uint8_t remoteMasterKey[30];
    uint8_t localMasterKey[30];
    uint32_t srtpCipher;
    uint32_t srtpAuth;
    uint64_t srtpLifetime;
    uint32_t srtcpCipher;
    uint32_t srtcpAuth;
    uint64_t srtcpLifetime;
    uint32_t offeredProto;
    uint32_t srtpSuite;
    uint32_t srtpSessionFlags;
    char localKeyB64[2][41];
    uint32_t srtpOfferTag;  // tag of the accepted crypto line of an offer
    uint32_t remoteSdpSessionId;
    uint32_t remoteSdpVersion;
    uint32_t g723LowRate;
    uint8_t g729AnnexB;
    uint8_t reinviteRejected;
    uint8_t sameSubnet;
    uint8_t prackNeeded;
    uint8_t stunFlags;
    uint8_t remoteAddrDiffers;
    uint16_t errorCode;
    uint8_t authTries;  // challenges answered for the current INVITE or re-INVITE
} SipConnInfo_t;

extern SipConnInfo_t sipConnInfo[SIPLIB_MAX_CONN];
extern SipStunHandler_t stunHandler;
extern SipMediaPortHandler_t mediaPortHandler;

void InitCallInfo(void);
void InitConnInfo(uint8_t connId);
// Asks the daemon once per call to open the pair whose port is in the SDP.
int OpenConnMediaPort(uint8_t connId);
// The far end the call's SDP names, told to the media port when it is open.
void TellMediaFarEnd(uint8_t connId);
int ValidateCallPara(uint8_t connId);
void ProcSipStunResponseFail(uint8_t connId);
int IsCallResourceReleaseComplete(void);
void ForceTerminateAllCallLeg(void);

// ---- Call event queue ----

typedef struct {
    SIPLib_CallMsg_t slots[SIPLIB_CALL_EVQ_SIZE];
    uint16_t size;
    uint16_t writeIndex;
    uint16_t readIndex;
} SIPLib_CallEvQueue_t;

extern SIPLib_CallEvQueue_t sipCallEvQueue;

int SipPostCallEvent(const SIPLib_CallMsg_t *event);
// Once a second: a full queue's stretch ends with its counts once it has room.
void SipCallEvQueueTick(void);
int SipGetCallEvQ(SIPLib_CallEvQueue_t *queue, SIPLib_CallMsg_t *out);
void SipClearCallEvQ(SIPLib_CallEvQueue_t *queue);
int PostEvent(uint8_t connId, uint32_t type, uint8_t value);
void ProcReleaseConn(uint8_t connId, uint32_t reason, uint16_t statusCode);
void SendCallRelease(uint8_t connId, uint32_t failCause, const char *remoteNumber);
const char *GetCallEventName(uint32_t type);

// ---- Utilities ----

// Copies src into dst[size]; a text that does not fit is refused (0) with
// a log line naming what, and dst is left alone.
int SipCopyText(char *dst, size_t size, const char *src, const char *what);
// Copies src into dst[size], cutting a longer text with a log line.
void SipCutText(char *dst, size_t size, const char *src, const char *what);

int ConvertOctetToBase64(uint8_t *buf, uint8_t length);
uint16_t ConvertBase64ToOctet(char *text);
int ParseSrtpMKLifeTime(const char *text, uint64_t *out);
void RandString(char *out, uint8_t count);
int ChkValidIP(const char *text);
int CheckSameSubnet(const char *addr);

#define HEADER_TYPE_GEN 1
enum { SIP_HDR_FROM = 1, SIP_HDR_TO = 2, SIP_HDR_REFER_TO = 7, SIP_HDR_REFERRED_BY = 8 };
// Appends the address text to out[outSize]; a text that does not fit is
// not written (logged).
void SipEncodeAddr(uint8_t hdrType, uint8_t form, const char *displayName, const char *user,
                   const char *host, uint16_t port, char *out, size_t outSize, uint32_t transport,
                   uint8_t forcePort);
int SetSipOtherHeader(StkMsg msg, const char *name, const char *value);
void SetUserAgentHeader(StkMsg msg);
void SetAcceptLanguageHeader(StkMsg msg);
void SetAllowHeader(uint8_t connId, StkMsg msg);
void SetReceivedTransportInVIAHeader(StkMsg msg, const char *addr, uint16_t port);

// MD5 (RFC 1321) and its text form.
typedef struct {
    uint32_t state[4];
    uint32_t count[2];  // message length in bits, low word first
    uint8_t buffer[64];
} SipMd5Ctx_t;
void MD5Init(SipMd5Ctx_t *ctx);
void MD5Update(SipMd5Ctx_t *ctx, const uint8_t *data, uint32_t length);
void MD5Final(uint8_t digest[16], SipMd5Ctx_t *ctx);
void MD5toString(const uint8_t digest[16], char text[33]);

// Runs a platform tool from an argument vector (NULL-terminated) through
// the tool seam; returns its exit status or -1.
int SipRunTool(const char *const argv[]);

// ---- Neighbouring operations of the library ----

void InitOutOfDialogInfo(void);
void InitKeepAlive(void);
void SetTcpNatKeepAlive(uint8_t enable, uint8_t period);
void SetUdpNatKeepAlive(uint8_t enable, uint8_t period, uint32_t msgType);
void ProcKeepAlive100msTimerTask(void);
void ProcTrunk100MsSecTask(void);
void ProcCallOneSecTask(void);
void ProcTlsOneSecTask(void);
void CreateTlsCertificat(void);
void DistructTls(void);
void DisconnectAllCall(void);
void ProcReleaseTrunkResource(void);
int SetTrunkClientCallBack(void);
int SetCallLegCallBack(void);
int SetTranscCallBack(void);
int SetAuthCallBack(void);
int SetTransportMgrCallBack(void);
// The transport manager's TCP handlers (connection created, state, reuse).
void FillTransportHandlers(StkTransportHandlers_t *h);
int InstallTransportHandlers(const StkTransportHandlers_t *h);
const char *GetTlsStateName(int state);
const char *GetConnReasonName(int reason);
void DisconnectCall(uint8_t connId, uint16_t code);
void SipMakeOgCall(uint8_t connId, const SIPLib_OgCallPara_t *para);
// Refuses the connection's incoming call as busy (487) while it is offered
// and not yet answered, and frees the connection, logging why; 0 when it
// holds no offer.
int RefuseOffer(uint8_t connId, const char *why);
void SendRingingResp(uint8_t connId);
void SendCallAcceptResp(uint8_t connId, const char *body);
void SendCallDivertResp(uint8_t connId, const char *number);
void SendEarlyMediaResp(uint8_t connId);
void SendDtmfInfo(uint8_t connId, char digit);
void ProcStunResponse(const SipStunResponse_t *response);
void RejectCallLeg(uint8_t connId, uint16_t code);
// The From address of an incoming INVITE's leg: user@host:port.
void GetRemoteNumber(StkCallLeg leg, char *out, size_t size);
void SendInfoMsg(const SIPLib_InfoMsg_t *msg);

// Out-of-dialog INFO: ten pending requests; slot 10 is none.
int SendOutOfDialogInfo(uint8_t slot, const SIPLib_InfoMsg_t *msg);
int ProcInfoReqRcvd(StkTransc transc);
uint8_t GetUniqueInfoMsgIndex(StkTransc transc);
void InitOutOfDialogInfoMsg(uint8_t slot);
void PostInfoMsgRespEvent(uint8_t trunk, uint32_t kind, uint16_t code);
void TerminateSipTransc(StkTransc transc);
extern uint8_t tlsInitSuccessFlag;
// Days a new certificate lasts when made on y-m-d (local date).
uint16_t GetCertValidityDays(uint16_t y, uint8_t m, uint8_t d);

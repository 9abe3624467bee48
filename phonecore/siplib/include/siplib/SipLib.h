/*
 * SIP client library: the daemon-facing API and the call event records.
 *
 * Everything here runs on the daemon's main loop: SIPLib_Proc100msTask from
 * its 100 ms timer, SIPLib_ProcFreeRunningTask and SIPLib_PollCallMsg once
 * per pass. Operations return 1 for success and 0 for failure unless stated.
 * Trunk arguments are a trunk index (0), connection arguments a connection
 * id (0).
 */
#ifndef SIPLIB_SIPLIB_H
#define SIPLIB_SIPLIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------ */
/* Logging                                                             */
/* ------------------------------------------------------------------ */

/* Eight switches, 1 = on. callAdd, regAdd and eveAdd are only echoed. */
typedef struct {
    /* Each switch is a byte of its own, none implies another by its place; the call test fixture
       sets all eight to 1 to see everything. */
    uint8_t error;
    uint8_t stack;
    uint8_t call;
    uint8_t callAdd;
    uint8_t reg;
    uint8_t regAdd;
    uint8_t eve;
    uint8_t eveAdd;
} SipDebugLevel_t;

/* Receives each finished log line. */
typedef struct {
    /* The line is finished text and may contain percent signs from a received message, so a
       handler must print it through "%s" and not use it as a format. */
    int (*printFn)(const char *line);
} SipDebugHandler_t;

/* Log types of SipDebugPrint. */
typedef enum {
    /* The first four types are two infos followed by two errors. From 5 on they come in pairs, the
       error odd and the info even: 7 is a call error, 8 a call info. A test for odd numbers
       therefore does not find the errors below 5. */
    SIP_LOG_SIP_INFO = 1,
    SIP_LOG_STACK_INFO = 2,
    SIP_LOG_SIP_ERR = 3,
    SIP_LOG_STACK_ERR = 4,
    SIP_LOG_TRUNK_ERR = 5,
    SIP_LOG_TRUNK_INFO = 6,
    SIP_LOG_CALL_ERR = 7,
    SIP_LOG_CALL_INFO = 8,
    SIP_LOG_SUBS_ERR = 9,
    SIP_LOG_SUBS_INFO = 10,
    SIP_LOG_PUB_ERR = 11,
    SIP_LOG_PUB_INFO = 12,
    SIP_LOG_IM_ERR = 13,
    SIP_LOG_IM_INFO = 14,
    SIP_LOG_UNDEF_ERR = 15,
    SIP_LOG_UNDEF_INFO = 16
} SipLogType_e;

#define SIP_DEBUG_LINE_SIZE 1024

/* The attribute makes the compiler check the arguments from the third on against fmt, the second,
   as it does for printf. */
void SipDebugPrint(int type, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
/* A line each request of a flood can make: one a second of each kind (the
 * same text but its numbers), the next one shown counting those left out. */
void SipFloodPrint(int type, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

/* ------------------------------------------------------------------ */
/* STUN hooks of the daemon                                            */
/* ------------------------------------------------------------------ */

typedef struct {
    /* Both hooks name the query by the local port, and SipStunResponse_t has a localPort too, so
       queries for different ports can be told apart. */
    int (*startQuery)(uint16_t localPort);
    int (*stopQuery)(uint16_t localPort);
} SipStunHandler_t;

/* Media port hooks of the daemon: a call's RTP/RTCP pair is opened when
 * its port first goes into an SDP, so the far end's first packets find it,
 * and closed when the call ends (nothing when a session took it); the far
 * end a received SDP names is told for the open pair (optional). */
typedef struct {
    /* The three hooks name a call's media by the same two local ports, RTP first; farEnd adds the
       remote address and port. */
    int (*openPort)(uint16_t rtpPort, uint16_t rtcpPort);
    int (*closePort)(uint16_t rtpPort, uint16_t rtcpPort);
    int (*farEnd)(uint16_t rtpPort, uint16_t rtcpPort, const char *ip, uint16_t port);
} SipMediaPortHandler_t;

typedef struct {
    uint8_t success;
    uint16_t mappedPort;
    uint16_t localPort;
} SipStunResponse_t;

/* ------------------------------------------------------------------ */
/* Call events                                                         */
/* ------------------------------------------------------------------ */

#define SIPLIB_EVENT_PAYLOAD 23552
#define SIPLIB_CALL_EVQ_SIZE 16
#define SIPLIB_RELEASE_CONN_NONE 255 /* connection id of an INVITE refused without connection */

typedef enum {
    /* INVITE is 0, so a zeroed event record looks like an incoming call. Go by the result of
       SIPLib_PollCallMsg before reading the type. */
    SIPLIB_CALLMSG_INVITE = 0,
    SIPLIB_CALLMSG_INVITE_WITH_REPLACES = 1,
    SIPLIB_CALLMSG_IC_CALL_REJECT_INFO = 2,
    SIPLIB_CALLMSG_PROV = 3,
    SIPLIB_CALLMSG_RINGING = 4,
    SIPLIB_CALLMSG_EARLY_MEDIA = 5,
    SIPLIB_CALLMSG_DIVERT = 6,
    SIPLIB_CALLMSG_ACCEPT = 7,
    SIPLIB_CALLMSG_MEDIA_CONNECT = 8,
    SIPLIB_CALLMSG_MEDIA_UPDATE = 9,
    SIPLIB_CALLMSG_DTMF = 10,
    SIPLIB_CALLMSG_OUTOFF_DIALOG_INFOMSG = 11,
    SIPLIB_CALLMSG_REINVITE_RECEIVED = 12,
    SIPLIB_CALLMSG_REINVITE_CANCELLED = 13,
    SIPLIB_CALLMSG_REINVITE_ACCEPTED = 14,
    SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL = 15,
    SIPLIB_CALLMSG_REINVITE_MSG_SEND_FAIL = 16,
    SIPLIB_CALLMSG_RELEASE = 17,
    SIPLIB_CALLMSG_RELEASE_COMPLETE = 18,
    SIPLIB_CALLMSG_INFO_RESP = 19,
    /* One more than the last event type, a bound for tables and checks and not an event. */
    SIPLIB_CALLMSG_MAX = 20
} SIPLib_CallMsgType_e;

typedef enum {
    /* These are the library's own numbers and not RTP payload types: PCMA is 0 here but payload 8
       in RTP, PCMU is 1 here but payload 0. That is why SIPLib_SetTrunkCodecList takes the codec
       and the payload as two arguments. */
    SIPLIB_CODEC_PCMA = 0,
    SIPLIB_CODEC_PCMU = 1,
    SIPLIB_CODEC_G729 = 2,
    SIPLIB_CODEC_G723 = 3,
    SIPLIB_CODEC_GSM = 4,
    SIPLIB_CODEC_ILBC30 = 5,
    SIPLIB_CODEC_ILBC20 = 6,
    SIPLIB_CODEC_G722 = 7,
    SIPLIB_CODEC_G726_16 = 8,
    SIPLIB_CODEC_G726_24 = 9,
    SIPLIB_CODEC_G726_32 = 10,
    SIPLIB_CODEC_G726_40 = 11,
    /* The value for no codec is 12 and not 0, so a zeroed vocoder field reads as PCMA. */
    SIPLIB_CODEC_NONE = 12
} SIPLib_Codec_e;

typedef enum {
    SIPLIB_DTMF_INBAND = 0,
    /* Digits sent as RTP events under a payload type of their own, which dtmfPayloadType in
       SIPLib_CallMediaInfo_t carries. With SIP INFO they travel in the signalling instead, and
       in-band as tones in the audio. */
    SIPLIB_DTMF_RFC2833 = 1,
    SIPLIB_DTMF_SIP_INFO = 2,
    SIPLIB_DTMF_NONE = 3
} SIPLib_DtmfType_e;

typedef enum {
    /* The values work as two bits, 1 for sending and 2 for receiving, so 3 is both and 0 neither.
       Seen from the far end the bits change places: our SENDONLY (1) is its RECVONLY (2). */
    SIPLIB_CONN_INACTIVE = 0,
    SIPLIB_CONN_SENDONLY = 1,
    SIPLIB_CONN_RECVONLY = 2,
    SIPLIB_CONN_SENDRECV = 3
} SIPLib_ConnMode_e;

typedef enum {
    SIPLIB_SRTP_CIPHER_NONE = 0,
    SIPLIB_SRTP_CIPHER_AES_CM = 1
} SIPLib_SrtpCipher_e;

typedef enum {
    SIPLIB_SRTP_AUTH_NONE = 0,
    /* Both use HMAC-SHA1 and differ in the length of the tag added to a packet, 80 bits (10
       octets) or 32 bits (4 octets). The two ends must use the same one, or packets fail
       authentication. */
    SIPLIB_SRTP_AUTH_HMAC_SHA1_80 = 1,
    SIPLIB_SRTP_AUTH_HMAC_SHA1_32 = 2
} SIPLib_SrtpAuth_e;

typedef enum {
    /* Zero is a real reason here, a timeout. A record without a reason must be set to
       SIPLIB_REL_NONE (10); clearing it with memset is not enough. */
    SIPLIB_REL_TIMEOUT = 0,
    SIPLIB_REL_PROCEEDING_TIMEOUT = 1,
    SIPLIB_REL_LOCAL_DISCONNECT = 2,
    SIPLIB_REL_SDP_FAILURE = 3,
    SIPLIB_REL_REMOTE_BYE = 4,
    SIPLIB_REL_REMOTE_CANCEL = 5,
    SIPLIB_REL_NETWORK_ERROR = 6,
    SIPLIB_REL_REJECTED = 7,
    SIPLIB_REL_SIGNALLING_FAILURE = 8,
    SIPLIB_REL_REDIRECTED = 9,
    SIPLIB_REL_NONE = 10
} SIPLib_ReleaseReason_e;

typedef enum {
    /* Zero is the general failure and SIPLIB_FAIL_NONE is 10, so a cleared field does not mean
       success. The value 1 is not assigned. */
    SIPLIB_FAIL_GENERAL = 0,
    SIPLIB_FAIL_CONFIG = 2,
    SIPLIB_FAIL_NO_TRUNK = 3,
    SIPLIB_FAIL_BUSY = 4,
    SIPLIB_FAIL_SDP = 5,
    SIPLIB_FAIL_STACK = 6,
    SIPLIB_FAIL_STUN_QUERY = 7,
    SIPLIB_FAIL_STUN_START = 8,
    SIPLIB_FAIL_100REL_REQUIRED = 9,
    SIPLIB_FAIL_NONE = 10
} SIPLib_CallFailCause_e;

typedef enum {
    SIPLIB_INFO_PLAIN_TEXT = 0,
    SIPLIB_INFO_PIDF_XML = 1,
    SIPLIB_INFO_DIALOG_INFO_XML = 2
} SIPLIB_InfoMsgType_e;

typedef struct {
    uint8_t connId;
    uint8_t trunkIndex;
    /* Holds 40 characters and the terminator, as do the other user and name fields of 41. */
    char calledAddress[41];
    char callerUser[41];
    char callerAddress[41];
    char callerName[41];
    /* The PBX text that came with the INVITE, at most 254 characters and the terminator; "PBX-CALL
       7" in the kamailio test. */
    char body[255];
} SIPLib_IcCallInfo_t;

typedef struct {
    uint8_t connId;
    uint8_t symmetricRtp;
    uint32_t dtmfType;
    uint8_t dtmfPayloadType;
    /* Enum values are stored as uint32_t in these records, so their layout does not depend on the
       size the compiler gives an enum. */
    uint32_t vocoder;
    uint8_t g729AnnexB;
    uint32_t g723LowRate;
    uint32_t connMode;
    uint8_t sdpPresent;
    uint8_t remoteAddrDiffers;
    uint32_t localRtpPort;
    uint32_t localRtcpPort;
    /* Room for the longest dotted IPv4 address, 15 characters and the terminator; an IPv6 address
       does not fit in general. */
    char localRtpAddr[16];
    char localRtcpAddr[16];
    uint8_t localPayloadType;
    uint32_t remoteRtpPort;
    uint32_t remoteRtcpPort;
    char remoteRtpAddr[16];
    char remoteRtcpAddr[16];
    uint8_t remotePayloadType;
    char body[255];
    uint8_t srtpActive;
    /* Raw octets, not text: a 16-octet AES key followed by a 14-octet salt. A zero octet may occur
       anywhere, so copy with memcpy and the full size. */
    uint8_t remoteMasterKey[30];
    uint8_t localMasterKey[30];
    uint32_t srtpCipher;
    uint32_t srtpAuth;
    /* The 64-bit lifetime in two halves. A lifetime of 2^48 is low 0 and high 65536; widen the
       high half to 64 bits before shifting it by 32. */
    uint32_t srtpLifetimeLow;
    uint32_t srtpLifetimeHigh;
    uint32_t srtcpCipher;
    uint32_t srtcpAuth;
    uint32_t srtcpLifetimeLow;
    uint32_t srtcpLifetimeHigh;
} SIPLib_CallMediaInfo_t;

typedef struct {
    uint8_t connId;
    uint8_t digit;
} SIPLib_DtmfMsg_t;

typedef struct {
    uint8_t trunkIndex;
    /* With trunkIndex before it the record takes 1 + 23551 = 23552 bytes, exactly
       SIPLIB_EVENT_PAYLOAD. A longer body would make the union larger than its raw member. */
    char body[23551];
} SIPLib_InfoMsgInd_t;

typedef struct {
    uint8_t trunkIndex;
    uint32_t infoType;
    uint16_t statusCode;
} SIPLib_InfoMsgResp_t;

typedef struct {
    /* SIPLIB_RELEASE_CONN_NONE when the refused INVITE had no connection, so check it before using
       it as an index. */
    uint8_t connId;
    uint16_t statusCode;
    char redirectUser[41];
    char redirectContact[82];
    char remoteNumber[82];
    uint32_t failCause;
    uint32_t releaseReason;
    uint16_t errorCode;
} SIPLib_CallRelease_t;

typedef struct {
    uint32_t type; /* SIPLib_CallMsgType_e */
    /* The type tells which member is valid. The call records all begin with connId, which raw[0]
       therefore also holds, but infoInd and infoResp begin with trunkIndex; do not read a
       connection id before looking at the type. */
    union {
        uint8_t raw[SIPLIB_EVENT_PAYLOAD];
        uint8_t connId; /* types 3, 4, 13, 15, 16 */
        SIPLib_IcCallInfo_t icCall;
        SIPLib_CallMediaInfo_t media;
        SIPLib_DtmfMsg_t dtmf;
        SIPLib_InfoMsgInd_t infoInd;
        SIPLib_InfoMsgResp_t infoResp;
        SIPLib_CallRelease_t release;
    } payload;
} SIPLib_CallMsg_t;

/* ------------------------------------------------------------------ */
/* Trunk, call and out-of-dialog records                               */
/* ------------------------------------------------------------------ */

typedef struct {
    uint32_t status;
    uint32_t reason;
    uint16_t respCode;
    uint16_t failCount;
    uint16_t grantedExpiry;
} SipTrunkStatus_t;

typedef struct {
    char addr[16];
    uint16_t port;
} SipTransportAddr_t;

typedef struct {
    uint8_t trunkIndex;
    uint8_t anonymous;
    char calledUser[41];
    char localUser[41];
    char displayName[41];
    char body[255];
    /* One of SIPLib_ConnMode_e. A zeroed parameter record asks for an inactive call, so the caller
       has to set SIPLIB_CONN_SENDRECV for normal speech. */
    uint32_t connMode;
    uint32_t transport;
} SIPLib_OgCallPara_t;

typedef struct {
    uint8_t trunkIndex;
    /* Fills the gap the compiler would otherwise leave, keeping infoType at offset 4. */
    uint8_t spare[3];
    uint32_t infoType; /* SIPLIB_InfoMsgType_e */
    char destUser[41];
    /* Four bytes larger than the body of SIPLib_InfoMsgInd_t (23551), so a text that fits here may
       be too long for a received event. */
    char body[23555];
} SIPLib_InfoMsg_t;

/* ------------------------------------------------------------------ */
/* Frame, tasks and logging                                            */
/* ------------------------------------------------------------------ */

void SIPLib_Init(void);
void SIPLIb_SetDebugCallback(const SipDebugHandler_t *handler);
void SIPLib_SetDebugLevel(const SipDebugLevel_t *level);
/* Stands for 100 ms of time per call: the test fixture calls it ten times for each 1000 ms it
   advances the toolkit's clock. */
void SIPLib_Proc100msTask(void);
/* Must be called again and again while waiting for anything: the bench and the tests reach an
   active trunk only by looping over it. */
int SIPLib_ProcFreeRunningTask(void); /* 2: no stack to poll */
void SIPLib_SetStunHandler(const SipStunHandler_t *handler);
void SIPLib_SetMediaPortHandler(const SipMediaPortHandler_t *handler);
void SIPLib_ProcStunResponse(const SipStunResponse_t *response);

/* ------------------------------------------------------------------ */
/* Stack                                                               */
/* ------------------------------------------------------------------ */

typedef enum {
    SIP_STACK_IDLE = 0,
    SIP_STACK_CONSTRUCTING = 1,
    SIP_STACK_CONSTRUCTED = 2,
    SIP_STACK_DESTRUCTING = 3,
    SIP_STACK_FAILED = 4
} SipStackStatus_e;

/* The bench sets the system address and the listen ports before this call and stages the trunk
   after it. */
void SIPLib_PowerOnConstructStack(void);
void SIPLib_ProcStackDestruct(void);
void SIPLib_ProcReleaseResource(void);
uint32_t SIPLib_GetStackMsg(uint32_t *status);
int SIPLib_IsResourceReleaseComplete(void);

void SIPLib_SetSysIP(const char *addr, const char *mask);
void SIPLib_SetDnsIP(const char *primary, const char *secondary);
void SIPLib_DnsDomain(const char *domain);
void SIPLib_SetTcpEnableFlag(uint8_t enable);
/* UDP comes first. Both arguments have the same type, so the compiler does not notice when they
   are swapped. */
void SIPLib_SetListenPort(uint16_t udpPort, uint16_t tcpPort);
void SIPLib_SetTlsPara(uint8_t enable, uint16_t tlsPort);
void SIPLib_SetTlsServerCert(const char *certName);
void SIPLib_CaCertListUpdated(void);
void SIPLib_SetQos(uint8_t dscp);
void SIPLib_SetTimers(uint8_t provisional, uint8_t invite, uint8_t generalRequest);
void SIPLib_SetSupportedHeader(uint8_t reliable);
void SIPLib_SetStartRtpPort(uint16_t port);
void SIPLib_SetDtmfPayloadNo(uint16_t payload);
void SIPLib_SetStunServer(const char *addr, uint16_t port, uint8_t useStunPort);
void SIPLib_SetStunMap(const char *addr, uint16_t port);
void SIPLib_SetRouterIP(const char *addr);

/* ------------------------------------------------------------------ */
/* Trunk (registration)                                                */
/* ------------------------------------------------------------------ */

void SIPLib_SetTrunkEnableFlag(uint8_t trunk, uint8_t enable);
void SIPLib_SetTrunkRegistrar(uint8_t trunk, const char *user, const char *registrar, uint16_t port);
void SIPLib_SetTrunkAuth(uint8_t trunk, const char *authUser, const char *password);
/* The expiry is a uint16_t, so 65535 is the largest that can be asked for; a bigger value would be
   cut to its low 16 bits. */
void SIPLib_SetTrunkTimer(uint8_t trunk, uint16_t expiry, uint16_t secondTimer);
void SIPLib_SetTrunkP2PFlag(uint8_t trunk, uint8_t flag);
/* 0 is UDP and 1 is TCP in the tests, which choose the phone's listen port to match. */
void SIPLib_SetTrunkTransport(uint8_t trunk, uint32_t transport);
void SIPLib_SetTrunkSrcAddrType(uint8_t trunk, uint32_t type);
void SIPLib_SetTrunkRinstanceFlag(uint8_t trunk, uint8_t flag);
void SIPLib_SetTrunkOBProxy(uint8_t trunk, uint8_t flag, const char *proxy, uint16_t port);
void SIPLib_SetTrunkNoPortFlag(uint8_t trunk, uint8_t flag);
void SIPLib_SetTrunkRegisterFlag(uint8_t trunk, uint8_t flag);
void SIPLib_SetTrunkCallWithoutRegFlag(uint8_t trunk, uint8_t flag);
void SIPLib_SetTrunkUnregStarFlag(uint8_t trunk, uint8_t flag);
void SIPLib_SetOtherHeader(uint8_t trunk, const char *name, const char *value);
/* Sets one entry of the list per call; the codec is a SIPLib_Codec_e and the payload its RTP
   number, as in PCMU with payload 0. */
void SIPLib_SetTrunkCodecList(uint8_t trunk, uint8_t index, uint32_t codec, uint8_t payload);
void SIPLib_SetTrunkDtmfType(uint8_t trunk, uint32_t type);
void SIPLib_SetTrunkSymmetricRTPFlag(uint8_t trunk, uint8_t flag);
void SIPLib_SetTrunkHoldMethod(uint8_t trunk, uint32_t method);
void SIPLib_SetTrunkSendCliOption(uint8_t trunk, uint8_t option);
void SIPLib_SetTrunkSrtpMode(uint8_t trunk, uint32_t mode);
void SIPLib_SetTrunkSrtpMediaType(uint8_t trunk, uint32_t type);
void SIPLib_SetTrunkG723LowRate(uint8_t trunk, uint32_t flag);
void SIPLib_SetTrunkG729AnnexBFlag(uint8_t trunk, uint8_t flag);
/* Comes after the setters. The bench calls it once with the trunk enabled to register, and again
   after clearing the enable flag to take the trunk down. */
void SIPLib_ProcTrunkParaChange(uint8_t trunk);
void SIPLib_ProcTerminateSipTrunk(uint8_t trunk);
int SIPLib_GetTrunkStatus(uint8_t trunk, SipTrunkStatus_t *status);
int SIPLib_IsTrunkActive(uint8_t trunk, uint8_t *reRegistered);
uint16_t SIPLib_GetTrunkFinalDestAddr(uint8_t trunk, SipTransportAddr_t *addr);
void SIPLib_SetDateCmdCallback(void (*callback)(char *text));

/* ------------------------------------------------------------------ */
/* NAT keep-alive                                                      */
/* ------------------------------------------------------------------ */

void SIPLib_SetTCPNATKeepAlive(uint8_t enable, uint8_t period);
void SIPLib_SetUDPNATKeepAlive(uint8_t enable, uint8_t period, uint32_t msgType);

/* ------------------------------------------------------------------ */
/* Calls and out-of-dialog requests                                    */
/* ------------------------------------------------------------------ */

int SIPLib_PollCallMsg(SIPLib_CallMsg_t *msg);
/* Returns nothing; how the call goes on is learned from the events. Through a proxy ringing and
   early media may come in either order before SIPLIB_CALLMSG_ACCEPT, so do not rely on one. */
void SIPLib_MakeOgCall(uint8_t connId, const SIPLib_OgCallPara_t *para);
void SIPLib_SendRinging(uint8_t connId);
/* The body goes out as a text/plain part beside the SDP in the 200, which is then a multipart
   message. */
void SIPLib_AcceptCall(uint8_t connId, const char *body);
/* On an answered call the tests pass cause 0 and a BYE is sent. */
void SIPLib_ReleaseCall(uint8_t connId, uint16_t cause);
/* Refuses the connection's incoming call with 487 while it is offered and
 * not yet answered; a connection holding another call is left alone. */
void SIPLib_RefuseOffer(uint8_t connId);
void SIPLib_SendCallDivertResp(uint8_t connId, const char *number);
void SIPLib_SendEarlyMediaResp(uint8_t connId);
void SIPLib_SendReinvite(uint8_t connId, uint32_t connMode);
void SIPLib_ReinviteAccept(uint8_t connId, SIPLib_ConnMode_e connMode);
void SIPLib_ReinviteReject(uint8_t connId, uint16_t code);
void SIPLib_SendDtmfInfo(uint8_t connId, char digit);
int SIPLib_SendInfoMsg(const SIPLib_InfoMsg_t *msg);

#ifdef __cplusplus
}
#endif

#endif

// SIP client library: SDP offers and answers of the call, and the reading
// and negotiation of the peer's SDP. Included by SipLibInt.h.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "siptk/SipTk.h"

#define SIPLIB_BODY_SIZE 255   // PBX text of a call (254 characters)
#define SIPLIB_NO_PAYLOAD 255  // no payload number matched

// SRTP suites and their tags in the phone's offer.
enum { SRTP_SUITE_AES80 = 1, SRTP_SUITE_AES32 = 2, SRTP_SUITE_NONE = 3 };
// Session-parameter flags of an accepted crypto line.
enum { SRTP_UNENCRYPTED_SRTP = 1u << 0, SRTP_UNAUTHENTICATED_SRTP = 1u << 1, SRTP_UNENCRYPTED_SRTCP = 1u << 3 };

#define SRTP_DEFAULT_LIFETIME (1ull << 48)
#define SRTCP_DEFAULT_LIFETIME (1ull << 31)

// What one received SDP says; copied into the connection when the
// negotiation succeeds.
typedef struct {
    uint32_t sessionId;
    uint32_t sessionVersion;
    uint16_t rtpPort;
    char rtpAddr[16];
    uint16_t rtcpPort;
    char rtcpAddr[16];
    uint16_t remotePayload;  // SIPLIB_NO_PAYLOAD: no match
    uint16_t localPayload;
    uint8_t codec;    // SIPLib_Codec_e
    uint8_t codecSlot;
} SipRemoteRtp_t;

extern SipRemoteRtp_t tmpRemoteRtp;

// ---- Local offers and answers ----

int ConstructSdpOffer(uint8_t connId);
int ConstructSdpReInviteOffer(uint8_t connId, uint32_t mode);
int SetSdpLocalPara(uint8_t connId, StkSdp sdp);
int SetSdpLocalMediaDescr(uint8_t connId, StkSdp sdp);
int SetSdpConnectionMode(uint8_t connId, StkSdp sdp, uint32_t mode);
void SetSdpDTMFPayload(uint8_t connId, StkSdp sdp, uint16_t payload);
// proto: 1 RTP/AVP, 2 RTP/SAVP (of the offered line); slot: the matched
// slot of the trunk's codec list.
int SetNegMediaDescr(uint8_t connId, StkSdp answer, uint32_t proto, uint8_t slot);
int SetMediaDescrPortZero(StkSdpMedia offered, StkSdp answer);
int AttachMediaSdpMsgToCallLeg(uint8_t connId);
int AttachMultiPartSdpMsgToCallLeg(uint8_t connId);

// ---- Received bodies and the peer's SDP ----

// msg NULL: the call leg's last received message.
int IsMsgBodyPresent(StkCallLeg leg, StkMsg msg);
int StoreSdpMsg(uint8_t connId, StkMsg msg);
int GetMultiPartSdpBody(StkBody body, char sdp[], char text[]);  // SIPLIB_SDP_SIZE, SIPLIB_BODY_SIZE
int IsSdpFieldValid(StkSdp sdp);  // 0 valid, 399 not
int CheckSdpMediaDescr(StkSdpMedia media);
uint8_t CodecRtpmapPresent(StkSdpMedia media, uint32_t payload);  // 255: none
// The codec test of slot (kind, payload n) against the peer's payload p.
enum { CODEC_TEST_FAIL = 0, CODEC_TEST_PASS = 1, CODEC_TEST_FAIL_SLOT = 2 };
int SdpCodecTest(uint8_t connId, StkSdpMedia media, uint32_t kind, uint32_t n, uint32_t p);
// The SRTP crypto step on one media description; answer 1: the peer's
// answer to this phone's offer.
int ProcSrtpCryptoNegotiation(uint8_t connId, StkSdpMedia media, uint8_t answer);
void ClearSrtpInfo(uint8_t connId);
int GetSdpRemotePara(uint8_t connId, StkSdp sdp);
int GetSdpRemoteRtcpPara(uint8_t connId, StkSdp sdp);
int GetSdpConnectionMode(uint8_t connId, StkSdp sdp);
int ProcDtmfType(uint8_t connId, StkSdp sdp, uint8_t answer);
int ProcSdpMediaNegotiation(uint8_t connId, StkSdp answer, StkSdp offer);
// 1 when the stored answer's audio stream has port 0 (logged).
int SdpAnswerRefusesAudio(uint8_t connId);
int ProcSdpAnswer(uint8_t connId);
void CopyRemoteSdpPara(uint8_t connId);

// Name written in a=rtpmap for a codec kind (NULL: not a codec), and the
// a=fmtp parameter the phone writes for it (NULL: none).
const char *SdpCodecName(uint32_t kind);
const char *SdpCodecFmtp(uint8_t connId, uint32_t kind);

// A random number below 2^31 for SDP session ids and versions.
uint32_t SdpRandomNumber(void);

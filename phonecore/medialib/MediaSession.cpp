// Media library: sessions, DSP channels, speech path and gains, RTP on a
// channel, mute, conference, DTMF, key tones, headset flag, speech test.
#include <arpa/inet.h>
#include <stdlib.h>
#include <string.h>

#include <openssl/rand.h>

#include "MediaInt.h"

// Each slot is in use while its active field is non-zero, and its index is the sessionId that
// callers hold. A session points to its DSP channel through chnlId, and Session_FindByChannel
// searches the other way, so no back pointer has to be kept in step.
MediaSessionInfo_t sessionInfo[MEDIA_MAX_SESSIONS];
// The state kept per DSP channel decides which commands may be sent: idle channels must be opened,
// PCM channels can start RTP, and network channels take RTP updates and DTMF.
MediaChnlInfo_t mediaChnlInfo[MEDIA_MAX_CHANNELS];
// Both tone flags are global, not per channel, and Channel_IsToneAnalog reads them together.
// Media_FreeChannel resets both, whichever channel it frees.
uint8_t tonePlayFlag;
uint8_t intrusionPlayFlag;

// RTP identifiers come from the system's random source, so that no two
// phones (or calls) start with the same SSRC, sequence and timestamp.
static uint32_t DrawRandom(void)
{
    uint32_t v = 0;
    if (RAND_bytes((unsigned char *)&v, sizeof(v)) != 1)
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to draw RTP identifiers\n");
    return v;
}

// Gives the stream a fresh identity. It must run before the RTP-start record is sent, since it
// changes fields of the session passed to AcSendRtp. Channel_Refresh calls it only when RTP starts
// anew, so a running stream keeps its numbering.
static void Session_DrawRtpIds(MediaSessionInfo_t *s)
{
    s->ssrc = DrawRandom();
    // The sequence number is 16 bits wide, so the cast keeps the low half of the draw: 0x12345678
    // gives 0x5678.
    s->seqNum = (uint16_t)DrawRandom();
    s->seqUnsent = 0;
    s->timeStamp = DrawRandom();
}

// The value indexes the table, so the range test must match the table's length: 1 gives "RFC2833",
// while 3 or more gives "INVALID" instead of reading past the end.
static const char *DtmfName(uint32_t v)
{
    static const char *const n[] = {"INBAND", "RFC2833", "INFO"};
    return v < 3 ? n[v] : "INVALID";
}

static const char *CoderName(uint32_t v)
{
    static const char *const n[] = {"A LAW", "MW LAW", "G729", "G723 High", "G723 Low",
                                    "G722 64kbps"};
    return v < 6 ? n[v] : "INVALID";
}

static const char *ConnModeName(uint32_t v)
{
    static const char *const n[] = {"INACTIVE", "SEND_ONLY", "RECV_ONLY", "SEND_RECV"};
    return v < 4 ? n[v] : "INVALID";
}

// Resets the slot without closing anything. Sockets must be closed and the channel freed
// beforehand, because their numbers are lost here.
void Session_Clear(uint8_t sessionId)
{
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    memset(s, 0, sizeof(*s));
    // Zero is a valid channel number and a valid descriptor, so after the memset these three
    // fields need explicit "none" values. Without them an empty slot would seem to own channel 0
    // and descriptor 0.
    s->chnlId = MEDIA_NO_CHANNEL;
    s->rtpSockFd = -1;
    s->rtcpSockFd = -1;
}

void Session_InitAll(void)
{
    for (uint8_t i = 0; i < MEDIA_MAX_SESSIONS; i++)
        Session_Clear(i);
    tonePlayFlag = 0;
    intrusionPlayFlag = 0;
}

// Returns the index of the first active session on the channel, or -1 if there is none. The active
// test matters because a slot's chnlId means nothing once the slot is free.
int Session_FindByChannel(uint8_t chnl)
{
    for (int i = 0; i < MEDIA_MAX_SESSIONS; i++)
        if (sessionInfo[i].active && sessionInfo[i].chnlId == chnl)
            return i;
    return -1;
}

int Session_AnyActive(void)
{
    for (int i = 0; i < MEDIA_MAX_SESSIONS; i++)
        if (sessionInfo[i].active)
            return 1;
    return 0;
}

// Records the new state and logs real changes only. It sends nothing to the driver, so the
// matching open, close or RTP command is up to the caller.
void Channel_SetState(uint8_t chnl, uint32_t state)
{
    MediaChnlInfo_t *c = &mediaChnlInfo[chnl];
    if (c->state != state)
        MediaDebugPrint(MEDIA_LOG_INFO, "ChnlId[%d] Change State %s to %s \n", chnl,
                        MediaChnlStateName(c->state), MediaChnlStateName(state));
    c->state = state;
}

// True when a tone plays without intrusion. Gain is then set with the analog command even on a
// channel in network state, which would otherwise get a digital update.
int Channel_IsToneAnalog(void)
{
    return tonePlayFlag == 1 && intrusionPlayFlag == 0;
}

// Sends the current path to each open channel. It does nothing while the driver is not open or the
// path is MEDIA_SPEECH_DISABLE, so disabling the path sends no command.
void SetSpeechPathAll(void)
{
    uint32_t path = mediaInfo.speechPath;
    if (acDrvFd < 0 || path == MEDIA_SPEECH_DISABLE)
        return;
    if (path > MEDIA_SPEECH_DISABLE)
        MediaDebugPrint(MEDIA_LOG_ERR, "INVALID speech path- %u\n", (unsigned)path);
    for (uint8_t c = 0; c < MEDIA_MAX_CHANNELS; c++) {
        // Only channels in PCM or network state take a speech path; callers must therefore set the
        // state before they call this.
        if (mediaChnlInfo[c].state != CHNL_STATE_PCM && mediaChnlInfo[c].state != CHNL_STATE_NETWORK)
            continue;
        MediaDebugPrint(MEDIA_LOG_INFO, "ChnlId[%d]: SetSpeechPath %s \n", c,
                        MediaSpeechPathName(path));
        AcSendSpeechPath(c, path);
    }
}

int Channel_Open(uint8_t chnl)
{
    // A channel that is already open counts as success and is left as it is, with no second open
    // command.
    if (mediaChnlInfo[chnl].state != CHNL_STATE_IDLE) {
        MediaDebugPrint(MEDIA_LOG_INFO, "Channel-%d is already open in AcOpenChnlFn\n", chnl);
        return 1;
    }
    int ok = AcChnlCmd(AC_OPEN_CHANNEL_CMD, chnl, "AC_OPEN_CHANNEL_CMD failed in AcOpenChnlFn\n");
    Channel_SetState(chnl, CHNL_STATE_PCM);
    // Must follow the state change: while the channel is still marked idle, SetSpeechPathAll skips
    // it.
    SetSpeechPathAll();
    return ok;
}

// Returns a channel to idle from whichever state it is in. The close command goes out only for PCM
// or network state, so closing an idle channel succeeds without one, while the SRTP session is
// closed in both cases.
static int Channel_Close(uint8_t chnl)
{
    int ok = 1;
    if (mediaChnlInfo[chnl].state == CHNL_STATE_PCM || mediaChnlInfo[chnl].state == CHNL_STATE_NETWORK)
        ok = AcChnlCmd(AC_CLOSE_CHANNEL_CMD, chnl, "AC_CLOSE_CHANNEL_CMD failed in AcCloseChnlFn\n");
    Channel_SetState(chnl, CHNL_STATE_IDLE);
    Srtp_CloseSession(chnl);
    return ok;
}

// Picks the kind of gain from the channel state. A PCM channel, or any valid channel under a plain
// tone, gets an analog code worked out from curRxLevel; a network channel gets an RTP update
// instead; any other state has nothing to update and returns 1.
int Channel_UpdateGain(uint8_t chnl)
{
    if (chnl >= MEDIA_MAX_CHANNELS) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Invalid ChnlId in Channel_UpdateGainFn\n");
        return 0;
    }
    uint32_t state = mediaChnlInfo[chnl].state;
    if (Channel_IsToneAnalog() || state == CHNL_STATE_PCM) {
        uint8_t code = MediaAnalogGainCode(mediaInfo.curRxLevel);
        MediaDebugPrint(MEDIA_LOG_INFO, "ChnlId[%d]: Update Analog Gain %d \n", chnl, code);
        return AcSendAnalogGain(chnl, code, "AC_UPDATE_ANALOG_GAIN_CMD failed in AcUpdateGainFn\n");
    }
    if (state == CHNL_STATE_NETWORK) {
        // The RTP update record is built from session data, so a network channel without an active
        // session cannot be updated and the call fails.
        int s = Session_FindByChannel(chnl);
        if (s < 0)
            return 0;
        MediaDebugPrint(MEDIA_LOG_INFO, "ChnlId[%d]: Update Digital Gain Tx:%d Rx:%d\n", chnl,
                        MediaPathTxLevel(), MediaPathRxLevel());
        return AcSendRtp(AC_UPDATE_RTP_CMD, chnl, &sessionInfo[s], 0, 0,
                         "AC_UPDATE_RTP_CMD failed in AcUpdateGainFn\n");
    }
    return 1;
}

// Applies the current level to each active session that has a channel. A failure is logged and the
// loop goes on, so one bad channel does not hold back the others.
void Session_UpdateGainAll(void)
{
    for (int s = 0; s < MEDIA_MAX_SESSIONS; s++) {
        if (!sessionInfo[s].active || sessionInfo[s].chnlId >= MEDIA_MAX_CHANNELS)
            continue;
        if (!Channel_UpdateGain(sessionInfo[s].chnlId))
            MediaDebugPrint(MEDIA_LOG_ERR, "Session[%d] Failed To Update Gain in Session_UpdateGainFn\n", s);
    }
}

// Silence suppression is reported only for G729 with the flag set to 1; with another coder the
// session's flag has no effect here.
static uint8_t RtpSilenceSupp(const MediaSessionInfo_t *s)
{
    return (s->coder == MEDIA_CODER_G729 && s->silenceSuppFlag == 1) ? 1 : 0;
}

// Sends the RTP-start record (command 5) for a channel in PCM mode and
// finishes the activation: network state, analog gain under a tone, mute.
static int Channel_StartRtp(uint8_t chnl, MediaSessionInfo_t *s, uint8_t conference,
                            const char *rtpFail, const char *gainFail)
{
    if (!AcSendRtp(AC_ACTIVE_RTP_CMD, chnl, s, RtpSilenceSupp(s), conference, rtpFail))
        return 0;
    // The state changes as soon as the start command succeeds, before gain and mute. If the gain
    // step then fails, the channel is already marked as network, and a caller that closes it will
    // send the close command.
    Channel_SetState(chnl, CHNL_STATE_NETWORK);
    if (Channel_IsToneAnalog() &&
        !AcSendAnalogGain(chnl, MediaAnalogGainCode(mediaInfo.curRxLevel), gainFail))
        return 0;
    // Sends the mute stored in the session, so a mute set earlier still holds when RTP is started
    // again on the channel.
    AcSendMuteCng(chnl, s->mute);
    return 1;
}

// Opens a channel and sends it the current path directly, without checking its state first, unlike
// Channel_Open. With allPaths set, the path is then sent again to all open channels, this one
// included.
void Channel_OpenWithPath(uint8_t chnl, int withGain, int allPaths)
{
    AcChnlCmd(AC_OPEN_CHANNEL_CMD, chnl, "AC_OPEN_CHANNEL_CMD failed in AcOpenChnlFn\n");
    if (mediaInfo.speechPath != MEDIA_SPEECH_DISABLE)
        AcSendSpeechPath(chnl, mediaInfo.speechPath);
    // This runs before the state becomes PCM, so for a channel that was idle Channel_UpdateGain
    // sends a gain only when Channel_IsToneAnalog is true.
    if (withGain)
        Channel_UpdateGain(chnl);
    Channel_SetState(chnl, CHNL_STATE_PCM);
    if (allPaths)
        SetSpeechPathAll();
}

// Starts RTP for a session, opening its channel first if it is idle. A channel already in network
// state is refused, since a running stream must go through Channel_Refresh instead.
static int Channel_ActivateRtp(uint8_t chnl, MediaSessionInfo_t *s)
{
    if (mediaChnlInfo[chnl].state == CHNL_STATE_IDLE)
        Channel_OpenWithPath(chnl, 0, 1);
    if (mediaChnlInfo[chnl].state != CHNL_STATE_PCM)
        return 0;
    return Channel_StartRtp(chnl, s, 0, "AC_ACTIVATE_RTP_CMD failed in AcConnectRtpFn\n",
                            "AC_UPDATE_ANALOG_GAIN_CMD failed in AcConnectRtpFn\n");
}

// Brings the DSP in line with the session's stored data. A running stream is updated in place, a
// channel in PCM state has its RTP started, and an idle one fails. Callers copy new settings into
// the session first, because nothing else is passed in but the conference flag.
static int Channel_Refresh(uint8_t chnl, uint8_t conference)
{
    int sid = Session_FindByChannel(chnl);
    if (sid < 0)
        return 0;
    MediaSessionInfo_t *s = &sessionInfo[sid];
    // Comes before the RTP command, so the SRTP session is opened for the session's present
    // settings before the stream is updated or started.
    Srtp_OpenSession(chnl);
    switch (mediaChnlInfo[chnl].state) {
    case CHNL_STATE_NETWORK:
        if (!AcSendRtp(AC_UPDATE_RTP_CMD, chnl, s, RtpSilenceSupp(s), conference,
                       "AC_UPDATE_RTP_CMD failed in AcUpdateRtpFn\n"))
            return 0;
        AcSendMuteCng(chnl, s->mute);
        return 1;
    case CHNL_STATE_PCM:
        // RTP is not running in PCM state, so this is a new stream and gets new identifiers. The
        // network case above leaves them alone, because the far end is following the present SSRC
        // and sequence.
        Session_DrawRtpIds(s);
        return Channel_StartRtp(chnl, s, conference, "AC_ACTIVE_RTP_CMD failed in AcUpdateRtpFn\n",
                                "AC_UPDATE_ANALOG_GAIN_CMD failed in AcUpdateRtpFn\n");
    default:
        return 0;
    }
}

// Shared guard for calls on a session. It returns 1 only for an active slot and, with needChannel
// set, one that holds a real channel; after that the caller may index mediaChnlInfo with chnlId.
// An out-of-range sessionId fails without a log line, and fn only names the caller in the log.
int Session_Check(uint8_t sessionId, const char *fn, int needChannel)
{
    if (sessionId >= MEDIA_MAX_SESSIONS)
        return 0;
    if (!sessionInfo[sessionId].active) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Incative Session Given in %s\n", sessionId, fn);
        return 0;
    }
    if (needChannel && sessionInfo[sessionId].chnlId >= MEDIA_MAX_CHANNELS) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- channel is not allocated in %s\n", sessionId, fn);
        return 0;
    }
    return 1;
}

// Hands out the lowest free slot. When all are in use the caller gets MEDIA_INVALID_SESSION, which
// must be checked for, as there is no return value. The session has no DSP channel yet;
// Media_AllocateChannel adds one.
void Media_AllocateSession(uint8_t *sessionId)
{
    if (!sessionId)
        return;
    for (uint8_t i = 0; i < MEDIA_MAX_SESSIONS; i++) {
        if (sessionInfo[i].active)
            continue;
        Session_Clear(i);
        Port_NewCall(i);
        sessionInfo[i].active = 1;
        MediaDebugPrint(MEDIA_LOG_INFO, "sessionId[%d]- Media session Allocated in AllocateSessionFn\n", i);
        *sessionId = i;
        return;
    }
    *sessionId = MEDIA_INVALID_SESSION;
}

// Frees the slot but not its DSP channel. Media_FreeChannel has to come first, because clearing
// the slot forgets chnlId and the channel would stay open without an owner.
void Media_FreeSession(uint8_t sessionId)
{
    if (sessionId >= MEDIA_MAX_SESSIONS)
        return;
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    if (!s->active) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Incative Session Given in FreeSessionFn\n", sessionId);
        return;
    }
    // The sockets are closed and the packet counts logged before Session_Clear, which wipes both
    // the descriptors and the counts.
    Port_CloseSessionSockets(sessionId, "FreeSession");
    MediaDebugPrint(MEDIA_LOG_INFO, "sessionId[%d]- rtpSendCount[%d], rtpRcvCount[%d]\n", sessionId,
                    s->rtpSendCount, s->rtpRcvCount);
    Session_Clear(sessionId);
    MediaDebugPrint(MEDIA_LOG_INFO, "sessionId[%d]- Media session Free in FreeSessionFn\n", sessionId);
}

// Gives the session the lower idle channel of 0 and 1 and opens it in PCM state. With neither idle
// it returns 0 and leaves the session's chnlId as it was.
int Media_AllocateChannel(uint8_t sessionId)
{
    if (sessionId >= MEDIA_MAX_SESSIONS)
        return 0;
    uint8_t chnl;
    if (mediaChnlInfo[0].state == CHNL_STATE_IDLE)
        chnl = 0;
    else if (mediaChnlInfo[1].state == CHNL_STATE_IDLE)
        chnl = 1;
    else {
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to Allocate ChnlId to sessionId-%d in AllocateChannelFn\n",
                        sessionId);
        return 0;
    }
    sessionInfo[sessionId].chnlId = chnl;
    Channel_Open(chnl);
    MediaDebugPrint(MEDIA_LOG_INFO, "sessionId[%d]- Media Channel-%d Allocated in AllocateChannelFn\n",
                    sessionId, chnl);
    return 1;
}

// Takes the channel away while the session itself stays active. A second call returns 0, because
// chnlId is then MEDIA_NO_CHANNEL. Channel_RefreshRtp relies on the rest of the slot surviving,
// since it restarts RTP from that data.
int Media_FreeChannel(uint8_t sessionId)
{
    if (sessionId >= MEDIA_MAX_SESSIONS)
        return 0;
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    uint8_t chnl = s->chnlId;
    if (chnl >= MEDIA_MAX_CHANNELS) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Invalid ChnlId for sessionId-%d in FreeChannelFn\n", sessionId);
        return 0;
    }
    MediaDebugPrint(MEDIA_LOG_INFO, "sessionId[%d]- Media Channel-%d  Removed From Session in FreeChannelFn\n",
                    sessionId, chnl);
    // A playing tone is stopped while the channel is still open and tonePlayFlag is still set;
    // both are gone a few lines further down.
    if (tonePlayFlag == 1)
        Channel_StopTone(chnl);
    Channel_Close(chnl);
    s->chnlId = MEDIA_NO_CHANNEL;
    tonePlayFlag = 0;
    intrusionPlayFlag = 0;
    return 1;
}

void Media_SetSpeechPath(uint32_t path)
{
    mediaInfo.speechPath = path;
    SetSpeechPathAll();
}

// Stores the levels for a path, which need not be the one in use. Open channels are updated only
// if it is the current path; otherwise the levels just wait in the table.
void Media_SetVolume(uint32_t path, uint8_t txLevel, uint8_t rxLevel)
{
    if (path > MEDIA_SPEECH_DISABLE) {
        // No per-path levels for it: only the receive level is taken.
        MediaDebugPrint(MEDIA_LOG_ERR, "Invalid speech path %u in Media_SetVolumeFn\n", (unsigned)path);
        mediaInfo.curRxLevel = rxLevel;
        return;
    }
    mediaInfo.txLevel[path] = txLevel;
    mediaInfo.rxLevel[path] = rxLevel;
    mediaInfo.curRxLevel = rxLevel;
    if (path == mediaInfo.speechPath)
        Session_UpdateGainAll();
}

// Reports the current path and its two levels. Each pointer may be null if that value is not
// wanted. With the path disabled it returns 0 and writes nothing.
int Media_GetVolume(uint32_t *path, uint8_t *txLevel, uint8_t *rxLevel)
{
    if (mediaInfo.speechPath >= MEDIA_SPEECH_DISABLE)
        return 0;
    if (path)
        *path = mediaInfo.speechPath;
    if (txLevel)
        *txLevel = mediaInfo.txLevel[mediaInfo.speechPath];
    if (rxLevel)
        *rxLevel = mediaInfo.rxLevel[mediaInfo.speechPath];
    return 1;
}

// Stores the level for the path in use, if it is one of the first four, and then pushes it to the
// active sessions. curRxLevel must be set before the update, because the analog gain code is
// computed from it.
static void SetCurrentRxLevel(uint8_t level)
{
    if (mediaInfo.speechPath < 4)
        mediaInfo.rxLevel[mediaInfo.speechPath] = level;
    mediaInfo.curRxLevel = level;
    Session_UpdateGainAll();
}

// One step up from the current path's receive level: 3 becomes 4, and 6 or more becomes
// MEDIA_MAX_LEVEL. 0xFF is tested first and becomes 0; otherwise it would fall into the upper
// branch and jump to the maximum.
void Media_IncrementGain(void)
{
    uint8_t level = MediaPathRxLevel();
    if (level == 0xFF)
        level = 0;
    else if (level >= 6)
        level = MEDIA_MAX_LEVEL;
    else
        level++;
    SetCurrentRxLevel(level);
}

void Media_DecrementGain(void)
{
    uint8_t level = MediaPathRxLevel();
    // One step down, stopping at zero: 5 becomes 4 and 2 becomes 1, while 1, 0 and values above
    // MEDIA_MAX_LEVEL become 0. The lower bound keeps 0 from wrapping round to 255.
    level = (level >= 2 && level <= MEDIA_MAX_LEVEL) ? level - 1 : 0;
    SetCurrentRxLevel(level);
}

// Copies the full MEDIA_IP_LEN bytes whatever the text length, so both buffers must be at least
// that long. The forced last byte ends the string even if the source fills its buffer.
static void CopyIp(char *dst, const char *src)
{
    memcpy(dst, src, MEDIA_IP_LEN);
    dst[MEDIA_IP_LEN - 1] = '\0';
}

// Fills a destination socket address; returns the address as a number.
static uint32_t SetDest(struct sockaddr_in *dest, const char *ip, uint16_t port)
{
    struct in_addr a;
    memset(dest, 0, sizeof(*dest));
    dest->sin_family = AF_INET;
    dest->sin_port = htons(port);
    // The address stays in network byte order, also in the returned number. Text that is not a
    // dotted IPv4 address gives 0 rather than an error, so callers see an unset address.
    dest->sin_addr.s_addr = inet_pton(AF_INET, ip, &a) == 1 ? a.s_addr : 0;
    return dest->sin_addr.s_addr;
}

// Takes over the settings from the caller's record and derives the socket addresses from them.
// Identifiers, counters, mute and sockets are not touched. The session must be an element of
// sessionInfo, because its index is computed from the pointer.
static void Session_CopyRtpInfo(MediaSessionInfo_t *s, const MediaRtpInfo_t *r)
{
    s->learnRemoteAddr = r->learnRemoteAddr;
    s->dtmfType = r->dtmfType;
    s->dtmfPayloadNum = r->dtmfPayloadNum;
    s->coder = r->coder;
    s->silenceSuppFlag = r->silenceSuppFlag;
    s->connMode = r->connMode;
    s->localRtpPort = r->localRtpPort;
    s->localRtcpPort = r->localRtcpPort;
    CopyIp(s->localRtpIp, r->localRtpIp);
    CopyIp(s->localRtcpIp, r->localRtcpIp);
    s->localCoderPayloadNum = r->localCoderPayloadNum;
    s->remoteRtpPort = r->remoteRtpPort;
    s->remoteRtcpPort = r->remoteRtcpPort;
    CopyIp(s->remoteRtpIp, r->remoteRtpIp);
    CopyIp(s->remoteRtcpIp, r->remoteRtcpIp);
    s->remoteCoderPayloadNum = r->remoteCoderPayloadNum;
    s->waitForRemoteMedia = r->waitForRemoteMedia;
    s->srtpEnableFlag = r->srtpEnableFlag;
    memcpy(s->rxKey, r->rxKey, MEDIA_SRTP_KEY_LEN);
    memcpy(s->txKey, r->txKey, MEDIA_SRTP_KEY_LEN);
    s->rtpSecServ.cipherType = r->rtpCipherType;
    s->rtpSecServ.authType = r->rtpAuthType;
    s->rtpSecServ.lifeTime = r->rtpLifeTime;
    s->rtcpSecServ.cipherType = r->rtcpCipherType;
    s->rtcpSecServ.authType = r->rtcpAuthType;
    s->rtcpSecServ.lifeTime = r->rtcpLifeTime;

    // Keeps the old destination, as SetDest overwrites it on the next line. Only a change of
    // address or port is reported to Port_NewFarEnd. After Session_Clear the old one is all zero,
    // so a first valid destination counts as a change too.
    const struct sockaddr_in was = s->rtpDest;
    s->remoteRtpAddr = SetDest(&s->rtpDest, s->remoteRtpIp, s->remoteRtpPort);
    if (was.sin_addr.s_addr != s->rtpDest.sin_addr.s_addr || was.sin_port != s->rtpDest.sin_port)
        Port_NewFarEnd((uint8_t)(s - sessionInfo), &was);
    s->remoteRtcpAddr = SetDest(&s->rtcpDest, s->remoteRtcpIp, s->remoteRtcpPort);
}

// Logs what the session now holds, so it belongs after Session_CopyRtpInfo. Cipher, authentication
// and lifetime settings are printed, but the SRTP keys are left out.
static void Session_LogRtpInfo(uint8_t sessionId)
{
    const MediaSessionInfo_t *s = &sessionInfo[sessionId];
    MediaDebugPrint(MEDIA_LOG_INFO, "dtmfType-%s dtmfPayloadNum %d coder %s mediaType %s silenceSuppFlag %d\n",
                    DtmfName(s->dtmfType), s->dtmfPayloadNum, CoderName(s->coder),
                    ConnModeName(s->connMode), s->silenceSuppFlag);
    MediaDebugPrint(MEDIA_LOG_INFO, "LocalInfo: Rtp Ip:Port[%s:%d] Rtcp IP:Port [%s:%d] coderPayloadNum- %d\n",
                    s->localRtpIp, s->localRtpPort, s->localRtcpIp, s->localRtcpPort,
                    s->localCoderPayloadNum);
    MediaDebugPrint(MEDIA_LOG_INFO, "RemoteInfo: Rtp Ip:Port[%s:%d] Rtcp IP:Port [%s:%d] coderPayloadNum- %d\n",
                    s->remoteRtpIp, s->remoteRtpPort, s->remoteRtcpIp, s->remoteRtcpPort,
                    s->remoteCoderPayloadNum);
    MediaDebugPrint(MEDIA_LOG_INFO, "ChnlId: %d", s->chnlId);
    MediaDebugPrint(MEDIA_LOG_INFO, "SrtpInfo: srtpEnableFlag %d\n", s->srtpEnableFlag);
    MediaDebugPrint(MEDIA_LOG_INFO, "SrtpInfo: RTPSecServ cipherType: %u, authType: %u, lifeTime:%llu \n",
                    (unsigned)s->rtpSecServ.cipherType, (unsigned)s->rtpSecServ.authType,
                    (unsigned long long)s->rtpSecServ.lifeTime);
    MediaDebugPrint(MEDIA_LOG_INFO, "SrtpInfo: RTCPSecServ cipherType: %u, authType: %u, lifeTime:%llu \n",
                    (unsigned)s->rtcpSecServ.cipherType, (unsigned)s->rtcpSecServ.authType,
                    (unsigned long long)s->rtcpSecServ.lifeTime);
}

// Loads the two supervision counts for the session's connMode, which must be set beforehand.
// Receive-only and inactive use mohCount, send-receive uses noRtpCount, and send-only clears both.
static void Session_LoadSupervision(MediaSessionInfo_t *s)
{
    if (s->connMode == MEDIA_CONN_RECV_ONLY || s->connMode == MEDIA_CONN_INACTIVE) {
        // A count that is not zero is already loaded and is kept, so calling this again in the
        // same kind of mode does not start it over. The noRtpCount branch below follows the same
        // rule.
        if (s->mohCount == 0)
            s->mohCount = mediaInfo.mohNoRtpTime;
    } else {
        s->mohCount = 0;
    }
    if (s->connMode == MEDIA_CONN_SEND_RECV) {
        if (s->noRtpCount == 0)
            s->noRtpCount = mediaInfo.noRtpTime;
    } else {
        s->noRtpCount = 0;
    }
}

// Connects an active session that already owns a channel, using local ports opened beforehand. The
// checks up to Port_Find change nothing, so a failure there leaves the session usable. A later
// failure frees the channel and clears the slot, and the caller's sessionId is then no longer
// active.
int Media_ConnectRtp(uint8_t sessionId, const MediaRtpInfo_t *info)
{
    if (!info || sessionId >= MEDIA_MAX_SESSIONS)
        return 0;
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    if (!s->active) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Incative Session Given in Session_ConnectRtpFn\n", sessionId);
        return 0;
    }
    if (s->chnlId >= MEDIA_MAX_CHANNELS) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- channel is not allocated in Session_ConnectRtp\n", sessionId);
        return 0;
    }
    // The port entry is looked up by its RTP and RTCP port numbers together, and it supplies the
    // sockets the session takes over below.
    int port = Port_Find(info->localRtpPort, info->localRtcpPort);
    if (port < 0) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- MediaPortInfo not Found in Session_ConnectRtpFn \n", sessionId);
        return 0;
    }
    Session_DrawRtpIds(s);
    s->rtpConnected = 1;
    Session_CopyRtpInfo(s, info);
    Session_LogRtpInfo(sessionId);
    MediaDebugPrint(MEDIA_LOG_INFO, "sessionId[%d]- Session_ConnectRtp Called\n", sessionId);
    Session_LoadSupervision(s);

    s->rtpSockFd = mediaPortInfo[port].rtpSockFd;
    s->rtcpSockFd = mediaPortInfo[port].rtcpSockFd;
    MediaDebugPrint(MEDIA_LOG_INFO, "sessionId[%d]- rtpSockFd[%d], rtcpSockFd[%d] in %s 1\n", sessionId,
                    s->rtpSockFd, s->rtcpSockFd, "Session_ConnectRtp");
    // Must follow the two assignments above, since until then the session's descriptors are still
    // those from Session_Clear.
    Poll_AddSession(sessionId);

    uint8_t chnl = s->chnlId;
    Srtp_OpenSession(chnl);
    if (Channel_ActivateRtp(chnl, s)) {
        // Early packets are played only once the channel is active, and before the port entry that
        // is passed along is released.
        Port_PlayEarlyRtp(port, sessionId);
        Port_Release(port);
        return 1;
    }
    Port_Release(port);
    // A failed connect gives back everything it took, the DSP channel too.
    Port_CloseSessionSockets(sessionId, "Session_ConnectRtp");
    Channel_Close(chnl);
    Session_Clear(sessionId);
    MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Failed to connect RTP in Session_ConnectRtpFn\n", sessionId);
    return 0;
}

// Compares ports as numbers and addresses as text, so two spellings of one address count as
// different. Media_UpdateRtp uses the result to choose between an update in place and a rebuild.
static int SameLocalEndpoint(const MediaSessionInfo_t *s, const MediaRtpInfo_t *r)
{
    return s->localRtpPort == r->localRtpPort && s->localRtcpPort == r->localRtcpPort &&
           strncmp(s->localRtpIp, r->localRtpIp, MEDIA_IP_LEN) == 0 &&
           strncmp(s->localRtcpIp, r->localRtcpIp, MEDIA_IP_LEN) == 0;
}

// Updates a session that keeps its sockets: the new settings are stored, then sent to its channel.
// The copy comes first because Channel_Refresh reads only the session, and a failed refresh does
// not undo it.
static int Session_CopyAndRefresh(uint8_t sessionId, const MediaRtpInfo_t *info)
{
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    Session_CopyRtpInfo(s, info);
    if (s->chnlId < MEDIA_MAX_CHANNELS && Channel_Refresh(s->chnlId, 0))
        return 1;
    MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Failed to Upadte RTP in Session_UpdateRtpFn\n", sessionId);
    return 0;
}

// Used when the local endpoint changes, which needs new sockets. Channel and session are torn down
// and connected again in the same slot, so the caller's sessionId stays the same. Values that are
// not in info, such as mute and the packet counts, start from zero.
static int Session_Rebuild(uint8_t sessionId, const MediaRtpInfo_t *info)
{
    // The channel goes first, while the slot still knows its number; Media_FreeSession erases it.
    Media_FreeChannel(sessionId);
    Media_FreeSession(sessionId);
    // Claims the cleared slot again by hand. Media_AllocateSession would take the lowest free
    // slot, which could be another index than the one the caller holds.
    sessionInfo[sessionId].active = 1;
    if (!Media_AllocateChannel(sessionId))
        return 0;
    // Media_FreeSession closed the old sockets, and Media_ConnectRtp needs an entry that Port_Find
    // can find, so the new local ports are opened in between.
    Media_OpenLocalPort(info->localRtpPort, info->localRtcpPort);
    return Media_ConnectRtp(sessionId, info);
}

// Applies new settings to a session that has been connected. A change to inactive only stores
// them, a change to send-only refreshes in place, and in the remaining cases the local endpoint
// decides: unchanged means refresh, changed means rebuild.
int Media_UpdateRtp(uint8_t sessionId, const MediaRtpInfo_t *info)
{
    if (!info || sessionId >= MEDIA_MAX_SESSIONS)
        return 0;
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    if (!s->active) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Incative Session Given in Session_UpdateRtpFn\n", sessionId);
        return 0;
    }
    if (!s->rtpConnected)
        return 0;
    // Compared before anything is copied, because Session_CopyRtpInfo overwrites the local
    // endpoint in the session and the two would then look equal.
    int same = SameLocalEndpoint(s, info);
    if (info->connMode != s->connMode) {
        MediaDebugPrint(MEDIA_LOG_INFO, "Media Type Changed to %s in Session_UpdateRtpFn\n",
                        ConnModeName(info->connMode));
        // The mode is stored early because Session_LoadSupervision reads it from the session.
        s->connMode = info->connMode;
        Session_LoadSupervision(s);
        if (info->connMode == MEDIA_CONN_INACTIVE) {
            Session_CopyRtpInfo(s, info);
            return 1;
        }
        if (info->connMode == MEDIA_CONN_SEND_ONLY)
            return Session_CopyAndRefresh(sessionId, info);
        if (s->chnlId >= MEDIA_MAX_CHANNELS) {
            MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Incative Session Given in Session_UpdateRtpFn\n", sessionId);
            return 0;
        }
    }
    if (same)
        return Session_CopyAndRefresh(sessionId, info);
    return Session_Rebuild(sessionId, info);
}

// Changes only the connection mode. The same mode again returns 1 without work. Inactive and
// send-only are just recorded along with their supervision counts, while the other modes also send
// the stored settings to the channel.
int Media_UpdateConnModeRtp(uint8_t sessionId, uint32_t connMode)
{
    if (sessionId >= MEDIA_MAX_SESSIONS)
        return 0;
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    if (!s->active) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Incative Session Given in Session_UpdateConnModeRtp\n", sessionId);
        return 0;
    }
    if (!s->rtpConnected)
        return 0;
    if (s->connMode == connMode)
        return 1;
    MediaDebugPrint(MEDIA_LOG_INFO, "Media Type Changed to %s in Session_UpdateConnModeRtpFn\n",
                    ConnModeName(connMode));
    s->connMode = connMode;
    Session_LoadSupervision(s);
    if (connMode == MEDIA_CONN_INACTIVE || connMode == MEDIA_CONN_SEND_ONLY)
        return 1;
    if (s->chnlId >= MEDIA_MAX_CHANNELS) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Incative Session Given in Session_UpdateConnModeRtp\n", sessionId);
        return 0;
    }
    return Channel_Refresh(s->chnlId, 0);
}

// Ends RTP but keeps the session and its channel, which goes back to PCM state and can start RTP
// again. Sockets and SRTP are closed before the state is checked, so they are gone even when this
// returns 0 because the channel was not in network state.
int Media_DisconnectRtp(uint8_t sessionId)
{
    if (sessionId >= MEDIA_MAX_SESSIONS) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Invalid SessionId Given in Session_DisconnectRtpFn\n", sessionId);
        return 0;
    }
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    if (!s->active || s->chnlId >= MEDIA_MAX_CHANNELS) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Incative Session Given in Session_DisconnectRtpFn\n", sessionId);
        return 0;
    }
    uint8_t chnl = s->chnlId;
    Port_CloseSessionSockets(sessionId, "Session_DisconnectRtp");
    Srtp_CloseSession(chnl);
    int ok = mediaChnlInfo[chnl].state == CHNL_STATE_NETWORK &&
             AcChnlCmd(AC_CLOSE_RTP_CHANNEL_CMD, chnl, "AC_CLOSE_RTP_CHANNEL_CMD failed in AcDisconnectRtpFn\n");
    // The state drops to PCM only if the driver took the command, so after a failure the channel
    // is still marked as network and Channel_Close will send its close command.
    if (ok)
        Channel_SetState(chnl, CHNL_STATE_PCM);
    MediaDebugPrint(MEDIA_LOG_INFO, "sessionId[%d]- rtpSendCount[%d], rtpRcvCount[%d]\n", sessionId,
                    s->rtpSendCount, s->rtpRcvCount);
    if (!ok) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]-Incative Session Given in Session_DisconnectRtpFn\n", sessionId);
        return 0;
    }
    return 1;
}

static int Session_SetMute(uint8_t sessionId, uint8_t mute, const char *fn)
{
    if (!Session_Check(sessionId, fn, 1))
        return 0;
    MediaSessionInfo_t *s = &sessionInfo[sessionId];
    // Stored in the session before it is sent, because Channel_StartRtp and Channel_Refresh send
    // this value again after they start or update RTP.
    s->mute = mute;
    int ok = AcSendMuteCng(s->chnlId, mute);
    if (mute)
        MediaDebugPrint(MEDIA_LOG_INFO, "sessionId[%d]- Mute is set \n", sessionId);
    else
        MediaDebugPrint(MEDIA_LOG_INFO, "sessionId[%d]- Mute is Cancelled \n", sessionId);
    return ok;
}

int Media_SetMuteMode(uint8_t sessionId)
{
    return Session_SetMute(sessionId, 1, "Session_SetMuteModeFn");
}

int Media_CancelMuteMode(uint8_t sessionId)
{
    return Session_SetMute(sessionId, 0, "Session_CancelMuteModeFn");
}

static int AcSendConference(uint8_t chnl, uint32_t start, uint8_t partner, const char *failMsg)
{
    AcConferenceCmd_t rec;
    // The whole structure is written to the driver, so it is zeroed first to keep stray stack
    // bytes out of padding and unset fields. The other command records below are built the same
    // way.
    memset(&rec, 0, sizeof(rec));
    rec.cmd = AC_3_WAY_CONFERENCE_CMD;
    rec.chnl = chnl;
    rec.start = start;
    rec.partnerChnl = partner;
    return AcWriteCmd(&rec, sizeof(rec), failMsg);
}

// Both sessions must be active and have channels. Only the first one's channel is refreshed with
// the conference flag and gets the command; the partner's channel is merely named in it. If the
// refresh fails, no conference command is sent.
int Media_StartConference(uint8_t sessionId, uint8_t partnerSessionId)
{
    static const char fn[] = "Session_StartConferenceFn";
    if (!Session_Check(sessionId, fn, 1) || !Session_Check(partnerSessionId, fn, 1))
        return 0;
    uint8_t chnl = sessionInfo[sessionId].chnlId;
    if (!Channel_Refresh(chnl, 1))
        return 0;
    return AcSendConference(chnl, 1, sessionInfo[partnerSessionId].chnlId,
                            "AC_3_WAY_CONFERENCE_CMD failed in AcStartConferenceFn\n");
}

// Rebuilds a channel after a conference: its session takes a fresh channel.
static int Channel_RefreshRtp(uint8_t chnl)
{
    // Looked up before the channel is freed, as the link from channel to session is lost with
    // chnlId.
    int sid = Session_FindByChannel(chnl);
    if (sid < 0) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Invalid sessionId in Channel_RefreshRtpFn\n");
        return 0;
    }
    if (!Media_FreeChannel((uint8_t)sid)) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to close channel in Channel_RefreshRtpFn\n");
        return 0;
    }
    if (!Media_AllocateChannel((uint8_t)sid)) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to allocate channel in Channel_RefreshRtpFn\n");
        return 0;
    }
    // The channel number is read again from the session, since allocation takes the lowest idle
    // channel, which may differ from the one just freed. The new channel is in PCM state, so this
    // starts RTP with new identifiers.
    if (!Channel_Refresh(sessionInfo[sid].chnlId, 0)) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to update RTP data in Channel_RefreshRtpFn\n");
        return 0;
    }
    return 1;
}

// Sends the stop command and then rebuilds the channels one after another, even if an earlier step
// failed. A channel without an active session makes the result 0, so 1 means that the stop and all
// rebuilds succeeded.
int Media_StopConference(uint8_t sessionId)
{
    if (!Session_Check(sessionId, "Session_StopConferenceFn", 1))
        return 0;
    uint8_t chnl = sessionInfo[sessionId].chnlId;
    MediaDebugPrint(MEDIA_LOG_INFO, "chnlId[%d]- Conference stopped \n", chnl);
    int ok = AcSendConference(chnl, 0, 0, "AC_3_WAY_CONFERENCE_CMD failed in AcStopConferenceFn\n");
    for (uint8_t c = 0; c < MEDIA_MAX_CHANNELS; c++)
        if (!Channel_RefreshRtp(c))
            ok = 0;
    if (!ok)
        MediaDebugPrint(MEDIA_LOG_ERR, "chnlId[%d]- Failed to stop conference in Channel_StopConferenceFn\n", chnl);
    return ok;
}

int Media_SendDtmf(uint8_t sessionId, const MediaDtmfInfo_t *dtmf)
{
    static const char fn[] = "Session_SendDtmfFn";
    if (sessionId >= MEDIA_MAX_SESSIONS) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Invalid SessionId Given in %s\n", sessionId, fn);
        return 0;
    }
    if (!dtmf || !Session_Check(sessionId, fn, 1))
        return 0;
    uint8_t chnl = sessionInfo[sessionId].chnlId;
    int ok = 0;
    // The digit is sent only while RTP runs on the channel. In any other state ok stays 0, so the
    // call logs the failure and returns 0.
    if (mediaChnlInfo[chnl].state == CHNL_STATE_NETWORK) {
        AcDtmfCmd_t rec;
        memset(&rec, 0, sizeof(rec));
        rec.cmd = AC_SEND_DTMF_CMD;
        rec.chnl = chnl;
        rec.digit = dtmf->digit;
        rec.direction = dtmf->direction;
        rec.digitParam = dtmf->digitParam;
        ok = AcWriteCmd(&rec, sizeof(rec), "AC_SEND_DTMF_CMD failed in AcSendDtmfFn\n");
    }
    if (!ok)
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Failed to send DTMF in Session_SendDtmfFn\n", sessionId);
    return ok;
}

int Media_SetKeyToneSpeechPath(uint32_t path)
{
    // One active session is enough to refuse, because the key tone needs channel 0, which
    // Media_AllocateChannel may have given to a call.
    if (Session_AnyActive()) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to open media channel for key tone play\n");
        return 0;
    }
    MediaDebugPrint(MEDIA_LOG_INFO, "All Media Session are Free open channel-0 for Key tone Play\n");
    AcKeyToneChannelCmd_t rec;
    memset(&rec, 0, sizeof(rec));
    rec.cmd = AC_OPEN_CHANNEL_FOR_KEY_TONE_PLAY;
    rec.speechPath = path;
    if (!AcWriteCmd(&rec, sizeof(rec), "AC_OPEN_CHANNEL_FOR_KEY_TONE_PLAY failed AcOpenChannelForKeyTonePlayFn\n"))
        return 0;
    MediaDebugPrint(MEDIA_LOG_INFO, "Key tone Play speech path - %u\n", (unsigned)path);
    return 1;
}

void Media_SetHeadsetFlag(uint8_t flag)
{
    mediaInfo.headsetFlag = flag;
    MediaDebugPrint(MEDIA_LOG_INFO, "Headset Flag- %d\n", flag);
    AcHeadsetCmd_t rec;
    memset(&rec, 0, sizeof(rec));
    rec.cmd = AC_UPDATE_HEADSET_FLAG;
    rec.headsetFlag = flag;
    // Tells the driver whether the phone is idle: 1 with no active session, otherwise 0. It is
    // worked out at the moment of the call, so a later change of sessions does not alter what was
    // sent.
    rec.idleFlag = Session_AnyActive() ? 0 : 1;
    AcWriteCmd(&rec, sizeof(rec), "AC_UPDATE_HEADSET_FLAG failed in AcUpdateHeadsetFlagfn\n");
}

// Starts a loopback call on channel 0 without a far end: the settings are filled in by hand and
// the session has no sockets, its descriptors staying at -1. If no slot is free, it logs and
// returns with nothing changed.
void Media_TestSpeechStart(uint32_t path)
{
    uint8_t sid = MEDIA_INVALID_SESSION;
    for (uint8_t i = 0; i < MEDIA_MAX_SESSIONS; i++)
        if (!sessionInfo[i].active) {
            sid = i;
            break;
        }
    if (sid == MEDIA_INVALID_SESSION) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Failed to allocate session for TestSpeech\n");
        return;
    }
    MediaSessionInfo_t *s = &sessionInfo[sid];
    Session_Clear(sid);
    s->active = 1;
    s->chnlId = 0;
    Session_DrawRtpIds(s);
    s->rtpConnected = 1;
    // Puts an idle channel 0 into PCM state, the only state from which Channel_ActivateRtp starts
    // RTP. It also makes the channel open when Media_SetSpeechPath sends the path below.
    Channel_Open(0);
    s->dtmfPayloadNum = 101;
    s->dtmfType = MEDIA_DTMF_INFO;
    s->coder = MEDIA_CODER_ALAW;
    // Payload type 8 is the standard RTP number for A-law, matching the coder set above.
    s->localCoderPayloadNum = 8;
    s->remoteCoderPayloadNum = 8;
    // This mark is how Media_TestSpeechStop tells the test session from ordinary calls.
    s->loopBack = 1;
    s->learnRemoteAddr = 0;
    s->connMode = MEDIA_CONN_SEND_RECV;
    s->srtpEnableFlag = 0;
    // Only the first four paths get test levels here; a higher value leaves the stored levels
    // alone.
    if (path < 4) {
        mediaInfo.txLevel[path] = 4;
        mediaInfo.rxLevel[path] = 4;
    }
    Media_SetSpeechPath(path);
    Channel_ActivateRtp(0, s);
}

// Ends the first active loopback session it finds and leaves ordinary calls untouched. Without one
// it does nothing, so it can be called when no test is running.
void Media_TestSpeechStop(void)
{
    for (uint8_t i = 0; i < MEDIA_MAX_SESSIONS; i++) {
        if (!sessionInfo[i].active || !sessionInfo[i].loopBack)
            continue;
        // The channel number is saved before the slot is cleared. Media_DisconnectRtp leaves the
        // channel open in PCM state, so it still has to be closed afterwards.
        uint8_t chnl = sessionInfo[i].chnlId;
        Media_DisconnectRtp(i);
        if (chnl < MEDIA_MAX_CHANNELS)
            Channel_Close(chnl);
        mediaInfo.speechPath = MEDIA_SPEECH_DISABLE;
        Session_Clear(i);
        return;
    }
}

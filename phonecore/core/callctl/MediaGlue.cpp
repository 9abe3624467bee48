/* The daemon's side of the media library: the call's one session and
 * channel, RTP requests from the SIP media information, tones and ringing. */
#include <string.h>

#include "common/UiMsg.h"
#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/Led.h"
#include "core/SysTimer.h"
#include "core/UiBridge.h"

// The library's id for the call's session. Ids 0 to 3 count as a held session and 255 stands for
// none; FreeMediaLibSession puts 255 back.
uint8_t mediaSessionId = 255;
// 1 while the session holds a channel. It lets AllocateMediaLibChannel be called again without
// asking the library for a second one.
uint8_t mediaChannelAllocated;
// 1 once StartMediaLibTone has started that dial tone. A repeated request then returns early, so
// the tone is not restarted.
uint8_t dialTone1Playing, dialTone2Playing;
// 1 from a successful TestMediaLibRing until StopTestMediaLibRing. It tells the event callback
// that the end of a file belongs to a test ring.
uint8_t ringTestPlaying;

namespace {

/* The callbacks handed to the media library (its own record is private). */
MediaHandler_t mediaHandler;

enum { DBG_VOCODER = 16, DBG_MEDIA_ERR = 32 };
enum { SYS_FAIL_DSP = 2 };

bool HaveSession()
{
    // The id is unsigned, so one comparison covers the range: 0 to 3 pass, 255 does not.
    return mediaSessionId <= 3;
}

// Must run whenever a dial tone is stopped or replaced. A mark left at 1 would make
// StartMediaLibTone skip the next request for that tone.
void ClearDialToneMarks()
{
    dialTone1Playing = 0;
    dialTone2Playing = 0;
}

/* Session and channel for a sound or a stream; false (logged) when no
 * channel. */
bool SoundChannel(const char *where)
{
    // The outcome is not tested here, because AllocateMediaLibChannel itself returns 0 when there
    // is no session.
    if (!HaveSession())
        AllocateMediaLibSession();
    if (mediaChannelAllocated || AllocateMediaLibChannel())
        return true;
    DebugPrint(DBG_MEDIA_ERR, "SessionId[%d] -Failed to allocate Media Channel in %s\n", mediaSessionId, where);
    return false;
}

/* Copies v when it is at most max; else logs and leaves the field 0. */
uint32_t Checked(uint32_t v, uint32_t max, unsigned mask, const char *fmt)
{
    if (v <= max)
        return v;
    // The value is passed as an int, so fmt needs exactly one %d.
    DebugPrint(mask, fmt, (int)v);
    return 0;
}

// Copies a fixed MEDIA_IP_LEN bytes, not up to the terminator, so src must be an array of at least
// that size. The last byte is forced to 0, which cuts a text that fills the whole field.
void Copy16(char *dst, const char *src)
{
    memcpy(dst, src, MEDIA_IP_LEN);
    dst[MEDIA_IP_LEN - 1] = 0;
}

}  // namespace

extern "C" {

void MediaLibLogCallback(const char *text)
{
    // The library's text goes in as an argument, not as the format, so a percent sign in it is
    // printed as it stands.
    DebugPrint(DBG_MEDIA, "%s", text);
}

/* Dropped packets are told whatever the media debug flags say. */
void MediaLibDropLineCallback(const char *text)
{
    DebugPrint(DBG_MEDIA_ERR, "%s", text);
}

void MediaLibRingerLedCallback(uint32_t value)
{
    ProcRingerLed((unsigned char)value);
}

// Acts on two events and merely logs the others. A DSP failure is told to the GUI and moves the
// phone to its error state; the end of a file matters while a test ring is playing.
void MediaLibEventCallback(MediaEvent_t *event)
{
    if (!event)
        return;
    DebugPrint(DBG_MEDIA, "sessionId[%d] Event[%d] data[%d]", event->sessionId, (int)event->event, event->data);
    if (event->event == MEDIA_DSP_FAIL_EVENT) {
        uint8_t d[4] = {};
        UiMsgPutU32(d, SYS_FAIL_DSP);
        SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_SYS_FAILED, UI_IE_NO_SUB, d, sizeof d);
        ProcPhStateChange(PH_STATE_ERROR);
    } else if (event->event == MEDIA_FILE_PLAY_END_EVENT && ringTestPlaying == 1) {
        // The ring is stopped before the session goes. Without a session StopTestMediaLibRing
        // returns at once, and ringTestPlaying would stay 1.
        StopTestMediaLibRing();
        FreeMediaLibSession();
    }
}

// Hands over the callbacks, forgets channel and dial tone marks, then loads the DSP. The result is
// 1 only when both Media_Init and the download succeed.
int InitMediaLib(void)
{
    mediaHandler.logPrintFn = MediaLibLogCallback;
    mediaHandler.mediaEventFn = MediaLibEventCallback;
    mediaHandler.ringerLedFn = MediaLibRingerLedCallback;
    mediaChannelAllocated = 0;
    ClearDialToneMarks();
    int ok = Media_Init(&mediaHandler);
    Media_SetDropLogFn(MediaLibDropLineCallback);
    Media_SetNoRtpTimer(0);
    // The download stands left of && so that it runs even when Media_Init has returned 0.
    return Media_DownloadDsp() && ok;
}

void InitMediaLibTone(CptType_e type)
{
    // The enumerators run from 0, so the count itself is already out of range.
    if (type >= MEDIA_NUM_CPT_TYPES) {
        DebugPrint(DBG_MEDIA_ERR, "Invalid CptType_e [%d]\n", (int)type);
        return;
    }
    Media_SetCptType(type);
}

void SetMediaQos(unsigned char dscp)
{
    Media_SetRtpQos(dscp);
}

// The level goes to all three log flags. Packet recording is set up only when ip is given; with a
// null ip its flag, address and port stay 0.
void SetMediaLibDebugPara(const char *ip, uint16_t port, uint8_t packetRecord, uint8_t level)
{
    MediaDebugInfo_t d;
    memset(&d, 0, sizeof d);
    d.errorFlag = d.infoFlag = d.cnfgFlag = level;
    if (ip) {
        d.pktRecFlag = packetRecord;
        // One byte less than the field is copied, so the zero left by memset ends the text even
        // when ip is too long.
        strncpy(d.pktRecIp, ip, sizeof d.pktRecIp - 1);
        d.pktRecPort = port;
    }
    Media_SetDebugLevel(&d);
}

void ProcMediaLibTask(void)
{
    Media_Proc10msTask();
}

// Keeps a session that is already held. Success is judged by the id the library writes through the
// pointer, not by a return value.
void AllocateMediaLibSession(void)
{
    if (!HaveSession())
        Media_AllocateSession(&mediaSessionId);
    if (HaveSession())
        DebugPrint(DBG_MEDIA, "Media_lib Allocate Media Session is [%d]\n", mediaSessionId);
    else
        DebugPrint(DBG_MEDIA_ERR, "Failed to allocate Media Session\n");
}

// Returns 1 at once when the channel is already held. It does not create a session; callers that
// need one go through SoundChannel.
int AllocateMediaLibChannel(void)
{
    if (!HaveSession())
        return 0;
    if (!mediaChannelAllocated) {
        if (!Media_AllocateChannel(mediaSessionId)) {
            DebugPrint(DBG_MEDIA_ERR, "SessionId[%d] -Failed to allocate Media Channel\n", mediaSessionId);
            return 0;
        }
        mediaChannelAllocated = 1;
        DebugPrint(DBG_MEDIA, "SessionId[%d] -allocate Media Channel to session\n", mediaSessionId);
    }
    return 1;
}

void FreeMediaLibChannel(void)
{
    if (!HaveSession())
        return;
    if (!mediaChannelAllocated) {
        DebugPrint(DBG_MEDIA_ERR, "SessionId[%d] -Session Id is not Active\n", mediaSessionId);
        return;
    }
    // When the library refuses, mediaChannelAllocated stays 1, so a later call tries again.
    if (!Media_FreeChannel(mediaSessionId)) {
        DebugPrint(DBG_MEDIA_ERR, "SessionId[%d] -Failed to Free channel \n", mediaSessionId);
        return;
    }
    DebugPrint(DBG_MEDIA, "Free SessionId[%d] -Media Channel to session\n", mediaSessionId);
    mediaChannelAllocated = 0;
    ClearDialToneMarks();
}

// Gives back the channel first, since FreeMediaLibChannel needs the id that is reset here. With no
// channel held that call just logs, and the session is still freed.
void FreeMediaLibSession(void)
{
    if (!HaveSession())
        return;
    FreeMediaLibChannel();
    Media_FreeSession(mediaSessionId);
    mediaSessionId = 255;
    ClearDialToneMarks();
}

// Translates the SIP library's media description into the media library's request. It reports no
// failure: a value out of range is logged and sent as 0, and the rest of the request is still
// filled in.
void BuildMediaRtpRequest(const SIPLib_CallMediaInfo_t *m, unsigned char extraFlag, MediaRtpInfo_t *r)
{
    // The zeros matter for the coder, which the switch leaves alone when the vocoder is unknown.
    memset(r, 0, sizeof *r);
    r->learnRemoteAddr = m->symmetricRtp;
    r->dtmfType = Checked(m->dtmfType, MEDIA_DTMF_INFO, DBG_MEDIA_ERR, "Invalid dtmfType[%d]\n");
    r->dtmfPayloadNum = m->dtmfPayloadType;
    switch (m->vocoder) {
    case SIPLIB_CODEC_PCMA: r->coder = MEDIA_CODER_ALAW; break;
    case SIPLIB_CODEC_PCMU: r->coder = MEDIA_CODER_MULAW; break;
    case SIPLIB_CODEC_G729: r->coder = MEDIA_CODER_G729; break;
    // G.723 has two bit rates, so this codec needs a second field to choose the coder.
    case SIPLIB_CODEC_G723: r->coder = m->g723LowRate == 0 ? MEDIA_CODER_G723_HIGH : MEDIA_CODER_G723_LOW; break;
    case SIPLIB_CODEC_G722: r->coder = MEDIA_CODER_G722_64K; break;
    default: DebugPrint(DBG_VOCODER, "Invalid vocoder[%d]\n", (int)m->vocoder); break;
    }
    r->silenceSuppFlag = m->g729AnnexB;
    r->connMode = Checked(m->connMode, MEDIA_CONN_SEND_RECV, DBG_MEDIA_ERR, "Invalid connMode[%d]\n");
    r->localRtpPort = (uint16_t)m->localRtpPort;
    r->localRtcpPort = (uint16_t)m->localRtcpPort;
    Copy16(r->localRtpIp, m->localRtpAddr);
    Copy16(r->localRtcpIp, m->localRtcpAddr);
    r->localCoderPayloadNum = m->localPayloadType;
    r->remoteRtpPort = (uint16_t)m->remoteRtpPort;
    r->remoteRtcpPort = (uint16_t)m->remoteRtcpPort;
    Copy16(r->remoteRtpIp, m->remoteRtpAddr);
    Copy16(r->remoteRtcpIp, m->remoteRtcpAddr);
    r->remoteCoderPayloadNum = m->remotePayloadType;
    r->srtpEnableFlag = m->srtpActive;
    // Each direction uses its sender's key: what arrives was encrypted with the remote key, what
    // leaves is encrypted with the local one. Both are copied even when srtpActive is 0.
    memcpy(r->rxKey, m->remoteMasterKey, MEDIA_SRTP_KEY_LEN);
    memcpy(r->txKey, m->localMasterKey, MEDIA_SRTP_KEY_LEN);
    r->rtpCipherType = Checked(m->srtpCipher, SIPLIB_SRTP_CIPHER_AES_CM, DBG_MEDIA_ERR, "Invalid cipherType[%d]\n");
    r->rtpAuthType = Checked(m->srtpAuth, SIPLIB_SRTP_AUTH_HMAC_SHA1_32, DBG_MEDIA_ERR, "Invalid authType[%d]\n");
    // The cast comes before the shift so that the shift is done in 64 bits. A high half of 1 and a
    // low half of 5 give 4294967301.
    r->rtpLifeTime = ((uint64_t)m->srtpLifetimeHigh << 32) | m->srtpLifetimeLow;
    r->rtcpCipherType = Checked(m->srtcpCipher, SIPLIB_SRTP_CIPHER_AES_CM, DBG_MEDIA_ERR, "Invalid cipherType[%d]\n");
    r->rtcpAuthType = Checked(m->srtcpAuth, SIPLIB_SRTP_AUTH_HMAC_SHA1_32, DBG_MEDIA_ERR, "Invalid authType[%d]\n");
    r->rtcpLifeTime = ((uint64_t)m->srtcpLifetimeHigh << 32) | m->srtcpLifetimeLow;
    r->waitForRemoteMedia = extraFlag;
}

// Takes the channel, opens the local ports, then connects, and returns 1 only when all three work.
// After a failure the session and channel stay allocated for the next attempt.
int StartMediaLibRtp(const SIPLib_CallMediaInfo_t *info, unsigned char extraFlag)
{
    if (!SoundChannel("StartMediaLibRtp"))
        return 0;
    MediaRtpInfo_t req;
    BuildMediaRtpRequest(info, extraFlag, &req);
    if (!Media_OpenLocalPort(req.localRtpPort, req.localRtcpPort))
        return 0;
    if (Media_ConnectRtp(mediaSessionId, &req))
        return 1;
    // The ports were opened just above, so a failed connect has to close them again.
    Media_CloseLocalPort(req.localRtpPort, req.localRtcpPort);
    return 0;
}

// Changes a running stream. Unlike StartMediaLibRtp it never creates a session, and it opens no
// local ports.
int UpdateMediaLibRtp(const SIPLib_CallMediaInfo_t *info)
{
    if (!HaveSession()) {
        DebugPrint(DBG_MEDIA_ERR, "MEDIA_ERR:- Media Session is not allocated in UpdateMediaLibRtpFn\n");
        return 0;
    }
    MediaRtpInfo_t req;
    BuildMediaRtpRequest(info, 0, &req);
    // An inactive stream gives up its channel but keeps the session, which still gets the update
    // below. A mode that carries sound takes the channel back first if an earlier update released
    // it.
    if (req.connMode == MEDIA_CONN_INACTIVE) {
        FreeMediaLibChannel();
    } else if (!AllocateMediaLibChannel()) {
        DebugPrint(DBG_MEDIA_ERR, "SessionId[%d] -Failed to allocate Media Channel in UpdateMediaLibRtp\n",
                   mediaSessionId);
        return 0;
    }
    if (Media_UpdateRtp(mediaSessionId, &req))
        return 1;
    DebugPrint(DBG_MEDIA_ERR, "MEDIA_ERR:- Failed to Update media in UpdateMediaLibRtpFn\n");
    return 0;
}

// Plays tone 1 to 9; any other number plays dial tone 1 without marking it. With no session it
// does nothing, so SoundChannel can add just the channel here.
void StartMediaLibTone(uint32_t tone)
{
    if (!HaveSession())
        return;
    if (!SoundChannel("StartMediaLibTone"))
        return;
    // Entry 0 is a filler so that the tone number is the index: tone 1 is dial tone 1 and tone 4
    // is busy.
    static const uint8_t number[] = { 0, MEDIA_TONE_DIAL_TONE1, MEDIA_TONE_DIAL_TONE2, MEDIA_TONE_RING_BACK,
                                      MEDIA_TONE_BUSY, MEDIA_TONE_ERROR, MEDIA_TONE_CONFORMATION,
                                      MEDIA_TONE_FEATURE, MEDIA_TONE_CCWT, MEDIA_TONE_ICWT };
    uint32_t n = MEDIA_TONE_DIAL_TONE1;
    if (tone == 1 || tone == 2) {
        uint8_t &mark = tone == 1 ? dialTone1Playing : dialTone2Playing;
        if (mark == 1)
            return;
        mark = 1;
        n = number[tone];
    } else if (tone >= 3 && tone <= 9) {
        // These tones take the place of a dial tone, so the marks go and a later dial tone request
        // plays again.
        ClearDialToneMarks();
        n = number[tone];
    }
    if (!Media_PlayTone(mediaSessionId, n, 0, 0, 0))
        DebugPrint(DBG_MEDIA_ERR, "Failed to play Tone [%d]\n", (int)tone);
}

void StopMediaLibTone(void)
{
    if (!HaveSession())
        return;
    if (!mediaChannelAllocated) {
        DebugPrint(DBG_MEDIA_ERR, "SessionId[%d] -Session Id is not Active\n", mediaSessionId);
        return;
    }
    // Cleared so that the next dial tone request is not taken for a tone still playing.
    ClearDialToneMarks();
    Media_StopTone(mediaSessionId);
}

// Selects the path and then sets its two volumes. It returns 0 only when no channel can be had;
// the library's own results are not looked at.
int SetMediaLibAudioPath(uint32_t path, unsigned char tx, unsigned char rx)
{
    if (!SoundChannel("MediaStartRing"))
        return 0;
    Media_SetSpeechPath(path);
    Media_SetVolume(path, tx, rx);
    return 1;
}

// The cadence picks the tune through RingTuneOfCadence. The path is set with a transmit volume of
// 0, as ringing needs only the receive side.
void StartMediaLibRing(RingToneCad_e cadence, uint32_t path, unsigned char volume)
{
    if (!SoundChannel("MediaStartRing"))
        return;
    uint32_t tune = RingTuneOfCadence(cadence);
    if (!SetMediaLibAudioPath(path, 0, volume)) {
        DebugPrint(DBG_MEDIA_ERR, "Failed to Set Audio Path for play Ring Tone\n");
        return;
    }
    if (!Media_PlayTone(mediaSessionId, MEDIA_TONE_RINGING, (uint8_t)tune, 0, 0))
        DebugPrint(DBG_MEDIA_ERR, "Failed to play Ring Tone\n");
}

void TestMediaLibRing(uint32_t tune, unsigned char volume, uint32_t path)
{
    if (!SoundChannel("MediaStartRing"))
        return;
    if (!SetMediaLibAudioPath(path, 0, volume)) {
        DebugPrint(DBG_MEDIA_ERR, "Failed to Set Audio Path for Test Ring Tone\n");
        return;
    }
    if (!Media_PlayTone(mediaSessionId, MEDIA_TONE_RINGING, (uint8_t)tune, 1, 0)) {
        DebugPrint(DBG_MEDIA_ERR, "Failed to play Test Ring Tone\n");
        return;
    }
    // Set only after the library has accepted the tone, so a failed test leaves nothing for
    // StopTestMediaLibRing to stop.
    ringTestPlaying = 1;
}

// Stops the sound only when a test ring is marked, so an ordinary tone on the same session goes
// on. The mark is cleared even when the channel is already gone.
void StopTestMediaLibRing(void)
{
    if (!HaveSession())
        return;
    if (!mediaChannelAllocated)
        DebugPrint(DBG_MEDIA_ERR, "SessionId[%d] -Session Id is not Active\n", mediaSessionId);
    else if (ringTestPlaying == 1)
        Media_StopTone(mediaSessionId);
    ringTestPlaying = 0;
}

// Returns 1 with the current path and volumes, or 0 when no path is active. Each output pointer
// may be null, and none is written on failure.
int GetMediaLibAudioPath(uint32_t *path, uint8_t *tx, uint8_t *rx)
{
    // Starting from MEDIA_SPEECH_DISABLE makes a path the library leaves unwritten count as no
    // path.
    uint32_t p = MEDIA_SPEECH_DISABLE;
    uint8_t t = 0, r = 0;
    if (!Media_GetVolume(&p, &t, &r) || p >= MEDIA_SPEECH_DISABLE)
        return 0;
    if (path)
        *path = p;
    if (tx)
        *tx = t;
    if (rx)
        *rx = r;
    return 1;
}

void SetMediaLibVolume(uint32_t path, uint8_t tx, uint8_t rx)
{
    Media_SetVolume(path, tx, rx);
}

void IncrementMediaLibVolume(void)
{
    Media_IncrementGain();
}

void DecrementMediaLibVolume(void)
{
    Media_DecrementGain();
}

int SetMediaKeyToneAudioPath(uint32_t path)
{
    if (Media_SetKeyToneSpeechPath(path))
        return 1;
    DebugPrint(DBG_MEDIA_ERR, "MEDIA_ERR:- Failed to open media channel for key tone play\n");
    return 0;
}

void SetMediaDtmfTonePlayFlag(uint8_t flag)
{
    Media_SetTonePlayFlag(flag);
}

void SetMediaLibHeadSetFlag(uint8_t flag)
{
    Media_SetHeadsetFlag(flag);
}

void StartMediaLibRingerLed(void)
{
    Media_StartRingerLed();
}

void StopMediaLibRingerLed(void)
{
    Media_StopRingerLed();
}

}  // extern "C"

namespace {

// Shared body of setting and cancelling mute; op is the library call to make. It allocates
// nothing, so without session and channel it returns 0. failText must hold one %d for the session
// id.
int MuteMode(int (*op)(uint8_t), const char *failText)
{
    if (!HaveSession())
        return 0;
    if (!mediaChannelAllocated) {
        DebugPrint(DBG_MEDIA_ERR, "SessionId[%d] -Session Id is not Active\n", mediaSessionId);
        return 0;
    }
    if (op(mediaSessionId))
        return 1;
    DebugPrint(DBG_MEDIA_ERR, failText, mediaSessionId);
    return 0;
}

}  // namespace

extern "C" {

int SetMediaMuteMode(void)
{
    return MuteMode(Media_SetMuteMode, "SessionId[%d] -Failed to enable Mute mode\n");
}

int CancelMediaMuteMode(void)
{
    return MuteMode(Media_CancelMuteMode, "SessionId[%d] -Failed to disable Mute mode \n");
}

uint32_t StartMediaLibTimer(unsigned char mode, unsigned long ticks, int (*callback)(uint32_t), unsigned long arg)
{
    // Mode 1 repeats; every other value gives a timer that fires once.
    return StartApplTimer(mode == 1 ? TIMER_PERIODIC : TIMER_ONE_SHOT, ticks, callback, arg);
}

void StopMediaLibTimer(unsigned long index)
{
    StopTimer((uint32_t)index);
}

}  // extern "C"

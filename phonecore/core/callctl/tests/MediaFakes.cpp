// Recording stand-in of the media library's API for the call control tests.
#include "CallCtlKit.h"

using callctltest::libs;
using callctltest::Note;

extern "C" {

// Takes the place of the media library at link time by defining the same C functions. Most of them
// write their name and arguments through Note, and the tests compare these lines as text, so
// changing a format string breaks the expectations. Some also keep data in libs or take their
// result from it, and a few setters do nothing.
int Media_Init(const MediaHandler_t *) { Note("Media_Init"); return 1; }
int Media_DownloadDsp(void) { Note("Media_DownloadDsp"); return 1; }
void Media_SetCptType(CptType_e t) { Note("Media_SetCptType %u", t); }
void Media_SetRtpQos(uint8_t) {}
void Media_SetDebugLevel(const MediaDebugInfo_t *) {}
void Media_SetDropLogFn(void (*)(const char *)) {}
int Media_SetPortFarEnd(uint16_t, uint16_t, const char *, uint16_t) { return 1; }
uint16_t Media_SetNoRtpTimer(uint16_t s) { Note("Media_SetNoRtpTimer %u", s); return 1; }
// The session is always number 0, which is why expected lines such as "Media_StopTone 0" begin
// with that argument.
void Media_AllocateSession(uint8_t *id)
{
    *id = 0;
    Note("Media_AllocateSession");
}
void Media_FreeSession(uint8_t id) { Note("Media_FreeSession %u", id); }
int Media_AllocateChannel(uint8_t id) { Note("Media_AllocateChannel %u", id); return 1; }
int Media_FreeChannel(uint8_t id) { Note("Media_FreeChannel %u", id); return 1; }
int Media_OpenLocalPort(uint16_t a, uint16_t b) { Note("Media_OpenLocalPort %u %u", a, b); return 1; }
int Media_CloseLocalPort(uint16_t a, uint16_t b) { Note("Media_CloseLocalPort %u %u", a, b); return 1; }
// The whole request is copied because the log line shows only its wait flag. The result comes from
// libs, so a test can make the connection fail.
int Media_ConnectRtp(uint8_t id, const MediaRtpInfo_t *r)
{
    libs.rtp.push_back(*r);
    Note("Media_ConnectRtp %u wait %u", id, r->waitForRemoteMedia);
    return libs.connectRtpOk;
}
int Media_UpdateRtp(uint8_t id, const MediaRtpInfo_t *r)
{
    libs.rtp.push_back(*r);
    Note("Media_UpdateRtp %u mode %u", id, r->connMode);
    return libs.updateRtpOk;
}
// In "Media_PlayTone 0 8 5 0" the numbers are session, tone, tune and once. The last parameter is
// not logged.
int Media_PlayTone(uint8_t id, uint32_t tone, uint8_t tune, uint8_t once, uint32_t)
{
    Note("Media_PlayTone %u %u %u %u", id, tone, tune, once);
    return 1;
}
int Media_StopTone(uint8_t id) { Note("Media_StopTone %u", id); return 1; }
void Media_SetSpeechPath(uint32_t p)
{
    libs.speechPath = p;
    Note("Media_SetSpeechPath %u", p);
}
void Media_SetVolume(uint32_t p, uint8_t t, uint8_t r) { Note("Media_SetVolume %u %u %u", p, t, r); }
int Media_GetVolume(uint32_t *p, uint8_t *t, uint8_t *r)
{
    // Reports failure and leaves the outputs alone until Media_SetSpeechPath has stored a real
    // path.
    if (libs.speechPath >= MEDIA_SPEECH_DISABLE)
        return 0;
    if (p) *p = libs.speechPath;
    if (t) *t = 0;
    if (r) *r = libs.rxLevel;
    return 1;
}
void Media_IncrementGain(void) { Note("Media_IncrementGain"); }
void Media_DecrementGain(void) { Note("Media_DecrementGain"); }
int Media_SetMuteMode(uint8_t id) { Note("Media_SetMuteMode %u", id); return 1; }
int Media_CancelMuteMode(uint8_t id) { Note("Media_CancelMuteMode %u", id); return 1; }
void Media_SetTonePlayFlag(uint8_t) {}
void Media_SetHeadsetFlag(uint8_t) {}
int Media_SetKeyToneSpeechPath(uint32_t p) { Note("Media_SetKeyToneSpeechPath %u", p); return 1; }
void Media_StartRingerLed(void) { Note("Media_StartRingerLed"); }
void Media_StopRingerLed(void) { Note("Media_StopRingerLed"); }
void Media_Proc10msTask(void) {}

}  // extern "C"

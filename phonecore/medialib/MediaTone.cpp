// Media library: call-progress tones, ring tunes, alert and error tone
// timers, ringer-LED cadence, music-on-hold supervision.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "MediaInt.h"
#include "phonesys/Path.h"

// Plays call-progress tones and ring tunes by sending command records to the voice DSP, and times
// whatever must end or blink by itself. Play and stop requests arrive per session, are mapped to a
// channel and become one or more driver commands. Alert and error tones also arm a countdown in
// file-level state, which the 10 ms tick functions run down until they stop the tone. The same
// kind of tick drives the ringer LED and the hold supervision, so all durations depend on those
// functions being called every 10 ms. Tone_SendCptTable supplies the tone definitions that later
// play commands select by number.
#define TUNE_HEADER_LEN 60
#define TUNE_MAX_DATA_LEN 0xFFFF
#define BUILTIN_RING_LEN 48402
#define ALERT_TONE_TICKS 100
#define ERROR_TONE_TICKS 110
#define LED_ON_TICKS 100
#define LED_OFF_TICKS 50
#define SUPERVISION_TICKS 100

// These two definitions fill entries 10 and 11 of the table sent to the DSP, whichever tone set is
// chosen.
static const MediaToneDef_t alertToneDef = {425, 0, 0, {30, 600, 0, 0, 0, 0, 0, 0}};
static const MediaToneDef_t stutteredToneDef = {425, 0, 0, {50, 500, 0, 0, 0, 0, 0, 0}};

static MediaToneSet_t cptGeneration;
// Countdowns in 10 ms ticks, where 0 means not running. They are 8 bits wide, so a duration above
// 255 ticks would be cut short.
static uint8_t alertCount, alertChnl;
static uint8_t errorCount, errorChnl;
static uint8_t ringerType, ringerLedState;
static uint16_t ringerCount;

// For log lines only. The order of the names must follow MediaToneType_e, because the type is used
// as the index.
static const char *ToneName(uint32_t type)
{
    static const char *const names[] = {"DIAL_TONE1", "DIAL_TONE2", "RING_BACK", "BUSY",
                                        "ERROR",      "CONFORMATION", "FEATURE", "CCWT",
                                        "RINGING",    "ICWT",       "ALERT",   "STUTTERED"};
    return type < 12 ? names[type] : "INVALID";
}

// Resets the bookkeeping only; it sends nothing to the DSP and does not call the LED handler.
void Tone_Init(void)
{
    memset(&cptGeneration, 0, sizeof(cptGeneration));
    alertCount = alertChnl = errorCount = errorChnl = 0;
    ringerType = ringerLedState = 0;
    ringerCount = 0;
}

static void FillToneDef(AcToneDef_t *d, const MediaToneDef_t *t, unsigned entry)
{
    d->freq1 = t->freq1;
    d->modulation = t->modulation;
    d->freq2 = t->freq2;
    for (int i = 0; i < 8; i++)
        d->cadence[i] = (uint16_t)t->cadence[i];
    // Call waiting is marked from the entry number, not from the definition, so a tone moved to
    // another entry loses or gains the mark.
    d->callWaiting = (entry == MEDIA_TONE_CCWT || entry == MEDIA_TONE_ICWT) ? 1 : 0;
}

void Tone_SendCptTable(uint32_t type)
{
    // The type indexes the table directly, so the caller must pass a valid set number.
    cptGeneration = cptToneTable[type];
    AcSetupDspCmd_t rec;
    memset(&rec, 0, sizeof(rec));
    rec.cmd = AC_SETUP_DSP_CMD;
    rec.setupValue1 = 50;
    rec.notRead1 = 1;
    rec.notRead2 = 50;
    snprintf(rec.clientName, sizeof(rec.clientName), "%s", "KolvnMediaLib");
    rec.chnlSetupValue = 5000;
    rec.numTones = AC_NUM_TONE_ENTRIES;
    for (unsigned i = 0; i < AC_NUM_TONE_ENTRIES; i++) {
        const MediaToneDef_t *t = i < 10 ? &cptGeneration.tone[i]
                                  : i == MEDIA_TONE_ALERT ? &alertToneDef : &stutteredToneDef;
        FillToneDef(AcSetupToneDef(&rec, i), t, i);
        if (i < AC_NUM_TONE_ENTRIES - 1)
            rec.tone[i].notRead = (i == 0 || i == MEDIA_TONE_CCWT) ? 0 : 1;
    }
    AcWriteCmd(&rec, sizeof(rec), "AC_SETUP_DSP_CMD failed in AcSetupDspFn\n");
}

// Encodes one 16-bit sample as A-law: sign, 3-bit segment, 4-bit mantissa, then alternate bits
// inverted. For 12000, the magnitude shifts down to 1500, the segment is 6 and the mantissa 7, so
// 0xE7 becomes 0xB2 after the XOR.
static uint8_t LinearToAlaw(int16_t pcm)
{
    int sign = (pcm >= 0) ? 0x80 : 0;
    // The extra -1 keeps -32768 in range: it gives 32767.
    int mag = pcm >= 0 ? pcm : -(int)pcm - 1;
    mag >>= 3;
    int seg = 0;
    while (seg < 7 && mag >= (32 << seg))
        seg++;
    // Segments 0 and 1 share the same step size, so segment 0 shifts by one as well.
    int mant = seg == 0 ? (mag >> 1) & 0x0F : (mag >> seg) & 0x0F;
    return (uint8_t)((sign | (seg << 4) | mant) ^ 0x55);
}

// The ring played when no tune file serves: a 425/480 Hz warble in bursts.
const uint8_t *Tone_BuiltInRing(size_t *len)
{
    // Built on the first call and kept for later ones. The caller gets a pointer into this static
    // buffer and must not free it.
    static uint8_t fixRingData[BUILTIN_RING_LEN];
    static int built;
    if (!built) {
        const double rate = 8000.0;
        for (size_t i = 0; i < BUILTIN_RING_LEN; i++) {
            double t = (double)i / rate;
            // At 8000 samples a second, 400 samples are 50 ms, so bursts and pauses of 50 ms
            // alternate.
            int on = ((i / 400) % 2) == 0;
            double v = on ? 0.5 * (sin(2 * M_PI * 425 * t) + sin(2 * M_PI * 480 * t)) : 0.0;
            fixRingData[i] = LinearToAlaw((int16_t)(v * 12000));
        }
        built = 1;
    }
    *len = BUILTIN_RING_LEN;
    return fixRingData;
}

static int AcSetFileData(uint8_t chnl, const uint8_t *data, size_t len, uint8_t playOnce)
{
    AcFileDataCmd_t rec;
    memset(&rec, 0, sizeof(rec));
    rec.cmd = AC_FILE_PLAY_DATA_CMD;
    rec.chnl = chnl;
    rec.data = data;
    rec.size = (uint32_t)len;
    rec.playMode = playOnce ? 1 : 0;
    return AcWriteCmd(&rec, sizeof(rec), "AC_FILE_PLAY_DATA_CMD failed in AcSetFileDataFn\n");
}

// Tunes 0 to 9 map to RingTune1 to RingTune10 and 11 to 20 to AlertTune1 to AlertTune10, so 12
// gives AlertTune2.wav. Number 10 and those above 20 give an empty path, which LoadTuneFile treats
// as a failure.
static std::string TunePath(uint8_t tune)
{
    char name[64];
    if (tune <= 9)
        snprintf(name, sizeof(name), "/kolven/Ringtones/RingTune%d.wav", tune + 1);
    else if (tune >= 11 && tune <= 20)
        snprintf(name, sizeof(name), "/kolven/Ringtones/AlertTune%d.wav", tune - 10);
    else
        return std::string();
    return SysPath(name);
}

// Reads a tune file whole; 0 when it cannot be used.
static int LoadTuneFile(uint8_t tune, uint8_t **buf, size_t *size)
{
    std::string path = TunePath(tune);
    if (path.empty()) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Invalid ringToneType %d \n", tune);
        MediaDebugPrint(MEDIA_LOG_ERR, "Fail to Open Start File in Channel_PlayToneFn\n");
        return 0;
    }
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Fail to Open Start File in Channel_PlayToneFn\n");
        return 0;
    }
    struct stat st;
    // A failed fstat becomes -1, so the size check below rejects it too.
    long fileSize = fstat(fileno(f), &st) == 0 ? (long)st.st_size : -1;
    if (fileSize < 0 || fileSize >= AC_MAX_FILE_PLAY_SIZE) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Invalid File Size voiceFileSize = %ld in Channel_PlayToneFn\n", fileSize);
        fclose(f);
        return 0;
    }
    // Something must follow the 60-byte header, and at most 65535 bytes may, so sizes from 61 to
    // 65595 pass here.
    if (fileSize <= TUNE_HEADER_LEN || fileSize - TUNE_HEADER_LEN > TUNE_MAX_DATA_LEN) {
        // The driver's record counts the audio in 16 bits.
        MediaDebugPrint(MEDIA_LOG_ERR, "Invalid Tune Data Size %ld in Channel_PlayToneFn\n",
                        fileSize - TUNE_HEADER_LEN);
        fclose(f);
        return 0;
    }
    uint8_t *data = (uint8_t *)malloc((size_t)fileSize);
    if (!data) {
        MediaDebugPrint(MEDIA_LOG_ERR, "failed to allocate memory in Channel_PlayToneFn\n");
        fclose(f);
        return 0;
    }
    size_t got = fread(data, 1, (size_t)fileSize, f);
    fclose(f);
    // A short read counts as failure, so a partly filled buffer never reaches the player.
    if (got != (size_t)fileSize) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Fail to Open Start File in Channel_PlayToneFn\n");
        free(data);
        return 0;
    }
    *buf = data;
    *size = (size_t)fileSize;
    // From here the caller owns the buffer, header included, and must free it.
    return 1;
}

static int Channel_PlayTune(uint8_t chnl, uint8_t tune, uint8_t playOnce)
{
    // Ends any earlier file play on the channel before new data is handed over.
    AcChnlCmd(AC_STOP_FILE_PLAY_CMD, chnl, "AC_STOP_FILE_PLAY_CMD failed in AcStopFileFn\n");
    uint8_t *buf = nullptr;
    size_t size = 0;
    if (LoadTuneFile(tune, &buf, &size)) {
        AcSetFileData(chnl, buf + TUNE_HEADER_LEN, size - TUNE_HEADER_LEN, playOnce);
        free(buf);
    } else {
        // An unknown, missing or unusable tune falls back to the built-in ring, so a bad file does
        // not leave the phone silent.
        const uint8_t *ring = Tone_BuiltInRing(&size);
        AcSetFileData(chnl, ring, size, playOnce);
    }
    // Only an idle channel is opened; one already in use keeps its current path.
    if (mediaChnlInfo[chnl].state == CHNL_STATE_IDLE)
        Channel_OpenWithPath(chnl, 0, 0);
    return AcChnlCmd(AC_START_FILE_PLAY_CMD, chnl, "AC_START_FILE_PLAY_CMD failed in AcStartFileFn\n");
}

int Channel_PlayTone(uint8_t chnl, uint32_t toneType, uint8_t ringTune, uint8_t playOnce, uint32_t toneArg)
{
    if (chnl >= MEDIA_MAX_CHANNELS) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Invalid ChnlId in Channel_PlayToneFn\n");
        return 0;
    }
    MediaDebugPrint(MEDIA_LOG_INFO, "ChnlId[%d]: PlayTone ToneType %s RingType %d in Channel_PlayToneFn\n",
                    chnl, ToneName(toneType), ringTune);
    tonePlayFlag = 1;
    switch (toneType) {
    case MEDIA_TONE_ERROR:
        // 110 ticks make the error tone end after about 1.1 s through Tone_Proc10ms.
        errorCount = ERROR_TONE_TICKS;
        errorChnl = chnl;
        break;
    case MEDIA_TONE_CCWT:
    case MEDIA_TONE_ICWT:
        intrusionPlayFlag = 1;
        break;
    case MEDIA_TONE_ALERT:
        alertCount = ALERT_TONE_TICKS;
        alertChnl = chnl;
        break;
    case MEDIA_TONE_RINGING:
        // Ringing is played as file data, so it returns before the tone command and the gain
        // update below.
        return Channel_PlayTune(chnl, ringTune, playOnce);
    default:
        break;
    }
    if (mediaChnlInfo[chnl].state == CHNL_STATE_IDLE)
        Channel_OpenWithPath(chnl, 1, 1);
    AcToneCmd_t rec;
    memset(&rec, 0, sizeof(rec));
    rec.cmd = AC_PLAY_TONE_CMD;
    rec.chnl = chnl;
    rec.toneArg = toneArg;
    rec.toneType = (uint8_t)toneType;
    if (!AcWriteCmd(&rec, sizeof(rec), "AC_PLAY_TONE_CMD failed in AcPlayToneFn\n"))
        return 0;
    Channel_UpdateGain(chnl);
    return 1;
}

// Stops both kinds of playback, since it is not told which one is running. The result is that of
// the file stop command alone.
int Channel_StopTone(uint8_t chnl)
{
    if (chnl >= MEDIA_MAX_CHANNELS) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Invalid ChnlId Channel_StopToneFn\n");
        return 0;
    }
    tonePlayFlag = 0;
    intrusionPlayFlag = 0;
    // With the countdowns cleared, a tone stopped early is not stopped a second time when its time
    // would have run out.
    alertCount = 0;
    errorCount = 0;
    if (mediaChnlInfo[chnl].state != CHNL_STATE_IDLE) {
        AcToneCmd_t rec;
        memset(&rec, 0, sizeof(rec));
        rec.cmd = AC_STOP_TONE_CMD;
        rec.chnl = chnl;
        AcWriteCmd(&rec, sizeof(rec), "AC_STOP_TONE_CMD failed in AcStopToneFn\n");
        if (mediaChnlInfo[chnl].state == CHNL_STATE_NETWORK)
            Channel_UpdateGain(chnl);
    }
    return AcChnlCmd(AC_STOP_FILE_PLAY_CMD, chnl, "AC_STOP_FILE_PLAY_CMD failed in AcStopFileFn\n");
}

// Resolves the session to its channel. Channel_PlayTone checks the channel number itself, and its
// failure is logged here with the session.
int Media_PlayTone(uint8_t sessionId, uint32_t toneType, uint8_t ringTune, uint8_t playOnce, uint32_t toneArg)
{
    if (!Session_Check(sessionId, "Session_PlayToneFn", 1))
        return 0;
    if (!Channel_PlayTone(sessionInfo[sessionId].chnlId, toneType, ringTune, playOnce, toneArg)) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Fail to play tone in Session_PlayToneFn\n", sessionId);
        return 0;
    }
    return 1;
}

int Media_StopTone(uint8_t sessionId)
{
    if (!Session_Check(sessionId, "Session_StopToneFn", 1))
        return 0;
    if (!Channel_StopTone(sessionInfo[sessionId].chnlId)) {
        MediaDebugPrint(MEDIA_LOG_ERR, "sessionId[%d]- Failed to stop tone in Session_StopToneFn\n", sessionId);
        return 0;
    }
    return 1;
}

void Tone_Proc10ms(void)
{
    // The first test keeps a count of 0 from wrapping to 255. An alert tone armed with 100 stops
    // on the hundredth call, after about 1 s.
    if (alertCount && --alertCount == 0)
        Channel_StopTone(alertChnl);
    if (errorCount && --errorCount == 0)
        Channel_StopTone(errorChnl);
}

static void SetRingerLed(uint8_t on)
{
    ringerLedState = on;
    if (mediaHandler.ringerLedFn)
        mediaHandler.ringerLedFn(on);
}

// Only arms the cadence; the LED itself is switched by RingerLed_Proc10ms.
void Media_StartRingerLed(void)
{
    ringerType = 1;
    MediaDebugPrint(MEDIA_LOG_INFO, "Ringer Type updated [%d]\n", ringerType);
}

void Media_StopRingerLed(void)
{
    ringerType = 0;
    ringerCount = 0;
    if (mediaHandler.ringerLedFn)
        mediaHandler.ringerLedFn(0);
    MediaDebugPrint(MEDIA_LOG_INFO, "Stop Ringer Led \n");
}

// The call that switches the LED loads the count and the next calls run it down, so 100 gives 101
// calls, about 1.01 s, lit and 50 gives about 0.51 s dark.
void RingerLed_Proc10ms(void)
{
    if (ringerType != 1)
        return;
    if (ringerCount > 0) {
        ringerCount--;
        return;
    }
    if (ringerLedState) {
        SetRingerLed(0);
        ringerCount = LED_OFF_TICKS;
    } else {
        SetRingerLed(1);
        ringerCount = LED_ON_TICKS;
    }
}

void Moh_Proc10ms(uint32_t tick)
{
    // A hold time of 0 turns supervision off. Otherwise the sessions are checked on every
    // hundredth tick, so mohCount runs in seconds.
    if (mediaInfo.mohNoRtpTime == 0 || tick % SUPERVISION_TICKS != 0)
        return;
    for (uint8_t i = 0; i < MEDIA_MAX_SESSIONS; i++) {
        MediaSessionInfo_t *s = &sessionInfo[i];
        if (s->mohCount == 0)
            continue;
        // The count reaches 0 once, so one expiry posts at most one event. If the session is
        // inactive or in a sending mode at that moment, the expiry passes without an event.
        if (--s->mohCount == 0 && s->active &&
            (s->connMode == MEDIA_CONN_RECV_ONLY || s->connMode == MEDIA_CONN_INACTIVE)) {
            MediaDebugPrint(MEDIA_LOG_INFO, "sessionId [%d]- Event Posted: MEDIA_MOH_TONE_PLAY_EVENT\n", i);
            MediaPostEvent(MEDIA_MOH_TONE_PLAY_EVENT, i, 0);
        }
    }
}

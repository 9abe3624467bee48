// Media library: settings, logging, DSP image download and the 10 ms task.
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "MediaInt.h"
#include "devio/DevIo.h"
#include "phonesys/Path.h"
#include "phonesys/SysLog.h"

// Holds the library's shared settings, driver descriptor and log routing, and drives its periodic
// work. Media_Init must run first: it opens the driver and puts sessions, ports, SRTP, tones and
// settings in their starting state. The setters then change mediaInfo or mediaDebugInfo, some also
// sending a record to the DSP. Media_Proc10msTask, called every 10 ms, runs tones, ports and music
// on hold, then turns the driver's host events into calls of the handler's event function.
#define MEDIA_LOG_LINE_LEN 1024
// 3000 ticks of 10 ms make one status report every 30 s.
#define MEDIA_STATUS_TICKS 3000

static const char *const dspImagePath = "/kolven/vopp/494E003ce4.680.00";

MediaInfo_t mediaInfo;
MediaDebugInfo_t mediaDebugInfo;
MediaHandler_t mediaHandler;
// Negative means no open driver; writers and readers test for it before touching the device.
int acDrvFd = -1;
// Media_Init leaves this pointer alone, so it outlives a new initialisation, unlike mediaHandler.
static void (*dropLineFn)(const char *line);

static uint32_t mediaTaskTick;
static uint32_t maxHostPacketReceiveCount;

// Platform log without the line's own trailing newline.
static void MediaSysLog(const char *line)
{
    size_t n = strlen(line);
    // The length is tested first, so an empty line does not read the byte before the string.
    if (n && line[n - 1] == '\n')
        n--;
    SysLog("%.*s", (int)n, line);
}

static void MediaEmitLine(const char *line)
{
    if (mediaHandler.logPrintFn)
        mediaHandler.logPrintFn(line);
    else
        MediaSysLog(line);
}

void MediaDebugPrint(int type, const char *fmt, ...)
{
    const char *prefix;
    switch (type) {
    case MEDIA_LOG_INFO: prefix = "MEDIA_INFO: "; break;
    case MEDIA_LOG_ERR: prefix = "MEDIA_ERR: "; break;
    case MEDIA_LOG_DSP: prefix = "DSPG_INFO: "; break;
    // MEDIA_LOG_WARN and unknown types print nothing here; warnings go through MediaDropPrint.
    default: return;
    }
    // A flag must be exactly 1 to count, and DSP lines follow infoFlag like the information lines.
    int on = (type == MEDIA_LOG_ERR) ? mediaDebugInfo.errorFlag == 1 : mediaDebugInfo.infoFlag == 1;
    if (!on)
        return;
    char line[MEDIA_LOG_LINE_LEN];
    size_t n = strlen(prefix);
    memcpy(line, prefix, n + 1);
    va_list ap;
    va_start(ap, fmt);
    // The text starts over the prefix's terminator and is cut to the room left, so prefix and text
    // together hold at most 1023 characters.
    vsnprintf(line + n, sizeof(line) - n, fmt, ap);
    va_end(ap);
    MediaEmitLine(line);
}

void MediaDropPrint(int type, const char *fmt, ...)
{
    const char *prefix = type == MEDIA_LOG_INFO ? "MEDIA_INFO: " : "MEDIA_WARN: ";
    char line[MEDIA_LOG_LINE_LEN];
    const size_t n = strlen(prefix);
    memcpy(line, prefix, n + 1);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line + n, sizeof(line) - n, fmt, ap);
    va_end(ap);
    if (dropLineFn)
        dropLineFn(line);
    else
        MediaEmitLine(line);
}

// A null fn sends drop lines back to the normal route, the handler's logPrintFn or else the
// platform log.
void Media_SetDropLogFn(void (*fn)(const char *line))
{
    dropLineFn = fn;
}

// Goes straight to the platform log, even when the handler has a logPrintFn.
void MediaConsolePrint(const char *fmt, ...)
{
    char line[MEDIA_LOG_LINE_LEN];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof(line), fmt, ap);
    va_end(ap);
    MediaSysLog(line);
}

void MediaPostEvent(uint32_t event, uint8_t sessionId, uint8_t data)
{
    if (!mediaHandler.mediaEventFn)
        return;
    // The event lives on this stack frame, so a handler that needs it after returning must copy
    // it.
    MediaEvent_t ev;
    memset(&ev, 0, sizeof(ev));
    ev.event = event;
    ev.sessionId = sessionId;
    ev.data = data;
    mediaHandler.mediaEventFn(&ev);
}

const char *MediaSpeechPathName(uint32_t path)
{
    static const char *const names[] = {"HANDSET", "SPEAKER", "HEADSET", "DISABLE"};
    return path < 4 ? names[path] : "INVALID";
}

const char *MediaChnlStateName(uint32_t state)
{
    static const char *const names[] = {"IDLE", "PCM", "NETWORK"};
    return state < 3 ? names[state] : "INVALID";
}

// Can be called again: the earlier driver descriptor is closed before a new one is opened. The
// result is 1 even when DevOpen fails; acDrvFd is then negative and Media_DownloadDsp returns 0.
// The handler is copied, so the caller need not keep its struct.
int Media_Init(const MediaHandler_t *handler)
{
    Session_InitAll();
    if (acDrvFd >= 0)
        DevClose(acDrvFd);
    acDrvFd = DevOpen(AC_DRV_DEVICE_PATH, O_RDWR);
    for (int c = 0; c < MEDIA_MAX_CHANNELS; c++) {
        mediaChnlInfo[c].state = CHNL_STATE_IDLE;
        mediaChnlInfo[c].rxSrtp = nullptr;
        mediaChnlInfo[c].txSrtp = nullptr;
    }
    Port_InitAll();
    memset(&mediaDebugInfo, 0, sizeof(mediaDebugInfo));
    Srtp_Init();
    memset(&mediaHandler, 0, sizeof(mediaHandler));
    if (handler)
        mediaHandler = *handler;

    memset(&mediaInfo, 0, sizeof(mediaInfo));
    mediaInfo.speechPath = MEDIA_SPEECH_DISABLE;
    // Only the first three paths get the middle level; the fourth entry stays 0 from the memset.
    for (int p = 0; p < 3; p++) {
        mediaInfo.txLevel[p] = 4;
        mediaInfo.rxLevel[p] = 4;
    }
    mediaInfo.curRxLevel = 4;
    // OpenSocket multiplies this by 4 for IP_TOS, so 46 becomes 184.
    mediaInfo.rtpQos = 46;
    // An out-of-range type matches no valid one, so the first valid Media_SetCptType is not
    // skipped as unchanged and sends its table.
    mediaInfo.cptType = MEDIA_NUM_CPT_TYPES;
    mediaInfo.keyToneFlag = 1;
    Tone_Init();
    mediaTaskTick = 0;
    maxHostPacketReceiveCount = 0;
    return 1;
}

// Reads the whole image into memory and hands it to the driver in one record. Once the file is
// open, all outcomes run through the shared fclose and free at the end, and ok turns 1 only if the
// write succeeds.
int Media_DownloadDsp(void)
{
    if (acDrvFd < 0)
        return 0;
    std::string path = SysPath(dspImagePath);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        MediaDebugPrint(MEDIA_LOG_ERR, "can't get file status in AcDownloadDspFn\n");
        return 0;
    }
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) {
        MediaDebugPrint(MEDIA_LOG_ERR, "failed to open File in AcDownloadDspFn\n");
        return 0;
    }
    int ok = 0;
    size_t size = (size_t)st.st_size;
    // malloc(0) may return null, which would look like a lack of memory; asking for one byte
    // avoids that.
    uint8_t *buf = (uint8_t *)malloc(size ? size : 1);
    if (!buf) {
        MediaDebugPrint(MEDIA_LOG_ERR, "failed to allocate memory in AcDownloadDspFn\n");
    } else if (fread(buf, 1, size, f) != size) {
        MediaDebugPrint(MEDIA_LOG_ERR, "failed to read program download file in AcDownloadDspFn\n");
    } else {
        AcDownloadImageCmd_t rec;
        memset(&rec, 0, sizeof(rec));
        rec.cmd = AC_DOWNLOAD_DSP_IMAGE_CMD;
        // The record holds a pointer into buf, so the free must come after the write.
        rec.image = buf;
        rec.size = (uint32_t)size;
        ok = AcWriteCmd(&rec, sizeof(rec),
                        "failed to Download Image in ProgVoPPDevices in AcDownloadDspFn\n");
    }
    fclose(f);
    free(buf);
    return ok;
}

void Media_SetCptType(CptType_e type)
{
    if (type >= MEDIA_NUM_CPT_TYPES) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Invalid CptType %u in Media_SetCptTypeFn\n", (unsigned)type);
        return;
    }
    if (type == mediaInfo.cptType)
        return;
    // Stored before the table is sent, and a repeat of the same type returns above without sending
    // again.
    mediaInfo.cptType = type;
    Tone_SendCptTable(type);
}

void Media_SetIntefaceIp(const char *ip)
{
    if (!ip)
        return;
    // Cuts an overlong address and always terminates it. OpenSocket binds to it, so sockets
    // already open keep their old address.
    snprintf(mediaInfo.ifaceIp, sizeof(mediaInfo.ifaceIp), "%s", ip);
}

void Media_SetRtpQos(uint8_t dscp)
{
    // A DSCP has six bits; the limit of 63 keeps the value times 4 at 252 or less, within the TOS
    // byte.
    if (dscp > 63) {
        MediaDebugPrint(MEDIA_LOG_ERR, "Invalid RtpQos %d in Media_SetRtpQosFn\n", dscp);
        return;
    }
    mediaInfo.rtpQos = dscp;
}

void Media_SetDebugLevel(const MediaDebugInfo_t *debug)
{
    if (!debug)
        return;
    mediaDebugInfo = *debug;
    // The caller's array may lack a terminator, and the address is printed with %s below.
    mediaDebugInfo.pktRecIp[MEDIA_IP_LEN - 1] = '\0';
    MediaConsolePrint("MEDIA_LIB:- Debug: error: %d, info: %d, Cnfg: %d, pktRecFlag: %d\n",
                      mediaDebugInfo.errorFlag, mediaDebugInfo.infoFlag, mediaDebugInfo.cnfgFlag,
                      mediaDebugInfo.pktRecFlag);
    MediaConsolePrint("MEDIA_LIB:- remoteIp:Port:- %s:%d\n", mediaDebugInfo.pktRecIp,
                      mediaDebugInfo.pktRecPort);
    AcDebugCmd_t rec;
    memset(&rec, 0, sizeof(rec));
    rec.cmd = AC_DEBUG_CMD;
    rec.errorFlag = mediaDebugInfo.errorFlag;
    rec.infoFlag = mediaDebugInfo.infoFlag;
    rec.pktRecFlag = mediaDebugInfo.pktRecFlag;
    memcpy(rec.pktRecIp, mediaDebugInfo.pktRecIp, sizeof(rec.pktRecIp));
    rec.pktRecPort = mediaDebugInfo.pktRecPort;
    AcWriteCmd(&rec, sizeof(rec), "AC_DEBUG_CMD failed in AcSetDebugFn\n");
}

// Zero turns the supervision off. Port_Proc10ms counts down once a second, and a session reloads
// its counter from this value at each RTP packet it takes, so a new time reaches a running call
// with its next packet.
uint16_t Media_SetNoRtpTimer(uint16_t seconds)
{
    uint16_t old = mediaInfo.noRtpTime;
    mediaInfo.noRtpTime = seconds;
    return old;
}

// Loaded into a session's mohCount when RTP arrives while its mode is receive-only or inactive.
uint16_t Media_SetMohNoRtpTimer(uint16_t seconds)
{
    uint16_t old = mediaInfo.mohNoRtpTime;
    mediaInfo.mohNoRtpTime = seconds;
    return old;
}

void Media_SetTonePlayFlag(uint8_t flag)
{
    mediaInfo.keyToneFlag = flag;
    AcKeyToneCmd_t rec;
    memset(&rec, 0, sizeof(rec));
    rec.cmd = AC_UPDATE_KEYTONE_FLAG;
    rec.keyToneFlag = flag;
    AcWriteCmd(&rec, sizeof(rec), "AC_UPDATE_KEYTONE_FLAG failed in AcUpdateToneFlagFn\n");
}

// Reads the driver's host events and posts them; at most 250 per tick, the
// rest wait in the driver for the next tick.
static void AcReadHostData(void)
{
    if (acDrvFd < 0)
        return;
    uint32_t count = 0;
    while (count < MEDIA_MAX_READS_PER_TICK) {
        AcHostEventReq_t req;
        memset(&req, 0, sizeof(req));
        req.req = AC_READ_HOST_EVENT;
        // Ends the loop both when nothing waits and when the read fails.
        if (DevRead(acDrvFd, &req, sizeof(req)) != 1)
            break;
        count++;
        switch (req.type) {
        case AC_HOST_EVENT_DSP_FAIL:
            MediaDebugPrint(MEDIA_LOG_INFO, "Media Event Posted: MEDIA_DSP_FAIL_EVENT\n");
            MediaPostEvent(MEDIA_DSP_FAIL_EVENT, MEDIA_INVALID_SESSION, req.data);
            break;
        case AC_HOST_EVENT_TDM_DTMF:
        case AC_HOST_EVENT_NW_DTMF:
        case AC_HOST_EVENT_FILE_PLAY_END: {
            int s = Session_FindByChannel(req.chnl);
            if (s < 0) {
                MediaDebugPrint(MEDIA_LOG_ERR,
                                "ChnlId[%d]: Failed to get sessionId in GetSessionIdFn\n", req.chnl);
                // The event is still posted, marked as belonging to no session.
                s = MEDIA_NO_SESSION;
            }
            // Relies on each of these three driver event numbers being one below its media event;
            // renumbering either set breaks the mapping.
            MediaPostEvent(req.type + 1, (uint8_t)s, req.data);
            break;
        }
        default:
            break;
        }
    }
    MediaNoteReadCount(count, &maxHostPacketReceiveCount, "hostPacketReceiveCount", "AcReadHostDataFn");
}

void MediaNoteReadCount(uint32_t count, uint32_t *max, const char *countName, const char *fnName)
{
    // Reaching the limit exactly means the loop stopped by count, so more may be waiting in the
    // driver.
    if (count == MEDIA_MAX_READS_PER_TICK)
        MediaDebugPrint(MEDIA_LOG_ERR, "%s %u in %s \n", countName, (unsigned)count, fnName);
    if (count > *max) {
        *max = count;
        // Capitalises the first letter, so "hostPacketReceiveCount" is logged as
        // "maxHostPacketReceiveCount"; countName must therefore start with a lower-case letter.
        MediaDebugPrint(MEDIA_LOG_INFO, "max%c%s %u in %s\n", countName[0] - 'a' + 'A', countName + 1,
                        (unsigned)count, fnName);
    }
}

static void MediaStatusReport(void)
{
    for (int s = 0; s < MEDIA_MAX_SESSIONS; s++) {
        uint8_t c = sessionInfo[s].chnlId;
        // The channel check keeps a session without one (MEDIA_NO_CHANNEL, 255) from indexing past
        // mediaChnlInfo.
        if (!sessionInfo[s].active || c >= MEDIA_MAX_CHANNELS)
            continue;
        MediaDebugPrint(MEDIA_LOG_INFO, "Status: SessId[%d] ChnlId[%d] ChnlState %s\n", s, c,
                        MediaChnlStateName(mediaChnlInfo[c].state));
    }
}

void Media_Proc10msTask(void)
{
    // Raised before use, so the first call after Media_Init passes tick 1 and the modulo tests do
    // not fire at once.
    mediaTaskTick++;
    RingerLed_Proc10ms();
    Tone_Proc10ms();
    Port_Proc10ms(mediaTaskTick);
    Moh_Proc10ms(mediaTaskTick);
    AcReadHostData();
    if (mediaTaskTick % MEDIA_STATUS_TICKS == 0)
        MediaStatusReport();
}

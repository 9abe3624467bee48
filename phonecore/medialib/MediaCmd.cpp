// Media library: command records written to the DSP driver, and gain codes.
#include <string.h>

#include "MediaInt.h"
#include "devio/DevIo.h"

// Builds command records for the DSP driver on the stack and turns volume levels into the gain
// codes some of them carry. Each sender zeroes its record, fills it and passes it to AcWriteCmd,
// which writes it through the shared acDrvFd. The result is 1, or 0 after logging failMsg when the
// driver is not open or DevWrite returns -1. AcSendRtp joins both halves: it looks up the current
// speech path's levels and sends their codes.
int AcWriteCmd(const void *rec, size_t len, const char *failMsg)
{
    if (acDrvFd < 0 || DevWrite(acDrvFd, rec, len) == -1) {
        MediaDebugPrint(MEDIA_LOG_ERR, "%s", failMsg);
        return 0;
    }
    return 1;
}

int AcChnlCmd(uint8_t code, uint8_t chnl, const char *failMsg)
{
    AcChnlCmd_t rec;
    // Clears padding and unset fields too, since the whole struct goes to the driver as raw bytes.
    memset(&rec, 0, sizeof(rec));
    rec.cmd = code;
    rec.chnl = chnl;
    return AcWriteCmd(&rec, sizeof(rec), failMsg);
}

int AcSendSpeechPath(uint8_t chnl, uint32_t path)
{
    AcSpeechPathCmd_t rec;
    memset(&rec, 0, sizeof(rec));
    rec.cmd = AC_SET_SPEECH_PATH_CMD;
    rec.chnl = chnl;
    rec.speechPath = path;
    return AcWriteCmd(&rec, sizeof(rec), "AC_SET_SPEECH_PATH_CMD failed in SetSpeechPathFn\n");
}

int AcSendAnalogGain(uint8_t chnl, uint8_t gain, const char *failMsg)
{
    AcAnalogGainCmd_t rec;
    memset(&rec, 0, sizeof(rec));
    rec.cmd = AC_UPDATE_ANALOG_GAIN_CMD;
    rec.chnl = chnl;
    rec.gain = gain;
    return AcWriteCmd(&rec, sizeof(rec), failMsg);
}

int AcSendMuteCng(uint8_t chnl, uint8_t mute)
{
    AcMuteCngCmd_t rec;
    memset(&rec, 0, sizeof(rec));
    rec.cmd = AC_MUTE_CNG_CMD;
    rec.chnl = chnl;
    // Any nonzero flag is folded to 1, so 5 goes out as 1.
    rec.mute = mute ? 1 : 0;
    rec.cngLevel = MEDIA_CNG_LEVEL;
    return AcWriteCmd(&rec, sizeof(rec), "AC_MUTE_CNG_CMD failed in AcSendMuteCngCmdFn\n");
}

int AcSendRtp(uint8_t code, uint8_t chnl, const MediaSessionInfo_t *s, uint8_t silenceSupp,
              uint8_t conference, const char *failMsg)
{
    AcRtpCmd_t rec;
    memset(&rec, 0, sizeof(rec));
    rec.cmd = code;
    rec.chnl = chnl;
    rec.ssrc = s->ssrc;
    rec.seqNum = s->seqNum;
    rec.timeStamp = s->timeStamp;
    rec.remotePayload = s->remoteCoderPayloadNum;
    rec.localPayload = s->localCoderPayloadNum;
    rec.coder = s->coder;
    rec.coder2 = s->coder;
    rec.silenceSupp = silenceSupp;
    rec.dtmfMode = s->dtmfType;
    rec.dtmfPayload = s->dtmfPayloadNum;
    rec.dtmfPayload2 = s->dtmfPayloadNum;
    // Level 4 stored for the current path gives 38 here and 32 for receive.
    rec.txGain = MediaTxGainCode(MediaPathTxLevel());
    rec.rxGain = MediaRxGainCode(MediaPathRxLevel());
    rec.conference = conference;
#ifdef MEDIA_NO_HOST_SRTP
    // Without host SRTP the DSP protects the stream itself.
    rec.dspSrtp = s->srtpEnableFlag;
    // The record's array size sets the byte count, so it must not exceed MEDIA_SRTP_KEY_LEN, the
    // length of the session's key.
    memcpy(rec.rxKey, s->rxKey, sizeof(rec.rxKey));
    memcpy(rec.txKey, s->txKey, sizeof(rec.txKey));
    rec.rtpCipher = s->rtpSecServ.cipherType;
    rec.rtpAuth = s->rtpSecServ.authType;
    rec.rtcpCipher = s->rtcpSecServ.cipherType;
    rec.rtcpAuth = s->rtcpSecServ.authType;
#endif
    return AcWriteCmd(&rec, sizeof(rec), failMsg);
}

int AcWriteNetworkPkt(uint8_t chnl, const void *pkt, uint16_t len, uint32_t kind)
{
    AcNetworkPktCmd_t rec;
    memset(&rec, 0, sizeof(rec));
    rec.cmd = AC_WRITE_NETWORK_PKT_CMD;
    rec.chnl = chnl;
    // Only the address travels in the record, so pkt must stay valid until the write returns.
    rec.packet = pkt;
    rec.length = len;
    rec.kind = kind;
    return AcWriteCmd(&rec, sizeof(rec), "AC_WRITE_NETWORK_PKT_CMD failed in AcWriteNwPktFn\n");
}

static const uint8_t txGainCodes[MEDIA_MAX_LEVEL + 1] = {29, 32, 34, 36, 38, 40, 42, 44};
static const uint8_t rxGainCodes[MEDIA_MAX_LEVEL + 1] = {24, 26, 28, 30, 32, 34, 36, 38};
// These codes fall as the level rises, from 11 at level 0 to 0 at level 7, the reverse of the two
// tables above.
static const uint8_t analogGainCodes[MEDIA_MAX_LEVEL + 1] = {11, 10, 9, 8, 6, 4, 2, 0};

uint8_t MediaTxGainCode(uint8_t level)
{
    // A level past the table, such as the 0xFF of a path without levels, gets the code of level 4.
    return level <= MEDIA_MAX_LEVEL ? txGainCodes[level] : 38;
}

uint8_t MediaRxGainCode(uint8_t level)
{
    return level <= MEDIA_MAX_LEVEL ? rxGainCodes[level] : 32;
}

uint8_t MediaAnalogGainCode(uint8_t level)
{
    return level <= MEDIA_MAX_LEVEL ? analogGainCodes[level] : 6;
}

// Levels of the current path; a path beyond the tables has no stored level.
uint8_t MediaPathTxLevel(void)
{
    return mediaInfo.speechPath < 4 ? mediaInfo.txLevel[mediaInfo.speechPath] : 0xFF;
}

uint8_t MediaPathRxLevel(void)
{
    return mediaInfo.speechPath < 4 ? mediaInfo.rxLevel[mediaInfo.speechPath] : 0xFF;
}

// Media library: SRTP contexts of a DSP channel. Contexts are none until
// host protection is built in; a session with SRTP on then drops its
// packets with the "Session NULL" lines.
#include "MediaInt.h"

int Srtp_Init(void)
{
    for (int c = 0; c < MEDIA_MAX_CHANNELS; c++) {
        mediaChnlInfo[c].rxSrtp = nullptr;
        mediaChnlInfo[c].txSrtp = nullptr;
    }
    return 1;
}

int Srtp_CloseSession(uint8_t chnl)
{
    if (chnl >= MEDIA_MAX_CHANNELS)
        return 0;
    mediaChnlInfo[chnl].rxSrtp = nullptr;
    mediaChnlInfo[chnl].txSrtp = nullptr;
    return 1;
}

int Srtp_OpenSession(uint8_t chnl)
{
    if (!Srtp_CloseSession(chnl))
        return 0;
#ifdef MEDIA_NO_HOST_SRTP
    return 1;
#else
    int sid = Session_FindByChannel(chnl);
    if (sid < 0 || !sessionInfo[sid].srtpEnableFlag) {
        MediaDebugPrint(MEDIA_LOG_ERR, " srtpEnableFlag is FALSE in Srtp_OpenSession\n");
        return 0;
    }
    return 0;
#endif
}

static int SrtpNoContext(uint8_t chnl, const char *what)
{
    MediaDebugPrint(MEDIA_LOG_ERR, "[%d]-SRTP %s\n", chnl, what);
    return 0;
}

int Srtp_ProtectRtp(uint8_t chnl, uint8_t *, uint32_t *)
{
    return SrtpNoContext(chnl, "Tx Session NULL in Srtp_ProtectRtpPacketFn");
}

int Srtp_ProtectRtcp(uint8_t chnl, uint8_t *, uint32_t *)
{
    return SrtpNoContext(chnl, "Tx Session NULL in Srtp_ProtectRtcpPacketFn");
}

int Srtp_UnProtectRtp(uint8_t chnl, uint8_t *, uint32_t *)
{
    return SrtpNoContext(chnl, "Rx Session NULL in Srtp_UnProtectRtpPacketFn");
}

int Srtp_UnProtectRtcp(uint8_t chnl, uint8_t *, uint32_t *)
{
    return SrtpNoContext(chnl, "Rx Session NULL in Srtp_UnProtectRtcpPacketFn");
}

/* Channel layer: PCM channels, RTP, DSP SRTP, tones and DTMF digits on DSP
 * channels 0 and 1. Each operation fills its own setup record with the
 * library defaults, changes what it controls and sends one or two
 * commands; 1 success, 0 failure. */
#include <linux/kernel.h>
#include <linux/slab.h>
#include <linux/string.h>

#include "AcDrv.h"

/* Turns driver commands into setup records and library calls for the DSP. Each operation that
   sends something first passes the check here, which admits only channels 0 and 1 and only while
   runFlag is 1. The configuration calls then take a heap record from NewSetup, fill it, send it
   and free it, so no setting leaks from one call into the next. What does persist is the digit
   mode in chnlInfo: setVoPPConfigPCMPara stores it and GenerateDtmf reads it later, so the PCM
   channel has to be configured before digits are sent. */
static int CheckChnl(int chnl, const char *name)
{
    if (chnl < 0 || chnl >= AC_DRV_LAYER_CHANNELS) {
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Invalid voppChnl in %sFn\n", chnl, name);
        return 0;
    }
    if (deviceInfo.runFlag != 1) {
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Invalid runFlag in %sFn\n", chnl, name);
        return 0;
    }
    return 1;
}

/* A setup record of this call only, with the library defaults. */
static Ac49xSetupChannelAttr *NewSetup(int chnl, const char *name)
{
    /* The caller owns the record and must kfree it on each path. GFP_KERNEL may sleep, so the
       operations that come through here need process context. */
    Ac49xSetupChannelAttr *s = kmalloc(sizeof(*s), GFP_KERNEL);
    if (!s) {
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- no memory for the channel setup in %sFn\n", chnl, name);
        return NULL;
    }
    Ac49xSetDefaultSetupChannelAttr(s);
    return s;
}

/* Works on all 24 channel records, not just the two this layer drives, and silently ignores a
   number outside them. It changes only the record and sends nothing to the DSP. */
void SetChnlState(int chnl, u32 state)
{
    if (chnl >= 0 && chnl < AC_DRV_NUM_CHANNELS && chnlInfo[chnl].state != state)
        chnlInfo[chnl].state = state;
}

/* Opens a channel without an RTP command: the echo settings come from advanceChnlCnfgPara as it
   stands at the time of the call, and the channel configuration keeps the library defaults. */
int OpenVoPPDefaultPCMChnl(int chnl)
{
    static const char name[] = "OpenVoPPDefaultPcmChnl";
    Ac49xSetupChannelAttr *s;
    Ac49xAdvancedChannelConfigurationAttr *adv;
    int ok = 1;
    if (!CheckChnl(chnl, name) || !(s = NewSetup(chnl, name)))
        return 0;
    adv = &s->AdvancedChannelConfiguration;
    adv->param08 = advanceChnlCnfgPara.ecHpf;
    adv->param22 = advanceChnlCnfgPara.aec;
    adv->param25 = advanceChnlCnfgPara.ecAgn;
    adv->param28 = advanceChnlCnfgPara.ecNem;
    adv->param30 = advanceChnlCnfgPara.nlpThreshold;
    adv->param33 = adv->param55 = adv->param56 = adv->param57 = 1;
    /* The advanced settings go out before the open command. A failure here is only logged; the
       return value depends on the open command alone. */
    if (Ac49xAdvancedChannelConfiguration(0, chnl, adv) == -1)
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Ac49xAdvancedChannelConfiguration failed in %sFn  \n", chnl, name);
    if (Ac49xOpenChannelConfiguration(0, chnl, &s->ChannelConfiguration) != 0) {
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Ac49xOpenChannelConfiguration failed in %sFn  \n", chnl, name);
        ok = 0;
    }
    kfree(s);
    return ok;
}

/* Overwrites only the fields named here, so the rest keep the defaults that NewSetup put in. Gains
   come from the command, the AGC and jitter values from the global openChnlCnfgPara. Besides
   filling the record it stores the digit mode for the channel. */
void setVoPPConfigPCMPara(const AcRtpCmd_t *rtp, Ac49xChannelConfigurationAttr *a)
{
    u32 mode = rtp->dtmfMode;
    a->param68 = 10;
    a->param69 = 300;
    a->param14 = 3;
    a->param00 = a->param08 = a->param09 = a->param23 = a->param26 = a->param27 = 0;
    a->param34 = a->param35 = a->param36 = a->param37 = a->param58 = a->param63 = 0;
    a->param12 = a->param28 = a->param40 = a->param73 = a->param75 = a->param96 = 1;
    a->param16 = a->param18 = 2;
    a->param19 = rtp->rxGain;
    a->param21 = rtp->txGain;
    a->param72 = openChnlCnfgPara.agcFlag;
    a->param74 = openChnlCnfgPara.agc;
    a->param77 = openChnlCnfgPara.jitter;
    /* Without a conference the library default of this field stays; it is not set to a counterpart
       value. */
    if (rtp->conference == 1)
        a->param20 = 0;
    if (mode == 0) {
        a->param04 = 0, a->param06 = 2, a->param10 = 0, a->param11 = 1, a->param13 = 1;
    } else if (mode == 2) {
        a->param04 = 2, a->param06 = 0, a->param10 = 0, a->param11 = 1, a->param13 = 0;
    } else {
        /* Any mode other than 0 and 2 is handled as mode 1 and also stored as 1. A command with
           dtmfMode 7, for example, leaves 1 in chnlInfo, so GenerateDtmf meets only 0, 1 or 2 from
           here. */
        a->param04 = 2, a->param06 = 1, a->param10 = 1, a->param11 = 0, a->param13 = 0;
        mode = 1;
    }
    /* The mode is stored before the command is sent, so it stays changed even if the DSP then
       refuses the configuration. */
    if (rtp->chnl < AC_DRV_NUM_CHANNELS)
        chnlInfo[rtp->chnl].dtmfMode = mode;
}

/* Open and update share one body, so both always send the same full set of fields. An update
   therefore returns fields not set by setVoPPConfigPCMPara to their library defaults instead of
   keeping what the channel had. */
static int ConfigPCMChnl(const AcRtpCmd_t *rtp, int update)
{
    const char *name = update ? "UpdateVoPPConfigPcmChnl" : "OpenVoPPConfigPcmChnl";
    int chnl = rtp->chnl, rc, ok = 1;
    Ac49xSetupChannelAttr *s;
    if (!CheckChnl(chnl, name) || !(s = NewSetup(chnl, name)))
        return 0;
    setVoPPConfigPCMPara(rtp, &s->ChannelConfiguration);
    rc = update ? Ac49xUpdateChannelConfiguration(0, chnl, &s->ChannelConfiguration)
                : Ac49xOpenChannelConfiguration(0, chnl, &s->ChannelConfiguration);
    if (rc != 0) {
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Failed to execute %s ChannelConfigCmd in %sFn \n", chnl,
               update ? "Update" : "Open", name);
        ok = 0;
    }
    kfree(s);
    return ok;
}

int OpenVoPPConfigPCMChnl(const AcRtpCmd_t *rtp) { return ConfigPCMChnl(rtp, 0); }
int UpdateVoPPConfigPCMChnl(const AcRtpCmd_t *rtp) { return ConfigPCMChnl(rtp, 1); }

void setVoPPConfigNWPara(const AcRtpCmd_t *rtp, Ac49xRtpChannelConfigurationAttr *a)
{
    /* The name is read up to one byte less than its array, so a name that fills the array without
       a terminator cannot run the scan past its end. */
    size_t len = strnlen(deviceInfo.clientName, sizeof deviceInfo.clientName - 1);
    a->param01 = a->param05 = a->param06 = a->param20 = 1;
    a->param07 = rtp->remotePayload;
    a->param08 = rtp->localPayload;
    a->param11 = rtp->seqNum;
    a->param12 = (s32)rtp->ssrc;
    a->param13 = (s32)rtp->timeStamp;
    a->param14 = deviceInfo.setupValue;
    a->param15 = (s32)GetAC49xCoder(rtp->coder);
    a->param16 = (s32)GetAC49xCoder(rtp->coder2);
    /* Tests the values that GetAC49xCoder returned, not the coder indexes from the command. Only
       the first coder decides; coder2 has no influence. */
    a->param23 = (a->param15 == 3 || a->param15 == 4 || a->param15 == 27) ? 2 : 0;
    a->param25 = a->param26 = 80;
    if (rtp->silenceSupp == 1)
        a->param27 = 1;
    /* Clipped before the length goes into param31, so the length sent always matches the bytes
       copied and one byte is left for the terminator. */
    if (len > sizeof a->param86 - 1)
        len = sizeof a->param86 - 1;
    a->param31 = (s32)len;
    memcpy(a->param86, deviceInfo.clientName, len);
    a->param86[len] = '\0';
    /* The payload numbers are passed on only in mode 1; in the other modes the two entries keep
       their defaults. Note the order: dtmfPayload2 goes first. */
    if (rtp->dtmfMode == 1) {
        a->param32[0] = rtp->dtmfPayload2;
        a->param32[1] = rtp->dtmfPayload;
    }
    if (rtp->dspSrtp == 1)
        a->param03 = 2;
}

static int ConfigNWChnl(const AcRtpCmd_t *rtp, int update)
{
    const char *name = update ? "UpdateVoPPConfigNWChnl" : "ActiveVoPPConfigNWChnl";
    int chnl = rtp->chnl, rc, ok = 1;
    Ac49xSetupChannelAttr *s;
    if (!CheckChnl(chnl, name) || !(s = NewSetup(chnl, name)))
        return 0;
    /* Only the first RTP entry of the setup record is filled and sent, whether the channel is
       being activated or updated. */
    setVoPPConfigNWPara(rtp, &s->RtpChannelConfiguration[0]);
    rc = update ? Ac49xUpdateRegularRtpChannelConfiguration(0, chnl, &s->RtpChannelConfiguration[0])
                : Ac49xActivateRegularRtpChannelConfiguration(0, chnl, &s->RtpChannelConfiguration[0]);
    if (rc != 0) {
        if (update)
            printk(KERN_ERR " AcDrvErr: voppChnl[%d]- Failed to execute UpdateRegularRtpChannelCmd in "
                            "UpdateVoPPConfigNWChnlFn \n", chnl);
        else
            printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Failed to execute ActivateRegularRTPChannel Cmd in "
                            "ActiveVoPPConfigNWChnlFn\n", chnl);
        ok = 0;
    }
    kfree(s);
    return ok;
}

int ActiveVoPPConfigNWChnl(const AcRtpCmd_t *rtp) { return ConfigNWChnl(rtp, 0); }
int UpdateVoPPConfigNWChnl(const AcRtpCmd_t *rtp) { return ConfigNWChnl(rtp, 1); }

/* Sends one protection command for each direction. With dspSrtp other than 1 the plain library
   defaults go out, which replaces settings from an earlier call. */
int SetVoPPSrtpConfigChnl(const AcRtpCmd_t *rtp)
{
    static const char name[] = "SetVoPPSrtpConfigChnl";
    int chnl = rtp->chnl, dir, ok = 1;
    Ac49xSetupChannelAttr *s;
    if (!CheckChnl(chnl, name) || !(s = NewSetup(chnl, name)))
        return 0;
    /* The loop ends at the first failure. If direction 0 is accepted and direction 1 fails, the
       result is 0 but direction 0 stays configured, as nothing here takes it back. */
    for (dir = 0; dir < AC49X_DIRECTIONS && ok; dir++) {
        Ac49xSrtpProtectionConfigurationAttr *p = &s->SrtpProtectionConfiguration[0][dir];
        Ac49xSetDefaultSrtpProtectionConfigurationAttr(p, dir);
        if (rtp->dspSrtp == 1) {
            p->param01 = rtp->rtpCipher == 1;
            p->param02 = rtp->rtpAuth == 1 || rtp->rtpAuth == 2;
            p->param03 = rtp->rtcpCipher == 1;
            p->param04 = rtp->rtcpAuth == 1 || rtp->rtcpAuth == 2;
            /* Both authentication modes switch param02 on and differ only in this value: 10 for
               mode 1, 4 for mode 2. Without authentication the default stays. */
            if (rtp->rtpAuth == 1)
                p->param10[0] = 10;
            else if (rtp->rtpAuth == 2)
                p->param10[0] = 4;
            p->param13[0] = 10;
            /* Direction 0 takes the receive key and the other one the transmit key; swapping them
               would give each direction the wrong key. */
            memcpy(p->param21, dir == 0 ? rtp->rxKey : rtp->txKey, AC_SRTP_KEY_LEN);
            p->param21[AC_SRTP_KEY_LEN] = 0;
        }
        if (Ac49xRegularChannelSrtpProtectionConfiguration(0, chnl, p) != 0) {
            printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Ac49xRegularChannelSrtpProtectionConfiguration Cmd Failed\n",
                   chnl);
            ok = 0;
        }
    }
    /* The keys do not stay in kernel memory. */
    memset(s, 0, sizeof(*s));
    kfree(s);
    return ok;
}

int ClosePCMChnl(int chnl)
{
    int rc;
    if (!CheckChnl(chnl, "ClosePCMChnl"))
        return 0;
    rc = Ac49xCloseChannelConfiguration(0, chnl);
    /* A full descriptor ring gets its own message, but the caller sees the same 0 as for other
       failures. There is no retry, so the channel must be taken as still open. */
    if (rc == TX_BUFFER_DESCRIPTOR_FULL_ERR) {
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Buffer Descriptor full while CloseChannelConfiguration Cmd "
                        "execute \n", chnl);
        return 0;
    }
    if (rc != 0) {
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Failed to execute CloseChannelConfiguration Cmd \n", chnl);
        return 0;
    }
    return 1;
}

int CloseVoPPNWChnl(int chnl)
{
    Ac49xCloseRtpChannelConfigurationAttr close;
    int rc;
    if (!CheckChnl(chnl, "CloseVoPPNWChnl"))
        return 0;
    /* Defaults first, then the three fields that matter here; the other order would wipe them out. */
    Ac49xSetDefaultCloseRtpChannelConfigurationAttr(&close);
    close.param00 = 1;
    close.param01 = 0;
    close.param02 = 1;
    rc = Ac49xCloseRegularRtpChannelConfiguration(0, chnl, &close);
    if (rc == TX_BUFFER_DESCRIPTOR_FULL_ERR) {
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Buffer Descriptor full while CloseRegularRTPChannelCmd "
                        "execute \n", chnl);
        return 0;
    }
    if (rc != 0) {
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Failed to execute CloseRegularRTPChannel Cmd \n", chnl);
        return 0;
    }
    return 1;
}

int GenerateCPT(int chnl, u8 toneType, u32 toneArg)
{
    Ac49xExtendedIbsStringAttr ibs;
    if (!CheckChnl(chnl, "GenerateCPTRepeatedly"))
        return 0;
    memset(&ibs, 0, sizeof ibs);
    /* Maps toneArg 0 to 0, 1 to 2 and every larger value to 4. */
    ibs.param00 = toneArg == 0 ? 0 : toneArg == 1 ? 2 : 4;
    ibs.param01 = 1;
    ibs.param02 = 1;
    ibs.param03 = 999000;
    /* Entry 0 of param07 stays zero from the memset; the tone itself starts at entry 1. */
    ibs.param07[1] = toneType; /* field 8 */
    ibs.param07[2] = 999000;   /* field 9 */
    ibs.param07[3] = 6;        /* field 10 */
    if (Ac49xSendExtendedIbsString(0, chnl, &ibs) != 0) {
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Failed to send Call Progress toneType = %d \n", chnl, toneType);
        return 0;
    }
    return 1;
}

int StopTone(int chnl)
{
    if (!CheckChnl(chnl, "StopTone"))
        return 0;
    if (Ac49xSendIbsStop(0, chnl) != 0) {
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Failed to STOP CPT \n", chnl);
        return 0;
    }
    return 1;
}

/* Sends one digit. Where it goes depends on both the requested direction and the mode stored when
   the PCM channel was configured. */
int GenerateDtmf(const AcDtmfCmd_t *dtmf)
{
    Ac49xIbsStringAttr ibs;
    int chnl = dtmf->chnl;
    u32 mode;
    if (!CheckChnl(chnl, "GenerateVoPPDtmfOut"))
        return 0;
    mode = chnlInfo[chnl].dtmfMode;
    memset(&ibs, 0, sizeof ibs);
    /* Direction 0, or mode 2 with any direction, gives 0. Direction 1 gives 2 in mode 0 and 1 in
       mode 1; other directions give 4 and 3. So direction 1 on a channel in mode 1 sends param00 =
       1. */
    if (dtmf->direction == 0 || mode > 1)
        ibs.param00 = 0;
    else if (dtmf->direction == 1)
        ibs.param00 = mode == 0 ? 2 : 1;
    else
        ibs.param00 = mode == 0 ? 4 : 3;
    ibs.param01 = 1;
    ibs.param02 = dtmf->digitParam;
    ibs.param03 = 100;
    ibs.param04 = 100;
    ibs.param05[0] = 0;
    ibs.param05[1] = dtmf->digit;
    ibs.param05[2] = 1;
    if (Ac49xSendIbsString(0, chnl, &ibs) != 0) {
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Failed to send Dtmf digit %d to NW \n", chnl, dtmf->digit);
        return 0;
    }
    return 1;
}

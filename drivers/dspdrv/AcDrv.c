/* DSP driver device /dev/kvAcDrv: command records from the media library,
 * network packets and host events, the /proc tuning entry and the 10 ms
 * timer. The timer only re-arms, wakes the reader and counts; key tones,
 * the recording flush and the sync watchdog's reset run as work items. */
#include <linux/delay.h>
#include <linux/fs.h>
#include <linux/kernel.h>
#include <linux/module.h>
#include <linux/poll.h>
#include <linux/proc_fs.h>
#include <linux/sched.h>
#include <linux/slab.h>
#include <linux/string.h>
#include <linux/timer.h>
#include <linux/uaccess.h>
#include <linux/vmalloc.h>
#include <linux/wait.h>
#include <linux/workqueue.h>
#include <asm/io.h>
#include <board/pal.h>

#include "AcDrv.h"

#define AC_DRV_NAME "kvAcDrv"
#define SOC_MUX_REG 0xA8611630UL
#define DSP_GPIO 24

/* Keypad module: DTMF code of the last key pressed, 0xFF when none. */
extern unsigned char keyTone;

/* Zero is passed to register_chrdev, so the kernel picks this number at load; acDrv_exit needs it
   again to unregister the device. */
int acDrvMajorNo;
/* Shared by the command path, the work items and the timer. The timer tests runFlag and counts
   syncCount without acDrvSem, because a timer callback must not sleep; the work items check again
   under the semaphore. */
AcDeviceInfo_t deviceInfo;
AcChnlInfo_t chnlInfo[AC_DRV_NUM_CHANNELS];
AcOpenChnlCnfgPara_t openChnlCnfgPara;
AcAdvanceChnlCnfgPara_t advanceChnlCnfgPara;
AcAecCnfgPara_t aecCnfgPara;
AcCodecCnfgPara_t codecCnfgPara;
/* Ticks since the last host event read while the DSP runs. acDrv_read puts it back to 0, and the
   timer stops it at AC_WATCHDOG_TICKS. */
u16 applPollCount;
/* Serialises commands, reads, /proc writes, the key tone and sync reset work, and closing. The
   command records and setupChannelAttr are shared globals, so code here that fills or uses them
   runs with this held. */
struct semaphore acDrvSem;

/* Command records, the last one received of each kind. */
AcDownloadImageCmd_t acProgramDownload;
AcSetupDspCmd_t acSetupDevice;
AcChnlCmd_t acOpenCloseChannel;
AcSpeechPathCmd_t acSpeechPath;
AcRtpCmd_t acActivOrUpdateRtp;
AcNetworkPktCmd_t acReadWriteNetwork;
AcToneCmd_t acStartStopTone;
AcDtmfCmd_t acSendDtmf;
AcFileDataCmd_t acFileData;
AcChnlCmd_t acStartStopFilePlay;
AcDebugCmd_t acDebug;
AcAnalogGainCmd_t acUpdateAlalogGain;
AcHeadsetCmd_t acHeadset;
AcKeyToneCmd_t acKeyTone;
AcConferenceCmd_t acStartStopConf;
AcMuteCngCmd_t acMuteCng;
AcKeyToneChannelCmd_t acOpenChannelForKeyTonePlay;

/* Owned by the driver: FileData allocates it with vmalloc, and it is freed by the next FileData or
   by CloseDspTask. It outlives the end of a tune, so the same data can be started again. */
u8 *pFilePlayBuff;
u16 filePlaySize;
u16 filePlayOffset;
u32 filePlayMode = AC_PLAY_ENDED;
/* One tune plays at a time over all channels. filePlayChnl has a meaning only while this is 1. */
u8 filePlayStarted;
u8 filePlayChnl;

static Ac49xSetupDeviceAttr setupDeviceAttr;
static u32 numOfChannels;
static u32 driverVersion, driverSubVersion;
static struct timer_list acDrvTimer;
/* These jobs are work items because they may sleep, on acDrvSem or in kmalloc, which the timer
   callback that queues them must not do. */
static struct work_struct keyToneWork, recordingWork, syncResetWork;
static struct proc_dir_entry *dspProcDir, *dspProcWrite;

/* Stored speech path of later codec set-ups. */
#define STORED_PATH acSpeechPath.speechPath

/* Indexed by command code, so the order of the rows must follow the codes. Commands that share a
   record overwrite each other's: opening a channel and closing one both land in
   acOpenCloseChannel. Row 16 is empty, and acDrv_write refuses a code whose record is NULL. */
static const struct {
    void *record;
    const char *name;
} commands[AC_DRV_CMD_LAST + 1] = {
    { &acProgramDownload, "AC_DOWNLOAD_DSP_IMAGE_CMD" },
    { &acSetupDevice, "AC_SETUP_DSP_CMD" },
    { &acOpenCloseChannel, "AC_OPEN_CHANNEL_CMD" },
    { &acOpenCloseChannel, "AC_CLOSE_CHANNEL_CMD" },
    { &acSpeechPath, "AC_SET_SPEECH_PATH_CMD" },
    { &acActivOrUpdateRtp, "AC_ACTIVE_RTP_CMD" },
    { &acActivOrUpdateRtp, "AC_UPDATE_RTP_CMD" },
    { &acOpenCloseChannel, "AC_CLOSE_RTP_CHANNEL_CMD" },
    { &acReadWriteNetwork, "AC_WRITE_NETWORK_PKT_CMD" },
    { &acStartStopTone, "AC_PLAY_TONE_CMD" },
    { &acStartStopTone, "AC_STOP_TONE_CMD" },
    { &acSendDtmf, "AC_SEND_DTMF_CMD" },
    { &acFileData, "AC_FILE_PLAY_DATA_CMD" },
    { &acStartStopFilePlay, "AC_START_FILE_PLAY_CMD" },
    { &acStartStopFilePlay, "AC_STOP_FILE_PLAY_CMD" },
    { &acDebug, "AC_DEBUG_CMD" },
    { NULL, NULL },
    { &acUpdateAlalogGain, "AC_UPDATE_ANALOG_GAIN_CMD" },
    { &acHeadset, "AC_UPDATE_HEADSET_FLAG" },
    { &acKeyTone, "AC_UPDATE_KEYTONE_FLAG" },
    { &acStartStopConf, "AC_3_WAY_CONFERENCE_CMD" },
    { &acMuteCng, "AC_MUTE_CNG_CMD" },
    { &acOpenChannelForKeyTonePlay, "AC_OPEN_CHANNEL_FOR_KEY_TONE_PLAY" },
};

/* Codec configuration fields 0-27 per path (field 4 keeps its default). */
static const s8 codecTable[3][28] = {
    /* handset */ { 1, 1, 0, 1, -1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 7, 0, 1, 0, 0, 0, 1, 6, 10, 0, 0 },
    /* speaker */ { 1, 1, 3, 1, -1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 7, 7, 0, 0, 1, 0, 0, 0, 3, 24, 0, 0 },
    /* headset */ { 1, 1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 7, 1, 0, 0, 0, 1, 0, 6, 10, 0, 0 },
};

/* Writes the attribute structure as a flat array of s32 starting at param00, so its first 28
   fields must stay consecutive and of that type. Fields after the 28th keep the defaults set by
   the caller. */
static void setCodecConfiguration(Ac49xCodecConfigurationAttr *attr, u32 path)
{
    /* Any path other than 1 or 2 takes the handset row, so an unknown value never indexes past the
       table. */
    const s8 *v = codecTable[path == 1 ? 1 : path == 2 ? 2 : 0];
    s32 *f = &attr->param00;
    int n;
    for (n = 0; n < 28; n++)
        if (n != 4)
            f[n] = v[n];
}

/* Codec set-up of a channel for a path; gain >= 0 replaces the analog
 * output gain. */
void CodecSetup(int chnl, u32 path, int gain)
{
    /* The attributes live in the global setupChannelAttr, not on the stack. The order matters:
       defaults first, then the path's row, then the gain, each overriding the one before. */
    Ac49xCodecConfigurationAttr *c = &setupChannelAttr.CodecConfiguration;
    Ac49xSetDefaultCodecConfigurationAttr(c);
    setCodecConfiguration(c, path);
    /* A gain of 0 is a real value; only a negative one keeps the table's entry, which is 6 for
       handset and headset and 3 for the speaker. */
    if (gain >= 0)
        c->param24 = gain;
    /* A failure is only logged. The function returns nothing, so the commands that use it still
       report success. */
    if (Ac49xCodecConfiguration(0, chnl, c) != 0)
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Ac49xCodecConfiguration failed\n", chnl);
}

/* Takes over the three values that /proc codes 20 to 22 store in aecCnfgPara. A changed value
   reaches the DSP only when this runs, which in this driver is on a speech path command or /proc
   code 41. */
void AecSetup(int chnl)
{
    Ac49xAcousticEchoCancelerConfigurationAttr *a = &setupChannelAttr.AcousticEchoCancelerConfiguration;
    Ac49xSetDefaultAcousticEchoCancelerConfigurationAttr(a);
    a->param00 = aecCnfgPara.ecCombination;
    a->param06 = aecCnfgPara.hd;
    a->param17 = (s32)aecCnfgPara.CommandIndex;
    if (Ac49xAcousticEchoCancelerConfiguration(0, chnl, a) != 0)
        printk(KERN_ERR "AcDrvErr: voppChnl[%d]- Ac49xAcousticEchoCancelerConfiguration failed\n", chnl);
}

/* Resets the buffer descriptors only after the DSP has accepted the reset; if the request fails
   they stay as they are. runFlag is left to the callers, which clear it themselves. */
void SoftResetDsp(void)
{
    Ac49xDeviceControlRegisterAttr attr;
    memset(&attr, 0, sizeof attr);
    attr.Request = 1;
    if (Ac49xDeviceSetControlRegister(0, &attr) != 0) {
        printk(KERN_ERR "AcDrvErr: Failed to Soft Reset VoPP Device \n");
        return;
    }
    printk(KERN_INFO "AcDrvInfo: Device Soft reset successfully \n");
    Ac49xResetDeviceBufferDescriptors(0);
}

/* Ends the tune if one plays on the channel. */
void EndFilePlay(int chnl)
{
    /* The channel test keeps a close on one channel from stopping a tune that plays on another. */
    if (!filePlayStarted || filePlayChnl != chnl)
        return;
    Ac49xPlaybackEnd(0, chnl);
    filePlayMode = AC_PLAY_ENDED;
    filePlayStarted = 0;
    /* A pending end-of-tune report is dropped too, or poll would go on announcing a host event for
       a tune that was cut off. The buffer and filePlaySize stay, so the tune can be started again. */
    deviceInfo.filePlayEnded = 0;
}

static void ResetChnlDigits(int chnl)
{
    chnlInfo[chnl].lastNwDigit = AC_DRV_NO_DIGIT;
    chnlInfo[chnl].dtmfMode = 1;
}

/* Brings the driver back to its idle state when the device is released and when the module
   unloads; both callers hold acDrvSem. imageLoaded is left alone, so after the next open a
   download command returns at once and only the DSP set-up has to be repeated. */
void CloseDspTask(void)
{
    int c;
    memset(&acDebug, 0, sizeof acDebug);
    for (c = 0; c < AC_DRV_NUM_CHANNELS; c++) {
        ResetChnlDigits(c);
        if (chnlInfo[c].state != AC_CHNL_CLOSED) {
            StopTone(c);
            EndFilePlay(c);
            ClosePCMChnl(c);
            chnlInfo[c].state = AC_CHNL_CLOSED;
        }
    }
    /* After a watchdog reset runFlag is already 0, and the DSP is then not reset a second time. */
    if (deviceInfo.runFlag == 1) {
        /* The DSP takes the closes before its rings are reset. */
        Ac49xUserDef_DelayForDeviceResponse();
        SoftResetDsp();
    }
    vfree(pFilePlayBuff);
    /* Cleared because this function runs again at module unload after an earlier release; vfree
       accepts NULL but must not get the same buffer twice. */
    pFilePlayBuff = NULL;
    filePlaySize = 0;
    filePlayStarted = 0;
    filePlayMode = AC_PLAY_ENDED;
    deviceInfo.runFlag = 0;
    deviceInfo.syncCount = 0;
    deviceInfo.dspFailPending = 0;
    deviceInfo.filePlayEnded = 0;
}

/* Reads leading digits and stops at the first other character: "12.3" gives 12, and text that
   starts with no digit gives 0. */
static u32 Decimal(const char *s)
{
    u32 v = 0;
    for (; *s >= '0' && *s <= '9'; s++)
        v = v * 10 + (u32)(*s - '0');
    return v;
}

/* Copies the image from user space, boots the DSP with it, logs what the image and the driver
   library say about themselves, and sets up packet recording. Returns 0 or -1; the temporary copy
   is freed on every path after its allocation. */
static int DownloadImage(void)
{
    u32 size = acProgramDownload.size;
    Ac49xDspDownloadInfo info;
    Ac49xDriverVersionInfo version;
    u8 *image;
    int status;
    /* A second download is reported as success without reading the image, so the caller may send
       the command each time it starts. */
    if (deviceInfo.imageLoaded == 1) {
        printk(KERN_INFO "AcDrvInfo: PrgSuccessFlag True \n");
        return 0;
    }
    if (size == 0) {
        printk(KERN_ERR "AcDrvErr: Invalid Programe Size in AC_DOWNLOAD_DSP_IMAGE_CMD\n");
        return -1;
    }
    image = vmalloc(size);
    if (!image) {
        printk(KERN_ERR "AcDrvErr: vmalloc failed in AC_DOWNLOAD_DSP_IMAGE_CMD\n");
        return -1;
    }
    if (copy_from_user(image, acProgramDownload.image, size)) {
        vfree(image);
        printk(KERN_ERR "AcDrvErr: copy_from_user failed for Programe in AC_DOWNLOAD_DSP_IMAGE_CMD\n");
        return -1;
    }
    Ac49xInitDriver(0);
    status = Ac49xUserDef_Boot(0, image, size, 0);
    /* Byte 26 of the image holds the channel count as an ASCII digit: '4' gives 4. The image needs
       at least 27 bytes for that byte to exist; otherwise, or when it is no digit, the count is 0.
       It is only logged, and the loops here run to AC_DRV_NUM_CHANNELS. */
    numOfChannels = size > 26 && image[26] >= '0' && image[26] <= '9' ? (u32)(image[26] - '0') : 0;
    printk(KERN_INFO "AcDrvInfo: ProgramDownloadStatus %d NumOfChannels %d \n", status, numOfChannels);
    Ac49xGetDspDownloadInfo(&info, image, size);
    printk(KERN_INFO "******* DspDownloadInfo ****** \n");
    printk(KERN_INFO "Version: %s \n", info.Version);
    printk(KERN_INFO "Revision: %s \n", info.Revision);
    printk(KERN_INFO "Patch: %s \n", info.Patch);
    printk(KERN_INFO "PatchNumber: %s \n", info.PatchNumber);
    printk(KERN_INFO "Reserved: %s \n", info.Reserved);
    printk(KERN_INFO "Month: %s \n", info.Month);
    printk(KERN_INFO "Day: %s \n", info.Day);
    printk(KERN_INFO "Year: %s \n", info.Year);
    printk(KERN_INFO "Name: %s \n", info.Name);
    vfree(image);
    /* Ac49xUserDef_Boot reports success as 1, unlike the configuration calls in this driver, where
       0 is success. */
    if (status != 1) {
        printk(KERN_ERR "AcDrvErr: programDownload Failed\n");
        deviceInfo.imageLoaded = 0;
        return -1;
    }
    printk(KERN_INFO "AcDrvInfo: programDownload Sucess\n");
    deviceInfo.imageLoaded = 1;
    Ac49xGetDriverVersionInfo(&version);
    printk(KERN_INFO "******* versionInfo****** \n");
    printk(KERN_INFO "MandatoryVersionPrefix: %s \n", version.MandatoryVersionPrefix);
    printk(KERN_INFO "SubVersion: %s \n", version.SubVersion);
    printk(KERN_INFO "Date: %s \n", version.Date);
    printk(KERN_INFO "sComments: %s \n", version.sComments);
    driverVersion = Decimal(version.MandatoryVersionPrefix);
    driverSubVersion = Decimal(version.SubVersion);
    SetRecordingVersion(driverVersion, driverSubVersion);
    Ac49xInitializePacketRecording(FlushPacketToNet);
    ClearPacketRecording();
    return 0;
}

/* Replaces chosen fields of an attribute structure that already holds the defaults, so it must run
   after Ac49xSetDefaultSetupDeviceAttr. What it does not write, such as ext[1], keeps its default. */
static void ApplySetupOverrides(const AcSetupDspCmd_t *rec, Ac49xSetupDeviceAttr *attr)
{
    Ac49xCallProgressDeviceConfigurationAttr *cp = &attr->CallProgress;
    u32 *ext = attr->Extended.param;
    u32 *od = attr->OpenDevice.param;
    unsigned i, n;
    cp->param00 = AC_NUM_TONE_ENTRIES;
    cp->param01 = 44;
    /* numTones comes from the caller's record, so the loop is bounded by the table size as well.
       Entries from numTones up to that size keep their default signal. */
    for (i = 0; i < rec->numTones && i < AC_NUM_TONE_ENTRIES; i++) {
        const AcToneDef_t *t = AcSetupToneDef((AcSetupDspCmd_t *)rec, i);
        u32 *s = cp->Signal[i].param;
        static const u32 fixed[9] = { 10, 0, 0, 35, 15, 10, 9, 9, 0 };
        s[0] = 1;
        s[1] = t->freq1;
        s[2] = t->freq2;
        /* Fills s[3] to s[11], so s[10] becomes 9 and s[11] becomes 0. The special cases below
           change those two and therefore have to come after this copy. */
        memcpy(&s[3], fixed, sizeof fixed);
        /* For a modulated tone the second value is capped at 128: a freq2 of 200 is stored as 128,
           while 100 stays 100. */
        if (t->modulation == 1) {
            s[2] = t->freq2 > 128 ? 128 : t->freq2;
            s[11] = 40;
        }
        if (t->freq2 == 0)
            s[10] = 0;
        /* The eight cadence values go to s[12] to s[19]; the call waiting flag then fills s[20] to
           s[23] with 1 or 0. */
        for (n = 0; n < 8; n++)
            s[12 + n] = t->cadence[n];
        for (n = 0; n < 4; n++)
            s[20 + n] = t->callWaiting == 1;
    }
    ext[0] = 0;
    for (n = 2; n <= 35; n++)
        ext[n] = 0;
    od[0] = 2;
    od[6] = 1;
    od[13] = rec->setupValue1;
    od[20] = 2;
    od[21] = 2;
    od[24] = 0;
    od[26] = rec->deviceOption == 1;
    od[39] = 0;
    od[40] = 4;
    od[41] = 1;
    od[42] = 5;
}

/* Resets a DSP that is already running, sends the device attributes, waits, then opens channel 0
   in PCM mode with a first codec set-up. It can thus be repeated, for instance after the watchdog
   has stopped the DSP. */
static int SetupDsp(void)
{
    int rc;
    if (deviceInfo.runFlag == 1) {
        SoftResetDsp();
        /* Cleared before the new set-up, so that if Ac49xSetupDevice fails the driver counts as
           stopped and the timer leaves the watchdog alone. */
        deviceInfo.runFlag = 0;
    }
    Ac49xResetDeviceBufferDescriptors(0);
    Ac49xSetDefaultSetupDeviceAttr(&setupDeviceAttr);
    ApplySetupOverrides(&acSetupDevice, &setupDeviceAttr);
    memset(deviceInfo.clientName, 0, sizeof deviceInfo.clientName);
    memcpy(deviceInfo.clientName, acSetupDevice.clientName, AC_CLIENT_NAME_LEN);
    /* The copy has a fixed length and may bring no terminator, so the last byte is forced to be
       one; a name that fills the whole field loses its last character. */
    deviceInfo.clientName[AC_CLIENT_NAME_LEN - 1] = '\0';
    deviceInfo.setupValue = acSetupDevice.chnlSetupValue;
    rc = Ac49xSetupDevice(0, &setupDeviceAttr);
    if (rc != 0) {
        /* Reported, so that the media library sees the DSP failure. */
        printk(KERN_ERR "AcDrvErr: AC_SETUP_DSP_CMD Failed ret = %d \n", rc);
        return -1;
    }
    printk(KERN_INFO "AcDrvInfo: AC_SETUP_DSP_CMD Sucess \n");
    /* Set only once the DSP has accepted its attributes. From here the timer counts syncCount, so
       it starts from 0. If opening the channel fails below, the command returns -1 but the DSP
       still counts as running. */
    deviceInfo.runFlag = 1;
    deviceInfo.syncCount = 0;
    /* acDrvSem stays held during this half second: other commands wait, and poll cannot take it
       and answers with both bits set. */
    msleep(500);
    if (!OpenVoPPDefaultPCMChnl(0)) {
        printk(KERN_ERR "OpenVoPPDefaultPCMChnl Failed in AC_SETUP_DSP_CMD\n");
        return -1;
    }
    SetChnlState(0, AC_CHNL_PCM);
    /* This first choice follows the headset flag and is not stored; later set-ups use STORED_PATH. */
    CodecSetup(0, deviceInfo.headsetFlag == 1 ? 2 : 1, -1);
    return 0;
}

/* Opens channel 0 in PCM mode when closed; 0 or -1 with the command's name. */
static int OpenPcmIfClosed(int chnl, const char *cmd)
{
    /* A channel that is already open, in PCM or RTP state, counts as success and is not touched. */
    if (chnlInfo[chnl].state != AC_CHNL_CLOSED)
        return 0;
    if (!OpenVoPPDefaultPCMChnl(chnl)) {
        printk(KERN_ERR "OpenVoPPDefaultPCMChnl Failed in %s\n", cmd);
        return -1;
    }
    SetChnlState(chnl, AC_CHNL_PCM);
    return 0;
}

/* RTP start on a channel in state 0 or 1 (code 5 without its codec set-up). */
static void StartRtp(const AcRtpCmd_t *rtp)
{
    int chnl = rtp->chnl;
    u32 state = chnlInfo[chnl].state;
    if (state == AC_CHNL_RTP)
        return;
    /* A closed channel is opened with the record's settings, while one in PCM state is only
       updated. If either fails the state stays as it was. No failure here reaches the caller,
       since Dispatch returns 0 after StartRtp. */
    if (state == AC_CHNL_CLOSED ? !OpenVoPPConfigPCMChnl(rtp) : !UpdateVoPPConfigPCMChnl(rtp))
        return;
    /* Recorded before the network side starts, so a failed activation leaves the channel marked as
       open in PCM mode. The RTP state is set only after everything else has been done. */
    SetChnlState(chnl, AC_CHNL_PCM);
    if (!ActiveVoPPConfigNWChnl(rtp))
        return;
    if (rtp->dspSrtp == 1)
        SetVoPPSrtpConfigChnl(rtp);
    SetChnlState(chnl, AC_CHNL_RTP);
}

static void StopChannelSound(int chnl)
{
    ResetChnlDigits(chnl);
    StopTone(chnl);
    EndFilePlay(chnl);
}

static int FileData(void)
{
    u32 size = acFileData.size;
    /* The running tune ends before its buffer is freed, whichever channel it is on. This comes
       ahead of the size check, so even refused data stops the tune. */
    if (filePlayStarted)
        EndFilePlay(filePlayChnl);
    /* The tune size is 16 bits: longer data cannot be played. */
    if (size == 0 || size > AC_MAX_FILE_PLAY_SIZE || size > 0xFFFF) {
        printk(KERN_ERR "AcDrvErr: Invalid fileSize %d in AC_FILE_PLAY_DATA_CMD\n", size);
        return -1;
    }
    vfree(pFilePlayBuff);
    /* Zeroed before the allocation, so that if that or the copy fails, StartFilePlay finds no tune
       and refuses to start. */
    filePlaySize = 0;
    pFilePlayBuff = vmalloc(size);
    if (!pFilePlayBuff) {
        printk(KERN_ERR "AcDrvErr: vmalloc failed in AC_FILE_PLAY_DATA_CMD\n");
        return -1;
    }
    if (copy_from_user(pFilePlayBuff, acFileData.data, size)) {
        vfree(pFilePlayBuff);
        pFilePlayBuff = NULL;
        printk(KERN_ERR "AcDrvErr: copy_from_user failed for Tone Data in AC_FILE_PLAY_DATA_CMD\n");
        return -1;
    }
    filePlaySize = (u16)size;
    filePlayMode = acFileData.playMode;
    return 0;
}

static int StartFilePlay(int chnl)
{
    /* Starting a tune on one channel ends the one that plays on another, as there is a single
       buffer and offset for all. */
    if (filePlayStarted)
        EndFilePlay(filePlayChnl);
    if (filePlaySize == 0) {
        printk(KERN_ERR "AcDrvErr: Invalid fileSize %d in AC_START_FILE_PLAY_CMD\n", filePlaySize);
        return -1;
    }
    if (!pFilePlayBuff) {
        printk(KERN_ERR "AcDrvErr: invalid pFilePlayBuff AC_START_FILE_PLAY_CMD\n");
        return -1;
    }
    filePlayOffset = 0;
    filePlayStarted = 1;
    filePlayChnl = (u8)chnl;
    /* EndFilePlay leaves the mode at AC_PLAY_ENDED, so it is taken again from the last data
       record; this lets one download be played several times. */
    filePlayMode = acFileData.playMode;
    Ac49xPlaybackTdmStart(0, chnl, 3, 0);
    return 0;
}

/* Channel of a record, -1 for records without one. */
static int RecordChannel(unsigned code)
{
    /* Must run after the record has been copied in. acDrv_write relies on it for the range check
       that protects the chnlInfo index, so a new command with a channel has to be listed here. */
    switch (code) {
    case AC_OPEN_CHANNEL_CMD: case AC_CLOSE_CHANNEL_CMD: case AC_CLOSE_RTP_CHANNEL_CMD:
        return acOpenCloseChannel.chnl;
    case AC_SET_SPEECH_PATH_CMD: return acSpeechPath.chnl;
    case AC_ACTIVE_RTP_CMD: case AC_UPDATE_RTP_CMD: return acActivOrUpdateRtp.chnl;
    case AC_WRITE_NETWORK_PKT_CMD: return acReadWriteNetwork.chnl;
    case AC_PLAY_TONE_CMD: case AC_STOP_TONE_CMD: return acStartStopTone.chnl;
    case AC_SEND_DTMF_CMD: return acSendDtmf.chnl;
    case AC_START_FILE_PLAY_CMD: case AC_STOP_FILE_PLAY_CMD: return acStartStopFilePlay.chnl;
    case AC_UPDATE_ANALOG_GAIN_CMD: return acUpdateAlalogGain.chnl;
    case AC_3_WAY_CONFERENCE_CMD: return acStartStopConf.chnl;
    case AC_MUTE_CNG_CMD: return acMuteCng.chnl;
    default: return -1;
    }
}

/* Expects acDrv_write to hold acDrvSem, to have filled the record, and to have checked both the
   channel and the conference partner; it indexes chnlInfo without testing them again. chnl is -1
   for commands without a channel, whose cases must not use it. */
static int Dispatch(unsigned code)
{
    int chnl = RecordChannel(code);
    Ac49xMuteCngAttr *m = &muteCngCmdAttr;
    Ac49x3WayConferenceConfigurationAttr *conf = &setupChannelAttr.ThreeWayConferenceConfiguration;
    switch (code) {
    case AC_DOWNLOAD_DSP_IMAGE_CMD:
        return DownloadImage();
    case AC_SETUP_DSP_CMD:
        return SetupDsp();
    case AC_OPEN_CHANNEL_CMD:
        return OpenPcmIfClosed(chnl, "AC_OPEN_CHANNEL_CMD");
    case AC_CLOSE_CHANNEL_CMD:
        /* Closing goes from the outside in: tones and tune first, then the network side if RTP
           runs, then the PCM channel, and the state last, because the earlier tests depend on it. */
        StopChannelSound(chnl);
        if (chnlInfo[chnl].state == AC_CHNL_RTP)
            CloseVoPPNWChnl(chnl);
        if (chnlInfo[chnl].state != AC_CHNL_CLOSED)
            ClosePCMChnl(chnl);
        SetChnlState(chnl, AC_CHNL_CLOSED);
        return 0;
    case AC_SET_SPEECH_PATH_CMD: {
        AcSpeechPathCmd_t rec = acSpeechPath;
        memset(&setupChannelAttr, 0, sizeof setupChannelAttr);
        acSpeechPath = rec;
        /* The command record is itself the store: STORED_PATH is acSpeechPath.speechPath, so
           receiving this command already sets the path for later codec set-ups. */
        CodecSetup(chnl, STORED_PATH, -1);
        AecSetup(chnl);
        return 0;
    }
    case AC_ACTIVE_RTP_CMD:
        CodecSetup(chnl, STORED_PATH, -1);
        StartRtp(&acActivOrUpdateRtp);
        return 0;
    case AC_UPDATE_RTP_CMD:
        /* A running RTP channel is changed in place, PCM side before network side. On any other
           channel the update acts as a start, but without the codec set-up that AC_ACTIVE_RTP_CMD
           does first. */
        if (chnlInfo[chnl].state == AC_CHNL_RTP) {
            CodecSetup(chnl, STORED_PATH, -1);
            UpdateVoPPConfigPCMChnl(&acActivOrUpdateRtp);
            UpdateVoPPConfigNWChnl(&acActivOrUpdateRtp);
            if (acActivOrUpdateRtp.dspSrtp == 1)
                SetVoPPSrtpConfigChnl(&acActivOrUpdateRtp);
        } else {
            StartRtp(&acActivOrUpdateRtp);
        }
        return 0;
    case AC_CLOSE_RTP_CHANNEL_CMD:
        StopChannelSound(chnl);
        if (chnlInfo[chnl].state == AC_CHNL_RTP)
            CloseVoPPNWChnl(chnl);
        SetChnlState(chnl, AC_CHNL_PCM);
        return 0;
    case AC_WRITE_NETWORK_PKT_CMD:
        /* A payload that does not fit behind the header is refused. */
        if (acReadWriteNetwork.length > AC_MAX_NETWORK_PKT_LEN) {
            printk(KERN_ERR "AcDrvErr: network packet of %u bytes refused\n", acReadWriteNetwork.length);
            return -1;
        }
        ProcWriteVoPPNw(&acReadWriteNetwork);
        return 0;
    case AC_PLAY_TONE_CMD:
        /* While one of these five types plays, KeyToneWork sends no key tones. The other types
           leave the flag as it is, and AC_STOP_TONE_CMD clears it. */
        switch (acStartStopTone.toneType) {
        case 2: case 3: case 7: case 9: case 10:
            deviceInfo.toneBlockFlag = 1;
        }
        GenerateCPT(chnl, acStartStopTone.toneType, acStartStopTone.toneArg);
        return 0;
    case AC_STOP_TONE_CMD:
        deviceInfo.toneBlockFlag = 0;
        StopTone(chnl);
        return 0;
    case AC_SEND_DTMF_CMD:
        GenerateDtmf(&acSendDtmf);
        return 0;
    case AC_FILE_PLAY_DATA_CMD:
        return FileData();
    case AC_START_FILE_PLAY_CMD:
        return StartFilePlay(chnl);
    case AC_STOP_FILE_PLAY_CMD:
        Ac49xPlaybackEnd(0, chnl);
        filePlayMode = AC_PLAY_ENDED;
        filePlayStarted = 0;
        deviceInfo.filePlayEnded = 0;
        return 0;
    case AC_DEBUG_CMD:
        DebugSettingsChanged();
        return 0;
    case AC_UPDATE_ANALOG_GAIN_CMD:
        CodecSetup(chnl, STORED_PATH, acUpdateAlalogGain.gain);
        return 0;
    case AC_UPDATE_HEADSET_FLAG:
        deviceInfo.headsetFlag = acHeadset.headsetFlag;
        /* The flag is always stored, but the path changes at once only if the caller says idle and
           channel 0 is in PCM mode; a call in RTP state keeps its path. */
        if (acHeadset.idleFlag == 1 && chnlInfo[0].state == AC_CHNL_PCM) {
            STORED_PATH = deviceInfo.headsetFlag == 1 ? 2 : 1;
            CodecSetup(0, STORED_PATH, -1);
        }
        return 0;
    case AC_UPDATE_KEYTONE_FLAG:
        deviceInfo.keyToneFlag = acKeyTone.keyToneFlag;
        return 0;
    case AC_3_WAY_CONFERENCE_CMD:
        /* Both ends must be in RTP state; otherwise the command is skipped and still returns 0. */
        if (chnlInfo[chnl].state != AC_CHNL_RTP || chnlInfo[acStartStopConf.partnerChnl].state != AC_CHNL_RTP)
            return 0;
        Ac49xSetDefault3WayConferenceConfigurationAttr(conf);
        conf->param00 = acStartStopConf.partnerChnl;
        conf->param02 = (s32)acStartStopConf.start;
        /* Set only for a start; when the conference is ended, param03 keeps its default. */
        if (acStartStopConf.start != 0)
            conf->param03 = 1;
        Ac49xActivateOrDeactivate3WayConferenceConfiguration(0, chnl, conf);
        return 0;
    case AC_MUTE_CNG_CMD:
        if (chnlInfo[chnl].state != AC_CHNL_RTP)
            return 0;
        m->param00 = acMuteCng.cngLevel;
        m->param01 = acMuteCng.mute;
        m->param02 = -16770;
        m->param03 = -258;
        m->param04 = 0;
        m->param05 = 2580;
        Ac49xMuteCngCommand(0, chnl, m);
        return 0;
    case AC_OPEN_CHANNEL_FOR_KEY_TONE_PLAY:
        /* If the channel cannot be opened, the command ends before the stored path is changed. */
        if (OpenPcmIfClosed(0, "AC_OPEN_CHANNEL_FOR_KEY_TONE_PLAY") != 0)
            return -1;
        STORED_PATH = acOpenChannelForKeyTonePlay.speechPath;
        CodecSetup(0, STORED_PATH, -1);
        return 0;
    default:
        return -1;
    }
}

/* The first byte of the buffer is the command code, which decides where the record goes and how
   long it is. count only has to be at least 1, so the caller must supply the complete record for
   its code. Returns the command's 0 or -1, not a number of bytes. */
static ssize_t acDrv_write(struct file *filp, const char __user *buf, size_t count, long long *pos)
{
    u8 code;
    size_t size;
    int chnl, rc;
    AcRtpCmd_t prev;
    (void)filp;
    (void)pos;
    if (count < 1 || copy_from_user(&code, buf, 1))
        return -1;
    size = AcDrvCmdSize(code);
    /* The range test comes first so that the table is not indexed with a code beyond its last row. */
    if (code > AC_DRV_CMD_LAST || size == 0 || !commands[code].record)
        return -1;
    /* Nothing has been changed at this point, so the call can be restarted after a signal. */
    if (down_interruptible(&acDrvSem))
        return -ERESTARTSYS;
    /* Saved before the new record overwrites it: switching off the old DSP protection below needs
       the old record's values. */
    prev = acActivOrUpdateRtp;
    /* Each kind has one record, so bytes of the previous command must not remain. If the copy
       fails, the earlier contents are lost as well. */
    memset(commands[code].record, 0, size);
    if (copy_from_user(commands[code].record, buf, size)) {
        printk(KERN_ERR "AcDrvErr: copy_from_user Failed in %s\n", commands[code].name);
        up(&acDrvSem);
        return -1;
    }
    /* Records without a channel give -1, which passes the upper limit test. A refused record stays
       in its global, which is why the /proc commands 41 and 42 check acSpeechPath.chnl once more. */
    chnl = RecordChannel(code);
    if (chnl >= AC_DRV_NUM_CHANNELS ||
        (code == AC_3_WAY_CONFERENCE_CMD && acStartStopConf.partnerChnl >= AC_DRV_NUM_CHANNELS)) {
        printk(KERN_ERR "AcDrvErr: invalid channel %d in %s\n",
               chnl >= AC_DRV_NUM_CHANNELS ? chnl : acStartStopConf.partnerChnl, commands[code].name);
        up(&acDrvSem);
        return -1;
    }
    if (code == AC_UPDATE_RTP_CMD && prev.dspSrtp == 1) {
        /* The previous record's DSP protection goes off first. */
        prev.dspSrtp = 0;
        SetVoPPSrtpConfigChnl(&prev);
    }
    memset(&prev, 0, sizeof prev);
    rc = Dispatch(code);
    up(&acDrvSem);
    return rc;
}

/* The user buffer serves as request and answer: its first byte chooses the kind of read, and the
   whole buffer is then handed on as that request. */
static ssize_t acDrv_read(struct file *filp, char __user *buf, size_t count, long long *pos)
{
    u8 code;
    int rc;
    (void)pos;
    if (count < 1 || copy_from_user(&code, buf, 1))
        return -1;
    if (code != AC_READ_NETWORK_PKT && code != AC_READ_HOST_EVENT)
        return -1;
    if (down_interruptible(&acDrvSem))
        return -ERESTARTSYS;
    if (code == AC_READ_NETWORK_PKT) {
        rc = ProcPollVoPPNw(filp, (AcNetworkPktReq_t __user *)buf);
    } else {
        /* Only a host event read counts as a sign of life from the application; network reads do
           not stop applPollCount from rising. */
        applPollCount = 0;
        rc = ProcVoPPPollHost((AcHostEventReq_t __user *)buf);
    }
    up(&acDrvSem);
    return rc;
}

/* A ring's receive slot holds a packet, or its index is spoilt (a read
 * then has an error to report). */
static int RxWaiting(int network)
{
    u32 index = network ? ac49xNetworkBufferDescriptorCurrentIndex[0][1] : ac49xHostBufferDescriptorCurrentIndex[0][1];
    u32 slots = network ? AC49X_NET_RING_SLOTS : AC49X_HOST_RING_SLOTS;
    /* The range test must stay in front: it keeps Ac49xCheckRxPacketReady from being called with a
       spoilt index. That call returns 0 when a packet is ready. */
    return index >= slots || Ac49xCheckRxPacketReady(0, network) == 0;
}

/* What each kind of read would find now, taking nothing. The DSP raises no
 * interrupt for a new packet: a waiting poll is not woken by one. */
static unsigned int acDrv_poll(struct file *filp, poll_table *wait)
{
    unsigned int mask = 0;
    (void)filp;
    (void)wait;
    /* down_trylock returns nonzero when the semaphore is taken. Poll does not wait for it but
       reports both kinds as ready, so the caller goes on to read and waits there. */
    if (down_trylock(&acDrvSem))
        return AC_DRV_POLL_HOST | AC_DRV_POLL_NETWORK;
    /* With the DSP stopped the rings are not looked at; the only thing to report is a failure
       noted by SyncResetWork. */
    if (deviceInfo.runFlag == 0) {
        if (deviceInfo.dspFailPending == 1)
            mask |= AC_DRV_POLL_HOST;
    } else {
        if (deviceInfo.filePlayEnded == 1 || RxWaiting(0))
            mask |= AC_DRV_POLL_HOST;
        if (RxWaiting(1))
            mask |= AC_DRV_POLL_NETWORK;
    }
    up(&acDrvSem);
    return mask;
}

static int acDrv_open(struct inode *inode, struct file *filp)
{
    (void)inode;
    filp->private_data = NULL;
    return 0;
}

static int acDrv_close(struct inode *inode, struct file *filp)
{
    (void)inode;
    (void)filp;
    /* Not interruptible, unlike read and write: a release cannot be restarted, and the clean-up
       has to happen. */
    down(&acDrvSem);
    CloseDspTask();
    up(&acDrvSem);
    return 0;
}

static const struct file_operations acDrvFops = {
    .owner = THIS_MODULE,
    .read = acDrv_read,
    .write = acDrv_write,
    .poll = acDrv_poll,
    .open = acDrv_open,
    .release = acDrv_close,
};

/* ---- work items ---- */

static void KeyToneWork(struct work_struct *work)
{
    /* Read once, so that the range check and the tones sent use the same key even if the keypad
       module changes keyTone meanwhile. */
    u8 digit = keyTone;
    int c;
    (void)work;
    down(&acDrvSem);
    if (deviceInfo.runFlag == 1 && digit <= 11) {
        if (deviceInfo.keyToneFlag == 1 && deviceInfo.toneBlockFlag == 0) {
            for (c = 0; c < AC_DRV_NUM_CHANNELS; c++) {
                AcDtmfCmd_t d;
                if (chnlInfo[c].state == AC_CHNL_CLOSED)
                    continue;
                memset(&d, 0, sizeof d);
                d.cmd = AC_SEND_DTMF_CMD;
                d.chnl = (u8)c;
                d.digit = digit;
                /* On a channel in PCM state the direction is 0; on one with RTP running it is 2. */
                d.direction = chnlInfo[c].state == AC_CHNL_PCM ? 0 : 2;
                d.digitParam = 100;
                GenerateDtmf(&d);
            }
        }
        /* Cleared also when key tones are off or blocked, so a key pressed during a blocking tone
           is not played later. It also stops the timer from queueing this work on the next tick. */
        keyTone = 0xFF;
    }
    up(&acDrvSem);
}

static void RecordingWork(struct work_struct *work)
{
    /* If the allocation fails nothing has been taken yet, so the packets stay pending and the
       timer queues the work again. */
    u8 *data = kmalloc((size_t)AC_REC_SLOTS * AC_REC_SLOT_DATA, GFP_KERNEL);
    int lengths[AC_REC_SLOTS];
    int n, i;
    (void)work;
    if (!data)
        return;
    n = TakePacketRecording(data, lengths);
    /* Packet i starts at i * AC_REC_SLOT_DATA, whatever its real length; lengths[i] tells how much
       of the slot to send. */
    for (i = 0; i < n; i++)
        sendPackerRecording(data + (size_t)i * AC_REC_SLOT_DATA, lengths[i]);
    kfree(data);
}

static void SyncResetWork(struct work_struct *work)
{
    (void)work;
    down(&acDrvSem);
    /* Checked again under the semaphore: between the timer's decision and this point a set-up or a
       close may have cleared the counter or stopped the DSP, and a fresh DSP must not be reset. */
    if (deviceInfo.runFlag == 1 && deviceInfo.syncCount >= AC_WATCHDOG_TICKS) {
        deviceInfo.dspFailPending = 1;
        printk(KERN_ERR "AcDrvErr: critical error syncFail applPollCount: %d\n", applPollCount);
        deviceInfo.syncCount = 0;
        /* With runFlag at 0 poll switches to reporting dspFailPending, and the timer stops
           counting. The DSP stays stopped until the next AC_SETUP_DSP_CMD. */
        deviceInfo.runFlag = 0;
        SoftResetDsp();
    }
    up(&acDrvSem);
}

static void acDrv10msTask(unsigned long data)
{
    (void)data;
    /* Re-armed before the early return, so that the tick goes on and readers are still woken while
       the DSP is stopped. Two jiffies make 10 ms at 200 ticks per second. */
    mod_timer(&acDrvTimer, jiffies + 2);
    /* Set before the wake-up, so that a woken reader which tests the flag finds it already set. */
    deviceInfo.wakeFlag = 1;
    wake_up_interruptible(&deviceInfo.readWait);
    if (deviceInfo.runFlag != 1)
        return;
    if (keyTone <= 11)
        schedule_work(&keyToneWork);
    if (PacketRecordingPending())
        schedule_work(&recordingWork);
    if (++applPollCount >= AC_WATCHDOG_TICKS) {
        /* Held at the limit, since a u16 that kept counting would wrap and look fresh again. Until
           the next host event read, each tick with the DSP running logs the message. */
        applPollCount = AC_WATCHDOG_TICKS;
        printk(KERN_ERR "AcDrvErr: critical error applPollCount: %d\n", applPollCount);
    }
    if (deviceInfo.syncCount < AC_WATCHDOG_TICKS)
        deviceInfo.syncCount++;
    /* Asked for on every tick until the work has cleared the counter; schedule_work does nothing
       while the item is still queued. */
    if (deviceInfo.syncCount >= AC_WATCHDOG_TICKS)
        schedule_work(&syncResetWork);
}

/* ---- /proc/dsp/writedsp ---- */

static int dsp_proc_read_env(char *page, char **start, off_t off, int count, int *eof, void *data)
{
    (void)page;
    (void)start;
    (void)off;
    (void)count;
    (void)data;
    *eof = 1;
    return 0;
}

static int InRange(int value, int max) { return value >= 0 && value <= max; }

/* The caller holds acDrvSem. Codes below 40 only store a value, and one outside its range is
   dropped without a message: code 00 takes 31 but ignores 32. Codes 40 to 42 send stored settings
   to the DSP and ignore the value. */
static void ProcCommand(int cmd, int value)
{
/* Uses the value parameter of the enclosing function. The cast to u8 loses nothing, as the largest
   limit passed is 63. */
#define SET(field, max, text)                                           \
    do {                                                                \
        if (InRange(value, max)) {                                      \
            field = (u8)value;                                          \
            printk(KERN_INFO "AcDrvInfo: " text " %d \n", value);       \
        }                                                               \
    } while (0)
    switch (cmd) {
    case 0: SET(openChnlCnfgPara.agc, 31, "agc"); break;
    case 1: SET(openChnlCnfgPara.agcFlag, 1, "agcFlag"); break;
    case 2: SET(openChnlCnfgPara.inputGain, 63, "inputGain"); break;
    case 3: SET(openChnlCnfgPara.outputGain, 63, "outputGain"); break;
    case 4: SET(openChnlCnfgPara.jitter, 63, "jitter"); break;
    case 10: SET(advanceChnlCnfgPara.ecAgn, 1, "ecAgn"); break;
    case 11: SET(advanceChnlCnfgPara.ecNem, 1, "ecNem"); break;
    case 12: SET(advanceChnlCnfgPara.nlpThreshold, 63, "nlpThreshold"); break;
    case 13: SET(advanceChnlCnfgPara.ecHpf, 2, "ecHpf"); break;
    case 14: SET(advanceChnlCnfgPara.aec, 1, "aec"); break;
    case 20: SET(aecCnfgPara.ecCombination, 4, "ecCombination"); break;
    case 21: SET(aecCnfgPara.hd, 2, "hd"); break;
    case 22:
        if (InRange(value, 98)) {
            aecCnfgPara.CommandIndex = (u32)value;
            printk(KERN_INFO "AcDrvInfo: CommandIndex %d \n", value);
        }
        break;
    case 30: SET(codecCnfgPara.speakerGain, 3, "speakerGain"); break;
    case 31: SET(codecCnfgPara.adcGain, 31, "adcGain"); break;
    case 32: SET(codecCnfgPara.dacGain, 31, "dacGain"); break;
    case 33:
        if (InRange(value, 2)) {
            /* Stored only; it takes effect with code 42 or the next codec set-up that uses the
               stored path. */
            STORED_PATH = (u32)value;
            printk(KERN_INFO "AcDrvInfo: speechPath %d \n", value);
        }
        break;
    case 40:
        if (chnlInfo[0].state != AC_CHNL_CLOSED) {
            UpdateVoPPConfigPCMChnl(&acActivOrUpdateRtp);
            printk(KERN_INFO "Update Channel Command Applied \n");
        }
        break;
    case 41:
        if (chnlInfo[0].state != AC_CHNL_CLOSED && acSpeechPath.chnl < AC_DRV_NUM_CHANNELS) {
            AecSetup(acSpeechPath.chnl);
            printk(KERN_INFO "AEC Config Command Applied \n");
        }
        break;
    case 42:
        if (chnlInfo[0].state != AC_CHNL_CLOSED && acSpeechPath.chnl < AC_DRV_NUM_CHANNELS) {
            CodecSetup(acSpeechPath.chnl, STORED_PATH, -1);
            printk(KERN_INFO "Codec Config Command Applied \n");
        }
        break;
    default:
        break;
    }
#undef SET
}

static int IsDigit(char c) { return c >= '0' && c <= '9'; }

/* Parses two digits of command and two of value: "0412" and a newline means command 4, value 12,
   which sets jitter to 12. Returns the bytes consumed, at most 5, also for malformed text, so the
   writer learns of that only from the log. */
static int dsp_proc_write_env(struct file *file, const char __user *buffer, unsigned long count, void *data)
{
    char text[6];
    unsigned long n = count;
    int cmd, value;
    (void)file;
    (void)data;
    if (n > 5) {
        printk(KERN_WARNING "Truncating environment variable value.\n");
        n = 5;
    }
    if (copy_from_user(text, buffer, n))
        return -EFAULT;
    text[n] = '\0';
    /* Four digits and one more character, or nothing changes. */
    if (n < 5 || !IsDigit(text[0]) || !IsDigit(text[1]) || !IsDigit(text[2]) || !IsDigit(text[3])) {
        printk(KERN_ERR "AcDrvErr: dsp_proc_write_env: four digits and a newline expected\n");
        return (int)n;
    }
    /* Replaces the fifth character, whatever it was, so the log shows just the four digits. */
    text[4] = '\0';
    cmd = (u8)(10 * (text[0] - '0') + (text[1] - '0'));
    value = (u8)(10 * (text[2] - '0') + (text[3] - '0'));
    printk(KERN_INFO "AcDrvInfo: dsp_proc_write_env: %s, cmd: %d, value: %d \n", text, cmd, value);
    if (down_interruptible(&acDrvSem))
        return -ERESTARTSYS;
    ProcCommand(cmd, value);
    up(&acDrvSem);
    return (int)n;
}

/* Runs once at load. CloseDspTask does not touch these values, so tuning done through /proc
   survives closing the device and lasts until the module is unloaded. */
static void ProcDefaults(void)
{
    openChnlCnfgPara.agc = 10;
    openChnlCnfgPara.agcFlag = 0;
    openChnlCnfgPara.inputGain = 32;
    openChnlCnfgPara.outputGain = 32;
    openChnlCnfgPara.jitter = 0;
    advanceChnlCnfgPara.ecAgn = 1;
    advanceChnlCnfgPara.ecNem = 1;
    advanceChnlCnfgPara.nlpThreshold = 0;
    advanceChnlCnfgPara.ecHpf = 1;
    advanceChnlCnfgPara.aec = 1;
    aecCnfgPara.ecCombination = 0;
    aecCnfgPara.hd = 1;
    aecCnfgPara.CommandIndex = 0;
    codecCnfgPara.speakerGain = 3;
    codecCnfgPara.adcGain = 18;
    codecCnfgPara.dacGain = 6;
}

/* ---- module ---- */

static int __init acDrv_init(void)
{
    int c, major;
    major = register_chrdev(0, AC_DRV_NAME, &acDrvFops);
    if (major < 0) {
        printk(KERN_ERR "AcDrvErr: can't get major No \n");
        return major;
    }
    acDrvMajorNo = major;
    printk(KERN_INFO "AcDrvInfo: last Modified On %s at %s, MajorNo - %d\n", __DATE__, __TIME__, acDrvMajorNo);
    sema_init(&acDrvSem, 1);
    INIT_WORK(&keyToneWork, KeyToneWork);
    INIT_WORK(&recordingWork, RecordingWork);
    INIT_WORK(&syncResetWork, SyncResetWork);
    memset(&deviceInfo, 0, sizeof deviceInfo);
    /* Has to follow the memset above, which would otherwise wipe the initialised wait queue inside
       deviceInfo. */
    init_waitqueue_head(&deviceInfo.readWait);
    deviceInfo.keyToneFlag = 1;
    /* The timer starts after the work items and the wait queue are initialised, because its
       callback uses both. */
    setup_timer(&acDrvTimer, acDrv10msTask, 0);
    mod_timer(&acDrvTimer, jiffies + 2);
    memset(&acDebug, 0, sizeof acDebug);
    PacketRecordingInit();
    /* Changes only bits 16 and 17 of the register, to binary 10: the mask 0x30000 clears both and
       0x20000 sets bit 17. All other bits are written back as read. */
    writel((readl(SOC_MUX_REG) & ~0x30000u) | 0x20000u, SOC_MUX_REG);
    PAL_sysGpioCtrl(DSP_GPIO, 1, 0);
    PAL_sysGpioOutBit(DSP_GPIO, 1);
    for (c = 0; c < AC_DRV_NUM_CHANNELS; c++) {
        chnlInfo[c].state = AC_CHNL_CLOSED;
        ResetChnlDigits(c);
    }
    dspProcDir = proc_mkdir("dsp", NULL);
    /* Missing /proc entries are only logged and the load goes on, as the device works without the
       tuning file. The NULL pointers tell acDrv_exit what there is to remove. */
    if (!dspProcDir) {
        printk(KERN_ERR "ticfg: Unable to create /proc/%s entry\n", "dsp");
    } else {
        dspProcWrite = create_proc_entry("writedsp", 0644, dspProcDir);
        if (!dspProcWrite) {
            printk(KERN_ERR "TICFG: Unable to create /proc/%s/%s entry\n", "dsp", "writedsp");
        } else {
            dspProcWrite->read_proc = dsp_proc_read_env;
            dspProcWrite->write_proc = dsp_proc_write_env;
        }
    }
    ProcDefaults();
    filePlayStarted = 0;
    return 0;
}

static void __exit acDrv_exit(void)
{
    down(&acDrvSem);
    CloseDspTask();
    /* Released before the work items are cancelled: two of them take acDrvSem, and
       cancel_work_sync waits for a running one, so holding it here would deadlock. */
    up(&acDrvSem);
    /* The timer goes first, since a later tick could queue a work item again after it had been
       cancelled. */
    del_timer_sync(&acDrvTimer);
    cancel_work_sync(&keyToneWork);
    cancel_work_sync(&recordingWork);
    cancel_work_sync(&syncResetWork);
    /* The file is removed before its directory, and each only if it was created. */
    if (dspProcWrite)
        remove_proc_entry("writedsp", dspProcDir);
    if (dspProcDir)
        remove_proc_entry("dsp", NULL);
    dspProcWrite = dspProcDir = NULL;
    /* Comes after recordingWork has been cancelled, since that work still takes packets from the
       recording. */
    PacketRecordingExit();
    Ac49xInitializePacketRecording(NULL);
    unregister_chrdev(acDrvMajorNo, AC_DRV_NAME);
}

module_init(acDrv_init);
module_exit(acDrv_exit);
MODULE_LICENSE("GPL");

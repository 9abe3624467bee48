#include "config/DeviceCnfgStore.h"

#include <cstring>

#include "config/CnfgLog.h"
#include "config/CnfgStore.h"

DebugCnfg_t debugCnfg;
RingerCnfg_t ringerCnfg;
DisplayCnfg_t displayCnfg;
VolumeCnfg_t volumeCnfg;
AccessoriesCnfg_t accessoriesCnfg;
AutoAnswerCnfg_t autoAnswer;

// Loads a versioned device file into rec; 0 after logging the summary line.
template <typename T>
static int LoadDeviceFile(const char *file, int version, CnfgVerMsg_e verMsg, T *rec, const char *summary)
{
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, file, 0);
    T buf;
    if (CnfgReadImage(path, version, &buf, sizeof buf, verMsg)) {
        memcpy(rec, &buf, sizeof buf);
        return 1;
    }
    CnfgLog(CNFG_LOG_ERR, "%s", summary);
    return 0;
}

DebugCnfg_t *ReadDebugCnfg(void)
{
    if (!LoadDeviceFile(DEBUG_CNFG_FILE, DEBUG_CNFG_VERSION, CNFG_VER_MSG_FILE, &debugCnfg,
                        "Debug Parameter Cnfg File Read Failed!\n"))
        memset(&debugCnfg, 0, sizeof debugCnfg);
    return &debugCnfg;
}

void ReadRingerCnfg(void)
{
    if (LoadDeviceFile(RINGER_CNFG_FILE, RINGER_CNFG_VERSION, CNFG_VER_MSG_FILER, &ringerCnfg,
                       "Ringer Control Parameter Cnfg File Read Failed!\n"))
        return;
    memset(&ringerCnfg, 0, sizeof ringerCnfg);
    ringerCnfg.internalCallTune = 0;
    ringerCnfg.externalCallTune = 1;
    ringerCnfg.priorityCallTune = 2;
    ringerCnfg.alarmCallTune = 3;
    ringerCnfg.emergencyCallTune = 4;
    ringerCnfg.cbNotificationCallTune = 5;
    ringerCnfg.alertTune = 0;
    ringerCnfg.notificationPlayFlag = 1;
    ringerCnfg.ringerSelection = 0;
    ringerCnfg.ringerVol = 4;
    ringerCnfg.notificationVol = 4;
    ringerCnfg.ringerMode = 0;
    ringerCnfg.ringerDelayTimer = 10;
    ringerCnfg.acknowledgeTimer = 0;
    ringerCnfg.playKeyToneFlag = 0;
}

void ReadDisplayCnfg(void)
{
    // On failure only the level is set; the timers keep what they held.
    if (!LoadDeviceFile(DISPLAY_CNFG_FILE, DISPLAY_CNFG_VERSION, CNFG_VER_MSG_FILER, &displayCnfg,
                        "Display Control Parameter Cnfg File Read Failed!\n"))
        displayCnfg.backLightLev = 3;
}

void ReadVolumeCnfg(void)
{
    if (!LoadDeviceFile(VOLUME_CNFG_FILE, VOLUME_CNFG_VERSION, CNFG_VER_MSG_FILER, &volumeCnfg,
                        "Volume Control Parameter Cnfg File Read Failed!\n"))
        memset(&volumeCnfg, 5, sizeof volumeCnfg);
}

void ReadAccessoryCnfg(void)
{
    if (!LoadDeviceFile(ACCESSORIES_CNFG_FILE, ACCESSORIES_CNFG_VERSION, CNFG_VER_MSG_FILER,
                        &accessoriesCnfg, "Accessory Parameter Cnfg File Read Failed!\n"))
        accessoriesCnfg.headsetConnectivity = 0;
}

void ReadAutoAnswerCnfg(void)
{
    if (LoadDeviceFile(AUTO_ANSWER_CNFG_FILE, AUTO_ANSWER_CNFG_VERSION, CNFG_VER_MSG_FILER, &autoAnswer,
                       "Auto Answer Parameter Cnfg File Read Failed!\n"))
        return;
    autoAnswer.autoAnswerEnableFlag = 0;
    autoAnswer.autoAnswerTimer = 1;
    autoAnswer.icwtFlag = 1;
    autoAnswer.ccwtFlag = 1;
}

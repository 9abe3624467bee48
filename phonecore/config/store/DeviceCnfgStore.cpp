/*
 * Loads the phone's device settings from versioned files into global records. Each reader passes
 * its record to CnfgLoadFile, which fills it only after a complete read with the right version,
 * and applies fallback values otherwise. Some fallbacks rebuild the whole record, while others set
 * a few fields and leave the rest, so a failed re-read can keep earlier values.
 */
#include "config/DeviceCnfgStore.h"

#include <cstring>

#include "config/CnfgStore.h"

DebugCnfg_t debugCnfg;
RingerCnfg_t ringerCnfg;
DisplayCnfg_t displayCnfg;
VolumeCnfg_t volumeCnfg;
AccessoriesCnfg_t accessoriesCnfg;
AutoAnswerCnfg_t autoAnswer;

// Returns the shared global, not a copy, and never null; after a failed read it is all zero.
DebugCnfg_t *ReadDebugCnfg(void)
{
    if (!CnfgLoadFile(DEBUG_CNFG_FILE, DEBUG_CNFG_VERSION, CNFG_VER_MSG_FILE, &debugCnfg, sizeof debugCnfg,
                      "Debug Parameter Cnfg File Read Failed!\n"))
        memset(&debugCnfg, 0, sizeof debugCnfg);
    return &debugCnfg;
}

void ReadRingerCnfg(void)
{
    if (CnfgLoadFile(RINGER_CNFG_FILE, RINGER_CNFG_VERSION, CNFG_VER_MSG_FILER, &ringerCnfg, sizeof ringerCnfg,
                     "Ringer Control Parameter Cnfg File Read Failed!\n"))
        return;
    // Also clears fields not named below. The six call tunes get the distinct numbers 0 to 5,
    // while alertTune shares 0 with internal calls.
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
    if (!CnfgLoadFile(DISPLAY_CNFG_FILE, DISPLAY_CNFG_VERSION, CNFG_VER_MSG_FILER, &displayCnfg, sizeof displayCnfg,
                      "Display Control Parameter Cnfg File Read Failed!\n"))
        displayCnfg.backLightLev = 3;
}

void ReadVolumeCnfg(void)
{
    // The fallback fills by byte: a one-byte level becomes 5, whereas a two-byte field would read
    // 0x0505.
    if (!CnfgLoadFile(VOLUME_CNFG_FILE, VOLUME_CNFG_VERSION, CNFG_VER_MSG_FILER, &volumeCnfg, sizeof volumeCnfg,
                      "Volume Control Parameter Cnfg File Read Failed!\n"))
        memset(&volumeCnfg, 5, sizeof volumeCnfg);
}

void ReadAccessoryCnfg(void)
{
    // Only headsetConnectivity has a fallback; other fields keep their values.
    if (!CnfgLoadFile(ACCESSORIES_CNFG_FILE, ACCESSORIES_CNFG_VERSION, CNFG_VER_MSG_FILER, &accessoriesCnfg,
                      sizeof accessoriesCnfg, "Accessory Parameter Cnfg File Read Failed!\n"))
        accessoriesCnfg.headsetConnectivity = 0;
}

void ReadAutoAnswerCnfg(void)
{
    if (CnfgLoadFile(AUTO_ANSWER_CNFG_FILE, AUTO_ANSWER_CNFG_VERSION, CNFG_VER_MSG_FILER, &autoAnswer,
                     sizeof autoAnswer, "Auto Answer Parameter Cnfg File Read Failed!\n"))
        return;
    // These four fields are the whole fallback; anything else in the record keeps its value.
    autoAnswer.autoAnswerEnableFlag = 0;
    autoAnswer.autoAnswerTimer = 1;
    autoAnswer.icwtFlag = 1;
    autoAnswer.ccwtFlag = 1;
}

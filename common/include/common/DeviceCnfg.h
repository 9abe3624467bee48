/* Device records written by the GUI (one version byte in front of each in
 * its file; configuration IEs 35, 39-43 carry the record without it). */
#ifndef COMMON_DEVICECNFG_H
#define COMMON_DEVICECNFG_H

#include "common/CnfgLayout.h"

#define DEBUG_SERVER_IP_LEN 17

typedef struct {
    uint8_t enableFlag;                     /* 1 = remote debug enabled */
    char serverIp[DEBUG_SERVER_IP_LEN];     /* dotted text; "0.0.0.0" = none */
    uint16_t serverPort;                    /* UDP */
    uint16_t categoryFlags;                 /* bit 0 system ... bit 8 function name */
} DebugCnfg_t;
CNFG_SIZE(DebugCnfg_t, 22);
CNFG_OFFSET(DebugCnfg_t, serverIp, 1);
CNFG_OFFSET(DebugCnfg_t, serverPort, 18);
CNFG_OFFSET(DebugCnfg_t, categoryFlags, 20);

typedef struct {
    uint32_t internalCallTune;
    uint32_t externalCallTune;
    uint32_t priorityCallTune;
    uint32_t alarmCallTune;
    uint32_t emergencyCallTune;
    uint32_t cbNotificationCallTune;
    uint32_t alertTune;
    uint8_t notificationPlayFlag;
    uint8_t reserved1[3];
    uint32_t ringerSelection;
    uint8_t ringerVol;
    uint8_t notificationVol;
    uint8_t reserved2[2];
    uint32_t ringerMode;
    uint8_t ringerDelayTimer;
    uint8_t acknowledgeTimer;
    uint8_t playKeyToneFlag;
    uint8_t reserved3;
} RingerCnfg_t;
CNFG_SIZE(RingerCnfg_t, 48);
CNFG_OFFSET(RingerCnfg_t, alertTune, 24);
CNFG_OFFSET(RingerCnfg_t, notificationPlayFlag, 28);
CNFG_OFFSET(RingerCnfg_t, ringerSelection, 32);
CNFG_OFFSET(RingerCnfg_t, ringerVol, 36);
CNFG_OFFSET(RingerCnfg_t, notificationVol, 37);
CNFG_OFFSET(RingerCnfg_t, ringerMode, 40);
CNFG_OFFSET(RingerCnfg_t, ringerDelayTimer, 44);
CNFG_OFFSET(RingerCnfg_t, acknowledgeTimer, 45);
CNFG_OFFSET(RingerCnfg_t, playKeyToneFlag, 46);

typedef struct {
    uint8_t backLightLev;                   /* 0-4 */
    uint8_t reserved;
    uint16_t backLightOffTimer;
    uint16_t inactivityTimer;               /* minutes */
} DisplayCnfg_t;
CNFG_SIZE(DisplayCnfg_t, 6);
CNFG_OFFSET(DisplayCnfg_t, backLightOffTimer, 2);
CNFG_OFFSET(DisplayCnfg_t, inactivityTimer, 4);

/* Speech paths of the volume pairs, in file order. */
typedef enum {
    VOLUME_PATH_HANDSET = 0,
    VOLUME_PATH_HEADSET = 1,
    VOLUME_PATH_SPEAKER = 2,
    VOLUME_PATH_MAX = 3
} VolumePath_e;

typedef struct {
    struct {
        uint8_t txLevel;
        uint8_t rxVolume;
    } path[VOLUME_PATH_MAX];
} VolumeCnfg_t;
CNFG_SIZE(VolumeCnfg_t, 6);

/* The daemon's report of a receive level changed by the volume keys
 * (signal IE 0, sub-IE 255). */
typedef struct {
    uint8_t volume;                         /* new receive level, 0-based */
    uint8_t reserved[3];
    uint32_t path;                          /* 0 handset, 1 speaker, 2 headset */
} VolumeStatus_t;
CNFG_SIZE(VolumeStatus_t, 8);
CNFG_OFFSET(VolumeStatus_t, path, 4);

typedef struct {
    uint8_t headsetConnectivity;
} AccessoriesCnfg_t;
CNFG_SIZE(AccessoriesCnfg_t, 1);

typedef struct {
    uint8_t autoAnswerEnableFlag;
    uint8_t autoAnswerTimer;
    uint8_t icwtFlag;
    uint8_t ccwtFlag;
} AutoAnswerCnfg_t;
CNFG_SIZE(AutoAnswerCnfg_t, 4);

#endif

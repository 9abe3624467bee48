/* Device records written by the GUI and loaded once at start-up. */
#ifndef CONFIG_DEVICECNFGSTORE_H
#define CONFIG_DEVICECNFGSTORE_H

#include "common/DeviceCnfg.h"

extern DebugCnfg_t debugCnfg;
extern RingerCnfg_t ringerCnfg;
extern DisplayCnfg_t displayCnfg;
extern VolumeCnfg_t volumeCnfg;
extern AccessoriesCnfg_t accessoriesCnfg;
extern AutoAnswerCnfg_t autoAnswer;

/* Each loads its file into its global, or sets the record's defaults when
 * the file is missing, short or of another version. */
DebugCnfg_t *ReadDebugCnfg(void);
void ReadRingerCnfg(void);
void ReadDisplayCnfg(void);
void ReadVolumeCnfg(void);
void ReadAccessoryCnfg(void);
void ReadAutoAnswerCnfg(void);

#endif

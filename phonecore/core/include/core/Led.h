/* Key LEDs with their cadences, the ringer LED and the LCD back-light. */
#ifndef CORE_LED_H
#define CORE_LED_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Constants and calls for driving key LEDs through a shared table of 32 entries, each holding a
   pattern mask with its toggle and phase. Keys and LEDs are numbered separately, and LED_NONE
   (255) lies outside the table, so test for it before indexing ledInfo. */
#define LEDDEV_PATH "/dev/leddev"
#define DACDEV_PATH "/dev/dacdev"
#define MAX_LEDS 32
#define MAX_LED_KEYS 21
#define LED_NONE 255
#define RINGER_LED 22
#define LED_PATTERN_STEPS 40

/* 0x100 fits the 32-bit cadence field but becomes 0 in the unsigned char cadence argument of
   SetLedCadense. */
#define LED_CADENCE_OFF 0x100u
#define LED_CADENCE_STEADY 0x40u
enum { FEATURE_HEADSET = 3, FEATURE_SPEAKER = 4, FEATURE_NONE = 200 };
/* Zero means lit here, the reverse of the plain on arguments below. */
typedef enum { HEADSET_LED_ON = 0, HEADSET_LED_OFF = 1 } HeadsetLed_e;
typedef enum { SPEAKER_LED_ON = 0, SPEAKER_LED_OFF = 1 } SpeakerLed_e;

typedef struct {
    uint32_t cadence; /* pattern mask */
    uint8_t toggle;
    uint8_t phase;
} LedInfo_t;

extern LedInfo_t ledInfo[MAX_LEDS];

void InitLed(void);
void ProcLedCandense(void);
void SetLedCadense(unsigned char key, unsigned char cadence, unsigned char flags);
void LedStatusUpdate(unsigned char key, unsigned char on);
void SetFeaturetLed(unsigned char key, unsigned char on);
void SetHeadSetLed(HeadsetLed_e v);
void SetSpeakerLed(SpeakerLed_e v);
unsigned char GetKeyIndexFromFeature(uint32_t feature);
void AllLedOff(void);
void SetAllLedOff(void);
void ProcRingerLed(unsigned char on);
void LedTestPatternA(void);
void LedTestPatternB(void);
void InitLcdBrightNess(void);
void SetLcdBrightNess(unsigned char level);

#ifdef __cplusplus
}
#endif

#endif

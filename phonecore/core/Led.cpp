/*
 * Drives the phone's LEDs by stepping through a table of blink patterns, and sets the LCD
 * brightness through a second device. The setters mostly just record a cadence in ledInfo; the
 * LEDs follow when ProcLedCandense next runs, so it has to be called regularly. Each of its writes
 * compares the recorded cadences with the current table step and sends the whole set of LEDs to
 * the driver. InitLed must run first to open that driver.
 */
#include "core/Led.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>

#include "common/BoardIoctl.h"
#include "config/DeviceCnfgStore.h"
#include "config/PhoneCnfgStore.h"
#include "core/DebugLog.h"
#include "devio/DevIo.h"

LedInfo_t ledInfo[MAX_LEDS];

namespace {

int ledFd = -1;
int dacFd = -1;
uint8_t stepCount;
uint8_t callCount;

// One entry per step, each bit standing for a cadence that is lit in that step. Bit 0x1 is set in
// the first 10 entries and clear in the other 30, so that cadence is lit for a quarter of the
// cycle.
const uint16_t ledPattern[LED_PATTERN_STEPS] = {
    0x6ff, 0x2ff, 0x6ff, 0x2ff, 0x6c7, 0x0c5, 0x4e5, 0x0e5, 0x4f5, 0x0f5,
    0x6d8, 0x2d8, 0x6c8, 0x2c8, 0x6c0, 0x0c0, 0x4c0, 0x0c0, 0x4c0, 0x0c0,
    0x6de, 0x2de, 0x6de, 0x2de, 0x6c6, 0x0c4, 0x4d4, 0x0d4, 0x4d4, 0x0d4,
    0x6c8, 0x2c8, 0x6c8, 0x2c8, 0x6c0, 0x0c0, 0x4c0, 0x0c0, 0x4c0, 0x0c0,
};

// Indexed by the cadence number given to SetLedCadense. 0x100 occurs in no step, so cadence 0 is
// dark; 0x40 occurs in all of them, so cadence 7 is lit throughout.
const uint32_t cadenceMask[8] = { 0x100, 0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40 };

// The two LEDs of each key, LED_NONE where a side has none. Keys with a single LED have it in the
// second column, which is the one LedStatusUpdate uses.
const uint8_t keyLed[MAX_LED_KEYS][2] = {
    { 24, 25 }, { 26, 27 }, { 28, 29 }, { 30, 31 }, { 0, 1 }, { 2, 3 }, { 4, 5 },
    { 6, 7 }, { 8, 9 }, { 10, 11 }, { 12, 13 }, { 14, 15 }, { LED_NONE, 16 },
    { LED_NONE, 20 }, { LED_NONE, 21 }, { LED_NONE, 17 }, { LED_NONE, 19 },
    { LED_NONE, LED_NONE }, { LED_NONE, 23 }, { LED_NONE, LED_NONE }, { LED_NONE, LED_NONE },
};

void WriteLeds(const LedPattern_t &p)
{
    if (DevIoctl(ledFd, LEDDEV_IOCTL_SET_PATTERN, (unsigned long)&p) < 0)
        DebugPrint(DBG_SYS_ERR, "Failed Led On IOCTL\n");
    // The step moves on with each write, even a failed one, and wraps so that it always indexes
    // ledPattern.
    if (++stepCount >= LED_PATTERN_STEPS)
        stepCount = 0;
}

void AllOffIoctl()
{
    unsigned char arg = 0;
    if (DevIoctl(ledFd, LEDDEV_IOCTL_ALL_OFF, (unsigned long)&arg) < 0)
        DebugPrint(DBG_SYS_ERR, "Failed all led of IOCTL\n");
}

void SetSteady(uint8_t led)
{
    // The range check guards the array against table entries that are not real LEDs.
    if (led < MAX_LEDS)
        ledInfo[led].cadence = LED_CADENCE_STEADY;
}

/* Factory pattern: one side's LED of keys 0-5 and the other side's of keys
 * 6-11, steady. */
void LedTestPattern(unsigned firstSide)
{
    AllOffIoctl();
    // firstSide must be 0 or 1, as 1 - firstSide is used as an index. With 0 this lights LEDs 24,
    // 26, 28, 30, 0 and 2, then 5, 7, 9, 11, 13 and 15.
    for (int k = 0; k < 12; k++)
        SetSteady(keyLed[k][k < 6 ? firstSide : 1 - firstSide]);
}

}  // namespace

extern "C" void InitLed(void)
{
    stepCount = 0;
    callCount = 0;
    // Closes the earlier descriptor, so calling this again does not leak one.
    if (ledFd >= 0)
        DevClose(ledFd);
    ledFd = DevOpen(LEDDEV_PATH, O_RDONLY);
    if (ledFd < 0)
        DebugPrint(DBG_SYS_ERR, "Failed to Open Device Driver [%s] error [%s]\n", LEDDEV_PATH, strerror(errno));
    unsigned char arg = 0;
    if (DevIoctl(ledFd, LEDDEV_IOCTL_USB_POWER, (unsigned long)&arg) < 0)
        DebugPrint(DBG_SYS_ERR, "Failed USB Enable IOCTL\n");
    if (DevIoctl(ledFd, LEDDEV_IOCTL_PIN_SETUP, (unsigned long)&arg) < 0)
        DebugPrint(DBG_SYS_ERR, "Failed USB Enable IOCTL\n");
    for (LedInfo_t &l : ledInfo) {
        l.cadence = LED_CADENCE_OFF;
        l.toggle = 0;
        l.phase = 0;
    }
}

// Writes one step per call and a second one on each fifth call, so five calls advance the pattern
// by six steps.
extern "C" void ProcLedCandense(void)
{
    callCount++;
    LedPattern_t p;
    memset(&p, 0, sizeof p);
    uint16_t pat = ledPattern[stepCount];
    for (unsigned n = 0; n < MAX_LEDS; n++) {
        LedInfo_t &l = ledInfo[n];
        if (!(l.cadence & pat))
            continue;
        if (!l.toggle) {
            // Eight LEDs to a word: LED 27 is bit 3 of word 3.
            p.word[n / 8] |= 1u << (n % 8);
        } else {
            if (l.phase == 0)
                p.word[n / 8] |= 1u << (n % 8);
            // The phase flips only in steps where the cadence is lit, so a toggling LED shows
            // every other one of those steps.
            l.phase ^= 1;
        }
    }
    WriteLeds(p);
    if (callCount >= 5) {
        callCount = 0;
        memset(&p, 0, sizeof p);
        // WriteLeds has already moved stepCount, so this is the next step. Toggle is not
        // considered here and the phase stays as it is.
        pat = ledPattern[stepCount];
        for (unsigned n = 0; n < MAX_LEDS; n++)
            if (ledInfo[n].cadence & pat)
                p.word[n / 8] |= 1u << (n % 8);
        WriteLeds(p);
    }
}

extern "C" void SetLedCadense(unsigned char key, unsigned char cadence, unsigned char flags)
{
    if (key >= MAX_LED_KEYS) {
        DebugPrint(DBG_SYS_ERR, "Invalid keyLedNum = %d \n", key);
        return;
    }
    if (cadence > 7) {
        DebugPrint(DBG_SYS_ERR, "keyLedNum = %d,ledcadense = %d invalid \n", key, cadence);
        return;
    }
    uint8_t first = keyLed[key][0], second = keyLed[key][1];
    if (first == LED_NONE && second == LED_NONE) {
        DebugPrint(DBG_SYS_ERR, "keyLedNum = %d,Does not have any Led \n", key);
        return;
    }
    uint32_t mask = cadenceMask[cadence];
    // A key with one LED ignores flag bits 0x2 and 0x4. With two, a side whose bit is missing is
    // turned off: key 4 with cadence 1 and flags 0x2 sets LED 0 to mask 0x1 and LED 1 to off.
    if (first == LED_NONE || second == LED_NONE) {
        ledInfo[first == LED_NONE ? second : first].cadence = mask;
    } else {
        ledInfo[first].cadence = (flags & 0x2) ? mask : LED_CADENCE_OFF;
        ledInfo[second].cadence = (flags & 0x4) ? mask : LED_CADENCE_OFF;
    }
    uint8_t toggle = (flags & 0x1) ? 1 : 0;
    if (first != LED_NONE)
        ledInfo[first].toggle = toggle;
    if (second != LED_NONE)
        ledInfo[second].toggle = toggle;
}

extern "C" void LedStatusUpdate(unsigned char key, unsigned char on)
{
    if (key >= MAX_LED_KEYS || keyLed[key][1] == LED_NONE)
        return;
    ledInfo[keyLed[key][1]].cadence = on == 1 ? LED_CADENCE_STEADY : LED_CADENCE_OFF;
}

extern "C" void SetFeaturetLed(unsigned char key, unsigned char on)
{
    LedStatusUpdate(key, on);
}

// If several keys carry the feature, the lowest wins; 22 means none does.
extern "C" unsigned char GetKeyIndexFromFeature(uint32_t feature)
{
    for (unsigned char k = 0; k < 22; k++)
        if ((uint32_t)phoneCnfg.keyMap[k] == feature)
            return k;
    return 22;
}

namespace {

void SetKeyLedFromValue(uint32_t feature, unsigned value)
{
    unsigned char key = GetKeyIndexFromFeature(feature);
    // The values are inverted: 0 lights the LED, 1 turns it off and others are ignored.
    if (key < MAX_LED_KEYS && value < 2)
        LedStatusUpdate(key, value == 0 ? 1 : 0);
}

}  // namespace

extern "C" void SetHeadSetLed(HeadsetLed_e v)
{
    SetKeyLedFromValue(FEATURE_HEADSET, (unsigned)v);
}

extern "C" void SetSpeakerLed(SpeakerLed_e v)
{
    SetKeyLedFromValue(FEATURE_SPEAKER, (unsigned)v);
}

extern "C" void AllLedOff(void)
{
    AllOffIoctl();
    // The driver call darkens the LEDs now; clearing the cadences keeps the next ProcLedCandense
    // from lighting them again.
    for (LedInfo_t &l : ledInfo)
        l.cadence = LED_CADENCE_OFF;
    // Steady is the off state of this LED, because its line is lit when low.
    ledInfo[RINGER_LED].cadence = LED_CADENCE_STEADY;
}

extern "C" void SetAllLedOff(void)
{
    AllLedOff();
}

extern "C" void ProcRingerLed(unsigned char on)
{
    /* The ringer LED's line is lit when low. */
    ledInfo[RINGER_LED].cadence = on == 1 ? LED_CADENCE_OFF : LED_CADENCE_STEADY;
}

extern "C" void LedTestPatternA(void)
{
    LedTestPattern(0);
}

extern "C" void LedTestPatternB(void)
{
    LedTestPattern(1);
}

// Opens the device that SetLcdBrightNess writes to, so it has to run before that.
extern "C" void InitLcdBrightNess(void)
{
    if (dacFd >= 0)
        DevClose(dacFd);
    dacFd = DevOpen(DACDEV_PATH, O_RDONLY);
    if (dacFd < 0)
        DebugPrint(DBG_SYS_ERR, "Failed to Open Device Driver [%s] error [%s]\n", DACDEV_PATH, strerror(errno));
    if (DevIoctl(dacFd, DACDEV_IOCTL, (unsigned long)&displayCnfg) < 0)
        DebugPrint(DBG_SYS_ERR, "Failed to Init Lcd Brightness using DAC Device Driver\n");
}

extern "C" void SetLcdBrightNess(unsigned char level)
{
    if (DevIoctl(dacFd, DACDEV_IOCTL, (unsigned long)&level) < 0)
        DebugPrint(DBG_SYS_ERR, "Failed to Set Lcd Brightness using DAC Device Driver\n");
}

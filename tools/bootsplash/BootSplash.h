// Boot splash: the start-up picture on the frame buffer, the run-mode
// selection (run-mode file or the production access code on the keypad),
// the start scripts of the chosen mode and the loading animation.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <sys/time.h>

constexpr unsigned kSplashFrameCount = 11;
constexpr size_t kSplashFrameBytes = 480 * 272 * 2;

// Frames: 0 prompt, 1 start-up error, 2 splash, 3-8 loading animation,
// 9 mode 2, 10 production.
enum SplashFrame_e {
    SPLASH_FRAME_PROMPT = 0,
    SPLASH_FRAME_ERROR = 1,
    SPLASH_FRAME_STARTING = 2,
    SPLASH_FRAME_LOADING = 3,
    SPLASH_FRAME_STANDARD = 9,
    SPLASH_FRAME_PRODUCTION = 10,
};

// Raw RGB565 (low byte first) of one frame, kSplashFrameBytes long.
const uint8_t *SplashFrameData(unsigned index);

// Time of day and sleep of the program; tests step both. NULL restores the
// system's.
typedef int (*SplashClock_t)(struct timeval *tv);
typedef void (*SplashSleep_t)(unsigned ms);
void SetSplashClock(SplashClock_t clock, SplashSleep_t sleepMs);

// The program: returns its exit status (the animation and production mode
// end only by SIGTERM).
int BootSplashMain(void);

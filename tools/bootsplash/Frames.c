/* The generated frames, kept in the program's read-only data. The hash
 * header changes with the pictures, so a cached object never outlives them. */
#include "frames_hash.h"

const unsigned long long splashFramesHash = SPLASH_FRAMES_HASH;

__asm__(".section .rodata\n"
        ".balign 16\n"
        ".global splashFrames\n"
        ".type splashFrames, @object\n"
        "splashFrames:\n"
        ".incbin \"" SPLASH_FRAMES_FILE "\"\n"
        ".global splashFramesEnd\n"
        "splashFramesEnd:\n"
        ".previous\n");

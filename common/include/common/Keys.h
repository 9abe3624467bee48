/* Key codes of the phone's keypad: the 8-byte events of /dev/keypad/0
 * (32-bit key code, 32-bit press flag: 1 press, 0 release) and the board
 * simulator's "key" command. Dial keys are their characters '0'..'9', '*'
 * and '#'. */
#ifndef COMMON_KEYS_H
#define COMMON_KEYS_H

#include <stdint.h>

enum {
    KEYPAD_HOOK = 0x100,        /* press: handset lifted, release: replaced */
    KEYPAD_DSS1 = 0x101,        /* programmable keys 1..19: KEYPAD_DSS1 + n - 1 */
    KEYPAD_DSS19 = 0x113,
    KEYPAD_VOLUME_UP = 0x120,
    KEYPAD_VOLUME_DOWN = 0x121,
    KEYPAD_FIXED0 = 0x140       /* fixed function keys: KEYPAD_FIXED0 + index */
};

typedef struct KeypadEvent {
    uint32_t code;
    uint32_t press;
} KeypadEvent_t;

#ifdef __cplusplus
static_assert(sizeof(KeypadEvent_t) == 8, "keypad event");
#endif

#endif

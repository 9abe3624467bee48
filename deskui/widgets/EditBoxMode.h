// What the keypad keys do in an edit box. The value field, the on-screen
// keyboards and the call screen's dial box use the same numbers.
#pragma once

enum EditBoxMode {
    EDIT_MODE_DIGITS = 1,         // digits, '*' and '#' typed
    EDIT_MODE_TEXT = 2,           // multi-tap letters
    EDIT_MODE_HIDDEN_DIGITS = 3,  // typed, echoed as password characters
    EDIT_MODE_MASKED_TEXT = 4,    // multi-tap, shown as stars
    EDIT_MODE_DIGITS_ONLY = 5,    // digits typed, '*' and '#' ignored
    EDIT_MODE_IP_ADDRESS = 6,     // digits, '*' types '.', at most 15
    EDIT_MODE_DIAL = 7,           // key 0 multi-tap "0" / "+", the rest typed
};

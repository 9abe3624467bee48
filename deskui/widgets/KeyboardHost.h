// Where the on-screen keyboards meet their owners. The main window installs
// its changeCurrentQwertyType and the feature-window host its closing
// handler, which hands the value back to the window of that feature id.
#pragma once

#include <functional>

class QwertyAlphaNumeric;
class QwertyPureNumeric;

// The two keyboards, null until the main window creates them.
extern QwertyAlphaNumeric *gAlphaNumQwertyComp;
extern QwertyPureNumeric *gPureNumQwertyComp;

struct KeyboardHostHandlers {
    // Shows keyboard type 1 (letters) or 2 (keypad); any other hides both.
    // Default: switches the two published keyboards.
    std::function<void(int qwertyType)> changeCurrentQwertyType;
    // Done on a keyboard opened for that feature; nothing while no host
    // is installed.
    std::function<void(int featureId)> closingQwerty;
};

KeyboardHostHandlers &KeyboardHost();
// Puts the defaults back.
void ResetKeyboardHost();

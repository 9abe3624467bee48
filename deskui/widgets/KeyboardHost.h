// Where the on-screen keyboards meet their owners. The main window installs
// its changeCurrentQwertyType and the menu host its closing handler when
// they are built; until then the defaults below hold. Fields that lent a
// value to a keyboard take it back through the receiver registered for
// their feature id.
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
    // Done on a keyboard opened for that feature. Default: hides both
    // keyboards, alphanumeric password mode off, then the receiver of that
    // feature id, if any.
    std::function<void(int featureId)> closingQwerty;
};

KeyboardHostHandlers &KeyboardHost();
// Puts the defaults back (receivers stay).
void ResetKeyboardHost();

// Receiver that takes the value back after Done for that feature id; an
// empty function removes it.
void SetKeyboardReceiver(int featureId, std::function<void()> receiver);
void ClearKeyboardReceivers();

/*
 * Sorts a Wi-Fi key by its length first and looks at the characters only where the length alone
 * does not settle it.
 */
#include "WifiKeyRules.h"

#include "InputValidators.h"

WifiKeyRefusal_e CheckWifiKey(int authMode, const QString &key)
{
    const qsizetype n = key.size();
    switch (authMode) {
    case 1:
        if (n == 5 || n == 13)
            return KEY_ACCEPTED;
        if (n == 10 || n == 26)
            return isContainOnlyHex(key) ? KEY_ACCEPTED : KEY_WEP_NOT_HEX;
        return KEY_WEP_LENGTH;
    case 2:
    case 3:
        // A 64 character key with one non-hex character ends as KEY_WPA.
        if ((n >= 8 && n <= 63) || (n == 64 && isContainOnlyHex(key)))
            return KEY_ACCEPTED;
        return KEY_WPA;
    default:
        return KEY_ACCEPTED;
    }
}

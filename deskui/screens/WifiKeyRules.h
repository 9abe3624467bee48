// The key rules of a Wi-Fi network by security code (0 Open, 1 WEP, 2 WPA
// PSK, 3 WPA2 PSK): WEP takes 5 or 13 characters or 10 or 26 hex digits,
// WPA takes 8 to 63 characters or 64 hex digits, open takes any.
#pragma once

#include <QString>

enum WifiKeyRefusal_e {
    KEY_ACCEPTED = -1,
    KEY_WEP_LENGTH = 0,   // WEP key of a wrong length
    KEY_WEP_NOT_HEX = 1,  // WEP key of 10 or 26 characters, not all hex
    KEY_WPA = 2,          // WPA key refused
};

WifiKeyRefusal_e CheckWifiKey(int authMode, const QString &key);

// What the Wi-Fi screens share: the key rules of a security mode and the
// Wi-Fi port model's requests.
#pragma once

#include <QString>

class QAbstractItemModel;
class WiFiSettings;

namespace wifi {

// Events of the model's submitEvent and submitWiFiNwData.
enum Event_e : quint8 { SCAN = 0, CONNECT = 1, DISCONNECT = 2, REMOVE = 3, CANCEL = 4, SAVE = 5, JOIN = 6 };

// Security codes: 0 Open, 1 WEP, 2 WPA PSK, 3 WPA2 PSK. WEP takes 5 or 13
// characters or 10 or 26 hex digits, WPA 8 to 63 characters or 64 hex
// digits, open any key.
enum KeyRefusal_e {
    KEY_ACCEPTED = -1,
    KEY_WEP_LENGTH = 0,   // WEP key of a wrong length
    KEY_WEP_NOT_HEX = 1,  // WEP key of 10 or 26 characters, not all hex
    KEY_WPA = 2,          // WPA key refused
};
KeyRefusal_e CheckKey(int authMode, const QString &key);

// The Wi-Fi port model (null when the run has none); the requests are
// false when it is missing or the link refused.
bool EnableFlag();
bool SubmitEnableFlag(bool on);
bool SubmitEvent(quint8 event);
bool SubmitNetwork(quint8 event, const QString &ssid, int authMode, const QString &key);
quint8 ConnectionType();
bool SubmitParameters(quint8 connectionType);

// The scan list model.
void ClearScanList();
void DropCurrentMark();

}  // namespace wifi

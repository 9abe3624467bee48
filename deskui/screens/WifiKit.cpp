/*
 * Gives the Wi-Fi screens a key check and thin forwards to the global settings and scan list
 * models. The forwards read the global pointer anew on each call and keep no state, so a missing
 * model makes a request false or without effect and callers need no null check of their own.
 */
#include "WifiKit.h"

#include "BaseConfig.h"
#include "InputValidators.h"
#include "MainWindow.h"
#include "ScanNwList.h"
#include "WiFiSettings.h"

#include <QAbstractItemModel>

namespace wifi {

KeyRefusal_e CheckKey(int authMode, const QString &key)
{
    const qsizetype n = key.size();
    switch (authMode) {
    case 1:
        if (n == 5 || n == 13)
            return KEY_ACCEPTED;
        // Ten characters such as "helloworld" give KEY_WEP_NOT_HEX, while eleven of any kind give
        // KEY_WEP_LENGTH.
        if (n == 10 || n == 26)
            return isContainOnlyHex(key) ? KEY_ACCEPTED : KEY_WEP_NOT_HEX;
        return KEY_WEP_LENGTH;
    case 2:
    case 3:
        if ((n >= 8 && n <= 63) || (n == 64 && isContainOnlyHex(key)))
            return KEY_ACCEPTED;
        return KEY_WPA;
    default:
        return KEY_ACCEPTED;
    }
}

bool EnableFlag()
{
    const WiFiSettings *model = gWiFiSettingsDb;
    return model != nullptr && model->wifiEnableFlag();
}

bool SubmitEnableFlag(bool on)
{
    WiFiSettings *model = gWiFiSettingsDb;
    return model != nullptr && model->submitWiFiEnableFlag(on);
}

bool SubmitEvent(quint8 event)
{
    WiFiSettings *model = gWiFiSettingsDb;
    return model != nullptr && model->submitEvent(event);
}

bool SubmitNetwork(quint8 event, const QString &ssid, int authMode, const QString &key)
{
    WiFiSettings *model = gWiFiSettingsDb;
    return model != nullptr && model->submitWiFiNwData(event, ssid, quint8(authMode), key);
}

quint8 ConnectionType()
{
    const WiFiSettings *model = gWiFiSettingsDb;
    // 0 also stands for a missing model, so callers cannot tell that from a stored 0.
    return model != nullptr ? model->nwConnectionType() : 0;
}

bool SubmitParameters(quint8 connectionType)
{
    WiFiSettings *model = gWiFiSettingsDb;
    return model != nullptr && model->submitNetworkParameters(connectionType);
}

void ClearScanList()
{
    if (ScanNwList *list = gScaNwListDb)
        list->clearList();
}

void DropCurrentMark()
{
    if (ScanNwList *list = gScaNwListDb)
        list->removeCurrentSSIdIndication();
}

}  // namespace wifi

#include "WifiKit.h"

#include "ByName.h"
#include "InputValidators.h"
#include "BaseConfig.h"
#include "MainWindow.h"

#include <QAbstractItemModel>

namespace wifi {

KeyRefusal_e CheckKey(int authMode, const QString &key)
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
        if ((n >= 8 && n <= 63) || (n == 64 && isContainOnlyHex(key)))
            return KEY_ACCEPTED;
        return KEY_WPA;
    default:
        return KEY_ACCEPTED;
    }
}

QObject *Model()
{
    return gWiFiSettingsDb;
}

bool EnableFlag()
{
    return Model() != nullptr && Model()->property("wifiEnableFlag").toBool();
}

bool SubmitEnableFlag(bool on)
{
    return CallByName(Model(), "submitWiFiEnableFlag(bool)", {on}).toBool();
}

bool SubmitEvent(quint8 event)
{
    return CallByName(Model(), "submitEvent(quint8)", {event}).toBool();
}

bool SubmitNetwork(quint8 event, const QString &ssid, int authMode, const QString &key)
{
    return CallByName(Model(), "submitWiFiNwData(quint8,QString,quint8,QString)",
                      {event, ssid, quint8(authMode), key})
        .toBool();
}

quint8 ConnectionType()
{
    return quint8(CallByName(Model(), "nwConnectionType()").toUInt());
}

bool SubmitParameters(quint8 connectionType)
{
    return CallByName(Model(), "submitNetworkParameters(quint8)", {connectionType}).toBool();
}

QAbstractItemModel *ScanList()
{
    return qobject_cast<QAbstractItemModel *>(gScaNwListDb);
}

void ClearScanList()
{
    CallByName(gScaNwListDb, "clearList()");
}

void DropCurrentMark()
{
    CallByName(gScaNwListDb, "removeCurrentSSIdIndication()");
}

}  // namespace wifi

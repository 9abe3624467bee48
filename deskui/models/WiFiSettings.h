// The Wi-Fi port (IE 36, feature 196): the daemon's record (current copy),
// the address settings the screens stage (pending, bytes 4-187 of the
// record), and the GUI's Wi-Fi requests with the one the screens wait on.
// The daemon ends every wait; the model keeps no file and no timer. The
// network key is never logged or dumped.
#pragma once

#include "BaseConfig.h"

#include "common/NwCnfg.h"

#include <QString>

class WiFiSettings : public BaseConfig {
    Q_OBJECT
    Q_PROPERTY(bool wifiEnableFlag READ wifiEnableFlag NOTIFY sigWifiEnableFlagChanged)
public:
    static const quint8 kFeatureId = 196;
    // Events of submitEvent, submitWiFiNwData and submitWPSEvent.
    enum Event : quint8 {
        kScan = 0,
        kConnect = 1,
        kDisconnect = 2,
        kRemoveNw = 3,
        kCancel = 4,
        kSaveNw = 5,
        kJoinNw = 6,
        kWpsPin = 7,
        kWpsPushButton = 8
    };

    WiFiSettings();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_WIFI; }
    quint32 getDbSize() override { return sizeof(WiFiPortCnfg_t); }
    void *getDbPtr() override { return &mCurrent; }
    bool iESetHandler(const void *data) override;

    bool wifiEnableFlag() const { return mCurrent.wifiEnableFlag != 0; }
    Q_INVOKABLE quint8 nwConnectionType() const { return quint8(mPending.nwConnectionType); }
    Q_INVOKABLE QString ipAddr() const;
    Q_INVOKABLE QString subnetMask() const;
    Q_INVOKABLE QString gateway() const;
    Q_INVOKABLE quint8 dnsServerType() const { return quint8(mPending.dnsServerType); }
    Q_INVOKABLE QString dnsPrimaryAddress() const;
    Q_INVOKABLE QString dnsSecondaryAddress() const;
    Q_INVOKABLE QString httpServerAddr() const;
    Q_INVOKABLE quint32 httpServerPort() const { return mPending.httpServerPort; }
    Q_INVOKABLE QString httpSecServerAddr() const;
    Q_INVOKABLE quint32 httpSecServerPort() const { return mPending.httpSecServerPort; }

    // Staging into the pending settings: false (logged, nothing of the
    // group staged) when a text does not fit its field.
    Q_INVOKABLE bool submitStaticIpData(QString ipAddr, QString subnetMask, QString gateway);
    Q_INVOKABLE bool submitDnsSettingsData(quint8 dnsServerType, QString dnsPrimaryAddress,
                                           QString dnsSecondaryAddress);
    Q_INVOKABLE bool submitHttpServerSettings(QString httpServerAddr, quint32 httpServerPort,
                                              QString httpSecServerAddr, quint32 httpSecServerPort);

    // Requests: true when the daemon link took them (or nothing needed to
    // be sent). The current copy and the request waited on change only
    // once the link took the message.
    Q_INVOKABLE bool submitNetworkParameters(quint8 nwConnectionType);
    Q_INVOKABLE bool submitWiFiEnableFlag(bool wifiEnableFlag);
    Q_INVOKABLE bool submitWiFiNwData(quint8 eventType, QString ssId, quint8 authMode, QString password);
    Q_INVOKABLE bool submitEvent(quint8 eventType);
    Q_INVOKABLE bool submitWPSEvent(QString pinCode, quint8 eventType);

    // The request the screens wait on (WiFiCancelReqType_e).
    quint32 pendingRequest() const { return mPendingRequest; }
    const WiFiPortCnfg_t &current() const { return mCurrent; }

public slots:
    // A Wi-Fi report other than connecting, or scan results, came.
    void processResponseReceived();
    // The daemon's scan or join time-out.
    void processTimeOut();
    void setCurrentSSID(QString ssId);

signals:
    void sigScanTimeout();
    void sigScanResultReceived();
    void sigJoinTimeout();
    void sigCurrentSSIDChanged(QString ssId);
    void sigWifiEnableFlagChanged();

private:
    // Config IE 36 sub-IE 10: the type byte, then rec.
    bool sendRecord(WiFiCnfgType_e type, const WiFiPortCnfg_t &rec);
    // Signal IE 8; the request waited on becomes request once the link
    // took it (kKeepRequest: unchanged).
    static const quint32 kKeepRequest = ~0u;
    bool sendSignal(subIeSignal_e subIe, void *data, quint16 size, quint32 request);
    void dump(const WiFiPortCnfg_t &rec) const;

    WiFiPortCnfg_t mCurrent;
    WiFiPortCnfg_t mPending;  // only bytes 4-187 are used
    quint32 mPendingRequest = WIFI_REQ_NONE;
};

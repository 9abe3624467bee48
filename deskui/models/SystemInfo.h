// The phone's status as the daemon reports it (IE 38, in parts): network,
// firmware, SIP registration, provisioning server; and the Wi-Fi signal
// strength. Read-only, in memory only.
#pragma once

#include "BaseConfig.h"

#include "common/StatusCnfg.h"

#include <QString>

#include <functional>

class SystemInfo : public BaseConfig {
    Q_OBJECT
    Q_PROPERTY(qint8 signalStrength READ signalStrength NOTIFY sigSignalStrengthChanged)
public:
    // Source of getRandomNumber's random part; the default draws from the
    // system's cryptographic generator. nullptr restores it.
    using RandomSource = std::function<quint32()>;
    static void setRandomSource(RandomSource source);

    SystemInfo();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_SYSTEM_INFO; }
    quint32 getDbSize() override { return sizeof(SystemInfoCnfg_t); }
    void *getDbPtr() override { return &mCnfg; }
    bool iESetHandler(const void *data) override;

    Q_INVOKABLE QString productMacAddr() const;
    Q_INVOKABLE QString macAddr() const;
    Q_INVOKABLE QString wlanMacAddr() const { return macAddr(); }
    Q_INVOKABLE QString ipAddr() const;
    Q_INVOKABLE QString subnetMask() const;
    Q_INVOKABLE QString gatewayAddr() const;
    Q_INVOKABLE QString dnsPrimaryAddress() const;
    Q_INVOKABLE QString dnsSecondaryAddress() const;
    Q_INVOKABLE QString serverAddr() const;
    Q_INVOKABLE quint64 serverPort() const { return mCnfg.serverPort; }
    Q_INVOKABLE quint8 firmwareVersion() const { return mCnfg.firmwareVersion; }
    Q_INVOKABLE quint8 firmwareRevision() const { return mCnfg.firmwareRevision; }
    Q_INVOKABLE quint8 kernalDateDay() const { return mCnfg.kernelDay; }
    Q_INVOKABLE quint8 kernalDateMonth() const { return mCnfg.kernelMonth; }
    Q_INVOKABLE quint16 kernalDateYear() const { return mCnfg.kernelYear; }
    Q_INVOKABLE QString sipId() const;
    Q_INVOKABLE QString registrarServerAddr() const;
    Q_INVOKABLE quint16 registrarServerPort() const { return mCnfg.registrarServerPort; }
    Q_INVOKABLE quint16 registrationTime() const { return mCnfg.registrationTime; }
    Q_INVOKABLE QString activeServerAddr() const;
    Q_INVOKABLE QString activeServerType() const;
    Q_INVOKABLE qint8 signalStrength() const { return mSignalStrength; }
    Q_INVOKABLE QString getRandomNumber() const;

    // Wi-Fi signal strength report: one signed byte.
    Q_INVOKABLE void setSignalStrength(const void *data);

    // Digits of the product MAC text folded into 32 bits (saturating).
    quint32 foldProductMac() const;

signals:
    void sigSignalStrengthChanged();

private:
    void logPart(quint8 kind) const;

    SystemInfoCnfg_t mCnfg;
    qint8 mSignalStrength = 0;
};

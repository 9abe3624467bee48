// The wired network record (IE 34) the network screens edit: the daemon's
// copy (current) and the screens' working copy (pending). Each group of
// fields is staged into the pending copy; the whole record goes to the
// daemon on save, and only when it differs. No file.
#pragma once

#include "BaseConfig.h"

#include "common/NwCnfg.h"

#include <QString>

class NetworkSettings : public BaseConfig {
    Q_OBJECT
public:
    NetworkSettings();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_NETWORK; }
    quint32 getDbSize() override { return sizeof(NwCnfg_t); }
    void *getDbPtr() override { return &mCurrent; }
    bool iESetHandler(const void *data) override;

    Q_INVOKABLE quint8 nwConnectionType() const { return quint8(mPending.nwConnectionType); }
    Q_INVOKABLE QString pppoeUserId() const;
    Q_INVOKABLE QString pppoePassword() const;
    Q_INVOKABLE QString pppoeServiceName() const;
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
    Q_INVOKABLE bool phoneVlanEnableFlag() const { return mPending.phoneVlanEnableFlag != 0; }
    Q_INVOKABLE quint32 phoneVlanId() const { return mPending.phoneVlanId; }
    Q_INVOKABLE quint8 phoneVlanCos() const { return mPending.phoneVlanCos; }
    Q_INVOKABLE bool pcVlanEnableFlag() const { return mPending.pcVlanEnableFlag != 0; }
    Q_INVOKABLE quint32 pcVlanId() const { return mPending.pcVlanId; }
    Q_INVOKABLE quint8 pcVlanCos() const { return mPending.pcVlanCos; }
    Q_INVOKABLE bool isMACCloneEnable() const { return mPending.isMACCloneEnable != 0; }
    Q_INVOKABLE QString cloneMACAddr() const;
    Q_INVOKABLE quint8 lanSpeedAndDuplexOption() const { return quint8(mPending.lanSpeedAndDuplexOption); }
    Q_INVOKABLE quint8 pcSpeedAndDuplexOption() const { return quint8(mPending.pcSpeedAndDuplexOption); }

    // Staging: false (nothing of the group staged) when a text does not fit
    // its field.
    Q_INVOKABLE bool submitPppoeData(QString pppoeUserId, QString pppoePassword, QString pppoeServiceName);
    Q_INVOKABLE bool submitStaticIpData(QString ipAddr, QString subnetMask, QString gateway);
    Q_INVOKABLE bool submitDnsSettingsData(quint8 dnsServerType, QString dnsIp, QString domainName);
    Q_INVOKABLE bool submitHttpServerSettings(QString httpServerAddr, quint32 httpServerPort,
                                              QString httpSecServerAddr, quint32 httpSecServerPort);
    Q_INVOKABLE bool submitVlanSettingsData(bool PhoneVlanEnableFlag, quint32 PhoneVlanId, quint8 PhoneVlanRtpCos,
                                            bool PcVlanEnableFlag, quint32 PcVlanId, quint8 PcVlanCos);
    Q_INVOKABLE bool submitMACCloning(bool isMACCloning, QString cloneMACAddr);
    Q_INVOKABLE bool submitSpeedAndDuplexType(quint8 lANspeedAndDuplexType, quint8 pCspeedAndDuplexType);
    // Sets the connection type and sends the pending record when it
    // differs from the current one.
    Q_INVOKABLE bool submitViewData(quint8 connectionType);

    const NwCnfg_t &current() const { return mCurrent; }
    const NwCnfg_t &pending() const { return mPending; }

private:
    void dump(const NwCnfg_t &rec) const;

    NwCnfg_t mCurrent;
    NwCnfg_t mPending;
};

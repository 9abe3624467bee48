// SA mode (IE 28, feature 132): the SA password check and the PBX's
// day/night mode, queried and changed through the daemon, one request at
// a time. The accepted password lives in memory only and is never logged.
#pragma once

#include "BaseConfig.h"

#include "common/PbxFeatureCnfg.h"

class SAMode : public BaseConfig {
    Q_OBJECT
public:
    static const quint32 kNoRequest = 171;

    SAMode();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_SA_MODE; }
    quint32 getDbSize() override { return 0; }
    void *getDbPtr() override { return nullptr; }

    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    // Each true when the request was handed to the daemon link; a password
    // outside 4-12 characters (check) or over 12 (the others) is refused.
    Q_INVOKABLE bool submitViewData(QString saPassword);
    Q_INVOKABLE bool submitViewData(QString saPassword, quint8 saModeFeatureId);
    Q_INVOKABLE bool submitDayNightMode(QString saPassword, quint8 dayNightMode);
    Q_INVOKABLE void resetSAPassword();
    Q_INVOKABLE QString getSAPassword() const;
    Q_INVOKABLE quint8 getDayNightMode() const { return quint8(mDayNightMode); }

signals:
    void sigStopProcessing();
    void sigOpenSAModeList();
    void sigResetPassowrd();
    void sigOpenSAModeMenufeature(quint8 saFeature);
    void sigCloseSAModeFeature();
    void sigLocalErrorReceived();

private:
    bool send(quint32 feature, SubIeCnfg_e subIe, void *payload, quint16 size);
    bool dayNight(quint8 command, SubIeCnfg_e subIe, const QString &password, quint32 mode);
    // The outstanding request, ended; kNoRequest (logged) when none.
    quint32 endRequest(const char *handler);

    char mSaPassword[SA_PASSWORD_MAX + 1] = {0};
    char mPendingPassword[SA_PASSWORD_MAX + 1] = {0};
    quint32 mSaModeFeature = kNoRequest;
    SubIeCnfg_e mPendingSubIe = SUB_IE_CNFG_NONE;
    quint32 mDayNightMode = 1;
};

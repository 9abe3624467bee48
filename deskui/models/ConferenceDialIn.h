// Schedules or cancels a dial-in conference on the PBX (IE 32, sub-IE 7 or
// 9): a conference number and its password; no record and no file.
#pragma once

#include "BaseConfig.h"
#include "CnfgKit.h"

#include "common/FeatureCnfg.h"

#include <QString>

class ConferenceDialIn : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kFeatureId = 22;

    ConferenceDialIn();

    void setDefaultDb() override {}
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CONF_DIAL_IN; }
    quint32 getDbSize() override { return sizeof(ConferenceDialInReq_t); }
    void *getDbPtr() override { return nullptr; }
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    Q_INVOKABLE bool submitViewData(bool setFlag, quint8 conferenceNumber, QString conferencePassword);

private:
    bool answered();

    OutstandingRequest mRequest{"ConferenceDialIn"};
};

// Asks the PBX to cancel every feature set on the extension (IE 13, no
// data); no record and no file.
#pragma once

#include "BaseConfig.h"
#include "CnfgKit.h"

class CancelAllFeatures : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kFeatureId = 36;

    CancelAllFeatures();

    void setDefaultDb() override {}
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CANCEL_ALL_FEATURES; }
    quint32 getDbSize() override { return 0; }
    void *getDbPtr() override { return nullptr; }
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    Q_INVOKABLE bool submitCancelAllFeatures();

signals:
    void sigSuccessResponseRecv();

private:
    OutstandingRequest mRequest{"CancelAllFeatures"};
};

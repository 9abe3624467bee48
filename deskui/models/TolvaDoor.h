// Door controller (IE 26): the door-open request of feature 189; no record
// and no file. The answer ends the feature's processing state.
#pragma once

#include "BaseConfig.h"

class TolvaDoor : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kFeatureId = 189;

    TolvaDoor();

    void setDefaultDb() override {}
    IeCnfg_e getIeCnfg() override { return IE_CNFG_TOLVA_DOOR; }
    quint32 getDbSize() override { return 0; }
    void *getDbPtr() override { return nullptr; }

    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;

    // True when the request was handed to the daemon link.
    Q_INVOKABLE bool submitViewData();
};

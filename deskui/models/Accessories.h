// The headset choice (accessories.cnfg, IE 41): calls handled without the
// handset use the headset when set, the loudspeaker otherwise.
#pragma once

#include "BaseConfig.h"

#include "common/CnfgFiles.h"
#include "common/DeviceCnfg.h"

class Accessories : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kVersion = ACCESSORIES_CNFG_VERSION;

    Accessories();
    ~Accessories() override;

    void setDefaultDb() override { mCnfg.headsetConnectivity = 0; }
    IeCnfg_e getIeCnfg() override { return IE_CNFG_ACCESSORIES; }
    quint32 getDbSize() override { return sizeof(AccessoriesCnfg_t); }
    void *getDbPtr() override { return &mCnfg; }

    Q_INVOKABLE bool headsetConnectivity() const { return mCnfg.headsetConnectivity != 0; }
    // Stores and writes the flag, then sends it; true when the daemon link
    // took it (the file keeps the new flag either way).
    Q_INVOKABLE bool submitViewData(bool headsetConnectivity);

private:
    void dump() const;

    AccessoriesCnfg_t mCnfg;
};

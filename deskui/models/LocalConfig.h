// Settings only the GUI keeps (IE 29, localConfig.xml): the ring-mute flag
// of the programmable key with feature 134, its LED indication and the
// daemon's ring-mute setting.
#pragma once

#include "BaseConfig.h"

#include "common/PbxFeatureCnfg.h"
#include "common/UiSignal.h"

class LocalConfig : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kRingMuteFeature = 134;

    LocalConfig();

    void setDefaultDb() override { mCnfg.ringMuteFlag = 0; }
    IeCnfg_e getIeCnfg() override { return IE_CNFG_LOCAL_CONFIG; }
    quint32 getDbSize() override { return 0; }
    void *getDbPtr() override { return nullptr; }

    quint8 ringMuteFlag() const { return mCnfg.ringMuteFlag; }

    // Toggles the flag; false when the daemon link did not take it.
    Q_INVOKABLE bool submitRingMuteFlag();
    // Sends the stored flag again (power-on completed).
    Q_INVOKABLE void ringMuteFlagOnIdle();

public slots:
    // Clears the flag when no key carries the feature, else sends it again.
    void ringMuteFeatureUpdate(bool isClearRingMuteFlag);

signals:
    void sigLedIndicationUpdate(Feature_e featureId, bool isLedstatus);

private:
    bool send(quint8 flag, const char *notReady);
    bool load();
    bool save() const;

    LocalCnfg_t mCnfg{};
};

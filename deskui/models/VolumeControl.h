// Speech-path volumes (volume.cnfg, IE 43): the three transmit levels the
// settings screen sets, the receive levels the volume keys change in a
// call (the daemon's report), previews of single levels.
#pragma once

#include "BaseConfig.h"

#include "common/CnfgFiles.h"
#include "common/DeviceCnfg.h"

class VolumeControl : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kVersion = VOLUME_CNFG_VERSION;
    static const quint8 kMaxLevel = 8;

    VolumeControl();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_VOLUME; }
    quint32 getDbSize() override { return sizeof(VolumeCnfg_t); }
    void *getDbPtr() override { return &mCnfg; }

    // Index 0-5 in record order: transmit levels as shown (+1), receive
    // levels as stored; 0 beyond.
    Q_INVOKABLE quint8 volumeValue(quint8 index) const;
    Q_INVOKABLE bool submitViewData(quint8 hsTransmit, quint8 heTransmit, quint8 spTransmit);
    Q_INVOKABLE bool volumeChanged(quint8 index, quint8 value);

    static bool validate(const VolumeCnfg_t &cnfg);
    const VolumeCnfg_t &cnfg() const { return mCnfg; }

public slots:
    void cancelButtonClicked();
    void ringerVolChanged(quint8 volume);
    void notifyVolumeChange(VolumeStatus_t *status);

signals:
    void sigVolumeNotification(quint8 speechPath, quint8 value);

private:
    bool sendRecord();
    void save();
    void dump() const;

    VolumeCnfg_t mCnfg;
};

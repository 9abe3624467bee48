// The user's own presence status (IE 16, presence.cnfg): up to ten status
// texts from the PBX and the index of the one chosen. A request carries
// the one-byte index; a success takes only that into the record.
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"

#include "common/FeatureCnfg.h"

#include <QString>

class Presence : public BaseConfig {
    Q_OBJECT
public:
    Presence();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_PRESENCE; }
    quint32 getDbSize() override { return sizeof(PresenceCnfg_t); }
    void *getDbPtr() override { return &mRec.current; }
    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    Q_INVOKABLE quint8 currentPresenceIcon() const { return mRec.current.selectedIndex; }
    // Empty for an empty text and beyond the ten texts.
    Q_INVOKABLE QString presenceString(quint8 index) const;
    // The status index behind row of a list of the non-empty texts in
    // index order; -1 beyond the list.
    Q_INVOKABLE int presenceIndexOfRow(int row) const;

    const PresenceCnfg_t &current() const { return mRec.current; }
    quint8 pending() const { return mRec.pending; }

public slots:
    bool submitViewData(quint8 clickedIconIndex);

signals:
    void sigPresenceStatusChanged(quint8 status);
    void sigUpdatePresenceModel();

private:
    void load(bool fromConfigDir);
    void announce();
    void dump() const;

    FeatureRecord<PresenceCnfg_t, quint8> mRec{PRESENCE_CNFG_FILE, "Presence"};
};

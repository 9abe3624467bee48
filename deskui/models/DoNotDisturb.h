// Do-not-disturb (IE 14, dnd.cnfg): on or off, the selected message of up
// to ten and the calls it applies to. A request carries three bytes
// (DndStatusReq_t); a success takes only those into the record.
#pragma once

#include "AppModel.h"
#include "BaseConfig.h"
#include "FeatureModel.h"

#include "common/FeatureCnfg.h"

#include <QString>

class DoNotDisturb : public BaseConfig {
    Q_OBJECT
    Q_PROPERTY(bool doNotDisturbEnableFlag READ doNotDisturbEnableFlag NOTIFY sigDoNotDisturbEnableFlagChanged)
public:
    static const quint8 kFeatureId = 21;
    // The messages announced once this long after construction.
    static const int kMsgAnnounceMs = 4000;

    // Timer of the one-shot announcement of the models made afterwards
    // (default: a Qt single-shot timer); empty restores the default.
    static void setScheduler(AppModel::Scheduler scheduler);

    DoNotDisturb();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_DND; }
    quint32 getDbSize() override { return sizeof(DndCnfg_t); }
    void *getDbPtr() override { return &mRec.current; }
    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    bool doNotDisturbEnableFlag() const { return mRec.current.enableFlag != 0; }
    Q_INVOKABLE quint8 selectedMsgIndex() const { return mRec.current.selectedMsgIndex; }
    // Empty for an empty slot and beyond the ten slots.
    Q_INVOKABLE QString doNotDisturbMsg(quint8 index) const;
    Q_INVOKABLE bool submitViewData(quint8 selectedMsgIndex, quint8 dndForIndex);
    Q_INVOKABLE bool submitViewData();

    const DndCnfg_t &current() const { return mRec.current; }
    const DndStatusReq_t &pending() const { return mRec.pending; }
    // A status the record and the requests may carry.
    static bool validStatus(quint8 enableFlag, quint8 msgIndex);

public slots:
    void cancelDoNotDisturb();
    void generateEnableFlag();
    void getDndFlag();
    void test();
    bool getViewTypeFlag() { return true; }

signals:
    void sigDoNotDisturbMsgChanged();
    void sigDoNotDisturbEnableFlagChanged();

private:
    bool send(const DndStatusReq_t &status);
    void load(bool fromConfigDir);
    void clearBlankMessages();
    void dump() const;

    FeatureRecord<DndCnfg_t, DndStatusReq_t> mRec{DND_CNFG_FILE, "DoNotDisturb"};
};

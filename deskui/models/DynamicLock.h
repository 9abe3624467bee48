// The dynamic lock (IE 31, dynamicLock.cnfg): the lock level restricting
// outgoing calls, its timer and the user password sent with each change.
// The request is the record's tail from the selected level on; the
// password is plain in memory and in the request, encoded in the file.
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"

#include "common/FeatureCnfg.h"

#include <QString>

class DynamicLock : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kFeatureId = 15;
    static const qint32 kMaxLevel = 4;
    static const quint8 kMaxTimer = 99;
    // Longest password whose encoded form fits the file's field.
    static const int kMaxPassword = 14;

    DynamicLock();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_DYNAMIC_LOCK; }
    quint32 getDbSize() override { return sizeof(DynamicLockCnfg_t); }
    void *getDbPtr() override { return &mRec.current; }
    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    Q_INVOKABLE quint8 lockLevel(quint8 index) const;
    Q_INVOKABLE quint8 selectedLockIndex() const { return quint8(mRec.current.selectedLockLevel); }
    Q_INVOKABLE quint8 lockTimer() const { return mRec.current.lockTimer; }
    Q_INVOKABLE bool submitViewData(quint8 selectedLockLevel, quint8 lockTimer, QString userPassword);

    const DynamicLockCnfg_t &current() const { return mRec.current; }
    const DynamicLockReq_t &pending() const { return mRec.pending; }

private:
    void announce();
    void dump(qint32 level, quint8 timer) const;

    FeatureRecord<DynamicLockCnfg_t, DynamicLockReq_t> mRec{DYNAMIC_LOCK_CNFG_FILE, "DynamicLock"};
};

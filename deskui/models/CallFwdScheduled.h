// Call forwarding by schedule (IE 12, callFwdScheduled.cnfg): one entry for
// each of working, break and non-working hours; a request carries the
// schedule ahead of its entry, or the single byte 4 to cancel all.
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"
#include "GuiTypes.h"

#include "common/FeatureCnfg.h"

#include <QString>

class CallFwdScheduled : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kFeatureId = 13;

    CallFwdScheduled();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CALL_FWD_SCHEDULED; }
    quint32 getDbSize() override { return sizeof(CallFwdCnfg_t); }
    void *getDbPtr() override { return &mRec.current.entry[0]; }
    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    // Index 0-2; off or empty beyond.
    Q_INVOKABLE bool callFwdScheduledEnableFlag(quint8 index) const;
    Q_INVOKABLE quint8 callFwdType(quint8 index) const;
    Q_INVOKABLE quint8 destinationType(quint8 index) const;
    Q_INVOKABLE quint8 tacId(quint8 index) const;
    Q_INVOKABLE bool dualRing(quint8 index) const;
    Q_INVOKABLE QString destinationNumber(quint8 index) const;
    Q_INVOKABLE QString destinationNumberOrName(quint8 index);
    Q_INVOKABLE bool submitViewData(quint8 scheduledType, quint8 type, quint8 destType, quint8 tacId,
                                    QString destNumber, bool dualRingEnableFlag);
    Q_INVOKABLE bool submitViewData(quint8 scheduledType);
    Q_INVOKABLE bool submitDualRingViewData(quint8 scheduledType);
    Q_INVOKABLE bool submitCancelAll();

    const CallFwdScheduledCnfg_t &current() const { return mRec.current; }
    const CallFwdScheduledReq_t &pending() const { return mRec.pending; }

public slots:
    void generateEnableFlagChange();
    void cancelAll();

signals:
    void sigCallFwdScheduledRespReceived(bool whEnable, bool bhEnable, bool nhEnable);
    void sigGetNameFromNumber(NumberType_e numbertype, char *pNumber, char *pName);

private:
    const CallFwdCnfg_t *entry(quint8 index) const;
    bool checkIndex(quint8 index) const;
    bool send(quint8 index, const CallFwdCnfg_t &entry);
    void dump(const CallFwdCnfg_t &e) const;
    void dumpTable() const;

    FeatureRecord<CallFwdScheduledCnfg_t, CallFwdScheduledReq_t> mRec{CALL_FWD_SCHEDULED_CNFG_FILE,
                                                                      "CallFwdScheduled"};
};

// Call forwarding by schedule (IE 12, callFwdScheduled.cnfg): one entry for
// each of working, break and non-working hours; a request carries the
// schedule ahead of its entry, or the single byte 4 to cancel all.
#pragma once

#include "ForwardTable.h"
#include "GuiTypes.h"

#include "common/FeatureCnfg.h"

class CallFwdScheduled
    : public ForwardTableModel<CallFwdScheduledCnfg_t, CallFwdScheduledReq_t, CALL_FWD_SCHEDULE_MAX,
                               &CallFwdScheduledReq_t::scheduleIndex, CALL_FWD_SCHEDULE_ALL> {
    Q_OBJECT
public:
    static const quint8 kFeatureId = 13;

    CallFwdScheduled();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CALL_FWD_SCHEDULED; }

    // Index 0-2; off or empty beyond.
    Q_INVOKABLE bool callFwdScheduledEnableFlag(quint8 index) const;
    Q_INVOKABLE quint8 callFwdType(quint8 index) const;
    Q_INVOKABLE quint8 destinationType(quint8 index) const;
    Q_INVOKABLE quint8 tacId(quint8 index) const;
    Q_INVOKABLE bool dualRing(quint8 index) const;
    Q_INVOKABLE QString destinationNumber(quint8 index) const { return number(index); }
    Q_INVOKABLE QString destinationNumberOrName(quint8 index);
    Q_INVOKABLE bool submitViewData(quint8 scheduledType, quint8 type, quint8 destType, quint8 tacId,
                                    QString destNumber, bool dualRingEnableFlag);
    Q_INVOKABLE bool submitViewData(quint8 scheduledType);
    Q_INVOKABLE bool submitDualRingViewData(quint8 scheduledType);
    Q_INVOKABLE bool submitCancelAll();

public slots:
    void generateEnableFlagChange();
    void cancelAll() { cancelAllLocal(); }

signals:
    void sigCallFwdScheduledRespReceived(bool whEnable, bool bhEnable, bool nhEnable);
    void sigGetNameFromNumber(NumberType_e numbertype, char *pNumber, char *pName);

private:
    void announce() override { generateEnableFlagChange(); }
    void dumpEntry(const CallFwdCnfg_t &e) const override;
    bool checkIndex(quint8 index) const;
};

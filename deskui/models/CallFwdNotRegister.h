// Call forwarding while the phone is not registered (IE 33,
// callFwdNotRegister.cnfg): always and by working status; a request
// carries the case ahead of its entry (5 with a zero entry: cancel all).
#pragma once

#include "ForwardTable.h"
#include "GuiTypes.h"

#include "common/FeatureCnfg.h"

class CallFwdNotRegister
    : public ForwardTableModel<CallFwdNotRegisterCnfg_t, CallFwdNotRegisterReq_t, CALL_FWD_NOT_REGISTER_MAX,
                               &CallFwdNotRegisterReq_t::caseIndex, CALL_FWD_NOT_REGISTER_ALL> {
    Q_OBJECT
public:
    static const quint8 kFeatureId = 96;

    CallFwdNotRegister();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CALL_FWD_NOT_REGISTER; }

    // Index 0-3; off or empty beyond.
    Q_INVOKABLE bool callFwdNotRegisterSetFlag(quint8 index) const;
    Q_INVOKABLE quint8 destinationType(quint8 index) const;
    Q_INVOKABLE quint8 tacId(quint8 index) const;
    Q_INVOKABLE QString destinationNumber(quint8 index) const { return number(index); }
    Q_INVOKABLE QString destinationNumberOrName(quint8 index);
    Q_INVOKABLE bool submitViewData(quint8 type, quint8 tacId, quint8 destType, QString destNumber);
    Q_INVOKABLE bool submitViewData(quint8 type);
    Q_INVOKABLE bool submitCancelAll();

public slots:
    void generateEnableFlag();
    void cancelAll() { cancelAllLocal(); }

signals:
    void sigCallFwdNotRegRespReceived(bool alwaysEnable, bool whEnable, bool bhEnable, bool nhEnable);
    void sigGetNameFromNumber(NumberType_e numbertype, char *pNumber, char *pName);

private:
    void announce() override { generateEnableFlag(); }
    void dumpEntry(const CallFwdNotRegisterEntry_t &e) const override;
};

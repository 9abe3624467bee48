// Call forwarding while the phone is not registered (IE 33,
// callFwdNotRegister.cnfg): always and by working status; a request
// carries the case ahead of its entry (5 with a zero entry: cancel all).
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"
#include "GuiTypes.h"

#include "common/FeatureCnfg.h"

#include <QString>

class CallFwdNotRegister : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kFeatureId = 96;

    CallFwdNotRegister();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CALL_FWD_NOT_REGISTER; }
    quint32 getDbSize() override { return sizeof(CallFwdNotRegisterEntry_t); }
    void *getDbPtr() override { return &mRec.current.entry[0]; }
    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    // Index 0-3; off or empty beyond.
    Q_INVOKABLE bool callFwdNotRegisterSetFlag(quint8 index) const;
    Q_INVOKABLE quint8 destinationType(quint8 index) const;
    Q_INVOKABLE quint8 tacId(quint8 index) const;
    Q_INVOKABLE QString destinationNumber(quint8 index) const;
    Q_INVOKABLE QString destinationNumberOrName(quint8 index);
    Q_INVOKABLE bool submitViewData(quint8 type, quint8 tacId, quint8 destType, QString destNumber);
    Q_INVOKABLE bool submitViewData(quint8 type);
    Q_INVOKABLE bool submitCancelAll();

    const CallFwdNotRegisterCnfg_t &current() const { return mRec.current; }
    const CallFwdNotRegisterReq_t &pending() const { return mRec.pending; }

public slots:
    void generateEnableFlag();
    void cancelAll();

signals:
    void sigCallFwdNotRegRespReceived(bool alwaysEnable, bool whEnable, bool bhEnable, bool nhEnable);
    void sigGetNameFromNumber(NumberType_e numbertype, char *pNumber, char *pName);

private:
    const CallFwdNotRegisterEntry_t *entry(quint8 index) const;
    bool send(quint8 index, const CallFwdNotRegisterEntry_t &entry);
    void dump(const CallFwdNotRegisterEntry_t &e) const;
    void dumpTable() const;

    FeatureRecord<CallFwdNotRegisterCnfg_t, CallFwdNotRegisterReq_t> mRec{CALL_FWD_NOT_REGISTER_CNFG_FILE,
                                                                          "CallFwdNotRegister"};
};
